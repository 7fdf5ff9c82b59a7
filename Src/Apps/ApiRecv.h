#pragma once

#include <map>
#include <vector>

#include <wx/string.h>

#include "Core/Json.h"
#include "Core/SmartPointer.h"
#include "Core/ThreadPool.h"

class vnApiConnection;
class Query;
class VelvaneApiRecv;

// What an operation on the pool knows of the connection that asked for it.
struct ApiConnectionValues
{
    wxString name;
    wxString apiVersion;
};

// The work of a method that may run on the pool: fills the result (left null for a plain
// "OK") or the error text and code, and returns whether it succeeded.
using ApiOperationFn = bool (*)(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                                const ApiConnectionValues& connection);

// "game_type" for API version 1.0, otherwise "table_type".
wxString prvTableTypeLabel(const wxString& apiVersion);

// The receiver of the requests of add-on apps: one record per connection, the handshake
// ("register", then "verify"), the refusal while the program sleeps, and the method table.
class VelvaneApiRecv
{
public:
    struct connection_info_t
    {
        bool registered = false;
        bool verified = false;
        wxString name;
        wxString version;
        wxString apiVersion;
        wxString salt;
        vnApiConnection* connection = nullptr;
    };

    // A method's handler: returns the whole answer text (responseResult / responseError).
    using Handler = wxString (*)(VelvaneApiRecv& recv, connection_info_t& info, const wxString& app, int id,
                                 const wxJSONValue& params);

    VelvaneApiRecv();
    ~VelvaneApiRecv();
    VelvaneApiRecv(const VelvaneApiRecv&) = delete;
    VelvaneApiRecv& operator=(const VelvaneApiRecv&) = delete;

    // The whole life of one request; the answer always ends with one line feed.
    void dispatchRequest(vnApiConnection* connection, const wxString& request, wxString& response);
    // Forgets the connection's record: its next request starts at "register".
    void resetConnection(vnApiConnection* connection);

    bool parseRequest(const wxString& request, int& id, wxString& method, wxJSONValue& params, wxString& response);
    static wxString responseError(int id, const wxString& message, int code);
    static wxString responseResult(int id, const wxString& result);
    static wxString responseResult(int id, const wxJSONValue& result);
    wxString registerClient(connection_info_t& info, int id, const wxJSONValue& params);
    wxString verifyClient(connection_info_t& info, int id, const wxJSONValue& params);
    void dispatchVerifiedRequest(connection_info_t& info, const wxString& app, const wxString& method, int id,
                                 const wxJSONValue& params, wxString& response);

    // Gives a method of the table its handler; false for a name the table does not hold.
    bool registerMethod(const wxString& method, Handler handler);
    // The method names in table order.
    std::vector<wxString> methodNames() const;

    // The common path of the methods that run on the pool: always pooled (answered "OK"
    // at once, the result following as "result_callback"), or, when `poolIn12Only`, only
    // for API version 1.2 and inline otherwise.
    wxString runOperation(connection_info_t& info, const wxString& app, int id, const wxString& method,
                          const wxJSONValue& params, ApiOperationFn operation, bool poolIn12Only);

    // Reports made by "create_report" and read by "query_report".
    std::map<wxString, SmartPointer<Query>> reports;

private:
    struct Method
    {
        wxString name;
        Handler handler = nullptr;
    };

    std::map<vnApiConnection*, connection_info_t> connections;
    std::vector<Method> m_methods;
};

// Puts every handler of the program into the receiver's method table (ApiMethods.cpp: one
// line per handler).
void vnApiRegisterMethods(VelvaneApiRecv& recv);

// One method's work on the thread pool; its outcome goes back to the app by name.
class ThreadedApiOperation : public ThreadInterface
{
public:
    ThreadedApiOperation(const wxString& app, int id, const wxString& method, const wxJSONValue& params,
                         ApiOperationFn operation, const ApiConnectionValues& connection);
    ~ThreadedApiOperation() override;

    void entry() override;

private:
    wxString m_app;
    int m_id;
    wxString m_method;
    wxString m_params;
    ApiConnectionValues m_connection;
    ApiOperationFn m_operation;
};
