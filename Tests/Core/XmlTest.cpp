// XML access: XPath queries on a parsed document, the file reader and its cleaning, and
// the parser-free matcher of simple paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/log.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/XPathExpression.h"
#include "Support/TestSupport.h"

namespace
{
// Copies the result into a standard vector so that one EXPECT_EQ compares count, order and
// contents with a braced list of expected values.
std::vector<wxString> toVector(const wxStringArray& values)
{
    return std::vector<wxString>(values.begin(), values.end());
}

} // namespace

TEST(XmlXPath, TextNodesElementsAndAttributes)
{
    // FromUTF8 is needed because the literal holds raw UTF-8 bytes (C3 A8 is one accented letter);
    // a plain char literal would be converted by the current locale instead.
    XPathExpression xml(wxString::FromUTF8("<Tables version=\"2\">\n"
                                           "  <Table seats=\"6\" name=\"Main\"><Seat>1</Seat><Seat>2</Seat></Table>\n"
                                           "  <Table seats=\"9\" name=\"Cr\xC3\xA8me\"><Seat>3</Seat></Table>\n"
                                           "  <Empty/>\n"
                                           "</Tables>"));
    // An empty list stands for three outcomes that findValues does not tell apart: nothing
    // matched, the expression gives something other than nodes, or it does not compile.
    struct Case
    {
        const char* expression;
        std::vector<wxString> values;
    } cases[] = {
        {"/Tables/Table[1]/Seat/text()", {"1", "2"}},
        {"//Seat/text()", {"1", "2", "3"}},
        {"Table/Seat/text()", {"1", "2", "3"}}, // relative to the root element
        {"/Tables/Table/@seats", {"6", "9"}},
        {"//@name", {"Main", wxString::FromUTF8("Cr\xC3\xA8me")}},
        {"/Tables/@version", {"2"}},
        {"/Tables/*", {"Table", "Table", "Empty"}}, // an element's own value is its tag name
        {"/Tables/Table[@seats='9']/Seat/text()", {"3"}},
        {"/Tables/Missing", {}},
        {"count(//Seat)", {}},       // a number is no node set
        {"string(//Seat)", {}},      // nor is a text
        {"boolean(//Seat)", {}},     // nor a truth value
        {"//Seat[", {}},             // does not compile
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toVector(xml.findValues(c.expression)), c.values) << c.expression;

    // Single-value queries answer from the first selected node: "/Tables/Table/Seat" selects three
    // seats and gives "1". That node's first child supplies the text, and the node itself does
    // when it has no children.
    struct Single
    {
        const char* expression;
        const char* value; // nullptr: nothing selected
    } singles[] = {
        {"/Tables/Table/Seat", "1"},        // the element's first child: its text
        {"/Tables/Table/Seat/text()", "1"}, // a text node has no children: its own text
        {"/Tables/Table/@name", "Main"},
        {"/Tables/Table", "Seat"},          // the first child is an element: its tag name
        {"/Tables/Empty", "Empty"},         // no children: its own value
        {"/Tables/Missing", nullptr},
        {"count(//Seat)", nullptr},
    };
    for (const Single& s : singles)
    {
        const char* raw = xml.getRawXmlValue(s.expression);
        if (!s.value)
        {
            // Only the raw call shows that nothing was selected, by a null pointer; findValue
            // gives an empty text. The row must end here because the checks below compare with
            // s.value, which is null.
            EXPECT_EQ(raw, nullptr) << s.expression;
            EXPECT_EQ(xml.findValue(s.expression), "") << s.expression;
            continue;
        }
        ASSERT_NE(raw, nullptr) << s.expression;
        EXPECT_STREQ(raw, s.value);
        EXPECT_EQ(xml.findValue(s.expression), s.value) << s.expression;
    }
    // The raw pointer gives the document's UTF-8 bytes, so it is compared bytewise, while
    // findValue returns a decoded wxString.
    EXPECT_STREQ(xml.getRawXmlValue("/Tables/Table[2]/@name"), "Cr\xC3\xA8me"); // UTF-8 inside the document
    EXPECT_EQ(xml.findValue("/Tables/Table[2]/@name"), wxString::FromUTF8("Cr\xC3\xA8me"));
}

TEST(XmlXPath, ParseErrorsGiveDescriptionRowAndColumn)
{
    // Rows and columns count from 1. For a wrong end tag the position is that of its name: in "
    // <a>1</b>" the "<" is column 7, the "/" 8 and the "b" 9. For an unclosed root or comment it
    // is the last character, 14 in both such rows. CR LF counts as one line break, and so does a
    // lone CR.
    struct Case
    {
        wxString text;
        const char* error;
    } cases[] = {
        {"<root><a>1</a>", "Start-end tags mismatch (1, 14)"}, // the root never closes
        {"<root>\n  <a>1</b>\n</root>", "Start-end tags mismatch (2, 9)"},
        // The column counts characters, not bytes: two 2-byte characters come before.
        {wxString::FromUTF8("<r>\r\n<\xC3\xA9>x</\xC3\xA9><a>1</b></r>"), "Start-end tags mismatch (2, 15)"},
        {"<r>\r<a>1</b></r>", "Start-end tags mismatch (2, 7)"},
        {"<r><!-- x </r>", "Error parsing comment (1, 14)"},
        {"", "No document element found (1, 1)"},
    };
    for (const Case& c : cases)
    {
        XPathExpression xml;
        // A fresh text for each row, so that a message left by an earlier row cannot satisfy the
        // comparison.
        wxString error;
        EXPECT_FALSE(xml.load(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        // A failed document answers with nothing.
        EXPECT_TRUE(xml.findValues("//*").isEmpty());
        EXPECT_EQ(xml.getRawXmlValue("//a"), nullptr);
    }
}

TEST(XmlXPath, LoadingReplacesTheDocument)
{
    // An object that has not loaded anything answers like a query without a match: empty list,
    // null pointer, empty text.
    XPathExpression empty;
    EXPECT_TRUE(empty.findValues("//*").isEmpty());
    EXPECT_EQ(empty.getRawXmlValue("/"), nullptr);
    EXPECT_EQ(empty.findValue("//a"), "");

    XPathExpression xml("<a><b>first</b></a>");
    EXPECT_EQ(xml.findValue("/a/b"), "first");
    // The marker shows that a successful load leaves the error text alone, so success must be read
    // from the return value and not from an empty message.
    wxString error = "untouched";
    EXPECT_TRUE(xml.load("<c><b>second</b></c>", error));
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(xml.findValue("/a/b"), "");
    EXPECT_EQ(xml.findValue("b"), "second");
    // A failed load also drops the document held before it: "b" gave "second" a moment ago and now
    // gives nothing.
    EXPECT_FALSE(xml.load("<c>", error));
    EXPECT_EQ(xml.findValue("b"), "");

    // The constructor ignores a parse error.
    XPathExpression broken("<x><y></x>");
    EXPECT_TRUE(broken.findValues("//y").isEmpty());
}

// ---------------------------------------------------------------------------------------

class XmlFileTest : public ::testing::Test
{
protected:
    // The user directory must be set before logInit, since logged() expects the log under m_dir.
    // Shutting down first ends any log still open from an earlier test.
    void SetUp() override
    {
        Options::setUserDirectory(m_dir.path());
        ApplicationOptions::setLoggingOverride(false);
        logShutdownForTests();
        logInit(true);
    }

    // The log is shut down while the user directory still points at m_dir, which is destroyed only
    // after TearDown.
    void TearDown() override
    {
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(false);
        Options::setUserDirectory(wxString());
    }

    // Log lines that end with "[component] text".
    int logged(const wxString& component, const wxString& text) const
    {
        const std::string log = TestSupport::readFile(m_dir.path() + "/Logs/Velvane4.log");
        // The closing newline ties the match to the end of a line, so a message that goes on after
        // the text is not counted. Whatever precedes the component is ignored. The search runs on
        // bytes, hence the conversion to UTF-8.
        const std::string tail = ("[" + component + "] " + text + "\n").utf8_string();
        int n = 0;
        for (size_t at = log.find(tail); at != std::string::npos; at = log.find(tail, at + 1))
            ++n;
        return n;
    }

    TestSupport::TempDir m_dir;
};

TEST_F(XmlFileTest, ProcessXmlReplacesDecimalReferencesAndCutsComments)
{
    // A plus sign and leading zeros are accepted, so "&#+66;" is B and "&#067;" is C. The
    // references 233, 32768 and 128512 take two, three and four bytes in UTF-8. A comment ends at
    // the first "-->", which is why the nested row keeps its second one. In the last reference row
    // "&#38;" becomes "&", which completes "&#66;" and so gives B.
    struct Case
    {
        wxString text;
        wxString cleaned;
    } cases[] = {
        {"<a>x&#65;y&#65;z</a>", "<a>xAyAz</a>"},
        {"<a>&#+66;&#067;&#67;</a>", "<a>BCC</a>"},
        {"<a>&#233;&#32768;&#128512;</a>", wxString::FromUTF8("<a>\xC3\xA9\xE8\x80\x80\xF0\x9F\x98\x80</a>")},
        {"<a>1<!-- note -->2</a>", "<a>12</a>"},
        {"<!-- a --><a/><!--b-->", "<a/>"},
        {"<a><!--<!-- nested -->--></a>", "<a>--></a>"},
        {"<a><!<!-- x -->-- joined -->b</a>", "<a>b</a>"}, // the cut makes a new comment
        {"<a><!-- never closed </a>", "<a><!-- never closed </a>"},
        // A reference a replacement produces is replaced too.
        {"<a>&#38;#66;</a>", "<a>B</a>"},
        {"", ""},
        {"<a>plain</a>", "<a>plain</a>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(processXML(c.text), c.cleaned) << c.text;
    // None of the rows may log an error, not even the unclosed comment. The search is
    // case-sensitive, and the message spells the name "processXml", unlike the function.
    EXPECT_EQ(TestSupport::readFile(m_dir.path() + "/Logs/Velvane4.log").find("processXml"), std::string::npos);
}

TEST_F(XmlFileTest, ProcessXmlRejectsReferencesItCannotRead)
{
    // The second text is what the log quotes: the characters between "&#" and the next ";", or
    // nothing when no ";" follows. Hexadecimal references are refused too. 55296 is D800, the
    // first surrogate, and 99999999999 exceeds both 32 bits and the highest code point, 1114111.
    struct Case
    {
        wxString text;
        wxString between;
    } cases[] = {
        {"<a>&#x41;</a>", "x41"},
        {"<a>&#65</a>", ""}, // no ";" after the reference
        {"<a>&#-65;</a>", "-65"},
        {"<a>&#0;</a>", "0"},
        {"<a>&#55296;</a>", "55296"},       // a surrogate
        {"<a>&#99999999999;</a>", "99999999999"},
        {"<a>&#+;</a>", "+"},
    };
    for (const Case& c : cases)
    {
        // One unreadable reference empties the whole result, not just its own place.
        EXPECT_EQ(processXML(c.text), "") << c.text;
        // The log grows through the loop, but each message quotes its whole input and the inputs
        // differ, so the count stays at one.
        EXPECT_EQ(logged("System", "processXml: Encoded char error: " + c.between + " in " + c.text), 1) << c.text;
    }
}

TEST_F(XmlFileTest, ReadXmlDecodesCleansAndReportsFailures)
{
    const wxString good = m_dir.file("Rules.xml");
    // Reading includes the cleaning of processXML: the comment is cut and "&#38;" becomes a bare
    // "&".
    ASSERT_TRUE(TestSupport::writeFile(good, "<Rules><!-- shipped --><Rule>Cr\xC3\xA8me &#38; co</Rule></Rules>"));
    EXPECT_EQ(vnReadXML(good), wxString::FromUTF8("<Rules><Rule>Cr\xC3\xA8me & co</Rule></Rules>"));

    const wxString missing = m_dir.file("missing.xml");
    EXPECT_EQ(vnReadXML(missing), "");
    EXPECT_EQ(logged("vnReadXML", "Unable to open: " + missing), 1);

    const wxString invalid = m_dir.file("latin1.xml");
    // E8 opens a three-byte sequence in UTF-8, but the letter "m" follows instead of a
    // continuation byte, so the file cannot be decoded.
    ASSERT_TRUE(TestSupport::writeFile(invalid, "<Rules><Rule>Cr\xE8me</Rule></Rules>"));
    EXPECT_EQ(vnReadXML(invalid), "");
    EXPECT_EQ(logged("vnReadXML", "Invalid Encoding: " + invalid), 1);

    const wxString empty = m_dir.file("empty.xml");
    ASSERT_TRUE(TestSupport::writeFile(empty, ""));
    EXPECT_EQ(vnReadXML(empty), "");
    // An empty file is logged like an undecodable one. Every failure here returns an empty text,
    // so only the log tells the causes apart.
    EXPECT_EQ(logged("vnReadXML", "Invalid Encoding: " + empty), 1);

    // A folder where the file should be cannot be read as one.
    {
        // Silences the toolkit's own messages until the end of this block; only the empty result
        // is checked.
        wxLogNull quiet;
        EXPECT_EQ(vnReadXML(m_dir.path()), "");
    }

    // A file larger than one read piece.
    wxString big = "<Big>";
    // The numbers have 88890 digits in all and their tags add 140000 characters, so with the outer
    // tags the file is 228901 bytes long.
    for (int i = 0; i < 20000; ++i)
        big += wxString::Format("<V>%d</V>", i);
    big += "</Big>";
    const wxString bigPath = m_dir.file("big.xml");
    ASSERT_TRUE(TestSupport::writeFile(bigPath, big.utf8_string()));
    const wxString read = vnReadXML(bigPath);
    EXPECT_EQ(read, big);
    XPathExpression xml(read);
    EXPECT_EQ(xml.findValues("/Big/V/text()").getCount(), 20000);
    // Counting starts at 0, so the 20000th element holds 19999; finding it last shows that the end
    // of the file arrived in order.
    EXPECT_EQ(xml.findValue("/Big/V[last()]"), "19999");
}

// ---------------------------------------------------------------------------------------

TEST(XmlSimplePath, MatchesTextWithoutAParser)
{
    const wxString backup = "<VN4Backup><Database><Name>hands</Name><Port>5432</Port></Database>"
                            "<Database><Port>5433</Port><Name>archive</Name></Database>"
                            "<Database><Port>1</Port></Database>"
                            "<Database id=\"4\"><Name>unseen</Name></Database></VN4Backup>";
    // The path must start with "//" and the text directly with the root's tag: a declaration or a
    // single blank before it yields nothing. A path that stops at an element with children returns
    // their markup as it stands. The third <Database> still yields an entry for Name because it
    // has content, whereas an <A> with nothing inside ends the list and the 3 after it is lost.
    struct Case
    {
        wxString xml;
        const char* path;
        std::vector<wxString> values;
    } cases[] = {
        // One entry per <Database> (attributes in the start tag are not recognised); one
        // without <Name> gives an empty entry.
        {backup, "//VN4Backup/Database/Name/text()", {"hands", "archive", ""}},
        {backup, "//VN4Backup/Database/Port/text()", {"5432", "5433", "1"}},
        {backup, "//VN4Backup/Database/text()",
         {"<Name>hands</Name><Port>5432</Port>", "<Port>5433</Port><Name>archive</Name>", "<Port>1</Port>"}},
        {"<?xml version=\"1.0\"?>" + backup, "//VN4Backup/Database/Name/text()", {}},
        {" " + backup, "//VN4Backup/Database/Name/text()", {}},
        {backup, "//Other/Database/Name/text()", {}},
        {backup, "//VN4Backup/Missing/Name/text()", {}},
        {"<R><A><B><C>deep</C></B></A><A><B><C>two</C></B></A></R>", "//R/A/B/C/text()", {"deep", "two"}},
        // Collection ends at the first element with nothing in it.
        {"<R><A>1</A><A></A><A>3</A></R>", "//R/A/text()", {"1"}},
        {"<R><A>1</A></R>", "R/A/text()", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toVector(vnXpathFindValues(c.xml, c.path)), c.values) << c.xml << " " << c.path;
}
