/*
 * Runs a small TCP or TLS server on the loopback interface inside the test process and makes the
 * certificates it presents. TestAuthority holds a self-signed root and issues server identities,
 * and serverContext turns one into the TLS context given to a LoopbackServer. The server's single
 * thread accepts connections one after another and passes each to the test's handler as a
 * Connection. That object owns the socket, hides whether it is encrypted, and keeps bytes read too
 * far for the next read. Destroying the server stops the loop and joins the thread.
 */
#include "Net/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <exception>
#include <vector>

namespace NetTest
{
namespace
{
EVP_PKEY* newKey()
{
    return EVP_EC_gen("P-256");
}

// The context carries subject and issuer because some values are computed from them: "hash" is
// derived from the subject's public key, which must already be set. X509_add_ext stores a copy, so
// the extension is freed here.
void addExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Returns a certificate without issuer, extensions or signature; the caller adds them in that
// order.
X509* newCertificate(EVP_PKEY* key, const std::string& commonName, long serial)
{
    X509* cert = X509_new();
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Valid from one hour ago, which tolerates small clock differences, until one day ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    // This pointer belongs to the certificate, so the entry is added in place and the name is not
    // freed.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    return cert;
}
}

TestAuthority::TestAuthority()
{
    m_key = newKey();
    m_cert = newCertificate(m_key, "Velvane Test Authority", m_serial++);
    X509_set_issuer_name(m_cert, X509_get_subject_name(m_cert));
    addExtension(m_cert, m_cert, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(m_cert, m_cert, NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(m_cert, m_cert, NID_subject_key_identifier, "hash");
    // Signing comes last because the signature covers the issuer and all extensions; a later
    // change would invalidate it.
    X509_sign(m_cert, m_key, EVP_sha256());
}

TestAuthority::~TestAuthority()
{
    X509_free(m_cert);
    EVP_PKEY_free(m_key);
}

// A self-signed identity names itself as issuer and signs with its own key, so a client that
// trusts just the authority has no chain for it. Otherwise the authority's name and key are used.
// The destructor frees the authority's own pair, not the issued ones.
TestAuthority::Identity TestAuthority::issue(const std::string& dnsName, bool selfSigned)
{
    Identity id;
    id.key = newKey();
    id.cert = newCertificate(id.key, dnsName, m_serial++);
    X509* issuer = selfSigned ? id.cert : m_cert;
    X509_set_issuer_name(id.cert, X509_get_subject_name(issuer));
    addExtension(id.cert, issuer, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(id.cert, issuer, NID_subject_alt_name, ("DNS:" + dnsName + ",IP:127.0.0.1").c_str());
    addExtension(id.cert, issuer, NID_ext_key_usage, "serverAuth");
    X509_sign(id.cert, selfSigned ? id.key : m_key, EVP_sha256());
    return id;
}

bool TestAuthority::writeCertificate(const wxString& path) const
{
    FILE* f = std::fopen(path.fn_str(), "w");
    if (!f)
        return false;
    const bool ok = PEM_write_X509(f, m_cert) == 1;
    std::fclose(f);
    return ok;
}

Connection::Connection(int fd, SSL* ssl)
    : m_fd(fd)
    , m_ssl(ssl)
{
}

// The TLS shutdown still writes to the socket, so the descriptor is closed last.
Connection::~Connection()
{
    if (m_ssl)
    {
        SSL_shutdown(m_ssl);
        SSL_free(m_ssl);
    }
    ::close(m_fd);
}

// End of stream and errors both come back as 0, so the callers treat them alike as the end of
// input.
long Connection::rawRead(void* buffer, size_t size)
{
    if (m_ssl)
    {
        const int n = SSL_read(m_ssl, buffer, static_cast<int>(size));
        return n > 0 ? n : 0;
    }
    const ssize_t n = ::recv(m_fd, buffer, size, 0);
    return n > 0 ? n : 0;
}

// Returns the text up to and including the delimiter; bytes after it stay in m_pending for the
// next read. If the peer ends first, it returns whatever has arrived, possibly nothing, so a
// result without the delimiter means the stream ended.
std::string Connection::readUntil(const std::string& delimiter)
{
    for (;;)
    {
        const size_t at = m_pending.find(delimiter);
        if (at != std::string::npos)
        {
            std::string out = m_pending.substr(0, at + delimiter.size());
            m_pending.erase(0, at + delimiter.size());
            return out;
        }
        char block[16384];
        const long n = rawRead(block, sizeof block);
        if (n <= 0)
        {
            std::string out;
            out.swap(m_pending);
            return out;
        }
        m_pending.append(block, static_cast<size_t>(n));
    }
}

// Takes buffered bytes first and reads on while there are too few. The result is shorter than n if
// the peer ends early.
std::string Connection::readBytes(size_t n)
{
    while (m_pending.size() < n)
    {
        char block[65536];
        const long got = rawRead(block, sizeof block);
        if (got <= 0)
            break;
        m_pending.append(block, static_cast<size_t>(got));
    }
    std::string out = m_pending.substr(0, n);
    m_pending.erase(0, out.size());
    return out;
}

// Reads until the peer ends the stream and returns the number of bytes, including those already
// buffered. The content is stored just when keep is given, so large uploads can be counted without
// holding them.
size_t Connection::drain(std::string* keep)
{
    size_t total = m_pending.size();
    if (keep)
        keep->append(m_pending);
    m_pending.clear();
    std::vector<char> block(262144);
    for (;;)
    {
        const long n = rawRead(block.data(), block.size());
        if (n <= 0)
            return total;
        total += static_cast<size_t>(n);
        if (keep)
            keep->append(block.data(), static_cast<size_t>(n));
    }
}

void Connection::write(const std::string& bytes)
{
    write(bytes.data(), bytes.size());
}

void Connection::write(const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0)
    {
        // A send may take part of the data, so the loop advances by what was accepted.
        // MSG_NOSIGNAL turns a vanished peer into an error return instead of a signal that would
        // kill the test program.
        const long n = m_ssl ? SSL_write(m_ssl, p, static_cast<int>(size))
                             : ::send(m_fd, p, size, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        p += n;
        size -= static_cast<size_t>(n);
    }
}

// Switches an open plain connection to TLS. SSL_accept reads from the socket, not from m_pending,
// so no handshake bytes may have been buffered by an earlier read.
bool Connection::startTls(SSL_CTX* ctx)
{
    m_ssl = SSL_new(ctx);
    SSL_set_fd(m_ssl, m_fd);
    return SSL_accept(m_ssl) == 1;
}

// Ends the sending direction alone: the peer sees the end of the stream, while this side can still
// read.
void Connection::closeWrite()
{
    if (m_ssl)
        SSL_shutdown(m_ssl);
    ::shutdown(m_fd, SHUT_WR);
}

LoopbackServer::LoopbackServer(Handler handler, SSL_CTX* tls)
    : m_handler(std::move(handler))
    , m_tls(tls)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The port stays 0, which lets the system pick a free one; getsockname then reads it back for
    // m_port.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(m_listen, 16);
    socklen_t len = sizeof a;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
    // Started last, when the socket is listening and the port is known. Clients may connect as
    // soon as the constructor returns, since the backlog holds them until the thread accepts.
    m_thread = std::thread([this] { run(); });
}

// The join waits for a handler that is still running, so a handler must be able to finish, for
// instance because its client has closed. The listening socket is closed after the thread has
// stopped using it.
LoopbackServer::~LoopbackServer()
{
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
}

void LoopbackServer::run()
{
    while (!m_stop)
    {
        pollfd p{m_listen, POLLIN, 0};
        // The 50 ms limit is how the loop gets to notice m_stop when no client comes.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Replies go out as a body and then a short end line; without this the end line
        // waits for the client's delayed acknowledgement of the body.
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // Counted before the handshake, so a client that refuses the certificate is included.
        ++m_accepted;
        SSL* ssl = nullptr;
        if (m_tls)
        {
            ssl = SSL_new(m_tls);
            SSL_set_fd(ssl, fd);
            if (SSL_accept(ssl) != 1)
            {
                // OpenSSL keeps its errors per thread; clearing them keeps this failure from being
                // blamed on a later connection.
                ERR_clear_error();
                SSL_free(ssl);
                ::close(fd);
                continue;
            }
        }
        // Takes over both handles and closes them at the end of each pass, so the next client is
        // served after this one is finished.
        Connection connection(fd, ssl);
        // A handler that meets a broken peer (a socket read failing once the client has
        // gone) ends that connection, not the test program.
        try
        {
            m_handler(connection);
        }
        catch (const std::exception& failure)
        {
            std::fprintf(stderr, "loopback server: connection ended: %s\n", failure.what());
        }
    }
}

// The context takes its own references to the certificate and key. The caller frees the context.
SSL_CTX* LoopbackServer::serverContext(const TestAuthority::Identity& identity)
{
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx, identity.cert);
    SSL_CTX_use_PrivateKey(ctx, identity.key);
    return ctx;
}

// Binds to a port the system picks and releases it without ever listening, so a connection to it
// is refused. Nothing reserves the number afterwards, so it should be used right away.
unsigned closedPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}
}
