#pragma once

#include <mutex>
#include <vector>

#include <wx/dialog.h>

#include "Core/Signals.h"
#include "Notes/Notes.h"

class vnNoteEditor;
class wxStaticText;

// The notes dialog of one player (site id and name): modeless, without a parent, placed
// at the mouse inside its display, its size kept in "HudGui"/"NotesWindowX" and
// "NotesWindowY". A second click on the player's notes icon raises the open dialog.
// Confirming changed notes emits the save signal; when the note did not reach the main
// program the dialog stays open and says so. Buddy flips and replays go out at once.
class wdHudNotes : public wxDialog
{
public:
    static constexpr int defaultWidth = 450;
    static constexpr int defaultHeight = 325;
    static const char* const notSavedText;

    // The dialog and whether this call made it.
    static wdHudNotes* openPlayer(int siteId, const wxString& player, const wxString& displayName, int rating,
                                  const wxString& notes, const Array<AutoNote>& autoNotes, bool buddy,
                                  const Array<ApiNote>& apiNotes, bool* created = nullptr);
    static void shutdown();
    // The open dialogs (tests and diagnostics).
    static std::vector<wdHudNotes*> getDialogs();

    wdHudNotes(wxWindow* parent, const wxString& title, unsigned int editorStyle);
    ~wdHudNotes() override;

    void setPlayer(int siteId, const wxString& player, const wxString& displayName, int rating,
                   const wxString& notes, const Array<AutoNote>& autoNotes, bool buddy,
                   const Array<ApiNote>& apiNotes);
    virtual void saveSettings();
    virtual void loadSettings();
    void btnOkay(wxCommandEvent& event);
    void btnCancel(wxCommandEvent& event);
    void toggleBuddy(int siteId, const wxString& player, bool buddy);
    void replayApiNote(const wxString& appId, const wxString& noteId);

    vnNoteEditor* getEditor() const { return m_editor; }
    // The line that says a note was not saved; empty while it was not needed.
    wxString getStatusText() const;
    int getSiteId() const { return m_siteId; }
    const wxString& getPlayer() const { return m_player; }

    Signal_3<int, const wxString&, bool> m_sigToggleBuddy;
    Signal_5<int, const wxString&, int, const wxString&, bool&> m_sigSave;
    Signal_2<const wxString&, const wxString&> m_sigReplayApiNote;

private:
    struct Entry
    {
        int siteId;
        wxString player;
        wdHudNotes* dialog;
    };

    vnNoteEditor* m_editor = nullptr;
    wxStaticText* m_status = nullptr;
    int m_siteId = 0;
    wxString m_player;
    int m_rating = 0;
    wxString m_notes;
    // The editor's own form of the stored note as loaded; empty without a note.
    wxString m_loadedForm;
    SlotContainer m_slots;

    static std::vector<Entry> sm_dialogs;
    static std::recursive_mutex sm_cs;

    wxDECLARE_EVENT_TABLE();
};
