// The disk-space checks before a backup and a restore with free space given by the test:
// the destination warning and its "&Proceed Anyway", the temporary-volume error, the
// restore's data-volume warning, and the estimates they compare.
#include <map>
#include <vector>

#include <gtest/gtest.h>
#include <wx/defs.h>

#include "Backup/BackupDiskSpace.h"

namespace
{
struct Asked
{
    wxString caption;
    wxString okLabel;
};

class BackupDiskSpace : public ::testing::Test
{
protected:
    DiskSpaceChecks checks(int answer)
    {
        DiskSpaceChecks c;
        c.freeBytes = [this](const wxString& folder) { return free[folder]; };
        c.ask = [this, answer](const wxString&, const wxString& caption, long, const wxString& ok) {
            asked.push_back({caption, ok});
            return answer;
        };
        c.status = [this](const wxString& text) { status += text; };
        return c;
    }

    std::map<wxString, double> free;
    std::vector<Asked> asked;
    wxString status;
};

TEST_F(BackupDiskSpace, Estimates)
{
    const double mb = 1048576.0;
    EXPECT_DOUBLE_EQ(backupArchiveEstimate(400 * mb) / mb, 20.0);
    EXPECT_DOUBLE_EQ(restoreSpaceEstimate(400 * mb, 1.02) / mb, 580.0);
    EXPECT_DOUBLE_EQ(restoreSpaceEstimate(400 * mb, 4.06) / mb, 800.0);
}

TEST_F(BackupDiskSpace, BackupChecks)
{
    free["/dest"] = 1000;
    free["/tmp"] = 1000;
    EXPECT_TRUE(checkBackupDiskSpace(500, 500, "/dest/Backup.zip", "/tmp", checks(wxOK)));
    EXPECT_EQ(status, "Checking disk space needed for backup...OK\n");
    EXPECT_TRUE(asked.empty());

    // The destination is short: the user may go on, and the temporary volume is not asked.
    status.clear();
    EXPECT_TRUE(checkBackupDiskSpace(2000, 5000, "/dest/Backup.zip", "/tmp", checks(wxOK)));
    EXPECT_EQ(status, "Checking disk space needed for backup...WARNING - Low Dest Volume Disk Space\n"
                      "WARNING - Proceeding after memory warning\n");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Disk Space Size Error");
    EXPECT_EQ(asked[0].okLabel, "&Proceed Anyway");
    status.clear();
    EXPECT_FALSE(checkBackupDiskSpace(2000, 0, "/dest/Backup.zip", "/tmp", checks(wxCANCEL)));
    EXPECT_EQ(status, "Checking disk space needed for backup...WARNING - Low Dest Volume Disk Space\nCancelled\n");

    // The temporary volume is short: an error.
    status.clear();
    asked.clear();
    EXPECT_FALSE(checkBackupDiskSpace(500, 5000, "/dest/Backup.zip", "/tmp", checks(wxOK)));
    EXPECT_EQ(status, "Checking disk space needed for backup...ERROR - Low TEMP Volume Disk Space\n");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "File Size Warning");
}

TEST_F(BackupDiskSpace, RestoreCheck)
{
    free["/pgdata"] = 1000;
    EXPECT_TRUE(checkRestoreDiskSpace(900, "/pgdata", checks(wxOK)));
    EXPECT_EQ(status, "Checking disk space needed for restore...OK\n");
    status.clear();
    EXPECT_FALSE(checkRestoreDiskSpace(1100, "/pgdata", checks(wxCANCEL)));
    EXPECT_EQ(status, "Checking disk space needed for restore...WARNING - low disk space on /pgdata\nCancelled\n");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Disk Space Error");
    EXPECT_EQ(asked[0].okLabel, "&Proceed Anyway");
    // The free space of a real folder is learned.
    EXPECT_GT(backupFreeBytes("/"), 0);
    EXPECT_EQ(backupFreeBytes(""), 0);
}
} // namespace
