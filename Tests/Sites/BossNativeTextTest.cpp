// The Boss Media client's native text hands through the site the program registers:
// limits of euro cash and tournament hands, amounts in cents at cash tables, hand numbers,
// the placeholder hand number of a hand-start line without one, blinds with and without
// a type, hole and shown cards, rake and jackpot lines.
#include <gtest/gtest.h>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Boss/BossHandHistory.h"
#include "Sites/Boss/BossNativeTextReader.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"

using SiteTestKit::EventCase;

namespace
{
SiteTestKit::Source boss()
{
    CurrencyManager::m_inst.init();
    return SiteTestKit::Source::site(BossHandHistory::SITE_ID, SiteTestKit::Feed::siteFeeder);
}

// The start line's time is one second before that of the player lines. The expected onHandBegin
// events carry 05:54:28, so a hand takes its time from the player lines.
std::string start(const std::string& hand, const std::string& fields)
{
    return "20110503055427;Hand: " + hand + " started on Table - Name: table-Oslo - " + fields + "\n";
}

const std::string kEuroCash = "Type: CASH - Currency: EUR - Game Type: TEXASHOLDEM - Limit Type: NOLIMIT - Stakes: 25/50 - Max: 6";

// Seats count from 0 in the text and from 1 in the events, so Ann's seat 0 is reported as 1. Her
// 1000 cents become 10, and "Dealer: Y" raises onSeatButton for her seat.
const std::string kSeats = "20110503055428;Player: Ann - Seat: 0 - Amount: 1000 - Dealer: Y\n"
                           "20110503055428;Player: Bob - Seat: 1 - Amount: 2000 - Dealer: N\n";
// Typed blinds keep their kind. Blinds without a type, or with type 0, become dead blinds and are
// reported after the typed ones, even when they stand before the big blind in the text.
const std::string kBlinds = "Player Ann paid Small Blind of 25 type 1\nPlayer Bob paid Big Blind of 50 type 2\n";
// The end line names hand 12-34 whichever hand the row began, so rows with another number show
// that the number of the start line is the one used.
const std::string kEnd = "Player Bob Folds\nPlayer Ann makes a Win of 75 winning\n20110503055500;Hand: table-12-34 ended\n\n";
}

// Hand numbers are cut down to their numeric parts: "table-12-34" gives 12-34, "5555.hand.2" gives
// 5555-2 and "abc-77" gives 77. Without a number in the start line the hand begins under
// 999999999-999, and onHandNumber corrects it when the end line is read.
TEST(BossNativeText, Hands)
{
    // Cleo's two blinds of 10 and 20 are reported as one dead blind of 0.3. The two rake lines add
    // up to 0.1, while of the jackpot lines the later one stands, 0.2 and not 0.3. The pot at the
    // end is the win plus the rake, 3.2 + 0.1 = 3.3. Shown cards come out last first, so As Kd is
    // reported as [Kd As].
    const std::string wholeHand =
        start("table-12-34", kEuroCash) + kSeats + kBlinds +
        "Player Cleo pays Blind of 10\nPlayer Cleo pays Blind of 20 type 0\n"
        "Dealt to Player: Ann Card{6583} Card{KD}\n"
        "Player Ann makes a Raise of 150\nPlayer Bob makes a Call of 100\n"
        "Community Card Dealt Card{2c} Card{7D} Card{Th}\n"
        "Player Bob makes a Check\nPlayer Ann places a Bet of 200\nPlayer Bob Folds\n"
        "Player Ann makes a Win of 320 winning\nTable Rake of 5 has been taken\nTable Rake of 5 has been taken\n"
        "Jackpot Contribution 10\nJackpot Contribution 20\n"
        "Player Ann Shows Card{6583} Card{Kd}\n"
        "20110503055500;Hand: table-12-34 ended\n\n";
    // Rows may list only the events they are about; a separate name list covers kinds such as
    // onDownCards that must not occur. Tournament amounts stay in chips, so 150 remains 150.
    // Without a tournament id the number is made from the date and the first part of the hand
    // number, 20110503-889; an id in the text, such as 4711, is used as it is. Bob's five shown
    // cards lose the three on the board, which leaves Qs Js, reported as [Js Qs].
    SiteTestKit::expectEvents(
        boss(),
        {
            {"a euro cash hand end to end", wholeHand,
             {"onHandBegin('12-34', 2011-05-03 05:54:28, 0x10102)",
              "onHandInfo('Holdem', 'Cash', 'Oslo', '\u20ac0.50 NL', '\u20ac0.50 NL', '', 0)",
              "onPlayerInfo(1, 'Ann', 10, 0, false, '', 0)", "onSeatButton(1)",
              "onPlayerInfo(2, 'Bob', 20, 0, false, '', 0)",
              "onBlindPostSmall('Ann', 0.25, 0)", "onBlindPostBig('Bob', 0.5, 0)", "onBlindPostDead('Cleo', 0.3)",
              "onHandInfo('Holdem', 'Cash', 'Oslo', '\u20ac0.50 NL (2 max)', '\u20ac0.50 NL', '', 0)",
              "onActionBegin(0)", "onDownCards('Ann', [As Kd], true)",
              "onPreflopAction('Ann', raise, 1.5, false, 0x10102)", "onPreflopAction('Bob', call, 1, false, 0x10102)",
              "onFlop('2c', '7d', 'Th', 0)",
              "onFlopAction('Bob', check, 0, false, 0x10102)", "onFlopAction('Ann', bet, 2, false, 0x10102)",
              "onFlopAction('Bob', fold, 0, false, 0x10102)",
              "onActionEnd()", "onWinner('Ann', 3.2, false, false, -1)",
              "onShowdown('Ann', [Kd As], false)",
              "onHandEnd(3.3, 0.1, false, 0.2)"}},
            {"a pot-limit euro cash limit",
             start("5555.hand.2", "Type: CASH - Currency: EUR - Game Type: OMAHAHILO - Limit Type: POTLIMIT - Stakes: 100/200 - Max: 6") +
                 kSeats + kBlinds + kEnd,
             {"onHandBegin('5555-2', 2011-05-03 05:54:28, 0x10102)",
              "onHandInfo('Omaha Hi/Lo', 'Cash', 'Oslo', '\u20ac2 PL Hi/Lo', '\u20ac2 PL Hi/Lo', '', 0)",
              "onHandInfo('Omaha Hi/Lo', 'Cash', 'Oslo', '\u20ac2 PL Hi/Lo (2 max)', '\u20ac2 PL Hi/Lo', '', 0)"}},
            {"another currency keeps its stakes; the hand number after the last '-'",
             start("abc-77", "Type: CASH - Currency: USD - Game Type: TEXASHOLDEM - Limit Type: NOLIMIT - Stakes: 25/50 - Max: 6") +
                 kSeats + kBlinds + kEnd,
             {"onHandBegin('77', 2011-05-03 05:54:28, 0x10102)",
              "onHandInfo('Holdem', 'Cash', 'Oslo', '25/50', '25/50', '', 0)",
              "onHandInfo('Holdem', 'Cash', 'Oslo', '25/50 (2 max)', '25/50', '', 0)"}},
            {"a sit-and-go without a tournament id: amounts in chips, numbered by the date and table",
             start("table-889-12", "Type: SITANDGO - Currency: EUR - Game Type: OMAHA - Limit Type: NOLIMIT - Stakes: 100/200 - Max: 6") +
                 "20110503055428;Player: Ann - Seat: 3 - Amount: 150 - Dealer: N\n" + kBlinds + kEnd,
             {"onHandBegin('889-12', 2011-05-03 05:54:28, 0x10102)",
              "onHandInfo('Omaha Hi', 'Tournament', 'Oslo', '\u20ac200 NL', '\u20ac200 NL', '20110503-889', 0)",
              "onPlayerInfo(4, 'Ann', 150, 0, false, '', 0)",
              "onHandInfo('Omaha Hi', 'Tournament', 'Oslo', '\u20ac200 NL (2 max)', '\u20ac200 NL', '20110503-889', 0)"}},
            {"a tournament id of its own",
             start("table-1-2", "Type: SCHEDULED - Currency: EUR - Game Type: TEXASHOLDEM - Limit Type: NOLIMIT - Stakes: 100/200 - Tournament Id: 4711") +
                 kSeats + kBlinds + kEnd,
             {"onHandInfo('Holdem', 'Tournament', 'Oslo', '\u20ac200 NL', '\u20ac200 NL', '4711', 0)",
              "onHandInfo('Holdem', 'Tournament', 'Oslo', '\u20ac200 NL (2 max)', '\u20ac200 NL', '4711', 0)"}},
            {"a hand-start line without a hand number gets it from the end line",
             "started on Table - Name: table-Oslo - " + kEuroCash + "\n" + kSeats + kBlinds +
                 "Player Bob Folds\nPlayer Ann makes a Win of 75 winning\n20110503055500;Hand: 5555.hand.2 ended\n\n",
             {"onHandBegin('999999999-999', 2011-05-03 05:54:28, 0x10102)", "onHandNumber('5555-2')",
              "onHandEnd(0.75, 0, false, 0)"}},
            {"two small blinds in reverse order; untyped blinds become dead blinds",
             start("table-12-34", kEuroCash) + kSeats +
                 "Player Ann paid Small Blind of 25 type 1\nPlayer Cleo paid Small Blind of 10 type 1\n"
                 "Player Dan pays Blind of 40\nPlayer Bob paid Big Blind of 50 type 2\n" + kEnd,
             {"onBlindPostSmall('Cleo', 0.1, 0)", "onBlindPostSmall('Ann', 0.25, 0)", "onBlindPostBig('Bob', 0.5, 0)",
              "onBlindPostDead('Dan', 0.4)"}},
            {"hidden and three-card holes raise nothing",
             start("table-12-34", kEuroCash) + kSeats + kBlinds +
                 "Dealt to Player: Ann Card{XX} Card{XX}\nDealt to Player: Ann Card{As} Card{Kd} Card{Qh}\n" + kEnd,
             {}, {"onDownCards"}},
            {"seven shown cards on hand: the two hole cards not on the board, last first",
             start("table-12-34", kEuroCash) + kSeats + kBlinds +
                 "Community Card Dealt Card{2c} Card{7d} Card{Th}\nPlayer Bob Folds\n"
                 "Player Ann makes a Win of 75 winning\n"
                 "Player Ann Shows On Hand Card{As} Card{Kd} Card{2c} Card{7d} Card{Th} Card{3s} Card{4s}\n"
                 "Player Bob Shows Card{Qs} Card{Js} Card{2c} Card{7d} Card{Th}\n"
                 "Player Bob Mucks Card{Qs} Card{Js}\n"
                 "20110503055500;Hand: table-12-34 ended\n\n",
             {"onShowdown('Ann', [Kd As], false)", "onShowdown('Bob', [Js Qs], false)", "onShowdown('Bob', [Js Qs], true)"}},
            {"an unknown game begins no hand",
             start("table-12-34", "Type: CASH - Currency: EUR - Game Type: STUD - Limit Type: NOLIMIT - Stakes: 25/50 - Max: 6") +
                 kSeats,
             {"onWarning('{FILE}Unknown gametype:STUD', false)", "onWarning('{FILE}Unknown gametype:STUD', false)"},
             {"onWarning", "onHandBegin"}},
            {"a hand cut off by the next hand",
             start("table-12-34", kEuroCash) + kSeats + kBlinds + "Player Ann makes a Call of 25\n" +
                 start("table-12-35", kEuroCash) + kSeats + kBlinds + kEnd,
             {"onHandBegin('12-34', 2011-05-03 05:54:28, 0x10102)", "onError('Unexpected end of hand (Hand #12-34)')",
              "onHandBegin('12-35', 2011-05-03 05:54:28, 0x10102)"}},
        });
}

TEST(BossNativeText, CardTexts)
{
    Array<wxString> cards;
    for (const char* c : {"6583", "8888", "As", "KD", "XX", "7h"})
        cards.add(c);
    // Works on the array in place and keeps its length and order. 6583 becomes As, 8888 becomes XX
    // and the suit of KD is put in lower case, while As, XX and 7h are already in final form and
    // must stay as they are.
    BossNativeTextReader::fixupCards(cards);
    EXPECT_EQ(ParseEventRecorder::formatCards(cards).utf8_string(), "[As XX As Kd XX 7h]");
}
