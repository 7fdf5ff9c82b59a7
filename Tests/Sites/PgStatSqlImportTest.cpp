// Statistic statements over hands stored by the real PokerStars import: the statement
// builder's text goes through query execution's filter application, its placeholders
// are filled as a query run fills them, and the figures it gives are those of plain SQL
// over the same tables.
#include <gtest/gtest.h>

#include <string>

#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryFilter.h"
#include "Database/Stats/StatSqlFixture.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/ImportRowsStarsSupport.h"
#include "Sites/ImportStarsRunSupport.h"

namespace
{
using namespace ImportStarsRun;
using StatSqlSupport::list;

const char* const kSummary = R"(PokerStars Tournament #3500000001, No Limit Hold'em
Buy-In: $10.00/$1.00 USD
3 players
Total Prize Pool: $30.00 USD
Tournament started 2024/03/05 18:50:00 ET
Tournament finished 2024/03/05 19:30:00 ET
  1: Ann (Germany), $30.00 (100%)
  2: Cy (France),
  3: Bob (Spain),

You finished in 1st place.
)";

class PgStatSqlImport : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The known tables come from the shipped schema script.
        m_previousApp = Options::getAppDirectory();
        Options::setAppDirectory(VN_SOURCE_DIR);
        StatSqlSupport::fillCatalogue(m_stats);

        std::string text;
        for (const char* hand : {ImportRowsTest::kCashSteal, ImportRowsTest::kSqueeze, ImportRowsTest::kFloat,
                                 ImportRowsTest::kDonk, ImportRowsTest::kAllin, ImportRowsTest::kTourney})
            text += std::string(hand) + "\n\n\n";
        // A second hand of the same tournament, so that per-tournament values would count
        // twice if they were summed over hands.
        text += utf8(wxReplace(wxReplace(ImportRowsTest::kTourney, "#240000000006", "#240000000016"), "19:00:00",
                               "19:05:00")) +
                "\n\n\n";
        const wxString hands = m_folder.file("HH20240305 Alcor IV - $0.50-$1 - USD No Limit Hold'em.txt");
        ASSERT_TRUE(TestSupport::writeFile(hands, text));
        const Tally stored = importFile(hands);
        ASSERT_EQ(stored.stored, 7) << (stored.errorTexts.empty() ? "" : stored.errorTexts[0]);
        const wxString summary = m_folder.file("TS20240305 T3500000001 No Limit Hold'em $10 + $1.txt");
        ASSERT_TRUE(TestSupport::writeFile(summary, kSummary));
        ASSERT_EQ(importFile(summary).summaries, 1);

        wxString error;
        m_connection = manager().getConnectionWait("Main", error, "PgStatSqlImport", true);
        ASSERT_TRUE(m_connection) << utf8(error);
    }
    void TearDown() override
    {
        m_connection.release();
        if (!m_previousApp.empty())
            Options::setAppDirectory(m_previousApp);
        ImportWriterFixture::TearDown();
    }

    // The statement as a query run sends it: line ends and tabs as blanks, the filters
    // applied, the player's search name and site filled in as safe text, the SQL dialect
    // rewritten for the server.
    wxString runnable(const wxString& sql, const QueryFilter& filter, const wxString& section,
                      const Array<wxString>& parms = Array<wxString>())
    {
        wxString text = wxReplace(wxReplace(sql, "\n", " "), "\t", " ");
        bool useCache = false;
        text = Query::applyFilters(text, wxString(), useCache, filter, false, false, Array<wxString>(), section,
                                   wxString());
        for (const wxString& parm : parms)
            text = wxArg(text, vnxSqlSafe(parm));
        return m_connection->fix(text);
    }

    // Every row of the statement, sorted, as PgFixture::rows writes them.
    std::string result(const wxString& statement)
    {
        return rows("SELECT * FROM (" + utf8(statement) + ") AS statement ORDER BY 1, 2");
    }

    wxString build(const wxString& section, std::initializer_list<const char*> columns,
                   std::initializer_list<const char*> filters = {}, bool activePlayer = false,
                   const Array<StatManager::st_override>& options = Array<StatManager::st_override>())
    {
        Array<StatManager::st_override> overrides = options;
        wxString error;
        const wxString sql = m_stats.buildQuerySQL(section, list(columns), list(filters), Array<wxString>(),
                                                   wxString(), activePlayer, true, false, overrides, error, false);
        // With the statistics cache up to date the statement comes with its cache form as
        // well ("CACHE|plain|CACHE BEGIN|cached"): these checks run the plain one.
        const int begin = sql.Find("|CACHE BEGIN|");
        return sql.StartsWith("CACHE|") && begin > 0 ? sql.Mid(6, static_cast<size_t>(begin) - 6) : sql;
    }

    TestSupport::TempDir m_folder;
    wxString m_previousApp;
    StatManager m_stats{"StatSqlImport"};
    SmartPointer<Connection> m_connection;
};

QueryFilter literalFilter(const char* condition)
{
    QueryFilter::group root;
    root.section = "Cash";
    QueryFilter::info entry;
    entry.name = condition;
    root.filters.add(entry);
    return QueryFilter(root);
}
} // namespace

TEST_F(PgStatSqlImport, CashPlayerStatementsGiveThePlainFigures)
{
    const std::string perPlayer =
        rows("SELECT p.player_name, count(s.id_hand), sum(s.amt_won) FROM cash_hand_player_statistics s JOIN player p "
             "ON p.id_player = s.id_player GROUP BY p.player_name ORDER BY 1, 2");
    ASSERT_FALSE(perPlayer.empty());
    const wxString grouped = build("Cash Player", {"str_player_name", "cnt_hands", "amt_won"});
    EXPECT_EQ(perPlayer, result(runnable(grouped, QueryFilter(), "Cash Player"))) << utf8(grouped);

    // The active player, named by search name and site as a run fills them in.
    const std::string search = scalar("SELECT player_name_search FROM player WHERE player_name = 'Ann'");
    const std::string site = scalar("SELECT id_site FROM player WHERE player_name = 'Ann'");
    const std::string ann = rows("SELECT p.player_name, count(s.id_hand), sum(s.amt_won) FROM "
                                 "cash_hand_player_statistics s JOIN player p ON p.id_player = s.id_player WHERE "
                                 "p.player_name = 'Ann' GROUP BY p.player_name");
    const wxString active = build("Cash Player", {"str_player_name", "cnt_hands", "amt_won"}, {}, true);
    EXPECT_EQ(ann, result(runnable(active, QueryFilter(), "Cash Player",
                                   list({search.c_str(), site.c_str()}))))
        << utf8(active);

    // A filter on a non-grouping column becomes HAVING; one on a grouping column stays a
    // statistic filter of the WHERE text.
    const std::string busy = rows("SELECT p.player_name, count(s.id_hand) FROM cash_hand_player_statistics s JOIN "
                                  "player p ON p.id_player = s.id_player WHERE s.id_limit > 0 GROUP BY "
                                  "p.player_name HAVING count(s.id_hand) > 2 ORDER BY 1, 2");
    const wxString having = build("Cash Player", {"str_player_name", "cnt_hands"}, {"cnt_hands > 2", "id_limit > 0"});
    EXPECT_EQ(busy, result(runnable(having, QueryFilter(), "Cash Player"))) << utf8(having);

    // Minimum hands keeps the players with at least that many hands.
    Array<StatManager::st_override> minimum;
    minimum.add(StatManager::st_override{"minhands", "4"});
    const std::string regulars = rows("SELECT p.player_name, count(s.id_hand) FROM cash_hand_player_statistics s "
                                      "JOIN player p ON p.id_player = s.id_player GROUP BY p.player_name HAVING "
                                      "count(s.id_hand) >= 4 ORDER BY 1, 2");
    const wxString minhands = build("Cash Player", {"str_player_name", "cnt_hands"}, {}, false, minimum);
    EXPECT_EQ(regulars, result(runnable(minhands, QueryFilter(), "Cash Player"))) << utf8(minhands);
}

TEST_F(PgStatSqlImport, OptionalTablesComeInWhenAFilterNeedsThem)
{
    const std::string bigPots = rows("SELECT p.player_name, count(s.id_hand) FROM cash_hand_player_statistics s JOIN "
                                     "player p ON p.id_player = s.id_player JOIN cash_hand_summary h ON h.id_hand = "
                                     "s.id_hand WHERE h.amt_pot > 20 GROUP BY p.player_name ORDER BY 1, 2");
    const wxString sql = build("Cash Player", {"str_player_name", "cnt_hands"});
    EXPECT_EQ(bigPots, result(runnable(sql, literalFilter("@cash_hand_summary.amt_pot > 20"), "Cash Player")))
        << utf8(sql);

    // The flop actions through their aliased lookup table.
    const std::string flopBets = rows("SELECT sum(CASE WHEN a.action LIKE 'B%' THEN 1 ELSE 0 END) FROM "
                                      "cash_hand_player_statistics s JOIN lookup_actions a ON a.id_action = "
                                      "s.id_action_f");
    const wxString actions = build("Cash Player", {"cnt_f_bet_actions"});
    EXPECT_EQ(flopBets, rows("SELECT * FROM (" + utf8(runnable(actions, QueryFilter(), "Cash Player")) + ") AS x"))
        << utf8(actions);
}

TEST_F(PgStatSqlImport, TournamentSumsCountEachTournamentOnce)
{
    // Per player: the tournament hands, the buy-in once per tournament, the tournaments.
    const std::string expected =
        rows("SELECT p.player_name, count(s.id_hand), (SELECT sum(t.amt_buyin) FROM tourney_summary t WHERE "
             "t.id_tourney IN (SELECT DISTINCT x.id_tourney FROM tourney_hand_player_statistics x WHERE x.id_player "
             "= p.id_player)), count(DISTINCT s.id_tourney) FROM tourney_hand_player_statistics s JOIN player p ON "
             "p.id_player = s.id_player GROUP BY p.player_name, p.id_player ORDER BY 1, 2");
    ASSERT_EQ("Ann,2,10.00,1|Bob,2,10.00,1|Cy,2,10.00,1", expected);
    const wxString sql = build("Tournament Player", {"str_player_name", "cnt_hands", "amt_buyin", "cnt_tourneys"});
    ASSERT_TRUE(sql.Contains("tnySumGroup")) << utf8(sql);
    EXPECT_EQ(expected, result(runnable(sql, QueryFilter(), "Tournament Player"))) << utf8(sql);

    // A sum of tourney_results alone: the prize once per tournament.
    const std::string prizes = rows("SELECT p.player_name, (SELECT count(*) FROM tourney_hand_player_statistics x WHERE "
                                    "x.id_player = p.id_player), r.amt_won FROM tourney_results r JOIN player p ON "
                                    "p.id_player = r.id_player ORDER BY 1, 2");
    const wxString prize = build("Tournament Player", {"str_player_name", "cnt_hands", "amt_prize"});
    ASSERT_TRUE(prize.Contains("tnySumGroup")) << utf8(prize);
    EXPECT_EQ(prizes, result(runnable(prize, QueryFilter(), "Tournament Player"))) << utf8(prize);

    // Each player has two tournament hands and five cash hands: a minimum of three hands
    // counted in the tournament's own table keeps nobody.
    const std::string hands = rows("SELECT count(*) FROM tourney_hand_player_statistics s WHERE (SELECT count(*) FROM "
                                   "tourney_hand_player_statistics x WHERE x.id_player = s.id_player) >= 3");
    ASSERT_EQ("0", hands);
    const wxString minimum = build("Tournament Player", {"cnt_hands"}, {}, false, [] {
        Array<StatManager::st_override> options;
        options.add(StatManager::st_override{"minhands", "3"});
        return options;
    }());
    EXPECT_EQ(hands, rows("SELECT * FROM (" + utf8(runnable(minimum, QueryFilter(), "Tournament Player")) + ") AS x"))
        << utf8(minimum);
}
