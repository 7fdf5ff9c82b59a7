/*
 * Answers the host program's questions about the Cereus Network and imports its hands from watched
 * folders. The window finder compares open window titles with a hand's table name and fills in the
 * table details from the first match; it also reads the hero from that title, so getActiveHero
 * gives an empty string until a matched title has named one. The configuration pages write their
 * changes straight into CereusOptions, from which the finder and the importer read them back. The
 * importer has to be loaded before it is asked for feeders: load sets watches on the configured
 * folders, and getNewFeeders turns the files of those watches into feeders.
 */
#include "Sites/Cereus/CereusInterface.h"

#include "Core/DirectoryMonitor.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Signals.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Cereus/CereusHandHistory.h"
#include "Sites/Cereus/CereusOptions.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
// Serves as the displayed name, the selection entry and the word in both the watch rules and the
// importer's monitor message, so a change here reaches all of them together.
const char* const kSite = "Cereus Network";
const char* const kLog = "CereusInterface";

void storeFolders(Array<wxString> folders)
{
    CereusOptions::handHistoryDirectories(folders);
}

// The seat page's signal carries only a table size and a seat, not the skin. Each skin therefore
// needs its own function with this signature, and seatPage gets the right one as its store
// argument.
void storeAbsolute(int seats, int seat)
{
    CereusOptions::preferredSeatAbsolute(seats, seat);
}

void storeUltimateBet(int seats, int seat)
{
    CereusOptions::preferredSeatUltimateBet(seats, seat);
}

Array<wxPoint> points(std::initializer_list<wxPoint> list)
{
    Array<wxPoint> out;
    for (const wxPoint& p : list)
        out.add(p);
    return out;
}

// One skin's preferred-seat page: its title and the seat pictures of 9, 6 and 2 seats.
SmartPointer<vnSiteConfigContainer> seatPage(SiteInterface* site, SlotContainer& slots, int skin, const wxString& title,
                                             void (*store)(int, int))
{
    // Sizes, seats, pictures and markers are parallel lists: entry 0 is the 9-seat table, entry 1
    // the 6-seat and entry 2 the 2-seat one. A new size has to be put at the same position in all
    // four.
    Array<int> sizes;
    Array<int> seats;
    for (int size : {9, 6, 2})
    {
        sizes.add(size);
        seats.add(CereusOptions::preferredSeat(skin, size));
    }
    Array<wxString> pictures;
    pictures.add("Sites/PokerStars/PrefSeatCfg-PokerStars-9m.png");
    pictures.add("Sites/PokerStars/PrefSeatCfg-PokerStars-6m.png");
    pictures.add("Sites/PokerStars/PrefSeatCfg-PokerStars-2m.png");
    Array<Array<wxPoint>> markers;
    // One point per seat, so the lists hold 9, 6 and 2 points to agree with the sizes above.
    markers.add(points({{319, 7}, {417, 53}, {425, 170}, {328, 211}, {227, 210}, {123, 212}, {19, 170}, {23, 53},
                        {128, 7}}));
    markers.add(points({{319, 5}, {434, 122}, {299, 214}, {152, 215}, {6, 122}, {129, 5}}));
    markers.add(points({{434, 122}, {7, 123}}));
    vnSiteConfigPreferredSeat* item =
        new vnSiteConfigPreferredSeat(site, sizes, seats, pictures, markers, wxSize(58, 58), wxString());
    // The raw pointer is still needed here to reach the signal; further down the item is handed to
    // a SmartPointer, which owns it from then on. The connection goes into the caller's slot
    // container.
    slots.addSlot(item->sigChanged.connect(new Slot_2_Func<int, int>(&item->sigChanged, store)));
    Array<SmartPointer<vnSiteConfigBase>> items;
    items.add(SmartPointer<vnSiteConfigBase>(new vnSiteConfigText(site, title, true, true)));
    items.add(SmartPointer<vnSiteConfigBase>(item));
    return SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(items));
}
}

int CereusInterface::getSiteID()
{
    return SITE_ID;
}

wxString CereusInterface::getSiteAbbr()
{
    return "ABS";
}

wxString CereusInterface::getSiteName()
{
    return kSite;
}

// Gives a fresh parser on each call, because a parser keeps the state of the text it is reading
// and may serve one feeder only.
SmartPointer<HandHistory> CereusInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new CereusHandHistory());
}

SmartPointer<HandHistoryFeeder> CereusInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(HandHistoryFeederText::FLAG_DETECT_UTF8));
}

bool CereusInterface::allowAutoTreatAs(bool)
{
    return true;
}

wxString CereusInterface::getSiteLaunchEXEName(wxString)
{
    return wxString();
}

wxString CereusInterface::getActiveHero()
{
    return m_activeHero;
}

// True under the same condition that load checks first: at least one folder is configured.
bool CereusInterface::autoStartSuggestion()
{
    return CereusOptions::handHistoryDirectories().getCount() > 0;
}

// The importer keeps a plain pointer to this object, so the interface has to outlive it.
SmartPointer<AutoImporter> CereusInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new CereusAutoImporter(this));
}

// There is no window to build here; the settings are offered as containers by getConfigContainers.
wxWindow* CereusInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}

// The four arrays grow together, so that one index describes the same entry in each.
void CereusInterface::getSelectionSites(Array<int>& ids, Array<wxString>& names, Array<int>& values1,
                                        Array<int>& values2)
{
    ids.add(2);
    names.add(kSite);
    values1.add(2);
    values2.add(SITE_ID);
}

void CereusInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                        Array<WindowManager::window_detail>& windows,
                                        Array<WindowManager::window_detail>& matched,
                                        Array<TableManager::table_detail>& tables)
{
    // The highest occupied seat later guards the table size taken from the limit text.
    int highest = 0;
    for (const HandHistoryDatabase::player_info& player : hand.players)
        highest = std::max(highest, static_cast<int>(player.seat));
    const bool tournament = !hand.tourney_number.empty();
    wxString handTourney;
    wxString handTable;
    // A tournament hand's table name holds both numbers: "123456-7" gives tournament "123456" and
    // table "7". Without a dash the whole name counts as the tournament and the table stays empty.
    // These parts are used only by the fallback comparison in the loop.
    if (tournament)
    {
        if (has(hand.table_name, "-"))
        {
            handTourney = trimmed(before(hand.table_name, "-"));
            handTable = trimmed(after(hand.table_name, "-"));
        }
        else
            handTourney = trimmed(hand.table_name);
    }
    const wxString upperName = hand.table_name.Upper();
    const WindowManager::window_detail* found = nullptr;
    for (const WindowManager::window_detail& window : windows)
    {
        wxString title = window.window_title;
        const size_t open = title.find('(');
        if (open != wxString::npos)
        {
            // The position found is that of the closing bracket, so close - open + 1 takes in both
            // brackets: 4 and 9 give 6 characters, as in "(Real)". The " - " behind it stays,
            // since the tests below rely on it.
            const size_t close = title.find(") - ", open);
            if (close != wxString::npos)
                title = replaced(title, title.Mid(open, close - open + 1), "");
        }
        // Both sides are compared in upper case, so letter case never decides a match.
        const wxString upper = title.Upper();
        bool match = false;
        if (!tournament)
            match = starts(upper, upperName + " - ");
        else if (has(upperName, "-"))
        {
            // For "123456-7" the title must contain "TABLE 7 - " and begin with "123456, " or
            // "TOURNAMENT 123456 - ". The closing " - " keeps table 7 from matching table 71.
            const wxString afterDash = after(upperName, "-");
            const wxString beforeDash = before(upperName, "-");
            match = has(upper, "TABLE " + afterDash + " - ") &&
                    (starts(upper, beforeDash + ", ") || starts(upper, "TOURNAMENT " + beforeDash + " - "));
        }
        else
            match = has(upper, "TABLE " + upperName + " - ");
        if (!match && tournament)
        {
            // Second chance for tournaments: the numbers are cut out of the title wherever the
            // words "tournament " and "table " stand, so the title need not begin with them. Both
            // numbers must then equal those of the hand.
            const wxString lower = title.Lower();
            const wxString windowTourney = trimmed(between(lower, "tournament ", " - "));
            const wxString windowTable = trimmed(between(lower, "table ", " - "));
            if (!windowTourney.empty())
                logMessage(kLog, wxString::Format("Values: Hand: %s / %s, Wind: %s / %s", handTourney, handTable,
                                                  windowTourney, windowTable));
            if (handTourney == windowTourney && handTable == windowTable)
            {
                match = true;
                logMessage(kLog, wxString::Format("Matched Values: Hand: %s / %s, Wind: %s / %s", handTourney,
                                                  handTable, windowTourney, windowTable));
            }
        }
        if (match)
        {
            // The first matching window wins and the rest are not looked at. The pointer refers
            // into the caller's array, which is left unchanged while it is in use.
            found = &window;
            break;
        }
    }
    // Without a match the output arrays and the remembered hero stay as they were.
    if (!found)
        return;
    logMessage(kLog, "Matched Table: " + hand.table_name + " Window: " + found->window_title);
    matched.add(*found);
    // The limit text is believed only when the seats agree with it: "6 max" with highest seat 6
    // gives 6, but a player in seat 8 leaves the table at 9.
    int seats = 9;
    if (has(hand.limit, "6 max") && highest <= 6)
        seats = 6;
    else if (has(hand.limit, "2 max") && highest <= 2)
        seats = 2;
    // The skin is taken from the window, not from the hand, and then selects the center points,
    // the preferred seat and the layout name.
    const int skin = CereusOptions::currentTableType(*found);
    const wxString skinName = CereusOptions::skinName(skin);
    TableManager::table_detail table;
    table.center_points = CereusOptions::centerPoints(seats, skin, 1);
    table.preferred_seat = CereusOptions::preferredSeat(skin, seats);
    table.reference_size = wxSize(CereusOptions::TABLE_WIDTH, CereusOptions::TABLE_HEIGHT);
    table.window_title = found->window_title;
    table.table_type = hand.table_type;
    table.game = hand.game;
    table.limit = hand.limit;
    table.max_seats = seats;
    // Size, skin and table type are all part of the name, so tables differing in one of them get
    // different layout names.
    table.layout_names.add(wxString::Format("Cereus - %d max - %s - %s", seats, skinName, hand.table_type));
    logMessage(kLog, wxString::Format("Preferred Seat for %s (%d max): %d", skinName, seats, table.preferred_seat));
    tables.add(table);
    // The hero is read from the full title, not from the copy whose bracketed part was cut out.
    // When both phrases occur "Logged in as" wins, being tested last; when neither does, the
    // earlier hero is kept.
    const wxString& title = found->window_title;
    if (has(title, "Good Luck"))
        m_activeHero = trimmed(between(title, "Good Luck ", "!"));
    if (has(title, "Logged in as"))
        m_activeHero = trimmed(after(title, "Logged in as"));
    logMessage(kLog, "Active Hero: " + m_activeHero);
}

// Names and commands stay in step. A skin without a known path, or whose program does not exist,
// is left out, so both arrays may come back with nothing added.
void CereusInterface::getDefaultLaunch(Array<wxString>& names, Array<wxString>& commands)
{
    for (int skin : {CereusOptions::ttUltimateBet, CereusOptions::ttAbsolute})
    {
        const wxString path = CereusOptions::getExecutable(skin);
        if (!path.empty() && Vnx::ApplicationExists(path))
        {
            names.add(skin == CereusOptions::ttUltimateBet ? "UltimateBet" : "Absolute");
            commands.add(path);
        }
    }
}

bool CereusInterface::canOpenTable(int)
{
    return false;
}

void CereusInterface::adjustExportHandHistory(wxString& text)
{
    // The lengths are unsigned: for a shorter text the subtraction below would wrap around to a
    // huge start position.
    if (text.length() < 200)
        return;
    // In a text of 1000 characters the search starts at 800. The hand's own header at the
    // beginning is thus passed over, while a "Stage #" at 950 leaves the first 950 characters.
    const size_t at = text.find("Stage #", text.length() - 200);
    if (at != wxString::npos)
        text = text.Mid(0, at);
}

bool CereusInterface::supportsAutoImport()
{
    return false;
}

Array<SmartPointer<vnSiteConfigContainer>> CereusInterface::getConfigContainers(SlotContainer& slots)
{
    // Tests which folders can be detected, not which are configured, so the notice can appear
    // although folders have been set by hand.
    const bool installed = CereusOptions::detectHandHistoryDirectories().getCount() > 0;
    vnSiteConfigDirectories* folders =
        new vnSiteConfigDirectories(this, CereusOptions::handHistoryDirectories(),
                                    installed ? wxString() : wxString("No Cereus Network skins appear to be installed."),
                                    &CereusOptions::detectHandHistoryDirectories);
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, &storeFolders)));
    Array<SmartPointer<vnSiteConfigBase>> first;
    first.add(SmartPointer<vnSiteConfigBase>(folders));
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(first)));
    pages.add(seatPage(this, slots, CereusOptions::ttAbsolute, "Preferred Seating for Absolute Poker", &storeAbsolute));
    pages.add(seatPage(this, slots, CereusOptions::ttUltimateBet, "Preferred Seating for Ultimate Bet", &storeUltimateBet));
    return pages;
}

CereusAutoImporter::CereusAutoImporter(CereusInterface* site)
    : m_site(site)
{
}

CereusAutoImporter::~CereusAutoImporter() = default;

bool CereusAutoImporter::load(wxString& error)
{
    // Checks run before any watching: with no folder configured, or when validation fails, load
    // returns false and watchFolders is not reached.
    Array<wxString> folders = CereusOptions::handHistoryDirectories();
    if (folders.getCount() == 0)
    {
        error = "Cereus Network auto-importer needs to be configured.";
        return false;
    }
    if (!validateDirectories(m_site, folders, error))
        return false;
    WatchRules rules;
    rules.monitorWord = kSite;
    rules.siteName = kSite;
    rules.inclusions.add("*.txt");
    rules.inclusions.add("*.ots");
    rules.inclusions.add("*.ohh");
    return watchFolders(rules, folders, error);
}

void CereusAutoImporter::stop()
{
    addMessage("Cereus Network: Stopping auto-import.", STATUS_INFO);
    stopWatching();
}

Array<wxString> CereusAutoImporter::getFileNames(wxString& error)
{
    return listWatchedFiles(error);
}

void CereusAutoImporter::getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders)
{
    // The first round offers every file of the folders, later rounds the changed ones.
    Array<wxString> files;
    // The flag is copied before it is cleared, as both the file loop and the monitor message below
    // still need to know whether this is the first round.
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

SmartPointer<HandHistory> CereusAutoImporter::getHandHistory()
{
    return SmartPointer<HandHistory>(new CereusHandHistory());
}
