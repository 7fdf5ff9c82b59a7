// The iPoker text parser through the builder, hand by hand: a cash hand stored with its
// limit and cards, the tournament blinds reading, and the refusals of the seat, chips,
// play-money and game lines.
#include <gtest/gtest.h>

#include <string>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/iPoker/iPokerHandHistory.h"
#include "Sites/iPoker/iPokerOptions.h"
#include "Support/SiteTestKit.h"

namespace
{
// Feeds iPoker text hands to the parser and checks what is stored and what is refused. The helper
// joins header, table line, seats, posts, actions and summary into one hand, so a test swaps the
// piece it is about and takes constants for the rest. The fixture sends that text through the
// shared build kit, which returns hands and messages together. The last test leaves the kit out
// and calls the parser directly, after giving it the lines that seat a player.
std::string hand(const std::string& header, const std::string& table, const std::string& seats,
                 const std::string& posts, const std::string& actions, const std::string& summary)
{
    // Seats, posts and actions must bring their own final newline, while header, table and summary
    // get one here. kSummary already ends in one, which leaves a blank line after the hand.
    return header + "\n" + table + "\n" + seats + posts + "*** HOLE CARDS ***\n" + actions + "*** SUMMARY ***\n" +
           summary + "\n";
}

const std::string kSeats = "Seat 3: Hero ($2.00 in chips) DEALER\nSeat 8: Villain ($2.00 in chips)\n";
const std::string kPosts = "Hero: Post SB $0.01\nVillain: Post BB $0.02\n";
const std::string kActions = "Dealt to Hero [SA H10]\nHero: Call $0.01\nVillain: Check\n"
                             "*** FLOP *** [C2 D7 H9]\nVillain: Check\nHero: Check\n";
// The pot adds up: $0.01 and $0.01 from Hero plus $0.02 from Villain make $0.04, paid out in full
// without rake. The money check of the cash hand depends on this balance.
const std::string kSummary = "Total pot $0.04 Rake $0.00\nHero: wins $0.04\n";

class iPokerText : public testing::Test
{
protected:
    void SetUp() override
    {
        // The currencies have to be loaded before an amount is read, and a zone held from another
        // test must not shift the hand's time.
        CurrencyManager::m_inst.init();
        iPokerOptions::resetSkinTimeZone();
    }
    SiteTestKit::Build run(const std::string& text)
    {
        return SiteTestKit::build(SiteTestKit::Source::site(iPokerHandHistory::SITE_ID, SiteTestKit::Feed::text), text);
    }
};

bool anyText(const std::vector<SiteTestKit::Message>& messages, const std::string& part)
{
    for (const SiteTestKit::Message& m : messages)
        if (m.text.find(part) != std::string::npos)
            return true;
    return false;
}
}

TEST_F(iPokerText, CashHandIsStoredWithItsLimitAndCards)
{
    const SiteTestKit::Build b = run(hand("GAME #2001 Texas Hold'em NL $0.01/$0.02 2017-07-01 12:30:45/GMT",
                                          "Table Bonn, 1", kSeats, kPosts, kActions, kSummary));
    ASSERT_EQ(b.hands.size(), 1u);
    EXPECT_EQ(b.hands[0].hand_number, "2001");
    EXPECT_EQ(b.hands[0].site_id, 400);
    EXPECT_EQ(b.hands[0].table_name, "Bonn, 1");
    EXPECT_TRUE(b.hands[0].limit.StartsWith("$0.02 NL")) << b.hands[0].limit;
    EXPECT_TRUE(b.moneyFaults().empty()) << ::testing::PrintToString(b.moneyFaults());
}

TEST_F(iPokerText, TournamentBlindsTakeTheLargerReading)
{
    // Either post can be the short one. Posts of 10 and 40 suggest 10/20 or 20/40, posts of 20 and
    // 30 suggest 20/40 or 15/30; the larger reading is 20/40 both times.
    for (const std::string& posts : {std::string("Hero: Post SB 10\nVillain: Post BB 40\n"),
                                     std::string("Hero: Post SB 20\nVillain: Post BB 30\n")})
    {
        const SiteTestKit::Build b = run(
            hand("GAME #2002 Texas Hold'em NL  Tournament 2017-07-01 12:30:45/GMT",
                 "Table Cup, 555 (Tournament: Cup Buy-In: $4.50+$0.50)",
                 "Seat 3: Hero (1500 in chips) DEALER\nSeat 8: Villain (1500 in chips)\n", posts,
                 "Hero: Call 20\nVillain: Check\n", "Total pot 80 Rake 0\nVillain: wins 80\n"));
        ASSERT_EQ(b.hands.size(), 1u) << posts;
        EXPECT_TRUE(b.hands[0].limit.Contains("20/40")) << b.hands[0].limit;
    }
}

TEST_F(iPokerText, RefusedSeatsChipsPlayMoneyAndGames)
{
    struct Row
    {
        std::string text;
        std::string message;
    };
    const std::string header = "GAME #2003 Texas Hold'em NL $0.01/$0.02 2017-07-01 12:30:45/GMT";
    // A row departs from a good hand in one place, so its message can be traced to that line. The
    // last two change the header and carry hand numbers of their own.
    const Row rows[] = {
        {hand(header, "Table Bonn, 1", "Seat 11: Hero ($2.00 in chips)\n", kPosts, kActions, kSummary),
         "Invalid seat specified: 11 (hand #2003)"},
        {hand(header, "Table Bonn, 1", "Seat 3: Hero ($0.00 in chips)\nSeat 8: Villain ($2.00 in chips)\n", kPosts,
              kActions, kSummary),
         "Hero declared zero chips in hand #2003"},
        {hand(header, "Table (Fun) Bonn, 1", kSeats, kPosts, kActions, kSummary), "Play money hands are not supported."},
        {hand("GAME #2004 Texas Hold'em Six Plus NL $0.25/$0.50 2017-02-01 10:00:00/GMT", "Table Bonn, 1", kSeats,
              kPosts, kActions, kSummary),
         "Unsupported game type: 6+ Hold'em."},
        {hand("GAME #2005 GAMETYPE: 7 Card Stud $0.05/$0.10 2017-02-01 10:00:00/GMT", "Table Bonn, 1", kSeats, kPosts,
              kActions, kSummary),
         "Unknown gametype. Please Contact Support. (GAME #2005"},
    };
    for (const Row& row : rows)
    {
        const SiteTestKit::Build b = run(row.text);
        EXPECT_TRUE(b.hands.empty()) << row.message;
        // A refusal may be reported as an error, a warning or a dropped message, and the test
        // accepts whichever list holds it.
        EXPECT_TRUE(anyText(b.errors, row.message) || anyText(b.warnings, row.message) ||
                    anyText(b.dropped, row.message))
            << row.message;
    }
}

TEST_F(iPokerText, ActionsAndSummaryPieces)
{
    iPokerHandHistory parser;
    parser.nextLine("GAME #3 Texas Hold'em NL $0.01/$0.02 2017-07-01 12:30:45/GMT");
    parser.nextLine("Table Bonn, 1");
    // Actions are accepted for seated players only, so this line has to come before parseAction.
    // The same call for Nobody fails below.
    parser.nextLine("Seat 3: Player ($2.00 in chips)");
    wxString name;
    HandHistory::e_action action = HandHistory::e_none;
    double amount = 0;
    bool allIn = false;
    // Starts at -1 so that the 0 expected afterwards shows the parser has written it.
    int raise = -1;
    ASSERT_TRUE(parser.parseAction("Player: Raise (NF) $2", name, action, amount, allIn, raise));
    EXPECT_EQ(action, HandHistory::e_raise);
    EXPECT_NEAR(amount, 2, 1e-6);
    EXPECT_EQ(raise, 0);
    // An all-in of $0 puts no chips in and is refused, although the player is seated.
    EXPECT_FALSE(parser.parseAction("Player: Allin $0", name, action, amount, allIn, raise));
    EXPECT_FALSE(parser.parseAction("Nobody: Call $1", name, action, amount, allIn, raise));
    const std::pair<int, double> board = parser.extractBoardSummary("Villain: wins first board $3", 0);
    // Boards count from zero here: "first board" gives 0 and "second board" gives 1.
    EXPECT_EQ(board.first, 0);
    EXPECT_NEAR(board.second, 3, 1e-6);
    EXPECT_EQ(parser.extractBoardSummary("Villain: wins second board $3", 0).first, 1);
    EXPECT_NEAR(parser.readAmount("1.234,56"), 1234.56, 1e-6);
    // The time stands before the date and no zone is given, so the parts are swapped and the zone
    // in force after the reset, GMT, is appended.
    EXPECT_EQ(parser.fixDate("20:15:00 2017-07-01"), "2017-07-01 20:15:00 GMT");
}
