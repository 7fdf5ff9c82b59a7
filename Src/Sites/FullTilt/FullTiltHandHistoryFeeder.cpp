#include "Sites/FullTilt/FullTiltHandHistoryFeeder.h"

#include "Core/Exception.h"
#include "Core/Log.h"
#include "HandHistory/Input/HandHistory.h"

FullTiltHandHistoryFeeder::FullTiltHandHistoryFeeder()
    : HandHistoryFeederText(FLAG_DETECT_UTF8 | FLAG_DETECT_UTF16)
{
}

FullTiltHandHistoryFeeder::~FullTiltHandHistoryFeeder() = default;

bool FullTiltHandHistoryFeeder::loadFile(const wxString& path, bool wholeFile, wxString& error)
{
    try
    {
        return HandHistoryFeederText::loadFile(path, wholeFile, error);
    }
    catch (const Exception&)
    {
        // The feeder is past the chunk it could not read; the parser hears of it with the
        // first line it is given (stray bytes at the file's end only go to the log).
        if (atFileEnd())
            logMessage("Full Tilt", "Stray bytes at the end of the file left out: " + path);
        else
            m_unreadable = true;
        return true;
    }
}

int FullTiltHandHistoryFeeder::process(HandHistory* parser)
{
    int result = 0;
    try
    {
        result = HandHistoryFeederText::process(parser);
    }
    catch (const Exception&)
    {
        // A stray byte after the last character of a UTF-16 file (the client wrote an odd
        // number of bytes) holds no text: only the log hears of it.
        if (atFileEnd())
            logMessage("Full Tilt", "Stray bytes at the end of the file left out: " + getFileName());
        else
            m_unreadable = true;
    }
    if (m_unreadable && !m_reported && parser)
    {
        m_reported = true;
        parser->onFileWarningNonCritical("Part of the file could not be read as text and was skipped: " + getFileName());
    }
    return result;
}

bool FullTiltHandHistoryFeeder::isDoubleSpaced(const wxString& firstChunk)
{
    wxString text = firstChunk;
    text.Replace("\r", wxString());
    if (!text.empty() && text[0] == wxUniChar(0xFEFF))
        text.erase(0, 1);
    const size_t feed = text.find('\n');
    if (feed == wxString::npos)
        return false;
    const wxString first = text.Mid(0, feed);
    if (first.Find("Game #") != wxNOT_FOUND)
        return text.compare(feed, 7, "\n\nSeat ") == 0;
    // A tournament summary: its header, one empty line, then its first detail line.
    if (first.Find(" Tournament ") == wxNOT_FOUND)
        return false;
    return text.compare(feed, 2, "\n\n") == 0 && text.length() > feed + 2 && text[feed + 2] != '\n';
}

wxString FullTiltHandHistoryFeeder::halveLineFeeds(const wxString& text, size_t& run)
{
    wxString out;
    out.reserve(text.length());
    for (const wxUniChar c : text)
    {
        if (c == '\r')
            continue;
        if (c == '\n')
        {
            // Runs of n line feeds become (n + 1) / 2: one at the run's first, third, ...
            if (run % 2 == 0)
                out += '\n';
            ++run;
            continue;
        }
        run = 0;
        out += c;
    }
    return out;
}

wxString FullTiltHandHistoryFeeder::readMore()
{
    const wxString text = HandHistoryFeederText::readMore();
    if (!m_started && !text.empty())
    {
        m_started = true;
        m_doubleSpaced = isDoubleSpaced(text);
    }
    if (!m_doubleSpaced)
        return text;
    return halveLineFeeds(text, m_run);
}
