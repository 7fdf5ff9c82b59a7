// The requests of the HUD program's note editor: a player's note saved into the HUD's
// databases, a buddy mark, and the replay of an add-on app's note.
#include "Hud/TableItem.h"

#include <mutex>

#include <wx/defs.h>

#include "Core/GuiThreadExecutor.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/HudOptions.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Hud/HudTableManager.h"
#include "Players/Player.h"

namespace
{
const char* const kComponent = "TableItemNoteEditor";

// One lock covers the four callbacks below. They are copied out under it and called after it is
// released, so a slow callback holds up nobody and a callback may itself install another one.
std::mutex g_storeLock;
TableItemNoteEditor::NoteStore g_noteStore;
TableItemNoteEditor::BuddyStore g_buddyStore;
TableItemNoteEditor::ApiNoteHands g_apiNoteHands;
TableItemNoteEditor::ReplayOpener g_replayOpener;

// Opens the replayer on the GUI thread with its own copies of the lists.
class ReplayExecutor : public GuiThreadExecutor
{
public:
    // The lists are copied element by element because the caller's arrays are gone by the time
    // execute runs. Clone gives each string a buffer of its own, so none is shared between the two
    // threads.
    ReplayExecutor(TableItemNoteEditor::ReplayOpener opener, const Array<int>& siteIds, const Array<wxString>& handNumbers,
                   const Array<wxString>& kinds, bool tournament)
        : m_opener(std::move(opener))
        , m_tournament(tournament)
    {
        for (int i = 0; i < siteIds.getCount(); ++i)
            m_siteIds.add(siteIds[i]);
        for (int i = 0; i < handNumbers.getCount(); ++i)
            m_handNumbers.add(handNumbers[i].Clone());
        for (int i = 0; i < kinds.getCount(); ++i)
            m_kinds.add(kinds[i].Clone());
    }
    void execute() override
    {
        // ipcReplayApiNote passes the opener on untested, so a missing one ends here without a
        // replay.
        if (m_opener)
            m_opener(m_siteIds, m_handNumbers, m_kinds, m_tournament);
    }

private:
    TableItemNoteEditor::ReplayOpener m_opener;
    Array<int> m_siteIds;
    Array<wxString> m_handNumbers;
    Array<wxString> m_kinds;
    bool m_tournament;
};

// Returns a copy, so the lock is free again before a note is written.
TableItemNoteEditor::NoteStore noteStore()
{
    std::lock_guard<std::mutex> guard(g_storeLock);
    return g_noteStore;
}

// The players subsystem keeps the marks unless a test installed a store of its own.
TableItemNoteEditor::BuddyStore buddyStore()
{
    // The lock covers only the choice of the store; ipcToggleBuddy calls the returned function
    // after the release.
    std::lock_guard<std::mutex> guard(g_storeLock);
    if (g_buddyStore)
        return g_buddyStore;
    return [](const wxString& player, int siteId, bool buddy) { Player::inst()->isBuddy(player, siteId, buddy); };
}
} // namespace

// After the swap the parameter holds the previous store, which goes back to the caller, who can
// reinstall it later. An empty function uninstalls the store.
TableItemNoteEditor::NoteStore TableItemNoteEditor::setNoteStore(NoteStore store)
{
    std::lock_guard<std::mutex> guard(g_storeLock);
    std::swap(g_noteStore, store);
    return store;
}

TableItemNoteEditor::ApiNoteHands TableItemNoteEditor::setApiNoteHands(ApiNoteHands source)
{
    std::lock_guard<std::mutex> guard(g_storeLock);
    std::swap(g_apiNoteHands, source);
    return source;
}

TableItemNoteEditor::ReplayOpener TableItemNoteEditor::setReplayOpener(ReplayOpener opener)
{
    std::lock_guard<std::mutex> guard(g_storeLock);
    std::swap(g_replayOpener, opener);
    return opener;
}

// Installing an empty store brings back the default that buddyStore returns.
TableItemNoteEditor::BuddyStore TableItemNoteEditor::setBuddyStore(BuddyStore store)
{
    std::lock_guard<std::mutex> guard(g_storeLock);
    std::swap(g_buddyStore, store);
    return store;
}

// Tries each configured database in turn, and a failure in one does not stop the others. With two
// databases of which the first fails and the second stores the note, stored is 1 and the user sees
// no message.
void TableItemNoteEditor::ipcSaveNotes(int siteId, const wxString& player, int colourId, const wxString& note)
{
    // Only the length of the note is logged, not its text.
    logMessage(kComponent, wxString::Format("Note Save: Site: %i, Player: %s, ColorID: %i, Notes Len: %i", siteId,
                                            player, colourId, static_cast<int>(note.length())));
    // Fetched once, so every database is written by the same store even if another is installed
    // meanwhile.
    const NoteStore store = noteStore();
    int stored = 0;
    wxString errors;
    const Array<wxString> databases = HudOptions::databases();
    for (const wxString& database : databases)
    {
        wxString error;
        SmartPointer<Connection> connection =
            ConnectionManager::inst()->getConnectionWait(database, error, kComponent, false);
        // A database that cannot be opened may still hand out a connection that fails
        // every statement: its error text tells.
        if (!connection || !error.empty())
        {
            logMessage(kComponent, database + ": Unable to get database connection: " + error);
            errors += "\n" + database + ": " + (error.empty() ? wxString("Unable to get database connection") : error);
            continue;
        }
        logMessage(kComponent, wxString::Format("Note Save: Database: %s (%s)", database, player));
        // Without a store each database that opened counts as failed, with this text as its error.
        if (!store)
            error = "Player notes are not available in this build";
        else if (store(connection, siteId, player, colourId, note, error))
        {
            ++stored;
            continue;
        }
        // Each entry starts with a line break, so the message box shows its first line, a blank
        // line and then one line per database.
        errors += "\n" + database + ": " + error;
    }
    if (stored > 0)
        return;
    // No database kept the note: the user typed it for nothing unless he hears of it.
    if (databases.isEmpty())
        errors = "\nNo database is configured for the HUD.";
    logMessage("TableItemNoteEditor (ERROR)", "The note for " + player + " was not saved" + errors);
    wxMessageBoxVN3Async("The note for " + player + " could not be saved:\n" + errors, "Note Not Saved",
                         wxOK | wxICON_ERROR, nullptr, false);
}

void TableItemNoteEditor::ipcToggleBuddy(int siteId, const wxString& player, bool buddy)
{
    logMessage(kComponent, wxString::Format("Player: %s  Buddy: %s", player, buddy ? "true" : "false"));
    // The mark is stored even when there is no table manager; in that case only the update of the
    // tables is skipped.
    if (const BuddyStore store = buddyStore())
        store(player, siteId, buddy);
    if (HudTableManager* controller = HudTableManager::inst())
        controller->setBuddy(player, siteId, buddy);
}

// Works in four steps: fetch the hands from the app, check them all, look up the kind of each in
// the active database, then hand the lists to the GUI thread. A failure before the lookup ends the
// request without a replay.
void TableItemNoteEditor::ipcReplayApiNote(const wxString& app, const wxString& noteId)
{
    logMessage(kComponent, wxString::Format("Replaying API notes for app: %s; Note ID: %s", app, noteId));
    ApiNoteHands source;
    ReplayOpener opener;
    {
        // Both callbacks are taken under one lock, then used after its release, since the source
        // may need time to answer.
        std::lock_guard<std::mutex> guard(g_storeLock);
        source = g_apiNoteHands;
        opener = g_replayOpener;
    }
    wxJSONValue result;
    if (!source || !source(app, noteId, result))
        return;
    // An answer that is not an array counts as 0 hands and takes the same path as an empty array.
    const int count = result.IsArray() ? result.Size() : 0;
    if (count <= 0)
    {
        logMessage("TableItemNoteEditor (ERROR)", "Result from " + app + " does not contain any hands");
        return;
    }
    // All entries are checked before the first lookup, so one incomplete hand rejects the whole
    // replay and the second loop can read both members without testing again.
    for (int i = 0; i < count; ++i)
    {
        const wxJSONValue& hand = result[static_cast<unsigned>(i)];
        if (!hand.HasMember("hand_no") || !hand.HasMember("site_id"))
        {
            logMessage("TableItemNoteEditor (ERROR)", "Result from " + app + " does not contain valid information");
            return;
        }
    }
    ConnectionManager* manager = ConnectionManager::inst();
    wxString error;
    // Only the active database is searched, whereas ipcSaveNotes goes through all HUD databases.
    SmartPointer<Connection> connection =
        manager->getConnectionWait(manager->getActiveDatabase(), error, kComponent, false);
    if (!connection)
    {
        logMessage("TableItemNoteEditor (ERROR)", "Could not get connection to database");
        return;
    }
    // The hand number reaches the statement only as a bound value.
    Array<PreparedStatement::datatype_e> types;
    // The order of the types must match $1 (hand number) and $2 (site id), and so must the values
    // added in the loop. Both halves of the query reuse the same two parameters.
    types.add(PreparedStatement::datatype_string);
    types.add(PreparedStatement::datatype_int);
    // The constant in the first column tells which table a row came from: true for cash, false for
    // tournament.
    SmartPointer<PreparedStatement> lookup = connection->prepare(
        "SELECT true, id_hand FROM cash_hand_summary WHERE hand_no = $1 AND id_site = $2 "
        "UNION ALL SELECT false, id_hand FROM tourney_hand_summary WHERE hand_no = $1 AND id_site = $2",
        types, error);
    Array<int> siteIds;
    Array<wxString> handNumbers;
    Array<wxString> kinds;
    bool tournament = false;
    for (int i = 0; i < count; ++i)
    {
        const wxJSONValue& hand = result[static_cast<unsigned>(i)];
        const wxJSONValue& site = hand["site_id"];
        // The site id may arrive as a number or as text, so 12 and "12" both give 12. Text that
        // does not start with a number gives 0.
        const int siteId = site.IsInt64() || site.IsUInt64() ? site.AsInt() : wxAtoi(site.AsString());
        const wxString handNo = hand["hand_no"].AsString();
        siteIds.add(siteId);
        handNumbers.add(handNo);
        wxString kind;
        // If the statement could not be prepared, the kind stays empty and the hand is still
        // replayed.
        if (lookup)
        {
            Array<wxString> values;
            values.add(handNo);
            values.add(wxString::Format("%d", siteId));
            wxString lookupError;
            SmartPointer<ResultSet> rows = lookup->execute(values, lookupError);
            // One row is enough to decide the kind. A hand that is not in the database keeps an
            // empty kind.
            if (rows && rows->next())
                kind = rows->getBool(0) ? "Cash" : "Tournament";
        }
        // One tournament hand sets the flag for the whole list: the kinds "Cash", "Tournament" and
        // empty give true.
        tournament = tournament || kind == "Tournament";
        // Added even when empty, because the three lists are parallel: index i is the same hand in
        // each.
        kinds.add(kind);
    }
    (new ReplayExecutor(opener, siteIds, handNumbers, kinds, tournament))->ready();
}
