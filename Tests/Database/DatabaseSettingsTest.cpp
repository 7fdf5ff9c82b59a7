// The per-database settings table through the connection manager, on the test server: the
// statements' round trip of awkward texts, one row per key, the cache of the active
// database (case-insensitive hits, cached defaults, writes that run no statement) and the
// rule that the cache changes only once the table has been written.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Database/ConnectionManager.h"
#include "Database/LogCapture.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

namespace
{
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

ConnectionManager& manager()
{
    return *ConnectionManager::inst();
}

void writeEntry(int index, const wxString& name, const wxString& database, const wxString& server, int port)
{
    DatabaseOptions::name(index, name);
    DatabaseOptions::type(index, "postgres");
    DatabaseOptions::postgresDatabase(index, database);
    DatabaseOptions::postgresServer(index, server);
    DatabaseOptions::postgresPort(index, port);
    DatabaseOptions::postgresUser(index, wxString::FromUTF8(PgFixture::user()));
    DatabaseOptions::postgresPassword(index, wxString::FromUTF8(PgFixture::password()));
}

// "Main" is the active database; "Other" names the same database without the cache;
// "Down" names a server that is not there.
class PgDatabaseSettings : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_log = std::make_unique<LogCapture>();
        const wxString database = wxString::FromUTF8(databaseName());
        const wxString host = wxString::FromUTF8(PgFixture::host());
        writeEntry(0, "Main", database, host, PgFixture::port());
        writeEntry(1, "Other", database, host, PgFixture::port());
        writeEntry(2, "Down", database, m_noServer.path(), 5432);
        exec("DROP TABLE IF EXISTS settings");
        exec("CREATE TABLE settings (setting_name text, setting_value text)");
        manager().setActiveDatabaseName("Main");
    }

    void TearDown() override
    {
        if (m_log)
        {
            manager().clearConnections(true);
            manager().setActiveDatabaseName(wxString());
            ConnectionManager::setWaitSleep(ConnectionManager::SleepFn());
            m_log.reset();
        }
        PgFixture::TearDown();
    }

    // The stored values of a key, in no particular order, joined by "|".
    std::string stored(const std::string& key)
    {
        return scalar("SELECT coalesce(string_agg(setting_value, '|'), '<none>') FROM settings WHERE setting_name = '" +
                      key + "'");
    }

    std::vector<std::string> managerLines() const { return m_log->texts("ConnectionManager"); }

    std::unique_ptr<LogCapture> m_log;
    TestSupport::TempDir m_noServer;
};

TEST_F(PgDatabaseSettings, AwkwardTextsRoundTripAndEachKeyKeepsOneRow)
{
    // Quotes, backslashes and what looks like SQL stay text, through both forms.
    const wxString keys[] = {"it's", "back\\slash", "x'); DROP TABLE settings; --", wxString::FromUTF8("naïve ключ")};
    const wxString values[] = {"O'Brien", "C:\\path\\n", "'; DELETE FROM settings; '", wxString::FromUTF8("€ 10")};
    wxString error;
    SmartPointer<Connection> connection = manager().getConnection("Other", error, true);
    ASSERT_TRUE(connection);
    for (int i = 0; i < 4; ++i)
    {
        manager().setSetting("Other", keys[i], values[i]);
        EXPECT_EQ(manager().getSetting("Other", keys[i], "default"), values[i]) << i;
        EXPECT_EQ(manager().getSetting(connection, keys[i], "default"), values[i]) << i;
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM settings"), "4");

    // Writing again replaces the row; an empty value deletes it and the default comes back.
    manager().setSetting(connection, "it's", "second");
    manager().setSetting("Other", "it's", "third");
    EXPECT_EQ(stored("it''s"), "third");
    manager().setSetting("Other", "it's", "");
    EXPECT_EQ(stored("it''s"), "<none>");
    EXPECT_EQ(manager().getSetting("Other", "it's", "default"), "default");
    EXPECT_EQ(manager().getSetting(connection, "it's", "default"), "default");

    // Keys are exact in the table.
    manager().setSetting("Other", "Currency", "EUR");
    EXPECT_EQ(manager().getSetting("Other", "currency", "none"), "none");

    EXPECT_TRUE(m_log->has("ConnectionManager", "Setting: Currency = EUR [Other]"));
    for (const std::string& line : managerLines())
        EXPECT_EQ(line.find("Error"), std::string::npos) << line;
}

TEST_F(PgDatabaseSettings, ActiveDatabaseReadsComeFromTheCache)
{
    manager().setSetting("Main", "global_currency", "USD");
    EXPECT_EQ(stored("global_currency"), "USD");
    // Changed behind the manager's back: the cache keeps answering, in any letter case.
    exec("UPDATE settings SET setting_value = 'EUR' WHERE setting_name = 'global_currency'");
    EXPECT_EQ(manager().getSetting("Main", "global_currency", "x"), "USD");
    EXPECT_EQ(manager().getSetting("Main", "Global_Currency", "x"), "USD");
    // Another name for the same database goes to the table, with the key as given.
    EXPECT_EQ(manager().getSetting("Other", "global_currency", "x"), "EUR");
    EXPECT_EQ(manager().getSetting("Other", "Global_Currency", "x"), "x");

    // The default of an absent key is cached: a later reader gets the first default.
    EXPECT_EQ(manager().getSetting("Main", "validate_stats", "N"), "N");
    exec("INSERT INTO settings VALUES ('validate_stats', 'Y')");
    EXPECT_EQ(manager().getSetting("Main", "validate_stats", "other default"), "N");

    // The value the cache already holds is not written again: no statement runs.
    exec("UPDATE settings SET setting_value = 'GBP' WHERE setting_name = 'global_currency'");
    manager().setSetting("Main", "GLOBAL_CURRENCY", "USD");
    EXPECT_EQ(stored("global_currency"), "GBP");
    EXPECT_EQ(managerLines().back(), "Setting: GLOBAL_CURRENCY = USD [Main]");

    // A new value goes to the table and to the cache.
    manager().setSetting("Main", "global_currency", "CAD");
    EXPECT_EQ(stored("global_currency"), "CAD");
    EXPECT_EQ(manager().getSetting("Main", "GLOBAL_currency", "x"), "CAD");

    // A new activation starts with an empty cache.
    manager().setActiveDatabaseName("Main");
    EXPECT_EQ(manager().getSetting("Main", "validate_stats", "N"), "Y");
}

TEST_F(PgDatabaseSettings, EmptyValuesDeleteTheRowAndTheCacheFollows)
{
    // Cached before: the entry goes, and the next read asks the table (default).
    manager().setSetting("Main", "tourney_result_only", "true");
    EXPECT_EQ(manager().getSetting("Main", "tourney_result_only", "false"), "true");
    manager().setSetting("Main", "tourney_result_only", "");
    EXPECT_EQ(stored("tourney_result_only"), "<none>");
    EXPECT_EQ(manager().getSetting("Main", "tourney_result_only", "false"), "false");

    // Not cached before: the empty text is what was last written, and the cache says so.
    exec("INSERT INTO settings VALUES ('tourney_result_filter', 'abc')");
    manager().setSetting("Main", "tourney_result_filter", "");
    EXPECT_EQ(stored("tourney_result_filter"), "<none>");
    EXPECT_EQ(manager().getSetting("Main", "tourney_result_filter", "default"), "");
}

TEST_F(PgDatabaseSettings, AFailedWriteLeavesCacheAndConnectionAsTheyWere)
{
    manager().setSetting("Main", "ar_rules_cash", "good");
    exec("ALTER TABLE settings ADD CONSTRAINT no_bad CHECK (setting_value <> 'bad')");

    manager().setSetting("Main", "ar_rules_cash", "bad");
    EXPECT_EQ(stored("ar_rules_cash"), "good");
    EXPECT_EQ(manager().getSetting("Main", "ar_rules_cash", "x"), "good");
    EXPECT_TRUE(m_log->has("ConnectionManager", "Error: setSetting: "));

    // A key that was not cached is not cached by a failed write either.
    manager().setSetting("Main", "ar_rules_tourney", "bad");
    EXPECT_EQ(manager().getSetting("Main", "ar_rules_tourney", "none"), "none");

    // The failed transaction was rolled back: the shared connection works on.
    wxString error;
    SmartPointer<Connection> connection = manager().getConnection("Main", error, true);
    ASSERT_TRUE(connection);
    EXPECT_TRUE(connection->execute("SELECT 1;", error, nullptr)) << utf8(error);
    manager().setSetting("Main", "ar_rules_cash", "better");
    EXPECT_EQ(stored("ar_rules_cash"), "better");
    EXPECT_EQ(manager().getSetting("Main", "ar_rules_cash", "x"), "better");
}

TEST_F(PgDatabaseSettings, AnActiveDatabaseThatCannotBeReachedStoresNothing)
{
    manager().setActiveDatabaseName("Down");
    manager().setSetting("Down", "global_currency", "EUR");
    EXPECT_TRUE(m_log->has("ConnectionManager", "Error: setSetting: Unable to connect to database: Down"));
    // The write did not happen, so the cache does not claim it did; the read through the
    // null connection fails, returns the default and caches it until the next activation.
    EXPECT_EQ(manager().getSetting("Down", "global_currency", "USD"), "USD");
    EXPECT_TRUE(m_log->has("ConnectionManager", "Unable to load setting. Reason: Unable to connect to database: Down"));
    EXPECT_EQ(manager().getSetting("Down", "global_currency", "JPY"), "USD");

    // The connection forms do nothing without a connection.
    manager().setSetting(SmartPointer<Connection>(), "k", "v");
    EXPECT_EQ(manager().getSetting(SmartPointer<Connection>(), "k", "d"), "d");
}

TEST_F(PgDatabaseSettings, NoConnectionAfterTheWaitReturnsTheDefaultUncached)
{
    // Every connection of the active database held by other threads, and a wait that
    // passes its minute at once.
    std::vector<std::thread> threads;
    std::vector<SmartPointer<Connection>> held(ConnectionManager::busyLimit);
    for (int i = 0; i < ConnectionManager::busyLimit; ++i)
        threads.emplace_back([&held, i] {
            wxString error;
            held[i] = manager().getConnection("Main", error, true);
        });
    for (std::thread& thread : threads)
        thread.join();
    ConnectionManager::setWaitSleep([](int) {});
    exec("INSERT INTO settings VALUES ('my_player_id', '42')");

    EXPECT_EQ(manager().getSetting("Main", "my_player_id", "-1"), "-1");
    EXPECT_EQ(managerLines().back(), "Unable to load setting. Reason: ");
    manager().setSetting("Main", "my_player_id", "7");
    EXPECT_EQ(managerLines().back(), "Unable to load setting. Reason: ");
    EXPECT_EQ(stored("my_player_id"), "42");

    held.clear();
    EXPECT_EQ(manager().getSetting("Main", "my_player_id", "-1"), "42");
}

TEST_F(PgDatabaseSettings, LoadingTheCacheReadsEveryRow)
{
    exec("INSERT INTO settings VALUES ('dbversion-vn4', '400028'), ('db-id', 'abc')");
    wxString error;
    SmartPointer<Connection> connection = manager().getConnection("Main", error, false);
    ASSERT_TRUE(manager().loadSettingsCache(connection, error)) << utf8(error);
    exec("DELETE FROM settings");
    EXPECT_EQ(manager().getSetting("Main", "DBVERSION-VN4", "0"), "400028");
    EXPECT_EQ(manager().getSetting("Main", "db-id", ""), "abc");

    // Emptied, the next read goes to the table.
    manager().clearSettingsCache();
    EXPECT_EQ(manager().getSetting("Main", "db-id", "none"), "none");

    // A table that cannot be read leaves the cache empty.
    exec("DROP TABLE settings");
    EXPECT_FALSE(manager().loadSettingsCache(connection, error));
    EXPECT_FALSE(error.empty());
}
}
