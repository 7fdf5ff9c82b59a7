/*
 * Builds a rich-text note editor out of panels that do not know each other. The formatting bar
 * only signals commands, which vnNoteEditor::editChange applies to the text control; the player
 * line holds the rating until the owner asks for it but signals a buddy change at once. The player
 * line and the automatic notes exist only when their style bit is given, and their pointers stay
 * null otherwise. A one-shot timer gives the text the focus, and a repeating one makes the bold,
 * italic and underline toggles follow the caret. A note comes in as XML or plain text and goes out
 * as XML.
 */
#include "Gui/Notes/vnNoteEditor.h"

#include <wx/accel.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextxml.h>
#include <wx/sizer.h>
#include <wx/sstream.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include "Core/BitmapManager.h"
#include "Core/TextEscapes.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnResizer.h"

namespace
{
// In the order of the street button ids, since editChange indexes it by the distance from
// ID_NOTE_STREET_PREFLOP: the turn button gives 11398 - 11396 = 2, which is "[T] ".
const char* const kStreetMarkers[] = {"[P] ", "[F] ", "[T] ", "[R] "};
// Shown instead of an empty text, so that filtered notes are not mistaken for a player without
// any.
const char* const kFilteredOut = "(All auto notes for this player have been filtered out)";

wxBitmap bitmap(const char* name)
{
    return BitmapManager::inst().getBitmap(name);
}
} // namespace

// ---- the player line ------------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(vnNoteEditorInfo, wxPanel);

// The menu entry takes every menu command that reaches the panel; menuRating picks out its own ids
// and skips the rest.
wxBEGIN_EVENT_TABLE(vnNoteEditorInfo, wxPanel)
    EVT_TOGGLEBUTTON(ID_NOTE_BUDDY, vnNoteEditorInfo::toggleBuddy)
    EVT_BUTTON(ID_NOTE_RATING, vnNoteEditorInfo::clickRating)
    EVT_MENU(wxID_ANY, vnNoteEditorInfo::menuRating)
wxEND_EVENT_TABLE()

vnNoteEditorInfo::vnNoteEditorInfo(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxRAISED_BORDER | wxTAB_TRAVERSAL)
{
    // Both pictures are loaded once, so showBuddy only has to swap them.
    m_buddyOn = bitmap("Icons/buddy.png");
    m_buddyOff = bitmap("Icons/buddy_lo.png");
    m_label = new wxStaticText(this, wxID_ANY, "Player: Villain");
    m_ratingButton = new wxBitmapButton(this, ID_NOTE_RATING, Notes::sm_inst.getRatingBitmap(0));
    m_buddy = new wxBitmapToggleButton(this, ID_NOTE_BUDDY, m_buddyOff);
    // The buddy toggle's best size becomes both minimum and maximum for the two buttons, so they
    // stay equal and a rating picture of another size does not shift the row.
    const wxSize size = m_buddy->GetBestSize();
    for (wxWindow* window : {static_cast<wxWindow*>(m_ratingButton), static_cast<wxWindow*>(m_buddy)})
    {
        window->SetMinSize(size);
        window->SetMaxSize(size);
    }
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_label, 1, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 3);
    row->Add(m_ratingButton, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 3);
    row->Add(m_buddy, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 3);
    row->AddSpacer(5);
    SetSizer(row);
}

// Changes the picture only. The pressed state belongs to the toggle itself, so setPlayer has to
// set both.
void vnNoteEditorInfo::showBuddy(bool buddy)
{
    m_buddy->SetBitmapLabel(buddy ? m_buddyOn : m_buddyOff);
}

// The player name is kept for the buddy signal and the display name is used for the label alone:
// with player "abc" and display name "Al" the line reads "Player: Al", but a toggle emits "abc".
// An empty display name falls back to the player name.
void vnNoteEditorInfo::setPlayer(int siteId, const wxString& player, const wxString& displayName, int rating,
                                 bool buddy)
{
    m_siteId = siteId;
    m_player = player;
    m_rating = rating;
    m_label->SetLabel(vnSafeStaticText("Player: " + (displayName.empty() ? player : displayName)));
    // SetValue sends no event.
    m_buddy->SetValue(buddy);
    showBuddy(buddy);
    m_ratingButton->SetBitmapLabel(Notes::sm_inst.getRatingBitmap(rating));
    // The new label may differ in length, so the row is laid out again.
    Layout();
}

void vnNoteEditorInfo::toggleBuddy(wxCommandEvent&)
{
    // The toggle has already flipped when its event arrives, so this is the new state. It is
    // emitted at once and does not wait for Save.
    const bool buddy = m_buddy->GetValue();
    showBuddy(buddy);
    m_sigBuddy.emit(m_siteId, m_player, buddy);
}

wxMenu* vnNoteEditorInfo::makeRatingMenu() const
{
    auto* menu = new wxMenu;
    for (int i = 0; i < Notes::kRatingCount; ++i)
    {
        // The entry for rating i carries the id 11405 + i, and menuRating subtracts the base to
        // get the rating back. The picture is set before Append because some toolkit ports take it
        // only then.
        auto* item = new wxMenuItem(menu, ID_NOTE_RATING_MENU + i, Notes::sm_inst.getRatingText(i));
        item->SetBitmap(Notes::sm_inst.getRatingBitmap(i));
        menu->Append(item);
    }
    return menu;
}

void vnNoteEditorInfo::clickRating(wxCommandEvent&)
{
    wxMenu* menu = makeRatingMenu();
    // PopupMenu returns once the menu is closed and the choice has been handled by menuRating, so
    // the menu can be deleted right after it. The mouse position is in screen coordinates and has
    // to be converted for the panel.
    PopupMenu(menu, ScreenToClient(wxGetMousePosition()));
    delete menu;
}

void vnNoteEditorInfo::menuRating(wxCommandEvent& event)
{
    const int rating = event.GetId() - ID_NOTE_RATING_MENU;
    // A command from some other menu falls outside the range and is skipped, so that handlers
    // further up still get it.
    if (rating < 0 || rating >= Notes::kRatingCount)
    {
        event.Skip();
        return;
    }
    // No signal goes out: the choice stays here until the owner reads it through getRating.
    m_rating = rating;
    m_ratingButton->SetBitmapLabel(Notes::sm_inst.getRatingBitmap(rating));
}

// ---- the formatting bar ---------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(vnNoteEditorBar, wxPanel);

wxBEGIN_EVENT_TABLE(vnNoteEditorBar, wxPanel)
    EVT_TOGGLEBUTTON(ID_NOTE_BOLD, vnNoteEditorBar::toggleBold)
    EVT_TOGGLEBUTTON(ID_NOTE_ITALIC, vnNoteEditorBar::toggleItalic)
    EVT_TOGGLEBUTTON(ID_NOTE_UNDERLINE, vnNoteEditorBar::toggleUnder)
    EVT_BUTTON(ID_NOTE_UNDO, vnNoteEditorBar::clickUndo)
    EVT_BUTTON(ID_NOTE_REDO, vnNoteEditorBar::clickRedo)
    EVT_BUTTON(ID_NOTE_STREET_PREFLOP, vnNoteEditorBar::btnFmtStreet)
    EVT_BUTTON(ID_NOTE_STREET_FLOP, vnNoteEditorBar::btnFmtStreet)
    EVT_BUTTON(ID_NOTE_STREET_TURN, vnNoteEditorBar::btnFmtStreet)
    EVT_BUTTON(ID_NOTE_STREET_RIVER, vnNoteEditorBar::btnFmtStreet)
wxEND_EVENT_TABLE()

vnNoteEditorBar::vnNoteEditorBar(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxRAISED_BORDER | wxTAB_TRAVERSAL)
{
    m_bold = new wxBitmapToggleButton(this, ID_NOTE_BOLD, bitmap("Icons/text_bold.png"));
    m_italic = new wxBitmapToggleButton(this, ID_NOTE_ITALIC, bitmap("Icons/text_italic.png"));
    m_underline = new wxBitmapToggleButton(this, ID_NOTE_UNDERLINE, bitmap("Icons/text_underline.png"));
    auto* undo = new wxBitmapButton(this, ID_NOTE_UNDO, bitmap("Icons/arrow_undo.png"));
    auto* redo = new wxBitmapButton(this, ID_NOTE_REDO, bitmap("Icons/arrow_redo.png"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_bold);
    row->Add(m_italic);
    row->Add(m_underline);
    row->AddSpacer(10);
    row->Add(undo);
    row->Add(redo);
    row->AddSpacer(10);
    const wxSize boldSize = m_bold->GetBestSize();
    // Street buttons get the height of the bold toggle and 1.66 times its width, cut to whole
    // pixels: a width of 24 gives 39.
    const wxSize streetSize(static_cast<int>(boldSize.GetWidth() * 1.66), boldSize.GetHeight());
    const char* const labels[] = {"pre", "flop", "turn", "river"};
    for (int i = 0; i < 4; ++i)
    {
        // The ids count up from ID_NOTE_STREET_PREFLOP, so the labels must stay in the same order
        // as the ids and kStreetMarkers.
        auto* street = new wxButton(this, ID_NOTE_STREET_PREFLOP + i, labels[i], wxDefaultPosition, wxDefaultSize,
                                    wxBU_EXACTFIT);
        street->SetMinSize(streetSize);
        row->Add(street);
    }
    SetSizer(row);
}

void vnNoteEditorBar::toggleBold(wxCommandEvent&)
{
    // Carries the state after the click. editChange uses it only when no text is selected.
    m_sigCommand.emit(ID_NOTE_BOLD, m_bold->GetValue());
}

void vnNoteEditorBar::toggleItalic(wxCommandEvent&)
{
    m_sigCommand.emit(ID_NOTE_ITALIC, m_italic->GetValue());
}

void vnNoteEditorBar::toggleUnder(wxCommandEvent&)
{
    m_sigCommand.emit(ID_NOTE_UNDERLINE, m_underline->GetValue());
}

void vnNoteEditorBar::clickUndo(wxCommandEvent&)
{
    m_sigCommand.emit(ID_NOTE_UNDO, true);
}

void vnNoteEditorBar::clickRedo(wxCommandEvent&)
{
    m_sigCommand.emit(ID_NOTE_REDO, true);
}

void vnNoteEditorBar::btnFmtStreet(wxCommandEvent& event)
{
    // The button's own id is the command, which lets one handler serve the four streets.
    m_sigCommand.emit(event.GetId(), true);
}

// ---- the automatic notes --------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(vnNoteEditorAuto, wxPanel);

wxBEGIN_EVENT_TABLE(vnNoteEditorAuto, wxPanel)
    EVT_CHECKBOX(wxID_ANY, vnNoteEditorAuto::toggleFilters)
wxEND_EVENT_TABLE()

vnNoteEditorAuto::vnNoteEditorAuto(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxNO_BORDER | wxTAB_TRAVERSAL)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const char* const labels[] = {"Overall", "Preflop", "Flop", "Turn", "River"};
    for (int i = 0; i < 5; ++i)
    {
        // A box's index is also the note category it lets through, from 0 for "Overall" to 4 for
        // "River"; toggleFilters relies on this order.
        m_filters[i] = new wxCheckBox(this, ID_NOTE_FILTER_FIRST + i, labels[i]);
        m_filters[i]->SetValue(true);
        if (i > 0)
            row->AddSpacer(5);
        row->Add(m_filters[i], 0, wxALIGN_CENTER_VERTICAL);
    }
    column->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    m_text = new wxRichTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxRE_MULTILINE | wxRE_READONLY);
    column->Add(m_text, 1, wxEXPAND);
    SetSizer(column);
}

void vnNoteEditorAuto::setAutoNotes(const Array<AutoNote>& notes)
{
    // The full list is kept and never reduced by the filters, so checking a box again can bring
    // its notes back.
    m_notes = notes;
    m_text->SetValue(Notes::autoNotesToText(m_notes));
}

void vnNoteEditorAuto::toggleFilters(wxCommandEvent& event)
{
    if (event.GetId() < ID_NOTE_FILTER_FIRST || event.GetId() > ID_NOTE_FILTER_LAST)
    {
        event.Skip();
        return;
    }
    // With no notes there is nothing to filter, and the text stays as setAutoNotes left it.
    if (m_notes.isEmpty())
        return;
    // The states of all five boxes are read at each change, because the text is rebuilt from the
    // full list and not adjusted for the one box clicked.
    bool streets[5];
    for (int i = 0; i < 5; ++i)
        streets[i] = m_filters[i]->GetValue();
    Array<AutoNote> kept;
    // With only "Flop" checked, notes of categories 0, 2, 2 and 4 leave the two of category 2. The
    // range test comes before the lookup because the category is used as an array index; a note
    // outside 0 to 4 is dropped.
    for (const AutoNote& note : m_notes)
        if (note.category >= 0 && note.category < 5 && streets[note.category])
            kept.add(note);
    wxString text = Notes::autoNotesToText(kept);
    // The message needs both an empty text and at least one note removed, so notes that were all
    // kept but give no text do not claim to be filtered.
    if (text.empty() && kept.getCount() < m_notes.getCount())
        text = kFilteredOut;
    m_text->SetValue(text);
}

wxString vnNoteEditorAuto::shownText() const
{
    return m_text->GetValue();
}

// ---- the add-on app notes -------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(vnNoteEditorApi, wxPanel);

vnNoteEditorApi::vnNoteEditorApi(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id)
{
    SetSizer(new wxBoxSizer(wxVERTICAL));
}

vnNoteEditorApi::~vnNoteEditorApi() = default;

// ---- the editor -----------------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(vnNoteEditor, wxPanel);

// The timers are built with this panel as owner and these ids, so their events arrive here and are
// told apart by id.
wxBEGIN_EVENT_TABLE(vnNoteEditor, wxPanel)
    EVT_TIMER(ID_NOTE_TIMER_FOCUS, vnNoteEditor::onTimerFocus)
    EVT_TIMER(ID_NOTE_TIMER_STYLE, vnNoteEditor::onTimerStyle)
wxEND_EVENT_TABLE()

vnNoteEditor::vnNoteEditor(wxWindow* parent, wxWindowID id, unsigned int style)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxTAB_TRAVERSAL)
    , m_style(style)
    , m_timerFocus(this, ID_NOTE_TIMER_FOCUS)
    , m_timerStyle(this, ID_NOTE_TIMER_STYLE)
{
    // The rich-text buffer finds its reader by file type, so the XML handler must be registered
    // before setNote loads a document.
    Notes::registerXmlHandler();
    m_pages = new vnButtonBar(this, wxID_ANY, "BBAR-NoteEditor");
    auto* page = new wxPanel(m_pages, wxID_ANY);
    auto* column = new wxBoxSizer(wxVERTICAL);
    if (style & STYLE_INFO)
    {
        m_info = new vnNoteEditorInfo(page, wxID_ANY);
        column->Add(m_info, 0, wxEXPAND);
    }
    m_bar = new vnNoteEditorBar(page, wxID_ANY);
    column->Add(m_bar, 0, wxEXPAND);
    // wxWANTS_CHARS lets the text control receive keys such as Enter that a surrounding dialog
    // might otherwise take.
    const long textStyle = wxRE_MULTILINE | wxWANTS_CHARS;
    if (style & STYLE_AUTO_NOTES)
    {
        // Here the note and the automatic notes are children of the resizer and share its space,
        // starting with the sash at half. Otherwise the text control sits on the page directly,
        // with the same id and style, and the rest of the editor sees no difference.
        m_resizer = new vnResizer(page, wxID_ANY, wxVERTICAL);
        m_text = new wxRichTextCtrl(m_resizer, ID_NOTE_TEXT, wxString(), wxDefaultPosition, wxDefaultSize, textStyle);
        m_auto = new vnNoteEditorAuto(m_resizer, wxID_ANY);
        m_resizer->setWindow1(m_text, true);
        m_resizer->setWindow2(m_auto);
        m_resizer->setSashPosPercent(50);
        m_resizer->trackSize = true;
        m_resizer->lastSize = m_resizer->GetSize();
        column->Add(m_resizer, 1, wxEXPAND);
    }
    else
    {
        m_text = new wxRichTextCtrl(page, ID_NOTE_TEXT, wxString(), wxDefaultPosition, wxDefaultSize, textStyle);
        column->Add(m_text, 1, wxEXPAND);
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    // Neither button is handled in this class. Button events are command events and rise through
    // the parent windows until the owner takes them.
    m_save = new wxButton(page, wxID_OK, "Save");
    buttons->Add(m_save, 0, wxALL, 3);
    buttons->Add(new wxButton(page, wxID_CANCEL, "&Cancel"), 0, wxALL, 3);
    column->Add(buttons, 0, wxEXPAND);
    page->SetSizer(column);
    m_pages->addPage("Notes", page);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pages, 1, wxEXPAND | wxALL, 4);
    SetSizer(sizer);
    m_pages->show();

    wxAcceleratorEntry save(wxACCEL_CTRL, WXK_RETURN, wxID_OK);
    SetAcceleratorTable(wxAcceleratorTable(1, &save));
    // The accelerator arrives as a menu command: it goes on as the Save button's click.
    Bind(wxEVT_MENU, &vnNoteEditor::onSaveKey, this, wxID_OK);
    // The connection is stored in m_slots so that the destructor can cut it.
    m_slots.addSlot(m_bar->m_sigCommand.connect(
        new Slot_2_MemFunc<vnNoteEditor, int, bool>(&m_bar->m_sigCommand, this, &vnNoteEditor::editChange)));
    // Recording the starting caret keeps onTimerStyle idle until the caret first moves.
    m_lastCaret = m_text->GetCaretPosition();
    // Focus is requested from a timer event, after construction is over, and not while the panel
    // is still being built.
    m_timerFocus.StartOnce(1);
    m_timerStyle.Start(250);
}

vnNoteEditor::~vnNoteEditor()
{
    // The timers stop first so that no tick reaches a half-destroyed editor. The slots go while
    // the bar still exists, since child windows are destroyed later, by the base class.
    m_timerFocus.Stop();
    m_timerStyle.Stop();
    m_slots.disconnectAll();
}

void vnNoteEditor::setPlayer(int siteId, const wxString& player, const wxString& displayName, int rating, bool buddy)
{
    // Does nothing in an editor built without STYLE_INFO.
    if (m_info)
        m_info->setPlayer(siteId, player, displayName, rating, buddy);
}

void vnNoteEditor::setNote(const wxString& note)
{
    if (note.empty())
        return;
    if (note.StartsWith("<?xml"))
    {
        // A damaged document reads as far as it goes; the owner hears nothing of it.
        wxLogNull quiet;
        wxStringInputStream stream(note);
        // Drops the old content together with its undo history, so Undo cannot step back from the
        // loaded note into an earlier one.
        m_text->GetBuffer().ResetAndClearCommands();
        m_text->GetBuffer().LoadFile(stream, wxRICHTEXT_TYPE_XML);
        // The document was loaded straight into the buffer, behind the control's back, so the
        // control has to be told to lay it out and paint it again.
        m_text->Invalidate();
        m_text->Refresh();
    }
    else
    {
        wxString text = note;
        // The pair must be replaced before the single character: "a\r\nb" becomes "a\nb", while
        // the reverse order would turn it into "a\n\nb" with an extra empty line.
        text.Replace("\r\n", "\n");
        text.Replace("\r", "\n");
        m_text->SetValue(text);
    }
    m_text->MoveEnd();
}

wxString vnNoteEditor::getNote() const
{
    return Notes::saveXml(m_text->GetBuffer());
}

bool vnNoteEditor::hasNote() const
{
    // Tests the plain text and not the XML, so formatting without any characters does not count as
    // a note.
    return !m_text->GetValue().empty();
}

int vnNoteEditor::getRating() const
{
    // Rating 0 is also a valid choice in the menu, so this result alone does not tell whether
    // there is a player line.
    return m_info ? m_info->getRating() : 0;
}

void vnNoteEditor::setAutoNotes(const Array<AutoNote>& notes)
{
    if (m_auto)
        m_auto->setAutoNotes(notes);
}

Signal_3<int, const wxString&, bool>& vnNoteEditor::sigToggleBuddy()
{
    // Unlike setPlayer this has no null check, as a reference must be returned: the caller has to
    // know that the editor has a player line.
    return m_info->m_sigBuddy;
}

void vnNoteEditor::editChange(int command, bool value)
{
    switch (command)
    {
    case ID_NOTE_BOLD:
    case ID_NOTE_ITALIC:
    case ID_NOTE_UNDERLINE:
        // With a selection the Apply calls switch the style of the selected text themselves and
        // the toggle's value is ignored. Without one, the value decides whether a style begins or
        // ends for the text typed next at the caret.
        if (m_text->HasSelection())
        {
            if (command == ID_NOTE_BOLD)
                m_text->ApplyBoldToSelection();
            else if (command == ID_NOTE_ITALIC)
                m_text->ApplyItalicToSelection();
            else
                m_text->ApplyUnderlineToSelection();
        }
        else if (!value)
            m_text->EndStyle();
        else if (command == ID_NOTE_BOLD)
            m_text->BeginBold();
        else if (command == ID_NOTE_ITALIC)
            m_text->BeginItalic();
        else
            m_text->BeginUnderline();
        break;
    case ID_NOTE_UNDO:
        m_text->Undo();
        break;
    case ID_NOTE_REDO:
        m_text->Redo();
        break;
    case ID_NOTE_STREET_PREFLOP:
    case ID_NOTE_STREET_FLOP:
    case ID_NOTE_STREET_TURN:
    case ID_NOTE_STREET_RIVER:
    {
        long column = 0;
        long line = 0;
        const long caret = m_text->GetInsertionPoint();
        // The marker belongs at the start of a line: with the caret at column 7 a new line is
        // started first, at column 0 the marker is written in place.
        m_text->PositionToXY(caret, &column, &line);
        if (column != 0)
            m_text->Newline();
        m_text->WriteText(kStreetMarkers[command - ID_NOTE_STREET_PREFLOP]);
        // The click moved the focus to the button; giving it back lets the user type on after the
        // marker.
        m_text->SetFocus();
        break;
    }
    default:
        break;
    }
}

void vnNoteEditor::onSaveKey(wxCommandEvent&)
{
    // A click event is made up and sent through the Save button, so the shortcut takes the same
    // way up to the owner as a real click.
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(m_save);
    m_save->GetEventHandler()->ProcessEvent(click);
}

void vnNoteEditor::onTimerFocus(wxTimerEvent&)
{
    m_text->SetFocus();
}

void vnNoteEditor::onTimerStyle(wxTimerEvent&)
{
    const long caret = m_text->GetCaretPosition();
    // Besides saving work, this protects a toggle just pressed: after a click on Bold with nothing
    // typed yet the caret is unchanged, so the next tick does not reset the button to the style of
    // the text there.
    if (caret == m_lastCaret)
        return;
    wxRichTextAttr style;
    // If no style can be read the toggles keep their state, and the next try waits until the caret
    // moves again.
    if (m_text->GetStyle(caret, style))
    {
        // SetValue on a toggle sends no event: reflecting the caret formats nothing.
        m_bar->bold()->SetValue(style.HasFontWeight() && style.GetFontWeight() == wxFONTWEIGHT_BOLD);
        // An attribute the style does not carry counts as off, hence the Has test before each
        // value.
        m_bar->italic()->SetValue(style.HasFontItalic() && style.GetFontStyle() == wxFONTSTYLE_ITALIC);
        m_bar->underline()->SetValue(style.HasFontUnderlined() && style.GetFontUnderlined());
    }
    m_lastCaret = caret;
}
