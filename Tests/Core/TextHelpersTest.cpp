#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/TextHelpers.h"

namespace
{
TEST(TextHelpers, CardValidity)
{
    for (const char* valid : {"As", "AsKd7c", "Tc9h", "2c", "Qh"})
        EXPECT_TRUE(vnxIsValidCard(valid)) << valid;
    for (const char* invalid : {"", "A", "as", "AS", "1c", "Ax", "AsK", "sA", "10c", "AsKx"})
        EXPECT_FALSE(vnxIsValidCard(invalid)) << invalid;
}

TEST(TextHelpers, CardIndexCoversAllFiftyTwoCardsOnce)
{
    const std::string ranks = "23456789TJQKA";
    const std::string suits = "cdhs";
    int expected = 1;
    for (char suit : suits)
        for (char rank : ranks)
        {
            const wxString card = wxString(rank) + wxString(suit);
            EXPECT_EQ(wxGetCardIndex(card), expected) << card;
            EXPECT_EQ(wxGetCardIndexFast(rank, suit), expected) << card;
            EXPECT_EQ(g_cardIndexSuits[static_cast<int>(suit)] + g_cardIndexRanks[static_cast<int>(rank)], expected);
            ++expected;
        }
    EXPECT_EQ(wxGetCardIndex("2c"), 1);
    EXPECT_EQ(wxGetCardIndex("Ac"), 13);
    EXPECT_EQ(wxGetCardIndex("Ad"), 26);
    EXPECT_EQ(wxGetCardIndex("2h"), 27);
    EXPECT_EQ(wxGetCardIndex("As"), 52);
    EXPECT_EQ(wxGetCardIndexFast('K', 'h'), 38);
}

TEST(TextHelpers, UnknownCardsGiveZero)
{
    for (const char* text : {"AS", "as", "Asd", "A", "", "1c", "Ax", "xd"})
        EXPECT_EQ(wxGetCardIndex(text), 0) << text;
    // Neither a known suit alone nor a known rank alone makes a card, and characters
    // beyond the tables are no card either.
    EXPECT_EQ(wxGetCardIndexFast('x', 'd'), 0);
    EXPECT_EQ(wxGetCardIndexFast('A', 'x'), 0);
    EXPECT_EQ(wxGetCardIndexFast('A', L'\u00e9'), 0);
    EXPECT_EQ(wxGetCardIndexFast(L'\u20ac', 'c'), 0);
    EXPECT_EQ(wxGetCardIndexFast(0, 0), 0);
}

TEST(TextHelpers, FindMatching)
{
    const wxString text = "f(a(b)c)";
    EXPECT_EQ(vnxFindMatching(text, 1, '(', ')'), 7);
    EXPECT_EQ(vnxFindMatching(text, 7, '(', ')'), 1);
    EXPECT_EQ(vnxFindMatching(text, 3, '(', ')'), 5);
    EXPECT_EQ(vnxFindMatching(text, 5, '(', ')'), 3);
    EXPECT_EQ(vnxFindMatching(text, 0, '(', ')'), -1);
    EXPECT_EQ(vnxFindMatching(text, -1, '(', ')'), -1);
    EXPECT_EQ(vnxFindMatching(text, 8, '(', ')'), -1);
    EXPECT_EQ(vnxFindMatching("(a", 0, '(', ')'), -1);
    EXPECT_EQ(vnxFindMatching("a)", 1, '(', ')'), -1);
    EXPECT_EQ(vnxFindMatching("(", 0, '(', ')'), -1);
    EXPECT_EQ(vnxFindMatching("[x[y]]", 0, '[', ']'), 5);
    // The same character on both sides searches forward.
    EXPECT_EQ(vnxFindMatching("a|b|c", 1, '|', '|'), 3);
}

TEST(TextHelpers, EquityFormat)
{
    const struct
    {
        double equity;
        const char* text;
    } cases[] = {
        {0, "0%"},          {0.000001, "0%"},   {0.0000011, "0.0%"}, {0.003, "0.3%"}, {0.0049, "0.5%"},
        {0.006, "1%"},      {0.47, "47%"},      {-0.5, "50%"},       {0.997, "99.7%"},
        {0.999998, "100.0%"}, {0.999999, "100%"}, {1, "100%"},        {-1, "100%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vnxEquityFormat(c.equity), c.text) << c.equity;
}

TEST(TextHelpers, TableCount)
{
    const struct
    {
        int players;
        int seats;
        int tables;
    } cases[] = {
        {18, 9, 2}, {19, 9, 0},  {36, 9, 0},  {360, 9, 40}, {0, 9, 0},   {9, 0, 0},   {9, 9, 1},
        {27, 9, 3}, {60, 6, 10}, {90, 6, 15}, {120, 6, 20}, {45, 9, 5},  {63, 9, 7},  {54, 9, 0},
        {-18, 9, 0}, {-18, -9, 2}, {INT32_MIN, -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vnxGetTableCount(c.players, c.seats), c.tables) << c.players << " at " << c.seats;
}

TEST(TextHelpers, StandardizedVersionComparesByWeight)
{
    EXPECT_TRUE(StandardizedVersion("1.2.2") > "1.0.0");
    EXPECT_FALSE(StandardizedVersion("1.2.2") < "1.0.0");
    EXPECT_TRUE(StandardizedVersion("1.0.0") < "1.0.1");
    EXPECT_TRUE(StandardizedVersion("1.0.1") > "1.0.0");
    EXPECT_FALSE(StandardizedVersion("1.0.1") > "1.0.1");
    EXPECT_FALSE(StandardizedVersion("1.0.1") < "1.0.1");
    EXPECT_TRUE(StandardizedVersion("2.0.0") > "1.255.255");
    // Parts of 256 or more spill into the next weight.
    EXPECT_TRUE(StandardizedVersion("1.0.300") > "1.1.0");
    EXPECT_TRUE(StandardizedVersion("0.256.0") < "0.255.300");
    EXPECT_FALSE(StandardizedVersion("0.256.0") > "1.0.0");
    EXPECT_FALSE(StandardizedVersion("0.256.0") < "1.0.0");
    // Signs are read; leading zeros are decimal.
    EXPECT_TRUE(StandardizedVersion("1.0.-1") < "1.0.0");
    EXPECT_TRUE(StandardizedVersion("1.0.+2") > "1.0.1");
    EXPECT_FALSE(StandardizedVersion("01.02.010") > "1.2.10");
    EXPECT_FALSE(StandardizedVersion("01.02.010") < "1.2.10");
}

TEST(TextHelpers, StandardizedVersionOfUnreadableTexts)
{
    // Not three parts: all numbers stay 0, so such a version is below every real one and
    // equal to another unreadable one.
    for (const char* text : {"", "1.2", "1.2.3.4", "abc", "1.2.3."})
    {
        SCOPED_TRACE(text);
        EXPECT_TRUE(StandardizedVersion(text) < "0.0.1");
        EXPECT_FALSE(StandardizedVersion(text) < "0.0.0");
        EXPECT_FALSE(StandardizedVersion(text) > "0.0.0");
        EXPECT_FALSE(StandardizedVersion("0.0.0") < text);
    }
    // A part that is not a number stays 0; the others are read.
    EXPECT_FALSE(StandardizedVersion("1.x.2") < "1.0.2");
    EXPECT_FALSE(StandardizedVersion("1.x.2") > "1.0.2");
    EXPECT_FALSE(StandardizedVersion("1.0.2b") > "1.0.0");
    // An escaped point does not split.
    EXPECT_FALSE(StandardizedVersion("1\\.5.2.3") > "0.2.3");
    EXPECT_FALSE(StandardizedVersion("1\\.5.2.3") < "0.2.3");
    // A part beyond the 32-bit range is held at its largest value, not wrapped to a
    // negative one.
    EXPECT_TRUE(StandardizedVersion("0.0.99999999999") > "0.0.2147483646");
}

// Decodes a byte literal, its count taken from the literal itself.
template <size_t N>
wxString decodeLiteral(wxString (*decode)(const void*, size_t), const char (&bytes)[N])
{
    return decode(bytes, N - 1);
}

TEST(TextHelpers, EncodingDetectors)
{
    using namespace std::string_literals;
    const struct
    {
        std::string bytes;
        bool utf8, bom, le, be;
    } cases[] = {
        {""s, true, false, false, false},
        {"abc"s, true, false, false, false},
        {"\xEF\xBB\xBF"s, true, true, false, false},
        {"\xEF\xBB\xBF\xFF"s, true, true, false, false},       // the mark decides alone
        {"\xEF\xBB"s, false, false, false, false},
        {"ab\xC3\xA9"s, true, false, false, false},
        {"\xC3\xA9\xFF\xFF"s, true, false, false, false},      // only the first sequence counts
        {"\xE9xy"s, false, false, false, false},
        {"\xC3"s, false, false, false, false},                 // cut off by the end
        {"\xE2\x82"s, false, false, false, false},
        {"\xE2\x82\xAC"s, true, false, false, false},
        {"\xE0\xA0\x80"s, true, false, false, false},
        {"\xE0\x9F\x80"s, false, false, false, false},         // overlong three-byte form
        {"\xC0\xAF"s, false, false, false, false},
        {"\xC1\xBF"s, false, false, false, false},
        {"\x80"s, false, false, false, false},
        {"\xF0\x9F\x82\xA1"s, true, false, false, false},
        {"\xF4\x8F\xBF\xBF"s, true, false, false, false},
        {"\xF5\x80\x80\x80"s, false, false, false, false},
        {"\xF8\x88\x80\x80\x80"s, false, false, false, false},
        {"A\0B\0"s, true, false, true, false},
        {"\0A\0B"s, true, false, false, false},
        {"\xFF\xFE"s, false, false, true, false},
        {"\xFF\xFE" "A"s, false, false, true, false},           // the mark wins over the odd count
        {"A\0B"s, true, false, false, false},
        {"A"s, true, false, false, false},
        {"\xE9\0"s, false, false, true, false},
        {"\xFE\xFF\0A"s, false, false, false, true},
        {"\xFE"s, false, false, false, false},
    };
    for (const auto& c : cases)
    {
        std::string shown;
        for (unsigned char b : c.bytes)
            shown += wxString::Format("%02X ", b).ToStdString();
        SCOPED_TRACE(shown);
        EXPECT_EQ(Unicode::isUTF8(c.bytes.data(), c.bytes.size()), c.utf8);
        EXPECT_EQ(Unicode::hasUTF8Bom(c.bytes.data(), c.bytes.size()), c.bom);
        EXPECT_EQ(Unicode::isUTF16le(c.bytes.data(), c.bytes.size()), c.le);
        EXPECT_EQ(Unicode::isUTF16be(c.bytes.data(), c.bytes.size()), c.be);
    }
}

TEST(TextHelpers, Utf8Decoding)
{
    EXPECT_EQ(decodeLiteral(Unicode::fromUTF8, "\xEF\xBB\xBF" "A"), "A");
    EXPECT_EQ(decodeLiteral(Unicode::fromUTF8, "\xEF\xBB\xBF"), "");
    EXPECT_EQ(decodeLiteral(Unicode::fromUTF8, "caf\xC3\xA9 \xE2\x82\xAC"), wxString(L"caf\u00e9 \u20ac"));
    // The conversion succeeds or fails as a whole.
    EXPECT_EQ(decodeLiteral(Unicode::fromUTF8, "A\xE9"), "");
    EXPECT_EQ(decodeLiteral(Unicode::fromUTF8, "\xC0\x80"), "");
    // A zero byte is a character like any other; the count decides the end.
    const wxString withZero = decodeLiteral(Unicode::fromUTF8, "A\0B");
    EXPECT_EQ(withZero.length(), 3u);
    EXPECT_EQ(withZero[2], 'B');
    EXPECT_EQ(Unicode::fromUTF8("ABC", 2), "AB");
    EXPECT_EQ(decodeLiteral(Unicode::fromUTF8, ""), "");
}

TEST(TextHelpers, Utf16Decoding)
{
    EXPECT_EQ(decodeLiteral(Unicode::fromUTF16le, "\xFF\xFE" "A\0\xE9\0"), wxString(L"A\u00e9"));
    EXPECT_EQ(decodeLiteral(Unicode::fromUTF16le, "A\0B\0"), "AB");
    EXPECT_EQ(decodeLiteral(Unicode::fromUTF16le, "\x3D\xD8\x01\xDC"), wxString(L"\U0001F401"));
    EXPECT_EQ(decodeLiteral(Unicode::fromUTF16le, "A\0B"), "");           // half a unit
    EXPECT_EQ(decodeLiteral(Unicode::fromUTF16le, "\x00\xD8" "A\0"), "");  // a lone surrogate
    EXPECT_EQ(decodeLiteral(Unicode::fromUTF16be, "\xFE\xFF\0A\x20\xAC"), wxString(L"A\u20ac"));
    EXPECT_EQ(decodeLiteral(Unicode::fromUTF16be, "\0A\0B"), "AB");
    EXPECT_EQ(decodeLiteral(Unicode::fromUTF16be, "\xFE\xFF"), "");
}

TEST(TextHelpers, EightBitDecoding)
{
    // Windows-1252: the euro sign and the typographic characters of 80 to 9F.
    EXPECT_EQ(decodeLiteral(Unicode::fromCP1252, "\x80"), wxString(L"\u20ac"));
    EXPECT_EQ(decodeLiteral(Unicode::fromCP1252, "\x93Hi\x94 \x85 \x9F \xE9"), wxString(L"\u201cHi\u201d \u2026 \u0178 \u00e9"));
    // 81, 8D, 8F, 90 and 9D have no character: the whole conversion fails.
    EXPECT_EQ(decodeLiteral(Unicode::fromCP1252, "ok\x81"), "");
    EXPECT_EQ(decodeLiteral(Unicode::fromCP1252, ""), "");

    // Mac OS Roman: nothing like Latin-1 above 7F.
    EXPECT_EQ(decodeLiteral(Unicode::fromNative, "\xDB"), wxString(L"\u20ac"));
    EXPECT_EQ(decodeLiteral(Unicode::fromNative, "caf\x8E \x80 \xA5 \xD2\xD3 \xCA"),
              wxString(L"caf\u00e9 \u00c4 \u2022 \u201c\u201d \u00a0"));
    EXPECT_EQ(decodeLiteral(Unicode::fromNative, "Hero"), "Hero");
    // Every byte has a character.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Unicode::fromNative(all.data(), all.size()).length(), 255u);
}

TEST(TextHelpers, FixControlChars)
{
    EXPECT_EQ(Unicode::fixControlChars(wxString(L"Hero\u00a0Bob\u00a0\u00a0 x")), "Hero Bob   x");
    EXPECT_EQ(Unicode::fixControlChars(wxString(L"\u2007\t")), wxString(L"\u2007\t"));
}
}
