// Bulk rows through COPY FROM STDIN: the synchronous and the asynchronous form, refused
// rows with their data line, and the failures that must not pass for stored rows.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include "Database/LogCapture.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresCopyText.h"
#include "Database/PostgresHooks.h"
#include "Support/PgFixture.h"

class PgCopy : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("DROP TABLE IF EXISTS hands");
        exec("CREATE TABLE hands (id integer PRIMARY KEY, player text, amount numeric)");
        wxString error;
        ASSERT_TRUE(m_db.connect(databaseName(), host(), port(), user(), password(), error)) << error;
    }

    int count(const std::string& table = "hands") { return std::stoi(scalar("SELECT count(*) FROM " + table)); }

    // The server process of m_db, ended from the fixture's own session.
    void terminateBackend()
    {
        const int pid = PQbackendPID(m_db.handle());
        ASSERT_EQ(scalar("SELECT pg_terminate_backend(" + std::to_string(pid) + ")"), "t");
        // Wait until the server has really ended it.
        for (int i = 0; i < 200; ++i)
        {
            if (scalar("SELECT count(*) FROM pg_stat_activity WHERE pid = " + std::to_string(pid)) == "0")
                return;
            usleep(10000);
        }
        FAIL() << "backend " << pid << " still running";
    }

    const wxString copySql = "COPY hands (id, player, amount) FROM STDIN";
    PostgresConnection m_db;
};

TEST_F(PgCopy, RowsGoInAndComeBackOut)
{
    // COPY's text format: the caller escapes tab, line feed and backslash in its fields.
    const wxString data = wxString::FromUTF8("1\tGrüße\t1.50\n"
                                             "2\ttab\\there\t-2\n"
                                             "3\tline\\nfeed \\\\ slash\t\\N\n");
    wxString error;
    ConnectionErrorInfo info;
    SmartPointer<ResultSet> rs = m_db.executeCopy(copySql, data, error, &info);
    ASSERT_TRUE(rs) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(rs->getRowsAffected(), 3);
    EXPECT_EQ(rs->getCommandStatus(), "COPY 3");

    SmartPointer<ResultSet> back = m_db.execute("SELECT id, player, amount FROM hands ORDER BY id");
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->next());
    EXPECT_EQ(back->getString(1), wxString::FromUTF8("Grüße"));
    EXPECT_NEAR(back->getDouble(2), 1.5, 1e-9);
    ASSERT_TRUE(back->next());
    EXPECT_EQ(back->getString(1), "tab\there");
    ASSERT_TRUE(back->next());
    EXPECT_EQ(back->getString(1), "line\nfeed \\ slash");
    EXPECT_EQ(back->getString(2), "");
    EXPECT_FALSE(back->next());
}

// Every character a text from outside input can hold, in the form the program writes
// COPY fields in: each comes back as it was, alone and between others, and a NUL (which
// no server text holds) is left out instead of costing the rows.
TEST_F(PgCopy, EscapedTextsComeBackAsTheyWere)
{
    std::vector<wxString> texts;
    for (unsigned c = 0; c < 0x80; ++c)
    {
        const wxString one(wxUniChar(c), 1);
        texts.push_back(one);
        texts.push_back("a" + one + "b" + one + one);
    }
    texts.push_back(wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F\xE2\x82\xAC \\. \\N \\r\\n"));
    texts.push_back("\\.");
    wxString data;
    for (size_t i = 0; i < texts.size(); ++i)
        data << i + 1 << '\t' << PostgresCopyText::escape(texts[i]) << "\t1\n";
    wxString error;
    ASSERT_TRUE(m_db.executeCopy(copySql, data, error, nullptr)) << error;

    SmartPointer<ResultSet> back = m_db.execute("SELECT id, player FROM hands ORDER BY id");
    ASSERT_TRUE(back);
    for (size_t i = 0; i < texts.size(); ++i)
    {
        ASSERT_TRUE(back->next());
        wxString expected = texts[i];
        expected.Replace(wxString(wxUniChar(0), 1), wxString());
        EXPECT_EQ(back->getString(1), expected) << "text " << i << " (character " << (i / 2) << ")";
    }
    EXPECT_FALSE(back->next());
}

TEST_F(PgCopy, RefusedRowIsReportedWithItsLineAndKind)
{
    struct Case
    {
        const char* name;
        const char* data;
        int line;
        int kind;
        bool logged;
        const char* reason;
    };
    const Case cases[] = {
        {"duplicate key", "1\ta\t1\n1\tb\t2\n3\tc\t3\n", 2, 1, false, "duplicate key value violates unique constraint"},
        {"letter in an integer column", "1\ta\t1\n2\tb\t2\nx\tc\t3\n", 3, 2, true, "invalid input syntax for type integer"},
        {"missing column", "1\ta\t1\n2\tb\n", 2, 2, true, "missing data for column"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        wxString error;
        ConnectionErrorInfo info;
        info.kind = 99;
        EXPECT_FALSE(m_db.executeCopy(copySql, c.data, error, &info));
        EXPECT_EQ(info.line, c.line);
        EXPECT_EQ(info.kind, c.kind);
        EXPECT_TRUE(error.StartsWith("Error: Unable to execute query: " + copySql + "; Reason: ERROR:  ")) << error;
        EXPECT_NE(error.Find(c.reason), wxNOT_FOUND) << error;
        EXPECT_EQ(error.Find('\n'), wxNOT_FOUND) << "one line";
        EXPECT_EQ(log.has("PostgresConnection (Error)", "Unable to execute query"), c.logged);
        // One COPY is one transaction: none of its rows is stored.
        EXPECT_EQ(count(), 0);
    }
}

TEST_F(PgCopy, FailureOutsideTheDataNamesNoLine)
{
    wxString error;
    ConnectionErrorInfo info;
    EXPECT_FALSE(m_db.executeCopy("COPY no_such_table FROM STDIN", "1\n", error, &info));
    EXPECT_EQ(info.line, -1);
    EXPECT_EQ(info.kind, 0);
    EXPECT_TRUE(error.StartsWith("Error: Unable to execute query: COPY no_such_table FROM STDIN; Reason: ERROR:  "))
        << error;
}

TEST_F(PgCopy, StatementThatIsNoCopyFailsWithAnEmptyReason)
{
    wxString error;
    EXPECT_FALSE(m_db.executeCopy("SELECT 1", "1\ta\t1\n", error, nullptr));
    EXPECT_EQ(error, "Error: Unable to execute query: SELECT 1; Reason: ");
    // An empty statement text is refused the same way.
    EXPECT_FALSE(m_db.executeCopy("", "1\ta\t1\n", error, nullptr));
    EXPECT_EQ(error, "Error: Unable to execute query: ; Reason: ");
    // No data went anywhere, and the connection takes the next statement.
    SmartPointer<ResultSet> rs = m_db.execute("SELECT 2", error, nullptr);
    ASSERT_TRUE(rs) << error;
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getInt(0), 2);
}

TEST_F(PgCopy, SecondCopyInTheSameTextGetsNoRows)
{
    // The data belongs to the first COPY; the second ends at once instead of waiting for
    // data that never comes.
    wxString error;
    SmartPointer<ResultSet> rs = m_db.executeCopy(copySql + "; " + copySql, "1\ta\t1\n", error, nullptr);
    ASSERT_TRUE(rs) << error.utf8_string();
    EXPECT_EQ(count(), 1);
    m_db.executeNoResults("SELECT 1");
    bool done = false;
    EXPECT_TRUE(m_db.checkResults(done, error, true)) << error.utf8_string();
}

TEST_F(PgCopy, EmptyDataSendsNothing)
{
    LogCapture log;
    // A statement with an effect of its own shows whether anything was sent.
    const wxString insert = "INSERT INTO hands VALUES (1, 'sent', 0)";
    wxString error = "old";
    EXPECT_FALSE(m_db.executeCopy(insert, "", error, nullptr));
    EXPECT_EQ(error, "Empty data sent for query: " + insert);
    m_db.executeCopyNoResults(insert, "");
    EXPECT_FALSE(m_db.isAsync());
    EXPECT_EQ(count(), 0);
    const std::vector<std::string> lines = log.texts("PostgresConnection");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), ("Empty data sent for query: " + insert).utf8_string()), 2);
}

TEST_F(PgCopy, AsynchronousCopyIsCollectedByCheckResults)
{
    m_db.executeCopyNoResults(copySql, "1\ta\t1\n2\tb\t2\n");
    EXPECT_TRUE(m_db.isAsync());
    bool done = false;
    wxString error;
    EXPECT_TRUE(m_db.checkResults(done, error, true)) << error;
    EXPECT_TRUE(done);
    EXPECT_FALSE(m_db.isAsync());
    EXPECT_EQ(count(), 2);

    // A repeated key is reported by checkResults, naming the COPY statement.
    LogCapture log;
    m_db.executeCopyNoResults(copySql, "3\tc\t3\n3\td\t4\n");
    done = false;
    EXPECT_FALSE(m_db.checkResults(done, error, true));
    EXPECT_TRUE(error.StartsWith("Error: Unable to execute query: " + copySql + "; Reason: ERROR:  duplicate key"))
        << error;
    EXPECT_FALSE(log.has("PostgresConnection (Error)", "duplicate key"));
    EXPECT_EQ(count(), 2);
}

TEST_F(PgCopy, AsynchronousCopyWhoseStatementFailedIsReportedByCheckResults)
{
    // Nothing is pending on the server after the refused statement; the failure must still
    // reach the writer, which would otherwise believe its rows were stored.
    LogCapture log;
    m_db.executeCopyNoResults("COPY no_such_table FROM STDIN", "1\n");
    EXPECT_TRUE(log.has("PostgresConnection (Error)", "Unable to execute query: COPY no_such_table FROM STDIN"));
    bool done = false;
    wxString error;
    EXPECT_FALSE(m_db.checkResults(done, error, true));
    EXPECT_TRUE(error.StartsWith("Error: Unable to execute query: COPY no_such_table FROM STDIN; Reason: ERROR:  "))
        << error;

    // Reported once; the connection then works as before.
    done = false;
    error.clear();
    EXPECT_TRUE(m_db.checkResults(done, error, true)) << error;
    EXPECT_TRUE(done);
    m_db.executeCopyNoResults(copySql, "1\ta\t1\n");
    done = false;
    EXPECT_TRUE(m_db.checkResults(done, error, true)) << error;
    EXPECT_EQ(count(), 1);
}

TEST_F(PgCopy, AsynchronousStatementAfterASynchronousCopyIsAccepted)
{
    wxString error;
    ASSERT_TRUE(m_db.executeCopy(copySql, "1\ta\t1\n", error, nullptr)) << error;
    m_db.executeNoResults("INSERT INTO hands VALUES (2, 'b', 2)");
    bool done = false;
    EXPECT_TRUE(m_db.checkResults(done, error, true)) << error;
    EXPECT_TRUE(done);
    EXPECT_EQ(count(), 2);

    // And a COPY right after a pending one waits for it first.
    m_db.executeNoResults("INSERT INTO hands VALUES (3, 'c', 3)");
    ASSERT_TRUE(m_db.executeCopy(copySql, "4\td\t4\n", error, nullptr)) << error;
    EXPECT_FALSE(m_db.isAsync());
    EXPECT_EQ(count(), 4);
}

TEST_F(PgCopy, ClosedConnectionIsNotTakenForALostOne)
{
    int starts = 0;
    PostgresHooks::StartServiceFn previous = PostgresHooks::setStartService([&](wxString&) {
        ++starts;
        return true;
    });
    PostgresConnection closed;
    wxString error;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(closed.executeCopy(copySql, "1\ta\t1\n", error, nullptr));
        EXPECT_EQ(error, "Invalid PostgreSQL connection object");
    }
    closed.executeCopyNoResults(copySql, "1\ta\t1\n");
    bool done = false;
    error.clear();
    EXPECT_FALSE(closed.checkResults(done, error, true));
    EXPECT_EQ(error, "Invalid PostgreSQL connection object");
    EXPECT_EQ(starts, 0);
    PostgresHooks::setStartService(previous);
}

TEST_F(PgCopy, LostConnectionIsResetAndTheCopySentAgain)
{
    LogCapture log;
    terminateBackend();
    wxString error;
    ConnectionErrorInfo info;
    SmartPointer<ResultSet> rs = m_db.executeCopy(copySql, "1\ta\t1\n2\tb\t2\n", error, &info);
    ASSERT_TRUE(rs) << error;
    EXPECT_EQ(rs->getRowsAffected(), 2);
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(log.has("PostgresConnection", "Connection lost, attempting to reset"));

    // The asynchronous form recovers the same way.
    terminateBackend();
    m_db.executeCopyNoResults(copySql, "3\tc\t3\n");
    bool done = false;
    EXPECT_TRUE(m_db.checkResults(done, error, true)) << error;
    EXPECT_EQ(count(), 3);
}

TEST_F(PgCopy, LostConnectionInsideATransactionIsNotRetried)
{
    wxString error;
    ASSERT_TRUE(m_db.execute("BEGIN;", error, nullptr)) << error;
    ASSERT_TRUE(m_db.execute("INSERT INTO hands VALUES (1, 'in the lost transaction', 0)", error, nullptr)) << error;
    terminateBackend();
    EXPECT_FALSE(m_db.executeCopy(copySql, "2\tb\t2\n", error, nullptr));
    EXPECT_FALSE(error.empty());
    // Neither the rolled-back row nor the COPY went in on their own in autocommit.
    EXPECT_EQ(count(), 0);
    // The connection itself is usable again.
    SmartPointer<ResultSet> rs = m_db.execute("SELECT 1", error, nullptr);
    EXPECT_TRUE(rs) << error;

    ASSERT_TRUE(m_db.execute("BEGIN;", error, nullptr)) << error;
    terminateBackend();
    m_db.executeCopyNoResults(copySql, "3\tc\t3\n");
    bool done = false;
    EXPECT_FALSE(m_db.checkResults(done, error, true));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(count(), 0);
}

TEST_F(PgCopy, CancelledCopyReturnsAnEmptyError)
{
    // Each stored row takes half a minute, so the COPY is still running when the cancel
    // request comes from another thread.
    exec("CREATE OR REPLACE FUNCTION slow_row() RETURNS trigger LANGUAGE plpgsql AS "
         "$$ BEGIN PERFORM pg_sleep(30); RETURN NEW; END $$");
    exec("CREATE TRIGGER slow BEFORE INSERT ON hands FOR EACH ROW EXECUTE FUNCTION slow_row()");
    auto cancelSoon = [this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        wxString error;
        EXPECT_TRUE(m_db.cancel(error)) << error;
    };

    LogCapture log;
    wxString error = "old";
    ConnectionErrorInfo info;
    const auto start = std::chrono::steady_clock::now();
    std::thread canceller(cancelSoon);
    EXPECT_FALSE(m_db.executeCopy(copySql, "1\ta\t1\n", error, &info));
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(error, "");
    EXPECT_EQ(info.kind, 0);
    EXPECT_EQ(info.line, -1);
    EXPECT_TRUE(log.has("PostgresConnection (Error)", "Warning: Canceled query; Reason: ERROR:  canceling statement"));

    // The asynchronous form reports the cancelled COPY through checkResults.
    m_db.executeCopyNoResults(copySql, "2\tb\t2\n");
    std::thread again(cancelSoon);
    bool done = false;
    error = "old";
    EXPECT_FALSE(m_db.checkResults(done, error, true));
    again.join();
    EXPECT_EQ(error, "");
    EXPECT_EQ(count(), 0);
}
