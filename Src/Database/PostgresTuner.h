#pragma once

#include <functional>

#include <wx/string.h>

#include "Core/Array.h"

class wxWindow;

// Rewrites the configuration file "postgresql.conf" of a local PostgreSQL installation
// with a fixed set of settings for a single-user tracker (few connections, minimal
// write-ahead logging, no log shipping), restarts the server, and can put back the file
// as it was before the first tuning.
//
// Backups: "postgresql.conf.<port>.vnoriginal" in the user folder (made once per port,
// the source of revert), "postgresql.conf.vnbackup" in the user temporary folder (the
// file before this tuning, restored when the tuned server does not start) and
// "postgresql.conf.<yyyymmdd>.vnbackup" in the server's data folder.
//
// The instance keeps the lines, paths and error text of the last run. One run at a time:
// the dialog runs are modal.
class PostgresTuner
{
public:
    static PostgresTuner m_inst;

    // Called on the GUI thread: runs the tuning or the reverting on a thread-pool task
    // behind a pulsing progress dialog and shows a failure in a message box. Return when
    // the work is done. (Defined with the dialog in the GUI library.)
    static void tune(wxWindow* parent, int port);
    static void revert(wxWindow* parent, int port);

    // The work itself; on false m_error holds the reason.
    bool tune(int port);
    bool revert(int port);

    void setError(const wxString& text);
    bool readConfig();
    bool writeConfig();
    bool tuneConfig(int version, bool is64Bit);
    bool tuneConfigLegacy(int version, bool is64Bit);
    void modifyConfig(const wxString& key, const wxString& value);

    // The message of the last failure; emptied at the start of every tune and revert.
    wxString m_error;
    // The installation's data folder + "/postgresql.conf".
    wxString m_configPath;
    // The user temporary folder + "/postgresql.conf.vnbackup".
    wxString m_backupPath;
    // The configuration file, one item per line, without line ends.
    Array<wxString> m_lines;

    // The wait between attempts to start the server on the old configuration (30 s);
    // tests put in their own. Returns the one it replaces (empty: the real sleep).
    using SleepFn = std::function<void(int milliseconds)>;
    static SleepFn setSleep(SleepFn fn);

    // The texts the tuner writes into the file.
    static const char* const signature;

private:
    // The original backup of that port.
    static wxString originalPath(int port);
};
