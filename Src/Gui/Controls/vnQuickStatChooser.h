#pragma once

#include <wx/dialog.h>
#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"

class vnImageButton;
class vnReportCtrl;
class vnStatList;
class wxListEvent;
class wxRadioButton;

// Picks one statistic out of a short list the user configures: a caption with a wrench
// button above one radio button per statistic, labelled with the statistic's description
// cut to the width. The list lives in the main settings file, the choice in the GUI
// settings, both in the section "QSC-<key>-<category>"; the list is stored as Base64 of
// its UTF-8 names, each ended by a line feed, cut into "Stats.Part1", "Stats.Part2", ...
// of at most 150 characters. A list never configured is the default list.
// GUI thread only.
class vnQuickStatChooser : public wxPanel
{
    wxDECLARE_CLASS(vnQuickStatChooser);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int PIECE_LENGTH = 150;

    vnQuickStatChooser(wxWindow* parent, int id, const wxString& key, const wxString& category,
                       Array<wxString> defaults, const wxString& caption, const wxString& videoId);
    ~vnQuickStatChooser() override;

    // Destroys and rebuilds the content from the current list.
    void create();
    // The chosen statistic, or an empty text.
    wxString getSelectedStat() const;

    void radChanged(wxCommandEvent& event);
    void winSize(wxSizeEvent& event);
    void btnConfig(int id);

    Signal_1<const wxString&> signalStatChanged;

    struct Entry
    {
        wxString name;
        wxRadioButton* radio = nullptr;
    };
    const Array<Entry>& getEntries() const { return m_entries; }
    const Array<wxString>& getCurrentList() const { return m_current; }
    vnImageButton* getConfigButton() const { return m_configButton; }
    wxString getSection() const;

private:
    void storeList();

    wxString m_caption;
    wxString m_key;
    wxString m_category;
    wxString m_videoId;
    Array<wxString> m_current;
    Array<wxString> m_defaults;
    Array<Entry> m_entries;
    vnImageButton* m_configButton = nullptr;
    SlotContainer m_slots;
};

// "Configure Quick Stats": the chooser's list as a grid beside the statistics tree. A
// statistic activated in the tree is appended, a double-clicked row removed, "Use
// Defaults" puts the default list back. The list is only a copy until OK.
class wdQuickStatConfig : public wxDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_USE_DEFAULTS = 11638;

    wdQuickStatConfig(wxWindow* parent, const wxString& category, Array<wxString> defaults, Array<wxString> edited,
                      const wxString& videoId);
    ~wdQuickStatConfig() override;

    void populateList(bool selectLast);
    void statSelected(vnStatList* list, const wxString& section, const wxString& stat);
    void rowActivated(wxListEvent& event);
    void btnUseDefaults(wxCommandEvent& event);

    const Array<wxString>& getEditedList() const { return m_edited; }
    vnReportCtrl* getGrid() const { return m_grid; }
    vnStatList* getStatList() const { return m_statList; }

private:
    wxString m_category;
    Array<wxString> m_defaults;
    Array<wxString> m_edited;
    vnReportCtrl* m_grid = nullptr;
    vnStatList* m_statList = nullptr;
    SlotContainer m_slots;
};
