// The notes dialog over the test database "Main": one dialog per site and player and one
// for hands, the note loaded and written on Save (nothing when nothing changed), a failed
// database keeping the dialog open with its message, buddy marks written at once, the
// titles and the remembered size.
#include <vector>

#include <wx/display.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/tglbtn.h>

#include "Core/CoreHooks.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Gui/Controls/vnSaveControl.h"
#include "Gui/Notes/vnNoteEditor.h"
#include "Gui/Notes/wdNotes.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "HandHistory/Input/SiteInterface.h"
#include "PgNotesFixture.h"
#include "Sites/ProgramSites.h"

namespace
{
// Runs the window's handlers at once, so their effects are in place when this returns. The id
// picks the handler, and the window is set as the event object for handlers that ask who sent the
// event.
void send(wxWindow* window, wxEventType type, int id)
{
    wxCommandEvent event(type, id);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

// The opener's signal and what it heard.
struct Opener
{
    // The slot calls back through this, so the connection is kept in slots and cut in the
    // destructor. A signal still held elsewhere then cannot reach an Opener that is gone.
    Opener()
        : signal(new Signal_1<bool>)
    {
        slots.addSlot(signal->connect(new Slot_1_MemFunc<Opener, bool>(signal.get(), this, &Opener::heard)));
    }
    ~Opener() { slots.disconnectAll(); }
    void heard(bool has) { told.push_back(has); }
    SmartPointer<Signal_1<bool>> signal;
    SlotContainer slots;
    // One entry per emission, in order. An empty vector means the opener was never told, while
    // {false} means it was told once that no note is left.
    std::vector<bool> told;
};
} // namespace

// The open dialogs, the message and buddy hooks and the database options are all static state that
// outlasts a test. SetUp installs what a test needs and TearDown takes it back, so each test
// starts with no dialog open.
class PgGuiNotesDialog : public PgNotesFixture
{
protected:
    void SetUp() override
    {
        PgNotesFixture::SetUp();
        // A skip or a fatal failure only returns from the base SetUp, so it has to be checked here
        // before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!GuiFixture::available())
            GTEST_SKIP() << "no display";
        // The text of rating 1 tells whether the ratings are loaded already; init runs only when
        // they are not.
        if (Notes::sm_inst.getRatingText(1) != "Yellow")
            Notes::sm_inst.init();
        // Message boxes are answered with OK instead of blocking the test. Each is kept as
        // caption, newline and message, so a find on the entry covers both.
        m_previousDialog = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            m_boxes.push_back(request.caption + "\n" + request.message);
            return wxOK;
        });
        // The same name on sites 2 and 5 gives two different players, with ids 1 and 3. The hands
        // 900 and 901 are both on site 2.
        addPlayer(1, 2, "Pat");
        addPlayer(3, 5, "Pat");
        addHand(4, 2, "900", false);
        addHand(5, 2, "901", false);
    }
    void TearDown() override
    {
        // The dialogs go first, while the hooks and the database they may use are still there.
        closeAll();
        // A test's buddy hooks may capture its local variables by reference, so they must not
        // outlive it.
        wdNotes::setBuddyRead({});
        wdNotes::setBuddyWrite({});
        DatabaseOptions::name(1, wxString());
        // Empty when SetUp returned early, before the hook was swapped.
        if (m_previousDialog)
            CoreHooks::setMessageDialog(m_previousDialog);
        PgNotesFixture::TearDown();
    }
    static void closeAll()
    {
        // wxWidgets deletes a top-level window later, while events are processed. Events are
        // therefore pumped after each Destroy, before the count is read again and the next first
        // entry is taken.
        while (wdNotes::m_players.getCount() > 0)
            wdNotes::m_players[0].dialog->Destroy(), GuiFixture::pumpEvents(10);
        if (wdNotes::m_dlgHand)
            wdNotes::m_dlgHand->Destroy();
        GuiFixture::pumpEvents(20);
    }
    // Presses Save (wxID_OK) or Cancel (wxID_CANCEL) and pumps events so a closing dialog is
    // really gone before the checks. After a close that succeeds the pointer must not be used
    // again; after a failed Save the dialog is still there.
    static void close(wdNotes* dialog, int id)
    {
        send(dialog, wxEVT_BUTTON, id);
        GuiFixture::pumpEvents(20);
    }
    wdNotes* openPat(const SmartPointer<Signal_1<bool>>& signal = {})
    {
        return wdNotes::openPlayer("Main", 2, 1, 0, "Pat", wxString(), nullptr, signal);
    }
    // Joins rating and plain text, so one comparison covers both: rating 7 with a cleared note
    // reads "7|".
    std::string storedNote(const std::string& name, int site = 2)
    {
        int rating = 0;
        wxString note;
        NotesManager::m_inst.getPlayerNote(connection(), site, wxString::FromUTF8(name), rating, note);
        return std::to_string(rating) + "|" + plain(note);
    }
    // A second HUD database on a port nobody listens on.
    static void addUnreachableDatabase()
    {
        // Fills index 1 of the database options. The name is what a test lists next to "Main", and
        // TearDown blanks it again.
        DatabaseOptions::name(1, "Gone");
        DatabaseOptions::type(1, "postgres");
        DatabaseOptions::postgresDatabase(1, "gone");
        DatabaseOptions::postgresServer(1, "127.0.0.1");
        DatabaseOptions::postgresPort(1, 1);
        DatabaseOptions::postgresUser(1, "nobody");
    }

    std::vector<wxString> m_boxes;
    CoreHooks::MessageDialogFn m_previousDialog;
};

TEST_F(PgGuiNotesDialog, OneDialogPerSiteAndPlayerAndOneForHands)
{
    wdNotes* pat = openPat();
    EXPECT_EQ(pat, openPat()) << "the open dialog is raised";
    wdNotes* otherSite = wdNotes::openPlayer("Main", 5, 1, 0, "Pat", wxString(), nullptr, {});
    // The name is compared with its case, so "pat" gets a dialog of its own. With "Pat" on site 2
    // and on site 5 that makes three.
    wdNotes* otherCase = wdNotes::openPlayer("Main", 2, 1, 0, "pat", wxString(), nullptr, {});
    EXPECT_NE(pat, otherSite);
    EXPECT_NE(pat, otherCase);
    EXPECT_EQ(3, wdNotes::m_players.getCount());
    EXPECT_TRUE(pat->IsShown());

    wxString error;
    // Two different texts, so the editor's content shows which hand a dialog has loaded.
    ASSERT_TRUE(NotesManager::m_inst.setHandNote(connection(), 2, "900", false, "first hand", error));
    ASSERT_TRUE(NotesManager::m_inst.setHandNote(connection(), 2, "901", false, "second hand", error));
    wdNotes* hand = wdNotes::openHand("Main", 2, "900", false, nullptr, {});
    EXPECT_EQ(hand, wdNotes::openHand("Main", 2, "901", false, nullptr, {}));
    EXPECT_EQ("first hand", std::string(hand->editor()->noteText()->GetValue().utf8_str()))
        << "the open hand dialog keeps its hand";
    close(hand, wxID_CANCEL);
    // Closing clears the one hand pointer, which is why the next openHand builds a new dialog and
    // loads hand 901.
    EXPECT_EQ(nullptr, wdNotes::m_dlgHand);
    hand = wdNotes::openHand("Main", 2, "901", false, nullptr, {});
    EXPECT_EQ("second hand", std::string(hand->editor()->noteText()->GetValue().utf8_str()));
    close(pat, wxID_CANCEL);
    EXPECT_EQ(2, wdNotes::m_players.getCount());
}

// The blocks run in order on the same stored note: "2|stored" becomes "2|behind", then "7|", and
// the cancelled edit leaves it at "7|".
TEST_F(PgGuiNotesDialog, SaveWritesOnlyAChangeAndTellsTheOpener)
{
    wxString error;
    ASSERT_TRUE(NotesManager::m_inst.setPlayerNote(connection(), 2, "Pat", 2, "stored", error));
    {
        Opener opener;
        wdNotes* dialog = openPat(opener.signal);
        EXPECT_EQ(2, dialog->editor()->getRating());
        // Changed behind the dialog's back: a save without changes must not undo it.
        exec("UPDATE notes SET note = 'behind' WHERE id_x = 1 AND enum_type = 'P'");
        close(dialog, wxID_OK);
        // No row of player 1 differs from 'behind', so Save did not put the loaded text back.
        EXPECT_EQ("0", scalar("SELECT count(*) FROM notes WHERE id_x = 1 AND note <> 'behind'"));
        EXPECT_TRUE(opener.told.empty());
        EXPECT_EQ(0, wdNotes::m_players.getCount()) << "the dialog closed";
    }
    {
        // A plain-text note comes back from the editor as a document: it is written.
        Opener opener;
        wdNotes* dialog = openPat(opener.signal);
        close(dialog, wxID_OK);
        EXPECT_EQ("2|behind", storedNote("Pat"));
        // The stored text reads the same with or without a write, so it is the signal that shows
        // the note was written.
        EXPECT_EQ(std::vector<bool>{true}, opener.told);
    }
    {
        // Only the rating changed, the note cleared: stored, the opener hears false.
        Opener opener;
        wdNotes* dialog = openPat(opener.signal);
        dialog->editor()->noteText()->Clear();
        // The menu id is the base plus the rating, so + 7 chooses rating 7.
        send(dialog->editor()->info(), wxEVT_MENU, ID_NOTE_RATING_MENU + 7);
        close(dialog, wxID_OK);
        EXPECT_EQ("7|", storedNote("Pat"));
        EXPECT_EQ(std::vector<bool>{false}, opener.told);
    }
    {
        // Cancel writes nothing.
        Opener opener;
        wdNotes* dialog = openPat(opener.signal);
        dialog->editor()->setNote("never kept");
        close(dialog, wxID_CANCEL);
        EXPECT_EQ("7|", storedNote("Pat"));
        EXPECT_TRUE(opener.told.empty());
    }
    {
        Opener opener;
        wdNotes* hand = wdNotes::openHand("Main", 2, "900", false, nullptr, opener.signal);
        hand->editor()->setNote("a hand note");
        close(hand, wxID_OK);
        wxString note;
        ASSERT_TRUE(NotesManager::m_inst.getHandNote(connection(), 2, "900", false, note));
        EXPECT_EQ("a hand note", plain(note));
        EXPECT_EQ(std::vector<bool>{true}, opener.told);
    }
    EXPECT_TRUE(m_boxes.empty());
}

// A database that cannot be reached at Save: the note is written to the others, the user
// reads which one failed and why, the dialog stays open with the note, and the opener
// hears nothing. A hand that is not stored is refused the same way.
TEST_F(PgGuiNotesDialog, AFailedDatabaseKeepsTheDialogOpenWithItsMessage)
{
    // The dialog gets its databases as names separated by newlines, so "Gone" must be set up
    // before "Main\nGone" is opened.
    addUnreachableDatabase();
    Opener opener;
    wdNotes* dialog = wdNotes::openPlayer("Main\nGone", 2, 1, 0, "Pat", wxString(), nullptr, opener.signal);
    dialog->editor()->setNote("typed while one database is gone");
    close(dialog, wxID_OK);
    ASSERT_EQ(1u, m_boxes.size());
    EXPECT_NE(wxString::npos, m_boxes[0].find("Gone:")) << std::string(m_boxes[0].utf8_str());
    EXPECT_EQ(1, wdNotes::m_players.getCount()) << "the dialog stays open";
    EXPECT_TRUE(dialog->IsShown());
    // A failure in one database does not take back what another has stored. The rating is 0
    // because none was chosen.
    EXPECT_EQ("0|typed while one database is gone", storedNote("Pat")) << "the first database keeps the note";
    EXPECT_TRUE(opener.told.empty());

    // SetUp adds no hand 12345. The dialog still opens, and the missing hand is only reported on
    // Save.
    wdNotes* hand = wdNotes::openHand("Main", 2, "12345", false, nullptr, {});
    hand->editor()->setNote("no such hand");
    close(hand, wxID_OK);
    ASSERT_EQ(2u, m_boxes.size());
    EXPECT_NE(wxString::npos, m_boxes[1].find("Hand #12345 does not exist.")) << std::string(m_boxes[1].utf8_str());
    EXPECT_EQ(hand, wdNotes::m_dlgHand);
}

TEST_F(PgGuiNotesDialog, ABuddyChangeIsWrittenAtOnceAndSurvivesCancel)
{
    std::vector<std::string> written;
    // Set before the dialog opens, because the toggle is expected to show the stored mark right
    // away.
    wdNotes::setBuddyRead([](const wxString& player, int site) { return player == "Pat" && site == 2; });
    wdNotes::setBuddyWrite([&](const wxString& player, int site, bool buddy) {
        written.push_back(std::string(player.utf8_str()) + ":" + std::to_string(site) + ":" + (buddy ? "1" : "0"));
    });
    wdNotes* dialog = openPat();
    wxBitmapToggleButton* toggle = dialog->editor()->info()->buddyToggle();
    EXPECT_TRUE(toggle->GetValue()) << "the stored mark shows";
    // SetValue changes the button without sending an event, so the toggle event is sent by hand.
    toggle->SetValue(false);
    send(dialog->editor()->info(), wxEVT_TOGGLEBUTTON, ID_NOTE_BUDDY);
    EXPECT_EQ(std::vector<std::string>{"Pat:2:0"}, written);
    dialog->editor()->setNote("not to keep");
    close(dialog, wxID_CANCEL);
    // Still one entry: Cancel neither writes the mark again nor turns it back.
    EXPECT_EQ(std::vector<std::string>{"Pat:2:0"}, written);
    EXPECT_EQ("0", scalar("SELECT count(*) FROM notes"));
}

TEST_F(PgGuiNotesDialog, TitlesAndTheRememberedSize)
{
    // Site 2 has no interface, so the title has no "on" part. The given "Patricia" is shown in
    // place of the name "Pat".
    wdNotes* unknown = wdNotes::openPlayer("Main", 2, 1, 0, "Pat", "Patricia", nullptr, {});
    EXPECT_EQ("Player: Patricia", std::string(unknown->GetTitle().utf8_str()));
    EXPECT_EQ(wxSize(450, 325), unknown->GetSize()) << "the first size";
    // Without a parent window: on top of other windows, placed within the display.
    EXPECT_TRUE(unknown->HasFlag(wxSTAY_ON_TOP));
    EXPECT_EQ(nullptr, unknown->GetParent());
    // GetFromWindow gives wxNOT_FOUND for a window on no display; the first display is used then,
    // as the index must be valid.
    const wxRect display = wxDisplay(wxDisplay::GetFromWindow(unknown) == wxNOT_FOUND
                                         ? 0u
                                         : static_cast<unsigned>(wxDisplay::GetFromWindow(unknown)))
                               .GetClientArea();
    EXPECT_TRUE(display.Contains(unknown->GetRect())) << "within the display's client area";
    // Differs from the first size of 450 by 325, so the next player dialog shows whether the size
    // was kept on closing, even with Cancel.
    unknown->SetSize(520, 390);
    close(unknown, wxID_CANCEL);
    ProgramSites::registerAll();
    SiteInterface* site =
        SiteInterfaceManager::sm_inst.getInterfaceCount(false) > 0 ? SiteInterfaceManager::sm_inst.getInterface(0) : nullptr;
    ASSERT_EQ(nullptr, SiteInterfaceManager::sm_inst.getInterfaceFromID(2)) << "site 2 has no interface";
    // With no interface registered there is no site name to compare, and this part is left out.
    if (site)
    {
        addPlayer(9, site->getSiteID(), "Kim");
        wdNotes* known = wdNotes::openPlayer("Main", site->getSiteID(), 1, 0, "Kim", wxString(), nullptr, {});
        EXPECT_EQ("Player: Kim on " + std::string(site->getSiteName().utf8_str()),
                  std::string(known->GetTitle().utf8_str()));
        EXPECT_EQ(wxSize(520, 390), known->GetSize()) << "the size the last player dialog had";
    }
    wdNotes* hand = wdNotes::openHand("Main", 2, "900", false, nullptr, {});
    EXPECT_EQ("Hand: #900", std::string(hand->GetTitle().utf8_str()));
    // The player dialogs are at 520 by 390 by now, so the first size here shows that the two kinds
    // do not share one.
    EXPECT_EQ(wxSize(450, 325), hand->GetSize()) << "hand dialogs keep their own size";
}
