#pragma once

#include <cstdint>
#include <mutex>

#include <wx/string.h>

#include "Core/Array.h"

class vnxAuthorize;

// One local PostgreSQL installation, as the installation registry lists it, and the
// process-wide list of them. Values are copies; the list changes only by load.
//
// Starting, stopping, installing and the other changes go through the root tool
// (vnxSystemHelper) under the caller's authorization.
class PostgresService
{
public:
    // major << 16 | minor << 8 | patch; -1 for no installation.
    int m_version = -1;
    bool m_is64Bit = false;
    // Without a trailing separator.
    wxString m_installationDirectory;
    wxString m_dataDirectory;
    wxString m_serviceId;
    uint16_t m_port = 0;

    static Array<PostgresService> m_services;
    static std::recursive_mutex m_services_cs;

    // Rebuilds the list from the registry file.
    static void load();
    static int getPostgresServiceCount();
    // A copy of the installation at the index (0 to the count minus 1).
    static PostgresService getPostgresService(int index);
    // The first installation on the port, or -1 / a value with version -1.
    static int getPostgresServiceIdxByPort(uint16_t port);
    static PostgresService getPostgresServiceByPort(uint16_t port);

    static bool install(const wxString& installer, const wxString& prefix, const wxString& account,
                        const wxString& password, int port, vnxAuthorize* authorize);
    static bool uninstall(const PostgresService& installation, vnxAuthorize* authorize);
    // After success what the tool reported of the run becomes the file at the log file
    // path (written privately, 0600, and renamed over an older file).
    static bool upgrade(const PostgresService& oldInstallation, const PostgresService& newInstallation,
                        const wxString& password, const wxString& logFile, vnxAuthorize* authorize);
    // Vacuums every database of the installation's running server; false (logged with the
    // tool's reason) when the server is not running or the vacuum failed.
    static bool vacuum(const PostgresService& installation, const wxString& password, const wxString& logFile,
                       vnxAuthorize* authorize);

    // "9.6.24-1", "12.5", "10": up to three parts cut off the front at "." (or at "-"
    // when no "." is left), each a decimal number or 0.
    void setVersion(const wxString& text);
    // "%d.%d.%d" and "%d.%d".
    wxString getVersionString() const;
    wxString getVersionStringShort() const;

    // Whether this installation's own server runs on its port: the postmaster.pid of its
    // data folder names a live process, the data folder and the port, and the socket of
    // the port exists. A socket or listener of another server on the port is not ours.
    // Only a data folder this process may not look into falls back to the socket alone.
    bool isRunning() const;
    // Whether some other program holds the port (a socket file in the socket folder or a
    // listener on the loopback address) while this installation's server does not run.
    bool isPortTakenByOther() const;
    // Whether anything listens on the port: a socket file in the socket folder, or a TCP
    // listener on 127.0.0.1.
    static bool portInUse(int port);
    // The line of the server's own log ("<installation>/server.log") that says why it
    // stopped or did not start: its last PANIC, else its last FATAL or ERROR line; empty
    // when there is none.
    wxString lastServerLogError() const;
    // Why the local server on the port went: lastServerLogError of the registered
    // installation on that port while its server does not run; empty when none is
    // registered there, it runs, or its log says nothing.
    static wxString stoppedServerReason(int port);
    // Runs "postgres.ctl" with the action through the tool; on success waits one second
    // for the server before returning. Failures are logged.
    bool startService(vnxAuthorize* authorize) const;
    bool stopService(vnxAuthorize* authorize) const;
    bool restartService(vnxAuthorize* authorize) const;

    // The registry file: set here, else VN_POSTGRES_REGISTRY, else
    // "/etc/postgres-reg.ini", where the root tool registers the installations it makes.
    static wxString registryPath();
    static void setRegistryPath(const wxString& path);
    // The servers' socket folder: set here, else "/tmp".
    static wxString socketFolder();
    static void setSocketFolder(const wxString& folder);

private:
    static void loadPostgresReg();
    bool control(const char* action, const char* failure, vnxAuthorize* authorize) const;
};
