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
