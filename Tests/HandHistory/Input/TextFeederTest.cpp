#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "Core/Exception.h"
#include "Core/SmartPointer.h"
#include "Core/TextHelpers.h"
#include "FeederTestSupport.h"
#include "HandHistory/Input/HandHistoryFeeder.h"

using namespace FeederTest;

namespace
{
constexpr uint32_t kUtf8 = HandHistoryFeederText::FLAG_DETECT_UTF8;
constexpr uint32_t kUtf16 = HandHistoryFeederText::FLAG_DETECT_UTF16;
constexpr uint32_t kCp1252 = HandHistoryFeederText::FLAG_FALLBACK_CP1252;

// Shows what derived feeders see, and can pretend that the client has announced more
// bytes than are in the file yet.
class ProbeFeeder : public HandHistoryFeederText
{
public:
    using HandHistoryFeederText::HandHistoryFeederText;

    int32_t encoding() const { return m_encoding; }
    int32_t lineEnd() const { return m_lineEnd; }
    void removeProcessed(bool on) { m_removeProcessed = on; }

    uint64_t announced = 0;

protected:
    uint64_t getFileLength() override { return std::max(HandHistoryFeederText::getFileLength(), announced); }
};

std::string withoutNul(std::string bytes)
{
    std::erase(bytes, '\0');
    return bytes;
}

wxString repeated(const wxString& text, int times)
{
    wxString out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Lines of ASCII text, about `bytes` long, each ending in a line feed.
std::string asciiLines(size_t bytes, const char* word = "line")
{
    std::string text;
    for (int i = 0; text.size() < bytes; ++i)
        text += std::string(word) + " " + std::to_string(i) + " of the test text\n";
    return text;
}

class TextFeederTest : public FeederFixture
{
protected:
    wxString write(const std::string& bytes, const wxString& name = "hh.txt")
    {
        const wxString path = m_dir.file(name);
        EXPECT_TRUE(TestSupport::writeFile(path, bytes));
        return path;
    }

    // Loads the bytes in whole-file mode and feeds everything; the delivered text.
    wxString feedWhole(const std::string& bytes, uint32_t flags, int32_t* encoding = nullptr)
    {
        ProbeFeeder feeder(flags);
        LineParser parser(false);
        wxString error;
        EXPECT_TRUE(feeder.loadFile(write(bytes), true, error)) << error;
        drain(feeder, parser);
        EXPECT_TRUE(feeder.isComplete());
        if (encoding)
            *encoding = feeder.encoding();
        return joined(parser.lines);
    }
};
}

// ---- Encodings ----------------------------------------------------------------------------

struct CutCase
{
    const char* character; // UTF-8 bytes of one character
    size_t cut;            // how many of its bytes the first chunk holds
};

class TextFeederUtf8CutTest : public TextFeederTest, public ::testing::WithParamInterface<CutCase>
{
};

// The first chunk ends inside the first non-ASCII character of the file: the file is still
// recognised as UTF-8, the chunk is decoded without the cut bytes and the next starts with
// them, and later chunk ends inside characters are repaired the same way.
TEST_P(TextFeederUtf8CutTest, CharacterCutByTheChunkEndIsNeitherLostNorDoubled)
{
    const CutCase c = GetParam();
    std::string bytes;
    while (bytes.size() + 40 < HandHistoryFeederText::CHUNK_SIZE)
        bytes += "Seat 1: player (1500 in chips) is here\n";
    bytes += std::string(HandHistoryFeederText::CHUNK_SIZE - c.cut - bytes.size(), 'x');
    bytes += c.character;
    bytes += "\n";
    // Further chunks, each of whose ends falls somewhere inside a character.
    for (int i = 0; i < 600; ++i)
        bytes += std::string("caf\xC3\xA9 ") + c.character + " \xE2\x82\xAC" + std::to_string(i) + " \xF0\x9F\x82\xA1\n";

    int32_t encoding = 0;
    const wxString delivered = feedWhole(bytes, kUtf8 | kCp1252, &encoding);
    EXPECT_EQ(HandHistoryFeederText::ENCODING_UTF8, encoding);
    EXPECT_EQ(wxString::FromUTF8(bytes) + "\n\n", delivered);
}

INSTANTIATE_TEST_SUITE_P(Widths, TextFeederUtf8CutTest,
                         ::testing::Values(CutCase{"\xC3\xA9", 1}, CutCase{"\xE2\x82\xAC", 1}, CutCase{"\xE2\x82\xAC", 2},
                                           CutCase{"\xF0\x9F\x98\x80", 1}, CutCase{"\xF0\x9F\x98\x80", 2},
                                           CutCase{"\xF0\x9F\x98\x80", 3}),
                         [](const ::testing::TestParamInfo<CutCase>& info) {
                             return std::to_string(std::string(info.param.character).size()) + "Bytes" +
                                    std::to_string(info.param.cut) + "InFirstChunk";
                         });

struct Utf16Case
{
    bool littleEndian;
    bool mark;
    uint32_t flags;
    int32_t encoding; // expected code
};

class TextFeederUtf16Test : public TextFeederTest, public ::testing::WithParamInterface<Utf16Case>
{
};

// UTF-16 is decoded for the whole file, and a surrogate pair (a character beyond the first
// plane) cut by the end of a chunk is kept whole.
TEST_P(TextFeederUtf16Test, DecodedForTheWholeFileWithPairsAcrossChunkEnds)
{
    const Utf16Case c = GetParam();
    wxString text;
    // Every 4096-byte chunk end falls on a different spot of the lines, among them the
    // middle of a surrogate pair.
    for (int i = 0; i < 900; ++i)
        text << "Seat " << i << L": \u00e9\u20ac" << wxString::FromUTF8("\xF0\x9F\x82\xA1") << " joue\n";
    const std::string bytes = utf16(text, c.littleEndian, c.mark);

    int32_t encoding = 0;
    const wxString delivered = feedWhole(bytes, c.flags, &encoding);
    EXPECT_EQ(c.encoding, encoding);
    EXPECT_EQ(text + "\n\n", delivered);
}

INSTANTIATE_TEST_SUITE_P(Forms, TextFeederUtf16Test,
                         ::testing::Values(Utf16Case{true, true, kUtf16, HandHistoryFeederText::ENCODING_UTF16LE},
                                           Utf16Case{true, false, kUtf16, HandHistoryFeederText::ENCODING_UTF16LE},
                                           Utf16Case{false, true, kUtf16, HandHistoryFeederText::ENCODING_UTF16BE},
                                           Utf16Case{true, true, kUtf16 | kUtf8, HandHistoryFeederText::ENCODING_UTF16LE}),
                         [](const ::testing::TestParamInfo<Utf16Case>& info) {
                             return std::string(info.param.littleEndian ? "LE" : "BE") +
                                    (info.param.mark ? "Marked" : "Unmarked") +
                                    ((info.param.flags & kUtf8) ? "AlsoUtf8Flag" : "");
                         });

TEST_F(TextFeederTest, MarksAndDetectionFlagsDecideTheEncoding)
{
    const wxString text = L"PokerStars Hand #1: caf\u00e9\n";
    const std::string le = utf16(text, true, true);
    const std::string u8 = utf8(text);
    struct Case
    {
        std::string bytes;
        uint32_t flags;
        int32_t encoding;
        wxString decoded;
    };
    const Case cases[] = {
        // The UTF-8 mark is skipped.
        {"\xEF\xBB\xBF" + u8, kUtf8, HandHistoryFeederText::ENCODING_UTF8, text},
        // Without UTF-16 detection a file starting FF FE is tested as UTF-8, fails, and is
        // read as Windows-1252, the 8-bit encoding of the clients, without its NUL bytes.
        {le, kUtf8, HandHistoryFeederText::ENCODING_CP1252, Unicode::fromCP1252(withoutNul(le).data(), withoutNul(le).size())},
        // Without UTF-8 detection UTF-8 bytes are read as Windows-1252 too.
        {u8, kUtf16, HandHistoryFeederText::ENCODING_CP1252, Unicode::fromCP1252(u8.data(), u8.size())},
    };
    for (const Case& c : cases)
    {
        int32_t encoding = 0;
        const wxString delivered = feedWhole(c.bytes, c.flags, &encoding);
        EXPECT_EQ(c.encoding, encoding) << c.flags;
        // A file of 64 bytes or less gets no closing blank lines: what follows its last line
        // feed is not delivered.
        EXPECT_EQ(c.decoded.substr(0, c.decoded.rfind('\n') + 1), delivered) << c.flags;
    }
}

// A file that is not UTF-8 from its first chunk is what a Windows client writes: whatever
// the site's flags, "\u20ac" and "\u00e8" come out as such, never as the Mac OS Roman letters
// those bytes stand for there.
TEST_F(TextFeederTest, EightBitFileIsReadAsWindows1252WhateverTheFlags)
{
    std::string bytes = "PokerStars Hand #1: Hold'em No Limit (\x80" "0.01/\x80" "0.02 EUR)\n";
    bytes += "Seat 1: S\xE8van (\x80" "2 in chips)\n";
    bytes += asciiLines(200);
    const wxString expected = wxString(L"PokerStars Hand #1: Hold'em No Limit (\u20ac0.01/\u20ac0.02 EUR)\n") +
                              L"Seat 1: S\u00e8van (\u20ac2 in chips)\n";
    for (uint32_t flags : {kUtf8, kUtf8 | kUtf16, kUtf8 | kUtf16 | kCp1252})
    {
        SCOPED_TRACE(flags);
        int32_t encoding = 0;
        const wxString delivered = feedWhole(bytes, flags, &encoding);
        EXPECT_EQ(HandHistoryFeederText::ENCODING_CP1252, encoding);
        EXPECT_TRUE(delivered.StartsWith(expected)) << delivered.substr(0, 120).utf8_string();
    }
    EXPECT_TRUE(HandHistoryFeeder::readFileDetectData(write(bytes)).StartsWith(expected));
}

// A short UTF-16 file that ends with one stray byte is still UTF-16 for the file-format
// check, in both byte orders.
TEST_F(TextFeederTest, ShortUtf16FileWithAStrayLastByteIsDetectedAsUtf16)
{
    const std::u16string line = u"Full Tilt Poker Game #1: Table Ab\u00e9 - $0.05/$0.10\r\n";
    for (const bool little : {true, false})
    {
        SCOPED_TRACE(little ? "little-endian" : "big-endian");
        std::string bytes = little ? std::string("\xFF\xFE") : std::string("\xFE\xFF");
        for (const char16_t unit : line)
        {
            const char low = static_cast<char>(unit & 0xFF);
            const char high = static_cast<char>(unit >> 8);
            bytes += little ? std::string{low, high} : std::string{high, low};
        }
        bytes += '\x00';
        ASSERT_LT(bytes.size(), 4096u);
        ASSERT_EQ(bytes.size() % 2, 1u);
        EXPECT_EQ(HandHistoryFeeder::readFileDetectData(write(bytes)),
                  wxString(L"Full Tilt Poker Game #1: Table Ab\u00e9 - $0.05/$0.10\r\n"));
    }
}

// One stray byte changes the reading of its own line only: the lines around it, before
// and after, near and in later chunks, stay UTF-8, in files that start as UTF-8 and in
// files whose first chunk already holds the stray byte; a line cut by a chunk's end is
// decided whole.
TEST_F(TextFeederTest, StrayByteChangesOnlyItsOwnLine)
{
    const std::string euroUtf8 = "\xE2\x82\xAC";
    const std::string utf8Line = "Seat 1: S" + std::string("\xC3\xA8") + "van (" + euroUtf8 + "2 in chips)\n";
    const wxString utf8Text = wxString::FromUTF8(utf8Line);
    const std::string strayLine = "Seat 2: Ren\xE9 (1500 in chips)\n"; // Windows-1252
    const wxString strayText = L"Seat 2: Ren\u00e9 (1500 in chips)\n";
    struct Case
    {
        const char* name;
        size_t before; // ASCII bytes before the stray line
        uint32_t flags;
        int32_t encoding;
    };
    const Case cases[] = {
        {"first in the file", 0, kUtf8, HandHistoryFeederText::ENCODING_CP1252},
        {"first in the file, fallback flag", 0, kUtf8 | kCp1252, HandHistoryFeederText::ENCODING_CP1252},
        {"in the first chunk", 100, kUtf8, HandHistoryFeederText::ENCODING_UTF8},
        {"in a later chunk", 5000, kUtf8, HandHistoryFeederText::ENCODING_UTF8},
        {"cut by the first chunk's end", HandHistoryFeederText::CHUNK_SIZE - 12, kUtf8 | kUtf16, HandHistoryFeederText::ENCODING_UTF8},
        {"cut by a later chunk's end", 2 * HandHistoryFeederText::CHUNK_SIZE - 20, kUtf8, HandHistoryFeederText::ENCODING_UTF8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The stray line starts exactly `before` bytes in.
        std::string filler;
        if (c.before > 0)
        {
            filler = asciiLines(c.before);
            filler.resize(c.before - utf8Line.size() - 1);
            filler += "\n";
        }
        std::string bytes = c.before > 0 ? utf8Line + filler : std::string();
        bytes += strayLine;
        for (int i = 0; i < 300; ++i)
            bytes += utf8Line;

        int32_t encoding = 0;
        const wxString delivered = feedWhole(bytes, c.flags, &encoding);
        EXPECT_EQ(c.encoding, encoding);
        wxString expected = (c.before > 0 ? utf8Text + wxString::FromUTF8(filler) : wxString()) + strayText;
        for (int i = 0; i < 300; ++i)
            expected += utf8Text;
        EXPECT_TRUE(expected + "\n\n" == delivered) << delivered.substr(0, 200).utf8_string();
    }
}

// A line holding a byte that Windows-1252 leaves undefined is still delivered (in the
// native encoding) instead of being skipped, and its neighbours keep their reading.
TEST_F(TextFeederTest, UndefinedWindows1252ByteDoesNotDropTheChunk)
{
    std::string bytes = asciiLines(5000);
    bytes += "Seat 2: Ren\xE9\n";
    bytes += asciiLines(9000, "second");
    bytes += "Seat 3: \xC3\xA8\n";
    bytes += "Seat 4: odd \x81 byte\n";
    bytes += asciiLines(3000, "third");

    int32_t encoding = 0;
    const wxString delivered = feedWhole(bytes, kUtf8 | kCp1252, &encoding);
    EXPECT_EQ(HandHistoryFeederText::ENCODING_UTF8, encoding);
    const size_t expectedLines = std::count(bytes.begin(), bytes.end(), '\n') + 2;
    EXPECT_EQ(expectedLines, static_cast<size_t>(delivered.Freq('\n')));
    EXPECT_NE(wxNOT_FOUND, delivered.Find(L"Seat 2: Ren\u00e9\n"));
    EXPECT_NE(wxNOT_FOUND, delivered.Find(L"Seat 3: \u00e8\n"));
    EXPECT_NE(wxNOT_FOUND, delivered.Find("Seat 4: odd "));
    EXPECT_NE(wxNOT_FOUND, delivered.Find("third 0 of the test text\n"));
}

// NUL bytes never reach the parser, in 8-bit and UTF-16 files, near and far; the first one
// is reported once per file, with its line, at the first two blank lines in a row after its
// line was delivered (between hands: the hand that held it has ended), and never again for
// later ones. The line is the only one in the message: the feeder's position, which the
// import adds to every message, is left out of it.
TEST_F(TextFeederTest, NulBytesAreLeftOutAndReportedOncePerFile)
{
    class WarningParser : public LineParser
    {
    public:
        WarningParser()
        {
            m_slot = signalWarning.connect(
                new Slot_2_MemFunc<WarningParser, const wxString&, bool>(&signalWarning, this, &WarningParser::warned));
        }
        void warned(const wxString& text, bool) { warnings.push_back({text, lines.size()}); }
        std::vector<std::pair<wxString, size_t>> warnings;

    private:
        Slot m_slot;
    };
    const std::string hand = "Hand line one\nHand line two\n\n\n";
    const std::string filler = asciiLines(6000);
    const size_t fillerLines = static_cast<size_t>(std::count(filler.begin(), filler.end(), '\n'));
    // Short hands up to the second chunk, whose first hand holds a NUL: the chunk is read
    // while the hands before it, and their blank lines, still wait in the buffer.
    std::string hands;
    while (hands.size() < HandHistoryFeederText::CHUNK_SIZE)
        hands += hand;
    const size_t handsLines = static_cast<size_t>(std::count(hands.begin(), hands.end(), '\n'));
    struct Case
    {
        const char* name;
        std::string bytes;
        uint32_t flags;
        wxString firstLines; // what the parser gets first
        size_t nulLine;      // the line the warning names (0: no warning)
        size_t warnedAfter;  // lines delivered when the warning came (0: not checked)
    };
    const Case cases[] = {
        {"one NUL inside a hand", "Hand li" + std::string(1, '\0') + "ne one\nHand line two\n\n\n" + hand + asciiLines(100),
         kUtf8, "Hand line one\nHand line two\n\n\n", 1, 4},
        {"many, the first in a later chunk",
         filler + std::string("a\0b\n\0\0x\0\n", 9) + hand + std::string("\0", 1) + hand, kUtf8, "line 0 of",
         fillerLines + 1, fillerLines + 6},
        {"UTF-16", utf16(L"Hand line one\nHand line two\n\n\n", true, true) + std::string("\0\0", 2) +
                       utf16(L"Hand line one\nHand line two\n\n\n" + wxString(asciiLines(100)), true, false),
         kUtf16, "Hand line one\nHand line two\n\n\nHand line one", 5, 8},
        {"read a chunk ahead of the hands before it", hands + "Hand li" + std::string(1, '\0') + "ne one\n" +
                                                          "Hand line two\n\n\n" + hand + asciiLines(100),
         kUtf8, "Hand line one\nHand line two\n\n\n", handsLines + 1, handsLines + 4},
        {"none", hand + hand + asciiLines(100), kUtf8, "Hand line one\nHand line two\n\n\n", 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProbeFeeder feeder(c.flags);
        WarningParser parser;
        wxString error;
        ASSERT_TRUE(feeder.loadFile(write(c.bytes), true, error));
        drain(feeder, parser);
        const wxString text = joined(parser.lines);
        EXPECT_EQ(wxNOT_FOUND, text.Find(wxUniChar(0)));
        EXPECT_TRUE(text.StartsWith(c.firstLines)) << text.substr(0, 80).utf8_string();
        if (c.nulLine == 0)
        {
            EXPECT_TRUE(parser.warnings.empty());
            continue;
        }
        ASSERT_EQ(1u, parser.warnings.size());
        EXPECT_EQ(wxString::Format("{FILENONCRIT}NUL bytes were left out of the file (the first on line %zu)", c.nulLine),
                  parser.warnings[0].first);
        // As the import shows it, right after the call that gave it.
        if (c.warnedAfter)
        {
            ProbeFeeder again(c.flags);
            WarningParser reader;
            ASSERT_TRUE(again.loadFile(write(c.bytes, "again.txt"), true, error));
            while (reader.warnings.empty() && again.canProcessNow())
                again.process(&reader);
            EXPECT_EQ("", again.getInfoProgress());
            again.process(&reader);
            EXPECT_EQ(wxString::Format("(Line #%zu)", c.warnedAfter + 1), again.getInfoProgress());
        }
        if (c.warnedAfter)
        {
            EXPECT_EQ(c.warnedAfter, parser.warnings[0].second);
        }
        EXPECT_NE(parser.lines.end(), std::find(parser.lines.begin(), parser.lines.end(), "Hand line one"));
    }
}

// A chunk that no repair can decode (a lone low surrogate inside a UTF-16 chunk) is
// reported with its line instead of being skipped; the hand under way is closed off by
// two line feeds and feeding goes on after the bad chunk.
TEST_F(TextFeederTest, UnreadableChunkIsReportedWithItsLine)
{
    wxString first;
    for (int i = 0; i < 500; ++i)
        first << "Line " << i << "\n";
    std::string bytes = utf16(first, true, true);
    bytes += std::string("B\0a\0d\0", 6) + std::string("\x00\xDC", 2) + std::string("\n\0", 2); // lone DC00
    bytes += utf16(repeated("filler\n", 700) + "the end\n", true, false);

    ProbeFeeder feeder(kUtf16);
    LineParser parser;
    wxString error;
    ASSERT_TRUE(feeder.loadFile(write(bytes), true, error));
    size_t atThrow = 0;
    int thrown = 0;
    for (int i = 0; i < 100000 && feeder.canProcessNow(); ++i)
    {
        try
        {
            feeder.process(&parser);
        }
        catch (const Exception& e)
        {
            ++thrown;
            atThrow = parser.lines.size();
            EXPECT_EQ(wxString::Format("Unreadable file chunk: (Line #%zu)", atThrow),
                      e.getMessage() + ": " + feeder.getInfoProgress());
        }
    }
    ASSERT_EQ(1, thrown);
    ASSERT_GT(atThrow, 100u);
    // What came before the bad chunk arrived unchanged; the rest of the buffer is closed off
    // by a blank line; feeding goes on after the bad chunk.
    EXPECT_TRUE(first.StartsWith(joined(std::vector<wxString>(parser.lines.begin(), parser.lines.begin() + atThrow))));
    const auto blank = std::find(parser.lines.begin() + atThrow, parser.lines.end(), wxString());
    const auto end = std::find(parser.lines.begin() + atThrow, parser.lines.end(), "the end");
    EXPECT_TRUE(blank < end);
    EXPECT_NE(parser.lines.end(), end) << "feeding stopped at the bad chunk";
}

// ---- Growing files (automatic import) ---------------------------------------------------

TEST_F(TextFeederTest, GrowingFileIsFollowedWithoutClosingBlankLines)
{
    const std::string start = asciiLines(6000);
    const wxString path = write(start + "PokerStars Hand #2: half a li");
    ProbeFeeder feeder(kUtf8);
    LineParser parser;
    wxString error;
    ASSERT_TRUE(feeder.loadFile(path, false, error));
    drainIdle(feeder, parser);
    EXPECT_EQ(wxString::FromUTF8(start), joined(parser.lines)) << "the unterminated line waits";
    EXPECT_FALSE(feeder.isComplete());
    EXPECT_TRUE(feeder.atLastHand(false));

    // The client goes on writing; a character is cut by the end of what it wrote so far.
    ASSERT_TRUE(appendFile(path, "ne\nSeat 1: Ren\xC3"));
    drainIdle(feeder, parser);
    ASSERT_TRUE(appendFile(path, "\xA9 (1500 in chips)\nSeat 2: \xF0\x9F"));
    drainIdle(feeder, parser);
    ASSERT_TRUE(appendFile(path, "\x82\xA1 (20 in chips)\n\n"));
    drainIdle(feeder, parser);

    EXPECT_EQ(HandHistoryFeederText::ENCODING_UTF8, feeder.encoding());
    const wxString expected = wxString::FromUTF8(start) +
                              wxString::FromUTF8("PokerStars Hand #2: half a line\nSeat 1: Ren\xC3\xA9 (1500 in chips)\n"
                                                 "Seat 2: \xF0\x9F\x82\xA1 (20 in chips)\n\n");
    EXPECT_EQ(expected, joined(parser.lines));
    EXPECT_FALSE(feeder.isComplete()) << "never complete while open in automatic mode";

    feeder.closeFile();
    EXPECT_TRUE(feeder.isComplete());
    EXPECT_EQ(expected, joined(parser.lines)) << "no closing blank lines";
}

TEST_F(TextFeederTest, GrowingUtf16FileKeepsPairsCutByTheWriter)
{
    const wxString start = repeated("Table 'Alpha' 6-max\n", 300);
    const wxString path = write(utf16(start, true, true));
    ProbeFeeder feeder(kUtf16);
    LineParser parser;
    wxString error;
    ASSERT_TRUE(feeder.loadFile(path, false, error));
    drainIdle(feeder, parser);

    const std::string more = utf16(wxString::FromUTF8("Seat 1: \xF0\x9F\x82\xA1 wins\n"), true, false);
    // "Seat 1: " is 16 bytes; the writer stops after the first byte of the high surrogate,
    // then after the first byte of the low one.
    ASSERT_TRUE(appendFile(path, more.substr(0, 17)));
    drainIdle(feeder, parser);
    ASSERT_TRUE(appendFile(path, more.substr(17, 2)));
    drainIdle(feeder, parser);
    ASSERT_TRUE(appendFile(path, more.substr(19)));
    drainIdle(feeder, parser);

    EXPECT_EQ(HandHistoryFeederText::ENCODING_UTF16LE, feeder.encoding());
    EXPECT_EQ(start + wxString::FromUTF8("Seat 1: \xF0\x9F\x82\xA1 wins\n"), joined(parser.lines));
}

// The very first read finds at most 64 bytes of a file that is already longer: the client
// is creating it. Nothing is delivered and the file is read again from its start.
TEST_F(TextFeederTest, FirstChunkGuardRereadsAFileBeingCreated)
{
    const std::string full = "PokerStars Hand #7: Hold'em No Limit ($0.01/$0.02)\nTable 'Z' 6-max\nSeat 1: a\n\n";
    const wxString path = write(full.substr(0, 40));
    ProbeFeeder feeder(kUtf8);
    feeder.announced = full.size(); // the client's write is under way
    LineParser parser;
    wxString error;
    ASSERT_TRUE(feeder.loadFile(path, false, error));
    drain(feeder, parser, 50);
    EXPECT_TRUE(parser.lines.empty());

    ASSERT_TRUE(TestSupport::writeFile(path, full));
    feeder.announced = 0;
    drain(feeder, parser, 50);
    EXPECT_EQ(wxString::FromUTF8(full), joined(parser.lines));
}

TEST_F(TextFeederTest, SmallFilesGetNoClosingBlankLines)
{
    const std::string longer = std::string(70, 'x') + "\nlast";
    struct Case
    {
        std::string bytes;
        bool wholeFile;
        wxString delivered;
    };
    const Case cases[] = {
        {"a\nb\n", true, "a\nb\n"},
        {"a\nb", true, "a\n"}, // the unterminated last line of a small file never ends
        {"a\nb\n", false, "a\nb\n"},
        {"a\nb", false, "a\n"},
        // Longer than 64 bytes and read whole by the first chunk: closed in both modes.
        {longer, true, wxString(longer) + "\n\n"},
        {longer, false, wxString(longer) + "\n\n"},
    };
    for (const Case& c : cases)
    {
        ProbeFeeder feeder(kUtf8);
        LineParser parser;
        wxString error;
        ASSERT_TRUE(feeder.loadFile(write(c.bytes), c.wholeFile, error));
        drain(feeder, parser, 100);
        EXPECT_EQ(c.delivered, joined(parser.lines)) << c.bytes << " whole " << c.wholeFile;
        // A finished file never keeps a driver feeding, even with an unterminated last line.
        if (c.wholeFile)
        {
            EXPECT_FALSE(feeder.canProcessNow()) << c.bytes;
            EXPECT_TRUE(feeder.isComplete()) << c.bytes;
        }
    }
}

// ---- Queries ------------------------------------------------------------------------------

TEST_F(TextFeederTest, AtLastHandIsTrueOnlyAfterTheNewestHand)
{
    // Longer than a chunk together, so that automatic mode adds no closing line feeds.
    const std::string hand1 = "PokerStars Hand #1: Hold'em\n" + asciiLines(3000, "seat") + "\n";
    const std::string hand2 = "PokerStars Hand #2: Hold'em\n" + asciiLines(3000, "seat") + "\n";
    const wxString path = write(hand1 + hand2);
    const size_t hand1Lines = std::count(hand1.begin(), hand1.end(), '\n');
    const size_t hand2Lines = std::count(hand2.begin(), hand2.end(), '\n');

    struct Case
    {
        bool wholeFile;
        size_t linesFed;
        bool atLastHand;
    };
    const Case cases[] = {
        {true, hand1Lines, false},             // another complete hand follows
        {true, hand1Lines + hand2Lines, true}, // only the two closing line feeds remain
        {false, hand1Lines, false},
        {false, hand1Lines + hand2Lines, true},
    };
    for (const Case& c : cases)
    {
        HandHistoryFeederText feeder(kUtf8);
        LineParser parser;
        wxString error;
        ASSERT_TRUE(feeder.loadFile(path, c.wholeFile, error));
        while (parser.lines.size() < c.linesFed && feeder.canProcessNow())
            feeder.process(&parser);
        ASSERT_EQ(c.linesFed, parser.lines.size());
        EXPECT_EQ(c.atLastHand, feeder.atLastHand(false)) << c.linesFed << " whole " << c.wholeFile;
    }
}

TEST_F(TextFeederTest, IsCompleteTable)
{
    struct Case
    {
        std::string bytes;
        bool wholeFile;
        bool fed;
        bool close;
        bool complete;
    };
    const std::string text = asciiLines(9000);
    const Case cases[] = {
        {text, true, false, false, false},
        {text, true, true, false, true},
        {text, false, true, false, false}, // the client may still append
        {text, false, true, true, true},   // closeFile switches to whole-file mode
        {"", false, false, false, true},   // an empty file is complete at once
        {"", true, false, false, true},
    };
    for (const Case& c : cases)
    {
        HandHistoryFeederText feeder(kUtf8);
        LineParser parser;
        wxString error;
        ASSERT_TRUE(feeder.loadFile(write(c.bytes), c.wholeFile, error));
        if (c.fed)
            drain(feeder, parser, 100000);
        if (c.close)
            feeder.closeFile();
        EXPECT_EQ(c.complete, feeder.isComplete())
            << c.bytes.size() << " whole " << c.wholeFile << " fed " << c.fed << " close " << c.close;
    }
}

TEST_F(TextFeederTest, PositionTextsCountLinesAndCharacters)
{
    HandHistoryFeederText feeder(kUtf8);
    LineParser parser;
    wxString error;
    std::string bytes;
    for (int i = 0; i < 200; ++i)
        bytes += "caf\xC3\xA9 " + std::to_string(i % 10) + "\r\n"; // 7 characters before the line feed
    ASSERT_TRUE(feeder.loadFile(write(bytes), true, error));
    for (int i = 0; i < 120; ++i)
        feeder.process(&parser);
    EXPECT_EQ("(Line #120)", feeder.getInfoProgress());
    EXPECT_EQ(120u * 7, feeder.bytesRead());
    EXPECT_EQ(m_dir.file("hh.txt"), feeder.getFileName());
    EXPECT_TRUE(feeder.isOpen());
}

TEST_F(TextFeederTest, LinesHandedBackAreReadNextInOrder)
{
    LineParser parser;
    parser.pushAfter["Hand B"] = {"Hand B again", "and its second line"};
    parser.pushAfter["Hand C"] = {""};
    HandHistoryFeederText feeder(kUtf8);
    wxString error;
    ASSERT_TRUE(feeder.loadFile(write("Hand A\nHand B\nHand C\nHand D\n"), true, error));
    drain(feeder, parser, 100);

    ASSERT_GE(parser.lines.size(), 7u);
    EXPECT_EQ("Hand A", parser.lines[0]);
    EXPECT_EQ("Hand B", parser.lines[1]);
    EXPECT_EQ("Hand B again", parser.lines[2]);
    EXPECT_EQ("and its second line", parser.lines[3]);
    EXPECT_EQ("Hand C", parser.lines[4]);
    EXPECT_EQ("", parser.lines[5]) << "an empty line handed back is delivered as an empty line";
    EXPECT_EQ("Hand D", parser.lines.back());
}

TEST_F(TextFeederTest, ByteFlagsAndLineEnds)
{
    struct Case
    {
        std::string bytes;
        uint32_t flags;
        bool trim;
        std::vector<wxString> lines;
        int32_t lineEnd;
    };
    const Case cases[] = {
        {"a\rb\r\nc\n", kUtf8, false, {"a\rb\r", "c"}, 1},
        {"a\rb\r\nc\n", kUtf8, true, {"a\rb", "c"}, 1},
        {"a\rb\r\nc\n", kUtf8 | HandHistoryFeederText::FLAG_DROP_LONE_CR, false, {"ab\r", "c"}, 1},
        {std::string("a\0b\nc\n", 6), kUtf8 | HandHistoryFeederText::FLAG_DROP_NUL, false, {"ab", "c"}, 2},
        {"\nx\n", kUtf8, false, {"", "x"}, 2},
    };
    for (const Case& c : cases)
    {
        ProbeFeeder feeder(c.flags);
        LineParser parser(c.trim);
        wxString error;
        ASSERT_TRUE(feeder.loadFile(write(c.bytes), true, error));
        drain(feeder, parser, 100);
        EXPECT_EQ(c.lines, parser.lines) << c.flags;
        EXPECT_EQ(c.lineEnd, feeder.lineEnd()) << c.flags;
    }
}

TEST_F(TextFeederTest, ClosedFeederReopensWhereTheLastChunkEnded)
{
    const std::string bytes = asciiLines(6000);
    const wxString path = write(bytes);
    HandHistoryFeederText feeder(kUtf8);
    LineParser parser;
    wxString error;
    ASSERT_TRUE(feeder.loadFile(path, true, error));
    feeder.process(&parser);
    feeder.closeFile();
    EXPECT_FALSE(feeder.isOpen());
    EXPECT_FALSE(feeder.canProcessNow()) << "a closed file counts as being at its end";
    EXPECT_EQ(0, feeder.process(&parser));
    EXPECT_EQ(1u, parser.lines.size());

    // readMore reopens it by name and continues with the line the first chunk cut.
    const wxString more = feeder.readMore();
    EXPECT_TRUE(feeder.isOpen());
    const size_t resume = bytes.rfind('\n', HandHistoryFeederText::CHUNK_SIZE - 1) + 1;
    EXPECT_EQ(wxString::FromUTF8(bytes.substr(resume)), more);
    EXPECT_TRUE(loggedText("HandHistoryFeederText", "File Reopened: " + path));
}

TEST_F(TextFeederTest, UnopenableFileFailsWithTheOpenError)
{
    HandHistoryFeederText feeder(kUtf8);
    wxString error;
    const wxString path = m_dir.file("missing.txt");
    EXPECT_FALSE(feeder.loadFile(path, true, error));
    EXPECT_EQ("Unable to open file: " + path, error);
    EXPECT_FALSE(feeder.isOpen());
    EXPECT_TRUE(loggedText("System", "Warning: Open Failed, Try 4: " + path));
}

TEST_F(TextFeederTest, DetectDataDecodesTheStartOfAFile)
{
    EXPECT_EQ("", HandHistoryFeeder::readFileDetectData(""));
    EXPECT_EQ("", HandHistoryFeeder::readFileDetectData(m_dir.file("missing.txt")));

    EXPECT_EQ(wxString('a', 4096), HandHistoryFeeder::readFileDetectData(write(std::string(10000, 'a'))));

    // A character cut by the 4096th byte is left out, not misread.
    const std::string cut = std::string(4095, 'b') + "\xC3\xA9 and more";
    EXPECT_EQ(wxString('b', 4095), HandHistoryFeeder::readFileDetectData(write(cut)));

    wxString text = L"Hand #1 \u00e9";
    text << wxString::FromUTF8("\xF0\x9F\x82\xA1");
    EXPECT_EQ(text, HandHistoryFeeder::readFileDetectData(write(utf16(text, true, true))));
    EXPECT_EQ(text, HandHistoryFeeder::readFileDetectData(write(utf16(text, false, true))));
    // A surrogate pair cut by the 4096th byte.
    const wxString wide = wxString('w', 2046) + wxString::FromUTF8("\xF0\x9F\x82\xA1") + "tail";
    EXPECT_EQ(wxString('w', 2046), HandHistoryFeeder::readFileDetectData(write(utf16(wide, true, true))));

    // A file that ends in what looks like the start of a UTF-8 character is not cut.
    const std::string latin = "Ren\xE9";
    EXPECT_EQ(L"Ren\u00e9", HandHistoryFeeder::readFileDetectData(write(latin)));
}

TEST_F(TextFeederTest, FileWarningsAreRecordedOncePerLoad)
{
    HandHistoryFeederText feeder(kUtf8);
    EXPECT_TRUE(feeder.registerFileWarning("{FILE}Unknown table size"));
    EXPECT_FALSE(feeder.registerFileWarning("{FILE}Unknown table size"));
    EXPECT_TRUE(feeder.registerFileWarning("{FILE}Another"));
    wxString error;
    ASSERT_TRUE(feeder.loadFile(write("x\n"), true, error));
    EXPECT_TRUE(feeder.registerFileWarning("{FILE}Unknown table size"));
    feeder.closeFile();
    EXPECT_TRUE(feeder.registerFileWarning("{FILE}Unknown table size"));
}

// ---- Release: archive or removal ---------------------------------------------------------

TEST_F(TextFeederTest, ReleaseArchivesOnlyACompletelyDeliveredAutomaticFile)
{
    TestSupport::TempDir processed;
    Options::setString("Import", "MoveProcessedFilesDirectory", processed.path());
    Options::setBoolean("Import", "MoveProcessedFilesBySite", true);
    Options::setBoolean("Import", "MoveProcessedFilesByDate", false);
    const std::string bytes = asciiLines(5000);

    struct Case
    {
        const char* name;
        bool wholeFile;
        bool feedAll;
        bool archived;
    };
    const Case cases[] = {
        {"auto-complete.txt", false, true, true},
        {"auto-partial.txt", false, false, false},
        {"manual.txt", true, true, false}, // manual import never archives
    };
    for (const Case& c : cases)
    {
        const wxString path = write(bytes, c.name);
        {
            SmartPointer<HandHistoryFeeder> feeder(new HandHistoryFeederText(kUtf8));
            LineParser parser;
            wxString error;
            ASSERT_TRUE(feeder->loadFile(path, c.wholeFile, error));
            drain(*feeder, parser, c.feedAll ? 100000 : 3);
            feeder->closeFile();
        }
        EXPECT_EQ(c.archived, wxFileExists(processed.path() + "/TestSite/" + c.name)) << c.name;
    }
}

TEST_F(TextFeederTest, DerivedFeederCanHaveItsFileRemoved)
{
    Options::setBoolean("Import", "MoveProcessedFiles", false);
    const wxString path = write("Hand\n");
    {
        ProbeFeeder feeder(kUtf8);
        feeder.removeProcessed(true);
        wxString error;
        ASSERT_TRUE(feeder.loadFile(path, false, error));
    }
    EXPECT_FALSE(wxFileExists(path));
    EXPECT_TRUE(loggedText("HandHistoryFeederText", "Removing file: " + path));
}

// ---- The debug record shared by all text feeders ------------------------------------------

TEST_F(TextFeederTest, AtLastHandDebugLineIsNotRepeatedAcrossFeeders)
{
    Options::setBoolean("Debug", "HandHistoryFeederText", true);
    const wxString path = write("Hand #1\nSeat 1\n\n");
    HandHistoryFeederText first(kUtf8);
    HandHistoryFeederText second(kUtf8);
    wxString error;
    ASSERT_TRUE(first.loadFile(path, true, error));
    ASSERT_TRUE(second.loadFile(path, true, error));
    EXPECT_TRUE(first.atLastHand(false));
    EXPECT_TRUE(first.atLastHand(false));
    EXPECT_TRUE(second.atLastHand(false)); // the same triple: not logged again

    std::vector<wxString> lines;
    for (const wxString& line : logged("HandHistoryFeederText"))
        if (line.StartsWith("atLastHand: "))
            lines.push_back(line);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("atLastHand: true, canProcessNow: true, data_length: 16, m_pos: 0, File: " + path, lines[0]);

    // Feeders on several import threads update the record at once.
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            HandHistoryFeederText feeder(kUtf8);
            LineParser parser;
            wxString threadError;
            if (!feeder.loadFile(write(asciiLines(2000 + 100 * t), wxString::Format("t%d.txt", t)), true, threadError))
                return;
            while (feeder.canProcessNow())
            {
                feeder.process(&parser);
                feeder.atLastHand(false);
            }
            ++done;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(4, done.load());
}

// ---- Memory feeder --------------------------------------------------------------------------

TEST(MemoryFeederTest, AppendModeIsAQueueOfHands)
{
    HandHistoryFeederMemory feeder(true);
    LineParser parser;
    wxString error;
    EXPECT_TRUE(feeder.loadFile("Hand 1\nSeat 1  ", false, error));
    EXPECT_TRUE(feeder.loadFile("Hand 2\r\nSeat 2", false, error));
    EXPECT_TRUE(feeder.canProcessNow());
    while (feeder.canProcessNow())
        feeder.process(&parser);
    EXPECT_EQ((std::vector<wxString>{"Hand 1", "Seat 1", "", "Hand 2", "Seat 2", ""}), parser.lines);
    EXPECT_TRUE(feeder.isComplete());
    EXPECT_TRUE(feeder.atLastHand(false));

    EXPECT_EQ(-1, feeder.process(&parser));
    EXPECT_EQ(0u, feeder.bytesRead()) << "emptied and ready for the next hand";
    EXPECT_TRUE(feeder.loadFile("Hand 3", false, error));
    EXPECT_EQ(6, feeder.process(&parser));
    EXPECT_EQ("Hand 3", parser.lines.back());
}

TEST(MemoryFeederTest, ReplaceModeStartsOverAndRereadsLinesHandedBack)
{
    HandHistoryFeederMemory feeder(false);
    LineParser parser;
    parser.pushAfter["b"] = {"b again"};
    parser.pushAfter["c"] = {""};
    wxString error;
    EXPECT_TRUE(feeder.loadFile("old\nold\n", true, error));
    feeder.process(&parser);
    EXPECT_TRUE(feeder.registerFileWarning("w"));
    EXPECT_TRUE(feeder.loadFile("a\nb\nc\nd", true, error));
    EXPECT_TRUE(feeder.registerFileWarning("w")) << "a new text forgets the warnings";
    parser.lines.clear();
    while (!feeder.isComplete())
        feeder.process(&parser);
    // An empty line handed back comes back as two empty lines (popLine gives "\n" twice).
    EXPECT_EQ((std::vector<wxString>{"a", "b", "b again", "c", "", "", "d"}), parser.lines);
    EXPECT_EQ("", feeder.getFileName());
    EXPECT_EQ("", feeder.getInfoProgress());
    EXPECT_FALSE(feeder.isOpen());
}

TEST(MemoryFeederTest, AtLastHandWhenLittleIsLeft)
{
    HandHistoryFeederMemory feeder(false);
    LineParser parser;
    wxString error;
    feeder.loadFile("Hand 1\n" + wxString('x', 200) + "\n\nHand 2\n\n", true, error);
    feeder.process(&parser);
    EXPECT_FALSE(feeder.atLastHand(false));
    feeder.process(&parser);
    EXPECT_TRUE(feeder.atLastHand(false)) << "fewer than 128 characters left";
}

// ---- Real files -------------------------------------------------------------------------------

namespace
{
struct CorpusFile
{
    wxString path;
    std::string encoding;
};

std::vector<CorpusFile> starsFiles()
{
    std::vector<CorpusFile> files;
    const wxString dir = TestSupport::corpusDir();
    if (dir.empty())
        return files;
    std::ifstream list((dir + "/fpdb-stars-counts.tsv").utf8_string());
    std::string row;
    std::getline(list, row); // header
    while (std::getline(list, row))
    {
        std::istringstream fields(row);
        std::string file, encoding;
        if (std::getline(fields, file, '\t') && std::getline(fields, encoding, '\t'))
            files.push_back({dir + "/" + wxString::FromUTF8(file), encoding});
    }
    return files;
}
}

// Every PokerStars file of the corpus, fed whole: the delivered text is the file decoded,
// byte for byte, with the two closing line feeds.
TEST(CorpusTextFeeder, EveryStarsFileIsDeliveredWithoutLoss)
{
    const std::vector<CorpusFile> files = starsFiles();
    if (files.empty())
        GTEST_SKIP() << "no corpus (VN_CORPUS_DIR)";
    size_t multiChunk = 0;
    for (const CorpusFile& file : files)
    {
        const std::string bytes = TestSupport::readFile(file.path);
        ASSERT_FALSE(bytes.empty()) << file.path;
        ProbeFeeder feeder(kUtf8 | kUtf16 | kCp1252);
        LineParser parser(false);
        wxString error;
        ASSERT_TRUE(feeder.loadFile(file.path, true, error)) << error;
        drain(feeder, parser);
        EXPECT_TRUE(feeder.isComplete()) << file.path;

        wxString decoded;
        if (file.encoding == "utf-8")
        {
            EXPECT_EQ(HandHistoryFeederText::ENCODING_UTF8, feeder.encoding()) << file.path;
            decoded = Unicode::fromUTF8(bytes.data(), bytes.size());
        }
        else
        {
            EXPECT_EQ(HandHistoryFeederText::ENCODING_CP1252, feeder.encoding()) << file.path;
            decoded = Unicode::fromCP1252(bytes.data(), bytes.size());
        }
        ASSERT_FALSE(decoded.empty()) << file.path;
        const wxString expected = bytes.size() > HandHistoryFeederText::SMALL_FILE ? decoded + "\n\n" : decoded;
        EXPECT_TRUE(expected == joined(parser.lines)) << file.path;
        if (bytes.size() > HandHistoryFeederText::CHUNK_SIZE)
            ++multiChunk;
    }
    EXPECT_GT(multiChunk, 10u) << "the corpus should exercise chunk ends";
}

// The UTF-8 files among them written out piece by piece, as a client appends, and
// followed in automatic mode: every complete line arrives exactly once.
TEST(CorpusTextFeeder, StarsFilesFollowedWhileTheyGrow)
{
    const std::vector<CorpusFile> files = starsFiles();
    if (files.empty())
        GTEST_SKIP() << "no corpus (VN_CORPUS_DIR)";
    TestSupport::TempDir dir;
    int followed = 0;
    for (const CorpusFile& file : files)
    {
        const std::string bytes = TestSupport::readFile(file.path);
        // Files with characters beyond ASCII, large enough to be written in several pieces.
        if (file.encoding != "utf-8" || bytes.size() < 3 * HandHistoryFeederText::CHUNK_SIZE ||
            std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            continue;
        const wxString path = dir.file(wxString::Format("grow%d.txt", followed));
        // The first piece is long enough not to be read whole by the first chunk.
        const size_t first = HandHistoryFeederText::CHUNK_SIZE + 1000;
        ASSERT_TRUE(TestSupport::writeFile(path, bytes.substr(0, first)));
        ProbeFeeder feeder(kUtf8 | kCp1252);
        LineParser parser(false);
        wxString error;
        ASSERT_TRUE(feeder.loadFile(path, false, error));
        drainIdle(feeder, parser);
        for (size_t at = first; at < bytes.size(); at += 997) // pieces end anywhere, inside characters too
        {
            ASSERT_TRUE(appendFile(path, bytes.substr(at, 997)));
            drainIdle(feeder, parser);
        }
        EXPECT_EQ(HandHistoryFeederText::ENCODING_UTF8, feeder.encoding()) << file.path;
        const std::string complete = bytes.substr(0, bytes.rfind('\n') + 1);
        EXPECT_TRUE(Unicode::fromUTF8(complete.data(), complete.size()) == joined(parser.lines)) << file.path;
        if (++followed == 12)
            break;
    }
    EXPECT_GT(followed, 0);
}
