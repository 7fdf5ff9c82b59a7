// Tournament summaries: the summary events fill the builder's summary record and, for
// rebuys and add-ons, the hand's rebuy list. Places and special bounties may also
// arrive in the middle of a hand; the record then carries both.

#include <algorithm>
#include <cmath>

#include "Core/Log.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

namespace
{
constexpr double kEpsilon = 0.001;
// The most finishing places one summary keeps.
constexpr int kMaxPlaces = 1000000;
// Room reserved up front for the announced entrants; a larger field grows the list as
// usual, so a forged count cannot make the reservation huge.
constexpr int kMaxPlacesReserved = 65536;
} // namespace

void HandHistoryDatabase::onTnySumBegin(const wxString& tourneyNumber, bool clearHandNumber, bool forceUpdate,
                                        bool flagB, bool clearTexts, bool flagC)
{
    // The number has to be emptied before reset runs, because reset treats a builder that still
    // holds a hand number differently.
    if (clearHandNumber)
        hand.hand_number.Empty();
    // With a hand number still set the reset only clears summary_ready and the summary
    // goes on collecting onto the current hand's record.
    summary_ready = true;
    reset(false, false, clearTexts, true);
    // Set again because the reset just above clears it; without this line the new summary would
    // start out marked as not ready.
    summary_ready = true;
    summary.tny_flag_b = flagB;
    summary.force_update = forceUpdate;
    summary.tourney_number = tourneyNumber;
    // Places gathered for an earlier summary must not mix with this one. The list is swapped as a
    // whole instead of through add, so placesReplaced has to follow at once.
    summary.places = Array<place_entry>();
    placesReplaced();
    summary.tny_flag_c = flagC;
}

void HandHistoryDatabase::onTnySumBuyin(const wxString& buyin, const wxString& fee, bool forceUpdate)
{
    summary.buyin = convertCurrencyToDollars(buyin);
    summary.fee = convertCurrencyToDollars(fee);
    // The currency is read from the buy-in text alone, and a text that names none leaves the
    // currency already stored.
    const wxString currency = currencyFromLimit(buyin);
    if (!currency.IsEmpty())
        summary.currency = currency;
    // This event can switch the forced update on but not off; onTnySumForceUpdate sets it either
    // way.
    if (forceUpdate)
        summary.force_update = true;
}

void HandHistoryDatabase::onTnySumBounty(double amount)
{
    // Both fields take the amount here, so a bounty value that differs from the bounty must arrive
    // through onTnySumBountyValue after this event, or it is overwritten.
    summary.bounty = amount;
    summary.bounty_value = amount;
    summary_ready = true;
}

void HandHistoryDatabase::onTnySumBountyValue(double amount)
{
    summary.bounty_value = amount;
    summary_ready = true;
}

void HandHistoryDatabase::onTnySumRebuy(double amount)
{
    summary.rebuy_amount = amount;
    summary_ready = true;
}

void HandHistoryDatabase::onTnySumAddon(double amount)
{
    summary.addon_amount = amount;
    summary_ready = true;
}

void HandHistoryDatabase::onTnySumTableType(int tableTypeId)
{
    summary.table_type_id = tableTypeId;
    summary_ready = true;
}

void HandHistoryDatabase::onTnySumTourneyType(int gameTypeId, const wxString& game)
{
    // The name is checked before anything is stored, so a refused game leaves both the earlier
    // type id and the earlier name in place.
    if (game != "Holdem" && game != "Holdem 6+" && game != "Omaha Hi" && game != "Omaha Hi/Lo")
    {
        logMessage("HandHistoryDatabase", "Invalid Game Type: " + game);
        return;
    }
    summary.game_type_id = gameTypeId;
    summary.game = game;
    summary_ready = true;
}

void HandHistoryDatabase::onTnySumTableTypeInfo(int tables, int seats, const wxString& speed, const wxString& flags)
{
    const wxString description = tableTypeDescFor(tables, seats, speed, flags);
    // The description built from the four values is the lookup key; -1 means that no such table
    // type exists yet, and one is added under the same text.
    int id = tableTypeId(description);
    if (id == -1)
        id = addTableType(description, tables, seats, speed, flags);
    summary.table_type_id = id;
    summary.table_type_desc = description;
    summary_ready = true;
}

void HandHistoryDatabase::onTnySumWhen(const wxDateTime& start, const wxDateTime& end)
{
    summary.start_time = start;
    summary.end_time = end;
}

void HandHistoryDatabase::onTnySumAddons(const wxString& player, int count, double amount, int chips)
{
    if (amount > kEpsilon)
    {
        // The amount is the player's total, so the price of one add-on is a share of it: 50 for 2
        // add-ons gives 25. A count of zero or less is taken as one, which avoids dividing by
        // zero.
        summary.addon_amount = amount / (count <= 0 ? 1 : count);
        rebuy_entry entry;
        entry.player = player;
        entry.kind = 1;
        entry.amount = amount;
        entry.chips = chips;
        entry.count = count;
        hand.rebuys.add(entry);
    }
    const int index = findPlace(player);
    if (index >= 0)
    {
        // The add-on count is replaced here, while onTnySumRebuys adds to its count; sending the
        // same add-on event twice does not double the number.
        summary.places[index].addon_count = count;
        summary.places[index].extra_flag = true;
        return;
    }
    place_entry entry;
    entry.player = player;
    entry.addon_count = count;
    entry.extra_flag = true;
    summary.places.add(entry);
}

void HandHistoryDatabase::onTnySumRebuys(const wxString& player, int count, double amount, double chips, bool flag)
{
    if (count > 0 && amount > kEpsilon)
    {
        summary.rebuy_amount = amount / count;
        rebuy_entry entry;
        entry.player = player;
        // The kind separates the entries in the shared list: 0 and 2 are rebuys without and with
        // the flag, 1 is an add-on.
        entry.kind = flag ? 2 : 0;
        entry.amount = amount;
        entry.chips = static_cast<int32_t>(std::trunc(chips));
        entry.count = count;
        hand.rebuys.add(entry);
    }
    else
        summary.rebuy_amount = 0;
    const int index = findPlace(player);
    if (index >= 0)
    {
        summary.places[index].rebuy_count += count;
        summary.places[index].extra_flag = true;
        return;
    }
    place_entry entry;
    entry.player = player;
    entry.rebuy_count = count;
    entry.extra_flag = true;
    summary.places.add(entry);
}

void HandHistoryDatabase::onTnySumBounties(const wxString& player, double amount, bool flag)
{
    const double won = amount < 0 ? 0 : amount;
    const int index = findPlace(player);
    if (index >= 0)
    {
        // Bounties from this event add up, so 5 followed by 7.5 gives 12.5. A later place event
        // with a bounty of 10 leaves 12.5, since onTnySumPlace keeps the larger value.
        summary.places[index].bounty_won += won;
        if (flag)
            summary.places[index].bounty_extra += won;
        return;
    }
    place_entry entry;
    entry.player = player;
    entry.bounty_won = won;
    entry.bounty_extra = flag ? won : 0;
    summary.places.add(entry);
}

void HandHistoryDatabase::onTnySumPlace(const wxString& player, int place, double winnings, bool placeFlag,
                                        double bounty, bool extraFlag)
{
    // Applies while a hand is being built: with a hand number set, an observed hand and the import
    // of observed hands off, the event is dropped before it can change the summary.
    if (!hand.hand_number.IsEmpty() && hand.observed && !importObservedHands())
        return;
    summary_ready = true;
    const int index = findPlace(player);
    if (index >= 0)
    {
        place_entry& entry = summary.places[index];
        // The best known place wins; 0 is "not known" and never replaces a place.
        if (entry.place < 1 || (place > 0 && place < entry.place))
            entry.place = place;
        // A repeated event can raise the winnings but not lower them, and the 0.0 in the list
        // keeps negative input out. The place flag below simply takes the latest value.
        entry.winnings = std::max({entry.winnings, winnings, 0.0});
        entry.place_flag = placeFlag;
        entry.bounty_won = std::max({entry.bounty_won, bounty, 0.0});
        return;
    }
    // The limit stops new players only; those already listed were updated above and have returned.
    if (summary.places.getCount() >= kMaxPlaces)
    {
        logMessage("HandHistoryDatabase::onTnySumPlace", wxString::Format("place overflow: %s %d", player, place));
        return;
    }
    place_entry entry;
    entry.player = player;
    entry.place = std::max(place, 0);
    entry.winnings = std::max(winnings, 0.0);
    entry.bounty_won = std::max(bounty, 0.0);
    entry.place_flag = placeFlag;
    entry.extra_flag = extraFlag;
    summary.places.add(entry);
}

void HandHistoryDatabase::onTnySumPlayerCount(int count)
{
    // The announced count is stored as given, but it only sizes an empty list, within bounds: 0
    // reserves 10 places and 200000 reserves 65536.
    summary.player_count = count;
    if (summary.places.isEmpty())
        summary.places.allocate(0, std::clamp(count, 10, kMaxPlacesReserved));
}

void HandHistoryDatabase::onTnySumPrizePool(double amount)
{
    summary.prize_pool = amount;
    summary_ready = true;
}

void HandHistoryDatabase::onTnySumEnd()
{
    complete = 1;
}

void HandHistoryDatabase::onTnyEndAtXPlayers(int count)
{
    summary.ends_at_players = count;
}

void HandHistoryDatabase::onTnySumForceUpdate(bool force)
{
    summary.force_update = force;
}
