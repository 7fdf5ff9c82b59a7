// Statistic types and what decides them: which columns the player-statistics cache can
// hold, which read the live tables, the cached type and when it is computed again, and
// the statistics that reports and the HUD of a site leave out.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Database/LogCapture.h"
#include "Database/Stats/StatManager.h"

namespace
{
using Section = StatManager::st_section;

std::string u(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

std::string joined(const Array<wxString>& names)
{
    std::string out;
    for (const wxString& name : names)
        out += (out.empty() ? "" : ",") + u(name);
    return out;
}

Array<Section> cashPlayer()
{
    Array<Section> set;
    Section section;
    section.m_name = section.m_name2 = "Cash Player";
    set.add(section);
    return set;
}

class StatTypes : public ::testing::Test
{
protected:
    void SetUp() override { m_stats.installSets(cashPlayer(), cashPlayer(), cashPlayer()); }
    void column(const wxString& name, const wxString& expression, bool groupBy = false,
                int flags = StatManager::FLAG_BUILTIN)
    {
        m_stats.addColumn("Cash Player", name, expression, groupBy, "", "", 3, flags);
    }
    void stat(const wxString& name, const wxString& value, int flags = StatManager::FLAG_BUILTIN)
    {
        m_stats.addStat("Cash Player", name, "", "", "", value, "", "", 0, 0, flags);
    }
    bool logged(const std::string& line) const
    {
        const std::vector<std::string> lines = m_log.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    LogCapture m_log;
    StatManager m_stats{"Types"};
};
} // namespace

TEST_F(StatTypes, CacheableColumns)
{
    const std::string name54(54, 'n');
    const std::string name55(55, 'n');
    const struct
    {
        std::string name;
        const char* expression;
        bool groupBy;
        bool cacheable;
        const char* reason; // the logged reason, or nullptr
    } rows[] = {
        {name54, "sum(cash_hand_player_statistics.cnt_p_raise)", false, true, nullptr},
        {name55, "sum(cash_hand_player_statistics.cnt_p_raise)", false, false, " (Name Too Long)"},
        {"9lives", "sum(cash_hand_player_statistics.cnt_p_raise)", false, false, nullptr},
        {"cnt_vpip", "sum(if[cash_hand_player_statistics.flg_vpip, 1, 0])", false, true, nullptr},
        {"id_holecard", "cash_hand_player_statistics.id_holecard", false, false, " (Not an Aggregate)"},
        {"cnt_position", "sum(if[lookup_positions.flg_bb, 1, 0])", false, false,
         " (Excluded: lookup_positions or sub-query)"},
        {"cnt_distinct", "count( DISTINCT cash_hand_summary.id_table)", false, false,
         " (Excluded: lookup_positions or sub-query)"},
        {"cnt_live", "sum(live_cash_table.cnt_hands)", false, false, " (Excluded: lookup_positions or sub-query)"},
        // Grouping columns: only the limit currency, as one plain field.
        {"limit_currency", "cash_limit.limit_currency", true, true, nullptr},
        {"limit_currency", "cash_limit.limit_currency || 'x'", true, false, nullptr},
        {"limit_name", "cash_limit.limit_name", true, false, nullptr},
        {"", "sum(1)", false, false, nullptr},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name + " = " + row.expression);
        const wxString name = wxString::FromUTF8(row.name);
        if (!name.empty())
            column(name, row.expression, row.groupBy);
        EXPECT_EQ(m_stats.isColumnCacheable("Cash Player", name, false), row.cacheable);
        if (row.reason)
        {
            const std::string line = "[StatManager] Cannot Cache: " + row.name + row.reason;
            EXPECT_FALSE(logged(line)) << "logged without logReasons";
            EXPECT_FALSE(m_stats.isColumnCacheable("Cash Player", name, true));
            EXPECT_TRUE(logged(line));
        }
    }
}

TEST_F(StatTypes, TypeFollowsTheColumnsAStatisticNeeds)
{
    column("cnt_hands", "sum(1)");
    column("cnt_live", "max(live_cash_table.cnt_hands)");
    column("live_through", "cnt_live + 1");
    column("id_holecard", "cash_hand_player_statistics.id_holecard");
    column("str_player_name", "player.player_name");
    m_stats.addVariable("Cash Player", "v_live", "cnt_live * 2", "", "", StatManager::FLAG_BUILTIN);
    stat("Cached", "cnt_hands + str_player_name");
    stat("Live", "cnt_hands + live_through");
    stat("LiveAndUncacheable", "id_holecard + cnt_live");
    stat("Uncacheable", "id_holecard + cnt_hands");
    stat("ThroughStat", "#Uncacheable# * 2");
    stat("ThroughVariable", "v_live");
    stat("Unknown", "");
    m_stats.addApiStat("Cash Player", "App", "", "", "", 0, "id_holecard", "");
    const struct
    {
        const char* stat;
        int type;
    } rows[] = {
        {"Cached", 1}, {"Live", 2}, {"LiveAndUncacheable", 2}, {"Uncacheable", 4},
        {"ThroughStat", 4}, {"ThroughVariable", 2}, {"App", 3}, {"Unknown", 1}, {"Missing", 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.stat);
        EXPECT_EQ(m_stats.calcStatType("Cash Player", row.stat), row.type);
        EXPECT_EQ(m_stats.getStatType("Cash Player", row.stat), row.type);
    }
    EXPECT_TRUE(m_stats.isColumnLive("Cash Player", "live_through"));
    EXPECT_FALSE(m_stats.isColumnLive("Cash Player", "cnt_hands"));
}

TEST_F(StatTypes, CachedTypeIsComputedAgainAfterAnAdd)
{
    column("cnt_ok", "sum(1)");
    column("cnt_live", "max(live_cash_table.cnt_hands)");
    column("cnt_bad", "cash_hand_player_statistics.id_holecard");
    stat("S", "cnt_ok");
    stat("T", "cnt_live");
    ASSERT_EQ(m_stats.getStatType("Cash Player", "S"), 1);
    ASSERT_EQ(m_stats.getStatType("Cash Player", "T"), 2);

    // Removals keep the cached answers; each kind of add empties the cache.
    const struct
    {
        const char* what;
        std::function<void()> removal;
        std::function<void()> add;
        const char* stat;
        int stale;
        int type;
    } rows[] = {
        {"column", [] {}, [&] { column("cnt_ok", "max(live_cash_table.cnt_hands)"); }, "S", 1, 2},
        {"variable", [&] { m_stats.remColumn("Cash Player", "cnt_ok"); },
         [&] { m_stats.addVariable("Cash Player", "v", "1", "", "", 0); }, "S", 2, 1},
        {"statistic", [] {}, [&] { stat("S", "cnt_bad"); }, "S", 1, 4},
        {"app statistic", [&] { m_stats.remStat("Cash Player", "S"); },
         [&] { m_stats.addApiStat("Cash Player", "S", "", "", "", 0, "cnt_live", ""); }, "S", 4, 3},
        {"report",
         [&] {
             m_stats.getStatType("Cash Player", "T");
             m_stats.remColumn("Cash Player", "cnt_live");
         },
         [&] {
             m_stats.addReport("Cash Player", "R", "", Array<wxString>(), Array<wxString>(), true,
                               Array<StatManager::st_orderby>(), Array<StatManager::st_override>(), true, "",
                               true, false, 0, 0);
         },
         "T", 2, 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        row.removal();
        EXPECT_EQ(m_stats.getStatType("Cash Player", row.stat), row.stale);
        row.add();
        EXPECT_EQ(m_stats.getStatType("Cash Player", row.stat), row.type);
    }
}

TEST_F(StatTypes, ReportAndHudExclusions)
{
    const struct
    {
        const char* stat;
        const char* value;
    } apps[] = {
        {"Site12", "x + 'flags:restricted_on_12'"},
        {"Site1Comma", "x + 'flags:restricted_on_12,restricted_on_1,report_excluded'"},
        {"Site1End", "'flags:restricted_on_1'"},
        {"Site1Bare", "restricted_on_1"},
        {"Reported", "'flags:Report_Excluded'"},
        {"OutsideFlags", "'report_excluded' + 'flags:none'"},
    };
    for (const auto& app : apps)
        m_stats.addApiStat("Cash Player", app.stat, "", "", "", 0, app.value, "");
    EXPECT_EQ(joined(m_stats.getHudExcludedStats(1, "Cash Player")), "Site1Comma,Site1End,Site1Bare");
    EXPECT_EQ(joined(m_stats.getHudExcludedStats(12, "Cash Player")), "Site12,Site1Comma");
    EXPECT_EQ(joined(m_stats.getReportExcludedStats("Cash Player")), "Site1Comma,Reported");

    // Site 100 shows no hole cards: statistics of the other sets whose columns (as the
    // process-wide catalogue defines them) read hole-card fields.
    StatManager* global = StatManager::inst();
    global->installSets(cashPlayer(), cashPlayer(), cashPlayer());
    for (StatManager* catalogue : {global, &m_stats})
    {
        catalogue->addColumn("Cash Player", "id_hole", "max(cash_hand_player_statistics.id_holecard)", false, "",
                             "", 3, StatManager::FLAG_BUILTIN);
        catalogue->addColumn("Cash Player", "cnt_hands", "sum(1)", false, "", "", 3, StatManager::FLAG_BUILTIN);
    }
    global->addColumn("Cash Player", "cnt_combo", "sum(cash_hand_player_combinations.flg_x)", false, "", "", 3, 0);
    m_stats.addColumn("Cash Player", "cnt_combo", "sum(1)", false, "", "", 3, 0);
    stat("HoleBuiltIn", "id_hole");
    stat("HoleCustom", "cnt_combo + 1", 0);
    stat("HoleTemporary", "id_hole * 2", StatManager::FLAG_TEMPORARY);
    stat("Plain", "cnt_hands");
    EXPECT_EQ(joined(m_stats.getHudExcludedStats(100, "Cash Player")), "HoleBuiltIn,HoleCustom,HoleTemporary");
    EXPECT_EQ(joined(m_stats.getHudExcludedStats(10, "Cash Player")), "");
    global->installSets(Array<Section>(), Array<Section>(), Array<Section>());
}
