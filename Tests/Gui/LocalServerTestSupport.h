#pragma once

// What the tests of the local server share: whether this computer can run one for them,
// and another program's server holding a port.

#include <cstdio>
#include <string>

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <wx/filefn.h>
#include <wx/string.h>

#include "Database/PostgresService.h"
#include "Gui/LocalServerSetup.h"

// Why a local server cannot be made here, or null when it can: the server programs are
// needed, and as root the user "postgres" and the root tool that runs the server as it.
inline const char* localServerUnavailable()
{
    if (LocalServerSetup::serverProgramsFolder().empty())
        return "the PostgreSQL server programs are not installed";
    if (geteuid() == 0 && (!getpwnam("postgres") || !wxFileExists(VN_BINARY_DIR "/Velvane4Helper")))
        return "as root the server runs as the user postgres through the root tool";
    return nullptr;
}

// Another program's server on a port: a listener on the loopback address and a socket
// file in the socket folder, as a PostgreSQL server of someone else would hold them.
class ForeignServer
{
public:
    explicit ForeignServer(int port)
        : m_socketFile(wxString::Format("%s/.s.PGSQL.%d", PostgresService::socketFolder(), port).ToStdString())
    {
        m_tcp = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int yes = 1;
        setsockopt(m_tcp, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        m_ok = bind(m_tcp, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(m_tcp, 16) == 0;
        m_unix = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un local{};
        local.sun_family = AF_UNIX;
        std::snprintf(local.sun_path, sizeof local.sun_path, "%s", m_socketFile.c_str());
        m_ok = m_ok && bind(m_unix, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 && listen(m_unix, 16) == 0;
    }
    ~ForeignServer()
    {
        close(m_tcp);
        close(m_unix);
        unlink(m_socketFile.c_str());
    }
    bool ok() const { return m_ok; }

private:
    std::string m_socketFile;
    int m_tcp = -1;
    int m_unix = -1;
    bool m_ok = false;
};
