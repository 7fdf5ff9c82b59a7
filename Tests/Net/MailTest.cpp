// MIME reading: header blocks with parameters, multipart splitting and body decoding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Digests.h"
#include "Core/Exception.h"
#include "Net/Mail.h"

namespace
{
// Checks how mail text is taken apart and decoded. EmailHeaders reads a header block into fields
// and parameters, Mail::load cuts a multipart mail into sections at its boundary, and a Section
// separates its own headers from its text. getDecodedData() then undoes the transfer encoding and,
// for quoted-printable text, turns the charset into UTF-8. Section 0 is the mail's own header
// block with the preamble, so the parts count from 1. This helper copies a decoded buffer with its
// length, so zero bytes take part in the comparisons, and it does not touch the data of an empty
// one.
std::string bytes(const Buffer& b)
{
    return b.getSize() ? std::string(reinterpret_cast<const char*>(b.getData()), static_cast<size_t>(b.getSize()))
                       : std::string();
}
}

TEST(MailTest, HeaderBlocksFoldAndSplitParameters)
{
    EmailHeaders h;
    // A semicolon inside quotes belongs to the value, and spaces around the equals sign of a
    // parameter are dropped. Subject and From contain semicolons too, but theirs do not start
    // parameters.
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
    // The line without a colon counts as a field with an empty value; the folded lines belong to
    // the field above them and do not count.
    EXPECT_EQ(h.getFieldCount(), 6);
    // The line break and the three spaces after it become one space.
    EXPECT_EQ(h.getField("x-long"), "first second");
    // The space before the semicolon stays in the value.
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
    // Section 0 plus three parts; the line end after the closing delimiter makes no section of its
    // own.
    ASSERT_EQ(m.getSectionCount(), 4);
    EXPECT_EQ(m.getSection(0)->accessEmailHeaders().getField("From"), "a@x");
    EXPECT_TRUE(m.getSection(0)->getText().Contains("preamble"));
    EXPECT_EQ(m.getSection(1)->accessEmailHeaders().getField(EMAIL_HEADER_CONTENT_TYPE), "text/plain");
    // The line end before the next delimiter stays with the part.
    EXPECT_EQ(bytes(m.getSection(1)->getDecodedData()), "first\r\n");
    // The part begins with an empty line, so its header block is empty and all the rest is text.
    EXPECT_EQ(m.getSection(2)->accessEmailHeaders().getFieldCount(), 0);
    EXPECT_EQ(bytes(m.getSection(2)->getDecodedData()), "no headers\r\n");
    // The nested multipart stays one section with its own delimiters in the text; load() splits
    // one level only.
    EXPECT_TRUE(m.getSection(3)->getText().Contains("--YY--"));
    EXPECT_THROW(m.getSection(4), Exception);

    Mail tail;
    // Text after the closing delimiter is kept as one more section.
    tail.load(mail + "\r\nepilogue");
    EXPECT_EQ(tail.getSectionCount(), 5);

    m.unload();
    EXPECT_EQ(m.getSectionCount(), 0);
    try
    {
        // A multipart type without a boundary throws and leaves no section behind, and the same
        // object can load the next mail.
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
    // A charset other than UTF-8 is converted, so the windows-1252 byte E9 becomes C3 A9. In
    // "a=3Db==c" the doubled equals sign stands for a single one. In "x=4zy=" the escape takes two
    // characters but reads digits only up to the z, which gives the byte 04, and the lone equals
    // sign at the end is dropped. One byte that is not valid UTF-8 empties the whole result.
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

namespace
{
// A mail of three parts around the given body of the middle one.
wxString threePartMail(const wxString& middleHeaders, const wxString& middleBody)
{
    // The middle body becomes section 2, between "before" in 1 and "after" in 3. The line end
    // added after it stays in its text, so callers expect the body plus one line end. The boundary
    // itself starts with an equals sign, which the quotes keep in the value.
    return "Content-Type: multipart/mixed; boundary=\"=_b\"\r\n\r\n"
           "--=_b\r\nContent-Type: text/plain\r\n\r\nbefore\r\n"
           "--=_b\r\n" +
           middleHeaders + "\r\n\r\n" + middleBody +
           "\r\n"
           "--=_b\r\n\r\nafter\r\n"
           "--=_b--\r\n";
}
}

TEST(MailTest, TextOutsideAsciiKeepsEveryCharacterThroughHeadersSplittingAndRawBodies)
{
    // Two-, three- and four-byte characters, a lone surrogate and a zero character: the
    // texts come back exactly and raw bodies as their UTF-8 bytes.
    wxString body = wxString::FromUTF8("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 ");
    // Appended as single characters: a lone surrogate is not valid UTF-8, and a zero would end a C
    // string literal early.
    body.append(1, static_cast<wchar_t>(0xD800));
    body.append(1, L'\0');
    body += "end";
    const wxString subject = wxString::FromUTF8("Pr\xC3\xA9sentation =?utf-8?q?caf=C3=A9?=");
    // The delimiter as it stands in the mail, two hyphens before the boundary; Mid(2) below gives
    // the boundary back.
    const wxString boundary = wxString::FromUTF8("--\xC3\xA9-b");
    const wxString mail = "Subject: " + subject +
                          wxString::FromUTF8("\r\nContent-Type: multipart/mixed;\r\n boundary=\"\xC3\xA9-b\"\r\n\r\n") +
                          boundary + "\r\nContent-Type: text/plain\r\nX-Note: " + body.Left(4) + "\r\n\r\n" + body +
                          "\r\n" + boundary + "--\r\n";
    Mail m;
    m.load(mail);
    ASSERT_EQ(m.getSectionCount(), 2);
    // Encoded words are left as written: decoding them is the mailbox's business.
    EXPECT_EQ(m.getSection(0)->accessEmailHeaders().getField(EMAIL_HEADER_SUBJECT), subject);
    EXPECT_EQ(m.getSection(0)->accessEmailHeaders().getFieldParam(EMAIL_HEADER_CONTENT_TYPE, "boundary"), boundary.Mid(2));
    EXPECT_EQ(m.getSection(1)->accessEmailHeaders().getField("X-Note"), body.Left(4));
    EXPECT_EQ(m.getSection(1)->getText(), body + "\r\n");
    // The surrogate D800 is written in the three-byte form ED A0 80, though strict UTF-8 does not
    // allow it.
    std::string expected = "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xED\xA0\x80";
    expected.push_back('\0');
    expected += "end\r\n";
    EXPECT_EQ(bytes(m.getSection(1)->getDecodedData()), expected);
}

TEST(MailTest, BoundariesSplitOnlyAtWholeDelimiters)
{
    struct Case
    {
        const char* name;
        const char* mail;
        std::vector<std::string> texts;
    };
    const char* head = "Content-Type: multipart/mixed; boundary=b\r\n\r\n";
    // A delimiter is found wherever its characters stand, not only at the start of a line, so "one
    // --b" ends a part after "one ". Nothing between two delimiters gives no section. After the
    // last one, "--" alone or with one line end gives none either.
    const Case cases[] = {
        // What follows the prefix becomes the part's header block.
        {"a longer boundary holding ours still splits at its prefix", "--b\r\n\r\none\r\n--bb\r\n\r\ntwo\r\n--b--",
         {"one\r\n", "two\r\n"}},
        {"delimiters back to back give no empty section", "--b--b\r\n\r\none\r\n--b--\r\n", {"one\r\n"}},
        {"a closing delimiter without a line end", "--b\r\n\r\none\r\n--b--", {"one\r\n"}},
        // The tail "--\r\n\r\n" reads as a header block "--" with an empty body.
        {"two line ends after the close leave a tail", "--b\r\n\r\none\r\n--b--\r\n\r\n", {"one\r\n", ""}},
        {"a part that is only a header block", "--b\r\nX-A: 1\r\n\r\n--b--\r\n", {""}},
        {"a delimiter inside a line splits there too", "--b\r\n\r\none --b\r\n\r\ntwo\r\n--b--\r\n", {"one ", "two\r\n"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mail m;
        m.load(wxString::FromUTF8(head) + wxString::FromUTF8(c.mail));
        // One more than the listed texts, because section 0 holds the mail's headers; text i is
        // therefore section i + 1.
        ASSERT_EQ(m.getSectionCount(), static_cast<int>(c.texts.size()) + 1);
        EXPECT_EQ(m.getSection(0)->accessEmailHeaders().getField(EMAIL_HEADER_CONTENT_TYPE), "multipart/mixed");
        for (size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(bytes(m.getSection(static_cast<int>(i) + 1)->getDecodedData()), c.texts[i]) << "section " << i + 1;
    }

    // The mail is loaded as one section when it is not multipart, headers and all parsed.
    Mail single;
    single.load("Content-Type: text/plain\r\nContent-Transfer-Encoding: base64\r\n\r\naGVsbG8=\r\n");
    ASSERT_EQ(single.getSectionCount(), 1);
    EXPECT_EQ(bytes(single.getSection(0)->getDecodedData()), "hello");
}

TEST(MailTest, NestedPartsAndRereadSectionsKeepTheirWholeText)
{
    // Ends with its own line end, and threePartMail adds another, so the nested section's text is
    // this string plus one line end.
    const wxString inner = "--in\r\nContent-Transfer-Encoding: base64\r\n\r\naGk=\r\n--in--\r\n";
    Mail m;
    m.load(threePartMail("Content-Type: multipart/alternative; boundary=in", inner));
    ASSERT_EQ(m.getSectionCount(), 4);
    Section* nested = m.getSection(2);
    EXPECT_EQ(nested->getText(), inner + "\r\n");
    // The inner part is not decoded: the nested section is raw text.
    EXPECT_EQ(bytes(nested->getDecodedData()), std::string(inner.utf8_str()) + "\r\n");
    Mail again;
    // The nested text does not contain its own header block, so the type with the inner boundary
    // is put back in front to split it on its own.
    again.load("Content-Type: multipart/alternative; boundary=in\r\n\r\n" + nested->getText());
    // The line end the outer split left after the inner close gives a tail section.
    ASSERT_EQ(again.getSectionCount(), 3);
    EXPECT_EQ(bytes(again.getSection(1)->getDecodedData()), "hi");

    // Reading without header parsing keeps the block in the text; reading again appends
    // the new block's fields to those already read.
    Section s("A: 1\r\n\r\nbody");
    s.read("B: 2\r\n\r\nnext", false);
    EXPECT_EQ(s.getText(), "B: 2\r\n\r\nnext");
    EXPECT_EQ(s.accessEmailHeaders().getFieldCount(), 1);
    s.read("B: 2\r\n\r\nnext", true);
    EXPECT_EQ(s.getText(), "next");
    EXPECT_EQ(s.accessEmailHeaders().getFieldCount(), 2);
    EXPECT_EQ(s.accessEmailHeaders().getField("B"), "2");
}

TEST(MailTest, QuotedPrintableEdgesDecodeAsTheTextWithSoftBreaksRemoved)
{
    struct Case
    {
        const char* name;
        const char* charset;
        const char* body;
        // A std::string with an explicit length where needed, since several results contain zero
        // bytes.
        std::string decoded;
    };
    // Soft breaks go first, in one pass, then escapes are decoded: "a=3=\r\nDb" becomes "a=3Db"
    // and then "a=b". What the pass joins is not searched again, so "=\r=\r\n\n" leaves "=\r\n",
    // an escape without a hex digit. Such an escape still takes two characters and gives a zero
    // byte, as "=\nb" does before the c. A raw character that does not fit in a byte becomes a
    // question mark. Bytes the charset does not define, such as 81 in windows-1252, or a cut
    // sequence empty the whole result.
    const Case cases[] = {
        {"soft break inside a word", "utf-8", "hand=\r\nhistory", "handhistory"},
        {"soft break between two escapes of one letter", "utf-8", "caf=C3=\r\n=A9", "caf\xC3\xA9"},
        {"soft break splitting an escape", "utf-8", "a=3=\r\nDb", "a=b"},
        {"soft breaks one after another", "utf-8", "a=\r\n=\r\n=\r\nb", "ab"},
        {"a doubled equals sign before a soft break", "utf-8", "x==\r\n", "x"},
        {"removal does not run again over what it joined", "utf-8", "=\r=\r\n\n", std::string(1, '\0')},
        {"an equals sign before a bare line feed", "utf-8", "a=\nbc", std::string("a\0c", 3)},
        {"an escape of a zero byte", "utf-8", "a=00b", std::string("a\0b", 3)},
        {"a character with no single byte", "utf-8", "a\xF0\x9F\x98\x80z", "a?z"},
        {"an escape whose digit is a wide character", "utf-8", "=\xF0\x9F\x98\x80" "Az", std::string("\0z", 2)},
        {"only soft breaks", "utf-8", "=\r\n", ""},
        {"a four-byte sequence", "utf-8", "=F0=9F=98=80", "\xF0\x9F\x98\x80"},
        {"a cut sequence", "utf-8", "ok=C3", ""},
        {"an overlong two-byte form", "utf-8", "=C0=80", ""},
        {"a three-byte form read as wxWidgets reads it", "utf-8", "=E0=80=80", std::string(1, '\0')},
        {"an encoded surrogate read as wxWidgets reads it", "utf-8", "=ED=A0=80", "\xED\xA0\x80"},
        {"windows-1252 euro sign and capital Y with diaeresis", "windows-1252", "=80 =9F", "\xE2\x82\xAC \xC5\xB8"},
        {"windows-1252 zero byte", "windows-1252", "a=00", std::string("a\0", 2)},
        {"windows-1252 undefined byte", "windows-1252", "ok=81", ""},
        {"windows-1252 soft break", "windows-1252", "caf=\r\n=E9", "caf\xC3\xA9"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Section s("Content-Type: text/plain; charset=" + wxString(c.charset) +
                  "\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" + wxString::FromUTF8(c.body));
        EXPECT_EQ(bytes(s.getDecodedData()), c.decoded);
    }
}

TEST(MailTest, Base64ReadsLeniently)
{
    struct Case
    {
        const char* name;
        const char* body;
        std::string decoded;
    };
    const Case cases[] = {
        {"line feeds and carriage returns alone", "aG\nVs\rbG\r\n8=", "hello"},
        {"padded groups one after another", "aGk=aGk=", "hihi"},
        {"two padding characters", "aA==", "h"},
        {"a short last group completed with A", "aGVsbG8", std::string("hello\0", 6)},
        {"a character outside the alphabet counts as a slash", "YW*/", "ao\xFF"},
        {"a wide character counts once as a slash", "YW\xC3\xA9/", "ao\xFF"},
        {"a four-byte character counts once", "YW\xF0\x9F\x98\x80/", "ao\xFF"},
        {"only line breaks", "\r\n\r\n", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Section s("Content-Transfer-Encoding: base64\r\n\r\n" + wxString::FromUTF8(c.body));
        EXPECT_EQ(bytes(s.getDecodedData()), c.decoded);
    }

    // Long bodies decode in whole groups between the line breaks; every byte value
    // survives, whatever the line length.
    std::string binary(3000, '\0');
    // 7 is odd, so each run of 256 indexes goes through every byte value once; i / 256 shifts the
    // pattern from one run to the next, so that a misplaced block would show.
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 7 + i / 256);
    const wxString encoded = vnxBase64Encode(Buffer(static_cast<int>(binary.size()), binary.data()));
    // 76 and 4 end each line on a whole group of four characters, 75 lets groups run over line
    // ends, and 1 puts a break after every character.
    for (size_t width : {76u, 75u, 4u, 1u})
    {
        SCOPED_TRACE(width);
        wxString wrapped;
        for (size_t i = 0; i < encoded.length(); i += width)
            wrapped += encoded.Mid(i, width) + "\r\n";
        Mail m;
        m.load(threePartMail("Content-Transfer-Encoding: Base64", wrapped));
        ASSERT_EQ(m.getSectionCount(), 4);
        EXPECT_EQ(bytes(m.getSection(2)->getDecodedData()), binary);
    }
}

TEST(MailTest, ACharacterThatUtf8CannotCarryLeavesTheOtherSectionsAsTheyWere)
{
    // Past U+10FFFF: such a text has no UTF-8 form, so it is read character by character.
    wxString odd = "YW";
    odd.append(1, static_cast<wchar_t>(0x110000));
    odd += "/";
    Mail m;
    m.load(threePartMail("Content-Transfer-Encoding: base64", odd));
    ASSERT_EQ(m.getSectionCount(), 4);
    EXPECT_EQ(m.getSection(2)->getText(), odd + "\r\n");
    EXPECT_EQ(bytes(m.getSection(2)->getDecodedData()), "ao\xFF");
    // The neighbours are compared as well, because one such character must not shift where the
    // parts around it begin and end.
    EXPECT_EQ(bytes(m.getSection(1)->getDecodedData()), "before\r\n");
    EXPECT_EQ(bytes(m.getSection(3)->getDecodedData()), "after\r\n");

    for (const char* charset : {"utf-8", "windows-1252"})
    {
        SCOPED_TRACE(charset);
        // Each charset gets its own escape for é, with a soft break in or after it, so both give
        // the same bytes. The odd character has no single byte and becomes a question mark.
        Section qp("Content-Type: text/plain; charset=" + wxString(charset) +
                   "\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
                   (wxString(charset) == "utf-8" ? "=C3=\r\n=A9" : "=E9=\r\n") + odd);
        EXPECT_EQ(bytes(qp.getDecodedData()), "\xC3\xA9YW?/");
    }
}
