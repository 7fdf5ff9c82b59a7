#pragma once

#include <vector>

#include <wx/string.h>

#include "Core/Platform/Permissions.h"
#include "Core/Platform/SystemInfo.h"

class wxCmdLineArgsArray;

// The system layer of the main program: the operating system's version and the texts the
// log shows for it, the start-up work and its clean-up, the user's folders, the
// computer-information block written at every start, the installed memory, the mounted
// volumes, the forced exit and the restart request, and the crash-handler interface.
//
// The privacy permissions come from SystemPermissions.
class System : public SystemPermissions
{
public:
    System() = delete;

    // The program's name and version as the log writes it at start and at exit.
    static const char* const programTitle;

    // The version tests guard against limits of old macOS releases; this platform has
    // none of them, so they all hold.
    static bool isYosemiteOrHigher();
    static bool isHighSierraOrHigher();
    static bool isCatalinaOrHigher();
    static bool isBigSurOrHigher();
    static bool isVenturaOrHigher();

    // "%s %i.%i.%i (%s)": "Linux", the kernel's version and the distribution's full name
    // ("Linux 6.1.76 (Debian GNU/Linux 12 (bookworm))"); without an os-release file the
    // kernel's release text stands in the parentheses.
    static wxString platform();
    // "Lang: " and the user's locale identifier.
    static wxString locale();

    // Raises the open-files limit and starts the power notifications. Main thread, once.
    static void startup();
    // Sets the application folder and creates the user's folders and the two empty
    // files; the command line is accepted and not read.
    static void initDirectories(int argc, const wxCmdLineArgsArray& argv);
    // Writes the computer-information block to the log.
    static void logComputerInfo();
    // False when the program must quit now. Programs here run from wherever they were
    // installed, so there is nothing to check: always true.
    static bool startupChecks();
    // Installed memory in whole GiB; 0 when it cannot be read.
    static unsigned int getMemoryLimit();
    // Stops the power notifications. Main thread, once, at the end of the exit.
    static void cleanup();
    // Called at the end of the exit after a restart request; the user starts the program
    // again, so nothing happens here.
    static void restart(const wxString& appDirectory);

    // The soft limit on open files raised to 1024 when it is lower (the hard limit then
    // becomes unlimited, which only root may ask for; the result is not checked).
    static void raiseOpenFilesLimit();

    // The application folder: $VN_APP_DIR when set, else the folder of the running
    // program, beside which the build lays out the Data folder.
    static wxString applicationDirectory();
};

// The operating system's version (the kernel's), read once and cached. Null pointers are
// skipped.
void _vnxGetOSXVersion(int* major, int* minor, int* patch);
// Reads the version anew: the kernel's release text by vnxParseVersionText; 0.0.0 when
// it cannot be read.
void _vnxGetOSXVersionInternal(int* major, int* minor, int* patch);

// This platform has no power notifications: the first call logs so once.
void _vnxPowerInit();
void _vnxPowerShutdown();

// The mounted volumes (see vnxReadVolumes).
std::vector<VolumeInfo> _vnxGetVolumeInfos();

// Logs "Force exiting ..." and ends the program: through the main window's orderly close
// once the shell has one, otherwise at once with exit status 255. Any thread.
void vnExit();
// Marks the run as restarting, then exits as vnExit does.
void vnRestart();
// Whether a restart was requested.
bool vnIsRestarting();

// The crash handler (CrashHandler.cpp) the shell installs at start, removes at exit and
// registers each new thread with. On SIGSEGV, SIGBUS, SIGILL, SIGFPE or SIGABRT it writes
// "<application without spaces>_<YYYY-MM-DD>-<hhmmss>.crash" into the folder given to
// install (created when missing) with the signal, the thread and a backtrace, notes the
// crash in the log file when one is set, and re-raises the signal with its default
// action. The callback is kept for callers but never called: nothing it could do is safe
// inside a signal handler.
namespace vnx
{
class ExceptionHandler
{
public:
    using Callback = void (*)(int code, const wchar_t* text);

    static void install(const char* application, const char* version, const wchar_t* folder);
    static void remove();
    static void install_thread(const wchar_t* threadName);
    static void set_callback(Callback callback);
    static void set_logfile(const wchar_t* path);
    // The folder reports go to, as installed.
    static const char* folder();
    // The folder both programs write their reports into: $VN_CRASH_REPORT_DIR when set,
    // else "CrashReports" in the user folder given.
    static wxString reportFolder(const wxString& userDirectory);
};
}
