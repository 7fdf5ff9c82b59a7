#pragma once

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/WindowFrame.h"
#include "Hud/LayoutManager.h"

class hepPlayerGroups;
class hepPopups;
class vnButtonBar;
class vnComboBox;
class wxButton;
class wxMenu;

// "Hud Profile Editor": the free-standing window in which the user edits the HUD
// profiles. It works on a private working copy of every layout and profile; the
// process-wide layout manager, which the HUD over the tables reads, takes the edits up
// only when Apply or OK writes the working copy to the layout file and it reloads. At
// most one editor exists, named by g_hudEditor. GUI thread only.
class wfHudEditor : public WindowFrame
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_APPLY = 10549,
        ID_OPTIONS = 10550,
        ID_PROFILE = 10551,
        ID_NEW = 10552,
        ID_DUPLICATE = 10553,
        ID_RENAME = 10554,
        ID_DELETE = 10555,
        ID_IMPORT = 10556,
        ID_EXPORT = 10557,
        ID_EXPORT_JSON = 10559,
        ID_EXPORT_DEFAULT = 10560,
        ID_IMPORT_HM2 = 10561,
        ID_DOWNLOAD = 10563,
        ID_REPLACE_FIRST = 10565,
        ID_REPLACE_LAST = 10595,
    };

    wfHudEditor();
    ~wfHudEditor() override;

    // Opens the editor or brings the open one forward.
    static void show();
    // The File menu's import: into the open editor's working copy when there is one,
    // else straight into the process-wide profiles, which are saved and reloaded.
    static void importProfile();

    void populateCombo(bool change, const wxString& select);
    bool save();
    wxString getCurrentProfileType();
    void cmbProfileChange(const wxString& name);
    // Unsaved changes: the working copy's or the pages'.
    bool hasUnsavedChanges() const;

    bool canClose(wxString& message, wxString& caption) override;
    void postProcess() override;
    // OK saves when there is something to save; a failed save keeps the window open.
    bool permitOkay() override;
    void processOkay() override;
    void processCancel() override;

    // The profile menu as the Options button shows it; fills m_defaultNames.
    wxMenu* makeProfileMenu();

    void btnApply(wxCommandEvent& event);
    void btnProfileOptions(wxCommandEvent& event);
    void cmbProfile(wxCommandEvent& event);
    void menuProfileNew(wxCommandEvent& event);
    void menuProfileDuplicate(wxCommandEvent& event);
    void menuProfileRename(wxCommandEvent& event);
    void menuProfileDelete(wxCommandEvent& event);
    void menuProfileImport(wxCommandEvent& event);
    void menuProfileExport(wxCommandEvent& event);
    void menuProfileExportToJSON(wxCommandEvent& event);
    void menuProfileExportAsDefault(wxCommandEvent& event);
    void menuProfileImportHm2(wxCommandEvent& event);
    void menuProfileDownload(wxCommandEvent& event);
    void menuProfileReplaceWithDefault(wxCommandEvent& event);
    void buttonBarSwitch(int index, const wxString& title);

    // The address of the page with downloadable profiles.
    static wxString downloadAddress();

    vnButtonBar* m_buttonBar = nullptr;
    vnComboBox* m_profileCombo = nullptr;
    wxButton* m_optionsButton = nullptr;
    hepPlayerGroups* m_tableGroups = nullptr;
    hepPlayerGroups* m_popupGroups = nullptr;
    hepPopups* m_positionalPopups = nullptr;
    LayoutManager m_layoutManager;
    bool m_saveOnSwitch = true;
    bool m_changed = false;
    Array<wxString> m_defaultNames;

private:
    // Writes the pages into the working copy before a profile command; false (with the
    // error shown) when that failed.
    bool savePagesFirst();
    // Asks for a full profile name as the new-profile commands do; empty when cancelled.
    wxString askFullName(const wxString& proposed);
    void askImportName(wxString& name);
    // Refills the combo on `name` and shows it without writing the pages back first.
    void switchWithoutSaving(const wxString& name);
    void errorBox(const wxString& message, const wxString& caption);

    SlotContainer m_slots;
};

// The open editor, or null.
extern wfHudEditor* g_hudEditor;

// Asks for an imported profile's name (the file's stored name proposed); the name is
// changed in place, empty when the user cancelled.
void prvAskProfileName(wxString& name);
