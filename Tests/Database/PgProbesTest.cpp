// Questions about databases and servers: the tracker kind probes, whether a configured
// database opens, sizes, the data folder, version texts, the port, and the start of the
// local servers that are not running (through a stand-in tool).
#include <regex>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>

#include <gtest/gtest.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/Platform/Authorize.h"
#include "Database/CombinedConnection.h"
#include "Database/LogCapture.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresService.h"
#include "Database/SQLiteConnection.h"
#include "Database/SystemHelper.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

namespace
{
// The buffer returned by utf8_str() lives until the end of this expression, and the std::string
// has copied its bytes by then. gtest prints a std::string as plain text, which keeps the failure
// messages below readable.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// Answers version() with a fixed number, so getVersion can be checked against many server versions
// without a server. Everything else comes from EmptyConnection.
class VersionConnection : public EmptyConnection
{
public:
    explicit VersionConnection(int version) : EmptyConnection("version"), m_version(version) {}
    int version() override { return m_version; }

private:
    int m_version;
};
} // namespace

TEST(PostgresProbesVersion, Texts)
{
    // Two numbering schemes meet here. Below 10 the number holds three parts of two digits: 90624
    // is 9, 06, 24 and gives "9.6.24". From 10 on there are two parts, the last of four digits:
    // 100021 is 10 and 0021 and gives "10.21". Zero gives the three-part text "0.0.0".
    const struct
    {
        int version;
        const char* text;
    } cases[] = {{90624, "9.6.24"}, {80404, "8.4.4"}, {100021, "10.21"}, {120005, "12.5"}, {130000, "13.0"},
                 {150014, "15.14"}, {0, "0.0.0"}};
    for (const auto& c : cases)
        EXPECT_EQ(PostgresConnection::getVersion(SmartPointer<Connection>(new VersionConnection(c.version))), c.text)
            << c.version;
    // An empty pointer gives the same text as an unknown version, so a caller can show the result
    // without a null check of its own.
    EXPECT_EQ(PostgresConnection::getVersion(SmartPointer<Connection>()), "0.0.0");
    // A driver that is not connected reports version 0.
    EXPECT_EQ(PostgresConnection::getVersion(SmartPointer<Connection>(new PostgresConnection())), "0.0.0");
}

TEST(PostgresProbesPort, OtherConnectionsHaveNone)
{
    // The two "no port" answers differ: -1 from a kind of connection that has no port, 0 from a
    // PostgreSQL driver that is not connected.
    CombinedConnection combined;
    EXPECT_EQ(combined.getPort(), -1);
    SQLiteConnection sqlite;
    EXPECT_EQ(sqlite.getPort(), -1);
    PostgresConnection closed;
    EXPECT_EQ(closed.getPort(), 0);
}

// Two connections work on one database: exec() and scalar() of the fixture lay out the tables and
// read reference values, while m_db is the driver under test that has to notice them.
class PgProbes : public PgFixture
{
protected:
    static wxString w(const std::string& text) { return wxString::FromUTF8(text); }

    void SetUp() override
    {
        PgFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function. Without this
        // test the statements below would run although the base set-up did not finish.
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("SET client_min_messages = warning");
        // Empties the schema before the driver connects, so the probes start from a database
        // without tables in public. The raised message level above keeps the notices of CASCADE
        // quiet.
        exec("DROP SCHEMA public CASCADE");
        exec("CREATE SCHEMA public");
        wxString error;
        ASSERT_TRUE(m_db.connect(w(databaseName()), w(host()), port(), w(user()), w(password()), error))
            << utf8(error);
    }

    // The names go into the SQL unquoted, so they must be plain lower-case identifiers. A lone id
    // column is enough because the probes answer yes to such tables, whatever their columns.
    void tables(const std::vector<const char*>& names)
    {
        for (const char* name : names)
            exec(std::string("CREATE TABLE ") + name + " (id integer)");
    }

    PostgresConnection m_db;
};

TEST_F(PgProbes, KindsByTheirTables)
{
    using Probe = bool (PostgresConnection::*)();
    // The order of this array fixes the digits that answers() returns: VN4, VN3, VN2, HM1, HM2,
    // H2N. "110000" therefore means that only the first two kinds are recognised.
    const Probe probes[] = {&PostgresConnection::isVN4Database, &PostgresConnection::isVN3Database,
                            &PostgresConnection::isVN2Database, &PostgresConnection::isHM1Database,
                            &PostgresConnection::isHM2Database, &PostgresConnection::isH2NDatabase};
    // Asks all six probes again on the same open connection, so an answer kept from before a table
    // was made or dropped would show up as a wrong digit.
    auto answers = [&] {
        std::string out;
        for (Probe p : probes)
            out += (m_db.*p)() ? '1' : '0';
        return out;
    };
    EXPECT_EQ(answers(), "000000");
    // Two of the three tables of the current schema are not enough.
    tables({"cash_hand_summary", "cash_hand_player_statistics"});
    EXPECT_EQ(answers(), "000000");
    tables({"lookup_hole_cards"});
    EXPECT_EQ(answers(), "100000");
    // A second kind in the same database: both answer.
    tables({"holdem_hand_summary", "holdem_hand_player_statistics"});
    EXPECT_EQ(answers(), "110000");
    // These two lists turn on the third and the fifth digit. The fourth and the sixth stay 0 until
    // the next two lists are created.
    tables({"game", "game_players", "session", "poker_sites", "tourney_game"});
    tables({"error_hands", "hand_markings", "hand_notes", "tourneysummaries", "handhistories"});
    EXPECT_EQ(answers(), "111010");
    tables({"playervsplayer", "postflopactions", "optimizedplayers", "hemplayernotes"});
    tables({"handhistory", "tournament_summaries", "heroes", "filter_groups_ids", "player_pdi"});
    EXPECT_EQ(answers(), "111111");
    // A table in another schema counts as well.
    exec("DROP SCHEMA public CASCADE");
    exec("CREATE SCHEMA public");
    exec("CREATE SCHEMA other");
    // One of the three VN4 tables is now in "other" and the remaining two are in public, so the
    // probe only says yes if it looks across schemas.
    exec("CREATE TABLE other.cash_hand_summary (id integer)");
    tables({"cash_hand_player_statistics", "lookup_hole_cards"});
    EXPECT_EQ(answers(), "100000");
    exec("DROP SCHEMA other CASCADE");

    wxString error;
    // This form takes the server's details instead of using m_db. Dropping "other" has left two of
    // the three tables, hence no; creating the third one below turns the same call to yes.
    EXPECT_FALSE(PostgresConnection::isVN4Database(w(databaseName()), w(host()), port(), w(user()), w(password()),
                                                   error));
    tables({"cash_hand_summary"});
    EXPECT_TRUE(PostgresConnection::isVN4Database(w(databaseName()), w(host()), port(), w(user()), w(password()),
                                                  error));
    // A no can also mean that the database did not open. Here the error text tells the cause, and
    // it contains the database name.
    EXPECT_FALSE(PostgresConnection::isVN4Database("no_such_db_here", w(host()), port(), w(user()), w(password()),
                                                   error));
    EXPECT_TRUE(error.Contains("no_such_db_here")) << utf8(error);

    // A closed connection answers no.
    PostgresConnection closed;
    EXPECT_FALSE(closed.isVN4Database());
}

TEST_F(PgProbes, ConfiguredDatabasesSizesAndFacts)
{
    // Settings and log of the test's own: the default server is changed below.
    LogCapture log;
    // The setters below and the removal at the end all go by this index, whereas the functions
    // under test find the entry by its name "Probed".
    const int index = DatabaseOptions::indexMax();
    DatabaseOptions::name(index, "Probed");
    DatabaseOptions::type(index, "postgres");
    DatabaseOptions::postgresDatabase(index, w(databaseName()));
    DatabaseOptions::postgresServer(index, w(host()));
    DatabaseOptions::postgresPort(index, port());
    DatabaseOptions::postgresUser(index, w(user()));
    DatabaseOptions::postgresPassword(index, w(password()));

    EXPECT_TRUE(PostgresConnection::isDatabaseValid("Probed"));
    EXPECT_EQ(m_db.getPort(), port());

    // Without the pretty form the size is a bare byte count. It can be compared with a second
    // query because the test changes nothing in the database between the two.
    const std::string bytes = utf8(PostgresConnection::getSize("Probed", false));
    EXPECT_TRUE(std::regex_match(bytes, std::regex("^[0-9]+$"))) << bytes;
    EXPECT_EQ(bytes, scalar("SELECT pg_database_size('" + databaseName() + "')"));
    const std::string pretty = utf8(PostgresConnection::getSize("Probed", true));
    EXPECT_TRUE(std::regex_match(pretty, std::regex("^[0-9]+ (bytes|kB|MB|GB)$"))) << pretty;
    // This overload has no error parameter, so the message for an unknown name comes back in place
    // of the size.
    EXPECT_EQ(PostgresConnection::getSize("Not Configured", true), "No configuration found for database: Not Configured");
    wxString error;
    // A name with a quote reaches the server as a literal (and has no size).
    EXPECT_EQ(PostgresConnection::getSize("it's", w(host()), port(), w(user()), w(password()), error, false), "");

    // The full-open form on a given object, and on one that is not a PostgreSQL driver.
    EXPECT_TRUE(PostgresConnection::isDatabaseValid(SmartPointer<Connection>(new PostgresConnection()),
                                                    w(databaseName()), w(host()), port(), w(user()), w(password()),
                                                    error));
    // Takes the same details that opened a moment ago; only the kind of connection object differs,
    // so that alone must cause the refusal.
    EXPECT_FALSE(PostgresConnection::isDatabaseValid(SmartPointer<Connection>(new CombinedConnection()),
                                                     w(databaseName()), w(host()), port(), w(user()), w(password()),
                                                     error));

    // The default server's data folder.
    DatabaseOptions::defaultPostgresServer(w(host()));
    DatabaseOptions::defaultPostgresPort(port());
    DatabaseOptions::defaultPostgresUser(w(user()));
    DatabaseOptions::defaultPostgresPassword(w(password()));
    EXPECT_EQ(utf8(PostgresConnection::getDataPath()), scalar("SHOW data_directory"));
    // A login that fails gives an empty path, which callers have to test for. The check needs a
    // server that asks this user for a password; one that lets the user in without it would still
    // return the folder.
    DatabaseOptions::defaultPostgresPassword("not the password");
    EXPECT_EQ(PostgresConnection::getDataPath(), "");

    // An entry that does not open is logged.
    DatabaseOptions::postgresDatabase(index, "no_such_db_here");
    EXPECT_FALSE(PostgresConnection::isDatabaseValid("Probed"));
    bool logged = false;
    // rfind with position 0 tests for a prefix, so the wording after "Database not valid: " is
    // left open. One matching line among those captured is enough.
    for (const std::string& line : log.texts("PostgresConnection"))
        logged = logged || line.rfind("Database not valid: ", 0) == 0;
    EXPECT_TRUE(logged);
    DatabaseOptions::removeDatabase(index);
}

// Starting the local servers through a stand-in tool that records each call.
class PostgresProbesStart : public ::testing::Test
{
protected:
    // Points the registry file, the socket folder and the helper tool at the temporary folder.
    // These settings outlive the test object, which is why TearDown puts them back.
    void SetUp() override
    {
        setenv("VN_POSTGRES_REGISTRY", m_dir.file("postgres-reg.ini").utf8_str(), 1);
        PostgresService::setRegistryPath(wxString());
        PostgresService::setSocketFolder(m_dir.path());
        vnxAuthorize::setTestMode(true);
        // The tool finds its own folder through $0 and appends one line per call to "calls" there.
        // The third argument is the installation folder: /opt/one-bad matches *bad and prints
        // result 6 for a failure, /opt/ok prints result 0.
        const wxString tool = m_dir.file("Velvane4Helper");
        // Appends its arguments to "calls"; fails for installations whose folder ends in "bad".
        ASSERT_TRUE(TestSupport::writeFile(tool, "#!/bin/sh\n"
                                                 "dir=$(dirname \"$0\")\n"
                                                 "echo \"$*\" >> \"$dir/calls\"\n"
                                                 "case \"$3\" in *bad) printf 'result: 6';; *) printf 'result: 0';; esac\n"));
        // A newly written file has no execute permission, and the helper has to be run as a
        // program.
        chmod(tool.utf8_str(), 0755);
        vnxSystemHelper::setToolPath(tool);
    }
    // load() comes last, after the variable and the socket folder are reset, so that the list of
    // services is no longer the one read from the temporary folder.
    void TearDown() override
    {
        vnxSystemHelper::setToolPath(wxString());
        vnxAuthorize::setTestMode(false);
        unsetenv("VN_POSTGRES_REGISTRY");
        PostgresService::setSocketFolder(wxString());
        PostgresService::load();
    }
    void registry(const std::string& text)
    {
        ASSERT_TRUE(TestSupport::writeFile(m_dir.file("postgres-reg.ini"), text));
        PostgresService::load();
    }
    std::string calls() { return TestSupport::readFile(m_dir.file("calls")); }

    TestSupport::TempDir m_dir;
};

TEST_F(PostgresProbesStart, NoInstallations)
{
    registry("");
    // Both variables start with values that the call must overwrite, which shows that they are set
    // even when there is nothing to start.
    wxString error = "old";
    bool started = true;
    EXPECT_FALSE(PostgresConnection::startService(error, &started));
    EXPECT_EQ(error, "No local PostgreSQL Services Found");
    EXPECT_FALSE(started);
}

TEST_F(PostgresProbesStart, StartsOnlyWhatIsNotRunning)
{
    // An installation runs when its own server holds the port: the socket file exists and
    // the lock file in its data folder names a live process, that folder and the port.
    const auto runs = [&](const wxString& data, int port) {
        ASSERT_TRUE(wxFileName::Mkdir(data, 0700, wxPATH_MKDIR_FULL));
        // The test's own process id is certain to belong to a live process, so an installation can
        // look running without a server being started.
        ASSERT_TRUE(TestSupport::writeFile(data + "/postmaster.pid",
                                           wxString::Format("%ld\n%s\n1700000000\n%d\n%s\n127.0.0.1\n1 2\nready\n",
                                                            static_cast<long>(getpid()), data, port, m_dir.path())
                                               .utf8_string()));
        ASSERT_TRUE(TestSupport::writeFile(m_dir.file(wxString::Format(".s.PGSQL.%d", port)), ""));
    };
    const wxString dataA = m_dir.path() + "/a/data";
    const wxString dataB = m_dir.path() + "/b/data";
    // Only "a" is given a lock file and a socket file below. "b" has neither and is the one that
    // must be started.
    registry(("[PostgreSQL/a]\nVersion=15.4\nInstallationDirectory=/opt/pga\nPort=55001\nDataDirectory=" + dataA +
              "\n[PostgreSQL/b]\nVersion=14.2\nInstallationDirectory=/opt/pgb\nPort=55002\nDataDirectory=" + dataB + "\n")
                 .utf8_string());
    runs(dataA, 55001);
    LogCapture log;
    wxString error;
    bool started = false;
    EXPECT_TRUE(PostgresConnection::startService(error, &started)) << utf8(error);
    EXPECT_TRUE(started);
    // One line proves that "a" was left alone. The tool receives the installation folder, not the
    // data folder.
    EXPECT_EQ(calls(), "postgres.ctl start /opt/pgb\n");
    EXPECT_EQ(log.texts("PostgresConnection"), std::vector<std::string>{"StartService: Starting: v14.2.0"});

    // All running: nothing to start, and the flag may be left out.
    runs(dataB, 55002);
    // Both installations now look running, so the call succeeds without using the tool: "calls"
    // still holds just the line from before.
    EXPECT_TRUE(PostgresConnection::startService(error, nullptr));
    EXPECT_EQ(calls(), "postgres.ctl start /opt/pgb\n");
}

TEST_F(PostgresProbesStart, CollectsEveryFailure)
{
    // No socket files or data folders are set up, so all three count as not running. The first and
    // the third end in "bad" and fail, with one that starts in between.
    registry("[PostgreSQL/a]\nVersion=15.4\nInstallationDirectory=/opt/one-bad\nPort=55001\n"
             "[PostgreSQL/b]\nVersion=14.2\nInstallationDirectory=/opt/ok\nPort=55002\n"
             "[PostgreSQL/c]\nVersion=13.1\nInstallationDirectory=/opt/two-bad\nPort=55003\n");
    wxString error;
    bool started = false;
    // The result and the flag answer different questions: false because two of three failed, yet
    // started is true. The calls below show that the first failure does not stop the others.
    EXPECT_FALSE(PostgresConnection::startService(error, &started));
    EXPECT_TRUE(started);
    EXPECT_EQ(error, "Failed to start service v15.4.0; Failed to start service v13.1.0");
    EXPECT_EQ(calls(), "postgres.ctl start /opt/one-bad\npostgres.ctl start /opt/ok\npostgres.ctl start /opt/two-bad\n");
}
