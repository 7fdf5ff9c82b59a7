// The program's own migration steps on old databases made by the old-database builder:
// every version plus its step has the next version's schema, a step that fails at its
// last statement leaves its starting version and none of its changes, and the edge
// cases of single steps.
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <wx/app.h>
#include <wx/init.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/GeneralOptions.h"
#include "Database/LogCapture.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresUpdateSteps.h"
#include "Database/ScriptFolder.h"
#include "Support/OldDatabaseBuilder.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

namespace
{
// The buffer that utf8_str() returns is a temporary, so the bytes are copied into a std::string
// before the full expression ends and the buffer goes away.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// The version a step writes: the next entry of the chain's versions.
int nextVersion(int step)
{
    // The list runs from the newest version to the oldest, so the version a step leads to is the
    // entry before its own. The search starts at index 1 because the newest entry has nothing
    // before it.
    const std::vector<int> versions = OldDatabaseBuilder::versions();
    for (size_t i = 1; i < versions.size(); ++i)
        if (versions[i] == step)
            return versions[i - 1];
    // The newest version and a version missing from the list both end here. Zero is no key of the
    // schemas map in the chain test, so its ASSERT on count(next) stops there instead of comparing
    // with nothing.
    return 0;
}
} // namespace

// Runs single steps of PostgresUpdateSteps against a real database. SetUp loads the shipped
// schema, undoTo() takes it back to the version under test, and runStep() or step() runs one step
// over the program's own connection. schema() and undoTo() use the fixture's conn() instead, so
// what a test reads through it is what the step has committed.
class PgMigrationSteps : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be tested here before anything needs the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The stored hands are parsed on pool threads, which need the library started.
        if (!wxAppConsole::GetInstance())
            wxInitialize();
        // The shipped schema is the starting point of every test in this class; older versions are
        // reached from it by undoing steps, not by loading old schema files.
        loadShippedSchema();
        m_scripts = std::make_unique<ScriptFolder>();
        // The step from 400027 reads this file and stops with a "Missing File" error when it is
        // absent, so the folder needs it before any test reaches that step.
        m_scripts->copyShipped("Migrations/400028.cache-and-import-optimizations.sql");
        m_log = std::make_unique<LogCapture>();
        // The owner of every rebuilt table.
        m_previousUser = DatabaseOptions::defaultPostgresUser();
        // The default user is a global option, which is why the old value is kept in
        // m_previousUser and put back in TearDown.
        DatabaseOptions::defaultPostgresUser(wxString::FromUTF8(user()));
        // m_db and m_connection refer to the same object. It is handed to the smart pointer at
        // once, before connect() can fail and leave SetUp early.
        m_db = new PostgresConnection();
        m_connection = SmartPointer<Connection>(m_db);
        wxString error;
        ASSERT_TRUE(m_db->connect(wxString::FromUTF8(databaseName()), wxString::FromUTF8(host()), port(),
                                  wxString::FromUTF8(user()), wxString::FromUTF8(password()), error))
            << utf8(error);
    }
    void TearDown() override
    {
        // The connection is let go first, so that the program's session is not still held when the
        // base TearDown cleans up at the end.
        m_connection = SmartPointer<Connection>();
        m_log.reset();
        m_scripts.reset();
        // The marker is still in place when SetUp returned before it read the option. Writing it
        // back would then replace the real default user with "\x01" for the tests that follow.
        if (!m_previousUser.IsSameAs("\x01"))
            DatabaseOptions::defaultPostgresUser(m_previousUser);
        PgFixture::TearDown();
    }

    // Takes the database back from its current version to the given one, changing the stored rows
    // along with the schema. Tests that insert before this call write rows in the newest layout;
    // tests that insert after it must use the old version's columns.
    void undoTo(int version)
    {
        std::string error;
        ASSERT_TRUE(OldDatabaseBuilder::undoTo(conn(), version, error)) << error;
    }
    // Runs the step as it is and hands back its result, for tests that expect a failure. at()
    // throws for a version that has no step.
    bool step(int version, bool& rebuild, wxString& error)
    {
        return PostgresUpdateSteps::all().at(version)(*m_db, rebuild, error);
    }
    // Runs a step that has to succeed. A failing ASSERT leaves this helper but not the test that
    // called it, and flag then keeps the caller's value.
    void runStep(int version, bool* flag = nullptr)
    {
        // The step is given a fresh false each time, so a true in flag was set by this very step.
        // The value the caller's variable had before does not reach the step.
        bool rebuild = false;
        wxString error;
        ASSERT_TRUE(step(version, rebuild, error)) << version << ": " << utf8(error);
        if (flag)
            *flag = rebuild;
    }
    // Reads the version as the steps record it in the settings table. Loops with a variable named
    // version have to call it as this->version().
    std::string version() { return scalar("SELECT setting_value FROM settings WHERE setting_name = 'dbversion-vn4'"); }
    std::string schema() { return OldDatabaseBuilder::schema(conn()); }

    // The initial value is a marker for "not read yet"; an empty string would not do, since an
    // empty default user could be a real setting.
    wxString m_previousUser = "\x01";
    std::unique_ptr<ScriptFolder> m_scripts;
    std::unique_ptr<LogCapture> m_log;
    // Typed access to the object m_connection holds, for connect(), handle() and the steps. Use it
    // only while m_connection still holds the object.
    PostgresConnection* m_db = nullptr;
    SmartPointer<Connection> m_connection;
};

// The builder's own check and the failure of every step in one pass up the chain: from
// 400001 each step first fails at its version record (a trigger refuses the update), which
// must leave the schema and the version as they were and log the step's error line, and
// then runs and must give the schema the builder made for the next version.
TEST_F(PgMigrationSteps, EveryVersionPlusItsStepGivesTheNextVersionAndAFailedStepChangesNothing)
{
    // The expected schema of every version, keyed by version number. It is filled on the way down
    // and read on the way up, so the undo steps and the program's steps check one another.
    std::map<int, std::string> schemas;
    schemas[400030] = schema();
    std::string error;
    // The callback runs as the builder reaches a version and takes the schema at that moment, so a
    // single descent to 400001 collects them all.
    ASSERT_TRUE(OldDatabaseBuilder::undoTo(conn(), 400001, error, [&](int version) { schemas[version] = schema(); }))
        << error;
    EXPECT_EQ(version(), "400001");

    // The function raises for the version row and returns NEW for other settings, so that those
    // updates still go through; a BEFORE trigger that returned NULL would silently drop them.
    // Since the version record is the last statement of a step, the failure comes when all its
    // other work is done.
    const std::string refuse =
        "CREATE FUNCTION refuse_version() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW.setting_name = "
        "'dbversion-vn4' THEN RAISE EXCEPTION 'version record refused'; END IF; RETURN NEW; END $$;";
    // The function stays in the database for the whole loop. The trigger alone is created and
    // dropped around each failing run, so it is gone when the schemas are compared.
    exec(refuse);
    for (int version : PostgresConnection::updateChain())
    {
        SCOPED_TRACE(version);
        const int next = nextVersion(version);
        // operator[] on the map would create an empty schema for an unknown version, so both
        // entries are required to exist before they are used below.
        ASSERT_TRUE(schemas.count(version) && schemas.count(next));
        // Makes sure the round starts from the builder's schema for this version. Without it a
        // difference left by the previous step would be blamed on this one.
        ASSERT_EQ(OldDatabaseBuilder::difference(schema(), schemas[version]), "");

        // Read from the database and not taken from the loop variable, because the recorded number
        // can differ from the version whose step runs next: the step from 400005 records 400006.
        const std::string before = this->version();
        exec("CREATE TRIGGER refuse BEFORE UPDATE ON settings FOR EACH ROW EXECUTE FUNCTION refuse_version()");
        bool rebuild = false;
        wxString failure;
        EXPECT_FALSE(step(version, rebuild, failure));
        // The message must be the trigger's own. A step that broke earlier for another reason
        // would also return false, but would say nothing about the rollback of its complete work.
        EXPECT_NE(utf8(failure).find("version record refused"), std::string::npos) << utf8(failure);
        // An open or aborted transaction left on the program's connection would make the second
        // run of the step below start inside it.
        EXPECT_EQ(PQtransactionStatus(m_db->handle()), PQTRANS_IDLE);
        exec("DROP TRIGGER refuse ON settings");
        EXPECT_EQ(this->version(), before);
        EXPECT_EQ(OldDatabaseBuilder::difference(schema(), schemas[version]), "") << "a failed step changed the schema";
        // The step from 400027 writes a colon after its name and the others do not, so the
        // expected prefix is chosen by version, for example "updateFrom400027: Error: " against
        // "updateFrom400026 Error: ".
        const std::string errorLine = wxString::Format(version == 400027 ? "updateFrom%d: Error: " : "updateFrom%d Error: ",
                                                       version).ToStdString();
        if (version != 400001) // the first step has no transaction and logs nothing of its own
        {
            // A line counts when it starts with the prefix, which is what rfind with position 0
            // tests, and also holds the trigger's message. Other lines of the same log source may
            // stand before or after it.
            bool logged = false;
            for (const std::string& line : m_log->texts("PostgresConnection"))
                logged = logged || (line.rfind(errorLine, 0) == 0 && line.find("version record refused") != std::string::npos);
            EXPECT_TRUE(logged) << errorLine;
        }

        // The same step now runs without the trigger, on the database its failed run left behind.
        // It can succeed only if that run left nothing in its way, such as a table it has to
        // create.
        runStep(version);
        // No steps exist for 400006, 400008 and 400009: the step before writes them.
        const int written = version == 400005 ? 400006 : version == 400007 ? 400008 : next;
        // The recorded number and the schema are checked apart: after the step from 400005 the
        // number has to be 400006, while the schema is compared with the one the builder made for
        // next.
        EXPECT_EQ(this->version(), std::to_string(written));
        EXPECT_EQ(OldDatabaseBuilder::difference(schema(), schemas[next]), "");
    }
    // After the last step the database must be back at the shipped schema it started from, which
    // closes the circle down and up.
    EXPECT_EQ(OldDatabaseBuilder::difference(schema(), schemas[400030]), "");
}

// Checks the two name helpers of the step from 400013 on their own, without running the step.
TEST_F(PgMigrationSteps, FastFoldLimitNames)
{
    using namespace PostgresUpdateSteps::updateFrom400013;
    // An empty fixed means that the row tests isFastLimit() alone. The rows show that lower case
    // "zoom" is not recognised, that the word may stand before or after the limit, and that text
    // in brackets stays at the end. "NL2 ()" is not a fast limit by name, yet its empty brackets
    // are turned into "NL2 FAST".
    const struct
    {
        const char* name;
        bool fast;
        const char* fixed;
    } cases[] = {
        {"NL25", false, ""},
        {"nl25 zoom", false, ""},
        {"ZOOM NL2", true, "NL2 FAST"},
        {"NL25 ZOOM", true, "NL25 FAST"},
        {"RUSH NL10 (6 max)", true, "NL10 FAST (6 max)"},
        {"ZOOM NL2 (Speed)", true, "NL2 FAST (Speed)"},
        {"NL2 ()", false, "NL2 FAST"},
        {"NL10 FAST", true, "NL10 FAST"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isFastLimit(c.name), c.fast);
        // Skips the rename check for rows that give no expected name.
        if (*c.fixed)
        {
            EXPECT_EQ(utf8(fixFastLimit(c.name)), c.fixed);
        }
    }
}

// Step 400013 renames and merges the fast-fold limits and asks for the cache rebuild.
TEST_F(PgMigrationSteps, FastFoldLimitsAreRenamedAndMerged)
{
    // The rows below are inserted after the undo, straight into the layout of 400013, so no undo
    // step can have touched the names.
    undoTo(400013);
    // Limits 1 and 2 both become "NL25 FAST" and have to merge. Limit 5 becomes "NL50 FAST", a
    // name limit 4 already has, so a renamed limit must also merge into one that needed no change.
    // Limit 3 is renamed without a partner.
    exec("INSERT INTO cash_limit (id_limit, limit_name, id_gametype, limit_currency) VALUES (1, 'NL25 ZOOM', 1, 'USD'), "
         "(2, 'NL25 RUSH', 1, 'USD'), (3, 'RUSH NL10 (6 max)', 1, 'USD'), (4, 'NL50 FAST', 1, 'USD'), "
         "(5, 'NL50 ZOOM', 1, 'USD')");
    exec("INSERT INTO player (id_player, id_site, player_name, player_name_search) VALUES (1, 100, 'Ann', 'ann')");
    // Sessions 1 and 2 point at limits 2 and 5, which are merged away, and session 3 at limit 1,
    // so the checks on id_limit below would find a reference that was not moved.
    exec("INSERT INTO cash_table_session_summary (id_session, id_gametype, id_player, id_player_real, id_limit, "
         "id_site, id_table, date_start, date_end) VALUES (1, 1, 1, 1, 2, 100, 1, now(), now()), "
         "(2, 1, 1, 1, 5, 100, 1, now(), now()), (3, 1, 1, 1, 1, 100, 1, now(), now())");
    bool flag = false;
    runStep(400013, &flag);
    // Renamed limits make the stored cache out of date, so the step has to ask for a rebuild.
    EXPECT_TRUE(flag);
    // The sessions have no hands, so the purge that follows the merge takes them and the
    // limits with them; what must not survive is a merged-away limit or a fast-fold name.
    EXPECT_EQ(scalar("SELECT count(*) FROM cash_limit WHERE id_limit IN (2, 5)"), "0");
    // The regular expression finds the two old words anywhere in a name, so limit 3 with its
    // leading RUSH is covered as well.
    EXPECT_EQ(scalar("SELECT count(*) FROM cash_limit WHERE limit_name ~ 'RUSH|ZOOM'"), "0");
    EXPECT_EQ(scalar("SELECT count(*) FROM cash_table_session_summary WHERE id_limit IN (2, 5)"), "0");
    EXPECT_EQ(version(), "400014");
}

TEST_F(PgMigrationSteps, NoFastFoldLimitClearsTheCacheFlagAndTheNextStepsSetItAgain)
{
    undoTo(400013);
    // A name without a fast-fold word leaves the step from 400013 nothing to rename or merge, so
    // no rebuild is asked for.
    exec("INSERT INTO cash_limit (id_limit, limit_name, id_gametype, limit_currency) VALUES (1, 'NL25', 1, 'USD')");
    bool flag = true;
    runStep(400013, &flag);
    EXPECT_FALSE(flag);
    runStep(400014);
    // runStep() starts each step with a false flag, so the true below comes from the step from
    // 400015 and is not carried over from an earlier one.
    runStep(400015, &flag);
    EXPECT_TRUE(flag);
}

TEST_F(PgMigrationSteps, NineHandedMiddlePositionsAreRelabelled)
{
    undoTo(400018);
    // Pins the labels before the step, so that the check after it proves a change. Position 2 goes
    // from MP+1 to MP+2, 3 from MP to MP+1 and 4 from UTG+2 to MP.
    EXPECT_EQ(rows("SELECT description FROM lookup_positions WHERE cnt_players = 9 AND position BETWEEN 2 AND 4 ORDER "
                   "BY position"),
              "MP+1|MP|UTG+2");
    // Complete rows of the other table sizes are kept as text and compared after the step, so an
    // update without the player count in its condition would be noticed.
    const std::string others = rows("SELECT * FROM lookup_positions WHERE cnt_players <> 9 ORDER BY 1, 2");
    runStep(400018);
    EXPECT_EQ(rows("SELECT description, absolute_position FROM lookup_positions WHERE cnt_players = 9 AND position "
                   "BETWEEN 2 AND 4 ORDER BY position"),
              "MP+2,2|MP+1,3|MP,4");
    EXPECT_EQ(rows("SELECT * FROM lookup_positions WHERE cnt_players <> 9 ORDER BY 1, 2"), others);
}

TEST_F(PgMigrationSteps, LastStepNeedsItsFileAndMakesTheDatabaseId)
{
    undoTo(400027);
    // With the id removed the step has to make one; otherwise the count of 1 below could come from
    // the row that was there before.
    exec("DELETE FROM settings WHERE setting_name = 'db-id'");
    {
        // Without the migration file the step stops with the path and changes nothing.
        ScriptFolder empty;
        bool flag = false;
        wxString error;
        EXPECT_FALSE(step(400027, flag, error));
        EXPECT_TRUE(m_log->has("PostgresConnection", "updateFrom400027: Error: Missing File: " +
                                                         utf8(Options::getDataDirectory()) +
                                                         "/Schemas/Migrations/400028.cache-and-import-optimizations.sql"));
        // The missing file must stop the step before it records its version, since the same
        // database is used for the successful run below.
        EXPECT_EQ(version(), "400027");
    }
    // The shipped script is written again with one more statement that stores what the placeholder
    // was replaced by. This makes the substitution visible as a row in settings.
    m_scripts->write("Migrations/400028.cache-and-import-optimizations.sql",
                     TestSupport::readFile(VN_SOURCE_DIR "/Data/Schemas/Migrations/400028.cache-and-import-optimizations.sql") +
                         "\nINSERT INTO settings VALUES ('offset-seen', '{opt:day-start-offset}');\n");
    // The offset is a global option, so the old value is put back directly after the run, before
    // the checks.
    const int previousOffset = GeneralOptions::dayStartOffset();
    GeneralOptions::dayStartOffset(5);
    bool flag = false;
    runStep(400027, &flag);
    GeneralOptions::dayStartOffset(previousOffset);
    // The script gets the offset with its sign turned: 5 in the options arrives as -5.
    EXPECT_EQ(scalar("SELECT setting_value FROM settings WHERE setting_name = 'offset-seen'"), "-5");
    // Asks for one row with a value that is not empty, because the id itself is made by the step
    // and cannot be predicted here.
    EXPECT_EQ(scalar("SELECT count(*) FROM settings WHERE setting_name = 'db-id' AND setting_value <> ''"), "1");
    // The recorded version of the cache functions has to be gone after the step, whatever it was
    // before.
    EXPECT_EQ(scalar("SELECT count(*) FROM settings WHERE setting_name = 'cache_functions_version'"), "0");
    // The fixture has no statistics cache tables: the cache has to be rebuilt.
    EXPECT_TRUE(flag);
    EXPECT_EQ(version(), "400028");
}

namespace
{
using Values = std::map<std::string, std::string>;

// The columns every row of the table needs, so that a test names only what it looks at.
Values rowDefaults(const std::string& table)
{
    // The quotes belong to the value, because insert() does not add any.
    const std::string played = "'2024-03-05 18:30:00'";
    if (table == "cash_hand_summary")
        return {{"id_gametype", "1"}, {"id_site", "100"}, {"id_limit", "1"}, {"id_table", "1"},
                {"date_played", played}, {"date_imported", played}, {"button", "1"}};
    if (table == "tourney_hand_summary")
        return {{"id_gametype", "1"}, {"id_site", "100"}, {"id_tourney", "1"}, {"id_blinds", "1"}, {"id_table", "1"},
                {"date_played", played}, {"date_imported", played}, {"amt_pot", "0"}, {"id_win_hand", "0"},
                {"id_win_hand_lo", "0"}, {"id_winner", "0"}, {"id_winner_lo", "0"}, {"button", "1"}};
    if (table == "cash_hand_player_statistics" || table == "tourney_hand_player_statistics")
    {
        // The columns both statistics tables share come first; the cash rows then get a limit and
        // a session, the tournament rows blinds and a tournament.
        Values values = {{"id_gametype", "1"}, {"id_holecard", "1"}, {"date_played", played},
                         {"id_final_hand", "0"}, {"id_final_hand_lo", "0"}, {"holecard_1", "1"},
                         {"holecard_2", "2"}, {"holecard_3", "0"}, {"holecard_4", "0"}, {"id_suits", "0"}};
        if (table == "cash_hand_player_statistics")
            values.insert({{"id_limit", "1"}, {"id_session", "1"}});
        else
            values.insert({{"id_blinds", "1"}, {"id_tourney", "1"}});
        return values;
    }
    if (table == "tourney_summary")
        return {{"id_gametype", "1"}, {"id_site", "100"}, {"id_table_type", "1"}, {"id_tourney_type", "1"},
                {"amt_buyin", "10"}, {"currency", "'USD'"}, {"date_start", played}};
    if (table == "tourney_results")
        return {{"id_gametype", "1"}, {"id_site", "100"}};
    if (table == "cash_table_session_summary")
        return {{"id_gametype", "1"}, {"id_site", "100"}, {"id_limit", "1"}, {"id_table", "1"},
                {"date_start", played}, {"date_end", played}};
    if (table == "cash_hand_player_combinations" || table == "tourney_hand_player_combinations")
        return {{"id_gametype", "1"}};
    return {};
}
} // namespace

// Rows written with the table's required columns filled in; id_player_real follows
// id_player unless given.
class PgMigrationStepRows : public PgMigrationSteps
{
protected:
    // Builds one INSERT from the caller's values and the table's defaults. It has no knowledge of
    // versions, so the columns must exist in the layout the database has at the time of the call.
    void insert(const std::string& table, Values values)
    {
        for (const auto& [column, value] : rowDefaults(table))
            values.insert({column, value});
        // The tables named here are left without id_player_real even when a player is given; for
        // the others a missing value is copied from id_player, so id_player 2 gives id_player_real
        // 2.
        if (values.count("id_player") && !values.count("id_player_real") && table != "cash_hand_player_combinations" &&
            table != "tourney_hand_player_combinations" && table != "player" && table != "notes_auto")
            values["id_player_real"] = values["id_player"];
        std::string columns;
        std::string list;
        // Names and values are collected in the same pass over the map, which keeps the two lists
        // in the same order.
        for (const auto& [column, value] : values)
        {
            columns += (columns.empty() ? "" : ", ") + ("\"" + column + "\"");
            list += (list.empty() ? "" : ", ") + value;
        }
        exec("INSERT INTO " + table + " (" + columns + ") VALUES (" + list + ")");
    }
    // Gives the type with its length or precision, such as "numeric(11,2)", which a plain type
    // name would leave out. Dropped columns keep their entry in pg_attribute and are filtered out.
    std::string columnType(const std::string& table, const std::string& column)
    {
        return scalar("SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = 'public." + table +
                      "'::regclass AND attname = '" + column + "' AND NOT attisdropped");
    }
    // The column's place among the table's columns (1 for the first; empty when absent).
    int place(const std::string& table, const std::string& column)
    {
        // attnum is not used directly because it keeps a gap for every dropped column. With attnum
        // 1 and 3 left after a drop, the second column has place 2, so neighbours can be compared
        // by adding or subtracting 1.
        const std::string n = scalar("SELECT n FROM (SELECT attname, row_number() OVER (ORDER BY attnum) AS n FROM "
                                     "pg_attribute WHERE attrelid = 'public." + table +
                                     "'::regclass AND attnum > 0 AND NOT attisdropped) c WHERE attname = '" + column + "'");
        // An absent column gives no row and therefore 0, which the tests use to check that a
        // column is gone.
        return n.empty() ? 0 : std::stoi(n);
    }
};

// Zero conversion factors become 1.0 and tournaments without a currency get USD; every
// other value stays, the money columns are wider and the hand-number columns are gone.
TEST_F(PgMigrationStepRows, ZeroConversionFactorsAndMissingCurrenciesAreMended)
{
    // The rows are written in the newest layout and taken down with the schema by undoTo(). Each
    // table gets a zero factor and a good one, so the step is seen to change the first and leave
    // the second.
    insert("cash_hand_player_statistics", {{"id_hand", "1"}, {"id_player", "1"}, {"val_curr_conv", "0"}});
    insert("cash_hand_player_statistics", {{"id_hand", "1"}, {"id_player", "2"}, {"val_curr_conv", "0.5"}});
    insert("cash_table_session_summary", {{"id_session", "1"}, {"id_player", "1"}, {"val_curr_conv", "0"}});
    insert("cash_table_session_summary", {{"id_session", "2"}, {"id_player", "1"}, {"val_curr_conv", "2"}});
    // The empty currency goes with a zero factor in tournament 1, while tournament 2 has EUR and
    // 1.1, which both have to survive.
    insert("tourney_summary", {{"id_tourney", "1"}, {"tourney_no", "'1'"}, {"currency", "''"}, {"val_curr_conv", "0"}});
    insert("tourney_summary", {{"id_tourney", "2"}, {"tourney_no", "'2'"}, {"currency", "'EUR'"}, {"val_curr_conv", "1.1"}});
    undoTo(400002);
    // The column is not in the newest schema, so its presence here shows that the undo brought it
    // back and that its absence after the step means something.
    ASSERT_NE(place("tourney_summary", "hand_no_start"), 0);
    // Filled columns make sure that the step drops them from a table that holds data, not just
    // from an empty one.
    exec("UPDATE tourney_summary SET hand_no_start = 1, hand_no_end = 9");

    runStep(400002);
    // The cast to float8 drops the trailing zeros of the numeric type, so the expected text does
    // not depend on the column's scale. rows() puts commas between columns and bars between rows.
    EXPECT_EQ(rows("SELECT id_player, val_curr_conv::float8 FROM cash_hand_player_statistics ORDER BY 1"), "1,1|2,0.5");
    EXPECT_EQ(rows("SELECT id_session, val_curr_conv::float8 FROM cash_table_session_summary ORDER BY 1"), "1,1|2,2");
    EXPECT_EQ(rows("SELECT id_tourney, currency, val_curr_conv::float8 FROM tourney_summary ORDER BY 1"),
              "1,USD,1|2,EUR,1.1");
    EXPECT_EQ(place("tourney_summary", "hand_no_start"), 0);
    EXPECT_EQ(place("tourney_summary", "hand_no_end"), 0);
    EXPECT_EQ(columnType("cash_hand_summary", "amt_rake"), "numeric(11,2)");
    EXPECT_EQ(columnType("cash_hand_summary", "amt_mgr"), "numeric(11,2)");
    EXPECT_EQ(columnType("tourney_summary", "tourney_no"), "character varying(32)");
    EXPECT_EQ(columnType("tourney_summary", "tourney_no_target"), "character varying(32)");
    // A tournament number that did not fit before fits now.
    exec("UPDATE tourney_summary SET tourney_no = repeat('9', 32) WHERE id_tourney = 1");
}

// The rebuilt hand tables give every stored row the lookup player count of its own
// player count, right after it.
TEST_F(PgMigrationStepRows, LookupPlayerCountTakesThePlayerCount)
{
    // Hands with 6 and 9 players show that the value comes from each row; with one count for all
    // rows a constant would pass too.
    insert("cash_hand_summary", {{"id_hand", "1"}, {"hand_no", "'1'"}, {"cnt_players", "6"}});
    insert("cash_hand_summary", {{"id_hand", "2"}, {"hand_no", "'2'"}, {"cnt_players", "9"}});
    insert("cash_hand_player_statistics", {{"id_hand", "1"}, {"id_player", "1"}, {"cnt_players", "6"}});
    insert("cash_hand_player_statistics", {{"id_hand", "2"}, {"id_player", "1"}, {"cnt_players", "9"}});
    insert("tourney_hand_summary", {{"id_hand", "1"}, {"hand_no", "'1'"}, {"cnt_players", "3"}});
    insert("tourney_hand_player_statistics", {{"id_hand", "1"}, {"id_player", "1"}, {"cnt_players", "3"}});
    undoTo(400004);
    runStep(400004);
    for (const char* table : {"cash_hand_summary", "cash_hand_player_statistics", "tourney_hand_summary",
                              "tourney_hand_player_statistics"})
    {
        SCOPED_TRACE(table);
        // The cash tables were given two rows and the tournament tables one, and the first letter
        // of the name picks the number. The count proves that the rebuild lost no row, which the
        // next check alone would not notice.
        EXPECT_EQ(scalar(std::string("SELECT count(*) FROM ") + table), table[0] == 'c' ? "2" : "1");
        // IS DISTINCT FROM also counts a row whose lookup value is NULL; with <> that comparison
        // would be NULL and the row would be missed.
        EXPECT_EQ(scalar(std::string("SELECT count(*) FROM ") + table +
                         " WHERE cnt_players_lookup_position IS DISTINCT FROM cnt_players"),
                  "0");
        EXPECT_EQ(place(table, "cnt_players_lookup_position"), place(table, "cnt_players") + 1);
    }
}

// The detail rows join their statistics rows; a statistics row without its detail row,
// and a detail row without its statistics row, are not carried over.
TEST_F(PgMigrationStepRows, DetailColumnsJoinTheStatisticsRows)
{
    // Every player gets values of his own, for example player 3 seat 5 and stack 30, so a join
    // that mixed up the players would show in the expected rows.
    for (const char* kind : {"cash", "tourney"})
        for (int player = 1; player <= 3; ++player)
            insert(std::string(kind) + "_hand_player_statistics",
                   {{"id_hand", "1"}, {"id_player", std::to_string(player)}, {"seat", std::to_string(player + 2)},
                    {"amt_before", std::to_string(player * 10)}, {"amt_bet_f", "1.5"}, {"flg_hero", player == 1 ? "true" : "false"}});
    undoTo(400005);
    for (const char* kind : {"cash", "tourney"})
    {
        const std::string k = kind;
        // Player 2 now has a statistics row without details, and player 9 below gets details
        // without a statistics row. An inner join drops both, which leaves players 1 and 3.
        exec("DELETE FROM " + k + "_hand_player_detail WHERE id_player = 2");
        exec("INSERT INTO " + k + "_hand_player_detail (id_player, id_hand, id_gametype, seat, holecard_1, holecard_2, "
             "holecard_3, holecard_4, id_suits) VALUES (9, 1, 1, 9, 0, 0, 0, 0, 0)");
    }
    runStep(400005);
    // The number is 400006 although no step starts from it.
    EXPECT_EQ(version(), "400006");
    for (const char* kind : {"cash", "tourney"})
    {
        SCOPED_TRACE(kind);
        const std::string k = kind;
        EXPECT_EQ(rows("SELECT id_player, seat, amt_before::float8, amt_bet_f::float8, flg_hero FROM " + k +
                       "_hand_player_statistics ORDER BY 1"),
                  "1,3,10,1.5,t|3,5,30,1.5,f");
        EXPECT_EQ(scalar("SELECT count(*) FROM pg_class WHERE relname = '" + k + "_hand_player_detail'"), "0");
        // Column comments belong to the table and are lost when it is built anew, so the step has
        // to set them again.
        EXPECT_EQ(scalar("SELECT col_description('" + k + "_hand_player_statistics'::regclass, attnum) FROM "
                         "pg_attribute WHERE attrelid = '" + k + "_hand_player_statistics'::regclass AND attname = "
                         "'enum_folded'"),
                  "Poss Values: P, F, T, R, N");
    }
}

// Effective stacks move from the hands to their players; the hands stored before the
// step have none, which the players' rows show as -1.
TEST_F(PgMigrationStepRows, EffectiveStacksOfStoredHandsAreUnknown)
{
    for (const char* kind : {"cash", "tourney"})
    {
        insert(std::string(kind) + "_hand_summary", {{"id_hand", "1"}, {"hand_no", "'1'"}});
        for (int player = 1; player <= 2; ++player)
            insert(std::string(kind) + "_hand_player_statistics",
                   {{"id_hand", "1"}, {"id_player", std::to_string(player)}, {"amt_before", "50"},
                    {"amt_f_effective_stack", "40"}});
    }
    undoTo(400011);
    // Even a stack stored on the cash hand is not handed down: the players of both kinds are
    // expected to show -1, not 25.
    exec("UPDATE cash_hand_summary SET amt_p_effective_stack = 25");
    runStep(400011);
    for (const char* kind : {"cash", "tourney"})
    {
        SCOPED_TRACE(kind);
        const std::string t = std::string(kind) + "_hand_player_statistics";
        EXPECT_EQ(rows("SELECT id_player, amt_p_effective_stack::float8, amt_f_effective_stack::float8, "
                       "amt_t_effective_stack::float8, amt_r_effective_stack::float8, amt_before::float8 FROM " + t +
                       " ORDER BY 1"),
                  "1,-1,-1,-1,-1,50|2,-1,-1,-1,-1,50");
        // The first and the last of the new columns are pinned to their neighbours, since the
        // position is part of the schema that a rebuild has to reproduce.
        EXPECT_EQ(place(t, "amt_p_effective_stack"), place(t, "flg_r_has_position") + 1);
        EXPECT_EQ(place(t, "amt_r_effective_stack"), place(t, "amt_p_raise_facing") - 1);
        EXPECT_EQ(place(std::string(kind) + "_hand_summary", "amt_p_effective_stack"), 0);
    }
    EXPECT_EQ(columnType("tourney_hand_player_statistics", "cnt_players_lookup_position"), "smallint");
}

// Short stacks are the smallest known starting stack of each hand's players; the new
// columns take their defaults and the money columns hold amounts they could not before.
TEST_F(PgMigrationStepRows, ShortStacksNewColumnsAndWiderMoney)
{
    // Three hands for three cases: hand 1 has stacks of 50, 20.5 and NULL and gets 20.5, hand 2
    // has a player with a NULL stack and gets NULL, and hand 3 has no player rows and gets NULL
    // but must not disappear.
    insert("cash_hand_summary", {{"id_hand", "1"}, {"hand_no", "'1'"}});
    insert("cash_hand_summary", {{"id_hand", "2"}, {"hand_no", "'2'"}});
    insert("cash_hand_summary", {{"id_hand", "3"}, {"hand_no", "'3'"}});
    insert("cash_hand_player_statistics", {{"id_hand", "1"}, {"id_player", "1"}, {"amt_before", "50"}});
    insert("cash_hand_player_statistics", {{"id_hand", "1"}, {"id_player", "2"}, {"amt_before", "20.5"}});
    insert("cash_hand_player_statistics", {{"id_hand", "1"}, {"id_player", "3"}, {"amt_before", "NULL"}});
    insert("cash_hand_player_statistics", {{"id_hand", "2"}, {"id_player", "1"}, {"amt_before", "NULL"}});
    insert("tourney_hand_summary", {{"id_hand", "1"}, {"hand_no", "'1'"}});
    insert("tourney_hand_player_statistics", {{"id_hand", "1"}, {"id_player", "1"}, {"amt_before", "1500"}});
    // The share of 0.5 exists in the newest layout alone. After the undo and the step both rows
    // must have NULL, the value of a newly added column.
    insert("tourney_hand_player_statistics", {{"id_hand", "1"}, {"id_player", "2"}, {"amt_before", "700"},
                                              {"amt_expected_won_icm_pct", "0.5"}});
    // A start time other than the default of rowDefaults() shows that the end of the rebuy period
    // is taken from the row's own date_start.
    insert("tourney_summary", {{"id_tourney", "1"}, {"tourney_no", "'1'"}, {"date_start", "'2024-03-05 19:00:00'"}});
    undoTo(400017);
    runStep(400017);
    // coalesce() writes a missing stack as the word null, so it can be told from an empty text or
    // a zero in the joined result.
    EXPECT_EQ(rows("SELECT id_hand, coalesce(amt_short_stack::float8::text, 'null'), amt_jackpot_fee::float8 FROM "
                   "cash_hand_summary ORDER BY 1"),
              "1,20.5,0|2,null,0|3,null,0");
    EXPECT_EQ(scalar("SELECT amt_short_stack::float8 FROM tourney_hand_summary"), "700");
    EXPECT_EQ(scalar("SELECT count(*) FROM tourney_hand_player_statistics WHERE amt_expected_won_icm_pct IS NULL"), "2");
    EXPECT_EQ(rows("SELECT date_rebuy_period_over = date_start, amt_prize_pool::float8 FROM tourney_summary"), "t,0");
    EXPECT_EQ(place("cash_hand_summary", "amt_jackpot_fee"), place("cash_hand_summary", "amt_rake") + 1);
    EXPECT_EQ(place("cash_hand_summary", "amt_short_stack"), place("cash_hand_summary", "amt_mgr") - 1);
    EXPECT_EQ(place("tourney_hand_summary", "amt_short_stack"), place("tourney_hand_summary", "amt_pot") + 1);
    EXPECT_EQ(place("tourney_hand_player_statistics", "amt_expected_won_icm_pct"),
              place("tourney_hand_player_statistics", "amt_expected_won") + 1);
    EXPECT_EQ(place("tourney_summary", "date_rebuy_period_over"), place("tourney_summary", "date_end") + 1);
    EXPECT_EQ(place("tourney_summary", "amt_prize_pool"), place("tourney_summary", "amt_fee") + 1);

    // In numeric(p,s) there is room for p minus s digits before the point, so numeric(14,2) goes
    // up to 999999999999.99, numeric(11,2) up to 999999999.99 and numeric(6,5) stays below 10.
    const struct
    {
        const char* table;
        const char* column;
        const char* type;
    } widened[] = {
        {"cash_hand_player_statistics", "amt_won", "numeric(14,2)"},
        {"cash_hand_player_statistics", "amt_blind", "numeric(11,2)"},
        {"cash_hand_player_statistics", "amt_r_effective_stack", "numeric(14,2)"},
        {"cash_hand_player_statistics", "amt_f_raise_made_2", "numeric(14,2)"},
        {"cash_hand_summary", "amt_short_stack", "numeric(14,2)"},
        {"cash_hand_summary", "amt_jackpot_fee", "numeric(11,2)"},
        {"cash_limit", "amt_bb", "numeric(11,2)"},
        {"cash_table_session_summary", "amt_rake_contributed_weighted", "numeric(14,2)"},
        {"tourney_hand_summary", "amt_pot_r", "numeric(14,2)"},
        {"tourney_hand_player_statistics", "amt_ante", "numeric(11,2)"},
        {"tourney_hand_player_statistics", "amt_before", "numeric(14,2)"},
        {"tourney_hand_player_statistics", "amt_expected_won_icm_pct", "numeric(6,5)"},
        {"tourney_blinds", "amt_bb", "numeric(14,2)"},
        {"tourney_summary", "amt_buyin", "numeric(14,2)"},
        {"tourney_summary", "amt_fee", "numeric(11,2)"},
        {"tourney_summary", "amt_bounty", "numeric(14,2)"},
        {"tourney_results", "amt_won", "numeric(14,2)"},
        {"tourney_results", "amt_won_adj", "numeric(14,2)"},
        {"notes_auto", "cnt_times", "integer"},
    };
    for (const auto& w : widened)
    {
        SCOPED_TRACE(std::string(w.table) + "." + w.column);
        EXPECT_EQ(columnType(w.table, w.column), w.type);
    }
    // An amount of a size the narrow columns refused.
    exec("UPDATE cash_hand_player_statistics SET amt_won = 123456789012.34 WHERE id_hand = 1 AND id_player = 1");
    // The update of amt_won above uses all twelve digits that numeric(14,2) allows before the
    // point; this one does the same check on a tournament column with seven.
    exec("UPDATE tourney_summary SET amt_buyin = 1234567.89");
}

// The steps from 400019 on: the bounty count becomes a value, the new columns stand at
// their places with their defaults, the conversion factor's type follows each rebuild,
// and the values stored in later columns survive the steps after them.
TEST_F(PgMigrationStepRows, StatisticsRebuildsKeepPlacesAndValues)
{
    // Written as val_bounty, taken down to the integer cnt_bounty by the undo, and expected back
    // as 2.00000000 under the new name.
    insert("tourney_results", {{"id_tourney", "1"}, {"id_player", "1"}, {"val_bounty", "2"}});
    insert("cash_hand_player_statistics", {{"id_hand", "1"}, {"id_player", "1"}, {"amt_won", "3.25"},
                                           {"val_curr_conv", "1.23456789"}});
    insert("tourney_summary", {{"id_tourney", "1"}, {"tourney_no", "'1'"}, {"amt_bounty", "5"}});
    undoTo(400019);
    // Makes sure the old column really is there as an integer before the step is asked to convert
    // it.
    ASSERT_EQ(columnType("tourney_results", "cnt_bounty"), "integer");
    // From here the steps run one after another on the same database, so the order of the blocks
    // matters: each one starts from what the step before it left.
    runStep(400019);
    EXPECT_EQ(scalar("SELECT val_bounty FROM tourney_results"), "2.00000000");
    EXPECT_EQ(place("tourney_results", "cnt_bounty"), 0);
    EXPECT_EQ(columnType("tourney_results", "val_bounty"), "numeric(12,8)");

    runStep(400020);
    EXPECT_EQ(columnType("player", "flg_anonymous"), "boolean");

    runStep(400021);
    const std::string c = "cash_hand_player_statistics";
    EXPECT_EQ(rows("SELECT amt_payout::float8, amt_payout_fee::float8, amt_won::float8 FROM " + c), "0,0,3.25");
    // The two payout columns have to stand between amt_expected_won and val_equity, so one is
    // checked against its left neighbour and the other against its right.
    EXPECT_EQ(place(c, "amt_payout"), place(c, "amt_expected_won") + 1);
    EXPECT_EQ(place(c, "amt_payout_fee"), place(c, "val_equity") - 1);
    // A rebuilt table gets new indexes, and their names have to be exactly these; a leftover
    // temporary name or a missing index changes the joined list.
    EXPECT_EQ(rows("SELECT indexname FROM pg_indexes WHERE tablename = '" + c + "' ORDER BY 1"),
              "cash_hand_player_statistics_primary_key|chps:idx1 - id_hand|chps:idx2-id_player|chps:idx3-id_gametype|"
              "chps:idx4-id_limit|chps:idx5-id_session|chps:idx6-position|chps:idx7-date_played");
    // The clustering mark is a property of the index and does not come back with its name, so it
    // is checked separately. It has to be on the player index.
    EXPECT_EQ(scalar("SELECT i.relname FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid WHERE x.indrelid = '" + c +
                     "'::regclass AND x.indisclustered"),
              "chps:idx2-id_player");

    // This step brings the factor to four decimals in all three tables. The next one gives eight
    // to the cash statistics and must leave the other two at four.
    runStep(400022);
    for (const char* table : {"cash_hand_player_statistics", "cash_table_session_summary", "tourney_summary"})
        EXPECT_EQ(columnType(table, "val_curr_conv"), "numeric(12,4)") << table;

    runStep(400023);
    EXPECT_EQ(columnType(c, "val_curr_conv"), "numeric(12,8)");
    EXPECT_EQ(columnType("cash_table_session_summary", "val_curr_conv"), "numeric(12,4)");
    EXPECT_EQ(columnType("tourney_summary", "val_curr_conv"), "numeric(12,4)");
    EXPECT_EQ(place(c, "amt_straddle"), place(c, "amt_payout_fee") + 1);
    EXPECT_EQ(scalar("SELECT amt_straddle::float8 FROM " + c), "0");

    runStep(400024);
    // The new value column starts as a copy of the bounty, so the 5 stored in amt_bounty appears
    // in both.
    EXPECT_EQ(scalar("SELECT amt_bounty_val::float8 FROM tourney_summary"), "5");
    EXPECT_EQ(place("tourney_summary", "amt_bounty_val"), place("tourney_summary", "amt_bounty") + 1);

    // Values stored at 400025 in the columns the two steps before added stay as they
    // are through the rebuilds of the donk-bet step.
    exec("UPDATE " + c + " SET amt_straddle = 0.5");
    // 7 differs from the 5 in amt_bounty, and 0.5 above differs from the default 0. A rebuild that
    // filled the columns afresh instead of copying them would therefore be seen.
    exec("UPDATE tourney_summary SET amt_bounty_val = 7");
    bool flag = false;
    runStep(400025, &flag);
    EXPECT_TRUE(flag);
    EXPECT_EQ(scalar("SELECT amt_straddle::float8 FROM " + c), "0.5");
    // The bounty stays 5 and its value stays 7, while the new starting stack takes its default of
    // 0.
    EXPECT_EQ(rows("SELECT amt_bounty::float8, amt_bounty_val::float8, amt_starting_stack FROM tourney_summary"), "5,7,0");
    EXPECT_EQ(rows("SELECT flg_f_donk, flg_f_donk_opp, flg_f_donk_def_opp, enum_f_donk_action FROM " + c), "f,f,f,N");
    EXPECT_EQ(columnType(c, "val_curr_conv"), "numeric(12,8)");
    // The primary key is expected under its name with the temp_ prefix. The name is part of the
    // schema, so a statement that refers to this constraint has to use it as it stands.
    EXPECT_EQ(scalar("SELECT conname FROM pg_constraint WHERE conrelid = 'tourney_hand_player_statistics'::regclass AND "
                     "contype = 'p'"),
              "temp_tourney_hand_player_statistics_primary_key");
}

// Site 7500 folds into 3400: twin hands keep their 3400 copy, namesakes merge into the
// 3400 player with every reference, alias links between namesakes are cut and the rest
// is relabelled.
TEST_F(PgMigrationStepRows, SiteSevenThousandFiveHundredFoldsIntoChico)
{
    // The undo comes first here, so all rows below are written directly in the layout of 400026.
    undoTo(400026);
    // Player 2 is the namesake of 1 and merges into him. Player 3 has no namesake and just changes
    // site. Players 5 and 6 share a name and are each other's alias, so 5 goes and the alias of 6
    // must become 0, not point at itself. Player 7 has the name Ann on another site and must stay.
    exec("INSERT INTO player (id_player, id_site, player_name, player_name_search, id_player_alias) VALUES "
         "(1, 3400, 'Ann', 'ann', 0), (2, 7500, 'Ann', 'ann', 0), (3, 7500, 'Bob', 'bob', 0), "
         "(5, 7500, 'Dee', 'dee', 6), (6, 3400, 'Dee', 'dee', 5), (7, 100, 'Ann', 'ann', 0)");
    // Hand 10 on 3400 and its twin 11 on 7500; hand 12 only on 7500.
    insert("cash_hand_summary", {{"id_hand", "10"}, {"id_site", "3400"}, {"hand_no", "'H1'"}});
    insert("cash_hand_summary", {{"id_hand", "11"}, {"id_site", "7500"}, {"hand_no", "'H1'"}});
    insert("cash_hand_summary", {{"id_hand", "12"}, {"id_site", "7500"}, {"hand_no", "'H2'"}});
    // The 3400 copy belongs to player 1 and the 7500 copy to player 2. If both were kept, the
    // merge of 2 into 1 would leave the same hand stored twice for player 1.
    for (int hand : {10, 11})
    {
        const std::string id = std::to_string(hand);
        const std::string player = hand == 10 ? "1" : "2";
        insert("cash_hand_player_statistics", {{"id_hand", id}, {"id_player", player}});
        insert("cash_hand_player_combinations", {{"id_hand", id}, {"id_player", player}});
        exec("INSERT INTO cash_hand_histories (id_hand, history) VALUES (" + id + ", 'text " + id + "')");
    }
    // Hand 12 has no twin, so it stays and moves to 3400. It holds one player who is merged and
    // one who is only relabelled.
    insert("cash_hand_player_statistics", {{"id_hand", "12"}, {"id_player", "2"}});
    insert("cash_hand_player_statistics", {{"id_hand", "12"}, {"id_player", "3"}});
    insert("cash_table_session_summary", {{"id_session", "1"}, {"id_site", "7500"}, {"id_player", "2"}});
    // The same case for tournaments: 21 is the twin of 20 and has to go with its player row, 22
    // has no twin and stays.
    insert("tourney_hand_summary", {{"id_hand", "20"}, {"id_site", "3400"}, {"hand_no", "'T1'"}});
    insert("tourney_hand_summary", {{"id_hand", "21"}, {"id_site", "7500"}, {"hand_no", "'T1'"}});
    insert("tourney_hand_player_statistics", {{"id_hand", "21"}, {"id_player", "2"}});
    insert("tourney_hand_summary", {{"id_hand", "22"}, {"id_site", "7500"}, {"hand_no", "'T2'"}});
    insert("tourney_hand_player_statistics", {{"id_hand", "22"}, {"id_player", "2"}});
    insert("tourney_summary", {{"id_tourney", "1"}, {"id_site", "7500"}, {"tourney_no", "'1'"}});
    insert("tourney_results", {{"id_tourney", "1"}, {"id_site", "7500"}, {"id_player", "2"}});
    // Both notes have id_x 2, but one means a player and the other a hand. Only the type tells
    // them apart, so an update without it would move the hand note to 1 as well.
    exec("INSERT INTO notes (id_note, id_x, enum_type, note) VALUES (1, 2, 'P', 'player note'), (2, 2, 'H', 'hand note')");
    exec("INSERT INTO notes_auto (id_autonote, id_player, uuid_name) VALUES (1, 2, 'u')");
    // The tags repeat the trap of the notes: tag 1 is on player 2 and must follow him to 1, tag 2
    // is on hand 2 and must keep its id.
    exec("INSERT INTO tags (id_x, enum_type, id_tag) VALUES (2, 'P', 1), (2, 'H', 2)");

    bool flag = false;
    runStep(400026, &flag);
    EXPECT_TRUE(flag);
    EXPECT_EQ(version(), "400027");
    // Rows of site 0 are left out, so the expected list holds just the players this test is about.
    // Ids 2 and 5 are missing from it because both were merged.
    EXPECT_EQ(rows("SELECT id_player, id_site, player_name, id_player_alias FROM player WHERE id_site <> 0 ORDER BY 1"),
              "1,3400,Ann,0|3,3400,Bob,0|6,3400,Dee,0|7,100,Ann,0");
    EXPECT_EQ(rows("SELECT id_hand, id_site, hand_no FROM cash_hand_summary ORDER BY 1"), "10,3400,H1|12,3400,H2");
    // In hand 12 player 2 has become 1 in both id columns, while 3 kept his id. Hand 11 has no row
    // left.
    EXPECT_EQ(rows("SELECT id_hand, id_player, id_player_real FROM cash_hand_player_statistics ORDER BY 1, 2"),
              "10,1,1|12,1,1|12,3,3");
    // The dependent tables have to lose the rows of hand 11 together with the hand; one left
    // behind would show here as a second row.
    EXPECT_EQ(rows("SELECT id_hand, id_player FROM cash_hand_player_combinations"), "10,1");
    EXPECT_EQ(rows("SELECT id_hand FROM cash_hand_histories"), "10");
    EXPECT_EQ(rows("SELECT id_site, id_player, id_player_real FROM cash_table_session_summary"), "3400,1,1");
    EXPECT_EQ(rows("SELECT id_hand, id_site FROM tourney_hand_summary ORDER BY 1"), "20,3400|22,3400");
    EXPECT_EQ(rows("SELECT id_hand, id_player, id_player_real FROM tourney_hand_player_statistics ORDER BY 1"), "22,1,1");
    EXPECT_EQ(rows("SELECT id_site FROM tourney_summary"), "3400");
    EXPECT_EQ(rows("SELECT id_site, id_player, id_player_real FROM tourney_results"), "3400,1,1");
    // Note 1 followed the player to id 1, and note 2 still refers to hand 2.
    EXPECT_EQ(rows("SELECT id_note, id_x FROM notes ORDER BY 1"), "1,1|2,2");
    EXPECT_EQ(rows("SELECT id_player FROM notes_auto"), "1");
    EXPECT_EQ(rows("SELECT id_tag, id_x FROM tags ORDER BY 1"), "1,1|2,2");
}

// Without players of site 7500 the step only writes its version and leaves the cache
// flag alone.
TEST_F(PgMigrationStepRows, NoSiteSevenThousandFiveHundredOnlyMovesTheVersion)
{
    undoTo(400026);
    // A hand of site 7500 without any player of that site. It keeps its site below, which shows
    // that the step looks at the players to decide whether there is work.
    insert("cash_hand_summary", {{"id_hand", "1"}, {"id_site", "7500"}, {"hand_no", "'H1'"}});
    bool flag = false;
    runStep(400026, &flag);
    EXPECT_FALSE(flag);
    EXPECT_EQ(version(), "400027");
    EXPECT_EQ(scalar("SELECT id_site FROM cash_hand_summary"), "7500");
    // The step has to run through to its closing log line, so the early decision must not skip the
    // end of the function.
    EXPECT_TRUE(m_log->has("PostgresConnection", "updateFrom400026 END: "));
}
