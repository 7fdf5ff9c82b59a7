#pragma once

#include <functional>

#include <wx/string.h>

class wxWindow;

// The core sits below the GUI and the application shell, but a few of its failures must
// reach the user or end the program: the full-disk box of the log, the settings' error
// boxes, the forced exit, the message dialog and the notification popup. The shell
// installs these hooks at start-up; tests install their own. Until a hook is installed a
// safe default runs (see CoreHooks.cpp).
namespace CoreHooks
{
// Shows a message box: HTML text, caption, wx style flags (wxOK, wxICON_ERROR, ...).
// Returns the answer (wxOK, wxYES, wxNO or wxCANCEL).
using MessageBoxFn = std::function<int(const wxString& text, const wxString& caption, int style)>;

// Ends the program at once (vnExit); the argument is the process exit status to use
// when no main window can close in order.
using ExitFn = std::function<void(int status)>;

// One message box as wxMessageBoxVN3 shows it on the GUI thread.
struct MessageDialogRequest
{
    const wxWindow* parent = nullptr;
    wxString message;
    wxString caption;
    int style = 0;
    bool allowOptOut = false;
    int timeout = 0; // seconds until the box answers OK by itself; 0: never
    wxString okCaption;
    wxString cancelCaption;
    wxString yesCaption;
    wxString noCaption;
};

// Shows the message dialog modally on the GUI thread and returns the pressed button's
// bit (or the dialog's other results). The shell installs the program's message dialog;
// tests install an answer provider that answers for the user.
using MessageDialogFn = std::function<int(const MessageDialogRequest& request)>;

// Whether message boxes are off for good: the main window is closing or a forced exit
// was requested.
using ShellClosingFn = std::function<bool()>;

// The main window, or null before it exists and after it is gone.
using MainWindowFn = std::function<wxWindow*()>;

// Creates the notification popup on a top-level window: identifier, HTML page, display
// time in milliseconds (0: until closed), placement flags and the value for its HTML
// panel. The popup manages its own life. GUI thread.
using NotifierFn = std::function<void(wxWindow* topLevel, int id, const wxString& html, int displayMs,
                                      int placement, int value)>;

// Opens a web address in the system's default browser; returns whether it was handed on.
using OpenUrlFn = std::function<bool(const wxString& url)>;

// Installs a hook and returns the one it replaces (empty for the default).
MessageBoxFn setMessageBox(MessageBoxFn fn);
ExitFn setExit(ExitFn fn);
MessageDialogFn setMessageDialog(MessageDialogFn fn);
ShellClosingFn setShellClosing(ShellClosingFn fn);
MainWindowFn setMainWindow(MainWindowFn fn);
NotifierFn setNotifier(NotifierFn fn);
OpenUrlFn setOpenUrl(OpenUrlFn fn);

// Calls the installed hooks.
int messageBox(const wxString& text, const wxString& caption, int style);
void exitProgram(int status);
// Without a dialog the request goes to standard error and is answered as Escape would
// answer it: Cancel when offered, else No when offered, else OK.
int showMessageDialog(const MessageDialogRequest& request);
// False until the shell says otherwise.
bool isShellClosing();
// Null until the shell installs its main window.
wxWindow* mainWindow();
// Without a notifier nothing is shown.
void showNotifier(wxWindow* topLevel, int id, const wxString& html, int displayMs, int placement, int value);
// Default: the desktop's opener (xdg-open); a message box tells when there is none.
bool openUrl(const wxString& url);
}
