/*
 * Runs the ICM push or fold evaluation over stored tournament hands and checks what it reports,
 * with recorders in place of the results window. The fixture puts an opponent model in the system
 * folder, then load() turns one hand into a spot, sets its prizes and hooks the callbacks to the
 * fixture's lists. A test then calls _icmCalculate directly, or icmCalculate to go through the
 * thread pool, and compares the recorded messages, calls, labels and gauge values with the
 * equities the analysis holds. load() has to come before an evaluation, since it supplies both the
 * spot and the window. The recorders belong to the fixture, so a test that evaluates twice clears
 * them or counts on.
 */
#include <mutex>
#include <vector>

#include <wx/init.h>

#include "Core/ThreadPool.h"
#include "Icm/ICMCorpusSpots.h"
#include "Icm/OppModelFixture.h"

namespace
{
using ICMCorpus::kFacingPush;
const char* const kLimpedToHero = "/fpdb/tour/Stars/Flop/NLHE-USD-MTT-5r-200710.txt";

// What the results window is told, recorded in order; populate values a tree as the window
// does.
class RecordingView : public ICMResultsView
{
public:
    void clear() override { calls.push_back("clear"); }
    void addMessage(const wxString& text) override
    {
        // Messages can come from a pool thread. onMessage runs with this lock held, so a callback
        // must not add a message itself, and one that blocks also holds up other callers of
        // addMessage.
        std::lock_guard<std::mutex> lock(mutex);
        messages.push_back(text);
        if (onMessage)
            onMessage(text);
    }
    double populate(Array<ICMResultNode>& rows, const wxString& title, const wxString& choice, unsigned rgb) override
    {
        // Recorded before onPopulate runs, so a callback that cancels still leaves its call in the
        // list. %06X keeps leading zeros: 0x00C828 is written as 00C828.
        calls.push_back("populate " + title + " " + choice + wxString::Format(" %06X", rgb));
        if (onPopulate)
            onPopulate(choice);
        // The value goes back to the evaluation as the tree's equity, so the recorder has to
        // compute it and can't return a dummy.
        return icmTreeValue(rows);
    }
    bool isResultsShown() const override { return shown; }
    void showCentred() override
    {
        calls.push_back("show");
        shown = true;
    }
    // Picks out the bracketed [HTML] texts and leaves out others such as [FLUSH]. It reads without
    // the lock, so call it once the evaluation has ended.
    std::vector<wxString> html() const
    {
        std::vector<wxString> out;
        for (const wxString& m : messages)
            if (m.StartsWith("[HTML]"))
                out.push_back(m);
        return out;
    }

    std::mutex mutex;
    std::vector<wxString> messages;
    std::vector<wxString> calls;
    std::function<void(const wxString&)> onMessage;
    std::function<void(const wxString&)> onPopulate;
    bool shown = false;
};

// An empty action makes an end row, won by Hero, which carries the win chance and ICM value; a row
// with an action has no winner and carries only its probability.
ICMResultNode row(const wxString& name, const wxString& action, double prob, double win = 0, double icm = 0)
{
    ICMResultNode r;
    r.name = name;
    r.action = action;
    r.probPct = prob;
    r.winPct = win;
    r.icmPct = icm;
    r.winner = action.empty() ? "Hero" : "";
    return r;
}
} // namespace

// The shipped "Average" model in the system folder, and an analysis of a corpus spot with
// its prizes given and its window, pop-up texts and seat labels recorded.
class CorpusICMAnalysisEval : public OppModelFixture
{
protected:
    void SetUp() override
    {
        OppModelFixture::SetUp();
        m_corpus = TestSupport::corpusDir();
        // The skip leaves SetUp at once, and the test body doesn't run.
        if (m_corpus.empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        // The model file is put in place before inst() is called, and isValid() then confirms that
        // the models can be used.
        ASSERT_TRUE(vnCopyFile(wxString(VN_SOURCE_DIR) + "/Data/ICM/OpponentModels/Average.xml",
                               wdICMOppModel::systemFolder() + "Average.xml", true));
        wdICMOppModel::inst();
        ASSERT_TRUE(wdICMOppModel::isValid());
    }

    void load(ICMAnalysis& a, const char* file, const wxString& number = wxString())
    {
        const wxString path = m_corpus + file;
        const auto hands = ICMCorpus::readHands(path);
        ASSERT_FALSE(hands.empty());
        // The first hand stands unless the number matches another one. A number that isn't in the
        // file would leave the wrong hand here, which the assertion after the loop catches.
        const HandHistoryDatabase::hand_info* hand = &hands[0];
        for (const auto& h : hands)
            if (h.hand_number == number)
                hand = &h;
        ASSERT_TRUE(number.empty() || hand->hand_number == number);
        ICMCorpus::fillSpot(a, *hand, ICMCorpus::handText(path, hand->hand_number));
        a.spot().handText = ICMCorpus::handText(path, hand->hand_number);
        a.initPlayers();
        Array<double> prizes;
        prizes.add(25), prizes.add(15), prizes.add(10);
        // The prizes add up to the 50 given as the total, so one percent of equity is worth 0.50;
        // the money amounts expected in the tests rest on this.
        a.prizes().setPrizes(a.spot().hand, prizes, 50);
        a.resultsView = &view;
        // The callbacks hold the fixture's address. Each analysis is a local of a test body, so it
        // is gone before the fixture is.
        a.setHeroText = [this](int which, const wxString& text) { heroTexts.push_back({which, text}); };
        a.evalDone = [this] { ++done; };
        a.setPlayerExtra = [this](int player, const wxString& text) { labels.push_back({player, text}); };
        a.setGauge = [this](int percent) { gauge.push_back(percent); };
    }

    wxString m_corpus;
    RecordingView view;
    std::vector<std::pair<int, wxString>> heroTexts;
    std::vector<std::pair<int, wxString>> labels;
    std::vector<int> gauge;
    int done = 0;
};

TEST_F(CorpusICMAnalysisEval, HeroFacingAPushAndACallGetsBothTreesAndTheVerdict)
{
    ICMAnalysis a;
    load(a, kFacingPush);
    EXPECT_TRUE(a.setSuggestButton());
    EXPECT_TRUE(a.needsEvaluation.load());
    ICMSnapshot saved;
    a._icmCalculate(true, true, false, &saved, wxString());

    const int hero = a.getHeroIdx();
    // Other tests on this hand pass the index 4 as a literal, so another hand in kFacingPush would
    // break them too.
    ASSERT_EQ(4, hero);
    // The push tree is shown before the fold tree. The cancel test depends on this order.
    EXPECT_EQ((std::vector<wxString>{"clear", "show", "populate Hero PUSH 00C828", "populate Hero FOLD C82800"}),
              view.calls);
    const auto html = view.html();
    ASSERT_EQ(3u, html.size());
    EXPECT_EQ("[HTML]Calculating Hero Push Tree\tCalculating Hero Push Tree\tPlease Wait", html[0]);
    EXPECT_EQ("[HTML]Calculations Complete\tCalculations Complete\tPopulating Results", html[1]);
    EXPECT_EQ("[FLUSH]", view.messages.back());

    const double push = a.icmgetResultPush(hero);
    const double fold = a.icmgetResultFold(hero);
    EXPECT_GT(push, 0);
    EXPECT_GT(fold, 0);
    EXPECT_LT(push, 100);
    EXPECT_LT(fold, 100);
    // The equities are read back from the analysis, so the test fixes the text, the colours and
    // the rule between them, not the figures themselves. Only a difference above zero gives PUSH.
    const double d = push - fold;
    const wxString verdict = d > 0 ? "<font color='#00c828'>PUSH</font>" : "<font color='#c82800'>FOLD</font>";
    const wxString expected =
        "[HTML]9h9s" +
        wxString::Format(" Hero Suggestion: %s   &nbsp;&nbsp;&nbsp;   Push Equity %%: %.2f   &nbsp;&nbsp;&nbsp;   "
                         "Fold Equity %%: %.2f   &nbsp;&nbsp;&nbsp;   Differential: %.2f",
                         verdict, push, fold, d) +
        wxString::Format("\tPUSH: %.2f%% (%.2f)\tFOLD: %.2f%% (%.2f)", push, 0.5 * push, fold, 0.5 * fold);
    EXPECT_EQ(expected, html[2]);
    EXPECT_EQ(d > 0 ? "PUSH" : "FOLD", a.verdict);

    // The fold tree is the one opened by the push: the hero is out of it.
    ASSERT_FALSE(a.foldNodes().isEmpty());
    EXPECT_EQ("Player2", a.foldNodes()[0].name);
    for (int i = 0; i < a.foldNodes().getCount(); ++i)
        EXPECT_NE("Hero", a.foldNodes()[i].name) << i;
    EXPECT_EQ("Hero", a.pushNodes()[2].name);
    EXPECT_EQ(2, a.treesBuilt);

    ASSERT_EQ(1u, heroTexts.size());
    EXPECT_EQ(0, heroTexts[0].first);
    EXPECT_EQ("Prizes 25.00/15.00/10.00", heroTexts[0].second);
    EXPECT_EQ(1, done);
    EXPECT_EQ(100, gauge.back());
    ASSERT_EQ(5u, labels.size());
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(i, labels[i].first);
        EXPECT_EQ("Average", labels[i].second);
        if (i != hero)
        {
            // -1 marks a result that was not worked out; here only the hero has a fold equity.
            EXPECT_DOUBLE_EQ(-1, a.icmgetResultFold(i));
        }
    }
    EXPECT_FALSE(a.needsEvaluation.load());
    EXPECT_FALSE(a.getRangeLog(2).isEmpty()) << "the pusher's ranges are logged";

    // The snapshot holds the rows, the hand and the models; evaluating from it builds no
    // tree and gives the same verdict.
    EXPECT_EQ(a.pushNodes().getCount(), saved.pushNodes.getCount());
    EXPECT_EQ(a.foldNodes().getCount(), saved.foldNodes.getCount());
    EXPECT_TRUE(saved.handText.StartsWith("#3262982446:"));
    ASSERT_EQ(5, saved.oppModels.getCount());
    // Cleared so that the last [HTML] text below can only come from the second run.
    view.messages.clear();
    a._icmCalculate(false, false, true, &saved, wxString());
    // The count starts again with each evaluation: 2 after the first run, 0 after one that takes
    // its rows from the snapshot.
    EXPECT_EQ(0, a.treesBuilt);
    EXPECT_EQ(expected, view.html().back());
    EXPECT_DOUBLE_EQ(push, a.icmgetResultPush(hero));
}

TEST_F(CorpusICMAnalysisEval, EqualEquitiesFoldAndAHandOverrideIsShown)
{
    ICMAnalysis a;
    load(a, kFacingPush);
    ICMSnapshot snap;
    snap.pushNodes.add(row("Hero", "Push", 100));
    snap.pushNodes.add(row("", "", 0, 50, 20));
    snap.foldNodes.add(row("Player2", "Push", 100));
    snap.foldNodes.add(row("", "", 0, 100, 10));
    snap.oppModels.add("Average"), snap.oppModels.add("Average"), snap.oppModels.add(ICMAnalysis::kOverride);
    // The last argument replaces the hero's cards in the verdict line; when it is empty the line
    // shows the hand's own cards, as 9h9s above.
    a._icmCalculate(false, false, true, &snap, "AKs");
    EXPECT_EQ(0, a.treesBuilt);
    EXPECT_EQ(ICMAnalysis::kOverride, a.getOppModelString(2));
    // Push: 50% of 20 is 10. Fold: 100% of 10 is 10. The tie has to come out as FOLD, and 10% of
    // the prize total of 50 gives the 5.00 in the text.
    EXPECT_DOUBLE_EQ(10, a.icmgetResultPush(4));
    EXPECT_DOUBLE_EQ(10, a.icmgetResultFold(4));
    EXPECT_EQ("FOLD", a.verdict);
    const wxString last = view.html().back();
    EXPECT_TRUE(last.StartsWith("[HTML]AKs Hero Suggestion: <font color='#c82800'>FOLD</font>")) << last;
    EXPECT_TRUE(last.Contains("Differential: 0.00\tPUSH: 10.00% (5.00)\tFOLD: 10.00% (5.00)")) << last;
    EXPECT_EQ(wxString::npos, view.messages.back().find("[FLUSH]")) << "the window is not shown";
    // The snapshot's rows are taken as they stand.
    EXPECT_DOUBLE_EQ(100, a.pushNodes()[0].probPct);
}

TEST_F(CorpusICMAnalysisEval, BigBlindFacingLimpsMayCheck)
{
    ICMAnalysis a;
    load(a, kLimpedToHero, "12637608533");
    const int hero = a.getHeroIdx();
    ASSERT_GE(hero, 0);
    a._icmCalculate(false, false, false, nullptr, wxString());
    // With a free check the second tree is titled CHECK and drawn in grey, where the hand facing a
    // push has FOLD in red.
    EXPECT_EQ("populate Hero CHECK C8C8C8", view.calls.back());
    bool checkRow = false;
    for (int i = 0; i < a.foldNodes().getCount(); ++i)
        checkRow |= a.foldNodes()[i].name == a.spot().players[hero].name && a.foldNodes()[i].action == "Check";
    EXPECT_TRUE(checkRow);
    const wxString last = view.html().back();
    EXPECT_TRUE(last.Contains("Check Equity %: ")) << last;
    EXPECT_TRUE(last.Contains("\tCHECK: ")) << last;
    // The corpus hand decides which side is better, so both outcomes are accepted; a tie goes to
    // the check, as it goes to the fold elsewhere.
    if (a.icmgetResultPush(hero) <= a.icmgetResultFold(hero))
    {
        EXPECT_EQ("CHECK", a.verdict);
        EXPECT_TRUE(last.Contains("<font color='#808080'>CHECK</font>")) << last;
    }
    else
        EXPECT_EQ("PUSH", a.verdict);
}

TEST_F(CorpusICMAnalysisEval, CancelShowsCanceledAndKeepsThePushEquity)
{
    struct Case
    {
        const char* when;
        // Whether the push equity is already stored when the cancel takes effect. It is once the
        // push tree has been populated, even if the cancel came during that very call.
        bool pushStored;
    };
    for (const Case c : {Case{"building", false}, Case{"PUSH", true}, Case{"FOLD", true}})
    {
        SCOPED_TRACE(c.when);
        ICMAnalysis a;
        view.messages.clear();
        view.calls.clear();
        // The view outlives each round, and the previous round's callback refers to an analysis
        // that no longer exists.
        view.onPopulate = nullptr;
        gauge.clear();
        done = 0;
        load(a, kFacingPush);
        // Set to false so that the true checked below can only come from the canceled run.
        a.needsEvaluation.store(false);
        // This has to follow load(), which sets its own gauge callback. The replacement still
        // records the percentages because the check for a final 100 reads them.
        if (wxString(c.when) == "building")
            a.setGauge = [&](int percent) {
                gauge.push_back(percent);
                a.cancel.store(true);
            };
        else
            view.onPopulate = [&](const wxString& choice) {
                if (choice == c.when)
                    a.cancel.store(true);
            };
        a._icmCalculate(false, false, false, nullptr, wxString());
        EXPECT_EQ("[HTML]Canceled", view.html().back());
        EXPECT_EQ(100, gauge.back());
        EXPECT_TRUE(a.needsEvaluation.load());
        EXPECT_TRUE(a.verdict.empty());
        EXPECT_EQ(1, done);
        EXPECT_EQ(c.pushStored, a.icmgetResultPush(4) >= 0);
    }
}

TEST_F(CorpusICMAnalysisEval, NoActiveSeatOrNoSpotEndsBeforeAnyMessage)
{
    ICMAnalysis a;
    load(a, kFacingPush);
    a.spot().activeSeat = 0;
    EXPECT_FALSE(a.setSuggestButton());
    a._icmCalculate(true, false, false, nullptr, wxString());
    EXPECT_TRUE(view.messages.empty());
    EXPECT_TRUE(view.calls.empty());
    // The run ends so early that even evalDone isn't called, unlike a canceled run, which calls it
    // once.
    EXPECT_EQ(0, done);

    // Spot detection: a board card, a cash game, another game.
    ICMAnalysis b;
    load(b, kFacingPush);
    EXPECT_TRUE(b.spotApplies());
    b.spot().board.add("Js");
    EXPECT_FALSE(b.setSuggestButton());
    // Each condition is put back before the next is tried, so a refusal has a single cause.
    b.spot().board = Array<wxString>();
    b.spot().hand.table_type = "Cash";
    EXPECT_FALSE(b.spotApplies());
    b.spot().hand.table_type = "Tournament";
    b.spot().hand.game = "Omaha";
    EXPECT_FALSE(b.spotApplies());
    b.spot().hand.game = "Holdem";
    EXPECT_TRUE(b.setSuggestButton());
    // The call above has taken in this hand. With the flag lowered by hand, asking again for the
    // same hand leaves it down, and only a new hand number raises it.
    b.needsEvaluation.store(false);
    EXPECT_TRUE(b.setSuggestButton());
    EXPECT_FALSE(b.needsEvaluation.load()) << "the same hand again";
    b.spot().hand.hand_number = "1";
    EXPECT_TRUE(b.setSuggestButton());
    EXPECT_TRUE(b.needsEvaluation.load());
}

TEST_F(CorpusICMAnalysisEval, PrizeLineIsCutAfterThirtyCharacters)
{
    ICMAnalysis a;
    load(a, kFacingPush);
    const struct
    {
        std::vector<double> prizes;
        // The limit counts the word "Prizes " too. The first line is 7 + 23 = 30 characters and
        // stays whole; the second would be 33, so it keeps 30, up to "18000", and gets three dots.
        const char* line;
    } cases[] = {
        {{4500, 2700, 1800}, "Prizes 4500.00/2700.00/1800.00"},
        {{45000, 27000, 18000}, "Prizes 45000.00/27000.00/18000..."},
        {{}, "Prizes "},
    };
    for (const auto& c : cases)
    {
        Array<double> list;
        for (double p : c.prizes)
            list.add(p);
        a.prizes().setPrizes(a.spot().hand, list, 0);
        EXPECT_EQ(c.line, a.prizeLine());
    }
}

TEST_F(CorpusICMAnalysisEval, OnePoolEvaluationAtATime)
{
    wxInitializer toolkit;
    ASSERT_TRUE(toolkit.IsOk());
    ThreadPool::sm_inst.startup();
    ICMAnalysis a;
    load(a, kFacingPush);
    std::mutex gate;
    // Held by the test so that the evaluation stops at its first tree message and is sure to be
    // running during the checks below.
    gate.lock();
    view.onMessage = [&](const wxString& text) {
        if (text.StartsWith("[HTML]Calculating Hero Push Tree"))
        {
            // Waits for the test to open the gate, then leaves it open, so the second evaluation
            // passes straight through.
            gate.lock();
            gate.unlock();
        }
    };
    ASSERT_TRUE(a.icmCalculate(false, false, false, nullptr, wxString()));
    EXPECT_TRUE(a.isEvaluating());
    EXPECT_FALSE(a.icmCalculate(false, false, false, nullptr, wxString())) << "dropped while one runs";
    // Must come before waitEvaluation(), or the test would wait for a worker that is waiting for
    // the gate.
    gate.unlock();
    a.waitEvaluation();
    EXPECT_FALSE(a.isEvaluating());
    // The dropped request doesn't count as done; only the evaluation that ran calls evalDone.
    EXPECT_EQ(1, done);
    EXPECT_FALSE(a.verdict.empty());
    EXPECT_TRUE(a.icmCalculate(false, false, false, nullptr, wxString()));
    a.waitEvaluation();
    EXPECT_EQ(2, done);
    ThreadPool::sm_inst.shutdown();
}
