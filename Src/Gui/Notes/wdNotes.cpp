/*
 * Opens, loads and saves the note dialogs. openPlayer and openHand first look in the static
 * m_players and m_dlgHand for a dialog to bring forward; otherwise they create one, fill it
 * through setPlayer or setHand and register it, and the destructor takes it out again. Loading
 * keeps the stored rating and note, which permitOkay compares with the editor to decide whether
 * the databases need writing. The two buddy hooks are shared by all dialogs and guarded by a
 * mutex.
 */
#include "Gui/Notes/wdNotes.h"

#include <mutex>

#include <wx/sizer.h>
#include <wx/utils.h>

#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Gui/Notes/vnNoteEditor.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Notes/NotesManager.h"

namespace
{
const char* const kComponent = "wdNotes";

std::mutex g_buddyLock;
wdNotes::BuddyRead g_buddyRead;
wdNotes::BuddyWrite g_buddyWrite;

bool isBuddy(const wxString& player, int siteId)
{
    wdNotes::BuddyRead read;
    {
        // Copied under the lock and called after it is released: the mutex is not recursive, so a
        // hook that called setBuddyRead would otherwise block itself.
        std::lock_guard<std::mutex> guard(g_buddyLock);
        read = g_buddyRead;
    }
    return read ? read(player, siteId) : false;
}

// Shows the dialog in front and gives it the keyboard focus.
void bringForward(wdNotes* dialog)
{
    dialog->Show();
    dialog->Raise();
    dialog->SetFocus();
}
} // namespace

Array<wdNotes::player_entry> wdNotes::m_players;
wdNotes* wdNotes::m_dlgHand = nullptr;

wdNotes::BuddyRead wdNotes::setBuddyRead(BuddyRead read)
{
    std::lock_guard<std::mutex> guard(g_buddyLock);
    // After the swap the parameter holds the former hook, which is what goes back to the caller.
    std::swap(g_buddyRead, read);
    return read;
}

wdNotes::BuddyWrite wdNotes::setBuddyWrite(BuddyWrite write)
{
    std::lock_guard<std::mutex> guard(g_buddyLock);
    std::swap(g_buddyWrite, write);
    return write;
}

wdNotes::wdNotes(wxWindow* parent, const wxString& settingsName, const wxString& title, unsigned int style,
                 OpenerSignal signal)
    : WindowDialog(parent, title, true, false, true, true, parent == nullptr, parent == nullptr)
    , vnSaveControl(settingsName)
    , m_signal(signal)
{
    m_editor = new vnNoteEditor(this, wxID_ANY, style);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_editor, 1, wxEXPAND | wxALL, 3);
    SetSizerAndFit(sizer);
    // Comes after the fit, so the stored size replaces the fitted one, and before centring, which
    // needs the final size.
    loadSettings();
    if (parent)
        CentreOnParent();
}

wdNotes::~wdNotes()
{
    saveSettings();
    // Counts down because removeAt moves later entries forward; going up would skip the entry
    // after a removed one. The static list holds bare pointers, so an entry left behind would make
    // openPlayer use a destroyed dialog.
    for (int i = m_players.getCount() - 1; i >= 0; --i)
        if (m_players[i].dialog == this)
            m_players.removeAt(i);
    if (m_dlgHand == this)
        m_dlgHand = nullptr;
    m_slots.disconnectAll();
    m_signal.release();
}

void wdNotes::saveSettings()
{
    setSizeSetting("WindowSize", GetSize());
}

void wdNotes::loadSettings()
{
    const wxSize size = getSizeSetting("WindowSize", wxSize(450, 325));
    SetSize(size.GetWidth(), size.GetHeight());
}

wdNotes* wdNotes::openPlayer(const wxString& database, int siteId, int gameKind, int gameType,
                             const wxString& player, const wxString& displayName, wxWindow* parent,
                             OpenerSignal signal)
{
    // Only site and player name are compared. A dialog found here keeps its own note and signal;
    // the other arguments do not reach it.
    for (const player_entry& entry : m_players)
        if (entry.siteId == siteId && entry.player == player)
        {
            bringForward(entry.dialog);
            return entry.dialog;
        }
    wxString site;
    if (SiteInterface* interface = SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId))
        site = " on " + interface->getSiteName();
    const wxString title = "Player: " + (displayName.empty() ? player : displayName) + site;
    // No add-on app gives note pages in this build, so the editor never asks for them.
    auto* dialog = new wdNotes(parent, "Notes-Player", title, vnNoteEditor::STYLE_INFO | vnNoteEditor::STYLE_AUTO_NOTES,
                               signal);
    dialog->setPlayer(database, siteId, gameKind, gameType, player, displayName);
    m_players.add(player_entry{siteId, player, dialog});
    if (!parent)
    {
        // With no parent to centre on, the dialog goes to the mouse pointer, at the position
        // vnAdjustWindow leaves.
        wxPoint position = wxGetMousePosition();
        wxSize size = dialog->GetSize();
        vnAdjustWindow(dialog, position, size);
        dialog->Move(position);
    }
    bringForward(dialog);
    return dialog;
}

wdNotes* wdNotes::openHand(const wxString& database, int siteId, const wxString& handNo, bool tournament,
                           wxWindow* parent, OpenerSignal signal)
{
    // While a hand dialog is open, a call for another hand brings the open one forward and loads
    // nothing.
    if (m_dlgHand)
    {
        bringForward(m_dlgHand);
        return m_dlgHand;
    }
    m_dlgHand = new wdNotes(parent, "Notes-Hand", "Hand: #" + handNo, 0, signal);
    wdNotes* dialog = m_dlgHand;
    dialog->setHand(database, siteId, handNo, tournament);
    bringForward(dialog);
    return dialog;
}

void wdNotes::setPlayer(const wxString& database, int siteId, int gameKind, int gameType, const wxString& player,
                        const wxString& displayName)
{
    m_database = database;
    m_siteId = siteId;
    m_player = player;
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(database, error, kComponent, true);
    const bool buddy = isBuddy(player, siteId);
    int rating = 0;
    wxString note;
    Array<AutoNote> autoNotes;
    // Without a connection nothing is read: the note opens empty and a save says why.
    if (connection)
    {
        NotesManager::m_inst.getPlayerNote(connection, siteId, player, rating, note);
        NotesManager::m_inst.getPlayerAutoNotes(connection, siteId, gameKind, gameType, player, autoNotes);
    }
    else
        logMessage(kComponent, "Unable to get database connection: " + error);
    m_editor->setPlayer(siteId, player, displayName, rating, buddy);
    m_editor->setNote(note);
    m_editor->setAutoNotes(autoNotes);
    // Has to follow setNote, since it reads the note back from the editor.
    rememberLoaded(note);
    m_slots.addSlot(m_editor->sigToggleBuddy().connect(new Slot_3_Func<int, const wxString&, bool>(
        &m_editor->sigToggleBuddy(), &wdNotes::toggleBuddy)));
    m_storedRating = rating;
    m_storedNote = note;
}

void wdNotes::setHand(const wxString& database, int siteId, const wxString& handNo, bool tournament)
{
    m_database = database;
    m_siteId = siteId;
    m_handNo = handNo;
    m_tournament = tournament;
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(database, error, kComponent, true);
    wxString note;
    if (connection)
        NotesManager::m_inst.getHandNote(connection, siteId, handNo, tournament, note);
    else
        logMessage(kComponent, "Unable to get database connection: " + error);
    m_editor->setNote(note);
    rememberLoaded(note);
    m_storedNote = note;
}

// For a document, m_loadedForm lets an untouched note pass as unchanged even if the editor writes
// it differently. For plain text it stays empty, so such a note counts as changed as soon as the
// editor returns anything but the stored text.
void wdNotes::rememberLoaded(const wxString& note)
{
    // The editor writes a document back with its own styles: what it makes of a stored
    // document untouched is that document unchanged. A plain-text note is converted.
    m_loadedForm = note.StartsWith("<?xml") ? m_editor->getNote() : wxString();
}

void wdNotes::toggleBuddy(int siteId, const wxString& player, bool buddy)
{
    BuddyWrite write;
    {
        std::lock_guard<std::mutex> guard(g_buddyLock);
        write = g_buddyWrite;
    }
    if (write)
        write(player, siteId, buddy);
    else
        logMessage(kComponent, wxString::Format("Buddy marks are not kept in this build (%s: %s)", player,
                                                buddy ? "true" : "false"));
}

bool wdNotes::permitOkay()
{
    const int rating = m_editor->getRating();
    const bool has = m_editor->hasNote();
    const wxString text = has ? m_editor->getNote() : wxString();
    if (rating == m_storedRating && (text == m_storedNote || (!m_loadedForm.empty() && text == m_loadedForm)))
        return true;
    wxString errors;
    // The third argument 0 turns off escaping, so a backslash in a name stays as it is. "A", an
    // empty line and "B" give three parts, and the empty one is skipped.
    for (const wxString& database : wxSplit(m_database, '\n', 0))
    {
        if (database.empty())
            continue;
        wxString error;
        SmartPointer<Connection> connection =
            ConnectionManager::inst()->getConnectionWait(database, error, kComponent, true);
        // A failed database is noted and the loop goes on: with A reachable and B not, A can still
        // take the new note and B is named in the message.
        if (!connection)
        {
            logMessage(kComponent, "Unable to get database connection");
            errors += "\n" + database + ": " + (error.empty() ? wxString("Unable to get database connection") : error);
            continue;
        }
        bool stored = false;
        if (!m_player.empty())
            stored = NotesManager::m_inst.setPlayerNote(connection, m_siteId, m_player, rating, text, error);
        else if (!m_handNo.empty())
        {
            stored = NotesManager::m_inst.setHandNote(connection, m_siteId, m_handNo, m_tournament, text, error);
            // A refusal without a message is taken to mean that the database lacks this hand.
            if (!stored && error.empty())
                error = "Hand #" + m_handNo + " does not exist.";
        }
        if (!stored)
            errors += "\n" + database + ": " + (error.empty() ? wxString("The note could not be saved.") : error);
    }
    if (!errors.empty())
    {
        // The remembered rating and note stay as they were, so the next Save sees the change again
        // and writes to every database once more, including those that took it.
        saveFailed(errors);
        return false;
    }
    // A second Save without further changes writes nothing again.
    m_storedRating = rating;
    m_storedNote = text;
    m_loadedForm = text;
    // Reached only when every database took the change; has is false when the editor holds no
    // note.
    if (m_signal)
        m_signal->emit(has);
    return true;
}

void wdNotes::saveFailed(const wxString& errors)
{
    // errors has a line break before each database, so the first entry already begins on its own
    // line.
    logMessage("wdNotes (ERROR)", "The note was not saved:" + errors);
    wxMessageBoxVN3("The note could not be saved:\n" + errors, "Note Not Saved", wxOK | wxICON_ERROR, this, false,
                    wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}

void wdNotes::postProcess()
{
    // The note was written by Save before the dialog closed.
}
