// Manual Omaha hands (exact hands and rank patterns), random hands and the percentage
// worker.
#include <algorithm>
#include <vector>

#include <wx/arrstr.h>

#include "Core/DateFunctions.h"
#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/TextHelpers.h"
#include "Database/Lookups/LookupManager.h"
#include "HandHistory/Evaluation/Hand.h"
#include "Ranges/OmahaRange.h"

std::atomic<double> OmahaRange::m_pctSelected{0.0};
std::atomic<bool> OmahaRange::m_updatePctLabel{false};
std::mutex OmahaRange::sm_workerLock;
SmartPointer<vnCalcPctThread> OmahaRange::m_pCalcPctThread;
// Each calcOverallPercent call raises sm_generation; a worker publishes its percentage only while
// its own number is still the latest.
std::atomic<uint64_t> OmahaRange::sm_generation{0};
std::atomic<uint64_t> OmahaRange::sm_resultGeneration{0};

namespace
{
// The worker whose expansion runs on this thread, if any.
thread_local const vnCalcPctThread* t_worker = nullptr;

// Rank value 1 ("2") to 13 ("A") of a rank character, 0 for any other.
int rankValue(wxUniChar ch)
{
    // The wildcard sits at position 13 and a missing character gives -1, so both end as 0. "T" is
    // at position 8 and gives 9. Lower-case letters are not found.
    const int pos = OmahaRange::sm_cardranks.Find(ch);
    return pos >= 0 && pos < 13 ? pos + 1 : 0;
}

wxString rankOfValue(int value)
{
    // The inverse of rankValue, for values 1 to 13 only: 9 gives "T".
    return OmahaRange::sm_cardranks.Mid(static_cast<size_t>(value - 1), 1);
}

// The hand index of four ascending cards, by counting the four-card sets that come before
// them in lexicographic order.
struct IndexTables
{
    int before1[53] = {};
    int before2[53] = {};
    int before3[53] = {};
    IndexTables()
    {
        // With card x - 1 as the lowest, k higher cards remain, and the three tables add up the
        // ways to choose three, two or one of them. For x = 1, k is 51 and before1[1] is 51 * 50 *
        // 49 / 6 = 20825, the number of hands that start with card 0.
        for (int x = 1; x <= 52; ++x)
        {
            const int k = 51 - (x - 1);
            before1[x] = before1[x - 1] + k * (k - 1) * (k - 2) / 6;
            before2[x] = before2[x - 1] + k * (k - 1) / 2;
            before3[x] = before3[x - 1] + k;
        }
    }
};

int indexOfCards(int c1, int c2, int c3, int c4)
{
    static const IndexTables t;
    // Needs strictly ascending cards from 0 to 51; other input gives a wrong index. Each
    // difference counts the hands skipped by moving one card up while the cards before it stay
    // fixed. Cards 0, 1, 2, 3 give 0; cards 0, 1, 3, 4 give 49, because 49 hands start with 0, 1,
    // 2.
    return t.before1[c1] + (t.before2[c2] - t.before2[c1 + 1]) + (t.before3[c3] - t.before3[c2 + 1]) + (c4 - c3 - 1);
}

void append(Array<int>& to, const Array<int>& from)
{
    for (int code : from)
        to.add(code);
}

// Whether the four cards can be matched to the required ranks, one card each.
bool coversRanks(const int* cards, const wxString& required)
{
    bool used[4] = {false, false, false, false};
    for (wxUniChar ch : required)
    {
        // A character that is no rank becomes -1 and matches no card. Taking the first unused
        // match is enough, since cards of equal rank are interchangeable here; "AA" still needs
        // two aces because a matched card is marked used.
        const int rank = rankValue(ch) - 1;
        bool found = false;
        for (int i = 0; i < 4 && !found; ++i)
            if (!used[i] && cards[i] % 13 == rank)
            {
                used[i] = true;
                found = true;
            }
        if (!found)
            return false;
    }
    return true;
}

// The suit (other than `except`) holding a card of every rank of the group, or -1.
int groupSuit(const int* cards, const wxString& group, int except)
{
    for (int s = 0; s < 4; ++s)
    {
        if (s == except)
            continue;
        int inSuit = 0;
        for (int i = 0; i < 4; ++i)
            if (cards[i] / 13 == s)
                ++inSuit;
        if (inSuit < static_cast<int>(group.length()))
            continue;
        bool all = true;
        for (wxUniChar ch : group)
        {
            const int rank = Hand::getRank(wxString(ch));
            bool has = false;
            // Cards are numbered suit by suit, so the ace of hearts is 2 * 13 + 12 = 38.
            for (int i = 0; i < 4; ++i)
                if (cards[i] == s * 13 + rank)
                    has = true;
            if (!has)
                all = false;
        }
        if (all)
            return s;
    }
    return -1;
}

// The pattern's hands once every wildcard is gone.
Array<int> expandExact(const wxString& g1, const wxString& g2, const wxString& rest)
{
    Array<int> codes;
    const wxString ranks = g1 + g2 + rest;
    int rank[4];
    // Reads exactly four characters; expandPPT has already checked that the three parts add up to
    // four.
    for (int i = 0; i < 4; ++i)
        rank[i] = rankValue(ranks[i]) - 1;
    const bool log = logIsOn();
    // The bits of a are four two-bit suits, one per card. For a = 27 the cards get suits 3, 2, 1
    // and 0: spades, hearts, diamonds, clubs.
    for (int a = 0; a < 256; ++a)
    {
        int cards[4];
        for (int i = 0; i < 4; ++i)
            cards[i] = ((a >> (2 * i)) & 3) * 13 + rank[i];
        bool repeated = false;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < i; ++j)
                if (cards[i] == cards[j])
                    repeated = true;
        if (repeated)
            continue;
        // Sorting makes the code independent of which card got which suit. Patterns with a
        // repeated rank therefore yield the same code more than once: AAKQ gives 192 codes for 96
        // hands.
        std::sort(cards, cards + 4);
        if (!g1.IsEmpty())
        {
            // With -1 no suit is excluded; the second group must then be found in a suit other
            // than the one the first group took. Cards outside the groups may have any suit.
            const int s1 = groupSuit(cards, g1, -1);
            if (s1 < 0)
                continue;
            if (!g2.IsEmpty() && groupSuit(cards, g2, s1) < 0)
                continue;
        }
        if (log)
        {
            wxString text;
            // getCardValue counts cards from 1, the codes here from 0.
            for (int c : cards)
                text += LookupManager::getCardValue(c + 1);
            logMessage("deb", text);
        }
        codes.add(cards[0] * 140608 + cards[1] * 2704 + cards[2] * 52 + cards[3]);
    }
    return codes;
}

// Every choice of `k` different ranks of value lo..hi, ascending.
void choose(int k, int lo, int hi, std::vector<int>& current, std::vector<std::vector<int>>& out)
{
    if (static_cast<int>(current.size()) == k)
    {
        out.push_back(current);
        return;
    }
    // Continuing from v + 1 produces each set of ranks once and without repeats: k = 2 over 1 to 3
    // gives 1 2, 1 3 and 2 3. When too few ranks are left, nothing is added. The shared buffer is
    // restored by pop_back before the next rank.
    for (int v = lo; v <= hi; ++v)
    {
        current.push_back(v);
        choose(k, v + 1, hi, current, out);
        current.pop_back();
    }
}
} // namespace

bool OmahaRange::expansionCancelled()
{
    // On a thread that runs no worker this is false, so a direct calculation is not cut short.
    return t_worker && t_worker->isCancelled();
}

// Characters that are neither a rank nor the wildcard are dropped and only the first four are
// read: "K*A*" becomes "AK**", while "AKxQ" shrinks to three characters, which the length check in
// expandPPT then rejects.
wxString OmahaRange::rankSort(const wxString& text)
{
    // Ranks from the highest down, the wildcards after them, so that a wildcard's bound
    // is the rank written before it.
    const wxString head = text.Left(4);
    wxString sorted;
    for (int v = 13; v >= 1; --v)
        for (wxUniChar ch : head)
            if (rankValue(ch) == v)
                sorted += ch;
    for (wxUniChar ch : head)
        if (ch == '*')
            sorted += ch;
    return sorted;
}

// Writes the parts back in the form expandPPT parses, so that each substitution can be expanded by
// calling it again.
wxString OmahaRange::regroupPPT(const wxString& group1, const wxString& group2, const wxString& rest)
{
    wxString text;
    if (!group1.IsEmpty())
        text += "(" + group1 + ")";
    if (!group2.IsEmpty())
        text += "(" + group2 + ")";
    return text + rest;
}

// Splits the pattern into up to two suited groups and a free rest, replaces wildcards in one part,
// and calls itself on the new text until expandExact can take over. A malformed pattern or a
// cancelled worker gives an empty array.
Array<int> OmahaRange::expandPPT(const wxString& pattern)
{
    Array<int> codes;
    if (expansionCancelled())
        return codes;
    wxString g1, g2, rest = pattern;
    if (pattern.Contains("("))
    {
        const int open = pattern.Find('(');
        const int close = pattern.find(')', static_cast<size_t>(open));
        if (close == wxNOT_FOUND)
            return codes;
        g1 = pattern.Mid(static_cast<size_t>(open) + 1, static_cast<size_t>(close - open - 1));
        const wxString after = pattern.Mid(static_cast<size_t>(close) + 1);
        // The free ranks may stand after the group or before it, so "AK(QJ)" leaves "AK". With
        // text on both sides only the part after the group counts: "A(KQ)J" keeps three ranks and
        // fails the length check.
        rest = after.IsEmpty() ? pattern.Left(static_cast<size_t>(open)) : after;
        if (rest.Contains("("))
        {
            const int open2 = rest.Find('(');
            const int close2 = rest.find(')', static_cast<size_t>(open2));
            if (close2 == wxNOT_FOUND)
                return codes;
            g2 = rest.Mid(static_cast<size_t>(open2) + 1, static_cast<size_t>(close2 - open2 - 1));
            rest = rest.Mid(static_cast<size_t>(close2) + 1);
        }
    }
    else if (pattern.length() == 4 && pattern.Contains("*"))
    {
        // Without groups the suits are free, so the written ranks are simply looked up in every
        // hand of the table: "A*K*" takes each hand that holds an ace and a king, once.
        wxString required;
        for (wxUniChar ch : pattern)
            if (ch != '*')
                required += ch;
        // Holding this snapshot keeps the arrays alive through the loop even if freeMemory runs on
        // another thread.
        const Table t = table();
        for (int i = kHandCount - 1; i >= 0; --i)
        {
            const int code = t.codes[i];
            const int cards[4] = {code / 140608, (code / 2704) % 52, (code / 52) % 52, code % 52};
            if (coversRanks(cards, required))
                codes.add(code);
        }
        return codes;
    }

    g1 = rankSort(g1);
    g2 = rankSort(g2);
    rest = rankSort(rest);
    // Guards expandExact, which reads four ranks without checking.
    if (g1.length() + g2.length() + rest.length() != 4)
        return Array<int>();

    wxString* part = nullptr;
    int kind = 0; // 1 group 1, 2 group 2, 3 rest
    if (g1.Contains("*"))
    {
        part = &g1;
        kind = 1;
    }
    else if (g2.Contains("*"))
    {
        part = &g2;
        kind = 2;
    }
    else if (rest.Contains("*"))
    {
        part = &rest;
        kind = 3;
    }
    if (!part)
        return expandExact(g1, g2, rest);

    const int pos = part->Find('*');
    // The wildcard is limited by the rank before it, which rankSort has made the lowest written
    // one; without such a rank the limit is 13.
    const int bound = pos == 0 ? 13 : rankValue((*part)[static_cast<size_t>(pos - 1)]);
    const wxString original = *part;
    if (kind == 3 || kind == 2 || (kind == 1 && original.Freq('*') == 1))
    {
        // Within a suited group a rank cannot repeat, so the wildcard stays strictly below its
        // limit: "(K*)" runs from 2 to Q. In the rest a pair is possible, so "9*" runs from 2 to
        // 9.
        const int top = kind == 3 ? bound : bound - 1;
        for (int v = 1; v <= top; ++v)
        {
            // Returns nothing rather than a partial list; the result of a cancelled worker is
            // discarded anyway.
            if (expansionCancelled())
                return Array<int>();
            wxString replaced = original;
            replaced[static_cast<size_t>(pos)] = rankOfValue(v)[0];
            *part = replaced;
            // part points at g1, g2 or rest, so regroupPPT picks up the replaced rank. Wildcards
            // still left are handled by the nested call.
            append(codes, expandPPT(regroupPPT(g1, g2, rest)));
        }
        *part = original;
        return codes;
    }
    // Group 1 with two to four wildcards: all of them at once, by different ranks.
    const int wild = original.Freq('*');
    std::vector<std::vector<int>> choices;
    std::vector<int> current;
    if (wild == 4)
        choose(4, 1, 13, current, choices);
    else
        choose(wild, 1, bound - 1, current, choices);
    for (const std::vector<int>& choice : choices)
    {
        if (expansionCancelled())
            return Array<int>();
        // Starts from the untouched original each time, as g1 is overwritten in every round. The
        // chosen ranks go in ascending, and the nested call sorts them.
        wxString replaced = original;
        size_t k = 0;
        for (size_t i = 0; i < replaced.length(); ++i)
            if (replaced[i] == '*')
                replaced[i] = rankOfValue(choice[k++])[0];
        g1 = replaced;
        append(codes, expandPPT(regroupPPT(g1, g2, rest)));
    }
    return codes;
}

Array<int> OmahaRange::wildcardExpandOmaha(const wxString& entry)
{
    Array<int> codes;
    if (entry.length() != 8 || entry.Contains("*"))
        return codes;
    const int code = hand2Code(entry);
    // hand2Code reports failure as -1. Four different cards cannot all be card 0, so no valid code
    // is 0.
    if (code > 0)
        codes.add(code);
    return codes;
}

// Keeps the cards in the order written, so the code is not necessarily ascending: selectFromManual
// sorts after decoding, while handIndexOfCode answers -1 for such a code. Unreadable or repeated
// cards give -1.
int OmahaRange::hand2Code(const wxString& hand)
{
    if (hand.length() < 8)
        return -1;
    int cards[4];
    for (int i = 0; i < 4; ++i)
    {
        cards[i] = wxGetCardIndexFast(hand[2 * i], hand[2 * i + 1]);
        if (cards[i] <= 0)
            return -1;
        for (int j = 0; j < i; ++j)
            if (cards[j] == cards[i])
                return -1;
    }
    // The lookup counts cards from 1 and the code from 0. Card indexes 1, 2, 3 and 4 give 2704 + 2
    // * 52 + 3 = 2811.
    return (cards[0] - 1) * 140608 + (cards[1] - 1) * 2704 + (cards[2] - 1) * 52 + (cards[3] - 1);
}

int OmahaRange::handIndexOfCode(int code)
{
    if (code < 0)
        return -1;
    const int c1 = code / 140608, c2 = (code / 2704) % 52, c3 = (code / 52) % 52, c4 = code % 52;
    // c1 is the only digit not reduced modulo 52, so this test catches codes of 7311616 and above.
    // The ascending test also rejects repeated cards.
    if (c1 >= 52 || !(c1 < c2 && c2 < c3 && c3 < c4))
        return -1;
    return indexOfCards(c1, c2, c3, c4);
}

// Sets or clears the flags of the listed hands and returns how many flags changed. The selection
// must already hold one flag per hand index, as the flags are written without a bounds check.
int OmahaRange::selectFromManual(Selection& sel, const Params& params, bool value)
{
    if (params.manualHands.IsEmpty())
        return 0;
    Array<int> codes;
    wxString list = params.manualHands;
    for (wxString entry : wxSplit(list, ',', '\0'))
    {
        entry.Trim(true).Trim(false);
        if (isFormatPPT(entry))
            append(codes, expandPPT(entry));
        else if (entry.length() == 8 && !entry.Contains("*"))
            append(codes, wildcardExpandOmaha(entry));
        // An eight-character card pattern with "*" is skipped on its own.
    }
    uint8_t* flags = sel.begin();
    const uint8_t v = value ? 255 : 0;
    int changes = 0;
    for (int k = codes.getCount() - 1; k >= 0; --k)
    {
        const int code = codes[k];
        int c[4] = {code / 140608, (code / 2704) % 52, (code / 52) % 52, code % 52};
        // Exact hands arrive in written order, and indexOfCards needs ascending cards.
        std::sort(c, c + 4);
        if (c[0] == c[1] || c[1] == c[2] || c[2] == c[3])
            continue;
        const int index = indexOfCards(c[0], c[1], c[2], c[3]);
        // A hand listed twice counts once, because the second time its flag already matches. A
        // flag that is set but not 255 is raised to 255 without counting as a change.
        if ((flags[index] != 0) != value)
        {
            flags[index] = v;
            ++changes;
        }
        else if (value && flags[index] != 255)
            flags[index] = 255;
    }
    return changes;
}

wxString OmahaRange::pullRandomHand(const Array<int>& arrSelHC, const wxString&, const Array<Array<int>>* deadCards,
                                    const wxString&)
{
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    const int count = arrSelHC.getCount();
    // An empty list is a caller's error and throws; an empty text is returned only when no draw
    // avoided the dead cards.
    if (count == 0)
    {
        const wxString text =
            "Assertion failed: arrSelHC.getSize() (Src/Gui/HandHistory/wdHandRangeSelectOmaha, pullRandomHand)";
        logMessage("Assertion", text);
        throw Exception(text);
    }
    // A 52-bit mask of the dead cards replaces the search through every list per draw.
    uint64_t dead = 0;
    if (deadCards)
        for (const Array<int>& list : *deadCards)
            for (int card : list)
                if (card >= 1 && card <= 52)
                    dead |= uint64_t(1) << (card - 1);
    // Draws again whenever the hand holds a dead card. The limit ends the search when few or none
    // of the listed hands are still possible.
    for (int draw = 0; draw < 10000; ++draw)
    {
        const int code = arrSelHC[vnxRandom32UpTo(count)];
        const int c1 = code / 140608;
        const int c2 = (code / 2704) % 52;
        const int c3 = (code / 52) % 52;
        const int c4 = code % 52;
        const uint64_t hand = (uint64_t(1) << c1) | (uint64_t(1) << c2) | (uint64_t(1) << c3) | (uint64_t(1) << c4);
        if (hand & dead)
            continue;
        // The texts of LookupManager::getCardValue, highest card first, built in place.
        static const char ranks[] = "23456789TJQKA";
        static const char suits[] = "cdhs";
        const int order[4] = {c4, c3, c2, c1};
        wchar_t text[8];
        for (int i = 0; i < 4; ++i)
        {
            text[2 * i] = static_cast<wchar_t>(ranks[order[i] % 13]);
            text[2 * i + 1] = static_cast<wchar_t>(suits[order[i] / 13]);
        }
        // The buffer has no terminator, so the length must be given. Card 51 is written as "As",
        // card 0 as "2c".
        return wxString(text, 8);
    }
    return wxString();
}

bool OmahaRange::isCalculating()
{
    std::lock_guard<std::mutex> lock(sm_workerLock);
    return static_cast<bool>(m_pCalcPctThread);
}

double OmahaRange::calcOverallPercent(const wxString& range, const wxString& game, bool bThreaded)
{
    {
        // A running worker is cancelled and left to end on its own; its result is kept
        // off the label by the generation number.
        std::lock_guard<std::mutex> lock(sm_workerLock);
        if (m_pCalcPctThread)
        {
            m_pCalcPctThread->cancel();
            m_pCalcPctThread->stop();
            m_pCalcPctThread = SmartPointer<vnCalcPctThread>();
        }
        // A result not shown yet belongs to an older computation.
        m_updatePctLabel.store(false);
        // Raised for direct calculations too, so a worker that is still finishing cannot publish
        // over a newer request.
        ++sm_generation;
    }
    // Only wildcard texts go to a worker; other texts are calculated on the calling thread even
    // when bThreaded is set.
    if (bThreaded && range.Contains("*"))
    {
        SmartPointer<vnCalcPctThread> worker(new vnCalcPctThread(range, game, sm_generation.load()));
        {
            std::lock_guard<std::mutex> lock(sm_workerLock);
            // Registered before it starts: a worker that finished first would find nothing to
            // clear, and isCalculating would then stay true.
            m_pCalcPctThread = worker;
        }
        ThreadPool::sm_inst.start(SmartPointer<ThreadInterface>(worker));
        return -1;
    }
    Selection sel = newSelection();
    const int n = fillSelectionArrayFromParams(sel, parseParamsFromString(range), game, true, true);
    return n * 100.0 / kHandCount;
}

vnCalcPctThread::vnCalcPctThread(const wxString& range, const wxString& game, uint64_t generation)
    : m_range(range)
    , m_game(game)
    , m_generation(generation)
{
}

vnCalcPctThread::~vnCalcPctThread() = default;

void vnCalcPctThread::entry()
{
    // Lets expansionCancelled find this worker from inside the expansion. It is reset afterwards
    // because the thread may go on to run other work.
    t_worker = this;
    OmahaRange::Selection sel = OmahaRange::newSelection();
    const int n = OmahaRange::fillSelectionArrayFromParams(sel, OmahaRange::parseParamsFromString(m_range), m_game,
                                                          true, true);
    t_worker = nullptr;
    // calcOverallPercent raises the generation under this same lock, so no newer request can slip
    // in between the check below and the stores.
    std::lock_guard<std::mutex> lock(OmahaRange::sm_workerLock);
    // A newer worker may already be registered here and must stay.
    if (OmahaRange::m_pCalcPctThread.get() == this)
        OmahaRange::m_pCalcPctThread = SmartPointer<vnCalcPctThread>();
    if (!isCancelled() && m_generation == OmahaRange::sm_generation.load())
    {
        OmahaRange::m_pctSelected.store(n * 100.0 / OmahaRange::kHandCount);
        OmahaRange::sm_resultGeneration.store(m_generation);
        // Set last with release order, so a reader that sees the flag with acquire order also sees
        // the percentage and its generation.
        OmahaRange::m_updatePctLabel.store(true, std::memory_order_release);
    }
}
