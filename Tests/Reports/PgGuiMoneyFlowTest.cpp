// The money-flow chart over real imported hands: its statements on the test server (the
// hero's biggest winnings and losses against the figures plain SQL finds, filtered, and
// unchanged when the names hold a quote, a backslash or "{2}"); the control's load with
// sub-connections and win rates, a failing statement ending it with what was gathered;
// the report's option strip and its settings; the page entry that makes it.

#include <cmath>
#include <map>
#include <thread>

#include <wx/checkbox.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Gui/Controls/Charts/vnVsPlayer.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnResizer.h"
#include "Gui/Reports/rptVsPlayerChart.h"
#include "Gui/Reports/vnQueryVsPlayer.h"
#include "Gui/Reports/wpResultsPages.h"
#include "Gui/WindowMain.h"
#include "ReportsFixture.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;

namespace
{
const int kSite = PokerStarsHandHistory::SITE_ID;

struct Opponent
{
    std::string name;
    double amount = 0;
};

Array<wxString> listOf(std::initializer_list<wxString> items)
{
    Array<wxString> list;
    for (const wxString& item : items)
        list.add(item);
    return list;
}

std::string sqlText(const wxString& text)
{
    return utf8(wxReplace(text, "'", "''"));
}

class PgGuiMoneyFlow : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        heroId = scalar("SELECT id_player FROM player WHERE player_name = '" + sqlText(hero) + "'");
    }

    // The hero's net result against every opponent, by plain SQL: what he lost in the hands
    // an opponent won, and what every other player lost in the hands he won.
    std::map<std::string, double> netByOpponent()
    {
        const std::string sql =
            "SELECT n, round(sum(d)::numeric, 4) FROM ("
            " SELECT w.player_name n, h.amt_won d FROM cash_hand_player_statistics h"
            "  JOIN cash_hand_summary s ON s.id_hand = h.id_hand JOIN player w ON w.id_player = s.id_winner"
            "  WHERE h.id_player = " + heroId + " AND s.id_winner <> " + heroId +
            "  AND s.id_winner > 0 AND h.amt_won <> 0"
            " UNION ALL"
            " SELECT p.player_name, -o.amt_won FROM cash_hand_player_statistics o"
            "  JOIN cash_hand_summary s ON s.id_hand = o.id_hand JOIN player p ON p.id_player = o.id_player"
            "  WHERE s.id_winner = " + heroId + " AND o.id_player <> " + heroId + " AND o.amt_won <> 0) x GROUP BY n";
        std::map<std::string, double> out;
        for (const wxString& row : wxSplit(wxString::FromUTF8(rows(sql)), '|', '\0'))
        {
            const wxString name = row.BeforeLast(',');
            double value = 0;
            row.AfterLast(',').ToCDouble(&value);
            if (!row.empty())
                out[utf8(name)] = value;
        }
        return out;
    }

    SmartPointer<Connection> connection()
    {
        wxString error;
        SmartPointer<Connection> made = manager().getConnectionWait("Main", error, "PgGuiMoneyFlow", false);
        EXPECT_TRUE(made) << utf8(error);
        return made;
    }
    // Every row of a statement the control would run: name (column 1) and amount (column 8).
    std::vector<Opponent> run(Connection& db, const wxString& sql)
    {
        wxString error;
        SmartPointer<ResultSet> result = db.execute(sql, error, nullptr);
        EXPECT_TRUE(result) << utf8(error) << "\n" << utf8(sql);
        std::vector<Opponent> out;
        while (result && result->next())
            out.push_back({utf8(result->getString(1)), result->getDouble(8)});
        return out;
    }

    // Starts a load of the control (or waits for the one pending) and ticks it until its
    // data are shown.
    bool loadAndWait(vnQueryVsPlayer* control, bool start = true)
    {
        control->driveTicks(true);
        wxString error;
        if (start)
            control->load(Array<wxString>(), error, false, true);
        const auto done = [control] {
            return !control->isLoadPending() && !control->isRetrievePending() && control->isLoaded() &&
                   control->hasData();
        };
        for (int i = 0; i < 3000 && !done(); ++i)
        {
            GuiFixture::pumpEvents(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            control->refreshTick();
        }
        return done();
    }

    std::string heroId;
};
} // namespace

TEST_F(PgGuiMoneyFlow, TheHerosStatementsListHisBiggestWinningsAndLossesAsPlainSqlFindsThem)
{
    const std::map<std::string, double> expected = netByOpponent();
    ASSERT_GE(expected.size(), 6u) << "the file has enough opponents";
    SmartPointer<Connection> db = connection();
    ASSERT_TRUE(db);
    const Filter none;
    for (bool desc : {true, false})
    {
        SCOPED_TRACE(desc ? "desc" : "asc");
        const wxString sql = vnQueryVsPlayer::heroStatement(*db, none, "Cash", hero, kSite, 5, desc);
        EXPECT_FALSE(sql.Contains("{1}") || sql.Contains("{2}") || sql.Contains("{FILTER") || sql.Contains("if["))
            << utf8(sql);
        const std::vector<Opponent> got = run(*db, sql);
        ASSERT_EQ(got.size(), 5u);
        std::vector<double> sorted;
        for (const auto& [name, amount] : expected)
            sorted.push_back(amount);
        std::sort(sorted.begin(), sorted.end());
        if (desc)
            std::reverse(sorted.begin(), sorted.end());
        for (size_t i = 0; i < got.size(); ++i)
        {
            SCOPED_TRACE(got[i].name);
            ASSERT_TRUE(expected.count(got[i].name));
            EXPECT_NEAR(got[i].amount, expected.at(got[i].name), 0.005);
            EXPECT_NEAR(got[i].amount, sorted[i], 0.005) << "in order";
        }
    }

    // A filter of the report reaches both selects, also one that needs the stakes table.
    Filter filter;
    filter.appendFilter("@cash_limit.amt_bb > 1000", Array<wxString>(), wxString());
    const wxString filtered = vnQueryVsPlayer::heroStatement(*db, filter, "Cash", hero, 5, 5, true);
    EXPECT_EQ(filtered.Freq('>') >= 2 && filtered.Contains("cash_limit.amt_bb > 1000"), true) << utf8(filtered);
    EXPECT_TRUE(run(*db, vnQueryVsPlayer::heroStatement(*db, filter, "Cash", hero, kSite, 5, true)).empty());
}

TEST_F(PgGuiMoneyFlow, NamesWithAQuoteABackslashOrBracesAreEscapedOnceInEveryStatement)
{
    SmartPointer<Connection> db = connection();
    ASSERT_TRUE(db);
    const Filter none;
    const std::vector<Opponent> before = run(*db, vnQueryVsPlayer::heroStatement(*db, none, "Cash", hero, kSite, 3, true));
    ASSERT_EQ(before.size(), 3u);
    const std::string opponentId =
        scalar("SELECT id_player FROM player WHERE player_name = '" + sqlText(wxString::FromUTF8(before[0].name)) + "'");

    // The hero and his biggest loser renamed as a hand history could name them.
    const wxString awkwardHero = "O'Br\\ien {2}\\";
    const wxString awkwardOpponent = "x\\'; DROP TABLE player; -- {1}";
    exec("UPDATE player SET player_name = '" + sqlText(awkwardHero) + "', player_name_search = lower('" +
         sqlText(awkwardHero) + "') WHERE id_player = " + heroId);
    exec("UPDATE player SET player_name = '" + sqlText(awkwardOpponent) + "' WHERE id_player = " + opponentId);

    const wxString heroSql = vnQueryVsPlayer::heroStatement(*db, none, "Cash", awkwardHero, kSite, 3, true);
    const wxString literal = "player_name=E'" + vnxSqlSafe(awkwardHero) + "'";
    EXPECT_EQ(heroSql.Freq('{'), 4) << "the name's braces, twice each, and nothing else: " << utf8(heroSql);
    int uses = 0;
    for (size_t at = heroSql.find(literal); at != wxString::npos; at = heroSql.find(literal, at + 1))
        ++uses;
    EXPECT_EQ(uses, 4) << "the hero's selector in each of its four places";
    const std::vector<Opponent> after = run(*db, heroSql);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].name, utf8(awkwardOpponent));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(after[i].amount, before[i].amount, 0.0001);

    // The sub-connection between the two, both ways, and the win rate.
    const std::vector<Opponent> pair =
        run(*db, vnQueryVsPlayer::subConnectionStatement(*db, none, "Cash", awkwardHero, kSite, awkwardOpponent, kSite));
    ASSERT_EQ(pair.size(), 1u);
    EXPECT_EQ(pair[0].name, utf8(awkwardOpponent));
    EXPECT_NEAR(pair[0].amount, before[0].amount, 0.0001) << "the hero's result against that opponent";
    const std::vector<Opponent> back =
        run(*db, vnQueryVsPlayer::subConnectionStatement(*db, none, "Cash", awkwardOpponent, kSite, awkwardHero, kSite));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_NEAR(back[0].amount, -before[0].amount, 0.0001);
    wxString error;
    SmartPointer<ResultSet> rate = db->execute(vnQueryVsPlayer::winrateStatement("Cash", awkwardHero, kSite), error, nullptr);
    ASSERT_TRUE(rate && rate->next()) << utf8(error);
    const double expected = std::atof(scalar("SELECT sum(s.amt_won / l.amt_bb) / count(s.id_hand) * 100.0 FROM "
                                             "cash_hand_player_statistics s, cash_limit l WHERE s.id_limit = l.id_limit "
                                             "AND s.id_player = " + heroId).c_str());
    EXPECT_NEAR(rate->getDouble(0), expected, 0.0001);
    EXPECT_EQ(count("player") > 0, true) << "nothing was dropped";
}

TEST_F(PgGuiMoneyFlow, TheWinRateStatementOfATournamentSectionReadsItsOwnTables)
{
    EXPECT_EQ(utf8(vnQueryVsPlayer::winrateStatement("Tournament", "a'b", 32)),
              "SELECT sum(tourney_hand_player_statistics.amt_won / tourney_blinds.amt_bb) / "
              "count(tourney_hand_player_statistics.id_hand) * 100.0 FROM tourney_hand_player_statistics, "
              "tourney_blinds WHERE tourney_hand_player_statistics.id_blinds = tourney_blinds.id_blinds AND "
              "tourney_hand_player_statistics.id_player = (SELECT id_player FROM player WHERE player_name=E'a\\'b' "
              "AND id_site='32')");
    EXPECT_EQ(utf8(vnQueryVsPlayer::fillPlaceholders("{1}-{2}-{1}", listOf({"{1}", "{2}"}), listOf({"{2}", "x"}))),
              "{2}-x-{2}");
}

TEST_F(PgGuiMoneyFlow, ALoadWithBothOptionsRunsEveryPairAndRateAndDrawsTheChart)
{
    auto* control = place(new vnQueryVsPlayer(frame, -1, "RPT-vsPlayerChart", "Cash"));
    control->setTopPlayerCount(3);
    control->setShowSubConnections(true);
    control->setShowWinrateInfo(true);
    ASSERT_TRUE(loadAndWait(control)) << utf8(control->getEmptyText());
    const Array<wxString>& started = control->getStartedStatements();
    const int opponents = control->getChart()->getNames().getCount() - 1;
    ASSERT_GE(opponents, 3);
    ASSERT_LE(opponents, 6);
    EXPECT_EQ(started.getCount(), 2 + opponents * (opponents - 1) / 2 + opponents);
    EXPECT_EQ(control->getMoneyResultCount(), 2 + opponents * (opponents - 1) / 2);
    EXPECT_EQ(control->getWinrates().getCount(), opponents);
    EXPECT_EQ(control->getChart()->getNames()[0], hero) << "the hero comes first";
    EXPECT_EQ(control->getChart()->getHeroIndex(), 0);
    // Every opponent's win rate is his own over all his hands.
    for (int i = 0; i < control->getWinrates().getCount(); ++i)
    {
        const vnQueryVsPlayer::winrate_info& rate = control->getWinrates()[i];
        SCOPED_TRACE(utf8(rate.name));
        const double expected = std::atof(
            scalar("SELECT sum(s.amt_won / l.amt_bb) / count(s.id_hand) * 100.0 FROM cash_hand_player_statistics s "
                   "JOIN cash_limit l ON s.id_limit = l.id_limit JOIN player p ON p.id_player = s.id_player WHERE "
                   "p.player_name = '" + sqlText(rate.name) + "'").c_str());
        EXPECT_NEAR(rate.winrate, expected, 0.0001);
    }
    // The hero's connections are his net results; opponents' among themselves are tagged.
    const std::map<std::string, double> expected = netByOpponent();
    int heroEdges = 0;
    for (int i = 0; i < control->getConnections().getCount(); ++i)
    {
        const vnQueryVsPlayer::connection_info& c = control->getConnections()[i];
        EXPECT_GT(std::fabs(c.amount), 0.001);
        if (c.first == hero)
        {
            ++heroEdges;
            EXPECT_NEAR(c.amount, expected.at(utf8(c.second)), 0.005) << utf8(c.second);
        }
    }
    EXPECT_EQ(heroEdges, opponents);
    if (vnxFindProgram("dot").empty())
        GTEST_SKIP() << "Graphviz is not installed";
    EXPECT_TRUE(control->getChart()->getGraphImage().IsOk()) << utf8(control->getChart()->emptyText);
    EXPECT_EQ(control->getChart()->getNames().getCount() > 2 &&
                  control->getChart()->getResults().getCount() > opponents,
              control->getChart()->layoutProgram() == "dot");
}

TEST_F(PgGuiMoneyFlow, AFailingStatementEndsTheLoadWithWhatWasGatheredAndLogsTheError)
{
    // A section without hand tables of its own: the win-rate statements fail, the money
    // statements (always the cash tables) do not.
    auto* control = place(new vnQueryVsPlayer(frame, -1, "RPT-vsPlayerChart", "Nowhere"));
    control->setTopPlayerCount(2);
    control->setShowWinrateInfo(true);
    ASSERT_TRUE(loadAndWait(control));
    EXPECT_EQ(control->getStartedStatements().getCount(), 3) << "the first win-rate statement ends it";
    EXPECT_TRUE(control->getWinrates().isEmpty());
    EXPECT_GE(control->getConnections().getCount(), 2);
    EXPECT_TRUE(loggedHas("vnQueryVsPlayer (Error)", "nowhere_hand_player_statistics"));
}

TEST_F(PgGuiMoneyFlow, APlayerWithoutOpponentsGetsTheNoResultsText)
{
    Player::inst()->setActivePlayer("Newcomer", kSite);
    auto* control = place(new vnQueryVsPlayer(frame, -1, "RPT-vsPlayerChart", "Cash"));
    ASSERT_TRUE(loadAndWait(control));
    EXPECT_TRUE(control->getConnections().isEmpty());
    EXPECT_EQ(utf8(control->getEmptyText()), "There are no results for this player.");
    EXPECT_EQ(control->getChart()->GetSize(), wxSize(300, 100));
    EXPECT_FALSE(control->getChart()->getGraphImage().IsOk());
}

TEST_F(PgGuiMoneyFlow, TheReportKeepsItsStripTheChartAndTheSettingsInStep)
{
    // First use: "5", both boxes clear, and the chart loaded with them.
    auto* report = place(new rptVsPlayerChart(frame, "Cash", -1, wxString()));
    report->createReports();
    EXPECT_EQ(report->getReportName(), "VsPlayerChart-Cash-");
    EXPECT_EQ(report->getSettingsName(), "RPT-VsPlayerChart-");
    EXPECT_EQ(report->getChart()->getControlName(), "RPT-vsPlayerChart");
    EXPECT_EQ(report->getTopPlayersCombo()->GetCount(), 10u);
    EXPECT_EQ(report->getTopPlayersCombo()->GetStringSelection(), "5");
    EXPECT_FALSE(report->getSubConnectionsCheck()->GetValue());
    EXPECT_FALSE(report->getWinrateInfoCheck()->GetValue());
    EXPECT_EQ(report->getChart()->getTopPlayerCount(), 5);
    EXPECT_FALSE(report->getResizer()->isAdjustable());
    ASSERT_EQ(report->getQueryControls().getCount(), 1);
    EXPECT_TRUE(loadAndWait(report->getChart(), false));
    EXPECT_EQ(GuiOptions::getString("RPT-VsPlayerChart-", "SubConnections", "unset"), "unset");

    // Ticking "Show Sub-Connections" reloads the chart and stores all three keys.
    report->getSubConnectionsCheck()->SetValue(true);
    wxCommandEvent tick(wxEVT_CHECKBOX, report->getSubConnectionsCheck()->GetId());
    tick.SetEventObject(report->getSubConnectionsCheck());
    report->getSubConnectionsCheck()->ProcessWindowEvent(tick);
    EXPECT_TRUE(report->getChart()->getShowSubConnections());
    EXPECT_EQ(GuiOptions::getString("RPT-VsPlayerChart-", "SubConnections", ""), "Y");
    EXPECT_EQ(GuiOptions::getString("RPT-VsPlayerChart-", "ShowWinrateInfo", ""), "N");
    EXPECT_EQ(GuiOptions::getString("RPT-VsPlayerChart-", "TopPlayerCount", ""), "5");
    ASSERT_TRUE(loadAndWait(report->getChart(), false));
    const int opponents = report->getChart()->getChart()->getNames().getCount() - 1;
    EXPECT_EQ(report->getChart()->getStartedStatements().getCount(), 2 + opponents * (opponents - 1) / 2);

    // Choosing "1" in the combo.
    report->getTopPlayersCombo()->SetSelection(0);
    wxCommandEvent choose(wxEVT_COMBOBOX, report->getTopPlayersCombo()->GetId());
    choose.SetEventObject(report->getTopPlayersCombo());
    report->getTopPlayersCombo()->ProcessWindowEvent(choose);
    EXPECT_EQ(report->getChart()->getTopPlayerCount(), 1);
    EXPECT_EQ(GuiOptions::getString("RPT-VsPlayerChart-", "TopPlayerCount", ""), "1");

    // A stored 12 reaches the chart of the next report while its combo stays on "5".
    GuiOptions::setInteger("RPT-VsPlayerChart-", "TopPlayerCount", 12);
    auto* next = place(new rptVsPlayerChart(frame, "Cash", -1, wxString()));
    next->createReports();
    EXPECT_EQ(next->getChart()->getTopPlayerCount(), 12);
    EXPECT_EQ(next->getTopPlayersCombo()->GetStringSelection(), "5");
    EXPECT_TRUE(next->getSubConnectionsCheck()->GetValue());
}

TEST_F(PgGuiMoneyFlow, TheCashResultsPageMakesTheMoneyFlowChartOnDemand)
{
    auto previous = WindowMain::services().createPage;
    ResultsPages::install();
    auto* bar = place(new vnButtonBar(frame, wxID_ANY, "BBAR-Test", true, wxEXPAND, 0, false, false));
    GuiOptions::setString("WP-Cash-Results", "ActiveReport", "Money Flow Chart");
    WindowPage* made = WindowMain::services().createPage("wpCashResults", bar);
    WindowMain::services().createPage = previous;
    auto* page = dynamic_cast<wpCashResults*>(made);
    ASSERT_NE(page, nullptr);
    bar->addPage("Results", made, false);
    made->create();
    bar->selectPage(made);
    bar->show();
    GuiFixture::pumpEvents(100);
    std::vector<std::string> names;
    rptVsPlayerChart* report = nullptr;
    for (const wpReportPage::report_entry_t& e : page->getReports())
    {
        names.push_back(utf8(e.name));
        if (e.name == "Money Flow Chart")
        {
            EXPECT_TRUE(e.videoId.empty());
            report = dynamic_cast<rptVsPlayerChart*>(e.report);
        }
    }
    const auto at = std::find(names.begin(), names.end(), "Money Flow Chart");
    ASSERT_NE(at, names.end());
    EXPECT_EQ(*(at - 1), "Hero vs Villain");
    ASSERT_NE(report, nullptr) << "the remembered report is made at creation";
    ASSERT_EQ(page->getQueryControls().getCount() >= 1, true);
    EXPECT_EQ(report->getChart()->getGlobalFilters().getCount(), 2) << "the page's filters reach the chart";
}
