// Backup and restore of real tracker databases on the test server with the real client
// programs: the program lookup, the dump of two databases into a file set, their restore
// (over an existing database and into a new name) with every table's rows and content
// matching, and the failures that must leave the existing database untouched.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <wx/filefn.h>

#include "Backup/BackupArchive.h"
#include "Backup/BackupClients.h"
#include "Backup/BackupRun.h"
#include "Backup/BackupValidation.h"
#include "Backup/ZipTools.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresService.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

namespace
{
using TestSupport::readFile;
using TestSupport::writeFile;

// Names and connection data are UTF-8 std::string in the fixture and wxString in the backup code;
// this function and the next convert between them without depending on the locale.
wxString wx(const std::string& text)
{
    return wxString::FromUTF8(text);
}

std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

const char* const clientFolder = "/usr/lib/postgresql/15";

// Sets up what the lookup, backup and restore code expects of a user's machine: a user folder, a
// registry file that ties the test server's port to the client programs, and the application
// folder. Tests are skipped where the server or the programs are absent. Databases they make are
// noted in m_made and dropped in TearDown, also after a failed test.
class PgBackupRun : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        if (!serverConfigured())
            GTEST_SKIP() << "no test server";
        if (!wxFileExists(wxString(clientFolder) + "/bin/psql"))
            GTEST_SKIP() << "no PostgreSQL 15 client programs";
        Options::setUserDirectory(m_user.path());
        // Cleared first, so that a PGPASSWORD found by the later checks would have been set by the
        // code under test.
        unsetenv("PGPASSWORD");
        // The local installation that serves the test server's port.
        ASSERT_TRUE(writeFile(m_user.file("postgres-reg.ini"),
                              "[PostgreSQL/15]\nVersion=15.4\nInstallationDirectory=" + std::string(clientFolder) +
                                  "\nDataDirectory=/nowhere\nServiceID=postgresql-15\nPort=" + std::to_string(port()) +
                                  "\n"));
        // Has to be set before load() so that the load takes this file; TearDown unsets it and
        // loads again, so this installation does not stay behind for other tests.
        setenv("VN_POSTGRES_REGISTRY", m_user.file("postgres-reg.ini").utf8_str(), 1);
        PostgresService::setRegistryPath(wxString());
        PostgresService::load();
        m_previousApp = Options::getAppDirectory();
        Options::setAppDirectory(VN_SOURCE_DIR);
        m_server.server = wx(host());
        m_server.port = port();
        m_server.user = wx(user());
        m_server.password = wx(password());
    }

    void TearDown() override
    {
        // IF EXISTS, because a name is noted before its database is made and the test may have
        // stopped in between.
        for (const std::string& name : m_made)
            exec("DROP DATABASE IF EXISTS \"" + name + "\"");
        Options::setAppDirectory(m_previousApp);
        unsetenv("VN_POSTGRES_REGISTRY");
        PostgresService::load();
        Options::setUserDirectory(wxString());
        PgFixture::TearDown();
    }

    BackupDatabaseParams params(const std::string& database) const
    {
        BackupDatabaseParams p = m_server;
        p.database = wx(database);
        return p;
    }

    // A complete tracker database with rows of our own.
    std::string makeDatabase(const std::string& suffix, int rows)
    {
        const std::string name = databaseName() + suffix;
        m_made.push_back(name);
        wxString error;
        EXPECT_TRUE(PostgresConnection::createDatabase(wx(name), m_server.server, m_server.port, m_server.user,
                                                       m_server.password, error))
            << utf8(error);
        on(name, "CREATE TABLE backup_probe (id serial PRIMARY KEY, note text, amount numeric(12,2))");
        // The note holds an apostrophe, accented UTF-8 letters, a backslash and a tab, characters
        // a dump script has to escape or encode to bring back unchanged. The amount is fitted to
        // the column: row 3 sends 3.750000 and stores 3.75.
        for (int i = 0; i < rows; ++i)
            on(name, "INSERT INTO backup_probe (note, amount) VALUES ('row " + std::to_string(i) +
                         " it''s \xC3\xA9t\xC3\xA9 \\ tab\t', " + std::to_string(i * 1.25) + ")");
        return name;
    }

    // Runs one statement on another database of the server.
    std::string on(const std::string& database, const std::string& sql)
    {
        // A connection of its own, since a PostgreSQL session is bound to one database. It is
        // closed before returning, because an open session would keep the server from renaming or
        // dropping that database.
        PGconn* c = PQconnectdb(conninfo(database).c_str());
        EXPECT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
        PGresult* r = PQexec(c, sql.c_str());
        const ExecStatusType status = PQresultStatus(r);
        EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) << sql << ": " << PQerrorMessage(c);
        // The first field of the first row, or an empty string for a statement without rows. It is
        // copied out here, as PQclear frees the memory PQgetvalue points into.
        std::string value = status == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        PQfinish(c);
        return value;
    }

    // Every table's row count and a checksum of its content.
    std::map<std::string, std::string> contents(const std::string& database)
    {
        std::map<std::string, std::string> result;
        PGconn* c = PQconnectdb(conninfo(database).c_str());
        EXPECT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
        // quote_ident makes the names fit to be pasted into the query below, whatever their case
        // or characters.
        PGresult* tables = PQexec(c, "SELECT quote_ident(tablename) FROM pg_tables WHERE schemaname = 'public'");
        for (int i = 0; i < PQntuples(tables); ++i)
        {
            const std::string table = PQgetvalue(tables, i, 0);
            // Turns each row into text, sorts by that text and hashes the joined result, so the
            // physical order of the rows, which a restore may change, does not matter. An empty
            // table has no text to join: string_agg gives null there and the value becomes 0:-.
            PGresult* r = PQexec(c, ("SELECT count(*) || ':' || coalesce(md5(string_agg(t::text, '|' ORDER BY "
                                     "t::text)), '-') FROM " + table + " t")
                                        .c_str());
            result[table] = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : "failed";
            PQclear(r);
        }
        PQclear(tables);
        PQfinish(c);
        return result;
    }

    int leftoverDatabases()
    {
        // Only this test's: other tests may be restoring beside it.
        const std::string mine = "datname LIKE '" + databaseName() + "%' AND ";
        // The backslashes make the underscores literal, since a bare underscore in LIKE stands for
        // one arbitrary character. A restore, finished or failed, should leave no helper database
        // with such a name behind.
        return std::stoi(scalar("SELECT count(*) FROM pg_database WHERE " + mine + "(datname LIKE '%\\_vnrestore\\_%' OR "
                                "datname LIKE '%\\_vnold\\_%')"));
    }

    BackupRunHooks hooks()
    {
        BackupRunHooks h;
        // Adds to m_status and does not clear it, so tests that run several operations clear it
        // themselves before looking at the next one.
        h.status = [this](const wxString& text) { m_status += text; };
        return h;
    }

    TestSupport::TempDir m_user;
    TestSupport::TempDir m_work;
    BackupDatabaseParams m_server;
    std::vector<std::string> m_made;
    wxString m_previousApp;
    wxString m_status;
};

TEST_F(PgBackupRun, LookupFindsTheInstallationOfThePort)
{
    int status = 0;
    EXPECT_EQ(getPostgresEXEPath(port(), "pg_dump", status), wxString(clientFolder) + "/bin/pg_dump");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(GuiOptions::getString("Directories", "PostgresBin", ""), wxString(clientFolder) + "/bin");

    // Another port: the folder chosen earlier, with its trailing separator only.
    Options::setString("Directories", "PostgresBinAlt", wxString(clientFolder) + "/bin/");
    EXPECT_EQ(getPostgresEXEPath(1, "psql", status), wxString(clientFolder) + "/bin/psql");
    // Without the trailing separator the same folder is not accepted, so the question is asked. An
    // empty answer counts as giving up and yields an empty path with status 3.
    Options::setString("Directories", "PostgresBinAlt", wxString(clientFolder) + "/bin");
    wxString asked;
    EXPECT_EQ(getPostgresEXEPath(1, "psql", status, [&](const wxString& question) {
                  asked = question;
                  return wxString();
              }),
              "");
    EXPECT_EQ(status, 3);
    EXPECT_TRUE(asked.StartsWith("Can't Find: /bin/psql\n\nThis file is normally contained in /usr/lib/postgresql/<version>/bin."))
        << asked;

    // A file the user picks: its folder is remembered for the next time.
    status = 0;
    EXPECT_EQ(getPostgresEXEPath(1, "psql", status, [&](const wxString&) { return wxString(clientFolder) + "/bin/psql"; }),
              wxString(clientFolder) + "/bin/psql");
    EXPECT_EQ(Options::getString("Directories", "PostgresBinAlt", ""), wxString(clientFolder) + "/bin/");
    EXPECT_EQ(status, 0);
    // The password never enters this process's environment.
    EXPECT_EQ(getenv("PGPASSWORD"), nullptr);
}

TEST_F(PgBackupRun, TwoDatabasesBackedUpAndRestored)
{
    const std::string a = makeDatabase("_a", 40);
    const std::string b = makeDatabase("_b", 7);
    const auto originalA = contents(a);
    const auto originalB = contents(b);
    // More than ten tables show that the full schema was created and not just backup_probe, which
    // alone would make the comparisons below weak.
    ASSERT_GT(originalA.size(), 10u);

    int status = 0;
    BackupRequest request;
    request.target = m_work.file("Backup.zip");
    request.tempFolder = m_work.file("temp");
    request.pgDump = getPostgresEXEPath(port(), "pg_dump", status);
    request.header.postgresVersion = "15.4";
    // The ids go into the entry names, not the positions in the list: Beta is second but becomes
    // DB2.backup, as checked below.
    request.databases = {{0, "Alpha", params(a)}, {2, "Beta", params(b)}};
    ASSERT_TRUE(writeFile(m_user.file("notes.txt"), "my notes"));
    request.files = {{m_user.file("notes.txt"), "Optional/Data", "notes.txt"}};
    ASSERT_EQ(runBackup(request, hooks()), BackupOutcome::Complete) << utf8(m_status);
    EXPECT_TRUE(m_status.Contains("Database: Alpha...Success.\n")) << utf8(m_status);
    EXPECT_TRUE(m_status.EndsWith("Archive Validation Success.\nBackup Complete.\n")) << utf8(m_status);
    EXPECT_EQ(getenv("PGPASSWORD"), nullptr);

    BackupArchive archive(request.target, m_user.path());
    BackupValidator validator(archive, m_work.file("check"));
    wxString error;
    ASSERT_TRUE(validator.validateArchive(error, true, false, false)) << utf8(error);
    const wxStringArray files = backupTocValues(validator.toc(), "//VN4Backup/Database/FileName/text()");
    ASSERT_EQ(files.getCount(), 2);
    EXPECT_EQ(files[0], "Databases/DB0.backup");
    EXPECT_EQ(files[1], "Databases/DB2.backup");

    // A changes after the backup; the restore puts it back as it was. B goes to a new name.
    on(a, "INSERT INTO backup_probe (note) VALUES ('after the backup')");
    // Does not exist yet, so the restore has to create it; noted for TearDown beforehand.
    const std::string b2 = databaseName() + "_b2";
    m_made.push_back(b2);
    const wxString psql = getPostgresEXEPath(port(), "psql", status);
    std::vector<RestoreDatabaseItem> items = {{files[0], "Alpha", true, params(a)},
                                              {files[1], "Beta", true, params(b2)}};
    m_status.clear();
    // The dialog's live size follows the database each dump is being loaded into.
    std::vector<wxString> targets;
    BackupRunHooks watched = hooks();
    // A pointer arrives when a load begins and null when it is over, recorded here as a dash. Two
    // databases therefore give four entries.
    watched.restoreTarget = [&](const BackupDatabaseParams* target) {
        targets.push_back(target ? target->database : wxString("-"));
    };
    // The result is the number of databases that failed: 0 here, 3 and 1 in the tests of failure
    // below.
    EXPECT_EQ(runRestoreDatabases(archive, items, psql, m_work.file("restore"), false, watched, SafeRestoreSteps()), 0)
        << utf8(m_status);
    ASSERT_EQ(targets.size(), 4u);
    // Loading goes into a temporary database named after the target. PostgreSQL keeps 63 bytes of
    // a name, so the target's part is cut to 40 characters; with the 11 of _vnrestore_ that leaves
    // 12 for what follows.
    EXPECT_TRUE(targets[0].StartsWith(wx(a).Left(40) + "_vnrestore_")) << utf8(targets[0]);
    EXPECT_EQ(targets[1], "-");
    EXPECT_TRUE(targets[2].StartsWith(wx(b2).Left(40) + "_vnrestore_")) << utf8(targets[2]);
    EXPECT_EQ(targets[3], "-");
    EXPECT_EQ(contents(a), originalA);
    EXPECT_EQ(contents(b2), originalB);
    EXPECT_EQ(leftoverDatabases(), 0);
    EXPECT_TRUE(m_status.Contains(" Create... Extracting... Updating Database...OK\n")) << utf8(m_status);
    // The restored databases are current tracker databases.
    PostgresConnection restored;
    ASSERT_TRUE(restored.connect(wx(b2), m_server.server, m_server.port, m_server.user, m_server.password, error))
        << utf8(error);
    EXPECT_FALSE(restored.needsUpdate(PostgresConnection::schemaVersion));
    restored.disconnect();
}

TEST_F(PgBackupRun, FailedRestoresKeepTheExistingDatabase)
{
    const std::string a = makeDatabase("_a", 5);
    const auto before = contents(a);
    int status = 0;
    const wxString psql = getPostgresEXEPath(port(), "psql", status);

    // A dump that fails half-way, a dump whose data was damaged, and a missing dump.
    const wxString target = m_work.file("Bad.zip");
    const wxString script = m_work.file("bad.sql");
    // The SELECT fails between the two other statements. By default psql would go on, run the DROP
    // and exit with 0, so the script counts as failed just when the run stops at the first error.
    ASSERT_TRUE(writeFile(script, "CREATE TABLE half_done (id int);\nSELECT * FROM no_such_table;\nDROP TABLE half_done;\n"));
    char report[zipReportSize];
    ASSERT_EQ(zipAddFileRange(utf8(target), "Databases/DB0.backup", utf8(script), 0, -1, report), 0);
    std::string noisy(6000, '\0');
    for (size_t i = 0; i < noisy.size(); ++i)
        noisy[i] = static_cast<char>((i * 7919u) >> 3);
    ASSERT_TRUE(writeFile(script, noisy));
    ASSERT_EQ(zipAddFileRange(utf8(target), "Databases/DB1.backup", utf8(script), 0, -1, report), 0);
    std::string bytes = readFile(target);
    const size_t at = bytes.find("Databases/DB1.backup");
    // The name is 20 bytes long, so the flipped byte lies 300 past the name that stands in front
    // of the entry's data.
    bytes[at + 20 + 300] ^= 0x41;
    ASSERT_TRUE(writeFile(target, bytes));

    BackupArchive archive(target, m_user.path());
    archive.findParts();
    // Three items aim at the same database, and DB5 was not stored at all. One failure does not
    // end the run, so the count below reaches 3.
    std::vector<RestoreDatabaseItem> items = {{"Databases/DB0.backup", "A", true, params(a)},
                                              {"Databases/DB1.backup", "A", true, params(a)},
                                              {"Databases/DB5.backup", "A", true, params(a)}};
    EXPECT_EQ(runRestoreDatabases(archive, items, psql, m_work.file("restore"), false, hooks(), SafeRestoreSteps()), 3)
        << utf8(m_status);
    EXPECT_TRUE(m_status.Contains("Error: the restore script failed:")) << utf8(m_status);
    EXPECT_TRUE(m_status.Contains("no_such_table")) << utf8(m_status);
    // The load ran in a database beside this one, so the failed script could not touch it.
    EXPECT_EQ(contents(a), before);
    EXPECT_EQ(leftoverDatabases(), 0);

    // A failed schema update: the same.
    SafeRestoreSteps steps;
    // Replaces one step of the restore with a failure. The script used with it is valid SQL, so
    // the load succeeds and the error comes from this step alone.
    steps.updateSchema = [](const BackupDatabaseParams&, wxString& error) {
        error = "refused";
        return false;
    };
    ASSERT_TRUE(writeFile(script, "CREATE TABLE fine (id int);\n"));
    const wxString good = m_work.file("Good.zip");
    ASSERT_EQ(zipAddFileRange(utf8(good), "Databases/DB0.backup", utf8(script), 0, -1, report), 0);
    BackupArchive goodArchive(good, m_user.path());
    m_status.clear();
    EXPECT_EQ(runRestoreDatabases(goodArchive, {{"Databases/DB0.backup", "A", true, params(a)}}, psql,
                                  m_work.file("restore"), false, hooks(), steps),
              1);
    EXPECT_TRUE(m_status.Contains("Error: the schema update failed: refused")) << utf8(m_status);
    EXPECT_EQ(contents(a), before);
    EXPECT_EQ(leftoverDatabases(), 0);

    // No psql: nothing is attempted.
    m_status.clear();
    bool fatal = false;
    // An empty program path still counts as one failed item, and fatal is set besides.
    EXPECT_EQ(runRestoreDatabases(goodArchive, {{"Databases/DB0.backup", "A", true, params(a)}}, "",
                                  m_work.file("restore"), false, hooks(), SafeRestoreSteps(), &fatal),
              1);
    EXPECT_TRUE(fatal);
    EXPECT_TRUE(m_status.Contains("Error: Could not find Postgres utility"));
}

TEST_F(PgBackupRun, FailedOrCanceledBackupKeepsTheOldSet)
{
    const std::string a = makeDatabase("_a", 3);
    const wxString target = m_work.file("Backup.zip");
    // No ZIP file, just a text that shows whether the target was replaced.
    ASSERT_TRUE(writeFile(target, "the old backup"));
    int status = 0;
    BackupRequest request;
    request.target = target;
    request.tempFolder = m_work.file("temp");
    request.pgDump = getPostgresEXEPath(port(), "pg_dump", status);
    // pg_dump cannot connect to a database that does not exist. The good database comes first in
    // the list, so a failure in a later dump has to spoil the whole backup.
    BackupDatabaseParams wrong = params(a + "_missing");
    request.databases = {{0, "Alpha", params(a)}, {1, "Missing", wrong}};
    EXPECT_EQ(runBackup(request, hooks()), BackupOutcome::Errors);
    EXPECT_TRUE(m_status.Contains("execution error backing up files.\n")) << utf8(m_status);
    EXPECT_EQ(readFile(target), "the old backup");

    m_status.clear();
    BackupRunHooks canceling = hooks();
    int asked = 0;
    // Says no the first time and yes from the second on, so the cancel arrives after the run has
    // begun.
    canceling.canceled = [&]() { return ++asked > 1; };
    request.databases = {{0, "Alpha", params(a)}, {1, "Alpha again", params(a)}};
    EXPECT_EQ(runBackup(request, canceling), BackupOutcome::Canceled);
    EXPECT_TRUE(m_status.EndsWith("Backup Canceled.\n")) << utf8(m_status);
    EXPECT_EQ(readFile(target), "the old backup");
    // An unfinished set left beside the target would have this name.
    EXPECT_FALSE(wxFileExists(m_work.file("Backup.vnpartial.zip")));
}
} // namespace

namespace
{
// Archives before version 1.03 hold custom-format dumps, restored with pg_restore: over the
// changed database it comes back as it was, and a damaged dump leaves it untouched.
TEST_F(PgBackupRun, OldArchiveDumpsRestoreWithPgRestore)
{
    const std::string a = makeDatabase("_old", 4);
    const auto before = contents(a);
    int status = 0;
    const wxString pgRestore = getPostgresEXEPath(port(), "pg_restore", status);
    ASSERT_EQ(pgRestore, wxString(clientFolder) + "/bin/pg_restore");
    // The dump an old version made.
    const wxString dump = m_work.file("DB0.backup");
    BackupCommand pgDump;
    pgDump.program = wxString(clientFolder) + "/bin/pg_dump";
    // -F c asks for the custom format, which psql cannot read and pg_restore can. The database
    // name comes last, without an option.
    pgDump.arguments = {"-F", "c", "-f", dump, "-h", m_server.server, "-p", wxString::Format("%d", m_server.port),
                        "-U", m_server.user, wx(a)};
    // Kept out of the argument list, which other processes may be able to see.
    pgDump.password = m_server.password;
    const BackupCommandResult dumped = runBackupCommand(pgDump);
    ASSERT_TRUE(dumped.started && dumped.exitCode == 0) << utf8(dumped.reason);

    const BackupCommand command = restoreCommand(pgRestore, params(a), dump, false);
    EXPECT_EQ(command.program, pgRestore);
    EXPECT_EQ(command.arguments.back(), dump);
    // By default pg_restore carries on after an SQL error and reports the count at the end; this
    // option makes it stop at the first.
    EXPECT_NE(std::find(command.arguments.begin(), command.arguments.end(), "--exit-on-error"),
              command.arguments.end());

    on(a, "INSERT INTO backup_probe (note) VALUES ('after the backup')");
    // Shows that contents() sees the added row, without which the equality after the restore would
    // prove nothing.
    ASSERT_NE(contents(a), before);
    wxString error;
    EXPECT_TRUE(restoreDumpSafely(pgRestore, params(a), dump, false, SafeRestoreSteps(), error)) << utf8(error);
    EXPECT_EQ(contents(a), before);
    EXPECT_EQ(leftoverDatabases(), 0);

    // Half of the dump: pg_restore fails and the database stays as it is.
    on(a, "INSERT INTO backup_probe (note) VALUES ('kept')");
    const auto changed = contents(a);
    const std::string whole = readFile(dump);
    // Cutting the file in the middle keeps the start of a custom-format dump while the rest is
    // missing.
    ASSERT_TRUE(writeFile(m_work.file("half.backup"), whole.substr(0, whole.size() / 2)));
    error.clear();
    EXPECT_FALSE(restoreDumpSafely(pgRestore, params(a), m_work.file("half.backup"), false, SafeRestoreSteps(), error));
    EXPECT_TRUE(error.StartsWith("Error: the restore script failed")) << utf8(error);
    EXPECT_EQ(contents(a), changed);
    EXPECT_EQ(leftoverDatabases(), 0);
}
} // namespace
