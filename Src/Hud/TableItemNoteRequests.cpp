// The requests of the HUD program's note editor: a player's note saved into the HUD's
// databases, a buddy mark, and the replay of an add-on app's note.
#include "Hud/TableItem.h"

#include <mutex>

#include <wx/defs.h>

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

std::mutex g_storeLock;
TableItemNoteEditor::NoteStore g_noteStore;
TableItemNoteEditor::BuddyStore g_buddyStore;

TableItemNoteEditor::NoteStore noteStore()
{
    std::lock_guard<std::mutex> guard(g_storeLock);
    return g_noteStore;
}

// The players subsystem keeps the marks unless a test installed a store of its own.
TableItemNoteEditor::BuddyStore buddyStore()
{
    std::lock_guard<std::mutex> guard(g_storeLock);
    if (g_buddyStore)
        return g_buddyStore;
    return [](const wxString& player, int siteId, bool buddy) { Player::inst()->isBuddy(player, siteId, buddy); };
}
} // namespace

TableItemNoteEditor::NoteStore TableItemNoteEditor::setNoteStore(NoteStore store)
{
    std::lock_guard<std::mutex> guard(g_storeLock);
    std::swap(g_noteStore, store);
    return store;
}

TableItemNoteEditor::BuddyStore TableItemNoteEditor::setBuddyStore(BuddyStore store)
{
    std::lock_guard<std::mutex> guard(g_storeLock);
    std::swap(g_buddyStore, store);
    return store;
}

void TableItemNoteEditor::ipcSaveNotes(int siteId, const wxString& player, int colourId, const wxString& note)
{
    logMessage(kComponent, wxString::Format("Note Save: Site: %i, Player: %s, ColorID: %i, Notes Len: %i", siteId,
                                            player, colourId, static_cast<int>(note.length())));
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
        if (!store)
            error = "Player notes are not available in this build";
        else if (store(connection, siteId, player, colourId, note, error))
        {
            ++stored;
            continue;
        }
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
    if (const BuddyStore store = buddyStore())
        store(player, siteId, buddy);
    if (HudTableManager* controller = HudTableManager::inst())
        controller->setBuddy(player, siteId, buddy);
}

void TableItemNoteEditor::ipcReplayApiNote(const wxString& app, const wxString& noteId)
{
    logMessage(kComponent, wxString::Format("Replaying API notes for app: %s; Note ID: %s", app, noteId));
    // The add-on app interface and the replayer are not part of this build.
    logMessage("TableItemNoteEditor (ERROR)", "Replaying an app's note is not available");
}
