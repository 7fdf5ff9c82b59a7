// Client sockets over loopback servers of the test: connect failures, waits, line
// reading, closing peers, TLS verification and name lookup.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Net/Dns.h"
#include "Net/NetFixture.h"
#include "Net/SocketReader.h"
#include "Net/SslSocket.h"

using namespace NetTest;

// Drives TcpSocket, SslSocket, SocketReader and Dns against servers on loopback, with the
// authority and TLS contexts of NetFixture and nothing added to them. A test starts a server with
// a small handler, connects a client to its port and checks return values together with lastError
// or the reason given. Handlers that read until "never" wait for text no client sends, which holds
// the connection open and quiet until the client goes away. Such clients are closed in the test or
// declared after the server, so that they are destroyed before it.
class SocketTest : public NetFixture
{
};

TEST_F(SocketTest, ConnectFailuresSayWhy)
{
    LoopbackServer server([](Connection& c) { c.readUntil("never"); });

    TcpSocket open;
    ASSERT_TRUE(open.connect("localhost", server.port(), 5000));
    // A second connect is refused without harm to the first; the socket has to be closed before it
    // is used again.
    EXPECT_FALSE(open.connect("localhost", server.port(), 5000));
    EXPECT_EQ(open.lastError, "Cannot connect an already connected socket");
    open.close();

    struct Case
    {
        const char* host;
        unsigned port;
        const char* error;
    };
    // Names under .invalid never resolve, so the first case fails before any connection is tried.
    // In the second the name resolves but nothing listens on the port.
    const Case cases[] = {
        {"no-such-host.invalid", server.port(), "DNS lookup failed"},
        {"localhost", closedPort(), "Connect failed"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.host);
        TcpSocket s;
        EXPECT_FALSE(s.connect(c.host, c.port, 5000));
        EXPECT_EQ(s.lastError, c.error);
    }
}

TEST_F(SocketTest, ConnectToAServerThatNeverAnswersTimesOut)
{
    // A listener whose accept queue is full drops further connection requests unanswered.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // Even with a backlog of 0 the system may let a connection or so wait, so the loop below makes
    // up to eight attempts to fill the queue. Nothing here calls accept, so it never empties.
    ASSERT_EQ(::listen(listener, 0), 0);
    // The address was bound with port 0, which lets the system choose; this reads the chosen port
    // back.
    socklen_t len = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    std::vector<int> fillers;
    bool timedOut = false;
    for (int i = 0; i < 8 && !timedOut; ++i)
    {
        TcpSocket s;
        if (!s.connect("127.0.0.1", ntohs(a.sin_port), 300))
            timedOut = s.lastError == "Connect timeout";
        else
            fillers.push_back(::dup(s.getSocket()));
    }
    for (int fd : fillers)
        ::close(fd);
    ::close(listener);
    EXPECT_TRUE(timedOut);
}

TEST_F(SocketTest, WaitsOnClosedAndQuietSockets)
{
    TcpSocket closed;
    // A value that no check below expects, so that the -1 has to come from canRead.
    int error = 7;
    EXPECT_FALSE(closed.canRead(&error, 0));
    EXPECT_EQ(error, -1);
    EXPECT_EQ(closed.getSocketInfo(), "TCP Socket");

    LoopbackServer server([](Connection& c) { c.readUntil("never"); });
    TcpSocket quiet;
    ASSERT_TRUE(quiet.connect("localhost", server.port(), 5000));
    // With a timeout of 0 this only looks and does not wait. False with error 0 means that nothing
    // has come yet; -1 above means there is no socket.
    EXPECT_FALSE(quiet.canRead(&error, 0));
    EXPECT_EQ(error, 0);
    EXPECT_FALSE(quiet.canRead(&error, 50));
    EXPECT_EQ(error, 0);
    // An idle connection has room to send, so even a wait without limit returns at once.
    EXPECT_TRUE(quiet.canWrite(&error, Socket::noTimeout));
    char byte;
    EXPECT_EQ(quiet.read(&byte, 0), 0);
    timeval tv;
    // select takes a null pointer as no time limit, so no structure is filled in.
    EXPECT_EQ(Socket::setTimevalFromMS(&tv, Socket::noTimeout), nullptr);
    ASSERT_EQ(Socket::setTimevalFromMS(&tv, 2500), &tv);
    EXPECT_EQ(tv.tv_sec, 2);
    EXPECT_EQ(tv.tv_usec, 500000);
}

TEST_F(SocketTest, APeerThatClosesEndsTheStreamOrThrowsWhenThatIsAnError)
{
    LoopbackServer server([](Connection& c) { c.closeWrite(); });
    for (const bool throwOnClose : {false, true})
    {
        SCOPED_TRACE(throwOnClose);
        TcpSocket s;
        ASSERT_TRUE(s.connect("localhost", server.port(), 5000));
        s.throwOnClose = throwOnClose;
        // The end of the stream counts as readable, so this waits until the server has closed its
        // side.
        ASSERT_TRUE(s.canRead(nullptr, 5000));
        char buffer[16];
        if (throwOnClose)
        {
            try
            {
                s.read(buffer, sizeof buffer);
                ADD_FAILURE() << "no exception";
            }
            catch (const SocketCloseException& e)
            {
                EXPECT_STREQ(e.what(), "The socket has been closed by the server.");
            }
        }
        else
            EXPECT_EQ(s.read(buffer, sizeof buffer), 0);
        // In both modes the read that meets the end also closes the client's socket.
        EXPECT_EQ(s.getSocket(), -1);
    }
}

TEST_F(SocketTest, ReadLineSplitsAtLineFeedsAndDropsCarriageReturns)
{
    std::promise<void> sendRest;
    // A std::function needs a handler that can be copied, which a plain std::future would prevent.
    std::shared_future<void> rest = sendRest.get_future().share();
    LoopbackServer server([rest](Connection& c) {
        c.write("abc\r\ndef\na\rb\nxyz");
        rest.wait();
        c.write("\n");
        c.readUntil("never");
    });
    TcpSocket s;
    ASSERT_TRUE(s.connect("localhost", server.port(), 5000));
    SocketReader reader(&s, false);
    wxString line;
    SocketReader::read_failure_reason_e reason;
    // A carriage return is dropped anywhere, not only before a line feed: "a\rb" gives "ab".
    for (const char* expected : {"abc", "def", "ab"})
    {
        SCOPED_TRACE(expected);
        ASSERT_TRUE(reader.readLine(line, reason, true));
        EXPECT_EQ(line, expected);
        EXPECT_EQ(reason, SocketReader::READ_FAILURE_NONE);
    }
    // The partial line stays buffered until its line feed arrives.
    EXPECT_FALSE(reader.readLine(line, reason, false));
    EXPECT_EQ(line, "");
    EXPECT_EQ(reason, SocketReader::READ_FAILURE_TIMEOUT);
    sendRest.set_value();
    ASSERT_TRUE(reader.readLine(line, reason, true));
    EXPECT_EQ(line, "xyz");
    EXPECT_FALSE(reader.readLine(line, reason, false));
}

TEST_F(SocketTest, TlsTalksToATrustedServerAndRefusesOthers)
{
    auto echo = [](Connection& c) { c.write(c.readUntil("\n")); };
    LoopbackServer trusted(echo, m_localhost);
    SslSocket tls;
    ASSERT_TRUE(tls.connect("localhost", trusted.port(), 5000)) << tls.lastError;
    EXPECT_TRUE(tls.getSocketInfo().StartsWith("SSL Socket, SSL Version: TLSv1.")) << tls.getSocketInfo();
    SocketReader reader(&tls, false);
    reader.writeLine("hello");
    wxString line;
    SocketReader::read_failure_reason_e reason;
    ASSERT_TRUE(reader.readLine(line, reason, true));
    EXPECT_EQ(line, "hello");

    // Each server fails one check: `other` has a trusted signer but the name other.example,
    // `untrusted` has the right name but signed itself.
    LoopbackServer other(echo, m_otherHost);
    LoopbackServer untrusted(echo, m_untrusted);
    for (LoopbackServer* server : {&other, &untrusted})
    {
        SslSocket refused;
        EXPECT_FALSE(refused.connect("localhost", server->port(), 5000));
        EXPECT_TRUE(refused.lastError.StartsWith("TLS/SSL handshake rval:")) << refused.lastError;
        EXPECT_TRUE(refused.lastError.Contains("certificate")) << refused.lastError;
    }

    // The test authority is trusted only through the setting.
    NetOptions::caFile(wxString());
    SslSocket unknown;
    EXPECT_FALSE(unknown.connect("localhost", trusted.port(), 5000));
    EXPECT_TRUE(unknown.lastError.StartsWith("TLS/SSL handshake rval:"));
}

TEST_F(SocketTest, NameLookupGivesIpv4AddressesOnEveryThreadAtOnce)
{
    EXPECT_EQ(Dns::lookup("127.0.0.1"), 0x7F000001u);
    EXPECT_EQ(Dns::lookup("no-such-host.invalid"), 0u);
    EXPECT_TRUE(Dns::lookupMulti("no-such-host.invalid").isEmpty());
    // launch::async gives each lookup a thread of its own, half with the name and half with the
    // numeric address, and all must agree.
    std::vector<std::future<uint32_t>> lookups;
    for (int i = 0; i < 16; ++i)
        lookups.push_back(std::async(std::launch::async, [i] { return Dns::lookup(i % 2 ? "localhost" : "127.0.0.1"); }));
    for (auto& f : lookups)
        EXPECT_EQ(f.get(), 0x7F000001u);
    EXPECT_TRUE(blue::InetAddress(5) == blue::InetAddress(5));
}
