/*
 * Translates hole cards into the 169 starting-hand descriptions, counts how many card combinations
 * of two or three descriptions collide, selects the hands of a range, and looks up pre-flop equity
 * shares. The look-up tables are triangular and hold each set of descriptions once, in rising
 * index order, so the look-ups sort their arguments and map the shares back. The tables are read
 * from the data folder on first need and then published through an atomic pointer; loading,
 * replacing and dropping them happens under one lock. When no table is there, the look-ups return
 * false and the caller has to calculate the shares itself.
 */
#include "Icm/ICMEval.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "Core/DateFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/TextHelpers.h"
#include "HandHistory/Evaluation/Hand.h"
#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"
#include "HandHistory/Evaluation/TableFileChecks.h"
#include "Ranges/RangeModelManager.h"

const char* const ICMEval::kTableFileName = "DescEquityPreflop.bin";
// Row starts of the triangular tables, filled once by g_rowStarts during static initialisation;
// position2p and position3p depend on them.
int32_t ICMEval::sm_descEQLookupCat2p[169];
int32_t ICMEval::sm_descEQLookupCat3p[169];
// These point into the tables last installed and are null while none are, or while the file holds
// no three-player part.
const double* ICMEval::sm_descEQLookup2p = nullptr;
const double* ICMEval::sm_descEQLookup3p = nullptr;

namespace
{
const char kRanks[] = "23456789TJQKA";

// Gives 0 for '2' up to 12 for 'A'. An unknown character also gives 0, so callers must pass valid
// ranks.
int rankValue(wchar_t c)
{
    const char* p = c < 128 ? std::strchr(kRanks, static_cast<char>(c)) : nullptr;
    return p && c ? static_cast<int>(p - kRanks) : 0;
}

} // namespace

// Maps a description to its cell in a 13 x 13 grid that starts at the aces: pairs on the diagonal,
// suited hands above it, offsuit hands below. AA is 0, AKs 1, AKo 13, KK 14 and 22 is 168. The
// higher rank must come first; "KAs" and "AK" give -1.
int ICMEval::descIndex(const wxString& desc)
{
    if (desc.length() < 2)
        return -1;
    const char* a = desc[0] < 128 ? std::strchr(kRanks, static_cast<char>(desc[0].GetValue())) : nullptr;
    const char* b = desc[1] < 128 ? std::strchr(kRanks, static_cast<char>(desc[1].GetValue())) : nullptr;
    // strchr also finds the terminating zero of kRanks, so a zero character has to be rejected
    // separately.
    if (!a || !b || !desc[0].GetValue() || !desc[1].GetValue())
        return -1;
    const int hi = 12 - static_cast<int>(a - kRanks);
    const int lo = 12 - static_cast<int>(b - kRanks);
    if (desc.length() == 2)
        return hi == lo ? 13 * hi + hi : -1;
    if (desc.length() != 3 || hi >= lo)
        return -1;
    if (desc[2] == 's')
        return 13 * hi + lo;
    if (desc[2] == 'o')
        return 13 * lo + hi;
    return -1;
}

namespace
{

int comboCount(const wxString& desc)
{
    if (desc.length() == 2)
        return 6;
    return desc.EndsWith("s") ? 4 : 12;
}

bool isOffsuit(const wxString& desc)
{
    return desc.length() == 3 && !desc.EndsWith("s");
}

bool sharesRank(const wxString& x, const wxString& y)
{
    return x[0] == y[0] || x[0] == y[1] || x[1] == y[0] || x[1] == y[1];
}


// The card masks of a description's combinations (bit 4 x rank + suit), in no set order.
int comboMasks(const wxString& desc, uint64_t* masks)
{
    // The six ways to choose two of four suits. The caller's array needs room for 12 masks, the
    // count of an offsuit hand.
    static const int pairForms[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    const int r1 = rankValue(desc[0]), r2 = rankValue(desc[1]);
    auto bit = [](int rank, int suit) { return uint64_t{1} << (4 * rank + suit); };
    int n = 0;
    if (desc[0] == desc[1])
        for (const auto& f : pairForms)
            masks[n++] = bit(r1, f[0]) | bit(r1, f[1]);
    else if (desc.EndsWith("s"))
        for (int suit = 0; suit < 4; ++suit)
            masks[n++] = bit(r1, suit) | bit(r2, suit);
    else
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b)
                if (a != b)
                    masks[n++] = bit(r1, a) | bit(r2, b);
    return n;
}

// Counts the triples of combinations in which at least two hands share a card. It tries each
// triple, at most 12 x 12 x 12 = 1728 of them.
int enumerateCollisions3(const wxString& a, const wxString& b, const wxString& c)
{
    uint64_t ma[12], mb[12], mc[12];
    const int na = comboMasks(a, ma), nb = comboMasks(b, mb), nc = comboMasks(c, mc);
    int count = 0;
    for (int i = 0; i < na; ++i)
        for (int j = 0; j < nb; ++j)
        {
            const bool xy = (ma[i] & mb[j]) != 0;
            for (int k = 0; k < nc; ++k)
                count += xy || (ma[i] & mc[k]) || (mb[j] & mc[k]);
        }
    return count;
}

// ---- Tables ------------------------------------------------------------------------------

struct DescTables
{
    std::vector<double> table2p;
    std::vector<double> table3p;
};

std::atomic<const DescTables*> g_tables{nullptr};
// Held around each install and around each use of g_tablesTried; readers that find tables in
// g_tables do not need it.
std::mutex g_tablesLock;
wxString g_tablesTried;

constexpr char kTableMagic[8] = {'V', 'N', 'D', 'E', 'Q', 'T', '0', '1'};
constexpr size_t kTableHeader = 24;
// The two-player table as 64-bit doubles, the three-player pairs as 32-bit floats (their
// seven significant digits hold the shares well beyond the precision they are shown in).
constexpr size_t kPayload2p = size_t{8} * ICMEval::kTable2pEntries;
// Two floats of four bytes for each set of three descriptions; the third share is not stored,
// since lookup3p derives it from the other two.
constexpr size_t kPayload3p = size_t{8} * ICMEval::kTable3pPairs;

using TableFileChecks::fnv1a;
using TableFileChecks::readU32;

struct RowStarts
{
    RowStarts()
    {
        int64_t block = 0;
        for (int i = 0; i < 169; ++i)
        {
            // Row i starts after rows of 169, 168, ... entries, so row 2 starts at 169 + 168 =
            // 337.
            ICMEval::sm_descEQLookupCat2p[i] = 169 * i - i * (i - 1) / 2;
            ICMEval::sm_descEQLookupCat3p[i] = static_cast<int32_t>(block);
            // Block i holds the sets whose lowest index is i. Block 0 has 169 x 170 / 2 = 14365 of
            // them, which is where block 1 starts.
            block += (169 - i) * (170 - i) / 2;
        }
    }
};
const RowStarts g_rowStarts;

// Returns a new table set, or null if the file cannot be opened or its size, magic, counts or hash
// do not fit. Nothing is allocated for the tables until these checks have passed.
const DescTables* readTableFile(const wxString& path)
{
    FILE* f = std::fopen(path.utf8_str(), "rb");
    if (!f)
        return nullptr;
    // One byte more than the largest valid file, so that a file that is too long shows up as a
    // wrong size.
    std::vector<unsigned char> bytes(kTableHeader + kPayload2p + kPayload3p + 1);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (got < kTableHeader)
        return nullptr;
    const unsigned char* p = bytes.data();
    const uint32_t pairs = readU32(p + 12);
    const bool with3p = pairs == static_cast<uint32_t>(ICMEval::kTable3pPairs);
    const size_t payload = kPayload2p + (with3p ? kPayload3p : 0);
    if (got != kTableHeader + payload || !std::equal(kTableMagic, kTableMagic + 8, p) ||
        readU32(p + 8) != static_cast<uint32_t>(ICMEval::kTable2pEntries) || (pairs != 0 && !with3p) ||
        readU32(p + 16) != fnv1a(p + kTableHeader, payload))
        return nullptr;
    auto* tables = new DescTables;
    tables->table2p.resize(ICMEval::kTable2pEntries);
    if (with3p)
        tables->table3p.resize(size_t{2} * ICMEval::kTable3pPairs);
    const unsigned char* q = p + kTableHeader;
    for (int i = 0; i < ICMEval::kTable2pEntries; ++i, q += 8)
    {
        uint64_t bits = 0;
        // Put together byte by byte, so the result does not depend on the byte order of the
        // machine.
        for (int b = 0; b < 8; ++b)
            bits |= static_cast<uint64_t>(q[b]) << (8 * b);
        std::memcpy(&tables->table2p[i], &bits, 8);
    }
    for (size_t i = 0; i < tables->table3p.size(); ++i, q += 4)
    {
        const uint32_t bits = readU32(q);
        float value;
        std::memcpy(&value, &bits, 4);
        tables->table3p[i] = value;
    }
    return tables;
}

// The caller must hold g_tablesLock. The atomic pointer is stored last, with release order, so a
// reader that sees it also sees the finished tables. The previous set is not deleted, because a
// reader may still be using it.
void install(const DescTables* tables)
{
    ICMEval::sm_descEQLookup2p = tables ? tables->table2p.data() : nullptr;
    ICMEval::sm_descEQLookup3p = tables && !tables->table3p.empty() ? tables->table3p.data() : nullptr;
    g_tables.store(tables, std::memory_order_release);
}

// The loaded tables; on first need they are read from the data folder.
const DescTables* descTables()
{
    const DescTables* tables = g_tables.load(std::memory_order_acquire);
    if (tables)
        return tables;
    std::lock_guard<std::mutex> lock(g_tablesLock);
    // Another thread may have installed the tables while this one waited for the lock.
    tables = g_tables.load(std::memory_order_acquire);
    if (tables)
        return tables;
    const wxString path = Options::getDataDirectory() + "/" + ICMEval::kTableFileName;
    // A path that failed is not read or logged again until the data folder changes or unloadTables
    // clears the note.
    if (path == g_tablesTried)
        return nullptr;
    g_tablesTried = path;
    tables = readTableFile(path);
    if (!tables)
    {
        logMessage("ICMEval::calculateEquities",
                   "Pre-flop tables of hand descriptions not loaded, calculating without look-up: " + path);
        return nullptr;
    }
    install(tables);
    return tables;
}
} // namespace

// ---- Hand descriptions --------------------------------------------------------------------

wxString ICMEval::handToDesc(wxString hand)
{
    const wxChar r1 = hand[0], s1 = hand[1], r2 = hand[2], s2 = hand[3];
    wxString desc;
    if (r1 == r2)
    {
        desc << r1 << r1;
        return desc;
    }
    const bool firstHigh = rankValue(r1) >= rankValue(r2);
    desc << (firstHigh ? r1 : r2) << (firstHigh ? r2 : r1) << (s1 == s2 ? wxChar('s') : wxChar('o'));
    return desc;
}

Array<wxString> ICMEval::getCardCombosFromDesc(wxString desc)
{
    Array<wxString> combos;
    if (desc.length() < 2)
        return combos;
    const wxChar r1 = desc[0], r2 = desc[1];
    static const char* const pairForms[6] = {"hs", "hd", "hc", "sd", "sc", "dc"};
    static const char* const suitedForms[4] = {"hh", "ss", "dd", "cc"};
    // Offsuit hands need both orders of two suits, because AhKs and AsKh are different hands; for
    // a pair the reversed form would be the same hand again.
    static const char* const offForms[12] = {"hs", "hd", "hc", "sd", "sc", "dc",
                                             "sh", "dh", "ch", "ds", "cs", "cd"};
    auto make = [&](const char* suits) { combos.add(wxString::Format("%c%c%c%c", r1, suits[0], r2, suits[1])); };
    if (r1 == r2)
        for (const char* f : pairForms)
            make(f);
    else if (desc.EndsWith("s"))
        for (const char* f : suitedForms)
            make(f);
    else if (desc.EndsWith("o"))
        for (const char* f : offForms)
            make(f);
    return combos;
}

namespace
{
// Returns how many pairs of combinations share at least one card. AA against AKs gives 12, as each
// of the 4 suited hands meets 3 of the 6 pairs. AKo against AKo gives 60: 36 share the ace, 36 the
// king, and the 12 that share both count once.
int collisions2(const wxString& x, const wxString& y)
{
    if (!sharesRank(x, y))
        return 0;
    const bool xPair = x.length() == 2, yPair = y.length() == 2;
    const bool xSuited = !xPair && x.EndsWith("s"), ySuited = !yPair && y.EndsWith("s");
    const bool sameRanks = x[0] == y[0] && x[1] == y[1];
    if (xPair && yPair)
        return x[0] == y[0] ? 30 : 0;
    if (xPair || yPair)
    {
        const wxString& pair = xPair ? x : y;
        const wxString& other = xPair ? y : x;
        if (other[0] != pair[0] && other[1] != pair[0])
            return 0;
        return (xPair ? ySuited : xSuited) ? 12 : 36;
    }
    if (xSuited && ySuited)
        return 4;
    if (!xSuited && !ySuited)
        return sameRanks ? 60 : 36;
    return sameRanks ? 24 : 12;
}
} // namespace

int ICMEval::reduceWeight2(Array<wxString>& descs)
{
    return collisions2(descs[0], descs[1]);
}

// Counts the combinations of three hands that cannot be dealt together. The pairwise counts cannot
// simply be added, since a triple may collide in more than one place, so b, c and d are folded
// into a signature whose count is known.
int ICMEval::reduceWeight3(Array<wxString>& descs)
{
    const int b = comboCount(descs[0]) * comboCount(descs[1]) * comboCount(descs[2]);
    // Entry k is the pair that leaves out description k, so after the loop last names the hand
    // outside the last colliding pair.
    const int pairs[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    int c = 0, d = 0, last = -1;
    for (int k = 0; k < 3; ++k)
    {
        const int n = collisions2(descs[pairs[k][0]], descs[pairs[k][1]]);
        c += n;
        if (n)
        {
            ++d;
            last = k;
        }
    }
    const bool h = last >= 0 && isOffsuit(descs[last]);
    const int signature = b * c + d;
    switch (signature)
    {
    case 0: return 0;
    // Two situations share this signature. AA, AKs, QJo and AKs, AQo, 22 both have b = 288, c = 12
    // and d = 1, but the 12 collisions are multiplied by 12 offsuit combinations in the first and
    // by 6 pair combinations in the second.
    case 3457: return h ? 144 : 72;
    case 31105: return h ? 432 : 216;
    case 31106: return d == 3 ? 432 : 324;
    case 5379:
    case 13826:
    case 34563:
    case 186627: return enumerateCollisions3(descs[0], descs[1], descs[2]);
    default: break;
    }
    // Pairs of signature and count. AA, KK, AKs gives 144 x 24 + 2 = 3458 and the count 108: for
    // each of the 4 suits, 36 - 3 x 3 = 27 of the pair combinations collide.
    static const int table[][2] = {
        {257, 16},     {385, 24},     {514, 28},     {769, 48},     {771, 40},     {1153, 48},    {1538, 60},
        {1729, 72},    {2305, 48},    {2691, 84},    {3074, 84},    {3458, 108},   {4321, 120},   {4609, 96},
        {4610, 84},    {6481, 180},   {6913, 144},   {6914, 180},   {6915, 180},   {7683, 144},   {7779, 144},
        {9987, 168},   {10369, 144},  {12961, 360},  {13825, 288},  {15553, 216},  {17283, 252},  {19443, 216},
        {20737, 144},  {20739, 264},  {27650, 252},  {34561, 240},  {41475, 432},  {44067, 432},  {48387, 408},
        {51841, 360},  {54872, 72},   {62209, 432},  {62210, 540},  {62211, 504},  {93315, 756},  {103681, 720},
        {114051, 780}, {124418, 756}, {228099, 1224}, {311043, 1464}};
    for (const auto& entry : table)
        if (entry[0] == signature)
            return entry[1];
    // A signature outside the table cannot come from valid descriptions; count directly.
    return enumerateCollisions3(descs[0], descs[1], descs[2]);
}

namespace
{
// The 1,326 two-card hands in the order calcHold lists them (card l below card m, cards
// numbered 13 x suit + rank with the suits in the order "hsdc"), with their texts made once:
// a range is asked for many times per evaluation, and formatting 1,326 texts each time cost
// more than the rest of the evaluation.
struct HoldHand
{
    int l = 0;
    int m = 0;
    int desc = -1; // index of the description
    wxString hand;
    wxString descText;
};

const std::vector<HoldHand>& holdHands()
{
    static const std::vector<HoldHand> hands = [] {
        static const char suits[] = "hsdc";
        std::vector<HoldHand> all;
        all.reserve(1326);
        for (int l = 0; l < 52; ++l)
            for (int m = l + 1; m < 52; ++m)
            {
                const int rl = l % 13, rm = m % 13;
                const int hi = std::max(rl, rm), lo = std::min(rl, rm);
                HoldHand h;
                h.l = l;
                h.m = m;
                h.descText << kRanks[hi] << kRanks[lo];
                if (hi != lo)
                    h.descText << (l / 13 == m / 13 ? 's' : 'o');
                h.desc = ICMEval::descIndex(h.descText);
                // Card m is written first whatever its rank, so the ace of hearts with the two of
                // spades reads "2sAh", while its description is "A2o".
                h.hand << kRanks[rm] << suits[m / 13] << kRanks[rl] << suits[l / 13];
                all.push_back(std::move(h));
            }
        return all;
    }();
    return hands;
}
} // namespace

// Returns the fraction, not the percentage, of the possible hands whose value in the model is at
// most threshold, or above it with invert. Hands that contain a known card count neither as
// qualifying nor in the total, so two different known cards leave 1225 of the 1326. The optional
// lists are emptied first and get one entry per qualifying hand, so a description appears once for
// each of its combinations.
double ICMEval::calcHold(double threshold, int model, Array<wxString>& knownCards, Array<wxString>* hands,
                         Array<wxString>* descs, bool invert)
{
    if (hands)
        *hands = Array<wxString>();
    if (descs)
        *descs = Array<wxString>();
    bool used[52] = {};
    for (const wxString& card : knownCards)
    {
        int rank = 0;
        const char* p = !card.empty() && card[0] < 128 && card[0] != 0
                            ? std::strchr(kRanks, static_cast<char>(card[0].GetValue()))
                            : nullptr;
        if (p)
            rank = static_cast<int>(p - kRanks);
        else
            logMessage("ICM_Eval::calcHold", "Bad Card");
        int suit = 0;
        if (card.length() > 1)
            suit = card[1] == 's' ? 1 : card[1] == 'd' ? 2 : card[1] == 'c' ? 3 : 0;
        // Must use the same card numbers as holdHands, with the suits in the order h, s, d, c:
        // "Kd" is 11 + 26 = 37.
        used[rank + 13 * suit] = true;
    }
    // Fetched once per description, so that the loop over the hands does not ask the model again
    // for each combination.
    double pct[169];
    for (int i = 0; i < 169; ++i)
        pct[i] = RangeModelManager::g_inst.getPct(model, i);
    int qualifying = 0, total = 0;
    for (const HoldHand& h : holdHands())
    {
        if (used[h.l] || used[h.m])
            continue;
        const double p = h.desc >= 0 ? pct[h.desc] : -1;
        if ((p <= threshold) != invert)
        {
            if (descs)
                descs->add(h.descText);
            ++qualifying;
            if (hands)
                hands->add(h.hand);
        }
        ++total;
    }
    return static_cast<double>(qualifying) / total;
}

void ICMEval::log(wxString text)
{
    (void)text;
}

// ---- Tables --------------------------------------------------------------------------------

int ICMEval::position2p(int i, int j)
{
    return sm_descEQLookupCat2p[i] + (j - i);
}

// Needs a <= b <= c. Inside block a the first row has only 169 - a entries, so each of the b - a
// rows passed is a entries shorter than in the two-player table. For 1, 2, 4 that gives 14365 +
// 169 - 1 + 2 = 14535.
int ICMEval::position3p(int a, int b, int c)
{
    return sm_descEQLookupCat3p[a] + sm_descEQLookupCat2p[b - a] - (b - a) * a + (c - b);
}

bool ICMEval::lookup2p(int x, int y, double& shareX)
{
    const DescTables* tables = descTables();
    if (!tables)
        return false;
    const int lo = std::min(x, y), hi = std::max(x, y);
    const double e = tables->table2p[static_cast<size_t>(position2p(lo, hi))] * 0.01;
    // The table holds the percentage of the hand with the lower index. If 80 is stored for 0 and
    // 14, then x = 14 gets 1 - 0.8 = 0.2.
    shareX = x <= y ? e : 1 - e;
    return true;
}

bool ICMEval::hasTable3p()
{
    const DescTables* tables = descTables();
    return tables && !tables->table3p.empty();
}

bool ICMEval::lookup3p(int a, int b, int c, double shares[3])
{
    const DescTables* tables = descTables();
    if (!tables || tables->table3p.empty())
        return false;
    int order[3] = {0, 1, 2};
    const int idx[3] = {a, b, c};
    // order[n] is the argument that comes n-th by index. For 20, 5, 9 it becomes 1, 2, 0, so the
    // first stored share belongs to b and the derived one to a.
    std::sort(order, order + 3, [&](int u, int v) { return idx[u] < idx[v]; });
    const size_t k = static_cast<size_t>(position3p(idx[order[0]], idx[order[1]], idx[order[2]]));
    const double first = tables->table3p[2 * k];
    // A negative first share marks a set without a stored result; shares is then left untouched.
    if (first < 0)
        return false;
    const double second = tables->table3p[2 * k + 1];
    shares[order[0]] = first * 0.01;
    shares[order[1]] = second * 0.01;
    shares[order[2]] = 1 - (first + second) * 0.01;
    return true;
}

bool ICMEval::loadTables(const wxString& path)
{
    // Read before the lock is taken, so other threads do not wait for the file. If it fails, the
    // tables in use stay installed.
    const DescTables* tables = readTableFile(path);
    if (!tables)
        return false;
    std::lock_guard<std::mutex> lock(g_tablesLock);
    install(tables);
    return true;
}

// More than a query: the first call may read the table file.
bool ICMEval::tablesLoaded()
{
    return descTables() != nullptr;
}

void ICMEval::unloadTables()
{
    std::lock_guard<std::mutex> lock(g_tablesLock);
    // Readers may still hold the old tables: they stay allocated.
    install(nullptr);
    // Lets the next look-up try the data folder again, even if the same path failed before.
    g_tablesTried.clear();
}

// table2p must hold kTable2pEntries values and table3p, unless it is null, two for each of the
// kTable3pPairs sets. Returns false if the file could not be written completely or put in place.
bool ICMEval::saveTables(const wxString& path, const double* table2p, const double* table3p)
{
    // File form: the magic "VNDEQT01", then little-endian 32-bit two-player entry count,
    // three-player pair count (0 when the file has no three-player table), FNV-1a hash of the payload and a zero; the payload is the
    // two-player table as 64-bit doubles, then the three-player pairs as 32-bit floats,
    // all little-endian.
    const size_t payload = kPayload2p + (table3p ? kPayload3p : 0);
    std::vector<unsigned char> bytes(kTableHeader + payload);
    std::copy(kTableMagic, kTableMagic + 8, bytes.begin());
    auto putU32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    size_t at = kTableHeader;
    for (int i = 0; i < kTable2pEntries; ++i, at += 8)
    {
        uint64_t bits;
        std::memcpy(&bits, &table2p[i], 8);
        for (int b = 0; b < 8; ++b)
            bytes[at + b] = static_cast<unsigned char>(bits >> (8 * b));
    }
    for (size_t i = 0; table3p && i < size_t{2} * kTable3pPairs; ++i, at += 4)
    {
        const float value = static_cast<float>(table3p[i]);
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        putU32(at, bits);
    }
    putU32(8, kTable2pEntries);
    putU32(12, table3p ? kTable3pPairs : 0);
    // Has to come after the payload is filled in, because readTableFile calculates the hash over
    // the same bytes and rejects the file if it differs.
    putU32(16, fnv1a(bytes.data() + kTableHeader, payload));
    putU32(20, 0);
    // Written under a temporary name and renamed at the end, so a failed write does not leave half
    // a table under the real name.
    const wxString temporary = path + ".tmp";
    FILE* f = std::fopen(temporary.utf8_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; its result counts
    // because buffered data may only reach the disk at this point.
    if (std::fclose(f) != 0 || !written || std::rename(temporary.utf8_str(), path.utf8_str()) != 0)
    {
        std::remove(temporary.utf8_str());
        return false;
    }
    return true;
}
