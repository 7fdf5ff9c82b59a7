// Cash sessions at import against a tracker database: which hands share a session, the
// sums a hand adds (and an undo takes back), joining two cached sessions, a stake change,
// sessions read back from the database, the exchange rate asked once per session, and
// the last sessions written when the writer ends.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "HandHistory/Writer/ImportWriterFixture.h"

namespace
{
using HD = HandHistoryDatabase;
constexpr int kSite = 100;

wxDateTime at(int hour, int minute)
{
    return wxDateTime(21, wxDateTime::Dec, 2026, hour, minute, 0);
}

HD::player_info seated(const wxString& name, int seat, double invested, double collected, bool sawFlop)
{
    HD::player_info p;
    p.name = name;
    p.seat = seat;
    p.total_put_in = invested;
    p.winnings = collected;
    if (sawFlop)
        p.rounds_flop.add(HD::round_info());
    return p;
}

class PgImportSessionsTest : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        HandHistoryDatabaseImport::StatusHooks status;
        status.post = [this](int, const wxString& text) { m_status.push_back(utf8(text)); };
        m_previousStatus = HandHistoryDatabaseImport::setStatusHooks(status);
        m_previousRates = DatabaseVariables::setSessionRateHooks(DatabaseVariables::SessionRateHooks());
        m_writer = acquire();
        ASSERT_NE(m_writer, nullptr);
    }
    void TearDown() override
    {
        ImportWriterFixture::TearDown();
        HandHistoryDatabaseImport::setStatusHooks(m_previousStatus);
        DatabaseVariables::setSessionRateHooks(m_previousRates);
    }

    // A heads-up cash hand of 2.00 won by Alice at seat 1 from Bob at seat 2.
    static HD::hand_info cashHand(const wxDateTime& when, const wxString& currency = "USD")
    {
        HD::hand_info h = hand("Holdem");
        h.site_id = kSite;
        h.hand_number = when.Format("%H%M");
        h.start_time = when;
        h.currency = currency;
        h.pot = 2.0;
        h.players.add(seated("Alice", 1, 1.0, 2.0, false));
        h.players.add(seated("Bob", 2, 1.0, 0.0, false));
        return h;
    }

    // Assigns player `index` of the hand (stored as id_player) to a session.
    int assign(const HD::hand_info& h, int index, int id_player, int id_table = 1, int id_limit = 1,
               double* rate = nullptr)
    {
        DatabaseVariables::session_out_t out;
        wxString error;
        EXPECT_TRUE(m_writer->processSession(out, id_player, id_table, id_limit, h, h.players[index], error))
            << utf8(error);
        if (rate)
            *rate = out.val_curr_conv;
        return out.id_session;
    }

    void submit(DatabaseVariables* writer = nullptr)
    {
        writer = writer ? writer : m_writer;
        wxString error;
        EXPECT_TRUE(writer->submitSessions(error)) << utf8(error);
        writer->flushExecute();
    }

    bool statusHas(const std::string& text) const
    {
        for (const std::string& line : m_status)
        {
            if (line == text)
                return true;
        }
        return false;
    }

    DatabaseVariables* m_writer = nullptr;
    std::vector<std::string> m_status;
    HandHistoryDatabaseImport::StatusHooks m_previousStatus;
    DatabaseVariables::SessionRateHooks m_previousRates;
};

TEST_F(PgImportSessionsTest, PausesUpToHalfAnHourKeepOneSessionPerTableAndSeat)
{
    struct Case
    {
        int minutes;     // between the two hands
        int seat;        // of the second hand (the first is at seat 1)
        int table;       // of the second hand (the first is at table 1)
        bool ignoreSeat; // both hands
        int sessions;
        const char* rows; // cnt_hands,cnt_minutes of each session
    };
    const Case cases[] = {
        {20, 1, 1, false, 1, "2,21"},
        {30, 1, 1, false, 1, "2,31"},
        {31, 1, 1, false, 2, "1,1|1,1"},
        {40, 1, 1, false, 2, "1,1|1,1"},
        {5, 3, 1, false, 2, "1,1|1,1"},   // another seat
        {5, 3, 1, true, 1, "2,6"},        // the site moves players between seats
        {0, 1, 2, false, 2, "1,1|1,1"},   // two tables at once
    };
    int player = 10;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.minutes << " minutes, seat " << c.seat << ", table " << c.table);
        ++player;
        HD::hand_info first = cashHand(at(12, 0));
        HD::hand_info second = cashHand(at(12, 0) + wxTimeSpan::Minutes(c.minutes));
        first.ignore_seat_in_session = second.ignore_seat_in_session = c.ignoreSeat;
        second.players[0].seat = c.seat;
        const int a = assign(first, 0, player);
        const int b = assign(second, 0, player, c.table);
        EXPECT_EQ(a == b, c.sessions == 1);
        submit();
        EXPECT_EQ(rows("SELECT cnt_hands, cnt_minutes FROM cash_table_session_summary WHERE id_player = " +
                       std::to_string(player) + " ORDER BY id_session"),
                  c.rows);
    }
}

TEST_F(PgImportSessionsTest, HandAddsItsShareOfPotAndRakeAndUndoTakesItBack)
{
    // A pot of 21.00 with 1.00 rake, split by Alice and Bob who put in 10.50 each; Carol
    // folded without putting anything in.
    HD::hand_info h = cashHand(at(12, 0));
    h.pot = 21.0;
    h.rake = 1.0;
    h.players = Array<HD::player_info>();
    h.players.add(seated("Alice", 1, 10.5, 10.0, true));
    h.players.add(seated("Bob", 2, 10.5, 10.0, true));
    h.players.add(seated("Carol", 3, 0.0, 0.0, false));

    const int alice = assign(h, 0, 1);
    const int carol = assign(h, 2, 3);
    const DatabaseVariables::SessionInfo* s = m_writer->findSession(alice);
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->amt_pot, 21.0, 1e-9);
    EXPECT_NEAR(s->amt_won, -0.5, 1e-9);
    EXPECT_NEAR(s->amt_rake, 0.5, 1e-9); // 1.00 x 10.00 / 20.00
    EXPECT_NEAR(s->amt_rake_contributed, 0.5, 1e-9);
    EXPECT_NEAR(s->amt_rake_contributed_weighted, 0.5, 1e-9);
    EXPECT_NEAR(s->amt_mgr, 1.0 / 3, 1e-9);
    EXPECT_EQ(s->cnt_hands, 1);
    EXPECT_EQ(s->cnt_hands_won, 1);
    EXPECT_EQ(s->cnt_ttl_players, 3);
    EXPECT_EQ(s->cnt_ttl_players_flop, 2);
    const DatabaseVariables::SessionInfo* c = m_writer->findSession(carol);
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->amt_rake + c->amt_rake_contributed + c->amt_rake_contributed_weighted, 0.0, 1e-9);
    EXPECT_EQ(c->cnt_hands_won, 0);

    // An earlier hand moves the start back and leaves the end.
    HD::hand_info earlier = cashHand(at(11, 50));
    EXPECT_EQ(assign(earlier, 0, 1), alice);
    EXPECT_EQ(s->date_start, at(11, 50));
    EXPECT_EQ(s->date_end, at(12, 0));

    // The database refused the later hand's rows: only the earlier hand is left.
    m_writer->processSessionUndo(alice, h, h.players[0]);
    EXPECT_NEAR(s->amt_pot, 2.0, 1e-9);
    EXPECT_NEAR(s->amt_won, 1.0, 1e-9);
    EXPECT_NEAR(s->amt_rake + s->amt_rake_contributed_weighted + s->amt_mgr, 0.0, 1e-9);
    EXPECT_NEAR(s->amt_rake_contributed, 0.0, 1e-9);
    EXPECT_EQ(s->cnt_hands, 1);
    EXPECT_EQ(s->cnt_ttl_players, 2);
    EXPECT_EQ(s->cnt_ttl_players_flop, 0);
    EXPECT_EQ(s->date_end, at(12, 0));
    // A session nobody has cached: nothing changes.
    m_writer->processSessionUndo(alice + 100, h, h.players[0]);
    EXPECT_EQ(s->cnt_hands, 1);

    submit();
    EXPECT_EQ(rows("SELECT id_player_real > 0, id_gametype, id_site, seat, date_start, date_end, cnt_minutes, "
                   "amt_pot, amt_won, amt_mgr, cnt_hands, cnt_hands_won, val_curr_conv "
                   "FROM cash_table_session_summary ORDER BY id_player"),
              "t,1,100,1,2026-12-21 11:50:00,2026-12-21 12:00:00,11,2.00,1.00,0.00,1,1,1.0000|"
              "t,1,100,3,2026-12-21 12:00:00,2026-12-21 12:00:00,1,21.00,0.00,0.33,1,0,1.0000");
}

TEST_F(PgImportSessionsTest, JoiningTwoCachedSessionsMovesTheHandsOfTheRemovedOne)
{
    HD::hand_info h1 = cashHand(at(12, 0));
    HD::hand_info h2 = cashHand(at(12, 50));
    const int first = assign(h1, 0, 1);
    const int second = assign(h2, 0, 1);
    ASSERT_NE(first, second);
    submit();
    // A stored hand row of the later session.
    exec("INSERT INTO cash_hand_player_statistics (id_hand, id_gametype, id_player, id_player_real, id_holecard, "
         "id_limit, id_session, date_played, id_final_hand, id_final_hand_lo, holecard_1, holecard_2, holecard_3, "
         "holecard_4, id_suits) VALUES (7, 1, 1, 1, 0, 1, " +
         std::to_string(second) + ", '2026-12-21 12:50:00', 0, 0, 0, 0, 0, 0, 0)");

    // A hand between them closes the gap: the session that received it survives.
    HD::hand_info middle = cashHand(at(12, 25));
    EXPECT_EQ(assign(middle, 0, 1), first);
    ASSERT_EQ(m_writer->mergedSessions.size(), 1u);
    EXPECT_EQ(m_writer->mergedSessions[0], std::make_pair(second, first));
    EXPECT_EQ(m_writer->findSession(second), nullptr);

    // A refused row of the removed session is taken out of the survivor.
    m_writer->processSessionUndo(second, h2, h2.players[0]);
    EXPECT_EQ(m_writer->findSession(first)->cnt_hands, 2);
    EXPECT_EQ(assign(h2, 0, 1), first);

    submit();
    EXPECT_TRUE(m_writer->mergedSessions.empty());
    EXPECT_EQ(rows("SELECT id_session, date_start, date_end, cnt_minutes, cnt_hands FROM cash_table_session_summary"),
              std::to_string(first) + ",2026-12-21 12:00:00,2026-12-21 12:50:00,51,3");
    EXPECT_EQ(rows("SELECT id_session FROM cash_hand_player_statistics"), std::to_string(first));
}

TEST_F(PgImportSessionsTest, StakeChangeKeepsTheSessionAndRewritesItsStoredLimit)
{
    const int session = assign(cashHand(at(12, 0)), 0, 1, 1, 1);
    submit();
    exec("INSERT INTO cash_hand_player_statistics (id_hand, id_gametype, id_player, id_player_real, id_holecard, "
         "id_limit, id_session, date_played, id_final_hand, id_final_hand_lo, holecard_1, holecard_2, holecard_3, "
         "holecard_4, id_suits) VALUES (7, 1, 1, 1, 0, 1, " +
         std::to_string(session) + ", '2026-12-21 12:00:00', 0, 0, 0, 0, 0, 0, 0)");

    // The stake does not narrow the search: the same table and seat at another stake.
    EXPECT_EQ(assign(cashHand(at(12, 10)), 0, 1, 1, 4), session);
    EXPECT_EQ(m_writer->findSession(session)->id_limit, 4);
    ASSERT_EQ(m_writer->stakeChanges.size(), 1u);
    EXPECT_EQ(m_writer->stakeChanges[0], std::make_pair(session, 4));

    submit();
    EXPECT_TRUE(m_writer->stakeChanges.empty());
    EXPECT_TRUE(statusHas("Adjusting session stakes ..."));
    EXPECT_TRUE(statusHas("Updating the cache ..."));
    EXPECT_EQ(rows("SELECT id_limit, cnt_hands FROM cash_table_session_summary"), "4,2");
    EXPECT_EQ(rows("SELECT id_limit FROM cash_hand_player_statistics"), "4");
    // Every cached session is forgotten; the next hand finds the row again.
    EXPECT_EQ(m_writer->findSession(session), nullptr);
    EXPECT_EQ(assign(cashHand(at(12, 20)), 0, 1, 1, 4), session);
    submit();
    EXPECT_EQ(rows("SELECT id_limit, cnt_hands FROM cash_table_session_summary"), "4,3");
}

TEST_F(PgImportSessionsTest, RateIsAskedOncePerSessionAndAStoredRateStays)
{
    int downloads = 0;
    double rate = 1.1;
    DatabaseVariables::SessionRateHooks hooks;
    hooks.hasRate = [&](const wxDateTime&, const wxString& currency) { return currency == "USD" || downloads > 0; };
    hooks.getRate = [&](const wxDateTime&, const wxString&) { return rate; };
    hooks.downloadHistoricalRates = [&](const wxDateTime& date, const wxString& currency) {
        EXPECT_EQ(date, at(12, 0));
        EXPECT_EQ(currency, "EUR");
        ++downloads;
    };
    DatabaseVariables::setSessionRateHooks(hooks);

    double seen = 0;
    const int session = assign(cashHand(at(12, 0), "EUR"), 0, 1, 1, 1, &seen);
    EXPECT_DOUBLE_EQ(seen, 1.1);
    rate = 3.0;
    assign(cashHand(at(12, 5), "EUR"), 0, 1, 1, 1, &seen);
    EXPECT_DOUBLE_EQ(seen, 1.1);
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(std::count(m_status.begin(), m_status.end(), "Downloading exchange rate information ..."), 1);

    // The writer ends (its last user leaves): the session goes out on the way.
    releaseHeld(m_writer);
    m_writer = acquire();
    ASSERT_NE(m_writer, nullptr);
    EXPECT_EQ(rows("SELECT id_session, cnt_hands, val_curr_conv FROM cash_table_session_summary"),
              std::to_string(session) + ",2,1.1000");

    // A new writer reads the stored session back and updates it, keeping its rate.
    assign(cashHand(at(12, 15), "EUR"), 0, 1, 1, 1, &seen);
    EXPECT_NEAR(seen, 1.1, 1e-6);
    submit();
    EXPECT_EQ(rows("SELECT id_session, cnt_hands, cnt_minutes, val_curr_conv FROM cash_table_session_summary"),
              std::to_string(session) + ",3,16,1.1000");
}

TEST_F(PgImportSessionsTest, LargeRegistryDropsPlayersSeenInOneSessionOnly)
{
    const HD::hand_info h = cashHand(at(12, 0));
    // One regular at two tables, then enough passers-by to pass the trim size.
    const int first = assign(h, 0, 1, 1);
    const int second = assign(h, 0, 1, 2);
    int passerBy = 0;
    for (int player = 2; player <= 9001; ++player)
        passerBy = assign(h, 1, player);
    submit();
    EXPECT_EQ(count("cash_table_session_summary"), 9002);
    EXPECT_EQ(m_writer->findSession(passerBy), nullptr);
    ASSERT_NE(m_writer->findSession(first), nullptr);
    ASSERT_NE(m_writer->findSession(second), nullptr);
    // The regular's entry is still found: the next hand adds to the cached session.
    EXPECT_EQ(assign(cashHand(at(12, 10)), 0, 1, 2), second);
    EXPECT_EQ(m_writer->findSession(second)->cnt_hands, 2);
}
} // namespace
