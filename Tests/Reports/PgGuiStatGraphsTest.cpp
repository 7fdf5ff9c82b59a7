// The player statistic graph and the post-flop bet-size ranges: their saved options, the
// player-count statistics and their names, the classification statement the rewriting
// makes (as text on statements of the generator's shape, and the real one run on the test
// server over imported hands), and the streets of the bet-size graphs.
#include <array>
#include <vector>

#include <wx/combobox.h>

#include "Core/Settings/GuiOptions.h"
#include "Database/ConnectionManager.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Reports/cbiReportOptions.h"
#include "Gui/Reports/rptGraphPlayerStats.h"
#include "Gui/Reports/rptGraphPostFlopRanges.h"
#include "Gui/Reports/vnQueryGraphPotPct.h"
#include "Gui/Reports/vnSqlEditGraphStat.h"
#include "ReportsFixture.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;

namespace
{
// A statement of the generator's shape for the graph's definition.
const char* const kGenerated =
    "SELECT (cash_hand_player_statistics.id_player) as \"__gph__player_l\", (cash_hand_player_statistics.id_player) "
    "as \"__gph__player_b\", (cash_hand_player_statistics.id_player) as \"__gph__player_w\", ((floor(((sum((case "
    "when(cash_hand_player_statistics.flg_vpip) then  1 else  0 end)) / sum(cash_hand_player_statistics.cnt_hands)) "
    "* 100) / 2) * 2)::int) as \"__gph__stat_vpip\" FROM cash_hand_player_statistics WHERE "
    "(cash_hand_player_statistics.id_gametype = 1) GROUP BY (floor(x))";

// Player totals over a whole result, summed across the bars. They start at zero, so a failed
// statement leaves three zeros and the caller has to look at the ok flag to tell that from an
// empty result.
struct counts
{
    long losers = 0, breakevens = 0, winners = 0;
};

// Runs a rewritten statement directly on the server, outside the graph, and adds up its rows.
// Failure is told through ok and error; the returned counts alone do not show it.
counts run(const wxString& sql, wxString& error, bool& ok)
{
    counts out;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait("Main", error, "PgGuiStatGraphs", true);
    // Cleared before the first possible return, so a true value left by an earlier call cannot
    // pass for success.
    ok = false;
    if (!connection)
        return out;
    // The rewritten text still holds conditions in the if[condition, 1, 0] form, so it goes
    // through fix() before it is executed.
    SmartPointer<ResultSet> rs = connection->execute(connection->fix(sql), error, nullptr);
    if (!rs)
    {
        connection.release();
        return out;
    }
    ok = true;
    while (rs->next())
    {
        // Columns are read by position: losers, break-even, winners. The order must match the
        // select list that the rewriting produces.
        out.losers += rs->getInt(0);
        out.breakevens += rs->getInt(1);
        out.winners += rs->getInt(2);
    }
    // The result set is let go before the connection it was read from.
    rs.release();
    connection.release();
    return out;
}

class PgGuiStatGraphs : public ReportsFixture
{
};

// The graph with a data store of the test's own in place of a population.
class FedGraph : public vnQueryGraphStat
{
public:
    using vnQueryGraphStat::vnQueryGraphStat;
    // Each array is one bar, given as losing, break-even and winning players, and its three
    // numbers become the series 0, 1 and 2. The labels stand for bars two points wide: index 0
    // gives "0-2%" and index 1 gives "20-22%".
    void feed(const std::vector<std::array<double, 3>>& bars)
    {
        data = SmartPointer<vnGraphCtrlData>(new vnGraphCtrlData(3, static_cast<int>(bars.size())));
        for (int s = 0; s < 3; ++s)
        {
            data->setDataPointFormat(s, vnGraphCtrlData::FMT_DOUBLE, true);
            for (size_t i = 0; i < bars.size(); ++i)
                data->setDataPoint(s, static_cast<int>(i), wxString::Format("%d-%d%%", 20 * int(i), 20 * int(i) + 2),
                                   bars[i][s], 0, true);
        }
    }
};
} // namespace

TEST(StatGraphNames, PlayerCountStatisticsAndEncodedColumnNames)
{
    EXPECT_EQ(graphGetPlayerStat(-1), "__gph__player_l");
    EXPECT_EQ(graphGetPlayerStat(0), "__gph__player_b");
    EXPECT_EQ(graphGetPlayerStat(1), "__gph__player_w");
    // A number other than -1 or 1 falls back to the break-even statistic.
    EXPECT_EQ(graphGetPlayerStat(7), "__gph__player_b");
}

TEST(StatGraphSqlEdit, TheOpportunityIsTheDenominatorOfThePercentage)
{
    // The sum around the denominator is dropped, because the condition is applied to single hands
    // before grouping: sum(b) becomes (b) <> 0.
    EXPECT_EQ(vnSqlEditGraphStat::findOppStat("(sum(a) / sum(b)) * 100"), " (b) <> 0");
    // Without a division there is no denominator, and the result is the bare comparison.
    EXPECT_EQ(vnSqlEditGraphStat::findOppStat("sum(a)"), " <> 0");
    // A count of hands is, per hand, whether the hand is there.
    EXPECT_EQ(vnSqlEditGraphStat::findOppStat("(sum(a) / (count(t.id_hand) - sum(w))) * 100"),
              " ((CASE WHEN (t.id_hand) IS NULL THEN 0 ELSE 1 END) - (w)) <> 0");
}

TEST(StatGraphSqlEdit, StatementsWithoutTheAliasesComeBackUnchanged)
{
    const wxString noLosers = "SELECT (a) as \"x\", b FROM t WHERE c GROUP BY d";
    EXPECT_EQ(vnSqlEditGraphStat("__gph__stat_vpip", 100, 5).edit(noLosers), noLosers);
    // Here the player aliases are present but the statistic's own alias is another one, which is
    // enough to leave the text alone.
    const wxString noColumn = wxReplace(kGenerated, "__gph__stat_vpip", "__gph__stat_pfr");
    EXPECT_EQ(vnSqlEditGraphStat("__gph__stat_vpip", 100, 5).edit(noColumn), noColumn);
}

TEST(StatGraphSqlEdit, TheClassificationStatementFromTheGeneratorsShape)
{
    // The arguments are the statistic's column alias, the minimum number of hands and the
    // break-even limit, here 100 and 5.
    const wxString out = vnSqlEditGraphStat("__gph__stat_vpip", 100, 5).edit(kGenerated);
    SCOPED_TRACE(utf8(out));
    // The three conditions split the win rates without overlap, and both limits belong to the
    // middle: -5 and 5 are break-even, -5.01 is a loser and 5.01 a winner.
    EXPECT_TRUE(out.Contains(" < -5, 1, 0] as cnt_losers"));
    EXPECT_TRUE(out.Contains(" >= -5 AND "));
    EXPECT_TRUE(out.Contains(" <= 5, 1, 0] as cnt_breakeven"));
    EXPECT_TRUE(out.Contains(" > 5, 1, 0] as cnt_winners"));
    // The comparison is strict: with 100 as the limit, a player with exactly 100 hands is left out
    // and one with 101 is kept.
    EXPECT_TRUE(out.Contains(" HAVING count(q1.id_hand) > 100)"));
    // The original condition stays in front, then come the opportunity and the join to the limits.
    // Grouping by player and big blind gives a player a separate row for each size of big blind
    // played.
    EXPECT_TRUE(out.Contains("FROM cash_hand_player_statistics q1, cash_limit WHERE(q1.id_gametype = 1) AND  (q1.cnt_hands) <> 0 AND q1.id_limit = cash_limit.id_limit GROUP BY q1.id_player, cash_limit.amt_bb "));
    EXPECT_FALSE(out.Contains("cash_hand_player_statistics.")) << "the player table is q1 everywhere";
    // The inner query is tied to the outer row through the player id, so it needs its own alias
    // for the same table.
    EXPECT_TRUE(out.Contains("FROM cash_hand_player_statistics q2 WHERE (q2.id_player=q1.id_player)"));
    // The outer grouping turns the rows per player into one row per value of the statistic, in
    // ascending order, which is one bar of the graph.
    EXPECT_TRUE(out.EndsWith(") AS sq_filtered GROUP BY sq_filtered.stat_val ORDER BY sq_filtered.stat_val"));

    const wxString few = vnSqlEditGraphStat("__gph__stat_vpip", 1, 0).edit(kGenerated);
    EXPECT_FALSE(few.Contains("HAVING")) << "a minimum of 1 keeps every player";
    // The lower limit is the number with a minus sign written in front, so 0 becomes -0. SQL reads
    // that as plain 0, and the bands still meet there.
    EXPECT_TRUE(few.Contains(" < -0, 1, 0] as cnt_losers"));
    EXPECT_TRUE(few.Contains(" > 0, 1, 0] as cnt_winners"));

    // No WHERE and no street: the condition starts from (1=1).
    const wxString bare = wxReplace(kGenerated, "WHERE (cash_hand_player_statistics.id_gametype = 1) ", "");
    const wxString plain = vnSqlEditGraphStat("__gph__stat_vpip", 1, 5).edit(bare);
    EXPECT_TRUE(plain.Contains(" WHERE (1=1)  AND  (q1.cnt_hands) <> 0 AND q1.id_limit")) << utf8(plain);
    EXPECT_FALSE(plain.Contains("lookup_actions"));

    // A flop statistic joins the flop action.
    const wxString flop = wxReplace(kGenerated, "flg_vpip", "flg_f_bet");
    // The street is found from the columns in the expression: the alias still says vpip here, and
    // flg_f_bet alone brings in the join.
    const wxString joined = vnSqlEditGraphStat("__gph__stat_vpip", 1, 5).edit(flop);
    EXPECT_TRUE(joined.Contains(", lookup_actions lookup_actions_f  WHERE lookup_actions_f.id_action = q1.id_action_f  AND"))
        << utf8(joined);
}

TEST_F(PgGuiStatGraphs, TheGraphsRealStatementIsRewrittenIntoPlayerCountsThatAddUp)
{
    EXPECT_EQ(graphGetPlayerStat(-1), "__gph__player_l");
    EXPECT_EQ(StatManager::inst()->getStatTitle("Cash Player", "__gph__player_w"), "Winning Players");
    // The tournament section has the same player statistics, built on the tournament table instead
    // of the cash one.
    EXPECT_EQ(StatManager::inst()->getColumnExpr("Tournament Player", "__gph__player_l"),
              "tourney_hand_player_statistics.id_player");
    auto* report = new rptGraphPlayerStats(frame, wxID_ANY, "Cash");
    EXPECT_EQ(report->getReportName(), "GraphPlayerStats-Cash");
    EXPECT_FALSE(report->allowPlayerSelection());
    report->createReports();
    vnQueryGraphStat* graph = report->graph;
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->statName, "VPIP");
    EXPECT_EQ(graph->minHands, 100);
    EXPECT_EQ(graph->breakeven, 5);
    EXPECT_EQ(graph->getStatName(), "__gph__stat_vpip");
    graph->statName = "Fold to 3-Bet";
    // The column name comes from the title: lower case, spaces as underscores and the hyphen
    // spelled "min", so "3-Bet" ends as "3minbet".
    EXPECT_EQ(graph->getStatName(), "__gph__stat_fold_to_3minbet");
    graph->statName = "VPIP";
    // Changed before init(), so that the graph is set up with a minimum of 1 hand and small
    // imports still count.
    graph->minHands = 1;
    graph->init();
    // Errors of the set-up go to the log, so the logged lines are turned into failures here, each
    // with its text.
    for (const wxString& line : logged("vnQueryGraphStat (Error)"))
        ADD_FAILURE() << utf8(line);
    ASSERT_NE(StatManager::inst()->getStat("Cash Player", graph->getStatName()), nullptr);

    // The generator's statement of the graph's definition, as the editor receives it.
    wxString error;
    SmartPointer<Query> query = QueryManager::inst()->getQuery(graph->getQueryNames()[0], error, false, false, 0);
    ASSERT_TRUE(query) << utf8(error);
    // Sits between the query and the real editor. It keeps the statement as it arrives and passes
    // on the real rewriting, so the query still executes what the graph would execute.
    struct Recorder : Query::SqlEdit
    {
        explicit Recorder(const wxString& column) : real(column, 1, 5) {}
        vnSqlEditGraphStat real;
        wxString input;
        wxString edit(wxString sql) override
        {
            input = sql;
            return real.edit(sql);
        }
    };
    auto* recorder = new Recorder(graph->getStatName());
    // The smart pointer takes ownership of the recorder. The plain pointer stays usable because
    // the query lives to the end of the test.
    query->setSqlEditor(SmartPointer<Query::SqlEdit>(recorder));
    ASSERT_TRUE(query->execute(ConnectionManager::inst()->getActiveDatabase(), Array<wxString>(), Filter(), error))
        << utf8(error);
    // Filled while execute() runs, so it can be read only after that call.
    const wxString generated = recorder->input;
    ASSERT_TRUE(generated.Contains("as \"__gph__player_l\",")) << utf8(generated);

    const long players = std::atol(scalar("SELECT count(DISTINCT id_player) FROM cash_hand_player_statistics").c_str());
    bool ok = false;
    // From here the captured statement is edited again with other limits, which makes the runs
    // differ in those numbers alone.
    const wxString all = vnSqlEditGraphStat(graph->getStatName(), 1, 5).edit(generated);
    const counts each = run(all, error, ok);
    ASSERT_TRUE(ok) << utf8(error) << "\n" << utf8(all);
    EXPECT_FALSE(all.Contains("cash_hand_player_statistics."));
    const long total = each.losers + each.breakevens + each.winners;
    EXPECT_GT(total, 0);
    // An upper bound and not an equality, since the statement's own conditions may leave players
    // out.
    EXPECT_LE(total, players) << "one stake: each player counts once at most";

    // With limits of minus and plus 1000000 the winners and losers move into the middle band, and
    // the total must stay as it was.
    const counts wide = run(vnSqlEditGraphStat(graph->getStatName(), 1, 1000000).edit(generated), error, ok);
    ASSERT_TRUE(ok) << utf8(error);
    EXPECT_EQ(wide.losers + wide.winners, 0) << "a band that wide holds everybody";
    EXPECT_EQ(wide.breakevens, total);

    const counts busy = run(vnSqlEditGraphStat(graph->getStatName(), 100, 5).edit(generated), error, ok);
    ASSERT_TRUE(ok) << utf8(error);
    // A higher minimum can remove players but not add any.
    EXPECT_LE(busy.losers + busy.breakevens + busy.winners, total);
}

TEST_F(PgGuiStatGraphs, EachSegmentOfABarTellsTheBarsPlayersAndTheirShares)
{
    auto* graph = new FedGraph(frame, "Cash");
    graph->statName = "VPIP";
    graph->init();
    // The first bar has 10 + 5 + 5 = 20 players, so 5 of 20 are 25% and 10 of 20 are 50%. The
    // second bar has none, where a share would mean dividing by zero.
    graph->feed({{10, 5, 5}, {0, 0, 0}});
    // Writes the player texts into the labels; before this call they hold just the range from
    // feed().
    graph->postPopulate();
    SmartPointer<vnGraphCtrlData> store = graph->getData();
    ASSERT_TRUE(store);
    const std::string expected = "0-2%\tTotal Players: 20\nWinning: 25.00%\nBreakeven: 25.00%\nLosing: 50.00%";
    for (int s = 0; s < 3; ++s)
    {
        EXPECT_EQ(utf8(store->getDataPointXaxisLabel(s, 0)), expected) << "the same text for every segment";
        EXPECT_EQ(store->getDataPointDouble(s, 0), s == 0 ? 10.0 : 5.0) << "each keeps its own value";
    }
    EXPECT_EQ(utf8(store->getDataPointXaxisLabel(0, 1)), "20-22%\tTotal Players: 0") << "an empty bar has no shares";
}

TEST_F(PgGuiStatGraphs, PlayerStatisticOptionsAreSavedUnderTheDoubledGroup)
{
    auto* report = new rptGraphPlayerStats(frame, wxID_ANY, "Cash");
    report->createReports();
    auto* options = new cbiReportOptions(frame);
    rptGraphPlayerStatsOptions* panel = report->createOptionsControl(options);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->statCombo->GetValue(), "VPIP");
    EXPECT_EQ(panel->minHandsCombo->GetValue(), "100");
    EXPECT_EQ(panel->breakevenCombo->GetValue(), "5");
    panel->minHandsCombo->SetValue("250");
    panel->breakevenCombo->SetValue("x");
    wxCommandEvent event(wxEVT_TEXT_ENTER, rptGraphPlayerStatsOptions::ID_COMBO);
    // The handler is called directly, since setting the boxes from code does not stand for a
    // user's entry.
    panel->cmbChanged(event);
    EXPECT_EQ(GuiOptions::getInteger("GraphPlayerStats-GraphPlayerStats-Cash", "MinHands", -1), 250);
    EXPECT_EQ(GuiOptions::getInteger("GraphPlayerStats-GraphPlayerStats-Cash", "Breakeven", -1), 0)
        << "not a number: 0";
    // The statistic was not touched, yet it is stored too: one change saves the three boxes
    // together.
    EXPECT_EQ(GuiOptions::getString("GraphPlayerStats-GraphPlayerStats-Cash", "Stat", ""), "VPIP");
    EXPECT_EQ(report->graph->minHands, 250) << "the graph follows at once";
    EXPECT_EQ(report->graph->breakeven, 0);
}

TEST_F(PgGuiStatGraphs, PostFlopRangesFollowTheStreetAndKeepTheirTitles)
{
    // An out-of-range street is stored before the graphs are made, so that they have to cope with
    // it when they read their settings.
    GuiOptions::setInteger("GraphPostFlopRanges-GraphPostFlopRanges-Cash", "Street", 7);
    auto* report = new rptGraphPostFlopRanges(frame, wxID_ANY, "Cash");
    EXPECT_EQ(report->getReportName(), "GraphPostFlopRanges-Cash");
    report->createReports();
    ASSERT_EQ(report->graphs.getCount(), 2);
    // Streets count from 0 for the flop, so 7 is brought down to 2.
    EXPECT_EQ(report->graphs[0]->street, 2) << "a saved street above the river is the river";
    auto* options = new cbiReportOptions(frame);
    rptGraphPostFlopRangesOptions* panel = report->createOptionsControl(options);
    EXPECT_EQ(panel->streetCombo->GetStringSelection(), "Flop") << "shown as the flop";
    EXPECT_EQ(panel->minHandsCombo->GetValue(), "100");

    // Selecting from code sends no event in wxWidgets, so the handler is called by hand below.
    panel->streetCombo->SetSelection(1);
    wxCommandEvent event(wxEVT_COMBOBOX, rptGraphPostFlopRangesOptions::ID_COMBO);
    panel->cmbChanged(event);
    EXPECT_EQ(GuiOptions::getInteger("GraphPostFlopRanges-GraphPostFlopRanges-Cash", "Street", -1), 1);
    EXPECT_EQ(GuiOptions::getInteger("GraphPostFlopRanges-GraphPostFlopRanges-Cash", "MinHands", -1), 100);
    // The order of the two graphs is fixed: raises first, bets second.
    vnQueryGraphPotPct* raises = report->graphs[0];
    vnQueryGraphPotPct* bets = report->graphs[1];
    EXPECT_EQ(raises->street, 1);
    // Street 1 puts the letter t into the column names. A raise is recognised by a count above
    // zero, a bet by its flag.
    EXPECT_EQ(utf8(raises->createFilters()[0]), "cash_hand_player_statistics.cnt_t_raise > 0");
    EXPECT_EQ(utf8(bets->createFilters()[0]), "cash_hand_player_statistics.flg_t_bet");
    StatManager* stats = StatManager::inst();
    EXPECT_EQ(stats->getStatDesc("Cash Player", "__gph_pofrg_raises_t"), "Raises");
    EXPECT_EQ(stats->getStatDesc("Cash Player", "__gph_pofrg_bets_t"), "Bets");
    // Sizes fall into steps of 10 with a cap of 200: 57 gives floor(5.7) = 5 and so 50. A hand
    // without a river bet counts as 0.
    EXPECT_EQ(stats->getColumnExpr("Cash Player", "__gph_pofrg_bets_r"),
              "least(200, (floor(if[cash_hand_player_statistics.flg_r_bet, "
              "cash_hand_player_statistics.val_r_bet_made_pct, 0] / 10)::int * 10)::int)::int");
    // The bucket is named by both ends, so 50 reads "50-60%". The capped one has no upper end and
    // reads "200%+".
    EXPECT_EQ(stats->getStatFormat("Cash Player", "__gph_pofrg_raises_f"),
              "if( __gph_pofrg_raises_f = 200, '200%+', format('{1}-{2}%', __gph_pofrg_raises_f, "
              "__gph_pofrg_raises_f + 10))");

    // The bucket of a raise size, computed by the server from the registered expression.
    const std::string bucket =
        "SELECT least(200, (floor(if_size / 10)::int * 10)::int)::int FROM (VALUES (100.0), (199.0), (200.0), (350.0)) "
        "AS s(if_size)";
    // Traced: 100 stays 100, 199 gives floor(19.9) = 19 and so 190, 200 stays 200, and 350 is cut
    // to 200 by the cap.
    EXPECT_EQ(rows(bucket), "100|190|200|200");
}
