/*
 * Feeds the texts held in a workbook to a parser, one line per process call. loadFile unpacks the
 * sheet and the shared strings into a temporary folder and builds m_items, where each item lists
 * the numbers of the shared strings that form one text. When m_handText is used up, process has
 * readMore join the strings of the next item. The shared strings are read as a forward-only
 * stream, with m_stringsConsumed counting the strings passed, so numbers have to be asked for in
 * ascending order. closeFile or the destructor removes the folder.
 */
#include "HandHistory/Input/SpreadsheetFeeder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include <unzip.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "Core/Digests.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/TextHelpers.h"
#include "HandHistory/Input/HandHistory.h"

namespace
{
const char* const kComponent = "HandHistoryFeederXlsx";
const char* const kExtractComponent = "extractSheetFilesTo (ERROR)";
const size_t kPiece = 65536;

// Copies the current entry of the archive into the file; false when the entry cannot be
// read (reason "read") or the file cannot be written (reason "write").
bool extractCurrentEntry(unzFile zip, const wxString& target, const char*& reason)
{
    // Set before anything can fail: opening, reading and checksum failures all keep this reason,
    // and only the output side changes it.
    reason = "read";
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    FILE* out = wxFopen(target, "wbe");
    if (!out)
    {
        unzCloseCurrentFile(zip);
        reason = "write";
        return false;
    }
    std::unique_ptr<char[]> block(new char[kPiece]);
    bool ok = true;
    for (;;)
    {
        // A negative result is an error, 0 the end of the entry, anything else the number of bytes
        // delivered.
        const int n = unzReadCurrentFile(zip, block.get(), static_cast<unsigned>(kPiece));
        if (n < 0)
        {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (std::fwrite(block.get(), 1, static_cast<size_t>(n), out) != static_cast<size_t>(n))
        {
            ok = false;
            reason = "write";
            break;
        }
    }
    // Closing flushes what is still buffered, so a full disk may show only here. The test of ok
    // keeps the reason of an earlier failure.
    if (std::fclose(out) != 0 && ok)
    {
        ok = false;
        reason = "write";
    }
    // Reports a damaged entry (wrong checksum) once it was read to its end.
    if (unzCloseCurrentFile(zip) != UNZ_OK && ok)
        ok = false;
    return ok;
}

// The character of a numeric reference ("#233", "#xE9"), or 0 when it is none.
wxUniChar::value_type numericReference(const wxString& name)
{
    if (name.length() < 2 || name[0] != '#')
        return 0;
    unsigned long code = 0;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const wxString digits = name.substr(hex ? 2 : 1);
    if (digits.empty() || !digits.ToULong(&code, hex ? 16 : 10))
        return 0;
    // ToULong also accepts leading blanks, a sign or a "0x" prefix, none of which belongs in a
    // reference, so every character has to be a digit itself.
    for (wxUniChar c : digits)
        if (!(c.IsAscii() && std::isxdigit(static_cast<unsigned char>(c.GetValue()))))
            return 0;
    // Zero, values beyond Unicode and surrogate halves are no characters; the 0 returned makes
    // decodeReferences keep the source text.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return static_cast<wxUniChar::value_type>(code);
}

// XML text content: the five predefined entities and numeric character references.
// Anything that is not a well-formed reference stays as it is.
wxString decodeReferences(const wxString& text)
{
    if (text.find('&') == wxString::npos)
        return text;
    wxString out;
    out.reserve(text.length());
    const size_t n = text.length();
    for (size_t i = 0; i < n; ++i)
    {
        if (text[i] != '&')
        {
            out += text[i];
            continue;
        }
        const size_t semi = text.find(';', i + 1);
        // Limits how far a lone ampersand looks for its semicolon. The longest plain form,
        // "&#x10FFFF;", has a distance of 9 and fits.
        if (semi == wxString::npos || semi - i > 12)
        {
            out += text[i];
            continue;
        }
        const wxString name = text.substr(i + 1, semi - i - 1);
        wxUniChar::value_type c = 0;
        if (name == "amp")
            c = '&';
        else if (name == "lt")
            c = '<';
        else if (name == "gt")
            c = '>';
        else if (name == "quot")
            c = '"';
        else if (name == "apos")
            c = '\'';
        else
            c = numericReference(name);
        if (c == 0)
        {
            // Only the ampersand is copied and the scan goes on right behind it, so "&&lt;" still
            // becomes "&<".
            out += text[i];
            continue;
        }
        out += wxUniChar(c);
        // Continues after the semicolon without looking at the decoded character again: "&amp;lt;"
        // gives "&lt;", not "<".
        i = semi;
    }
    return out;
}

bool isHex4(const wxString& text, size_t at)
{
    if (at + 4 > text.length())
        return false;
    for (size_t k = at; k < at + 4; ++k)
    {
        const wxUniChar c = text[k];
        if (!(c.IsAscii() && std::isxdigit(static_cast<unsigned char>(c.GetValue()))))
            return false;
    }
    return true;
}

// The workbook's own escape of characters XML cannot carry: "_x000D_" is a carriage
// return, "_x005F_" an underscore (so "_x005F_x000D_" is the literal text "_x000D_").
wxString decodeUnderscoreEscapes(const wxString& text)
{
    if (text.find("_x") == wxString::npos)
        return text;
    wxString out;
    out.reserve(text.length());
    const size_t n = text.length();
    size_t i = 0;
    while (i < n)
    {
        // An escape takes seven characters, from i to i + 6, so the last of them has to lie inside
        // the text.
        if (text[i] == '_' && i + 6 < n && text[i + 1] == 'x' && isHex4(text, i + 2) && text[i + 6] == '_')
        {
            unsigned long code = 0;
            text.substr(i + 2, 4).ToULong(&code, 16);
            // A code of zero or a surrogate half is not decoded; control falls through and the
            // escape is copied as ordinary text.
            if (code != 0 && (code < 0xD800 || code > 0xDFFF))
            {
                out += wxUniChar(static_cast<wxUniChar::value_type>(code));
                i += 7;
                continue;
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}

// Finds `what` in the buffer from `from`; while it is missing, drops the consumed part
// before `from` and appends the next piece of the file. npos when the file is exhausted.
size_t findReading(wxString& buffer, size_t& from, const wxString& what, wxFFile& file)
{
    // The result is a position in the buffer as it stands on return. After a refill `from` is 0
    // and positions the caller took earlier are void, so whatever must survive has to start at
    // `from`.
    for (;;)
    {
        const size_t at = buffer.find(what, from);
        if (at != wxString::npos)
            return at;
        const wxString more = HandHistoryFeederXlsx::readXMLFile(file, kPiece);
        if (more.empty())
            return wxString::npos;
        // Everything from `from` on is kept, so a tag cut by the end of a piece, such as "</ro"
        // and "w>", is whole once the next piece is appended.
        buffer.erase(0, from);
        from = 0;
        buffer += more;
    }
}

// The line a parser handed back, ending in one line feed (popLine gives an empty line as
// "\n" and every other line without its line feed).
wxString requeuedLine(const wxString& popped)
{
    return popped == "\n" ? popped : popped + "\n";
}
}

HandHistoryFeederXlsx::HandHistoryFeederXlsx() = default;

HandHistoryFeederXlsx::~HandHistoryFeederXlsx()
{
    // The file has to be closed before its folder is removed, because Windows does not delete an
    // open file. closeFile keeps the same order.
    m_sharedFile.Close();
    m_handText.clear();
    m_fileWarnings.clear();
    removeTempFolder();
    m_items.clear();
}

bool HandHistoryFeederXlsx::loadFile(const wxString& path, bool, wxString& error)
{
    m_items.clear();
    m_currentItem = 0;
    // This count, the buffer and the open file together describe one position in the shared
    // strings; they have to be reset together.
    m_stringsConsumed = 0;
    m_sharedBuffer.clear();
    m_sharedFile.Close();
    m_handText.clear();
    m_workbookPath = path;
    m_pos = 0;
    m_workbookSize = 0;
    if (wxFileExists(path))
    {
        const wxULongLong size = wxFileName::GetSize(path);
        if (size != wxInvalidSize)
            m_workbookSize = size.GetValue();
    }

    // The unpacked files have fixed names, so the checksum in the folder name is what keeps
    // different workbooks apart.
    m_tempFolder = Options::getUserTempDirectory() + "/" + Md5::generateChecksum(path);
    vnMkPath(m_tempFolder);
    extractSheetFilesTo(path, m_tempFolder);
    if (!buildStringItemList(m_tempFolder + "/sheet1.xml", "F"))
    {
        logMessage("HandHistoryFeederXlsx (Error)", "Unable to build string list.");
        return false;
    }
    // The file stays open after loading, since getStringItem reads on from it for each text;
    // isOpen reports on this file.
    return vnxReadRetry(m_sharedFile, m_tempFolder + "/sharedStrings.xml", error);
}

void HandHistoryFeederXlsx::closeFile()
{
    m_sharedFile.Close();
    m_handText.clear();
    m_fileWarnings.clear();
    removeTempFolder();
}

// Hands the parser the next line and returns the index in m_handText where that line ended, taken
// before any line is put back. With "ab\ncd\n" the first call passes "ab", returns 2 and leaves
// m_pos at 3; the second passes "cd", returns 5 and leaves m_pos at 6, the length, so the third
// call fetches the next item.
int HandHistoryFeederXlsx::process(HandHistory* parser)
{
    if (m_pos >= m_handText.length())
    {
        m_handText = readMore();
        m_pos = 0;
    }
    const size_t length = m_handText.length();
    const size_t start = static_cast<size_t>(m_pos);
    const size_t feed = m_handText.find('\n', start);
    const size_t end = feed == wxString::npos ? length : feed;
    wxString line = m_handText.substr(start, end - start);
    // Also removes the carriage return of a "\r\n" line end.
    line.Trim(true);
    // Without a line feed, as for an empty text, this lands one past the length, which is why
    // m_pos is compared with >= and checked before the substr below.
    m_pos = end + 1;
    if (parser)
    {
        parser->nextLine(line);
        if (parser->hasLine())
        {
            // A line the parser did not take is put in front of the unread rest, and reading
            // restarts at 0, so the next call delivers it first. The text already consumed is
            // dropped.
            const wxString rest = m_pos < length ? m_handText.substr(static_cast<size_t>(m_pos)) : wxString();
            m_handText = requeuedLine(parser->popLine()) + rest;
            m_pos = 0;
        }
    }
    return static_cast<int>(end);
}

wxString HandHistoryFeederXlsx::getInfoProgress()
{
    return wxString();
}

bool HandHistoryFeederXlsx::isOpen()
{
    return m_sharedFile.IsOpened();
}

bool HandHistoryFeederXlsx::isComplete()
{
    // Nothing to feed: a driver that waits for completion must not wait for ever.
    if (m_items.empty())
        return true;
    return m_currentItem >= m_items.size() && m_pos != 0 && m_pos >= m_handText.length();
}

bool HandHistoryFeederXlsx::canProcessNow()
{
    return m_pos < m_handText.length();
}

// Estimates progress from the items taken, scaled to the size of the workbook file: 3 of 8 items
// give 300 / 8 = 37 percent, and of 20000 bytes that is 7400. The early return also avoids
// dividing by zero.
uint64_t HandHistoryFeederXlsx::bytesRead()
{
    const uint64_t count = m_items.size();
    if (count == 0 || uint64_t(m_currentItem) * 100 < count)
        return 0;
    const uint64_t percent = uint64_t(m_currentItem) * 100 / count;
    return percent * m_workbookSize / 100;
}

// True whenever the current text is used up, so also between two items and not only at the end of
// the workbook.
bool HandHistoryFeederXlsx::atLastHand(bool)
{
    return !canProcessNow();
}

wxString HandHistoryFeederXlsx::getFileName()
{
    return m_workbookPath;
}

wxString HandHistoryFeederXlsx::readMore()
{
    if (m_items.empty() || m_currentItem >= m_items.size())
        return wxString();
    const std::vector<uint32_t> numbers = m_items[m_currentItem];
    // Advanced before the strings are fetched, so during the last item m_currentItem equals the
    // item count; getStringItem therefore refuses only larger values.
    ++m_currentItem;
    wxString text;
    for (uint32_t number : numbers)
    {
        text += getStringItem(number);
        // Keeps the strings of continuation rows on separate lines.
        text += "\n";
    }
    return text;
}

bool HandHistoryFeederXlsx::extractSheetFilesTo(const wxString& workbook, const wxString& folder)
{
    unzFile zip = unzOpen64(static_cast<const char*>(workbook.fn_str()));
    if (!zip)
    {
        logMessage(kExtractComponent, "Unable to open zip file:" + workbook);
        return false;
    }
    bool ok = true;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip))
    {
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        {
            logMessage(kExtractComponent, "Unable to read zip entry:  (from zip file: " + workbook + ")");
            ok = false;
            break;
        }
        // The first call for the entry gave only the length of its name; the second fills a buffer
        // of that size.
        std::string rawName(info.size_filename, '\0');
        unzGetCurrentFileInfo64(zip, &info, rawName.data(), static_cast<uLong>(rawName.size()), nullptr, 0, nullptr, 0);
        const wxString name(rawName.c_str(), wxConvLibc, rawName.size());

        // By the end of the name: "xl/worksheets/_rels/sheet1.xml.rels" is not the sheet.
        wxString target;
        if (name.EndsWith("sheet1.xml"))
            target = folder + "/sheet1.xml";
        else if (name.EndsWith("sharedStrings.xml"))
            target = folder + "/sharedStrings.xml";
        else
            continue;

        const char* reason = nullptr;
        if (!extractCurrentEntry(zip, target, reason))
        {
            // Compared as text, because equal literals need not share one address.
            // extractCurrentEntry sets the reason first of all, so it is not null here.
            if (wxString(reason) == "write")
                logMessage(kExtractComponent, "Unable to extract to: " + target + " (from zip file: " + workbook + ")");
            else
                logMessage(kExtractComponent, "Unable to read zip entry: " + name + " (from zip file: " + workbook + ")");
            ok = false;
            break;
        }
    }
    // Failures leave the loop with break instead of returning, so that the archive is closed on
    // every path.
    unzClose(zip);
    return ok;
}

// Reads up to `maximum` bytes and returns them as text; an empty result tells findReading that the
// file is exhausted. A piece may end inside a character, so up to three bytes are left off its
// end, and failing that up to two more off its start. If a piece ends with two bytes of a
// three-byte character, drop = 2 succeeds and the next read begins with that character.
wxString HandHistoryFeederXlsx::readXMLFile(wxFFile& file, size_t maximum)
{
    const wxMemoryBuffer chunk = wxReadFileMB(file, static_cast<int64_t>(maximum));
    const size_t n = chunk.GetDataLen();
    if (n == 0)
        return wxString();
    const char* b = static_cast<const char*>(chunk.GetData());
    for (size_t skip = 0; skip <= 2; ++skip)
        for (size_t drop = 0; drop <= 3; ++drop)
        {
            // At least one byte has to remain to be decoded.
            if (skip + drop >= n)
                continue;
            const wxString text = Unicode::fromUTF8(b + skip, n - skip - drop);
            if (text.empty())
                continue;
            // The bytes left out begin the next read.
            if (drop > 0 && !file.Seek(-static_cast<wxFileOffset>(drop), wxFromCurrent))
                logMessage(kComponent, "readXMLFile: Error: file.Seek");
            return text;
        }
    // Not UTF-8 at all: one character per byte loses nothing.
    const wxString text(b, wxConvISO8859_1, n);
    logMessage(kComponent, "Error Decoding: " + text);
    return text;
}

bool HandHistoryFeederXlsx::buildStringItemList(const wxString& sheetPath, const wxString& column)
{
    wxFFile sheet;
    wxString error;
    if (!vnxReadRetry(sheet, sheetPath, error))
        return false;
    wxString buffer = readXMLFile(sheet, kPiece);
    const wxString rowStart = "<row r=";
    // Rows above the one numbered 4 are passed over, and the closing quote keeps 40 to 49 from
    // matching. When the first piece has no such row the list stays empty, which isComplete treats
    // as finished.
    size_t from = buffer.find("<row r=\"4\"");
    while (from != wxString::npos)
    {
        const size_t end = findReading(buffer, from, "</row>", sheet);
        if (end == wxString::npos)
            break;
        // Six is the length of "</row>". `from` and end both refer to the buffer as findReading
        // left it, so the row is cut out only after that search.
        const size_t after = end + 6;
        addRow(buffer.substr(from, after - from), column);
        from = after;
        from = findReading(buffer, from, rowStart, sheet);
    }
    sheet.Close();
    m_currentItem = 0;
    m_stringsConsumed = 0;
    return true;
}

void HandHistoryFeederXlsx::addRow(const wxString& row, const wxString& column)
{
    // The place of the first cell decides what the row means: a row with A4 and F4 starts a new
    // item, and a following row whose first cell is F5 adds its number to that item.
    const size_t firstCell = row.find("<c r=");
    const size_t cell = row.find("<c r=\"" + column);
    if (cell == wxString::npos)
        return;
    // An empty cell of the column ("<c r=\"F5\" s=\"1\"/>") holds no number; the value
    // after it belongs to another cell.
    const size_t tagEnd = row.find('>', cell);
    if (tagEnd == wxString::npos || row[tagEnd - 1] == '/')
        return;
    const size_t cellEnd = row.find("</c>", tagEnd);
    if (cellEnd == wxString::npos)
        return;
    const size_t value = row.find("<v>", tagEnd);
    // A value found beyond the end of this cell belongs to a later one.
    if (value == wxString::npos || value > cellEnd)
        return;
    const size_t valueEnd = row.find("</v>", value);
    if (valueEnd == wxString::npos || valueEnd > cellEnd)
        return;
    const uint32_t number = wxGetAsUInt(row.substr(value + 3, valueEnd - value - 3), 10, 0);
    if (cell != firstCell || m_items.empty())
        m_items.push_back(std::vector<uint32_t>{number});
    else
        m_items.back().push_back(number); // a continuation row: only this column
}

// Reads forward to the wanted string and returns its text. With 5 strings passed and number 7, it
// skips 5 and 6, returns 7 and leaves the count at 8. A number below the count gives an empty
// text, since the file is not rewound.
wxString HandHistoryFeederXlsx::getStringItem(uint32_t number)
{
    if (m_items.empty() || m_currentItem > m_items.size() || number < m_stringsConsumed)
        return wxString();
    if (m_sharedBuffer.length() < 4)
        m_sharedBuffer += readXMLFile(m_sharedFile, kPiece);

    wxString result;
    size_t from = 0;
    for (;;)
    {
        const size_t start = findReading(m_sharedBuffer, from, "<si>", m_sharedFile);
        if (start == wxString::npos)
            break;
        // Moves `from` to the opening tag, so that a refill during the next search keeps the
        // string from its "<si>" on.
        from = start;
        const size_t end = findReading(m_sharedBuffer, from, "</si>", m_sharedFile);
        if (end == wxString::npos)
            break;
        if (m_stringsConsumed == number)
            result = sharedStringText(m_sharedBuffer.substr(from + 4, end - from - 4));
        from = end + 5;
        ++m_stringsConsumed;
        if (m_stringsConsumed > number)
            break;
    }
    // Leaves the buffer starting at the first unread string, which is why each call can begin at
    // 0.
    m_sharedBuffer.erase(0, std::min(from, m_sharedBuffer.length()));
    return result;
}

// Joins the contents of all text runs, since a string with mixed formatting is split over several
// "<t>" elements.
wxString HandHistoryFeederXlsx::sharedStringText(const wxString& content)
{
    // Phonetic guides carry text runs of their own that are not part of the string.
    wxString text = content;
    for (size_t at = text.find("<rPh"); at != wxString::npos; at = text.find("<rPh", at))
    {
        const size_t end = text.find("</rPh>", at);
        if (end == wxString::npos)
        {
            text.erase(at);
            break;
        }
        // The text behind the guide moves up to `at`, so the search resumes there without skipping
        // anything.
        text.erase(at, end + 6 - at);
    }

    wxString result;
    size_t at = 0;
    while ((at = text.find("<t", at)) != wxString::npos)
    {
        const wxUniChar next = at + 2 < text.length() ? text[at + 2] : wxUniChar(' ');
        if (next != '>' && next != ' ' && next != '/' && next != '\t' && next != '\r' && next != '\n')
        {
            at += 2; // another element whose name starts with "t"
            continue;
        }
        const size_t tagEnd = text.find('>', at);
        if (tagEnd == wxString::npos)
            break;
        if (text[tagEnd - 1] == '/')
        {
            at = tagEnd + 1; // an empty run
            continue;
        }
        const size_t close = text.find("</t>", tagEnd);
        if (close == wxString::npos)
            break;
        // The XML references are decoded first, as the outer layer. In the other order
        // "_x0026_lt;" would become "&lt;" and then "<" instead of staying the literal "&lt;".
        result += decodeUnderscoreEscapes(decodeReferences(text.substr(tagEnd + 1, close - tagEnd - 1)));
        at = close + 4;
    }
    return result;
}

void HandHistoryFeederXlsx::removeTempFolder()
{
    // Makes the call harmless before any load and again after closeFile, when the destructor
    // repeats it.
    if (m_tempFolder.empty() || !wxDirExists(m_tempFolder))
        return;
    // Silences the library's messages until the end of the function, so a folder that cannot be
    // removed raises none.
    wxLogNull quiet;
    wxFileName::Rmdir(m_tempFolder, wxPATH_RMDIR_RECURSIVE);
}
