#pragma once

#include <cstdint>
#include <mutex>

#include "Database/Connection.h"

struct sqlite3;

// The Connection to a poker client's local SQLite file. A site module makes its own,
// connects it to the client's file, runs plain SELECT statements with execute and walks
// the SQLiteResultSet it gets back; it is never pooled and never talks to PostgreSQL.
// Every row is fetched into memory before execute returns. Only synchronous statements:
// no COPY, asynchronous execution or cancellation. Prepared statements bind their
// values as texts.
//
// Where the members live: connect and execution in SQLiteConnection.cpp, the dialect
// rewriting in SQLiteFix.cpp.
class SQLiteConnection : public Connection
{
public:
    // One value of a fetched row.
    struct sl3_var
    {
        // The SQLite fundamental type it was fetched as: 1 integer, 2 floating point,
        // 3 text, 4 blob, 5 null.
        int32_t type = 5;
        union
        {
            // Types 1 and 2 (integers are kept as doubles).
            double number;
            // Types 3 and 4: exactly `length` bytes, no terminating zero; owned by the
            // result set that holds the row. Null for type 5.
            unsigned char* bytes;
        } value{.bytes = nullptr};
        int32_t length = 0;
    };

    SQLiteConnection();
    ~SQLiteConnection() override;

    SQLiteConnection(const SQLiteConnection&) = delete;
    SQLiteConnection& operator=(const SQLiteConnection&) = delete;

    // --- Operations of Connection, in its order ---

    // connect(path, error, false): the file must exist.
    bool connect(const wxString& path, wxString& error) override;
    void disconnect() override;
    // Nothing to do: true.
    bool reconnect(wxString& error) override;

    // A statement with "?" placeholders (SQLitePreparedStatement): each execute binds
    // its values as texts, in order, and runs the statement on this connection. The
    // values never become part of the statement text. The types are not read. Empty
    // (with the error) when the statement does not prepare.
    using Connection::prepare;
    SmartPointer<PreparedStatement> prepare(const wxString& sql, const Array<PreparedStatement::datatype_e>& types,
                                            wxString& error) override;

    // Runs the first statement of the text and returns all its rows. info is not used.
    using Connection::execute;
    SmartPointer<ResultSet> execute(const wxString& sql, wxString& error, ConnectionErrorInfo* info) override;
    using Connection::executeCopy;
    SmartPointer<ResultSet> executeCopy(const wxString& sql, const wxString& data, wxString& error,
                                        ConnectionErrorInfo* info) override;
    bool checkResults(bool& done, wxString& error, bool wait) override;
    bool checkResults(bool& done, wxString& error, SmartPointer<ResultSet>& result, bool wait) override;
    using Connection::cancel;
    bool cancel(wxString& error) override;

    // The SQLite form of the program's if[], datefix_...[] and dateextract_...[]
    // constructs. Pure text rewriting; takes no lock.
    wxString fix(const wxString& sql) override;

    // VACUUM, then ANALYZE.
    bool vacuum(wxString& error) override;
    // Nothing to do: true.
    bool cluster(wxString& error) override;
    bool analyze(wxString& error) override;
    bool reindex(wxString& error) override;

    wxString begin() override;
    bool multipleStatements() override;
    bool threadedInserts() override;

    // --- Operations of this driver ---

    // Opens the file; with create false a missing file is an error, with create true it
    // is created.
    virtual bool connect(const wxString& path, wxString& error, bool create);
    // Opens a file another program writes (a poker client's live store) for reading only:
    // a missing file is an error and is never created, nothing can be written through the
    // connection, and a file the writer holds locked right now is refused at once with an
    // error ("busy"), so that the caller tries again at its next read instead of waiting.
    bool connectReadOnly(const wxString& path, wxString& error);

    // execute with the "?" placeholders of the statement bound to the values, as texts.
    SmartPointer<ResultSet> executeBound(const wxString& sql, const Array<wxString>& values, wxString& error);

    // How long execute keeps retrying while another process holds the file busy or
    // locked before it gives up with an error; returns the previous value. Tests shorten
    // it.
    static int setBusyTimeout(int milliseconds);
    static int getBusyTimeout();
    static constexpr int defaultBusyTimeout = 10000;

private:
    // Held for the whole of execute, except while it sleeps between tries on a busy file
    // and no outer call of the same thread holds it.
    std::recursive_mutex m_lock;
    // How deep the calling thread holds m_lock (only changed with the lock held).
    int m_lockDepth = 0;
    sqlite3* m_db = nullptr;
    wxString m_path;
};
