#pragma once

// The work behind the add-on app requests that read and change the program's data:
// statistic lists and queries, hands, and the helpers they share. Each operation is a plain
// function from the request's parameters to a result value, so that the request receiver
// can run it on the channel's thread or hand it to a pool task unchanged.
#include <functional>
#include <map>
#include <mutex>

#include <wx/string.h>

#include "Apps/ApiRecv.h"
#include "Core/Array.h"
#include "Core/Json.h"
#include "Core/SmartPointer.h"
#include "Filters/Filter.h"

class Connection;
class Query;
class StatManager;

namespace ApiOps
{
// Error codes of the app API.
enum
{
    ERR_INVALID_PARAMS = -32602,
    ERR_INTERNAL = -32603,
    ERR_REFUSED = 120,
    ERR_FAILED = -1,
};

// The catalogue section a table-type text selects: "Cash Player" for "cash" in any case,
// "Tournament Player" for anything else.
wxString sectionOf(const wxString& tableType);

// A parameter read as a list of texts (ApiUtil::asArray); nothing when it is absent or null.
Array<wxString> asTextList(const wxJSONValue& value);

// The app statistic catalogue ("Api") of the app host; null until the host is installed.
// Every use of it holds vnApiAppManager::statManagerCriticalSection.
StatManager* appCatalogue();

// True, with the refusal (120), while the database is being updated.
bool refuseWhileUpdating(wxString& error, int& code);

// The filters of a request: the API 1.0 list form or the JSON form of "filters".
Filter requestFilters(const wxJSONValue& params, bool listForm);

// How a query's cell reaches the app: {"v": value, "%": details}, or the value with its
// percentage details after a tab (the value alone when it has none).
enum class CellForm
{
    Object,
    Text,
};
// Runs the query on the active database and gives its rows from `firstColumn` on: null
// when there are none. False with "Query Error: " and the reason when it fails.
bool queryRows(Query& query, const Array<wxString>& parms, const Filter& filter, CellForm form, int firstColumn,
               wxJSONValue& result, wxString& error, int& code);


// Statistic lookup and query.
bool getStats(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
              const ApiConnectionValues& connection);
bool queryStats(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                const ApiConnectionValues& connection);

// The API 1.0 list form of the "filters" parameter: one element added to the group.
// Returns an error text, empty on success.
wxString buildFilterGroup(const wxJSONValue& element, Filter::group& group);

// Hands. The selection reads the "hands" selectors and fetches the stored hands.
bool extractHands(const wxJSONValue& params, wxString& error, int& code, Array<wxString>& hands);
// The normalised texts of the stored hands that match, cash hands first. False, with the
// reason, when the database cannot be reached or the read fails.
bool getXmlHands(const Array<int>& sites, const Array<wxString>& handNumbers, bool includeNative,
                 Array<wxString>& hands, wxString& error);
bool getHands(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
              const ApiConnectionValues& connection);
bool getHandsToFile(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                    const ApiConnectionValues& connection);
bool getHandsToSharedMemory(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                            const ApiConnectionValues& connection);

// Reports and queries. The reports an app creates are kept by the receiver under
// reportKey (each app has names of its own).
wxString reportKey(const wxString& app, const wxString& name);
bool createReport(const wxJSONValue& params, const ApiConnectionValues& connection,
                  std::map<wxString, SmartPointer<Query>>& reports, wxString& error, int& code);
bool queryReport(const wxJSONValue& params, const ApiConnectionValues& connection,
                 std::map<wxString, SmartPointer<Query>>& reports, wxJSONValue& result, wxString& error, int& code);
// The sort text of an "order_by" object: "#field#=asc;" (or "desc") for each field.
wxString sortText(const wxJSONValue& orderBy);
bool queryVNSQL(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                const ApiConnectionValues& connection);
// The statement of "query_players"; false with the error for a parameter it refuses.
// A "limit" under an order of player columns alone (the default order of site and name
// among them) and without hand-count bounds picks the page of players first and sums only
// their cache rows; `limitFirst` false gives the grouped union of every player instead,
// whose rows that form returns.
bool queryPlayersSql(const wxJSONValue& params, wxString& sql, wxString& error, int& code, bool limitFirst = true);
bool queryPlayers(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                  const ApiConnectionValues& connection);

// Statistic registration. The saves of the app catalogue are queued to the GUI thread;
// the last of a burst writes the files.
bool registerStats(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                   const ApiConnectionValues& connection);
bool removeStats(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                 const ApiConnectionValues& connection);
// Waits for its GUI step; the wait ends with "Program is shutting down" once the GUI has
// stopped taking steps (endGuiWaits) or the step is dropped unrun.
bool registerPositionalStats(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                             const ApiConnectionValues& connection);
// The saves queued and not yet run.
int pendingStatSaves();
// The program's exit: every worker waiting for a GUI step stops waiting, and no new wait
// begins. resumeGuiWaits undoes it (a new main loop).
void endGuiWaits();
void resumeGuiWaits();

// Settings and small program requests.
bool getSetting(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                const ApiConnectionValues& connection);
// Waits as asked, then answers "OK" (or fails when asked to).
bool noop(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
          const ApiConnectionValues& connection);
// How "noop" waits (milliseconds); tests install a clock of their own. Returns the one it
// replaces (empty for the real sleep).
using SleepFn = std::function<void(int ms)>;
SleepFn setNoopSleep(SleepFn fn);
bool cancelCallback(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                    const ApiConnectionValues& connection);
// The profile name "import_hud_profile" imports under ("Cash - Deep"); false with the
// error for a table type that is neither.
bool hudProfileName(const wxJSONValue& params, wxString& profile, wxString& error);
bool importHudProfile(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                      const ApiConnectionValues& connection);
bool changeHudProfile(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                      const ApiConnectionValues& connection);
bool popupImage(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                const ApiConnectionValues& connection);
bool importHand(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                const ApiConnectionValues& connection);

// Notes and tags. The hand is found by its site and number: true for a tournament hand;
// the error text is set (empty reason for a hand not stored) when it is not found.
bool isHandTournament(SmartPointer<Connection> connection, int siteId, const wxString& handNo, wxString& error,
                      int* handId);
bool queryNotes(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                const ApiConnectionValues& connection);
bool getHandTags(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                 const ApiConnectionValues& connection);
bool setHandTags(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                 const ApiConnectionValues& connection);
} // namespace ApiOps
