/*
 * Turns a list of requested hands into hand records and passes them from a pool thread to the GUI
 * thread. The constructor copies the requests; entry then fetches and parses them one after the
 * other over a single connection. Each result goes into an executor that carries its own copy of
 * the records and a share of the Outlet holding the signals. The variable lastSent tracks whether
 * a delivery has carried the last flag, so that entry can add an empty closing one if needed.
 */
#include "Gui/HandViews/wfHandDetailsPopulator.h"

#include <algorithm>

#include "Core/GuiThreadExecutor.h"
#include "Core/Log.h"
#include "Core/SmartPointer.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "HandHistory/Input/HandHistoryParseText.h"

namespace
{
const char* const kComponent = "wfHandDetailsPopulator";

// The executors keep their loader alive until they have run: the signals they emit are
// the loader's own.
class wfHandDetailsPopulatorGuiExecutor : public GuiThreadExecutor
{
public:
    // Holds the Outlet, not the loader, so the signal it emits still exists if the loader is gone
    // by then. The record is copied because the loader's own goes out of scope after each pass.
    // The creator must call ready().
    wfHandDetailsPopulatorGuiExecutor(const SmartPointer<wfHandDetailsPopulator::Outlet>& o,
                                      const HandHistoryDatabase::hand_info& record, bool l)
        : outlet(o), last(l)
    {
        HandHistoryDatabase::copyHandInfo(record, hand);
    }
    void execute() override { outlet->single.emit(hand, last); }

private:
    SmartPointer<wfHandDetailsPopulator::Outlet> outlet;
    HandHistoryDatabase::hand_info hand;
    bool last;
};

class wfHandDetailsMultiPopulatorGuiExecutor : public GuiThreadExecutor
{
public:
    wfHandDetailsMultiPopulatorGuiExecutor(const SmartPointer<wfHandDetailsPopulator::Outlet>& o,
                                           const Array<HandHistoryDatabase::hand_info>& records, bool l)
        : outlet(o), last(l)
    {
        for (int i = 0; i < records.getCount(); ++i)
        {
            HandHistoryDatabase::hand_info copy;
            HandHistoryDatabase::copyHandInfo(records[i], copy);
            hands.add(copy);
        }
        // Must stay the last statement: the GUI thread may run execute() right away and needs the
        // complete list. Creators therefore do not call ready() themselves.
        ready();
    }
    void execute() override { outlet->multiple.emit(hands, last); }

private:
    SmartPointer<wfHandDetailsPopulator::Outlet> outlet;
    Array<HandHistoryDatabase::hand_info> hands;
    bool last;
};
} // namespace

// The public signals are references into the Outlet, so m_outlet must be declared, and thus
// initialized, before them.
wfHandDetailsPopulator::wfHandDetailsPopulator(const Array<int>& siteIds, const Array<wxString>& handNumbers,
                                               const Array<wxString>& gameTypes, bool batch)
    : m_outlet(new Outlet)
    , sigHandHistoryInfo(m_outlet->single)
    , sigHandHistoryInfoMultiple(m_outlet->multiple)
    , m_batch(batch)
{
    // The shortest list decides: 5 site ids, 5 hand numbers and 4 game types give 4 requests. The
    // strings are cloned because the pool thread reads them while the caller may still use its
    // own.
    const int count = std::min({siteIds.getCount(), handNumbers.getCount(), gameTypes.getCount()});
    for (int i = 0; i < count; ++i)
        m_requests.add(request{siteIds[i], handNumbers[i].Clone(), gameTypes[i].Clone()});
}

wfHandDetailsPopulator::~wfHandDetailsPopulator() = default;

// "Tournament" and "TOURNEY" both give "tourney", "CASH" gives "cash" and "Omaha" an empty string.
// Callers put the result into table names and skip the hand when it is empty.
wxString wfHandDetailsPopulator::tableFamily(const wxString& gameType)
{
    wxString type = gameType.Lower();
    type.Replace("tournament", "tourney");
    return type == "cash" || type == "tourney" ? type : wxString();
}

// There is no early return, so every path reaches the closing delivery and the thread shutdown
// that pairs with the initialization.
void wfHandDetailsPopulator::entry()
{
    _vnThreadInitialize(kComponent);
    bool lastSent = false;
    wxString error;
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(
        ConnectionManager::inst()->getActiveDatabase(), error, wxString(), true);
    if (connection)
    {
        Array<HandHistoryDatabase::hand_info> pending;
        const int finalIndex = m_requests.getCount() - 1;
        for (int i = 0; i < m_requests.getCount(); ++i)
        {
            // A stop request ends only the fetching. Hands already collected are still sent below
            // as the closing batch.
            if (testDelete())
                break;
            const request& r = m_requests[i];
            const wxString family = tableFamily(r.gameType);
            if (family.empty())
                continue;
            const wxString sql = wxString::Format("SELECT h.history FROM %s_hand_histories h JOIN %s_hand_summary s "
                                                  "ON s.id_hand = h.id_hand WHERE s.id_site = %d AND s.hand_no = "
                                                  "E'%s' LIMIT 1",
                                                  family, family, r.siteId, vnxSqlSafe(r.handNo));
            wxString queryError;
            SmartPointer<ResultSet> result = connection->execute(sql, queryError, nullptr);
            if (!result || !result->next())
                continue;
            HandHistoryDatabase::hand_info hand;
            vnHandHistoryParse(result->getString(0), hand, true);
            if (hand.history_text.empty() && hand.normalized_text.empty())
                continue;
            // The index counts requests, not found hands, so a hand skipped among the first six is
            // not made up for by a later one.
            if (!m_batch || i < 6)
            {
                const bool last = pending.isEmpty() && i == finalIndex;
                (new wfHandDetailsPopulatorGuiExecutor(m_outlet, hand, last))->ready();
                lastSent = lastSent || last;
            }
            else
            {
                pending.add(hand);
                // Only index 105 can meet this, when all of 6 to 105 were found. With 250 hands,
                // all found, 6 come alone, then 100, then 144 in the closing batch. If one of 6 to
                // 105 is missing, everything after the first six goes into the closing batch.
                if (i < 106 && pending.getCount() >= 100)
                {
                    logMessage(kComponent, wxString::Format("Sending a chunk of multiples [%i]", pending.getCount()));
                    const bool last = i == finalIndex;
                    new wfHandDetailsMultiPopulatorGuiExecutor(m_outlet, pending, last);
                    lastSent = lastSent || last;
                    pending = Array<HandHistoryDatabase::hand_info>();
                }
            }
        }
        if (!pending.isEmpty())
        {
            logMessage(kComponent, "Sending the remaining multiples");
            new wfHandDetailsMultiPopulatorGuiExecutor(m_outlet, pending, true);
            lastSent = true;
        }
        // Lets go of the connection before the thread shuts down; the closing delivery below does
        // not need it.
        connection = SmartPointer<Connection>();
    }
    // The final hand was skipped, or nothing came: the windows still learn that the
    // loader is done.
    if (!lastSent)
        new wfHandDetailsMultiPopulatorGuiExecutor(m_outlet, Array<HandHistoryDatabase::hand_info>(), true);
    _vnThreadShutdown(kComponent);
}
