/*
 * Answers a poker site's questions from three constructor values and a set of fixed defaults: no
 * hand history parser, no automatic importer, and a text feeder created anew on each call. The one
 * piece with logic is the folder page. getConfigContainers asks the two virtual hooks for a reader
 * and a writer of directories and passes them to folderPage, which builds the page and connects
 * the writer to its change signal.
 */
#include "Sites/AppClubs/EliteHudInterface.h"

#include "Core/HelpLinks.h"
#include "Core/Signals.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Common/SitePanels.h"

EliteHudInterface::EliteHudInterface(int siteId, const wxString& abbreviation, const wxString& siteName)
    : m_siteId(siteId)
    , m_abbreviation(abbreviation)
    , m_siteName(siteName)
{
}

EliteHudInterface::~EliteHudInterface() = default;

int EliteHudInterface::getSiteID()
{
    return m_siteId;
}

wxString EliteHudInterface::getSiteAbbr()
{
    return m_abbreviation;
}

wxString EliteHudInterface::getSiteName()
{
    return m_siteName;
}

SmartPointer<HandHistory> EliteHudInterface::getHandHistory()
{
    return SmartPointer<HandHistory>();
}

SmartPointer<HandHistoryFeeder> EliteHudInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(m_siteName, 1));
}

int EliteHudInterface::getExportEncoding()
{
    return 1;
}

bool EliteHudInterface::autoStartSuggestion()
{
    return false;
}

SmartPointer<AutoImporter> EliteHudInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>();
}

wxWindow* EliteHudInterface::getConfiguration(wxWindow* parent)
{
    return SitePanels::create(m_siteId, parent);
}

bool EliteHudInterface::supportsAutoImport()
{
    return false;
}

bool EliteHudInterface::hasPreferredSeating()
{
    return false;
}

int EliteHudInterface::preferredSeat(int)
{
    return 1;
}

// A null reader makes folderPage fall back to the directories stored under m_siteName.
EliteHudInterface::DirectoriesReader EliteHudInterface::autoDetectFunction()
{
    return nullptr;
}

// A null writer means folderPage connects nothing, so edits to the list reach no callback from
// here.
EliteHudInterface::DirectoriesWriter EliteHudInterface::directoriesChangedFunction()
{
    return nullptr;
}

wxString EliteHudInterface::converterLink(int siteId)
{
    return LinkManager::getConverterLink(siteId);
}

Array<SmartPointer<vnSiteConfigContainer>> EliteHudInterface::folderPage(SlotContainer& slots,
                                                                         DirectoriesReader reader,
                                                                         DirectoriesWriter writer)
{
    // The reader serves twice: it fills the initial list here, and it is also handed to the page
    // itself.
    vnSiteConfigDirectories* folders = new vnSiteConfigDirectories(
        this, reader ? reader() : EliteHudOptions::handHistoryDirectories(m_siteName), wxString(), reader);
    if (writer)
        slots.addSlot(
            folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, writer)));
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({folders}))));
    return pages;
}

Array<SmartPointer<vnSiteConfigContainer>> EliteHudInterface::getConfigContainers(SlotContainer& slots)
{
    // Both hooks are virtual, so a derived site changes the page by overriding them.
    return folderPage(slots, autoDetectFunction(), directoriesChangedFunction());
}
