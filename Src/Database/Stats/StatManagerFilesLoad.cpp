// The full load of the five definition files with the merge of the customised
// definitions, and the save of the three that the user's changes go to.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include <wx/filefn.h>
#include <wx/mstream.h>

#include "Core/ApiAppManager.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Profiler.h"
#include "Core/Serialize.h"
#include "Core/Settings/Options.h"
#include "Database/Query/QueryManager.h"
#include "Database/Stats/StatManagerFilesInternal.h"
#include "Database/Stats/StatManagerInternal.h"

using namespace StatManagerDetail;

namespace
{
// The first file is read from the Stats folder of the data directory and kReportsFile from its
// Reports folder; saveStats writes neither. The other three lie in the user data directory, where
// userFile finds them, and are both read by loadStats and rewritten by saveStats.
const char* const kStatsFile = "StatDefinitions.vn4";
const char* const kCustomStatsFile = "StatDefinitionsCustomized.vn4";
const char* const kExternalStatsFile = "StatDefinitionsExternal.vn4";
const char* const kReportsFile = "Reports.vn4";
const char* const kCustomReportsFile = "ReportsCustomized.vn4";

wxString userFile(const char* name)
{
    return Options::getUserDataDirectory() + "/" + name;
}

// One definition file read whole into memory and opened as a container; `ok` is false
// when the container refused it (a newer version, a damaged header).
struct FileReader
{
    // The members are initialised in the order they are declared, and each needs the one before
    // it: the input reads from the memory of `bytes`, and the container reads from the input.
    // Reordering them would open the container on memory that is not there yet.
    Buffer bytes;
    wxMemoryInputStream input;
    wxSerialize stream;
    explicit FileReader(const wxString& path)
        : bytes(wxReadFileToBuffer(path))
        , input(bytes.getData(), static_cast<size_t>(std::max(bytes.getSize(), 0)))
        , stream(input, StatManagerFiles::kVersion, wxString())
    {
    }
    bool ok() const { return stream.IsOk(); }
};

// Runs one step of the load; a failure inside it is logged with the step's message and
// the load goes on.
template <typename Step>
void guarded(const char* what, Step step)
{
    // An exception ends just this step. What the step had already put into the caller's variables
    // stays there, so later steps and installSets work with whatever was read up to the failure.
    try
    {
        step();
    }
    catch (const std::exception& e)
    {
        logMessage("StatManager (Error)", wxString("Error loading ") + what + ": " + StatManagerFiles::exceptionText(e));
    }
    catch (...)
    {
        logMessage("StatManager (Error)", wxString("Error loading ") + what + ": Unknown exception occurred");
    }
}

// Gives every customised record named exactly like a record of the built-in section the
// suffix, logging each renaming. The built-in records are compared one after another, so
// a record renamed once meets the later built-in records under its new name: the name is
// looked up among the built-in records after the one it matched.
template <typename Record>
int renameIn(const Array<Record>& base, Array<Record>& custom, const wxString& section,
                     const char* suffix, const char* kind)
{
    if (base.isEmpty() || custom.isEmpty())
        return 0;
    // Maps each built-in name to its indexes in the list. They are added in rising order, which
    // the upper_bound below needs. Names are compared exactly, so "Foo" and "foo" do not count as
    // duplicates.
    std::unordered_map<std::wstring, std::vector<int>> positions;
    positions.reserve(static_cast<size_t>(base.getCount()));
    for (int i = 0; i < base.getCount(); ++i)
        positions[base[i].m_name.ToStdWstring()].push_back(i);
    int renamed = 0;
    bool own = false;
    for (int k = 0; k < custom.getCount(); ++k)
    {
        wxString name = custom[k].m_name;
        // Starts before index 0, so the first search accepts a match anywhere. Say the built-in
        // list has "Foo" at 0 and "Foo_custom" at 5, and the custom record is "Foo": it matches 0
        // and becomes "Foo_custom", matches 5 and becomes "Foo_custom_custom", then finds nothing.
        // As `after` grows with each match, the loop ends after at most one renaming per built-in
        // record.
        int after = -1;
        for (;;)
        {
            const auto found = positions.find(name.ToStdWstring());
            if (found == positions.end())
                break;
            const auto next = std::upper_bound(found->second.begin(), found->second.end(), after);
            if (next == found->second.end())
                break;
            after = *next;
            const wxString renamedTo = name + suffix;
            logMessage("StatManager", wxString("Duplicate ") + kind + " in " + section + ": '" + name +
                                          "' renamed to '" + renamedTo + "'");
            name = renamedTo;
        }
        if (name == custom[k].m_name)
            continue;
        // Array copies share their items, so the list gets items of its own before the first name
        // is written; otherwise other holders of the list would see the new name. One clone is
        // enough for the whole pass, and since it keeps the order, k still points to the same
        // record.
        if (!own)
        {
            custom = cloneArray(custom);
            own = true;
        }
        custom[k].m_name = name;
        ++renamed;
    }
    return renamed;
}

} // namespace

int StatManagerFiles::renameDuplicates(const Array<StatManager::st_section>& base,
                                       Array<StatManager::st_section>& custom)
{
    int renamed = 0;
    // With sets of different length, the sections beyond the shorter one have no partner and are
    // left as they are.
    const int sections = std::min(base.getCount(), custom.getCount());
    for (int i = 0; i < sections; ++i)
    {
        const Section& builtIn = base[i];
        Section& own = custom[i];
        // Columns are counted apart from the rest because a new name can break their order: "Hand"
        // renamed to "Hand_custom" belongs after "Hand_a", and findColumn's binary search would
        // miss it in its old place. Variables and statistics are not sorted here, so they keep
        // their positions.
        const int columns = renameIn(builtIn.m_columns, own.m_columns, own.m_name, "_custom", "Column");
        if (columns > 0)
            std::stable_sort(own.m_columns.begin(), own.m_columns.end(), StatManagerFiles::lessColumn);
        renamed += columns + renameIn(builtIn.m_variables, own.m_variables, own.m_name, "_custom", "Variable") +
                   renameIn(builtIn.m_stats, own.m_stats, own.m_name, " (Custom)", "Stat");
    }
    return renamed;
}

void StatManager::loadStats()
{
    // Shared with saveStats, so a load and a save do not overlap. The mutex is recursive, so code
    // reached from here on the same thread may take it again.
    std::lock_guard<std::recursive_mutex> lock(m_csSaveLoad);
    logMessage("StatManager", "Loading stats and reports...");
    const double start = Profiler::time();
    double customTime = 0;
    double dupeTime = 0;

    // Taken before anything is replaced, because the temporary reports are in no file and are
    // carried over from here further down.
    const Array<st_section> previousCustom = snapshot()->m_custom;
    Array<st_section> base;
    Array<st_section> custom;
    Array<st_section> external;
    const wxString dataDir = Options::getDataDirectory();
    try
    {
        // This step has to come first: the sections that the later steps fill are made from the
        // ones read here. If the file is missing or the step fails early, `custom` and `external`
        // have no sections at all.
        guarded("stats", [&] {
            readInvalidStats();
            const wxString path = dataDir + "/Stats/" + kStatsFile;
            if (!wxFileExists(path))
                return;
            FileReader file(path);
            serializeSections(file.stream, base);
            serializeColumns(file.stream, base, false);
            // Each recheck needs its records to have been read, and the statistics' recheck also
            // needs the columns' recheck done, as it looks for the columns that one has just found
            // valid.
            recheckInvalidColumns(base);
            serializeVariables(file.stream, base, false);
            serializeCategories(file.stream, base);
            serializeStats(file.stream, base, false, false, false);
            recheckInvalidStats(base);
            if (m_invalidChanged)
                serializeInvalidStats();
            // Made from `base` in the same order, which gives renameDuplicates its pairing by
            // index.
            custom = StatManagerFiles::emptySections(base);
            external = StatManagerFiles::emptySections(base);
        });

        guarded("custom stats", [&] {
            const wxString path = userFile(kCustomStatsFile);
            if (!wxFileExists(path))
                return;
            const double customStart = Profiler::time();
            FileReader file(path);
            // A later save writes the file anew with kVersion, so a file of an older version goes
            // to backupFile first: version 1028 does, 1029 does not. The version is looked at only
            // when the container was accepted.
            if (file.ok() && static_cast<int>(file.stream.GetVersion()) < StatManagerFiles::kVersion)
                backupFile(path, static_cast<int>(file.stream.GetVersion()));
            // A file refused part way (a count it cannot hold) adds none of its records.
            Array<st_section> read = custom;
            // The records follow one another in the stream, so they must be read in the order
            // saveStats writes them: columns, variables, statistics, statistic overrides. Changing
            // one side means changing the other.
            serializeColumns(file.stream, read, true);
            recheckInvalidColumns(read);
            serializeVariables(file.stream, read, true);
            serializeStats(file.stream, read, true, false, false);
            recheckInvalidStats(read);
            serializeStatOvers(file.stream, read);
            custom = read;

            const double dupeStart = Profiler::time();
            // Comes after the rechecks, which match the invalid entries by the names as they stand
            // in the file.
            StatManagerFiles::renameDuplicates(base, custom);
            dupeTime = Profiler::time() - dupeStart;
            if (m_invalidChanged)
                serializeInvalidStats();
            customTime = Profiler::time() - customStart;
        });

        guarded("external stats", [&] {
            const wxString path = userFile(kExternalStatsFile);
            if (!wxFileExists(path))
                return;
            FileReader file(path);
            if (file.ok() && static_cast<int>(file.stream.GetVersion()) < StatManagerFiles::kVersion)
                backupFile(path, static_cast<int>(file.stream.GetVersion()));
            // This file holds categories and statistics but no columns or variables, again in the
            // order saveStats writes them.
            serializeCategories(file.stream, external);
            serializeStats(file.stream, external, false, false, false);
            int removed = 0;
            for (st_section& section : external)
            {
                Array<st_stat>& stats = section.m_stats;
                // Sorting by exact name puts equal names side by side, and being stable it keeps
                // them in file order. The loop then removes the later of two neighbours, so the
                // first one in the file stays: A1, B, A2 becomes A1, A2, B, and A2 is removed.
                // Going from the back keeps the indexes still to be visited valid, and an empty
                // list never enters the loop.
                std::stable_sort(stats.begin(), stats.end(),
                                 [](const st_stat& a, const st_stat& b) { return a.m_name.Cmp(b.m_name) < 0; });
                for (int i = stats.getCount() - 1; i > 0; --i)
                    if (stats[i].m_name == stats[i - 1].m_name)
                    {
                        stats.removeAt(i);
                        ++removed;
                    }
            }
            if (removed > 0)
                logMessage("StatManager", wxString::Format("Removed %d duplicate API stats", removed));
        });

        guarded("reports", [&] {
            const wxString path = dataDir + "/Reports/" + kReportsFile;
            if (!wxFileExists(path))
                return;
            FileReader file(path);
            serializeReports(file.stream, base, false);
        });

        guarded("custom reports", [&] {
            const wxString path = userFile(kCustomReportsFile);
            if (!wxFileExists(path))
                return;
            FileReader file(path);
            if (file.ok() && static_cast<int>(file.stream.GetVersion()) < StatManagerFiles::kVersion)
                backupFile(path, static_cast<int>(file.stream.GetVersion()));
            // Reports first, then their overrides, as saveStats writes them.
            serializeReports(file.stream, custom, true);
            serializeReportOvers(file.stream, custom);
        });

        // Reports that views made for themselves outlive the reload.
        for (const st_section& section : previousCustom)
            for (const st_report& report : section.m_reports)
                if (report.m_temporary)
                    if (st_section* target = findSection(custom, section.m_name))
                    {
                        // The list gets items of its own before it grows, as copies of it share
                        // them. A temporary report whose section no longer exists is dropped.
                        target->m_reports = cloneArray(target->m_reports);
                        target->m_reports.add(report);
                    }

        // Installed even when a step above failed, with what could be read. The overrides are
        // fixed afterwards because fixReportOverride gets just the two names, not the sets built
        // here.
        installSets(base, custom, external);
        for (const st_section& section : custom)
            for (const st_reportover& over : section.m_reportOvers)
                fixReportOverride(over.m_section, over.m_report);
    }
    catch (const std::exception& e)
    {
        logMessage("StatManager (Error)", StatManagerFiles::exceptionText(e));
    }
    catch (...)
    {
        logMessage("StatManager (Error)", "Unknown exception occurred.");
    }

    // Both handlers above fall through to here, so listeners are told after a failed load as well.
    m_sigStatsChanged.emit();
    logMessage("StatManager", "Stats and reports loaded. Load: " + Profiler::format(Profiler::time() - start) +
                                  ", Custom: " + Profiler::format(customTime) + ", Dupe: " + Profiler::format(dupeTime));
}

bool StatManager::saveStats(wxString* error)
{
    std::lock_guard<std::recursive_mutex> lock(m_csSaveLoad);
    const wxString customStats = userFile(kCustomStatsFile);
    const wxString externalStats = userFile(kExternalStatsFile);
    const wxString customReports = userFile(kCustomReportsFile);
    // Copied before anything is written, so the backup holds the state of the previous save. The
    // external file gets no such copy.
    for (const wxString& path : {customStats, customReports})
        if (wxFileExists(path))
            vnCopyFile(path, path + ".backup", true);

    // Holding the pointer keeps this generation of the sets alive to the end, even if an edit
    // installs a new one meanwhile; the three files and the query clearing below thus work from
    // the same definitions.
    SetsPtr sets = snapshot();
    Array<st_section> custom = sets->m_custom;
    Array<st_section> external = sets->m_external;
    wxString failed;
    // Collects failures instead of stopping at the first, so one file that cannot be written does
    // not keep the others from being saved. Two failed paths give "first, second".
    auto note = [&](bool ok, const wxString& path) {
        if (ok)
            return;
        logMessage("StatManager (Error)", "Unable to save " + path);
        failed += (failed.empty() ? "" : ", ") + path;
    };
    // The order of the calls in each of these writers is the file format: loadStats reads the same
    // blocks in the same order.
    note(StatManagerFiles::writeFile(customStats,
                   [&](wxSerialize& stream) {
                       serializeColumns(stream, custom, true);
                       serializeVariables(stream, custom, true);
                       serializeStats(stream, custom, true, false, false);
                       serializeStatOvers(stream, custom);
                   }),
         customStats);
    note(StatManagerFiles::writeFile(externalStats,
                   [&](wxSerialize& stream) {
                       serializeCategories(stream, external);
                       serializeStats(stream, external, false, false, false);
                   }),
         externalStats);
    note(StatManagerFiles::writeFile(customReports,
                   [&](wxSerialize& stream) {
                       serializeReports(stream, custom, true);
                       serializeReportOvers(stream, custom);
                   }),
         customReports);

    // The next request of a report's shared query builds it from the saved definitions.
    QueryManager* queries = QueryManager::inst();
    for (const Array<st_section>* set : {&sets->m_base, &sets->m_custom})
        for (const st_section& section : *set)
            for (const st_report& report : section.m_reports)
                queries->clearQuery(section.m_name + "/" + report.m_name);

    // Tested before the flag is cleared below. Only the shared instance tells the rest of the
    // program; saving another StatManager object stays silent. The queries have been cleared by
    // now, so a listener that asks for one does not get the old one.
    if (m_changed && this == inst())
    {
        m_sigStatsChanged.emit();
        vnApiAppManager::inst()->statsChanged();
    }
    m_changed = false;
    if (!failed.empty() && error)
        *error = "Unable to save " + failed;
    return failed.empty();
}

void StatManager::saveStatsAsXml()
{
    std::lock_guard<std::recursive_mutex> lock(m_csSaveLoad);
}
