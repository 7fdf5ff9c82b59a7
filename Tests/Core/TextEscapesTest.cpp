#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/TextEscapes.h"
#include "Support/PgFixture.h"

namespace
{
// The user's texts the escapes must carry unchanged: quotes, backslashes, injection
// attempts, LIKE wildcards, entities, escape-like sequences, control characters and
// letters beyond ASCII.
std::vector<wxString> hostileTexts()
{
    return {
        "O'Brien",
        "\\",
        "a\\",
        "\\'",
        "'",
        "''",
        "x'; DROP TABLE player; --",
        "x\\'; DROP TABLE player; --",
        "E'\\x41' || chr(65)",
        "50%_a'b",
        "%",
        "_",
        "\\%\\_",
        "C:\\Users\\hero\\hh.txt",
        "\\n\\t\\r\\0\\u0041\\x41\\101",
        wxString("tab\there\nline\rcr\x01\x02\x1b[31m\x7f end"),
        "a<b & \"c\" 5%",
        "&amp;lt; &quot; %25 %41%42 =E9",
        "VPIP 25%, 3bet 10%BB",
        wxString(L"caf\u00e9 \u20ac \u00a0 \u4e2d\u6587 \U0001F0A1"),
        "",
    };
}

TEST(TextEscapes, SqlSafe)
{
    EXPECT_EQ(vnxSqlSafe("O'Brien"), "O\\'Brien");
    EXPECT_EQ(vnxSqlSafe("\\"), "\\\\");
    EXPECT_EQ(vnxSqlSafe("50%"), "50%");
    EXPECT_EQ(vnxSqlSafe("a\\'b"), "a\\\\\\'b");
    EXPECT_EQ(vnxSqlSafe(wxString(L"\u00e9_\"")), wxString(L"\u00e9_\""));
    EXPECT_EQ(vnxSqlSafe(""), "");
}

TEST(TextEscapes, SqlLikeSafe)
{
    EXPECT_EQ(vnxSqlLikeSafe("50%_a'b"), "50\\\\%\\\\_a''b");
    // A backslash must reach the LIKE pattern as an escaped backslash: four in the literal.
    EXPECT_EQ(vnxSqlLikeSafe("a\\b"), "a\\\\\\\\b");
    EXPECT_EQ(vnxSqlLikeSafe("plain"), "plain");
}

TEST(TextEscapes, FormatSafeAndStaticText)
{
    EXPECT_EQ(vnxFormatSafe("100% it's"), "100%% it\\'s");
    EXPECT_EQ(vnxFormatSafe("\\%"), "\\\\%%");
    // The result, used as a format, gives back the SQL-safe text.
    EXPECT_EQ(wxString::Format(vnxFormatSafe("100% it's %s")), vnxSqlSafe("100% it's %s"));
    EXPECT_EQ(vnSafeStaticText("Tom & Jerry"), "Tom && Jerry");
    EXPECT_EQ(vnSafeStaticText("&&"), "&&&&");
}

TEST(TextEscapes, XmlEncode)
{
    EXPECT_EQ(Xml::encode("a<b & \"c\" 5%"), "a&lt;b &amp; &quot;c&quot; 5%25");
    EXPECT_EQ(Xml::encode("it's > &amp;"), "it&apos;s &gt; &amp;amp;");
    EXPECT_EQ(Xml::encode("%25"), "%2525");
}

TEST(TextEscapes, XmlDecode)
{
    EXPECT_EQ(Xml::decode("a&lt;b &amp; &quot;c&quot; 5%25"), "a<b & \"c\" 5%");
    EXPECT_EQ(Xml::decodeAmpersand("&amp;lt;"), "&lt;");
    EXPECT_EQ(Xml::decodeAmpersand("&amp;amp;"), "&amp;");
    EXPECT_EQ(Xml::decodeAmpersand("&quot;&apos;&lt;&gt;&amp;&nbsp;"), "\"'<>&&nbsp;");

    const struct
    {
        const char* in;
        const wchar_t* out;
    } percent[] = {
        {"a%20b", L"a b"},
        {"100%", L"100%"},
        {"%41%41", L"AA"},
        {"%2541", L"%41"},
        {"%C3%A9", L"\u00c3\u00a9"},   // codes, not UTF-8 bytes
        {"%e9t%E9", L"\u00e9t\u00e9"},
        {"%zz%", L"%zz%"},
        {"%%41", L"%A"},
        {"x%4", L"x\u0004"},
        {"%-1 %+4 %1. %1,", L"%-1 %+4 %1. %1,"},  // signs, points and commas are no codes
        // A decoded sign is never decoded again, wherever it stands.
        {"%2541 and %2542", L"%41 and %42"},
        {"%2541%41", L"%41A"},
    };
    for (const auto& c : percent)
        EXPECT_EQ(Xml::decodePercent(c.in), wxString(c.out)) << c.in;

    EXPECT_EQ(Xml::decodeEqual("caf=E9"), wxString(L"caf\u00e9"));
    EXPECT_EQ(Xml::decodeEqual("a="), "a=");
    EXPECT_EQ(Xml::decodeEqual("=3D41 x=3D=3D y"), "=41 x== y");
    EXPECT_EQ(Xml::decodeEqual("soft=\r\nbreak"), "soft=\r\nbreak");
}

TEST(TextEscapes, XmlRoundTrip)
{
    for (const wxString& text : hostileTexts())
    {
        SCOPED_TRACE(text.utf8_string());
        EXPECT_EQ(Xml::decode(Xml::encode(text)), text);
    }
}

// The escapes on the real server: every hostile text comes back unchanged from an E'...'
// literal, and a LIKE pattern built from it matches exactly that text.
class PgTextEscapes : public PgFixture
{
};

TEST_F(PgTextEscapes, SqlSafeTextsRoundTripThroughEscapeStringLiterals)
{
    for (const wxString& text : hostileTexts())
    {
        SCOPED_TRACE(text.utf8_string());
        const std::string literal = "E'" + vnxSqlSafe(text).utf8_string() + "'";
        EXPECT_EQ(scalar("SELECT " + literal), text.utf8_string());
        // A statement built this way stays one statement with one text value.
        EXPECT_EQ(scalar("SELECT length(" + literal + ")"), std::to_string(text.length()));
    }

    exec("CREATE TABLE player (id_player serial PRIMARY KEY, player_name text)");
    for (const wxString& text : hostileTexts())
        exec("INSERT INTO player (player_name) VALUES (E'" + vnxSqlSafe(text).utf8_string() + "')");
    EXPECT_EQ(scalar("SELECT count(*) FROM player"), std::to_string(hostileTexts().size()));
    for (const wxString& text : hostileTexts())
    {
        SCOPED_TRACE(text.utf8_string());
        EXPECT_EQ(scalar("SELECT count(*) FROM player WHERE player_name = E'" + vnxSqlSafe(text).utf8_string() + "'"),
                  "1");
    }
}

TEST_F(PgTextEscapes, SqlLikeSafeSearchMatchesTheTextLiterally)
{
    exec("CREATE TABLE search (name text)");
    const std::vector<wxString> texts = hostileTexts();
    for (const wxString& text : texts)
        exec("INSERT INTO search VALUES (E'" + vnxSqlSafe(text).utf8_string() + "')");
    // Decoys that a wildcard or a swallowed backslash would match.
    for (const char* decoy : {"50x_a'b", "50%xa'b", "ab", "aXb", "C:Usershero"})
        exec("INSERT INTO search VALUES (E'" + vnxSqlSafe(decoy).utf8_string() + "')");

    for (const wxString& text : texts)
    {
        if (text.empty())
            continue;
        SCOPED_TRACE(text.utf8_string());
        const std::string pattern = vnxSqlLikeSafe(text).utf8_string();
        // Exactly the rows that hold the text somewhere, as the server's own position()
        // finds them.
        const std::string expected =
            scalar("SELECT count(*) FROM search WHERE position(E'" + vnxSqlSafe(text).utf8_string() + "' IN name) > 0");
        EXPECT_EQ(scalar("SELECT count(*) FROM search WHERE name LIKE E'%" + pattern + "%'"), expected);
        EXPECT_EQ(scalar("SELECT count(*) FROM search WHERE name LIKE E'" + pattern + "'"), "1");
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM search WHERE name LIKE E'%" + vnxSqlLikeSafe("a\\b").utf8_string() + "%'"),
              "0");
}
}
