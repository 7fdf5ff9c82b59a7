// Opening PostgreSQL connections: the connection string, login by database entry and by
// values, the registry of servers that did not answer, the one-time time-zone check, the
// non-blocking probe, and the behaviour of the connection interface's defaults.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>
#include <wx/defs.h>

#include "Core/CoreHooks.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Exception.h"
#include "Core/Settings/Options.h"
#include "Database/Connection.h"
#include "Database/LogCapture.h"
#include "Database/PostgresConnection.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

namespace
{
// The buffer returned by utf8_str() is a temporary that lives until the end of the full
// expression, so the bytes are copied into the std::string before it goes. Being built from a
// plain char pointer, the copy ends at the first NUL.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// Gives the tests the process-wide switches of the driver.
class ConnectProbe : public PostgresConnection
{
public:
    // The flag is static and shared by every connection in the process, so an earlier test may
    // already have set it. Clearing it makes the next successful open run the time-zone check
    // again. Deriving from the driver is what gives access to the member.
    static void rearmTimezoneCheck() { sm_timezoneCheck.exchange(false); }
    static bool timezoneChecked() { return sm_timezoneCheck.load(); }
};

// Every connection keyword libpq reads from a connection string, in order.
std::vector<std::pair<std::string, std::string>> parseConnectInfo(const wxString& info)
{
    // The order of the result is that of libpq's own option table, not that of the text, so
    // callers that compare whole lists have to sort them first.
    std::vector<std::pair<std::string, std::string>> out;
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(info.utf8_str(), &error);
    if (!options)
    {
        ADD_FAILURE() << "libpq refused " << utf8(info) << ": " << (error ? error : "");
        // PQfreemem accepts null, which matters because libpq may leave no message when it ran out
        // of memory. The caller then gets an empty list on top of the recorded test failure.
        PQfreemem(error);
        return out;
    }
    // The array has no count; libpq ends it with an entry whose keyword is null.
    for (PQconninfoOption* o = options; o->keyword; ++o)
    {
        // PQconninfoParse lists every option it knows and gives a value only to those named in the
        // string. Skipping null values leaves exactly the keywords the string set.
        if (o->val)
            out.emplace_back(o->keyword, o->val);
    }
    // This frees the keywords and values too, so they must have been copied into the result by
    // now.
    PQconninfoFree(options);
    return out;
}

// A scripted message box that records what it was asked to show.
class MessageBoxRecorder
{
public:
    struct Box
    {
        wxString text;
        wxString caption;
        int style;
    };

    // The installed function captures this, so the recorder must stay at one address and the hook
    // must be put back before the object dies. Returning wxOK answers each box at once, as if the
    // user had pressed OK, and the calling code goes on without a window.
    MessageBoxRecorder()
    {
        m_previous = CoreHooks::setMessageBox([this](const wxString& text, const wxString& caption, int style) {
            m_boxes.push_back({text, caption, style});
            return wxOK;
        });
    }
    // Restoring the earlier hook lets recorders nest, provided they end in the reverse order of
    // their creation.
    ~MessageBoxRecorder() { CoreHooks::setMessageBox(m_previous); }

    const std::vector<Box>& boxes() const { return m_boxes; }

private:
    std::vector<Box> m_boxes;
    CoreHooks::MessageBoxFn m_previous;
};

// Writes database entry `index` (keys numbered from 1) into the main settings file of
// the current user folder.
void writeEntry(int index, const wxString& name, const wxString& database, const wxString& server, int port,
                const wxString& user, const wxString& password)
{
    // Callers count from 0 while the keys count from 1: index 0 writes "DB1.Name" and index 3
    // writes "DB4.Name".
    const wxString prefix = wxString::Format("DB%d.", index + 1);
    Options::setString("Database", prefix + "Name", name);
    Options::setString("Database", prefix + "Type", "postgres");
    Options::setString("Database", prefix + "Postgres.Database", database);
    Options::setString("Database", prefix + "Postgres.Server", server);
    // A port of 0 leaves the key out altogether, which is how a test describes an entry without a
    // port. A key already in the file would stay as it was.
    if (port)
        Options::setInteger("Database", prefix + "Postgres.Port", port);
    Options::setString("Database", prefix + "Postgres.User", user);
    Options::setString("Database", prefix + "Postgres.Password", password);
}

// A user folder of its own, so the settings file can be written. (A LogCapture has its
// own folder and serves the same way.)
class SettingsFolder
{
public:
    // The member m_dir is built before this body runs and removed after the destructor body has
    // run, so the options do not name the temporary folder while it does not exist.
    SettingsFolder() { Options::setUserDirectory(m_dir.path()); }
    ~SettingsFolder() { Options::setUserDirectory(wxString()); }

private:
    TestSupport::TempDir m_dir;
};

// The computer's zone pinned for one test.
class PinnedZone
{
public:
    // Takes the zone in the form the TZ variable expects. The environment belongs to the whole
    // process, so tests that use this must not run beside threads that read it.
    explicit PinnedZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        // Remembering whether TZ existed keeps an unset variable apart from one set to an empty
        // text; the destructor has to restore the two differently.
        m_had = old != nullptr;
        // The text is copied because the pointer from getenv may stop being valid once setenv
        // changes the same variable.
        m_old = old ? old : "";
        setenv("TZ", zone, 1);
        // The C library keeps its own copy of the zone rules; tzset makes it read TZ again so that
        // local times follow the new value.
        tzset();
    }
    ~PinnedZone()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    std::string m_old;
};

// A unique text for this run, so registry keys of one test never meet another's.
std::string unique(const std::string& stem)
{
    // The process number separates runs and the counter separates calls within one run: process
    // 4711 asking first for "down-host" gets "down-host-4711-1". The counter is a plain int, so
    // calls must come from one thread at a time.
    static int counter = 0;
    return stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}
}

// Connection string ------------------------------------------------------------------------

TEST(PostgresConnectInfo, HostPortAndQuotedValues)
{
    struct Case
    {
        const char* server;
        const char* expected;
    };
    // The two exact spellings of the local host become the socket directory /tmp, written without
    // quotes. A different server text is quoted and passed on as it stands. The port is quoted in
    // both forms.
    const Case cases[] = {
        {"localhost", "host=/tmp port='5432' dbname='db' user='u' password='p'"},
        {"127.0.0.1", "host=/tmp port='5432' dbname='db' user='u' password='p'"},
        // The comparison is exact: other spellings of the local host go over the network.
        {"LOCALHOST", "host='LOCALHOST' port='5432' dbname='db' user='u' password='p'"},
        {"::1", "host='::1' port='5432' dbname='db' user='u' password='p'"},
        {"db.example.org", "host='db.example.org' port='5432' dbname='db' user='u' password='p'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(PostgresConnection::buildConnectInfo(c.server, 5432, "db", "u", "p")), c.expected)
            << c.server;

    // In the C++ literal \\' stands for a backslash and a quote, so the text sent for o'neil is
    // o\'neil, which libpq reads back as o'neil.
    EXPECT_EQ(utf8(PostgresConnection::buildConnectInfo("h", 6543, "o'neil", "us'er", "pa'ss")),
              "host='h' port='6543' dbname='o\\'neil' user='us\\'er' password='pa\\'ss'");
}

TEST(PostgresConnectInfo, QuotesAndBackslashesCannotAddKeywords)
{
    // Each value must reach libpq exactly as given, and nothing else may appear: a
    // backslash before a quote must not swallow the quote and open the rest of the value
    // to keywords of its own.
    struct Case
    {
        const char* database;
        const char* user;
        const char* password;
    };
    // The backslash itself has to be doubled as well as the quote. If only quotes were escaped,
    // x\' would be sent as x\\', which libpq reads as one backslash followed by the closing quote,
    // and the remaining text would count as further keywords. A value ending in a backslash, such
    // as db\, would likewise swallow its closing quote.
    const Case cases[] = {
        {"plain", "user", "secret"},
        {"o'neil", "it's", "'"},
        {"db\\", "u\\", "p\\"},
        {"db", "u", "x\\' host='evil.example' sslmode='disable"},
        {"d\\\\'b", "\\'", "\\\\"},
        {"Grüße", "ünï", "pässwörd"},
    };
    for (const Case& c : cases)
    {
        // The case texts are UTF-8 bytes, so they are decoded explicitly instead of by the current
        // locale. The parsed values come back as UTF-8, which lets the last case compare byte for
        // byte.
        const auto keywords = parseConnectInfo(PostgresConnection::buildConnectInfo(
            "db.example.org", 5432, wxString::FromUTF8(c.database), wxString::FromUTF8(c.user),
            wxString::FromUTF8(c.password)));
        // Exactly these five pairs may come back. Comparing whole lists, not looking up single
        // keywords, is what makes an additional keyword fail the test.
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"user", c.user}, {"password", c.password}, {"dbname", c.database},
            {"host", "db.example.org"}, {"port", "5432"}};
        // Takes its list by value so that it can sort a copy and leave the original alone. Sorting
        // removes the difference between libpq's table order and the order written above.
        auto sorted = [](std::vector<std::pair<std::string, std::string>> v) {
            std::sort(v.begin(), v.end());
            return v;
        };
        EXPECT_EQ(sorted(keywords), sorted(expected)) << c.password;
    }
}

TEST(PostgresConnectText, ErrorMessagesBecomeOneLine)
{
    EXPECT_EQ(PostgresConnection::err(nullptr), "");
    EXPECT_EQ(PostgresConnection::err(""), "");
    // The pair \r\n leaves one space and the final \n leaves another at the end, which is not
    // trimmed. The two spaces after "FATAL:" are kept, so runs of spaces are not collapsed.
    EXPECT_EQ(PostgresConnection::err("FATAL:  no\r\nsuch database\n"), "FATAL:  no such database ");
    // The literal is split before the e because a hexadecimal escape takes every hex digit that
    // follows: \x9fe would be read as one escape too large for a char.
    EXPECT_EQ(utf8(PostgresConnection::err("Gr\xc3\xbc\xc3\x9f" "e\n")), "Grüße ");
}

TEST(PostgresConnectText, ResultStatusTexts)
{
    struct Case
    {
        ExecStatusType status;
        const char* text;
    };
    // Only the four failure states have a text. The success, copy and single-row states give an
    // empty one, so a caller can take an empty text to mean no error.
    const Case cases[] = {
        {PGRES_EMPTY_QUERY, "Empty Query"},     {PGRES_BAD_RESPONSE, "Bad Response From Server"},
        {PGRES_NONFATAL_ERROR, "Nonfatal Error"}, {PGRES_FATAL_ERROR, "Fatal Error"},
        {PGRES_COMMAND_OK, ""},                 {PGRES_TUPLES_OK, ""},
        {PGRES_COPY_OUT, ""},                   {PGRES_COPY_IN, ""},
        {PGRES_COPY_BOTH, ""},                  {PGRES_SINGLE_TUPLE, ""},
    };
    for (const Case& c : cases)
    {
        // libpq allows a result without a connection. There is no server message in it, so the
        // text can come from the status alone.
        PGresult* result = PQmakeEmptyPGresult(nullptr, c.status);
        EXPECT_EQ(PostgresConnection::statusText(result), c.text) << c.status;
        PQclear(result);
    }
    // A missing result is a fatal error.
    EXPECT_EQ(PostgresConnection::statusText(nullptr), "Fatal Error");
}

TEST(PostgresConnectRegistry, KeyIsServerPortUserAndPassword)
{
    // The registry is shared by the whole process, so a fresh name is needed for the first check
    // to find nothing.
    const wxString server = unique("registry-host");
    EXPECT_FALSE(PostgresConnection::isServerUnresponsive(server, 5432, "u", "p"));
    PostgresConnection::setServerUnresponsive(server, 5432, "u", "p");
    PostgresConnection::setServerUnresponsive(server, 5432, "u", "p");
    // Marking the same key twice is harmless: the server is simply still listed.
    EXPECT_TRUE(PostgresConnection::isServerUnresponsive(server, 5432, "u", "p"));
    // Any of the four differing is another server.
    EXPECT_FALSE(PostgresConnection::isServerUnresponsive(server, 5433, "u", "p"));
    // A changed user or password counts as another key, so a listing made under one login does not
    // block another login to the same host and port.
    EXPECT_FALSE(PostgresConnection::isServerUnresponsive(server, 5432, "v", "p"));
    EXPECT_FALSE(PostgresConnection::isServerUnresponsive(server, 5432, "u", "q"));
    EXPECT_FALSE(PostgresConnection::isServerUnresponsive(server + "x", 5432, "u", "p"));
}

TEST(PostgresConnectRegistry, RegisteredServerIsNotTried)
{
    LogCapture log;
    const wxString server = unique("down-host");
    // The values must match those given to connect below in all four parts, or the open would go
    // to the network instead of being turned away.
    PostgresConnection::setServerUnresponsive(server, 1, "u", "p");
    PostgresConnection db;
    wxString error;
    EXPECT_FALSE(db.connect("db", server, 1, "u", "p", error));
    const char* text = "This server is not responding to connection attempts.  Please restart the PostgreSQL "
                       "service, then Velvane and try again.";
    EXPECT_EQ(error, text);
    EXPECT_TRUE(log.has("PostgresConnection (Error)", text));
    // This line is written when an attempt starts. Its absence shows that connect returned on the
    // registry entry before contacting the server.
    EXPECT_FALSE(log.has("PostgresConnection", "Connecting to database"));
    EXPECT_EQ(db.handle(), nullptr);
}

TEST(PostgresConnectRegistry, EntriesExpireSoThatAServerThatIsBackIsTriedAgain)
{
    LogCapture log;
    auto now = std::chrono::steady_clock::now();
    // The clock function reads the local variable now by reference, so the test moves time forward
    // by adding to it and need not wait. The earlier clock has to be put back before now goes out
    // of scope, since the registry would otherwise call a function with a dangling reference.
    const PostgresConnection::RegistryClock previous =
        PostgresConnection::setRegistryClock([&now] { return now; });
    const wxString server = unique("back-host");
    PostgresConnection::setServerUnresponsive(server, 1, "u", "p");

    // With K for kUnresponsiveSeconds, the mark is made at 0 and the time is now K - 1, the last
    // whole second at which the entry must still count.
    now += std::chrono::seconds(PostgresConnection::kUnresponsiveSeconds - 1);
    EXPECT_TRUE(PostgresConnection::isServerUnresponsive(server, 1, "u", "p"));
    PostgresConnection db;
    wxString error;
    EXPECT_FALSE(db.connect("db", server, 1, "u", "p", error));
    EXPECT_TRUE(error.StartsWith("This server is not responding")) << error;
    EXPECT_FALSE(log.has("PostgresConnection", "Connecting to database"));

    // Marking it again while it is listed starts its time again.
    PostgresConnection::setServerUnresponsive(server, 1, "u", "p");
    // The second mark was made at K - 1, so the time is now 2K - 2. Counted from the first mark
    // the entry would be over for any K of 2 or more; counted from the second it is K - 1 old and
    // still holds.
    now += std::chrono::seconds(PostgresConnection::kUnresponsiveSeconds - 1);
    EXPECT_TRUE(PostgresConnection::isServerUnresponsive(server, 1, "u", "p"));

    // One more second makes the entry exactly K old, which already counts as expired.
    now += std::chrono::seconds(1);
    EXPECT_FALSE(PostgresConnection::isServerUnresponsive(server, 1, "u", "p"));
    // The next open asks the server itself (which, on port 1, does not answer).
    error.clear();
    EXPECT_FALSE(db.connect("db", server, 1, "u", "p", error));
    // The earlier attempt left no such line in the same log, so this one can only come from the
    // open after the expiry.
    EXPECT_TRUE(log.has("PostgresConnection", "Connecting to database"));
    EXPECT_FALSE(error.StartsWith("This server is not responding")) << error;
    // No ASSERT is used above, so a failed expectation does not return early and skip this
    // restore.
    PostgresConnection::setRegistryClock(previous);
}

// Settings of database entries ---------------------------------------------------------

TEST(PostgresConnectOptions, EntriesAreFoundByExactNameUpToTheFirstGap)
{
    // Has to exist before the first writeEntry, which writes into whatever user folder is set at
    // that moment.
    SettingsFolder settings;
    writeEntry(0, "Main", "vn_main", "localhost", 5432, "alice", "pw1");
    writeEntry(1, "Second", "vn_second", "db.example.org", 0, "bob", "");
    // Index 3 is stored as DB4 while DB3 is missing. The search by name stops at the missing
    // entry, so this one is not found although its keys are in the file.
    writeEntry(3, "AfterGap", "vn_gap", "h", 1, "c", "d");

    EXPECT_EQ(DatabaseOptions::indexFromName("Main"), 0);
    EXPECT_EQ(DatabaseOptions::indexFromName("Second"), 1);
    // The comparison heeds case, and a name that is not found gives -1.
    EXPECT_EQ(DatabaseOptions::indexFromName("main"), -1);
    EXPECT_EQ(DatabaseOptions::indexFromName("AfterGap"), -1);
    EXPECT_EQ(DatabaseOptions::indexFromName(""), -1);

    EXPECT_EQ(DatabaseOptions::name(0), "Main");
    EXPECT_EQ(DatabaseOptions::type(0), "postgres");
    EXPECT_EQ(DatabaseOptions::postgresDatabase(0), "vn_main");
    EXPECT_EQ(DatabaseOptions::postgresServer(1), "db.example.org");
    EXPECT_EQ(DatabaseOptions::postgresPort(0), 5432);
    // writeEntry left this key out, and an entry without a port reads as 0, unlike the default
    // server account, whose missing port reads as 5432.
    EXPECT_EQ(DatabaseOptions::postgresPort(1), 0);
    EXPECT_EQ(DatabaseOptions::postgresUser(1), "bob");
    EXPECT_EQ(DatabaseOptions::postgresPassword(0), "pw1");
    EXPECT_EQ(DatabaseOptions::postgresPassword(1), "");
    // Reading by an index that has no entry gives an empty text and does not fail.
    EXPECT_EQ(DatabaseOptions::type(2), "");

    // A password stored scrambled reads back in plain text.
    Options::setString("Database", "DB1.Postgres.Password", Options::encryptSetting("s3cr'et\\"));
    // The same getter returned the plainly stored "pw1" above, so it accepts both stored forms.
    // The quote and backslash show that scrambling keeps such characters.
    EXPECT_EQ(DatabaseOptions::postgresPassword(0), "s3cr'et\\");
}

TEST(PostgresConnectOptions, DefaultServerAccount)
{
    SettingsFolder settings;
    // Nothing has been written yet, so these are the built-in values.
    EXPECT_EQ(DatabaseOptions::defaultPostgresServer(), "localhost");
    EXPECT_EQ(DatabaseOptions::defaultPostgresPort(), 5432);
    EXPECT_EQ(DatabaseOptions::defaultPostgresUser(), "");
    EXPECT_EQ(DatabaseOptions::defaultPostgresPassword(), "");

    Options::setString("Database", "Default.Postgres.Server", "pg.example.org");
    Options::setInteger("Database", "Default.Postgres.Port", 0);
    Options::setString("Database", "Default.Postgres.User", "admin");
    Options::setString("Database", "Default.Postgres.Password", Options::encryptSetting("top"));
    EXPECT_EQ(DatabaseOptions::defaultPostgresServer(), "pg.example.org");
    // A stored 0 is returned as it is; 5432 stands in only for a key that is absent.
    EXPECT_EQ(DatabaseOptions::defaultPostgresPort(), 0);
    EXPECT_EQ(DatabaseOptions::defaultPostgresUser(), "admin");
    EXPECT_EQ(DatabaseOptions::defaultPostgresPassword(), "top");
}

TEST(PostgresConnectOptions, UnknownEntryIsRefusedWithoutLogging)
{
    LogCapture log;
    writeEntry(0, "Main", "vn_main", "localhost", 5432, "alice", "pw1");
    PostgresConnection db;
    wxString error;
    EXPECT_FALSE(db.connect("Missing", error));
    EXPECT_EQ(error, "No configuration found for database: Missing");
    // Emptied so that the next check sees the text set by asyncConnect and not the one left by
    // connect.
    error.clear();
    EXPECT_FALSE(db.asyncConnect("Missing", error));
    EXPECT_EQ(error, "No configuration found for database: Missing");
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("Missing"), std::string::npos) << line;
}

// A closed connection ----------------------------------------------------------------------

TEST(PostgresConnectClosed, OperationsOnAClosedConnection)
{
    LogCapture log;
    PostgresConnection db;
    wxString error;

    // The handle is null until an open succeeds. The statement gives a null result, and the reason
    // goes both into error and into the log.
    EXPECT_FALSE(db.execute("SELECT 1", error, nullptr));
    EXPECT_EQ(error, "Invalid PostgreSQL connection object");
    EXPECT_TRUE(log.has("PostgresConnection (Error)", "Invalid PostgreSQL connection object"));

    // cancel only raises the flag.
    EXPECT_FALSE(db.isCancelled());
    // With no statement running this still succeeds, and the flag it raises stays visible through
    // isCancelled.
    EXPECT_TRUE(db.cancel(error));
    EXPECT_TRUE(db.isCancelled());

    // Filled in advance to prove that the call below leaves error alone when there is nothing to
    // collect; it reports success and completion and notes the matter in the log.
    error = "untouched";
    bool done = false;
    EXPECT_TRUE(db.checkResults(done, error, false));
    EXPECT_TRUE(done);
    EXPECT_EQ(error, "untouched");
    EXPECT_TRUE(log.has("PostgresConnection", "Cannot check results when no asynchronous query was executed"));

    // True means that the attempt is over, not that it worked; the outcome has to be read from
    // error.
    EXPECT_TRUE(db.asyncConnectComplete(error));
    EXPECT_EQ(error, "No Connection");

    // A statement that could not even be sent is reported by the next checkResults.
    db.executeNoResults("SELECT 1");
    // The connection counts as busy although nothing was sent. The failure is kept until
    // checkResults collects it, and that call also ends the asynchronous state.
    EXPECT_TRUE(db.isAsync());
    done = false;
    EXPECT_FALSE(db.checkResults(done, error, true));
    EXPECT_TRUE(done);
    EXPECT_EQ(error, "Invalid PostgreSQL connection object");
    EXPECT_FALSE(db.isAsync());

    // disconnect of a closed connection writes nothing.
    const size_t before = log.lines().size();
    db.disconnect();
    EXPECT_EQ(log.lines().size(), before);
}

TEST(PostgresConnectCancel, RequestWithoutACancelObject)
{
    char buffer[64];
    // Returns 0 for failure, as libpq's own PQcancel does, and puts the reason in the caller's
    // buffer.
    EXPECT_EQ(PostgresConnection::PQcancelNoBlock(nullptr, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "PQcancel() -- no cancel object supplied");
    // Nine bytes hold the eight letters of "PQcancel" and the terminating NUL, so a message that
    // is too long is cut and still ends properly.
    char tiny[9];
    EXPECT_EQ(PostgresConnection::PQcancelNoBlock(nullptr, tiny, sizeof tiny), 0);
    EXPECT_STREQ(tiny, "PQcancel");
}

// The interface's defaults -----------------------------------------------------------------

namespace
{
// A driver that provides only what it must.
class MinimalConnection : public Connection
{
public:
    bool connect(const wxString&, wxString&) override { return true; }
    void disconnect() override {}
    bool reconnect(wxString&) override { return true; }
    using Connection::execute;
    // Overriding one overload hides the others of that name, so the using declaration above is
    // needed for the shorter calls such as execute("D"). The null result is deliberate: the tests
    // look at what was recorded, not at rows.
    SmartPointer<ResultSet> execute(const wxString& sql, wxString& error, ConnectionErrorInfo*) override
    {
        executed.push_back(sql);
        error = "ran";
        return SmartPointer<ResultSet>();
    }
    using Connection::executeCopy;
    SmartPointer<ResultSet> executeCopy(const wxString& sql, const wxString& data, wxString& error,
                                        ConnectionErrorInfo*) override
    {
        // Statement and data are joined with a bar so that one list shows both kinds of call in
        // order: "C" with "1\n" is recorded as "C|1\n".
        executed.push_back(sql + "|" + data);
        error = "copied";
        return SmartPointer<ResultSet>();
    }
    std::vector<wxString> executed;
};
}

TEST(ConnectionDefaults, OptionalOperationsOfADriverThatOverridesNone)
{
    MinimalConnection c;
    wxString error;
    // The values from here on are what a driver inherits when it overrides nothing, so a change in
    // the base class affects each driver that relies on them.
    EXPECT_EQ(c.version(), 0);
    EXPECT_EQ(c.size(), "unknown");
    EXPECT_EQ(c.getPort(), -1);
    EXPECT_FALSE(c.isPrepared("x"));
    EXPECT_FALSE(c.prepare("x", "PREPARE x AS SELECT 1", error));
    // Both forms of prepare refuse, so a caller has to be ready to send the statement unprepared.
    EXPECT_FALSE(c.prepare("SELECT ?", Array<PreparedStatement::datatype_e>(), error));
    EXPECT_FALSE(c.isAsync());
    EXPECT_FALSE(c.needsUpdate(1));
    EXPECT_FALSE(c.needsLiveStatsUpdate(1));
    EXPECT_FALSE(c.needsCacheFuncsUpdate(1));
    EXPECT_TRUE(c.update(error));
    EXPECT_TRUE(c.updateLiveStats(error));
    SmartPointer<Connection> self;
    // An empty pointer is enough, because the default succeeds without needing a connection.
    EXPECT_TRUE(c.updateCacheFuncs(self, error));
    EXPECT_EQ(c.begin(), "BEGIN;");
    EXPECT_EQ(c.commit(), "COMMIT;");
    EXPECT_EQ(c.rollback(), "ROLLBACK;");
    EXPECT_TRUE(c.transactions());
    EXPECT_TRUE(c.multipleStatements());
    EXPECT_TRUE(c.threadedInserts());

    const wxString name = c.getDatabaseName();
    EXPECT_EQ(name.length(), 8u);
    EXPECT_EQ(name, name.Upper());
    // Without a name of its own the connection is called after the low 32 bits of its address,
    // padded to eight capital hex digits: an object at 0x7ffd12ab34c0 is named "12AB34C0".
    EXPECT_EQ(name, wxString::Format("%08X", unsigned(reinterpret_cast<uintptr_t>(&c) & 0xFFFFFFFFu)));
    for (char ch : utf8(name))
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(ch))) << name;
}

TEST(ConnectionDefaults, AsynchronousFormsRunAtOnce)
{
    // The base class routes the asynchronous and the short forms to the two overrides above.
    // Nothing is queued, so the statements are recorded in the order of the calls.
    MinimalConnection c;
    c.executeAsync("A");
    c.executeNoResults("B");
    c.executeCopyNoResults("C", "1\n");
    // The override returns a null result, which tests as false here; it does not mean that the
    // statement was not run.
    EXPECT_FALSE(c.execute("D"));
    EXPECT_FALSE(c.executeCopy("E", "2\n"));
    const std::vector<wxString> expected = {"A", "B", "C|1\n", "D", "E|2\n"};
    EXPECT_EQ(c.executed, expected);
}

TEST(ConnectionDefaults, MissingOperationsLogAndThrow)
{
    LogCapture log;
    MinimalConnection c;
    wxString error;
    bool done = false;
    SmartPointer<ResultSet> rows;
    // Unlike the defaults that return a neutral value, these operations throw, so a driver that is
    // used for them must supply its own.
    EXPECT_THROW(c.checkResults(done, error, true), Exception);
    EXPECT_THROW(c.checkResults(done, error, rows, true), Exception);
    EXPECT_THROW(c.cancel(), Exception);
    EXPECT_THROW(c.fix("SELECT 1"), Exception);
    EXPECT_THROW(c.vacuum(error), Exception);
    // The expected text stops at the opening parenthesis, so what follows it in the log may change
    // without breaking the test.
    EXPECT_TRUE(log.has("System", "Pure Virtual Call in file Connection.cpp ("));

    ResultSet rs;
    // A bare result set cannot be stepped through, yet its command status and raw values can be
    // read and come back empty and null.
    EXPECT_THROW(rs.next(), Exception);
    EXPECT_EQ(rs.getCommandStatus(), "");
    EXPECT_EQ(rs.getRawString(0), nullptr);
}

TEST(ConnectionDefaults, ErrorInfoClearKeepsTheKind)
{
    ConnectionErrorInfo info;
    info.text = "x";
    info.line = 7;
    info.kind = 2;
    // Clearing resets the text and the line but not the kind, so code that reuses the object must
    // set the kind itself.
    info.clear();
    EXPECT_EQ(info.text, "");
    EXPECT_EQ(info.line, 0);
    EXPECT_EQ(info.kind, 2);
}

TEST(ConnectionDefaults, EmptyConnectionFailsEveryStatementWithItsMessage)
{
    EmptyConnection c("Unable to connect to database: Main");
    wxString error;
    // Connecting reports success although there is no server behind it. The failure shows up at
    // the first statement, with the message given to the constructor.
    EXPECT_TRUE(c.connect("Main", error));
    EXPECT_TRUE(c.reconnect(error));
    EXPECT_FALSE(c.execute("SELECT 1", error, nullptr));
    EXPECT_EQ(error, "Unable to connect to database: Main");
    error.clear();
    EXPECT_FALSE(c.executeCopy("COPY t FROM STDIN", "1\n", error, nullptr));
    EXPECT_EQ(error, "Unable to connect to database: Main");
    bool done = false;
    error.clear();
    // done is set together with the failure, so a caller that polls until done stops at the first
    // call and does not loop.
    EXPECT_FALSE(c.checkResults(done, error, false));
    EXPECT_TRUE(done);
    EXPECT_EQ(error, "Unable to connect to database: Main");
    SmartPointer<ResultSet> rows;
    done = false;
    EXPECT_FALSE(c.checkResults(done, error, rows, true));
    EXPECT_TRUE(done);
    EXPECT_FALSE(rows);
    EXPECT_TRUE(c.cancel(error));
    // The text comes back unchanged, including the bracket form, where the base class would throw.
    EXPECT_EQ(c.fix("SELECT if[ a, b, c ]"), "SELECT if[ a, b, c ]");
    // The maintenance calls report success without doing anything, unlike statements, which fail.
    EXPECT_TRUE(c.vacuum(error));
    EXPECT_TRUE(c.cluster(error));
    EXPECT_TRUE(c.analyze(error));
    EXPECT_TRUE(c.reindex(error));
    EXPECT_EQ(c.version(), 0);
}

// Against the test server ------------------------------------------------------------------

class PgConnect : public PgFixture
{
public:
    // Public so that the ResetZone guard further down, which is not part of the fixture, can run
    // SQL through a pointer to the test.
    void run(const std::string& sql) { exec(sql); }

protected:
    // The fixture's settings are converted once here, since the driver takes wxString while the
    // fixture's own SQL helpers work with std::string.
    wxString server() const { return wxString::FromUTF8(host()); }
    wxString pgUser() const { return wxString::FromUTF8(user()); }
    wxString pgPassword() const { return wxString::FromUTF8(password()); }
    wxString database() const { return wxString::FromUTF8(databaseName()); }
};

TEST_F(PgConnect, LoginByValuesSetsUpTheSession)
{
    LogCapture log;
    PostgresConnection db;
    wxString error;
    // ASSERT stops the test here on failure, because the lines below use the handle directly.
    ASSERT_TRUE(db.connect(database(), server(), port(), pgUser(), pgPassword(), error)) << error;
    ASSERT_NE(db.handle(), nullptr);
    EXPECT_EQ(PQstatus(db.handle()), CONNECTION_OK);
    EXPECT_STREQ(pg_encoding_to_char(PQclientEncoding(db.handle())), "UTF8");

    SmartPointer<ResultSet> rs = db.execute("SELECT current_setting('from_collapse_limit'), "
                                            "current_setting('join_collapse_limit'), current_database()");
    ASSERT_TRUE(rs);
    ASSERT_TRUE(rs->next());
    // PostgreSQL's own default for both limits is 8, so reading 12 shows that the driver changed
    // them while opening the session.
    EXPECT_EQ(rs->getString(0), "12");
    EXPECT_EQ(rs->getString(1), "12");
    EXPECT_EQ(rs->getString(2), database());
    // After a login by values the connection is named after the database; after a login by entry
    // it carries the entry's name instead.
    EXPECT_EQ(db.getDatabaseName(), database());

    EXPECT_TRUE(log.has("PostgresConnection", "Connecting to database " + databaseName()));
    // The text starts at a closing bracket and ends at an opening one, leaving out the bracketed
    // parts around it, which are not compared.
    const std::string connected = "] Successfully connected to: " + databaseName() + " [";
    EXPECT_TRUE(log.has("PostgresConnection", connected));
    // Ties the test to a server of major version 15.
    EXPECT_TRUE(log.has("PostgresConnection", "(PostgreSQL version 15"));

    db.disconnect();
    EXPECT_EQ(db.handle(), nullptr);
    EXPECT_TRUE(log.has("PostgresConnection", "] Disconnecting from database: " + databaseName()));

    // The password never reaches the log.
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find(password()), std::string::npos) << line;
}

TEST_F(PgConnect, LoginByEntryNameAndReconnect)
{
    SettingsFolder settings;
    // A decoy in first place with unusable values: the login works only if the name leads to the
    // second entry.
    writeEntry(0, "Other", "nothing", "h", 1, "u", "p");
    // The password is stored scrambled, so a successful login also shows that it is turned back
    // into plain text on the way to libpq.
    writeEntry(1, "My Data", database(), server(), port(), pgUser(), Options::encryptSetting(pgPassword()));

    PostgresConnection db;
    wxString error;
    ASSERT_TRUE(db.connect("My Data", error)) << error;
    EXPECT_EQ(db.getDatabaseName(), "My Data");
    // PostgreSQL serves each connection with its own process, so a different process number after
    // reconnect proves that a new session was opened and the old one was not reused.
    const int firstPid = PQbackendPID(db.handle());

    ASSERT_TRUE(db.reconnect(error)) << error;
    EXPECT_NE(PQbackendPID(db.handle()), firstPid);
    SmartPointer<ResultSet> rs = db.execute("SELECT current_database()");
    ASSERT_TRUE(rs && rs->next());
    // The entry's name differs from the database's, so this shows that reconnect went back to the
    // same database.
    EXPECT_EQ(rs->getString(0), database());
}

TEST_F(PgConnect, RefusedPasswordLeavesTheServerUnmarked)
{
    LogCapture log;
    // A password unique to this call gives a registry key that no other test can have marked.
    const wxString wrong = wxString::FromUTF8(unique("wrong-password"));
    PostgresConnection db;
    wxString error;
    EXPECT_FALSE(db.connect(database(), server(), port(), pgUser(), wrong, error));
    EXPECT_TRUE(error.StartsWith("Unable to login to database (" + database() + "). Reason: ")) << error;
    // libpq's messages end in a line break and can span several lines; the driver's error has to
    // arrive as one line.
    EXPECT_EQ(error.Find('\n'), wxNOT_FOUND);
    EXPECT_NE(error.Find("password authentication failed"), wxNOT_FOUND) << error;
    EXPECT_TRUE(log.has("PostgresConnection (Error)", utf8(error)));
    EXPECT_EQ(db.handle(), nullptr);
    // "postgres" refuses the same password: the server answered, so it is not taken to be
    // down, and the next attempt is refused by the server again.
    EXPECT_FALSE(PostgresConnection::isServerUnresponsive(server(), port(), pgUser(), wrong));

    error.clear();
    // Had the first failure been registered, this attempt would be turned away with the "not
    // responding" text. The server's own wording shows that it was asked again.
    EXPECT_FALSE(db.connect(database(), server(), port(), pgUser(), wrong, error));
    EXPECT_NE(error.Find("password authentication failed"), wxNOT_FOUND) << error;

    // The same server with the right password is another key and still opens.
    EXPECT_FALSE(PostgresConnection::isServerUnresponsive(server(), port(), pgUser(), pgPassword()));
    EXPECT_TRUE(db.connect(database(), server(), port(), pgUser(), pgPassword(), error)) << error;
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find(utf8(wrong)), std::string::npos) << line;
}

TEST_F(PgConnect, FailedLoginWhoseFallbackSucceedsIsTriedAgain)
{
    const wxString missing = wxString::FromUTF8(unique("no_such_db"));
    PostgresConnection db;
    wxString error;
    // The login data are right and only the database is missing. The server therefore answers, and
    // the failure must not put it in the registry, or the user could not open any other database
    // there with the same login until the entry expired.
    EXPECT_FALSE(db.connect(missing, server(), port(), pgUser(), pgPassword(), error));
    EXPECT_TRUE(error.StartsWith("Unable to login to database (" + missing + "). Reason: ")) << error;
    EXPECT_NE(error.Find("does not exist"), wxNOT_FOUND) << error;
    EXPECT_FALSE(PostgresConnection::isServerUnresponsive(server(), port(), pgUser(), pgPassword()));
    error.clear();
    EXPECT_FALSE(db.connect(missing, server(), port(), pgUser(), pgPassword(), error));
    EXPECT_TRUE(error.StartsWith("Unable to login to database (")) << error;
}

TEST_F(PgConnect, SecondOpenClosesTheFirstHandle)
{
    PostgresConnection db;
    wxString error;
    ASSERT_TRUE(db.connect(database(), server(), port(), pgUser(), pgPassword(), error)) << error;
    const int firstPid = PQbackendPID(db.handle());
    // No disconnect in between: opening again on the same object has to close the earlier session
    // itself.
    ASSERT_TRUE(db.connect("postgres", server(), port(), pgUser(), pgPassword(), error)) << error;
    EXPECT_EQ(db.getDatabaseName(), "postgres");
    // A server process ends a little after its client has closed, so the test polls up to 200
    // times with 10 ms between, about 2 seconds in all, and leaves the verdict to the check that
    // follows.
    for (int i = 0; i < 200 && scalar("SELECT count(*) FROM pg_stat_activity WHERE pid = " +
                                      std::to_string(firstPid)) != "0";
         ++i)
        usleep(10000);
    EXPECT_EQ(scalar("SELECT count(*) FROM pg_stat_activity WHERE pid = " + std::to_string(firstPid)), "0");
}

TEST_F(PgConnect, TimezoneCheckRunsOnceAndReportsAMismatch)
{
    // Pin the computer's zone; the server's sessions take theirs from the database.
    PinnedZone zone("America/New_York");
    // A guard is used because ASSERT returns from the test early. It is declared before the
    // connection and the recorder, so it runs after both are gone, and the database setting does
    // not leak into later tests.
    struct ResetZone
    {
        PgConnect* test;
        ~ResetZone() { test->run("ALTER DATABASE \"" + databaseName() + "\" RESET timezone"); }
    } resetZone{this};

    MessageBoxRecorder boxes;
    PostgresConnection db;
    wxString error;

    // Matching zones: the check runs and shows nothing.
    exec("ALTER DATABASE \"" + databaseName() + "\" SET timezone = 'America/New_York'");
    // The setting made by ALTER DATABASE applies to sessions that start later, so each part of the
    // test changes the zone first and then opens anew. The flag is cleared here because an earlier
    // open in this process may have used up the check.
    ConnectProbe::rearmTimezoneCheck();
    ASSERT_TRUE(db.connect(database(), server(), port(), pgUser(), pgPassword(), error)) << error;
    EXPECT_TRUE(ConnectProbe::timezoneChecked());
    EXPECT_TRUE(boxes.boxes().empty());

    // Kathmandu is 5:45 off the whole hours of New York in every season, so its hour
    // always differs.
    exec("ALTER DATABASE \"" + databaseName() + "\" SET timezone = 'Asia/Kathmandu'");
    // The zones now differ, but the flag is still set from the open before, so no box may appear.
    // At 12:00 in New York it is 22:45 in Kathmandu in winter and 21:45 in summer.
    ASSERT_TRUE(db.connect(database(), server(), port(), pgUser(), pgPassword(), error)) << error;
    EXPECT_TRUE(boxes.boxes().empty()) << "the check runs only once in a process";

    ConnectProbe::rearmTimezoneCheck();
    ASSERT_TRUE(db.connect(database(), server(), port(), pgUser(), pgPassword(), error)) << error;
    // ASSERT guards the access to element 0 below and also shows that one open gives exactly one
    // box.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const MessageBoxRecorder::Box& box = boxes.boxes()[0];
    EXPECT_EQ(box.caption, "Postgres Timezone Error");
    EXPECT_EQ(box.style, wxOK | wxICON_ERROR);
    // The start and the end of the text are compared separately, which leaves the address of the
    // link between them open.
    EXPECT_TRUE(box.text.StartsWith("The timezone on your computer and the timezone used by Postgres, the database "
                                    "server, do not match.<br><br>Please see <a href=\""))
        << box.text;
    EXPECT_TRUE(box.text.EndsWith("\">Traveling Between Time Zones While Using Postgres</a> for more information "
                                  "on how to correct this problem."))
        << box.text;
    // The open itself went on.
    EXPECT_EQ(PQstatus(db.handle()), CONNECTION_OK);

}

TEST_F(PgConnect, ProbeOfAReachableAndAnUnreachableServer)
{
    LogCapture log;
    // A port nothing listens on: the fixture's port plus one is checked to be closed.
    int closedPort = port() + 1;
    // A local server keeps a socket file named after its port in /tmp, the directory the driver
    // uses for the local host. With the fixture on 5432 the search starts at 5433 and takes the
    // first port without such a file.
    while (::access(("/tmp/.s.PGSQL." + std::to_string(closedPort)).c_str(), F_OK) == 0)
        ++closedPort;
    writeEntry(0, "Live", database(), server(), port(), pgUser(), pgPassword());
    writeEntry(1, "Dead", database(), server(), closedPort, pgUser(), pgPassword());
    // Returns true when the attempt ran to its end, whether or not the server was reached, and
    // false when it could not be started or did not finish. The caller tells success from failure
    // by error.
    auto probe = [](const wxString& name, wxString& error) {
        PostgresConnection db;
        if (!db.asyncConnect(name, error))
            return false;
        // The bound keeps a stuck attempt from hanging the test run. The loop has no pause of its
        // own, so any waiting happens inside asyncConnectComplete.
        for (int i = 0; i < 3000; ++i)
        {
            if (db.asyncConnectComplete(error))
            {
                // The probe only asks whether the server answers: at the end the connection is
                // already closed, and the object cannot be used for statements.
                EXPECT_EQ(db.handle(), nullptr);
                return true;
            }
        }
        ADD_FAILURE() << "probe of " << utf8(name) << " did not end";
        return false;
    };

    // Filled in advance so that the empty text expected afterwards proves that a successful probe
    // clears an old error.
    wxString error = "stale";
    EXPECT_TRUE(probe("Live", error));
    EXPECT_EQ(error, "");

    error.clear();
    // Kept in a variable because both outcomes are valid: the attempt may start and end with an
    // error, or be refused before it starts. Each has its own wording, checked below.
    const bool ended = probe("Dead", error);
    if (ended)
    {
        EXPECT_TRUE(error.StartsWith("Error: ")) << error;
        EXPECT_TRUE(log.has("PostgresConnection", "Async Connect: Error: "));
    }
    else
    {
        // libpq may refuse at once when the socket file is missing.
        EXPECT_TRUE(error.StartsWith("Unable to login to database (")) << error;
    }
}
