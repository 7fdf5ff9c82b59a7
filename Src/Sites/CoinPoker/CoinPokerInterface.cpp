/*
 * Ties CoinPoker to the rest of the program: it supplies the hand parser and the text feeder, and
 * keeps the folder list and the preferred seats in one settings group. Each configuration item is
 * filled from the stored values and, when the user changes it, its signal calls a store function,
 * which writes through the static setters. Nothing is cached in between, so the next read sees the
 * change.
 */
#include "Sites/CoinPoker/CoinPokerInterface.h"

#include "Core/Settings/Options.h"
#include "Core/Signals.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Input/TableFinders.h"
#include "Sites/CoinPoker/CoinPokerDispatchHandHistory.h"
#include "Sites/Common/SiteFolderList.h"

namespace
{
const char* const kGroup = "Site.CoinPoker";

// Built anew for each call. The default rules leave a stored "-" as an empty list, and an unset
// list reads as empty too, because the detector finds nothing.
SiteFolderList folderList()
{
    // Nothing to detect: the folders are the ones the user names.
    return SiteFolderList(kGroup, "HandHistoryDirectory", [] { return Array<wxString>(); }, SiteFolderList::Rules());
}

// Shared by the reader and the writer of a seat so that both meet at the same key; size 7 gives
// "Preferred.7".
wxString seatKey(int tableSize)
{
    return wxString::Format("Preferred.%d", tableSize);
}

void storeFolders(Array<wxString> folders)
{
    CoinPokerInterface::handHistoryDirectories(folders);
}

void storeSeat(int tableSize, int seat)
{
    CoinPokerInterface::preferredSeat(tableSize, seat);
}
}

CoinPokerInterface::CoinPokerInterface() : EliteHudInterface(SITE_ID, "CNP", "CoinPoker")
{
}

SmartPointer<HandHistory> CoinPokerInterface::getHandHistory()
{
    // HandHistory is a virtual base, so its address can differ from that of the derived object;
    // the conversion happens here, before the smart pointer takes the base address.
    HandHistory* parser = new CoinPokerDispatchHandHistory();
    return SmartPointer<HandHistory>(parser);
}

SmartPointer<HandHistoryFeeder> CoinPokerInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(getSiteName(), HandHistoryFeederText::FLAG_DETECT_UTF8));
}

void CoinPokerInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                           Array<WindowManager::window_detail>& windows,
                                           Array<WindowManager::window_detail>& matched,
                                           Array<TableManager::table_detail>& tables)
{
    locateEliteHudTableWindow(hand, windows, matched, tables);
}

int CoinPokerInterface::preferredSeat(int tableSize)
{
    // Tested as text first, because empty text means that no seat was chosen.
    if (Options::getString(kGroup, seatKey(tableSize), wxString()).empty())
        return 0;
    return Options::getInteger(kGroup, seatKey(tableSize), 0);
}

void CoinPokerInterface::preferredSeat(int tableSize, int seat)
{
    // Seat 0 is written as empty text, not as the number, which is the form the getter tests for.
    if (seat != 0)
        Options::setInteger(kGroup, seatKey(tableSize), seat);
    else
        Options::setString(kGroup, seatKey(tableSize), wxString());
}

Array<wxString> CoinPokerInterface::handHistoryDirectories()
{
    return folderList().read();
}

void CoinPokerInterface::handHistoryDirectories(Array<wxString> folders)
{
    folderList().store(folders);
}

Array<int> CoinPokerInterface::pictureSizes()
{
    Array<int> sizes;
    for (int size : {7, 4, 2})
        sizes.add(size);
    return sizes;
}

// Box positions in the picture, one for each seat of the size; a size without a picture gives an
// empty array.
Array<wxPoint> CoinPokerInterface::pictureSeats(int tableSize)
{
    Array<wxPoint> points;
    const auto add = [&](std::initializer_list<wxPoint> list) {
        for (const wxPoint& point : list)
            points.add(point);
    };
    if (tableSize == 7)
        add({{226, 12}, {412, 45}, {437, 158}, {313, 216}, {135, 219}, {5, 155}, {36, 44}});
    else if (tableSize == 4)
        add({{313, 4}, {314, 214}, {127, 215}, {127, 5}});
    else if (tableSize == 2)
        add({{435, 120}, {5, 120}});
    return points;
}

vnSiteConfigPreferredSeat* CoinPokerInterface::getConfigPreferredSeat(SlotContainer& slots)
{
    Array<int> sizes = pictureSizes();
    Array<int> seats;
    Array<wxString> pictures;
    Array<Array<wxPoint>> layout;
    // The arrays run in parallel: one index must mean the same table size in all of them, so every
    // pass adds one entry to each.
    for (int size : sizes)
    {
        seats.add(preferredSeat(size));
        pictures.add(wxString::Format("Sites/CoinPoker/PrefSeatCfg-CoinPoker-%dm.png", size));
        layout.add(pictureSeats(size));
    }
    vnSiteConfigPreferredSeat* item =
        new vnSiteConfigPreferredSeat(this, sizes, seats, pictures, layout, wxSize(58, 58), wxString());
    // The signal passes the table size first and the seat second. Both are int, so a swapped order
    // would still compile.
    slots.addSlot(item->sigChanged.connect(new Slot_2_Func<int, int>(&item->sigChanged, &storeSeat)));
    return item;
}

Array<SmartPointer<vnSiteConfigContainer>> CoinPokerInterface::getConfigContainers(SlotContainer& slots)
{
    auto* folders = new vnSiteConfigDirectories(this, handHistoryDirectories(), wxString(), &handHistoryDirectories);
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, &storeFolders)));
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    // The page holds the folders alone; the seat item is obtained separately through
    // getConfigPreferredSeat.
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({folders}))));
    return pages;
}
