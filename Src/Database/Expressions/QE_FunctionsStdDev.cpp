/*
 * Computes how widely a player's session win rates spread, for four choices of rate and weight. A
 * macro-made execute calls calculate, which registers the session report if needed, runs it with
 * the row's player, and hands the rows to collectValues and then deviation. The column order set
 * by statistics is the contract between these steps: rate first, weight second, session id last. A
 * missing query or a failed run answers with the boolean true, while too few sessions answer with
 * qeInvalidValue.
 */
#include "Database/Expressions/QE_FunctionsStdDev.h"

#include <cmath>

#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "Database/Expressions/QE_FunctionsTagCurrency.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryManager.h"
#include "Database/Stats/StatManager.h"

namespace
{
using T = QE_Token;

// A money or rate text as a number: "$" signs dropped, 0 when it is no number.
double amount(const wxString& text)
{
    // Removing every "$" lets a sign stand on either side of it: "-$5.20" and "$-5.20" both become
    // "-5.20".
    return wxGetAsDouble(wxReplace(text, "$", ""), 0.0);
}

// The order matters, because collectValues reads the rate from column 0 and the weight from column
// 1.
Array<wxString> statistics(const char* rate, const char* weight)
{
    Array<wxString> names;
    names.add(rate);
    names.add(weight);
    return names;
}
} // namespace

QE_FunctionStdDevBase::QE_FunctionStdDevBase(Query* query, const wxString& name, const wxString& usage,
                                             const wxString& description)
    : QE_Function(name, 1, usage, description)
    , m_query(query)
{
}

// Reads the query forward to its end, so it must have been executed and its rows not yet consumed.
std::vector<QE_FunctionStdDevBase::session_value> QE_FunctionStdDevBase::collectValues(Query& sessions, double& mean)
{
    std::vector<session_value> values;
    while (sessions.next())
        values.push_back({amount(sessions.getString(0)), wxGetAsDouble(sessions.getString(1), 0.0)});
    // The summary may carry markup (a colour) in front of the number.
    wxString summary = sessions.getFormattedSummary(0, -1);
    // Keeps what follows the last brace: "{CLR:00FF00}5.25" becomes "5.25". Without this the
    // markup would reach the number conversion.
    if (summary.StartsWith("{"))
        summary = summary.AfterLast('}');
    mean = amount(summary);
    return values;
}

bool QE_FunctionStdDevBase::deviation(const std::vector<session_value>& values, double mean, double& result)
{
    // Guards the division below, whose divisor is 0 for one session; the result argument is left
    // untouched.
    if (values.size() < 2)
        return false;
    double sum = 0.0;
    for (const session_value& value : values)
        sum += value.weight * (value.rate - mean) * (value.rate - mean);
    // Two sessions with rates 1 and 5, weights 2 and 2 and mean 3 give a sum of 8 + 8 = 16;
    // divided by 1, the root is 4.
    result = std::sqrt(sum / static_cast<double>(values.size() - 1));
    return true;
}

// Uses the query without a null test, so calculate checks the pointer before calling it.
void QE_FunctionStdDevBase::ensureReport(const wxString& section, const wxString& report,
                                         const Array<wxString>& statistics)
{
    StatManager* stats = StatManager::inst();
    if (stats->containsReport(section, report))
        return;
    // The name is split at the first slash, so "Cash Player/A/B" gives section "Cash Player" and
    // report "A/B"; a name without a slash leaves both parts empty.
    const wxString name = m_query->getName();
    const wxString boundSection = name.Contains("/") ? name.BeforeFirst('/') : wxString();
    const wxString boundReport = name.Contains("/") ? name.AfterFirst('/') : wxString();
    stats->addReport(section, report, wxString(), statistics, stats->getReportFilters(boundSection, boundReport), true,
                     Array<StatManager::st_orderby>(), Array<StatManager::st_override>(), true, wxString(), false,
                     true, 0, 0);
}

T QE_FunctionStdDevBase::calculate(const Array<T>& arguments, const wxString& section, const wxString& report,
                                   Array<wxString> statistics)
{
    validateParm(arguments[0], T::TYPE_INT);
    if (!m_query)
        return T::fromBool(true);
    // Added last so that the rate and weight keep columns 0 and 1; the array is a by-value
    // parameter, so the caller's list does not change.
    statistics.add("_SessionID");
    ensureReport(section, report, statistics);

    // The player of this row in place of the report's own first parameter.
    Array<wxString> parameters = m_query->getParms();
    // With player 42, parameters "7", "x" become "42", "x", and an empty list becomes just "42".
    const wxString player = wxString::Format("%d", arguments[0].getValueNumberInt());
    if (parameters.isEmpty())
        parameters.add(player);
    else
        parameters[0] = player;

    wxString error;
    // The report must be registered by now, since it is looked up by its section and name. The
    // null test comes first in the condition, so execute is reached only with a query.
    SmartPointer<Query> sessions = QueryManager::inst()->getQuery(section + "/" + report, error, true, false, 0);
    if (!sessions || !sessions->execute(ConnectionManager::inst()->getActiveDatabase(), parameters,
                                        m_query->getFilters(), error))
        return T::fromBool(true);

    double mean = 0.0;
    const std::vector<session_value> values = collectValues(*sessions, mean);
    double result = 0.0;
    // One session has no spread: shown as a value that cannot be shown, not as NaN.
    if (!deviation(values, mean, result))
        return qeInvalidValue();
    return T(result);
}

// The name must be a string literal, because the usage text is formed by joining it to "(
// id_player )" at compile time.
#define VN_QE_STDDEV_DEFINITION(ClassName, name, report, rate, weight)                                                 \
    ClassName::ClassName(Query* query)                                                                                 \
        : QE_FunctionStdDevBase(query, name, name "( id_player )", "Returns the standard deviation.")                  \
    {                                                                                                                  \
    }                                                                                                                  \
    T ClassName::execute(Array<T> arguments)                                                                           \
    {                                                                                                                  \
        return calculate(arguments, "Cash Player", report, statistics(rate, weight));                                  \
    }

// Each function needs a report name of its own: ensureReport looks only at section and name, so a
// shared name would run with the columns registered first. Rates per 100 hands are paired with
// hundreds of hands, hourly rates with table hours.
VN_QE_STDDEV_DEFINITION(QE_FunctionStdDevBB100, "stddev_bb100", "_QueryExpression-StdDevBB100", "BB/100", "_Hands/100")
VN_QE_STDDEV_DEFINITION(QE_FunctionStdDevBBHr, "stddev_bbhr", "_QueryExpression-StdDevBBHr", "BB/Hour Table",
                        "Table Hours")
VN_QE_STDDEV_DEFINITION(QE_FunctionStdDevDlr100, "stddev_dlr100", "_QueryExpression-StdDevDlr100", "$/100",
                        "_Hands/100")
VN_QE_STDDEV_DEFINITION(QE_FunctionStdDevDlrHr, "stddev_dlrhr", "_QueryExpression-StdDevDlrHr", "$/Hour Table",
                        "Table Hours")

#undef VN_QE_STDDEV_DEFINITION
