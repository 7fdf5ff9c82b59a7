/*
 * Draws the active player's running total of cash and tournament results, one point per day, with
 * an optional information box. The options panel emits a signal with an unzoom and a reload flag;
 * the report copies the checkbox states into the graph and hands it back to the panel's
 * loadGraph(), which either reloads or just redraws. A load starts an asynchronous statement,
 * polls it until it ends, turns the rows into chart data and finally sets title, error text and
 * box. The report's createReports() has to run before createOptionsControl(), which uses the
 * graph.
 */
#include "Gui/Reports/rptGraphOverallResults.h"

#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/utils.h>

#include "Core/Buffer.h"
#include "Core/DateFunctions.h"
#include "Core/Digests.h"
#include "Core/Log.h"
#include "Core/Settings/GeneralOptions.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Query/Query.h"
#include "Players/Player.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/Reports/cbiReportOptions.h"
#include "Gui/Reports/wdStatConfig.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
const char* const kComponent = "vnQueryGraphOverall";

// Joins one row per cash day and one per tournament day, so a day with both kinds of play gives
// two rows. Each half fills the count it lacks with 0, since a UNION matches columns by position
// and populateSlow() reads them by index. The ORDER BY puts rows of one day next to each other,
// which its merging needs. A non-zero val_curr_conv is used as the rate; otherwise a currency
// function converts. Tournament net is winnings plus bounties less all costs: with no bounties, a
// prize of 50 after buy-in 10, fee 1 and one rebuy of 10 counts as 29 before conversion.
const char* const kStatement =
    "SELECT date_played, amt_won, hands, tournaments FROM ( SELECT dateextract_date[ datefix_fromutc[ "
    "cash_hand_player_statistics.date_played ]] as \"date_played\", sum(if[cash_hand_player_statistics.val_curr_conv "
    "!= 0, cash_hand_player_statistics.val_curr_conv * cash_hand_player_statistics.amt_won, "
    "currency_toglobal[cash_hand_player_statistics.amt_won, cash_limit.limit_currency]]) as \"amt_won\", "
    "sum(if[cash_hand_player_statistics.id_hand > 0, 1, 0]) as \"hands\", 0 as \"tournaments\" {FILTERBEG} FROM "
    "cash_hand_player_statistics, cash_limit WHERE cash_hand_player_statistics.id_player={1} AND "
    "cash_hand_player_statistics.id_limit=cash_limit.id_limit {FILTEREND} GROUP BY dateextract_date[ datefix_fromutc[ "
    "cash_hand_player_statistics.date_played ]] UNION SELECT dateextract_date[ datefix_fromutc[ "
    "tourney_results.date_start ]] as \"date_played\", ("
    "sum(if[tourney_summary.val_curr_conv != 0, tourney_summary.val_curr_conv * (tourney_results.amt_won + "
    "tourney_results.val_bounty * tourney_summary.amt_bounty_val), currency_tourney_toglobal[tourney_results.amt_won + "
    "tourney_results.val_bounty * tourney_summary.amt_bounty_val, tourney_summary.currency]])"
    ") - ("
    "sum(if[tourney_summary.val_curr_conv != 0, tourney_summary.val_curr_conv * (tourney_summary.amt_buyin + "
    "tourney_summary.amt_fee + tourney_summary.amt_rebuy * tourney_results.cnt_rebuy + tourney_summary.amt_addon * "
    "tourney_results.cnt_addon + tourney_summary.amt_bounty), currency_tourney_toglobal[tourney_summary.amt_buyin + "
    "tourney_summary.amt_fee + tourney_summary.amt_rebuy * tourney_results.cnt_rebuy + tourney_summary.amt_addon * "
    "tourney_results.cnt_addon + tourney_summary.amt_bounty, tourney_summary.currency]])"
    ") as \"amt_won\", 0 as \"hands\", sum( if[tourney_results.id_tourney > 0, 1, 0] ) as \"tournaments\" "
    "{FILTERBEG} FROM tourney_summary, tourney_results WHERE tourney_summary.id_tourney = tourney_results.id_tourney "
    "AND  tourney_results.id_player = {1} {FILTEREND} GROUP BY dateextract_date[ datefix_fromutc[ "
    "tourney_results.date_start ]] ) as overallGraphQuery ORDER BY date_played ";

// Serves both as the list offered to the configuration dialog and as the fallback when no usable
// choice is stored.
Array<wxString> defaultsOf(bool tournament)
{
    Array<wxString> list;
    if (tournament)
        for (const char* name : {"Player", "Tournaments", "My Currency Net Won", "My Currency Per Tournament",
                                 "Days Played", "My Currency Per Day", "ROI"})
            list.add(name);
    else
        for (const char* name : {"Player", "Hands", "My Currency Won", "My Currency All-In Equity Adjusted",
                                 "My Currency Per 100 Hands", "BB/100", "Days Played", "My Currency Per Day"})
            list.add(name);
    return list;
}
} // namespace

// ---- The graph ------------------------------------------------------------------------------

vnQueryGraphOverall::vnQueryGraphOverall(wxWindow* parent, int id, const wxString& name, const wxString& section,
                                         bool showData)
    : vnQueryGraph(parent, id, name, section, showData)
{
}

vnQueryGraphOverall::~vnQueryGraphOverall()
{
    // The rows are let go before the connection they came from; executeCustomQueriesBackground()
    // keeps the same order.
    resultSet.release();
    connection.release();
}

// Fills the name and then the site id into the subquery, and puts the finished subquery into both
// halves of the statement. Name abc and site 100 give (SELECT id_player FROM player WHERE
// player_name=E'abc' AND id_site='100'). An E'' literal interprets backslashes, so the name has to
// pass through vnxSqlSafe first. A player not in the table yields NULL, which matches no rows.
wxString vnQueryGraphOverall::buildStatement(const wxString& player, int siteId)
{
    wxString subquery = "(SELECT id_player FROM player WHERE player_name=E'{1}' AND id_site='{2}')";
    subquery = wxArg(subquery, vnxSqlSafe(player));
    subquery = wxArg(subquery, wxString::Format("%d", siteId));
    return wxArg(kStatement, subquery);
}

// The synchronous path does no work here; the background and complete methods below carry the
// load.
bool vnQueryGraphOverall::executeCustomQueries(const wxString&, Array<wxString>, Filter&, wxString&) { return false; }

// The fallback text keeps m_error non-empty even without a reason, because postPopulate()
// recognises a failure by that alone. The text stays until the next background start clears it.
void vnQueryGraphOverall::fail(const wxString& reason)
{
    // A failure must not read as "no results": it becomes the graph's red empty text.
    m_error = reason.empty() ? wxString("The overall results could not be read") : reason;
    logMessage(kComponent, "Error: " + m_error);
}

// Returns the first query whose name ends in "_info", or a null pointer, which callers must test
// for.
SmartPointer<Query> vnQueryGraphOverall::infoQuery()
{
    Array<SmartPointer<Query>> queries = getQueries();
    for (int i = 0; i < queries.getCount(); ++i)
        if (queries[i] && queries[i]->getName().EndsWith("_info"))
            return queries[i];
    return SmartPointer<Query>();
}

// Starts the load and returns without waiting for rows. Old error, rows and connection are dropped
// first, so that executeCustomQueriesComplete() judges this run only. The parameters and filter
// handed in are ignored: the player comes from the active player.
void vnQueryGraphOverall::executeCustomQueriesBackground(const wxString& database, Array<wxString>, Filter&)
{
    listenForPlayerChange();
    m_error.clear();
    resultSet.release();
    connection.release();
    wxString error;
    connection = ConnectionManager::inst()->getConnectionWait(database, error, "vnQueryGraphOverall", false);
    if (!connection)
    {
        fail(error.empty() ? wxString("No connection to the database") : error);
        return;
    }
    wxString player;
    int siteId = -1;
    Player::inst()->getActivePlayer(&player, &siteId, true, true);
    const wxString sql = Query::applyFiltersToQuery(buildStatement(player, siteId), QueryFilter(wxString()),
                                                    "Cash Player");
    // The outcome of the start is not examined here; executeCustomQueriesComplete() notices a
    // query that is not running through isAsync().
    connection->executeAsync(connection->fix(sql));
    if (showInfoBox)
        if (SmartPointer<Query> info = infoQuery())
        {
            Array<wxString> parameters;
            parameters.add(player.Lower());
            parameters.add(wxString::Format("%d", siteId));
            info->executeBackground(database, parameters, false);
        }
}

// Polled until it returns true, which means finished, not successful: a failure also returns true
// and leaves its text in m_error. False means that the information query or the main statement is
// still to be waited for.
bool vnQueryGraphOverall::executeCustomQueriesComplete()
{
    if (!connection || !connection->isAsync())
    {
        // A connection that is not asynchronous counts as a failed start only if there are neither
        // rows nor an earlier error; otherwise the run has already ended and keeps its outcome.
        if (connection && !resultSet && m_error.empty())
            fail("The overall results query did not start");
        connection.release();
        return true;
    }
    if (showInfoBox)
        if (SmartPointer<Query> info = infoQuery())
        {
            wxString error;
            if (!info->executeComplete(error))
                return false;
        }
    bool done = false;
    wxString error;
    SmartPointer<ResultSet> result;
    if (!connection->checkResults(done, error, result, false))
    {
        fail(error);
        connection.release();
        return true;
    }
    if (!done)
        return false;
    // Keeps the rows already taken if a later poll comes round again. The connection stays held on
    // success and is released by the next start, a later poll or the destructor.
    if (!resultSet)
        resultSet = result;
    fastPopulate = false;
    return true;
}

void vnQueryGraphOverall::populateSlow(Array<SmartPointer<Query>>)
{
    if (!resultSet)
        return;
    // Starts from the row count and loses one for each merged row. Rows of Monday +50, Monday -20
    // and Tuesday +10 start at 3 and end at 2 days, with points 30 and 40 and a total of 40.
    daysPlayed = resultSet->getRowCount();
    double running = 0.0;
    int hands = 0;
    int tourneys = 0;
    std::vector<wxString> labels;
    std::vector<double> totals;
    wxDateTime previous;
    bool first = true;
    while (resultSet->next())
    {
        const wxDateTime day = resultSet->getDateTime(0);
        // The second row of a day removes the day's interim point, while the running sum keeps its
        // amount, so the point added below holds the whole day. Validity is tested first because
        // wxDateTime asserts when an invalid date is taken apart.
        if (!first && day.IsValid() && previous.IsValid() && day.IsSameDate(previous))
        {
            labels.pop_back();
            totals.pop_back();
            --daysPlayed;
        }
        running += resultSet->getDouble(1);
        hands += resultSet->getInt(2);
        tourneys += resultSet->getInt(3);
        labels.push_back(wxFormatDate(day));
        totals.push_back(running);
        previous = day;
        first = false;
    }
    totalWon = running;
    cashHands = hands;
    tournaments = tourneys;
    // Sized only now, since merging can leave fewer points than rows. The object is assigned to
    // data once it is filled.
    SmartPointer<vnGraphCtrlData> made(new vnGraphCtrlData(1, static_cast<int>(totals.size())));
    made->setDataPointFormat(0, vnGraphCtrlData::FMT_DOUBLE, true);
    made->setDataPointColor(0, GeneralOptions::stringToColor(GeneralOptions::colorPositiveText()), 1);
    made->setDataPointDesc(0, "My C Won");
    for (size_t i = 0; i < totals.size(); ++i)
        made->setDataPoint(0, static_cast<int>(i), labels[i], totals[i], 0, true);
    data = made;
}

void vnQueryGraphOverall::postPopulate()
{
    vnQueryGraph::postPopulate();
    setTitle(getOverallGraphTitle(*this));
    // Comes after the base class has done its part, so the failure text is the one that remains.
    if (!m_error.empty())
        setEmptyText("{CLR:FF0000}" + m_error);
    if (!showInfoBox)
        return;
    const wxString symbol = CurrencyManager::getSymbol(CurrencyManager::m_inst.getGlobalCurrency());
    if (showPlayerName)
    {
        wxString player;
        int siteId = -1;
        Player::inst()->getActivePlayer(&player, &siteId, false, false);
        graph->addInfo("Player", player);
    }
    graph->addInfo("Days Played", wxFormatNumber(daysPlayed, 0, true));
    graph->addInfo("Cash Hands Played", wxFormatNumber(cashHands, 0, true));
    graph->addInfo("Tournaments Played", wxFormatNumber(tournaments, 0, true));
    graph->addInfo("My C Won Overall", wxFormatMoney(totalWon, 2, true, symbol));
    // A player without any days gets 0 instead of a division by zero.
    graph->addInfo("My C Won / Day Overall", wxFormatMoney(daysPlayed > 0 ? totalWon / daysPlayed : 0.0, 2, true, symbol));
    Array<SmartPointer<Query>> queries = getQueries();
    for (int q = 0; q < queries.getCount(); ++q)
    {
        SmartPointer<Query> query = queries[q];
        if (!query || !query->getName().EndsWith("_info"))
            continue;
        while (query->next())
        {
            // The break leaves only this query's rows; reset() stops the reading halfway, and the
            // loop over the queries goes on.
            if (shouldCancelPopulate())
            {
                query->reset();
                break;
            }
            for (int c = 0; c < query->getDisplayColCount(); ++c)
            {
                const wxString title = query->getDisplayColTitle(c);
                if (title == "Player")
                    continue;
                wxString value = query->getFormatted(c, -1);
                // Strips a leading mark in braces, as the box gets the bare value:
                // "{CLR:FF0000}-12.50" becomes "-12.50". An opening brace without a closing one
                // gives an empty value.
                if (value.StartsWith("{"))
                    value = value.Contains("}") ? value.AfterFirst('}') : wxString();
                graph->addInfo(title, value);
            }
        }
    }
}

// Without the player name the title is plain text. With it, the active player's site is shown by
// its icon if the image file exists, otherwise by its display name.
wxString getOverallGraphTitle(vnQueryGraphOverall& graph)
{
    wxString title = "Overall Winnings (Cash + Tournament)";
    if (!graph.showPlayerName)
        return title;
    title += " for";
    wxString player;
    int siteId = -1;
    Player::inst()->getActivePlayer(&player, &siteId, false, false);
    if (SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId))
    {
        const wxString icon =
            Options::getDataDirectory() + wxString::Format("/Images/Icons/site_%d.png", site->getSiteID());
        if (wxFileName::FileExists(icon))
            title = "<*block, align=center,valign=absmiddle*>" + title + " <*img=" + icon + "*> ";
        // A title that starts with markup already has the icon, so the site name is added only
        // when the icon was not found.
        if (!title.StartsWith("<*"))
            title += " (" + site->getSiteDisplayName() + ")";
    }
    return title + player + "<*/*>";
}

// ---- The options panel ----------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(rptGraphOverallResultsOptions, wxPanel)
    EVT_CHECKBOX(rptGraphOverallResultsOptions::ID_SHOW_PLAYER, rptGraphOverallResultsOptions::chkNoReload)
    EVT_CHECKBOX(rptGraphOverallResultsOptions::ID_INFO_BOX, rptGraphOverallResultsOptions::chkInfoBox)
    EVT_HYPERLINK(rptGraphOverallResultsOptions::ID_CONFIGURE, rptGraphOverallResultsOptions::hlCfgInfo)
wxEND_EVENT_TABLE()

rptGraphOverallResultsOptions::rptGraphOverallResultsOptions(wxWindow* parent, const wxString& group,
                                                             const wxString& section)
    : wxPanel(parent, wxID_ANY)
    , group(group)
    , section(section)
    , isTournament(section == "Tournament")
{
    defaultStats = defaultsOf(isTournament);
    infoStats = defaultsOf(isTournament);
    chkShowPlayer = new wxCheckBox(this, ID_SHOW_PLAYER, "Show Player Name");
    chkShowPlayer->SetValue(GuiOptions::getBoolean(group, "ChkShowPlayer", true));
    chkInfoBoxCtrl = new wxCheckBox(this, ID_INFO_BOX, "Show Information Box");
    chkInfoBoxCtrl->SetValue(GuiOptions::getBoolean(group, "ChkInfoBox", true));
    hlConfigure = new vnHyperlinkCtrl(this, ID_CONFIGURE, "Configure", "");
    // Keeps the link in its normal colour after a click.
    hlConfigure->SetVisitedColour(hlConfigure->GetNormalColour());
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    column->Add(chkShowPlayer, 0, wxEXPAND | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(chkInfoBoxCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(hlConfigure, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    column->Add(row, 0, wxEXPAND);
    column->AddStretchSpacer();
    SetSizerAndFit(column);
    // Has to come after the controls are made, because it enables the checkbox and the link. It
    // also replaces the defaults set above with the stored choice.
    readAllStats();
}

// The choice is stored per section as base64 text of tab-separated names, the form takeStats()
// writes. A missing value and a value that decodes to no names both lead back to the defaults, so
// the list does not end up empty.
void rptGraphOverallResultsOptions::readAllStats()
{
    infoStats.release();
    chkInfoBoxCtrl->Enable();
    hlConfigure->Enable();
    hlConfigure->Show();
    const wxString value = GuiOptions::getString(group, "ShownInfoBoxStats_" + section, "");
    if (value.empty())
        infoStats = defaultsOf(isTournament);
    else
        infoStats = wxTokenize(vnxBase64Decode(value).toString(), "\t", false);
    if (infoStats.getCount() == 0)
        infoStats = defaultsOf(isTournament);
}

// The player name only affects the title here, so a redraw is enough.
void rptGraphOverallResultsOptions::chkNoReload(wxCommandEvent&) { optionsChanged.emit(false, false); }
// Switching the box on needs a reload to fetch its statistics; switching it off only hides it.
void rptGraphOverallResultsOptions::chkInfoBox(wxCommandEvent&) { optionsChanged.emit(false, chkInfoBoxCtrl->GetValue()); }

// With the box off, the new list is just kept and stored: switching the box on later asks for a
// reload, which picks it up. With it on, the reload is asked for at once.
void rptGraphOverallResultsOptions::takeStats(const Array<wxString>& stats)
{
    infoStats = stats;
    infoStats.makePrivate();
    if (chkInfoBoxCtrl->GetValue() && chkInfoBoxCtrl->IsEnabled())
        optionsChanged.emit(false, true);
    wxString text;
    for (int i = 0; i < infoStats.getCount(); ++i)
        text += infoStats[i] + "\t";
    GuiOptions::setString(group, "ShownInfoBoxStats_" + section, vnxBase64Encode(Buffer(text)));
}

void rptGraphOverallResultsOptions::hlCfgInfo(wxHyperlinkEvent&)
{
    wdStatConfig dialog(this, section + " Player", wdStatConfig::info_stat_info_box, infoStats, defaultStats, "", "",
                        Array<wxString>(), Array<bool>(), Array<bool>(), Array<bool>());
    // Cancelling leaves both the list in use and the stored one as they were.
    if (dialog.ShowModal() == wxID_OK)
        takeStats(dialog.getStats(0));
}

void rptGraphOverallResultsOptions::loadGraph(vnQueryGraph* graph, bool reload)
{
    // A checkbox that is ticked but disabled counts as off.
    const bool infoOn = chkInfoBoxCtrl->GetValue() && chkInfoBoxCtrl->IsEnabled();
    if (reload)
    {
        if (infoOn && infoStats.getCount() > 0)
        {
            Array<wxString> list = infoStats;
            list.makePrivate();
            int last = -1;
            for (int i = 0; i < list.getCount(); ++i)
                if (list[i] == "Player")
                    last = i;
            // The list sent to the graph always has a player entry, visible or as "_Player".
            // Hands, BB/100 becomes Hands, BB/100, _Player; Player, Hands with the name switched
            // off becomes _Player, Hands. The edits are made in a private copy, so infoStats keeps
            // the user's choice.
            if (last < 0)
                list.add("_Player");
            else if (!chkShowPlayer->GetValue())
                list[last] = "_Player";
            graph->setInfoStats(list);
            if (graph->getGraph())
                graph->getGraph()->showInfo(true);
        }
        if (graph->getGraph())
            graph->getGraph()->showLegend(true);
        // The query is created after the statistics are set and before the load that runs it.
        graph->createQuery("");
        wxString error;
        graph->load(Array<wxString>(), error, false, false);
    }
    else
    {
        if (graph->getGraph())
            graph->getGraph()->showInfo(infoOn);
        // Without a reload postPopulate() does not run, so the title is renewed here. The cast is
        // needed because only the overall graph carries the player name flag.
        if (auto* overall = dynamic_cast<vnQueryGraphOverall*>(graph))
            graph->setTitle(getOverallGraphTitle(*overall));
        graph->Layout();
        graph->Refresh();
    }
    // Stored after either branch, under the keys the constructor reads.
    GuiOptions::setBoolean(group, "ChkShowPlayer", chkShowPlayer->GetValue());
    GuiOptions::setBoolean(group, "ChkInfoBox", chkInfoBoxCtrl->GetValue());
}

// ---- The report -----------------------------------------------------------------------------

rptGraphOverallResults::rptGraphOverallResults(wxWindow* parent, const wxString& section, int id)
    : rptReportBase(parent, id, "GraphOverallResults")
    , section(section)
{
}

// The options panel is a child of the bar, not of this report, so it may outlive the report; its
// signal must no longer call into it.
rptGraphOverallResults::~rptGraphOverallResults() { m_slots.disconnectAll(); }

void rptGraphOverallResults::createReports()
{
    graph = new vnQueryGraphOverall(this, -1, "GRP-OverallResults", "Cash", true);
    addQuery(graph);
    graph->setTitle("Overall Winnings (Cash + Tournament)");
    graph->addYAxis(CurrencyManager::getSymbol(CurrencyManager::m_inst.getGlobalCurrency()),
                    vnQueryGraph::yaxis_currency, true, -1, -1, true);
    graph->setXAxis(vnQueryGraph::xaxis_dates);
    // The chart may be absent, so each use of getGraph() in this class is guarded.
    if (vnGraphCtrl* chart = graph->getGraph())
    {
        chart->setXAxis("Dates", "", -1, -1);
        chart->setConfigName(section);
    }
    wxString error;
    graph->load(Array<wxString>(), error, false, false);
    setPanelSizerAndControl(this, graph, 0);
}

// Connects the panel's changes and the chart's zoom to this report. The graph pointer is used
// unchecked, so createReports() must have run.
rptGraphOverallResultsOptions* rptGraphOverallResults::createOptionsControl(cbiReportOptions* bar)
{
    options = new rptGraphOverallResultsOptions(bar, getReportName(), section);
    m_slots.addSlot(options->optionsChanged.connect(new SlotT_MemFunc<rptGraphOverallResults, bool, bool>(
        &options->optionsChanged, this, &rptGraphOverallResults::graphOptionsChanged)));
    Signal_1<vnGraphCtrl::zoom_info&>& zoom = graph->setGraphZoomSignal();
    m_slots.addSlot(zoom.connect(new SlotT_MemFunc<rptGraphOverallResults, vnGraphCtrl::zoom_info&>(
        &zoom, this, &rptGraphOverallResults::graphZoomHands)));
    // Applies the stored checkbox states and loads the graph with the chosen statistics, as if the
    // user had changed an option.
    graphOptionsChanged(false, true);
    return options;
}

void rptGraphOverallResults::graphOptionsChanged(bool unzoom, bool reload)
{
    if (!options || !graph)
        return;
    wxBusyCursor busy;
    // Both flags must reach the graph before loadGraph(), because the load reads showInfoBox to
    // decide on the information query and the title reads showPlayerName.
    graph->showPlayerName = options->chkShowPlayer->GetValue();
    graph->showInfoBox = options->chkInfoBoxCtrl->GetValue();
    if (graph->getGraph())
        graph->getGraph()->showInfo(options->chkInfoBoxCtrl->GetValue() && options->chkInfoBoxCtrl->IsEnabled());
    if (unzoom)
        graph->unzoom(false);
    options->loadGraph(graph, reload);
}

void rptGraphOverallResults::graphZoomHands(vnGraphCtrl::zoom_info& zoom)
{
    vnGraphCtrl* chart = graph ? graph->getGraph() : nullptr;
    if (!chart)
        return;
    // An index of -1 at either end means no zoom, so the note is removed. A zoom with an invalid
    // date leaves the note as it is.
    if (zoom.indexBegin == -1 || zoom.indexEnd == -1)
    {
        chart->setLowerMarginText("");
        return;
    }
    if (!zoom.dateBegin.IsValid() || !zoom.dateEnd.IsValid())
        return;
    // The dates are read as UTC and shown in local time, which can move the day: 23:30 UTC appears
    // as the next day one hour east of it.
    chart->setLowerMarginText(wxString::Format(
        "Graph Zoom Filter %s - %s  <a href='Unzoom'>Unzoom</a><br>",
        zoom.dateBegin.FromTimezone(wxDateTime::UTC).Format("%x", wxDateTime::Local),
        zoom.dateEnd.FromTimezone(wxDateTime::UTC).Format("%x", wxDateTime::Local)));
}

void rptGraphOverallResults::processRefresh()
{
    if (graph && graph->getGraph())
    {
        // Puts the zoom note back in line with the chart's present zoom; the local variable
        // provides the non-const reference that graphZoomHands() takes.
        vnGraphCtrl::zoom_info zoom = graph->getGraph()->getZoomInfo();
        graphZoomHands(zoom);
    }
}
