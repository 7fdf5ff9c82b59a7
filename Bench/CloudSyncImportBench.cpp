// The manual import of real PokerStars Hold'em cash files from the corpus into a fresh
// database, with cloud syncing off (argument 0) and on (1): with it on, every stored hand
// is handed to the cloud importer, whose import task collects the hands and writes the
// upload files into the settings folder's Cloud/Hands beside the import (the upload task,
// which only reads those files, is not started: no service is asked). The two rates differ
// by what the hand-over costs the import. Needs the test server (vn_test_env_start,
// Tests/Support/test-env.sh) and VN_CORPUS_DIR; skipped without them.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <libpq-fe.h>

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/init.h>

#include "Core/CoreHooks.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchServer.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "Import/ImportManual.h"
#include "ImportBenchSupport.h"
#include "Net/Cloud/CloudImporter.h"
#include "Sites/ProgramSites.h"

namespace
{
namespace fs = std::filesystem;

const char* const kEntry = "Cloud Sync Import Bench";
// Copies of each chosen file: about 3,800 hands a run.
constexpr int kCopies = 20;

std::string g_folder;

bool setUp(std::string& reason)
{
    static std::string state = "not tried";
    if (state != "not tried")
    {
        reason = state;
        return state.empty();
    }
    char folder[] = "/tmp/vn-cloud-sync-bench.XXXXXX";
    if (DatabaseBenchServer::env("VN_TEST_PGPORT").empty())
        state = "no test server (VN_TEST_PGPORT)";
    else if (ImportBenchSupport::corpusFiles(true).empty())
        state = "no corpus (VN_CORPUS_DIR)";
    else if (!::mkdtemp(folder))
        state = "cannot make a folder";
    if (!state.empty() && state != "not tried")
    {
        reason = state;
        return false;
    }
    g_folder = folder;
    // The cloud importer's tasks are toolkit threads.
    if (!wxTheApp)
        wxInitialize();
    ImportBenchSupport::atEnd([] {
        std::error_code ignored;
        fs::remove_all(g_folder, ignored);
    });
    Options::setUserDirectory(wxString::FromUTF8(g_folder));
    Options::setAppDirectory(DatabaseBenchServer::buildFolder());
    StatManager::inst()->loadStats();
    ProgramSites::registerAll();
    CurrencyManager::m_inst.init();
    CoreHooks::setMessageDialog([](const CoreHooks::MessageDialogRequest&) { return wxOK; });
    // As the program's start installs them.
    ImportManual::Services& manual = ImportManual::services();
    manual.cloudPush = [](const wxString& text, int siteId) { CloudImporter::pushHandHistory(text, siteId); };
    manual.cloudFlush = []() { CloudImporter::flush(); };
    state.clear();
    reason.clear();
    return true;
}

long long storedHands(const std::string& database)
{
    PGconn* db = PQconnectdb(DatabaseBenchServer::conninfo(database).c_str());
    PGresult* result = PQexec(db, "SELECT count(*) FROM cash_hand_summary");
    const long long count = PQresultStatus(result) == PGRES_TUPLES_OK ? std::atoll(PQgetvalue(result, 0, 0)) : -1;
    PQclear(result);
    PQfinish(db);
    return count;
}

void BM_CorpusImportCloudSync(benchmark::State& state)
{
    const bool sync = state.range(0) != 0;
    std::string reason;
    if (!setUp(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    static std::vector<wxString> paths;
    if (paths.empty())
        paths = ImportBenchSupport::writeCopies(ImportBenchSupport::corpusFiles(true), kCopies, g_folder + "/hands");
    static std::vector<std::string> made;
    if (made.empty())
        ImportBenchSupport::atEnd([] {
            std::string ignored;
            ConnectionManager::inst()->clearConnections(true);
            for (const std::string& database : made)
                DatabaseBenchServer::adminStatement("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)", ignored);
        });
    const std::string database = DatabaseBenchServer::databaseName() + "_cloud";
    if (made.empty())
        made.push_back(database);
    CloudImporter::inst().syncEnabled = sync;
    long long hands = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (!ImportBenchSupport::makeTrackerDatabase(database, kEntry, reason))
        {
            state.SkipWithError(reason.c_str());
            return;
        }
        state.ResumeTiming();
        if (!ImportBenchSupport::importFiles(paths))
        {
            state.SkipWithError("the import did not start");
            return;
        }
        state.PauseTiming();
        HandHistoryDatabaseImport::waitForMaintenance();
        hands += storedHands(database);
        state.ResumeTiming();
    }
    // The import task ends; what it wrote is counted, then removed.
    CloudImporter::inst().syncEnabled = false;
    SmartPointer<CloudImportThread> task = CloudImporter::inst().importThread;
    if (!task.isNull())
    {
        task->stop();
        task->wait();
        CloudImporter::inst().importThread = SmartPointer<CloudImportThread>();
    }
    wxArrayString files;
    if (wxDir::Exists(CloudImporter::queueFolder()))
        wxDir::GetAllFiles(CloudImporter::queueFolder(), &files);
    state.counters["upload files"] = static_cast<double>(files.size());
    for (const wxString& file : files)
        wxRemoveFile(file);
    state.counters["hands"] = static_cast<double>(hands) / static_cast<double>(state.iterations());
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(hands), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CorpusImportCloudSync)->ArgName("sync")->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
} // namespace
