// The SQLite driver on real files made with the library's own C API: opening, the boolean
// replacement, values read by the first row's types, the getters' conversions, the error
// texts, the busy retry against a second handle that holds the file locked, and the
// dialect rewriting.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/filefn.h>

#include "Core/Exception.h"
#include "Database/LogCapture.h"
#include "Database/SQLiteConnection.h"
#include "Database/SQLiteResultSet.h"
#include "Support/TestSupport.h"

namespace
{
using Clock = std::chrono::steady_clock;

// Whole milliseconds, rounded down. The steady clock does not jump when the system time is
// changed, which keeps the bounds in the busy tests meaningful.
long long msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

std::string utf8(const wxString& text)
{
    // Copies out of the temporary conversion buffer before it is destroyed.
    return std::string(text.utf8_str().data());
}

// A second, independent handle on the file: the poker client's side.
class ClientHandle
{
public:
    explicit ClientHandle(const wxString& path)
    {
        // The create flag lets the fixture make its file through this handle. ADD_FAILURE is used
        // because the fatal assertions return from the function, which a constructor does not
        // allow.
        if (sqlite3_open_v2(path.utf8_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << utf8(path);
    }
    ~ClientHandle() { sqlite3_close(m_db); }
    // The handle is closed by the destructor, so a copy would close the same handle twice.
    ClientHandle(const ClientHandle&) = delete;
    ClientHandle& operator=(const ClientHandle&) = delete;

    void exec(const char* sql)
    {
        // SQLite allocates the message, and it has to be released with sqlite3_free. On success it
        // stays null, which sqlite3_free accepts.
        char* message = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (message ? message : "");
        sqlite3_free(message);
    }

    // Inserts raw bytes as a text value, bypassing any encoding.
    void insertRawText(const char* sql, const std::string& bytes)
    {
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr), SQLITE_OK);
        // The length is passed explicitly and the bytes are bound as they are, without a check of
        // their encoding. SQLITE_TRANSIENT makes SQLite take its own copy. The statement is
        // expected to have one "?" placeholder.
        sqlite3_bind_text(stmt, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        // Not a fatal assertion, so that the statement is finalized below even when the step
        // fails; an open statement would keep the handle from closing.
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
        sqlite3_finalize(stmt);
    }

private:
    sqlite3* m_db = nullptr;
};

// Restores the busy time-out a test shortened.
class BusyTimeout
{
public:
    // The time-out is set on the class, not on one connection, so it applies beyond the test that
    // changes it. The setter returns the former value, which is kept for the destructor.
    explicit BusyTimeout(int ms) : m_old(SQLiteConnection::setBusyTimeout(ms)) {}
    ~BusyTimeout() { SQLiteConnection::setBusyTimeout(m_old); }

private:
    int m_old;
};
}

// Opening ----------------------------------------------------------------------------------

TEST(SQLiteConnect, MissingFileIsRefusedUnlessCreationIsAsked)
{
    LogCapture log;
    TestSupport::TempDir dir;
    // Only a path so far; no file is created, which the first connect depends on.
    const wxString path = dir.file("hands.db");
    SQLiteConnection db;
    wxString error;

    // Without the third argument a missing file is an error, and the check on the file system
    // below shows that the refusal leaves no empty database behind.
    EXPECT_FALSE(db.connect(path, error));
    EXPECT_EQ(error, "Database file does not exist: " + path);
    EXPECT_FALSE(wxFileExists(path));
    EXPECT_TRUE(log.has("SQLiteConnection (Error)", utf8(error)));

    error.clear();
    EXPECT_TRUE(db.connect(path, error, true)) << error;
    EXPECT_TRUE(wxFileExists(path));
    EXPECT_TRUE(log.has("SQLiteConnection", "Creating/Opening database: " + utf8(path)));
    // The expected text stops at "[0x" because the handle printed after it differs from run to
    // run.
    EXPECT_TRUE(log.has("SQLiteConnection", "Successfully connected to: " + utf8(path) + " [0x"));

    // Closes the connection so that the last connect opens the file afresh, this time without
    // asking for creation.
    db.disconnect();
    EXPECT_TRUE(log.has("SQLiteConnection", "Disconnecting from database: " + utf8(path)));
    // Now that the file exists the plain form opens it.
    EXPECT_TRUE(db.connect(path, error)) << error;
}

TEST(SQLiteConnect, UnopenableFileKeepsFailingWithTheLibrarysReason)
{
    TestSupport::TempDir dir;
    // The parent folder does not exist. SQLite creates files but not folders, so the open fails
    // even though creation is asked for.
    const wxString path = dir.file("no-such-folder/hands.db");
    SQLiteConnection db;
    wxString error;
    EXPECT_FALSE(db.connect(path, error, true));
    EXPECT_EQ(error, "Unable to open database '" + path + "'. Reason: unable to open database file");

    // After the failed open the connection can still be called: the statement is refused with an
    // error text instead of crashing. Just the start is compared, because the library's reason and
    // the handle follow.
    EXPECT_FALSE(db.execute("SELECT 1", error, nullptr));
    EXPECT_TRUE(error.StartsWith("Unable to prepare SQL Statement: SELECT 1 [")) << error;
}

TEST(SQLiteConnect, NeverConnectedFailsAtPrepare)
{
    SQLiteConnection db;
    wxString error;
    EXPECT_FALSE(db.execute("SELECT 1", error, nullptr));
    EXPECT_TRUE(error.StartsWith("Unable to prepare SQL Statement: SELECT 1 [")) << error;
    // The handle is still null and is printed as eight zero digits.
    EXPECT_TRUE(error.EndsWith(" 0x00000000")) << error;
    error.clear();
    EXPECT_FALSE(db.vacuum(error));
    EXPECT_FALSE(error.empty());
}

// Execution on a fixture file ---------------------------------------------------------------

class SQLiteFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_dir.file("client.db");
        {
            // The inner scope closes this handle before the driver opens the file, so the fixture
            // starts with a single connection.
            ClientHandle client(m_path);
            // The column is called is_1 so that a query for is_true, once its "true" has been
            // replaced, finds it. The columns of mixed have no declared type, so each value keeps
            // the type it was inserted with, which the tests on mixed types need.
            client.exec("CREATE TABLE flags (id INTEGER PRIMARY KEY, is_1 INTEGER, label TEXT);"
                        "INSERT INTO flags VALUES (1, 1, '1'), (2, 0, 'TRUE'), (3, 1, 'x');"
                        "CREATE TABLE mixed (id INTEGER PRIMARY KEY, a, b, c);"
                        "INSERT INTO mixed VALUES (1, NULL, 5, 'x'), (2, 7, '12abc', 42), (3, 'text', 2.5, NULL);");
        }
        wxString error;
        // A fatal failure in SetUp keeps the test body from running on an unopened connection.
        ASSERT_TRUE(m_db.connect(m_path, error)) << error;
        // The schema is read on the first statement; the busy tests lock the file after.
        ASSERT_TRUE(m_db.execute("SELECT count(*) FROM flags", error, nullptr)) << error;
    }

    // For statements that should succeed: it demands both a result and an empty error. These
    // checks do not stop the test, so callers assert the result again before using it.
    SmartPointer<ResultSet> run(const wxString& sql)
    {
        wxString error;
        SmartPointer<ResultSet> rs = m_db.execute(sql, error, nullptr);
        EXPECT_TRUE(rs) << utf8(error);
        EXPECT_TRUE(error.empty()) << utf8(error);
        return rs;
    }

    // Members are destroyed in reverse order, so the connection below closes its file before this
    // folder is removed.
    TestSupport::TempDir m_dir;
    wxString m_path;
    SQLiteConnection m_db;
};

TEST_F(SQLiteFile, BooleanWordsBecomeNumbersEverywhereInTheText)
{
    // The replacement is textual: the name is_true reaches the file as is_1, and the
    // quoted 'TRUE' as '1'.
    SmartPointer<ResultSet> rs = run("SELECT id FROM flags WHERE is_true = TRUE ORDER BY id");
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->getRowCount(), 2);
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getInt(0), 1);
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getInt(0), 3);

    // The literal is sent as '1' and finds the label of row 1. Row 2 stores the text TRUE but is
    // not found, because the replacement touches the statement and never the stored data.
    rs = run("SELECT id FROM flags WHERE label = 'true'");
    ASSERT_TRUE(rs);
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getInt(0), 1);
    EXPECT_FALSE(rs->next());

    // Letter case does not matter: the statement goes out as "select 0, 1". SQLite names an
    // unaliased column after its expression, hence the column name "0".
    rs = run("select False, tRuE");
    ASSERT_TRUE(rs && rs->next());
    EXPECT_EQ(rs->getInt(0), 0);
    EXPECT_EQ(rs->getInt(1), 1);
    EXPECT_EQ(rs->getColumnName(0), "0");

    // Error texts quote the statement as it was sent.
    wxString error;
    // Word boundaries are not respected either: "untrue" becomes "un1", and both the quoted
    // statement and the library's reason show the changed name.
    EXPECT_FALSE(m_db.execute("SELECT untrue FROM flags", error, nullptr));
    EXPECT_TRUE(error.StartsWith("Unable to prepare SQL Statement: SELECT un1 FROM flags [no such column: un1]"))
        << error;
}

TEST_F(SQLiteFile, LaterRowsAreReadByTheFirstRowsTypes)
{
    // Ordered by id, so that the row with NULL, 5 and 'x' comes first and fixes how the three
    // columns are read in the rows after it.
    SmartPointer<ResultSet> rs = run("SELECT a, b, c FROM mixed ORDER BY id");
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->getRowCount(), 3);
    EXPECT_EQ(rs->getColumnCount(), 3);
    EXPECT_EQ(rs->getColumnName(1), "b");

    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getString(0), "");
    EXPECT_EQ(rs->getInt(1), 5);
    EXPECT_EQ(rs->getString(2), "x");

    // a was null in the first row: null throughout. b held a number: the text 12abc is
    // converted by the library. c held text: the number 42 comes back as its text.
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getString(0), "");
    EXPECT_EQ(rs->getInt(0), 0);
    // Read as a number, '12abc' gives its leading digits, 12, and the rest is lost to getString as
    // well.
    EXPECT_EQ(rs->getInt(1), 12);
    EXPECT_EQ(rs->getString(1), "12");
    EXPECT_EQ(rs->getString(2), "42");
    // The number 42 is held as text in this column, and getInt gives 0 for text instead of
    // converting it.
    EXPECT_EQ(rs->getInt(2), 0);

    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getString(0), "");
    // The integer 5 in the first row does not narrow the column to whole numbers: 2.5 keeps its
    // fraction.
    EXPECT_EQ(rs->getDouble(1), 2.5);
    EXPECT_EQ(rs->getString(2), "");
    EXPECT_FALSE(rs->next());
}

TEST_F(SQLiteFile, OnlyTheFirstStatementRuns)
{
    // The second statement is dropped without an error, since run() also demands an empty error
    // text. Several statements therefore need one call each; the second count shows that the table
    // is still there.
    SmartPointer<ResultSet> rs = run("SELECT count(*) FROM flags; DROP TABLE flags;");
    ASSERT_TRUE(rs && rs->next());
    EXPECT_EQ(rs->getInt(0), 3);
    rs = run("SELECT count(*) FROM flags");
    ASSERT_TRUE(rs && rs->next());
    EXPECT_EQ(rs->getInt(0), 3);
}

TEST_F(SQLiteFile, EmptyResultHasNoColumnsButKeepsTheirNames)
{
    SmartPointer<ResultSet> rs = run("SELECT id, label FROM flags WHERE id < 0");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->getRowCount(), 0);
    // The column count is zero when there are no rows, so a loop up to getColumnCount() visits
    // nothing. The names can still be asked for by index.
    EXPECT_EQ(rs->getColumnCount(), 0);
    EXPECT_EQ(rs->getColumnName(1), "label");
    EXPECT_FALSE(rs->next());
}

TEST_F(SQLiteFile, FailuresNameTheStepResultAndLeaveTheDetailsAlone)
{
    LogCapture log;
    // Marker values, checked after the loop, to show that this driver writes nothing to the
    // structure on a failure.
    ConnectionErrorInfo info;
    info.text = "keep";
    info.line = 7;
    info.kind = 2;

    // One failure for each stage: a statement that does not parse, one that fails while running,
    // and one that breaks a constraint. The second takes abs() of the smallest 64-bit integer,
    // which has no positive counterpart. It is written as -9223372036854775807 - 1 because
    // 9223372036854775808 alone does not fit an integer.
    struct Case
    {
        const char* sql;
        const char* prefix;
    } cases[] = {
        {"SELEC 1", "Unable to prepare SQL Statement: SELEC 1 [near \"SELEC\": syntax error] 0x"},
        {"SELECT abs(-9223372036854775807 - 1)",
         "Unable to process query [error]. Reason: integer overflow SELECT abs(-9223372036854775807 - 1) 0x"},
        // Extended result codes are on, so a constraint failure is not plain SQLITE_ERROR.
        {"INSERT INTO flags (id) VALUES (1)",
         "Unable to process query. Reason: Unknown result from sqlite3_step UNIQUE constraint failed: flags.id "
         "INSERT INTO flags (id) VALUES (1) 0x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sql);
        wxString error;
        EXPECT_FALSE(m_db.execute(c.sql, error, &info));
        EXPECT_TRUE(error.StartsWith(c.prefix)) << error;
        // The handle as eight lower-case hexadecimal digits.
        const wxString hex = error.AfterLast('x');
        EXPECT_EQ(hex.length(), 8u) << error;
        EXPECT_EQ(hex, hex.Lower());
        EXPECT_TRUE(log.has("SQLiteConnection (Error)", utf8(error)));
    }
    EXPECT_EQ(info.text, "keep");
    EXPECT_EQ(info.line, 7);
    EXPECT_EQ(info.kind, 2);

    // A success clears a stale text.
    wxString error = "stale";
    EXPECT_TRUE(m_db.execute("SELECT 1", error, nullptr));
    EXPECT_TRUE(error.empty());
}

TEST_F(SQLiteFile, UnsupportedOperationsAnswerWithTheirTexts)
{
    wxString error;
    // Operations the driver lacks return false with a fixed text; they do not throw, so a caller
    // has to look at the error.
    EXPECT_FALSE(m_db.executeCopy("COPY x FROM STDIN", "1\n", error, nullptr));
    EXPECT_EQ(error, "This SQLite driver does not support COPY");

    bool done = false;
    error.clear();
    EXPECT_FALSE(m_db.checkResults(done, error, true));
    EXPECT_EQ(error, "This SQLite driver does not support asynchronous queries");
    // The overload that also hands back a result set refuses with the same text.
    SmartPointer<ResultSet> result;
    error.clear();
    EXPECT_FALSE(m_db.checkResults(done, error, result, true));
    EXPECT_EQ(error, "This SQLite driver does not support asynchronous queries");
    error.clear();
    EXPECT_FALSE(m_db.cancel(error));
    EXPECT_EQ(error, "This SQLite driver does not support cancelling queries");

    // Statements with "?" placeholders are prepared: the values are bound as texts.
    error.clear();
    SmartPointer<PreparedStatement> statement = m_db.prepare("SELECT ?", Array<PreparedStatement::datatype_e>(), error);
    ASSERT_TRUE(statement) << error.utf8_string();
    Array<wxString> values;
    // The value holds quotes and an OR that would change the statement if pasted into it. It comes
    // back character for character, so it was bound as data.
    values.add("1' OR '1'='1");
    SmartPointer<ResultSet> bound = statement->execute(values, error);
    ASSERT_TRUE(bound && bound->next());
    EXPECT_EQ(bound->getString(0), "1' OR '1'='1");
    EXPECT_FALSE(m_db.isPrepared("x"));

    // These maintenance calls report success on an open connection, unlike vacuum on one that was
    // never connected.
    EXPECT_TRUE(m_db.reconnect(error));
    EXPECT_TRUE(m_db.cluster(error));
    EXPECT_TRUE(m_db.analyze(error));
    EXPECT_TRUE(m_db.reindex(error));
    EXPECT_TRUE(m_db.vacuum(error)) << error;
    EXPECT_EQ(m_db.begin(), "BEGIN TRANSACTION;");
    EXPECT_EQ(m_db.commit(), "COMMIT;");
    // Both answers tell callers to send statements one by one and from one thread.
    EXPECT_FALSE(m_db.multipleStatements());
    EXPECT_FALSE(m_db.threadedInserts());
}

// The busy retry ------------------------------------------------------------------------------

// A poker client's live store is opened for reading only: never created, never written,
// and refused at once while the client holds it locked, so the reader tries again later.
TEST_F(SQLiteFile, AClientsStoreIsOpenedReadOnly)
{
    // A connection apart from the fixture's m_db, which stays open on the same file but is idle
    // and holds no lock.
    SQLiteConnection reader;
    wxString error;
    const wxString missing = m_dir.file("gone.db");
    EXPECT_FALSE(reader.connectReadOnly(missing, error));
    EXPECT_NE(utf8(error).find("does not exist"), std::string::npos) << utf8(error);
    EXPECT_FALSE(wxFileExists(missing)) << "nothing is created";

    error.clear();
    ASSERT_TRUE(reader.connectReadOnly(m_path, error)) << utf8(error);
    SmartPointer<ResultSet> rs = reader.execute("SELECT count(*) FROM flags", error, nullptr);
    ASSERT_TRUE(rs) << utf8(error);
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getInt(0), 3);
    // Reading worked on this connection a moment ago, so the refusal comes from the read-only mode
    // and not from the statement.
    EXPECT_FALSE(reader.execute("INSERT INTO flags VALUES (9, 0, 'no')", error, nullptr));
    EXPECT_FALSE(error.empty());
    reader.disconnect();

    {
        ClientHandle client(m_path);
        // An exclusive transaction keeps other connections from reading, even though nothing is
        // written. sqlite3_open_v2 by itself does not read the file, so a refusal at connect means
        // that connectReadOnly touches the content.
        client.exec("BEGIN EXCLUSIVE");
        error.clear();
        EXPECT_FALSE(reader.connectReadOnly(m_path, error));
        EXPECT_NE(utf8(error).find("is busy"), std::string::npos) << utf8(error);
        client.exec("COMMIT");
    }
    error.clear();
    EXPECT_TRUE(reader.connectReadOnly(m_path, error)) << "the next read gets in: " << utf8(error);

    // A file that is no database is refused with the library's reason.
    const wxString junk = m_dir.file("junk.db");
    // Has the size of a small database but not its header, so it fails when first read, not
    // because it is missing or empty.
    ASSERT_TRUE(TestSupport::writeFile(junk, std::string(2048, 'x')));
    error.clear();
    EXPECT_FALSE(reader.connectReadOnly(junk, error));
    EXPECT_NE(utf8(error).find("Unable to open database"), std::string::npos) << utf8(error);
}

TEST_F(SQLiteFile, LockedFileIsPolledUntilTheClientLetsGo)
{
    ClientHandle client(m_path);
    client.exec("BEGIN EXCLUSIVE");
    // The thread uses the client by reference, so it must be joined before the client goes out of
    // scope.
    std::thread release([&client] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        client.exec("COMMIT");
    });

    const Clock::time_point start = Clock::now();
    wxString error;
    SmartPointer<ResultSet> rs = m_db.execute("SELECT count(*) FROM flags", error, nullptr);
    const long long took = msSince(start);
    // Joined before the first fatal assertion: returning from the test with a thread still
    // joinable would terminate the program.
    release.join();

    ASSERT_TRUE(rs) << error;
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getInt(0), 3);
    // The lock lasts about 150 ms, but the clock starts after the thread does, so the wait
    // measured can be a little shorter. The bound of 100 leaves 50 ms for that and still proves
    // that the statement waited.
    EXPECT_GE(took, 100);
}

TEST_F(SQLiteFile, LockedFileGivesUpWithAClearErrorAndLetsOthersIn)
{
    // Shortens the wait to 600 ms before the other thread starts; the same number is expected in
    // the error text below.
    BusyTimeout timeout(600);
    ClientHandle client(m_path);
    client.exec("BEGIN EXCLUSIVE");

    // Written by the waiting thread and read after join(), which orders the accesses, so no lock
    // is needed.
    wxString waitingError;
    long long waitingTook = 0;
    std::thread waiting([&] {
        const Clock::time_point start = Clock::now();
        SmartPointer<ResultSet> rs = m_db.execute("SELECT count(*) FROM flags", waitingError, nullptr);
        waitingTook = msSince(start);
        EXPECT_FALSE(rs);
    });

    // While the other thread waits for the file, the connection is free between tries:
    // a statement that does not read the file gets through at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const Clock::time_point start = Clock::now();
    wxString error;
    SmartPointer<ResultSet> rs = m_db.execute("SELECT 42", error, nullptr);
    const long long took = msSince(start);
    ASSERT_TRUE(rs) << error;
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getInt(0), 42);
    // About 500 of the 600 ms are left at this point. If the connection were held during the whole
    // wait, this statement would take about that long, so 300 tells the two behaviours apart.
    EXPECT_LT(took, 300);

    // The client commits only after the join, so the file stays locked for the entire wait and the
    // time-out is certain to be reached.
    waiting.join();
    client.exec("COMMIT");
    EXPECT_TRUE(waitingError.StartsWith("Unable to process query [busy]. Reason: the database stayed busy or "
                                        "locked for 600 ms: database is locked SELECT count(*) FROM flags 0x"))
        << waitingError;
    EXPECT_GE(waitingTook, 600);
    // A wide upper bound: it catches a wait that ignores the shortened time-out without failing on
    // a slow machine.
    EXPECT_LT(waitingTook, 5000);
}

// Values ----------------------------------------------------------------------------------------

TEST_F(SQLiteFile, GettersConvertByTheStoredType)
{
    // One row with a column for each kind of value; the indexes below follow the order of this
    // list.
    SmartPointer<ResultSet> rs =
        run(wxString::FromUTF8("SELECT 2.5, 1, 2, -1, NULL, 9007199254740993, CAST(9007199254740993 AS TEXT), -5, "
                               "3000000000, 'été', '2024-03-05 09:07:03', -2.5"));
    ASSERT_TRUE(rs && rs->next());

    // Fractions are cut towards zero, so 2.5 gives 2 here and -2.5 gives -2 at the end. As text a
    // fraction has six decimals.
    EXPECT_EQ(rs->getInt(0), 2);
    EXPECT_EQ(rs->getBigInt(0), "2");
    EXPECT_EQ(rs->getString(0), "2.500000");
    EXPECT_EQ(rs->getDouble(0), 2.5);
    EXPECT_FALSE(rs->getBool(0));

    // Among these numbers just 1 counts as true; 2, -1 and 2.5 are false, so getBool is no test
    // for "not zero".
    EXPECT_TRUE(rs->getBool(1));
    EXPECT_EQ(rs->getString(1), "1");
    EXPECT_FALSE(rs->getBool(2));
    EXPECT_FALSE(rs->getBool(3));
    EXPECT_EQ(rs->getInt(3), -1);

    // A null reads as zero, false, an empty text or an invalid date, so the getters cannot tell it
    // from a real zero or an empty string.
    EXPECT_EQ(rs->getInt(4), 0);
    EXPECT_EQ(rs->getDouble(4), 0);
    EXPECT_EQ(rs->getBigInt(4), "0");
    EXPECT_FALSE(rs->getBool(4));
    EXPECT_EQ(rs->getString(4), "");
    EXPECT_FALSE(rs->getDateTime(4).IsValid());

    // Integers are kept as doubles: exact to 2^53, beyond only as text.
    EXPECT_EQ(rs->getBigInt(5), "9007199254740992");
    EXPECT_EQ(rs->getString(6), "9007199254740993");
    // getBigInt does not convert text, not even digits, so a value read exactly as text has to be
    // taken with getString.
    EXPECT_EQ(rs->getBigInt(6), "0");
    // A negative value comes out of getBigInt as its unsigned two's complement.
    EXPECT_EQ(rs->getBigInt(7), "18446744073709551611");
    EXPECT_EQ(rs->getString(7), "-5");
    // Outside 32 bits: the text keeps the value, the 32-bit reading stops at the limit.
    EXPECT_EQ(rs->getString(8), "3000000000");
    EXPECT_EQ(rs->getBigInt(8), "3000000000");
    // 2147483647 is 2^31 - 1, the largest 32-bit value; 3000000000 does not wrap round to a
    // negative number.
    EXPECT_EQ(rs->getInt(8), 2147483647);

    EXPECT_EQ(rs->getString(9), wxString::FromUTF8("été"));
    EXPECT_EQ(rs->getInt(9), 0);
    EXPECT_EQ(rs->getBigInt(9), "0");
    const wxDateTime when = rs->getDateTime(10);
    ASSERT_TRUE(when.IsValid());
    EXPECT_EQ(when.Format("%Y-%m-%d %H:%M:%S"), "2024-03-05 09:07:03");

    EXPECT_EQ(rs->getInt(11), -2);
    EXPECT_EQ(rs->getString(11), "-2.500000");

    // The column type is reported as string whatever was stored, so it cannot be used to choose a
    // getter.
    for (int column = 0; column < rs->getColumnCount(); ++column)
        EXPECT_EQ(rs->getColumnType(column), ResultSet::typeString);
    EXPECT_EQ(rs->getRowsAffected(), -1);
}

TEST_F(SQLiteFile, TextInAnotherEncodingAndWideBlobsStillRead)
{
    {
        ClientHandle client(m_path);
        client.exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, body)");
        // The byte E9 is "é" in Latin-1, but on its own it is not valid UTF-8, so reading has to
        // fall back to another encoding instead of returning nothing.
        client.insertRawText("INSERT INTO notes VALUES (1, ?)", "caf\xE9");
        client.exec("INSERT INTO notes VALUES (2, x'4100000042000000000000004300000044')");
        client.exec("INSERT INTO notes VALUES (3, x'4100000042000000430000004400')");
        client.exec("INSERT INTO notes VALUES (4, '')");
    }
    // The first row decides the type: select each row on its own.
    SmartPointer<ResultSet> rs = run("SELECT body FROM notes WHERE id = 1");
    ASSERT_TRUE(rs && rs->next());
    EXPECT_EQ(rs->getString(0), wxString::FromUTF8("café"));

    // Row 2 comes first and is a blob, so the rows after it are read as blobs too. The text ends
    // at a zero unit, which gives "AB" although more bytes follow. In row 3 the 14 bytes make
    // three units of four, and the two left over are dropped. The empty text of row 4 stays empty.
    rs = run("SELECT body FROM notes WHERE id >= 2 ORDER BY id");
    ASSERT_TRUE(rs && rs->next());
    EXPECT_EQ(rs->getString(0), "AB");
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getString(0), "ABC");
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getString(0), "");
}

TEST_F(SQLiteFile, CursorCountsOnAndRestarts)
{
    SmartPointer<ResultSet> rs = run("SELECT id FROM flags ORDER BY id");
    ASSERT_TRUE(rs);
    int seen = 0;
    while (rs->next())
        ++seen;
    EXPECT_EQ(seen, 3);
    // Calling next() past the end stays false however often it is repeated. After restart() the
    // cursor stands before the first row, so next() is needed again before reading.
    EXPECT_FALSE(rs->next());
    EXPECT_FALSE(rs->next());
    rs->restart();
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getInt(0), 1);
}

TEST_F(SQLiteFile, ResultSetOutlivesTheConnection)
{
    SmartPointer<ResultSet> rs = run("SELECT label FROM flags ORDER BY id");
    // Disconnects before the first next(): the rows must already be held by the result set, not
    // fetched from the connection while it is walked.
    m_db.disconnect();
    ASSERT_TRUE(rs && rs->next());
    EXPECT_EQ(rs->getString(0), "1");
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getString(0), "TRUE");
}

// Dialect rewriting ---------------------------------------------------------------------------

TEST(SQLiteFix, ConstructsBecomeSQLiteExpressions)
{
    // A zone without daylight-saving time, so the offset does not depend on today's date.
    TestSupport::ScopedTimeZone zone("EST5");
    // Never connected, since rewriting works on the text alone.
    SQLiteConnection db;
    // Trailing white space goes, leading stays. The commas split an if[...] as it stands, so a
    // blank after a comma is kept and gives two in "then  b". Names match in any letter case,
    // inside longer words and inside quotes, and constructs may be nested. The unknown
    // dateextract_hour[x] is removed, leaving both blanks around it. EST5 lies five hours behind
    // UTC, so going to UTC adds 5 and coming from it subtracts 5.
    struct Case
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"SELECT a FROM t  \n\t", "SELECT a FROM t"},
        {"  SELECT 1", "  SELECT 1"},
        {"if[a, b, c]", "(case when(a) then  b else  c end)"},
        {"SELECT IF[x > 1,'y','n'] FROM t", "SELECT (case when(x > 1) then 'y' else 'n' end) FROM t"},
        {"if[a,b,if[c,d,e]]", "(case when(a) then b else (case when(c) then d else e end) end)"},
        {"xif[a,b,c]", "x(case when(a) then b else c end)"},
        {"'if[a,b,c]'", "'(case when(a) then b else c end)'"},
        {"dateextract_year[d]", "strftime('%Y', d)"},
        {"DATEEXTRACT_MONTH[d]", "strftime('%m', d)"},
        {"dateextract_day[d] dateextract_date[d]", "strftime('%d', d) strftime('%Y-%m-%d', d)"},
        {"a dateextract_hour[x] b", "a  b"},
        {"datefix_toutc[h.date]", "date(h.date, '+5 hours')"},
        {"DATEFIX_FROMUTC[h.date]", "date(h.date, '-5 hours')"},
        {"dateextract_year[datefix_fromutc[x]]", "strftime('%Y', date(x, '-5 hours'))"},
        // Incomplete constructs are left alone.
        {"SELECT if[a, b", "SELECT if[a, b"},
        {"datefix_toutc[x", "datefix_toutc[x"},
        {"dateextract_year x", "dateextract_year x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db.fix(c.in), c.out) << c.in;
}

TEST(SQLiteFix, HourOffsetFollowsTheLocalZone)
{
    // One connection serves the whole loop while the zone changes, so the offset has to be taken
    // at each call and not once at construction.
    SQLiteConnection db;
    // In these zone strings the sign counts hours west of UTC, so CET-1 is one hour ahead and
    // going to UTC subtracts it. Half hours are cut towards zero: 9:30 behind gives 9, and 0:30
    // gives 0, written without a sign.
    struct Case
    {
        const char* zone;
        const char* toUtc;
        const char* fromUtc;
    } cases[] = {
        {"CET-1", "date(x, '-1 hours')", "date(x, '+1 hours')"},
        {"UTC0", "date(x, '0 hours')", "date(x, '0 hours')"},
        // Less than an hour from UTC: no whole hour either way.
        {"<+0030>-0:30", "date(x, '0 hours')", "date(x, '0 hours')"},
        {"<-0930>9:30", "date(x, '+9 hours')", "date(x, '-9 hours')"},
    };
    for (const Case& c : cases)
    {
        // Lives for one pass of the loop, so each zone is undone before the next is set.
        TestSupport::ScopedTimeZone zone(c.zone);
        EXPECT_EQ(db.fix("datefix_toutc[x]"), c.toUtc) << c.zone;
        EXPECT_EQ(db.fix("datefix_fromutc[x]"), c.fromUtc) << c.zone;
    }
}

TEST(SQLiteFix, DateLiteralsAreTakenFromLocalTimeToUtc)
{
    // A zone with daylight-saving time, so that the two literals need different offsets.
    TestSupport::ScopedTimeZone zone("America/New_York");
    SQLiteConnection db;
    // Whatever the name, and by the literal's own date: winter -5, summer -4.
    EXPECT_EQ(db.fix("datefix_toutc['2023/01/05 10:30:00']"), "'2023/01/05 15:30'");
    // Same result as the line above: for a literal the direction in the name is not used. 10:30
    // plus 5 hours is 15:30, and the seconds are dropped.
    EXPECT_EQ(db.fix("datefix_fromutc['2023/01/05 10:30:00']"), "'2023/01/05 15:30'");
    // In July the offset is 4 hours, so 10:30 becomes 14:30. The kind of quote is kept, and a
    // literal without seconds is accepted.
    EXPECT_EQ(db.fix("d > DATEFIX_X[\"2023/07/05 10:30\"]"), "d > \"2023/07/05 14:30\"");
    // A quoted text that is no date throws, whereas an incomplete construct is passed through
    // unchanged; callers have to expect the exception.
    EXPECT_THROW(db.fix("datefix_toutc['not a date']"), Exception);
}
