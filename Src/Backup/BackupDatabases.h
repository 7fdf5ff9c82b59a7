#pragma once

#include <functional>

#include <wx/string.h>

#include "Backup/BackupClients.h"

// Dumping one database and restoring one dump without ever leaving the user without it.

struct BackupDatabaseParams
{
    wxString database; // the PostgreSQL database
    wxString server;
    int port = 5432;
    wxString user;
    wxString password;
};

// pg_dump as a plain SQL script in client encoding SQL_ASCII.
BackupCommand pgDumpCommand(const wxString& pgDump, const BackupDatabaseParams& params, const wxString& dumpPath,
                            bool verbose);
// psql running the script into the database, stopping at its first error.
BackupCommand psqlRestoreCommand(const wxString& psql, const BackupDatabaseParams& params, const wxString& dumpPath,
                                 bool verbose);

struct SafeRestoreSteps
{
    BackupCommandRunner run = runBackupCommand;
    // The schema update of the restored database (connected with its own parameters by
    // default). False with the reason.
    std::function<bool(const BackupDatabaseParams& restored, wxString& error)> updateSchema;
    // Status texts of the steps (" Create...", " Extracting...", " Updating Database...").
    std::function<void(const wxString&)> status;
    // The database the dump is being loaded into while it grows (for its live size), and
    // null once the load has ended.
    std::function<void(const BackupDatabaseParams*)> progressTarget;
};

// Restores the dump into `target.database`: into a new database of a temporary name
// first, then the schema update there, and only then the swap (the old database renamed
// aside, the new one renamed into its name, the old one dropped). Any failure drops only
// the temporary database and leaves an existing database as it was. False with the
// reason in `error`.
bool restoreDumpSafely(const wxString& psql, const BackupDatabaseParams& target, const wxString& dumpPath,
                       bool verbose, const SafeRestoreSteps& steps, wxString& error);

// Whether the server holds a database of that name; false with `error` when it cannot
// be asked.
bool backupDatabaseExists(const BackupDatabaseParams& server, const wxString& name, wxString& error);

// The schema update through a connection with the database's own parameters.
bool backupUpdateSchema(const BackupDatabaseParams& params, wxString& error);

// pg_restore of a custom-format dump (archives before version 1.03) into an existing
// empty database, stopping at the first error.
BackupCommand pgRestoreCommand(const wxString& pgRestore, const BackupDatabaseParams& params,
                               const wxString& dumpPath, bool verbose);
// The restore command of the client program found: pg_restore or psql.
BackupCommand restoreCommand(const wxString& program, const BackupDatabaseParams& params, const wxString& dumpPath,
                             bool verbose);

// A PostgreSQL identifier in double quotes.
wxString backupQuotedIdentifier(const wxString& name);
