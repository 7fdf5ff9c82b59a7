// The equity calculator window under the display: its lines, the card grid, the undo steps,
// the Hold'em request's refusals and a full calculation on the thread pool.
#include <wx/file.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "Core/FileDialogs.h"
#include "Core/ThreadPool.h"
#include "Gui/Icm/EquityCalculator.h"
#include "Gui/Ranges/wdCardSelect.h"
#include "Gui/Ranges/wdHandRangeSelect.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/WindowMain.h"
#include "Gui/WindowMainMenuIds.h"
#include "FakeConfigSites.h"
#include "RangesGuiFixture.h"

// Drives a real equity window through its text fields, command events and accessors, then reads
// back labels, field texts and message boxes. SetUp starts the thread pool and opens a fresh
// Hold'em window; file dialogs are answered from a queue, so an export or import needs its path
// queued first. A calculation test fills fields with type(), sends the button event with
// calculate(), runs the event loop until idle() holds and then parses the result labels. Message
// boxes collect in the list returned by boxes(), which table-driven tests clear between rows so
// that a count belongs to one request.
class GuiEquityCalculator : public RangesGuiFixture
{
protected:
    void SetUp() override
    {
        RangesGuiFixture::SetUp();
        // A skip in the base SetUp does not leave this function, so without the return a skipped
        // test would still start the pool and open a window.
        if (IsSkipped())
            return;
        ThreadPool::sm_inst.startup();
        // Replaces the file dialogs: one queued path is handed out per request, and an empty queue
        // answers as if the user had pressed Cancel. The lambda holds this, so TearDown has to put
        // the previous factory back before the fixture goes away.
        m_previousFiles = vnxSetFileDialogFactory([this](const FileDialogRequest&, wxArrayString& paths) {
            if (m_files.empty())
                return static_cast<int>(wxID_CANCEL);
            paths.Add(m_files.front());
            m_files.pop_front();
            return static_cast<int>(wxID_OK);
        });
        m_window = new wdEquityCalculator(nullptr, CALC_HOLDEM, Array<wxString>(), "", "");
        m_window->Show();
        pumpEvents(50);
        m_panel = m_window->panel();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // panel without checking it again.
        ASSERT_TRUE(m_panel->valid());
    }
    void TearDown() override
    {
        // m_window is null after a test in which the window has closed by itself; destroying it
        // again would touch a deleted object.
        if (!IsSkipped() && m_window)
        {
            // Destroy() on a top-level window merely queues the deletion. Pumping events
            // afterwards lets it happen while the pool is still running.
            m_window->Destroy();
            pumpEvents(20);
        }
        ThreadPool::sm_inst.shutdown();
        vnxSetFileDialogFactory(m_previousFiles);
        RangesGuiFixture::TearDown();
    }

    // ChangeValue empties the field without sending a text event, so the old content goes
    // unnoticed and the panel reacts to the text that WriteText then inserts, as it would to
    // typing.
    void type(wxTextCtrl* field, const wxString& text)
    {
        field->SetFocus();
        field->ChangeValue("");
        field->WriteText(text);
        pumpEvents(10);
    }
    // ProcessEvent runs the handler before it returns, so refusals and the switch of the button
    // can be checked right after this call, while the result has to be awaited with idle().
    void calculate()
    {
        wxCommandEvent click(wxEVT_BUTTON, vnEquityCalculator::ID_CALCULATE);
        click.SetEventObject(m_panel->calculateButton());
        m_panel->GetEventHandler()->ProcessEvent(click);
    }
    // Waits for the button label as well as the flag, so that the window has also left its STOP
    // state when a test reads the results.
    bool idle() { return !m_panel->calculating() && m_panel->calculateButton()->GetLabel() == vnEquityCalculator::kCalculate; }
    // Takes the number in front of the first percent sign: "8.59%" gives 8.59. ToCDouble expects a
    // decimal point whatever the locale of the machine.
    static double percent(const wxString& label)
    {
        double value = -1;
        label.BeforeFirst('%').ToCDouble(&value);
        return value;
    }
    // Finds the cell by its window name. A name that no cell has also gives false, so a false
    // result alone does not tell a hidden card from a misspelt one.
    bool cardShown(const wxString& card)
    {
        for (int cell = 0; cell < wdCardSelect::kCells; ++cell)
            if (m_panel->cardGrid()->getCell(cell)->GetName() == card)
                return m_panel->cardGrid()->getCell(cell)->IsShown();
        return false;
    }

    // wxFile does no line-end translation, so the \r\n pairs of an exported file reach the
    // comparison unchanged.
    static wxString readBytes(const wxString& path)
    {
        wxFile file(path);
        wxString text;
        file.ReadAll(&text, wxConvUTF8);
        return text;
    }

    wdEquityCalculator* m_window = nullptr;
    vnEquityCalculator* m_panel = nullptr;
    FileDialogFactory m_previousFiles;
    // Paths for the coming file dialogs, used up from the front. A test pushes a path before the
    // export or import that needs it.
    std::deque<wxString> m_files;
};

TEST_F(GuiEquityCalculator, OpensWithTenEmptyHoldemLines)
{
    EXPECT_EQ("Equity Calculator", m_window->GetTitle());
    EXPECT_EQ(CALC_HOLDEM, m_panel->game());
    for (int i = 0; i < vnEquityCalculator::kLines; ++i)
    {
        EXPECT_TRUE(m_panel->hand(i)->GetValue().empty());
        EXPECT_TRUE(m_panel->result(i)->GetLabel().empty());
    }
    // With nothing typed there is no step to take back.
    EXPECT_FALSE(m_panel->undoButton()->IsEnabled());
    // The board has the focus at the start, not the first line.
    EXPECT_EQ(m_panel->board(), wxWindow::FindFocus());
    EXPECT_EQ(vnEquityCalculator::kCalculate, m_panel->calculateButton()->GetLabel());
}

TEST_F(GuiEquityCalculator, TwoFixedHandsBeforeTheFlopAreEnumerated)
{
    type(m_panel->hand(0), "AhAs");
    type(m_panel->hand(1), "KdKc");
    calculate();
    // No events are pumped between the click and these checks, so the STOP label and the locked
    // fields have to come from the click handler itself.
    EXPECT_EQ("STOP", m_panel->calculateButton()->GetLabel());
    EXPECT_FALSE(m_panel->hand(0)->IsEnabled());
    // Four known cards leave 48, which makes 1,712,304 five-card boards to enumerate. The time
    // limit is twice that of the flop tests.
    ASSERT_TRUE(pumpUntil([this] { return idle(); }, 240000));
    pumpEvents(20);
    const double first = percent(m_panel->result(0)->GetLabel());
    const double second = percent(m_panel->result(1)->GetLabel());
    // Aces win about 82% against kings before the flop. The bounds leave room for the suits and
    // still catch swapped lines.
    EXPECT_GT(first, 80.0) << m_panel->result(0)->GetLabel();
    EXPECT_LT(first, 84.0) << m_panel->result(0)->GetLabel();
    EXPECT_NEAR(100.0, first + second, 1.0);
    EXPECT_TRUE(m_panel->status()->GetLabel().Contains(" All combos tested.")) << m_panel->status()->GetLabel();
    EXPECT_TRUE(m_panel->hand(0)->IsEnabled());
    EXPECT_TRUE(m_panel->undoButton()->IsEnabled());
    EXPECT_TRUE(boxes().empty());
}

TEST_F(GuiEquityCalculator, AFlopGivesEveryLineItsShare)
{
    type(m_panel->hand(0), "AhAs");
    type(m_panel->hand(2), "KdKc");
    // Four hole cards and three board cards leave 45 unseen, so there are 45 * 44 / 2 = 990 turn
    // and river pairs. The share is 85 / 990 = 8.586%, and the tolerance of 0.01 accepts a label
    // of 8.59 but not one of 8.6.
    type(m_panel->board(), "Kh7d2c");
    calculate();
    ASSERT_TRUE(pumpUntil([this] { return idle(); }, 120000));
    pumpEvents(20);
    const double first = percent(m_panel->result(0)->GetLabel());
    const double third = percent(m_panel->result(2)->GetLabel());
    // KK holds a set: AA wins 85 of the 990 runners (counted by a separate enumeration).
    EXPECT_NEAR(100.0 * 85 / 990, first, 0.01) << m_panel->result(0)->GetLabel();
    EXPECT_NEAR(100.0, first + third, 0.5);
    EXPECT_TRUE(m_panel->result(1)->GetLabel().empty());
}

TEST_F(GuiEquityCalculator, RefusedRequestsShowTheirMessageAndStartNothing)
{
    // The messages number players from 1 while hand() counts from 0. A card held by two lines is
    // reported against the later one, so "AsKh" and "AsQd" blame Player 2. A board of two cards is
    // refused for its length, and "AsKhQ" for the single character left after two whole cards.
    const struct
    {
        const char* line1;
        const char* line2;
        const char* board;
        const char* message;
    } cases[] = {
        {"AhAs", "KdKc", "AdKs", "Error: Board must have at least 3 cards"},
        {"AhAs", "", "", "At least 2 players must have cards."},
        {"AsAs", "KdKc", "", "Error: Duplicate card within Player 1."},
        {"AsKh", "AsQd", "", "Error: Duplicate card in Player 2."},
        {"AhAs", "KdKc", "Ah2c3d", "Error: Board card in player hand."},
        {"AhAs", "A*", "", "Error: Player 2 Invalid Description - A*. "},
        {"AsKhQ", "KdKc", "", "Error: Player 1 Card Token - AsKhQ. "},
    };
    for (const auto& c : cases)
    {
        boxes().clear();
        type(m_panel->hand(0), c.line1);
        type(m_panel->hand(1), c.line2);
        type(m_panel->board(), c.board);
        calculate();
        pumpEvents(10);
        // Fatal because the next line reads the first box. The streamed message tells which row of
        // the table failed.
        ASSERT_EQ(1u, boxes().size()) << c.message;
        // Compared by prefix, so any text that follows the listed part is left open.
        EXPECT_TRUE(boxes()[0].message.StartsWith(c.message)) << boxes()[0].message;
        EXPECT_FALSE(m_panel->calculating());
        EXPECT_EQ(vnEquityCalculator::kCalculate, m_panel->calculateButton()->GetLabel());
    }
}

TEST_F(GuiEquityCalculator, TypedCardsLeaveTheGridAndComeBackWithUndo)
{
    type(m_panel->hand(0), "AhKh");
    EXPECT_FALSE(cardShown("Ah"));
    EXPECT_FALSE(cardShown("Kh"));
    EXPECT_TRUE(cardShown("Qh"));
    // With a comma after the hand, Ah is back on the grid although the field still contains it.
    type(m_panel->hand(0), "AhKh,");
    EXPECT_TRUE(cardShown("Ah"));
    EXPECT_TRUE(m_panel->undoButton()->IsEnabled());
    // Clear All is one step back.
    type(m_panel->board(), "2c3c4c");
    wxCommandEvent clearAll(wxEVT_BUTTON, vnEquityCalculator::ID_CLEAR_ALL);
    m_panel->GetEventHandler()->ProcessEvent(clearAll);
    EXPECT_TRUE(m_panel->hand(0)->GetValue().empty());
    m_panel->undoLast();
    EXPECT_EQ("AhKh,", m_panel->hand(0)->GetValue());
    EXPECT_EQ("2c3c4c", m_panel->board()->GetValue());
    // The undo restores the grid along with the texts: the board's 2c is hidden again, not just
    // written back to its field.
    EXPECT_FALSE(cardShown("2c"));
}

TEST_F(GuiEquityCalculator, ABoardOfMoreThanFiveCardsIsUndoneWithABeep)
{
    type(m_panel->board(), "Ah Kd Qc Js 9h");
    // Five cards are already there, so one more character is too much. The field falls back to the
    // five cards without the typed spaces, which is why the expected text differs from the one
    // typed above.
    m_panel->board()->AppendText("8");
    pumpEvents(20);
    EXPECT_EQ("AhKdQcJs9h", m_panel->board()->GetValue());
}

TEST_F(GuiEquityCalculator, ClosingDuringACalculationWaitsForItsEnd)
{
    // One range against two random hands is a long calculation, so it is still running when the
    // window is asked to close.
    type(m_panel->hand(0), "AA");
    type(m_panel->hand(1), "Random");
    type(m_panel->hand(2), "Random");
    type(m_panel->dead(), "2c");
    calculate();
    ASSERT_TRUE(m_panel->calculating());
    // From here on the pointer serves as an address to look up in the list of top-level windows.
    // After the wait the window may be deleted, so it must not be dereferenced.
    wdEquityCalculator* window = m_window;
    // Close(false) lets the window veto, and false means that it did. The window stays in the list
    // for now and leaves it without a second request once the calculation has ended.
    EXPECT_FALSE(window->Close(false));
    pumpEvents(10);
    EXPECT_NE(wxNOT_FOUND, wxTopLevelWindows.IndexOf(window));
    ASSERT_TRUE(pumpUntil([window] { return wxTopLevelWindows.IndexOf(window) == wxNOT_FOUND; }, 120000));
    // Tells TearDown that there is no window left to destroy.
    m_window = nullptr;
    EXPECT_TRUE(boxes().empty());
}

TEST_F(GuiEquityCalculator, ToolsMenuOpensAFreshCalculator)
{
    // Resets both sets of services to their defaults, so the menu entry does not run a replacement
    // left by another test. The same is done at the end for the tests that follow.
    WindowMain::services() = WindowMain::Services();
    mainMenuServices() = MainMenuServices();
    auto* main = new WindowMain(nullptr, "Velvane 4");
    main->initMenu();
    wxMenuItem* entry = main->GetMenuBar()->FindItem(MainMenuId::ToolsEqCalc);
    ASSERT_NE(nullptr, entry);
    EXPECT_TRUE(entry->IsEnabled());
    wxCommandEvent event(wxEVT_MENU, MainMenuId::ToolsEqCalc);
    event.SetEventObject(main);
    main->ProcessWindowEvent(event);
    pumpEvents(50);
    wdEquityCalculator* opened = nullptr;
    // The fixture's own calculator is in the same list and has to be passed over, or the test
    // would find it instead of the window the menu opened.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* calc = dynamic_cast<wdEquityCalculator*>(window); calc && calc != m_window)
            opened = calc;
    ASSERT_NE(nullptr, opened);
    EXPECT_TRUE(opened->IsShown());
    // Counts the fixture's window and the new one. After the new one is destroyed and the pending
    // deletion has run, the count is back to 1.
    EXPECT_EQ(2, wdEquityCalculator::m_instances);
    ASSERT_TRUE(opened->panel()->valid());
    for (int i = 0; i < vnEquityCalculator::kLines; ++i)
        EXPECT_TRUE(opened->panel()->hand(i)->GetValue().empty());
    EXPECT_EQ(CALC_HOLDEM, opened->panel()->game());
    opened->Destroy();
    main->Destroy();
    pumpEvents(50);
    EXPECT_EQ(1, wdEquityCalculator::m_instances);
    WindowMain::services() = WindowMain::Services();
    mainMenuServices() = MainMenuServices();
}

TEST_F(GuiEquityCalculator, ExportAllWritesEveryLine)
{
    type(m_panel->hand(0), "AhKh");
    type(m_panel->hand(2), "QQ+");
    const wxString path = m_app.file("all.xml");
    m_files.push_back(path);
    m_panel->exportCards(true);
    // The whole file is compared, line ends included. Empty lines are written as empty elements,
    // so the file has players 0 to 9 whatever was filled in.
    wxString expected = "<?xml version=\"1.0\"?>\r\n"
                        "<Velvane version=\"4.18.14\" filetype=\"rangesnapshot\" rversion=\"1.0\" game=\"Holdem\">\r\n"
                        "\t<C player=\"0\">AhKh</C>\r\n\t<C player=\"1\"></C>\r\n\t<C player=\"2\">QQ+</C>\r\n";
    for (int i = 3; i < 10; ++i)
        expected += wxString::Format("\t<C player=\"%d\"></C>\r\n", i);
    expected += "</Velvane>\r\n";
    EXPECT_EQ(expected, readBytes(path));

    // Import of the file into a cleared window brings the lines back.
    wxCommandEvent clearAll(wxEVT_BUTTON, vnEquityCalculator::ID_CLEAR_ALL);
    m_panel->GetEventHandler()->ProcessEvent(clearAll);
    m_files.push_back(path);
    EXPECT_TRUE(m_panel->importCards(true));
    EXPECT_EQ("AhKh", m_panel->hand(0)->GetValue());
    EXPECT_EQ("QQ+", m_panel->hand(2)->GetValue());
    // Imported cards leave the grid just as typed ones do.
    EXPECT_FALSE(cardShown("Ah"));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(GuiEquityCalculator, ExportLineAndImportLineMoveOneLine)
{
    type(m_panel->hand(3), "JJ");
    type(m_panel->hand(6), "AsKs");
    const wxString path = m_app.file("line.xml");
    // With false as argument, export and import work on the current line, so it has to be set
    // before each of them.
    m_panel->setCurrentLine(3);
    m_files.push_back(path);
    m_panel->exportCards(false);
    // The file keeps the line's own number, 3, and the match up to the closing tag shows that no
    // other line follows it.
    EXPECT_TRUE(readBytes(path).Contains("\t<C player=\"3\">JJ</C>\r\n</Velvane>"));
    m_panel->setCurrentLine(6);
    m_files.push_back(path);
    EXPECT_TRUE(m_panel->importCards(false));
    EXPECT_EQ("JJ", m_panel->hand(6)->GetValue());
    EXPECT_EQ("JJ", m_panel->hand(3)->GetValue());
    // Cancelling the dialog changes nothing.
    EXPECT_FALSE(m_panel->importCards(false));
}

TEST_F(GuiEquityCalculator, AFileOfAnotherKindChangesNoLine)
{
    type(m_panel->hand(0), "AhKh");
    const wxString path = m_app.file("other.xml");
    wxFile(path, wxFile::write).Write(wxString("<?xml version=\"1.0\"?>\r\n<Velvane filetype=\"hud\">\r\n"
                                              "\t<C player=\"0\">QQ</C>\r\n</Velvane>\r\n"));
    m_files.push_back(path);
    EXPECT_FALSE(m_panel->importCards(true));
    EXPECT_EQ("AhKh", m_panel->hand(0)->GetValue());
    // The refusal is silent; the caller learns of it from the return value.
    EXPECT_TRUE(boxes().empty());
}

TEST_F(GuiEquityCalculator, ASnapshotThatCannotBeWrittenIsReported)
{
    type(m_panel->hand(0), "AhKh");
    // The folder is not created, so the file cannot be opened for writing.
    const wxString path = m_app.file("missing-folder/snap.xml");
    m_files.push_back(path);
    m_panel->exportCards(true);
    ASSERT_EQ(1u, boxes().size());
    EXPECT_TRUE(boxes()[0].message.Contains(path)) << boxes()[0].message;
    EXPECT_FALSE(wxFileExists(path));
}

namespace
{
// A poker client whose lobby the test opens and closes.
class LobbySite : public FakeConfigSites::Site
{
public:
    LobbySite() : Site(9701, "LobbySite") {}
    bool isLobbyOpen() override { return lobbyOpen.load(); }
    // Atomic, so the test may change it while another thread asks for the lobby state.
    std::atomic<bool> lobbyOpen{false};
};
} // namespace

TEST_F(GuiEquityCalculator, AnOpenPokerLobbyLocksTheWindowUntilItCloses)
{
    auto* site = new LobbySite;
    SiteInterfaceManager::sm_inst.addInterface(site);
    // The fixture's window was built with the normal refresh interval, so it is replaced by one
    // built while the short interval is set. The old interval is restored right after the
    // constructor, which keeps the change away from later windows.
    m_window->Destroy();
    pumpEvents(20);
    const int previous = vnEquityCalculator::setRefreshInterval(30);
    m_window = new wdEquityCalculator(nullptr, CALC_HOLDEM, Array<wxString>(), "", "");
    vnEquityCalculator::setRefreshInterval(previous);
    m_window->Show();
    m_panel = m_window->panel();
    // Gives the refresh time to run with the lobby closed: a registered site alone must neither
    // lock the window nor bring up a message.
    pumpEvents(100);
    EXPECT_FALSE(m_panel->locked());
    EXPECT_TRUE(boxes().empty());

    site->lobbyOpen = true;
    ASSERT_TRUE(pumpUntil([this] { return m_panel->locked(); }));
    pumpEvents(20);
    EXPECT_EQ("Equity Calculator disabled. Please close all poker sites.", m_window->GetTitle());
    EXPECT_FALSE(m_panel->IsEnabled());
    EXPECT_FALSE(m_panel->hand(0)->IsEnabled());
    ASSERT_EQ(1u, boxes().size());
    EXPECT_EQ("Equity Calculator is disabled due to possible site TOS violation. Please close all poker sites to "
              "enable.",
              boxes()[0].message);

    site->lobbyOpen = false;
    ASSERT_TRUE(pumpUntil([this] { return !m_panel->locked(); }));
    pumpEvents(20);
    EXPECT_EQ("Equity Calculator", m_window->GetTitle());
    EXPECT_TRUE(m_panel->IsEnabled());
    EXPECT_TRUE(m_panel->hand(0)->IsEnabled());
    // One box for locking and one for unlocking: the message belongs to the change of state and is
    // not repeated at every refresh.
    ASSERT_EQ(2u, boxes().size());
    EXPECT_EQ("Equity Calculator Enabled.", boxes()[1].message);
}

namespace
{
// Asks for a modal dialog because the callers end it with EndModal, which needs a running modal
// loop.
wdHandRangeSelect* openRangeDialog()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wdHandRangeSelect*>(window); dialog && dialog->IsModal())
            return dialog;
    return nullptr;
}
} // namespace

TEST_F(GuiEquityCalculator, TheRangeDialogStartsFromTheLineAndWritesItsSelectionBack)
{
    type(m_panel->hand(1), "AK");
    m_panel->setCurrentLine(1);
    wxString preselected;
    double pct = -1;
    // The percentage belongs to the line and is not worked out from its text: AK is 16 of 1326
    // combinations, about 1.2%, yet the line starts at 15.
    EXPECT_DOUBLE_EQ(15.0, m_panel->rangePct(1));
    // Has to be queued before the menu event, since that call does not return until the dialog is
    // closed. The dialog's own event loop runs the lambda, which reads the selection and ends the
    // dialog. The captured locals are still alive then.
    wxTheApp->CallAfter([&] {
        wdHandRangeSelect* dialog = openRangeDialog();
        ASSERT_NE(nullptr, dialog);
        preselected = dialog->getStringSelectedDescs();
        pct = dialog->getRangePct();
        dialog->EndModal(wxID_OK);
    });
    wxCommandEvent menu(wxEVT_MENU, vnEquityCalculator::ID_MENU_RANGE);
    m_panel->GetEventHandler()->ProcessEvent(menu);
    EXPECT_TRUE(preselected.Contains("AKs")) << preselected;
    EXPECT_TRUE(preselected.Contains("AKo")) << preselected;
    EXPECT_DOUBLE_EQ(pct, m_panel->rangePct(1));
    const wxString line = m_panel->hand(1)->GetValue();
    EXPECT_FALSE(line.empty());
    // The dialog was accepted unchanged, so the line gets the short form of the very selection it
    // opened with.
    EXPECT_EQ(Hand::abbreviate(preselected), line);

    // Cancel on a "Random" line leaves it as it was.
    type(m_panel->hand(2), "Random");
    m_panel->setCurrentLine(2);
    wxTheApp->CallAfter([&] {
        wdHandRangeSelect* dialog = openRangeDialog();
        ASSERT_NE(nullptr, dialog);
        dialog->EndModal(wxID_CANCEL);
    });
    m_panel->GetEventHandler()->ProcessEvent(menu);
    EXPECT_EQ("Random", m_panel->hand(2)->GetValue());
}

namespace
{
// SetSelection sends no event, so the combo box event is sent by hand with the same index. The
// CALC_ constant doubles as the list position, so the order of the list has to follow the
// constants.
void selectGame(vnEquityCalculator* panel, int game)
{
    panel->gameList()->SetSelection(game);
    wxCommandEvent event(wxEVT_COMBOBOX, vnEquityCalculator::ID_GAME);
    event.SetInt(game);
    panel->GetEventHandler()->ProcessEvent(event);
}
} // namespace

TEST_F(GuiEquityCalculator, TheGameSwitchKeepsOmahaHandsAndClearsTheRest)
{
    type(m_panel->hand(0), "AhKhQdJd");
    type(m_panel->hand(1), "2c3c4d5d");
    // The four-card hands were typed under Hold'em and already fit Omaha, so they survive this
    // switch and the one to hi-lo. Going back to Hold'em clears them.
    selectGame(m_panel, CALC_OMAHA_HI);
    EXPECT_EQ(CALC_OMAHA_HI, m_panel->game());
    EXPECT_EQ("AhKhQdJd", m_panel->hand(0)->GetValue());
    selectGame(m_panel, CALC_OMAHA_HILO);
    EXPECT_EQ("2c3c4d5d", m_panel->hand(1)->GetValue());
    selectGame(m_panel, CALC_HOLDEM);
    EXPECT_TRUE(m_panel->hand(0)->GetValue().empty());
    type(m_panel->hand(0), "AhKh");
    type(m_panel->board(), "2s3s4s");
    // A two-card hand is no Omaha hand, so it is cleared, and the board goes with it.
    selectGame(m_panel, CALC_OMAHA_HI);
    EXPECT_TRUE(m_panel->hand(0)->GetValue().empty());
    EXPECT_TRUE(m_panel->board()->GetValue().empty());
}

TEST_F(GuiEquityCalculator, TwoOmahaHandsOnAFlopAreCalculated)
{
    selectGame(m_panel, CALC_OMAHA_HI);
    // Spaces between the cards are accepted. Eight hole cards and three board cards leave 41, so
    // there are 820 turn and river pairs.
    type(m_panel->hand(0), "Ac Ad 2c 3d");
    type(m_panel->hand(1), "KsKh5s6h");
    type(m_panel->board(), "Qd7h8c");
    calculate();
    ASSERT_TRUE(pumpUntil([this] { return idle(); }, 120000));
    pumpEvents(20);
    const double first = percent(m_panel->result(0)->GetLabel());
    const double second = percent(m_panel->result(1)->GetLabel());
    EXPECT_GT(first, 0.0) << m_panel->result(0)->GetLabel();
    EXPECT_GT(second, 0.0) << m_panel->result(1)->GetLabel();
    EXPECT_NEAR(100.0, first + second, 1.0);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(GuiEquityCalculator, OmahaRequestsRefuseBadLinesAndWriteRangesBack)
{
    selectGame(m_panel, CALC_OMAHA_HI);
    // The first and fourth rows hold the same three cards: with spaces they fail as a description,
    // without them as a card token.
    const struct
    {
        const char* line1;
        const char* line2;
        const char* board;
        const char* message;
    } cases[] = {
        {"Ac Ad 2c", "KsKh5s6h", "", "Error: Player 1 Invalid Description. "},
        {"AcAc2c3d", "KsKh5s6h", "", "Error: Duplicate card within Player 1."},
        {"AcAd2c3d", "AcKs5h6d", "", "Error: Duplicate card in Player 2."},
        {"AcAd2c", "KsKh5s6h", "", "Error: Player 1 Card Token - AcAd2c. "},
        {"AcAd2c3d", "KsKh5s6h", "*o7h8c", "Invalid Board."},
        {"AcAd2c3d", "KsKh5s6h", "Ac7h8c", "Error: Board card in player hand."},
        {"AcAd2c3d", "", "", "At least 2 players must have cards."},
    };
    for (const auto& c : cases)
    {
        boxes().clear();
        type(m_panel->hand(0), c.line1);
        type(m_panel->hand(1), c.line2);
        type(m_panel->board(), c.board);
        calculate();
        pumpEvents(10);
        ASSERT_EQ(1u, boxes().size()) << c.message;
        EXPECT_TRUE(boxes()[0].message.StartsWith(c.message)) << boxes()[0].message;
        EXPECT_FALSE(m_panel->calculating());
    }
    // A list of hands becomes a range text in its field even when the request fails.
    boxes().clear();
    type(m_panel->hand(0), "AcAd2c3d, KsKh5s6h");
    type(m_panel->hand(1), "range[pct:100]");
    type(m_panel->board(), "");
    // The doubled dead card makes the request fail, yet both lines have been rewritten by then. So
    // the lines are converted before the dead cards are refused, and the keywords of a typed range
    // come back in capitals.
    type(m_panel->dead(), "2c2c");
    calculate();
    pumpEvents(10);
    ASSERT_EQ(1u, boxes().size());
    EXPECT_EQ("Error: Duplicate card within dead cards.", boxes()[0].message);
    EXPECT_EQ("RANGE[H:AcAd2c3d,KsKh5s6h]", m_panel->hand(0)->GetValue());
    EXPECT_EQ("RANGE[PCT:100]", m_panel->hand(1)->GetValue());
}
