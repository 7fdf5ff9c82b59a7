#pragma once

#include <wx/string.h>

#include "Net/Socket.h"

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

// A TLS client over TcpSocket: TLS 1.2 or newer, the server name sent (SNI) and the
// peer's certificate checked against the trusted roots (the system's store plus the file
// of the setting Network/CAFile) and against the host name given to connect.
//
// Handshake failures return false with lastError; for a refused certificate the text
// begins "TLS/SSL handshake rval:" and carries OpenSSL's reason. Reads and writes that
// the TLS layer cannot complete yet return 0 and the caller retries after a wait.
//
// Threading: one thread at a time per socket; OpenSSL is initialised once per process
// under a one-time guard, and its error queue is per thread.
class SslSocket : public TcpSocket
{
public:
    SslSocket();
    ~SslSocket() override;

    void close() override;
    int read(void* buffer, int size) override;
    int write(const void* data, int size) override;
    // TCP connect to host:port, then the handshake with host as the expected name.
    bool connect(const wxString& host, unsigned port, unsigned timeoutMs) override;
    wxString getSocketInfo() override;
    // True at once when decrypted bytes are waiting, else the descriptor's readability.
    virtual bool canRead(unsigned ms) const;
    using TcpSocket::canRead;

    // The handshake over the connected descriptor; any earlier TLS state is dropped
    // first, so it also upgrades a plain connection (STLS, a proxy tunnel).
    bool sslConnect();
    // The text of a failed TLS call with its queued OpenSSL errors.
    wxString getSslError(int result);

    // The name the certificate must carry; connect sets it, a tunnel sets it itself.
    void setHostName(const wxString& host) { m_hostName = host; }
    const wxString& getHostName() const { return m_hostName; }

private:
    void releaseTls();

    wxString m_hostName;
    SSL* m_ssl = nullptr;
    SSL_CTX* m_ctx = nullptr;
};

// Whether the socket has bytes for the next read within ms: for a TLS socket also those
// the TLS layer already decrypted, which leave the descriptor quiet.
bool socketCanRead(const Socket* socket, unsigned ms);
