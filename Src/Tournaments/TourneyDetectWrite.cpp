// Writing a detection result: the table type and summary amounts, the rebuy and add-on
// counts, the bounties, the places and prizes, and the rebuy and add-on costs. Everything
// but the rebuy counts goes to the database in at most two batches on the run's
// connection; stored values are protected by guards inside the statements.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/vnSQL.h"
#include "Tournaments/TourneyDetectHands.h"

namespace
{
const char* const kComponent = "TourneyDetect";
constexpr int kStarsSiteId = 100;

int truncated(double value)
{
    // Drops the fraction toward zero, so 1500.9 gives 1500 and -0.5 gives 0. The value must fit an
    // int, which is why writeRebuys limits its argument first.
    return static_cast<int>(std::trunc(value));
}
} // namespace

int TourneyDetect::getPlayerIDByName(const wxString& name, bool resolveAliases)
{
    // The two lookups need separate caches because one name can give two ids. A row with alias 40
    // and player 17 yields 17 plain and 40 resolved; an alias of 0 means there is none.
    std::map<wxString, int>& cache = resolveAliases ? playerIdsResolved : playerIdsPlain;
    const auto hit = cache.find(name);
    if (hit != cache.end())
        return hit->second;
    if (!connection)
        return -1;
    SmartPointer<ResultSet> rs = connection->execute(
        wxString::Format("SELECT id_player_alias, id_player FROM player WHERE id_site=%d AND player_name_search=E'%s'",
                         siteId, vnxSqlSafe(name.Lower())));
    if (!rs)
        return -1;
    int id = -1;
    if (rs->next())
    {
        id = rs->getInt(1);
        if (resolveAliases && rs->getInt(0) != 0)
            id = rs->getInt(0);
    }
    // A name that is not in the database is cached as -1 and not asked for again. A missing
    // connection or failed query returns earlier and is not cached, so it can be tried again.
    cache[name] = id;
    return id;
}

// Returns an empty string on success. A failed first batch ends the run before places, prizes and
// costs are built, but the rebuy counts have been sent by then because processRebuyAddon executes
// its own statements.
wxString TourneyDetect::updateDB(int best)
{
    wxString batch;

    // The table type: among several known types of the same shape the first that is not
    // the standard description is the one meant.
    ConnectionManager* manager = ConnectionManager::inst();
    const bool activeDatabase = manager->getDatabaseName(connection) == manager->getActiveDatabase();
    const Array<wxString> matches =
        LookupManager::sm_inst.getAllTableTypeMatches(tables, tableSeats, resultSpeed, typeFlags);
    if (matches.getCount() >= 2)
    {
        const wxString standard = LookupManager::getTableTypeDesc(tables, tableSeats, resultSpeed, typeFlags);
        for (int i = 0; i < matches.getCount(); ++i)
        {
            if (matches[i] != standard)
            {
                description = matches[i];
                break;
            }
        }
    }
    // Stays 0 without a description, and 0 is then what the summary stores. A database other than
    // the active one needs the overload that takes the connection.
    int typeId = 0;
    if (!description.empty())
        typeId = activeDatabase
                     ? LookupManager::sm_inst.addTableType(description, tables, tableSeats, resultSpeed, typeFlags)
                     : LookupManager::sm_inst.addTableType(connection, description, tables, tableSeats, resultSpeed,
                                                           typeFlags);

    // With re-entries the summary's count is used if it exceeds one table. At 9 seats a summary of
    // 45 replaces the entrants, one of 6 does not.
    int players = entrants;
    if (resultFlags.Contains(TFLAG_STR_RE_ENTRY) && summaryEntrants >= 1 && summaryEntrants > tableSeats)
        players = summaryEntrants;
    // A summary without a type always gets type and player count, as it does when both flags are
    // set. With replaceType alone the type changes and the count stays. With saveType alone an
    // existing type is kept.
    if (tableTypeId == 0 || (saveType && replaceType))
        batch += wxString::Format("UPDATE tourney_summary SET id_table_type='%d', cnt_players='%d' WHERE id_tourney=%d;",
                                  typeId, players, tourneyId);
    else if (!saveType && replaceType)
        batch += wxString::Format("UPDATE tourney_summary SET id_table_type='%d' WHERE id_tourney=%d;", typeId,
                                  tourneyId);
    batch += wxString::Format("UPDATE tourney_summary SET cnt_hands='%d', amt_buyin='%.2f', amt_fee='%.2f', "
                              "amt_bounty='%.2f' WHERE id_tourney=%d;",
                              handCount, buyin, fee, bounty_fee, tourneyId);

    const wxString symbol = CurrencyManager::getSymbol(CurrencyManager::getCurrencyFromLimit(hands->firstHand.limit));
    LookupManager::sm_inst.m_buyinSeen.emit(buyin, symbol);

    if (best >= 0 && best < candidates.getCount())
    {
        // The order matters: writeBounties may set bounty_fee from the bounties seen, and
        // updateRebuyAddonCosts adds that fee to the rebuy price.
        writeRebuys();
        writeBounties(batch);
        if (!batch.empty())
        {
            if (!vnSQL::exe(batch, connection))
            {
                logMessage(kComponent, "SQL error");
                return "SQL error";
            }
            batch.clear();
        }
        writePlacesAndPrizes(best, typeId, batch);
        updateRebuyAddonCosts(batch);
    }

    logMessage(kComponent, batch);
    if (!batch.empty() && !vnSQL::exe(batch, connection))
    {
        logMessage(kComponent, "SQL error");
        return "SQL error";
    }
    return wxString();
}

// ---- Rebuys and add-ons --------------------------------------------------------------

int TourneyDetect::rebuyStartingChips(int chips)
{
    if (chips <= 0)
        return chips;
    // Looks for the whole stack that most players of the first hand hold. With 3000 chips assumed
    // and stacks of 1500, 1500, 3000 and 1480, the result is 1500. At least two players must share
    // it and it must be below the assumed value; on a tie the stack met first wins.
    const auto& seated = hands->firstHand.players;
    int bestStack = 0;
    int bestCount = 0;
    for (int i = 0; i < seated.getCount(); ++i)
    {
        const int whole = truncated(seated[i].stack);
        int count = 0;
        for (int k = 0; k < seated.getCount(); ++k)
        {
            if (std::fabs(seated[k].stack - whole) <= 0.001)
                ++count;
        }
        if (count > bestCount)
        {
            bestCount = count;
            bestStack = whole;
        }
    }
    if (bestCount >= 2 && bestStack > 0 && bestStack < chips)
        return bestStack;
    return chips;
}

// Prepares the chip figures and counts in up to two passes. The second pass takes the smallest
// rebuy seen as the starting stack, for the case where the first assumed too large a one.
void TourneyDetect::writeRebuys()
{
    if (!hasRebuys || !calcRebuys)
        return;
    if (!startingStackGiven)
        starting_chips = rebuyStartingChips(starting_chips);
    if (rebuyParse.empty() && starting_chips == 0)
    {
        addWarning("Rebuy detected but starting chips unconfirmed. Rebuy/Addons not calculated.");
        return;
    }
    bool halved = false;
    bool addonFound = false;
    // An unknown rebuy size is held as a value near the top of the double range, so comparing with
    // half the maximum tells the two apart. It becomes -1 below.
    const bool rebuyKnown = rebuyChips < std::numeric_limits<double>::max() / 2;
    int c = rebuyKnown ? std::min<int>(starting_chips, truncated(std::min(rebuyChips, 2e9))) : -1;
    // A c of 0 must not be divided by, and the -1 for unknown gives a negative ratio that fails
    // the test for 2.
    const int ratio = c == 0 ? 0 : starting_chips / c;
    bool added = false;
    if (!resultFlags.Contains(TFLAG_STR_RE_ENTRY) && ratio == 2)
    {
        const int hero = findPlayerRecord(heroName);
        if (hero >= 0)
        {
            // A start of 3000 with rebuys of 1500 is read as one buy-in plus one immediate rebuy.
            // The added entry, 1500 to 3000, makes the counting pass see that rebuy for the hero.
            playerRecords[hero].entries.add({wxString(), static_cast<double>(starting_chips - c),
                                             static_cast<double>(starting_chips), false});
            added = true;
        }
    }
    const bool ok = processRebuyAddon(halved, addonFound, c, false);
    if (!rebuyParse.empty())
        return;
    // A first pass that returned true is accepted unless all the signs of a smaller unit are
    // there: nothing halved, no add-on, a pause of at least five minutes, even first stacks
    // without a double one, and a c of at least 1 below the starting stack.
    if (ok && !(!halved && !addonFound && longestHandGap / 60000 >= 5 && firstHandEvenStacks &&
                firstHandNoDoubleStack && c >= 1 && c < starting_chips))
        return;
    // The starting stack is replaced for the second pass and put back when that pass finds no
    // add-on.
    const int old = starting_chips;
    starting_chips = c;
    if (!added)
    {
        for (int i = 0; i < playerRecords.getCount(); ++i)
        {
            // Adds the hero's immediate rebuy, c to 2c, unless the first pass already had one;
            // adding both would count it twice.
            if (playerRecords[i].name == heroName)
                playerRecords[i].entries.add({wxString(), static_cast<double>(c), 2.0 * c, false});
        }
    }
    processRebuyAddon(halved, addonFound, c, false);
    if (!addonFound)
        starting_chips = old;
}

bool TourneyDetect::processRebuyAddon(bool& halved, bool& addonFound, int& c, bool nested)
{
    // Counts rebuys and add-ons from the jumps in each player's stack and stores them. A false
    // return means the add-on looked smaller than the starting stack, and nothing has been written
    // then. The reference parameters carry findings back: c may shrink to the smallest rebuy, and
    // halved and addonFound are set on the way. nested marks the repeated count, which may not
    // halve again.
    if (c > 0 && c < starting_chips)
        starting_chips = c;
    const bool reentry = flags.Contains(TFLAG_STR_RE_ENTRY);
    double addonChips = 0;
    if (!reentry && rebuyParse.empty())
    {
        std::vector<std::pair<int, int>> tally;
        for (int i = 0; i < playerRecords.getCount(); ++i)
        {
            const Array<td_chip_entry_t>& entries = playerRecords[i].entries;
            for (int k = 0; k < entries.getCount(); ++k)
            {
                // Jumps in the add-on hand are tallied by size, one for each player, and end that
                // player's scan. Earlier jumps can only lower c: with c at 1500, a jump of 1000
                // makes it 1000. An unknown c of -1 stays as it is.
                const int amount = truncated(entries[k].chips_after - entries[k].chips_before);
                if (entries[k].hand_no == addonHandNumber)
                {
                    auto it = std::find_if(tally.begin(), tally.end(),
                                           [amount](const std::pair<int, int>& t) { return t.first == amount; });
                    if (it == tally.end())
                        tally.emplace_back(amount, 1);
                    else
                        ++it->second;
                    break;
                }
                if (amount > 0 && amount < c)
                    c = amount;
            }
        }
        double m = 0;
        if (!tally.empty())
        {
            // The most frequent jump is taken as the add-on, the earlier one on a tie. With
            // exactly two sizes and one add-on allowed the other size is taken: 3000 seen six
            // times and 6000 twice gives 6000.
            size_t most = 0;
            for (size_t t = 1; t < tally.size(); ++t)
            {
                if (tally[t].second > tally[most].second)
                    most = t;
            }
            m = tally[most].first;
            if (tally.size() == 2 && maxAddons == 1 && m > 0.001)
                m = tally[1 - most].first;
        }
        if (m > 0 && m < starting_chips - 0.001)
            return false;
        addonChips = m;
    }

    wxString statements;
    for (int i = 0; i < playerRecords.getCount(); ++i)
    {
        int rebuys = 0;
        int addons = 0;
        const Array<td_chip_entry_t>& entries = playerRecords[i].entries;
        for (int k = 0; k < entries.getCount(); ++k)
        {
            const td_chip_entry_t& entry = entries[k];
            // A re-entry is counted by its entry alone; the chip amounts play no part.
            if (reentry)
            {
                ++rebuys;
                continue;
            }
            if (!rebuyParse.empty())
            {
                // With parsed patterns the first entry in the add-on hand is the add-on, and
                // further ones there count as rebuys.
                if (entry.hand_no == addonHandNumber && addons == 0)
                    addons = 1;
                else
                    ++rebuys;
                continue;
            }
            const int stack = starting_chips;
            int amount = truncated(entry.chips_after - entry.chips_before);
            // With a given starting stack, an entry without a chip change stands for one full
            // stack. An unknown c takes the same value, so the division below yields one.
            if (startingStackGiven && amount == 0)
            {
                amount = stack;
                if (c <= 0)
                    c = stack;
            }
            // Jumps are expected in half stacks. For a stack of 1500, a jump of 2250 leaves 0 and
            // one of 1600 leaves 100. A stack of 0 or 1 has no half to divide by.
            const int rem = stack > 1 ? amount % (stack / 2) : 0;
            const bool inAddonHand = entry.hand_no == addonHandNumber;
            if (inAddonHand || rem == 0)
            {
                // The add-on is taken off first, and what remains counts as rebuys. With an add-on
                // of 2000 and c at 1500, a jump of 3500 gives one add-on and one rebuy.
                if (inAddonHand && amount - addonChips > -0.0001)
                {
                    amount -= truncated(addonChips);
                    addons = 1;
                }
                // A given rebuy size is rounded and a derived one is cut: 2900 chips at 1500 each
                // make two rebuys in the first case, one in the second. One entry counts for two
                // at most.
                int count = 0;
                if (c >= 1)
                    count = rebuyChipsGiven ? static_cast<int>(std::lround(amount / rebuyChips)) : amount / c;
                rebuys += std::min(count, 2);
            }
            else if (!nested && firstHandNoDoubleStack && (stack < 4 || amount % (stack / 4) == 0))
            {
                // The first stacks held the starting stack twice.
                starting_chips = stack / 2;
                // Reached for a jump such as 750 with a stack of 3000: no multiple of 1500, but
                // one of 750. The stack becomes 1500, and each player of the first hand gets an
                // entry from 1500 to 3000 for the doubled half. Adding may move the entries, so
                // the references taken above must not be read afterwards.
                halved = true;
                for (int p = 0; p < playerRecords.getCount(); ++p)
                {
                    if (playerRecords[p].in_first_hand)
                        playerRecords[p].entries.add({wxString(), static_cast<double>(stack / 2),
                                                      static_cast<double>(stack - stack % 2), false});
                }
                // The nested call counts all players again with the new stack. The statements
                // gathered so far are dropped with this return, so nobody is stored twice.
                const bool result = processRebuyAddon(halved, addonFound, c, true);
                if (!result)
                    addWarning("Non-standard rebuy format detected.");
                return result;
            }
        }
        if (rebuys > 0 || addons > 0)
        {
            if (addons > 0)
                addonFound = true;
            // Results are looked up under the resolved alias. A player without an id is left out.
            const int id = getPlayerIDByName(playerRecords[i].name, true);
            if (id >= 0)
            {
                // The guard lets a count rise and never fall, so a second pass or a repeated
                // detection cannot lower a stored value. A new count of 0 matches no row with a
                // count of 0 or more.
                statements += wxString::Format(
                    "UPDATE tourney_results SET cnt_rebuy='%d' WHERE id_player=%d AND id_tourney=%d AND cnt_rebuy<%d;",
                    rebuys, id, tourneyId, rebuys);
                statements += wxString::Format(
                    "UPDATE tourney_results SET cnt_addon='%d' WHERE id_player=%d AND id_tourney=%d AND cnt_addon<%d;",
                    addons, id, tourneyId, addons);
            }
        }
    }
    if (!statements.empty())
        vnSQL::exe(statements, connection);
    return true;
}

// ---- Bounties --------------------------------------------------------------------------

void TourneyDetect::writeBounties(wxString& batch)
{
    // Plain bounties are counted as knockouts by processBounties. Progressive or specially
    // reported ones are summed per player and expressed as multiples of one bounty.
    if (bounty_fee <= 0.001 && specialBounties.isEmpty())
        return;
    if (!resultFlags.Contains(TFLAG_STR_PROGBOUNT) && specialBounties.isEmpty())
    {
        processBounties();
        return;
    }
    std::vector<std::pair<wxString, double>> sums;
    double smallest = 0;
    for (int i = 0; i < specialBounties.getCount(); ++i)
    {
        const td_special_bounty_t& entry = specialBounties[i];
        smallest = i == 0 ? entry.amount : std::min(smallest, entry.amount);
        auto it = std::find_if(sums.begin(), sums.end(),
                               [&entry](const std::pair<wxString, double>& s) { return s.first == entry.player; });
        if (it == sums.end())
            sums.emplace_back(entry.player, entry.amount);
        else
            it->second += entry.amount;
    }
    double divisor = bounty_fee;
    // Without a bounty fee the smallest amount seen serves as the unit. Amounts of 5 and 10 for
    // one player and 5 for another give a unit of 5, so the first has won 3 bounties and the
    // second 1. The unit also becomes bounty_fee for the cost calculation that follows.
    if (bounty_fee <= 0.001 && !specialBounties.isEmpty())
    {
        divisor = smallest;
        bounty_fee = smallest;
        batch += wxString::Format("UPDATE tourney_summary SET amt_bounty_val='%.2f' WHERE id_tourney=%d;", smallest,
                                  tourneyId);
    }
    // A bounty of no value counts nothing rather than an endless number.
    if (divisor <= 0.001)
        return;
    for (int i = 0; i < playerRecords.getCount(); ++i)
    {
        for (const auto& sum : sums)
        {
            if (sum.first == playerRecords[i].name)
                playerRecords[i].bounties_won = sum.second / divisor;
        }
    }
}

void TourneyDetect::processBounties()
{
    // A bounty credited by the summary takes precedence over counting. Otherwise a player earns an
    // equal share of each knockout he took part in: one alone and one shared by two make 1.5. The
    // shares are added to bounties_won, so it has to start from 0.
    const std::vector<td_bounty_entry_t> summary = summaryBounties(siteId, tourneyNo);
    for (int i = 0; i < playerRecords.getCount(); ++i)
    {
        td_player_t& record = playerRecords[i];
        const auto credited = std::find_if(summary.begin(), summary.end(), [&record](const td_bounty_entry_t& e) {
            return e.player_name == record.name;
        });
        if (credited != summary.end())
        {
            record.bounties_won = credited->bounty;
            continue;
        }
        for (int k = 0; k < playerRecords.getCount(); ++k)
        {
            const std::set<wxString>& by = playerRecords[k].knocked_out_by;
            if (by.count(record.name))
                record.bounties_won += 1.0 / static_cast<double>(by.size());
        }
    }
}

// ---- Rebuy and add-on costs ------------------------------------------------------------

void TourneyDetect::updateRebuyAddonCosts(wxString& batch)
{
    const bool reentryFlag = typeFlags.Contains(TFLAG_RE_ENTRY);
    const bool reentryZero = siteId == kStarsSiteId && (reentryFlag || resultFlags.Contains(TFLAG_STR_RE_ENTRY));
    const bool multi = resultFlags.Contains(TFLAG_STR_MULTI_ENTRY);
    // Keep the detected amounts before the loop below changes the members; the later tests must
    // know whether an amount was really detected.
    const double r0 = rebuyAmount;
    const double a0 = addonAmount;
    const int defaultMinutes = Options::getInteger("TournamentDetect", "DefaultRebuyMinutes", 60);

    // For the two costs -1 means not given, so a stated cost of 0 counts as known.
    if (hasRebuys || r0 > 0.001 || a0 > 0.001 || rebuyCost > -1 || addonCost > -1)
    {
        double price = buyin;
        bool feeIncluded = false;
        for (const wxString& word : rebuyIncludesFee)
        {
            if (!resultFlags.Contains(word))
                continue;
            // For a buy-in of 10 and a fee of 1, an amount up to 10 is raised to 11, while 20 is
            // left alone. One matching word is enough, and the loop ends there so that the fee is
            // not added again.
            price = buyin + fee;
            if (rebuyAmount - buyin < 0.001)
                rebuyAmount = price;
            if (addonAmount - buyin < 0.001)
                addonAmount = price;
            feeIncluded = true;
            break;
        }
        double rebuy = r0 > 0.001 ? rebuyAmount : price;
        double addon = a0 > 0.001 ? addonAmount : price;
        // A re-entry priced at the bare buy-in also pays the fee. The flag keeps the bounty step
        // from adding it a second time.
        if (reentryFlag && std::fabs(rebuy - buyin) <= 0.001)
        {
            rebuy += fee;
            feeIncluded = true;
        }
        if (typeFlags.Contains(TFLAG_BOUNTY) || typeFlags.Contains(TFLAG_PROGBOUNT))
        {
            // A price not above buy-in plus bounty is taken to lack the bounty. With a buy-in of
            // 10, bounty 5 and fee 1, a price of 10 becomes 5 + 10 + 1 = 16, and one of 11 that
            // already holds the fee also becomes 16. A price of 20 stays.
            const double withBounty = buyin + bounty_fee;
            if (rebuy - withBounty < 0.001)
            {
                double extra = 0;
                if (!feeIncluded && std::fabs(withBounty - rebuy + fee) > 0.001)
                    extra = reentryFlag ? 0 : fee;
                rebuy = bounty_fee + rebuy + extra;
            }
        }
        if (reentryZero)
            addon = 0;
        // Stated costs come last so that they override everything derived above, including the
        // add-on just set to 0.
        if (rebuyCost > -1)
            rebuy = rebuyCost;
        if (addonCost > -1)
            addon = addonCost;
        if (rebuy > 0.001)
            batch += wxString::Format("UPDATE tourney_summary SET amt_rebuy='%.2f' WHERE id_tourney=%d;", rebuy,
                                      tourneyId);
        int period = 0;
        if (a0 > 0.001)
        {
            // The site's own period comes first. Otherwise it is the whole minutes from the first
            // hand to the add-on: 19:02:00 to 20:00:30 gives 58. A result below 1 falls back to
            // the option, and missing times leave 60.
            period = rebuyPeriod;
            if (period == 0)
            {
                period = 60;
                if (addonTime.IsValid() && hands->firstHand.start_time.IsValid())
                {
                    period = static_cast<int>(
                        (addonTime - hands->firstHand.start_time).GetMilliseconds().GetValue() / 60000);
                    if (period < 1)
                        period = defaultMinutes;
                }
            }
        }
        else
        {
            period = rebuyPeriod != 0 ? rebuyPeriod : defaultMinutes;
            addWarning(wxString::Format("Addon not detected - default to %d minute rebuy period.", period));
        }
        batch += wxString::Format("UPDATE tourney_summary SET amt_addon='%.2f', date_rebuy_period_over=date_start+ %d "
                                  "* interval '1 minute' WHERE id_tourney=%d;",
                                  addon, period, tourneyId);
        return;
    }
    if (!multi)
    {
        // Without rebuys or multiple entries, the one thing left to store is the add-on price of 0
        // for re-entry tournaments at that site.
        if (reentryZero)
            batch += wxString::Format("UPDATE tourney_summary SET amt_addon='%.2f' WHERE id_tourney=%d;", 0.0,
                                      tourneyId);
        return;
    }
    // Multiple entries without rebuy amounts still have an entry period, so only its end is stored
    // and the prices stay as they are.
    const int period = rebuyPeriod != 0 ? rebuyPeriod : defaultMinutes;
    batch += wxString::Format(
        "UPDATE tourney_summary SET date_rebuy_period_over=date_start+ %d * interval '1 minute' WHERE id_tourney=%d;",
        period, tourneyId);
}
