// The variables gathered from a stored tournament: its results, its summary and every
// stored hand parsed again; the rebuys and add-ons the hands show; the blind-level timing.
#include "Tournaments/TourneyDetectHands.h"

#include <cmath>
#include <limits>
#include <map>

#include "Core/Log.h"
#include "Core/Profiler.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/Connection.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/vnSQL.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Input/SiteInterface.h"

namespace
{
using HandRecord = HandHistoryDatabase::hand_info;
using Player = HandHistoryDatabase::player_info;

const char* const kComponent = "TourneyDetect";

// The chips left after the hand: 1500 at the start, 200 put in and 450 won gives 1750. A result
// under 0.001 is what the callers read as busted.
double endStack(const Player& player)
{
    return player.stack - player.total_put_in + player.winnings;
}

// Seated players first, then the further players.
const Player& playerAt(const HandRecord& hand, int index)
{
    if (index < hand.players.getCount())
        return hand.players[index];
    return hand.players_other[index - hand.players.getCount()];
}

bool holdsLine(const wxString& line, const wxString& text)
{
    // An empty text must match nothing, since a pattern that is not set would otherwise be
    // contained in every line.
    return !text.empty() && (line.Contains(text) || TourneyDetect::wildcardMatches(line, text));
}

int occurrences(const wxString& line, const wxString& text)
{
    // An empty text never moves the search position forward, so the loop below would not end.
    if (text.empty())
        return 0;
    int count = 0;
    int at = wxFind(line, text, 0);
    while (at >= 0)
    {
        ++count;
        // The search resumes behind the match, so overlapping matches count once.
        at = wxFind(line, text, at + static_cast<int>(text.length()));
    }
    return count;
}

// The date with its minute replaced, local time.
wxDateTime atMinute(const wxDateTime& when, int minute)
{
    // Hour and seconds stay as they are: 14:07:30 with minute 55 becomes 14:55:30. Comparisons
    // with the source date therefore work to the minute within the same hour.
    wxDateTime t = when;
    t.SetMinute(static_cast<wxDateTime::wxDateTime_t>(minute));
    return t;
}
} // namespace

// Exact match on the name; -1 when there is no record. During the hand loop records are only
// appended, so an index found there stays good.
int TourneyDetect::findPlayerRecord(const wxString& name) const
{
    for (int i = 0; i < playerRecords.getCount(); ++i)
    {
        if (playerRecords[i].name == name)
            return i;
    }
    return -1;
}

// Fills hand from the cache or by parsing the stored history once more. Builder and feeder are
// kept in hands between calls, while the parser is fetched for each uncached hand. False means no
// hand; error then holds a text only where the query, the feeder or the support check supplied
// one.
template <>
bool TourneyDetect::loadHandInfo<HandRecord>(SmartPointer<Connection> conn, HandRecord& hand, int handId, bool tourney,
                                      wxString& error)
{
    // The cache comes before the connection test, so hands parsed earlier can be had without a
    // database.
    auto cached = hands->handCache.find(handId);
    if (cached != hands->handCache.end())
    {
        HandHistoryDatabase::copyHandInfo(cached->second, hand);
        return true;
    }
    if (!conn)
        return false;
    SmartPointer<ResultSet> result = conn->execute(
        wxString::Format("SELECT history FROM %shand_histories WHERE id_hand=%d;", tourney ? "tourney_" : "cash_",
                         handId),
        error, nullptr);
    if (!result || !result->next())
        return false;
    const wxString text = result->getString(0);
    // Without a site interface the pointer stays null, and the test below reports that the same
    // way as a history the parser does not support.
    SmartPointer<HandHistory> parser = siteInterface ? siteInterface->getHandHistory() : SmartPointer<HandHistory>();
    if (!parser || !parser->supportsHistory(wxString(), text))
    {
        error = "Hand History is not supported!";
        return false;
    }
    if (!hands->handBuilder)
        hands->handBuilder = SmartPointer<HandHistoryDatabase>(new HandHistoryDatabase());
    if (!hands->memoryFeeder)
        hands->memoryFeeder = SmartPointer<HandHistoryFeederMemory>(new HandHistoryFeederMemory(false));
    HandHistoryDatabase& builder = *hands->handBuilder;
    // The builder collects what the parser reports, so it has to be listening before the feeder
    // hands over any text.
    builder.listenTo(parser.get(), false, true);
    if (!hands->memoryFeeder->loadFile(text + "\n\n", true, error))
    {
        // The failure path detaches the builder too, because the parser is released on return
        // while the builder lives on in hands.
        builder.listenTo(nullptr, false, true);
        return false;
    }
    bool complete = false;
    while (!(complete = builder.isHandComplete()))
    {
        // Second way out of the loop: when the feeder has no more text and the builder still wants
        // some, waiting for completeness would never end.
        if (hands->memoryFeeder->isComplete())
            break;
        hands->memoryFeeder->process(parser.get());
    }
    builder.copyHandInfo(hand);
    // The builder must not hear from a parser that is about to go.
    builder.listenTo(nullptr, false, true);
    // The cache takes up to 200 hands and drops none to make room; hands beyond that are parsed
    // again at each load.
    if (hands->handCache.size() <= 199)
        HandHistoryDatabase::copyHandInfo(hand, hands->handCache[handId]);
    return true;
}

// Tells whether hands seem to be missing between two neighbouring ones, by comparing how each
// shared player ended the earlier hand with what he starts the later one with. Ending on 1500 and
// starting on 1400 is a gap. A rise alone is not, since a rebuy or add-on explains it. Only seated
// players are compared.
template <>
bool TourneyDetect::handGapTest<HandRecord>(const HandRecord& earlier, const HandRecord& later)
{
    std::map<wxString, double> ends;
    const Player* earlierHero = nullptr;
    for (int i = 0; i < earlier.players.getCount(); ++i)
    {
        ends[earlier.players[i].name] = endStack(earlier.players[i]);
        if (earlier.players[i].is_hero)
            earlierHero = &earlier.players[i];
    }
    double total = 0;
    bool lostChips = false;
    const Player* laterHero = nullptr;
    for (int i = 0; i < later.players.getCount(); ++i)
    {
        const Player& player = later.players[i];
        if (player.is_hero)
            laterHero = &player;
        // A player who was not in the earlier hand has no stack to compare with and says nothing
        // about a gap.
        auto found = ends.find(player.name);
        if (found == ends.end())
            continue;
        total += std::abs(player.stack - found->second);
        if (player.stack < found->second - 0.001)
            lostChips = true;
    }
    // A hero who went broke and is back with more than 400 chips settles the question: no gap,
    // even if another player's stack fell.
    if (earlierHero && laterHero && endStack(*earlierHero) < 0.001 && laterHero->stack > 400)
        return false;
    return total > 0 && lostChips;
}

// Finds bought chips from stacks alone. The hands are walked backwards, so the player's record
// still holds his starting stack from a later hand; whatever that exceeds his ending stack here
// came from outside the play. Used when no rebuy text pattern is set.
template <>
void TourneyDetect::calcRebuyAddon<HandRecord>(const HandRecord& hand, const HandRecord& later, int playerIndex, int64_t& gapMs, bool gap,
                                        double& lastChips, bool& suspected, bool& repeated, bool bustedSeenLater)
{
    const Player& player = playerAt(hand, playerIndex);
    const int record = findPlayerRecord(player.name);
    if (record < 0)
        return;
    td_player_t& rec = playerRecords[record];
    // The 0.0001 pushes the difference just above the whole number, so that a 1500 stored as
    // 1499.9999999 is not cut to 1499 by the cast below. An unchanged stack gives 0.0001, which
    // stays under the 0.001 limit.
    const double end = player.stack - 0.0001 - player.total_put_in + player.winnings;
    const double diff = rec.last_stack - end;
    // Only a rise that looks like a purchase counts: a multiple of 50 in whole chips, above the
    // big blind and with no gap between the hands. Going from 0 to 1500 passes, from 0 to 1520
    // does not. Opponents are left out when the limit carries the fast flag.
    const bool candidate = diff > 0.001 && static_cast<int64_t>(diff) % 50 == 0 && diff > hand.big_blind && !gap &&
                           (player.is_hero || !hand.limit.Contains(TFLAG_STR_FAST));
    // The remembered stack must come from the very next hand. If the player sat that one out, his
    // record belongs to a hand further on and the difference proves nothing.
    if (candidate && rec.last_hand_no == later.hand_number)
    {
        hasRebuys = true;
        lastChips = diff;
        // The smallest rise seen so far stands for one rebuy. It starts at the largest double, so
        // the first rise replaces it.
        rebuyChips = std::min(rebuyChips, diff);
        td_chip_entry_t entry;
        entry.hand_no = later.hand_number;
        entry.chips_before = end;
        entry.chips_after = rec.last_stack;
        rec.entries.add(entry);
        // A rise after a pause of at least 126 seconds is taken for an add-on, unless the new
        // stack equals the rebuy chips, which is what a rebuy from zero leaves. The first such
        // hand met is kept; a further rise leading into that same hand sets repeated.
        if (addonHandNumber.empty() && gapMs >= 126000 && std::abs(rec.last_stack - rebuyChips) > 0.001)
        {
            addonHandNumber = later.hand_number;
            addonTime = later.start_time;
            int stayed = 0;
            for (int i = 0; i < hand.players.getCount(); ++i)
            {
                for (int k = 0; k < later.players.getCount(); ++k)
                {
                    if (later.players[k].name == hand.players[i].name)
                    {
                        ++stayed;
                        break;
                    }
                }
            }
            // When fewer than half of the players are found again, the add-on is only suspected
            // here and concludeAddons decides. With 9 players the integer half is 4, so 3 or fewer
            // trigger it.
            if (stayed < hand.players.getCount() / 2)
                suspected = true;
        }
        else if (addonHandNumber == later.hand_number)
            repeated = true;
        return;
    }
    // A player who lost everything here yet appears in a later hand must have bought in again,
    // even if the stack test failed. The entry carries no chip amounts, as none could be
    // established. Re-entry tournaments are left out.
    if (!flags.Contains(TFLAG_STR_RE_ENTRY) && bustedSeenLater)
    {
        hasRebuys = true;
        td_chip_entry_t entry;
        entry.hand_no = later.hand_number;
        rec.entries.add(entry);
    }
}

// Finds purchases in the text of the hand instead of in the stacks. The lines array is shared by
// the calls for all players of one hand: the first call strips lines that match neither pattern,
// and each call removes the lines it has used, so no purchase is booked twice.
template <>
void TourneyDetect::parseRebuyAddon<HandRecord>(wxStringArray& lines, const HandRecord& hand, const HandRecord& later, int playerIndex,
                                         int64_t& /*gapMs*/, bool /*gap*/, double& /*lastChips*/, bool& /*suspected*/,
                                         bool& repeated, bool /*bustedSeenLater*/)
{
    // The further players are not searched for in the text, only the seated ones.
    if (playerIndex >= hand.players.getCount())
        return;
    const Player& player = hand.players[playerIndex];
    const int record = findPlayerRecord(player.name);
    if (record < 0)
        return;
    // Going from the bottom up keeps the indexes of the lines still to be visited right after a
    // removal.
    for (int i = lines.getCount() - 1; i >= 0; --i)
    {
        const wxString line = lines[i];
        const bool rebuyLine = holdsLine(line, rebuyParsePattern);
        const bool addonLine = holdsLine(line, addonParsePattern);
        if (!rebuyLine && !addonLine)
        {
            lines.removeAt(i);
            continue;
        }
        // The line is left in the array, because it may belong to a player whose call comes later.
        if (!line.Contains(player.name))
            continue;
        // One line can report several rebuys, and each occurrence of the pattern gives its own
        // entry; an add-on line adds one more.
        int count = rebuyLine ? occurrences(line, rebuyParsePattern) : 0;
        if (addonLine)
            count += 1;
        for (int k = 0; k < count; ++k)
        {
            td_chip_entry_t entry;
            entry.hand_no = later.hand_number;
            entry.is_addon = addonLine;
            playerRecords[record].entries.add(entry);
        }
        lines.removeAt(i);
        if (rebuyLine)
        {
            hasRebuys = true;
            // A price missing from the summary is taken to be the buy-in without the fee; the
            // add-on below is treated alike.
            if (rebuyAmount < 0.001)
                rebuyAmount = buyin;
        }
        if (addonLine)
        {
            addonTime = later.start_time;
            hasAddons = true;
            if (addonAmount < 0.001)
                addonAmount = buyin;
            // The first add-on hand met is the newest one, as the walk runs backwards. A second
            // add-on line for the same hand confirms it.
            if (addonHandNumber.empty())
                addonHandNumber = later.hand_number;
            else if (addonHandNumber == later.hand_number)
                repeated = true;
        }
    }
}

// Runs once after all hands, when the add-on signs are complete. An add-on hand is kept only if it
// was repeated or, outside re-entry tournaments, suspected; a single rise after a pause is not
// enough and its hand number is cleared.
void TourneyDetect::concludeAddons(const wxDateTime& firstHandDate)
{
    if (!resultFlags.Contains(TFLAG_STR_RE_ENTRY) && addonSuspected)
        addonRepeated = true;
    if (addonRepeated)
    {
        if (addonAmount < 0.001)
            addonAmount = rebuyAmount;
        if (!hasAddons)
        {
            addonTime = firstHandDate;
            hasAddons = true;
        }
    }
    else
        addonHandNumber.clear();
}

// Reads results, then the summary, then the hands from newest to oldest, which relies on handOrder
// listing the oldest first. Walking backwards means a player's first appearance is his last hand,
// so busts and places can be settled on the spot. Returns an empty string on success, otherwise
// the logged message; members set up to then keep their new values.
wxString TourneyDetect::loadVariablesFromHHs()
{
    const double start = Profiler::time();
    resultsHaveWinnings = false;
    resultsHaveFinishes = false;
    tableTypeId = 0;
    resultSpeed.clear();
    speed.clear();
    storedResults = Array<td_result_row_t>();

    auto fail = [](const wxString& message) {
        logMessage(kComponent, message);
        return message;
    };
    if (!connection)
        return fail("Unable to get tournament results information");

    SmartPointer<ResultSet> rs = connection->execute(wxString::Format(
        "SELECT MAX(amt_won), MAX(val_finish), MAX(cnt_rebuy), MAX(cnt_addon), max(case when flg_sat_seat then 1 "
        "else 0 end)=1 FROM tourney_results WHERE id_tourney=%d",
        tourneyId));
    if (!rs)
        return fail("Unable to get tournament results information");
    int highestFinish = 0;
    if (rs->next())
    {
        maxRebuys = rs->getInt(2);
        maxAddons = rs->getInt(3);
        resultsHaveSatelliteSeat = rs->getBool(4);
        resultsHaveWinnings = rs->getDouble(0) > 0.001;
        highestFinish = rs->getInt(1);
        resultsHaveFinishes = highestFinish > 0;
    }

    rs = connection->execute(wxString::Format(
        "SELECT MIN(val_finish) FROM tourney_results WHERE id_tourney=%d AND amt_won>0 AND val_finish>0", tourneyId));
    if (!rs)
        return fail("Unable to get tournament results information");
    applyUnknownFinishOptions();
    winnerKnown = false;
    if (rs->next())
    {
        // The lowest paid finish being 1 means the stored results already name a winner.
        winnerKnown = static_cast<int>(rs->getDouble(0)) == 1;
        SmartPointer<ResultSet> rows = connection->execute(wxString::Format(
            "SELECT player_name, val_finish, amt_won, flg_sat_seat FROM tourney_results, player WHERE id_tourney=%d "
            "AND amt_won>0 AND val_finish>0 AND player.id_player = tourney_results.id_player_real ORDER BY val_finish",
            tourneyId));
        // A failed query here is not an error; storedResults simply stays empty.
        while (rows && rows->next())
        {
            td_result_row_t row;
            row.player_name = rows->getString(0);
            row.val_finish = rows->getInt(1);
            row.amt_won = rows->getDouble(2);
            row.flg_sat_seat = rows->getBool(3);
            storedResults.add(row);
        }
    }

    rs = connection->execute(wxString::Format(
        "SELECT cnt_players, amt_buyin, amt_fee, amt_bounty, amt_rebuy, amt_addon, tourney_summary.id_table_type, "
        "tourney_table_type.val_speed, date_rebuy_period_over, amt_prize_pool FROM tourney_summary, tourney_table_type "
        "WHERE id_tourney=%d AND tourney_summary.id_table_type=tourney_table_type.id_table_type",
        tourneyId));
    if (!rs)
        return fail("Unable to get tournament summary information");
    if (rs->next())
    {
        entrants = rs->getInt(0);
        buyin = rs->getDouble(1);
        fee = rs->getDouble(2);
        buyin_fee = fee + buyin;
        bounty_fee = rs->getDouble(3);
        rebuyAmount = rs->getDouble(4);
        addonAmount = rs->getDouble(5);
        tableTypeId = rs->getInt(6);
        speed = rs->getString(7);
        prize_pool = rs->getDouble(9);
    }
    summaryEntrants = entrants;
    // Nobody can finish lower than the number of entrants: a summary of 45 with a stored finish of
    // 50 gives 50. summaryEntrants keeps the stored figure, entrantsSeen the raised one.
    if (highestFinish > entrants)
        entrants = highestFinish;
    entrantsSeen = entrants;
    flags = LookupManager::sm_inst.getTableTypeDefaultDesc(tableTypeId);

    wxStringArray ids;
    const wxString listError = vnSQL::selectStringArr(
        wxString::Format("SELECT id_hand FROM tourney_hand_summary WHERE id_tourney=%d ORDER BY %s", tourneyId,
                         handOrder),
        ids, connection);
    // An empty list and the helper's own message for it mean the same and get one wording; other
    // messages are passed on as they are.
    if (listError == "No Results" || (listError.empty() && ids.isEmpty()))
        return fail("No hands found.");
    if (!listError.empty())
        return fail(listError);
    handCount = ids.getCount();
    timeQuery = (Profiler::time() - start) * 1000.0;

    tables = 0;
    seats = 0;
    morePlayersThanFirstTable = false;
    playerRecords = Array<td_player_t>();
    lastHandPlayers = 0;
    starting_chips = 0;
    starting_bb = 0;
    lastHandEliminations = 0;
    minsPerRound = 0;
    levelChangeTimes = Array<wxDateTime>();
    levelChangeIndexes = Array<int>();
    structureUncertain = false;
    resultSpeed.clear();
    firstHandEvenStacks = false;
    firstHandNoDoubleStack = false;
    hh_text.clear();
    hh_text_all.clear();
    handTimes = Array<wxDateTime>();
    // Rebuys in the stored results count from the start. The hands can add to this, and
    // firstHandRules may withdraw it again.
    hasRebuys = maxRebuys > 0;
    hasAddons = maxAddons > 0;
    rebuyChips = std::numeric_limits<double>::max();
    addonSuspected = false;
    addonRepeated = false;
    lastRebuyChips = 0;
    playerLeftWithoutGap = false;
    icmHands = Array<td_icm_hand_t>();
    specialBounties = Array<td_special_bounty_t>();
    const double handsStart = Profiler::time();

    // Starts at 1 because place 1 is for the winner. It is raised before use, so the latest player
    // to bust gets place 2 and earlier ones higher numbers.
    int eliminationCounter = 1;
    // The hand handled in the previous pass, which is the next one in time.
    HandRecord later;
    bool haveLater = false;
    for (int i = handCount - 1; i >= 0; --i)
    {
        const int id = wxGetAsInt(ids[i], 10, 0);
        HandRecord hand;
        wxString error;
        const double parseStart = Profiler::time();
        const bool loaded = loadHandInfo(connection, hand, id, true, error);
        timeParse += (Profiler::time() - parseStart) * 1000.0;
        // One hand that fails to load ends the whole run, since the stack comparisons depend on
        // neighbouring hands.
        if (!loaded)
            return fail("Error: Hand " + ids[i] + ": " + error);

        const bool lastOfAll = i == handCount - 1;
        handTimes.add(hand.start_time);
        for (int b = 0; b < hand.bounties.getCount(); ++b)
            specialBounties.add({hand.bounties[b].player, hand.bounties[b].amount});
        const wxString& text = hand.history_text;
        if (hh_text.empty())
            hh_text = text.Left(1200);
        hh_text_all += text;

        if (lastOfAll)
        {
            HandHistoryDatabase::copyHandInfo(hand, hands->lastHand);
            date = hand.start_time;
            siteDefaultCorrections();
        }

        int64_t gapMs = 0;
        if (haveLater)
        {
            gapMs = (later.start_time - hand.start_time).GetMilliseconds().GetValue();
            longestHandGap = std::max(longestHandGap, gapMs);
            // A change is dated by the first hand at the new limit, while the index is that of the
            // hand before it. Both lists run newest first. The oldest hand adds a mark even at an
            // unchanged limit, so the earliest stretch also has a lower end.
            if (later.limit != hand.limit || i == 0)
            {
                levelChangeTimes.add(later.start_time);
                levelChangeIndexes.add(i);
            }
        }

        int named = 0;
        double stackSum = 0;
        for (int p = 0; p < hand.players.getCount(); ++p)
        {
            const Player& player = hand.players[p];
            if (!player.name.empty())
                ++named;
            if (!player.name.empty() && player.is_hero)
                heroName = player.name;
            stackSum += player.stack;
        }
        seats = std::max(seats, named);
        // With no chips at the table nobody can be judged. Such a hand still updates the player
        // records but is kept out of the places and of the first-hand and last-hand rules.
        const bool zeroStacks = stackSum <= 0.001;
        if (zeroStacks)
            logMessage(kComponent, "Hand #" + hand.hand_number + " zero stacks error");

        // The newest hand has no later one to compare with, and the step after the oldest hand is
        // never treated as a gap.
        const bool gapFlag = haveLater && i != 0 ? handGapTest(hand, later) : false;
        wxStringArray lines;
        if (!rebuyParse.empty())
            lines = vnTokenizeByString(text, "\\n");
        // For the newest hand this is the hand itself, so purchases in its text are booked under
        // its own number.
        const HandRecord& laterOrSelf = haveLater ? later : hand;

        Array<int> eliminated;
        const int everyone = hand.players.getCount() + hand.players_other.getCount();
        for (int p = 0; p < everyone; ++p)
        {
            const Player& player = playerAt(hand, p);
            // Busted needs chips before and none after; someone listed with an empty stack was not
            // knocked out in this hand.
            const bool busted = stackSum > 0.001 && player.stack > 0.001 && endStack(player) < 0.001;
            const int record = findPlayerRecord(player.name);
            if (record >= 0)
            {
                const bool bustedSeenLater = busted;
                // He already has a record from a later hand, so going broke here was not the end
                // for him.
                if (busted)
                    hasRebuys = true;
                if (!rebuyParse.empty())
                    parseRebuyAddon(lines, hand, laterOrSelf, p, gapMs, gapFlag, lastRebuyChips, addonSuspected,
                                    addonRepeated, bustedSeenLater);
                else
                    calcRebuyAddon(hand, laterOrSelf, p, gapMs, gapFlag, lastRebuyChips, addonSuspected, addonRepeated,
                                   bustedSeenLater);
                // Must follow the calls above: calcRebuyAddon needs the number and stack of the
                // later hand, which are overwritten here for the next, older pass.
                playerRecords[record].last_hand_no = hand.hand_number;
                playerRecords[record].last_stack = player.stack;
                continue;
            }
            td_player_t rec;
            rec.name = player.name;
            // No record yet means this is the last hand that shows him. He either went broke in it
            // or, if it is not the newest hand, left the view with chips; that case notes how far
            // the places had been counted.
            if (busted)
            {
                rec.bust_stack = player.stack;
                // The eliminators: showdown players with known cards covering him, the best
                // final hand; a shared best hand names them all.
                int bestValue = std::numeric_limits<int>::min();
                std::set<wxString> names;
                for (int k = 0; k < hand.players.getCount(); ++k)
                {
                    const Player& other = hand.players[k];
                    if (other.name == player.name || other.pocket_cards[0].empty() || other.pocket_cards[1].empty() ||
                        !other.showdown_shown || other.stack < player.stack)
                        continue;
                    // Starting from the smallest int lets the first qualifying player in. If none
                    // qualifies, the set stays empty.
                    if (other.final_hand.code > bestValue)
                    {
                        bestValue = other.final_hand.code;
                        names.clear();
                        names.insert(other.name);
                    }
                    else if (other.final_hand.code == bestValue)
                        names.insert(other.name);
                }
                rec.knocked_out_by = names;
            }
            else if (!lastOfAll)
            {
                rec.seen_counter = eliminationCounter;
                if (!gapFlag)
                    playerLeftWithoutGap = true;
            }
            rec.last_hand_no = hand.hand_number;
            rec.last_stack = player.stack;
            playerRecords.add(rec);
            if (busted)
                eliminated.add(playerRecords.getCount() - 1);
            // Comes after the record is added, because the parser looks the player up by name.
            // calcRebuyAddon has no counterpart here, as there is no later stack to compare with.
            if (!rebuyParse.empty())
                parseRebuyAddon(lines, hand, laterOrSelf, p, gapMs, gapFlag, lastRebuyChips, addonSuspected,
                                addonRepeated, false);
        }
        if (lastOfAll)
        {
            lastHandPlayers = playerRecords.getCount();
            lastHandEliminations = eliminated.getCount();
        }

        if (!zeroStacks)
        {
            // Among players busting in the same hand the larger starting stack gets the better
            // place. With the counter at 1, stacks of 800 and 500 receive places 2 and 3. Whole
            // chips are compared, and equal stacks keep their order at the table.
            while (!eliminated.isEmpty())
            {
                int pick = 0;
                for (int k = 1; k < eliminated.getCount(); ++k)
                {
                    const double mine = std::trunc(playerRecords[eliminated[k]].bust_stack);
                    const double picked = std::trunc(playerRecords[eliminated[pick]].bust_stack);
                    if (mine - picked > 0.001)
                        pick = k;
                }
                ++eliminationCounter;
                playerRecords[eliminated[pick]].place = eliminationCounter;
                eliminated.removeAt(pick);
            }

            if (i == 0)
                firstHandRules(hand);

            if (lastOfAll)
            {
                HandHistoryDatabase::copyHandInfo(hand, hands->lastHand);
                lastHandId = id;
                final_table_chips = stackSum;
                lastHandPlayers = playerRecords.getCount();
                // All but one went out in the newest hand, for example two players and one bust.
                // The one without a place has won, and where a bounty was paid he is credited with
                // one more.
                if (lastHandPlayers - lastHandEliminations == 1)
                {
                    for (int p = 0; p < hand.players.getCount(); ++p)
                    {
                        const int record = findPlayerRecord(hand.players[p].name);
                        if (record >= 0 && playerRecords[record].place == 0)
                        {
                            playerRecords[record].place = 1;
                            if (bounty_fee > 0.001)
                                playerRecords[record].bounties_won += 1;
                            break;
                        }
                    }
                }
            }
        }
        HandHistoryDatabase::copyHandInfo(hand, later);
        haveLater = true;
    }
    // The oldest hand supplies the fallback date. If no valid first hand is stored, later holds
    // that hand once the loop is done.
    concludeAddons(hands->firstHand.start_time.IsValid() ? hands->firstHand.start_time : later.start_time);
    timeHands = (Profiler::time() - handsStart) * 1000.0;
    return wxString();
}

// Judges from the oldest hand whether everybody began with the same stack, and derives starting
// chips, starting blind and possibly the entrants. It uses final_table_chips from the newest hand
// and the rebuy findings of the walk, so it belongs at the end of the loop.
template <>
void TourneyDetect::firstHandRules<HandRecord>(const HandRecord& hand)
{
    HandHistoryDatabase::copyHandInfo(hand, hands->firstHand);
    firstHandEvenStacks = true;
    firstHandNoDoubleStack = true;
    const int n = hand.players.getCount();
    // An empty table leaves both flags true and avoids the divisions by n further down.
    if (n == 0)
        return;
    double min = std::numeric_limits<double>::max();
    for (int p = 0; p < n; ++p)
        min = std::min(min, hand.players[p].stack);
    int nMin = 0;
    int nFirst = 0;
    for (int p = 0; p < n; ++p)
    {
        if (std::abs(hand.players[p].stack - min) < 0.001)
            ++nMin;
        if (std::abs(hand.players[p].stack - hand.players[0].stack) < 0.001)
            ++nFirst;
    }
    // Each stack counts itself, so below 2 means nobody shares it. Stacks of 1480, 1520 and 1500
    // are uneven: neither the smallest nor the first is found twice, and there is no base to
    // measure doubles against.
    const bool uneven = nMin < 2 && nFirst < 2;
    // Chips bought must be at least half of the smallest first stack to pass as a rebuy. A rise of
    // 200 against stacks of 1500 lies below 750 and is dismissed. Rebuys read from the text are
    // not questioned.
    if (rebuyParse.empty() && hasRebuys && lastRebuyChips > 0.001 && lastRebuyChips < min * 0.5)
        hasRebuys = false;

    for (int p = 0; p < n; ++p)
    {
        const Player& player = hand.players[p];
        const int record = findPlayerRecord(player.name);
        if (record >= 0)
            playerRecords[record].in_first_hand = true;
        // A smallest stack of zero gives ratio 0, which the next test treats as neither even nor
        // doubled.
        const double ratio = min > 0 ? player.stack / min : 0;
        if (ratio <= 1.999 || ratio >= 2.001 || uneven)
        {
            if (std::abs(ratio - 1) > 0.001)
            {
                firstHandEvenStacks = false;
                firstHandNoDoubleStack = false;
            }
        }
        else
        {
            // Exactly twice the smallest stack is read as a purchase before the first hand. With
            // 1500, 1500 and 3000 the third player gets an entry from 1500 to 3000, and the stacks
            // still count as even.
            firstHandNoDoubleStack = false;
            if (rebuyParse.empty() && std::abs(player.stack - 2 * min) < 0.001 && record >= 0)
            {
                td_chip_entry_t entry;
                entry.hand_no = hand.hand_number;
                entry.chips_before = min;
                entry.chips_after = player.stack;
                playerRecords[record].entries.add(entry);
                hasRebuys = true;
            }
        }
    }

    bool found = false;
    int startingStack = 0;
    if (firstHandEvenStacks)
    {
        found = true;
        startingStack = static_cast<int>(min);
    }
    else
    {
        for (int p = 0; p < n && !found; ++p)
        {
            const Player& hero = hand.players[p];
            if (!hero.is_hero)
                continue;
            // Provisional value: it stands if none of the estimates below fits, and starting_bb
            // then stays 0.
            starting_chips = static_cast<int32_t>(hero.stack);
            int same = 0;
            for (int k = 0; k < n; ++k)
            {
                if (k != p && std::abs(hand.players[k].stack - hero.stack) < 0.001)
                    ++same;
            }
            // The hero's stack is only used as a yardstick if at least two others have the same,
            // or if re-entry is allowed.
            if (same < 2 && !flags.Contains(TFLAG_STR_RE_ENTRY))
                continue;
            struct Approx
            {
                double share;
                const char* log;
                int entrantsSet;
            };
            // Tries the hero's stack as an equal share of all chips in the newest hand, in this
            // order. With 8 players seated, 15000 chips and a stack of 1500, one eighth is 1875
            // and fails, one tenth fits and sets 10 entrants. The first share leaves the entrants
            // alone.
            const Approx approximations[] = {{1.0 / n, "First Hand Approx1", 0},
                                             {0.1, "10 seat STT - bad 1st hand", 10},
                                             {1.0 / 9, "9 seat STT - bad 1st hand", 9},
                                             {1.0 / 6, "6 seat STT - bad 1st hand", 6}};
            for (const Approx& approx : approximations)
            {
                if (std::abs(hero.stack - final_table_chips * approx.share) < 0.001)
                {
                    firstHandEvenStacks = true;
                    found = true;
                    startingStack = static_cast<int>(hero.stack);
                    logMessage("TournamentDetect", approx.log);
                    if (approx.entrantsSet)
                        entrants = approx.entrantsSet;
                    break;
                }
            }
        }
        if (!found)
        {
            int sum = 0;
            for (int p = 0; p < n; ++p)
                sum += static_cast<int>(hand.players[p].stack);
            // Integer division forgives a small surplus but no shortage: 13508 chips among 9 give
            // 1500 and match, 13495 give 1499 and do not.
            const int average = sum / n;
            for (int usual : {300, 500, 1000, 1500, 2000, 3000, 5000, 10000, 100000})
            {
                if (average == usual)
                {
                    firstHandEvenStacks = true;
                    found = true;
                    startingStack = average;
                    logMessage("TournamentDetect", "First Hand Approx2");
                    break;
                }
            }
        }
    }
    if (found)
    {
        starting_chips = startingStack;
        starting_bb = static_cast<int32_t>(hand.big_blind);
        // Without rebuys the chips in play show how many stacks were bought: 27000 chips at 1500
        // each mean 18 entrants. Rebuys would inflate that, so the estimate is skipped then. It
        // only ever raises the number.
        if (!hasRebuys && starting_chips > 0 && final_table_chips / starting_chips > entrants)
            entrants = static_cast<int32_t>(final_table_chips / starting_chips);
    }
    morePlayersThanFirstTable = playerRecords.getCount() > n;
}

// Estimates the length of a level from the changes found by loadVariablesFromHHs, in minutes or,
// with clockHands, in hands. Scheduled breaks are taken out of the times first. The default
// remains when the changes give no answer.
void TourneyDetect::calcMinsPerRound()
{
    // The setting as the run read it: a settings read parses the whole file, and the
    // profile test measures the levels again for every test.
    minsPerRound = defaultMinsPerRound;
    if (synchroBreakLength != 0)
    {
        const int m = synchroBreakMinute;
        const wxTimeSpan length = wxTimeSpan::Minutes(synchroBreakLength);
        for (int i = 0; i < handTimes.getCount(); ++i)
        {
            const wxDateTime& d = handTimes[i];
            const wxDateTime t = atMinute(d, m);
            // A hand begun inside the supposed break proves there was none, and the length is set
            // to 0 for good. With minute 55 and a length of 5, a hand at 14:57 does so. One at
            // 14:55:20 does not, as t keeps the seconds and equals d.
            if (t < d && d < t + length)
            {
                synchroBreakLength = 0;
                break;
            }
        }
        if (synchroBreakLength != 0 && levelChangeTimes.getCount() >= 2)
        {
            // Newest first: walk from the oldest to the second newest.
            for (int k = levelChangeTimes.getCount() - 1; k >= 1; --k)
            {
                const wxDateTime d = levelChangeTimes[k];
                const wxDateTime t = atMinute(d, m);
                // The break lies wholly within this level. Changes at 14:50 and 15:05 with a break
                // from 14:55 to 15:00 would read as 15 minutes; moving the later one back by 5
                // gives 10.
                if (d < t && t + length < levelChangeTimes[k - 1])
                {
                    // All newer changes move by the same amount, so the levels after this one keep
                    // their length.
                    for (int j = k - 1; j >= 0; --j)
                        levelChangeTimes[j] = levelChangeTimes[j] - length;
                }
            }
        }
    }
    if (levelChangeTimes.getCount() < 2)
    {
        addWarning(STR_WARNING_UNKNOWN_SPEED);
        return;
    }
    int counters[30] = {};
    if (!clockHands)
    {
        for (int k = 0; k + 1 < levelChangeTimes.getCount(); ++k)
        {
            const wxTimeSpan span = levelChangeTimes[k] - levelChangeTimes[k + 1];
            const int64_t seconds = span.GetSeconds().GetValue();
            // Rounds to the nearest minute, with 30 seconds still going down: 9:30 counts as 9,
            // 9:31 as 10.
            int value = static_cast<int>(seconds / 60) + (seconds % 60 >= 31 ? 1 : 0);
            // Eleven minutes are counted with ten, so that levels of 10 running slightly over do
            // not split the vote.
            if (value == 11)
                value = 10;
            // Longer spans and those under half a minute are ignored, which also keeps the index
            // inside the array.
            if (value >= 1 && value <= 29)
                ++counters[value];
        }
    }
    else
    {
        // Every neighbouring pair but the newest (which runs to the end of the hands).
        for (int k = 1; k + 1 < levelChangeIndexes.getCount(); ++k)
        {
            int value = std::abs(levelChangeIndexes[k] - levelChangeIndexes[k + 1]);
            // Levels of more than 28 hands share the last slot, as the array ends at 29.
            if (value > 28)
                value = 29;
            ++counters[value];
        }
    }
    int level = 0;
    for (int v = 1; v < 30; ++v)
    {
        // Picks the most frequent length; on a tie the shorter one stays, because only a higher
        // count replaces it. Level 0 means nothing was counted.
        if (counters[v] > counters[level])
            level = v;
    }
    // No length occurred twice, so there is no majority and the average is taken, rounded down: 9,
    // 10 and 14 give 11.
    if (counters[level] == 1)
    {
        int sum = 0;
        int count = 0;
        for (int v = 0; v < 30; ++v)
        {
            if (counters[v] != 0)
            {
                sum += v;
                ++count;
            }
        }
        level = count ? sum / count : 0;
    }
    if (level != 0)
        minsPerRound = level;
}
