// A batch whose connection was lost while its writes ran: before its hands are reported
// the database is asked whether the batch was committed, and they are counted as it says.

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
} // namespace
