#pragma once

// The panel in which the user reads and edits one note: a rich-text note with bold,
// italic, underline, undo, redo and four street-marker buttons, for player notes also the
// player line (rating button, buddy toggle) and the player's automatic notes filtered by
// street. The editor never touches the database: its owner loads the note, rating and
// automatic notes, takes the note and rating back on Save (the toolkit's OK id, also
// Ctrl+Return) and hears of a buddy change at once through sigToggleBuddy. The Save and
// Cancel button events rise to the owner. GUI thread only.
#include <wx/panel.h>
#include <wx/timer.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Notes/Notes.h"

class wxBitmapButton;
class wxBitmapToggleButton;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxMenu;
class wxRichTextCtrl;
class wxStaticText;
class vnButtonBar;
class vnResizer;

// Command ids of the editor's controls.
enum
{
    ID_NOTE_TIMER_STYLE = 11385,
    ID_NOTE_TIMER_FOCUS = 11386,
    ID_NOTE_TEXT = 11387,
    ID_NOTE_BUDDY = 11388,
    ID_NOTE_RATING = 11389,
    ID_NOTE_BOLD = 11390,
    ID_NOTE_ITALIC = 11391,
    ID_NOTE_UNDERLINE = 11392,
    ID_NOTE_UNDO = 11394,
    ID_NOTE_REDO = 11395,
    ID_NOTE_STREET_PREFLOP = 11396,
    ID_NOTE_STREET_FLOP = 11397,
    ID_NOTE_STREET_TURN = 11398,
    ID_NOTE_STREET_RIVER = 11399,
    ID_NOTE_FILTER_FIRST = 11400,
    ID_NOTE_FILTER_LAST = 11404,
    ID_NOTE_RATING_MENU = 11405,
};

// The player line: "Player: " and the name, the rating button and the buddy toggle.
class vnNoteEditorInfo : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnNoteEditorInfo);
    wxDECLARE_EVENT_TABLE();

public:
    vnNoteEditorInfo() = default;
    vnNoteEditorInfo(wxWindow* parent, wxWindowID id);

    void setPlayer(int siteId, const wxString& player, const wxString& displayName, int rating, bool buddy);
    int getRating() const { return m_rating; }

    void toggleBuddy(wxCommandEvent& event);
    void clickRating(wxCommandEvent& event);
    void menuRating(wxCommandEvent& event);
    // The rating menu clickRating pops up: one entry a rating, in table order.
    wxMenu* makeRatingMenu() const;

    wxStaticText* playerLabel() const { return m_label; }
    wxBitmapToggleButton* buddyToggle() const { return m_buddy; }
    wxBitmapButton* ratingButton() const { return m_ratingButton; }

    // (site id, player name, new buddy state), at each change of the toggle.
    Signal_3<int, const wxString&, bool> m_sigBuddy;

private:
    void showBuddy(bool buddy);

    int m_siteId = 0;
    wxString m_player;
    int m_rating = 0;
    wxBitmap m_buddyOn;
    wxBitmap m_buddyOff;
    wxStaticText* m_label = nullptr;
    wxBitmapButton* m_ratingButton = nullptr;
    wxBitmapToggleButton* m_buddy = nullptr;
};

// The formatting bar: bold, italic, underline, undo, redo and the street buttons; each
// control emits its command id and a value (a toggle's new state, otherwise true).
class vnNoteEditorBar : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnNoteEditorBar);
    wxDECLARE_EVENT_TABLE();

public:
    vnNoteEditorBar() = default;
    vnNoteEditorBar(wxWindow* parent, wxWindowID id);

    void toggleBold(wxCommandEvent& event);
    void toggleItalic(wxCommandEvent& event);
    void toggleUnder(wxCommandEvent& event);
    void clickUndo(wxCommandEvent& event);
    void clickRedo(wxCommandEvent& event);
    void btnFmtStreet(wxCommandEvent& event);

    wxBitmapToggleButton* bold() const { return m_bold; }
    wxBitmapToggleButton* italic() const { return m_italic; }
    wxBitmapToggleButton* underline() const { return m_underline; }

    Signal_2<int, bool> m_sigCommand;

private:
    wxBitmapToggleButton* m_bold = nullptr;
    wxBitmapToggleButton* m_italic = nullptr;
    wxBitmapToggleButton* m_underline = nullptr;
};

// The player's automatic notes with a check box a street.
class vnNoteEditorAuto : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnNoteEditorAuto);
    wxDECLARE_EVENT_TABLE();

public:
    vnNoteEditorAuto() = default;
    vnNoteEditorAuto(wxWindow* parent, wxWindowID id);

    void setAutoNotes(const Array<AutoNote>& notes);
    void toggleFilters(wxCommandEvent& event);

    wxCheckBox* filter(int street) const { return m_filters[street]; }
    wxString shownText() const;

private:
    Array<AutoNote> m_notes;
    wxCheckBox* m_filters[5] = {};
    wxRichTextCtrl* m_text = nullptr;
};

// The notes of add-on apps on a page of their own; built and filled by the HUD program.
class vnNoteEditorApi : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnNoteEditorApi);

public:
    vnNoteEditorApi() = default;
    vnNoteEditorApi(wxWindow* parent, wxWindowID id);
    ~vnNoteEditorApi() override;

    Array<ApiNote> m_notes;
    Signal_2<const wxString&, const wxString&> m_sigReplay;
};

class vnNoteEditor : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnNoteEditor);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        STYLE_INFO = 1,
        STYLE_AUTO_NOTES = 2,
        STYLE_API_NOTES = 4,
    };

    vnNoteEditor() = default;
    vnNoteEditor(wxWindow* parent, wxWindowID id, unsigned int style);
    ~vnNoteEditor() override;

    // Only for editors built with STYLE_INFO.
    void setPlayer(int siteId, const wxString& player, const wxString& displayName, int rating, bool buddy);
    // An empty note leaves the text as it is; "<?xml..." is read as rich-text XML, any
    // other text as plain text. The caret goes to the end.
    void setNote(const wxString& note);
    // The note as rich-text XML.
    wxString getNote() const;
    // Whether the note's plain text is not empty.
    bool hasNote() const;
    // The player panel's rating; 0 without one.
    int getRating() const;
    // Only for editors built with STYLE_AUTO_NOTES.
    void setAutoNotes(const Array<AutoNote>& notes);
    // Only for editors built with STYLE_INFO.
    Signal_3<int, const wxString&, bool>& sigToggleBuddy();

    void editChange(int command, bool value);
    void onTimerFocus(wxTimerEvent& event);
    void onTimerStyle(wxTimerEvent& event);
    // Ctrl+Return: the Save button's command.
    void onSaveKey(wxCommandEvent& event);

    wxRichTextCtrl* noteText() const { return m_text; }
    vnNoteEditorInfo* info() const { return m_info; }
    vnNoteEditorBar* bar() const { return m_bar; }
    vnNoteEditorAuto* autoNotes() const { return m_auto; }
    vnButtonBar* pages() const { return m_pages; }
    unsigned int getStyle() const { return m_style; }

    // The add-on app note pages (the HUD program's additions fill them).
    struct ApiPage
    {
        wxString app;
        wxString tabName;
        vnNoteEditorApi* panel = nullptr;
    };
    Array<ApiPage> m_apiPages;
    Signal_2<const wxString&, const wxString&> m_sigReplay;

private:
    unsigned int m_style = 0;
    vnButtonBar* m_pages = nullptr;
    vnNoteEditorInfo* m_info = nullptr;
    vnNoteEditorBar* m_bar = nullptr;
    wxRichTextCtrl* m_text = nullptr;
    vnResizer* m_resizer = nullptr;
    vnNoteEditorAuto* m_auto = nullptr;
    wxButton* m_save = nullptr;
    long m_lastCaret = 0;
    wxTimer m_timerFocus;
    wxTimer m_timerStyle;
    SlotContainer m_slots;
};
