/*
 * Finds the client window in which a hand's table is open and describes it for the HUD. A hand
 * that carries a window id is matched by that id alone; otherwise its table name is rewritten into
 * the forms a window title can show, and the first title that fits is taken. Either way at most
 * one window goes into matched and one record into tables, with centre points and seats taken from
 * FullTiltOptions.
 */
#include "Sites/FullTilt/FullTiltInterface.h"

#include <wx/string.h>

#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/TableManager.h"
#include "Sites/Common/SiteText.h"
#include "Sites/FullTilt/FullTiltOptions.h"

using namespace SiteText;

namespace
{
constexpr int TABLE_WIDTH = 794;
constexpr int TABLE_HEIGHT = 547;

wxString styleText(FullTiltOptions::e_ttype style)
{
    return style == FullTiltOptions::RACETRACK_VIEW ? "Racetrack View" : "Classic View";
}

// The dash after the name keeps a table from matching one whose name merely begins alike: "Alpha"
// fits "Alpha - ..." but not "Alpha Two - ...". One or two blanks may stand before the dash.
bool isTitleFor(const wxString& title, const wxString& name)
{
    return has(title, name + " - ") || has(title, name + "  - ");
}
}

// For nine seats this is seat 5, whose built-in classic point 397,475 lies at half the reference
// width of 794. Unlisted sizes give 0, which locate treats as no seat chosen.
int FullTiltInterface::centerSeat(int seats)
{
    switch (seats)
    {
    case 2:
        return 1;
    case 3:
    case 4:
    case 5:
        return 2;
    case 6:
        return 3;
    case 9:
        return 5;
    default:
        return 0;
    }
}

void FullTiltInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                          Array<WindowManager::window_detail>& windows,
                                          Array<WindowManager::window_detail>& matched,
                                          Array<TableManager::table_detail>& tables)
{
    locate(hand, windows, matched, tables);
}

void FullTiltInterface::locate(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                               Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables)
{
    int highestSeat = 0;
    for (int i = 0; i < hand.players.getCount(); ++i)
        highestSeat = std::max(highestSeat, static_cast<int>(hand.players[i].seat));
    // The sign is taken out here and out of each title below, so a "$" present in just one of the
    // two cannot prevent a match.
    wxString name = replaced(hand.table_name, "$", "");
    wxString entry;
    // "Alpha - Entry 2" splits into the name "Alpha" and the entry "Entry 2", with which the
    // window title must then end.
    if (hand.tourney_number.empty() && has(name, " - Entry "))
    {
        entry = afterLast(name, " - ");
        name = before(name, " - ");
    }
    if (has(name, "Matrix") && has(name, "Table"))
        name = replaced(name, ", Table ", ", Match ");
    wxString alternative = name;
    if (has(name, "Matrix 4x"))
        alternative = replaced(name, "Sit & Go", "Sit...");
    else if (has(name, "Super Turbo Matrix"))
        alternative = replaced(name, "Matrix", "M...");
    else if (has(name, "Sit & Go"))
        alternative = replaced(replaced(name, "Sit & Go", "Sit&Go"), " + ", "+");

    const bool tournament = !hand.tourney_number.empty();
    wxString tournamentTag;
    wxString tableTag;
    if (tournament)
    {
        wxString number = before(hand.tourney_number, "E");
        tournamentTag = " - Tournament " + number;
        wxString cut = " (" + number + "),";
        // A Matrix number carries its match as the last digit: 1234562 gives " - Tournament
        // 123456, Match 2". The cut text is rebuilt to look for the number without that digit in
        // the table name.
        if (has(name, "Matrix") && !number.empty())
        {
            const wxString match = number.Right(1);
            number.RemoveLast();
            tournamentTag = " - Tournament " + number + ", Match " + match;
            cut = " (" + number + "),";
        }
        // This has to come before the cut: "Daily (123456), Table 3" is shortened to "Daily", so
        // "Table 3" must be saved first.
        if (name.Matches("* Table *"))
            tableTag = "Table " + after(name, "Table ");
        if (has(name, cut))
            name = before(name, cut);
        if (has(alternative, cut))
            alternative = before(alternative, cut);
    }
    const FullTiltOptions::e_ttype style = FullTiltOptions::currentTableType();

    // An id that no window in the list has ends the search with nothing matched; the titles are
    // not tried. The seat count is the hand's own, without the guess from the limit text used
    // below.
    if (hand.table_handle != 0)
    {
        for (int i = 0; i < windows.getCount(); ++i)
        {
            WindowManager::window_detail& window = windows[i];
            if (window.window_number != hand.table_handle)
                continue;
            window.assigned = true;
            matched.add(window);
            const int seats = hand.max_seats;
            TableManager::table_detail table;
            table.center_points = FullTiltOptions::centerPoints(seats, style);
            table.preferred_seat = 0;
            table.reference_size = wxSize(TABLE_WIDTH, TABLE_HEIGHT);
            table.window_title = window.window_title;
            table.table_type = hand.table_type;
            table.game = hand.game;
            table.limit = hand.limit;
            table.max_seats = seats;
            table.fast_fold_table = true;
            table.layout_names.add(wxString::Format("Full Tilt - Rush %d max - %s - %s", seats, styleText(style), hand.table_type));
            table.layout_names.add(wxString::Format("Full Tilt - %d max - %s - %s", seats, styleText(style), hand.table_type));
            if (FullTiltOptions::autoCenterEnabled())
                table.preferred_seat = centerSeat(seats);
            tables.add(table);
            return;
        }
        return;
    }

    for (int i = 0; i < windows.getCount(); ++i)
    {
        const WindowManager::window_detail& window = windows[i];
        const wxString title = replaced(window.window_title, "$", "");
        if (!isTitleFor(title, name) && !isTitleFor(title, alternative))
            continue;
        if (tournament ? !has(title, tournamentTag) || (!tableTag.empty() && !has(title, tableTag)) : !title.EndsWith(entry))
            continue;
        matched.add(window);
        int seats = hand.max_seats;
        if (seats == 0)
        {
            // The limit text is believed only if no player sits higher than it allows: "6 max"
            // with a player in seat 8 falls through to 9 seats.
            if (has(hand.limit, "6 max") && highestSeat <= 6)
                seats = 6;
            else if (has(hand.limit, "5 max") && highestSeat <= 5)
                seats = 5;
            else if (has(hand.limit, "3 max") && highestSeat <= 3)
                seats = 3;
            else if (has(hand.limit, "2 max") && highestSeat <= 2)
                seats = 2;
            else
                seats = 9;
        }
        TableManager::table_detail table;
        table.center_points = FullTiltOptions::centerPoints(seats, style);
        table.preferred_seat = FullTiltOptions::preferredSeat(seats);
        table.reference_size = wxSize(TABLE_WIDTH, TABLE_HEIGHT);
        table.window_title = window.window_title;
        table.table_type = hand.table_type;
        table.game = hand.game;
        table.limit = hand.limit;
        table.max_seats = seats;
        table.layout_names.add(wxString::Format("Full Tilt - %d max - %s - %s", seats, styleText(style), hand.table_type));
        if (hand.max_seats == 0)
        {
            const bool tournamentTable = hand.table_type == "Tournament";
            // Flags 5, 6, 8 and 9 of the window options.
            table.option_bits[4] = tournamentTable;
            table.option_bits[5] = tournamentTable;
            table.option_bits[7] = tournamentTable;
            table.option_bits[8] = tournamentTable;
        }
        // Seat 0 means none chosen, so each rule acts only while those before it gave nothing: the
        // preferred seat, automatic centring, then cash and three-seat tables, which are centred
        // even with automatic centring off.
        if (table.preferred_seat == 0 && FullTiltOptions::autoCenterEnabled())
            table.preferred_seat = centerSeat(seats);
        if (table.preferred_seat == 0 && hand.table_type == "Cash")
            table.preferred_seat = centerSeat(seats);
        if (table.preferred_seat == 0 && seats == 3)
            table.preferred_seat = centerSeat(seats);
        tables.add(table);
        return;
    }
}
