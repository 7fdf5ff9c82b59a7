// The notes and tag dialogs as the main window opens them from its menu: Database > Notes
// and Configure > Tags, on the test database "Main".
#include <functional>

#include <wx/checkbox.h>
#include <wx/timer.h>

#include "Core/CoreHooks.h"
#include "Core/FileDialogs.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/ApplicationOptions.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Notes/wdDatabaseNotes.h"
#include "Gui/Notes/wdTagEdit.h"
#include "Gui/WindowMain.h"
#include "Gui/WindowMainMenuIds.h"
#include "PgNotesFixture.h"

namespace
{
// Acts on the first modal dialog of the type once the modal run has started, then ends it.
template <typename Dialog>
struct OnModal : wxTimer
{
    // Called inside the dialog's modal loop, while the code that opened the dialog is still
    // waiting for it to end.
    std::function<void(Dialog*)> act;
    bool done = false;
    explicit OnModal(std::function<void(Dialog*)> a)
        : act(std::move(a))
    {
        // Ticks every 20 ms. The modal loop delivers the ticks, so the object must exist before
        // the command that opens the dialog.
        Start(20);
    }
    void Notify() override
    {
        // Set before act runs, so a tick delivered by an event loop inside act cannot start it a
        // second time.
        if (done)
            return;
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto* dialog = dynamic_cast<Dialog*>(window);
            // The dialog may be listed before its modal run has begun, and EndModal is only valid
            // during one; until then the next tick tries again.
            if (dialog && dialog->IsModal())
            {
                done = true;
                Stop();
                act(dialog);
                // Reached even when a failed ASSERT leaves act early, so the modal loop ends and
                // the test does not hang.
                dialog->EndModal(wxID_CANCEL);
                return;
            }
        }
    }
};

// The handler has finished when this returns, so checks can follow directly.
void click(wxWindow* dialog, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    dialog->GetEventHandler()->ProcessEvent(event);
}

// Answers every message box with the given answer and records what it was asked.
struct Boxes
{
    explicit Boxes(int answer = wxOK)
        : previous(CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            asked.push_back(request);
            // Read from the member at each call, so a test can change the answer between two
            // boxes. Without this-> the name would mean the constructor's parameter.
            return this->answer;
        }))
        , answer(answer)
    {
    }
    // Puts the earlier hook back, since the installed one points to this object.
    ~Boxes() { CoreHooks::setMessageDialog(previous); }
    CoreHooks::MessageDialogFn previous;
    int answer;
    std::vector<CoreHooks::MessageDialogRequest> asked;
};

// Answers the file dialogs with the next path (cancel when none is left).
struct Files
{
    Files()
        : previous(vnxSetFileDialogFactory([this](const FileDialogRequest& request, wxArrayString& paths) {
            // Recorded before the answer is chosen, so a cancelled file dialog counts as a request
            // too.
            requests.push_back(request);
            if (answers.empty())
                return static_cast<int>(wxID_CANCEL);
            paths.Add(answers.front());
            // Each path serves one dialog, so a test queues it just before the click that asks for
            // it.
            answers.erase(answers.begin());
            return static_cast<int>(wxID_OK);
        }))
    {
    }
    ~Files() { vnxSetFileDialogFactory(previous); }
    FileDialogFactory previous;
    std::vector<wxString> answers;
    std::vector<FileDialogRequest> requests;
};
} // namespace

class PgGuiNotesDialogs : public PgNotesFixture
{
protected:
    void SetUp() override
    {
        PgNotesFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!GuiFixture::available())
            GTEST_SKIP() << "no display";
        // The services are static and shared by the tests, so they are reset before the window is
        // built and again after it is gone.
        WindowMain::services() = WindowMain::Services();
        m_window = new WindowMain(nullptr, "Velvane 4");
        m_window->initMenu();
        wxString error;
        TagManager::m_inst.load("Main", error);
    }
    void TearDown() override
    {
        // Null when SetUp skipped before building the window.
        if (m_window)
        {
            m_window->Destroy();
            m_window = nullptr;
            // Destroy only schedules the deletion; pumping events carries it out before the
            // services are reset.
            GuiFixture::pumpEvents();
            // The flag is global, and left set it would carry over into the next test.
            ApplicationOptions::isExiting(false);
        }
        WindowMain::services() = WindowMain::Services();
        // The name hook of the tag test captures local variables by reference and must not stay
        // installed.
        vnTagEdit::setNameDialog({});
        PgNotesFixture::TearDown();
    }
    // Sends the menu command as if it had been chosen. For a modal dialog it returns only after
    // the dialog has ended, so an OnModal must be waiting beforehand.
    void command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_window);
        m_window->ProcessWindowEvent(event);
    }
    WindowMain* m_window = nullptr;
    TestSupport::TempDir m_dir;
};

TEST_F(PgGuiNotesDialogs, DatabaseNotesExportsAndImportsAndTellsOfFailures)
{
    addPlayer(1, 2, "Pat");
    addHand(3, 2, "900", false);
    wxString error;
    ASSERT_TRUE(NotesManager::m_inst.setPlayerNote(connection(), 2, "Pat", 2, "pat note", error));
    ASSERT_TRUE(NotesManager::m_inst.setHandNote(connection(), 2, "900", false, "hand", error));
    Files files;
    Boxes boxes;
    // Shows that act ran at all; otherwise a dialog that never appeared would pass without a
    // single check.
    bool opened = false;
    const wxString handsOnly = m_dir.path() + "/hands.vn4notes";
    OnModal<wdDatabaseNotes> act([&](wdDatabaseNotes* dialog) {
        opened = true;
        EXPECT_EQ("Notes - Database: Main", dialog->GetTitle());
        EXPECT_TRUE(dialog->players()->GetValue());
        EXPECT_TRUE(dialog->hands()->GetValue());
        // Nothing to export: only the bell.
        dialog->players()->SetValue(false);
        dialog->hands()->SetValue(false);
        click(dialog, wdDatabaseNotes::ID_EXPORT);
        // No file dialog was asked for, so the export stopped before choosing a path.
        EXPECT_TRUE(files.requests.empty());
        // Hands only.
        dialog->hands()->SetValue(true);
        files.answers.push_back(handsOnly);
        click(dialog, wdDatabaseNotes::ID_EXPORT);
        ASSERT_EQ(1u, files.requests.size());
        EXPECT_EQ("Main Notes.vn4notes", files.requests[0].defaultFile);
        EXPECT_EQ("VN4 Notes File (*.vn4notes)|*.vn4notes", files.requests[0].wildcard);
        EXPECT_TRUE(boxes.asked.empty());
        // A file that cannot be written is told.
        files.answers.push_back(m_dir.path() + "/no/such/folder/x.vn4notes");
        click(dialog, wdDatabaseNotes::ID_EXPORT);
        // The boxes add up over the whole run: one after the failed export, two after the broken
        // file, three after the good import.
        ASSERT_EQ(1u, boxes.asked.size());
        EXPECT_EQ("Notes Export Error", boxes.asked[0].caption);
        // Import: a broken file lists its errors, a good one says so.
        ASSERT_TRUE(wxWriteFile(m_dir.path() + "/bad.vn4notes", "{ broken"));
        files.answers.push_back(m_dir.path() + "/bad.vn4notes");
        click(dialog, wdDatabaseNotes::ID_IMPORT);
        ASSERT_EQ(2u, boxes.asked.size());
        EXPECT_EQ("Notes Import Error", boxes.asked[1].caption);
        EXPECT_EQ("Error parsing file\n", boxes.asked[1].message);
        files.answers.push_back(handsOnly);
        click(dialog, wdDatabaseNotes::ID_IMPORT);
        ASSERT_EQ(3u, boxes.asked.size());
        EXPECT_EQ("Notes Imported", boxes.asked[2].caption);
        EXPECT_EQ("Notes successfully imported.", boxes.asked[2].message);
        EXPECT_EQ("VN4 Notes File (*.vn4notes)|*.vn4notes|All Files (*.*)|*.*", files.requests.back().wildcard);
    });
    command(MainMenuId::DatabaseNotes);
    EXPECT_TRUE(opened);
    const std::string written = text(wxReadFile(handsOnly));
    // The players box was off during the export, so the file has no players section at all.
    EXPECT_EQ(std::string::npos, written.find("\"players\"")) << written;
    EXPECT_NE(std::string::npos, written.find("\"handno\": \"900\"")) << written;
    wxString note;
    ASSERT_TRUE(NotesManager::m_inst.getHandNote(connection(), 2, "900", false, note));
    // The hand already had the note "hand" when the file with the same text came in. Import
    // appends on a new line and does not replace or drop the duplicate.
    EXPECT_EQ("hand\nhand", plain(note));
    // Characters not allowed in file names become underscores: the * and the ? in "a*b?c" give
    // "a_b_c".
    EXPECT_EQ("a_b_c Notes.vn4notes", text(wdDatabaseNotes::suggestedName("a*b?c")));
}

TEST_F(PgGuiNotesDialogs, TagEditorAddsRenamesAndDeletesHandTags)
{
    addHand(3, 2, "900", false);
    wxString error;
    // Creates the tag as id 1 and puts it on the hand, so the later delete has a use to remove.
    ASSERT_TRUE(TagManager::m_inst.setHandTag(connection(), 2, "900", false, "Existing", error));
    // The shipped tag icons, as the program lists them at start.
    const wxString app = Options::getAppDirectory();
    // Points to the source tree just for init, which lists the icons from there, and is put back
    // right after.
    Options::setAppDirectory(VN_SOURCE_DIR);
    TagManager::m_inst.init();
    Options::setAppDirectory(app);
    ASSERT_GE(TagManager::m_inst.getTagIcons().getCount(), 8);
    Boxes boxes(wxNO);
    // Taken in order by two adds and one edit. A further prompt would find the list empty and be
    // cancelled.
    std::vector<wxString> names = {"Two words", "twowords", "Renamed"};
    int asked = 0;
    vnTagEdit::setNameDialog([&](vnTagNameDialog& dialog) {
        ++asked;
        if (names.empty())
            return static_cast<int>(wxID_CANCEL);
        dialog.nameField()->SetValue(names.front());
        names.erase(names.begin());
        return static_cast<int>(wxID_OK);
    });
    bool opened = false;
    OnModal<wdTagEdit> act([&](wdTagEdit* dialog) {
        opened = true;
        EXPECT_EQ("Tag Edit", dialog->GetTitle());
        vnTagEdit* page = dialog->page();
        // The page fills its grid from a queued event. Running the queue here, and after each
        // change below, makes the grid current before it is read.
        static_cast<wxEvtHandler*>(page)->ProcessPendingEvents();
        ASSERT_EQ(1, page->grid()->getRowCount());
        EXPECT_EQ("{IMG:Tags/tag_yellow.png}", text(page->grid()->getDataIndex(0, 0)));
        // Delete and Edit without an active row do nothing.
        wxCommandEvent none;
        page->btnDelete(none);
        page->btnEdit(none);
        // Neither the name prompt nor a message box came up.
        EXPECT_EQ(0, asked);
        EXPECT_TRUE(boxes.asked.empty());
        // Add: the blanks go; the same name again is refused with the manager's words.
        page->btnAdd(none);
        static_cast<wxEvtHandler*>(page)->ProcessPendingEvents();
        EXPECT_EQ("Twowords", scalar("SELECT tag FROM lookup_tags WHERE id_tag=2"));
        // The second name is "twowords" while "Twowords" is stored, so the check for an existing
        // tag ignores case.
        page->btnAdd(none);
        static_cast<wxEvtHandler*>(page)->ProcessPendingEvents();
        ASSERT_EQ(1u, boxes.asked.size());
        EXPECT_EQ("Tag Already Exists", text(boxes.asked[0].message));
        EXPECT_EQ("Error", text(boxes.asked[0].caption));
        ASSERT_EQ(2, page->grid()->getRowCount());
        // Edit the active row ("Existing" sorts first).
        page->grid()->setActiveRow(0);
        page->btnEdit(none);
        static_cast<wxEvtHandler*>(page)->ProcessPendingEvents();
        // Only the text changed; the icon is still the one the tag was created with.
        EXPECT_EQ("Renamed,tag_yellow.png", rows("SELECT tag, icon FROM lookup_tags WHERE id_tag=1"));
        // Delete: No keeps it, Yes deletes it with its uses.
        page->grid()->setActiveRowID(page->grid()->getRowID(0));
        page->btnDelete(none);
        EXPECT_EQ("2", scalar("SELECT count(*) FROM lookup_tags"));
        // The same delete is asked again, this time with Yes.
        boxes.answer = wxYES;
        page->btnDelete(none);
        static_cast<wxEvtHandler*>(page)->ProcessPendingEvents();
        EXPECT_EQ("Confirm Tag Delete", text(boxes.asked.back().caption));
        EXPECT_EQ("1", scalar("SELECT count(*) FROM lookup_tags"));
        // The tag's link to the hand is gone as well, and the hand's own flag is cleared because
        // no tag is left on it.
        EXPECT_EQ("0", scalar("SELECT count(*) FROM tags"));
        EXPECT_EQ("f", scalar("SELECT flg_tag FROM cash_hand_summary"));
        EXPECT_EQ(1, page->grid()->getRowCount());
    });
    command(MainMenuId::ConfigureTags);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(loggedHas("vnTagEdit", "Delete 'H' Tag: "));
    // The manager is a shared instance, so what init and the test loaded is released for the tests
    // that follow.
    TagManager::m_inst.shutdown();
}
