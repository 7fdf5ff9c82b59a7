// The lookup manager's fixed tables and the caches filled by hand: cards and starting
// hands, made-hand names, sites, the limit filter bits and the stakes order, blind levels
// kept in order, and the table-type descriptions with their tag words.
#include <string>

#include <gtest/gtest.h>

#include "Database/Lookups/LookupManager.h"
#include "Database/Lookups/TourneyDetect.h"

namespace
{
// Exercises the lookup manager without a database. Card, hand, filter and tag conversions are
// static and are called through the alias L; they work from fixed tables. Names, sites, limits and
// blind levels live in an instance, so a test that needs them makes its own LookupManager and
// fills it by hand, which keeps its ids apart from those of other tests. Several checks go both
// ways, from text to index and back, so a change to one direction has to be matched in the other.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// Testing for empty text is enough to place the commas, because a number never turns into an empty
// string.
std::string ids(const Array<int>& list)
{
    std::string out;
    for (const int id : list)
        out += (out.empty() ? "" : ",") + std::to_string(id);
    return out;
}

using L = LookupManager;
} // namespace

// Cards count from 1, thirteen to a suit from the two up to the ace: 2c is 1, 2h is 2 * 13 + 1 =
// 27 and As is 52. Index 0 stands for no card, and the letters must match in case.
TEST(LookupManagerTables, CardsAndStartingHands)
{
    EXPECT_EQ(L::getCardIndex("As"), 52);
    EXPECT_EQ(L::getCardIndex("as"), 0);
    EXPECT_EQ(L::getCardIndex("AS"), 0);
    EXPECT_EQ(utf8(L::getCardValue(1)), "2c");
    EXPECT_EQ(utf8(L::getCardValue(27)), "2h");
    EXPECT_EQ(utf8(L::getCardValue(0)), "");
    EXPECT_EQ(utf8(L::getCardValue(53)), "");
    for (int i = 1; i <= 52; ++i)
        EXPECT_EQ(L::getCardIndex(L::getCardValue(i)), i) << i;

    // Hands run from the highest card down, suited before offsuit. AA and the 12 * 2 other hands
    // with an ace take 1 to 25, so KK is 26; 13 * 13 = 169 is the last. The higher card must come
    // first, so "KAo" is unknown.
    const struct
    {
        const char* text;
        int index;
    } pairs[] = {{"AA", 1}, {"AKs", 2}, {"AKo", 3}, {"KK", 26}, {"22", 169}, {"KAo", 0}, {"", 0}};
    for (const auto& c : pairs)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(L::getCardPairIndex(c.text), c.index);
        // Index 0 means not found and has no text to read back.
        if (c.index > 0)
        {
            EXPECT_EQ(utf8(L::getCardPairValue(c.index)), c.text);
        }
    }
    EXPECT_EQ(utf8(L::getCardPairValue(168)), "32o");
    EXPECT_EQ(L::getCardPairIndex("Ah", "Kh"), 2);
    EXPECT_EQ(L::getCardPairIndex("", "Kh"), 0);
    EXPECT_EQ(utf8(L::makeCardPair("Kd", "Ah")), "AKo");
    EXPECT_EQ(utf8(L::makeCardPair("5s", "7s")), "75s");
    EXPECT_EQ(utf8(L::makeCardPair("Th", "Tc")), "TT");
    // Cards 13 and 26 are the aces of the first two suits.
    EXPECT_EQ(utf8(L::makeCardPair(13, 26)), "AA");

    EXPECT_EQ(L::getCardQuadIndex("AAAA"), 1);
    EXPECT_EQ(utf8(L::getCardQuadValue(2)), "AAAK");
    EXPECT_EQ(utf8(L::getCardQuadValue(13)), "AAA2");
    EXPECT_EQ(utf8(L::getCardQuadValue(14)), "AAKK");
    // Four ranks out of 13 with repeats and without regard to order give 16 * 15 * 14 * 13 / 24 =
    // 1820 combinations, so 2222 is the last.
    EXPECT_EQ(L::getCardQuadIndex("2222"), 1820);
    EXPECT_EQ(utf8(L::getCardQuadValue(1819)), "3222");
    EXPECT_EQ(L::getCardQuadIndex("Ah", "Ad", "Ac", ""), 0);
    EXPECT_EQ(utf8(L::makeCardQuad("2c", "3c", "4c", "5c")), "5432");
    wxString suits;
    // The suits follow the sorted ranks, not the arguments: Ac, Ks, 5h, 5d gives "cshd".
    EXPECT_EQ(utf8(L::makeCardQuad("5h", "Ac", "5d", "Ks", &suits)), "AK55");
    EXPECT_EQ(utf8(suits), "cshd");

    // sortCards rearranges the four variables in place, highest rank first.
    wxString a = "7h", b = "Ad", c = "7c", d = "Ks";
    L::sortCards(a, b, c, d);
    EXPECT_EQ(utf8(a + b + c + d), "AdKs7h7c");
}

// Group and details are joined by a comma, and empty details leave the group alone. "Royal Flush"
// replaces its group name.
TEST(LookupManagerTables, HandNamesAndGroups)
{
    LookupManager manager;
    manager.addHand(7, 7, "Two Pair", "Aces and Kings");
    manager.addHand(8, 7, "Two Pair", "");
    manager.addHand(9, 1, "Straight Flush", "Royal Flush");
    EXPECT_EQ(utf8(manager.getHandName(7)), "Two Pair, Aces and Kings");
    EXPECT_EQ(utf8(manager.getHandName(8)), "Two Pair");
    EXPECT_EQ(utf8(manager.getHandName(9)), "Royal Flush");
    // An unknown id gives a single space, so a test for empty text would not notice it.
    EXPECT_EQ(utf8(manager.getHandName(10)), " ");
    EXPECT_EQ(utf8(L::getHandGroupName(1)), "Straight Flush");
    EXPECT_EQ(utf8(L::getHandGroupName(9)), "High Card");
    EXPECT_EQ(utf8(L::getHandGroupName(0)), "");
    EXPECT_EQ(utf8(L::getHandGroupName(10)), "");
}

// Site 1 is known without being added, but getSites lists just the added ones. Its name must match
// in case, whereas added sites are found in either case.
TEST(LookupManagerTables, Sites)
{
    LookupManager manager;
    EXPECT_EQ(utf8(manager.getSiteName(1)), "Velvane Hand Replayer");
    EXPECT_EQ(utf8(manager.getSiteAbbr(1)), "");
    EXPECT_EQ(manager.getSiteId("Velvane Hand Replayer"), 1);
    EXPECT_EQ(manager.getSiteId("velvane hand replayer"), -1);
    manager.addSite(100, "PS", "PokerStars", "PokerStars.com");
    // Adding an id again does not replace the first entry: both are listed, and a lookup by id
    // finds the first.
    manager.addSite(100, "XX", "Second", "Second");
    EXPECT_EQ(ids(manager.getSites()), "100,100");
    EXPECT_EQ(utf8(manager.getSiteDisplayName(100)), "PokerStars.com");
    EXPECT_EQ(manager.getSiteId("ps"), 100);
    EXPECT_EQ(manager.getSiteId("POKERSTARS.COM"), 100);
    EXPECT_EQ(manager.getSiteId("Poker"), -1);
}

TEST(LookupManagerTables, LimitFilterBits)
{
    // The id is a sum: the class less one, plus 4 for no-limit or 8 for pot-limit, plus 16 for
    // short-handed or 32 for heads-up. Class 2 with pot-limit and full ring is 1 + 8 + 0 = 9;
    // class 3 heads-up is 2 + 32 = 34. In the last two rows -1 has all bits set.
    const struct
    {
        int gameClass;
        bool nl, pl, fr, sh, hu;
        int id;
    } cases[] = {
        {1, true, false, false, true, false, 20}, // no-limit short-handed hold'em
        {2, false, true, true, false, false, 9},  // pot-limit full ring
        {3, false, false, false, false, true, 34}, // heads-up
        {1, false, false, false, false, false, 0},
        {1, true, true, true, false, false, 4},   // no-limit wins over pot-limit
        {1, false, false, true, true, true, 0},   // full ring wins over the others
        {0, true, false, false, true, false, -1}, // unknown class: all bits
        {4, false, false, true, false, false, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(L::getFilterId(c.gameClass, c.nl, c.pl, c.fr, c.sh, c.hu), c.id);
    }
}

TEST(LookupManagerTables, StakesOrderAndBlindLevels)
{
    LookupManager manager;
    EXPECT_EQ(manager.getNextLimitId(), 1);
    manager.setLimit(1, "$1/$2 (2 max)", 1, "USD", 1, 2, true, false, false, false, true, 0, false);
    manager.setLimit(2, "$1/$2 (6 max)", 1, "USD", 1, 2, true, false, false, true, false, 0, false);
    manager.setLimit(3, "$1/$2", 1, "USD", 1, 2, true, false, true, false, false, 0, false);
    manager.setLimit(4, "$5/$10", 1, "USD", 5, 10, true, false, true, false, false, 0, false);
    manager.setLimit(5, "C$2/C$4", 1, "", 2, 4, false, false, true, false, false, 0, false);
    EXPECT_EQ(manager.getNextLimitId(), 6);
    // The limit was stored without a currency, so the "C$" in its name decides.
    EXPECT_EQ(utf8(manager.getLimitCurrency(5)), "CAD");
    EXPECT_EQ(utf8(manager.getLimitCurrency(99)), "USD");
    EXPECT_EQ(manager.getLimitBetBig(99), 0.0);
    EXPECT_EQ(manager.getLimitGameType(99), -1);
    // Larger big blind first, a seat marker of 6 before 2, none after both; fixed limit
    // after no-limit. The sorted order stays in the cache.
    EXPECT_EQ(ids(manager.getLimits(true)), "4,2,1,3,5");
    EXPECT_EQ(ids(manager.getLimits(false)), "4,2,1,3,5");
    EXPECT_EQ(utf8(manager.getLimitDesc(3)), "$1/$2");

    manager.setBlind(10, "second", 1, 50, 100, true, false, false, false, false, 0, false);
    manager.setBlind(11, "first", 1, 25, 50, true, false, false, false, false, 0, false);
    manager.setBlind(12, "first", 1, 50, 100, true, false, false, false, false, 0, false);
    manager.setBlind(13, "third", 1, 100, 200, true, false, false, false, false, 0, false);
    // Order follows the big blind and not the id: 50, then the two levels of 100, then 200.
    EXPECT_EQ(ids(manager.getBlinds(false)), "11,12,10,13");
    // Sorted: the smallest big blind first, and the cache keeps its order.
    const std::string sorted = ids(manager.getBlinds(true));
    // Levels 10 and 12 share a big blind of 100, so just the two ends of the sorted list are
    // fixed.
    EXPECT_EQ(sorted.substr(0, 3), "11,");
    EXPECT_EQ(sorted.substr(sorted.size() - 3), ",13");
    EXPECT_EQ(manager.getBlindIdMax(), 13);
    EXPECT_EQ(manager.getBlindId("third"), 13);
}

TEST(LookupManagerTables, TableTypeDescriptionsAndTags)
{
    // Seats of 9 and 10 are left out of the text, others appear as "(n max)". With no tables and
    // no seats, the speed decides between "N/A" and "MTT (0 max)".
    const struct
    {
        int tables, seats;
        const char* speed;
        const char* flags;
        const char* description;
    } cases[] = {
        {0, 0, "", "", "N/A"},
        {1, 10, "", "", "STT"},
        {1, 9, "T", "SB", "STT Turbo SNG BOUNTY"},
        {3, 6, "H", "", "MTT 3-Table (6 max) Hyper-Turbo"},
        {0, 0, "N", "", "MTT (0 max)"},
        {2, 9, "T", "R", "MTT 2-Table Turbo REBUY"},
        {1, 2, "U", "rR", "STT (2 max) Ultra-Turbo REBUY FAST"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(utf8(L::getTableTypeDesc(c.tables, c.seats, c.speed, c.flags)), c.description);
    }
    // The words come in a fixed order, whatever the order of the letters.
    EXPECT_EQ(utf8(L::getTourneyTagsFromFlags("rR")), "REBUY FAST");
    EXPECT_EQ(utf8(L::getTourneyTagsFromFlags("")), "");
    // "RUSH" and "FAST" share the letter r, and r reads back as "FAST". Words that are no flags,
    // such as TURBO, are skipped.
    EXPECT_EQ(utf8(L::getTourneyFlagsFromTags("RUSH")), "r");
    EXPECT_EQ(utf8(L::getTourneyFlagsFromTags("SNG TURBO")), "S");
    EXPECT_EQ(utf8(L::getTourneyFlagsFromTags("MTT MULTIENTRY")), "m");
    // Every tag word reads back as its own letter.
    for (const TourneyDetect::flag_word& flag : TourneyDetect::FLAG_WORDS)
    {
        SCOPED_TRACE(flag.word);
        EXPECT_EQ(utf8(L::getTourneyTagsFromFlags(flag.letter)), flag.word);
    }
}

TEST(LookupManagerTables, UncachedDescriptionsReadBack)
{
    LookupManager manager;
    // Starts with values that no description here gives, so an output left unwritten would show.
    int tables = -1, seats = -1;
    wxString speed, flags;
    manager.getTourneyTableTypeInfo("STT (6 max) Super-Turbo BOUNTY", tables, seats, speed, flags);
    EXPECT_EQ(tables, 1);
    EXPECT_EQ(seats, 6);
    EXPECT_EQ(utf8(speed), "S");
    EXPECT_EQ(utf8(flags), "B");
    // The variables still hold the first answer, so speed and flags must be overwritten even when
    // the text names neither.
    manager.getTourneyTableTypeInfo("MTT", tables, seats, speed, flags);
    EXPECT_EQ(tables, 0);
    EXPECT_EQ(seats, 10);
    EXPECT_EQ(utf8(speed), "N");
    EXPECT_EQ(utf8(flags), "");
    // Reading a description back does not add it to the cache.
    EXPECT_EQ(manager.getAllTableTypeMatches(1, 6, "S", "B").getCount(), 0);
    EXPECT_FALSE(manager.removeTableType(4));
}
