/*
 * Answers what the program asks about one poker network: fixed facts, a parser, a feeder, an
 * importer and the configuration pages. The site object adds no state of its own; folders and seat
 * choices live in TruePokerOptions, which the pages write through small callbacks and the importer
 * reads back. The importer extends folder watching with the Blitz grabber: load runs the base
 * importer first and then creates the grabber, and stop takes them down in the opposite order.
 */
#include "Sites/Winning/TruePokerInterface.h"

#include <vector>

#include <wx/filename.h>

#include "Core/Signals.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Common/SitePanels.h"
#include "Sites/Common/SiteText.h"
#include "Sites/Enet/EnetHandHistoryFeeder.h"
#include "Sites/Winning/TruePokerOptions.h"
#include "Sites/Winning/TruePokerTableLocate.h"
#include "Sites/Winning/YatahayHandHistory.h"

using namespace SiteText;

namespace
{
// A plain function, because the folders page's signal is connected to a function address. Passing
// a list picks the storing overload of handHistoryDirectories; the overload without arguments
// reads.
void storeFolders(Array<wxString> folders)
{
    TruePokerOptions::handHistoryDirectories(folders);
}

Array<wxString> detectFolders()
{
    return TruePokerOptions::detectHandHistoryDirectories();
}

void storeSeat(int size, int choice)
{
    TruePokerOptions::preferredSeat(size, choice);
}

// One table size: its picture and one point per seat. The points start at the bottom seat and run
// clockwise, with y growing downwards, so for six seats {234, 220} is the bottom seat and {39,
// 144} the next one to its left.
struct SeatPicture
{
    int seats;
    const char* picture;
    std::vector<wxPoint> points;
};

const std::vector<SeatPicture>& seatPictures()
{
    // Built once, on the first call. The order of the rows is also the order in which the sizes
    // reach the seat page, and a new row needs as many points as it has seats.
    static const std::vector<SeatPicture> table = {
        {9, "Sites/Winning/PrefSeatCfg-WPN-9m.png",
         {{234, 220}, {108, 205}, {40, 144}, {50, 50}, {169, 1}, {302, 1}, {432, 52}, {438, 146}, {363, 209}}},
        {8, "Sites/Winning/PrefSeatCfg-WPN-8m.png",
         {{234, 220}, {108, 205}, {40, 144}, {50, 50}, {233, 1}, {434, 50}, {436, 146}, {364, 209}}},
        {6, "Sites/Winning/PrefSeatCfg-WPN-6m.png", {{234, 220}, {39, 144}, {48, 49}, {233, 1}, {434, 50}, {435, 145}}},
        // Four seats use the Winamax picture, whose points these are.
        {4, "Sites/Winamax/PrefSeatCfg-Winamax.png", {{221, 219}, {2, 119}, {222, 0}, {441, 119}}},
        {3, "Sites/Winning/PrefSeatCfg-WPN-3m.png", {{234, 215}, {52, 52}, {436, 52}}},
        {2, "Sites/Winning/PrefSeatCfg-WPN-2m.png", {{234, 220}, {234, 1}}},
    };
    return table;
}
}

int TruePokerInterface::getSiteID()
{
    return SITE_ID;
}

wxString TruePokerInterface::getSiteAbbr()
{
    return "YN";
}

wxString TruePokerInterface::getSiteName()
{
    return "Yatahay Network";
}

wxString TruePokerInterface::getSiteDisplayName()
{
    return "Winning Poker Network";
}

SmartPointer<HandHistory> TruePokerInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new YatahayHandHistory());
}

SmartPointer<HandHistoryFeeder> TruePokerInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new EnetHandHistoryFeeder(EnetHandHistoryFeeder::WINNING_POKER));
}

int TruePokerInterface::getExportEncoding()
{
    return 1;
}

bool TruePokerInterface::supportsOpenHandHistory(const wxString& networkName, ohh_support kind)
{
    return kind == 2 && (networkName == "Winning Poker Network" || networkName == "WinningPokerNetwork");
}

wxString TruePokerInterface::fixGenericTourneyNum(const wxString& number, const wxDateTime&, int kind)
{
    // The last three characters are split off, so "12345678" of kind 3 becomes "12345-678".
    // Shorter numbers and other kinds come back unchanged.
    if (kind == 3 && number.length() >= 8)
        return number.Mid(0, number.length() - 3) + "-" + number.Right(3);
    return number;
}

bool TruePokerInterface::keepTourneySummaryText()
{
    return true;
}

// Rests on the folder detection alone: one client folder found on disk is enough, whatever folders
// the user has stored.
bool TruePokerInterface::autoStartSuggestion()
{
    return TruePokerOptions::isSavingHands();
}

SmartPointer<AutoImporter> TruePokerInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new TruePokerAutoImporter(this));
}

void TruePokerInterface::postSetupImportFiles(Array<wxString>& files)
{
    // Counting down from the old last index lets the loop append to the list it walks: the
    // companions land behind the starting point and are not visited themselves.
    for (int i = files.getCount() - 1; i >= 0; --i)
    {
        const wxString file = files[i];
        if (!file.EndsWith(".phh"))
            continue;
        // Swaps the four characters of the extension, so "a.phh" looks for "a.dhh" in the same
        // folder. The chosen file stays in the list, and a missing companion adds nothing.
        const wxString companion = file.Mid(0, file.length() - 4) + ".dhh";
        if (wxFileName::FileExists(companion))
            files.add(companion);
    }
}

wxWindow* TruePokerInterface::getConfiguration(wxWindow* parent)
{
    return SitePanels::create(SITE_ID, parent);
}

void TruePokerInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                           Array<WindowManager::window_detail>& windows,
                                           Array<WindowManager::window_detail>& matched,
                                           Array<TableManager::table_detail>& tables)
{
    TruePokerTableLocate::locateTableWindow(hand, windows, matched, tables);
}

vnSiteConfigPreferredSeat* TruePokerInterface::getConfigPreferredSeat(SlotContainer& slots)
{
    // These four lists run in parallel: entry n of each describes the same table size.
    Array<int> sizes;
    Array<int> choices;
    Array<wxString> pictures;
    Array<Array<wxPoint>> layout;
    for (const SeatPicture& entry : seatPictures())
    {
        sizes.add(entry.seats);
        pictures.add(entry.picture);
        Array<wxPoint> points;
        for (const wxPoint& point : entry.points)
            points.add(point);
        layout.add(points);
    }
    // Walks the same table as the loop above, which keeps each stored choice at the index of its
    // size. A size with no stored choice gives 0.
    for (const SeatPicture& entry : seatPictures())
        choices.add(TruePokerOptions::preferredSeat(entry.seats));
    vnSiteConfigPreferredSeat* item =
        new vnSiteConfigPreferredSeat(this, sizes, choices, pictures, layout, wxSize(58, 58), wxString());
    // The signal delivers the table size and the chosen seat, in the order storeSeat takes them,
    // so a choice is stored as soon as the signal fires.
    slots.addSlot(item->sigChanged.connect(new Slot_2_Func<int, int>(&item->sigChanged, &storeSeat)));
    return item;
}

Array<SmartPointer<vnSiteConfigContainer>> TruePokerInterface::getConfigContainers(SlotContainer& slots)
{
    // The page starts from the stored folders, while detectFolders is handed over as a function
    // for a fresh search. The notice text is empty when a client folder is found.
    vnSiteConfigDirectories* folders = new vnSiteConfigDirectories(
        this, TruePokerOptions::handHistoryDirectories(),
        TruePokerOptions::isInstalled() ? wxString() : wxString("Winning Poker Network does not appear to be installed."),
        &detectFolders);
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, &storeFolders)));
    Array<SmartPointer<vnSiteConfigBase>> first;
    first.add(SmartPointer<vnSiteConfigBase>(folders));
    Array<SmartPointer<vnSiteConfigBase>> second;
    // getConfigPreferredSeat returns a bare pointer from new, and this smart pointer takes it
    // over.
    second.add(SmartPointer<vnSiteConfigBase>(getConfigPreferredSeat(slots)));
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(first)));
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(second)));
    return pages;
}

bool TruePokerInterface::isSameFastFoldTable(const wxString& first, const wxString& second)
{
    // For a Cyclone table the second name may be just the beginning of the first, so the order of
    // the arguments matters. Other names must be equal, or become equal once ".00" is dropped from
    // the second: "Table 5" matches "Table 5.00".
    if (has(first, "Cyclone"))
        return first.StartsWith(second);
    return first == second || first == replaced(second, ".00", "");
}

WatchedFolderImporter::Texts TruePokerAutoImporter::texts()
{
    Texts texts;
    texts.siteName = "Winning Poker Network";
    texts.monitorWord = "Winning Poker Network";
    texts.notConfigured = "Winning Poker Network auto-importer needs to be configured.";
    for (const char* pattern : {"*.txt", "*.ots", "*.ohh"})
        texts.inclusions.add(pattern);
    return texts;
}

// texts() can be called here, before the base exists, because it is static. The folder lambda
// reads the options at each call, so it returns the list stored at that moment, not the one from
// construction.
TruePokerAutoImporter::TruePokerAutoImporter(TruePokerInterface* site)
    : WatchedFolderImporter(
          site, texts(), [] { return TruePokerOptions::handHistoryDirectories(); },
          [] { return SmartPointer<HandHistory>(new YatahayHandHistory()); })
{
}

TruePokerAutoImporter::~TruePokerAutoImporter()
{
    // The base destructor can no longer reach this class's stop, so it has to be called here. Once
    // stop has run, both conditions are false and nothing is stopped twice.
    if (m_loaded || m_grabber)
        stop();
}

bool TruePokerAutoImporter::load(wxString& error)
{
    // A failed base load returns before m_loaded is set or a grabber is created, leaving nothing
    // extra to undo.
    if (!WatchedFolderImporter::load(error))
        return false;
    m_loaded = true;
    // The test of m_grabber keeps a repeated load from replacing a grabber that is already there.
    // The Blitz option is looked at here only, so switching it later has no effect until the next
    // load.
    if (!quiet && TruePokerOptions::blitzHud() && !m_grabber)
    {
        addMessage("Winning Poker Network: Monitoring tables for Blitz Poker.", STATUS_INFO);
        m_grabber = std::make_unique<TruePokerHandGrabber>();
    }
    return true;
}

void TruePokerAutoImporter::stop()
{
    // The grabber is told to stop and waited for before it is destroyed, and both happen before
    // the base importer stops.
    if (m_grabber)
    {
        m_grabber->stopAndWait();
        m_grabber.reset();
    }
    WatchedFolderImporter::stop();
    m_loaded = false;
}
