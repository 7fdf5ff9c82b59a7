// The handlers of the statistic and hand requests.

#include "Apps/ApiOps.h"
#include "Apps/ApiRequest.h"
#include "Database/ConnectionManager.h"

namespace
{
// The refusal of a request that arrives while the database is being updated, or empty.
wxString refusedWhileUpdating(int id)
{
    // An empty return means "go ahead". Callers test it with empty() and return a non-empty text
    // unchanged as their own answer.
    if (!ConnectionManager::inst()->isUpdating())
        return wxString();
    // The text is a finished error answer that already carries the request's id, so the caller has
    // nothing to add or wrap.
    return VelvaneApiRecv::responseError(id, "The database is currently being updated", ApiOps::ERR_REFUSED);
}
} // namespace

// Calls ApiOps::getStats directly instead of going through recv.runOperation, so the answer is
// built before this function returns. Unlike apiQueryStats, it does not ask refusedWhileUpdating
// first.
wxString apiGetStats(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app, int id,
                     const wxJSONValue& params)
{
    // Always on the request's own thread.
    (void)recv;
    (void)app;
    // The operation gets just these two values of the connection, not the connection record
    // itself.
    const ApiConnectionValues values{info.name, info.apiVersion};
    wxJSONValue result;
    wxString error;
    int code = 0;
    // The returned bool decides which outputs count: on true the result is sent, on false the
    // error text and its code. The same pattern returns in the other handlers that call an
    // operation directly.
    if (ApiOps::getStats(params, result, error, code, values))
        return VelvaneApiRecv::responseResult(id, result);
    return VelvaneApiRecv::responseError(id, error, code);
}

wxString apiQueryStats(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app, int id,
                       const wxJSONValue& params)
{
    // This has to come before runOperation: a request that arrives during an update is answered
    // here and its query is not started.
    const wxString refused = refusedWhileUpdating(id);
    if (!refused.empty())
        return refused;
    // The operation is handed over as a function and not called here. Whatever runOperation
    // returns goes back as the answer to this request.
    return recv.runOperation(info, app, id, "query_stats", params, ApiOps::queryStats, true);
}

wxString apiGetHands(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app, int id,
                     const wxJSONValue& params)
{
    // There is no refusedWhileUpdating check in this handler, nor in the two variants below that
    // write to a file or to shared memory. Their requests go on to runOperation even while the
    // database is being updated.
    return recv.runOperation(info, app, id, "get_hands", params, ApiOps::getHands, true);
}

wxString apiGetHandsToFile(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app,
                           int id, const wxJSONValue& params)
{
    // Tests just that the member is present. Its type and content are not looked at here, so a
    // null or a number still gets past this line and on to the operation.
    if (!params.HasMember("file_name"))
        return VelvaneApiRecv::responseError(id, "Parameter 'file_name' required", ApiOps::ERR_INVALID_PARAMS);
    return recv.runOperation(info, app, id, "get_hands_to_file", params, ApiOps::getHandsToFile, true);
}

wxString apiGetHandsToSharedMemory(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info,
                                   const wxString& app, int id, const wxJSONValue& params)
{
    // The two checks run in this order, so a request that lacks both members is told about
    // memory_name first and learns of memory_size on its next try.
    if (!params.HasMember("memory_name"))
        return VelvaneApiRecv::responseError(id, "Parameter 'memory_name' required", ApiOps::ERR_INVALID_PARAMS);
    if (!params.HasMember("memory_size"))
        return VelvaneApiRecv::responseError(id, "Parameter 'memory_size' required", ApiOps::ERR_INVALID_PARAMS);
    return recv.runOperation(info, app, id, "get_hands_to_shared_memory", params, ApiOps::getHandsToSharedMemory,
                             true);
}

wxString apiQueryNotes(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app, int id,
                       const wxJSONValue& params)
{
    // Reading notes is refused during an update, in the same way as query_stats.
    const wxString refused = refusedWhileUpdating(id);
    if (!refused.empty())
        return refused;
    return recv.runOperation(info, app, id, "query_notes", params, ApiOps::queryNotes, false);
}

wxString apiGetHandTags(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app, int id,
                        const wxJSONValue& params)
{
    // Reading tags is refused during an update, while apiSetHandTags below, which writes them, is
    // not. Keep that difference in mind before making the two handlers alike.
    const wxString refused = refusedWhileUpdating(id);
    if (!refused.empty())
        return refused;
    return recv.runOperation(info, app, id, "get_hand_tags", params, ApiOps::getHandTags, false);
}

wxString apiSetHandTags(VelvaneApiRecv&, VelvaneApiRecv::connection_info_t& info, const wxString&, int id,
                        const wxJSONValue& params)
{
    // On the request's own thread, also while the database is being updated.
    const ApiConnectionValues values{info.name, info.apiVersion};
    wxJSONValue result;
    wxString error;
    int code = 0;
    // A failed call leaves result unused; the answer is then built from error and code alone.
    if (ApiOps::setHandTags(params, result, error, code, values))
        return VelvaneApiRecv::responseResult(id, result);
    return VelvaneApiRecv::responseError(id, error, code);
}

// Passes recv.reports to the operation, the same member that apiQueryReport passes. The two
// requests therefore work together just when they are handled by the same VelvaneApiRecv.
wxString apiCreateReport(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString&, int id,
                         const wxJSONValue& params)
{
    const ApiConnectionValues values{info.name, info.apiVersion};
    wxString error;
    int code = 0;
    // The operation has no result parameter, so success is answered with the fixed text "OK". The
    // report's content is asked for separately through query_report.
    if (ApiOps::createReport(params, values, recv.reports, error, code))
        return VelvaneApiRecv::responseResult(id, wxString("OK"));
    return VelvaneApiRecv::responseError(id, error, code);
}

wxString apiQueryReport(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString&, int id,
                        const wxJSONValue& params)
{
    const ApiConnectionValues values{info.name, info.apiVersion};
    wxJSONValue result;
    wxString error;
    int code = 0;
    // Takes recv.reports as apiCreateReport does, but also fills a result, which becomes the
    // answer on success.
    if (ApiOps::queryReport(params, values, recv.reports, result, error, code))
        return VelvaneApiRecv::responseResult(id, result);
    return VelvaneApiRecv::responseError(id, error, code);
}

wxString apiQueryVNSQL(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app, int id,
                       const wxJSONValue& params)
{
    // The update check stands before the query text in params is handed on, so a refused request
    // has no effect on the database.
    const wxString refused = refusedWhileUpdating(id);
    if (!refused.empty())
        return refused;
    return recv.runOperation(info, app, id, "query_vnsql", params, ApiOps::queryVNSQL, false);
}

wxString apiQueryPlayers(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app, int id,
                         const wxJSONValue& params)
{
    // Same order as in apiQueryStats: refuse first, then start the operation.
    const wxString refused = refusedWhileUpdating(id);
    if (!refused.empty())
        return refused;
    return recv.runOperation(info, app, id, "query_players", params, ApiOps::queryPlayers, true);
}

wxString apiRegisterStats(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app, int id,
                          const wxJSONValue& params)
{
    // Registering and removing statistics are both refused during an update, so neither can begin
    // its change in that time.
    const wxString refused = refusedWhileUpdating(id);
    if (!refused.empty())
        return refused;
    return recv.runOperation(info, app, id, "register_stats", params, ApiOps::registerStats, true);
}

wxString apiRemoveStats(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app, int id,
                        const wxJSONValue& params)
{
    const wxString refused = refusedWhileUpdating(id);
    if (!refused.empty())
        return refused;
    return recv.runOperation(info, app, id, "remove_stats", params, ApiOps::removeStats, true);
}

wxString apiRegisterPositionalStats(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info,
                                    const wxString& app, int id, const wxJSONValue& params)
{
    // Differs from apiRegisterStats in two ways: there is no update check, and the last argument
    // is false instead of true. Copying one handler to make the other would change both.
    return recv.runOperation(info, app, id, "register_positional_stats", params, ApiOps::registerPositionalStats,
                             false);
}

namespace
{
// A method that always answers on the request's own thread.
wxString inlineOperation(VelvaneApiRecv::connection_info_t& info, int id, const wxJSONValue& params,
                         ApiOperationFn operation)
{
    // Shares the ApiOperationFn signature with the handlers' other operations, so moving a method
    // between this path and runOperation changes its handler and not the operation.
    const ApiConnectionValues values{info.name, info.apiVersion};
    wxJSONValue result;
    wxString error;
    int code = 0;
    // The operation reports failure through its return value. On false, the error and code it set
    // are sent under the request's id, and result is dropped.
    if (operation(params, result, error, code, values))
        return VelvaneApiRecv::responseResult(id, result);
    return VelvaneApiRecv::responseError(id, error, code);
}
} // namespace

wxString apiGetSetting(VelvaneApiRecv&, VelvaneApiRecv::connection_info_t& info, const wxString&, int id,
                       const wxJSONValue& params)
{
    return inlineOperation(info, id, params, ApiOps::getSetting);
}

// Takes the full handler signature because registerMethod expects it, but reads just the id. The
// reply is a normal result and not an error, so an app that asks for the handle does not see a
// failed request.
wxString apiGetTrackerHwnd(VelvaneApiRecv&, VelvaneApiRecv::connection_info_t&, const wxString&, int id,
                           const wxJSONValue&)
{
    // No window handle is offered on this platform.
    return VelvaneApiRecv::responseResult(id, wxString());
}

wxString apiNoop(VelvaneApiRecv&, VelvaneApiRecv::connection_info_t& info, const wxString&, int id,
                 const wxJSONValue& params)
{
    return inlineOperation(info, id, params, ApiOps::noop);
}

wxString apiCancelCallback(VelvaneApiRecv&, VelvaneApiRecv::connection_info_t& info, const wxString&, int id,
                           const wxJSONValue& params)
{
    // Answered inline, so the operation has finished by the time the app receives the reply to its
    // cancel request.
    return inlineOperation(info, id, params, ApiOps::cancelCallback);
}

wxString apiImportHudProfile(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app,
                             int id, const wxJSONValue& params)
{
    // Importing a profile goes through runOperation, while changing to one, in apiChangeHudProfile
    // below, is done inline before the answer is returned.
    return recv.runOperation(info, app, id, "import_hud_profile", params, ApiOps::importHudProfile, true);
}

wxString apiChangeHudProfile(VelvaneApiRecv&, VelvaneApiRecv::connection_info_t& info, const wxString&, int id,
                             const wxJSONValue& params)
{
    return inlineOperation(info, id, params, ApiOps::changeHudProfile);
}

wxString apiPopupImage(VelvaneApiRecv&, VelvaneApiRecv::connection_info_t& info, const wxString&, int id,
                       const wxJSONValue& params)
{
    return inlineOperation(info, id, params, ApiOps::popupImage);
}

wxString apiImportHand(VelvaneApiRecv&, VelvaneApiRecv::connection_info_t& info, const wxString&, int id,
                       const wxJSONValue& params)
{
    return inlineOperation(info, id, params, ApiOps::importHand);
}

// Ties each request name to its handler; a handler in this file that is not listed here has no
// name an app could call. Handlers that use runOperation repeat their name in that call, for
// example "query_stats", so a rename has to be made in both places to keep the two equal.
void vnApiRegisterDataRequests(VelvaneApiRecv& recv)
{
    recv.registerMethod("get_setting", apiGetSetting);
    recv.registerMethod("get_tracker_hwnd", apiGetTrackerHwnd);
    recv.registerMethod("noop", apiNoop);
    recv.registerMethod("cancel_callback", apiCancelCallback);
    recv.registerMethod("import_hud_profile", apiImportHudProfile);
    recv.registerMethod("change_hud_profile", apiChangeHudProfile);
    recv.registerMethod("popup_image", apiPopupImage);
    recv.registerMethod("import_hand", apiImportHand);
    recv.registerMethod("register_stats", apiRegisterStats);
    recv.registerMethod("remove_stats", apiRemoveStats);
    recv.registerMethod("register_positional_stats", apiRegisterPositionalStats);
    recv.registerMethod("create_report", apiCreateReport);
    recv.registerMethod("query_report", apiQueryReport);
    recv.registerMethod("query_vnsql", apiQueryVNSQL);
    recv.registerMethod("query_players", apiQueryPlayers);
    recv.registerMethod("query_notes", apiQueryNotes);
    recv.registerMethod("get_hand_tags", apiGetHandTags);
    recv.registerMethod("set_hand_tags", apiSetHandTags);
    recv.registerMethod("get_stats", apiGetStats);
    recv.registerMethod("query_stats", apiQueryStats);
    recv.registerMethod("get_hands", apiGetHands);
    recv.registerMethod("get_hands_to_file", apiGetHandsToFile);
    recv.registerMethod("get_hands_to_shared_memory", apiGetHandsToSharedMemory);
}
