// The places, prizes, satellite seats and bounty values a detection writes for the
// players of a tournament.
#include <algorithm>
#include <cmath>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Connection.h"
#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Tournaments/TourneyDetectHands.h"

namespace
{
constexpr int kStarsSiteId = 100;

// The first record of the seated player, or -1.
int seatedRecord(const TourneyDetect& d, const wxString& name)
{
    // An empty seat name is answered here and never looked up.
    return name.empty() ? -1 : d.findPlayerRecord(name);
}
} // namespace

// Splits the pool into as many full seats as it covers, plus a cash remainder. A pool of 250 with
// seats worth 100 gives "100.00t,100.00t,50.00"; the trailing t marks a seat and is read back in
// writePlacesAndPrizes.
wxString TourneyDetect::createPrizeLineForSatty(double seatValue)
{
    double pool = prize_pool;
    if (pool < 0.001)
        pool = entrantsSeen * buyin;
    wxString text;
    // A seat value near zero must not reach the loop, which ends only because each pass lowers the
    // pool by that value.
    if (pool > 0.001 && seatValue > 0.001)
    {
        do
        {
            if (!text.empty())
                text += ",";
            // The 0.001 margin makes a remainder equal to the seat value count as a full seat, not
            // as cash.
            if (pool + 0.001 <= seatValue)
                text += wxString::Format("%.2f", pool);
            else
                text += wxString::Format("%.2ft", seatValue);
            pool -= seatValue;
        } while (pool > 0.001);
    }
    return text;
}

// Turns the chosen candidate's prize list and the places found in the hands into UPDATE
// statements. These are appended to batch and not executed here. Until the final loop, a record's
// place is relative to the players left after the last hand, and 0 means unknown. The method also
// changes playerRecords, lastHandEliminations, winnerKnown and chipsMatch, so a second call would
// start from different values.
void TourneyDetect::writePlacesAndPrizes(int best, int tableTypeIdValue, wxString& batch)
{
    const ProfileCandidate& candidate = candidates[best];
    const HandState::Hand& lastHand = hands->lastHand;

    // The prize list.
    wxString prizeText = wxGetBetweenReverse(candidate.line, "\">", wxString(), 0, 0);
    // A capital T at the end means the text is a single seat value, which is expanded into a full
    // list. The lower-case t in that list marks individual seats.
    if (prizeText.EndsWith("T"))
    {
        winnerKnown = true;
        prizeText = createPrizeLineForSatty(wxGetAsDouble(prizeText.Left(prizeText.length() - 1), 0));
    }
    wxStringArray entries;
    {
        wxStringArray pieces = vnTokenizeByString(prizeText, ",");
        for (int i = 0; i < pieces.getCount(); ++i)
        {
            // Dropping empty pieces keeps n equal to the number of paid places, so a stray comma
            // does not shift the prizes.
            if (!pieces[i].empty())
                entries.add(pieces[i]);
        }
    }
    const int n = entries.getCount();
    const bool fifty = candidate.line.Contains(TFLAG_STR_FIFTY50);
    wxStringArray percentages;
    int leading = 1;
    int tieCount = 0;
    std::vector<int> placeMap;
    if (n >= 2)
    {
        if (fifty)
        {
            // Each entry after the first gets one player's share of the field and the first gets
            // the rest. With a field of 10 and n = 5 that is 60.00% and four times 10.00%.
            const int field = tables * tableSeats;
            const double p = field > 0 ? 100.0 / field : 0;
            percentages.add(wxString::Format("%.2f%%", 100.0 - p * (n - 1)));
            for (int i = 1; i < n; ++i)
                percentages.add(wxString::Format("%.2f%%", p));
            leading = n;
        }
        else
        {
            // Counts how many entries at the top are the same text. "100.00t,100.00t,50.00" gives
            // leading = 2.
            while (leading < n && entries[leading] == entries[0])
                ++leading;
        }
    }
    if (leading >= 2)
    {
        // Maps a final place to the one written, so that tied prizes share first place. With n = 3
        // and leading = 2 the map is 1, 1, 3; for fifty it changes nothing.
        for (int k = 1; k <= n; ++k)
            placeMap.push_back(!fifty && k <= leading ? 1 : k);
        int unknown = 0;
        for (int s = 0; s < lastHand.players.getCount(); ++s)
        {
            const int r = seatedRecord(*this, lastHand.players[s].name);
            if (r >= 0 && playerRecords[r].place == 0)
                ++unknown;
        }
        if (unknown == 0)
        {
            for (int i = 0; i < playerRecords.getCount(); ++i)
            {
                if (playerRecords[i].place <= leading)
                    playerRecords[i].place = 1;
            }
        }
        else if (leading - unknown <= 0)
            tieCount = unknown;
        else
        {
            // Some of the tied prizes belong to players already eliminated in the last hand, so
            // those places are reopened. With leading = 3 and one unknown player the limit is 3:
            // seated players at places 2 and 3 go back to 0, and all three count as unknown.
            const int limit = leading - unknown + 1;
            int removed = 0;
            for (int s = 0; s < lastHand.players.getCount(); ++s)
            {
                const int r = seatedRecord(*this, lastHand.players[s].name);
                if (r >= 0 && playerRecords[r].place >= 1 && playerRecords[r].place <= limit)
                {
                    playerRecords[r].place = 0;
                    // Fewer eliminations raise the shift added to places in the final loop, which
                    // balances the subtraction below. With two removed, a record at 4 drops to 2,
                    // but the shift is 2 higher and the written place is still 4.
                    --lastHandEliminations;
                    ++unknown;
                    ++removed;
                }
            }
            for (int i = 0; i < playerRecords.getCount(); ++i)
            {
                // Places that would fall to 0 or below are left alone, because 0 stands for
                // unknown.
                if (playerRecords[i].place - removed > 0)
                    playerRecords[i].place -= removed;
            }
            tieCount = unknown;
        }
    }

    // Whether the final table was seen well enough to set places.
    if (candidate.chipsMatch)
        chipsMatch = true;
    // For a shootout the candidate's own chip match is replaced by the check on the last hand,
    // which is given the chips of one full table as the expected total.
    bool confirmed = candidate.chipsMatch;
    if (resultFlags.Contains(TFLAG_STR_SHOOTOUT))
    {
        QE_FunctionEquityICM icm(nullptr, false);
        const int seated = hands->handCache[lastHandId].players.getCount();
        confirmed = icm.finalTableConfirm(connection, lastHandId, tableTypeIdValue, seated,
                                          starting_chips * tableSeats, starting_chips);
    }
    bool withPlaces = false;
    if (savePosPrize)
    {
        if (tables >= 2 && !confirmed)
            addWarning("Final table elimination not confirmed. Positions will not be set.");
        // Places are set for a single table, for a confirmed final table, or when the players
        // still unknown exactly fill the tied top prizes, since their order then makes no
        // difference.
        withPlaces = (tieCount >= 2 && leading == tieCount) || tables == 1 || confirmed;
    }

    if (!withPlaces)
    {
        // Without places, only bounties and refunds are written. A bounty from the summary takes
        // precedence over the one counted in the hands, which is used only if a bounty flag is
        // set.
        const std::vector<td_bounty_entry_t> summary = summaryBounties(siteId, tourneyNo);
        const bool bountyFlag = resultFlags.Contains(TFLAG_STR_PROGBOUNT) || resultFlags.Contains(TFLAG_STR_BOUNTY);
        for (int i = 0; i < playerRecords.getCount(); ++i)
        {
            const td_player_t& record = playerRecords[i];
            const int id = getPlayerIDByName(record.name, true);
            if (bounty_fee > 0.001)
            {
                double value = 0;
                const auto credited = std::find_if(summary.begin(), summary.end(), [&record](const auto& e) {
                    return e.player_name == record.name;
                });
                if (credited != summary.end())
                    value = credited->bounty;
                else if (bountyFlag)
                    value = record.bounties_won;
                if (value > 0.001)
                    batch += wxString::Format(
                                 "UPDATE tourney_results SET val_bounty='%.8f' WHERE id_player=%d AND id_tourney=%d ",
                                 value, id, tourneyId) +
                             ";";
            }
            // The extra conditions limit the refund to rows that still have neither winnings nor a
            // finish.
            if (unknownFinishRefundBuyin && record.place == 0)
                batch += wxString::Format("UPDATE tourney_results SET amt_won='%.2f' WHERE id_player=%d AND "
                                          "id_tourney=%d ",
                                          buyin + fee, id, tourneyId) +
                         " AND amt_won=0 AND val_finish=0;";
        }
        return;
    }

    // Places the hands did not give.
    for (int i = 0; i < playerRecords.getCount(); ++i)
    {
        td_player_t& record = playerRecords[i];
        if (record.place != 0)
            continue;
        bool seated = false;
        for (int s = 0; s < lastHand.players.getCount() && !seated; ++s)
            seated = lastHand.players[s].name == record.name;
        if (seated)
        {
            // Survivors get a place only if they all fit within the tied prizes, or if one is left
            // when leading is 1. Three survivors with leading = 3 get place 1, which the shift
            // below turns into 3 and placeMap back into 1. Otherwise they stay at 0.
            if (lastHandPlayers - lastHandEliminations <= leading)
                record.place = 1;
            continue;
        }
        record.place = record.seen_counter;
        if (record.seen_counter > 0)
        {
            // Inserts the player right behind seen_counter and moves the others back. With
            // seen_counter 4 the player takes 5, and records at 5 and 6 move to 6 and 7. Places
            // already marked as fixed do not move.
            record.place = record.seen_counter + 1;
            for (int k = 0; k < playerRecords.getCount(); ++k)
            {
                if (k != i && playerRecords[k].place > record.seen_counter && !playerRecords[k].place_fixed)
                    ++playerRecords[k].place;
            }
        }
        // Marks the place as estimated rather than seen in the hands; the final loop pays no list
        // prize for it.
        record.place_fixed = true;
    }
    if (fifty && tieCount <= leading)
    {
        int next = 1;
        for (int i = 0; i < playerRecords.getCount(); ++i)
        {
            int& place = playerRecords[i].place;
            // Records at place 1 or below are numbered in array order, and the rest move back to
            // make room for n paid places. With n = 5, place 2 becomes 6.
            place = place <= 1 ? next++ : place + n - 1;
        }
        bool exchanged = true;
        while (exchanged)
        {
            exchanged = false;
            for (int i = 0; i + 1 < playerRecords.getCount(); ++i)
            {
                for (int j = i + 1; j < playerRecords.getCount(); ++j)
                {
                    td_player_t& a = playerRecords[i];
                    td_player_t& b = playerRecords[j];
                    if (a.place <= n && a.bust_stack < b.bust_stack && a.place > b.place)
                    {
                        std::swap(a.place, b.place);
                        exchanged = true;
                    }
                }
            }
        }
    }
    int lowest = tables * tableSeats;
    if (lowest == 0)
        lowest = entrantsSeen;
    for (int i = 0; i < playerRecords.getCount(); ++i)
    {
        // Finds the best estimated place. Every record at or behind it is then marked too, because
        // its own place depends on that estimate: if 7 is estimated, 8 and 9 are treated the same
        // way.
        if (playerRecords[i].place_fixed && playerRecords[i].place < lowest)
            lowest = playerRecords[i].place;
    }
    for (int i = 0; i < playerRecords.getCount(); ++i)
    {
        if (playerRecords[i].place >= lowest)
            playerRecords[i].place_fixed = true;
    }

    // One result row per record.
    const bool bountySng = (resultFlags.Contains(TFLAG_STR_BOUNTY) || resultFlags.Contains(TFLAG_STR_PROGBOUNT)) &&
                           resultFlags.Contains(TFLAG_STR_SNG) && siteId == kStarsSiteId;
    for (int i = 0; i < playerRecords.getCount(); ++i)
    {
        const td_player_t& record = playerRecords[i];
        int place = record.place;
        // Converts the relative place to the final one by adding the survivors minus one. With 3
        // players and 2 eliminated nothing is added; with 1 eliminated, place 2 becomes 3. Unknown
        // places stay 0.
        if (place > 0)
            place += lastHandPlayers - lastHandEliminations - 1;
        // Must follow the shift, since placeMap is indexed by the final place.
        if (!placeMap.empty() && place >= 1 && place <= static_cast<int>(placeMap.size()))
            place = placeMap[place - 1];
        double prize = 0;
        bool seat = false;
        if (place > 0 && place <= n && !record.place_fixed)
        {
            wxString text = fifty ? percentages[place - 1] : entries[place - 1];
            // The seat mark is removed before the percent test, which looks at the last character.
            if (text.EndsWith("t"))
            {
                text.RemoveLast();
                seat = true;
            }
            if (text.EndsWith("%"))
            {
                text.RemoveLast();
                const double pool = prize_pool > 0.001 ? prize_pool : tables * tableSeats * buyin;
                prize = pool * 0.01 * wxGetAsDouble(text, 0);
            }
            else
                prize = wxGetAsDouble(text, 0);
        }
        const int id = getPlayerIDByName(record.name, true);
        if (place == 0)
        {
            // For an unknown finish the ICM value at the last hand is tried first, and a negative
            // result is ignored. The refund of buy-in and fee applies only if the prize is still
            // about zero.
            if (unknownFinishIcmAward)
            {
                QE_FunctionEquityICM icm(nullptr, false);
                const double value = icm._execute(connection, tourneyNo, tourneyId, lastHandId, lastHand.site_id,
                                                  record.name, 1, false)
                                         .getValueNumberDouble(QE_Token::PRECISION_TRUNCATED);
                if (value > -0.001)
                    prize = value;
            }
            if (prize < 0.001 && unknownFinishRefundBuyin)
                prize = buyin + fee;
        }
        const char* seatText = seat ? "true" : "false";
        // With nothing stored before, one statement sets all four columns. Otherwise each column
        // gets its own statement, because each may need a different condition to protect an
        // existing value.
        if (!resultsHaveFinishes && !resultsHaveWinnings)
            batch += wxString::Format("UPDATE tourney_results SET val_finish='%d', amt_won='%.2f', val_bounty='%.8f', "
                                      "flg_sat_seat='%s' WHERE id_player=%d AND id_tourney=%d",
                                      place, prize, record.bounties_won, seatText, id, tourneyId);
        else
        {
            batch += wxString::Format("UPDATE tourney_results SET val_finish = '%d' WHERE id_player=%d AND id_tourney=%d",
                                      place, id, tourneyId);
            if (resultsHaveFinishes)
                batch += " AND val_finish=0";
            // The leading semicolon closes the previous statement only here, after its optional
            // AND condition has been appended. The same pattern repeats for the next two columns.
            batch += wxString::Format(";UPDATE tourney_results SET amt_won='%.2f' WHERE id_player=%d AND id_tourney=%d",
                                      prize, id, tourneyId);
            if (resultsHaveWinnings)
                batch += " AND amt_won=0.0";
            batch += wxString::Format(
                ";UPDATE tourney_results SET flg_sat_seat='%s' WHERE id_player=%d AND id_tourney=%d", seatText, id,
                tourneyId);
            if (resultsHaveWinnings)
                batch += " AND flg_sat_seat='false'";
            batch += wxString::Format(";UPDATE tourney_results SET val_bounty='%8f' WHERE id_player=%d AND id_tourney=%d",
                                      record.bounties_won, id, tourneyId);
            // Normally a stored bounty is kept unless it is 0. For bounty sit-and-gos on the site
            // with id 100, a larger value counted from the hands also replaces a smaller stored
            // one.
            if (resultsHaveWinnings)
                batch += bountySng ? wxString::Format(" AND val_bounty<'%8f'", record.bounties_won)
                                   : wxString(" AND val_bounty=0");
        }
        batch += ";";
    }
}
