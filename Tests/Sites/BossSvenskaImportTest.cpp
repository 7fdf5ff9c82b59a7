// The GTECH G2 client's SQLite store of Canadian-dollar tables imported into a fresh
// database through the Boss Media site the program registers: every record is stored with
// its money balanced, and a second import adds nothing.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <string>

#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/Boss/BossHandHistory.h"
#include "Support/SiteImportRun.h"

namespace
{
using namespace SiteImportRun;

// Ann posts the small blind and calls, Bob checks; the flop is checked through and Bob
// wins 1.90 of the 2.00 put in, 0.10 raked.
std::string record(const std::string& handId, const std::string& date)
{
    // The pieces join into one JSON text on a single line; hand id and date are the parts that
    // vary. Ann's call of 1.00 is her total for the street, blind included, so she and Bob put in
    // 1.00 each, and 1.90 won plus 0.10 raked accounts for the 2.00. Board entries are cumulative:
    // the turn repeats the flop cards and the river lists five. Bob's cards are 'b' at the deal
    // and get numbers only in the showdown.
    return R"({"meta":{"v":1},"player":[{"name":"Ann","seat":"1","amount":"10.00","state":"STATE_PLAYING","dealer":"Y"},)"
           R"({"name":"Bob","seat":"2","amount":"20.00","state":"STATE_PLAYING"}],"action":[)"
           R"({"type":"HAND_BLINDS","player":"Ann","kind":"HAND_SB","value":"0.50"},)"
           R"({"type":"HAND_BLINDS","player":"Bob","kind":"HAND_BB","value":"1.00"},)"
           R"({"type":"HAND_DEAL","player":"Ann","card":[{"link":"12"},{"link":"25"}]},)"
           R"({"type":"HAND_DEAL","player":"Bob","card":[{"link":"b"},{"link":"b"}]},)"
           R"({"type":"ACTION_CALL","player":"Ann","value":"1.00"},{"type":"ACTION_CHECK","player":"Bob"},)"
           R"({"type":"BOARD_FLOP","card":[{"link":"0"},{"link":"14"},{"link":"28"}]},)"
           R"({"type":"ACTION_CHECK","player":"Bob"},{"type":"ACTION_CHECK","player":"Ann"},)"
           R"({"type":"BOARD_TURN","card":[{"link":"0"},{"link":"14"},{"link":"28"},{"link":"42"}]},)"
           R"({"type":"ACTION_CHECK","player":"Bob"},{"type":"ACTION_CHECK","player":"Ann"},)"
           R"({"type":"BOARD_RIVER","card":[{"link":"0"},{"link":"14"},{"link":"28"},{"link":"42"},{"link":"5"}]},)"
           R"({"type":"ACTION_CHECK","player":"Bob"},{"type":"ACTION_CHECK","player":"Ann"}],)"
           R"("showDown":{"pot":"1.90","rake":"0.10","result":[{"player":"Bob","win":"1.90","card":[{"link":"51"},{"link":"50"}]},)"
           R"({"player":"Ann","win":"0.0","card":[{"link":"12"},{"link":"25"}]}],"mainpot":"1.90"},)"
           R"("id":"1","handId":")" + handId + R"(","gameType":"HOLDEM","table":"Maple","tableCurrency":"CAD",)"
           R"("limit":"No Limit","stake":"0.50/1.00","date":")" + date + R"(","end":"1"})";
}

// Builds on the import fixture and adds a temporary folder for the store file.
class PgBossSvenskaStore : public ImportWriterFixture
{
protected:
    TestSupport::TempDir m_folder;
};
}

TEST_F(PgBossSvenskaStore, ACanadianStoreIsStoredOnce)
{
    CurrencyManager::m_inst.init();
    const wxString path = m_folder.file("hands.db");
    {
        // The handle lives in a block of its own and is closed before the import opens the file.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.utf8_str(), &db), SQLITE_OK);
        // If the table could not be made, the first insert below would fail its assertion.
        sqlite3_exec(db, "CREATE TABLE hands_data (id INTEGER PRIMARY KEY, xml_data TEXT)", nullptr, nullptr, nullptr);
        for (const std::string& r : {record("table-7.hand.101", "1304416467000"), record("table-7.hand.102", "1304416527000")})
        {
            // Single quotes can wrap the record as it is, because the JSON holds none.
            const std::string sql = "INSERT INTO hands_data (xml_data) VALUES ('" + r + "')";
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_close(db);
    }
    const Tally first = importFile(BossHandHistory::SITE_ID, path);
    EXPECT_EQ(first.openError, "");
    EXPECT_EQ(first.stored, 2) << (first.refusals.empty() ? "" : first.refusals.front());
    EXPECT_EQ(first.errors, 0) << (first.errorTexts.empty() ? "" : first.errorTexts[0]);
    // The text behind << is evaluated only when the check fails, which means the list has a first
    // element, so front() is not called on an empty list.
    EXPECT_TRUE(first.moneyFaults.empty()) << first.moneyFaults.front();
    // The stored number joins the two figures of the hand id: 'table-7.hand.101' becomes '7-101'.
    EXPECT_EQ(rows("SELECT hand_no FROM cash_hand_summary ORDER BY hand_no"), "7-101|7-102");

    // Reads the unchanged file again. Both hands are already stored by then and count as
    // duplicates, so this run depends on the first.
    const Tally again = importFile(BossHandHistory::SITE_ID, path);
    EXPECT_EQ(again.stored, 0);
    EXPECT_EQ(again.duplicates, 2);
}
