/*
 * Describes the groups of optional files and puts their files back from an archive. The TOC text
 * yields the names, and restoreOptionalFiles offers each name to the groups in order until one
 * takes it, by restoring, skipping or failing. The user's answers stay in promptMode between
 * files. Where a group wants it, a local file is copied below UNDO in the temporary folder before
 * it is overwritten. undoOptionalFiles finds those copies through the walked names, so both calls
 * need the same groups and temporary folder.
 */
#include "Backup/BackupOptionalFiles.h"

#include <wx/defs.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>

#include "Backup/BackupToc.h"
#include "Core/Log.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"

namespace
{
// Names and patterns may use either separator; the prefix and equality tests below work on forward
// slashes.
wxString slashed(wxString text)
{
    text.Replace("\\", "/");
    return text;
}

// Empty pieces are kept: "a;;b" gives "a", "" and "b", so a caller has to allow for an empty
// pattern.
std::vector<wxString> split(const wxString& patterns)
{
    std::vector<wxString> pieces;
    wxStringTokenizer tokens(patterns, ";", wxTOKEN_RET_EMPTY_ALL);
    while (tokens.HasMoreTokens())
        pieces.push_back(tokens.GetNextToken());
    return pieces;
}

wxString withoutLeadingOptional(wxString text)
{
    if (text.StartsWith("Optional/"))
        text = text.Mid(9);
    return text;
}
} // namespace

// The values fill the fields by position, so a new field in the middle of BackupFileGroup shifts
// the later ones here. The flags run skipInBackup, noCrossPlatformCheck, undoCopy, absolute,
// restartNeeded, checkedByDefault. `checked` stays false, and the restore passes over a group left
// that way.
std::vector<BackupFileGroup> backupDefaultGroups()
{
    std::vector<BackupFileGroup> groups(5);
    groups[0] = {"User Data Files", Options::getUserDataDirectory() + "/*.*",
                 "All the files under the Data directory (StatDefinitionsCustomized.vn4, HudProfiles.vn4, etc...)",
                 false, false, true, true, false, true, "Optional/Data", 1};
    groups[1] = {"User Config Files", Options::getConfigDirectory() + "/*.*",
                 "All the files under the Config directory (Site configurations, Currency rates, etc...)", false,
                 false, true, true, false, true, "Optional/Config", 1};
    groups[2] = {"Custom Themes", "Themes\\*.*",
                 "Themes\\*.* - Installed custom table and card themes. See menu item \"Configure\\Currency\"", false,
                 false, true, false, false, true, "", 0};
    groups[3] = {"Processed Hands", ImportOptions::moveProcessedFilesDirectory() + "/*.*",
                 "All the original hand histories that have been moved to the Processed folder.", false, false, false,
                 true, false, false, "ProcessedHands", 0};
    groups[4] = {"Velvane Config File", "Config/Velvane.cfg",
                 "Velvane.cfg - The main configuration file. It contains the database list, location of hand "
                 "histories, among many other items.",
                 false, true, true, false, true, false, "", 0};
    return groups;
}

bool fileExistsInOtherGroup(const std::vector<BackupFileGroup>& groups, const wxString& file,
                            const wxString& askingPatterns)
{
    // With the user folder U, "Optional/Config/Velvane.cfg" becomes "U/Config/Velvane.cfg", which
    // is also what the pattern "Config/Velvane.cfg" expands to.
    wxString target = file;
    target.Replace("Optional", Options::getUserDirectory());
    target = slashed(target);
    for (const BackupFileGroup& group : groups)
    {
        // The asking group is recognised by its pattern text. Whether a group is checked plays no
        // part, so a singly named file stays out of the folder groups even when its own group is
        // off.
        if (group.patterns == askingPatterns || group.patterns.EndsWith("*.*"))
            continue;
        for (const wxString& pattern : split(group.patterns))
        {
            const wxString full = slashed(group.absolute ? pattern : Options::getUserDirectory() + "/" + pattern);
            if (full == target)
                return true;
        }
    }
    return false;
}

std::vector<wxString> backupTocFileNames(const wxString& toc)
{
    std::vector<wxString> names;
    // Starting at the last closing Database tag keeps Name tags before it out of the list; a TOC
    // without databases is searched from its start.
    const size_t lastDatabase = toc.rfind("</Database>");
    const wxString files = lastDatabase == wxString::npos ? toc : toc.Mid(lastDatabase);
    for (size_t from = 0;;)
    {
        const size_t start = files.find("<Name>", from);
        if (start == wxString::npos)
            break;
        const size_t end = files.find("</Name>", start);
        if (end == wxString::npos)
            break;
        names.push_back(backupTocUnescape(files.Mid(start + 6, end - start - 6)));
        from = end + 7;
    }
    return names;
}

// The test is on the end of the pattern, so "Velvane.cfg" finds "Config/Velvane.cfg". The path
// returned is built on the user folder.
wxString getFileFromTokenGroup(const wxString& patterns, const wxString& fileName)
{
    for (const wxString& pattern : split(patterns))
        if (!pattern.empty() && pattern.EndsWith(fileName))
            return Options::getUserDirectory() + "/" + pattern;
    return wxString();
}

OptionalRestoreResult restoreOptionalFiles(const wxString& toc, std::vector<BackupFileGroup>& groups,
                                           const OptionalRestoreContext& context)
{
    OptionalRestoreResult result;
    // While `pending` is set the current output line is a row of dots, and a text that starts
    // something new first closes it with "Restored". Three files of one group thus read
    // "Themes\*.*...Restored".
    auto say = [&](const wxString& text, bool withPending) {
        if (withPending && result.pending)
        {
            if (context.status)
                context.status("Restored\n");
            result.pending = false;
        }
        if (context.status)
            context.status(text);
    };
    // Without an ask handler the answer is yes to a yes/no question and OK to the others.
    auto ask = [&](const wxString& text, const wxString& caption, long style) {
        return context.ask ? context.ask(text, caption, style) : ((style & wxYES) ? wxYES : wxOK);
    };
    say("-----------------\nOptional Files\n-----------------\n", false);
    // promptMode lives in the caller's groups, so answers from an earlier restore would carry over
    // without this reset.
    for (BackupFileGroup& group : groups)
        group.promptMode = group.promptDefault;

    for (const wxString& name : backupTocFileNames(toc))
    {
        if (context.canceled && context.canceled())
            break;
        result.walked.push_back(name);
        // Lives across the groups loop: a prefix that one group strips stays off for the groups
        // after it, even when the stripping group is not checked. "Optional/Config/Velvane.cfg"
        // becomes "Velvane.cfg" at the config group, and the Velvane group later finds that short
        // name in its pattern.
        wxString relative = slashed(name);
        for (size_t g = 0; g < groups.size(); ++g)
        {
            BackupFileGroup& group = groups[g];
            wxString prefix = slashed(group.folder.empty() ? wxString("Optional") : group.folder);
            if (!prefix.EndsWith("/"))
                prefix += "/";
            if (relative.StartsWith(prefix))
                relative = relative.Mid(prefix.length());
            wxString shown = relative;
            shown.Replace("Optional", "");
            const wxString perFile = "Do you want to restore this file: " + shown;
            if (!group.checked)
                continue;
            const bool wildcard = group.patterns.EndsWith("*.*");
            wxString question;
            bool askUser = false;
            if (wildcard)
            {
                // Both sides lose a leading "Optional/" before they are compared, so "Themes/" is
                // tested against "Themes/a.png".
                const wxString d = withoutLeadingOptional(
                    slashed(group.folder.empty() ? group.patterns.Left(group.patterns.Find("*.*")) : group.folder));
                const wxString m = withoutLeadingOptional(slashed(name));
                if (!m.StartsWith(d) || fileExistsInOtherGroup(groups, name, group.patterns))
                    continue;
                if (group.promptDefault == 1)
                {
                    question = perFile;
                    say(shown, true);
                    askUser = true;
                }
                else
                {
                    question = "Do you want to restore these files: " + group.patterns;
                    // promptMode stays 0 until an answer is given; after that 2 or 3 decides for
                    // the rest of the group without a question.
                    if (group.promptMode == 0)
                    {
                        say(group.patterns, true);
                        askUser = true;
                    }
                }
            }
            else
            {
                // A substring test on the whole pattern list, so the last part of a listed path is
                // enough.
                if (!group.patterns.Contains(relative))
                    continue;
                question = perFile;
                say(group.skipInBackup ? group.caption + " Archive" : shown, true);
                askUser = true;
            }

            // The decision.
            bool restore = true;
            if (askUser && context.alwaysPrompt)
            {
                // No question is asked for these groups, whose files go to the temporary folder
                // and not to the user's own.
                if (group.skipInBackup)
                    group.promptMode = 2;
                else
                {
                    const int answer = ask(question, "Restore Optional File", wxYES_NO | wxCANCEL);
                    if (answer == wxYES)
                        group.promptMode = 2;
                    else if (answer == wxNO)
                        group.promptMode = 3;
                    else
                    {
                        // Cancel counts as no for this file whatever the confirmation says. The
                        // walk itself stops only when `canceled` returns true at the next name.
                        if (ask("Are you sure you want to cancel?", "Cancel Confirmation", wxYES_NO) == wxYES &&
                            context.cancel)
                            context.cancel();
                        group.promptMode = 3;
                    }
                    restore = group.promptMode == 2;
                }
            }
            else
                restore = group.promptMode != 3;

            // Comes after the decision, so a yes from the user does not override it.
            if (restore && !group.noCrossPlatformCheck && relative == "GuiSettings.cfg" && !context.samePlatform)
            {
                ask(relative + " can not be restored cross-platform.", "Restore Optional File Warning",
                    wxOK | wxICON_EXCLAMATION);
                restore = false;
            }
            if (!restore)
            {
                // In a group asked once, only the file that raised the question prints this line.
                if (!wildcard || askUser || group.promptDefault == 1)
                    say("...Skipped\n", true);
                break;
            }

            // The local place.
            wxString local;
            if (group.skipInBackup)
                local = context.tempFolder + "/" + slashed(name);
            else if (group.absolute)
                local = group.patterns.Left(group.patterns.Find("*.*")) + relative;
            else if (relative.Contains("/"))
                local = Options::getUserDirectory() + "/" + relative;
            else
            {
                // A bare name takes its folder from the TOC name: "Velvane.cfg" out of
                // "Optional/Config/Velvane.cfg" lands in the Config folder below the user folder.
                local = slashed(name).BeforeLast('/') + "/" + relative;
                local.Replace("Optional", Options::getUserDirectory());
            }
            local = slashed(local);
            // Has to come before the extraction, which writes over the local file. A failed copy
            // is reported and logged, but the restore goes on.
            if (!group.skipInBackup && group.undoCopy && wxFileExists(local))
            {
                const wxString undo = context.tempFolder + "/UNDO/" + slashed(name);
                wxFileName::Mkdir(undo.BeforeLast('/'), 0777, wxPATH_MKDIR_FULL);
                if (!wxCopyFile(local, undo, true))
                {
                    say("\nUNDO copy failure", true);
                    logMessage("BackupRestore", "restore: UNDO copy failure: " + local + " " + undo);
                }
            }
            // Read before the extraction, so that this machine's values can be compared with those
            // in force once Velvane.cfg has been replaced. A difference in one of them puts all
            // four back.
            const int defaultPort = DatabaseOptions::defaultPostgresPort();
            const wxString defaultServer = DatabaseOptions::defaultPostgresServer();
            const wxString defaultUser = DatabaseOptions::defaultPostgresUser();
            const wxString defaultPassword = DatabaseOptions::defaultPostgresPassword();
            const bool extracted = context.archive && context.archive->restoreFileFromBackup(name, local, true, false);
            if (!extracted)
            {
                ++result.errors;
                say("...Error\n", true);
                break;
            }
            if (group.restartNeeded)
                result.restart = true;
            if (!group.skipInBackup && relative.EndsWith("Velvane.cfg"))
            {
                if (DatabaseOptions::defaultPostgresPassword() != defaultPassword ||
                    DatabaseOptions::defaultPostgresPort() != defaultPort ||
                    DatabaseOptions::defaultPostgresServer() != defaultServer ||
                    DatabaseOptions::defaultPostgresUser() != defaultUser)
                {
                    DatabaseOptions::defaultPostgresPassword(defaultPassword);
                    DatabaseOptions::defaultPostgresPort(defaultPort);
                    DatabaseOptions::defaultPostgresServer(defaultServer);
                    DatabaseOptions::defaultPostgresUser(defaultUser);
                }
            }
            // The row of dots is left open here, and after the last file `pending` tells the
            // caller that it still needs an end.
            if (wildcard && group.promptDefault == 0)
            {
                say(".", false);
                result.pending = true;
            }
            else
                say("...Restored\n", true);
            break;
        }
    }
    return result;
}

void undoOptionalFiles(const OptionalRestoreResult& result, const std::vector<BackupFileGroup>& groups,
                       bool putBack, double archiveVersion, const OptionalRestoreContext& context)
{
    for (const wxString& name : result.walked)
        for (const BackupFileGroup& group : groups)
        {
            if (!group.checked)
                continue;
            // Archives up to version 1 are matched by the whole TOC name, later ones by the bare
            // file name, in both cases as a substring of the pattern text.
            const wxString key = archiveVersion > 1 ? slashed(name).AfterLast('/') : name;
            if (!group.patterns.Contains(key))
                continue;
            const wxString undo = context.tempFolder + "/UNDO/" + slashed(name);
            const wxString local = slashed(getFileFromTokenGroup(group.patterns, slashed(name).AfterLast('/')));
            // There is no copy when, for instance, the file was new on this machine or an earlier
            // group has already used the copy up.
            if (!wxFileExists(undo))
                continue;
            if (putBack && !local.empty())
                wxCopyFile(undo, local, true);
            wxRemoveFile(undo);
        }
}

bool backupAnyFileExists(const wxString& patterns, bool absolute)
{
    if (patterns.empty())
        return false;
    wxStringTokenizer pieces(patterns, ";", wxTOKEN_RET_EMPTY_ALL);
    while (pieces.HasMoreTokens())
    {
        wxString piece = pieces.GetNextToken();
        piece.Replace("\\", "/");
        const wxString path = absolute ? piece : Options::getUserDirectory() + "/" + piece;
        if (path.EndsWith("*.*"))
        {
            const wxString folder = path.BeforeFirst('*');
            if (!wxDirExists(folder))
                return false;
            return !wxDir::FindFirst(folder, "*.*", wxDIR_FILES | wxDIR_DIRS).empty();
        }
        if (!piece.empty() && wxFileExists(path))
            return true;
    }
    return false;
}
