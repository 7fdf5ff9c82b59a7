#pragma once

#include <sys/time.h>

#include <wx/string.h>

#include "Core/Exception.h"

// The client sockets under every network exchange of the program: HTTP, POP3, downloads
// and the poker client's local table API.
//
// A connected socket is non-blocking for its whole life, so every read and write is
// preceded by a wait (canRead / canWrite) with the caller's time-out in milliseconds;
// 0xFFFFFFFF means no limit. Connect failures return false with a text in lastError;
// read and write failures throw Exception (SocketCloseException when the peer closed and
// throwOnClose is set).
//
// Threading: a socket is used by one thread at a time; nothing here takes a lock.
class Socket
{
public:
    static constexpr unsigned noTimeout = 0xFFFFFFFFu;

    Socket();
    virtual ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    virtual void close();
    // True when the descriptor becomes readable / writable within ms; *error (may be
    // null) is 0 after a time-out, -1 for a closed socket, errno otherwise.
    virtual bool canRead(int* error, unsigned ms) const;
    virtual bool canWrite(int* error, unsigned ms) const;
    virtual void purge() {}
    virtual void flush() {}
    // One receive of at most size bytes; 0 at end of stream (the socket is closed then).
    virtual int read(void* buffer, int size);
    // One send; may send fewer bytes than asked (callers loop).
    virtual int write(const void* data, int size);

    int getSocket() const { return m_socket; }
    // -1 when the result is -1 and errno is neither EAGAIN nor EINPROGRESS, else 0.
    int checkError(int result) const;
    // Null for noTimeout (no limit), otherwise the timeval filled with ms.
    static timeval* setTimevalFromMS(timeval* tv, unsigned ms);

    bool throwOnClose = false;

protected:
    int m_socket = -1;
};

// An IPv4 TCP client connection with a connect time-out.
class TcpSocket : public Socket
{
public:
    virtual bool connect(const wxString& host, unsigned port, unsigned timeoutMs);
    virtual wxString getSocketInfo();

    // The reason of the last failed connect or TLS set-up; kept as it was on success.
    wxString lastError;
};
