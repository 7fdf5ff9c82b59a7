// MIME reading: header blocks with parameters, multipart splitting and body decoding.
#include <gtest/gtest.h>

#include <string>

#include "Core/Exception.h"
#include "Net/Mail.h"

namespace
{
std::string bytes(const Buffer& b)
{
    return b.getSize() ? std::string(reinterpret_cast<const char*>(b.getData()), static_cast<size_t>(b.getSize()))
                       : std::string();
}
}

TEST(MailTest, HeaderBlocksFoldAndSplitParameters)
{
    EmailHeaders h;
    h.readFrom("Content-Type: multipart/mixed;\r\n\tboundary=\"a;b\"; charset = \"utf-8\"\r\n"
               "Subject: one; two\r\n"
               "From: A <a@x>; B\r\n"
               "NoColonHere\r\n"
               "X-Long: first\r\n   second\r\n"
               "Content-Disposition: attachment ; filename=h.txt\r\n");
    EXPECT_EQ(h.getField("content-type"), "multipart/mixed");
    EXPECT_EQ(h.getFieldParam(EMAIL_HEADER_CONTENT_TYPE, "BOUNDARY"), "a;b");
    EXPECT_EQ(h.getFieldParam(EMAIL_HEADER_CONTENT_TYPE, "charset"), "utf-8");
    EXPECT_EQ(h.getField(EMAIL_HEADER_SUBJECT), "one; two");
    EXPECT_EQ(h.getFieldParam(EMAIL_HEADER_SUBJECT, "two"), "");
    EXPECT_EQ(h.getField(EMAIL_HEADER_FROM), "A <a@x>; B");
    EXPECT_EQ(h.getField("NoColonHere"), "");
    EXPECT_EQ(h.getFieldCount(), 6);
    EXPECT_EQ(h.getField("x-long"), "first second");
    EXPECT_EQ(h.getField(EMAIL_HEADER_CONTENT_DISPOSITION), "attachment ");
    EXPECT_EQ(h.getFieldParam(EMAIL_HEADER_CONTENT_DISPOSITION, "filename"), "h.txt");
    EXPECT_EQ(h.getField("missing", 3), "");
}

TEST(MailTest, MultipartMailsSplitAtTheirBoundary)
{
    const wxString mail = "From: a@x\r\nContent-Type: multipart/mixed; boundary=\"XX\"\r\n\r\npreamble\r\n"
                          "--XX\r\nContent-Type: text/plain\r\n\r\nfirst\r\n"
                          "--XX\r\n\r\nno headers\r\n"
                          "--XX\r\nContent-Type: multipart/alternative; boundary=YY\r\n\r\n--YY\r\n\r\ninner\r\n--YY--\r\n"
                          "--XX--\r\n";
    Mail m;
    m.load(mail);
    ASSERT_EQ(m.getSectionCount(), 4);
    EXPECT_EQ(m.getSection(0)->accessEmailHeaders().getField("From"), "a@x");
    EXPECT_TRUE(m.getSection(0)->getText().Contains("preamble"));
    EXPECT_EQ(m.getSection(1)->accessEmailHeaders().getField(EMAIL_HEADER_CONTENT_TYPE), "text/plain");
    EXPECT_EQ(bytes(m.getSection(1)->getDecodedData()), "first\r\n");
    EXPECT_EQ(m.getSection(2)->accessEmailHeaders().getFieldCount(), 0);
    EXPECT_EQ(bytes(m.getSection(2)->getDecodedData()), "no headers\r\n");
    EXPECT_TRUE(m.getSection(3)->getText().Contains("--YY--"));
    EXPECT_THROW(m.getSection(4), Exception);

    Mail tail;
    tail.load(mail + "\r\nepilogue");
    EXPECT_EQ(tail.getSectionCount(), 5);

    m.unload();
    EXPECT_EQ(m.getSectionCount(), 0);
    try
    {
        m.load("Content-Type: multipart/mixed\r\n\r\nbody");
        ADD_FAILURE() << "loaded";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.getMessage(), "Email specifies multipart but does not contain a boundary string");
    }
    EXPECT_EQ(m.getSectionCount(), 0);
    m.load("Subject: plain\r\n\r\nbody");
    ASSERT_EQ(m.getSectionCount(), 1);
    EXPECT_EQ(m.getSection(0)->getText(), "body");
}

TEST(MailTest, BodiesDecodeByTheirTransferEncodingAndCharset)
{
    struct Case
    {
        const char* name;
        const char* headers;
        const char* body;
        std::string decoded;
    };
    const Case cases[] = {
        {"base64 in capitals", "Content-Transfer-Encoding: BASE64", "aGVs\r\nbG8=", "hello"},
        {"7bit", "Content-Transfer-Encoding: 7bit", "as is", "as is"},
        {"unknown encoding", "Content-Transfer-Encoding: x-token", "as is", "as is"},
        {"quoted-printable windows-1252", "Content-Type: text/plain; charset=windows-1252\r\nContent-Transfer-Encoding: quoted-printable",
         "caf=E9", "caf\xC3\xA9"},
        {"quoted-printable utf-8", "Content-Type: text/plain; charset=\"UTF-8\"\r\nContent-Transfer-Encoding: quoted-printable",
         "caf=C3=A9 =3D soft=\r\nbreak", "caf\xC3\xA9 = softbreak"},
        {"quote-printable spelling", "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quote-printable",
         "a=3Db==c", "a=b=c"},
        {"bad escapes", "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable", "x=4zy=",
         std::string("x\x04y")},
        {"invalid utf-8", "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable", "=FF", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Section s(wxString::FromUTF8(c.headers) + "\r\n\r\n" + c.body);
        EXPECT_EQ(bytes(s.getDecodedData()), c.decoded);
    }
}
