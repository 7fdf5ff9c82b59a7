#include "Core/System.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/resource.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Locale.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/Settings/SettingsSecrets.h"
#include "Core/StringFunctions.h"

const char* const System::programTitle = "Velvane v4.18.14";

namespace
{
// The version cache: filled on the first request (on the main thread during start) and
// never changed afterwards.
int g_osMajor = -1;
int g_osMinor = 0;
int g_osPatch = 0;

std::atomic<bool> g_powerLogged {false};

void store(int* target, int value)
{
    if (target)
        *target = value;
}

// Memory and disk sizes in the log: MiB with "," between thousands.
wxString mebibytes(double bytes)
{
    return wxFormatNumber(bytes / 1048576.0, 0, true);
}

wxString gigahertz(uint64_t hertz)
{
    return wxFormatNumber(static_cast<double>(hertz) * 1e-9, 2, true);
}

// Creates an empty file when none is there ("wb" and close).
void createEmptyFile(const wxString& path)
{
    if (wxFileExists(path))
        return;
    if (FILE* file = std::fopen(path.utf8_string().c_str(), "wb"))
        std::fclose(file);
}

// The kernel's memory figures: installed (the online memory blocks, else MemTotal) and
// available, then the page lists of /proc/meminfo ("Unevictable" holds the locked pages).
void logMemory()
{
    wxString line = "Memory:";
    const uint64_t installed = vnxInstalledMemory();
    int error = 0;
    if (installed > 0)
        line += wxString::Format(" Installed: %s mb", mebibytes(static_cast<double>(installed)));
    else
    {
        uint64_t unused = 0;
        vnxMemInfoValue("MemTotal", &unused, &error);
        logMessage("System", wxString::Format("/proc/meminfo: MemTotal not readable: %s",
                                              wxString::FromUTF8(std::strerror(error))));
    }
    uint64_t available = 0;
    if (vnxMemInfoValue("MemAvailable", &available, &error))
        line += wxString::Format("%s Available: %s mb", installed > 0 ? "," : "",
                                 mebibytes(static_cast<double>(available)));
    else
        logMessage("System", wxString::Format("/proc/meminfo: MemAvailable not readable: %s",
                                              wxString::FromUTF8(std::strerror(error))));
    logMessage("SystemInfo", line);

    static const char* const keys[] = {"MemFree", "Active", "Inactive", "Unevictable"};
    uint64_t values[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        if (!vnxMemInfoValue(keys[i], &values[i], &error))
        {
            logMessage("System", wxString::Format("/proc/meminfo: %s not readable: %s", keys[i],
                                                  wxString::FromUTF8(std::strerror(error))));
            return;
        }
    }
    logMessage("SystemInfo",
               wxString::Format("Memory Pages: Free: %s mb, Active: %s mb, Inactive: %s mb, Unevictable: %s mb",
                                mebibytes(static_cast<double>(values[0])), mebibytes(static_cast<double>(values[1])),
                                mebibytes(static_cast<double>(values[2])),
                                mebibytes(static_cast<double>(values[3]))));
}

void logDisplays()
{
    // Displays are known only once the toolkit's GUI is up.
    if (!wxTheApp || !wxTheApp->IsGUI())
        return;
    const unsigned int count = wxDisplay::GetCount();
    for (unsigned int i = 0; i < count; ++i)
    {
        const wxDisplay display(i);
        const wxRect geometry = display.GetGeometry();
        logMessage("SystemInfo", wxString::Format("Display[%i]: Position: %ix%i, Size: %ix%i, DPI: %.2f",
                                                  static_cast<int>(i), geometry.x, geometry.y, geometry.width,
                                                  geometry.height, display.GetScaleFactor()));
    }
}

wxString configurationLine()
{
    wxString text = vnxHideSecretSettings(wxReadFile(Options::getDefaultConfigFile()), "********");
    text.Replace("\r", wxString());
    text.Replace("\n", "\\n");
    return "Configuration: " + text;
}
}

bool System::isYosemiteOrHigher()
{
    return true;
}

bool System::isHighSierraOrHigher()
{
    return true;
}

bool System::isCatalinaOrHigher()
{
    return true;
}

bool System::isBigSurOrHigher()
{
    return true;
}

bool System::isVenturaOrHigher()
{
    return true;
}

wxString System::platform()
{
    int major = 0;
    int minor = 0;
    int patch = 0;
    _vnxGetOSXVersion(&major, &minor, &patch);
    const vnxOsRelease release = vnxReadOsRelease();
    wxString build = release.prettyName;
    if (build.empty())
        build = (release.name + " " + release.versionId).Strip(wxString::both);
    if (build.empty())
        build = vnxKernelRelease();
    return wxString::Format("%s %i.%i.%i (%s)", "Linux", major, minor, patch, build);
}

wxString System::locale()
{
    return "Lang: " + vnLocale();
}

void System::startup()
{
    raiseOpenFilesLimit();
    _vnxPowerInit();
}

void System::raiseOpenFilesLimit()
{
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= 1024)
        return;
    rlimit raised = limit;
    raised.rlim_cur = 1024;
    raised.rlim_max = RLIM_INFINITY;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
        return;
    // The kernel never allows an unlimited hard limit on open files (it is capped at
    // fs.nr_open), and an ordinary user may not raise the hard limit at all: raise the
    // soft limit as far as the hard limit allows.
    raised.rlim_max = limit.rlim_max;
    raised.rlim_cur = limit.rlim_max < 1024 ? limit.rlim_max : 1024;
    setrlimit(RLIMIT_NOFILE, &raised);
}

wxString System::applicationDirectory()
{
    if (const char* fromEnvironment = std::getenv("VN_APP_DIR"); fromEnvironment && *fromEnvironment)
        return wxString::FromUTF8(fromEnvironment);
    char path[PATH_MAX + 1];
    const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
    if (length <= 0)
        return wxGetCwd();
    path[length] = '\0';
    return wxFileName(wxString::FromUTF8(path)).GetPath();
}

void System::initDirectories(int, const wxCmdLineArgsArray&)
{
    Options::setAppDirectory(applicationDirectory());
    const wxString folders[] = {Options::getUserDirectory(), Options::getConfigDirectory(),
                                Options::getUserDataDirectory(), Options::getLogDirectory()};
    for (const wxString& folder : folders)
    {
        if (!wxDirExists(folder))
            vnMkPath(folder);
    }
    createEmptyFile(Options::getDefaultConfigFile());
    createEmptyFile(Options::getConfigDirectory() + vnxPathSeparator + "Buddies.cfg");
}

void System::logComputerInfo()
{
    logMessage("System", programTitle);
    logMessage("SystemInfo", wxString::Format("wxWidgets: %i.%i.%i, Arch: %s", wxMAJOR_VERSION, wxMINOR_VERSION,
                                              wxRELEASE_NUMBER, vnxMachine()));
    logMessage("SystemInfo", platform());
    logMessage("SystemInfo", wxString::Format("Model: %s  CPUs: %d %s  CPU Freq: %s GHz  Clock Freq: %s GHz",
                                              vnxHardwareModel(), vnxProcessorCount(), vnxMachine(),
                                              gigahertz(vnxProcessorFrequency()),
                                              gigahertz(vnxProcessorBaseFrequency())));

    const Array<wxString> graphics = vnxGraphicsDevices();
    if (graphics.getCount() == 0)
        logMessage("SystemInfo", "Warning: Unable to detect graphics device");
    for (int i = 0; i < graphics.getCount(); ++i)
        logMessage("SystemInfo", wxString::Format("Graphics[%d]: %s", i, graphics[i]));

    logMemory();

    // Whole MiB, cut towards zero.
    const auto mib = [](uint64_t bytes) { return wxFormatNumber(static_cast<double>(bytes >> 20), 0, true); };
    for (const VolumeInfo& volume : _vnxGetVolumeInfos())
    {
        logMessage("SystemInfo", wxString::Format("%s: Disk Space: %s mb total; %s mb used; %s mb free",
                                                  volume.mountPath, mib(volume.totalBytes), mib(volume.usedBytes),
                                                  mib(volume.freeBytes)));
    }

    logDisplays();
    logMessage("SystemInfo", locale());
    logMessage("SystemInfo", configurationLine());
}

bool System::startupChecks()
{
    return true;
}

unsigned int System::getMemoryLimit()
{
    return static_cast<unsigned int>(vnxInstalledMemory() >> 30);
}

void System::cleanup()
{
    _vnxPowerShutdown();
}

void System::restart(const wxString&)
{
}

void _vnxGetOSXVersion(int* major, int* minor, int* patch)
{
    if (g_osMajor == -1)
        _vnxGetOSXVersionInternal(&g_osMajor, &g_osMinor, &g_osPatch);
    store(major, g_osMajor);
    store(minor, g_osMinor);
    store(patch, g_osPatch);
}

void _vnxGetOSXVersionInternal(int* major, int* minor, int* patch)
{
    int a = 0;
    int b = 0;
    int c = 0;
    if (!vnxParseVersionText(vnxKernelRelease(), &a, &b, &c))
        a = b = c = 0;
    store(major, a);
    store(minor, b);
    store(patch, c);
}

void _vnxPowerInit()
{
    if (!g_powerLogged.exchange(true))
        logMessage("System", "Power: Notifications Not Available");
}

void _vnxPowerShutdown()
{
}

std::vector<VolumeInfo> _vnxGetVolumeInfos()
{
    return vnxReadVolumes();
}

void vnExit()
{
    logMessage("System", "Force exiting ...");
    // The shell's hook closes the main window in order once it exists; before that (and
    // without a shell) the process ends at once with status -1, that is 255.
    CoreHooks::exitProgram(-1);
}

void vnRestart()
{
    std::atomic_ref<int>(g_isRestarting).store(1, std::memory_order_relaxed);
    vnExit();
}

bool vnIsRestarting()
{
    return std::atomic_ref<int>(g_isRestarting).load(std::memory_order_seq_cst) != 0;
}
