// The definition files at the size of a full definition set, in both the built-in and the
// customised files: 22 sections holding 4,000 columns, 1,500 variables, 3,000 statistics
// (each with two categories and one in five with a colour rule) and 300 reports. One in
// ten customised columns, variables and statistics is named like a built-in one, so the
// load renames 850 duplicates.
//
// - StatFiles/Load: loadStats of all five files into a private catalogue.
// - StatFiles/RenameDuplicates: the renaming of the duplicates alone, on the sets a load
//   has read (the copy it works on is not timed).
// The label holds the records loaded or renamed, so that a change of the results shows.
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/mstream.h>

#include "Core/FileFunctions.h"
#include "Core/Serialize.h"
#include "Core/Settings/Options.h"
#include "Database/Stats/StatManager.h"
#include "Database/Stats/StatManagerFilesInternal.h"

namespace
{
using Section = StatManager::st_section;

constexpr int kColumns = 4000;
constexpr int kVariables = 1500;
constexpr int kStats = 3000;
constexpr int kReports = 300;

// The 22 sections a stream without sections stands for.
Array<Section> defaultSections()
{
    wxMemoryOutputStream out;
    {
        wxSerialize writer(out, 1029, wxString());
        writer.EnterObject();
        writer << 0;
        writer.LeaveObject();
    }
    wxMemoryInputStream in(out);
    wxSerialize reader(in, 1029, wxString());
    Array<Section> sections;
    StatManager::serializeSections(reader, sections);
    return sections;
}

// One set of the given size spread over the sections; `prefix` names the records apart
// except for every tenth, which keeps the built-in name.
Array<Section> makeSet(const Array<Section>& names, const wxString& prefix, bool builtIn)
{
    Array<Section> set;
    for (const Section& name : names)
    {
        Section section;
        section.m_name = section.m_name2 = name.m_name;
        set.add(section);
    }
    auto named = [&](const char* kind, int i) {
        return (builtIn || i % 10 == 0 ? wxString() : prefix) + wxString::Format("%s_%04d", kind, i);
    };
    const int count = set.getCount();
    for (int i = 0; i < kColumns; ++i)
    {
        StatManager::st_column column;
        column.m_section = set[i % count].m_name;
        column.m_name = named("col", i);
        column.m_expr = wxString::Format("sum(if[cash_hand_player_statistics.flg_p_%d, 1, 0])", i);
        column.m_summary = "sum";
        column.m_valueType = Query::VALTYPE_INT;
        column.m_cached = i % 3 != 0;
        set[i % count].m_columns.add(column);
    }
    for (int i = 0; i < kVariables; ++i)
    {
        StatManager::st_variable variable;
        variable.m_section = set[i % count].m_name;
        variable.m_name = named("var", i);
        variable.m_expr = wxString::Format("col_%04d / col_%04d", i, i + 1);
        set[i % count].m_variables.add(variable);
    }
    for (int i = 0; i < kStats; ++i)
    {
        StatManager::st_stat stat;
        stat.m_section = set[i % count].m_name;
        stat.m_name = named("Stat", i);
        stat.m_title = wxString::Format("S%d", i);
        stat.m_description = "A statistic of the benchmark with a description of usual length.";
        stat.m_value = wxString::Format("(col_%04d / col_%04d) * 100", i, i + 1);
        stat.m_format = "format_number(this, 1)";
        stat.m_width = 40;
        stat.m_categories.add("Preflop");
        stat.m_categories.add("Actions");
        if (i % 5 == 0)
            stat.m_colors.add(StatManager::st_color{"#" + stat.m_name + "# > 20", true, true, wxColour(200, 0, 0)});
        set[i % count].m_stats.add(stat);
    }
    for (int i = 0; i < kReports; ++i)
    {
        StatManager::st_report report;
        report.m_section = set[i % count].m_name;
        report.m_name = prefix + wxString::Format("Report %03d", i);
        for (int k = 0; k < 12; ++k)
            report.m_stats.add(wxString::Format("Stat_%04d", (i * 12 + k) % kStats));
        set[i % count].m_reports.add(report);
    }
    return set;
}

template <typename Write>
void writeFile(const wxString& path, Write write)
{
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0700, wxPATH_MKDIR_FULL);
    wxMemoryOutputStream out;
    {
        wxSerialize stream(out, 1029, wxString());
        write(stream);
    }
    std::vector<char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    wxWriteFile(path, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// The program and user folders point into the benchmark's folder while it runs, and back
// to their defaults after, for the other benchmarks of the program.
struct Folders
{
    wxString previousApp = Options::getAppDirectory();
    explicit Folders(const wxString& root)
    {
        Options::setAppDirectory(root);
        Options::setUserDirectory(root + "/user");
    }
    ~Folders()
    {
        Options::setAppDirectory(previousApp);
        Options::setUserDirectory(wxString());
    }
};

// The five files in a folder of the benchmark's own, made once.
struct Files
{
    wxString root;
    Files()
    {
        char name[] = "/tmp/vnbench-statfiles-XXXXXX";
        root = wxString::FromUTF8(mkdtemp(name));
        const Folders folders(root);
        const Array<Section> names = defaultSections();
        Array<Section> base = makeSet(names, "", true);
        Array<Section> custom = makeSet(names, "my_", false);
        StatManager writer("BenchWriter");
        writeFile(Options::getDataDirectory() + "/Stats/StatDefinitions.vn4", [&](wxSerialize& s) {
            StatManager::serializeSections(s, base);
            StatManager::serializeColumns(s, base, false);
            StatManager::serializeVariables(s, base, false);
            StatManager::serializeCategories(s, base);
            writer.serializeStats(s, base, false, false, false);
        });
        writeFile(Options::getDataDirectory() + "/Reports/Reports.vn4",
                  [&](wxSerialize& s) { StatManager::serializeReports(s, base, false); });
        writeFile(Options::getUserDataDirectory() + "/StatDefinitionsCustomized.vn4", [&](wxSerialize& s) {
            StatManager::serializeColumns(s, custom, true);
            StatManager::serializeVariables(s, custom, true);
            writer.serializeStats(s, custom, true, false, false);
            StatManager::serializeStatOvers(s, custom);
        });
        writeFile(Options::getUserDataDirectory() + "/ReportsCustomized.vn4", [&](wxSerialize& s) {
            StatManager::serializeReports(s, custom, true);
            StatManager::serializeReportOvers(s, custom);
        });
    }
    ~Files() { wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE); }
};

Files& files()
{
    static Files made;
    return made;
}

int records(const Array<Section>& set)
{
    int count = 0;
    for (const Section& section : set)
        count += section.m_columns.getCount() + section.m_variables.getCount() + section.m_stats.getCount() +
                 section.m_reports.getCount();
    return count;
}

void Load(benchmark::State& state)
{
    const Folders folders(files().root);
    StatManager stats("Bench");
    for (auto _ : state)
        stats.loadStats();
    state.SetLabel(std::to_string(records(stats.getBaseSet()) + records(stats.getCustomSet())) + " records");
}
BENCHMARK(Load)->Name("StatFiles/Load")->Unit(benchmark::kMillisecond);

void RenameDuplicates(benchmark::State& state)
{
    const Folders folders(files().root);
    StatManager stats("Bench");
    stats.loadStats();
    const Array<Section> base = stats.getBaseSet();
    const Array<Section> read = stats.getCustomSet();
    int renamed = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The names as the file holds them: a load renamed them already.
        Array<Section> custom;
        for (const Section& section : read)
        {
            Section copy = section;
            copy.m_columns = Array<StatManager::st_column>::concat(section.m_columns, Array<StatManager::st_column>());
            copy.m_variables =
                Array<StatManager::st_variable>::concat(section.m_variables, Array<StatManager::st_variable>());
            copy.m_stats = Array<StatManager::st_stat>::concat(section.m_stats, Array<StatManager::st_stat>());
            for (StatManager::st_column& column : copy.m_columns)
                column.m_name.Replace("_custom", "");
            for (StatManager::st_variable& variable : copy.m_variables)
                variable.m_name.Replace("_custom", "");
            for (StatManager::st_stat& stat : copy.m_stats)
                stat.m_name.Replace(" (Custom)", "");
            custom.add(copy);
        }
        state.ResumeTiming();
        renamed = StatManagerFiles::renameDuplicates(base, custom);
        benchmark::DoNotOptimize(renamed);
    }
    state.SetLabel(std::to_string(renamed) + " renamed");
}
BENCHMARK(RenameDuplicates)->Name("StatFiles/RenameDuplicates")->Unit(benchmark::kMillisecond);
} // namespace
