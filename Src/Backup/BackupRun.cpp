/*
 * Runs a backup and the restore of databases, reporting each step through the caller's hooks.
 * runBackup dumps one database at a time, adds dumps and user files to a set under temporary
 * names, writes the table of contents, and validates the set before it replaces the old one. What
 * is said also collects in Run, and certain words in that text fail the backup just as the
 * `failed` flag does. runRestoreDatabases hands one extracted dump after another to
 * restoreDumpSafely and counts failures, ending early only on a cancel or a missing psql.
 */
#include "Backup/BackupRun.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include "Backup/BackupValidation.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"

// A plain substring test that ignores case, so "0 errors" counts too. runBackup applies it to its
// whole status text, so a harmless message added there must not contain these words.
bool backupTextHasErrors(const wxString& text)
{
    const wxString lower = text.Lower();
    return lower.Contains("error") || lower.Contains("fatal") || lower.Contains("aborting");
}

namespace
{
// Keeps a reference to the hooks, which therefore have to outlive it.
class Run
{
public:
    explicit Run(const BackupRunHooks& hooks)
        : m_hooks(hooks)
    {
    }
    void say(const wxString& text)
    {
        m_text += text;
        wxString logged = text;
        logged.Replace("\n", "");
        if (!logged.empty())
            logMessage("BackupRestore", logged);
        if (m_hooks.status)
            m_hooks.status(text);
    }
    bool canceled() const { return m_hooks.canceled && m_hooks.canceled(); }
    const wxString& text() const { return m_text; }
    const BackupRunHooks& hooks() const { return m_hooks; }

private:
    const BackupRunHooks& m_hooks;
    wxString m_text;
};

wxString errorsOf(const BackupCommandResult& result, const BackupCommand& command)
{
    if (!result.started)
        return wxString::Format("Unable to execute %s.  Reason: %s\n", command.text(), result.reason);
    wxString text;
    for (const wxString& line : result.errors)
        text += line + "\n";
    if (text.empty())
        text = wxString::Format("Error: %s ended with code %d\n", command.program, result.exitCode);
    return text;
}
} // namespace

// The run hook is called untested and must be set when there are databases; status, canceled and
// dumpFile may be empty.
BackupOutcome runBackup(const BackupRequest& request, const BackupRunHooks& hooks, int* parts)
{
    Run run(hooks);
    bool failed = false;
    run.say("Starting Backup...\n");
    run.say("Creating temporary folder\n");
    wxFileName::Mkdir(request.tempFolder + "/Databases", 0777, wxPATH_MKDIR_FULL);

    BackupFileSetWriter writer(request.target, request.limits);
    std::vector<BackupTocDatabase> tocDatabases;
    std::vector<wxString> tocFiles;

    if (!request.databases.empty())
        run.say("-------------------\nDatabases\n-------------------\n");
    for (const BackupDatabaseItem& item : request.databases)
    {
        if (run.canceled())
            break;
        const wxString dumpName = backupDumpName(item.index);
        const wxString dumpPath = request.tempFolder + "/Databases/" + dumpName;
        run.say(wxString::Format("Database: %s", item.localName));
        if (request.pgDump.empty())
        {
            run.say("\nError: Could not find Postgres utility\n");
            failed = true;
            break;
        }
        const BackupCommand command = pgDumpCommand(request.pgDump, item.params, dumpPath, request.verbose);
        if (run.hooks().dumpFile)
            run.hooks().dumpFile(dumpPath);
        const BackupCommandResult result = run.hooks().run(command);
        if (run.hooks().dumpFile)
            run.hooks().dumpFile(wxString());
        // pg_dump writes its verbose progress to the error stream, so with `verbose` only the
        // start and the exit code decide. Otherwise a single error line fails the dump even when
        // the exit code is 0.
        const bool clean = result.started && result.exitCode == 0 && (request.verbose || result.errors.empty());
        if (request.verbose)
            for (const wxString& line : (result.errors.empty() ? result.output : result.errors))
                run.say(line + "\n");
        if (!clean)
        {
            logMessage("vnBackupRestoreThread", "Restore Error: " + errorsOf(result, command));
            run.say(errorsOf(result, command));
            run.say("execution error backing up files.\n");
            failed = true;
            if (wxFileExists(dumpPath))
                wxRemoveFile(dumpPath);
            // Later databases are left out, but the optional files and the TOC still follow; the
            // set is discarded at the end.
            break;
        }
        run.say("...Success.\n");
        wxString error;
        // A dump counts at 0.8 of its stored bytes when the part is chosen, so 1000 MB count as
        // 800; the user files below count in full.
        if (!writer.addFile(dumpPath, "Databases", dumpName, 0.8, error))
        {
            run.say("error adding files:" + dumpPath + "\n" + error + "\n");
            failed = true;
        }
        tocDatabases.push_back({backupDumpEntry(item.index), item.localName, item.params.database, item.params.user,
                                item.params.server, item.params.port});
        // Removed at once, so the temporary folder holds one dump at a time.
        wxRemoveFile(dumpPath);
    }
    if (!request.files.empty())
        run.say("-------------------\nOptional Files\n-------------------\n");
    for (const BackupUserFile& file : request.files)
    {
        if (run.canceled())
            break;
        wxString error;
        // A missing file is only logged: the backup can still complete, and the name stays out of
        // the table of contents.
        if (!wxFileExists(file.source))
        {
            logMessage("Backup", "Warning: " + file.source + " can't be opened for backup. (This file may not exist.)");
            continue;
        }
        if (!writer.addFile(file.source, file.folder, file.name, 1.0, error))
        {
            run.say("error adding files:" + file.source + "\n" + error + "\n");
            failed = true;
            continue;
        }
        tocFiles.push_back(file.folder.empty() ? file.name : file.folder + "/" + file.name);
    }
    wxString error;
    // Comes after the loops because only then are both lists complete. It also runs after a cancel
    // or a failure, where discard() removes the result again.
    if (!writer.addToc(backupTocText(request.header, tocDatabases, tocFiles), request.tempFolder, error))
    {
        run.say(error + "\n");
        failed = true;
    }
    run.say("Remove Temp Folders\n");
    wxRmdir(request.tempFolder + "/Databases");
    wxRmdir(request.tempFolder);
    run.say("-------------------\n");
    if (parts)
        *parts = writer.partCount();

    // Tested before the errors, so a run that was both canceled and failed is reported as
    // canceled.
    if (run.canceled())
    {
        writer.discard();
        run.say("Backup Canceled.\n");
        return BackupOutcome::Canceled;
    }
    if (failed || backupTextHasErrors(run.text()))
    {
        writer.discard();
        run.say("Errors were detected during backup.");
        return BackupOutcome::Errors;
    }
    if (run.text().Lower().Contains("warning"))
        run.say("Warnings were detected.\n");
    // Validation reads the temporary parts, so a set that fails it leaves the old one in place.
    // What the validator says is not searched for error words; its return value decides. The block
    // ends the reader and the validator before commit() moves the parts.
    run.say("Archive Validation Started.\n");
    {
        BackupArchive written(writer.temporaryTarget(), Options::getUserDirectory());
        BackupValidator validator(written, request.tempFolder + "/validate", [&](const wxString& t) { run.say(t); });
        const bool valid = validator.validateArchive(error, true, true, false);
        wxRemoveFile(validator.tocPath());
        wxRmdir(request.tempFolder + "/validate");
        wxRmdir(request.tempFolder);
        if (!valid)
        {
            writer.discard();
            run.say("Archive Validation Error:" + error);
            return BackupOutcome::ValidationFailed;
        }
    }
    if (!writer.commit(error))
    {
        writer.discard();
        run.say(error + "\n");
        return BackupOutcome::Errors;
    }
    run.say("Archive Validation Success.\n");
    run.say("Backup Complete.\n");
    return BackupOutcome::Complete;
}

int runRestoreDatabases(BackupArchive& archive, const std::vector<RestoreDatabaseItem>& databases,
                        const wxString& psql, const wxString& tempFolder, bool verbose, const BackupRunHooks& hooks,
                        const SafeRestoreSteps& stepsIn, bool* fatal)
{
    Run run(hooks);
    int failures = 0;
    if (fatal)
        *fatal = false;
    // A copy, so the defaults filled in below stay out of the caller's steps. `status` is replaced
    // in any case, which brings the restore messages into the log.
    SafeRestoreSteps steps = stepsIn;
    if (!steps.run)
        steps.run = hooks.run;
    steps.status = [&](const wxString& text) { run.say(text); };
    if (!steps.progressTarget)
        steps.progressTarget = hooks.restoreTarget;
    wxFileName::Mkdir(tempFolder + "/Databases", 0777, wxPATH_MKDIR_FULL);
    run.say("-------------------\nDatabases\n-------------------\n");
    for (const RestoreDatabaseItem& item : databases)
    {
        if (run.canceled())
            break;
        run.say(item.params.database);
        if (!item.selected)
        {
            run.say("...Skipped\n");
            continue;
        }
        // Tested at a selected database, so a restore with nothing selected does not fail for want
        // of psql.
        if (psql.empty())
        {
            run.say("\nError: Could not find Postgres utility\n");
            if (fatal)
                *fatal = true;
            return failures + 1;
        }
        // The dump is extracted whole, every checksum checked, before anything on the
        // server changes.
        wxString error;
        run.say(" Decompressing...");
        const wxString dumpPath = tempFolder + "/" + item.fileName;
        if (!archive.restoreFileFromBackup(item.fileName, dumpPath, true, false))
        {
            // Called for the reason it may leave in `error`; its result is not used, as the
            // extraction has already failed.
            archive.verifyEntry(item.fileName, error);
            run.say("Error\n" + error);
            ++failures;
            continue;
        }
        if (!restoreDumpSafely(psql, item.params, dumpPath, verbose, steps, error))
        {
            run.say("\n" + error + "\n");
            ++failures;
        }
        else
            run.say("OK\n");
        // Done after success and failure alike. A dump that cannot be removed is reported but does
        // not count as a failure.
        if (wxFileExists(dumpPath) && !wxRemoveFile(dumpPath))
            run.say("Error Removing Temp file:" + dumpPath + "\n");
    }
    wxRmdir(tempFolder + "/Databases");
    return failures;
}
