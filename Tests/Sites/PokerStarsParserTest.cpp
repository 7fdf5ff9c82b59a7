// The PokerStars parser from hand text to parse events: the line state machine, the Table
// line, the header line in its cash, tournament, fast-fold and home-game forms, seats,
// posts, streets and re-buys, and the tournament map shared between parser threads.
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Support/ParseEventRecorder.h"
#include "PokerStarsCashHand.h"

namespace
{
// The parser with its state open to the tests.
class Probe : public PokerStarsHandHistory
{
public:
    using PokerStarsHandHistory::m_cap;
    using PokerStarsHandHistory::m_fileKind;
    using PokerStarsHandHistory::m_gameName;
    using PokerStarsHandHistory::m_handNumber;
    using PokerStarsHandHistory::m_injectCAD;
    using PokerStarsHandHistory::m_limit;
    using PokerStarsHandHistory::m_maxSeats;
    using PokerStarsHandHistory::m_places;
    using PokerStarsHandHistory::m_prevLine;
    using PokerStarsHandHistory::m_rupees;
    using PokerStarsHandHistory::m_state;
    using PokerStarsHandHistory::m_tableName;
    using PokerStarsHandHistory::m_tourneyFlags;
    using PokerStarsHandHistory::section;
    using PokerStarsHandHistory::max_ante;
    using PokerStarsHandHistory::m_anteText;
    using PokerStarsHandHistory::fixCurrency;
    using PokerStarsHandHistory::possiblyInjectCAD;
};

// Fills the sign fields of CurrencyManager, which are static and so keep their values after the
// test that set them. The non-ASCII signs are written as UTF-8 byte escapes, so the result does
// not depend on how this source file is encoded or on the locale.
void setCurrencySigns()
{
    CurrencyManager::sm_cny = wxString::FromUTF8("\xC2\xA5");
    CurrencyManager::sm_eur = wxString::FromUTF8("\xE2\x82\xAC");
    CurrencyManager::sm_gbp = wxString::FromUTF8("\xC2\xA3");
    CurrencyManager::sm_inr = wxString::FromUTF8("\xE2\x82\xB9");
    CurrencyManager::sm_sek = "kr";
    CurrencyManager::sm_tug = wxString::FromUTF8("\xE2\x82\xAE");
}

// Converts explicitly from UTF-8, because building a wxString from a plain char pointer goes
// through the current locale and could garble the currency signs. FromUTF8 gives an empty string
// for invalid UTF-8, so a damaged escape shows up as missing text.
wxString utf8(const char* text)
{
    return wxString::FromUTF8(text);
}

// Replace changes its string in place and by default at each occurrence, so this works on a copy
// and leaves the caller's header usable for the next hand. The tests use it to give a header
// another hand number while the rest stays the same.
wxString replaced(const wxString& text, const wxString& what, const wxString& with)
{
    wxString copy = text;
    copy.Replace(what, with);
    return copy;
}

// A complete two-player hand around the given header and Table line: blinds, a fold,
// the uncalled bet and the summary.
wxString foldedHand(const wxString& header, const wxString& table = "Table 'T1' 9-max Seat #1 is the button",
                    const wxString& unit = "")
{
    // The amounts agree with each other: Bob's 20 less the 10 returned leaves 10, which with
    // Alice's 10 makes the pot of 20 at no rake. The closing empty line ends the hand for the
    // parser, so several results can be joined with + and fed as one text. The default 9-max table
    // matters to callers, since such a table adds no size to the limit text.
    return header + "\n" + table + "\n" +
           "Seat 1: Alice (" + unit + "1500 in chips)\n"
           "Seat 2: Bob (" + unit + "1500 in chips)\n"
           "Alice: posts small blind " + unit + "10\n"
           "Bob: posts big blind " + unit + "20\n"
           "*** HOLE CARDS ***\n"
           "Alice: folds\n"
           "Uncalled bet (" + unit + "10) returned to Bob\n"
           "Bob collected " + unit + "20 from pot\n"
           "*** SUMMARY ***\n"
           "Total pot " + unit + "20 | Rake " + unit + "0\n"
           "Seat 1: Alice (button) (small blind) folded before Flop\n"
           "Seat 2: Bob (big blind) collected (" + unit + "20)\n"
           "\n";
}

// This is a plain char pointer, so joining it to itself needs a wxString on one side first, as in
// wxString(kCashHand) + kCashHand. The hand seats three players and ends with an empty line; the
// tests below rely on both.
const char* const kCashHand = kStarsCashHand;

// The test framework builds a new fixture for each test, so parser state such as the retry count
// starts afresh. Static data does not: the tournament map, the currency signs and the detection
// hooks are shared by the whole process, and a test that changes the map or the hooks has to tidy
// up itself.
class PokerStarsParserTest : public ::testing::Test
{
protected:
    PokerStarsParserTest()
    {
        // The signs are in place before a parser exists, so no line is ever read without them.
        setCurrencySigns();
        parser = std::make_unique<Probe>();
        recorder = std::make_unique<ParseEventRecorder>(*parser);
        // Without this, each line of text would add an event of its own between the ones the tests
        // compare.
        recorder->skip("onLine");
    }

    // The events of the text, one a line.
    wxString parse(const wxString& text)
    {
        // Clears the recorded events but not the parser. Whatever the parser remembers from an
        // earlier call, such as the hands it has already seen, still counts in the next one, so a
        // repeated hand number is a retry.
        recorder->clear();
        feedText(*parser, text);
        return recorder->text();
    }

    // Gives the matching events in the order they came, each as its full text with arguments. The
    // list is empty when there were none, and indexing it is unchecked, so a size check belongs
    // before [0] or [1].
    std::vector<wxString> named(const char* name) const { return recorder->eventsNamed(name); }

    // Compares the whole event text, so numbers must be written the way the recorder prints them:
    // 0.5, not 0.50.
    bool has(const wxString& event) const
    {
        for (const wxString& e : recorder->events())
            if (e == event)
                return true;
        return false;
    }

    // Members are destroyed in reverse order of declaration, so the recorder goes before the
    // parser it was built on. Keep this order.
    std::unique_ptr<Probe> parser;
    std::unique_ptr<ParseEventRecorder> recorder;
};
}

// ---- A whole hand -------------------------------------------------------------------------

TEST_F(PokerStarsParserTest, CashHandGivesEveryEventInOrder)
{
    // The amounts can be checked by hand. A raise is reported as the total it reaches (0.06), a
    // call as what is added (Carol has 0.02 in, so 0.04). Before the flop 0.06 + 0.01 + 0.06 =
    // 0.13, the flop adds 0.20 and the river 0.40, together 0.73: 0.70 for Carol and 0.03 rake.
    // The time is 12:00 Eastern in January, five hours behind UTC.
    const wxString expected = "onHandBegin('200000000001', 2020-01-15 17:00:00, 0x100000200)\n"
                              "onHandInfo('Holdem', 'Cash', 'Alpha II', '$0.02 NL (6 max)', '$0.02 NL (6 max)', '', 6)\n"
                              "onSeatButton(1)\n"
                              "onPlayerInfo(1, 'Alice', 2, 0, false, '', 0)\n"
                              "onPlayerInfo(2, 'Bob', 1.5, 0, false, '', 0)\n"
                              "onPlayerInfo(3, 'Carol', 3.1, 0, false, '', 0)\n"
                              "onBlindPostSmall('Bob', 0.01, 0)\n"
                              "onBlindPostBig('Carol', 0.02, 0)\n"
                              "onActionBegin(0x100000200)\n"
                              "onDownCards('Alice', [Ah Kd], true)\n"
                              "onPreflopAction('Alice', raise, 0.06, false, -1)\n"
                              "onPreflopAction('Bob', fold, 0, false, -1)\n"
                              "onPreflopAction('Carol', call, 0.04, false, -1)\n"
                              "onFlop('2c', '7d', 'Ts', 0)\n"
                              "onFlopAction('Carol', check, 0, false, -1)\n"
                              "onFlopAction('Alice', bet, 0.1, false, -1)\n"
                              "onFlopAction('Carol', call, 0.1, false, -1)\n"
                              "onTurn('Jh', 0)\n"
                              "onTurnAction('Carol', check, 0, false, -1)\n"
                              "onTurnAction('Alice', check, 0, false, -1)\n"
                              "onRiver('3s', 0)\n"
                              "onRiverAction('Carol', bet, 0.2, false, -1)\n"
                              "onRiverAction('Alice', call, 0.2, false, -1)\n"
                              "onActionEnd()\n"
                              "onShowdown('Carol', [Tc Td], false)\n"
                              "onShowdown('Alice', [Ah Kd], true)\n"
                              "onShowdown('Carol', [Tc Td], false)\n"
                              "onWinner('Carol', 0.7, false, false, -1)\n"
                              "onHandEnd(0.7, 0.03, false, 0)";
    // All events are compared as one joined text, so a missing, extra or swapped event fails the
    // test just as a wrong argument does.
    EXPECT_EQ(expected, parse(kCashHand));
    // State 1 is where the parser waits for a header. It returns there after a finished hand, and
    // the tests below expect the same after a refused or abandoned one.
    EXPECT_EQ(1, parser->m_state);
}

TEST_F(PokerStarsParserTest, EveryLineIsReportedAsReceived)
{
    // The fixture's recorder drops onLine, so a second one on the same parser counts them. As a
    // local object it is gone before the fixture's parser is.
    ParseEventRecorder lines(*parser, false);
    feedText(*parser, kCashHand);
    // The hand's 32 lines; the empty line that ends it is no line of the hand.
    EXPECT_EQ(32u, lines.eventsNamed("onLine").size());
    // Index 1 is the line after the header. The recorder escapes quotes inside an argument, hence
    // the \\' around the table name.
    EXPECT_EQ("onLine('Table \\'Alpha II\\' 6-max Seat #1 is the button')", lines.eventsNamed("onLine")[1]);
}

TEST_F(PokerStarsParserTest, HandsFollowOneAnotherAndRetriesChangeTheFlags)
{
    // The same hand read again is a retry: once retried the flags carry bit 4, from the
    // second retry on bit 9 goes.
    parse(wxString(kCashHand) + kCashHand + kCashHand);
    // Three readings of one hand go through the same parser in one text, which is what makes the
    // second and third of them retries.
    const std::vector<wxString> begins = named("onHandBegin");
    ASSERT_EQ(3u, begins.size());
    // In numbers, bit 9 is 0x200 and bit 4 is 0x10. The first reading has bit 9 alone, the second
    // has both (0x210), and the third has neither, leaving just the high bit 0x100000000.
    EXPECT_TRUE(begins[0].EndsWith("0x100000200)"));
    EXPECT_TRUE(begins[1].EndsWith("0x100000210)"));
    EXPECT_TRUE(begins[2].EndsWith("0x100000000)"));
    const std::vector<wxString> actionBegins = named("onActionBegin");
    ASSERT_EQ(3u, actionBegins.size());
    // onActionBegin carries the same flags as the onHandBegin of its hand; the first retry is the
    // one compared, as it has both bits set.
    EXPECT_EQ("onActionBegin(0x100000210)", actionBegins[1]);
    EXPECT_EQ(3u, named("onHandEnd").size());
}

// ---- Header line: cash, tournament, fast fold, home game ----------------------------------

struct HeaderCase
{
    // Held as raw UTF-8 bytes and converted with utf8() when the case runs, as some headers
    // contain pound or euro signs.
    const char* header;
    // A null pointer means that the event text is not compared in the loop; the hand must still
    // give one onHandInfo and one onHandEnd.
    const char* handInfo; // the onHandInfo event
};

TEST_F(PokerStarsParserTest, HeaderLinesGiveGameAndLimit)
{
    // foldedHand supplies table 'T1' with 9 seats, so each expected event ends that way and no
    // limit shows a table size. Before the bar stand buy-in and fee, after it the blinds of the
    // level. Zero cents are dropped but other cents stay: "5.00" becomes "5" while "0.50" is kept.
    // A freeroll and a buy-in in FPP both read $0+$0. The next to last argument is the tournament
    // number, empty for cash.
    const HeaderCase cases[] = {
        // Cash no limit and pot limit report the big blind only; fixed limit keeps both.
        {"PokerStars Hand #1:  Hold'em No Limit ($0.01/$0.02 USD) - 2020/01/15 12:00:00 ET",
         "onHandInfo('Holdem', 'Cash', 'T1', '$0.02 NL', '$0.02 NL', '', 9)"},
        {"PokerStars Hand #2:  Hold'em Limit ($0.10/$0.20 USD) - 2020/01/15 12:00:00 ET",
         "onHandInfo('Holdem', 'Cash', 'T1', '$0.10/$0.20', '$0.10/$0.20', '', 9)"},
        {"PokerStars Hand #3:  Omaha Hi/Lo Pot Limit ($0.05/$0.10 USD) - 2020/01/15 12:00:00 ET",
         "onHandInfo('Omaha Hi/Lo', 'Cash', 'T1', '$0.10 PL Hi/Lo', '$0.10 PL Hi/Lo', '', 9)"},
        {"PokerStars Hand #4:  Omaha Pot Limit ($1/$2 USD) - 2020/01/15 12:00:00 ET",
         "onHandInfo('Omaha Hi', 'Cash', 'T1', '$2 PL Hi', '$2 PL Hi', '', 9)"},
        // "PLO" is the short form of Omaha pot limit.
        {"PokerStars Hand #5:  PLO ($0.25/$0.50 USD) - 2020/01/15 12:00:00 ET",
         nullptr},
        // Tournaments: buy-in + fee | level blinds and limit kind.
        {"PokerStars Hand #6: Tournament #77, $10+$1 USD Hold'em No Limit - Level I (10/20) - 2020/01/15 12:00:00 ET",
         "onHandInfo('Holdem', 'Tournament', 'T1', '$10+$1|10/20 NL', '$10+$1|10/20 NL', '77', 9)"},
        {"PokerStars Hand #7: Tournament #78, Freeroll  Hold'em No Limit - Level I (10/20) - 2012/09/22 13:59:56 ET",
         "onHandInfo('Holdem', 'Tournament', 'T1', '$0+$0|10/20 NL', '$0+$0|10/20 NL', '78', 9)"},
        {"PokerStars Hand #8: Tournament #79, 250 SC Hold'em No Limit - Level XI (600/1200) - 2015/12/20 19:25:19 CET "
         "[2015/12/20 13:25:19 ET]",
         "onHandInfo('Holdem', 'Tournament', 'T1', 'SC250+0|600/1200 NL', 'SC250+0|600/1200 NL', '79', 9)"},
        {"PokerStars Game #9: Tournament #80, 50FPP Hold'em Limit - Level I (20/40) - 2010/07/10 22:09:50 CET "
         "[2010/07/10 16:09:50 ET]",
         "onHandInfo('Holdem', 'Tournament', 'T1', '$0+$0|20/40', '$0+$0|20/40', '80', 9)"},
        {"PokerStars Game #10: Tournament #81, \xC2\xA3" "5.00+\xC2\xA3" "0.50 GBP Hold'em No Limit - Level I (10/20) - "
         "2011/07/15 20:49:50 WET [2011/07/15 15:49:50 ET]",
         "onHandInfo('Holdem', 'Tournament', 'T1', '\xC2\xA3" "5+\xC2\xA3" "0.50|10/20 NL', '\xC2\xA3" "5+\xC2\xA3" "0.50|10/20 NL', '81', 9)"},
        // A mixed game names the game being played in parentheses.
        {"PokerStars Game #11: Tournament #82, $2.00+$0.20 USD Mixed Hold'em (Hold'em No Limit) - Level II (10/20) - "
         "2010/07/26 4:23:42 ET",
         "onHandInfo('Holdem', 'Tournament', 'T1', '$2+$0.20|10/20 NL', '$2+$0.20|10/20 NL', '82', 9)"},
        // Play money: the buy-in words get the play-money mark.
        {"PokerStars Hand #12: Tournament #83, 2000+110 Hold'em No Limit - Level II (15/30) - 2012/02/16 22:26:13 ET",
         "onHandInfo('Holdem', 'Tournament', 'T1', 'P2000+P110|15/30 NL', 'P2000+P110|15/30 NL', '83', 9)"},
        {"PokerStars Hand #13:  Hold'em No Limit (10/20) - 2012/01/16 22:26:13 ET",
         "onHandInfo('Holdem', 'Cash', 'T1', 'P20 NL', 'P20 NL', '', 9)"},
        {"PokerStars Hand #14:  Hold'em Limit (10/20) - 2012/01/16 22:26:13 ET",
         "onHandInfo('Holdem', 'Cash', 'T1', 'P10/P20', 'P10/P20', '', 9)"},
        // Look-alike layouts.
        {"Full Tilt Hand #16: Tournament #84, 870+130 Hold'em No Limit - Level I (10/20) - 2016/05/20 8:25:45 ET",
         "onHandInfo('Holdem', 'Tournament', 'T1', 'P870+P130|10/20 NL', 'P870+P130|10/20 NL', '84', 9)"},
        {"PokerStars Hand #17:  Hold'em No Limit (\xE2\x82\xAC" "1/\xE2\x82\xAC" "2 EUR) - 2012/12/14 7:59:19 CUST "
         "[2012/12/13 19:59:19 ET]",
         nullptr},
    };
    for (const HeaderCase& c : cases)
    {
        // One parser reads all the cases, so they also show that nothing leaks from one hand into
        // the next: cash hand #13 follows tournament 83 and must still report an empty tournament
        // number.
        parse(foldedHand(utf8(c.header)));
        SCOPED_TRACE(c.header);
        // ASSERT leaves the whole test, not just this round of the loop, which keeps the [0] below
        // from reading an empty list.
        ASSERT_EQ(1u, named("onHandInfo").size()) << recorder->text();
        if (c.handInfo)
        {
            EXPECT_EQ(utf8(c.handInfo), named("onHandInfo")[0]);
        }
        EXPECT_EQ(1u, named("onHandEnd").size()) << recorder->text();
    }
    // The two cases without an expected text, read from the parser's state.
    parse(foldedHand("PokerStars Hand #5:  PLO ($0.25/$0.50 USD) - 2020/01/15 12:00:00 ET"));
    // "PLO" must give the same game name and the same kind of limit text as the spelled-out "Omaha
    // Pot Limit" of hand #4, here with the $0.50 big blind.
    EXPECT_EQ("Omaha Hi", parser->m_gameName);
    EXPECT_EQ("$0.50 PL Hi", parser->m_limit);
    parse(foldedHand(utf8("PokerStars Hand #17:  Hold'em No Limit (\xE2\x82\xAC" "1/\xE2\x82\xAC" "2 EUR) - "
                          "2012/12/14 7:59:19 CUST [2012/12/13 19:59:19 ET]")));
    EXPECT_EQ(utf8("\xE2\x82\xAC" "2 NL"), parser->m_limit);
    // 19:59:19 Eastern on 13 December plus five hours is 00:59:19 UTC on the 14th, so the date
    // moves on as well as the hour.
    EXPECT_TRUE(named("onHandBegin")[0].Contains("2012-12-14 00:59:19")) << named("onHandBegin")[0];
}

TEST_F(PokerStarsParserTest, BountyTournamentEntersTheSharedMapOnEveryHeader)
{
    // Three amounts instead of two mark the bounty form. The parser reports 4.4 as the bounty,
    // "$4.40" as the buy-in and "$1.20" as the fee, and the limit text keeps all three.
    const wxString header =
        "PokerStars Hand #161353453648: Tournament #1716600424, $4.40+$4.40+$1.20 USD Hold'em No Limit - Level IX "
        "(300/600) - 2016/11/13 12:03:34 PT [2016/11/13 15:03:34 ET]";
    {
        // The map is static, so an entry left by an earlier run in this process could satisfy the
        // lookup below without the parser having written it. Erasing a number that is not there
        // does nothing. The inner block releases the lock before the parser runs.
        std::lock_guard<std::recursive_mutex> lock(PokerStarsHandHistory::sm_tourneyInfos_cs);
        PokerStarsHandHistory::sm_tourneyInfos.erase("1716600424");
    }
    // Two different hands of one tournament: the number of the second is changed so that it is not
    // taken for a retry of the first.
    parse(foldedHand(header) + foldedHand(replaced(header, "#161353453648", "#161353453649")));
    // Both headers report the bounty, not just the one that first enters the tournament.
    EXPECT_EQ(2u, named("onTnySumBounty").size());
    EXPECT_EQ("onTnySumBounty(4.4)", named("onTnySumBounty")[0]);
    EXPECT_EQ("onTnySumBuyin('$4.40', '$1.20', true)", named("onTnySumBuyin")[0]);
    EXPECT_EQ("onHandInfo('Holdem', 'Tournament', 'T1', '$4.40+$4.40+$1.20|300/600 NL', "
              "'$4.40+$4.40+$1.20|300/600 NL', '1716600424', 9)",
              named("onHandInfo")[0]);
    // Held until the end of the test, because the iterator found below points into the shared map
    // and is used up to the erase.
    std::lock_guard<std::recursive_mutex> lock(PokerStarsHandHistory::sm_tourneyInfos_cs);
    const auto found = PokerStarsHandHistory::sm_tourneyInfos.find("1716600424");
    // Must come before the entry is read: the end iterator may not be dereferenced.
    ASSERT_NE(PokerStarsHandHistory::sm_tourneyInfos.end(), found);
    EXPECT_NEAR(4.4, found->second.bounty, 1e-6);
    EXPECT_EQ("$4.40", found->second.buyin);
    EXPECT_EQ("$1.20", found->second.fee);
    // Leaves the shared map without this tournament, so later tests do not meet it.
    PokerStarsHandHistory::sm_tourneyInfos.erase(found);
}

TEST_F(PokerStarsParserTest, FastFoldHandsAreKeptOutOfTheHud)
{
    parse(foldedHand("PokerStars Zoom Hand #2:  Hold'em No Limit ($0.05/$0.10) - 2020/01/15 12:00:00 ET",
                     "Table 'bltable.Donati.7' 6-max Seat #1 is the button"));
    // The last part of the table name, ".7", is cut off, so all tables of the pool report as
    // 'bltable.Donati'. The fast-fold mark goes between the limit kind and the table size.
    EXPECT_EQ("onHandInfo('Holdem', 'Cash', 'bltable.Donati', '$0.10 NL FAST (6 max)', '$0.10 NL FAST (6 max)', '', "
              "6)",
              named("onHandInfo")[0]);
    // A fast-fold hand is still read and reported like any other; these two events are what sets
    // it apart for whoever receives them.
    EXPECT_TRUE(has("onIgnoreInHud(true)"));
    EXPECT_TRUE(has("onIgnoreSeatInSession(true)"));

    // An ordinary hand is not.
    parse(foldedHand("PokerStars Hand #3:  Hold'em No Limit ($0.05/$0.10) - 2020/01/15 12:00:00 ET"));
    // The same parser read a fast-fold hand just before, so this shows that the mark is dropped
    // when the next header arrives.
    EXPECT_FALSE(has("onIgnoreInHud(true)"));
}

TEST_F(PokerStarsParserTest, CanadianDollarFilesGetTheirCurrencyMark)
{
    // In a " - CAD " file a fast-fold header without " CAD)" gets one, and then its
    // dollar signs become "C$".
    parser->m_injectCAD = true;
    // The insertion goes in front of the closing parenthesis of the stakes. It needs the flag set
    // above and a fast-fold header; the third check below has the same ") - " in an ordinary
    // header and comes back unchanged.
    EXPECT_EQ("PokerStars Zoom Hand #1:  Hold'em No Limit ($0.05/$0.10 CAD) - 2020/01/15 12:00:00 ET",
              parser->possiblyInjectCAD(
                  "PokerStars Zoom Hand #1:  Hold'em No Limit ($0.05/$0.10) - 2020/01/15 12:00:00 ET"));
    const wxString already = "PokerStars Zoom Hand #1:  Hold'em No Limit ($0.05/$0.10 CAD) - 2020/01/15 12:00:00 ET";
    // A header that already names the currency stays as it is, so passing a line through twice
    // does not add a second mark.
    EXPECT_EQ(already, parser->possiblyInjectCAD(already));
    EXPECT_EQ("PokerStars Hand #1: x) - y", parser->possiblyInjectCAD("PokerStars Hand #1: x) - y"));

    // The same step within a full parse: the header has no currency, yet the $0.10 big blind ends
    // up as C$0.10 in the limit.
    parse(foldedHand("PokerStars Zoom Hand #1:  Hold'em No Limit ($0.05/$0.10) - 2020/01/15 12:00:00 ET",
                     "Table 'Z' 6-max Seat #1 is the button"));
    EXPECT_EQ("C$0.10 NL FAST (6 max)", parser->m_limit);
}

TEST_F(PokerStarsParserTest, HomeGameHeaderLosesItsClubName)
{
    parse(foldedHand("PokerStars Home Game #3: {Friday Club}  Hold'em No Limit ($0.05/$0.10 USD) - 2020/01/15 "
                     "12:00:00 ET"));
    // The name in braces stands between the hand number and the game. If it stayed, the text after
    // the number would not begin with a game the parser knows, and the hand would not get this
    // far.
    ASSERT_EQ(1u, named("onHandBegin").size()) << recorder->text();
    EXPECT_EQ("$0.10 NL", parser->m_limit);
    EXPECT_EQ(1u, named("onHandEnd").size());
}

TEST_F(PokerStarsParserTest, RefusedGamesAreReportedAndTheirLinesPassedOver)
{
    // The event is the entire expected output. Most refused games give a warning, 6+ Hold'em gives
    // an error. The Razz text shows the form in which the game is compared: in lower case and with
    // " USD" taken out.
    struct Case
    {
        const char* header;
        const char* event;
    } cases[] = {
        {"PokerStars Hand #1:  6+ Hold'em No Limit ($0.50/$0.50) - 2019/07/01 12:00:00 ET",
         "onError('Unsupported game type: 6+ Hold\\'em.')"},
        {"PokerStars Hand #2:  5 Card Omaha Pot Limit ($3/$6 USD) - 2013/03/01 12:00:00 ET",
         "onWarning('5 Card Omaha hands are not supported.', false)"},
        {"PokerStars Hand #3:  6 Card Omaha Pot Limit ($0.05/$0.10) - 2021/11/01 12:00:00 ET",
         "onWarning('6 Card Omaha hands are not supported.', false)"},
        {"PokerStars Hand #4:  Split Hold'em No Limit ($1/$2 USD) - 2018/03/01 12:00:00 ET",
         "onWarning('Split Hold\\'em hands are not supported.', false)"},
        {"PokerStars Hand #5:  Deep Water Hold'em No Limit ($1/$2 USD) - 2018/03/01 12:00:00 ET",
         "onWarning('Deep Water Hold\\'em hands are not supported.', false)"},
        {"PokerStars Hand #6:  Tempest Hold'em No Limit ($1/$2 USD) - 2018/03/01 12:00:00 ET",
         "onWarning('Tempest Hold\\'em hands are not supported.', false)"},
        {"PokerStars Hand #7:  Razz Limit ($0.04/$0.08 USD) - 2009/11/01 12:00:00 ET",
         "onWarning('Unrecognized game type:  razz limit ($0.04/$0.08)', false)"},
    };
    // foldedHand adds a full hand after each header. Comparing the whole output with the single
    // event proves that none of those lines, from the Table line to the summary, was read as part
    // of a hand.
    for (const Case& c : cases)
    {
        const wxString events = parse(foldedHand(c.header));
        SCOPED_TRACE(c.header);
        EXPECT_EQ(c.event, events);
        EXPECT_EQ(1, parser->m_state);
    }
    // With one blank after the colon it is the same game, refused the same way rather
    // than read as hold'em whose big blind was never posted.
    EXPECT_EQ("onError('Unsupported game type: 6+ Hold\\'em.')",
              parse(foldedHand("PokerStars Hand #8: 6+ Hold'em No Limit ($0.50/$0.50) - 2019/07/01 12:00:00 ET")));
}

TEST_F(PokerStarsParserTest, HandTimesAreUtcAndMovedBackInUsSummerTime)
{
    // Eastern time is five hours behind UTC in winter and four in summer: 12:00 becomes 17:00 in
    // January but 16:00 in July. With a bracketed Eastern time, 14:59:48 in May gives 18:59:48.
    // The last case has the layout with a dash before the time and the zone in parentheses; 15
    // October 2007 is still summer time, so 05:34:03 becomes 09:34:03.
    struct Case
    {
        const char* date;
        const char* utc;
    } cases[] = {
        {"2020/01/15 12:00:00 ET", "2020-01-15 17:00:00"},
        {"2020/07/15 12:00:00 ET", "2020-07-15 16:00:00"},
        {"2013/05/26 19:59:48 WET [2013/05/26 14:59:48 ET]", "2013-05-26 18:59:48"},
        {"2007/10/15 - 05:34:03 (ET)", "2007-10-15 09:34:03"},
    };
    for (const Case& c : cases)
    {
        parse(foldedHand(wxString("PokerStars Hand #1:  Hold'em No Limit ($0.01/$0.02 USD) - ") + c.date));
        ASSERT_EQ(1u, named("onHandBegin").size()) << c.date << "\n" << recorder->text();
        // Each case reuses hand number 1, which makes the later ones retries with other flags, so
        // just the time is looked for in the event.
        EXPECT_TRUE(named("onHandBegin")[0].Contains(c.utc)) << c.date << ": " << named("onHandBegin")[0];
    }
}

TEST_F(PokerStarsParserTest, UnreadableDateSkipsTheHand)
{
    // Unreadable, or cut short: a cut date was once stored as a date made of its rest.
    for (const char* date : {"soon", "2010/05/", "2010/05/06 21:5", "2010/05/06 21:53:07 E"})
    {
        // The cut dates end after the month, within the minutes and within the zone. The last has
        // a complete time and still counts as unreadable, since "E" alone does not name the zone.
        SCOPED_TRACE(date);
        const wxString events =
            parse(foldedHand(wxString("PokerStars Hand #1:  Hold'em No Limit ($0.01/$0.02 USD) - ") + date));
        // The error is the whole output: the date is checked before onHandBegin goes out, so a
        // receiver never sees a hand begin without a time.
        EXPECT_EQ("onError('Invalid date specified in hand history (Hand #1)')", events);
        EXPECT_EQ(1, parser->m_state);
    }
}

TEST_F(PokerStarsParserTest, RestrictedHandIsParsedButNotImported)
{
    parse(foldedHand("(RESTRICTED) PokerStars Hand #9:  Hold'em No Limit ($0.01/$0.02 USD) - 2020/01/15 12:00:00 ET"));
    // The prefix changes neither the hand number nor the time; the mark travels separately as
    // onShouldImport(false), and the hand is read through to its end.
    EXPECT_EQ("onHandBegin('9', 2020-01-15 17:00:00, 0x100000200)", named("onHandBegin")[0]);
    EXPECT_TRUE(has("onShouldImport(false)"));
    EXPECT_EQ(1u, named("onHandEnd").size());

    parse(foldedHand("PokerStars Hand #10:  Hold'em No Limit ($0.01/$0.02 USD) - 2020/01/15 12:00:00 ET"));
    // An ordinary hand sends no onShouldImport at all, not even a true one. The restriction of the
    // hand before it has to be forgotten by then.
    EXPECT_TRUE(named("onShouldImport").empty());
}

TEST_F(PokerStarsParserTest, ItalianRegulatorTagsAreRemoved)
{
    // The bracketed tag stands between the hand number and the word Tournament. Once it is gone
    // the line has the usual tournament layout, so number 85 and the buy-in are found as in any
    // other header.
    parse(foldedHand(utf8("PokerStars Hand #11: [AAMS ID: 12AB34] Tournament #85, \xE2\x82\xAC" "5+\xE2\x82\xAC"
                          "0.50 EUR Hold'em No Limit - Level I (10/20) - 2020/01/15 12:00:00 ET")));
    ASSERT_EQ(1u, named("onHandInfo").size()) << recorder->text();
    EXPECT_EQ(utf8("onHandInfo('Holdem', 'Tournament', 'T1', '\xE2\x82\xAC" "5+\xE2\x82\xAC" "0.50|10/20 NL', "
                   "'\xE2\x82\xAC" "5+\xE2\x82\xAC" "0.50|10/20 NL', '85', 9)"),
              named("onHandInfo")[0]);
}

// ---- Table line --------------------------------------------------------------------------

TEST_F(PokerStarsParserTest, TableLineGivesNameSizeAndButton)
{
    // Fixed limit keeps both blinds in the limit text, so the table size added by the Table line
    // is easy to see behind them.
    const char header[] = "PokerStars Hand #777:  Hold'em Limit ($0.10/$0.20 USD) - 2020/01/15 12:00:00 ET";
    parse(foldedHand(header, "Table 'Alpha II' 6-max Seat #2 is the button"));
    EXPECT_EQ("Alpha II", parser->m_tableName);
    EXPECT_EQ(6, parser->m_maxSeats);
    // The size is added for the 6-max table but not for the 9-max one below, so the limit text
    // depends on the Table line as well as on the header.
    EXPECT_EQ("$0.10/$0.20 (6 max)", parser->m_limit);
    EXPECT_TRUE(has("onSeatButton(2)"));

    parse(foldedHand(header, "Table 'Beta' 9-max Seat #9 is the button"));
    EXPECT_EQ(9, parser->m_maxSeats);
    EXPECT_EQ("$0.10/$0.20", parser->m_limit);

    parse(foldedHand(header, "Table 'Gamma' Seat #1 is the button"));
    // A Table line without a size must set 0 rather than keep the 9 of the table read just before.
    EXPECT_EQ(0, parser->m_maxSeats);

    // A button outside the table abandons the hand.
    const wxString events =
        parse(foldedHand(replaced(header, "#777", "#778"), "Table 'Delta' 9-max Seat #11 is the button"));
    // onHandBegin is sent from the header, so it is already out when the Table line proves wrong;
    // onHandInfo and the seats never follow. Hand 777 has been read three times by now, so the new
    // number 778 is what gives the flags of a first reading.
    EXPECT_EQ("onHandBegin('778', 2020-01-15 17:00:00, 0x100000200)\n"
              "onError('Invalid button value: Table \\'Delta\\' 9-max Seat #11 is the button (Hand #778)')",
              events);
    EXPECT_EQ(1, parser->m_state);
}

// ---- Line state machine -------------------------------------------------------------------

TEST_F(PokerStarsParserTest, EmptyLineInsideAHandIsReportedOncePerHand)
{
    // The text ends with its last newline, so whatever is appended starts a new line. The blind is
    // posted but there is no summary, which makes an empty line here an unexpected end.
    const wxString cut = "PokerStars Hand #5:  Hold'em No Limit ($0.01/$0.02 USD) - 2020/01/15 12:00:00 ET\n"
                         "Table 'T1' 9-max Seat #1 is the button\n"
                         "Seat 1: Alice ($2 in chips)\n"
                         "Seat 2: Bob ($2 in chips)\n"
                         "Alice: posts small blind $0.01\n";
    // The text feeder ends every file with two empty lines: a hand cut off by the end of
    // the file is reported once.
    const wxString events = parse(cut + "\n\n\n");
    // Three empty lines are added here to the two of the feeder. The first ends the hand and takes
    // the parser back to state 1, where the others mean nothing, so there is one error and not
    // five.
    EXPECT_EQ(1u, named("onError").size()) << events;
    EXPECT_EQ("onError('Encountered unexpected end of hand history. (Hand #5)')", named("onError")[0]);
    EXPECT_TRUE(named("onHandEnd").empty());
    EXPECT_EQ(1, parser->m_state);

    // The next hand is read as usual.
    parse(kCashHand);
    EXPECT_EQ(1u, named("onHandEnd").size());
    EXPECT_TRUE(named("onError").empty());
}

TEST_F(PokerStarsParserTest, HeaderInsideAHandEndsItAndIsReadAgain)
{
    // Unlike the previous test, no empty line follows: the next header itself shows that this hand
    // was broken off.
    const wxString cut = "PokerStars Hand #5:  Hold'em No Limit ($0.01/$0.02 USD) - 2020/01/15 12:00:00 ET\n"
                         "Table 'T1' 9-max Seat #1 is the button\n"
                         "Seat 1: Alice ($2 in chips)\n"
                         "Seat 2: Bob ($2 in chips)\n"
                         "*** HOLE CARDS ***\n"
                         "Alice: raises $0.04 to $0.06\n";
    // The header line does two jobs. It first closes hand 5 with an error, then is read again as
    // the start of the new hand; without the second reading the new hand would be lost.
    parse(cut + kCashHand);
    EXPECT_EQ(1u, named("onError").size()) << recorder->text();
    // The message must still name hand 5, so the error has to go out before the number of the new
    // hand is stored.
    EXPECT_EQ("onError('Encountered unexpected end of hand history. (Hand #5)')", named("onError")[0]);
    ASSERT_EQ(2u, named("onHandBegin").size());
    EXPECT_TRUE(named("onHandBegin")[1].StartsWith("onHandBegin('200000000001'"));
    // Just the complete hand reports its end; the broken one has its onHandBegin and the error.
    EXPECT_EQ(1u, named("onHandEnd").size());
}

// A client that stopped writing mid-hand can leave the cut line and the next hand's header
// on one line: the cut hand is reported and the next one read in full.
TEST_F(PokerStarsParserTest, HeaderGluedToACutLineStartsTheNextHand)
{
    // Begins after the hand number, so each case can put its own number in front.
    const wxString head = "Hold'em No Limit ($0.01/$0.02 USD) - 2020/01/15 12:00:00 ET\n"
                          "Table 'T1' 9-max Seat #1 is the button\n"
                           "Seat 1: Alice ($2 in chips)\n"
                           "Seat 2: Bob ($2 in chips)\n"
                           "*** HOLE CARDS ***\n";
    // Stops after the first character of the river card and without a newline, so the next header
    // follows directly as "[3PokerStars Hand #...".
    const wxString river = "Alice: calls $0.02\nBob: checks\n*** FLOP *** [2c 7d Ts]\nBob: checks\nAlice: checks\n"
                           "*** TURN *** [2c 7d Ts] [Jh]\nBob: checks\nAlice: checks\n*** RIVER *** [2c 7d Ts Jh] [3";
    // The first case ends right after "Alice: ", where an action is expected; the second inside a
    // board card. The header must be found in the middle of the line in both.
    const struct
    {
        const char* what;
        wxString cut;
    } cases[] = {{"cut after a player's name", "PokerStars Hand #5:  " + head + "Alice: "},
                 {"cut inside the river card", "PokerStars Hand #6:  " + head + river}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        parse(c.cut + kCashHand);
        ASSERT_EQ(2u, named("onHandBegin").size()) << recorder->text();
        EXPECT_TRUE(named("onHandBegin")[1].StartsWith("onHandBegin('200000000001'"));
        EXPECT_EQ(1u, named("onHandEnd").size()) << recorder->text();
        // Asks for an error but not for its text or number, as the two cuts leave different
        // remains in front of the header.
        EXPECT_FALSE(named("onError").empty());
    }

    // Words of a header inside a name are no header.
    parse("PokerStars Hand #7:  " + head + "Alice: says PokerStars Hand #x\n");
    // "#x" has no digits after the sign, so the line stays part of hand 7 and no second hand
    // begins.
    EXPECT_EQ(1u, named("onHandBegin").size());
}

TEST_F(PokerStarsParserTest, CancelledHandIsAWarning)
{
    // The empty line comes right after the cancellation. Inside an ordinary hand it would be the
    // unexpected end, so the cancellation has to close the hand first; the checks ask for one
    // warning and no error.
    const wxString events = parse("PokerStars Hand #5:  Hold'em No Limit ($0.01/$0.02 USD) - 2020/01/15 12:00:00 ET\n"
                                  "Table 'T1' 9-max Seat #1 is the button\n"
                                  "Seat 1: Alice ($2 in chips)\n"
                                  "Hand cancelled\n"
                                  "\n");
    EXPECT_EQ(1u, named("onWarning").size()) << events;
    EXPECT_EQ("onWarning('Encountered cancelled hand history.', false)", named("onWarning")[0]);
    EXPECT_TRUE(named("onError").empty()) << events;
    EXPECT_TRUE(named("onHandEnd").empty());
}

TEST_F(PokerStarsParserTest, WithThreeSeatsTheThirdSummarySeatEndsTheHand)
{
    // No empty line between two hands: the last seat line of the summary ends the hand.
    wxString joined = kCashHand;
    // Takes out the empty line at the end of the first copy, so its last seat line is followed
    // directly by the next header. Had the summary not ended the hand, that header would give the
    // unexpected-end error, which is why zero errors matter as much as two ends.
    joined.Replace("\n\n", "\n");
    parse(joined + kCashHand);
    EXPECT_EQ(2u, named("onHandEnd").size()) << recorder->text();
    EXPECT_TRUE(named("onError").empty()) << recorder->text();
}

TEST_F(PokerStarsParserTest, AuditAndListFilesReachNoHandReader)
{
    // With this kind the hand text gives no events, and m_prevLine stays empty, so the lines are
    // turned away before the parser remembers them. The fixture's recorder skips onLine, so the
    // empty result says nothing about that event.
    parser->m_fileKind = 1;
    const wxString events = parse(kCashHand);
    EXPECT_TRUE(events.empty()) << events;
    EXPECT_TRUE(parser->m_prevLine.empty());
}

// ---- Currency marks -----------------------------------------------------------------------

TEST_F(PokerStarsParserTest, CurrencyMarksAreRepaired)
{
    const wxString euro = utf8("\xE2\x82\xAC");
    const wxString rupee = utf8("\xE2\x82\xB9");
    const wxString garbled = utf8("\xC3\xAF\xC2\xBF\xC2\xBD");
    // This repair does not depend on m_rupees: the garbled mark becomes a euro sign here and again
    // further down with the flag on.
    EXPECT_EQ("Bob: bets " + euro + "5", parser->fixCurrency("Bob: bets " + garbled + "5"));

    // With the flag set, three spellings end up as the rupee sign directly before the number: the
    // sign with a blank, "Rs." with a no-break space (0xA0), and "Rs." with a blank. Amounts are
    // read the same way afterwards whichever one the file used.
    parser->m_rupees = true;
    EXPECT_EQ("Bob: bets " + rupee + "5", parser->fixCurrency("Bob: bets " + rupee + " 5"));
    EXPECT_EQ("Bob: bets " + rupee + "5", parser->fixCurrency("Bob: bets Rs." + wxString(wxUniChar(0xA0)) + "5"));
    EXPECT_EQ("Bob: bets " + rupee + "5", parser->fixCurrency("Bob: bets Rs. 5"));
    // Both blinds must change, so the replacement covers each occurrence in the line, not just the
    // first.
    EXPECT_EQ("Hold'em (" + rupee + "1/" + rupee + "2)", parser->fixCurrency("Hold'em (Rs. 1/Rs. 2)"));
    // The euro repair runs alone.
    EXPECT_EQ(euro + " Rs. 5", parser->fixCurrency(garbled + " Rs. 5"));

    // Without the flag "Rs." is ordinary text and must not be touched.
    parser->m_rupees = false;
    EXPECT_EQ("Bob: bets Rs. 5", parser->fixCurrency("Bob: bets Rs. 5"));
}

// ---- Seats and posts --------------------------------------------------------------------

TEST_F(PokerStarsParserTest, PostsAreBlindsStraddlesAntesOrDeadBlinds)
{
    // The order of the posts decides what they are. Bob's and Carol's are the first two and count
    // as blinds; Dave's line has the same words and amount as Carol's but comes third. The text
    // stops at the hole cards, as the events looked for are out by then.
    const wxString events =
        parse("PokerStars Hand #30:  Hold'em No Limit ($0.25/$0.50 USD) - 2020/01/15 12:00:00 ET\n"
              "Table 'T1' 9-max Seat #1 is the button\n"
              "Seat 1: Alice ($50 in chips)\n"
              "Seat 2: Bob ($50 in chips)\n"
              "Seat 3: Carol ($50 in chips)\n"
              "Seat 4: Dave ($50 in chips)\n"
              "Seat 5: Eve ($0.10 in chips)\n"
              "Seat 6: Fred ($50 in chips)\n"
              "Bob: posts small blind $0.25\n"
              "Carol: posts big blind $0.50\n"
              "Dave: posts big blind $0.50\n"
              "Eve: posts small & big blinds $0.10 and is all-in\n"
              "Fred: straddle $1\n"
              "Alice: unknown $1\n"
              "Alice: unknown $0.30\n"
              "Alice: unknown $0\n"
              "*** HOLE CARDS ***\n");
    EXPECT_TRUE(has("onBlindPostSmall('Bob', 0.25, 0)")) << events;
    EXPECT_TRUE(has("onBlindPostBig('Carol', 0.5, 0)"));
    // From the third blind post on a big blind is a dead blind.
    EXPECT_TRUE(has("onBlindPostDead('Dave', 0.5)"));
    // A combined small and big post this late is one dead blind of its full amount; the words
    // about being all-in after the amount do not disturb the reading.
    EXPECT_TRUE(has("onBlindPostDead('Eve', 0.1)"));
    EXPECT_TRUE(has("onStraddle('Fred', 1)"));
    // An unknown post of twice the big blind is a straddle, any other a dead blind.
    EXPECT_TRUE(has("onStraddle('Alice', 1)"));
    // With a big blind of 0.50, twice that is 1, so the unknown post of $1 is a straddle and the
    // one of $0.30 is dead.
    EXPECT_TRUE(has("onBlindPostDead('Alice', 0.3)"));
    // Dave, Eve and Alice's 0.30 make three. The unknown post of $0 must therefore add nothing.
    EXPECT_EQ(3u, named("onBlindPostDead").size());
}

TEST_F(PokerStarsParserTest, CombinedSmallAndBigPostIsTheSmallBlind)
{
    parse("PokerStars Hand #31:  Hold'em No Limit ($0.25/$0.50 USD) - 2020/01/15 12:00:00 ET\n"
          "Table 'T1' 9-max Seat #1 is the button\n"
          "Seat 1: Alice ($50 in chips)\n"
          "Seat 2: Bob ($50 in chips)\n"
          "Alice: posts small & big blinds $0.75\n"
          "Bob: posts big blind $0.50 and is all-in\n"
          "*** HOLE CARDS ***\n");
    // Here the combined post comes first, so it is the small blind, with its full 0.75. Bob's post
    // after it is then the big blind and not a dead one, even though a big blind was already part
    // of Alice's.
    EXPECT_TRUE(has("onBlindPostSmall('Alice', 0.75, 0)")) << recorder->text();
    EXPECT_TRUE(has("onBlindPostBig('Bob', 0.5, 0)"));
}

TEST_F(PokerStarsParserTest, AntesGoIntoTheLimitAtTheHoleCards)
{
    parse("PokerStars Hand #32: Tournament #90, $10+$1 USD Hold'em No Limit - Level V (100/200) - 2020/01/15 12:00:00 "
          "ET\n"
          "Table '90 1' 9-max Seat #1 is the button\n"
          "Seat 1: Alice (5000 in chips)\n"
          "Seat 2: Bob (5000 in chips)\n"
          "Alice: posts the ante 20\n"
          "Bob: posts the ante 25\n"
          "Alice: posts small blind 100\n"
          "Bob: posts big blind 200\n"
          "*** HOLE CARDS ***\n");
    EXPECT_TRUE(has("onAntePost('Alice', 20)")) << recorder->text();
    EXPECT_TRUE(has("onAntePost('Bob', 25)"));
    // The players post 20 and 25, and the limit shows the larger. The ante goes between the blinds
    // and the limit kind.
    EXPECT_EQ("$10+$1|100/200 Ante 25 NL", parser->m_limit);
    const std::vector<wxString> infos = named("onHandInfo");
    // The hand is described twice: once before any ante is known and again at the hole cards, when
    // the ante is in the limit. A receiver has to let the later event replace the earlier one.
    ASSERT_EQ(2u, infos.size());
    EXPECT_TRUE(infos[1].Contains("'$10+$1|100/200 Ante 25 NL'")) << infos[1];
}

TEST_F(PokerStarsParserTest, SeatLinesOfSpecialTables)
{
    parse("PokerStars Hand #33: Tournament #91, Hold'em No Limit - Match Round I, Level I (15/30) - 2006/11/03 "
          "9:33:53 ET\n"
          "Table 'T2' (Stealth) 9-max Seat #1 is the button\n"
          "Seat 1: Some Long Name (Alice) (1500 in chips)\n"
          "Seat 2: Anon (1500 in chips)\n"
          "Seat 3: Sat Out (1500 in chips) out of hand (moved from another table into small blind)\n"
          "Seat 4: Bracket [X] (1500 in chips, $2 bounty)\n"
          "*** HOLE CARDS ***\n");
    const std::vector<wxString> players = named("onPlayerInfo");
    // Four seat lines but three players: Carrying "out of hand", seat 3 is left out, so players[2]
    // is seat 4.
    ASSERT_EQ(3u, players.size()) << recorder->text();
    // On a stealth table a name of several words ending in a parenthesised name is that
    // name, not anonymous.
    EXPECT_EQ("onPlayerInfo(1, 'Alice', 1500, 0, false, '', 0)", players[0]);
    // A name without a second one in parentheses is marked anonymous on such a table, as the fifth
    // argument shows. The bounty of seat 4 arrives as the last argument, 2.
    EXPECT_EQ("onPlayerInfo(2, 'Anon', 1500, 0, true, '', 0)", players[1]);
    EXPECT_EQ("onPlayerInfo(4, 'Bracket [X]', 1500, 0, true, '', 2)", players[2]);
    // A bounty on a tournament whose header showed no buy-in names its currency.
    EXPECT_TRUE(parser->m_limit.StartsWith("$0+$2|15/30 NL")) << parser->m_limit;
    // The bounty is known from the seat line alone, since the header has no amounts. It changes
    // the limit, where it stands in the place of the fee, and sets the flag "b".
    EXPECT_TRUE(parser->m_tourneyFlags.Contains("b"));
    EXPECT_EQ(1u, named("onTnySumTableTypeInfo").size()) << recorder->text();
}

// ---- Streets ------------------------------------------------------------------------------

TEST_F(PokerStarsParserTest, RunItTwiceBoardsAndPotsAreNumbered)
{
    // The stakes add up: Hero has 2 in and calls 107.16, matching Player1's 109.16, so the pot is
    // 218.32. Less the rake of 4.16 that leaves 214.16, paid out as 107 and 107.16.
    const wxString text = utf8("PokerStars Hand #90721705235:  Hold'em No Limit (\xE2\x82\xAC" "1/\xE2\x82\xAC" "2 EUR) "
                               "- 2012/12/14 7:59:19 CUST [2012/12/13 19:59:19 ET]\n"
                               "Table 'Mekbuda II' 6-max Seat #3 is the button\n"
                               "Seat 1: Player1 (\xE2\x82\xAC" "109.16 in chips)\n"
                               "Seat 6: Hero (\xE2\x82\xAC" "200.75 in chips)\n"
                               "Player1: posts small blind \xE2\x82\xAC" "1\n"
                               "Hero: posts big blind \xE2\x82\xAC" "2\n"
                               "*** HOLE CARDS ***\n"
                               "Dealt to Hero [Jc Ac]\n"
                               "Player1: raises \xE2\x82\xAC" "107.16 to \xE2\x82\xAC" "109.16 and is all-in\n"
                               "Hero: calls \xE2\x82\xAC" "107.16\n"
                               "*** FIRST FLOP *** [Js 9h Jh]\n"
                               "*** FIRST TURN *** [Js 9h Jh] [Qs]\n"
                               "*** FIRST RIVER *** [Js 9h Jh Qs] [2d]\n"
                               "*** SECOND FLOP *** [3c 4c 5c]\n"
                               "*** SECOND TURN *** [3c 4c 5c] [6d]\n"
                               "*** SECOND RIVER *** [3c 4c 5c 6d] [Kh]\n"
                               "*** FIRST SHOW DOWN ***\n"
                               "Hero: shows [Jc Ac] (three of a kind, Jacks)\n"
                               "Player1: shows [9s Ah] (a full house)\n"
                               "Hero collected \xE2\x82\xAC" "107 from pot\n"
                               "*** SECOND SHOW DOWN ***\n"
                               "Player1 collected \xE2\x82\xAC" "107.16 from pot\n"
                               "*** SUMMARY ***\n"
                               "Total pot \xE2\x82\xAC" "218.32 | Rake \xE2\x82\xAC" "4.16\n"
                               "Hand was run twice\n"
                               "FIRST Board [Js 9h Jh Qs 2d]\n"
                               "SECOND Board [3c 4c 5c 6d Kh]\n"
                               "Seat 1: Player1 (small blind) showed [9s Ah] and lost with a full house, and won "
                               "(\xE2\x82\xAC" "107.16) with a straight\n"
                               "Seat 6: Hero (big blind) showed [Jc Ac] and won (\xE2\x82\xAC" "107) with three of a "
                               "kind, Jacks, and lost with a high card\n"
                               "\n");
    parse(text);
    EXPECT_TRUE(has("onPreflopAction('Player1', raise, 109.16, true, -1)")) << recorder->text();
    EXPECT_TRUE(has("onFlop('Js', '9h', 'Jh', 0)"));
    EXPECT_TRUE(has("onTurn('Qs', 0)"));
    EXPECT_TRUE(has("onRiver('2d', 0)"));
    // The last argument is the number of the board, 0 for the first and 1 for the second. The
    // words FIRST and SECOND in the street lines decide it.
    EXPECT_TRUE(has("onFlop('3c', '4c', '5c', 1)"));
    EXPECT_TRUE(has("onTurn('6d', 1)"));
    EXPECT_TRUE(has("onRiver('Kh', 1)"));
    // The results of a seat line are the pots of the boards in their order.
    EXPECT_TRUE(has("onWinner('Player1', 107.16, false, false, 1)"));
    // Hero's seat line reads won, then lost, so the win belongs to board 0. Player1's reads lost,
    // then won, which gives pot 1.
    EXPECT_TRUE(has("onWinner('Hero', 107, false, false, 0)"));
    // The first amount is the sum of both winnings, 107 + 107.16, and not the total pot of the
    // summary, which still includes the rake.
    EXPECT_EQ("onHandEnd(214.16, 4.16, false, 0)", named("onHandEnd").at(0));
}

TEST_F(PokerStarsParserTest, WrongBoardCardCountAbandonsTheHand)
{
    // Used for two hands in a row; the second must be read normally although the first, with the
    // same number, was abandoned.
    const wxString start = "PokerStars Hand #40:  Hold'em No Limit ($0.01/$0.02 USD) - 2020/01/15 12:00:00 ET\n"
                           "Table 'T1' 9-max Seat #1 is the button\n"
                           "Seat 1: Alice ($2 in chips)\n"
                           "Seat 2: Bob ($2 in chips)\n"
                           "*** HOLE CARDS ***\n"
                           "Alice: calls $0.01\n";
    parse(start + "*** FLOP *** [2c 7d]\nBob: checks\n\n");
    ASSERT_EQ(1u, named("onError").size()) << recorder->text();
    EXPECT_EQ("onError('Invalid flop line encountered: *** FLOP *** [2c 7d] (Hand #40)')", named("onError")[0]);
    // Bob's check follows the bad line and must give no event. The empty line after it adds no
    // second error either, as the hand has already been given up.
    EXPECT_TRUE(named("onFlopAction").empty());

    // The turn's last group must hold one card, though an earlier group repeats the flop.
    parse(start + "*** FLOP *** [2c 7d Ts]\n*** TURN *** [2c 7d Ts] [Jh Qh]\n\n");
    ASSERT_EQ(1u, named("onError").size()) << recorder->text();
    // The last group holds two cards, Jh and Qh, so the line is refused although the flop group
    // before it is correct.
    EXPECT_TRUE(named("onError")[0].StartsWith("onError('Invalid turn line encountered: "));
}

TEST_F(PokerStarsParserTest, ActionLinesOfAllInsCapsAndColonNames)
{
    parse("PokerStars Hand #41:  Hold'em No Limit ($1/$2 USD) - 2020/01/15 12:00:00 ET\n"
          "Table 'T1' 9-max Seat #1 is the button\n"
          "Seat 1: Al: Ex ($100 in chips)\n"
          "Seat 2: Bob ($100 in chips)\n"
          "Al: Ex: posts small blind $1\n"
          "Bob: posts big blind $2\n"
          "*** HOLE CARDS ***\n"
          "Al: Ex: raises $4 to $6 and is all-in\n"
          "Bob: calls $48 and has reached the $50 cap\n"
          "\n");
    // The name itself contains ": ", the mark that otherwise parts a player from the action.
    // Cutting at the first one would give a player 'Al' who has no seat.
    EXPECT_TRUE(has("onBlindPostSmall('Al: Ex', 1, 0)")) << recorder->text();
    EXPECT_TRUE(has("onPreflopAction('Al: Ex', raise, 6, true, -1)"));
    // Reaching the cap counts as all-in although the line has no such words: the 2 of the blind
    // and the 48 called make the 50. Al's raise above shows the ordinary wording, with the total
    // of 6 as its amount.
    EXPECT_TRUE(has("onPreflopAction('Bob', call, 48, true, -1)"));
}

// ---- Re-buys ------------------------------------------------------------------------------

TEST_F(PokerStarsParserTest, RebuysCountByTheirPriceBeforeAndAfterMarch2016)
{
    // The price of one re-buy changes between the two dates. In June it is buy-in plus fee, 11, so
    // $22 counts as two and $10 as none; in January it is the buy-in alone, so $10 counts as one.
    struct Case
    {
        const char* date;
        const char* cost;
        int count;
    } cases[] = {
        {"2016/06/01 12:00:00 ET", "$11", 1},
        {"2016/01/01 12:00:00 ET", "$10", 1},
        {"2016/06/01 12:00:00 ET", "$22", 2},
        {"2016/06/01 12:00:00 ET", "$10", 0},
    };
    // Goes up with each case, so none of them is a retry of the one before.
    int hand = 50;
    for (const Case& c : cases)
    {
        // Each case a hand of its own, read up to its re-buy.
        parse(wxString::Format("PokerStars Hand #%d", hand++) +
              ": Tournament #92, $10+$1 USD Hold'em No Limit - Level I (10/20) - " + c.date + "\n" +
              "Table '92 1' 9-max Seat #1 is the button\n"
              "Seat 1: Alice (1500 in chips)\n"
              "Seat 2: Bob (1500 in chips)\n"
              "Alice re-buys and receives 1500 chips for " +
              c.cost + "\n");
        SCOPED_TRACE(wxString(c.date) + " " + c.cost);
        // Each case must leave exactly one entry, so the entry of the hand before has to be gone
        // although the parser is the same.
        ASSERT_EQ(1, parser->m_places.getCount());
        EXPECT_EQ("Alice", parser->m_places[0].player);
        EXPECT_EQ(c.count, parser->m_places[0].rebuy_count);
        // The chips are taken from the line as they stand and are not multiplied: also with a
        // count of 2 they are 1500.
        EXPECT_EQ(1500, parser->m_places[0].rebuy_chips);
        // The re-buy line reaches no section reader.
        EXPECT_TRUE(named("onPlayerInfo").size() == 2u);
    }
}

// ---- Tournament end detection ---------------------------------------------------------------

namespace
{
// The detector is installed as a plain function and cannot carry state of its own, so its call
// count and its answers live in these globals. A test sets the answers before it feeds a hand.
std::atomic<int> g_detectCalls{0};
const char* g_detectType = "";
const char* g_detectRule = "";

// Stands in for the real lookup. It checks what the parser passes and hands back the prepared type
// and rule. The expected values belong to the one tournament header of the test below, so while
// this function is installed another tournament would fail here.
int fakeDetect(PokerStarsHandHistory::QuickDetectResult& result, const wxString&, int, int siteId, double buyin,
               double fee, double, bool, const wxString& speed, int seats, int, double, const wxString& description,
               const wxString&, const wxDateTime&, const wxString&)
{
    ++g_detectCalls;
    EXPECT_EQ(100, siteId);
    EXPECT_NEAR(10.0, buyin, 1e-6);
    EXPECT_NEAR(1.0, fee, 1e-6);
    EXPECT_EQ("N", speed);
    EXPECT_EQ(6, seats);
    // The description is the header text between the tournament number with its comma and the word
    // Level, with its blanks and the dash kept.
    EXPECT_EQ(" $10+$1 USD Hold'em No Limit - ", description);
    result.type = g_detectType;
    result.rule = g_detectRule;
    return 0;
}

// Answers that automatic import is running, the condition under which the parser looks for the end
// of a tournament.
bool importRunning()
{
    return true;
}
}

TEST_F(PokerStarsParserTest, TournamentEndIsDetectedOncePerTournament)
{
    // Both hooks are static and shared by all parsers. Each setter returns the hook it replaces,
    // so the test can put it back at the end.
    const auto previousQuery = HandHistory::setAutoImportQuery(&importRunning);
    const auto previousDetect = PokerStarsHandHistory::setQuickDetect(&fakeDetect);
    const wxString header = "PokerStars Hand #60: Tournament #93, $10+$1 USD Hold'em No Limit - Level I (10/20) - "
                            "2020/01/15 12:00:00 ET";
    // Six seats, because the number reaches the detector and the fifty50 result is worked out from
    // it.
    const wxString table = "Table '93 1' 6-max Seat #1 is the button";

    g_detectCalls = 0;
    g_detectType = "SNG SATELLITE";
    g_detectRule = "<rule SEATS=\"6\">1,1,1,1,0.5";
    // Two hands of tournament 93 in one text: the first asks the detector, the second must not ask
    // again.
    parse(foldedHand(header, table) + foldedHand(replaced(header, "#60", "#61"), table));
    EXPECT_EQ(1, g_detectCalls.load());
    ASSERT_EQ(1u, named("onTnyEndAtXPlayers").size()) << recorder->text();
    // The rule has four whole shares and then a half one, and the satellite ends when 4 players
    // are left.
    EXPECT_EQ("onTnyEndAtXPlayers(4)", named("onTnyEndAtXPlayers")[0]);

    // A fifty50 ends at half the table; a new parser asks again.
    parser = std::make_unique<Probe>();
    // A recorder belongs to the parser it was built on, so the new parser needs a new one, again
    // without onLine.
    recorder = std::make_unique<ParseEventRecorder>(*parser);
    recorder->skip("onLine");
    g_detectType = "SNG FIFTY50";
    parse(foldedHand(header, table));
    EXPECT_EQ(2, g_detectCalls.load());
    // Six seats halved give 3. The satellite's rule is still set from before, so the type alone
    // decides here; the rule would give 4.
    EXPECT_TRUE(has("onTnyEndAtXPlayers(3)")) << recorder->text();

    // Cash hands are never looked at, nor anything while automatic import is stopped.
    parse(foldedHand("PokerStars Hand #62:  Hold'em No Limit ($0.01/$0.02 USD) - 2020/01/15 12:00:00 ET", table));
    // Without a query the parser takes import as stopped. A new parser is needed for this check,
    // because the old one has already asked about tournament 93 and would stay silent anyway.
    HandHistory::setAutoImportQuery(nullptr);
    parser = std::make_unique<Probe>();
    recorder = std::make_unique<ParseEventRecorder>(*parser);
    parse(foldedHand(header, table));
    EXPECT_EQ(2, g_detectCalls.load());

    // The hooks must go back, or tournaments in later tests would reach fakeDetect and fail its
    // checks.
    PokerStarsHandHistory::setQuickDetect(previousDetect);
    HandHistory::setAutoImportQuery(previousQuery);
}

// ---- The shared tournament map --------------------------------------------------------------

TEST_F(PokerStarsParserTest, TwoParserThreadsShareTheTournamentMap)
{
    // Two parsers on two threads read bounty tournaments at once, each entering its
    // tournaments into the map and removing them again under the map's lock, while the
    // other thread does the same. No entry may be lost or half written.
    constexpr int kTourneys = 150;
    // Captures nothing: both threads run the same code and differ in their first number.
    // Mismatches are counted in the atomic and judged by the main thread once both have finished.
    auto work = [](int first, std::atomic<int>* bad) {
        // Each thread has a parser of its own. The static tournament map is what the two have in
        // common and what this test is about.
        Probe p;
        for (int t = first; t < first + kTourneys; ++t)
        {
            // Used as hand number and tournament number alike, so each round is a new hand and a
            // new key in the map.
            const wxString number = wxString::Format("%d", t);
            feedText(p, foldedHand("PokerStars Hand #" + number + ": Tournament #" + number +
                                   ", $4.40+$4.40+$1.20 USD Hold'em No Limit - Level I (10/20) - 2020/01/15 "
                                   "12:00:00 ET"));
            // Taken after the text is fed, not around it, so that the two parsers really do meet
            // in the map. It is held from the lookup to the erase, so the other thread cannot
            // change the entry in between.
            std::lock_guard<std::recursive_mutex> lock(PokerStarsHandHistory::sm_tourneyInfos_cs);
            auto found = PokerStarsHandHistory::sm_tourneyInfos.find(number);
            // The test for a missing entry stands first, so the fields are read just when there is
            // one. A lost entry and a half-written one both add to the count.
            if (found == PokerStarsHandHistory::sm_tourneyInfos.end() || found->second.buyin != "$4.40" ||
                found->second.fee != "$1.20" || std::abs(found->second.bounty - 4.4) > 1e-6)
                ++*bad;
            // Removes the even numbers while the other thread is inserting and erasing; the odd
            // ones stay for the count at the end.
            if (found != PokerStarsHandHistory::sm_tourneyInfos.end() && t % 2 == 0)
                PokerStarsHandHistory::sm_tourneyInfos.erase(found);
        }
    };
    std::atomic<int> bad{0};
    // The ranges are 1000 to 1149 and 5000 to 5149. They do not overlap, so neither thread can
    // remove an entry that the other expects to find.
    std::thread a(work, 1000, &bad);
    std::thread b(work, 5000, &bad);
    // Both joins must come before the count is read and the map is walked; they also keep the
    // counter alive as long as a thread may write to it.
    a.join();
    b.join();
    EXPECT_EQ(0, bad.load());
    std::lock_guard<std::recursive_mutex> lock(PokerStarsHandHistory::sm_tourneyInfos_cs);
    // Each thread leaves the odd half of its 150 numbers, 75 entries. Two threads make 150, which
    // is why the total is compared with kTourneys itself.
    int kept = 0;
    // The loop header has no step: erase returns the next position, while an entry that stays is
    // stepped over in the else branch. Advancing an erased iterator would be invalid.
    for (auto it = PokerStarsHandHistory::sm_tourneyInfos.begin(); it != PokerStarsHandHistory::sm_tourneyInfos.end();)
    {
        // The keys are texts, so they are turned into numbers for the range check. Tournaments of
        // other tests, such as 77 or 93, fall outside both ranges and are left alone.
        const long n = wxAtol(it->first);
        if ((n >= 1000 && n < 1000 + kTourneys) || (n >= 5000 && n < 5000 + kTourneys))
        {
            ++kept;
            it = PokerStarsHandHistory::sm_tourneyInfos.erase(it);
        }
        else
            ++it;
    }
    // The odd-numbered tournaments of both threads stay.
    EXPECT_EQ(kTourneys, kept);
}
