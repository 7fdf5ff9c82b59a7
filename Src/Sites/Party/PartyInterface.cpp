/*
 * Answers the host program's questions about one poker site, mostly with a fixed value, a newly
 * built object or a call passed on to the other Party classes. The larger part builds the setup
 * pages: getConfigContainers makes a folder item and takes the seat item from
 * getConfigPreferredSeat, which works out one marker layout per table size. Current values are
 * read from PartyOptions when an item is built, and a change travels back through the item's
 * sigChanged signal to a small function in the unnamed namespace, which stores it. The object
 * itself keeps no copy of a setting, so PartyOptions is the one place where values live.
 */
#include "Sites/Party/PartyInterface.h"

#include <initializer_list>
#include <utility>

#include "Core/Signals.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Common/SitePanels.h"
#include "Sites/Party/PartyAutoImporter.h"
#include "Sites/Party/PartyCommon.h"
#include "Sites/Party/PartyHandHistory.h"
#include "Sites/Party/PartyHandHistoryFeeder.h"
#include "Sites/Party/PartyOptions.h"
#include "Sites/Party/PartyTableLocate.h"

// This order is also the order of the entries in the seat item. A size added here needs a case in
// pictureSeatCentres, which otherwise gives it no marker positions, and a picture whose file name
// carries the number. Sizes 5 and 4 have neither a case nor an entry.
const int PartyInterface::PREFERRED_SEAT_SIZES[7] = {10, 9, 8, 7, 6, 3, 2};

namespace
{
// A plain function gives the slot one definite address, since handHistoryDirectories is overloaded
// for reading and writing. The list is taken by value to match the slot's argument type.
void storeFolders(Array<wxString> folders)
{
    PartyOptions::handHistoryDirectories(folders);
}

// Reads the list through the same call that fills the page at first, so both follow the same
// rules. It does not run the folder search directly.
Array<wxString> detectFolders()
{
    return PartyOptions::handHistoryDirectories();
}

// The table size comes first and the seat second; both are int, so a swap would compile and store
// the wrong pair.
void storeSeat(int size, int seat)
{
    PartyOptions::preferredSeat(size, seat);
}

Array<wxPoint> points(std::initializer_list<std::pair<int, int>> seats)
{
    Array<wxPoint> result;
    for (const auto& [x, y] : seats)
        result.add(wxPoint(x, y));
    return result;
}
}

int PartyInterface::getSiteID()
{
    return SITE_ID;
}

wxString PartyInterface::getSiteAbbr()
{
    return "PTY";
}

wxString PartyInterface::getSiteName()
{
    return "PartyGaming";
}

wxString PartyInterface::getSiteDisplayName()
{
    return "partypoker";
}

SmartPointer<HandHistory> PartyInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new PartyHandHistory());
}

SmartPointer<HandHistoryFeeder> PartyInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new PartyHandHistoryFeeder());
}

bool PartyInterface::allowAutoTreatAs(bool tournament)
{
    return !tournament;
}

int PartyInterface::getExportEncoding()
{
    return 1;
}

wxString PartyInterface::getSiteLaunchEXEName(wxString)
{
    return wxString();
}

wxString PartyInterface::getActiveHero()
{
    return PartyCommon::getActiveHero();
}

bool PartyInterface::isLobbyOpen()
{
    // Window id 0 stands for no lobby window.
    return PartyCommon::getLobbyWindow().windowId != 0;
}

bool PartyInterface::autoStartSuggestion()
{
    // True as soon as the folder list has an entry; whether those folders hold any hands is not
    // looked at.
    return PartyOptions::isSavingHands();
}

SmartPointer<AutoImporter> PartyInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new PartyAutoImporter(this));
}

wxWindow* PartyInterface::getConfiguration(wxWindow* parent)
{
    return SitePanels::create(SITE_ID, parent);
}

void PartyInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                       Array<WindowManager::window_detail>& windows,
                                       Array<WindowManager::window_detail>& matched,
                                       Array<TableManager::table_detail>& tables)
{
    PartyTableLocate::locateTableWindow(hand, windows, matched, tables);
}

void PartyInterface::getDefaultLaunch(Array<wxString>& names, Array<wxString>& paths)
{
    PartyOptions::getExecutables(names, paths);
}

bool PartyInterface::canOpenTable(int)
{
    return true;
}

wxString PartyInterface::getExportHandSeparator()
{
    return "Game #<do not remove this line!> starts.\r\n\r\n";
}

// Points are pixels on the picture with y growing downwards, and the seats run clockwise. The
// position in the list is the seat, so reordering a row would attach markers to other seats. Each
// row must have as many points as its case number.
Array<wxPoint> PartyInterface::pictureSeatCentres(int seats)
{
    switch (seats)
    {
    case 10:
        return points({{321, 28}, {436, 60}, {456, 135}, {437, 219}, {322, 252}, {178, 252}, {60, 219}, {39, 135},
                       {63, 60}, {178, 28}});
    case 9:
        return points({{343, 24}, {435, 61}, {457, 127}, {430, 217}, {253, 249}, {69, 217}, {43, 127}, {62, 61},
                       {162, 24}});
    case 8:
        return points({{322, 30}, {448, 78}, {448, 202}, {322, 253}, {180, 253}, {50, 204}, {50, 78}, {180, 30}});
    case 7:
        return points({{333, 27}, {448, 63}, {456, 192}, {253, 256}, {42, 190}, {59, 62}, {167, 26}});
    case 6:
        return points({{254, 35}, {438, 65}, {438, 204}, {254, 252}, {63, 204}, {63, 65}});
    case 3:
        return points({{450, 63}, {254, 258}, {62, 63}});
    case 2:
        return points({{254, 29}, {254, 255}});
    default:
        return Array<wxPoint>();
    }
}

vnSiteConfigPreferredSeat* PartyInterface::getConfigPreferredSeat(SlotContainer& slots)
{
    // Four parallel lists: index i describes the same table size in each, so every turn of the
    // loop has to add exactly one element to all of them.
    Array<int> sizes;
    Array<int> seats;
    Array<wxString> pictures;
    Array<Array<wxPoint>> layout;
    for (const int size : PREFERRED_SEAT_SIZES)
    {
        sizes.add(size);
        pictures.add(wxString::Format("Sites/party/PrefSeatCfg-party-%dm.png", size));
        seats.add(PartyOptions::preferredSeat(size));
        Array<wxPoint> corners;
        // The layout takes top-left corners, so half the marker size is taken off each centre.
        // With a 70 by 40 marker, the first of ten seats, centred at 321,28, gets the corner
        // 286,8.
        for (const wxPoint& centre : pictureSeatCentres(size))
            corners.add(wxPoint(centre.x - MARKER_WIDTH / 2, centre.y - MARKER_HEIGHT / 2));
        layout.add(corners);
    }
    vnSiteConfigPreferredSeat* item = new vnSiteConfigPreferredSeat(this, sizes, seats, pictures, layout,
                                                                    wxSize(MARKER_WIDTH, MARKER_HEIGHT), wxString());
    slots.addSlot(item->sigChanged.connect(new Slot_2_Func<int, int>(&item->sigChanged, &storeSeat)));
    return item;
}

wxString PartyInterface::directoriesMessage()
{
    // The installation test comes first because advice on saving hands is of no use without a
    // client. Its notice therefore appears even when folders are already stored.
    if (!PartyOptions::isInstalled())
        return "No partypoker skins appear to be installed.";
    if (!PartyOptions::isSavingHands())
        return "Velvane was unable to detect a partypoker skin hand history directory.  Please make sure that "
               "partypoker is configured to save hand histories to your local computer and then browse to and "
               "select the hand history directory where partypoker is saving your hands.";
    return wxString();
}

Array<SmartPointer<vnSiteConfigContainer>> PartyInterface::getConfigContainers(SlotContainer& slots)
{
    // The notice is worked out once, here, while detectFolders is handed over as a function so
    // that the item can ask for the list again.
    vnSiteConfigDirectories* folders = new vnSiteConfigDirectories(this, PartyOptions::handHistoryDirectories(),
                                                                   directoriesMessage(), &detectFolders);
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, &storeFolders)));

    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({folders}))));
    pages.add(SmartPointer<vnSiteConfigContainer>(
        new vnSiteConfigContainer(vnSiteConfigItems({getConfigPreferredSeat(slots)}))));
    return pages;
}
