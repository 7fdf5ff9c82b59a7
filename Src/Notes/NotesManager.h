#pragma once

// The notes of the user's database: one note and one colour rating per player and one
// note per hand, kept in the `notes` table as documents of the rich-text XML handler
// (any other text given by a caller is converted on the way in). Player names and hand
// numbers enter the statements through vnxSqlSafe in E'...' literals.
//
// Threads: the storage operations hold no lock of their own and run on the caller's
// thread with the caller's connection; consistency rests on each write's transaction.
// `sigNoteChanged` is emitted on the saving thread: slots hand GUI work over themselves.
#include <atomic>
#include <functional>
#include <mutex>

#include <wx/colour.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Notes/AutoNoteRule.h"
#include "Notes/Notes.h"

class AutoNoteThread;
class Connection;
class Query;
class wxSerialize;
class wxFile;
class wxJSONValue;

class NotesManager
{
public:
    static NotesManager m_inst;

    // Start-up (after Notes::init and the tag manager) and exit.
    void init();
    void shutdown();

    // Any note text as a rich-text XML document.
    wxString validateRTF(const wxString& note);
    // One document holding every note of the list, in list order.
    wxString mergeNotes(const Array<wxString>& notes);
    wxString mergeNotes(const wxString& first, const wxString& second);

    // Player notes. getPlayerNote merges several rows of one player (duplicates once) and
    // takes the first non-zero rating; a player without a row reads as rating 0 and an
    // empty note. setPlayerNote refuses a player that is not stored; appendPlayerNote
    // stores the player first, places the new text before the stored one and keeps the
    // stored rating for a rating of -1.
    bool getPlayerNote(SmartPointer<Connection> connection, int siteId, const wxString& playerName, int& rating,
                       wxString& note);
    bool setPlayerNote(SmartPointer<Connection> connection, int siteId, const wxString& playerName, int rating,
                       const wxString& note, wxString& error);
    bool appendPlayerNote(SmartPointer<Connection> connection, int siteId, const wxString& playerName, int rating,
                          const wxString& note, wxString& error);

    // Hand notes, kept apart for cash and tournament hands of one number.
    bool hasHandNote(const wxString& database, int siteId, const wxString& handNo, bool tournament);
    // false when the hand has no note or the statement fails; the note then as it was.
    bool getHandNote(SmartPointer<Connection> connection, int siteId, const wxString& handNo, bool tournament,
                     wxString& note);
    // false without a word in `error` when the hand is not stored.
    bool setHandNote(SmartPointer<Connection> connection, int siteId, const wxString& handNo, bool tournament,
                     const wxString& note, wxString& error);
    bool appendHandNote(SmartPointer<Connection> connection, int siteId, const wxString& handNo, bool tournament,
                        const wxString& note, wxString& error);

    // The hand's note split into street lists: each tagged line goes, without the text up
    // to its first "]", to its street; other lines to `other` when given, else nowhere.
    // The first form takes a connection to the named database (waiting for one) and
    // returns false when none comes or the note cannot be read.
    bool getHandStreetNote(const wxString& database, int siteId, const wxString& handNo, bool tournament,
                           Array<wxString>& preflop, Array<wxString>& flop, Array<wxString>& turn,
                           Array<wxString>& river, Array<wxString>* other = nullptr);
    bool getHandStreetNote(SmartPointer<Connection> connection, int siteId, const wxString& handNo, bool tournament,
                           Array<wxString>& preflop, Array<wxString>& flop, Array<wxString>& turn,
                           Array<wxString>& river, Array<wxString>* other = nullptr);

    // Session and tournament notes of converted databases have no place here: both store
    // nothing and return false.
    bool setSessionNote(SmartPointer<Connection> connection, int siteId, const wxString& handNo,
                        const wxString& playerName, const wxString& note, wxString& error);
    bool setTourneyNote(SmartPointer<Connection> connection, int siteId, const wxString& tourneyNo,
                        const wxString& note, wxString& error);

    // Ratings and automatic notes.
    wxColour getRatingColor(int rating) const { return Notes::getRatingColour(rating); }
    Array<wxString> convertAutoNotesToString(Array<AutoNote> notes);
    // gameKind 2 reads the tournament notes, any other the cash ones; a game type below 1
    // means every game type. Appends to `notes`.
    bool getPlayerAutoNotes(SmartPointer<Connection> connection, int siteId, int gameKind, int gameType,
                            const wxString& playerName, Array<AutoNote>& notes);
    // The notes the running add-on apps give for the player; always true.
    bool getPlayerApiNotes(int siteId, const wxString& playerName, const wxString& lastHandNo, Array<ApiNote>& notes);
    // Where the app notes come from: the add-on host installs its source when it starts;
    // until then no app gives notes.
    using ApiNotesSource = std::function<void(int siteId, const wxString& playerName, const wxString& lastHandNo,
                                              Array<ApiNote>& notes)>;
    ApiNotesSource setApiNotesSource(ApiNotesSource source);

    // Notes files (".vn4notes"). exportNotes is false when no connection comes or the file
    // cannot be written; importNotes is true when every entry was imported, the reasons
    // otherwise in `errors`.
    bool exportNotes(const wxString& database, const wxString& path, bool players, bool hands);
    bool importNotes(const wxString& database, const wxString& path, Array<wxString>& errors);

    // The plain text of a stored note: the paragraphs of a rich-text document one a line,
    // any other text as it stands.
    static wxString noteToText(const wxString& note);

    // (site id, player name as passed in) after a player note was committed.
    Signal_2<int, wxString> sigNoteChanged;

    // ---- Jotwell rules and their files (AutoNoteRules.cpp) ----

    // Sets the rule's id, keeps the known-hole-cards entry of its player filter in step
    // with its text and checks both filters; false with the reason in `error`.
    bool validateAutoNoteRule(AutoNoteRule& rule, wxString& error);
    // The rules file of the user's data folder, else the installed default, else nothing.
    void load();
    // Writes the list to the user's rules file, keeping the previous one as ".backup".
    void save();
    // The rule items of a container stream; rules without a game type become Holdem and
    // inactive, rules failing validation inactive. Empty for a stream in error.
    Array<AutoNoteRule> loadAutoNotes(wxSerialize& stream);
    void saveAutoNotes(wxSerialize& stream, const Array<AutoNoteRule>& rules);
    // Copies in and out, under the rules lock.
    Array<AutoNoteRule> getAutoNotes();
    void setAutoNotes(const Array<AutoNoteRule>& rules);
    // Single-rule files (".vn4anote").
    bool exportAutoNote(const AutoNoteRule& rule, const wxString& path);
    bool importAutoNote(AutoNoteRule& rule, const wxString& path);
    static wxString userRulesFile();
    static wxString defaultRulesFile();

    // ---- Note variables (AutoNoteVariables.cpp) ----

    // A variable is "{name}" without a value and "{name:value}" with one; only the first
    // occurrence of a name counts.
    static wxString extractVariable(const wxString& text, const wxString& name);
    static wxString replaceVariable(const wxString& text, const wxString& name, const wxString& value);
    static wxString updateVariable(const wxString& text, const wxString& name, const wxString& value);
    // The four variables updated from one hand: its game type, its five board cards and
    // the player's four hole cards (card indexes 1 to 52, anything else no card).
    static wxString fillVariables(const wxString& text, int gameType, const int board[5], const int hole[4]);

    // ---- Purge and progress (AutoNotePurge.cpp) ----

    // Each works on the active database and runs its statements in one transaction.
    void purgeAutoNotesAll(bool tournament);
    void purgeAutoNotesDate(bool tournament, const wxDateTime& date);
    bool getAutoNotesStatus(bool tournament, const wxDateTime& date, int& processed, int& total);

    // ---- The engine (AutoNoteEngine.cpp) and its thread (AutoNoteThread.cpp) ----

    enum : int
    {
        autoNoteTestRun = 0x1,
        autoNoteTestHero = 0x2,
        // The rebuild after a dated purge: processed whatever the Enable setting says.
        autoNoteRebuild = 0x4,
    };
    // Applies the active rules (or only the rule of `ruleId`) to one hand; see the file.
    bool processAutoNotes(SmartPointer<Connection> connection, int siteId, const wxString& handNo, int gameType,
                          bool tournament, const wxString& ruleId, wxString* log, int options, wxString& error);
    bool getPlayerAutoNote(SmartPointer<Connection> connection, int playerId, const AutoNoteRule& rule,
                           AutoNote& note, wxString& error);
    bool setPlayerAutoNote(SmartPointer<Connection> connection, int playerId, const AutoNoteRule& rule,
                           const AutoNote& note, wxString& error);
    // The hidden reports the engine asks (the rule and the info report of a section word,
    // "Cash" or "Tournament"), defined in the notes manager's own statistic store, which
    // initAutoNoteReports makes and loads; init calls it.
    void initAutoNoteReports();
    void releaseAutoNoteReports();
    SmartPointer<Query> createAutoNoteReport(const wxString& word);
    SmartPointer<Query> createInfoReport(const wxString& word);
    // The number of active rules, under the rules lock.
    int countActiveAutoNotes();

    void startThread(bool userStarted);
    void stopThread(bool userStarted);
    void possiblyStartThread();
    void possiblyStopThread();
    bool threadIsRunning();

private:
    NotesManager() = default;

    bool exportPlayerNotes(SmartPointer<Connection> connection, wxFile& file);
    bool exportHandNotes(SmartPointer<Connection> connection, wxFile& file);
    bool importPlayerNotes(SmartPointer<Connection> connection, const wxJSONValue& players, Array<wxString>& errors);
    bool importHandNotes(SmartPointer<Connection> connection, const wxJSONValue& hands, Array<wxString>& errors);
    // Runs the two writes of a note in one transaction; true when both succeeded.
    bool runWrite(SmartPointer<Connection> connection, const wxString& first, const wxString& second,
                  wxString& error);
    bool createPlayer(SmartPointer<Connection> connection, int siteId, const wxString& playerName, wxString& error);

    bool loadRulesFile(const wxString& path, Array<AutoNoteRule>& rules);
    // The note row and the player flag, without a transaction of their own.
    bool writePlayerAutoNote(SmartPointer<Connection> connection, int playerId, const AutoNoteRule& rule,
                             const AutoNote& note, wxString& error);

    bool m_exportFirst = false;

    // The Jotwell rules and everything the engine shares between its callers.
    std::recursive_mutex m_csAutoNotes;
    Array<AutoNoteRule> m_autoNotes;
    Array<int> m_ignoreCash;
    Array<int> m_ignoreTourney;
    double m_maxProcessTime = 0;
    // The private statistic store and the four queries: [0] cash, [1] tournament.
    struct AutoNoteQueries;
    AutoNoteQueries* m_queries = nullptr;

    std::recursive_mutex m_csThread;
    AutoNoteThread* m_thread = nullptr;
    std::atomic<bool> m_userStarted{false};
    std::mutex m_apiLock;
    ApiNotesSource m_apiNotes;
    SlotContainer m_slots;
};
