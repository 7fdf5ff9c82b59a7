// The PokerStars feeder: the base chosen by the file name, and web pages reshaped so that
// every table row is one line, also where a chunk of the file ends inside a tag.
#include <string>
#include <vector>

#include <zip.h>

#include <gtest/gtest.h>

#include "HandHistory/Input/FeederTestSupport.h"
#include "Sites/PokerStars/PokerStarsExportFeeder.h"

using namespace FeederTest;

namespace
{
class PokerStarsExportFeederTest : public FeederFixture
{
protected:
    wxString write(const wxString& name, const std::string& bytes)
    {
        const wxString path = m_dir.file(name);
        EXPECT_TRUE(TestSupport::writeFile(path, bytes));
        return path;
    }

    // A web page whose first chunk (4096 bytes) ends `tail` characters into the text
    // `tag`, followed by more rows.
    static std::string pageCutInside(const std::string& tag, size_t tail)
    {
        const std::string row = "<tr><TD>cell</TD><TD>x</TD></tr>";
        std::string page;
        while (page.size() + row.size() + tag.size() < HandHistoryFeederText::CHUNK_SIZE)
            page += row;
        // Filler up to the tag, so that the chunk end falls `tail` characters into it.
        page += std::string(HandHistoryFeederText::CHUNK_SIZE - page.size() - tail, 'a');
        page += tag;
        for (int i = 0; i < 3; ++i)
            page += row;
        return page;
    }
};

bool writeWorkbook(const wxString& path, const std::string& hand)
{
    const std::string sheet = "<worksheet><sheetData>"
                              "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                              "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c></row>"
                              "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>0</v></c></row>"
                              "<row r=\"4\"><c r=\"F4\" t=\"s\"><v>1</v></c></row>"
                              "</sheetData></worksheet>";
    const std::string shared = "<sst><si><t>head</t></si><si><t xml:space=\"preserve\">" + hand + "</t></si></sst>";
    const std::vector<std::pair<std::string, std::string>> entries = {{"xl/worksheets/sheet1.xml", sheet},
                                                                      {"xl/sharedStrings.xml", shared}};
    zipFile zip = zipOpen64(path.utf8_str().data(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const auto& [name, content] : entries)
    {
        zip_fileinfo info{};
        ok = ok && zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                         Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}
}

TEST_F(PokerStarsExportFeederTest, ReshapesTableTags)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"<tr><TD>a</TD><TD class=x>b</TD></tr><tr>", "<tr><td>a</td><td class=x>b</td></tr>\n<tr>"},
        // Lower-case cells stay; an upper-case row end gets no line end.
        {"<td>a</td></TR>", "<td>a</td></TR>"},
        {"no tags", "no tags"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PokerStarsHandHistoryFeeder::reshapeHtml(c.in), c.out) << c.in;
}

TEST_F(PokerStarsExportFeederTest, AChunkEndingInsideATagHandsTheTagToTheNextChunk)
{
    struct Case
    {
        const char* tag;
        size_t tail; // characters of the tag inside the first chunk
        const char* nextStartsWith;
    };
    const Case cases[] = {
        {"</TD>", 3, "</td>"},
        {"</TD>", 1, "</td>"},
        {"</tr>", 4, "</tr>\n"},
        {"<TD>", 2, "<td>"},
    };
    for (const Case& c : cases)
    {
        const wxString path = write("page.html", pageCutInside(c.tag, c.tail));
        PokerStarsHandHistoryFeeder feeder(HandHistoryFeederText::FLAG_DETECT_UTF8);
        wxString error;
        ASSERT_TRUE(feeder.loadFile(path, true, error)) << error;
        EXPECT_EQ(feeder.getMode(), 0);
        // loadFile took the first chunk; the next one starts with the whole tag.
        const wxString next = feeder.readMore();
        EXPECT_TRUE(next.StartsWith(c.nextStartsWith)) << c.tag << " " << c.tail << ": " << next.substr(0, 12);
        feeder.closeFile();
    }
}

TEST_F(PokerStarsExportFeederTest, EveryRowOfAPageBecomesOneLine)
{
    // Rows of growing length, so that the chunk ends fall at every place of a row.
    std::string page = "<html><table>";
    std::vector<std::string> cells;
    for (int i = 0; i < 400; ++i)
    {
        cells.push_back("Hand #" + std::to_string(i) + std::string(static_cast<size_t>(i % 17), '.'));
        page += "<tr><TD>" + cells.back() + "</TD><TD>$1</TD></tr>";
    }
    page += "</table></html>";
    const wxString path = write("list.htm", page);

    PokerStarsHandHistoryFeeder feeder(HandHistoryFeederText::FLAG_DETECT_UTF8);
    wxString error;
    ASSERT_TRUE(feeder.loadFile(path, true, error)) << error;
    LineParser parser;
    drain(static_cast<HandHistoryFeederText&>(feeder), parser);
    EXPECT_TRUE(feeder.isComplete());

    std::vector<wxString> rows;
    for (const wxString& line : parser.lines)
        if (line.Contains("Hand #"))
            rows.push_back(line);
    ASSERT_EQ(rows.size(), cells.size());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const wxString expected = "<tr><td>" + wxString(cells[i]) + "</td><td>$1</td></tr>";
        EXPECT_TRUE(rows[i] == expected || rows[i].EndsWith(expected)) << rows[i];
        EXPECT_FALSE(rows[i].Contains("TD")) << rows[i];
    }
}

TEST_F(PokerStarsExportFeederTest, ShortChunksAndOtherNamesAreLeftAsRead)
{
    // The last chunk of a page is short: it keeps its tail however it ends.
    std::string page = pageCutInside("</TD>", 0);
    page.resize(HandHistoryFeederText::CHUNK_SIZE);
    page += "<tr><TD>end</TD></tr><TD";
    const wxString path = write("short.html", page);
    PokerStarsHandHistoryFeeder feeder(0);
    wxString error;
    ASSERT_TRUE(feeder.loadFile(path, true, error)) << error;
    EXPECT_EQ(feeder.readMore(), "<tr><td>end</td></tr>\n<td");
    EXPECT_EQ(feeder.readMore(), "");
    feeder.closeFile();

    // An upper-case extension is no web page: the text stays as it is.
    const std::string text = "<tr><TD>a</TD></tr>\n";
    const wxString upper = write("PAGE.HTM", text);
    PokerStarsHandHistoryFeeder plain(0);
    ASSERT_TRUE(plain.loadFile(upper, true, error)) << error;
    LineParser parser;
    drain(static_cast<HandHistoryFeederText&>(plain), parser);
    ASSERT_FALSE(parser.lines.empty());
    EXPECT_EQ(parser.lines[0], "<tr><TD>a</TD></tr>");
}

TEST_F(PokerStarsExportFeederTest, ChoosesTheWorkbookOrTheTextBaseByName)
{
    const std::string hand = "PokerStars Hand #1: Hold'em\nSeat 1: Ann (100 in chips)";
    const wxString book = m_dir.file("hands.xlsx");
    ASSERT_TRUE(writeWorkbook(book, hand));

    PokerStarsHandHistoryFeeder feeder(HandHistoryFeederText::FLAG_DETECT_UTF8);
    wxString error;
    ASSERT_TRUE(feeder.loadFile(book, true, error)) << error;
    EXPECT_EQ(feeder.getMode(), 1);
    EXPECT_TRUE(feeder.isOpen());
    EXPECT_EQ(feeder.getFileName(), book);
    LineParser parser;
    for (int i = 0; i < 100 && !feeder.isComplete(); ++i)
        feeder.process(&parser);
    ASSERT_GE(parser.lines.size(), 2u);
    EXPECT_EQ(parser.lines[0], "PokerStars Hand #1: Hold'em");
    EXPECT_EQ(parser.lines[1], "Seat 1: Ann (100 in chips)");
    feeder.closeFile();

    // The same object, held through its text base, now reads a text file; an upper-case
    // workbook extension is read as text too.
    const wxString text = m_dir.file("hands.XLSX");
    ASSERT_TRUE(TestSupport::writeFile(text, hand + "\n"));
    HandHistoryFeeder& asText = static_cast<HandHistoryFeederText&>(feeder);
    ASSERT_TRUE(asText.loadFile(text, true, error)) << error;
    EXPECT_EQ(feeder.getMode(), 0);
    EXPECT_EQ(asText.getFileName(), text);
    LineParser lines;
    drain(asText, lines);
    EXPECT_TRUE(asText.isComplete());
    ASSERT_GE(lines.lines.size(), 2u);
    EXPECT_EQ(lines.lines[1], "Seat 1: Ann (100 in chips)");
    EXPECT_EQ(asText.bytesRead(), feeder.HandHistoryFeederText::bytesRead());

    // A file that cannot be opened fails through the chosen base.
    PokerStarsHandHistoryFeeder missing(0);
    EXPECT_FALSE(missing.loadFile(m_dir.file("none.txt"), true, error));
    EXPECT_FALSE(error.empty());
}
