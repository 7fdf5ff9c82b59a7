#include "Sites/Party/PartyHandHistory.h"

#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"

PartyHandHistory::PartyHandHistory() : HandHistory(SITE_ID, "PartyGaming", "partypoker")
{
    euroSymbol = CurrencyManager::sm_eur.empty() ? wxString(L"\u20AC") : CurrencyManager::sm_eur;
    players = Array<PlayerInfo>();
    for (int i = 0; i < 20; ++i)
        players.add(PlayerInfo());
}

PartyHandHistory::~PartyHandHistory() = default;

bool PartyHandHistory::nextLine(wxString)
{
    return false;
}

bool PartyHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    const wxString lower = text.Lower();
    if (lower.Contains("***** hand history for game"))
        return !lower.Contains("everleaf");
    return false;
}

void PartyHandHistory::reset()
{
    section = sectionGameInfo;
    handNumber.clear();
    HandHistory::reset();
}
