// The replayer hands its current spot to the equity calculator: the shown hands, "Random"
// for face-down cards, the board of the last run and the first run's own cards as dead.

#include <wx/textctrl.h>

#include "Gui/Icm/EquityCalculator.h"
#include "Ranges/RangeModelManager.h"
#include "ReplayerScriptFixture.h"

// Replays a hand with two runouts to its last action, opens the equity calculator from the
// replayer and reads back the fields it was filled with. The order matters: known cards are
// switched on before the replay, and the calculator is opened only once both boards exist.
class GuiReplayerEquityCalculator : public ReplayerScriptFixture
{
};

TEST_F(GuiReplayerEquityCalculator, TheCurrentSpotOpensInTheCalculator)
{
    vnReplayer* r = makeReplayer();
    const std::vector<seat> three = {{"Ann", 1, 100, true, "Ah Ad"}, {"Bob", 2, 100, false, "Kc Kh"}, {"Cid", 3, 100}};
    // Three steps forward play the flop and both turns, giving the boards 2c 7d 9h Js and 2c 7d 9h
    // Qs.
    const std::vector<std::string> lines = {
        "<HandAction>",
        "<Cards type=\"Flop\" cards=\"2c 7d 9h\" pot=\"20\"/>",
        "<Cards type=\"Turn\" cards=\"Js\" pot=\"200\"/>",
        "<Cards type=\"Turn\" cards=\"Qs\" pot=\"200\" run2x=\"1\"/>",
    };
    r->showKnownHoleCards(true);
    r->replay(hand(three, lines), 0, 0);
    r->moveForward();
    r->moveForward();
    r->moveForward();
    ASSERT_EQ(r->boards.getCount(), 2);
    // Compared as a difference, because the counter is static and shared by all instances.
    const int before = wdEquityCalculator::m_instances;
    r->showEquityCalculator();
    pumpEvents(50);
    wdEquityCalculator* opened = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* calc = dynamic_cast<wdEquityCalculator*>(window))
            opened = calc;
    ASSERT_NE(nullptr, opened);
    EXPECT_EQ(before + 1, wdEquityCalculator::m_instances);
    ASSERT_TRUE(opened->panel()->valid());
    {
        vnEquityCalculator* panel = opened->panel();
        EXPECT_EQ(CALC_HOLDEM, panel->game());
        EXPECT_EQ("AhAd", panel->hand(0)->GetValue());
        EXPECT_EQ("KcKh", panel->hand(1)->GetValue());
        EXPECT_EQ("Random", panel->hand(2)->GetValue());
        EXPECT_EQ("2c,7d,9h,Qs", panel->board()->GetValue());
        EXPECT_EQ("Js", panel->dead()->GetValue());
    }
    // Destroying a top-level window is deferred, so events are pumped to let it go before the test
    // ends.
    opened->Destroy();
    pumpEvents(20);
}
