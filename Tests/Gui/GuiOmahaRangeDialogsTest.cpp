/*
 * Drives the Omaha range dialog, the dialog of included and excluded ranges and the range services
 * behind the filters, and compares the range text they return. Text given to a constructor sets
 * the controls, and getRange builds text from the controls again, so many checks are round trips.
 * The share of a wildcard pattern is worked out in the background, which is why the fixture keeps
 * the thread pool running during a test. Its result reaches the label through the refresh timer's
 * handler, which the tests call by hand. Message boxes are collected in boxes() and can be given
 * answers beforehand.
 */
#include <chrono>
#include <thread>

#include <wx/timer.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Core/ThreadPool.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Ranges/wdHandRangeSelectOmaha.h"
#include "Filters/Panels/vnFilterServices.h"
#include "Gui/Ranges/wdHandRangeSelectOmahaIncExc.h"
#include "RangesGuiFixture.h"

namespace
{
// Gives plain strings, which compare with literals and print readably when a check fails.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

// The selection is negative when nothing is chosen. That case has to be caught before the cast to
// unsigned, which would turn it into a huge index.
std::string selectedText(vnComboBox* combo)
{
    const int item = combo->GetSelection();
    return item < 0 ? std::string() : utf8(combo->GetString(static_cast<unsigned>(item)));
}
} // namespace

// Adds a running thread pool to the shared fixture. The pool starts after the base is set up and
// stops before the base is taken down, so background work ends while the rest still exists.
class GuiOmahaRanges : public RangesGuiFixture
{
protected:
    void SetUp() override
    {
        RangesGuiFixture::SetUp();
        // A skipped test gets no pool; TearDown asks the same question, so startup and shutdown
        // stay paired.
        if (IsSkipped())
            return;
        ThreadPool::sm_inst.startup();
    }
    void TearDown() override
    {
        if (!IsSkipped())
            ThreadPool::sm_inst.shutdown();
        RangesGuiFixture::TearDown();
    }

    // Ticks the dialog's refresh timer by hand until the label no longer waits for the
    // worker.
    static std::string waitForWorker(wdHandRangeSelectOmaha& dialog, std::vector<std::string>* seen = nullptr)
    {
        // Never started; it exists because a timer event has to be built from a timer.
        wxTimer timer;
        wxTimerEvent tick(timer);
        // At most 3000 rounds with a pause of 10 ms, so about 30 seconds before giving up.
        for (int i = 0; i < 3000; ++i)
        {
            dialog.onTimerRefresh(tick);
            const std::string label = utf8(dialog.getPctLabel()->GetLabel());
            // Every label is recorded, the final one included, so a caller can look for a wrong
            // value shown on the way.
            if (seen)
                seen->push_back(label);
            // A percent sign marks a finished share; the texts shown while waiting have none.
            if (label.find('%') != std::string::npos)
                return label;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // After the limit the unfinished label is returned, so the caller's comparison fails and
        // prints it.
        return utf8(dialog.getPctLabel()->GetLabel());
    }
};

TEST_F(GuiOmahaRanges, ControlsFollowTheRangeText)
{
    {
        // Read by the checks below as follows: 15 percent; double suited with spades ace high or
        // better, the caret meaning "or better", and hearts of no particular rank; rundowns nine
        // high or better of the first type in the list.
        const wxString text = "RANGE[PCT:15+SUITED:DBL-SA^-H+RDOWN:9^,4STR]";
        wdHandRangeSelectOmaha dialog(m_frame, text, "Omaha Hi");
        EXPECT_EQ(15, dialog.getSlider()->GetValue());
        EXPECT_EQ("15%", utf8(dialog.getPctText()->GetValue()));
        EXPECT_TRUE(dialog.getDoubleSuited()->GetValue());
        EXPECT_EQ("Spades", selectedText(dialog.getDblSuit1()));
        EXPECT_TRUE(dialog.getDblRankBox1()->GetValue());
        EXPECT_EQ("A High", selectedText(dialog.getDblRank1()));
        EXPECT_TRUE(dialog.getDblBetter1()->GetValue());
        EXPECT_EQ("Hearts", selectedText(dialog.getDblSuit2()));
        EXPECT_FALSE(dialog.getDblRankBox2()->GetValue());
        EXPECT_TRUE(dialog.getRundownBox()->GetValue());
        EXPECT_EQ("9 High", selectedText(dialog.getRundownRank()));
        EXPECT_TRUE(dialog.getRundownBetter()->GetValue());
        EXPECT_TRUE(dialog.getRundownTypes()->IsChecked(0));
        // The text names one rundown type, so the other nine have to stay clear.
        for (unsigned i = 1; i < 10; ++i)
            EXPECT_FALSE(dialog.getRundownTypes()->IsChecked(i)) << i;
        // A rank list is enabled along with its check box; this text has no PAIR part, so the pair
        // list is greyed.
        EXPECT_TRUE(dialog.getRundownRank()->IsEnabled());
        EXPECT_FALSE(dialog.getPairRank()->IsEnabled());
        // The parts come back in the same order and spelling, so opening and confirming the dialog
        // does not alter a stored range.
        EXPECT_EQ(utf8(text), utf8(dialog.getRange()));
        EXPECT_TRUE(dialog.permitOkay());
    }
    {
        // The suffix x3 turns on the box that rules out trips; naming a rank leaves the box for
        // any pair clear.
        wdHandRangeSelectOmaha dialog(m_frame, "RANGE[PAIR:Q^x3]", "Omaha Hi");
        EXPECT_TRUE(dialog.getPairRankBox()->GetValue());
        EXPECT_EQ("Q High", selectedText(dialog.getPairRank()));
        EXPECT_TRUE(dialog.getPairBetter()->GetValue());
        EXPECT_TRUE(dialog.getNoTrips()->GetValue());
        EXPECT_FALSE(dialog.getAnyPairs()->GetValue());
        EXPECT_EQ("RANGE[PAIR:Q^x3]", utf8(dialog.getRange()));
    }
    {
        // A bare hand without the RANGE wrapper goes into the manual field and comes back wrapped,
        // as an H part.
        wdHandRangeSelectOmaha dialog(m_frame, "AsKsQsJs", "Omaha Hi");
        EXPECT_EQ("AsKsQsJs", utf8(dialog.getManualText()->GetValue()));
        EXPECT_EQ(0, dialog.getSlider()->GetValue());
        EXPECT_EQ("RANGE[H:AsKsQsJs]", utf8(dialog.getRange()));
        // Four named cards are a single hand, so the share is one out of kHandCount, and it is
        // there at once without a wait for the worker.
        EXPECT_EQ(wxString::Format("%.3f%%", 100.0 / OmahaRange::kHandCount), dialog.getPctLabel()->GetLabel());
    }
}

TEST_F(GuiOmahaRanges, InitialStateAndManualWarning)
{
    wdHandRangeSelectOmaha dialog(m_frame, wxString(), "Omaha Hi");
    dialog.Show();
    pumpEvents(10);
    EXPECT_EQ("0.000%", utf8(dialog.getPctLabel()->GetLabel()));
    EXPECT_EQ("", utf8(dialog.getRange()));
    EXPECT_FALSE(dialog.getWarningIcon()->IsShown());
    // The ace of spades appears twice, which no hand can contain. The warning shows and the list
    // stays out of the range text instead of spoiling it.
    dialog.getManualText()->SetValue("AsAsKdKc");
    EXPECT_TRUE(dialog.getWarningIcon()->IsShown());
    EXPECT_EQ("", utf8(dialog.getRange())) << "an invalid hand list is left out";
    // With the ace of hearts in place of the repeated card the four cards differ, so the warning
    // goes and the text appears.
    dialog.getManualText()->SetValue("AsAhKdKc");
    EXPECT_FALSE(dialog.getWarningIcon()->IsShown());
    EXPECT_EQ("RANGE[H:AsAhKdKc]", utf8(dialog.getRange()));
    dialog.Hide();
}

TEST_F(GuiOmahaRanges, SliderReleaseShowsAReachableValue)
{
    // The result depends on the game: released at 10, Omaha Hi moves to 9 while Omaha Hi/Lo keeps
    // 10. The two ends, 0 and 100, stay where they are.
    const struct
    {
        const char* game;
        int at;
        int moved;
    } cases[] = {{"Omaha Hi", 10, 9}, {"Omaha Hi", 100, 100}, {"Omaha Hi", 0, 0}, {"Omaha Hi/Lo", 10, 10}};
    for (const auto& c : cases)
    {
        wdHandRangeSelectOmaha dialog(m_frame, wxString(), c.game);
        dialog.getSlider()->SetValue(c.at);
        // Setting the slider in code sends no scroll event, so the release is made up and passed
        // to the handler directly.
        wxScrollEvent release(wxEVT_SCROLL_THUMBRELEASE, dialog.getSlider()->GetId());
        dialog.sldReleased(release);
        EXPECT_EQ(c.moved, dialog.getSlider()->GetValue()) << c.game << " " << c.at;
        EXPECT_EQ(wxString::Format("%d%%", c.moved), dialog.getPctText()->GetValue());
    }
}

TEST_F(GuiOmahaRanges, RundownWithoutShapeIsRefused)
{
    // The text names a high card but no rundown type, so the rundown box is ticked with nothing
    // chosen below it.
    wdHandRangeSelectOmaha dialog(m_frame, "RANGE[RDOWN:9^]", "Omaha Hi");
    EXPECT_TRUE(dialog.getRundownBox()->GetValue());
    EXPECT_FALSE(dialog.permitOkay());
    // An assertion, because the first box is read right after it.
    ASSERT_EQ(1u, boxes().size());
    EXPECT_EQ("Rundown Selection Error", utf8(boxes()[0].caption));
    EXPECT_EQ("No valid rundowns hands selected. The rundowns checkbox must be used in conjunction with the rundown "
              "type below. The high card must also be valid for the rundown type.",
              utf8(boxes()[0].message));
    dialog.getRundownTypes()->Check(0, true);
    EXPECT_TRUE(dialog.permitOkay());
    // Still the one box from before: the accepted attempt shows no message.
    EXPECT_EQ(1u, boxes().size());
}

TEST_F(GuiOmahaRanges, WildcardShareComesFromTheNewestWorker)
{
    wdHandRangeSelectOmaha dialog(m_frame, wxString(), "Omaha Hi");
    // The widest pattern starts a worker, the next change replaces it at once.
    dialog.getManualText()->SetValue("(**)(**)");
    EXPECT_EQ("Calculating", utf8(dialog.getPctLabel()->GetLabel()));
    // Set while the first count may still be running. The label must go on waiting, and a late
    // result of the first pattern must not reach it.
    dialog.getManualText()->SetValue("AA**");
    EXPECT_EQ("Calculating", utf8(dialog.getPctLabel()->GetLabel()));
    std::vector<std::string> seen;
    const std::string label = waitForWorker(dialog, &seen);
    Array<int> codes;
    // Counts the hands of the second pattern directly on this thread, which gives the expected
    // share without using the dialog.
    const int aces = OmahaRange::initSelectionArray(codes, "RANGE[H:AA**]", "Omaha Hi");
    EXPECT_EQ(utf8(wxString::Format("%.3f%%", aces * 100.0 / OmahaRange::kHandCount)), label);
    // Allows the waiting texts and the final share and nothing else. A percentage belonging to the
    // first pattern would be caught here even if the right one replaced it later.
    for (const std::string& shown : seen)
        EXPECT_TRUE(shown == "." || shown == ".." || shown == "..." || shown == "Calculating" || shown == label)
            << shown;
    // Later ticks keep the result.
    wxTimer timer;
    wxTimerEvent tick(timer);
    dialog.onTimerRefresh(tick);
    EXPECT_EQ(label, utf8(dialog.getPctLabel()->GetLabel()));
}

TEST_F(GuiOmahaRanges, IncludeExcludeLists)
{
    {
        // A plus or no sign puts a range into the included list and a minus into the excluded one,
        // so this text gives two rows and one row.
        const wxString text = "RANGE[PCT:20]+RANGE[PAIR:ANY]-RANGE[SUITED:RBOW]";
        wdHandRangeSelectOmahaIncExc dialog(m_frame, text, "Omaha Hi");
        vnReportCtrl* inc = dialog.getIncluded()->getList();
        vnReportCtrl* exc = dialog.getExcluded()->getList();
        ASSERT_EQ(2, inc->getRowCount());
        ASSERT_EQ(1, exc->getRowCount());
        EXPECT_EQ("RANGE[PCT:20]", utf8(inc->getDataIndex(0, 0)));
        EXPECT_EQ("RANGE[PAIR:ANY]", utf8(inc->getDataIndex(1, 0)));
        EXPECT_EQ("RANGE[SUITED:RBOW]", utf8(exc->getDataIndex(0, 0)));
        // The second column holds the row's own share with two decimals, here that of the pairs
        // alone and not combined with the first row.
        EXPECT_EQ(utf8(wxString::Format("%.2f%%", OmahaRange::calcOverallPercent("RANGE[PAIR:ANY]", "Omaha Hi", false))),
                  utf8(inc->getDataIndex(1, 1)));
        EXPECT_EQ(utf8(text), utf8(dialog.getRange()));
        EXPECT_TRUE(dialog.permitOkay());
        EXPECT_TRUE(boxes().empty());
        // Remove Range without a highlighted row changes nothing.
        exc->setActiveRow(-1, false, false, true);
        wxCommandEvent remove(wxEVT_BUTTON, pnlSelectRemove::ID_REMOVE);
        dialog.getExcluded()->btnRemove(remove);
        EXPECT_EQ(utf8(text), utf8(dialog.getRange()));
    }
    {
        // Answers for the boxes to come, in order: No to the first question and Yes to the second.
        answer({wxNO, wxYES});
        // Begins with a minus, so there is an excluded range with nothing to exclude it from.
        wdHandRangeSelectOmahaIncExc dialog(m_frame, "-RANGE[PCT:10]", "Omaha Hi");
        EXPECT_EQ(0, dialog.getIncluded()->getList()->getRowCount());
        EXPECT_EQ(1, dialog.getExcluded()->getList()->getRowCount());
        EXPECT_FALSE(dialog.permitOkay());
        ASSERT_EQ(1u, boxes().size());
        EXPECT_EQ("Invalid Range Warning", utf8(boxes()[0].caption));
        EXPECT_EQ("Excluded ranges(s) exist without included ranges. Would you like to exclude from 100%?",
                  utf8(boxes()[0].message));
        // After No the dialog stays open and the range is as it was.
        EXPECT_EQ("-RANGE[PCT:10]", utf8(dialog.getRange()));
        EXPECT_TRUE(dialog.permitOkay());
        // Yes has added a row of 100 percent to the included list, so the exclusion now has a
        // base.
        EXPECT_EQ("RANGE[PCT:100]-RANGE[PCT:10]", utf8(dialog.getRange()));
        EXPECT_EQ("100%", utf8(dialog.getIncluded()->getList()->getDataIndex(0, 1)));
    }
    {
        // With both lists empty there is nothing to ask about, and the result is an empty text.
        wdHandRangeSelectOmahaIncExc dialog(m_frame, wxString(), "Omaha Hi");
        EXPECT_TRUE(dialog.permitOkay());
        EXPECT_EQ("", utf8(dialog.getRange()));
    }
}

// The filters' Omaha hands item goes through the range services the program installs.
TEST_F(GuiOmahaRanges, FilterServicesUseTheOmahaRanges)
{
    vnHandRangeServices::install(nullptr);
    vnHandRangeServices& services = vnHandRangeServices::inst();
    // Two of four aces and two of four kings: 6 * 6 = 36 hands.
    EXPECT_EQ(36, services.countOmahaRange("RANGE[H:AAKK]", "Omaha Hi"));
    EXPECT_EQ(OmahaRange::kHandCount, services.countOmahaRange("RANGE[PCT:100]", "Omaha Hi/Lo"));

    Array<int> codes;
    // Starts as true so that the false expected below has to be written by the call.
    bool negated = true;
    Array<wxString> ranges;
    ranges.add("RANGE[H:AAKK]");
    ASSERT_TRUE(services.matchOmahaRanges(codes, ranges, "Omaha Hi", negated));
    EXPECT_FALSE(negated);
    ASSERT_EQ(36, codes.getCount());
    for (int i = 0; i < codes.getCount(); ++i)
    {
        const int code = codes[i];
        if (i > 0)
        {
            // Strictly falling codes also mean that no hand is listed twice.
            EXPECT_GT(codes[i - 1], code);
        }
        int aces = 0, kings = 0;
        // A code holds four cards as digits in base 52, with 2704 = 52 * 52 and 140608 = 52 * 52 *
        // 52. The top digit needs no remainder, as nothing stands above it.
        for (int card : {code / 140608, (code / 2704) % 52, (code / 52) % 52, code % 52})
        {
            // The remainder by 13 is the rank, 12 for an ace and 11 for a king; a true comparison
            // adds one.
            aces += card % 13 == 12;
            kings += card % 13 == 11;
        }
        EXPECT_EQ(2, aces) << code;
        EXPECT_EQ(2, kings) << code;
    }

    // The item's Add Range opens the include/exclude dialog and takes its text.
    wxTheApp->CallAfter([] {
        // Runs inside the modal loop that editOmahaRange starts below, so it was queued
        // beforehand. The dialog is not handed out by the service and has to be found among the
        // open windows.
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wdHandRangeSelectOmahaIncExc*>(window); dialog && dialog->IsModal())
            {
                dialog->getIncluded()->addRange("RANGE[PAIR:ANY]", "x");
                dialog->getExcluded()->addRange("RANGE[PAIR:A]", "y");
                // Ends the dialog with OK; without this the call below would not return.
                press(dialog, wxID_OK);
            }
    });
    wxString range;
    // True stands for a confirmed dialog, and the text built from its two lists is written to
    // range.
    ASSERT_TRUE(services.editOmahaRange(m_frame, wxString(), "Omaha Hi", range));
    EXPECT_EQ("RANGE[PAIR:ANY]-RANGE[PAIR:A]", utf8(range));
    EXPECT_TRUE(boxes().empty());
    // Looks through the log for a message that the feature is missing, which would mean the
    // request did not reach the installed service.
    for (const wxString& line : m_user->logged("vnFilterItemOmahaHands"))
        EXPECT_EQ(std::string::npos, utf8(line).find("not available"));
}
