/*
 * Adds a TLS client session on top of the TCP socket. Connecting opens the TCP connection first
 * and then runs the handshake, which also checks the server's certificate. While m_ssl is set,
 * reads and writes go through OpenSSL; without it they fall back to the plain socket. Data may
 * wait inside OpenSSL where poll cannot see it, so readiness has to be asked through
 * socketCanRead.
 */
#include "Net/SslSocket.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cerrno>
#include <mutex>

#include "Core/Log.h"
#include "Net/NetOptions.h"

namespace
{
// Limits each single wait of the handshake, not its total, and is independent of the time-out
// given to connect.
constexpr unsigned kHandshakeWaitMs = 60000;

void initialiseOpenSsl()
{
    static std::once_flag once;
    std::call_once(once, [] {
        OPENSSL_init_ssl(0, nullptr);
        logMessage("SslSocket", OpenSSL_version(OPENSSL_VERSION));
    });
}

wxString errorText(unsigned long code)
{
    char text[256] = {0};
    ERR_error_string_n(code, text, sizeof text);
    return text[0] ? wxString::FromUTF8(text) : wxString("Unknown");
}

bool isIpv4Literal(const wxString& host)
{
    in_addr a;
    return ::inet_pton(AF_INET, host.utf8_string().c_str(), &a) == 1;
}
}

SslSocket::SslSocket() = default;

SslSocket::~SslSocket()
{
    SslSocket::close();
}

// Must run while the descriptor is still open, because SSL_shutdown tries to send a close-notify
// over it. The null pointers make a repeated call harmless.
void SslSocket::releaseTls()
{
    if (m_ssl)
    {
        SSL_shutdown(m_ssl);
        SSL_free(m_ssl);
        m_ssl = nullptr;
    }
    if (m_ctx)
    {
        SSL_CTX_free(m_ctx);
        m_ctx = nullptr;
    }
}

void SslSocket::close()
{
    releaseTls();
    Socket::close();
}

bool SslSocket::canRead(unsigned ms) const
{
    // SSL_pending counts only decrypted bytes; records read from the descriptor but not
    // yet decrypted leave it quiet too.
    if (m_ssl && (SSL_pending(m_ssl) > 0 || SSL_has_pending(m_ssl)))
        return true;
    // Reached only when OpenSSL holds nothing; otherwise poll could time out although data is at
    // hand.
    return Socket::canRead(nullptr, ms);
}

int SslSocket::read(void* buffer, int size)
{
    if (!m_ssl)
        return Socket::read(buffer, size);
    if (size == 0)
        return 0;
    // SSL_get_error also looks at the thread's error queue, so an entry left by an earlier call
    // would distort the verdict on this one.
    ERR_clear_error();
    const int n = SSL_read(m_ssl, buffer, size);
    if (n > 0)
        return n;
    const int kind = SSL_get_error(m_ssl, n);
    // No application data yet: the result is 0 but the socket stays open, so callers tell this
    // from the end of the stream by getSocket.
    if (kind == SSL_ERROR_WANT_READ || kind == SSL_ERROR_WANT_WRITE)
        return 0;
    // A clean close-notify and a peer that just drops the connection both end the stream.
    if (n == 0 || kind == SSL_ERROR_ZERO_RETURN || (kind == SSL_ERROR_SYSCALL && ERR_peek_error() == 0))
    {
        close();
        if (throwOnClose)
            throw SocketCloseException();
        return 0;
    }
    throw Exception("Unable to read from secure socket");
}

int SslSocket::write(const void* data, int size)
{
    if (!m_ssl)
        return Socket::write(data, size);
    if (size == 0)
        return 0;
    ERR_clear_error();
    const int n = SSL_write(m_ssl, data, size);
    if (n > 0)
        return n;
    // A 0 returned from here means nothing was taken; the caller waits and offers the same bytes
    // again.
    const int kind = SSL_get_error(m_ssl, n);
    if (kind == SSL_ERROR_WANT_READ || kind == SSL_ERROR_WANT_WRITE)
        return 0;
    throw Exception("Unable to write to secure socket");
}

bool SslSocket::connect(const wxString& host, unsigned port, unsigned timeoutMs)
{
    // Kept before the handshake, which needs the name for SNI and for the certificate check.
    m_hostName = host;
    if (!TcpSocket::connect(host, port, timeoutMs))
        return false;
    return sslConnect();
}

wxString SslSocket::getSocketInfo()
{
    if (!m_ssl)
        return "SSL Socket";
    const SSL_CIPHER* cipher = SSL_get_current_cipher(m_ssl);
    return wxString::Format("SSL Socket, SSL Version: %s, Cipher: %s [%s]", SSL_get_version(m_ssl),
                            cipher ? SSL_CIPHER_get_name(cipher) : "", cipher ? SSL_CIPHER_get_version(cipher) : "");
}

bool SslSocket::sslConnect()
{
    initialiseOpenSsl();
    releaseTls();

    m_ctx = SSL_CTX_new(TLS_client_method());
    if (!m_ctx)
    {
        lastError = "Failed to create SSL context";
        return false;
    }
    SSL_CTX_set_min_proto_version(m_ctx, TLS1_2_VERSION);
    // A maximum of 0 means the highest version the library supports.
    SSL_CTX_set_max_proto_version(m_ctx, 0);
    SSL_CTX_set_options(m_ctx, SSL_OP_NO_COMPRESSION);
    SSL_CTX_set_security_level(m_ctx, 1);
    // The stream callers hand the same bytes again after a would-block, from wherever
    // their offset now points.
    SSL_CTX_set_mode(m_ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // With a null callback OpenSSL's own verdict stands: a certificate chain that does not verify
    // makes SSL_connect fail.
    SSL_CTX_set_verify(m_ctx, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_default_verify_paths(m_ctx);
    const wxString caFile = NetOptions::caFile();
    // These authorities are added to the default ones. A file that does not load is only logged,
    // and verification goes on with what is there.
    if (!caFile.empty() && SSL_CTX_load_verify_locations(m_ctx, caFile.fn_str(), nullptr) != 1)
        logMessage("SslSocket", "Unable to load the certificate authorities of " + caFile);
    // Drops errors left by the loading above, so that they do not turn up in a later handshake
    // report.
    ERR_clear_error();

    m_ssl = SSL_new(m_ctx);
    if (!m_ssl)
    {
        SSL_CTX_free(m_ctx);
        m_ctx = nullptr;
        lastError = "Failed to create SSL object";
        return false;
    }
    // BIO_NOCLOSE leaves the descriptor to Socket::close; freeing the session frees the BIO but
    // does not close the socket.
    BIO* bio = BIO_new_socket(m_socket, BIO_NOCLOSE);
    SSL_set_bio(m_ssl, bio, bio);

    if (!m_hostName.empty())
    {
        // The name has to be set before SSL_connect, since SNI goes out in the first message and
        // the certificate is checked during the handshake.
        const std::string name = m_hostName.utf8_string();
        if (isIpv4Literal(m_hostName))
        {
            // Servers are named by address in their certificate's IP entries; SNI never
            // carries an address.
            X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(m_ssl), name.c_str());
        }
        else
        {
            if (SSL_set_tlsext_host_name(m_ssl, name.c_str()) != 1)
            {
                lastError = "Failed to set SNI hostname";
                return false;
            }
            SSL_set1_host(m_ssl, name.c_str());
        }
    }

    // On a non-blocking descriptor SSL_connect stops whenever it would have to wait, and the same
    // call is repeated once the socket is ready in the direction it asked for.
    for (;;)
    {
        ERR_clear_error();
        const int rc = SSL_connect(m_ssl);
        if (rc == 1)
            return true;
        if (rc == 0)
        {
            // The text must be made before releaseTls, because getSslError asks m_ssl for the kind
            // of failure.
            lastError = getSslError(rc);
            releaseTls();
            return false;
        }
        const int kind = SSL_get_error(m_ssl, rc);
        if (kind == SSL_ERROR_WANT_READ)
        {
            if (!Socket::canRead(nullptr, kHandshakeWaitMs))
            {
                // A second look without waiting finds out why the wait failed: 0 is a time-out and
                // gives up, while for other values SSL_connect runs again and meets the failure
                // itself.
                int error = 0;
                Socket::canRead(&error, 0);
                if (error == 0)
                {
                    lastError = "connect timeout (read)";
                    return false;
                }
            }
            continue;
        }
        if (kind == SSL_ERROR_WANT_WRITE)
        {
            if (!Socket::canWrite(nullptr, kHandshakeWaitMs))
            {
                int error = 0;
                Socket::canWrite(&error, 0);
                if (error == 0)
                {
                    lastError = "connect timeout (write)";
                    return false;
                }
            }
            continue;
        }
        if (kind == SSL_ERROR_NONE)
            return true;
        lastError = getSslError(rc);
        releaseTls();
        return false;
    }
}

wxString SslSocket::getSslError(int result)
{
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
    OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
    const int savedErrno = errno;
    // Has to come before ERR_get_error, which removes entries from the queue that SSL_get_error
    // examines.
    const int kind = m_ssl ? SSL_get_error(m_ssl, result) : SSL_ERROR_SSL;
    const wxString first = errorText(ERR_get_error());
    wxString text = wxString::Format("TLS/SSL handshake rval: %d, error: %s [%d]", result, first, kind);
    switch (kind)
    {
    case SSL_ERROR_NONE:
        text += " (No error - operation completed successfully)";
        break;
    case SSL_ERROR_SSL:
        text += " (SSL library error - protocol error or other SSL failure)";
        break;
    case SSL_ERROR_WANT_READ:
        text += " (Operation did not complete - more data needed from peer)";
        break;
    case SSL_ERROR_WANT_WRITE:
        text += " (Operation did not complete - need to send more data)";
        break;
    case SSL_ERROR_SYSCALL:
        text += wxString::Format(" (I/O error - errno: %d)", savedErrno);
        break;
    case SSL_ERROR_ZERO_RETURN:
        text += " (SSL connection has been closed cleanly)";
        break;
    default:
        text += wxString::Format(" (Unknown SSL error type: %d)", kind);
        break;
    }
    // Empties the queue, oldest entry first, so the text carries the whole chain of causes.
    while (const unsigned long code = ERR_get_error())
        text += "; Additional error: " + errorText(code);
    return text;
}

bool socketCanRead(const Socket* socket, unsigned ms)
{
    // SslSocket::canRead takes different parameters and does not override the virtual one, so a
    // call through Socket would miss buffered data. After a 2-byte read from a larger TLS record,
    // the rest sits in OpenSSL and the descriptor may stay quiet.
    if (const SslSocket* tls = dynamic_cast<const SslSocket*>(socket))
        return tls->canRead(ms);
    return socket->canRead(nullptr, ms);
}
