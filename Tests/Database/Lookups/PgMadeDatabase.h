/*
 * Prepares two registered PostgreSQL databases on one server for lookup tests and gives the tests
 * short ways to query them. The suite set-up records the made database's name and whether its
 * creation worked in shared statics, which the per-test set-up and the suite tear-down read later.
 * Each test then registers both entries, installs the hooks and empties the tables through the
 * same connection helper the tests use. Tear-down closes the connections first, so that the made
 * database can be dropped at the end.
 */
#pragma once

// A database made by the program itself (the shipped scripts through
// PostgresConnection::createDatabase) once per suite on the test server, configured as
// "Made" beside the suite's own empty database "Suite", with the lookup manager's hooks
// installed as the program installs them. Each test starts without stored hands,
// sessions, limits, players or tournaments.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/Options.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/LogCapture.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/PostgresConnection.h"
#include "Support/PgFixture.h"

// The bytes are copied before the temporary UTF-8 buffer goes away. Copying stops at the first NUL
// character.
inline std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

class PgMadeDatabase : public PgFixture
{
public:
    static void SetUpTestSuite()
    {
        PgFixture::SetUpTestSuite();
        // Without a server, nothing is created here.
        if (!serverConfigured())
            return;
        made() = databaseName() + "_made";
        // The application directory is a global setting, so it points at the source tree only
        // while the scripts run. It is put back before the result is looked at, so a failed
        // creation restores it too.
        const wxString previous = Options::getAppDirectory();
        Options::setAppDirectory(VN_SOURCE_DIR);
        wxString error;
        created() = PostgresConnection::createDatabase(wxString::FromUTF8(made()), wxString::FromUTF8(host()), port(),
                                                       wxString::FromUTF8(user()), wxString::FromUTF8(password()),
                                                       error);
        Options::setAppDirectory(previous);
        if (!created())
            ADD_FAILURE() << utf8(error);
    }
    static void TearDownTestSuite()
    {
        if (created())
        {
            wxString error;
            PostgresConnection::destroyDatabase(wxString::FromUTF8(made()), wxString::FromUTF8(host()), port(),
                                                wxString::FromUTF8(user()), wxString::FromUTF8(password()), error);
        }
        PgFixture::TearDownTestSuite();
    }

protected:
    // A static inside a function lets this header define the shared state without a source file,
    // with one instance for the whole program.
    static std::string& made()
    {
        static std::string name;
        return name;
    }
    static bool& created()
    {
        static bool done = false;
        return done;
    }

    void SetUp() override
    {
        PgFixture::SetUp();
        // A fatal assertion or skip in the base set-up only leaves that function, so it has to be
        // checked here. Returning now keeps m_log null, which tells TearDown that there is nothing
        // to undo.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(created());
        m_log = std::make_unique<LogCapture>();
        writeEntry(0, "Made", made());
        writeEntry(1, "Suite", databaseName());
        LookupManager::installHooks();
        // Each test starts from the rows the program's own scripts store.
        connection("Made")->execute("DELETE FROM cash_limit; DELETE FROM tourney_blinds; DELETE FROM player; "
                                    "DELETE FROM tourney_summary; DELETE FROM tourney_table_type WHERE "
                                    "id_table_type <> 0; DELETE FROM cash_table_session_summary; DELETE FROM "
                                    "cash_hand_player_statistics; DELETE FROM tags; DELETE FROM lookup_tags;");
    }

    // Connections left open would also hinder the suite's end, because PostgreSQL refuses to drop
    // a database that other sessions still use.
    void TearDown() override
    {
        if (m_log)
        {
            ConnectionManager::inst()->clearConnections(true);
            ConnectionManager::inst()->setActiveDatabaseName(wxString());
            m_log.reset();
        }
        PgFixture::TearDown();
    }

    // The entries differ only in index, name and database; server and login are the same.
    static void writeEntry(int index, const wxString& name, const std::string& database)
    {
        DatabaseOptions::name(index, name);
        DatabaseOptions::type(index, "postgres");
        DatabaseOptions::postgresDatabase(index, wxString::FromUTF8(database));
        DatabaseOptions::postgresServer(index, wxString::FromUTF8(host()));
        DatabaseOptions::postgresPort(index, port());
        DatabaseOptions::postgresUser(index, wxString::FromUTF8(user()));
        DatabaseOptions::postgresPassword(index, wxString::FromUTF8(password()));
    }

    SmartPointer<Connection> connection(const wxString& name)
    {
        wxString error;
        SmartPointer<Connection> c = ConnectionManager::inst()->getConnectionWait(name, error, "test", true);
        // A fatal assertion needs a void function, so this one records the failure and still
        // returns the pointer.
        EXPECT_TRUE(c) << utf8(error);
        return c;
    }

    void run(const wxString& name, const std::string& sql)
    {
        wxString error;
        EXPECT_TRUE(connection(name)->execute(wxString::FromUTF8(sql), error, nullptr)) << sql << ": " << utf8(error);
    }

    // The first column of the first row on the made database ("" when none).
    std::string scalarOn(const std::string& sql)
    {
        wxString error;
        SmartPointer<ResultSet> rows = connection("Made")->execute(wxString::FromUTF8(sql), error, nullptr);
        EXPECT_TRUE(rows) << sql << ": " << utf8(error);
        // A failed query, an empty result and an empty first column all give "", but only the
        // failed query is also reported as a test failure.
        return rows && rows->next() ? utf8(rows->getString(0)) : std::string();
    }

    void activate(const wxString& name)
    {
        wxString error;
        // A failure here ends only this helper; the calling test runs on unless it checks for
        // fatal failures.
        ASSERT_TRUE(ConnectionManager::inst()->setActiveDatabase(name, error, true)) << utf8(error);
    }

    std::unique_ptr<LogCapture> m_log;
};
