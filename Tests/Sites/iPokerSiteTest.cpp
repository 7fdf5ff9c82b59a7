// The iPoker site: the XML conversion on small fixtures, the text parser's header, the
// feeder's helpers, and the re-entry repair of the interface on the test PostgreSQL.
#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/iPoker/iPokerHandHistory.h"
#include "Sites/iPoker/iPokerHandHistoryFeeder.h"
#include "Sites/iPoker/iPokerInterface.h"
#include "Sites/iPoker/iPokerOptions.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
// A cash session of one game; `players` and `rounds` fill the game.
std::string session(const std::string& general, const std::string& players, const std::string& rounds)
{
    // The game has a start date of its own, 12:30:45, besides the session's 12:00:00 in
    // kCashGeneral, and the converted header must show the game's. The pieces passed in have to
    // end in newlines themselves.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<session sessioncode=\"77\">\n<general>\n"
           "<mode>real</mode>\n" + general +
           "</general>\n<game gamecode=\"1001\">\n<general>\n<startdate>2017-07-01 12:30:45</startdate>\n"
           "<players>\n" + players + "</players>\n</general>\n" + rounds + "</game>\n</session>\n";
}

const std::string kCashGeneral = "<gametype>Holdem NL $0.01/$0.02</gametype>\n<tablename>Bonn, 1</tablename>\n"
                                 "<tablecurrency>USD</tablecurrency>\n<nickname>Hero</nickname>\n"
                                 "<startdate>2017-07-01 12:00:00</startdate>\n";

const std::string kTwoPlayers =
    "<player seat=\"3\" name=\"Hero\" chips=\"$2\" dealer=\"1\" win=\"$0.03\" bet=\"$0.02\"/>\n"
    "<player seat=\"8\" name=\"Villain\" chips=\"$2\" dealer=\"0\" win=\"$0\" bet=\"$0.02\"/>\n";

// Action 4 stands before action 3 in the second round. The expected "Call" followed by "Check"
// therefore holds only if the round is put in order of its numbers.
const std::string kBlindsAndFold = "<round no=\"0\">\n<action no=\"1\" player=\"Hero\" type=\"1\" sum=\"$0.01\"/>\n"
                                   "<action no=\"2\" player=\"Villain\" type=\"2\" sum=\"$0.02\"/>\n</round>\n"
                                   "<round no=\"1\">\n<cards type=\"Pocket\" player=\"Hero\">SA HA</cards>\n"
                                   "<action no=\"4\" player=\"Villain\" type=\"4\" sum=\"$0\"/>\n"
                                   "<action no=\"3\" player=\"Hero\" type=\"3\" sum=\"$0.01\"/>\n</round>\n";

class iPokerConversion : public testing::Test
{
protected:
    void SetUp() override
    {
        CurrencyManager::m_inst.init();
        iPokerOptions::resetSkinTimeZone();
    }
    // The test framework builds a new fixture for each test, but several conversions inside one
    // test share this feeder, so a result must not depend on the conversion before it.
    iPokerHandHistoryFeeder feeder;
};
}

TEST_F(iPokerConversion, CashGameHeaderSeatsPostsAndSummary)
{
    const wxString text = feeder.parseXML(wxString::FromUTF8(session(kCashGeneral, kTwoPlayers, kBlindsAndFold)));
    // This session names no client version, so nothing stands between the hand number and the game
    // name. The version cases further down expect extra text at that place.
    EXPECT_TRUE(text.StartsWith("GAME #1001 Texas Hold'em NL $0.01/$0.02 2017-07-01 12:30:45/GMT\n")) << text;
    EXPECT_TRUE(text.Contains("Table Info: Blinds: $0.01/$0.02\nTable Bonn, 1\n")) << text;
    EXPECT_TRUE(text.Contains("Seat 3: Hero ($2.00 in chips)  DEALER\nSeat 8: Villain ($2.00 in chips) \n")) << text;
    EXPECT_TRUE(text.Contains("Hero: Post SB $0.01\nVillain: Post BB $0.02\n*** HOLE CARDS ***\n"
                              "Dealt to Hero [SA HA]\nHero: Call $0.01\nVillain: Check\n"))
        << text;
    // The players bet $0.02 each, $0.04 together, and $0.03 is won, which leaves a rake of $0.01.
    // The total printed is the amount won and not the sum of the bets.
    EXPECT_TRUE(text.Contains("*** SUMMARY ***\nTotal pot $0.03 Rake $0.01\n")) << text;
    EXPECT_TRUE(text.Contains("Hero: Shows [SA HA]\nHero: wins $0.03\n")) << text;
}

// Names, actions and cards come decoded from the game text as the hero's nickname does, so
// a hero called "A&B" still meets his own seat.
TEST_F(iPokerConversion, EntitiesOfTheGameTextAreDecoded)
{
    std::string general = kCashGeneral;
    // 14 is the length of the text searched for, as 11 is for the player's name attribute below; a
    // changed search text needs a changed count.
    general.replace(general.find("<nickname>Hero"), 14, "<nickname>A&amp;B");
    std::string players = kTwoPlayers;
    players.replace(players.find("name=\"Hero\""), 11, "name=\"A&amp;B\"");
    std::string rounds = kBlindsAndFold;
    // Replaces the name in the actions and in the pocket cards. The loop ends because the new text
    // does not contain "Hero" in quotes.
    for (size_t at; (at = rounds.find("\"Hero\"")) != std::string::npos;)
        rounds.replace(at, 6, "\"A&amp;B\"");
    const wxString text = feeder.parseXML(wxString::FromUTF8(session(general, players, rounds)));
    EXPECT_FALSE(text.Contains("&amp;")) << text;
    EXPECT_TRUE(text.Contains("Seat 3: A&B ($2.00 in chips)")) << text;
    EXPECT_TRUE(text.Contains("Dealt to A&B [SA HA]\n")) << text;
    EXPECT_TRUE(text.Contains("A&B: Post SB $0.01\n")) << text;
    EXPECT_TRUE(text.Contains("A&B: wins $0.03\n")) << text;
}

TEST_F(iPokerConversion, VersionTextAndUncalledFlag)
{
    struct Case
    {
        const char* version;
        const char* enabled;
        const char* written;
    };
    for (const Case& c : {Case{"17.5.5.18", "true", " Version:17.5.5.18 Uncalled:N "},
                          Case{"17.7.7.7", "false", " Version:17.7.7.7 Uncalled:Y "},
                          Case{"18.1.1.1", "true", " Version:18.1.1.1 Uncalled:Y "}})
    {
        const std::string general = kCashGeneral + "<client_version>" + c.version + "</client_version>\n" +
                                    "<uncalled_bet_enabled>" + c.enabled + "</uncalled_bet_enabled>\n";
        const wxString text = feeder.parseXML(wxString::FromUTF8(session(general, kTwoPlayers, kBlindsAndFold)));
        EXPECT_TRUE(text.StartsWith(wxString("GAME #1001") + c.written + "Texas Hold'em NL ")) << c.version << text;
    }
}

TEST_F(iPokerConversion, DocumentsWithoutStartDateGiveNothingAndTwoDocumentsGiveBoth)
{
    std::string general = kCashGeneral;
    // Erasing without a length cuts to the end of the string, which takes away just the date
    // because it is the last element of kCashGeneral. The game keeps its own start date, so the
    // missing session date alone must leave the result empty.
    general.erase(general.find("<startdate>"));
    EXPECT_TRUE(feeder.parseXML(wxString::FromUTF8(session(general, kTwoPlayers, kBlindsAndFold))).empty());
    const std::string one = session(kCashGeneral, kTwoPlayers, kBlindsAndFold);
    const wxString both = feeder.parseXML(wxString::FromUTF8(one + one));
    // The search starts at index 1 and so passes over the header at the very beginning; a hit
    // proves that the second document was converted too.
    EXPECT_EQ(both.Freq('\n') > 0 ? static_cast<int>(both.find("GAME #1001", 1) != wxString::npos) : 0, 1);
}

TEST_F(iPokerConversion, WalkAndRakeWarnings)
{
    const std::string players = "<player seat=\"3\" name=\"Hero\" chips=\"$2\" win=\"$0\"/>\n"
                                "<player seat=\"8\" name=\"Villain\" chips=\"$2\" win=\"$0\"/>\n";
    // Both blinds are posted, Hero then puts in nothing more, and neither player has a win. The
    // pot and rake must come out as zero instead of the posted $0.03.
    const std::string rounds = "<round no=\"0\">\n<action no=\"1\" player=\"Hero\" type=\"1\" sum=\"$0.01\"/>\n"
                               "<action no=\"2\" player=\"Villain\" type=\"2\" sum=\"$0.02\"/>\n</round>\n"
                               "<round no=\"1\">\n<action no=\"3\" player=\"Hero\" type=\"0\" sum=\"$0\"/>\n</round>\n";
    const wxString walk = feeder.parseXML(wxString::FromUTF8(session(kCashGeneral, players, rounds)));
    EXPECT_TRUE(walk.Contains("Total pot $0.00 Rake $0.00\n")) << walk;
    EXPECT_FALSE(walk.Contains("Warning:")) << walk;
    // The same hand is converted again with a client version added. That alone turns the silent
    // result into one with a rake warning.
    const std::string versioned = kCashGeneral + "<client_version>18.1.1.1</client_version>\n";
    const wxString warned = feeder.parseXML(wxString::FromUTF8(session(versioned, players, rounds)));
    EXPECT_TRUE(warned.Contains("Warning: Invalid rake in hand #1001")) << warned;
}

TEST(iPokerFeederHelpers, AmountsDatesAndBuyins)
{
    // With both separators present the last one is the decimal sign. With one, the digits behind
    // it decide: three in "1.234" mean thousands and give 1234, a single one in "1,5" gives 1.5. A
    // minus sign is dropped.
    for (const auto& [text, value] : std::vector<std::pair<const char*, double>>{
             {"1,234.56", 1234.56}, {"1.234,56", 1234.56}, {"1.234", 1234}, {"1,5", 1.5}, {"-5", 5}, {"7", 7}})
        EXPECT_NEAR(fromChips(text), value, 1e-9) << text;
    // The literal is split after \xAC because a hex escape takes in every hex digit that follows,
    // and the 0 of the amount would become part of it.
    EXPECT_NEAR(fromChips(wxString::FromUTF8("\xE2\x82\xAC" "0.02")), 0.02, 1e-9);
    EXPECT_EQ(prvFixDate("31.01.2017 12:30:45"), "2017-01-31 12:30:45");
    EXPECT_EQ(prvFixDate("2017-01-31 12.30.45"), "2017-01-31 12:30:45");
    EXPECT_EQ(prvFixDate("31/01/2017 12:30:45"), "2017-01-31 12:30:45");
    // The second argument decides the order of day and month: up to 1501102520 the month comes
    // first, one higher the day does. 3000000000 does not fit a signed 32-bit number and still has
    // to count as higher. An empty one also reads the day first.
    EXPECT_EQ(prvFixWilliamHillDate("(UK): 01/31/2017 12:30:45", "1501102520"), "2017-01-31 12:30:45");
    EXPECT_EQ(prvFixWilliamHillDate("(UK): 31/01/2017 12:30:45", "1501102521"), "2017-01-31 12:30:45");
    EXPECT_EQ(prvFixWilliamHillDate("(UK): 31/01/2017 12:30:45", "3000000000"), "2017-01-31 12:30:45");
    EXPECT_EQ(prvFixWilliamHillDate("(UK): 31/01/2017 12:30:45", ""), "2017-01-31 12:30:45");
    // A sign behind the amount moves to the front, while a currency code that already leads is
    // left as it is.
    EXPECT_EQ(iPokerFixBuyin("5$"), "$5");
    EXPECT_EQ(iPokerFixBuyin("EUR 5"), "EUR 5");
    EXPECT_EQ(iPokerOptions::versionAsUint32("17.7.7.6"), 17070706u);
    EXPECT_EQ(iPokerOptions::versionAsUint32(""), 0u);
}

TEST(iPokerFeederHelpers, UncalledRakeBoardWinsAndNumberedElements)
{
    iPokerHandHistoryFeeder feeder;
    wxString name;
    // The uncalled part is the largest commitment less the second largest, 0.10 - 0.05 = 0.05, and
    // the name returned belongs to the largest. With 10, 2 and 5 it is 10 - 5, whatever the order
    // of the players.
    feeder.streetCommitments() = {{"SB", 0.05}, {"BB", 0.10}};
    EXPECT_NEAR(feeder.getUncalled(name), 0.05, 1e-9);
    EXPECT_EQ(name, "BB");
    feeder.streetCommitments() = {{"A", 10}, {"B", 2}, {"C", 5}};
    EXPECT_NEAR(feeder.getUncalled(name), 5, 1e-9);
    feeder.streetCommitments() = {{"A", 2}, {"B", 2}};
    EXPECT_NEAR(feeder.getUncalled(name), 0, 1e-9);
    // A later big blind counts as the first one before the flop.
    feeder.streetCommitments() = {{"P", 0.15}, {"Q", 0.10}};
    // The two blind lists go together by position: Q posted 0.10 first, then P posted 0.15. Before
    // the flop P's 0.15 counts as 0.10, so both players are level and nothing is uncalled.
    feeder.bigBlindAmounts() = {0.10, 0.15};
    feeder.bigBlindPlayers() = {"Q", "P"};
    EXPECT_NEAR(feeder.getUncalled(name), 0, 1e-9);
    // The street is read from the hand text written so far. Once the flop marker is in it, the
    // blind rule no longer applies and 0.15 - 0.10 = 0.05 is uncalled.
    feeder.gameText() = "GAME #1 ... *** FLOP *** [";
    EXPECT_NEAR(feeder.getUncalled(name), 0.05, 1e-9);
    // The blinds are cleared so that the rake cases below rest on the street commitments alone.
    feeder.bigBlindAmounts().clear();
    feeder.bigBlindPlayers().clear();

    // With a single player on the street the whole 2 is uncalled. The next calls use it: 10 - 9.5
    // = 0.5 without the flag, and 12 - 9.5 - 2 = 0.5 with it.
    feeder.streetCommitments() = {{"A", 2}};
    feeder.gameText() = "GAME #1 Version:18 Uncalled:Y x";
    EXPECT_NEAR(feeder.calculateRake(9.5, 10, false, 0, ""), 0.5, 1e-9);
    EXPECT_NEAR(feeder.calculateRake(9.5, 12, true, 0, ""), 0.5, 1e-9);
    EXPECT_TRUE(feeder.gameText().Contains("Uncalled:Y"));
    // The difference, 12 - 11.5 = 0.5, is already smaller than the uncalled 2, so nothing is taken
    // off. The call also turns the header's Y into N, so it changes gameText and the order of
    // these cases matters.
    EXPECT_NEAR(feeder.calculateRake(11.5, 12, true, 0, ""), 0.5, 1e-9);
    EXPECT_TRUE(feeder.gameText().Contains("Uncalled:N"));
    feeder.streetCommitments() = {{"A", 3}};
    // 12 - 10 = 2 is less than the uncalled 3, and the result is 0, neither 2 nor -1. The header
    // already says N from the case before.
    EXPECT_NEAR(feeder.calculateRake(10, 12, true, 0, ""), 0, 1e-9);
    EXPECT_NEAR(feeder.calculateRake(5, 12, false, 17070706, "T"), 0, 1e-9);
    EXPECT_NEAR(feeder.calculateRake(5, 12, false, 17070707, "T"), 7, 1e-9);

    const std::map<int, double> wins = feeder.parseBoardWins("<player name=\"A\" board1win=\"3.00\" board2win=\"0.00\" board3win=\"\"");
    // Boards are keyed from 1 here. A win of 0.00 and an empty one are left out, so code using the
    // map cannot expect an entry for a board that was played.
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_NEAR(wins.at(1), 3.0, 1e-9);

    std::vector<iPokerHandHistoryFeeder::NumberedElement> list;
    // Elements without a number go to the front in the order they were written, c before e. The
    // numbered ones follow in rising order, b, d, a, wherever they stood.
    prvCollectNumberedElements("<action no=\"3\" a/><action no=\"1\" b/><action c/><action no=\"2\" d/><action e/>",
                               list, "action", "/>");
    ASSERT_EQ(list.size(), 5u);
    EXPECT_TRUE(list[0].text.Contains(" c"));
    EXPECT_TRUE(list[1].text.Contains(" e"));
    EXPECT_EQ(list[2].number, 1);
    EXPECT_EQ(list[3].number, 2);
    EXPECT_EQ(list[4].number, 3);
}

// A ".txt" session written without "<?xml" is read as XML, and a recognised file that
// gives no hand says so.
TEST(iPokerFeederFiles, SessionWithoutDeclarationIsXmlAndAnEmptyFileIsReported)
{
    // There is no fixture to do this, so the currencies are loaded here before the feeder meets an
    // amount.
    CurrencyManager::m_inst.init();
    TestSupport::TempDir dir;
    const wxString path = dir.path() + "/session.txt";
    std::string body = session(kCashGeneral, kTwoPlayers, kBlindsAndFold);
    body.erase(0, body.find("<session"));
    {
        // The file is closed at the end of the block, so its content is written out before the
        // feeder opens it. Binary mode keeps the line ends as they are.
        wxFFile out(path, "wb");
        out.Write(body.data(), body.size());
    }
    iPokerHandHistoryFeeder feeder;
    wxString error;
    ASSERT_TRUE(feeder.loadFile(path, true, error)) << error;
    EXPECT_EQ(feeder.readMode(), 1);

    const wxString cut = dir.path() + "/cut.txt";
    // The text stops just short of "</game>": enough to be recognised as a session, but no game in
    // it is complete.
    const std::string head = body.substr(0, body.find("</game>"));
    {
        wxFFile out(cut, "wb");
        out.Write(head.data(), head.size());
    }
    iPokerHandHistory parser;
    SiteTestKit::MessageWatch watch(parser);
    iPokerHandHistoryFeeder second;
    // The file is left where it is after the import.
    second.moveProcessed(false);
    ASSERT_TRUE(second.loadFile(cut, true, error)) << error;
    // The count limits the loop, so a feeder that never completes makes the test fail instead of
    // hang.
    for (int i = 0; i < 1000 && !second.isComplete() && second.canProcessNow(); ++i)
        second.process(&parser);
    // The messages are read after finish, and the notice may sit among the warnings or the dropped
    // ones, so both lists are searched.
    watch.finish();
    bool reported = false;
    for (const SiteTestKit::Message& m : watch.warnings)
        reported = reported || m.text.find("No iPoker hand was found in the file.") != std::string::npos;
    for (const SiteTestKit::Message& m : watch.dropped)
        reported = reported || m.text.find("No iPoker hand was found in the file.") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST(iPokerParser, HeaderForms)
{
    CurrencyManager::m_inst.init();
    iPokerOptions::resetSkinTimeZone();
    iPokerHandHistory parser;
    parser.nextLine(wxString::FromUTF8(
        "GAME #5 Version:17.5.5.18 Uncalled:Y Texas Hold'em NL \xE2\x82\xAC" "0.01/\xE2\x82\xAC" "0.02 2017-07-01 12:30:45/GMT"));
    // An accepted header moves the parser to section 2. The refused games at the end of this test
    // leave it at 1, which is how the two outcomes are told apart.
    EXPECT_EQ(parser.getSection(), 2);
    EXPECT_EQ(parser.getLimitText(), wxString::FromUTF8("\xE2\x82\xAC" "0.02 NL"));
    EXPECT_EQ(parser.getGameName(), "Holdem");
    EXPECT_EQ(parser.getClientVersion(), 17050518u);
    EXPECT_TRUE(parser.getUncalledIncluded());
    EXPECT_EQ(parser.getHandTime().Format("%Y-%m-%d %H:%M:%S"), "2017-07-01 12:30:45");

    iPokerHandHistory swapped;
    // This form has a colon after the hand number, the time before the date and no zone, and must
    // still count as a full header.
    swapped.nextLine("GAME #1234: Holdem NL $0.02/$0.05 20:21:20 2010-03-15");
    EXPECT_EQ(swapped.getSection(), 2);
    EXPECT_EQ(swapped.getLimitText(), "$0.05 NL");

    iPokerHandHistory six;
    SiteTestKit::MessageWatch watch(six);
    six.nextLine("GAME #9 Texas Hold'em Six Plus NL $0.25/$0.50 2017-02-01 10:00:00");
    EXPECT_EQ(six.getSection(), 1);
    six.nextLine("GAME #10 GAMETYPE: 7 Card Stud 2017-02-01 10:00:00");
    watch.finish();
    EXPECT_EQ(six.getSection(), 1);
}

TEST(iPokerParser, CardsAndActions)
{
    const Array<wxString> cards = iPokerHandHistory::extractCards("Dealt to Hero [S10 HA]");
    ASSERT_EQ(cards.getCount(), 2);
    // The text gives the suit first and writes ten as 10; the result gives the rank first, so S10
    // becomes Ts and HA becomes Ah.
    EXPECT_EQ(cards[0], "Ts");
    EXPECT_EQ(cards[1], "Ah");
    // One unreadable card voids the whole list. The two good cards are not returned, so a caller
    // never gets part of a hand.
    EXPECT_EQ(iPokerHandHistory::extractCards("[S10 HA X]").getCount(), 0);
}

TEST(iPokerBlinds, RegistryIsBounded)
{
    // Ten more names are registered than the limit allows. The earliest, bound0, has to give way
    // while the latest stays, so old entries are dropped instead of new ones refused.
    for (size_t i = 0; i < iPokerHandHistory::BLINDS_LIMIT + 10; ++i)
        iPokerHandHistory::registerBlinds(wxString::Format("bound%zu", i), "1", "2");
    EXPECT_LE(iPokerHandHistory::registeredBlinds(), iPokerHandHistory::BLINDS_LIMIT);
    EXPECT_FALSE(iPokerHandHistory::hasRegisteredBlinds("bound0"));
    EXPECT_TRUE(iPokerHandHistory::hasRegisteredBlinds(wxString::Format("bound%zu", iPokerHandHistory::BLINDS_LIMIT + 9)));
}

// ---- Re-entry repair on the test PostgreSQL ------------------------------------------------

class PgiPokerReentry : public ImportWriterFixture
{
protected:
    SmartPointer<Connection> connect()
    {
        wxString error;
        // The error text is not passed on; a failed connection shows as an empty pointer, which
        // the test asserts before use.
        return ConnectionManager::inst()->getConnectionWait("Main", error, "iPokerReentry", true);
    }
    static std::string summaryRow(int id, int site, const std::string& number)
    {
        // The number goes between the quotes as it is given, so it has to be plain text such as
        // 123-E2. The remaining columns hold fixed values that play no part in the repair.
        return "INSERT INTO tourney_summary (id_tourney, id_gametype, id_site, id_table_type, id_tourney_type, "
               "tourney_no, amt_buyin, currency) VALUES (" + std::to_string(id) + ", 1, " + std::to_string(site) +
               ", 1, 1, '" + number + "', 0, 'USD')";
    }
    iPokerInterface site;
};

TEST_F(PgiPokerReentry, RenamesTheFirstEntryOfThisSiteOnlyInEitherOrder)
{
    // The same number exists for sites 400 and 200, and a repair that went by the number alone
    // would rename both. The row 555-E2 waits for the reverse order further down.
    exec(summaryRow(1, 400, "123"));
    exec(summaryRow(2, 200, "123"));
    exec(summaryRow(3, 400, "555-E2"));
    SmartPointer<Connection> connection = connect();
    ASSERT_TRUE(connection);
    site.preImport(false);
    // The plain number is only remembered at first. When 123-E2 follows, the pair shows a
    // re-entry: the stored 123 becomes 123-E1, and true reports the changed row.
    EXPECT_FALSE(site.postTourneyDetect(connection, "123", "1 Table (9 Max)"));
    EXPECT_TRUE(site.postTourneyDetect(connection, "123-E2", "1 Table (9 Max)"));
    EXPECT_EQ(rows("SELECT id_site, tourney_no FROM tourney_summary ORDER BY id_site, tourney_no"),
              "200,123|400,123-E1|400,555-E2");
    // A third entry is only noted.
    EXPECT_FALSE(site.postTourneyDetect(connection, "123-E3", "1 Table (9 Max)"));

    // The reverse order; and nothing to rename answers false.
    exec(summaryRow(4, 400, "555"));
    // What was noted about tournaments is held outside the site object and would last into the
    // next import. preImport has to empty both stores, as the two checks below confirm.
    site.preImport(false);
    EXPECT_EQ(iPokerInterface::detectedTournaments().getCount(), 0);
    EXPECT_EQ(iPokerHandHistoryFeeder::tournamentEntryCount(), 0u);
    // Here the second entry comes first and is only remembered; the plain 555 completes the pair
    // and triggers the rename. Both rows are already stored, so the calls and not the table decide
    // the moment.
    EXPECT_FALSE(site.postTourneyDetect(connection, "555-E2", "1 Table (9 Max)"));
    EXPECT_TRUE(site.postTourneyDetect(connection, "555", "1 Table (9 Max)"));
    EXPECT_EQ(scalar("SELECT count(*) FROM tourney_summary WHERE tourney_no = '555-E1' AND id_site = 400"), "1");
    // 777 has no row. Even when its second call completes the pair, nothing is renamed and the
    // answer stays false.
    EXPECT_FALSE(site.postTourneyDetect(connection, "777", "1 Table (9 Max)"));
    EXPECT_FALSE(site.postTourneyDetect(connection, "777-E2", "1 Table (9 Max)"));
}
