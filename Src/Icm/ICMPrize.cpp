/*
 * Finds the prize list for a replayed hand's tournament and keeps it until a hand from another
 * tournament, site or active database is asked for. A lookup first turns the hand's tournament and
 * hand numbers into database ids, then reads the summary row, asks the user if a final table can't
 * be confirmed, and lets the ICM code work out the prizes. If that gives nothing, the user may
 * accept a default split. Steps that fail leave through one helper that clears the ready flag, and
 * the list is stored with its three-part key only at the very end.
 */
#include "Icm/ICMPrize.h"

#include <wx/msgdlg.h>

#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Database/Lookups/LookupManager.h"

namespace
{
// Callers compare the answer with wxYES, so any other result counts as a refusal.
int ask(const wxString& message, const wxString& caption, int icon)
{
    return wxMessageBoxVN3(message, caption, wxYES_NO | icon, nullptr, false, wxNO, 0, "&OK", "&Cancel", "&Yes",
                           "&No");
}

// The error text goes back through the reference; callers here judge success by whether a row
// comes back.
SmartPointer<ResultSet> run(const SmartPointer<Connection>& connection, const wxString& sql, wxString& error)
{
    logMessage("ICM Replayer SQL - pre", sql);
    SmartPointer<ResultSet> result = connection->execute(sql, error, nullptr);
    logMessage("ICM Replayer - SQL - post", error);
    return result;
}
} // namespace

// Drops the list together with its key. The buy-in, fee, bounty, player count and pool keep their
// last values until the next successful read overwrites them.
void ICMPrizes::clear()
{
    prizes = Array<double>();
    m_database.clear();
    m_tourney.clear();
    m_site = 0;
}

// Fills only the list, the pool and the key; the other summary fields stay as they were. An empty
// list does not count as filled, so the next prepPrizes still goes to the database.
void ICMPrizes::setPrizes(const HandHistoryDatabase::hand_info& hand, const Array<double>& list, double pool)
{
    // Copies of an Array share their contents, so a fresh one is filled item by item to keep this
    // list apart from the caller's.
    prizes = Array<double>();
    for (int i = 0; i < list.getCount(); ++i)
        prizes.add(list[i]);
    prizePool = pool;
    m_database = ConnectionManager::inst()->getActiveDatabase();
    m_site = hand.site_id;
    m_tourney = hand.tourney_number;
}

// Returns false on every path so that callers can write "return fail(...)". An empty message
// clears the flag silently, which suits a user who has just answered No and needs no further
// notice.
bool ICMPrizes::fail(const wxString& message)
{
    icmReady = false;
    if (message.empty())
        return false;
    if (m_error)
        m_error(message);
    else
        logMessage("ICM Replayer", message);
    return false;
}

bool ICMPrizes::prepPrizes(const HandHistoryDatabase::hand_info& hand, bool checkPlayers, bool percent)
{
    ConnectionManager* manager = ConnectionManager::inst();
    const wxString database = manager->getActiveDatabase();
    if (!prizes.isEmpty())
    {
        // All three parts must match, because a tournament number alone could also occur at
        // another site or in another database.
        if (database == m_database && hand.site_id == m_site && hand.tourney_number == m_tourney)
            return true;
        clear();
    }

    wxString error;
    SmartPointer<Connection> connection = manager->getConnectionWait(wxString(), error, "ICM Replayer", true);
    if (!connection)
        return fail("Unable to get database connection");
    ++lookups;

    // The tournament and hand numbers come from hand files: bound, never pasted.
    const wxString findSql =
        wxString::Format("SELECT tourney_summary.id_tourney, id_hand FROM tourney_summary, tourney_hand_summary "
                         "WHERE tourney_summary.id_site=%d AND tourney_hand_summary.id_site=%d AND "
                         "tourney_summary.tourney_no=? AND tourney_hand_summary.hand_no=? AND "
                         "tourney_summary.id_tourney=tourney_hand_summary.id_tourney",
                         hand.site_id, hand.site_id);
    // One type for each question mark, in the same order as the values added below: tournament
    // number, then hand number.
    Array<PreparedStatement::datatype_e> types;
    types.add(PreparedStatement::datatype_string);
    types.add(PreparedStatement::datatype_string);
    logMessage("ICM Replayer SQL - pre", findSql);
    SmartPointer<ResultSet> found;
    SmartPointer<PreparedStatement> statement = connection->prepare(findSql, types, error);
    // If prepare gives no statement, found stays null and the checks below end the lookup.
    if (statement)
    {
        Array<wxString> values;
        values.add(hand.tourney_number);
        values.add(hand.hand_number);
        found = statement->execute(values, error);
    }
    logMessage("ICM Replayer - SQL - post", error);
    if (!error.empty())
        return fail("Can't find Tourney - " + error);
    if (!found || !found->next())
        return fail("Tourney ID Lookup Error");
    const int idTourney = found->getInt(0);
    const int idHand = found->getInt(1);

    // Sorting the hero's rows by date and taking one picks his earliest recorded hand in the
    // tournament; its amt_before then serves as the starting chips.
    const wxString summarySql = wxString::Format(
        "SELECT amt_buyin, amt_fee, amt_bounty, tourney_summary.cnt_players, id_table_type, amt_before FROM "
        "tourney_summary, tourney_hand_player_statistics WHERE tourney_summary.id_tourney=%d AND "
        "tourney_summary.id_tourney=tourney_hand_player_statistics.id_tourney AND flg_hero = TRUE ORDER BY "
        "tourney_hand_player_statistics.date_played LIMIT 1;",
        idTourney);
    SmartPointer<ResultSet> summary = run(connection, summarySql, error);
    if (!summary || !summary->next())
        return fail("Invalid tournament summary.");
    // The indexes follow the column order of the SELECT above, so change both together. These
    // members are overwritten before the later checks, so a failure further down still leaves the
    // new summary in them.
    buyin = summary->getDouble(0);
    fee = summary->getDouble(1);
    bounty = summary->getDouble(2);
    players = summary->getInt(3);
    const int tableType = summary->getInt(4);
    const int startingChips = summary->getInt(5);
    tableTypeDesc = LookupManager::sm_inst.getTableTypeDefaultDesc(tableType);

    // Held back until the final table question has been answered; a user who declines there never
    // sees this message.
    wxString noted;
    if (checkPlayers && players <= 1)
        noted = "Invalid total player count.";

    double totalChips = 0;
    for (int i = 0; i < hand.players.getCount(); ++i)
        totalChips += hand.players[i].stack;
    QE_FunctionEquityICM icm(nullptr, false);
    if (!icm.icmAllowed(connection, idHand, tableType, players, static_cast<int>(totalChips), startingChips) &&
        ask("We can not confirm that this is a final table. Would you like to proceed?", "Final Table Confirmation",
            0) != wxYES)
        return fail(wxString());
    if (!noted.empty())
        return fail(noted);

    Array<double> list = icm.getPrizeArray(tableTypeDesc, connection, hand.tourney_number, idTourney, idHand,
                                           hand.site_id, buyin, fee, bounty, players, tableType, totalChips, percent,
                                           1.0, nullptr);
    // Only buy-ins make up the pool here, without fees or bounties: 10 players at 20 give 200.
    prizePool = players * buyin;
    if (list.isEmpty())
    {
        wxString question;
        Array<double> shares;
        if (players == 10)
        {
            question = "Unknown prize structure. Would you like to use default 10 player 50/30/20?";
            shares.add(0.5), shares.add(0.3), shares.add(0.2);
        }
        else if (players == 6)
        {
            question = "Unknown prize structure. Would you like to use default 6 player 65/35?";
            shares.add(0.65), shares.add(0.35);
        }
        else
        {
            question = "Unknown prize structure. Would you like to use default 9 player 50/30/20?";
            shares.add(0.5), shares.add(0.3), shares.add(0.2);
        }
        if (ask(question, "ICM Prize Warning", wxICON_QUESTION) != wxYES)
            return fail("Invalid prizes. You can manually enter results via the 'Edit Tournament Results' button.");
        // Brings the stored player count into line with the 9 player default just accepted.
        if (players != 10 && players != 6)
            players = 9;
        // With a pool of 200, the 50/30/20 split is stored as 100, 60 and 40, or as 50, 30 and 20
        // when percent is set.
        for (int i = 0; i < shares.getCount(); ++i)
            list.add(percent ? shares[i] * 100.0 : shares[i] * prizePool);
    }
    // Earlier exits leave the list empty, so a failed attempt is never taken for a filled one and
    // the next call reads again.
    prizes = list;
    m_database = database;
    m_site = hand.site_id;
    m_tourney = hand.tourney_number;
    return true;
}
