/*
 * Runs the push-or-fold evaluation of a spot, normally as a pool task, and turns it into a
 * verdict. The push tree is built and valued first, then the trees of what may follow the hero's
 * fold or check; the sign of the difference decides. Rows, player records and the verdict are
 * shared state without a lock, so only one evaluation runs at a time and changes to the players
 * are queued while it does. The cancel flag is read between the stages, and a cancelled run leaves
 * no verdict and marks the spot as still to be evaluated.
 */
#include <bit>
#include <cmath>

#include "Core/Log.h"
#include "Core/ThreadPool.h"
#include "Database/Lookups/LookupManager.h"
#include "Icm/ICMAnalysis.h"

namespace
{
constexpr unsigned kPushColour = 0x00C828;
constexpr unsigned kCheckColour = 0xC8C8C8;
constexpr unsigned kFoldColour = 0xC82800;

bool inSet(unsigned set, int i)
{
    return i >= 0 && i < 32 && (set >> i & 1u) != 0;
}

// The text after the "[HTML]" mark has three fields separated by tabs: status line, push text and
// fold text. The final result message of _icmCalculate follows the same layout.
wxString htmlMessage(const wxString& status, const wxString& text1, const wxString& text2)
{
    return "[HTML]" + status + "\t" + text1 + "\t" + text2;
}

// The evaluation as a pool task: the analysis is told when it ends.
class ICMTask : public ThreadInterface
{
public:
    // Keeps a reference to the analysis and the bare snapshot pointer, so both must outlive the
    // task; the hand text is held as a member of its own.
    ICMTask(ICMAnalysis& analysis, bool show, bool save, bool from, ICMSnapshot* snap, const wxString& hand)
        : m_analysis(analysis), m_show(show), m_save(save), m_from(from), m_snap(snap), m_hand(hand)
    {
    }
    void entry() override { m_analysis._icmCalculate(m_show, m_save, m_from, m_snap, m_hand); }

private:
    ICMAnalysis& m_analysis;
    bool m_show, m_save, m_from;
    ICMSnapshot* m_snap;
    wxString m_hand;
};
} // namespace

wxString ICMAnalysis::getHeroName() const
{
    const int h = getHeroIdx();
    return h >= 0 ? m_spot.hand.players[h].name : wxString();
}

wxString ICMAnalysis::getHeroCards(bool useOverride, bool asPair) const
{
    const auto& hp = m_spot.hand.players;
    for (int i = hp.getCount() - 1; i >= 0; --i)
    {
        if (!hp[i].is_hero)
            continue;
        if (useOverride && !heroOverride.empty())
            return heroOverride;
        const Array<wxString> none;
        const Array<wxString>& cards = i < playerCount() ? m_spot.players[i].holeCards : none;
        // Missing cards read as empty texts, so a two-card hand can go through the four-card join
        // below unchanged.
        auto card = [&](int k) { return k < cards.getCount() ? cards[k] : wxString(); };
        if (asPair)
            return LookupManager::makeCardPair(card(0), card(1));
        return card(0) + card(1) + card(2) + card(3);
    }
    return wxString();
}

wxString ICMAnalysis::prizeLine() const
{
    wxString joined;
    for (int i = 0; i < m_prizes.prizes.getCount(); ++i)
    {
        if (i > 0)
            joined += "/";
        joined += wxString::Format("%.2f", m_prizes.prizes[i]);
    }
    wxString line = "Prizes " + joined;
    // The limit counts the word "Prizes" too: "Prizes 4500.00/2700.00/1800.00" is exactly 30
    // characters and stays whole, while a fourth prize would be cut off and replaced by the dots.
    if (line.length() > 30)
        line = line.Left(30) + "...";
    return line;
}

bool ICMAnalysis::spotApplies() const
{
    if (!wdICMOppModel::g_inst || !wdICMOppModel::isValid())
        return false;
    if (!m_spot.board.isEmpty() || m_spot.hand.game != "Holdem" || m_spot.hand.table_type != "Tournament")
        return false;
    const int h = getHeroIdx();
    return h >= 0 && h < playerCount() && m_spot.players[h].seat == m_spot.activeSeat && m_spot.activeSeat > 0;
}

// spotHand is updated only when the spot applies, so a hand first seen at a spot that does not
// apply still counts as new when a later spot of it does.
bool ICMAnalysis::setSuggestButton()
{
    icmReady = spotApplies();
    if (icmReady && spotHand != m_spot.hand.hand_number)
    {
        spotHand = m_spot.hand.hand_number;
        needsEvaluation.store(true);
    }
    return icmReady;
}

bool ICMAnalysis::icmCalculate(bool showWindow, bool saveToSnapshot, bool fromSnapshot, ICMSnapshot* snap,
                               const wxString& heroHand)
{
    if (isEvaluating())
        return false;
    // Cleared before the task starts: a stop request left from the last run would end this one
    // early, and clearing it later could lose a new request.
    cancel.store(false);
    m_task = SmartPointer<ThreadInterface>(makeTask ? makeTask(showWindow, saveToSnapshot, fromSnapshot, snap, heroHand)
                                                    : new ICMTask(*this, showWindow, saveToSnapshot, fromSnapshot, snap,
                                                                  heroHand));
    ThreadPool::sm_inst.start(m_task);
    return true;
}

bool ICMAnalysis::isEvaluating() const
{
    // A task the pool could not run ends finished too, so nothing stays "running".
    return m_task && m_task->getState() != ThreadInterface::Finished;
}

void ICMAnalysis::waitEvaluation()
{
    if (m_task)
        m_task->wait();
}

// The running check and the queueing happen under one lock, while the change itself runs outside
// it. A change queued after the evaluation has emptied the queue for the last time waits for the
// start of the next one, so whatever it captures must live that long.
void ICMAnalysis::changePlayers(std::function<void()> change)
{
    {
        std::lock_guard<std::mutex> lock(m_changesLock);
        if (isEvaluating())
        {
            m_changes.push_back(std::move(change));
            return;
        }
    }
    change();
}

void ICMAnalysis::applyPlayerChanges()
{
    std::vector<std::function<void()>> changes;
    {
        // The queue is swapped out under the lock and run after releasing it. A change may
        // therefore call changePlayers itself without locking the mutex twice; if the evaluation
        // is running, that inner change waits for the next round.
        std::lock_guard<std::mutex> lock(m_changesLock);
        changes.swap(m_changes);
    }
    for (auto& change : changes)
        change();
}

void ICMAnalysis::message(const wxString& text)
{
    if (resultsView)
        resultsView->addMessage(text);
}

double ICMAnalysis::populateRows(Array<ICMResultNode>& rows, const wxString& choice, unsigned rgb)
{
    if (resultsView)
        return resultsView->populate(rows, "Hero", choice, rgb);
    return icmTreeValue(rows);
}

// A player who has folded, is all-in or has no cards cannot push. One without a bet, or with blind
// type 1 or 2, can. Anyone else has already acted and may push only when a player named in the
// opening rows has bet more.
bool ICMAnalysis::playerCanPush(int foldSet, int noCards, int lastRaiser, int b)
{
    const int n = playerCount();
    if (b < 0 || b >= n || allIn(b) || !playerHasCards(b) || inSet(static_cast<unsigned>(foldSet), b))
        return false;
    // Counts the players neither folded nor without cards. If only one is left, there is nobody to
    // push against.
    int outside = 0;
    for (int i = 0; i < n; ++i)
        if (!inSet(static_cast<unsigned>(foldSet | noCards), i))
            ++outside;
    if (outside == 1)
        return false;
    const int blind = b < m_spot.hand.players.getCount() ? m_spot.hand.players[b].blind_type : 0;
    if (m_spot.players[b].bet <= 0.001 || blind == 1 || blind == 2)
        return true;
    icm_tree_info info;
    info.heroAction = HERO_PUSH;
    info.openerIdx = lastRaiser;
    info.actorIdx = b;
    Array<ICMResultNode> rows;
    // icmOpenActionNodes sets callLevel, but these rows are only a probe, so the old level is put
    // back for the tree being worked on.
    const double savedLevel = callLevel;
    icmOpenActionNodes(info, rows, Array<wxString>(), ~static_cast<unsigned>(foldSet), 0, 0, b);
    callLevel = savedLevel;
    double largest = 0;
    for (int r = 0; r < rows.getCount(); ++r)
    {
        const int p = getPlayerIdxByName(rows[r].name);
        if (p >= 0)
            largest = std::max(largest, m_spot.players[p].bet);
    }
    // With 200 already bet, an opening bet of 600 lets the player push; if 200 is the largest bet
    // found, the action is closed for him. The 0.001 absorbs rounding.
    return largest > m_spot.players[b].bet + 0.001;
}

// The trees of what may follow the hero's fold (or check), appended to the fold rows.
bool ICMAnalysis::buildFoldTrees(int h, bool heroCanCheck)
{
    const int n = playerCount();
    const auto& hp = m_spot.hand.players;
    auto blindOf = [&](int v) { return v < hp.getCount() ? hp[v].blind_type : 0; };
    auto postedOf = [&](int v) { return v < hp.getCount() ? hp[v].blinds_posted : 0.0; };
    auto append = [this](Array<ICMResultNode>& rows) {
        for (int r = 0; r < rows.getCount(); ++r)
            m_foldNodes.add(rows[r]);
    };
    // Each tree is sorted and pruned by itself before its rows join m_foldNodes, so the seat
    // ordering never mixes rows of different trees.
    auto build = [this](icm_tree_info& info) {
        Array<ICMResultNode> rows = icmBuildTree(info);
        icmSortNodes(rows);
        icmPruneNodes(rows);
        return rows;
    };

    // Survey of the table in walk order from the hero.
    unsigned noCards = 0;
    int noCardsCount = 0, allInCount = 0, lastBettor = -1, lastRaiser = -1, raisers = 0;
    for (int k = 0; k < n; ++k)
    {
        const int v = (h + k) % n;
        if (!playerHasCards(v))
        {
            noCards |= 1u << v;
            ++noCardsCount;
            continue;
        }
        if (allIn(v))
            ++allInCount;
        const double bet = m_spot.players[v].bet;
        // Chips beyond the posted blind make a bettor, and chips beyond the big blind also make a
        // raiser. With a big blind of 100 and nothing posted, a bet of 100 sets only lastBettor,
        // while 300 sets both and adds to raisers. The last one met in walk order from the hero
        // stays.
        if (bet > postedOf(v) + 0.001)
        {
            lastBettor = v;
            if (bet > m_spot.bigBlind + 0.001)
            {
                lastRaiser = v;
                ++raisers;
            }
        }
    }

    bool raiseTree = false;
    if (raisers > 0)
    {
        icm_tree_info info;
        info.heroAction = HERO_FOLD;
        info.excludedMask = static_cast<int>(noCards | 1u << h);
        info.foldedMask = static_cast<int>(noCards);
        info.openerIdx = lastBettor;
        info.actorIdx = lastBettor;
        Array<ICMResultNode> rows = build(info);
        append(rows);
        // From here on the walk adds no tree with a first actor, since the pot is already open.
        raiseTree = true;
        if (raisers == n - noCardsCount - allInCount)
            return true;
    }

    double largestBet = 0;
    for (int i = 0; i < n; ++i)
        largestBet = std::max(largestBet, m_spot.players[i].bet);
    // Shifting a 32-bit value by 32 is undefined, so a full mask is chosen by hand.
    const unsigned everyone = n >= 32 ? ~0u : (1u << n) - 1;

    unsigned foldSet = 0;
    // Three-handed with the hero at 0 and no raise: after his fold foldSet is 001 binary and
    // player 1 may act first against player 2. If player 1 folds too, it is 011, player 2 has no
    // opponent left and no tree is built for him; as big blind he then gets the walk below.
    for (int k = 0; k < n && !cancel.load(); ++k)
    {
        const int v = (h + k) % n;
        if (!playerHasCards(v))
            continue;
        // The big blind may check only while nobody has bet more than he has.
        const bool bbMayCheck = blindOf(v) == 2 && std::fabs(m_spot.players[v].bet - largestBet) <= 0.001;
        bool skip = false;
        if (v == h)
        {
            if (!heroCanCheck)
                foldSet |= 1u << v;
        }
        else if (icmPlayerCanFold(v, static_cast<int>(foldSet)))
            foldSet |= 1u << v;
        else
            skip = true;
        // Nobody is left to act once all players have folded or hold no cards.
        if (!skip && ((foldSet | noCards) & everyone) == everyone)
            skip = true;
        if (!skip)
        {
            int actor = -1;
            // A hero who can check stays in the hand and is the actor himself. Otherwise the
            // search starts at v and takes the first player other than the hero who can push.
            if (heroCanCheck)
                actor = h;
            else
                for (int t = 0; t < n && actor < 0; ++t)
                {
                    const int w = (v + t) % n;
                    const bool flagged = w < hp.getCount() && hp[w].is_hero;
                    if (!flagged &&
                        playerCanPush(static_cast<int>(foldSet), static_cast<int>(noCards), lastRaiser, w))
                        actor = w;
                }
            if (actor >= 0 && !raiseTree)
            {
                const wxString title = "Calculating Hero Fold Tree";
                message(htmlMessage(title, title, m_spot.players[actor].name + " Acts First - Please Wait"));
                icm_tree_info info;
                info.heroAction = HERO_FOLD;
                info.excludedMask = static_cast<int>(foldSet);
                info.foldedMask = static_cast<int>(noCards);
                info.openerIdx = lastRaiser;
                info.actorIdx = actor;
                info.nextActsFirst = true;
                Array<ICMResultNode> rows = build(info);
                append(rows);
            }
        }
        if (bbMayCheck && !heroCanCheck)
        {
            // The big blind may win the blinds uncontested.
            for (int r = 0; r < m_foldNodes.getCount(); ++r)
                if (m_foldNodes[r].action == "Walks")
                    return true;
            const bool heroInSmallBlind = h < hp.getCount() && hp[h].position == 8;
            icm_tree_info info;
            info.heroAction = HERO_FOLD;
            // With the hero at position 8, all but the big blind are left out of this tree;
            // otherwise it leaves out those folded so far.
            info.excludedMask = static_cast<int>(heroInSmallBlind ? everyone & ~(1u << v) : foldSet);
            info.foldedMask = static_cast<int>(noCards);
            info.openerIdx = lastRaiser;
            info.actorIdx = -1;
            info.walks = true;
            Array<ICMResultNode> rows = build(info);
            // Earlier rows with a probPct of -1 are set to 0 before the walk rows are added, so
            // the new rows keep whatever value they bring.
            for (int r = 0; r < m_foldNodes.getCount(); ++r)
                if (std::fabs(m_foldNodes[r].probPct + 1) < 0.001)
                    m_foldNodes[r].probPct = 0;
            for (int r = 0; r < rows.getCount(); ++r)
                if (rows[r].action != "Limp")
                    m_foldNodes.add(rows[r]);
            return true;
        }
    }
    return true;
}

void ICMAnalysis::_icmCalculate(bool showWindow, bool saveToSnapshot, bool fromSnapshot, ICMSnapshot* snap,
                                const wxString& heroHand)
{
    if (fromSnapshot && !snap)
        fromSnapshot = false;
    // Held changes go first, since they may alter the records checked and used below. Records are
    // made anew only when their number does not match the players of the spot.
    applyPlayerChanges();
    if (m_players.getCount() != playerCount())
        initPlayers();

    // 1. The rows: those of the snapshot, or none.
    if (fromSnapshot)
    {
        m_pushNodes = snap->pushNodes;
        m_foldNodes = snap->foldNodes;
        for (int i = 0; i < snap->oppModels.getCount() && i < m_players.getCount(); ++i)
            m_players[i].oppModel = snap->oppModels[i];
    }
    else
    {
        m_pushNodes = Array<ICMResultNode>();
        m_foldNodes = Array<ICMResultNode>();
    }

    // 2. A player to act and the prizes of the tournament.
    const int hero = getActivePlayerIdx();
    // With nobody to act or no usable prizes the run ends here, after the rows were replaced but
    // before the window or the verdict is touched.
    if (m_spot.activeSeat == 0 || hero < 0 || !m_prizes.prepPrizes(m_spot.hand, true, false))
        return;

    // Must be set before any showdown is computed, because the equity code reads the hero's cards
    // through this override. An empty text means the real cards.
    heroOverride = heroHand;
    if (setHeroText)
        setHeroText(0, prizeLine());

    if (resultsView)
    {
        resultsView->clear();
        if (showWindow && !resultsView->isResultsShown())
            resultsView->showCentred();
    }
    treesBuilt = 0;
    verdict.clear();
    const wxString pushTitle = "Calculating Hero Push Tree";
    message(htmlMessage(pushTitle, pushTitle, "Please Wait"));

    bool heroCanCheck = false;
    bool cancelled = false;
    if (!fromSnapshot)
    {
        icm_tree_info info;
        info.heroAction = HERO_PUSH;
        info.openerIdx = hero;
        info.actorIdx = hero;
        m_pushNodes = icmBuildTree(info);
        if (!cancel.load())
        {
            icmSortNodes(m_pushNodes);
            icmPruneNodes(m_pushNodes);
            icmCalcProbs(HERO_PUSH, 0, m_pushNodes, Array<int>(), 1);
        }
    }
    cancelled = cancel.load();

    if (!cancelled)
    {
        // Needed for a snapshot as well, since it chooses between the CHECK and FOLD labels. The
        // set -1 has every bit on, so no player is left out.
        heroCanCheck = icmPlayerCanCheck(hero, -1);
        // The push rows are shown before the fold trees are built, so the user sees the first half
        // of the result while the second is being worked out.
        const double pushEq = populateRows(m_pushNodes, "PUSH", kPushColour);
        m_players[hero].resultPush = pushEq;
        if (!fromSnapshot)
        {
            buildFoldTrees(hero, heroCanCheck);
            icmPruneNodes(m_foldNodes);
            icmCalcProbs(HERO_FOLD, 0, m_foldNodes, Array<int>(), 0);
        }
        // Only the first call empties the logs; resetting in the second would lose the ranges of
        // the push tree.
        icmLogRanges(m_pushNodes, true);
        icmLogRanges(m_foldNodes, false);
        cancelled = cancel.load();
        if (!cancelled)
        {
            const wxString done = "Calculations Complete";
            message(htmlMessage(done, done, "Populating Results"));
            const double foldEq = populateRows(m_foldNodes, heroCanCheck ? "CHECK" : "FOLD",
                                               heroCanCheck ? kCheckColour : kFoldColour);
            if (setGauge)
                setGauge(100);
            for (int i = 0; i < playerCount() && i < m_players.getCount(); ++i)
            {
                const bool flagged = i < m_spot.hand.players.getCount() && m_spot.hand.players[i].is_hero;
                if (setPlayerExtra)
                    setPlayerExtra(i, quizMode && flagged ? wxString("HERO") : m_players[i].oppModel);
                // Only the player to act has a fold value; -1 marks the others as having none.
                m_players[i].resultFold = i == hero ? foldEq : -1;
            }
            // Pushing must be strictly better, so a tie gives CHECK or FOLD. Push 12.40 against
            // fold 12.10 leaves 0.30 and the verdict PUSH; with a pool of 9000 the push text reads
            // "PUSH: 12.40% (1116.00)".
            const double d = m_players[hero].resultPush - m_players[hero].resultFold;
            verdict = d > 0 ? "PUSH" : heroCanCheck ? "CHECK" : "FOLD";
            const wxString shown = verdict == "PUSH"    ? "<font color='#00c828'>PUSH</font>"
                                   : verdict == "CHECK" ? "<font color='#808080'>CHECK</font>"
                                                        : "<font color='#c82800'>FOLD</font>";
            const double pool = m_prizes.prizePool;
            const double pushEq2 = m_players[hero].resultPush;
            wxString line = getHeroCards(true, false) +
                            wxString::Format(" Hero Suggestion: %s   &nbsp;&nbsp;&nbsp;   Push Equity %%: %.2f   "
                                             "&nbsp;&nbsp;&nbsp;   %s Equity %%: %.2f   &nbsp;&nbsp;&nbsp;   "
                                             "Differential: %.2f",
                                             shown, pushEq2, heroCanCheck ? "Check" : "Fold", foldEq, d);
            line += "\t" + wxString::Format("PUSH: %.2f%% (%.2f)", pushEq2, 0.01 * pushEq2 * pool);
            line += "\t" + wxString::Format("%s: %.2f%% (%.2f)", heroCanCheck ? "CHECK" : "FOLD", foldEq,
                                            0.01 * foldEq * pool);
            message("[HTML]" + line);
            // Read once more after the result is out, so that a stop request during the last stage
            // still withdraws the verdict and keeps the spot marked for evaluation.
            cancelled = cancel.load();
            if (!cancelled)
                needsEvaluation.store(false);
        }
    }
    if (cancelled)
    {
        verdict.clear();
        message("[HTML]Canceled");
        if (setGauge)
            setGauge(100);
        needsEvaluation.store(true);
    }

    // Saved before the held changes are applied, so the stored opponent models are those the rows
    // belong to and not ones the user picked meanwhile.
    if (saveToSnapshot && snap)
    {
        snap->pushNodes = m_pushNodes;
        snap->foldNodes = m_foldNodes;
        snap->handText = m_spot.handText;
        snap->oppModels = Array<wxString>();
        for (int i = 0; i < m_players.getCount(); ++i)
            snap->oppModels.add(m_players[i].oppModel);
    }
    applyPlayerChanges();
    // Sent after all other messages of the run, and only when the window is open.
    if (resultsView && resultsView->isResultsShown())
        message("[FLUSH]");
    if (evalDone)
        evalDone();
}
