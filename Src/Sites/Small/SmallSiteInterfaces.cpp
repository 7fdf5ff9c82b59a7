/*
 * Describes five small sites to the program, each through an interface that names the site and
 * hands out a new parser on request. Betclic, BetRivers and Poker Now share one helper for their
 * text feeder, while Svenska Spel takes the Boss feeder. Those four also turn automatic import
 * off. Where a parser class is defined here, its supportsHistory() decides from the text whether a
 * hand file belongs to it, and the reading itself is left to the inherited parser, except for
 * Poker Now.
 */
#include "Sites/Small/SmallSiteInterfaces.h"

#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/TableFinders.h"
#include "Sites/Betclic/BetclicHandHistory.h"
#include "Sites/Boss/BossHandHistoryFeeder.h"
#include "Sites/SvenskaSpel/SvenskaSpelHandHistory.h"

namespace
{
// The flag asks the feeder to detect UTF-8. Changing it here changes how Betclic, BetRivers and
// Poker Now files are read.
SmartPointer<HandHistoryFeeder> textFeeder(const wxString& siteName)
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(siteName, HandHistoryFeederText::FLAG_DETECT_UTF8));
}
}

// ---- Betclic --------------------------------------------------------------------------------

int BetclicInterface::getSiteID()
{
    return SITE_ID;
}

wxString BetclicInterface::getSiteAbbr()
{
    return "BCL";
}

wxString BetclicInterface::getSiteName()
{
    return "Betclic";
}

wxString BetclicInterface::getSiteDisplayName()
{
    return "Betclic";
}

SmartPointer<HandHistory> BetclicInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new BetclicHandHistory());
}

SmartPointer<HandHistoryFeeder> BetclicInterface::getHandHistoryFeeder()
{
    return textFeeder("Betclic");
}

int BetclicInterface::getExportEncoding()
{
    return 1;
}

bool BetclicInterface::keepTourneySummaryText()
{
    return true;
}

bool BetclicInterface::autoStartSuggestion()
{
    return false;
}

// Must agree with autoStartSuggestion(): suggesting a start while this is false would offer an
// import the site does not support.
bool BetclicInterface::supportsAutoImport()
{
    return false;
}

wxWindow* BetclicInterface::getConfiguration(wxWindow*)
{
    // There is no settings window for this site, so a caller must accept null as an answer.
    return nullptr;
}

// ---- BetRivers ------------------------------------------------------------------------------

BetRiversHandHistory::BetRiversHandHistory()
    : RunItOnceHandHistory(SITE_ID, "BetRivers", "BetRivers")
{
}

BetRiversHandHistory::~BetRiversHandHistory() = default;

// The text must begin with these words, so even one leading blank makes it fail. A match also sets
// the parser's site variant, so the call is more than a test: a parser that is used without it
// keeps whatever variant it had.
bool BetRiversHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    if (!text.StartsWith("BetRivers Poker"))
        return false;
    setSiteVariant(2);
    return true;
}

int BetRiversInterface::getSiteID()
{
    return SITE_ID;
}

wxString BetRiversInterface::getSiteAbbr()
{
    return "BTR";
}

wxString BetRiversInterface::getSiteName()
{
    return "BetRivers";
}

wxString BetRiversInterface::getSiteDisplayName()
{
    return "BetRivers";
}

SmartPointer<HandHistory> BetRiversInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new BetRiversHandHistory());
}

SmartPointer<HandHistoryFeeder> BetRiversInterface::getHandHistoryFeeder()
{
    return textFeeder(wxString());
}

bool BetRiversInterface::autoStartSuggestion()
{
    return false;
}

bool BetRiversInterface::supportsAutoImport()
{
    return false;
}

wxWindow* BetRiversInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}

// ---- ClubGG ---------------------------------------------------------------------------------

ClubGGHandHistory::ClubGGHandHistory()
    : GGPokerHandHistory(SITE_ID, "ClubGG", "ClubGG")
{
}

ClubGGHandHistory::~ClubGGHandHistory() = default;

// Searches the whole text, so the header need not come first. Letter case counts and the "ring_"
// part is required: "Poker Hand #ring_12" is taken, "Poker Hand #12" is not.
bool ClubGGHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    return text.find("Poker Hand #ring_") != wxString::npos;
}

int ClubGGInterface::getSiteID()
{
    return SITE_ID;
}

wxString ClubGGInterface::getSiteAbbr()
{
    return "CGG";
}

wxString ClubGGInterface::getSiteName()
{
    return "ClubGG";
}

wxString ClubGGInterface::getSiteDisplayName()
{
    return "ClubGG";
}

SmartPointer<HandHistory> ClubGGInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new ClubGGHandHistory());
}

bool ClubGGInterface::keepTourneySummaryText()
{
    return true;
}

// ---- Poker Now ------------------------------------------------------------------------------

PokerNowClubHandHistory::PokerNowClubHandHistory()
    : HandHistory(SITE_ID, "Poker Now", "Poker Now")
{
}

PokerNowClubHandHistory::~PokerNowClubHandHistory() = default;

// Claims no text, whatever the file name or content, so a choice of parser made by this test
// cannot land here.
bool PokerNowClubHandHistory::supportsHistory(const wxString&, const wxString&)
{
    return false;
}

// Accepts each line and keeps nothing of it, which is why reset() has no state to clear.
bool PokerNowClubHandHistory::nextLine(wxString)
{
    return true;
}

void PokerNowClubHandHistory::reset()
{
}

int PokerNowClubInterface::getSiteID()
{
    return SITE_ID;
}

wxString PokerNowClubInterface::getSiteAbbr()
{
    return "PNC";
}

wxString PokerNowClubInterface::getSiteName()
{
    return "Poker Now";
}

SmartPointer<HandHistory> PokerNowClubInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new PokerNowClubHandHistory());
}

SmartPointer<HandHistoryFeeder> PokerNowClubInterface::getHandHistoryFeeder()
{
    return textFeeder("Poker Now");
}

// Compares the whole name with its letter case, so "Poker Now" passes and "poker now" does not.
// The kind of support asked for has no influence on the answer.
bool PokerNowClubInterface::supportsOpenHandHistory(const wxString& networkName, ohh_support)
{
    return networkName == "Poker Now";
}

bool PokerNowClubInterface::autoStartSuggestion()
{
    return false;
}

bool PokerNowClubInterface::supportsAutoImport()
{
    return false;
}

wxWindow* PokerNowClubInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}

// ---- Svenska Spel ---------------------------------------------------------------------------

SvenskaSpelInterface::SvenskaSpelInterface()
    : AdvancedPokerToolsInterface(SITE_ID, "SVS", "SvenskaSpel")
{
}

SvenskaSpelInterface::~SvenskaSpelInterface() = default;

SmartPointer<HandHistory> SvenskaSpelInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new SvenskaSpelHandHistory());
}

// Does not go through textFeeder(), so a change made there does not reach this site.
SmartPointer<HandHistoryFeeder> SvenskaSpelInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new BossHandHistoryFeeder());
}

SmartPointer<AutoImporter> SvenskaSpelInterface::getAutoImporter()
{
    // The empty pointer goes with supportsAutoImport() returning false; if one changes, the other
    // must follow.
    return SmartPointer<AutoImporter>();
}

bool SvenskaSpelInterface::supportsAutoImport()
{
    return false;
}

wxWindow* SvenskaSpelInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}

// Passes its arguments on unchanged, so the matching rules for this site's tables are those of the
// Advanced Poker Tools finder.
void SvenskaSpelInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                             Array<WindowManager::window_detail>& windows,
                                             Array<WindowManager::window_detail>& matched,
                                             Array<TableManager::table_detail>& tables)
{
    locateAdvancedPokerToolsTableWindow(hand, windows, matched, tables);
}
