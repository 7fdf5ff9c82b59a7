#pragma once

#include <functional>

#include <wx/string.h>

#include "Core/Array.h"

// Log cycling and crash bundles: keeps the log folder tidy (logs a week old are deleted,
// the others moved into "Archive" under a dated name at each start) and turns the crash
// reports of the two programs into crash bundles, the zip archives the crash reporter
// sends.
//
// A crash report is written by the program's own fatal-signal handler
// (vnx::ExceptionHandler) into the crash report folder; checkCrashLogs moves it into the
// log folder as a crash log ("*.crash.log") and bundles it with the logs and both
// settings files, the settings with their secrets blanked.
//
// Everything is static and holds no state. None of it shows a message or throws; a folder
// that cannot be opened counts as empty. The start-up operations run on the main thread
// before the main window exists; nothing takes a lock.
class Log
{
public:
    Log() = delete;

    // The folder the crash handler writes its reports into: $VN_CRASH_REPORT_DIR when
    // set, else the user folder + "/CrashReports".
    static wxString getSystemCrashReportDirectory();

    // Moves the crash reports into the log folder and, when a crash log is there, turns
    // logging on, bundles the logs and settings files and deletes the crash logs.
    static void checkCrashLogs();
    // Moves every crash report of either program from the crash report folder into the
    // log folder as a crash log.
    static void copyAppleCrashLogs();
    // Writes "VN4-CrashBundle-%08X.zip" into the user's temp folder: "report.xml" from the
    // template, then each readable file under its bare name.
    static void createCrashBundle(const Array<wxString>& files);

    // Deletes logs of 10080 minutes or more in the log and archive folders and moves the
    // others into the archive as "<name>_YYYYMMDDhhmm.log"; crash logs are never archived.
    static void cycleLogFiles();
    // Archives the log folder of one add-on app (no pruning).
    static void cycleAppLogFiles(const wxString& appName);
    // The name of an add-on app's log folder: the Base64 text of the name's UTF-8 bytes,
    // with "/" (which Base64 uses) written as "-" so that it stays one file-name component.
    static wxString appLogFolderName(const wxString& appName);

    // Opens the crash reporter through the shell's hook when bundles wait.
    static void checkCrashReporter();
    static Array<wxString> getCrashBundles();
    // Fills the e-mail and description into the bundle's "report.xml"; every other entry
    // is copied as it is. A bundle that is not a readable zip archive stays as it was.
    static void updateCrashBundle(const wxString& bundle, const wxString& email, const wxString& description);

    // The text of the bundle's first "report.xml" entry, decoded as UTF-8; false when the
    // bundle is no readable zip archive or has no such entry.
    static bool readCrashReport(const wxString& bundle, wxString& report);

    // The crash reporter dialog lives above this library: the shell installs it at start.
    using CrashReporterHook = std::function<void(const Array<wxString>& bundles)>;
    static void setCrashReporterHook(CrashReporterHook hook);

    // The archive comment of a crash bundle and the template of its "report.xml".
    static const char* const bundleComment;
    static const char* const reportTemplate;
};
