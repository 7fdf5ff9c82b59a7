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
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// The version a step writes: the next entry of the chain's versions.
int nextVersion(int step)
{
    const std::vector<int> versions = OldDatabaseBuilder::versions();
    for (size_t i = 1; i < versions.size(); ++i)
        if (versions[i] == step)
            return versions[i - 1];
    return 0;
}
} // namespace

class PgMigrationSteps : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The stored hands are parsed on pool threads, which need the library started.
        if (!wxAppConsole::GetInstance())
            wxInitialize();
        loadShippedSchema();
        m_scripts = std::make_unique<ScriptFolder>();
        m_scripts->copyShipped("Migrations/400028.cache-and-import-optimizations.sql");
        m_log = std::make_unique<LogCapture>();
        // The owner of every rebuilt table.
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
        m_connection = SmartPointer<Connection>();
        m_log.reset();
        m_scripts.reset();
        if (!m_previousUser.IsSameAs("\x01"))
            DatabaseOptions::defaultPostgresUser(m_previousUser);
        PgFixture::TearDown();
    }

    void undoTo(int version)
    {
        std::string error;
        ASSERT_TRUE(OldDatabaseBuilder::undoTo(conn(), version, error)) << error;
    }
    bool step(int version, bool& rebuild, wxString& error)
    {
        return PostgresUpdateSteps::all().at(version)(*m_db, rebuild, error);
    }
    void runStep(int version, bool* flag = nullptr)
    {
        bool rebuild = false;
        wxString error;
        ASSERT_TRUE(step(version, rebuild, error)) << version << ": " << utf8(error);
        if (flag)
            *flag = rebuild;
    }
    std::string version() { return scalar("SELECT setting_value FROM settings WHERE setting_name = 'dbversion-vn4'"); }
    std::string schema() { return OldDatabaseBuilder::schema(conn()); }

    wxString m_previousUser = "\x01";
    std::unique_ptr<ScriptFolder> m_scripts;
    std::unique_ptr<LogCapture> m_log;
    PostgresConnection* m_db = nullptr;
    SmartPointer<Connection> m_connection;
};

// The builder's own check and the failure of every step in one pass up the chain: from
// 400001 each step first fails at its version record (a trigger refuses the update), which
// must leave the schema and the version as they were and log the step's error line, and
// then runs and must give the schema the builder made for the next version.
TEST_F(PgMigrationSteps, EveryVersionPlusItsStepGivesTheNextVersionAndAFailedStepChangesNothing)
{
    std::map<int, std::string> schemas;
    schemas[400028] = schema();
    std::string error;
    ASSERT_TRUE(OldDatabaseBuilder::undoTo(conn(), 400001, error, [&](int version) { schemas[version] = schema(); }))
        << error;
    EXPECT_EQ(version(), "400001");

    const std::string refuse =
        "CREATE FUNCTION refuse_version() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW.setting_name = "
        "'dbversion-vn4' THEN RAISE EXCEPTION 'version record refused'; END IF; RETURN NEW; END $$;";
    exec(refuse);
    for (int version : PostgresConnection::updateChain())
    {
        SCOPED_TRACE(version);
        const int next = nextVersion(version);
        ASSERT_TRUE(schemas.count(version) && schemas.count(next));
        ASSERT_EQ(OldDatabaseBuilder::difference(schema(), schemas[version]), "");

        const std::string before = this->version();
        exec("CREATE TRIGGER refuse BEFORE UPDATE ON settings FOR EACH ROW EXECUTE FUNCTION refuse_version()");
        bool rebuild = false;
        wxString failure;
        EXPECT_FALSE(step(version, rebuild, failure));
        EXPECT_NE(utf8(failure).find("version record refused"), std::string::npos) << utf8(failure);
        EXPECT_EQ(PQtransactionStatus(m_db->handle()), PQTRANS_IDLE);
        exec("DROP TRIGGER refuse ON settings");
        EXPECT_EQ(this->version(), before);
        EXPECT_EQ(OldDatabaseBuilder::difference(schema(), schemas[version]), "") << "a failed step changed the schema";
        const std::string errorLine = wxString::Format(version == 400027 ? "updateFrom%d: Error: " : "updateFrom%d Error: ",
                                                       version).ToStdString();
        if (version != 400001) // the first step has no transaction and logs nothing of its own
        {
            bool logged = false;
            for (const std::string& line : m_log->texts("PostgresConnection"))
                logged = logged || (line.rfind(errorLine, 0) == 0 && line.find("version record refused") != std::string::npos);
            EXPECT_TRUE(logged) << errorLine;
        }

        runStep(version);
        // No steps exist for 400006, 400008 and 400009: the step before writes them.
        const int written = version == 400005 ? 400006 : version == 400007 ? 400008 : next;
        EXPECT_EQ(this->version(), std::to_string(written));
        EXPECT_EQ(OldDatabaseBuilder::difference(schema(), schemas[next]), "");
    }
    EXPECT_EQ(OldDatabaseBuilder::difference(schema(), schemas[400028]), "");
}

TEST_F(PgMigrationSteps, FastFoldLimitNames)
{
    using namespace PostgresUpdateSteps::updateFrom400013;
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
        if (*c.fixed)
            EXPECT_EQ(utf8(fixFastLimit(c.name)), c.fixed);
    }
}

// Step 400013 renames and merges the fast-fold limits and asks for the cache rebuild.
TEST_F(PgMigrationSteps, FastFoldLimitsAreRenamedAndMerged)
{
    undoTo(400013);
    exec("INSERT INTO cash_limit (id_limit, limit_name, id_gametype, limit_currency) VALUES (1, 'NL25 ZOOM', 1, 'USD'), "
         "(2, 'NL25 RUSH', 1, 'USD'), (3, 'RUSH NL10 (6 max)', 1, 'USD'), (4, 'NL50 FAST', 1, 'USD'), "
         "(5, 'NL50 ZOOM', 1, 'USD')");
    exec("INSERT INTO player (id_player, id_site, player_name, player_name_search) VALUES (1, 100, 'Ann', 'ann')");
    exec("INSERT INTO cash_table_session_summary (id_session, id_gametype, id_player, id_player_real, id_limit, "
         "id_site, id_table, date_start, date_end) VALUES (1, 1, 1, 1, 2, 100, 1, now(), now()), "
         "(2, 1, 1, 1, 5, 100, 1, now(), now()), (3, 1, 1, 1, 1, 100, 1, now(), now())");
    bool flag = false;
    runStep(400013, &flag);
    EXPECT_TRUE(flag);
    // The sessions have no hands, so the purge that follows the merge takes them and the
    // limits with them; what must not survive is a merged-away limit or a fast-fold name.
    EXPECT_EQ(scalar("SELECT count(*) FROM cash_limit WHERE id_limit IN (2, 5)"), "0");
    EXPECT_EQ(scalar("SELECT count(*) FROM cash_limit WHERE limit_name ~ 'RUSH|ZOOM'"), "0");
    EXPECT_EQ(scalar("SELECT count(*) FROM cash_table_session_summary WHERE id_limit IN (2, 5)"), "0");
    EXPECT_EQ(version(), "400014");
}

TEST_F(PgMigrationSteps, NoFastFoldLimitClearsTheCacheFlagAndTheNextStepsSetItAgain)
{
    undoTo(400013);
    exec("INSERT INTO cash_limit (id_limit, limit_name, id_gametype, limit_currency) VALUES (1, 'NL25', 1, 'USD')");
    bool flag = true;
    runStep(400013, &flag);
    EXPECT_FALSE(flag);
    runStep(400014);
    runStep(400015, &flag);
    EXPECT_TRUE(flag);
}

TEST_F(PgMigrationSteps, NineHandedMiddlePositionsAreRelabelled)
{
    undoTo(400018);
    EXPECT_EQ(rows("SELECT description FROM lookup_positions WHERE cnt_players = 9 AND position BETWEEN 2 AND 4 ORDER "
                   "BY position"),
              "MP+1|MP|UTG+2");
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
        EXPECT_EQ(version(), "400027");
    }
    m_scripts->write("Migrations/400028.cache-and-import-optimizations.sql",
                     TestSupport::readFile(VN_SOURCE_DIR "/Data/Schemas/Migrations/400028.cache-and-import-optimizations.sql") +
                         "\nINSERT INTO settings VALUES ('offset-seen', '{opt:day-start-offset}');\n");
    const int previousOffset = GeneralOptions::dayStartOffset();
    GeneralOptions::dayStartOffset(5);
    bool flag = false;
    runStep(400027, &flag);
    GeneralOptions::dayStartOffset(previousOffset);
    EXPECT_EQ(scalar("SELECT setting_value FROM settings WHERE setting_name = 'offset-seen'"), "-5");
    EXPECT_EQ(scalar("SELECT count(*) FROM settings WHERE setting_name = 'db-id' AND setting_value <> ''"), "1");
    EXPECT_EQ(scalar("SELECT count(*) FROM settings WHERE setting_name = 'cache_functions_version'"), "0");
    // The fixture has no statistics cache tables: the cache has to be rebuilt.
    EXPECT_TRUE(flag);
    EXPECT_EQ(version(), "400028");
}
