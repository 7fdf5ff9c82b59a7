// The OnGame client's SQLite store read by the site's feeder on generated stores: the
// snapshot, the batches of 100, grown stores, the hand writer and the tournament
// summaries, the store text read back by the registered parser into balanced hands, and
// the bound store queries.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/filename.h>

#include "Database/SQLiteConnection.h"
#include "Sites/Common/StoreSnapshot.h"
#include "Sites/OnGame/OnGameHandHistory.h"
#include "Sites/OnGame/OnGameHandHistoryFeeder.h"
#include "Support/LoggedUserFolder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
using namespace SiteTestKit;

void run(SQLiteConnection& db, const std::string& sql)
{
    wxString error;
    db.execute(wxString::FromUTF8(sql), error, nullptr);
    ASSERT_TRUE(error.empty()) << error.utf8_string() << "\n" << sql;
}

const char* const kSchema =
    "CREATE TABLE PokerTable (id TEXT, name TEXT, gameType INTEGER, moneyType INTEGER, maxPlayers INTEGER, ante INTEGER);"
    "CREATE TABLE Hand (id TEXT, dealerPosition INTEGER, rake INTEGER, pot INTEGER, tableID TEXT, endedAtYear INTEGER,"
    " endedAtMonth INTEGER, endedAtDay INTEGER, endedAtHour INTEGER, endedAtMinute INTEGER, endedAtSecond INTEGER);"
    "CREATE TABLE TournamentHand (handID TEXT, tournamentID INTEGER);"
    "CREATE TABLE Tournament (id INTEGER, moneyType INTEGER, entryFeePot INTEGER, entryFeeRake INTEGER,"
    " playerHasBeenKnockedOut INTEGER, startedAtYear INTEGER, startedAtMonth INTEGER, startedAtDay INTEGER,"
    " startedAtHour INTEGER, startedAtMinute INTEGER, startedAtSecond INTEGER, duration INTEGER, name TEXT,"
    " nrOfContestants INTEGER, tournamentType INTEGER);"
    "CREATE TABLE TournamentResult (tournamentID INTEGER, name TEXT, finalPosition INTEGER, winAmount INTEGER);"
    "CREATE TABLE BlindInfo (tableID TEXT, counter INTEGER, amount INTEGER);"
    "CREATE TABLE LimitInfo (tableID TEXT, isNoLimit INTEGER, isPotLimit INTEGER, lowLimit INTEGER,"
    " highLimit INTEGER, round INTEGER);"
    "CREATE TABLE Player (handid TEXT, name TEXT, position INTEGER, relativePosition INTEGER, cash INTEGER,"
    " betamount INTEGER, isActiveUser INTEGER, potShare INTEGER, netResult INTEGER);"
    "CREATE TABLE PlayerCard (handID TEXT, playerName TEXT, cardColor INTEGER, cardValue INTEGER, counter INTEGER);"
    "CREATE TABLE CommunityCard (handID TEXT, cardValue INTEGER, cardColor INTEGER, counter INTEGER);"
    "CREATE TABLE Action (handID TEXT, counter INTEGER, action INTEGER, time INTEGER, amount INTEGER,"
    " phase INTEGER, playerRelativeSeat INTEGER, isActiveUser INTEGER, playerName TEXT);";

// One statement at a time: the driver runs the first statement of a text.
void createSchema(SQLiteConnection& db)
{
    for (wxString statement : wxSplit(kSchema, ';', '\0'))
        if (!statement.Trim().empty())
            run(db, statement.utf8_string());
    run(db, "INSERT INTO PokerTable VALUES ('T1', 'Oslo', 0, 1, 6, 0)");
    run(db, "INSERT INTO PokerTable VALUES ('TT', 'Cup 1', 0, 2, 2, 0)");
    run(db, "INSERT INTO BlindInfo VALUES ('T1', 0, 25)");
    run(db, "INSERT INTO BlindInfo VALUES ('T1', 1, 50)");
    run(db, "INSERT INTO LimitInfo VALUES ('T1', 1, 0, 50, 100, 0)");
    run(db, "INSERT INTO LimitInfo VALUES ('TT', 1, 0, 2000, 4000, 0)");
}

// A cash hand on table T1 (blinds 25/50): Ann folds, Bob calls, Cid checks to the river,
// Bob shows and wins 95 of a pot of 100 with 5 rake. Ended at the given minute.
void addCashHand(SQLiteConnection& db, const std::string& id, int minute)
{
    run(db, "INSERT INTO Hand VALUES ('" + id + "', 0, 5, 95, 'T1', 2010, 1, 5, " + std::to_string(minute / 60) + ", " +
                std::to_string(minute % 60) + ", 0)");
    run(db, "INSERT INTO Player VALUES ('" + id + "', 'Ann', 0, 0, 1000, 0, 1, 0, 0)");
    run(db, "INSERT INTO Player VALUES ('" + id + "', 'Bob', 1, 1, 1000, 50, 0, 95, 45)");
    run(db, "INSERT INTO Player VALUES ('" + id + "', 'Cid', 2, 2, 1000, 50, 0, 0, -50)");
    run(db, "INSERT INTO PlayerCard VALUES ('" + id + "', 'Ann', 1, 12, 0)");
    run(db, "INSERT INTO PlayerCard VALUES ('" + id + "', 'Ann', 2, 8, 1)");
    run(db, "INSERT INTO PlayerCard VALUES ('" + id + "', 'Bob', 3, 11, 0)");
    run(db, "INSERT INTO PlayerCard VALUES ('" + id + "', 'Bob', 3, 10, 1)");
    const int board[5][2] = {{0, 0}, {3, 1}, {7, 2}, {9, 3}, {1, 0}};
    for (int i = 0; i < 5; ++i)
        run(db, "INSERT INTO CommunityCard VALUES ('" + id + "', " + std::to_string(board[i][0]) + ", " +
                    std::to_string(board[i][1]) + ", " + std::to_string(i) + ")");
    const char* const actions[][4] = {{"3", "0", "Bob", "25"}, {"3", "0", "Cid", "50"}, {"0", "1", "Ann", "0"},
                                      {"2", "1", "Bob", "25"}, {"1", "1", "Cid", "0"},  {"1", "2", "Bob", "0"},
                                      {"1", "2", "Cid", "0"},  {"1", "3", "Bob", "0"},  {"1", "3", "Cid", "0"},
                                      {"1", "4", "Bob", "0"},  {"1", "4", "Cid", "0"},  {"9", "4", "Bob", "0"},
                                      {"0", "4", "Cid", "0"}};
    int counter = 0;
    for (const auto& a : actions)
        run(db, "INSERT INTO Action VALUES ('" + id + "', " + std::to_string(++counter) + ", " + a[0] + ", 0, " + a[3] +
                    ", " + a[1] + ", 0, 0, '" + a[2] + "')");
}

// A heads-up tournament hand in which Cid goes out second and Bob wins tournament 77.
void addTournamentHand(SQLiteConnection& db)
{
    run(db, "INSERT INTO Hand VALUES ('TH1', 1, 0, 4000, 'TT', 2010, 1, 6, 13, 7, 0)");
    run(db, "INSERT INTO TournamentHand VALUES ('TH1', 77)");
    run(db, "INSERT INTO Tournament VALUES (77, 1, 1000, 100, 1, 2009, 3, 1, 20, 0, 0, 5000, 'NL Holdem 10', 2, 0)");
    run(db, "INSERT INTO TournamentResult VALUES (77, 'Cid', 2, 0)");
    run(db, "INSERT INTO TournamentResult VALUES (77, 'Bob', 1, 2000)");
    run(db, "INSERT INTO Player VALUES ('TH1', 'Bob', 0, 0, 2000, 2000, 1, 4000, 2000)");
    run(db, "INSERT INTO Player VALUES ('TH1', 'Cid', 1, 1, 2000, 2000, 0, 0, -2000)");
    const char* const actions[][4] = {{"3", "0", "Cid", "1000"}, {"3", "0", "Bob", "2000"}, {"2", "1", "Cid", "1000"},
                                      {"1", "1", "Bob", "0"},    {"9", "1", "Bob", "0"},    {"0", "1", "Cid", "0"}};
    int counter = 0;
    for (const auto& a : actions)
        run(db, std::string("INSERT INTO Action VALUES ('TH1', ") + std::to_string(++counter) + ", " + a[0] + ", 0, " +
                    a[3] + ", " + a[1] + ", 0, 0, '" + a[2] + "')");
}

struct Store
{
    TestSupport::TempDir dir;
    wxString path;
    explicit Store(const wxString& name = "Hands.db") : path(dir.file(name)) {}
    std::unique_ptr<SQLiteConnection> open()
    {
        auto db = std::make_unique<SQLiteConnection>();
        wxString error;
        EXPECT_TRUE(db->connect(path, error, true)) << error.utf8_string();
        return db;
    }
};

// A clock whose sleeps only move its time on, far past the store's last change.
StoreSnapshot::Clock quickClock(int64_t& now, int& sleeps)
{
    StoreSnapshot::Clock clock = StoreSnapshot::Clock::real();
    now = clock.now() + 3600 * 1000;
    clock.now = [&now] { return now; };
    clock.sleep = [&now, &sleeps](int ms) {
        now += ms;
        ++sleeps;
    };
    return clock;
}

SmartPointer<HandHistoryFeeder> storeFeeder(const wxString&, const StoreSnapshot::Clock& clock)
{
    SmartPointer<HandHistoryFeeder> feeder = registeredSite(OnGameHandHistory::SITE_ID)->getHandHistoryFeeder();
    auto* ongame = dynamic_cast<OnGameHandHistoryFeeder*>(feeder.get());
    EXPECT_TRUE(ongame);
    if (ongame)
    {
        ongame->setClock(clock);
        ongame->moveProcessed(false);
    }
    return feeder;
}

int count(const wxString& text, const wxString& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + part.length()))
        ++n;
    return n;
}
}

TEST(OnGameStore, MoneyAndCardTexts)
{
    const std::vector<std::pair<int, std::string>> money = {{150, "$1.50"}, {100, "$1"}, {5, "$0.05"}, {0, "$0"},
                                                            {-250, "-$2.50"}, {123456, "$1234.56"}};
    for (const auto& row : money)
        EXPECT_EQ(OnGameHandHistoryFeeder::formatStoreMoney(row.first).utf8_string(), row.second) << row.first;
    EXPECT_EQ(OnGameHandHistoryFeeder::formatStoreCard(8, 2), "10H");
    EXPECT_EQ(OnGameHandHistoryFeeder::formatStoreCard(12, 1), "AS");
    EXPECT_EQ(OnGameHandHistoryFeeder::formatStoreCard(0, 7), "2");
    EXPECT_EQ(OnGameHandHistoryFeeder::formatStoreCard(13, 0), "");
}

// 250 cash hands and a tournament hand: batches of 100, 100 and 51, the summary after the
// last; the text reads back into hands whose money matches the store's figures.
TEST(OnGameStore, BatchesOfOneHundredThenSummariesAndBalancedHands)
{
    Store store;
    {
        std::unique_ptr<SQLiteConnection> open = store.open();
        SQLiteConnection& db = *open;
        createSchema(db);
        for (int i = 0; i < 250; ++i)
            addCashHand(db, "AB1-500-" + std::to_string(i), i);
        addTournamentHand(db);
    }
    int64_t now = 0;
    int sleeps = 0;
    SmartPointer<HandHistoryFeeder> feeder = storeFeeder(store.path, quickClock(now, sleeps));
    auto* ongame = dynamic_cast<OnGameHandHistoryFeeder*>(feeder.get());
    ASSERT_TRUE(ongame);
    wxString error;
    ASSERT_TRUE(feeder->loadFile(store.path, false, error)) << error.utf8_string();
    EXPECT_TRUE(ongame->isStore());
    // The load made the first read: its 100 hands wait in the feeder's buffer.
    EXPECT_FALSE(feeder->isComplete());
    std::vector<wxString> reads;
    for (int i = 0; i < 3; ++i)
        reads.push_back(ongame->readMore());
    EXPECT_EQ(count(reads[0], "(real money), hand #"), 100);
    EXPECT_EQ(count(reads[1], "(real money), hand #"), 51);
    EXPECT_EQ(count(reads[1], "OnGame Tournament Summary"), 1);
    EXPECT_TRUE(reads[2].empty()) << "nothing new: no text, no summary";
    EXPECT_FALSE(wxFileName::FileExists(ongame->tempPath())) << "the copy is removed after the last batch";

    const wxString text = reads[1];
    EXPECT_TRUE(text.Contains("Texas Hold'em $0.50-$1 NL (real money), hand #AB1-500-249\r\nTable Oslo, 5 Jan 2010 4:09 "
                              "AM\r\n\r\nSeat 1: Ann [ AS,10H ] ($10 in chips)\r\n"))
        << text.Mid(0, 600).utf8_string();
    EXPECT_TRUE(text.Contains("Bob shows [ KD,QD ]\r\nCid mucks cards\r\nBob wins $0.95.\r\n\r\nSUMMARY\r\nDealer: Ann\r\n"
                              "Pot: $1, (including rake: $0.05)\r\nAnn loses $0\r\nBob bets $0.50, collects $0.95, net "
                              "$0.45\r\nCid loses $0.50\r\n"));
    EXPECT_TRUE(text.Contains("Texas Hold'em $20-$40 NL (2 max) (real money), hand #TH1 Tournament 77 Buy-In: $10+$1\r\n"
                              "Table Cup 1, 6 Jan 2010 1:07 PM\r\n"));
    EXPECT_EQ(count(text, "Cid finishes in place 2 and wins $0"), 1);
    EXPECT_EQ(count(text, "Bob finishes in place 1 and wins $20"), 1);
    EXPECT_TRUE(text.Contains("OnGame Tournament Summary\r\nTournament #: 77\r\nStarted: 2009/03/01 20:00:00\r\n"
                              "Finished: 2009/03/01 20:00:05\r\nBuyin: $10.00\r\nFee: $1.00\r\nTable Type: STT SNG\r\n"
                              "Tourney Type: No Limit\r\nPlayers: 2\r\n\r\nPlace: 1, Player: Bob, Won: $20.00, \r\n"
                              "Place: 2, Player: Cid, Won: $0.00, \r\n"));
    EXPECT_GE(sleeps, 251) << "a pause before every hand and at least one in each quiet wait";

    // The text read back by the registered parser into balanced hands with the store's figures.
    const Build built = build(Source::site(OnGameHandHistory::SITE_ID, Feed::text), (reads[0] + reads[1]).utf8_string());
    // The summary record that follows the tournament's last hand is finished by the
    // builder with that hand's facts still in place: count the hands by number.
    std::set<wxString> numbers;
    for (const HandRecord& hand : built.hands)
        numbers.insert(hand.hand_number);
    EXPECT_EQ(numbers.size(), 151u);
    EXPECT_TRUE(built.errors.empty()) << (built.errors.empty() ? "" : built.errors[0].text);
    EXPECT_TRUE(built.moneyFaults().empty()) << (built.moneyFaults().empty() ? "" : built.moneyFaults()[0]);
    EXPECT_GE(built.summaries, 1);
    ASSERT_FALSE(built.hands.empty());
    const HandRecord& first = built.hands[0];
    EXPECT_NEAR(first.rake, 0.05, 1e-9);
    for (const auto& player : first.players)
    {
        const double net = player.winnings - player.total_put_in;
        if (player.name == "Bob")
            EXPECT_NEAR(net, 0.45, 1e-9);
        else if (player.name == "Cid")
            EXPECT_NEAR(net, -0.50, 1e-9);
        else
            EXPECT_NEAR(net, 0, 1e-9) << player.name.utf8_string();
    }
}

// A grown store gives only its new hands; the names decide store or text.
TEST(OnGameStore, GrownStoreGivesOnlyNewHandsAndNamesDecideTheMode)
{
    Store store("HANDS.DB");
    {
        std::unique_ptr<SQLiteConnection> db = store.open();
        createSchema(*db);
        for (int i = 0; i < 3; ++i)
            addCashHand(*db, "H" + std::to_string(i), 10 + i);
    }
    int64_t now = 0;
    int sleeps = 0;
    SmartPointer<HandHistoryFeeder> feeder = storeFeeder(store.path, quickClock(now, sleeps));
    auto* ongame = dynamic_cast<OnGameHandHistoryFeeder*>(feeder.get());
    ASSERT_TRUE(ongame);
    wxString error;
    ASSERT_TRUE(feeder->loadFile(store.path, false, error));
    EXPECT_TRUE(ongame->isStore()) << "HANDS.DB is a store";
    {
        std::unique_ptr<SQLiteConnection> db = store.open();
        addCashHand(*db, "H9", 1); // ends earlier than the others: still only it is new
        addCashHand(*db, "H3", 20);
    }
    const wxString grown = ongame->readMore();
    EXPECT_EQ(count(grown, "(real money), hand #"), 2);
    EXPECT_LT(grown.find("hand #H9"), grown.find("hand #H3")) << "by end time";
    EXPECT_FALSE(grown.Contains("hand #H0"));

    TestSupport::TempDir dir;
    const wxString textPath = dir.file("hands.db.txt");
    ASSERT_TRUE(TestSupport::writeFile(textPath, "***** History for hand R5-1-1 *****\n"));
    SmartPointer<HandHistoryFeeder> text = storeFeeder(textPath, quickClock(now, sleeps));
    ASSERT_TRUE(text->loadFile(textPath, false, error));
    EXPECT_FALSE(dynamic_cast<OnGameHandHistoryFeeder*>(text.get())->isStore()) << "hands.db.txt is text";
}

// Ids reach the store only as bound values: an id made to widen the query finds nothing.
TEST(OnGameStore, IdsAreBoundNeverSpliced)
{
    Store store;
    std::unique_ptr<SQLiteConnection> db = store.open();
    createSchema(*db);
    addCashHand(*db, "H1", 1);
    wxString error;
    SmartPointer<PreparedStatement> statement =
        db->prepare("SELECT name FROM Player WHERE handid = ?", Array<PreparedStatement::datatype_e>(), error);
    ASSERT_TRUE(statement) << error.utf8_string();
    Array<wxString> values;
    values.add("1' OR '1'='1");
    SmartPointer<ResultSet> rows = statement->execute(values, error);
    ASSERT_TRUE(rows) << error.utf8_string();
    EXPECT_EQ(rows->getRowCount(), 0);
    Array<wxString> real;
    real.add("H1");
    rows = statement->execute(real, error);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->getRowCount(), 3) << "the same statement, bound again";
    EXPECT_FALSE(db->prepare("SELECT nothing FROM nowhere WHERE x = ?", Array<PreparedStatement::datatype_e>(), error));
    EXPECT_FALSE(error.empty());
}

// The quiet wait sleeps in 500 ms steps and gives up after 11 s of a store that keeps
// changing, with its log line; the read goes on all the same.
TEST(OnGameStore, QuietWaitOnAnInjectedClock)
{
    TestSupport::LoggedUserFolder log;
    Store store;
    {
        std::unique_ptr<SQLiteConnection> db = store.open();
        createSchema(*db);
    }
    int64_t now = 1000000;
    std::vector<int> slept;
    StoreSnapshot::Clock busy;
    busy.now = [&now] { return now; };
    busy.sleep = [&](int ms) {
        now += ms;
        slept.push_back(ms);
    };
    busy.modified = [&now](const wxString&) { return now; };
    StoreSnapshot snapshot(store.path, store.path + ".copy", "OnGameHandHistoryFeeder", 11000,
                           "Waited for 10 seconds for file to become available, aborting.", busy);
    EXPECT_FALSE(snapshot.waitQuiet());
    EXPECT_EQ(slept.size(), 22u);
    for (int ms : slept)
        EXPECT_EQ(ms, 500);
    const std::vector<wxString> lines = log.logged("OnGameHandHistoryFeeder");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Waited for 10 seconds for file to become available, aborting.");

    // A store changed 200 ms ago is waited for once more, then read.
    slept.clear();
    int64_t changed = now - 200;
    busy.modified = [&changed](const wxString&) { return changed; };
    StoreSnapshot quiet(store.path, store.path + ".copy", "OnGameHandHistoryFeeder", 11000, "x", busy);
    EXPECT_TRUE(quiet.waitQuiet());
    EXPECT_EQ(slept.size(), 1u);
}

// A store in write-ahead-log mode whose last hands are only in the log is read
// completely, and the client's store is never written.
TEST(OnGameStore, WriteAheadLogReadCompletelyStoreNeverWritten)
{
    Store store;
    std::unique_ptr<SQLiteConnection> writer = store.open();
    run(*writer, "PRAGMA journal_mode=WAL");
    run(*writer, "PRAGMA wal_autocheckpoint=0");
    createSchema(*writer);
    for (int i = 0; i < 5; ++i)
        addCashHand(*writer, "W" + std::to_string(i), i);
    // The client keeps its connection open: the rows stay in the log file.
    ASSERT_TRUE(wxFileName::FileExists(store.path + "-wal"));
    const std::string before = TestSupport::readFile(store.path);
    int64_t now = 0;
    int sleeps = 0;
    SmartPointer<HandHistoryFeeder> feeder = storeFeeder(store.path, quickClock(now, sleeps));
    auto* ongame = dynamic_cast<OnGameHandHistoryFeeder*>(feeder.get());
    wxString error;
    // The first read happens inside the load; read it again from a second feeder to see it.
    ASSERT_TRUE(feeder->loadFile(store.path, false, error));
    SmartPointer<HandHistoryFeeder> second = storeFeeder(store.path, quickClock(now, sleeps));
    auto* other = dynamic_cast<OnGameHandHistoryFeeder*>(second.get());
    ASSERT_TRUE(other);
    other->loadFile(store.path, false, error);
    EXPECT_NE(ongame->tempPath(), other->tempPath()) << "two feeders, two copies";
    EXPECT_TRUE(TestSupport::readFile(store.path) == before) << "the client's store is not written";
    wxString lines;
    wxString line;
    while (other->getNextLine(line))
        lines += line + "\n";
    EXPECT_EQ(count(lines, "(real money), hand #"), 5);
    EXPECT_FALSE(wxFileName::FileExists(other->tempPath())) << "the copy is removed after the read";
    EXPECT_FALSE(wxFileName::FileExists(ongame->tempPath()));
}

// A read that fails early (here the store has no limit tables) leaves nothing pending:
// the file counts as complete with the logged error, and is read again when it changes.
TEST(OnGameStore, FailedReadEndsUntilTheStoreChanges)
{
    TestSupport::LoggedUserFolder log;
    Store store;
    {
        std::unique_ptr<SQLiteConnection> db = store.open();
        run(*db, "CREATE TABLE Hand (id TEXT)");
    }
    int64_t now = 0;
    int sleeps = 0;
    StoreSnapshot::Clock clock = quickClock(now, sleeps);
    int64_t changed = 1000;
    clock.modified = [&changed](const wxString&) { return changed; };
    SmartPointer<HandHistoryFeeder> feeder = storeFeeder(store.path, clock);
    wxString error;
    ASSERT_TRUE(feeder->loadFile(store.path, true, error));
    const int afterLoad = sleeps;
    SmartPointer<HandHistory> parser = registeredSite(OnGameHandHistory::SITE_ID)->getHandHistory();
    for (int i = 0; i < 5 && !feeder->isComplete(); ++i)
        feeder->process(parser.get());
    EXPECT_TRUE(feeder->isComplete()) << "nothing is asked for again";
    EXPECT_EQ(sleeps, afterLoad) << "no further read, no further wait";
    const std::vector<wxString> lines = log.logged("OnGameHandHistoryFeeder");
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().StartsWith("Unable to retrieve limit information: ")) << lines.back().utf8_string();
    changed = 5000;
    EXPECT_FALSE(feeder->isComplete()) << "a changed store is read again";
}
