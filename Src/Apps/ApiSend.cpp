/*
 * Sends requests to one external app and keeps the outcome of its answer. The send and query
 * methods build a JSON parameter object and pass it to processRemoteRequest or directRequest,
 * which number the request, send it through vnApiServer::remoteRequest and let jsonResponseString
 * read the answer. That leaves the result in m_result or a text in m_error, so read them before
 * the next request on the same object replaces them. Cancelled callbacks are kept in a static list
 * shared by all senders, and sendResultCallback consults it before it sends.
 */
#include "Apps/ApiSend.h"

#include "Apps/ApiRecv.h"
#include "Apps/ApiServer.h"
#include "Apps/ApiUtil.h"
#include "Apps/AppHost.h"
#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Core/Log.h"
#include "Database/Lookups/LookupManager.h"

// Guards sm_cancelledCallbacks, which is static and so is shared by senders on different threads.
std::recursive_mutex VelvaneApiSend::sm_cs;
// Pairs of app name and caller id. An entry stays until isCallbackCancelled finds it and removes
// it.
std::vector<std::pair<wxString, int>> VelvaneApiSend::sm_cancelledCallbacks;

namespace
{
// Gives a value that is an object from the start, unlike wxJSONValue(), which is null and is what
// the methods without parameters pass.
wxJSONValue object()
{
    return wxJSONValue(wxJSONTYPE_OBJECT);
}

const wxString RemoteRequest = "vnApiRemoteRequest";
const wxString RemoteRequestError = "vnApiRemoteRequest (ERROR)";
}

// Stores the name without checking it. Validity can change while the sender exists, so it is asked
// for anew when needed.
VelvaneApiSend::VelvaneApiSend(const wxString& app)
    : m_app(app)
{
}

bool VelvaneApiSend::isAppValid() const
{
    return vnApiServer::isAppValid(m_app);
}

// Returns true when the app was reached and its answer held a result. Failure to deliver and an
// error answer both give false.
bool VelvaneApiSend::processRemoteRequest(const wxString& method, const wxJSONValue& params, bool longWait, unsigned ms)
{
    logMessage(RemoteRequest, wxString::Format("processRemoteRequest: app: %s, method: %s", m_app, method));
    // Returns before anything is sent, so m_result and m_error still hold what an earlier request
    // left there.
    if (!vnApiServer::isAppValid(m_app))
    {
        logMessage(RemoteRequest, "App is not ready to receive any commands");
        return false;
    }
    int id = 0;
    // The id written into the request comes back through the pointer and is later compared with
    // the one in the answer.
    const wxString request = ApiUtil::jsonRequest(method, params, &id);
    wxString answer;
    // The order matters: the answer is parsed just when remoteRequest succeeded, since otherwise
    // there is no answer text to read.
    if (vnApiServer::remoteRequest(m_app, request, answer, static_cast<int>(ms), longWait) && jsonResponseString(answer, id))
        return true;
    vnApiServer::log();
    return false;
}

// The shorter path, used by the queries: it does not check the app first or call
// vnApiServer::log() on failure, and the caller sets the wait.
bool VelvaneApiSend::directRequest(const wxString& method, const wxJSONValue& params, int ms)
{
    int id = 0;
    const wxString request = ApiUtil::jsonRequest(method, params, &id);
    wxString answer;
    if (vnApiServer::remoteRequest(m_app, request, answer, ms, false) && jsonResponseString(answer, id))
        return true;
    // If remoteRequest fails, jsonResponseString has not run and m_result would still hold the
    // previous query's value. Clearing it keeps that from being taken for this one.
    m_result = wxJSONValue();
    return false;
}

// Checks in a fixed order: valid JSON, an id, an error, then a result. The first check that fails
// decides m_error.
bool VelvaneApiSend::jsonResponseString(const wxString& text, int expectedId)
{
    m_result = wxJSONValue();
    m_error.clear();
    wxJSONReader reader(ApiUtil::ReaderFlags, 30);
    wxJSONValue value = wxJSONValue::invalid();
    // Parse returns the number of errors, so above 0 there is at least one entry and
    // GetErrors()[0] is valid.
    if (reader.Parse(text, &value) > 0)
    {
        m_error = "Invalid JSON: " + reader.GetErrors()[0];
        logMessage(RemoteRequestError, m_error);
        return false;
    }
    if (!value.HasMember("id"))
    {
        m_error = "Expecting 'id' in API JSON response: " + text;
        logMessage(RemoteRequestError, m_error);
        return false;
    }
    // Tested before the result, so an answer that holds both counts as a failure.
    if (value.HasMember("error"))
    {
        const wxJSONValue& error = value["error"];
        // An error object with message "Busy", code 5 and data "x" becomes "Error: Busy (5), Data:
        // x". An error that is not an object is used as plain text.
        if (error.IsObject())
        {
            m_error = "Error: " + (error.HasMember("message") ? error["message"].AsString() : wxString("Unspecific Error"));
            // The code may arrive as a floating-point number; the cast cuts off the fraction, so
            // 5.0 is shown as 5.
            if (error.HasMember("code"))
                m_error += wxString::Format(" (%i)", error["code"].IsDouble() ? static_cast<int>(error["code"].AsDouble())
                                                                               : error["code"].AsInt());
            if (error.HasMember("data"))
            {
                const wxJSONValue& data = error["data"];
                // Data that is not a string is written out as JSON, and BeforeLast drops the final
                // line break. BeforeLast returns an empty text if it finds none, so this relies on
                // jsonValueToString ending with one.
                m_error += ", Data: " + (data.IsString() ? data.AsString() : ApiUtil::jsonValueToString(data).BeforeLast('\n'));
            }
        }
        else
            m_error = "Error: " + error.AsString();
        return false;
    }
    if (value.HasMember("result"))
    {
        const wxJSONValue& idValue = value["id"];
        // An id that is not an integer, such as a string, is read as 0 for the comparison.
        const int id = idValue.IsInt64() || idValue.IsUInt64() ? idValue.AsInt() : 0;
        if (id != expectedId)
        {
            // A different id is logged and noted in m_error, but the result is still taken and the
            // method returns true. A filled m_error therefore does not by itself mean failure.
            m_error = wxString::Format("Error: returned id (%d) does not match expected id (%d)", id, expectedId);
            logMessage(RemoteRequestError, m_error);
        }
        m_result = value["result"];
        return true;
    }
    m_error = "Error: result is required";
    logMessage(RemoteRequestError, m_error);
    return false;
}

// Base64 keeps line breaks, quotes and non-ASCII characters of free text out of the JSON string.
wxString VelvaneApiSend::base64Text(const wxString& text)
{
    return vnxBase64Encode(Buffer(text));
}

// Gives a position as a fraction of the window, independent of its pixel size: (400, 150) in an
// 800 by 600 window is "0.5000,0.2500". A width or height of 0 gives 0 instead of a division by
// zero. Points outside the window are not clamped.
wxString VelvaneApiSend::centrePoint(const wxSize& windowSize, const wxPoint& point)
{
    const float x = windowSize.x > 0 ? static_cast<float>(point.x) / static_cast<float>(windowSize.x) : 0.0f;
    const float y = windowSize.y > 0 ? static_cast<float>(point.y) / static_cast<float>(windowSize.y) : 0.0f;
    return wxString::Format("%.4f,%.4f", x, y);
}

// Eight hex digits in the order alpha, red, green, blue. Alpha is fixed at 255, so red 255, green
// 128, blue 0 gives "ffff8000"; the colour's own alpha is not read.
wxString VelvaneApiSend::colourText(const wxColour& colour)
{
    return wxString::Format("%02x%02x%02x%02x", 255u, static_cast<unsigned>(colour.Red()), static_cast<unsigned>(colour.Green()),
                            static_cast<unsigned>(colour.Blue()));
}

bool VelvaneApiSend::sendImportStarted(const wxString& importType)
{
    wxJSONValue params = object();
    params["import_type"] = importType;
    return processRemoteRequest("import_started", params, false, 10000);
}

bool VelvaneApiSend::sendImportStopped()
{
    return processRemoteRequest("import_stopped", wxJSONValue(), false, 10000);
}

bool VelvaneApiSend::sendHand(const wxString& handText, bool imported)
{
    wxJSONValue params = object();
    params["hand"] = base64Text(handText);
    // The member is added just for hands that were not imported and is otherwise left out, not
    // sent as false.
    if (!imported)
        params["observed_only"] = true;
    return processRemoteRequest("hands", params, false, 5000);
}

bool VelvaneApiSend::sendTables(const wxJSONValue& tables)
{
    wxJSONValue params = object();
    params["tables"] = tables;
    return processRemoteRequest("tables", params, false, 5000);
}

bool VelvaneApiSend::sendReplay(const wxSize& windowSize, const wxString& handText, const std::vector<wxPoint>& seatCentres)
{
    wxJSONValue params = object();
    params["hand"] = base64Text(handText);
    params["hwnd"] = "[Invalid]";
    wxJSONValue points(wxJSONTYPE_ARRAY);
    // The points keep the order of seatCentres, so a position in the array stands for the same
    // seat on both sides.
    for (const wxPoint& point : seatCentres)
        points.Append(centrePoint(windowSize, point));
    params["center_points"] = points;
    return processRemoteRequest("replay_hand", params, false, 5000);
}

wxJSONValue VelvaneApiSend::buildNoteObject(const wxString& player, int siteId, const wxString& noteText,
                                            const Array<wxString>& cashAutoNotes, const Array<wxString>& tournamentAutoNotes,
                                            const wxColour& colour)
{
    wxJSONValue note = object();
    note["player"] = player;
    note["site_id"] = siteId;
    note["note"] = base64Text(noteText);
    // Created as an array before the loop, so a player without automatic notes is sent an empty
    // list and not a null.
    wxJSONValue cash(wxJSONTYPE_ARRAY);
    for (int i = 0; i < cashAutoNotes.getCount(); ++i)
        cash.Append(base64Text(cashAutoNotes[i]));
    note["cash_auto_notes"] = cash;
    wxJSONValue tournament(wxJSONTYPE_ARRAY);
    for (int i = 0; i < tournamentAutoNotes.getCount(); ++i)
        tournament.Append(base64Text(tournamentAutoNotes[i]));
    note["tournament_auto_notes"] = tournament;
    note["color"] = colourText(colour);
    return note;
}

bool VelvaneApiSend::sendNote(const wxString& player, int siteId, const wxString& noteText, const Array<wxString>& cashAutoNotes,
                              const Array<wxString>& tournamentAutoNotes, const wxColour& colour)
{
    return processRemoteRequest("notes", buildNoteObject(player, siteId, noteText, cashAutoNotes, tournamentAutoNotes, colour),
                                false, 5000);
}

// The tournament flag is accepted but not sent; the app gets the site, the hand number and the
// tags.
bool VelvaneApiSend::sendTags(int siteId, const wxString& handNumber, bool /*tournament*/, const Array<wxString>& tags)
{
    wxJSONValue params = object();
    params["site_id"] = siteId;
    params["hand_no"] = handNumber;
    params["tags"] = ApiUtil::asJSONValue(tags);
    return processRemoteRequest("tags", params, false, 5000);
}

// The position is sent in whole units, for example "120,45", and not as a fraction as in
// centrePoint. The window id is sent as text.
bool VelvaneApiSend::sendCallback(const wxString& name, const wxPoint& position, int windowId)
{
    wxJSONValue params = object();
    params["callback"] = name;
    params["window_id"] = wxString::Format("%d", windowId);
    params["position"] = wxString::Format("%d,%d", position.x, position.y);
    return processRemoteRequest("callback", params, false, 10000);
}

bool VelvaneApiSend::sendMenuItem(const wxString& item)
{
    wxJSONValue params = object();
    params["menu_item"] = item;
    return processRemoteRequest("menu_selected", params, false, 10000);
}

bool VelvaneApiSend::sendDatabaseRestoreBegin()
{
    return processRemoteRequest("database_restore_begin", wxJSONValue(), false, 10000);
}

bool VelvaneApiSend::sendDatabaseRestoreComplete()
{
    return processRemoteRequest("database_restore_complete", wxJSONValue(), false, 10000);
}

bool VelvaneApiSend::sendSleepBegin()
{
    // The two sleep notices are the ones that pass true for longWait; the other notifications pass
    // false.
    return processRemoteRequest("sleep_begin", wxJSONValue(), true, 10000);
}

bool VelvaneApiSend::sendSleepEnd()
{
    return processRemoteRequest("sleep_end", wxJSONValue(), true, 10000);
}

bool VelvaneApiSend::sendStatsChanged()
{
    return processRemoteRequest("stats_changed", wxJSONValue(), false, 10000);
}

bool VelvaneApiSend::sendSettingsChanged(const wxString& setting, const wxJSONValue& value)
{
    wxJSONValue params = object();
    params["setting"] = setting;
    params["new_value"] = value;
    return processRemoteRequest("settings_changed", params, false, 10000);
}

bool VelvaneApiSend::sendQuit()
{
    // Passes 500 ms, against 5000 or 10000 for the other notifications, so that quitting is not
    // held up for long by an app that does not answer.
    return processRemoteRequest("quit", wxJSONValue(), false, 500);
}

// Asks for no wait and no failure, so a true return shows that the app is reachable and answers.
bool VelvaneApiSend::sendNoop()
{
    wxJSONValue params = object();
    params["wait"] = 0;
    params["should_fail"] = false;
    return processRemoteRequest("noop", params, false, 10000);
}

bool VelvaneApiSend::sendResultCallback(int callerId, const wxString& callerMethod, const wxJSONValue& params)
{
    // The check also removes the cancellation, so it must be made once per result. A cancelled
    // callback returns true without sending anything, so the caller does not treat it as a failed
    // delivery.
    if (isCallbackCancelled(m_app, callerId))
    {
        logMessage("VelvaneApiSend", wxString::Format("%s cancelled callback: %s (%d)", m_app, callerMethod, callerId));
        return true;
    }
    return processRemoteRequest("result_callback", params, false, 10000);
}

bool VelvaneApiSend::sendCallbackNotification(int callerId, const wxString& callerMethod, const wxJSONValue& result)
{
    wxJSONValue params = object();
    // The caller's id and method name let the app match this notice to the request it made
    // earlier.
    params["caller_id"] = callerId;
    params["caller_method"] = callerMethod;
    params["result"] = result;
    return sendResultCallback(callerId, callerMethod, params);
}

bool VelvaneApiSend::sendCallbackNotificationSuccess(int callerId, const wxString& callerMethod)
{
    return sendCallbackNotification(callerId, callerMethod, wxJSONValue("OK"));
}

bool VelvaneApiSend::sendCallbackNotificationFailure(int callerId, const wxString& callerMethod, const wxString& message, int code)
{
    wxJSONValue params = object();
    params["caller_id"] = callerId;
    params["caller_method"] = callerMethod;
    // Indexing the missing "error" member creates it as a nested object. It takes the place of
    // "result", which is how the app tells failure from success.
    params["error"]["code"] = code;
    params["error"]["message"] = message;
    return sendResultCallback(callerId, callerMethod, params);
}

// Versions "1.0" and "1.1" are asked for a single statistic in the older form. Every other version
// goes to queryPlayerMultiple with a list of one.
bool VelvaneApiSend::queryPlayer(const wxString& tableType, const wxString& stat, const wxString& siteId, const wxString& player,
                                 const wxString& filters)
{
    const wxString version = vnApiAppHost::inst()->getAppRequestedApiVersion(m_app);
    if (version != "1.0" && version != "1.1")
    {
        Array<wxString> stats;
        stats.add(stat);
        return queryPlayerMultiple(tableType, stats, siteId, player, filters);
    }
    // Used just to look up the site's name; text that is not a number counts as site 0. The
    // site_id member still carries the text as given.
    long site = 0;
    if (!siteId.ToLong(&site))
        site = 0;
    wxJSONValue params = object();
    params["stat"] = stat;
    // The name of this member depends on the version, whereas queryPlayerMultiple always writes
    // "table_type".
    params[prvTableTypeLabel(version)] = tableType.Lower();
    params["site"] = LookupManager::sm_inst.getSiteName(static_cast<int>(site));
    params["site_id"] = siteId;
    params["player"] = player;
    // Version "1.0" gets the filters as plain text, version "1.1" as a parsed JSON value.
    if (version == "1.0")
        params["filters"] = filters;
    else
        params["filters"] = ApiUtil::stringToJsonValue(filters);
    return directRequest("stat_value", params, 5000);
}

// Uses the same "stat_value" method as the single form, but sends a "stats" list and no site_id.
bool VelvaneApiSend::queryPlayerMultiple(const wxString& tableType, const Array<wxString>& stats, const wxString& siteId,
                                         const wxString& player, const wxString& filters)
{
    long site = 0;
    if (!siteId.ToLong(&site))
        site = 0;
    wxJSONValue params = object();
    params["stats"] = ApiUtil::asJSONValue(stats);
    params["table_type"] = tableType.Lower();
    params["site"] = LookupManager::sm_inst.getSiteName(static_cast<int>(site));
    params["player"] = player;
    params["filters"] = ApiUtil::stringToJsonValue(filters);
    return directRequest("stat_value", params, 5000);
}

bool VelvaneApiSend::getPlayerNotes(int siteId, const wxString& player, const wxString& lastHandNumber, const wxString& tabName)
{
    wxJSONValue params = object();
    params["tab_name"] = tabName;
    params["player_name"] = player;
    params["site_id"] = siteId;
    params["last_hand_no"] = lastHandNumber;
    // Passes -1 as the wait, as getNoteHands does, where the statistic queries pass 5000.
    return directRequest("note_tab_value", params, -1);
}

bool VelvaneApiSend::getNoteHands(const wxString& noteId)
{
    wxJSONValue params = object();
    params["note_id"] = noteId;
    return directRequest("note_hands", params, -1);
}

// Does not look for an existing entry, so cancelling the same id twice stores two entries and
// holds back two results.
void VelvaneApiSend::cancelCallback(const wxString& app, int callerId)
{
    std::lock_guard<std::recursive_mutex> lock(sm_cs);
    // Reserves room once, so the first ten entries cause no further allocation.
    if (sm_cancelledCallbacks.capacity() < 10)
        sm_cancelledCallbacks.reserve(10);
    sm_cancelledCallbacks.emplace_back(app, callerId);
}

// Not a plain query: a match is used up. After one cancellation for caller id 7, the first call
// returns true and the second false.
bool VelvaneApiSend::isCallbackCancelled(const wxString& app, int callerId)
{
    std::lock_guard<std::recursive_mutex> lock(sm_cs);
    for (auto it = sm_cancelledCallbacks.begin(); it != sm_cancelledCallbacks.end(); ++it)
    {
        if (it->first == app && it->second == callerId)
        {
            // erase invalidates the iterator, so the loop must be left at once, as the return
            // does.
            sm_cancelledCallbacks.erase(it);
            return true;
        }
    }
    return false;
}
