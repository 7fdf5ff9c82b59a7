/*
 * Ties PokerPlanets to the EvenBet reader and importer: the interface names the site and hands out
 * new parsers and importers, and the parser claims a text by the site's header words.
 */
#include "Sites/Small/PokerPlanetsInterface.h"

PokerPlanetsHandHistory::PokerPlanetsHandHistory()
    : EvenBetHandHistory(SITE_ID, "PokerPlanets", "PokerPlanets")
{
}

PokerPlanetsHandHistory::~PokerPlanetsHandHistory() = default;

bool PokerPlanetsHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    // The header may stand anywhere in the text, but its letter case must match; the file name
    // plays no part.
    return text.find("PokerPlanets Hand #") != wxString::npos;
}

int PokerPlanetsInterface::getSiteID()
{
    return SITE_ID;
}

wxString PokerPlanetsInterface::getSiteAbbr()
{
    return "PPL";
}

wxString PokerPlanetsInterface::getSiteName()
{
    return "PokerPlanets";
}

wxString PokerPlanetsInterface::getSiteDisplayName()
{
    return "PokerPlanets";
}

SmartPointer<HandHistory> PokerPlanetsInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new PokerPlanetsHandHistory());
}

SmartPointer<AutoImporter> PokerPlanetsInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new PokerPlanetsAutoImporter(this));
}

PokerPlanetsAutoImporter::PokerPlanetsAutoImporter(PokerPlanetsInterface* site)
    : EvenBetSkinAutoImporter(site, "PokerPlanets", [] { return SmartPointer<HandHistory>(new PokerPlanetsHandHistory()); })
{
}
