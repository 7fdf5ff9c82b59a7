// The closing section of a PokerStars hand: show-down and collection lines, the pot line,
// the summary seat lines with their winners, and the tournament result and bounty lines.
#include <gtest/gtest.h>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Support/ParseEventRecorder.h"

namespace
{
// Feeds PokerStars hand text to the real parser and checks how the closing lines of a hand come
// out as events and parser fields. The subclass only lifts members of the parser into public view,
// so that tests can read buffered amounts and places that no event has reported yet. A test joins
// one of the two hand openings to its own closing lines and passes them to parse(), then looks
// through the recorded events with named() and has(). The parser keeps its state from one parse()
// to the next within a test while the recorder starts afresh, so a hand can be continued in a
// later call and its new events checked alone.
class Probe : public PokerStarsHandHistory
{
public:
    using PokerStarsHandHistory::m_bountyWon;
    using PokerStarsHandHistory::m_collected;
    using PokerStarsHandHistory::m_endErrorHand;
    using PokerStarsHandHistory::m_handPlaces;
    using PokerStarsHandHistory::m_jackpot;
    using PokerStarsHandHistory::m_places;
    using PokerStarsHandHistory::m_rake;
    using PokerStarsHandHistory::m_state;
    using PokerStarsHandHistory::m_totalPot;
    using PokerStarsHandHistory::m_tourneyFlags;
};

// A three-player cash hand up to its summary header; the summary lines follow.
const char kCashStart[] = "PokerStars Hand #300:  Hold'em No Limit ($0.50/$1 USD) - 2020/01/15 12:00:00 ET\n"
                          "Table 'S1' 6-max Seat #1 is the button\n"
                          "Seat 1: Alice ($100 in chips)\n"
                          "Seat 2: Bob ($100 in chips)\n"
                          "Seat 3: Carol ($100 in chips)\n"
                          "Bob: posts small blind $0.50\n"
                          "Carol: posts big blind $1\n"
                          "*** HOLE CARDS ***\n";

// The same as a tournament hand with antes.
const char kTourneyStart[] = "PokerStars Hand #400: Tournament #500, $10+$1 USD Hold'em No Limit - Level V (100/200) - "
                             "2020/01/15 12:00:00 ET\n"
                             "Table '500 1' 6-max Seat #1 is the button\n"
                             "Seat 1: Alice (5000 in chips)\n"
                             "Seat 2: Bob (5000 in chips)\n"
                             "Seat 3: Carol (5000 in chips)\n"
                             "Alice: posts the ante 25\n"
                             "Bob: posts the ante 25\n"
                             "Carol: posts the ante 25\n"
                             "Bob: posts small blind 100\n"
                             "*** HOLE CARDS ***\n";

// Google Test builds a new fixture for each test, so parser state and recorded events never pass
// from one test to another.
class PokerStarsSummaryTest : public ::testing::Test
{
protected:
    // The currency signs are static members, so they are set here before any text is parsed and
    // stay set after the fixture is gone. They are spelled as UTF-8 bytes, which keeps them
    // independent of the encoding of the source file.
    PokerStarsSummaryTest()
    {
        CurrencyManager::sm_eur = wxString::FromUTF8("\xE2\x82\xAC");
        CurrencyManager::sm_gbp = wxString::FromUTF8("\xC2\xA3");
        CurrencyManager::sm_inr = wxString::FromUTF8("\xE2\x82\xB9");
        CurrencyManager::sm_cny = wxString::FromUTF8("\xC2\xA5");
        recorder.skip("onLine");
    }

    // Clearing comes first, so the returned text and later lookups cover this call only. The
    // parser is not reset: a test that needs a second hand must supply the text that closes the
    // first.
    wxString parse(const wxString& text)
    {
        recorder.clear();
        feedText(parser, text);
        return recorder.text();
    }

    // Events come back as formatted text. Tests read them with at(), which throws when the event
    // is missing, so the test fails instead of reading past the end.
    std::vector<wxString> named(const char* name) const { return recorder.eventsNamed(name); }

    // Compares the whole formatted event, arguments included, and ignores its position. Tests that
    // care about order or number use named() instead.
    bool has(const wxString& event) const
    {
        for (const wxString& e : recorder.events())
            if (e == event)
                return true;
        return false;
    }

    // The parser must stay declared before the recorder: members are built in declaration order
    // and the recorder is constructed from the parser. Destruction runs the other way, so the
    // recorder goes first.
    Probe parser;
    ParseEventRecorder recorder{parser};
};
}

TEST_F(PokerStarsSummaryTest, RunCountLinesAndUnknownLinesGiveNothing)
{
    parse(wxString(kCashStart) + "*** SUMMARY ***\n");
    recorder.clear();
    // This goes on in the summary opened by the call before, so an empty result speaks for these
    // five lines alone and not for the events of the hand opening.
    const wxString events = parse("Hand was run twice\nHand was run two times\nHand was run three times\n"
                                  "Board [2c 7d Ts Jh 3s]\nSomething else entirely\n");
    EXPECT_TRUE(events.empty()) << events;
    // The state is compared as a plain number, so renumbering the parser's states also means
    // changing this line.
    EXPECT_EQ(8, parser.m_state);
}

TEST_F(PokerStarsSummaryTest, CashOutIsAPayoutWithItsFee)
{
    parse(wxString(kCashStart) + "*** SUMMARY ***\n"
                                 "Alice cashed out the hand for $45.50 | Cash Out Fee $0.46\n"
                                 "Bob cashed out the hand for $20\n");
    // The payout is the amount as printed, 45.50, with the fee passed beside it and not taken off.
    // A line without a fee part gives a fee of 0.
    EXPECT_EQ("onPayout('Alice', 45.5, 0.46)", named("onPayout").at(0));
    EXPECT_EQ("onPayout('Bob', 20, 0)", named("onPayout").at(1));
}

TEST_F(PokerStarsSummaryTest, CollectedAmountsAreTheWinnersWhenNoSeatLineNamesThem)
{
    // Two collections of one player add up; the end of the hand reports the last
    // collector first.
    parse(wxString(kCashStart) + "Bob collected $2 from side pot\n"
                                 "Carol collected $4 from main pot\n"
                                 "Bob collected $3 from main pot\n"
                                 "*** SUMMARY ***\n"
                                 "Total pot $9 | Rake $0\n"
                                 "Seat 1: Alice (button) folded before Flop\n"
                                 "Seat 2: Bob (small blind) mucked\n"
                                 "Seat 3: Carol (big blind) mucked\n");
    // Three collection lines leave two records, in the order of each player's first collection.
    // Bob is first with 2 + 3 = 5, and Carol keeps her 4.
    ASSERT_EQ(2, parser.m_collected.getCount());
    EXPECT_EQ("Bob", parser.m_collected[0].name);
    EXPECT_NEAR(5.0, parser.m_collected[0].amount, 1e-6);
    // The seat lines say only folded or mucked, so the winners can come from nowhere but the
    // collected amounts.
    const std::vector<wxString> winners = named("onWinner");
    ASSERT_EQ(2u, winners.size()) << recorder.text();
    EXPECT_EQ("onWinner('Carol', 4, false, false, -1)", winners[0]);
    EXPECT_EQ("onWinner('Bob', 5, false, false, -1)", winners[1]);
    EXPECT_EQ("onHandEnd(9, 0, false, 0)", named("onHandEnd").at(0));
}

TEST_F(PokerStarsSummaryTest, SeatLinesGiveShowdownsAndWinners)
{
    parse(wxString(kCashStart) + "Carol collected $5 from pot\n"
                                 "*** SUMMARY ***\n"
                                 "Total pot $5 | Rake $0\n"
                                 "Seat 1: Alice (button) mucked [Ah Kd]\n"
                                 "Seat 2: Bob (small blind) collected ($7)\n"
                                 // Showed and lost, but collected earlier: written back as a win.
                                 "Seat 3: Carol (big blind) showed [Qc Qd] and lost with a pair of Queens\n");
    // The last argument tells a muck from a show: true for Alice, whose cards are known although
    // she mucked, and false for Carol, who showed.
    EXPECT_TRUE(has("onShowdown('Alice', [Ah Kd], true)")) << recorder.text();
    // Bob has no collection line, so his 7 is read from the brackets of his seat line.
    EXPECT_TRUE(has("onWinner('Bob', 7, false, false, -1)"));
    EXPECT_TRUE(has("onShowdown('Carol', [Qc Qd], false)"));
    // Carol's seat line holds no amount and speaks of a loss. The 5 comes from her earlier
    // collection line.
    EXPECT_TRUE(has("onWinner('Carol', 5, false, false, -1)"));
    // The winners came from the seat lines: the collected amounts are not reported again.
    EXPECT_EQ(2u, named("onWinner").size());
    EXPECT_EQ(1u, named("onHandEnd").size());
}

TEST_F(PokerStarsSummaryTest, BracketInANameIsNoCardList)
{
    // The name itself stands in square brackets, so the folded seat line contains a bracket pair
    // that must not be read as cards.
    parse("PokerStars Hand #301:  Hold'em No Limit ($0.50/$1 USD) - 2020/01/15 12:00:00 ET\n"
          "Table 'S1' 6-max Seat #1 is the button\n"
          "Seat 1: [Ace] ($100 in chips)\n"
          "Seat 2: Bob ($100 in chips)\n"
          "*** HOLE CARDS ***\n"
          "*** SUMMARY ***\n"
          "Seat 1: [Ace] (button) folded before Flop\n"
          "Seat 2: Bob showed [As Ks] and won ($2)\n");
    // Only Bob's line may give a showdown. Taking the first bracket of a seat line for cards would
    // add one for the player who folded.
    const std::vector<wxString> shows = named("onShowdown");
    ASSERT_EQ(1u, shows.size()) << recorder.text();
    EXPECT_EQ("onShowdown('Bob', [As Ks], false)", shows[0]);
}

TEST_F(PokerStarsSummaryTest, PotLineGivesPotRakeAndJackpot)
{
    struct Case
    {
        const char* line;
        // Expected pot after the rake is taken off: 0.73 - 0.03 = 0.70, and 25 - 1 = 24. Side pots
        // are already part of the total and must not be added again.
        double pot;
        double rake;
        // Sum of the jackpot and bingo fields, 0.20 + 0.10 = 0.30. It does not lower the pot,
        // which is 10 - 0.50 = 9.50 in that case.
        double jackpot;
    } cases[] = {
        {"Total pot $0.73 | Rake $0.03", 0.70, 0.03, 0},
        {"Total pot 840 | Rake 0", 840, 0, 0},
        {"Total pot $10 | Rake $0.50 | Jackpot $0.20 | Bingo $0.10", 9.50, 0.50, 0.30},
        // Side pots follow the total in the same field.
        {"Total pot 3000 Main pot 2000. Side pot 1000. | Rake 0", 3000, 0, 0},
        {"Total pot $25 Main pot $20 Side pot $5 | Rake $1", 24, 1, 0},
    };
    for (const Case& c : cases)
    {
        parse(wxString(kCashStart) + "*** SUMMARY ***\n" + c.line + "\n");
        // Names the pot line in the message of any check that fails in this pass of the loop.
        SCOPED_TRACE(c.line);
        // The amounts pass through decimal fractions that a double cannot hold exactly, hence the
        // tolerance.
        EXPECT_NEAR(c.pot, parser.m_totalPot, 1e-6);
        EXPECT_NEAR(c.rake, parser.m_rake, 1e-6);
        EXPECT_NEAR(c.jackpot, parser.m_jackpot, 1e-6);
        // All cases share one parser, so blank lines set this hand apart from the header of the
        // next case.
        parse("\n\n");
    }
}

TEST_F(PokerStarsSummaryTest, BlindsNotPostedShowInTheSummaryOfHandsWithAntes)
{
    // The opening has a post by Bob but none by Carol. Her big blind is known only from the mark
    // on her summary seat line.
    parse(wxString(kTourneyStart) + "*** SUMMARY ***\n"
                                    "Seat 1: Alice (button) folded before Flop\n"
                                    "Seat 2: Bob (small blind) folded before Flop\n"
                                    "Seat 3: Carol (big blind) collected (275)\n");
    // The missing post is reported with amounts of 0, since the seat line names the blind but no
    // sum.
    EXPECT_TRUE(has("onBlindPostBig('Carol', 0, 0)")) << recorder.text();
    EXPECT_EQ(1u, named("onBlindPostBig").size());

    // With both blinds posted nothing is added.
    wxString both = kTourneyStart;
    // Replace() changes the string in place; the added line gives Carol a real post ahead of the
    // summary.
    both.Replace("Bob: posts small blind 100\n", "Bob: posts small blind 100\nCarol: posts big blind 200\n");
    both.Replace("#400", "#401");
    parse(both + "*** SUMMARY ***\n"
                 "Seat 1: Alice (button) folded before Flop\n"
                 "Seat 2: Bob (small blind) folded before Flop\n"
                 "Seat 3: Carol (big blind) collected (475)\n");
    // The recorder was cleared by the second parse, so the single event is the real post of 200,
    // and the seat line has added no zero post after it.
    EXPECT_EQ(1u, named("onBlindPostBig").size());
    EXPECT_TRUE(has("onBlindPostBig('Carol', 200, 0)"));
}

TEST_F(PokerStarsSummaryTest, NewHeaderInTheSummaryEndsTheHand)
{
    // The second opening follows the seat line with no blank line between, so the header alone has
    // to separate the two hands.
    parse(wxString(kCashStart) + "*** SUMMARY ***\n"
                                 "Seat 1: Alice (button) collected ($1.50)\n" + kCashStart);
    // One end and two beginnings: the first hand is closed normally, without an error, and the
    // second is still open.
    ASSERT_EQ(1u, named("onHandEnd").size()) << recorder.text();
    EXPECT_EQ(2u, named("onHandBegin").size());
    EXPECT_TRUE(named("onError").empty());

    // A line holding the number of a hand already reported as cut off is not a header.
    parse("\n\n" + wxString(kCashStart) + "*** SUMMARY ***\n");
    // Set by hand to the number of the hand now open, so that the next line matches it.
    parser.m_endErrorHand = "300";
    recorder.clear();
    parse("PokerStars Hand #300: again\n");
    EXPECT_TRUE(named("onHandEnd").empty()) << recorder.text();
}

TEST_F(PokerStarsSummaryTest, BountyLines)
{
    parse(wxString(kTourneyStart) + "*** SUMMARY ***\n"
                                    "Alice wins the $5 bounty for eliminating Bob\n"
                                    "Alice, Carol split the $6 bounty for eliminating Dave\n"
                                    "Alice split the $6 bounty for eliminating Eve\n");
    // A bounty won alone is reported whole. A split one is divided by the players named, 6 / 2 = 3
    // each, with one event per player.
    EXPECT_TRUE(has("onBountySpecial('Alice', 'Bob', 5)")) << recorder.text();
    EXPECT_TRUE(has("onBountySpecial('Alice', 'Dave', 3)"));
    EXPECT_TRUE(has("onBountySpecial(' Carol', 'Dave', 3)"));
    // The split line that names a single player gives no event, which leaves 1 + 2 = 3.
    EXPECT_EQ(3u, named("onBountySpecial").size());
    // The first bounty line marks the tournament once.
    EXPECT_EQ("onTnySumTableTypeInfo(0, 6, 'N', 'B')", named("onTnySumTableTypeInfo").at(0));
    EXPECT_EQ(1u, named("onTnySumTableTypeInfo").size());

    parse("\n\n" + wxString(kTourneyStart) + "*** SUMMARY ***\n"
                                             "Alice wins $2.50 for eliminating Bob and their own bounty increases by "
                                             "$2.50 to $7.50\n");
    // The event carries the 2.50 won for the knockout, while the new value of the player's own
    // bounty, 7.50, is kept in the parser field. The 2.50 increase is in neither.
    EXPECT_TRUE(has("onBountySpecial('Alice', 'Bob', 2.5)")) << recorder.text();
    EXPECT_NEAR(7.5, parser.m_bountyWon, 1e-6);
    // This kind of line marks the tournament 'Bb' where a plain bounty gives 'B'.
    EXPECT_EQ("onTnySumTableTypeInfo(0, 6, 'N', 'Bb')", named("onTnySumTableTypeInfo").at(0));
}

TEST_F(PokerStarsSummaryTest, TournamentPlacesAreBufferedAndReportedAtTheSeatLines)
{
    // The result lines follow the collection that ends the betting.
    parse(wxString(kTourneyStart) + "Alice collected 15075 from pot\n"
                                    "Bob finished the tournament in 11th place\n"
                                    "Carol finished the tournament in 2nd place and received $5.00.\n"
                                    "Alice wins the tournament and receives $9.00 - congratulations!\n"
                                    "*** SUMMARY ***\n");
    // The buffer has to be checked before any seat line is parsed, because the first one reports
    // the records and empties it.
    ASSERT_EQ(3, parser.m_places.getCount());
    EXPECT_EQ(11, parser.m_places[0].place);
    // A finish line without a received amount leaves the winnings at 0.
    EXPECT_NEAR(0.0, parser.m_places[0].winnings, 1e-9);
    EXPECT_EQ(2, parser.m_places[1].place);
    EXPECT_NEAR(5.0, parser.m_places[1].winnings, 1e-6);
    EXPECT_EQ("Alice", parser.m_places[2].player);
    // The winner's line states no place, so the parser supplies 1.
    EXPECT_EQ(1, parser.m_places[2].place);
    EXPECT_EQ(3, parser.m_handPlaces);

    // Continues the same hand; one seat line is enough to report all three buffered places.
    parse("Seat 1: Alice (button) collected (15075)\n");
    const std::vector<wxString> places = named("onTnySumPlace");
    // The events keep the order of the result lines and are not sorted by place.
    ASSERT_EQ(3u, places.size()) << recorder.text();
    EXPECT_EQ("onTnySumPlace('Bob', 11, 0, false, 0, false)", places[0]);
    EXPECT_EQ("onTnySumPlace('Carol', 2, 5, false, 0, false)", places[1]);
    EXPECT_EQ("onTnySumPlace('Alice', 1, 9, false, 0, false)", places[2]);
    EXPECT_EQ(0, parser.m_places.getCount());
}

TEST_F(PokerStarsSummaryTest, TicketLinesGoWithThePlayersPlace)
{
    parse(wxString(kTourneyStart) + "Alice collected 15075 from pot\n"
                                    "Carol finished the tournament in 3rd place\n"
                                    "Carol wins a 'Step 2' ticket\n"
                                    "Bob finished the tournament in 2nd place\n"
                                    "Bob wins a '$11 Sunday Ticket' ticket\n"
                                    "Dave wins a '$11 Sunday Ticket' ticket\n");
    // The text has no seat lines, so these events come from the ticket lines, each using the place
    // buffered for its player. Dave has no place and gets no event.
    const std::vector<wxString> places = named("onTnySumPlace");
    ASSERT_EQ(2u, places.size()) << recorder.text();
    // The fourth argument is true for a ticket. Its value is taken from the ticket's name: 'Step
    // 2' holds no money amount and gives 0, '$11 Sunday Ticket' gives 11.
    EXPECT_EQ("onTnySumPlace('Carol', 3, 0, true, 0, false)", places[0]);
    EXPECT_EQ("onTnySumPlace('Bob', 2, 11, true, 0, false)", places[1]);
    // The flags add up over the ticket lines, so both letters are present at the end.
    EXPECT_TRUE(parser.m_tourneyFlags.Contains("T"));
    EXPECT_TRUE(parser.m_tourneyFlags.Contains("S"));
    EXPECT_TRUE(has("onTnySumTableTypeInfo(1, 9, 'N', 'TS')")) << recorder.text();
    // Ticket lines add no record of their own.
    EXPECT_EQ(2, parser.m_places.getCount());
}

TEST_F(PokerStarsSummaryTest, ResultLinesOfCashHandsAreIgnored)
{
    // The same wording fills the place buffer in a tournament hand; here the opening has no
    // tournament number.
    parse(wxString(kCashStart) + "*** SUMMARY ***\nBob finished the tournament in 2nd place\n");
    EXPECT_EQ(0, parser.m_places.getCount());
}

TEST_F(PokerStarsSummaryTest, ShownHandWithoutCardsIsAMuck)
{
    parse(wxString(kCashStart) + "*** SUMMARY ***\nBob: doesn't show hand\n");
    // The refusal to show is reported with an empty card list and the muck argument true.
    EXPECT_TRUE(has("onShowdown('Bob', [], true)")) << recorder.text();
}
