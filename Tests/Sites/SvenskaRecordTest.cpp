// The GTECH G2 client's hand records read by the Boss Media parser and by the Svenska Spel
// parser through their shared record reader: one table of cases run through both, with
// the points where the two differ as two expectations. Records go through the Boss Media
// feeder's conversion first, as in an import.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Boss/BossHandHistory.h"
#include "Sites/Boss/BossHandHistoryFeeder.h"
#include "Sites/SvenskaSpel/SvenskaSpelHandHistory.h"
#include "Support/ParseEventRecorder.h"
#include "Support/TestSupport.h"

using testing::HasSubstr;
using testing::Not;

namespace
{
// One hand record as JSON text in five raw pieces. The defaults together make a complete cash
// hand, so a case replaces only the piece it is about. The pieces are pasted together without any
// checking, so each must keep the commas that text() expects around it.
struct Record
{
    // Ends with a comma, because text() puts the closing "end" field right after it. The date is
    // in milliseconds: 1304416467000 is expected back as the second 1304416467.
    std::string header = R"("handId":"table-12.hand.345","gameType":"HOLDEM","table":"Bar","tableCurrency":"SEK",)"
                         R"("limit":"No Limit","stake":"2/4","date":"1304416467000",)";
    // The name "Bravo 9" is expected as 'Bravo' in the events. His state is sitting out, yet he is
    // still reported as a player and his blind and actions count.
    std::string players = R"({"name":"Ann","seat":"1","amount":"100.00","state":"STATE_PLAYING","dealer":"Y"},)"
                          R"({"name":"Bravo 9","seat":"2","amount":"200.00","state":"STATE_SITOUT"})";
    // An action's value is what the player has put in on the street, not what she adds. Ann posts
    // 2 and calls with value 4, so the event is a call of 2. There is no comma at the end, so a
    // case that appends an action has to begin with one.
    std::string actions = R"({"type":"HAND_BLINDS","player":"Ann","kind":"HAND_SB","value":"2"},)"
                          R"({"type":"HAND_BLINDS","player":"Bravo 9","kind":"HAND_BB","value":"4"},)"
                          R"({"type":"HAND_DEAL","player":"Ann","card":[{"link":"12"},{"link":"25"}]},)"
                          R"({"type":"ACTION_CALL","player":"Ann","value":"4"},)"
                          R"({"type":"ACTION_CHECK","player":"Bravo 9"})";
    // The pot is given without the rake: 8 and 0.40 are expected as a hand end of 8.4. Ann's win
    // of 0.0 must give no onWinner, though her result entry still shows her cards.
    std::string showdown = R"({"pot":"8","rake":"0.40","result":[{"player":"Bravo 9","win":"7.60",)"
                           R"("card":[{"link":"13"},{"link":"51"}],"rake":"0.40"},{"player":"Ann","win":"0.0"}],"mainpot":"8"})";
    // Further fields placed directly after the showdown object. When it is not empty it has to
    // start with a comma.
    std::string extra;

    // Joins the pieces with the players and actions first and the header last. The hand number,
    // game and stakes therefore stand behind the actions, while the expected events still open
    // with onHandBegin.
    std::string text() const
    {
        return R"({"meta":{"v":1},"player":[)" + players + R"(],"action":[)" + actions + R"(],"showDown":)" + showdown +
               extra + R"(,"id":"1",)" + header + R"("end":"1"})";
    }
};

enum Host
{
    boss,
    svenska
};

// Gives a new parser on each call, so nothing carries over from one case to the next. The Svenska
// Spel parser is first asked to recognise a history text, because that call also sets the mode it
// reads in; the Boss Media parser is used as constructed.
std::unique_ptr<HandHistory> parserFor(Host host)
{
    CurrencyManager::m_inst.init();
    if (host == boss)
        return std::make_unique<BossHandHistory>();
    auto parser = std::make_unique<SvenskaSpelHandHistory>();
    EXPECT_TRUE(parser->supportsHistory(wxString(), L"{\"history\":[{"));
    return parser;
}

// The events of the record's hand, without the hand's text lines.
std::string eventsOf(Host host, const std::string& lines)
{
    // The parser is declared before the recorder that refers to it, so it is destroyed after it.
    // The recorder and its skip have to be in place before the text is fed, since the events are
    // raised during feeding.
    std::unique_ptr<HandHistory> parser = parserFor(host);
    ParseEventRecorder recorder(*parser);
    recorder.skip("onLine");
    feedText(*parser, wxString::FromUTF8(lines));
    return recorder.text().utf8_string();
}

// Runs the record through the feeder's conversion. The result is a self-contained block of lines,
// so the blocks of several hands can be joined and fed to one parser.
std::string blockOf(const Record& record)
{
    return BossHandHistoryFeeder::parseSvenska(wxString::FromUTF8(record.text())).utf8_string();
}

// Prints the expected time with the recorder's own formatter, so a case names a moment in seconds
// and does not depend on how the recorder writes dates.
std::string when(time_t seconds)
{
    return ParseEventRecorder::formatTime(wxDateTime(seconds)).utf8_string();
}

// One row of the table. The lists hold pieces of event text, not whole events:
// "onPreflopAction('Ann', fold" matches whatever amount follows, and "onHandBegin" under absent
// rules out every event of that name.
struct Case
{
    // Put into the failure trace, so a failing expectation names its case.
    const char* what;
    Record record;
    std::vector<std::string> both;          // in order, for both parsers
    std::vector<std::string> bossOnly;      // the Boss Media parser
    std::vector<std::string> svenskaOnly;   // the Svenska Spel parser
    std::vector<std::string> absent;        // neither
};

// Each expectation appears, in this order, in the events.
void expectInOrder(const std::string& events, const std::vector<std::string>& expected)
{
    // The search goes on behind the last match, so an event that occurs once cannot satisfy two
    // expectations. Other events may stand between the expected ones. After a miss the position
    // stays where it was, and the remaining expectations are still checked from there.
    size_t at = 0;
    for (const std::string& e : expected)
    {
        const size_t found = events.find(e, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << e << "\nin:\n" << events;
        if (found != std::string::npos)
            at = found + e.size();
    }
}

// Replaces one whole piece, chosen by a pointer to member, and leaves the others at their
// defaults. The new value must bring its own brackets and separators.
Record with(std::string Record::*field, const std::string& value)
{
    Record r;
    r.*field = value;
    return r;
}

// Changes part of the default header. The text to replace must occur there exactly as written,
// commas included: otherwise find gives npos and replace throws std::out_of_range while the table
// is being built.
Record headerWith(const std::string& from, const std::string& to)
{
    Record r;
    r.header.replace(r.header.find(from), from.size(), to);
    return r;
}
}

// Each record is converted once and the same block goes to both parsers, so a difference between
// the hosts comes from the parsers and not from the conversion. An empty bossOnly and svenskaOnly
// means the case claims no difference.
TEST(SvenskaRecords, CasesReadByBothParsers)
{
    // Both this and the deal end with a comma, so they can stand in front of further actions but
    // cannot close the list.
    const std::string blinds = R"({"type":"HAND_BLINDS","player":"Ann","kind":"HAND_SB","value":"2"},)"
                               R"({"type":"HAND_BLINDS","player":"Bravo 9","kind":"HAND_BB","value":"4"},)";
    const std::string deal = R"({"type":"HAND_DEAL","player":"Ann","card":[{"link":"12"},{"link":"25"}]},)";
    // Worked amounts behind the street case: Ann bets 2, Bravo raises to 6, and her call with
    // value 6 is reported as the missing 4. On the turn she bets 10 and the adjustment leaves her
    // 3, so 10 - 3 = 7 is uncalled. The turn message lists the whole board and its fourth card,
    // index 39, is the 2s. The river message with a single card reports no onRiver, but the action
    // after it still belongs to the river. In the side pot case 10 + 2 + 0.5 rake makes 12.5.
    const std::vector<Case> cases = {
        {"a whole cash hand",
         Record(),
         {"onHandBegin('12-345', " + when(1304416467) + ", 0x200)",
          "onHandInfo('Holdem', 'Cash', 'Bar', 'kr4 NL', 'kr4 NL', '', 0)",
          "onPlayerInfo(1, 'Ann', 100, 0, false, '', 0)", "onSeatButton(1)",
          "onPlayerInfo(2, 'Bravo', 200, 0, false, '', 0)",
          "onBlindPostSmall('Ann', 2, 0)", "onBlindPostBig('Bravo', 4, 0)",
          "onDownCards('Ann', [Ac Ad], true)",
          "onActionBegin(0x200)",
          "onPreflopAction('Ann', call, 2, false, 0)", "onPreflopAction('Bravo', check, 0, false, 0)",
          "onActionEnd()",
          "onShowdown('Bravo', [2d As], false)", "onWinner('Bravo', 7.6, false, false, -1)",
          // the hero's result line has no cards: the cards dealt to her are shown
          "onShowdown('Ann', [Ac Ad], false)",
          "onHandEnd(8.4, 0.4, false, 0)"},
         {},
         {},
         {"onWinner('Ann'"}},
        {"a tournament limit", headerWith(R"("stake":"2/4",)", R"("stake":"10/20","tournamentTable":true,"tableTourneyId":"TRN_77",)"),
         {},
         {"onHandInfo('Holdem', 'Tournament', 'Bar', 'kr0+kr0|10/20 NL', 'kr0+kr0|10/20 NL', '77', 0)"},
         {"onHandInfo('Holdem', 'Tournament', 'Bar', '10/20 NL', '10/20 NL', '77', 0)"},
         {}},
        {"stakes from small and large", headerWith(R"("stake":"2/4",)", R"("stake":"","small":"1","large":"2",)"),
         {"onHandInfo('Holdem', 'Cash', 'Bar', 'kr2 NL', 'kr2 NL', '', 0)"}, {}, {}, {}},
        {"a stake of one value", headerWith(R"("stake":"2/4",)", R"("stake":"2",)"),
         {"onError('Bad Limit:2')", "onHandInfo('Holdem', 'Cash', 'Bar', '2', '2', '', 0)"}, {}, {}, {}},
        {"euro pot limit", headerWith(R"("tableCurrency":"SEK","limit":"No Limit","stake":"2/4",)",
                                      R"("tableCurrency":"EUR","limit":"Pot Limit","stake":"0.5/1.0",)"),
         {"'\u20ac1 PL'"}, {}, {}, {}},
        {"an ante in the limit", headerWith(R"("stake":"2/4",)", R"("stake":"1/2","ante":"0.50",)"),
         {"'kr2 NL Ante 0.50'"}, {}, {}, {}},
        {"an unknown game begins no hand", headerWith(R"("gameType":"HOLDEM",)", R"("gameType":"STUD",)"),
         {"onWarning('{FILE}Unknown Game Type: STUD', false)"}, {}, {}, {"onHandBegin", "onPlayerInfo"}},
        {"a date of -1 is no time", headerWith(R"("date":"1304416467000",)", R"("date":"-1",)"),
         {"onHandBegin('12-345', invalid, 0x200)"}, {}, {}, {}},
        {"a big blind before the small blind waits for the deal",
         with(&Record::actions, R"({"type":"HAND_BLINDS","player":"Bravo 9","kind":"HAND_BB","value":"4"},)"
                                R"({"type":"HAND_BLINDS","player":"Ann","kind":"HAND_SB","value":"2"},)" + deal +
                                R"({"type":"ACTION_FOLD","player":"Ann"})"),
         {"onBlindPostSmall('Ann', 2, 0)", "onBlindPostBig('Bravo', 4, 0)", "onDownCards('Ann'",
          "onPreflopAction('Ann', fold, 0, false, 0)"}, {}, {}, {}},
        {"a dead small blind before the small blind comes with the first action",
         with(&Record::actions, R"({"type":"HAND_BLINDS","player":"Cleo","kind":"HAND_DSB","value":"1"},)" + blinds +
                                deal + R"({"type":"ACTION_FOLD","player":"Ann"})"),
         {"onBlindPostSmall('Ann', 2, 0)", "onBlindPostBig('Bravo', 4, 0)", "onActionBegin(0x200)",
          "onBlindPostDead('Cleo', 1)", "onPreflopAction('Ann', fold"}, {}, {}, {}},
        {"three all-ins before the deal: small blind, big blind, first action",
         with(&Record::actions, R"({"type":"ACTION_ALLIN","player":"Ann","value":"1"},)"
                                R"({"type":"ACTION_ALLIN","player":"Bravo 9","value":"3"},)"
                                R"({"type":"ACTION_ALLIN","player":"Cleo","value":"9"},)" + deal +
                                R"({"type":"ACTION_FOLD","player":"Ann"})"),
         {"onBlindPostSmall('Ann', 1, 0)", "onBlindPostBig('Bravo', 3, 0)", "onActionBegin(0x200)",
          "onPreflopAction('Cleo', allin, 9, true, 0)", "onDownCards('Ann'"}, {}, {}, {}},
        {"antes counted, an all-in after the small blind is an ante",
         [] {
             // With an ante in the header, Bravo's all-in of 0.5 between the small blind and the
             // deal is expected as an ante. In the case before, whose header has no ante, his
             // all-in in the same place is the big blind.
             Record r = headerWith(R"("stake":"2/4",)", R"("stake":"2/4","ante":"1",)");
             r.actions = R"({"type":"HAND_ANTE","player":"Ann","value":"1"},)"
                         R"({"type":"HAND_BLINDS","player":"Ann","kind":"HAND_SB","value":"2"},)"
                         R"({"type":"ACTION_ALLIN","player":"Bravo 9","value":"0.5"},)"
                         R"({"type":"HAND_DEAL","player":"Ann","card":[{"link":"12"},{"link":"25"}]},)"
                         R"({"type":"ACTION_FOLD","player":"Ann"})";
             return r;
         }(),
         {"onAntePost('Ann', 1)", "onBlindPostSmall('Ann', 2, 0)", "onAntePost('Bravo', 0.5)",
          "onDownCards('Ann'", "onActionBegin(0x200)", "onPreflopAction('Ann', fold"}, {}, {}, {}},
        {"streets, bet, raise and call amounts, the uncalled part",
         with(&Record::actions, blinds + deal +
                                R"({"type":"ACTION_CALL","player":"Ann","value":"4"},{"type":"ACTION_CHECK","player":"Bravo 9"},)"
                                R"({"type":"BOARD_FLOP","card":[{"link":"0"},{"link":"13"},{"link":"26"}]},)"
                                R"({"type":"ACTION_BET","player":"Ann","value":"2"},{"type":"ACTION_RAISE","player":"Bravo 9","value":"6"},)"
                                R"({"type":"ACTION_CALL","player":"Ann","value":"6"},)"
                                R"({"type":"BOARD_TURN","card":[{"link":"0"},{"link":"13"},{"link":"26"},{"link":"39"}]},)"
                                R"({"type":"ACTION_BET","player":"Ann","value":"10"},)"
                                R"({"type":"ACTION_ADJUSTEMENT","player":"Ann","value":"3"},)"
                                R"({"type":"BOARD_RIVER","card":[{"link":"1"}]},)"
                                R"({"type":"ACTION_CHECK","player":"Ann"})"),
         {"onFlop('2c', '2d', '2h', 0)", "onFlopAction('Ann', bet, 2, false, 0)",
          "onFlopAction('Bravo', raise, 6, false, 0)", "onFlopAction('Ann', call, 4, false, 0)",
          "onTurn('2s', 0)", "onTurnAction('Ann', bet, 10, false, 0)", "onUncalledBet('Ann', 7, true)",
          "onRiverAction('Ann', check, 0, false, 0)"},
         {}, {}, {"onRiver("}},
        {"jackpot winners paid at the showdown line",
         [] {
             // The jackpot case needs three changes that work together: the contribution in the
             // actions, the list of winners, and a result for one of those winners.
             Record r;
             // The default actions end without a comma, so the appended one starts with it. The
             // 1.5 comes back as the last value of onHandEnd.
             r.actions += R"(,{"type":"ACTION_JACKPOT","player":"Ann","value":"1.5"})";
             // The list names Bravo without the 9 that the result entry has, so the two match only
             // after the name is repaired. His payout is then 5.00 from the pot plus 2.00 from the
             // jackpot, 7 in all; Ann has no result entry and gets just her 3.
             r.extra = R"(,"jackpot":{"list":[{"name":"Ann","amount":"3.00"},{"name":"Bravo","amount":"2.00"}]})";
             // The pot of 20 and the rake of 1 give the 21 in onHandEnd; the jackpot amounts are
             // not part of it.
             r.showdown = R"({"pot":"20","rake":"1","result":[{"player":"Bravo 9","win":"5.00"}],"mainpot":"20"})";
             return r;
         }(),
         {"onWinner('Bravo', 5, false, false, -1)", "onPayout('Ann', 3, 0)", "onPayout('Bravo', 7, 0)",
          "onHandEnd(21, 1, false, 1.5)"}, {}, {}, {}},
        {"side pots without a total",
         with(&Record::showdown, R"({"rake":"0.5","result":[{"player":"Ann","win":"11.5"}],"mainpot":"10","leftpot":["2"]})"),
         {"onHandEnd(12.5, 0.5, false, 0)"}, {}, {}, {}},
        {"an action after the showdown marker is not reported",
         with(&Record::showdown, R"({"pot":"8","result":[{"player":"Ann","win":"8"}],"mainpot":"8","x":{"type":"ACTION_CALL","player":"Ann","value":"1"}})"),
         {"onHandEnd(8, 0, false, 0)"}, {}, {}, {"call, 1"}},
        {"an unknown card index is no card of the deck",
         with(&Record::actions, blinds + R"({"type":"HAND_DEAL","player":"Ann","card":[{"link":"52"},{"link":"7"}]},)"
                                         R"({"type":"ACTION_FOLD","player":"Ann"})"),
         {"onDownCards('Ann', [XX 9c], true)"}, {}, {}, {}},
        {"three hole cards in Hold'em are an error but still dealt",
         with(&Record::actions, blinds + R"({"type":"HAND_DEAL","player":"Ann","card":[{"link":"1"},{"link":"2"},{"link":"3"}]},)"
                                         R"({"type":"ACTION_FOLD","player":"Ann"})"),
         {"onError('", "onDownCards('Ann', [3c 4c 5c], true)"}, {}, {}, {}},
        {"cards dealt face down are not reported",
         with(&Record::actions, blinds + R"({"type":"HAND_DEAL","player":"Ann","card":[{"link":"b"},{"link":"b"}]},)"
                                         R"({"type":"ACTION_FOLD","player":"Ann"})"),
         {"onPreflopAction('Ann', fold"}, {}, {}, {"onDownCards"}},
    };
    // The parsers run under a fixed zone, while the expected times were formatted before it was
    // set. The start of the hand must come out as the same moment whatever the local zone is.
    TestSupport::ScopedTimeZone zone("America/New_York");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string lines = blockOf(c.record);
        for (Host host : {boss, svenska})
        {
            SCOPED_TRACE(host == boss ? "Boss Media" : "Svenska Spel");
            // A fresh parser reads the block for each host; neither sees what the other has read.
            const std::string events = eventsOf(host, lines);
            expectInOrder(events, c.both);
            // This list is searched again from the start of the events, so its order relative to
            // the list for both parsers is not checked.
            expectInOrder(events, host == boss ? c.bossOnly : c.svenskaOnly);
            for (const std::string& a : c.absent)
                EXPECT_THAT(events, Not(HasSubstr(a))) << events;
        }
    }
}

// A cash hand after a tournament hand belongs to no tournament; a retried hand ends by its
// retry count.
TEST(SvenskaRecords, ACashHandAfterATournamentHasNoTournamentNumber)
{
    CurrencyManager::m_inst.init();
    // The block that leaves a tournament number, 77, behind in the parser.
    const std::string tournament =
        blockOf(headerWith(R"("stake":"2/4",)", R"("stake":"10/20","tournamentTable":true,"tableTourneyId":"TRN_77",)"));
    // Another hand number than the tournament's 12-345, so that the second onHandBegin can be told
    // from the first.
    Record cash = headerWith(R"("handId":"table-12.hand.345",)", R"("handId":"table-12.hand.346",)");
    for (Host host : {boss, svenska})
    {
        // Both blocks go through one parser in one feed; with a parser for each hand the number
        // could not carry over.
        const std::string events = eventsOf(host, tournament + blockOf(cash));
        // The order does the proof: 77 is seen first, then the second hand begins, and the info
        // following it has an empty tournament number.
        expectInOrder(events, {"'77', 0)", "onHandBegin('12-346'", "onHandInfo('Holdem', 'Cash', 'Bar', 'kr4 NL', 'kr4 NL', '', 0)"});
    }
}

TEST(SvenskaRecords, RepairedNamesAndCardNames)
{
    // A lone name and an empty one stay as they are, and a leading blank does not reduce the name
    // to nothing.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"Bravo 9", "Bravo"}, {"Bravo", "Bravo"}, {" lead", " lead"}, {"", ""}};
    for (const auto& [in, out] : names)
    {
        // The repair changes its argument in place, so it works on a copy of the table's text.
        wxString name = wxString::FromUTF8(in);
        SvenskaRecordReader::repairPlayerName(name);
        EXPECT_EQ(name.utf8_string(), out);
    }
    // The index is suit * 13 + rank, with the suits in the order c, d, h, s and the ranks from 2
    // to ace. So 38 = 2 * 13 + 12 is the Ah and 51 = 3 * 13 + 12 the As. From 52 on, and for a
    // number too large for 32 bits, the name is XX, while the "b" of a face-down card passes
    // through unchanged.
    const std::vector<std::pair<std::string, std::string>> cards = {
        {"0", "2c"}, {"12", "Ac"}, {"13", "2d"}, {"25", "Ad"}, {"38", "Ah"}, {"51", "As"},
        {"52", "XX"}, {"99999999999", "XX"}, {"b", "b"}};
    for (const auto& [in, out] : cards)
        EXPECT_EQ(SvenskaRecordReader::cardName(wxString::FromUTF8(in)).utf8_string(), out) << in;
}

// Canadian-dollar stores are Boss Media's, others with a currency Svenska Spel's; only the
// first record decides.
TEST(SvenskaRecords, StoresGoToTheSiteOfTheirCurrency)
{
    TestSupport::TempDir dir;
    // Writes a store with one record in each row and returns its path. The table is created even
    // without records, so "empty.db" is a valid store with no rows, which is a different case from
    // a missing file.
    auto store = [&](const std::string& name, const std::vector<std::string>& records) {
        const wxString path = dir.file(wxString::FromUTF8(name));
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path.utf8_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE hands_data (xml_data TEXT)", nullptr, nullptr, nullptr);
        for (const std::string& r : records)
        {
            // The record is pasted between single quotes, so the test records must not contain
            // one.
            const std::string sql = "INSERT INTO hands_data VALUES ('" + r + "')";
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        // Closed before the path is returned, so the parsers do not meet a connection still open
        // on the store.
        sqlite3_close(db);
        return path;
    };
    // The second record carries the other site's currency. If a parser looked past the first
    // record, the two stores would no longer be told apart.
    const wxString cad = store("cad.db", {R"({"tableCurrency":"CAD","x":1})", R"({"tableCurrency":"SEK"})"});
    const wxString sek = store("sek.db", {R"({"tableCurrency":"SEK","x":1})", R"({"tableCurrency":"CAD"})"});
    const wxString none = store("none.db", {R"({"x":1})"});
    const wxString empty = store("empty.db", {});
    // The text at the start of every SQLite 3 file, given as the head of each store. All rows
    // share it, so the answer has to come from the stored records.
    const wxString head = L"SQLite format 3";

    struct Row
    {
        wxString file;
        bool boss;
        bool svenska;
    };
    for (const Row& row : {Row{cad, true, false}, Row{sek, false, true}, Row{none, false, false},
                           Row{empty, false, false}, Row{dir.file("missing.db"), false, false}})
    {
        SCOPED_TRACE(row.file.utf8_string());
        // The static checks and the parsers' own recognition must agree on each store, and no
        // store may be claimed by both sites.
        EXPECT_EQ(BossHandHistory::getSvenskHandCount(row.file), row.boss);
        EXPECT_EQ(SvenskaSpelHandHistory::getSvenskCheckHands(row.file), row.svenska);
        BossHandHistory bossParser;
        EXPECT_EQ(bossParser.supportsHistory(row.file, head), row.boss);
        SvenskaSpelHandHistory svenskaParser;
        EXPECT_EQ(svenskaParser.supportsHistory(row.file, head), row.svenska);
        // Recognition leaves its result in the parser: 1 for a Svenska Spel store, 0 when it was
        // refused. That is why each row uses new parsers.
        EXPECT_EQ(svenskaParser.svenskaMode(), row.svenska ? 1 : 0);
    }
    // SQLite's plain open would create a missing file, so asking about a path that does not exist
    // must leave the folder as it was.
    EXPECT_FALSE(wxFileExists(dir.file("missing.db"))) << "a store is never created";

    // Other names and texts go to the other recognitions.
    SvenskaSpelHandHistory upper;
    // The extension is matched by case: with ".DB" the file is not taken as a store even though
    // its head is that of one.
    EXPECT_FALSE(upper.supportsHistory(dir.file("hands.DB"), head));
    EXPECT_EQ(upper.svenskaMode(), 0);
    SvenskaSpelHandHistory both;
    // The same opening that parserFor uses is accepted without a currency, but a Canadian-dollar
    // table in it makes this parser refuse.
    EXPECT_FALSE(both.supportsHistory(wxString(), L"{\"history\":[{\"tableCurrency\":\"CAD\""));
    SvenskaSpelHandHistory converted;
    // Text already in the converted form is recognised too, and the mode stays 0.
    EXPECT_TRUE(converted.supportsHistory(wxString(), L"SvenskaSpel Hand #1"));
    EXPECT_EQ(converted.svenskaMode(), 0);
    BossHandHistory records;
    // The converted record form is known by its site field, and recognising it also sets the form
    // that the parser will read.
    EXPECT_TRUE(records.supportsHistory(wxString(), L"\"site\":\"GTechG2\","));
    EXPECT_EQ(records.inputFormRead(), BossHandHistory::svenskaRecords);
}
