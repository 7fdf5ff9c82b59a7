// The price of a log line: nothing but a flag test while logging is off, and a
// formatted, flushed line while it is on.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <wx/filefn.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"

static void BM_LogMessageOff(benchmark::State& state)
{
    // Logging has to be off here whatever ran before. The texts are built ahead of the loop, so
    // their conversion is not timed.
    logShutdownForTests();
    const wxString component("Options");
    const wxString text("Error: Failed to Read: General/Logging");
    for (auto _ : state)
        logMessage(component, text);
}
BENCHMARK(BM_LogMessageOff);

static void BM_LogMessageOn(benchmark::State& state)
{
    char folder[] = "/tmp/vnbench-XXXXXX";
    if (!::mkdtemp(folder))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    Options::setUserDirectory(folder);
    ApplicationOptions::setLoggingOverride(true);
    // Any log left open is closed first, so that logInit starts afresh with the new user folder
    // and the override already set.
    logShutdownForTests();
    logInit(true);
    const wxString component("Options");
    const wxString text("Error: Failed to Read: General/Logging");
    for (auto _ : state)
        logMessage(component, text);
    // The log is closed before its files are removed. wxRmdir takes only empty folders, hence the
    // order: files, Logs, then the folder around it.
    logShutdownForTests();
    ApplicationOptions::setLoggingOverride(false);
    const std::string logs = std::string(folder) + "/Logs";
    wxRemoveFile(logs + "/Velvane4.log");
    wxRemoveFile(logs + "/VelvaneHud4.log");
    wxRmdir(logs);
    wxRmdir(folder);
    Options::setUserDirectory(wxString());
}
BENCHMARK(BM_LogMessageOn);
