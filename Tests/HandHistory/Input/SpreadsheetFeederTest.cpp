/*
 * Tests the feeder that takes hand histories out of .xlsx workbooks. A test describes rows and
 * strings; sheetXml and sharedXml turn them into the two XML parts, and writeZip packs these into
 * a real archive, which loadFile unpacks into a temporary folder. The feeder collects the shared
 * string numbers from column F, and process passes the text behind them to a LineParser as lines.
 * The numbers in a Row are indexes, from 0, into the list given to sharedXml, so the two must be
 * changed together.
 */
#include <string>
#include <utility>
#include <vector>

#include <zip.h>

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "Core/Digests.h"
#include "FeederTestSupport.h"
#include "HandHistory/Input/SpreadsheetFeeder.h"

using namespace FeederTest;

namespace
{
using Entries = std::vector<std::pair<std::string, std::string>>;

// Writes a zip archive with the entries in the given order (deflated, as workbooks are).
bool writeZip(const wxString& path, const Entries& entries)
{
    zipFile zip = zipOpen64(path.utf8_str().data(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    // After the first failure the && skips the remaining calls, while the loop still runs to its
    // end and the archive still gets closed.
    bool ok = true;
    for (const auto& [name, content] : entries)
    {
        zip_fileinfo info{};
        ok = ok && zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                         Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands first because && would skip it when ok is false, and the handle would stay
    // open.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// One sheet cell: its column letters and the number of its shared string; -1 for an
// empty cell.
struct Cell
{
    std::string column;
    int shared;
};
struct Row
{
    int number;
    std::vector<Cell> cells;
};

std::string sheetXml(const std::vector<Row>& rows)
{
    // The dimension and the spans are fixed and do not follow the rows: tests also write a cell in
    // column G and a thousand rows of hands, so the load must not depend on them.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                      "<dimension ref=\"A1:F9\"/><sheetData>";
    for (const Row& row : rows)
    {
        xml += "<row r=\"" + std::to_string(row.number) + "\" spans=\"1:6\">";
        for (const Cell& cell : row.cells)
        {
            const std::string ref = cell.column + std::to_string(row.number);
            // An empty cell keeps its place and a style but has no value; t="s" marks the value of
            // a filled one as an index into the shared strings, not as a number.
            if (cell.shared < 0)
                xml += "<c r=\"" + ref + "\" s=\"1\"/>";
            else
                xml += "<c r=\"" + ref + "\" s=\"2\" t=\"s\"><v>" + std::to_string(cell.shared) + "</v></c>";
        }
        xml += "</row>";
    }
    return xml + "</sheetData></worksheet>";
}

// Shared strings as plain text runs; XML special characters written as references.
std::string escaped(const std::string& text)
{
    // One pass over the input, so the ampersand that starts a reference just written is not
    // escaped again.
    std::string out;
    for (char c : text)
    {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// Takes ready XML and escapes nothing, so plain text must go through plain() first.
std::string sharedXml(const std::vector<std::string>& elements)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
                      std::to_string(elements.size()) + "\" uniqueCount=\"" + std::to_string(elements.size()) + "\">";
    for (const std::string& element : elements)
        xml += "<si>" + element + "</si>";
    return xml + "</sst>";
}

std::string plain(const std::string& text)
{
    return "<t xml:space=\"preserve\">" + escaped(text) + "</t>";
}

Entries workbook(const std::string& sheet, const std::string& shared)
{
    return {{"[Content_Types].xml", "<Types/>"},
            {"xl/workbook.xml", "<workbook/>"},
            {"xl/worksheets/sheet1.xml", sheet},
            {"xl/sharedStrings.xml", shared},
            // Its name contains "sheet1.xml" too, and it comes after the sheet.
            {"xl/worksheets/_rels/sheet1.xml.rels", "<Relationships/>"}};
}

// Row 3 has a value in column F too, string 2, which must not come out as a hand: data starts in
// row 4.
const std::vector<Row> kHeaderRows = {{1, {{"A", 0}}}, {2, {{"A", 1}}}, {3, {{"A", 2}, {"F", 2}}}};

class SpreadsheetFeederTest : public FeederFixture
{
protected:
    wxString writeWorkbook(const Entries& entries, const wxString& name = "hands.xlsx")
    {
        const wxString path = m_dir.file(name);
        EXPECT_TRUE(writeZip(path, entries));
        return path;
    }

    std::vector<wxString> feedAll(HandHistoryFeederXlsx& feeder, LineParser& parser)
    {
        // The bound ends the test with wrong lines instead of a hang if the feeder never
        // completes.
        for (int i = 0; i < 1000000 && !feeder.isComplete(); ++i)
            feeder.process(&parser);
        return parser.lines;
    }
};
}

TEST_F(SpreadsheetFeederTest, HandsFromColumnFWithContinuationRows)
{
    std::vector<Row> rows = kHeaderRows;
    rows.push_back({4, {{"A", 3}, {"B", 4}, {"F", 5}}});
    rows.push_back({5, {{"F", 6}}}); // a hand too long for one cell goes on in the next row
    rows.push_back({6, {{"A", 7}, {"F", 8}}});
    rows.push_back({7, {{"A", 9}, {"F", -1}, {"G", 10}}}); // an empty hand cell: nothing
    rows.push_back({8, {{"A", 11}}});                       // no hand cell at all
    const std::vector<std::string> strings = {
        plain("Hand history export"), plain("Player: Ann"), plain("Hand"), plain("2024-03-07"), plain("Hold'em"),
        plain("PokerStars Hand #1: Hold'em\nSeat 1: Ann & Lee (100 in chips)   "), plain("*** SUMMARY ***\nTotal pot 10"),
        plain("x"), plain("PokerStars Hand #2: Omaha\r\nSeat 2: <Bob>\r\n"), plain("y"), plain("z"), plain("w")};
    const wxString path = writeWorkbook(workbook(sheetXml(rows), sharedXml(strings)));

    HandHistoryFeederXlsx feeder;
    wxString error;
    ASSERT_TRUE(feeder.loadFile(path, false, error)) << error;
    // Row 4 starts an item with string 5. Row 5 has a cell in column F only, so its string 6 joins
    // that item. Row 6 starts the next one with 8, and rows 7 and 8 add nothing.
    EXPECT_EQ((std::vector<std::vector<uint32_t>>{{5, 6}, {8}}), feeder.items());
    EXPECT_TRUE(feeder.isOpen());
    EXPECT_FALSE(feeder.canProcessNow()) << "nothing before the first process";
    EXPECT_FALSE(feeder.isComplete());
    EXPECT_EQ(path, feeder.getFileName());

    LineParser parser;
    feeder.process(&parser);
    EXPECT_TRUE(feeder.canProcessNow());
    EXPECT_FALSE(feeder.atLastHand(false));
    // bytesRead goes by hands, not by the text handed out: one of two hands is 50 percent of the
    // size of the workbook file on disk.
    const uint64_t size = wxFileName::GetSize(path).GetValue();
    EXPECT_EQ(50 * size / 100, feeder.bytesRead()) << "one hand of two handed out";
    // The cells of a hand joined by a line feed, trailing white space removed.
    const std::vector<wxString> expected = {"PokerStars Hand #1: Hold'em",
                                            "Seat 1: Ann & Lee (100 in chips)",
                                            "*** SUMMARY ***",
                                            "Total pot 10",
                                            "PokerStars Hand #2: Omaha",
                                            "Seat 2: <Bob>",
                                            ""};
    // parser.lines still holds what the process call above delivered, so this compares the whole
    // feed from its start.
    EXPECT_EQ(expected, feedAll(feeder, parser));
    EXPECT_TRUE(feeder.isComplete()) << "complete right after the last line of the last hand";
    EXPECT_TRUE(feeder.atLastHand(false));
    EXPECT_EQ(size, feeder.bytesRead());
}

TEST_F(SpreadsheetFeederTest, SharedStringTextJoinsRunsAndDecodesReferences)
{
    struct Case
    {
        std::string element;
        wxString text;
    };
    // In the _x005F_ case only the escaped underscore is decoded and the result is not decoded
    // again, so a literal _x000D_ stays in the text. The rPh element holds a reading aid for the
    // characters before it, so its text is left out although it sits in a t element. Numeric
    // references work in decimal and in hex with either case of x, also beyond U+FFFF. The tab
    // element begins with a t but is no text element.
    const Case cases[] = {
        {"<t>Player &amp; Co</t>", "Player & Co"},
        // Rich text: every run counts, so one player does not become two.
        {"<r><rPr><b/></rPr><t>Ann</t></r><r><t xml:space=\"preserve\"> Lee</t></r>", "Ann Lee"},
        {"<t>&lt;b&gt; &quot;x&quot; &apos;y&apos; &#233;&#x20AC;&#X1F0A1;</t>", L"<b> \"x\" 'y' \u00e9\u20ac\U0001F0A1"},
        {"<t>line_x000D_</t>", "line\r"},
        {"<t>_x005F_x000D_ stays</t>", "_x000D_ stays"},
        {"<t/><t>a</t>", "a"},
        {"<t>\xE6\x9D\xB1</t><rPh sb=\"0\" eb=\"1\"><t>\xE3\x83\x88</t></rPh>", wxString::FromUTF8("\xE6\x9D\xB1")},
        // Not references: kept as written.
        {"<t>&nbsp; AT&T &#xZZ; &#0;</t>", "&nbsp; AT&T &#xZZ; &#0;"},
        {"<tab/><t>b</t>", "b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, HandHistoryFeederXlsx::sharedStringText(wxString::FromUTF8(c.element))) << c.element;
}

// A sheet with only the three header rows loads without hands: feeding hands the parser
// an empty line, and the feeder is complete at once.
TEST_F(SpreadsheetFeederTest, SheetWithoutDataRows)
{
    const wxString path = writeWorkbook(workbook(sheetXml(kHeaderRows), sharedXml({plain("a"), plain("b"), plain("c")})));
    HandHistoryFeederXlsx feeder;
    wxString error;
    ASSERT_TRUE(feeder.loadFile(path, true, error));
    EXPECT_TRUE(feeder.items().empty());
    EXPECT_TRUE(feeder.isComplete());
    LineParser parser;
    feeder.process(&parser);
    EXPECT_EQ(std::vector<wxString>{""}, parser.lines);
    // Without hands the feeder is complete, yet canProcessNow stays false even after process, and
    // bytesRead stays 0, whereas a workbook with hands ends at its full file size.
    EXPECT_FALSE(feeder.canProcessNow());
    EXPECT_EQ(0u, feeder.bytesRead());
}

TEST_F(SpreadsheetFeederTest, SharedStringsAreReadForwardOnly)
{
    std::vector<Row> rows = kHeaderRows;
    // Row 4 points past the string that row 5 needs. Asking for 5 reads over 0 to 4, and a later
    // request for 4 gives an empty text, so strings must be asked for in rising order.
    rows.push_back({4, {{"A", 3}, {"F", 5}}});
    rows.push_back({5, {{"A", 3}, {"F", 4}}});
    const wxString path = writeWorkbook(workbook(
        sheetXml(rows), sharedXml({plain("0"), plain("1"), plain("2"), plain("3"), plain("four"), plain("five")})));
    HandHistoryFeederXlsx feeder;
    wxString error;
    ASSERT_TRUE(feeder.loadFile(path, true, error));
    EXPECT_EQ("five", feeder.getStringItem(5));
    EXPECT_EQ("", feeder.getStringItem(4)) << "already passed";
}

// Large parts are read in pieces of 65536 bytes: rows, strings and characters that
// straddle a piece end arrive whole.
TEST_F(SpreadsheetFeederTest, LargeWorkbookIsReadInPieces)
{
    std::vector<Row> rows = kHeaderRows;
    std::vector<std::string> strings = {plain("h0"), plain("h1"), plain("h2")};
    std::vector<wxString> expected;
    for (int hand = 0; hand < 1000; ++hand)
    {
        std::string text = "PokerStars Hand #" + std::to_string(hand) + ": Hold'em";
        expected.push_back(wxString::FromUTF8(text));
        for (int seat = 1; seat <= 9; ++seat)
        {
            // Each line mixes characters of two, three and four UTF-8 bytes, so that a piece can
            // end inside one of them.
            const std::string line = "Seat " + std::to_string(seat) + ": Ren\xC3\xA9 \xE2\x82\xAC" +
                                     std::to_string(hand) + " \xF0\x9F\x82\xA1 & co";
            text += "\n" + line;
            expected.push_back(wxString::FromUTF8(line));
        }
        // strings.size() is read before the push below, so it is the index of the text about to be
        // added: hand 0 is string 3 in row 4, hand 999 is string 1002 in row 1003.
        rows.push_back({4 + hand, {{"A", 0}, {"E", 1}, {"F", static_cast<int>(strings.size())}}});
        strings.push_back(plain(text));
    }
    const std::string shared = sharedXml(strings);
    const std::string sheet = sheetXml(rows);
    // Makes sure that both parts take several pieces; shorter data would pass without testing the
    // joins.
    ASSERT_GT(shared.size(), 4u * 65536);
    ASSERT_GT(sheet.size(), 2u * 65536);
    const wxString path = writeWorkbook(workbook(sheet, shared));

    HandHistoryFeederXlsx feeder;
    LineParser parser;
    wxString error;
    ASSERT_TRUE(feeder.loadFile(path, true, error));
    EXPECT_EQ(1000u, feeder.items().size());
    EXPECT_TRUE(expected == feedAll(feeder, parser));
    EXPECT_TRUE(logged("HandHistoryFeederXlsx").empty()) << "nothing needed the fallback decoding";
}

TEST_F(SpreadsheetFeederTest, LinesHandedBackAreReadAgainAsTheirOwnLines)
{
    std::vector<Row> rows = kHeaderRows;
    rows.push_back({4, {{"A", 0}, {"F", 3}}});
    const wxString path =
        writeWorkbook(workbook(sheetXml(rows), sharedXml({plain("a"), plain("b"), plain("c"), plain("one\ntwo\nthree")})));
    HandHistoryFeederXlsx feeder;
    LineParser parser;
    // The parser gives back a line after it has seen "one"; the feeder must deliver it before the
    // rest of the hand, as the order expected below shows.
    parser.pushAfter["one"] = {"one again"};
    wxString error;
    ASSERT_TRUE(feeder.loadFile(path, true, error));
    EXPECT_EQ((std::vector<wxString>{"one", "one again", "two", "three"}), feedAll(feeder, parser));
}

TEST_F(SpreadsheetFeederTest, MissingPartsFailTheLoad)
{
    std::vector<Row> rows = kHeaderRows;
    rows.push_back({4, {{"A", 0}, {"F", 1}}});
    struct Case
    {
        const char* name;
        Entries entries;
        bool zip;
        const char* logComponent;
        wxString logText;
    };
    const wxString notZip = m_dir.file("text.xlsx");
    // The first archive opens but has no sheet; the second file is no archive at all. In both
    // cases the reason is looked for in the log, not in error.
    const Case cases[] = {
        {"nosheet.xlsx", {{"xl/sharedStrings.xml", sharedXml({plain("a")})}}, true, "HandHistoryFeederXlsx (Error)",
         "Unable to build string list."},
        {"text.xlsx", {}, false, "extractSheetFilesTo (ERROR)", "Unable to open zip file:" + notZip},
    };
    for (const Case& c : cases)
    {
        const wxString path = c.zip ? writeWorkbook(c.entries, c.name) : notZip;
        if (!c.zip)
        {
            ASSERT_TRUE(TestSupport::writeFile(path, "PokerStars Hand #1\n"));
        }
        HandHistoryFeederXlsx feeder;
        wxString error;
        EXPECT_FALSE(feeder.loadFile(path, true, error)) << c.name;
        EXPECT_TRUE(loggedText(c.logComponent, c.logText)) << c.name;
    }

    // Without shared strings the open error is given back.
    const wxString path = writeWorkbook({{"xl/worksheets/sheet1.xml", sheetXml(rows)}}, "nostrings.xlsx");
    HandHistoryFeederXlsx feeder;
    wxString error;
    EXPECT_FALSE(feeder.loadFile(path, true, error));
    // The folder name is derived from the path, so the test can work out the full text of the
    // error.
    const wxString folder = Options::getUserTempDirectory() + "/" + Md5::generateChecksum(path);
    EXPECT_EQ("Unable to open file: " + folder + "/sharedStrings.xml", error);
}

TEST_F(SpreadsheetFeederTest, TemporaryFolderLivesUntilClose)
{
    std::vector<Row> rows = kHeaderRows;
    rows.push_back({4, {{"A", 0}, {"F", 1}}});
    const wxString path = writeWorkbook(workbook(sheetXml(rows), sharedXml({plain("a"), plain("hand")})));
    const wxString folder = Options::getUserTempDirectory() + "/" + Md5::generateChecksum(path);
    {
        HandHistoryFeederXlsx feeder;
        wxString error;
        ASSERT_TRUE(feeder.loadFile(path, true, error));
        EXPECT_TRUE(wxFileExists(folder + "/sheet1.xml"));
        EXPECT_TRUE(wxFileExists(folder + "/sharedStrings.xml"));
        EXPECT_TRUE(feeder.registerFileWarning("w"));
        feeder.closeFile();
        EXPECT_FALSE(wxDirExists(folder));
        EXPECT_FALSE(feeder.isOpen());
        EXPECT_TRUE(feeder.registerFileWarning("w"));

        // A closed feeder can load again, and the folder is made anew. This time it is left open,
        // so that the end of the scope has to clean up.
        ASSERT_TRUE(feeder.loadFile(path, true, error));
        EXPECT_TRUE(wxDirExists(folder));
    }
    EXPECT_FALSE(wxDirExists(folder)) << "the feeder's release removes it too";
}
