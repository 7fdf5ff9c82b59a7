// The hold'em all-in engine the program installs for the tournament equity functions is the
// range equity of the ICM tools: its equities and outcome counts are those of an exact
// enumeration.
#include <gtest/gtest.h>

#include "Database/Expressions/ICMEquityServices.h"
#include "Gui/App.h"
#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"
#include "Icm/ICMEval.h"

namespace
{
// Compares the hold'em equity service that App::installHooks puts in place with a direct call to
// ICMEval::calculateEquitiesFromHands. The fixture creates a second application object just for
// its hooks and keeps the running one current, and the test fetches the services after that
// installation.
class GuiEquityEngineServices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = wxAppConsole::GetInstance();
        m_app = new App;
        // Constructing a wxWidgets application makes it the current instance, so the running one
        // is put back at once.
        wxAppConsole::SetInstance(m_saved);
        m_app->installHooks();
    }
    void TearDown() override
    {
        delete m_app;
        // The destructor clears the current instance, hence the second restore.
        wxAppConsole::SetInstance(m_saved);
    }
    wxAppConsole* m_saved = nullptr;
    App* m_app = nullptr;
};
} // namespace

TEST_F(GuiEquityEngineServices, HoldemAllInIsTheRangeEquity)
{
    const ICMEquityServices services = ICMEquityServices::get();
    ASSERT_TRUE(static_cast<bool>(services.holdemEquities));
    Array<wxString> hands;
    hands.add("AsKd");
    hands.add("QhQc");
    Array<double> equities;
    ICMEquity::outcomes outcomes;
    ASSERT_TRUE(services.holdemEquities(hands, Array<wxString>(), Array<wxString>(), 2000000, equities, outcomes));
    // Two known hands leave 48 cards, or 1,712,304 boards. The counts of all outcomes together
    // must reach the full number, so no board is lost or counted twice.
    long boards = 0;
    for (const ICMEquity::outcome& outcome : outcomes)
        boards += outcome.count;
    EXPECT_EQ(boards, HandEvaluatorBitMask::kHeadsUpBoards);

    // The direct call takes a list of hands for each seat, so a fixed hand becomes a list of one.
    Array<Array<wxString>> seats;
    for (const wxString& hand : hands)
    {
        Array<wxString> one;
        one.add(hand);
        seats.add(one);
    }
    Array<bool> flags;
    flags.add(false);
    flags.add(false);
    Array<double> direct;
    EquityDetails details;
    EXPECT_EQ(ICMEval::calculateEquitiesFromHands(direct, seats, 0, Array<wxString>(), Array<wxString>(), flags,
                                                  2000000, &details, 0),
              HandEvaluatorBitMask::kHeadsUpBoards);
    ASSERT_EQ(equities.getCount(), direct.getCount());
    for (int i = 0; i < direct.getCount(); ++i)
        EXPECT_DOUBLE_EQ(equities[i], direct[i]);

    // Two hands sharing a card cannot be valued.
    Array<wxString> shared;
    shared.add("AsKd");
    shared.add("AsQc");
    EXPECT_FALSE(services.holdemEquities(shared, Array<wxString>(), Array<wxString>(), 10000, equities, outcomes));
}
