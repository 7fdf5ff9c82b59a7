#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <wx/string.h>

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;
typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace NetTest
{
// A certificate authority made for one test, and server certificates it signs. The
// authority's certificate is written to a PEM file for the setting Network/CAFile.
class TestAuthority
{
public:
    TestAuthority();
    ~TestAuthority();

    // A key and certificate for the DNS name (and 127.0.0.1), signed by this authority,
    // or self-signed when `selfSigned` (an authority nobody trusts).
    struct Identity
    {
        EVP_PKEY* key = nullptr;
        X509* cert = nullptr;
    };
    Identity issue(const std::string& dnsName, bool selfSigned = false);
    bool writeCertificate(const wxString& path) const;

private:
    EVP_PKEY* m_key = nullptr;
    X509* m_cert = nullptr;
    long m_serial = 1;
};

// One accepted connection, plain or TLS, with blocking reads.
class Connection
{
public:
    Connection(int fd, SSL* ssl);
    ~Connection();

    // Bytes up to and including the delimiter, or what came before the peer closed.
    std::string readUntil(const std::string& delimiter);
    // Exactly n bytes, or fewer when the peer closed.
    std::string readBytes(size_t n);
    // Everything until the peer closes, counted (the bytes are dropped when `keep` is off).
    size_t drain(std::string* keep);
    void write(const std::string& bytes);
    void write(const void* data, size_t size);
    // Starts TLS on this connection as the server (STLS, a tunnel).
    bool startTls(SSL_CTX* ctx);
    void closeWrite();
    int fd() const { return m_fd; }

private:
    long rawRead(void* buffer, size_t size);

    int m_fd;
    SSL* m_ssl;
    std::string m_pending;
};

// A server on 127.0.0.1 at a free port that the test starts. It accepts connections one
// after the other and hands each to the handler on its own thread; the destructor stops
// it. With a TLS context every connection is TLS from the start.
class LoopbackServer
{
public:
    using Handler = std::function<void(Connection&)>;

    explicit LoopbackServer(Handler handler, SSL_CTX* tls = nullptr);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    unsigned port() const { return m_port; }
    int accepted() const { return m_accepted.load(); }

    // A TLS server context for the identity (the caller frees it with SSL_CTX_free).
    static SSL_CTX* serverContext(const TestAuthority::Identity& identity);

private:
    void run();

    Handler m_handler;
    SSL_CTX* m_tls;
    int m_listen = -1;
    unsigned m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::thread m_thread;
};

// A port on loopback where nothing listens.
unsigned closedPort();
}
