#pragma once

#include <functional>
#include <vector>

#include <wx/string.h>

// The PostgreSQL client programs (pg_dump, psql, pg_restore) that backup and restore run.

// The program for the server on `port`: the bin folder of the local installation that
// serves the port (none: the question names "/bin/" + program) (stored as "PostgresBin" of section "Directories" in the GUI settings),
// else the folder the user chose earlier ("PostgresBinAlt" of the main settings, kept with
// its trailing "/"), else what `search` returns when it is given: it is asked with the
// question text and returns an existing file's path or an empty text. Not found: empty,
// with status 3.
wxString getPostgresEXEPath(int port, const wxString& program, int& status,
                            const std::function<wxString(const wxString& question)>& search = {});

// The question shown when the program is not found.
wxString postgresProgramQuestion(const wxString& candidate);

// One run of a client program: its full path and its arguments, each one argument; the
// password reaches the program only through its own environment.
struct BackupCommand
{
    wxString program;
    std::vector<wxString> arguments;
    wxString password;

    // The program and its arguments joined by blanks, for messages.
    wxString text() const;
};

struct BackupCommandResult
{
    bool started = false;
    int exitCode = -1;
    std::vector<wxString> output;
    std::vector<wxString> errors;
    wxString reason; // why it could not start
};

// Runs the command directly (no shell) and waits for it. The child's environment is this
// process's, with PGPASSWORD replaced by the command's password; this process's own
// environment is never changed.
BackupCommandResult runBackupCommand(const BackupCommand& command);

// How the worker runs its commands: runBackupCommand by default; the dialog routes them
// through the GUI thread.
using BackupCommandRunner = std::function<BackupCommandResult(const BackupCommand&)>;
