// The Jotwell window as Tools > Jotwell opens it on the test database "Main": the rule
// list and editor, single-rule files, and the status and purge of a section.
#include <functional>

#include <wx/timer.h>

#include "Core/CoreHooks.h"
#include "Core/FileDialogs.h"
#include "Core/Settings/ApplicationOptions.h"
#include "Core/Settings/Options.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Filters/FilterManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnResizer.h"
#include "Gui/Controls/vnVideoPanel.h"
#include "Import/LookupServices.h"
#include "Gui/Notes/JotwellWindow.h"
#include "Gui/Players/vnPlayerSelect.h"
#include "Gui/WindowMain.h"
#include "Gui/WindowMainMenuIds.h"
#include "PgNotesFixture.h"
#include "Sites/ImportStarsRunSupport.h"
#include "Sites/ProgramSites.h"
#include "Sites/StoredHandsServices.h"

namespace
{
// Runs `act` on the first modal Jotwell window once its modal run has started, then ends it
// with `code`.
struct OnJotwell : wxTimer
{
    // Called inside the modal run, with the dialog fully open. It may use ASSERT, since that
    // returns from the callback only and the dialog is still closed afterwards.
    std::function<void(wdAutoNotes*)> act;
    int code;
    bool done = false;
    OnJotwell(std::function<void(wdAutoNotes*)> a, int c = wxID_CANCEL)
        : act(std::move(a))
        , code(c)
    {
        // Repeats every 20 ms until the dialog is found. The dialog's own event loop delivers the
        // ticks, so they arrive although the code that opened it is blocked.
        Start(20);
    }
    void Notify() override
    {
        if (done)
            return;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wdAutoNotes*>(window); dialog && dialog->IsModal())
            {
                // Set before the callback runs. A callback may pump events itself, and a further
                // tick would otherwise start it a second time.
                done = true;
                Stop();
                act(dialog);
                // Reached even when an assertion in the callback has failed. Without it the modal
                // run would not end and the test would hang.
                dialog->EndModal(code);
                return;
            }
    }
};

// A button of a section pane, as the window's bar hands its events to the pane.
void click(wxEvtHandler* pane, int id)
{
    // The event goes straight to the pane and is handled before the call returns, so the effect
    // can be checked on the next line. The way through the bar is tested separately with a real
    // button.
    wxCommandEvent event(wxEVT_BUTTON, id);
    pane->ProcessEvent(event);
}

// Answers each message box with OK and records the request, because a real box would wait for a
// user. Tests read the texts from the record. The hook points to this object, and the destructor
// puts the previous one back.
struct Boxes
{
    Boxes()
        : previous(CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            asked.push_back(request);
            return wxOK;
        }))
    {
    }
    ~Boxes() { CoreHooks::setMessageDialog(previous); }
    CoreHooks::MessageDialogFn previous;
    std::vector<CoreHooks::MessageDialogRequest> asked;
};

// Stands in for the file dialog. Each request takes the first prepared answer from the queue, and
// one answer may hold several paths, as in a multiple selection. The previous factory returns with
// the destructor.
struct Files
{
    Files()
        : previous(vnxSetFileDialogFactory([this](const FileDialogRequest& request, wxArrayString& paths) {
            requests.push_back(request);
            // With no answer prepared, the dialog counts as cancelled, so an unexpected request
            // picks no file.
            if (answers.empty())
                return static_cast<int>(wxID_CANCEL);
            for (const wxString& path : answers.front())
                paths.Add(path);
            // Used up, so the next dialog gets the next answer.
            answers.erase(answers.begin());
            return static_cast<int>(wxID_OK);
        }))
    {
    }
    ~Files() { vnxSetFileDialogFactory(previous); }
    FileDialogFactory previous;
    std::vector<std::vector<wxString>> answers;
    std::vector<FileDialogRequest> requests;
};

// Reads the name column from top to bottom, so a comparison checks the order shown as well as the
// rules present.
std::vector<std::string> names(vnReportCtrl* grid)
{
    std::vector<std::string> out;
    for (int row = 0; row < grid->getRowCount(); ++row)
        out.push_back(std::string(grid->getDataIndex(row, 2).utf8_str().data()));
    return out;
}
} // namespace

// Builds a real main window for each test, since the notes window is opened through its menu. The
// filters come from a temporary application directory, and the rule list starts empty.
class PgGuiJotwellWindow : public PgNotesFixture
{
protected:
    void SetUp() override
    {
        PgNotesFixture::SetUp();
        // A skip in the base SetUp() only leaves that function, so the state is asked for before
        // any window is made.
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!GuiFixture::available())
            GTEST_SKIP() << "no display";
        m_previousApp = Options::getAppDirectory();
        StoredHandsServices::linkShippedData(m_app.path());
        Options::setAppDirectory(m_app.path());
        FilterManager::inst()->loadFilters(false);
        NotesManager::m_inst.setAutoNotes(Array<AutoNoteRule>());
        // The services are shared by all main windows of the process. They are set back to their
        // defaults before the window is built and again in TearDown().
        WindowMain::services() = WindowMain::Services();
        m_window = new WindowMain(nullptr, "Velvane 4");
        m_window->initMenu();
    }
    void TearDown() override
    {
        // A null window means that the set-up stopped before it got this far, and then there is
        // nothing in this block to undo.
        if (m_window)
        {
            m_window->Destroy();
            m_window = nullptr;
            // Destroy() on a top-level window only schedules the deletion. Running the event loop
            // lets it happen now, before the rules and the directory are reset.
            GuiFixture::pumpEvents();
            ApplicationOptions::isExiting(false);
            NotesManager::m_inst.stopThread(false);
            NotesManager::m_inst.setAutoNotes(Array<AutoNoteRule>());
            Options::setAppDirectory(m_previousApp);
        }
        WindowMain::services() = WindowMain::Services();
        PgNotesFixture::TearDown();
    }
    // Opens the window as the menu does, runs the callback in it and closes it with the given
    // code. wxID_CANCEL drops changed options and wxID_OK stores them. The call returns once the
    // window is closed, so stored options are checked after it and controls inside the callback.
    void openJotwell(std::function<void(wdAutoNotes*)> act, int code = wxID_CANCEL)
    {
        bool opened = false;
        // The timer has to exist before the menu event is sent, because that call blocks until the
        // timer ends the dialog.
        OnJotwell run(
            [&](wdAutoNotes* dialog) {
                opened = true;
                act(dialog);
            },
            code);
        wxCommandEvent event(wxEVT_MENU, MainMenuId::ToolsJotwell);
        event.SetEventObject(m_window);
        m_window->ProcessWindowEvent(event);
        // If the window did not open, the callback with all its checks would be skipped silently.
        // This makes that a failure.
        EXPECT_TRUE(opened);
    }
    // Fills the editor with a rule that has one player filter entry. Nothing is stored until a
    // click on Save.
    static void edit(vnAutoNote* pane, const wxString& name, const wxString& text)
    {
        pane->nameField()->SetValue(name);
        pane->textField()->SetValue(text);
        pane->workingPlayerFilter().appendFilter("VPIP", Array<wxString>(), "VPIP");
    }

    WindowMain* m_window = nullptr;
    TestSupport::TempDir m_app;
    TestSupport::TempDir m_dir;
    wxString m_previousApp;
};

TEST_F(PgGuiJotwellWindow, RulesAreSavedDuplicatedAndDeleted)
{
    Boxes boxes;
    openJotwell([&](wdAutoNotes* dialog) {
        EXPECT_EQ("Jotwell", dialog->GetTitle());
        vnAutoNote* cash = dialog->pane(false);
        vnAutoNote* tourney = dialog->pane(true);
        EXPECT_EQ(0, cash->grid()->getRowCount());
        EXPECT_EQ(-1, cash->grid()->getActiveRow());
        EXPECT_EQ("None", cash->playerSummary()->GetLabel());
        EXPECT_TRUE(cash->gameBox(0)->GetValue());
        EXPECT_TRUE(cash->activeBox()->GetValue());

        // Save without a name is refused with the validation's text.
        click(cash, vnAutoNote::ID_SAVE);
        // The same record is indexed through the test, so the number of boxes is checked before an
        // entry is read.
        ASSERT_EQ(1u, boxes.asked.size());
        EXPECT_EQ("Unable to Save Auto Note", boxes.asked[0].caption);
        EXPECT_EQ("Name is not valid.", boxes.asked[0].message);

        // No row active: Save appends.
        edit(cash, "Zeta", "z");
        click(cash, vnAutoNote::ID_SAVE);
        // Empties the editor and leaves no row active, so the next Save appends a second rule and
        // does not overwrite "Zeta".
        click(cash, vnAutoNote::ID_NEW);
        edit(cash, "Alpha", "a {cardrange}");
        // The third category, shown as "Flop" in the list. It differs from that of "Zeta" so that
        // the sort order can be seen.
        cash->categoryChoice()->SetSelection(2);
        click(cash, vnAutoNote::ID_SAVE);
        // Sorted by name alone, "Alpha" would come first. It stands second because its category
        // comes after the one "Zeta" was saved with.
        EXPECT_EQ((std::vector<std::string>{"Zeta", "Alpha"}), names(cash->grid())) << "by category, then name";
        EXPECT_EQ("Flop", cash->grid()->getDataIndex(1, 1));
        EXPECT_EQ(0, tourney->grid()->getRowCount());
        ASSERT_EQ(2, NotesManager::m_inst.getAutoNotes().getCount());
        EXPECT_TRUE(wxFileExists(NotesManager::userRulesFile()));

        // An active row: Save replaces that rule.
        cash->grid()->setActiveRow(1);
        // Making a row active loads its rule into the editor, which is what the following Save
        // writes back.
        EXPECT_EQ("Alpha", cash->nameField()->GetValue());
        cash->textField()->SetValue("changed");
        click(cash, vnAutoNote::ID_SAVE);
        // The result is a list of its own, so it is fetched again after each change that is to be
        // checked.
        Array<AutoNoteRule> stored = NotesManager::m_inst.getAutoNotes();
        ASSERT_EQ(2, stored.getCount());
        EXPECT_EQ("changed", stored[1].text);

        // Duplicate appends a copy named " (Copy)", the source stays.
        click(cash, vnAutoNote::ID_DUPLICATE);
        // Duplicate is followed by Save before the count is checked. The copy takes the changed
        // text along and goes to the end of the list.
        click(cash, vnAutoNote::ID_SAVE);
        stored = NotesManager::m_inst.getAutoNotes();
        ASSERT_EQ(3, stored.getCount());
        EXPECT_EQ("Alpha", stored[1].name);
        EXPECT_EQ("Alpha (Copy)", stored[2].name);
        EXPECT_EQ("changed", stored[2].text);

        // Delete removes the active rule without a question; both panes are rebuilt.
        const size_t asked = boxes.asked.size();
        // Selects by row id, the rule's index in the stored list, and not by the position shown.
        // Id 0 is "Zeta", the rule saved first.
        cash->grid()->setActiveRowID(0);
        click(cash, vnAutoNote::ID_DELETE);
        EXPECT_EQ(asked, boxes.asked.size());
        EXPECT_EQ((std::vector<std::string>{"Alpha", "Alpha (Copy)"}), names(cash->grid()));
        EXPECT_EQ(2, NotesManager::m_inst.getAutoNotes().getCount());
        // With index 0 deleted, "Alpha" moves from 1 to 0 and the copy from 2 to 1. A row that
        // kept id 2 would point past the end of the stored list.
        for (int row = 0; row < cash->grid()->getRowCount(); ++row)
            EXPECT_LT(cash->grid()->getRowID(row), 2) << "row ids follow the shortened list";
    });
}

TEST_F(PgGuiJotwellWindow, RulesTravelInFiles)
{
    Boxes boxes;
    Files files;
    openJotwell([&](wdAutoNotes* dialog) {
        vnAutoNote* cash = dialog->pane(false);
        // Nothing saved yet: nothing to export.
        click(cash, vnAutoNote::ID_EXPORT);
        ASSERT_EQ(1u, boxes.asked.size());
        EXPECT_EQ("Please save your automatic note before trying to export it.", boxes.asked[0].message);
        EXPECT_EQ("Jotwell Error", boxes.asked[0].caption);

        // The slash cannot be part of a file name, so the proposed name below has an underscore
        // there. The rule's own name keeps the slash, as the import message shows.
        edit(cash, "Limps/raises", "x");
        click(cash, vnAutoNote::ID_SAVE);
        cash->grid()->setActiveRow(0);
        // Given without the extension on purpose, to see that the export adds it.
        files.answers.push_back({m_dir.file("first")});
        click(cash, vnAutoNote::ID_EXPORT);
        ASSERT_EQ(1u, files.requests.size());
        EXPECT_EQ("Limps_raises.vn4anote", files.requests[0].defaultFile);
        EXPECT_TRUE(wxFileExists(m_dir.file("first.vn4anote"))) << "the extension is added";

        AutoNoteRule other;
        other.name = "Second";
        // Flagged for tournaments although it will be imported from the cash pane. The flag in the
        // file decides where the rule goes, not the pane whose button was pressed.
        other.flags = AutoNoteRule::holdem | AutoNoteRule::active | AutoNoteRule::tournament;
        ASSERT_TRUE(NotesManager::m_inst.exportAutoNote(other, m_dir.file("second.vn4anote")));
        TestSupport::writeFile(m_dir.file("damaged.vn4anote"), "damaged");
        // One dialog returns all three files, with the unreadable one in the middle, so the import
        // has to go on after a failure.
        files.answers.push_back(
            {m_dir.file("first.vn4anote"), m_dir.file("damaged.vn4anote"), m_dir.file("second.vn4anote")});
        // Emptied so that the boxes of the import are counted from 0.
        boxes.asked.clear();
        click(cash, vnAutoNote::ID_IMPORT);
        // One box for the damaged file and one summary at the end. The summary counts the two
        // rules that were read, not the three files chosen.
        ASSERT_EQ(2u, boxes.asked.size());
        EXPECT_EQ("Unable to import AutoNote", boxes.asked[0].message);
        EXPECT_EQ("AutoNotes Imported", boxes.asked[1].caption);
        EXPECT_EQ("2 AutoNotes Imported:\n\nLimps/raises\nSecond\n", boxes.asked[1].message);
        // The imported rule has the same name as the one already there and is added beside it, not
        // put in its place.
        EXPECT_EQ((std::vector<std::string>{"Limps/raises", "Limps/raises"}), names(cash->grid()));
        EXPECT_EQ((std::vector<std::string>{"Second"}), names(dialog->pane(true)->grid()))
            << "a tournament rule goes to the tournament pane";
        // One rule saved in the editor plus two imported ones.
        EXPECT_EQ(3, NotesManager::m_inst.getAutoNotes().getCount());
    });
}

TEST_F(PgGuiJotwellWindow, StatusOptionsAndPurges)
{
    addHand(3, 2, "900", false);
    addHand(4, 2, "901", false);
    // One of the two hands is marked, which gives the 50 percent expected in the status line.
    exec("UPDATE cash_hand_summary SET flg_autonote = 't' WHERE id_hand = 3");
    exec("INSERT INTO notes_auto VALUES (1, 1, 'a', 0, false, 1, 'cash', 1, '3;', now(), now())");
    ASSERT_TRUE(manager().setSetting("Main", "autonotes:sincedate_cash", "2000/01/01"));
    // 1234 / 5678 = 0.21733, shown with two decimals as 21.73%. Numbers from a thousand up get a
    // separator.
    EXPECT_EQ("Processed 1,234 of 5,678 Hands.  (21.73% Complete)",
              std::string(vnAutoNote::statusText(1234, 5678).utf8_str().data()));
    Boxes boxes;
    openJotwell(
        [&](wdAutoNotes* dialog) {
            vnAutoNote* cash = dialog->pane(false);
            EXPECT_EQ("Processed 1 of 2 Hands.  (50.00% Complete)", cash->statusLine()->GetLabel());
            EXPECT_EQ("60", cash->daysBox()->GetValue());
            ASSERT_EQ(5u, cash->daysBox()->GetCount());
            EXPECT_EQ("190", cash->daysBox()->GetString(3));
            // Below one day would purge everything: refused.
            cash->daysBox()->SetValue("0");
            click(cash, vnAutoNote::ID_PURGE);
            // The refusal shows a box of its own, and the note must still be there afterwards.
            ASSERT_EQ(1u, boxes.asked.size());
            EXPECT_EQ("1", scalar("SELECT count(*) FROM notes_auto"));
            cash->daysBox()->SetValue("90");
            click(cash, vnAutoNote::ID_PURGE);
            ASSERT_EQ(2u, boxes.asked.size());
            EXPECT_EQ("Cash Automatic Notes purge complete.", boxes.asked[1].message);
            // The number of days is stored by the purge itself, while the window is still open.
            // The 90 differs from the 60 shown at the start, so a value left unchanged would be
            // noticed.
            EXPECT_EQ(90, AutoNotesOptions::purgeDays());
            // With this button on, the purge removes all notes of the section and the number of
            // days no longer matters.
            cash->purgeAllButton()->SetValue(true);
            click(cash, vnAutoNote::ID_PURGE);
            ASSERT_EQ(3u, boxes.asked.size());
            EXPECT_EQ("All Cash Automatic Notes have been purged.", boxes.asked[2].message);
            EXPECT_EQ("Purge Auto Notes", boxes.asked[2].caption);
            EXPECT_EQ("0", scalar("SELECT count(*) FROM notes_auto"));
            // Purging everything also takes the marks off the hands, so the count falls from 1 to
            // 0, and the status line is brought up to date without opening the window again.
            EXPECT_EQ("Processed 0 of 2 Hands.  (0.00% Complete)", cash->statusLine()->GetLabel());
            cash->heroBox()->SetValue(false);
        },
        wxID_OK);
    // Read after the window has closed with OK, since the hero box is an option that is stored at
    // that point.
    EXPECT_FALSE(AutoNotesOptions::dontNoteHero("Main", false)) << "OK stores the options";
}

TEST_F(PgGuiJotwellWindow, TheTestPageRunsTheRulesOnChosenHands)
{
    if (TestSupport::corpusDir().empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    StoredHandsServices::installOffline();
    CurrencyManager::m_inst.init();
    const ImportStarsRun::Tally tally =
        ImportStarsRun::importFile(TestSupport::corpusDir() + "/fpdb/cash/Stars/Flop/NLHE-6max-EUR-0.05-0.10-200911.txt");
    // The test page needs at least three listed hands, and the import has to supply them.
    ASSERT_GT(tally.stored, 20);
    NotesManager::m_inst.initAutoNoteReports();
    AutoNoteRule vpip;
    vpip.name = "Plays";
    vpip.text = "Plays";
    vpip.flags = AutoNoteRule::holdem | AutoNoteRule::active;
    vpip.playerFilter = Filter("Cash");
    vpip.playerFilter.appendFilter("VPIP", Array<wxString>(), "VPIP");
    wxString error;
    ASSERT_TRUE(NotesManager::m_inst.validateAutoNoteRule(vpip, error));
    // Takes over the filter, so both rules match the same players and differ in name. The copy is
    // validated again after the change.
    AutoNoteRule other = vpip;
    other.name = "Another";
    ASSERT_TRUE(NotesManager::m_inst.validateAutoNoteRule(other, error));
    Array<AutoNoteRule> rules;
    rules.add(vpip);
    rules.add(other);
    NotesManager::m_inst.setAutoNotes(rules);

    openJotwell([&](wdAutoNotes* dialog) {
        vnAutoNote* cash = dialog->pane(false);
        // The two rules plus the entry for all active rules at the top.
        ASSERT_EQ(3u, cash->testRuleChoice()->GetCount());
        EXPECT_EQ("<All Active Cash Automatic Note Rules>", cash->testRuleChoice()->GetString(0));
        // Added second but listed first, which shows that the order comes from the name and not
        // from the rule list.
        EXPECT_EQ("Another", cash->testRuleChoice()->GetString(1)) << "sorted by name";
        EXPECT_EQ("Select a hand or hands and then click test.", cash->testResult()->GetValue());
        EXPECT_EQ("<All Active Tournament Automatic Note Rules>", dialog->pane(true)->testRuleChoice()->GetString(0));
        ASSERT_GT(cash->testHands()->getRowCount(), 2);
        cash->testHands()->setActiveRow(0);
        cash->testHands()->setActiveRow(1, true, true);
        click(cash, vnAutoNote::ID_TEST);
        const wxString result = cash->testResult()->GetValue();
        EXPECT_TRUE(result.StartsWith("Test Results for 'All Active Automatic Note Rules' ... \n")) << result;
        EXPECT_TRUE(result.Contains("AutoNote: Hand #")) << result;
        EXPECT_TRUE(result.Contains("\nTotal time: ")) << result;
        EXPECT_TRUE(result.Contains(" Per Hand Avg: ")) << result;
        // The test page may run the engine on real hands, but it must leave the notes table
        // untouched.
        EXPECT_EQ("0", scalar("SELECT count(*) FROM notes_auto")) << "a test writes nothing";

        // Position 2 is "Plays", after the entry for all rules and "Another".
        cash->testRuleChoice()->SetSelection(2);
        // No hands are passed in, so there is nothing to divide the total time by, and the average
        // is shown as a dash.
        const wxString none = cash->runTest(Array<wxString>());
        EXPECT_TRUE(none.StartsWith("Test Results for 'Plays' ... \n")) << none;
        EXPECT_TRUE(none.EndsWith(" Per Hand Avg: -")) << none;
    });
}

TEST_F(PgGuiJotwellWindow, TheIgnoreListIsEditedAndStoredAsPlayerIds)
{
    addPlayer(11, 100, "Alice");
    addPlayer(12, 100, "Bob");
    // The separator between site and name in an entry is also a semicolon, so this name cannot be
    // read back as one player.
    addPlayer(13, 100, "Semi;colon");
    // A stored id that names no player any more is not shown and drops out at the next save.
    Array<int> stored;
    stored.add(11);
    stored.add(99);
    // Stored for tournaments only. The cash list stays empty, which shows that the two sections do
    // not share a list.
    ASSERT_TRUE(AutoNotesOptions::ignoreList("Main", true, stored));
    // Copies the stored list into a vector, which can be compared and printed by the assertions.
    auto ids = [](bool tournament) {
        const Array<int> list = AutoNotesOptions::ignoreList("Main", tournament);
        return std::vector<int>(list.begin(), list.end());
    };
    // The sites the program registers at start name the entries.
    ProgramSites::registerAll();
    LookupServices::install();
    // Taken from the lookup and not written out, so the expected labels follow whatever name is
    // registered for the site.
    const wxString site = LookupManager::sm_inst.getSiteName(100);
    ASSERT_FALSE(site.IsEmpty());
    auto entries = [](wxListBox* box) {
        std::vector<std::string> out;
        for (unsigned int i = 0; i < box->GetCount(); ++i)
            out.push_back(std::string(box->GetString(i).utf8_str().data()));
        return out;
    };
    // Sets the chooser's fields directly, in place of a selection by the user. Add reads the
    // player from them.
    auto choose = [](vnAutoNote* pane, const wxString& name, int siteId) {
        pane->playerChooser()->m_playerName = name;
        pane->playerChooser()->m_siteId = siteId;
    };
    const std::string alice = "Alice (" + std::string(site.utf8_str().data()) + ")";
    const std::string bob = "Bob (" + std::string(site.utf8_str().data()) + ")";

    openJotwell(
        [&](wdAutoNotes* dialog) {
            vnAutoNote* cash = dialog->pane(false);
            vnAutoNote* tourney = dialog->pane(true);
            // Two ids were stored but only 11 belongs to a player, so one entry is shown.
            EXPECT_EQ(std::vector<std::string>{alice}, entries(tourney->ignoreBox()));
            auto* data = dynamic_cast<wxStringClientData*>(tourney->ignoreBox()->GetClientObject(0));
            ASSERT_TRUE(data);
            // Each entry carries the site id and the name, joined by a semicolon, beside the label
            // shown. The label has the site's name and not its id.
            EXPECT_EQ("100;Alice", data->GetData());
            EXPECT_EQ(0u, cash->ignoreBox()->GetCount());

            // Add takes the chosen player, twice if asked; an entry with no player chosen and a
            // name holding ";" are shown but not stored.
            choose(cash, "Bob", 100);
            click(cash, vnAutoNote::ID_ADD);
            click(cash, vnAutoNote::ID_ADD);
            choose(cash, wxString(), 0);
            click(cash, vnAutoNote::ID_ADD);
            choose(cash, "Semi;colon", 100);
            click(cash, vnAutoNote::ID_ADD);
            // Two entries for Bob, one without a player and one with the semicolon name: Add
            // accepts them all.
            EXPECT_EQ(4u, cash->ignoreBox()->GetCount());

            // Del removes the selected entry; without a selection it does nothing.
            cash->ignoreBox()->SetSelection(0);
            // Removes the first of the two entries for Bob and leaves the other, so entries are
            // deleted by position and not by name.
            click(cash, vnAutoNote::ID_DEL);
            EXPECT_EQ(3u, cash->ignoreBox()->GetCount());
            cash->ignoreBox()->SetSelection(wxNOT_FOUND);
            click(cash, vnAutoNote::ID_DEL);
            EXPECT_EQ(3u, cash->ignoreBox()->GetCount());
            choose(cash, "Bob", 100);
            click(cash, vnAutoNote::ID_ADD);
            // After the deletion the list is Bob, the empty entry and the semicolon name. The new
            // Bob goes to the end, which puts him at positions 0 and 3.
            EXPECT_EQ(bob, entries(cash->ignoreBox())[0]);
            EXPECT_EQ(bob, entries(cash->ignoreBox())[3]);
            EXPECT_EQ(0, AutoNotesOptions::ignoreList("Main", false).getCount()) << "nothing stored before OK";
        },
        wxID_OK);
    // Of the four entries shown, the empty one and the semicolon name give no player id. Bob's two
    // entries remain, each with id 12.
    EXPECT_EQ((std::vector<int>{12, 12}), ids(false))
        << "both entries of the same player are stored";
    // Saving wrote the list back from the entries shown, so the stored id 99 is gone although
    // nobody edited this section.
    EXPECT_EQ((std::vector<int>{11}), ids(true));

    // Cancel drops the changes; the stored list comes back on the next opening.
    openJotwell([&](wdAutoNotes* dialog) {
        vnAutoNote* cash = dialog->pane(false);
        // Built from the stored ids, so the two entries that could not be stored do not come back.
        EXPECT_EQ((std::vector<std::string>{bob, bob}), entries(cash->ignoreBox()));
        cash->ignoreBox()->SetSelection(1);
        click(cash, vnAutoNote::ID_DEL);
        EXPECT_EQ(1u, cash->ignoreBox()->GetCount());
    });
    // One entry was deleted in the window, but closing with Cancel leaves the two stored ids as
    // they were.
    EXPECT_EQ(2, AutoNotesOptions::ignoreList("Main", false).getCount());
}

TEST_F(PgGuiJotwellWindow, HelpVideoHelpButtonsSplitsAndTheRulesLink)
{
    Boxes boxes;
    std::vector<std::string> videos;
    // Replaces the player with one that only records the video's id. It refers to a local
    // variable, so the previous player has to be put back before the test returns.
    const vnVideoPanel::VideoPlayer previous = vnVideoPanel::setVideoPlayer(
        [&](wxWindow*, const wxString& id) { videos.push_back(std::string(id.utf8_str().data())); });
    Options::setString("Jotwell", "RulesPage", "https://rules.example.org/jotwell");
    openJotwell([&](wdAutoNotes* dialog) {
        // The video panel holds the whole window and plays the window's video.
        vnVideoPanel* panel = dialog->videoPanel();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel, dialog->bar()->GetParent());
        EXPECT_TRUE(panel->getIcon()->IsShown());
        // Emits the signal that a click on the icon would send, with no mouse event needed.
        panel->getIcon()->signalClicked.emit(panel->getIcon()->GetId());
        EXPECT_EQ(std::vector<std::string>{"224"}, videos);

        // The help buttons: the outer bar names the sections, each pane's bar its pages.
        struct Case
        {
            vnAutoNotesHelpButton* button;
            const char* text;
        } cases[] = {
            {dialog->helpButton(), "$ - Cash\nT - Tournaments"},
            {dialog->pane(false)->helpButton(), "<b>Status</b></td><td>Jotwell status information"},
            {dialog->pane(true)->helpButton(), "<b>Test</b></td><td>Test current rules"},
        };
        for (const Case& c : cases)
        {
            ASSERT_TRUE(c.button);
            EXPECT_TRUE(c.button->getButton()->getImage().IsOk()) << "the shipped help picture";
            // Emptied in each round, so that index 0 is the box of the button being tested.
            boxes.asked.clear();
            // Names the real button as its source and starts at that button, so the event has to
            // travel up to the handler as a real press does.
            wxCommandEvent press(wxEVT_BUTTON, vnAutoNotesHelpButton::ID_HELP);
            press.SetEventObject(c.button->getButton());
            c.button->getButton()->GetEventHandler()->ProcessEvent(press);
            ASSERT_EQ(1u, boxes.asked.size()) << c.text;
            EXPECT_EQ("Help", boxes.asked[0].caption);
            EXPECT_TRUE(boxes.asked[0].message.Contains(c.text)) << boxes.asked[0].message;
            EXPECT_EQ(0, boxes.asked[0].style & wxICON_MASK) << "no icon";
            // The box belongs to the window that holds the button and not to the main window.
            EXPECT_EQ(c.button->GetParent(), boxes.asked[0].parent);
        }

        // The Edit page: rule list over editor at 40 percent; the Test page: hands over the
        // test controls at 60 percent.
        vnAutoNote* cash = dialog->pane(false);
        struct Split
        {
            const char* page;
            vnResizer* resizer;
            int percent;
        } splits[] = {{"Edit", cash->editResizer(), 40}, {"Test", cash->testResizer(), 60}};
        for (const Split& split : splits)
        {
            // Adds the page's name to any failure in this round, since both pages run through the
            // same checks.
            SCOPED_TRACE(split.page);
            // A page that has not been selected may not have its final size, and the split can
            // only be measured against that.
            ASSERT_TRUE(dialog->bar()->selectPageByTitle(split.page, true));
            // The share is applied some time after the page is shown. A pending value of 0 means
            // that this has happened and the sash position can be read.
            GuiFixture::pumpUntil([&] { return split.resizer->getPendingPercent() == 0; });
            GuiFixture::pumpEvents();
            vnResizer* resizer = split.resizer;
            EXPECT_EQ(wxVERTICAL, resizer->getOrientation());
            const int height = resizer->GetClientSize().y;
            // In a very small window the tolerance below would cover almost any position, so a
            // useful height is required first.
            ASSERT_GT(height, 100);
            // For a height of 500 the Edit page expects the sash at 500 * 40 / 100 = 200 and the
            // Test page at 300. One sash width of difference is allowed.
            EXPECT_NEAR(height * split.percent / 100, resizer->getSashPos(), vnResizer::SASH_SIZE);
            EXPECT_LT(resizer->getWindow1()->GetPosition().y, resizer->getWindow2()->GetPosition().y)
                << "top over bottom";
        }
        // The list may be wrapped in one more window inside the pane, so its parent and its
        // grandparent are both accepted.
        EXPECT_TRUE(cash->grid()->GetParent()->GetParent() == cash->editResizer()->getWindow1() ||
                    cash->grid()->GetParent() == cash->editResizer()->getWindow1())
            << "the rule list is the upper pane";
        EXPECT_TRUE(cash->testHands()->GetParent()->GetParent() == cash->testResizer()->getWindow1())
            << "the hand list is the upper pane";

        // A press of a real button of a page reaches its section's pane through the bar.
        cash->nameField()->SetValue("unsaved");
        // The search is limited to the cash editor because the tournament pane has a button with
        // the same id.
        wxWindow* newButton = wxWindow::FindWindowById(vnAutoNote::ID_NEW, cash->editResizer());
        ASSERT_TRUE(newButton);
        wxCommandEvent press(wxEVT_BUTTON, vnAutoNote::ID_NEW);
        press.SetEventObject(newButton);
        newButton->GetEventHandler()->ProcessEvent(press);
        // The name typed above is gone, so the press reached the cash pane, although no handler
        // was called directly.
        EXPECT_EQ("", cash->nameField()->GetValue());

        // The rules link opens the configured page.
        EXPECT_EQ("Download New Jotwell Rules", cash->rulesLink()->GetLabel());
        EXPECT_EQ("https://rules.example.org/jotwell", cash->rulesLink()->GetURL());
    });
    // Takes the test's address out of the options again. The empty value is also the case checked
    // next, where the default address must be used.
    Options::setString("Jotwell", "RulesPage", wxString());
    EXPECT_EQ(vnAutoNote::defaultRulesPage, vnAutoNote::rulesPageAddress()) << "an empty setting is no address";
    vnVideoPanel::setVideoPlayer(previous);
}
