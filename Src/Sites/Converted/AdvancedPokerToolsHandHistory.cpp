/*
 * Sets up the shared sectioned parser for converter text: the base constructor receives a fixed
 * set of switches, and the subclasses add an id and two names. Parsing itself is inherited; the
 * one override here decides whether a text belongs to the site.
 */
#include "Sites/Converted/AdvancedPokerToolsHandHistory.h"

#include "Core/StringFunctions.h"

AdvancedPokerToolsHandHistory::AdvancedPokerToolsHandHistory(int siteId, const wxString& siteName,
                                                             const wxString& siteDisplayName)
    : SectionedHandHistory(siteId, siteName, siteDisplayName, convertedDialect())
{
}

AdvancedPokerToolsHandHistory::~AdvancedPokerToolsHandHistory() = default;

// Static because its result is an argument to the base constructor, which runs before this object
// is complete. The subclasses below share this one result, so a changed switch affects them
// together.
SectionedHandHistory::Dialect AdvancedPokerToolsHandHistory::convertedDialect()
{
    Dialect d;
    d.skipJsonLines = true;
    d.handEndFlag = false;
    d.malformedCheck = false;
    d.headerChecks = true;
    d.boardIndexWords = true;
    d.showdownBanners = true;
    d.holdEmWithBlank = false;
    d.buyinKeywords = false;
    d.wholeTextBuyin = false;
    d.maxIgnoreCase = false;
    d.removeCommaFromLimit = false;
    d.bracketedSecondTime = false;
    d.zeroPointsBuyin = false;
    d.heroAndLevels = false;
    d.startingPotLine = false;
    d.uncalledEvents = true;
    d.smallBigAsDead = true;
    d.summaryVerify = false;
    d.totalPrefix = "Total ";
    d.convertedWinners = true;
    return d;
}

bool AdvancedPokerToolsHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    // The file name plays no part. A match at position 0 counts, hence >= 0.
    return wxFindIgnoreCase(text, getSiteName() + " Hand #", 0) >= 0;
}

Adda52HandHistory::Adda52HandHistory() : AdvancedPokerToolsHandHistory(SITE_ID, "Adda52", "Adda52")
{
}

PokerBaaziHandHistory::PokerBaaziHandHistory() : AdvancedPokerToolsHandHistory(SITE_ID, "PokerBaazi", "PokerBaazi")
{
}

// The two names differ here: the first is the one sought in hand texts, the second is for display.
SpartanHandHistory::SpartanHandHistory() : AdvancedPokerToolsHandHistory(SITE_ID, "Spartan", "Spartan Poker")
{
}

VbetHandHistory::VbetHandHistory() : AdvancedPokerToolsHandHistory(SITE_ID, "Vbet", "Vbet")
{
}
