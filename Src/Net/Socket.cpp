/*
 * Implements the plain TCP layer on which the TLS socket builds. Connecting resolves the host,
 * makes the descriptor non-blocking and waits for the outcome with poll; after that, callers wait
 * for readiness before each read or write. The descriptor is the shared state: -1 means closed,
 * and waits on it fail at once. End of stream closes the socket from inside read.
 */
#include "Net/Socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <mutex>

#include "Net/Dns.h"

namespace
{
// A peer that closes while we send would otherwise end the program with SIGPIPE: the TLS
// layer writes with write(2), where MSG_NOSIGNAL cannot be passed.
void ignoreBrokenPipes()
{
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

// poll takes any negative time-out as no limit, so larger values are capped: 3000000000 ms would
// turn negative as an int and becomes 2147483647.
int toPollTimeout(unsigned ms)
{
    if (ms == Socket::noTimeout)
        return -1;
    return ms > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(ms);
}

// select() cannot watch descriptors at or above FD_SETSIZE, which a busy program reaches;
// poll() has no such limit and reports the same readiness.
bool waitFor(int fd, short events, int* error, unsigned ms)
{
    auto setError = [error](int value) {
        if (error)
            *error = value;
    };
    if (fd == -1)
    {
        setError(-1);
        return false;
    }
    pollfd p{fd, events, 0};
    int rc;
    do
        rc = ::poll(&p, 1, toPollTimeout(ms));
    while (rc < 0 && errno == EINTR);
    if (rc == 0)
    {
        setError(0);
        return false;
    }
    // A hang-up counts as ready, so that the caller goes on to read and finds the remaining data
    // or the end of the stream there.
    if (rc < 0 || (p.revents & (POLLERR | POLLNVAL)) || !(p.revents & (events | POLLHUP)))
    {
        // The value set here is never 0, which is kept for a time-out.
        setError(rc < 0 ? errno : (errno ? errno : EIO));
        return false;
    }
    setError(0);
    return true;
}
}

Socket::Socket() = default;

Socket::~Socket()
{
    // The qualified name states what happens anyway: in a destructor a virtual call no longer
    // reaches derived classes, so each class has to release its own part.
    Socket::close();
}

void Socket::close()
{
    if (m_socket == -1)
        return;
    ::shutdown(m_socket, SHUT_RDWR);
    linger off{0, 0};
    ::setsockopt(m_socket, SOL_SOCKET, SO_LINGER, &off, sizeof off);
    ::close(m_socket);
    // Makes a second close do nothing and lets connect be used again.
    m_socket = -1;
}

bool Socket::canRead(int* error, unsigned ms) const
{
    return waitFor(m_socket, POLLIN, error, ms);
}

bool Socket::canWrite(int* error, unsigned ms) const
{
    return waitFor(m_socket, POLLOUT, error, ms);
}

int Socket::read(void* buffer, int size)
{
    // A receive of zero bytes would return 0 and be mistaken for the end of the stream.
    if (size == 0)
        return 0;
    ssize_t n;
    do
        n = ::recv(m_socket, buffer, static_cast<size_t>(size), 0);
    while (n < 0 && errno == EINTR);
    // A would-block also arrives here and throws, so a wait with canRead must come first.
    if (n < 0)
        throw Exception("Error reading from socket");
    if (n == 0)
    {
        // The call is virtual, so a TLS socket releases its session as well.
        close();
        if (throwOnClose)
            throw SocketCloseException();
        return 0;
    }
    return static_cast<int>(n);
}

int Socket::write(const void* data, int size)
{
    ssize_t n;
    do
        n = ::send(m_socket, data, static_cast<size_t>(size), MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        throw Exception("Error writing to socket");
    return static_cast<int>(n);
}

// Reads errno, so it must directly follow the call it judges. A non-blocking connect normally
// gives -1 with EINPROGRESS, which counts as 0 here.
int Socket::checkError(int result) const
{
    if (result == -1 && errno != EAGAIN && errno != EINPROGRESS)
        return -1;
    return 0;
}

timeval* Socket::setTimevalFromMS(timeval* tv, unsigned ms)
{
    if (ms == noTimeout)
        return nullptr;
    // 2500 ms becomes 2 seconds and 500000 microseconds.
    tv->tv_sec = ms / 1000;
    tv->tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
    return tv;
}

bool TcpSocket::connect(const wxString& host, unsigned port, unsigned timeoutMs)
{
    if (m_socket != -1)
    {
        lastError = "Cannot connect an already connected socket";
        return false;
    }
    ignoreBrokenPipes();
    try
    {
        const uint32_t address = Dns::lookup(host);
        if (address == 0)
        {
            lastError = "DNS lookup failed";
            return false;
        }
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
        if (m_socket == -1)
        {
            lastError = "Unable to create socket";
            return false;
        }
        int on = 1;
        // Must come before connect: a blocking connect would hold the thread for as long as the
        // system likes, whatever timeoutMs says.
        if (::ioctl(m_socket, FIONBIO, &on) != 0)
        {
            lastError = "Unable to set non-blocking";
            return false;
        }
        // Requests go out as a head and then a body; without this the body waits for the
        // peer's delayed acknowledgement of the head.
        ::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        // The lookup result is in host byte order, with 0 for failure.
        to.sin_addr.s_addr = htonl(address);
        const int rc = ::connect(m_socket, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        if (checkError(rc) != 0)
        {
            lastError = "Unable to connect to socket";
            return false;
        }

        // The descriptor turns writable once the connection attempt is decided.
        pollfd p{m_socket, POLLOUT, 0};
        int n;
        do
            n = ::poll(&p, 1, toPollTimeout(timeoutMs));
        while (n < 0 && errno == EINTR);
        if (n < 0)
        {
            lastError = "Connect failed (select)";
            return false;
        }
        if (n == 0)
        {
            lastError = "Connect timeout";
            return false;
        }
        if (p.revents & POLLOUT)
        {
            // A refused connection can be reported as writable too; SO_ERROR holds the real
            // outcome of the attempt.
            int soError = 0;
            socklen_t len = sizeof soError;
            if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &soError, &len) != 0 || soError != 0)
            {
                lastError = "Connect failed";
                return false;
            }
            return true;
        }
        if (p.revents & (POLLERR | POLLHUP | POLLNVAL))
        {
            lastError = "Connect failed";
            return false;
        }
        lastError = "Connect unknown failure";
        return false;
    }
    catch (...)
    {
        close();
        lastError = "Exception";
        return false;
    }
}

wxString TcpSocket::getSocketInfo()
{
    return "TCP Socket";
}
