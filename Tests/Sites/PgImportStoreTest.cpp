// Storing hands against the real server: a batch with a hand already stored is sent again
// without it (a duplicate that may complete the stored copy's hole cards), a row the
// server refuses as bad data fails only its own hand, a batch whose later writes are
// rolled back reports its hands as failed, manual import writes at 500 hands or on a
// change of game type, and automatic import returns once the hand is committed.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/ImportRowsStarsSupport.h"
#include "Sites/ImportStarsRunSupport.h"

namespace
{
using namespace ImportRowsTest;
using namespace ImportStarsRun;

class PgImportStore : public ImportWriterFixture
{
protected:
    static hand_info only(const char* text)
    {
        std::vector<hand_info> hands = buildHands(text);
        EXPECT_EQ(hands.size(), 1u);
        return hands.empty() ? hand_info() : hands[0];
    }
    static hand_info numbered(const hand_info& source, const wxString& number)
    {
        hand_info copy;
        HandHistoryDatabase::copyHandInfo(source, copy);
        copy.hand_number = number;
        return copy;
    }
    // Moves the run along until the table holds that many rows (in manual mode the queued
    // writes and the commit go out as the run is called).
    bool reaches(HandHistoryDatabaseImport& run, Tally& tally, const std::string& table, int expected)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (count(table) != expected)
        {
            if (std::chrono::steady_clock::now() > until)
                return false;
            drain(run, tally);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    HandHistoryDatabase m_builder;
};

TEST_F(PgImportStore, DuplicateIsLeftOutAndCompletesTheStoredCopysHoleCards)
{
    // The hand shows the hero's cards only; store it first without them.
    const hand_info withCards = only(kCashSteal);
    hand_info withoutCards = numbered(withCards, withCards.hand_number);
    for (int p = 0; p < withoutCards.players.getCount(); ++p)
    {
        for (wxString& card : withoutCards.players[p].pocket_cards)
            card.Empty();
    }
    Tally first;
    ImportRun run = begin(false, m_builder, nullptr);
    offer(*run, m_builder, withoutCards, first);
    finish(run, first);
    EXPECT_EQ(first.stored, 1);
    EXPECT_EQ(rows("SELECT count(*) FROM cash_hand_player_statistics WHERE id_holecard <> 0"), "0");
    const std::string storedId = scalar("SELECT id_hand FROM cash_hand_summary");

    // The same hand with the hero's cards, between two new hands: it is taken out of the
    // batch, the others go in, and the stored copy gets the cards.
    Tally second;
    run = begin(false, m_builder, nullptr);
    offer(*run, m_builder, numbered(withCards, "240000000101"), second);
    offer(*run, m_builder, withCards, second);
    offer(*run, m_builder, numbered(withCards, "240000000102"), second);
    finish(run, second);
    EXPECT_EQ(second.stored, 2);
    EXPECT_EQ(second.duplicates, 1);
    EXPECT_EQ(second.errors, 0) << (second.errorTexts.empty() ? "" : second.errorTexts[0]);
    EXPECT_EQ(count("cash_hand_summary"), 3);
    EXPECT_EQ(count("cash_hand_player_statistics"), 9);
    EXPECT_EQ(count("cash_hand_histories"), 3);
    EXPECT_EQ(rows("SELECT p.player_name, s.holecard_1 > 0, s.holecard_2 > 0, s.id_holecard > 0 FROM "
                   "cash_hand_player_statistics s JOIN player p ON p.id_player = s.id_player WHERE s.id_hand = " +
                   storedId + " ORDER BY p.player_name"),
              "Ann,t,t,t|Bob,f,f,f|Cy,f,f,f");
    // The duplicate gave back what it had added to the players' sessions.
    EXPECT_EQ(rows("SELECT p.player_name, sum(s.cnt_hands) FROM cash_table_session_summary s JOIN player p ON "
                   "p.id_player = s.id_player GROUP BY p.player_name ORDER BY p.player_name"),
              "Ann,3|Bob,3|Cy,3");

    // Stored again as it is now: a duplicate that changes nothing.
    Tally third;
    run = begin(false, m_builder, nullptr);
    offer(*run, m_builder, withoutCards, third);
    finish(run, third);
    EXPECT_EQ(third.duplicates, 1);
    EXPECT_EQ(third.stored, 0);
    EXPECT_EQ(rows("SELECT count(*) FROM cash_hand_player_statistics WHERE id_holecard <> 0"), "3");
}

TEST_F(PgImportStore, StoredHandsMixedWithNewOnesAreEachStoredOnceInTheirOrder)
{
    const hand_info hand = only(kCashSteal);
    Tally first;
    ImportRun run = begin(false, m_builder, nullptr);
    offer(*run, m_builder, numbered(hand, "240000000301"), first);
    offer(*run, m_builder, numbered(hand, "240000000302"), first);
    finish(run, first);
    ASSERT_EQ(first.stored, 2);
    const std::string sessions = rows("SELECT p.player_name, sum(s.cnt_hands) FROM cash_table_session_summary s "
                                      "JOIN player p ON p.id_player = s.id_player GROUP BY p.player_name ORDER BY "
                                      "p.player_name");

    // Stored hands at the start (looked up one by one), a new one, a stored one again
    // (left out of its batch) and another new one.
    Tally second;
    run = begin(false, m_builder, nullptr);
    for (const char* number : {"240000000301", "240000000302", "240000000303", "240000000301", "240000000304"})
        offer(*run, m_builder, numbered(hand, number), second);
    finish(run, second);
    EXPECT_EQ(second.completed, 5);
    EXPECT_EQ(second.stored, 2);
    EXPECT_EQ(second.duplicates, 3);
    EXPECT_EQ(second.errors, 0) << (second.errorTexts.empty() ? "" : second.errorTexts[0]);
    EXPECT_EQ(rows("SELECT hand_no FROM cash_hand_summary ORDER BY id_hand"),
              "240000000301|240000000302|240000000303|240000000304");
    EXPECT_EQ(count("cash_hand_player_statistics"), 12);
    EXPECT_EQ(count("cash_hand_histories"), 4);
    // Only the new hands joined the sessions.
    EXPECT_EQ(rows("SELECT p.player_name, sum(s.cnt_hands) FROM cash_table_session_summary s JOIN player p ON "
                   "p.id_player = s.id_player GROUP BY p.player_name ORDER BY p.player_name"),
              "Ann,4|Bob,4|Cy,4");
    EXPECT_EQ(sessions, "Ann,2|Bob,2|Cy,2");
}

TEST_F(PgImportStore, OmahaDuplicateGetsFourCards)
{
    const hand_info omaha = only(kOmaha);
    hand_info bare = numbered(omaha, omaha.hand_number);
    for (int p = 0; p < bare.players.getCount(); ++p)
    {
        for (wxString& card : bare.players[p].pocket_cards)
            card.Empty();
    }
    Tally tally;
    ImportRun run = begin(false, m_builder, nullptr);
    offer(*run, m_builder, bare, tally);
    finish(run, tally);
    run = begin(false, m_builder, nullptr);
    offer(*run, m_builder, omaha, tally);
    finish(run, tally);
    EXPECT_EQ(tally.stored, 1);
    EXPECT_EQ(tally.duplicates, 1);
    EXPECT_EQ(rows("SELECT count(*) FROM cash_hand_player_statistics WHERE id_holecard > 0 AND holecard_1 > 0 AND "
                   "holecard_2 > 0 AND holecard_3 > 0 AND holecard_4 > 0"),
              rows("SELECT count(*) FROM cash_hand_player_statistics WHERE holecard_4 > 0"));
    EXPECT_NE(rows("SELECT count(*) FROM cash_hand_player_statistics WHERE holecard_4 > 0"), "0");
}

TEST_F(PgImportStore, RowRefusedAsBadDataFailsOnlyItsHand)
{
    // Hand numbers that are not numbers are bad data for this database.
    exec("ALTER TABLE cash_hand_summary ALTER COLUMN hand_no TYPE bigint USING hand_no::bigint");
    const hand_info hand = only(kCashSteal);
    Tally tally;
    ImportRun run = begin(false, m_builder, nullptr);
    offer(*run, m_builder, numbered(hand, "240000000201"), tally);
    offer(*run, m_builder, numbered(hand, "24000000020X"), tally);
    offer(*run, m_builder, numbered(hand, "240000000203"), tally);
    finish(run, tally);
    EXPECT_EQ(tally.completed, 3);
    EXPECT_EQ(tally.stored, 2);
    EXPECT_EQ(tally.duplicates, 0);
    ASSERT_EQ(tally.errorTexts.size(), 1u);
    EXPECT_EQ(tally.errorTexts[0].rfind("3:", 0), 0u);
    EXPECT_NE(tally.errorTexts[0].find("(Hand #24000000020X)"), std::string::npos) << tally.errorTexts[0];
    EXPECT_EQ(rows("SELECT hand_no FROM cash_hand_summary ORDER BY hand_no"), "240000000201|240000000203");
    EXPECT_EQ(count("cash_hand_player_statistics"), 6);
}

TEST_F(PgImportStore, BatchThatCannotBeWrittenOrIsRolledBackReportsEachHandFailed)
{
    const hand_info hand = only(kCashSteal);
    struct Case
    {
        const char* name;
        const char* constraint; // makes the server refuse the batch
        const char* reason;     // in each hand's error
    };
    const Case cases[] = {
        // Refused without a row: tried a few times, then every hand fails.
        {"summary", "ALTER TABLE cash_hand_summary ADD CONSTRAINT refuse CHECK (amt_pot < 0)", "refuse"},
        // The summaries went in, a queued write failed: the rollback took them back.
        {"queued", "ALTER TABLE cash_hand_histories ADD CONSTRAINT refuse CHECK (id_hand < 0)", "refuse"},
    };
    int next = 300;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        exec(c.constraint);
        Tally tally;
        ImportRun run = begin(false, m_builder, nullptr);
        for (int i = 0; i < 2; ++i)
            offer(*run, m_builder, numbered(hand, wxString::Format("240000000%d", next++)), tally);
        finish(run, tally);
        EXPECT_EQ(tally.stored, 0);
        EXPECT_EQ(tally.duplicates, 0);
        ASSERT_EQ(tally.errorTexts.size(), 2u);
        for (const std::string& text : tally.errorTexts)
        {
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
            EXPECT_NE(text.find("Hand #240000000"), std::string::npos) << text;
        }
        EXPECT_EQ(count("cash_hand_summary"), 0);
        EXPECT_EQ(count("cash_hand_player_statistics"), 0);
        exec(std::string("ALTER TABLE ") + (c.name == std::string("summary") ? "cash_hand_summary" : "cash_hand_histories") +
             " DROP CONSTRAINT refuse");
    }
}

TEST_F(PgImportStore, ManualImportWritesAtFiveHundredHandsOrOnAChangeOfGameType)
{
    const hand_info cash = only(kCashSteal);
    const hand_info tourney = only(kTourney);
    Tally tally;
    ImportRun run = begin(false, m_builder, nullptr);
    for (int i = 0; i < 500; ++i)
        offer(*run, m_builder, numbered(cash, wxString::Format("24100%07d", i)), tally);
    EXPECT_EQ(count("cash_hand_summary"), 0) << "the batch is still gathered";
    offer(*run, m_builder, numbered(cash, "241009999999"), tally);
    EXPECT_TRUE(reaches(*run, tally, "cash_hand_summary", 500)) << count("cash_hand_summary");
    EXPECT_TRUE(reaches(*run, tally, "cash_hand_player_statistics", 1500));

    // A tournament hand sends the one waiting cash hand first.
    offer(*run, m_builder, tourney, tally);
    EXPECT_TRUE(reaches(*run, tally, "cash_hand_summary", 501));
    EXPECT_EQ(count("tourney_hand_summary"), 0);
    finish(run, tally);
    EXPECT_EQ(count("tourney_hand_summary"), 1);
    EXPECT_EQ(count("tourney_hand_player_statistics"), 3);
    EXPECT_EQ(tally.stored, 502);
    EXPECT_EQ(tally.errors, 0) << (tally.errorTexts.empty() ? "" : tally.errorTexts[0]);
    EXPECT_EQ(scalar("SELECT count(DISTINCT id_hand) FROM cash_hand_player_statistics"), "501");
}

TEST_F(PgImportStore, AutomaticImportReturnsOnceTheHandIsCommitted)
{
    const hand_info cash = only(kCashSteal);
    const hand_info tourney = only(kTourney);
    Tally tally;
    ImportRun run = begin(true, m_builder, nullptr);
    offer(*run, m_builder, cash, tally);
    // Read over another connection: committed already.
    EXPECT_EQ(count("cash_hand_summary"), 1);
    EXPECT_EQ(count("cash_hand_player_statistics"), 3);
    EXPECT_EQ(count("cash_hand_player_combinations"), 1);
    EXPECT_EQ(count("cash_hand_histories"), 1);
    offer(*run, m_builder, tourney, tally);
    EXPECT_EQ(count("tourney_hand_summary"), 1);
    EXPECT_EQ(count("tourney_hand_player_statistics"), 3);
    finish(run, tally);
    EXPECT_EQ(tally.stored, 2);
    EXPECT_EQ(tally.errors, 0) << (tally.errorTexts.empty() ? "" : tally.errorTexts[0]);
}
}

namespace
{
TEST_F(PgImportStore, HandWithSeveralRefusedStatementsIsTakenBackOnce)
{
    ImportRun run = begin(false, m_builder, nullptr);
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    HandHistoryDatabaseImportTestAccess::setStored(*run, 2);
    {
        DatabaseVariables::QueueOwner owner(run.get(), "888");
        writer->queueExecute("INSERT INTO no_such_table VALUES (1);");
        writer->queueExecute("INSERT INTO no_such_table VALUES (2);");
    }
    writer->flushExecute();
    Tally tally;
    drain(*run, tally);
    ASSERT_EQ(tally.errorTexts.size(), 2u);
    for (const std::string& text : tally.errorTexts)
        EXPECT_NE(text.find("(Hand #888)"), std::string::npos) << text;
    // Two refusals, one hand: the other stored hand is still reported.
    EXPECT_EQ(tally.stored, 1);
    EXPECT_EQ(HandHistoryDatabaseImportTestAccess::storedInRun(*run), 1);
    finish(run, tally);
}
}
