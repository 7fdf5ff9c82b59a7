#pragma once

#include <vector>

#include <wx/panel.h>

#include "Core/Signals.h"
#include "Notes/Notes.h"

class wxCheckBox;
class wxChoice;
class wxNotebook;
class wxTextCtrl;

// The panel that lists one outside application's notes of one tab, a row each, with a
// replay button (id 9228 + row) where the application can replay the note's hands.
class vnNoteEditorApi : public wxPanel
{
public:
    static constexpr int firstReplayId = 9228;

    vnNoteEditorApi(wxWindow* parent, wxWindowID id);
    void addApiNote(ApiNote note);
    void onButtonReplay(wxCommandEvent& event);
    const std::vector<ApiNote>& getNotes() const { return m_notes; }

    Signal_2<const wxString&, const wxString&> m_sigReplay;

private:
    std::vector<ApiNote> m_notes;
};

// A stand-in for the program's note editor until it is shared with the HUD: the player
// line with the buddy toggle and the rating, the note as plain text, the automatic notes,
// the outside applications' pages, and "Save" (OK) and "&Cancel" (Cancel), whose button
// events rise to the parent. Ctrl+Return presses Save. The note it returns is the text as
// edited.
class vnNoteEditor : public wxPanel
{
public:
    enum style_e
    {
        STYLE_INFO = 1,
        STYLE_AUTO_NOTES = 2,
    };
    struct ApiPage
    {
        wxString appId;
        wxString tabName;
        int position = 0;
        vnNoteEditorApi* panel = nullptr;
    };

    vnNoteEditor(wxWindow* parent, wxWindowID id, long style);

    void setPlayer(int siteId, const wxString& player, const wxString& displayName, int rating, bool buddy);
    void setNote(const wxString& text);
    void setAutoNotes(const Array<AutoNote>& autoNotes);
    void setApiNotes(const Array<ApiNote>& apiNotes);
    int getRating() const;
    bool hasNote() const;
    wxString getNote() const;
    long getStyle() const { return m_style; }
    const std::vector<ApiPage>& getApiPages() const { return m_apiPages; }
    wxString getPlayerLabel() const;
    wxString getAutoNotesText() const;
    // The editor's controls, for the dialog's users and tests.
    wxTextCtrl* noteText() const { return m_text; }
    wxCheckBox* buddyToggle() const { return m_buddy; }
    wxChoice* ratingChoice() const { return m_rating; }

    Signal_3<int, const wxString&, bool>& sigToggleBuddy() { return m_sigToggleBuddy; }
    Signal_2<const wxString&, const wxString&>& sigReplayApiNote() { return m_sigReplay; }
    void onReplayApiNote(const wxString& appId, const wxString& noteId);

private:
    void onBuddy(wxCommandEvent& event);

    long m_style;
    int m_siteId = 0;
    wxString m_player;
    wxNotebook* m_pages = nullptr;
    wxTextCtrl* m_text = nullptr;
    wxTextCtrl* m_autoNotes = nullptr;
    wxCheckBox* m_buddy = nullptr;
    wxChoice* m_rating = nullptr;
    wxString m_playerLabel;
    std::vector<ApiPage> m_apiPages;
    Signal_3<int, const wxString&, bool> m_sigToggleBuddy;
    Signal_2<const wxString&, const wxString&> m_sigReplay;
    SlotContainer m_slots;
};
