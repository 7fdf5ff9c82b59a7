// The handlers of the app requests that act on windows: the main window's busy state,
// message boxes and the replayer. Each checks its parameters at once and hands the work
// to the GUI thread.

#include <mutex>

#include "Apps/ApiGuiSteps.h"
#include "Apps/ApiOps.h"
#include "Apps/ApiRequest.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Log.h"
#include "Core/TextEscapes.h"
#include "Database/ConnectionManager.h"

namespace
{
// Guards s_steps. Both setApiGuiSteps and apiGuiSteps take it, because requests and the GUI thread
// may use the steps at the same time.
std::mutex s_stepsLock;
// The callbacks that do the real window work. One that is not set is allowed: the queued steps
// test theirs before the call and write a log line instead.
ApiGuiSteps s_steps;

// One step on the GUI thread.
class ApiGuiStepExecutor : public GuiThreadExecutor
{
public:
    // The step is moved in, but the name is kept as a bare pointer, so it must outlive the
    // executor. The handlers pass string literals, which do.
    ApiGuiStepExecutor(const char* name, std::function<void(const ApiGuiSteps&)> step)
        : m_name(name)
        , m_step(std::move(step))
    {
    }
    // The steps are fetched when the executor runs and not when it is queued, so a change made by
    // setApiGuiSteps in between takes effect. apiGuiSteps returns a copy, so the lock is already
    // free while the step runs and a step may itself call setApiGuiSteps.
    void execute() override { m_step(apiGuiSteps()); }

private:
    const char* m_name;
    std::function<void(const ApiGuiSteps&)> m_step;
};

// Keeps no pointer to the executor after ready(). The step may run after the handler has returned,
// which is why the lambdas passed in capture by value; a captured reference to a handler's local
// would dangle.
void queue(const char* name, std::function<void(const ApiGuiSteps&)> step)
{
    (new ApiGuiStepExecutor(name, std::move(step)))->ready();
}
} // namespace

// Returns the steps that were in place, so a caller can put them back later with a second call.
ApiGuiSteps setApiGuiSteps(const ApiGuiSteps& steps)
{
    std::lock_guard<std::mutex> guard(s_stepsLock);
    // The copy and the replacement happen under one lock, so no other change can slip in between
    // and be lost from the returned value.
    ApiGuiSteps previous = s_steps;
    s_steps = steps;
    return previous;
}

ApiGuiSteps apiGuiSteps()
{
    std::lock_guard<std::mutex> guard(s_stepsLock);
    return s_steps;
}

// Like the other handlers here, answers "OK" once the step is queued. That does not tell the app
// that the step has run or that a callback was set.
wxString apiBusyStateBegin(VelvaneApiRecv&, VelvaneApiRecv::connection_info_t&, const wxString&, int id,
                           const wxJSONValue&)
{
    queue("busy_state_begin", [](const ApiGuiSteps& steps) {
        if (steps.busyBegin)
            steps.busyBegin();
        else
            logMessage("VelvaneApiRecv", "Busy state not available");
    });
    return VelvaneApiRecv::responseResult(id, wxString("OK"));
}

wxString apiBusyStateEnd(VelvaneApiRecv&, VelvaneApiRecv::connection_info_t&, const wxString&, int id,
                         const wxJSONValue&)
{
    // Nothing here pairs this with an earlier busy_state_begin or counts the calls; each request
    // leads to one call of its own callback.
    queue("busy_state_end", [](const ApiGuiSteps& steps) {
        if (steps.busyEnd)
            steps.busyEnd();
        else
            logMessage("VelvaneApiRecv", "Busy state not available");
    });
    return VelvaneApiRecv::responseResult(id, wxString("OK"));
}

wxString apiMessageBox(VelvaneApiRecv&, VelvaneApiRecv::connection_info_t&, const wxString& app, int id,
                       const wxJSONValue& params)
{
    if (!params.HasMember("message"))
        return VelvaneApiRecv::responseError(id, "No message sent to message_box", ApiOps::ERR_INVALID_PARAMS);
    const wxString message = params["message"].AsString();
    // Without a title the caption is made from the app's name: an app called "Demo" gets "Demo
    // Message".
    const wxString caption = params.HasMember("title") ? params["title"].AsString() : app + " Message";
    // Without a messageBox callback the text is not lost: it is logged as the caption, a colon and
    // the message.
    queue("message_box", [message, caption](const ApiGuiSteps& steps) {
        if (steps.messageBox)
            steps.messageBox(message, caption);
        else
            logMessage("VelvaneApiRecv", caption + ": " + message);
    });
    return VelvaneApiRecv::responseResult(id, wxString("OK"));
}

// Looks up each hand in the database before queueing anything. One bad selector or one unknown
// hand refuses the whole request, so the replayer never gets a partial list.
wxString apiReplayHands(VelvaneApiRecv&, VelvaneApiRecv::connection_info_t&, const wxString& app, int id,
                        const wxJSONValue& params)
{
    if (!params.HasMember("hand_selectors"))
        return VelvaneApiRecv::responseError(id, "No hand selectors sent to replay_hands", ApiOps::ERR_INVALID_PARAMS);
    wxString reason;
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(
        ConnectionManager::inst()->getActiveDatabase(), reason, "VelvaneApiRecv", true);
    if (!connection)
        return VelvaneApiRecv::responseError(id, "Unable to establish connection to the database",
                                             ApiOps::ERR_INTERNAL);
    // These three lists and starts run in parallel: index i describes the same hand in all four.
    // They are filled together at the end of the loop body, after the checks have passed.
    Array<int> sites;
    Array<wxString> hands;
    Array<wxString> kinds;
    std::vector<std::pair<int, int>> starts;
    const wxJSONValue& selectors = params["hand_selectors"];
    for (int i = 0; i < selectors.Size(); ++i)
    {
        const wxJSONValue& selector = selectors[static_cast<unsigned>(i)];
        if (!selector.HasMember("site_id") || !selector.HasMember("hand_no"))
            return VelvaneApiRecv::responseError(id, "Hand selector must contain both a site_id and a hand_no",
                                                 ApiOps::ERR_INVALID_PARAMS);
        // A site_id that is not an integer becomes -1, and the lookup below then runs with that
        // value.
        const int siteId = selector["site_id"].IsInt() ? selector["site_id"].AsInt() : -1;
        const wxString handNo = selector["hand_no"].AsString();
        // Street and action are optional; a value that is not an integer counts as 0.
        const int street = selector["street"].IsInt() ? selector["street"].AsInt() : 0;
        const int action = selector["action"].IsInt() ? selector["action"].AsInt() : 0;
        // The number is an escaped literal, the site an integer.
        const wxString literal = "E'" + vnxSqlSafe(handNo) + "'";
        // Gives one row per table, with cash counts in column 0 and tournament counts in column 1.
        // A hand stored once as a cash hand yields (1, 0) and (0, 0).
        const wxString sql = wxString::Format(
            "SELECT count(*), 0 FROM cash_hand_summary WHERE id_site = %d AND hand_no = %s UNION ALL SELECT 0, "
            "count(*) FROM tourney_hand_summary WHERE id_site = %d AND hand_no = %s",
            siteId, literal, siteId, literal);
        wxString failure;
        SmartPointer<ResultSet> rows = connection->execute(sql, failure, nullptr);
        int cash = 0;
        int tournament = 0;
        // Summing both columns over the rows makes their order irrelevant. The example above ends
        // with cash 1 and tournament 0; a null result leaves both at 0.
        while (rows && rows->next())
        {
            cash += rows->getInt(0);
            tournament += rows->getInt(1);
        }
        if (cash == 0 && tournament == 0)
            return VelvaneApiRecv::responseError(
                id, wxString::Format("Unable to find hand in the database: %d - %s", siteId, handNo),
                ApiOps::ERR_INVALID_PARAMS);
        sites.add(siteId);
        hands.add(handNo);
        // Cash wins if the number is found in both tables for this site.
        kinds.add(cash > 0 ? "Cash" : "Tournament");
        starts.emplace_back(street, action);
    }
    connection.release();
    // An empty selector list gets this far without an error. It must be stopped here because
    // kinds[0] is read next.
    if (sites.isEmpty())
        return VelvaneApiRecv::responseError(id, "There are no hands to replay", ApiOps::ERR_INVALID_PARAMS);
    // One tournament flag serves every hand: the first hand's kind.
    const bool tournament = kinds[0] == "Tournament";
    // For a cash hand followed by a tournament hand the flag is false, but kinds still carries the
    // kind of each hand.
    queue("replay_hands", [app, sites, hands, kinds, tournament, starts](const ApiGuiSteps& steps) {
        if (steps.replay)
            steps.replay(app, sites, hands, kinds, tournament, starts);
        else
            logMessage("VelvaneApiRecv", "Replayer not available");
    });
    return VelvaneApiRecv::responseResult(id, wxString("OK"));
}

// Turns a table type into a section name. "cash" becomes "Cash Player", a text that already ends
// in " Player" is kept, and one that matches nothing, such as "Omaha", comes back unchanged.
wxString statSelectorSection(const wxString& tableType)
{
    wxString section = tableType;
    if (section.CmpNoCase("Cash") == 0)
        return "Cash Player";
    if (section.CmpNoCase("Tournament") == 0)
        return "Tournament Player";
    // This test is case-sensitive, so "cash player" enters the block and is normalised to "Cash
    // Player" by the search below.
    if (!section.EndsWith(" Player"))
    {
        if (section.Upper().Contains("CASH"))
            section = "Cash Player";
        // Reads section after the cash test may have replaced it, so a text that names both, such
        // as "cash and tournament", stays "Cash Player".
        if (section.Upper().Contains("TOURNAMENT"))
            section = "Tournament Player";
    }
    return section;
}

// Every parameter is optional. The user's choice is not known when "OK" is returned, so app and id
// travel with the step to identify the request.
wxString apiSelectStats(VelvaneApiRecv&, VelvaneApiRecv::connection_info_t&, const wxString& app, int id,
                        const wxJSONValue& params)
{
    // A missing table_type is treated as "Cash" and so gives the section "Cash Player".
    const wxString section =
        statSelectorSection(params.HasMember("table_type") ? params["table_type"].AsString() : wxString("Cash"));
    const Array<wxString> included =
        params.HasMember("included_stats") ? ApiOps::asTextList(params["included_stats"]) : Array<wxString>();
    const Array<wxString> defaults =
        params.HasMember("default_stats") ? ApiOps::asTextList(params["default_stats"]) : Array<wxString>();
    const wxString title = params.HasMember("title") ? params["title"].AsString() : wxString("Choose Statistics");
    queue("select_stats", [app, id, section, included, defaults, title](const ApiGuiSteps& steps) {
        if (steps.selectStats)
            steps.selectStats(app, id, section, included, defaults, title);
        else
            logMessage("VelvaneApiRecv", "Statistic selection not available");
    });
    return VelvaneApiRecv::responseResult(id, wxString("OK"));
}

wxString apiSelectFilters(VelvaneApiRecv&, VelvaneApiRecv::connection_info_t&, const wxString& app, int id,
                          const wxJSONValue& params)
{
    // Required here, unlike in apiSelectStats, and passed on as the app wrote it, without
    // statSelectorSection.
    if (!params.HasMember("table_type"))
        return VelvaneApiRecv::responseError(id, "select_filters missing 'table_type' parameter",
                                             ApiOps::ERR_INVALID_PARAMS);
    const wxString tableType = params["table_type"].AsString();
    // The filter as the app gave it; the window loads it into the filter model.
    const wxJSONValue filter = params.HasMember("filters") ? params["filters"] : wxJSONValue();
    const wxString title = params.HasMember("title") ? params["title"].AsString() : wxString("Choose Filters");
    queue("select_filters", [app, id, tableType, filter, title](const ApiGuiSteps& steps) {
        if (steps.selectFilters)
            steps.selectFilters(app, id, tableType, filter, title);
        else
            logMessage("VelvaneApiRecv", "Filter selection not available");
    });
    return VelvaneApiRecv::responseResult(id, wxString("OK"));
}

// Makes the handlers above callable by name. They share one signature, which is why many leave
// parameters unnamed.
void vnApiRegisterGuiRequests(VelvaneApiRecv& recv)
{
    recv.registerMethod("select_stats", apiSelectStats);
    recv.registerMethod("select_filters", apiSelectFilters);
    recv.registerMethod("busy_state_begin", apiBusyStateBegin);
    recv.registerMethod("busy_state_end", apiBusyStateEnd);
    recv.registerMethod("message_box", apiMessageBox);
    recv.registerMethod("replay_hands", apiReplayHands);
}
