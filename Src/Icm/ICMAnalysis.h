#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"
#include "Core/ThreadPool.h"
#include "Icm/ICMPrize.h"
#include "Icm/ICMSpot.h"

class QE_FunctionEquityICM;


// Where an evaluation shows its work: the ICM results window, which is safe to call from
// the evaluating thread (it queues everything for the GUI thread).
class ICMResultsView
{
public:
    virtual ~ICMResultsView() = default;
    // Forgets the rows and messages of the last evaluation.
    virtual void clear() = 0;
    // A protocol line ("[HTML]" status texts, "[FLUSH]").
    virtual void addMessage(const wxString& text) = 0;
    // Makes the row texts of one tree under a title band of colour rgb (0xRRGGBB) and
    // returns the value of the choice, the hero's ICM equity in percent.
    virtual double populate(Array<ICMResultNode>& rows, const wxString& title, const wxString& choice,
                            unsigned rgb) = 0;
    virtual bool isResultsShown() const = 0;
    // Centres and shows the window, on the GUI thread ahead of the messages that follow.
    virtual void showCentred() = 0;
};

class wxWindow;

// The push-or-fold ICM analysis of one spot: the ICM state of every player of the hand
// (opponent model, range model, range log, results) and the two result trees of the last
// evaluation. The replayer panel and the quiz own one each and fill its spot.
//
// Threading: the records are changed on the thread that calls (the GUI thread, or the
// evaluation's thread while it runs); the owner makes sure the two never overlap.
class ICMAnalysis
{
public:
    ICMAnalysis() = default;
    ICMAnalysis(const ICMAnalysis&) = delete;
    ICMAnalysis& operator=(const ICMAnalysis&) = delete;

    static constexpr const char* kOverride = "OVERRIDE";

    ICMSpot& spot() { return m_spot; }
    const ICMSpot& spot() const { return m_spot; }
    int playerCount() const { return m_spot.players.getCount(); }

    // ---- ICM players, opponent models and range logs ----------------------------------

    // Resets one record (results -1, log empty) and gives it the model (empty: the
    // default model). Ignored outside the records.
    void icmInit(int i, const wxString& name);
    // One fresh record per player of the hand, each with the default model; then the
    // ranges of both trees are logged.
    void initPlayers();
    // The same with one given model per player.
    void initPlayersQuiz(const Array<wxString>& names);
    // Stores the model and, unless it is "OVERRIDE", the range model it uses for the
    // player's seat. Ignored outside the records.
    void setOppModel(int i, const wxString& name);
    void setRangeModel(int i, int rangeModelIndex);
    int getRangeMethod(int i) const;
    Array<wdICMOppModel::range_log>& getRangeLog(int i);
    wxString& getOppModelString(int i);
    double icmgetResultPush(int i) const;
    double icmgetResultFold(int i) const;
    // Records the distinct ranges of a tree in the players' logs (reset: empty them first).
    void icmLogRanges(const Array<ICMResultNode>& rows, bool reset);
    // Sets the logged range whose text is `text` to v; the other logged ranges of the
    // player are moved so that none grows with the action kind.
    void icmSetRangeLog(int i, const wxString& text, double v);
    // Opens the model in the opponent-model store, for the player's seat.
    bool loadICMModel(wxWindow* parent, const wxString& name, int i);

    // ---- Showdown equity and ICM value of an outcome ----------------------------------

    // The probability (0..1) that player p wins a pot contested by the players of the set
    // that are not excluded; the last 200 questions are kept.
    double icmCalculateEquitiesCached(int p, int set);
    // The same without the cache; its result list is appended to the cache's results.
    double icmCalculateEquities(int p, int set);
    // Player h's ICM equity in percent of the prize pool after an outcome.
    double icmICM_EQ(QE_FunctionEquityICM& icm, int h, double totalChips, const Array<double>& prizes,
                     const Array<double>& stacksAfter, const Array<double>& stacksBefore, double bounty);
    // The hero's known cards (with useOverride, the example hand of the override).
    Array<wxString> getHeroCardsArray(bool useOverride) const;
    // The index of the player flagged as hero; -1 none.
    int getHeroIdx() const;
    int getPlayerIdxByName(const wxString& name) const;
    int getActivePlayerIdx() const { return m_spot.getActivePlayer(); }

    // A hand description the user chose for the hero (empty: the real cards).
    wxString heroOverride;
    // How many showdowns were computed and how many were answered from the cache.
    int equityCalculations = 0;
    int equityCacheHits = 0;
    static constexpr int kEquityCacheSize = 200;

    // ---- Outcome stacks ----------------------------------------------------------------

    // Marks the players out of the pot in the scenario starting at scenarioStart.
    void setPlayersFolded(e_hero_action heroAction, const Array<ICMOutcomeBranch>& branches, int scenarioStart,
                          const Array<ICMResultNode>& rows);
    // The stacks after `winner` takes the pot (stacksAfter) and what each opponent could
    // lose to him added to that opponent's stack (contributed). Always true.
    bool distribStacks(e_hero_action heroAction, const Array<ICMOutcomeBranch>& branches, int scenarioStart,
                       double totalChips, Array<double>& contributed, Array<double>& stacksAfter, int excludedCount,
                       int winner, const Array<ICMResultNode>& rows);
    // One outcome row per contender winning the side pot over `winner`; false when there
    // is no side pot.
    bool appendSidePots(Array<ICMResultNode>& rows, const Array<int>& contenders, int winner, int playerSet,
                        const Array<double>& stacksBefore, double totalChips, const Array<double>& stacksAfter,
                        int heroIdx, const Array<double>& prizes, const Array<double>& preBetStacks, int branchNo);

    // ---- Action trees -----------------------------------------------------------------

    // The tree wanted: the hero's push, or what follows the hero's fold or check.
    struct icm_tree_info
    {
        e_hero_action heroAction = HERO_PUSH;
        int excludedMask = 0; // players left out of the tree
        int foldedMask = 0;   // players without cards at the spot (carried for the caller)
        int openerIdx = -1;   // fold trees: the player whose raise or push opened the pot
        int actorIdx = -1;    // the player whose row ends the opening; -1: a "Check" row
        bool nextActsFirst = false;
        bool walks = false;   // the actor's row reads "Walks"
    };

    Array<ICMResultNode> icmBuildTree(icm_tree_info& info);
    // Appends the opening rows of the spot and sets the call level. False when the hand
    // has no big blind (its tree is then the opening rows alone).
    bool icmOpenActionNodes(icm_tree_info& info, Array<ICMResultNode>& rows, Array<wxString> knownCards,
                            unsigned included, int excludedCount, int unused, int actor);
    double icmEffectiveStack(int set, int player, bool blindAware) const;
    bool playerHasCards(int player) const;
    bool allIn(int player) const;
    bool icmPlayerCanFold(int player, int set) const;
    bool icmPlayerCanCheck(int player, int set) const;
    int numLivePlayers(int set) const;
    void forceShowdown(Array<ICMOutcomeBranch>& branches, Array<ICMResultNode>& rows);
    bool appendShowdownNodes(Array<ICMOutcomeBranch>& branches, int scenarioStart, int branchNo,
                             Array<ICMResultNode>& rows, int scenarioCount, int unused, int& maxDepth,
                             Array<wxString>& knownCards, int referencePlayer);
    int getDist(int a, int b) const;

    // ---- Order, pruning and probabilities of a tree ----------------------------------

    // Puts the response scenarios of a tree into seat order (opening rows stay).
    void icmSortNodes(Array<ICMResultNode>& rows);
    // Removes response rows that have neither outcomes nor a later caller under them.
    void icmPruneNodes(Array<ICMResultNode>& rows);
    // Turns the range shares of the rows into the probability of each row's action; a is
    // the depth of the first responders (1 in a push tree, 0 in a fold tree).
    void icmCalcProbs(e_hero_action heroAction, int unused, Array<ICMResultNode>& rows, const Array<int>& unusedList,
                      int a);

    double callLevel = 0;
    int treesBuilt = 0;
    // Set by the results window to stop the evaluation.
    std::atomic<bool> cancel{false};
    // The progress bar of the results window (percent); none by default.
    std::function<void(int percent)> setGauge;

    // ---- Evaluation of the spot ---------------------------------------------------------

    // Whether the analysis applies to the spot: the opponent models are loaded, no board
    // card is out, a Hold'em tournament hand, and the hero has the active seat.
    bool spotApplies() const;
    // Spot detection: true when the spot applies; a spot of another hand than the last
    // one sets needsEvaluation.
    bool setSuggestButton();
    // Starts the evaluation on the program's thread pool; does nothing while one runs.
    // False when it did not start.
    bool icmCalculate(bool showWindow, bool saveToSnapshot, bool fromSnapshot, ICMSnapshot* snapshot,
                      const wxString& heroHand);
    // The evaluation itself, on the calling thread.
    void _icmCalculate(bool showWindow, bool saveToSnapshot, bool fromSnapshot, ICMSnapshot* snapshot,
                       const wxString& heroHand);
    // Makes the pool task that runs _icmCalculate with these arguments; unset, the
    // analysis's own plain task. The replayer panel's task also tells the panel when the
    // evaluation is over.
    std::function<ThreadInterface*(bool showWindow, bool saveToSnapshot, bool fromSnapshot, ICMSnapshot* snapshot,
                                   const wxString& heroHand)>
        makeTask;
    // Called on the thread that starts evaluations (the GUI thread).
    bool isEvaluating() const;
    // Returns when the evaluation started by icmCalculate has ended.
    void waitEvaluation();
    // The margin by which pushing must beat folding.
    double icmGetReqDiff() const { return 0; }
    wxString getHeroName() const;
    // The hero's cards: the override (when asked and set), the pair's description, or the
    // card texts joined; empty when no player is the hero.
    wxString getHeroCards(bool useOverride, bool asPair) const;
    // "May a player push first" in a fold tree.
    bool playerCanPush(int foldSet, int noCards, int lastRaiser, int player);
    // The prize line of the pop-up editor ("Prizes 4500.00/2700.00/1800.00").
    wxString prizeLine() const;

    // A change of the players' models or ranges made by the user: done at once when no
    // evaluation runs, otherwise held and done when the evaluation ends (before the next).
    void changePlayers(std::function<void()> change);

    // Where the evaluation shows its rows and messages (the results window); none: the
    // values are still computed and the messages dropped.
    ICMResultsView* resultsView = nullptr;
    // The pop-up editor's hero texts (0 prizes, 1 push, 2 fold) and its end notice, and the
    // label of a player's seat on the table; each is handed to the GUI thread by its owner.
    std::function<void(int which, const wxString& text)> setHeroText;
    std::function<void()> evalDone;
    std::function<void(int player, const wxString& text)> setPlayerExtra;
    // The shown results do not belong to the current spot.
    std::atomic<bool> needsEvaluation{true};
    // Written on the GUI thread (spot detection, shut down), read by the evaluating thread
    // when its task ends.
    std::atomic<bool> icmReady{false};
    bool quizMode = false;
    wxString spotHand;
    ICMSnapshot snapshot;
    // The verdict of the last complete evaluation: "PUSH", "CHECK" or "FOLD".
    wxString verdict;

    ICMPrizes& prizes() { return m_prizes; }
    // The analysis's own ICM setting passed on to the ICM function (the bounty).
    double icmSetting = 0;

    Array<ICMSeat>& players() { return m_players; }
    Array<ICMResultNode>& pushNodes() { return m_pushNodes; }
    Array<ICMResultNode>& foldNodes() { return m_foldNodes; }

private:
    struct CacheEntry
    {
        // Per player taken into account: known cards, then range.
        std::vector<std::pair<std::vector<wxString>, std::vector<wxString>>> key;
        std::vector<double> results;
        bool hasResults = false;
    };

    void message(const wxString& text);
    double populateRows(Array<ICMResultNode>& rows, const wxString& choice, unsigned rgb);
    bool buildFoldTrees(int hero, bool heroCanCheck);

    void applyPlayerChanges();

    std::mutex m_changesLock;
    std::vector<std::function<void()>> m_changes;
    ICMSpot m_spot;
    SmartPointer<ThreadInterface> m_task;
    ICMPrizes m_prizes;
    std::deque<CacheEntry> m_cache;
    int m_scenarioStart = 0;
    Array<ICMSeat> m_players;
    Array<ICMResultNode> m_pushNodes;
    Array<ICMResultNode> m_foldNodes;
};
