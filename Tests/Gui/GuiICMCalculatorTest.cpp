// The ICM calculator opened from Tools > ICM > Calculator of a real main window: the player
// rows, the structures of the test's own rule texts, a calculation on the thread pool read
// back from the result fields, STOP, closing during a run and the stack snapshot files.
#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Core/FileFunctions.h"
#include "Core/ThreadPool.h"
#include "Core/XPathExpression.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Icm/ICMCalculator.h"
#include "Gui/Icm/vnLabelTextCtrl.h"
#include "Gui/Icm/vnTourneyStructure.h"
#include "Gui/Icm/vnTourneyStructureEdit.h"
#include "Icm/Calc/ICMCalcSnapshot.h"
#include "MainMenuFixture.h"
#include "MessageDialogDriver.h"

namespace
{
// Each entry carries the numbers that the tests below calculate with. Heads-Up expects 2 x 1500 =
// 3000 chips, and the three nine-player entries 9 x 1500 = 13500 chips with a prize pool of 9 x 10
// = 90. The prizes of Nine and NinePaid add up to 100%. Those of Short add up to 99.5%, which
// brings up the prize question. Changing a number here changes the expected texts in the tests.
const char* const kSystem =
    "<site name=\"Private\">"
    "<t NAME=\"Heads-Up\" RULES=\"entrants='2';starting_chips='1500';\" TABLES=\"1\" SEATS=\"2\" SPEED=\"N\" "
    "FLAGS=\"SNG\">100.00%</t>"
    "<t NAME=\"Nine\" RULES=\"entrants='9';starting_chips='1500';\" TABLES=\"1\" SEATS=\"9\" SPEED=\"T\" "
    "BUYIN=\"10.00\" FEE=\"1.00\" FLAGS=\"SNG\">50.00%,30.00%,20.00%</t>"
    "<t NAME=\"NinePaid\" RULES=\"entrants='9';starting_chips='1500';\" TABLES=\"1\" SEATS=\"9\" SPEED=\"T\" "
    "BUYIN=\"10.00\" FEE=\"1.00\" FLAGS=\"SNG\">20.00%,15.00%,14.00%,12.00%,10.00%,10.00%,9.00%,6.00%,4.00%</t>"
    "<t NAME=\"Short\" RULES=\"entrants='9';starting_chips='1500';\" TABLES=\"1\" SEATS=\"9\" SPEED=\"T\" "
    "BUYIN=\"10.00\" FEE=\"1.00\" FLAGS=\"SNG\">50.00%,30.00%,19.50%</t>"
    "</site>";

// Turns a result field such as "12.50%" into 12.5. The start value of -1 is no possible share, so
// a field without a number is not mistaken for 0%.
double percent(const wxString& text)
{
    double value = -1;
    wxString number = text;
    number.Replace("%", "");
    // ToCDouble expects a point as the decimal separator whatever the locale of the machine, which
    // "%.2f" style texts need here.
    number.ToCDouble(&value);
    return value;
}
} // namespace

// The helpers call the window's handlers directly instead of posting events. A test can therefore
// look at the state right after a click, before it pumps the messages that a run on the pool sends
// back.
class GuiICMCalculator : public MainMenuFixture
{
protected:
    // The rule texts are set before the base class sets up, so that whatever is built there
    // already finds the structures of this test.
    void SetUp() override
    {
        TourneyDetect::setRuleTexts(kSystem, wxString());
        MainMenuFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here before the pool is started.
        if (IsSkipped())
            return;
        ThreadPool::sm_inst.startup();
    }
    // The order matters: the calculators go first, then the pool that their runs use, then the
    // main window, and last the rule texts are replaced. This also removes windows that a test
    // created without a parent.
    void TearDown() override
    {
        // Destroy on a top-level window puts the deletion off until the event loop is idle, so the
        // list can be walked here while windows are being marked.
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* calc = dynamic_cast<wdICMCalculator*>(window))
                calc->Destroy();
        // Carries out the deletions put off above, while the pool and the main window still exist.
        pumpEvents();
        ThreadPool::sm_inst.shutdown();
        MainMenuFixture::TearDown();
        TourneyDetect::setRuleTexts(wxString(), wxString());
    }

    // Returns the first calculator among the top-level windows, or null when the menu command
    // opened none. Callers assert on it before they use it.
    wdICMCalculator* open()
    {
        command(MainMenuId::ToolsICMCalculator);
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* calc = dynamic_cast<wdICMCalculator*>(window))
                return calc;
        return nullptr;
    }

    // The name must be an entry of the list, either one from the rule texts or "CUSTOM". Selecting
    // an entry from code sends no event in wxWidgets, so the handler is called by hand with the
    // event a user's choice would send.
    static void choose(wdICMCalculator* calc, const wxString& name)
    {
        vnComboBox* combo = calc->structureEdit->structureCombo;
        combo->SetSelection(combo->FindString(name));
        wxCommandEvent event(wxEVT_COMBOBOX, vnTourneyStructureEdit::ID_STRUCTURE);
        calc->structureEdit->applySelection(event);
    }

    // Fills the rows from the top and leaves the rows after the last given stack as they were.
    // With nine stacks the hidden rows 10 to 20 of a fresh window still hold 1500, so a test that
    // depends on them must clear them first.
    static void setStacks(wdICMCalculator* calc, const std::vector<wxString>& stacks)
    {
        for (size_t i = 0; i < stacks.size(); ++i)
            calc->stackEdits[i]->SetValue(stacks[i]);
    }

    // The same button starts and stops: called while it reads "Calculate" this begins a run,
    // called while it reads "STOP" it cancels the run.
    static void click(wdICMCalculator* calc)
    {
        wxCommandEvent event(wxEVT_BUTTON, wdICMCalculator::ID_CALCULATE);
        event.SetEventObject(calc->calcButton);
        calc->btnEval(event);
    }

    // Pumps until the run's results are shown (the Calculate button comes back).
    static bool waitForResults(wdICMCalculator* calc)
    {
        // The number of rounds is bounded, so a run that does not end fails the test instead of
        // hanging it.
        for (int i = 0; i < 600; ++i)
        {
            pumpEvents(50);
            // The three conditions belong together: the label reads "STOP" during a run, the
            // button is disabled after STOP until the run has ended, and isRunning covers the run
            // itself.
            if (calc->calcButton->GetLabel() == "Calculate" && calc->calcButton->IsEnabled() && !calc->isRunning())
                return true;
        }
        return false;
    }

    // CreateTempFileName reserves a unique name by creating a file, which must be removed before a
    // folder can take that name. The caller deletes the folder and what it put there.
    static wxString tempFolder()
    {
        const wxString folder = wxFileName::CreateTempFileName("icmcalc");
        wxRemoveFile(folder);
        wxMkdir(folder);
        return folder;
    }
};

TEST_F(GuiICMCalculator, ToolsMenuOpensTwentyPlayersOf1500)
{
    wdICMCalculator* calc = open();
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->GetTitle(), "ICM Calculator");
    EXPECT_FALSE(loggedLine("ICM calculator not available"));
    for (int i = 0; i < wdICMCalculator::kRows; ++i)
    {
        // Rows are indexed from 0 but numbered from 1 for the user, so index 0 shows "1" and index
        // 19 shows "20".
        EXPECT_EQ(calc->nameLabels[i]->GetLabel(), wxString::Format("%d", i + 1));
        EXPECT_EQ(calc->stackEdits[i]->GetValue(), "1500");
        EXPECT_TRUE(calc->resultEdits[i]->GetValue().empty());
        EXPECT_FALSE(calc->resultEdits[i]->IsEnabled());
    }
    EXPECT_EQ(calc->displaySwitch->GetSelection(), 0);
    EXPECT_EQ(calc->calcButton->GetLabel(), "Calculate");
}

TEST_F(GuiICMCalculator, StacksAreShownWithoutNeedlessDecimalsAndRowsFollowTheStructure)
{
    // Three rows cover the ways a stack is shown: a fraction gets two decimals, a whole number
    // none, and a stack of 0 becomes an empty field. There are fewer names than rows, so the
    // fourth row falls back to its number.
    Array<double> stacks;
    stacks.add(1500.5), stacks.add(1500), stacks.add(0);
    Array<wxString> names;
    names.add("Hero"), names.add("Villain"), names.add("Gone");
    // The window has no parent and is not deleted here; TearDown finds it in the list of top-level
    // windows.
    auto* calc = new wdICMCalculator(nullptr, stacks, names, Array<double>(), wxString(), 0, 10, 1, 0);
    calc->Show();
    EXPECT_EQ(calc->stackEdits[0]->GetValue(), "1500.50");
    EXPECT_EQ(calc->stackEdits[1]->GetValue(), "1500");
    EXPECT_EQ(calc->stackEdits[2]->GetValue(), "");
    EXPECT_EQ(calc->nameLabels[0]->GetLabel(), "Hero");
    EXPECT_EQ(calc->nameLabels[3]->GetLabel(), "4");

    choose(calc, "Nine");
    // Nine entrants leave the rows with index 0 to 8 visible, hence the checks on both sides of
    // that border.
    EXPECT_EQ(calc->getNumPlayerEdits(), 9);
    EXPECT_TRUE(calc->stackEdits[8]->IsShown());
    EXPECT_FALSE(calc->stackEdits[9]->IsShown());
    choose(calc, "CUSTOM");
    EXPECT_EQ(calc->getNumPlayerEdits(), 20);

    choose(calc, "Heads-Up");
    // SetValue sends a text event at once, so the total follows without pumping: 1000 + 2500 =
    // 3500 against 2 x 1500 = 3000 expected.
    calc->stackEdits[0]->SetValue("1000");
    calc->stackEdits[1]->SetValue("2500");
    EXPECT_EQ(calc->chipTotalLabel->GetLabel(), "Chip Total: 3500 Expected: 3000");
}

TEST_F(GuiICMCalculator, CalculatesOnThePoolAndBustedSeatsTakeTheLastPrizes)
{
    wdICMCalculator* calc = open();
    ASSERT_NE(calc, nullptr);
    choose(calc, "NinePaid");
    // Seats 1 and 5 hold no chips: they take prizes 8 (6%) and 9 (4%), in seat order.
    setStacks(calc, {"0", "3000", "2500", "2000", "0", "2000", "1500", "1500", "1000"});
    // Must exist before the click, since it answers and records the boxes. None is expected: the
    // stacks add up to 13500 = 9 x 1500 and the prizes to 100%.
    MessageDialogDriver::Answers answers;
    click(calc);
    // Nothing has been pumped since the click, so these are the controls as the start of the run
    // left them.
    EXPECT_EQ(calc->calcButton->GetLabel(), "STOP");
    EXPECT_FALSE(calc->clearButton->IsEnabled());
    EXPECT_TRUE(calc->displaySwitch->IsEnabled());
    ASSERT_TRUE(waitForResults(calc));
    EXPECT_TRUE(answers.boxes.empty());
    EXPECT_EQ(calc->chipTotalLabel->GetLabel(), "Calculation Complete");
    EXPECT_EQ(calc->resultEdits[0]->GetValue(), "6.00%");
    EXPECT_EQ(calc->resultEdits[4]->GetValue(), "4.00%");
    double sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += percent(calc->resultEdits[i]->GetValue());
    // Each of the nine fields is rounded to two decimals and can be off by 0.005, together 0.045,
    // which the tolerance of 0.05 just covers.
    EXPECT_NEAR(sum, 100.0, 0.05);
    // A bigger stack is worth more; equal stacks are worth the same.
    EXPECT_GT(percent(calc->resultEdits[1]->GetValue()), percent(calc->resultEdits[2]->GetValue()));
    EXPECT_GT(percent(calc->resultEdits[2]->GetValue()), percent(calc->resultEdits[3]->GetValue()));
    EXPECT_EQ(calc->resultEdits[3]->GetValue(), calc->resultEdits[5]->GetValue());
    // The seven seats with chips share prizes 1 to 7, the lowest of them 9%, so even the smallest
    // stack must be worth more than the 6% of a busted seat.
    EXPECT_GT(percent(calc->resultEdits[8]->GetValue()), 6.0);
    EXPECT_TRUE(calc->clearButton->IsEnabled());
    EXPECT_TRUE(calc->stackEdits[0]->IsEnabled());

    // Money: 0.01 x buy-in 10 x 9 entrants per percent.
    const double first = percent(calc->resultEdits[1]->GetValue());
    // The percentage was read beforehand because switching overwrites the same fields. The 6.00%
    // of the first seat turns into 6 x 0.9 = $5.40.
    calc->displaySwitch->SetSelection(1);
    wxCommandEvent event(wxEVT_RADIOBOX, wdICMCalculator::ID_DISPLAY);
    calc->rbDisplay(event);
    EXPECT_EQ(calc->resultEdits[0]->GetValue(), "$5.40");
    EXPECT_EQ(calc->resultEdits[1]->GetValue(), wxString::Format("$%.2f", first * 0.9)) << first;
}

TEST_F(GuiICMCalculator, ChecksBeforeARun)
{
    wdICMCalculator* calc = open();
    ASSERT_NE(calc, nullptr);
    choose(calc, "Nine");
    vnTourneyStructure* panel = calc->structurePanel;

    // No starting chips: estimated from the stacks, with a warning unless a multiple of 100.
    // The estimate counts every stack field, shown or not: empty the hidden ones.
    calc->clearPlayers(true, false);
    panel->startingChipsCtrl->textCtrl->SetValue("");
    setStacks(calc, {"1500", "1500", "1500", "1500", "1500", "1500", "1500", "1500", "1500"});
    {
        // Every block has its own Answers, so the boxes of each case are counted from zero.
        MessageDialogDriver::Answers answers;
        click(calc);
        ASSERT_TRUE(waitForResults(calc));
        EXPECT_TRUE(answers.boxes.empty());
        // The stacks give 9 x 1500 / 9 = 1500, a multiple of 100, so no warning comes. Nine equal
        // stacks then share 100%, which is 11.11% each.
        EXPECT_NEAR(panel->getStartingChips(), 1500, 1e-6);
        EXPECT_EQ(calc->resultEdits[0]->GetValue(), "11.11%");
    }
    panel->startingChipsCtrl->textCtrl->SetValue("");
    setStacks(calc, {"1000", "1500", "1500", "1500", "1500", "1500", "1500", "1500", "1500"});
    {
        // The estimate of two decimals leaves the chip total a little off: No to that question.
        MessageDialogDriver::Answers answers({wxOK, wxNO});
        click(calc);
        // At least one box is asked for, not exactly two, because the rounding of the estimate
        // decides whether the question about the chip total follows.
        ASSERT_GE(answers.boxes.size(), 1u);
        EXPECT_EQ(answers.boxes[0].message, "Warning: Calculated Starting Chips seems incorrect.");
        EXPECT_EQ(answers.boxes[0].caption, "ICM Calculation Warning");
        // 1000 + 8 x 1500 = 13000 chips for 9 entrants are 1444.44, no multiple of 100. The cast
        // drops the decimals.
        EXPECT_EQ(static_cast<int>(panel->getStartingChips()), 1444);
    }

    // A chip total off the expected one asks; No leaves the window idle.
    panel->setStartingChips(1500);
    {
        MessageDialogDriver::Answers answers({wxNO});
        click(calc);
        ASSERT_EQ(answers.boxes.size(), 1u);
        // The stacks still add up to 13000, while 9 x 1500 = 13500 are expected, which gives the
        // -500 of the text.
        EXPECT_EQ(answers.boxes[0].message,
                  "Chip total checksum error off by -500. This normally means that this is not a final table or a "
                  "rebuy tournament. Do you want to continue?");
        EXPECT_EQ(calc->calcButton->GetLabel(), "Calculate");
    }
    // Empty stacks.
    calc->clearPlayers(true, false);
    {
        MessageDialogDriver::Answers answers;
        click(calc);
        ASSERT_EQ(answers.boxes.size(), 1u);
        EXPECT_EQ(answers.boxes[0].message, "Please fill in player chips.");
        EXPECT_EQ(answers.boxes[0].caption, "ICM Calculation Error");
    }
    // Prizes of 99.5% ask, showing both totals; Cancel stops.
    choose(calc, "Short");
    // These stacks match the expected 13500, so that the prize total of 50 + 30 + 19.5 = 99.5 is
    // what remains to be asked about.
    setStacks(calc, {"1500", "1500", "1500", "1500", "1500", "1500", "1500", "1500", "1500"});
    {
        MessageDialogDriver::Answers answers({wxCANCEL});
        click(calc);
        ASSERT_EQ(answers.boxes.size(), 1u);
        EXPECT_EQ(answers.boxes[0].message,
                  "Prize total (99.50%) must be 100.00% for valid ICM calculations. If this is a MTT with eliminated "
                  "prizes we can proceed. Would you like to continue?");
        EXPECT_EQ(answers.boxes[0].caption, "Prize Checksum Warning");
        EXPECT_EQ(calc->calcButton->GetLabel(), "Calculate");
    }
    // Money without a buy-in keeps Pool %.
    panel->buyInCtrl->textCtrl->SetValue("");
    {
        MessageDialogDriver::Answers answers;
        calc->displaySwitch->SetSelection(1);
        wxCommandEvent event(wxEVT_RADIOBOX, wdICMCalculator::ID_DISPLAY);
        calc->rbDisplay(event);
        ASSERT_EQ(answers.boxes.size(), 1u);
        EXPECT_EQ(answers.boxes[0].message, "Buy-in field must be filled in for prize value calculations.");
        // The switch was set to money above, so a selection of 0 shows that the handler itself put
        // it back.
        EXPECT_EQ(calc->displaySwitch->GetSelection(), 0);
    }
}

TEST_F(GuiICMCalculator, BountyShareIsAddedToTheDescription)
{
    wdICMCalculator* calc = open();
    ASSERT_NE(calc, nullptr);
    choose(calc, "Nine");
    calc->structurePanel->setBounty(5);
    setStacks(calc, {"1500", "1500", "1500", "1500", "1500", "1500", "1500", "1500", "1500"});
    MessageDialogDriver::Answers answers;
    click(calc);
    ASSERT_TRUE(waitForResults(calc));
    // A bounty of 5 against the prize pool of 9 x 10 = 90 is 5 / 90 = 5.5556%.
    EXPECT_NEAR(calc->lastBountyPct, 5.5556, 0.0001);
    EXPECT_EQ(calc->lastDescription, "Nine BOUNTY");
}

TEST_F(GuiICMCalculator, StopEndsTheRunAsCancelledAndClosingDuringARunIsSafe)
{
    wdICMCalculator* calc = open();
    ASSERT_NE(calc, nullptr);
    choose(calc, "NinePaid");
    setStacks(calc, {"1500", "1500", "1500", "1500", "1500", "1500", "1500", "1500", "1500"});
    MessageDialogDriver::Answers answers;
    click(calc);
    // Fatal on purpose: if no run had begun, the next click would start one instead of stopping
    // it.
    ASSERT_EQ(calc->calcButton->GetLabel(), "STOP");
    click(calc); // STOP, before the results can be shown
    EXPECT_FALSE(calc->calcButton->IsEnabled());
    ASSERT_TRUE(waitForResults(calc));
    EXPECT_EQ(calc->chipTotalLabel->GetLabel(), "Calculation Cancelled");
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(calc->resultEdits[i]->GetValue().empty());
    EXPECT_TRUE(calc->closeButton->IsEnabled());
    EXPECT_TRUE(calc->stackEdits[0]->IsEnabled());

    // Closing with a custom run of 20 seats and 20 prizes in progress.
    choose(calc, "CUSTOM");
    for (int i = 0; i < 20; ++i)
    {
        // The stacks run from 1000 to 2900 and add up to 39000 = 20 x 1950, and twenty prizes of
        // 5% make 100%. The run thus starts without a question.
        calc->stackEdits[i]->SetValue(wxString::Format("%d", 1000 + 100 * i));
        calc->structurePanel->prizeEdits[i]->SetValue("5.00%");
    }
    calc->structurePanel->setEntrants(20);
    calc->structurePanel->setStartingChips(1950);
    click(calc);
    // No events are pumped between the start and the close, so the window goes away before it
    // could handle any result of the run.
    calc->Close(true);
    pumpEvents(200);
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<wdICMCalculator*>(window), nullptr);
}

TEST_F(GuiICMCalculator, StackSnapshotsRoundTripAndAFailedExportIsReported)
{
    wdICMCalculator* calc = open();
    ASSERT_NE(calc, nullptr);
    choose(calc, "CUSTOM");
    calc->clearPlayers(true, false);
    calc->stackEdits[0]->SetValue("1500.50");
    calc->stackEdits[1]->SetValue("2000");
    // The gap at rows 3 and 4 is deliberate: it tells the seat number kept in the file from the
    // row used on import.
    calc->stackEdits[4]->SetValue("700");
    const wxString folder = tempFolder();
    const wxString path = folder + "/ICMSnapShot.xml";
    MessageDialogDriver::Answers answers;
    ASSERT_TRUE(calc->exportTo(path));
    // Rows are written with their number counted from 1, so index 4 becomes 5, and empty rows are
    // left out.
    EXPECT_EQ(wxReadFile(path), ICMCalcSnapshot::build({{1, "1500.50"}, {2, "2000"}, {5, "700"}}));

    ASSERT_TRUE(calc->importFrom(path)) << vnReadXML(path);
    EXPECT_EQ(calc->stackEdits[0]->GetValue(), "1500.50") << vnReadXML(path);
    EXPECT_EQ(calc->stackEdits[0]->GetValue(), "1500.50");
    EXPECT_EQ(calc->stackEdits[1]->GetValue(), "2000");
    // The import closes the gap: the stack saved for row 5 lands in the third row, and the rows
    // after it are hidden.
    EXPECT_EQ(calc->stackEdits[2]->GetValue(), "700");
    EXPECT_TRUE(calc->stackEdits[2]->IsShown());
    for (int i = 3; i < 20; ++i)
        EXPECT_FALSE(calc->stackEdits[i]->IsShown()) << i;
    // A stack of "1500.50" counts 0 in the whole-number chip total.
    EXPECT_TRUE(calc->chipTotalLabel->GetLabel().StartsWith("Chip Total: 2700 ")) << calc->chipTotalLabel->GetLabel();
    EXPECT_TRUE(answers.boxes.empty());

    // A range snapshot is refused and the rows stay.
    const wxString range = folder + "/range.xml";
    ASSERT_TRUE(wxWriteFile(range, "<?xml version=\"1.0\"?>\r\n<Velvane version=\"4.18.14\" filetype=\"rangesnapshot\" "
                                   "rversion=\"1.0\" game=\"Holdem\">\r\n\t<C player=\"1\">AA</C>\r\n</Velvane>\r\n"));
    EXPECT_FALSE(calc->importFrom(range));
    // The same Answers serves the whole test, so this is its first box and the failed export below
    // adds the second.
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].message, "Invalid File");
    EXPECT_EQ(answers.boxes[0].caption, "ICM Calculator Import");
    EXPECT_EQ(calc->stackEdits[0]->GetValue(), "1500.50");

    // A file that cannot be written says so, naming it.
    const wxString bad = folder + "/missing/ICMSnapShot.xml";
    EXPECT_FALSE(calc->exportTo(bad));
    ASSERT_EQ(answers.boxes.size(), 2u);
    EXPECT_TRUE(answers.boxes[1].message.Contains(bad)) << answers.boxes[1].message;
    EXPECT_EQ(answers.boxes[1].caption, "ICM Calculation Error");

    // The files go first because wxRmdir removes empty folders only.
    wxRemoveFile(path);
    wxRemoveFile(range);
    wxRmdir(folder);
}

TEST_F(GuiICMCalculator, ADescriptionBecomesASelectedEntryWithTheGivenPrizes)
{
    Array<double> stacks;
    for (int i = 0; i < 6; ++i)
        stacks.add(2000);
    Array<wxString> names;
    for (int i = 0; i < 6; ++i)
        names.add(wxString::Format("P%d", i));
    Array<double> prizes;
    prizes.add(65), prizes.add(35);
    // The description is in none of the rule texts, so the window has to add it to the list and
    // take entrants, buy-in and prizes from the arguments.
    auto* calc = new wdICMCalculator(nullptr, stacks, names, prizes, "Six Max Turbo", 6, 20, 2, 0);
    calc->Show();
    EXPECT_EQ(calc->structureEdit->structureCombo->GetValue(), "Six Max Turbo");
    EXPECT_EQ(calc->structurePanel->getEntrants(), 6);
    // Six stacks of 2000 make 12000 chips, or 2000 for each of the 6 entrants.
    EXPECT_NEAR(calc->structurePanel->getStartingChips(), 2000, 1e-6);
    EXPECT_EQ(calc->structurePanel->getBuyinStr(), "20.00");
    EXPECT_EQ(calc->getNumPlayerEdits(), 6);
    Array<double> pct;
    ASSERT_TRUE(calc->structurePanel->getPrizesPct(pct, false));
    ASSERT_EQ(pct.getCount(), 2);
    EXPECT_NEAR(pct[0], 65, 1e-6);
    EXPECT_NEAR(pct[1], 35, 1e-6);
}
