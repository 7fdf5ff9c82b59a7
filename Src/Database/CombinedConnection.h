#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "Database/Connection.h"

// One connection over several databases: a database entry whose name is a list of entry
// names, one per line. Every statement runs on each member database in turn and the
// member results are merged into one CombinedResultSet. The object holds no server
// connection of its own: each member is an ordinary connection from the connection
// manager, which does everything server-specific (dialect rewriting, errors,
// cancellation).
//
// A list line ".ignoreErrs" makes failing members contribute no rows instead of failing
// the statement; only when every member fails does the statement fail.
class CombinedConnection : public Connection
{
public:
    CombinedConnection();
    ~CombinedConnection() override;

    CombinedConnection(const CombinedConnection&) = delete;
    CombinedConnection& operator=(const CombinedConnection&) = delete;

    // --- Operations of Connection, in its order ---

    // Gets a member connection for every database named in the line-feed separated list.
    bool connect(const wxString& list, wxString& error) override;
    // Releases the members and the pending results.
    void disconnect() override;
    // connect again with the list of the last successful connect.
    bool reconnect(wxString& error) override;

    using Connection::execute;
    SmartPointer<ResultSet> execute(const wxString& sql, wxString& error, ConnectionErrorInfo* info) override;
    using Connection::executeCopy;
    SmartPointer<ResultSet> executeCopy(const wxString& sql, const wxString& data, wxString& error,
                                        ConnectionErrorInfo* info) override;

    // Start the statement on every member without waiting; checkResults collects.
    void executeAsync(const wxString& sql) override;
    void executeNoResults(const wxString& sql) override;
    void executeCopyNoResults(const wxString& sql, const wxString& data) override;
    bool checkResults(bool& done, wxString& error, bool wait) override;
    // Delivers the merged result once every member has delivered its own.
    bool checkResults(bool& done, wxString& error, SmartPointer<ResultSet>& result, bool wait) override;
    bool isAsync() override;

    // Cancels every member and stops the running operation after its current member;
    // callable from another thread.
    using Connection::cancel;
    bool cancel(wxString& error) override;

    // The statement unchanged: each member rewrites it for itself.
    wxString fix(const wxString& sql) override;

    // Run on each member in order; false at the first member that fails.
    bool vacuum(wxString& error) override;
    bool cluster(wxString& error) override;
    bool analyze(wxString& error) override;
    bool reindex(wxString& error) override;

    // Always 1000.
    int version() override;

    // --- For tests and diagnostics ---

    int getMemberCount();
    bool ignoresErrors() const { return m_ignoreErrors; }

protected:
    // The connection for one member database: the connection manager's, unshared, waiting
    // while the database's connections are all busy. An empty pointer when none came
    // (the wait gave up or the program is exiting), with the manager's reason in error.
    virtual SmartPointer<Connection> getMemberConnection(const wxString& name, wxString& error);

private:
    enum class Kind
    {
        plain,
        copy,
    };
    using Housekeeping = bool (Connection::*)(wxString&);

    SmartPointer<ResultSet> executeAll(Kind kind, const wxString& sql, const wxString& data, wxString& error,
                                       ConnectionErrorInfo* info);
    void startAll(Kind kind, const wxString& sql, const wxString& data);
    bool eachMember(Housekeeping operation, wxString& error);
    void resetPending(int count);
    bool cancelRequested() const;

    // Held through every operation but cancel.
    std::recursive_mutex m_operationLock;
    std::atomic<int32_t> m_cancel{0};
    bool m_ignoreErrors = false;
    // The caller's text of the last asynchronous start; the merged result is read with it.
    wxString m_lastAsyncQuery;
    wxString m_databaseList;
    // One slot per member for its asynchronous result.
    Array<SmartPointer<ResultSet>> m_pending;
    // Guards m_members; always taken after m_operationLock.
    std::recursive_mutex m_listLock;
    Array<SmartPointer<Connection>> m_members;
};
