// The PokerStars site's configuration items for the setup assistant's pages.
#include "Core/Signals.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/PokerStars/PokerStarsInterface.h"
#include "Sites/PokerStars/PokerStarsOptions.h"

namespace
{
// Builds the setup assistant's PokerStars pages and carries the user's answers back. Each item
// starts with the value PokerStarsOptions holds at that moment, and its sigChanged is connected to
// one of the small store functions, so a change travels from item through signal and slot into the
// options. The store functions are plain functions whose parameters match the types each signal
// sends. Every connection is also added to the SlotContainer that the caller passes in.
void storeAutoCenter(bool on)
{
    PokerStarsOptions::autoCenter(on);
}

void storeZoomHud(bool on)
{
    PokerStarsOptions::zoomHud(on);
}

void storeFolders(Array<wxString> folders)
{
    PokerStarsOptions::handHistoryDirectories(folders);
}

void storeSeat(int size, int seat)
{
    PokerStarsOptions::preferredSeatLegacy(size, seat);
}

Array<wxString> detectFolders()
{
    return PokerStarsOptions::detectHandHistoryDirectories();
}

// The points keep the order of the pairs, so a pair's position in the list is its position in the
// layout.
Array<wxPoint> points(std::initializer_list<std::pair<int, int>> seats)
{
    Array<wxPoint> result;
    for (const auto& [x, y] : seats)
        result.add(wxPoint(x, y));
    return result;
}

}

vnSiteConfigPreferredSeat* PokerStarsInterface::getConfigPreferredSeat(SlotContainer& slots)
{
    Array<int> sizes;
    Array<int> seats;
    Array<wxString> pictures;
    // The sizes, seats, pictures and layout arrays run in parallel: entry i of each describes the
    // same table size. A size added or moved here needs the same change in the layout rows below.
    for (const int size : {10, 9, 8, 7, 6, 4, 2})
    {
        sizes.add(size);
        seats.add(PokerStarsOptions::preferredSeatLegacy(size));
        pictures.add(wxString::Format("Sites/PokerStars/PrefSeatCfg-PokerStars-%dm.png", size));
    }
    Array<Array<wxPoint>> layout;
    // One row for each table size in the loop's order, with as many points as the table has seats:
    // the third row belongs to size 8 and holds eight points.
    layout.add(points({{313, 9}, {416, 42}, {434, 131}, {383, 206}, {284, 216}, {171, 217}, {67, 205}, {6, 130},
                       {29, 42}, {134, 6}}));
    layout.add(points({{319, 7}, {417, 53}, {425, 170}, {328, 211}, {227, 210}, {123, 212}, {19, 170}, {23, 53},
                       {128, 7}}));
    layout.add(points({{316, 9}, {417, 58}, {417, 175}, {287, 214}, {156, 214}, {23, 175}, {24, 58}, {127, 9}}));
    layout.add(points({{310, 12}, {438, 70}, {411, 184}, {225, 216}, {37, 181}, {5, 71}, {135, 6}}));
    layout.add(points({{319, 5}, {434, 122}, {299, 214}, {152, 215}, {6, 122}, {129, 5}}));
    layout.add(points({{313, 4}, {314, 214}, {127, 215}, {127, 5}}));
    layout.add(points({{435, 120}, {5, 120}}));
    vnSiteConfigPreferredSeat* item =
        new vnSiteConfigPreferredSeat(this, sizes, seats, pictures, layout, wxSize(58, 58), wxString());
    slots.addSlot(item->sigChanged.connect(new Slot_2_Func<int, int>(&item->sigChanged, &storeSeat)));
    return item;
}

Array<SmartPointer<vnSiteConfigContainer>> PokerStarsInterface::getConfigContainers(SlotContainer& slots)
{
    wxString message;
    // Installation is tested first, so a missing program is not reported as a missing hand history
    // folder. The message stays empty when both tests pass.
    if (!PokerStarsOptions::isInstalled())
        message = "PokerStars does not appear to be installed.";
    else if (!PokerStarsOptions::isSavingHands())
        message = "Velvane was unable to detect the PokerStars hand history directory.  Please make sure that "
                  "PokerStars is configured to save hand histories to your local computer and then browse to and "
                  "select the hand history directory where PokerStars is saving your hands.";
    // detectFolders is handed over as a function and is not called here; only the stored folders
    // are read now.
    vnSiteConfigDirectories* folders =
        new vnSiteConfigDirectories(this, PokerStarsOptions::handHistoryDirectories(), message, &detectFolders);
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, &storeFolders)));

    vnSiteConfigBoolean* autoCenter = new vnSiteConfigBoolean(
        this, "PokerStars Auto Center", "Does PokerStars place you at the bottom seat each time you play?",
        PokerStarsOptions::autoCenter());
    slots.addSlot(autoCenter->sigChanged.connect(new Slot_1_Func<bool>(&autoCenter->sigChanged, &storeAutoCenter)));

    vnSiteConfigBoolean* zoom = new vnSiteConfigBoolean(this, "PokerStars Zoom HUD",
                                                        "Do you wish to enable the HUD for Zoom Poker?",
                                                        PokerStarsOptions::zoomHud());
    slots.addSlot(zoom->sigChanged.connect(new Slot_1_Func<bool>(&zoom->sigChanged, &storeZoomHud)));

    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({folders}))));
    // getConfigPreferredSeat connects its own item to the same slots, so only the items created in
    // this method are connected above.
    pages.add(SmartPointer<vnSiteConfigContainer>(
        new vnSiteConfigContainer(vnSiteConfigItems({autoCenter, getConfigPreferredSeat(slots)}))));
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({zoom}))));
    return pages;
}
