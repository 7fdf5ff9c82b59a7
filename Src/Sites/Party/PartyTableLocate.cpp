/*
 * Ties one hand to the open client windows and hands back matching windows with their table
 * descriptions. A non-zero table_handle selects a direct lookup by window number; otherwise
 * buildTableSearches turns the table name into candidate title texts and TitleMatchLocator
 * compares the windows with them. Both paths take their geometry from layoutOf, and the title path
 * works out a missing seat count through inferSeats. Results are added to the caller's two arrays,
 * which keep what they already hold.
 */
#include "Sites/Party/PartyTableLocate.h"

#include "Sites/Common/TitleMatchLocator.h"
#include "Sites/Party/PartyOptions.h"

namespace
{
// Tournament searches are cleaned with this set and locateNormal passes the same set to the
// locator, so a change here reaches both.
const wxString kTournamentRemoved = ".:/";
const wxString kLayout = "PartyGaming - %d max - %s";
const wxString kFastLayout = "PartyGaming - %d max - FastForward %s";

bool isTournament(const HandHistoryDatabase::hand_info& hand)
{
    return !hand.tourney_number.empty();
}

// The text before the first `marker`; empty when there is none.
wxString before(const wxString& text, const wxString& marker)
{
    // A marker at position 0 gives an empty text too, so an empty result does not prove that the
    // marker is absent.
    const int at = text.Find(marker);
    return at == wxNOT_FOUND ? wxString() : text.Left(static_cast<size_t>(at));
}

wxString replaced(wxString text, const wxString& from, const wxString& to)
{
    text.Replace(from, to, true);
    return text;
}

TitleMatchLocator::Layout layoutOf(int seats, bool fastFold)
{
    TitleMatchLocator::Layout layout;
    // A fast-fold table gets both names, with its own layout ahead of the general one.
    if (fastFold)
        layout.nameFormats.add(kFastLayout);
    layout.nameFormats.add(kLayout);
    layout.referenceSize = wxSize(PartyOptions::TABLE_WIDTH, PartyOptions::TABLE_HEIGHT);
    layout.centerPoints = PartyOptions::centerPoints(seats);
    layout.preferredSeat = fastFold ? 0 : PartyOptions::preferredSeat(seats);
    layout.seats = seats;
    return layout;
}
}

void PartyTableLocate::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                         Array<WindowManager::window_detail>& windows,
                                         Array<WindowManager::window_detail>& found,
                                         Array<TableManager::table_detail>& tables)
{
    if (hand.table_handle != 0)
        locateFastForward(hand, windows, found, tables);
    else
        locateNormal(hand, windows, found, tables);
}

void PartyTableLocate::locateFastForward(const HandHistoryDatabase::hand_info& hand,
                                         Array<WindowManager::window_detail>& windows,
                                         Array<WindowManager::window_detail>& found,
                                         Array<TableManager::table_detail>& tables)
{
    for (int i = 0; i < windows.getCount(); ++i)
    {
        WindowManager::window_detail& window = windows[i];
        if (window.window_number != hand.table_handle)
            continue;
        // The element is a reference into the caller's array, so the flag is set there as well,
        // and before the window is added to `found`.
        window.keep_on_retitle = true;
        TableManager::table_detail table =
            TitleMatchLocator::describe(hand, layoutOf(hand.max_seats, true), window.window_title);
        // Set after describe, so these two values hold whatever it filled in.
        table.anonymous = false;
        table.fast_fold_table = true;
        tables.add(table);
        found.add(window);
        return;
    }
}

void PartyTableLocate::locateNormal(const HandHistoryDatabase::hand_info& hand,
                                    Array<WindowManager::window_detail>& windows,
                                    Array<WindowManager::window_detail>& found,
                                    Array<TableManager::table_detail>& tables)
{
    const Array<wxString> searches = buildTableSearches(hand);
    // The layout is passed as a callback that holds `hand` by reference, so it may be used only
    // during this call. A max_seats of 0 means the hand gave no seat count.
    TitleMatchLocator::locate(hand, windows, searches, isTournament(hand) ? kTournamentRemoved : wxString(),
                              [&hand] { return layoutOf(hand.max_seats != 0 ? hand.max_seats : inferSeats(hand), false); },
                              found, tables);
}

int PartyTableLocate::inferSeats(const HandHistoryDatabase::hand_info& hand)
{
    int fallback = 10;
    if (!isTournament(hand) && hand.limit.Contains("NL"))
        fallback = hand.table_name.Contains("Beginners") ? 10 : 9;
    // The highest occupied seat can veto a limit text: "6 max" with a player in seat 6 gives 6,
    // but with one in seat 8 the rule fails and, if no other rule fits, the fallback is returned.
    int highest = 0;
    for (const HandHistoryDatabase::player_info& player : hand.players)
        highest = std::max(highest, static_cast<int>(player.seat));
    const struct
    {
        const char* text;
        int seats;
    } rules[] = {{"4 max", 4}, {"2 max", 2}, {"5 max", 5}, {"6 max", 6}, {"9 max", 9}};
    for (const auto& rule : rules)
        if (hand.limit.Contains(rule.text) && highest <= rule.seats)
            return rule.seats;
    return fallback;
}

Array<wxString> PartyTableLocate::buildTableSearches(const HandHistoryDatabase::hand_info& hand)
{
    const bool tournament = isTournament(hand);
    wxString u = hand.table_name;
    if (tournament)
        u = TitleMatchLocator::clean(u, kTournamentRemoved);
    if (u.StartsWith("Speed #Rebuy"))
        u.Replace("#Rebuy", "Rebuy", true);
    if (u.Contains("Speed #("))
        u.Replace("Speed #(", "Speed (", true);

    Array<wxString> searches;
    searches.add(u);
    searches.add(replaced(u, "#", ""));
    if (hand.currency == "PLY")
        searches.add("(Play Money) " + u);
    if (tournament)
    {
        // Where the pattern is missing, replaced returns the name unchanged; such repeats are
        // dropped by unique at the end.
        searches.add(replaced(u, " Table #", " - Table #"));
        if (u.Contains(" Table #"))
            searches.add(before(u, " Table #"));
        if (u.Contains("Sit & Go 3-Handed"))
            searches.add(before(replaced(u, "Sit & Go 3-Handed", " - Sit & Go Jackpot"), " ("));
        // A name of "major" alone has nothing after its sixth character and adds nothing.
        if (u.Lower().StartsWith("major") && u.length() > 6)
            searches.add(u.Mid(6));
        if (u.Contains("("))
            searches.add(u.Mid(static_cast<size_t>(u.Find('('))));
        if (u.Contains("Table"))
        {
            searches.add(replaced(replaced(u, "No DP", "Ingen AB"), " Table ", " Bord "));
            searches.add(replaced(u, " Table #", " Tavolo n "));
            searches.add(replaced(u, " Table #", wxString::FromUTF8(" Τραπέζι ")));
            searches.add(replaced(u, " Table #", " Tisch #"));
            searches.add(replaced(u, " Table #", wxString::FromUTF8(" Table n°")));
        }
        searches.add("(Play Money) " + u);
        if (!hand.tourney_buyin_text.empty())
        {
            wxString buyIn = before(hand.tourney_buyin_text, "+");
            if (!buyIn.empty())
            {
                // ".00" must go before the single dot: "$10.00+$1.00" gives "$10 - name", where
                // the reverse order would give "$1000". "$5.50+$0.50" gives "$550 - name".
                buyIn.Replace(".00", "", true);
                buyIn.Replace(".", "", true);
                searches.add(buyIn + " - " + u);
            }
        }
    }
    return TitleMatchLocator::unique(searches);
}
