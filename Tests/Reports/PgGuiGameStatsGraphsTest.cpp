// The cash graphs page and its game-statistics bar graphs over real imported hands: the
// page's entries, "Global Game Statistics" holding its six reports in order behind a
// "Graph:" choice with their filter permissions; each graph drawing bars whose counts are
// the database's; the hover texts; the buckets of pot sizes and showdown amounts; the
// made-hand statistics the builders register.

#include <thread>

#include "Core/Settings/GuiOptions.h"
#include "Database/Connection.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Reports/cbiReportOptions.h"
#include "Gui/Reports/rptGraphPlayerStats.h"
#include "Gui/Reports/rptGraphPostFlopRanges.h"
#include "Gui/Reports/rptReportContainer.h"
#include "Gui/Reports/vnQueryGraphGameStats.h"
#include "Gui/Reports/wpCashGraphs.h"
#include "Gui/WindowMain.h"
#include "ReportsFixture.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;

namespace
{
// A made-hand graph whose data a test sets, and the bucket expression it shares.
class ProbeHandTypeBars : public vnQueryGraphHandTypeBars
{
public:
    ProbeHandTypeBars(wxWindow* parent)
        : vnQueryGraphHandTypeBars(parent, -1, "Probe", "Cash")
    {
    }
    // Puts hand-made data in the place of a query result, so that postPopulate can be tested with
    // known numbers and without a load.
    void setData(SmartPointer<vnGraphCtrlData> made) { data = made; }
    // Opens the base's bucket expression to the tests, which let the database evaluate it.
    static wxString bucket(const wxString& perHand) { return bucketExpression(perHand); }
};

// The counterpart with a single series, whose hover text gives the share of all hands instead of
// the share of each series.
class ProbeHandBars : public vnQueryGraphHandBars
{
public:
    ProbeHandBars(wxWindow* parent)
        : vnQueryGraphHandBars(parent, -1, "ProbeSingle", "Cash")
    {
    }
    void setData(SmartPointer<vnGraphCtrlData> made) { data = made; }
};

class ProbePosition : public vnQueryGraphWinningsByPos
{
public:
    using vnQueryGraphWinningsByPos::vnQueryGraphWinningsByPos;
    // The tests fill four series here: the amounts with and without showdown, then the hand counts
    // of both.
    void setData(SmartPointer<vnGraphCtrlData> made) { data = made; }
};

// Builds graph data with one inner vector for each series and one label for each point. Each inner
// vector needs at least as many values as there are labels, because the values are read without a
// range check.
SmartPointer<vnGraphCtrlData> dataOf(const std::vector<std::vector<double>>& series,
                                     const std::vector<std::string>& labels)
{
    SmartPointer<vnGraphCtrlData> data(new vnGraphCtrlData(static_cast<int>(series.size()),
                                                           static_cast<int>(labels.size())));
    for (size_t s = 0; s < series.size(); ++s)
    {
        data->setDataPointFormat(static_cast<int>(s), vnGraphCtrlData::FMT_DOUBLE, true);
        // The names "Series 0", "Series 1" and so on turn up again in the hover texts that the
        // tests expect.
        data->setDataPointDesc(static_cast<int>(s), wxString::Format("Series %d", static_cast<int>(s)));
        for (size_t i = 0; i < labels.size(); ++i)
            data->setDataPoint(static_cast<int>(s), static_cast<int>(i), wxString::FromUTF8(labels[i]),
                               series[s][i], 0, true);
    }
    return data;
}

// Adds what the graph tests share: loading a graph to its end, reading its bars by label, and
// letting the database evaluate an expression.
class PgGuiGameStatsGraphs : public ReportsFixture
{
protected:
    // Loads the graph and ticks it until its data are shown.
    bool loadAndWait(vnQueryGraph* graph)
    {
        // The graph moves on through the refreshTick calls of the loop below, so the test itself
        // sets the pace of the load.
        graph->driveTicks(true);
        wxString error;
        graph->reload(error, false, true);
        // All four conditions are needed: nothing may be waiting to load or to be retrieved, and
        // the graph must be loaded and have data. A load that ends without data therefore never
        // counts as done, and the caller gets false.
        const auto done = [graph] {
            return !graph->isLoadPending() && !graph->isRetrievePending() && graph->isLoaded() && graph->hasData();
        };
        // Gives up after 3000 rounds with 5 ms of sleep each, so after at least 15 seconds. Events
        // are pumped before each tick so that finished work can reach the graph.
        for (int i = 0; i < 3000 && !done(); ++i)
        {
            GuiFixture::pumpEvents(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            graph->refreshTick();
        }
        // Asked again because the loop also ends when its rounds are used up.
        return done();
    }
    // Label (before the tab) → value of series s.
    static std::map<std::string, double> bars(vnQueryGraph* graph, int s = 0)
    {
        // Values with the same label are added up, so a repeated label loses nothing from a total.
        // A graph without data gives an empty map.
        std::map<std::string, double> out;
        SmartPointer<vnGraphCtrlData> data = graph->getData();
        if (!data)
            return out;
        // The tab separates the axis label from the hover text: "5\tHands: 40" is stored under
        // "5". A label without a tab is used whole.
        for (int i = 0; i < data->getDataPointSize(s); ++i)
            out[utf8(data->getDataPointXaxisLabel(s, i).BeforeFirst('\t'))] += data->getDataPointDouble(s, i);
        return out;
    }
    static std::string sqlText(const wxString& text) { return utf8(wxReplace(text, "'", "''")); }
    // The value of an expression of the program's dialect, through the connection's fix.
    std::string evaluate(const wxString& expression)
    {
        wxString error;
        SmartPointer<Connection> db = manager().getConnectionWait("Main", error, "PgGuiGameStatsGraphs", false);
        EXPECT_TRUE(db) << utf8(error);
        // The check above is not fatal, so a missing connection still gets here; it then gives an
        // empty string instead of a null access. With a connection, fix turns the program's
        // dialect into SQL that the database can run.
        return db ? scalar(utf8(db->fix("SELECT " + expression))) : std::string();
    }
};

} // namespace

TEST_F(PgGuiGameStatsGraphs, GlobalGameStatisticsHoldsSixReportsBehindAGraphChoice)
{
    // The factory is a hook shared by the whole process. It is saved before install replaces it
    // and put back right after the one call, ahead of the first fatal assertion, so a failure
    // cannot leave it changed for later tests.
    auto previous = WindowMain::services().createPage;
    CashGraphsPage::install();
    auto* bar = place(new vnButtonBar(frame, wxID_ANY, "BBAR-Test", true, wxEXPAND, 0, false, false));
    // Chosen before the page is made, so that the page opens on the container whose first graph is
    // loaded at the end.
    GuiOptions::setString("WP-Cash-Graphs", "ActiveReport", "Global Game Statistics");
    WindowPage* made = WindowMain::services().createPage("wpCashGraphs", bar);
    WindowMain::services().createPage = previous;
    auto* page = dynamic_cast<wpCashGraphs*>(made);
    ASSERT_NE(page, nullptr);
    bar->addPage("Graphs", made, false);
    made->create();
    bar->selectPage(made);
    bar->show();
    GuiFixture::pumpEvents(100);

    std::vector<std::string> entries;
    rptReportContainer* container = nullptr;
    for (const wpReportPage::report_entry_t& e : page->getReports())
    {
        // Joins the name and the video id with a space, so an entry without a video keeps a
        // trailing space in the expected list.
        entries.push_back(utf8(e.name) + " " + utf8(e.videoId));
        if (e.name == "Global Game Statistics")
            container = dynamic_cast<rptReportContainer*>(e.report);
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"Personal Results 217", "Personal Results by Time Period ",
                                                 "Overall Results (Cash + Tournament) ",
                                                 "Global Game Statistics 219", "Global Player Statistics 2669",
                                                 "Global Post Flop Ranges 2670",
                                                 "Custom Global Player Scatter Graph 220"}));
    // The name lacks only its last letter, which shows that names are matched whole and not by
    // their beginning.
    EXPECT_EQ(page->onDemandReport(page, "Global Game Statistic"), nullptr) << "an unknown name gives no report";
    // The two player graphs are their own reports; the bet-size ranges never take More Filters.
    EXPECT_NE(dynamic_cast<rptGraphPlayerStats*>(page->onDemandReport(page, "Global Player Statistics")), nullptr);
    auto* ranges = dynamic_cast<rptGraphPostFlopRanges*>(page->onDemandReport(page, "Global Post Flop Ranges"));
    ASSERT_NE(ranges, nullptr);
    EXPECT_FALSE(ranges->allowMoreFilters());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getReportName(), "ReportContainer-RPT-CashGlobalGameStatsGraph");
    EXPECT_FALSE(container->allowPlayerSelection());

    struct Row
    {
        const char* caption;
        const char* graph;
        // What the report allows while its own flag is on; with the flag off none of the six
        // allows more filters.
        bool moreFilters;
    };
    // The order is part of the check, since row i is compared with caption i and report i of the
    // container.
    const Row rows[] = {
        {"Pot Size", "GRP-GameStats-Cash-PotSize", false},
        {"Players Saw Flop", "GRP-GameStats-Cash-SawFlop", false},
        {"Winning Hands at SD", "GRP-GameStats-Cash-WinningHandsSD", true},
        {"Losing Hands at SD", "GRP-GameStats-Cash-LosingHandsSD", true},
        {"Max Street", "GRP-GameStats-Cash-MaxStreet", false},
        {"Winnings By Position", "GRP-GameStats-Cash-WinningsByPos", true},
    };
    // Fatal, because the loop below uses the indexes 0 to 5 without asking again.
    ASSERT_EQ(container->containedReports.getCount(), 6);
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(rows[i].caption);
        EXPECT_EQ(utf8(container->captions[i]), rows[i].caption);
        auto* report = dynamic_cast<rptGraphGameStatsBase*>(container->containedReports[i]);
        ASSERT_NE(report, nullptr);
        EXPECT_FALSE(report->allowPlayerSelection());
        EXPECT_EQ(report->allowMoreFilters(), rows[i].moreFilters);
        // The flag can only take the permission away. With it off every report says no; with it on
        // again "Winning Hands at SD" says yes, while "Pot Size" still says no.
        report->setAllowMoreFilters(false);
        EXPECT_FALSE(report->allowMoreFilters()) << "the others follow the report's flag";
        report->setAllowMoreFilters(true);
        EXPECT_EQ(report->allowMoreFilters(), rows[i].moreFilters);
        ASSERT_NE(report->getGraph(), nullptr);
        EXPECT_EQ(utf8(report->getGraph()->getControlName()), rows[i].graph);
        EXPECT_EQ(utf8(report->getGraph()->getGraph()->getConfigName()), "Cash");
        EXPECT_FALSE(report->getGraph()->useActivePlayer());
        EXPECT_EQ(report->getGraph()->getGlobalFilters().getCount(), 2) << "the page's filters";
    }
    auto* choice = findChild<rptContainerOptions>(page->getReportOptions());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(utf8(choice->getLabel()), "Graph:");
    EXPECT_EQ(choice->getChoice()->GetCount(), 6u);

    // The bars drawn by the shown one.
    auto* potSize = dynamic_cast<rptGraphGameStatsBase*>(container->containedReports[0])->getGraph();
    ASSERT_TRUE(loadAndWait(potSize)) << utf8(potSize->getEmptyText());
    EXPECT_FALSE(bars(potSize).empty());
}

TEST_F(PgGuiGameStatsGraphs, EachGraphDrawsTheCountsOfTheDatabase)
{
    // The hand statistics count hands, the player statistics the hand-player rows: every
    // player's, not the active player's alone.
    const int handsTotal = count("cash_hand_summary");
    const int rowsTotal = count("cash_hand_player_statistics");
    auto* potSize = place(new vnQueryGraphPotSize(frame, "Cash"));
    potSize->init();
    ASSERT_TRUE(loadAndWait(potSize)) << utf8(potSize->getEmptyText());
    // Each hand falls into exactly one bucket, so the bars must add up to the number of hands. A
    // hand dropped or counted twice at a bucket's edge would show in the sum.
    double total = 0;
    for (const auto& [label, value] : bars(potSize))
        total += value;
    EXPECT_NEAR(total, handsTotal, 1e-6);
    EXPECT_EQ(utf8(potSize->getGraph()->getTitle()), "Pot Size");
    // The first point's label shows that postPopulate has run on loaded data too: the hover text
    // stands behind the tab.
    const wxString first = potSize->getData()->getDataPointXaxisLabel(0, 0);
    EXPECT_TRUE(first.Contains("\tHands:")) << utf8(first);

    auto* street = place(new vnQueryGraphMaxStreet(frame, "Cash"));
    street->init();
    ASSERT_TRUE(loadAndWait(street)) << utf8(street->getEmptyText());
    const std::map<std::string, double> streets = bars(street);
    // A hand ends on the turn when players were left on the flop and the turn but none on the
    // river. If no bar is called "Turn", at throws and the test fails instead of comparing with
    // zero.
    EXPECT_NEAR(streets.at("Turn"),
                std::atoi(scalar("SELECT count(*) FROM cash_hand_summary s WHERE s.cnt_players_f > 0 AND "
                                 "s.cnt_players_t > 0 AND s.cnt_players_r = 0").c_str()),
                1e-6);
    // Checks only that no other label appears; a street that no hand ended on may be missing.
    for (const auto& [label, value] : streets)
        EXPECT_TRUE(label == "Preflop" || label == "Flop" || label == "Turn" || label == "River" ||
                    label == "Showdown")
            << label;

    auto* flop = place(new vnQueryGraphPlayersSawFlop(frame, "Cash"));
    flop->init();
    ASSERT_TRUE(loadAndWait(flop)) << utf8(flop->getEmptyText());
    EXPECT_NEAR(bars(flop).at("2"),
                std::atoi(scalar("SELECT count(*) FROM cash_hand_summary s WHERE s.cnt_players_f = 2").c_str()), 1e-6);

    auto* won = place(new vnQueryGraphWinningHandsAtSD(frame, "Cash"));
    won->init();
    ASSERT_TRUE(loadAndWait(won)) << utf8(won->getEmptyText());
    ASSERT_EQ(won->getData()->getNumDataPointArrays(), 9);
    double shown = 0;
    // Each made hand is a series of its own, so the total needs two loops, over the series and
    // over the bars in each.
    for (int s = 0; s < 9; ++s)
        for (const auto& [label, value] : bars(won, s))
            shown += value;
    // The same conditions in plain SQL: a showdown, a positive amount and a hand group from 1 to
    // 9, one group for each of the nine series. Rows outside these groups are in no bar, so they
    // must not be counted here either.
    EXPECT_NEAR(shown, std::atoi(scalar("SELECT count(*) FROM cash_hand_player_statistics p JOIN lookup_hand_ranks r "
                                      "ON r.id_hand_rank = p.id_final_hand WHERE p.flg_showdown AND p.amt_won > 0 "
                                      "AND r.id_group BETWEEN 1 AND 9").c_str()), 1e-6);

    auto* lost = place(new vnQueryGraphLosingHandsAtSD(frame, "Cash"));
    lost->init();
    ASSERT_TRUE(loadAndWait(lost)) << utf8(lost->getEmptyText());
    EXPECT_EQ(lost->getData()->getNumDataPointArrays(), 9);

    auto* position = place(new vnQueryGraphWinningsByPos(frame, "Cash"));
    position->init();
    ASSERT_TRUE(loadAndWait(position)) << utf8(position->getEmptyText());
    ASSERT_EQ(position->getData()->getNumDataPointArrays(), 4);
    double hands = 0;
    // Series 2 and 3 hold the hands with and without showdown. Each hand-player row is in one of
    // the two, so together they give the row total; series 0 and 1 are amounts and would spoil the
    // sum.
    for (int s = 2; s < 4; ++s)
        for (const auto& [label, value] : bars(position, s))
            hands += value;
    EXPECT_NEAR(hands, rowsTotal, 1e-6);
    EXPECT_TRUE(position->getData()->getDataPointXaxisLabel(0, 0).Contains("\tAmount Won: "));
}

TEST_F(PgGuiGameStatsGraphs, TheTitlesAndAxesFollowTheKind)
{
    auto* cash = place(new vnQueryGraphWinningsByPos(frame, "Cash"));
    cash->init();
    EXPECT_EQ(utf8(cash->getGraph()->getTitle()), "Winnings By Position");
    ASSERT_EQ(cash->getYAxisCount(), 2);
    // The hand counts need an axis of their own because their scale differs from that of the
    // amounts, but only the amounts' axis is drawn.
    EXPECT_TRUE(cash->getYAxes()[0].visible);
    EXPECT_FALSE(cash->getYAxes()[1].visible) << "the hand counts only feed the hover text";
    auto* tourney = place(new vnQueryGraphWinningsByPos(frame, "Tournament"));
    tourney->init();
    EXPECT_EQ(utf8(tourney->getGraph()->getTitle()), "Chips Won By Position");
    // The tournament column divides by the big blind of the level, so chips won at different
    // levels can be added up. Hands without a showdown add 0.
    EXPECT_EQ(utf8(StatManager::inst()->getColumnExpr("Tournament Player", "__gph__amt_won_bbs_wsd")),
              "sum( if[tourney_hand_player_statistics.flg_showdown, tourney_hand_player_statistics.amt_won / "
              "tourney_blinds.amt_bb, 0] )");
    auto* losing = place(new vnQueryGraphLosingHandsAtSD(frame, "Tournament"));
    losing->init();
    // Losses are negative, so the amount is turned positive before it is sorted into buckets: 50
    // chips lost at a big blind of 100 is 0.5 and falls into the first bucket, 1.
    EXPECT_TRUE(StatManager::inst()->getColumnExpr("Tournament Player", "__gph__amt_lost_bbs")
                    .StartsWith("if[(tourney_hand_player_statistics.amt_won * -1) / tourney_blinds.amt_bb <= 1, 1,"));
}

TEST_F(PgGuiGameStatsGraphs, BucketsAreTheirUpperBoundAndAboveTwoHundredFiftyIsOne)
{
    struct Row
    {
        const char* perHand;
        const char* bucket;
    };
    // The upper bound belongs to its bucket: 1 stays 1 and 250 stays 250, while 1.01 goes on to 2
    // and 7 to 10. All above 250 becomes 251, as 250.5 shows. The last row is an expression with
    // signs of its own; it is worth 12 and falls into 15.
    const Row rows[] = {
        {"0.5", "1"}, {"1", "1"}, {"1.01", "2"}, {"7", "10"}, {"250", "250"}, {"250.5", "251"}, {"-(-12)", "15"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.perHand);
        EXPECT_EQ(evaluate(ProbeHandTypeBars::bucket(row.perHand)), row.bucket);
    }
    // The statistic shows the overflow bucket as "> 250".
    auto* graph = place(new vnQueryGraphPotSize(frame, "Cash"));
    // The graph is built and initialised before the look-up, since the statistic is registered by
    // the graph's code and not by the test.
    graph->init();
    EXPECT_EQ(utf8(StatManager::inst()->getStatFormat("Cash Player", "__gph__pot_size_bbs_stat")),
              "format('{1}', if( __gph__pot_size_bbs_col <= 250, format_number(__gph__pot_size_bbs_col, 0, true, "
              "false), '> 250') )");
}

TEST_F(PgGuiGameStatsGraphs, HoverTextsGiveHandCountsAndShares)
{
    // Several series: the share of each series above 0.001, every point the same text.
    auto* probe = place(new ProbeHandTypeBars(frame));
    // At "5" the series hold 30, 10 and 0, so 40 hands: 30 / 40 is 75% and 10 / 40 is 25%. The
    // third series has no share and gets no line. At "10" all are zero, so there is no total to
    // divide by.
    probe->setData(dataOf({{30, 0}, {10, 0}, {0, 0}}, {"5", "10"}));
    probe->postPopulate();
    SmartPointer<vnGraphCtrlData> data = probe->getData();
    const std::string text = "Hands: 40\nSeries 0: 75.00%\nSeries 1: 25.00%\n";
    // The text is the same on all three series, so it does not matter which part of a stacked bar
    // the mouse is over.
    for (int s = 0; s < 3; ++s)
    {
        EXPECT_EQ(utf8(data->getDataPointXaxisLabel(s, 0)), "5\t" + text);
        EXPECT_EQ(utf8(data->getDataPointXaxisLabel(s, 1)), "10\tHands: 0\n") << "no shares of nothing";
    }
    // Only the labels are rewritten; the values that are drawn stay as they were.
    EXPECT_EQ(data->getDataPointDouble(0, 0), 30);

    // One series: the hands and their share of all.
    auto* single = place(new ProbeHandBars(frame));
    // The total is 10 + 5 + 5 = 20 hands, so the shares are 50%, 25% and 25%.
    single->setData(dataOf({{10, 5, 5}}, {"1", "2", "3"}));
    single->postPopulate();
    const char* const expected[] = {"1\tHands:10 (50.00%)", "2\tHands:5 (25.00%)", "3\tHands:5 (25.00%)"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(utf8(single->getData()->getDataPointXaxisLabel(0, i)), expected[i]);

    // Positions: amounts with and without showdown, and the shares of hands.
    auto* position = place(new ProbePosition(frame, "Cash"));
    // The amounts add up to 12 - 2 = 10 big blinds and the hands to 30 + 10 = 40. The shares are
    // shares of hands, not of amounts: 30 / 40 is 75% with showdown and 10 / 40 is 25% without.
    position->setData(dataOf({{12}, {-2}, {30}, {10}}, {"BTN"}));
    position->postPopulate();
    const std::string pos = "BTN\tAmount Won: 10BBs Hands: 40\nWith Showdown: 12BBs (75.00%)\nWithout Showdown: -2BBs "
                            "(25.00%)";
    EXPECT_EQ(utf8(position->getData()->getDataPointXaxisLabel(0, 0)), pos);
    EXPECT_EQ(utf8(position->getData()->getDataPointXaxisLabel(1, 0)), pos);
    EXPECT_EQ(utf8(position->getData()->getDataPointXaxisLabel(2, 0)), "BTN") << "hand counts keep their label";
    // A negative amount keeps its sign in the data, so its bar still points down after the labels
    // are rewritten.
    EXPECT_EQ(position->getData()->getDataPointDouble(1, 0), -2);
}

TEST_F(PgGuiGameStatsGraphs, TheBuildersRegisterTheMadeHandStatisticsOnceAndNameThem)
{
    // Street 1 gives names ending in "t", and the flag adds the two unknown hands to the nine made
    // hands, which makes eleven.
    const Array<wxString> turn = vnQueryGraphHandTypeBars::graphGetHandStats(true, 1);
    std::vector<std::string> names;
    for (int i = 0; i < turn.getCount(); ++i)
        names.push_back(utf8(turn[i]));
    EXPECT_EQ(names, (std::vector<std::string>{"__gph__xhand_highcardt", "__gph__xhand_onepairt",
                                               "__gph__xhand_twopairt", "__gph__xhand_threeoakt",
                                               "__gph__xhand_straightt", "__gph__xhand_flusht",
                                               "__gph__xhand_fullhouset", "__gph__xhand_fouroakt",
                                               "__gph__xhand_strflusht", "__gph__xhand_unknownt",
                                               "__gph__xhand_unknown_foldt"}));
    EXPECT_EQ(utf8(StatManager::inst()->getColumnExpr("Cash Player", "__gph__xhand_twopairt")),
              "sum(if[cash_hand_player_combinations.flg_t_2pair, 1, 0])");
    // One call registers the statistics for cash and for tournaments: the look-up above reads the
    // cash set, this one the tournament set.
    EXPECT_EQ(utf8(StatManager::inst()->getStatTitle("Tournament Player", "__gph__xhand_unknown_foldt")),
              "Unknown (Folded)");
    // Without the flag: nine names, and the unknown pair is registered all the same.
    EXPECT_EQ(vnQueryGraphHandTypeBars::graphGetHandStats(false, 2).getCount(), 9);
    // Street 2 gives the ending "r". The flag only decides which names are returned, not what is
    // registered.
    EXPECT_NE(StatManager::inst()->getStat("Cash Player", "__gph__xhand_unknownr"), nullptr);
    EXPECT_EQ(utf8(vnQueryGraphHandBars::graphGetHandStat()), "__gph__hands");
    // The second call finds the statistic already registered and must give the same name again.
    EXPECT_EQ(utf8(vnQueryGraphHandBars::graphGetHandStat()), "__gph__hands");
    EXPECT_EQ(utf8(StatManager::inst()->getColumnExpr("Tournament Player", "__gph__hands_col")),
              "count(tourney_hand_summary.id_hand)");
    const Array<wxString> won = vnQueryGraphHandTypeBars::graphGetWinningHandStatsSD();
    ASSERT_EQ(won.getCount(), 9);
    // The last of the nine winning statistics tests id_group=1, joined with the showdown flag and
    // a positive amount; the database count for the winning hands graph uses the same conditions.
    EXPECT_EQ(utf8(StatManager::inst()->getColumnExpr("Cash Player", won[8])),
              "sum(if[cash_hand_player_statistics.flg_showdown AND cash_hand_player_statistics.amt_won > 0 AND "
              "lookup_hand_ranks.id_group=1, 1, 0])");
    EXPECT_EQ(utf8(vnQueryGraphHandTypeBars::graphGetLosingHandStatsSD()[0]), "__gph__losew_highcard");
}
