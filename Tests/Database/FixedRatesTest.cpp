// Fixed exchange rates on a tracker database of the test server: the currency facts of
// sessions and tournaments, and the factor text written for a session group or a
// tournament.
#include <algorithm>
#include <cmath>
#include <regex>

#include <gtest/gtest.h>

#include "Database/DataMaintenanceFixture.h"

namespace
{
// Seeds tracker tables through the inherited fixture helpers, calls the manager's info and rate
// methods over m_connection, and checks the returned lists and error text as well as the rows then
// stored. The info tests pass in a list that already holds a record, which shows whether a call
// replaces or keeps it. The rate tests do the same with player ids, where new ids must follow the
// old one. Where a call must change nothing, a snapshot taken after seeding is compared with one
// taken after the call.
class PgFixedRates : public DataMaintenanceFixture
{
protected:
    static std::string describe(const SessionCurrencyInfo& info)
    {
        return std::to_string(info.id) + " " + utf8(info.date.Format("%Y-%m-%d %H:%M:%S")) + " " + utf8(info.currency);
    }

    // Sorted as text, so a test does not depend on the order in which the server returns the
    // records; expected lists must stand in text order too.
    static std::vector<std::string> describe(const Array<SessionCurrencyInfo>& list)
    {
        std::vector<std::string> out;
        for (const SessionCurrencyInfo& info : list)
            out.push_back(describe(info));
        std::sort(out.begin(), out.end());
        return out;
    }

    // Id 555 is requested by no test, so finding it afterwards can only mean that the call left
    // the list alone.
    static Array<SessionCurrencyInfo> stale()
    {
        Array<SessionCurrencyInfo> list;
        SessionCurrencyInfo old;
        old.id = 555;
        old.currency = "GBP";
        list.add(old);
        return list;
    }
};

TEST_F(PgFixedRates, SessionAndTournamentFacts)
{
    cashTables();
    tourney(1, 1, 1, "EUR", "2024-02-01 20:00:00");
    wxString error;

    // Two of three exist; the list holds only this call's records.
    Array<SessionCurrencyInfo> list = stale();
    // The unknown id 999 is passed over without an error as long as another id is found.
    ASSERT_TRUE(manager().getSessionInfo(m_connection, array({10, 20, 999}), list, error)) << utf8(error);
    EXPECT_EQ(describe(list), std::vector<std::string>({"10 2024-01-10 11:00:00 USD", "20 2024-05-01 11:00:00 EUR"}));

    // The list still holds sessions 10 and 20 here, so the single expected record also proves that
    // they were dropped.
    ASSERT_TRUE(manager().getTourneyInfo(m_connection, array({1}), list, error)) << utf8(error);
    EXPECT_EQ(describe(list), std::vector<std::string>({"1 2024-02-01 20:00:00 EUR"}));

    // Nothing found: false with the message, and the list is empty.
    list = stale();
    EXPECT_FALSE(manager().getSessionInfo(m_connection, array({999}), list, error));
    EXPECT_EQ(utf8(error), "Error retrieving session information.");
    EXPECT_EQ(list.getCount(), 0);
    list = stale();
    EXPECT_FALSE(manager().getTourneyInfo(m_connection, array({999}), list, error));
    EXPECT_EQ(utf8(error), "Error retrieving tourney information.");
    EXPECT_EQ(list.getCount(), 0);

    // No ids: the server rejects the empty list and the list keeps what it held.
    list = stale();
    // The tourney message is still in the string; without clearing it, the check for a non-empty
    // error would pass even if nothing had been written.
    error.clear();
    EXPECT_FALSE(manager().getSessionInfo(m_connection, Array<int>(), list, error));
    EXPECT_FALSE(error.empty());
    EXPECT_NE(utf8(error), "Error retrieving session information.");
    EXPECT_EQ(list.getCount(), 1);
}

TEST_F(PgFixedRates, SessionRateGoesToTheWholeGroupWithFourDecimals)
{
    cashTables();
    Array<int> players = array({99});
    wxString error;
    ASSERT_TRUE(manager().setSessionRate(m_connection, 10, 1.23456, players, error)) << utf8(error);

    // Sessions 10 and 11 and every player row of hands 100 to 102 (player 3's in 102 too).
    EXPECT_EQ(rows("SELECT id_session, val_curr_conv FROM cash_table_session_summary ORDER BY 1"),
              "10,1.2346|11,1.2346|12,-|20,-|21,-");
    // This column shows eight decimals, so 1.23460000 proves that the factor was rounded before it
    // was stored; an unrounded one would read 1.23456000.
    EXPECT_EQ(rows("SELECT id_hand, id_player, val_curr_conv FROM cash_hand_player_statistics ORDER BY 1, 2"),
              "100,1,1.23460000|100,2,1.23460000|101,1,1.23460000|101,2,1.23460000|102,2,1.23460000|"
              "102,3,1.23460000|200,1,-|200,4,-");
    std::vector<int> reported = items(players);
    // The sort starts after the first element: 99 must still be in front, while the ids added
    // behind it may come in any order. Players 1 and 2 have rows in several hands but are reported
    // once.
    std::sort(reported.begin() + 1, reported.end());
    EXPECT_EQ(reported, std::vector<int>({99, 1, 2, 3}));

    // One timing line after the commit.
    const std::regex timing("setSessionRate: Total: [0-9]+\\.[0-9]{4} ms, GS: [0-9]+\\.[0-9]{4} ms, "
                            "GH: [0-9]+\\.[0-9]{4} ms, PH: [0-9]+\\.[0-9]{4} ms, PS: [0-9]+\\.[0-9]{4} ms");
    int timingLines = 0;
    // regex_match must cover the whole text, so a line with anything before or after the timings
    // is not counted.
    for (const std::string& text : m_log->texts("ConnectionManager"))
        timingLines += std::regex_match(text, timing) ? 1 : 0;
    EXPECT_EQ(timingLines, 1);
}

TEST_F(PgFixedRates, SessionRateFailureRollsBackAndLogsNoTiming)
{
    cashTables();
    // Only session 11 raises the error, so a factor already written to session 10 of the same
    // group would show up in the snapshot.
    failOn("cash_table_session_summary", "UPDATE", "sessions are locked", "NEW.id_session = 11");
    const std::string before = snapshot();
    Array<int> players;
    wxString error;
    EXPECT_FALSE(manager().setSessionRate(m_connection, 10, 1.5, players, error));
    EXPECT_NE(utf8(error).find("sessions are locked"), std::string::npos) << utf8(error);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(m_log->has("ConnectionManager", "setSessionRate:"));
}

TEST_F(PgFixedRates, SessionWithoutHandsGetsItsFactor)
{
    cashTables();
    player(5);
    session(30, 5, 1);
    Array<int> players;
    wxString error;
    ASSERT_TRUE(manager().setSessionRate(m_connection, 30, 0.9, players, error)) << utf8(error);
    EXPECT_EQ(scalar("SELECT val_curr_conv FROM cash_table_session_summary WHERE id_session = 30"), "0.9000");
    EXPECT_EQ(players.getCount(), 0);
    // Counted over all hands, so an update that reached beyond the handless session 30 would be
    // noticed.
    EXPECT_EQ(scalar("SELECT count(*) FROM cash_hand_player_statistics WHERE val_curr_conv IS NOT NULL"), "0");
}

TEST_F(PgFixedRates, TournamentFactorText)
{
    for (int id : {1, 2})
        player(id);
    tourney(1, 1, 1);
    tourney(2, 1, 1);
    tourneyHand(500, 1, 1, 1);
    tourneyRow(500, 1);
    tourneyRow(500, 2);

    struct Case
    {
        double rate;
        const char* stored;
    };
    // Each round overwrites the factor of the one before. 1.23456 is rounded up to 1.2346, a
    // negative factor is accepted, and zero is stored as a real factor, not as a missing one.
    for (const Case& c : {Case{1.5, "1.5000"}, Case{1.23456, "1.2346"}, Case{-0.5, "-0.5000"}, Case{0, "0.0000"}})
    {
        // Tournament 2 has no hands: its factor is still set and no player is reported.
        Array<int> players;
        wxString error;
        ASSERT_TRUE(manager().setTourneyRate(m_connection, 2, c.rate, players, error)) << utf8(error);
        EXPECT_EQ(scalar("SELECT val_curr_conv FROM tourney_summary WHERE id_tourney = 2"), c.stored) << c.rate;
        EXPECT_EQ(players.getCount(), 0);
    }

    Array<int> players = array({7});
    wxString error;
    ASSERT_TRUE(manager().setTourneyRate(m_connection, 1, 2.25, players, error)) << utf8(error);
    // Tournament 1 has one hand with rows for players 1 and 2, and both are reported after the 7
    // already in the list.
    EXPECT_EQ(scalar("SELECT val_curr_conv FROM tourney_summary WHERE id_tourney = 1"), "2.2500");
    std::vector<int> reported = items(players);
    std::sort(reported.begin() + 1, reported.end());
    EXPECT_EQ(reported, std::vector<int>({7, 1, 2}));
}

TEST_F(PgFixedRates, FactorThatIsNoNumberIsRefused)
{
    cashTables();
    tourney(1, 1, 1);
    const std::string before = snapshot();
    // Not a number and both infinities: values a double can hold but that are no usable factor.
    for (double rate : {std::nan(""), HUGE_VAL, -HUGE_VAL})
    {
        Array<int> players;
        wxString error;
        EXPECT_FALSE(manager().setSessionRate(m_connection, 10, rate, players, error)) << rate;
        // rfind with position 0 tests only the start of the text, so whatever follows the prefix
        // is left open.
        EXPECT_EQ(utf8(error).rfind("Invalid exchange rate: ", 0), 0u) << utf8(error);
        EXPECT_FALSE(manager().setTourneyRate(m_connection, 1, rate, players, error)) << rate;
        EXPECT_EQ(players.getCount(), 0);
    }
    // One comparison after the loop covers all six refused calls.
    EXPECT_EQ(snapshot(), before);
}
} // namespace
