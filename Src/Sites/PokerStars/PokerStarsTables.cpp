// The PokerStars table locator: the window of a hand grabbed live by its number, every
// other hand by the window titles, which the client builds as the table name, optional
// descriptor words, and " - " followed by the stakes and game.
#include "Core/Log.h"
#include "HandHistory/Input/TableFinders.h"
#include "Sites/PokerStars/PokerStarsInterface.h"
#include "Sites/PokerStars/PokerStarsOptions.h"

namespace
{
// Finds the client window that shows the table of a hand and pairs it with a description for the
// caller. locateTableWindow either matches instant_hud_id against the window numbers, or gathers
// candidates from the titles and picks one. The match is marked as assigned in the caller's window
// array and added to matched, while describe supplies the common part of the entry for tables.
struct candidate
{
    int index = 0;
    bool exact = false;
    wxString title;
};

void logLocate(const wxString& site, int seats, int aurora, bool autoCenter, int preferred)
{
    logMessage(L"PokerStars",
               wxString::Format(L"TableLocate: site: %s, seatcnt: %i, prefseat: %i, autocenter: %s, result: %i", site,
                                seats, aurora, autoCenter ? L"Y" : L"N", preferred));
}

// Leaves the layout names and fast_fold_table to the caller. The seat count is passed separately
// because the title search derives it when hand.max_seats is 0.
TableManager::table_detail describe(const HandHistoryDatabase::hand_info& hand, int seats, const wxString& theme,
                                    int preferred, const wxString& title)
{
    TableManager::table_detail table;
    table.center_points = PokerStarsOptions::centerPoints(seats, theme);
    table.preferred_seat = preferred;
    table.reference_size = wxSize(792, 546);
    table.window_title = title;
    table.table_type = hand.table_type;
    table.game = hand.game;
    table.limit = hand.limit;
    table.max_seats = seats;
    return table;
}

// tournament is a second result, set on every call; the title search needs it for its stricter
// test of table numbers.
wxString searchName(const HandHistoryDatabase::hand_info& hand, bool& tournament)
{
    tournament = hand.table_type == L"Tournament";
    return tournament ? tournamentTableSearchName(hand.table_name) : hand.table_name;
}
}

void PokerStarsInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                            Array<WindowManager::window_detail>& windows,
                                            Array<WindowManager::window_detail>& matched,
                                            Array<TableManager::table_detail>& tables)
{
    bool tournament = false;
    const wxString name = searchName(hand, tournament);

    if (hand.instant_hud_id != 0)
    {
        for (WindowManager::window_detail& window : windows)
        {
            if (window.window_number != hand.instant_hud_id)
                continue;
            window.assigned = true;
            const int seats = hand.max_seats;
            const int aurora = PokerStarsOptions::preferredSeatAurora(seats);
            const int preferred = aurora == 0 ? 1 : aurora;
            const wxString site = L"PokerStars";
            const wxString theme = PokerStarsOptions::currentTheme();
            logLocate(site, seats, aurora, PokerStarsOptions::autoCenter(), preferred);
            TableManager::table_detail table = describe(hand, seats, theme, preferred, window.window_title);
            table.layout_names.add(
                wxString::Format(L"%s - %d max - %s - Zoom %s", site, seats, theme, hand.table_type));
            table.layout_names.add(wxString::Format(L"%s - %d max - %s - %s", site, seats, theme, hand.table_type));
            table.fast_fold_table = true;
            matched.add(window);
            tables.add(table);
            return;
        }
        // A hand with a number never falls back to the titles: when no window carries it, nothing
        // is added, not even a placeholder.
        return;
    }

    std::vector<candidate> candidates;
    wxString searched;
    // The first pass takes titles that begin with the name, the second those that contain it
    // anywhere. First-pass titles turn up again in the second, but their earlier entries stay in
    // front.
    for (int pass = 1; pass <= 2; ++pass)
    {
        for (int i = 0; i < windows.getCount(); ++i)
        {
            const wxString& title = windows[i].window_title;
            if (pass == 1 ? !title.StartsWith(name) : !title.Contains(name))
                continue;
            // Starting on the last character of the name skips any " - " inside it: a name of 9
            // characters starts the search at 8. An empty name starts at 0, since its length minus
            // 1 would wrap round.
            const size_t from = pass == 1 ? (name.empty() ? 0 : name.length() - 1) : 0;
            const size_t dash = title.find(L" - ", from);
            if (dash == wxString::npos)
                continue;
            // Table 1 of a tournament must not take the window of its table 12.
            if (tournament && !title.EndsWith(name) && !title.Contains(name + L" "))
                continue;
            const wxString table = stripTableDescriptors(title.Left(dash));
            if (pass == 1)
            {
                if (!searched.empty())
                    searched += L", ";
                searched += table;
            }
            candidates.push_back({i, table == name, title});
        }
    }

    if (!candidates.empty())
    {
        // The login text outweighs an exact table name, which outweighs the first candidate. The
        // pointer stays valid because candidates no longer grows.
        const candidate* chosen = nullptr;
        for (const candidate& c : candidates)
            if (!chosen && c.title.Contains(L"Logged In as"))
                chosen = &c;
        for (const candidate& c : candidates)
            if (!chosen && c.exact)
                chosen = &c;
        if (!chosen)
            chosen = &candidates.front();

        WindowManager::window_detail& window = windows[chosen->index];
        window.assigned = true;
        const int seats = hand.max_seats != 0 ? hand.max_seats : seatsFromLimitTexts(hand, false);
        const wxString site = window.owner_name.Contains(L"Tilt") ? L"FullTilt" : L"PokerStars";
        const wxString theme = PokerStarsOptions::currentTheme();
        const int aurora = PokerStarsOptions::preferredSeatAurora(seats);
        const bool autoCenter = PokerStarsOptions::autoCenter();
        // A seat from the options wins. Six seats without one give 1 with auto-centering and 0
        // without; three seats give 1 either way.
        const int preferred = aurora != 0 ? aurora : seats == 3 ? 1 : autoCenter ? 1 : 0;
        logLocate(site, seats, aurora, autoCenter, preferred);
        TableManager::table_detail table = describe(hand, seats, theme, preferred, window.window_title);
        table.layout_names.add(wxString::Format(L"%s - %d max - %s - %s", site, seats, theme, hand.table_type));
        matched.add(window);
        tables.add(table);
    }

    // Entries the caller already had in matched also prevent the placeholder. With none, only
    // tables grows, so the two arrays can differ in length.
    if (matched.getCount() == 0)
    {
        TableManager::table_detail placeholder;
        placeholder.window_title = wxString::Format(L"Searched: '%s', Tables: %s", name, searched);
        tables.add(placeholder);
    }
}
