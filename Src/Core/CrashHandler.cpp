// The fatal-signal handler behind vnx::ExceptionHandler. Linux writes no crash report for
// a program unless the system is configured for core files, so the program writes its
// own: "<program>_<YYYY-MM-DD>-<hhmmss>.crash" in the crash report folder, holding the
// application, the signal, the thread and a backtrace. Log::checkCrashLogs collects
// these reports at the next start.
//
// Everything the handler needs is prepared by install(): the folder and names as bytes,
// the zone offset, and the backtrace machinery (whose first call may load a library).
// The handler itself only uses async-signal-safe calls (open, write, read, close,
// time, backtrace_symbols_fd, sigaction, raise), then lets the default action end the
// process, so that the exit status and any core file are what they would have been.
#include "Core/System.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <wx/filefn.h>

#include "Core/FileFunctions.h"

namespace
{
constexpr std::array<int, 5> kFatalSignals {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

char g_folder[4096];
char g_prefix[64];
char g_application[128];
char g_version[64];
char g_logFile[4096];
long g_zoneOffset = 0; // seconds east of UTC when installed
std::atomic<bool> g_installed {false};
std::atomic<int> g_handling {0};
struct sigaction g_previous[kFatalSignals.size()];

// An alternate stack, so that a stack overflow still gets its report.
alignas(16) char g_altStack[64 * 1024];

// Small formatting helpers that allocate nothing.
class Text
{
public:
    void add(const char* text)
    {
        while (*text && m_length + 1 < sizeof m_buffer)
            m_buffer[m_length++] = *text++;
        m_buffer[m_length] = '\0';
    }
    void number(long value, int width = 0)
    {
        char digits[24];
        int count = 0;
        const bool negative = value < 0;
        unsigned long magnitude = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
        do
        {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0 && count < 23);
        while (count < width && count < 23)
            digits[count++] = '0';
        if (negative)
            add("-");
        char out[2] = {0, 0};
        while (count > 0)
        {
            out[0] = digits[--count];
            add(out);
        }
    }
    const char* c_str() const { return m_buffer; }
    size_t length() const { return m_length; }

private:
    char m_buffer[4608] = {};
    size_t m_length = 0;
};

void copyBytes(char* target, size_t size, const char* source)
{
    std::strncpy(target, source, size - 1);
    target[size - 1] = '\0';
}

void writeAll(int fd, const char* data, size_t length)
{
    while (length > 0)
    {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        length -= static_cast<size_t>(written);
    }
}

void writeText(int fd, const Text& text)
{
    writeAll(fd, text.c_str(), text.length());
}

const char* signalName(int signal)
{
    switch (signal)
    {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

// Civil date from days since 1970-01-01 (proleptic Gregorian), without the C library's
// time-zone machinery, which takes locks.
void civilFromDays(long days, long& year, long& month, long& day)
{
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

// "YYYY-MM-DD-hhmmss" in the local time of installation.
void appendStamp(Text& text)
{
    const long local = static_cast<long>(::time(nullptr)) + g_zoneOffset;
    long days = local / 86400;
    long seconds = local % 86400;
    if (seconds < 0)
    {
        seconds += 86400;
        --days;
    }
    long year = 0, month = 0, day = 0;
    civilFromDays(days, year, month, day);
    text.number(year, 4);
    text.add("-");
    text.number(month, 2);
    text.add("-");
    text.number(day, 2);
    text.add("-");
    text.number(seconds / 3600, 2);
    text.number(seconds / 60 % 60, 2);
    text.number(seconds % 60, 2);
}

void appendThreadName(Text& text)
{
    const int fd = ::open("/proc/thread-self/comm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char name[64];
    const ssize_t read = ::read(fd, name, sizeof name - 1);
    ::close(fd);
    if (read <= 0)
        return;
    name[read] = '\0';
    if (char* end = std::strchr(name, '\n'))
        *end = '\0';
    text.add(" \"");
    text.add(name);
    text.add("\"");
}

void writeReport(int signal, const siginfo_t* info)
{
    Text path;
    path.add(g_folder);
    path.add("/");
    path.add(g_prefix);
    path.add("_");
    appendStamp(path);
    path.add(".crash");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;

    Text head;
    head.add("Application: ");
    head.add(g_application);
    head.add("\nVersion: ");
    head.add(g_version);
    head.add("\nProcess: ");
    head.number(static_cast<long>(::getpid()));
    head.add("\nSignal: ");
    head.number(signal);
    head.add(" (");
    head.add(signalName(signal));
    head.add(")");
    if (info && (signal == SIGSEGV || signal == SIGBUS))
    {
        head.add(" at address ");
        head.number(static_cast<long>(reinterpret_cast<uintptr_t>(info->si_addr)));
    }
    head.add("\nThread: ");
    head.number(static_cast<long>(::syscall(SYS_gettid)));
    appendThreadName(head);
    head.add("\nBacktrace:\n");
    writeText(fd, head);

    void* frames[128];
    const int count = ::backtrace(frames, 128);
    ::backtrace_symbols_fd(frames, count, fd);
    ::close(fd);

    if (g_logFile[0] != '\0')
    {
        const int log = ::open(g_logFile, O_WRONLY | O_APPEND | O_CLOEXEC);
        if (log >= 0)
        {
            Text line;
            line.add("Crash: signal ");
            line.number(signal);
            line.add(" (");
            line.add(signalName(signal));
            line.add("), report ");
            line.add(path.c_str());
            line.add("\n");
            writeText(log, line);
            ::close(log);
        }
    }
}

void restoreDefault(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

void onFatalSignal(int signal, siginfo_t* info, void*)
{
    // A fault while writing the report (or in a second thread at once) must not loop.
    if (g_handling.fetch_add(1) == 0)
    {
        const int savedErrno = errno;
        writeReport(signal, info);
        errno = savedErrno;
    }
    restoreDefault(signal);
    ::raise(signal);
}

long currentZoneOffset()
{
    const time_t now = ::time(nullptr);
    struct tm local {};
    ::localtime_r(&now, &local);
    return local.tm_gmtoff;
}

wxString withoutSpaces(const char* text)
{
    wxString out = wxString::FromUTF8(text ? text : "");
    out.Replace(" ", "");
    return out;
}
}

namespace vnx
{
void ExceptionHandler::install(const char* application, const char* version, const wchar_t* folder)
{
    const wxString folderText(folder ? folder : L"");
    if (!folderText.empty() && !wxDirExists(folderText))
        vnMkPath(folderText);
    // Reports hold the program's memory addresses, thread names and the log's last
    // lines: the folder is the user's alone, and an older one is closed on start.
    if (!folderText.empty())
        vnxMakePrivateTree(folderText);
    copyBytes(g_folder, sizeof g_folder, folderText.utf8_str());
    copyBytes(g_prefix, sizeof g_prefix, withoutSpaces(application).utf8_str());
    copyBytes(g_application, sizeof g_application, application ? application : "");
    copyBytes(g_version, sizeof g_version, version ? version : "");
    g_zoneOffset = currentZoneOffset();

    void* warmUp[2];
    ::backtrace(warmUp, 2);

    stack_t stack {};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    ::sigaltstack(&stack, nullptr);

    for (size_t i = 0; i < kFatalSignals.size(); ++i)
    {
        struct sigaction action {};
        action.sa_sigaction = &onFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ::sigaction(kFatalSignals[i], &action, g_installed ? nullptr : &g_previous[i]);
    }
    g_installed = true;
}

void ExceptionHandler::remove()
{
    if (!g_installed.exchange(false))
        return;
    for (size_t i = 0; i < kFatalSignals.size(); ++i)
        ::sigaction(kFatalSignals[i], &g_previous[i], nullptr);
}

void ExceptionHandler::install_thread(const wchar_t* threadName)
{
    // The kernel's thread name is what the report reads back; it holds 15 bytes.
    if (threadName)
    {
        char name[16];
        copyBytes(name, sizeof name, wxString(threadName).utf8_str());
        ::pthread_setname_np(::pthread_self(), name);
    }
    // Each thread needs the alternate stack of its own for a stack overflow to be
    // reported; threads share the signal dispositions.
    static thread_local char threadStack[64 * 1024];
    stack_t stack {};
    stack.ss_sp = threadStack;
    stack.ss_size = sizeof threadStack;
    ::sigaltstack(&stack, nullptr);
}

void ExceptionHandler::set_callback(Callback)
{
    // Nothing the handler may call is safe to hand to a callback; the report and the line
    // in the log file take its place.
}

void ExceptionHandler::set_logfile(const wchar_t* path)
{
    copyBytes(g_logFile, sizeof g_logFile, wxString(path ? path : L"").utf8_str());
}

const char* ExceptionHandler::folder()
{
    return g_folder;
}

wxString ExceptionHandler::reportFolder(const wxString& userDirectory)
{
    const wxString overridden = wxGetenv("VN_CRASH_REPORT_DIR");
    if (!overridden.empty())
        return overridden;
    return userDirectory + "/CrashReports";
}
}
