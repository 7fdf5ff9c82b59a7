// The POP3 client against a fake server of the test: login paths, listing, retrieval,
// deletion and the header cache.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "Core/Digests.h"
#include "Net/MailBox.h"
#include "Net/FakePop3.h"
#include "Net/NetFixture.h"

using namespace NetTest;

namespace
{
// Runs the MailBox client against a FakePop3 that each test fills with capabilities, messages or
// replies and puts behind a LoopbackServer, mostly through start(). The client's results are
// checked first, then pop.seen(), the commands as the server got them. They carry the prefix
// "plain " or "tls ", which shows whether they were encrypted. The fake is used by reference on
// the server's thread, so it is declared before the server and outlives it.
bool has(const std::vector<std::string>& all, const std::string& command)
{
    for (const std::string& c : all)
        if (c == command)
            return true;
    return false;
}
}

class MailBoxTest : public NetFixture
{
protected:
    // Serves `pop` with the trusted localhost certificate. The handler gets the context in both
    // cases, since a plain connection needs it for STLS; the server gets it only when TLS starts
    // with the connection.
    std::unique_ptr<LoopbackServer> start(FakePop3& pop)
    {
        SSL_CTX* tls = m_localhost;
        return std::make_unique<LoopbackServer>([&pop, tls](Connection& c) { pop.serve(c, tls); },
                                                pop.tlsFromStart ? tls : nullptr);
    }
};

TEST_F(MailBoxTest, EveryLoginPathSendsCredentialsOnlyOverTls)
{
    struct Case
    {
        const char* name;
        bool useSsl;
        std::vector<std::string> capabilities;
        // Null keeps the greeting that FakePop3 starts with.
        const char* greeting;
        const char* password;
        bool ok;
        const char* error;
        // Commands that must be among those seen; their order is not checked and others may be
        // there too.
        std::vector<std::string> expected;
    };
    // The APOP digest is the MD5 of the time stamp in the greeting followed by the password, so it
    // changes with either. Its case lists "apop" in small letters and the client still uses it.
    // "+OK ready" holds no stamp, so there the client falls back to USER and PASS, still after
    // STLS.
    const Case cases[] = {
        {"TLS from the start", true, {}, nullptr, "tanstaaf", true, "", {"tls USER mrose", "tls PASS tanstaaf"}},
        {"STLS then APOP", false, {"STLS", "apop"}, nullptr, "tanstaaf", true, "",
         {"plain CAPA", "plain STLS", "tls APOP mrose c4c9334bac560ecc979e58001b3e22fb"}},
        {"APOP without a time stamp", false, {"STLS", "APOP"}, "+OK ready", "tanstaaf", true, "",
         {"plain CAPA", "plain STLS", "tls USER mrose", "tls PASS tanstaaf"}},
        {"wrong password", true, {}, nullptr, "wrong", false, "Invalid username or password", {"tls PASS wrong"}},
        {"no STLS offered", false, {"UIDL"}, nullptr, "tanstaaf", false,
         "The server does not offer STLS: the user name and password are not sent unencrypted", {"plain CAPA"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakePop3 pop;
        pop.tlsFromStart = c.useSsl;
        pop.capabilities = c.capabilities;
        if (c.greeting)
            pop.greeting = c.greeting;
        auto server = start(pop);
        MailBox box;
        wxString error;
        EXPECT_EQ(box.connect("localhost", static_cast<int>(server->port()), "mrose", c.password, c.useSsl, error), c.ok);
        EXPECT_EQ(error, c.error);
        box.disconnect();
        // The server's thread records the commands, so their number is awaited before the list is
        // copied.
        ASSERT_TRUE(TestSupport::eventually([&] { return pop.seen().size() >= c.expected.size(); }));
        const std::vector<std::string> seen = pop.seen();
        for (const std::string& command : c.expected)
            EXPECT_TRUE(has(seen, command)) << command;
        // rfind with position 0 can match only at the start, so this is a prefix test: no login
        // command may go out before TLS.
        for (const std::string& command : seen)
            EXPECT_FALSE(command.rfind("plain USER", 0) == 0 || command.rfind("plain PASS", 0) == 0 ||
                         command.rfind("plain APOP", 0) == 0)
                << command;
        // CAPA is asked exactly when the connection starts plain.
        EXPECT_EQ(has(seen, "plain CAPA") || has(seen, "tls CAPA"), !c.useSsl);
    }
    const std::vector<wxString> log = m_folder.logged("MailBox");
    // The log is read once after all cases: the missing stamp comes from the third, the rejected
    // password from the fourth.
    bool noStamp = false, badPassword = false;
    for (const wxString& l : log)
    {
        noStamp |= l == "Unable to locate digest in greeting";
        badPassword |= l == "Error: Unable to validate password: -ERR invalid password";
    }
    EXPECT_TRUE(noStamp);
    EXPECT_TRUE(badPassword);
}

TEST_F(MailBoxTest, AServerWithAnUntrustedCertificateNeverSeesThePassword)
{
    FakePop3 pop;
    pop.capabilities = {"STLS"};
    // The certificate has the right name, localhost, but is signed by itself, so the refusal is
    // about the signer. The connection starts plain, as the server gets no context.
    SSL_CTX* untrusted = m_untrusted;
    LoopbackServer server([&pop, untrusted](Connection& c) { pop.serve(c, untrusted); });
    MailBox box;
    wxString error;
    EXPECT_FALSE(box.connect("localhost", static_cast<int>(server.port()), "mrose", "tanstaaf", false, error));
    EXPECT_TRUE(error.StartsWith("TLS/SSL handshake rval:")) << error;
    box.disconnect();
    for (const std::string& command : pop.seen())
        EXPECT_EQ(command.find("tanstaaf"), std::string::npos);
}

TEST_F(MailBoxTest, ListsRetrievesDeletesAndCachesMessages)
{
    FakePop3 pop;
    pop.tlsFromStart = true;
    // The first subject is base64 for "Händs" in UTF-8. The second message has an unknown charset
    // and an unreadable date; the third writes its encoding as a small q and has no date.
    pop.messages = {
        "From: \"Hand Sender\" <hands@example.com>\r\nSubject: =?utf-8?B?SMOkbmRz?=\r\n"
        "Date: Tue, 1 Jul 2003 10:52:37 +0200\r\n.Dotted: header\r\n\r\nbody line\r\n..\r\n...two dots\r\nlast\r\n",
        "From: <only@example.com>\r\nSubject: =?x-unknown?B?SGk=?=\r\nDate: nonsense\r\n\r\nx\r\n",
        "From: plain@example.com\r\nSubject: =?utf-8?q?lower?=\r\n\r\nx\r\n",
    };
    auto server = start(pop);
    MailBox box;
    wxString error;
    ASSERT_TRUE(box.connect("localhost", static_cast<int>(server->port()), "mrose", "tanstaaf", true, error)) << error;
    // -1 means not listed yet, unlike 0 for an empty mailbox; until refresh() every index is out
    // of bounds.
    EXPECT_EQ(box.getMessageCount(), -1);
    EXPECT_EQ(box.getMessage(0, error), "");
    EXPECT_EQ(error, "Message index out of bounds");
    ASSERT_TRUE(box.refresh(error)) << error;
    ASSERT_EQ(box.getMessageCount(), 3);
    EXPECT_EQ(box.getMessageSize(0, error), static_cast<int64_t>(pop.messages[0].size()));

    EXPECT_EQ(box.getMessageFrom(0, error), "Hand Sender");
    EXPECT_EQ(box.getMessageSubject(0, error), wxString::FromUTF8("H\xC3\xA4nds"));
    EXPECT_TRUE(box.getMessageDate(0, error).IsValid());
    EXPECT_TRUE(box.getMessageHeaders(0, error).Contains("\r\n.Dotted: header"));
    EXPECT_EQ(box.getMessageFrom(1, error), "only@example.com");
    EXPECT_EQ(box.getMessageSubject(1, error), "ERROR: Charset = x-unknown");
    EXPECT_FALSE(box.getMessageDate(1, error).IsValid());
    EXPECT_EQ(box.getMessageFrom(2, error), "plain@example.com");
    EXPECT_EQ(box.getMessageSubject(2, error), "ERROR: Encoding = q");

    // A leading dot that was doubled for sending is taken off again: the line ".." comes back as
    // "." and "...two dots" as "..two dots".
    const wxString message = box.getMessage(0, error);
    EXPECT_TRUE(message.Contains("\r\nbody line\r\n.\r\n..two dots\r\nlast\r\n")) << message;
    EXPECT_TRUE(box.removeMessage(0, error));
    // The deleted message is still readable and comes from the cache, as the single RETR counted
    // below shows.
    EXPECT_EQ(box.getMessage(0, error), message);
    EXPECT_FALSE(box.removeMessage(3, error));
    EXPECT_EQ(error, "Message index out of bounds");

    const std::vector<std::string> seen = pop.seen();
    // Four header getters ran on message 0 and share one TOP. Indexes start at 0 but POP3 numbers
    // at 1, so index 0 is message 1 in the commands.
    int tops = 0, retrs = 0;
    for (const std::string& c : seen)
    {
        tops += c.rfind("tls TOP 1 1", 0) == 0;
        retrs += c.rfind("tls RETR 1", 0) == 0;
    }
    EXPECT_EQ(tops, 1);
    EXPECT_EQ(retrs, 1);
    EXPECT_TRUE(has(seen, "tls DELE 1"));

    box.disconnect();
    EXPECT_EQ(box.getMessageCount(), -1);
    EXPECT_EQ(box.getMessageSize(0, error), 0);
    EXPECT_EQ(error, "Message index out of bounds");
    ASSERT_TRUE(TestSupport::eventually([&] { return has(pop.seen(), "tls QUIT"); }));
}

TEST_F(MailBoxTest, AnEmptyMailboxListsNothing)
{
    FakePop3 pop;
    pop.tlsFromStart = true;
    auto server = start(pop);
    MailBox box;
    wxString error;
    ASSERT_TRUE(box.connect("localhost", static_cast<int>(server->port()), "mrose", "tanstaaf", true, error));
    ASSERT_TRUE(box.refresh(error));
    EXPECT_EQ(box.getMessageCount(), 0);
    // With a count of 0 there is nothing to ask for, so LIST is not sent.
    EXPECT_FALSE(has(pop.seen(), "tls LIST"));
    // A refusal put in pop.stat makes the second refresh fail on the same connection, with the
    // client's own text in `error`, not the server's.
    pop.stat = "-ERR locked";
    EXPECT_FALSE(box.refresh(error));
    EXPECT_EQ(error, "Unable to list emails");
    box.disconnect();
}
