#include "Sites/MicroGame/MGInterface.h"

#include "Core/Signals.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Common/SitePanels.h"
#include "Sites/MicroGame/MGAutoImporter.h"
#include "Sites/MicroGame/MGHandHistory.h"
#include "Sites/MicroGame/MGOptions.h"

namespace
{
void storeFolders(Array<wxString> folders)
{
    MGOptions::handHistoryDirectories(folders);
}

Array<wxString> detectFolders()
{
    return MGOptions::detectHandHistoryDirectories();
}
}

int MGInterface::getSiteID()
{
    return SITE_ID;
}

wxString MGInterface::getSiteAbbr()
{
    return "MG";
}

wxString MGInterface::getSiteName()
{
    return "MicroGame";
}

wxString MGInterface::getSiteDisplayName()
{
    return "People's Poker";
}

SmartPointer<HandHistory> MGInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new MGHandHistory());
}

SmartPointer<HandHistoryFeeder> MGInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(HandHistoryFeederText::FLAG_DETECT_UTF8));
}

bool MGInterface::allowAutoTreatAs(bool)
{
    return false;
}

wxString MGInterface::getSiteLaunchEXEName(wxString)
{
    return wxString();
}

bool MGInterface::autoStartSuggestion()
{
    return MGOptions::handHistoryDirectories().getCount() > 0;
}

SmartPointer<AutoImporter> MGInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new MGAutoImporter(this));
}

wxWindow* MGInterface::getConfiguration(wxWindow* parent)
{
    return SitePanels::create(SITE_ID, parent);
}

bool MGInterface::canOpenTable(int)
{
    return false;
}

void MGInterface::adjustExportHandHistory(wxString& text)
{
    const int start = static_cast<int>(text.length()) - 200;
    if (start < 0)
        return;
    const size_t at = text.find("Stage #", static_cast<size_t>(start));
    if (at != wxString::npos)
        text = text.Left(at);
}

Array<SmartPointer<vnSiteConfigContainer>> MGInterface::getConfigContainers(SlotContainer& slots)
{
    const wxString note = MGOptions::isInstalled() ? wxString() : wxString("No MicroGame skins appear to be installed.");
    vnSiteConfigDirectories* folders =
        new vnSiteConfigDirectories(this, MGOptions::handHistoryDirectories(), note, &detectFolders);
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, &storeFolders)));
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({folders}))));
    return pages;
}
