/*
 * Keeps a list of the open note dialogs, gives the player's data to an embedded editor and turns
 * the user's actions into signals. openPlayer raises the listed dialog of the same site and
 * player, or builds, fills, lists and places a new one; the destructor takes it off the list
 * again. setPlayer remembers what was loaded, and btnOkay compares the editor with it to decide
 * whether the save signal goes out. The list is shared by the static methods and the destructor,
 * so each access to it takes the same mutex.
 */
#include "HudApp/Dialogs/wdHudNotes.h"

#include <wx/stattext.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "Core/MessageBox.h"
#include "Gui/Notes/vnNoteEditor.h"
#include "HudApp/Dialogs/vnNoteEditorHud.h"
#include "HudApp/Log.h"
#include "HudApp/Settings/Options.h"

namespace
{
const char* const kComponent = "wdHudNotes";
}

const char* const wdHudNotes::notSavedText =
    "The note was not saved: the tracker did not take it in time. Save again, or copy the note before closing.";

// The pointers are not owned: a dialog goes away through Destroy, and its destructor removes the
// entry.
std::vector<wdHudNotes::Entry> wdHudNotes::sm_dialogs;
std::recursive_mutex wdHudNotes::sm_cs;

wxBEGIN_EVENT_TABLE(wdHudNotes, wxDialog)
    EVT_BUTTON(wxID_OK, wdHudNotes::btnOkay)
    EVT_BUTTON(wxID_CANCEL, wdHudNotes::btnCancel)
wxEND_EVENT_TABLE()

wdHudNotes* wdHudNotes::openPlayer(int siteId, const wxString& player, const wxString& displayName, int rating,
                                   const wxString& notes, const Array<AutoNote>& autoNotes, bool buddy,
                                   const Array<ApiNote>& apiNotes, bool* created)
{
    logMessage(kComponent, wxString::Format("openPlayer: Site: %i, Player: %s, Display: %s, Color: %d, Notes: %s",
                                            siteId, player, displayName, rating, notes));
    if (created)
        *created = false;
    {
        std::lock_guard<std::recursive_mutex> guard(sm_cs);
        for (const Entry& entry : sm_dialogs)
        {
            // Both site and name must match. The data passed in is dropped on a match, so text
            // being edited in the open dialog is not overwritten.
            if (entry.siteId == siteId && entry.player == player)
            {
                entry.dialog->Raise();
                return entry.dialog;
            }
        }
    }
    auto* dialog = new wdHudNotes(nullptr, "Notes for " + (displayName.empty() ? player : displayName),
                                  apiNotes.getCount() > 0 ? 7 : 3);
    dialog->setPlayer(siteId, player, displayName, rating, notes, autoNotes, buddy, apiNotes);
    {
        std::lock_guard<std::recursive_mutex> guard(sm_cs);
        sm_dialogs.push_back({siteId, player, dialog});
    }
    dialog->Move(wxGetMousePosition());
    // The move to the mouse comes first, so that the adjustment works on the real position. Only
    // the position is taken from its result; the size loaded by the constructor stays.
    wxPoint at = dialog->GetPosition();
    wxSize size = dialog->GetSize();
    vnAdjustWindow(dialog, at, size);
    dialog->Move(at);
    dialog->Show();
    if (created)
        *created = true;
    return dialog;
}

void wdHudNotes::shutdown()
{
    std::lock_guard<std::recursive_mutex> guard(sm_cs);
    for (const Entry& entry : sm_dialogs)
        entry.dialog->Destroy();
}

std::vector<wdHudNotes*> wdHudNotes::getDialogs()
{
    std::lock_guard<std::recursive_mutex> guard(sm_cs);
    std::vector<wdHudNotes*> dialogs;
    for (const Entry& entry : sm_dialogs)
        dialogs.push_back(entry.dialog);
    return dialogs;
}

wdHudNotes::wdHudNotes(wxWindow* parent, const wxString& title, unsigned int editorStyle)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "dialog")
{
    m_editor = new vnNoteEditor(this, wxID_ANY, editorStyle);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_editor, 1, wxEXPAND | wxALL, 3);
    m_status = new wxStaticText(this, wxID_ANY, wxString());
    m_status->SetForegroundColour(*wxRED);
    // A hidden window takes no room in the sizer, so the line costs no space until a save fails.
    m_status->Hide();
    sizer->Add(m_status, 0, wxEXPAND | wxALL, 3);
    SetSizerAndFit(sizer);
    // Must follow the fit, which would replace the stored size with the smallest one. Called from
    // a constructor, it runs this class's version even if a derived class overrides it.
    loadSettings();
}

wdHudNotes::~wdHudNotes()
{
    // Saving here covers each way of closing, confirmed or cancelled.
    saveSettings();
    {
        std::lock_guard<std::recursive_mutex> guard(sm_cs);
        std::erase_if(sm_dialogs, [this](const Entry& entry) { return entry.dialog == this; });
    }
    // The editor is a child window and outlives this body, so its signals still exist while the
    // slots are taken off them.
    m_slots.disconnectAll();
}

void wdHudNotes::setPlayer(int siteId, const wxString& player, const wxString& displayName, int rating,
                           const wxString& notes, const Array<AutoNote>& autoNotes, bool buddy,
                           const Array<ApiNote>& apiNotes)
{
    m_siteId = siteId;
    m_player = player;
    m_editor->setPlayer(siteId, player, displayName, rating, buddy);
    m_editor->setNote(notes);
    m_editor->setAutoNotes(autoNotes);
    vnNoteEditorHud::setApiNotes(m_editor, apiNotes);
    // Earlier slots are not disconnected here, so a second call on the same dialog would connect
    // again; openPlayer calls this once, on a new dialog.
    m_slots.addSlot(m_editor->sigToggleBuddy().connect(new Slot_3_MemFunc<wdHudNotes, int, const wxString&, bool>(
        &m_editor->sigToggleBuddy(), this, &wdHudNotes::toggleBuddy)));
    m_slots.addSlot(m_editor->m_sigReplay.connect(new Slot_2_MemFunc<wdHudNotes, const wxString&, const wxString&>(
        &m_editor->m_sigReplay, this, &wdHudNotes::replayApiNote)));
    m_rating = rating;
    m_notes = notes;
    // The editor writes a note back as a document with its own styles: what it makes of
    // the stored note untouched counts as no change (a plain-text note stays plain until
    // it is edited).
    m_loadedForm = m_editor->hasNote() ? m_editor->getNote() : wxString();
}

void wdHudNotes::loadSettings()
{
    int width = Options::getInt("HudGui", "NotesWindowX", defaultWidth);
    int height = Options::getInt("HudGui", "NotesWindowY", defaultHeight);
    // Without a settings file the keys read 0: a dialog too small to use takes the default.
    if (width < 100 || height < 100)
    {
        // One value that is too small resets both: a stored 600 by 80 opens at 450 by 325, not at
        // 600 by 325.
        width = defaultWidth;
        height = defaultHeight;
    }
    SetSize(width, height);
}

void wdHudNotes::saveSettings()
{
    const wxSize size = GetSize();
    Options::setInt("HudGui", "NotesWindowX", size.GetWidth());
    Options::setInt("HudGui", "NotesWindowY", size.GetHeight());
}

void wdHudNotes::btnOkay(wxCommandEvent&)
{
    const int rating = m_editor->getRating();
    const wxString note = m_editor->hasNote() ? m_editor->getNote() : wxString();
    // A new rating alone is enough to save. Clearing a stored "abc" gives an empty text that
    // matches neither form, so the removal is sent too. When the loaded form is empty, only the
    // stored text is compared.
    if (rating == m_rating && (note == m_notes || (!m_loadedForm.empty() && note == m_loadedForm)))
        logMessage(kComponent, "Note Save: No changes were made.");
    else
    {
        logMessage(kComponent, wxString::Format("Note Save: Site: %d, Player: %s, ColorID: %d, Notes Len: %d",
                                                m_siteId, m_player, rating, static_cast<int>(note.length())));
        // Passed by reference: a slot reports failure by setting it to false. With no slot
        // connected it stays true and the dialog closes.
        bool sent = true;
        m_sigSave.emit(m_siteId, m_player, rating, note, sent);
        if (!sent)
        {
            // The note would be lost with the dialog: keep it open for another try.
            logMessage(kComponent, "Note Save: The note could not be sent to the tracker (" + m_player + ")");
            m_status->SetLabel(notSavedText);
            m_status->Show();
            wxBell();
            // The window keeps its size, so the editor gives up the height that the status line
            // now needs.
            Layout();
            // The remembered rating and note are left as loaded, so the next OK finds the same
            // difference and sends again.
            return;
        }
    }
    Destroy();
}

void wdHudNotes::btnCancel(wxCommandEvent&)
{
    // The close box ends here as well, since wxDialog turns it into a cancel command. Edits are
    // dropped without asking.
    Destroy();
}

void wdHudNotes::toggleBuddy(int siteId, const wxString& player, bool buddy)
{
    // Passed on at once and not part of what btnOkay compares, so cancelling the dialog does not
    // take the flip back.
    m_sigToggleBuddy.emit(siteId, player, buddy);
}

void wdHudNotes::replayApiNote(const wxString& appId, const wxString& noteId)
{
    m_sigReplayApiNote.emit(appId, noteId);
}

wxString wdHudNotes::getStatusText() const
{
    return m_status->IsShown() ? m_status->GetLabel() : wxString();
}
