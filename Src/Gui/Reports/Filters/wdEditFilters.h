#pragma once

#include <functional>

#include <wx/treebase.h>

#include "Core/Signals.h"
#include "Filters/FilterManager.h"
#include "Gui/WindowDialog.h"

class vnButtonBar;
class vnReportCtrl;
class vnStatExpression;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;
class wxTreeCtrl;
class wxTreeEvent;

// "Configure Filters": the user's view of the filter manager's definitions. The "Filters"
// page lists every definition of both sections, shows one in an edit box, checks its
// expression against the active database, saves it into the filter manager's memory,
// removes it, and exports or imports one definition as a ".vn4filt" file. Only OK (or a
// Yes to the question when the dialog is closed) writes the definitions file. GUI thread.
class wdEditFilters : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_NEW = 8750,
        ID_DUP,
        ID_SAVE,
        ID_REMOVE,
        ID_EXPORT,
        ID_IMPORT,
        ID_TYPE,
        ID_LIST,
        ID_DISP_SECTION,
        ID_TREE,
        ID_NEW_GRP,
        ID_REM_GRP,
        ID_SAV_GRP,
        ID_FILTER_ADD,
        ID_FILTER_REM,
        ID_FILTER_UP,
        ID_FILTER_DN,
        ID_SAV_GRP_EDIT,
    };
    // The list's columns.
    enum
    {
        COL_SECTION_KEY = 0,
        COL_NAME_KEY = 1,
        COL_SECTION = 2,
        COL_NAME = 3,
    };

    // Shows the dialog modally over the parent and returns it when the run ended; the
    // dialog destroys itself once the run is over.
    static wdEditFilters* open(wxWindow* parent);

    explicit wdEditFilters(wxWindow* parent);
    ~wdEditFilters() override;

    void refreshFilters();
    void resetFilters();
    bool changed();
    bool saved(const wxString& unused = wxString());
    bool validate(bool showValid);
    static bool validate(void* dialog);
    bool canClose(wxString& message, wxString& caption) override;

    // "Display Settings": the display layout of one section as a tree of groups. A hidden
    // anchor holds the section's top item; saving reads the top item and its subtree.
    void resetDisplays();
    // Settles unsaved layout changes when the dialog closes; false keeps it open.
    bool checkSaveDisplay();
    // Settles changes of the details box not yet applied to the selected group.
    bool checkSaveDisplayGrp();
    bool saveDisplayGrp();
    bool saveDisplay();
    // Moves a group with its subtree to the end of the target's groups; the drop of a drag.
    void moveGroup(const wxTreeItemId& dragged, const wxTreeItemId& target);
    // The layout the item and its subtree stand for.
    FilterManager::st_filter_display readItem(const wxTreeItemId& item) const;
    bool layoutChanged() const { return m_layoutChanged; }
    bool groupListChanged() const { return m_groupListChanged; }

    void cmbChange(wxCommandEvent& event);
    void treSelChanging(wxTreeEvent& event);
    void treSelChanged(wxTreeEvent& event);
    void treDragBegin(wxTreeEvent& event);
    void treDragEnd(wxTreeEvent& event);
    void btnNewGrp(wxCommandEvent& event);
    void btnRemGrp(wxCommandEvent& event);
    void btnSavGrp(wxCommandEvent& event);
    void btnFilterAdd(wxCommandEvent& event);
    void btnFilterRem(wxCommandEvent& event);
    void btnFilterMvUp(wxCommandEvent& event);
    void btnFilterMvDn(wxCommandEvent& event);
    void btnSavGrpEdit(wxCommandEvent& event);

    // The halves of Export and Import after the file dialog.
    void exportTo(const wxString& path);
    void importFrom(const wxString& path);

    void btnOK(wxCommandEvent& event);
    void btnCancel(wxCommandEvent& event) override;
    void btnNew(wxCommandEvent& event);
    void btnDup(wxCommandEvent& event);
    void btnSav(wxCommandEvent& event);
    void btnRem(wxCommandEvent& event);
    void btnExp(wxCommandEvent& event);
    void btnImp(wxCommandEvent& event);
    void cmbType(wxCommandEvent& event);
    void lstChange(int row);
    void lstChangeAllow(bool& allow);

    // The system bell of this dialog; tests count the rings.
    static std::function<void()>& bell();

    vnReportCtrl* getList() const { return m_list; }
    wxChoice* getSection() const { return m_section; }
    wxTextCtrl* getName() const { return m_name; }
    wxTextCtrl* getDescription() const { return m_description; }
    vnStatExpression* getExpression() const { return m_expression; }
    wxChoice* getType() const { return m_type; }
    wxTextCtrl* getTypeData() const { return m_typeData; }
    wxCheckBox* getProtected() const { return m_protected; }
    vnButtonBar* getPages() const { return m_pages; }
    wxChoice* getDisplaySection() const { return m_dispSection; }
    wxTreeCtrl* getTree() const { return m_tree; }
    wxTextCtrl* getGroupName() const { return m_grpName; }
    wxChoice* getGroupType() const { return m_grpType; }
    wxTextCtrl* getGroupColumns() const { return m_grpColumns; }
    vnReportCtrl* getAvailableFilters() const { return m_available; }
    vnReportCtrl* getGroupFilters() const { return m_grpFilters; }

private:
    void initFilters(wxWindow* page);
    void initDisplay(wxWindow* page);
    wxTreeItemId insertNode(const wxTreeItemId& parent, const FilterManager::st_filter_display& node);
    Array<wxString> groupFilterNames();
    void fillGroupFilters(const Array<wxString>& names, int active);
    // Asks whether to save a changed edit box; false when the action must stop.
    bool askSave();
    int typeOf() const;
    void setType(int type);
    void selectSection(const wxString& section);

    vnButtonBar* m_pages = nullptr;
    vnReportCtrl* m_list = nullptr;
    wxChoice* m_section = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_description = nullptr;
    vnStatExpression* m_expression = nullptr;
    wxChoice* m_type = nullptr;
    wxTextCtrl* m_typeData = nullptr;
    wxCheckBox* m_protected = nullptr;
    wxButton* m_save = nullptr;
    // A type number without an entry of the Type choice: kept while "Check Box" shows it.
    int m_unlistedType = -1;

    wxChoice* m_dispSection = nullptr;
    wxTreeCtrl* m_tree = nullptr;
    wxTextCtrl* m_grpName = nullptr;
    wxChoice* m_grpType = nullptr;
    wxTextCtrl* m_grpColumns = nullptr;
    vnReportCtrl* m_available = nullptr;
    vnReportCtrl* m_grpFilters = nullptr;
    bool m_layoutChanged = false;
    bool m_groupListChanged = false;
    wxTreeItemId m_dragged;
    // Set while the page itself rebuilds or deletes items: selection events are not the user's.
    bool m_quietTree = false;
    SlotContainer m_slots;
};
