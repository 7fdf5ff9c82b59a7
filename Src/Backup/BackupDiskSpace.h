#pragma once

#include <cstdint>
#include <functional>

#include <wx/string.h>

// The disk-space checks before a backup or a restore, and the estimates they compare.

// Backup: the archive size from the checked databases' sizes (and twice the bytes of the
// checked data and processed-hands folders), and the temporary space (the largest
// database).
double backupArchiveEstimate(double databaseAndFileBytes);
// Restore: the space the server needs for the checked dumps.
double restoreSpaceEstimate(double dumpBytes, double archiveVersion);

struct DiskSpaceChecks
{
    // Free bytes of the volume that holds the folder; 0 when it cannot be learned.
    std::function<double(const wxString& folder)> freeBytes;
    // A question: returns wxOK, wxCANCEL, ... (OK labelled "&Proceed Anyway").
    std::function<int(const wxString& text, const wxString& caption, long style, const wxString& okLabel)> ask;
    std::function<void(const wxString&)> status;
};

// The volume's free bytes as the system reports them.
double backupFreeBytes(const wxString& folder);

bool checkBackupDiskSpace(double estimate, double temporaryEstimate, const wxString& target,
                          const wxString& temporaryFolder, const DiskSpaceChecks& checks);
bool checkRestoreDiskSpace(double estimate, const wxString& dataDirectory, const DiskSpaceChecks& checks);
