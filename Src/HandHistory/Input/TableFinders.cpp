/*
 * Finds the open window that belongs to a hand and describes its table. Each locate function
 * derives a search text from the hand, scans the window list, and on success adds the window to
 * the matched list and a description to the tables. Seat points and preferred seats come from the
 * option classes, by site and table size. When the matched list is still empty at the end, a table
 * holding only a diagnostic title is added instead, so callers must look at the matched windows to
 * tell a hit from a miss.
 */
#include "HandHistory/Input/TableFinders.h"

#include "Core/Log.h"
#include "Database/Lookups/LookupManager.h"
#include "HandHistory/Input/TableFinderOptions.h"

namespace
{
// Entries must be lower case, because they are compared with a lowered title. Order matters where
// one entry ends in another: "20bb cap" stands before "cap", since cutting "cap" first would leave
// "20bb", which is not an entry.
Array<wxString> descriptorList()
{
    Array<wxString> words;
    for (const char* word : {"restricted", "restr", "high-speed", "h-speed", "h-sp", "no all-in", "fast", "special",
                             "deep", "50bb min", "5xvpp", "newvpp", "50bb", "double or nothing", "ante", "100-250 bb",
                             "100-250bb", "20-50 bb", "20-50bb", "40-100 bb", "40-100bb", "40-250 bb", "40-250bb",
                             "20-100 bb", "20bb cap", "cap", "short", "run it twice"})
        words.add(wxString(word));
    // Built from UTF-8 explicitly, because the plain conversion of the words above depends on the
    // current locale.
    words.add(wxString::FromUTF8("r\xC3\xA9serv\xC3\xA9 aux joueurs .fr"));
    return words;
}

void appendListed(wxString& list, const wxString& text)
{
    if (!list.empty())
        list += ", ";
    list += text;
}

// Fills what the three finders have in common; the caller still has to set the seat points and the
// preferred seat. The table type is part of the layout name, so tournaments and other tables of
// one size get different names.
TableManager::table_detail describe(const HandHistoryDatabase::hand_info& hand, const wxString& site, int seats,
                                    const wxString& title)
{
    TableManager::table_detail table;
    table.layout_names.add(wxString::Format("%s - %d max - %s", site, seats, hand.table_type));
    table.reference_size = wxSize(792, 546);
    table.window_title = title;
    table.table_type = hand.table_type;
    table.game = hand.game;
    table.limit = hand.limit;
    table.max_seats = seats;
    return table;
}

TableManager::table_detail diagnostic(const wxString& text)
{
    TableManager::table_detail table;
    table.window_title = text;
    return table;
}
}

const Array<wxString> gPokerStarsDescriptors = descriptorList();

// Cuts one trailing descriptor per round until none is left. "Vega IV fast, deep" loses "deep" and
// then the comma, and the next round removes "fast", leaving "Vega IV".
wxString stripTableDescriptors(const wxString& name)
{
    wxString result = name;
    result.Trim(true).Trim(false);
    for (;;)
    {
        const wxString lower = result.Lower();
        bool cut = false;
        for (const wxString& word : gPokerStarsDescriptors)
        {
            // The blank before the word is required, so a table named "Breakfast" keeps its
            // ending, and a name that consists only of a descriptor is not emptied.
            if (lower.length() > word.length() && lower.EndsWith(word) &&
                lower[lower.length() - word.length() - 1] == ' ')
            {
                result.RemoveLast(word.length());
                result.Trim(true).Trim(false);
                if (result.EndsWith(L","))
                {
                    result.RemoveLast();
                    result.Trim(true).Trim(false);
                }
                cut = true;
                // The lowered copy no longer fits the shortened name, so the search starts again
                // with a fresh one.
                break;
            }
        }
        if (!cut)
            return result;
    }
}

// Puts "Table" before the last word: "123456 7" becomes "Tournament 123456 Table 7". The added
// prefix contains a blank, so the search for one always succeeds, and a name without blanks gives
// "Tournament Table 123456".
wxString tournamentTableSearchName(const wxString& tableName)
{
    const wxString name = L"Tournament " + tableName;
    const size_t blank = name.rfind(' ');
    return name.Left(blank) + L" Table" + name.Mid(blank);
}

// First picks a full-ring default, 9 for NL or PL and 10 otherwise, which a "10 max" or "9 max"
// text can change. With tenNeedsNoNine set, "9 max" wins when an NL or PL text names both.
int seatsFromLimitTexts(const HandHistoryDatabase::hand_info& hand, bool tenNeedsNoNine)
{
    int seats = 0;
    if (hand.limit_raw.Contains(L"NL") || hand.limit.Contains(L"PL"))
        seats = hand.limit_raw.Contains(L"10 max") && !(tenNeedsNoNine && hand.limit_raw.Contains(L"9 max")) ? 10 : 9;
    else
        seats = hand.limit_raw.Contains(L"9 max") ? 9 : 10;
    // A smaller size named in the text overrides the default, so "NL 6 max" gives 6. Seven is not
    // in the list, so "7 max" keeps the default.
    const int sizes[] = {2, 3, 4, 5, 6, 8};
    for (const int size : sizes)
        if (hand.limit_raw.Contains(wxString::Format(L"%d max", size)))
            return size;
    return seats;
}

void locateEliteHudTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                               Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables)
{
    const wxString prefix = hand.table_name + L" - ";
    wxString searched;
    int match = -1;
    // A known handle decides alone: if its window is not in the list, titles are not tried and the
    // diagnostic shows an empty table list.
    if (hand.table_handle != 0)
    {
        for (int i = 0; i < windows.getCount() && match < 0; ++i)
            if (windows[i].window_number == hand.table_handle)
                match = i;
        if (match < 0)
            logMessage(L"EliteHud", L"locateTableWindow: tableHwnd was provided, but the window was not in the list");
    }
    else
    {
        for (int i = 0; i < windows.getCount(); ++i)
        {
            if (windows[i].owner_name != L"PokerMasterTableFrameClass")
                continue;
            appendListed(searched, windows[i].window_title);
            // The separator is part of the prefix, so table "Rio 1" does not match a window titled
            // "Rio 12 - ...".
            if (windows[i].window_title.StartsWith(prefix))
            {
                match = i;
                break;
            }
        }
    }
    if (match >= 0)
    {
        WindowManager::window_detail& window = windows[match];
        if (hand.table_type == L"Tournament")
            window.keep_on_retitle = true;
        int seats = hand.max_seats;
        // Without a seat count the limit text decides: "7 max" is treated as 6 seats, and a text
        // that names none of these sizes gives 8. The seat points and preferred seat below are
        // looked up with this number.
        if (seats == 0)
            seats = hand.limit_raw.Contains(L"2 max") ? 2
                    : (hand.limit_raw.Contains(L"7 max") || hand.limit_raw.Contains(L"6 max")) ? 6
                                                                                              : 8;
        TableManager::table_detail table = describe(hand, EliteHudOptions::siteName(hand.site_id), seats,
                                                    window.window_title);
        table.center_points = EliteHudOptions::centerPoints(hand.site_id, seats, hand.table_skin);
        table.preferred_seat = EliteHudOptions::preferredSeat(hand.site_id, seats);
        table.hud_scale = 0.6;
        matched.add(window);
        tables.add(table);
    }
    if (matched.getCount() == 0)
        tables.add(diagnostic(wxString::Format(L"EliteHud Searched: '%s', Tables: %s", prefix, searched)));
}

void locateEvenBetTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                              Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables)
{
    const wxString separator = L"  -  ";
    const bool tournament = hand.table_type == L"Tournament";
    wxString name = hand.table_name;
    if (tournament)
    {
        // A tournament name is searched only up to the bar, so "Sunday Main | 12" looks for titles
        // starting with "Sunday Main" and the separator. A bar at the very start is ignored, as it
        // would leave no name.
        const int bar = name.Find(L" | ");
        if (bar > 0)
            name = name.Left(static_cast<size_t>(bar));
    }
    const wxString prefix = name + separator;
    wxString searched;
    int match = -1;
    for (int i = 0; i < windows.getCount(); ++i)
    {
        appendListed(searched, windows[i].window_title);
        if (windows[i].window_title.StartsWith(prefix))
        {
            match = i;
            break;
        }
    }
    if (match >= 0)
    {
        WindowManager::window_detail& window = windows[match];
        if (tournament)
            window.keep_on_retitle = true;
        const int seats = hand.max_seats;
        // Taken once, so the name, points and seat all come from the same set even if other
        // options are installed meanwhile.
        const EvenBetFinderOptions options = evenBetFinderOptions();
        int preferred = options.preferredSeat(hand.site_id, seats);
        // Tournaments without a preference get a fixed seat for 2, 6 and 9 players; other sizes
        // stay at 0.
        if (preferred == 0 && tournament)
            preferred = seats == 2 ? 1 : seats == 6 ? 3 : seats == 9 ? 5 : 0;
        TableManager::table_detail table = describe(hand, options.siteName(hand.site_id), seats,
                                                    window.window_title);
        table.center_points = options.centerPoints(hand.site_id, seats, hand.table_skin);
        table.preferred_seat = preferred;
        matched.add(window);
        tables.add(table);
    }
    if (matched.getCount() == 0)
        tables.add(diagnostic(wxString::Format(L"Searched: '%s', Tables: %s", prefix, searched)));
}

void locateAdvancedPokerToolsTableWindow(const HandHistoryDatabase::hand_info& hand,
                                         Array<WindowManager::window_detail>& windows,
                                         Array<WindowManager::window_detail>& matched,
                                         Array<TableManager::table_detail>& tables)
{
    const wxString wanted =
        hand.table_type == L"Tournament" ? tournamentTableSearchName(hand.table_name) : hand.table_name;
    wxString searched;
    int chosen = -1;
    for (int pass = 1; pass <= 2; ++pass)
    {
        for (int i = 0; i < windows.getCount(); ++i)
        {
            const wxString& title = windows[i].window_title;
            // The first pass also accepts titles that contain the hand number, so a window can be
            // examined although its title does not start with the wanted name.
            const bool examined = pass == 1 ? (title.StartsWith(wanted) || title.Contains(hand.hand_number))
                                            : title.Contains(wanted);
            if (!examined)
                continue;
            // Starting at the last character of the wanted name skips dashes inside it: for "Rio -
            // 5" the search in "Rio - 5 - NL" starts at 6 and finds the dash at 7, not the one at
            // 3. The test for an empty name keeps the unsigned subtraction from wrapping.
            const size_t from = pass == 1 && !wanted.empty() ? wanted.length() - 1 : 0;
            const size_t dash = title.find(L" - ", from);
            if (dash == wxString::npos)
                continue;
            const wxString candidate = stripTableDescriptors(title.Left(dash));
            // Listed in the first pass only, so the diagnostic does not repeat titles that both
            // passes examine.
            if (pass == 1)
                appendListed(searched, candidate);
            if (candidate == wanted)
            {
                chosen = i;
                break;
            }
            if (chosen < 0)
                chosen = i;
            else
            {
                chosen = -1;
                break;
            }
        }
    }
    if (chosen >= 0)
    {
        WindowManager::window_detail& window = windows[chosen];
        window.keep_on_retitle = true;
        const int seats = hand.max_seats != 0 ? hand.max_seats : seatsFromLimitTexts(hand, true);
        const wxString site = LookupManager::sm_inst.getSiteName(hand.site_id);
        int preferred = AdvancedPokerToolsOptions::preferredSeat(seats);
        if (preferred == 0)
        {
            // Indexed by seat count, so 6 seats give seat 4 and 9 seats give seat 5. The range
            // test below guards the index, and sizes outside 0 to 10 get seat 1.
            const int builtIn[] = {1, 1, 2, 2, 2, 1, 4, 1, 5, 5, 6};
            preferred = seats >= 0 && seats <= 10 ? builtIn[seats] : 1;
        }
        TableManager::table_detail table = describe(hand, site, seats, window.window_title);
        // The name from the lookup tables also selects the settings section, so it must be spelled
        // exactly as in "Site." + name.
        table.center_points = AdvancedPokerToolsOptions::centerPoints(seats, site);
        table.preferred_seat = preferred;
        matched.add(window);
        tables.add(table);
    }
    if (matched.getCount() == 0)
        tables.add(diagnostic(wxString::Format(L"AdvancedPokerTools Searched: '%s', Tables: %s", wanted, searched)));
}
