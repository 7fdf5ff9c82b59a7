#pragma once

// A tracker database for the import writer's tests: the suite's database emptied and loaded
// from the shipped schema script, configured as the active database
// "Main" in a user folder of the test's own (with the program log on). Writers obtained
// through acquire() are released after the test.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/PostgresConnection.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "Support/LoggedUserFolder.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

// Reaches the run's private state that the writer's tests need to set or read.
class HandHistoryDatabaseImportTestAccess
{
public:
    static void setWriter(HandHistoryDatabaseImport& run, int index, HandHistoryDatabaseImport::DatabaseVariables* w)
    {
        run.writers[index] = w;
    }
    static void setStored(HandHistoryDatabaseImport& run, int stored)
    {
        run.storedInRun = stored;
        run.importedToReport = stored;
    }
    // Appends a busy connection entry whose current connection runs an operation already.
    static void addBusyEntry(HandHistoryDatabaseImport& run, SmartPointer<Connection> connection,
                             const std::vector<HandHistoryDatabaseImport::pending_write>& pending)
    {
        HandHistoryDatabaseImport::dbconn entry;
        entry.played = entry.observed = entry.current = connection;
        entry.busy = true;
        for (const auto& write : pending)
            entry.pending.add(write);
        run.connections.add(entry);
    }
    // Puts a batch in flight on the connection: its hand numbers with their ids.
    static void addFlight(HandHistoryDatabaseImport& run, const Connection* connection,
                          const std::vector<std::pair<wxString, int>>& hands)
    {
        HandHistoryDatabaseImport::batch_flight& flight = run.batchHands[connection];
        flight = HandHistoryDatabaseImport::batch_flight();
        for (const auto& hand : hands)
        {
            flight.hands.add(hand.first);
            flight.handIds.push_back(hand.second);
        }
    }
    static bool anyBusy(HandHistoryDatabaseImport& run)
    {
        for (int i = 0; i < run.connections.getCount(); ++i)
        {
            if (run.connections[i].busy)
                return true;
        }
        return false;
    }
    static void clearEntries(HandHistoryDatabaseImport& run) { run.connections = Array<HandHistoryDatabaseImport::dbconn>(); }
    static int importedToReport(HandHistoryDatabaseImport& run) { return run.importedToReport; }
    static void clearErrors(HandHistoryDatabaseImport& run) { run.errors = Array<wxString>(); }
    static int storedInRun(HandHistoryDatabaseImport& run) { return run.storedInRun; }
    // Waits until the cache updates the run asked for have run, and takes their outcome.
    static void settleCacheUpdates(HandHistoryDatabaseImport& run) { run.settleCacheUpdates(true); }
    static void endCacheWorkers(HandHistoryDatabaseImport& run) { run.endCacheWorkers(); }
    static std::vector<std::string> errors(HandHistoryDatabaseImport& run)
    {
        std::vector<std::string> out;
        for (int i = 0; i < run.errors.getCount(); ++i)
            out.push_back(std::string(run.errors[i].utf8_str().data()));
        return out;
    }
};

// The statistics cache of the configured database as the program's database creation makes
// it, for the catalogue loaded at the time: the import writer updates it after every batch.
// The error text, empty on success.
inline std::string makeProgramCache(const wxString& name)
{
    const wxString app = Options::getAppDirectory();
    Options::setAppDirectory(VN_SOURCE_DIR);
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(name, error, "makeProgramCache", true);
    const bool made = connection && PostgresConnection::createCache(connection, error);
    connection.release();
    Options::setAppDirectory(app);
    return made ? std::string() : error.utf8_string() + " (" + name.utf8_string() + ")";
}

class ImportWriterFixture : public PgFixture
{
protected:
    using DatabaseVariables = HandHistoryDatabaseImport::DatabaseVariables;

    static ConnectionManager& manager() { return *ConnectionManager::inst(); }
    static std::string utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

    static void writeEntry(int index, const wxString& name, const wxString& server, int port)
    {
        DatabaseOptions::name(index, name);
        DatabaseOptions::type(index, "postgres");
        DatabaseOptions::postgresDatabase(index, wxString::FromUTF8(databaseName()));
        DatabaseOptions::postgresServer(index, server);
        DatabaseOptions::postgresPort(index, port);
        DatabaseOptions::postgresUser(index, wxString::FromUTF8(user()));
        DatabaseOptions::postgresPassword(index, wxString::FromUTF8(password()));
    }

    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        loadShippedSchema();
        if (HasFatalFailure())
            return;
        writeEntry(0, "Main", wxString::FromUTF8(host()), port());
        // A server that is not there: a folder without a socket.
        writeEntry(1, "Down", m_noServer.path(), 5432);
        manager().setActiveDatabaseName("Main");
        makeCache();
        if (HasFatalFailure())
            return;
        m_run = SmartPointer<HandHistoryDatabaseImport>(new HandHistoryDatabaseImport(false));
    }

    // The program's statistics cache of the database, made again after a test loads the
    // schema afresh.
    void makeCache(const wxString& name = "Main") { ASSERT_EQ(makeProgramCache(name), ""); }

    void TearDown() override
    {
        if (m_user)
        {
            for (DatabaseVariables* writer : m_held)
                DatabaseVariables::release(writer, m_run);
            m_held.clear();
            m_run.release();
            manager().clearConnections(true);
            manager().setActiveDatabaseName(wxString());
            m_user.reset();
        }
        PgFixture::TearDown();
    }

    // The writer of "Main" (or the given name), released after the test.
    DatabaseVariables* acquire(const wxString& name = "Main")
    {
        DatabaseVariables* writer = DatabaseVariables::get(name, m_run, false);
        if (writer)
            m_held.push_back(writer);
        return writer;
    }
    // Releases a writer acquire() gave before the test ends.
    void releaseHeld(DatabaseVariables* writer)
    {
        for (auto it = m_held.begin(); it != m_held.end(); ++it)
        {
            if (*it == writer)
            {
                m_held.erase(it);
                DatabaseVariables::release(writer, m_run);
                return;
            }
        }
    }

    int count(const std::string& table) { return std::atoi(scalar("SELECT count(*) FROM " + table).c_str()); }

    static HandHistoryDatabase::hand_info hand(const wxString& game, const wxString& tourneyNo = wxString())
    {
        HandHistoryDatabase::hand_info h;
        h.game = game;
        h.tourney_number = tourneyNo;
        h.table_type = tourneyNo.IsEmpty() ? "Cash" : "Tournament";
        return h;
    }

    std::vector<wxString> logged(const wxString& component) const { return m_user->logged(component); }
    bool loggedHas(const wxString& component, const wxString& text) const
    {
        for (const wxString& line : logged(component))
        {
            if (line.Contains(text))
                return true;
        }
        return false;
    }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    TestSupport::TempDir m_noServer;
    SmartPointer<HandHistoryDatabaseImport> m_run;
    std::vector<DatabaseVariables*> m_held;
};
