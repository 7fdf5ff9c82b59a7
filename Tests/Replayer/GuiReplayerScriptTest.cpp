// The replay script and its playback on the shipped Default theme: what the opening step
// shows, the steps forward and back, antes, folds taken together, a hand run twice,
// returned bets, payouts, side pots, dead blinds, the playback speed, the street notes and
// the equities.
#include <cmath>

#include "Gui/Controls/vnImageButton.h"
#include "ReplayerScriptFixture.h"

// Amounts go through the currency parser, which rounds a hair upwards.
#define EXPECT_AMOUNT(a, b) EXPECT_NEAR((a), (b), 1e-6)

namespace
{
// Each of the first three pot attributes is the pot before the action: 0.50 + 1.00 = 1.50 at Cid's
// raise, 4.50 at Ann's call, 7.00 at Bob's fold. The uncalled 50.00 comes back twice, as a
// returned action and as a Winner line, so the playback has to tell it from the real win of 6.70,
// which with 0.30 rake makes up the 7.00. Adding or removing a line shifts the indexes the tests
// expect.
const std::vector<std::string> kBlindsAndFlop = {
    "<Action street=\"PreFlop\" player=\"Ann\" type=\"Post SB\" amount=\"0.50\" stackafter=\"99.50\" streetbet=\"0.50\"/>",
    "<Action street=\"PreFlop\" player=\"Bob\" type=\"Post BB\" amount=\"1.00\" stackafter=\"99.00\" streetbet=\"1.00\"/>",
    "<Cards player=\"Ann\" type=\"Down\" cards=\"Ah Kd\"/>",
    "<HandAction>",
    "<Action street=\"PreFlop\" player=\"Cid\" type=\"raise\" amount=\"3.00\" stackafter=\"97.00\" streetbet=\"3.00\" "
    "pot=\"1.50\" facing=\"1.00\"/>",
    "<Action street=\"PreFlop\" player=\"Ann\" type=\"call\" amount=\"2.50\" stackafter=\"97.00\" streetbet=\"3.00\" "
    "pot=\"4.50\" facing=\"2.50\"/>",
    "<Action street=\"PreFlop\" player=\"Bob\" type=\"fold\" amount=\"0.00\" stackafter=\"99.00\" streetbet=\"1.00\" "
    "pot=\"7.00\" facing=\"2.00\"/>",
    "<Cards type=\"Flop\" cards=\"2c 7d 9h\" pot=\"7.00\"/>",
    "<Action street=\"Flop\" player=\"Ann\" type=\"check\" amount=\"0.00\" stackafter=\"97.00\" streetbet=\"0.00\" "
    "pot=\"7.00\"/>",
    "<Action street=\"Flop\" player=\"Cid\" type=\"bet\" amount=\"50.00\" stackafter=\"47.00\" streetbet=\"50.00\" "
    "pot=\"7.00\"/>",
    "<Action street=\"Flop\" player=\"Ann\" type=\"fold\" amount=\"0.00\" stackafter=\"97.00\" streetbet=\"0.00\" "
    "pot=\"57.00\" facing=\"50.00\"/>",
    "<Action street=\"Flop\" player=\"Cid\" type=\"returned\" amount=\"50.00\" stackafter=\"97.00\" streetbet=\"0.00\" "
    "pot=\"7.00\"/>",
    "<ActionEnd pot=\"7.00\"/>",
    "<Winner player=\"Cid\" amount=\"50.00\" stackafter=\"97.00\"/>",
    "<Winner player=\"Cid\" amount=\"6.70\" stackafter=\"103.70\" rake=\"0.30\"/>",
};

// Three equal stacks of 100.00. Ann alone has known cards and the flag that marks the hero, and
// her seat 1 is expected to be the dealer.
const std::vector<ReplayerScriptFixture::seat> kThree = {
    {"Ann", 1, 100.0, true, "Ah Kd"}, {"Bob", 2, 100.0}, {"Cid", 3, 100.0}};
} // namespace

class GuiReplayerScript : public ReplayerScriptFixture
{
public:
    // Connected to m_sigPlayEnded in DeadBlindsAndSpeeds. A count, unlike a flag, also shows a
    // signal that is sent twice.
    void ended() { ++m_ended; }
    int m_ended = 0;
};

// The checks run in order on one replayer, each from the position the step before it left.
// lineIndex is the number of lines already executed and so also the index of the next one: 3 means
// that both blinds and the HandAction line are done, and 7 that the flop line at index 6 is.
TEST_F(GuiReplayerScript, OpeningStepNextBackAndTheEnd)
{
    vnReplayer* r = makeReplayer();
    // The last two arguments are the street to open at and the number of steps to take from there.
    r->replay(hand(kThree, kBlindsAndFlop), 0, 0);
    // Hole cards never enter the script; the opening step runs up to "<HandAction>".
    for (const wxString& line : r->actionLines)
        EXPECT_FALSE(line.Contains("type=\"Down\"")) << line;
    // Fifteen lines go in and the one Cards line of type Down drops out, which leaves 14. The
    // indexes below count on that.
    ASSERT_EQ(r->actionLines.getCount(), static_cast<int>(kBlindsAndFlop.size()) - 1);
    EXPECT_EQ(r->actionStart, 3);
    EXPECT_EQ(r->startLine, 3);
    EXPECT_EQ(r->lineIndex, 3);
    EXPECT_AMOUNT(record(r, 1)->bet, 0.5);
    EXPECT_AMOUNT(record(r, 2)->bet, 1.0);
    EXPECT_EQ(r->currencySymbol, "$");
    // Next executes one line; Back from the first line after "<HandAction>" stays at the opening step.
    r->moveForward();
    EXPECT_EQ(r->lineIndex, 4);
    EXPECT_AMOUNT(record(r, 3)->bet, 3.0);
    EXPECT_EQ(record(r, 3)->action, "RAISE");
    r->moveBackward();
    EXPECT_EQ(r->lineIndex, 3);
    EXPECT_AMOUNT(record(r, 3)->bet, 0.0);
    r->moveBackward();
    EXPECT_EQ(r->lineIndex, 3);

    // Flop: the board and the pot; the bets go in.
    r->moveToFlop();
    EXPECT_EQ(r->lineIndex, 7);
    ASSERT_GE(r->boards.getCount(), 1);
    EXPECT_EQ(r->boards[0].getCount(), 3);
    EXPECT_AMOUNT(r->potAmounts[0], 7.0);
    EXPECT_AMOUNT(record(r, 1)->bet, 0.0);

    // The end: the returned bet's Winner line changes nothing, the real one takes the pot.
    r->moveEnd();
    EXPECT_EQ(r->lineIndex, r->actionLines.getCount());
    // The pot empties exactly: 7.00 less the 6.70 won and the 0.30 rake. Paying out the 50.00 line
    // as well would spoil this sum and the stack of 97.00 + 6.70 = 103.70.
    EXPECT_AMOUNT(r->getPotSums(), 0.0);
    EXPECT_AMOUNT(record(r, 3)->stack, 103.70);
    EXPECT_AMOUNT(r->rake, 0.30);
    const std::vector<std::string> log = messages(r);
    EXPECT_TRUE(logHas(log, "50.00 returned to Cid")) << log.back();
    EXPECT_TRUE(logHas(log, "Cid wins 6.70"));
    EXPECT_FALSE(logHas(log, "Cid wins 50"));
    EXPECT_TRUE(logHas(log, "Seat 1 (Ann) is the dealer"));
    EXPECT_TRUE(logHas(log, "Flop: [2c 7d 9h]"));
    // A replay at street 7 with no steps shows the opening step; street 1 and 2 steps the flop and two more.
    r->replay(hand(kThree, kBlindsAndFlop), 7, 0);
    EXPECT_EQ(r->lineIndex, 3);
    r->replay(hand(kThree, kBlindsAndFlop), 1, 2);
    EXPECT_EQ(r->lineIndex, 9);
}

TEST_F(GuiReplayerScript, SeatCountsSymbolsAndBigBets)
{
    vnReplayer* r = makeReplayer();
    HandHistoryDatabase::hand_info six = hand(kThree, kBlindsAndFlop, "$0.50/$1.00 NL (6 max)");
    r->replay(six, 0, 0);
    EXPECT_EQ(r->seatMapping.getCount(), 6);
    r->replay(hand(kThree, kBlindsAndFlop, "$0.50/$1.00 NL"), 0, 0);
    EXPECT_EQ(r->seatMapping.getCount(), 10);

    // The last theme layout with at least N seats, else the first.
    Array<vnPokerTable::layout_info> layouts;
    // Replaces the theme's layouts by three that carry only a count. Six seats fit the layouts for
    // 6 and 9, and the later one, index 2, is taken. Ten seats fit none, so index 0 is used.
    for (int count : {2, 6, 9})
    {
        vnPokerTable::layout_info layout;
        layout.count = count;
        layouts.add(layout);
    }
    r->layouts = layouts;
    r->replay(six, 0, 0);
    EXPECT_EQ(r->activeLayout, 2);
    r->replay(hand(kThree, kBlindsAndFlop, "$0.50/$1.00 NL"), 0, 0);
    EXPECT_EQ(r->activeLayout, 0);

    struct symbolCase
    {
        const char* limit;
        bool tourney;
        const char* symbol;
    };
    // Letters in front of the amount are taken together, as EUR is. A text without an amount still
    // gives one letter, the N of NL Holdem. A tournament hand gives no symbol, though its limit
    // text is that of the first case.
    for (const symbolCase& c : {symbolCase{"$0.50/$1.00 NL", false, "$"}, symbolCase{"EUR0.05/0.10 NL", false, "EUR"},
                                symbolCase{"NL Holdem", false, "N"}, symbolCase{"$0.50/$1.00 NL", true, ""}})
    {
        HandHistoryDatabase::hand_info h = hand(kThree, kBlindsAndFlop, c.limit);
        if (c.tourney)
            h.tourney_number = "777";
        r->replay(h, 0, 0);
        EXPECT_EQ(r->currencySymbol, c.symbol) << c.limit;
    }

    // Unknown limits fall back to the big blind, doubled for fixed limit.
    HandHistoryDatabase::hand_info fixed = hand(kThree, kBlindsAndFlop, "$1/$2 Fixed Unknown");
    fixed.big_blind = 2.0;
    r->replay(fixed, 0, 0);
    EXPECT_AMOUNT(r->getBBValue(), 4.0);
    HandHistoryDatabase::hand_info noLimit = hand(kThree, kBlindsAndFlop, "$1/$2 NL Unknown");
    noLimit.big_blind = 2.0;
    r->replay(noLimit, 0, 0);
    EXPECT_AMOUNT(r->getBBValue(), 2.0);
    HandHistoryDatabase::hand_info none = hand(kThree, kBlindsAndFlop, "NL Unknown");
    // A big blind of zero must not become the value that convertAmt divides by, so 1.00 takes its
    // place.
    none.big_blind = 0.0;
    r->replay(none, 0, 0);
    EXPECT_AMOUNT(r->getBBValue(), 1.0);

    // Amounts in big blinds: half a dollar at 0.25 is 2 BB, 25 at 2 is 12.50 BB; empty stays empty.
    ReplayerOptions::showChipsInBB(true);
    // Set directly, so that the result does not depend on the hand loaded last. convertAmt
    // rewrites the string it is given.
    r->setBBValue(0.25);
    wxString half = "0.50";
    r->convertAmt(half);
    EXPECT_EQ(half, "2 BB");
    r->setBBValue(2.0);
    wxString more = "25";
    r->convertAmt(more);
    EXPECT_EQ(more, "12.50 BB");
    wxString empty;
    r->convertAmt(empty);
    EXPECT_EQ(empty, "");
    // The option belongs to the class and not to this replayer, so it is switched off again.
    // EXPECT checks do not leave the test when they fail, so this line is still reached.
    ReplayerOptions::showChipsInBB(false);
}

// Antes form an opening step of their own. They lie in front of the players and count in anteTotal
// until the blinds are posted, and only then move into the pot.
TEST_F(GuiReplayerScript, AntesOpenAloneAndGatherAtTheBlinds)
{
    vnReplayer* r = makeReplayer();
    const std::vector<std::string> lines = {
        "<Action street=\"PreFlop\" player=\"Ann\" type=\"Post Ante\" amount=\"0.10\" stackafter=\"99.90\" "
        "streetbet=\"0.10\"/>",
        "<Action street=\"PreFlop\" player=\"Bob\" type=\"Post Ante\" amount=\"0.10\" stackafter=\"99.90\" "
        "streetbet=\"0.10\"/>",
        "<Action street=\"PreFlop\" player=\"Cid\" type=\"Post Ante\" amount=\"0.10\" stackafter=\"99.90\" "
        "streetbet=\"0.10\"/>",
        "<Action street=\"PreFlop\" player=\"Ann\" type=\"Post SB\" amount=\"0.50\" stackafter=\"99.40\" "
        "streetbet=\"0.50\"/>",
        "<Action street=\"PreFlop\" player=\"Bob\" type=\"Post BB\" amount=\"1.00\" stackafter=\"98.90\" "
        "streetbet=\"1.00\"/>",
        "<HandAction>",
        "<Action street=\"PreFlop\" player=\"Cid\" type=\"fold\" amount=\"0\" stackafter=\"99.90\" streetbet=\"0\" "
        "pot=\"1.80\" facing=\"1.00\"/>",
    };
    r->replay(hand(kThree, lines), 0, 0);
    // The start lies right after the three antes. In a hand without antes it lies after the
    // HandAction line instead.
    EXPECT_EQ(r->startLine, 3);
    EXPECT_EQ(r->lineIndex, 3);
    EXPECT_NEAR(r->anteTotal, 0.30, 1e-9);
    EXPECT_AMOUNT(record(r, 3)->bet, 0.10);
    // One click posts every blind up to "<HandAction>" and gathers the antes.
    r->moveForward();
    EXPECT_EQ(r->lineIndex, 6);
    EXPECT_NEAR(r->anteTotal, 0.0, 1e-9);
    EXPECT_NEAR(r->potAmounts[0], 0.30, 1e-9);
    EXPECT_AMOUNT(record(r, 3)->bet, 0.0);
    EXPECT_AMOUNT(record(r, 1)->bet, 0.5);
    EXPECT_AMOUNT(record(r, 2)->bet, 1.0);
    // Beginning shows the antes again.
    r->moveBegin();
    EXPECT_EQ(r->lineIndex, 3);
    EXPECT_NEAR(r->anteTotal, 0.30, 1e-9);
    // Going back also has to take the antes out of the pot, or the next step forward would add
    // them a second time.
    EXPECT_AMOUNT(r->potAmounts[0], 0.0);
}

TEST_F(GuiReplayerScript, CombinedFoldsStopBeforeTheHero)
{
    vnReplayer* r = makeReplayer();
    const std::vector<seat> five = {{"Ann", 1, 100, false}, {"Bob", 2, 100}, {"Cid", 3, 100},
                                    {"Dan", 4, 100}, {"Eve", 5, 100, true, "As Ks"}};
    // Builds a fold line for one player. Stack and street bet are the same for everyone, which is
    // enough here because the test reads only lineIndex.
    auto fold = [](const char* who) {
        return std::string("<Action street=\"PreFlop\" player=\"") + who +
               "\" type=\"fold\" amount=\"0\" stackafter=\"100\" streetbet=\"0\"/>";
    };
    const std::vector<std::string> lines = {
        "<Action street=\"PreFlop\" player=\"Ann\" type=\"Post SB\" amount=\"0.50\" stackafter=\"99.50\" "
        "streetbet=\"0.50\"/>",
        "<Action street=\"PreFlop\" player=\"Bob\" type=\"Post BB\" amount=\"1\" stackafter=\"99\" streetbet=\"1\"/>",
        "<HandAction>",
        "<Action street=\"PreFlop\" player=\"Cid\" type=\"call\" amount=\"1\" stackafter=\"99\" streetbet=\"1\"/>",
        fold("Dan"), fold("Ann"), fold("Bob"), fold("Eve")};
    ReplayerOptions::combineFolds(true);
    r->replay(hand(five, lines), 0, 0);
    r->moveForward();
    EXPECT_EQ(r->lineIndex, 4);
    // Dan, Ann and Bob fold in one click; Eve's fold (the hero) waits.
    r->moveForward();
    EXPECT_EQ(r->lineIndex, 7);
    r->moveForward();
    EXPECT_EQ(r->lineIndex, 8);
    ReplayerOptions::combineFolds(false);
    r->replay(hand(five, lines), 0, 0);
    r->moveForward();
    r->moveForward();
    // With the option off the second click takes Dan's fold alone, from 4 to 5.
    EXPECT_EQ(r->lineIndex, 5);
}

// Lines marked run2x belong to the second board, boards[1]. The first board, boards[0], receives
// the shared flop as well as its own turn and river.
TEST_F(GuiReplayerScript, HandRunTwiceFromTheTurn)
{
    vnReplayer* r = makeReplayer();
    const std::vector<seat> two = {{"Ann", 1, 100, true, "Ah Ad"}, {"Bob", 2, 100, false, "Kc Kh"}};
    const std::vector<std::string> lines = {
        "<HandAction>",
        "<Cards type=\"Flop\" cards=\"2c 7d 9h\" pot=\"20\"/>",
        "<Cards type=\"Turn\" cards=\"Js\" pot=\"200\"/>",
        "<Cards type=\"Turn\" cards=\"Qs\" pot=\"200\" run2x=\"1\"/>",
        "<Cards type=\"River\" cards=\"3s\" pot=\"200\"/>",
        "<Cards type=\"River\" cards=\"4s\" pot=\"200\" run2x=\"1\"/>",
    };
    ReplayerOptions::showEquity(true);
    r->showKnownHoleCards(true);
    r->replay(hand(two, lines), 0, 0);
    // The opening step has already executed HandAction, so three clicks run the flop and both turn
    // cards.
    r->moveForward();
    r->moveForward();
    r->moveForward();
    ASSERT_EQ(r->boards.getCount(), 2);
    ASSERT_EQ(r->boards[1].getCount(), 4);
    // The flop places of the second board stay empty strings, which keeps the turn at index 3 and
    // the river at index 4 on both boards.
    EXPECT_EQ(r->boards[1][0], "");
    EXPECT_EQ(r->boards[1][3], "Qs");
    r->moveForward();
    r->moveForward();
    ASSERT_EQ(r->boards[1].getCount(), 5);
    EXPECT_EQ(r->boards[1][4], "4s");
    EXPECT_EQ(r->boards[0].getCount(), 5);
    const std::vector<std::string> log = messages(r);
    EXPECT_TRUE(logHas(log, "Turn #2: [Qs]"));
    EXPECT_TRUE(logHas(log, "River #2: [4s]"));
    // The second run's equity: its board completed by the first's shared cards and the
    // first board dead: aces win on 2c 7d 9h Qs 4s.
    EXPECT_GT(record(r, 1)->equity, 0.99);
    EXPECT_LT(record(r, 2)->equity, 0.01);
}

// The Payout line has already paid the player, so the Winner line must not pay again. The stack
// grows once, from 100.00 to 109.50, and the pot loses only the rake: 10.00 - 0.50 = 9.50.
TEST_F(GuiReplayerScript, PayoutBeforeWinnerTakesOnlyTheRake)
{
    vnReplayer* r = makeReplayer();
    const std::vector<std::string> lines = {
        "<HandAction>",
        "<ActionEnd pot=\"10.00\"/>",
        "<Payout player=\"Bob\" amount=\"9.50\" fee=\"0\"/>",
        "<Winner player=\"Bob\" amount=\"9.50\" stackafter=\"109.50\" rake=\"0.50\"/>",
    };
    r->replay(hand(kThree, lines), 0, 0);
    r->moveEnd();
    EXPECT_AMOUNT(r->rake, 0.5);
    EXPECT_NEAR(r->getPotSums(), 9.5, 1e-9);
    EXPECT_AMOUNT(record(r, 2)->stack, 109.5);
    // The Winner line that follows does not replace the caption set by the payout.
    EXPECT_EQ(record(r, 2)->action, "PAYOUT");
}

// Each sidepots entry is an amount and a bit mask of players: 15 is 1 + 2 + 4 + 8, all four, and
// 14 is 2 + 4 + 8, all but Ann. pot_eq holds three shares for each pot in turn. The tooltips
// already use the Showdown lines, although the step shown ends before them.
TEST_F(GuiReplayerScript, SidePotTooltipsAndTheirSeats)
{
    vnReplayer* r = makeReplayer();
    // The stacks explain the pots: Ann's 10 from four players makes 40, Bob's further 20 from
    // three makes 60, and the remaining 60 lies between Cid and Dan.
    const std::vector<seat> four = {{"Ann", 1, 10, true, "Ah Ad"}, {"Bob", 2, 30, false, "Kc Kh"},
                                    {"Cid", 3, 100, false, "Qc Qh"}, {"Dan", 4, 100, false, "Jc Jh"}};
    const std::vector<std::string> lines = {
        "<HandAction>",
        "<Cards type=\"Flop\" cards=\"2c 7d 9h\" pot=\"160\" sidepots=\"40.00|15,60.00|14,\"/>",
        "<Showdown player=\"Ann\" cards=\"Ah Ad\" pot_eq=\"0.5,0.6,0.7,0,0,0\"/>",
        "<Showdown player=\"Bob\" cards=\"Kc Kh\" pot_eq=\"0.2,0.2,0.1,0.4,0.5,0.6\"/>",
    };
    r->replay(hand(four, lines), 0, 0);
    r->moveForward();
    EXPECT_AMOUNT(r->potAmounts[0], 40.0);
    EXPECT_AMOUNT(r->potAmounts[1], 60.0);
    // What the entries leave of the pot, 160 - 40 - 60 = 60, goes to the next index. potCount
    // counts just the two entries.
    EXPECT_AMOUNT(r->potAmounts[2], 60.0);
    EXPECT_EQ(r->potCount, 2);
    EXPECT_TRUE(r->potTips[0].Contains("<b>Main Pot</b>")) << r->potTips[0];
    // Ann's first two shares of this pot show as 50% and 60%. The third, 0.7, appears as dashes
    // while only the flop is out.
    EXPECT_TRUE(r->potTips[0].Contains("<tr><td>Ann</td><td ALIGN=\"right\">50%</td><td ALIGN=\"right\">60%</td><td "
                                       "ALIGN=\"right\">--</td></tr>"))
        << r->potTips[0];
    EXPECT_TRUE(r->potTips[1].Contains("<b>Side Pot#1</b>")) << r->potTips[1];
    // The side pot of mask 14 (Bob, Cid, Dan) is drawn by the smallest of them: Bob.
    EXPECT_EQ(r->potSeats[1], 2);

    // One side pot only: "Side Pot"; one entry: "Player".
    const std::vector<std::string> single = {
        "<HandAction>", "<Cards type=\"Flop\" cards=\"2c 7d 9h\" pot=\"100\" sidepots=\"40.00|15,\"/>",
        "<Showdown player=\"Ann\" cards=\"Ah Ad\" pot_eq=\"0.5,0.6,0.7,0.1,0.1,0.1\"/>"};
    r->replay(hand(four, single), 0, 0);
    r->moveForward();
    EXPECT_TRUE(r->potTips[1].Contains("<b>Side Pot</b>")) << r->potTips[1];
    const std::vector<std::string> alone = {
        "<HandAction>", "<Cards type=\"Flop\" cards=\"2c 7d 9h\" pot=\"40\" sidepots=\"40.00|15,\"/>",
        "<Showdown player=\"Ann\" cards=\"Ah Ad\" pot_eq=\"0.5,0.6,0.7\"/>"};
    r->replay(hand(four, alone), 0, 0);
    r->moveForward();
    EXPECT_TRUE(r->potTips[0].Contains("<b>Player</b>")) << r->potTips[0];
}

TEST_F(GuiReplayerScript, DeadBlindsAndSpeeds)
{
    vnReplayer* r = makeReplayer();
    HandHistoryDatabase::hand_info base = hand(kThree, {"<HandAction>"});
    base.big_blind = 2.0;
    struct deadCase
    {
        const char* amount;
        const char* inplay;
        double pot;
    };
    // A live post counts as a bet up to the big blind of 2.00 and only the excess is dead: 3.00
    // puts 1.00 into the pot, 1.00 puts in nothing. A penalty goes into the pot whole.
    for (const deadCase& c : {deadCase{"3.00", "1", 1.0}, deadCase{"1.00", "0", 1.0}, deadCase{"1.00", "1", 0.0}})
    {
        HandHistoryDatabase::hand_info h = hand(kThree, {std::string("<Action street=\"PreFlop\" player=\"Cid\" type=\"Post DB\" amount=\"") +
                                                             c.amount + "\" stackafter=\"97\" streetbet=\"2\" inplay=\"" +
                                                             c.inplay + "\"/>",
                                                         "<HandAction>"});
        h.big_blind = 2.0;
        r->replay(h, 0, 0);
        EXPECT_NEAR(r->potAmounts[0], c.pot, 1e-9) << c.amount << " " << c.inplay;
        EXPECT_TRUE(logHas(messages(r), std::string("posts a ") + (std::string(c.inplay) == "1" ? "live" : "penalty")));
    }

    // The three periods fit 2750 ms less 250 ms for each unit of speed, with the speed held
    // between 0 and 10: 12 counts as 10, -3 as 0, and 5 gives 2750 - 1250 = 1500.
    r->setSpeed(12);
    EXPECT_EQ(r->playbackPeriod(), 250);
    r->setSpeed(-3);
    EXPECT_EQ(r->playbackPeriod(), 2750);
    r->setSpeed(5);
    EXPECT_EQ(r->playbackPeriod(), 1500);
    EXPECT_FALSE(r->isPlaying());
    r->play();
    EXPECT_TRUE(r->isPlaying());
    wxCommandEvent pause;
    r->btnPause(pause);
    EXPECT_FALSE(r->isPlaying());

    // Playback: a tick steps; at the end a tick stops and says so once.
    r->replay(hand(kThree, kBlindsAndFlop), 0, 0);
    SlotContainer slots;
    slots.addSlot(r->m_sigPlayEnded.connect(
        new Slot_0_MemFunc<GuiReplayerScript>(&r->m_sigPlayEnded, this, &GuiReplayerScript::ended)));
    r->play();
    // The timer event is built by hand and passed to the handler, so the test decides when a tick
    // comes and does not wait for the playback period.
    wxTimerEvent tick(r->playTimer);
    const int before = r->lineIndex;
    r->tmrPlayBack(tick);
    EXPECT_EQ(r->lineIndex, before + 1);
    EXPECT_EQ(m_ended, 0);
    r->moveEnd();
    r->tmrPlayBack(tick);
    EXPECT_EQ(m_ended, 1);
    EXPECT_FALSE(r->isPlaying());
}

// A street's notes appear only when a move ends on that street's line. Passing the line on the way
// to a later one must not show them.
TEST_F(GuiReplayerScript, StreetNotesShowOnlyWhenTheirLineIsLast)
{
    vnReplayer* r = makeReplayer();
    r->replay(hand(kThree, kBlindsAndFlop), 0, 0);
    Array<wxString> flop;
    flop.add("Flop Notes:");
    flop.add("c-bet <font color=\"red\">here</font> a<b and <b>bold</b>");
    r->flopNotes = flop;
    const int shown = r->shownNotes.getCount();
    r->moveToFlop();
    ASSERT_EQ(r->shownNotes.getCount(), shown + 1);
    EXPECT_TRUE(logHas(messages(r), "NOTE: c-bet <font color=\"red\">here&lt;/font> a<b and &lt;b>bold&lt;/b>"))
        << messages(r).back();
    // Stepping on shows nothing of the flop; End runs through the flop line without its notes.
    r->moveForward();
    EXPECT_EQ(r->shownNotes.getCount(), shown + 1);
    r->moveBegin();
    r->moveEnd();
    EXPECT_EQ(r->shownNotes.getCount(), shown + 1);
    // Back onto the flop line as the last one executed shows them again.
    r->moveToFlop();
    r->moveForward();
    r->moveBackward();
    // Three shows in all: the first jump to the flop, the second jump, and the Back that makes the
    // flop line the last one again.
    EXPECT_EQ(r->shownNotes.getCount(), shown + 3);

    // The function is static and needs no loaded hand. An opening span tag with its attribute is
    // kept, while a bracket that opens no tag is escaped.
    EXPECT_EQ(vnReplayer::escapeNoteLine("a<b"), "a&lt;b");
    EXPECT_EQ(vnReplayer::escapeNoteLine("<nothing here"), "&lt;nothing here");
    EXPECT_EQ(vnReplayer::escapeNoteLine("<span class=\"x\">y"), "<span class=\"x\">y");
}

TEST_F(GuiReplayerScript, EquitiesCountHiddenAndFaceDownCardsAsRandom)
{
    ReplayerOptions::showEquity(true);
    ReplayerOptions::showKnownHands(true);
    vnReplayer* r = makeReplayer();
    r->showKnownHoleCards(true);
    const std::vector<seat> three = {{"Ann", 1, 100, true, "Ah Ad"}, {"Bob", 2, 100, false, "Kc Kh"}, {"Cid", 3, 100}};
    r->replay(hand(three, {"<HandAction>"}), 0, 0);
    ASSERT_EQ(r->equityPlayers.getCount(), 3);
    const double aces = record(r, 1)->equity;
    const double kings = record(r, 2)->equity;
    const double random = record(r, 3)->equity;
    EXPECT_NEAR(aces + kings + random, 1.0, 0.02);
    EXPECT_GT(aces, 0.6);
    // The face-down player takes the last result: against AA and KK a random hand has little.
    EXPECT_LT(random, 0.2);
    EXPECT_GT(random, 0.01);

    // Hidden known cards count as a random hand; shown again, the exact figure comes back.
    r->setPlayerHideCards(2, true);
    r->calculateEquities();
    // A random hand is worth less than kings, and part of what Bob loses goes to Ann, so her
    // figure has to rise.
    EXPECT_LT(record(r, 2)->equity, kings);
    EXPECT_GT(record(r, 1)->equity, aces);
    r->setPlayerHideCards(2, false);
    r->calculateEquities();
    EXPECT_NEAR(record(r, 2)->equity, kings, 0.02);

    // One player with cards: no equity anywhere; the display switched off likewise.
    const std::vector<seat> one = {{"Ann", 1, 100, true, "Ah Ad"}};
    r->replay(hand(one, {"<HandAction>"}), 0, 0);
    EXPECT_EQ(record(r, 1)->extra, "");
    ReplayerOptions::showEquity(false);
    r->replay(hand(three, {"<HandAction>"}), 0, 0);
    EXPECT_TRUE(r->equityPlayers.isEmpty());
    EXPECT_EQ(record(r, 1)->extra, "");
    // Needed again for the Omaha hand, whose equities are read below.
    ReplayerOptions::showEquity(true);

    // Omaha Hi/Lo goes through the Omaha evaluator with four cards.
    const std::vector<seat> omaha = {{"Ann", 1, 100, true, "Ah 2d 3c Kd"}, {"Bob", 2, 100, false, "Kc Kh Qs Qd"},
                                     {"Cid", 3, 100, false, "9s 8s 7h 6h"}};
    r->replay(hand(omaha, {"<HandAction>", "<Cards type=\"Flop\" cards=\"4s 5d Jc\" pot=\"30\"/>"},
                   "$0.50/$1.00 PL", "Omaha Hi/Lo"),
              1, 0);
    EXPECT_EQ(r->numHoleCards, 4);
    double sum = 0;
    for (const vnPokerTable::table_player& p : r->players)
        sum += p.equity;
    EXPECT_GT(sum, 0.9);
    // Ann's ace and deuce with the 4 and 5 on the board lack one card for the best low, so a fair
    // share of the pot is hers.
    EXPECT_GT(record(r, 1)->equity, 0.3);
    ReplayerOptions::showKnownHands(false);
}

// Loading again must remove the old button windows and not just the list entries that refer to
// them, so both the list and the actual child windows are counted.
TEST_F(GuiReplayerScript, SecondThemeLoadReplacesTheButtons)
{
    vnReplayer* r = makeReplayer();
    EXPECT_EQ(r->themeButtons.getCount(), 9);
    r->load();
    EXPECT_EQ(r->themeButtons.getCount(), 9);
    // wxWidgets can put off destroying a window until the event loop runs, so pending events are
    // handled before the children are counted.
    pumpEvents(50);
    int buttons = 0;
    for (wxWindow* child : r->GetChildren())
        if (dynamic_cast<vnImageButton*>(child) && !child->IsBeingDeleted())
            ++buttons;
    EXPECT_EQ(buttons, 9);
    // Switching the buttons off hides them as well as making them inactive.
    r->enableButtons(false);
    EXPECT_FALSE(r->themeButtons[0].button->IsShown());
    EXPECT_FALSE(r->themeButtons[0].button->IsEnabled());
    r->enableButtons(true);
    EXPECT_TRUE(r->themeButtons[0].button->IsEnabled());
}
