/*
 * Estimates the equity of poker hands in repeated passes and reports the running averages to a
 * sink. calcThread sorts the entered texts into fixed cards, wildcards and ranges, then loops: it
 * fills in the open cards, has an evaluator score a batch of boards and passes the outcome to
 * passResults. That method weights the new figures against the hands counted so far, writes the
 * labels and tells whether the averages have stopped moving. The totals and the last three
 * equities of each line live in members, which calcThread resets before it starts. The loop ends
 * on a final result, a finished enumeration, settled averages, a stop request, the hand limit or
 * an error.
 */
#include "Icm/EquityCalcEngine.h"

#include <atomic>
#include <cmath>
#include <memory>

#include <wx/time.h>

#include "Core/Log.h"
#include "Core/TextHelpers.h"
#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"
#include "Icm/ICMEval.h"
#include "Icm/vnEquityWildcards.h"
#include "Ranges/OmahaRange.h"

namespace
{
const char kRanks[] = "23456789TJQKA";
const char kSuits[] = "cdhs";

// Cards are numbered 1 to 52, suit by suit: 1 is "2c", 13 is "Ac", 14 is "2d" and 52 is "As".
// Other numbers, including the 0 that stands for no card, give an empty text.
wxString cardText(int index)
{
    if (index < 1 || index > 52)
        return wxString();
    return wxString::Format("%c%c", kRanks[(index - 1) % 13], kSuits[(index - 1) / 13]);
}

bool isRange(const wxString& entry)
{
    return entry.StartsWith("RANGE[");
}

Array<wxString> deepCopy(const Array<wxString>& list)
{
    Array<wxString> copy;
    for (const wxString& s : list)
        copy.add(s);
    return copy;
}

// The boards still possible with k known cards outside a board of `boardCount` cards.
double possibleBoards(int k, int boardCount)
{
    // Counts the ways to complete the board to five cards. With two Omaha hands, k is 8: an empty
    // board leaves 44 cards and 1086008 boards, a flop leaves 41 cards and 820 pairs, a turn
    // leaves 40 cards. Board sizes of 1 or 2 give 0, which calcThread reports as an error.
    switch (boardCount)
    {
    case 0: return std::trunc(static_cast<double>(52 - k) * (51 - k) * (50 - k) * (49 - k) * (48 - k) * (1.0 / 120));
    case 3: return (49 - k) * (48 - k) / 2;
    case 4: return 48 - k;
    case 5: return 1;
    default: return 0;
    }
}
} // namespace

// The mutex is held by reference and must outlive the engine. A null `lines` leaves each line
// empty, and passResults skips empty lines.
EquityCalcEngine::EquityCalcEngine(EquityCalcSink& sink, int game, bool showTies, const wxString* lines,
                                   std::recursive_mutex& rangeLock)
    : m_sink(sink)
    , m_game(game)
    , m_showTies(showTies)
    , m_rangeLock(rangeLock)
    , m_clock([]() { return static_cast<int64_t>(wxGetUTCTimeMillis().GetValue()); })
{
    for (int i = 0; i < kLines; ++i)
        m_lines[i] = lines ? lines[i] : wxString();
}

// `players` holds one list of alternative hand texts per known hand; random opponents come only as
// `randomCount`. Every way out calls stopCalc, but startCalc is called only once the setup has
// succeeded, so a sink can see a stop without a start.
void EquityCalcEngine::calcThread(Array<Array<wxString>> players, int randomCount, Array<wxString> board,
                                  Array<wxString> dead, Array<bool> flags)
{
    const bool omaha = m_game != eHoldem;
    const wxString gameName = m_game == eOmahaHiLo ? "Omaha Hi/Lo" : "Omaha Hi";
    // Totals and history are cleared here because passResults averages onto whatever they hold.
    m_hasWildcard = m_hasRange = false;
    m_allSpecific = true;
    m_passes = m_totalHands = 0;
    m_totalSeconds = 0;
    m_selectionLists = 0;
    for (int i = 0; i < kLines; ++i)
        m_equity[i] = m_previous[i] = m_beforePrevious[i] = m_ties[i] = 0;

    // 1. Single hands only?
    for (const Array<wxString>& list : players)
    {
        const size_t length = omaha ? 8 : 4;
        // A hand with a wildcard, such as "Ah**", also has the full length and still counts as
        // specific. That is why the tests for a complete enumeration ask for m_hasWildcard as
        // well.
        if (list.getCount() != 1 || list[0].length() != length || (omaha && isRange(list[0])))
            m_allSpecific = false;
    }

    // 2. Omaha ranges: one selection list per distinct range text.
    const int playerCount = players.getCount();
    std::vector<std::shared_ptr<Array<int>>> selections(static_cast<size_t>(playerCount));
    if (omaha)
        for (int p = 0; p < playerCount; ++p)
        {
            if (players[p].isEmpty() || !isRange(players[p][0]))
                continue;
            // Players with the same range text share one list, so the selection is built once per
            // distinct text.
            for (int q = 0; q < p; ++q)
                if (!players[q].isEmpty() && players[q][0] == players[p][0])
                    selections[static_cast<size_t>(p)] = selections[static_cast<size_t>(q)];
            if (!selections[static_cast<size_t>(p)])
            {
                auto list = std::make_shared<Array<int>>();
                OmahaRange::initSelectionArray(*list, players[p][0], gameName);
                ++m_selectionLists;
                selections[static_cast<size_t>(p)] = list;
            }
            if (selections[static_cast<size_t>(p)]->isEmpty())
            {
                // Empty and random lines make player and line numbers differ, so the line is found
                // by its text; the first match is reported, counted from 1.
                for (int line = 0; line < kLines; ++line)
                    if (m_lines[line] == players[p][0])
                    {
                        m_sink.errMsg(wxString::Format("Invalid range in hand %d", line + 1));
                        break;
                    }
                m_sink.stopCalc();
                return;
            }
        }

    // 3. Parsing.
    std::vector<std::vector<int>> fixedCards(static_cast<size_t>(playerCount));
    Array<Array<Array<wxString>>> wildcards;
    for (int p = 0; p < playerCount; ++p)
    {
        Array<Array<wxString>> lists;
        for (const wxString& entry : players[p])
        {
            Array<wxString> tokens;
            if (isRange(entry))
                m_hasRange = true;
            else
                for (size_t at = 0; at < entry.length(); at += 2)
                {
                    const wxString token = entry.Mid(at, 2);
                    if (token.Find('*') != wxNOT_FOUND)
                    {
                        tokens.add(token);
                        m_hasWildcard = true;
                    }
                    else
                        fixedCards[static_cast<size_t>(p)].push_back(wxGetCardIndex(token));
                }
            // An entry without wildcards still adds an empty list, so that list e belongs to entry
            // e of the player.
            lists.add(tokens);
        }
        wildcards.add(lists);
    }
    std::vector<int> boardFixed, deadFixed;
    Array<wxString> boardWild, deadWild;
    for (const wxString& card : board)
    {
        if (card.Find('*') != wxNOT_FOUND)
        {
            boardWild.add(card);
            m_hasWildcard = true;
        }
        else
        {
            boardFixed.push_back(wxGetCardIndex(card));
            // The empty text holds the place of a fixed card, keeping boardWild index for index in
            // step with boardTexts; the passes pair the two by index.
            boardWild.add(wxString());
        }
    }
    for (const wxString& card : dead)
    {
        if (card.Find('*') != wxNOT_FOUND)
        {
            deadWild.add(card);
            m_hasWildcard = true;
        }
        else
        {
            deadFixed.push_back(wxGetCardIndex(card));
            deadWild.add(wxString());
        }
    }
    m_working = Array<Array<wxString>>();
    for (const Array<wxString>& list : players)
        m_working.add(deepCopy(list));
    // With wildcards, each pass hands these texts to insertWildcard as its target, so they are
    // separate copies and the entered cards stay as they were.
    Array<wxString> boardTexts = m_hasWildcard ? deepCopy(board) : board;
    Array<wxString> deadTexts = m_hasWildcard ? deepCopy(dead) : dead;

    // 4. Hold'em: expand the wildcards of every hand and rebuild each list in canonical form.
    if (!omaha)
    {
        for (int p = 0; p < playerCount; ++p)
        {
            Array<Array<wxString>> lists = wildcards[p];
            // Going from the last entry to the first keeps the indices of the entries still to
            // come valid if an expansion changes the length of the list.
            for (int e = lists.getCount() - 1; e >= 0; --e)
            {
                if (lists[e].isEmpty())
                    continue;
                vnEquityWildcards::insertWildcardExpanded(p, e, e, wildcards, m_working, boardTexts, deadTexts);
                lists[e] = Array<wxString>();
            }
            // One cell per pair, lower card first, removes duplicates and sorts the hands at once.
            // "AhKh" is cards 39 and 38, so it marks cell 37 * 52 + 38 = 1962, as "KhAh" does, and
            // is written back once as "KhAh". This needs wxGetCardIndex to number the cards as
            // cardText does.
            std::vector<bool> cells(52 * 52, false);
            for (const wxString& hand : m_working[p])
            {
                const int a = hand.length() >= 4 ? wxGetCardIndex(hand.Mid(0, 2)) : 0;
                const int b = hand.length() >= 4 ? wxGetCardIndex(hand.Mid(2, 2)) : 0;
                // A wildcard left without a card gives no hand.
                if (a == 0 || b == 0 || a == b)
                    continue;
                cells[static_cast<size_t>((std::min(a, b) - 1) * 52 + std::max(a, b) - 1)] = true;
            }
            Array<wxString> canonical;
            for (int row = 0; row < 52; ++row)
                for (int col = 0; col < 52; ++col)
                    if (cells[static_cast<size_t>(row * 52 + col)])
                        canonical.add(cardText(row + 1) + cardText(col + 1));
            m_working[p] = canonical;
            if (canonical.isEmpty())
            {
                m_sink.setLabel(-1, "Error: Failure due to wildcard conflicts.");
                m_sink.stopCalc();
                return;
            }
        }
    }
    // A board or dead wildcard for which no card is left cannot be dealt.
    for (int i = 0; i < boardWild.getCount() + deadWild.getCount(); ++i)
    {
        const wxString& token = i < boardWild.getCount() ? boardWild[i] : deadWild[i - boardWild.getCount()];
        if (!token.empty() && vnEquityWildcards::getWildCard(wxString(), token, boardTexts, deadTexts, true).empty())
        {
            m_sink.setLabel(-1, "Error: Failure due to wildcard conflicts.");
            m_sink.stopCalc();
            return;
        }
    }

    // The pass size also serves as a yardstick: in a run without chance elements, a pass that
    // returns fewer hands than this has gone through all boards.
    m_passSize = (randomCount == 0 && dead.isEmpty() && m_allSpecific) ? kBigPass : kSmallPass;
    // With wildcards the retrying is done by the attempt loop below, which draws new board and
    // dead cards each time; repeating inside the evaluator would keep the same cards.
    const int retries = m_hasWildcard ? 0 : 1000;

    // 6. Start.
    m_sink.startCalc();
    EquityDetails details;
    std::unique_ptr<HandEvaluatorBitMask> evaluator;
    if (omaha)
        evaluator = std::make_unique<HandEvaluatorBitMask>(false);
    // Counts conflicts in a row, since a pass that can be evaluated sets it back to 0.
    int conflicts = 0;
    std::vector<std::vector<int>> cards(fixedCards);
    std::vector<int> boardIdx(boardFixed), deadIdx(deadFixed);

    // Each turn is one pass. A stop request and the hand limit are looked at only after a pass, so
    // the total can exceed kMaxHands by part of a pass.
    for (;;)
    {
        const int64_t passStart = m_clock();
        int result = 0;
        Array<double> results;
        Array<double> ties;
        bool conflict = false;
        if (!omaha)
        {
            // A result of -2 means no valid sample was found. With wildcards that may be due to
            // the cards just drawn, so up to 1000 draws are tried; without them a second attempt
            // would meet the same cards.
            for (int attempt = 1;; ++attempt)
            {
                if (m_hasWildcard)
                {
                    for (int i = 0; i < boardTexts.getCount(); ++i)
                        vnEquityWildcards::insertWildcard(boardTexts[i], boardWild[i], boardTexts, deadTexts);
                    for (int i = 0; i < deadTexts.getCount(); ++i)
                        vnEquityWildcards::insertWildcard(deadTexts[i], deadWild[i], boardTexts, deadTexts);
                }
                results = Array<double>();
                result = ICMEval::calculateEquitiesFromHands(results, m_working, randomCount, boardTexts, deadTexts,
                                                             flags, static_cast<unsigned>(m_passSize),
                                                             m_showTies ? &details : nullptr, retries);
                if (result != -2)
                    break;
                logMessage("ECALC", "WC-EXHAUSTED");
                if (!m_hasWildcard || attempt >= 1000)
                    break;
            }
            // `ties` gets one entry per result, with 0 where no counter exists, so both lists
            // share their indices in passResults.
            if (result != -2)
                for (int i = 0; i < results.getCount(); ++i)
                    ties.add(m_showTies && i < details.seat_details.getCount() ? details.seat_details[i].hi_ties : 0);
        }
        else
        {
            // Each pass starts again from the fixed cards; otherwise the cards drawn last time
            // would pile up in the hands. Without wildcards or ranges the initial cards serve for
            // all passes.
            if (m_hasWildcard || m_hasRange)
            {
                cards = fixedCards;
                boardIdx = boardFixed;
                deadIdx = deadFixed;
                for (int p = 0; p < playerCount; ++p)
                    for (int e = 0; e < wildcards[p].getCount(); ++e)
                        for (const wxString& token : wildcards[p][e])
                        {
                            wxString known;
                            for (int c : cards[static_cast<size_t>(p)])
                                known += cardText(c);
                            // The draw is told only this hand's cards and the entered board and
                            // dead cards, not what other hands have drawn. Two hands can therefore
                            // receive the same card, which the duplicate check further down
                            // catches.
                            const int card =
                                wxGetCardIndex(vnEquityWildcards::getWildCard(known, token, board, dead, false));
                            if (card == 0)
                                conflict = true;
                            cards[static_cast<size_t>(p)].push_back(card);
                        }
                for (const wxString& token : boardWild)
                    if (!token.empty())
                    {
                        const int card = wxGetCardIndex(vnEquityWildcards::getWildCard("", token, board, dead, false));
                        conflict |= card == 0;
                        boardIdx.push_back(card);
                    }
                for (const wxString& token : deadWild)
                    if (!token.empty())
                    {
                        const int card = wxGetCardIndex(vnEquityWildcards::getWildCard("", token, board, dead, false));
                        conflict |= card == 0;
                        deadIdx.push_back(card);
                    }
                if (m_hasRange)
                {
                    std::lock_guard<std::recursive_mutex> lock(m_rangeLock);
                    // All range hands are emptied before the first is drawn, so `used` holds only
                    // cards of this pass. It is rebuilt for each player, so a later range avoids
                    // the hands drawn before it, as well as the board and dead cards.
                    for (int p = 0; p < playerCount; ++p)
                        if (selections[static_cast<size_t>(p)])
                            cards[static_cast<size_t>(p)].clear();
                    for (int p = 0; p < playerCount; ++p)
                    {
                        if (!selections[static_cast<size_t>(p)])
                            continue;
                        Array<Array<int>> used;
                        for (const std::vector<int>& list : cards)
                        {
                            Array<int> one;
                            for (int c : list)
                                one.add(c);
                            used.add(one);
                        }
                        Array<int> extra;
                        for (int c : boardIdx)
                            extra.add(c);
                        for (int c : deadIdx)
                            extra.add(c);
                        used.add(extra);
                        const wxString hand = OmahaRange::pullRandomHand(*selections[static_cast<size_t>(p)],
                                                                         players[p][0], &used, gameName);
                        if (hand.empty())
                        {
                            m_sink.setLabel(-1, "Error: Failure due to range wildcard conflicts.");
                            m_sink.stopCalc();
                            return;
                        }
                        // A drawn hand is eight characters long, four cards of two characters
                        // each.
                        for (size_t at = 0; at < 8; at += 2)
                            cards[static_cast<size_t>(p)].push_back(wxGetCardIndex(hand.Mid(at, 2)));
                    }
                }
            }
            // 53 places let the card numbers 1 to 52 index directly. A 0 from a failed draw counts
            // as a conflict, just like a card seen twice.
            bool seen[53] = {};
            auto mark = [&](int c) {
                if (c <= 0 || seen[c])
                    conflict = true;
                else
                    seen[c] = true;
            };
            for (const std::vector<int>& list : cards)
                for (int c : list)
                    mark(c);
            for (int c : boardIdx)
                mark(c);
            for (int c : deadIdx)
                mark(c);
            if (conflict)
            {
                // A conflicting pass is dropped without results and the next turn draws again. If
                // the fixed cards themselves clash, no draw can help, and short of a stop request
                // this limit is what ends the run.
                if (conflicts >= kOmahaConflictLimit)
                {
                    m_sink.setLabel(-1, "Error: Failure due to wildcard conflicts.");
                    m_sink.stopCalc();
                    return;
                }
                ++conflicts;
            }
            else
            {
                Array<Array<int>> hands;
                for (const std::vector<int>& list : cards)
                {
                    Array<int> one;
                    for (int c : list)
                        one.add(c);
                    hands.add(one);
                }
                Array<int> b, d;
                for (int c : boardIdx)
                    b.add(c);
                for (int c : deadIdx)
                    d.add(c);
                // The counters are read only when ties are shown.
                evaluator->getOmahaEquityValues(m_game == eOmahaHiLo, hands, randomCount, b, d, m_passSize, results,
                                                0, m_showTies ? &details : nullptr);
                conflicts = 0;
                // The number of hands is derived here, not taken from the evaluator. With random
                // opponents a full pass is counted; otherwise the count is capped by the boards
                // that exist, so two hands on a flop count 820 if the pass size is larger. That
                // shortfall is what marks a complete enumeration.
                if (randomCount > 0)
                    result = m_passSize;
                else
                {
                    // Board cards are left out of k because possibleBoards already allows for
                    // them.
                    const int k = 4 * playerCount + static_cast<int>(deadIdx.size());
                    result = static_cast<int>(
                        std::min<double>(m_passSize, possibleBoards(k, static_cast<int>(boardIdx.size()))));
                }
                if (result <= 0)
                {
                    // No board can be dealt beside these cards.
                    m_sink.setLabel(-1, "Random sampling exhaustion. Possible invalid card combinations.");
                    m_sink.stopCalc();
                    return;
                }
            }
        }

        // Passes dropped for a conflict are counted too.
        ++m_passes;
        bool exhausted = false;
        if (!conflict)
            exhausted = passResults(result, results, ties, details, randomCount, passStart);

        if (result == -1 || result == -2 || exhausted)
            break;
        // Must stay the same test as the one in passResults that writes "All combos tested.", or
        // the status and the end of the run would disagree.
        if (result > 0 && result < m_passSize && !m_hasWildcard && !m_hasRange && randomCount == 0 && m_allSpecific)
            break;
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (m_sink.stopRequested())
            break;
        if (m_totalHands >= kMaxHands)
            break;
    }
    m_sink.stopCalc();
}

// `result` is the number of hands in the pass, -1 for precalculated equities or -2 when sampling
// failed. Returns true once the averages have settled. The averaging needs the hand total from
// before this pass, so m_totalHands is raised only after the lines are done.
bool EquityCalcEngine::passResults(int result, const Array<double>& results, const Array<double>& ties,
                                   const EquityDetails& details, int randomCount, int64_t passStart)
{
    const double total = m_totalHands;
    const double count = result;
    const double n = total + count;
    double randomEquity = 0, randomTies = 0;
    if (randomCount > 0 && result != -2)
    {
        // Random seats sit at the end of the results. Their mean is used for each random line,
        // since random opponents are interchangeable and the mean varies less than a single seat.
        for (int i = results.getCount() - randomCount; i < results.getCount(); ++i)
            if (i >= 0)
            {
                randomEquity += results[i];
                if (m_showTies && m_game == eHoldem && i < ties.getCount())
                    randomTies += ties[i];
            }
        randomEquity /= randomCount;
        randomTies /= randomCount;
    }
    if (result != -2)
    {
        // k numbers the known hands and advances only on lines that are neither empty nor random,
        // which ties a line to its place in `results`.
        int k = 0;
        // A random line shows the counters of the random seat the evaluator gave it: the
        // random seats follow the known ones, in line order.
        int randomSeat = results.getCount() - randomCount;
        for (int line = 0; line < kLines; ++line)
        {
            const wxString& text = m_lines[line];
            const bool random = text == "Random";
            if (text.empty())
                continue;
            if (!random && n <= 0 && result != -1)
                continue;
            const double value = random ? randomEquity : (k < results.getCount() ? results[k] : 0);
            // Weights by hands: 0.60 after 1000 hands and 0.50 over the next 500 give (600 + 250)
            // / 1500 = 0.5667. A precalculated value replaces the average instead.
            const double equity = result == -1 ? value : (m_equity[line] * total + value * count) / n;
            // The shift must run from oldest to newest before the new equity is stored, as the
            // precision check compares all three.
            m_beforePrevious[line] = m_previous[line];
            m_previous[line] = m_equity[line];
            m_equity[line] = equity;
            wxString label;
            const int seat = random ? randomSeat++ : k;
            const EquityDetails::seat_entry entry =
                seat < details.seat_details.getCount() ? details.seat_details[seat] : EquityDetails::seat_entry();
            // The counters are divided by all hands so far, not by this pass, so they have to run
            // on between passes; calcThread keeps one EquityDetails for the whole run. A
            // precalculated first pass makes n equal to -1, and the factor is then 0.
            const double per = n > 0 ? 100.0 / n : 0;
            // This branch comes first, so a sure winner is shown without tie figures and its
            // m_ties keeps the former value.
            if (equity > 0.9999999)
                label = "100%";
            else if (m_showTies && m_game == eHoldem && !random)
            {
                const double tie = k < ties.getCount() ? ties[k] : 0;
                m_ties[line] = result == -1 ? tie : (m_ties[line] * total + tie * count) / n;
                label = wxString::Format("%.2f%% (%.2f%%)", equity * 100, m_ties[line] * 100);
            }
            else if (m_showTies && m_game == eHoldem && result == -1)
            {
                m_ties[line] = randomTies;
                label = wxString::Format("%.2f%% (n/a)", equity * 100);
            }
            else if (m_showTies && m_game == eHoldem)
            {
                m_ties[line] = (m_ties[line] * total + randomTies * count) / n;
                label = wxString::Format("%.2f%% (%.4f%%)", equity * 100, m_ties[line] * 100);
            }
            else if (m_showTies && m_game == eOmahaHi)
                label = wxString::Format("%.2f%% (%.2f%%)", entry.hi_wins * per, entry.hi_ties * per);
            else if (m_showTies && m_game == eOmahaHiLo)
                label = wxString::Format("%.2f%% sc:%.2f%% hw:%.2f%% ht:%.2f%% lw:%.2f%% lt:%.2f%%", equity * 100,
                                         entry.scoops * per, entry.hi_wins * per, entry.hi_ties * per,
                                         entry.lo_wins * per, entry.lo_ties * per);
            else
                label = wxString::Format("%.2f%%", equity * 100);
            m_sink.setLabel(line, label);
            if (!random)
                ++k;
        }
    }

    // The codes -1 and -2 must not enter the total.
    if (result > 0)
        m_totalHands += result;
    double seconds = static_cast<double>(m_clock() - passStart) * 0.001;
    // A pass too quick for the clock counts as one millisecond.
    if (seconds <= 0)
        seconds = 0.001;
    m_totalSeconds += seconds;
    const int perSecond = static_cast<int>(m_totalHands / m_totalSeconds);
    wxString status;
    if (result == -1)
        status = wxString::Format("Results precalculated %.3f secs", seconds);
    else if (m_totalHands >= 9001)
        status = wxString::Format("%.3fM hands in %.3f seconds = %d hands/sec", m_totalHands * 0.000001,
                                  m_totalSeconds, perSecond);
    else
        status = wxString::Format("%d hand%s in %.3f seconds = %d hands/sec", m_totalHands,
                                  m_totalHands == 1 ? "" : "s", m_totalSeconds, perSecond);
    bool exhausted = false;
    if (result > 0)
    {
        if (result < m_passSize && !m_hasWildcard && !m_hasRange && randomCount == 0 && m_allSpecific)
            status += " All combos tested.";
        else
        {
            // Adds up the last two changes of all lines. Equities are fractions, so the bound is
            // 0.0001 percentage points in total. The history starts at 0, so a line with a real
            // equity shows a large change in the first two passes and the run cannot end here
            // before the third.
            double moved = 0;
            for (int line = 0; line < kLines; ++line)
                moved += std::fabs(m_beforePrevious[line] - m_previous[line]) + std::fabs(m_previous[line] - m_equity[line]);
            if (moved < 0.000001)
            {
                status += " Precision exhausted.";
                exhausted = true;
            }
        }
    }
    // Replaces the speed text, because a failed pass has no hands to report.
    if (result == -2)
        status = "Random sampling exhaustion. Possible invalid card combinations.";
    // Line -1 addresses the status text; hand lines count from 0.
    m_sink.setLabel(-1, status);
    return exhausted;
}
