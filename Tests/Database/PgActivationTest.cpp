// Making a database active on a real server: the settings cache, the lookup reload, the
// site table brought in line with the program's sites, the warm pool, the change signal
// sent after the lock is released, the early and forced repeats, the unreachable server;
// then the version checks and the updates behind them, renaming, and the size.
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/Options.h"
#include "Core/Signals.h"
#include "Database/ConnectionManager.h"
#include "Database/DataMaintenance.h"
#include "Database/LogCapture.h"
#include "Database/PostgresConnection.h"
#include "Database/ScriptFolder.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

namespace
{
// The temporary UTF-8 buffer lives until the end of the return expression, long enough for
// std::string to copy it. The copy is made from a plain char pointer, so it ends at the first NUL.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// One instance serves the whole test program. Pooled connections and the active name therefore
// outlive a test, and TearDown has to clear them.
ConnectionManager& manager()
{
    return *ConnectionManager::inst();
}

// The entries differ only in name, server and port. "Main" and "Other" thus lead to the same
// server database, but the manager keeps a separate pool under each name.
void writeEntry(int index, const wxString& name, const wxString& server, int port)
{
    DatabaseOptions::name(index, name);
    DatabaseOptions::type(index, "postgres");
    DatabaseOptions::postgresDatabase(index, wxString::FromUTF8(PgFixture::databaseName()));
    DatabaseOptions::postgresServer(index, server);
    DatabaseOptions::postgresPort(index, port);
    DatabaseOptions::postgresUser(index, wxString::FromUTF8(PgFixture::user()));
    DatabaseOptions::postgresPassword(index, wxString::FromUTF8(PgFixture::password()));
}

// What the listeners of the change signal saw.
class ChangeRecorder
{
public:
    // The slot keeps a pointer to this recorder, so the recorder must stay at the address where it
    // was built. m_slot is declared last, so both vectors exist before a signal can arrive and are
    // destroyed after the slot.
    explicit ChangeRecorder(Signal_2<wxString const&, wxString const&>& signal)
        : m_slot(signal.connect(new Slot_2_MemFunc<ChangeRecorder, wxString const&, wxString const&>(
              &signal, this, &ChangeRecorder::changed)))
    {
    }

    void changed(wxString const& name, wxString const& database)
    {
        names.push_back(utf8(name) + "|" + utf8(database));
        // Another thread must be able to take the manager's lock while the slot runs.
        auto other = std::async(std::launch::async, [] {
            // The mutex is recursive: a try from the thread running the slot would succeed even
            // while that thread held the lock. Only a second thread shows whether it is free.
            std::lock_guard<std::recursive_mutex> lock(manager().getMutex());
            return true;
        });
        // Five seconds bound the probe. A timeout stores false, which the tests see by comparing
        // this vector with {true}.
        lockFree.push_back(other.wait_for(std::chrono::seconds(5)) == std::future_status::ready);
        if (lockFree.back())
            other.get();
        else
            other.wait(); // the test fails; do not leave the thread behind
    }

    // One "name|database" text for each signal, at the same position as its result in lockFree.
    std::vector<std::string> names;
    std::vector<bool> lockFree;

private:
    Slot m_slot;
};
} // namespace

// Gives each test a small tracker database, three configured entries and recording hooks in place
// of the program's own. The manager is shared, so whatever SetUp replaces, TearDown must put back.
class PgActivation : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        // The base may skip the test or fail when it has no server. Returning here leaves m_log
        // null, which tells TearDown that no hook was replaced.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_log = std::make_unique<LogCapture>();
        // DROP SCHEMA with CASCADE reports the dropped objects as notices; this setting keeps them
        // out of the test output.
        exec("SET client_min_messages = warning");
        exec("DROP SCHEMA public CASCADE");
        exec("CREATE SCHEMA public");
        // What activation reads of a tracker database.
        exec("CREATE TABLE settings (setting_name character varying(255) NOT NULL, setting_value text)");
        exec("CREATE TABLE lookup_sites (id_site integer PRIMARY KEY, site_abbrev character varying(10) NOT NULL, "
             "site_name character varying(64) NOT NULL)");
        // 400030 is the lowest schema version that VersionChecks expects to count as current, so
        // by default a test starts with nothing to update.
        exec("INSERT INTO settings VALUES ('dbversion-vn4', '400030'), ('global_currency', 'USD')");
        // Together with m_sites these rows cover three cases: 100 agrees with the program, 200 has
        // another abbreviation ("OLD" against "PA"), and 300 is absent from the table.
        exec("INSERT INTO lookup_sites VALUES (100, 'PS', 'PokerStars'), (200, 'OLD', 'Party')");

        const wxString host = wxString::FromUTF8(PgFixture::host());
        writeEntry(0, "Main", host, PgFixture::port());
        writeEntry(1, "Other", host, PgFixture::port());
        // libpq takes a host that is an absolute path as the directory of a Unix socket. No server
        // listens in this temporary directory, so the connection fails without depending on a
        // network.
        writeEntry(2, "Down", m_noServer.path(), 5432);

        // The setter returns the hook it replaces, kept for TearDown. The lambda reads m_sites
        // when it is called, so a test may change the list after SetUp and still have its own
        // sites used.
        m_previousSites = ConnectionManager::setSiteListHook([this] {
            Array<ConnectionManager::site_info> sites;
            for (const ConnectionManager::site_info& site : m_sites)
                sites.add(site);
            return sites;
        });
        m_previousChange = ConnectionManager::setDatabaseChangeHook([this] { ++m_parserResets; });
        // Records the configured name the manager finds for the connection, which shows that the
        // reload ran on the activated database and not merely that it ran.
        m_previousLoad = DataMaintenanceHooks::setLoadLookups([this](SmartPointer<Connection> connection) {
            m_loads.push_back(connection ? utf8(manager().getDatabaseName(connection)) : "<none>");
        });
        m_sites = {{100, "PS", "PokerStars"}, {200, "PA", "Party"}, {300, "WP", "Winner's \\ Poker"}};
    }

    void TearDown() override
    {
        if (m_log)
        {
            ConnectionManager::setSiteListHook(m_previousSites);
            ConnectionManager::setDatabaseChangeHook(m_previousChange);
            DataMaintenanceHooks::setLoadLookups(m_previousLoad);
            // A test may have installed a dialog hook that captures one of its local variables, so
            // it must not survive the test.
            ConnectionManager::setUpdateDialogHook(ConnectionManager::UpdateDialogFn());
            manager().clearConnections(true);
            // If the name stayed set, the next test's unforced activation of "Main" would be taken
            // for a repeat and return early.
            manager().setActiveDatabaseName(wxString());
            m_log.reset();
        }
        PgFixture::TearDown();
    }

    // Reads the table over the fixture's connection, past the manager's settings cache. The key is
    // pasted into the SQL, so it must contain no single quote.
    std::string setting(const std::string& key)
    {
        return scalar("SELECT setting_value FROM settings WHERE setting_name = '" + key + "'");
    }
    // The table has no unique key, so the old row is deleted first; a plain insert would leave two
    // rows for one setting. The manager's cache does not learn of the change.
    void storeSetting(const std::string& key, const std::string& value)
    {
        exec("DELETE FROM settings WHERE setting_name = '" + key + "'");
        exec("INSERT INTO settings VALUES ('" + key + "', '" + value + "')");
    }
    SmartPointer<Connection> take(const wxString& name)
    {
        wxString error;
        SmartPointer<Connection> connection = manager().getConnection(name, error, false);
        // On failure the manager can hand out an EmptyConnection instead of a null pointer, so
        // testing the pointer alone would miss an unreachable server. The check is not fatal: the
        // caller receives the pointer either way.
        EXPECT_TRUE(connection && !dynamic_cast<EmptyConnection*>(connection.get())) << utf8(error);
        return connection;
    }

    std::unique_ptr<LogCapture> m_log;
    // Must live as long as entry 2, whose server setting is this directory's path.
    TestSupport::TempDir m_noServer;
    std::vector<ConnectionManager::site_info> m_sites;
    std::vector<std::string> m_loads;
    int m_parserResets = 0;
    ConnectionManager::SiteListFn m_previousSites;
    ConnectionManager::DatabaseChangeFn m_previousChange;
    DataMaintenanceHooks::LoadLookupsFn m_previousLoad;
};

TEST_F(PgActivation, ActivationLoadsTheDatabaseAndAnnouncesItOutsideTheLock)
{
    ChangeRecorder changes(manager().databaseChanged());
    // Opened and given back at once, so that "Other" has an idle connection for the activation to
    // close. Without it the "0 / 0" at the end would prove nothing.
    SmartPointer<Connection> other = take("Other");
    other.release();

    wxString error;
    ASSERT_TRUE(manager().setActiveDatabase("Main", error, false)) << utf8(error);
    EXPECT_EQ(utf8(manager().getActiveDatabase()), "Main");

    // The signal, once, with the server's database name, while the lock was free.
    EXPECT_EQ(changes.names, std::vector<std::string>{"Main|" + databaseName()});
    EXPECT_EQ(changes.lockFree, std::vector<bool>{true});

    // The settings cache serves the rows as they were read.
    exec("UPDATE settings SET setting_value = 'EUR' WHERE setting_name = 'global_currency'");
    // The table already says EUR, so USD can only come from the rows read during activation. The
    // empty default would show up if the setting had not been cached at all.
    EXPECT_EQ(utf8(manager().getSetting("Main", "global_currency", "")), "USD");
    EXPECT_TRUE(m_log->has("ConnectionManager", "Database Version: 400030"));

    // Lookups reloaded on the database's connection, the parsers' cache reset.
    EXPECT_EQ(m_loads, std::vector<std::string>{"Main"});
    EXPECT_EQ(m_parserResets, 1);

    // The site table: the missing site added (its quote and backslash intact), the
    // changed abbreviation written, the rest untouched.
    EXPECT_EQ(scalar("SELECT string_agg(id_site || '=' || site_abbrev || '=' || site_name, ';' ORDER BY id_site) "
                     "FROM lookup_sites"),
              "100=PS=PokerStars;200=PA=Party;300=WP=Winner's \\ Poker");

    // The activating connection and three more stay pooled, idle; other databases'
    // idle connections are gone.
    EXPECT_EQ(utf8(manager().numConnectionsDisplay("Main")), "4 / 4");
    EXPECT_EQ(utf8(manager().numConnectionsDisplay("Other")), "0 / 0");
}

TEST_F(PgActivation, RepeatsOnlyWhenForced)
{
    ChangeRecorder changes(manager().databaseChanged());
    wxString error;
    ASSERT_TRUE(manager().setActiveDatabase("Main", error, false)) << utf8(error);
    // Serves as a marker: the row comes back only if the site table is brought in line again. It
    // stays away after the unforced repeat and returns after the forced one.
    exec("DELETE FROM lookup_sites WHERE id_site = 300");

    // An unforced repeat counts as success although it does nothing: the signal and the lookup
    // reload both stay at one.
    EXPECT_TRUE(manager().setActiveDatabase("Main", error, false));
    EXPECT_EQ(changes.names.size(), 1u);
    EXPECT_EQ(m_loads.size(), 1u);
    EXPECT_EQ(scalar("SELECT count(*) FROM lookup_sites WHERE id_site = 300"), "0");

    EXPECT_TRUE(manager().setActiveDatabase("Main", error, true)) << utf8(error);
    EXPECT_EQ(changes.names.size(), 2u);
    EXPECT_EQ(m_loads.size(), 2u);
    EXPECT_EQ(scalar("SELECT count(*) FROM lookup_sites WHERE id_site = 300"), "1");
}

TEST_F(PgActivation, UnreachableDatabaseFailsWithAReasonAndIsStillNamed)
{
    ChangeRecorder changes(manager().databaseChanged());
    wxString error;
    EXPECT_FALSE(manager().setActiveDatabase("Down", error, false));
    EXPECT_FALSE(error.empty());
    // The name is taken over even though the connection failed, while the signal, the lookup
    // reload and the parser reset are all left out.
    EXPECT_EQ(utf8(manager().getActiveDatabase()), "Down");
    EXPECT_TRUE(changes.names.empty());
    EXPECT_TRUE(m_log->has("ConnectionManager", "Unable to connect to database.  Reason: "));
    EXPECT_TRUE(m_loads.empty());
    EXPECT_EQ(m_parserResets, 0);
}

TEST_F(PgActivation, SiteFailuresDoNotStopTheActivation)
{
    // Without the table the site step cannot even read its rows. That failure is only logged; the
    // activation still returns true and sends its signal.
    exec("DROP TABLE lookup_sites");
    ChangeRecorder changes(manager().databaseChanged());
    wxString error;
    EXPECT_TRUE(manager().setActiveDatabase("Main", error, false));
    EXPECT_TRUE(m_log->has("ConnectionManager", "Unable to load sites. Reason: "));
    EXPECT_EQ(changes.names.size(), 1u);
}

TEST_F(PgActivation, VersionChecks)
{
    wxString error;
    SmartPointer<Connection> connection = take("Main");
    // Each version is tested on both sides of its limit: 400029 and 400030 for the schema, 400001
    // and 400002 for live statistics, 400002 and 400003 for the cache functions. The hexadecimal
    // live value 0x61a9c is 400028, above that limit, yet it must not pass as current; only the
    // schema check accepts that notation.
    const struct
    {
        const char* key;
        const char* value; // nullptr: no row
        bool current;
    } cases[] = {
        {"dbversion-vn4", "400029", false},           {"dbversion-vn4", "400030", true},
        {"dbversion-vn4", nullptr, false},            {"dbversion-vn4", "garbage", false},
        {"dbversion-vn4", "0x61a9e", true}, // automatic base: 400030 in hexadecimal
        {"dbversion-vn4-live", "400001", false},      {"dbversion-vn4-live", "400002", true},
        {"dbversion-vn4-live", "0x61a9c", false},     {"dbversion-vn4-live", nullptr, false},
        {"dbversion-vn4-cachefuncs", "400002", false}, {"dbversion-vn4-cachefuncs", "400003", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + "=" + (c.value ? c.value : "<none>"));
        // Removes the row left by the previous case, so a null value really means that there is no
        // row. The connection stays the same throughout, so the checks must read the table anew
        // each time.
        exec(std::string("DELETE FROM settings WHERE setting_name = '") + c.key + "'");
        if (c.value)
            storeSetting(c.key, c.value);
        const std::string key = c.key;
        // A key other than the first two falls through to the cache function check, so a new kind
        // of version in the table needs its own branch here.
        const bool current = key == "dbversion-vn4"        ? manager().updatedDatabase(connection)
                             : key == "dbversion-vn4-live" ? manager().updatedLiveStats(connection)
                                                           : manager().updatedCacheFuncs(connection);
        EXPECT_EQ(current, c.current);
    }

    // Connections other than PostgreSQL's need no update.
    SmartPointer<Connection> none(new EmptyConnection("Unable to connect to database: x"));
    EXPECT_TRUE(manager().updatedDatabase(none));
    EXPECT_TRUE(manager().updatedLiveStats(none));
    EXPECT_TRUE(manager().updatedCacheFuncs(none));
}

TEST_F(PgActivation, SchemaUpdateGoesThroughTheDialogAndEmptiesTheCache)
{
    wxString error;
    ASSERT_TRUE(manager().setActiveDatabase("Main", error, false)) << utf8(error);
    // Lowered only after the activation, which has by then cached the settings, including USD as
    // the currency. The change to EUR below can then tell a cached answer from a fresh one.
    storeSetting("dbversion-vn4", "400027");
    SmartPointer<Connection> connection = take("Main");

    int opened = 0;
    // The returned text is the outcome: when it is not empty, updateDatabase passes it on as its
    // error and returns false. The autoClose flag is the third argument of updateDatabase.
    ConnectionManager::setUpdateDialogHook([&opened](SmartPointer<Connection>&, bool autoClose) {
        ++opened;
        EXPECT_TRUE(autoClose);
        return wxString("step failed");
    });
    exec("UPDATE settings SET setting_value = 'EUR' WHERE setting_name = 'global_currency'");
    EXPECT_FALSE(manager().updateDatabase(connection, error, true));
    EXPECT_EQ(utf8(error), "step failed");
    EXPECT_EQ(opened, 1);
    // The cache was emptied: the next read goes to the table.
    EXPECT_EQ(utf8(manager().getSetting("Main", "global_currency", "")), "EUR");

    // A current database opens nothing.
    storeSetting("dbversion-vn4", "400030");
    error.clear();
    EXPECT_TRUE(manager().updateDatabase(connection, error, true));
    EXPECT_EQ(opened, 1);
}

TEST_F(PgActivation, SchemaUpdateWithoutTheDialogRunsTheDriver)
{
    storeSetting("dbversion-vn4", "400027");
    // Marks the live statistics as current, so that part of the update has nothing to do and the
    // test rests on the schema steps.
    storeSetting("dbversion-vn4-live", "400002");
    PostgresConnection::setUpdateStep(400027, [](PostgresConnection& connection, bool&, wxString& error) {
        return connection.updateStepFrame("updateFrom400027", {}, 400028, error);
    });
    ConnectionManager::setUpdateDialogHook(ConnectionManager::UpdateDialogFn());
    wxString error;
    const bool updated = manager().updateDatabase("Main", error, true);
    // The step table is static and TearDown does not restore it, so the replacement is removed
    // right after the call, before the result is checked.
    PostgresConnection::setUpdateStep(400027, PostgresConnection::UpdateStepFn());
    EXPECT_TRUE(updated) << utf8(error);
    EXPECT_EQ(setting("dbversion-vn4"), "400030");
    EXPECT_FALSE(manager().isUpdating());
}

TEST_F(PgActivation, UpdatesByNameOfAnUnreachableDatabaseSucceed)
{
    wxString error;
    // An update by name is not reported as failed when the server cannot be reached; a caller
    // cannot take true to mean that the schema is current.
    EXPECT_TRUE(manager().updateDatabase("Down", error, true));
}

TEST_F(PgActivation, FailedLiveStatisticsUpdateIsAFailureWithAReason)
{
    ScriptFolder scripts; // no live schema script: the update cannot run
    storeSetting("dbversion-vn4-live", "400001");
    SmartPointer<Connection> connection = take("Main");
    wxString error;
    EXPECT_FALSE(manager().updateLiveStats(connection, error));
    EXPECT_FALSE(error.empty());
    error.clear();
    // The schema version is still 400030, so the failure of the whole update comes from the live
    // statistics part.
    EXPECT_FALSE(manager().updateDatabase("Main", error, true));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(m_log->has("ConnectionManager", "Error: updateLiveStats: "));
}

TEST_F(PgActivation, RenameKeepsTheActiveConnectionsUnderTheNewName)
{
    wxString error;
    ASSERT_TRUE(manager().setActiveDatabase("Main", error, false)) << utf8(error);
    // Held across the rename, to show that a connection in use follows to the new name just as the
    // idle ones do.
    SmartPointer<Connection> held = take("Main");
    SmartPointer<Connection> other = take("Other");
    other.release();

    EXPECT_TRUE(manager().renameActiveDatabase("Renamed"));
    EXPECT_EQ(utf8(manager().getActiveDatabase()), "Renamed");
    EXPECT_EQ(utf8(manager().getDatabaseName(held)), "Renamed");
    EXPECT_EQ(utf8(manager().numConnectionsDisplay("Main")), "0 / 0");
    EXPECT_EQ(utf8(manager().numConnectionsDisplay("Other")), "0 / 0");
    // With one connection held the display reads "4 / 5", against the "4 / 4" that follows an
    // activation with none in use.
    EXPECT_EQ(utf8(manager().numConnectionsDisplay("Renamed")), "4 / 5");
}

TEST_F(PgActivation, SizeOfADatabase)
{
    const std::string size = utf8(manager().getSize("Main"));
    EXPECT_FALSE(size.empty());
    // "error" and "unknown" are texts getSize gives instead of a size, so a check for non-empty
    // text alone would accept a failure.
    EXPECT_NE(size, "error");
    EXPECT_NE(size, "unknown");
    // The null connection of an unreachable server has no size to tell.
    EXPECT_EQ(utf8(manager().getSize("Down")), "unknown");
}

// A database made by the program itself, from the shipped scripts, activated and
// checked as the main window does after every activation.
TEST_F(PgActivation, DatabaseCreatedByTheProgramIsCurrentOnActivation)
{
    const std::string name = databaseName() + "_made";
    // Creation looks for its scripts below the application directory. It points at the source tree
    // for this one call and is restored before the assertion, which could otherwise leave the test
    // with the change in place.
    const wxString previous = Options::getAppDirectory();
    Options::setAppDirectory(VN_SOURCE_DIR);
    wxString error;
    const bool created = PostgresConnection::createDatabase(
        wxString::FromUTF8(name), wxString::FromUTF8(host()), port(), wxString::FromUTF8(user()),
        wxString::FromUTF8(password()), error);
    Options::setAppDirectory(previous);
    ASSERT_TRUE(created) << utf8(error);

    // Filled in by hand because writeEntry always uses the fixture's own database name. Index 3
    // follows the three entries made in SetUp.
    DatabaseOptions::name(3, "Made");
    DatabaseOptions::type(3, "postgres");
    DatabaseOptions::postgresDatabase(3, wxString::FromUTF8(name));
    DatabaseOptions::postgresServer(3, wxString::FromUTF8(host()));
    DatabaseOptions::postgresPort(3, port());
    DatabaseOptions::postgresUser(3, wxString::FromUTF8(user()));
    DatabaseOptions::postgresPassword(3, wxString::FromUTF8(password()));
    // A site of the test's own, with a quote in its name, so finding it in lookup_sites shows that
    // the activation added it to the freshly created table.
    m_sites = {{9990, "ZZ", "Test's Room"}};

    ChangeRecorder changes(manager().databaseChanged());
    error.clear();
    ASSERT_TRUE(manager().setActiveDatabase("Made", error, false)) << utf8(error);
    EXPECT_EQ(changes.names, std::vector<std::string>{"Made|" + name});
    EXPECT_EQ(utf8(manager().getSetting("Made", "dbversion-vn4", "")), "400030");
    // A UUID in text form has 32 hexadecimal digits and 4 hyphens, 36 characters in all.
    EXPECT_EQ(manager().getSetting("Made", "db-id", "").length(), 36u);
    EXPECT_TRUE(m_log->has("ConnectionManager", "Database Version: 400030"));

    {
        // The inner block gives the connection and the result back before the database is dropped;
        // PostgreSQL refuses to drop a database that still has other sessions.
        SmartPointer<Connection> connection = take("Made");
        EXPECT_TRUE(manager().updatedDatabase(connection));
        EXPECT_TRUE(manager().updatedLiveStats(connection));
        EXPECT_TRUE(manager().updatedCacheFuncs(connection));
        SmartPointer<ResultSet> rows =
            connection->execute("SELECT site_abbrev || '=' || site_name FROM lookup_sites WHERE id_site = 9990;");
        ASSERT_TRUE(rows && rows->next());
        EXPECT_EQ(utf8(rows->getString(0)), "ZZ=Test's Room");
    }

    // Moves the active name away from "Made" before that database is destroyed. Only the name is
    // set here; no activation of "Main" is asked for.
    manager().setActiveDatabaseName("Main");
    error.clear();
    EXPECT_TRUE(manager().destroyDatabase("Made", error)) << utf8(error);
    DatabaseOptions::removeDatabase(3);
}
