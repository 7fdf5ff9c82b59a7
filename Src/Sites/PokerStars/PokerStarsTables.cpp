// The PokerStars table locator: the window of a hand grabbed live by its number, every
// other hand by the window titles, which the client builds as the table name, optional
// descriptor words, and " - " followed by the stakes and game.
#include "Core/Log.h"
#include "HandHistory/Input/TableFinders.h"
#include "Sites/PokerStars/PokerStarsInterface.h"
#include "Sites/PokerStars/PokerStarsOptions.h"

namespace
{
struct candidate
{
    int index = 0;
    bool exact = false;
    wxString title;
};

int preferredSeatFor(int seats)
{
    int preferred = PokerStarsOptions::preferredSeatAurora(seats);
    if (preferred == 0)
        preferred = seats == 3 ? 1 : (PokerStarsOptions::autoCenter() ? 1 : 0);
    return preferred;
}

void logLocate(const wxString& site, int seats, int preferred)
{
    logMessage("PokerStars",
               wxString::Format("TableLocate: site: %s, seatcnt: %i, prefseat: %i, autocenter: %s, result: %i", site,
                                seats, PokerStarsOptions::preferredSeatAurora(seats),
                                PokerStarsOptions::autoCenter() ? "Y" : "N", preferred));
}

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

wxString searchName(const HandHistoryDatabase::hand_info& hand, bool& tournament)
{
    wxString name = hand.table_name;
    tournament = hand.table_type == "Tournament";
    if (tournament)
    {
        name = "Tournament " + name;
        const int blank = name.Find(' ', true);
        name = name.Left(static_cast<size_t>(blank)) + " Table" + name.Mid(static_cast<size_t>(blank));
    }
    return name;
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
            int preferred = PokerStarsOptions::preferredSeatAurora(seats);
            if (preferred == 0)
                preferred = 1;
            const wxString site = "PokerStars";
            const wxString theme = PokerStarsOptions::currentTheme();
            logLocate(site, seats, preferred);
            TableManager::table_detail table = describe(hand, seats, theme, preferred, window.window_title);
            table.layout_names.add(
                wxString::Format("%s - %d max - %s - Zoom %s", site, seats, theme, hand.table_type));
            table.layout_names.add(wxString::Format("%s - %d max - %s - %s", site, seats, theme, hand.table_type));
            table.fast_fold_table = true;
            matched.add(window);
            tables.add(table);
            return;
        }
        return;
    }

    std::vector<candidate> candidates;
    wxString searched;
    for (int pass = 1; pass <= 2; ++pass)
    {
        for (int i = 0; i < windows.getCount(); ++i)
        {
            const wxString& title = windows[i].window_title;
            if (pass == 1 ? !title.StartsWith(name) : !title.Contains(name))
                continue;
            const size_t from = pass == 1 ? (name.empty() ? 0 : name.length() - 1) : 0;
            const size_t dash = title.find(" - ", from);
            if (dash == wxString::npos)
                continue;
            // Table 1 of a tournament must not take the window of its table 12.
            if (tournament && !title.EndsWith(name) && !title.Contains(name + " "))
                continue;
            const wxString table = stripTableDescriptors(title.Left(dash));
            if (pass == 1)
            {
                if (!searched.empty())
                    searched += ", ";
                searched += table;
            }
            candidates.push_back({i, table == name, title});
        }
    }

    if (!candidates.empty())
    {
        const candidate* chosen = nullptr;
        for (const candidate& c : candidates)
            if (!chosen && c.title.Contains("Logged In as"))
                chosen = &c;
        for (const candidate& c : candidates)
            if (!chosen && c.exact)
                chosen = &c;
        if (!chosen)
            chosen = &candidates.front();

        WindowManager::window_detail& window = windows[chosen->index];
        window.assigned = true;
        const int seats = hand.max_seats != 0 ? hand.max_seats : seatsFromLimitTexts(hand, false);
        const wxString site = window.owner_name.Contains("Tilt") ? "FullTilt" : "PokerStars";
        const wxString theme = PokerStarsOptions::currentTheme();
        const int preferred = preferredSeatFor(seats);
        logLocate(site, seats, preferred);
        TableManager::table_detail table = describe(hand, seats, theme, preferred, window.window_title);
        table.layout_names.add(wxString::Format("%s - %d max - %s - %s", site, seats, theme, hand.table_type));
        matched.add(window);
        tables.add(table);
    }

    if (matched.getCount() == 0)
    {
        TableManager::table_detail placeholder;
        placeholder.window_title = wxString::Format("Searched: '%s', Tables: %s", name, searched);
        tables.add(placeholder);
    }
}
