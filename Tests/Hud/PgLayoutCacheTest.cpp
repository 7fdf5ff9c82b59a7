// The profile cache on the test server's cache tables: the columns each table holds, the
// player's names that count as cached everywhere, the query type of every statistic of
// every profile, and no change without a database.
#include <gtest/gtest.h>

#include "Core/FontManager.h"
#include "Database/Stats/CacheCatalogue.h"
#include "Database/Stats/PgStatFixture.h"
#include "LayoutFixtures.h"

namespace
{
using Access = LayoutManagerTestAccess;

// Gives each test a LayoutManager whose StatManager holds the catalogue plus the same four
// statistics in the cash and the tournament section, and a database whose cache tables were
// created from them. Tests add profiles, call cacheProfiles() and compare the column sets and
// query types it leaves behind.
class PgLayoutCache : public PgStatFixture
{
protected:
    void SetUp() override
    {
        PgStatFixture::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function alone, so it has
        // to be asked for here before the manager is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        StatManager& stats = *manager.statManager();
        // A cache rebuild would reload the catalogue from the shipped files.
        manager.disconnectSignals();
        CacheCatalogue::fill(stats);
        for (const char* section : {"Cash Player", "Tournament Player"})
        {
            // The prefix picks the table the raw column sums over: "Cash Player" gives
            // sum(cash_hand_player_statistics.amt_rake), the other section the tourney table.
            const wxString prefix = wxString(section).StartsWith("Cash") ? "cash" : "tourney";
            // This column shows up in none of the column sets expected below, which makes "Raked"
            // the case of a statistic the cache tables cannot answer.
            stats.addColumn(section, "amt_rake_live", "sum(" + prefix + "_hand_player_statistics.amt_rake)", false,
                            "", "", 5, StatManager::FLAG_BUILTIN);
            addStat(section, "Won", "amt_won");
            // Needs two columns that end up in different tables: cnt_hands in the standard one,
            // cnt_pfr in the custom one.
            addStat(section, "Pfr Custom", "(cnt_pfr / cnt_hands) * 100");
            addStat(section, "Names", "str_player_name");
            addStat(section, "Raked", "amt_rake_live");
        }
        wxString error;
        SmartPointer<Connection> connection = connections().getConnectionWait("Main", error, "PgLayoutCache", true);
        ASSERT_TRUE(connection) << utf8(error);
        // The columns and statistics above have to be defined by now, since the cache tables are
        // created from what the StatManager holds.
        ASSERT_TRUE(stats.cacheCreate(connection, error, false, false)) << utf8(error);
        // What a change of database loads for the catalogue.
        stats.loadDatabaseTableFields(connection);
    }

    void addStat(const wxString& section, const wxString& name, const wxString& value)
    {
        manager.statManager()->addStat(section, name, "", "", name, value, "", "", 50, 0, StatManager::FLAG_BUILTIN);
    }
    // Puts each statistic into two groups, so a profile shows it twice and the query types must
    // still come out as one entry per name. The position applies to all items of the profile.
    void addProfile(const wxString& name, std::initializer_list<const char*> statistics,
                    LayoutManager::position_type_e position = LayoutManager::POSITION_ALL)
    {
        wxString error;
        manager.addProfile(name, error);
        for (const char* group : {"A", "B"})
        {
            manager.addGroup(name, group, LayoutManager::GROUP_NORMAL, wxString(), wxNullColour, 0,
                             LayoutManager::SHOW_EVERYONE, wxString(), wxString(), true, wxColour(0, 0, 0), 0, 0,
                             wxString(), 0);
            for (const char* stat : statistics)
                manager.addGroupItem(name, group, stat, LayoutManager::ITEM_STAT,
                                     FontManager::inst().getFont(10, 70, 90, 400, false, "Geneva"), wxNullColour,
                                     wxNullColour, 0, wxString(), wxNullColour, wxString(), wxNullColour, 0,
                                     wxString(), LayoutManager::TIMES_OPPS_NONE, 0, 0, true, position, 1,
                                     Array<LayoutManager::cond_fmt>(), LayoutManager::HAS_POSITION_NA,
                                     LayoutManager::BETS_IN_POT_ANY);
        }
    }
    // Returns a copy, so later changes to the profile do not reach it. The profile must have been
    // added before.
    std::map<wxString, int> types(const wxString& profile)
    {
        return manager.findProfileInfo(profile)->statQueryTypes;
    }

    LayoutManager manager;
};

// The columns with the grouping columns every cache table holds.
std::set<wxString> grouped(std::initializer_list<const char*> columns)
{
    std::set<wxString> set = {"position_type", "flg_has_position_f", "flg_has_position_t", "flg_has_position_r",
                              "date_played_year_week"};
    for (const char* column : columns)
        set.insert(column);
    return set;
}

// ... and the player's names, which count as cached in the standard tables.
std::set<wxString> withNames(std::initializer_list<const char*> columns)
{
    std::set<wxString> set = grouped(columns);
    for (const char* name : {"str_player_name_search_real", "str_player_name_real", "str_player_name_search",
                             "str_player_name"})
        set.insert(name);
    return set;
}
} // namespace

TEST_F(PgLayoutCache, EveryStatisticOfEveryProfileGetsItsQueryType)
{
    addProfile("Cash - Mix", {"Won", "Pfr Custom", "Names", "Raked"});
    addProfile("Tournament - Mix", {"Won", "Names"});
    addProfile("Velvane - Internal", {"Won"});
    addProfile("Cash - Positional", {"Won"}, LayoutManager::POSITION_EP);
    ASSERT_TRUE(manager.cacheProfiles());

    // limit_currency is expected for cash and is absent from the tournament set below; the rest of
    // the two standard sets is the same.
    EXPECT_EQ(withNames({"amt_won", "cnt_hands", "limit_currency", "VPIP%"}), Access::cashColumns(manager))
        << "the table's statistic columns, its grouping columns and the player's names";
    EXPECT_EQ(grouped({"cnt_pfr"}), Access::cashCustomColumns(manager));
    EXPECT_EQ(withNames({"amt_won", "cnt_hands", "VPIP%"}), Access::tourneyColumns(manager));
    EXPECT_EQ(grouped({"cnt_pfr"}), Access::tourneyCustomColumns(manager));

    const std::map<wxString, int> mix = types("Cash - Mix");
    // "Won" and "Names" find their columns in the standard set and get 1. "Pfr Custom" needs
    // cnt_pfr from the custom set and gets 2, although cnt_hands is a standard column. "Raked"
    // needs amt_rake_live, which neither set holds, and gets 5.
    EXPECT_EQ((std::map<wxString, int>{{"Won", 1}, {"Pfr Custom", 2}, {"Names", 1}, {"Raked", 5}}), mix)
        << "one entry per name although two groups show each";
    EXPECT_EQ((std::map<wxString, int>{{"Won", 1}, {"Names", 1}}), types("Tournament - Mix"));
    EXPECT_EQ((std::map<wxString, int>{{"Won", 1}}), types("Velvane - Internal")) << "cached as a tournament profile";

    // A positional item is kept under its plain name; its variant is defined by now.
    EXPECT_EQ((std::map<wxString, int>{{"Won", 1}}), types("Cash - Positional"));
    // The three values mirror the position, has-position and bets-in-pot values addProfile gave
    // the item; with others the name would be that of a different variant.
    const wxString positional = manager.statManager()->makeStatPositional(
        "Cash Player", "Won", StatManager::POSITION_EP, StatManager::HAS_POSITION_NA, StatManager::BETS_IN_POT_ANY);
    EXPECT_TRUE(manager.statManager()->hasStat("Cash Player", positional)) << utf8(positional);

    const std::vector<std::string> lines = m_log->lines();
    EXPECT_TRUE(logged("[LayoutManager] Caching profile data."));
    // Comparing at offset 0 tests the start of the line; what follows the colon is left open.
    EXPECT_NE(lines.end(), std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
                  return line.rfind("[LayoutManager] Caching profile data complete: ", 0) == 0;
              }));
}

TEST_F(PgLayoutCache, WithoutADatabaseNothingChanges)
{
    addProfile("Cash - Mix", {"Won"});
    ASSERT_TRUE(manager.cacheProfiles());
    // A copy of the set, so the comparison at the end is with the state before the failed call.
    const std::set<wxString> before = Access::cashColumns(manager);
    // Caching gives "Won" the type 1, so a 4 that is still there afterwards proves the map was not
    // rebuilt.
    manager.findProfileInfo("Cash - Mix")->statQueryTypes["Won"] = 4;

    connections().clearConnections(true);
    connections().setActiveDatabaseName("Nowhere");
    // An EXPECT rather than an ASSERT: the active database is put back on the next line even when
    // this fails.
    EXPECT_FALSE(manager.cacheProfiles());
    connections().setActiveDatabaseName("Main");
    EXPECT_EQ(before, Access::cashColumns(manager));
    EXPECT_EQ(4, types("Cash - Mix").at("Won")) << "the maps stay as they were";
}
