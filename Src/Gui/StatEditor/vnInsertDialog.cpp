#include "Gui/StatEditor/vnInsertDialog.h"

#include <memory>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "Core/MessageBox.h"
#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "Database/Expressions/QE_Predicate.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/StatEditor/vnStatExpression.h"

namespace
{
void errorBox(const wxString& message, const wxString& caption, wxWindow* parent)
{
    wxMessageBoxVN3(message, caption, wxOK | wxICON_ERROR, parent, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}

void addColumn(vnReportCtrl* grid, const wxString& name, int width)
{
    grid->addColumn(name, wxString(), width, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                    vnReportCtrl::ALIGN_CENTER, false);
}

void addRow(vnReportCtrl* grid, int id, const wxString& first, const wxString& second,
            const wxString& third = wxString(), bool hasThird = false)
{
    grid->addRow(id, -1);
    const int row = grid->getRowCount() - 1;
    grid->setDataIndex(row, 0, first, wxString(), wxString());
    grid->setDataIndex(row, 1, second, wxString(), wxString());
    if (hasThird)
        grid->setDataIndex(row, 2, third, wxString(), wxString());
}

void sortAndRefresh(vnReportCtrl* grid)
{
    grid->sort(0, true, false);
    grid->Refresh();
}
} // namespace

wxBEGIN_EVENT_TABLE(vnInsertDialog, WindowDialog)
    EVT_BUTTON(vnInsertDialog::ID_OK, vnInsertDialog::btnOK)
    EVT_BUTTON(vnInsertDialog::ID_CANCEL, vnInsertDialog::btnCancel)
    EVT_LIST_ITEM_SELECTED(vnInsertDialog::ID_TABLES, vnInsertDialog::lstColTableChange)
wxEND_EVENT_TABLE()

vnInsertDialog::vnInsertDialog(wxWindow* parent, StatManager* stats, const wxString& section, int insertFlags)
    : WindowDialog(parent, "Choose What to Insert", true, false, false, true, false, false)
    , m_statManager(stats)
    , m_flags(insertFlags)
    , m_section(section)
{
    m_bar = new vnButtonBar(this, wxID_ANY, wxString::Format("BBAR-StatExprInsert-%d", insertFlags), false, 8192,
                            2048, false, false);

    if (m_flags & vnStatExpression::INSERT_DB_FIELDS)
    {
        wxPanel* page = new wxPanel(m_bar, wxID_ANY);
        m_bar->addPage("Database Fields", page, false);
        initDbCols(page);
    }
    if (m_flags & vnStatExpression::INSERT_COLUMNS)
    {
        makeListPage("Columns", m_columns);
        addColumn(m_columns, "Column", 150);
        addColumn(m_columns, "Description", 300);
        m_columns->setColumnStretch(1, true);
        if (m_statManager)
        {
            const Array<wxString> names = m_statManager->getColumns(m_section, true);
            for (int i = 0; i < names.getCount(); ++i)
                addRow(m_columns, i, names[i], m_statManager->getColumnDescription(m_section, names[i]));
        }
        sortAndRefresh(m_columns);
    }
    if (m_flags & vnStatExpression::INSERT_FUNCTIONS)
    {
        makeListPage("Functions", m_functions);
        initFunctions();
    }
    if (m_flags & vnStatExpression::INSERT_VARIABLES)
    {
        makeListPage("Variables", m_variables);
        addColumn(m_variables, "Variable", 150);
        addColumn(m_variables, "Description", 300);
        m_variables->setColumnStretch(1, true);
        if (m_statManager)
        {
            const Array<wxString> names = m_statManager->getVariables(m_section, true);
            for (int i = 0; i < names.getCount(); ++i)
                addRow(m_variables, i, names[i], m_statManager->getVariableDescription(m_section, names[i]));
        }
        sortAndRefresh(m_variables);
    }
    if (m_flags & vnStatExpression::INSERT_STATS)
    {
        makeListPage("Statistics", m_stats);
        addColumn(m_stats, "Statistic", 150);
        addColumn(m_stats, "Description", 300);
        m_stats->setColumnStretch(1, true);
        if (m_statManager)
        {
            const Array<wxString> names = m_statManager->getStats(m_section, true);
            for (int i = 0; i < names.getCount(); ++i)
            {
                if (m_statManager->canFilterBy(m_section, names[i]))
                    addRow(m_stats, i, names[i], m_statManager->getStatDesc(m_section, names[i]));
            }
        }
        sortAndRefresh(m_stats);
    }
    makeListPage("Operators", m_operators);
    addColumn(m_operators, "Operator", 150);
    addColumn(m_operators, "Description", 300);
    m_operators->setColumnStretch(1, true);
    static const char* const operators[][2] = {
        {"=", "Equals"},      {"!=", "Does Not Equal"},        {">", "Greater Than"}, {">=", "Greater Than or Equal"},
        {"<", "Less Than"},   {"<=", "Less Than or Equal"},    {"AND", "And"},        {"OR", "Or"},
    };
    int id = 0;
    for (const auto& op : operators)
        addRow(m_operators, id++, op[0], op[1]);
    sortAndRefresh(m_operators);

    wxButton* ok = new wxButton(this, ID_OK, "&OK");
    wxButton* cancel = new wxButton(this, ID_CANCEL, "&Cancel");
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_bar, 1, wxEXPAND | wxALL, 10);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(ok, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 15);
    buttons->Add(cancel, 0, wxEXPAND | wxRIGHT | wxBOTTOM, 15);
    sizer->Add(buttons, 0, wxALIGN_RIGHT, 0);
    SetSizerAndFit(sizer);

    m_bar->show();
    m_bar->loadSettings();
    SetSize(600, 300);
    CentreOnScreen(wxBOTH);
}

vnReportCtrl* vnInsertDialog::makeGrid(wxWindow* parent, int id)
{
    vnReportCtrl* grid = new vnReportCtrl(parent, wxString(), id,
                                          wxVSCROLL | wxHSCROLL | wxBORDER_STATIC | wxTAB_TRAVERSAL | wxWANTS_CHARS);
    grid->allowRowHighlight(true);
    grid->drawGridLines(false);
    return grid;
}

wxWindow* vnInsertDialog::makeListPage(const wxString& title, vnReportCtrl*& grid)
{
    wxPanel* page = new wxPanel(m_bar, wxID_ANY);
    m_bar->addPage(title, page, false);
    grid = makeGrid(page, wxID_ANY);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(grid, 1, wxEXPAND | wxTOP, 5);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 1, wxEXPAND, 0);
    page->SetSizer(sizer);
    return page;
}

wxString vnInsertDialog::functionDisplayName(const wxString& name)
{
    wxString shown;
    bool upper = true;
    for (wxUniChar c : name)
    {
        if (c == '_')
        {
            shown += ' ';
            upper = true;
            continue;
        }
        shown += upper ? wxString(c).Upper() : wxString(c);
        upper = false;
    }
    return shown;
}

void vnInsertDialog::initFunctions()
{
    addColumn(m_functions, "Function Name", 225);
    addColumn(m_functions, "Expression", 225);
    addColumn(m_functions, "Description", 500);
    m_functions->setColumnStretch(2, true);
    if (m_flags & vnStatExpression::INSERT_VARIABLES)
    {
        std::unique_ptr<QE_Predicate> predicate(new QE_Predicate(nullptr));
        const Array<wxString> names = predicate->getFunctions();
        for (int i = 0; i < names.getCount(); ++i)
        {
            if (QE_Function* function = predicate->getFunction(names[i]))
                addRow(m_functions, i, functionDisplayName(function->getName()), function->getUsage(),
                       function->getDescription(), true);
        }
    }
    else
    {
        static const char* const functions[][2] = {
            {"Count", "count( expr )"},
            {"Sum", "sum( expr )"},
            {"Average", "avg( expr )"},
            {"Min", "min( expr )"},
            {"Max", "max( expr )"},
            {"If/Then/Else", "if[ expr , a , b ]"},
            {"Extract Year", "dateextract_year[ expr ]"},
            {"Extract Month", "dateextract_month[ expr ]"},
            {"Extract Day", "dateextract_day[ expr ]"},
            {"Extract Date", "dateextract_date[ expr ]"},
            {"Convert From UTC", "datefix_fromutc[ expr ]"},
        };
        int id = 0;
        for (const auto& function : functions)
            addRow(m_functions, id++, function[0], function[1], wxString(), true);
        m_functions->setColumnStretch(2, false);
        m_functions->setColumnWidth(2, 0);
        m_functions->setColumnStretch(1, true);
    }
    sortAndRefresh(m_functions);
}

void vnInsertDialog::initDbCols(wxWindow* page)
{
    m_tables = makeGrid(page, ID_TABLES);
    m_fields = makeGrid(page, ID_FIELDS);
    addColumn(m_tables, "Table ID", 0);
    addColumn(m_tables, "Table Name", 225);
    m_tables->setColumnStretch(1, true);
    addColumn(m_fields, "Field Name", 150);
    addColumn(m_fields, "Type", 55);
    m_fields->setColumnStretch(1, true);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_tables, 1, wxEXPAND | wxTOP | wxRIGHT, 5);
    row->Add(m_fields, 1, wxEXPAND | wxTOP, 5);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 1, wxEXPAND, 0);
    page->SetSizer(sizer);

    wxBusyCursor busy;
    wxString error;
    ConnectionManager* manager = ConnectionManager::inst();
    SmartPointer<Connection> connection =
        manager->getConnectionWait(manager->getActiveDatabase(), error, "vnInsertDialog::initDbCols", false);
    if (!connection)
    {
        errorBox(error, "Unable to Connect", this);
        return;
    }
    // The public schema (2200 in a database made from the template), found by its name so
    // that a schema made again is found as well.
    wxString queryError;
    SmartPointer<ResultSet> result = connection->execute(
        "SELECT typname, typrelid FROM pg_catalog.pg_type WHERE typnamespace = (SELECT oid FROM pg_catalog.pg_namespace "
        "WHERE nspname = 'public') ORDER BY typname ASC",
        queryError, nullptr);
    if (!result)
    {
        errorBox(error, "Unable to Retrieve", this);
        return;
    }
    m_tables->clear();
    m_fields->clear();
    int id = 0;
    auto add = [&](const wxString& name, int relation) {
        addRow(m_tables, id++, wxString::Format("%d", relation), name);
    };
    while (result->next())
    {
        const wxString name = result->getString(0);
        const int relation = result->getInt(1);
        if (name == "settings" || name == "cash_cache" || name == "tourney_cache" || name.StartsWith("_"))
            continue;
        if (name == "player")
        {
            add("player_winner", relation);
            add("player_lo_winner", relation);
            add("player_real", relation);
        }
        else if (name == "lookup_actions")
        {
            for (const char* street : {"p", "f", "t", "r"})
                add(wxString("lookup_actions_") + street, relation);
        }
        else
            add(name, relation);
    }
    m_tables->Refresh();
}

void vnInsertDialog::lstColTableChange(wxListEvent& event)
{
    showTableFields(static_cast<int>(event.GetIndex()));
}

void vnInsertDialog::showTableFields(int row)
{
    const int relation = wxGetAsInt(m_tables->getDataIndex(row, 0), 10, 0);
    wxBusyCursor busy;
    wxString error;
    ConnectionManager* manager = ConnectionManager::inst();
    SmartPointer<Connection> connection =
        manager->getConnectionWait(manager->getActiveDatabase(), error, "vnInsertDialog::lstColTableChange", false);
    if (!connection)
    {
        errorBox(error, "Unable to Connect", this);
        return;
    }
    wxString queryError;
    SmartPointer<ResultSet> result = connection->execute(
        wxString::Format("SELECT a.attname, t.typname FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_type t ON "
                         "a.atttypid = t.oid WHERE a.attrelid = %d AND a.attstattarget <> 0 ORDER BY a.attnum",
                         relation),
        queryError, nullptr);
    if (!result)
    {
        errorBox(queryError, "Unable to Retrieve", this);
        return;
    }
    m_fields->clear();
    int id = 0;
    while (result->next())
        addRow(m_fields, id++, result->getString(0), result->getString(1));
    m_fields->Refresh();
}

void vnInsertDialog::btnOK(wxCommandEvent&)
{
    const wxString page = m_bar->getActivePageTitle();
    wxString result;
    auto activeCell = [](vnReportCtrl* grid, int column) -> wxString {
        if (!grid || grid->getRowCount() == 0 || grid->getActiveRow() < 0)
            return wxString();
        return grid->getDataIndex(grid->getActiveRow(), column);
    };
    if (page == "Database Fields")
    {
        const wxString table = activeCell(m_tables, 1);
        const wxString field = activeCell(m_fields, 0);
        if (!table.empty() && !field.empty())
            result = table + "." + field;
    }
    else if (page == "Functions")
        result = activeCell(m_functions, 1);
    else if (page == "Columns")
        result = activeCell(m_columns, 0);
    else if (page == "Variables")
        result = activeCell(m_variables, 0);
    else if (page == "Operators")
        result = activeCell(m_operators, 0);
    else if (page == "Statistics")
    {
        const wxString name = activeCell(m_stats, 0);
        if (!name.empty())
            result = "#" + name + "#";
    }
    else
    {
        m_bar->saveSettings();
        EndModal(ID_OK);
        return;
    }
    if (result.empty())
    {
        wxBell();
        return;
    }
    m_result = result;
    m_bar->saveSettings();
    EndModal(ID_OK);
}

void vnInsertDialog::btnCancel(wxCommandEvent&)
{
    m_bar->saveSettings();
    EndModal(ID_CANCEL);
}
