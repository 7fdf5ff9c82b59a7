#pragma once

#include <wx/panel.h>
#include <wx/weakref.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Hud/LayoutManager.h"

class hepPopups;
class vnGroupEditor;
class vnGroupEditorConfig;
class vnGroupEditorDisplay;
class vnGroupEditorItemProperties;
class vnGroupEditorList;
class vnReportCtrl;
class wxButton;

// A page of the HUD profile editor on which the groups of the profile being edited are
// listed, created, deleted, imported, exported and edited in a full group editor. The
// "Table Groups" page lists the groups drawn on the table, the "Popup Groups" page (popup
// mode) the freeform popups; both work on one shared group list, m_groups, and copy it
// from and to the editor's working copy of the profiles. GUI thread only.
class hepPlayerGroups : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_NEW = 9261,
        ID_DELETE = 9262,
        ID_DRIVE = 9263,
        ID_MENU_IMPORT = 9264,
        ID_MENU_EXPORT = 9265,
    };

    hepPlayerGroups(wxWindow* parent, LayoutManager* layouts, bool popupMode);
    ~hepPlayerGroups() override;
    void init();

    void loadProfile(const wxString& name, bool reload);
    bool saveProfile(wxString& error);
    void selectGroup(const wxString& name);
    void groupImport();
    void groupExport(int index);
    void makeGroupStringSafe(wxString& name, int index);
    void updatePopupReferences(const wxString& oldName, const wxString& newName);
    void processPopups();
    void refreshList();
    void checkEnabledState();
    // Refreshes every page in the order they were made.
    static void refreshAll();

    void btnNew(wxCommandEvent& event);
    void btnDelete(wxCommandEvent& event);
    void btnDrive(wxCommandEvent& event);
    void menuGroupImport(wxCommandEvent& event);
    void menuGroupExport(wxCommandEvent& event);
    // The import and export menu of the drive button, as btnDrive shows it.
    wxMenu* makeDriveMenu() const;

    bool isPopupMode() const { return m_popupMode; }
    const wxString& getProfile() const { return m_profile; }
    int getSelected() const { return m_selected; }
    // Whether row i of the list is shown on this page.
    bool showsGroup(const LayoutManager::group_info& group) const;

    static Array<LayoutManager::group_info> m_groups;
    static bool m_needsSave;

    // The page's controls, for the editor frame, the popups page and tests.
    vnReportCtrl* groupList = nullptr;
    wxButton* newButton = nullptr;
    wxButton* deleteButton = nullptr;
    wxWindow* driveButton = nullptr;
    vnGroupEditor* editor = nullptr;
    vnGroupEditorList* itemList = nullptr;
    vnGroupEditorDisplay* preview = nullptr;
    vnGroupEditorConfig* config = nullptr;
    vnGroupEditorItemProperties* itemProperties = nullptr;
    // The positional popups page tied to this page, set by that page.
    wxWeakRef<hepPopups> popupsPage;

private:
    void rptRowChanged(int row);
    void grpChanged();
    void grpNeedsSave();
    void propItemChanged(const wxString& property);
    void cfgChanged();
    void makeGroupStringSafeSig(wxString& name);
    void storeSelected();

    LayoutManager* m_layouts;
    bool m_popupMode;
    wxString m_profile;
    int m_selected = -1;
    bool m_refreshing = false;
    SlotContainer m_slots;
};

// Every live group page, in the order they were made.
extern Array<hepPlayerGroups*> g_playerGroups;
