/*
 * Presents the Ignition site to the rest of the program: short factory methods hand out the
 * parser, the feeder and the importer, and settings are read and written through BovadaOptions.
 * locateTableWindow pairs a hand with an open window and describes the table in two lists filled
 * in step. The configuration methods build their items from the stored values and connect the
 * change signals to the free functions at the top, which write new values back. The set of
 * reported hand numbers is shared by all instances and guarded by a mutex.
 */
#include "Sites/Bovada/BovadaInterface.h"

#include <mutex>
#include <set>

#include "Core/Log.h"
#include "Core/Signals.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Bovada/BovadaAutoImporter.h"
#include "Sites/Bovada/BovadaHandHistory.h"
#include "Sites/Bovada/BovadaOptions.h"
#include "Sites/Common/SitePanels.h"

namespace
{
// One table size with its picture and the pixel position of each seat on it; points holds as many
// entries as seats says.
struct SeatPicture
{
    int seats;
    const char* picture;
    std::vector<wxPoint> points;
};

// The preferred-seat pictures are those of the Winning Poker Network tables.
const std::vector<SeatPicture>& seatPictures()
{
    // Built on the first call and kept for the run, so the returned reference and the picture
    // pointers stay valid.
    static const std::vector<SeatPicture> pictures = {
        {9,
         "Sites/Winning/PrefSeatCfg-WPN-9m.png",
         {{234, 220}, {108, 205}, {40, 144}, {50, 50}, {169, 1}, {302, 1}, {432, 52}, {438, 146}, {363, 209}}},
        {6, "Sites/Winning/PrefSeatCfg-WPN-6m.png", {{234, 220}, {39, 144}, {48, 49}, {233, 1}, {434, 50}, {435, 145}}},
        {3, "Sites/Winning/PrefSeatCfg-WPN-3m.png", {{234, 215}, {52, 52}, {436, 52}}},
        {2, "Sites/Winning/PrefSeatCfg-WPN-2m.png", {{234, 220}, {234, 1}}},
    };
    return pictures;
}

// Slot for the folder item's change signal. The BovadaOptions name is overloaded as getter and
// setter, so a plain function gives the slot one unambiguous target.
void storeFolders(Array<wxString> folders)
{
    BovadaOptions::handHistoryDirectories(folders);
}

Array<wxString> detectFolders()
{
    return BovadaOptions::detectHandHistoryDirectories();
}

// Slot for the seat item: the first number is the table size, the second the chosen seat, stored
// separately for each size.
void storeSeat(int seats, int seat)
{
    BovadaOptions::preferredSeat(seats, seat);
}

// The hand numbers whose missing table handle was logged, for the whole run.
std::mutex g_reportedLock;
// Callers must hold g_reportedLock while they use the returned set; it is not locked here.
std::set<wxString>& reportedHands()
{
    static std::set<wxString> hands;
    return hands;
}
}

int BovadaInterface::getSiteID()
{
    return SITE_ID;
}

wxString BovadaInterface::getSiteAbbr()
{
    return "IGN";
}

wxString BovadaInterface::getSiteName()
{
    return "Ignition";
}

SmartPointer<HandHistory> BovadaInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new BovadaHandHistory());
}

SmartPointer<HandHistoryFeeder> BovadaInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(1));
}

// The argument is ignored: tournaments and cash games get the same answer.
bool BovadaInterface::allowAutoTreatAs(bool /*tournament*/)
{
    return true;
}

int BovadaInterface::getExportEncoding()
{
    return 1;
}

wxString BovadaInterface::getActiveHero()
{
    return wxString();
}

bool BovadaInterface::autoStartSuggestion()
{
    return BovadaOptions::isSavingHands();
}

SmartPointer<AutoImporter> BovadaInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new BovadaAutoImporter(this));
}

wxWindow* BovadaInterface::getConfiguration(wxWindow* parent)
{
    return SitePanels::create(SITE_ID, parent);
}

// Adds either one entry to both matched and tables or nothing at all, so equal indexes in the two
// lists belong together if they started equally long.
void BovadaInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                        Array<WindowManager::window_detail>& windows,
                                        Array<WindowManager::window_detail>& matched,
                                        Array<TableManager::table_detail>& tables)
{
    if (hand.table_handle == 0)
    {
        // insert reports true only for a number not yet in the set, so a hand looked up repeatedly
        // is logged once. The lock covers both the test and the insertion.
        std::lock_guard<std::mutex> lock(g_reportedLock);
        if (reportedHands().insert(hand.hand_number).second)
            logMessage("Ignition", wxString::Format("%s (Hand #%s)", "Invalid Table ID", hand.hand_number));
        return;
    }
    int found = -1;
    // The loop runs to the end instead of stopping at the first hit, which is why a later window
    // with the same number wins.
    for (int i = 0; i < windows.getCount(); ++i)
        if (windows[i].window_number == hand.table_handle)
            found = i;
    if (found < 0)
        return;
    // A reference, so the flag set for tournaments lands in the caller's windows entry, and it is
    // set before the window is added to matched.
    WindowManager::window_detail& window = windows[found];
    if (hand.table_type == "Tournament")
        window.keep_on_retitle = true;

    // A size of 0 means the hand does not state one. The limit text then decides: one containing
    // "6 max" gives 6, and one with neither phrase gives 9.
    int seats = hand.max_seats;
    if (seats == 0)
    {
        if (hand.limit_raw.Contains("2 max"))
            seats = 2;
        else if (hand.limit_raw.Contains("6 max"))
            seats = 6;
        else
            seats = 9;
    }
    TableManager::table_detail table;
    // The points and the preferred seat are looked up with the derived size, so a hand without a
    // stated size still gets a full description.
    table.center_points = BovadaOptions::centerPoints(seats);
    table.preferred_seat = BovadaOptions::preferredSeat(seats);
    table.reference_size = wxSize(TABLE_WIDTH, TABLE_HEIGHT);
    table.window_title = window.window_title;
    table.table_type = hand.table_type;
    table.game = hand.game;
    table.limit = hand.limit_raw;
    table.max_seats = seats;
    table.anonymous = true;
    // For six seats in a tournament the name is "Bovada - 6 max - Tournament".
    table.layout_names.add(wxString::Format("Bovada - %d max - %s", seats, hand.table_type));
    // Treat as 9, 6 and 2 max, for tables whose size the history does not state.
    const bool unstated = hand.max_seats == 0;
    // The flag comes from hand.max_seats, because seats has been replaced by a derived size and is
    // no longer 0.
    table.option_bits[1] = unstated;
    table.option_bits[4] = unstated;
    table.option_bits[8] = unstated;
    matched.add(window);
    tables.add(table);
}

// An entry needs a non-empty path to an existing directory. BovadaOptions::getExecutable leaves
// both texts empty, so both lists stay as they came.
void BovadaInterface::getDefaultLaunch(Array<wxString>& names, Array<wxString>& commands)
{
    wxString path, name;
    BovadaOptions::getExecutable(path, name);
    if (!path.empty() && wxDirExists(path))
    {
        names.add(name);
        commands.add(path);
    }
}

bool BovadaInterface::supportsAutoImport()
{
    return false;
}

// The installation is checked first, so its message wins when the folder is absent too.
wxString BovadaInterface::folderNote()
{
    if (!BovadaOptions::isInstalled())
        return "Ignition does not appear to be installed.";
    if (!BovadaOptions::isSavingHands())
        return "Velvane was unable to detect the Ignition hand history directory. Please browse to select the hand "
               "history directory to save your hands.";
    return wxString();
}

// Fills four parallel arrays from the picture table: index i is the same table size in sizes,
// choices, pictures and layout, so they must grow together.
vnSiteConfigPreferredSeat* BovadaInterface::getConfigPreferredSeat(SlotContainer& slots)
{
    Array<int> sizes;
    Array<int> choices;
    Array<wxString> pictures;
    Array<Array<wxPoint>> layout;
    for (const SeatPicture& entry : seatPictures())
    {
        sizes.add(entry.seats);
        pictures.add(entry.picture);
        Array<wxPoint> points;
        for (const wxPoint& point : entry.points)
            points.add(point);
        layout.add(points);
        choices.add(BovadaOptions::preferredSeat(entry.seats));
    }
    vnSiteConfigPreferredSeat* item =
        new vnSiteConfigPreferredSeat(this, sizes, choices, pictures, layout, wxSize(58, 58), wxString());
    // The connection is handed to the caller's slot container, and storeSeat receives the two
    // numbers the signal carries.
    slots.addSlot(item->sigChanged.connect(new Slot_2_Func<int, int>(&item->sigChanged, &storeSeat)));
    return item;
}

// Builds the folder item from the configured folders, the current note and the detection function,
// connects it, and only then wraps it in a smart pointer.
Array<SmartPointer<vnSiteConfigContainer>> BovadaInterface::getConfigContainers(SlotContainer& slots)
{
    vnSiteConfigDirectories* folders =
        new vnSiteConfigDirectories(this, BovadaOptions::handHistoryDirectories(), folderNote(), &detectFolders);
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, &storeFolders)));
    Array<SmartPointer<vnSiteConfigBase>> first;
    first.add(SmartPointer<vnSiteConfigBase>(folders));
    Array<SmartPointer<vnSiteConfigBase>> second;
    second.add(SmartPointer<vnSiteConfigBase>(getConfigPreferredSeat(slots)));
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(first)));
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(second)));
    return pages;
}
