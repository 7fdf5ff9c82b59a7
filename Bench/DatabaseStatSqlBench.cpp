// Report queries built from a catalogue at the size of a full definition set: 3,000
// columns of the "Cash Player" section over the hand tables (sums of flags, amounts of
// the hand summary, the flop's action table, a few grouping columns), 300 statistics
// over them, some with colour rules, and a variable per ten statistics.
//
// - StatSql/CashPlayerReport: buildQuery of a report of 60 statistics with five filters
//   (one a HAVING condition, one a statistic reference) and a grouping override.
// - StatSql/HudProfile: buildQuery, as the HUD asks for it, of a profile of 120
//   statistics.
// The label holds the length of the statement and the number of selects, so that a
// change of the results shows.
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

#include <wx/string.h>

#include "Core/Settings/Options.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchServer.h"

namespace
{
constexpr int kColumns = 3000;
constexpr int kStats = 300;
const wxString kSection = "Cash Player";

wxString columnName(int i)
{
    return wxString::Format("cnt_col_%04d", i);
}

wxString statName(int i)
{
    return wxString::Format("Stat %03d", i);
}

Array<StatManager::st_section> emptySet()
{
    StatManager::st_section section;
    section.m_name = section.m_name2 = kSection;
    Array<StatManager::st_section> set;
    set.add(section);
    return set;
}

StatManager& catalogue()
{
    static StatManager* stats = [] {
        // The known tables come from the shipped schema beside the programs.
        Options::setAppDirectory(DatabaseBenchServer::buildFolder());
        auto* made = new StatManager("Bench");
        // Columns installed as a load installs them, sorted in one piece.
        std::vector<StatManager::st_column> columns;
        auto column = [&columns](const wxString& name, const wxString& expression, bool groupBy, int type) {
            StatManager::st_column record;
            record.m_section = kSection;
            record.m_name = name;
            record.m_expr = expression;
            record.m_groupBy = groupBy;
            record.m_valueType = static_cast<Query::valtype_e>(type);
            record.m_builtIn = true;
            columns.push_back(record);
        };
        column("str_player_name", "player.player_name", true, 2);
        column("id_limit", "cash_hand_player_statistics.id_limit", true, 3);
        column("cnt_hands", "count(cash_hand_player_statistics.id_hand)", false, 3);
        for (int i = 0; i < kColumns; ++i)
        {
            wxString expression;
            if (i % 10 == 3)
                expression = wxString::Format("sum(cash_hand_summary.amt_p_%d)", i);
            else if (i % 25 == 7)
                expression = wxString::Format("sum(if[lookup_actions_f.action = 'B%d', 1, 0])", i);
            else
                expression = wxString::Format("sum(if[cash_hand_player_statistics.flg_p_%d, 1, 0])", i);
            column(columnName(i), expression, false, 3);
        }
        std::sort(columns.begin(), columns.end(),
                  [](const StatManager::st_column& a, const StatManager::st_column& b) {
                      return a.m_name.CmpNoCase(b.m_name) < 0;
                  });
        Array<StatManager::st_section> base = emptySet();
        for (const StatManager::st_column& record : columns)
            base[0].m_columns.add(record);
        made->installSets(base, emptySet(), emptySet());
        const int builtIn = StatManager::FLAG_BUILTIN;
        for (int v = 0; v < kStats / 10; ++v)
            made->addVariable(kSection, wxString::Format("var_%02d", v),
                              columnName(v * 17) + " + " + columnName(v * 17 + 1), "", "", builtIn);
        for (int i = 0; i < kStats; ++i)
        {
            const wxString a = columnName((i * 7) % kColumns);
            const wxString b = columnName((i * 13 + 1) % kColumns);
            wxString value = "(" + a + " / " + b + ") * 100";
            if (i % 10 == 5)
                value += wxString::Format(" + var_%02d", i / 10);
            if (i % 3 == 2)
                value += " + #" + statName(i - 1) + "#";
            made->addStat(kSection, statName(i), "", "", statName(i), value, "/%.1f", "/%.2f", 50, 512, builtIn);
            if (i % 4 == 0)
            {
                Array<StatManager::st_color> rules;
                StatManager::st_color rule;
                rule.m_condition = "#" + statName(i) + "# > 20";
                rule.m_hud = rule.m_tracker = true;
                rule.m_color = wxColour(200, 0, 0);
                rules.add(rule);
                rule.m_condition = columnName(i) + " > 5";
                rule.m_color = wxColour(0, 200, 0);
                rules.add(rule);
                made->setStatColors(kSection, statName(i), rules);
            }
        }
        made->addStat(kSection, "Player", "", "", "Player", "str_player_name", "str_player_name", "", 100, 0,
                      builtIn);

        Array<StatManager::st_orderby> orderBy;
        orderBy.add(StatManager::st_orderby{statName(3), "desc"});
        Array<StatManager::st_override> options;
        options.add(StatManager::st_override{"grouping", "id_limit"});
        options.add(StatManager::st_override{"column", columnName(7) + ":summary=max"});
        Array<wxString> report;
        report.add("Player");
        for (int i = 0; i < 59; ++i)
            report.add(statName(i * 5 % kStats));
        Array<wxString> filters;
        filters.add("cnt_hands > 10");
        filters.add("id_limit = 3");
        filters.add("str_player_name LIKE 'A%'");
        filters.add("#" + statName(2) + "# > 5");
        filters.add(columnName(11) + " > 0");
        made->addReport(kSection, "Cash Player", "", report, filters, false, orderBy, options, true, "", true, false,
                        0, 0);
        Array<wxString> hud;
        for (int i = 0; i < 120; ++i)
            hud.add(statName((i * 7 + 1) % kStats));
        made->addReport(kSection, "HUD Profile", "", hud, Array<wxString>(), true, Array<StatManager::st_orderby>(),
                        Array<StatManager::st_override>(), true, "", true, false, 0, 0);
        return made;
    }();
    return *stats;
}

void buildReport(benchmark::State& state, const wxString& report, bool hud)
{
    StatManager& stats = catalogue();
    size_t length = 0;
    int selects = 0;
    for (auto _ : state)
    {
        StatManager::query_info info;
        stats.buildQuery(kSection, report, hud, info, 0);
        length = info.sql.length();
        selects = info.selects.getCount();
        benchmark::DoNotOptimize(info);
    }
    state.SetLabel(wxString::Format("%zu characters, %d selects", length, selects).ToStdString());
}

void CashPlayerReport(benchmark::State& state)
{
    buildReport(state, "Cash Player", false);
}
BENCHMARK(CashPlayerReport)->Name("StatSql/CashPlayerReport")->Unit(benchmark::kMillisecond);

void HudProfile(benchmark::State& state)
{
    buildReport(state, "HUD Profile", true);
}
BENCHMARK(HudProfile)->Name("StatSql/HudProfile")->Unit(benchmark::kMillisecond);
} // namespace
