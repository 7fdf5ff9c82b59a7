#pragma once

#include <wx/dialog.h>
#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"

class vnButtonBar;
class vnListItems;
class wxCheckBox;
class wxCheckListBox;
class wxComboBox;
class wxSlider;
class wxTextCtrl;

// The HUD options panel, the page "General Settings" of the HUD options dialog, with a
// page bar of its own: "General" (mucked cards and equity, the statistics filters, the
// player-count and refresh-rate range lists, the tournament stack filters) and
// "Advanced" (the databases the HUD reads, display options, table selection, the lower
// opacity of groups).
//
// Every control only shows a value: the pages read the HUD settings once when they are
// built and apply stores them all (then saves the layout file); nothing is stored
// otherwise, so closing the dialog without applying discards every change. The active
// database always stays checked in the database list. GUI thread only.
class vnHudConfig : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnHudConfig);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_DATABASES = 10584;

    vnHudConfig();
    vnHudConfig(wxWindow* parent, wxWindowID id);
    ~vnHudConfig() override;

    // Builds the page bar and both pages; once, right after the constructor.
    void init();
    void initGeneral(wxPanel* page);
    void initAdvanced(wxPanel* page);
    // Keeps the active database checked.
    void clbDatabases(wxCommandEvent& event);
    // Stores both pages into the HUD settings and saves the layout file; a failure is
    // told to the user, and no exception leaves it.
    void apply();

    // The row editors of the two range lists (slots of their edit signals).
    void cliEditPlayers(vnListItems* list, int row, Array<wxString>& values, bool& changed);
    void cliEditRefresh(vnListItems* list, int row, Array<wxString>& values, bool& changed);

    vnButtonBar* pageBar = nullptr;
    wxCheckListBox* databaseList = nullptr;
    wxCheckBox* muckedCardsDisplayCheck = nullptr;
    wxTextCtrl* muckedCardsLengthField = nullptr;
    wxSlider* muckedCardsSlider = nullptr;
    wxCheckBox* showEquityCheck = nullptr;
    wxTextCtrl* minHandsField = nullptr;
    wxSlider* lowOpacitySlider = nullptr;
    wxTextCtrl* notesMaxLinesField = nullptr;
    wxCheckBox* noteColorOutlineCheck = nullptr;
    wxCheckBox* translucencyCheck = nullptr;
    wxCheckBox* vectorScalingCheck = nullptr;
    wxCheckBox* newFontScalingCheck = nullptr;
    wxTextCtrl* belowMinOppsField = nullptr;
    wxCheckBox* tableSelectCheck = nullptr;
    wxCheckBox* currentLimitCheck = nullptr;
    wxCheckBox* currentBetTypeCheck = nullptr;
    wxTextCtrl* lastXHandsField = nullptr;
    wxTextCtrl* lastXWeeksField = nullptr;
    wxCheckBox* sessionStatsCheck = nullptr;
    vnListItems* playerRangeList = nullptr;
    vnListItems* refreshRateList = nullptr;
    Array<wxComboBox*> tourneyStackCombos;

private:
    // The text rule of the stack labels: "-1" reads "∞", whole bounds lose ".00" and
    // upper bounds their ".99".
    static wxString stackText(const wxString& text);
    void storeSettings();

    SlotContainer m_slots;
};

// The row editor of "Number of Players Filtered": the minimum and maximum number of
// players, as typed (numbers only, read when the options are applied).
class PlayerRange : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(PlayerRange);
    wxDECLARE_EVENT_TABLE();

public:
    PlayerRange();
    PlayerRange(wxWindow* parent, const wxString& minimum, const wxString& maximum);

    virtual void btnOk(wxCommandEvent& event);

    wxString minText;
    wxString maxText;
    wxTextCtrl* minField = nullptr;
    wxTextCtrl* maxField = nullptr;
};

// The row editor of "Refresh Rates": minimum, maximum and the refresh interval.
class RefreshRange : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(RefreshRange);
    wxDECLARE_EVENT_TABLE();

public:
    RefreshRange();
    RefreshRange(wxWindow* parent, const wxString& minimum, const wxString& maximum, const wxString& every);

    virtual void btnOk(wxCommandEvent& event);

    wxString minText;
    wxString maxText;
    wxString everyText;
    wxTextCtrl* minField = nullptr;
    wxTextCtrl* maxField = nullptr;
    wxTextCtrl* everyField = nullptr;
};
