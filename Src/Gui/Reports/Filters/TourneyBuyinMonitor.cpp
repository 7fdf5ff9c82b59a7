/*
 * Keeps one list of buy-in texts per database, loaded on demand and dropped when an announced
 * buy-in is new to it. The announcement path compares texts, removes the record and emits a
 * signal, whose listeners call getBuyins to load the list again. The bar counter and its
 * connection share one mutex, the cached records another.
 */
#include "Gui/Reports/Filters/TourneyBuyinMonitor.h"

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"

TourneyBuyinMonitor::~TourneyBuyinMonitor()
{
    m_slots.disconnectAll();
}

void TourneyBuyinMonitor::inc()
{
    std::lock_guard<std::mutex> lock(m_connectLock);
    // fetch_add returns the count before the addition, so 0 means this is the first bar. The lock
    // keeps counting and connecting together, so a release on another thread cannot disconnect in
    // between.
    if (m_barCount.fetch_add(1) == 0)
    {
        Signal_2<double, const wxString&>& seen = LookupManager::sm_inst.m_buyinSeen;
        m_slots.addSlot(seen.connect(new Slot_2_MemFunc<TourneyBuyinMonitor, double, const wxString&>(
            &seen, this, &TourneyBuyinMonitor::notifyNewBuyin)));
    }
}

void TourneyBuyinMonitor::release()
{
    std::lock_guard<std::mutex> lock(m_connectLock);
    if (m_barCount.fetch_sub(1) == 1)
        m_slots.disconnectAll();
}

wxString TourneyBuyinMonitor::buyinText(double amount, wxString symbol)
{
    // Loaded rows and announcements both get their text here, so isNewBuyin can compare plain
    // strings.
    if (symbol.IsEmpty())
        symbol = "$";
    return symbol + wxFormatNumber(amount, 2, true);
}

bool TourneyBuyinMonitor::isNewBuyin(const wxString& database, double amount, wxString symbol)
{
    const wxString text = buyinText(amount, symbol);
    std::lock_guard<std::mutex> lock(m_cacheLock);
    for (const record_t& record : m_buyinCache)
    {
        if (record.database != database)
            continue;
        for (const wxString& buyin : record.buyins)
            if (buyin == text)
                return false;
        return true;
    }
    return true;
}

bool TourneyBuyinMonitor::isCached(const wxString& database)
{
    std::lock_guard<std::mutex> lock(m_cacheLock);
    for (const record_t& record : m_buyinCache)
        if (record.database == database)
            return true;
    return false;
}

void TourneyBuyinMonitor::notifyNewBuyin(double amount, const wxString& symbol)
{
    const wxString active = ConnectionManager::inst()->getActiveDatabase();
    if (!isNewBuyin(active, amount, symbol))
        return;
    {
        // isNewBuyin has released this mutex by now; it is not recursive, so it could not be
        // called from inside this block.
        std::lock_guard<std::mutex> lock(m_cacheLock);
        for (int i = 0; i < m_buyinCache.getCount(); ++i)
            if (m_buyinCache[i].database == active)
            {
                m_buyinCache.removeAt(i);
                break;
            }
    }
    // Emitted after the block has released the lock, because a slot may call getBuyins on this
    // same thread, which locks m_cacheLock again.
    signalBuyinsChanged.emit();
}

Array<wxString> TourneyBuyinMonitor::getBuyins(const wxString& database)
{
    {
        std::lock_guard<std::mutex> lock(m_cacheLock);
        for (const record_t& record : m_buyinCache)
            if (record.database == database)
            {
                Array<wxString> copy;
                for (const wxString& buyin : record.buyins)
                    copy.add(buyin);
                return copy;
            }
    }
    Array<wxString> buyins;
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(database, error, "TourneyBuyinMonitor", true);
    bool loaded = false;
    if (connection)
    {
        SmartPointer<ResultSet> result = connection->execute(
            "SELECT DISTINCT amt_buyin, currency FROM tourney_summary ORDER BY currency, amt_buyin;", error, nullptr);
        if (result)
        {
            while (result->next())
                buyins.add(buyinText(result->getDouble(0), CurrencyManager::getSymbol(result->getString(1))));
            loaded = true;
        }
        connection.release();
    }
    if (!loaded)
    {
        // An empty result set still counts as loaded and is cached; this branch is for a missing
        // connection or a failed query.
        logMessage("TourneyBuyinMonitor", "Unable to retrieve tournament buy-ins.\nReason: " + error);
        return buyins;
    }
    std::lock_guard<std::mutex> lock(m_cacheLock);
    // The cache was unlocked during the query, so another call may have stored this database
    // meanwhile. Checking again keeps one record per database, which notifyNewBuyin relies on when
    // it stops at the first match.
    bool present = false;
    for (const record_t& record : m_buyinCache)
        present = present || record.database == database;
    if (!present)
    {
        record_t record;
        record.database = database;
        for (const wxString& buyin : buyins)
            record.buyins.add(buyin);
        m_buyinCache.add(record);
    }
    return buyins;
}
