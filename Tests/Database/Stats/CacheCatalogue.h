#pragma once

// A small catalogue with cached columns for the cache tests, built through the
// catalogue's own interface: the five grouping columns, built-in cached sums of both
// families (two of which meet in one cache column name), the cash stake's currency, a
// custom cached sum of each family, and the player's name that reports show beside them.
#include "Database/Stats/StatManager.h"

namespace CacheCatalogue
{
inline Array<StatManager::st_section> sections()
{
    Array<StatManager::st_section> set;
    for (const char* name : {"Cash Player", "Tournament Player"})
    {
        StatManager::st_section section;
        section.m_name = section.m_name2 = name;
        set.add(section);
    }
    return set;
}

struct ColumnRow
{
    const char* name;
    const char* expression; // "{p}" stands for the family's table prefix
    bool groupBy;
    int type;
    int flags;
};

constexpr int kBuiltInCached = StatManager::FLAG_BUILTIN | StatManager::FLAG_CACHED;

inline const std::vector<ColumnRow>& columns()
{
    static const std::vector<ColumnRow> rows = {
        {"position_type", "{p}_hand_player_statistics.position", true, 3, StatManager::FLAG_BUILTIN},
        {"flg_has_position_f", "{p}_hand_player_statistics.flg_f_saw", true, 6, StatManager::FLAG_BUILTIN},
        {"flg_has_position_t", "{p}_hand_player_statistics.flg_t_saw", true, 6, StatManager::FLAG_BUILTIN},
        {"flg_has_position_r", "{p}_hand_player_statistics.flg_r_saw", true, 6, StatManager::FLAG_BUILTIN},
        {"date_played_year_week", "vn_year_week({p}_hand_player_statistics.date_played)", true, 3,
         StatManager::FLAG_BUILTIN},
        {"str_player_name", "player.player_name", true, 2, StatManager::FLAG_BUILTIN},
        {"cnt_hands", "count({p}_hand_player_statistics.id_hand)", false, 4, kBuiltInCached},
        {"amt_won", "sum({p}_hand_player_statistics.amt_won)", false, 5, kBuiltInCached},
        {"VPIP%", "sum(if[{p}_hand_player_statistics.flg_vpip, 1, 0])", false, 4, kBuiltInCached},
        {"vpip_", "sum(if[{p}_hand_player_statistics.flg_vpip, 1, 0])", false, 4, kBuiltInCached},
        {"cnt_pfr", "sum(if[{p}_hand_player_statistics.flg_p_first_raise, 1, 0])", false, 4,
         StatManager::FLAG_CACHED},
    };
    return rows;
}

inline void fill(StatManager& stats)
{
    stats.installSets(sections(), sections(), sections());
    for (const char* section : {"Cash Player", "Tournament Player"})
    {
        const wxString prefix = wxString(section).StartsWith("Cash") ? "cash" : "tourney";
        for (const ColumnRow& row : columns())
        {
            wxString expression = row.expression;
            expression.Replace("{p}", prefix);
            stats.addColumn(section, row.name, expression, row.groupBy, "", "", row.type, row.flags);
        }
    }
    stats.addColumn("Cash Player", "limit_currency", "cash_limit.limit_currency", true, "", "", 2, kBuiltInCached);
}
} // namespace CacheCatalogue
