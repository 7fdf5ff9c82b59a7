/*
 * Supplies the behaviour a site gets when it does not override a method, followed by the generic
 * site. Most defaults are neutral: false, an empty value, or arguments left as they came. A few
 * answer true instead, such as automatic import, the in-use check and unique tournament ids, so a
 * site that differs there must say so. Some defaults build on other methods: the display name
 * comes from getSiteName and checkLobby from isLobbyOpen, so overriding the inner method changes
 * both answers.
 */
#include "HandHistory/Input/SiteInterface.h"

#include "HandHistory/Input/SiteConfig.h"

#include <iterator>

#include "HandHistory/Input/GenericHandHistory.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Input/HandHistoryFeeder.h"

SiteInterface::~SiteInterface() = default;

wxString SiteInterface::getSiteDisplayName()
{
    return getSiteName();
}

SmartPointer<AutoImporter> SiteInterface::getAutoImporter()
{
    // An empty pointer means the site has no importer of its own; callers must test it before use.
    return SmartPointer<AutoImporter>();
}

void SiteInterface::initFile(const wxString&)
{
}

bool SiteInterface::allowAutoTreatAs(bool)
{
    return false;
}

bool SiteInterface::ignoreSeatNumberTreatAs(bool)
{
    return false;
}

int SiteInterface::getExportEncoding()
{
    return 0;
}

bool SiteInterface::supportsOpenHandHistory(const wxString&, ohh_support)
{
    return false;
}

wxString SiteInterface::fixGenericTourneyNum(const wxString& number, const wxDateTime&, int)
{
    return number;
}

bool SiteInterface::validAllinExp(int, const HandHistoryDatabase::hand_info&)
{
    // Accepts every hand; a site that needs to rule hands out overrides this.
    return true;
}

Array<int> SiteInterface::getStandardSeatMapping(const HandHistoryDatabase::hand_info&, int)
{
    return Array<int>();
}

wxString SiteInterface::getSiteLaunchEXEName(wxString)
{
    return wxString();
}

bool SiteInterface::keepTourneySummaryText()
{
    return false;
}

wxString SiteInterface::getActiveHero()
{
    return wxString();
}

bool SiteInterface::isLobbyOpen()
{
    return false;
}

bool SiteInterface::checkLobby(bool& replayerAllowed, bool& quizAllowed)
{
    // Both outputs are written on every call and equal the return value: an open lobby makes all
    // three false. A site that should allow one but not the other has to override this method, not
    // just isLobbyOpen.
    const bool allowed = !isLobbyOpen();
    replayerAllowed = allowed;
    quizAllowed = allowed;
    return allowed;
}

void SiteInterface::postSetupImportFiles(Array<wxString>&)
{
}

void SiteInterface::importCompleted(wxString, wxString)
{
}

// Nothing is added and nothing is cleared, so entries the caller already had in the arrays remain.
void SiteInterface::getSelectionSites(Array<int>&, Array<wxString>&, Array<int>&, Array<int>&)
{
}

void SiteInterface::locateTableWindow(const HandHistoryDatabase::hand_info&, Array<WindowManager::window_detail>&,
                                      Array<WindowManager::window_detail>&, Array<TableManager::table_detail>&)
{
}

bool SiteInterface::verifyTableWindow(const HandHistoryDatabase::hand_info&)
{
    return false;
}

void SiteInterface::getDefaultLaunch(Array<wxString>&, Array<wxString>&)
{
}

bool SiteInterface::canOpenTable(int)
{
    return false;
}

wxString SiteInterface::getExportHandSeparator()
{
    // The first line break ends the last line of a hand and the second leaves one blank line
    // before the next.
    return "\r\n\r\n";
}

void SiteInterface::adjustExportHandHistory(wxString&)
{
}

bool SiteInterface::hasUniqueTourneyIds()
{
    return true;
}

void SiteInterface::endTourney(wxString&)
{
}

bool SiteInterface::supportsAutoImport()
{
    return true;
}

bool SiteInterface::supportsFileInUseCheck()
{
    // With true, moveProcessedFile relies on the in-use check before it removes a file. A site
    // whose files cannot be checked that way must return false to get the four-minute wait
    // instead.
    return true;
}

vnSiteConfigPreferredSeat* SiteInterface::getConfigPreferredSeat(SlotContainer&)
{
    return nullptr;
}

Array<SmartPointer<vnSiteConfigContainer>> SiteInterface::getConfigContainers(SlotContainer&)
{
    return Array<SmartPointer<vnSiteConfigContainer>>();
}

wxString SiteInterface::tableTypeRetainFlags()
{
    return wxString();
}

bool SiteInterface::isSameFastFoldTable(const wxString& a, const wxString& b)
{
    // An exact comparison that respects case; a site whose fast-fold table names vary within one
    // pool needs its own rule.
    return a == b;
}

bool SiteInterface::ignoreStatColorConditions()
{
    return false;
}

bool SiteInterface::preImport(bool)
{
    return false;
}

bool SiteInterface::postImport(bool)
{
    return false;
}

bool SiteInterface::postTourneyDetect(SmartPointer<Connection>, const wxString&, const wxString&)
{
    return false;
}

void SiteInterface::checkConfiguration()
{
}

// Lists seat numbers by place, with 0 for a place that has no seat, so the result can be longer
// than the seat count. For 3 seats it has nine entries, with seats 1, 2 and 3 at indexes 1, 4 and
// 7.
Array<int> SiteInterface::defaultReplayerSeatMapping(int seats)
{
    static const int three[] = {0, 1, 0, 0, 2, 0, 0, 3, 0};
    static const int four[] = {1, 0, 2, 3, 0, 4};
    static const int five[] = {1, 2, 3, 0, 4, 5};
    static const int seven[] = {1, 2, 0, 3, 4, 5, 0, 6, 7};
    static const int eight[] = {1, 2, 3, 0, 4, 5, 0, 6, 7, 8};

    Array<int> mapping;
    // The count is passed along because the array arrives as a bare pointer; std::size at the
    // calls keeps it right when a table is edited.
    auto fill = [&mapping](const int* places, size_t count) {
        for (size_t i = 0; i < count; ++i)
            mapping.add(places[i]);
    };
    switch (seats)
    {
    case 3:
        fill(three, std::size(three));
        break;
    case 4:
        fill(four, std::size(four));
        break;
    case 5:
        fill(five, std::size(five));
        break;
    case 7:
        fill(seven, std::size(seven));
        break;
    case 8:
        fill(eight, std::size(eight));
        break;
    default:
        // Other counts are filled without gaps: 6 gives 1 to 6. Zero or a negative count gives 1
        // to 10, so the result is never empty.
        for (int seat = 1; seat <= (seats >= 1 ? seats : 10); ++seat)
            mapping.add(seat);
        break;
    }
    return mapping;
}

// ---- The generic site ---------------------------------------------------------------------------

int GenericInterface::getSiteID()
{
    return 0;
}

wxString GenericInterface::getSiteAbbr()
{
    return "GEN";
}

wxString GenericInterface::getSiteName()
{
    return "Generic";
}

SmartPointer<HandHistory> GenericInterface::getHandHistory()
{
    // A new parser for each call, because a parser holds the board and hole cards of the hand it
    // is reading and sharing one would mix hands.
    return SmartPointer<HandHistory>(new GenericHandHistory());
}

SmartPointer<HandHistoryFeeder> GenericInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(HandHistoryFeederText::FLAG_DETECT_UTF8));
}

bool GenericInterface::autoStartSuggestion()
{
    return false;
}

wxWindow* GenericInterface::getConfiguration(wxWindow*)
{
    // No panel of its own, so callers must accept a null window.
    return nullptr;
}

void GenericInterface::getSelectionSites(Array<int>&, Array<wxString>&, Array<int>&, Array<int>&)
{
}

bool GenericInterface::isLobbyOpen()
{
    return false;
}

bool GenericInterface::supportsAutoImport()
{
    // Reverses the base default, which is true, so the generic site takes no part in automatic
    // import.
    return false;
}
