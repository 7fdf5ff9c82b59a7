// The Standardized parser from Open Hand History text to parse events: documents cut at
// empty lines, the site that claims a document, the limit text, the streets of both
// format versions, pots and wins, and the tournament summaries with their derived
// buy-ins.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Exception.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/Standardized/StandardizedHandHistory.h"
#include "Support/ParseEventRecorder.h"

// Readable failure messages for texts.
static void PrintTo(const wxString& value, std::ostream* out)
{
    *out << '"' << value.utf8_string() << '"';
}

namespace
{
// Decodes explicitly as UTF-8, so the result does not depend on the locale the tests run in.
wxString text(const std::string& utf8)
{
    return wxString::FromUTF8(utf8);
}

// The events of the parser for the text, without the line events.
struct Parse
{
    // The parser must be declared before the recorder: members are built in this order, and the
    // recorder is constructed on the parser. They are destroyed in reverse, so the recorder goes
    // first.
    StandardizedHandHistory parser;
    ParseEventRecorder recorder{parser};

    // All the parsing happens in the constructor, so every event is already recorded when a test
    // gets the object. An exception from the parser leaves from here too, and the test then has no
    // object to look at.
    explicit Parse(const std::string& document, const wxString& fileName = wxString())
    {
        recorder.skip("onLine");
        // The name has to be set before the text is fed, because the buy-in of an old summary can
        // be read from it while the summary is being processed.
        if (!fileName.empty())
            parser.setFileName(fileName);
        // The first line break ends the last line and the second adds an empty line, which is what
        // closes a document.
        feedText(parser, text(document) + "\n\n");
    }
    std::vector<wxString> named(const char* name) const { return recorder.eventsNamed(name); }
    // Gives a marker instead of failing when there is no such event, so a table can expect the
    // absence of an event as an ordinary value, as the buy-in case with 0 players does.
    wxString first(const char* name) const
    {
        const std::vector<wxString> found = named(name);
        return found.empty() ? wxString("(none)") : found.front();
    }
};

// A hand of version 1.0.1 with the given members after the common header.
std::string hand(const std::string& members, const std::string& version = "1.0.1")
{
    // The members are pasted in as raw JSON: separated by commas, but without one at the start or
    // the end, since the comma after the players is already here. Several tests replace "H1",
    // "Holdem", "Alice" or NoSuchNetwork by searching for that exact text, so changing the header
    // breaks them. Player ids and seats differ on purpose of lookup: id 1 sits in seat 3.
    return R"({"ohh":{"spec_version":")" + version + R"(","network_name":"NoSuchNetwork","game_number":"H1",)"
           R"("start_date_utc":"2024-03-05T18:30:00Z","table_name":"Alpha","game_type":"Holdem",)"
           R"("currency":"USD","players":[{"id":0,"seat":1,"name":"Alice","starting_stack":50},)"
           R"({"id":1,"seat":3,"name":"Bob","starting_stack":40}],)" +
           members + "}}";
}

// A complete cash hand of version 1.0.1: blinds, hero's cards, a raise and a call, a flop
// bet that is called, a showdown and one pot with rake.
const std::string kCashHand = R"({"ohh": {
  "spec_version": "1.0.1",
  "network_name": "NoSuchNetwork",
  "game_number": "9001",
  "start_date_utc": "2024-03-05T18:30:00Z",
  "table_name": "Alpha",
  "table_handle": "1F",
  "game_type": "Holdem",
  "bet_limit": {"bet_type": "NL", "bet_cap": 0},
  "table_size": 6,
  "currency": "USD",
  "dealer_seat": 1,
  "small_blind_amount": 0.25,
  "big_blind_amount": 0.5,
  "ante_amount": 0,
  "hero_player_id": 0,
  "players": [
    {"id": 0, "seat": 1, "name": "Alice", "starting_stack": 50},
    {"id": 1, "seat": 3, "name": "Bob", "starting_stack": 40}
  ],
  "rounds": [
    {"id": 0, "street": "Preflop", "actions": [
      {"action_number": 1, "player_id": 0, "action": "Post SB", "amount": 0.25},
      {"action_number": 2, "player_id": 1, "action": "Post BB", "amount": 0.5},
      {"action_number": 3, "player_id": 0, "action": "Dealt Cards", "cards": ["Ah", "Kd"]},
      {"action_number": 4, "player_id": 0, "action": "Raise", "amount": 1.5},
      {"action_number": 5, "player_id": 1, "action": "Call", "amount": 1}
    ]},
    {"id": 1, "street": "Flop", "cards": ["2c", "7d", "Ks"], "actions": [
      {"action_number": 6, "player_id": 1, "action": "Check"},
      {"action_number": 7, "player_id": 0, "action": "Bet", "amount": 38.5, "is_allin": true},
      {"action_number": 8, "player_id": 1, "action": "Call", "amount": 38, "is_allin": true}
    ]},
    {"id": 2, "street": "Turn", "cards": ["9h"], "actions": []},
    {"id": 3, "street": "River", "cards": ["3s"], "actions": []},
    {"id": 4, "street": "Showdown", "actions": [
      {"action_number": 9, "player_id": 0, "action": "Shows Cards", "cards": ["Ah", "Kd"]},
      {"action_number": 10, "player_id": 1, "action": "Mucks Cards", "cards": ["Qc", "Qd"]}
    ]}
  ],
  "pots": [
    {"number": 0, "amount": 80, "rake": 2, "jackpot": 0.5,
     "player_wins": [{"player_id": 0, "win_amount": 77.5, "cashout_amount": 0, "cashout_fee": 0}]}
  ]
}})";

TEST(StandardizedParserTest, CashHandEvents)
{
    // Some values can be followed from the document: the table handle 1F is read as hexadecimal,
    // giving 31; the winner's 77.5 is the pot of 80 less 2 rake and 0.5 jackpot. The blinds are
    // reported before onActionBegin, and mucked cards arrive as a showdown whose last argument is
    // true.
    Parse run(kCashHand);
    EXPECT_EQ(run.recorder.text(), "onSiteInfoChange(3000)\n"
                                   "onHandBegin('9001', 2024-03-05 18:30:00, 0)\n"
                                   "onTableHandle(31)\n"
                                   "onHandInfo('Holdem', 'Cash', 'Alpha', '$0.50 NL (6 max)', '$0.50 NL (6 max)', '', 6)\n"
                                   "onHandInfo('Holdem', 'Cash', 'Alpha', '$0.50 NL (6 max)', '$0.50 NL (6 max)', '', 6)\n"
                                   "onPlayerInfo(1, 'Alice', 50, 0, false, '', 0)\n"
                                   "onPlayerInfo(3, 'Bob', 40, 0, false, '', 0)\n"
                                   "onSeatButton(1)\n"
                                   "onBlindPostSmall('Alice', 0.25, 0)\n"
                                   "onBlindPostBig('Bob', 0.5, 0)\n"
                                   "onActionBegin(0x200002)\n"
                                   "onDownCards('Alice', [Ah Kd], true)\n"
                                   "onPreflopAction('Alice', raise, 1.5, false, -1)\n"
                                   "onPreflopAction('Bob', call, 1, false, -1)\n"
                                   "onFlop('2c', '7d', 'Ks', 0)\n"
                                   "onFlopAction('Bob', check, 0, false, -1)\n"
                                   "onFlopAction('Alice', bet, 38.5, true, -1)\n"
                                   "onFlopAction('Bob', call, 38, true, -1)\n"
                                   "onTurn('9h', 0)\n"
                                   "onRiver('3s', 0)\n"
                                   "onShowdown('Alice', [Ah Kd], false)\n"
                                   "onShowdown('Bob', [Qc Qd], true)\n"
                                   "onActionEnd()\n"
                                   "onWinner('Alice', 77.5, false, false, -1)\n"
                                   "onHandEnd(80, 2, true, 0.5)");
}

TEST(StandardizedParserTest, TheWholeDocumentIsTheHandsText)
{
    // The parser and recorder are set up by hand because Parse skips the line events, which are
    // the subject here.
    StandardizedHandHistory parser;
    ParseEventRecorder recorder(parser);
    feedText(parser, text(hand(R"("rounds":[])")) + "\n\n");
    const std::vector<wxString> lines = recorder.eventsNamed("onLine");
    // The collected line, the document as the hand's text, the closing empty line.
    ASSERT_EQ(lines.size(), 3u);
    // The parser hands the document on with a line break at its end, so one is added to the
    // expected text before it is formatted the way the recorder does it.
    EXPECT_EQ(lines[1], "onLine(" + ParseEventRecorder::formatText(text(hand(R"("rounds":[])")) + "\n") + ")");
    EXPECT_EQ(lines[2], "onLine('')");
}

TEST(StandardizedParserTest, DocumentsAreCutAtEmptyLines)
{
    const std::string one = hand(R"("rounds":[])");
    std::string two = one;
    // The quotes are part of the search, so only the game number matches, and the replacement has
    // the same four characters' length.
    two.replace(two.find("\"H1\""), 4, "\"H2\"");
    // A line of blanks only ends a document too; so does the end of the text.
    Parse run(one + "\n\n" + two + "\n   \t\n" + one);
    const std::vector<wxString> begins = run.named("onHandBegin");
    // The third document repeats H1 and must still count as a hand: the parser cuts the text into
    // documents but does not merge equal game numbers.
    ASSERT_EQ(begins.size(), 3u);
    EXPECT_TRUE(begins[0].StartsWith("onHandBegin('H1'"));
    EXPECT_TRUE(begins[1].StartsWith("onHandBegin('H2'"));
    EXPECT_EQ(run.named("onHandEnd").size(), 3u);
}

TEST(StandardizedParserTest, RecognisesOpenHandHistoryText)
{
    struct Case
    {
        const char* text;
        bool supported;
    };
    // Blanks and line breaks before the first brace and around the colon do not matter. A document
    // without its outer ohh or ots member is accepted at version 1.0.1 but refused at 1.2.2, and
    // an ohh member with nothing in it is refused as well.
    const Case cases[] = {
        {"\n\r\n  {\"ohh\" : {\"spec_version\": \"1.4.6\"}}", true},
        {"{ \"ots\" :\n{ \"spec_version\": \"1.0.0\" }}", true},
        {"{\"spec_version\": \"1.0.1\", \"game_number\": \"1\"}", true},
        {"{\"spec_version\": \"1.2.2\", \"game_number\": \"1\"}", false},
        {"{\t\"ohh\":{}}", false},
        {"PokerStars Hand #1: Hold'em No Limit", false},
        {"", false},
    };
    // One parser answers for all the cases, so an accepted text must not make it accept the next
    // one. The file name is the same each time, which shows that the extension alone does not
    // decide.
    StandardizedHandHistory parser;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parser.supportsHistory("hand.ohh", c.text), c.supported);
    }
}

TEST(StandardizedParserTest, LimitTexts)
{
    struct Case
    {
        const char* members;
        const char* limit;       // as onHandLimit sends it
        const char* handInfoLimit; // as the hand information carried it
    };
    // How the text is built: a six-seat table adds (6 max) where nine seats add nothing; fixed
    // limit shows both blinds, while cash NL and PL show only the big one; a tournament puts its
    // buy-in and a bar in front and shows both blinds even for NL. In the second case Cap 10 comes
    // from bet_cap and the final CAP from the flag.
    const Case cases[] = {
        {R"("table_size":9,"small_blind_amount":0.25,"big_blind_amount":0.5,"bet_limit":{"bet_type":"NL"})",
         "$0.50 NL", "$0.50 NL"},
        {R"("table_size":9,"small_blind_amount":0.25,"big_blind_amount":0.5,"flags":["Cap"],)"
         R"("bet_limit":{"bet_type":"NL","bet_cap":10})",
         "$0.50 NL Cap 10 CAP", "$0.50 NL Cap 10"},
        {R"("small_blind_amount":1,"big_blind_amount":2,"bet_limit":{"bet_type":"FL"})", "$1/$2", "$1/$2"},
        {R"("table_size":6,"small_blind_amount":1,"big_blind_amount":2,"ante_amount":0.25,)"
         R"("flags":["Aof","Fast"],"bet_limit":{"bet_type":"PL"})",
         "$2 PL Ante $0.25 (6 max) AOF FAST", "$2 PL Ante $0.25 (6 max)"},
        {R"("table_size":6,"small_blind_amount":10,"big_blind_amount":20,"bet_limit":{"bet_type":"NL"},)"
         R"("tournament_info":{"tournament_number":"77","currency":"USD","buyin_amount":10,"fee_amount":1,)"
         R"("start_date_utc":"2024-03-05T18:00:00"})",
         "$10.00+$1.00|$10/$20 NL (6 max)", "$10.00+$1.00|$10/$20 NL (6 max)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.members);
        Parse run(hand(c.members));
        const std::vector<wxString> infos = run.named("onHandInfo");
        // The hand information is sent twice. The first carries the limit without the words made
        // from flags, the second with them, so the two differ only where the document has such
        // flags.
        ASSERT_EQ(infos.size(), 2u);
        // The quotes and commas around the text make it match a complete argument; otherwise $0.50
        // NL would also be found inside a longer limit.
        EXPECT_NE(infos[0].Find(", '" + wxString(c.handInfoLimit) + "', '"), wxNOT_FOUND) << infos[0];
        EXPECT_NE(infos[1].Find(", '" + wxString(c.limit) + "', '"), wxNOT_FOUND) << infos[1];
    }
}

TEST(StandardizedParserTest, GameTypes)
{
    // Both spellings of the split-pot game lead to the same name. An unknown type does not stop
    // the hand information; it is sent with the invalid name in place of the game.
    const std::pair<const char*, const char*> cases[] = {
        {"Holdem", "Holdem"},           {"Omaha", "Omaha Hi"},    {"OmahaHiLo", "Omaha Hi/Lo"},
        {"Omaha Hi/Lo", "Omaha Hi/Lo"}, {"Stud", "INVALID GAME TYPE"},
    };
    for (const auto& [type, game] : cases)
    {
        std::string document = hand(R"("rounds":[])");
        // Eight characters are the word Holdem with its two quotes, so the new type has to bring
        // its own quotes.
        document.replace(document.find("\"Holdem\""), 8, std::string("\"") + type + "\"");
        Parse run(document);
        // The closing quote belongs to the prefix: without it Omaha Hi would also accept Omaha
        // Hi/Lo.
        EXPECT_TRUE(run.first("onHandInfo").StartsWith("onHandInfo('" + wxString(game) + "'")) << type;
    }
}

TEST(StandardizedParserTest, ActionBeginFlagsAndPlacement)
{
    // Antes only: no blind above 0.001, so the hand may lack a big blind.
    Parse antes(hand(R"("rounds":[{"id":0,"street":"Preflop","actions":[)"
                     R"({"player_id":0,"action":"Post Ante","amount":1},{"player_id":1,"action":"Post Ante","amount":1},)"
                     R"({"player_id":1,"action":"Post BB","amount":0},)"
                     R"({"player_id":0,"action":"Check"}]}])"));
    // Compared with the 0x200002 of the complete cash hand, just the bit 0x400000000 is added. The
    // big blind posted with amount 0 does not prevent it.
    EXPECT_EQ(antes.named("onActionBegin"), std::vector<wxString>{"onActionBegin(0x400200002)"});

    // Version 1.0.0: the actions begin once, before the first post.
    Parse old(hand(R"("rounds":[{"id":0,"street":"x","actions":[)"
                   R"({"player_id":0,"action":"Post SB","amount":1},{"player_id":1,"action":"Post BB","amount":2},)"
                   R"({"player_id":0,"action":"Dealt Cards","cards":["Ah","Ad"]},{"player_id":0,"action":"Fold"}]}])",
                   "1.0.0"));
    const std::vector<wxString>& events = old.recorder.events();
    // Only the events whose order matters are kept, and only their names. The dealt cards are left
    // out by this filter, not by the parser.
    std::vector<wxString> order;
    for (const wxString& event : events)
        if (event.StartsWith("onActionBegin") || event.StartsWith("onBlindPost") || event.StartsWith("onPreflop"))
            order.push_back(event.BeforeFirst('('));
    // The complete hand of version 1.0.1 reports its blinds before onActionBegin; here it is the
    // other way round. The street is called x, so in this version the round's id 0 must be what
    // makes the actions preflop ones.
    EXPECT_EQ(order, (std::vector<wxString>{"onActionBegin", "onBlindPostSmall", "onBlindPostBig", "onPreflopAction"}));
}

TEST(StandardizedParserTest, RunTwiceBoardsByStreetAndById)
{
    // In version 1.0.1 the street's name decides, in any letter case, and the second round of the
    // same street is the second board. A round may also lack its actions altogether, as the second
    // flop does.
    const std::string streets =
        R"("rounds":[{"id":0,"street":"Preflop","actions":[]},)"
        R"({"id":1,"street":"Flop","cards":["2c","3c","4c"],"actions":[{"player_id":1,"action":"Check"}]},)"
        R"({"id":2,"street":"Flop","cards":["5d","6d","7d"]},{"id":3,"street":"Turn","cards":["8h"]},)"
        R"({"id":4,"street":"TURN","cards":["9h"]},{"id":5,"street":"River","cards":["Ts"]},)"
        R"({"id":6,"street":"river","cards":["Js","Qs"]},{"id":7,"street":"River","cards":["Ks"]}])";
    Parse run(hand(streets));
    // The last argument is the board: 0 for the first run and 1 for the second.
    EXPECT_EQ(run.named("onFlop"), (std::vector<wxString>{"onFlop('2c', '3c', '4c', 0)", "onFlop('5d', '6d', '7d', 1)"}));
    EXPECT_EQ(run.named("onTurn"), (std::vector<wxString>{"onTurn('8h', 0)", "onTurn('9h', 1)"}));
    // The river with two cards is no river; the next one is the second board's.
    EXPECT_EQ(run.named("onRiver"), (std::vector<wxString>{"onRiver('Ts', 0)", "onRiver('Ks', 1)"}));
    EXPECT_EQ(run.named("onFlopAction"), std::vector<wxString>{"onFlopAction('Bob', check, 0, false, -1)"});

    // These rounds have no street names, so the id alone decides: 1, 2 and 3 are flop, turn and
    // river of the first board, and 6, 7 and 8 those of the second.
    const std::string ids =
        R"("rounds":[{"id":1,"cards":["2c","3c","4c"]},{"id":6,"cards":["5d","6d","7d"]},{"id":2,"cards":["8h"]},)"
        R"({"id":7,"cards":["9h"]},{"id":3,"cards":["Ts"]},{"id":8,"cards":["Ks"],)"
        R"("actions":[{"player_id":0,"action":"Bet","amount":3},{"player_id":7,"action":"Fold"}]},)"
        R"({"id":5,"cards":["As"],"actions":[{"player_id":0,"action":"Bet","amount":3}]}])";
    Parse old(hand(ids, "1.0.0"));
    EXPECT_EQ(old.named("onFlop"), (std::vector<wxString>{"onFlop('2c', '3c', '4c', 0)", "onFlop('5d', '6d', '7d', 1)"}));
    EXPECT_EQ(old.named("onTurn"), (std::vector<wxString>{"onTurn('8h', 0)", "onTurn('9h', 1)"}));
    EXPECT_EQ(old.named("onRiver"), (std::vector<wxString>{"onRiver('Ts', 0)", "onRiver('Ks', 1)"}));
    // An unknown player has no name; round id 5 is no street.
    EXPECT_EQ(old.named("onRiverAction"), (std::vector<wxString>{"onRiverAction('Alice', bet, 3, false, -1)",
                                                                 "onRiverAction('', fold, 0, false, -1)"}));
}

TEST(StandardizedParserTest, PayoutsAndWinsAsWritten)
{
    Parse run(hand(R"("rounds":[],"pots":[{"number":0,"amount":30,"rake":0.5,"player_wins":[)"
                   R"({"player_id":1,"win_amount":20,"cashout_amount":5,"cashout_fee":0.1}]},)"
                   R"({"number":1,"amount":10,"rake":0.25,"jackpot":1,"player_wins":[{"player_id":0,"win_amount":9.75}]}])"));
    // Only Bob has a payout, since Alice's win names no cash-out. The payout is reported beside
    // the win of 20 and is not added to it.
    EXPECT_EQ(run.named("onPayout"), std::vector<wxString>{"onPayout('Bob', 5, 0.1)"});
    EXPECT_EQ(run.named("onWinner"), (std::vector<wxString>{"onWinner('Bob', 20, false, false, -1)",
                                                            "onWinner('Alice', 9.75, false, false, -1)"}));
    // The hand's totals are sums over the pots: 30 + 10 = 40 for the pot and 0.5 + 0.25 = 0.75 for
    // the rake. The jackpot of 1 comes from the second pot alone, as the first has none.
    EXPECT_EQ(run.named("onHandEnd"), std::vector<wxString>{"onHandEnd(40, 0.75, true, 1)"});
    // The first pot of 30 pays out 20 and takes 0.5 rake, which leaves 9.5 unexplained. The parser
    // does not make up an uncalled bet to balance it.
    EXPECT_TRUE(run.named("onUncalledBet").empty());
}

TEST(StandardizedParserTest, AnonymousTables)
{
    std::string document = hand(R"("flags":["Anonymous"],"rounds":[])");
    document.replace(document.find("\"Alice\""), 7, "\"P1-abc\"");
    Parse run(document);
    EXPECT_EQ(run.named("onSetAnon"), std::vector<wxString>{"onSetAnon(true)"});
    // The flag marks the table, but it does not make each player anonymous: in the same hand the
    // player with the generated-looking name gets true and Bob gets false.
    EXPECT_EQ(run.named("onPlayerInfo"), (std::vector<wxString>{"onPlayerInfo(1, 'P1-abc', 50, 0, true, '', 0)",
                                                                "onPlayerInfo(3, 'Bob', 40, 0, false, '', 0)"}));
}

TEST(StandardizedParserTest, ErrorsAndWarnings)
{
    // Read with an error: reported, and the hand is still walked.
    Parse shown(hand(R"("rounds":[{"id":0,"street":"Preflop","actions":[)"
                     R"({"player_id":0,"action":"Shows Cards","cards":["Ah","Kd","Qc"]}]}])"));
    // Three cards are too many for Holdem. The hand still reaches onHandEnd, so a consumer can see
    // an error and a finished hand for the same document.
    EXPECT_EQ(shown.named("onError"),
              std::vector<wxString>{"onError('Invalid number of hole cards for Holdem: 3')"});
    EXPECT_EQ(shown.named("onHandEnd").size(), 1u);

    // A hero who was dealt nothing.
    Parse hero(hand(R"("hero_player_id":0,"rounds":[])"));
    // A missing deal for the named hero is only a warning, and the hand is finished as usual.
    EXPECT_EQ(hero.named("onWarning"), std::vector<wxString>{"onWarning('The specified hero was not dealt holecards.', false)"});
    EXPECT_EQ(hero.named("onHandEnd").size(), 1u);

    // Text that is not JSON.
    Parse garbage("{ this is not json");
    // Text that cannot be parsed as JSON is reported as an event and does not throw, unlike the
    // badly typed member in the next test.
    EXPECT_EQ(garbage.first("onError"), "onError('Error in reader while parsing file')");
}

TEST(StandardizedParserTest, StrictReadFailureDropsTheDocument)
{
    StandardizedHandHistory parser;
    ParseEventRecorder recorder(parser);
    recorder.skip("onLine");
    // The id is written as a string where a number is expected. The JSON itself is valid, so it is
    // the reading of the member that fails, and this failure leaves feedText as an exception.
    const wxString bad = text(hand(R"("hero_player_id":"0","rounds":[])"));
    EXPECT_THROW(feedText(parser, bad + "\n\n"), Exception);
    // The next document is read on its own.
    feedText(parser, text(hand(R"("rounds":[])")) + "\n\n");
    // The same parser is used again to show that nothing of the failed document stays behind.
    // Exactly one end and no error event mean that the failed one was neither finished nor
    // reported through an event.
    EXPECT_EQ(recorder.eventsNamed("onHandEnd").size(), 1u);
    EXPECT_TRUE(recorder.eventsNamed("onError").empty());
}

// A registered site that claims the documents of one network.
class ClaimingSite : public SiteInterface
{
public:
    // This id is what onSiteInfoChange must carry for a claimed document.
    int getSiteID() override { return 97300; }
    wxString getSiteAbbr() override { return "CLM"; }
    wxString getSiteName() override { return "ClaimNet"; }
    wxString getSiteDisplayName() override { return "Claim Network"; }
    SmartPointer<HandHistory> getHandHistory() override { return SmartPointer<HandHistory>(); }
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override { return SmartPointer<HandHistoryFeeder>(); }
    bool autoStartSuggestion() override { return false; }
    wxWindow* getConfiguration(wxWindow*) override { return nullptr; }
    // Both the network and the kind have to fit. Refusing other kinds lets the test show that a
    // summary of the same network is not taken over along with its hands.
    bool supportsOpenHandHistory(const wxString& network, ohh_support kind) override
    {
        return network == "ClaimNet" && kind == ohh_hand;
    }
};

TEST(StandardizedParserTest, DocumentsAreReportedUnderTheClaimingSite)
{
    // The site manager outlives the test, so when the tests are repeated in one process the flag
    // keeps the site from being added a second time.
    static bool registered = false;
    if (!registered)
    {
        // The site is not removed afterwards and can claim documents in later tests. The shared
        // hand header therefore uses a network name that this site does not answer to.
        SiteInterfaceManager::sm_inst.addInterface(new ClaimingSite());
        registered = true;
    }
    std::string claimed = hand(R"("rounds":[])");
    // The 13 characters are the length of NoSuchNetwork; the quotes around it stay in place.
    claimed.replace(claimed.find("NoSuchNetwork"), 13, "ClaimNet");
    Parse run(claimed);
    EXPECT_EQ(run.first("onSiteInfoChange"), "onSiteInfoChange(97300)");
    // The names come from the claiming site as well, so the parser's answers change with the
    // document it has read.
    EXPECT_EQ(run.parser.getSiteName(), "ClaimNet");
    EXPECT_EQ(run.parser.getSiteDisplayName(), "Claim Network");

    // The site claims hands only: its network's summaries stay with the Standardized site.
    Parse summary(R"({"ots":{"spec_version":"1.0.1","network_name":"ClaimNet","tournament_number":"1",)"
                  R"("tournament_finishes_and_winnings":[]}})");
    EXPECT_EQ(summary.first("onSiteInfoChange"), "onSiteInfoChange(3000)");
    EXPECT_EQ(summary.parser.getSiteName(), "Standardized");
    EXPECT_EQ(summary.parser.getSiteDisplayName(), "Standardized");

    Parse unclaimed(hand(R"("rounds":[])"));
    EXPECT_EQ(unclaimed.parser.getSiteId(), 3000);
}

// A summary of version 1.0.0 with the given player count and prize pool.
std::string oldSummary(int players, double pool, const std::string& number = "T#12345")
{
    // to_string writes a double with six decimals, such as 900.000000, which is still a valid JSON
    // number. Alice wins money, while Bob has a prize of 0 and only a ticket, so both kinds of
    // prize are covered.
    return R"({"ots":{"spec_version":"1.0.0","tournament_number":")" + number +
           R"(","currency":"USD","start_date_utc":"2024-03-05T18:00:00","end_date_utc":"2024-03-05T20:00:00",)"
           R"("player_count":)" + std::to_string(players) + R"(,"prize_pool":)" + std::to_string(pool) +
           R"(,"tournament_finishes_and_winnings":[{"player_name":"Alice","finish_position":1,"prize":500},)"
           R"({"player_name":"Bob","finish_position":2,"prize":0,"ticket_value":11}]}})";
}

TEST(StandardizedParserTest, SummaryEvents)
{
    Parse run(oldSummary(90, 900));
    // The number loses its T# prefix. The buy-in is not in the document: 900 shared by 90 players
    // gives $10.00, and the fee is derived from that. Bob's ticket shows up as the first true in
    // his place event, whose prize remains 0.
    EXPECT_EQ(run.recorder.text(), "onSiteInfoChange(3000)\n"
                                   "onTnySumBegin('12345', false, true, false, false, false)\n"
                                   "onTnySumTourneyType(0, 'Holdem')\n"
                                   "onTnySumPrizePool(900)\n"
                                   "onTnySumWhen(2024-03-05 18:00:00, 2024-03-05 20:00:00)\n"
                                   "onTnySumPlace('Alice', 1, 500, false, 0, true)\n"
                                   "onTnySumPlace('Bob', 2, 0, true, 0, true)\n"
                                   "onTnySumBuyin('$10.00', '$1.00', true)\n"
                                   "onTnySumTableTypeInfo(0, 90, 'N', '')\n"
                                   "onTnySumPlayerCount(90)\n"
                                   "onTnySumEnd()");
}

TEST(StandardizedParserTest, DerivedBuyInsOfOldSummaries)
{
    struct Case
    {
        int players;
        double pool;
        const char* fileName;
        const char* buyin;
    };
    // Without amounts in the file name the buy-in is the prize pool divided by the players, and
    // the fee's share falls as the buy-in grows: 10 gives 1.00 (10%), 150 gives 13.50 (9%) and 250
    // gives 18.75 (7.5%). Amounts in the name win over the division, so $22 is reported although
    // 900 / 90 is 10. With 0 players there is nothing to divide by and no buy-in is sent.
    const Case cases[] = {
        {90, 900, "summary.ots", "onTnySumBuyin('$10.00', '$1.00', true)"},
        {10, 1500, "summary.ots", "onTnySumBuyin('$150.00', '$13.50', true)"},
        {4, 1000, "summary.ots", "onTnySumBuyin('$250.00', '$18.75', true)"},
        // The fee text runs into the extension and is not read.
        {90, 900, "Sunday $10 + $1.ots", "onTnySumBuyin('$10.00', '$0.00', true)"},
        {90, 900, "Sunday $22 + $2", "onTnySumBuyin('$22.00', '$2.00', true)"},
        {0, 900, "summary.ots", "(none)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fileName);
        Parse run(oldSummary(c.players, c.pool), c.fileName);
        EXPECT_EQ(run.first("onTnySumBuyin"), c.buyin);
    }
}

TEST(StandardizedParserTest, NewerSummariesCarryBuyInFlagsAndSpeed)
{
    Parse run(R"({"ots":{"spec_version":"1.0.1","tournament_number":"t#88","currency":"EUR","player_count":6,)"
              R"("prize_pool":60,"buyin_amount":10,"fee_amount":1,"bounty_fee_amount":2,"bounty_value_amount":3,)"
              R"("flags":["SNG","Bounty"],"speed":{"type":"Turbo"},"tournament_finishes_and_winnings":[]}})");
    // The prefix is cut off in lower case too, as t#88 becomes 88.
    EXPECT_EQ(run.first("onTnySumBegin"), "onTnySumBegin('88', false, true, false, false, false)");
    // The bounty fee and the bounty's value are separate members and lead to separate events; 2
    // and 3 differ so that a mix-up would show.
    EXPECT_EQ(run.first("onTnySumBounty"), "onTnySumBounty(2)");
    EXPECT_EQ(run.first("onTnySumBountyValue"), "onTnySumBountyValue(3)");
    // Compared with the plain summary, the first argument is 1 instead of 0, Turbo turns N into T,
    // and the two flags appear as the letters BS.
    EXPECT_EQ(run.first("onTnySumTableTypeInfo"), "onTnySumTableTypeInfo(1, 6, 'T', 'BS')");
    // The symbol is looked up in the same currency table the program has, so the test does not fix
    // how the euro sign is written.
    const wxString euro = CurrencyManager::getSymbol("EUR");
    EXPECT_EQ(run.first("onTnySumBuyin"), "onTnySumBuyin('" + euro + "10.00', '" + euro + "1.00', true)");
}

TEST(StandardizedParserTest, TournamentHandEndsWithItsSummary)
{
    // Both documents must go through one parser, because the flag letters of the summary are kept
    // there until a tournament hand uses them.
    StandardizedHandHistory parser;
    ParseEventRecorder recorder(parser);
    recorder.skip("onLine");
    // A summary first: its flag letters go with the tournament hands that follow.
    feedText(parser, text(R"({"ots":{"spec_version":"1.0.1","tournament_number":"5","player_count":2,)"
                          R"("flags":["Bounty"],"tournament_finishes_and_winnings":[]}})") +
                         "\n\n");
    // Drops the events of the summary, so that everything examined below comes from the hand,
    // including the first onHandInfo.
    recorder.clear();
    feedText(parser, text(hand(R"("table_size":6,"rounds":[],"tournament_info":{"tournament_number":"77",)"
                               R"("currency":"USD","buyin_amount":10,"fee_amount":1,"start_date_utc":"2024-03-05T18:00:00"})")) +
                         "\n\n");
    const std::vector<wxString>& events = recorder.events();
    // Taking the last six needs at least six recorded events; with fewer, the start would lie
    // before the beginning of the vector.
    std::vector<wxString> tail(events.end() - 6, events.end());
    // The hand has no flags of its own, so the B in SB is left from the summary, even though that
    // belonged to tournament 5 and this is 77. The end time is one minute after the tournament's
    // start of 18:00, not the hand's own time of 18:30.
    EXPECT_EQ(tail, (std::vector<wxString>{"onHandEnd(0, 0, true, 0)",
                                           "onTnySumBegin('77', false, true, false, false, false)",
                                           "onTnySumTableTypeInfo(1, 6, 'N', 'SB')",
                                           "onTnySumTourneyType(0, 'Holdem')",
                                           "onTnySumWhen(2024-03-05 18:00:00, 2024-03-05 18:01:00)",
                                           "onTnySumEnd()"}));
    EXPECT_TRUE(recorder.eventsNamed("onHandInfo")[0].StartsWith("onHandInfo('Holdem', 'Tournament', 'Alpha'"));
}
}
