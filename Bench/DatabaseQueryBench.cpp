// Query execution: a player-statistics report over 100,000 stored hands on the test
// server (over the hand tables, without the statistics cache), the walk of 100,000 rows
// with 20 formatted display columns, and filter application on a statement of 30
// optional items with 15 filters.
#include <string>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <wx/app.h>
#include <wx/init.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/PostgresConnection.h"
#include "Database/Query/Query.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchHands.h"
#include "DatabaseBenchServer.h"

namespace
{
using DatabaseBenchHands::kHands;

// A "Cash Player" report of 20 statistics over the hand-statistics table.
void fillCatalogue(StatManager& stats)
{
    // One empty section stands in for all three sets. The columns, statistics and report added
    // below are filed under its name, "Cash Player".
    Array<StatManager::st_section> set;
    StatManager::st_section section;
    section.m_name = section.m_name2 = "Cash Player";
    set.add(section);
    stats.installSets(set, set, set);
    const int builtIn = StatManager::FLAG_BUILTIN;
    const char* const chps = "cash_hand_player_statistics.";
    // Only the player name is a grouping column. The other entries are aggregates, so the report
    // comes out with one row per player. Each expression is a std::string because it is joined at
    // run time: "count(" + chps + "id_hand)" becomes count(cash_hand_player_statistics.id_hand).
    struct Column
    {
        const char* name;
        std::string expression;
        bool groupBy;
        int type;
    } columns[] = {
        {"str_player_name", "player.player_name", true, 2},
        {"cnt_hands", std::string("count(") + chps + "id_hand)", false, 3},
        {"cnt_vpip", std::string("sum(if[") + chps + "flg_vpip, 1, 0])", false, 3},
        {"cnt_pfr", std::string("sum(if[") + chps + "flg_p_first_raise, 1, 0])", false, 3},
        {"cnt_raises", std::string("sum(") + chps + "cnt_p_raise)", false, 3},
        {"amt_won", std::string("sum(") + chps + "amt_won)", false, 5},
        {"amt_bet", std::string("sum(") + chps + "amt_bet_p)", false, 5},
        {"cnt_flop", std::string("sum(if[") + chps + "flg_f_saw, 1, 0])", false, 3},
        {"cnt_turn", std::string("sum(if[") + chps + "flg_t_saw, 1, 0])", false, 3},
        {"cnt_river", std::string("sum(if[") + chps + "flg_r_saw, 1, 0])", false, 3},
        {"cnt_wtsd", std::string("sum(if[") + chps + "flg_showdown, 1, 0])", false, 3},
        {"cnt_won", std::string("sum(if[") + chps + "flg_won_hand, 1, 0])", false, 3},
        {"cnt_button", std::string("sum(if[") + chps + "position = 0, 1, 0])", false, 3},
        {"cnt_blinds", std::string("sum(if[") + chps + "position > 3, 1, 0])", false, 3},
    };
    for (const Column& c : columns)
        stats.addColumn("Cash Player", c.name, wxString::FromUTF8(c.expression), c.groupBy, "", "", c.type, builtIn);
    // Each value is an expression over the column names added above, so renaming a column means
    // changing it here too. With 25 in cnt_vpip and 100 in cnt_hands, VPIP comes to 25. Turn,
    // River, WTSD and W$SD divide by an earlier stage of the hand instead of by all hands.
    struct Stat
    {
        const char* name;
        const char* value;
        const char* format;
    } statistics[] = {
        {"Player", "str_player_name", ""},
        {"Hands", "cnt_hands", "/%.0f"},
        {"VPIP", "(cnt_vpip / cnt_hands) * 100", "/%.1f"},
        {"PFR", "(cnt_pfr / cnt_hands) * 100", "/%.1f"},
        {"Raises", "cnt_raises", "/%.0f"},
        {"Won", "amt_won", "/%.2f"},
        {"Bet", "amt_bet", "/%.2f"},
        {"BB/100", "(amt_won / cnt_hands) * 100", "/%.2f"},
        {"Flop", "(cnt_flop / cnt_hands) * 100", "/%.1f"},
        {"Turn", "(cnt_turn / cnt_flop) * 100", "/%.1f"},
        {"River", "(cnt_river / cnt_turn) * 100", "/%.1f"},
        {"WTSD", "(cnt_wtsd / cnt_flop) * 100", "/%.1f"},
        {"W$SD", "(cnt_won / cnt_wtsd) * 100", "/%.1f"},
        {"Won %", "(cnt_won / cnt_hands) * 100", "/%.1f"},
        {"Button", "(cnt_button / cnt_hands) * 100", "/%.1f"},
        {"Blinds", "(cnt_blinds / cnt_hands) * 100", "/%.1f"},
        {"Won/Hand", "amt_won / cnt_hands", "/%.3f"},
        {"Bet/Hand", "amt_bet / cnt_hands", "/%.3f"},
        {"Raise/Hand", "cnt_raises / cnt_hands", "/%.3f"},
        {"Showdowns", "cnt_wtsd", "/%.0f"},
    };
    // Collected in the order of the table, which is the order in which the report is given its
    // statistics.
    Array<wxString> names;
    for (const Stat& s : statistics)
    {
        stats.addStat("Cash Player", s.name, s.name, "", s.name, s.value, s.format, "", 60, 512, builtIn);
        names.add(s.name);
    }
    stats.addReport("Cash Player", "Players", "", names, Array<wxString>(), false, Array<StatManager::st_orderby>(),
                    Array<StatManager::st_override>(), true, "", true, false, 0, 0);
}

// Each benchmark here calls this first, so it must bear being repeated: wxInitialize is skipped
// once an application object exists. The application directory is set every time, because it is
// shared by the whole program and other benchmarks point it elsewhere.
void initialise()
{
    if (!wxAppConsole::GetInstance())
        wxInitialize();
    Options::setAppDirectory(DatabaseBenchServer::buildFolder());
}

// Times the whole path of a report: building and running the query, then formatting each cell of
// each row. If the hands or the server cannot be had, the benchmark is skipped with the reason
// instead of failing the program.
void CashPlayerReport(benchmark::State& state)
{
    initialise();
    std::string reason;
    if (!DatabaseBenchHands::storedHands(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    // Held as a Connection because that is the type Query::execute is given; the cast below
    // recovers the concrete class that open needs.
    SmartPointer<Connection> connection = new PostgresConnection();
    if (!DatabaseBenchServer::open(static_cast<PostgresConnection&>(*connection), reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    // The query is handed a pointer to this catalogue, so it is declared first and destroyed last.
    StatManager stats("Bench");
    fillCatalogue(stats);
    Query query("Cash Player", "Players", false, 0, &stats);
    query.setLogQuery(false);
    int players = 0;
    for (auto _ : state)
    {
        wxString error;
        // SkipWithError does not leave the loop by itself, so the return has to follow it.
        if (!query.execute(connection, Array<wxString>(), QueryFilter(), error))
        {
            state.SkipWithError(error.utf8_string().c_str());
            return;
        }
        // Reset on each pass, so the counter reports the rows of one report and not a sum over the
        // iterations.
        players = 0;
        while (query.next())
        {
            for (int c = 0; c < query.getDisplayColCount(); ++c)
                benchmark::DoNotOptimize(query.getFormatted(c, -1));
            ++players;
        }
    }
    state.counters["players"] = players;
    state.counters["hands"] = kHands;
}
// The explicit name tells this benchmark apart in the results from the function of the same name
// that measures building the statement.
BENCHMARK(CashPlayerReport)->Name("Query/CashPlayerReport100kHands")->Unit(benchmark::kMillisecond);

// The query is written as XML and the server generates its rows, so neither stored hands nor a
// catalogue is needed. Only the walk over the rows is timed.
void RowWalk(benchmark::State& state)
{
    initialise();
    std::string reason;
    SmartPointer<Connection> connection = new PostgresConnection();
    if (!DatabaseBenchServer::open(static_cast<PostgresConnection&>(*connection), reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    wxString selects;
    wxString columns;
    wxString sql = "SELECT ";
    for (int i = 0; i < 10; ++i)
    {
        // For i = 0 this gives "g % 7 + 1 AS a0, (g % 3) * 1.5::float8 AS b0". The + 1 keeps a0
        // within 1 to 7, since the percentage columns divide by it. For g = 5, a0 is 6 and b0 is
        // 3.0, so P0 is 50 and V0 is 6. A doubled %% leaves a single % in the text.
        sql += wxString::Format("%sg %% %d + 1 AS a%d, (g %% %d) * 1.5::float8 AS b%d", i ? ", " : "", i + 7, i,
                                i + 3, i);
        // The names and types declared here must match the aliases in the statement.
        selects += wxString::Format("<select name='a%d' type='int'/><select name='b%d' type='float'/>", i, i);
        // Half the columns percentages, half plain numbers.
        columns += wxString::Format("<column title='P%d' value='b%d / a%d * 100' format='/%%.1f'/>"
                                    "<column title='V%d' value='a%d' format='/%%.0f'/>",
                                    i, i, i, i, i);
    }
    sql += wxString::Format(" FROM generate_series(1, %d) g WHERE 1=1", kHands);
    // The limit is static and so shared by every Query. It is raised only while the constructor
    // runs and put back before anything is executed.
    const int32_t savedLimit = Query::sm_globalRowLimit;
    Query::sm_globalRowLimit = kHands;
    // The CDATA section lets the statement stand in the XML without escaping.
    Query query("<query id='walk'><sql><raw><![CDATA[" + sql + "]]></raw>" + selects + "</sql><display>" + columns +
                "</display></query>");
    Query::sm_globalRowLimit = savedLimit;
    query.setLogQuery(false);
    // Summed over all iterations, unlike the player count, hence 64 bits: at 100,000 rows a pass,
    // 32 bits would overflow after 21,474 passes.
    int64_t rows = 0;
    for (auto _ : state)
    {
        // Running the statement is kept off the clock; timing resumes just before the first row is
        // read.
        state.PauseTiming();
        wxString error;
        if (!query.execute(connection, Array<wxString>(), QueryFilter(), error))
        {
            state.SkipWithError(error.utf8_string().c_str());
            return;
        }
        state.ResumeTiming();
        while (query.next())
        {
            // Ten passes of the loop above add two display columns each; change both together.
            for (int c = 0; c < 20; ++c)
                benchmark::DoNotOptimize(query.getFormatted(c, -1));
            ++rows;
        }
    }
    state.SetItemsProcessed(rows);
}
BENCHMARK(RowWalk)->Name("Query/RowWalk100kRows20Columns")->Unit(benchmark::kMillisecond);

// Works on text alone, with a null connection for the table list, so it runs without the server.
void ApplyFilters(benchmark::State& state)
{
    initialise();
    // Thirty known tables, each an optional FROM item with an optional join condition.
    const Array<wxString> known = StatManager::getDatabaseTables(wxString(), true, SmartPointer<Connection>(), true);
    // known[0] is the fixed table and known[1] to known[30] are the optional ones, so 31 are
    // needed.
    if (known.getCount() < 31)
    {
        state.SkipWithError("the table list of the shipped schema is missing");
        return;
    }
    wxString from = "FROM " + known[0];
    wxString where = "WHERE " + known[0] + ".id_hand > 0 ";
    for (int i = 1; i <= 30; ++i)
    {
        // The same marker pair encloses the table in FROM and its join condition in WHERE, which
        // ties the two to one table name.
        const wxString t = known[i];
        from += ", {FILTERREQ:" + t + "}" + t + ",{FILTERREQ:" + t + "}";
        where += "{FILTERREQ:" + t + "}AND " + t + ".id_hand = " + known[0] + ".id_hand {FILTERREQ:" + t + "}";
    }
    const wxString sql = "SELECT count(*) " + from + " " + where;

    // The callback captures nothing and reaches the table list through this static. It is assigned
    // separately because the framework may call the function several times, while a static is
    // initialised only once.
    static Array<wxString> tables;
    tables = known;
    QueryFilter::Services services;
    // "Filter 7" yields "7" after the space, so the expression names tables[7] twice.
    services.getFilterExpr = [](const wxString&, const wxString& name) {
        const long i = wxGetAsInt(name.AfterFirst(' '), 10, 1);
        return tables[static_cast<int>(i)] + ".id_value = {int:1}|" + tables[static_cast<int>(i)] +
               ".val_other = {int:1}";
    };
    // The services are global to the program; the previous ones are kept here and put back after
    // the loop.
    const QueryFilter::Services previous = QueryFilter::setServices(services);
    QueryFilter::group root;
    // The names run over odd numbers, "Filter 1" to "Filter 29", so 15 of the 30 optional tables
    // are referred to by a filter and 15 are not.
    for (int i = 0; i < 15; ++i)
    {
        QueryFilter::info entry;
        entry.name = wxString::Format("Filter %d", 2 * i + 1);
        entry.params.add(wxString::Format("%d", i));
        root.filters.add(entry);
    }
    const QueryFilter filter(root);
    const Array<wxString> ignored;
    for (auto _ : state)
    {
        // Declared inside the loop so that each call starts from the same value.
        bool useCache = false;
        benchmark::DoNotOptimize(
            Query::applyFilters(sql, wxString(), useCache, filter, false, false, ignored, "Cash Player", wxString()));
    }
    QueryFilter::setServices(previous);
}
BENCHMARK(ApplyFilters)->Name("Query/ApplyFilters30Items15Filters")->Unit(benchmark::kMicrosecond);
} // namespace
