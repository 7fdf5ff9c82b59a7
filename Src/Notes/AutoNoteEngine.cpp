// The automatic-notes engine: the hidden reports it asks, and the processing of one hand.
//
// A hand's players are matched against every applicable active rule through the rule
// report, with the rule's player (and opponent) filter applied as to any report; each
// match is then read through the info report, which fills the note variables. The notes
// of a hand and the mark that it has been processed are written in one transaction, so a
// hand whose processing fails leaves nothing behind and its retry counts nothing twice.
#include <memory>

#include "Core/Log.h"
#include "Core/Profiler.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryManager.h"
#include "Database/Stats/StatManager.h"
#include "Notes/NotesManager.h"

// Holds what the engine keeps between hands: a private statistics manager and two prepared reports
// for each kind of game. initAutoNoteReports builds them and has to run before processAutoNotes
// can note anyone; releaseAutoNoteReports drops them. For each hand the rule report yields pairs
// of rule and player, and the info report then supplies the name, game type, date and cards for
// each pair. Building, releasing and processing take the same mutex, so the reports cannot vanish
// while a hand is being worked on.
struct NotesManager::AutoNoteQueries
{
    // Declared first and so destroyed last: the queries below were created with a pointer to this
    // manager.
    std::unique_ptr<StatManager> stats{new StatManager("NotesManager")};
    // In both arrays index 0 is cash and index 1 is tournament, the same numbering as kind in
    // processAutoNotes.
    SmartPointer<Query> rule[2];
    SmartPointer<Query> info[2];
};

namespace
{
// Turns the word of a section name into the prefix of the table names: section "Tournament Player"
// reads from tourney_hand_summary, "Cash Player" from cash_hand_summary.
wxString prvPrefix(const wxString& word) { return word == "Tournament" ? "tourney" : "cash"; }

// Columns and stats are tied by name only: the stat __san__x has __can__x as its expression. Both
// helpers must therefore be given the same section and name.
void prvAddColumn(StatManager& stats, const wxString& section, const wxString& name, const wxString& expression,
                  int type)
{
    stats.addColumn(section, "__can__" + name, expression, false, wxString(), wxString(), type,
                    StatManager::FLAG_TEMPORARY);
}

void prvAddStat(StatManager& stats, const wxString& section, const wxString& name, Array<wxString>& list)
{
    stats.addStat(section, "__san__" + name, wxString(), wxString(), wxString(), "__can__" + name, wxString(),
                  wxString(), 0, 0, StatManager::FLAG_TEMPORARY);
    // The order of the calls fixes the order of the report's fields, which processAutoNotes reads
    // by index.
    list.add("__san__" + name);
}

// Safe to repeat is only the whole sequence: the old report is removed, the new one added and the
// query kept under section/name cleared, so that a rebuild does not meet the earlier definition.
SmartPointer<Query> prvDefine(StatManager& stats, const wxString& section, const wxString& name,
                              const Array<wxString>& list, const wxString& condition)
{
    Array<wxString> conditions;
    conditions.add(condition);
    stats.remReport(section, name);
    stats.addReport(section, name, wxString(), list, conditions, false, Array<StatManager::st_orderby>(),
                    Array<StatManager::st_override>(), false, wxString(), false, true, 0, 0);
    QueryManager::inst()->clearQuery(section + "/" + name);
    return SmartPointer<Query>(new Query(section, name, false, 0, &stats));
}

// Clears the flag it is given, so a second call does nothing. In a test run the flag was never set
// and no statement is sent.
void prvRollback(SmartPointer<Connection>& connection, bool& open)
{
    if (open)
        connection->execute(connection->rollback());
    open = false;
}
} // namespace

// ---- Reports ------------------------------------------------------------------------------

SmartPointer<Query> NotesManager::createAutoNoteReport(const wxString& word)
{
    StatManager& stats = *m_queries->stats;
    const wxString section = word + " Player";
    const wxString prefix = prvPrefix(word);
    prvAddColumn(stats, section, "id_player", prefix + "_hand_player_statistics.id_player", Query::VALTYPE_INT);
    if (word == "Cash")
        prvAddColumn(stats, section, "id_limit", prefix + "_hand_player_statistics.id_limit", Query::VALTYPE_INT);
    // id_player must stay the first field, since the rule stage reads it with getInt(0); the cash
    // report's id_limit comes after it.
    Array<wxString> list;
    prvAddStat(stats, section, "id_player", list);
    if (word == "Cash")
        prvAddStat(stats, section, "id_limit", list);
    // {1} takes the hand's id and {2} a whole condition in parentheses that lists the players to
    // consider, not a single id.
    return prvDefine(stats, section, "__vnAutoNote" + word, list, prefix + "_hand_summary.id_hand={1} AND {2}");
}

SmartPointer<Query> NotesManager::createInfoReport(const wxString& word)
{
    StatManager& stats = *m_queries->stats;
    const wxString section = word + " Player";
    const wxString prefix = prvPrefix(word);
    prvAddColumn(stats, section, "player", "player.player_name", Query::VALTYPE_STRING);
    prvAddColumn(stats, section, "id_gametype", prefix + "_hand_summary.id_gametype", Query::VALTYPE_INT);
    prvAddColumn(stats, section, "date_played", prefix + "_hand_summary.date_played", Query::VALTYPE_DATE);
    for (int i = 1; i <= 5; ++i)
        prvAddColumn(stats, section, wxString::Format("card_%d", i),
                     prefix + wxString::Format("_hand_summary.card_%d", i), Query::VALTYPE_INT);
    for (int i = 1; i <= 4; ++i)
        prvAddColumn(stats, section, wxString::Format("holecard_%d", i),
                     prefix + wxString::Format("_hand_player_statistics.holecard_%d", i), Query::VALTYPE_INT);
    // This order gives the field numbers used in the note stage: 0 name, 1 game type, 2 date, 3 to
    // 7 the board cards and 8 to 11 the hole cards. A stat inserted in between would shift them.
    Array<wxString> list;
    prvAddStat(stats, section, "player", list);
    prvAddStat(stats, section, "id_gametype", list);
    prvAddStat(stats, section, "date_played", list);
    for (int i = 1; i <= 5; ++i)
        prvAddStat(stats, section, wxString::Format("card_%d", i), list);
    for (int i = 1; i <= 4; ++i)
        prvAddStat(stats, section, wxString::Format("holecard_%d", i), list);
    // The first term joins the player table to the hand's rows; without it the name would not
    // belong to the cards beside it. Here {2} is a plain player id, unlike in the rule report.
    return prvDefine(stats, section, "__vnAutoNoteInfo" + word, list,
                     prefix + "_hand_player_statistics.id_player=player.id_player AND " + prefix +
                         "_hand_summary.id_hand={1} AND player.id_player={2}");
}

void NotesManager::initAutoNoteReports()
{
    // Waits for a hand in progress, since the reports it uses are replaced below.
    std::lock_guard<std::recursive_mutex> lock(m_csAutoNotes);
    // A repeated call keeps the manager, loads its stats again and replaces the four queries.
    if (!m_queries)
        m_queries = new AutoNoteQueries;
    m_queries->stats->loadStats();
    m_queries->rule[0] = createAutoNoteReport("Cash");
    m_queries->rule[1] = createAutoNoteReport("Tournament");
    m_queries->info[0] = createInfoReport("Cash");
    m_queries->info[1] = createInfoReport("Tournament");
    for (int i = 0; i < 2; ++i)
    {
        m_queries->rule[i]->setLogQuery(false);
        m_queries->rule[i]->setAllowCache(false);
        m_queries->info[i]->setAllowCache(false);
        m_queries->info[i]->setLogQuery(false);
    }
}

// May be called when nothing was built, as deleting null does nothing. The pointer is cleared so
// that a later initialisation builds anew and processAutoNotes can tell that the reports are gone.
void NotesManager::releaseAutoNoteReports()
{
    std::lock_guard<std::recursive_mutex> lock(m_csAutoNotes);
    delete m_queries;
    m_queries = nullptr;
}

// ---- Stored notes -------------------------------------------------------------------------

bool NotesManager::getPlayerAutoNote(SmartPointer<Connection> connection, int playerId, const AutoNoteRule& rule,
                                     AutoNote& note, wxString& error)
{
    // A note is identified by the player and the rule's id, so each rule has its own note for a
    // player.
    SmartPointer<ResultSet> result = connection->execute(
        wxString::Format("SELECT id_autonote, note, cnt_times FROM notes_auto WHERE id_player=%d AND uuid_name='%s' "
                         "LIMIT 1;",
                         playerId, vnxSqlSafe(rule.id)),
        error, nullptr);
    // False means only that the query failed. A player without a note is a success with id -1.
    if (!result)
        return false;
    if (result->next())
    {
        note.id = result->getInt(0);
        note.note = result->getString(1);
    }
    else
    {
        // This id is the sign by which writePlayerAutoNote chooses an insert over an update.
        note.id = -1;
        note.note.clear();
    }
    return true;
}

bool NotesManager::writePlayerAutoNote(SmartPointer<Connection> connection, int playerId, const AutoNoteRule& rule,
                                       const AutoNote& note, wxString& error)
{
    // An insert takes the highest id plus one, so 42 after 41, and COALESCE gives 1 for an empty
    // table. The values have no column names, so their order must match the table's. The count
    // starts at 1 and each update adds 1; an update leaves category, game type and the date added
    // as the first match set them.
    wxString statement;
    if (note.id == -1)
        statement = wxString::Format(
            "INSERT INTO notes_auto VALUES (COALESCE((SELECT MAX(id_autonote)+1 FROM notes_auto), 1), %d, '%s', %d, "
            "%s, %d, E'%s', 1, '%s', '%s', '%s');",
            playerId, vnxSqlSafe(rule.id), rule.category, rule.isTournament() ? "true" : "false", note.gameType,
            vnxSqlSafe(note.note), vnxSqlSafe(note.hands), note.dateAdded.Format("%Y-%m-%d"),
            note.dateUpdated.Format("%Y-%m-%d"));
    else
        statement = wxString::Format("UPDATE notes_auto SET note=E'%s', id_hands='%s', date_updated='%s', "
                                     "cnt_times=cnt_times+1 WHERE id_autonote=%d;",
                                     vnxSqlSafe(note.note), vnxSqlSafe(note.hands),
                                     note.dateUpdated.Format("%Y-%m-%d"), note.id);
    if (!connection->execute(statement, error, nullptr))
        return false;
    // The player's flag belongs to the note, so success needs both statements. No transaction is
    // opened here; the caller must hold one to keep the two together.
    return static_cast<bool>(
        connection->execute(wxString::Format("UPDATE player SET flg_note=true WHERE id_player=%d;", playerId), error,
                            nullptr));
}

bool NotesManager::setPlayerAutoNote(SmartPointer<Connection> connection, int playerId, const AutoNoteRule& rule,
                                     const AutoNote& note, wxString& error)
{
    // Wraps a single note in a transaction of its own. processAutoNotes calls writePlayerAutoNote
    // directly instead, because a commit here would end its larger transaction after the first
    // note.
    connection->execute(connection->begin());
    const bool done = writePlayerAutoNote(connection, playerId, rule, note, error);
    connection->execute(done ? connection->commit() : connection->rollback());
    return done;
}

// ---- One hand -----------------------------------------------------------------------------

bool NotesManager::processAutoNotes(SmartPointer<Connection> connection, int siteId, const wxString& handNo,
                                    int gameType, bool tournament, const wxString& ruleId, wxString* log, int options,
                                    wxString& error)
{
    if (!connection)
    {
        logMessage("NotesManager", "processAutoNotes: Invalid Connection");
        return false;
    }
    // A test run evaluates the rules and fills the log but writes nothing, and it works even when
    // automatic notes are switched off. A rebuild also ignores that switch, but it does write.
    const bool testRun = (options & autoNoteTestRun) != 0;
    if (!testRun && (options & autoNoteRebuild) == 0 && !AutoNotesOptions::enabled())
        return false;

    // Held until the hand is done, so the reports cannot be rebuilt or released between the two
    // stages.
    std::lock_guard<std::recursive_mutex> lock(m_csAutoNotes);
    const double start = Profiler::time();
    const wxString prefix = tournament ? "tourney" : "cash";
    const int kind = tournament ? 1 : 0;
    // A test run takes the decision about the hero from its options, a normal run from the setting
    // for this kind of game.
    const bool heroAllowed =
        testRun ? (options & autoNoteTestHero) != 0 : !AutoNotesOptions::dontNoteHero(connection, tournament);
    const Array<int>& ignored = tournament ? m_ignoreTourney : m_ignoreCash;

    // Players of the hand.
    SmartPointer<ResultSet> players = connection->execute(
        wxString::Format("SELECT s.id_hand, p.id_player, p.flg_hero FROM %s_hand_player_statistics p JOIN "
                         "%s_hand_summary s ON s.id_hand = p.id_hand WHERE s.id_site=%d AND s.hand_no=E'%s';",
                         prefix, prefix, siteId, vnxSqlSafe(handNo)),
        error, nullptr);
    if (!players)
    {
        logMessage("NoteManager", "Error: " + error);
        return false;
    }
    int handId = 0;
    bool anyRow = false;
    // Two lists are built as SQL text: seated names everyone in the hand, noted only those who may
    // receive a note. With players 5, 7 and 9 and 7 ignored, seated covers all three and noted
    // covers 5 and 9. An ignored player can thus still count as an opponent.
    wxString seated;
    wxString noted;
    while (players->next())
    {
        if (!anyRow)
            handId = players->getInt(0);
        anyRow = true;
        const int playerId = players->getInt(1);
        const wxString term = prefix + wxString::Format("_hand_player_statistics.id_player=%d", playerId);
        seated += (seated.IsEmpty() ? "(" : " OR ") + term;
        bool skip = players->getBool(2) && !heroAllowed;
        for (int id : ignored)
            skip = skip || id == playerId;
        if (!skip)
            noted += (noted.IsEmpty() ? "(" : " OR ") + term;
    }
    // Without rows the hand is not in the database for this site. No transaction is open yet, so
    // there is nothing to undo.
    if (!anyRow)
    {
        logMessage("NotesManager",
                   "Unable to process " + wxString(tournament ? "tournament" : "cash") + " hand #" + handNo);
        return false;
    }
    const double playersTime = Profiler::time() - start;
    double ruleTime = 0;
    double noteTime = 0;

    bool inTransaction = false;
    // Opened before the reports run, so that the notes and the processed mark end in the same
    // commit. From here on a failing exit has to go through prvRollback.
    if (!testRun)
    {
        connection->execute(connection->begin());
        inTransaction = true;
    }

    // With nobody to note, both stages are skipped and the hand is still marked as processed
    // below. The reports are needed only inside this branch.
    if (!noted.IsEmpty())
    {
        // The parentheses are required because the text follows id_hand={1} AND in the report; AND
        // binds tighter than OR, so without them the second and later players would match in other
        // hands too.
        seated += ")";
        noted += ")";
        if (!m_queries)
        {
            error = "The automatic-note reports are not built.";
            logMessage("NoteManager", "Error: " + error);
            prvRollback(connection, inTransaction);
            return false;
        }
        // A pair of an index into m_autoNotes and a player id. All pairs are collected before the
        // first note is written, so the rules are evaluated without the notes of this hand.
        struct Match
        {
            int rule;
            int player;
        };
        std::vector<Match> matches;
        matches.reserve(1024);
        const wxString handParm = wxString::Format("%d", handId);

        // Rule stage.
        const double ruleStart = Profiler::time();
        SmartPointer<Query> ruleQuery = m_queries->rule[kind];
        try
        {
            for (int index = 0; index < m_autoNotes.getCount(); ++index)
            {
                const AutoNoteRule& rule = m_autoNotes[index];
                // An empty ruleId means every rule. A given one narrows the choice but does not
                // override the other tests: an inactive rule, or one for the other kind of game,
                // is skipped even when named.
                if ((!ruleId.IsEmpty() && ruleId != rule.id) || !rule.isActive() || rule.isTournament() != tournament ||
                    !rule.appliesToGameType(gameType))
                    continue;
                std::vector<int> opponents;
                // The opponent filter runs over everyone seated. If nobody passes it, the rule
                // cannot apply to this hand and its player filter is not run.
                if (!rule.opponentFilter.isEmpty())
                {
                    Array<wxString> parms;
                    parms.add(handParm);
                    parms.add(seated);
                    if (!ruleQuery->execute(connection, parms, rule.opponentFilter, error))
                    {
                        logMessage("NoteManager", "Error: " + error);
                        prvRollback(connection, inTransaction);
                        return false;
                    }
                    while (ruleQuery->next())
                        opponents.push_back(ruleQuery->getInt(0));
                    if (opponents.empty())
                        continue;
                }
                Array<wxString> parms;
                parms.add(handParm);
                // The player filter sees only the players who may be noted, so the hero and
                // ignored players drop out here without a further test.
                parms.add(noted);
                if (!ruleQuery->execute(connection, parms, rule.playerFilter, error))
                {
                    logMessage("NoteManager", "Error: " + error);
                    prvRollback(connection, inTransaction);
                    return false;
                }
                while (ruleQuery->next())
                {
                    const int playerId = ruleQuery->getInt(0);
                    // A player is not his own opponent. If only player 7 passed the opponent
                    // filter, 7 is skipped while 5 is kept; if 5 and 7 both passed, each has the
                    // other and both stay. Without an opponent filter the list is empty and this
                    // test does not apply.
                    if (opponents.size() == 1 && opponents[0] == playerId)
                        continue;
                    matches.push_back({index, playerId});
                }
            }
            ruleQuery->reset();
        }
        catch (const std::exception& e)
        {
            // An exception from either stage ends as an error text and a rollback, so it does not
            // leave the method with the transaction still open.
            ruleQuery->reset();
            error = wxString::FromUTF8(e.what());
            logMessage("NoteManager", "Error: " + error);
            prvRollback(connection, inTransaction);
            return false;
        }
        ruleTime = Profiler::time() - ruleStart;

        // Note stage.
        const double noteStart = Profiler::time();
        SmartPointer<Query> infoQuery = m_queries->info[kind];
        try
        {
            for (const Match& match : matches)
            {
                const AutoNoteRule& rule = m_autoNotes[match.rule];
                Array<wxString> parms;
                parms.add(handParm);
                parms.add(wxString::Format("%d", match.player));
                // An empty filter suffices, as the rule's own filter has already chosen this
                // player; only the hand and player ids are needed.
                if (!infoQuery->execute(connection, parms, Filter(), error))
                {
                    logMessage("NoteManager", "Error: " + error);
                    prvRollback(connection, inTransaction);
                    return false;
                }
                // A match without an info row is dropped and the hand goes on.
                if (!infoQuery->next())
                    continue;
                const wxString playerName = infoQuery->getString(0);
                const int handGameType = infoQuery->getInt(1);
                const wxDateTime played = infoQuery->getDateTime(2);
                int board[5];
                int hole[4];
                // Fields 3 to 7 are the board and 8 to 11 the hole cards, in the order set by
                // createInfoReport.
                for (int i = 0; i < 5; ++i)
                    board[i] = infoQuery->getInt(3 + i);
                for (int i = 0; i < 4; ++i)
                    hole[i] = infoQuery->getInt(8 + i);
                // Only the first row is used; the rest is read to the end before the connection
                // gets its next statements.
                while (infoQuery->next())
                {
                }
                AutoNote note;
                // A test run skips the lookup, so its text starts from the rule and not from what
                // the player already has.
                if (!testRun && !getPlayerAutoNote(connection, match.player, rule, note, error))
                {
                    logMessage("NoteManager", "Error: " + error);
                    prvRollback(connection, inTransaction);
                    return false;
                }
                // A stored note keeps its text as the starting point; the rule's text is used only
                // when there is none. Either way the result passes through fillVariables with this
                // hand's values.
                if (note.note.IsEmpty())
                    note.note = rule.text;
                note.note = fillVariables(note.note, handGameType, board, hole);
                if (!testRun)
                {
                    note.gameType = handGameType;
                    note.hands = wxString::Format("%d;", handId);
                    // Both dates are the day the hand was played, not the day of processing. Of
                    // the two, an update writes only dateUpdated.
                    note.dateAdded = played;
                    note.dateUpdated = played;
                    // The insert or update follows from the id that getPlayerAutoNote left in the
                    // note.
                    if (!writePlayerAutoNote(connection, match.player, rule, note, error))
                    {
                        logMessage("NoteManager", "Error: " + error);
                        prvRollback(connection, inTransaction);
                        return false;
                    }
                }
                // The log is optional and may be null. It is filled in normal runs as well as in
                // test runs.
                if (log)
                    *log += wxString::Format("AutoNote: Hand #%s: Player: %s Note: %s", handNo, playerName, note.note) +
                            "\n";
            }
            infoQuery->reset();
        }
        catch (const std::exception& e)
        {
            infoQuery->reset();
            error = wxString::FromUTF8(e.what());
            logMessage("NoteManager", "Error: " + error);
            prvRollback(connection, inTransaction);
            return false;
        }
        noteTime = Profiler::time() - noteStart;
    }

    if (!testRun)
    {
        // The site belongs to the condition: another site's hand of the same number is not
        // this one.
        error.clear();
        // Both a null result and a text in error count as failure, which is why error is emptied
        // first: a message left by an earlier statement would otherwise undo a good hand.
        if (!connection->execute(wxString::Format("UPDATE %s_hand_summary SET flg_autonote='t' WHERE id_site=%d AND "
                                                  "hand_no=E'%s';",
                                                  prefix, siteId, vnxSqlSafe(handNo)),
                                 error, nullptr) ||
            !error.IsEmpty())
        {
            logMessage("NoteManager", "Error: " + error);
            prvRollback(connection, inTransaction);
            return false;
        }
        // inTransaction is cleared only after the commit has succeeded, so that prvRollback still
        // acts when it fails.
        if (!connection->execute(connection->commit(), error, nullptr))
        {
            logMessage("NoteManager", "Error: " + error);
            prvRollback(connection, inTransaction);
            return false;
        }
        inTransaction = false;
    }

    const double total = Profiler::time() - start;
    // Only a new longest time is logged: after a hand of 0.2 s, one of 0.15 s stays silent and one
    // of 0.3 s is reported and becomes the new mark.
    if (total > m_maxProcessTime)
    {
        m_maxProcessTime = total;
        // Counts all the rules, also those skipped for this hand, so the average is per stored
        // rule; the test below avoids a division by zero. In the message p is the player lookup, n
        // the rule stage and i the note stage.
        const int ruleCount = m_autoNotes.getCount();
        logMessage("NotesManager",
                   wxString::Format("AutoNote: Hand #%s: t: %s p: %s n: %s (%d, avg: %s) i: %s", handNo,
                                    Profiler::format(total), Profiler::format(playersTime), Profiler::format(ruleTime),
                                    ruleCount, Profiler::format(ruleCount > 0 ? ruleTime / ruleCount : 0.0),
                                    Profiler::format(noteTime)));
    }
    // Also reached when no rule matched: true means the hand was processed, not that a note was
    // written.
    return true;
}
