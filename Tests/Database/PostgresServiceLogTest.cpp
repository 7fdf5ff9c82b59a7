// The reason a local server gives in its own log for stopping: a PANIC outranks the
// failures that follow it.

#include <gtest/gtest.h>

#include "Database/PostgresService.h"
#include "Support/TestSupport.h"

TEST(PostgresServiceLog, APanicIsTheReasonNotTheFailuresAfterIt)
{
    TestSupport::TempDir dir;
    PostgresService service;
    service.m_installationDirectory = dir.path();
    ASSERT_TRUE(TestSupport::writeFile(
        dir.file("server.log"),
        "2025-01-01 10:00:00 EST [12] ERROR:  duplicate key value violates unique constraint \"x\"\n"
        "2025-01-01 10:00:01 EST [13] PANIC:  could not write to file \"pg_wal/xlogtemp.13\": No space left on "
        "device\n"
        "2025-01-01 10:00:01 EST [12] LOG:  server process (PID 13) was terminated by signal 6: Aborted\n"
        "2025-01-01 10:00:02 EST [14] FATAL:  checkpoint request failed\n"
        "2025-01-01 10:00:02 EST [12] LOG:  database system is shut down\n"));
    EXPECT_EQ(service.lastServerLogError(),
              "PANIC:  could not write to file \"pg_wal/xlogtemp.13\": No space left on device");
}
