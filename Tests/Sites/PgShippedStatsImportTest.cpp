// The shipped statistics mean what poker players mean by their names: PokerStars hands
// written for the test (cash six-handed and heads-up, a tournament of three with its
// summary) go through the real import into a fresh database, player reports built from
// the shipped catalogue run on it, and each player's figures are those worked out by
// hand from the hands below.
//
// Cash, $0.50/$1 (Ann is the hero of every hand):
//   1  Ann steals from the button, Bob folds the small blind, Cy calls the big blind;
//      Ann c-bets the flop, Cy folds.                      Ann +3.50 Bob -0.50 Cy -3
//   2  Eve opens under the gun, Fay folds, Ann 3-bets from the cut-off, all fold.
//                                                           Ann +4.50 Eve -3 Cy -0.50 Dee -1
//   3  Everyone folds to Eve in the big blind: a walk.     Eve +0.50 Dee -0.50
//   4  Ann limps, Bob limps behind, Dee and Eve call, Fay checks; Ann bets the flop,
//      Bob calls, the others fold; checks on the turn; Ann bets the river, Bob calls;
//      Ann's aces beat Bob's kings.                          Ann +11 Bob -8 Dee, Eve, Fay -1
//   5  Heads-up: Ann raises the button, Bob 3-bets, Ann calls; Bob c-bets, Ann calls;
//      Bob checks the turn, Ann bets, Bob folds.           Ann +19 Bob -19
// Tournament, 15/30 with antes of 5, $10 + $1, Ann first for $30:
//   11 Ann steals from the button, Bob folds, Cy calls; Ann c-bets, Cy calls; checks;
//      Cy bets the river, Ann calls and wins at showdown.  Ann +435 Bob -20 Cy -415
//   12 Heads-up, Ann folds her small blind: Cy's walk.     Ann -20 Cy +20
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryFilter.h"
#include "Database/Stats/StatManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/ImportStarsRunSupport.h"
#include "Support/TestSupport.h"

namespace
{
using namespace ImportStarsRun;

const char* const kFiles[] = {
    "HH20240310 Test I - $0.50-$1 - USD No Limit Hold'em.txt",
    "HH20240310 Test II - $0.50-$1 - USD No Limit Hold'em.txt",
    "HH20240310 T3600000001 No Limit Hold'em $10 + $1.txt",
    "TS20240310 T3600000001 No Limit Hold'em $10 + $1.txt",
};

const char* const kStats[] = {"Player",        "Hands",      "VPIP",           "PFR",          "3Bet Preflop",
                              "Fold to PF 3Bet", "Att To Steal", "Fold to Steal", "CBet Flop",    "Fold to F CBet",
                              "WTSD",          "WSD",        "WWSF",           "Total AF",     "Total AFq",
                              "My Currency Won", "BB/100"};

// What a report shows for one player: each statistic's text and, for a percentage, its
// times and opportunities ("-" where the base is zero).
using Row = std::map<std::string, std::string>;

class PgShippedStats : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_previousApp = Options::getAppDirectory();
        Options::setAppDirectory(VN_SOURCE_DIR);
        m_stats.loadStats();
        ASSERT_EQ(m_stats.getBaseSet().getCount(), 6);
        // The database as the program makes it: the import keeps the statistics cache of
        // the catalogue loaded at start up to date.
        StatManager::inst()->loadStats();
        wxString error;
        SmartPointer<Connection> connection = manager().getConnectionWait("Main", error, "PgShippedStats", true);
        ASSERT_TRUE(connection) << utf8(error);
        ASSERT_TRUE(StatManager::inst()->cacheCreate(connection, error, true, false)) << utf8(error);
        connection.release();

        int stored = 0;
        int summaries = 0;
        for (const char* name : kFiles)
        {
            const wxString source = wxString(VN_SOURCE_DIR) + "/Tests/Database/Stats/Fixtures/" + name;
            const wxString copy = m_folder.file(name);
            ASSERT_TRUE(TestSupport::writeFile(copy, TestSupport::readFile(source))) << name;
            const Tally tally = importFile(copy);
            EXPECT_EQ(tally.errors, 0) << name << ": " << (tally.errorTexts.empty() ? "" : tally.errorTexts[0]);
            stored += tally.stored;
            summaries += tally.summaries;
        }
        ASSERT_EQ(stored, 7);
        ASSERT_EQ(summaries, 1);
    }
    void TearDown() override
    {
        if (!m_previousApp.empty())
            Options::setAppDirectory(m_previousApp);
        ImportWriterFixture::TearDown();
    }

    // Runs a report of every player over the shipped statistics and reads it back.
    std::map<std::string, Row> report(const wxString& section)
    {
        Array<wxString> stats;
        for (const char* name : kStats)
            stats.add(name);
        m_stats.addReport(section, "Standard meanings", "", stats, Array<wxString>(), false,
                          Array<StatManager::st_orderby>(), Array<StatManager::st_override>(), false, "", false, true, 0,
                          0);
        std::map<std::string, Row> rows;
        Query query(section, "Standard meanings", false, 0, &m_stats);
        wxString error;
        if (!query.execute("Main", Array<wxString>(), QueryFilter(), error))
        {
            ADD_FAILURE() << utf8(section) << ": " << utf8(error);
            return rows;
        }
        while (query.next())
        {
            Row row;
            for (int i = 0; i < query.getDisplayColCount(); ++i)
            {
                int invalid = 0;
                const std::string stat = utf8(query.getDisplayColStatName(i));
                const std::string text = utf8(query.getFormatted(i, -1, &invalid));
                const std::string details = utf8(query.getPercentDetails(i));
                row[stat] = (invalid ? std::string("-") : text) + (details.empty() ? "" : " (" + details + ")");
            }
            rows[row["Player"]] = row;
        }
        return rows;
    }

    void expectRow(const std::map<std::string, Row>& rows, const std::string& player, const Row& expected)
    {
        SCOPED_TRACE(player);
        const auto found = rows.find(player);
        ASSERT_NE(found, rows.end());
        for (const auto& [stat, value] : expected)
        {
            const auto shown = found->second.find(stat);
            ASSERT_NE(shown, found->second.end()) << stat;
            EXPECT_EQ(shown->second, value) << stat;
        }
    }

    TestSupport::TempDir m_folder;
    wxString m_previousApp;
    StatManager m_stats{"ShippedStats"};
};
} // namespace

TEST_F(PgShippedStats, CashPlayersGetTheFiguresWorkedOutByHand)
{
    const std::map<std::string, Row> rows = report("Cash Player");
    EXPECT_EQ(rows.size(), 6u);
    // VPIP and PFR leave out Eve's walk; Bob folding cold to Ann's 3-bet is no fold to a 3-bet
    // of his own raise; AF without a call shows 0. The times of a per-100 figure are whole
    // big blinds.
    expectRow(rows, "Ann", {{"Hands", "5"},
                            {"VPIP", "80.0 (4/5)"},
                            {"PFR", "60.0 (3/5)"},
                            {"3Bet Preflop", "100.0 (1/1)"},
                            {"Fold to PF 3Bet", "0.0 (0/1)"},
                            {"Att To Steal", "100.0 (2/2)"},
                            {"Fold to Steal", "- (0/0)"},
                            {"CBet Flop", "100.0 (1/1)"},
                            {"Fold to F CBet", "0.0 (0/1)"},
                            {"WTSD", "33.3 (1/3)"},
                            {"WSD", "100.0 (1/1)"},
                            {"WWSF", "100.0 (3/3)"},
                            {"Total AF", "4.00"},
                            {"Total AFq", "80.0 (4/5)"},
                            {"My Currency Won", "38.00"},
                            {"BB/100", "760.00 (38/5)"}});
    expectRow(rows, "Bob", {{"Hands", "5"},
                            {"VPIP", "40.0 (2/5)"},
                            {"PFR", "20.0 (1/5)"},
                            {"3Bet Preflop", "50.0 (1/2)"},
                            {"Fold to PF 3Bet", "- (0/0)"},
                            {"Att To Steal", "0.0 (0/1)"},
                            {"Fold to Steal", "50.0 (1/2)"},
                            {"CBet Flop", "100.0 (1/1)"},
                            {"Fold to F CBet", "- (0/0)"},
                            {"WTSD", "50.0 (1/2)"},
                            {"WSD", "0.0 (0/1)"},
                            {"WWSF", "0.0 (0/2)"},
                            {"Total AF", "0.50"},
                            {"Total AFq", "25.0 (1/4)"},
                            {"My Currency Won", "-27.50"},
                            {"BB/100", "-550.00 (-27/5)"}});
    expectRow(rows, "Cy", {{"Hands", "4"},
                           {"VPIP", "25.0 (1/4)"},
                           {"PFR", "0.0 (0/4)"},
                           {"3Bet Preflop", "0.0 (0/1)"},
                           {"Att To Steal", "0.0 (0/1)"},
                           {"Fold to Steal", "0.0 (0/1)"},
                           {"Fold to F CBet", "100.0 (1/1)"},
                           {"WTSD", "0.0 (0/1)"},
                           {"WWSF", "0.0 (0/1)"},
                           {"Total AF", "0.00"},
                           {"Total AFq", "0.0 (0/1)"},
                           {"My Currency Won", "-3.50"},
                           {"BB/100", "-87.50 (-3/4)"}});
    expectRow(rows, "Eve", {{"Hands", "4"},
                            {"VPIP", "66.7 (2/3)"},
                            {"PFR", "33.3 (1/3)"},
                            {"Fold to PF 3Bet", "100.0 (1/1)"},
                            {"3Bet Preflop", "- (0/0)"},
                            {"My Currency Won", "-3.50"},
                            {"BB/100", "-87.50 (-3/4)"}});
    expectRow(rows, "Fay", {{"Hands", "4"},
                            {"VPIP", "0.0 (0/4)"},
                            {"3Bet Preflop", "0.0 (0/1)"},
                            {"Att To Steal", "0.0 (0/1)"},
                            {"My Currency Won", "-1.00"},
                            {"BB/100", "-25.00 (-1/4)"}});
    expectRow(rows, "Dee", {{"Hands", "4"}, {"VPIP", "25.0 (1/4)"}, {"Att To Steal", "0.0 (0/1)"},
                            {"My Currency Won", "-2.50"}, {"BB/100", "-62.50 (-2/4)"}});
}

TEST_F(PgShippedStats, TournamentPlayersGetTheFiguresWorkedOutByHand)
{
    const std::map<std::string, Row> rows = report("Tournament Player");
    EXPECT_EQ(rows.size(), 3u);
    expectRow(rows, "Ann", {{"Hands", "2"},
                            {"VPIP", "50.0 (1/2)"},
                            {"PFR", "50.0 (1/2)"},
                            {"Att To Steal", "50.0 (1/2)"},
                            {"CBet Flop", "100.0 (1/1)"},
                            {"WTSD", "100.0 (1/1)"},
                            {"WSD", "100.0 (1/1)"},
                            {"WWSF", "100.0 (1/1)"},
                            {"Total AF", "1.00"},
                            {"Total AFq", "50.0 (1/2)"},
                            {"My Currency Won", "19.00"},
                            {"BB/100", "691.67 (13/2)"}});
    expectRow(rows, "Bob", {{"Hands", "1"},
                            {"VPIP", "0.0 (0/1)"},
                            {"3Bet Preflop", "0.0 (0/1)"},
                            {"Fold to Steal", "100.0 (1/1)"},
                            {"My Currency Won", "-11.00"},
                            {"BB/100", "-66.67 (0/1)"}});
    // Cy's walk is no hand in which he could put money in.
    expectRow(rows, "Cy", {{"Hands", "2"},
                           {"VPIP", "100.0 (1/1)"},
                           {"3Bet Preflop", "0.0 (0/1)"},
                           {"Fold to Steal", "0.0 (0/1)"},
                           {"Fold to F CBet", "0.0 (0/1)"},
                           {"WTSD", "100.0 (1/1)"},
                           {"WSD", "0.0 (0/1)"},
                           {"Total AF", "1.00"},
                           {"Total AFq", "50.0 (1/2)"},
                           {"My Currency Won", "-11.00"},
                           {"BB/100", "-658.33 (-13/2)"}});
}
