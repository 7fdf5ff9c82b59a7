/*
 * A reader that accepts no file: it refuses each sample, swallows each line without an event and
 * leaves reset to the shared base.
 */
#include "Sites/CoinPoker/CoinPokerDispatchHandHistory.h"

CoinPokerAppClubStandIn::CoinPokerAppClubStandIn(int siteId, const wxString& siteName, const wxString& displayName)
    : HandHistory(siteId, siteName, displayName)
{
}

CoinPokerAppClubStandIn::~CoinPokerAppClubStandIn() = default;

bool CoinPokerAppClubStandIn::supportsHistory(const wxString&, const wxString&)
{
    return false;
}

bool CoinPokerAppClubStandIn::nextLine(wxString)
{
    return true;
}

void CoinPokerAppClubStandIn::reset()
{
    HandHistory::reset();
}
