// The per-database writer's registry, its statement queue and thread, and the way a
// refused statement reaches the run that queued it.

#include <atomic>
#include <chrono>
#include <thread>

#include "Core/Settings/ApplicationOptions.h"
#include "HandHistory/Writer/ImportWriterFixture.h"

namespace
{
// Gives each test an empty log table and a helper for statements that write to it. Tests queue
// inserts through a writer, wait for them by flush, release or thread end, then read the rows back
// by seq, so the result shows which statements ran and in what order.
class PgDatabaseVariablesTest : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        ImportWriterFixture::SetUp();
        // A skip or fatal failure in the base SetUp() only returns from that function, so it has
        // to be checked again here before the table is created.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The serial column records the order of insertion. The primary key on value lets a test
        // provoke a refusal just by inserting the same number twice.
        exec("CREATE TABLE queue_log (seq serial, value integer PRIMARY KEY)");
    }
    void TearDown() override
    {
        // The exiting flag is static and outlives the test object. It is cleared before the base
        // class releases the writers, so the test that sets it does not affect later ones.
        ApplicationOptions::isExiting(false);
        ImportWriterFixture::TearDown();
    }
    static wxString insert(int value) { return wxString::Format("INSERT INTO queue_log (value) VALUES (%d);", value); }
};

TEST_F(PgDatabaseVariablesTest, OneWriterPerNameCountsItsUsers)
{
    DatabaseVariables* first = acquire();
    ASSERT_NE(first, nullptr);
    // The second acquire() finds the writer registered under the same name and raises its use
    // count instead of creating another. The fixture now holds the pointer twice, once for each
    // release that is due.
    DatabaseVariables* second = acquire();
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->getUseCount(), 2);
    EXPECT_EQ(DatabaseVariables::instanceCount(), 1);
    EXPECT_TRUE(first->threadRunning());

    // Statements queued by the first user still run when the second one leaves last.
    first->queueExecute(insert(1));
    // Both pointers are equal, so this erases one of the two held entries and gives back one use.
    // The count goes from 2 to 1 and the writer stays registered.
    releaseHeld(first);
    EXPECT_EQ(DatabaseVariables::instanceCount(), 1);
    EXPECT_EQ(second->getUseCount(), 1);
    EXPECT_FALSE(loggedHas("HandHistoryDatabaseImport", "Removing database connection"));

    second->queueExecute(insert(2));
    releaseHeld(second);
    EXPECT_EQ(DatabaseVariables::instanceCount(), 0);
    // There is no flush before this read: releasing the last use has to run what is still queued
    // before it returns.
    EXPECT_EQ(rows("SELECT value FROM queue_log ORDER BY seq"), "1|2");
    EXPECT_TRUE(loggedHas("DatabaseVariables", "Stopping Thread"));
    EXPECT_TRUE(loggedHas("HandHistoryDatabaseImport", "Starting new database connection: Main"));
    EXPECT_TRUE(loggedHas("HandHistoryDatabaseImport", "Removing database connection"));

    // A later run gets a new writer.
    DatabaseVariables* third = acquire();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getUseCount(), 1);
}

TEST_F(PgDatabaseVariablesTest, WriterOfAnUnreachableDatabaseIsNotCreated)
{
    // acquire() holds only writers it really got, so the null result leaves nothing to release in
    // TearDown().
    EXPECT_EQ(acquire("Down"), nullptr);
    EXPECT_EQ(DatabaseVariables::instanceCount(), 0);
    EXPECT_TRUE(loggedHas("HandHistoryDatabaseImport", "Exception caught: "));
}

// The two sleeping statements enclose 40 inserts: the first makes a queue build up, the last shows
// that an empty queue alone does not count as flushed.
TEST_F(PgDatabaseVariablesTest, QueueRunsInOrderAndFlushWaitsForTheLastStatement)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);

    // An empty queue is flushed at once.
    const auto start = std::chrono::steady_clock::now();
    writer->flushExecute();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_TRUE(writer->isFlushed());

    // The slow statement holds the thread while the rest is queued behind it.
    writer->queueExecute("SELECT pg_sleep(0.3);");
    for (int value = 1; value <= 40; ++value)
        writer->queueExecute(insert(value));
    // The last statement runs long after it has left the queue: the flush waits for it.
    writer->queueExecute("INSERT INTO queue_log (value) SELECT 99 FROM pg_sleep(0.3);");
    // The sleeps alone take about 0.6 seconds, far longer than the queueing, so work is still
    // outstanding here.
    EXPECT_FALSE(writer->isFlushed());
    writer->flushExecute();
    EXPECT_TRUE(writer->isFlushed());

    // rows() joins rows with a bar, so the loop builds "1|2|...|40|" and the final 99 follows the
    // last bar.
    std::string expected;
    for (int value = 1; value <= 40; ++value)
        expected += std::to_string(value) + "|";
    EXPECT_EQ(rows("SELECT value FROM queue_log ORDER BY seq"), expected + "99");
}

TEST_F(PgDatabaseVariablesTest, ShutdownRunsEveryQueuedStatementFirst)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    writer->queueExecute("SELECT pg_sleep(0.5);");
    for (int value = 1; value <= 5; ++value)
        writer->queueExecute(insert(value));
    // The program starts to shut down while the thread is inside the slow statement.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The first statement sleeps for 0.5 seconds and only about 0.1 have passed, so the flag
    // changes while all five inserts are still waiting.
    ApplicationOptions::isExiting(true);
    // The thread ends by itself once the flag is set, without a release. After that no statement
    // can still be running, so the table can be read without a flush.
    ASSERT_TRUE(TestSupport::eventually([&] { return !writer->threadRunning(); }));

    EXPECT_EQ(rows("SELECT value FROM queue_log ORDER BY seq"), "1|2|3|4|5");
    EXPECT_TRUE(loggedHas("DatabaseVariables", "Flushing database command queue"));
    EXPECT_TRUE(loggedHas("DatabaseVariables::Entry", "Thread End: 0 queries remain."));

    // Nothing waits for a thread that has ended, and a statement queued now is a failure.
    writer->flushExecute();
    {
        // The owner ties statements queued in this scope to the run and hand number "7". Without
        // it the failure could not be collected below.
        DatabaseVariables::QueueOwner owner(m_run.get(), "7");
        writer->queueExecute(insert(6));
    }
    const auto failures = writer->takeQueueFailures(m_run.get());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(utf8(failures[0].handNo), "7");
    // The count stays at 5, so the statement with value 6 was reported and not run.
    EXPECT_EQ(count("queue_log"), 5);
}

// Four of the statements queued here touch the log table and one names a missing table. Three are
// refused: one for each of the two owners and one without an owner.
TEST_F(PgDatabaseVariablesTest, RefusedStatementIsKeptForTheRunThatQueuedIt)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    HandHistoryDatabaseImport other(false);

    {
        DatabaseVariables::QueueOwner owner(m_run.get(), "1001");
        writer->queueExecute(insert(1));
        // The refusal does not stop the queue: the insert of 2 further down still runs, which
        // gives "1|2" at the end.
        writer->queueExecute(insert(1)); // a duplicate key
        {
            // Scopes nest: the inner owner applies inside, the outer one again after.
            DatabaseVariables::QueueOwner inner(&other, "2002");
            writer->queueExecute("INSERT INTO no_such_table VALUES (1);");
        }
        writer->queueExecute(insert(2));
    }
    // Without an owner a refusal is only logged.
    writer->queueExecute(insert(2));
    writer->flushExecute();

    EXPECT_EQ(rows("SELECT value FROM queue_log ORDER BY seq"), "1|2");
    EXPECT_TRUE(loggedHas("DatabaseVariables", "Error: Query: "));

    const auto mine = writer->takeQueueFailures(m_run.get());
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(utf8(mine[0].handNo), "1001");
    // The failure keeps the statement text exactly as it was queued, so it can be compared with a
    // freshly built one.
    EXPECT_EQ(mine[0].statement, insert(1));
    EXPECT_NE(utf8(mine[0].error).find("duplicate key"), std::string::npos) << utf8(mine[0].error);
    // Taking the failures also removes them, so a second call for the same run returns nothing.
    EXPECT_TRUE(writer->takeQueueFailures(m_run.get()).empty());

    // The other run's failure is still there after the first run took its own: each take touches
    // only the failures of the run it names.
    const auto theirs = writer->takeQueueFailures(&other);
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_EQ(utf8(theirs[0].handNo), "2002");
}

TEST_F(PgDatabaseVariablesTest, RunCountsHandsWithRefusedRowsAsFailed)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    HandHistoryDatabaseImport& run = *m_run;
    HandHistoryDatabaseImportTestAccess::setWriter(run, 0, writer);
    HandHistoryDatabaseImportTestAccess::setWriter(run, 1, writer);
    // Sets the stored and the reported count to 3, so that one failed hand has to bring both down
    // to 2.
    HandHistoryDatabaseImportTestAccess::setStored(run, 3);

    {
        DatabaseVariables::QueueOwner owner(&run, "555");
        writer->queueExecute(insert(5));
        writer->queueExecute(insert(5));
    }
    writer->flushExecute();
    // This call collects the failures from the run's writers, turns them into error texts and
    // corrects the counts. The flush before it makes sure the refusal has already happened.
    run.processConnections();

    // One error (not two, though both slots name the same writer), one stored hand less.
    const std::vector<std::string> errors = HandHistoryDatabaseImportTestAccess::errors(run);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("(Hand #555)"), std::string::npos) << errors[0];
    EXPECT_EQ(HandHistoryDatabaseImportTestAccess::importedToReport(run), 2);
    EXPECT_EQ(HandHistoryDatabaseImportTestAccess::storedInRun(run), 2);

    // Taken once only.
    run.processConnections();
    EXPECT_EQ(HandHistoryDatabaseImportTestAccess::errors(run).size(), 1u);
    // The slots were set directly and hold no use of their own. They are emptied before TearDown()
    // gives back the one use taken by acquire().
    HandHistoryDatabaseImportTestAccess::setWriter(run, 0, nullptr);
    HandHistoryDatabaseImportTestAccess::setWriter(run, 1, nullptr);
}

TEST_F(PgDatabaseVariablesTest, LeavingRunForgetsItsFailures)
{
    DatabaseVariables* first = acquire();
    DatabaseVariables* second = acquire();
    ASSERT_EQ(first, second);
    {
        DatabaseVariables::QueueOwner owner(m_run.get(), "9");
        first->queueExecute("INSERT INTO no_such_table VALUES (1);");
    }
    // The statement must have been refused before the release. Otherwise the empty result below
    // could just mean that it had not run yet.
    first->flushExecute();
    // One use remains, so the writer lives on, but the release names the run and drops the
    // failures kept for it.
    releaseHeld(first);
    EXPECT_TRUE(second->takeQueueFailures(m_run.get()).empty());
}

TEST_F(PgDatabaseVariablesTest, ConnectionEntryRunsItsWritesInOrderThenCommits)
{
    wxString error;
    SmartPointer<Connection> connection = manager().getConnection("Main", error, false);
    // A failed request can also yield an EmptyConnection object, so a check for null alone would
    // not be enough.
    ASSERT_TRUE(connection && !dynamic_cast<EmptyConnection*>(connection.get())) << utf8(error);
    const wxString copy = "COPY queue_log (value) FROM STDIN;";
    ASSERT_TRUE(connection->execute(connection->begin(), error, nullptr)) << utf8(error);
    // The first COPY is started directly on the connection, inside the open transaction. The entry
    // added below therefore begins as busy, with only the later writes pending.
    connection->executeCopyNoResults(copy, "1\n2\n");
    HandHistoryDatabaseImport& run = *m_run;
    // An empty COPY is never sent; the commit always is.
    HandHistoryDatabaseImportTestAccess::addBusyEntry(run, connection,
                                                      {{copy, ""}, {copy, "3\n"}, {connection->commit(), ""}});

    // The result is the index of the entry that has become free, 0 for the only one. By then rows
    // 1 and 2, the pending row 3 and the commit have gone through.
    EXPECT_EQ(run.findEmptyConnection(true), 0);
    EXPECT_FALSE(HandHistoryDatabaseImportTestAccess::anyBusy(run));
    EXPECT_TRUE(HandHistoryDatabaseImportTestAccess::errors(run).empty());
    EXPECT_EQ(rows("SELECT value FROM queue_log ORDER BY seq"), "1|2|3");
    HandHistoryDatabaseImportTestAccess::clearEntries(run);
}

TEST_F(PgDatabaseVariablesTest, FailedCopyRollsBackAndDropsTheEntrysOtherWrites)
{
    wxString error;
    SmartPointer<Connection> connection = manager().getConnection("Main", error, false);
    ASSERT_TRUE(connection && !dynamic_cast<EmptyConnection*>(connection.get())) << utf8(error);
    const wxString copy = "COPY queue_log (value) FROM STDIN;";
    ASSERT_TRUE(connection->execute(connection->begin(), error, nullptr)) << utf8(error);
    // The second 1 breaks the primary key, and a COPY that fails stores none of its rows, not even
    // the first.
    connection->executeCopyNoResults(copy, "1\n1\n");
    HandHistoryDatabaseImport& run = *m_run;
    HandHistoryDatabaseImportTestAccess::addBusyEntry(run, connection, {{copy, "4\n"}, {connection->commit(), ""}});

    EXPECT_EQ(run.findEmptyConnection(false), 0);
    const std::vector<std::string> errors = HandHistoryDatabaseImportTestAccess::errors(run);
    // There is one error for the failed COPY and none for the two pending writes, which are
    // dropped without being tried.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("duplicate key"), std::string::npos) << errors[0];
    // Neither the 1 nor the pending 4 may be stored. PostgreSQL refuses further statements in a
    // failed transaction until it is rolled back, so the insert below can only succeed after a
    // rollback.
    EXPECT_EQ(count("queue_log"), 0);
    // The transaction was rolled back: the connection takes new work.
    EXPECT_TRUE(connection->execute("INSERT INTO queue_log (value) VALUES (9);", error, nullptr)) << utf8(error);
    EXPECT_EQ(count("queue_log"), 1);
    HandHistoryDatabaseImportTestAccess::clearEntries(run);
}

TEST_F(PgDatabaseVariablesTest, MaintenanceVacuumsBetweenItsAnnouncements)
{
    std::vector<std::string> seen;
    HandHistoryDatabaseImport::StatusHooks hooks;
    // Posted texts go into the same list as the two announcements, so any post during maintenance
    // would break the exact comparison below.
    hooks.post = [&](int type, const wxString& text) { seen.push_back(std::to_string(type) + " " + utf8(text)); };
    hooks.beginMaintenance = [&] { seen.push_back("begin"); };
    hooks.endMaintenance = [&] { seen.push_back("end"); };
    HandHistoryDatabaseImport::StatusHooks previous = HandHistoryDatabaseImport::setStatusHooks(hooks);

    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    writer->maintainDatabase();
    // The hooks are static and their lambdas refer to the local list, so the previous ones are put
    // back before the list goes out of scope.
    HandHistoryDatabaseImport::setStatusHooks(previous);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin", "end"}));
    // The announcements alone do not tell whether the vacuum worked, so the log is searched for
    // its failure message.
    EXPECT_FALSE(loggedHas("DatabaseVariables", "Unable to maintain database"));
}
}
