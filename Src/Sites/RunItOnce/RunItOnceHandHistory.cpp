/*
 * Recognises Run It Once texts and supplies the switches with which the sectioned base parser
 * reads them. The shared state is siteVariant: supportsHistory sets it, and the hand-line check
 * and the time zone of dates depend on it. It must therefore be known before a hand line is
 * judged, which isOwnGameLine ensures for a parser that was never asked to recognise its text.
 */
#include "Sites/RunItOnce/RunItOnceHandHistory.h"

#include "Core/StringFunctions.h"
#include "Core/Time.h"

RunItOnceHandHistory::RunItOnceHandHistory() : RunItOnceHandHistory(SITE_ID, "RunItOnce", "RunItOnce")
{
}

// Lets a derived parser pass its own id and names while keeping this dialect.
RunItOnceHandHistory::RunItOnceHandHistory(int siteId, const wxString& siteName, const wxString& siteDisplayName)
    : SectionedHandHistory(siteId, siteName, siteDisplayName, runItOnceDialect())
{
}

RunItOnceHandHistory::~RunItOnceHandHistory() = default;

// Static because the constructor calls it for the base argument, before the object exists.
SectionedHandHistory::Dialect RunItOnceHandHistory::runItOnceDialect()
{
    Dialect d;
    d.skipJsonLines = false;
    d.handEndFlag = true;
    d.malformedCheck = true;
    d.headerChecks = false;
    d.boardIndexWords = false;
    d.showdownBanners = false;
    d.holdEmWithBlank = true;
    d.buyinKeywords = true;
    d.wholeTextBuyin = true;
    d.maxIgnoreCase = true;
    d.removeCommaFromLimit = true;
    d.bracketedSecondTime = true;
    d.zeroPointsBuyin = true;
    d.heroAndLevels = true;
    d.startingPotLine = true;
    d.uncalledEvents = false;
    d.smallBigAsDead = false;
    d.summaryVerify = true;
    d.totalPrefix = "Total pot";
    d.convertedWinners = false;
    return d;
}

bool RunItOnceHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    if (wxFindIgnoreCase(text, "Run It Once Poker Hand", 0) >= 0 ||
        wxFindIgnoreCase(text, "Run It Once Poker Tournament", 0) >= 0)
    {
        siteVariant = 1;
        return true;
    }
    return false;
}

// Expects a lower-cased line, as the searched texts are lower case. The text may stand anywhere in
// the line. Variant 0 gives false for every line.
bool RunItOnceHandHistory::checkSiteCorrect(const wxString& lowerLine) const
{
    if (siteVariant == 1)
        return lowerLine.find("run it once poker hand") != wxString::npos;
    if (siteVariant == 2)
        return lowerLine.find("betrivers poker hand") != wxString::npos;
    return false;
}

bool RunItOnceHandHistory::tourneyHeader(const wxString& line)
{
    return line.Lower().find("run it once poker tournament #") != wxString::npos;
}

bool RunItOnceHandHistory::isTourneyHeader(const wxString& line)
{
    return tourneyHeader(line);
}

// A first line with "Run It Once Poker Tournament" sets variant 1 but still returns false, since
// only the hand text counts as a game line.
bool RunItOnceHandHistory::isOwnGameLine(const wxString& line)
{
    // A parser fed before anybody asked it to recognise the text (a reader that knows the
    // site already) learns the site from the first hand line.
    if (siteVariant == 0)
        supportsHistory(wxString(), line);
    return checkSiteCorrect(line.Lower());
}

// Stricter than checkSiteCorrect: the header must begin the line, so a mention further along does
// not count as the next one.
bool RunItOnceHandHistory::isNextHeader(const wxString& lowerLine)
{
    return lowerLine.StartsWith("run it once poker hand") || lowerLine.StartsWith("run it once poker tournament");
}

// Only variant 2 is read as US Eastern time; every other value, including 0, is read as UTC.
wxDateTime RunItOnceHandHistory::parseHandDate(const wxString& dateText)
{
    return siteVariant == 2 ? Time::ParseAsESTEDT(dateText) : Time::ParseAsUTC(dateText);
}
