// The operations on a PostgreSQL server as a whole: testing a server's parameters,
// creating a bare or a complete tracker database, the database's unique id, and dropping
// a database. Each opens its own connections, outside the pool, and closes them again.
#include <exception>

#include <libpq-fe.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/DateFunctions.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/GeneralOptions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Database/PostgresConnection.h"
#include "Database/Stats/StatManager.h"

namespace
{
const char* const kComponent = "PostgresConnection";

// Makes a name usable as an SQL identifier: my"db becomes "my""db", so a quote inside cannot end
// the identifier. Quoting also keeps capitals, which the server would otherwise fold to lower
// case.
wxString quotedIdentifier(const wxString& name)
{
    wxString quoted = name;
    quoted.Replace("\"", "\"\"");
    return "\"" + quoted + "\"";
}

// Opens the server's maintenance database: "postgres", else "template1". A refused
// password is said as such: the second attempt would only meet the server marked as not
// answering by the first, and send the user to restart a server that is running.
bool connectMaintenance(PostgresConnection& connection, const wxString& server, int port, const wxString& user,
                        const wxString& password, wxString& error)
{
    if (connection.connect("postgres", server, port, user, password, error))
        return true;
    if (error.Contains("password authentication failed"))
    {
        error = "The server refused the password of user \"" + user + "\". Check the password and try again.";
        return false;
    }
    return connection.connect("template1", server, port, user, password, error);
}

// The clean-up drop inside the creation paths: no error text, result ignored.
void dropQuietly(Connection& maintenance, const wxString& name)
{
    // DROP DATABASE fails while any session is on that database, so callers close their own
    // connection to it before they come here.
    wxString ignored;
    maintenance.execute("DROP DATABASE " + quotedIdentifier(name) + ";", ignored, nullptr);
}

// The server's NOTICE lines while the schema is made ("table does not exist, skipping"):
// libpq would print them on the terminal, where no user looks; they belong in the log.
void logNotice(void*, const char* message)
{
    wxString text = wxString::FromUTF8(message ? message : "");
    // libpq ends its notices with a line break; trimming removes it, and a notice that is blank
    // after that is not logged.
    text.Trim();
    if (!text.empty())
        logMessage(kComponent, text);
}

// The processor belongs to the libpq handle, so this has to be called after connect; with no
// handle it does nothing.
void noticesToLog(const PostgresConnection& connection)
{
    if (PGconn* handle = connection.handle())
        PQsetNoticeProcessor(handle, logNotice, nullptr);
}

// Runs one script of the data folder on the connection; false with the reason in error.
bool runScript(Connection& connection, const wxString& script, wxString& error)
{
    // Clears what an earlier step left, so that a text found in error afterwards belongs to this
    // script.
    error.clear();
    return !connection.execute(script, error, nullptr).isNull();
}
} // namespace

// Succeeds only if the "postgres" database itself opens with these parameters; unlike the creation
// paths it does not fall back to "template1". An exception is turned into the error text.
bool PostgresConnection::testParams(const wxString& server, int port, const wxString& user,
                                    const wxString& password, wxString& error)
{
    try
    {
        PostgresConnection connection;
        const bool ok = connection.connect("postgres", server, port, user, password, error);
        connection.disconnect();
        return ok;
    }
    catch (const std::exception& e)
    {
        error = wxString::FromUTF8(e.what());
        return false;
    }
}

// Makes a database with its owner and locale settings but no tables. CREATE DATABASE has to be
// sent from a session on some existing database, hence the maintenance connection.
bool PostgresConnection::createEmptyDatabase(const wxString& name, const wxString& server, int port,
                                             const wxString& user, const wxString& password, wxString& error)
{
    try
    {
        PostgresConnection maintenance;
        if (!connectMaintenance(maintenance, server, port, user, password, error))
            return false;
        const bool ok = createDatabase(maintenance, name, user, error);
        maintenance.disconnect();
        return ok;
    }
    catch (const std::exception& e)
    {
        error = wxString::FromUTF8(e.what());
        return false;
    }
}

// The step both creation paths share, run on an open maintenance connection. It sends each
// statement on its own, since CREATE DATABASE cannot run inside a transaction block. On false,
// either nothing was made or a drop of the new database has been tried.
bool PostgresConnection::createDatabase(Connection& maintenance, const wxString& name, const wxString& user,
                                        wxString& error)
{
    const int serverVersion = maintenance.version();
    // Server versions are numbers such as 80300 for 8.3.0, so everything up to 8.2.99 is refused.
    // A connection without a handle reports 0 and is refused here too.
    if (serverVersion <= 80299)
    {
        error = "Postgres version must be 8.3 or higher.";
        return false;
    }

    // template0 is required, because the server rejects an encoding or collation that differs from
    // the template's unless that template is template0.
    wxString create = "CREATE DATABASE " + quotedIdentifier(name) + " WITH TEMPLATE template0 ENCODING 'UTF8'";
    // Locale per database exists from 8.4 (80400) on; an 8.3 server would reject these clauses.
    if (serverVersion >= 80400)
        create += " LC_COLLATE 'C' LC_CTYPE 'C'";
    create += ";";
    // Returns without a drop: CREATE also fails when the name is taken, and a drop would then
    // destroy a database that was there before.
    if (maintenance.execute(create, error, nullptr).isNull())
        return false;

    if (maintenance.execute("ALTER DATABASE " + quotedIdentifier(name) + " OWNER TO " + quotedIdentifier(user) + ";",
                            error, nullptr)
            .isNull())
    {
        // From here on the database is known to be new, so it can be dropped rather than left with
        // the wrong owner.
        dropQuietly(maintenance, name);
        return false;
    }

    // These settings are optional: a failure is logged and goes to its own variable, so that error
    // stays untouched on success. They apply to sessions opened later, which includes the
    // connection the full creation opens next.
    for (const char* parameter : {"lc_messages", "lc_monetary", "lc_numeric", "lc_time"})
    {
        wxString localeError;
        if (maintenance
                .execute("ALTER DATABASE " + quotedIdentifier(name) + " SET " + parameter + " = 'C';", localeError,
                         nullptr)
                .isNull())
            logMessage(kComponent, "Failed to set the database locale");
    }
    return true;
}

// Writes the 16 bytes in order as lower-case hex, grouped 4-2-2-2-6, which gives 36 characters
// with the hyphens.
wxString PostgresConnection::formatUUID(const unsigned char bytes[16])
{
    return wxString::Format("%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                            bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9],
                            bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
}

// Stores a random id under "db-id" in the settings table, so the schema script must have run
// before it.
bool PostgresConnection::createUUID(wxString& error)
{
    unsigned char bytes[16];
    for (unsigned char& byte : bytes)
        byte = static_cast<unsigned char>(vnxRandom32UpTo(256));
    // Version 4 (random) in the seventh byte, the RFC 4122 variant in the ninth.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    // For example 0xAB in the seventh byte becomes 0x4B, so the third group starts with 4; 0x12 in
    // the ninth becomes 0x92, and the fourth group starts with 8, 9, a or b.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);

    // Neither value needs escaping: the key is fixed and the id holds only hex digits and hyphens.
    const wxString sql = wxString::Format("INSERT INTO settings VALUES('%s', '%s');", "db-id", formatUUID(bytes));
    if (execute(sql, error, nullptr).isNull())
    {
        logMessage(kComponent, "Error: createUUID: " + error);
        return false;
    }
    return true;
}

bool PostgresConnection::createCache(SmartPointer<Connection> connection, wxString& error)
{
    if (!StatManager::inst()->cacheCreate(connection, error, false, false))
    {
        logMessage(kComponent, "Fatal Error: " + error);
        return false;
    }
    return true;
}

// Builds a complete tracker database: create it from the maintenance connection, connect to it,
// then run the functions, the schema, the id, the live statistics, the cache and ANALYZE in that
// order. The maintenance connection stays open throughout, because it is the one that can drop the
// new database if a step fails.
bool PostgresConnection::createDatabase(const wxString& name, const wxString& server, int port,
                                        const wxString& user, const wxString& password, wxString& error)
{
    try
    {
        PostgresConnection maintenance;
        if (!connectMaintenance(maintenance, server, port, user, password, error))
            return false;
        noticesToLog(maintenance);
        if (!createDatabase(maintenance, name, user, error))
            return false;

        // The smart pointer owns the object and is what the cache step takes; the raw pointer
        // gives access to PostgresConnection's own methods and must not be used once the smart
        // pointer is reset.
        PostgresConnection* created = new PostgresConnection();
        SmartPointer<Connection> connection(created);
        if (!created->connect(name, server, port, user, password, error))
        {
            connection = SmartPointer<Connection>();
            dropQuietly(maintenance, name);
            return false;
        }
        noticesToLog(*created);

        const wxString data = Options::getDataDirectory();
        bool ok = true;

        wxString functions = wxReadFile(data + "/Schemas/functions.schema.postgres.sql");
        // The offset goes into the script with its sign turned: a day start offset of 5 is written
        // as -5.
        functions.Replace("{opt:day-start-offset}", wxString::Format("%i", -GeneralOptions::dayStartOffset()));
        ok = runScript(*created, functions, error);

        if (ok)
        {
            wxString schema = wxReadFile(data + "/Schemas/schema.postgres.sql");
            // The user name stands inside double-quoted identifiers of the script.
            wxString quotedUser = user;
            quotedUser.Replace("\"", "\"\"");
            schema.Replace("{postgresuser}", quotedUser);
            ok = runScript(*created, schema, error);
        }
        // Each step runs only if the ones before it succeeded, so the first failure stops the
        // chain and its reason is still in error. ANALYZE comes last so that the planner
        // statistics cover what the earlier steps made.
        ok = ok && created->createUUID(error);
        ok = ok && created->createLiveStats(error);
        ok = ok && createCache(connection, error);
        ok = ok && runScript(*created, "ANALYZE;", error);

        if (!ok)
        {
            // A step can fail without a text, for instance when its statement was cancelled, and
            // the caller should still get a reason.
            if (error.empty())
                error = "Unable to create the database " + name;
            logMessage(kComponent, "Fatal Error: " + error);
            // The session on the new database has to end before the drop, or the server would
            // refuse it as in use.
            created->disconnect();
            connection = SmartPointer<Connection>();
            dropQuietly(maintenance, name);
            return false;
        }

        created->disconnect();
        connection = SmartPointer<Connection>();
        maintenance.disconnect();
        return true;
    }
    catch (const std::exception& e)
    {
        error = wxString::FromUTF8(e.what());
        return false;
    }
}

// The name is that of a configuration entry; the database dropped is the one the entry points to,
// which may be called something else. The entry itself is not removed here.
bool PostgresConnection::destroyDatabase(const wxString& name, wxString& error)
{
    const int index = DatabaseOptions::indexFromName(name);
    if (index < 0)
    {
        error = "No configuration found for database: " + name;
        return false;
    }
    return destroyDatabase(DatabaseOptions::postgresDatabase(index), DatabaseOptions::postgresServer(index),
                           DatabaseOptions::postgresPort(index), DatabaseOptions::postgresUser(index),
                           DatabaseOptions::postgresPassword(index), error);
}

// Works from the maintenance database because a session cannot drop the database it is connected
// to. There is no IF EXISTS, so a missing database is reported as an error, as is one that other
// sessions still use.
bool PostgresConnection::destroyDatabase(const wxString& database, const wxString& server, int port,
                                         const wxString& user, const wxString& password, wxString& error)
{
    try
    {
        PostgresConnection maintenance;
        if (!connectMaintenance(maintenance, server, port, user, password, error))
            return false;
        const bool ok = !maintenance.execute("DROP DATABASE " + quotedIdentifier(database) + ";", error, nullptr)
                             .isNull();
        maintenance.disconnect();
        return ok;
    }
    catch (const std::exception& e)
    {
        error = wxString::FromUTF8(e.what());
        return false;
    }
}
