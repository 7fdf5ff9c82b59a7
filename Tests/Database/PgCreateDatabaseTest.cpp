// Creating and dropping databases on a real server: the bare database (collation, owner,
// locale parameters), the complete tracker database from the scripts of the data folder
// (ours and the shipped ones), the "db-id", the clean-up after a failed step, and the
// server-level helpers around them.
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/GeneralOptions.h"
#include "Database/LogCapture.h"
#include "Database/PostgresConnection.h"
#include "Database/SchemaColumns.h"
#include "Database/ScriptFolder.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

namespace
{
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// Lower-case hexadecimal in groups of 8, 4, 4, 4 and 12. The third group starts with the version
// digit 4, and the fourth with 8, 9, a or b, the digits whose top two bits are the standard
// variant 10.
const std::regex kUuidShape("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");

// A connection that reports a chosen server version and records what it is asked to
// execute, failing the statements that contain a chosen text.
class RecordingConnection : public EmptyConnection
{
public:
    explicit RecordingConnection(int version) : EmptyConnection("recording"), m_version(version) {}
    int version() override { return m_version; }
    using EmptyConnection::execute;
    // The statement is recorded before it may be refused, so a failing one counts too: a refused
    // CREATE leaves one entry. The using line above keeps the other execute overloads of the base
    // visible, which this override would hide.
    SmartPointer<ResultSet> execute(const wxString& sql, wxString& error, ConnectionErrorInfo*) override
    {
        statements.push_back(utf8(sql));
        // Every string contains the empty string, so an unset failOn has to be excluded or all
        // statements would fail.
        if (!failOn.empty() && sql.Contains(wxString::FromUTF8(failOn)))
        {
            error = "refused";
            return SmartPointer<ResultSet>();
        }
        // An empty result set stands for success; the null pointer returned above is what marks a
        // failure, together with the error text.
        return SmartPointer<ResultSet>(new ResultSet());
    }

    std::vector<std::string> statements;
    std::string failOn;

private:
    int m_version;
};
} // namespace

TEST(PostgresCreateUUID, FormatsVersionFourText)
{
    // Only the formatting is tested, so the input already has its version and variant bits in
    // place. The leading 0x00 must come out as two digits, not one.
    const unsigned char bytes[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x46, 0x77,
                                     0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    EXPECT_EQ(PostgresConnection::formatUUID(bytes), "00112233-4455-4677-8899-aabbccddeeff");
}

TEST(PostgresCreateBare, CollationFollowsTheServerVersion)
{
    // 8.2 is refused before anything is sent.
    {
        // Server versions before 10 are numbered major, minor, patch with two digits each for the
        // last two: 80299 is the highest 8.2 number, just below the 80300 of 8.3.0.
        RecordingConnection old(80299);
        wxString error;
        EXPECT_FALSE(PostgresConnection::createDatabase(old, "db", "me", error));
        EXPECT_EQ(error, "Postgres version must be 8.3 or higher.");
        EXPECT_TRUE(old.statements.empty());
    }
    // 8.3 gets no explicit collation, 8.4 and later get "C" for both.
    const struct
    {
        int version;
        const char* create;
    } cases[] = {
        {80300, "CREATE DATABASE \"db\" WITH TEMPLATE template0 ENCODING 'UTF8';"},
        {80400, "CREATE DATABASE \"db\" WITH TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C';"},
        {150004, "CREATE DATABASE \"db\" WITH TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C';"},
    };
    for (const auto& c : cases)
    {
        // A new connection for each case starts with an empty list, so the comparison covers
        // exactly the statements of one creation and their order: create, owner, then the four
        // locale parameters.
        RecordingConnection server(c.version);
        wxString error;
        EXPECT_TRUE(PostgresConnection::createDatabase(server, "db", "me", error)) << c.version;
        EXPECT_EQ(server.statements,
                  (std::vector<std::string>{c.create, "ALTER DATABASE \"db\" OWNER TO \"me\";",
                                            "ALTER DATABASE \"db\" SET lc_messages = 'C';",
                                            "ALTER DATABASE \"db\" SET lc_monetary = 'C';",
                                            "ALTER DATABASE \"db\" SET lc_numeric = 'C';",
                                            "ALTER DATABASE \"db\" SET lc_time = 'C';"}))
            << c.version;
    }
}

TEST(PostgresCreateBare, FailuresOfTheSteps)
{
    // The owner change fails: the new database is dropped again.
    {
        RecordingConnection server(150000);
        server.failOn = "OWNER TO";
        wxString error;
        // Both names contain a double quote, which a quoted SQL identifier writes twice: d"b
        // becomes "d""b". The clean-up must quote the name just as the creation did, or it would
        // not reach the same database.
        EXPECT_FALSE(PostgresConnection::createDatabase(server, "d\"b", "m\"e", error));
        EXPECT_EQ(error, "refused");
        // Three statements: the CREATE, the refused owner change and the DROP that undoes the
        // first. The assertion is fatal because the next lines index into the list.
        ASSERT_EQ(server.statements.size(), 3u);
        EXPECT_EQ(server.statements[1], "ALTER DATABASE \"d\"\"b\" OWNER TO \"m\"\"e\";");
        EXPECT_EQ(server.statements[2], "DROP DATABASE \"d\"\"b\";");
    }
    // CREATE fails: nothing is dropped.
    {
        RecordingConnection server(150000);
        server.failOn = "CREATE DATABASE";
        wxString error;
        EXPECT_FALSE(PostgresConnection::createDatabase(server, "db", "me", error));
        // A failed CREATE may mean that the name belongs to an existing database, so a DROP at
        // this point could destroy data this call did not make.
        EXPECT_EQ(server.statements.size(), 1u);
    }
    // A locale parameter that cannot be set is logged and does not fail the creation.
    {
        // Must exist before the creation runs, since the log line checked below is written during
        // that call.
        LogCapture log;
        RecordingConnection server(150000);
        server.failOn = "lc_monetary";
        wxString error;
        EXPECT_TRUE(PostgresConnection::createDatabase(server, "db", "me", error));
        // One CREATE, one owner change and four locale parameters. All six are sent, so the
        // refusal of lc_monetary does not keep lc_numeric and lc_time from being tried.
        EXPECT_EQ(server.statements.size(), 6u);
        EXPECT_EQ(log.texts("PostgresConnection"), std::vector<std::string>{"Failed to set the database locale"});
    }
}

// Tests get their database names from made(), which notes them for TearDown, and run creation
// through create() with the fixture's server and login. What was built is then read with plain
// libpq, independently of the class under test.
class PgCreateDatabase : public PgFixture
{
protected:
    static wxString w(const std::string& text) { return wxString::FromUTF8(text); }

    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Settings and log of the test's own, so entries and the day start written here
        // reach no other test.
        m_log = std::make_unique<LogCapture>();
        // Read after the capture is installed and written back in TearDown before the capture
        // goes, so both happen under the same settings.
        m_previousOffset = GeneralOptions::dayStartOffset();
    }
    void TearDown() override
    {
        // Names are noted before creation and some tests drop the database themselves, hence IF
        // EXISTS: it accepts a database that was never made or is already gone.
        for (const std::string& name : m_made)
            exec("DROP DATABASE IF EXISTS \"" + quoteInner(name) + "\"");
        GeneralOptions::dayStartOffset(m_previousOffset);
        m_log.reset();
        PgFixture::TearDown();
    }

    static std::string quoteInner(std::string name)
    {
        // The search resumes two characters on, past the quote and its new twin; one step less
        // would find the same quote for ever. For o"dd the quote is at 1, the insert gives o""dd,
        // and the search goes on from 3.
        for (size_t at = name.find('"'); at != std::string::npos; at = name.find('"', at + 2))
            name.insert(at, "\"");
        return name;
    }

    // A database name of this suite, dropped after the test.
    std::string made(const std::string& suffix)
    {
        // The fixture's database name as prefix ties the new database to this suite. Noting it
        // before anything is created lets TearDown clean up even after a creation that stopped
        // halfway.
        m_made.push_back(databaseName() + suffix);
        return m_made.back();
    }

    bool create(const std::string& name, wxString& error)
    {
        return PostgresConnection::createDatabase(w(name), w(host()), port(), w(user()), w(password()), error);
    }

    bool exists(const std::string& name)
    {
        // The name travels as a parameter, so names with quotes need no escaping. The temporary
        // vector holding its pointer lives until the call returns.
        PGresult* r = PQexecParams(conn(), "SELECT count(*) FROM pg_database WHERE datname = $1", 1, nullptr,
                                   std::vector<const char*>{name.c_str()}.data(), nullptr, nullptr, 0);
        // The status is tested first, so a failed query is never asked for a value. It then counts
        // as not found.
        const bool found = PQresultStatus(r) == PGRES_TUPLES_OK && std::string(PQgetvalue(r, 0, 0)) == "1";
        PQclear(r);
        return found;
    }

    // Runs a query on another database and returns the first column of every row.
    std::vector<std::string> column(const std::string& database, const std::string& sql)
    {
        std::vector<std::string> out;
        // A PostgreSQL session belongs to one database, so looking into another needs a connection
        // of its own. It is closed before returning, because an open session would block a later
        // DROP DATABASE.
        PGconn* other = PQconnectdb(conninfo(database).c_str());
        EXPECT_EQ(PQstatus(other), CONNECTION_OK) << PQerrorMessage(other);
        PGresult* r = PQexec(other, sql.c_str());
        EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << sql << ": " << PQerrorMessage(other);
        // A failed query has no tuples and gives an empty vector. An SQL NULL arrives as an empty
        // string and cannot be told from one here.
        for (int i = 0; i < PQntuples(r); ++i)
            out.push_back(PQgetvalue(r, i, 0));
        PQclear(r);
        PQfinish(other);
        return out;
    }
    std::string one(const std::string& database, const std::string& sql)
    {
        const std::vector<std::string> values = column(database, sql);
        return values.empty() ? std::string("<none>") : values[0];
    }
    std::string setting(const std::string& database, const std::string& key)
    {
        return one(database, "SELECT setting_value FROM settings WHERE setting_name = '" + key + "'");
    }

    // Scripts small enough to show what creation does with each of them.
    void minimalScripts(ScriptFolder& folder)
    {
        // Creation replaces the placeholder with the day start offset, so calling the function
        // afterwards tells which number was put into the script.
        folder.write("functions.schema.postgres.sql",
                     "CREATE OR REPLACE FUNCTION vn_day_offset() RETURNS integer AS $$ SELECT {opt:day-start-offset} "
                     "$$ LANGUAGE sql IMMUTABLE;");
        // The settings table is needed by the later steps, which store the id and their versions
        // in it. Its version 400028 differs from the shipped 400030, so a test can tell which
        // schema was used.
        folder.write("schema.postgres.sql", "CREATE TABLE settings (setting_name character varying(255) NOT NULL, "
                                            "setting_value text);\n"
                                            "ALTER TABLE settings OWNER TO \"{postgresuser}\";\n"
                                            "INSERT INTO settings VALUES ('dbversion-vn4', '400028');\n");
        // The live and cache scripts are the shipped ones, since the tests check the tables and
        // versions these parts produce.
        folder.copyShipped("live.schema.postgres.sql");
        folder.copyShipped("index.cache.postgres.sql");
        for (const char* name : {"update.cache.noop.postgres.sql", "update.cache.postgres.sql",
                                  "update.cache.player.postgres.sql", "update.cache.playerrange.postgres.sql",
                                  "update.cache.date.postgres.sql"})
            folder.copyShipped(name);
    }

    int fatalLines()
    {
        int count = 0;
        // Searching backwards from position 0 can only match at the very start, so a line that
        // merely contains the text further in is not counted.
        for (const std::string& line : m_log->texts("PostgresConnection"))
            count += line.rfind("Fatal Error: ", 0) == 0 ? 1 : 0;
        return count;
    }

    std::vector<std::string> m_made;
    int m_previousOffset = 0;
    std::unique_ptr<LogCapture> m_log;
};

TEST_F(PgCreateDatabase, BuildsEveryPartFromTheDataFolder)
{
    ScriptFolder folder;
    minimalScripts(folder);
    // A value other than zero makes the sign visible: the function script receives -5 while the
    // settings table keeps 5.
    GeneralOptions::dayStartOffset(5);
    const std::string name = made("_min");
    wxString error;
    ASSERT_TRUE(create(name, error)) << utf8(error);

    // The bare database: UTF8, "C" collation and character classes, owned by the user,
    // the locale parameters set for it.
    EXPECT_EQ(one("postgres", "SELECT pg_encoding_to_char(encoding) || ' ' || datcollate || ' ' || datctype || ' ' || "
                              "pg_get_userbyid(datdba) FROM pg_database WHERE datname = '" +
                                  name + "'"),
              "UTF8 C C " + user());
    // Parameters set with ALTER DATABASE are kept in pg_db_role_setting as one array of name=value
    // texts. unnest turns it into rows, which can then be sorted and compared.
    EXPECT_EQ(column("postgres", "SELECT unnest(setconfig) FROM pg_db_role_setting s JOIN pg_database d ON "
                                 "d.oid = s.setdatabase WHERE d.datname = '" +
                                     name + "' ORDER BY 1"),
              (std::vector<std::string>{"lc_messages=C", "lc_monetary=C", "lc_numeric=C", "lc_time=C"}));

    // The functions script ran with the offset negated, the schema with the user.
    EXPECT_EQ(one(name, "SELECT vn_day_offset()"), "-5");
    EXPECT_EQ(one(name, "SELECT tableowner FROM pg_tables WHERE tablename = 'settings'"), user());

    // The id, the live statistics and the cache with its settings.
    EXPECT_TRUE(std::regex_match(setting(name, "db-id"), kUuidShape)) << setting(name, "db-id");
    // The version comes from the minimal schema script and stays as written: creation does not
    // raise it to the current one.
    EXPECT_EQ(setting(name, "dbversion-vn4"), "400028");
    EXPECT_EQ(setting(name, "dbversion-vn4-live"), "400002");
    EXPECT_EQ(setting(name, "dbversion-vn4-cachefuncs"), "400003");
    EXPECT_EQ(setting(name, "general-options:day-start-offset"), "5");
    for (const char* key : {"cache_update:cash", "cache_update:cash_custom", "cache_update:tourney",
                            "cache_update:tourney_custom"})
        EXPECT_EQ(setting(name, key), "0") << key;
    // The settings table from the minimal schema, four live tables from the live script, and four
    // cache tables. An extra table would fail the comparison as much as a missing one.
    EXPECT_EQ(column(name, "SELECT tablename FROM pg_tables WHERE schemaname = 'public' ORDER BY 1"),
              (std::vector<std::string>{"cash_cache", "cash_custom_cache", "live_cash_player", "live_cash_table",
                                        "live_tourney_player", "live_tourney_table", "settings", "tourney_cache",
                                        "tourney_custom_cache"}));
    // The nine key columns lead; the catalogue's cached columns follow.
    EXPECT_EQ(column(name, "SELECT column_name FROM information_schema.columns WHERE table_name = 'tourney_cache' "
                           "AND ordinal_position <= 9 ORDER BY ordinal_position"),
              (std::vector<std::string>{"id_player", "id_gametype", "id_blinds", "cnt_players", "position_type",
                                        "flg_has_position_f", "flg_has_position_t", "flg_has_position_r",
                                        "date_played_year_week"}));

    // Each creation draws a new id.
    const std::string second = made("_min2");
    ASSERT_TRUE(create(second, error)) << utf8(error);
    EXPECT_NE(setting(name, "db-id"), setting(second, "db-id"));
    EXPECT_TRUE(std::regex_match(setting(second, "db-id"), kUuidShape));
}

TEST_F(PgCreateDatabase, DayStartOffsetZero)
{
    ScriptFolder folder;
    minimalScripts(folder);
    // Set explicitly, so the result does not depend on a default. Negated or not, zero reads the
    // same in the function and in the stored setting.
    GeneralOptions::dayStartOffset(0);
    const std::string name = made("_zero");
    wxString error;
    ASSERT_TRUE(create(name, error)) << utf8(error);
    EXPECT_EQ(one(name, "SELECT vn_day_offset()"), "0");
    EXPECT_EQ(setting(name, "general-options:day-start-offset"), "0");
}

TEST_F(PgCreateDatabase, AFailedStepDropsTheNewDatabase)
{
    // Each case spoils one file of an otherwise complete folder, so creation stops at a different
    // step. "no settings table" has a script that runs without error, and only a later step that
    // needs the table fails.
    const struct
    {
        const char* what;
        const char* file;
        const char* content; // nullptr: the file is removed
        const char* error;   // a part of the error text
    } cases[] = {
        {"functions missing", "functions.schema.postgres.sql", nullptr, "Unable to execute query"},
        {"schema fails", "schema.postgres.sql", "CREATE TABLE settings (setting_name text, setting_value text); "
                                                "CREATE TABLE broken (;",
         "syntax error"},
        {"no settings table", "schema.postgres.sql", "CREATE TABLE other (id integer);", "settings"},
        {"live script missing", "live.schema.postgres.sql", nullptr, "Unable to open: "},
        {"live script empty", "live.schema.postgres.sql", "", "Unable to read: "},
        {"cache indexes missing", "index.cache.postgres.sql", nullptr, "index.cache.postgres.sql"},
    };
    for (const auto& c : cases)
    {
        ScriptFolder folder;
        minimalScripts(folder);
        if (c.content)
            folder.write(c.file, c.content);
        else
            folder.remove(c.file);
        // The name is the same in each round. A database left over from one case would make the
        // next stop at "already exists" instead of the error it expects.
        const std::string name = made("_fail");
        // The count covers the whole test, so each case compares with the number before its own
        // call.
        const int before = fatalLines();
        wxString error;
        EXPECT_FALSE(create(name, error)) << c.what;
        EXPECT_TRUE(error.Contains(c.error)) << c.what << ": " << utf8(error);
        EXPECT_FALSE(exists(name)) << c.what;
        EXPECT_GT(fatalLines(), before) << c.what;
    }
}

TEST_F(PgCreateDatabase, TakenNamesAndUnreachableServers)
{
    ScriptFolder folder;
    minimalScripts(folder);
    wxString error;
    // The suite's own database exists: CREATE fails and nothing is dropped.
    EXPECT_FALSE(create(databaseName(), error));
    EXPECT_TRUE(error.Contains("already exists")) << utf8(error);
    EXPECT_TRUE(exists(databaseName()));

    // A wrong password is said to be refused, not the server to be down, on the first
    // attempt and on the next.
    const std::string name = made("_nopw");
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        error.clear();
        EXPECT_FALSE(PostgresConnection::createDatabase(w(name), w(host()), port(), w(user()), "wrong", error));
        EXPECT_TRUE(error.Contains("refused the password")) << utf8(error);
        EXPECT_FALSE(error.Contains("not responding")) << utf8(error);
        // The word is the password itself, so this checks that the error text does not repeat it.
        EXPECT_FALSE(error.Contains("wrong")) << utf8(error);
        EXPECT_FALSE(exists(name));
    }
    error.clear();
    // The bare creation has its own entry point and must give the same explanation for a refused
    // login.
    EXPECT_FALSE(PostgresConnection::createEmptyDatabase(w(name), w(host()), port(), w(user()), "wrong", error));
    EXPECT_TRUE(error.Contains("refused the password")) << utf8(error);
}

TEST_F(PgCreateDatabase, OddDatabaseAndUserNames)
{
    ScriptFolder folder;
    minimalScripts(folder);
    const std::string role = databaseName() + " o\"dd user";
    // The role creates the database over its own login, so it needs CREATEDB. Its space and double
    // quote test the quoting of the user name, as those in the database name do for the other.
    exec("CREATE ROLE \"" + quoteInner(role) + "\" LOGIN CREATEDB PASSWORD 'odd pw'");
    const std::string name = made(" o\"dd db");
    wxString error;
    // The result is kept and not asserted fatally, so the two DROP statements at the end still run
    // after a failure.
    const bool ok = PostgresConnection::createDatabase(w(name), w(host()), port(), w(role), "odd pw", error);
    EXPECT_TRUE(ok) << utf8(error);
    if (ok)
    {
        EXPECT_EQ(one("postgres", "SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = '" + name + "'"),
                  role);
        PGconn* c = PQconnectdb(conninfo(name).c_str());
        PGresult* r = PQexec(c, "SELECT tableowner FROM pg_tables WHERE tablename = 'settings'");
        EXPECT_EQ(std::string(PQgetvalue(r, 0, 0)), role);
        PQclear(r);
        PQfinish(c);
    }
    // The database goes first: PostgreSQL refuses to drop a role that still owns one. Waiting for
    // TearDown would therefore be too late for the role.
    exec("DROP DATABASE IF EXISTS \"" + quoteInner(name) + "\"");
    exec("DROP ROLE \"" + quoteInner(role) + "\"");
}

TEST_F(PgCreateDatabase, EmptyDatabasesAndDropping)
{
    const std::string name = made("_empty");
    wxString error;
    ASSERT_TRUE(PostgresConnection::createEmptyDatabase(w(name), w(host()), port(), w(user()), w(password()), error))
        << utf8(error);
    EXPECT_TRUE(exists(name));
    // The bare database has no tables, whereas the full creation would have run the schema
    // scripts.
    EXPECT_EQ(one(name, "SELECT count(*) FROM pg_tables WHERE schemaname = 'public'"), "0");

    // By configured name: an unknown one, then a real entry (which stays configured).
    EXPECT_FALSE(PostgresConnection::destroyDatabase("No Such Entry", error));
    EXPECT_EQ(error, "No configuration found for database: No Such Entry");
    // Used as the index of a new entry, which is removed again below.
    const int index = DatabaseOptions::indexMax();
    DatabaseOptions::name(index, "Doomed");
    DatabaseOptions::type(index, "postgres");
    DatabaseOptions::postgresDatabase(index, w(name));
    DatabaseOptions::postgresServer(index, w(host()));
    DatabaseOptions::postgresPort(index, port());
    DatabaseOptions::postgresUser(index, w(user()));
    DatabaseOptions::postgresPassword(index, w(password()));
    error.clear();
    EXPECT_TRUE(PostgresConnection::destroyDatabase("Doomed", error)) << utf8(error);
    EXPECT_FALSE(exists(name));
    // Dropping by configured name removes the database on the server but leaves the entry at its
    // index, so removing the entry is the caller's task.
    EXPECT_EQ(DatabaseOptions::indexFromName("Doomed"), index);
    DatabaseOptions::removeDatabase(index);

    // Dropping what is not there gives the server's message.
    EXPECT_FALSE(PostgresConnection::destroyDatabase(w(name), w(host()), port(), w(user()), w(password()), error));
    EXPECT_TRUE(error.Contains("does not exist")) << utf8(error);
}

TEST_F(PgCreateDatabase, TestParams)
{
    wxString error;
    // Needs no database name: only the server and the login are tried.
    EXPECT_TRUE(PostgresConnection::testParams(w(host()), port(), w(user()), w(password()), error)) << utf8(error);
    EXPECT_FALSE(PostgresConnection::testParams(w(host()), port(), w(user()), "wrong too", error));
    EXPECT_TRUE(error.Contains("postgres")) << utf8(error);
}

// The shipped scripts end to end: what the import writer and the version checks rely on.
TEST_F(PgCreateDatabase, ShippedScriptsMakeACurrentDatabase)
{
    const wxString previous = Options::getAppDirectory();
    Options::setAppDirectory(VN_SOURCE_DIR);
    const std::string name = made("_full");
    wxString error;
    const bool ok = create(name, error);
    // Restored before the assertion, which would leave the test early on failure and keep the
    // source tree as application directory.
    Options::setAppDirectory(previous);
    ASSERT_TRUE(ok) << utf8(error);

    EXPECT_EQ(setting(name, "dbversion-vn4"), "400030");
    EXPECT_EQ(setting(name, "dbversion-vn4-live"), "400002");
    EXPECT_EQ(setting(name, "dbversion-vn4-cachefuncs"), "400003");
    EXPECT_TRUE(std::regex_match(setting(name, "db-id"), kUuidShape));
    EXPECT_EQ(one("postgres", "SELECT datcollate || ' ' || datctype FROM pg_database WHERE datname = '" + name + "'"),
              "C C");
    // The tables the bulk writer fills without a column list, by their column counts.
    const std::map<std::string, int> counts = {
        {"cash_hand_player_statistics", 247}, {"tourney_hand_player_statistics", 242}, {"cash_hand_summary", 43},
        {"tourney_hand_summary", 41},          {"cash_table_session_summary", 24},      {"tourney_summary", 26},
    };
    // A COPY without a column list expects a value for each column of the table, so one column
    // more or less in the script would make the bulk write fail.
    for (const auto& [table, count] : counts)
        EXPECT_EQ(one(name, "SELECT count(*) FROM information_schema.columns WHERE table_schema = 'public' AND "
                            "table_name = '" +
                                table + "'"),
                  std::to_string(count))
            << table;
    // Every table filled or read by position has the columns, in the order, that the
    // writer's single list gives.
    for (const SchemaColumns::Table& table : SchemaColumns::tables())
    {
        // Order matters as much as the names: data placed by position would land in the wrong
        // column if two columns of matching type changed places, without an error from the server.
        std::vector<std::string> expected(table.columns.begin(), table.columns.end());
        EXPECT_EQ(column(name, std::string("SELECT column_name FROM information_schema.columns WHERE table_schema = "
                                           "'public' AND table_name = '") +
                                   table.name + "' ORDER BY ordinal_position"),
                  expected)
            << table.name;
    }
    // The probe of the current schema agrees.
    PostgresConnection db;
    // Connects as the program would, so the check below runs on the class's own connection and not
    // on the fixture's.
    ASSERT_TRUE(db.connect(w(name), w(host()), port(), w(user()), w(password()), error)) << utf8(error);
    EXPECT_TRUE(db.isVN4Database());
}
