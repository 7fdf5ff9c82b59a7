/*
 * Lists the databases of one PostgreSQL server on a worker thread and tells what kind each one is.
 * Entry guards load, which reads the catalogue, opens the databases in turn and tries an ordered
 * list of kinds on each. Two static builders supply that list, the longer one extending the
 * shorter, and pair a schema test with a function that describes a match. Results land in three
 * parallel lists plus an error text, ready once the finished flag is set. A stop request is polled
 * between steps, so a connection attempt or query already running is not interrupted.
 */
#include "Gui/Database/PostgresPickerLoader.h"

#include <exception>

#include "Core/Array.h"
#include "Core/Log.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Database/PostgresConnection.h"

// The clones keep the worker from sharing string buffers with the caller's thread. A joinable
// wxThread does not delete itself, so the owner has to wait for it and then destroy it.
PostgresPickerLoader::PostgresPickerLoader(const wxString& server, int port, const wxString& user,
                                           const wxString& password, std::vector<Kind> kinds)
    : wxThread(wxTHREAD_JOINABLE)
    , m_server(server.Clone())
    , m_port(port)
    , m_user(user.Clone())
    , m_password(password.Clone())
    , m_kinds(std::move(kinds))
{
}

std::vector<PostgresPickerLoader::Kind> PostgresPickerLoader::programKinds()
{
    // The description of a current database is the name of the entry that uses it.
    auto entryName = [](const wxString& database) {
        const int count = DatabaseOptions::indexMax();
        for (int i = 0; i < count; ++i)
        {
            // The first entry that uses the database wins; without a match the description is
            // empty. This runs on the worker thread, because load calls it.
            if (DatabaseOptions::postgresDatabase(i) == database)
                return DatabaseOptions::name(i);
        }
        return wxString();
    };
    auto oldName = [](const wxString& database) {
        Array<wxString> names;
        Array<wxString> databases;
        DatabaseOptions::vn2PostgresDatabases(names, databases);
        // Stopping at the shorter list keeps both index reads in range.
        for (int i = 0; i < databases.getCount() && i < names.getCount(); ++i)
        {
            if (databases[i] == database)
                return names[i];
        }
        return wxString();
    };
    return {
        {"VN2", [](PostgresConnection& c) { return c.isVN2Database(); }, oldName},
        {"VN3", [](PostgresConnection& c) { return c.isVN3Database(); }, entryName},
        {"VN4", [](PostgresConnection& c) { return c.isVN4Database(); }, entryName},
    };
}

std::vector<PostgresPickerLoader::Kind> PostgresPickerLoader::conversionKinds()
{
    std::vector<Kind> kinds = programKinds();
    auto ownName = [](const wxString& database) { return database; };
    kinds.push_back({"HM1", [](PostgresConnection& c) { return c.isHM1Database(); }, ownName});
    kinds.push_back({"HM2", [](PostgresConnection& c) { return c.isHM2Database(); }, ownName});
    kinds.push_back({"H2N", [](PostgresConnection& c) { return c.isH2NDatabase(); }, ownName});
    return kinds;
}

wxThread::ExitCode PostgresPickerLoader::Entry()
{
    _vnThreadInitialize("PostgresPickerLoader");
    logMessage("PostgresPickerLoader::Entry", "Beginning thread.");
    try
    {
        load();
    }
    catch (const std::exception& failure)
    {
        error = wxString::FromUTF8(failure.what());
    }
    catch (...)
    {
        error = "Unknown exception occurred.";
    }
    _vnThreadShutdown("PostgresPickerLoader");
    // Set last, after both catch blocks, so that a failed or stopped run also reports its end and
    // nothing is written to the results afterwards.
    finished = true;
    return nullptr;
}

void PostgresPickerLoader::load()
{
    PostgresConnection maintenance;
    if (!maintenance.connect("postgres", m_server, m_port, m_user, m_password, error) &&
        !maintenance.connect("template1", m_server, m_port, m_user, m_password, error))
        return;
    if (stopRequested)
        return;
    // Drops the text that a failed attempt on "postgres" may have left before "template1" opened.
    error.clear();
    // The catalogue in the order the databases were made: the heap's own order changes
    // whenever the server rewrites a row of it.
    SmartPointer<ResultSet> result =
        maintenance.execute("SELECT datname FROM pg_catalog.pg_database ORDER BY oid;", error, nullptr);
    if (!result || stopRequested)
        return;
    std::vector<wxString> catalogue;
    while (result->next())
        catalogue.push_back(result->getString(0));
    result = SmartPointer<ResultSet>();
    maintenance.disconnect();

    // The index is unsigned, so it is tested before it is decremented: three names are visited as
    // 2, 1, 0.
    for (size_t i = catalogue.size(); i-- > 0;)
    {
        if (stopRequested)
            return;
        const wxString& name = catalogue[i];
        if (name.StartsWith("template") || name == "postgres")
            continue;
        PostgresConnection connection;
        // One database that does not open is passed over without turning the whole run into an
        // error.
        wxString ignored;
        if (!connection.connect(name, m_server, m_port, m_user, m_password, ignored))
            continue;
        if (stopRequested)
            return;
        wxString kind = "???";
        wxString description;
        for (const Kind& candidate : m_kinds)
        {
            if (candidate.test(connection))
            {
                kind = candidate.name;
                description = candidate.describe ? candidate.describe(name) : wxString();
                break;
            }
        }
        connection.disconnect();
        // The three lists grow together, so one index addresses the same database in each.
        kinds.push_back(kind);
        names.push_back(name);
        descriptions.push_back(description);
    }
}
