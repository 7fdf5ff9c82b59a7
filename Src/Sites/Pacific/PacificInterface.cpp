#include "Sites/Pacific/PacificInterface.h"

#include "Core/Signals.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Common/SitePanels.h"
#include "Sites/Common/WatchedFolderImporter.h"
#include "Sites/Pacific/PacificHandHistory.h"
#include "Sites/Pacific/PacificOptions.h"

const int PacificInterface::PREFERRED_SEAT_SIZES[7] = {10, 9, 8, 6, 5, 4, 2};

namespace
{
void storeFolders(Array<wxString> folders)
{
    PacificOptions::handHistoryDirectories(folders);
}

Array<wxString> detectFolders()
{
    return Array<wxString>();
}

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
    return SiteInterface::getAutoImporter();
}

wxWindow* PacificInterface::getConfiguration(wxWindow* parent)
{
    return SitePanels::create(SITE_ID, parent);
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
    for (const int size : PREFERRED_SEAT_SIZES)
    {
        sizes.add(size);
        pictures.add(wxString::Format("Sites/888/PrefSeatCfg-888-%dm.png", size));
        seats.add(PacificOptions::preferredSeat(size));
        layout.add(Array<wxPoint>());
    }
    vnSiteConfigPreferredSeat* item =
        new vnSiteConfigPreferredSeat(this, sizes, seats, pictures, layout, wxSize(70, 40), wxString());
    slots.addSlot(item->sigChanged.connect(new Slot_2_Func<int, int>(&item->sigChanged, &storeSeat)));
    return item;
}

Array<SmartPointer<vnSiteConfigContainer>> PacificInterface::getConfigContainers(SlotContainer& slots)
{
    vnSiteConfigDirectories* folders =
        new vnSiteConfigDirectories(this, PacificOptions::handHistoryDirectories(), wxString(), &detectFolders);
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, &storeFolders)));
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({folders}))));
    return pages;
}
