#pragma once

// A small catalogue for the statistic SQL tests, built through the catalogue's own
// interface: a few columns of each family over the shipped schema's tables, statistics
// over them, and the known tables read from the shipped schema script.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/Connection.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryFilter.h"
#include "Database/Stats/StatManager.h"

namespace StatSqlSupport
{
inline std::string u(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

inline Array<wxString> list(std::initializer_list<const char*> names)
{
    Array<wxString> out;
    for (const char* name : names)
        out.add(wxString::FromUTF8(name));
    return out;
}

inline std::string joined(const Array<wxString>& names, const char* separator = ",")
{
    std::string out;
    for (int i = 0; i < names.getCount(); ++i)
        out += (i ? separator : "") + u(names[i]);
    return out;
}

inline Array<StatManager::st_section> sections()
{
    Array<StatManager::st_section> set;
    for (const char* name : {"Cash Player", "Cash Hand", "Tournament Player", "Tournament Hand"})
    {
        StatManager::st_section section;
        section.m_name = section.m_name2 = name;
        set.add(section);
    }
    return set;
}

// The catalogue the tests share: every expression reads real columns of the shipped
// schema, so the statements also run on the test server.
inline void fillCatalogue(StatManager& stats)
{
    stats.installSets(sections(), sections(), sections());
    const int builtIn = StatManager::FLAG_BUILTIN;
    struct ColumnRow
    {
        const char* section;
        const char* name;
        const char* expression;
        bool groupBy;
        const char* summary;
        int type;
    };
    const ColumnRow columns[] = {
        {"Cash Player", "cnt_hands", "count(cash_hand_player_statistics.id_hand)", false, "", 3},
        {"Cash Player", "amt_won", "sum(cash_hand_player_statistics.amt_won)", false, "Sum", 5},
        {"Cash Player", "cnt_vpip", "sum(if[cash_hand_player_statistics.flg_vpip, 1, 0])", false, "", 3},
        {"Cash Player", "cnt_f_bet_actions", "sum(if[lookup_actions_f.action LIKE 'B%', 1, 0])", false, "", 3},
        {"Cash Player", "str_player_name", "player.player_name", true, "", 2},
        {"Cash Player", "id_limit", "cash_hand_player_statistics.id_limit", true, "", 3},
        {"Cash Player", "cnt_live_seen", "count(live_cash_table.id_live_table)", false, "", 3},
        {"Cash Player", "cnt_live_players", "count(live_cash_player.id_player)", false, "", 3},
        {"Cash Player", "cnt_players_seen", "count(distinct player.id_player)", false, "", 3},
        {"Cash Hand", "amt_pot", "cash_hand_summary.amt_pot", false, "", 5},
        {"Cash Hand", "hand_no", "cash_hand_summary.hand_no", true, "", 2},
        {"Tournament Player", "cnt_hands", "count(tourney_hand_player_statistics.id_hand)", false, "", 3},
        {"Tournament Player", "amt_won", "sum(tourney_hand_player_statistics.amt_won)", false, "", 5},
        {"Tournament Player", "amt_buyin", "sum(tourney_summary.amt_buyin)", false, "", 5},
        {"Tournament Player", "amt_prize", "sum(tourney_results.amt_won)", false, "", 5},
        {"Tournament Player", "cnt_tourneys", "count(distinct tourney_summary.id_tourney)", false, "", 3},
        {"Tournament Player", "str_player_name", "player.player_name", true, "", 2},
        {"Tournament Player", "cnt_tables", "count(tourney_table.id_table)", false, "", 3},
        {"Tournament Player", "amt_mixed",
         "sum(tourney_summary.amt_buyin) + count(tourney_hand_player_statistics.id_hand)", false, "", 5},
    };
    for (const ColumnRow& row : columns)
        stats.addColumn(row.section, row.name, row.expression, row.groupBy, row.summary, "", row.type, builtIn);
}

class StatSqlCatalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The known tables come from the shipped schema script.
        m_previousApp = Options::getAppDirectory();
        Options::setAppDirectory(VN_SOURCE_DIR);
        fillCatalogue(m_stats);
    }
    void TearDown() override { Options::setAppDirectory(m_previousApp); }

    // The statement with no override and every list its own.
    wxString sql(const wxString& section, std::initializer_list<const char*> columns,
                 std::initializer_list<const char*> filters = {}, const wxString& orderBy = wxString(),
                 bool activePlayer = false, bool cacheable = false)
    {
        Array<StatManager::st_override> overrides;
        return sql(section, list(columns), list(filters), Array<wxString>(), orderBy, activePlayer, cacheable,
                   overrides);
    }
    wxString sql(const wxString& section, Array<wxString> columns, Array<wxString> filters, Array<wxString> groupBy,
                 const wxString& orderBy, bool activePlayer, bool cacheable,
                 Array<StatManager::st_override>& overrides)
    {
        wxString error;
        return m_stats.buildQuerySQL(section, columns, filters, groupBy, orderBy, activePlayer, cacheable, false,
                                     overrides, error, false);
    }

    wxString m_previousApp;
    StatManager m_stats{"StatSql"};
};
// A statement of the catalogue as the server runs it: on one line, the filter sections
// applied without a filter, the SQL dialect rewritten for the connection.
inline wxString runnable(Connection& connection, const wxString& sql)
{
    wxString text = wxReplace(wxReplace(sql, "\n", " "), "\t", " ");
    bool useCache = false;
    text = Query::applyFilters(text, wxString(), useCache, QueryFilter(), false, false, Array<wxString>(), wxString(),
                               wxString());
    return connection.fix(text);
}
} // namespace StatSqlSupport
