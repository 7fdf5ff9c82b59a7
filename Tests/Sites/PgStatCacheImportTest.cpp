// The player-statistics cache over hands stored by the real PokerStars import: whatever
// brought the cache up to date (a rebuild, the incremental update after each import, a
// ranged update of weeks, a merge of two players), the cache pair of a player statement,
// cache rows plus the hands above the watermark, gives each player the figures the plain
// statement gives over all hands.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryFilter.h"
#include "Database/Stats/CacheCatalogue.h"
#include "Database/Stats/StatSqlFixture.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/ImportRowsStarsSupport.h"
#include "Sites/ImportStarsRunSupport.h"

namespace
{
using namespace ImportStarsRun;
using StatSqlSupport::list;

// Per player (and currency): the numbers of one statement's row.
using Figures = std::map<std::string, std::vector<double>>;

class PgStatCacheImport : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_previousApp = Options::getAppDirectory();
        Options::setAppDirectory(VN_SOURCE_DIR);
        CacheCatalogue::fill(m_stats);
        // The program's catalogue reloads its files when the cache is re-created; this
        // one is the test's own.
        m_stats.disconnectSignals();
        wxString error;
        m_connection = manager().getConnectionWait("Main", error, "PgStatCacheImport", true);
        ASSERT_TRUE(m_connection) << utf8(error);
        ASSERT_TRUE(m_stats.cacheCreate(m_connection, error, true, false)) << utf8(error);
    }
    void TearDown() override
    {
        m_connection.release();
        if (!m_previousApp.empty())
            Options::setAppDirectory(m_previousApp);
        ImportWriterFixture::TearDown();
    }

    void importHands(const char* name, std::initializer_list<const char*> hands)
    {
        std::string text;
        for (const char* hand : hands)
            text += std::string(hand) + "\n\n\n";
        const wxString path = m_folder.file(name);
        ASSERT_TRUE(TestSupport::writeFile(path, text));
        const Tally stored = importFile(path);
        ASSERT_EQ(stored.stored, static_cast<int>(hands.size()))
            << (stored.errorTexts.empty() ? "" : stored.errorTexts[0]);
    }

    wxString runnable(const wxString& sql) { return StatSqlSupport::runnable(*m_connection, sql); }

    // Rows keyed by their text columns; numbers in order.
    Figures figures(const wxString& statement)
    {
        Figures out;
        wxString error;
        SmartPointer<ResultSet> rows = m_connection->execute(statement, error, nullptr);
        EXPECT_TRUE(rows) << utf8(error) << "\n" << utf8(statement);
        if (!rows)
            return out;
        while (rows->next())
        {
            std::string key;
            std::vector<double> numbers;
            for (int c = 0; c < rows->getColumnCount(); ++c)
            {
                const wxString value = rows->getString(c);
                double number = 0;
                if (value.ToCDouble(&number))
                    numbers.push_back(number);
                else
                    key += utf8(value) + "|";
            }
            // An aggregate over no hand at all is one row of NULLs.
            if (key.find_first_not_of('|') == std::string::npos && !key.empty())
                continue;
            out[key] = numbers;
        }
        return out;
    }

    static std::string shown(const Figures& figures)
    {
        std::string text;
        for (const auto& [key, numbers] : figures)
        {
            text += key;
            for (double n : numbers)
                text += wxString::Format("%.2f,", n).utf8_str().data();
            text += " ";
        }
        return text;
    }

    // A pair against its plain figures: cache rows plus the hands above the watermark,
    // player by player.
    void expectPairMatches(const wxString& hands, const wxString& cache, const Array<wxString>& parms = {})
    {
        auto filled = [&](wxString text) {
            text = runnable(text);
            for (const wxString& parm : parms)
                text = wxArg(text, vnxSqlSafe(parm));
            return text;
        };
        const Figures plain = figures(filled(hands));
        ASSERT_FALSE(plain.empty()) << utf8(hands);
        Figures combined = figures(filled(cache));
        for (const auto& [key, numbers] : figures(filled(wxReplace(wxReplace(hands, "{FILTERREQ:cash_cache}", ""),
                                                                   "{FILTERREQ:tourney_cache}", ""))))
        {
            std::vector<double>& sum = combined[key];
            sum.resize(numbers.size());
            for (size_t i = 0; i < numbers.size(); ++i)
                sum[i] += numbers[i];
        }
        EXPECT_EQ(shown(plain), shown(combined)) << utf8(cache);
    }

    void expectPairMatchesPlain(const char* when)
    {
        SCOPED_TRACE(when);
        const Array<wxString> columns = list({"str_player_name", "cnt_hands", "amt_won", "VPIP%", "cnt_pfr",
                                              "limit_currency"});
        Array<StatManager::st_override> overrides;
        wxString error;
        const wxString pair = m_stats.buildQuerySQL("Cash Player", columns, Array<wxString>(), Array<wxString>(),
                                                    wxString(), false, true, false, overrides, error, false);
        ASSERT_TRUE(pair.StartsWith("CACHE|")) << utf8(pair);
        const int split = pair.Find("|CACHE BEGIN|");
        ASSERT_NE(split, wxNOT_FOUND);
        expectPairMatches(pair.Mid(6, static_cast<size_t>(split - 6)), pair.Mid(static_cast<size_t>(split + 13)));
    }

    int playerId(const char* name)
    {
        return std::stoi(scalar(std::string("SELECT id_player FROM player WHERE player_name = '") + name + "'"));
    }

    TestSupport::TempDir m_folder;
    wxString m_previousApp;
    StatManager m_stats{"StatCacheImport"};
    SmartPointer<Connection> m_connection;
};
} // namespace

TEST_F(PgStatCacheImport, ThePairGivesThePlainFiguresAfterEveryKindOfUpdate)
{
    using namespace ImportRowsTest;
    wxString error;
    importHands("HH20240305 Alcor IV - $0.50-$1 - USD No Limit Hold'em.txt", {kCashSteal, kSqueeze});
    ASSERT_TRUE(m_stats.cacheUpdate(m_connection, false, error)) << utf8(error);
    expectPairMatchesPlain("after the first incremental update");
    EXPECT_EQ(scalar("SELECT max(id_hand) FROM cash_hand_summary"),
              scalar("SELECT setting_value FROM settings WHERE setting_name = 'cache_update:cash'"));

    importHands("HH20240305 Alcor V - $0.50-$1 - USD No Limit Hold'em.txt", {kFloat, kDonk});
    expectPairMatchesPlain("with two hands above the watermark");
    ASSERT_TRUE(m_stats.cacheUpdate(m_connection, false, error)) << utf8(error);
    // Without its watermark row the update would run no function and never fill the
    // cache again: the row comes back and the hands above it are folded in.
    exec("DELETE FROM settings WHERE setting_name = 'cache_update:cash'");
    importHands("HH20240305 Alcor VI - $0.50-$1 - USD No Limit Hold'em.txt", {kAllin});
    ASSERT_TRUE(m_stats.cacheUpdate(m_connection, false, error)) << utf8(error);
    expectPairMatchesPlain("after incremental updates of three batches");

    ASSERT_TRUE(m_stats.cacheRebuild(m_connection, error, false)) << utf8(error);
    expectPairMatchesPlain("after a rebuild");

    // A ranged update recomputes what was spoilt, in the weeks it is given.
    exec("UPDATE cash_cache SET cnt_hands = cnt_hands + 100, amt_won = amt_won + 5");
    const int week = std::stoi(scalar("SELECT DISTINCT vn_year_week(date_played) FROM cash_hand_player_statistics"));
    Array<int> players;
    for (const char* name : {"Ann", "Bob", "Cy"})
        players.add(playerId(name));
    {
        wxString ignored;
        SmartPointer<ResultSet> others = m_connection->execute(
            "SELECT id_player FROM player WHERE player_name NOT IN ('Ann', 'Bob', 'Cy')", ignored, nullptr);
        while (others && others->next())
            players.add(others->getInt(0));
    }
    Array<int> weeks;
    weeks.add(5);
    weeks.add(6);
    ASSERT_TRUE(m_stats.cacheUpdate(m_connection, false, error, players, weeks)) << utf8(error);
    EXPECT_NE("0", scalar("SELECT count(*) FROM cash_cache WHERE cnt_hands > 100"))
        << "the weeks '{5,6}' hold no hand and leave the other weeks alone";
    weeks.add(week);
    ASSERT_TRUE(m_stats.cacheUpdate(m_connection, false, error, players, weeks)) << utf8(error);
    expectPairMatchesPlain("after a ranged update of the hands' week");

    // Xia's hands become Cy's (they never sat at the same hand), and so do the cache
    // rows.
    const wxString other = wxReplace(wxReplace(wxReplace(wxReplace(kCashSteal, "#240000000001", "#240000000101"),
                                                         "Ann", "Zoe"),
                                               "Bob", "Yan"),
                                     "Cy", "Xia");
    importHands("HH20240305 Alcor VII - $0.50-$1 - USD No Limit Hold'em.txt", {other.utf8_str().data()});
    ASSERT_TRUE(m_stats.cacheUpdate(m_connection, false, error)) << utf8(error);
    const std::string into = std::to_string(playerId("Cy"));
    const std::string from = std::to_string(playerId("Xia"));
    exec("UPDATE cash_hand_player_statistics SET id_player = " + into + " WHERE id_player = " + from);
    exec("UPDATE cash_cache SET amt_won = NULL WHERE id_player = " + from + " AND amt_won = 0");
    ASSERT_TRUE(m_stats.cacheMergePlayers(m_connection, std::stoi(into), std::stoi(from), error)) << utf8(error);
    EXPECT_EQ("0", scalar("SELECT count(*) FROM cash_cache WHERE id_player = " + from));
    EXPECT_EQ("0", scalar("SELECT count(*) FROM cash_cache WHERE limit_currency IS NULL"));
    expectPairMatchesPlain("after merging two players");
}

TEST_F(PgStatCacheImport, TheWriterKeepsTheCacheCurrentAfterEachImport)
{
    using namespace ImportRowsTest;
    wxString error;
    // The cache has caught up with the (empty) database, so the writer updates it itself.
    ASSERT_TRUE(m_stats.cacheComplete(m_connection, false));
    importHands("HH20240305 Alcor IV - $0.50-$1 - USD No Limit Hold'em.txt", {kCashSteal, kSqueeze, kFloat});
    EXPECT_TRUE(m_stats.cacheComplete(m_connection, false));
    EXPECT_EQ(scalar("SELECT max(id_hand) FROM cash_hand_summary"),
              scalar("SELECT setting_value FROM settings WHERE setting_name = 'cache_update:cash'"));
    expectPairMatchesPlain("after the writer's own update");
}

// Two updates of the cache at once, as when the writer's update meets another: the second
// waits for the first, and the hands are folded in once.
TEST_F(PgStatCacheImport, UpdatesRunningAtOnceFoldTheHandsInOnce)
{
    using namespace ImportRowsTest;
    importHands("HH20240305 Alcor IV - $0.50-$1 - USD No Limit Hold'em.txt", {kCashSteal, kSqueeze, kFloat});
    // Back to a cache that has read nothing yet.
    exec("DELETE FROM cash_cache; UPDATE settings SET setting_value = '0' WHERE setting_name = 'cache_update:cash'");

    PGconn* first = PQconnectdb(conninfo().c_str());
    PGconn* second = PQconnectdb(conninfo().c_str());
    ASSERT_EQ(PQstatus(first), CONNECTION_OK) << PQerrorMessage(first);
    ASSERT_EQ(PQstatus(second), CONNECTION_OK) << PQerrorMessage(second);
    const auto run = [](PGconn* c, const char* sql) {
        PGresult* r = PQexec(c, sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
        return ok;
    };
    // The first update done but not yet committed; the second one starts meanwhile.
    ASSERT_TRUE(run(first, "BEGIN")) << PQerrorMessage(first);
    ASSERT_TRUE(run(first, "SELECT update_cash_cache()")) << PQerrorMessage(first);
    ASSERT_EQ(PQsendQuery(second, "SELECT update_cash_cache()"), 1) << PQerrorMessage(second);
    // It waits for the first one's lock.
    bool waiting = false;
    for (int i = 0; i < 400 && !waiting; ++i)
    {
        waiting = scalar("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted") == "1";
        if (!waiting)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_TRUE(waiting) << "the second update runs beside the first";
    ASSERT_TRUE(run(first, "COMMIT")) << PQerrorMessage(first);
    bool ok = true;
    while (PGresult* r = PQgetResult(second))
    {
        ok = ok && PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
    }
    EXPECT_TRUE(ok) << PQerrorMessage(second);
    PQfinish(first);
    PQfinish(second);
    expectPairMatchesPlain("after two updates at once");
}

// The shipped catalogue's player reports: every one whose query comes with a cache form
// gives the same figures from the cache as from the hands.
TEST_F(PgStatCacheImport, TheShippedPlayerReportsReadTheCacheAsTheHands)
{
    using namespace ImportRowsTest;
    m_stats.loadStats();
    ASSERT_FALSE(m_stats.getReports("Cash Player").isEmpty()) << "the shipped catalogue is missing";
    wxString error;
    ASSERT_TRUE(m_stats.cacheCreate(m_connection, error, true, false)) << utf8(error);
    importHands("HH20240305 Alcor IV - $0.50-$1 - USD No Limit Hold'em.txt",
                {kCashSteal, kSqueeze, kFloat, kDonk, kAllin, kTourney});
    ASSERT_TRUE(m_stats.cacheRebuild(m_connection, error, false)) << utf8(error);
    const wxString other = wxReplace(wxReplace(kCashSteal, "#240000000001", "#240000000101"), "18:30:00",
                                     "18:50:00");
    importHands("HH20240305 Alcor VII - $0.50-$1 - USD No Limit Hold'em.txt", {other.utf8_str().data()});

    const Array<wxString> ann = list({scalar("SELECT player_name_search FROM player WHERE player_name = 'Ann'").c_str(),
                                      scalar("SELECT id_site FROM player WHERE player_name = 'Ann'").c_str()});
    int checked = 0;
    for (const char* section : {"Cash Player", "Tournament Player"})
    {
        for (const wxString& report : m_stats.getReports(section))
        {
            StatManager::query_info info;
            m_stats.buildQuery(section, report, false, info, 0);
            if (info.cache_sql.empty())
                continue;
            SCOPED_TRACE(utf8(wxString(section) + "/" + report));
            ++checked;
            expectPairMatches(info.sql, info.cache_sql, ann);
        }
    }
    EXPECT_GT(checked, 0) << "no shipped player report reads the cache";
}
