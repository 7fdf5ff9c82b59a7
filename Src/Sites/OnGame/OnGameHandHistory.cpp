/*
 * Chooses a parser for each hand and passes the lines on to it until that parser reports the hand
 * or record finished, when the choice opens again. The line that settles the format is itself
 * parsed, as control falls through to the dispatch.
 */
#include "Sites/OnGame/OnGameHandHistory.h"

OnGameHandHistory::OnGameHandHistory()
    : HandHistory(SITE_ID, "OnGame", "OnGame Network")
{
}

OnGameHandHistory::~OnGameHandHistory() = default;

bool OnGameHandHistory::supportsHistory(const wxString& fileName, const wxString& text)
{
    if (OnGameHandHistorySqlite::supportsHistory(fileName, text))
        return true;
    return OnGameHandHistoryP5::supportsHistory(fileName, text);
}

void OnGameHandHistory::reset()
{
    m_format = format_undetermined;
    resetSqlite();
    resetP5();
    treatAsAllowSH(false, true);
    HandHistory::reset();
}

bool OnGameHandHistory::nextLine(wxString line)
{
    if (m_format == format_undetermined)
    {
        if (line.empty())
            return true;
        // P5 is asked first, so it takes a line that both formats would accept.
        if (OnGameHandHistoryP5::supportsHistory(wxString(), line))
        {
            m_format = format_p5;
            treatAs(true, true, false);
        }
        else if (OnGameHandHistorySqlite::supportsHistory(wxString(), line))
        {
            m_format = format_store;
            treatAs(false, false, false);
        }
        else
            return true;
    }
    if (m_format == format_p5)
    {
        OnGameHandHistoryP5::nextLine(line);
        // The finishing line has already been consumed, so the next line starts a new choice.
        if (p5HandFinished())
            m_format = format_undetermined;
    }
    else
    {
        OnGameHandHistorySqlite::nextLine(line);
        if (recordFinished())
            m_format = format_undetermined;
    }
    return true;
}
