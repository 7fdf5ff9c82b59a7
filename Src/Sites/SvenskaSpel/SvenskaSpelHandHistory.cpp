/*
 * Chooses between two readers for the site's hands. supportsHistory() makes the choice by setting
 * m_svenskaMode, and nextLine() follows it for each later line, so a file has to be checked before
 * its lines are fed. The mode is set but not cleared here: an object that has accepted client
 * records stays with the record reader.
 */
#include "Sites/SvenskaSpel/SvenskaSpelHandHistory.h"

SvenskaSpelHandHistory::SvenskaSpelHandHistory()
    : AdvancedPokerToolsHandHistory(SITE_ID, "SvenskaSpel", "SvenskaSpel")
{
    treatAsAllowSH(true, true);
}

SvenskaSpelHandHistory::~SvenskaSpelHandHistory() = default;

bool SvenskaSpelHandHistory::nextLine(wxString line)
{
    if (m_svenskaMode == 1)
    {
        m_svenska.nextLineSvenska(line);
        return true;
    }
    return AdvancedPokerToolsHandHistory::nextLine(line);
}

bool SvenskaSpelHandHistory::supportsHistory(const wxString& fileName, const wxString& text)
{
    if (text.find(L"\"tableCurrency\":\"CAD\"") != wxString::npos)
        return false;
    if (text.find(L"{\"history\":[{") != wxString::npos)
    {
        m_svenskaMode = 1;
        return true;
    }
    // The check opens the store by its file name. A store that fails it is refused outright and
    // not offered to the base class.
    if (fileName.EndsWith(L".db") && text.StartsWith(L"SQLite format 3"))
    {
        if (!getSvenskCheckHands(fileName))
            return false;
        m_svenskaMode = 1;
        return true;
    }
    return AdvancedPokerToolsHandHistory::supportsHistory(fileName, text);
}

bool SvenskaSpelHandHistory::getSvenskCheckHands(const wxString& file)
{
    return SvenskaRecordReader::isSvenskaSpelStore(file);
}
