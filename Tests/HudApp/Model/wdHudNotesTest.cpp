// The notes dialog as the program opens it from a player's notes icon: one dialog per
// site and player, raised on a second click; what a confirmation, a buddy flip and a
// replay send, read back from the request pipe; the remembered size; and a note save the
// full request pipe cannot take keeping the dialog open with its message; the dialog's
// place at the mouse inside the display.

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include "../OverlayTestSupport.h"
#include "Core/MessageBox.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnScrollContainer.h"
#include "Gui/Notes/vnNoteEditor.h"
#include "HudApp/Dialogs/vnNoteEditorHud.h"
#include "HudApp/Dialogs/wdHudNotes.h"
#include "HudApp/Items/TableItemHudNoteEditor.h"
#include "HudApp/Settings/Options.h"
#include "HudAppTestSupport.h"
#include "HudRequestPipe.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

using namespace OverlayTest;

namespace
{
// Drives the notes dialog without real input: each test makes a note item with icon(), clicks it,
// and hands wx events straight to the dialog's handlers. What the dialog then sends lands in the
// fixture's request pipe, and each read() takes out what came since the last one, so a test reads
// after every step it wants to judge on its own. Sending is done when the event call returns, but
// a dialog leaves getDialogs() only through the event loop, so tests pump until the count fits.
// Items, dialogs, options and the display provider are global state and have to be undone at the
// end of a test.
constexpr uint32_t kNotes = 60;

class GuiHudNotesDialog : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        TableItemHud::startup();
        // The directory belongs to this fixture object and a new one is made for every test, so a
        // window size stored by one test cannot change the default size that another expects.
        Options::setConfigFile(m_config.path() + "/Velvane4.cfg");
        m_pipe = std::make_unique<HudAppTest::RequestPipe>();
        ASSERT_TRUE(m_pipe->ok());
    }
    void TearDown() override
    {
        // Dialogs go first, while the pipe and the items still exist. The wait is needed because
        // shutdown() alone does not have to empty the list; the event loop finishes the closing.
        wdHudNotes::shutdown();
        pumpUntil([] { return wdHudNotes::getDialogs().empty(); });
        m_pipe.reset();
        TableItemHud::shutdown();
        Options::setConfigFile(wxString());
    }

    TableItemHudNoteEditor& icon(uint32_t id, int site, const wxString& player, int rating, const wxString& note,
                                 const Array<ApiNote>& apiNotes = Array<ApiNote>())
    {
        HudCommand create = itemCommand(44, id);
        create.push(static_cast<unsigned char>(8));
        TableItemHud::command(create);
        // The cast is unchecked, so the command above must create a note editor item under this
        // id. Whoever changes the create data has to keep that true.
        auto& item = static_cast<TableItemHudNoteEditor&>(*TableItemHud::getItem(id));
        item.setNotes(site, player, "", false, rating, note, Array<AutoNote>(), apiNotes);
        return item;
    }
    wdHudNotes* click(TableItemHudNoteEditor& item)
    {
        EXPECT_TRUE(item.onClick(nullptr, wxPoint(2, 2), false));
        const std::vector<wdHudNotes*> dialogs = wdHudNotes::getDialogs();
        // The last dialog in the list is taken for the clicked one. That holds for a dialog just
        // opened or for the only one open; with a newer dialog of another player open, a second
        // click on the older icon may not return the older dialog.
        return dialogs.empty() ? nullptr : dialogs.back();
    }
    void press(wdHudNotes* dialog, int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        // ProcessEvent runs the handler before it returns, so a test may read the pipe directly
        // after press(), while closing still needs pumping.
        dialog->GetEventHandler()->ProcessEvent(event);
    }
    // The rating chosen from the rating button's menu.
    static void rate(wdHudNotes* dialog, int rating)
    {
        // The menu id carries the rating: rating 3 arrives as ID_NOTE_RATING_MENU + 3.
        wxCommandEvent choice(wxEVT_MENU, ID_NOTE_RATING_MENU + rating);
        dialog->getEditor()->info()->GetEventHandler()->ProcessEvent(choice);
    }
    // The buddy toggle clicked to the given state.
    static void buddy(wdHudNotes* dialog, bool on)
    {
        wxBitmapToggleButton* toggle = dialog->getEditor()->info()->buddyToggle();
        // SetValue changes the button but sends no event, so the toggle event a real click would
        // cause is built by hand, with the new state in its int.
        toggle->SetValue(on);
        wxCommandEvent flip(wxEVT_TOGGLEBUTTON, toggle->GetId());
        flip.SetEventObject(toggle);
        flip.SetInt(on ? 1 : 0);
        toggle->GetEventHandler()->ProcessEvent(flip);
    }
    // The note's plain text as the shared editor stores it (a rich-text document).
    static wxString plainText(const wxString& stored) { return Notes::notesToText(stored, {}, {}); }

    TestSupport::TempDir m_config;
    std::unique_ptr<HudAppTest::RequestPipe> m_pipe;
};
}

TEST_F(GuiHudNotesDialog, OneDialogPerPlayerSavesOnlyChanges)
{
    TableItemHudNoteEditor& bob = icon(kNotes, 2, "Bob", 1, "loose");
    HudAppTest::LogWatch log;
    wdHudNotes* dialog = click(bob);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("Notes for Bob", dialog->GetTitle());
    EXPECT_EQ(3u, dialog->getEditor()->getStyle());
    EXPECT_EQ(wxSize(450, 325), dialog->GetSize()) << "no stored size yet";
    EXPECT_EQ("Player: Bob", dialog->getEditor()->info()->playerLabel()->GetLabel());
    EXPECT_EQ(dialog, click(bob)) << "raised, not opened again";
    EXPECT_EQ(1u, wdHudNotes::getDialogs().size());
    TableItemHudNoteEditor& otherSite = icon(kNotes + 1, 3, "Bob", 0, "");
    click(otherSite);
    EXPECT_EQ(2u, wdHudNotes::getDialogs().size()) << "the same name on another site";

    // The pointer still means the dialog of site 2. The one for site 3 stays open to the end of
    // the test, which is why the waits below end at one dialog and not at none.
    press(dialog, wxID_OK);
    EXPECT_TRUE(log.contains("wdHudNotes", "Note Save: No changes were made."));
    EXPECT_TRUE(m_pipe->read().empty());
    ASSERT_TRUE(pumpUntil([] { return wdHudNotes::getDialogs().size() == 1; }));

    // A changed rating and a buddy flip, each sent once although the icon was clicked twice.
    dialog = click(bob);
    click(bob);
    // Differs from the default 450 by 325, so the stored values checked below can only come from
    // this dialog.
    dialog->SetSize(500, 400);
    rate(dialog, 3);
    buddy(dialog, true);
    press(dialog, wxID_OK);
    const std::vector<HudCommand> sent = m_pipe->read();
    // The flip is sent the moment the toggle changes and the note only on OK, so the flip comes
    // first and a later Cancel cannot take it back.
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(HUD_CMD_TOGGLE_BUDDY, sent[0].type());
    EXPECT_TRUE(sent[0].param_bool(2));
    EXPECT_EQ(HUD_CMD_NOTE_SAVE, sent[1].type());
    // A note save carries site, player, rating and note in this order: here 2, "Bob", the new
    // rating 3 and the note, which is sent along although only the rating changed.
    EXPECT_EQ(2, sent[1].param_int32(0));
    EXPECT_EQ("Bob", sent[1].param_string(1));
    EXPECT_EQ(3, sent[1].param_int32(2));
    EXPECT_TRUE(sent[1].param_string(3).StartsWith("<?xml")) << "a plain note goes back as a rich-text document";
    EXPECT_EQ("loose", plainText(sent[1].param_string(3)));
    ASSERT_TRUE(pumpUntil([] { return wdHudNotes::getDialogs().size() == 1; }));
    // The fallback 0 would show up here if the size had not been stored.
    EXPECT_EQ(500, Options::getInt("HudGui", "NotesWindowX", 0));
    EXPECT_EQ(400, Options::getInt("HudGui", "NotesWindowY", 0));

    // A buddy flip, then Cancel: only the flip goes out.
    dialog = click(bob);
    EXPECT_EQ(wxSize(500, 400), dialog->GetSize()) << "the size the last dialog left";
    buddy(dialog, false);
    // Gives Cancel an edit to throw away; without it, the missing note save below would prove
    // nothing.
    dialog->getEditor()->noteText()->ChangeValue("changed");
    press(dialog, wxID_CANCEL);
    const std::vector<HudCommand> cancelled = m_pipe->read();
    ASSERT_EQ(1u, cancelled.size());
    EXPECT_EQ(HUD_CMD_TOGGLE_BUDDY, cancelled[0].type());
    EXPECT_FALSE(cancelled[0].param_bool(2));
}

TEST_F(GuiHudNotesDialog, ARichTextNoteComesBackByteForByte)
{
    // A document as the main program's note editor writes it: bold, then plain text.
    wxString stored;
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "writer");
        auto* writer = new vnNoteEditor(frame, wxID_ANY, 0);
        writer->noteText()->BeginBold();
        writer->noteText()->WriteText("nit");
        writer->noteText()->EndBold();
        writer->noteText()->WriteText(" folds to 3-bets");
        // The text has to be taken before the frame goes, because the editor is its child and is
        // deleted with it.
        stored = writer->getNote();
        // Destroy() only marks a top-level window for deletion; pumping lets wx delete it before
        // the dialog under test opens.
        frame->Destroy();
        pumpEvents();
    }
    ASSERT_TRUE(stored.StartsWith("<?xml"));

    TableItemHudNoteEditor& item = icon(kNotes, 2, "Bob", 1, stored);
    wdHudNotes* dialog = click(item);
    ASSERT_NE(nullptr, dialog);
    wxRichTextCtrl* text = dialog->getEditor()->noteText();
    EXPECT_EQ("nit folds to 3-bets", text->GetValue());
    wxRichTextAttr style;
    // Position 1 is the "i" of the bold "nit"; position 6 below is the "l" of "folds", in the
    // plain part.
    ASSERT_TRUE(text->GetStyle(1, style));
    EXPECT_EQ(wxFONTWEIGHT_BOLD, style.GetFontWeight()) << "the formatting shows";
    ASSERT_TRUE(text->GetStyle(6, style));
    EXPECT_NE(wxFONTWEIGHT_BOLD, style.GetFontWeight());

    // Saved untouched: nothing to send.
    press(dialog, wxID_OK);
    EXPECT_TRUE(m_pipe->read().empty());
    ASSERT_TRUE(pumpUntil([] { return wdHudNotes::getDialogs().empty(); }));

    // Only the rating changed: the note goes out as the same bytes.
    dialog = click(item);
    rate(dialog, 4);
    press(dialog, wxID_OK);
    std::vector<HudCommand> sent = m_pipe->read();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(4, sent[0].param_int32(2));
    // The whole stored string is compared, since a document rewritten from the control could have
    // the same plain text and still differ.
    EXPECT_EQ(stored, sent[0].param_string(3));
    ASSERT_TRUE(pumpUntil([] { return wdHudNotes::getDialogs().empty(); }));

    // Edited in the HUD with the shared formatting bar: a document the main program reads.
    dialog = click(item);
    // The control is fetched again because the earlier one went with its dialog.
    text = dialog->getEditor()->noteText();
    // Without this the street mark would go in at the insertion point the control has after
    // loading, not behind the note.
    text->SetInsertionPointEnd();
    wxCommandEvent street(wxEVT_BUTTON, ID_NOTE_STREET_FLOP);
    dialog->getEditor()->bar()->GetEventHandler()->ProcessEvent(street);
    text->WriteText("c/r dry boards");
    press(dialog, wxID_OK);
    sent = m_pipe->read();
    ASSERT_EQ(1u, sent.size());
    EXPECT_TRUE(sent[0].param_string(3).StartsWith("<?xml"));
    // WriteText added only "c/r dry boards", so the line break and "[F] " in front of it are the
    // work of the street button.
    EXPECT_EQ("nit folds to 3-bets\n[F] c/r dry boards", plainText(sent[0].param_string(3)));
}

TEST_F(GuiHudNotesDialog, OutsideApplicationNotesGetAPagePerTabAndReplayTheirRow)
{
    const auto note = [](const char* app, const char* tab, const char* id, bool hands) {
        ApiNote n;
        n.app = app;
        n.tabName = tab;
        n.noteId = id;
        n.note = wxString("note ") + id;
        n.hasHands = hands;
        return n;
    };
    // Three notes under two tabs: "Reads" gets a1 and a2, "Stats" gets b1. Only a1 has no hands,
    // so rows with and without a replay button stand on the same page.
    Array<ApiNote> notes;
    notes.add(note("app.one", "Reads", "a1", false));
    notes.add(note("app.one", "Reads", "a2", true));
    notes.add(note("app.two", "Stats", "b1", true));
    TableItemHudNoteEditor& item = icon(kNotes, 2, "Ann", 0, "", notes);
    wdHudNotes* dialog = click(item);
    ASSERT_NE(nullptr, dialog);
    // A dialog without application notes has style 3, as the first test checks; these notes add
    // the bit 4, giving 7.
    EXPECT_EQ(7u, dialog->getEditor()->getStyle());
    const auto& pages = dialog->getEditor()->m_apiPages;
    ASSERT_EQ(2, pages.getCount());
    EXPECT_EQ("Reads", pages[0].tabName);
    EXPECT_EQ(2, pages[0].panel->m_notes.getCount());
    ASSERT_EQ(3, dialog->getEditor()->pages()->getPageCount()) << "Notes, then a page a tab";
    EXPECT_EQ("Notes", dialog->getEditor()->pages()->getPage(0).title);
    EXPECT_EQ("Reads", dialog->getEditor()->pages()->getPage(1).title);
    EXPECT_EQ("Stats", dialog->getEditor()->pages()->getPage(2).title);
    EXPECT_EQ("Stats", pages[1].tabName);
    for (const auto& page : pages)
    {
        SCOPED_TRACE(page.tabName);
        auto* container = dynamic_cast<vnScrollContainer*>(page.panel->GetParent());
        ASSERT_NE(nullptr, container) << "each page scrolls its rows";
        EXPECT_EQ(page.panel, container->getControl());
    }
    // Resized from outside to see the rows follow. Their width is compared with the container's
    // client width, not with 300, because a border or scroll bar may take some of it.
    pages[0].panel->GetParent()->SetSize(300, 40);
    pumpEvents();
    EXPECT_EQ(pages[0].panel->GetParent()->GetClientSize().GetWidth(), pages[0].panel->GetSize().GetWidth())
        << "the rows keep the page's width";
    EXPECT_EQ(nullptr, pages[0].panel->FindWindow(vnNoteEditorHud::firstReplayId)) << "no hands: a spacer";
    // A button's id is firstReplayId plus its row, so row 1 is a2. Row 0 keeps its number although
    // it has no button.
    ASSERT_NE(nullptr, pages[0].panel->FindWindow(vnNoteEditorHud::firstReplayId + 1));

    HudAppTest::LogWatch log;
    wxCommandEvent replay(wxEVT_BUTTON, vnNoteEditorHud::firstReplayId + 1);
    // The event goes to the page's panel, which finds the note from the id alone: row 1 gives
    // "app.one" and "a2".
    pages[0].panel->GetEventHandler()->ProcessEvent(replay);
    const std::vector<HudCommand> sent = m_pipe->read();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(HUD_CMD_REPLAY_API_NOTE, sent[0].type());
    EXPECT_EQ("app.one", sent[0].param_string(0));
    EXPECT_EQ("a2", sent[0].param_string(1));
    EXPECT_TRUE(log.contains("vnNoteEditorApi (DEBUG)", "Replaying note index: 1"));
}

TEST_F(GuiHudNotesDialog, ANoteThePipeCannotTakeKeepsTheDialogOpen)
{
    TableItemHudNoteEditor& item = icon(kNotes, 2, "Bob", 0, "");
    wdHudNotes* dialog = click(item);
    ASSERT_NE(nullptr, dialog);
    // A note larger than the whole 16 KiB request pipe can never fit.
    dialog->getEditor()->noteText()->ChangeValue(wxString('x', 20000));
    press(dialog, wxID_OK);
    EXPECT_TRUE(m_pipe->read().empty());
    // A dialog that had wrongly begun to close would still be listed until events run, so pump
    // before counting.
    pumpEvents(50);
    ASSERT_EQ(1u, wdHudNotes::getDialogs().size()) << "still open with the note";
    EXPECT_EQ(wdHudNotes::notSavedText, dialog->getStatusText());

    // Once the note fits, the same dialog saves it and closes.
    dialog->getEditor()->noteText()->ChangeValue("short");
    // The failed save must leave the dialog able to save again, with its change still seen as
    // unsent.
    press(dialog, wxID_OK);
    const std::vector<HudCommand> sent = m_pipe->read();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("short", plainText(sent[0].param_string(3)));
    EXPECT_TRUE(pumpUntil([] { return wdHudNotes::getDialogs().empty(); }));
}

TEST_F(GuiHudNotesDialog, ANoteSaveWaitsABoundedTimeForRoomInAFullRequestPipe)
{
    TableItemHudNoteEditor& item = icon(kNotes, 2, "Bob", 0, "");
    wdHudNotes* dialog = click(item);
    ASSERT_NE(nullptr, dialog);
    // The main program reads nothing for a while: buddy flips fill the request pipe.
    const auto fill = [] {
        // With 16384 bytes of room, 2000 requests overfill the pipe as soon as each takes 9 bytes,
        // since that makes 18000. The static call needs no dialog, so the one under test stays
        // unchanged.
        for (int i = 0; i < 2000; ++i)
            TableItemHudNoteEditor::onToggleBuddy(2, "Bob", true);
    };
    // Small enough for the empty pipe even as a rich-text document, but too large for what the
    // flips leave free.
    const wxString note('n', 6000);
    fill();
    dialog->getEditor()->noteText()->ChangeValue(note);
    // The handler waits inside press(), so the time around the call is the time the dialog waited.
    const auto started = std::chrono::steady_clock::now();
    press(dialog, wxID_OK);
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, std::chrono::milliseconds(1500)) << "waited for room";
    pumpEvents(50);
    ASSERT_EQ(1u, wdHudNotes::getDialogs().size()) << "no room in time: still open with the note";
    EXPECT_EQ(wdHudNotes::notSavedText, dialog->getStatusText());
    // This read also empties the pipe, so the second round starts from the same state as the
    // first.
    for (const HudCommand& request : m_pipe->read())
        EXPECT_EQ(HUD_CMD_TOGGLE_BUDDY, request.type()) << "the note is not among them";

    // Room made while the dialog waits: the note goes out and the dialog closes.
    fill();
    // press() blocks this thread, so another one has to make the room. Its 300 ms lie well inside
    // the wait of at least 1500 ms measured above.
    std::thread mainProgram([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        m_pipe->read();
    });
    press(dialog, wxID_OK);
    // Joined before the next read, so that two threads never read the pipe at once and the flips
    // are out of it.
    mainProgram.join();
    const std::vector<HudCommand> sent = m_pipe->read();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(HUD_CMD_NOTE_SAVE, sent[0].type());
    EXPECT_EQ(note, plainText(sent[0].param_string(3)));
    EXPECT_TRUE(pumpUntil([] { return wdHudNotes::getDialogs().empty(); }));
}

namespace
{
class SmallDisplay : public vnDisplayProvider
{
public:
    std::vector<vnDisplayInfo> getDisplays() const override
    {
        // The client area is 40 pixels lower than the screen, 760 against 800, so the expected
        // position tells which of the two the dialog uses.
        return {vnDisplayInfo{wxRect(0, 0, 1280, 800), wxRect(0, 0, 1280, 760), true}};
    }
    int getDisplayOf(const wxWindow*) const override { return 0; }
};
}

TEST_F(GuiHudNotesDialog, TheDialogOpensAtTheMouseInsideTheDisplay)
{
    // Setting a provider returns the one before it. The destructor puts that back even when an
    // ASSERT leaves the test early.
    struct Restore
    {
        std::shared_ptr<vnDisplayProvider> previous;
        ~Restore() { vnSetDisplayProvider(previous); }
    } restore{vnSetDisplayProvider(std::make_shared<SmallDisplay>())};
    XTable pointer(wxRect(0, 0, 10, 10));
    pointer.warpPointer(300, 200);
    // The X server moves the pointer in its own time; a click before that would place the dialog
    // at the old position.
    pumpUntil([] { return wxGetMousePosition() == wxPoint(300, 200); }, 1000);
    wdHudNotes* dialog = click(icon(kNotes, 2, "Bob", 0, ""));
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(wxPoint(300, 200), dialog->GetPosition()) << "at the mouse";
    // The same site and player are clicked again below, and a dialog still open would only be
    // raised where it stands.
    wdHudNotes::shutdown();
    pumpUntil([] { return wdHudNotes::getDialogs().empty(); });

    pointer.warpPointer(1200, 750);
    pumpUntil([] { return wxGetMousePosition() == wxPoint(1200, 750); }, 1000);
    dialog = click(icon(kNotes, 2, "Bob", 0, ""));
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(wxSize(450, 325), dialog->GetSize());
    // From 1200,750 a dialog of 450 by 325 would hang over both edges. It is pulled back to 2
    // pixels inside them, to x 828 and y 433.
    EXPECT_EQ(wxPoint(1280 - 450 - 2, 760 - 325 - 2), dialog->GetPosition()) << "moved inside the client area";
}

TEST_F(GuiHudNotesDialog, ADialogWhoseIconIsGoneStillSavesTheErasedNote)
{
    wdHudNotes* dialog = click(icon(kNotes, 2, "Bob", 2, "loose"));
    ASSERT_NE(nullptr, dialog);
    // Removes the item while its dialog is open, so site, player and rating of the save must come
    // from what the dialog itself holds.
    TableItemHud::command(itemCommand(45, kNotes));
    ASSERT_TRUE(TableItemHud::getItem(kNotes).isNull()) << "the table's item is gone";
    dialog->getEditor()->noteText()->ChangeValue(wxString());
    press(dialog, wxID_OK);
    const std::vector<HudCommand> sent = m_pipe->read();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(HUD_CMD_NOTE_SAVE, sent[0].type());
    EXPECT_EQ(2, sent[0].param_int32(0));
    EXPECT_EQ("Bob", sent[0].param_string(1));
    EXPECT_EQ(2, sent[0].param_int32(2));
    // An erased note goes out as an empty string, not as a rich-text document without text.
    EXPECT_EQ("", sent[0].param_string(3));
    EXPECT_TRUE(pumpUntil([] { return wdHudNotes::getDialogs().empty(); }));
}
