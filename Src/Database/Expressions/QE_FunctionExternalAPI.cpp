/*
 * Answers a remote call in an expression by asking an external application for a value and turning
 * its JSON reply into a token. The arguments are split, the saved filter becomes JSON in the form
 * chosen by the application's API version, and the query goes through callbacks of the services
 * object. Failures detected here come back as display text, mostly a broken-link icon with a
 * tooltip.
 */
#include "Database/Expressions/QE_FunctionExternalAPI.h"

#include "Core/Json.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Expressions/QE_FunctionServices.h"

namespace
{
using T = QE_Token;

T text(const wxString& value)
{
    return T(value, T::TYPE_STRING);
}

// The text as a JSON string, quotes included: filter names and parameters are the
// user's, and a quote or backslash in them must not end the string.
wxString jsonString(const wxString& value)
{
    wxString out;
    wxJSONWriter(wxJSONWRITER_NONE).Write(wxJSONValue(value), out);
    return out;
}

// Only the value is escaped; the key goes in as it stands, so pass fixed names such as "type".
wxString pair(const char* key, const wxString& value)
{
    return wxString("\"") + key + "\": " + jsonString(value);
}

wxString brokenLink(const wxString& tooltip)
{
    return "{IMG:Icons/link_break.png}{TOOLTIP:" + tooltip + "}";
}

// The first text of an answer of a later API version: an array's first element, a text
// alone, nothing for anything else.
wxString firstText(const wxJSONValue& result)
{
    if (result.IsString())
        return result.AsString();
    if (result.IsArray())
        return result.Size() > 0 ? result.ItemAt(0).AsString() : wxString();
    logMessage("ApiUtil (ERROR)", "json value is not an array");
    return wxString();
}
} // namespace

QE_FunctionExternalAPI::QE_FunctionExternalAPI()
    : QE_Function("_remote", -1, wxString(), wxString())
{
}

// Nested groups are written by recursion, and an empty list leaves its key out. An AND group with
// one filter f and no parameters gives {"type": "AND", "filters": [{"filter": "f"}]}.
wxString QE_FunctionExternalAPI::filterGroupToJson(const QueryFilter::group& group)
{
    static const char* const types[] = {"AND", "OR", "NOT"};
    // A type outside 0 to 2 is written as AND, which also keeps the index inside the table.
    wxString out = "{" + pair("type", group.type >= 0 && group.type <= 2 ? types[group.type] : "AND");
    if (!group.filters.isEmpty())
    {
        out << ", \"filters\": [";
        for (int i = 0; i < group.filters.getCount(); ++i)
        {
            const QueryFilter::info& filter = group.filters[i];
            out << (i > 0 ? ", " : "") << "{" << pair("filter", filter.name);
            if (!filter.params.isEmpty())
            {
                out << ", \"params\": [";
                for (int k = 0; k < filter.params.getCount(); ++k)
                    out << (k > 0 ? ", " : "") << jsonString(filter.params[k]);
                out << "]";
            }
            out << "}";
        }
        out << "]";
    }
    if (!group.groups.isEmpty())
    {
        out << ", \"groups\": [";
        for (int i = 0; i < group.groups.getCount(); ++i)
            out << (i > 0 ? ", " : "") << filterGroupToJson(group.groups[i]);
        out << "]";
    }
    return out + "}";
}

T QE_FunctionExternalAPI::execute(Array<T> arguments)
{
    if (arguments.getCount() != 7)
        return text("{CLR:FF0000}API Error");
    wxString values[7];
    for (int i = 0; i < 7; ++i)
        values[i] = trimValuePrecision(arguments[i]);
    const wxString& app = values[0];
    // The last argument holds leading text, a tab and the saved filter; later tabs stay in the
    // filter. Without a tab both parts are empty.
    const int tab = values[6].Find('\t');
    const wxString leading = tab == wxNOT_FOUND ? wxString() : values[6].Left(static_cast<size_t>(tab));
    const wxString saved = tab == wxNOT_FOUND ? wxString() : values[6].Mid(static_cast<size_t>(tab) + 1);

    const QE_FunctionServices services = QE_FunctionServices::get();
    const wxString version = services.appApiVersion ? services.appApiVersion(app) : wxString();
    // Version 1.1 shares the plain answer with 1.0 but takes its filters from the service, like
    // later versions. An unknown version is empty and counts as later.
    const bool early = version == "1.0" || version == "1.1";
    wxString filters;
    if (version == "1.0")
        filters = filterGroupToJson(QueryFilter(saved).root());
    else if (services.filterJson)
        filters = services.filterJson(saved);

    if (!services.appValid || !services.appValid(app))
        return text(brokenLink("Missing application: " + app));
    wxJSONValue result;
    wxString error;
    // values[2] is passed ahead of values[1], the reverse of the argument order.
    if (!services.queryPlayer ||
        !services.queryPlayer(app, values[2], values[1], values[4], values[5], filters, leading, result, error))
    {
        logMessage("Query", "Remote API Error: " + error);
        return text(brokenLink("API Error (" + app + "): " + error));
    }

    wxString answer = early ? result.AsString() : firstText(result);
    // The marker receives the application's name: for app X, "{CALLBACK:go" becomes
    // "{CALLBACK:X$$go".
    if (answer.Contains("{CALLBACK:"))
        answer = wxReplace(answer, "{CALLBACK:", "{CALLBACK:" + app + "$$");
    // This comes before the empty check, so only text results turn an empty answer into a broken
    // link.
    if (values[3].Contains("decimals"))
        return T(answer, T::TYPE_DOUBLE);
    if (answer.empty())
        return text(brokenLink("API Error (" + app + "): Result not returned"));
    return text(answer);
}
