// The tournament structure panel: the prize table compressed into prize x count rows, the
// expansion back into percentages and money, filling from a rule entry, the setters, and
// which fields send the edit signal as the user types.
#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "ControlFrameFixture.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Icm/vnLabelTextCtrl.h"
#include "Gui/Icm/vnTourneyStructure.h"
#include "Support/GuiFixture.h"

namespace
{
// Checks the structure panel by filling it from prize lists, rule entries, setters or simulated
// typing and reading back its fields, its prize rows and the values it computes. Equal
// neighbouring prizes are folded into one row with a count, and getPrizesPct and getPrizesMoney
// unfold them again, converting between percent and money through a pool of buy-in times entrants.
// The conversion tests therefore set both fields first and then empty one at a time. The signal
// tests connect an EditRecorder to editSignal to see which fields report an edit.
Array<wxString> list(std::initializer_list<const char*> items)
{
    Array<wxString> out;
    for (const char* item : items)
        out.add(item);
    return out;
}

// The values rounded to 1e-6 (numbers read from texts sit 1e-10 away from zero).
std::vector<double> values(const Array<double>& array)
{
    std::vector<double> out;
    for (double value : array)
        out.push_back(std::round(value * 1e6) / 1e6);
    return out;
}

// Keeps the ids in the order they arrive, repeats included, so a test can check both the order and
// the number of signals. The signal calls it through a pointer, so tests declare it before the
// SlotContainer and it is destroyed after it.
struct EditRecorder
{
    std::vector<int> ids;
    void seen(int id) { ids.push_back(id); }
};

class GuiTourneyStructure : public ControlFrameFixture
{
protected:
    GuiTourneyStructure()
        : ControlFrameFixture({.title = "structure panel", .at = {40, 40}, .size = {420, 520}, .raise = true})
    {
    }

    // The panel belongs to m_panel, which deletes it. It is sized and laid out by hand here, and
    // amounts left at 0 start as empty fields.
    vnTourneyStructure* make(const Array<wxString>& prizes, double buyin = 0, double fee = 0, double bounty = 0)
    {
        auto* panel = new vnTourneyStructure(m_panel, wxID_ANY, prizes, buyin, fee, bounty);
        panel->SetSize(m_panel->GetClientSize());
        panel->Layout();
        return panel;
    }

    // The shown rows as "prize x count".
    static std::vector<wxString> rows(vnTourneyStructure* panel)
    {
        std::vector<wxString> out;
        // IsShown gives the row's own flag, whatever the state of its parents, so hidden rows drop
        // out and rows showing zero stay in.
        for (int row = 0; row < vnTourneyStructure::kPrizeRows; ++row)
            if (panel->prizeEdits[row]->IsShown())
                out.push_back(panel->prizeEdits[row]->GetValue() + " x " + panel->countEdits[row]->GetValue());
        return out;
    }
};
} // namespace

TEST_F(GuiTourneyStructure, PrizeListsShowAsRunsOfEqualPrizes)
{
    struct Case
    {
        Array<wxString> prizes;
        std::vector<wxString> shown;
    };
    // Only neighbours are merged: 10%, 10%, 10%, 5%, 5% gives two rows with counts 3 and 2, while
    // 10%, 5%, 10% stays three rows because the equal prizes are apart. Percentages show four
    // decimals and money two, without the dollar sign.
    const Case cases[] = {
        {list({"50%", "30%", "20%"}), {"50.0000% x 1", "30.0000% x 1", "20.0000% x 1"}},
        {list({"10%", "10%", "10%", "5%", "5%"}), {"10.0000% x 3", "5.0000% x 2"}},
        {list({"10%", "5%", "10%"}), {"10.0000% x 1", "5.0000% x 1", "10.0000% x 1"}},
        {list({"$100", "$50"}), {"100.00 x 1", "50.00 x 1"}},
        {list({}), {}},
    };
    // One panel serves all cases, so a fill must also hide rows left by a longer list before it,
    // as when two rows follow three.
    vnTourneyStructure* panel = make(list({}));
    for (const Case& c : cases)
    {
        // With false the unused rows are hidden, so the filled rows and the editable rows are
        // equally many.
        panel->fillPrizes(c.prizes, false);
        EXPECT_EQ(rows(panel), c.shown);
        EXPECT_EQ(panel->getVisualPrizeRows(), static_cast<int>(c.shown.size()));
        EXPECT_EQ(panel->getNumPrizeEdits(), static_cast<int>(c.shown.size()));
    }

    // Shown empty, the unused rows stay visible and editable with no text.
    panel->fillPrizes(list({}), true);
    EXPECT_EQ(panel->getVisualPrizeRows(), 0);
    // getVisualPrizeRows counts the filled rows, here none, while getNumPrizeEdits counts the rows
    // on offer, here all twenty.
    EXPECT_EQ(panel->getNumPrizeEdits(), 20);
    EXPECT_TRUE(panel->prizeEdits[19]->IsEnabled());
    EXPECT_TRUE(panel->prizeEdits[19]->GetValue().empty());

    // Twenty-five distinct prizes: the first twenty show.
    Array<wxString> many;
    // The prizes run down from 25 to 1, so row 0 holds 25 and row 19 holds 25 - 19 = 6; the prizes
    // 5 to 1 get no row.
    for (int i = 25; i >= 1; --i)
        many.add(wxString::Format("%d", i));
    panel->fillPrizes(many, false);
    EXPECT_EQ(panel->getVisualPrizeRows(), 20);
    EXPECT_EQ(panel->getPrizeStr(0), "25.00");
    EXPECT_EQ(panel->getPrizeStr(19), "6.00");
}

TEST_F(GuiTourneyStructure, TheFirstFillShowsUnusedRowsAsZero)
{
    vnTourneyStructure* panel = make(list({"65%", "35%"}));
    EXPECT_EQ(panel->getVisualPrizeRows(), 2);
    EXPECT_EQ(panel->getPrizeStr(1), "35.0000%");
    // Unlike a later fill with false, the fill at construction leaves the unused rows visible,
    // with a zero prize and a zero count. Row index 2 is labelled as place 3.
    EXPECT_TRUE(panel->prizeEdits[2]->IsShown());
    EXPECT_EQ(panel->getPrizeStr(2), "0.0000%");
    EXPECT_EQ(panel->countEdits[2]->GetValue(), "0");
    EXPECT_EQ(panel->placeLabels[2]->GetLabel(), "3");
    EXPECT_EQ(panel->timesLabels[2]->GetLabel(), "x");
}

TEST_F(GuiTourneyStructure, PrizesExpandIntoPercentagesAndMoney)
{
    vnTourneyStructure* panel = make(list({"$100", "$50"}), 10);
    panel->setEntrants(15);
    Array<double> pct;
    ASSERT_TRUE(panel->getPrizesPct(pct, true));
    ASSERT_EQ(pct.getCount(), 2);
    // The pool is 10 x 15 = 150, so 100 is 66.6667% of it and 50 is 33.3333%.
    EXPECT_NEAR(pct[0], 66.6667, 1e-3);
    EXPECT_NEAR(pct[1], 33.3333, 1e-3);
    Array<double> money;
    ASSERT_TRUE(panel->getPrizesMoney(money, true));
    EXPECT_EQ(values(money), (std::vector<double>{100, 50}));

    // Percent rows: the counts repeat the values; money from the pool of buy-in x entrants.
    panel->fillPrizes(list({"10%", "10%", "10%", "5%", "5%"}), false);
    // In this test true goes with money rows and false with percent rows. The array still holds
    // two values from before and ends with exactly five, so the call replaces its content.
    ASSERT_TRUE(panel->getPrizesPct(pct, false));
    EXPECT_EQ(values(pct), (std::vector<double>{10, 10, 10, 5, 5}));
    ASSERT_TRUE(panel->getPrizesMoney(money, false));
    ASSERT_EQ(money.getCount(), 5);
    // 10% of the pool of 150 is 15, and 5% is 7.5.
    EXPECT_NEAR(money[0], 15, 1e-6);
    EXPECT_NEAR(money[4], 7.5, 1e-6);

    // No pool: money rows cannot become percentages, and percent rows give no money.
    panel->buyInCtrl->textCtrl->ChangeValue(wxString());
    Array<double> untouched;
    untouched.add(42);
    // The rows still hold percent texts, but true asks for them to be taken as money, which needs
    // a pool. The call fails and leaves the caller's array alone, as the 42 shows.
    EXPECT_FALSE(panel->getPrizesPct(untouched, true));
    EXPECT_EQ(values(untouched), std::vector<double>{42});
    panel->setBuyin(10);
    panel->entrantsCtrl->textCtrl->ChangeValue(wxString());
    // Without entrants the pool is 0, yet percent rows still succeed, with a 0 for each of the
    // five places.
    ASSERT_TRUE(panel->getPrizesMoney(money, false));
    EXPECT_EQ(values(money), (std::vector<double>{0, 0, 0, 0, 0}));
}

TEST_F(GuiTourneyStructure, ARuleEntryFillsEveryField)
{
    // The amounts start filled in, so the first entry, which names none of them, must clear them
    // and not just leave them as they are.
    vnTourneyStructure* panel = make(list({}), 5, 0.5, 1);
    Array<wxString> prizes;
    // Entries as the rule files hold them: the text between "<t " and "</t>".
    panel->fillFromXML("NAME=\"Ten\" RULES=\"entrants='10';\" TABLES=\"1\" SEATS=\"10\" FLAGS=\"SNG\">"
                       "50.00%,30.00%,20.00%",
                       prizes);
    EXPECT_EQ(panel->entrantsCtrl->textCtrl->GetValue(), "10");
    // The entry has no starting_chips, and the field then shows 1500.
    EXPECT_EQ(panel->startingChipsCtrl->textCtrl->GetValue(), "1500");
    EXPECT_TRUE(panel->getBuyinStr().empty());
    EXPECT_TRUE(panel->getFeeStr().empty());
    EXPECT_TRUE(panel->getBountyStr().empty());
    EXPECT_EQ(prizes.getCount(), 3);
    EXPECT_EQ(rows(panel), (std::vector<wxString>{"50.0000% x 1", "30.0000% x 1", "20.0000% x 1"}));

    panel->fillFromXML("NAME=\"Bounty\" RULES=\"entrants='6';starting_chips='3000';\" TABLES=\"1\" BUYIN=\"20\" "
                       "FEE=\"2.00\" BOUNTY_FEE=\"5\" FLAGS=\"BOUNTY\">65.00%,35.00%",
                       prizes);
    EXPECT_EQ(panel->getEntrants(), 6);
    EXPECT_NEAR(panel->getStartingChips(), 3000, 1e-6);
    // The amount stays as the entry writes it, "20", where setBuyin would give "20.00".
    EXPECT_EQ(panel->getBuyinStr(), "20");
    EXPECT_EQ(panel->getFeeStr(), "2.00");
    EXPECT_EQ(panel->getBountyStr(), "5");
    // The panel goes from three rows to two, although the prizes array went in with three values
    // from the first entry.
    EXPECT_EQ(panel->getNumPrizeEdits(), 2);
}

TEST_F(GuiTourneyStructure, SettersFormatTheirValuesAndSendNoSignal)
{
    vnTourneyStructure* panel = make(list({}), 0, 0, 0);
    EXPECT_TRUE(panel->getBuyinStr().empty()); // a buy-in of 0 at construction leaves the field empty
    EditRecorder recorder;
    SlotContainer slots;
    slots.addSlot(panel->editSignal.connect(
        new Slot_1_MemFunc<EditRecorder, int>(&panel->editSignal, &recorder, &EditRecorder::seen)));

    panel->setBuyin(0);
    // Setting 0 writes "0.00", unlike the 0 passed at construction.
    EXPECT_EQ(panel->getBuyinStr(), "0.00");
    panel->setFee(1.5);
    EXPECT_EQ(panel->getFeeStr(), "1.50");
    panel->setBounty(2);
    EXPECT_EQ(panel->getBountyStr(), "2.00");
    panel->setEntrants(-3);
    EXPECT_EQ(panel->entrantsCtrl->textCtrl->GetValue(), "-3");
    // Zero chips empty the field, and a fraction is cut off, not rounded: 1500.9 becomes 1500.
    panel->setStartingChips(0);
    EXPECT_TRUE(panel->startingChipsCtrl->textCtrl->GetValue().empty());
    panel->setStartingChips(1500.9);
    EXPECT_EQ(panel->startingChipsCtrl->textCtrl->GetValue(), "1500");
    panel->setPrizeMsg("Ten");
    EXPECT_TRUE(panel->prizeMessage->GetLabel().empty());
    EXPECT_TRUE(recorder.ids.empty());

    panel->buyInCtrl->textCtrl->ChangeValue("$12.50");
    EXPECT_NEAR(panel->getBuyin(), 12.5, 1e-6);
    // The dollar or percent sign is dropped and the number kept as written, so 33.33% gives 33.33
    // and not 0.3333.
    EXPECT_NEAR(vnTourneyStructure::getPrizeAsDouble("$25"), 25, 1e-6);
    EXPECT_NEAR(vnTourneyStructure::getPrizeAsDouble("33.33%"), 33.33, 1e-6);
    EXPECT_NEAR(vnTourneyStructure::getPrizeAsDouble("25.00"), 25, 1e-6);
}

TEST_F(GuiTourneyStructure, TypingInTheFirstFourFieldsSendsTheirIds)
{
    vnTourneyStructure* panel = make(list({"50%", "50%"}));
    EditRecorder recorder;
    SlotContainer slots;
    slots.addSlot(panel->editSignal.connect(
        new Slot_1_MemFunc<EditRecorder, int>(&panel->editSignal, &recorder, &EditRecorder::seen)));

    wxUIActionSimulator sim;
    auto typeInto = [&](wxWindow* field) {
        // Simulated keys go to the window that has the focus, so events are pumped until the focus
        // has moved, and again after the key so that it is handled before the next field takes
        // over.
        field->SetFocus();
        GuiFixture::pumpEvents(80);
        EXPECT_TRUE(field->HasFocus());
        sim.Char('7');
        GuiFixture::pumpEvents(100);
    };
    typeInto(panel->entrantsCtrl->textCtrl);
    typeInto(panel->startingChipsCtrl->textCtrl);
    typeInto(panel->buyInCtrl->textCtrl);
    typeInto(panel->feeCtrl->textCtrl);
    // One key in each field gives exactly one id, in the order of typing.
    EXPECT_EQ(recorder.ids, (std::vector<int>{10455, 10456, 10457, 10458}));

    recorder.ids.clear();
    typeInto(panel->bountyCtrl->textCtrl);
    typeInto(panel->prizeEdits[0]);
    typeInto(panel->countEdits[0]);
    EXPECT_TRUE(recorder.ids.empty());
    // Shows that the key did reach the bounty field, so the empty list means that no signal was
    // sent and not that the typing went astray.
    EXPECT_EQ(panel->getBountyStr(), "7");
}
