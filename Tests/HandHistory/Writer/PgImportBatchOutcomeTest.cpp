// A batch whose connection was lost while its writes ran: before its hands are reported
// the database is asked whether the batch was committed, and they are counted as it says.
// The statistics cache update after a batch: a manual run's on a connection of its own,
// an automatic run's at once on the batch's, and a failed one stopping either run.

#include <string>
#include <vector>

#include "HandHistory/Writer/ImportWriterFixture.h"

namespace
{
class PgImportBatchOutcomeTest : public ImportWriterFixture
{
};

TEST_F(PgImportBatchOutcomeTest, ALostConnectionCountsTheBatchAsTheDatabaseHasIt)
{
    struct Case
    {
        const char* name;
        bool committed; // the batch's rows are in the database
    };
    for (const Case c : {Case{"committed, the answer lost", true}, Case{"never committed", false}})
    {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM cash_hand_summary");
        if (c.committed)
            exec("INSERT INTO cash_hand_summary (id_hand, id_gametype, id_site, id_limit, id_table, hand_no, "
                 "date_played, date_imported, button) VALUES (71, 1, 100, 1, 1, '71', now(), now(), 1), (72, 1, "
                 "100, 1, 1, '72', now(), now(), 1)");
        wxString error;
        SmartPointer<Connection> connection = manager().getConnection("Main", error, false);
        ASSERT_TRUE(connection && !dynamic_cast<EmptyConnection*>(connection.get())) << utf8(error);
        // The session ends under the batch's last write, inside its transaction.
        ASSERT_TRUE(connection->execute(connection->begin(), error, nullptr)) << utf8(error);
        connection->executeNoResults("SELECT pg_terminate_backend(pg_backend_pid());");
        HandHistoryDatabaseImport& run = *m_run;
        HandHistoryDatabaseImportTestAccess::addBusyEntry(run, connection, {});
        HandHistoryDatabaseImportTestAccess::addFlight(run, connection.get(), {{"71", 71}, {"72", 72}});

        EXPECT_EQ(run.findEmptyConnection(true), 0);
        const std::vector<std::string> errors = HandHistoryDatabaseImportTestAccess::errors(run);
        if (c.committed)
        {
            EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
            EXPECT_EQ(HandHistoryDatabaseImportTestAccess::importedToReport(run), 2);
        }
        else
        {
            ASSERT_EQ(errors.size(), 2u);
            EXPECT_EQ(errors[0].rfind("Hand #71 was not stored, its batch was rolled back: ", 0), 0u) << errors[0];
            EXPECT_EQ(HandHistoryDatabaseImportTestAccess::importedToReport(run), 0);
        }
        HandHistoryDatabaseImportTestAccess::clearEntries(run);
        HandHistoryDatabaseImportTestAccess::setStored(run, 0);
        HandHistoryDatabaseImportTestAccess::clearErrors(run);
    }
}
TEST_F(PgImportBatchOutcomeTest, TheCacheUpdateAfterABatchRunsAndAFailedOneStopsTheRun)
{
    // The update functions of the cash cache note the session that runs them, or fail as
    // an invalid statistic does.
    exec("CREATE TABLE cache_calls (pid integer)");
    const std::string noting =
        "CREATE OR REPLACE FUNCTION update_cash_cache() RETURNS boolean AS $$ BEGIN INSERT INTO cache_calls "
        "VALUES (pg_backend_pid()); RETURN true; END $$ LANGUAGE plpgsql";
    const std::string failing = "CREATE OR REPLACE FUNCTION update_cash_cache() RETURNS boolean AS $$ BEGIN "
                                "RAISE EXCEPTION 'statistic xyz is broken'; END $$ LANGUAGE plpgsql";
    struct Case
    {
        const char* name;
        bool automatic;
        bool fails;
    };
    for (const Case c : {Case{"manual", false, false}, Case{"automatic", true, false}, Case{"manual, failing", false, true},
                         Case{"automatic, failing", true, true}})
    {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM cache_calls");
        exec(c.fails ? failing : noting);
        SmartPointer<HandHistoryDatabaseImport> run(new HandHistoryDatabaseImport(c.automatic));
        wxString error;
        SmartPointer<Connection> connection = manager().getConnection("Main", error, false);
        ASSERT_TRUE(connection && !dynamic_cast<EmptyConnection*>(connection.get())) << utf8(error);
        SmartPointer<ResultSet> pid = connection->execute("SELECT pg_backend_pid()", error, nullptr);
        ASSERT_TRUE(pid && pid->next()) << utf8(error);
        const std::string batchSession = std::to_string(pid->getInt(0));
        // The batch's last write has run: the entry is done at the next look.
        connection->executeNoResults("SELECT 1;");
        HandHistoryDatabaseImportTestAccess::addBusyEntry(*run, connection, {});

        EXPECT_EQ(run->findEmptyConnection(true), 0);
        HandHistoryDatabaseImportTestAccess::settleCacheUpdates(*run);
        wxString text;
        if (c.fails)
        {
            // Tried once more once the server answers, then the run stops with the reason.
            const std::vector<std::string> errors = HandHistoryDatabaseImportTestAccess::errors(*run);
            ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
            EXPECT_NE(errors[0].find("statistic xyz is broken"), std::string::npos) << errors[0];
            EXPECT_EQ(run->checkResults(text), 9);
            EXPECT_EQ(run->checkResults(text), 9);
        }
        else
        {
            EXPECT_TRUE(HandHistoryDatabaseImportTestAccess::errors(*run).empty());
            const std::string sessions = rows("SELECT pid FROM cache_calls");
            ASSERT_EQ(sessions.find('|'), std::string::npos) << "one update: " << sessions;
            // While playing, the hand's statistics wait on the update on the batch's own
            // connection; a manual run goes on reading while its own connection updates.
            if (c.automatic)
                EXPECT_EQ(sessions, batchSession);
            else
                EXPECT_NE(sessions, batchSession);
            EXPECT_EQ(run->checkResults(text), 1);
        }
        HandHistoryDatabaseImportTestAccess::endCacheWorkers(*run);
        HandHistoryDatabaseImportTestAccess::clearEntries(*run);
    }
}
} // namespace
