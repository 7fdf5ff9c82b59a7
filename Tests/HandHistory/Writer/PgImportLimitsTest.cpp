// Limits and blind levels found or created by the per-database writer.

#include <vector>

#include "HandHistory/Writer/ImportWriterFixture.h"

namespace
{
// Each test asks a writer for limit ids and then reads cash_limit and tourney_blinds to see which
// rows came of it. The lookup hooks write every newly announced row into m_learned as "limit N" or
// "blinds N", in call order, so a test can also tell which ids were passed on to the lookup
// tables.
class PgImportLimitsTest : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        ImportWriterFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked again before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        HandHistoryDatabaseImport::LookupHooks hooks;
        hooks.setLimit = [this](const HandHistoryDatabaseImport::limit_info& limit) {
            m_learned.push_back("limit " + std::to_string(limit.id));
        };
        hooks.setBlind = [this](const HandHistoryDatabaseImport::limit_info& blinds) {
            m_learned.push_back("blinds " + std::to_string(blinds.id));
        };
        // The setter returns the hooks it replaces, which TearDown puts back.
        m_previousHooks = HandHistoryDatabaseImport::setLookupHooks(hooks);
    }
    void TearDown() override
    {
        // The recording hooks capture this, so they must not outlive the test object.
        HandHistoryDatabaseImport::setLookupHooks(m_previousHooks);
        ImportWriterFixture::TearDown();
    }

    std::vector<std::string> m_learned;
    HandHistoryDatabaseImport::LookupHooks m_previousHooks;
};

TEST_F(PgImportLimitsTest, CashAndTournamentStakesGetRowsOfTheirOwn)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    const int cash = writer->getLimitID("$1/$2 NL (9 max)", false, hand("Holdem"));
    // The "(9 max)" suffix is not part of the stored name, so both texts lead to row 1, while "(6
    // max)" is kept and makes row 2.
    const int same = writer->getLimitID("$1/$2 NL", false, hand("Holdem"));
    const int shortTable = writer->getLimitID("$1/$2 NL (6 max)", false, hand("Holdem"));
    const int omaha = writer->getLimitID("$1/$2 NL", false, hand("Omaha Hi"));
    // Passing true selects tourney_blinds, which has a counter of its own, so the id starts at 1
    // again.
    const int blinds = writer->getLimitID("$1/$2 NL", true, hand("Holdem", "99"));
    EXPECT_EQ(cash, 1);
    EXPECT_EQ(same, 1);
    EXPECT_EQ(shortTable, 2);
    EXPECT_EQ(omaha, 3);
    EXPECT_EQ(blinds, 1);
    // A different second argument to hand() still finds the same blinds row. Repeated requests
    // like this one add nothing to m_learned.
    EXPECT_EQ(writer->getLimitID("$1/$2 NL", true, hand("Holdem", "100")), 1);

    writer->flushExecute();
    // SELECT * ties the expected text to the column order of the table, so a schema change shows
    // up here.
    EXPECT_EQ(rows("SELECT * FROM cash_limit ORDER BY 1"),
              "1,$1/$2 NL,1,USD,1.00,2.00,t,t,f,f,t,f,f,4|"
              "2,$1/$2 NL (6 max),1,USD,1.00,2.00,t,t,f,f,f,t,f,20|"
              "3,$1/$2 NL,2,USD,1.00,2.00,t,t,f,f,t,f,f,5");
    EXPECT_EQ(rows("SELECT * FROM tourney_blinds"), "1,$1/$2 NL,1,1.00,2.00,t,t,f,f,t,f,f,4");
    // The active database's new rows reach the lookup tables.
    EXPECT_EQ(m_learned, (std::vector<std::string>{"limit 1", "limit 2", "limit 3", "blinds 1"}));
}

TEST_F(PgImportLimitsTest, UnreadableStakeCreatesNothingButUsesAnId)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    // The failed call still takes a number: the two unreadable cash stakes use up 1 and 2, so the
    // next good one gets 3. In the same way "T0 NL" uses up blinds id 1.
    EXPECT_EQ(writer->getLimitID("$0.50/$1 NL (1 max)", false, hand("Holdem")), -1);
    EXPECT_EQ(writer->getLimitID("", false, hand("Holdem")), -1);
    EXPECT_EQ(writer->getLimitID("$0.50/$1 NL", false, hand("Holdem")), 3);
    EXPECT_EQ(writer->getLimitID("T0 NL", true, hand("Holdem", "5")), -1);
    EXPECT_EQ(writer->getLimitID("10/20 Ante 5 NL", true, hand("Holdem", "5")), 2);
    writer->flushExecute();
    EXPECT_EQ(count("cash_limit"), 1);
    EXPECT_EQ(count("tourney_blinds"), 1);
}

TEST_F(PgImportLimitsTest, StoredLimitsAreFoundByANewWriter)
{
    // The rows must be stored before acquire(), because the writer's counters start one past the
    // highest stored id: 7 gives 8 and 11 gives 12.
    exec("INSERT INTO cash_limit VALUES (7, '$0.25/$0.50 NL (6 max)', 1, 'USD', 0.25, 0.50, true, true, false, "
         "false, false, true, false, 20)");
    exec("INSERT INTO tourney_blinds VALUES (11, '50/100', 3, 50, 100, false, false, false, true, true, false, "
         "false, 2)");
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->nextLimitId.load(), 8);
    EXPECT_EQ(writer->nextBlindsId.load(), 12);
    EXPECT_EQ(writer->getLimitID("$0.25/$0.50 NL (6 max)", false, hand("Holdem")), 7);
    EXPECT_EQ(writer->getLimitID("50/100", true, hand("Razz", "1")), 11);
    // The game type is part of the match. The stored 50/100 row has type 3 and answers for Razz,
    // so Holdem needs a new row.
    EXPECT_EQ(writer->getLimitID("50/100", true, hand("Holdem", "1")), 12);
    EXPECT_EQ(writer->getLimitID("kr0.02/kr0.05 NL", false, hand("Holdem")), 8);
    writer->flushExecute();
    EXPECT_EQ(rows("SELECT id_limit, limit_currency, amt_sb, amt_bb FROM cash_limit WHERE id_limit = 8"),
              "8,SEK,0.02,0.05");
    EXPECT_EQ(count("tourney_blinds"), 2);
}

TEST_F(PgImportLimitsTest, OtherDatabasesNewLimitsStayOutOfTheLookups)
{
    // The name is changed before acquire(), so the writer's database is not the active one. Ids
    // are still handed out, but the hooks stay silent.
    manager().setActiveDatabaseName("Elsewhere");
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->getLimitID("$5/$10", false, hand("Holdem")), 1);
    EXPECT_EQ(writer->getLimitID("5/10", true, hand("Holdem", "3")), 1);
    EXPECT_TRUE(m_learned.empty());
}

TEST_F(PgImportLimitsTest, QuotesInAStakeTextAreStoredAsGiven)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    const int id = writer->getLimitID("$1/$2 NL it's", false, hand("Holdem"));
    EXPECT_EQ(id, 1);
    // The second request must match the quoted text exactly and find the same row.
    EXPECT_EQ(writer->getLimitID("$1/$2 NL it's", false, hand("Holdem")), 1);
    writer->flushExecute();
    EXPECT_EQ(rows("SELECT limit_name FROM cash_limit"), "$1/$2 NL it's");
    EXPECT_FALSE(loggedHas("DatabaseVariables", "Error: Query"));
}
}
