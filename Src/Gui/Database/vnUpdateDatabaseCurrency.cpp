/*
 * Recomputes the factors that convert cash sessions, their hands and tournaments into the global
 * currency. The work has two phases: plan looks up one rate for each foreign-currency item and
 * changes no factor, and write then stores all factors in one transaction. process joins them and
 * starts writing only if both plans are complete, so a missing rate leaves the stored factors
 * alone. Failures collect in a shared list, and progress is reported through a signal.
 */
#include "Gui/Database/vnUpdateDatabaseCurrency.h"

#include <map>
#include <vector>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/DataMaintenance.h"
#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Database/Lookups/CurrencyManager.h"

namespace
{
const char* const kComponent = "vnUpdateDatabaseCurrency";
} // namespace

// Reads a typed rate, with -1 standing for empty or unreadable text. A single comma without a
// point is a decimal comma; otherwise commas are taken as thousands separators and dropped. So
// "1,25" gives 1.25, "1,234.5" gives 1234.5 and "1,234,567" gives 1234567, but "1,234" gives
// 1.234.
double DatabaseCurrency::readFixedRate(const wxString& typed)
{
    wxString text = typed;
    text.Trim(true).Trim(false);
    if (text.empty())
        return -1;
    const bool hasPoint = text.Contains(".");
    const int commas = text.Freq(',');
    if (!hasPoint && commas == 1)
        text.Replace(",", ".");
    else
        text.Replace(",", "");
    double value = 0;
    if (!text.ToCDouble(&value))
        return -1;
    return value;
}

vnUpdateDatabaseCurrency::vnUpdateDatabaseCurrency(SmartPointer<Connection> connection)
    : m_connection(std::move(connection))
{
}

vnUpdateDatabaseCurrency::~vnUpdateDatabaseCurrency() = default;

// Appends an (id, rate) pair for each item whose currency differs from the global one. On false
// the list may be partly filled and must not be written.
bool vnUpdateDatabaseCurrency::plan(bool tournament, const wxString& global, std::vector<Planned>& planned)
{
    CurrencyManager& currencies = CurrencyManager::m_inst;
    sigProgress.emit(0, tournament ? "Retreiving Tournament Information" : "Retreiving Session Information");
    wxString error;
    const wxString sql =
        tournament ? "SELECT id_tourney FROM tourney_summary WHERE currency != E'" + vnxSqlSafe(global) + "';"
                   : "SELECT id_session FROM cash_table_session_summary, cash_limit WHERE "
                     "cash_limit.id_limit=cash_table_session_summary.id_limit AND limit_currency != E'" +
                         vnxSqlSafe(global) + "';";
    SmartPointer<ResultSet> rows = m_connection->execute(sql, error, nullptr);
    if (!rows)
    {
        m_failures.add(error);
        return false;
    }
    Array<int> ids;
    while (rows->next())
        ids.add(rows->getInt(0));
    rows = SmartPointer<ResultSet>();
    // Nothing in a foreign currency is a success with an empty plan; write then only resets
    // factors to 1.0.
    if (ids.isEmpty())
        return true;
    Array<SessionCurrencyInfo> infos;
    ConnectionManager* manager = ConnectionManager::inst();
    if (!(tournament ? manager->getTourneyInfo(m_connection, ids, infos, error)
                     : manager->getSessionInfo(m_connection, ids, infos, error)))
    {
        m_failures.add(error);
        return false;
    }
    sigProgress.emit(0, "Downloading Rate Information");
    // Has to precede the getRate calls, which need the rates for these dates.
    currencies.downloadHistoricalRates(infos);
    bool complete = true;
    for (const SessionCurrencyInfo& info : infos)
    {
        const double rate = currencies.getRate(info.date, info.currency, global);
        // A negative rate means none is known. The loop carries on, so that one run names every
        // item without a rate.
        if (rate < 0)
        {
            m_failures.add(wxString::Format(tournament ? "No rate for tournament %d: " : "No rate for session %d: ",
                                            info.id) +
                           info.currency + " to " + global + " on " + info.date.FormatISODate());
            complete = false;
            continue;
        }
        planned.push_back({info.id, rate});
    }
    return complete;
}

bool vnUpdateDatabaseCurrency::write(const std::vector<Planned>& sessions, const std::vector<Planned>& tourneys)
{
    // (id, factor) pairs for a join: one pass over a table whatever the number of rates.
    auto pairs = [](const std::vector<Planned>& planned) {
        wxString out;
        for (const Planned& p : planned)
            out += wxString::Format("(%d,%.6f),", p.id, p.rate);
        // Drops the comma after the last pair, as in (7,1.085000),(9,0.920000). The callers make
        // sure the list is not empty, since VALUES needs at least one row.
        out.RemoveLast();
        return out;
    };
    // Rows already at 1.0 are not written again.
    Array<wxString> statements;
    // The three resets come first so that items already in the global currency, which no plan
    // contains, end at 1.0. IS DISTINCT FROM also catches rows where the factor is null.
    statements.add("UPDATE cash_hand_player_statistics SET val_curr_conv=1.0 WHERE val_curr_conv IS DISTINCT FROM "
                   "1.0;");
    statements.add("UPDATE cash_table_session_summary SET val_curr_conv=1.0 WHERE val_curr_conv IS DISTINCT FROM "
                   "1.0;");
    statements.add("UPDATE tourney_summary SET val_curr_conv=1.0 WHERE val_curr_conv IS DISTINCT FROM 1.0;");
    if (!sessions.empty())
    {
        const wxString values = pairs(sessions);
        statements.add("UPDATE cash_table_session_summary AS s SET val_curr_conv=v.rate FROM (VALUES " + values +
                       ") AS v(id, rate) WHERE s.id_session=v.id;");
        statements.add("UPDATE cash_hand_player_statistics AS h SET val_curr_conv=v.rate FROM (VALUES " + values +
                       ") AS v(id, rate) WHERE h.id_session=v.id;");
    }
    if (!tourneys.empty())
        statements.add("UPDATE tourney_summary AS t SET val_curr_conv=v.rate FROM (VALUES " + pairs(tourneys) +
                       ") AS v(id, rate) WHERE t.id_tourney=v.id;");

    wxString error;
    m_connection->execute(m_connection->begin(), error, nullptr);
    const int count = statements.getCount();
    for (int i = 0; i < count; ++i)
    {
        // With all six statements this gives 0, 16, 33, 49, 66 and 82. The value stays below 100,
        // which process sends once the commit has succeeded.
        sigProgress.emit(i * 99 / count, i < 3 ? "Removing old currency data" : "Updating sessions...");
        if (!m_connection->execute(statements[i], error, nullptr))
        {
            // Undoes the resets as well, so a failure halfway does not leave foreign amounts at a
            // factor of 1.0.
            m_connection->execute(m_connection->rollback());
            m_failures.add(error);
            return false;
        }
    }
    if (!m_connection->execute(m_connection->commit(), error, nullptr))
    {
        m_failures.add(error);
        return false;
    }
    return true;
}

bool vnUpdateDatabaseCurrency::process()
{
    m_failures = Array<wxString>();
    if (!m_connection)
    {
        m_failures.add("No connection to the database.");
        return false;
    }
    const wxString global = CurrencyManager::m_inst.getGlobalCurrency();
    std::vector<Planned> sessions;
    std::vector<Planned> tourneys;
    const bool cashPlanned = plan(false, global, sessions);
    QE_FunctionEquityICM::clearICMCache();
    // Runs even if the cash plan failed, so the failure list covers both kinds.
    const bool tourneysPlanned = plan(true, global, tourneys);
    if (!cashPlanned || !tourneysPlanned)
    {
        logMessage(kComponent, wxString::Format("%d failures; the factors are left as they were", m_failures.getCount()));
        return false;
    }
    if (!write(sessions, tourneys))
        return false;
    sigProgress.emit(100, "Update complete.");
    return true;
}
