/*
 * Joins the site to the program: it hands out parsers and feeders, keeps the history folder in the
 * settings, and finds the client window that belongs to a hand so that the HUD can be placed on
 * it. The setup item writes a changed folder through storeFolder, and the importer reads the same
 * setting when it loads. load starts the watch on the folder and getNewFeeders turns the files
 * found there into feeders, so load has to succeed first.
 */
#include "Sites/Bodog/BodogInterface.h"

#include <wx/filename.h>

#include "Core/DirectoryMonitor.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/Signals.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Bodog/BodogHandHistory.h"
#include "Sites/Bodog/BodogOptions.h"

const char* const BodogInterface::GROUP = "Site.Bodog";

namespace
{
const char* const kSite = "Bodog";

// Receives sigChanged of the setup item; going through the setter means that a cleared field is
// stored as a mark rather than as empty text.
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

bool BodogInterface::supportsAutoImport()
{
    return false;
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
    // The connection is added to the caller's slots, and a changed folder is written at once, with
    // no separate save step here.
    slots.addSlot(folder->sigChanged.connect(new Slot_1_Func<const wxString&>(&folder->sigChanged, &storeFolder)));
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({folder}))));
    return pages;
}

void BodogInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                       Array<WindowManager::window_detail>& windows,
                                       Array<WindowManager::window_detail>& matched,
                                       Array<TableManager::table_detail>& tables)
{
    const wxString name = hand.table_name;
    wxString second;
    const size_t comma = name.find(", ");
    if (comma != wxString::npos)
        second = name.substr(comma + 2);
    WindowManager::window_detail* found = nullptr;
    // For a hand at "Oslo, Table 3" a title that begins with "Oslo, Table 3" or with "Table 3" is
    // accepted. found points into the caller's array, so the assigned mark set below shows there
    // as well as in what is added to matched.
    for (WindowManager::window_detail& window : windows)
        if (window.window_title.StartsWith(name) || (comma != wxString::npos && window.window_title.StartsWith(second)))
        {
            found = &window;
            break;
        }
    if (!found)
        return;
    found->assigned = true;
    matched.add(*found);
    // A size written in the limit text outranks max_seats: "$2 NL (6 max)" gives 6 seats, and with
    // them preferred seat 4.
    int seats = hand.max_seats;
    if (hand.limit.Contains("10 max"))
        seats = 10;
    else if (hand.limit.Contains("9 max"))
        seats = 9;
    else if (hand.limit.Contains("6 max"))
        seats = 6;
    TableManager::table_detail table;
    table.center_points = BodogOptions::centerPoints(seats);
    // The centre points are positions within this window size, so the two have to change together.
    table.reference_size = wxSize(794, 570);
    table.preferred_seat = seats == 6 ? 4 : 5;
    table.window_title = found->window_title;
    table.table_type = hand.table_type;
    table.game = hand.game;
    table.limit = hand.limit;
    table.max_seats = seats;
    // A tournament table may be treated as 10, 9 or 6 max.
    const bool tournament = !hand.tourney_number.empty();
    table.option_bits[0] = tournament;
    table.option_bits[1] = tournament;
    table.option_bits[4] = tournament;
    table.layout_names.add(wxString::Format("Bodog - %d max - %s", seats, hand.table_type));
    tables.add(table);
    logMessage("BodogInterface", "Found Table: " + table.window_title);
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

// Both ways to fail leave a text in error and add no id to m_watchIds. The folder is created with
// its missing parents before it is watched, and the file filter needs the id that monitorDirectory
// returns.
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
    // The first pass takes the files already in the folder, later passes those that getNewFiles
    // reports. The flag is cleared before the loop while its old value stays in first, so one pass
    // uses the same source for all ids.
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
    // A new parser per call, because a parser carries the state of the hand it is reading.
    return SmartPointer<HandHistory>(new BodogHandHistory());
}
