// Backup archives: validating a three-part set of 5,000 entries (every entry read through),
// and a backup and restore of a generated database on the test server beside pg_dump -Fc
// and pg_restore of the same database (VN_TEST_PG*, skipped without; VN_BENCH_BACKUP_MB sets
// the size of the generated table, 1024 by default).
#include <cstdlib>
#include <sys/resource.h>
#include <string>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>

#include "Backup/BackupArchive.h"
#include "Backup/BackupClients.h"
#include "Backup/BackupFileSet.h"
#include "Backup/BackupRun.h"
#include "Backup/BackupToc.h"
#include "Backup/BackupValidation.h"
#include "Core/Settings/Options.h"
#include "Database/PostgresConnection.h"

namespace
{
// The trailing slash is needed, because the program names are appended directly.
const char* const clients = "/usr/lib/postgresql/15/bin/";

// The same name gives the same folder, and an existing one is accepted with its files. The
// benchmarks use this to hand results on: the two that share "run" with a writer read the
// Backup.zip or bench.dump it left there.
wxString scratch(const char* name)
{
    const wxString path = wxFileName::GetTempDir() + "/vnbench-backup-" + name;
    wxFileName::Mkdir(path, 0777, wxPATH_MKDIR_FULL);
    return path;
}

// A set of 5,000 small entries spread over three parts.
wxString threePartSet()
{
    // The set is built once per process; later calls return the path without touching the files.
    static wxString target;
    if (!target.empty())
        return target;
    const wxString folder = scratch("validate");
    target = folder + "/Backup.zip";
    const wxString source = folder + "/entry.txt";
    FILE* file = fopen(source.utf8_str(), "wb");
    for (int i = 0; i < 200; ++i)
        fprintf(file, "line %d of a small user file\n", i);
    fclose(file);
    // The part size after one entry sets a limit that spreads the set over three parts.
    uint64_t oneEntry = 0;
    {
        // The probe is never committed. Its temporary file is measured while the writer still
        // exists, and the block ends the probe before the real writer starts.
        BackupFileSetWriter probe(folder + "/probe.zip");
        wxString error;
        probe.addFile(source, "Optional/Data", "file0000.txt", 1.0, error);
        oneEntry = backupFileSize(probe.temporaryTarget());
    }
    // 5,000 entries at about 1,700 a part give 1,700 + 1,700 + 1,600, hence three parts. A factor
    // of 2,500 or more would bring it down to about two.
    const uint64_t perPart = oneEntry * 1700;
    BackupFileSetWriter writer(target, BackupLimits{perPart, 2147483648ull});
    std::vector<wxString> names;
    wxString error;
    for (int i = 0; i < 5000; ++i)
    {
        const wxString name = wxString::Format("file%04d.txt", i);
        // Every entry has the same content under its own name. The names are collected with their
        // folder in front, since the table of contents lists them that way.
        writer.addFile(source, "Optional/Data", name, 1.0, error);
        names.push_back("Optional/Data/" + name);
    }
    // The table of contents can be written only after the loop has gathered all the names, and the
    // commit comes last so that it covers this entry too.
    writer.addToc(backupTocText(BackupTocHeader(), {}, names), folder, error);
    writer.commit(error);
    return target;
}

void BM_ValidateThreePartArchive(benchmark::State& state)
{
    const wxString target = threePartSet();
    size_t parts = 0;
    for (auto _ : state)
    {
        // Archive and validator are made anew in each iteration, so opening the set is part of the
        // measured time, while building it above is not.
        BackupArchive archive(target, Options::getUserDirectory());
        BackupValidator validator(archive, scratch("validate-toc"));
        wxString error;
        if (!validator.validateArchive(error, true, false, false))
        {
            state.SkipWithError("validation failed");
            break;
        }
        parts = archive.parts().size();
    }
    state.counters["parts"] = static_cast<double>(parts);
}
BENCHMARK(BM_ValidateThreePartArchive)->Unit(benchmark::kMillisecond)->Iterations(3);

// The largest resident size of this process so far, and of the client programs it waited
// for, in MB.
void memoryCounters(benchmark::State& state)
{
    // Linux reports ru_maxrss in KB, so 204800 becomes 200 MB. Both values are peaks that never
    // fall, so a benchmark also shows the peak of those run before it in this process. The
    // children's value is that of the largest single child, not a sum.
    rusage self{};
    rusage children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    state.counters["self_maxrss_MB"] = static_cast<double>(self.ru_maxrss) / 1024.0;
    state.counters["client_maxrss_MB"] = static_cast<double>(children.ru_maxrss) / 1024.0;
}

std::string env(const char* name)
{
    // An unset variable and an empty one look the same to the callers; building a std::string from
    // the null pointer would be undefined.
    const char* value = std::getenv(name);
    return value ? value : "";
}

BackupDatabaseParams server(const std::string& database)
{
    BackupDatabaseParams params;
    params.database = wxString::FromUTF8(database);
    params.server = wxString::FromUTF8(env("VN_TEST_PGHOST"));
    params.port = std::atoi(env("VN_TEST_PGPORT").c_str());
    params.user = wxString::FromUTF8(env("VN_TEST_PGUSER"));
    params.password = wxString::FromUTF8(env("VN_TEST_PGPASSWORD"));
    return params;
}

// Each call opens and closes its own connection. This lets a caller connect to "postgres" to drop
// or create another database, as PostgreSQL refuses to drop the one in use. If connecting fails,
// the result is null, its status is a fatal error and the call returns false.
bool exec(const std::string& database, const std::string& sql)
{
    const std::string info = "host=" + env("VN_TEST_PGHOST") + " port=" + env("VN_TEST_PGPORT") + " user=" +
                             env("VN_TEST_PGUSER") + " password=" + env("VN_TEST_PGPASSWORD") + " dbname=" + database;
    PGconn* c = PQconnectdb(info.c_str());
    PGresult* r = PQexec(c, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    PQclear(r);
    PQfinish(c);
    return ok;
}

// A tracker database with a generated hands table of about the size asked for.
std::string generatedDatabase()
{
    // An empty name tells the callers to skip. Once the database is made, the name is kept and
    // later benchmarks share the same data; after a failed creation it is cleared, so the next
    // call tries again.
    static std::string name;
    if (!name.empty() || env("VN_TEST_PGPORT").empty())
        return name;
    name = "vnbench_backup";
    exec("postgres", "DROP DATABASE IF EXISTS " + name);
    const BackupDatabaseParams p = server(name);
    Options::setAppDirectory(VN_SOURCE_DIR);
    wxString error;
    if (!PostgresConnection::createDatabase(p.database, p.server, p.port, p.user, p.password, error))
    {
        name.clear();
        return name;
    }
    // The size becomes a row count at 1,024 rows a MB: the default 1024 gives 1,048,576 rows. One
    // repeated piece has 60 to 64 characters, so 18 of them make 1,080 to 1,152 a row.
    const int mb = env("VN_BENCH_BACKUP_MB").empty() ? 1024 : std::atoi(env("VN_BENCH_BACKUP_MB").c_str());
    exec(name, "CREATE TABLE bench_hands (id bigserial PRIMARY KEY, site int, played timestamp, text text)");
    // About 1 KB a row, of varied text so that it compresses as hand histories do.
    exec(name, "INSERT INTO bench_hands (site, played, text) SELECT g % 40, now() - g * interval '1 minute', "
               "repeat(md5(g::text) || ' Seat ' || (g % 9) || ': player' || (g % 997) || ' ($' || (g % 500) || "
               "') folds ', 18) FROM generate_series(1, " + std::to_string(mb * 1024) + ") g");
    return name;
}

void BM_BackupWithValidation(benchmark::State& state)
{
    const std::string db = generatedDatabase();
    if (db.empty())
    {
        state.SkipWithError("no test server (VN_TEST_PG*)");
        return;
    }
    const wxString folder = scratch("run");
    for (auto _ : state)
    {
        BackupRequest request;
        request.target = folder + "/Backup.zip";
        request.tempFolder = folder + "/temp";
        request.pgDump = wxString(clients) + "pg_dump";
        // The restore benchmark later asks for Databases/DB0.backup under the same label, "Bench".
        request.databases = {{0, "Bench", server(db)}};
        // With a single iteration the loop ends after a failure anyway, so no break is needed.
        if (runBackup(request, BackupRunHooks()) != BackupOutcome::Complete)
            state.SkipWithError("backup failed");
    }
    state.counters["archive_MB"] = static_cast<double>(backupFileSize(folder + "/Backup.zip")) / 1048576.0;
    memoryCounters(state);
}
BENCHMARK(BM_BackupWithValidation)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PgDumpCustom(benchmark::State& state)
{
    const std::string db = generatedDatabase();
    if (db.empty())
    {
        state.SkipWithError("no test server (VN_TEST_PG*)");
        return;
    }
    const wxString folder = scratch("run");
    const BackupDatabaseParams p = server(db);
    for (auto _ : state)
    {
        // -Fc selects the custom format, which pg_restore can read; a plain SQL dump would have to
        // go through psql.
        BackupCommand command{wxString(clients) + "pg_dump",
                              {"-Fc", "-f", folder + "/bench.dump", "-h", p.server, "-p",
                               wxString::Format("%d", p.port), "-U", p.user, p.database},
                              p.password};
        if (runBackupCommand(command).exitCode != 0)
            state.SkipWithError("pg_dump failed");
    }
}
BENCHMARK(BM_PgDumpCustom)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RestoreWithSwap(benchmark::State& state)
{
    const std::string db = generatedDatabase();
    if (db.empty())
    {
        state.SkipWithError("no test server (VN_TEST_PG*)");
        return;
    }
    const wxString folder = scratch("run");
    for (auto _ : state)
    {
        // This needs the Backup.zip that BM_BackupWithValidation wrote to the same folder.
        // Benchmarks run in the order they are registered, so this one must stay below it.
        BackupArchive archive(folder + "/Backup.zip", Options::getUserDirectory());
        archive.findParts();
        // The restore goes to a database with "_r" added, so the generated one stays unchanged for
        // the benchmarks after it. The result is a count of failures, with 0 for success.
        const int failures = runRestoreDatabases(archive, {{"Databases/DB0.backup", "Bench", true, server(db + "_r")}},
                                                 wxString(clients) + "psql", folder + "/restore", false,
                                                 BackupRunHooks(), SafeRestoreSteps());
        if (failures != 0)
            state.SkipWithError("restore failed");
    }
    exec("postgres", "DROP DATABASE IF EXISTS " + db + "_r");
    memoryCounters(state);
}
BENCHMARK(BM_RestoreWithSwap)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PgRestoreOneJob(benchmark::State& state)
{
    const std::string db = generatedDatabase();
    if (db.empty())
    {
        state.SkipWithError("no test server (VN_TEST_PG*)");
        return;
    }
    const wxString folder = scratch("run");
    const BackupDatabaseParams p = server(db + "_pr");
    for (auto _ : state)
    {
        // Without -C pg_restore needs an existing database, and tables left by an earlier run
        // would make it report errors. The target is therefore recreated, outside the measured
        // time.
        state.PauseTiming();
        exec("postgres", "DROP DATABASE IF EXISTS " + db + "_pr");
        exec("postgres", "CREATE DATABASE " + db + "_pr");
        state.ResumeTiming();
        // bench.dump comes from BM_PgDumpCustom, which has to run first. No -j is given, so one
        // job does the whole restore.
        BackupCommand command{wxString(clients) + "pg_restore",
                              {"-d", p.database, "-h", p.server, "-p", wxString::Format("%d", p.port), "-U", p.user,
                               folder + "/bench.dump"},
                              p.password};
        if (runBackupCommand(command).exitCode != 0)
            state.SkipWithError("pg_restore failed");
    }
    exec("postgres", "DROP DATABASE IF EXISTS " + db + "_pr");
}
BENCHMARK(BM_PgRestoreOneJob)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

int main(int argc, char** argv)
{
    // wxWidgets must stay initialised while the benchmarks run, so the initializer is the first
    // local of main and is destroyed last.
    wxInitializer toolkit;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
