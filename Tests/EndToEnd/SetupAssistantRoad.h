#pragma once

// How a road test answers the setup assistant that a first run of the real Velvane4 opens:
// the configuration wrapper ("Setup Assistant", the pages of every step) is walked with
// Return, which presses its default button (Next, and Finish on the summary), and the
// assistant itself ("Setup Assistant" too, its rows) is closed with its close box once its
// rows have run. Which of the two is up is read from the program's log.

#include <string>
#include <thread>

#include "Support/ProgramRoad.h"

namespace SetupAssistantRoad
{
inline const char* const kTitle = "Setup Assistant";

// The first run's questions and set-up forms a new user accepts with Return (the others,
// Escape): the server and database forms keep the values they propose.
inline bool acceptedOnFirstRun(const std::string& title)
{
    for (const char* accepted : {"Install PostgreSQL?", "Configuration Warning", "Configure PostgreSQL Installation",
                                 "Configure PostgreSQL Database", "PostgreSQL Database Success"})
        if (title == accepted)
            return true;
    return false;
}

// Whether the wrapper is open: it opened and no "Setup Assistant" dialog closed since.
inline bool wrapperOpen(const wxString& mainLog)
{
    return ProgramRoad::countLines(mainLog, "::wdConfigWrapper]") >
           ProgramRoad::countLines(mainLog, "Closing Dialog: Setup Assistant");
}

// Whether every row the first run confirmed has run to its end.
inline bool rowsDone(const wxString& mainLog)
{
    return ProgramRoad::countLines(mainLog, "[wdSetupAssistant] Completed: ") > 0 &&
           ProgramRoad::countLines(mainLog, "[wdSetupAssistant] Starting: ") ==
               ProgramRoad::countLines(mainLog, "[wdSetupAssistant] Completed: ") &&
           ProgramRoad::countLines(mainLog, "[wdSetupAssistant] Completed: Configure Replayer") > 0;
}

// One answer to a shown "Setup Assistant" window: Return on the wrapper, the close box on
// the assistant once its rows are done (nothing while they run).
inline void answer(Display* display, Window window, const wxString& mainLog)
{
    if (wrapperOpen(mainLog))
    {
        ProgramRoad::xdotool({"windowfocus", "--sync", std::to_string(window)});
        ProgramRoad::xdotool({"key", "Return"});
    }
    else if (rowsDone(mainLog) || ProgramRoad::countLines(mainLog, "::wdConfigWrapper]") == 0)
    {
        ProgramRoad::closeBox(display, window);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
}
} // namespace SetupAssistantRoad
