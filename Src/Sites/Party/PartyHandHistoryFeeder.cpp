#include "Sites/Party/PartyHandHistoryFeeder.h"

#include <wx/filename.h>

#include "Core/Log.h"
#include "HandHistory/Input/HandHistory.h"

namespace
{
// The lines that end a block of the file: summaries, results and knock-outs.
const wxString& endMarker(int index)
{
    static const wxString markers[] = {" wins ", " rebuys ", " finished ", "Congratulations", "Chat has been disabled",
                                       "knocked out"};
    return markers[index];
}
constexpr int END_MARKERS = 6;
}

PartyHandHistoryFeeder::PartyHandHistoryFeeder() : HandHistoryFeederText("partypoker", FLAG_DROP_NUL | FLAG_DETECT_UTF8)
{
}

PartyHandHistoryFeeder::~PartyHandHistoryFeeder() = default;

bool PartyHandHistoryFeeder::loadFile(const wxString& fileName, bool complete, wxString& error)
{
    if (wxFileName(fileName).GetExt() == "hhf")
    {
        isHhfFile = true;
        m_flags = FLAG_DETECT_UTF16 | FLAG_DETECT_UTF8;
    }
    if (!HandHistoryFeederText::loadFile(fileName, complete, error))
        return false;
    // The first portion is a refill like every later one.
    readData();
    return true;
}

bool PartyHandHistoryFeeder::getNextLine(wxString& line)
{
    const uint64_t length = m_data.length();
    const uint64_t remaining = length > m_pos ? length - m_pos : 0;
    if (m_needMore || (remaining < REFILL_BELOW && !atFileEnd()))
    {
        m_needMore = false;
        wxString rest = remaining > 0 ? m_data.substr(static_cast<size_t>(m_pos)) : wxString();
        rest += readMore();
        m_data.swap(rest);
        m_pos = 0;
        readData();
        // While automatic import runs the file may still grow: its last hand is not closed
        // off until the client has written it.
        if (!HandHistory::isAutoImportRunning() && m_wholeFile && atFileEnd())
        {
            logMessage("HandHistoryFeederText::getNextLine",
                       wxString::Format("end of file:%s %s", m_wholeFile ? "Y" : "N", m_fileName));
            m_data += "\n\n";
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

void PartyHandHistoryFeeder::readData()
{
    if (isHhfFile)
    {
        while (hhfKind == 0 && m_data.find("Table") != wxString::npos)
        {
            hhfKind = m_data.find("Real Money") != wxString::npos ? 1 : 2;
            moveProcessed(hhfKind == 2);
        }
        if (hhfKind == 1)
        {
            // Real-money tables are read from their hand-history files; this one stays.
            m_data.clear();
            m_pos = 0;
            if (m_file.IsOpened())
                m_file.SeekEnd();
            return;
        }
    }
    if (!atFileEnd())
        return;
    size_t last = wxString::npos;
    for (int i = 0; i < END_MARKERS; ++i)
    {
        const size_t at = m_data.rfind(endMarker(i));
        if (at != wxString::npos && (last == wxString::npos || at > last))
            last = at;
    }
    if (last == wxString::npos || last < m_pos)
        return;
    const wxString end = m_lineEnd == 1 ? "\r\n\r\n" : "\n\n";
    const size_t feed = m_data.find('\n', last);
    if (feed == wxString::npos)
        m_data += end;
    else
        m_data.insert(feed, end);
}

void PartyHandHistoryFeeder::nextLine(HandHistory* parser, const wxString& line)
{
    wxString copy = line;
    // A line moved whole to the next line is handed on as it stands: splitting it again
    // would move it again, for ever.
    if (!copy.empty() && m_lineEnd == 2 && !wholeLineMoved)
        fixMacLine(copy);
    else
        wholeLineMoved = false;
    // The rest of a split line is the next line, ahead of anything the parser queues now.
    const wxString rest = m_pending;
    m_pending.clear();
    HandHistoryFeederText::nextLine(parser, copy);
    if (!rest.empty() && parser)
        parser->pushLine(rest, true, false);
}

void PartyHandHistoryFeeder::fixMacLine(wxString& line)
{
    // Moves the text after the first `marker` to the pending line; without the marker the
    // whole line moves unless `keepWhenMissing`.
    auto splitAfter = [this, &line](const wxString& marker, size_t from, bool keepWhenMissing) {
        const size_t at = line.find(marker, from);
        size_t cut = 0;
        if (at == wxString::npos)
        {
            if (keepWhenMissing)
                return;
        }
        else
            cut = at + marker.length();
        const wxString rest = line.Mid(cut);
        if (rest.empty())
            return;
        m_pending = rest;
        line = line.Left(cut);
        wholeLineMoved = cut == 0;
    };
    // The split that keeps the marker's first character on this line.
    auto splitInside = [this, &line](const wxString& marker) {
        const size_t at = line.find(marker);
        const size_t cut = at == wxString::npos ? 0 : at + 1;
        const wxString rest = line.Mid(cut);
        if (rest.empty())
            return;
        m_pending = rest;
        line = line.Left(cut);
        wholeLineMoved = cut == 0;
    };
    if (line.StartsWith("NLTexas"))
        line.Replace("NLTexas", "NL Texas");
    else if (line.StartsWith("Blinds") && line.Contains("There is"))
        splitInside(")There");
    else if (line.StartsWith("Blinds") && line.Contains("** Dealing down cards **"))
        splitInside(")**");
    else if (line.StartsWith("There is") && line.Contains("** Dealing down cards **"))
        splitInside(".**");
    else if (line.StartsWith("Blinds-Antes") && line.Contains("posts ante"))
        splitAfter(")", 0, false);
    else if (line.Contains("has been reconnected"))
        splitAfter("act.", 0, false);
    else if (line.Contains("will be using"))
        splitAfter("this hand.", 0, false);
    else if (line.Contains("did not respond"))
        splitAfter("in time", 0, false);
    else if (line.Contains("could not respond in time"))
        splitAfter("(disconnected)", 0, false);
    else if (line.StartsWith("There will be"))
        splitAfter("minute(s)", 0, false);
    else if (line.StartsWith("Your time bank"))
        splitAfter("act now.", 0, false);
    else if (line.StartsWith("Player") && line.Contains("has been moved"))
        splitAfter("this table", 0, false);
    else if (line.Contains("does not show"))
        splitAfter("show cards.", 0, false);
    else if (line.Contains("is sitting out") && !line.EndsWith("is sitting out"))
        splitAfter("is sitting out", 0, true);
    else if (line.Contains("from the side pot") || line.Contains("from the main pot"))
    {
        const size_t with = line.find("with");
        const size_t from = with == wxString::npos ? 3 : with + 4;
        splitAfter(".", from, true);
    }
}
