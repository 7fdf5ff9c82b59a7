#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"

// The distinct tournament buy-ins of each database, as the "Buyin:" list of the
// tournament filter bars shows them ("$1,050.00": the currency's symbol, "$" when it has
// none, and the amount with two decimals and thousands separators). A database's list is
// loaded once and kept; a buy-in that the lookup manager announces on import and that is
// new to the active database's list drops that list and emits signalBuyinsChanged, so the
// bars ask again. The monitor listens to the lookup manager only while filter bars exist
// (inc / release).
//
// Threading: announcements arrive on import and tournament-detection threads, getBuyins
// runs on the GUI thread; one mutex guards the cache and is not held while a list loads.
// signalBuyinsChanged is emitted on the announcing thread.
class TourneyBuyinMonitor
{
public:
    TourneyBuyinMonitor() = default;
    ~TourneyBuyinMonitor();
    TourneyBuyinMonitor(const TourneyBuyinMonitor&) = delete;
    TourneyBuyinMonitor& operator=(const TourneyBuyinMonitor&) = delete;

    // One more bar; the first connects the monitor to the lookup manager.
    void inc();
    // One bar fewer; the last disconnects it.
    void release();

    // Slot of the lookup manager's buy-in announcement.
    void notifyNewBuyin(double amount, const wxString& symbol);
    // Whether the buy-in is missing from the database's cached list (true without a list).
    bool isNewBuyin(const wxString& database, double amount, wxString symbol);
    // A copy of the database's list, loaded first when none is cached. A list that cannot
    // be loaded is logged and returned empty without being kept, so the next call tries
    // again.
    Array<wxString> getBuyins(const wxString& database);

    // The list text of a buy-in.
    static wxString buyinText(double amount, wxString symbol);

    int32_t getBarCount() const { return m_barCount.load(); }
    // Whether a list of that database is cached (for the bars' tests).
    bool isCached(const wxString& database);

    Signal_0 signalBuyinsChanged;

private:
    struct record_t
    {
        wxString database;
        Array<wxString> buyins;
    };

    std::atomic<int32_t> m_barCount{0};
    std::mutex m_cacheLock;
    Array<record_t> m_buyinCache;
    std::mutex m_connectLock;
    SlotContainer m_slots;
};
