// Questions about a database or a server that change nothing: which tracker a database
// belongs to, whether a configured database opens, sizes, the server's data folder and
// version, the port of a connection; and the start of the local servers that are not
// running, used after a lost connection.
#include <exception>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/Log.h"
#include "Core/TextEscapes.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresService.h"

namespace
{
const char* const kComponent = "PostgresConnection";

// One kind probe: the number of the listed row types present equals the number listed.
bool probe(PostgresConnection& connection, const char* names, int required)
{
    // The error stays local: a query that fails answers false, just like a database of another
    // kind.
    wxString error;
    // The names go into the statement as they are, so they must be quoted literals separated by
    // commas, and required must equal their number.
    SmartPointer<ResultSet> result = connection.execute(
        wxString("SELECT count(*) FROM pg_catalog.pg_type WHERE typname in (") + names + ");", error, nullptr);
    if (!result || !result->next())
        return false;
    return result->getInt(0) == required;
}
} // namespace

bool PostgresConnection::isVN4Database()
{
    // The two cash_ names tell this kind from the VN3 probe, which asks for holdem_ names instead;
    // lookup_hole_cards is in both lists and decides nothing alone.
    return probe(*this, "'cash_hand_summary', 'cash_hand_player_statistics', 'lookup_hole_cards'", 3);
}

bool PostgresConnection::isVN3Database()
{
    return probe(*this, "'holdem_hand_summary', 'holdem_hand_player_statistics', 'lookup_hole_cards'", 3);
}

bool PostgresConnection::isVN2Database()
{
    return probe(*this, "'game', 'game_players', 'session', 'poker_sites', 'tourney_game'", 5);
}

bool PostgresConnection::isHM1Database()
{
    // 'handhistories' is also in the HM2 list, so it takes the other four names to tell the two
    // kinds apart.
    return probe(*this, "'playervsplayer', 'postflopactions', 'optimizedplayers', 'hemplayernotes', 'handhistories'",
                 5);
}

bool PostgresConnection::isHM2Database()
{
    return probe(*this, "'error_hands', 'hand_markings', 'hand_notes', 'tourneysummaries', 'handhistories'", 5);
}

bool PostgresConnection::isH2NDatabase()
{
    return probe(*this, "'handhistory', 'tournament_summaries', 'heroes', 'filter_groups_ids', 'player_pdi'", 5);
}

int PostgresConnection::getPort()
{
    return m_serverPort;
}

// The same probe on a connection of its own. False means either that the database did not open or
// that it is of another kind; the probe itself writes nothing to error.
bool PostgresConnection::isVN4Database(const wxString& database, const wxString& server, int port,
                                       const wxString& user, const wxString& password, wxString& error)
{
    try
    {
        PostgresConnection connection;
        if (!connection.connect(database, server, port, user, password, error))
            return false;
        const bool ok = connection.isVN4Database();
        connection.disconnect();
        return ok;
    }
    catch (const std::exception& e)
    {
        error = wxString::FromUTF8(e.what());
        return false;
    }
}

// True says only that the configured database could be opened; its kind and schema version are not
// checked. The reason for a failure goes to the log, not to the caller.
bool PostgresConnection::isDatabaseValid(const wxString& name)
{
    try
    {
        PostgresConnection connection;
        wxString error;
        if (connection.connect(name, error))
        {
            connection.disconnect();
            return true;
        }
        logMessage(kComponent, "Database not valid: " + error);
        return false;
    }
    catch (const std::exception& e)
    {
        logMessage(kComponent, "Database not valid: " + wxString::FromUTF8(e.what()));
        return false;
    }
}

// Tries the parameters on the caller's own connection object and closes it again after a success,
// so the caller must connect anew before using it.
bool PostgresConnection::isDatabaseValid(SmartPointer<Connection> connection, const wxString& database,
                                         const wxString& server, int port, const wxString& user,
                                         const wxString& password, wxString& error)
{
    // The cast gives null for a null pointer as well as for another kind of connection, and both
    // are answered with the same error.
    PostgresConnection* postgres = dynamic_cast<PostgresConnection*>(connection.get());
    if (!postgres)
    {
        error = "Not a PostgreSQL connection";
        return false;
    }
    try
    {
        const bool ok = postgres->connect(database, server, port, user, password, error);
        if (ok)
            postgres->disconnect();
        return ok;
    }
    catch (const std::exception& e)
    {
        error = wxString::FromUTF8(e.what());
        return false;
    }
}

// Looks the name up among the configured databases and asks with that entry's parameters. For an
// unknown name the message itself is the returned text, so the result is meant for display.
wxString PostgresConnection::getSize(const wxString& name, bool pretty)
{
    const int index = DatabaseOptions::indexFromName(name);
    if (index < 0)
        return "No configuration found for database: " + name;
    wxString error;
    return getSize(DatabaseOptions::postgresDatabase(index), DatabaseOptions::postgresServer(index),
                   DatabaseOptions::postgresPort(index), DatabaseOptions::postgresUser(index),
                   DatabaseOptions::postgresPassword(index), error, pretty);
}

// Asks from the "postgres" database, so no session is opened on the measured one. A failure gives
// an empty text with the reason in error.
wxString PostgresConnection::getSize(const wxString& database, const wxString& server, int port,
                                     const wxString& user, const wxString& password, wxString& error, bool pretty)
{
    try
    {
        PostgresConnection connection;
        if (!connection.connect("postgres", server, port, user, password, error))
            return wxString();
        // An escape-string literal reads the same whatever the server's
        // standard_conforming_strings says.
        const wxString size = "pg_database_size(E'" + vnxSqlSafe(database) + "')";
        // With pretty the server picks the unit, as in "12 MB"; without it the result is the bare
        // number of bytes in digits.
        SmartPointer<ResultSet> result = connection.execute(
            "SELECT " + (pretty ? "pg_size_pretty(" + size + ")" : "CAST(" + size + " AS text)") + ";", error,
            nullptr);
        wxString text;
        if (result && result->next())
            text = result->getString(0);
        // The result is let go before the connection it came from is closed.
        result = SmartPointer<ResultSet>();
        connection.disconnect();
        return text;
    }
    catch (const std::exception& e)
    {
        error = wxString::FromUTF8(e.what());
        return wxString();
    }
}

// Asks the default server from the options, not the server of a particular database. The setting
// is readable only by privileged users, so an ordinary account gets an empty path, the same answer
// as for a server that cannot be reached.
wxString PostgresConnection::getDataPath()
{
    try
    {
        PostgresConnection connection;
        wxString error;
        if (!connection.connect("postgres", DatabaseOptions::defaultPostgresServer(),
                                DatabaseOptions::defaultPostgresPort(), DatabaseOptions::defaultPostgresUser(),
                                DatabaseOptions::defaultPostgresPassword(), error))
            return wxString();
        SmartPointer<ResultSet> result = connection.execute("SHOW data_directory;", error, nullptr);
        wxString path;
        if (result && result->next())
            path = result->getString(0);
        result = SmartPointer<ResultSet>();
        connection.disconnect();
        return path;
    }
    catch (const std::exception&)
    {
        return wxString();
    }
}

wxString PostgresConnection::versionText(int version)
{
    // Up to 9.x a version has three parts, two digits each: 90603 gives 9.6.3. From 10 on it has
    // two: 150004 gives 15.4.
    if (version < 100000)
        return wxString::Format("%d.%d.%d", version / 10000, version / 100 % 100, version % 100);
    return wxString::Format("%d.%d", version / 10000, version % 1000);
}

wxString PostgresConnection::getVersion(SmartPointer<Connection> connection)
{
    // Without a connection the number is 0, which comes out as "0.0.0".
    return versionText(connection ? connection->version() : 0);
}

// Goes through the local services and starts those that are not running. One that fails does not
// stop the others, and the result is true only if no start failed; when all are running already,
// that is true with started left false.
bool PostgresConnection::startService(wxString& error, bool* started)
{
    error.clear();
    if (started)
        *started = false;
    // Held from the count to the last start, so that code taking the same lock cannot change the
    // list while it is walked by index.
    std::lock_guard<std::recursive_mutex> lock(PostgresService::m_services_cs);
    const int count = PostgresService::getPostgresServiceCount();
    if (count == 0)
    {
        error = "No local PostgreSQL Services Found";
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        const PostgresService service = PostgresService::getPostgresService(i);
        if (service.isRunning())
            continue;
        // Set before the attempt, so it tells that a start was tried, not that it worked.
        if (started)
            *started = true;
        const wxString version = service.getVersionString();
        logMessage(kComponent, "StartService: Starting: v" + version);
        if (!service.startService(nullptr))
        {
            // Several failures are joined into one text: "Failed to start service v9.6; Failed to
            // start service v13".
            if (!error.empty())
                error += "; ";
            error += "Failed to start service v" + version;
        }
    }
    return error.empty();
}
