/*
 * Feeds PKR text files to a parser without keeping them open between calls. Each read opens the
 * file again at the saved position, takes a chunk, stores the new position and closes the file.
 * The saved position is therefore the link between two reads.
 */
#include "Sites/PKR/PKRHandHistoryFeederText.h"

#include <mutex>

#include "Core/FileFunctions.h"

namespace
{
std::recursive_mutex& feedLock()
{
    // One lock shared by all these feeders, so only one of them processes at a time. Being
    // recursive, it lets the same thread enter again.
    static std::recursive_mutex lock;
    return lock;
}
}

PKRHandHistoryFeederText::PKRHandHistoryFeederText()
    : HandHistoryFeederText(FLAG_DETECT_UTF8)
{
}

PKRHandHistoryFeederText::~PKRHandHistoryFeederText()
{
    // The end of the file counts as complete when the feed goes.
    m_wholeFile = true;
    closeFile();
}

// Does nothing when the file is open already. Otherwise it opens the file and goes to the saved
// position, so reading continues where it stopped.
bool PKRHandHistoryFeederText::reopen()
{
    if (m_file.IsOpened())
        return true;
    if (m_fileName.empty())
        return false;
    wxString ignored;
    if (!vnxReadRetry(m_file, m_fileName, ignored))
        return false;
    ::fseeko(m_file.fp(), static_cast<off_t>(m_savedPosition), SEEK_SET);
    return true;
}

int64_t PKRHandHistoryFeederText::positionNow()
{
    return m_file.IsOpened() ? static_cast<int64_t>(::ftello(m_file.fp())) : m_savedPosition;
}

bool PKRHandHistoryFeederText::loadFile(const wxString& path, bool wholeFile, wxString& error)
{
    m_savedPosition = 0;
    m_fileLength = 0;
    if (!HandHistoryFeederText::loadFile(path, wholeFile, error))
        return false;
    // The feed starts again at the first byte; the first chunk fixed the encoding.
    m_savedPosition = 0;
    return true;
}

wxString PKRHandHistoryFeederText::readMore()
{
    reopen();
    const wxString chunk = HandHistoryFeederText::readMore();
    if (m_file.IsOpened())
    {
        // Position and length have to be taken before the close, as both come from the open
        // handle.
        m_savedPosition = positionNow();
        m_fileLength = static_cast<int64_t>(m_file.Length());
        m_file.Close();
    }
    return chunk;
}

void PKRHandHistoryFeederText::closeFile()
{
    // isComplete answers false for a closed file, so the file is opened for the question and the
    // answer kept.
    reopen();
    if (m_file.IsOpened())
    {
        m_completeAtClose = isComplete();
        m_file.Close();
    }
    m_data.clear();
    m_pos = 0;
    HandHistoryFeeder::closeFile();
}

bool PKRHandHistoryFeederText::isComplete()
{
    if (!m_file.IsOpened())
        return false;
    return HandHistoryFeederText::isComplete();
}

int PKRHandHistoryFeederText::process(HandHistory* parser)
{
    std::lock_guard<std::recursive_mutex> lock(feedLock());
    reopen();
    const int result = HandHistoryFeederText::process(parser);
    // readMore leaves the file closed, so it is opened once more just to learn its present length.
    if (!m_file.IsOpened())
    {
        wxString ignored;
        vnxReadRetry(m_file, m_fileName, ignored);
    }
    if (m_file.IsOpened())
    {
        m_fileLength = static_cast<int64_t>(m_file.Length());
        m_file.Close();
    }
    return result;
}

bool PKRHandHistoryFeederText::canProcessNow()
{
    // A file that cannot be opened again gives nothing this round.
    if (!reopen())
        return false;
    const uint64_t length = m_data.length();
    // The test keeps the unsigned subtraction from wrapping when m_pos lies beyond the data.
    const uint64_t remaining = length > m_pos ? length - m_pos : 0;
    const int64_t position = positionNow();
    const int64_t fileLength = static_cast<int64_t>(m_file.Length());
    m_file.Close();
    // With an empty buffer, position 500 and length 800 there is more to read; at 500 of 500 there
    // is not.
    if (remaining < REFILL_BELOW && position != fileLength)
        return true;
    return remaining > 0;
}

bool PKRHandHistoryFeederText::atLastHand(bool duplicate)
{
    return HandHistoryFeederText::atLastHand(duplicate);
}
