#pragma once

#include <functional>

#include <wx/string.h>

class wxFlexGridSizer;
class wxTextCtrl;
class wxWindow;

class wxWindow;

// What the database dialogs share: their message boxes, the built-in passwords of the
// server account, the test of whether a server is this computer, and the short-lived
// connections they test parameters with. GUI thread, except where a function says so.
namespace DatabaseDialogs
{
// The program's message box with the standard button captions.
int box(const wxString& text, const wxString& caption, int style, wxWindow* parent);

// The password with which a new local server account is created (setting
// "Default.Postgres.FactoryPassword" of group "Database"), and the second built-in
// candidate ("Default.Postgres.AlternatePassword").
wxString factoryPassword();
wxString alternatePassword();

// Whether the server names this computer ("localhost", "127.0.0.1" or "::1", letter
// case ignored). The built-in passwords are only ever sent to such a server: every copy
// of the program carries them.
bool isThisComputer(const wxString& server);

// The password to use for what the user typed: an empty field becomes the factory
// password for a server on this computer and stays empty for any other.
wxString passwordFor(const wxString& server, const wxString& typed);

// Connects to the maintenance database "postgres", else "template1", and closes the
// connection again; true when one of them answered. Any thread.
bool tryMaintenance(const wxString& server, int port, const wxString& user, const wxString& password,
                    wxString& error);

// Runs the work off the GUI thread while the windows keep repainting (no user input is
// taken meanwhile); the work runs directly when no thread can be made.
void runResponsive(const std::function<void()>& work);

// Whether the configured entry's database is in use: a pooled connection to it is held,
// or it is the active database.
bool isInUse(const wxString& name);

// The content of a quoted SQL identifier: every double quote doubled.
wxString identifierContent(const wxString& name);

// Whether a manual import runs or automatic import is not stopped.
bool isImporting();

// The server, port, user and password fields of the database dialogs, filled with the
// default server's values, in their two-column grid.
wxFlexGridSizer* serverFields(wxWindow* area, wxTextCtrl*& server, wxTextCtrl*& port, wxTextCtrl*& user,
                              wxTextCtrl*& password);
} // namespace DatabaseDialogs
