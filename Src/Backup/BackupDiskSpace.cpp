/*
 * Estimates the disk space a backup or a restore needs and compares it with what is free, asking
 * the user when it falls short. Both checks reach the disk and the user through the callbacks in
 * DiskSpaceChecks: freeBytes and ask have to be set, while status may be empty. True means that
 * the operation may go on.
 */
#include "Backup/BackupDiskSpace.h"

#include <wx/defs.h>
#include <wx/filefn.h>
#include <wx/utils.h>
#include <wx/filename.h>

#include "Core/Log.h"

double backupArchiveEstimate(double bytes)
{
    // Assumes that the archive takes a twentieth of the input: 20 GB of databases and files give
    // an estimate of 1 GB.
    return bytes * 0.05;
}

double restoreSpaceEstimate(double dumpBytes, double archiveVersion)
{
    // Dumps of archives from version 1.03 on are counted twice, older ones 1.45 times: 1000 bytes
    // give 2000 or 1450.
    return dumpBytes * (archiveVersion >= 1.03 ? 2.0 : 1.45);
}

double backupFreeBytes(const wxString& folder)
{
    wxLongLong free = 0;
    // Failure gives 0 instead of an error, so an unreadable volume looks full and any positive
    // estimate leads to the warning.
    if (folder.empty() || !wxGetDiskSpace(folder, nullptr, &free))
        return 0;
    return free.ToDouble();
}

bool checkBackupDiskSpace(double estimate, double temporaryEstimate, const wxString& target,
                          const wxString& temporaryFolder, const DiskSpaceChecks& checks)
{
    auto say = [&](const wxString& text) {
        if (checks.status)
            checks.status(text);
    };
    say("Checking disk space needed for backup...");
    // The target is the archive's path, so its folder is what gets measured.
    const double destFree = checks.freeBytes(wxFileName(target).GetPath());
    const double tempFree = checks.freeBytes(temporaryFolder);
    const double gib = 1073741824.0;
    logMessage("ThreadBackupRestore",
               wxString::Format("FREE SPACE Dest Volume: %.2fG Est:%.2fG", destFree / gib, estimate / gib));
    logMessage("ThreadBackupRestore",
               wxString::Format("FREE SPACE Temp Volume: %.2fG Est:%.2fG", tempFree / gib, temporaryEstimate / gib));
    // An estimate equal to the free space still passes. Here the user may overrule the estimate,
    // and that answer returns at once, before the temporary volume is compared.
    if (estimate > destFree)
    {
        say("WARNING - Low Dest Volume Disk Space\n");
        const int answer = checks.ask(
            "Estimated backup size is greater than free space on selected volume. Please free up disk space or try "
            "another volume.\n\nOnly proceed if you are certain that you have free space on the selected volume.",
            "Disk Space Size Error", wxOK | wxCANCEL | wxICON_EXCLAMATION, "&Proceed Anyway");
        if (answer == wxOK)
        {
            say("WARNING - Proceeding after memory warning\n");
            return true;
        }
        say("Cancelled\n");
        return false;
    }
    if (temporaryEstimate > tempFree)
    {
        say("ERROR - Low TEMP Volume Disk Space\n");
        // This shortage cannot be overruled: the box has only an OK button, its answer is ignored
        // and the backup is refused.
        checks.ask("Estimated temporary space needed is greater than free space on your temporary volume. "
                   "You will need to free up some space on your system volume for the backup to complete "
                   "successfully.",
                   "File Size Warning", wxOK | wxICON_ERROR, "&OK");
        return false;
    }
    say("OK\n");
    return true;
}

bool checkRestoreDiskSpace(double estimate, const wxString& dataDirectory, const DiskSpaceChecks& checks)
{
    auto say = [&](const wxString& text) {
        if (checks.status)
            checks.status(text);
    };
    say("Checking disk space needed for restore...");
    if (estimate > checks.freeBytes(dataDirectory))
    {
        say(wxString::Format("WARNING - low disk space on %s\n", dataDirectory));
        // Only wxOK continues; any other answer, such as closing the box, counts as a refusal.
        if (checks.ask("Estimated space needed is greater than free space on PostgreSQL data volume. Please free up "
                       "disk space and try again.\n\nOnly proceed if you are certain that you have free space on the "
                       "selected volume.",
                       "Disk Space Error", wxOK | wxCANCEL | wxICON_ERROR, "&Proceed Anyway") == wxOK)
        {
            say("WARNING - Proceeding after memory warning\n");
            return true;
        }
        say("Cancelled\n");
        return false;
    }
    say("OK\n");
    return true;
}
