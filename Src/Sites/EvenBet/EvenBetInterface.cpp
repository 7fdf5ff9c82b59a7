/*
 * Connects the behaviour shared by the skins to the per-site settings, the common site panel and
 * the shared table finder. Preferred seats make a round trip: the seat item is filled from the
 * stored settings, and its change signal runs a free function that writes the new seat back. The
 * settings are addressed by the site id of the concrete skin, so one implementation serves several
 * skins.
 */
#include "Sites/EvenBet/EvenBetInterface.h"

#include "Core/Signals.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Input/TableFinders.h"
#include "Sites/Common/SitePanels.h"
#include "Sites/EvenBet/EvenBetOptions.h"

namespace
{
// Receives site, table size and seat in the order the signal sends them. The three-argument
// overload writes the setting; the two-argument one only reads it.
void storeSeat(int site, int size, int seat)
{
    EvenBetOptions::preferredSeat(site, size, seat);
}
}

EvenBetInterface::EvenBetInterface()
{
    // Runs for each skin constructed, but only the first call installs the finder functions.
    EvenBetOptions::installFinderOptions();
}

SmartPointer<HandHistoryFeeder> EvenBetInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(HandHistoryFeederText::FLAG_DETECT_UTF8));
}

int EvenBetInterface::getExportEncoding()
{
    return 1;
}

bool EvenBetInterface::autoStartSuggestion()
{
    return false;
}

wxWindow* EvenBetInterface::getConfiguration(wxWindow* parent)
{
    return SitePanels::create(getSiteID(), parent);
}

void EvenBetInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                         Array<WindowManager::window_detail>& windows,
                                         Array<WindowManager::window_detail>& matched,
                                         Array<TableManager::table_detail>& tables)
{
    locateEvenBetTableWindow(hand, windows, matched, tables);
}

bool EvenBetInterface::supportsFileInUseCheck()
{
    return false;
}

Array<wxPoint> EvenBetInterface::pictureSeats(int size)
{
    static const int nine[][2] = {{319, 7},   {417, 53},  {425, 170}, {328, 211}, {227, 210},
                                  {123, 212}, {19, 170},  {23, 53},   {128, 7}};
    static const int eight[][2] = {{316, 9},   {417, 58}, {417, 175}, {287, 214},
                                   {156, 214}, {23, 175}, {24, 58},   {127, 9}};
    static const int six[][2] = {{319, 5}, {434, 122}, {299, 214}, {152, 215}, {6, 122}, {129, 5}};
    static const int two[][2] = {{435, 120}, {5, 120}};
    Array<wxPoint> points;
    // The table decays to a pointer here, so the count passed must match its number of rows.
    auto fill = [&points](const int(*xy)[2], size_t n) {
        for (size_t i = 0; i < n; ++i)
            points.add(wxPoint(xy[i][0], xy[i][1]));
    };
    switch (size)
    {
    case 9:
        fill(nine, 9);
        break;
    case 8:
        fill(eight, 8);
        break;
    case 6:
        fill(six, 6);
        break;
    case 2:
        fill(two, 2);
        break;
    default:
        // Any other size gives an empty list.
        break;
    }
    return points;
}

vnSiteConfigPreferredSeat* EvenBetInterface::getConfigPreferredSeat(SlotContainer& slots)
{
    Array<int> sizes;
    Array<int> seats;
    Array<wxString> pictures;
    Array<Array<wxPoint>> layout;
    const int site = getSiteID();
    // The four lists run in parallel: entry i of each belongs to the same table size, so every
    // pass must add to all of them.
    for (int size : {9, 8, 6, 2})
    {
        sizes.add(size);
        seats.add(EvenBetOptions::preferredSeat(site, size));
        pictures.add(wxString::Format("Sites/PokerStars/PrefSeatCfg-PokerStars-%dm.png", size));
        layout.add(pictureSeats(size));
    }
    vnSiteConfigPreferredSeat* item =
        new vnSiteConfigPreferredSeat(this, sizes, seats, pictures, layout, wxSize(58, 58), wxString());
    slots.addSlot(item->sigSiteChanged.connect(new Slot_3_Func<int, int, int>(&item->sigSiteChanged, &storeSeat)));
    return item;
}
