#pragma once

// The work behind the add-on app requests that read and change the program's data:
// statistic lists and queries, hands, and the helpers they share. Each operation is a plain
// function from the request's parameters to a result value, so that the request receiver
// can run it on the channel's thread or hand it to a pool task unchanged.
#include <functional>
#include <mutex>

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Json.h"
#include "Filters/Filter.h"

class StatManager;

// What an operation may need of the requesting connection, copied when the request arrives.
struct ApiConnectionValues
{
    wxString name;       // the app's name
    wxString apiVersion; // "1.0", "1.1" or "1.2"
};

// One operation: the parameters, the result to fill, the error text and code to fill, the
// connection values; true on success.
using ApiOperationFn = bool (*)(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                                const ApiConnectionValues& connection);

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

// The name of the table-type parameter for an API version: "game_type" for "1.0",
// "table_type" for every other version.
wxString tableTypeKey(const wxString& apiVersion);
// The catalogue section a table-type text selects: "Cash Player" for "cash" in any case,
// "Tournament Player" for anything else.
wxString sectionOf(const wxString& tableType);

// A JSON value as a list of texts: each element of an array, or a single value as a list
// of one; nothing for null or an invalid value.
Array<wxString> asTextList(const wxJSONValue& value);
// A list of texts as a JSON array of strings.
wxJSONValue asJSONValue(const Array<wxString>& texts);

// The app statistic catalogue ("Api") and the lock every use of it holds. The catalogue
// comes from the app host; null until it installs one.
StatManager* appCatalogue();
std::recursive_mutex& appCatalogueLock();

// The session number of the installed app of that name (0 for an unknown app). The app
// host installs the answer; until then every app is unknown.
using AppSessionIdFn = std::function<int(const wxString& appName)>;
AppSessionIdFn setAppSessionIdHook(AppSessionIdFn fn);
int appSessionId(const wxString& appName);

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
} // namespace ApiOps
