// Linked into every test program; set up before main.
//
// The display: under the test command each test is handed an X display of its own (the
// test environment starts one Xvfb per parallel test and ctest hands them out as the
// "displays" resource), so that the windows, pointer, clipboard and stacking order of one
// test never meet those of another. It is set before main, so the toolkit and every
// program a test starts use it. Run without the hand-out (plain ctest or the program by
// hand), a test keeps the DISPLAY it was given.
//
// A crash: a test that dies of a fatal signal writes its stack to standard error first,
// so that a crash in a run on another machine can be traced from the output alone, then
// dies of the same signal.

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// "id:93,slots:1" → "93"; empty when the text is not of that form.
std::string displayId(const char* allocation)
{
    const std::string text = allocation ? allocation : "";
    if (text.compare(0, 3, "id:") != 0)
        return std::string();
    const size_t comma = text.find(',');
    const std::string id = text.substr(3, comma == std::string::npos ? std::string::npos : comma - 3);
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos)
        return std::string();
    return id;
}

const bool g_displaySet = [] {
    if (!std::getenv("CTEST_RESOURCE_GROUP_COUNT"))
        return false;
    const std::string id = displayId(std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAYS"));
    if (id.empty())
        return false;
    return setenv("DISPLAY", (":" + id).c_str(), 1) == 0;
}();

void writeText(const char* text)
{
    const ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

void onFatalSignal(int signal)
{
    // Only calls that are safe in a signal handler (backtrace is loaded before).
    writeText("\n*** Fatal signal ");
    writeText(signal == SIGSEGV ? "SIGSEGV" : signal == SIGBUS ? "SIGBUS" : signal == SIGFPE ? "SIGFPE"
              : signal == SIGILL ? "SIGILL" : "SIGABRT");
    writeText(" in the test program; its stack:\n");
    void* frames[64];
    const int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    // The handler was reset on entry: the same signal now ends the program as it would have.
    raise(signal);
}

const bool g_crashHandlerSet = [] {
    // backtrace loads its unwinder on first use, which must not happen inside the handler.
    void* warm[1];
    backtrace(warm, 1);
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = &onFatalSignal;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        sigaction(signal, &action, nullptr);
    return true;
}();
}
