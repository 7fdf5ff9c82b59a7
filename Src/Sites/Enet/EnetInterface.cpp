/*
 * Connects the Enet network to the program: it supplies the hand parser and file feeder, pairs a
 * hand with its open table window, builds the folder settings page and runs the automatic import.
 * EnetOptions holds the folder list, which the settings page writes and the importer reads. load
 * must come before getNewFeeders, because it registers the folders with DirectoryMonitor and keeps
 * the ids in m_watchIds, and getNewFeeders asks for files under those ids. As load reads the
 * folder list once, a folder added to the settings later is watched only after another load.
 */
#include "Sites/Enet/EnetInterface.h"

#include "Core/DirectoryMonitor.h"
#include "Core/Signals.h"
#include "Core/StringFunctions.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Common/SiteText.h"
#include "Sites/Enet/EnetHandHistory.h"
#include "Sites/Enet/EnetHandHistoryFeeder.h"
#include "Sites/Enet/EnetOptions.h"

using namespace SiteText;

namespace
{
const char* const kSite = "Enet Network";

// Runs when the settings page signals a changed folder list; passing the list to
// handHistoryDirectories stores it, while the call without arguments reads it.
void storeFolders(Array<wxString> folders)
{
    EnetOptions::handHistoryDirectories(folders);
}

Array<wxString> detectFolders()
{
    return EnetOptions::detectHandHistoryDirectories();
}

// The name before the first " - " and the number between the first two (or after the
// first, when `restWhenLast`).
void nameAndNumber(const wxString& text, bool restWhenLast, wxString& name, int& number)
{
    // "Orion - 5 - NL" gives the name "Orion" and the number 5. "Orion - 5" has no second
    // separator, so its 5 counts only with `restWhenLast`.
    name = trimmed(before(text, " - "));
    number = 0;
    const size_t first = text.find(" - ");
    if (first == wxString::npos)
        return;
    // The 3 is the length of " - ", so the search for the second separator starts right behind the
    // first.
    const wxString rest = text.Mid(first + 3);
    const size_t second = rest.find(" - ");
    wxString digits = second == wxString::npos ? wxString() : rest.Mid(0, second);
    if (digits.empty() && restWhenLast)
        digits = rest;
    number = wxGetAsInt(trimmed(digits), 10, 0);
}
}

int EnetInterface::getSiteID()
{
    return SITE_ID;
}

wxString EnetInterface::getSiteAbbr()
{
    return "ENT";
}

wxString EnetInterface::getSiteName()
{
    return kSite;
}

SmartPointer<HandHistory> EnetInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new EnetHandHistory());
}

SmartPointer<HandHistoryFeeder> EnetInterface::getHandHistoryFeeder()
{
    // The same feeder class also serves a second network, so the network has to be named here.
    return SmartPointer<HandHistoryFeeder>(new EnetHandHistoryFeeder(EnetHandHistoryFeeder::ENET));
}

bool EnetInterface::allowAutoTreatAs(bool)
{
    return false;
}

wxString EnetInterface::getSiteLaunchEXEName(wxString)
{
    return wxString();
}

bool EnetInterface::keepTourneySummaryText()
{
    return true;
}

wxString EnetInterface::getActiveHero()
{
    return wxString();
}

bool EnetInterface::isLobbyOpen()
{
    return false;
}

bool EnetInterface::autoStartSuggestion()
{
    // Called for its side effect of loading the skin data; the answer is false whatever was
    // loaded.
    EnetOptions::loadSkinInfoIfEmpty();
    return false;
}

SmartPointer<AutoImporter> EnetInterface::getAutoImporter()
{
    // The importer keeps this pointer and uses it in every getNewFeeders round, so the site object
    // must outlive it.
    return SmartPointer<AutoImporter>(new EnetAutoImporter(this));
}

wxWindow* EnetInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}

void EnetInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                      Array<WindowManager::window_detail>& windows,
                                      Array<WindowManager::window_detail>& matched,
                                      Array<TableManager::table_detail>& tables)
{
    locate(hand, windows, matched, tables);
}

bool EnetInterface::canOpenTable(int)
{
    return false;
}

bool EnetInterface::supportsAutoImport()
{
    return false;
}

// Appends at most one window and one table entry, both for the first window that fits; without a
// match both lists stay as they were.
void EnetInterface::locate(const HandHistoryDatabase::hand_info& hand,
                           const Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables)
{
    wxString name;
    int number = 0;
    // A table name may end with its number, but a window title must have another " - " after it:
    // table "Orion - 5" fits the window "Orion - 5 - NL", not one titled just "Orion - 5".
    nameAndNumber(hand.table_name, true, name, number);
    if (name.empty())
        name = hand.table_name;
    for (const WindowManager::window_detail& window : windows)
    {
        wxString windowName;
        int windowNumber = 0;
        nameAndNumber(window.window_title, false, windowName, windowNumber);
        // Both parts must agree, since tables that share a name differ only in their number.
        if (windowName != name || windowNumber != number)
            continue;
        matched.add(window);
        TableManager::table_detail table;
        // With 6 seats the layout name starts "Enet Network - 6 max - " and ends with the table
        // type.
        table.layout_names.add(wxString::Format("Enet Network - %d max - %s", hand.max_seats, hand.table_type));
        table.reference_size = wxSize(EnetOptions::TABLE_WIDTH, EnetOptions::TABLE_HEIGHT);
        table.center_points = EnetOptions::centerPoints(hand.max_seats);
        table.preferred_seat = EnetOptions::preferredSeat(hand.max_seats);
        table.window_title = window.window_title;
        table.table_type = hand.table_type;
        table.game = hand.game;
        table.limit = hand.limit;
        table.max_seats = hand.max_seats;
        tables.add(table);
        return;
    }
}

Array<SmartPointer<vnSiteConfigContainer>> EnetInterface::getConfigContainers(SlotContainer& slots)
{
    EnetOptions::loadSkinInfoIfEmpty();
    vnSiteConfigDirectories* folders =
        new vnSiteConfigDirectories(this, EnetOptions::handHistoryDirectories(),
                                    "An Enet Network skin does not appear to be installed.", &detectFolders);
    // Without this connection, edits on the page would not reach EnetOptions through storeFolders.
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, &storeFolders)));
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({folders}))));
    return pages;
}

EnetAutoImporter::EnetAutoImporter(EnetInterface* site)
    : m_site(site)
{
}

EnetAutoImporter::~EnetAutoImporter() = default;

bool EnetAutoImporter::load(wxString& error)
{
    addMessage("Enet Network: Starting auto-import.", STATUS_INFO);
    const Array<wxString> folders = EnetOptions::handHistoryDirectories();
    if (folders.getCount() == 0)
    {
        error = "Enet Network auto-importer needs to be configured.";
        return false;
    }
    for (const wxString& folder : folders)
    {
        const int id = DirectoryMonitor::inst()->monitorDirectory(folder, true);
        // One folder that cannot be watched ends the load, so a true result means that every
        // configured folder is being watched.
        if (id == -1)
        {
            error = "Unable to monitor Enet Network directory: " + folder;
            return false;
        }
        DirectoryMonitor::inst()->addInclusion(id, "*.phh");
        // The feeder opens the ".dhh" beside a record file itself, so it must not be offered as a
        // hand file of its own.
        for (const char* pattern : {"*.dhh", "*.xsl", "*.xml"})
            DirectoryMonitor::inst()->addExclusion(id, pattern);
        DirectoryMonitor::inst()->addInclusion(id, "*.ots");
        DirectoryMonitor::inst()->addInclusion(id, "*.ohh");
        m_watchIds.add(id);
    }
    if (m_watchIds.getCount() == 0)
    {
        error = "Enet Network: No Directories to Monitor";
        return false;
    }
    return true;
}

void EnetAutoImporter::stop()
{
    addMessage("Enet Network: Stopping auto-import.", STATUS_INFO);
    stopWatching();
}

Array<wxString> EnetAutoImporter::getFileNames(wxString& error)
{
    return listWatchedFiles(error);
}

void EnetAutoImporter::getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders)
{
    // The first round offers every file of the folders, later rounds the changed ones.
    Array<wxString> files;
    // The flag is copied before it is cleared because both the choice of files and the message
    // below still need the old value.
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

SmartPointer<HandHistory> EnetAutoImporter::getHandHistory()
{
    return SmartPointer<HandHistory>(new EnetHandHistory());
}
