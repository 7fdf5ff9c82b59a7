#include "Database/SQLiteConnection.h"
#include "Database/SQLitePreparedStatement.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include <sqlite3.h>
#include <wx/filefn.h>

#include "Core/Log.h"
#include "Database/SQLiteResultSet.h"

namespace
{
const wxString kComponent = "SQLiteConnection";
const wxString kErrorComponent = "SQLiteConnection (Error)";

std::atomic<int> g_busyTimeout{SQLiteConnection::defaultBusyTimeout};

wxString handleText(sqlite3* db, const char* format)
{
    return wxString::Format(format, static_cast<unsigned>(reinterpret_cast<uintptr_t>(db) & 0xFFFFFFFFu));
}

wxString libraryMessage(sqlite3* db)
{
    if (!db)
        return "database is not open";
    return wxString::FromUTF8(sqlite3_errmsg(db));
}

// Every occurrence of the upper-case word, in any letter case, replaced.
wxString replaceNoCase(const wxString& text, const wxString& word, const wxString& by)
{
    const wxString upper = text.Upper();
    if (upper.Find(word) == wxNOT_FOUND)
        return text;
    wxString out;
    out.reserve(text.length());
    size_t from = 0;
    for (size_t at = upper.find(word); at != wxString::npos; at = upper.find(word, from))
    {
        out.append(text, from, at - from);
        out.append(by);
        from = at + word.length();
    }
    out.append(text, from, wxString::npos);
    return out;
}

// Holds the connection's operation lock and counts how deep this thread holds it.
class OperationLock
{
public:
    OperationLock(std::recursive_mutex& mutex, int& depth) : m_lock(mutex), m_depth(depth) { ++m_depth; }
    ~OperationLock() { --m_depth; }

    // Sleeps, letting other threads in when no outer call of this thread holds the lock.
    void sleepUnlocked(std::chrono::milliseconds time)
    {
        if (m_depth != 1)
        {
            std::this_thread::sleep_for(time);
            return;
        }
        --m_depth;
        m_lock.unlock();
        std::this_thread::sleep_for(time);
        m_lock.lock();
        ++m_depth;
    }

private:
    std::unique_lock<std::recursive_mutex> m_lock;
    int& m_depth;
};
}

SQLiteConnection::SQLiteConnection() = default;

SQLiteConnection::~SQLiteConnection()
{
    disconnect();
}

int SQLiteConnection::setBusyTimeout(int milliseconds)
{
    return g_busyTimeout.exchange(milliseconds);
}

int SQLiteConnection::getBusyTimeout()
{
    return g_busyTimeout.load();
}

bool SQLiteConnection::connect(const wxString& path, wxString& error)
{
    return connect(path, error, false);
}

bool SQLiteConnection::connect(const wxString& path, wxString& error, bool create)
{
    if (m_db)
        disconnect();

    if (!create && !wxFileExists(path))
    {
        error = "Database file does not exist: " + path;
        logMessage(kErrorComponent, error);
        return false;
    }

    logMessage(kComponent, "Creating/Opening database: " + path);
    m_path = path;
    logMessage(kComponent, "Database file: " + path);

    // The file name in the bytes the file system knows it by, as every file of the
    // program is opened.
    const int rc = sqlite3_open_v2(path.fn_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
    {
        sqlite3_extended_result_codes(m_db, 1);
        logMessage(kComponent, "Successfully connected to: " + path + handleText(m_db, " [0x%08X]"));
        return true;
    }

    error = "Unable to open database '" + path + "'. Reason: " + libraryMessage(m_db);
    logMessage(kErrorComponent, error);
    return false;
}

bool SQLiteConnection::connectReadOnly(const wxString& path, wxString& error)
{
    if (m_db)
        disconnect();
    if (!wxFileExists(path))
    {
        error = "Database file does not exist: " + path;
        logMessage(kErrorComponent, error);
        return false;
    }
    logMessage(kComponent, "Opening database read-only: " + path);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.fn_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK)
    {
        sqlite3_extended_result_codes(db, 1);
        // The file is only read when a statement runs: read its schema now, without
        // waiting, so that a store the writer holds locked is refused here.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK)
    {
        m_db = db;
        m_path = path;
        logMessage(kComponent, "Successfully connected to: " + path + handleText(m_db, " [0x%08X]"));
        return true;
    }
    const int primary = rc & 0xFF;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        error = "Database '" + path + "' is busy: " + libraryMessage(db);
    else
        error = "Unable to open database '" + path + "'. Reason: " + libraryMessage(db);
    sqlite3_close(db);
    logMessage(kErrorComponent, error);
    return false;
}

void SQLiteConnection::disconnect()
{
    if (!m_db)
        return;
    logMessage(kComponent, "Disconnecting from database: " + m_path);
    sqlite3_close(m_db);
    m_db = nullptr;
    m_path.clear();
}

bool SQLiteConnection::reconnect(wxString&)
{
    return true;
}

SmartPointer<PreparedStatement> SQLiteConnection::prepare(const wxString& sql,
                                                          const Array<PreparedStatement::datatype_e>&, wxString& error)
{
    OperationLock lock(m_lock, m_lockDepth);
    const wxScopedCharBuffer utf8 = sql.utf8_str();
    sqlite3_stmt* stmt = nullptr;
    const int prepared =
        m_db ? sqlite3_prepare_v2(m_db, utf8.data(), static_cast<int>(utf8.length()), &stmt, nullptr) : SQLITE_MISUSE;
    sqlite3_finalize(stmt);
    if (prepared != SQLITE_OK)
    {
        error = "Unable to prepare SQL Statement: " + sql + " [" + libraryMessage(m_db) + "]";
        logMessage(kErrorComponent, error);
        return SmartPointer<PreparedStatement>();
    }
    return SmartPointer<PreparedStatement>(new SQLitePreparedStatement(this, sql));
}

SmartPointer<ResultSet> SQLiteConnection::execute(const wxString& sql, wxString& error, ConnectionErrorInfo*)
{
    return executeBound(sql, Array<wxString>(), error);
}

SmartPointer<ResultSet> SQLiteConnection::executeBound(const wxString& sql, const Array<wxString>& values,
                                                       wxString& error)
{
    OperationLock lock(m_lock, m_lockDepth);
    error.clear();

    // The site modules write boolean literals; the files store them as numbers.
    wxString statement = replaceNoCase(sql, "FALSE", "0");
    statement = replaceNoCase(statement, "TRUE", "1");
    const wxScopedCharBuffer utf8 = statement.utf8_str();

    const auto busySince = std::chrono::steady_clock::now();
    for (;;)
    {
        sqlite3_stmt* stmt = nullptr;
        const int prepared = m_db ? sqlite3_prepare_v2(m_db, utf8.data(), static_cast<int>(utf8.length()), &stmt,
                                                       nullptr)
                                  : SQLITE_MISUSE;
        if (prepared != SQLITE_OK)
        {
            error = "Unable to prepare SQL Statement: " + statement + " [" + libraryMessage(m_db) + "]" +
                    handleText(m_db, " 0x%08x");
            logMessage(kErrorComponent, error);
            sqlite3_finalize(stmt);
            return SmartPointer<ResultSet>();
        }

        for (int i = 0; stmt && i < values.getCount(); ++i)
        {
            const wxScopedCharBuffer value = values[i].utf8_str();
            sqlite3_bind_text(stmt, i + 1, value.data(), static_cast<int>(value.length()), SQLITE_TRANSIENT);
        }

        // A text of white space or comments only prepares to no statement: no rows.
        const int columns = stmt ? sqlite3_column_count(stmt) : 0;
        Array<wxString> names;
        names.allocate(columns, columns);
        for (int i = 0; i < columns; ++i)
            names[i] = wxString::FromUTF8(sqlite3_column_name(stmt, i));

        Array<SQLiteResultSet::Row> rows;
        std::vector<int> types;
        int rc = stmt ? SQLITE_ROW : SQLITE_DONE;
        while (stmt && (rc = sqlite3_step(stmt)) == SQLITE_ROW)
        {
            // Every row is read by the first row's types.
            if (types.empty())
            {
                types.resize(static_cast<size_t>(columns));
                for (int i = 0; i < columns; ++i)
                    types[static_cast<size_t>(i)] = sqlite3_column_type(stmt, i);
            }
            SQLiteResultSet::Row row;
            row.allocate(columns, columns);
            for (int i = 0; i < columns; ++i)
            {
                sl3_var& v = row[i];
                v.type = types[static_cast<size_t>(i)];
                switch (v.type)
                {
                case SQLITE_INTEGER:
                case SQLITE_FLOAT:
                    v.value.number = sqlite3_column_double(stmt, i);
                    break;
                case SQLITE_TEXT:
                case SQLITE_BLOB:
                {
                    const void* data =
                        v.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(stmt, i))
                                              : sqlite3_column_blob(stmt, i);
                    const int length = sqlite3_column_bytes(stmt, i);
                    v.length = length;
                    v.value.bytes = new unsigned char[length > 0 ? length : 1];
                    if (length > 0 && data)
                        std::memcpy(v.value.bytes, data, static_cast<size_t>(length));
                    break;
                }
                default:
                    v.type = SQLITE_NULL;
                    v.value.bytes = nullptr;
                    v.length = 0;
                    break;
                }
            }
            rows.add(row);
        }

        switch (rc)
        {
        case SQLITE_DONE:
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        {
            // Another process (the poker client) is writing: try again shortly, but not
            // for ever, and let the other callers of this connection in meanwhile.
            const long long waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - busySince)
                                         .count();
            const int limit = g_busyTimeout.load();
            if (waited < limit)
            {
                sqlite3_finalize(stmt);
                SQLiteResultSet::freeBuffers(rows, columns);
                lock.sleepUnlocked(std::chrono::milliseconds(1));
                continue;
            }
            error = wxString::Format("Unable to process query [busy]. Reason: the database stayed busy or locked "
                                     "for %d ms: ",
                                     limit) +
                    libraryMessage(m_db) + " " + statement + handleText(m_db, " 0x%08x");
            break;
        }
        case SQLITE_ERROR:
            error = "Unable to process query [error]. Reason: " + libraryMessage(m_db) + " " + statement +
                    handleText(m_db, " 0x%08x");
            break;
        case SQLITE_MISUSE:
            error = "Unable to process query [misuse]. Reason: " + libraryMessage(m_db) + " " + statement +
                    handleText(m_db, " 0x%08x");
            break;
        default:
            error = "Unable to process query. Reason: Unknown result from sqlite3_step " + libraryMessage(m_db) +
                    " " + statement + handleText(m_db, " 0x%08x");
            break;
        }
        if (!error.empty())
            logMessage(kErrorComponent, error);

        sqlite3_finalize(stmt);
        if (!error.empty())
        {
            SQLiteResultSet::freeBuffers(rows, columns);
            return SmartPointer<ResultSet>();
        }
        return SmartPointer<ResultSet>(new SQLiteResultSet(names, rows));
    }
}

SmartPointer<ResultSet> SQLiteConnection::executeCopy(const wxString&, const wxString&, wxString& error,
                                                      ConnectionErrorInfo*)
{
    error = "This SQLite driver does not support COPY";
    return SmartPointer<ResultSet>();
}

bool SQLiteConnection::checkResults(bool&, wxString& error, bool)
{
    error = "This SQLite driver does not support asynchronous queries";
    return false;
}

bool SQLiteConnection::checkResults(bool&, wxString& error, SmartPointer<ResultSet>&, bool)
{
    error = "This SQLite driver does not support asynchronous queries";
    return false;
}

bool SQLiteConnection::cancel(wxString& error)
{
    error = "This SQLite driver does not support cancelling queries";
    return false;
}

bool SQLiteConnection::vacuum(wxString& error)
{
    if (!execute("VACUUM;", error, nullptr))
        return false;
    return static_cast<bool>(execute("ANALYZE;", error, nullptr));
}

bool SQLiteConnection::cluster(wxString&) { return true; }
bool SQLiteConnection::analyze(wxString&) { return true; }
bool SQLiteConnection::reindex(wxString&) { return true; }

wxString SQLiteConnection::begin() { return "BEGIN TRANSACTION;"; }
bool SQLiteConnection::multipleStatements() { return false; }
bool SQLiteConnection::threadedInserts() { return false; }
