// The net-adjusted winnings of a detected tournament (the all-in corrections of each
// player's ICM equity over the final table's hands) and each player's expected share of
// the prize pool after each of those hands.
#include <cmath>

#include "Core/Log.h"
#include "Core/Profiler.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Database/vnSQL.h"
#include "Tournaments/TourneyDetectHands.h"

namespace
{
const char* const kComponent = "TourneyDetect";
const char* const kNetComponent = "TourneyDetect::NA";
} // namespace

// Fills icmHands with per-hand equity records, sums them per player and sends all the resulting
// UPDATE statements as one batch. icmHands has to be complete before setAmtWonAdjusted and
// setExpectedIcmPctSQL run, because both only read it. Every early return leaves timeNetAdjusted
// at its former value.
void TourneyDetect::updateDBAmtNetAdjusted()
{
    const double start = Profiler::time();
    if (tables != 0 || (winnerKnown && chipsMatch))
    {
        wxStringArray ids;
        const wxString error = vnSQL::selectStringArr(
            wxString::Format("SELECT id_hand FROM tourney_hand_summary WHERE id_tourney=%d ORDER BY %s", tourneyId,
                             handOrder),
            ids, connection);
        if (error == "SQL Err")
        {
            logMessage(kComponent, "Hands Request Error.");
            return;
        }
        if (ids.isEmpty())
        {
            logMessage(kComponent, "No hands found.");
            return;
        }
        icmHands = Array<td_icm_hand_t>();
        wxString reference;
        bool haveReference = false;
        // The walk runs from the end of the handOrder list towards its start, and the first hand
        // that loads supplies the reference table. A hand that fails to load is skipped and can't
        // become the reference. The walk ends at a hand from a different table.
        for (int i = ids.getCount() - 1; i >= 0; --i)
        {
            const int id = wxGetAsInt(ids[i], 10, 0);
            HandState::Hand hand;
            wxString loadError;
            if (!loadHandInfo(connection, hand, id, true, loadError))
                continue;
            setIntrahandICMPctChange(connection, hand, id);
            if (!haveReference)
            {
                reference = hand.table_name;
                haveReference = true;
            }
            else if (hand.table_name != reference)
                break;
        }

        wxString updates;
        double total = 0;
        for (int i = 0; i < playerRecords.getCount(); ++i)
        {
            const wxString& name = playerRecords[i].name;
            double amount = 0;
            if (setAmtWonAdjusted(name, amount))
            {
                updates += wxString::Format(
                    "UPDATE tourney_results SET amt_won_adj='%.2f' WHERE id_player=%d AND id_tourney=%d;", amount,
                    getPlayerIDByName(name, true), tourneyId);
                total += amount;
            }
            else
                logMessage(kNetComponent, wxString::Format("AmtWonAdjusted NOT SET for strPlayer:%s", name));
        }
        logMessage(kNetComponent, wxString::Format("TOTAL:%.2f", total));
        // Empty only if no player appears in any record. A player whose adjustments add up to 0
        // still gets a statement, since setAmtWonAdjusted reports presence, not a nonzero sum.
        if (updates.empty())
        {
            logMessage(kComponent, "No hands qualified for Net Adj calculations.");
            return;
        }
        // This adds nothing when no prize pool can be worked out; the adjusted winnings already
        // collected are still written.
        updates += setExpectedIcmPctSQL();
        if (!vnSQL::exe(updates, connection))
        {
            logMessage(kComponent, "SQL error");
            return;
        }
    }
    timeNetAdjusted = (Profiler::time() - start) * 1000.0;
}

template <>
void TourneyDetect::setIntrahandICMPctChange<HandHistoryDatabase::hand_info>(SmartPointer<Connection> conn,
                                                                             const HandHistoryDatabase::hand_info& hand,
                                                                             int handId)
{
    QE_FunctionEquityICM icm(nullptr, false);
    // With an uncertain structure, everyone seated in the last hand must be among the leading
    // stored results with a matching finish. For 3 seated players only the first 3 rows are
    // searched, and val_finish must be at most 3. One missing player means no record is added for
    // this hand.
    if (structureUncertain && !storedResults.isEmpty())
    {
        const HandState::Hand& last = hands->lastHand;
        const int seated = last.players.getCount();
        for (int p = 0; p < seated; ++p)
        {
            bool found = false;
            for (int r = 0; r < storedResults.getCount() && r < seated && !found; ++r)
                found = storedResults[r].player_name == last.players[p].name && storedResults[r].val_finish <= seated;
            if (!found)
                return;
        }
    }
    td_icm_hand_t record;
    record.hand_no = hand.hand_number;
    for (int p = 0; p < hand.players.getCount(); ++p)
    {
        const auto& player = hand.players[p];
        // In this mode a player with an all-in equity of exactly 0 is left out of the record, so
        // this hand adds nothing to that player's sum.
        if (netAdjActivePlayerDecisions && player.allin_equity == 0)
            continue;
        if (!netAdjAllPlayers && !player.is_hero)
            continue;
        const double equity = icm._execute(conn, tourneyNo, tourneyId, handId, hand.site_id, player.name, 1, false)
                                  .getValueNumberDouble(QE_Token::PRECISION_TRUNCATED);
        double adjustment = 0;
        // A negative equity skips the second calculation and keeps the adjustment at 0. The entry
        // is stored all the same, and setExpectedIcmPctSQL later filters it by value.
        if (equity >= 0)
            adjustment = icm._executeTrueEV(conn, tourneyNo, tourneyId, handId, hand.site_id, player.name, 3, false)
                             .getValueNumberDouble(QE_Token::PRECISION_TRUNCATED);
        record.players.add({hand.hand_number, player.name, adjustment, equity});
    }
    icmHands.add(record);
}

// Sums the player's adjustments over icmHands. The return value tells a player with no entries
// from one whose corrections cancel out; amount is 0 in both cases.
bool TourneyDetect::setAmtWonAdjusted(const wxString& name, double& amount) const
{
    amount = 0;
    bool any = false;
    for (int h = icmHands.getCount() - 1; h >= 0; --h)
    {
        const Array<td_icm_player_t>& players = icmHands[h].players;
        for (int p = 0; p < players.getCount(); ++p)
        {
            if (players[p].player_name == name)
            {
                amount += players[p].adjustment;
                any = true;
            }
        }
    }
    return any;
}

// Builds the statements that store each player's expected share after each recorded hand, plus the
// pool used as divisor. The pool comes from prize_pool, else from the stored winnings if the
// winner is known, else from entrants times buy-in: 9 entrants at 10 give 90.
wxString TourneyDetect::setExpectedIcmPctSQL()
{
    double pool = 0;
    if (prize_pool > 0.001)
        pool = prize_pool;
    else if (winnerKnown)
    {
        const int rows = std::min(tableSeats, storedResults.getCount());
        if (rows <= 0)
            return wxString();
        for (int r = 0; r < rows; ++r)
            pool += storedResults[r].amt_won;
    }
    else
        pool = entrantsSeen * buyin;
    // Keeps the division by pool below away from zero; the caller then simply gets no extra
    // statements.
    if (pool <= 0.01)
        return wxString();

    wxString text;
    for (int h = icmHands.getCount() - 1; h >= 0; --h)
    {
        const Array<td_icm_player_t>& players = icmHands[h].players;
        for (int p = 0; p < players.getCount(); ++p)
        {
            // Equity plus adjustment, stored as a fraction of the pool: 20 with a correction of -2
            // in a pool of 100 gives 0.18000. An equity of -1 has adjustment 0, so its value of -1
            // is skipped here.
            const double value = players[p].adjustment + players[p].equity;
            if (value < -0.009)
                continue;
            // The records hold the hand number rather than id_hand, so the subquery finds the row
            // by number and site.
            text += wxString::Format("UPDATE tourney_hand_player_statistics SET amt_expected_won_icm_pct=%.5f WHERE "
                                     "id_player=%d AND id_hand=(SELECT id_hand FROM tourney_hand_summary WHERE "
                                     "hand_no=E'%s' AND id_site=%d);\n",
                                     value / pool, getPlayerIDByName(players[p].player_name, true),
                                     vnxSqlSafe(players[p].hand_no), siteId);
        }
    }
    text += wxString::Format("UPDATE tourney_summary SET amt_prize_pool=%.2f WHERE id_tourney=%d", pool, tourneyId);
    return text;
}
