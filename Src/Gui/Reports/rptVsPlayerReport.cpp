/*
 * Defines a per-opponent summary at run time and links it to a list of hands. createQuerySummary
 * registers columns, stats and a report with the StatManager, then attaches an SQL editor to the
 * resulting query and hands the query's name to the grid. The expressions are templates that fix
 * and fixAmt complete for cash or tournament tables. When the highlighted rows change,
 * summaryChanged collects their player ids, handFilterFor turns them into an SQL condition, and
 * the detail reports are loaded with it.
 */
#include "Gui/Reports/rptVsPlayerReport.h"

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Query/QueryManager.h"
#include "Database/Stats/StatManager.h"
#include "Filters/Filter.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Reports/SqlEditVsPlayerSummary.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnQueryReportHands.h"
#include "Gui/Reports/vnQueryReportStack.h"

namespace
{
// Value types for addColumn: the integer type goes with ids and hand counts, the double type with
// money and big-blind sums.
const int kInteger = 3;
const int kDouble = 5;
const int kTemporary = StatManager::FLAG_TEMPORARY;
} // namespace

rptVsPlayerReport::rptVsPlayerReport(wxWindow* parent, const wxString& gameWord, int id, const wxString& name)
    : rptSummaryDetails(parent, id, name)
    , gameWord(gameWord)
{
}

// Puts the table prefix in for {1} and, where the text has one, the blinds table in for {2}. For
// "Cash", "{1}_hand_summary.id_winner > 0" becomes "cash_hand_summary.id_winner > 0" and
// {2}.amt_bb becomes cash_limit.amt_bb. Every game word other than "Cash" is treated as
// tournament.
wxString rptVsPlayerReport::fix(const wxString& text) const
{
    const bool cash = gameWord == "Cash";
    const wxString table = cash ? "cash" : "tourney";
    // The second argument is applied only if there is a {2} to take it.
    if (text.Contains("{2}"))
        return wxArg(wxArg(text, table), cash ? "cash_limit" : "tourney_blinds");
    return wxArg(text, table);
}

wxString rptVsPlayerReport::fixAmt(const wxString& text) const
{
    // Cash amounts are brought to one currency: a stored conversion rate other than 0 is
    // multiplied in, so -10 at a rate of 1.1 counts as -11, and a rate of 0 falls back to
    // currency_toglobal with the currency of the limit. Tournament amounts are taken as they are.
    const wxString amount =
        gameWord == "Cash"
            ? "if[{1}_hand_player_statistics.val_curr_conv != 0, {1}_hand_player_statistics.val_curr_conv * "
              "{1}_hand_player_statistics.amt_won, currency_toglobal[{1}_hand_player_statistics.amt_won, "
              "cash_limit.limit_currency]]"
            : "{1}_hand_player_statistics.amt_won";
    // The amount goes in before fix runs because it contains {1} placeholders of its own.
    return fix(wxReplace(text, "{amt_won}", amount));
}

void rptVsPlayerReport::createQuerySummary(vnQueryReport* grid)
{
    StatManager* stats = StatManager::inst();
    const wxString sec = section();
    // The %s is swapped as plain text by moneyOf, so a whole expression can stand there, as the
    // net winnings below do.
    const wxString money = gameWord == "Cash" ? "format_currency(%s, true, global_currency)"
                                              : "format_number(%s, 0, true, false)";
    auto moneyOf = [&](const wxString& value) { return wxReplace(money, "%s", value); };
    auto column = [&](const wxString& name, const wxString& expression, bool grouping, const wxString& summary,
                      int type) { stats->addColumn(sec, name, expression, grouping, summary, wxString(), type, kTemporary); };
    auto stat = [&](const wxString& name, const wxString& desc, const wxString& title, const wxString& value,
                    const wxString& format, const wxString& summary, int width, int align) {
        stats->addStat(sec, name, desc, wxString(), title, value, format, summary, width, align, kTemporary);
    };
    auto count = [&](const wxString& name) {
        return "format_number(" + name + ", 0, true, false)";
    };

    const wxString won = "sum(if[{1}_hand_player_statistics.amt_won < 0, 1, 0])";
    // Amounts below 0 are the ones counted, and the -1 makes their size in big blinds positive:
    // -60 at a big blind of 2 gives 30 and falls in the 20-50 class. The classes include their
    // lower bound and exclude the upper, so exactly 50 counts in 50-100 only, and anything under
    // 20 is in no class.
    const wxString bb = "(({1}_hand_player_statistics.amt_won / {2}.amt_bb) * -1)";
    const wxString win20 =
        "sum(if[{1}_hand_player_statistics.amt_won < 0 AND (" + bb + " >= 20.0 AND " + bb + " < 50.0), 1, 0])";
    const wxString win50 =
        "sum(if[{1}_hand_player_statistics.amt_won < 0 AND (" + bb + " >= 50.0 AND " + bb + " < 100.0), 1, 0])";
    const wxString win100 = "sum(if[{1}_hand_player_statistics.amt_won < 0 AND (" + bb + " >= 100.0), 1, 0])";

    // This text and the one of _vspl_player_info must not go through fix: their {1}, {2} and {3}
    // belong to the format function of the stat expression, not to the table names.
    stat("_vspl_str_player", "Opponent Name", "Opponent", "str_player_name", "ignore_formatting(str_player_name)",
         "format('{1} Opponents', format_number(str_player_name, 0, true, false))", 150, 0);
    column("_vspl_id_player", "player.id_player", true, "Count Unique", kInteger);
    stat("_vspl_id_player", wxString(), wxString(), "_vspl_id_player", wxString(), wxString(), 0, 0);
    column("_vspl_id_site", "player.id_site", true, "Count Unique", kInteger);
    // Packs player id, site id and name into one value with "|" between them, for example
    // 12|100|Name.
    stat("_vspl_player_info", wxString(), wxString(), "format('{1}|{2}|{3}', _vspl_id_player, _vspl_id_site, str_player_name)",
         wxString(), wxString(), 0, 0);

    column("_vspl_gross_won", fixAmt("sum(if[{1}_hand_player_statistics.amt_won < 0, {amt_won} * -1, 0])"), false,
           "Sum", kDouble);
    stat("_vspl_gross_won", "Total Amount Won From Opponent", "My Gross\nWon", "_vspl_gross_won",
         moneyOf("_vspl_gross_won"), wxString(), 90, 512);
    column("_vspl_cnt_won", fix(won), false, "Sum", kInteger);
    stat("_vspl_cnt_won", "Number of Hands Won Against Opponent", "Hands\nWon", "_vspl_cnt_won",
         count("_vspl_cnt_won"), wxString(), 65, 512);
    column("_vspl_gross_won_bb",
           fix("sum(if[{1}_hand_player_statistics.amt_won < 0, ({1}_hand_player_statistics.amt_won / {2}.amt_bb)* -1, "
               "0])"),
           false, "Sum", kDouble);
    column("_vspl_bb_win_20t50", fix(win20), false, "Sum", kInteger);
    stat("_vspl_bb_win_20t50", "Number of Hands Where 20-50 BBs Were Won From Opponent", "20-50 BB\nWins",
         "_vspl_bb_win_20t50", count("_vspl_bb_win_20t50"), wxString(), 65, 512);
    column("_vspl_bb_win_50t100", fix(win50), false, "Sum", kInteger);
    stat("_vspl_bb_win_50t100", "Number of Hands Where 50-100 BBs Were Won From Opponent", "50-100 BB\nWins",
         "_vspl_bb_win_50t100", count("_vspl_bb_win_50t100"), wxString(), 65, 512);
    column("_vspl_bb_win_100p", fix(win100), false, "Sum", kInteger);
    stat("_vspl_bb_win_100p", "Number of Hands Where 100 or More BBs Were Won From Opponent", "100+ BB\nWins",
         "_vspl_bb_win_100p", count("_vspl_bb_win_100p"), wxString(), 65, 512);

    column("_vspl_gross_lost", fixAmt("sum(if[{1}_hand_player_statistics.amt_won < 0, {amt_won}, 0])"), false, "Sum",
           kDouble);
    stat("_vspl_gross_lost", "Total Amount Lost To Opponent", "My Gross\nLost", "_vspl_gross_lost",
         moneyOf("_vspl_gross_lost"), wxString(), 90, 512);
    column("_vspl_gross_lost_bb",
           fix("sum(if[{1}_hand_player_statistics.amt_won < 0, ({1}_hand_player_statistics.amt_won / {2}.amt_bb), 0])"),
           false, "Sum", kDouble);
    column("_vspl_cnt_lost", fix(won), false, "Sum", kInteger);
    stat("_vspl_cnt_lost", "Number of Hands Lost To Opponent", "Hands\nLost", "_vspl_cnt_lost",
         count("_vspl_cnt_lost"), wxString(), 65, 512);
    column("_vspl_bb_lose_20t50", fix(win20), false, "Sum", kInteger);
    stat("_vspl_bb_lose_20t50", "Number of Hands Where 20-50 BBs Were Lost to Opponent", "20-50 BB\nLosses",
         "_vspl_bb_lose_20t50", count("_vspl_bb_lose_20t50"), wxString(), 65, 512);
    column("_vspl_bb_lose_50t100", fix(win50), false, "Sum", kInteger);
    stat("_vspl_bb_lose_50t100", "Number of Hands Where 50-100 BBs Were Lost to Opponent", "50-100 BB\nLosses",
         "_vspl_bb_lose_50t100", count("_vspl_bb_lose_50t100"), wxString(), 65, 512);
    column("_vspl_bb_lose_100p", fix(win100), false, "Sum", kInteger);
    stat("_vspl_bb_lose_100p", "Number of Hands Where 100 or More BBs Were Lost to Opponent", "100+ BB\nLosses",
         "_vspl_bb_lose_100p", count("_vspl_bb_lose_100p"), wxString(), 65, 512);

    // The lost sum is defined as a negative number, so it is turned positive before it is
    // subtracted: 100 won and -40 lost give 100 - 40 = 60.
    const wxString net = "_vspl_gross_won - (_vspl_gross_lost * -1)";
    stat("_vspl_net_win", "Net Winnings From Opponent", "Net\nWinnings", net, moneyOf(net), wxString(), 90, 512);

    Array<wxString> list;
    // The order matters: summaryChanged reads the player id at index 1, where _vspl_id_player
    // stands, and the SQL editor is given this same list.
    for (const char* name :
         {"_vspl_str_player", "_vspl_id_player", "_vspl_player_info", "Site Icon", "_vspl_gross_won", "_vspl_gross_lost",
          "_vspl_cnt_won", "_vspl_cnt_lost", "_vspl_bb_win_20t50", "_vspl_bb_win_50t100", "_vspl_bb_win_100p",
          "_vspl_bb_lose_20t50", "_vspl_bb_lose_50t100", "_vspl_bb_lose_100p", "_vspl_net_win"})
        list.add(name);
    Array<wxString> filters;
    // Hands without a recorded winner are left out. handFilterFor repeats this condition, so the
    // hand list below follows the same rule.
    filters.add(fix("{1}_hand_summary.id_winner > 0"));
    Array<StatManager::st_orderby> order;
    StatManager::st_orderby byName;
    byName.m_stat = "_vspl_str_player";
    byName.m_direction = "asc";
    order.add(byName);
    stats->addReport(sec, "_vspl_summary", wxString(), list, filters, true, order,
                     Array<StatManager::st_override>(), true, wxString(), false, true, 0, 0);

    const wxString name = sec + "/_vspl_summary";
    wxString error;
    SmartPointer<Query> query = QueryManager::inst()->getQuery(name, error, true, false, 0);
    // On failure the grid is left without a query, and the reason is found only in the log.
    if (!query)
    {
        logMessage("rptVsPlayerReport (Error)", "Unable to load query.  Reason: " + error);
        return;
    }
    // The editor is attached before the grid is given the query by name, so that the grid's query
    // carries it.
    query->setSqlEditor(SmartPointer<Query::SqlEdit>(new SqlEditVsPlayerSummary(list)));
    grid->allowConfigure(false);
    wxString ignored;
    grid->setQuery(name, ignored, true);
}

void rptVsPlayerReport::createSummaryReports(vnQueryReportStack* into)
{
    summaryGrid = new vnQueryReport(into, wxID_ANY, "Versus Player");
    createQuerySummary(summaryGrid);
    addSummaryReport(summaryGrid);
    into->addReport("Versus Player", summaryGrid, nullptr, nullptr);
    summaryGrid->keepRowActive(true, 0, 0);
}

void rptVsPlayerReport::createDetailReports(vnButtonBar* bar)
{
    bar->hideButtonsFromView();
    handList = new vnQueryReportHands(bar, wxID_ANY, "Hands Versus Opponent", true, "Hands Versus Opponent");
    wxString error;
    // The query name starts with the game word, for example "Cash Hand/Hands". It is only set
    // here; the rows come when summaryChanged loads the detail reports with a filter.
    handList->setQuery(gameWord + " Hand/Hands", error, false);
    bar->addPage("Hands Versus Opponent", handList);
    addDetailReport(handList);
}

// Loads the first summary report only. The hand list needs the opponents' ids and is loaded from
// summaryChanged.
void rptVsPlayerReport::reportsCreated()
{
    if (summaryReports.isEmpty())
        return;
    wxString error;
    summaryReports[0]->load(Array<wxString>(), error, false, false);
}

wxString rptVsPlayerReport::handFilterFor(const wxString& ids) const
{
    if (ids.empty())
        return wxString();
    // summaryChanged puts a comma before each id, so the first one is cut off: ",12,34" becomes
    // "12,34", which fits the SQL in (...) lists.
    const wxString list = ids.StartsWith(",") ? ids.Mid(1) : ids;
    // The first half finds hands won by a listed opponent in which the active player won or lost
    // something, the second half hands won by the active player in which a listed opponent did.
    // UNION drops duplicates, so a hand with several listed opponents appears once.
    wxString sql =
        "SELECT UnionTable.id_hand FROM (  SELECT hs.id_hand FROM {ttype}_hand_summary hs, "
        "{ttype}_hand_player_statistics hps WHERE hps.id_hand = hs.id_hand AND hps.amt_won <> 0 AND hs.id_winner > 0 "
        "AND hs.id_winner in ({list}) AND hps.id_player = {1} UNION SELECT hs.id_hand FROM {ttype}_hand_summary hs, "
        "{ttype}_hand_player_statistics hps WHERE hps.id_hand = hs.id_hand AND hps.amt_won <> 0 AND hs.id_winner > 0 "
        "AND hs.id_winner = {1} AND hps.id_player in ({list}) ) as UnionTable";
    sql = wxReplace(sql, "{ttype}", gameWord == "Cash" ? "cash" : "tourney");
    sql = wxReplace(sql, "{list}", list);
    // The active player is looked up by search name and site. The {1} and {2} inside this inserted
    // subselect are not filled here and stay in the returned filter.
    sql = wxArg(sql, "(SELECT p.id_player FROM player p WHERE p.player_name_search=E'{1}'  AND p.id_site='{2}')");
    return "@(id_hand in (" + sql + "))";
}

void rptVsPlayerReport::summaryChanged(vnQueryReport* grid)
{
    if (!grid)
        return;
    const Array<int> rows = grid->grid->getActiveRows();
    // With no highlighted row the detail reports are not reloaded and keep what they show.
    if (rows.isEmpty())
        return;
    wxString ids;
    for (int i = 0; i < rows.getCount(); ++i)
    {
        // Column index 1 is the place of _vspl_id_player in the stat list of createQuerySummary.
        const wxString id = grid->grid->getSortDataIndex(rows[i], 1);
        ids += "," + id;
    }
    const wxString text = handFilterFor(ids);
    if (text.empty())
        return;
    Filter filter;
    filter.appendFilter(text, Array<wxString>(), wxString());
    // One filter serves all detail reports. A load error is not reported from here.
    for (int i = 0; i < detailReports.getCount(); ++i)
    {
        wxString error;
        detailReports[i]->load(Array<wxString>(), filter, error, false, false);
    }
}
