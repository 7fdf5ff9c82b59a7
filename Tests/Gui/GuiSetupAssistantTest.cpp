// The setup assistant with items of the test: rows only for the items that display; one
// item configured from its button (OK queues it, Cancel calls its earlyCancel); the first
// run confirming every page and running the rows one after the other; the import mode on
// the site page's last inner step, closing itself when done; closing refused while a row
// runs; the errors button and the details log; cancelling a running row; the details
// toggle keeping the dialog's centre. The timer is driven by hand.
#include <deque>
#include <memory>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include "Core/ApiAppManager.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnSignalButton.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Setup/wdConfigWrapper.h"
#include "Gui/Setup/wdSetupAssistant.h"
#include "MessageDialogDriver.h"
#include "SetupTestKit.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"

using SetupTestKit::click;
using SetupTestKit::FakeItem;
using SetupTestKit::OnModal;

namespace
{
// The dialog takes its rows from `items` through a replaced item factory. A test therefore adds
// its items first, calls make() next, and then moves the work along with tick() instead of waiting
// for the real timer.
class GuiSetupAssistant : public GuiFixture
{
protected:
    void SetUp() override
    {
        // The base fixture may skip the test. SetUp then returns before it makes anything, and
        // TearDown copes because the frame and the weak dialog reference are still null.
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        m_frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(20, 20), wxSize(900, 700));
        m_frame->Show();
        // Both flags are ignored, so the test's items appear in whatever mode the dialog is
        // opened. The lambda captures this fixture, which is why the earlier factory is kept and
        // put back in TearDown.
        m_previous = wdSetupAssistant::setItemFactory([this](bool, bool) {
            Array<SmartPointer<vnSetupItemBase>> list;
            for (const SmartPointer<FakeItem>& item : items)
                list.add(SmartPointer<vnSetupItemBase>(item));
            return list;
        });
    }
    void TearDown() override
    {
        // A test may have closed or destroyed its dialog already; the weak reference is null once
        // the window is gone. Destroy() on a top-level window deletes it later, from the event
        // loop, so events are pumped before the factory and the parent frame go.
        if (m_dialog)
            m_dialog->Destroy();
        pumpEvents(30);
        wdSetupAssistant::setItemFactory(m_previous);
        if (m_frame)
            m_frame->Destroy();
        pumpEvents(20);
    }

    // The vector holds pointers to the items, so the returned reference stays valid when later
    // calls make the vector grow.
    FakeItem& add(const wxString& title)
    {
        items.push_back(SmartPointer<FakeItem>(new FakeItem(title, "About " + title)));
        return *items.back();
    }
    // Only the tools menu mode (both flags false) gets the main frame as parent; the first run and
    // the import mode are created without one.
    wdSetupAssistant* make(bool firstRun, bool import)
    {
        m_dialog = new wdSetupAssistant(firstRun || import ? nullptr : m_frame, firstRun, import);
        return m_dialog;
    }
    // Runs exactly one timer step. The timer is stopped on both sides so that no real timer event
    // slips in between two ticks, even if winTimer starts it again or the test pumps events.
    void tick()
    {
        m_dialog->getTimer().Stop();
        wxTimerEvent event(m_dialog->getTimer());
        m_dialog->winTimer(event);
        m_dialog->getTimer().Stop();
    }
    wxString status(int row) { return m_dialog->getRow(row).status->GetLabel(); }

    TestSupport::LoggedUserFolder m_user;
    std::vector<SmartPointer<FakeItem>> items;
    wxFrame* m_frame = nullptr;
    // Becomes null when the window is deleted. Tests of a dialog that closes itself accept either
    // null or isClosed(), since the deletion may or may not have happened by then.
    wxWeakRef<wdSetupAssistant> m_dialog;
    wdSetupAssistant::ItemFactory m_previous;
};
} // namespace

TEST_F(GuiSetupAssistant, OnlyItemsThatDisplayGetARowAndTheButtonsShareOneWidth)
{
    add("Configure\nCurrency");
    add("Hidden").display = false;
    add("A much longer title");
    // The count belongs to a shared instance, so the test compares against its value before the
    // dialog instead of assuming zero.
    const int busy = vnApiAppManager::inst()->sleepCount();
    wdSetupAssistant* dialog = make(false, false);
    EXPECT_EQ(vnApiAppManager::inst()->sleepCount(), busy + 1) << "the add-on apps sleep while it exists";
    ASSERT_EQ(dialog->getRowCount(), 2);
    // A line break in the title becomes a space on the button, while the description in the status
    // label keeps it (see the status check below).
    EXPECT_EQ(dialog->getRow(0).button->GetLabel(), "Configure Currency");
    EXPECT_EQ(dialog->getRow(1).button->GetLabel(), "A much longer title");
    // Of the items 0, 1 and 2 the middle one is hidden, so the third item becomes row 1. The
    // button id has to equal the row index, not the item's place in the factory's list.
    EXPECT_EQ(dialog->getRow(1).button->GetId(), 1) << "row indices stay contiguous";
    EXPECT_EQ(dialog->getRow(0).button->GetSize().x, dialog->getRow(1).button->GetSize().x);
    EXPECT_EQ(status(0), "About Configure\nCurrency");
    EXPECT_FALSE(dialog->getRow(0).gauge->IsShown());
    EXPECT_GE(dialog->GetSize().x, 800);
    EXPECT_TRUE(dialog->IsShown()) << "from the tools menu the dialog shows itself";
    dialog->Destroy();
    // The sleep count falls only when the window is really deleted, which takes a turn of the
    // event loop after Destroy().
    pumpEvents(30);
    EXPECT_EQ(vnApiAppManager::inst()->sleepCount(), busy);
}

TEST_F(GuiSetupAssistant, OneItemFromItsButtonIsQueuedByOkAndCancelledByCancel)
{
    FakeItem& item = add("Configure\nThemes");
    wdSetupAssistant* dialog = make(false, false);
    {
        // The handler has to exist before btnConfig is called, because the wrapper is modal and is
        // answered from inside that call. Each handler lives in its own block, so the Cancel one
        // is gone before the OK one is set up.
        OnModal<wdConfigWrapper> cancel({[](wdConfigWrapper& w) {
            EXPECT_EQ(w.GetTitle(), "Configure Themes");
            EXPECT_EQ(w.getPages().getCount(), 1);
            click(&w, wxID_CANCEL);
        }});
        dialog->btnConfig(0);
    }
    EXPECT_EQ(item.earlyCancels, 1);
    EXPECT_EQ(item.applied, 0);
    EXPECT_FALSE(dialog->getRow(0).queued);
    {
        OnModal<wdConfigWrapper> ok({[](wdConfigWrapper& w) { click(&w, wxID_OK); }});
        dialog->btnConfig(0);
    }
    // The OK click commits the page once and applies the item once. The earlier Cancel added
    // nothing to either count.
    EXPECT_EQ(item.applied, 1);
    EXPECT_EQ(item.page->commits, 1);
    EXPECT_TRUE(dialog->getRow(0).queued);
    EXPECT_TRUE(dialog->getRow(0).gauge->IsShown());
    EXPECT_TRUE(dialog->getRow(0).cancel->IsShown());
    EXPECT_FALSE(dialog->getRow(0).button->IsEnabled());
    EXPECT_TRUE(dialog->getTimer().IsRunning());

    // Cancel of a queued row takes it out again.
    dialog->btnCancel(0);
    EXPECT_FALSE(dialog->getRow(0).queued);
    EXPECT_FALSE(dialog->getRow(0).gauge->IsShown());
    EXPECT_TRUE(dialog->getRow(0).button->IsEnabled());
    // A tick would start a queued row, so this shows that btnCancel really took the row out and
    // did not just hide its gauge.
    tick();
    EXPECT_EQ(item.starts, 0) << "a row taken out never starts";

    // The count of 1 is left over from the OK above; it would become 2 if the button still applied
    // the item.
    item.hasPage = false;
    dialog->btnConfig(0);
    EXPECT_EQ(item.applied, 1) << "an item without a page: its button does nothing";
}

TEST_F(GuiSetupAssistant, TheFirstRunConfirmsEveryPageAndRunsTheRowsOneAfterTheOther)
{
    FakeItem& first = add("First");
    FakeItem& second = add("Second");
    FakeItem& skipped = add("Third");
    first.done = false;
    second.done = false;
    // The clicks walk from the overview to First, Second and Third with three Nexts. Skip then
    // leaves Third without confirming it and lands on the summary, where OK ends the wrapper.
    // First and Second are confirmed by the Next that leaves them.
    OnModal<wdConfigWrapper> finish({[&](wdConfigWrapper& w) {
        EXPECT_EQ(w.GetTitle(), "Setup Assistant");
        EXPECT_EQ(w.getPages().getCount(), 5) << "overview, three pages, summary";
        click(&w, wdConfigWrapper::ID_NEXT);
        click(&w, wdConfigWrapper::ID_NEXT);
        click(&w, wdConfigWrapper::ID_NEXT);
        click(&w, wdConfigWrapper::ID_SKIP);
        click(&w, wxID_OK);
    }});
    wdSetupAssistant* dialog = make(true, false);
    EXPECT_FALSE(dialog->IsShown()) << "the caller's modal run shows it";
    // The wrapper opens from the event loop, not inside the constructor. The wait covers both the
    // handler having acted and the row having been queued, so the checks below don't run too
    // early.
    ASSERT_TRUE(pumpUntil([&] { return finish.acted() == 1 && dialog->getRow(0).queued; }));
    EXPECT_EQ(first.applied, 1);
    EXPECT_EQ(second.applied, 1);
    EXPECT_EQ(skipped.applied, 0) << "a skipped page's item is not queued";
    EXPECT_FALSE(dialog->getRow(2).queued);
    ASSERT_TRUE(dialog->getTimer().IsRunning());

    // Traced tick by tick: the first starts First, the second finds it still running and starts
    // nothing, the third sees it done and ends there, and the fourth starts Second.
    tick();
    EXPECT_TRUE(dialog->getRow(0).running);
    EXPECT_TRUE(dialog->getRow(1).queued);
    EXPECT_EQ(first.starts, 1);
    EXPECT_EQ(second.starts, 0);
    tick();
    EXPECT_EQ(second.starts, 0) << "never two at once";
    first.done = true;
    tick();
    EXPECT_TRUE(dialog->getRow(0).done);
    EXPECT_FALSE(dialog->getRow(0).running);
    EXPECT_EQ(second.starts, 0) << "the tick that saw a row running ends there";
    tick();
    EXPECT_EQ(second.starts, 1);
    EXPECT_TRUE(dialog->getRow(1).running);
    second.done = true;
    // The first of these ticks marks Second as done, and the next one finds no queued row left.
    tick();
    tick();
    EXPECT_FALSE(dialog->getTimer().IsRunning()) << "nothing left: the timer stops";
    EXPECT_FALSE(dialog->getRow(0).cancel->IsShown()) << "a done row hides its Cancel";
    EXPECT_EQ(skipped.starts, 0);
}

TEST_F(GuiSetupAssistant, TheImportModeOpensOnTheSitePagesLastStepAndClosesItselfWhenDone)
{
    FakeItem& sites = add("Configure\nSites");
    // Three inner steps are numbered 0 to 2, so the wrapper has to open with the page at step 2.
    // The handler checks this before it clicks OK.
    sites.steps = 3;
    sites.done = false;
    OnModal<wdConfigWrapper> finish({[&](wdConfigWrapper& w) {
        EXPECT_EQ(sites.page->step, 2) << "advanced to its last inner step";
        click(&w, wxID_OK);
    }});
    wdSetupAssistant* dialog = make(false, true);
    ASSERT_EQ(dialog->getRowCount(), 1);
    ASSERT_TRUE(pumpUntil([&] { return finish.acted() == 1 && dialog->getRow(0).queued; }));
    // This flag is what sets the import mode apart once its row is queued: the dialog goes away by
    // itself when the work ends, without a click.
    EXPECT_TRUE(dialog->getAutoClose());
    tick();
    EXPECT_EQ(sites.starts, 1);
    EXPECT_TRUE(dialog->IsShown() || !dialog->isClosed());
    // One tick records that the row is done, the next finds nothing left and closes the dialog.
    // Pumping afterwards gives the window time to be deleted.
    sites.done = true;
    tick();
    tick();
    pumpEvents(50);
    EXPECT_TRUE(!m_dialog || m_dialog->isClosed()) << "nothing left to run: the dialog closed itself";
}

TEST_F(GuiSetupAssistant, CancellingTheImportModesWrapperClosesTheDialogAtOnce)
{
    add("Configure\nSites");
    // A Yes stands ready for a message box raised while the wrapper is being cancelled. The test
    // does not count the boxes, only that the dialog is closed afterwards.
    MessageDialogDriver::Answers answers({wxYES});
    OnModal<wdConfigWrapper> cancel({[&](wdConfigWrapper& w) { click(&w, wxID_CANCEL); }});
    wdSetupAssistant* dialog = make(false, true);
    (void)dialog;
    ASSERT_TRUE(pumpUntil([&] { return cancel.acted() == 1; }));
    pumpEvents(50);
    EXPECT_TRUE(!m_dialog || m_dialog->isClosed());
}

TEST_F(GuiSetupAssistant, ClosingIsRefusedWhileARowRunsButNotWhileRowsAreOnlyQueued)
{
    FakeItem& item = add("Work");
    item.done = false;
    wdSetupAssistant* dialog = make(false, false);
    // Setting the flag directly queues the row without going through the wrapper; the tick below
    // then starts it like a row confirmed with OK.
    dialog->getRow(0).queued = true;
    wxString message;
    wxString title;
    EXPECT_TRUE(dialog->canClose(message, title)) << "queued rows do not keep it open";
    tick();
    ASSERT_TRUE(dialog->getRow(0).running);
    // On refusal canClose fills in the two strings, and the same texts must turn up in the message
    // box when the user tries to close.
    EXPECT_FALSE(dialog->canClose(message, title));
    EXPECT_EQ(message, "Please wait until the active operations complete.");
    EXPECT_EQ(title, "Unable to Close");

    MessageDialogDriver::Answers answers;
    // The OK button and the window's close box both have to pass the canClose check. `answers`
    // keeps collecting, so the box count goes from 1 here to 2 after Close().
    click(dialog, wxID_OK);
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].caption, "Unable to Close");
    EXPECT_EQ(answers.boxes[0].message, "Please wait until the active operations complete.");
    EXPECT_FALSE(dialog->isClosed());
    dialog->Close();
    EXPECT_EQ(answers.boxes.size(), 2u) << "the close box says the same";
    EXPECT_FALSE(dialog->isClosed());
    item.done = true;
    // The dialog learns that the item is done only on a tick; without this one the row would still
    // count as running and Close() would be refused again.
    tick();
    dialog->Close();
    EXPECT_TRUE(!m_dialog || m_dialog->isClosed());
}

TEST_F(GuiSetupAssistant, ErrorsAndWarningsAreListedPerRowAndTheDetailsLogSkipsRepeats)
{
    FakeItem& item = add("Configure\nSites");
    add("Other");
    wdSetupAssistant* dialog = make(false, false);
    EXPECT_FALSE(dialog->getRow(0).errorsButton->IsShown());
    // The first two reports carry the same text and give one log line. The third is sent with the
    // log flag off, so it changes the status and the gauge (30) but leaves the log alone.
    item.updateProgress(10, "Importing...", true);
    item.updateProgress(20, "Importing...", true);
    item.updateProgress(30, "Quietly", false);
    EXPECT_EQ(status(0), "Quietly");
    EXPECT_EQ(dialog->getRow(0).gauge->GetValue(), 30);
    item.errorMessage("First failure");
    item.errorMessage("Second failure");
    item.warningMessage("A warning");
    // The reports come from the GUI thread, so the buttons change before errorMessage and
    // warningMessage return and no events need pumping.
    EXPECT_TRUE(dialog->getRow(0).errorsButton->IsShown()) << "the errors button appears at once";
    EXPECT_TRUE(dialog->getRow(0).warningsButton->IsShown());
    EXPECT_FALSE(dialog->getRow(1).errorsButton->IsShown());
    EXPECT_EQ(dialog->getDetailsLog()->GetValue(),
              "Importing...\nERROR: First failure\nERROR: Second failure\nWARNING: A warning\n");

    MessageDialogDriver::Answers answers;
    dialog->btnErrors(0);
    dialog->btnWarnings(0);
    // Row 1 has no errors, so three calls give only two boxes.
    dialog->btnErrors(1);
    ASSERT_EQ(answers.boxes.size(), 2u) << "a row without errors shows nothing";
    EXPECT_EQ(answers.boxes[0].caption, "Errors");
    // The box text uses the title on one line, then a blank line, then each message ended by a
    // line break in the order it was reported.
    EXPECT_EQ(answers.boxes[0].message, "Configure Sites Errors:\n\nFirst failure\nSecond failure\n");
    EXPECT_EQ(answers.boxes[1].caption, "Warnings");
    EXPECT_EQ(answers.boxes[1].message, "Configure Sites Warnings:\n\nA warning\n");
}

TEST_F(GuiSetupAssistant, CancellingARunningRowFollowsTheItemsAnswer)
{
    FakeItem& item = add("Work");
    item.done = false;
    wdSetupAssistant* dialog = make(false, false);
    dialog->getRow(0).queued = true;
    tick();
    ASSERT_TRUE(dialog->getRow(0).running);

    MessageDialogDriver::Answers answers;
    // With the answer 2 the item can't be stopped now: the user is asked to wait and the row goes
    // on running.
    item.cancelAnswer = 2;
    dialog->btnCancel(0);
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].caption, "Please Wait for Operation");
    EXPECT_TRUE(dialog->getRow(0).running);

    // With the answer 1 the item agrees to stop but has not stopped yet. The row is marked as
    // cancelling and its Cancel button is disabled, yet it still counts as running until a tick
    // finds cancelDone set.
    item.cancelAnswer = 1;
    item.cancelDone = false;
    dialog->btnCancel(0);
    EXPECT_TRUE(dialog->getRow(0).cancelling);
    EXPECT_FALSE(dialog->getRow(0).cancel->IsEnabled());
    tick();
    EXPECT_TRUE(dialog->getRow(0).running) << "stopping until the item says it stopped";
    item.cancelDone = true;
    tick();
    EXPECT_FALSE(dialog->getRow(0).running);
    EXPECT_FALSE(dialog->getRow(0).gauge->IsShown()) << "gauge and Cancel go on that tick";
    EXPECT_FALSE(dialog->getRow(0).cancel->IsShown());
    // A cancelled row is free to be configured again, and it must not be marked as done, since its
    // work never finished.
    EXPECT_TRUE(dialog->getRow(0).button->IsEnabled());
    EXPECT_FALSE(dialog->getRow(0).done);
}

TEST_F(GuiSetupAssistant, TheDetailsToggleShowsTheLogAndKeepsTheDialogsCentre)
{
    add("Work");
    wdSetupAssistant* dialog = make(false, false);
    // Lets the layout and the window position settle, so that the rectangle taken next is a fair
    // base for the comparison.
    pumpEvents(50);
    const wxRect before = dialog->GetRect();
    wxCommandEvent event(wxEVT_BUTTON, wdSetupAssistant::ID_DETAILS);
    dialog->btnMoreDetails(event);
    pumpEvents(50);
    EXPECT_EQ(dialog->getDetailsLabel()->GetLabel(), "Hide Details");
    EXPECT_TRUE(dialog->getDetailsLog()->IsShown());
    const wxRect shown = dialog->GetRect();
    EXPECT_GT(shown.height, before.height);
    // The dialog has to move up by half of what it grows: 200 pixels more height means a top edge
    // 100 pixels higher. The tolerance of 2 allows for rounding to whole pixels.
    EXPECT_NEAR(shown.y + shown.height / 2.0, before.y + before.height / 2.0, 2.0);
    EXPECT_GE(shown.width, 800);
    // The same handler toggles both ways, so a second call hides the log again.
    dialog->btnMoreDetails(event);
    pumpEvents(50);
    EXPECT_EQ(dialog->getDetailsLabel()->GetLabel(), "Show Details");
    EXPECT_FALSE(dialog->getDetailsLog()->IsShown());
}

// The program's own steps: seven rows from the tools menu (the three conversions shown
// whatever the default server holds, as it is not a first run), and the stale-hands mode with the
// site step alone, its page opened on the import options, its last inner step.
TEST_F(GuiSetupAssistant, TheProgramsStepsInEachMode)
{
    // An empty factory makes the dialog build the program's own steps. TearDown still puts back
    // the factory saved in SetUp.
    wdSetupAssistant::setItemFactory({});
    {
        wdSetupAssistant* dialog = make(false, false);
        ASSERT_EQ(dialog->getRowCount(), 7);
        const char* const titles[] = {"Configure Currency",       "Configure Sites",
                                      "Configure Themes",         "Configure Replayer",
                                      "Convert Velvane 3 Database", "Convert Holdem Manager Database",
                                      "Convert Hand2Note Database"};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(dialog->getRow(i).button->GetLabel(), titles[i]);
        // make() overwrites m_dialog, so the first dialog is destroyed here; TearDown could only
        // reach the second one.
        dialog->Destroy();
        pumpEvents(30);
    }
    bool lastStep = false;
    OnModal<wdConfigWrapper> cancel({[&](wdConfigWrapper& w) {
        EXPECT_EQ(w.getPages().getCount(), 1);
        vnSetupConfigBase* page = w.getCurrentPage();
        // An inner step that can go back but not forward is the last one. The result is kept in a
        // variable and checked after the wrapper has closed.
        lastStep = page && page->isWizard() && !page->canDoNext() && page->canDoPrev();
        click(&w, wxID_CANCEL);
    }});
    wdSetupAssistant* dialog = make(false, true);
    ASSERT_EQ(dialog->getRowCount(), 1);
    EXPECT_EQ(dialog->getRow(0).button->GetLabel(), "Configure Sites");
    ASSERT_TRUE(pumpUntil([&] { return cancel.acted() == 1; }));
    EXPECT_TRUE(lastStep) << "opened on the import options";
    pumpEvents(50);
    EXPECT_TRUE(!m_dialog || m_dialog->isClosed()) << "cancelled: the dialog closed";
}
