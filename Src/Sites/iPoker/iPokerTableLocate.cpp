/*
 * Finds the open windows that belong to a hand and describes each one for the HUD. Hands that
 * carry a window handle, as the Speed Poker grabber sets it, are matched by that number; the
 * others are matched by comparing the table name with the window titles. Both ways append to the
 * two output lists in step, so each window added has its table record added in the same order.
 * When nothing matches, neither list changes.
 */
#include "Sites/iPoker/iPokerTableLocate.h"

#include "Core/StringFunctions.h"
#include "Sites/iPoker/iPokerOptions.h"

namespace
{
// Must accept the same characters that Trim() removes, or strippedStartsWith() and
// stripWindowTitle() would disagree.
bool isBlank(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Whether stripWindowTitle(title) begins with `name`, without building the stripped text.
bool strippedStartsWith(const wxString& title, const wxString& name)
{
    // The name must already be free of commas, because those of the title are skipped before each
    // comparison: the title "Alpha, 12 NL" begins with "Alpha 12 ".
    auto t = title.begin();
    const auto end = title.end();
    while (t != end && (*t == ',' || isBlank(*t)))
        ++t;
    for (auto n = name.begin(); n != name.end(); ++n)
    {
        while (t != end && *t == ',')
            ++t;
        if (t == end || *t != *n)
            return false;
        ++t;
    }
    // With the name "Alpha ", the title "Alpha 12" matches, but "Alpha ," does not, since
    // stripping would leave just "Alpha".
    if (name.empty() || !isBlank(name.Last()))
        return true;
    // A blank that ends the name must not be part of the title's trailing white space.
    for (; t != end; ++t)
        if (*t != ',' && !isBlank(*t))
            return true;
    return false;
}

// Fills what both kinds of table share. The centre points and the seat limit come from the same
// number, so they fit together; the caller still adds layout names and the preferred seat.
TableManager::table_detail baseRecord(const HandHistoryDatabase::hand_info& hand, int seats, const wxString& title)
{
    TableManager::table_detail table;
    table.reference_size = wxSize(1024, 726);
    table.center_points = iPokerOptions::centerPoints(seats);
    table.window_title = title;
    table.table_type = hand.table_type;
    table.game = hand.game;
    table.limit = hand.limit;
    table.max_seats = seats;
    table.window_mode = 1;
    // The tenth display switch is off for every iPoker table.
    table.overlay_bit0 = false;
    return table;
}
}

void iPokerTableLocate::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                          Array<WindowManager::window_detail>& windows,
                                          Array<WindowManager::window_detail>& matched,
                                          Array<TableManager::table_detail>& tables)
{
    if (hand.table_handle != 0)
        locateSpeed(hand, windows, matched, tables);
    else
        locateiPoker(hand, windows, matched, tables);
}

void iPokerTableLocate::locateSpeed(const HandHistoryDatabase::hand_info& hand,
                                    Array<WindowManager::window_detail>& windows,
                                    Array<WindowManager::window_detail>& matched,
                                    Array<TableManager::table_detail>& tables)
{
    for (WindowManager::window_detail& window : windows)
    {
        if (window.window_number != hand.table_handle)
            continue;
        // Set on the caller's own entry before it is copied, so both lists carry the flag.
        window.keep_on_retitle = true;
        TableManager::table_detail table = baseRecord(hand, hand.max_seats, window.window_title);
        table.layout_names.add(wxString::Format("iPoker - %d max - Speed %s", hand.max_seats, hand.table_type));
        table.layout_names.add(wxString::Format("iPoker - %d max - %s", hand.max_seats, hand.table_type));
        // Seat 3 is also what preferredSeat() computes for the five and six seats of Speed tables:
        // (5 + 1) / 2 and (6 + 1) / 2 both give 3.
        table.preferred_seat = iPokerOptions::autoCenterEnabled() ? 3 : 1;
        table.fast_fold_table = true;
        matched.add(window);
        tables.add(table);
        return;
    }
}

wxString iPokerTableLocate::stripTableName(const wxString& text)
{
    return wxReplace(text, ",", wxString());
}

wxString iPokerTableLocate::stripWindowTitle(const wxString& text)
{
    // Commas go first, so that blanks next to an outer comma are trimmed too: "Alpha 12 ," becomes
    // "Alpha 12".
    wxString title = wxReplace(text, ",", wxString());
    title.Trim(true).Trim(false);
    return title;
}

// Auto-centring takes the middle seat, rounded up: 6 seats give 3, 9 give 5. Without it only
// tournaments with 2, 6 or 9 seats have a preference; 0 stands for none.
int iPokerTableLocate::preferredSeat(int seats, const wxString& tableType, bool autoCenter)
{
    if (autoCenter && seats >= 2 && seats <= 10)
        return (seats + 1) / 2;
    if (!autoCenter && tableType == "Tournament")
        return seats == 2 ? 1 : seats == 6 ? 2 : seats == 9 ? 3 : 0;
    return 0;
}

// Takes the size from the limit text, so "NL (6 max)" gives 6. Failing that, blanks and case in
// the table name are ignored: "Double Up * 10" means 10 seats, and everything else counts as 9.
int iPokerTableLocate::seatCount(const HandHistoryDatabase::hand_info& hand)
{
    for (int n = 10; n >= 2; --n)
        if (hand.limit.Contains(wxString::Format("%d max", n)))
            return n;
    return wxReplace(hand.table_name.Lower(), " ", wxString()).Contains("doubleup*10") ? 10 : 9;
}

void iPokerTableLocate::locateiPoker(const HandHistoryDatabase::hand_info& hand,
                                     Array<WindowManager::window_detail>& windows,
                                     Array<WindowManager::window_detail>& matched,
                                     Array<TableManager::table_detail>& tables)
{
    wxString name;
    wxString number;
    if (hand.table_type != "Cash")
    {
        name = hand.table_name;
        // Splits off a trailing tournament number: "Sunday Cup, 1234" becomes the name "Sunday
        // Cup" and the number "1234". A tail that isn't a nonzero number remains part of the name.
        const int comma = wxFindReverse(hand.table_name, ", ", static_cast<int>(hand.table_name.length()) - 1);
        if (comma >= 0)
        {
            const wxString tail = hand.table_name.Mid(comma + 2);
            long value = 0;
            if (tail.ToLong(&value, 10) && value != 0)
            {
                name = hand.table_name.Left(comma);
                number = tail;
            }
        }
        if (name.Contains(" Boost "))
            name = wxReplace(name, "Boost ", wxString());
    }
    else
        name = wxReplace(hand.table_name, ", ", " ");
    // The added blank makes the name end at a word boundary, so "Alpha 1" does not match a window
    // titled "Alpha 12 NL".
    name = stripTableName(name) + " ";

    const bool tournament = hand.table_type == "Tournament";
    // Entries the caller already had in the list lie below this index and must stay untouched.
    const int first = matched.getCount();
    Array<WindowManager::window_detail> numbered;
    for (const WindowManager::window_detail& window : windows)
    {
        static const wxString replayer = "Hand Replayer:";
        if (window.window_title.StartsWith(replayer))
            continue;
        if (!strippedStartsWith(window.window_title, name))
            continue;
        // Works on a copy, so the flag set for tournaments does not reach the caller's window
        // list.
        WindowManager::window_detail copy = window;
        if (tournament)
        {
            copy.keep_on_retitle = true;
            if (window.window_title.Contains(number))
                numbered.add(copy);
        }
        matched.add(copy);
    }
    // Several tables of one tournament can share a name. If exactly one title also holds the
    // number, it replaces all the name matches of this call; with none or several, the name
    // matches all stay.
    if (numbered.getCount() == 1)
    {
        while (matched.getCount() > first)
            matched.removeAt(matched.getCount() - 1);
        matched.add(numbered[0]);
    }
    if (matched.getCount() == first)
        return;
    const int seats = seatCount(hand);
    const int preferred = preferredSeat(seats, hand.table_type, iPokerOptions::autoCenterEnabled());
    for (int i = first; i < matched.getCount(); ++i)
    {
        TableManager::table_detail table = baseRecord(hand, seats, matched[i].window_title);
        table.layout_names.add(wxString::Format("iPoker - %d max - %s", seats, hand.table_type));
        table.preferred_seat = preferred;
        for (int bit : {0, 1, 2, 4, 5, 6, 8})
            table.option_bits[bit] = true;
        table.anonymous = hand.anonymous;
        tables.add(table);
    }
}
