// What the program installs at start for the tournament equity functions: a manual import
// and settings read again empty their caches (and the quick detection's after them), and
// the all-in engines are the hand evaluator's, with one outcome entry per distinct result
// of the boards.
#include <atomic>

#include <gtest/gtest.h>

#include "Core/Settings/GeneralOptions.h"
#include "Database/Expressions/ICMEquityServices.h"
#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Gui/App.h"
#include "Import/ImportManual.h"

namespace
{
std::atomic<int> g_detectionClears{0};

Array<wxString> texts(std::initializer_list<const char*> values)
{
    Array<wxString> result;
    for (const char* value : values)
        result.add(value);
    return result;
}
} // namespace

class GuiICMServices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = wxAppConsole::GetInstance();
        m_app = new App;
        wxAppConsole::SetInstance(m_saved);
        m_app->installHooks();
        m_previous = ICMEquityServices::get();
    }
    void TearDown() override
    {
        ICMEquityServices::set(m_previous);
        delete m_app;
        wxAppConsole::SetInstance(m_saved);
    }

    wxAppConsole* m_saved = nullptr;
    App* m_app = nullptr;
    ICMEquityServices m_previous;
};

TEST_F(GuiICMServices, ManualImportAndReloadedSettingsEmptyTheEquityCaches)
{
    ASSERT_TRUE(static_cast<bool>(ImportManual::services().clearEquityCache));
    ICMEquityServices services = ICMEquityServices::get();
    services.executeFastCacheClear = []() { ++g_detectionClears; };
    ICMEquityServices::set(services);
    const int before = g_detectionClears.load();
    ImportManual::services().clearEquityCache();
    EXPECT_EQ(before + 1, g_detectionClears.load());
    // Settings read again (a changed day start) empty them too.
    GeneralOptions::reloadSettings();
    EXPECT_EQ(before + 2, g_detectionClears.load());
}

TEST_F(GuiICMServices, AllInEnginesGiveEquitiesAndOutcomes)
{
    const ICMEquityServices services = ICMEquityServices::get();
    ASSERT_TRUE(static_cast<bool>(services.holdemEquities));
    ASSERT_TRUE(static_cast<bool>(services.omahaEquities));
    const struct
    {
        const char* name;
        bool omaha;
        bool hiLo;
        Array<wxString> hands;
        Array<wxString> board;
        double first;
    } rows[] = {
        // Two overcards against a pair before the flop, and the same after a flop that
        // gives the overcards nothing.
        {"hold'em preflop", false, false, texts({"AsKd", "QhQc"}), Array<wxString>(), 0.43},
        {"hold'em on the flop", false, false, texts({"AsKd", "QhQc"}), texts({"2c", "7d", "Ts"}), 0.2},
        {"omaha high-low on the flop", true, true, texts({"Ah2h3cKd", "QsQdJsJd"}), texts({"4c", "8d", "Qh"}), 0.5},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Array<double> equities;
        ICMEquity::outcomes outcomes;
        const bool computed =
            row.omaha ? services.omahaEquities(row.hiLo, row.hands, row.board, Array<wxString>(), 10000, equities, outcomes)
                      : services.holdemEquities(row.hands, row.board, Array<wxString>(), 10000, equities, outcomes);
        ASSERT_TRUE(computed);
        ASSERT_GE(equities.getCount(), 2);
        // Within the split pots of tied boards.
        EXPECT_NEAR(1.0, equities[0] + equities[1], 0.01);
        EXPECT_NEAR(row.first, equities[0], 0.12);
        ASSERT_FALSE(outcomes.empty());
        long boards = 0;
        bool firstWins = false;
        for (const ICMEquity::outcome& outcome : outcomes)
        {
            ASSERT_GE(outcome.hi.size(), 2u);
            ASSERT_GE(outcome.lo.size(), 2u);
            boards += outcome.count;
            firstWins = firstWins || (outcome.hi[0] < outcome.hi[1]);
        }
        EXPECT_GT(boards, 0);
        EXPECT_TRUE(firstWins);
    }
}
