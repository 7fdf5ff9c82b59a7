// Header lists, request heads and multipart bodies, and replies read from loopback
// servers of the test.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "Core/Exception.h"
#include "Net/Headers.h"
#include "Net/LoopbackServer.h"
#include "Net/Request.h"
#include "Net/Response.h"
#include "Net/Socket.h"
#include "Net/Url.h"

using namespace NetTest;

namespace
{
// Reading the bytes with an explicit length keeps embedded zero bytes; an empty Buffer gives an
// empty string.
std::string text(const Buffer& b)
{
    return b.getSize() ? std::string(reinterpret_cast<const char*>(b.getData()), static_cast<size_t>(b.getSize()))
                       : std::string();
}

// Reads one reply that a loopback server sends for whatever arrives.
struct Replied
{
    // After a failed read the response still holds what was parsed before the exception, and error
    // holds the exception's text. An empty error means the read succeeded.
    Response response;
    std::string error;
};
// With closeAfter the reply is followed by the end of the stream. Without it the connection stays
// open, so the reader has to stop by the reply's own framing or run into its timeout.
Replied readReply(const std::string& reply, bool closeAfter = true)
{
    LoopbackServer server([&](Connection& c) {
        c.write(reply);
        if (closeAfter)
            c.closeWrite();
        else
            c.readUntil("never");
    });
    TcpSocket s;
    Replied r;
    if (!s.connect("localhost", server.port(), 5000))
    {
        r.error = "connect";
        return r;
    }
    // Bounds the stalled reply, which the server never completes, to a fraction of a second.
    r.response.readTimeoutMs = 300;
    try
    {
        r.response.read(&s);
    }
    catch (const Exception& e)
    {
        r.error = e.what();
    }
    // Closing here ends the handler that is still waiting in readUntil. The server's destructor
    // joins that thread on return, so an open socket would block it.
    s.close();
    return r;
}
}

TEST(HttpMessagesTest, HeaderListsKeepOrderAndCompareNamesWithoutCase)
{
    Headers h;
    // An empty list already measures 2, the length of a closing line break. Adding "a: b\r\n"
    // brings 6 more bytes, hence 8 below.
    EXPECT_EQ(h.getSize(), 2);
    h.addField("a", "b");
    EXPECT_EQ(h.getSize(), 8);
    h.addField(FIELD_CONTENT_LENGTH, "5");
    EXPECT_TRUE(h.hasField("content-length"));
    EXPECT_EQ(h.getField("CONTENT-LENGTH"), "5");
    // The second argument selects an occurrence, counted from 0. There is one Content-Length, so
    // index 1 does not exist.
    EXPECT_FALSE(h.hasField("content-length", 1));
    // Setting occurrence 2 of a name that is not there yet creates the missing ones, 0 and 1, with
    // empty values. That is why three X fields are counted and written.
    h.setField("X", 2, "third");
    EXPECT_EQ(h.getFieldCount("x"), 3);
    EXPECT_EQ(h.getField("x", 0), "");
    EXPECT_EQ(h.getField("x", 2), "third");
    // The copy is independent: removing a field from it leaves the original at three. The removal
    // also takes one occurrence, not all fields of that name.
    Headers copy = h;
    copy.removeField("x", 2);
    EXPECT_EQ(h.getFieldCount("x"), 3);
    EXPECT_EQ(copy.getFieldCount("x"), 2);
    // write() gives the fields in the order they were added, with the spelling they were added
    // under and without a closing blank line.
    EXPECT_EQ(h.write(), "a: b\r\nContent-Length: 5\r\nX: \r\nX: \r\nX: third\r\n");
    EXPECT_EQ(HttpVersion::getVersionString(1, 0), "HTTP/1.0");
    EXPECT_EQ(HttpVersion::getVersionString(), "HTTP/1.1");
}

TEST(HttpMessagesTest, RequestHeadsCarryHostAndTheRightTarget)
{
    struct Case
    {
        const char* address;
        bool proxy;
        const char* head;
    };
    // The Host value leaves out the port for plain http on its default, but carries 443 for https
    // even though the address names no port. The proxy row keeps the whole address in the request
    // line, user and password included.
    const Case cases[] = {
        {"http://h.example/p?q=1", false, "GET /p?q=1 HTTP/1.1\r\nHost: h.example\r\n\r\n"},
        {"http://h.example:8080/p", false, "GET /p HTTP/1.1\r\nHost: h.example:8080\r\n\r\n"},
        {"https://h.example/p", false, "GET /p HTTP/1.1\r\nHost: h.example:443\r\n\r\n"},
        {"http://u:pw@h.example/p?q=1", true, "GET http://u:pw@h.example/p?q=1 HTTP/1.1\r\nHost: h.example\r\n\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.address);
        Request r;
        EXPECT_EQ(text(r.writeHeader(Url(c.address), c.proxy)), c.head);
    }
    // A Host given by the caller is used as it is, and no second one is derived from the address.
    // The accented letter, two bytes in UTF-8, goes out as a single underscore.
    Request own;
    own.accessHeaders().addField(FIELD_HOST, "given");
    own.accessHeaders().addField("X-Name", wxString::FromUTF8("caf\xC3\xA9"));
    EXPECT_EQ(text(own.writeHeader(Url("http://h.example/"), false)),
              "GET / HTTP/1.1\r\nHost: given\r\nX-Name: caf_\r\n\r\n");

    own.setContent("text/plain", Buffer(wxString("abc")));
    EXPECT_EQ(own.accessHeaders().getField(FIELD_CONTENT_LENGTH), "3");
    // Empty content removes both headers that the call before had set, so no stale length or type
    // is sent.
    own.setContent("text/plain", Buffer());
    EXPECT_FALSE(own.accessHeaders().hasField(FIELD_CONTENT_LENGTH));
    EXPECT_FALSE(own.accessHeaders().hasField(FIELD_CONTENT_TYPE));
}

TEST(HttpMessagesTest, MultipartBodiesStreamExactlyTheAnnouncedLength)
{
    Request r;
    r.setMethod("POST");
    // The parts are built in order: headers first, then the data they belong to, and endContent
    // after the last part. The boundary and the total length are read after that.
    r.beginContent("multipart/form-data");
    r.addContentHeader(FIELD_CONTENT_DISPOSITION, "form-data; name=\"a\"");
    r.addContentData(Buffer(wxString("first")));
    r.addContentHeader(FIELD_CONTENT_DISPOSITION, "form-data; name=\"b\"; filename=\"b.zip\"");
    r.addContentHeader(FIELD_CONTENT_TYPE, "application/zip");
    r.addContentData(Buffer(wxString("second part")));
    r.endContent();
    const std::string boundary = r.getBoundary().ToStdString();
    EXPECT_EQ(r.accessHeaders().getField(FIELD_CONTENT_TYPE), "multipart/form-data; boundary=" + boundary);

    // The body is assembled the way a sender streams it: part header and data for each part, then
    // the footer. Its size must equal the length announced before a byte was sent.
    std::string body;
    while (r.nextContent())
        body += text(r.writeContentHeader()) + text(r.getContentData());
    body += text(r.writeContentFooter());
    EXPECT_EQ(static_cast<int>(body.size()), r.getContentLength());
    EXPECT_EQ(r.accessHeaders().getField(FIELD_CONTENT_LENGTH), wxString::Format("%d", r.getContentLength()));
    EXPECT_EQ(body.rfind("--" + boundary + "\r\n", 0), 0u);
    // The closing delimiter is the boundary plus 8 characters: a line break and two dashes before
    // it, two dashes and a line break after it.
    EXPECT_EQ(body.substr(body.size() - boundary.size() - 8), "\r\n--" + boundary + "--\r\n");
    // Streaming again starts from the first part.
    EXPECT_TRUE(r.nextContent());
}

TEST(HttpMessagesTest, RepliesAreReadWhateverFramesTheirBody)
{
    // close tells whether the server ends the stream after the reply. Message and body are
    // compared just for rows that expect no error, while the code is checked for all of them.
    struct Case
    {
        const char* name;
        std::string reply;
        bool close;
        int code;
        const char* message;
        std::string body;
        const char* error;
    };
    // Rows with close set to false prove that the reader stops by itself. "Cut short" and
    // "stalled" send the same bytes and differ in that flag alone, which separates a lost
    // connection from a timeout. The keep-alive row has no length, so its body counts as empty and
    // "extra" is not returned.
    const Case cases[] = {
        {"sized", "HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\n\r\nhello", true, 404, "Not Found", "hello", ""},
        {"code only", "HTTP/1.1 200\r\nContent-Length: 0\r\n\r\n", true, 200, "", "", ""},
        {"version only", "HTTP/1.1\r\nContent-Length: 0\r\n\r\n", true, 0, "", "", ""},
        {"chunked with an extension",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1a;ext=1\r\nabcdefghijklmnopqrstuvwxyz\r\n3\r\n123\r\n0\r\n\r\n",
         false, 200, "OK", "abcdefghijklmnopqrstuvwxyz123", ""},
        {"keep-alive without a length", "HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nContent-Type: text/plain\r\n\r\nextra",
         false, 200, "OK", "", ""},
        {"to the end of the connection", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nall of it", true, 200, "OK",
         "all of it", ""},
        {"folded header", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nX-Long: one\r\n\ttwo\r\n\r\nok", true, 200, "OK", "ok", ""},
        {"not HTTP", "garbage\r\nmore", true, 0, "", "more", ""},
        {"bad code", "HTTP/1.1 abc Nope\r\n\r\n", true, 0, "", "", "Invalid response code given by server 'abc'"},
        {"bad length", "HTTP/1.1 200 OK\r\nContent-Length: 1x\r\n\r\n", true, 200, "OK", "",
         "Invalid content-length given by server '1x'"},
        {"bad chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", true, 200, "OK", "",
         "Invalid chunk size given by server 'zz'"},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly this", true, 200, "OK", "",
         "The connection ended before the whole response arrived"},
        {"stalled", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly this", false, 200, "OK", "",
         "Timeout reading the response from the server"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Replied r = readReply(c.reply, c.close);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.response.getResponseCode(), c.code);
        if (r.error.empty())
        {
            EXPECT_EQ(r.response.getResponseMessage(), c.message);
            EXPECT_EQ(text(r.response.getContent()), c.body);
        }
    }

    // The rows are picked by position, 3 for the chunked reply and 6 for the folded header, so
    // inserting a row above them means changing these numbers.
    Replied chunked = readReply(cases[3].reply, false);
    EXPECT_FALSE(chunked.response.accessHeaders().hasField(FIELD_TRANSFER_ENCODING));
    // Once decoded, the reply looks like a sized one: chunk sizes are hexadecimal, so 1a is 26,
    // and 26 + 3 gives 29.
    EXPECT_EQ(chunked.response.accessHeaders().getField(FIELD_CONTENT_LENGTH), "29");
    Replied folded = readReply(cases[6].reply);
    // The line break and tab of the folded line collapse into one space.
    EXPECT_EQ(folded.response.accessHeaders().getField("x-long"), "one two");
}

TEST(HttpMessagesTest, ResponseCodesAndTheirTexts)
{
    Replied r = readReply("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n");
    // ANY_2XX and ANY_3XX stand for a whole class of codes, while NO_CONTENT and OK match a single
    // one. A 204 therefore fits the first and third checks but not OK.
    EXPECT_TRUE(r.response.responseCodeMatches(Response::ANY_2XX));
    EXPECT_FALSE(r.response.responseCodeMatches(Response::ANY_3XX));
    EXPECT_TRUE(r.response.responseCodeMatches(Response::NO_CONTENT));
    EXPECT_FALSE(r.response.responseCodeMatches(Response::OK));
    EXPECT_EQ(Response::getResponseMessage(404), "Not Found");
    EXPECT_EQ(Response::getResponseMessage(413), "Request Entity too Large");
    // Codes without a known text give an empty string, both inside the usual range (306) and
    // beyond it (600).
    EXPECT_EQ(Response::getResponseMessage(306), "");
    EXPECT_EQ(Response::getResponseMessage(600), "");
}
