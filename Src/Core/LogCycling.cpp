/*
 * Bundles crash reports into zip archives and moves the logs of earlier runs into dated archive
 * files. `checkCrashLogs` pulls the reports into the log folder, packs them with the logs found
 * there and deletes them; `cycleLogFiles` prunes and archives that same folder, so it has to run
 * afterwards or the bundle would miss the logs it moved away. Bundles are found again by their
 * file name in the temp folder, handed to the installed hook, and read or filled in later. Apart
 * from the hook, these steps pass their results on as files.
 */
#include "Core/LogCycling.h"

#include <memory>

#include <sys/stat.h>

#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/ApplicationOptions.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Core/SupportBundle.h"
#include "Core/System.h"

const char* const Log::bundleComment = "Velvane 4.18.14 - Crash Report Bundle";
const char* const Log::reportTemplate = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                        "<report version=\"1.1\">\n"
                                        "    <application>{application}</application>\n"
                                        "    <version>{version}</version>\n"
                                        "    <platform>{platform}</platform>\n"
                                        "    <locale>{locale}</locale>\n"
                                        "    <date>{date}</date>\n"
                                        "    <email>{email}</email>\n"
                                        "    <description>{description}</description>\n"
                                        "</report>\n";

namespace
{
const char* const kApplication = "Velvane 4.18.14";
const char* const kVersion = "4.18.14";
// One week: 7 * 24 * 60 minutes.
constexpr long kMaxAgeMinutes = 10080;

// The hook is a function-local static, made on first use, so it exists however early
// `setCrashReporterHook` is called.
Log::CrashReporterHook& crashReporterHook()
{
    static Log::CrashReporterHook hook;
    return hook;
}

wxString join(const wxString& folder, const wxString& name)
{
    return folder + "/" + name;
}

wxString archiveFolder()
{
    return join(Options::getLogDirectory(), "Archive");
}

bool isCrashLog(const wxString& name)
{
    // The false turns off the special treatment of a leading dot, so a crash log whose name starts
    // with one matches too.
    return wxMatchWild("*.crash.log", name, false);
}

wxString bareName(const wxString& path)
{
    return wxFileName(path).GetFullName();
}

// A file whose time can't be read counts as modified just now, so its age comes out as 0 minutes
// and pruning keeps it.
wxDateTime prvGetFileModTime(const wxString& path)
{
    wxLogNull quiet;
    const wxDateTime modified = wxFileName(path).GetModificationTime();
    return modified.IsValid() ? modified : wxDateTime::Now();
}

// A rename that replaces; across volumes a copy and a delete of the source.
bool moveReplacing(const wxString& source, const wxString& target)
{
    wxLogNull quiet;
    if (wxRenameFile(source, target, true))
        return true;
    // The source is removed only after a complete copy, so a failed move leaves the report where
    // it was.
    return vnCopyFile(source, target, true) && wxRemoveFile(source);
}

// Builds the archive name from the log's own modification time, not the time of archiving. The
// stamp stops at minutes, so two versions of a log modified in the same minute get the same name.
// wxDateTime counts months from 0, hence the + 1: March is 2 and is written as 03.
wxString archivedName(const wxString& name, const wxDateTime& modified)
{
    const wxDateTime local = modified;
    return wxString::Format("%s_%04d%02d%02d%02d%02d.log", wxFileName(name).GetName(), local.GetYear(),
                            static_cast<int>(local.GetMonth()) + 1, static_cast<int>(local.GetDay()),
                            static_cast<int>(local.GetHour()), static_cast<int>(local.GetMinute()));
}

// Moves each ordinary log by copy and delete, and appends what happened to `report` instead of
// logging it, so the caller decides what to do with the text. One file's failure doesn't stop the
// others.
void prvArchiveLogs(const wxString& sourceFolder, const wxString& archive, wxString& report)
{
    for (const wxString& path : wxDirFiles(sourceFolder, "*.log"))
    {
        const wxString name = bareName(path);
        report += "Archive test: " + name + "\n";
        // "*.log" also matches "*.crash.log"; those have to stay in the log folder, where
        // `checkCrashLogs` looks for them.
        if (isCrashLog(name))
        {
            report += "Ignoring crash log file\n";
            continue;
        }
        const wxString source = join(sourceFolder, name);
        const wxString target = join(archive, archivedName(name, prvGetFileModTime(source)));
        report += "Copy \"" + source + "\" to \"" + target + "\"\n";
        wxLogNull quiet;
        // When the copy fails the source is kept, so the next cycling can try it again.
        if (!vnCopyFile(source, target, true))
        {
            report += " Copy failed\n";
            continue;
        }
        if (!wxRemoveFile(source))
            report += " Remove failed\n";
    }
}

// Makes one level only, so callers create the parent first.
void makeFolder(const wxString& path)
{
    if (!wxDirExists(path))
    {
        wxLogNull quiet;
        wxMkdir(path, 0777);
    }
}

// The bundle's number: the UTC clock reading taken as if it were local time.
wxString bundleName(const wxDateTime& now)
{
    const time_t unixTime = now.GetTicks();
    struct tm local {};
    localtime_r(&unixTime, &local);
    // Subtracting the zone's offset gives the shifted reading: 1000000000 at one hour east of UTC
    // becomes 999996400, and the name ends in 3B9ABBF0.
    const long long value = static_cast<long long>(unixTime) - local.tm_gmtoff;
    // Values that are negative or don't fit below 2147483647 all share the number FFFFFFFF.
    const unsigned number = (value < 0 || value >= 2147483647LL) ? 0xFFFFFFFFu : static_cast<unsigned>(value);
    return wxString::Format("VN4-CrashBundle-%08X.zip", number);
}

wxString reportDate(const wxDateTime& now)
{
    return now.Format("%b %d, %Y %H:%M:%S %Z") + " [" + now.ToUTC().Format("%b %d, %Y %H:%M:%S", wxDateTime::UTC) +
           " GMT]";
}
}

wxString Log::getSystemCrashReportDirectory()
{
    return vnx::ExceptionHandler::reportFolder(Options::getUserDirectory());
}

void Log::checkCrashLogs()
{
    // This has to come before the listing, so that reports waiting in the crash folder are handled
    // in this same run.
    copyAppleCrashLogs();
    const wxString logFolder = Options::getLogDirectory();
    const Array<wxString> crashLogs = wxDirFiles(logFolder, "*.crash.log");
    if (crashLogs.isEmpty())
        return;

    ApplicationOptions::setLogging(true);
    // This list includes the crash logs themselves, because their names also end in ".log".
    Array<wxString> files = wxDirFiles(logFolder, "*.log");
    files.add(Options::getDefaultConfigFile());
    files.add(GuiOptions::getConfigFile());
    createCrashBundle(files);

    // Deleted so that the next start doesn't bundle the same crash again.
    wxLogNull quiet;
    for (const wxString& crashLog : crashLogs)
        wxRemoveFile(crashLog);
}

void Log::copyAppleCrashLogs()
{
    const wxString reports = getSystemCrashReportDirectory();
    if (!wxDir::Exists(reports))
        return;
    const wxString logFolder = Options::getLogDirectory();
    // Each suffix is chosen so that the new name ends in ".crash.log": "a.crash" becomes
    // "a.crash.log" and "a.ips" becomes "a.ips.crash.log". A name without that ending would be
    // archived as an ordinary log and never bundled.
    static const struct
    {
        const char* pattern;
        const char* suffix;
    } kReports[] = {
        {"Velvane4_*.crash", ".log"},
        {"VelvaneHud4_*.crash", ".log"},
        {"Velvane4-*.ips", ".crash.log"},
        {"VelvaneHud4-*.ips", ".crash.log"},
    };
    for (const auto& kind : kReports)
        for (const wxString& report : wxDirFiles(reports, kind.pattern))
            moveReplacing(report, join(logFolder, bareName(report) + kind.suffix));
}

void Log::createCrashBundle(const Array<wxString>& files)
{
    const wxDateTime now = wxDateTime::Now();
    const wxString path = join(Options::getUserTempDirectory(), bundleName(now));
    wxFFileOutputStream file(path, "wb");
    if (!file.IsOk())
        return;
    wxZipOutputStream zip(file, 9, wxConvUTF8);
    zip.SetComment(bundleComment);

    // {email} and {description} are left in the text on purpose: `updateCrashBundle` looks for
    // these two placeholders later.
    wxString report = wxString::FromUTF8(reportTemplate);
    report.Replace("{application}", kApplication);
    report.Replace("{version}", wxString(kVersion).Trim(true).Trim(false));
    report.Replace("{platform}", System::platform());
    report.Replace("{locale}", System::locale());
    report.Replace("{date}", reportDate(now));
    // The zip stream takes ownership of the entry passed to it.
    if (zip.PutNextEntry(new wxZipEntry("report.xml", now)))
    {
        const wxScopedCharBuffer bytes = report.utf8_str();
        zip.Write(bytes.data(), bytes.length());
        zip.CloseEntry();
    }
    for (const wxString& source : files)
        LogZip::addEntry(zip, source);
    // The zip stream is closed first because closing writes the archive's directory into the file
    // stream below it.
    zip.Close();
    file.Close();
    // The bundle carries the logs and the settings.
    ::chmod(path.fn_str(), 0600);
}

void Log::cycleLogFiles()
{
    const wxString logFolder = Options::getLogDirectory();
    const wxString archive = archiveFolder();
    makeFolder(archive);

    // The two arrays run in parallel: `archives[i]` is the target for the logs of `live[i]`, so
    // every add to one needs an add to the other.
    Array<wxString> live;
    Array<wxString> archives;
    live.add(logFolder);
    archives.add(archive);
    wxDir apps;
    {
        wxLogNull quiet;
        apps.Open(join(logFolder, "AppsLogs"));
    }
    if (apps.IsOpened())
    {
        wxString name;
        for (bool more = apps.GetFirst(&name, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN); more;
             more = apps.GetNext(&name))
        {
            // The parent comes first, since `makeFolder` can't create both levels at once.
            makeFolder(join(archive, "AppsLogs"));
            makeFolder(join(join(archive, "AppsLogs"), name));
            live.add(join(join(logFolder, "AppsLogs"), name));
            archives.add(join(join(archive, "AppsLogs"), name));
        }
    }

    // Logs lying directly in the user folder are brought into the log folder before pruning and
    // archiving, so they go through both in this run.
    for (const wxString& old : wxDirFiles(Options::getUserDirectory(), "Velvan*.log"))
    {
        wxLogNull quiet;
        if (vnCopyFile(old, join(logFolder, bareName(old)), true))
            wxRemoveFile(old);
    }

    const wxDateTime now = wxDateTime::Now();
    auto prune = [&](const Array<wxString>& folders) {
        for (const wxString& folder : folders)
            for (const wxString& file : wxDirFiles(folder, "*.log"))
            {
                // The division drops the started minute: a file aged 10079 minutes and 59 seconds
                // stays, one aged exactly 10080 minutes goes.
                const long long ageMinutes = (now - prvGetFileModTime(file)).GetMilliseconds().GetValue() / 60000;
                if (ageMinutes >= kMaxAgeMinutes)
                {
                    wxLogNull quiet;
                    wxRemoveFile(file);
                }
            }
    };
    // Pruning runs before archiving, so an outdated log is deleted straight away instead of being
    // copied first. In the archive too, the file's modification time counts, not the stamp in its
    // name.
    prune(live);
    prune(archives);

    wxString report; // logging has not started yet
    for (int i = 0; i < live.getCount(); ++i)
        prvArchiveLogs(live[i], archives[i], report);
}

wxString Log::appLogFolderName(const wxString& appName)
{
    const wxScopedCharBuffer utf8 = appName.utf8_str();
    wxString name = vnxBase64Encode(Buffer(static_cast<int>(utf8.length()), utf8.data()));
    name.Replace("/", "-");
    return name;
}

void Log::cycleAppLogFiles(const wxString& appName)
{
    const wxString folder = appLogFolderName(appName);
    const wxString source = join(join(Options::getLogDirectory(), "AppsLogs"), folder);
    const wxString archive = join(join(archiveFolder(), "AppsLogs"), folder);
    if (!wxDirExists(archive))
        vnMkPath(archive);
    wxString report;
    prvArchiveLogs(source, archive, report);
    // The whole report goes out as a single log message, line feeds included.
    logMessage("Log", "'" + appName + "' archive log: " + report);
}

void Log::checkCrashReporter()
{
    const Array<wxString> bundles = getCrashBundles();
    // Calling an empty std::function would throw, so without an installed hook the bundles simply
    // stay in the temp folder.
    if (!bundles.isEmpty() && crashReporterHook())
        crashReporterHook()(bundles);
}

Array<wxString> Log::getCrashBundles()
{
    // Folder and pattern must keep matching the path built in `createCrashBundle` and
    // `bundleName`, or finished bundles are no longer found.
    return wxDirFiles(Options::getUserTempDirectory(), "VN4-CrashBundle-*.zip");
}

namespace
{
// Appends the current entry's unpacked bytes to `bytes`. Reading stops at the entry's end as well
// as on an error, and only the end-of-file state tells them apart; on false, `bytes` may hold a
// part of the entry.
bool readEntry(wxZipInputStream& zip, std::string& bytes)
{
    char buffer[4096];
    while (zip.Read(buffer, sizeof buffer).LastRead() > 0)
        bytes.append(buffer, zip.LastRead());
    return zip.GetLastError() == wxSTREAM_EOF;
}
}

bool Log::readCrashReport(const wxString& bundle, wxString& report)
{
    wxLogNull quiet;
    wxFFileInputStream file(bundle, "rb");
    if (!file.IsOk())
        return false;
    wxZipInputStream zip(file);
    // `GetNextEntry` hands over ownership of each entry and returns null after the last one or on
    // an error.
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry; entry.reset(zip.GetNextEntry()))
    {
        if (entry->GetName() != "report.xml")
            continue;
        std::string bytes;
        if (!readEntry(zip, bytes))
            return false;
        report = wxString::FromUTF8(bytes.data(), bytes.size());
        return true;
    }
    return false;
}

// Writes a complete new archive to a temporary file and puts it in the bundle's place only at the
// final `Commit`. Every earlier return drops the temporary file and leaves the bundle untouched.
// Once the placeholders are filled they are gone, so a second call finds nothing to replace.
void Log::updateCrashBundle(const wxString& bundle, const wxString& email, const wxString& description)
{
    wxLogNull quiet;
    auto in = std::make_unique<wxFFileInputStream>(bundle, "rb");
    if (!in->IsOk())
        return;
    wxZipInputStream zip(*in);
    wxTempFileOutputStream out(bundle);
    if (!out.IsOk())
        return;
    wxZipOutputStream target(out, 9, wxConvUTF8);
    // Carries over the archive comment, which copying the entries alone would lose.
    target.CopyArchiveMetaData(zip);

    bool sawEntry = false;
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry; entry.reset(zip.GetNextEntry()))
    {
        sawEntry = true;
        if (entry->GetName() != "report.xml")
        {
            // `CopyEntry` takes ownership, hence the release, and transfers the packed data
            // without unpacking it.
            if (!target.CopyEntry(entry.release(), zip))
                return; // the temporary file is discarded and the bundle stays
            continue;
        }
        std::string bytes;
        if (!readEntry(zip, bytes))
            return;
        wxString report = wxString::FromUTF8(bytes.data(), bytes.size());
        report.Replace("{email}", email);
        report.Replace("{description}", description);
        if (!target.PutNextEntry(new wxZipEntry("report.xml", wxDateTime::Now())))
            return;
        const wxScopedCharBuffer utf8 = report.utf8_str();
        target.Write(utf8.data(), utf8.length());
        target.CloseEntry();
    }
    // A file that is no zip archive (or a damaged one) reads as no entries or ends in an
    // error: keep it as it was.
    if (!sawEntry || zip.GetLastError() == wxSTREAM_READ_ERROR)
        return;
    // The archive's directory is written here, so this must succeed before the commit.
    if (!target.Close())
        return;
    out.Commit();
}

// Replaces the hook set before; an empty function switches the crash reporter off.
void Log::setCrashReporterHook(CrashReporterHook hook)
{
    crashReporterHook() = std::move(hook);
}
