// Tournament lookups of the lookup manager that start from the numbers the poker sites
// print: the stored identifiers of a list of numbers, and the replayer's one-line
// description of a tournament.
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"

namespace
{
// Finds stored tournaments by their printed numbers, either as a list of identifiers or as one
// line with the table type and the amounts. Both methods read tourney_summary; the description
// then takes its first half from the table-type cache and adds the money texts. A failed or empty
// query yields an empty result in both.
const char* const kDetailsComponent = "LookupManager::getTourneyDescription";
}

Array<int> LookupManager::getTourneyIds(SmartPointer<Connection>& connection, const Array<wxString>& tourneyNumbers,
                                        const Array<int>& sites)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Array<int> ids;
    // An empty list would leave the SQL ending in WHERE.
    if (!connection || tourneyNumbers.isEmpty())
        return ids;
    // The numbers come from hand histories: escape-string literals, so that an escaped
    // quote cannot end them.
    wxString sql = "SELECT id_tourney FROM tourney_summary WHERE ";
    const int count = tourneyNumbers.getCount();
    for (int i = 0; i < count; ++i)
    {
        sql << "(tourney_no=E'" << vnxSqlSafe(tourneyNumbers[i]) << "'";
        // Sites pair with numbers by index, and a missing entry or -1 means any site. Numbers 100
        // and 200 with the single site 3 search for 100 on site 3 and 200 everywhere.
        const int site = i < sites.getCount() ? sites[i] : -1;
        if (site != -1)
            sql << wxString::Format(" AND id_site=%d", site);
        sql << ") ";
        if (i != count - 1)
            sql << " OR ";
    }
    wxString error;
    SmartPointer<ResultSet> rows = connection->execute(sql, error, nullptr);
    // The rows come in no set order and need not equal the numbers in count, so the result must
    // not be paired with them by index.
    while (rows && rows->next())
        ids.add(rows->getInt(0));
    return ids;
}

wxString LookupManager::getTourneyDetails(SmartPointer<Connection>& connection, const wxString& tourneyNumber,
                                          int siteId)
{
    wxString error;
    if (!connection)
    {
        ConnectionManager* connections = ConnectionManager::inst();
        // The connection is a reference, so the caller keeps the one obtained here.
        connection = connections->getConnectionWait(connections->getActiveDatabase(), error,
                                                    "LookupManager::getTourneyDetails", true);
        if (!connection)
        {
            logMessage(kDetailsComponent, error);
            return wxString();
        }
    }
    SmartPointer<ResultSet> row = connection->execute(
        "SELECT id_table_type, amt_buyin, amt_fee, amt_bounty, amt_bounty_val, currency FROM tourney_summary WHERE "
        "tourney_no=E'" +
            vnxSqlSafe(tourneyNumber) + wxString::Format("' AND id_site=%d", siteId),
        error, nullptr);
    if (!row || !row->next())
    {
        logMessage(kDetailsComponent, error);
        return wxString();
    }
    const int tableType = row->getInt(0);
    const double buyin = row->getDouble(1);
    const double fee = row->getDouble(2);
    const double bounty = row->getDouble(3);
    const double bountyValue = row->getDouble(4);
    const wxString symbol = CurrencyManager::getSymbol(row->getString(5));
    row.release();

    const wxString buyinText = wxFormatMoney(buyin, 2, true, symbol);
    const wxString bountyText = wxFormatMoney(bounty > 0.001 ? bounty : bountyValue, 2, true, symbol);
    const wxString feeText = wxFormatMoney(fee, 2, true, symbol);
    // A buy-in of 10, a bounty of 5 and a fee of 1 are joined in that order; without a bounty the
    // middle part is left out.
    wxString amounts = bounty >= 0.001 ? buyinText + "+" + bountyText + "+" + feeText : buyinText + "+" + feeText;
    // Whole amounts lose their decimals: 10.00 becomes 10, while 10.50 stays.
    amounts = wxReplace(amounts, ".00", "");
    return getTableTypeDesc(tableType) + " " + amounts;
}
