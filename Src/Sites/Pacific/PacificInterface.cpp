/*
 * Ties the 888 support to the site interface the rest of the program uses. The factories hand out
 * a new parser, feeder or importer, questions about folders and installed clients go to
 * PacificOptions, and table windows go to PacificTableLocate. The setup items make a round trip:
 * an item is built from the values PacificOptions returns, and its sigChanged signal calls a small
 * function here that writes the user's change back. The object keeps nothing in between, so the
 * next item built reads the stored values afresh.
 */
#include "Sites/Pacific/PacificInterface.h"

#include <initializer_list>
#include <utility>

#include "Core/Signals.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Common/SitePanels.h"
#include "Sites/Pacific/PacificAutoImporter.h"
#include "Sites/Pacific/PacificHandHistory.h"
#include "Sites/Pacific/PacificOptions.h"
#include "Sites/Pacific/PacificTableLocate.h"

// Each size listed here needs a case in pictureSeats and a picture with the size in its file name.
// A size without a case would get an empty layout.
const int PacificInterface::PREFERRED_SEAT_SIZES[7] = {10, 9, 8, 6, 5, 4, 2};

namespace
{
// Has the exact argument type of the folder signal, an array by value. The PacificOptions function
// of the same purpose takes a reference and shares its name with the getter.
void storeFolders(Array<wxString> folders)
{
    PacificOptions::handHistoryDirectories(folders);
}

Array<wxString> detectFolders()
{
    return PacificOptions::detectHandHistoryDirectories();
}

Array<wxPoint> points(std::initializer_list<std::pair<int, int>> seats)
{
    Array<wxPoint> result;
    for (const auto& [x, y] : seats)
        result.add(wxPoint(x, y));
    return result;
}

// Table size first, then seat. Both are plain ints, so the compiler would not notice them swapped.
// A seat of 0 or less removes the stored choice.
void storeSeat(int size, int seat)
{
    PacificOptions::preferredSeat(size, seat);
}
}

int PacificInterface::getSiteID()
{
    return SITE_ID;
}

wxString PacificInterface::getSiteAbbr()
{
    return "PCF";
}

wxString PacificInterface::getSiteName()
{
    return "Pacific Poker";
}

wxString PacificInterface::getSiteDisplayName()
{
    return "888 Poker";
}

SmartPointer<HandHistory> PacificInterface::getHandHistory()
{
    // The parser carries the state of a half-read hand from line to line, so two imports must not
    // share one object.
    return SmartPointer<HandHistory>(new PacificHandHistory());
}

SmartPointer<HandHistoryFeeder> PacificInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(HandHistoryFeederText::FLAG_DETECT_UTF8));
}

bool PacificInterface::allowAutoTreatAs(bool)
{
    return true;
}

bool PacificInterface::ignoreSeatNumberTreatAs(bool)
{
    return true;
}

wxString PacificInterface::getActiveHero()
{
    return wxString();
}

bool PacificInterface::isLobbyOpen()
{
    return false;
}

bool PacificInterface::autoStartSuggestion()
{
    return PacificOptions::handHistoryDirectories().getCount() > 0;
}

SmartPointer<AutoImporter> PacificInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new PacificAutoImporter(this));
}

wxWindow* PacificInterface::getConfiguration(wxWindow* parent)
{
    return SitePanels::create(SITE_ID, parent);
}

void PacificInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                         Array<WindowManager::window_detail>& windows,
                                         Array<WindowManager::window_detail>& matched,
                                         Array<TableManager::table_detail>& tables)
{
    PacificTableLocate::locateTableWindow(hand, windows, matched, tables);
}

void PacificInterface::getDefaultLaunch(Array<wxString>& names, Array<wxString>& commands)
{
    PacificOptions::getExecutables(names, commands);
}

// Spreads the seats of a six- or nine-seat table over ten position numbers. Six seats skip 3, 5, 8
// and 10, so the third entry is 4; nine seats skip only 8. The built-in center points of
// PacificOptions have their real points at these same positions for both sizes, so change the two
// together.
Array<int> PacificInterface::getStandardSeatMapping(const HandHistoryDatabase::hand_info& hand, int seats)
{
    Array<int> mapping;
    if (seats == 6)
        for (const int seat : {1, 2, 4, 6, 7, 9})
            mapping.add(seat);
    else if (seats == 9)
        for (const int seat : {1, 2, 3, 4, 5, 6, 7, 9, 10})
            mapping.add(seat);
    else
        return SiteInterface::getStandardSeatMapping(hand, seats);
    return mapping;
}

// The boxes run clockwise as seen on screen: for four seats they are right, bottom, left, top. A
// size without a picture gives an empty array.
Array<wxPoint> PacificInterface::pictureSeats(int seats)
{
    switch (seats)
    {
    case 10:
        return points({{224, 2}, {323, 1}, {435, 71}, {436, 144}, {319, 219}, {221, 218}, {123, 219}, {8, 145},
                       {8, 71}, {122, 1}});
    case 9:
        return points({{294, 1}, {435, 70}, {435, 144}, {318, 218}, {221, 219}, {124, 219}, {7, 144}, {8, 70},
                       {152, 1}});
    case 8:
        return points({{323, 1}, {436, 70}, {435, 143}, {319, 218}, {123, 218}, {8, 143}, {8, 70}, {121, 1}});
    case 6: return points({{323, 2}, {435, 122}, {318, 218}, {123, 219}, {8, 121}, {121, 1}});
    case 5: return points({{323, 1}, {436, 144}, {220, 218}, {8, 144}, {122, 1}});
    case 4: return points({{436, 123}, {221, 219}, {8, 122}, {224, 2}});
    case 2: return points({{224, 1}, {221, 219}});
    default: return Array<wxPoint>();
    }
}

wxString PacificInterface::directoriesMessage()
{
    return PacificOptions::isInstalled() ? wxString() : wxString("888 Poker does not appear to be installed.");
}

bool PacificInterface::canOpenTable(int)
{
    return false;
}

vnSiteConfigPreferredSeat* PacificInterface::getConfigPreferredSeat(SlotContainer& slots)
{
    Array<int> sizes;
    Array<int> seats;
    Array<wxString> pictures;
    Array<Array<wxPoint>> layout;
    // The four arrays run in parallel: one index means the same table size in each, so every pass
    // must add to all of them.
    for (const int size : PREFERRED_SEAT_SIZES)
    {
        sizes.add(size);
        pictures.add(wxString::Format("Sites/888/PrefSeatCfg-888-%dm.png", size));
        seats.add(PacificOptions::preferredSeat(size));
        layout.add(pictureSeats(size));
    }
    vnSiteConfigPreferredSeat* item =
        new vnSiteConfigPreferredSeat(this, sizes, seats, pictures, layout, wxSize(58, 58), wxString());
    slots.addSlot(item->sigChanged.connect(new Slot_2_Func<int, int>(&item->sigChanged, &storeSeat)));
    return item;
}

Array<SmartPointer<vnSiteConfigContainer>> PacificInterface::getConfigContainers(SlotContainer& slots)
{
    // Detection is passed as a function, not as a finished list, so the item can run it itself.
    // The notice is a plain text worked out once, when the item is built.
    vnSiteConfigDirectories* folders =
        new vnSiteConfigDirectories(this, PacificOptions::handHistoryDirectories(), directoriesMessage(), &detectFolders);
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, &storeFolders)));
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({folders}))));
    return pages;
}
