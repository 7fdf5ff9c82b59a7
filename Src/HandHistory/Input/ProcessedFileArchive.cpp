/*
 * Copies a file that has been read into an archive folder and then, if asked, removes the source.
 * moveProcessedFile builds the folder one level at a time from the settings, picks an unused name,
 * copies, and only then tests whether the source may go; a return at any earlier point leaves the
 * source in place. The day folder and the file's age both come from now(), which reads a clock
 * hook held in an atomic, so threads can share it.
 */
#include "HandHistory/Input/ProcessedFileArchive.h"

#include <atomic>
#include <cmath>

#include <sys/stat.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "Core/FileFunctions.h"
#include "Core/Locale.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
const char* const kComponent = "HandHistoryFeeder";
const char* const kInfo = "HandHistoryFeeder (Info)";
const char* const kError = "HandHistoryFeeder (Error)";

// A file changed more recently than this (in whole minutes) may still be written by a
// client whose open files cannot be checked.
const int kActiveMinutes = 4;

std::atomic<ProcessedFileArchive::Clock> g_clock{nullptr};

// Import/MoveProcessedFilesDirectory, created with its parents when missing.
wxString processedDirectory()
{
    const wxString folder = Options::getString(
        "Import", "MoveProcessedFilesDirectory",
        Options::getUserDocumentsDirectory() + vnxPathSeparator + "Velvane 4" + vnxPathSeparator + "Processed");
    if (!wxDirExists(folder))
        vnMkPath(folder);
    return folder;
}

// Import/MoveProcessedFiles; unset, it is on when the processed folder exists (after
// being created when missing).
bool moveProcessedFiles()
{
    // Asking twice with opposite defaults shows whether the setting is stored: a stored value
    // comes back the same both times, while an unset one gives true and then false, and the folder
    // decides.
    const bool whenSetTrue = Options::getBoolean("Import", "MoveProcessedFiles", true);
    const bool whenSetFalse = Options::getBoolean("Import", "MoveProcessedFiles", false);
    if (whenSetTrue == whenSetFalse)
        return whenSetTrue;
    return wxDirExists(processedDirectory());
}

void makeFolder(const wxString& folder)
{
    if (!wxDirExists(folder))
        vnMkPath(folder);
}

// Milliseconds since the epoch of the file's last change; false when it cannot be read.
bool modifiedMs(const wxString& path, long long& ms)
{
    struct stat st;
    if (::stat(path.fn_str(), &st) != 0)
        return false;
    // Nanoseconds are cut to whole milliseconds: 5 s and 250,999,999 ns give 5250.
    ms = static_cast<long long>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return true;
}

bool isEmptyFile(const wxString& path)
{
    struct stat st;
    // A file that cannot be read counts as not empty, so the caller goes on to the copy, whose
    // failure is logged.
    return ::stat(path.fn_str(), &st) == 0 && st.st_size == 0;
}

void removeProcessed(const wxString& path)
{
    wxLogNull quiet;
    if (!wxRemoveFile(path))
        logMessage(kError, "Unable to remove original file.");
}
}

namespace ProcessedFileArchive
{
Clock setClock(Clock clock)
{
    return g_clock.exchange(clock);
}

wxDateTime now()
{
    // The hook is loaded once, so a change by another thread between the test and the call cannot
    // leave a null pointer here.
    if (Clock clock = g_clock.load())
        return clock();
    return wxDateTime::Now();
}

wxString siteFolderName(const wxString& siteName)
{
    wxString name;
    for (wxString::const_iterator it = siteName.begin(); it != siteName.end(); ++it)
    {
        const wxUniChar c = *it;
        const bool unsafe = c.GetValue() < 0x20 || c.GetValue() == 0x7F || wxString("/\\:*?\"<>|").Find(c) != wxNOT_FOUND;
        name += unsafe ? wxUniChar('_') : c;
    }
    // Trimming comes before the dot test, so " .. " becomes "_" and cannot lead to the parent
    // folder. Tabs were already replaced above and are not trimmed.
    name.Trim(true).Trim(false);
    if (name.empty() || name == "." || name == "..")
        name = "_";
    return name;
}
}

// force overrides only the setting that turns archiving off; the site and day settings still shape
// the folder. With remove false the file is copied and the source stays.
void HandHistoryFeeder::moveProcessedFile(const wxString& path, const wxString& siteName, bool remove, bool force)
{
    if (!force && !moveProcessedFiles())
        return;

    wxString dir = processedDirectory();
    if (Options::getBoolean("Import", "MoveProcessedFilesBySite", true))
    {
        dir += vnxPathSeparator + ProcessedFileArchive::siteFolderName(siteName);
        makeFolder(dir);
    }
    if (Options::getBoolean("Import", "MoveProcessedFilesByDate", true))
    {
        const wxDateTime today = ProcessedFileArchive::now();
        dir += vnxPathSeparator + wxString::Format("%4d", today.GetYear());
        makeFolder(dir);
        // GetMonth counts from 0, hence the added 1: 5 March gives "03-05".
        dir += vnxPathSeparator + wxString::Format("%02d-%02d", static_cast<int>(today.GetMonth()) + 1,
                                                   static_cast<int>(today.GetDay()));
        makeFolder(dir);
    }
    dir += vnxPathSeparator;
    if (!wxDirExists(dir))
    {
        logMessage(kComponent, "(Error) Processed Directory is missing or invalid: " + dir);
        return;
    }

    const wxFileName file(path);
    wxString target = dir + file.GetFullName();
    for (int n = 1; wxFileExists(target); ++n)
        target = dir + file.GetName() + wxString::Format("_%d.", n) + file.GetExt();

    logMessage(kComponent, "Moving file '" + path + "' to '" + target + "'");
    // An empty file gets no copy but still goes on to the removal tests, so with remove set it can
    // leave the source folder without an archived counterpart.
    if (isEmptyFile(path))
        logMessage(kInfo, "File is empty. Skipping copy to new file.");
    else if (!vnCopyFile(path, target, false))
    {
        logMessage(kError, "Unable to copy to new file.");
        return;
    }

    if (!remove)
        return;
    // A name with no registered site gives no interface, and the file then has to pass the age
    // test instead of the in-use check.
    SiteInterface* site = SiteInterfaceManager::sm_inst.getInterface(siteName, true);
    if (site && site->supportsFileInUseCheck())
    {
        if (vnxIsFileInUse(path))
        {
            logMessage(kError, "File is currently in use.");
            return;
        }
    }
    else
    {
        long long changed = 0;
        if (modifiedMs(path, changed))
        {
            const long long ageMs = ProcessedFileArchive::now().GetValue().GetValue() - changed;
            // Only whole minutes count: 239,999 ms is 3 minutes and the file stays, 240,000 ms is
            // 4 and it may go. A change time ahead of the clock gives a negative age, which also
            // keeps the file.
            const long long minutes = static_cast<long long>(std::floor(static_cast<double>(ageMs) / 60000.0));
            if (minutes < kActiveMinutes)
            {
                logMessage(kError, "Ignoring active file.");
                return;
            }
        }
    }
    removeProcessed(path);
}
