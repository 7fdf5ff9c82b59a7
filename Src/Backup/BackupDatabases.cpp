/*
 * Builds the command lines of the PostgreSQL client programs and restores a dump so that the
 * existing database is replaced only at the very end. A restore loads the dump into a fresh
 * database, updates the schema there and then swaps names through short maintenance connections. A
 * failure after the fresh database was created goes through a quiet drop of it, which leaves the
 * reported reason untouched. The builders keep the password out of the arguments, so the command
 * text can appear in error messages.
 */
#include "Backup/BackupDatabases.h"

#include <ctime>

#include "Core/Log.h"
#include "Database/PostgresConnection.h"

BackupCommand pgDumpCommand(const wxString& pgDump, const BackupDatabaseParams& params, const wxString& dumpPath,
                            bool verbose)
{
    BackupCommand command;
    command.program = pgDump;
    if (verbose)
        command.arguments.push_back("-v");
    // Options and their values are separate elements because no shell splits them; a path with
    // blanks therefore needs no quoting.
    command.arguments.insert(command.arguments.end(),
                             {"-E", "SQL_ASCII", "-f", dumpPath, "-F", "p", "-h", params.server, "-p",
                              wxString::Format("%d", params.port), "-U", params.user, params.database});
    command.password = params.password;
    return command;
}

BackupCommand psqlRestoreCommand(const wxString& psql, const BackupDatabaseParams& params, const wxString& dumpPath,
                                 bool verbose)
{
    BackupCommand command;
    command.program = psql;
    // For psql, "-v" assigns a variable, so the verbose switch here is "-a", which echoes the
    // script's input lines.
    if (verbose)
        command.arguments.push_back("-a");
    // ON_ERROR_STOP makes psql exit with a non-zero code on a failing statement. Without it psql
    // would carry on and exit with 0, and restoreDumpSafely, which judges by the exit code, would
    // swap in a partial database. "-X" keeps a user's psqlrc from changing the run.
    command.arguments.insert(command.arguments.end(),
                             {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-d", params.database, "-h", params.server, "-p",
                              wxString::Format("%d", params.port), "-U", params.user, "-f", dumpPath});
    command.password = params.password;
    return command;
}

BackupCommand pgRestoreCommand(const wxString& pgRestore, const BackupDatabaseParams& params,
                               const wxString& dumpPath, bool verbose)
{
    BackupCommand command;
    command.program = pgRestore;
    if (verbose)
        command.arguments.push_back("-v");
    // The dump is the positional argument at the end, since "-f" of pg_restore names an output
    // file.
    command.arguments.insert(command.arguments.end(),
                             {"--exit-on-error", "-d", params.database, "-h", params.server, "-p",
                              wxString::Format("%d", params.port), "-U", params.user, dumpPath});
    command.password = params.password;
    return command;
}

BackupCommand restoreCommand(const wxString& program, const BackupDatabaseParams& params, const wxString& dumpPath,
                             bool verbose)
{
    // Only the last path component counts and it has to match exactly: "/opt/pg/bin/pg_restore"
    // takes the first branch, any other name is run with psql's arguments.
    if (program.AfterLast('/') == "pg_restore")
        return pgRestoreCommand(program, params, dumpPath, verbose);
    return psqlRestoreCommand(program, params, dumpPath, verbose);
}

wxString backupQuotedIdentifier(const wxString& name)
{
    wxString text = name;
    // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier
    // early.
    text.Replace("\"", "\"\"");
    return "\"" + text + "\"";
}

namespace
{
wxString quotedLiteral(const wxString& value)
{
    wxString text = value;
    // The same doubling for string values: it's becomes 'it''s'.
    text.Replace("'", "''");
    return "'" + text + "'";
}

bool maintenanceExecute(const BackupDatabaseParams& server, const wxString& sql, wxString& error)
{
    PostgresConnection maintenance;
    // The connection goes to "postgres" because PostgreSQL refuses to rename or drop the database
    // a session is connected to.
    if (!maintenance.connect("postgres", server.server, server.port, server.user, server.password, error))
        return false;
    const SmartPointer<ResultSet> result = maintenance.execute(sql, error, nullptr);
    // A non-empty error counts as a failure even when a result came back.
    const bool ok = result != nullptr && error.empty();
    maintenance.disconnect();
    return ok;
}

void dropQuietly(const BackupDatabaseParams& server, const wxString& name)
{
    wxString error;
    // A failed drop is only logged, with an error text of its own, so callers can set their reason
    // first and drop afterwards.
    if (!maintenanceExecute(server, "DROP DATABASE IF EXISTS " + backupQuotedIdentifier(name) + ";", error))
        logMessage("Restore (ERROR)", "Could not drop " + name + ": " + error);
}

wxString joined(const std::vector<wxString>& lines)
{
    wxString text;
    for (const wxString& line : lines)
        text += line + "\n";
    return text;
}
} // namespace

bool backupDatabaseExists(const BackupDatabaseParams& server, const wxString& name, wxString& error)
{
    PostgresConnection maintenance;
    if (!maintenance.connect("postgres", server.server, server.port, server.user, server.password, error))
        return false;
    SmartPointer<ResultSet> result =
        maintenance.execute("SELECT 1 FROM pg_database WHERE datname = " + quotedLiteral(name) + ";", error, nullptr);
    // No row and a failed query both give false here; restoreDumpSafely tells them apart by the
    // error text.
    const bool exists = result != nullptr && result->next();
    maintenance.disconnect();
    return exists;
}

bool backupUpdateSchema(const BackupDatabaseParams& params, wxString& error)
{
    PostgresConnection connection;
    if (!connection.connect(params.database, params.server, params.port, params.user, params.password, error))
        return false;
    const bool ok = connection.update(error);
    connection.disconnect();
    return ok;
}

bool restoreDumpSafely(const wxString& psql, const BackupDatabaseParams& target, const wxString& dumpPath,
                       bool verbose, const SafeRestoreSteps& steps, wxString& error)
{
    auto say = [&](const wxString& text) {
        if (steps.status)
            steps.status(text);
    };
    const wxString stamp = wxString::Format("%08x", static_cast<unsigned>(time(nullptr)));
    BackupDatabaseParams fresh = target;
    // PostgreSQL cuts identifiers at 63 bytes. With one-byte characters the longest name here has
    // 40 + 11 + 8 = 59, and the aside name 40 + 7 + 8 = 55, so the stamp is not cut off.
    fresh.database = target.database.Left(40) + "_vnrestore_" + stamp;
    const wxString aside = target.database.Left(40) + "_vnold_" + stamp;

    say(" Create...");
    if (!PostgresConnection::createEmptyDatabase(fresh.database, fresh.server, fresh.port, fresh.user, fresh.password,
                                                 error))
    {
        error = "Error: Could not create the database (" + error + ")";
        return false;
    }
    say(" Extracting...");
    // Despite its name, psql may hold the path of pg_restore; restoreCommand chooses the arguments
    // by it.
    const BackupCommand command = restoreCommand(psql, fresh, dumpPath, verbose);
    if (steps.progressTarget)
        steps.progressTarget(&fresh);
    const BackupCommandResult ran = steps.run(command);
    // The pointer leads to a local variable of this call, so it is withdrawn as soon as the run
    // ends, on success and failure alike, and before the database can be dropped.
    if (steps.progressTarget)
        steps.progressTarget(nullptr);
    if (!ran.started || ran.exitCode != 0)
    {
        error = ran.started ? "Error: the restore script failed:\n" + joined(ran.errors)
                            : "Unable to execute " + command.text() + ".  Reason: " + ran.reason;
        dropQuietly(fresh, fresh.database);
        return false;
    }
    say(" Updating Database...");
    wxString updateError;
    // An update step given by the caller replaces the default one. Either way it works on the
    // fresh database, so a failed update leaves the target alone.
    const bool updated = steps.updateSchema ? steps.updateSchema(fresh, updateError) : backupUpdateSchema(fresh, updateError);
    if (!updated)
    {
        error = "Error: the schema update failed: " + updateError;
        dropQuietly(fresh, fresh.database);
        return false;
    }

    // The swap: only now is the old database touched.
    wxString existsError;
    const bool hadOld = backupDatabaseExists(target, target.database, existsError);
    // Being unable to ask must not pass for "no old database": the swap would then skip moving the
    // old one aside.
    if (!existsError.empty())
    {
        error = "Error: " + existsError;
        dropQuietly(fresh, fresh.database);
        return false;
    }
    // The name has to be free before the second rename. PostgreSQL refuses this one while other
    // sessions use the database, and in that case the old database simply keeps its name.
    if (hadOld && !maintenanceExecute(target,
                                      "ALTER DATABASE " + backupQuotedIdentifier(target.database) + " RENAME TO " +
                                          backupQuotedIdentifier(aside) + ";",
                                      error))
    {
        error = "Error: This database cannot be replaced (" + error + ")";
        dropQuietly(fresh, fresh.database);
        return false;
    }
    if (!maintenanceExecute(target,
                            "ALTER DATABASE " + backupQuotedIdentifier(fresh.database) + " RENAME TO " +
                                backupQuotedIdentifier(target.database) + ";",
                            error))
    {
        error = "Error: The restored database cannot take its name (" + error + ")";
        wxString back;
        // The old database gets its name back. The outcome goes into a separate text, so the
        // caller still learns why the swap failed.
        if (hadOld)
            maintenanceExecute(target,
                               "ALTER DATABASE " + backupQuotedIdentifier(aside) + " RENAME TO " +
                                   backupQuotedIdentifier(target.database) + ";",
                               back);
        dropQuietly(fresh, fresh.database);
        return false;
    }
    // The old data goes last, once the restored database holds the name. If this drop fails, the
    // restore still counts as successful and the aside database remains on the server.
    if (hadOld)
        dropQuietly(target, aside);
    return true;
}
