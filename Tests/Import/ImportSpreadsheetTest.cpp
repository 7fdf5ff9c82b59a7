#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include "Import/Xls.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

namespace
{
// A small writer of Excel 97 workbooks, enough to put each kind of cell record the
// conversion meets into a real file: one compound document holding a "Workbook" stream
// in the workbook format of that Excel version.
class WorkbookWriter
{
public:
    struct Sheet
    {
        std::string name;
        uint32_t rows = 0;    // last row + 1
        uint16_t columns = 0; // last column + 1
        std::string cells;    // cell records
    };

    // Index of a shared string (texts are written as UTF-16).
    uint32_t text(const std::u16string& value)
    {
        m_strings.push_back(value);
        return static_cast<uint32_t>(m_strings.size() - 1);
    }

    Sheet& sheet(const std::string& name)
    {
        m_sheets.push_back(Sheet{name, 0, 0, {}});
        return m_sheets.back();
    }

    static void grow(Sheet& s, uint16_t row, uint16_t col)
    {
        s.rows = std::max<uint32_t>(s.rows, row + 1u);
        s.columns = std::max<uint16_t>(s.columns, static_cast<uint16_t>(col + 1));
    }
    static std::string cellHead(uint16_t row, uint16_t col, uint16_t xf = kCellXf)
    {
        return u16(row) + u16(col) + u16(xf);
    }
    static void label(Sheet& s, uint16_t row, uint16_t col, uint32_t sst)
    {
        grow(s, row, col);
        s.cells += record(0x00FD, cellHead(row, col) + u32(sst));
    }
    static void number(Sheet& s, uint16_t row, uint16_t col, double value, uint16_t xf = kCellXf)
    {
        grow(s, row, col);
        s.cells += record(0x0203, cellHead(row, col, xf) + f64(value));
    }
    // An integer kept in the compact form (RK, "integer" flag).
    static void rkInteger(Sheet& s, uint16_t row, uint16_t col, int32_t value)
    {
        grow(s, row, col);
        s.cells += record(0x027E, cellHead(row, col) + u32((static_cast<uint32_t>(value) << 2) | 2u));
    }
    static void blank(Sheet& s, uint16_t row, uint16_t col)
    {
        grow(s, row, col);
        s.cells += record(0x0201, cellHead(row, col));
    }
    // A formula whose cached result is a number.
    static void formulaNumber(Sheet& s, uint16_t row, uint16_t col, double value)
    {
        grow(s, row, col);
        s.cells += record(0x0006, cellHead(row, col) + f64(value) + formulaTail());
    }
    // A formula whose cached result is special: kind 0 text (in a following record),
    // 1 boolean, 2 error.
    static void formulaSpecial(Sheet& s, uint16_t row, uint16_t col, uint8_t kind, uint8_t value,
                               const std::u16string& textResult = {})
    {
        grow(s, row, col);
        std::string result;
        result += static_cast<char>(kind);
        result += '\0';
        result += static_cast<char>(value);
        result += std::string(3, '\0');
        result += "\xFF\xFF";
        s.cells += record(0x0006, cellHead(row, col) + result + formulaTail());
        if (kind == 0)
            s.cells += record(0x0207, unicode16(textResult));
    }

    std::string build() const
    {
        return compoundDocument(workbookStream());
    }

    static constexpr uint16_t kCellXf = 15;
    static constexpr uint16_t kDateXf = 16;

private:
    static std::string u16(uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
    static std::string u32(uint32_t v) { return u16(static_cast<uint16_t>(v & 0xFFFF)) + u16(static_cast<uint16_t>(v >> 16)); }
    static std::string f64(double v)
    {
        std::string out(8, '\0');
        std::memcpy(out.data(), &v, 8);
        return out;
    }
    static std::string record(uint16_t type, const std::string& body)
    {
        return u16(type) + u16(static_cast<uint16_t>(body.size())) + body;
    }
    static std::string utf16(const std::u16string& value)
    {
        std::string out;
        for (char16_t c : value)
            out += u16(static_cast<uint16_t>(c));
        return out;
    }
    // Two-byte length, flags (UTF-16), characters.
    static std::string unicode16(const std::u16string& value)
    {
        return u16(static_cast<uint16_t>(value.size())) + std::string(1, '\x01') + utf16(value);
    }
    // Options, cache, and a formula of one token (the integer 1).
    static std::string formulaTail() { return u16(0) + u32(0) + u16(3) + std::string("\x1E\x01\x00", 3); }
    static std::string bof(uint16_t kind)
    {
        return record(0x0809, u16(0x0600) + u16(kind) + u16(0x0DBB) + u16(0x07CC) + u32(0) + u32(6));
    }
    static std::string xf(uint16_t format, bool style)
    {
        return record(0x00E0, u16(0) + u16(format) + u16(style ? 0xFFF5 : 0x0001) + u16(0x0020) + std::string(12, '\0'));
    }

    std::string workbookStream() const
    {
        std::string globals = bof(0x0005) + record(0x0042, u16(0x04B0)) + record(0x0022, u16(0));
        globals += record(0x0031, u16(200) + u16(0) + u16(0x7FFF) + u16(400) + u16(0) + std::string(4, '\0') +
                                      std::string("\x05\x00", 2) + "Arial");
        for (int i = 0; i < 15; ++i)
            globals += xf(0, true);
        globals += xf(0, false);
        globals += xf(14, false); // a built-in date format
        std::string sst = u32(static_cast<uint32_t>(m_strings.size())) + u32(static_cast<uint32_t>(m_strings.size()));
        for (const std::u16string& s : m_strings)
            sst += unicode16(s);
        globals += record(0x00FC, sst);
        // Padding that readers skip: a stream below 4096 bytes would belong in the
        // compound document's small-stream area, which this writer does not make.
        globals += record(0x005C, std::string(4200, ' '));

        // Sheet records carry the stream offset of their sheet: lay the sheets out first.
        std::vector<std::string> sheets;
        for (const Sheet& s : m_sheets)
        {
            sheets.push_back(bof(0x0010) + record(0x0200, u32(0) + u32(s.rows) + u16(0) + u16(s.columns) + u16(0)) +
                             s.cells + record(0x000A, ""));
        }
        size_t boundLength = 0;
        for (const Sheet& s : m_sheets)
            boundLength += 4 + 8 + s.name.size();
        size_t offset = globals.size() + boundLength + 4;
        for (size_t i = 0; i < m_sheets.size(); ++i)
        {
            const Sheet& s = m_sheets[i];
            globals += record(0x0085, u32(static_cast<uint32_t>(offset)) + std::string(2, '\0') +
                                          static_cast<char>(s.name.size()) + std::string(1, '\0') + s.name);
            offset += sheets[i].size();
        }
        globals += record(0x000A, "");
        for (const std::string& s : sheets)
            globals += s;
        return globals;
    }

    static std::string compoundDocument(const std::string& stream)
    {
        const uint32_t dataSectors = static_cast<uint32_t>((stream.size() + 511) / 512);
        const uint32_t dirSector = 1 + dataSectors;
        std::string header = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        header += std::string(16, '\0');
        header += u16(0x003E) + u16(0x0003) + u16(0xFFFE) + u16(9) + u16(6) + std::string(6, '\0');
        header += u32(0) + u32(1) + u32(dirSector) + u32(0) + u32(0x1000) + u32(0xFFFFFFFE) + u32(0) +
                  u32(0xFFFFFFFE) + u32(0);
        header += u32(0);
        for (int i = 1; i < 109; ++i)
            header += u32(0xFFFFFFFF);

        std::string fat = u32(0xFFFFFFFD);
        for (uint32_t i = 1; i <= dataSectors; ++i)
            fat += u32(i == dataSectors ? 0xFFFFFFFE : i + 1);
        fat += u32(0xFFFFFFFE);
        while (fat.size() < 512)
            fat += u32(0xFFFFFFFF);

        std::string data = stream;
        data.resize(dataSectors * 512, '\0');

        auto entry = [](const std::u16string& name, uint8_t type, uint32_t child, uint32_t start, uint32_t size) {
            std::string e = utf16(name);
            e.resize(64, '\0');
            e += u16(name.empty() ? 0 : static_cast<uint16_t>((name.size() + 1) * 2));
            e += static_cast<char>(type);
            e += '\x01';
            e += u32(0xFFFFFFFF) + u32(0xFFFFFFFF) + u32(child);
            e += std::string(16 + 4 + 16, '\0');
            e += u32(start) + u32(size) + u32(0);
            return e;
        };
        std::string dir = entry(u"Root Entry", 5, 1, 0xFFFFFFFE, 0) +
                          entry(u"Workbook", 2, 0xFFFFFFFF, 1, static_cast<uint32_t>(stream.size())) +
                          entry(u"", 0, 0xFFFFFFFF, 0, 0) + entry(u"", 0, 0xFFFFFFFF, 0, 0);
        return header + fat + data + dir;
    }

    std::vector<std::u16string> m_strings;
    std::vector<Sheet> m_sheets;
};
}


namespace
{
// Converts the workbook and hands back the text written (the converted file is deleted).
class ImportSpreadsheetTest : public ::testing::Test
{
protected:
    wxString writeWorkbook(const WorkbookWriter& book, const wxString& name = "hands.xls")
    {
        const wxString path = m_dir.file(name);
        EXPECT_TRUE(TestSupport::writeFile(path, book.build()));
        return path;
    }

    std::string convert(const wxString& workbook, const wxString& separator = "^")
    {
        const wxString csv = Xls::xlsToCsv(workbook, separator);
        EXPECT_FALSE(csv.IsEmpty()) << "conversion failed";
        if (csv.IsEmpty())
            return {};
        EXPECT_TRUE(csv.StartsWith(workbook)) << csv; // beside the workbook, named after it
        EXPECT_NE(csv, workbook);
        const std::string text = TestSupport::readFile(csv);
        wxRemoveFile(csv);
        return text;
    }

    std::vector<wxString> filesInFolder() const
    {
        std::vector<wxString> names;
        wxDir dir(m_dir.path());
        wxString name;
        for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name))
            names.push_back(name);
        return names;
    }

    TestSupport::LoggedUserFolder m_user;
    TestSupport::TempDir m_dir;
};
}

TEST_F(ImportSpreadsheetTest, TextCellsAreDoubledNotQuotedAndKeepTheirLetters)
{
    WorkbookWriter book;
    auto& sheet = book.sheet("Hands");
    WorkbookWriter::label(sheet, 0, 0, book.text(u"Jos\u00e9 M\u00fcller"));
    WorkbookWriter::number(sheet, 0, 1, 12.5);
    WorkbookWriter::label(sheet, 0, 2, book.text(u"said \"raise\" twice"));
    WorkbookWriter::label(sheet, 0, 3, book.text(u"C:\\hands\\a.txt"));

    EXPECT_EQ(convert(writeWorkbook(book)),
              "Jos\xC3\xA9 M\xC3\xBCller^12.5^said \"\"raise\"\" twice^C:\\\\hands\\\\a.txt");
}

TEST_F(ImportSpreadsheetTest, NumbersBlanksAndDatesAsTheWorkbookHoldsThem)
{
    WorkbookWriter book;
    auto& sheet = book.sheet("Results");
    WorkbookWriter::number(sheet, 0, 0, 0.1);
    WorkbookWriter::number(sheet, 0, 1, 1234567.0);
    WorkbookWriter::rkInteger(sheet, 0, 2, -42);
    WorkbookWriter::blank(sheet, 0, 3);
    WorkbookWriter::number(sheet, 0, 4, 0.000125);
    // A cell with a date format is still the day number it holds (2023-03-15).
    WorkbookWriter::number(sheet, 0, 5, 45000, WorkbookWriter::kDateXf);
    // A cell missing from the middle of a row is an empty value like a blank one.
    WorkbookWriter::label(sheet, 0, 7, book.text(u"end"));

    EXPECT_EQ(convert(writeWorkbook(book)), "0.1^1234567^-42^^0.000125^45000^^end");
}

TEST_F(ImportSpreadsheetTest, FormulaCellsDoNotBreakTheRow)
{
    // The reader gives no results of formulas: such a cell comes out as an empty value
    // and the cells after it keep their places.
    WorkbookWriter book;
    auto& sheet = book.sheet("Sheet1");
    WorkbookWriter::label(sheet, 0, 0, book.text(u"a"));
    WorkbookWriter::formulaNumber(sheet, 0, 1, 3.5);
    WorkbookWriter::formulaSpecial(sheet, 0, 2, 1, 1);
    WorkbookWriter::formulaSpecial(sheet, 0, 3, 2, 7);
    WorkbookWriter::formulaSpecial(sheet, 0, 4, 0, 0, u"text result");
    WorkbookWriter::label(sheet, 0, 5, book.text(u"b"));

    EXPECT_EQ(convert(writeWorkbook(book)), "a^^^^^b");
}

TEST_F(ImportSpreadsheetTest, SheetsFollowOneAnotherOnTheLastLine)
{
    WorkbookWriter book;
    auto& first = book.sheet("One");
    WorkbookWriter::label(first, 0, 0, book.text(u"r1"));
    WorkbookWriter::number(first, 0, 1, 1);
    WorkbookWriter::label(first, 1, 0, book.text(u"r2"));
    WorkbookWriter::number(first, 1, 1, 2);
    auto& second = book.sheet("Two");
    WorkbookWriter::label(second, 0, 0, book.text(u"s1"));
    WorkbookWriter::label(second, 1, 0, book.text(u"s2"));
    WorkbookWriter::label(second, 1, 1, book.text(u"x"));

    const std::string text = convert(writeWorkbook(book), ";");
    // The second sheet is two columns wide: its first row ends in an empty value.
    EXPECT_EQ(text, "r1;1\nr2;2s1;\ns2;x");
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF"); // no byte-order mark
}

TEST_F(ImportSpreadsheetTest, AWorkbookWithoutSheetsGivesAnEmptyFile)
{
    EXPECT_EQ(convert(writeWorkbook(WorkbookWriter())), "");
}

TEST_F(ImportSpreadsheetTest, FailuresGiveNoResultAndLeaveNothingBehind)
{
    // A missing workbook: nothing to say.
    EXPECT_TRUE(Xls::xlsToCsv(m_dir.file("missing.xls"), "^").IsEmpty());
    EXPECT_TRUE(m_user.logged("Xls").empty());

    // A file that is no workbook: reported, and no half-made file stays beside it.
    const wxString bogus = m_dir.file("notes.xls");
    ASSERT_TRUE(TestSupport::writeFile(bogus, "Hand #1: this is plain text\n"));
    EXPECT_TRUE(Xls::xlsToCsv(bogus, "^").IsEmpty());
    EXPECT_EQ(m_user.logged("Xls"), std::vector<wxString>{"Conversion Failed: " + bogus});
    EXPECT_EQ(filesInFolder(), std::vector<wxString>{"notes.xls"});

    // A workbook cut off in the middle.
    WorkbookWriter book;
    WorkbookWriter::label(book.sheet("Hands"), 0, 0, book.text(u"x"));
    const std::string bytes = book.build();
    const wxString cut = m_dir.file("cut.xls");
    ASSERT_TRUE(TestSupport::writeFile(cut, bytes.substr(0, 700)));
    EXPECT_TRUE(Xls::xlsToCsv(cut, "^").IsEmpty());
    EXPECT_EQ(m_user.logged("Xls").back(), "Conversion Failed: " + cut);
    EXPECT_EQ(filesInFolder().size(), 2u);
}
