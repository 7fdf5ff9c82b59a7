#include "Sites/Bodog/BodogInterface.h"

#include <wx/filename.h>

#include "Core/DirectoryMonitor.h"
#include "Core/Settings/Options.h"
#include "Core/Signals.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Bodog/BodogHandHistory.h"

const char* const BodogInterface::GROUP = "Site.Bodog";

namespace
{
const char* const kSite = "Bodog";

void storeFolder(const wxString& folder)
{
    BodogInterface::handHistoryDirectory(folder);
}
}

int BodogInterface::getSiteID()
{
    return SITE_ID;
}

wxString BodogInterface::getSiteAbbr()
{
    return "BDG";
}

wxString BodogInterface::getSiteName()
{
    return kSite;
}

SmartPointer<HandHistory> BodogInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new BodogHandHistory());
}

SmartPointer<HandHistoryFeeder> BodogInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(HandHistoryFeederText::FLAG_DETECT_UTF8));
}

bool BodogInterface::autoStartSuggestion()
{
    return false;
}

SmartPointer<AutoImporter> BodogInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new BodogAutoImporter(this));
}

wxWindow* BodogInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}

Array<SmartPointer<vnSiteConfigContainer>> BodogInterface::getConfigContainers(SlotContainer& slots)
{
    vnSiteConfigDirectory* folder = new vnSiteConfigDirectory(this, handHistoryDirectory(),
                                                              "Bodog does not appear to be installed.",
                                                              &BodogInterface::detectHandHistoryDirectory);
    slots.addSlot(folder->sigChanged.connect(new Slot_1_Func<const wxString&>(&folder->sigChanged, &storeFolder)));
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({folder}))));
    return pages;
}

wxString BodogInterface::handHistoryDirectory()
{
    const wxString value = Options::getString(GROUP, "HandHistoryDirectory", wxString());
    return value == "-" || value == "-;" ? wxString() : value;
}

void BodogInterface::handHistoryDirectory(const wxString& folder)
{
    Options::setString(GROUP, "HandHistoryDirectory", folder.empty() ? wxString("-") : folder);
}

wxString BodogInterface::detectHandHistoryDirectory()
{
    return wxString();
}

BodogAutoImporter::BodogAutoImporter(BodogInterface* site)
    : m_site(site)
{
}

BodogAutoImporter::~BodogAutoImporter() = default;

bool BodogAutoImporter::load(wxString& error)
{
    addMessage("Bodog: Starting auto-import.", STATUS_INFO);
    const wxString folder = BodogInterface::handHistoryDirectory();
    if (folder.empty())
    {
        error = "Bodog auto-importer needs to be configured.";
        return false;
    }
    if (!wxDirExists(folder))
        wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    const int id = DirectoryMonitor::inst()->monitorDirectory(folder, true);
    if (id == -1)
    {
        error = "Unable to monitor Bodog directory: " + folder;
        return false;
    }
    DirectoryMonitor::inst()->addInclusion(id, "*.txt");
    m_watchIds.add(id);
    return true;
}

void BodogAutoImporter::stop()
{
    addMessage("Bodog: Stopping auto-import.", STATUS_INFO);
    stopWatching();
}

Array<wxString> BodogAutoImporter::getFileNames(wxString& error)
{
    return listWatchedFiles(error);
}

void BodogAutoImporter::getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders)
{
    Array<wxString> files;
    const bool first = m_firstPass;
    m_firstPass = false;
    for (int id : m_watchIds)
        for (const wxString& file :
             first ? DirectoryMonitor::inst()->getAllFiles(id, true) : DirectoryMonitor::inst()->getNewFiles(id))
            files.add(file);
    if (first)
        addMonitorMessage(kSite, files.getCount(), 0);
    loadFeeders(m_site, kSite, files, feeders);
}

SmartPointer<HandHistory> BodogAutoImporter::getHandHistory()
{
    return SmartPointer<HandHistory>(new BodogHandHistory());
}
