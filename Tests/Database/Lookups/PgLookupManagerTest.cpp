// The lookup manager against a database the program made itself: the load of every
// cache when the database becomes active, what a failing step leaves, the table types it
// adds, and the player and tournament questions it asks straight of the database.
#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/Options.h"
#include "Core/Signals.h"
#include "Database/ConnectionManager.h"
#include "Database/LogCapture.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/PostgresConnection.h"
#include "Database/Lookups/PgMadeDatabase.h"

namespace
{
LookupManager& lookups()
{
    return LookupManager::sm_inst;
}

std::string ids(const Array<int>& list)
{
    std::string out;
    for (const int id : list)
        out += (out.empty() ? "" : ",") + std::to_string(id);
    return out;
}

// Every value a signal carried; optionally reads a cache from inside the slot, as the
// filter bar does when the stakes change.
class IdRecorder
{
public:
    IdRecorder(Signal_1<int>& signal, bool readInSlot)
        : m_read(readInSlot)
        , m_slot(signal.connect(new SlotT_MemFunc<IdRecorder, int>(&signal, this, &IdRecorder::changed)))
    {
    }
    void changed(int id)
    {
        values.push_back(id);
        if (m_read)
            readInSlot.push_back(utf8(lookups().getLimitDesc(id)));
    }
    std::vector<int> values;
    std::vector<std::string> readInSlot;

private:
    bool m_read;
    Slot m_slot;
};
} // namespace

class PgLookupManager : public PgMadeDatabase
{
protected:
    // Three limits in the stakes order of the load (big blind descending): the last row
    // read is the smallest.
    void storeLimits()
    {
        run("Made", "INSERT INTO cash_limit (id_limit, limit_name, id_gametype, limit_currency, amt_sb, amt_bb, "
                    "flg_nlpl, id_filter) VALUES (500, '$1/$2 NL (6 max)', 1, 'USD', 1, 2, true, 20), "
                    "(7, '$0.10/$0.25 NL', 1, 'USD', 0.1, 0.25, true, 4), (12, '$5/$10', 1, 'USD', 5, 10, false, 0)");
        run("Made", "INSERT INTO tourney_blinds (id_blinds, blinds_name, id_gametype, amt_sb, amt_bb) VALUES "
                    "(3, '50/100 NL', 1, 50, 100), (1, '10/20 NL', 1, 10, 20), (2, '25/50 NL', 1, 25, 50)");
    }
};

TEST_F(PgLookupManager, ActivationLoadsEveryCache)
{
    storeLimits();
    run("Made", "INSERT INTO tourney_table_type VALUES (5, 'MTT 2-Table (6 max)', 2, 6, 'N', ''), "
                "(4, 'MTT', 0, 10, 'N', ''), (3, 'STT Turbo SNG', 1, 10, 'T', 'S')");
    // The highest ids ever seen only grow, also over what other tests of this program
    // added before.
    const int nextLimit = std::max(lookups().getNextLimitId(), 501);
    const int blindMax = std::max(lookups().getBlindIdMax(), 3);
    IdRecorder limits(lookups().m_limitsChanged, true);
    IdRecorder blinds(lookups().m_blindsChanged, false);
    activate("Made");

    EXPECT_TRUE(lookups().isLoaded());
    // One signal, with the last row read; the getter in the slot runs on the loading
    // thread, which holds the lock, and neither waits nor loads again.
    EXPECT_EQ(limits.values, std::vector<int>{7});
    EXPECT_EQ(limits.readInSlot, std::vector<std::string>{"$0.10/$0.25 NL"});
    EXPECT_EQ(blinds.values, std::vector<int>{3});
    EXPECT_EQ(ids(lookups().getLimits(false)), "12,500,7");
    EXPECT_EQ(ids(lookups().getBlinds(false)), "1,2,3");
    EXPECT_EQ(utf8(lookups().getLimitDesc(500)), "$1/$2 NL (6 max)");
    EXPECT_NEAR(lookups().getLimitBetBig(7), 0.25, 1e-6);
    EXPECT_EQ(lookups().getLimitId("$5/$10"), 12);
    EXPECT_EQ(lookups().getNextLimitId(), nextLimit);
    EXPECT_EQ(lookups().getBlindIdMax(), blindMax);
    EXPECT_EQ(utf8(lookups().getHandName(1)), "High Card, Two");
    // The placeholder first, then one table before none before two.
    EXPECT_EQ(ids(lookups().getTableTypes()), "0,3,4,5");
    EXPECT_EQ(utf8(lookups().getTableTypeDesc(0)), "N/A");
    EXPECT_EQ(lookups().getTourneyType("N/A"), 0);
    EXPECT_EQ(utf8(lookups().getPosition(2, 9)), "SB");
    EXPECT_EQ(utf8(lookups().getPosition(2, 7)), "");
}

TEST_F(PgLookupManager, RepairsAMissingPlaceholderTableType)
{
    run("Made", "DELETE FROM tourney_table_type; INSERT INTO tourney_table_type VALUES (3, 'STT', 1, 10, '', '')");
    run("Made", "INSERT INTO tourney_summary (id_tourney, id_gametype, id_site, id_table_type, id_tourney_type, "
                "tourney_no, amt_buyin, currency) VALUES (1, 1, 100, -1, 0, '77', 1, 'USD')");
    activate("Made");
    EXPECT_TRUE(m_log->has("LookupManager::loadTableType", "repairing tourney_table_type"));
    EXPECT_EQ(ids(lookups().getTableTypes()), "0,3");
    EXPECT_EQ(scalarOn("SELECT description FROM tourney_table_type WHERE id_table_type = 0"), "N/A");
    EXPECT_EQ(scalarOn("SELECT id_table_type FROM tourney_summary WHERE tourney_no = '77'"), "0");
}

TEST_F(PgLookupManager, AFailingStepKeepsWhatTheEarlierStepsLoaded)
{
    storeLimits();
    const int nextLimit = std::max(lookups().getNextLimitId(), 501);
    activate("Made");
    ASSERT_TRUE(lookups().isLoaded());

    // The suite's own database has limits, blind levels and nothing else.
    run("Suite", "CREATE TABLE cash_limit (id_limit smallint, limit_name text, id_gametype smallint, limit_currency "
                 "text, amt_sb numeric, amt_bb numeric, flg_nlpl boolean, flg_lo boolean, flg_fr boolean, flg_sh "
                 "boolean, flg_hu boolean, id_filter integer)");
    run("Suite", "CREATE TABLE tourney_blinds (id_blinds smallint, blinds_name text, id_gametype smallint, amt_sb "
                 "numeric, amt_bb numeric, flg_nlpl boolean, flg_lo boolean, flg_fr boolean, flg_sh boolean, flg_hu "
                 "boolean, id_filter integer)");
    run("Suite", "INSERT INTO cash_limit VALUES (10, 'EUR 1/2', 1, 'EUR', 1, 2, false, false, false, false, false, 0)");
    lookups().load(connection("Suite"));

    EXPECT_TRUE(m_log->has("LookupManager", "Unable to load hand ranks. Reason: "));
    EXPECT_TRUE(lookups().isLoaded());
    EXPECT_EQ(ids(lookups().getLimits(false)), "10");
    EXPECT_EQ(ids(lookups().getBlinds(false)), "");
    // A load never lowers the highest id ever seen.
    EXPECT_EQ(lookups().getNextLimitId(), nextLimit);
    EXPECT_EQ(utf8(lookups().getHandName(1)), "High Card, Two");
    EXPECT_EQ(ids(lookups().getTableTypes()), "0");

    run("Suite", "CREATE TABLE lookup_hand_ranks (id_hand_rank smallint, id_group smallint, group_name text, "
                 "group_details text)");
    run("Suite", "CREATE TABLE tourney_table_type (id_table_type smallint, description text, val_tables smallint, "
                 "val_seats smallint, val_speed text, val_flags text)");
    lookups().load(connection("Suite"));
    EXPECT_TRUE(m_log->has("LookupManager", "Unable to load tourney table types. Reason: "));
    EXPECT_EQ(utf8(lookups().getHandName(1)), " ");
}

TEST_F(PgLookupManager, AddTableTypeStoresEachDescriptionOnce)
{
    activate("Made");
    EXPECT_EQ(lookups().addTableType("", 1, 9, "T", "S"), 0);

    const int turbo = lookups().addTableType("STT Turbo SNG", 1, 9, "T", "S");
    EXPECT_GT(turbo, 0);
    EXPECT_EQ(scalarOn("SELECT val_seats FROM tourney_table_type WHERE description = 'STT Turbo SNG'"), "10");
    EXPECT_EQ(lookups().addTableType("STT Turbo SNG", 1, 9, "T", "S"), turbo);
    EXPECT_EQ(scalarOn("SELECT count(*) FROM tourney_table_type WHERE description = 'STT Turbo SNG'"), "1");

    // Hand-history text with a quote and a backslash stays one literal.
    const wxString odd = "MTT O'Brien \\ Cup";
    SmartPointer<Connection> own = connection("Made");
    const int oddId = lookups().addTableType(own, odd, 0, 10, "N", "");
    EXPECT_GT(oddId, turbo);
    EXPECT_EQ(lookups().getTableType(own, odd), oddId);
    EXPECT_EQ(lookups().getTableType(odd), -1); // the connection form leaves the cache alone

    // Two threads adding at once draw different identifiers.
    int first = 0;
    int second = 0;
    std::thread a([&] { first = lookups().addTableType("MTT (6 max) BOUNTY", 0, 6, "N", "B"); });
    std::thread b([&] { second = lookups().addTableType("MTT (6 max) REBUY", 0, 6, "N", "R"); });
    a.join();
    b.join();
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(lookups().getTableType("MTT (6 max) BOUNTY"), first);
    // The same new description from two threads at once is stored once.
    std::thread c([&] { first = lookups().addTableType("MTT (6 max) DEEP", 0, 6, "N", "d"); });
    std::thread d([&] { second = lookups().addTableType("MTT (6 max) DEEP", 0, 6, "N", "d"); });
    c.join();
    d.join();
    EXPECT_EQ(first, second);
    EXPECT_EQ(scalarOn("SELECT count(*) FROM tourney_table_type WHERE description = 'MTT (6 max) DEEP'"), "1");
    EXPECT_EQ(lookups().getAllTableTypeMatches(0, 6, "N", " R ").getCount(), 1);
}

TEST_F(PgLookupManager, PlayersAndAliasesWithQuotesAndBackslashes)
{
    activate("Made");
    run("Made", "INSERT INTO player (id_player, id_site, player_name, player_name_search, id_player_alias) VALUES "
                "(1, 100, 'Hero', 'hero', 0), (2, 100, E'O''Neil\\\\x', E'o''neil\\\\x', 1), "
                "(3, 100, 'Ghost', 'ghost', 4), (4, 0, 'Nowhere', 'nowhere', 0)");
    const wxString odd = "O'Neil\\X";
    EXPECT_EQ(lookups().getPlayerId("Made", "Hero", 100), 1);
    EXPECT_EQ(lookups().getPlayerId("Made", "hero", 100), 1);
    EXPECT_EQ(lookups().getPlayerId("Made", odd, 100), 2);
    EXPECT_EQ(lookups().getPlayerId("Made", "Hero", 101), -1);
    EXPECT_EQ(lookups().getPlayerId("Nobody", "Hero", 100), -1);

    wxString name = "unchanged";
    int site = -7;
    EXPECT_TRUE(lookups().getPlayer("Made", 2, name, site));
    EXPECT_EQ(utf8(name), "O'Neil\\x");
    EXPECT_EQ(site, 100);

    EXPECT_TRUE(lookups().isPlayerAliased("Made", odd, 100));
    EXPECT_FALSE(lookups().isPlayerAliased("Made", "Hero", 100));
    EXPECT_FALSE(lookups().isPlayerAliased("Made", "Stranger", 100));

    name = "unchanged";
    site = -7;
    EXPECT_TRUE(lookups().getPlayerAlias("Made", odd, 100, name, site));
    EXPECT_EQ(utf8(name), "Hero");
    // An alias whose target has site 0 is no alias, and the outputs stay.
    name = "unchanged";
    EXPECT_FALSE(lookups().getPlayerAlias("Made", "Ghost", 100, name, site));
    EXPECT_EQ(utf8(name), "unchanged");
}

TEST_F(PgLookupManager, TournamentNumbersAndDetails)
{
    run("Made", "INSERT INTO tourney_table_type VALUES (3, 'STT Turbo', 1, 10, 'T', '')");
    run("Made", "INSERT INTO tourney_summary (id_tourney, id_gametype, id_site, id_table_type, id_tourney_type, "
                "tourney_no, amt_buyin, amt_fee, amt_bounty, amt_bounty_val, currency) VALUES "
                "(1, 1, 100, 3, 0, '55', 5.5, 0.5, 2, 0, 'USD'), (2, 1, 100, 3, 0, '10', 10, 1, 0, 0, 'USD'), "
                "(3, 1, 200, 3, 0, '10', 1000, 0, 0, 0, 'USD'), (4, 1, 100, 3, 0, E'7''x', 1, 0, 0, 0, 'USD')");
    activate("Made");

    const struct
    {
        const char* number;
        int site;
        const char* details;
    } cases[] = {
        {"55", 100, "STT Turbo $5.50+$2+$0.50"},
        {"10", 100, "STT Turbo $10+$1"},
        {"10", 200, "STT Turbo $1,000+$0"},
        {"7'x", 100, "STT Turbo $1+$0"},
        {"99", 100, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.number);
        SmartPointer<Connection> none;
        EXPECT_EQ(utf8(lookups().getTourneyDetails(none, wxString::FromUTF8(c.number), c.site)), c.details);
        EXPECT_TRUE(none); // the caller holds the connection it was given
    }

    SmartPointer<Connection> own = connection("Made");
    Array<wxString> numbers;
    Array<int> sites;
    EXPECT_EQ(ids(lookups().getTourneyIds(own, numbers, sites)), "");
    numbers.add("10");
    sites.add(-1);
    numbers.add("7'x");
    sites.add(100);
    const Array<int> found = lookups().getTourneyIds(own, numbers, sites);
    EXPECT_EQ(found.getCount(), 3);
}
