// The lookup manager's frame: the one instance, the load of every database-backed cache
// and the load check the getters run first.
#include "Database/Lookups/LookupManager.h"

#include "Core/Log.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"

// Fills the lookup caches from one database connection through a fixed sequence of queries, either
// on request or on first need. checkLoad obtains the active database's connection and hands it to
// load, which sends its own queries through runStep and turns the rows into cache entries. Both
// hold m_mutex for the whole run and share two marks: m_loaded, set once the last step is done,
// and m_loading, above zero while a load is running.
LookupManager LookupManager::sm_inst;

namespace
{
const char* const kComponent = "LookupManager";

// Runs one step's statement; false (logged with the step's text) when it fails.
bool runStep(Connection& connection, const char* sql, const char* failure, SmartPointer<ResultSet>& rows)
{
    wxString error;
    // The caller's handle is overwritten even on failure, so a failed step leaves it null and the
    // previous step's rows are no longer reachable through it.
    rows = connection.execute(sql, error, nullptr);
    if (rows)
        return true;
    logMessage(kComponent, failure + error);
    return false;
}
} // namespace

LookupManager::LookupManager() = default;

LookupManager::~LookupManager() = default;

bool LookupManager::isLoaded() const
{
    // Waits for a load running on another thread, so the answer is never taken in the middle of
    // one.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_loaded;
}

void LookupManager::load(SmartPointer<Connection> connection)
{
    if (!connection)
    {
        logMessage(kComponent, "Unable to load due to null connection pointer");
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Counts down on every exit, including the early returns of failed steps. A counter rather
    // than a flag, because a slot may call load again: the depth then goes 1, 2, 1 and the outer
    // load stays marked.
    struct Loading
    {
        int& depth;
        explicit Loading(int& d) : depth(d) { ++depth; }
        ~Loading() { --depth; }
    } loading(m_loading);

    SmartPointer<ResultSet> rows;
    {
        // Readers on other threads see the old limits or the new ones, never a part.
        LimitsWriter writer(*this);
        // Both caches are emptied before the first query runs, so a failure here leaves no limits
        // and no blinds from the previous database.
        releaseLimits();
        releaseBlinds();
        if (!runStep(*connection,
                     "SELECT id_limit, limit_name, id_gametype, limit_currency, amt_sb, amt_bb, flg_nlpl, flg_lo, "
                     "flg_fr, flg_sh, flg_hu, id_filter FROM cash_limit ORDER BY amt_bb DESC, limit_currency, "
                     "limit_name;",
                     "Unable to load limits. Reason: ", rows))
            return;
        // The row count lets only the last row pass true for notify: with three rows the calls get
        // false, false, true. With no rows setLimit is not called at all.
        const int count = rows->getRowCount();
        for (int read = 1; rows->next(); ++read)
            setLimit(rows->getInt(0), rows->getString(1), rows->getInt(2), rows->getString(3), rows->getDouble(4),
                     rows->getDouble(5), rows->getBool(6), rows->getBool(7), rows->getBool(8), rows->getBool(9),
                     rows->getBool(10), rows->getInt(11), read == count);
    }

    if (!runStep(*connection,
                 "SELECT id_blinds, blinds_name, id_gametype, amt_sb, amt_bb, flg_nlpl, flg_lo, flg_fr, flg_sh, "
                 "flg_hu, id_filter FROM tourney_blinds ORDER BY amt_bb asc, blinds_name;",
                 "Unable to load blinds. Reason: ", rows))
        return;
    {
        const int count = rows->getRowCount();
        for (int read = 1; rows->next(); ++read)
            setBlind(rows->getInt(0), rows->getString(1), rows->getInt(2), rows->getDouble(3), rows->getDouble(4),
                     rows->getBool(5), rows->getBool(6), rows->getBool(7), rows->getBool(8), rows->getBool(9),
                     rows->getInt(10), read == count);
    }

    if (!runStep(*connection, "SELECT * FROM lookup_hand_ranks ORDER BY id_hand_rank;",
                 "Unable to load hand ranks. Reason: ", rows))
        return;
    // Emptied only after the query succeeded, so a failed one keeps the old ranks.
    m_handRanks.release();
    while (rows->next())
        addHand(rows->getInt(0), rows->getInt(1), rows->getString(2), rows->getString(3));

    // The order matters because the first match wins. "N/A" leads, then the table count sorts 1 as
    // 1, 0 as 2 and 2 as 4, which puts single tables ahead of the rest.
    if (!runStep(*connection,
                 "SELECT * FROM tourney_table_type ORDER BY (CASE WHEN description = 'N/A' THEN 0 ELSE 1 END), "
                 "(CASE WHEN val_tables = 1 THEN val_tables ELSE (val_tables+2) END), val_seats, val_speed, "
                 "(CASE WHEN val_flags = '' THEN 0 ELSE 1 END);",
                 "Unable to load tourney table types. Reason: ", rows))
        return;
    {
        Array<table_type_info> types;
        while (rows->next())
            types.add({rows->getInt(0), rows->getString(1), rows->getInt(2), rows->getInt(3), rows->getString(4),
                       rows->getString(5)});
        m_tableTypes = types;
    }
    rows.release();
    loadTableType(connection);

    if (!runStep(*connection, "SELECT * FROM lookup_tourney_type ORDER BY id_type;",
                 "Unable to load tourney table types. Reason: ", rows))
        return;
    {
        Array<tourney_type_info> types;
        while (rows->next())
            types.add({rows->getInt(0), rows->getString(1)});
        m_tourneyTypes = types;
    }

    if (!runStep(*connection, "SELECT * FROM lookup_positions;", "Unable to load lookup positions. Reason: ", rows))
        return;
    m_positions.release();
    while (rows->next())
    {
        (void)rows->getInt(2);
        addPosition(rows->getInt(0), rows->getInt(1), rows->getString(3), rows->getBool(4), rows->getBool(5),
                    rows->getBool(6), rows->getBool(7), rows->getBool(8), rows->getBool(9));
    }
    // Reached only when no step returned early. A failed first load leaves this false, so the next
    // checkLoad tries again; a failed reload does not reset it.
    m_loaded = true;
}

void LookupManager::checkLoad()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A nonzero depth seen under the lock belongs to this same thread, since other threads wait
    // above until the load ends.
    if (m_loaded || m_loading > 0)
        return;
    ConnectionManager* connections = ConnectionManager::inst();
    const wxString active = connections->getActiveDatabase();
    wxString error;
    // Without an active database the connection manager would pick no database at all.
    SmartPointer<Connection> connection =
        active.empty() ? SmartPointer<Connection>() : connections->getConnectionWait(active, error, wxString(), true);
    if (!connection)
    {
        logMessage(kComponent, "Error: Unable to get database connection");
        return;
    }
    load(connection);
}
