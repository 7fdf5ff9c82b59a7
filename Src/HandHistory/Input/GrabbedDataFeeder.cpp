/*
 * Reads a grabbed hand file in chunks of up to 4096 bytes, decodes them and hands the text out one
 * line at a time. A line request appends at most one chunk to m_buffer through readMore, then cuts
 * the first line off the buffer. A failed load, reopen or read sets m_stopped, which also keeps
 * the file on disk. Closing records whether everything was read and delivered, and the destructor
 * consults that record before it deletes the file.
 */
#include "HandHistory/Input/GrabbedDataFeeder.h"

#include <sys/stat.h>

#include <wx/filefn.h>
#include <wx/log.h>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/TextHelpers.h"
#include "HandHistory/Input/HandHistory.h"

namespace
{
const size_t kChunkSize = 4096;
}

HandHistoryFeederDat::HandHistoryFeederDat(bool removeWhenDone)
    : m_removeWhenDone(removeWhenDone)
{
}

HandHistoryFeederDat::~HandHistoryFeederDat()
{
    if (m_file.IsOpened())
    {
        // Must be asked before Close and before the buffer is cleared: with no open file atFileEnd
        // reports true, so an unread rest would count as read.
        m_readAllAtClose = fullyRead();
        m_file.Close();
    }
    m_buffer.clear();
    m_fileWarnings.clear();
    if (!m_fileName.empty() && !m_stopped && m_removeWhenDone && m_readAllAtClose)
    {
        // Keeps wxWidgets from reporting a removal that fails.
        wxLogNull quiet;
        wxRemoveFile(m_fileName);
    }
}

bool HandHistoryFeederDat::loadFile(const wxString& path, bool, wxString& error)
{
    if (!vnxReadRetry(m_file, path, error))
    {
        m_stopped = true;
        return false;
    }
    m_fileWarnings.clear();
    m_fileName = path;
    m_bytesRead = 0;
    m_reopenPos = 0;
    m_stopped = false;
    m_readAllAtClose = false;
    m_buffer.clear();
    return true;
}

void HandHistoryFeederDat::closeFile()
{
    if (m_file.IsOpened())
    {
        m_readAllAtClose = fullyRead();
        m_file.Close();
    }
    m_buffer.clear();
    HandHistoryFeeder::closeFile();
}

int HandHistoryFeederDat::process(HandHistory* parser)
{
    wxString line;
    if (parser && getNextLine(line))
        nextLine(parser, line);
    return 0;
}

wxString HandHistoryFeederDat::getInfoProgress()
{
    return wxString();
}

bool HandHistoryFeederDat::isOpen()
{
    return m_file.IsOpened();
}

bool HandHistoryFeederDat::isComplete()
{
    return m_bytesRead > 0;
}

bool HandHistoryFeederDat::canProcessNow()
{
    if (m_stopped)
        return false;
    // Buffered text counts as work even at the end of the file, since the last line may lack its
    // line feed.
    return !m_buffer.empty() || !atFileEnd();
}

uint64_t HandHistoryFeederDat::bytesRead()
{
    return m_bytesRead;
}

bool HandHistoryFeederDat::atLastHand(bool)
{
    return true;
}

wxString HandHistoryFeederDat::getFileName()
{
    return m_fileName;
}

bool HandHistoryFeederDat::getNextLine(wxString& line)
{
    if (m_stopped)
        return false;
    m_buffer += readMore();
    if (m_buffer.empty())
        return false;

    wxString taken;
    const size_t feed = m_buffer.find('\n');
    if (feed != wxString::npos)
    {
        taken = m_buffer.substr(0, feed);
        m_buffer.erase(0, feed + 1);
    }
    else
    {
        // A line longer than what is buffered is not cut: it waits for the rest of its
        // text. Only the file's last line may lack its line feed.
        if (!m_stopped && !atFileEnd())
            return false;
        taken.swap(m_buffer);
    }
    taken.Replace("\r", wxString());
    taken.Replace("\n", wxString());
    // A blank line gives false too, so false does not mean the end; canProcessNow tells whether to
    // ask again.
    if (taken.empty())
        return false;
    line = taken;
    return true;
}

wxString HandHistoryFeederDat::readMore()
{
    if (m_stopped)
        return wxString();
    if (!m_file.IsOpened())
    {
        if (m_fileName.empty())
            return wxString();
        logMessage("HandHistoryFeederText", "File Reopened: " + m_fileName);
        FILE* fp = wxFopen(m_fileName, "rbe");
        // Reading resumes behind the last decoded byte, not at the start of the file.
        if (!fp || ::fseeko(fp, static_cast<off_t>(m_reopenPos), SEEK_SET) != 0)
        {
            if (fp)
                std::fclose(fp);
            m_stopped = true;
            return wxString();
        }
        m_file.Attach(fp, m_fileName);
    }
    FILE* fp = m_file.fp();
    const wxMemoryBuffer chunk = wxReadFileMB(m_file, static_cast<int64_t>(kChunkSize));
    const size_t n = chunk.GetDataLen();
    if (n == 0)
    {
        if (m_file.Error())
            m_stopped = true;
        return wxString();
    }
    m_reopenPos = static_cast<int64_t>(::ftello(fp));
    m_bytesRead += n;

    const char* b = static_cast<const char*>(chunk.GetData());
    wxString text = Unicode::fromUTF8(b, n);
    // A character cut by the chunk's end is read with the next chunk.
    for (size_t k = 1; text.empty() && k <= 3 && k < n; ++k)
    {
        // A UTF-8 character has at most four bytes, so at most three can be cut off. If a full
        // chunk ends with two bytes of a three-byte character, k = 1 still fails, k = 2 decodes
        // 4094 bytes, and the file position, m_reopenPos and m_bytesRead go back by 2.
        text = Unicode::fromUTF8(b, n - k);
        if (!text.empty() && ::fseeko(fp, -static_cast<off_t>(k), SEEK_CUR) == 0)
        {
            m_reopenPos -= static_cast<int64_t>(k);
            m_bytesRead -= k;
        }
    }
    if (text.empty())
        text = Unicode::fromNative(b, n);
    return text;
}

void HandHistoryFeederDat::readData()
{
}

void HandHistoryFeederDat::nextLine(HandHistory* parser, const wxString& line)
{
    parser->nextLine(line);
}

bool HandHistoryFeederDat::atFileEnd()
{
    FILE* fp = m_file.fp();
    if (!fp)
        return true;
    // The size is asked anew on each call, so text appended to the file meanwhile is noticed.
    struct stat st;
    if (::fstat(::fileno(fp), &st) != 0)
        return true;
    const off_t pos = ::ftello(fp);
    return pos < 0 || pos >= st.st_size;
}

bool HandHistoryFeederDat::fullyRead()
{
    return m_buffer.empty() && atFileEnd();
}
