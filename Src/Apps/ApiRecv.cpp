/*
 * Takes the JSON requests of add-on apps and answers each with one line of JSON. A request is
 * parsed, then the record of its connection decides what is allowed: first "register", then
 * "verify", and after that the handlers of the method table. The table is created with names only,
 * and its handlers are filled in by registration calls during construction. Handlers can pass
 * their work to runOperation, which runs it inline or on the thread pool; a pooled operation
 * reports its outcome later, by app name. The handshake steps share the connection's record, where
 * registration leaves the API version and the salt that verification needs.
 */
#include "Apps/ApiRecv.h"

#include <cstdlib>

#include "Apps/ApiSend.h"
#include "Apps/ApiServer.h"
#include "Apps/ApiUtil.h"
#include "Apps/AppHost.h"
#include "Core/ApiAppManager.h"
#include "Core/Digests.h"
#include "Core/Log.h"
#include "Database/Query/Query.h"

namespace
{
// The methods of the API in the order in which a request's name is compared.
const char* const s_methodNames[] = {
    "get_stats",         "get_hands",        "get_hands_to_file",   "get_hands_to_shared_memory",
    "create_report",     "query_report",     "query_stats",         "query_vnsql",
    "query_players",     "query_notes",      "register_menu",       "register_hands_menu",
    "register_stats",    "register_positional_stats", "remove_stats", "request_hands",
    "request_tags",      "popup_image",      "busy_state_begin",    "busy_state_end",
    "get_setting",       "get_tracker_hwnd", "import_hud_profile",  "change_hud_profile",
    "noop",              "message_box",      "replay_hands",        "request_tables",
    "request_notes",     "import_hand",      "select_stats",        "select_filters",
    "cancel_callback",   "register_note_tab", "get_hand_tags",      "set_hand_tags",
};

// Sent to the app as "tracker_version" in the answer to a successful "register".
const wxString TrackerVersion = "4.18.14";
}

wxString prvTableTypeLabel(const wxString& apiVersion)
{
    return apiVersion == "1.0" ? "game_type" : "table_type";
}

// The names must be in the table before the handlers are registered, because registerMethod only
// fills entries that exist. A name whose handler stays null is answered as an invalid method.
VelvaneApiRecv::VelvaneApiRecv()
{
    for (const char* name : s_methodNames)
        m_methods.push_back({name, nullptr});
    vnApiRegisterMethods(*this);
}

VelvaneApiRecv::~VelvaneApiRecv() = default;

// A new method needs its name in s_methodNames as well; otherwise nothing is stored here.
// Registering the same name again replaces the earlier handler.
bool VelvaneApiRecv::registerMethod(const wxString& method, Handler handler)
{
    for (Method& entry : m_methods)
    {
        if (entry.name == method)
        {
            entry.handler = handler;
            return true;
        }
    }
    return false;
}

// Names that have no handler are listed too.
std::vector<wxString> VelvaneApiRecv::methodNames() const
{
    std::vector<wxString> names;
    for (const Method& entry : m_methods)
        names.push_back(entry.name);
    return names;
}

void VelvaneApiRecv::dispatchRequest(vnApiConnection* connection, const wxString& request, wxString& response)
{
    // The first request of a connection creates its record here with both flags false, so an
    // unknown connection starts at the handshake. The reference is passed on to the handlers,
    // which read and change the record in place.
    connection_info_t& info = connections[connection];
    logMessage("VelvaneApiRecv", "Dispatching: " + ApiUtil::pretty(request));
    response.clear();

    int id = 0;
    wxString method;
    wxJSONValue params;
    // When parsing fails, parseRequest has already put the error answer into the response, so no
    // else branch is needed.
    if (parseRequest(request, id, method, params, response))
    {
        // The order of these tests matters: the sleeping state is looked at only after both
        // handshake steps, so an app can still register and verify while the program sleeps.
        if (!info.registered)
        {
            if (method == "register")
            {
                // Kept for verifyClient, which receives only the record and needs the connection
                // to switch it to server mode.
                info.connection = connection;
                response = registerClient(info, id, params);
            }
            else
                response = responseError(id, "Invalid method: " + method, -32601);
        }
        else if (!info.verified)
        {
            if (method == "verify")
                response = verifyClient(info, id, params);
            else
                response = responseError(id, "Invalid method: " + method, -32601);
        }
        else if (vnApiAppManager::inst()->isSleeping())
            response = responseError(id, "Tracker is sleeping and cannot accept API commands right now", 120);
        else
            dispatchVerifiedRequest(info, info.name, method, id, params, response);
    }
    // A handler that returns an empty text still produces an answer, though with id 0. This test
    // must stay before the line feed is added, since after it the response is no longer empty.
    if (response.empty())
        response = responseError(0, "Internal API Error", -32603);
    response += "\n";
}

// Operations already on the pool are not stopped: they hold their own copies of the connection's
// values and report by app name, not through this record.
void VelvaneApiRecv::resetConnection(vnApiConnection* connection)
{
    logMessage("VelvaneApiRecv",
               wxString::Format("[%08X] Resetting connection", static_cast<unsigned>(reinterpret_cast<uintptr_t>(connection))));
    connections.erase(connection);
}

// The id is read before "method" is checked, so a request without a method is answered under its
// own id. Errors found earlier, bad JSON or a missing id, are answered with id 0.
bool VelvaneApiRecv::parseRequest(const wxString& request, int& id, wxString& method, wxJSONValue& params,
                                  wxString& response)
{
    wxJSONReader reader(ApiUtil::ReaderFlags, 30);
    wxJSONValue value = wxJSONValue::invalid();
    // Parse returns the number of errors, so there is a first one to quote in the answer; the log
    // receives the whole list.
    if (reader.Parse(request, &value) > 0)
    {
        const Array<wxString>& errors = reader.GetErrors();
        response = responseError(0, "Invalid JSON: " + errors[0], -32700);
        for (int i = 0; i < errors.getCount(); ++i)
            logMessage("VelvaneApiRecv", wxString::Format("JSON Error[%d] %s", i, errors[i]));
        return false;
    }
    if (!value.HasMember("id"))
    {
        response = responseError(0, "id member required", -32602);
        return false;
    }
    const wxJSONValue& idValue = value["id"];
    // An id that is not an integer reads as 0: the answer still carries an id.
    id = idValue.IsInt64() || idValue.IsUInt64() ? idValue.AsInt() : 0;
    if (!value.HasMember("method"))
    {
        response = responseError(id, "method member required", -32602);
        return false;
    }
    method = value["method"].AsString();
    // Absent parameters become a null value, so handlers must test for the members they need
    // before reading them.
    params = value.HasMember("params") ? value["params"] : wxJSONValue();
    return true;
}

// The nested "error" object comes into being on first access. An unknown method foo in request 7
// gives {"id":7,"error":{"code":-32601,"message":"Invalid method: foo"}}. The writer style puts no
// line breaks into the text, so the line feed added by dispatchRequest marks its end.
wxString VelvaneApiRecv::responseError(int id, const wxString& message, int code)
{
    wxJSONValue answer(wxJSONTYPE_OBJECT);
    answer["id"] = id;
    answer["error"]["code"] = code;
    answer["error"]["message"] = message;
    wxString out;
    wxJSONWriter(wxJSONWRITER_NONE, 0, 3).Write(answer, out);
    return out;
}

wxString VelvaneApiRecv::responseResult(int id, const wxString& result)
{
    return responseResult(id, wxJSONValue(result));
}

wxString VelvaneApiRecv::responseResult(int id, const wxJSONValue& result)
{
    wxJSONValue answer(wxJSONTYPE_OBJECT);
    answer["id"] = id;
    answer["result"] = result;
    wxString out;
    wxJSONWriter(wxJSONWRITER_NONE, 0, 3).Write(answer, out);
    return out;
}

// Name and API version are stored before the app is looked up, but the registered flag is set only
// for a known app. After a failure the connection therefore still accepts nothing but "register",
// and the next try overwrites both values.
wxString VelvaneApiRecv::registerClient(connection_info_t& info, int id, const wxJSONValue& params)
{
    if (!params.IsValid() || !params.HasMember("name") || !params.HasMember("version"))
        return responseError(id, "Registration Failed", -1);

    info.name = params["name"].AsString();
    info.apiVersion = params.HasMember("requested_api_version") ? params["requested_api_version"].AsString() : wxString();
    // Past this block the version is one of "1.0", "1.1" or "1.2", which the exact comparisons
    // elsewhere rely on. A missing or empty version becomes "1.0", while an unrecognised one such
    // as "2.0" becomes "1.2".
    if (info.apiVersion != "1.0" && info.apiVersion != "1.1" && info.apiVersion != "1.2")
    {
        if (info.apiVersion.empty())
        {
            logMessage("VelvaneApiRecv (WARNING)", "No requested API version sent to 'register'.  Assuming version 1.0");
            info.apiVersion = "1.0";
        }
        else
        {
            logMessage("VelvaneApiRecv (WARNING)", "Unrecognized API version sent to 'register'.  Assuming version 1.2");
            info.apiVersion = "1.2";
        }
    }
    vnApiAppHost* host = vnApiAppHost::inst();
    if (!host->hasApp(info.name))
        return responseError(id, "Registration Failed.  Unknown app.", -1);

    host->setAppRequestedApiVersion(info.name, info.apiVersion);
    info.registered = true;
    info.version = params["version"].AsString();
    // Stored in the record as well as sent, because verifyClient has to build its expected text
    // from the same salt.
    info.salt = Md5::generateChecksum(wxString::Format("%d", std::rand())).Upper();

    wxJSONValue result(wxJSONTYPE_OBJECT);
    result["api_version"] = info.apiVersion;
    result["salt"] = info.salt;
    result["tracker_version"] = TrackerVersion;
    return responseResult(id, result);
}

// A missing or wrong hash leaves the record registered but unverified and the salt unchanged, so
// "verify" remains the one method accepted.
wxString VelvaneApiRecv::verifyClient(connection_info_t& info, int id, const wxJSONValue& params)
{
    if (params.IsValid() && params.HasMember("hash"))
    {
        const wxString hash = params["hash"].AsString().Upper();
        vnApiAppHost* host = vnApiAppHost::inst();
        wxString expected = host->getAppID(info.name) + ":" + info.salt;
        if (info.apiVersion == "1.0" || info.apiVersion == "1.1")
            expected = Md5::generateChecksum(expected).Upper();
        // The sent hash is upper-cased, so the expected text is compared in upper case too:
        // an id with lower-case letters must verify.
        if (hash != expected.Upper())
            logMessage("ApiRequest", "Error: Hash not valid");
        else
        {
            info.verified = true;
            // Server mode is entered only after the hash has matched, and only for the exact text
            // "server"; any other mode leaves the connection as it is.
            if (params.HasMember("mode") && params["mode"].AsString() == "server" && info.connection)
                info.connection->setServerMode(info.name);
            wxJSONValue result(wxJSONTYPE_OBJECT);
            result["root_directory"] = host->getAppDirectory(info.name);
            result["data_directory"] = host->getAppDataDirectory(info.name);
            result["log_directory"] = host->getAppLogsDirectory(info.name);
            return responseResult(id, result);
        }
    }
    return responseError(id, "Verification Failed", 120);
}

// A name with a null handler leaves the loop and ends in the same error as an unknown name.
// "register" and "verify" are not in the table, so a repeated handshake step falls through to its
// own message.
void VelvaneApiRecv::dispatchVerifiedRequest(connection_info_t& info, const wxString& app, const wxString& method, int id,
                                             const wxJSONValue& params, wxString& response)
{
    for (const Method& entry : m_methods)
    {
        if (entry.name != method)
            continue;
        if (entry.handler)
        {
            response = entry.handler(*this, info, app, id, params);
            return;
        }
        break;
    }
    if (method == "register")
        response = responseError(id, "Already registered", 120);
    else if (method == "verify")
        response = responseError(id, "Already verified", 120);
    else
        response = responseError(id, "Invalid method: " + method, -32601);
}

wxString VelvaneApiRecv::runOperation(connection_info_t& info, const wxString& app, int id, const wxString& method,
                                      const wxJSONValue& params, ApiOperationFn operation, bool poolIn12Only)
{
    // A copy, not a reference to the record: a pooled operation may still run after
    // resetConnection has erased it.
    const ApiConnectionValues values{info.name, info.apiVersion};
    // With poolIn12Only set, a 1.1 client gets the result in the direct answer, while a 1.2 client
    // gets "OK" now and the result later under the same id. Without it, 1.0 clients are pooled
    // too.
    if (poolIn12Only && info.apiVersion != "1.2")
    {
        wxJSONValue result;
        wxString error;
        // The code sent when an operation fails without setting one of its own.
        int code = -1;
        if (operation(params, result, error, code, values))
            return responseResult(id, result);
        return responseError(id, error, code);
    }
    SmartPointer<ThreadInterface> task(new ThreadedApiOperation(app, id, method, params, operation, values));
    ThreadPool::sm_inst.start(task);
    // "OK" means only that the work was queued; a failure of the operation reaches the app later
    // as a notification.
    return responseResult(id, wxString("OK"));
}

// ---- ThreadedApiOperation ----

ThreadedApiOperation::ThreadedApiOperation(const wxString& app, int id, const wxString& method, const wxJSONValue& params,
                                           ApiOperationFn operation, const ApiConnectionValues& connection)
    : m_app(app)
    , m_id(id)
    , m_method(method)
    , m_params(ApiUtil::jsonValueToString(params))
    , m_connection(connection)
    , m_operation(operation)
{
}

ThreadedApiOperation::~ThreadedApiOperation() = default;

void ThreadedApiOperation::entry()
{
    // Parameters that are no object or array (null when the request had none) are read
    // as the one element of an array, since a JSON text must start with either.
    const wxString text = wxString(m_params).Trim(false);
    // The parameters were turned into text in the constructor, so the worker parses a value of its
    // own. A request without parameters arrives as null, is read as [null], and item 0 gives the
    // null back.
    wxJSONValue params;
    if (text.StartsWith("{") || text.StartsWith("["))
        params = ApiUtil::stringToJsonValue(m_params);
    else
        params = ApiUtil::stringToJsonValue("[" + m_params + "]").ItemAt(0u);
    wxJSONValue result;
    wxString error;
    int code = -1;
    const bool ok = m_operation(params, result, error, code, m_connection);
    // The sender is built from the app's name, so no connection pointer has to stay valid while
    // the operation runs.
    VelvaneApiSend send(m_app);
    if (!ok)
        send.sendCallbackNotificationFailure(m_id, m_method, error, code);
    else if (result.IsNull())
        send.sendCallbackNotificationSuccess(m_id, m_method);
    else
        send.sendCallbackNotification(m_id, m_method, result);
}
