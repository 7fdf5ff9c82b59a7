// The walk over the stored hand text, seen through a formatter that records its calls.

#include <vector>

#include "HandViewsFixture.h"

namespace
{
// Turns formatter callbacks into lines of text, so that a test can compare the exact sequence the
// walk produces. The helper walk() passes a recorder to parseUsing and returns the recorded lines,
// which tests compare whole, search with contains and indexOf, or read from the end. Many
// callbacks record just the player or the cards, so amounts that do not appear in a line are not
// checked by these tests.
class Recorder : public vnHandFormatter::HandFormatter
{
public:
    Recorder() : HandFormatter(wxString()) {}
    std::vector<wxString> calls;
    void add(const wxString& call) { calls.push_back(call); }
    // %g drops trailing zeros, so 10.0 is written as 10, and an empty array gives "[]".
    static wxString list(const Array<double>& values)
    {
        wxString text = "[";
        for (int i = 0; i < values.getCount(); ++i)
            text += (i ? "," : "") + wxString::Format("%g", values[i]);
        return text + "]";
    }

    wxString getResult() override { return wxString(); }
    void onSite(wxString s) override { add("onSite(" + s + ")"); }
    void onGame(wxString g, wxString t, wxString l, int n, double u) override
    {
        // The base version runs first, so that bb shows the big blind as it stands after the base
        // class has handled the game.
        HandFormatter::onGame(g, t, l, n, u);
        add(wxString::Format("onGame(%s,%s,%s,%d,%s) bb=%s", g, t, l, n, wxString::Format("%g", u),
                             wxString::Format("%g", bigBlind)));
    }
    void onPlayer(wxString name, int seat, int position, bool winner, bool hero, double chips, wxString f1,
                  wxString f2, bool sb) override
    {
        // Flags print as 0 or 1. FromCDouble gives two decimals with a point in every locale, so
        // 10 chips read 10.00 on any machine.
        add(wxString::Format("onPlayer(%s,%d,%d,%d,%d,%s,%s,%s,%d)", name, seat, position, winner, hero,
                             wxString::FromCDouble(chips, 2), f1, f2, sb));
    }
    void onStartingPot(double a) override { add("onStartingPot(" + wxString::FromCDouble(a, 2) + ")"); }
    void onPostAnte(wxString p, bool ai, double a) override
    {
        add(wxString::Format("onPostAnte(%s,%d,%s)", p, ai, wxString::FromCDouble(a, 2)));
    }
    void onAntes(int n, double a) override { add(wxString::Format("onAntes(%d,%s)", n, wxString::FromCDouble(a, 2))); }
    void onPostSmallBlind(wxString p, bool, double) override { add("onPostSmallBlind(" + p + ")"); }
    void onPostBigBlind(wxString p, bool, double) override { add("onPostBigBlind(" + p + ")"); }
    void onPostDeadBlind(wxString p, bool, double) override { add("onPostDeadBlind(" + p + ")"); }
    void onStraddle(wxString p, bool, double) override { add("onStraddle(" + p + ")"); }
    void onPayout(wxString p, double, double) override { add("onPayout(" + p + ")"); }
    void onJackpotContribution(wxString p, double) override { add("onJackpotContribution(" + p + ")"); }
    void onBlindsPosted() override { add("onBlindsPosted"); }
    void onRaise(wxString p, bool, double) override { add("onRaise(" + p + ")"); }
    void onCall(wxString p, bool, double) override { add("onCall(" + p + ")"); }
    void onBet(wxString p, bool, double) override { add("onBet(" + p + ")"); }
    void onFold(wxString p) override { add("onFold(" + p + ")"); }
    void onCheck(wxString p) override { add("onCheck(" + p + ")"); }
    void onPreflop(wxString c, wxString p, double) override { add("onPreflop(" + c + "," + p + ")"); }
    // The number kept is the board's run: 0 for the first board, 1 for the second, 2 for the
    // third. The turn and river lines follow the same pattern.
    void onFlop(wxString c, int, int b, double) override { add(wxString::Format("onFlop(%s,%d)", c, b)); }
    void onTurn(wxString c, int, int b, double) override { add(wxString::Format("onTurn(%s,%d)", c, b)); }
    void onRiver(wxString c, int, int b, double) override { add(wxString::Format("onRiver(%s,%d)", c, b)); }
    wxString formatEquity(double) override { return wxString(); }
    void onNote(const wxString& t) override { add("onNote(" + t + ")"); }
    void onShowdown(wxString p, wxString, bool, const Array<double>& e, const Array<double>& e2,
                    const Array<double>& sizes, const Array<double>& pe, const Array<double>& pe2, int n) override
    {
        // The five lists keep the order of the parameters, and the final count closes the line.
        // The cards and the flag are left out.
        add(wxString::Format("onShowdown(%s,%s,%s,%s,%s,%s,%d)", p, list(e), list(e2), list(sizes), list(pe),
                             list(pe2), n));
    }
    void onWinner(wxString p, double, double) override { add("onWinner(" + p + ")"); }
    void onRake(double r) override { add("onRake(" + wxString::FromCDouble(r, 2) + ")"); }
    void onMessage(const wxString& p, const wxString& t) override { add("onMessage(" + p + "," + t + ")"); }
    void onFooter(const wxString& t) override { add("onFooter(" + t + ")"); }
    void onRunItTimes(int n) override { add(wxString::Format("onRunItTimes(%d)", n)); }
};

std::vector<wxString> walk(const wxString& hand)
{
    // The plain pointer is kept because the list of calls exists only on the recorder, not on its
    // base class. The smart pointer owns the object, so the list is copied out before it goes out
    // of scope.
    auto* recorder = new Recorder;
    SmartPointer<vnHandFormatter::HandFormatter> formatter(recorder);
    vnHandFormatter::parseUsing(hand, formatter);
    return recorder->calls;
}

bool contains(const std::vector<wxString>& calls, const wxString& call)
{
    for (const wxString& c : calls)
        if (c == call)
            return true;
    return false;
}

// Gives the first match, or -1 when the call was never made. A comparison of two positions
// therefore has to rule out -1 for the smaller side.
int indexOf(const std::vector<wxString>& calls, const wxString& call)
{
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i] == call)
            return static_cast<int>(i);
    return -1;
}

// Produces exactly two calls, onSite and onGame, and so tests that start with it drop them through
// begin() + 2. The hand element stays open, which lets each test append its own elements.
const char* const kHeader = "<Hand site=\"Room\" hand_no=\"42\" date=\"2024/01/02 10:00:00\" allins=\"0\">"
                            "<Table type=\"Cash\"/><Game type=\"Holdem\" limit=\"$0.25/$0.50 NL\"/>";
} // namespace

class HandWalk : public HandViewsSettings
{
};

TEST_F(HandWalk, ElementsOnOneLineBecomeLinesAndBlankLinesVanish)
{
    const auto calls = walk(wxString(kHeader) +
                            "<Player name=\"Ann\" seat=\"1\" position=\"0\" chips=\"10\"/><Player name=\"Bob\" "
                            "seat=\"2\" position=\"8\" chips=\"20\"/>\n\n\n<Action player=\"Ann\" type=\"fold\"/>");
    // The 2 in onGame is the number of players, although their own calls come later, so the walk
    // has to count them before it reports the game. The fold is the first voluntary action, which
    // puts onBlindsPosted directly before it.
    const std::vector<wxString> expected = {"onSite(Room)",
                                            "onGame(Holdem,Cash,$0.25/$0.50 NL,2,1) bb=1",
                                            "onPlayer(Ann,1,0,0,0,10.00,,,0)",
                                            "onPlayer(Bob,2,8,0,0,20.00,,,0)",
                                            "onBlindsPosted",
                                            "onFold(Ann)"};
    EXPECT_EQ(expected, calls);
}

TEST_F(HandWalk, SiteFoundThroughItsLegacyNameGivesAnEmptyOnSite)
{
    // The header scan finds "Site" for the notes, the hand line's own "site" is empty.
    auto* recorder = new Recorder;
    SmartPointer<vnHandFormatter::HandFormatter> formatter(recorder);
    vnHandFormatter::parseUsing("<Hand hand_no=\"1\">\n<Table type=\"Cash\"/>\n<Extra Site=\"Legacy\"/>", formatter);
    // Stops the test before calls[0] is read from an empty list.
    ASSERT_FALSE(recorder->calls.empty());
    EXPECT_EQ("onSite()", recorder->calls[0]);
}

TEST_F(HandWalk, AntesWithOnePlayerLeftWithoutChips)
{
    const auto calls = walk(wxString(kHeader) +
                            "<Action player=\"Ann\" type=\"Post Ante\" amount=\"1\" stackafter=\"9\"/>"
                            "<Action player=\"Bob\" type=\"Post Ante\" amount=\"1\" stackafter=\"0\"/>"
                            "<Action player=\"Cid\" type=\"Post Ante\" amount=\"1\" stackafter=\"5\"/>"
                            "<Action player=\"Dee\" type=\"Post Ante\" amount=\"1\" stackafter=\"x\"/>");
    const std::vector<wxString> tail(calls.begin() + 2, calls.end());
    // Ann and Cid have chips left, so they share one call with the ante per player, 1.00, and not
    // the sum of 2.00. Bob has 0 left and gets his own all-in call, which follows the group
    // although he posted between them. Dee's stack is not a number, so she appears in neither.
    const std::vector<wxString> expected = {"onAntes(2,1.00)", "onPostAnte(Bob,1,1.00)"};
    EXPECT_EQ(expected, tail);
}

TEST_F(HandWalk, AnteOfTheLimitTextAndBigBlindOfTheGame)
{
    // The ante named in the limit text wins over the posted one: 0.05 is reported, not 0.10. The
    // big blind of 0.5 comes from the same text, while the unit passed to onGame stays 1.
    const auto calls = walk("<Hand site=\"Room\"><Table type=\"Cash\"/><Game type=\"Holdem\" limit=\"0.25/0.50 NL Ante "
                            "0.05\"/><Action player=\"Ann\" type=\"Post Ante\" amount=\"0.10\" stackafter=\"3\"/>");
    EXPECT_TRUE(contains(calls, "onGame(Holdem,Cash,0.25/0.50 NL Ante 0.05,0,1) bb=0.5"));
    EXPECT_TRUE(contains(calls, "onAntes(1,0.05)"));
}

TEST_F(HandWalk, BigBlindUnitFromTheTextOnlyWithChipsInBigBlinds)
{
    // This limit text has no stakes, so the game's big_blind attribute is the one source for the
    // unit. With chips shown in big blinds it gives 40; with the switch off, the second walk falls
    // back to 1.
    const wxString hand = "<Hand site=\"Room\"><Table type=\"Tournament\"/><Game type=\"Holdem\" limit=\"NL\" "
                          "big_blind=\"40\"/>";
    EXPECT_TRUE(contains(walk(hand), "onGame(Holdem,Tournament,NL,0,40) bb=40"));
    set("DisplayChipsInBB", false);
    EXPECT_TRUE(contains(walk(hand), "onGame(Holdem,Tournament,NL,0,1) bb=1"));
}

TEST_F(HandWalk, OnlyTheFirstVoluntaryActionEndsTheForcedBets)
{
    const auto calls =
        walk(wxString(kHeader) + "<Action player=\"A\" type=\"Post SB\"/><Action player=\"B\" type=\"Post BB\"/>"
                                 "<Action player=\"C\" type=\"Post DB\"/><Action player=\"D\" type=\"Straddle\"/>"
                                 "<Action player=\"E\" type=\"JackpotContrib\"/><Action player=\"F\" type=\"returned\"/>"
                                 "<Action player=\"A\" type=\"fold\"/><Action player=\"B\" type=\"raise\"/>");
    const std::vector<wxString> tail(calls.begin() + 2, calls.end());
    // The blinds, the straddle and the jackpot contribution do not end the forced bets, and the
    // returned bet gives no call at all. A's fold triggers onBlindsPosted, and B's raise after it
    // does not trigger it again.
    const std::vector<wxString> expected = {"onPostSmallBlind(A)", "onPostBigBlind(B)", "onPostDeadBlind(C)",
                                            "onStraddle(D)",       "onJackpotContribution(E)",
                                            "onBlindsPosted",      "onFold(A)",
                                            "onRaise(B)"};
    EXPECT_EQ(expected, tail);
}

TEST_F(HandWalk, BoardsDealtTwiceAndThreeTimesAreAnnouncedOnce)
{
    const wxString twice = wxString(kHeader) + "<Cards type=\"Flop\" cards=\"Ah Kh Qh\" run2x=\"0\"/>"
                                               "<Cards type=\"Turn\" cards=\"2c\" run2x=\"0\"/>"
                                               "<Cards type=\"Flop\" cards=\"As Ks Qs\" run2x=\"1\"/>"
                                               "<Cards type=\"Turn\" cards=\"3c\" run2x=\"1\"/>";
    const auto calls = walk(twice);
    const std::vector<wxString> tail(calls.begin() + 2, calls.end());
    // The announcement comes before the first card element with a new run number. The second turn
    // carries the same number as the flop before it, so it adds none. The first board, numbered 0,
    // is not announced.
    const std::vector<wxString> expected = {"onFlop(Ah Kh Qh,0)", "onTurn(2c,0)", "onRunItTimes(1)",
                                            "onFlop(As Ks Qs,1)", "onTurn(3c,1)"};
    EXPECT_EQ(expected, tail);

    // The text of the two boards has no closing tag, so a third board can simply be added to it.
    // The new number 2 brings its own announcement without repeating the first.
    const auto thrice = walk(twice + "<Cards type=\"Flop\" cards=\"Ad Kd Qd\" run2x=\"2\"/>"
                                     "<Cards type=\"River\" cards=\"4c\" run2x=\"2\"/>");
    EXPECT_EQ(1, std::count(thrice.begin(), thrice.end(), wxString("onRunItTimes(1)")));
    EXPECT_EQ(1, std::count(thrice.begin(), thrice.end(), wxString("onRunItTimes(2)")));
    // The count above guarantees that the left side is found. A missing flop would give -1 on the
    // right and fail the comparison.
    EXPECT_LT(indexOf(thrice, "onRunItTimes(2)"), indexOf(thrice, "onFlop(Ad Kd Qd,2)"));
}

TEST_F(HandWalk, EquityListsOfThreeAndSixValuesAndOthersEmpty)
{
    const wxString base = wxString(kHeader) + "<Player name=\"Ann\" position=\"0\"/>";
    // The showdown is the last element of the hand, so its record is the last call. The other
    // lists stay the same in every case: an entry that is not a number becomes -1 and keeps its
    // place, and an empty attribute gives an empty list.
    auto showdown = [&](const char* equity) {
        const auto calls = walk(base + "<Showdown player=\"Ann\" cards=\"Ah Ad\" equity=\"" + equity +
                                "\" pot_size=\"10,4\" pot_eq=\"0.5,0.6,0.7,x\" potRunIt2x_eq=\"\"/>");
        return calls.back();
    };
    // Three values fill the first list, and six are split in order into three and three. Four or
    // five fit neither form, so both lists stay empty instead of being partly filled. The pot
    // equities are not bound to these lengths: their four entries are kept.
    EXPECT_EQ("onShowdown(Ann,[0.2,0.4,0.6],[],[10,4],[0.5,0.6,0.7,-1],[],0)", showdown("0.2,0.4,0.6"));
    EXPECT_EQ("onShowdown(Ann,[0.1,0.2,0.3],[0.4,0.5,0.6],[10,4],[0.5,0.6,0.7,-1],[],0)",
              showdown("0.1,0.2,0.3,0.4,0.5,0.6"));
    EXPECT_EQ("onShowdown(Ann,[],[],[10,4],[0.5,0.6,0.7,-1],[],0)", showdown("0.1,0.2,0.3,0.4"));
    EXPECT_EQ("onShowdown(Ann,[],[],[10,4],[0.5,0.6,0.7,-1],[],0)", showdown("0.1,0.2,0.3,0.4,0.5"));
}

TEST_F(HandWalk, PaidOutWinnerGivesOnlyTheRake)
{
    const auto calls = walk(wxString(kHeader) + "<Payout player=\"Ann\" amount=\"5\" fee=\"0.1\"/>"
                                                "<Winner player=\"Ann\" amount=\"100\" rake=\"0.5\"/>"
                                                "<Winner player=\"Bob\" amount=\"3\" rake=\"0\"/>");
    const std::vector<wxString> tail(calls.begin() + 2, calls.end());
    // Ann already has a payout, so her winner element adds no onWinner and only its rake of 0.50
    // is reported. Bob has none, so he is reported as a winner, and his rake of 0 gives no onRake.
    const std::vector<wxString> expected = {"onPayout(Ann)", "onRake(0.50)", "onWinner(Bob)"};
    EXPECT_EQ(expected, tail);
}

TEST_F(HandWalk, JackpotFooterOnlyAboveTheThreshold)
{
    set("DisplayChipsInBB", false);
    // A footer, when there is one, follows the game call, so the last call tells whether it was
    // written.
    auto footer = [](const char* bbj) {
        const auto calls = walk(wxString("<Hand site=\"Room\" bbj=\"") + bbj +
                                "\"><Table type=\"Cash\"/><Game type=\"Holdem\" limit=\"$1/$2 NL\"/>");
        return calls.back();
    };
    // 0.0001 is too small to count, which leaves onGame as the last call. 1.5 is written with two
    // decimals and without a currency sign.
    EXPECT_EQ("onGame(Holdem,Cash,$1/$2 NL,0,1) bb=1", footer("0.0001"));
    EXPECT_EQ("onFooter(1.50 was deducted from the pot for the jackpot.)", footer("1.5"));
}

TEST_F(HandWalk, MessagesAndStartingPotAndLegacyRecords)
{
    // The older element and attribute names lead to the same calls as the current ones. The ante
    // in the limit text gives no onAntes because nobody posts one, and a jackpot of 0 gives no
    // footer.
    const auto calls = walk("<VN3Hand Site=\"OldRoom\" Date=\"2010/01/01 10:00:00\"/>"
                            "<HandInfo GameType=\"Holdem\" TableType=\"Cash\" Limit=\"$1/$2 NL Ante 0.5\" Allins=\"2\" "
                            "bbj=\"0\"/><StartingPot amount=\"3\"/><Message player=\"Ann\" text=\"hi &amp; bye\"/>");
    // The message text is passed on as stored: the escaped ampersand is not decoded by the walk,
    // so a formatter receives it still escaped.
    const std::vector<wxString> expected = {"onSite(OldRoom)", "onGame(Holdem,Cash,$1/$2 NL Ante 0.5,0,1) bb=1",
                                            "onStartingPot(3.00)", "onMessage(Ann,hi &amp; bye)"};
    EXPECT_EQ(expected, calls);
}
