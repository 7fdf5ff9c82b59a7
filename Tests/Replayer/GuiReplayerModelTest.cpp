// The replayer table's model: players, seat rotation, pots, boards, amounts and the
// expiry of action words, on a table in a hidden frame.

#include <wx/graphics.h>

#include "Core/DateFunctions.h"
#include "ReplayerTableFixture.h"

namespace
{
// Order is kept, so a value's index is its position in a seat mapping: ints({3, 0, 7, 0, 1}) puts
// seat 7 at position 2.
Array<int> ints(std::initializer_list<int> values)
{
    Array<int> result;
    for (int v : values)
        result.add(v);
    return result;
}

Array<wxString> texts(std::initializer_list<const char*> values)
{
    Array<wxString> result;
    for (const char* v : values)
        result.add(v);
    return result;
}
}

// Gives each test a table with one four-seat layout and plain-coloured pictures. The tests change
// the table through its setters and read many of its fields directly. Setters take a seat number
// while players is indexed by order of arrival, so the two must not be mixed up.
class GuiReplayerModel : public ReplayerTableFixture
{
protected:
    void SetUp() override
    {
        ReplayerTableFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // too; table then stays null.
        if (IsSkipped())
            return;
        image("bg.png", 400, 300, *wxBLUE);
        image("table.png", 400, 300, *wxGREEN);
        image("seat.png", 40, 20, *wxRED);
        std::string seats;
        // Stack positions run (10,100), (20,200), (30,300), (40,400), so a point read back tells
        // which layout position it came from.
        for (int k = 1; k <= 4; ++k)
            seats += "<seat><stack position=\"" + std::to_string(k * 10) + "," + std::to_string(k * 100) + "\"/></seat>";
        layout("<background>bg.png</background><table img=\"table.png\"/><seats><layout count=\"4\">" + seats +
               "</layout></seats>");
        table = makeTable(false);
    }

    vnPokerTable* table = nullptr;
};

TEST_F(GuiReplayerModel, SetPlayerReplacesTheSeatsPlayerAndMovesItToTheEnd)
{
    table->setPlayer(1, "Ann", 100);
    table->setPlayer(2, "Bob", 50);
    table->setPlayerBet(1, 4);
    // Ann's entry is dropped and Cid's appended, leaving Bob at index 0 and Cid at index 1. The
    // bet of 4 goes with Ann.
    table->setPlayer(1, "Cid", 70);
    ASSERT_EQ(table->players.getCount(), 2);
    EXPECT_EQ(table->players[0].name, "Bob");
    EXPECT_EQ(table->players[1].name, "Cid");
    EXPECT_DOUBLE_EQ(table->getPlayerBet(1), 0);
    EXPECT_DOUBLE_EQ(table->getPlayerStack(1), 70);

    // Unknown seats: setters do nothing, getters give 0 or false.
    table->setPlayerStack(9, 5);
    EXPECT_DOUBLE_EQ(table->getPlayerStack(9), 0);
    EXPECT_FALSE(table->getPlayerHideCards(9));

    // Giving hole cards turns the hide flag off again, so it is set first to make that change
    // visible.
    table->setPlayerHideCards(2, true);
    table->setPlayerHoleCards(2, texts({"As", "Kd"}));
    EXPECT_FALSE(table->getPlayerHideCards(2));
    // These two take an index in players, not a seat: 0 is Bob in seat 2, 1 is Cid in seat 1.
    EXPECT_TRUE(table->playerHasCards(0));
    EXPECT_TRUE(table->playerHasHoleCards(0));
    EXPECT_FALSE(table->playerHasCards(1));
    // Face-down cards count as cards but not as hole cards.
    table->setPlayerDownCards(1, true);
    EXPECT_TRUE(table->playerHasCards(1));
    EXPECT_FALSE(table->playerHasHoleCards(1));

    // Set by seat but read back as an index: Cid in seat 1 is index 1, and becomes index 0 once
    // Bob is removed. A seat nobody holds reads as -1.
    table->setActivePlayer(1);
    EXPECT_EQ(table->getActivePlayer(), 1);
    table->removePlayer(2);
    EXPECT_EQ(table->getActivePlayer(), 0);
    table->setActivePlayer(5);
    EXPECT_EQ(table->getActivePlayer(), -1);
}

TEST_F(GuiReplayerModel, EquitiesAndPotOddsTexts)
{
    table->setPlayer(3, "Ann", 100);
    table->setPlayerExtra(3, "ICM");
    // An equity this close to zero empties the text. It also wipes the "ICM" put there before,
    // since both share the extra field.
    table->setPlayerEquity(3, 0.000005);
    EXPECT_EQ(table->players[0].extra, "");
    table->setPlayerEquity(3, 0.5);
    EXPECT_EQ(table->players[0].extra, "50%");
    table->setPlayerEquity(3, -1);
    EXPECT_EQ(table->players[0].extra, "");

    struct Case
    {
        double pot, potToWin, toCall;
        const char* odds;
        const char* total;
        const char* oddsWithoutTotalFont;
    };
    // In the first row, 30 to win for 10 is 3.00:1, and 10 / (30 + 10) is 25%. Where "before" is
    // expected, the call must leave that text untouched.
    const Case cases[] = {
        {100, 30, 10, "Odds: 3.00:1 - 25%", "Pot: $100", "Pot: $100 Odds: 3.00:1 - 25%"},
        {100, 30, 0, "before", "Pot: $100", "Pot: $100"},
        {0, 0, 0, "", "before", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.odds);
        table->totalPotFont = wxFont(wxFontInfo(10));
        table->oddsText = "before";
        table->totalPotText = "before";
        table->setPotOdds(c.pot, c.potToWin, c.toCall);
        EXPECT_EQ(table->oddsText, c.odds);
        EXPECT_EQ(table->totalPotText, c.total);

        // Without a valid total font the pot total goes in front of the odds in oddsText, and
        // totalPotText is not touched.
        table->totalPotFont = wxFont();
        table->oddsText = "before";
        table->totalPotText = "before";
        table->setPotOdds(c.pot, c.potToWin, c.toCall);
        EXPECT_EQ(table->oddsText, c.oddsWithoutTotalFont);
        EXPECT_EQ(table->totalPotText, "before");
    }
}

TEST_F(GuiReplayerModel, AmountsInMoneyAndInBigBlinds)
{
    struct Case
    {
        double amount;
        bool inBB;
        const char* symbol;
        const char* text;
    };
    // With a big blind of 2, 5 chips give 2.50 BB and 4 give 2 BB: whole results drop their
    // decimals, and the currency symbol is not used in big blinds.
    const Case cases[] = {
        {0.25, false, "$", "$0.25"}, {1000000, false, "$", "$1,000,000"}, {1234.5, false, "$", "$1,234.50"},
        {100, false, "$", "$100"},   {5, true, "$", "2.50 BB"},           {4, true, "$", "2 BB"},
        {12.5, false, "", "12.50"},  {3000, false, "€", "€3,000"},
    };
    table->setBBValue(2);
    EXPECT_DOUBLE_EQ(table->getBBValue(), 2);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        table->setDisplayChipsInBB(c.inBB);
        // The euro sign takes several bytes in UTF-8, so it is converted explicitly instead of
        // through the current locale.
        table->setCurrencySymbol(wxString::FromUTF8(c.symbol));
        EXPECT_EQ(table->formatChips(c.amount), wxString::FromUTF8(c.text));
    }
}

TEST_F(GuiReplayerModel, BoardsGrowToTheIndexGiven)
{
    // The highest index comes first, so boards 0 and 1 have to be created empty to fill the gap.
    table->setBoard(texts({"As", "Kd", "2c"}), 2);
    ASSERT_EQ(table->boards.getCount(), 3);
    EXPECT_EQ(table->boards[0].getCount(), 0);
    EXPECT_EQ(table->boards[1].getCount(), 0);
    ASSERT_EQ(table->boards[2].getCount(), 3);
    EXPECT_EQ(table->boards[2][1], "Kd");
    Array<wxString> own = texts({"Ah"});
    table->setBoard(own, 0);
    own.add("Th"); // the table keeps a copy
    EXPECT_EQ(table->boards[0].getCount(), 1);
}

TEST_F(GuiReplayerModel, PreferredSeatRotation)
{
    struct Case
    {
        const char* name;
        // The seat number at each position, 0 where the position is unused.
        Array<int> mapping;
        // The position wanted for the hero, counted from 1; 0 means no preference.
        int preferred;
        int hero;
        // The rank of the preferred position among the used ones, counted from 1, or 0 when the
        // preference cannot be used. In the "gaps" row, position 5 is the third used one.
        int preferredOrdinal;
        // How many used positions each seat moves on, wrapping round at the end.
        int rotation;
        std::vector<std::pair<int, int>> seatToPosition;
    };
    // In the "gaps" row, positions 0, 2 and 4 hold seats 3, 7 and 1, ranked 0 to 2. Hero 3 must go
    // from rank 0 to rank 2, so the rotation is 2. Seat 7 goes to rank (1 + 2) % 3 = 0, position
    // 0. Seat 9 is not in the mapping, counts as rank 3 and lands on (3 + 2) % 3 = 2, position 4.
    const Case cases[] = {
        {"six seats, hero 4 to the first", ints({1, 2, 3, 4, 5, 6}), 1, 4, 1, 3, {{4, 0}, {5, 1}, {1, 3}, {3, 5}}},
        {"gaps", ints({3, 0, 7, 0, 1}), 5, 3, 3, 2, {{3, 4}, {7, 0}, {1, 2}, {9, 4}}},
        {"no preference", ints({1, 2, 3, 4, 5, 6}), 0, 4, 0, 0, {{4, 3}, {1, 0}, {6, 5}, {9, 0}}},
        {"preferred beyond the mapping", ints({1, 2}), 3, 2, 0, 0, {{2, 1}}},
        {"preferred on an empty position", ints({1, 0, 3}), 2, 3, 0, 0, {{3, 2}}},
        // A hero the mapping does not hold counts as seated after every used position.
        {"hero not seated", ints({1, 2, 3}), 1, 8, 1, 1, {{1, 1}, {3, 0}, {8, 1}}},
        {"empty mapping", Array<int>(), 1, 1, 0, 0, {{1, -1}}},
        {"no used position", ints({0, 0}), 1, 1, 0, 0, {{1, -1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        table->setSeatMapping(c.mapping);
        // Mapping and preference are set before the hero, because the rotation checked after
        // setHero depends on all three.
        table->preferredSeat = c.preferred;
        EXPECT_EQ(table->getPreferredSeat(), c.preferredOrdinal);
        table->setHero(c.hero);
        EXPECT_EQ(table->seatRotation, c.rotation);
        for (const auto& [seat, position] : c.seatToPosition)
            EXPECT_EQ(table->getRotatedSeat(seat), position) << "seat " << seat;
    }

    // The table keeps its own copy of the mapping.
    Array<int> mapping = ints({1, 2, 3});
    table->setSeatMapping(mapping);
    mapping[0] = 0;
    EXPECT_EQ(table->seatMapping[0], 1);
    EXPECT_EQ(table->usedSeatCount, 3);
}

TEST_F(GuiReplayerModel, ClearingAnAwardedPot)
{
    struct Case
    {
        const char* name;
        std::vector<double> pots;
        double amount;
        bool found;
        std::vector<double> after;
        const char* logged;
    };
    // An amount equal to the sum empties all slots, and one equal to a single pot empties that
    // slot. Otherwise a part is taken out of a pot that can cover it: 60 from the main pot's 100
    // leaves 40. Of two equal side pots the higher slot goes first. 140.0005 is too far from 140
    // to pass as the whole and exceeds each pot, so nothing changes.
    const Case cases[] = {
        {"side pot", {100, 40}, 40, true, {100, 0}, nullptr},
        {"all pots", {100, 40}, 140, true, {0, 0}, nullptr},
        {"split", {100, 40}, 60, true, {40, 40}, "split pot:0 adjust:60.00"},
        {"near the whole", {100, 40}, 140.0005, false, {100, 40}, "clearPot error can't find pot sized:140.00"},
        {"main pot only", {100, 40}, 100, true, {0, 40}, nullptr},
        {"higher of two equal side pots", {100, 40, 40}, 40, true, {100, 40, 0}, nullptr},
        {"nothing fits", {10, 5}, 30, false, {10, 5}, "clearPot error can't find pot sized:30.00"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        table->clearAllPots();
        for (size_t i = 0; i < c.pots.size(); ++i)
        {
            table->setPot(c.pots[i], static_cast<int>(i), "tip");
            table->potSeats[i] = static_cast<int>(i) + 1;
            table->potRects[i] = wxRect(1, 2, 3, 4);
        }
        // The log grows over the cases, so each one is measured against the count before its call.
        const size_t before = m_user->logged("vnPokerTable").size();
        EXPECT_EQ(table->clearPot(c.amount), c.found);
        for (size_t i = 0; i < c.after.size(); ++i)
            EXPECT_NEAR(table->potAmounts[i], c.after[i], 1e-9) << "slot " << i;
        const std::vector<wxString> lines = m_user->logged("vnPokerTable");
        if (c.logged)
        {
            ASSERT_EQ(lines.size(), before + 1);
            EXPECT_EQ(lines.back(), c.logged);
        }
        else
            EXPECT_EQ(lines.size(), before);
    }

    // An emptied slot loses its tooltip and rectangle but keeps its seat.
    table->clearAllPots();
    table->setPot(100, 0, "main");
    table->setPot(40, 1, "side");
    table->potSeats[1] = 4;
    table->clearPot(40);
    EXPECT_EQ(table->potTips[1], "");
    EXPECT_EQ(table->potRects[1], wxRect(0, 0, 0, 0));
    EXPECT_EQ(table->potSeats[1], 4);
    EXPECT_EQ(table->potTips[0], "main");
    table->setRake(3);
    // Clearing everything also resets the seat that clearPot left in place, but the rake is kept.
    table->clearAllPots();
    EXPECT_EQ(table->potSeats[1], 0);
    EXPECT_DOUBLE_EQ(table->rake, 3);
}

TEST_F(GuiReplayerModel, ActionWordsExpireAndTheTimerStops)
{
    table->setPlayer(1, "Ann", 10);
    table->setPlayer(2, "Bob", 10);
    table->setPlayer(3, "Cid", 10);
    // Taken before the call, so the expiry must lie at least 2000 past it however long the call
    // takes.
    const int before = vnxGetTime();
    table->setPlayerAction(1, "RAISE");
    EXPECT_TRUE(table->actionTimer.IsRunning());
    EXPECT_GE(table->players[0].actionExpiry, before + 2000);
    table->setPlayerAction(2, "CALL");

    // Fixed expiries and times passed in by hand keep these checks independent of the real clock.
    // The result counts the words pending when the call starts, including those it expires: at
    // 2000 both count and only RAISE goes, at 3500 CALL alone counts, at 4000 none is left.
    table->players[0].actionExpiry = 1000;
    table->players[1].actionExpiry = 3000;
    EXPECT_EQ(table->advanceTimer(2000), 2);
    EXPECT_EQ(table->players[0].action, "");
    EXPECT_EQ(table->players[0].actionExpiry, 0);
    EXPECT_EQ(table->players[1].action, "CALL");
    EXPECT_EQ(table->advanceTimer(3500), 1);
    EXPECT_EQ(table->players[1].action, "");
    EXPECT_EQ(table->advanceTimer(4000), 0);

    // The timer handler stops the timer on the first tick that finds nothing pending.
    wxTimerEvent tick(table->actionTimer);
    table->winTimer(tick);
    EXPECT_FALSE(table->actionTimer.IsRunning());

    // -1 expires every pending word at once; an unknown seat still starts the timer.
    table->setPlayerAction(1, "BET");
    table->setPlayerAction(3, "FOLD");
    EXPECT_EQ(table->advanceTimer(-1), 2);
    EXPECT_EQ(table->players[2].action, "");
    // Stopped by hand, so a running timer below can only come from the call for seat 7.
    table->actionTimer.Stop();
    table->setPlayerAction(7, "X");
    EXPECT_TRUE(table->actionTimer.IsRunning());
    table->actionTimer.Stop();

    // The video recorder's table never starts the timer.
    table->videoMode = true;
    table->setPlayerAction(1, "CHECK");
    EXPECT_FALSE(table->actionTimer.IsRunning());
    EXPECT_EQ(table->players[0].action, "CHECK");
    // No timer is running to expire the word here, so it is removed explicitly.
    table->clearPlayerActions();
    EXPECT_EQ(table->players[0].action, "");
    EXPECT_EQ(table->players[0].actionExpiry, 0);
}

TEST_F(GuiReplayerModel, CentrePointsPerSeatNumber)
{
    // Points are indexed by seat number minus one, so the unmapped seat 3 stays at (0, 0). The
    // others lie 35 below their stack position: seat 4 at position 3 gives (40, 400 + 35).
    table->setSeatMapping(ints({1, 2, 0, 4}));
    Array<wxPoint> points = table->getCenterPoints();
    ASSERT_EQ(points.getCount(), 4);
    EXPECT_EQ(points[0], wxPoint(10, 135));
    EXPECT_EQ(points[1], wxPoint(20, 235));
    EXPECT_EQ(points[2], wxPoint(0, 0));
    EXPECT_EQ(points[3], wxPoint(40, 435));

    // The points follow the mapping's own positions, not the preferred-seat rotation.
    table->preferredSeat = 1;
    table->setHero(4);
    points = table->getCenterPoints();
    EXPECT_EQ(points[3], wxPoint(40, 435));

    // A mapping shorter than the layout is logged and uses the positions it has.
    table->setSeatMapping(ints({2, 7}));
    // The array reaches to the highest seat number, 7, though only two seats are mapped. Seat 2
    // takes the layout's first position and seat 7 its second.
    points = table->getCenterPoints();
    ASSERT_EQ(points.getCount(), 7);
    EXPECT_EQ(points[1], wxPoint(10, 135));
    EXPECT_EQ(points[6], wxPoint(20, 235));
    EXPECT_EQ(points[0], wxPoint(0, 0));
    const std::vector<wxString> lines = m_user->logged("Replayer");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Error: Invalid Layout: seatmap=2, seatcnt=4");

    // Without a layout: no points.
    table->activeLayout = 5;
    EXPECT_EQ(table->getActiveLayout().count, 0);
    EXPECT_EQ(table->getCenterPoints().getCount(), 0);
}

TEST_F(GuiReplayerModel, ActionLogLines)
{
    // The line break goes between messages, not after each, so the first message after a clear
    // starts without one.
    table->addActionMessage("Ann raises");
    table->addActionMessage("Bob calls");
    EXPECT_EQ(table->actionLog->GetValue(), "Ann raises\nBob calls");
    table->clearActionMessages();
    EXPECT_EQ(table->actionLog->GetValue(), "");
    table->addActionMessage("NOTE: x");
    EXPECT_EQ(table->actionLog->GetValue(), "NOTE: x");
}
