#include "Database/Connection.h"

#include <cstdint>

#include "Core/Log.h"

void ConnectionErrorInfo::clear()
{
    text.clear();
    line = 0;
}

// ResultSet ------------------------------------------------------------------------------

ResultSet::~ResultSet() = default;

int ResultSet::getRowCount() { VN_PURE_VIRTUAL(); }
int ResultSet::getColumnCount() { VN_PURE_VIRTUAL(); }
int ResultSet::getRowsAffected() { VN_PURE_VIRTUAL(); }
wxString ResultSet::getCommandStatus() { return wxString(); }
bool ResultSet::next() { VN_PURE_VIRTUAL(); }
void ResultSet::restart() { VN_PURE_VIRTUAL(); }
int ResultSet::getInt(int) { VN_PURE_VIRTUAL(); }
double ResultSet::getDouble(int) { VN_PURE_VIRTUAL(); }
wxString ResultSet::getString(int) { VN_PURE_VIRTUAL(); }
bool ResultSet::getBool(int) { VN_PURE_VIRTUAL(); }
wxDateTime ResultSet::getDateTime(int) { VN_PURE_VIRTUAL(); }
wxString ResultSet::getBigInt(int) { VN_PURE_VIRTUAL(); }
const char* ResultSet::getRawString(int) { return nullptr; }
wxString ResultSet::getColumnName(int) { VN_PURE_VIRTUAL(); }
int ResultSet::getColumnType(int) { VN_PURE_VIRTUAL(); }

// PreparedStatement ----------------------------------------------------------------------

PreparedStatement::~PreparedStatement() = default;

SmartPointer<ResultSet> PreparedStatement::execute(Array<wxString>, wxString&) { VN_PURE_VIRTUAL(); }

SmartPointer<ResultSet> PreparedStatement::execute(Array<wxString> values)
{
    wxString error;
    return execute(values, error);
}

// Connection -----------------------------------------------------------------------------

Connection::~Connection() = default;

bool Connection::connect(const wxString&, wxString&) { VN_PURE_VIRTUAL(); }
void Connection::disconnect() { VN_PURE_VIRTUAL(); }
bool Connection::reconnect(wxString&) { VN_PURE_VIRTUAL(); }

bool Connection::isPrepared(const wxString&) { return false; }
bool Connection::prepare(const wxString&, const wxString&, wxString&) { return false; }

SmartPointer<PreparedStatement> Connection::prepare(const wxString&, const Array<PreparedStatement::datatype_e>&,
                                                    wxString&)
{
    return SmartPointer<PreparedStatement>();
}

SmartPointer<ResultSet> Connection::execute(const wxString&, wxString&, ConnectionErrorInfo*) { VN_PURE_VIRTUAL(); }

SmartPointer<ResultSet> Connection::execute(const wxString& sql)
{
    wxString error;
    return execute(sql, error, nullptr);
}

SmartPointer<ResultSet> Connection::executeCopy(const wxString&, const wxString&, wxString&, ConnectionErrorInfo*)
{
    VN_PURE_VIRTUAL();
}

SmartPointer<ResultSet> Connection::executeCopy(const wxString& sql, const wxString& data)
{
    wxString error;
    return executeCopy(sql, data, error, nullptr);
}

// Without asynchronous support the statement runs at once, so callers written for the
// asynchronous form (start, then poll checkResults) still work.
void Connection::executeAsync(const wxString& sql) { execute(sql); }
void Connection::executeNoResults(const wxString& sql) { executeAsync(sql); }
void Connection::executeCopyNoResults(const wxString& sql, const wxString& data) { executeCopy(sql, data); }

bool Connection::checkResults(bool&, wxString&, bool) { VN_PURE_VIRTUAL(); }
bool Connection::checkResults(bool&, wxString&, SmartPointer<ResultSet>&, bool) { VN_PURE_VIRTUAL(); }
bool Connection::isAsync() { return false; }

bool Connection::cancel()
{
    wxString error;
    return cancel(error);
}

bool Connection::cancel(wxString&) { VN_PURE_VIRTUAL(); }
wxString Connection::fix(const wxString&) { VN_PURE_VIRTUAL(); }

bool Connection::vacuum(wxString&) { VN_PURE_VIRTUAL(); }
bool Connection::cluster(wxString&) { VN_PURE_VIRTUAL(); }
bool Connection::analyze(wxString&) { VN_PURE_VIRTUAL(); }
bool Connection::reindex(wxString&) { VN_PURE_VIRTUAL(); }

int Connection::version() { return 0; }
wxString Connection::size() { return "unknown"; }
wxString Connection::getDatabaseName() { return identity(this); }
int Connection::getPort() { return -1; }

wxString Connection::begin() { return "BEGIN;"; }
wxString Connection::commit() { return "COMMIT;"; }
wxString Connection::rollback() { return "ROLLBACK;"; }

bool Connection::transactions() { return true; }
bool Connection::multipleStatements() { return true; }
bool Connection::threadedInserts() { return true; }

bool Connection::needsUpdate(int) { return false; }
bool Connection::update(wxString&) { return true; }
bool Connection::needsLiveStatsUpdate(int) { return false; }
bool Connection::updateLiveStats(wxString&) { return true; }
bool Connection::needsCacheFuncsUpdate(int) { return false; }
bool Connection::updateCacheFuncs(SmartPointer<Connection>&, wxString&) { return true; }

void Connection::disconnectExternalConnections() {}

wxString Connection::identity(const void* object)
{
    return wxString::Format("%08X", static_cast<unsigned>(reinterpret_cast<uintptr_t>(object) & 0xFFFFFFFFu));
}

// EmptyConnection ------------------------------------------------------------------------

EmptyConnection::EmptyConnection(const wxString& message) : m_message(message) {}
EmptyConnection::~EmptyConnection() = default;

bool EmptyConnection::connect(const wxString&, wxString&) { return true; }
void EmptyConnection::disconnect() {}
bool EmptyConnection::reconnect(wxString&) { return true; }

SmartPointer<ResultSet> EmptyConnection::execute(const wxString&, wxString& error, ConnectionErrorInfo*)
{
    error = m_message;
    return SmartPointer<ResultSet>();
}

SmartPointer<ResultSet> EmptyConnection::executeCopy(const wxString&, const wxString&, wxString& error,
                                                     ConnectionErrorInfo*)
{
    error = m_message;
    return SmartPointer<ResultSet>();
}

bool EmptyConnection::checkResults(bool& done, wxString& error, bool)
{
    error = m_message;
    done = true;
    return false;
}

bool EmptyConnection::checkResults(bool& done, wxString& error, SmartPointer<ResultSet>&, bool)
{
    error = m_message;
    done = true;
    return false;
}

bool EmptyConnection::cancel(wxString&) { return true; }
wxString EmptyConnection::fix(const wxString& sql) { return sql; }
bool EmptyConnection::vacuum(wxString&) { return true; }
bool EmptyConnection::cluster(wxString&) { return true; }
bool EmptyConnection::analyze(wxString&) { return true; }
bool EmptyConnection::reindex(wxString&) { return true; }
