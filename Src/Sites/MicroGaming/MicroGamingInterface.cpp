/*
 * Connects the MicroGaming site to the rest of the program: it hands out the site's hand history,
 * feeder, importer and settings pages, finds the windows of a hand's table and gives tournaments
 * their numbers. The settings pages write changes to MicroGamingOptions through small slot
 * functions, and the window search and the importer read those same options. The importer copies
 * the store paths in load() and turns a path into a feeder in getNewFeeders() once its file
 * exists, so load() has to run first. Tournament numbers come from m_tourneys, a list that
 * generateUniqueTourneyNo() and endTourney() share under m_lock.
 */
#include "Sites/MicroGaming/MicroGamingInterface.h"

#include <wx/file.h>

#include "Core/Log.h"
#include "Core/DirectoryMonitor.h"
#include "Core/Signals.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/SiteConfig.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Sites/Common/SiteText.h"
#include "Sites/MicroGaming/MicroGamingHandHistory.h"
#include "Sites/MicroGaming/MicroGamingHandHistoryFeeder.h"
#include "Sites/MicroGaming/MicroGamingOptions.h"

using namespace SiteText;

namespace
{
// Seconds of the local clock's face since 1 January 1970: summer time and the zone the
// program runs in never move a tournament's number.
long long wallSeconds(const wxDateTime& local)
{
    const wxDateTime::Tm tm = local.GetTm(wxDateTime::Local);
    // Days from the civil date (proleptic Gregorian calendar).
    long long y = tm.year;
    // wxDateTime counts months from 0, while the formula below needs January as 1.
    const int m = static_cast<int>(tm.mon) + 1;
    // The year is taken to start in March, so January and February belong to the year before. The
    // leap day then falls at the very end of a year and shifts no other month.
    y -= m <= 2;
    // An era is a block of 400 years, after which the calendar repeats. Division truncates toward
    // zero, so a negative year is lowered by 399 first: year -1 gives -400 / 400 = era -1, which
    // keeps yoe between 0 and 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // Day of the March-based year, from 0. With March as month 0, 1 March gives 2 / 5 = 0 and 1
    // January gives (153 * 10 + 2) / 5 = 306.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + tm.mday - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in an era, and 719468 moves day 0 to 1 January 1970. That date
    // checks it: era 4, yoe 369 and doy 306 give doe 135080, and 584388 + 135080 - 719468 = 0.
    const long long days = era * 146097 + doe - 719468;
    return days * 86400 + tm.hour * 3600 + tm.min * 60 + tm.sec;
}
}

MicroGamingInterface::~MicroGamingInterface() = default;

int MicroGamingInterface::getSiteID()
{
    return SITE_ID;
}

wxString MicroGamingInterface::getSiteAbbr()
{
    return "PNL";
}

wxString MicroGamingInterface::getSiteName()
{
    return "MicroGaming";
}

wxString MicroGamingInterface::getSiteDisplayName()
{
    return "MicroGaming (MPN)";
}

SmartPointer<HandHistory> MicroGamingInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new MicroGamingHandHistory());
}

SmartPointer<HandHistoryFeeder> MicroGamingInterface::getHandHistoryFeeder()
{
    // The false makes this a feeder for a load by hand; MicroGamingAutoImporter::getNewFeeders()
    // passes true.
    return SmartPointer<HandHistoryFeeder>(new MicroGamingHandHistoryFeeder(false));
}

bool MicroGamingInterface::allowAutoTreatAs(bool)
{
    return true;
}

int MicroGamingInterface::getExportEncoding()
{
    return 1;
}

bool MicroGamingInterface::isLobbyOpen()
{
    return false;
}

bool MicroGamingInterface::autoStartSuggestion()
{
    // Suggests the auto-start as soon as the options list at least one store.
    return MicroGamingOptions::handHistoryDatabases().getCount() > 0;
}

SmartPointer<AutoImporter> MicroGamingInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new MicroGamingAutoImporter(this));
}

void MicroGamingInterface::getSelectionSites(Array<int>& ids, Array<wxString>& names, Array<int>& values1,
                                             Array<int>& values2)
{
    // The four arrays run in parallel, so exactly one entry goes into each.
    ids.add(64);
    names.add(getSiteName());
    values1.add(-1);
    values2.add(getSiteID());
}

void MicroGamingInterface::getDefaultLaunch(Array<wxString>&, Array<wxString>&)
{
}

void MicroGamingInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                             Array<WindowManager::window_detail>& windows,
                                             Array<WindowManager::window_detail>& matched,
                                             Array<TableManager::table_detail>& tables)
{
    locate(hand, windows, matched, tables);
}

// Builds a search key from the hand, then walks all windows. Every window that fits adds one entry
// to matched and one to tables, so the two grow in step and several windows can fit one hand.
void MicroGamingInterface::locate(const HandHistoryDatabase::hand_info& hand,
                                  Array<WindowManager::window_detail>& windows,
                                  Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables)
{
    const bool cash = hand.table_type == "Cash";
    const bool tournament = hand.table_type == "Tournament";
    wxString cashKey;
    wxString tableKey;
    wxString numberKey;
    if (cash)
    {
        wxString name = hand.table_name;
        if (has(name, "Anonymous"))
        {
            // Cuts an anonymous table's name at its last blank or opening bracket, together with
            // the character in front of it: "Foo (Anonymous)" has the bracket at 4, and Mid(0, 3)
            // leaves "Foo". The test for p > 0 keeps p - 1 from wrapping round.
            size_t p = wxString::npos;
            for (size_t i = name.length(); i-- > 0;)
                if (name[i] == ' ' || name[i] == '(')
                {
                    p = i;
                    break;
                }
            if (p != wxString::npos && p > 0)
                name = name.Mid(0, p - 1);
        }
        // The blank in front and the " [" behind tie the key to the end of the name: "Foo" does
        // not fit a title with "Foo 2 [".
        cashKey = " " + name + " [";
    }
    else if (tournament)
    {
        // The key is the text before the last "[". When that is empty, because there is no bracket
        // or it comes first, the part from "Table " on is used instead.
        const size_t bracket = hand.table_name.rfind('[');
        tableKey = bracket == wxString::npos ? wxString() : hand.table_name.Mid(0, bracket);
        if (tableKey.empty() && has(hand.table_name, "Table "))
            tableKey = "Table " + after(hand.table_name, "Table ");
        numberKey = hand.tourney_number;
        // A tournament window is recognised by table and number together, so with either one
        // missing the search ends here and both result arrays stay as they were.
        if (tableKey.empty() || numberKey.empty())
        {
            logMessage("Microgaming", wxString::Format("Invalid Tourney Table: %s, Tourney No: %s", hand.table_name,
                                                       hand.tourney_number));
            return;
        }
    }
    for (WindowManager::window_detail& window : windows)
    {
        const wxString& title = window.window_title;
        // A table key alone can recur in another tournament, hence the second test on the number.
        const bool fits = tournament ? has(title, tableKey) && has(title, numberKey) : has(title, cashKey);
        if (!fits)
            continue;
        matched.add(window);
        int size;
        // The first size that fits wins, from the hand's limit or the window's title, so the order
        // of the tests counts. With no hint at all a cash table is taken as 9 seats and any other
        // as 10.
        if (has(hand.limit, "8 max") || has(title, "8 Seat"))
            size = 8;
        else if (has(hand.limit, "6 max") || has(title, "6 Seat"))
            size = 6;
        else if (has(hand.limit, "5 max") || has(title, "5 Seat"))
            size = 5;
        else if (has(hand.limit, "2 max") || has(title, "2 Seat"))
            size = 2;
        else if (cash)
            size = 9;
        else if (has(title, "9 Seat"))
            size = 9;
        else
            size = 10;
        const int ratio = window.width > 0 ? window.height / window.width : 0;
        TableManager::table_detail table;
        table.layout_names.add(wxString::Format("MicroGaming - %d max - %s", size, hand.table_type));
        table.reference_size = ratio == 1 ? wxSize(802, 632) : ratio >= 2 ? wxSize(513, 637) : wxSize(1069, 632);
        table.center_points = MicroGamingOptions::centerPoints(size);
        table.preferred_seat = MicroGamingOptions::preferredSeat(size);
        table.window_title = title;
        table.table_type = hand.table_type;
        table.game = hand.game;
        table.limit = hand.limit;
        table.max_seats = size;
        table.option_bits[2] = true; // 0x08
        table.option_bits[4] = true; // 0x20
        table.option_bits[5] = true; // 0x40
        table.overlay_bit0 = false;
        table.anonymous = hand.anonymous;
        tables.add(table);
    }
}

wxWindow* MicroGamingInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}

bool MicroGamingInterface::verifyTableWindow(const HandHistoryDatabase::hand_info& hand)
{
    // True just for the anonymous tables, whose name locate() shortens before it searches.
    return has(hand.table_name, "Anonymous");
}

bool MicroGamingInterface::canOpenTable(int)
{
    return false;
}

bool MicroGamingInterface::hasUniqueTourneyIds()
{
    // The site's own number can come up again for another tournament; generateUniqueTourneyNo()
    // builds one that tells them apart.
    return false;
}

bool MicroGamingInterface::supportsAutoImport()
{
    return false;
}

namespace
{
// Slot target of the databases page: passes the changed list to the overload that stores it, while
// the one without an argument reads it.
void storeDatabases(Array<wxString> paths)
{
    MicroGamingOptions::handHistoryDatabases(paths);
}

void storeDirectories(Array<wxString> folders)
{
    MicroGamingOptions::handHistoryDirectories(folders);
}

void storeSeat(int size, int seat)
{
    MicroGamingOptions::preferredSeat(size, seat);
}

const char* const kNotInstalled = "No MicroGaming skins appear to be installed.";
}

vnSiteConfigPreferredSeat* MicroGamingInterface::getConfigPreferredSeat(SlotContainer& slots)
{
    struct picture
    {
        int size;
        const char* file;
        // Holds as many points as the picture has seats, so a new picture needs exactly `size` of
        // them.
        std::vector<wxPoint> points;
    };
    const std::vector<picture> pictures = {
        {10, "Sites/MPN/PrefSeatCfg-MPN-10m.png",
         {{321, -3}, {435, 37}, {448, 157}, {321, 231}, {221, 229}, {120, 229}, {-3, 154}, {12, 36}, {120, -3}, {221, -3}}},
        {9, "Sites/MPN/PrefSeatCfg-MPN-9m.png",
         {{321, -3}, {435, 37}, {448, 157}, {321, 231}, {221, 229}, {120, 229}, {-3, 154}, {12, 36}, {120, -3}}},
        {8, "Sites/MPN/PrefSeatCfg-MPN-8m.png",
         {{321, -3}, {435, 37}, {448, 157}, {221, 229}, {-3, 154}, {12, 36}, {120, -3}, {221, -3}}},
        {6, "Sites/MPN/PrefSeatCfg-MPN-6m.png", {{435, 37}, {448, 157}, {221, 229}, {-3, 154}, {12, 36}, {221, -3}}},
        {2, "Sites/MPN/PrefSeatCfg-MPN-2m.png", {{221, 229}, {221, -3}}},
    };
    Array<int> sizes;
    Array<int> seats;
    Array<wxString> files;
    Array<Array<wxPoint>> layouts;
    // Spreads each picture over four parallel arrays; index i must mean the same table size in all
    // of them.
    for (const picture& p : pictures)
    {
        sizes.add(p.size);
        seats.add(MicroGamingOptions::preferredSeat(p.size));
        files.add(p.file);
        Array<wxPoint> points;
        for (const wxPoint& point : p.points)
            points.add(point);
        layouts.add(points);
    }
    vnSiteConfigPreferredSeat* item =
        new vnSiteConfigPreferredSeat(this, sizes, seats, files, layouts, wxSize(58, 58), wxString());
    slots.addSlot(item->sigChanged.connect(new Slot_2_Func<int, int>(&item->sigChanged, &storeSeat)));
    return item;
}

Array<SmartPointer<vnSiteConfigContainer>> MicroGamingInterface::getConfigContainers(SlotContainer& slots)
{
    vnSiteConfigDatabases* databases = new vnSiteConfigDatabases(
        this, MicroGamingOptions::handHistoryDatabases(), kNotInstalled, &MicroGamingOptions::detectHandHistoryDatabases);
    slots.addSlot(
        databases->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&databases->sigChanged, &storeDatabases)));
    vnSiteConfigDirectories* folders = new vnSiteConfigDirectories(this, Array<wxString>(), kNotInstalled,
                                                                   &MicroGamingOptions::detectHandHistoryDirectories);
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, &storeDirectories)));
    vnSiteConfigPreferredSeat* seat = getConfigPreferredSeat(slots);
    slots.addSlot(seat->sigChanged.connect(new Slot_2_Func<int, int>(&seat->sigChanged, &storeSeat)));

    Array<SmartPointer<vnSiteConfigContainer>> pages;
    // Puts each item on a page of its own, in this order. The raw pointers pass to a SmartPointer
    // here, so the signals are connected before this loop.
    for (vnSiteConfigBase* item : std::initializer_list<vnSiteConfigBase*>{databases, folders, seat})
    {
        Array<SmartPointer<vnSiteConfigBase>> items;
        items.add(SmartPointer<vnSiteConfigBase>(item));
        pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(items)));
    }
    return pages;
}

// ---- The auto-importer -----------------------------------------------------------------

MicroGamingAutoImporter::MicroGamingAutoImporter(MicroGamingInterface* site)
    : m_site(site)
{
}

MicroGamingAutoImporter::~MicroGamingAutoImporter() = default;

// Runs one whole cycle: load(), the files of the watched folders, stop(). As load() refills
// m_pending, a call here also resets what getNewFeeders() will look at.
Array<wxString> MicroGamingAutoImporter::getFileNames(wxString& error)
{
    Array<wxString> files;
    if (load(error))
    {
        for (int watch : m_watches)
            for (const wxString& file : DirectoryMonitor::inst()->getAllFiles(watch, true))
                files.add(file);
        stop();
    }
    return files;
}

bool MicroGamingAutoImporter::load(wxString&)
{
    addMessage("Microgaming: Starting auto-import.", STATUS_INFO);
    // Replaces the list rather than adding to it, so paths already served are offered again after
    // each load().
    m_pending = MicroGamingOptions::handHistoryDatabases();
    return true;
}

void MicroGamingAutoImporter::stop()
{
    addMessage("Microgaming: Stopping auto-import.", STATUS_INFO);
}

void MicroGamingAutoImporter::getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders)
{
    Array<wxString> ready;
    // Runs backwards because removeAt() shifts the entries behind i, which have been visited
    // already. The path is copied to `ready` before it is removed. A store whose file does not
    // exist yet stays in m_pending for the next call.
    for (int i = m_pending.getCount(); i-- > 0;)
        if (wxFile::Exists(m_pending[i]))
        {
            ready.add(m_pending[i]);
            m_pending.removeAt(i);
        }
    for (const wxString& path : ready)
    {
        SmartPointer<HandHistoryFeeder> feeder(new MicroGamingHandHistoryFeeder(true));
        wxString error;
        if (feeder->loadFile(path, false, error))
        {
            addMessage("Microgaming: Loading hand history file: " + path, STATUS_INFO);
            feeders.add(feeder);
        }
        else
            addMessage("Microgaming: Unable to load hand history file: " + path, STATUS_ERROR);
    }
}

SmartPointer<HandHistory> MicroGamingAutoImporter::getHandHistory()
{
    return SmartPointer<HandHistory>(new MicroGamingHandHistory());
}

void MicroGamingInterface::endTourney(wxString& tourneyNumber)
{
    // The same lock as in generateUniqueTourneyNo(), which may add to the list or change an entry
    // meanwhile. A number not in the list changes nothing.
    std::lock_guard<std::mutex> hold(m_lock);
    for (unique_tourney& tourney : m_tourneys)
        if (tourney.uniqueNumber == tourneyNumber)
        {
            tourney.ended = true;
            break;
        }
}

// Returns the number of a known tournament the hand can belong to, or makes a new one. The first
// entry that fits wins, in the order they were made.
wxString MicroGamingInterface::generateUniqueTourneyNo(wxString siteNumber, wxString dateText, double bigBlind,
                                                       bool reuseEnded)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_baseDate.IsValid())
        m_baseDate = wxDateTime(1, wxDateTime::Jan, 2003, 0, 0, 0);
    wxDateTime handTime;
    // A text the free-form reading cannot take counts as the base date, so that the hand
    // still gets a number of its own tournament.
    if (!handTime.ParseDateTime(dateText) || !handTime.IsValid())
        handTime = m_baseDate;
    for (unique_tourney& tourney : m_tourneys)
    {
        // Blinds never fall within a tournament: after a hand at 200, one at 100 belongs to
        // another, while 200 or 400 may continue it. An ended tournament counts only with
        // reuseEnded.
        if (tourney.siteNumber != siteNumber || tourney.bigBlind > bigBlind || (tourney.ended && !reuseEnded))
            continue;
        // Whole minutes since the tournament's latest hand: after 20:00:00, a hand at 20:15:59
        // gives 959 / 60 = 15 and still fits, one at 20:16:00 gives 16 and does not.
        if ((wallSeconds(handTime) - wallSeconds(tourney.lastSeen)) / 60 >= 16)
            continue;
        // The limit runs from the latest matched hand, not the first, so a long tournament keeps
        // its number while its hands keep coming.
        tourney.lastSeen = handTime;
        tourney.bigBlind = bigBlind;
        return tourney.uniqueNumber;
    }
    unique_tourney made;
    // The new number is the site's number followed by the minutes since the base date. Site number
    // "77" at 00:05 on 2 January 2003 gives 1440 + 5 = 1445, hence "771445".
    const long long minutes = (wallSeconds(handTime) - wallSeconds(m_baseDate)) / 60;
    made.uniqueNumber = siteNumber + wxString::Format("%d", static_cast<int>(minutes));
    made.siteNumber = siteNumber;
    made.lastSeen = handTime;
    made.bigBlind = bigBlind;
    m_tourneys.push_back(made);
    return made.uniqueNumber;
}
