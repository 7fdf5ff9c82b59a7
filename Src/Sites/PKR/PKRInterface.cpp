/*
 * Connects PKR to the site framework with fixed answers about the site, factories for its parser,
 * feeder and importer, the window search of the HUD and the seat picker of the setup. The
 * factories hand out a new object on each call, so two imports share no parser state. The client
 * path, the preferred seat and the seat centres come from PKROptions at the moment of the call.
 * The picker writes through storeSeat to the setting that locate reads, so a new choice reaches
 * the next table that is located.
 */
#include "Sites/PKR/PKRInterface.h"

#include "Core/Signals.h"
#include "Core/StringFunctions.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Common/SiteText.h"
#include "Sites/PKR/PKRAutoImporter.h"
#include "Sites/PKR/PKRHandHistory.h"
#include "Sites/PKR/PKROptions.h"

using namespace SiteText;

const char* const PKRInterface::PREFERRED_SEAT_PICTURE = "Sites/OnGame/PrefSeatCfg-OnGame.png";

namespace
{
// Bridge from the picker's signal to the overload that writes; the overload with one argument
// reads.
void storeSeat(int size, int seat)
{
    PKROptions::preferredSeat(size, seat);
}
}

int PKRInterface::getSiteID()
{
    return SITE_ID;
}

wxString PKRInterface::getSiteAbbr()
{
    return "PKR";
}

wxString PKRInterface::getSiteName()
{
    return "PKR";
}

SmartPointer<HandHistory> PKRInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new PKRHandHistory());
}

SmartPointer<HandHistoryFeeder> PKRInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(HandHistoryFeederText::FLAG_DETECT_UTF8));
}

bool PKRInterface::allowAutoTreatAs(bool)
{
    return false;
}

wxString PKRInterface::getSiteLaunchEXEName(wxString)
{
    return "PKR";
}

bool PKRInterface::isLobbyOpen()
{
    return false;
}

// An installed client is enough for the suggestion, since isSavingHands looks for the application
// and not for hand files.
bool PKRInterface::autoStartSuggestion()
{
    return PKROptions::isSavingHands();
}

SmartPointer<AutoImporter> PKRInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new PKRAutoImporter());
}

wxWindow* PKRInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}

void PKRInterface::getSelectionSites(Array<int>&, Array<wxString>&, Array<int>&, Array<int>&)
{
}

bool PKRInterface::canOpenTable(int)
{
    return true;
}

bool PKRInterface::supportsAutoImport()
{
    return false;
}

wxString PKRInterface::tableTypeRetainFlags()
{
    return "DON";
}

void PKRInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                     Array<WindowManager::window_detail>& windows,
                                     Array<WindowManager::window_detail>& matched,
                                     Array<TableManager::table_detail>& tables)
{
    locate(hand, windows, matched, tables);
}

// Adds at most one window and one table. Both arrays stay untouched when no title carries the key,
// or when two carry it and neither has it in third place.
void PKRInterface::locate(const HandHistoryDatabase::hand_info& hand, const Array<WindowManager::window_detail>& windows,
                          Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables)
{
    // A table name holding ":[1234]" gives the key "ID#:[1234]". The closing bracket is part of
    // it, so that table 1234 does not match the title of 12345.
    const wxString key = "ID#:[" + between(hand.table_name, ":[", "]") + "]";
    const WindowManager::window_detail* chosen = nullptr;
    const WindowManager::window_detail* candidate = nullptr;
    bool ambiguous = false;
    for (const WindowManager::window_detail& window : windows)
    {
        if (!has(window.window_title, key))
            continue;
        const wxStringArray pieces = wxTokenize(window.window_title, " -", false);
        if (pieces.getCount() < 6)
            continue;
        if (pieces[2] == key)
        {
            chosen = &window;
            break;
        }
        // Two titles with the key outside the third place cannot be told apart, so the second one
        // ends the search with nothing taken.
        if (candidate)
        {
            ambiguous = true;
            break;
        }
        candidate = &window;
    }
    const WindowManager::window_detail* taken = chosen ? chosen : ambiguous ? nullptr : candidate;
    if (!taken)
        return;
    // The windows are const, so the mark is set on a copy.
    WindowManager::window_detail record = *taken;
    record.keep_on_retitle = true;
    matched.add(record);

    // A limit that names none of the three sizes counts as nine seats. The number picks both the
    // layout name and the seat centres, so the two agree.
    const int seats = has(hand.limit, "2 max") ? 2 : has(hand.limit, "3 max") ? 3 : has(hand.limit, "6 max") ? 6 : 9;
    TableManager::table_detail table;
    table.layout_names.add(wxString::Format("PKR - %d max - %s - %s", seats, "Default", hand.table_type));
    table.center_points = PKROptions::centerPoints(seats, "Default");
    // The seat chosen in the setup; the client seats the hero there at every size.
    table.preferred_seat = PKROptions::preferredSeat(10);
    table.reference_size = wxSize(PKROptions::TABLE_WIDTH, PKROptions::TABLE_HEIGHT);
    table.window_title = taken->window_title;
    table.table_type = hand.table_type;
    // Window options 0x02, 0x04, 0x08, 0x20, 0x100 (the table-select overlay) and 0x200.
    for (int bit : {0, 1, 2, 4, 7, 8})
        table.option_bits[bit] = true;
    tables.add(table);
}

void PKRInterface::getDefaultLaunch(Array<wxString>& names, Array<wxString>& commands)
{
    // Names and commands run in parallel: either both get an entry or neither does.
    const wxString path = PKROptions::getExecutable();
    if (path.empty())
        return;
    names.add("PKR");
    commands.add(path);
}

Array<wxPoint> PKRInterface::pictureSeats()
{
    // Pixels on PREFERRED_SEAT_PICTURE, one point for each seat of the ten-seat size; another
    // picture needs other points.
    static const int xy[10][2] = {{13, 67},   {122, 2},   {225, 2},   {323, 2},  {423, 68},
                                  {410, 188}, {318, 219}, {220, 219}, {124, 219}, {31, 183}};
    Array<wxPoint> points;
    for (const auto& point : xy)
        points.add(wxPoint(point[0], point[1]));
    return points;
}

vnSiteConfigPreferredSeat* PKRInterface::getConfigPreferredSeat(SlotContainer& slots)
{
    // The arrays run in parallel with one entry per table size, so a further size needs an entry
    // in each of them.
    Array<int> sizes;
    sizes.add(10);
    Array<int> seats;
    seats.add(PKROptions::preferredSeat(10));
    Array<wxString> pictures;
    pictures.add(PREFERRED_SEAT_PICTURE);
    Array<Array<wxPoint>> layout;
    layout.add(pictureSeats());
    vnSiteConfigPreferredSeat* seat =
        new vnSiteConfigPreferredSeat(this, sizes, seats, pictures, layout, wxSize(58, 58), wxString());
    slots.addSlot(seat->sigChanged.connect(new Slot_2_Func<int, int>(&seat->sigChanged, &storeSeat)));
    return seat;
}
