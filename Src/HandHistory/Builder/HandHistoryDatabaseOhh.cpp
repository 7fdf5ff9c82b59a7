// The Open Hand History document of the hand the builder holds: the document as a whole,
// its header members, the players, the tournament members and the way it is written out.
// The rounds are built in HandHistoryDatabaseOhhRounds.cpp, the pots and equities in
// HandHistoryDatabaseOhhPots.cpp.
//
// The export only reads the record; it changes nothing and reports no error of its own.
#include "HandHistory/Builder/HandHistoryDatabase.h"

#include <algorithm>
#include <vector>

#include "Core/Json.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "HandHistory/Input/SiteInterface.h"

namespace
{
// Written to the document twice, as the specification version and as the internal version.
const char* const kOhhVersion = "1.2.2";

// Local time, no fraction of a second and no zone designator.
wxString ohhDate(const wxDateTime& time)
{
    return time.IsValid() ? time.Format("%Y-%m-%dT%H:%M:%S") : wxString("InvalidDateSpecified");
}

wxString ohhGameType(const wxString& game)
{
    // The left column is compared exactly, including case, and the right one is written out. Both
    // "Omaha" and "Omaha Hi" become "Omaha"; a game not listed becomes "Unknown".
    static const char* const kGames[][2] = {{"Holdem", "Holdem"},         {"Holdem 6+", "Holdem 6+"},
                                            {"Omaha", "Omaha"},           {"Omaha Hi", "Omaha"},
                                            {"Omaha Hi/Lo", "OmahaHiLo"}, {"Omaha HiLo", "OmahaHiLo"}};
    for (const auto& row : kGames)
        if (game == row[0])
            return row[1];
    return "Unknown";
}

wxJSONValue ohhBetLimit(const wxString& limit)
{
    wxJSONValue betLimit(wxJSONTYPE_OBJECT);
    // The leading blank keeps letters inside a longer word from counting as the marker. A limit
    // with neither marker is taken as fixed limit.
    betLimit["bet_type"] = limit.Contains(" NL") ? "NL" : limit.Contains(" PL") ? "PL" : "FL";
    double cap = 0;
    if (limit.Lower().Contains(" cap "))
    {
        // The marker is looked for again as written: "CAP" in capitals gives no amount.
        const int at = limit.Find(" cap ");
        // Skips the five characters of the marker: in "1/2 NL cap 40" it is found at 6, and the
        // text from 11 on is "40".
        cap = wxGetAsDouble(at == wxNOT_FOUND ? wxString() : limit.Mid(at + 5), 0);
    }
    betLimit["bet_cap"] = cap;
    return betLimit;
}

int ohhTableSize(const HandHistoryDatabase::hand_info& hand)
{
    if (hand.max_seats != 0)
    {
        int size = hand.max_seats;
        // A seat number above the stated maximum raises the size, so no player sits outside the
        // table: a maximum of 6 with someone in seat 8 gives 8.
        for (const HandHistoryDatabase::player_info& p : hand.players)
            size = std::max(size, static_cast<int>(p.seat));
        return size;
    }
    // Without a stated maximum only two sizes are possible: a limit of 6 gives 9, while no limit
    // or one of 10 gives 10.
    return hand.max_seats_limit != 0 && hand.max_seats_limit < 10 ? 9 : 10;
}

wxJSONValue ohhFlags(const HandHistoryDatabase::hand_info& hand)
{
    wxJSONValue flags(wxJSONTYPE_ARRAY);
    // Lower case makes these tests independent of spelling. The cap test needs no blank behind the
    // word, so the flag can be set even where the bet cap stays 0.
    const wxString limit = hand.limit.Lower();
    if (limit.Contains(" cap"))
        flags.Append("Cap");
    if (limit.Contains(" fast"))
        flags.Append("Fast");
    if (limit.Contains(" aof"))
        flags.Append("Aof");
    // One anonymous player is enough to mark the whole hand.
    bool anonymous = hand.anonymous;
    for (const HandHistoryDatabase::player_info& p : hand.players)
        anonymous = anonymous || p.anonymous;
    if (anonymous)
        flags.Append("Anonymous");
    if (hand.observed)
        flags.Append("Observed");
    if (!hand.extra_boards.isEmpty())
        flags.Append("Run_It_Twice");
    return flags;
}

// Position, from 0, of the last occurrence of the seat; -1 when it does not occur.
int lastPosition(const Array<int>& seats, int seat)
{
    for (int i = seats.getCount() - 1; i >= 0; --i)
        if (seats[i] == seat)
            return i;
    return -1;
}
} // namespace

wxString HandHistoryDatabase::siteDisplayName(int siteId)
{
    // The display name service is optional; when it is not set, the plain site name is used.
    return services().siteDisplayName ? services().siteDisplayName(siteId) : siteName(siteId);
}

// Reads the blinds from the text before the limit marker and falls back to the given values. Mind
// the order: the arguments come big blind first, the returned pair small blind first. "0.50/1 NL"
// gives the pair 0.50 and 1.
std::pair<double, double> HandHistoryDatabase::limitToBlinds(const wxString& limit, double bigBlind, double smallBlind)
{
    const wxString marker = limit.Contains("NL") ? "NL" : limit.Contains("PL") ? "PL" : "FL";
    const int at = limit.Find(marker);
    // A limit without a marker leaves no stakes text, so both given blinds are returned.
    const wxString stakes = at == wxNOT_FOUND ? wxString() : limit.Left(at);
    const wxStringArray tokens = wxTokenize(stakes, "/", false);
    wxString small;
    wxString big;
    if (tokens.getCount() == 2)
    {
        small = tokens[0];
        big = tokens[1];
    }
    else if (tokens.getCount() == 1)
        big = tokens[0];
    small.Trim(true).Trim(false);
    big.Trim(true).Trim(false);
    // An ante may follow the big blind in the same part: "1 Ante 0.10" is cut to "1" before
    // conversion.
    const int ante = big.Find(" Ante");
    if (ante != wxNOT_FOUND)
        big = big.Left(ante);
    return {small.empty() ? smallBlind : convertCurrencyToDollars(small),
            big.empty() ? bigBlind : convertCurrencyToDollars(big)};
}

int HandHistoryDatabase::prvStandardized_getPlayerIdFromMapping(const Array<wxString>& playerNames,
                                                               const wxString& name)
{
    // The list is padded with empty entries behind the last player; an empty name matches
    // none of them, since an id must name a seated player.
    if (!name.empty())
        for (int i = 0; i < playerNames.getCount(); ++i)
            if (playerNames[i] == name)
                return i;
    // Reached for an unknown or an empty name. The full list is logged to show what the name was
    // compared with, and callers write the resulting -1 into the document as the id.
    logMessage("HandHistoryDatabase (ERROR)", "Unable to map player: " + name);
    for (const wxString& entry : playerNames)
        logMessage("HandHistoryDatabase (ERROR)", "   " + entry);
    return -1;
}

// Builds the player entries and sets the ids for the whole document: a player's id is his index
// here, and his name is stored in playerNames at that index for later lookups. heroId is written
// only when a hero is found, so the caller must preset it.
wxJSONValue HandHistoryDatabase::prvStandardized_getPlayersArray(Array<player_info> players, int& heroId,
                                                                 bool useMapping, Array<int> seatMapping,
                                                                 Array<wxString> playerNames, int seatCount) const
{
    const int n = players.getCount();
    bool bypass = false;
    if (useMapping && n > 0)
    {
        for (const player_info& p : players)
        {
            // One seat missing from the mapping drops it for all players, so that two ways of
            // numbering are not mixed in one hand.
            if (lastPosition(seatMapping, p.seat) < 0)
            {
                logMessage("HandHistoryDatabase", wxString::Format("Bypassing seat mappings due to missing player "
                                                                   "seat (%s / %d)",
                                                                   p.name, static_cast<int>(p.seat)));
                bypass = true;
                break;
            }
        }
    }
    // With a bypassed mapping a player's standard seat is his rank by seat.
    Array<int> sortedSeats;
    if (bypass)
    {
        std::vector<int> seats;
        for (const player_info& p : players)
            seats.push_back(p.seat);
        std::sort(seats.begin(), seats.end());
        for (int seat : seats)
            sortedSeats.add(seat);
    }

    // The caller hands a list with room for every player; a shorter one grows here (its
    // storage is the caller's, so the additions reach the other builders).
    while (playerNames.hasStorage() && playerNames.getCount() < n)
        playerNames.add(wxString());

    wxJSONValue result; // null for a hand without players
    for (int i = 0; i < n; ++i)
    {
        const player_info& p = players[i];
        wxJSONValue player(wxJSONTYPE_OBJECT);
        player["id"] = i;
        if (useMapping)
        {
            // With the mapping 3, 5, 1 a player in seat 5 gets 2. When it is bypassed and the
            // occupied seats are 2, 5 and 9, seat 5 also gets 2, by rank; with a seat count of 0
            // or 10 the real seat number stays.
            int seq = p.seat;
            if (!bypass)
                seq = 1 + lastPosition(seatMapping, p.seat);
            else if (seatCount != 0 && seatCount != 10)
                seq = 1 + lastPosition(sortedSeats, p.seat);
            player["x-seq_seat"] = seq;
        }
        player["name"] = p.name;
        player["seat"] = static_cast<int>(p.seat);
        if (!p.display_name.empty())
            player["display"] = p.display_name;
        player["starting_stack"] = p.stack;
        player["player_bounty"] = 0;
        result.Append(player);
        // If several players were marked as hero, the last one would count.
        if (p.is_hero)
            heroId = i;
        // A list without storage was not grown above, so the index still has to be checked.
        if (i < playerNames.getCount())
            playerNames[i] = p.name;
    }
    return result;
}

wxJSONValue HandHistoryDatabase::prvStandardized_getTournamentInfo(hand_info hand,
                                                                   tourney_summary_info summary) const
{
    int tables = 0;
    int seats = 0;
    wxString speed;
    wxString flags;
    tourneyTableTypeInfo(summary.table_type_desc, tables, seats, speed, flags);
    // Any one of the three signs makes it a multi-table tournament. With 9 seats the player count
    // decides from 18 on; 17 players alone are not enough.
    const bool mtt =
        tables > 1 || summary.places.getCount() > 5 || summary.player_count >= 2 * hand.max_seats;

    wxJSONValue info(wxJSONTYPE_OBJECT);
    info["tournament_number"] = hand.tourney_number;
    info["name"] = summary.table_type_desc;
    // An unset summary start is written as an unset hand start is.
    info["start_date_utc"] = ohhDate(summary.start_time);
    info["currency"] = summary.currency;
    // Amounts below 0.001, negative ones included, are written as zero, here and for the fee and
    // the bounty.
    info["buyin_amount"] = summary.buyin < 0.001 ? 0.0 : summary.buyin;
    info["fee_amount"] = summary.fee < 0.001 ? 0.0 : summary.fee;
    info["bounty_fee_amount"] = summary.bounty < 0.001 ? 0.0 : summary.bounty;
    // The initial stack, like the speed type and round time below, is a fixed value that does not
    // depend on the hand or the summary.
    info["initial_stack"] = 1500;
    info["type"] = mtt ? "MTT" : "STT";
    info["flags"] = "";
    wxJSONValue speedInfo(wxJSONTYPE_OBJECT);
    speedInfo["type"] = "Normal";
    speedInfo["round_time"] = 10;
    info["speed"] = speedInfo;
    return info;
}

wxJSONValue HandHistoryDatabase::prvStandardized_getTournamentRebuys(hand_info hand,
                                                                     Array<wxString> playerNames) const
{
    // Created as an array, so a tournament without rebuys yields an empty list and not null.
    wxJSONValue rebuys(wxJSONTYPE_ARRAY);
    for (const rebuy_entry& entry : hand.rebuys)
    {
        if (entry.amount <= 0.001)
            continue;
        wxJSONValue rebuy(wxJSONTYPE_OBJECT);
        rebuy["player_id"] = prvStandardized_getPlayerIdFromMapping(playerNames, entry.player);
        // A kind other than 0, 1 or 2 keeps its entry but gets an empty action.
        rebuy["rebuy_action"] = entry.kind == 0   ? "REBUY"
                                : entry.kind == 1 ? "ADDON"
                                : entry.kind == 2 ? "REENTRY"
                                                  : "";
        rebuy["amount"] = entry.amount;
        rebuy["chips"] = static_cast<int>(entry.chips);
        rebuys.Append(rebuy);
    }
    return rebuys;
}

wxJSONValue HandHistoryDatabase::prvStandardized_getTournamentBounties(hand_info hand,
                                                                       Array<wxString> playerNames) const
{
    wxJSONValue bounties(wxJSONTYPE_ARRAY);
    for (const bounty_entry& entry : hand.bounties)
    {
        // Written as a negation so that an amount that is not a number is skipped too. Unlike the
        // rebuys there is no 0.001 threshold.
        if (!(entry.amount > 0))
            continue;
        wxJSONValue bounty(wxJSONTYPE_OBJECT);
        bounty["player_id"] = prvStandardized_getPlayerIdFromMapping(playerNames, entry.player);
        bounty["bounty_won"] = entry.amount;
        // The text field of a bounty entry holds the name of the defeated player; a name not at
        // the table gives -1.
        bounty["defeated_player_id"] = prvStandardized_getPlayerIdFromMapping(playerNames, entry.text);
        bounties.Append(bounty);
    }
    return bounties;
}

// Assembles the document member by member and returns it as JSON text. The players must be built
// before rounds, pots, rebuys and bounties, because these turn names into ids through the list
// that the players builder fills.
wxString HandHistoryDatabase::getHistoryStandardized(SiteInterface* site, unsigned int options) const
{
    // The tournament number alone decides whether the tournament members are written.
    const bool tournament = !hand.tourney_number.empty();
    wxJSONValue ohh(wxJSONTYPE_OBJECT);
    ohh["spec_version"] = kOhhVersion;
    ohh["site_name"] = siteName(hand.site_id);
    ohh["network_name"] = siteDisplayName(hand.site_id);
    ohh["internal_version"] = kOhhVersion;
    // The site may be null; members that need it are then left out even if their option is set.
    if ((options & OHH_SITE_ID) && site)
        ohh["x-site_id"] = site->getSiteID();
    if (options & OHH_SPLIT_POT)
    {
        int winners = 0;
        // The pot counts as split once two players have winnings above 0.001; cash-outs are not
        // considered.
        for (const player_info& p : hand.players)
            if (p.winnings > 0.001)
                ++winners;
        ohh["x-split_pot"] = winners >= 2;
    }
    if (tournament)
        ohh["tournament_info"] = prvStandardized_getTournamentInfo(hand, summary);
    ohh["game_number"] = hand.hand_number;
    ohh["start_date_utc"] = ohhDate(hand.start_time);
    ohh["table_name"] = hand.table_name;
    // Written as eight upper-case hexadecimal digits with leading zeros: 48879 becomes "0000BEEF".
    if (hand.table_handle != 0)
        ohh["table_handle"] = wxString::Format("%08X", static_cast<unsigned>(hand.table_handle));
    if (!hand.table_skin.empty())
        ohh["table_skin"] = hand.table_skin;
    ohh["game_type"] = ohhGameType(hand.game);
    ohh["bet_limit"] = ohhBetLimit(hand.limit);
    ohh["table_size"] = ohhTableSize(hand);
    ohh["currency"] = hand.currency;
    ohh["dealer_seat"] = static_cast<int>(hand.dealer_seat);
    // Stakes found in the limit text take precedence over the stored blinds, which serve only as
    // the fallback.
    const std::pair<double, double> blinds = limitToBlinds(hand.limit, hand.big_blind, hand.small_blind);
    ohh["small_blind_amount"] = blinds.first;
    ohh["big_blind_amount"] = blinds.second;
    ohh["ante_amount"] = ante;

    Array<int> seatMapping;
    int seatCount = 0;
    const bool useMapping = (options & OHH_SEAT_MAPPING) && site;
    if (useMapping)
    {
        // A limit of 0 or 1 is not taken as a table size; the hand's maximum is used in its place.
        seatCount = hand.max_seats_limit > 1 ? hand.max_seats_limit : hand.max_seats;
        seatMapping = site->getStandardSeatMapping(hand, seatCount);
    }
    if (hand.max_seats_limit > 0)
    {
        ohh["x-max_seats_limit"] = static_cast<int>(hand.max_seats_limit);
        // This is 0 when no mapping was requested, because the list is then still empty.
        ohh["x-seat_map_size"] = seatMapping.getCount();
        ohh["x-detected_table_size"] = static_cast<int>(hand.max_seats_limit);
    }

    // One entry per player, never fewer than 10; the players builder fills it and every
    // later builder reads the same list.
    Array<wxString> playerNames;
    // The list must have storage before it is passed on: the builders take it by value, but copies
    // share the storage, and that is how the names get back here. Six players leave four empty
    // entries at the end.
    playerNames.allocate(std::max(10, hand.players.getCount()), 10);
    int heroId = -1;
    const wxJSONValue players =
        prvStandardized_getPlayersArray(hand.players, heroId, useMapping, seatMapping, playerNames, seatCount);
    // Without a hero the member is left out, since -1 is no player's id.
    if (heroId >= 0)
        ohh["hero_player_id"] = heroId;
    ohh["players"] = players;
    ohh["rounds"] = prvStandardized_getRounds(hand, playerNames, options);
    // Extra boards switch to one pot per board; otherwise a single pot holds everything.
    ohh["pots"] = hand.extra_boards.isEmpty() ? prvStandardized_getPots(hand, playerNames, options)
                                              : prvStandardized_getPotsRunItTwice(hand, playerNames, options);
    if (tournament)
    {
        ohh["tournament_rebuys"] = prvStandardized_getTournamentRebuys(hand, playerNames);
        ohh["tournament_bounties"] = prvStandardized_getTournamentBounties(hand, playerNames);
    }
    const wxJSONValue flags = ohhFlags(hand);
    // An empty flag list is omitted from the document.
    if (flags.Size() > 0)
        ohh["flags"] = flags;

    wxJSONValue document(wxJSONTYPE_OBJECT);
    document["ohh"] = ohh;
    wxJSONWriter writer((options & OHH_STYLED) ? wxJSONWRITER_STYLED : wxJSONWRITER_NONE, 0, 4);
    // Applies to every floating-point number in the document, equities as well as amounts: 12.3456
    // is written as 12.35.
    writer.SetDoubleFmtString("%.2f");
    wxString text;
    writer.Write(document, text);
    return text;
}
