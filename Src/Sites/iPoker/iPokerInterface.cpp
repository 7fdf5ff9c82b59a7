/*
 * Ties the iPoker network into the program: fixed site facts, factories for the parser, feeder and
 * auto importer, the configuration pages and the handling of re-entered tournaments. Settings and
 * folder searches are passed on to iPokerOptions and iPokerCommon. The state kept here is a static
 * list of detected tournament numbers, shared by all instances and guarded by one mutex. preImport
 * empties that list, so it has to run before an import's numbers are reported. postTourneyDetect
 * then compares a reported number with the recorded ones and renames a stored summary once both
 * halves of a pair have turned up.
 */
#include "Sites/iPoker/iPokerInterface.h"

#include "Core/Log.h"
#include "Core/Signals.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/iPoker/iPokerAutoImporter.h"
#include "Database/Connection.h"
#include "Database/Lookups/LookupManager.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "Sites/Common/SitePanels.h"
#include "Sites/iPoker/iPokerHandHistory.h"
#include "Sites/iPoker/iPokerHandHistoryFeeder.h"
#include "Sites/iPoker/iPokerOptions.h"
#include "Sites/iPoker/iPokerTableLocate.h"

// Holds the numbers in order of arrival. A number that completes a pair is not added, and one
// reported twice without its partner stands here twice.
Array<wxString> iPokerInterface::sm_tourneyDetected;
std::mutex iPokerInterface::sm_tourneyDetected_cs;

int iPokerInterface::getSiteID()
{
    return SITE_ID;
}

wxString iPokerInterface::getSiteAbbr()
{
    return "IPN";
}

wxString iPokerInterface::getSiteName()
{
    return "iPoker";
}

wxString iPokerInterface::getSiteDisplayName()
{
    return "iPoker Network";
}

SmartPointer<HandHistory> iPokerInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new iPokerHandHistory());
}

SmartPointer<HandHistoryFeeder> iPokerInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new iPokerHandHistoryFeeder());
}

bool iPokerInterface::allowAutoTreatAs(bool)
{
    return true;
}

bool iPokerInterface::ignoreSeatNumberTreatAs(bool)
{
    return true;
}

int iPokerInterface::getExportEncoding()
{
    return 1;
}

bool iPokerInterface::keepTourneySummaryText()
{
    return true;
}

Array<int> iPokerInterface::standardSeats(int seats)
{
    // Indexed by seats - 2: a table of 6 takes the fifth list, seats 1, 3, 5, 6, 8 and 10. Keep
    // the lists in step with kBuiltInPoints in iPokerOptions.cpp, whose rows for 2 to 9 players
    // hold a real point at exactly these positions.
    static const std::vector<std::vector<int>> lists = {
        {3, 8}, {3, 6, 10}, {2, 4, 7, 9}, {1, 3, 5, 7, 9}, {1, 3, 5, 6, 8, 10}, {1, 3, 4, 6, 8, 9, 10},
        {1, 2, 4, 5, 6, 7, 9, 10}, {1, 2, 3, 4, 5, 6, 8, 9, 10}};
    Array<int> result;
    // The check protects the index: sizes 1 and 10 would fall outside the eight lists, so they
    // give an empty array instead.
    if (seats >= 2 && seats <= 9)
        for (int seat : lists[static_cast<size_t>(seats - 2)])
            result.add(seat);
    return result;
}

Array<int> iPokerInterface::getStandardSeatMapping(const HandHistoryDatabase::hand_info& hand, int seats)
{
    // The range is tested here too because standardSeats answers other sizes with an empty array.
    // A table of 10 therefore goes to the base class mapping.
    if (seats >= 2 && seats <= 9)
        return standardSeats(seats);
    return SiteInterface::getStandardSeatMapping(hand, seats);
}

wxString iPokerInterface::getActiveHero()
{
    return wxString();
}

bool iPokerInterface::autoStartSuggestion()
{
    return !iPokerOptions::handHistoryDirectories().isEmpty();
}

wxWindow* iPokerInterface::getConfiguration(wxWindow* parent)
{
    return SitePanels::create(SITE_ID, parent);
}

void iPokerInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                        Array<WindowManager::window_detail>& windows,
                                        Array<WindowManager::window_detail>& matched,
                                        Array<TableManager::table_detail>& tables)
{
    iPokerTableLocate::locateTableWindow(hand, windows, matched, tables);
}

bool iPokerInterface::canOpenTable(int)
{
    return true;
}

SmartPointer<AutoImporter> iPokerInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new iPokerAutoImporter(this));
}

void iPokerInterface::getDefaultLaunch(Array<wxString>& names, Array<wxString>& paths)
{
    iPokerOptions::detectExecutables(names, paths, false);
}

namespace
{
// The option functions are overloaded as getter and setter under one name. These wrappers give the
// slots below one plain function each, with the argument type of the signal.
void storeFolders(Array<wxString> folders)
{
    iPokerOptions::handHistoryDirectories(folders);
}

Array<wxString> detectFolders()
{
    return iPokerCommon::detectHandHistoryDirectories();
}

void storeAutoCenter(bool value)
{
    iPokerOptions::autoCenterEnabled(value);
}

void storeFastHud(bool value)
{
    iPokerOptions::fastHud(value);
}
}

wxString iPokerInterface::directoriesMessage()
{
    return iPokerOptions::isInstalled() ? wxString() : wxString("No iPoker Network skins appear to be installed.");
}

Array<SmartPointer<vnSiteConfigContainer>> iPokerInterface::getConfigContainers(SlotContainer& slots)
{
    auto* folders = new vnSiteConfigDirectories(this, iPokerOptions::handHistoryDirectories(), directoriesMessage(),
                                                &detectFolders);
    // The control already holds the stored value when its slot is connected, so what gets saved
    // are the later changes.
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, &storeFolders)));
    auto* center = new vnSiteConfigBoolean(this, "iPoker Auto Center",
                                           "Does iPoker place you at the bottom seat each time you play?",
                                           iPokerOptions::autoCenterEnabled());
    slots.addSlot(center->sigChanged.connect(new Slot_1_Func<bool>(&center->sigChanged, &storeAutoCenter)));
    auto* fast = new vnSiteConfigBoolean(this, "iPoker Speed Poker HUD", "Do you wish to enable the HUD for Speed Poker?",
                                         iPokerOptions::fastHud());
    slots.addSlot(fast->sigChanged.connect(new Slot_1_Func<bool>(&fast->sigChanged, &storeFastHud)));
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({folders}))));
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({center, fast}))));
    return pages;
}

void iPokerInterface::checkConfiguration()
{
    iPokerOptions::checkPokerClientDpiConfig();
}

bool iPokerInterface::preImport(bool)
{
    // This lock is still held while clearTournamentEntries takes the feeders' lock, so the order
    // is this mutex first, tournamentEntriesLock() second. Code that holds the second must not ask
    // for the first, or two threads can block each other.
    std::lock_guard<std::mutex> lock(sm_tourneyDetected_cs);
    sm_tourneyDetected = Array<wxString>();
    iPokerHandHistoryFeeder::clearTournamentEntries();
    return true;
}

Array<wxString> iPokerInterface::detectedTournaments()
{
    std::lock_guard<std::mutex> lock(sm_tourneyDetected_cs);
    Array<wxString> copy;
    for (const wxString& number : sm_tourneyDetected)
        copy.add(number);
    return copy;
}

// Example: "500" finds no partner, is recorded and gives false; "500-E2" then finds "500", and the
// summary stored as "500" becomes "500-E1". In the reverse order "500" finds "500-E2" and the same
// rename follows.
bool iPokerInterface::postTourneyDetect(SmartPointer<Connection> connection, const wxString& number,
                                        const wxString& description)
{
    const bool dashed = number.Contains("-");
    const wxString base = dashed ? number.BeforeFirst('-') : number;
    wxString other;
    if (dashed)
    {
        // Other suffixes have no partner: "500-E3" leaves `other` empty, so it is recorded and
        // nothing is renamed.
        if (number.EndsWith("-E2"))
            other = base;
    }
    else
        other = number + "-E2";

    bool found = false;
    if (!other.empty())
    {
        std::lock_guard<std::mutex> lock(sm_tourneyDetected_cs);
        for (const wxString& seen : sm_tourneyDetected)
            if (seen == other)
            {
                found = true;
                break;
            }
    }
    if (!found)
    {
        std::lock_guard<std::mutex> lock(sm_tourneyDetected_cs);
        sm_tourneyDetected.add(number);
        return false;
    }

    // Rename the first entry of this site only, and say so once it is done.
    const wxString renamed = base + "-E1";
    if (!connection)
    {
        logMessage("iPokerInterface", "Re-entry repair of " + base + " failed: no database connection");
        return false;
    }
    // The table type comes from the description of the number reported last, which can be either
    // half of the pair.
    const int tableType = LookupManager::sm_inst.getTableType(connection, description);
    Array<PreparedStatement::datatype_e> types;
    types.add(PreparedStatement::datatype_string);
    types.add(PreparedStatement::datatype_int);
    types.add(PreparedStatement::datatype_string);
    wxString error;
    // RETURNING gives a row per renamed summary, so the row count below tells a change from no
    // match. The 400 is SITE_ID written out; it keeps another site's tournament with the same
    // number untouched.
    SmartPointer<PreparedStatement> statement = connection->prepare(
        "UPDATE tourney_summary SET tourney_no = ?, id_table_type = ? WHERE tourney_no = ? AND id_site = 400 "
        "RETURNING tourney_no",
        types, error);
    SmartPointer<ResultSet> result;
    if (statement)
    {
        // The values follow the question marks: new number, table type, old number. The table type
        // is passed as text too, and `types` marks it as an int.
        Array<wxString> values;
        values.add(renamed);
        values.add(wxString::Format("%d", tableType));
        values.add(base);
        result = statement->execute(values, error);
    }
    // A failed prepare, a failed execute and an update without a match all end here, so true is
    // returned just when a row was renamed.
    if (!result || result->getRowCount() <= 0)
    {
        logMessage("iPokerInterface", "Re-entry repair of " + base + " changed nothing" +
                                          (error.empty() ? wxString() : ": " + error));
        return false;
    }
    HandHistoryDatabaseImport::postStatus(3, base + " changed to " + base + "-E1 as " + description);
    return true;
}
