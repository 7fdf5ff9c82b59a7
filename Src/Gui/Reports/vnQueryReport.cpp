/*
 * Turns a query's result into grid rows and serves the grid's menu, sorting, selection and export.
 * settingQueries adds the columns, prePopulate decides whether first rows may come early, populate
 * fills a model on the worker thread, and postPopulate gives that model to the grid on the GUI
 * thread. The threads meet in m_pending, the population number and objects posted with ready(), so
 * populate never touches the grid itself. Grid columns keep the query's column order, which lets
 * the menu handlers use a query column index to read grid cells. The editors are reached through
 * the functions installed with setHooks.
 */
#include "Gui/Reports/vnQueryReport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "Core/BusyCursor.h"
#include "Core/FileDialogs.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Query/Query.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Players/Player.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnReportCtrlData.h"

namespace
{
// The order is a preference: firstColumnOf returns the column of the first name that the report
// has.
const char* const kTourneyIdColumns[] = {"_TourneyID", "_TourneyIDResults", "_TourneyIDSummary"};
const char* const kTourneyNumberColumn[] = {"Tournament #"};
const char* const kSiteColumns[] = {"Site Icon Summary", "Site Icon", "Site"};
const char* const kPlayerInfoColumns[] = {"_PlayerInfo", "_PlayerInfoResults", "_vspl_player_info"};

// The static inside the function is built on first use, so setHooks also works when called during
// another unit's static initialization.
vnQueryReport::Hooks& hooks()
{
    static vnQueryReport::Hooks current;
    return current;
}

// The export's markers, made once: a narrow literal is converted at every use.
const wxString kQuote = "\"";
const wxString kQuotes = "\"\"";
const wxString kDeck = "{IMG:THEME_DECK:";
const wxString kImage = "{IMG";

// The text in double quotes, each double quote in it doubled, appended to the line.
void appendQuoted(wxString& line, const wxString& text)
{
    // Example: the text 5" deep is written as "5"" deep", so a reader can tell an inner quote from
    // the closing one.
    line += wxUniChar('"');
    if (text.find(wxUniChar('"')) == wxString::npos)
        line += text;
    else
    {
        // The text is copied only when it holds a quote; the usual cell is appended directly.
        wxString doubled = text;
        doubled.Replace(kQuote, kQuotes);
        line += doubled;
    }
    line += wxUniChar('"');
}

// A population's first rows, handed to the GUI thread.
class FirstRows : public GuiThreadExecutor
{
public:
    // Takes copies of the sort arrays because this object runs later, when populate may already
    // have moved on or returned.
    FirstRows(vnQueryReport* report, SmartPointer<vnReportCtrlData> rows, uint64_t population,
              const Array<int>& sortColumns, const Array<bool>& sortAscending)
        : m_report(report)
        , m_rows(std::move(rows))
        , m_population(population)
        , m_sortColumns(sortColumns)
        , m_sortAscending(sortAscending)
    {
    }
    void execute() override
    {
        // The report may be destroyed between ready() and this call, so the raw pointer is used
        // only after isAlive confirms it.
        if (vnQueryCtrlBase::isAlive(m_report))
            m_report->showFirstRows(*m_rows, m_population, m_sortColumns, m_sortAscending);
    }

private:
    vnQueryReport* m_report;
    SmartPointer<vnReportCtrlData> m_rows;
    uint64_t m_population;
    Array<int> m_sortColumns;
    Array<bool> m_sortAscending;
};

// The rows read so far, as a model of their own: the grid shows it while the worker goes
// on filling the other.
SmartPointer<vnReportCtrlData> copyRows(vnReportCtrlData& data, int rows, int columns)
{
    // Called on the worker between two rows, so no row is half written while it is copied. The
    // summary is not copied; it is read only after the last row.
    SmartPointer<vnReportCtrlData> copy(new vnReportCtrlData(columns));
    copy->setRowCount(rows, false);
    for (int r = 0; r < rows; ++r)
    {
        copy->setRowColor(r, data.m_rows[r].rowColour);
        for (int c = 0; c < columns; ++c)
            copy->setDataIndex(r, c, data.getData(r, c), data.getSortData(r, c), data.getTooltip(r, c));
    }
    return copy;
}
} // namespace

// List and menu events are command events that travel up from child windows, so the grid's right
// clicks arrive here under any id.
wxBEGIN_EVENT_TABLE(vnQueryReport, vnQueryCtrlBase)
    EVT_LIST_ITEM_RIGHT_CLICK(wxID_ANY, vnQueryReport::rptRightClicked)
    EVT_MENU(vnQueryReport::ID_MENU_REFRESH, vnQueryReport::menuRefresh)
    EVT_MENU(vnQueryReport::ID_MENU_CHANGE_PLAYER, vnQueryReport::menuChangeActivePlayer)
    EVT_MENU(vnQueryReport::ID_MENU_CONFIGURE, vnQueryReport::menuConfigure)
    EVT_MENU(vnQueryReport::ID_MENU_EXPORT, vnQueryReport::menuExport)
    EVT_MENU(vnQueryReport::ID_MENU_EDIT_TOURNEY, vnQueryReport::menuEditTourney)
    EVT_MENU(vnQueryReport::ID_MENU_EDIT_NOTE, vnQueryReport::menuEditPlayerNote)
wxEND_EVENT_TABLE()

vnQueryReport::Hooks vnQueryReport::setHooks(Hooks replacement)
{
    // After the swap the parameter holds the former hooks, so a caller can keep the returned value
    // and put it back later.
    std::swap(replacement, hooks());
    return replacement;
}

vnQueryReport::vnQueryReport(wxWindow* parent, int id, const wxString& name)
    : vnQueryCtrlBase(parent, id, name)
{
    grid = new vnReportCtrl(this, "RPT-" + name, id,
                            wxVSCROLL | wxHSCROLL | wxBORDER_STATIC | wxTAB_TRAVERSAL | wxWANTS_CHARS);
    grid->allowRowHighlight(true);
    // A new column width goes to reportColumnResized, which stores it under control name and
    // title; settingQueries asks for it with the same pair.
    m_slots.addSlot(grid->sigColumnResized.connect(new Slot_3_MemFunc<vnQueryReport, int, const wxString&, int>(
        &grid->sigColumnResized, this, &vnQueryReport::reportColumnResized)));
    m_slots.addSlot(grid->sigRowChanged.connect(
        new Slot_1_MemFunc<vnQueryReport, int>(&grid->sigRowChanged, this, &vnQueryReport::onRowChange)));
    setMainControl(grid);
}

vnQueryReport::~vnQueryReport()
{
    // Called in this destructor because this class's members and overrides still exist here; once
    // the base destructor runs, both are gone.
    beingDestroyed();
}

void vnQueryReport::resetControl(bool keepColumns)
{
    grid->clear();
    if (!keepColumns)
        grid->reset();
}

void vnQueryReport::setEmptyText(wxString text)
{
    grid->setEmptyText(text);
}

wxString vnQueryReport::getEmptyText()
{
    return grid->getEmptyText();
}

void vnQueryReport::settingQueries()
{
    SmartPointer<Query> query = getQuery();
    if (!query)
        return;
    // The entries are column indexes of the former definition, so they must go before the new
    // columns are added.
    m_applicable = Array<applicable>();
    const int count = query->getDisplayColCount();
    grid->reset();
    if (count <= 0 || count == grid->getColumnCount())
        return;
    for (int i = 0; i < count; ++i)
    {
        // Only the three number types sort by value; every other type sorts as text.
        const int32_t type = query->getDisplayColType(i);
        const vnReportCtrl::sort_type_e sort =
            (type == Query::VALTYPE_INT || type == Query::VALTYPE_BIGINT || type == Query::VALTYPE_FLOAT)
                ? vnReportCtrl::SORT_NUMBER
                : vnReportCtrl::SORT_TEXT;
        const wxString align = query->getDisplayColAlign(i);
        const vnReportCtrl::align_type_e cell = align == "center" ? vnReportCtrl::ALIGN_CENTER
                                                : align == "right" ? vnReportCtrl::ALIGN_RIGHT
                                                                   : vnReportCtrl::ALIGN_LEFT;
        const wxString title = query->getDisplayColTitle(i);
        // The definition's width is enlarged by a fifth and cut to a whole number before it is
        // passed on: 33 becomes 39.6, then 39.
        int width = GuiOptions::getReportColumnWidth(getControlName(), title,
                                                     static_cast<int>(query->getDisplayColWidth(i) * 1.2));
        // A hidden column is still added, with width 0. Leaving it out would shift the later
        // indexes and take away the key columns that the menu handlers read.
        if (!query->getDisplayColVisible(i))
            width = 0;
        // The width is kept for postPopulate, and the column starts hidden until its summary is
        // known. A column that is also invisible keeps 0 here, so it stays hidden even when its
        // summary has data.
        if (query->getDisplayColShowWhenApplicable(i))
        {
            m_applicable.add(applicable{i, width});
            width = 0;
        }
        grid->addColumn(title, query->getDisplayColDetail(i), width, sort, cell, vnReportCtrl::ALIGN_CENTER, false);
    }
}

void vnQueryReport::prePopulate()
{
    // Rows already on display stay during a refresh, so the populating state and the early rows
    // are only for an empty grid.
    const bool empty = grid->getRowCount() == 0;
    if (empty)
        grid->setPopulating(true);
    // A quiet refresh keeps the rows it replaces until the whole result is there.
    m_firstRowsEarly = empty && showsPopulating();
}

void vnQueryReport::showFirstRows(vnReportCtrlData& rows, uint64_t population, const Array<int>& columns,
                                  const Array<bool>& directions)
{
    // This call can arrive late. It is dropped when a newer population has taken the number, when
    // postPopulate has already ended the populating state, or when the grid has rows, since old
    // rows must not replace a finished result.
    if (population != m_population.load() || !isPopulating() || !grid->isPopulating() || grid->getRowCount() != 0)
        return;
    int sortColumn = -1;
    bool ascending = true;
    grid->getSort(sortColumn, ascending);
    if (sortColumn < 0)
    {
        // The definition's order, without making it the grid's own sort: the whole result
        // gets it as before.
        Array<int> keys;
        // Keys outside the grid's columns or without a sort type are dropped, and a missing
        // direction means ascending: columns 3 and 1 with the single direction false sort by 3
        // descending, then 1 ascending.
        Array<bool_ref> ways;
        for (int j = 0; j < columns.getCount(); ++j)
            if (columns[j] >= 0 && columns[j] < grid->getColumnCount() &&
                grid->getColumnInfo(columns[j]).sortType != vnReportCtrl::SORT_NONE)
            {
                keys.add(columns[j]);
                ways.add(bool_ref(j < directions.getCount() ? directions[j] : true));
            }
        // Sorting in place is possible because these rows are the copy made by copyRows; the
        // worker's own model keeps its reading order.
        if (!keys.isEmpty())
            rows.sort(keys, ways);
    }
    grid->setPopulating(false);
    grid->setReportData(rows);
    if (sortColumn >= 0)
        grid->sort();
}

void vnQueryReport::populate(Array<SmartPointer<Query>> queries)
{
    // The error is posted as an object because this runs on the worker thread and the grid's text
    // may be set only on the GUI thread.
    if (queries.isEmpty() || !queries[0] || !queries[0]->getResultSet())
    {
        (new vnQueryReportError(this, "Query does not have a result set."))->ready();
        return;
    }
    Query& query = *queries[0];
    const int rows = query.getRowCount();
    const int columns = query.getDisplayColCount();
    m_pending = SmartPointer<vnReportCtrlData>();
    SmartPointer<vnReportCtrlData> data(new vnReportCtrlData(columns));
    // Both pointers share one model, so the rows filled in below are what postPopulate finds in
    // m_pending.
    m_pending = data;
    // The count the query reports is only a starting size: the loop adds rows if more arrive, and
    // the unused ones are cut off afterwards.
    data->setRowCount(rows, false);
    // A new number for each run makes showFirstRows refuse rows that an earlier run posted.
    const uint64_t population = ++m_population;
    // A result of 250 rows or fewer arrives in one step; from 251 rows on, the first 250 are also
    // sent ahead.
    const bool early = m_firstRowsEarly.load() && rows > kFirstRows;
    // Read here: the GUI thread would wait for the query's lock, which each row holds.
    const Array<int> sortColumns = early ? query.getDisplayColSort() : Array<int>();
    const Array<bool> sortAscending = early ? query.getDisplayColSortAsc() : Array<bool>();
    int read = 0;
    while (query.next())
    {
        // At this point row 251 has been fetched but not stored, so rows 0 to 249 are complete.
        // The grid gets a copy because this thread goes on writing to the original.
        if (early && read == kFirstRows)
            (new FirstRows(this, copyRows(*data, read, columns), population, sortColumns, sortAscending))->ready();
        // The rows read before the cancel stay in the model, and the count is trimmed to them
        // below.
        if (shouldCancelPopulate())
        {
            query.reset();
            break;
        }
        if (read >= data->getRowCount())
            data->setRowCount(read + 1, true);
        data->setRowColor(read, query.getDisplayRowColor());
        for (int j = 0; j < columns; ++j)
        {
            // The tooltip is made around the text the cell shows, formatted once.
            wxString text = query.getFormatted(j, -1);
            // The unformatted value is kept as the sort text, so formatting does not affect the
            // order.
            wxString sort = query.getString(j);
            wxString tooltip = query.getToolTip(j, text);
            // The text is moved only here, after the tooltip has been built from it.
            data->setDataIndex(read, j, std::move(text), std::move(sort), std::move(tooltip));
        }
        ++read;
    }
    // With 500 rows announced and a cancel after 120, the model is cut to 120, so no blank rows
    // follow.
    if (read < rows)
        data->setRowCount(read, true);
    if (query.hasSummary())
    {
        data->setSummary(true);
        for (int j = 0; j < columns && !shouldCancelPopulate(); ++j)
            data->setDataSummary(j, query.getFormattedSummary(j, -1));
    }
}

void vnQueryReport::postPopulate()
{
    // The window is frozen while widths, rows, sort and selection change, so the steps are not
    // drawn one by one. Every Freeze needs its Thaw, so the catch block thaws before it rethrows.
    Freeze();
    try
    {
        // Ends the populating state first: onRowChange ignores row changes until then, and first
        // rows that arrive after this are refused.
        grid->setPopulating(false);
        SmartPointer<Query> query = getQuery();
        if (m_pending && query)
        {
            for (int a = 0; a < m_applicable.getCount(); ++a)
            {
                const applicable& column = m_applicable[a];
                // Without a summary there is nothing to judge by, so the column is shown at its
                // kept width.
                if (!m_pending->hasSummary())
                {
                    grid->setColumnWidth(column.column, column.width);
                    continue;
                }
                const wxString s = m_pending->getDataSummary(column.column);
                logMessage("vnQueryReport", wxString::Format("Checking summary of column %d (%s) for data: %s",
                                                             column.column, grid->getColumnName(column.column), s));
                if (summaryHasData(s, query->getSummaryFormat(column.column)))
                {
                    logMessage("vnQueryReport", "Column had data in summary, showing column");
                    grid->setColumnWidth(column.column, column.width);
                }
                else
                {
                    logMessage("vnQueryReport", "Column had no data in summary, hiding column");
                    grid->setColumnWidth(column.column, 0);
                }
            }
            grid->setReportData(*m_pending);
            // Released once the grid has been given the rows, so another call without a new
            // population does not set them again.
            m_pending = SmartPointer<vnReportCtrlData>();

            int sortColumn = -1;
            bool ascending = true;
            grid->getSort(sortColumn, ascending);
            // Below 0 the grid has no sort of its own. showFirstRows sorts its rows outside the
            // grid so that this branch still applies the definition's order to the whole result.
            if (sortColumn < 0)
            {
                const Array<int> columns = query->getDisplayColSort();
                const Array<bool> directions = query->getDisplayColSortAsc();
                for (int j = 0; j < columns.getCount(); ++j)
                    grid->sort(columns[j], j < directions.getCount() ? directions[j] : true, j > 0);
            }
            else
                grid->sort();

            if (grid->allowRowHighlight())
            {
                // The selection is cleared before a row is chosen, and this happens after sorting
                // because row positions are final only then.
                grid->setActiveRow(-1, false, false, false);
                if (m_keepRowActive)
                {
                    bool found = false;
                    // The row is found again by its text in the kept column, not by its position.
                    // With duplicates the topmost match wins, and an empty remembered text skips
                    // the search so that it cannot match a blank cell.
                    if (!m_remembered.IsEmpty())
                        for (int r = 0; r < grid->getRowCount(); ++r)
                            if (grid->getDataIndex(r, m_keepColumn) == m_remembered)
                            {
                                grid->setActiveRow(r, true, false, false);
                                found = true;
                                break;
                            }
                    // Used when the remembered row is no longer in the result or none was
                    // remembered yet.
                    if (!found && grid->getRowCount() > 0)
                        grid->setActiveRow(m_defaultRow, true, false, false);
                }
                else if (grid->allowCellSelect())
                    grid->setActiveRow(-1, false, false, true);
                else
                    grid->setActiveRow(0, true, false, false);
            }
            // Runs last, so an override sees the grid with its final rows, order and selection.
            splitStatPostProc();
        }
    }
    catch (...)
    {
        Thaw();
        throw;
    }
    Thaw();
}

bool vnQueryReport::summaryHasData(wxString s, const wxString& summaryFormat)
{
    // Each pass removes one leading tag: "{a}{b}12.5" becomes "{b}12.5", then "12.5". Requiring a
    // closing brace ends the loop on an unclosed tag.
    while (s.StartsWith("{") && s.Contains("}"))
    {
        // The whole text is searched, so the tag also counts behind other leading tags. HIDE is
        // tested first and wins when both are present.
        if (s.Contains("{COLUMN:HIDE}"))
        {
            s = "0.0";
            break;
        }
        if (s.Contains("{COLUMN:SHOW}"))
        {
            s = "1.0";
            break;
        }
        s = s.AfterFirst('}');
    }
    // Rounding to cents comes before the test below, so an amount of 0.004 dollars becomes "0.00"
    // and counts as no data, while 0.006 becomes "0.01" and shows the column.
    if (summaryFormat.Contains("format_currency"))
        s = wxString::Format("%.2f", convertCurrencyToDollars(s));
    const double value = wxGetAsDouble(s, 0);
    // Both signs are tested, so a loss such as -3.5 shows the column just as a gain does.
    return value > 0.00001 || value < -0.00001;
}

Filter vnQueryReport::adjustFilters(Filter& combined, bool)
{
    // Works on a copy, so the caller's filter does not collect the local ones again at each
    // reload.
    Filter adjusted(combined);
    for (int i = 0; i < m_localFilters.getCount(); ++i)
        adjusted.appendFilter(m_localFilters[i]);
    return adjusted;
}

wxString vnQueryReport::getCards(const wxString& text)
{
    wxString cards;
    const wxStringArray pieces = wxTokenize(text, "\t", false);
    for (size_t i = 0; i < static_cast<size_t>(pieces.getCount()); ++i)
    {
        // The two characters before ".png" are the card code: "Ah.png" and "Kd.png" separated by a
        // tab give "AhKd". The lower-cased text serves only the search, so the code keeps its
        // case.
        const int at = pieces[i].Lower().Find(".png");
        // Rejects both a piece without ".png", where Find gives -1, and one with fewer than two
        // characters before it.
        if (at >= 2)
            cards += pieces[i].Mid(at - 2, 2);
    }
    return cards;
}

void vnQueryReport::reloadReport()
{
    // getReloadFlag returns true only while this reload call is running.
    m_reloading = true;
    wxString error;
    reload(error, false, false);
    m_reloading = false;
}

void vnQueryReport::onRowChange(int row)
{
    std::lock_guard<std::recursive_mutex> guard(m_rowLock);
    // Changes made while the grid is populating are not the user's choice and must not overwrite
    // the remembered row.
    if (m_keepRowActive && !grid->isPopulating())
        m_remembered = grid->getDataIndex(row, m_keepColumn);
}

void vnQueryReport::keepRowActive(bool keep, int column, int defaultRow)
{
    m_keepRowActive = keep;
    // A negative column means the first one. The remembered text belongs to the former column, so
    // it is dropped as well.
    m_keepColumn = column < 0 ? 0 : column;
    m_remembered.clear();
    m_defaultRow = defaultRow;
}

void vnQueryReport::setLocalFilter(const Filter& filter, const wxString& name)
{
    // The filters and their names are parallel arrays, so one index must always refer to the same
    // filter in both. A known name has its filter replaced in place, which keeps its position and
    // prevents duplicates.
    bool replaced = false;
    for (int i = 0; i < m_localFilterNames.getCount(); ++i)
        if (m_localFilterNames[i] == name)
        {
            m_localFilters[i] = Filter(filter);
            replaced = true;
            break;
        }
    if (!replaced)
    {
        m_localFilters.add(Filter(filter));
        m_localFilterNames.add(name);
    }
    reloadReport();
}

void vnQueryReport::removeLocalFilter(const wxString& name)
{
    for (int i = 0; i < m_localFilterNames.getCount(); ++i)
        if (m_localFilterNames[i] == name)
        {
            // Both arrays lose the same index to stay in step. An unknown name changes nothing and
            // starts no reload.
            m_localFilters.removeAt(i);
            m_localFilterNames.removeAt(i);
            reloadReport();
            return;
        }
}

int vnQueryReport::getColByStatName(const wxString& name)
{
    // Matches the statistic's name, not the column title. The first match wins, and -1 stands for
    // no match as well as for no query.
    SmartPointer<Query> query = getQuery();
    if (!query)
        return -1;
    for (int i = 0; i < query->getDisplayColCount(); ++i)
        if (query->getDisplayColStatName(i) == name)
            return i;
    return -1;
}

int vnQueryReport::firstColumnOf(const char* const* statNames, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const int column = getColByStatName(statNames[i]);
        if (column >= 0)
            return column;
    }
    return -1;
}

void vnQueryReport::buildStandardMenu(wxMenu* menu)
{
    menu->Append(ID_MENU_REFRESH, "Refresh", wxString());
    menu->Append(ID_MENU_CHANGE_PLAYER, "Change Active Player", wxString());
    // Offered once the report editor installed its column dialog.
    if (m_configureAllowed && hooks().configure)
        menu->Append(ID_MENU_CONFIGURE, "Configure Report", wxString());
    menu->Append(ID_MENU_EXPORT, "Export Report", wxString());
}

wxMenu* vnQueryReport::buildMenu()
{
    auto* menu = new wxMenu();
    buildStandardMenu(menu);
    // The item needs both a column that identifies the tournament and an installed editor.
    const bool tourney = firstColumnOf(kTourneyIdColumns, 3) >= 0 || firstColumnOf(kTourneyNumberColumn, 1) >= 0;
    if (tourney && hooks().editTourneys)
        menu->Append(ID_MENU_EDIT_TOURNEY, grid->getActiveRows().getCount() >= 2 ? "Edit Tournaments" : "Edit Tournament",
                     wxString());
    if (firstColumnOf(kPlayerInfoColumns, 3) >= 0 && hooks().editPlayerNote)
        menu->Append(ID_MENU_EDIT_NOTE, "Edit Player Note", wxString());
    return menu;
}

void vnQueryReport::onRightClick()
{
    wxMenu* menu = buildMenu();
    // PopupMenu expects client coordinates and returns only after the menu has closed, so the menu
    // can be deleted right after it.
    PopupMenu(menu, ScreenToClient(wxGetMousePosition()));
    delete menu;
}

bool vnQueryReport::configure()
{
    if (!hooks().configure)
        return false;
    // Without a query the dialog still opens, with empty section and report names.
    SmartPointer<Query> query = getQuery();
    return hooks().configure(this, query ? query->getSection() : wxString(), query ? query->getReport() : wxString());
}

void vnQueryReport::reportColumnResized(int, const wxString& title, int width)
{
    // Stored by title rather than by index, so the width still belongs to the right column when
    // the columns change order.
    GuiOptions::setReportColumnWidth(getControlName(), title, width);
}

void vnQueryReport::rptRightClicked(wxListEvent& event)
{
    if (m_ignoreRightClicks)
    {
        // Skip lets the event go on to other handlers, such as those of a parent window.
        event.Skip();
        return;
    }
    onRightClick();
}

void vnQueryReport::menuRefresh(wxCommandEvent&)
{
    reloadReport();
}

void vnQueryReport::menuChangeActivePlayer(wxCommandEvent&)
{
    Player::inst()->changeActivePlayer();
}

void vnQueryReport::menuConfigure(wxCommandEvent&)
{
    if (!configure())
        return;
    // A quiet control shows its populating state for this one reload; the former setting is put
    // back afterwards.
    const bool quietly = m_refreshQuietly;
    m_refreshQuietly = false;
    wxString error;
    reload(error, true, true);
    m_refreshQuietly = quietly;
}

void vnQueryReport::menuEditTourney(wxCommandEvent&)
{
    if (!hooks().editTourneys)
        return;
    const int idColumn = firstColumnOf(kTourneyIdColumns, 3);
    // The tournament number is looked for only when no id column exists, because an id needs no
    // database lookup.
    const int numberColumn = idColumn < 0 ? getColByStatName("Tournament #") : -1;
    if (idColumn < 0 && numberColumn < 0)
        return;
    // Falls back to the active row when no rows are reported as selected.
    Array<int> rows = grid->getActiveRows();
    if (rows.isEmpty() && grid->getActiveRow() >= 0)
        rows.add(grid->getActiveRow());
    hooks().editTourneys(selectedTourneyIds(idColumn, numberColumn, rows));
}

Array<int> vnQueryReport::selectedTourneyIds(int idColumn, int numberColumn, const Array<int>& rows)
{
    Array<int> ids;
    if (idColumn >= 0)
    {
        // rows holds display positions, while getData takes a row's id; getRowID translates, since
        // the two differ once the grid is sorted.
        for (int i = rows.getCount() - 1; i >= 0; --i)
            ids.add(wxGetAsInt(grid->getData(grid->getRowID(rows[i]), idColumn), 10, 0));
        return ids;
    }
    if (numberColumn < 0)
        return ids;
    // The site's number of each tournament, with the site of its row when the report has
    // one: from its icon ("site_<id>.") or by its name.
    const int siteColumn = firstColumnOf(kSiteColumns, 3);
    // Parallel arrays: the entries at one index describe the same row.
    Array<wxString> numbers;
    Array<int> sites;
    for (int i = rows.getCount() - 1; i >= 0; --i)
    {
        const int id = grid->getRowID(rows[i]);
        numbers.add(grid->getData(id, numberColumn));
        // Stays -1 when the report has no site column.
        int site = -1;
        if (siteColumn >= 0)
        {
            const wxString text = grid->getData(id, siteColumn);
            const int at = text.Find("site_");
            // For "site_12.png" the 5 skips "site_", and the text before the dot gives 12. Text
            // without that marker is taken as a site name.
            if (at != wxNOT_FOUND)
                site = wxGetAsInt(text.Mid(static_cast<size_t>(at) + 5).BeforeFirst('.'), 10, 0);
            else
                site = LookupManager::sm_inst.getSiteId(text);
        }
        sites.add(site);
    }
    wxString error;
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(
        ConnectionManager::inst()->getActiveDatabase(), error, "vnQueryReport", false);
    // Without a connection the list stays empty, and the error text is not passed on.
    if (connection)
        ids = LookupManager::sm_inst.getTourneyIds(connection, numbers, sites);
    return ids;
}

void vnQueryReport::menuEditPlayerNote(wxCommandEvent&)
{
    const int column = firstColumnOf(kPlayerInfoColumns, 3);
    if (column < 0 || !hooks().editPlayerNote)
        return;
    // The cell holds fields separated by "|", of which the second is the site id and the third the
    // player. With fewer than three fields nothing opens.
    const wxStringArray fields = wxTokenize(grid->getData(grid->getActiveRowID(), column), "|", false);
    if (fields.getCount() < 3)
        return;
    hooks().editPlayerNote(wxGetAsInt(fields[1], 10, 0), fields[2], this);
}

// ---- Export ----

wxString vnQueryReport::exportCell(int row, int column)
{
    wxString field;
    appendQuoted(field, exportText(row, column));
    return field;
}

wxString vnQueryReport::exportText(int row, int column)
{
    wxString text = grid->getDataIndex(row, column);
    // Tested before the general image marker, because a card text also starts with "{IMG" and
    // would otherwise export its sort value.
    if (text.StartsWith(kDeck))
        text = getCards(text);
    else if (text.StartsWith(kImage))
        text = grid->getSortDataIndex(row, column);
    // Also applies to a sort value chosen above. Only one tag is removed, so "{a}{b}7" becomes
    // "{b}7", and an unclosed tag leaves the text as it is.
    if (!text.empty() && text[0] == '{')
    {
        const size_t close = text.find(wxUniChar('}'));
        if (close != wxString::npos)
            text.erase(0, close + 1);
    }
    return text;
}

bool vnQueryReport::exportToFile(const wxString& path, wxString& error)
{
    // Binary mode keeps each line end a single newline on every platform.
    FILE* file = std::fopen(path.fn_str(), "wb");
    if (!file)
    {
        error = "Unable to open file for writing:\n\n" + path;
        return false;
    }
    bool ok = true;
    int failure = 0;
    // Does nothing after the first failure, so the saved errno still gives the original cause. It
    // is saved at once because later library calls may change errno.
    auto writeLine = [&](const wxString& line) {
        if (!ok)
            return;
        std::string bytes = line.utf8_string();
        bytes += '\n';
        if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        {
            ok = false;
            failure = errno;
        }
    };
    const int columns = grid->getColumnCount();
    Array<int> kept;
    wxString header;
    for (int c = 0; c < columns; ++c)
    {
        const wxString title = grid->getColumnName(c);
        // Columns without a title are left out. The test looks at the title and not the width, so
        // a hidden column that has a title is exported.
        if (title.IsEmpty())
            continue;
        kept.add(c);
        // A quoted title is at least two characters long, so the header is empty only before the
        // first column.
        if (!header.IsEmpty())
            header += wxUniChar(',');
        appendQuoted(header, title);
    }
    writeLine(header);
    const int rows = grid->getRowCount();
    wxString line;
    for (int r = 0; r < rows && ok; ++r)
    {
        line.clear();
        for (int k = 0; k < kept.getCount(); ++k)
        {
            if (k)
                line += wxUniChar(',');
            appendQuoted(line, exportText(r, kept[k]));
        }
        writeLine(line);
    }
    // Written bytes may still sit in the stream's buffer, so an error such as a full disk may
    // appear only at the flush or the close.
    if (ok && std::fflush(file) != 0)
    {
        ok = false;
        failure = errno;
    }
    // fclose stands first in the condition so that the file is closed even after an earlier
    // failure.
    if (std::fclose(file) != 0 && ok)
    {
        ok = false;
        failure = errno;
    }
    if (!ok)
    {
        error = "Unable to write the file:\n\n" + path + "\n\n" + wxString::FromUTF8(std::strerror(failure));
        // Only a file of our own making is removed (not a device such as /dev/full).
        if (wxFileName::FileExists(path))
            wxRemoveFile(path);
        return false;
    }
    return true;
}

void vnQueryReport::menuExport(wxCommandEvent&)
{
    const wxString wildcard = "CSV File (*.csv)|*.csv|Text File (*.txt)|*.txt|All Files (*.*)|*.*";
    wxString path;
    if (!vnxGetFileNameExport("ReportExport.csv", wildcard, "vnQueryReportExport", path, this))
        return;
    wxString error;
    bool ok;
    {
        // The inner block ends the busy cursor's lifetime before a message box can open.
        BusyCursor busy;
        ok = exportToFile(path, error);
    }
    if (!ok)
        wxMessageBoxVN3(error, "Unable to Export", wxOK | wxICON_ERROR, this, false, wxOK, 0, "&OK", "&Cancel",
                        "&Yes", "&No");
}

// ---- vnQueryReportError ----

vnQueryReportError::vnQueryReportError(vnQueryCtrlBase* control, const wxString& message)
    : m_control(control)
    , m_message(message)
{
}

void vnQueryReportError::execute()
{
    // The control may have been destroyed since the worker posted this object.
    if (vnQueryCtrlBase::isAlive(m_control))
        m_control->setEmptyTextError(m_message);
}
