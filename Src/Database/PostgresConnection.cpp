// Opening and closing a PostgreSQL connection, running statements, classifying their
// failures, recovering lost connections and cancelling running statements.
#include "Database/PostgresConnection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <wx/datetime.h>
#include <wx/defs.h>

#include "Core/CoreHooks.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/DateFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/PostgresHooks.h"
#include "Database/PostgresResultSet.h"
#include "Database/PostgresService.h"

// Wraps one libpq session: connect opens it, execute runs a statement and waits, and
// executeNoResults sends one whose outcome checkResults collects later. A handle carries a single
// statement at a time, so execute, executeNoResults, connect and disconnect first call async,
// which finishes or cancels a pending one. A failure caused by a dead session goes through
// connectionLostRetry and connectionLost, which reset the session or restart the service before
// the statement is tried again. The static registry, shared by all instances, remembers servers
// that refused a login, so that connect can fail at once until the entry expires.
std::map<wxString, std::chrono::steady_clock::time_point> PostgresConnection::sm_unresponsiveServers;
// When empty, the registry reads steady_clock. Reads and writes of it happen under
// sm_unresponsiveServers_cs, like those of the map.
PostgresConnection::RegistryClock PostgresConnection::sm_registryClock;
std::recursive_mutex PostgresConnection::sm_unresponsiveServers_cs;
// Set by the first connection that reaches the timezone check, so the message box appears at most
// once per process, however many connections are opened.
std::atomic<bool> PostgresConnection::sm_timezoneCheck{false};
std::atomic<int> PostgresConnection::sm_preparedCount{0};

namespace
{
const char* const kComponent = "PostgresConnection";
const char* const kErrorComponent = "PostgresConnection (Error)";

// The bounded wait gives a pending statement this long before it cancels it, and then
// this long again for the cancelled statement's results before it resets the session.
const int kAsyncWaitMs = 5001;
const int kDrainWaitMs = 5000;

// Builds the registry key from the login values without the database, for example
// "db:5432:app:pw". Since the password is part of it, an attempt with a different password is not
// held back by the entry of the earlier one.
wxString serverKey(const wxString& server, int port, const wxString& user, const wxString& password)
{
    return wxString::Format("%s:%i:%s:%s", server, port, user, password);
}

// A value for the inside of a single-quoted libpq connection keyword. The backslash goes
// first: libpq reads "\x" as x, so an unescaped backslash before the closing quote would
// swallow it and let the rest of the value add keywords of its own.
wxString quoteConnectValue(const wxString& value)
{
    wxString quoted = value;
    // Escaping the quotes first would let this replacement double the backslash just added: a'b
    // would become a\\'b, where the quote ends the value. In this order a'b\c turns into a\'b\\c.
    quoted.Replace("\\", "\\\\");
    quoted.Replace("'", "\\'");
    return quoted;
}

// A null text counts as no match, so the result of PQresultErrorField can be passed in directly;
// libpq returns null for a field the server did not send.
bool startsWith(const char* text, const char* prefix)
{
    return text && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Gives the five-character SQLSTATE, or an empty string when there is no result or the failure
// arose in libpq and not in the server. An empty state matches none of the codes compared in this
// code.
wxString sqlState(const PGresult* result)
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return state ? wxString::FromUTF8(state) : wxString();
}

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Copies text into the buffer of the cancel request, at most size bytes, always ending
// it with a terminating zero.
void copyMessage(char* buffer, int size, const char* text)
{
    // A null buffer or a size of zero or less leaves nothing to write, and size - 1 would
    // otherwise index before the buffer.
    if (!buffer || size <= 0)
        return;
    // strncpy adds no terminator when the text fills the space, so the last byte is set separately
    // on the next line.
    std::strncpy(buffer, text, size_t(size) - 1);
    buffer[size - 1] = '\0';
}

// The start of libpq's cancel object as libpq 15 lays it out: the server address, then
// the backend's process id and cancel key. libpq keeps the object private, so this is
// only read when the loaded libpq is version 15 and the address looks like one.
struct Pg15SockAddr
{
    struct sockaddr_storage addr;
    socklen_t salen;
};
// The field order and types must match the start of the library's own object, because
// readCancelTarget fills this by a raw memory copy.
struct Pg15CancelHead
{
    Pg15SockAddr raddr;
    int be_pid;
    int be_key;
};

// Returns false when the address cannot be used, and PQcancelNoBlock then falls back to the
// library's PQcancel. The target's contents are meaningful only after a true return.
bool readCancelTarget(const PGcancel* cancel, Pg15CancelHead& target)
{
    // libpq reports its version as major * 10000 + minor, so 150004 / 10000 gives 15. The test has
    // to come before the copy, since another major version may arrange the object differently.
    if (PQlibVersion() / 10000 != 15)
        return false;
    std::memcpy(&target, cancel, sizeof target);
    const int family = target.raddr.addr.ss_family;
    return target.raddr.salen > 0 && target.raddr.salen <= sizeof(target.raddr.addr) &&
           (family == AF_UNIX || family == AF_INET || family == AF_INET6);
}
}

// FATAL and PANIC are the severities after which the server ends the session; a plain ERROR leaves
// it usable. The nonlocalized field is read because the ordinary severity text follows the
// server's language setting and would not match these words.
bool PostgresConnection::isSessionEnded(const PGresult* result)
{
    const char* severity = result ? PQresultErrorField(result, PG_DIAG_SEVERITY_NONLOCALIZED) : nullptr;
    return severity && (std::strcmp(severity, "FATAL") == 0 || std::strcmp(severity, "PANIC") == 0);
}

// Construction --------------------------------------------------------------------------

PostgresConnection::PostgresConnection() = default;

// Goes through disconnect, so destroying an object with a pending statement can block while async
// waits for it or cancels it.
PostgresConnection::~PostgresConnection()
{
    disconnect();
}

// Texts ----------------------------------------------------------------------------------

wxString PostgresConnection::err(const char* message)
{
    if (!message || !*message)
        return wxString();
    // FromUTF8 returns an empty string for bytes that are not valid UTF-8, as can happen when a
    // message arrives in the server's own encoding; the text is then converted with the current
    // locale.
    wxString text = wxString::FromUTF8(message);
    if (text.empty())
        text = wxString(message);
    // Folds a multi-line message into one log line: "a\r\nb" becomes "a b".
    text.Replace("\r", "");
    text.Replace("\n", " ");
    return text;
}

wxString PostgresConnection::buildConnectInfo(const wxString& server, int port, const wxString& database,
                                              const wxString& user, const wxString& password)
{
    wxString info;
    // libpq takes a host beginning with a slash as the directory of a Unix socket, so local
    // connections bypass TCP. The port still matters, as it is part of the socket's file name:
    // 5432 selects /tmp/.s.PGSQL.5432.
    if (server == "localhost" || server == "127.0.0.1")
        info = "host=/tmp ";
    else
        info = wxString::Format("host='%s' ", quoteConnectValue(server));
    info += wxString::Format("port='%d' dbname='%s' user='%s' password='%s'", port, quoteConnectValue(database),
                             quoteConnectValue(user), quoteConnectValue(password));
    return info;
}

// An empty return means that the statement did not fail, and callers use it as their success test;
// COPY states count as success too. For a null result PQresultStatus reports PGRES_FATAL_ERROR, so
// a missing result reads as "Fatal Error".
wxString PostgresConnection::statusText(const PGresult* result)
{
    switch (PQresultStatus(result))
    {
    case PGRES_EMPTY_QUERY:
        return "Empty Query";
    case PGRES_BAD_RESPONSE:
        return "Bad Response From Server";
    case PGRES_NONFATAL_ERROR:
        return "Nonfatal Error";
    case PGRES_FATAL_ERROR:
        return "Fatal Error";
    default:
        return wxString();
    }
}

// Fills info for a failed COPY row: kind 1 for a duplicate key (23505), kind 2 for the 22P class,
// such as text that does not fit the column's type. Both fields are reset first, and kind stays 0
// and line -1 unless the state matches and a line number is found.
void PostgresConnection::getErrorInfo(const PGresult* result, ConnectionErrorInfo* info)
{
    if (!info)
        return;
    info->clear();
    info->line = -1;
    info->kind = 0;
    if (!result)
        return;

    const wxString state = sqlState(result);
    int kind = 0;
    if (state == "23505")
        kind = 1;
    else if (state.StartsWith("22P"))
        kind = 2;
    else
        return;

    // The server's context of a failing COPY row reads 'COPY <table>, line <n>...'. The
    // number is taken after "line " so that a digit in the table's name is not read as
    // the line; a context without that word falls back to its first run of digits.
    const char* context = PQresultErrorField(result, PG_DIAG_CONTEXT);
    if (!startsWith(context, "COPY"))
        return;
    const char* at = std::strstr(context, ", line ");
    at = at ? at + 7 : context;
    while (*at && (*at < '0' || *at > '9'))
        ++at;
    const char* end = at;
    while (*end >= '0' && *end <= '9')
        ++end;
    if (end == at)
        return;
    info->line = wxGetAsInt(wxString(at, end), 10, -1);
    info->kind = kind;
}

// Builds and logs the text for a failed result; the caller still owns and clears the result. A
// cancelled statement (57014) returns an empty string, so callers see no rows and no error.
// Duplicate keys (23505) are returned but not logged.
wxString PostgresConnection::errQueryExecute(const PGresult* result, const wxString& sql)
{
    if (!result)
        return wxString();
    const wxString reason = err(PQresultErrorMessage(result));
    const wxString state = sqlState(result);
    const bool cancelled = state == "57014";
    const wxString text = cancelled ? "Warning: Canceled query; Reason: " + reason
                                    : "Error: Unable to execute query: " + sql + "; Reason: " + reason;
    if (state != "23505")
        logMessage(kErrorComponent, text);
    return cancelled ? wxString() : text;
}

// Takes the reason from the connection, not from the result, so it has to be called before another
// libpq call on conn replaces that message. Unlike the overload above, it logs duplicate keys as
// well.
wxString PostgresConnection::errQueryExecute(PGconn* conn, const PGresult* result, const wxString& sql)
{
    if (!conn || !result)
        return wxString();
    const wxString reason = err(PQerrorMessage(conn));
    const bool cancelled = sqlState(result) == "57014";
    const wxString text = cancelled ? "Warning: Canceled query; Reason: " + reason
                                    : "Error: Unable to execute query: " + sql + "; Reason: " + reason;
    logMessage(kComponent, text);
    return cancelled ? wxString() : text;
}

// Registry of unresponsive servers --------------------------------------------------------

PostgresConnection::RegistryClock PostgresConnection::setRegistryClock(RegistryClock clock)
{
    std::lock_guard<std::recursive_mutex> lock(sm_unresponsiveServers_cs);
    std::swap(sm_registryClock, clock);
    return clock;
}

bool PostgresConnection::isServerUnresponsive(const wxString& server, int port, const wxString& user,
                                              const wxString& password)
{
    std::lock_guard<std::recursive_mutex> lock(sm_unresponsiveServers_cs);
    auto found = sm_unresponsiveServers.find(serverKey(server, port, user, password));
    if (found == sm_unresponsiveServers.end())
        return false;
    // The map holds the moment at which an entry expires, not the moment it was made, so the entry
    // blocks while now is earlier than that and is dropped by the first query at or after it.
    const auto now = sm_registryClock ? sm_registryClock() : std::chrono::steady_clock::now();
    if (now < found->second)
        return true;
    // The outage may be over (a restarted or a full server that was given room): the
    // next open asks the server itself again.
    sm_unresponsiveServers.erase(found);
    return false;
}

void PostgresConnection::setServerUnresponsive(const wxString& server, int port, const wxString& user,
                                               const wxString& password)
{
    std::lock_guard<std::recursive_mutex> lock(sm_unresponsiveServers_cs);
    const auto now = sm_registryClock ? sm_registryClock() : std::chrono::steady_clock::now();
    // Assigning through the index operator replaces an existing entry, so another failure starts
    // the full period again.
    sm_unresponsiveServers[serverKey(server, port, user, password)] =
        now + std::chrono::seconds(kUnresponsiveSeconds);
}

// Opening and closing ---------------------------------------------------------------------

void PostgresConnection::closeHandle()
{
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
    m_prepared.clear();
}

bool PostgresConnection::connect(const wxString& name, wxString& error)
{
    const int index = DatabaseOptions::indexFromName(name);
    if (index < 0)
    {
        error = "No configuration found for database: " + name;
        return false;
    }
    const wxString database = DatabaseOptions::postgresDatabase(index);
    const wxString server = DatabaseOptions::postgresServer(index);
    const int port = DatabaseOptions::postgresPort(index);
    const wxString user = DatabaseOptions::postgresUser(index);
    const wxString password = DatabaseOptions::postgresPassword(index);
    m_name = name;
    return connect(database, server, port, user, password, error);
}

// On success the login values are stored for reconnect and for the recovery in connectionLost. On
// failure the handle is null, error holds the reason and the stored values stay as they were.
bool PostgresConnection::connect(const wxString& database, const wxString& server, int port, const wxString& user,
                                 const wxString& password, wxString& error)
{
    if (m_conn)
    {
        // The pending statement has to be settled while its handle still exists; only then can the
        // handle be closed.
        async();
        closeHandle();
    }

    if (isServerUnresponsive(server, port, user, password))
    {
        error = "This server is not responding to connection attempts.  Please restart the PostgreSQL service, "
                "then Velvane and try again.";
        logMessage(kErrorComponent, error);
        return false;
    }

    logMessage(kComponent, "Connecting to database " + database);
    // Blocks until the login has succeeded or failed. libpq returns an object in both cases unless
    // memory runs out, which is why the status is tested along with the pointer.
    m_conn = PQconnectdb(buildConnectInfo(server, port, database, user, password).utf8_str());

    if (m_conn && PQstatus(m_conn) == CONNECTION_OK)
    {
        // The rest of the code passes statements as UTF-8 and decodes messages as UTF-8, so the
        // session must use that encoding before the first statement runs.
        PQsetClientEncoding(m_conn, "UTF8");
        const int serverVersion = version();
        if (serverVersion >= 80300)
            execute("SET from_collapse_limit = 12; SET join_collapse_limit = 12;", error, nullptr);
        // The version is tested first, so an older server does not use up the single check.
        // exchange sets the flag and returns its old value in one step, which lets just one of
        // several connecting threads through.
        if (serverVersion >= 90200 && !sm_timezoneCheck.exchange(true))
            timezoneCheck();

        m_database = database;
        m_server = server;
        m_serverPort = port;
        m_user = user;
        m_password = password;

        const wxString displaySize = size();
        logMessage(kComponent, wxString::Format("[%s] Successfully connected to: %s [%s] (PostgreSQL version %d, size: %s)",
                                                identity(this), database, identity(m_conn), PQserverVersion(m_conn),
                                                displaySize));
        return true;
    }

    // The message belongs to the connection object and must be read before closeHandle frees it.
    error = "Unable to login to database (" + database + "). Reason: " + err(PQerrorMessage(m_conn));
    logMessage(kErrorComponent, error);
    closeHandle();

    // When the maintenance database refuses the same account as well, the server is taken
    // to be down: later opens with these values fail at once instead of waiting again. A
    // refused password is an answer of a running server, not an outage.
    PGconn* maintenance = PQconnectdb(buildConnectInfo(server, port, "postgres", user, password).utf8_str());
    if (!maintenance || PQstatus(maintenance) != CONNECTION_OK)
    {
        const wxString reason = maintenance ? err(PQerrorMessage(maintenance)) : wxString();
        if (!reason.Contains("password authentication failed"))
            setServerUnresponsive(server, port, user, password);
    }
    // This second handle was opened purely as a test and is finished whether or not its login
    // worked.
    if (maintenance)
        PQfinish(maintenance);
    return false;
}

void PostgresConnection::timezoneCheck()
{
    int serverHour = 0;
    SmartPointer<ResultSet> rows = execute("SELECT LOCALTIME;");
    // LOCALTIME comes back as text such as "14:05:09.12"; its first two characters give the hour,
    // here 14.
    if (rows && rows->next())
        serverHour = wxGetAsInt(rows->getString(0).Left(2), 10, 0);
    const int localHour = wxDateTime::Now().GetHour();
    if (serverHour == localHour)
        return;

    const wxString helpPage =
        Options::getString("General", "SupportUrl", Options::defaultSupportUrl) + "/traveling-between-time-zones";
    const wxString text = "The timezone on your computer and the timezone used by Postgres, the database server, do "
                          "not match.<br><br>Please see <a href=\"" +
                          helpPage +
                          "\">Traveling Between Time Zones While Using Postgres</a> for more information on how to "
                          "correct this problem.";
    CoreHooks::messageBox(text, "Postgres Timezone Error", wxOK | wxICON_ERROR);
}

// Passes this object's own members by reference, so connect must not clear or change them before
// it has finished using its parameters.
bool PostgresConnection::reconnect(wxString& error)
{
    return connect(m_database, m_server, m_serverPort, m_user, m_password, error);
}

void PostgresConnection::disconnect()
{
    // Runs before the null test so that a failure kept for a statement that never got a connection
    // is cleared as well.
    async();
    if (!m_conn)
        return;
    logMessage(kComponent, wxString::Format("[%s] Disconnecting from database: %s", identity(this), m_database));
    closeHandle();
    // The database name goes, while server, port, user and password remain. connectionLost and
    // reconnect rely on these members, so a later use needs a fresh connect.
    m_database.clear();
    m_name.clear();
}

// Starts a login without waiting for it; asyncConnectComplete has to be called repeatedly to move
// it forward. A false return means it could not even begin, and the handle is already closed.
bool PostgresConnection::asyncConnect(const wxString& name, wxString& error)
{
    const int index = DatabaseOptions::indexFromName(name);
    if (index < 0)
    {
        error = "No configuration found for database: " + name;
        return false;
    }
    const wxString database = DatabaseOptions::postgresDatabase(index);
    m_name = name;
    closeHandle();
    m_conn = PQconnectStart(buildConnectInfo(DatabaseOptions::postgresServer(index),
                                             DatabaseOptions::postgresPort(index), database,
                                             DatabaseOptions::postgresUser(index),
                                             DatabaseOptions::postgresPassword(index))
                                .utf8_str());
    if (m_conn && PQstatus(m_conn) != CONNECTION_BAD)
    {
        // 2 is PGRES_POLLING_WRITING. libpq requires a caller to act after PQconnectStart as if
        // PQconnectPoll had just asked for a writable socket.
        m_connectPoll = 2;
        return true;
    }
    error = "Unable to login to database (" + database + "). Reason: " + err(PQerrorMessage(m_conn));
    logMessage(kErrorComponent, error);
    closeHandle();
    return false;
}

// Advances the login by at most one step and returns true once it is over. The error tells the
// outcome: empty for success, filled for failure. The handle is closed in both cases, so this pair
// tests a login and does not leave a connection to use.
bool PostgresConnection::asyncConnectComplete(wxString& error)
{
    if (!m_conn)
    {
        error = "No Connection";
        return true;
    }

    const int socket = PQsocket(m_conn);
    if ((m_connectPoll == PGRES_POLLING_READING || m_connectPoll == PGRES_POLLING_WRITING) && socket >= 0)
    {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(socket, &set);
        // Waits at most about 17 ms for the socket, which keeps a caller that polls from its own
        // loop responsive. PQconnectPoll may run only when the socket is ready in the direction it
        // last asked for.
        timeval timeout{0, 16667};
        const int ready = m_connectPoll == PGRES_POLLING_READING ? select(socket + 1, &set, nullptr, nullptr, &timeout)
                                                                 : select(socket + 1, nullptr, &set, nullptr, &timeout);
        if (ready > 0)
            m_connectPoll = PQconnectPoll(m_conn);
    }

    switch (PQstatus(m_conn))
    {
    case CONNECTION_OK:
    case CONNECTION_MADE:
        closeHandle();
        error.clear();
        return true;
    case CONNECTION_BAD:
        error = "Error: " + err(PQerrorMessage(m_conn));
        logMessage(kComponent, "Async Connect: " + error);
        closeHandle();
        return true;
    default:
        error.clear();
        return false;
    }
}

// Execution ------------------------------------------------------------------------------

bool PostgresConnection::inTransaction() const
{
    if (!m_conn)
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

// Returns the rows, or a null pointer on failure. A null pointer with an empty error means the
// statement was cancelled. When the session was lost outside a transaction, the statement is run
// again on the recovered connection.
SmartPointer<ResultSet> PostgresConnection::execute(const wxString& sql, wxString& error, ConnectionErrorInfo* info)
{
    if (!m_conn)
    {
        error = "Invalid PostgreSQL connection object";
        logMessage(kErrorComponent, error);
        return SmartPointer<ResultSet>();
    }

    // The mutex is recursive because this method keeps it while async calls checkResults, which
    // locks it again, and while a retry calls execute itself.
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (m_async)
        async();

    // Must be read before PQexec: once the connection is lost, libpq reports an unknown state and
    // the question can no longer be answered.
    const bool wasInTransaction = inTransaction();
    // Clears the mark of an earlier cancel, so that a set flag refers to the statement about to
    // run.
    m_cancelled.exchange(false);
    PGresult* result = PQexec(m_conn, sql.utf8_str());
    error.clear();
    error = statusText(result);
    // The result is handed to the result set and not cleared here; the failure paths below clear
    // it themselves.
    if (error.empty())
        return SmartPointer<ResultSet>(new PostgresResultSet(result));

    if (info)
        getErrorInfo(result, info);

    if (PQstatus(m_conn) == CONNECTION_BAD)
    {
        if (result)
            PQclear(result);
        error.clear();
        if (connectionLostRetry(error, wasInTransaction))
        {
            RetryScope retry(*this);
            // Recursion ends because connectionLostRetry refuses once m_retryDepth reaches
            // maxStatementRetries. No info is passed, so it keeps what the first attempt stored.
            return execute(sql, error, nullptr);
        }
        error = connectionLostText();
        logMessage(kErrorComponent, error);
        return SmartPointer<ResultSet>();
    }

    if (!result)
    {
        // libpq gives no result only when it could not make one (out of memory); the
        // statement failed all the same and must not read as a cancelled one.
        error = "Error: Unable to execute query: " + sql + "; Reason: " + err(PQerrorMessage(m_conn));
        logMessage(kErrorComponent, error);
        return SmartPointer<ResultSet>();
    }
    error = errQueryExecute(result, sql);
    PQclear(result);
    return SmartPointer<ResultSet>();
}

void PostgresConnection::executeAsync(const wxString& sql)
{
    executeNoResults(sql);
}

// Sends the statement and returns without waiting. Nothing is returned to the caller: even a
// failure to send is kept by setAsyncFailure and comes out of the next checkResults.
void PostgresConnection::executeNoResults(const wxString& sql)
{
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (m_async)
        async();

    m_cancelled.exchange(false);
    m_async = true;
    m_asyncQuery = sql;
    // Remembered now because the transaction state is gone after a loss. A statement sent inside a
    // transaction must not be repeated on a new session, where the earlier part of that
    // transaction no longer exists.
    m_asyncResend = !inTransaction();
    if (!m_conn)
    {
        const wxString error = "Invalid PostgreSQL connection object";
        logMessage(kErrorComponent, error);
        setAsyncFailure(error);
        return;
    }
    if (!PQsendQuery(m_conn, sql.utf8_str()))
    {
        // Nothing reached the server, so nothing will come back for checkResults to find:
        // the failure is kept for it.
        const wxString error = "Error: Unable to execute query: " + sql + "; Reason: " + err(PQerrorMessage(m_conn));
        logMessage(kErrorComponent, error);
        setAsyncFailure(error);
    }
}

// Leaves m_async set although nothing is running; otherwise checkResults would take its "no query"
// exit and report success.
void PostgresConnection::setAsyncFailure(const wxString& error)
{
    m_async = true;
    m_asyncFailed = true;
    m_asyncError = error;
}

// Hands over a stored failure once and clears the pending state, with done set because no result
// will follow. A false return means there was none and leaves done and error untouched.
bool PostgresConnection::takeAsyncFailure(bool& done, wxString& error)
{
    if (!m_asyncFailed)
        return false;
    error = m_asyncError;
    m_asyncError.clear();
    m_asyncFailed = false;
    m_async = false;
    done = true;
    return true;
}

bool PostgresConnection::isAsync()
{
    return m_async;
}

// Takes over the result and clears it on both paths. With recovered set, the caller must check
// again, because either the statement was resent or a failure to resend has been stored; otherwise
// error holds the failure, or is empty for a cancelled statement.
void PostgresConnection::asyncResultFailed(PGresult* result, wxString& error, bool& recovered)
{
    recovered = false;
    // Collected piecemeal, the server's FATAL message can come before libpq has seen the
    // socket close, while the session is already over: it counts as the lost connection.
    PQconsumeInput(m_conn);
    if (PQstatus(m_conn) != CONNECTION_BAD && !isSessionEnded(result))
    {
        error = errQueryExecute(result, m_asyncQuery);
        PQclear(result);
        return;
    }
    PQclear(result);
    error.clear();
    // The pending statement went with the session. A plain statement sent outside a
    // transaction is sent again on the recovered connection. Otherwise (a COPY, whose data
    // is not kept, or a statement of a transaction that no longer exists) the loss is the
    // statement's failure: reporting completion would claim work that never happened.
    if (connectionLostRetry(error, false) && m_asyncResend)
    {
        if (!PQsendQuery(m_conn, m_asyncQuery.utf8_str()))
        {
            const wxString text =
                "Error: Unable to execute query: " + m_asyncQuery + "; Reason: " + err(PQerrorMessage(m_conn));
            logMessage(kErrorComponent, text);
            setAsyncFailure(text);
        }
        recovered = true;
        return;
    }
    error = connectionLostText();
    logMessage(kErrorComponent, error);
}

// Returns false for a failed statement and true otherwise; done tells whether everything has been
// read. A failure reported by the server does not set done and leaves m_async on, so callers start
// with done false and call again, as async does.
bool PostgresConnection::checkResults(bool& done, wxString& error, bool wait)
{
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (!m_async)
    {
        done = true;
        logMessage(kComponent, "Cannot check results when no asynchronous query was executed");
        return true;
    }
    if (takeAsyncFailure(done, error))
        return false;
    if (!m_conn)
    {
        done = true;
        m_async = false;
        return true;
    }

    PQconsumeInput(m_conn);
    // PQgetResult would block while libpq is still waiting for data, so a caller that does not
    // wait leaves here.
    if (PQisBusy(m_conn) && !wait)
    {
        done = false;
        return true;
    }

    PGresult* result = nullptr;
    for (;;)
    {
        result = PQgetResult(m_conn);
        // libpq marks the end of a statement with a null result, and accepts no new command before
        // it has been read.
        if (!result)
        {
            done = true;
            m_async = false;
            return true;
        }
        error = statusText(result);
        if (!error.empty())
            break;
        PQclear(result);
        // Without wait, one result is consumed per call. For "SELECT 1; SELECT 2" two calls each
        // take a result with done still false, and a third finds the null and sets done.
        if (!wait)
            return true;
    }

    bool recovered = false;
    asyncResultFailed(result, error, recovered);
    if (recovered)
    {
        RetryScope retry(*this);
        return checkResults(done, error, wait);
    }
    return false;
}

// Works like the overload above, but keeps the first result in rows. When the statement has
// already ended, done is set and rows is left as it was.
bool PostgresConnection::checkResults(bool& done, wxString& error, SmartPointer<ResultSet>& rows, bool wait)
{
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (!m_async)
    {
        done = true;
        logMessage(kComponent, "Cannot check results when no asynchronous query was executed");
        return true;
    }
    if (takeAsyncFailure(done, error))
        return false;
    if (!m_conn)
    {
        done = true;
        m_async = false;
        return true;
    }

    PQconsumeInput(m_conn);
    if (PQisBusy(m_conn) && !wait)
    {
        done = false;
        return true;
    }

    PGresult* result = PQgetResult(m_conn);
    if (!result)
    {
        done = true;
        m_async = false;
        return true;
    }
    const ExecStatusType status = PQresultStatus(result);
    error = statusText(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || error.empty())
    {
        done = true;
        rows = SmartPointer<ResultSet>(new PostgresResultSet(result));
        // Reads what follows the first result, at least the closing null, and switches m_async
        // off. Further results of a multi-statement string are discarded here.
        async();
        return true;
    }

    bool recovered = false;
    asyncResultFailed(result, error, recovered);
    if (recovered)
    {
        RetryScope retry(*this);
        return checkResults(done, error, rows, wait);
    }
    return false;
}

// Ends whatever is pending so that the handle is free. It polls once per millisecond, and after
// kAsyncWaitMs it cancels the statement and drains the remains. Errors land in scratch and go no
// further than the log; a caller that needs them must use checkResults first.
void PostgresConnection::async()
{
    if (!m_async)
        return;
    const int start = vnxGetTime();
    bool cancelled = false;
    for (;;)
    {
        if (vnxGetTime() - start >= kAsyncWaitMs)
        {
            cancel();
            cancelled = true;
            break;
        }
        bool done = false;
        wxString scratch;
        checkResults(done, scratch, false);
        if (done)
            break;
        sleepMs(1);
    }
    if (cancelled)
        drainCancelled();
    m_async = false;
    // A failure not yet collected is dropped here, so it cannot be mistaken for the outcome of the
    // next statement.
    m_asyncFailed = false;
    m_asyncError.clear();
}

void PostgresConnection::drainCancelled()
{
    // The cancelled statement's results must be read before the handle takes another
    // command; libpq refuses a new asynchronous statement while they are unread.
    const int start = vnxGetTime();
    while (m_conn)
    {
        if (PQstatus(m_conn) == CONNECTION_BAD)
            return;
        PQconsumeInput(m_conn);
        if (!PQisBusy(m_conn))
        {
            PGresult* result = PQgetResult(m_conn);
            if (!result)
                return;
            const ExecStatusType status = PQresultStatus(result);
            if (!statusText(result).empty())
                errQueryExecute(result, m_asyncQuery); // logs the cancelled statement
            PQclear(result);
            // A cancelled COPY keeps the connection in copy mode until that side is finished. For
            // COPY IN, a message given to PQputCopyEnd makes the server fail the copy; for COPY
            // OUT, the remaining rows are read and freed until PQgetCopyData returns a negative
            // value.
            if (status == PGRES_COPY_IN)
                PQputCopyEnd(m_conn, "canceled");
            else if (status == PGRES_COPY_OUT)
            {
                char* row = nullptr;
                while (PQgetCopyData(m_conn, &row, 0) >= 0)
                    PQfreemem(row);
            }
            continue;
        }
        if (vnxGetTime() - start >= kDrainWaitMs)
        {
            // The server did not end the statement; a fresh session is the only way to
            // free the handle for the next statement.
            logMessage(kErrorComponent, "Cancelled query did not end, resetting the connection");
            // PQreset opens a new session with the same parameters in the same handle, so m_conn
            // stays valid while the server-side prepared statements are gone.
            PQreset(m_conn);
            m_prepared.clear();
            return;
        }
        const int socket = PQsocket(m_conn);
        if (socket < 0)
            return;
        fd_set set;
        FD_ZERO(&set);
        FD_SET(socket, &set);
        // Sleeps for up to 10 ms or until data arrives, so the loop does not spin and the time
        // limit is still checked regularly.
        timeval timeout{0, 10000};
        select(socket + 1, &set, nullptr, nullptr, &timeout);
    }
}

// Lost connections ------------------------------------------------------------------------

wxString PostgresConnection::connectionLostText() const
{
    const wxString lost = wxString::Format("Fatal Error: Connection Lost to Database: %s", m_database);
    const wxString reason = PostgresService::stoppedServerReason(m_serverPort);
    return reason.IsEmpty() ? lost : lost + ". Reason: " + reason;
}

// Repairs the connection and tells whether the statement may be repeated. Inside a transaction the
// repair still takes place but the answer is false.
bool PostgresConnection::connectionLostRetry(wxString& error, bool wasInTransaction)
{
    if (m_retryDepth >= maxStatementRetries)
    {
        logMessage(kErrorComponent, "Connection lost again after repeated recovery; giving up");
        return false;
    }
    const bool recovered = connectionLost(error);
    if (!wasInTransaction)
        return recovered;
    // The transaction ended with the session, so the rest of it would run on its own,
    // committed statement by statement: the statement fails instead.
    logMessage(kErrorComponent, "Connection lost inside a transaction; the statement is not repeated");
    return false;
}

// Escalates with successive losses: the first resets the session, the second tries to restart the
// service. It returns true after the first without looking at the outcome of the reset; if that
// failed, the repeated statement meets a dead connection again and arrives here for the second
// step.
bool PostgresConnection::connectionLost(wxString& error)
{
    const int count = m_lostCount++;
    if (count == 0)
    {
        logMessage(kComponent, "Connection lost, attempting to reset");
        PQreset(m_conn);
        m_prepared.clear();
        error.clear();
        return true;
    }
    if (count != 1)
        return false;

    // Back to zero before the restart, so the next loss begins with the plain reset again, whether
    // or not the restart works.
    m_lostCount = 0;
    wxString startError;
    if (!PostgresHooks::startService(startError))
    {
        logMessage(kComponent, "Attempt to restart PostgreSQL failed: " + startError);
        return false;
    }

    bool answered = false;
    for (int attempt = 0; attempt < 3 && !answered; ++attempt)
    {
        PostgresConnection probe;
        wxString probeError;
        if (probe.connect("postgres", m_server, m_serverPort, m_user, m_password, probeError) ||
            probe.connect("template1", m_server, m_serverPort, m_user, m_password, probeError))
        {
            probe.disconnect();
            answered = true;
        }
        else
            sleepMs(1000);
    }
    if (answered)
    {
        logMessage(kComponent, "Resetting database connections");
        PostgresHooks::resetConnections();
        return true;
    }
    logMessage(kComponent, "Fatal Error: Postgres server is unresponsive");
    setServerUnresponsive(m_server, m_serverPort, m_user, m_password);
    return false;
}

// Cancellation ----------------------------------------------------------------------------

bool PostgresConnection::cancel(wxString& error)
{
    m_cancelled.exchange(true);
    PGconn* conn = m_conn;
    if (!conn)
        return true;
    PGcancel* request = PQgetCancel(conn);
    if (!request)
        return true;
    char buffer[1024] = {};
    const int sent = PQcancelNoBlock(request, buffer, sizeof buffer);
    PQfreeCancel(request);
    if (sent)
        return true;
    error = wxString::FromUTF8(buffer);
    return false;
}

// Returns 1 and 0 with the meaning PQcancel gives them, and on 0 puts a message into the buffer. A
// 1 says that the request was delivered, not that the statement stopped: the server sends no reply
// to a cancel request, and the outcome shows in the statement's own result.
int PostgresConnection::PQcancelNoBlock(PGcancel* cancel, char* buffer, int size)
{
    if (!cancel)
    {
        copyMessage(buffer, size, "PQcancel() -- no cancel object supplied");
        return 0;
    }

    Pg15CancelHead target;
    if (!readCancelTarget(cancel, target))
        return PQcancel(cancel, buffer, size); // a libpq of another layout: its own request

    const char* failure = nullptr;
    // The request travels on a socket of its own because the session's connection is occupied by
    // the running statement. The server finds the session by process id and key.
    const int sock = ::socket(target.raddr.addr.ss_family, SOCK_STREAM, 0);
    if (sock < 0)
        failure = "PQcancel() -- socket() failed: ";
    else
    {
        int rc;
        do
            rc = ::connect(sock, reinterpret_cast<const sockaddr*>(&target.raddr.addr), target.raddr.salen);
        while (rc < 0 && errno == EINTR);
        if (rc < 0)
            failure = "PQcancel() -- connect() failed: ";
    }
    if (!failure)
    {
        // CancelRequest: length, request code, backend process id, cancel key, each a
        // 32-bit integer in network order.
        uint32_t packet[4] = {htonl(16), htonl(80877102), htonl(uint32_t(target.be_pid)),
                              htonl(uint32_t(target.be_key))};
        ssize_t sentBytes;
        do
            sentBytes = ::send(sock, packet, sizeof packet, MSG_NOSIGNAL);
        while (sentBytes < 0 && errno == EINTR);
        if (sentBytes != ssize_t(sizeof packet))
            failure = "PQcancel() -- send() failed: ";
    }
    if (!failure)
    {
        // The server closes the socket once it has taken the request; a second is enough
        // to let that happen without blocking the caller for long.
        fd_set readable;
        fd_set broken;
        FD_ZERO(&readable);
        FD_ZERO(&broken);
        FD_SET(sock, &readable);
        FD_SET(sock, &broken);
        timeval timeout{1, 0};
        select(sock + 1, &readable, nullptr, &broken, &timeout);
        ::close(sock);
        return 1;
    }

    copyMessage(buffer, size, failure);
    if (buffer && size > 0)
    {
        const int length = int(std::strlen(buffer));
        // Keeps 2 bytes back for the newline and the terminator. With a 1024-byte buffer and the
        // 29 characters of the send() message, 1024 - 29 - 2 leaves 993 for the appended text.
        const int room = size - length - 2;
        if (room > 0)
            std::strncat(buffer, "winsock error", size_t(room));
        const int end = int(std::strlen(buffer));
        if (end + 1 < size)
        {
            buffer[end] = '\n';
            buffer[end + 1] = '\0';
        }
    }
    if (sock >= 0)
        ::close(sock);
    return 0;
}

// Finds out whether the statement runs in a read-only transaction by actually running it, then
// rolls back. Returns true if it ran, with firstType set to the type of its first column, or 0 if
// it yields no columns; otherwise error holds the reason.
bool vnCheckStatementReadOnly(Connection& connection, const wxString& sql, Oid& firstType, wxString& error)
{
    firstType = 0;
    auto* postgres = dynamic_cast<PostgresConnection*>(&connection);
    if (!postgres || !postgres->handle())
    {
        error = "no PostgreSQL connection";
        return false;
    }
    PGconn* conn = postgres->handle();
    auto command = [conn](const char* text) { PQclear(PQexec(conn, text)); };
    const bool inCallersTransaction = PQtransactionStatus(conn) != PQTRANS_IDLE;
    if (inCallersTransaction)
    {
        // A savepoint confines the check to a part of the caller's open transaction: a failing
        // statement would otherwise abort all of it.
        command("SAVEPOINT vn_check");
        command("SET LOCAL transaction_read_only = on");
    }
    else
        command("BEGIN TRANSACTION READ ONLY");
    // PQexecParams accepts a single command, unlike PQexec, so text such as "SELECT 1; COMMIT" is
    // refused instead of ending the surrounding transaction halfway.
    PGresult* result = PQexecParams(conn, sql.utf8_str().data(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    const bool ran = status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
    if (ran && PQnfields(result) > 0)
        firstType = PQftype(result, 0);
    if (!ran)
        error = wxString::FromUTF8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn));
    PQclear(result);
    if (inCallersTransaction)
    {
        // Rolling back to the savepoint also undoes the SET LOCAL, so the caller's transaction
        // regains its former mode. The savepoint itself survives that, which is why it is released
        // afterwards.
        command("ROLLBACK TO SAVEPOINT vn_check");
        command("RELEASE SAVEPOINT vn_check");
    }
    else
        command("ROLLBACK");
    return ran;
}
