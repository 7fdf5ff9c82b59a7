// The ICM quiz in a real main window: Tools > ICM > Quiz with the parameters dialog, the
// quiz window's title and answers, the site's name hidden, ties graded as fold, the end of
// the quiz opening the results, the close question, the aspect ratio while dragging, and
// the suspension while a poker client's lobby is open (a site of the test's own).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <vector>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>

#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnNotifier.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Icm/ICMTestParams.h"
#include "Gui/Icm/ICMTestResults.h"
#include "Gui/Icm/OppModelEditor.h"
#include "Gui/Icm/Replayer/vnICMTestReplayer.h"
#include "Gui/Icm/Replayer/wfICMTestReplayer.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Icm/OppModel.h"
#include "Core/Settings/ApplicationOptions.h"
#include "Gui/WindowMain.h"
#include "Gui/WindowMainMenuIds.h"
#include "MessageDialogDriver.h"
#include "RangesGuiFixture.h"
#include "Sites/ProgramSites.h"
#include "Support/TestSupport.h"

namespace
{
// XML handed to TourneyDetect before each test. Its NAME is the text that quiz() gives to
// setStructure() and that ends the expected window titles, and its payouts match the default
// prizes in quiz(), so a change here must be followed in those places.
const char* const kStructures =
    "<site name=\"Private\">"
    "<t NAME=\"Nine\" RULES=\"entrants='9';starting_chips='1500';\" TABLES=\"1\" SEATS=\"9\" SPEED=\"T\" "
    "BUYIN=\"10.00\" FEE=\"1.00\" FLAGS=\"SNG\">50.00%,30.00%,20.00%</t>"
    "</site>";

// A poker client whose lobby the test opens and closes. The registry keeps what it is
// given for the life of the process, so the site is added once and left closed.
std::atomic<bool> g_lobbyOpen{false};

// Only isLobbyOpen() can change its answer, through g_lobbyOpen; the rest returns fixed or empty
// values. With the flag false, the site can stay registered during the other tests without holding
// up their quizzes.
class LobbySite : public SiteInterface
{
public:
    int getSiteID() override { return 9901; }
    wxString getSiteAbbr() override { return "LOBBY"; }
    // The refusal test looks for this exact text in front of " detected open" in the log.
    wxString getSiteName() override { return "Lobby Test Site"; }
    SmartPointer<HandHistory> getHandHistory() override { return SmartPointer<HandHistory>(); }
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override { return SmartPointer<HandHistoryFeeder>(); }
    bool autoStartSuggestion() override { return false; }
    wxWindow* getConfiguration(wxWindow*) override { return nullptr; }
    bool isLobbyOpen() override { return g_lobbyOpen.load(); }
};

void registerLobbySite()
{
    // The initialiser of a function-local static runs once in the process, so SetUp can call this
    // for every test without registering a second lobby site.
    static const bool added = [] {
        SiteInterfaceManager::sm_inst.addInterface(new LobbySite());
        return true;
    }();
    (void)added;
}

wdICMTestResults* resultsWindow()
{
    // wxWidgets queues a destroyed top-level window and deletes it later from the event loop, so
    // it can still be in this list. Windows already being deleted are skipped, or a test could
    // take a dying window for a live one.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* results = dynamic_cast<wdICMTestResults*>(window))
            if (!results->IsBeingDeleted())
                return results;
    return nullptr;
}

// Counts where resultsWindow() stops at the first match, so a test can tell one results window
// from two.
int resultsWindowCount()
{
    int count = 0;
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<wdICMTestResults*>(window) && !window->IsBeingDeleted())
            ++count;
    return count;
}

int quizWindowCount()
{
    int count = 0;
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<wfICMTestReplayer*>(window) && !window->IsBeingDeleted())
            ++count;
    return count;
}
} // namespace

// The shipped range and opponent models in the test's own folders, every site of the
// program and the lobby site registered, the program's notifier watched, and a real main
// window with its menus (the services of the main window empty).
class GuiICMQuiz : public RangesGuiFixture
{
protected:
    void SetUp() override
    {
        // Set before the base class has decided whether the test is skipped, which is why TearDown
        // clears the texts on its skipped path too.
        TourneyDetect::setRuleTexts(kStructures, wxString());
        RangesGuiFixture::SetUp();
        // A skip inside the base SetUp() returns only from that function, so this one has to check
        // for itself and stop before it builds windows.
        if (IsSkipped())
            return;
        wdICMOppModel::resetForTests();
        // The folder must exist before the loop below, because wxCopyFile does not create
        // directories.
        vnMkPath(wdICMOppModel::systemFolder());
        // A failed copy leaves SetUp at once, while m_window is still null. GoogleTest runs
        // TearDown even then, so TearDown tests the pointer before using it.
        for (const char* name : {"Tight", "Average", "Loose"})
            ASSERT_TRUE(wxCopyFile(wxString(VN_SOURCE_DIR "/Data/ICM/OpponentModels/") + name + ".xml",
                                   wdICMOppModel::systemFolder() + name + ".xml"));
        ProgramSites::registerAll();
        registerLobbySite();
        g_lobbyOpen = false;
        // The program's notifier popup, watched.
        m_previousNotifier =
            CoreHooks::setNotifier([this](wxWindow* top, int id, const wxString& html, int ms, int placement, int value) {
                // The three vectors grow together, so the same index describes one notice: its
                // text, its duration and its placement.
                m_notes.push_back(html);
                m_noteTimes.push_back(ms);
                m_notePlacements.push_back(placement);
                // The real popup is still created after the recording. No pointer to it is kept
                // here; TearDown finds the popups through vnNotifier::getNotifiers().
                new vnNotifier(top, id, html, ms, placement, value);
            });
        // Both calls return references to objects that outlive a test, so they are emptied before
        // the window is built and again in TearDown.
        WindowMain::services() = WindowMain::Services();
        mainMenuServices() = MainMenuServices();
        m_window = new WindowMain(nullptr, "Velvane 4");
        m_window->initMenu();
    }

    // Takes things down from the top: quiz, results, main window, then popups and shared state.
    // The event pumping between the steps lets queued deletions happen while the objects they may
    // refer to are still there.
    void TearDown() override
    {
        if (IsSkipped())
        {
            TourneyDetect::setRuleTexts(wxString(), wxString());
            return;
        }
        g_lobbyOpen = false;
        // Uses destroy() and not Close(), because closing a running quiz asks a question, and no
        // test is left to answer it.
        if (wfICMTestReplayer* quiz = wfICMTestReplayer::get())
            quiz->destroy();
        for (wxWindow* window : wxTopLevelWindows)
            if (dynamic_cast<wdICMTestResults*>(window))
                window->Destroy();
        pumpEvents(20);
        if (m_window)
            m_window->Destroy();
        pumpEvents(20);
        // The flag belongs to the whole process. Clearing it lets the next test begin in a program
        // that is not exiting, even when this one closed the main window.
        ApplicationOptions::isExiting(false);
        WindowMain::services() = WindowMain::Services();
        mainMenuServices() = MainMenuServices();
        for (vnNotifier* open : vnNotifier::getNotifiers())
            open->Destroy();
        pumpEvents(5);
        // The watching function captured this fixture, so it must be replaced before the fixture
        // is gone. The popups it made are destroyed just above.
        CoreHooks::setNotifier(m_previousNotifier);
        wdICMOppModelEditor::destroy();
        wdICMOppModel::resetForTests();
        RangesGuiFixture::TearDown();
        TourneyDetect::setRuleTexts(wxString(), wxString());
    }

    // A main window started as the program starts it (without a database), in place of the
    // bare one.
    void readyMainWindow()
    {
        // The bare window from SetUp is destroyed and the events are pumped before a new one is
        // made, so that two main windows do not overlap. After a successful closeMainWindow() the
        // pointer is null and there is nothing to destroy.
        if (m_window)
            m_window->Destroy();
        pumpEvents(10);
        Options::setBoolean("General", "FirstRun", false);
        m_window = new WindowMain(nullptr, "Velvane 4");
        m_window->startWithoutDatabase();
        ASSERT_TRUE(m_window->init());
        pumpEvents(10);
    }

    // Closes the main window as the user does; true when it went.
    bool closeMainWindow()
    {
        // Close() only sends a close event, which a handler may refuse. Whether the window went is
        // therefore read from WindowMain::get() after the pumping, which gives a queued deletion
        // time to happen.
        m_window->Close();
        pumpEvents(30);
        if (WindowMain::get() != nullptr)
            return false;
        // The window has been deleted, so the pointer is cleared; otherwise TearDown or
        // readyMainWindow() would call Destroy() on freed memory.
        m_window = nullptr;
        return true;
    }

    // A command as the menu bar sends it.
    void command(int id)
    {
        // The event is handled before this returns, including the whole modal run of a dialog it
        // opens. A test that wants to answer such a dialog must queue its reply with CallAfter
        // first.
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_window);
        m_window->ProcessWindowEvent(event);
    }

    // A quiz window with its parameters set as the dialog would set them: 9 seats, the
    // structure "Nine", every hero hand from a short list, 100/200 blinds.
    wfICMTestReplayer* quiz(int hands, int minPlayers = 4, int maxPlayers = 4, int entrants = 9,
                            Array<double> prizes = {})
    {
        // Opens and fills the window but does not start the quiz. The test calls startTest()
        // itself, after any further setting up.
        wfICMTestReplayer* window = wfICMTestReplayer::open();
        vnICMTestReplayer* engine = window->engine();
        // An empty list means the default payouts, which are those of the structure "Nine". The
        // tie test passes its own list.
        if (prizes.isEmpty())
        {
            prizes.add(50);
            prizes.add(30);
            prizes.add(20);
        }
        engine->setPrizes(prizes);
        engine->setNumHands(hands);
        // At least nine seats whatever the number of players: with maxPlayers 4 this gives 9, and
        // only a value above 9 would raise it.
        engine->setSeats(std::max(9, maxPlayers));
        engine->setEntrants(entrants);
        engine->setStartingChips(1500);
        engine->setStructure("Nine");
        engine->setPreferredSeat(-1);
        engine->setHeroPosition(ICMQuiz::POS_BUTTON);
        engine->setMinPlayers(minPlayers);
        engine->setMaxPlayers(maxPlayers);
        // One call for each hand, so quiz(20) sets the blinds twenty times, always 100/200 with a
        // last argument of 0.
        for (int i = 0; i < hands; ++i)
            engine->setBlindStructure(100, 200, 0);
        Array<wxString> cards;
        for (const char* hand : {"AsKd", "7c2d", "QhQd", "Ts9s"})
            cards.add(hand);
        // Replaces the engine's hero hands with four fixed ones, so the deals are drawn from a
        // small known set.
        engine->m_arrHeroHands = cards;
        // The names must be among the model files that SetUp copied, which are Tight, Average and
        // Loose.
        Array<wxString> models;
        models.add("Tight");
        models.add("Loose");
        engine->m_arrOppModels = models;
        return window;
    }

    // Sends the button's event straight to the engine and returns when it has been handled. The
    // button itself takes no part, so a hidden or disabled one would not stop the click;
    // buttonsOn() and buttonsOff() check that side.
    static void click(vnICMTestReplayer* engine, int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(engine);
        engine->GetEventHandler()->ProcessEvent(event);
    }

    // Delivers the refresh timer's event by hand, so a test controls how many refreshes happen and
    // does not wait for the interval.
    static void tick(wfICMTestReplayer* window)
    {
        wxTimerEvent event(window->refreshTimer());
        window->GetEventHandler()->ProcessEvent(event);
    }

    // True only when Push, Fold and Quit all exist and are both enabled and shown.
    static bool buttonsOn(vnICMTestReplayer* engine)
    {
        bool on = true;
        for (int id : {vnICMTestReplayer::ID_PUSH, vnICMTestReplayer::ID_FOLD, vnICMTestReplayer::ID_QUIT})
        {
            vnImageButton* button = engine->quizButton(id);
            on = on && button && button->IsEnabled() && button->IsShown();
        }
        return on;
    }
    // Not the opposite of buttonsOn(). If one button is shown but disabled, or is missing, both
    // functions return false, so a half-changed state fails either check.
    static bool buttonsOff(vnICMTestReplayer* engine)
    {
        bool off = true;
        for (int id : {vnICMTestReplayer::ID_PUSH, vnICMTestReplayer::ID_FOLD, vnICMTestReplayer::ID_QUIT})
        {
            vnImageButton* button = engine->quizButton(id);
            off = off && button && !button->IsEnabled() && !button->IsShown();
        }
        return off;
    }

    // Null before SetUp has built the window and after closeMainWindow() has succeeded. wxWidgets
    // deletes the window, so this is a plain pointer.
    WindowMain* m_window = nullptr;
    CoreHooks::NotifierFn m_previousNotifier;
    std::vector<wxString> m_notes;
    std::vector<int> m_noteTimes;
    std::vector<int> m_notePlacements;
};

TEST_F(GuiICMQuiz, TheMenuOpensOneQuizFromTheParametersAndTheModelEditorWaits)
{
    // OK on the parameters dialog from inside its modal run.
    bool dialogSeen = false;
    // Queued before the command is sent, because command() does not return until the modal dialog
    // has ended. The dialog's own event loop runs this function, which fills in the form and
    // presses OK.
    wxTheApp->CallAfter([&dialogSeen] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* params = dynamic_cast<wdICMTestParams*>(window))
            {
                dialogSeen = true;
                // ChangeValue sets the text without sending a change event. The 20 comes back
                // below in the title and in the number of result records.
                params->numHandsText()->ChangeValue("20");
                wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                ok.SetEventObject(params);
                params->GetEventHandler()->ProcessEvent(ok);
            }
    });
    command(MainMenuId::ToolsICMTest);
    ASSERT_TRUE(dialogSeen);
    wfICMTestReplayer* window = wfICMTestReplayer::get();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(window->GetTitle(), "ICM Quiz Hand 1 of 20 - Nine");
    EXPECT_EQ(window->engine()->m_arrResults.getCount(), 20);
    EXPECT_TRUE(buttonsOn(window->engine()));
    EXPECT_TRUE(window->refreshTimer().IsRunning());
    EXPECT_EQ(window->refreshTimer().GetInterval(), wfICMTestReplayer::kRefreshMs);

    // The second time the open quiz is shown again, without a dialog.
    window->Hide();
    bool secondDialog = false;
    // If a dialog did open, cancelling it lets command() return, so the test fails on the check
    // below and does not hang in the modal loop.
    wxTheApp->CallAfter([&secondDialog] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* params = dynamic_cast<wdICMTestParams*>(w))
            {
                secondDialog = true;
                params->EndModal(wxID_CANCEL);
            }
    });
    command(MainMenuId::ToolsICMTest);
    // With no dialog there is no nested event loop, so the queued function runs here. It must run
    // before the test ends, because it holds a reference to the local secondDialog.
    pumpEvents(5);
    EXPECT_FALSE(secondDialog);
    EXPECT_EQ(quizWindowCount(), 1);
    EXPECT_TRUE(window->IsShown());

    // The models stay as they are while the quiz draws from them.
    command(MainMenuId::ConfigureICMOppModelEdit);
    wdICMOppModelEditor* editor = wdICMOppModelEditor::existing();
    // Either outcome is accepted: no editor was created, or one exists but is not shown.
    EXPECT_TRUE(editor == nullptr || !editor->IsShown());
}

TEST_F(GuiICMQuiz, AnOpenClientRefusesTheQuizFromTheMenu)
{
    // Opened before the command, since the menu command itself makes the check: no quiz window is
    // created and no timer tick is needed.
    g_lobbyOpen = true;
    command(MainMenuId::ToolsICMTest);
    EXPECT_EQ(wfICMTestReplayer::get(), nullptr);
    const std::vector<wxString> texts = boxTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "ICM Quiz is disabled due to possible site TOS violation. Please close all poker sites "
                        "before starting the test.");
    const std::vector<wxString> tos = m_user->logged("TOS Violation");
    EXPECT_NE(std::find(tos.begin(), tos.end(), "Lobby Test Site detected open"), tos.end());
}

TEST_F(GuiICMQuiz, TheTitleCountsTheHandsAndTheSiteIsNotNamed)
{
    wfICMTestReplayer* window = quiz(20, 4, 4);
    window->startTest();
    vnICMTestReplayer* engine = window->engine();
    EXPECT_EQ(window->GetTitle(), "ICM Quiz Hand 1 of 20 - Nine");
    // An answer is stored in the current record and moves the quiz on at once, so the title
    // already counts hand 2 when the click returns.
    click(engine, vnICMTestReplayer::ID_PUSH);
    EXPECT_EQ(window->GetTitle(), "ICM Quiz Hand 2 of 20 - Nine");
    EXPECT_EQ(engine->m_arrResults[0].userAnswer, ICMQuiz::ANSWER_PUSH);

    // The generated text is a PokerStars history; the table does not say so.
    EXPECT_TRUE(engine->m_arrResults[5].snapshot.handText.Contains("PokerStars"));
    // Without this check an empty list would let the loop below pass without looking at a single
    // line.
    ASSERT_FALSE(engine->actionLines.isEmpty());
    for (const wxString& line : engine->actionLines)
        EXPECT_FALSE(line.Contains("PokerStars")) << line;
    ASSERT_NE(engine->actionLog, nullptr);
    EXPECT_FALSE(engine->actionLog->GetValue().Contains("PokerStars"));
    // Where a line or the hand's text names the site, it reads as the quiz.
    engine->actionLines[0] = "PokerStars Game #2: Tournament #1";
    // The name is planted twice, once before other words and once alone on the last line, to show
    // that each occurrence is replaced and the text around it is kept.
    engine->actionLog->SetValue("PokerStars Hand #2\nPokerStars");
    engine->removePokerStarsReference();
    EXPECT_EQ(engine->actionLines[0], "ICM Quiz Game #2: Tournament #1");
    EXPECT_EQ(engine->actionLog->GetValue(), "ICM Quiz Hand #2\nICM Quiz");

    // Every graded hand holds the hero's cards, blinds and analysis.
    const vnICMTestReplayer::results& first = engine->m_arrResults[0];
    EXPECT_EQ(first.nPlayers, 4);
    EXPECT_EQ(first.blinds, "100/200");
    EXPECT_EQ(first.cards.getCount(), 2);
    EXPECT_GT(first.stack, 0);
    EXPECT_FALSE(first.snapshot.pushNodes.isEmpty());
    // The comparison is strict, so a push has to be worth more than a fold. With 0.30 against 0.28
    // the answer is push; with 0.30 against 0.30 it is fold.
    EXPECT_EQ(first.correctAnswer, first.pushICM > first.foldICM ? ICMQuiz::ANSWER_PUSH : ICMQuiz::ANSWER_FOLD);
}

TEST_F(GuiICMQuiz, EqualEquitiesAreGradedAsFold)
{
    // Two entrants who both take half the pool: pushing and folding are worth the same.
    Array<double> equal;
    // With two entrants and 50 for either place, a player gets the same share whether he wins or
    // is knocked out, so no hand can make pushing better than folding.
    equal.add(50);
    equal.add(50);
    // Three hands with exactly two players, two entrants and the equal prizes. The seats stay at
    // nine.
    wfICMTestReplayer* window = quiz(3, 2, 2, 2, equal);
    window->startTest();
    vnICMTestReplayer* engine = window->engine();
    for (int hand = 0; hand < 3; ++hand)
    {
        SCOPED_TRACE(hand);
        // The record is read before the click, while its hand is the current one. The click then
        // moves on to the next hand, and the third click ends the quiz.
        const vnICMTestReplayer::results& record = engine->m_arrResults[hand];
        EXPECT_FALSE(record.errorHand);
        EXPECT_NEAR(record.pushICM, record.foldICM, 1e-9);
        // The line above allows a difference of up to 1e-9 between the two values, and the grade
        // must be fold all the same.
        EXPECT_EQ(record.correctAnswer, ICMQuiz::ANSWER_FOLD);
        click(engine, vnICMTestReplayer::ID_PUSH);
    }
}

TEST_F(GuiICMQuiz, TheLastAnswerHidesTheQuizAndOpensTheResults)
{
    wfICMTestReplayer* window = quiz(2);
    window->startTest();
    vnICMTestReplayer* engine = window->engine();
    click(engine, vnICMTestReplayer::ID_FOLD);
    // One of two hands is answered, so the quiz is still running and must not have opened its
    // results yet.
    EXPECT_EQ(resultsWindow(), nullptr);
    click(engine, vnICMTestReplayer::ID_PUSH);
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(buttonsOff(engine));
    EXPECT_FALSE(engine->quizRunning());
    wdICMTestResults* results = resultsWindow();
    ASSERT_NE(results, nullptr);
    // The engine keeps a pointer to the window it opened, and a later end of the quiz uses it to
    // show the same window again.
    EXPECT_EQ(engine->m_pResults, results);
    EXPECT_EQ(engine->m_arrResults[0].userAnswer, ICMQuiz::ANSWER_FOLD);
    EXPECT_EQ(engine->m_arrResults[1].userAnswer, ICMQuiz::ANSWER_PUSH);
    // Showing the quiz now shows the results.
    results->Hide();
    // show() is the quiz window's own method, not the Show() of wxWidgets: with the quiz over it
    // brings back the hidden results and leaves the quiz window hidden.
    window->show();
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(results->IsShown());
}

TEST_F(GuiICMQuiz, QuitAfterThreeHandsGivesThreeRowsAndKeepsEveryRecord)
{
    wfICMTestReplayer* window = quiz(10);
    window->startTest();
    vnICMTestReplayer* engine = window->engine();
    click(engine, vnICMTestReplayer::ID_PUSH);
    click(engine, vnICMTestReplayer::ID_FOLD);
    click(engine, vnICMTestReplayer::ID_PUSH);
    EXPECT_EQ(window->GetTitle(), "ICM Quiz Hand 4 of 10 - Nine");
    // Quit is pressed while the fourth hand waits for an answer, so three hands are answered, four
    // dealt and ten planned. The checks below tell these three numbers apart.
    click(engine, vnICMTestReplayer::ID_QUIT);
    wdICMTestResults* results = resultsWindow();
    ASSERT_NE(results, nullptr);
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(buttonsOff(engine));
    ASSERT_NE(results->grid(), nullptr);
    // The grid has rows for the answered hands only; the hand left open gets none.
    EXPECT_EQ(results->grid()->getRowCount(), 3);
    // Quitting does not shorten the array: all ten records remain, and those from index 3 on carry
    // ANSWER_NONE.
    ASSERT_EQ(engine->m_arrResults.getCount(), 10);
    const int answers[] = {ICMQuiz::ANSWER_PUSH, ICMQuiz::ANSWER_FOLD, ICMQuiz::ANSWER_PUSH};
    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(engine->m_arrResults[i].userAnswer, i < 3 ? answers[i] : ICMQuiz::ANSWER_NONE);
    }
    // The fourth hand was dealt and graded; the later ones were not.
    EXPECT_FALSE(engine->m_arrResults[3].snapshot.pushNodes.isEmpty());
    EXPECT_TRUE(engine->m_arrResults[4].snapshot.pushNodes.isEmpty());
    EXPECT_EQ(engine->m_arrResults[4].pushICM, 0);
}

TEST_F(GuiICMQuiz, ClosingAsksBeforeTheQuizIsLeft)
{
    wfICMTestReplayer* window = quiz(5);
    window->startTest();
    vnICMTestReplayer* engine = window->engine();

    // Sets the reply for the next message box and starts a new record of boxes, which is why the
    // counts below begin again after each call.
    answer({wxNO});
    window->Close();
    pumpEvents(5);
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0], "Do you want to quit this quiz?");
    EXPECT_EQ(m_answers->boxes[0].caption, "ICM Quiz");
    // No must leave everything as it was: window shown, quiz running, buttons usable and no
    // results opened.
    EXPECT_TRUE(window->IsShown());
    EXPECT_TRUE(engine->quizRunning());
    EXPECT_TRUE(buttonsOn(engine));
    EXPECT_EQ(resultsWindow(), nullptr);

    answer({wxYES});
    window->Close();
    pumpEvents(5);
    // Closing with Yes ends the quiz but keeps the window object, so the pointer stays valid and
    // get() still returns it.
    EXPECT_EQ(wfICMTestReplayer::get(), window); // kept, hidden, for reviews
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(engine->quizRunning());
    ASSERT_NE(resultsWindow(), nullptr);

    // A review is closed without a question: the window only hides.
    window->SetTitle("ICM Quiz Hand 1 REVIEW");
    window->Show();
    pumpEvents(10);
    // No reply is prepared, because no box is expected. If one came up it would be recorded, and
    // the check for an empty list would fail.
    answer({});
    window->Close();
    pumpEvents(5);
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(wfICMTestReplayer::get(), window);
    EXPECT_FALSE(window->IsShown());

    // The results window's destroy closes it for good.
    window->destroy();
    pumpEvents(10);
    EXPECT_EQ(wfICMTestReplayer::get(), nullptr);
}

TEST_F(GuiICMQuiz, TheMainWindowsCloseAsksAboutARunningQuizAndYesClosesItWithTheProgram)
{
    // Replaces the bare window from SetUp with one that has been through init(), so that the close
    // is tested on a started program.
    readyMainWindow();
    wfICMTestReplayer* window = quiz(5);
    window->startTest();
    vnICMTestReplayer* engine = window->engine();

    // No: the program stays and so does the quiz; the answer is the reason.
    answer({wxNO});
    // The quiz's No also stops the main window from closing. Both windows stay, so the same quiz
    // can be closed again below with the other answer.
    EXPECT_FALSE(closeMainWindow());
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0], "Do you want to quit this quiz?");
    EXPECT_EQ(wfICMTestReplayer::get(), window);
    EXPECT_TRUE(window->IsShown());
    EXPECT_TRUE(engine->quizRunning());
    EXPECT_EQ(resultsWindow(), nullptr);

    // Yes: the quiz ends and goes with the program, its results too.
    answer({wxYES});
    EXPECT_TRUE(closeMainWindow());
    // One box in all, although two windows close: the main window adds no question of its own to
    // the quiz's.
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0], "Do you want to quit this quiz?");
    pumpEvents(20);
    EXPECT_EQ(wfICMTestReplayer::get(), nullptr);
    EXPECT_EQ(quizWindowCount(), 0);
    EXPECT_EQ(resultsWindowCount(), 0);
}

TEST_F(GuiICMQuiz, OnceTheQuizIsOverTheMainWindowClosesItAndItsResultsWithoutAsking)
{
    for (const bool reviewing : {false, true})
    {
        SCOPED_TRACE(reviewing ? "a review shown" : "the results shown");
        // Needed in each round, since the round before ended with the main window closed. In the
        // first round it replaces the bare one from SetUp.
        readyMainWindow();
        wfICMTestReplayer* window = quiz(2);
        window->startTest();
        vnICMTestReplayer* engine = window->engine();
        click(engine, vnICMTestReplayer::ID_PUSH);
        click(engine, vnICMTestReplayer::ID_FOLD);
        wdICMTestResults* results = resultsWindow();
        ASSERT_NE(results, nullptr);
        if (reviewing)
        {
            // Brings the hidden quiz window back in review mode with the first hand, so the main
            // window now closes while both a quiz window and a results window exist.
            results->reviewHand(0);
            ASSERT_TRUE(window->reviewMode());
            ASSERT_TRUE(window->IsShown());
        }
        answer({});
        EXPECT_TRUE(closeMainWindow());
        EXPECT_TRUE(boxTexts().empty());
        pumpEvents(20);
        EXPECT_EQ(wfICMTestReplayer::get(), nullptr);
        EXPECT_EQ(resultsWindowCount(), 0);
    }
}

TEST_F(GuiICMQuiz, AQuizHasOneResultsWindowThatNeverOutlivesItsQuizWindow)
{
    wfICMTestReplayer* window = quiz(2);
    window->startTest();
    vnICMTestReplayer* engine = window->engine();
    click(engine, vnICMTestReplayer::ID_PUSH);
    click(engine, vnICMTestReplayer::ID_PUSH);
    wdICMTestResults* results = resultsWindow();
    ASSERT_NE(results, nullptr);

    // A second end of the quiz shows the results there are.
    results->Hide();
    // The quiz has already ended with its last answer. Ending it again must reuse the hidden
    // results window: the same pointer, a count of one, and shown again.
    engine->endQuiz();
    EXPECT_EQ(resultsWindowCount(), 1);
    EXPECT_EQ(engine->m_pResults, results);
    EXPECT_TRUE(results->IsShown());

    // Results destroyed without closing the quiz: the quiz forgets them and makes new ones.
    results->Destroy();
    // Destroy() leaves the deletion to the event loop, so the engine's pointer is checked only
    // after the events have been pumped.
    pumpEvents(10);
    EXPECT_EQ(engine->m_pResults, nullptr);
    window->show();
    engine->endQuiz();
    // The old pointer refers to a deleted window, so the new one is looked up before it is used
    // again.
    results = resultsWindow();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(engine->m_pResults, results);
    EXPECT_EQ(resultsWindowCount(), 1);

    // The quiz window going first takes its results with it.
    window->destroy();
    // Lets the queued deletions of both windows finish before they are counted.
    pumpEvents(20);
    EXPECT_EQ(wfICMTestReplayer::get(), nullptr);
    EXPECT_EQ(resultsWindowCount(), 0);
}

TEST_F(GuiICMQuiz, AThemeWithoutQuizButtonsGetsTheShippedOnes)
{
    // The user's own quiz theme: the shipped table without its quiz section.
    wxString xml = wxReadFile(Options::getDataDirectory() + "/Themes/Default/Replayer/Replayer.xml");
    ASSERT_TRUE(xml.Contains("<icmReplayer>"));
    const int from = xml.Find("<icmReplayer>");
    const int to = xml.Find("</icmReplayer>");
    // The cut below needs the closing tag to come after the opening one. This also rules out a
    // missing closing tag, for which Find returns -1.
    ASSERT_GT(to, from);
    // Joins the text before the opening tag to the text after the closing tag, which is 14
    // characters long. If the tags began at 100 and 300, this would keep Left(100) and Mid(314),
    // and the section would go with both its tags.
    xml = xml.Left(static_cast<size_t>(from)) + xml.Mid(static_cast<size_t>(to) + wxStrlen("</icmReplayer>"));
    const wxString folder = Options::getUserDirectory() + "/Themes/Bare/Replayer";
    ASSERT_TRUE(vnMkPath(folder));
    ASSERT_TRUE(wxWriteFile(folder + "/Replayer.xml", xml));
    const wxString guiSettings = Options::getConfigDirectory() + "/GuiSettings.cfg";
    // The value is the name of the folder made above. It is set before quiz() opens the window, so
    // the quiz starts with the bare theme.
    Options::setString("Theme", "Icm", "Bare", guiSettings);

    wfICMTestReplayer* window = quiz(2);
    window->startTest();
    vnICMTestReplayer* engine = window->engine();
    for (int id : {vnICMTestReplayer::ID_PUSH, vnICMTestReplayer::ID_FOLD, vnICMTestReplayer::ID_QUIT})
    {
        SCOPED_TRACE(id);
        vnImageButton* button = engine->quizButton(id);
        ASSERT_NE(button, nullptr);
        // A button may exist without a usable picture, so the image is checked as well as the
        // pointer.
        EXPECT_TRUE(button->getImage().IsOk());
    }
    EXPECT_TRUE(buttonsOn(engine));
    click(engine, vnICMTestReplayer::ID_FOLD);
    EXPECT_EQ(window->GetTitle(), "ICM Quiz Hand 2 of 2 - Nine");
    Options::setString("Theme", "Icm", "Default", guiSettings);
}

TEST_F(GuiICMQuiz, DraggingTheFrameKeepsTheTablesProportions)
{
    wfICMTestReplayer* window = quiz(1);
    window->startTest();
    EXPECT_GT(window->aspect(), 0.3);
    // The space taken by borders and title bar. The drag event carries the size of the whole frame
    // while the aspect applies to the client area, so this is added to or taken off wherever the
    // two meet.
    const wxSize decoration = window->GetSize() - window->GetClientSize();
    for (int width : {800, 1000, 1500})
    {
        SCOPED_TRACE(width);
        // The height of 200 is only a starting value. The width leads and the height must be
        // worked out from it: with an aspect of 0.5, a client width of 1000 would need a client
        // height of 500.
        wxSizeEvent event(wxRect(40, 30, width + decoration.x, 200), window->GetId());
        // A wxSizeEvent is an ordinary size event by default. The type is changed so that it
        // arrives as a drag still in progress, whose rectangle the handler may alter.
        event.SetEventType(wxEVT_SIZING);
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
        // The handler answers by changing the rectangle inside the event, so the result is read
        // from there and not from the window.
        const wxRect rect = event.GetRect();
        EXPECT_EQ(rect.GetPosition(), wxPoint(40, 30));
        EXPECT_EQ(rect.width, width + decoration.x);
        EXPECT_EQ(rect.height - decoration.y, static_cast<int>(width * window->aspect()));
    }

    // Where the toolkit reports no drag, the size reached is corrected once afterwards.
    const wxSize start = window->GetClientSize();
    // Only the width changes here, so the width is kept and the height follows. Further down only
    // the height changes, and then the width follows.
    window->SetClientSize(wxSize(start.x + 120, start.y));
    pumpEvents(20);
    const wxSize wider = window->GetClientSize();
    EXPECT_EQ(wider.x, start.x + 120);
    // Whole pixels cannot hit the ratio exactly, so a difference of two is allowed.
    EXPECT_NEAR(wider.y, wider.x * window->aspect(), 2);
    window->SetClientSize(wxSize(wider.x, wider.y - 90));
    pumpEvents(20);
    const wxSize lower = window->GetClientSize();
    EXPECT_NEAR(lower.y, wider.y - 90, 1);
    EXPECT_NEAR(lower.x, lower.y / window->aspect(), 2);
}

TEST_F(GuiICMQuiz, AnOpenLobbySuspendsTheQuizWithOneNoticeAndOneResume)
{
    wfICMTestReplayer* window = quiz(3);
    window->startTest();
    vnICMTestReplayer* engine = window->engine();
    ASSERT_TRUE(engine->analysisActive());
    // A tick with the lobby closed must give no notice, so the ones counted later come from the
    // changes of state.
    tick(window);
    EXPECT_TRUE(m_notes.empty());

    g_lobbyOpen = true;
    // Three ticks with the lobby open must still give a single notice: it belongs to the change
    // into suspension, not to each refresh that finds the lobby open.
    for (int i = 0; i < 3; ++i)
        tick(window);
    EXPECT_TRUE(window->isSuspended());
    EXPECT_FALSE(engine->analysisActive());
    EXPECT_TRUE(buttonsOff(engine));
    ASSERT_EQ(m_notes.size(), 1u);
    EXPECT_TRUE(m_notes[0].Contains("This Test is suspended due to possible violations of poker client TOS. Please "
                                    "close all poker clients."));
    EXPECT_EQ(m_noteTimes[0], 10000);
    EXPECT_EQ(m_notePlacements[0], 160);

    g_lobbyOpen = false;
    // The same rule on the way back: three ticks with the lobby closed add one resume notice,
    // which makes two in all.
    for (int i = 0; i < 3; ++i)
        tick(window);
    EXPECT_FALSE(window->isSuspended());
    EXPECT_TRUE(buttonsOn(engine));
    ASSERT_EQ(m_notes.size(), 2u);
    EXPECT_TRUE(m_notes[1].Contains("ICM functionality is now resumed"));
    // The resume notice is given 1000 ms, the suspension notice 10000 ms.
    EXPECT_EQ(m_noteTimes[1], 1000);
}
