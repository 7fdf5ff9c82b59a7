/*
 * Works out the prizes of one stored tournament, as money or as percentages of the nominal pool.
 * Double-or-nothing, lottery and three-player triple-up descriptions pay by rule; after them come
 * the recorded winnings, and last the payout structure that the quick detection finds. Each source
 * either returns or falls through to the next, so their order decides which one wins. Recorded
 * prizes judged incomplete remain the answer if the detection fails or finds another type. The
 * queries made here run under the shared class lock, taken after this instance's own computing
 * lock.
 */
#include "Database/Expressions/QE_FunctionEquityICM.h"

#include "Core/StringFunctions.h"
#include "Database/Connection.h"
#include "Database/Expressions/ICMEquityServices.h"
#include "Database/Lookups/TourneyDetect.h"

namespace
{
// The longer words first: each of them contains "Turbo".
wxString speedCode(const wxString& description)
{
    if (description.Contains("Ultra-Turbo"))
        return TourneyDetect::TVAL_SPEED_ULTRA_TURBO;
    if (description.Contains("Hyper-Turbo"))
        return TourneyDetect::TVAL_SPEED_HYPER_TURBO;
    if (description.Contains("Super-Turbo"))
        return TourneyDetect::TVAL_SPEED_SUPER_TURBO;
    if (description.Contains("Semi-Turbo"))
        return TourneyDetect::TVAL_SPEED_SEMI_TURBO;
    // The plain word also takes spellings without the hyphen: "Hyper Turbo" ends here, not at the
    // hyper speed.
    if (description.Contains("Turbo"))
        return TourneyDetect::TVAL_SPEED_TURBO;
    return TourneyDetect::TVAL_SPEED_NORMAL;
}

// A prize and its name are added together, so one index addresses both lists; a prize without a
// known player gets an empty name.
void addPrize(Array<double>& prizes, Array<wxString>* names, double prize, const wxString& name = wxString())
{
    prizes.add(prize);
    if (names)
        names->add(name);
}
} // namespace

Array<double> QE_FunctionEquityICM::getPrizeArray(const wxString& description, SmartPointer<Connection> connection,
                                                  const wxString& tourneyNo, int32_t idTourney, int32_t, int32_t site,
                                                  double buyin, double fee, double bounty, int32_t players,
                                                  int32_t tableType, double totalChips, bool percent,
                                                  double conversion, Array<wxString>* names)
{
    // Shared result sets are read while the class lock is held; it is recursive, so the
    // hand computation that already holds it may call this.
    std::lock_guard<std::recursive_mutex> computing(m_computing);
    Array<double> prizes;
    wxString unusedDescription;
    // Both start at 0, so if the lookup leaves them alone fullField is 0 and a percentage request
    // ends with an empty list.
    int32_t seats = 0;
    int32_t tables = 0;
    getDescSeatsTables(connection, tableType, players, unusedDescription, seats, tables);
    const double unit = conversion * buyin;
    const double fullField = static_cast<double>(seats) * tables;
    // Shares are measured against this sum, not against the players who entered: 9 seats, 1 table
    // and a converted buy-in of 10 give 90. The conversion is already in it, so an amount divided
    // by it must be converted too.
    const double nominalPool = fullField * unit;
    // A percentage of a tournament without a known size has no meaning.
    if (percent && fullField <= 0.0)
        return prizes;

    if (description.Contains(TourneyDetect::TFLAG_STR_DOUBLE_OR_NOTHING))
    {
        if (players < 2)
            return prizes;
        // Half the players, rounded down, get two buy-ins each: 10 players in a field of 10 give
        // five prizes of 20 percent.
        for (int i = 0; i < players / 2; ++i)
            addPrize(prizes, names, percent ? 200.0 / fullField : 2.0 * unit);
        return prizes;
    }

    if (description.Contains(TourneyDetect::TFLAG_STR_LOTTERY))
    {
        if (percent)
        {
            prizes.add(100.0);
            return prizes;
        }
        std::unique_lock<std::recursive_mutex> lock(sharedLock());
        wxString error;
        SmartPointer<ResultSet> rs = cacheExecute(
            connection, wxString::Format("SELECT amt_prize_pool FROM tourney_summary WHERE id_tourney=%d;", idTourney),
            error);
        if (!rs || !rs->next())
            return prizes;
        const double pool = rs->getDouble(0);
        // Without a recorded pool the lottery goes on to the sources below.
        if (pool > 0.001)
        {
            addPrize(prizes, names, pool);
            return prizes;
        }
    }
    else if (description.Contains(TourneyDetect::TFLAG_STR_TRIPLE_UP) && fullField == 3.0)
    {
        // Only a field of exactly three comes here; a larger triple-up goes on to the sources
        // below. Three players give one prize of three buy-ins, or 100 percent.
        if (players < 3)
            return prizes;
        for (int i = 0; i < players / 3; ++i)
            addPrize(prizes, names, percent ? 300.0 / fullField : 3.0 * unit);
        return prizes;
    }

    if (!description.Contains(TourneyDetect::TFLAG_STR_FIFTY50) && !m_unknownFinishICMAward)
    {
        std::unique_lock<std::recursive_mutex> lock(sharedLock());
        wxString error;
        SmartPointer<ResultSet> rs =
            cacheExecute(connection,
                         wxString::Format("SELECT val_finish, amt_won, player_name FROM tourney_results, player WHERE "
                                          "id_tourney=%d AND player.id_player = tourney_results.id_player ORDER BY "
                                          "amt_won DESC, val_finish ASC;",
                                          idTourney),
                         error);
        // A tournament without result rows ends here with an empty list; the quick detection is
        // not tried.
        if (!rs || !rs->next())
            return prizes;
        bool unknownFinish = false;
        const int rows = rs->getRowCount();
        for (int row = 0; row < rows; ++row)
        {
            // The check above already moved to the first row, so only later rows advance.
            if (row > 0 && !rs->next())
                break;
            // Rows without winnings are tested too, so the loop must not stop at the first player
            // who won nothing.
            if (rs->getInt(0) == 0)
                unknownFinish = true;
            const double won = rs->getDouble(1);
            if (won > 0.001)
                addPrize(prizes, names, percent ? won * conversion * 100.0 / nominalPool : won * conversion,
                         rs->getString(2));
        }
        // One finish of 0 makes the whole list doubtful, even with winnings recorded. The prizes
        // are kept as the fallback for a detection that fails or does not match.
        if (!unknownFinish && !prizes.isEmpty())
            return prizes;
    }

    // The payout structure that the quick detection finds for the last hand.
    wxString history;
    wxDateTime datePlayed;
    {
        // The lock ends with this block, so this method adds no hold of its own while the
        // detection runs.
        std::unique_lock<std::recursive_mutex> lock(sharedLock());
        wxString error;
        SmartPointer<ResultSet> rs = cacheExecute(
            connection,
            wxString::Format("SELECT history, date_played FROM tourney_hand_histories, tourney_hand_summary WHERE ( "
                             "tourney_hand_histories.id_hand = tourney_hand_summary.id_hand AND "
                             "tourney_hand_summary.id_tourney = %d ) ORDER BY tourney_hand_summary.date_played DESC "
                             "LIMIT 1;",
                             idTourney),
            error);
        if (!error.IsEmpty() || !rs || !rs->next())
            return prizes;
        history = rs->getString(0);
        datePlayed = rs->getDateTime(1);
    }
    ICMEquityServices::fast_results detected;
    const ICMEquityServices services = ICMEquityServices::get();
    // A missing service counts as a failed run, the same as a nonzero return.
    const int ran = services.executeFast
                        ? services.executeFast(&detected, tourneyNo, idTourney, site, buyin, fee, bounty,
                                               description.Contains(TourneyDetect::TFLAG_STR_REBUY),
                                               speedCode(description), seats, tables, totalChips, history,
                                               m_detection, datePlayed, wxString())
                        : -1;
    // Overwriting the detected type makes the comparison below succeed, so a protected type takes
    // the payouts of whatever type was detected.
    if (m_protectType)
        detected.description = description;
    if (ran != 0 || detected.description != description)
        return prizes;
    // The payout list follows the last '>'; without one, AfterLast gives the whole text.
    const wxString payouts = detected.structure.AfterLast('>');
    if (payouts.IsEmpty())
        return Array<double>();
    const wxStringArray pieces = wxTokenize(payouts, ",", false);
    if (pieces.isEmpty())
        return Array<double>();

    // From here the detected payouts replace the recorded prizes, so names collected from the
    // results are dropped as well and each new prize gets an empty name.
    Array<double> structure;
    if (names)
        *names = Array<wxString>();
    for (wxString piece : pieces)
    {
        // The suffix goes first, or "20%t" would miss the percent test.
        if (piece.EndsWith("t"))
            piece.RemoveLast();
        double prize = 0.0;
        if (piece.EndsWith("%"))
        {
            // With a nominal pool of 90, "50%" gives 45 as money and stays 50 as a percentage. A
            // plain "45" takes the other branch and gives 50 percent at conversion 1.
            const double share = wxGetAsDouble(piece.Left(piece.length() - 1), 0.0);
            prize = percent ? share : share / 100.0 * nominalPool;
        }
        else
        {
            const double amount = wxGetAsDouble(piece, 0.0);
            prize = percent ? amount * conversion * 100.0 / nominalPool : amount * conversion;
        }
        addPrize(structure, names, prize);
    }
    return structure;
}
