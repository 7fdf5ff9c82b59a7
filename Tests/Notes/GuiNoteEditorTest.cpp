// The note editor under the display: street markers, the bold, italic and underline
// commands with and without a selection, the style timer reflecting the caret (driven
// here by calling its handler), the rating menu, the automatic-notes filters, the stored
// forms of a note and Ctrl+Return as Save.
#include <gtest/gtest.h>

#include <memory>

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/uiaction.h>

#include "Gui/Notes/vnNoteEditor.h"
#include "Notes/Notes.h"
#include "Support/GuiFixture.h"

namespace
{
// The character buffer is a temporary, so its bytes are copied into a std::string before it goes.
// Comparing std::string also lets a failed expectation print readable text.
std::string utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

AutoNote autoNote(int category, const char* text, int times)
{
    AutoNote note;
    note.category = category;
    note.note = text;
    note.times = times;
    return note;
}

// ProcessEvent runs the handlers before it returns, so a test can check the result on the next
// line. A command event that no handler takes climbs from the window to its parents.
void command(wxWindow* window, wxEventType type, int id)
{
    wxCommandEvent event(type, id);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}
} // namespace

class GuiNoteEditor : public GuiFixture
{
public:
    static void SetUpTestSuite()
    {
        GuiFixture::SetUpTestSuite();
        // Notes::sm_inst is shared by every suite in the process, so init runs only when rating 1
        // still lacks its name or its bitmap.
        if (Notes::sm_inst.getRatingText(1) != "Yellow" || !Notes::sm_inst.getRatingBitmap(1).IsOk())
            Notes::sm_inst.init();
        // Rich text buffers read and write through registered handlers; without the XML one the
        // stored form could be neither written nor read back.
        Notes::registerXmlHandler();
    }

protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A skipped base set-up leaves m_frame null, which is why TearDown tests it before use.
        if (IsSkipped())
            return;
        m_frame = new wxFrame(nullptr, wxID_ANY, "Note editor", wxPoint(40, 40), wxSize(500, 420));
        // The frame stands in for the editor's owner: a button command nobody handles on the way
        // up ends here, and those with wxID_OK are counted as saves.
        m_frame->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            if (event.GetId() == wxID_OK)
                ++m_saves;
        });
    }
    void TearDown() override
    {
        // Destroy only queues a top-level window for deletion. Pumping events afterwards lets it
        // go, together with the editors it owns, before the next test begins.
        if (m_frame)
            m_frame->Destroy();
        pumpEvents(20);
    }

    // The frame owns the editor, so tests never delete it. The size is set by hand because a frame
    // stretches its child by itself only while it has just one, and a test may make two.
    vnNoteEditor* make(unsigned int style)
    {
        auto* editor = new vnNoteEditor(m_frame, wxID_ANY, style);
        m_frame->Show();
        m_frame->Layout();
        editor->SetSize(m_frame->GetClientSize());
        pumpEvents(30);
        return editor;
    }
    static wxString text(vnNoteEditor* editor) { return editor->noteText()->GetValue(); }
    static void street(vnNoteEditor* editor, int id) { command(editor->bar(), wxEVT_BUTTON, id); }
    // SetValue sends no event, so the command follows by hand. The event carries no on or off
    // state, so the button must hold the new value before the command goes out.
    static void toggle(vnNoteEditor* editor, wxBitmapToggleButton* button, bool value)
    {
        button->SetValue(value);
        command(editor->bar(), wxEVT_TOGGLEBUTTON, button->GetId());
    }
    // The flag is tested first because the weight means something only when the attribute says it
    // is set. Positions count characters from 0, so the last character sits at GetLastPosition() -
    // 1.
    static bool boldAt(vnNoteEditor* editor, long position)
    {
        wxRichTextAttr style;
        editor->noteText()->GetStyle(position, style);
        return style.HasFontWeight() && style.GetFontWeight() == wxFONTWEIGHT_BOLD;
    }
    static bool italicAt(vnNoteEditor* editor, long position)
    {
        wxRichTextAttr style;
        editor->noteText()->GetStyle(position, style);
        return style.HasFontItalic() && style.GetFontStyle() == wxFONTSTYLE_ITALIC;
    }
    // The timer is never started; it only gives the event something to refer to. Calling the
    // handler directly makes the tick come exactly when the test wants it.
    static void driveStyleTimer(vnNoteEditor* editor)
    {
        wxTimer timer;
        wxTimerEvent tick(timer);
        editor->onTimerStyle(tick);
    }

    wxFrame* m_frame = nullptr;
    int m_saves = 0;
};

TEST_F(GuiNoteEditor, TheStoredFormsOfANote)
{
    vnNoteEditor* editor = make(0);
    EXPECT_FALSE(editor->hasNote()) << "a new editor holds no note";
    editor->setNote("abc");
    EXPECT_EQ("abc", utf8(text(editor)));
    const wxString stored = editor->getNote();
    EXPECT_TRUE(stored.StartsWith("<?xml")) << utf8(stored);
    EXPECT_NE(wxString::npos, stored.find("abc"));
    editor->setNote(wxString());
    EXPECT_EQ("abc", utf8(text(editor))) << "an empty note leaves the text as it was";
    EXPECT_EQ(editor->noteText()->GetLastPosition(), editor->noteText()->GetInsertionPoint()) << "caret at the end";

    vnNoteEditor* other = make(0);
    other->setNote(stored);
    EXPECT_EQ("abc", utf8(text(other))) << "the XML form reads back";
    // Equal strings show that reading a stored note and writing it again adds or loses nothing, so
    // repeated saves do not make it grow.
    EXPECT_EQ(stored, other->getNote());
    other->setNote("   ");
    EXPECT_TRUE(other->hasNote()) << "blanks are a note";
    EXPECT_EQ(0, other->getRating()) << "no player panel, no rating";
}

TEST_F(GuiNoteEditor, StreetMarkersStartALineOfTheirOwn)
{
    vnNoteEditor* editor = make(0);
    editor->setNote("calls down");
    editor->noteText()->SetInsertionPoint(0);
    street(editor, ID_NOTE_STREET_PREFLOP);
    EXPECT_EQ("[P] calls down", utf8(text(editor))) << "at the start of a line the marker goes there";
    // In the middle of a line the text after the caret moves to a new line behind the marker.
    editor->noteText()->SetInsertionPoint(9);
    street(editor, ID_NOTE_STREET_FLOP);
    // "[P] " takes positions 0 to 3 and "calls" 4 to 8, so caret 9 stands before the space. That
    // space moves down with "down", hence two blanks after [F].
    EXPECT_EQ("[P] calls\n[F]  down", utf8(text(editor)));
    editor->noteText()->SetInsertionPoint(editor->noteText()->GetLastPosition());
    street(editor, ID_NOTE_STREET_TURN);
    // The caret now stands behind "[T] ", no longer at the start of a line, so the river marker
    // opens a new line and the turn's line stays otherwise empty.
    street(editor, ID_NOTE_STREET_RIVER);
    EXPECT_EQ("[P] calls\n[F]  down\n[T] \n[R] ", utf8(text(editor)));
}

TEST_F(GuiNoteEditor, BoldWithAndWithoutASelection)
{
    vnNoteEditor* editor = make(0);
    wxRichTextCtrl* note = editor->noteText();
    editor->setNote("hello world");
    // The range 0 to 5 covers "hello", characters 0 to 4. Position 2 therefore lies inside the
    // selection and position 8, in "world", outside it.
    note->SetSelection(0, 5);
    // With a selection the toggle's state does not matter: the selection's boldness flips.
    toggle(editor, editor->bar()->bold(), false);
    EXPECT_TRUE(boldAt(editor, 2));
    EXPECT_FALSE(boldAt(editor, 8));
    toggle(editor, editor->bar()->bold(), true);
    EXPECT_FALSE(boldAt(editor, 2)) << "a wholly bold selection loses its boldness";
    note->Undo();
    EXPECT_TRUE(boldAt(editor, 2)) << "the change is undoable";

    // Without one: bold begins at the caret, and switching a style off ends the style
    // begun last, here the italic begun after the bold.
    note->SelectNone();
    note->SetInsertionPoint(note->GetLastPosition());
    toggle(editor, editor->bar()->bold(), true);
    note->WriteText("B");
    toggle(editor, editor->bar()->italic(), true);
    note->WriteText("I");
    // The styles begun are stacked: bold, then italic on top. Ending one takes off the top, so
    // bold is left for the next letter although the bold button was the one released.
    toggle(editor, editor->bar()->bold(), false);
    note->WriteText("b");
    const long end = note->GetLastPosition();
    EXPECT_TRUE(boldAt(editor, end - 3));
    EXPECT_FALSE(italicAt(editor, end - 3));
    EXPECT_TRUE(boldAt(editor, end - 2));
    EXPECT_TRUE(italicAt(editor, end - 2));
    EXPECT_TRUE(boldAt(editor, end - 1)) << "bold still runs";
    EXPECT_FALSE(italicAt(editor, end - 1)) << "the italic ended";
}

TEST_F(GuiNoteEditor, TheStyleTimerReflectsTheCaretWithoutFormatting)
{
    vnNoteEditor* editor = make(0);
    wxRichTextCtrl* note = editor->noteText();
    editor->setNote("plain ");
    note->SetInsertionPoint(note->GetLastPosition());
    note->BeginBold();
    note->WriteText("bold");
    note->EndBold();
    note->WriteText(" tail");
    const wxString before = editor->getNote();
    // "plain " fills positions 0 to 5 and "bold" 6 to 9, so caret 8 has bold text on both sides
    // and caret 2, used further down, has plain text.
    note->SetInsertionPoint(8);
    driveStyleTimer(editor);
    EXPECT_TRUE(editor->bar()->bold()->GetValue()) << "the caret in bold text";
    EXPECT_FALSE(editor->bar()->italic()->GetValue());
    EXPECT_EQ(utf8(before), utf8(editor->getNote())) << "reflecting the caret formats nothing";
    // A caret that has not moved leaves the toggles alone.
    editor->bar()->bold()->SetValue(false);
    driveStyleTimer(editor);
    EXPECT_FALSE(editor->bar()->bold()->GetValue());
    note->SetInsertionPoint(2);
    driveStyleTimer(editor);
    EXPECT_FALSE(editor->bar()->bold()->GetValue()) << "plain text";
}

TEST_F(GuiNoteEditor, ThePlayerLineAndTheRatingMenu)
{
    vnNoteEditor* editor = make(vnNoteEditor::STYLE_INFO | vnNoteEditor::STYLE_AUTO_NOTES);
    vnNoteEditorInfo* info = editor->info();
    ASSERT_NE(nullptr, info);
    EXPECT_EQ("Player: Villain", utf8(info->playerLabel()->GetLabel()));
    editor->setPlayer(2, "Tom & Jerry", wxString(), 4, true);
    // An ampersand in a label marks the shortcut letter, so it has to be doubled to appear as a
    // character.
    EXPECT_EQ("Player: Tom && Jerry", utf8(info->playerLabel()->GetLabel()));
    EXPECT_TRUE(info->buddyToggle()->GetValue());
    EXPECT_EQ(4, editor->getRating());
    editor->setPlayer(2, "Tom", "Thomas", 4, false);
    // A non-empty third argument takes the place of the name on the label; when it is empty, as in
    // the call before, the name itself is shown.
    EXPECT_EQ("Player: Thomas", utf8(info->playerLabel()->GetLabel()));

    // makeRatingMenu hands the menu over to its caller, so the test has to delete it.
    std::unique_ptr<wxMenu> menu(info->makeRatingMenu());
    ASSERT_EQ(static_cast<size_t>(Notes::kRatingCount), menu->GetMenuItemCount());
    for (int i = 0; i < Notes::kRatingCount; ++i)
    {
        wxMenuItem* item = menu->FindItemByPosition(i);
        // The entries' ids run on from ID_NOTE_RATING_MENU in rating order, so the rating chosen
        // is the id less that base: base + 6 gives 6.
        EXPECT_EQ(ID_NOTE_RATING_MENU + i, item->GetId());
        EXPECT_EQ(utf8(Notes::sm_inst.getRatingText(i)), utf8(item->GetItemLabelText()));
    }
    EXPECT_EQ("None", utf8(menu->FindItemByPosition(0)->GetItemLabelText()));
    EXPECT_EQ("Orange", utf8(menu->FindItemByPosition(8)->GetItemLabelText()));
    command(info, wxEVT_MENU, ID_NOTE_RATING_MENU + 6);
    EXPECT_EQ(6, editor->getRating());
    command(info, wxEVT_MENU, ID_NOTE_RATING_MENU);
    EXPECT_EQ(0, editor->getRating()) << "the first entry is rating 0";

    // The buddy toggle reports at once.
    std::vector<std::string> heard;
    struct Listener
    {
        std::vector<std::string>* heard;
        void changed(int site, const wxString& player, bool buddy)
        {
            heard->push_back(std::to_string(site) + ":" + utf8(player) + ":" + (buddy ? "1" : "0"));
        }
    } listener{&heard};
    SlotContainer slots;
    slots.addSlot(editor->sigToggleBuddy().connect(new Slot_3_MemFunc<Listener, int, const wxString&, bool>(
        &editor->sigToggleBuddy(), &listener, &Listener::changed)));
    info->buddyToggle()->SetValue(true);
    command(info, wxEVT_TOGGLEBUTTON, ID_NOTE_BUDDY);
    // There is one report only, since the earlier setPlayer calls came before the slot was
    // connected. It carries "Tom", the player's name, not the "Thomas" on the label.
    EXPECT_EQ(std::vector<std::string>{"2:Tom:1"}, heard);
    // The editor lives until TearDown, longer than the local listener, so the slot must be cut
    // before the listener goes out of scope.
    slots.disconnectAll();
}

TEST_F(GuiNoteEditor, TheAutomaticNotesByStreetAndTheFilteredOutText)
{
    vnNoteEditor* editor = make(vnNoteEditor::STYLE_INFO | vnNoteEditor::STYLE_AUTO_NOTES);
    vnNoteEditorAuto* panel = editor->autoNotes();
    ASSERT_NE(nullptr, panel);
    // Despite its name this sets the box to either value. The street is the box's index, and its
    // id is ID_NOTE_FILTER_FIRST plus that index.
    auto uncheck = [&](int street, bool value) {
        panel->filter(street)->SetValue(value);
        command(panel, wxEVT_CHECKBOX, ID_NOTE_FILTER_FIRST + street);
    };
    // Without automatic notes a filter changes nothing.
    uncheck(1, false);
    EXPECT_EQ("", utf8(panel->shownText()));
    uncheck(1, true);

    Array<AutoNote> notes;
    notes.add(autoNote(1, "Limps", 3));
    notes.add(autoNote(2, "Folds to c-bets", 5));
    editor->setAutoNotes(notes);
    // The read-only text shows no empty paragraph after the last line.
    const wxString all = Notes::autoNotesToText(notes).BeforeLast('\n');
    EXPECT_EQ(utf8(all), utf8(panel->shownText()));
    uncheck(1, false);
    Array<AutoNote> flop;
    flop.add(notes[1]);
    // With box 1 off, the category 1 note disappears and only "Folds to c-bets", category 2, is
    // left.
    EXPECT_EQ(utf8(Notes::autoNotesToText(flop).BeforeLast('\n')), utf8(panel->shownText()));
    for (int street = 0; street < 5; ++street)
        uncheck(street, false);
    // This message needs notes that are all hidden. With no notes at all the panel stays empty, as
    // checked at the start.
    EXPECT_EQ("(All auto notes for this player have been filtered out)", utf8(panel->shownText()));
    editor->setAutoNotes(notes);
    EXPECT_EQ(utf8(all), utf8(panel->shownText())) << "new notes show whole, whatever the filters";
}

TEST_F(GuiNoteEditor, CtrlReturnInTheNoteActsAsSave)
{
    vnNoteEditor* editor = make(vnNoteEditor::STYLE_INFO);
    wxUIActionSimulator sim;
    // The simulated key goes to whichever window has the focus, and the desktop may not grant it
    // at once. Each try raises the frame and focuses the note again, and the loop stops at the
    // first save.
    for (int attempt = 0; attempt < 3 && m_saves == 0; ++attempt)
    {
        m_frame->Raise();
        editor->noteText()->SetFocus();
        pumpEvents(100);
        sim.Char(WXK_RETURN, wxMOD_CONTROL);
        pumpUntil([&] { return m_saves > 0; }, 1000);
    }
    EXPECT_EQ(1, m_saves) << "the Save button's command reached the owner";
    EXPECT_EQ("", utf8(text(editor))) << "the key wrote no line into the note";
}
