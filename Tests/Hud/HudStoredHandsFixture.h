#pragma once

// The controller's fixture over a database of imported corpus hands, read as the program
// reads one: the shipped and live schemas, the schema script in the stand-in's application
// folder (the statistic statements learn the database's tables from it), the database
// "Main" for both the import and the HUD, its statistics cache, the currency table, and the
// hands of one corpus file whose players sit at a test site's tables.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/HudOptions.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "HudTableFixture.h"
#include "Sites/ImportStarsRunSupport.h"
#include "Support/TestSupport.h"

namespace HudTable
{
class StoredHandsFixture : public Fixture
{
protected:
    // Skips without the corpus; the caller's SetUp stops on a skip or a fatal failure.
    void setUpStoredHands(const char* corpusFile, int siteId)
    {
        if (TestSupport::corpusDir().empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadShippedSchema();
        if (HasFatalFailure())
            return;
        exec(TestSupport::readFile(VN_SOURCE_DIR "/Data/Schemas/live.schema.postgres.sql"));
        const std::filesystem::path schemas = std::filesystem::path(utf8(Options::getDataDirectory())) / "Schemas";
        std::filesystem::create_directories(schemas);
        if (!std::filesystem::exists(schemas / "schema.postgres.sql"))
            std::filesystem::create_symlink(std::filesystem::path(VN_SOURCE_DIR) / "Data/Schemas/schema.postgres.sql",
                                            schemas / "schema.postgres.sql");
        // The import's run names its database "Main"; the HUD reads the same one.
        DatabaseOptions::name(0, "Main");
        Array<wxString> databases;
        databases.add("Main");
        HudOptions::databases(databases);
        ConnectionManager::inst()->setActiveDatabaseName("Main");
        ASSERT_EQ("", makeProgramCache("Main"));
        CurrencyManager::m_inst.init();
        ImportStarsRun::importFile(TestSupport::corpusDir() + corpusFile);
        ASSERT_GT(std::atoi(scalar("SELECT count(*) FROM cash_hand_summary").c_str()), 50);
        // The hands' players sit at the test site's table.
        scalar("WITH moved AS (UPDATE player SET id_site = " + std::to_string(siteId) +
               " RETURNING 1) SELECT count(*) FROM moved");
    }
    void TearDown() override
    {
        ConnectionManager::inst()->clearConnections(true);
        ConnectionManager::inst()->setActiveDatabaseName(wxString());
        Fixture::TearDown();
    }
};
} // namespace HudTable
