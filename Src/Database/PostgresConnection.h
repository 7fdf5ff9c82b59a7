#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include <libpq-fe.h>

#include "Database/Connection.h"

// The Connection over libpq. Statements run synchronously (execute, executeCopy) or in
// the background (executeNoResults, executeCopyNoResults, then checkResults); a lost
// server connection is reset once and the statement repeated, a second loss restarts the
// local servers (PostgresHooks); cancel stops a running statement from another thread
// without blocking for more than a second.
//
// Where the members live: connect, execution, errors and cancellation in
// PostgresConnection.cpp; COPY in PostgresCopy.cpp; prepared statements in
// PostgresPreparedStatement.cpp; housekeeping and the descriptive operations in
// PostgresMaintenance.cpp; the dialect rewriting in PostgresFix.cpp. The static data
// members are defined in PostgresConnection.cpp.
class PostgresConnection : public Connection
{
public:
    PostgresConnection();
    ~PostgresConnection() override;

    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    // --- Operations of Connection, in its order ---

    // Opens the configured database entry name (settings of DatabaseOptions).
    bool connect(const wxString& name, wxString& error) override;
    // Finishes a pending asynchronous statement, then closes the handle.
    void disconnect() override;
    // Repeats the last successful open with the same parameters.
    bool reconnect(wxString& error) override;

    // Prepared statements.
    bool isPrepared(const wxString& name) override;
    // Runs the caller's PREPARE statement and remembers the name.
    bool prepare(const wxString& name, const wxString& sql, wxString& error) override;
    // Prepares a statement with "?" placeholders under a generated name.
    SmartPointer<PreparedStatement> prepare(const wxString& sql, const Array<PreparedStatement::datatype_e>& types,
                                            wxString& error) override;

    using Connection::execute;
    SmartPointer<ResultSet> execute(const wxString& sql, wxString& error, ConnectionErrorInfo* info) override;
    using Connection::executeCopy;
    SmartPointer<ResultSet> executeCopy(const wxString& sql, const wxString& data, wxString& error,
                                        ConnectionErrorInfo* info) override;

    // executeAsync forwards to executeNoResults.
    void executeAsync(const wxString& sql) override;
    void executeNoResults(const wxString& sql) override;
    void executeCopyNoResults(const wxString& sql, const wxString& data) override;
    bool checkResults(bool& done, wxString& error, bool wait) override;
    bool checkResults(bool& done, wxString& error, SmartPointer<ResultSet>& result, bool wait) override;
    bool isAsync() override;

    using Connection::cancel;
    bool cancel(wxString& error) override;

    // Dialect rewriting: clears the cancel flag, then fixQuery with the day-start state.
    wxString fix(const wxString& sql) override;

    bool vacuum(wxString& error) override;
    bool cluster(wxString& error) override;
    bool analyze(wxString& error) override;
    bool reindex(wxString& error) override;

    // PQserverVersion of the handle, 0 without one.
    int version() override;
    // pg_size_pretty of the database, or "error".
    wxString size() override;
    // The entry name when opened by name, otherwise the PostgreSQL database name.
    wxString getDatabaseName() override;

    // True below the schema version this program writes.
    bool needsUpdate(int schemaVersion) override;

    // --- Operations of this driver ---

    // The full open with explicit parameters.
    virtual bool connect(const wxString& database, const wxString& server, int port, const wxString& user,
                         const wxString& password, wxString& error);

    // A non-blocking open of a configured entry, only to learn whether its server answers.
    bool asyncConnect(const wxString& name, wxString& error);
    // Advances it; true once it has ended (error empty: the server answered).
    bool asyncConnectComplete(wxString& error);

    // The rewriting worker, called by fix and recursively on parts of a statement.
    wxString fixQuery(const wxString& sql, bool beforeDayStart);

    // The registry of servers that did not answer. An entry lasts kUnresponsiveSeconds,
    // so that a server that is back after an outage is used again; until then opens with
    // its values fail at once instead of waiting for the server again.
    static constexpr int kUnresponsiveSeconds = 30;
    static bool isServerUnresponsive(const wxString& server, int port, const wxString& user,
                                     const wxString& password);
    static void setServerUnresponsive(const wxString& server, int port, const wxString& user,
                                      const wxString& password);
    // The registry's clock. Tests install their own; an empty function restores the
    // steady clock. Returns the one it replaces.
    using RegistryClock = std::function<std::chrono::steady_clock::time_point()>;
    static RegistryClock setRegistryClock(RegistryClock clock);

    // A libpq message as one line: carriage returns removed, line feeds made blanks.
    static wxString err(const char* message);

    // The libpq connection string for these values (values quoted, backslashes and
    // single quotes escaped).
    static wxString buildConnectInfo(const wxString& server, int port, const wxString& database,
                                     const wxString& user, const wxString& password);

    // The failure text of a libpq result: "" for success, else "Empty Query",
    // "Bad Response From Server", "Nonfatal Error" or "Fatal Error" (a null result counts
    // as a fatal error).
    static wxString statusText(const PGresult* result);

    // Whether a failed result ended the server session (a FATAL or PANIC error). libpq
    // can hand out the server's FATAL message before it has seen the socket close, so
    // PQstatus may still read CONNECTION_OK although the connection is lost.
    static bool isSessionEnded(const PGresult* result);

    // Fills info from a failed result: line -1 and kind 0 unless the failure is a duplicate
    // key (1) or bad data (2) whose context names a COPY line.
    static void getErrorInfo(const PGresult* result, ConnectionErrorInfo* info);

    // The error text of a failed statement, logged (a duplicate key is not); "" for a
    // cancelled statement.
    static wxString errQueryExecute(const PGresult* result, const wxString& sql);
    // The same from the connection's message, when COPY data could not be handed to libpq.
    static wxString errQueryExecute(PGconn* conn, const PGresult* result, const wxString& sql);

    // The CancelRequest sent by this program itself; non-zero on success. Waits at most a
    // second for the server. On failure the buffer holds the reason.
    static int PQcancelNoBlock(PGcancel* cancel, char* buffer, int size);

    // The libpq handle, null when closed (for tests and probes).
    PGconn* handle() const { return m_conn; }
    // Whether cancel has been called since the last statement or rewriting began.
    bool isCancelled() const { return m_cancelled.load(); }

    // The schema version this program writes.
    static constexpr int schemaVersion = 400030;

    // --- Creation, live statistics and probes (PostgresCreate.cpp, PostgresLiveStats.cpp,
    // PostgresProbes.cpp) ---

    // Server-level operations. Each opens its own short-lived connections (never pooled)
    // to the maintenance database "postgres", or "template1" when that fails.
    static bool testParams(const wxString& server, int port, const wxString& user, const wxString& password,
                           wxString& error);
    static bool createEmptyDatabase(const wxString& name, const wxString& server, int port, const wxString& user,
                                    const wxString& password, wxString& error);
    // A complete tracker database: the functions, schema and live-statistics scripts of
    // the data folder, the "db-id", the statistics cache and ANALYZE. A failed step drops
    // the new database again.
    static bool createDatabase(const wxString& name, const wxString& server, int port, const wxString& user,
                               const wxString& password, wxString& error);
    // The bare database (UTF8 from template0, "C" collation from 8.4 on, owned by user)
    // on an open maintenance connection.
    static bool createDatabase(Connection& maintenance, const wxString& name, const wxString& user,
                               wxString& error);
    // Inserts a new random "db-id" (version 4 UUID text) into the settings table.
    bool createUUID(wxString& error);
    // The statistics cache of a new database (StatManager::cacheCreate).
    static bool createCache(SmartPointer<Connection> connection, wxString& error);
    // Drops the database of a configured entry (the entry stays), or a named one.
    static bool destroyDatabase(const wxString& name, wxString& error);
    static bool destroyDatabase(const wxString& database, const wxString& server, int port, const wxString& user,
                                const wxString& password, wxString& error);
    // The version 4 UUID text of 16 bytes.
    static wxString formatUUID(const unsigned char bytes[16]);

    // The live-statistics objects and the statistics-cache update functions.
    static constexpr int liveStatsVersion = 400002;
    static constexpr int cacheFuncsVersion = 400003;
    bool needsLiveStatsUpdate(int version) override;
    // Both updates run in one transaction and roll it back when they fail, so the
    // connection goes back to the pool outside any transaction.
    bool updateLiveStats(wxString& error) override;
    // Runs the live schema file on this connection, without a transaction of its own.
    bool createLiveStats(wxString& error);
    bool needsCacheFuncsUpdate(int version) override;
    bool updateCacheFuncs(SmartPointer<Connection>& connection, wxString& error) override;
    // Ends every other server session on this connection's database.
    void disconnectExternalConnections() override;

    // Which tracker a database belongs to, by the row types of its tables.
    bool isVN4Database();
    bool isVN3Database();
    bool isVN2Database();
    bool isHM1Database();
    bool isHM2Database();
    bool isH2NDatabase();
    // The port of the last successful full open.
    int getPort() override;
    static bool isVN4Database(const wxString& database, const wxString& server, int port, const wxString& user,
                              const wxString& password, wxString& error);
    // Whether a configured database can be opened (failures are logged).
    static bool isDatabaseValid(const wxString& name);
    // The full open of the given PostgreSQL connection object, closed again at once.
    static bool isDatabaseValid(SmartPointer<Connection> connection, const wxString& database,
                                const wxString& server, int port, const wxString& user, const wxString& password,
                                wxString& error);
    // The size of a database: pg_size_pretty text, or bytes as decimal digits.
    static wxString getSize(const wxString& name, bool pretty);
    static wxString getSize(const wxString& database, const wxString& server, int port, const wxString& user,
                            const wxString& password, wxString& error, bool pretty);
    // The default server's data folder ("SHOW data_directory"), empty on failure.
    static wxString getDataPath();
    // The connection's server version as "9.6.24" (before 10) or "12.5".
    static wxString getVersion(SmartPointer<Connection> connection);
    static wxString versionText(int version);
    // Starts every registered local installation that is not running; started (may be
    // null) tells whether any start was tried.
    static bool startService(wxString& error, bool* started);

    // --- Schema migration (PostgresUpdate.cpp) ---

    // The migration driver: from the stored "dbversion-vn4" through every step of the
    // chain to schemaVersion, each step in its own transaction that also writes the
    // version it reaches, then the statistics cache rebuild when a step asked for it,
    // then VACUUM ANALYZE. False with the reason in error when the database is not
    // current afterwards or the cache could not be rebuilt.
    bool update(wxString& error) override;

    // The body of one migration step: the rebuild flag may be set, error receives the
    // reason of a failure.
    using UpdateStepFn = std::function<bool(PostgresConnection& connection, bool& rebuildCache, wxString& error)>;
    // The version each step of the chain is named after ("updateFrom" + version), in
    // order. A step runs first for the stored versions above the previous step's version
    // up to its own, and writes its own version plus one.
    static const std::vector<int>& updateChain();
    // Replaces the body of the chain's step for that version and returns the one it
    // replaces; an empty function puts back the program's own (none where the program
    // has no body for the step, and then the update stops there with an error).
    static UpdateStepFn setUpdateStep(int version, UpdateStepFn fn);
    // The common frame of a step: BEGIN, the statements in order ("{postgresuser}"
    // replaced by the default server user as a quoted identifier), the version record
    // set to target, COMMIT. A failure is logged as "<name> Error: <reason>" and rolls
    // back.
    bool updateStepFrame(const wxString& name, const std::vector<wxString>& statements, int target,
                         wxString& error);

protected:
    // The bounded wait for a pending asynchronous statement before a new one: polls every
    // millisecond, cancels after five seconds, and then reads what is left so the
    // connection is free for the next statement.
    void async();

    // Recovery after the server connection broke: reset on the first loss, restart of the
    // local servers on the second. True when the statement may be sent again.
    bool connectionLost(wxString& error);

    // connectionLost for a statement that was sent while the session was (wasInTransaction)
    // or was not inside an open transaction. A statement inside a transaction is never
    // repeated (its transaction is gone with the session): the connection is still
    // recovered, but the answer is false.
    bool connectionLostRetry(wxString& error, bool wasInTransaction);

    // Whether the session is inside a transaction block (also a failed one) right now.
    bool inTransaction() const;

    // Wraps the repeat of a statement after a recovery. connectionLostRetry answers false
    // once maxStatementRetries repeats are nested, so a server that drops every session
    // cannot keep one statement alternating between reset and restart forever.
    class RetryScope
    {
    public:
        explicit RetryScope(PostgresConnection& connection) : m_connection(connection)
        {
            ++m_connection.m_retryDepth;
        }
        ~RetryScope() { --m_connection.m_retryDepth; }
        RetryScope(const RetryScope&) = delete;
        RetryScope& operator=(const RetryScope&) = delete;

    private:
        PostgresConnection& m_connection;
    };
    static constexpr int maxStatementRetries = 4;

    // Closes the handle and forgets the prepared names (no wait, no log).
    void closeHandle();

    // The one-time comparison of the server's clock hour with the computer's; a mismatch
    // is shown in a message box.
    void timezoneCheck();

    // After the bounded wait had to cancel: reads the cancelled statement's results so the
    // handle is free again (resets the session when they do not come within 5 seconds).
    void drainCancelled();

    // When a failure of the pending asynchronous statement was recorded: hands it to
    // checkResults (done, error), ends the pending state and answers true.
    bool takeAsyncFailure(bool& done, wxString& error);

    // The failure handling shared by both checkResults forms for a failed result (which
    // it releases). recovered: the connection was lost, recovered, and the statement sent
    // again, so the caller checks anew.
    void asyncResultFailed(PGresult* result, wxString& error, bool& recovered);

    // Records that the pending asynchronous statement failed before anything reached the
    // server (could not be sent, or its COPY statement was refused), so that the next
    // checkResults reports the failure instead of success.
    void setAsyncFailure(const wxString& error);

    // The cancel flag (set by cancel from any thread, cleared when a statement or a
    // rewriting starts; the rewriting gives up when it finds it set). Changed only by
    // atomic exchange.
    std::atomic<bool> m_cancelled{false};
    // Serialises the statement operations; recursive because they call one another
    // through the virtual table.
    std::recursive_mutex m_cs;
    // An asynchronous statement was sent and its results are not yet collected.
    bool m_async = false;
    // The last asynchronous statement, for its error text.
    wxString m_asyncQuery;
    // The open connection, null when closed.
    PGconn* m_conn = nullptr;
    // Lost-connection events handled by connectionLost.
    int m_lostCount = 0;
    // Polling state of a non-blocking open: 1 wait until readable, 2 until writable.
    int m_connectPoll = 0;
    // The entry name given to connect by name or asyncConnect; empty otherwise.
    wxString m_name;
    // Parameters of the last successful open (the password only in memory, never logged).
    // "Fatal Error: Connection Lost to Database: <name>", with the server's own reason
    // when its log can be read (a local server that stopped).
    wxString connectionLostText() const;
    wxString m_database;
    wxString m_server;
    int m_serverPort = 0;
    wxString m_user;
    wxString m_password;
    // Names of the statements prepared with SQL PREPARE; emptied whenever the connection
    // is closed, reopened or reset.
    std::map<wxString, bool> m_prepared;

    // The failure of a pending asynchronous statement that never reached the server; the
    // next checkResults reports it.
    wxString m_asyncError;
    bool m_asyncFailed = false; // set with m_asyncError; also for a cancelled statement (empty text)
    // The pending asynchronous statement may be sent again by checkResults after a reset:
    // a plain statement sent outside a transaction (not a COPY, whose data is not kept).
    bool m_asyncResend = false;
    // Repeats of the current statement after recoveries (RetryScope).
    int m_retryDepth = 0;

    // Keys "%s:%i:%s:%s" (server, port, user, password) of servers that did not answer,
    // with the time their entry expires.
    static std::map<wxString, std::chrono::steady_clock::time_point> sm_unresponsiveServers;
    static RegistryClock sm_registryClock;
    static std::recursive_mutex sm_unresponsiveServers_cs;
    // Set once the time-zone check has run in this process.
    static std::atomic<bool> sm_timezoneCheck;
    // Numbers the generated names of protocol-level prepared statements.
    static std::atomic<int> sm_preparedCount;
};

// Checks a statement made from outside text (other users' definitions, templates typed in)
// on the server: it goes as exactly one statement (the extended protocol refuses a second
// one after a ";") inside a read-only transaction that is rolled back, or inside a
// read-only savepoint when the calling thread's connection already has a transaction open,
// so nothing the text holds can run on its own, change anything or end the caller's work.
// True when it ran; `firstType` is then the oid of its first column (0 when it has none),
// else `error` holds the server's reason.
bool vnCheckStatementReadOnly(Connection& connection, const wxString& sql, Oid& firstType, wxString& error);

