/*
 * Builds the note editor: an optional player strip and a notebook whose first page holds the note,
 * followed by one page for each pair of application and tab name among the outside notes.
 * setApiNotes finds or creates the page and hands the note to its vnNoteEditorApi, which adds a
 * row. A press on a replay button travels the other way, from the button's id to an index in
 * m_notes, then through the panel's signal to the editor's own. The style bits decide at
 * construction which optional controls exist, so their setters and getters test the pointers
 * first.
 */
#include "HudApp/Dialogs/vnNoteEditor.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Core/BitmapManager.h"
#include "Gui/Controls/vnScrollContainer.h"
#include "HudApp/Log.h"

vnNoteEditorApi::vnNoteEditorApi(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id)
{
    // addApiNote adds its rows to this sizer, so it has to exist before the first note arrives.
    SetSizer(new wxBoxSizer(wxVERTICAL));
}

void vnNoteEditorApi::addApiNote(ApiNote note)
{
    m_notes.push_back(note);
    // The index ties the button to its note: with two notes already listed, the new one gets index
    // 2 and button id 9230. Notes are only ever appended, so the ids handed out earlier stay
    // right.
    const int index = static_cast<int>(m_notes.size()) - 1;
    auto* row = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL);
    row->SetToolTip(note.tooltip);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* text = new wxStaticText(row, wxID_ANY, note.note);
    text->SetToolTip(note.tooltip);
    sizer->Add(text, 1, wxEXPAND | wxALL, 3);
    if (!note.imagePath.empty())
    {
        const wxBitmap image =
            BitmapManager::inst().getBitmap(BitmapManager::getBitmapInfo("{IMG:" + note.imagePath + "}").name);
        auto* picture = new wxStaticBitmap(row, wxID_ANY, image.IsOk() ? image : wxBitmap());
        // The minimum size keeps the sizer from squeezing the picture; an image that failed to
        // load leaves an empty control without one.
        if (image.IsOk())
            picture->SetMinSize(wxSize(image.GetWidth(), image.GetHeight()));
        picture->SetToolTip(note.tooltip);
        sizer->Add(picture, 0, wxEXPAND, 3);
    }
    if (note.hasHands)
    {
        const wxBitmap arrow =
            BitmapManager::inst().getBitmap(BitmapManager::getBitmapInfo("{IMG:Icons/arrow_right.png}").name);
        // A missing arrow image is replaced by a 16 x 16 bitmap, so the button keeps a usable size
        // and the note can still be replayed.
        auto* replay = new wxBitmapButton(row, firstReplayId + index, arrow.IsOk() ? arrow : wxBitmap(16, 16));
        // Bound on the panel, not the button: the click is a command event and rises from the
        // button through the row to here, where the id picks it out.
        Bind(wxEVT_BUTTON, &vnNoteEditorApi::onButtonReplay, this, firstReplayId + index);
        replay->SetToolTip(note.replayerTooltip.empty() ? wxString("Replay Note Hands") : note.replayerTooltip);
        sizer->Add(replay, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    }
    else
        sizer->AddSpacer(30);
    row->SetSizer(sizer);
    GetSizer()->Add(row, 0, wxEXPAND | wxALL, 3);
    Layout();
    // The panel is first grown to the height of all its rows and only then given to the container
    // again, so that the container works with the new size. Under another kind of parent the cast
    // gives null and this step is skipped.
    SetSize(GetSizer()->GetMinSize());
    if (auto* container = dynamic_cast<vnScrollContainer*>(GetParent()))
        container->setControl(this);
}

void vnNoteEditorApi::onButtonReplay(wxCommandEvent& event)
{
    // Undoes the numbering of addApiNote: id 9230 gives index 2.
    const int index = event.GetId() - firstReplayId;
    logMessage("vnNoteEditorApi (DEBUG)", wxString::Format("Replaying note index: %d", index));
    if (index < 0 || index >= static_cast<int>(m_notes.size()))
        return;
    m_sigReplay.emit(m_notes[static_cast<size_t>(index)].app, m_notes[static_cast<size_t>(index)].noteId);
}

vnNoteEditor::vnNoteEditor(wxWindow* parent, wxWindowID id, long style)
    : wxPanel(parent, id),
      m_style(style)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Without this bit m_buddy and m_rating stay null; setPlayer then skips them and getRating
    // returns 0.
    if (style & STYLE_INFO)
    {
        auto* info = new wxBoxSizer(wxHORIZONTAL);
        m_buddy = new wxCheckBox(this, wxID_ANY, "Buddy");
        m_buddy->Bind(wxEVT_CHECKBOX, &vnNoteEditor::onBuddy, this);
        wxArrayString ratings;
        // Entries are added in the order 0 to 8, so a selection's position is the rating itself
        // and needs no conversion in setPlayer or getRating.
        for (int r = 0; r <= 8; ++r)
            ratings.Add(Notes::sm_inst.getRatingText(r));
        m_rating = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, ratings);
        m_rating->SetSelection(0);
        info->Add(m_buddy, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        info->Add(m_rating, 0, wxALL, 3);
        sizer->Add(info, 0, wxEXPAND);
    }
    m_pages = new wxNotebook(this, wxID_ANY);
    auto* notesPage = new wxPanel(m_pages);
    auto* notesSizer = new wxBoxSizer(wxVERTICAL);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    m_text = new wxTextCtrl(notesPage, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    body->Add(m_text, 1, wxEXPAND | wxALL, 3);
    if (style & STYLE_AUTO_NOTES)
    {
        m_autoNotes = new wxTextCtrl(notesPage, wxID_ANY, wxString(), wxDefaultPosition, wxSize(140, -1),
                                     wxTE_MULTILINE | wxTE_READONLY);
        body->Add(m_autoNotes, 0, wxEXPAND | wxALL, 3);
    }
    notesSizer->Add(body, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(notesPage, wxID_OK, "Save"), 0, wxALL, 3);
    buttons->Add(new wxButton(notesPage, wxID_CANCEL, "&Cancel"), 0, wxALL, 3);
    notesSizer->Add(buttons, 0, wxEXPAND);
    notesPage->SetSizer(notesSizer);
    m_pages->AddPage(notesPage, "Notes", true);
    sizer->Add(m_pages, 1, wxEXPAND);
    SetSizer(sizer);
    wxAcceleratorEntry save(wxACCEL_CTRL, WXK_RETURN, wxID_OK);
    SetAcceleratorTable(wxAcceleratorTable(1, &save));
}

void vnNoteEditor::setPlayer(int siteId, const wxString& player, const wxString& displayName, int rating, bool buddy)
{
    // The site and the player's real name are kept for onBuddy, which reports them with the
    // toggle; the display name only goes into the label.
    m_siteId = siteId;
    m_player = player;
    m_playerLabel = "Player: " + (displayName.empty() ? player : displayName);
    // SetValue sends no checkbox event, so loading a player does not emit m_sigToggleBuddy.
    if (m_buddy)
        m_buddy->SetValue(buddy);
    // A rating outside 0 to 8, such as -1 or 9, selects entry 0.
    if (m_rating)
        m_rating->SetSelection(rating >= 0 && rating <= 8 ? rating : 0);
}

wxString vnNoteEditor::getPlayerLabel() const
{
    return m_playerLabel;
}

void vnNoteEditor::setNote(const wxString& text)
{
    // An empty text leaves the control's content as it is. ChangeValue, unlike SetValue, sends no
    // text event.
    if (!text.empty())
        m_text->ChangeValue(text);
}

void vnNoteEditor::setAutoNotes(const Array<AutoNote>& autoNotes)
{
    if (m_autoNotes)
        m_autoNotes->ChangeValue(Notes::autoNotesToText(autoNotes));
}

wxString vnNoteEditor::getAutoNotesText() const
{
    return m_autoNotes ? m_autoNotes->GetValue() : wxString();
}

void vnNoteEditor::setApiNotes(const Array<ApiNote>& apiNotes)
{
    const char* const component = "vnNoteEditor::setApiNotes";
    logMessage(component, wxString::Format("There are %d apiNotes", apiNotes.getCount()));
    for (int i = 0; i < apiNotes.getCount(); ++i)
    {
        const ApiNote& note = apiNotes[i];
        // Looked up afresh for each note, because the push_back below may move the vector's
        // elements and leave an older pointer dangling.
        ApiPage* page = nullptr;
        for (ApiPage& p : m_apiPages)
        {
            if (p.appId == note.app && p.tabName == note.tabName)
                page = &p;
        }
        // The first note of a pair makes the page and later ones reuse it: notes for (A, x), (A,
        // y) and (A, x) give two pages, the first with two rows.
        if (!page)
        {
            auto* holder = new wxPanel(m_pages);
            // The rows keep the page's width and scroll vertically only.
            auto* container = new vnScrollContainer(holder, wxHORIZONTAL, false);
            auto* panel = new vnNoteEditorApi(container, wxID_ANY);
            container->setControl(panel);
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            sizer->Add(container, 1, wxEXPAND | wxALL, 3);
            holder->SetSizer(sizer);
            // Connected once, when the page is made, so a replay is passed on once however many
            // notes the page receives.
            m_slots.addSlot(panel->m_sigReplay.connect(new Slot_2_MemFunc<vnNoteEditor, const wxString&, const wxString&>(
                &panel->m_sigReplay, this, &vnNoteEditor::onReplayApiNote)));
            m_pages->AddPage(holder, note.tabName);
            // The position counts outside pages only: the first gets 0 although the "Notes" page
            // stands before it in the notebook.
            m_apiPages.push_back({note.app, note.tabName, static_cast<int>(m_apiPages.size()), panel});
            page = &m_apiPages.back();
        }
        logMessage(component, "NOTE: " + note.note + " /// " + note.tooltip + " /// " + note.imagePath);
        page->panel->addApiNote(note);
    }
}

int vnNoteEditor::getRating() const
{
    return m_rating ? m_rating->GetSelection() : 0;
}

bool vnNoteEditor::hasNote() const
{
    // Any character counts, so a text of blanks alone is still a note.
    return !m_text->GetValue().empty();
}

wxString vnNoteEditor::getNote() const
{
    return m_text->GetValue();
}

void vnNoteEditor::onBuddy(wxCommandEvent&)
{
    // The box has already changed when its event arrives, so this sends the new state. The handler
    // is bound only where m_buddy is created, hence no null test.
    m_sigToggleBuddy.emit(m_siteId, m_player, m_buddy->GetValue());
}

void vnNoteEditor::onReplayApiNote(const wxString& appId, const wxString& noteId)
{
    m_sigReplay.emit(appId, noteId);
}
