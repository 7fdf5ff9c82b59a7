// The donk-bet step on hands the program stored itself: PokerStars hands imported by the
// writer, the database taken back to an older version, and the stored hand texts read
// again through the parsers the program installs at start. Also the whole chain from the
// oldest version on such a database, after which the writer stores into it again.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <algorithm>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresUpdateSteps.h"
#include "Database/ScriptFolder.h"
#include "Database/Stats/StatManager.h"
#include "HandHistory/Input/HandHistoryReparse.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/ImportRowsStarsSupport.h"
#include "Sites/ImportStarsRunSupport.h"
#include "Support/OldDatabaseBuilder.h"

namespace
{
using namespace ImportStarsRun;

std::string replaced(std::string text, const std::vector<std::pair<std::string, std::string>>& changes)
{
    for (const auto& [from, to] : changes)
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    return text;
}

// The donk hand with its own number: Cy bets the flop into Ann, who raised before it.
std::string donkHand(const std::string& number, const std::string& flopAnswer,
                     const std::vector<std::pair<std::string, std::string>>& names = {})
{
    std::string hand = replaced(ImportRowsTest::kDonk, {{"#240000000004", "#" + number}});
    const std::string raised = "Ann: raises $8 to $12\nCy: folds\nUncalled bet ($8) returned to Ann\n"
                               "Ann collected $14 from pot\nAnn: doesn't show hand\n*** SUMMARY ***\n"
                               "Total pot $14.50 | Rake $0.50\nBoard [Ac 7s 2s]\n"
                               "Seat 1: Ann (button) collected ($14)\nSeat 3: Bob (small blind) folded before Flop\n"
                               "Seat 5: Cy (big blind) folded on the Flop\n";
    if (flopAnswer == "call")
        hand = replaced(hand, {{raised,
                                "Ann: calls $4\n*** TURN *** [Ac 7s 2s] [9d]\nCy: checks\nAnn: checks\n"
                                "*** RIVER *** [Ac 7s 2s 9d] [3c]\nCy: checks\nAnn: checks\n*** SHOW DOWN ***\n"
                                "Cy: shows [Qh Jh] (high card Ace)\nAnn: shows [As Ks] (a pair of Aces)\n"
                                "Ann collected $14 from pot\n*** SUMMARY ***\nTotal pot $14.50 | Rake $0.50\n"
                                "Board [Ac 7s 2s 9d 3c]\nSeat 1: Ann (button) showed [As Ks] and won ($14) with a pair "
                                "of Aces\nSeat 3: Bob (small blind) folded before Flop\nSeat 5: Cy (big blind) showed "
                                "[Qh Jh] and lost with high card Ace\n"}});
    else if (flopAnswer == "fold")
        hand = replaced(hand, {{raised, "Ann: folds\nUncalled bet ($4) returned to Cy\nCy collected $6 from pot\n"
                                        "Cy: doesn't show hand\n*** SUMMARY ***\nTotal pot $6.50 | Rake $0.50\n"
                                        "Board [Ac 7s 2s]\nSeat 1: Ann (button) folded on the Flop\n"
                                        "Seat 3: Bob (small blind) folded before Flop\n"
                                        "Seat 5: Cy (big blind) collected ($6)\n"}});
    return replaced(hand, names);
}

const char* const kDonkColumns = "flg_f_donk, flg_f_donk_opp, flg_f_donk_def_opp, enum_f_donk_action";
} // namespace

class PgMigrationReparse : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The stored hands are parsed on pool threads, which need the library started.
        if (!wxAppConsole::GetInstance())
            wxInitialize();
        // What the program installs at start.
        ProgramSites::registerAll();
        HandHistoryReparse::install();
        m_previousUser = DatabaseOptions::defaultPostgresUser();
        DatabaseOptions::defaultPostgresUser(wxString::FromUTF8(user()));
        m_db = new PostgresConnection();
        m_connection = SmartPointer<Connection>(m_db);
        wxString error;
        ASSERT_TRUE(m_db->connect(wxString::FromUTF8(databaseName()), wxString::FromUTF8(host()), port(),
                                  wxString::FromUTF8(user()), wxString::FromUTF8(password()), error))
            << utf8(error);
    }
    void TearDown() override
    {
        PostgresUpdateSteps::setHardwareThreadsOverride(0);
        m_connection = SmartPointer<Connection>();
        if (m_previousUser != "\x01")
            DatabaseOptions::defaultPostgresUser(m_previousUser);
        ImportWriterFixture::TearDown();
    }

    // Stores the hands through the program's import of a file.
    void store(const std::vector<std::string>& hands)
    {
        std::string text;
        for (const std::string& hand : hands)
            text += hand + "\n\n\n";
        const wxString path = m_folder.file(wxString::Format("HH20240305 Alcor IV %d - $0.50-$1 - USD No Limit "
                                                             "Hold'em.txt",
                                                             ++m_files));
        ASSERT_TRUE(TestSupport::writeFile(path, text));
        const Tally tally = importFile(path);
        ASSERT_EQ(tally.stored, static_cast<int>(hands.size()))
            << (tally.errorTexts.empty() ? "" : tally.errorTexts[0]);
    }

    // Every player's donk-bet columns by hand number and name.
    std::string donkRows(const std::string& kind = "cash")
    {
        return rows("SELECT h.hand_no, p.player_name, " + std::string(kDonkColumns) + " FROM " + kind +
                    "_hand_player_statistics s JOIN " + kind + "_hand_summary h ON h.id_hand = s.id_hand JOIN player "
                    "p ON p.id_player = s.id_player ORDER BY 1, 2");
    }

    // The stored rows of one hand copied to the hand ids 1 to count (texts and player
    // rows only: what the re-parse reads and updates), every other hand removed.
    void copyHandTo(int count)
    {
        const std::string hand = scalar("SELECT min(id_hand) FROM cash_hand_histories");
        ASSERT_FALSE(hand.empty());
        const std::string columns =
            scalar("SELECT string_agg(quote_ident(column_name), ', ' ORDER BY ordinal_position) FROM "
                   "information_schema.columns WHERE table_schema = 'public' AND table_name = "
                   "'cash_hand_player_statistics' AND column_name <> 'id_hand'");
        exec("CREATE TEMP TABLE one_text AS SELECT history FROM cash_hand_histories WHERE id_hand = " + hand);
        exec("CREATE TEMP TABLE one_hand AS SELECT * FROM cash_hand_player_statistics WHERE id_hand = " + hand);
        exec("DELETE FROM cash_hand_histories");
        exec("DELETE FROM cash_hand_player_statistics");
        exec("INSERT INTO cash_hand_histories (id_hand, history) SELECT g, history FROM one_text, generate_series(1, " +
             std::to_string(count) + ") g");
        exec("INSERT INTO cash_hand_player_statistics (id_hand, " + columns + ") SELECT g, " + columns +
             " FROM one_hand, generate_series(1, " + std::to_string(count) + ") g");
        exec("DROP TABLE one_text, one_hand");
    }

    // The program log's lines of the migration, from the line numbered from on.
    std::vector<std::string> migrationLog(size_t from = 0)
    {
        std::vector<std::string> out;
        const std::vector<wxString> lines = m_user->logged("PostgresConnection");
        for (size_t i = from; i < lines.size(); ++i)
            out.push_back(utf8(lines[i]));
        return out;
    }
    bool hasLine(const std::string& text, size_t from = 0)
    {
        for (const std::string& line : migrationLog(from))
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    bool step(int version, bool& rebuild, wxString& error)
    {
        return PostgresUpdateSteps::all().at(version)(*m_db, rebuild, error);
    }
    std::string version() { return scalar("SELECT setting_value FROM settings WHERE setting_name = 'dbversion-vn4'"); }
    void undoTo(int version)
    {
        std::string error;
        ASSERT_TRUE(OldDatabaseBuilder::undoTo(conn(), version, error)) << error;
    }

    TestSupport::TempDir m_folder;
    int m_files = 0;
    wxString m_previousUser = "\x01";
    PostgresConnection* m_db = nullptr;
    SmartPointer<Connection> m_connection;
};

// The step reads the stored hands again and gives each player the donk-bet values the
// writer gave them at import: the bettor his bet, the raiser he bet into the letter of
// his answer, names with a quote or a backslash found all the same.
TEST_F(PgMigrationReparse, DonkBetColumnsComeBackFromTheStoredHands)
{
    store({donkHand("240000000101", "raise"), donkHand("240000000102", "call"), donkHand("240000000103", "fold"),
           donkHand("240000000104", "raise", {{"Cy", "O'Hara"}, {"Ann", "Back\\Slash"}})});
    const std::string stored = donkRows();
    EXPECT_EQ(stored, "240000000101,Ann,f,f,t,R|240000000101,Bob,f,f,f,N|240000000101,Cy,t,t,f,N|"
                      "240000000102,Ann,f,f,t,C|240000000102,Bob,f,f,f,N|240000000102,Cy,t,t,f,N|"
                      "240000000103,Ann,f,f,t,F|240000000103,Bob,f,f,f,N|240000000103,Cy,t,t,f,N|"
                      "240000000104,Back\\Slash,f,f,t,R|240000000104,Bob,f,f,f,N|240000000104,O'Hara,t,t,f,N");

    undoTo(400025);
    bool flag = false;
    wxString error;
    ASSERT_TRUE(step(400025, flag, error)) << utf8(error);
    EXPECT_TRUE(flag);
    EXPECT_EQ(version(), "400026");
    EXPECT_EQ(donkRows(), stored);
    EXPECT_TRUE(hasLine(" cash_hand_player_statistics table updated 4 hands and 8 player hand "
                                                 "records"));
    EXPECT_TRUE(hasLine(" tourney_hand_player_statistics table updated 0 hands and 0 player "
                                                 "hand records"));
}

// Hand ids in batches of 100, each parsed by one of the workers the hardware allows;
// every hand is read once, whatever the number of workers, and the last batch may be
// empty.
TEST_F(PgMigrationReparse, StoredHandsAreReadInBatchesOnEveryWorker)
{
    store({donkHand("240000000201", "call")});
    const struct
    {
        unsigned hardware;
        int hands;
        int workers;
    } cases[] = {
        {8, 250, 6}, // batches (0,100], (100,200], (200,300] start together
        {2, 250, 1}, // one worker: the batches one after another
        {4, 100, 2}, // the highest id ends a batch: (100,200] is read and empty
        {16, 201, 14},
        {8, 0, 6}, // no stored hand: one empty batch
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.hardware) + " threads, " + std::to_string(c.hands) + " hands");
        if (c.hands > 0)
            copyHandTo(c.hands);
        else
            exec("DELETE FROM cash_hand_histories");
        exec("UPDATE cash_hand_player_statistics SET flg_f_donk = false, flg_f_donk_opp = false, flg_f_donk_def_opp "
             "= false, enum_f_donk_action = 'N'");
        PostgresUpdateSteps::setHardwareThreadsOverride(c.hardware);
        const size_t from = migrationLog().size();
        exec("BEGIN");
        const wxString result = PostgresUpdateSteps::updateFrom400025_executeUpdateStatements(*m_db, "cash");
        exec("COMMIT");
        EXPECT_EQ(utf8(result), "");
        EXPECT_TRUE(hasLine("Parse Threads: " + std::to_string(c.workers), from));
        EXPECT_TRUE(hasLine(" cash_hand_player_statistics table updated " + std::to_string(c.hands) + " hands and " +
                                   std::to_string(2 * c.hands) + " player hand records",
                            from));
        if (c.hands > 0)
        {
            EXPECT_EQ(rows("SELECT count(*), min(id_hand), max(id_hand), count(DISTINCT id_hand) FROM "
                           "cash_hand_player_statistics WHERE flg_f_donk_def_opp AND enum_f_donk_action = 'C'"),
                      std::to_string(c.hands) + ",1," + std::to_string(c.hands) + "," + std::to_string(c.hands));
        }
    }
}

// An UPDATE refused in the second batch ends the step: the first batch's updates, the
// table rebuilds and the version record all roll back.
TEST_F(PgMigrationReparse, FailingUpdateInTheSecondBatchUndoesTheWholeStep)
{
    store({donkHand("240000000301", "raise")});
    copyHandTo(150);
    undoTo(400025);
    const std::string before = OldDatabaseBuilder::schema(conn());
    const std::string rowsBefore = rows("SELECT id_hand, id_player, amt_won FROM cash_hand_player_statistics ORDER BY 1, 2");
    // The step makes the table it updates: the refusal is put on it as it is created.
    exec("CREATE FUNCTION refuse_donk() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW.id_hand > 100 THEN RAISE "
         "EXCEPTION 'donk update refused for hand %', NEW.id_hand; END IF; RETURN NEW; END $$");
    exec("CREATE FUNCTION add_refusal() RETURNS event_trigger LANGUAGE plpgsql AS $$ BEGIN IF EXISTS (SELECT 1 FROM "
         "pg_event_trigger_ddl_commands() WHERE object_identity = 'public.temp_cash_hand_player_statistics') THEN "
         "CREATE TRIGGER refuse BEFORE UPDATE ON temp_cash_hand_player_statistics FOR EACH ROW EXECUTE FUNCTION "
         "refuse_donk(); END IF; END $$");
    exec("CREATE EVENT TRIGGER add_refusal ON ddl_command_end WHEN TAG IN ('CREATE TABLE') EXECUTE FUNCTION "
         "add_refusal()");
    bool flag = false;
    wxString error;
    const bool done = step(400025, flag, error);
    exec("DROP EVENT TRIGGER add_refusal");
    EXPECT_FALSE(done);
    EXPECT_FALSE(flag);
    EXPECT_NE(utf8(error).find("donk update refused for hand 1"), std::string::npos) << utf8(error);
    EXPECT_EQ(PQtransactionStatus(m_db->handle()), PQTRANS_IDLE);
    EXPECT_EQ(version(), "400025");
    exec("DROP FUNCTION add_refusal(); DROP FUNCTION refuse_donk()");
    EXPECT_EQ(OldDatabaseBuilder::difference(OldDatabaseBuilder::schema(conn()), before), "");
    EXPECT_EQ(rows("SELECT id_hand, id_player, amt_won FROM cash_hand_player_statistics ORDER BY 1, 2"), rowsBefore);
    bool logged = false;
    for (const std::string& line : migrationLog())
        logged = logged || (line.rfind("updateFrom400025 Error: ", 0) == 0 &&
                            line.find("donk update refused") != std::string::npos);
    EXPECT_TRUE(logged);
}

// The oldest version with cash and tournament hands, brought up by the program's update:
// the schema is that of a database created now, the re-read donk-bet values are those
// the writer stored, and the writer stores into the updated database.
TEST_F(PgMigrationReparse, WholeChainGivesTheCurrentSchemaAndTheWriterStoresAgain)
{
    std::vector<std::string> hands;
    for (const char* hand : {ImportRowsTest::kCashSteal, ImportRowsTest::kSqueeze, ImportRowsTest::kFloat,
                             ImportRowsTest::kDonk, ImportRowsTest::kOmaha, ImportRowsTest::kTourney,
                             ImportRowsTest::kAllin, ImportRowsTest::kSplit, ImportRowsTest::kHiLo})
        hands.push_back(hand);
    store(hands);
    ScriptFolder scripts;
    for (const char* script : {"functions.schema.postgres.sql", "index.cache.postgres.sql",
                               "update.cache.postgres.sql", "update.cache.noop.postgres.sql",
                               "update.cache.player.postgres.sql", "update.cache.playerrange.postgres.sql",
                               "update.cache.date.postgres.sql", "Migrations/400028.cache-and-import-optimizations.sql"})
        scripts.copyShipped(script);
    // A database created now also has the statistics cache tables.
    {
        wxString error;
        ASSERT_TRUE(StatManager::inst()->cacheCreate(m_connection, error, false, false)) << utf8(error);
    }
    // The statistics cache tables take their columns from the catalogue loaded when they are
    // made, and the definitions are loaded again once a cache is rebuilt: the cache tests
    // compare those tables; here the rest of the schema is compared.
    const auto withoutCacheTables = [](const std::string& schema) {
        std::string out;
        size_t at = 0;
        while (at < schema.size())
        {
            const size_t end = std::min(schema.find('\n', at), schema.size());
            const std::string line = schema.substr(at, end - at);
            if (line.rfind("cash_cache ", 0) != 0 && line.rfind("cash_custom_cache ", 0) != 0 &&
                line.rfind("tourney_cache ", 0) != 0 && line.rfind("tourney_custom_cache ", 0) != 0)
                out += line + "\n";
            at = end + 1;
        }
        return out;
    };
    const std::string fresh = withoutCacheTables(OldDatabaseBuilder::schema(conn()));
    const std::string cashDonk = donkRows("cash");
    const std::string tourneyDonk = donkRows("tourney");
    ASSERT_NE(tourneyDonk, "");

    undoTo(400001);
    ASSERT_EQ(version(), "400001");
    {
        wxString error;
        ASSERT_TRUE(m_db->update(error)) << utf8(error);
    }
    EXPECT_EQ(version(), "400030");
    EXPECT_EQ(OldDatabaseBuilder::difference(withoutCacheTables(OldDatabaseBuilder::schema(conn())), fresh), "");
    EXPECT_EQ(donkRows("cash"), cashDonk);
    EXPECT_EQ(donkRows("tourney"), tourneyDonk);

    std::vector<std::string> later;
    for (const std::string& hand : hands)
        later.push_back(replaced(hand, {{"PokerStars Hand #2400000000", "PokerStars Hand #2500000000"}}));
    store(later);
    EXPECT_EQ(count("cash_hand_summary"), 16);
    EXPECT_EQ(count("tourney_hand_summary"), 2);
}
