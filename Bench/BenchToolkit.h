#pragma once

#include <cstdlib>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

// Starts the toolkit once for a benchmark program that draws windows; false without a
// display (the benchmark then skips).
inline bool startToolkit()
{
    static const bool started = [] {
        if (wxTheApp)
            return true;
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            return false;
        setenv("GDK_BACKEND", "x11", 0);
        wxApp::SetInstance(new wxApp);
        static int argc = 1;
        static char arg0[] = "vnbench";
        static char* argv[] = {arg0, nullptr};
        if (!wxEntryStart(argc, argv))
            return false;
        delete wxLog::SetActiveTarget(new wxLogStderr);
        return wxTheApp->CallOnInit();
    }();
    return started;
}
