#pragma once

#include "Sites/AppClubs/EliteHudHandHistory.h"
#include "Sites/CoinPoker/CoinPokerHandHistory.h"

// The one parser the CoinPoker site gives out. CoinPoker files come in two layouts: the
// client's own text (CoinPokerHandHistory) and the app-club text an outside HUD tool
// writes. The dispatcher holds both readers over one shared `HandHistory` base (both
// derive from it virtually), so one set of parse events serves both and one listener
// receives the hands of either layout.
//
// `supportsHistory` decides the layout: CoinPoker's own rules first (a text both accept is
// CoinPoker's), then the app-club rules; a refusal leaves the earlier choice in force.
// Lines go to the reader of the chosen layout only; before any choice they are dropped
// without an event. `reset` resets both readers and the shared base and keeps the choice.
// Every reset either reader performs is the virtual one, so it resets the dispatcher whole.
//
// `AppClubReader` is the app-club reader: a `HandHistory` descendant through a virtual
// base, constructed with (site id, site name, display name), whose `reset` ends with
// `HandHistory::reset`. One thread at a time.
template <class AppClubReader>
class CoinPokerDispatch : public CoinPokerHandHistory, public AppClubReader
{
public:
    enum Format
    {
        FormatNone = 0,
        FormatCoinPoker = 1,
        FormatAppClub = 2
    };

    CoinPokerDispatch()
        : HandHistory(SITE_ID, "CoinPoker", "CoinPoker")
        , CoinPokerHandHistory()
        , AppClubReader(SITE_ID, "CoinPoker", "CoinPoker")
    {
    }
    ~CoinPokerDispatch() override = default;

    bool supportsHistory(const wxString& fileName, const wxString& text) override
    {
        if (CoinPokerHandHistory::supportsHistory(fileName, text))
        {
            m_format = FormatCoinPoker;
            return true;
        }
        if (AppClubReader::supportsHistory(fileName, text))
        {
            m_format = FormatAppClub;
            return true;
        }
        return false;
    }

    bool nextLine(wxString line) override
    {
        if (m_format == FormatAppClub)
            return AppClubReader::nextLine(line);
        if (m_format == FormatCoinPoker)
            return CoinPokerHandHistory::nextLine(line);
        return true;
    }

    void reset() override
    {
        clearCoinState();
        AppClubReader::reset();
    }

    int format() const { return m_format; }

private:
    int m_format = FormatNone;
};

using CoinPokerDispatchHandHistory = CoinPokerDispatch<EliteHudHandHistory>;
