// iPoker Speed Poker: the fast-fold feeder over a growing session file, the grabbed-hand
// lines the grabber takes or drops, and the grabber itself with a Speed Poker folder of
// the test's own and a titled X11 window, handing the live hand to a recording receiver.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include <wx/init.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "HandHistory/Input/TableManager.h"
#include "Sites/iPoker/iPokerOptions.h"
#include "Sites/iPoker/iPokerSpeed.h"
#include "Sites/iPoker/iPokerTableLocate.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"
#include "Support/TitledWindowsKit.h"
#include "Support/TitledWindowsProcess.h"

namespace
{
// Leaves the session element open, so a caller can append any number of games and then close it or
// not. An empty currency still writes the tablecurrency element, only without text.
std::string speedHead(const std::string& table, const std::string& gameType, const std::string& currency)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<session sessioncode=\"1\">\n<general>\n<tablename>" + table +
           "</tablename>\n<gametype>" + gameType + "</gametype>\n<tablecurrency>" + currency +
           "</tablecurrency>\n<nickname>Hero</nickname>\n</general>\n";
}

std::string speedGame(const std::string& code, const std::string& players)
{
    return "<game gamecode=\"" + code + "\">\n<general>\n<players>\n" + players + "</players>\n</general>\n</game>\n";
}

// Hero's name equals the nickname written by speedHead, which is how the expected line can carry
// both hero=Hero and seat2=Hero.
const std::string kPlayers = "<player seat=\"2\" name=\"Hero\" chips=\"1\"/>\n<player seat=\"5\" name=\"Other\" chips=\"1\"/>\n";
// The literal is split after the euro sign because a hex escape swallows every hex digit that
// follows: unsplit, "\xAC0" would be read as a single escape.
const std::string kEuroHoldem = "Holdem NL \xE2\x82\xAC" "0.02/\xE2\x82\xAC" "0.04";

class iPokerSpeed : public ::testing::Test
{
protected:
    // Every call uses the same file name, which lets a test grow the very file its feeder already
    // follows.
    wxString write(const std::string& text)
    {
        const wxString path = m_dir.file("speed.xml");
        TestSupport::writeFile(path, text);
        return path;
    }
    TestSupport::TempDir m_dir;
};
}

TEST_F(iPokerSpeed, FeederTurnsEachGameIntoOneLineAndFollowsTheGrowingFile)
{
    const std::string head = speedHead("Speed Poker 4", kEuroHoldem, "EUR");
    const wxString path = write(head + speedGame("123", kPlayers) + "</session>\n");
    iPokerSpeedHandHistoryFeeder feeder;
    wxString error;
    ASSERT_TRUE(feeder.loadFile(path, false, error)) << error;
    ASSERT_TRUE(feeder.canProcessNow());
    wxString line;
    ASSERT_TRUE(feeder.getNextLine(line));
    // The game type "Holdem NL €0.02/€0.04" yields game, format and both blinds. The written file
    // states neither maxseats nor speed, so the feeder has to supply them. Spaces in the table
    // name become %20, and the trailing space is part of the exact text compared.
    EXPECT_EQ(line, "tablename=Speed%20Poker%204, hand=123, format=NO_LIMIT, game=HOLDEM, currency=EUR, "
                    "smallblind=0.02, bigblind=0.04, maxseats=6, speed=true, hero=Hero, seat2=Hero, seat5=Other ");
    EXPECT_FALSE(feeder.getNextLine(line));
    EXPECT_FALSE(feeder.canProcessNow()) << "nothing new until the file changes";

    // The client inserts the next game before "</session>": only that game is read.
    write(head + speedGame("123", kPlayers) + speedGame("124", kPlayers) + "</session>\n");
    // The rewritten file still holds game 123. The next line must be 124 and then nothing, which
    // shows that the feeder remembers what it has handed out.
    ASSERT_TRUE(feeder.canProcessNow());
    ASSERT_TRUE(feeder.getNextLine(line));
    EXPECT_NE(line.find("hand=124,"), wxString::npos) << line;
    EXPECT_FALSE(feeder.getNextLine(line));
}

TEST_F(iPokerSpeed, FeederRefusesOtherTablesGamesAndCurrencies)
{
    // The error is only the start of the expected message, as it is compared with StartsWith.
    struct Row
    {
        std::string table;
        std::string gameType;
        std::string currency;
        const char* error;
    };
    // Each row spoils one value and keeps the other two acceptable, so a refusal can have one
    // cause only.
    const Row rows[] = {{"Bonn, 2", kEuroHoldem, "EUR", "Unsupported Table: Bonn"},
                        {"Speed Poker 4", "Omaha PL $0.02/$0.04", "USD", "Unsupported Game or Format: Omaha PL"},
                        {"Speed Poker 4", kEuroHoldem, "", "Unsupported Currency: "}};
    for (const Row& row : rows)
    {
        const wxString path = write(speedHead(row.table, row.gameType, row.currency) + speedGame("1", kPlayers));
        iPokerSpeedHandHistoryFeeder feeder;
        wxString error;
        EXPECT_FALSE(feeder.loadFile(path, false, error));
        EXPECT_TRUE(error.StartsWith(row.error)) << error;
    }
    // A football table keeps only the part before " vs " as its name and reports 5 seats instead
    // of the 6 of "Speed Poker 4". The player's name holds a comma, the character that separates
    // the fields of a line, and a line must still come out.
    const wxString football = write(speedHead("Football Arsenal vs Chelsea, 7", kEuroHoldem, "EUR") +
                                    speedGame("9", "<player seat=\"1\" name=\"A, B\"/>\n") + "</session>");
    iPokerSpeedHandHistoryFeeder feeder;
    wxString error;
    ASSERT_TRUE(feeder.loadFile(football, false, error)) << error;
    EXPECT_EQ(feeder.tableName(), "Football Arsenal");
    wxString line;
    ASSERT_TRUE(feeder.getNextLine(line));
    EXPECT_NE(line.find("maxseats=5,"), wxString::npos) << line;
}

TEST(iPokerSpeedLines, TakenAndDroppedLinesAndLimitNames)
{
    // Seat 5 is put ahead of seat 2 on purpose: finding seat 2 at index 0 below shows that the
    // parsed seats are ordered by number, not by their place in the line.
    const wxString good = "tablename=Speed%20Poker%204, hand=1, format=NO_LIMIT, game=HOLDEM, currency=EUR, "
                          "smallblind=0.02, bigblind=0.04, maxseats=6, speed=true, hero=Me, seat5=Other, seat2=Me";
    iPokerHandGrabber::hand_info hand;
    ASSERT_TRUE(iPokerHandGrabber::parseLine(good, hand));
    EXPECT_EQ(hand.table, "Speed Poker 4");
    // The name is built from the big blind: bigblind=0.04 with EUR gives "€0.04", NO_LIMIT gives
    // "NL", and maxseats=6 gives "(6 max)".
    EXPECT_EQ(iPokerHandGrabber::limitName(hand), wxString::FromUTF8("\xE2\x82\xAC" "0.04 NL FAST (6 max)"));
    ASSERT_EQ(hand.seats.getCount(), 2);
    EXPECT_EQ(hand.seats[0].seat, 2);
    EXPECT_TRUE(hand.seats[0].is_hero);
    for (const char* change : {"speed=false", "format=FIXED_LIMIT", "currency=GBP"})
    {
        wxString line = good;
        // Swaps one field and leaves the rest of the good line alone. For "speed=false" the key is
        // "speed", at points to "speed=true" and end to the comma after it, so the result reads
        // "maxseats=6, speed=false, hero=Me".
        const wxString key = wxString(change).BeforeFirst('=');
        const size_t at = line.find(key + "=");
        const size_t end = line.find(",", at);
        line = line.Left(at) + change + line.Mid(end);
        iPokerHandGrabber::hand_info dropped;
        EXPECT_FALSE(iPokerHandGrabber::parseLine(line, dropped)) << change;
    }
    iPokerHandGrabber::hand_info tournament;
    // The comma inside the table name is written as %2C, so it does not end the field, and it is
    // decoded to "Speed, T" afterwards.
    ASSERT_TRUE(iPokerHandGrabber::parseLine(
        "tablename=Speed%2C%20T, format=POT_LIMIT, game=OMAHA, currency=TOURNAMENT, bigblind=20, maxseats=9, "
        "speed=true, hero=Me, seat1=Me",
        tournament));
    EXPECT_TRUE(tournament.tournament);
    EXPECT_EQ(tournament.table, "Speed, T");
    // For a tournament neither bigblind=20 nor maxseats=9 shows up in the name. The leading space
    // is what remains where a cash game has its amount.
    EXPECT_EQ(iPokerHandGrabber::limitName(tournament), " PL Hi FAST");
    iPokerHandGrabber::hand_info early;
    // The fields come in alphabetical order, which puts bigblind ahead of currency. The line is
    // still accepted, without a hero or seats too, and only the blind is lost.
    ASSERT_TRUE(iPokerHandGrabber::parseLine(
        "bigblind=0.04, currency=USD, format=NO_LIMIT, game=HOLDEM, maxseats=6, speed=true, tablename=X", early));
    EXPECT_TRUE(early.big_blind.empty()) << "a big blind before the currency is ignored";
}

// ---- The grabber with a folder and a window ---------------------------------------------

class GuiiPokerGrabber : public ::testing::Test
{
protected:
    // The order matters: the user folder has to exist before options and iPoker.cfg are written,
    // and the skins are loaded once the file names "One". The player folder repeats that skin name
    // in its path.
    void SetUp() override
    {
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        Options::setString(iPokerOptions::GROUP, "ClientFolder", m_client.path());
        vnMkPath(Options::getConfigDirectory());
        TestSupport::writeFile(Options::getConfigDirectory() + "/iPoker.cfg", "[Install]\n1=One\n");
        iPokerCommon::loadSkins();
        const wxString player = m_client.path() + "/Home/Library/Containers/One/Data/Library/Application Support/One/me";
        vnMkPath(player + "/History/Data");
        TestSupport::writeFile(player + "/player_notes.xml", "<notes/>");
        m_speed = player + "/History/TempData";
        vnMkPath(m_speed);
        // The exchange sets the running state and hands back the old one in a single step, so
        // TearDown can restore it. It is done before a test creates its grabber.
        m_state = TableManager::sm_runState.exchange(TableManager::STATE_RUNNING);
    }
    void TearDown() override
    {
        // The config is emptied and the skins reloaded while the user folder still exists, so that
        // skin "One" does not linger for later tests. Only then is the folder released.
        TableManager::sm_runState = m_state;
        TestSupport::writeFile(Options::getConfigDirectory() + "/iPoker.cfg", "");
        iPokerCommon::loadSkins();
        m_user.reset();
    }

    // Declared first, so the toolkit is started before the other members are built and shut down
    // after they are gone.
    wxInitializer m_toolkit;
    TestSupport::TempDir m_client;
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    wxString m_speed;
    int m_state = 0;
};

TEST_F(GuiiPokerGrabber, LiveHandGoesToTheTableControllerAndStopIsQuick)
{
    TestSupport::TitledWindowsProcess client({"=1024x726=client|Speed Poker 4 - NL Hold'em"});
    ASSERT_TRUE(client.ready());
    // Created before the grabber, so it is in place for the first hand, and destroyed after it,
    // since locals go in reverse order.
    TestSupport::RecordingTableReceiver receiver;
    const std::string head = speedHead("Speed Poker 4", kEuroHoldem, "EUR");
    TestSupport::writeFile(m_speed + "/table.xml", head + speedGame("55", kPlayers) + "</session>\n");

    iPokerHandGrabber grabber;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Ends as soon as one hand has arrived. The 20 seconds only bound a failing run, and the
    // steady clock keeps the limit unaffected by changes of the system time.
    while (receiver.hands().empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Held by value, so the reference to the first hand stays valid while the grabber's thread
    // goes on delivering.
    const std::vector<HandHistoryDatabase::hand_info> hands = receiver.hands();
    ASSERT_FALSE(hands.empty()) << "the live hand reached the controller";
    const HandHistoryDatabase::hand_info& hand = hands.front();
    EXPECT_EQ(hand.site_id, 400);
    EXPECT_EQ(hand.limit, wxString::FromUTF8("\xE2\x82\xAC" "0.04 NL FAST (6 max)"));
    EXPECT_EQ(hand.table_type, "Cash");
    // Ties the hand to the window: the handle must be the id of the X11 window whose title starts
    // with the table name from the file.
    EXPECT_EQ(hand.table_handle, client.ids()[0]);
    ASSERT_EQ(hand.players.getCount(), 2);
    EXPECT_EQ(hand.players[0].seat, 2);
    EXPECT_TRUE(hand.players[0].is_hero);

    // A file the client removed is given up.
    EXPECT_EQ(grabber.feederCount(), 1);
    wxRemoveFile(m_speed + "/table.xml");
    const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (grabber.feederCount() != 0 && std::chrono::steady_clock::now() < gone)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(grabber.feederCount(), 0);

    // The stop is answered within a poll's pauses (no clock assertion: the wait ends).
    EXPECT_TRUE(grabber.stop());
    // Wait returns once the thread has ended, so isRunning must be asked after it and not straight
    // after stop.
    grabber.Wait();
    EXPECT_FALSE(grabber.isRunning());
}

// The table search among the windows the system lists for titled X11 windows.
TEST_F(GuiiPokerGrabber, TablesFoundAmongTheListedWindows)
{
    // The first title is the wanted cash table and the last the wanted tournament. The two between
    // them also contain the name "Bonn" with a 2 and must not be matched.
    TestSupport::TitledWindowsProcess client({"=1024x726=client|Bonn 2 - NL Hold'em $0.01/$0.02",
                                              "=1024x726=client|Bonn, 2",
                                              "=1024x726=client|Hand Replayer: Bonn 2 - x",
                                              "=1024x726=client|Spin Turbo 555 - Level 2"});
    ASSERT_TRUE(client.ready());
    Array<WindowManager::window_detail> windows = TestSupport::listedWindows(client.ids());
    ASSERT_EQ(windows.getCount(), 4);
    HandHistoryDatabase::hand_info cash;
    cash.table_type = "Cash";
    cash.table_name = "Bonn, 2";
    // The limit names only the big blind, $0.02, while the window title shows both, "$0.01/$0.02".
    cash.limit = "$0.02 NL (6 max)";
    Array<WindowManager::window_detail> matched;
    Array<TableManager::table_detail> tables;
    // Fills two parallel arrays: index 0 of matched and index 0 of tables describe the same
    // window.
    iPokerTableLocate::locateTableWindow(cash, windows, matched, tables);
    ASSERT_EQ(matched.getCount(), 1) << ::testing::PrintToString(TestSupport::titlesOf(matched));
    EXPECT_EQ(matched[0].window_number, client.ids()[0]);
    EXPECT_EQ(tables[0].window_title, matched[0].window_title);

    HandHistoryDatabase::hand_info spin;
    spin.table_type = "Tournament";
    // The window title reads "Spin Turbo 555", without "Boost" and the comma, and still has to be
    // found for this name.
    spin.table_name = "Spin Boost Turbo, 555";
    spin.limit = "$5+$0.50|20/40 NL (3 max)";
    // Both arrays start empty again, so the count below belongs to the second search alone.
    matched = Array<WindowManager::window_detail>();
    tables = Array<TableManager::table_detail>();
    iPokerTableLocate::locateTableWindow(spin, windows, matched, tables);
    ASSERT_EQ(matched.getCount(), 1);
    EXPECT_EQ(matched[0].window_number, client.ids()[3]);
    // The layout name combines "3 max" from the limit with the table type.
    EXPECT_EQ(tables[0].layout_names[0], "iPoker - 3 max - Tournament");
}
