#pragma once

#include <wx/string.h>

class wxWindow;

// Helpers shared by the main window's source files.
namespace WindowMainInternal
{
// The component of the main window's log lines.
inline const char* const kComponent = "WindowMain";
// The end of the main window's title while no database is active.
inline const char* const kNoDatabaseTitle = " - No Database Active";

// Logs "<what> not available" once per text: a part of the program the main
// window calls is not in this build, and the step is skipped.
void logNotAvailable(const wxString& what);

// A message box without opt-out, with the standard button captions, answering
// OK when it is not shown.
int messageBox(const wxString& message, const wxString& caption, int style, const wxWindow* parent);

// The import states through WindowMain::services() (stopped and not running
// without them).
int autoImportState();
bool manualImportRunning();

// Sets the application's main-window-closing flag (or the window's own without
// one).
void setMainWindowClosing();
} // namespace WindowMainInternal
