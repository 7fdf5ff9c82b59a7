#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Hud/ProfileManager.h"

class vnReportCtrl;
class wxComboBox;

// The panel of the HUD options dialog on which the user edits the HUD profile selection
// rules of one kind of table: "Cash" (with a speed criterion) or any other type, which
// means the tournament rules. The upper half composes one rule from read-only choices
// (site, game, limit, seats, players, for cash also speed, and the profile) and adds it
// with "&Add", replacing an equal rule once the user agrees; the lower half lists the
// rules, highest priority first, and "&Delete" removes the active one.
//
// The panel works on its own copy of the rule list, read once when it is built; the
// selection rules change only when the dialog calls apply, and saving the rules file is
// the dialog's business. GUI thread only.
class vnHudProfile : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnHudProfile);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_ADD = 9314;
    static constexpr int ID_DELETE = 9315;

    vnHudProfile();
    vnHudProfile(wxWindow* parent, wxWindowID id, const wxString& type);
    ~vnHudProfile() override;

    void btnAdd(wxCommandEvent& event);
    void btnDelete(wxCommandEvent& event);
    // Rebuilds the grid from the panel's rules, sorted by priority, no row active.
    void updateReport();
    // Hands the panel's rules to the selection rules (memory only).
    void apply();

    bool isCash() const { return type == "Cash"; }
    const Array<ProfileManager::HudProfile>& getProfiles() const { return profiles; }

    wxComboBox* siteCombo = nullptr;
    wxComboBox* gameCombo = nullptr;
    wxComboBox* limitCombo = nullptr;
    wxComboBox* seatsCombo = nullptr;
    // Cash panel only.
    wxComboBox* speedCombo = nullptr;
    wxComboBox* playersCombo = nullptr;
    wxComboBox* profileCombo = nullptr;
    vnReportCtrl* profileReport = nullptr;
    wxString type;

private:
    void build();
    void fillSites();
    void fillProfiles();

    Array<ProfileManager::HudProfile> profiles;
};
