// The ICM quiz parameters dialog and its random set dialog over a data folder of the test's
// own: the shipped range and opponent models copied there, tournament structures as rule
// texts of the test's own, and the remembered choices in the test's own settings.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "Core/Settings/Options.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/Icm/ICMTestParams.h"
#include "Gui/Icm/ICMTestParamsOppModelAdv.h"
#include "Gui/Icm/vnTourneyStructureEdit.h"
#include "Gui/Ranges/vnRangeButton.h"
#include "Icm/OppModel.h"
#include "RangesGuiFixture.h"

namespace
{
// Settings group the dialog's remembered choices live in. Tests write keys here before they
// construct a dialog, which is how a remembered choice gets in, and read them back after it ends.
const char* const kGroup = "Replayer.ICM-Test";

// Entries as the structure editor writes them. Those the quiz cannot use sit between the
// ones it can, so that the kept ones show the order is kept.
const char* const kSystem =
    "<site name=\"Private\">"
    "<t NAME=\"Nine\" RULES=\"entrants='9';starting_chips='1500';\" TABLES=\"1\" SEATS=\"9\" SPEED=\"T\" "
    "FLAGS=\"SNG\">50.00%,30.00%,20.00%</t>"
    "<t NAME=\"Eleven\" RULES=\"entrants='11';starting_chips='1500';\" TABLES=\"1\" SEATS=\"11\" SPEED=\"T\" "
    "FLAGS=\"SNG\">50.00%,30.00%,20.00%</t>"
    "<t NAME=\"Ten\" RULES=\"entrants='10';starting_chips='2000';\" TABLES=\"1\" SEATS=\"10\" SPEED=\"N\" "
    "FLAGS=\"SNG\">50.00%,30.00%,20.00%</t>"
    "<t NAME=\"Sat Four\" RULES=\"entrants='4';\" TABLES=\"1\" SEATS=\"4\" SPEED=\"T\" "
    "FLAGS=\"SNG\">25.00%,25.00%,25.00%,25.00%</t>"
    "<t NAME=\"Sat Ten\" RULES=\"entrants='10';\" TABLES=\"1\" SEATS=\"10\" SPEED=\"T\" "
    "FLAGS=\"SNG\">25.00%,25.00%,25.00%,25.00%</t>"
    "<t NAME=\"No Seats\" RULES=\"entrants='9';\" TABLES=\"1\" SPEED=\"T\" FLAGS=\"SNG\">50.00%,30.00%,20.00%</t>"
    "<t NAME=\"No Prizes\" RULES=\"entrants='9';\" TABLES=\"1\" SEATS=\"9\" SPEED=\"T\" FLAGS=\"SNG\"></t>"
    "<t NAME=\"Alone\" RULES=\"entrants='1';\" TABLES=\"1\" SEATS=\"1\" SPEED=\"T\" FLAGS=\"SNG\">100.00%</t>"
    "<t NAME=\"Heads-Up\" RULES=\"entrants='2';starting_chips='1500';\" TABLES=\"1\" SEATS=\"2\" SPEED=\"N\" "
    "FLAGS=\"SNG\">100.00%</t>"
    "</site>";
// Passed as the second text to setRuleTexts, so "Mine" and "Six" are expected after the entries of
// kSystem in the structure list.
const char* const kUser =
    "<site name=\"Private\">"
    "<t NAME=\"Mine\" RULES=\"\" TABLES=\"1\" SEATS=\"3\" SPEED=\"T\" FLAGS=\"SNG\">65.00%,35.00%</t>"
    "<t NAME=\"Six\" RULES=\"entrants='6';starting_chips='3000';\" TABLES=\"1\" SEATS=\"6\" SPEED=\"T\" "
    "FLAGS=\"SNG\">65.00%,35.00%</t>"
    "</site>";

// Copies the shown texts into a vector, so one comparison covers the count, the wording and the
// order, and a failure prints the whole list. Taking the container interface lets it read list
// boxes and the dialog's combo boxes alike.
std::vector<wxString> items(const wxItemContainerImmutable& list)
{
    std::vector<wxString> out;
    for (unsigned i = 0; i < list.GetCount(); ++i)
        out.push_back(list.GetString(i));
    return out;
}

std::vector<wxString> names(const Array<wxString>& list)
{
    return std::vector<wxString>(list.begin(), list.end());
}

// With no selection the index is negative, and the cast to unsigned would turn it into a huge
// position. Such a box therefore reads as the empty text.
wxString selected(const vnComboBox* combo)
{
    const int sel = combo->GetSelection();
    return sel < 0 ? wxString() : combo->GetString(static_cast<unsigned>(sel));
}

// Acts once on the first shown modal dialog of the type, from a timer that the modal loop
// dispatches; `act` ends the dialog.
template <class Dialog>
class OnModal : public wxTimer
{
public:
    // Must be constructed before the call that opens the dialog, because that call does not return
    // until the dialog has ended. The timer repeats every 20 ms, so a tick that comes before the
    // dialog is shown does no harm.
    explicit OnModal(std::function<void(Dialog&)> act)
        : m_act(std::move(act))
    {
        Start(20);
    }
    // If the dialog never came up the timer is still running. Stopping it keeps a later event loop
    // from calling `act`, whose captured locals may be gone by then.
    ~OnModal() override { Stop(); }
    void Notify() override
    {
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto* dialog = dynamic_cast<Dialog*>(window);
            // A dialog of the right type can exist without being in its modal loop yet, or be on
            // its way out. Ending it needs a running loop, so such a window is passed over and the
            // next tick looks again.
            if (!dialog || !dialog->IsModal() || dialog->IsBeingDeleted())
                continue;
            // The timer stops before `act` runs, since `act` may open a nested event loop, for
            // instance through a message box, and a further tick there would act on the dialog a
            // second time.
            Stop();
            ++runs;
            m_act(*dialog);
            return;
        }
    }
    // Checked by the tests to be 1. Expectations inside `act` would otherwise pass unnoticed if
    // the dialog had not been opened at all.
    int runs = 0;

private:
    std::function<void(Dialog&)> m_act;
};

// Ends the dialog through its button, so the dialog's own handling of OK or Cancel runs. The
// assertion returns from this helper alone; the calling test goes on after a failure.
void endWith(wxDialog& dialog, int id)
{
    ASSERT_TRUE(MessageDialogDriver::click(&dialog, id)) << id;
}
} // namespace

// Every test gets the same nine system and two user structures and the same five opponent models,
// then builds its dialogs on m_frame. Remembered choices are set by the test itself, before the
// dialog is constructed.
class GuiICMTestParams : public RangesGuiFixture
{
protected:
    void SetUp() override
    {
        RangesGuiFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before anything is installed.
        if (IsSkipped())
            return;
        TourneyDetect::setRuleTexts(kSystem, kUser);
        // The reset comes before the files are copied and the manager is asked for its names
        // after, so the list it reads holds the five models put there now.
        wdICMOppModel::resetForTests();
        vnMkPath(wdICMOppModel::systemFolder());
        for (const char* name : {"Very Tight", "Tight", "Average", "Loose", "Very Loose"})
            ASSERT_TRUE(wxCopyFile(wxString(VN_SOURCE_DIR "/Data/ICM/OpponentModels/") + name + ".xml",
                                   wdICMOppModel::systemFolder() + name + ".xml"));
        // Taken from the manager rather than from the names above, because the dialogs are
        // compared with the order the manager gives, which need not be the order of copying.
        m_models = names(wdICMOppModel::inst().getModelNames());
        ASSERT_EQ(m_models.size(), 5u);
    }
    void TearDown() override
    {
        // googletest calls TearDown after a skipped SetUp as well, and then there is nothing of
        // this fixture to undo.
        if (IsSkipped())
            return;
        // The model manager and the rule texts are reached through static functions and outlive
        // the fixture object. Left as they are, they would carry into the next test.
        wdICMOppModel::resetForTests();
        TourneyDetect::setRuleTexts(wxString(), wxString());
        RangesGuiFixture::TearDown();
    }

    // A selection by the user: the entry, then the list's event.
    static void choose(wdICMTestParams& dialog, vnComboBox* combo, const wxString& caption)
    {
        const int index = combo->FindString(caption, true);
        // Returns before any event is sent when the caption is not offered, so the dialog keeps
        // its selection and the missing caption is reported by name.
        ASSERT_GE(index, 0) << caption;
        choose(dialog, combo, index);
    }
    static void choose(wdICMTestParams& dialog, vnComboBox* combo, int index)
    {
        combo->SetSelection(index);
        // In wxWidgets a selection set from code sends no event, so the dialog would not notice
        // it. The event carries the id of the inner combo box but names the wrapper as its object.
        wxCommandEvent event(wxEVT_COMBOBOX, combo->getCombo()->GetId());
        event.SetInt(index);
        event.SetEventObject(combo);
        dialog.GetEventHandler()->ProcessEvent(event);
    }
    // Returns only after the random set dialog opened by the link has ended. An OnModal for that
    // dialog has to exist before this is called.
    static void clickAdvanced(wdICMTestParams& dialog)
    {
        wxHyperlinkEvent event(dialog.advancedLink(), wdICMTestParams::ID_ADVANCED, wxString());
        dialog.GetEventHandler()->ProcessEvent(event);
    }

    // The default marks a key with no entry. An empty text is kept as no entry too, so it also
    // reads as "<absent>"; tests that expect an emptied key read it with an empty default instead.
    static wxString stored(const wxString& key) { return Options::getString(kGroup, key, "<absent>"); }

    std::vector<wxString> m_models;
};

TEST_F(GuiICMTestParams, OffersTheStructuresAQuizCanUseInTheirOrder)
{
    wdICMTestParams dialog(m_frame);
    EXPECT_EQ(dialog.GetTitle(), "ICM Quiz Parameters");
    // 11 seats, as many equal prizes as seats, no seats, no prizes and a single seat are left
    // out.
    const std::vector<wxString> expected = {"Nine", "Ten", "Sat Ten", "Heads-Up", "Mine", "Six"};
    EXPECT_EQ(items(*dialog.structureCombo()), expected);
    ASSERT_EQ(dialog.structures().getCount(), 6);
    // The rule texts run parallel to the combo box: index i is the same entry in both, which is
    // what lets a selection be turned into its structure.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(dialog.structures()[i].Contains(wxString::Format("NAME=\"%s\"", expected[i]))) << i;
    EXPECT_EQ(selected(dialog.structureCombo()), "Nine");

    struct Case
    {
        const char* name;
        // Seats and entrants are separate values: "Mine" has 3 seats but 9 entrants. Defaults
        // apply to each value on its own, so "Sat Ten" takes 10 entrants from its RULES and still
        // gets 1500 chips.
        int seats, entrants, chips;
        std::vector<double> prizes;
        std::vector<wxString> players; // the minimum and maximum lists
        // The rows fit one rule: the minimum is the equal prize count plus one, and the maximum
        // two above that, held to the seats. For 50/30/20 the count is 1, giving 2 and 4; for "Sat
        // Ten" it is 4, giving 5 and 7; "Mine" would reach 4 but has 3 seats.
        int min, max;
    };
    const Case cases[] = {
        {"Nine", 9, 9, 1500, {50, 30, 20}, {"2", "3", "4", "5", "6", "7", "8", "9"}, 2, 4},
        {"Ten", 10, 10, 2000, {50, 30, 20}, {"2", "3", "4", "5", "6", "7", "8", "9", "10"}, 2, 4},
        // Four equal prizes: always more players than prizes.
        {"Sat Ten", 10, 10, 1500, {25, 25, 25, 25}, {"5", "6", "7", "8", "9", "10"}, 5, 7},
        {"Heads-Up", 2, 2, 1500, {100}, {"2"}, 2, 2},
        // Nothing in RULES: 9 entrants and 1500 chips.
        {"Mine", 3, 9, 1500, {65, 35}, {"2", "3"}, 2, 3},
        {"Six", 6, 6, 3000, {65, 35}, {"2", "3", "4", "5", "6"}, 2, 4},
    };
    // One dialog goes through all the rows, so each also shows that the lists of the structure
    // before are replaced and not added to: "Mine" must show 2 and 3 after the single entry of
    // "Heads-Up".
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        choose(dialog, dialog.structureCombo(), c.name);
        EXPECT_EQ(dialog.getstrStructure(), c.name);
        EXPECT_EQ(dialog.getSeats(), c.seats);
        EXPECT_EQ(dialog.getEntrants(), c.entrants);
        EXPECT_EQ(dialog.getStartingChips(), c.chips);
        Array<double> prizes;
        ASSERT_TRUE(dialog.getPrizes(prizes));
        // Stops here on a wrong count, since the loop below indexes the filled array by the
        // expected size. The prizes are percentages as in the rule text, 50 and not 0.5.
        ASSERT_EQ(prizes.getCount(), static_cast<int>(c.prizes.size()));
        for (size_t i = 0; i < c.prizes.size(); ++i)
            EXPECT_NEAR(prizes[static_cast<int>(i)], c.prizes[i], 1e-6);
        EXPECT_EQ(items(*dialog.minPlayersCombo()), c.players);
        EXPECT_EQ(items(*dialog.maxPlayersCombo()), c.players);
        EXPECT_EQ(dialog.getMinSelectedPlayers(), c.min);
        EXPECT_EQ(dialog.getMaxSelectedPlayers(), c.max);
        EXPECT_EQ(selected(dialog.minPlayersCombo()), wxString::Format("%d", c.min));
        EXPECT_EQ(selected(dialog.maxPlayersCombo()), wxString::Format("%d", c.max));
    }
}

// The count starts at 1 and is not simply the length of the first run. For 30, 30, 20, 10, 10 the
// first pair makes it 2, the steps to 20 and to 10 add nothing, and the last pair makes it 3. An
// empty list still gives 1.
TEST_F(GuiICMTestParams, CountsEqualPrizesAcrossTheWholeList)
{
    struct Case
    {
        std::vector<double> prizes;
        int count;
    };
    // The last two rows bracket the tolerance: thirds rounded to four decimals, 0.0001 apart,
    // count as equal, while a difference of 0.01 does not.
    const Case cases[] = {
        {{}, 1},
        {{100}, 1},
        {{50, 30, 20}, 1},
        {{25, 25, 25, 25}, 4},
        {{50, 50}, 2},
        // Every equal neighbour counts once the first two are equal.
        {{30, 30, 20, 10, 10}, 3},
        // Not when the first two differ.
        {{40, 30, 15, 15}, 1},
        {{33.3334, 33.3333, 33.3333}, 3},
        {{33.34, 33.33, 33.33}, 1},
    };
    for (const Case& c : cases)
    {
        Array<double> prizes;
        for (double p : c.prizes)
            prizes.add(p);
        SCOPED_TRACE(::testing::PrintToString(c.prizes));
        EXPECT_EQ(wdICMTestParams::equalPrizeCount(prizes), c.count);
    }
}

TEST_F(GuiICMTestParams, PositionAndSeatListsFollowTheSeatCount)
{
    // The number in the key is the seat count, so each table size remembers its own seat. "Six"
    // has no entry and shows "Random", and the 5 stored for two seats does not fit and shows
    // "Random" as well.
    Options::setInteger(kGroup, "Preferred.9", 3);
    Options::setInteger(kGroup, "Preferred.2", 5); // beyond a heads-up table
    Options::setString(kGroup, "Position", "Early");
    wdICMTestParams dialog(m_frame);

    struct Case
    {
        const char* structure;
        std::vector<wxString> positions;
        const char* position; // shown from the stored "Early"
        std::vector<wxString> seats;
        const char* seat;
    };
    // The full list is for the larger tables. With three seats only the button and the blinds
    // remain, and with two the button is left out too, because heads-up the button is the small
    // blind.
    const std::vector<wxString> all = {"Random", "Early", "Middle", "Late", "Button", "Small Blind", "Big Blind"};
    const Case cases[] = {
        {"Nine", all, "Early",
         {"Random", "Seat 1", "Seat 2", "Seat 3", "Seat 4", "Seat 5", "Seat 6", "Seat 7", "Seat 8", "Seat 9"}, "Seat 3"},
        {"Six", all, "Early", {"Random", "Seat 1", "Seat 2", "Seat 3", "Seat 4", "Seat 5", "Seat 6"}, "Random"},
        {"Mine", {"Random", "Button", "Small Blind", "Big Blind"}, "Random", {"Random", "Seat 1", "Seat 2", "Seat 3"},
         "Random"},
        {"Heads-Up", {"Random", "Small Blind", "Big Blind"}, "Random", {"Random", "Seat 1", "Seat 2"}, "Random"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.structure);
        choose(dialog, dialog.structureCombo(), c.structure);
        EXPECT_EQ(items(*dialog.positionCombo()), c.positions);
        EXPECT_EQ(selected(dialog.positionCombo()), c.position);
        EXPECT_EQ(items(*dialog.preferredSeatCombo()), c.seats);
        EXPECT_EQ(selected(dialog.preferredSeatCombo()), c.seat);
    }

    struct Code
    {
        const char* structure;
        const char* caption;
        int code;
    };
    // The code follows the caption and not the place in the list: "Small Blind" is entry 5 for
    // "Nine" and entry 1 for "Heads-Up", yet gives 8 for both. "Random" gives -1.
    const Code codes[] = {
        {"Mine", "Button", 7},     {"Mine", "Random", -1},      {"Nine", "Early", 0},
        {"Nine", "Middle", 2},     {"Nine", "Late", 6},         {"Nine", "Small Blind", 8},
        {"Nine", "Big Blind", 9},  {"Heads-Up", "Small Blind", 8},
    };
    for (const Code& c : codes)
    {
        SCOPED_TRACE(std::string(c.structure) + " " + c.caption);
        // The structure has to come first, as choosing it fills the position list anew and a
        // position chosen earlier may not be in it.
        choose(dialog, dialog.structureCombo(), c.structure);
        choose(dialog, dialog.positionCombo(), c.caption);
        EXPECT_EQ(static_cast<int>(dialog.getHeroPosition()), c.code);
    }

    choose(dialog, dialog.structureCombo(), "Nine");
    choose(dialog, dialog.preferredSeatCombo(), "Seat 7");
    // Seats count from 1 as in the caption, and -1 stands for "Random". The setting differs here:
    // "Random" is written to it as 0.
    EXPECT_EQ(dialog.getPreferredSeat(), 7);
    choose(dialog, dialog.preferredSeatCombo(), "Random");
    EXPECT_EQ(dialog.getPreferredSeat(), -1);
}

TEST_F(GuiICMTestParams, AMinimumAboveTheMaximumOrAMaximumBelowTheMinimumIsRefused)
{
    wdICMTestParams dialog(m_frame);
    choose(dialog, dialog.structureCombo(), "Nine"); // 2..9, chosen 2 and 4

    // 5 lies above the chosen maximum of 4, so the entry goes back to 2. Both the getter and the
    // shown text are checked, because the two must not drift apart.
    choose(dialog, dialog.minPlayersCombo(), "5");
    EXPECT_EQ(dialog.getMinSelectedPlayers(), 2);
    EXPECT_EQ(selected(dialog.minPlayersCombo()), "2");

    choose(dialog, dialog.minPlayersCombo(), "4"); // equal is fine
    EXPECT_EQ(dialog.getMinSelectedPlayers(), 4);

    // The minimum is 4 by now, so 3 is refused although it was a possible maximum when the dialog
    // opened.
    choose(dialog, dialog.maxPlayersCombo(), "3");
    EXPECT_EQ(dialog.getMaxSelectedPlayers(), 4);
    EXPECT_EQ(selected(dialog.maxPlayersCombo()), "4");

    // The maximum has to be raised first; with it still at 4, the minimum of 8 below would be
    // refused.
    choose(dialog, dialog.maxPlayersCombo(), "9");
    EXPECT_EQ(dialog.getMaxSelectedPlayers(), 9);
    choose(dialog, dialog.minPlayersCombo(), "8");
    EXPECT_EQ(dialog.getMinSelectedPlayers(), 8);

    // A new structure starts the counts over from its own prizes.
    choose(dialog, dialog.structureCombo(), "Sat Ten");
    EXPECT_EQ(dialog.getMinSelectedPlayers(), 5);
    EXPECT_EQ(dialog.getMaxSelectedPlayers(), 7);
    // The same 8 was accepted a moment ago under a maximum of 9. Now the maximum is 7, so it is
    // refused, and the entry returns to this structure's 5 and not to a value from "Nine".
    choose(dialog, dialog.minPlayersCombo(), "8");
    EXPECT_EQ(dialog.getMinSelectedPlayers(), 5);
    EXPECT_EQ(selected(dialog.minPlayersCombo()), "5");
}

TEST_F(GuiICMTestParams, BlindLevelsAreReadOrDrawnAfreshForEveryHand)
{
    wdICMTestParams dialog(m_frame);
    const std::vector<wxString> levels = {"Random", "25/50", "50/100", "75/150", "100/200", "200/400", "300/600"};
    EXPECT_EQ(items(*dialog.blindsCombo()), levels);
    EXPECT_EQ(selected(dialog.blindsCombo()), "100/200");

    choose(dialog, dialog.blindsCombo(), "75/150");
    // The blinds start at -1 so that an output left unfilled shows up, and the ante at an
    // arbitrary 33 so that any write to it does.
    int sb = -1, bb = -1, ante = 33;
    dialog.getBlindStructure(sb, bb, ante);
    EXPECT_EQ(sb, 75);
    EXPECT_EQ(bb, 150);
    EXPECT_EQ(ante, 33); // no level gives an ante

    choose(dialog, dialog.blindsCombo(), "Random");
    std::set<std::pair<int, int>> seen;
    const std::set<std::pair<int, int>> listed = {{25, 50}, {50, 100}, {75, 150}, {100, 200}, {200, 400}, {300, 600}};
    // A single draw could not tell a fresh choice from a fixed one. With six levels about equally
    // likely, a hundred draws that all agree are practically impossible.
    for (int hand = 0; hand < 100; ++hand)
    {
        dialog.getBlindStructure(sb, bb, ante);
        // The blinds are looked up as a pair, so a small blind from one level with the big blind
        // of another, such as 25/100, would fail.
        EXPECT_TRUE(listed.count({sb, bb})) << sb << "/" << bb;
        seen.insert({sb, bb});
    }
    EXPECT_EQ(ante, 33);
    EXPECT_GT(seen.size(), 1u); // not one level for the whole quiz
}

TEST_F(GuiICMTestParams, NumberOfHandsAndTheHerosCards)
{
    wdICMTestParams dialog(m_frame);
    EXPECT_EQ(dialog.numHandsText()->GetValue(), "10");
    EXPECT_EQ(dialog.getNumHands(), 10);
    // ChangeValue sends no event, so the right answer shows that the count is read from the text
    // at the time of the call.
    dialog.numHandsText()->ChangeValue("25");
    EXPECT_EQ(dialog.getNumHands(), 25);
    // Text that is no number gives 0 and not the last good value, so a caller has to be ready for
    // 0 hands.
    dialog.numHandsText()->ChangeValue("many");
    EXPECT_EQ(dialog.getNumHands(), 0);

    EXPECT_EQ(dialog.rangeButton()->GetLabel(), "15.00%");
    Array<wxString> cards;
    dialog.getCardsArray(cards);
    // 15% of 1326 is about 199. The bounds are wide because hands come in groups of 4 suited, 6
    // paired or 12 offsuit combinations and a share is rarely met exactly.
    EXPECT_GT(cards.getCount(), 100);
    EXPECT_LT(cards.getCount(), 300); // about 15% of 1326
    std::set<wxString> unique(cards.begin(), cards.end());
    EXPECT_EQ(unique.size(), static_cast<size_t>(cards.getCount()));
    for (const wxString& two : cards)
        EXPECT_EQ(two.length(), 4u) << two;

    // The cards come from the range text in the button's tooltip, not from the percentage on its
    // label, so changing the tooltip alone changes the hero's hands.
    dialog.rangeButton()->SetToolTip("QQ+,AKs");
    dialog.getCardsArray(cards);
    // QQ, KK and AA have 6 combinations each and suited ace-king has 4, together 22. The array
    // still held the 15% range, so the count also shows that it is replaced and not appended to.
    EXPECT_EQ(cards.getCount(), 3 * 6 + 4);
    unique = std::set<wxString>(cards.begin(), cards.end());
    // Which card of a hand is written first is left open, so both spellings are tried. The offsuit
    // AhKd must be missing in either.
    EXPECT_TRUE(unique.count("AhKh") || unique.count("KhAh"));
    EXPECT_FALSE(unique.count("AhKd") || unique.count("KdAh"));
}

TEST_F(GuiICMTestParams, ARangeWithoutHandsIsRefusedAtOk)
{
    wdICMTestParams dialog(m_frame);
    bool stayed = false;
    const int result = runModal<wdICMTestParams>(dialog, [&](wdICMTestParams& d) {
        // What the range dialog leaves after an OK with no hand selected.
        d.rangeButton()->SetToolTip(wxString());
        endWith(d, wxID_OK);
        stayed = d.IsModal();
        // The second OK needs a range with hands, or it would be refused like the first and the
        // modal loop would not end.
        d.rangeButton()->SetToolTip("QQ+");
        endWith(d, wxID_OK);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result, wxID_OK);
    // One box in all: the first OK was answered with the message, the second passed without one.
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0], "The hero's range holds no hand. Choose at least one hand for the hero's range.");
    EXPECT_EQ(boxes()[0].caption, "ICM Quiz");
    Array<wxString> cards;
    dialog.getCardsArray(cards);
    EXPECT_EQ(cards.getCount(), 18);
}

TEST_F(GuiICMTestParams, AStoredSetLosesModelsThatAreGone)
{
    // Names are separated by "|". The two missing ones go, while the order and the second "Tight"
    // stay, because a repeated model is a legal part of the set.
    Options::setString(kGroup, "AdvOppModels", "Tight|Gone|Loose|Tight|Also Gone");
    Options::setString(kGroup, "Model", "ADVANCED");
    {
        wdICMTestParams dialog(m_frame);
        EXPECT_EQ(names(dialog.advancedModels()), (std::vector<wxString>{"Tight", "Loose", "Tight"}));
        EXPECT_EQ(selected(dialog.oppModelCombo()), "ADVANCED");
        EXPECT_EQ(names(dialog.getOpponentModelGroup()), (std::vector<wxString>{"Tight", "Loose", "Tight"}));
        std::vector<wxString> listed = {"Random"};
        listed.insert(listed.end(), m_models.begin(), m_models.end());
        listed.push_back("ADVANCED");
        EXPECT_EQ(items(*dialog.oppModelCombo()), listed);
    }
    // The pruned set is not written back by opening the dialog.
    EXPECT_EQ(stored("AdvOppModels"), "Tight|Gone|Loose|Tight|Also Gone");

    // Nothing left of the set: the default model.
    Options::setString(kGroup, "AdvOppModels", "Gone");
    {
        wdICMTestParams dialog(m_frame);
        EXPECT_TRUE(dialog.advancedModels().isEmpty());
        // "Model" still holds "ADVANCED" from above, but with "Gone" dropped the set is empty, so
        // the dialog opens on the default model instead.
        EXPECT_EQ(selected(dialog.oppModelCombo()), wdICMOppModel::m_strDefaultModel);
        EXPECT_EQ(names(dialog.getOpponentModelGroup()), (std::vector<wxString>{wdICMOppModel::m_strDefaultModel}));
    }
    // "Random" draws from every model.
    Options::setString(kGroup, "Model", "Random");
    {
        wdICMTestParams dialog(m_frame);
        EXPECT_EQ(names(dialog.getOpponentModelGroup()), m_models);
    }
}

// The five keys are Position, Preferred.9, Blinds, Model and AdvOppModels. The 9 comes from
// "Nine", the structure selected when the dialog opens. Both runs make the same kind of changes,
// so what is written depends on the button alone.
TEST_F(GuiICMTestParams, CancelWritesNothingAndOkWritesTheFiveKeys)
{
    // Every remembered choice changed, then the dialog left with the button.
    auto changeAll = [](wdICMTestParams& d, const wxString& model, int end) {
        choose(d, d.positionCombo(), "Big Blind");
        choose(d, d.preferredSeatCombo(), "Seat 2");
        choose(d, d.blindsCombo(), "Random");
        choose(d, d.oppModelCombo(), model);
        endWith(d, end);
    };
    Options::setString(kGroup, "Position", "Button");
    Options::setString(kGroup, "Blinds", "50/100");
    Options::setString(kGroup, "Model", "Tight");
    Options::setString(kGroup, "AdvOppModels", "Loose");
    {
        wdICMTestParams dialog(m_frame);
        EXPECT_EQ(selected(dialog.blindsCombo()), "50/100");
        EXPECT_EQ(selected(dialog.oppModelCombo()), "Tight");
        const int result = runModal<wdICMTestParams>(dialog, [&](wdICMTestParams& d) { changeAll(d, "Loose", wxID_CANCEL); });
        EXPECT_EQ(result, wxID_CANCEL);
    }
    EXPECT_EQ(stored("Position"), "Button");
    // Cancel must not even create the key; a default written on the way out would show here.
    EXPECT_EQ(stored("Preferred.9"), "<absent>");
    EXPECT_EQ(stored("Blinds"), "50/100");
    EXPECT_EQ(stored("Model"), "Tight");
    EXPECT_EQ(stored("AdvOppModels"), "Loose");
    EXPECT_TRUE(boxes().empty());

    {
        wdICMTestParams dialog(m_frame);
        const int result = runModal<wdICMTestParams>(dialog, [&](wdICMTestParams& d) { changeAll(d, "Very Loose", wxID_OK); });
        EXPECT_EQ(result, wxID_OK);
        // The quiz reads the choices after the dialog has ended.
        EXPECT_EQ(dialog.getHeroPosition(), ICMQuiz::POS_BIG_BLIND);
        EXPECT_EQ(dialog.getPreferredSeat(), 2);
        EXPECT_EQ(names(dialog.getOpponentModelGroup()), (std::vector<wxString>{"Very Loose"}));
    }
    EXPECT_EQ(stored("Position"), "Big Blind");
    EXPECT_EQ(stored("Preferred.9"), "2");
    EXPECT_EQ(stored("Blinds"), "Random");
    EXPECT_EQ(stored("Model"), "Very Loose");
    // OK writes the set again although "Very Loose" is the chosen model, so a set that is not in
    // use survives until "ADVANCED" is picked again.
    EXPECT_EQ(stored("AdvOppModels"), "Loose");

    // An empty set is written as the empty text; the next dialog starts from what was kept.
    Options::setString(kGroup, "AdvOppModels", "Gone");
    // An empty entry counts as no remembered seat, which is why "Random" is shown below in place
    // of the seat 2 stored earlier.
    Options::setString(kGroup, "Preferred.9", "");
    {
        wdICMTestParams dialog(m_frame);
        EXPECT_EQ(selected(dialog.positionCombo()), "Big Blind");
        EXPECT_EQ(selected(dialog.preferredSeatCombo()), "Random");
        EXPECT_EQ(runModal<wdICMTestParams>(dialog, [](wdICMTestParams& d) { endWith(d, wxID_OK); }), wxID_OK);
    }
    // The store keeps an empty text as no entry at all: the old set is gone.
    EXPECT_EQ(Options::getString(kGroup, "AdvOppModels", wxString()), "");
    // "Random" is stored as 0, while getPreferredSeat reports it as -1.
    EXPECT_EQ(stored("Preferred.9"), "0");
}

// The dialog tells the shown model from the last accepted one. Choosing "Loose" moves both, while
// "ADVANCED" without a set moves only what is shown, so there is something to fall back to.
TEST_F(GuiICMTestParams, AdvancedWithoutASetAsksAndFallsBackToTheLastAcceptedModel)
{
    Options::setString(kGroup, "Model", "Tight");
    wdICMTestParams dialog(m_frame);
    choose(dialog, dialog.oppModelCombo(), "Loose");
    EXPECT_EQ(dialog.acceptedModel(), "Loose");

    // Cancel to the message: the previous model again.
    answer({wxCANCEL});
    choose(dialog, dialog.oppModelCombo(), "ADVANCED");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].message, "To use ADVANCED you must first select a set from the list of models.");
    EXPECT_EQ(boxes()[0].caption, "ICM Quiz");
    // Falls back to "Loose", accepted in this dialog, and not to the stored "Tight".
    EXPECT_EQ(selected(dialog.oppModelCombo()), "Loose");

    // OK to the message opens the random set dialog; left empty, "ADVANCED" stays shown...
    answer({wxOK});
    {
        OnModal<wdICMTestParamsOppModelAdv> act([](wdICMTestParamsOppModelAdv& d) { endWith(d, wxID_OK); });
        choose(dialog, dialog.oppModelCombo(), "ADVANCED");
        EXPECT_EQ(act.runs, 1);
    }
    EXPECT_EQ(selected(dialog.oppModelCombo()), "ADVANCED");
    EXPECT_EQ(dialog.acceptedModel(), "Loose");
    // ...but the quiz never gets an empty group, and OK keeps the last accepted model.
    EXPECT_EQ(names(dialog.getOpponentModelGroup()), m_models);
    EXPECT_EQ(runModal<wdICMTestParams>(dialog, [](wdICMTestParams& d) { endWith(d, wxID_OK); }), wxID_OK);
    // OK replaces the shown "ADVANCED" with "Loose" before storing it, so the group narrows from
    // all five models to that one.
    EXPECT_EQ(selected(dialog.oppModelCombo()), "Loose");
    EXPECT_EQ(names(dialog.getOpponentModelGroup()), (std::vector<wxString>{"Loose"}));
    EXPECT_EQ(stored("Model"), "Loose");
    EXPECT_EQ(Options::getString(kGroup, "AdvOppModels", wxString()), "");
}

TEST_F(GuiICMTestParams, TheAdvancedLinkTakesTheSetOnOkOnly)
{
    Options::setString(kGroup, "Model", "Tight");
    wdICMTestParams dialog(m_frame);

    struct Case
    {
        const char* name;
        std::vector<wxString> add; // model names double-clicked into the set
        int end;
        std::vector<wxString> set;
        const char* model;
    };
    // The rows build on each other in one dialog: "two" starts from the "Loose" accepted in "one
    // model" and ends with three names. A set of one name is shown as that model itself, a longer
    // one as "ADVANCED".
    const Case cases[] = {
        {"cancelled", {"Loose", "Average"}, wxID_CANCEL, {}, "Tight"},
        {"one model", {"Loose"}, wxID_OK, {"Loose"}, "Loose"},
        {"two", {"Average", "Very Tight"}, wxID_OK, {"Loose", "Average", "Very Tight"}, "ADVANCED"},
        {"unchanged", {}, wxID_OK, {"Loose", "Average", "Very Tight"}, "ADVANCED"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<wxString> given;
        OnModal<wdICMTestParamsOppModelAdv> act([&](wdICMTestParamsOppModelAdv& d) {
            // The random set dialog must open with the set the parameters dialog holds at that
            // moment, compared below with the copy taken before the click.
            given = items(*d.setList());
            for (const wxString& name : c.add)
            {
                // A double-click sends both the text and the index, so the event is given both. It
                // goes to the list's own handler and climbs to the dialog from there, as command
                // events do.
                wxCommandEvent event(wxEVT_LISTBOX_DCLICK, wdICMTestParamsOppModelAdv::ID_MODELS);
                event.SetString(name);
                event.SetInt(d.modelList()->FindString(name));
                d.modelList()->GetEventHandler()->ProcessEvent(event);
            }
            endWith(d, c.end);
        });
        const std::vector<wxString> before = names(dialog.advancedModels());
        clickAdvanced(dialog);
        EXPECT_EQ(act.runs, 1);
        EXPECT_EQ(given, before);
        EXPECT_EQ(names(dialog.advancedModels()), c.set);
        EXPECT_EQ(selected(dialog.oppModelCombo()), c.model);
    }
    EXPECT_EQ(dialog.acceptedModel(), "Tight"); // the link accepts no model by itself
    EXPECT_TRUE(boxes().empty());
}

TEST_F(GuiICMTestParams, TheStructureEditorsChoiceIsTakenOnOk)
{
    wdICMTestParams dialog(m_frame);
    choose(dialog, dialog.structureCombo(), "Ten");
    wxString opened;
    // Set up before the button event below, which does not return until the editor has ended.
    OnModal<wdTourneyStructureEdit> act([&](wdTourneyStructureEdit& editor) {
        opened = editor.editor->structureCombo->GetValue();
        editor.editor->structureCombo->SetSelection(editor.editor->structureCombo->FindString("Six"));
        wxCommandEvent pick(wxEVT_COMBOBOX, vnTourneyStructureEdit::ID_STRUCTURE);
        // Setting the selection from code sends no event, so the editor's handler is called
        // directly; otherwise it would not learn of "Six" before OK.
        editor.editor->applySelection(pick);
        endWith(editor, wxID_OK);
    });
    wxCommandEvent wrench(wxEVT_BUTTON, wdICMTestParams::ID_WRENCH);
    dialog.GetEventHandler()->ProcessEvent(wrench);
    EXPECT_EQ(act.runs, 1);
    EXPECT_EQ(opened, "Ten");
    EXPECT_EQ(selected(dialog.structureCombo()), "Six");
    EXPECT_EQ(dialog.getSeats(), 6);
    // "Random" and six seats. The lists that depend on the structure are refilled after the editor
    // just as after a choice in the combo box.
    EXPECT_EQ(items(*dialog.preferredSeatCombo()).size(), 7u);
}

TEST_F(GuiICMTestParams, WithoutStructuresTheGettersReportTheMissingChoice)
{
    // A site without entries and no user text leaves the structure list empty.
    TourneyDetect::setRuleTexts("<site name=\"Private\"></site>", wxString());
    wdICMTestParams dialog(m_frame);
    EXPECT_EQ(dialog.structureCombo()->GetCount(), 0u);
    EXPECT_EQ(dialog.getSeats(), -1);
    Array<double> prizes;
    // The array goes in with one value, so the count of 1 below shows that a failed call leaves
    // the caller's array as it was.
    prizes.add(7);
    EXPECT_FALSE(dialog.getPrizes(prizes));
    EXPECT_EQ(prizes.getCount(), 1);
    EXPECT_EQ(dialog.getTourneySelectionString(), "");
    // Entrants and chips fall back to the same defaults as an entry with empty RULES. A missing
    // structure shows in the -1 from getSeats and the false from getPrizes, not here.
    EXPECT_EQ(dialog.getEntrants(), 9);
    EXPECT_EQ(dialog.getStartingChips(), 1500);
    EXPECT_EQ(dialog.preferredSeatCombo()->GetCount(), 0u);
    EXPECT_FALSE(m_user->logged("wdICMTestParams::getSeats").empty());
    EXPECT_FALSE(m_user->logged("wdICMTestParams::getPrizes").empty());
    EXPECT_EQ(m_user->logged("wdICMTestParams::getSeats").front(), "combobox error");
}

// The random set dialog on its own.
TEST_F(GuiICMTestParams, TheRandomSetKeepsDuplicatesAndRefusesATwentyFirstModel)
{
    Array<wxString> given;
    for (const char* name : {"Loose", "Tight", "Loose"})
        given.add(name);
    wdICMTestParamsOppModelAdv dialog(m_frame, given);
    EXPECT_EQ(dialog.GetTitle(), "ICM Quiz Advanced Opponent Parameters");
    EXPECT_EQ(items(*dialog.modelList()), m_models);
    EXPECT_EQ(dialog.modelList()->GetSelection(), 0);
    EXPECT_EQ(names(dialog.getSelections()), (std::vector<wxString>{"Loose", "Tight", "Loose"}));
    // The dialog must work on storage of its own, since the adding and removing below would
    // otherwise reach the caller's set.
    EXPECT_FALSE(dialog.getSelections().sharesWith(given));

    auto dclick = [&](wxListBox* list, int id, int index) {
        wxCommandEvent event(wxEVT_LISTBOX_DCLICK, id);
        event.SetInt(index);
        event.SetString(list->GetString(static_cast<unsigned>(index)));
        list->GetEventHandler()->ProcessEvent(event);
    };
    auto press = [&](int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        dialog.GetEventHandler()->ProcessEvent(event);
    };

    dclick(dialog.modelList(), wdICMTestParamsOppModelAdv::ID_MODELS, 1);
    dialog.modelList()->SetSelection(3);
    press(wdICMTestParamsOppModelAdv::ID_RIGHT_ARROW);
    press(wdICMTestParamsOppModelAdv::ID_RIGHT_ARROW); // the same model again
    EXPECT_EQ(names(dialog.getSelections()),
              (std::vector<wxString>{"Loose", "Tight", "Loose", m_models[1], m_models[3], m_models[3]}));

    // Six entries are in the set by now, so this adds the first model fourteen times. The limit
    // counts entries and not different models.
    while (dialog.setList()->GetCount() < 20)
        dclick(dialog.modelList(), wdICMTestParamsOppModelAdv::ID_MODELS, 0);
    const std::vector<wxString> full = names(dialog.getSelections());
    // At 20 both ways of adding, the double-click and the right arrow, must leave the set
    // untouched.
    dclick(dialog.modelList(), wdICMTestParamsOppModelAdv::ID_MODELS, 2);
    press(wdICMTestParamsOppModelAdv::ID_RIGHT_ARROW);
    EXPECT_EQ(names(dialog.getSelections()), full);

    // Removing: a double-click on the set, the left arrow on its selection.
    dclick(dialog.setList(), wdICMTestParamsOppModelAdv::ID_SET, 1); // "Tight"
    EXPECT_EQ(dialog.setList()->GetCount(), 19u);
    // With "Tight" gone from place 1, the second "Loose" moves up into it. Removal goes by place
    // and not by name, so the "Loose" at place 0 is unaffected.
    EXPECT_EQ(dialog.setList()->GetString(1), "Loose");
    dialog.setList()->SetSelection(0);
    press(wdICMTestParamsOppModelAdv::ID_LEFT_ARROW);
    EXPECT_EQ(dialog.setList()->GetCount(), 18u);
    // Nothing selected: nothing removed, nothing added.
    dialog.setList()->SetSelection(wxNOT_FOUND);
    press(wdICMTestParamsOppModelAdv::ID_LEFT_ARROW);
    EXPECT_EQ(dialog.setList()->GetCount(), 18u);
    dialog.modelList()->SetSelection(wxNOT_FOUND);
    press(wdICMTestParamsOppModelAdv::ID_RIGHT_ARROW);
    EXPECT_EQ(dialog.setList()->GetCount(), 18u);

    // Place 0 is removed each time because the list shortens under the loop; a rising index would
    // skip entries.
    while (dialog.setList()->GetCount() > 0)
        dclick(dialog.setList(), wdICMTestParamsOppModelAdv::ID_SET, 0);
    EXPECT_TRUE(dialog.getSelections().isEmpty());
    // The given set was only read.
    EXPECT_EQ(names(given), (std::vector<wxString>{"Loose", "Tight", "Loose"}));
}

TEST_F(GuiICMTestParams, WithoutRangeModelsTheDialogHasNoControlsAndStartsNoQuiz)
{
    wxRemoveFile(RangeModelManager::getFile(false, "Sklansky-Karlson"));
    wxRemoveFile(RangeModelManager::getFile(false, "Hand Vs 3 Randoms"));
    // Without this reset the manager would go on using the models it holds in memory, and the
    // deleted files would make no difference to the dialog.
    RangeModelManager::g_inst.reset(); // loaded with the opponent models
    wdICMTestParams dialog(m_frame);
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_EQ(boxTexts().back(), "No valid range model files found.");
    EXPECT_TRUE(dialog.GetChildren().empty());
    // The accessors return null for controls that were not created, so a caller has to check them
    // after a failed construction.
    EXPECT_EQ(dialog.rangeButton(), nullptr);
    EXPECT_EQ(dialog.getSeats(), -1);
    // There are no buttons to click, so the dialog is ended by closing it. The result must not be
    // OK, as that is what would start a quiz.
    const int result = runModal<wdICMTestParams>(dialog, [](wdICMTestParams& d) { d.Close(); });
    EXPECT_NE(result, wxID_OK);
    EXPECT_EQ(stored("Model"), "<absent>");
}
