#pragma once

#include <functional>

#include "Core/Signals.h"
#include "Gui/WindowDialog.h"

class vnButtonBar;
class vnReportCtrl;
class vnStatExpression;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;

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
    // The display layouts' own close check; they keep no pending changes here.
    bool checkSaveDisplay() { return true; }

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

private:
    void initFilters(wxWindow* page);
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
    SlotContainer m_slots;
};
