/*
 * Gives each test suite a PostgreSQL database of its own and each test a new connection to it. The
 * suite's set-up creates the database through a short administrative connection and keeps its name
 * in s_database, which conninfo() falls back on; the suite's tear-down drops it. The query helpers
 * work on the connection of the running test and report failures to GoogleTest. Tests of one suite
 * share the database, so rows one test commits are there for the next.
 */
#include "Support/PgFixture.h"

#include <atomic>
#include <cstdlib>
#include <sstream>

#include <unistd.h>

#include "Support/TestSupport.h"

// Empty means that there is no database: SetUp() then fails the test and TearDownTestSuite() has
// nothing to drop.
std::string PgFixture::s_database;

namespace
{
// In a libpq conninfo a quoted value needs a backslash before ' and \, so it's becomes 'it\'s'.
// The quotes also let an empty password stand as ''.
std::string quoteConnValue(const std::string& v)
{
    std::string out = "'";
    for (char c : v)
    {
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "'";
}

// Connects to the "postgres" database because a database cannot be dropped from a connection to
// itself. The error text is copied before libpq frees it.
bool execAdmin(const std::string& sql, std::string* error)
{
    PGconn* c = PQconnectdb(PgFixture::conninfo("postgres").c_str());
    bool ok = PQstatus(c) == CONNECTION_OK;
    if (ok)
    {
        PGresult* r = PQexec(c, sql.c_str());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok && error)
            *error = PQresultErrorMessage(r);
        PQclear(r);
    }
    else if (error)
        *error = PQerrorMessage(c);
    PQfinish(c);
    return ok;
}
}

bool PgFixture::serverConfigured()
{
    return !TestSupport::env("VN_TEST_PGPORT").empty();
}

std::string PgFixture::host()
{
    std::string h = TestSupport::env("VN_TEST_PGHOST");
    // libpq takes a host that begins with a slash as the directory of a Unix socket.
    return h.empty() ? "/tmp" : h;
}

int PgFixture::port()
{
    return std::atoi(TestSupport::env("VN_TEST_PGPORT").c_str());
}

std::string PgFixture::user()
{
    std::string u = TestSupport::env("VN_TEST_PGUSER");
    return u.empty() ? "postgres" : u;
}

std::string PgFixture::password()
{
    return TestSupport::env("VN_TEST_PGPASSWORD");
}

std::string PgFixture::conninfo(const std::string& database)
{
    std::ostringstream s;
    s << "host=" << quoteConnValue(host()) << " port=" << port() << " user=" << quoteConnValue(user())
      << " password=" << quoteConnValue(password())
      << " dbname=" << quoteConnValue(database.empty() ? s_database : database) << " connect_timeout=10";
    return s.str();
}

void PgFixture::SetUpTestSuite()
{
    if (!serverConfigured())
        return;
    static std::atomic<int> counter{0};
    const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
    std::string name = suite ? suite->name() : "suite";
    std::string clean;
    for (char c : name)
        clean += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_';
    // PostgreSQL cuts identifiers at 63 bytes. The limit leaves room for the process id and the
    // counter, which keep names apart between parallel processes and between suites of one
    // process.
    if (clean.size() > 30)
        clean.resize(30);
    s_database = "vnt_" + clean + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    std::string error;
    // template0 is named because the server may refuse an encoding that differs from that of the
    // default template.
    if (!execAdmin("CREATE DATABASE \"" + s_database + "\" ENCODING 'UTF8' TEMPLATE template0", &error))
    {
        ADD_FAILURE() << "cannot create the test database " << s_database << ": " << error;
        s_database.clear();
    }
}

void PgFixture::TearDownTestSuite()
{
    if (!s_database.empty())
    {
        std::string error;
        // FORCE ends connections a test left open, which would otherwise block the drop.
        if (!execAdmin("DROP DATABASE IF EXISTS \"" + s_database + "\" WITH (FORCE)", &error))
            ADD_FAILURE() << "cannot drop the test database " << s_database << ": " << error;
        s_database.clear();
    }
}

void PgFixture::SetUp()
{
    if (!serverConfigured())
        GTEST_SKIP() << "no test PostgreSQL server (VN_TEST_PGPORT is not set)";
    ASSERT_FALSE(s_database.empty()) << "the suite's database could not be created";
    m_conn = PQconnectdb(conninfo().c_str());
    ASSERT_EQ(PQstatus(m_conn), CONNECTION_OK) << PQerrorMessage(m_conn);
}

void PgFixture::TearDown()
{
    // GoogleTest calls this after a skipped or failed SetUp() too, so the pointer may be null; a
    // connection that failed to open still has to be freed.
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
}

std::string PgFixture::scalar(const std::string& sql)
{
    PGresult* r = PQexec(m_conn, sql.c_str());
    std::string out;
    // The failure does not stop the test, which goes on with "". A NULL also comes back as "".
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        ADD_FAILURE() << sql << ": " << PQresultErrorMessage(r);
    else if (PQntuples(r) > 0 && PQnfields(r) > 0)
        out = PQgetvalue(r, 0, 0);
    PQclear(r);
    return out;
}

void PgFixture::exec(const std::string& sql)
{
    PGresult* r = PQexec(m_conn, sql.c_str());
    // Rows are accepted and thrown away, so a SELECT called for its effect works too.
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
        ADD_FAILURE() << sql << ": " << PQresultErrorMessage(r);
    PQclear(r);
}

std::string PgFixture::rows(const std::string& sql)
{
    PGresult* r = PQexec(m_conn, sql.c_str());
    std::string out;
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        ADD_FAILURE() << sql << ": " << PQresultErrorMessage(r);
    else
    {
        for (int row = 0; row < PQntuples(r); ++row)
        {
            if (row > 0)
                out += "|";
            for (int column = 0; column < PQnfields(r); ++column)
            {
                if (column > 0)
                    out += ",";
                // The rows (1, NULL) and (2, x) give "1,-|2,x".
                out += PQgetisnull(r, row, column) ? "-" : PQgetvalue(r, row, column);
            }
        }
    }
    PQclear(r);
    return out;
}

void PgFixture::loadShippedSchema()
{
    // Keeps the notices of the cascading drop quiet; the setting lasts as long as this test's
    // connection.
    exec("SET client_min_messages = warning");
    exec("DROP SCHEMA public CASCADE");
    exec("CREATE SCHEMA public");
    std::string script = TestSupport::readFile(VN_SOURCE_DIR "/Data/Schemas/schema.postgres.sql");
    ASSERT_FALSE(script.empty()) << "the schema script is missing";
    const std::string placeholder = "{postgresuser}";
    const std::string name = user();
    // The search resumes behind the inserted name, so a name that contained the placeholder could
    // not loop forever.
    for (std::size_t at = script.find(placeholder); at != std::string::npos;
         at = script.find(placeholder, at + name.size()))
        script.replace(at, placeholder.size(), name);
    exec(script);
}
