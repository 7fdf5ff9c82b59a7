#pragma once

// Another program's server on a port, for the tests of a local server whose port is taken.

#include <cstdio>
#include <string>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <wx/string.h>

#include "Database/PostgresService.h"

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
