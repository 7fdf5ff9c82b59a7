#pragma once

#include <cstdint>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"

// The three abstract classes through which every database statement of the program runs.
// Drivers derive from them; callers only hold SmartPointer<Connection> and never name a
// driver. The base classes hold no data. An operation documented as "required" has a body
// that reports a pure virtual call (logs, then throws Exception): a driver must override it.
// The other operations carry the default a driver inherits when it does not override them.

// Which line of COPY data failed and why, filled by a failed execute or executeCopy.
class ConnectionErrorInfo
{
public:
    // Not filled by the PostgreSQL driver.
    wxString text;
    // The failing row of the COPY data, counted from 1; -1 when the failure names no line.
    int32_t line = 0;
    // 0 no classified failure, 1 duplicate key, 2 bad data.
    int32_t kind = 0;

    // Empties the text and sets the line to 0; the kind keeps its value.
    void clear();
};

// The rows of one finished statement, read through a cursor that starts before the first
// row. Column indexes count from 0.
class ResultSet
{
public:
    // Column type codes of getColumnType, the same for every driver.
    enum
    {
        typeInteger = 0,
        typeDouble = 1,
        typeString = 2,
        typeBool = 3,
        typeDateTime = 4,
        typeBigInt = 5,
    };

    virtual ~ResultSet();

    virtual int getRowCount();                  // required
    virtual int getColumnCount();               // required
    virtual int getRowsAffected();              // required
    virtual wxString getCommandStatus();        // the server's command tag; "" here
    virtual bool next();                        // required; true while a row is current
    virtual void restart();                     // required; back before the first row
    virtual int getInt(int column);             // required
    virtual double getDouble(int column);       // required
    virtual wxString getString(int column);     // required
    virtual bool getBool(int column);           // required
    virtual wxDateTime getDateTime(int column); // required
    virtual wxString getBigInt(int column);     // required; decimal digits of a 64-bit value
    // The value's bytes as the server sent them, valid while the set lives; null here.
    virtual const char* getRawString(int column);
    virtual wxString getColumnName(int column); // required
    virtual int getColumnType(int column);      // required
};

// A statement prepared on the server, executed with text parameters.
class PreparedStatement
{
public:
    // Declared parameter types for Connection::prepare. No driver reads them: PostgreSQL
    // infers the types from the statement, SQLite does not prepare.
    enum datatype_e
    {
        datatype_string = 0,
        datatype_int,
        datatype_bigint,
        datatype_double,
        datatype_bool,
        datatype_datetime,
    };

    virtual ~PreparedStatement();

    virtual SmartPointer<ResultSet> execute(Array<wxString> values, wxString& error); // required
    // The first form with a scratch error text.
    virtual SmartPointer<ResultSet> execute(Array<wxString> values);
};

// One open connection to one database of one server. Used by one thread at a time; only
// cancel may be called from another thread while a statement runs.
class Connection
{
public:
    virtual ~Connection();

    // Opening and closing.
    virtual bool connect(const wxString& name, wxString& error); // required
    virtual void disconnect();                                   // required
    virtual bool reconnect(wxString& error);                     // required

    // Prepared statements: by name for SQL-level PREPARE, or protocol-level with "?"
    // placeholders. The defaults prepare nothing.
    virtual bool isPrepared(const wxString& name);
    virtual bool prepare(const wxString& name, const wxString& sql, wxString& error);
    virtual SmartPointer<PreparedStatement> prepare(const wxString& sql,
                                                    const Array<PreparedStatement::datatype_e>& types,
                                                    wxString& error);

    // Synchronous statements. An empty pointer means failure, with the reason in error
    // (empty for a cancelled statement). info, when given, receives the failing COPY line.
    virtual SmartPointer<ResultSet> execute(const wxString& sql, wxString& error,
                                            ConnectionErrorInfo* info); // required
    virtual SmartPointer<ResultSet> execute(const wxString& sql);
    virtual SmartPointer<ResultSet> executeCopy(const wxString& sql, const wxString& data, wxString& error,
                                                ConnectionErrorInfo* info); // required
    virtual SmartPointer<ResultSet> executeCopy(const wxString& sql, const wxString& data);

    // Asynchronous statements, collected with checkResults. The defaults run at once.
    virtual void executeAsync(const wxString& sql);
    virtual void executeNoResults(const wxString& sql);
    virtual void executeCopyNoResults(const wxString& sql, const wxString& data);
    // done becomes true when every result has been collected; false means a result failed.
    virtual bool checkResults(bool& done, wxString& error, bool wait); // required
    // Delivers the first successful result and discards the ones after it.
    virtual bool checkResults(bool& done, wxString& error, SmartPointer<ResultSet>& result,
                              bool wait); // required
    virtual bool isAsync();

    // Stops the running statement; may be called from another thread.
    virtual bool cancel();
    virtual bool cancel(wxString& error); // required

    // Rewrites a statement of the program's SQL dialect for this database.
    virtual wxString fix(const wxString& sql); // required

    // Housekeeping of the connected database.
    virtual bool vacuum(wxString& error);  // required
    virtual bool cluster(wxString& error); // required
    virtual bool analyze(wxString& error); // required
    virtual bool reindex(wxString& error); // required

    // Description of the connection.
    virtual int version();            // server version number; 0 here
    virtual wxString size();          // database size for display; "unknown" here
    virtual wxString getDatabaseName(); // here the object's identity, "%08X"
    virtual int getPort();            // -1 here

    // Transaction statements: texts for the caller to execute.
    virtual wxString begin();
    virtual wxString commit();
    virtual wxString rollback();

    // Capabilities.
    virtual bool transactions();
    virtual bool multipleStatements();
    virtual bool threadedInserts();

    // Schema, live-statistics and cache-function updates. The defaults need none.
    virtual bool needsUpdate(int schemaVersion);
    virtual bool update(wxString& error);
    virtual bool needsLiveStatsUpdate(int liveStatsVersion);
    virtual bool updateLiveStats(wxString& error);
    virtual bool needsCacheFuncsUpdate(int cacheFuncsVersion);
    virtual bool updateCacheFuncs(SmartPointer<Connection>& connection, wxString& error);

    // Ends other server sessions on this database; nothing here.
    virtual void disconnectExternalConnections();

    // The identity of an object for log lines: the low 32 bits of its address as eight
    // upper-case hexadecimal digits.
    static wxString identity(const void* object);
};

// The connection handed out when a connection could not be made: it fails every statement
// with its message, so code written for a live connection reports the failure through its
// usual error path.
class EmptyConnection : public Connection
{
public:
    explicit EmptyConnection(const wxString& message);
    ~EmptyConnection() override;

    bool connect(const wxString& name, wxString& error) override;
    void disconnect() override;
    bool reconnect(wxString& error) override;
    using Connection::execute;
    SmartPointer<ResultSet> execute(const wxString& sql, wxString& error, ConnectionErrorInfo* info) override;
    using Connection::executeCopy;
    SmartPointer<ResultSet> executeCopy(const wxString& sql, const wxString& data, wxString& error,
                                        ConnectionErrorInfo* info) override;
    bool checkResults(bool& done, wxString& error, bool wait) override;
    bool checkResults(bool& done, wxString& error, SmartPointer<ResultSet>& result, bool wait) override;
    using Connection::cancel;
    bool cancel(wxString& error) override;
    wxString fix(const wxString& sql) override;
    bool vacuum(wxString& error) override;
    bool cluster(wxString& error) override;
    bool analyze(wxString& error) override;
    bool reindex(wxString& error) override;

    const wxString& getMessage() const { return m_message; }

private:
    wxString m_message;
};
