#pragma once

#include <functional>

#include <wx/string.h>

class PostgresService;

// The local PostgreSQL server of this platform: the distribution's PostgreSQL programs
// and a cluster made with initdb in the user's Data folder. Nothing is downloaded.
//
// When the program runs as root the cluster is made and run through the root tool
// (Velvane4Helper), which runs the server programs as the system user "postgres" on a
// cluster folder that user owns; otherwise the programs run directly as the user, who
// then owns the cluster. No window is shown here; callers tell the user.
class LocalServerSetup
{
public:
    LocalServerSetup() = delete;

    // The superuser password proposed for a new local server: setting
    // Database/Default.Postgres.SetupPassword (stored scrambled or plain), default
    // defaultSetupPassword.
    static wxString setupPassword();
    static void setupPassword(const wxString& password);
    // The built-in value serves only to read settings written before set-up made a
    // password of its own for each new server.
    static const char* const defaultSetupPassword;
    // A new superuser password for a server being set up: 24 characters from the
    // system's random source. Throws std::runtime_error when the source cannot be read.
    static wxString newSetupPassword();

    // The folder of the server programs: `pg_config --bindir` when it holds initdb, else
    // the newest /usr/lib/postgresql/<major>/bin that does; empty when there is none.
    // VN_PG_BINDIR overrides.
    static wxString serverProgramsFolder();
    // The version of the programs as the server form shows it ("15"; "9.6" below 10),
    // from "initdb --version"; empty when it cannot be run.
    static wxString serverVersionText(const wxString& programsFolder);
    // "9.6.2" -> "9.6", "12.4" -> "12", "" or "9" -> "9.0".
    static wxString versionForForm(const wxString& number);

    // The first port from `first` on that no registered local server uses and that no
    // other server of this computer listens on (TCP on the loopback address, or a socket
    // file in the socket folder).
    static int choosePort(int first = 5432);
    static bool portInUse(int port);

    // Where a new local server goes: "<user Data folder>/PostgreSQL". When the program
    // runs as root and the system user "postgres" cannot reach that folder, the folder
    // "Velvane 4" under that user's home folder takes its place.
    static wxString proposedInstallFolder();
    // Whether every folder above the path may be passed through by the user of the uid.
    static bool reachableBy(const wxString& path, unsigned int uid, unsigned int gid);

    // Makes the cluster of a new local server in the folder (its "data" sub-folder) with
    // the superuser and password, listening on the port, and records it in the local
    // server registry. When another program took the port since it was proposed, the
    // server is set up on the next free port, given back in `port`. False with a reason
    // in error.
    static bool installCluster(const wxString& programsFolder, const wxString& folder, const wxString& user,
                               const wxString& password, int& port, wxString& error);

    // Records an installation made here in the local server registry, in the form the
    // root tool writes ("[PostgreSQL/postgresql-<major>-<port>]" with its version,
    // folders, service id and port), replacing an entry of the same name.
    static void registerInstallation(const wxString& version, const wxString& major, const wxString& folder,
                                     int port);

    // Whether the server name reaches this computer's own servers ("localhost",
    // "127.0.0.1", "::1", empty, or a socket folder).
    static bool isLocalServer(const wxString& server);
    // Starts the registered local server on the port when it does not run and waits up
    // to `waitMs` for its socket. True when it runs afterwards; false with a reason in
    // error (the port held by another program, or the server's own log line of why it
    // did not start). A port no registered server uses gives false with an empty error.
    static bool ensureRunning(int port, wxString& error, int waitMs = 30000);
    // Whether the registered local server of the port does not run and another program
    // holds that port.
    static bool portTakenByOther(int port);
    // Moves the registered local server of `from` to the port `to` while it does not
    // run: its configuration file, its registry entry, and the default server and every
    // database entry that reach it through this computer's own servers. False with a
    // reason in error.
    static bool moveToPort(int from, int to, wxString& error);
    // Stops the registered local server on the port (tests, and the removal of a server).
    static bool stop(int port, wxString& error);

    // Runs the work on a thread of its own while the GUI thread goes on processing
    // events, and returns when it is done (long server operations started from the GUI
    // thread). Without a thread the work runs on the caller's.
    static void runWhileResponsive(const std::function<void()>& work);

private:
    static bool runAsRoot();
};
