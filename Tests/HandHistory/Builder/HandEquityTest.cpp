/*
 * Tests how a hand's pot is split into main and side pots and what each player can expect from an
 * all-in. The first group of tests runs HandEquityCalculator directly on a hand record; the second
 * runs equitiesAndExpectation on a builder, which writes results into the record and fills
 * placeholders in pending_text. Both build their players and hand with the same small helpers and
 * take their reference figure from the evaluator itself, so the tests check the arithmetic around
 * an equity and not the equity alone. Masks and result lists go by a player's position in the
 * record, so the order in which a test adds players matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HandHistory/Builder/HandEquityCalculator.h"
#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
using Record = HandHistoryDatabase::hand_info;
using Player = HandHistoryDatabase::player_info;

// A player with hole cards (empty texts for unknown ones) who put `putIn` into the pot
// and, when allinStreet is 0..3, went all in on that street.
Player makePlayer(const wxString& name, const wxString& c1, const wxString& c2, double putIn, int allinStreet,
                  bool folded = false)
{
    // Each player gets one plain pre-flop action, so all count as having acted before the flop.
    // With allinStreet -1 that is the only action; with 2 the player has a pre-flop and a turn
    // entry but none on the flop.
    Player p;
    p.name = name;
    p.pocket_cards[0] = c1;
    p.pocket_cards[1] = c2;
    p.total_put_in = putIn;
    p.folded = folded;
    p.showdown_seen = !folded;
    HandHistoryDatabase::round_info action;
    p.rounds_preflop.add(action);
    Array<HandHistoryDatabase::round_info>* lists[4] = {&p.rounds_preflop, &p.rounds_flop, &p.rounds_turn,
                                                        &p.rounds_river};
    // The bounds keep -1 from being used as an index into the four lists.
    if (allinStreet >= 0 && allinStreet < 4)
    {
        action.is_allin = true;
        lists[allinStreet]->add(action);
    }
    return p;
}

// The pot is taken as given and not summed from the players, so a test must pass one that fits its
// stakes, such as 210 for 100 + 100 + 10.
Record makeHand(double pot)
{
    Record h;
    h.game = "Holdem";
    h.pot = pot;
    h.board = {"2c", "7d", "9h", "Js", "3c"};
    h.street = 4;
    return h;
}

// Exact heads-up pre-flop equity of the first hand, straight from the evaluator.
double exactEquity(int a1, int a2, int b1, int b2)
{
    // Two known hands leave 48 cards and so 1,712,304 possible boards, fewer than the 2000000
    // passed below. Tests that compare with this figure pass the same number to the calculator;
    // 1000 appears only where no exact equity is checked.
    HandEvaluatorBitMask evaluator(false);
    const int first[2] = {a1, a2};
    const int second[2] = {b1, b2};
    // The evaluator takes one pointer per hand and writes one result per hand; the second hand's
    // equity is dropped here.
    const int* hands[2] = {first, second};
    double results[2] = {};
    evaluator.getHoldemEquityValues(hands, 2, 0, nullptr, 0, nullptr, 0, 2000000, results, 2, nullptr);
    return results[0];
}
} // namespace

TEST(HandEquityCalculator, HeadsUpAllinGivesOnePotAndExactExpectation)
{
    Record h = makeHand(210);
    h.players.add(makePlayer("Ann", "As", "Ah", 100, 0));
    h.players.add(makePlayer("Bob", "Ks", "Kh", 100, 0));
    // Cid folded with unknown cards, but his 10 stays in the pot for the others to win.
    h.players.add(makePlayer("Cid", "", "", 10, -1, true));

    HandEquityCalculator calc(h);
    const Array<side_pot> pots = calc.calcPots(-1);
    ASSERT_EQ(pots.getCount(), 1);
    EXPECT_NEAR(pots[0].amount, 210, 1e-9); // the folded player's money included
    EXPECT_NEAR(pots[0].share, 100, 1e-9);
    // Bit i stands for the player at position i: Ann 1 + Bob 2 = 3. Cid would be 4 and is left out
    // because he folded.
    EXPECT_EQ(pots[0].player_mask, 3);
    EXPECT_EQ(pots[0].allin_mask, 3);
    EXPECT_EQ(pots[0].street, 0);

    Array<wxString> names;
    Array<double> expected;
    Array<double> equities;
    ASSERT_TRUE(calc.getAllinExpectedWon(names, expected, equities, 2000000));
    ASSERT_EQ(names.getCount(), 2);
    EXPECT_EQ(names[0], "Ann");
    EXPECT_EQ(names[1], "Bob");
    // Cards are numbered in suits of 13 with the ace on top: 52 and 39 are the aces of spades and
    // hearts, 51 and 38 the kings.
    const double ann = exactEquity(52, 39, 51, 38);
    EXPECT_GT(ann, 0.8);
    EXPECT_NEAR(equities[0], ann, 1e-12);
    EXPECT_NEAR(equities[0] + equities[1], 1, 1e-9);
    // Expectation is equity times pot minus the player's own stake. With an equity of 0.8 Ann
    // would get 0.8 * 210 - 100 = 68.
    EXPECT_NEAR(expected[0], ann * 210 - 100, 1e-9);
    // Ann and Bob together put in 200 and share 210, so their results sum to Cid's 10 and not to
    // zero.
    EXPECT_NEAR(expected[0] + expected[1], 10, 1e-9);

    // Full enumeration: a second calculation gives the very same figures.
    Array<wxString> names2;
    Array<double> expected2;
    Array<double> equities2;
    HandEquityCalculator again(h);
    ASSERT_TRUE(again.getAllinExpectedWon(names2, expected2, equities2, 2000000));
    // Compared with EXPECT_EQ, without a tolerance, because nothing random may enter a full
    // enumeration.
    EXPECT_EQ(expected2[0], expected[0]);
    EXPECT_EQ(equities2[1], equities[1]);

    // The rake takes its share of what the player can expect from the pot.
    h.rake = 10;
    double withRake = 0;
    double equity = 0;
    // The calculator built before the rake was set must already see it: it reads the record it was
    // given at the time of the call, so the record has to outlive it.
    ASSERT_TRUE(calc.getAllinExpectedWonForPlayer("Ann", withRake, equity, 2000000));
    // An equity of 0.8 gives 168 before rake. The player bears 10 * 168 / 210 = 8 of the rake,
    // which leaves 168 - 8 - 100 = 60.
    const double taken = ann * 210;
    EXPECT_NEAR(withRake, taken - 10 * taken / 210 - 100, 1e-9);
    EXPECT_NEAR(equity, ann, 1e-12);
    EXPECT_FALSE(calc.getAllinExpectedWonForPlayer("Nobody", withRake, equity, 1000));

    // Only one contender's cards known: he takes the pot whole.
    h.rake = 0;
    // One blank card is enough to make a hand unknown; Bob has not folded and still has his second
    // card.
    h.players[1].pocket_cards[0] = "";
    double alone = 0;
    ASSERT_TRUE(calc.getAllinExpectedWonForPlayer("Ann", alone, equity, 1000));
    EXPECT_EQ(equity, 1);
    EXPECT_NEAR(alone, 210 - 100, 1e-9);
}

namespace
{
// A site whose all-in figures count only for tournament hands.
class TournamentAllinSite : public SiteInterface
{
public:
    // Ties a record to this site: the test puts the same number into site_id, by which the
    // calculator finds the registered interface.
    static constexpr int kId = 97600;
    int getSiteID() override { return kId; }
    wxString getSiteAbbr() override { return "TAS"; }
    wxString getSiteName() override { return "TournamentAllinSite"; }
    wxString getSiteDisplayName() override { return "Tournament All-in Site"; }
    SmartPointer<HandHistory> getHandHistory() override { return SmartPointer<HandHistory>(); }
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override { return SmartPointer<HandHistoryFeeder>(); }
    bool autoStartSuggestion() override { return false; }
    wxWindow* getConfiguration(wxWindow*) override { return nullptr; }
    bool validAllinExp(int, const HandHistoryDatabase::hand_info& hand) override
    {
        // The same hand is refused or accepted just by whether it carries a tournament number, so
        // the test can switch sides without touching the players.
        return !hand.tourney_number.IsEmpty();
    }
};
} // namespace

// A site may refuse all-in expectation for a hand: the player's expectation is then what he
// actually won, and his equity stays as it was.
TEST(HandEquityCalculator, SiteRefusingAllinExpectationGivesTheActualResult)
{
    // A function-local static is initialised once, so the site is added a single time even when
    // the tests are repeated within one process.
    static const bool registered = [] {
        SiteInterfaceManager::sm_inst.addInterface(new TournamentAllinSite);
        return true;
    }();
    ASSERT_TRUE(registered);

    Record h = makeHand(200);
    h.site_id = TournamentAllinSite::kId;
    h.players.add(makePlayer("Ann", "As", "Ah", 100, 0));
    h.players.add(makePlayer("Bob", "Ks", "Kh", 100, 0));
    // Bob really won the pot. Ann's winnings stay 0, so the actual results are 0 - 100 = -100 for
    // her and 200 - 100 = 100 for him.
    h.players[1].winnings = 200;

    double expected = 0;
    // A value no calculation for this hand would give, so that finding it again proves the equity
    // was not written.
    double equity = 0.25;
    HandEquityCalculator cash(h);
    ASSERT_TRUE(cash.getAllinExpectedWonForPlayer("Ann", expected, equity, 2000000));
    EXPECT_NEAR(expected, -100, 1e-9);
    EXPECT_EQ(equity, 0.25);
    ASSERT_TRUE(cash.getAllinExpectedWonForPlayer("Bob", expected, equity, 2000000));
    EXPECT_NEAR(expected, 100, 1e-9);

    h.tourney_number = "123";
    HandEquityCalculator tourney(h);
    expected = 0;
    ASSERT_TRUE(tourney.getAllinExpectedWonForPlayer("Ann", expected, equity, 2000000));
    // Ann still lost the hand, so an actual result would be -100 again; only the equity-based
    // figure can match here.
    EXPECT_NEAR(expected, exactEquity(52, 39, 51, 38) * 200 - 100, 1e-9);
}

TEST(HandEquityCalculator, ThreePlayersMakeMainAndSidePot)
{
    struct Case
    {
        const char* what;
        int secondAllin; // street of the 300 all-in, -1 for none
        int sideStreet;
    };
    // The money above the short stack's 100 forms a side pot in two ways. When Mid is all in for
    // 300, his stake closes a second layer, dated to his all-in street 0. When he is not all in,
    // the rest after the last layer becomes a pot dated to street 3, and that one is also returned
    // when pots are asked for player 0.
    const Case cases[] = {{"layered pot", 0, 0}, {"remainder pot", -1, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Record h = makeHand(700);
        h.players.add(makePlayer("Short", "As", "Ah", 100, 0));
        h.players.add(makePlayer("Mid", "Ks", "Kh", 300, c.secondAllin));
        h.players.add(makePlayer("Big", "Qs", "Qh", 300, -1));
        HandEquityCalculator calc(h);
        const Array<side_pot> pots = calc.calcPots(-1);
        ASSERT_EQ(pots.getCount(), 2);
        // Each of the three pays the first 100, which makes 300; the remaining 200 of Mid and of
        // Big make the 400 side pot.
        EXPECT_NEAR(pots[0].amount, 300, 1e-9);
        EXPECT_EQ(pots[0].player_mask, 7);
        EXPECT_NEAR(pots[1].amount, 400, 1e-9);
        EXPECT_NEAR(pots[1].share, 200, 1e-9);
        // Positions 1 and 2, so 2 + 4 = 6; the short stack's bit 1 is missing.
        EXPECT_EQ(pots[1].player_mask, 6);
        EXPECT_EQ(pots[1].street, c.sideStreet);
        // The short stack contends in the main pot only.
        EXPECT_EQ(calc.calcPots(0).getCount(), c.secondAllin < 0 ? 2 : 1);
    }
}

TEST(HandEquityCalculator, SidePotExpectationAddsUpAndOpenBettingFails)
{
    Record h = makeHand(700);
    h.players.add(makePlayer("Short", "As", "Ah", 100, 0));
    h.players.add(makePlayer("Mid", "Ks", "Kh", 300, 0));
    // Big is not marked all in, but he is the only one, so nobody is left to bet against him and
    // the hand still counts as settled.
    h.players.add(makePlayer("Big", "Qs", "Qh", 300, -1));
    HandEquityCalculator calc(h);
    Array<wxString> names;
    Array<double> expected;
    Array<double> equities;
    ASSERT_TRUE(calc.getAllinExpectedWon(names, expected, equities, 2000000));
    // The stakes 100 + 300 + 300 equal the pot of 700, which is why the results below can cancel
    // out.
    ASSERT_EQ(expected.getCount(), 3);
    // No rake: the expected results of all players sum to zero.
    EXPECT_NEAR(expected[0] + expected[1] + expected[2], 0, 1e-6);
    // Short: equity in the 300 main pot, minus the 100 stake.
    EXPECT_NEAR(expected[0], equities[0] * 300 - 100, 1e-6);
    // Mid contends in both pots; his side-pot equity against the queens only is higher.
    EXPECT_GT(expected[1] + 300, equities[1] * 700);

    // One all-in player and two others still betting: no all-in value for the all-in player.
    Record open = makeHand(700);
    open.players.add(makePlayer("Short", "As", "Ah", 100, 0));
    // With Mid not all in either, two players can go on betting, and the final pot does not follow
    // from the all-in alone.
    open.players.add(makePlayer("Mid", "Ks", "Kh", 300, -1));
    open.players.add(makePlayer("Big", "Qs", "Qh", 300, -1));
    HandEquityCalculator openCalc(open);
    double value = 0;
    double equity = 0;
    EXPECT_FALSE(openCalc.getAllinExpectedWonForPlayer("Short", value, equity, 10000));
}

TEST(HandEquityCalculator, UnevenAntesOpenAPreflopLevel)
{
    struct Case
    {
        double antes[3];
        bool expected;
    };
    // All three put in the same total and nobody is all in, so only the antes can open a level.
    // Their order counts: the smaller ante in last place gives a pot, in first place it does not,
    // whichever player is asked about.
    const Case cases[] = {{{1, 1, 0.5}, true}, {{0.5, 1, 1}, false}};
    for (const Case& c : cases)
    {
        Record h = makeHand(10);
        for (int i = 0; i < 3; ++i)
        {
            Player p = makePlayer(wxString::Format("P%d", i), "", "", 3, -1);
            p.antes_posted = c.antes[i];
            h.players.add(p);
        }
        HandEquityCalculator calc(h);
        side_pot pot;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(calc.calcSidePot(i, 0, pot), c.expected) << c.antes[0] << " player " << i;
        // Antes matter before the flop only, so street 1 gives no pot for the same players. Street
        // 4 lies past the river and must be refused as well.
        EXPECT_FALSE(calc.calcSidePot(0, 1, pot));
        EXPECT_FALSE(calc.calcSidePot(0, 4, pot));
    }
}

TEST(HandEquityCalculator, ByRoundGivesStreetEquities)
{
    Record h = makeHand(200);
    h.players.add(makePlayer("Ann", "As", "Ah", 100, 0));
    h.players.add(makePlayer("Bob", "Ks", "Kh", 100, 0));
    // Cid's queens are known, yet the result must equal the equity of aces against kings alone, so
    // in this call they are not removed from the deck.
    h.players.add(makePlayer("Cid", "Qs", "Qh", 0, -1, true));
    HandEquityCalculator calc(h);
    Array<double> pre, flop, turn, river;
    // The mask picks the streets: 1 is pre-flop and 8 the river, so the lists for flop and turn
    // are not asked for.
    calc.byRound(pre, flop, turn, river, 1 | 8, false, eEnumAlways, 0, false);
    // A requested street gets one entry per player of the record, folded ones included, so
    // positions match the players; -1 marks those without an equity.
    ASSERT_EQ(pre.getCount(), 3);
    EXPECT_NEAR(pre[0], exactEquity(52, 39, 51, 38), 1e-12);
    EXPECT_EQ(pre[2], -1); // folded
    // Nobody acted after pre-flop: fewer than two hands take part on the river.
    ASSERT_EQ(river.getCount(), 3);
    EXPECT_EQ(river[0], -1);
    EXPECT_EQ(flop.getCount(), 0); // not asked for

    // An additional board without cards leaves the outputs as they were.
    h.extra_boards.add(HandHistoryDatabase::board_cards());
    // The 1 near the end selects the first additional board, where the call above passed 0 for the
    // main one.
    calc.byRound(pre, flop, turn, river, 1, false, eEnumAlways, 1, false);
    EXPECT_EQ(pre.getCount(), 3);
    EXPECT_NEAR(pre[0], exactEquity(52, 39, 51, 38), 1e-12);
}

TEST(HandEquityCalculator, TurnWithoutFlopIsInvalid)
{
    Record h = makeHand(200);
    // A turn card with no flop under it is a board that cannot occur, and both all-ins are placed
    // on that street.
    h.board = {"", "", "", "Js", ""};
    h.players.add(makePlayer("Ann", "As", "Ah", 100, 2));
    h.players.add(makePlayer("Bob", "Ks", "Kh", 100, 2));
    HandEquityCalculator calc(h);
    Array<wxString> names;
    Array<double> equities;
    EXPECT_FALSE(calc.getAllinEquities(names, equities, 1000, -1, 0, 3));
    EXPECT_EQ(equities.getCount(), 0);
    // Without equities the two contenders cannot both be promised the pot.
    double expected = 5;
    double equity = 0.25;
    // Differs from a hand with one unknown contender, where the known one takes the pot: here both
    // hands are known, so the call has to fail and keep its hands off the equity.
    EXPECT_FALSE(calc.getAllinExpectedWonForPlayer("Ann", expected, equity, 1000));
    EXPECT_EQ(equity, 0.25);
}

namespace
{
// A builder holding a finished hand, without text.
struct EquityBuilder
{
    HandHistoryDatabase db;
    EquityBuilder()
    {
        // Only the record is filled; tests of the text switch this on and supply a pending_text.
        db.write_text = false;
        db.equity_preflop_enum = 2;
        db.hand = makeHand(200);
    }
};
} // namespace

TEST(HandEquityBuilder, HeadsUpAllinFillsExpectedWonAndEquity)
{
    // The jackpot is charged in full to each player and not split. With an equity of 0.8 and a
    // jackpot of 1, Ann gets 0.8 * 200 - 100 - 1 = 59 and Bob 0.2 * 200 - 100 - 1 = -61.
    for (double jackpot : {0.0, 1.0})
    {
        EquityBuilder b;
        b.db.hand.jackpot = jackpot;
        b.db.hand.players.add(makePlayer("Ann", "As", "Ah", 100, 0));
        b.db.hand.players.add(makePlayer("Bob", "Ks", "Kh", 100, 0));
        EXPECT_TRUE(b.db.equitiesAndExpectation());
        const double ann = exactEquity(52, 39, 51, 38);
        EXPECT_TRUE(b.db.hand.has_allin);
        EXPECT_NEAR(b.db.hand.players[0].expected_won, ann * 200 - 100 - jackpot, 1e-9);
        EXPECT_NEAR(b.db.hand.players[1].expected_won, (1 - ann) * 200 - 100 - jackpot, 1e-9);
        EXPECT_NEAR(b.db.hand.players[0].allin_equity, ann, 1e-12);
        EXPECT_NEAR(b.db.hand.players[1].allin_equity, 1 - ann, 1e-9);
        // A single main pot is stored in side_pots too, so the list is not empty just because
        // there is no side pot.
        ASSERT_EQ(b.db.hand.side_pots.getCount(), 1);
        EXPECT_NEAR(b.db.hand.side_pots[0].amount, 200, 1e-9);
    }
}

TEST(HandEquityBuilder, HandsThatDoNotQualifyGetNoResults)
{
    struct Case
    {
        const char* what;
        // A plain function pointer suffices because the lambdas below capture nothing.
        void (*prepare)(Record&);
        // Whether the pots are still stored although expectation and equity are not.
        bool pots;
    };
    const Case cases[] = {
        {"cards not shown", [](Record& h) { h.players[1].pocket_cards[0] = ""; }, false},
        {"two never all in",
         [](Record& h) { h.players.add(makePlayer("Dan", "Qs", "Qh", 100, -1)); }, false},
        {"called all-in then folded",
         [](Record& h) {
             // Eve is out of the hand but was involved in the all-in before folding, which alone
             // disqualifies it.
             Player p = makePlayer("Eve", "", "", 50, -1, true);
             p.allin_involved = true;
             h.players.add(p);
         },
         false},
        {"all-ins on two streets", [](Record& h) {
             // Ann is all in pre-flop and Bob on the flop. The pots can still be told apart, but
             // there is no single street from which to take the equity.
             HandHistoryDatabase::round_info allin;
             allin.is_allin = true;
             h.players[1].rounds_flop.add(allin);
         }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EquityBuilder b;
        b.db.hand.players.add(makePlayer("Ann", "As", "Ah", 100, 0));
        b.db.hand.players.add(makePlayer("Bob", "Ks", "Kh", 100, -1));
        b.db.hand.players.add(makePlayer("Cid", "Qc", "Qd", 0, -1, true));
        // Marker values: a hand that does not qualify must leave them as they are, not reset them
        // to zero.
        b.db.hand.players[0].expected_won = 7;
        b.db.hand.players[1].allin_equity = 0.5;
        // Runs after the players are added, since the cases reach for players[1].
        c.prepare(b.db.hand);
        b.db.equitiesAndExpectation();
        EXPECT_EQ(b.db.hand.players[0].expected_won, 7);
        EXPECT_EQ(b.db.hand.players[1].allin_equity, 0.5);
        EXPECT_EQ(b.db.hand.side_pots.getCount() > 0, c.pots);
    }
}

namespace
{
// The attributes the equity step fills, for the given players.
wxString equityTemplate(std::initializer_list<const char*> names)
{
    // Each placeholder sits in an attribute of its own, so a test can look up one value by element
    // and name after the replacement.
    wxString text = "<Hand sidepots=\"{sidepots_flop}\"/><Hand sidepots=\"{sidepots_turn}\"/>"
                    "<Hand sidepots=\"{sidepots_river}\"/><Hand sidepots=\"{sidepots_showdown}\"/>"
                    "<Pots pot_size=\"{potsizeDATA}\"/>";
    // A player's placeholders begin with his name, as in {Annequities}, and his element is EAnn.
    for (const char* n : names)
        text << "<E" << n << " equity=\"{" << n << "equities}\" pot_eq=\"{" << n << "pot_eq}\" potRunIt2x_eq=\"{" << n
             << "potRunIt2x_eq}\"/>";
    return text;
}

int valueCount(const wxString& list)
{
    // Counts separators, so " 0.8, -1, -1" gives 3. An empty text needs its own case, as it would
    // otherwise count as one value.
    return list.IsEmpty() ? 0 : static_cast<int>(list.Freq(',')) + 1;
}

wxString attribute(const wxString& text, const wxString& element, const wxString& name)
{
    // The trailing space keeps an element from matching a longer one that starts alike. The name
    // search then runs on from there, so ask only for attributes the element has.
    const int at = text.Find("<" + element + " ");
    if (at == wxNOT_FOUND)
        return "<missing>";
    const wxString rest = text.Mid(static_cast<size_t>(at));
    const int start = rest.Find(name + "=\"");
    if (start == wxNOT_FOUND)
        return "<missing>";
    // Skips the name and the two characters =" to reach the value. An empty result means an empty
    // attribute, unlike the <missing> text.
    const wxString value = rest.Mid(static_cast<size_t>(start) + name.length() + 2);
    return value.BeforeFirst('"');
}
} // namespace

TEST(HandEquityBuilder, TextsOfAHeadsUpAllin)
{
    EquityBuilder b;
    b.db.write_text = true;
    b.db.pending_text = equityTemplate({"Ann", "Bob"});
    b.db.hand.players.add(makePlayer("Ann", "As", "Ah", 100, 0));
    b.db.hand.players.add(makePlayer("Bob", "Ks", "Kh", 100, 0));
    b.db.equitiesAndExpectation();
    const wxString& text = b.db.pending_text;
    // The pre-flop pot stands in the flop, turn, river and showdown lists alike.
    EXPECT_EQ(text.Freq('|'), 4u) << text;
    // Replace returns the number of matches but alters its string, so it works on a copy.
    wxString lists = text;
    EXPECT_EQ(lists.Replace("sidepots=\"200.00|3,\"", "", true), 4u) << text;
    EXPECT_EQ(attribute(text, "Pots", "pot_size"), " 200.000000");
    const wxString ann = wxString::Format("%.4f", exactEquity(52, 39, 51, 38));
    // Nobody acted after pre-flop: only the pre-flop equity stands.
    EXPECT_EQ(attribute(text, "EAnn", "equity"), ann);
    // Three values per pot, with -1 for a street on which no equity was worked out.
    EXPECT_EQ(attribute(text, "EAnn", "pot_eq"), " " + ann + ", -1.0000, -1.0000");
    EXPECT_EQ(attribute(text, "EAnn", "potRunIt2x_eq"), "");
}

TEST(HandEquityBuilder, SidePotFormedPreflopGivesPotEquitiesPerPot)
{
    EquityBuilder b;
    b.db.write_text = true;
    b.db.pending_text = equityTemplate({"Short", "Mid", "Big"});
    // Overrides the helper's 200 to fit the stakes 100 + 300 + 300.
    b.db.hand.pot = 700;
    b.db.hand.players.add(makePlayer("Short", "As", "Ah", 100, 0));
    b.db.hand.players.add(makePlayer("Mid", "Ks", "Kh", 300, 0));
    b.db.hand.players.add(makePlayer("Big", "Qs", "Qh", 300, -1));
    b.db.equitiesAndExpectation();
    const wxString& text = b.db.pending_text;
    EXPECT_TRUE(text.Contains("sidepots=\"300.00|7,400.00|6,\"")) << text;
    EXPECT_EQ(attribute(text, "Pots", "pot_size"), " 300.000000, 400.000000");
    // Short contends in one pot and gets three values; Mid and Big contend in two and get six.
    EXPECT_EQ(valueCount(attribute(text, "EShort", "pot_eq")), 3);
    EXPECT_EQ(valueCount(attribute(text, "EMid", "pot_eq")), 6);
    EXPECT_EQ(valueCount(attribute(text, "EBig", "pot_eq")), 6);
    // All three took part pre-flop: one street equity each, summing to one.
    double sum = 0;
    for (const char* n : {"EShort", "EMid", "EBig"})
    {
        double v = 0;
        // ToCDouble expects a decimal point whatever the locale.
        ASSERT_TRUE(attribute(text, n, "equity").ToCDouble(&v));
        sum += v;
    }
    // Three figures rounded to four decimals can be off by 0.00015 together, so the tolerance must
    // be wider than that.
    EXPECT_NEAR(sum, 1, 0.0005);
    EXPECT_NEAR(b.db.hand.players[0].expected_won + b.db.hand.players[1].expected_won +
                    b.db.hand.players[2].expected_won,
                0, 1e-6);
}

TEST(HandEquityBuilder, SecondBoardPotEquitiesOnlyWithItsRiver)
{
    struct Case
    {
        const char* river;
        int values;
    };
    for (const Case& c : {Case{"8s", 3}, Case{"", 0}})
    {
        SCOPED_TRACE(c.values);
        EquityBuilder b;
        b.db.write_text = true;
        b.db.pending_text = equityTemplate({"Ann", "Bob"});
        b.db.hand.players.add(makePlayer("Ann", "As", "Ah", 100, 0));
        b.db.hand.players.add(makePlayer("Bob", "Ks", "Kh", 100, 0));
        // None of these cards is on the first board or in a hand, so both boards can come from one
        // deck.
        b.db.hand.extra_boards.add({"4c", "5d", "6h", "Td", c.river});
        b.db.equitiesAndExpectation();
        const wxString second = attribute(b.db.pending_text, "EBob", "potRunIt2x_eq");
        EXPECT_EQ(valueCount(second), c.values) << second;
        // Both boards give a pre-flop street equity.
        EXPECT_EQ(valueCount(attribute(b.db.pending_text, "EBob", "equity")), 2);
    }
}

TEST(HandEquityBuilder, FoldedCardsAreDeadUnlessTheHandIsExempt)
{
    struct Case
    {
        bool heroDeadCards;
        unsigned long long flags;
        bool dead;
    };
    const wxString exact = wxString::Format("%.4f", exactEquity(52, 39, 51, 38));
    // Folded cards are dead only when the setting is on and the hand lacks this flag; the second
    // row shows the flag winning over the setting.
    for (const Case& c : {Case{true, 0, true}, Case{true, 0x20000000000ULL, false}, Case{false, 0, false}})
    {
        SCOPED_TRACE(c.flags);
        EquityBuilder b;
        b.db.write_text = true;
        b.db.equity_hero_dead_cards = c.heroDeadCards;
        b.db.hand_flags = c.flags;
        b.db.pending_text = equityTemplate({"Ann", "Bob", "Cid"});
        b.db.hand.players.add(makePlayer("Ann", "As", "Ah", 100, 0));
        b.db.hand.players.add(makePlayer("Bob", "Ks", "Kh", 100, 0));
        // Removing an ace and a king takes away cards that would improve either hand, enough to
        // move the equity within the four decimals compared.
        b.db.hand.players.add(makePlayer("Cid", "Ad", "Kd", 0, -1, true));
        b.db.equitiesAndExpectation();
        const wxString ann = attribute(b.db.pending_text, "EAnn", "equity");
        EXPECT_EQ(ann != exact, c.dead) << ann;
        EXPECT_EQ(attribute(b.db.pending_text, "ECid", "equity"), "");
    }
}
