// The ICM quiz: writing and parsing the hands of a 100-hand quiz (as its start does before
// the first hand is shown), and showing one quiz hand of nine players from its parse to the
// enabled answer buttons, with the synchronous ICM analysis in between. The second needs a
// display (DISPLAY) and is skipped without one. The program's data and the user's folder are
// folders of the benchmark's own, holding what an installation holds (IcmWindowBench.h).
#include "BenchToolkit.h"
#include "IcmWindowBench.h"

#include <benchmark/benchmark.h>

#include "Gui/Icm/Replayer/vnICMTestReplayer.h"
#include "Gui/Icm/Replayer/wfICMTestReplayer.h"
#include "HandHistory/Input/HandHistoryParseText.h"
#include "Icm/ICMQuiz.h"
#include "Icm/OppModel.h"
#include "Sites/ProgramSites.h"

namespace
{
bool prepareFolders()
{
    static const bool ready = [] {
        if (!IcmWindowBench::makeProgramFolders("quizbench", {"Tight", "Average", "Loose"}))
            return false;
        ProgramSites::registerAll();
        return true;
    }();
    return ready;
}

Array<wxString> heroHands()
{
    Array<wxString> cards;
    for (const char* hand : {"AsKd", "7c2d", "QhQd", "Ts9s", "5h5c", "KcJd"})
        cards.add(hand);
    return cards;
}

void BM_IcmQuizWriteAndParse100Hands(benchmark::State& state)
{
    if (!prepareFolders())
    {
        state.SkipWithError("no folders");
        return;
    }
    ICMQuizParams params;
    params.nSeats = 9;
    params.nEntrants = 9;
    params.nStartingChips = 1500;
    params.nMinPlayers = 2;
    params.nMaxPlayers = 9;
    params.arrHeroHands = heroHands();
    for (int i = 0; i < 100; ++i)
    {
        ICMQuizBlindLevel level;
        level.smallBlind = 100;
        level.bigBlind = 200;
        params.arrBlindLevels.add(level);
    }
    const ICMQuizHandGenerator generator(params);
    int parsed = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < 100; ++i)
        {
            HandHistoryDatabase::hand_info hand;
            if (vnHandHistoryParse(generator.createHand(i), hand, true))
                ++parsed;
        }
    }
    if (parsed != 100 * static_cast<int>(state.iterations()))
        state.SkipWithError("a generated hand did not parse");
}
BENCHMARK(BM_IcmQuizWriteAndParse100Hands)->Unit(benchmark::kMillisecond);

void BM_IcmQuizShowHandNinePlayers(benchmark::State& state)
{
    if (!startToolkit() || !prepareFolders())
    {
        state.SkipWithError("no display");
        return;
    }
    wdICMOppModel::inst();
    wfICMTestReplayer* window = wfICMTestReplayer::open();
    vnICMTestReplayer* engine = window->engine();
    Array<double> prizes;
    prizes.add(50);
    prizes.add(30);
    prizes.add(20);
    engine->setPrizes(prizes);
    const int hands = 1000;
    engine->setNumHands(hands);
    engine->setSeats(9);
    engine->setEntrants(9);
    engine->setStartingChips(1500);
    engine->setStructure("Nine");
    engine->setHeroPosition(ICMQuiz::POS_BUTTON);
    engine->setMinPlayers(9);
    engine->setMaxPlayers(9);
    for (int i = 0; i < hands; ++i)
        engine->setBlindStructure(100, 200, 0);
    engine->m_arrHeroHands = heroHands();
    Array<wxString> models;
    models.add("Tight");
    models.add("Loose");
    engine->m_arrOppModels = models;
    window->startTest();
    for (auto _ : state)
    {
        if (!engine->quizRunning())
        {
            state.SkipWithError("more iterations than hands");
            break;
        }
        // The answer moves to the next hand: its parse, replay, analysis and buttons.
        engine->answer(ICMQuiz::ANSWER_FOLD);
    }
    window->destroy();
    IcmWindowBench::pumpEvents();
}
BENCHMARK(BM_IcmQuizShowHandNinePlayers)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace
