// The tournament equity functions on stored tournaments: the prize list from fixed rules,
// stored results and a detected payout structure; the final-table test; the result codes
// and hand-computed values of equity_icm and equity_icmpct; the shared caches with their
// bound, their emptying and the emptying when a database is made active; and query
// threads evaluating while another thread empties the caches.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Settings/Options.h"
#include "Database/Expressions/ICMEquityServices.h"
#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Database/Expressions/QueryExpression.h"
#include "Database/Lookups/PgMadeDatabase.h"

namespace
{
// The quick detection as a stand-in: it answers with the payout structure and table
// type the test sets, under a lock of its own that the cache clearing takes too, as
// tournament detection's own does.
struct FakeDetection
{
    // Guards description and structure, which the detection reads on query threads. The counters
    // are atomic, so a test can read them without taking it.
    std::mutex lock;
    wxString description;
    wxString structure;
    std::atomic<int> runs{0};
    std::atomic<int> clears{0};
};

FakeDetection& detection()
{
    // The static is built on the first call and lives until the program ends, so the service
    // lambdas, the tests and the query threads share one object. Values a test leaves here stay
    // until SetUp or a later test overwrites them.
    static FakeDetection fake;
    return fake;
}

// The hold'em engine as a stand-in that counts its calls and gives the outcomes set for
// the test.
struct FakeEngine
{
    std::atomic<int> calls{0};
    // Has no lock of its own, so a test sets it before the evaluation that reads it. SetUp does
    // not reset it, and tests that depend on outcomes assign them first.
    ICMEquity::outcomes outcomes;
};

FakeEngine& engine()
{
    static FakeEngine fake;
    return fake;
}

ICMEquityServices fakeServices()
{
    ICMEquityServices services;
    // Only the tournament id and the results pointer are used; the other parameters are there to
    // match the signature.
    services.executeFast = [](ICMEquityServices::fast_results* results, const wxString&, int idTourney, int, double,
                              double, double, bool, const wxString&, int, int, double, const wxString&,
                              const wxString&, const wxDateTime&, const wxString&) {
        // An id below 1 is answered before the lock is taken and does not count as a run.
        if (idTourney < 1)
            return -2;
        FakeDetection& fake = detection();
        std::lock_guard<std::mutex> lock(fake.lock);
        ++fake.runs;
        // With an empty structure the results stay untouched while the call still returns 0. This
        // is how a test plays a detection that ran but found nothing.
        if (!fake.structure.IsEmpty())
        {
            results->description = fake.description;
            results->structure = fake.structure;
        }
        return 0;
    };
    services.executeFastCacheClear = []() {
        FakeDetection& fake = detection();
        // The same mutex that executeFast takes. A thread that already holds it must not empty the
        // ICM caches, because std::mutex cannot be locked twice by its owner.
        std::lock_guard<std::mutex> lock(fake.lock);
        ++fake.clears;
    };
    // Each hand gets the same share, for two hands 0.5 each, whatever its cards are. The outcomes
    // are those the test has set, so the expected values follow from them and not from real
    // boards.
    services.holdemEquities = [](const Array<wxString>& hands, const Array<wxString>&, const Array<wxString>&,
                                 unsigned, Array<double>& equities, ICMEquity::outcomes& outcomes) {
        // Counts real requests to the engine, which is how the equity cache test tells a cached
        // answer from a computed one.
        ++engine().calls;
        for (int i = 0; i < hands.getCount(); ++i)
            equities.add(1.0 / hands.getCount());
        outcomes = engine().outcomes;
        return true;
    };
    return services;
}

// Must equal the description of table type 1 that SetUp inserts. Tests use it both as the
// tournament's type and as the detected type, and a detected description that differs from it
// counts as another table type.
const char* const kSng = "1 Table (9-max) Turbo SNG";
} // namespace

// Each test fills the database Made with its own tournaments and hands, computes through the ICM
// functions and compares with values worked out by hand. Services, caches and options belong to
// the process and not to the fixture object, so SetUp and TearDown have to put them into a known
// state.
class PgEquityICM : public PgMadeDatabase
{
protected:
    void SetUp() override
    {
        PgMadeDatabase::SetUp();
        // After a skip or a fatal failure in the base there is no database to fill. The return in
        // the base ends only the base method, so it has to be checked here.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Keeps what was installed before, so that TearDown can put it back for tests outside this
        // fixture.
        m_previous = ICMEquityServices::set(fakeServices());
        {
            std::lock_guard<std::mutex> lock(detection().lock);
            detection().description = wxString();
            detection().structure = wxString();
        }
        run("Made", "DELETE FROM tourney_results; DELETE FROM tourney_hand_summary; DELETE FROM "
                    "tourney_hand_player_statistics; DELETE FROM tourney_hand_histories;");
        // Table types: a 9-seat single table, a 9-seat two-table one, with rebuys, a
        // 10-seat two-table one, a shootout of ten tables of ten, a four-player shootout,
        // double or nothing, lottery, triple-up, fifty50.
        run("Made", "INSERT INTO tourney_table_type (id_table_type, description, val_tables, val_seats, val_speed, "
                    "val_flags) VALUES "
                    "(1, '1 Table (9-max) Turbo SNG', 1, 9, 'T', 'S'), "
                    "(2, '2 Tables (9-max)', 2, 9, 'N', ''), "
                    "(3, '2 Tables (9-max) REBUY', 2, 9, 'N', 'R'), "
                    "(4, '2 Tables (10-max)', 2, 10, 'N', ''), "
                    "(5, '10 Tables (10-max) SHOOTOUT', 10, 10, 'N', 'O'), "
                    "(6, '2 Tables (2-max) SHOOTOUT', 2, 2, 'N', 'O'), "
                    "(7, '1 Table (10-max) Semi-Turbo SNG DON', 1, 10, 'E', 'SD'), "
                    "(8, '1 Table (3-max) Hyper-Turbo SNG LOTTERY', 1, 3, 'H', 'SL'), "
                    "(9, '1 Table (3-max) Turbo SNG TRIPLEUP', 1, 3, 'T', 'SU'), "
                    "(10, '1 Table (9-max) Turbo SNG BOUNTY', 1, 9, 'T', 'SB'), "
                    "(11, '1 Table (6-max) Turbo SNG TRIPLEUP', 1, 6, 'T', 'SU')");
        // Players 1 and 5 differ only in case and share the search name alice, so a lookup by
        // search name alone matches two rows.
        run("Made", "INSERT INTO player (id_player, id_site, player_name, player_name_search) VALUES "
                    "(1, 100, 'Alice', 'alice'), (2, 100, 'Bob', 'bob'), (3, 100, 'Carol', 'carol'), "
                    "(4, 100, 'Dave', 'dave'), (5, 100, 'alice', 'alice')");
        // Comes after the inserts, and the explicit clearing after it makes each test start with
        // empty tournament and hand caches, so nothing computed from a previous test's rows can
        // answer.
        activate("Made");
        QE_FunctionEquityICM::clearICMCache();
    }

    void TearDown() override
    {
        // A skipped SetUp returned before it saved the previous services, so there is nothing to
        // restore.
        if (!IsSkipped())
        {
            QE_FunctionEquityICM::clearICMCache();
            ICMEquityServices::set(m_previous);
            // The option outlives the test object. Left on, it would change the prize lists of
            // later tests, so it is reset here even if a test ended before its own reset.
            Options::setBoolean("TournamentDetect", "CheckBoxProtectType", false);
        }
        PgMadeDatabase::TearDown();
    }

    // Stores a tournament with a fixed fee of 1, and its number is 5000 plus the id, so tournament
    // 1 has the number 5001. Doubles go into the statement with six decimals, as std::to_string
    // writes them.
    void tourney(int id, int tableType, double buyin, int players, double bounty = 0.0, double conversion = 1.0,
                 double prizePool = 0.0)
    {
        run("Made", "INSERT INTO tourney_summary (id_tourney, id_gametype, id_site, id_table_type, id_tourney_type, "
                    "tourney_no, amt_buyin, amt_fee, amt_bounty, cnt_players, currency, val_curr_conv, "
                    "amt_prize_pool) VALUES (" +
                        std::to_string(id) + ", 1, 100, " + std::to_string(tableType) + ", 0, '" +
                        std::to_string(5000 + id) + "', " + std::to_string(buyin) + ", 1, " +
                        std::to_string(bounty) + ", " + std::to_string(players) + ", 'USD', " +
                        std::to_string(conversion) + ", " + std::to_string(prizePool) + ")");
    }

    // A finish of 0 stands for an unknown finishing place. One unknown place among the results is
    // enough to bring in the payout detection.
    void result(int tourneyId, int playerId, int finish, double won)
    {
        run("Made", "INSERT INTO tourney_results (id_tourney, id_gametype, id_site, id_player, id_player_real, "
                    "val_finish, amt_won) VALUES (" +
                        std::to_string(tourneyId) + ", 1, 100, " + std::to_string(playerId) + ", " +
                        std::to_string(playerId) + ", " + std::to_string(finish) + ", " + std::to_string(won) + ")");
    }

    // Filled by position in the braces of each hand, so the order of the fields must not change.
    // The amounts are chips, won is the net result of the hand (negative for a loss), and a card
    // of 0 means none is stored.
    struct seat
    {
        int player;
        double before;
        double won;
        double bet;
        double equity;
        int card1;
        int card2;
        const char* allin;
    };

    // A stored hand: its summary, history and one statistics row per seat.
    void hand(int handId, int tourneyId, const std::string& played, std::initializer_list<seat> seats,
              std::initializer_list<int> board = {})
    {
        // Pads the board to the five card columns of the summary with zeros: no board gives
        // 0,0,0,0,0 and a flop gives its three cards and two zeros.
        std::vector<int> cards(board);
        cards.resize(5, 0);
        // Hand number and history text both use 90000 plus the hand id, and the played time is
        // stored as the import time too.
        run("Made", "INSERT INTO tourney_hand_summary (id_hand, id_gametype, id_site, id_tourney, id_blinds, "
                    "id_table, hand_no, date_played, date_imported, amt_pot, id_win_hand, id_win_hand_lo, "
                    "id_winner, id_winner_lo, button, card_1, card_2, card_3, card_4, card_5) VALUES (" +
                        std::to_string(handId) + ", 1, 100, " + std::to_string(tourneyId) + ", 1, 1, " +
                        std::to_string(90000 + handId) + ", '" + played + "', '" + played +
                        "', 0, 0, 0, 0, 0, 1, " + std::to_string(cards[0]) + ", " + std::to_string(cards[1]) +
                        ", " + std::to_string(cards[2]) + ", " + std::to_string(cards[3]) + ", " +
                        std::to_string(cards[4]) + ")");
        run("Made", "INSERT INTO tourney_hand_histories (id_hand, history) VALUES (" + std::to_string(handId) +
                        ", 'PokerStars Hand #" + std::to_string(90000 + handId) + "')");
        for (const seat& s : seats)
        {
            // Only player 1, Alice, is marked as the hero. The third and fourth hole cards are 0,
            // as in hold'em.
            run("Made",
                "INSERT INTO tourney_hand_player_statistics (id_hand, id_gametype, id_player, id_player_real, "
                "id_holecard, id_blinds, id_tourney, date_played, id_final_hand, id_final_hand_lo, holecard_1, "
                "holecard_2, holecard_3, holecard_4, id_suits, amt_before, amt_won, amt_bet_ttl, val_equity, "
                "enum_allin, flg_hero) VALUES (" +
                    std::to_string(handId) + ", 1, " + std::to_string(s.player) + ", " + std::to_string(s.player) +
                    ", 0, 1, " + std::to_string(tourneyId) + ", '" + played + "', 0, 0, " +
                    std::to_string(s.card1) + ", " + std::to_string(s.card2) + ", 0, 0, 0, " +
                    std::to_string(s.before) + ", " + std::to_string(s.won) + ", " + std::to_string(s.bet) + ", " +
                    std::to_string(s.equity) + ", '" + s.allin + "', " + (s.player == 1 ? "true" : "false") + ")");
        }
    }

    // A nine-player sit-and-go (buy-in 10) with stored results 50, 30, 20 and its
    // three-handed hands: 1 a preflop all-in of Alice (5000) against Carol (2000) that
    // Alice won, 2 a hand without all-in and without chip movement.
    void sitAndGo(int id = 1, int tableType = 1, double bounty = 0.0)
    {
        // Nine entrants but four stored results. Dave has a result and no seat in the hands, which
        // gives the tests a player who is known but not in the hand.
        tourney(id, tableType, 10, 9, bounty);
        result(id, 1, 1, 50);
        result(id, 2, 2, 30);
        result(id, 3, 3, 20);
        result(id, 4, 4, 0);
        // The hand ids derive from the tournament id, so tournament 1 has hands 101 and 102. After
        // this hand the stacks are 7000, 3000 and 0.
        hand(id * 100 + 1, id, "2024-03-01 20:00:00",
             {{1, 5000, 2000, 2000, 0.8, 52, 51, "P"}, {2, 3000, 0, 0, 0, 0, 0, "N"},
              {3, 2000, -2000, 2000, 0.2, 25, 24, "P"}});
        // Played a minute before the first hand although its id is higher, so order by date and
        // order by id disagree.
        hand(id * 100 + 2, id, "2024-03-01 19:59:00",
             {{1, 5000, 0, 0, 0, 0, 0, "N"}, {2, 3000, 0, 0, 0, 0, 0, "N"}, {3, 2000, 0, 0, 0, 0, 0, "N"}});
    }

    // Site 1 has a name without any site registered, so the tournament cache key can be
    // made without touching the process-wide site list.
    QE_Token compute(QE_FunctionEquityICM& icm, int tourneyId, int handId, const char* name, int basedOn,
                     const wxString& tourneyNo = wxString())
    {
        SmartPointer<Connection> c = connection("Made");
        // Values 2 and 3 of based_on take the all-in route. The others, among them 4 and 7 in the
        // tests below, take the plain one.
        if (basedOn == 2 || basedOn == 3)
            return icm._executeTrueEV(c, tourneyNo, tourneyId, handId, 1, name, basedOn, false);
        return icm._execute(c, tourneyNo, tourneyId, handId, 1, name, basedOn, false);
    }

    static double number(const QE_Token& token) { return token.getValueNumberDouble(QE_Token::PRECISION_FULL); }

    // Writes a token in the notation that expectResult reads. The prefix keeps an integer code
    // such as 0 apart from a computed value with the same digits.
    std::string code(const QE_Token& token)
    {
        return token.type == QE_Token::TYPE_INT ? utf8(token.text) : "double " + utf8(token.text);
    }

    // An integer code exactly; a computed value to six decimals (the number reader moves
    // every value it reads 1e-10 away from zero, which shows in the last decimals).
    static void expectResult(const std::string& expected, const QE_Token& token)
    {
        // A match at position 0 means that the text starts with the prefix.
        if (expected.rfind("double ", 0) == 0)
        {
            // Ends only this helper, so a wrong type is reported once and the caller goes on with
            // its next row.
            ASSERT_EQ(QE_Token::TYPE_DOUBLE, token.type) << utf8(token.text);
            // Skips the seven characters of the prefix, blank included.
            EXPECT_NEAR(std::stod(expected.substr(7)), number(token), 1e-6);
        }
        else
            EXPECT_EQ(expected, utf8(token.text) + (token.type == QE_Token::TYPE_INT ? "" : " (no integer)"));
    }

    // Makes a new function object for each call, but the caches are shared by all objects. A
    // caller that changes the detection for the same tournament has to empty them first.
    Array<double> prizes(const wxString& description, int tourneyId, int tableType, double buyin, int players,
                         bool percent, double conversion, Array<wxString>* names = nullptr)
    {
        QE_FunctionEquityICM icm(nullptr, false);
        return icm.getPrizeArray(description, connection("Made"), "5000", tourneyId, 0, 100, buyin, 1.0, 0.0,
                                 players, tableType, 13500, percent, conversion, names);
    }

    static std::string text(const Array<double>& values)
    {
        // The format %g gives six significant digits without trailing zeros: 500/9 becomes 55.5556
        // and 20.0 becomes 20. An empty list gives an empty text.
        std::string out;
        for (const double value : values)
            out += (out.empty() ? "" : ",") + utf8(wxString::Format("%g", value));
        return out;
    }

    ICMEquityServices m_previous;
};

TEST_F(PgEquityICM, PrizeListsFromRulesResultsAndDetection)
{
    // Double or nothing pays twice the buy-in, 2 x 10 = 20, to half the field rounded down: five
    // prizes for ten players, four for nine. In percent the list is the same here, because 20 of
    // the 10 x 10 paid in is 20 percent.
    tourney(1, 7, 10, 10);
    tourney(2, 7, 10, 9);
    // The stored pool of 500 is returned as it is even with a conversion of 2. Tournament 4 has a
    // pool of 0, so its stored result of 15 is used instead.
    tourney(3, 8, 5, 3, 0, 1, 500);
    tourney(4, 8, 5, 3, 0, 1, 0);
    // Three players at 5 each leave a single triple-up prize of 3 x 5 = 15.
    tourney(5, 9, 5, 3);
    // The results 50, 30 and 20 become 60, 36 and 24 with the conversion 1.2. In percent they are
    // divided by the buy-ins, 9 x 10 = 90, so 50 gives 55.5556 and the list adds up to more than
    // 100. The fourth place won nothing and is left out.
    tourney(6, 1, 10, 9, 0, 1.2);
    result(4, 1, 1, 15);
    result(6, 1, 1, 50);
    result(6, 2, 2, 30);
    result(6, 3, 3, 20);
    result(6, 4, 4, 0);
    const struct
    {
        const char* name;
        const char* description;
        int tourney;
        int tableType;
        double buyin;
        int players;
        bool percent;
        double conversion;
        const char* expected;
    } rows[] = {
        {"double or nothing of ten", "1 Table (10-max) Semi-Turbo SNG DON", 1, 7, 10, 10, false, 1.0, "20,20,20,20,20"},
        {"double or nothing in percent", "1 Table (10-max) Semi-Turbo SNG DON", 1, 7, 10, 10, true, 1.0,
         "20,20,20,20,20"},
        {"double or nothing of nine", "1 Table (10-max) Semi-Turbo SNG DON", 2, 7, 10, 9, false, 1.0, "20,20,20,20"},
        {"lottery in percent", "1 Table (3-max) Hyper-Turbo SNG LOTTERY", 3, 8, 5, 3, true, 1.0, "100"},
        {"lottery in money: the stored pool", "1 Table (3-max) Hyper-Turbo SNG LOTTERY", 3, 8, 5, 3, false, 2.0,
         "500"},
        {"lottery without a pool: the stored results", "1 Table (3-max) Hyper-Turbo SNG LOTTERY", 4, 8, 5, 3, false,
         1.0, "15"},
        {"three-player triple-up", "1 Table (3-max) Turbo SNG TRIPLEUP", 5, 9, 5, 3, false, 1.0, "15"},
        {"stored results times the conversion", kSng, 6, 1, 10, 9, false, 1.2, "60,36,24"},
        {"stored results in percent of the full field", kSng, 6, 1, 10, 9, true, 1.0,
         "55.5556,33.3333,22.2222"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.expected, text(prizes(row.description, row.tourney, row.tableType, row.buyin, row.players,
                                            row.percent, row.conversion)));
    }

    // The names run parallel to the prizes in finishing order, so Dave without a prize does not
    // appear.
    Array<wxString> names;
    prizes(kSng, 6, 1, 10, 9, false, 1.0, &names);
    // Stops the test before the list is indexed if its length is wrong.
    ASSERT_EQ(3, names.getCount());
    EXPECT_EQ("Alice", names[0]);
    EXPECT_EQ("Carol", names[2]);
}

TEST_F(PgEquityICM, PrizeListsFromTheDetectedPayoutStructure)
{
    // Stored results with an unknown finishing place: the detected structure decides.
    tourney(1, 1, 10, 9);
    result(1, 1, 1, 50);
    result(1, 2, 0, 30);
    hand(101, 1, "2024-03-01 20:00:00", {{1, 5000, 0, 0, 0, 0, 0, "N"}});
    const struct
    {
        const char* name;
        const char* detected;
        // The payouts follow the > sign, separated by commas. Percentages are taken of the
        // buy-ins, 9 x 10 = 90, so 50%, 30% and 20% give 45, 27 and 18, and twice that with a
        // conversion of 2. A piece that is no number counts as a prize of 0.
        const char* structure;
        bool percent;
        double conversion;
        const char* expected;
    } rows[] = {
        {"percentages in money", kSng, "9-max SNG>50%,30%,20%", false, 1.0, "45,27,18"},
        {"percentages in percent", kSng, "9-max SNG>50%,30%,20%", true, 1.0, "50,30,20"},
        {"percentages with a conversion", kSng, "9-max SNG>50%,30%,20%", false, 2.0, "90,54,36"},
        {"amounts with t and a piece that is no number", kSng, "x>1000t,abc", false, 1.0, "1000,0"},
        {"no structure found: the stored prizes", "", "", false, 1.0, "50,30"},
        {"another table type detected: the stored prizes", "2 Tables (9-max)", "x>50%,50%", false, 1.0, "50,30"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        {
            std::lock_guard<std::mutex> lock(detection().lock);
            detection().description = row.detected;
            detection().structure = row.structure;
        }
        // All rows ask for the same tournament, so without this an earlier row's result could
        // answer. It has to stand outside the block above, because clearing takes the detection's
        // mutex.
        QE_FunctionEquityICM::clearICMCache();
        EXPECT_EQ(row.expected, text(prizes(kSng, 1, 1, 10, 9, row.percent, row.conversion)));
    }

    // With type protection a detection of another table type still gives its payouts.
    Options::setBoolean("TournamentDetect", "CheckBoxProtectType", true);
    {
        std::lock_guard<std::mutex> lock(detection().lock);
        detection().description = "2 Tables (9-max)";
        detection().structure = "x>50%,50%";
    }
    QE_FunctionEquityICM::clearICMCache();
    // Half of the 90 paid in for each of two places, where the same detection without protection
    // left the stored 50 and 30.
    EXPECT_EQ("45,45", text(prizes(kSng, 1, 1, 10, 9, false, 1.0)));
    {
        std::lock_guard<std::mutex> lock(detection().lock);
        detection().structure = wxString();
    }
    // ... and a detection that finds nothing gives no prizes at all.
    QE_FunctionEquityICM::clearICMCache();
    // The stored prizes do not step in here, unlike in the row without protection that also found
    // no structure.
    EXPECT_EQ("", text(prizes(kSng, 1, 1, 10, 9, false, 1.0)));
    Options::setBoolean("TournamentDetect", "CheckBoxProtectType", false);
}

TEST_F(PgEquityICM, FinalTable)
{
    // Shootout hands: finishing places 1 to 10 (or unknown) and one with a 57th place.
    hand(501, 5, "2024-03-01 20:00:00", {{1, 1000, 0, 0, 0, 0, 0, "N"}, {2, 1000, 0, 0, 0, 0, 0, "N"}});
    // Stored under tournament 5 at first; the update below moves its player rows to tournament 55.
    hand(502, 5, "2024-03-01 20:01:00", {{1, 1000, 0, 0, 0, 0, 0, "N"}, {2, 1000, 0, 0, 0, 0, 0, "N"}});
    tourney(5, 5, 10, 100);
    // Place 10 is the last that fits one table of ten, and the unknown place of the second player
    // does not speak against a final table.
    result(5, 1, 10, 0);
    result(5, 2, 0, 0);
    run("Made", "INSERT INTO tourney_results (id_tourney, id_gametype, id_site, id_player, id_player_real, "
                "val_finish) VALUES (55, 1, 100, 1, 1, 57), (55, 1, 100, 2, 2, 3)");
    // Only the statistics rows change and the summary keeps tournament 5. The expected refusal of
    // hand 502 thus depends on finding the tournament through the statistics.
    run("Made", "UPDATE tourney_hand_player_statistics SET id_tourney = 55 WHERE id_hand = 502");
    const struct
    {
        const char* name;
        int hand;
        int tableType;
        int players;
        int chips;
        // The starting stack. The chips in the hand are compared with players x start: 18 x 1500 =
        // 27000 is the whole field at one table, 13500 only half of it. With no entrants the
        // product is 0, which 0 chips already reach.
        int start;
        bool expected;
    } rows[] = {
        {"9-seat single table: every hand", 0, 1, 9, 100, 1500, true},
        {"two tables, all chips at the hand", 0, 2, 18, 27000, 1500, true},
        {"two tables, half the chips", 0, 2, 18, 13500, 1500, false},
        {"two tables with rebuys: every hand", 0, 3, 18, 13500, 1500, true},
        {"10-seat two tables count as 9 seats", 0, 4, 18, 13500, 1500, false},
        {"10-seat two tables, all chips", 0, 4, 18, 27000, 1500, true},
        {"shootout final: places within one table", 501, 5, 100, 2000, 1500, true},
        {"shootout first round: a 57th place", 502, 5, 100, 2000, 1500, false},
        {"no entrants", 0, 2, 0, 0, 1500, true},
    };
    // One object serves all rows, and the rows with hand 0 show that those table types are decided
    // without a stored hand.
    QE_FunctionEquityICM icm(nullptr, false);
    SmartPointer<Connection> c = connection("Made");
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.expected, icm.finalTableConfirm(c, row.hand, row.tableType, row.players, row.chips, row.start));
    }

    // A four-player shootout is always allowed; the finishing places alone would refuse it.
    hand(601, 55, "2024-03-01 20:02:00", {{1, 1000, 0, 0, 0, 0, 0, "N"}, {2, 1000, 0, 0, 0, 0, 0, "N"}});
    // Hand 601 belongs to tournament 55 with its 57th place, so the places refuse it. The next two
    // calls differ only in the entrants: four are allowed, five are not.
    EXPECT_FALSE(icm.finalTableConfirm(c, 601, 6, 4, 2000, 1000));
    EXPECT_TRUE(icm.icmAllowed(c, 601, 6, 4, 2000, 1000));
    EXPECT_FALSE(icm.icmAllowed(c, 601, 6, 5, 2000, 1000));

    // The 10-seat correction by the entrants per table.
    const struct
    {
        // Entrants divided by the two tables give the seats: 18 gives 9, 20 gives 10 and 30 gives
        // 15, the last more than the 10 in the description.
        int players;
        int seats;
    } seats[] = {{18, 9}, {20, 10}, {30, 15}};
    for (const auto& row : seats)
    {
        SCOPED_TRACE(row.players);
        wxString description;
        int32_t s = 0;
        int32_t t = 0;
        EXPECT_TRUE(QE_FunctionEquityICM::getDescSeatsTables(c, 4, row.players, description, s, t));
        EXPECT_EQ(row.seats, s);
        EXPECT_EQ(2, t);
    }
    wxString description;
    int32_t s = 0;
    int32_t t = 0;
    // No table type has the id 0. The call then returns false but still sets a description.
    EXPECT_FALSE(QE_FunctionEquityICM::getDescSeatsTables(c, 0, 9, description, s, t));
    EXPECT_EQ("N/A", description);
}

TEST_F(PgEquityICM, CodesAndHandComputedValues)
{
    sitAndGo();
    // A rebuy tournament whose paid players leave out Carol; a multi-table one whose
    // hand is not at the final table; a freeroll; a tournament without hands.
    tourney(2, 3, 10, 18);
    // Only Alice and Bob are paid. Carol sits in hand 201 without a prize, which shows that more
    // than the paid players are still in.
    result(2, 1, 1, 100);
    result(2, 2, 2, 60);
    result(2, 3, 3, 0);
    hand(201, 2, "2024-03-01 20:00:00", {{1, 5000, 0, 0, 0, 0, 0, "N"}, {3, 2000, 0, 0, 0, 0, 0, "N"}});
    tourney(3, 2, 10, 18);
    result(3, 1, 1, 100);
    result(3, 2, 2, 60);
    // The hand holds 7000 chips of an 18-player field on two tables, too few for a final table.
    hand(301, 3, "2024-03-01 20:00:00", {{1, 5000, 0, 0, 0, 0, 0, "N"}, {2, 2000, 0, 0, 0, 0, 0, "N"}});
    // A buy-in of 0 leaves no prize pool to take a percentage of.
    tourney(4, 1, 0, 9);
    result(4, 1, 1, 50);
    result(4, 2, 2, 30);
    hand(401, 4, "2024-03-01 20:00:00", {{1, 5000, 0, 0, 0, 0, 0, "N"}, {2, 2000, 0, 0, 0, 0, 0, "N"}});
    tourney(6, 1, 10, 9);
    // A hand where only Alice had all-in equity.
    hand(103, 1, "2024-03-01 19:58:00",
         {{1, 5000, 0, 100, 1.0, 52, 51, "P"}, {2, 3000, 0, 0, 0, 0, 0, "N"}, {3, 2000, 0, 100, 0, 0, 0, "N"}});

    // Alice wins on 8 boards and Carol on 2, matching their stored equities. Winning leaves Alice
    // 7000 of 10000 chips, worth 44. Losing leaves 3000, 3000 and 4000, worth 32.285714 to her.
    // The expected value is 0.8 x 44 + 0.2 x 32.285714 = 41.657143, which is 2.342857 below the 44
    // she got.
    engine().outcomes = {{8, {1, 0}, {-1, -1}}, {2, {0, 1}, {-1, -1}}};

    QE_FunctionEquityICM icm(nullptr, false);
    // Uses the same calculation but divides by the buy-ins: 38.392857 of 90 is 42.658730 percent.
    QE_FunctionEquityICMPct pct(nullptr);
    const struct
    {
        const char* name;
        QE_FunctionEquityICM* function;
        int tourney;
        int hand;
        const char* player;
        int basedOn;
        // Before hand 102 Alice has 5000 of 10000 chips. She comes first with 0.5, second with 0.3
        // x 5/7 + 0.2 x 5/8 = 0.339286 and third with 0.160714, so the prizes 50, 30 and 20 give
        // 38.392857.
        const char* expected;
    } rows[] = {
        {"before the hand", &icm, 1, 102, "Alice", 0, "double 38.392857142857"},
        {"before the hand, Bob", &icm, 1, 102, "Bob", 0, "double 32.750000000000"},
        {"based_on 7 is based_on 0", &icm, 1, 102, "Carol", 7, "double 28.857142857143"},
        {"without chip movement before and after agree", &icm, 1, 102, "Alice", 1, "double 38.392857142857"},
        {"the name is found without its case", &icm, 1, 102, "BOB", 0, "double 32.750000000000"},
        {"in percent of the buy-ins", &pct, 1, 102, "Alice", 0, "double 42.658730158730"},
        {"after the all-in", &icm, 1, 101, "Alice", 1, "double 44.000000000000"},
        {"the busted player takes the third prize", &icm, 1, 101, "Carol", 1, "double 20.000000000000"},
        {"the expected value of the all-in less the result", &icm, 1, 101, "Alice", 3, "double -2.342857142857"},
        {"the all-in route without all-in: after-hand value", &icm, 1, 102, "Alice", 2, "double 38.392857142857"},
        {"adjustment of a hand without all-in", &icm, 1, 102, "Alice", 3, "0"},
        {"player not in the hand", &icm, 1, 102, "Dave", 0, "-3"},
        {"percent of a freeroll", &pct, 4, 401, "Alice", 0, "-5"},
        {"based_on 2 on an all-in hand", &icm, 1, 101, "Alice", 2, "-10"},
        {"a rebuy whose paid players leave out one of the hand", &icm, 2, 201, "Alice", 0, "-13"},
        {"not the final table", &icm, 3, 301, "Alice", 0, "-13"},
        {"a single all-in hand with cards", &icm, 1, 103, "Alice", 3, "-14"},
        {"no stored hand of the tournament", &icm, 6, 999, "Alice", 0, "-11"},
        {"based_on 4 without outcomes of this hand", &icm, 1, 102, "Alice", 4, "-15"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        expectResult(row.expected, compute(*row.function, row.tourney, row.hand, row.player, row.basedOn));
    }
}

TEST_F(PgEquityICM, ExpressionsThroughTheRegisteredFunctions)
{
    sitAndGo();
    tourney(6, 1, 10, 9);
    // Evaluates the text of an expression, so the registration of the functions and the reading of
    // their arguments are tested as well, which the direct calls in the other tests pass by.
    QE_Predicate predicate(nullptr);
    auto eval = [&](const char* expression) {
        // Wrong arguments do not throw here: they come back as a text containing the word Error,
        // which the checks below look for.
        return utf8(predicate.evaluate(predicate.parsePredicate(expression, true), -1).text);
    };
    // Without a query there is no connection: the last hand of a tournament is not found.
    EXPECT_EQ("-2", eval("equity_icm(1, -1, 100, 'Alice', 0, false)"));
    // equity_icmpct takes five arguments.
    EXPECT_NE(std::string::npos, eval("equity_icmpct(1, 102, 100, 'Alice', 0, false)").find("Error"));
    EXPECT_NE(std::string::npos, eval("equity_icm(1, 102, 100, 'Alice', 'x', false)").find("Error"));
}

TEST_F(PgEquityICM, EquityCacheAnswersTheSameCardsAgain)
{
    sitAndGo();
    engine().outcomes = {{8, {1, 0}, {-1, -1}}, {2, {0, 1}, {-1, -1}}};
    // Cards that no other test uses: the equity cache is not emptied with the others.
    run("Made", "UPDATE tourney_hand_player_statistics SET holecard_1 = 13, holecard_2 = 26 WHERE id_hand = 101 "
                "AND id_player = 1");
    QE_FunctionEquityICM icm(nullptr, false);
    // The counter runs on over all tests of the process, so only the difference from here means
    // anything.
    const int before = engine().calls.load();
    const QE_Token first = compute(icm, 1, 101, "Alice", 3);
    EXPECT_EQ(before + 1, engine().calls.load());
    // Empties the hand and tournament caches, so the second computation reads the hand again and
    // only its equities can come from a cache.
    QE_FunctionEquityICM::clearICMCache();
    const QE_Token second = compute(icm, 1, 101, "Alice", 3);
    EXPECT_EQ(before + 1, engine().calls.load());
    EXPECT_EQ(utf8(first.text), utf8(second.text));
    EXPECT_EQ(2u, icm.getDetails().size());
}

TEST_F(PgEquityICM, HandCacheBoundAndEmptying)
{
    SmartPointer<Connection> c = connection("Made");
    Array<ICMEquity::mini_player_info> players;
    for (int handId = 1; handId <= 501; ++handId)
        ASSERT_EQ("0", utf8(QE_FunctionEquityICM::handDataFromCache(c, 100000 + handId, players).text));
    // The limit is checked before a hand is added, so 501 hands can be held at once.
    EXPECT_EQ(501u, QE_FunctionEquityICM::getCacheSizes().hands);
    QE_FunctionEquityICM::handDataFromCache(c, 100502, players);
    // The next new hand empties the whole cache and is then the only one in it; older entries are
    // not dropped one by one.
    EXPECT_EQ(1u, QE_FunctionEquityICM::getCacheSizes().hands);
    // A hand without players is cached as an empty list.
    EXPECT_EQ(0, players.getCount());

    const int clears = detection().clears.load();
    QE_FunctionEquityICM::clearICMCache();
    const QE_FunctionEquityICM::cache_sizes sizes = QE_FunctionEquityICM::getCacheSizes();
    EXPECT_EQ(0u, sizes.hands + sizes.tourneys + sizes.aliases + sizes.queries);
    // Clearing the ICM caches also clears the detection's cache, exactly once.
    EXPECT_EQ(clears + 1, detection().clears.load());
}

TEST_F(PgEquityICM, CachesEmptiedByClearingAndByAnotherActiveDatabase)
{
    sitAndGo();
    QE_FunctionEquityICM icm(nullptr, false);
    expectResult("double 38.392857", compute(icm, 1, 102, "Alice", 0));
    // Alice's stack changes in the database: the cached hand still answers.
    run("Made", "UPDATE tourney_hand_player_statistics SET amt_before = 3000 WHERE id_hand = 102 AND id_player = 1");
    // An update in the database does not reach the caches by itself, so the answer is still the
    // one for 5000 chips.
    expectResult("double 38.392857", compute(icm, 1, 102, "Alice", 0));
    QE_FunctionEquityICM::clearICMCache();
    // Computed from the new rows and kept to compare with below. With 3000, 3000 and 2000 chips
    // Alice is first with 0.375, second with 0.35 and third with 0.275: 18.75 + 10.5 + 5.5 =
    // 34.75.
    const std::string afterClear = code(compute(icm, 1, 102, "Alice", 0));
    // 3000, 3000 and 2000 chips.
    expectResult("double 34.75", compute(icm, 1, 102, "Alice", 0));

    // Making a database active empties the caches: its hands are not the previous one's.
    run("Made", "UPDATE tourney_hand_player_statistics SET amt_before = 5000 WHERE id_hand = 102 AND id_player = 1");
    // The stack is back at 5000 in the database, but the cached hand with 3000 still answers.
    EXPECT_EQ(afterClear, code(compute(icm, 1, 102, "Alice", 0)));
    activate("Made");
    // Checked before the next computation, which would store the hand again.
    EXPECT_EQ(0u, QE_FunctionEquityICM::getCacheSizes().hands);
    expectResult("double 38.392857", compute(icm, 1, 102, "Alice", 0));
}

TEST_F(PgEquityICM, QueryThreadsWhileAnotherThreadClears)
{
    // Unknown finishing places: every prize list runs the detection, under its own lock,
    // while the ICM lock is held; the clearing takes the two locks the other way round
    // only one after the other.
    tourney(1, 1, 10, 9);
    result(1, 1, 0, 0);
    result(1, 2, 0, 0);
    result(1, 3, 0, 0);
    hand(102, 1, "2024-03-01 19:59:00",
         {{1, 5000, 0, 0, 0, 0, 0, "N"}, {2, 3000, 0, 0, 0, 0, 0, "N"}, {3, 2000, 0, 0, 0, 0, 0, "N"}});
    {
        std::lock_guard<std::mutex> lock(detection().lock);
        detection().description = kSng;
        detection().structure = "9-max>50%,30%,20%";
    }
    // Tells the clearing thread to stop. It is atomic because one thread writes it while the other
    // polls it.
    std::atomic<bool> done{false};
    // One list for each thread, so they write without a lock. The main thread reads them only
    // after the joins.
    std::vector<QE_Token> results[4];
    // Each query thread holds a connection of its own, as a report's threads do.
    SmartPointer<Connection> connections[4];
    for (SmartPointer<Connection>& c : connections)
    {
        wxString error;
        // Connections are taken before any thread starts. A failed assertion leaves the test at
        // once, and leaving with a thread still running and not joined would end the program.
        c = ConnectionManager::inst()->getConnectionWait("Made", error, "test", false);
        ASSERT_TRUE(c) << utf8(error);
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        // The index is captured by value because the loop changes it while the thread runs. The
        // rest is captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t]() {
            SmartPointer<Connection> c = connections[t];
            // Each thread has its own function object, so what the threads contend for are the
            // shared caches and their locks.
            QE_FunctionEquityICM icm(nullptr, false);
            for (int i = 0; i < 40; ++i)
                results[t].push_back(icm._execute(c, "5001", 1, 102, 1, "Alice", 0, false));
        });
    }
    std::thread clearing([&]() {
        while (!done.load())
        {
            QE_FunctionEquityICM::clearICMCache();
            std::this_thread::yield();
        }
    });
    // The query threads are joined before the flag is set, so clearing goes on for as long as any
    // of them computes.
    for (std::thread& thread : threads)
        thread.join();
    done = true;
    clearing.join();
    // 45, 27 and 18 by ICM with 5000, 3000 and 2000 chips.
    for (int t = 0; t < 4; ++t)
    {
        SCOPED_TRACE(t);
        // A missing value is caught here, before the comparison below passes over a short list.
        // The expected value is 0.5 x 45 + 0.339286 x 27 + 0.160714 x 18 = 34.553571.
        ASSERT_EQ(40u, results[t].size());
        for (const QE_Token& value : results[t])
            expectResult("double 34.553571", value);
    }
}
