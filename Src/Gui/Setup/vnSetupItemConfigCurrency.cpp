/*
 * Lets the user pick the one currency that results are converted to and brings the stored data in
 * line with it. The page's commit stores the code and tells the item only if the currency
 * manager's global currency really changed. start then sends a worker to the thread pool, which
 * finds a rate for each stored session and tournament and writes the factors in one transaction.
 * The atomic m_worker links the two threads: it is set before the worker starts and cleared by the
 * worker's destructor, and completion, cancelling and the item's destruction go by it.
 */
#include "Gui/Setup/vnSetupItemConfigCurrency.h"

#include <map>
#include <vector>

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "Core/BusyCursor.h"
#include "Core/Log.h"
#include "Core/Settings/GeneralOptions.h"
#include "Core/StringFunctions.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/DataMaintenance.h"
#include "Database/Lookups/CurrencyManager.h"

namespace
{
const char* const kComponent = "vnSetupItemConfigCurrency";
const char* const kSaved = "Currency configuration saved.";
// Ids per statement: long lists stay well below the server's limits.
constexpr size_t kChunk = 1000;
} // namespace

// ---- The item ----

vnSetupItemConfigCurrency::vnSetupItemConfigCurrency()
    : vnSetupItemBase("Configure\nCurrency",
                      "This guides you in the configuration of the currency that Velvane will use for reports.")
{
}

// The wait ends when the worker's destructor calls workerGone, so destroying the item during a run
// blocks the calling thread until the conversion is over.
vnSetupItemConfigCurrency::~vnSetupItemConfigCurrency()
{
    // The worker reports through this item: it must be gone first.
    while (m_worker.load())
        wxMilliSleep(10);
}

vnSetupConfigBase* vnSetupItemConfigCurrency::getConfiguration(wxWindow* parent)
{
    return new vnCurrencyConfigQuick(parent, this);
}

void vnSetupItemConfigCurrency::applyConfiguration(vnSetupConfigBase*)
{
    updateProgress(-1, "Waiting to apply historical currency rates.", true);
}

// Only notes the change; the conversion waits for start. A later commit may overwrite an earlier
// one, because the factors come from each row's own currency and not from `from`: after USD to EUR
// and then EUR to GBP, one run to GBP is enough.
void vnSetupItemConfigCurrency::currencyChanged(const wxString& from, const wxString& to)
{
    m_from = from;
    m_to = to;
}

void vnSetupItemConfigCurrency::start()
{
    if (m_worker.load())
        return;
    // Both codes are empty when commit changed nothing or an earlier start has used them up; the
    // step then finishes without a worker.
    if (m_to.empty() || m_from == m_to)
    {
        updateProgress(100, kSaved, true);
        return;
    }
    // The change is applied once; a second run of the step finds nothing to do.
    m_from.clear();
    m_to.clear();
    auto* worker = new vnCurrencyFactorsThread(this, ConnectionManager::inst()->getActiveDatabase());
    // Must come before the pool gets the worker. A quick worker could otherwise be destroyed
    // first, and its address, stored after workerGone had cleared the field, would keep
    // completed() false and the destructor waiting for good.
    m_worker.store(worker);
    ThreadPool::sm_inst.start(SmartPointer<ThreadInterface>(worker));
}

bool vnSetupItemConfigCurrency::completed()
{
    return m_worker.load() == nullptr;
}

int vnSetupItemConfigCurrency::requestCancel()
{
    // The factors change in one transaction: a run stopped half-way would leave the
    // results in a mix of currencies.
    return m_worker.load() ? 2 : 0;
}

bool vnSetupItemConfigCurrency::cancelCompleted()
{
    return m_worker.load() == nullptr;
}

// Once the field is null the item's destructor may return, so the worker must not touch the item
// after this call.
void vnSetupItemConfigCurrency::workerGone()
{
    m_worker.store(nullptr);
}

// ---- The page ----

vnCurrencyConfigQuick::vnCurrencyConfigQuick(wxWindow* parent, vnSetupItemBase* item)
    : vnSetupConfigBase(parent, item)
{
    wxStaticText* message = new wxStaticText(
        this, wxID_ANY,
        "Velvane automatically converts the variety of currencies that hands are played into a single currency so "
        "that your results are easy to interpret.\n\nPlease choose the currency you would like Velvane to convert "
        "your results to.");
    message->Wrap(550);
    const wxString global = CurrencyManager::m_inst.getGlobalCurrency();
    const Array<wxString> codes = CurrencyManager::m_inst.getCurrencyList();
    wxStaticText* label = new wxStaticText(this, wxID_ANY, _("My Currency: "));
    wxArrayString choices;
    for (int i = 0; i < codes.getCount(); ++i)
        choices.Add(codes[i]);
    m_combo = new wxComboBox(this, wxID_ANY, choices.IsEmpty() ? wxString() : choices[0], wxDefaultPosition,
                             wxDefaultSize, choices, wxCB_READONLY | wxCB_DROPDOWN);
    // The match is case-sensitive. When the global currency is not in the list, the first code is
    // selected instead, and commit takes it as the user's choice.
    const int index = choices.Index(global, true);
    if (index != wxNOT_FOUND)
        m_combo->SetSelection(index);
    else if (!choices.IsEmpty())
        m_combo->SetSelection(0);

    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(label, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    row->Add(m_combo, 0, wxALL | wxEXPAND, 3);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(message, 0, wxALL, 10);
    sizer->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, 10);
    SetSizer(sizer);
    SetSize(550, 200);
    SetMinSize(wxSize(-1, 200));
}

// The old code is read before anything is set, because it is needed again at the end to tell
// whether the manager took the new one. Going from USD to EUR calls currencyChanged with those two
// codes; with USD left selected, the method returns early and start finds nothing to convert.
void vnCurrencyConfigQuick::commit()
{
    BusyCursor busy;
    const wxString global = CurrencyManager::m_inst.getGlobalCurrency();
    const wxString chosen = m_combo->GetValue();
    // No currency to choose from: nothing is stored.
    if (chosen.empty() || (chosen.length() == global.length() && chosen == global))
        return;
    GeneralOptions::defaultGlobalCurrency(chosen);
    CurrencyManager::m_inst.setGlobalCurrency(chosen);
    // An unknown code changes nothing in the manager; the factors follow only a change.
    const wxString now = CurrencyManager::m_inst.getGlobalCurrency();
    if (now == global)
        return;
    if (auto* item = dynamic_cast<vnSetupItemConfigCurrency*>(getItem()))
        item->currencyChanged(global, now);
}

// ---- The worker ----

vnCurrencyFactorsThread::vnCurrencyFactorsThread(vnSetupItemConfigCurrency* item, const wxString& database)
    : m_item(item)
    , m_database(database)
{
}

// Reporting the end here, and not in entry, makes the item outlast the worker object itself.
vnCurrencyFactorsThread::~vnCurrencyFactorsThread()
{
    m_item->workerGone();
}

// Both outcomes end at 100, so the step also finishes when the conversion fails. The chosen
// currency is stored by then; only the factors stay as they were.
void vnCurrencyFactorsThread::entry()
{
    _vnThreadInitialize("vnCurrencyFactorsThread");
    int changed = 0;
    wxString error;
    if (applyFactors(m_item, m_database, changed, error))
        m_item->updateProgress(100, kSaved, true);
    else
    {
        m_item->errorMessage(error);
        m_item->updateProgress(100, "Currency configuration saved; the stored results were not converted.", true);
    }
    _vnThreadShutdown("vnCurrencyFactorsThread");
}

namespace
{
// One stored result waiting for its factor. Sessions and tournaments have separate tables, so id 7
// can occur in both, and the flag tells them apart.
struct FactorRow
{
    bool session = false;
    SessionCurrencyInfo info;
};

// Appends to `rows`, so that two calls build one list. The columns are read by position: the query
// must give id, date and currency in that order.
bool readRows(SmartPointer<Connection>& connection, const wxString& sql, bool session, std::vector<FactorRow>& rows,
              wxString& error)
{
    SmartPointer<ResultSet> result = connection->execute(sql, error, nullptr);
    if (!result)
    {
        if (error.empty())
            error = "Unable to read the stored sessions and tournaments.";
        return false;
    }
    while (result->next())
    {
        FactorRow row;
        row.session = session;
        row.info.id = result->getInt(0);
        row.info.date = result->getDateTime(1);
        row.info.currency = result->getString(2).Strip(wxString::both);
        rows.push_back(row);
    }
    return true;
}

// A null result means failure. It gets a message even when the connection gave none, so callers
// can pass `error` on as it is.
bool run(SmartPointer<Connection>& connection, const wxString& sql, wxString& error)
{
    SmartPointer<ResultSet> result = connection->execute(sql, error, nullptr);
    if (!result && error.empty())
        error = "The statement failed: " + sql;
    return static_cast<bool>(result);
}

// Joins the half-open range [from, to): ids 4, 7 and 9 with from 0 and to 2 give "4,7". The range
// must not be empty, or the IN list would be invalid SQL; the loops that call this keep from below
// the size.
wxString idList(const std::vector<int>& ids, size_t from, size_t to)
{
    wxString text;
    for (size_t i = from; i < to; ++i)
    {
        if (i > from)
            text += ",";
        text += wxString::Format("%d", ids[i]);
    }
    return text;
}
} // namespace

// Works in three phases: read the rows, find a factor for each, then write. Writing starts only
// when all factors are known, so a missing rate needs no rollback. Each return of false leaves a
// reason in `error`, and `changed` stays 0 unless the commit succeeded.
bool vnCurrencyFactorsThread::applyFactors(vnSetupItemBase* item, const wxString& database, int& changed,
                                           wxString& error)
{
    changed = 0;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(database, error, "vnCurrencyFactorsThread", false);
    if (!connection)
    {
        if (error.empty())
            error = "Unable to get connection to the database.";
        return false;
    }
    std::vector<FactorRow> rows;
    if (!readRows(connection,
                  "SELECT s.id_session, s.date_start, l.limit_currency FROM cash_table_session_summary s "
                  "INNER JOIN cash_limit l ON s.id_limit = l.id_limit ORDER BY s.id_session;",
                  true, rows, error) ||
        !readRows(connection, "SELECT id_tourney, date_start, currency FROM tourney_summary ORDER BY id_tourney;",
                  false, rows, error))
        return false;
    // An empty database has nothing stored in the old currency.
    if (rows.empty())
        return true;

    CurrencyManager& currencies = CurrencyManager::m_inst;
    // The target is the manager's currency at the time of the run, not the code noted by the item.
    const wxString global = currencies.getGlobalCurrency();
    item->updateProgress(0, "Applying historical currency rates...", true);

    // The days the store lacks are asked for in one go.
    Array<SessionCurrencyInfo> missing;
    for (const FactorRow& row : rows)
    {
        if (!currencies.rateExists(row.info.date, row.info.currency, global))
            missing.add(row.info);
    }
    if (!missing.isEmpty())
        currencies.downloadHistoricalRates(missing);

    // Rows by factor (as the statements write it), sessions and tournaments apart.
    std::map<wxString, std::vector<int>> sessions;
    std::map<wxString, std::vector<int>> tourneys;
    int unknown = 0;
    wxString firstUnknown;
    // The rates are checked again, because the download may have left gaps. The loop goes on after
    // a gap so that the message can give the full number beside the first case.
    for (const FactorRow& row : rows)
    {
        if (!currencies.rateExists(row.info.date, row.info.currency, global))
        {
            if (unknown++ == 0)
                firstUnknown = row.info.currency + " " + row.info.date.FormatISODate();
            continue;
        }
        const double rate = currencies.getRate(row.info.date, row.info.currency, global);
        // A negative rate counts as unknown too and must not reach the statements.
        if (rate < 0)
        {
            if (unknown++ == 0)
                firstUnknown = row.info.currency + " " + row.info.date.FormatISODate();
            continue;
        }
        // The text itself is the key, so rows whose rates print alike share their updates.
        const wxString factor = wxFormatNumber(rate, 8, false);
        (row.session ? sessions : tourneys)[factor].push_back(row.info.id);
    }
    if (unknown > 0)
    {
        error = wxString::Format("No exchange rate to %s is known for %d sessions and tournaments (the first: %s). "
                                 "Their results stay in the earlier currency.",
                                 global, unknown, firstUnknown);
        return false;
    }

    Array<wxString> statements;
    for (const auto& [factor, ids] : sessions)
    {
        // With 2500 ids the slices start at 0, 1000 and 2000, and std::min ends the last one at
        // 2500. Each slice adds two statements, so this factor takes six.
        for (size_t from = 0; from < ids.size(); from += kChunk)
        {
            const wxString list = idList(ids, from, std::min(ids.size(), from + kChunk));
            statements.add("UPDATE cash_table_session_summary SET val_curr_conv = " + factor +
                           " WHERE id_session IN (" + list + ");");
            // The hands' player rows hold a factor of their own, which has to match that of their
            // session.
            statements.add("UPDATE cash_hand_player_statistics SET val_curr_conv = " + factor +
                           " WHERE id_session IN (" + list + ");");
        }
    }
    for (const auto& [factor, ids] : tourneys)
    {
        for (size_t from = 0; from < ids.size(); from += kChunk)
            statements.add("UPDATE tourney_summary SET val_curr_conv = " + factor + " WHERE id_tourney IN (" +
                           idList(ids, from, std::min(ids.size(), from + kChunk)) + ");");
    }

    if (!run(connection, connection->begin(), error))
        return false;
    for (int i = 0; i < statements.getCount(); ++i)
    {
        if (!run(connection, statements[i], error))
        {
            wxString ignored;
            // The rollback gets its own string so that it cannot overwrite the reason in `error`.
            connection->execute(connection->rollback(), ignored, nullptr);
            logMessage(kComponent, "Error: " + error);
            return false;
        }
        // Three statements give 33, 66 and 100.
        item->updateProgress((i + 1) * 100 / statements.getCount(), "Applying historical currency rates...", false);
    }
    if (!run(connection, connection->commit(), error))
    {
        wxString ignored;
        connection->execute(connection->rollback(), ignored, nullptr);
        return false;
    }
    // Counts sessions and tournaments, not table rows: a session adds one, however many hands it
    // has.
    changed = static_cast<int>(rows.size());
    logMessage(kComponent, wxString::Format("Conversion factors to %s applied to %d sessions and tournaments.",
                                            global, changed));
    return true;
}
