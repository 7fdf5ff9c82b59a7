// Purging automatic notes and counting the engine's progress, on the active database.
//
// Each purge runs in one transaction: a statement that fails leaves the database as it
// was, never with players' note flags cleared while their automatic notes remain. The
// rebuild after a dated purge runs whatever the Enable setting says, since the notes it
// makes again have just been deleted and their hands stay marked processed.
#include <vector>

#include <wx/tokenzr.h>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Notes/NotesManager.h"

namespace
{
// Connects to the database that is active at the moment of the call. The result can be null, so
// each caller tests it before use.
SmartPointer<Connection> prvConnect(wxString& error)
{
    ConnectionManager* manager = ConnectionManager::inst();
    return manager->getConnectionWait(manager->getActiveDatabase(), error, wxString(), true);
}

// Runs the statements in one transaction; false (rolled back, logged) at the first failure.
bool prvRunAll(SmartPointer<Connection>& connection, const std::vector<wxString>& statements, wxString& error)
{
    // Statements run in the order given, and a later one may depend on rows an earlier one has not
    // yet touched, so callers must order them with care.
    connection->execute(connection->begin());
    for (const wxString& statement : statements)
        if (!connection->execute(statement, error, nullptr))
        {
            // The rollback is run without `error`, so the message of the statement that failed is
            // still there for the log line below.
            connection->execute(connection->rollback());
            logMessage("NotesManager", "Error: Purge Error (" + error + ")");
            return false;
        }
    // A commit can fail even when each statement succeeded; it is handled like a failed statement,
    // so true means that the commit itself was accepted.
    if (!connection->execute(connection->commit(), error, nullptr))
    {
        connection->execute(connection->rollback());
        logMessage("NotesManager", "Error: Purge Error (" + error + ")");
        return false;
    }
    return true;
}

// Relies on wxArg filling the lowest placeholder left: the inner call puts the letter in {1}, the
// outer one puts the date in every {2}. With "t" and "2024-05-10", "flg_tournament='{1}' AND
// date_added < '{2}'" becomes "flg_tournament='t' AND date_added < '2024-05-10'".
wxString prvFill(const wxString& text, const wxString& letter, const wxString& date)
{
    return wxArg(wxArg(text, letter), date);
}
} // namespace

void NotesManager::purgeAutoNotesAll(bool tournament)
{
    const wxString table = tournament ? "tourney_hand_summary" : "cash_hand_summary";
    const wxString condition = tournament ? "flg_tournament = 't'" : "flg_tournament = 'f'";
    wxString error;
    SmartPointer<Connection> connection = prvConnect(error);
    if (!connection)
        return;
    // The player update must come before the DELETE, because its subquery finds the players
    // through notes_auto; with the rows gone it would match nobody and the flags would stay set.
    // EXCEPT spares players who also have a row of type 'P' in notes: if players 5 and 9 have
    // automatic notes and 9 has such a row, only 5 loses the flag.
    prvRunAll(connection,
              {"UPDATE " + table + " SET flg_autonote = 'f' WHERE flg_autonote = 't';",
               "UPDATE player SET flg_note = false WHERE flg_note = true AND id_player IN (SELECT id_player FROM "
               "notes_auto WHERE " +
                   condition + " EXCEPT SELECT id_x FROM notes WHERE enum_type = 'P'); ",
               "DELETE FROM notes_auto WHERE " + condition + ";"},
              error);
}

void NotesManager::purgeAutoNotesDate(bool tournament, const wxDateTime& date)
{
    const wxString table = tournament ? "tourney_hand_summary" : "cash_hand_summary";
    const wxString letter = tournament ? "t" : "f";
    // Only the calendar day is kept, so every comparison below uses the same day text whatever
    // time `date` carries.
    const wxString day = date.Format("%Y-%m-%d");
    wxString error;
    SmartPointer<Connection> connection = prvConnect(error);
    if (!connection)
        return;

    connection->execute(connection->begin());
    // Captures `error` by reference, so it logs the text of whichever statement failed last. Each
    // caller must return straight after it, since the transaction is over.
    auto fail = [&]() {
        connection->execute(connection->rollback());
        logMessage("NotesManager", "Error: Purge Error (" + error + ")");
    };
    // Notes made and last updated before the date hold no newer hand: they go.
    for (const wxString& statement :
         {wxString("UPDATE player SET flg_note = false WHERE flg_note = true AND id_player IN (SELECT id_player FROM "
                   "notes_auto WHERE flg_tournament='{1}' AND date_added < '{2}' AND date_updated < '{2}' EXCEPT "
                   "SELECT id_x FROM notes WHERE enum_type = 'P')"),
          wxString("DELETE FROM notes_auto WHERE flg_tournament='{1}' AND date_added < '{2}' AND date_updated < "
                   "'{2}';")})
        if (!connection->execute(prvFill(statement, letter, day), error, nullptr))
        {
            fail();
            return;
        }
    // Notes made before the date that remain have newer hands: they are made again.
    Array<AutoNote> rebuild;
    // Read inside the transaction, after the older notes are gone and before the remaining ones
    // are deleted: these rows are the only source for the rule and hand ids that the rebuild
    // needs.
    SmartPointer<ResultSet> kept = connection->execute(
        prvFill("SELECT uuid_name, flg_tournament, id_hands FROM notes_auto WHERE flg_tournament='{1}' AND date_added "
                "< '{2}';",
                letter, day),
        error, nullptr);
    if (!kept)
    {
        fail();
        return;
    }
    // The rows are copied into memory because the statements below delete them from the table.
    while (kept->next())
    {
        AutoNote note;
        note.ruleId = kept->getString(0);
        note.tournament = kept->getBool(1);
        note.hands = kept->getString(2);
        rebuild.add(note);
    }
    // The player flags are again cleared before the notes are deleted, since the subquery reads
    // notes_auto. There is no date_updated test this time: what is left from before the date goes,
    // to be made again from its newer hands.
    for (const wxString& statement :
         {wxString("UPDATE " + table + " SET flg_autonote = 'f' WHERE flg_autonote = 't' AND date_played < '{1}';"),
          prvFill("UPDATE player SET flg_note = false WHERE flg_note = true AND id_player IN (SELECT id_player FROM "
                  "notes_auto WHERE flg_tournament='{1}' AND date_added < '{2}' EXCEPT SELECT id_x FROM notes WHERE "
                  "enum_type = 'P')",
                  letter, day),
          prvFill("DELETE FROM notes_auto WHERE flg_tournament='{1}' AND date_added < '{2}';", letter, day)})
    {
        // The hand update arrives with {1} still open and standing for the day, while the other
        // two were completed by prvFill and must not be filled again.
        const wxString sql = statement.Contains("{1}") ? wxArg(statement, day) : statement;
        if (!connection->execute(sql, error, nullptr))
        {
            fail();
            return;
        }
    }
    if (!connection->execute(connection->commit(), error, nullptr))
    {
        fail();
        return;
    }

    // The rebuild starts only after the commit, so a hand that fails here does not bring back the
    // purged notes.
    logMessage("NotesManager", wxString::Format("Rebuilding %d Notes", rebuild.getCount()));
    for (const AutoNote& note : rebuild)
    {
        // wxTOKEN_STRTOK skips empty pieces, so "12;;15;" gives just 12 and 15.
        wxStringTokenizer pieces(note.hands, ";", wxTOKEN_STRTOK);
        while (pieces.HasMoreTokens())
        {
            long handId = 0;
            // A piece that is not wholly a decimal number is looked up as id 0, whatever the
            // failed conversion left behind.
            if (!pieces.GetNextToken().ToLong(&handId, 10))
                handId = 0;
            wxString handError;
            // The date test keeps the older hands of a note out of the new one. With a purge date
            // of 10 May and a note holding "12;15", where hand 12 was played on 3 May and hand 15
            // on 14 May, only hand 15 is processed.
            SmartPointer<ResultSet> hand = connection->execute(
                wxString::Format("SELECT id_site, hand_no, id_gametype FROM %s_hand_summary WHERE id_hand = %d AND "
                                 "date_played > '%s';",
                                 note.tournament ? "tourney" : "cash", static_cast<int>(handId), day),
                handError, nullptr);
            // A failed query and a hand that is missing or too old are treated alike: the hand is
            // skipped and the loop goes on.
            if (!hand || !hand->next())
                continue;
            // The rule id of the deleted note is handed on with each hand, together with the
            // rebuild mode.
            processAutoNotes(connection, hand->getInt(0), hand->getString(1), hand->getInt(2), note.tournament,
                             note.ruleId, nullptr, autoNoteRebuild, handError);
        }
    }
}

bool NotesManager::getAutoNotesStatus(bool tournament, const wxDateTime& date, int& processed, int& total)
{
    // Zeroed first, so a caller that gets false still finds 0 of 0 and not old numbers.
    processed = 0;
    total = 0;
    wxString error;
    SmartPointer<Connection> connection = prvConnect(error);
    if (!connection)
        return false;
    // One pass yields both counts: with 200 hands of which 150 are flagged, the sums are 150 and
    // 200.
    wxString sql = "SELECT sum( CASE WHEN flg_autonote = 't' THEN 1 ELSE 0 END ), sum( 1 ) FROM " +
                   wxString(tournament ? "tourney" : "cash") + "_hand_summary";
    // An invalid date means no lower limit, so the whole table is counted.
    if (date.IsValid())
        sql += " WHERE date_played > '" + date.Format("%Y-%m-%d") + "';";
    SmartPointer<ResultSet> result = connection->execute(sql, error, nullptr);
    // An aggregate without GROUP BY returns one row even when no hand matches, so a missing row
    // here means the query failed.
    if (!result || !result->next())
        return false;
    processed = result->getInt(0);
    total = result->getInt(1);
    return true;
}
