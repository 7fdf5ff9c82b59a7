#pragma once

#include <functional>

#include <wx/string.h>

// The core sits below the GUI and the application shell, but a few of its failures must
// reach the user or end the program: the full-disk box of the log, the settings' error
// boxes, the forced exit. The shell installs these hooks at start-up; tests install their
// own. Until a hook is installed a safe default runs (see CoreHooks.cpp).
namespace CoreHooks
{
// Shows a message box: HTML text, caption, wx style flags (wxOK, wxICON_ERROR, ...).
// Returns the answer (wxOK, wxYES, wxNO or wxCANCEL).
using MessageBoxFn = std::function<int(const wxString& text, const wxString& caption, int style)>;

// Ends the program at once (vnExit); the argument is the process exit status to use
// when no main window can close in order.
using ExitFn = std::function<void(int status)>;

// Installs a hook and returns the one it replaces (empty for the default).
MessageBoxFn setMessageBox(MessageBoxFn fn);
ExitFn setExit(ExitFn fn);

// Calls the installed hooks.
int messageBox(const wxString& text, const wxString& caption, int style);
void exitProgram(int status);
}
