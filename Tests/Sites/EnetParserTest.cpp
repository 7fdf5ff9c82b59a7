// The Enet parser as tables of text in, parse events out: limit texts, hand flags,
// heads-up tournament matches, straddles, skipped streets, jackpots, hand ends, the import
// cut-off, recognition, and the record helpers of the module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Common/SiteText.h"
#include "Sites/Enet/EnetHandHistory.h"
#include "Sites/Enet/EnetHandHistoryFeeder.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"

namespace
{
using namespace SiteTestKit;

// The euro sign as its three UTF-8 bytes. Keeping it in its own string matters, because a hex
// escape takes in any hex digits after it, so the last byte written directly before "50" would be
// read as one longer escape.
const std::string kEuro = "\xE2\x82\xAC";

// Hands over a factory instead of a parser, so a new EnetHandHistory can be made whenever one is
// needed. The shared currency table is set up first.
Source enet()
{
    CurrencyManager::m_inst.init();
    return Source::parser([] { return SmartPointer<HandHistory>(new EnetHandHistory()); });
}

// The text stops after the seat count, so a case must add players itself. The tournament line
// appears only for a non-empty number, and " UTC" is appended to the date, so callers pass it
// without a zone. The default number is the "1" in messages ending "(Hand #1)".
std::string head(const std::string& limits, const std::string& table, int seats, const std::string& game = "No Limit Holdem",
                 const std::string& tournament = std::string(), const std::string& date = "2014/11/02 10:00:00",
                 const std::string& number = "1")
{
    return "Enet Network Game #" + number + ": " + game + " (" + limits + ") [" + date + " UTC]\nTable: " + table + "\n" +
           (tournament.empty() ? "" : "Tournament: " + tournament + "\n") + "Seats: " + std::to_string(seats) + "\n";
}

const std::string kPlayers = "Seat 1: Ann (" + kEuro + "50)\nSeat 2: Bob (" + kEuro + "40)\nButton is seat 1\n";
// These amounts stay the same whatever limits the header names. A header of 0.25/0.50 still
// expects "0.50 NL" although Bob posts 1, which shows that the limit text comes from the header.
const std::string kBlinds = "Ann: posts small blind " + kEuro + "0.50\nBob: posts big blind " + kEuro + "1\n";
// The blank line at the end closes the hand. Ann's dealt line matters too: the default date lies
// after the import cut-off, where an action without dealt cards is not imported.
const std::string kRest = "*** HOLE CARDS ***\nAnn: dealt [As Kd]\nAnn: folds\n*** SUMMARY ***\nPot: " + kEuro +
                          "1 | Rake: " + kEuro + "0 |\nSeat 2: Bob won " + kEuro + "1.50 (+" + kEuro + "0.50)\n\n";
}

TEST(EnetParser, LimitTextsAndFlags)
{
    // A row holds a name, the text, the expected events in order, and the event names to compare.
    // A name that is compared but not expected must not occur: the turn row rules out onError this
    // way, and the short flop row rules out a flop action and a hand end. In the straddle row
    // Ann's 2 is already reported as a bet, so her later "bets 4" has to come out as a raise.
    expectEvents(enet(),
                 {
                     {"cash no limit keeps the big blind", head(kEuro + "0.25/" + kEuro + "0.50", "Rome", 6) + kPlayers + kBlinds + kRest,
                      {"onHandBegin('1', 2014-11-02 10:00:00, 0)",
                       "onHandInfo('Holdem', 'Cash', 'Rome', '" + kEuro + "0.50 NL (6 max)', '" + kEuro + "0.50 NL (6 max)', '', 6)",
                       "onActionBegin(0x2)"},
                      {"onHandBegin", "onHandInfo", "onActionBegin"}},
                     {"cents and separators go, nine seats add nothing",
                      head(kEuro + ".50/" + kEuro + "1,000.00", "Rome", 9) + kPlayers + kBlinds + kRest,
                      {"onHandInfo('Holdem', 'Cash', 'Rome', '" + kEuro + "1000 NL', '" + kEuro + "1000 NL', '', 9)"},
                      {"onHandInfo"}},
                     {"a hi/lo tournament", head("10/20", "Cup", 6, "No Limit Omaha Hi/Lo", "4321") + kPlayers + kBlinds + kRest,
                      {"onHandInfo('Omaha Hi/Lo', 'Tournament', 'Cup', '10/20 NL Hi/Lo (6 max)', '10/20 NL Hi/Lo (6 max)', "
                       "'4321', 6)",
                       "onActionBegin(0x10000002)"},
                      {"onHandInfo", "onActionBegin"}},
                     {"a straddler's bet is a raise",
                      head(kEuro + "0.50/" + kEuro + "1", "Rome", 6) + kPlayers + kBlinds + "Ann: posts a straddle " + kEuro +
                          "2\n*** HOLE CARDS ***\nBob: calls " + kEuro + "1\nAnn: bets " + kEuro + "4\nBob: folds\n"
                          "*** SUMMARY ***\nPot: " + kEuro + "6 | Rake: " + kEuro + "0 |\n\n",
                      {"onPreflopAction('Ann', bet, 2, false, -1)", "onPreflopAction('Bob', call, 1, false, -1)",
                       "onPreflopAction('Ann', raise, 4, false, -1)", "onPreflopAction('Bob', fold, 0, false, -1)"},
                      {"onPreflopAction"}},
                     {"a turn right after pre-flop", head(kEuro + "0.50/" + kEuro + "1", "Rome", 6) + kPlayers + kBlinds +
                          "*** HOLE CARDS ***\nAnn: calls " + kEuro + "0.50\n*** TURN *** [2c 3d 4h] [5s]\nBob: checks\n"
                          "*** SUMMARY ***\nPot: " + kEuro + "2 | Rake: " + kEuro + "0 |\n\n",
                      {"onTurn('5s', 0)", "onTurnAction('Bob', check, 0, false, -1)", "onHandEnd(2, 0, false, 0)"},
                      {"onTurn", "onTurnAction", "onHandEnd", "onError"}},
                     {"a short flop abandons the hand", head(kEuro + "0.50/" + kEuro + "1", "Rome", 6) + kPlayers + kBlinds +
                          "*** HOLE CARDS ***\n*** FLOP *** [Ah Kd]\nBob: checks\n\n",
                      {"onError('Invalid flop line encountered: *** FLOP *** [Ah Kd] (Hand #1)')"},
                      {"onError", "onFlopAction", "onHandEnd"}},
                 });
}

TEST(EnetParser, JackpotsHandEndsAndTheCutOff)
{
    // Each player puts in 1 before the flop and 4.75 on it, 11.50 together. Pot 10 plus rake 0.50
    // makes 10.50, which is the first value of onHandEnd. The 1.00 left over equals the big blind
    // and becomes the jackpot.
    const std::string jp = head(kEuro + "0.50/" + kEuro + "1", "Rome (JP)", 6) + kPlayers + kBlinds +
                           "*** HOLE CARDS ***\nAnn: calls " + kEuro + "0.50\nBob: checks\n*** FLOP *** [2c 3d 4h]\n"
                           "Ann: bets " + kEuro + "4.75\nBob: calls " + kEuro + "4.75\n*** SUMMARY ***\nPot: " + kEuro +
                           "10 | Rake: " + kEuro + "0.50 |\n\n";
    // Copied from jp so that the table name and the summary stay equal and only Bob's call
    // differs. The excess is then 0.90. If the call text in jp changes, find no longer matches and
    // replace throws.
    std::string notJp = jp;
    // Put in 11.40: the excess is not the big blind.
    notJp.replace(notJp.find("Bob: calls " + kEuro + "4.75"), std::string("Bob: calls " + kEuro + "4.75").size(),
                  "Bob: calls " + kEuro + "4.65");
    // A BBJ amount is reported as the jackpot and not added to the pot. The cancelled and chopped
    // rows also compare onHandEnd, so the warning must be all that is left of such a hand. The
    // cut-off lies between the two dates used, 2014/10/31 and 2014/11/02; the empty list in the
    // earlier row means that onShouldImport must not be sent at all.
    expectEvents(enet(),
                 {
                     {"money put in (11.50) one big blind above pot and rake is the jackpot", jp, {"onHandEnd(10.5, 0.5, false, 1)"},
                      {"onHandEnd"}},
                     {"otherwise there is none", notJp, {"onHandEnd(10.5, 0.5, false, 0)"}, {"onHandEnd"}},
                     {"a BBJ part is the jackpot", head(kEuro + "0.50/" + kEuro + "1", "Rome", 6) + kPlayers + kBlinds +
                          "*** HOLE CARDS ***\n*** SUMMARY ***\nPot: " + kEuro + "1 | Rake: " + kEuro + "0 | BBJ: " + kEuro +
                          "0.50 |\n\n",
                      {"onHandEnd(1, 0, false, 0.5)"}, {"onHandEnd"}},
                     {"an empty line after the players", head("1/2", "Rome", 6) + "Seat 1: Ann (50)\n\n",
                      {"onError('Encountered unexpected end of hand history. (Hand #1)')"}, {"onError", "onHandEnd"}},
                     {"a summary without a big blind is a cancelled hand",
                      head("1/2", "Rome", 6) + kPlayers + "*** HOLE CARDS ***\n*** SUMMARY ***\nPot: 0 | Rake: 0 |\n\n",
                      {"onWarning('Encountered cancelled hand history.', false)"}, {"onWarning", "onHandEnd"}},
                     {"chopped blinds", head("1/2", "Rome", 6) + kPlayers + kBlinds + "*** HOLE CARDS ***\n*** SUMMARY ***\n"
                                                                               "Blinds chopped\n\n",
                      {"onWarning('Skipping chopped hand.', false)"}, {"onWarning", "onHandEnd"}},
                     {"before the cut-off an action without dealt cards is imported",
                      head("1/2", "Rome", 6, "No Limit Holdem", "", "2014/10/31 10:00:00") + kPlayers + kBlinds +
                          "*** HOLE CARDS ***\nAnn: folds\n*** SUMMARY ***\nPot: 1 | Rake: 0 |\n\n",
                      {}, {"onShouldImport"}},
                     {"after it, it is not", head("1/2", "Rome", 6) + kPlayers + kBlinds +
                                               "*** HOLE CARDS ***\nAnn: folds\n*** SUMMARY ***\nPot: 1 | Rake: 0 |\n\n",
                      {"onShouldImport(false)"}, {"onShouldImport"}},
                 });
}

TEST(EnetParser, HeadsUpTournamentMatches)
{
    // Ann's 10 and 1490 and Bob's 20 and 1480 put both full stacks in, giving the pot of 3000. Ann
    // loses all 1500, which is what ends the match.
    const std::string match = "Seat 1: Ann (1500)\nSeat 2: Bob (1500)\nButton is seat 1\nAnn: posts small blind 10\n"
                              "Bob: posts big blind 20\n*** HOLE CARDS ***\nAnn: raises all-in 1490\nBob: calls 1480\n"
                              "*** SUMMARY ***\nPot: 3000 | Rake: 0 |\nSeat 1: Ann lost -1500 [As Kd]\n"
                              "Seat 2: Bob won 3000 (+1500) [Qh Qd]\n\n";
    const std::string first = head("10/20", "HU", 2, "No Limit Holdem", "777", "2014/11/02 10:00:00", "1") + match;
    // Same tournament number, but both stacks are back at 1500, so this hand belongs to a new
    // match and needs the next suffix.
    const std::string second = head("10/20", "HU", 2, "No Limit Holdem", "777", "2014/11/02 10:05:00", "2") + match;
    EventCase named{"a known file: 777-001, then 777-002 after the loser lost his stack", first + second,
                    {"onHandInfo('Holdem', 'Tournament', 'HU', '10/20 NL (2 max)', '10/20 NL (2 max)', '777-001', 2)",
                     "onActionBegin(0x20000002)",
                     "onHandInfo('Holdem', 'Tournament', 'HU', '10/20 NL (2 max)', '10/20 NL (2 max)', '777-002', 2)",
                     "onActionBegin(0x20000002)"},
                    {"onHandInfo", "onActionBegin"}};
    // Has to be set before the case is passed on below, since the suffixes depend on a known file
    // name.
    named.fileName = "hu.txt";
    expectEvents(Source::site(EnetHandHistory::SITE_ID), {named});
    // Without a file name the number stays as it is and no match ends.
    EnetHandHistory bare;
    ParseEventRecorder recorder(bare);
    // The '\0' switches off wxSplit's escape character. Blank lines stay in the result as empty
    // strings, and the parser needs them to end a hand.
    for (const wxString& line : wxSplit(wxString::FromUTF8(first + second), '\n', '\0'))
        bare.nextLine(line);
    const std::vector<wxString> infos = recorder.eventsNamed("onHandInfo");
    // Stops the test on a wrong count; with no events the loop below would check nothing and pass.
    ASSERT_EQ(infos.size(), 2u);
    for (const wxString& info : infos)
        EXPECT_EQ(info.utf8_string(),
                  "onHandInfo('Holdem', 'Tournament', 'HU', '10/20 NL (2 max)', '10/20 NL (2 max)', '777', 2)");

    EnetHandHistory parser;
    // Registering again gives the same suffix as long as the match is open. Only
    // headsUpTourneyEnded moves the count on, and a number that already carries a suffix gets it
    // replaced, not a second one. The calls build on each other, so their order matters.
    EXPECT_EQ(parser.headsUpTourneyRegister("12345"), "12345-001");
    EXPECT_EQ(parser.headsUpTourneyRegister("12345"), "12345-001");
    parser.headsUpTourneyEnded("12345-001");
    EXPECT_EQ(parser.headsUpTourneyRegister("12345-001"), "12345-002");
}

TEST(EnetParser, RecognitionAndRecordHelpers)
{
    EnetHandHistory parser;
    EXPECT_TRUE(parser.supportsHistory("a.txt", "Enet Network Game #5: x"));
    EXPECT_FALSE(parser.supportsHistory("a.txt", "Yatahay Network Game #5: x"));
    // This record and the next differ only in the player name: "abc-Ann" is accepted, plain "Ann"
    // is not.
    EXPECT_TRUE(parser.supportsHistory("a.phh", "19~0~0~1~2~0~0~0~1~0~2~0~T~1098~6~2~0~x~abc-Ann~x~50~0~0\r\n"));
    EXPECT_FALSE(parser.supportsHistory("a.phh", "19~0~0~1~2~0~0~0~1~0~2~0~T~1098~6~2~0~x~Ann~x~50~0~0\r\n"));

    using Feeder = EnetHandHistoryFeeder;
    EXPECT_EQ(Feeder::quickParse("2~0~x~abc-Ann~x~50~0~0~2~1~x~xyz-Bob~x~40~0~0\r\nnext"), Feeder::ENET);
    // One name without a dash is enough to change the answer, even next to a dashed one. The 6
    // record below carries no name and still counts as Enet.
    EXPECT_EQ(Feeder::quickParse("2~0~x~abc-Ann~x~50~0~0~2~1~x~Bob~x~40~0~0"), Feeder::WINNING_POKER);
    EXPECT_EQ(Feeder::quickParse("6~0~1~x~2"), Feeder::ENET);

    // A count comes first, then three tokens per card, rank and suit leading: 1 and 4 give As, 10
    // and 1 give Tc. The result is the index after the last token read, 1 + 2 * 3 = 7.
    Array<wxString> tokens;
    for (const char* token : {"2", "1", "4", "0", "10", "1", "0"})
        tokens.add(token);
    Array<wxString> cards;
    EXPECT_EQ(prv::ReadCards(tokens, 0, cards), 7);
    ASSERT_EQ(cards.getCount(), 2);
    EXPECT_EQ(cards[0], "As");
    EXPECT_EQ(cards[1], "Tc");
    // A card of zeros is stepped over but not added, so the index still moves to 4. Reusing cards
    // shows that ReadCards empties the two cards of the first call.
    Array<wxString> unknown;
    for (const char* token : {"1", "0", "0", "0"})
        unknown.add(token);
    EXPECT_EQ(prv::ReadCards(unknown, 0, cards), 4);
    EXPECT_EQ(cards.getCount(), 0);

    EXPECT_EQ(prv::FormatMoney(1234.5, "$"), "$1,234.50");
    EXPECT_EQ(prv::FormatMoney(5, "$"), "$5");
    EXPECT_EQ(prv::FormatMoney(-5, "$"), "-$5");
    EXPECT_EQ(prv::FormatMoney(1500, ""), "1,500");
    EXPECT_EQ(prv::FormatMoney(5, "P"), "P5");
    // The amount rounds to zero, but the minus sign stays.
    EXPECT_EQ(prv::FormatMoney(-0.0015, "$"), "-$0");

    // Amounts the feeders wrote behind a mark the currency table does not know still read.
    EXPECT_NEAR(SiteText::markedMoney(wxString::FromUTF8("\xC2\xA4" "1,000.50")), 1000.5, 1e-6);
    EXPECT_NEAR(SiteText::markedMoney("$2"), 2, 1e-6);
    EXPECT_EQ(SiteText::markedMoney("none"), 0);
}
