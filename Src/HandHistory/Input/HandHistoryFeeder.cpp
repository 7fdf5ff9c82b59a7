#include "HandHistory/Input/HandHistoryFeeder.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <sys/stat.h>

#include <wx/filefn.h>
#include <wx/log.h>

#include "Core/Exception.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/TextHelpers.h"
#include "HandHistory/Input/HandHistory.h"

namespace
{
const char* const kComponent = "HandHistoryFeederText";

const unsigned char* bytesOf(const std::string& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

// The number of bytes at the end that begin a UTF-8 character without finishing it: the
// lead byte of a two-, three- or four-byte sequence followed by fewer continuation bytes
// than it needs. 0 when the end is not such a cut sequence.
size_t utf8CutTail(const unsigned char* b, size_t n)
{
    size_t i = n;
    size_t continuation = 0;
    while (continuation < 3 && i > 0 && (b[i - 1] & 0xC0) == 0x80)
    {
        --i;
        ++continuation;
    }
    if (i == 0)
        return 0;
    const unsigned char lead = b[i - 1];
    size_t need = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        need = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        need = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        need = 4;
    const size_t have = continuation + 1;
    return need > have ? have : 0;
}

// The same for UTF-16: an odd last byte, and a high surrogate whose low half is missing.
size_t utf16CutTail(const unsigned char* b, size_t n, bool littleEndian)
{
    size_t tail = n % 2;
    const size_t whole = n - tail;
    if (whole >= 2)
    {
        const unsigned int unit = littleEndian ? (b[whole - 2] | (b[whole - 1] << 8)) : ((b[whole - 2] << 8) | b[whole - 1]);
        if (unit >= 0xD800 && unit <= 0xDBFF)
            tail += 2;
    }
    return tail;
}

size_t cutTail(int32_t encoding, const unsigned char* b, size_t n)
{
    switch (encoding)
    {
    case HandHistoryFeederText::ENCODING_UTF8:
        return utf8CutTail(b, n);
    case HandHistoryFeederText::ENCODING_UTF16LE:
        return utf16CutTail(b, n, true);
    case HandHistoryFeederText::ENCODING_UTF16BE:
        return utf16CutTail(b, n, false);
    default:
        return 0;
    }
}

// The bytes are nothing but the byte-order mark of the encoding (or nothing at all): an
// empty decoding is then the right one.
bool onlyMark(int32_t encoding, const unsigned char* b, size_t n)
{
    if (n == 0)
        return true;
    switch (encoding)
    {
    case HandHistoryFeederText::ENCODING_UTF8:
        return n == 3 && Unicode::hasUTF8Bom(b, n);
    case HandHistoryFeederText::ENCODING_UTF16LE:
        return n == 2 && b[0] == 0xFF && b[1] == 0xFE;
    case HandHistoryFeederText::ENCODING_UTF16BE:
        return n == 2 && Unicode::isUTF16be(b, n);
    default:
        return false;
    }
}

wxString decodeAs(int32_t encoding, const unsigned char* b, size_t n)
{
    if (n == 0)
        return wxString();
    switch (encoding)
    {
    case HandHistoryFeederText::ENCODING_UTF8:
        return Unicode::fromUTF8(b, n);
    case HandHistoryFeederText::ENCODING_UTF16LE:
        return Unicode::fromUTF16le(b, n);
    case HandHistoryFeederText::ENCODING_UTF16BE:
        return Unicode::fromUTF16be(b, n);
    case HandHistoryFeederText::ENCODING_CP1252:
        return Unicode::fromCP1252(b, n);
    default:
        return Unicode::fromNative(b, n);
    }
}

// Strictly well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
// Decides each line of an 8-bit file, so it must not let a Windows-1252 line through.
bool wellFormedUtf8(const unsigned char* b, size_t n)
{
    size_t i = 0;
    while (i < n)
    {
        const unsigned char lead = b[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        size_t following = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
            following = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            following = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            following = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        else
            return false;
        if (n - i - 1 < following)
            return false;
        if (b[i + 1] < low || b[i + 1] > high)
            return false;
        for (size_t k = 2; k <= following; ++k)
            if (b[i + k] < 0x80 || b[i + k] > 0xBF)
                return false;
        i += following + 1;
    }
    return true;
}

// The record of the last atLastHand debug line of any text feeder of the process: it only
// keeps identical lines from repeating, but feeders on two import threads log at once.
struct AtLastHandRecord
{
    bool valid = false;
    bool result = false;
    uint64_t length = 0;
    uint64_t pos = 0;
};
std::mutex g_atLastHandLock;
AtLastHandRecord g_atLastHand;

// True when the triple differs from the one last logged; it then becomes the last one.
bool takeAtLastHandRecord(bool result, uint64_t length, uint64_t pos)
{
    std::lock_guard<std::mutex> lock(g_atLastHandLock);
    if (g_atLastHand.valid && g_atLastHand.result == result && g_atLastHand.length == length && g_atLastHand.pos == pos)
        return false;
    g_atLastHand = AtLastHandRecord{true, result, length, pos};
    return true;
}

const char* yesNo(bool flag)
{
    return flag ? "Y" : "N";
}

const char* trueFalse(bool flag)
{
    return flag ? "true" : "false";
}

// The line a parser handed back, as a text of its own ending in one line feed. popLine
// gives an empty line as "\n" and every other line without its line feed.
wxString requeuedLine(const wxString& popped)
{
    return popped == "\n" ? popped : popped + "\n";
}
}

// ---- HandHistoryFeeder ---------------------------------------------------------------------

HandHistoryFeeder::HandHistoryFeeder() = default;

HandHistoryFeeder::~HandHistoryFeeder() = default;

void HandHistoryFeeder::closeFile()
{
    m_fileWarnings.clear();
}

bool HandHistoryFeeder::registerFileWarning(const wxString& warning)
{
    return m_fileWarnings.insert(warning.ToStdWstring()).second;
}

wxString HandHistoryFeeder::readFileDetectData(const wxString& path)
{
    if (path.empty())
        return wxString();
    wxFFile file;
    wxString error;
    if (!vnxReadRetry(file, path, error))
        return wxString();
    const wxMemoryBuffer chunk = wxReadFileMB(file, static_cast<int64_t>(HandHistoryFeederText::CHUNK_SIZE));
    const unsigned char* b = static_cast<const unsigned char*>(chunk.GetData());
    const size_t n = chunk.GetDataLen();
    if (n == 0)
        return wxString();

    // When the file goes on, the 4096 bytes may end inside a character: it is left out.
    // A whole UTF-16 file may end with one stray byte (some clients write one): it is no
    // character, and the text before it is read as it stands.
    const bool cut = n == HandHistoryFeederText::CHUNK_SIZE;
    wxString text;
    if (Unicode::isUTF16le(b, n))
        text = Unicode::fromUTF16le(b, n - (cut ? utf16CutTail(b, n, true) : n % 2));
    else if (Unicode::isUTF16be(b, n))
        text = Unicode::fromUTF16be(b, n - (cut ? utf16CutTail(b, n, false) : n % 2));
    else if (Unicode::isUTF8(b, n - (cut ? utf8CutTail(b, n) : 0)))
    {
        text = Unicode::fromUTF8(b, n);
        for (size_t k = 1; text.empty() && k <= 3 && k < n; ++k)
            text = Unicode::fromUTF8(b, n - k);
    }
    // Windows clients write their 8-bit files in Windows-1252; the few bytes it leaves
    // undefined are read in the native encoding, which defines every byte.
    if (text.empty())
        text = Unicode::fromCP1252(b, n);
    if (text.empty())
        text = Unicode::fromNative(b, n);
    return text;
}

// ---- HandHistoryFeederMemory -------------------------------------------------------------

HandHistoryFeederMemory::HandHistoryFeederMemory(bool appendMode)
    : m_appendMode(appendMode)
{
}

HandHistoryFeederMemory::~HandHistoryFeederMemory() = default;

bool HandHistoryFeederMemory::loadFile(const wxString& source, bool, wxString&)
{
    // A NUL would cut every C string the text later becomes and is refused by the server.
    wxString text = source;
    text.Replace(wxString(wxUniChar(0)), wxString());
    if (m_appendMode)
    {
        m_text += text;
        m_text += "\n\n";
    }
    else
    {
        m_text = text;
        m_pos = 0;
        m_fileWarnings.clear();
    }
    return true;
}

int HandHistoryFeederMemory::process(HandHistory* parser)
{
    const size_t length = m_text.length();
    if (m_pos >= length)
    {
        if (m_appendMode)
        {
            m_text.clear();
            m_pos = 0;
        }
        return -1;
    }
    const size_t start = static_cast<size_t>(m_pos);
    const size_t feed = m_text.find('\n', start);
    const size_t end = feed == wxString::npos ? length : feed;
    wxString line = m_text.substr(start, end - start);
    line.Trim(true);
    m_pos = feed == wxString::npos ? length : end + 1;
    if (parser)
    {
        parser->nextLine(line);
        if (parser->hasLine())
        {
            m_text = requeuedLine(parser->popLine()) + m_text.substr(static_cast<size_t>(m_pos));
            m_pos = 0;
        }
    }
    return static_cast<int>(end);
}

wxString HandHistoryFeederMemory::getInfoProgress()
{
    return wxString();
}

bool HandHistoryFeederMemory::isOpen()
{
    return false;
}

bool HandHistoryFeederMemory::isComplete()
{
    return m_pos >= m_text.length();
}

bool HandHistoryFeederMemory::canProcessNow()
{
    return m_pos < m_text.length();
}

uint64_t HandHistoryFeederMemory::bytesRead()
{
    return m_pos;
}

bool HandHistoryFeederMemory::atLastHand(bool)
{
    return !canProcessNow() || m_text.length() - m_pos < 128;
}

wxString HandHistoryFeederMemory::getFileName()
{
    return wxString();
}

// ---- HandHistoryFeederText ---------------------------------------------------------------

HandHistoryFeederText::HandHistoryFeederText(uint32_t flags)
    : m_flags(flags)
{
}

HandHistoryFeederText::HandHistoryFeederText(const wxString& siteName, uint32_t flags)
    : m_siteName(siteName)
    , m_flags(flags)
{
}

HandHistoryFeederText::~HandHistoryFeederText()
{
    closeMoveRemoveFile();
}

bool HandHistoryFeederText::loadFile(const wxString& path, bool wholeFile, wxString& error)
{
    m_debug = Options::getBoolean("Debug", "HandHistoryFeederText", false);
    if (!vnxReadRetry(m_file, path, error))
        return false;

    m_fileWarnings.clear();
    m_moveProcessed = !wholeFile;
    m_wholeFile = wholeFile;
    m_fileName = path;
    m_lineNumber = 0;
    m_bytesRead = 0;
    m_pos = 0;
    m_encoding = 0;
    m_nulLine = 0;
    m_nulReported = false;
    m_lastLineEmpty = false;
    m_ownLineReported = false;
    m_data.clear();

    m_data = readMore();
    if (atFileEnd() && getFileLength() > SMALL_FILE)
    {
        m_data += "\n\n";
        if (m_debug)
            logMessage(kComponent, wxString::Format("loadFile: end of file:%s %s", yesNo(wholeFile), path));
    }
    return true;
}

void HandHistoryFeederText::closeFile()
{
    if (m_file.IsOpened())
    {
        m_wholeFile = true;
        m_completeAtClose = isComplete();
        const void* address = &m_file;
        m_file.Close();
        if (m_debug)
            logMessage(kComponent, wxString::Format("closeFile: %s %p", m_fileName, address));
    }
    m_data.clear();
    m_pos = 0;
    HandHistoryFeeder::closeFile();
}

int HandHistoryFeederText::process(HandHistory* parser)
{
    if (!parser)
        return 0;
    if (m_siteName.empty())
        m_siteName = parser->getSiteName();
    m_ownLineReported = false;
    wxString line;
    if (!getNextLine(line))
        return 0;
    if (parser->trimLines())
        line.Trim(true);
    nextLine(parser, line);
    if (parser->hasLine())
        m_pending = parser->popLine() + m_pending;
    reportDroppedNul(parser, line.empty());
    return 0;
}

void HandHistoryFeederText::reportDroppedNul(HandHistory* parser, bool emptyLine)
{
    // The import resets the hand under way when it shows a file warning, so the report
    // waits for the second blank line in a row after the NUL's own line: the first one has
    // ended the hand that held the NUL, and the hand record has gone to the writer. The
    // NUL is seen when its chunk is read, up to a chunk ahead of the lines delivered.
    const bool betweenHands = emptyLine && m_lastLineEmpty;
    m_lastLineEmpty = emptyLine;
    if (m_nulLine == 0 || m_nulReported || !betweenHands || m_lineNumber < m_nulLine)
        return;
    m_nulReported = true;
    m_ownLineReported = true;
    parser->onFileWarningNonCritical(wxString::Format("NUL bytes were left out of the file (the first on line %llu)",
                                                      static_cast<unsigned long long>(m_nulLine)));
}

wxString HandHistoryFeederText::getInfoProgress()
{
    if (m_ownLineReported)
        return wxString();
    return wxString::Format("(Line #%llu)", static_cast<unsigned long long>(m_lineNumber));
}

bool HandHistoryFeederText::isOpen()
{
    return m_file.IsOpened();
}

bool HandHistoryFeederText::isComplete()
{
    return m_pending.empty() && (m_pos >= m_data.length() || onlyUnterminatedRest()) && atFileEnd() &&
           (m_wholeFile || getFileLength() == 0);
}

bool HandHistoryFeederText::canProcessNow()
{
    const uint64_t length = m_data.length();
    const uint64_t remaining = length > m_pos ? length - m_pos : 0;
    if (remaining < REFILL_BELOW && !atFileEnd())
        return true;
    if (remaining > 0 && !onlyUnterminatedRest())
        return true;
    return !m_pending.empty();
}

bool HandHistoryFeederText::onlyUnterminatedRest()
{
    // A finished small file gets no closing line feeds, so the text after its last line
    // feed is never delivered; it must not keep a driver feeding for ever.
    // The search for the next line feed comes before the file checks: it is what ends
    // the test for nearly every line, without a system call.
    return m_wholeFile && m_pos < m_data.length() &&
           m_data.find('\n', static_cast<size_t>(m_pos)) == wxString::npos && atFileEnd();
}

uint64_t HandHistoryFeederText::bytesRead()
{
    return m_bytesRead;
}

bool HandHistoryFeederText::atLastHand(bool)
{
    const bool canProcess = canProcessNow();
    const uint64_t length = m_data.length();
    const uint64_t remaining = length > m_pos ? length - m_pos : 0;
    const bool result = !canProcess || remaining < SMALL_FILE;
    if (m_debug && takeAtLastHandRecord(result, length, m_pos))
        logMessage(kComponent, wxString::Format("atLastHand: %s, canProcessNow: %s, data_length: %llu, m_pos: %lli, File: %s",
                                                trueFalse(result), trueFalse(canProcess),
                                                static_cast<unsigned long long>(length), static_cast<long long>(m_pos),
                                                m_fileName));
    return result;
}

wxString HandHistoryFeederText::getFileName()
{
    return m_fileName;
}

bool HandHistoryFeederText::getNextLine(wxString& line)
{
    const uint64_t length = m_data.length();
    const uint64_t remaining = length > m_pos ? length - m_pos : 0;
    if (m_needMore || (remaining < REFILL_BELOW && !atFileEnd()))
    {
        m_needMore = false;
        wxString rest = remaining > 0 ? m_data.substr(static_cast<size_t>(m_pos)) : wxString();
        // readMore may throw; the buffer then keeps its undelivered text (and the two line
        // feeds that close off the hand under way).
        const wxString more = readMore();
        rest += more;
        m_data.swap(rest);
        m_pos = 0;
        readData();
        if (m_wholeFile && atFileEnd())
        {
            m_data += "\n\n";
            if (m_debug)
                logMessage(kComponent, wxString::Format("getNextLine: end of file:%s %s", yesNo(m_wholeFile), m_fileName));
        }
    }

    if (!m_pending.empty())
    {
        line = m_pending;
        if (line.EndsWith("\n"))
            line.RemoveLast();
        m_pending.clear();
        return true;
    }
    if (m_pos >= m_data.length())
        return false;

    const size_t start = static_cast<size_t>(m_pos);
    const size_t feed = m_data.find('\n', start);
    if (feed != wxString::npos)
    {
        line = m_data.substr(start, feed - start);
        m_bytesRead += feed - start;
        m_pos = feed + 1;
        ++m_lineNumber;
        return true;
    }
    if (remaining >= REFILL_BELOW && !atFileEnd())
        m_needMore = true;
    return false;
}

wxString HandHistoryFeederText::getSiteName()
{
    return m_siteName;
}

wxString HandHistoryFeederText::readMore()
{
    if (!m_file.IsOpened())
    {
        logMessage(kComponent, "File Reopened: " + m_fileName);
        if (m_fileName.empty())
            return wxString();
        FILE* fp = wxFopen(m_fileName, "rbe");
        if (!fp)
            return wxString();
        m_file.Attach(fp, m_fileName);
        if (::fseeko(fp, static_cast<off_t>(m_reopenPos), SEEK_SET) != 0)
            logMessage(kComponent, wxString::Format("Unable to seek to %lld: %s", static_cast<long long>(m_reopenPos), m_fileName));
    }
    FILE* fp = m_file.fp();
    const bool atFileStart = ::ftello(fp) == 0;
    const wxMemoryBuffer chunk = wxReadFileMB(m_file, static_cast<int64_t>(CHUNK_SIZE));
    const size_t count = chunk.GetDataLen();
    if (count == 0)
        return wxString();

    // The very first chunk of a small file that is already longer: the client is still
    // creating the file. It is read again from the start next time.
    if (m_firstRead)
    {
        if (count <= SMALL_FILE && !atFileEnd() && !m_wholeFile)
        {
            ::fseeko(fp, 0, SEEK_SET);
            return wxString();
        }
        m_firstRead = false;
    }
    m_reopenPos = static_cast<int64_t>(::ftello(fp));

    std::string bytes(static_cast<const char*>(chunk.GetData()), count);
    if (m_encoding == 0)
        m_encoding = detectEncoding(bytes);
    const bool eightBit = m_encoding != ENCODING_UTF16LE && m_encoding != ENCODING_UTF16BE;
    // Bytes are kept back before any is dropped: the file position counts the file's bytes.
    if (eightBit && (m_flags & FLAG_DETECT_UTF8))
        keepBackCutLine(bytes);
    if (m_flags & FLAG_DROP_NUL)
        std::erase(bytes, '\0');
    else if (eightBit)
        dropNulBytes(bytes);
    if (m_flags & FLAG_DROP_LONE_CR)
    {
        std::string kept;
        kept.reserve(bytes.size());
        for (size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] != '\r' || i + 1 == bytes.size() || bytes[i + 1] == '\n')
                kept += bytes[i];
        bytes.swap(kept);
    }

    bool unreadable = false;
    wxString text = decodeChunk(bytes, atFileStart, unreadable);
    if (!eightBit && text.Find(wxUniChar(0)) != wxNOT_FOUND)
    {
        noteNul(text.substr(0, static_cast<size_t>(text.Find(wxUniChar(0)))).Freq('\n'));
        text.Replace(wxString(wxUniChar(0)), wxString());
    }

    if (m_lineEnd == 0)
    {
        const size_t feed = text.find('\n');
        if (feed != wxString::npos)
            m_lineEnd = (feed > 0 && text[feed - 1] == '\r') ? 1 : 2;
    }
    if (unreadable)
    {
        m_data += "\n\n";
        throw Exception("Unreadable file chunk");
    }
    return text;
}

void HandHistoryFeederText::readData()
{
}

void HandHistoryFeederText::nextLine(HandHistory* parser, const wxString& line)
{
    parser->nextLine(line);
}

int32_t HandHistoryFeederText::detectEncoding(const std::string& bytes)
{
    const unsigned char* b = bytesOf(bytes);
    const size_t n = bytes.size();
    if ((m_flags & FLAG_DETECT_UTF16) && Unicode::isUTF16le(b, n))
        return ENCODING_UTF16LE;
    if ((m_flags & FLAG_DETECT_UTF16) && Unicode::isUTF16be(b, n))
        return ENCODING_UTF16BE;
    // A first character cut by the chunk's end (more of the file follows, or may still
    // be written) says nothing against UTF-8.
    if ((m_flags & FLAG_DETECT_UTF8) && Unicode::isUTF8(b, n - ((!m_wholeFile || !atFileEnd()) ? utf8CutTail(b, n) : 0)))
        return ENCODING_UTF8;
    return ENCODING_CP1252;
}

void HandHistoryFeederText::keepBackCutLine(std::string& bytes)
{
    // Each line is decided on its own, whole: while the file goes on, a line cut by the
    // chunk's end starts the next chunk. A line longer than a chunk, and the end of a file
    // still being written, keep back only a character they cut.
    const size_t n = bytes.size();
    const size_t feed = bytes.rfind('\n');
    size_t keep = n;
    if (!atFileEnd() && feed != std::string::npos)
        keep = feed + 1;
    else if (!atFileEnd() || !m_wholeFile)
        keep = n - utf8CutTail(bytesOf(bytes), n);
    if (keep == n)
        return;
    seekBack(static_cast<int64_t>(n - keep));
    bytes.resize(keep);
}

void HandHistoryFeederText::dropNulBytes(std::string& bytes)
{
    const size_t nul = bytes.find('\0');
    if (nul == std::string::npos)
        return;
    noteNul(static_cast<size_t>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(nul), '\n')));
    std::erase(bytes, '\0');
}

void HandHistoryFeederText::noteNul(size_t feedsBefore)
{
    if (m_nulLine != 0)
        return;
    // The lines delivered, those still waiting in the buffer, and those of this chunk
    // before the NUL.
    const size_t buffered = m_pos < m_data.length() ? m_data.substr(static_cast<size_t>(m_pos)).Freq('\n') : 0;
    m_nulLine = m_lineNumber + buffered + feedsBefore + 1;
}

wxString HandHistoryFeederText::decodeLines(const std::string& bytes, bool atFileStart)
{
    const unsigned char* b = bytesOf(bytes);
    const size_t n = bytes.size();
    wxString text = Unicode::fromUTF8(b, n);
    if (!text.empty() || onlyMark(ENCODING_UTF8, b, n))
        return text;

    // One stray byte must not change how the other lines read: a line that is not UTF-8
    // is read as Windows-1252, the 8-bit encoding the clients write. Neighbouring lines of
    // one verdict are decoded together.
    text.clear();
    size_t runStart = 0;
    bool runUtf8 = true;
    auto flush = [&](size_t end) {
        if (end > runStart)
            text += decodeRun(b + runStart, end - runStart, runUtf8, atFileStart && runStart == 0);
        runStart = end;
    };
    size_t start = 0;
    while (start < n)
    {
        const size_t feed = bytes.find('\n', start);
        const size_t end = feed == std::string::npos ? n : feed + 1;
        const bool utf8 = wellFormedUtf8(b + start, end - start);
        if (utf8 != runUtf8)
        {
            flush(start);
            runUtf8 = utf8;
        }
        start = end;
    }
    flush(n);
    return text;
}

wxString HandHistoryFeederText::decodeRun(const unsigned char* b, size_t n, bool utf8, bool atFileStart)
{
    if (utf8)
    {
        const wxString text = Unicode::fromUTF8(b, n);
        if (!text.empty() || onlyMark(ENCODING_UTF8, b, n))
            return text;
    }
    // The flag skips a UTF-8 mark in front of an 8-bit first line.
    const size_t skip = atFileStart && (m_flags & FLAG_FALLBACK_CP1252) && Unicode::hasUTF8Bom(b, n) ? 3 : 0;
    wxString text = Unicode::fromCP1252(b + skip, n - skip);
    if (!text.empty() || n == skip)
        return text;
    // A byte that Windows-1252 leaves undefined: line by line, the lines holding one in the
    // native encoding, which defines every byte.
    size_t start = 0;
    while (start < n)
    {
        const unsigned char* feed = static_cast<const unsigned char*>(std::memchr(b + start, '\n', n - start));
        const size_t end = feed ? static_cast<size_t>(feed - b) + 1 : n;
        const size_t from = start == 0 ? skip : start;
        wxString line = Unicode::fromCP1252(b + from, end - from);
        if (line.empty())
            line = Unicode::fromNative(b + from, end - from);
        text += line;
        start = end;
    }
    return text;
}

wxString HandHistoryFeederText::decodeChunk(std::string& bytes, bool atFileStart, bool& unreadable)
{
    unreadable = false;
    const unsigned char* b = bytesOf(bytes);
    const size_t n = bytes.size();
    // Nothing left: all dropped, or kept back for the next chunk.
    if (n == 0)
        return wxString();

    if (m_encoding == ENCODING_CP1252 || m_encoding == ENCODING_UTF8)
    {
        if (m_flags & FLAG_DETECT_UTF8)
            return decodeLines(bytes, atFileStart);
        // Without UTF-8 detection every line is Windows-1252.
        return decodeRun(b, n, false, false);
    }

    wxString text = decodeAs(m_encoding, b, n);
    if (!text.empty() || onlyMark(m_encoding, b, n))
        return text;

    // A character cut by the chunk's end: decode without it and start the next chunk with
    // its bytes.
    for (size_t k = 1; k <= 3 && k < n; ++k)
    {
        text = decodeAs(m_encoding, b, n - k);
        if (!text.empty() || onlyMark(m_encoding, b, n - k))
        {
            seekBack(static_cast<int64_t>(k));
            return text;
        }
    }
    // Nothing but the start of a character at the end of a file that is still being
    // written: wait for the rest of it.
    if (!m_wholeFile && cutTail(m_encoding, b, n) == n && atFileEnd())
    {
        seekBack(static_cast<int64_t>(n));
        return wxString();
    }
    unreadable = true;
    return wxString();
}

void HandHistoryFeederText::seekBack(int64_t count)
{
    FILE* fp = m_file.fp();
    if (!fp)
        return;
    if (::fseeko(fp, static_cast<off_t>(-count), SEEK_CUR) != 0)
        logMessage(kComponent, wxString::Format("Unable to seek back %lld bytes: %s", static_cast<long long>(count), m_fileName));
    // A reopened file continues with the bytes kept back.
    m_reopenPos = static_cast<int64_t>(::ftello(fp));
}

uint64_t HandHistoryFeederText::getFileLength()
{
    FILE* fp = m_file.fp();
    if (!fp)
        return 0;
    struct stat st;
    if (::fstat(::fileno(fp), &st) != 0)
        return 0;
    return static_cast<uint64_t>(st.st_size);
}

bool HandHistoryFeederText::atFileEnd()
{
    FILE* fp = m_file.fp();
    if (!fp)
        return true;
    const off_t pos = ::ftello(fp);
    return pos < 0 || static_cast<uint64_t>(pos) >= getFileLength();
}

void HandHistoryFeederText::closeMoveRemoveFile()
{
    HandHistoryFeederText::closeFile();
    if (m_fileName.empty())
        return;
    if (m_moveProcessed && m_completeAtClose && Options::getBoolean("Import", "MoveProcessedFiles", true))
    {
        moveProcessedFile(m_fileName, m_siteName, true, false);
        m_fileName.clear();
    }
    if (m_removeProcessed && !m_fileName.empty() && wxFileExists(m_fileName))
    {
        if (m_moveProcessed)
            logMessage(kComponent, "Removing file: " + m_fileName);
        wxLogNull quiet;
        wxRemoveFile(m_fileName);
    }
}
