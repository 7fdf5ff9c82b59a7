#pragma once

#include <functional>
#include <vector>

#include <wx/string.h>

#include "Backup/BackupArchive.h"
#include "Backup/BackupDatabases.h"
#include "Backup/BackupFileSet.h"
#include "Backup/BackupToc.h"

// The backup and the database part of the restore, without windows: what the worker
// thread runs. Status texts go to `status`; `canceled` is asked at the checkpoints
// (before each database and each file).
struct BackupRunHooks
{
    std::function<void(const wxString&)> status;
    std::function<bool()> canceled;
    BackupCommandRunner run = runBackupCommand;
    // The dump file being written, and an empty path when it is done (for the live size).
    std::function<void(const wxString&)> dumpFile;
    // The database a restore is loading into, and null when that load has ended.
    std::function<void(const BackupDatabaseParams*)> restoreTarget;
};

struct BackupDatabaseItem
{
    int index = 0;      // in the program's database list: the dump is DB<index>.backup
    wxString localName; // its name there
    BackupDatabaseParams params;
};

// One user file: stored under folder + "/" + name, listed in the TOC by that path.
struct BackupUserFile
{
    wxString source;
    wxString folder;
    wxString name;
};

struct BackupRequest
{
    wxString target;
    wxString tempFolder;
    wxString pgDump; // empty: "Could not find Postgres utility"
    bool verbose = false;
    BackupTocHeader header;
    BackupLimits limits;
    std::vector<BackupDatabaseItem> databases;
    std::vector<BackupUserFile> files;
};

enum class BackupOutcome
{
    Complete,
    Canceled,
    Errors,
    ValidationFailed,
};

// Dumps the databases, stores the files and the TOC in a new file set under temporary
// names, validates it (every entry read through) and only then puts it in place of the
// old set. A cancelled or failed run leaves the old set as it was. `parts` receives the
// number of archives of the new set.
BackupOutcome runBackup(const BackupRequest& request, const BackupRunHooks& hooks, int* parts = nullptr);

struct RestoreDatabaseItem
{
    wxString fileName;  // the TOC's FileName
    wxString localName; // the TOC's LocalName
    bool selected = true;
    BackupDatabaseParams params; // where it goes
};

// Restores each selected database through its verified dump, a temporary database and
// the swap. Returns the number of databases that failed; `fatal` is set when no later
// database could be attempted (psql missing).
int runRestoreDatabases(BackupArchive& archive, const std::vector<RestoreDatabaseItem>& databases,
                        const wxString& psql, const wxString& tempFolder, bool verbose, const BackupRunHooks& hooks,
                        const SafeRestoreSteps& steps, bool* fatal = nullptr);

// True when the text holds "error", "fatal" or "aborting" in any letter case.
bool backupTextHasErrors(const wxString& text);
