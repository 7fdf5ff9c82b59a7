#pragma once

#include "Gui/WindowDialog.h"

class StatManager;
class vnButtonBar;
class vnReportCtrl;
class wxListEvent;

// "Choose What to Insert": the lists of what an expression may use (database tables and
// fields, columns, functions, variables, statistics, operators), one page each as the
// insert flags choose. OK ends with 4 and the text to insert, Cancel with 16.
class vnInsertDialog : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_OK = 4,
        ID_CANCEL = 16,
        ID_TABLES = 9625,
        ID_FIELDS = 9626,
    };

    vnInsertDialog(wxWindow* parent, StatManager* stats, const wxString& section, int insertFlags);

    const wxString& getResult() const { return m_result; }

    // Shown name of an expression-language function: "format_number" is "Format Number".
    static wxString functionDisplayName(const wxString& name);

    vnButtonBar* getPageBar() { return m_bar; }
    vnReportCtrl* getTables() { return m_tables; }
    vnReportCtrl* getFields() { return m_fields; }
    vnReportCtrl* getFunctions() { return m_functions; }
    vnReportCtrl* getColumns() { return m_columns; }
    vnReportCtrl* getVariables() { return m_variables; }
    vnReportCtrl* getStats() { return m_stats; }
    vnReportCtrl* getOperators() { return m_operators; }

    void btnOK(wxCommandEvent& event);
    void btnCancel(wxCommandEvent& event) override;
    void lstColTableChange(wxListEvent& event);
    // Fills the fields list for the table row (what a selection of the row does).
    void showTableFields(int row);

private:
    vnReportCtrl* makeGrid(wxWindow* parent, int id);
    wxWindow* makeListPage(const wxString& title, vnReportCtrl*& grid);
    void initFunctions();
    void initDbCols(wxWindow* page);

    StatManager* m_statManager = nullptr;
    int m_flags = 0;
    wxString m_section;
    wxString m_result;
    vnButtonBar* m_bar = nullptr;
    vnReportCtrl* m_tables = nullptr;
    vnReportCtrl* m_fields = nullptr;
    vnReportCtrl* m_functions = nullptr;
    vnReportCtrl* m_columns = nullptr;
    vnReportCtrl* m_variables = nullptr;
    vnReportCtrl* m_stats = nullptr;
    vnReportCtrl* m_operators = nullptr;
};
