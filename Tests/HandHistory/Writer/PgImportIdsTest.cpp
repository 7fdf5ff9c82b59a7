// Identifier counters and the caches of tables, hand ranks, action and suit patterns.

#include <algorithm>
#include <set>
#include <thread>

#include "HandHistory/Writer/ImportWriterFixture.h"

namespace
{
// Tests of the ids a writer hands out. The counters are set from the stored rows by the time
// acquire() returns, so a test inserts its rows first. New rows are queued, so it flushes before
// reading them back.
class PgImportIdsTest : public ImportWriterFixture
{
};

TEST_F(PgImportIdsTest, EmptyDatabaseStartsEveryCounterAtOne)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    for (const auto* counter :
         {&writer->nextCashHandId, &writer->nextTourneyHandId, &writer->nextSessionId, &writer->nextTourneyId,
          &writer->nextLimitId, &writer->nextBlindsId, &writer->nextTableId, &writer->nextPlayerId,
          &writer->nextActionId, &writer->nextSuitsId})
        EXPECT_EQ(counter->load(), 1);

    // Returns the counter's first value, 1, at once, while the row itself is only queued. That is
    // why the flush comes before the table checks.
    EXPECT_EQ(writer->getTableID("Alpha", hand("Holdem")), 1);
    EXPECT_EQ(writer->getActionID("CR"), 1);
    EXPECT_EQ(writer->getSuitsID("sshd"), 1);
    writer->flushExecute();
    EXPECT_EQ(rows("SELECT * FROM cash_table"), "1,Alpha");
    // Ids handed out start at 1, so the filter leaves only rows created by the writer.
    EXPECT_EQ(rows("SELECT * FROM lookup_actions WHERE id_action > 0"), "1,CR");
    EXPECT_EQ(rows("SELECT * FROM lookup_suits_omaha WHERE id_suits > 0"), "1,sshd");
}

TEST_F(PgImportIdsTest, CountersContinueAfterTheHighestStoredId)
{
    // The stored ids 3 and 7 leave gaps. The counter continues at 8, after the highest, and does
    // not fill them.
    exec("INSERT INTO cash_hand_summary (id_hand, id_gametype, id_site, id_limit, id_table, hand_no, date_played, "
         "date_imported, button) VALUES (3, 1, 100, 1, 1, 'A3', now(), now(), 1), "
         "(7, 1, 100, 1, 1, 'A7', now(), now(), 1)");
    exec("INSERT INTO tourney_hand_summary (id_hand, id_gametype, id_site, id_tourney, id_blinds, id_table, hand_no, "
         "date_played, date_imported, amt_pot, id_win_hand, id_win_hand_lo, id_winner, id_winner_lo, button) "
         "VALUES (12, 1, 100, 1, 1, 1, 'B12', now(), now(), 0, 0, 0, 0, 0, 1)");
    exec("INSERT INTO cash_table_session_summary (id_session, id_gametype, id_site, id_player, id_player_real, "
         "id_limit, id_table) VALUES (40, 1, 100, 1, 1, 1, 1)");
    exec("INSERT INTO tourney_summary (id_tourney, id_gametype, id_site, id_table_type, id_tourney_type, tourney_no, "
         "amt_buyin, currency) VALUES (5, 1, 100, 0, 0, '77', 10, 'USD')");
    exec("INSERT INTO cash_table VALUES (6, 'Cash One')");
    exec("INSERT INTO tourney_table VALUES (13, 'Final')");
    exec("INSERT INTO lookup_actions VALUES (8, 'F')");
    exec("INSERT INTO lookup_suits_omaha VALUES (2, 'ssss')");

    // Acquired only now, after all the inserts, because the counters are compared right away
    // without another call that could refresh them.
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->nextCashHandId.load(), 8);
    EXPECT_EQ(writer->nextTourneyHandId.load(), 13);
    EXPECT_EQ(writer->nextSessionId.load(), 41);
    EXPECT_EQ(writer->nextTourneyId.load(), 6);
    // Cash and tournament tables draw from one sequence.
    EXPECT_EQ(writer->nextTableId.load(), 14);
    // The highest stored action is 8 and the highest suit pattern is 2, so the next ids are 9 and
    // 3.
    EXPECT_EQ(writer->nextActionId.load(), 9);
    EXPECT_EQ(writer->nextSuitsId.load(), 3);

    // Stored rows are found, not created again.
    EXPECT_EQ(writer->getTableID("Cash One", hand("Holdem")), 6);
    // The tournament number "T1" makes hand() describe a tournament hand, so the name is looked up
    // among the tournament tables, where "Final" has id 13.
    EXPECT_EQ(writer->getTableID("Final", hand("Holdem", "T1")), 13);
    EXPECT_EQ(writer->getActionID("F"), 8);
    EXPECT_EQ(writer->getSuitsID("ssss"), 2);
    // No flush was called, so this holds only because finding stored rows queued no insert.
    EXPECT_TRUE(writer->isFlushed());
}

TEST_F(PgImportIdsTest, TablesAreKeyedByKindAndExactName)
{
    // The higher id is inserted first, so taking the first row found would give 4 instead of 2.
    // New tables continue at 5.
    exec("INSERT INTO cash_table VALUES (4, 'Twin'), (2, 'Twin')");
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    // Two stored rows of one name: the lower id wins.
    EXPECT_EQ(writer->getTableID("Twin", hand("Holdem")), 2);

    const int cash = writer->getTableID("Alpha", hand("Holdem"));
    // The same name with a tournament number is a different table. It takes 6 from the shared
    // sequence, which leaves a gap between 5 and 7 in cash_table.
    const int tourney = writer->getTableID("Alpha", hand("Holdem", "77"));
    const int lower = writer->getTableID("alpha", hand("Holdem"));
    // The name holds a quote and a single backslash, both of which must reach the database
    // unchanged.
    const int quoted = writer->getTableID("Bob's \\ table", hand("Holdem"));
    EXPECT_EQ(cash, 5);
    EXPECT_EQ(tourney, 6);
    EXPECT_EQ(lower, 7);
    EXPECT_EQ(quoted, 8);
    // The game is not part of the key: an Omaha hand at "Alpha" gets the id that the Holdem hand
    // created.
    EXPECT_EQ(writer->getTableID("Alpha", hand("Omaha Hi")), cash);
    writer->flushExecute();
    EXPECT_EQ(rows("SELECT * FROM cash_table WHERE id_table > 4 ORDER BY 1"), "5,Alpha|7,alpha|8,Bob's \\ table");
    EXPECT_EQ(rows("SELECT * FROM tourney_table"), "6,Alpha");

    // A backslash before a quote stays two characters, whichever way the name reaches SQL.
    const wxString odd = wxString::FromUTF8("O'Brien \\' 2");
    const int oddId = writer->getTableID(odd, hand("Holdem"));
    writer->flushExecute();
    EXPECT_EQ(rows("SELECT table_name FROM cash_table WHERE id_table = " + std::to_string(oddId)), "O'Brien \\' 2");
}

TEST_F(PgImportIdsTest, HandRanksMatchGroupAndDetailsIgnoringCase)
{
    // The shipped ranks are removed so that only the six rows below can match and their ids are
    // known.
    exec("DELETE FROM lookup_hand_ranks");
    exec("INSERT INTO lookup_hand_ranks VALUES "
         "(1, 1, 'High Card', 'Ace'), (2, 1, 'High Card', ''), (3, 2, 'Pair', 'Kings'), "
         "(4, 9, 'Straight Flush', 'Royal Flush'), (5, 2, 'Pair', 'Queens'), (6, 1, 'High Card', 'King')");
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    // A text is a group, optionally followed by a comma and details. "High Card" alone finds row
    // 2, whose details are empty, and "Royal Flush" alone finds row 4 by its details. A known
    // group with unknown details, such as "Pair, Aces", gives 0.
    const struct
    {
        const char* text;
        int id;
    } cases[] = {
        {"pair, kings", 3},
        {"PAIR, Queens", 5},
        // Rows of one group that are not adjacent form two groups, both searched.
        {"High Card, Ace", 1},
        {"High Card, King", 6},
        {"High Card", 2},
        {"Royal Flush", 4},
        {"Straight Flush, Royal Flush", 4},
        {"Pair, Aces", 0},
        {"Trips, Kings", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(writer->getHandRankID(c.text), c.id) << c.text;
}

TEST_F(PgImportIdsTest, PatternsAreCreatedOncePerExactText)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    // An empty pattern gets 0 and uses up no id, so "XC" still receives 1.
    EXPECT_EQ(writer->getActionID(""), 0);
    EXPECT_EQ(writer->getSuitsID(""), 0);
    EXPECT_EQ(writer->getActionID("XC"), 1);
    EXPECT_EQ(writer->getActionID("XC"), 1);
    // Case matters here, unlike in the hand ranks: "xc" is a new pattern with id 2.
    EXPECT_EQ(writer->getActionID("xc"), 2);
    // Suit patterns have a counter of their own, so this one starts at 1 although two actions
    // exist already.
    EXPECT_EQ(writer->getSuitsID("sdhc"), 1);
    EXPECT_EQ(writer->getSuitsID("sdhc"), 1);
    writer->flushExecute();
    EXPECT_EQ(rows("SELECT * FROM lookup_actions WHERE id_action > 0 ORDER BY 1"), "1,XC|2,xc");
    EXPECT_EQ(count("lookup_suits_omaha WHERE id_suits > 0"), 1);
}

TEST_F(PgImportIdsTest, TwoImportThreadsNeverShareAnIdOrDuplicateARow)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    const int perThread = 300;
    std::vector<int> handIds[2];
    std::vector<int> tableIds[2];
    std::vector<int> actionIds[2];
    // Each thread appends only to the vectors at its own index, so these need no lock. The writer
    // is the one object both threads change.
    auto work = [&](int t) {
        for (int i = 0; i < perThread; ++i)
        {
            // fetch_add returns the value before the addition, so each call gets its own id. 600
            // calls starting from 1 leave the counter at 601.
            handIds[t].push_back(writer->nextCashHandId.fetch_add(1));
            // Both threads ask for the same names: each must be created once.
            tableIds[t].push_back(writer->getTableID(wxString::Format("Table %d", i), hand("Holdem")));
            actionIds[t].push_back(writer->getActionID(wxString::Format("R%d", i)));
            // The remainder limits the names to s0 to s49, so each thread asks for every pattern
            // six times and only 50 rows may result.
            writer->getSuitsID(wxString::Format("s%d", i % 50));
        }
    };
    std::thread first(work, 0);
    std::thread second(work, 1);
    first.join();
    second.join();

    // The set drops equal ids, so it reaches 600 only if the two threads never received the same
    // one.
    std::set<int> hands(handIds[0].begin(), handIds[0].end());
    hands.insert(handIds[1].begin(), handIds[1].end());
    EXPECT_EQ(hands.size(), static_cast<size_t>(2 * perThread));
    EXPECT_EQ(writer->nextCashHandId.load(), 2 * perThread + 1);
    // Position i holds the id of the same name in both vectors. They must agree whichever thread
    // happened to create the row.
    EXPECT_EQ(tableIds[0], tableIds[1]);
    EXPECT_EQ(actionIds[0], actionIds[1]);

    writer->flushExecute();
    // No owner was set, so a refused insert would show up only in the log.
    EXPECT_FALSE(loggedHas("DatabaseVariables", "Error: Query"));
    EXPECT_EQ(count("cash_table"), perThread);
    EXPECT_EQ(count("lookup_actions WHERE id_action > 0"), perThread);
    EXPECT_EQ(count("lookup_suits_omaha WHERE id_suits > 0"), 50);
    // 300 names leave the counter at 301: a thread that finds the name already created must not
    // use up an id.
    EXPECT_EQ(writer->nextTableId.load(), perThread + 1);
    EXPECT_EQ(scalar("SELECT max(id_action) FROM lookup_actions"), std::to_string(perThread));
}
}
