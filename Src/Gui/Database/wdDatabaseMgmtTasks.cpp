// The database management dialog's background and maintenance work: the row populator,
// housekeeping statements, cache rebuilds and the local server's service buttons.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "Core/Log.h"
#include "Core/Platform/Authorize.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresService.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Database/DatabaseDialogSupport.h"
#include "Gui/Database/vnProgressDialogPulse.h"
#include "Gui/Database/wdDatabaseMgmt.h"

namespace
{
const char* const kComponent = "wdDatabaseMgmt";

// The comparison is exact and case sensitive, so only these two spellings count as this computer.
// An entry given as "::1" or by the machine's own host name is handled as remote: the populator
// tests it in the second pass, and updateServiceButtons offers no service for it.
bool isLocalName(const wxString& server)
{
    return server == "127.0.0.1" || server == "localhost";
}

// Marks the dialog busy for the life of the object, so that no handler starts a second
// step while a progress dialog lets events through.
class BusyStep
{
public:
    // Steps must follow one another and never nest: the destructor writes false instead of
    // restoring the earlier value, so an inner step that ended would unlock the handlers while the
    // outer one still ran.
    explicit BusyStep(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~BusyStep() { m_flag = false; }
    // A copy would clear the flag on its own destruction, in the middle of the step that the
    // original still guards.
    BusyStep(const BusyStep&) = delete;
    BusyStep& operator=(const BusyStep&) = delete;

private:
    bool& m_flag;
};

// The placeholder {1} stands for two different names. In message it becomes the entry's configured
// name, in sql the name of the database on the server; housekeepDatabase fills in both.
struct Step
{
    const char* title;
    const char* message;
    const char* sql;
};
// PostgreSQL refuses VACUUM inside a transaction block, so this has to reach the server outside of
// one.
const Step kVacuumAnalyze{"Vacuuming and analyzing...", "Vacuuming and Analyzing database '{1}' ...",
                          "VACUUM ANALYZE;"};
// FULL rewrites each table under an exclusive lock, so other sessions wait for a table while it is
// being processed, and the new copy needs disk space of its own until the old one is dropped.
const Step kVacuumFull{"Vacuuming full and analyzing...", "Vacuuming Full and Analyzing database '{1}' ...",
                       "VACUUM FULL ANALYZE;"};
// PostgreSQL accepts REINDEX DATABASE only for the database the session is connected to, so name
// and connection must come from the same entry. The double quotes keep upper case and special
// characters in the name.
const Step kReindex{"Reindexing...", "Reindexing database '{1}' ...", "REINDEX DATABASE \"{1}\";"};
// Without a table name, CLUSTER reorders only the tables that were clustered before; on a database
// that has none it changes nothing.
const Step kCluster{"Clustering...", "Clustering database '{1}' ...", "CLUSTER;"};
} // namespace

// ---- Row populator ----

vnDatabasePopulator::vnDatabasePopulator(wdDatabaseMgmt* dialog)
    : m_dialog(dialog)
{
}

vnDatabasePopulator::~vnDatabasePopulator() = default;

// Walks the whole list twice and lets populate handle the local entries in pass 0 and the others
// in pass 1. With entries 0 remote, 1 local and 2 remote, the results are queued in the order 1,
// 0, 2. Local entries thus don't wait behind a slow remote server.
void vnDatabasePopulator::entry()
{
    _vnThreadInitialize("vnDatabasePopulator");
    for (int pass = 0; pass < 2; ++pass)
    {
        bool stopped = false;
        for (int i = 0; i < DatabaseOptions::indexMax(); ++i)
        {
            // An entry without a database name gets no test and no event, so its row hears nothing
            // from this task.
            if (DatabaseOptions::postgresDatabase(i).empty())
                continue;
            // Both sides are booleans: in pass 0 the entry must be local to match, in pass 1 it
            // must not be.
            if (isLocalName(DatabaseOptions::postgresServer(i)) == (pass == 0))
                populate(i);
            // populate returns nothing, so a stop it noticed has to be asked for again here. The
            // stopped flag then carries the decision out of the inner loop, which a single break
            // could not do.
            if (testDelete())
            {
                stopped = true;
                break;
            }
        }
        if (stopped)
            break;
    }
    // A stop leaves the loops by break rather than return, so that this counterpart of
    // _vnThreadInitialize runs in that case too.
    _vnThreadShutdown("vnDatabasePopulator");
}

// Connects asynchronously and polls for completion, so that a stop request is seen while a server
// is still being waited for. An attempt that can't start, or that completes with an error, is
// reported as "{INVALID}"; only an attempt completed without error yields a size.
void vnDatabasePopulator::populate(int index)
{
    wxString result = "{INVALID}";
    const wxString name = DatabaseOptions::name(index);
    wxString error;
    PostgresConnection connection;
    if (connection.asyncConnect(name, error))
    {
        for (;;)
        {
            if (connection.asyncConnectComplete(error))
            {
                // The test connection has served its purpose once the attempt completes, whatever
                // the outcome. The size query below is given the entry's name and not this
                // connection.
                connection.disconnect();
                if (error.empty())
                    result = PostgresConnection::getSize(name, true);
                break;
            }
            // Leaves without queuing anything; the local connection object is destroyed on the way
            // out.
            if (testDelete())
                return;
        }
    }
    // The event must be on the heap because QueueEvent takes ownership of it and the GUI thread
    // deletes it after handling.
    auto* event = new wxCommandEvent(databaseInfoEvent, -1);
    event->SetInt(index);
    // Clone makes a deep copy, so that the string in the event shares no buffer with the one this
    // thread still holds.
    event->SetString(result.Clone());
    m_dialog->GetEventHandler()->QueueEvent(event);
}

// ---- Housekeeping ----

vnDatabaseMgmtHousekeep::vnDatabaseMgmtHousekeep(SmartPointer<Connection> connection, const wxString& sql)
    : m_connection(connection)
    , m_sql(sql.Clone())
{
}

// Runs on a pool thread and shows no window itself. A failure is left in m_error, which
// housekeepDatabase reads only after the task's state is Finished, so the two threads don't touch
// the string at the same time.
void vnDatabaseMgmtHousekeep::entry()
{
    logMessage("vnDatabaseMgmtHousekeep", "Executing: " + m_sql);
    SmartPointer<ResultSet> result = m_connection->execute(m_sql, m_error, nullptr);
    // Lets go of the result set here on the worker, before the task counts as finished.
    result = SmartPointer<ResultSet>();
    logMessage("vnDatabaseMgmtHousekeep", "SQL complete");
}

void wdDatabaseMgmt::btnHousekeep(wxCommandEvent&)
{
    if (m_busy)
        return;
    wxMenu menu;
    menu.Append(6014, "Vacuum && Analyze");
    menu.AppendSeparator();
    menu.Append(6016, "Reindex");
    menu.Append(6017, "Cluster");
    menu.Append(6015, "Vacuum Full");
    // Places the menu directly under the button: one at (10, 200) with a height of 30 gives (10,
    // 230). The position is relative to the button's parent, so it fits as long as that parent is
    // the dialog. If the button isn't found, the menu opens at the mouse pointer.
    wxWindow* source = FindWindow(6006);
    const wxPoint at = source ? source->GetPosition() + wxPoint(0, source->GetSize().GetHeight())
                              : ScreenToClient(wxGetMousePosition());
    // PopupMenu returns only after the menu has closed, which is why the menu can live on the
    // stack.
    PopupMenu(&menu, at);
}

void wdDatabaseMgmt::btnRebuildCache(wxCommandEvent&)
{
    if (m_busy)
        return;
    wxMenu menu;
    menu.Append(6020, "Full Cache Rebuild");
    menu.Append(6021, "Custom Cache Rebuild");
    wxWindow* source = FindWindow(6009);
    const wxPoint at = source ? source->GetPosition() + wxPoint(0, source->GetSize().GetHeight())
                              : ScreenToClient(wxGetMousePosition());
    PopupMenu(&menu, at);
}

// Turns the grid's active row into an entry and opens the connection before housekeepDatabase
// raises the busy flag and the progress dialog. If connecting fails, the user sees just the error
// box and no statement is run.
void wdDatabaseMgmt::housekeepSelected(wxWindow* parent, vnReportCtrl* grid, const wxString& title,
                                       const wxString& message, const wxString& sql)
{
    const int row = grid->getActiveRow();
    const int index = wxGetAsInt(row >= 0 ? grid->getDataIndex(row, 0) : wxString(), 10, 0);
    const wxString name = DatabaseOptions::name(index);
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(name, error, "wdDatabaseMgmt::btnRebuildCache", true);
    if (!connection)
    {
        DatabaseDialogs::box("Unable to connect to database.\n\nReason: " + error, "Unable to Connect",
                             wxOK | wxICON_ERROR, parent);
        return;
    }
    housekeepDatabase(parent, connection, index, title, message, sql);
}

// Returns only when the statement has ended, so callers can chain steps on one connection in a
// fixed order. An SQL error is shown here and not passed back, so a caller can't tell a failed
// step from a successful one.
void wdDatabaseMgmt::housekeepDatabase(wxWindow* parent, SmartPointer<Connection> connection, int index,
                                       const wxString& title, const wxString& message, const wxString& sql)
{
    // Needed because the Yield below dispatches user events, which could otherwise start a second
    // step from within this loop.
    BusyStep step(m_busy);
    const wxString name = DatabaseOptions::name(index);
    vnProgressDialogPulse progress(title, wxArg(message, name), parent ? parent : this);
    // For an entry named "Main" whose database is my_db, the message reads "Reindexing database
    // 'Main' ...", while the statement gets my_db, passed through identifierContent, between its
    // quotes. Statements without {1} are sent unchanged.
    wxString statement = sql;
    if (statement.Contains("{1}"))
        statement.Replace("{1}", DatabaseDialogs::identifierContent(DatabaseOptions::postgresDatabase(index)));
    // The raw pointer gives access to error() later on; it stays valid because running holds a
    // reference until this method returns.
    auto* task = new vnDatabaseMgmtHousekeep(connection, statement);
    SmartPointer<ThreadInterface> running(task);
    ThreadPool::sm_inst.start(running);
    while (running->getState() != ThreadInterface::Finished)
    {
        // The argument true makes Yield return quietly when another Yield is already in progress,
        // instead of raising an assertion.
        progress.Pulse();
        if (wxTheApp)
            wxTheApp->Yield(true);
        // Checks the state again so that a statement which ended during the Yield doesn't cost
        // another pause. Otherwise the end is noticed up to about 250 ms late.
        if (running->getState() != ThreadInterface::Finished)
            wxMilliSleep(250);
    }
    if (!task->error().empty())
        DatabaseDialogs::box(task->error(), "Error Executing SQL", wxOK | wxICON_ERROR, parent ? parent : this);
}

void wdDatabaseMgmt::menuHouseVacuumAnalyze(wxCommandEvent&)
{
    if (m_busy)
        return;
    housekeepSelected(this, m_grid, kVacuumAnalyze.title, kVacuumAnalyze.message, kVacuumAnalyze.sql);
}

void wdDatabaseMgmt::menuHouseVacuumFull(wxCommandEvent&)
{
    if (m_busy)
        return;
    housekeepSelected(this, m_grid, kVacuumFull.title, kVacuumFull.message, kVacuumFull.sql);
}

// Runs two steps, each with a connection of its own. The second is attempted whatever became of
// the first, since housekeepSelected reports no result.
void wdDatabaseMgmt::menuHouseReindex(wxCommandEvent&)
{
    if (m_busy)
        return;
    housekeepSelected(this, m_grid, kReindex.title, kReindex.message, kReindex.sql);
    housekeepSelected(this, m_grid, kVacuumAnalyze.title, kVacuumAnalyze.message, kVacuumAnalyze.sql);
}

// CLUSTER rewrites tables in a new physical order, which makes the planner's statistics stale; the
// ANALYZE in the second step renews them.
void wdDatabaseMgmt::menuHouseCluster(wxCommandEvent&)
{
    if (m_busy)
        return;
    housekeepSelected(this, m_grid, kCluster.title, kCluster.message, kCluster.sql);
    housekeepSelected(this, m_grid, kVacuumAnalyze.title, kVacuumAnalyze.message, kVacuumAnalyze.sql);
}

void wdDatabaseMgmt::menuRebuildFull(wxCommandEvent&)
{
    if (m_busy)
        return;
    rebuildCache(false);
}

void wdDatabaseMgmt::menuRebuildCustom(wxCommandEvent&)
{
    if (m_busy)
        return;
    rebuildCache(true);
}

// Uses a single connection for the whole sequence: clear the cache, reindex, vacuum, create the
// cache, vacuum again. The question comes before connecting, so a No leaves the database
// untouched.
void wdDatabaseMgmt::rebuildCache(bool custom)
{
    const wxString question = custom ? "Rebuilding the cache may take an extremely long time, depending on the size "
                                       "of the database.\n\nAre you sure you want to rebuild the custom cache for "
                                       "this database?"
                                     : "Rebuilding the cache may take an extremely long time, depending on the size "
                                       "of the database.\n\nAre you sure you want to rebuild the cache for this "
                                       "database?";
    if (DatabaseDialogs::box(question, custom ? "Rebuild Custom Cache?" : "Rebuild Cache?",
                             wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    const int row = m_grid->getActiveRow();
    const int index = wxGetAsInt(row >= 0 ? m_grid->getDataIndex(row, 0) : wxString(), 10, 0);
    const wxString name = DatabaseOptions::name(index);
    wxString error;
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(
        name, error, custom ? "wdDatabaseMgmt::menuRebuildCustom" : "wdDatabaseMgmt::menuRebuildFull", true);
    if (!connection)
    {
        DatabaseDialogs::box("Unable to connect to database.\n\nReason: " + error, "Unable to Connect",
                             wxOK | wxICON_ERROR, this);
        return;
    }
    StatManager* stats = StatManager::inst();
    wxString ignored;
    // Clearing comes first, so that the reindex and vacuum below run after the old cache data has
    // been dealt with, and the new cache is built on tables already tidied up.
    stats->cacheClear(connection, ignored, true, true, custom);
    housekeepDatabase(this, connection, index, kReindex.title, kReindex.message, kReindex.sql);
    housekeepDatabase(this, connection, index, kVacuumAnalyze.title, kVacuumAnalyze.message, kVacuumAnalyze.sql);

    // Turns false in one case only: a custom rebuild failed, the statistics need validation and
    // the user declined it. After other failures the closing vacuum still runs.
    bool finalVacuum = true;
    {
        // The enclosing block ends the busy step and closes this progress dialog before the final
        // housekeepDatabase call, which creates both anew.
        BusyStep step(m_busy);
        vnProgressDialogPulse progress(custom ? "Rebuilding Custom Cache ..." : "Rebuilding Cache ...",
                                       (custom ? "Rebuilding Custom Cache for '" : "Rebuilding Cache for '") + name +
                                           "' ...",
                                       this);
        // The slot holds a plain pointer to the local progress dialog, so it must not outlive this
        // block. cacheCreate is called directly on this thread, and this signal is what moves the
        // dialog meanwhile.
        Slot slot = stats->onCacheProgress().connect(new Slot_1_MemFunc<vnProgressDialogPulse, double>(
            &stats->onCacheProgress(), &progress, &vnProgressDialogPulse::progress));
        wxString failure;
        const bool created = stats->cacheCreate(connection, failure, true, custom);
        // Drops the slot as soon as cacheCreate is back, before the message boxes below can keep
        // the block open for long.
        slot = Slot();
        if (!created)
        {
            DatabaseDialogs::box("Unable to rebuild cache.\n\nReason: " + failure, "Unable to Rebuild Cache",
                                 wxOK | wxICON_ERROR, this);
            if (custom && stats->cacheStatsNeedValidated())
            {
                if (DatabaseDialogs::box("Velvane has experienced issues updating the cache and needs to validate "
                                         "stats to determine the cause.\n\nThis may take some time.  Would you like "
                                         "to do this now?",
                                         "Validate Statistics?", wxYES_NO | wxICON_QUESTION, nullptr) == wxYES)
                {
                    stats->cacheStatsValidate();
                }
                else
                {
                    DatabaseDialogs::box("Unable to rebuild cache.", "Failed to Validate Statistics",
                                         wxOK | wxICON_ERROR, nullptr);
                    finalVacuum = false;
                }
            }
        }
    }
    if (finalVacuum)
        housekeepDatabase(this, connection, index, kVacuumAnalyze.title, kVacuumAnalyze.message, kVacuumAnalyze.sql);
}

// ---- Service buttons ----

bool wdDatabaseMgmt::authorize(vnxAuthorize& authorize, const char* prompt)
{
    // An installed hook decides alone: when it refuses, the system isn't asked as a second chance.
    if (hooks().authorize)
        return hooks().authorize(authorize, prompt);
    return authorize.request(vnxAuthorize::requestAdministrator, prompt, nullptr);
}

// Works on the default entry's server, not on the selected row; a row merely has to be active.
// m_servicePort becomes non-zero only for a local server whose port belongs to a PostgreSQL
// service found on this computer, and btnStart and btnRestart rely on that. With no active row
// both fields are reset and the buttons stay as they were.
void wdDatabaseMgmt::updateServiceButtons()
{
    m_servicePort = 0;
    m_serviceRunning = false;
    if (m_grid->getActiveRow() < 0)
        return;
    const wxString server = DatabaseOptions::defaultPostgresServer();
    if (isLocalName(server))
    {
        const int port = DatabaseOptions::defaultPostgresPort();
        // The range must be checked before the cast to 16 bits: 70968 would wrap to 5432 and match
        // a different service.
        if (port > 0 && port < 65536 && PostgresService::getPostgresServiceIdxByPort(static_cast<uint16_t>(port)) >= 0)
        {
            m_servicePort = port;
            m_serviceRunning = PostgresService::getPostgresServiceByPort(static_cast<uint16_t>(port)).isRunning();
        }
    }
    // A running service offers Stop and Restart, a stopped one only Start. With no service found,
    // the button reads Start but is greyed out.
    if (m_servicePort >= 1 && m_serviceRunning)
    {
        m_startButton->SetLabel("&Stop Service");
        m_startButton->Enable();
        m_restartButton->Enable();
    }
    else
    {
        m_startButton->SetLabel("&Start Service");
        m_startButton->Enable(m_servicePort > 0);
        m_restartButton->Disable();
    }
}

// One button both starts and stops. The direction comes from m_serviceRunning as
// updateServiceButtons last read it, so it agrees with the label the user clicked.
void wdDatabaseMgmt::btnStart(wxCommandEvent&)
{
    if (m_busy)
        return;
    // Looks the service up again, since it may have been removed after the buttons were last
    // updated.
    if (m_servicePort <= 0 || PostgresService::getPostgresServiceIdxByPort(static_cast<uint16_t>(m_servicePort)) < 0)
    {
        wxBell();
        return;
    }
    const PostgresService service = PostgresService::getPostgresServiceByPort(static_cast<uint16_t>(m_servicePort));
    // Kept in a local because updateServiceButtons rewrites m_serviceRunning, and the whole
    // handler must follow one direction.
    const bool stopping = m_serviceRunning;
    if (stopping && DatabaseDialogs::box("Velvane requires the PostgreSQL service to be running in order to operate "
                                         "properly.\n\nIf you stop the service, be sure to restart it before "
                                         "attempting to use Velvane again.",
                                         "PostgreSQL Service Required", wxOK | wxCANCEL | wxICON_INFORMATION,
                                         this) != wxOK)
        return;
    // The service call receives this object by address, so it has to live until that call has
    // ended.
    vnxAuthorize rights;
    if (!authorize(rights, "Start/Stop PostgreSQL Database Service"))
    {
        logMessage(kComponent, "Start/Stop Postgres Service not authorized");
        return;
    }
    {
        BusyStep step(m_busy);
        wxBusyCursor busy;
        ConnectionManager* manager = ConnectionManager::inst();
        bool ok = false;
        if (stopping)
        {
            // Gives up the program's own connections first, so that they aren't cut off when the
            // server goes down.
            manager->clearConnections(true);
            // The lambda writes to the local ok by reference, and the result is read right after
            // the call; runResponsive therefore has to finish the work before it returns.
            DatabaseDialogs::runResponsive([&]() { ok = service.stopService(&rights); });
            if (!ok)
            {
                wxBell();
                logMessage(kComponent, "Failed to Stop Postgres Service");
            }
        }
        else
        {
            DatabaseDialogs::runResponsive([&]() { ok = service.startService(&rights); });
            if (!ok)
            {
                wxBell();
                logMessage(kComponent, "Failed to Start Postgres Service");
            }
            // Sets the same database active again, so that the program picks it up from the server
            // that was just asked to start.
            const wxString active = manager->getActiveDatabase();
            wxString ignored;
            DatabaseDialogs::runResponsive([&]() { manager->setActiveDatabase(active, ignored, true); });
        }
        // Queries the service afresh instead of assuming success, so after a failed start or stop
        // the label still shows the real state.
        updateServiceButtons();
        Refresh();
    }
}

// Follows the same order as btnStart but asks no question first, because the service is meant to
// be back when the handler ends. The connections are cleared before the restart and the active
// database is set again after it.
void wdDatabaseMgmt::btnRestart(wxCommandEvent&)
{
    if (m_busy)
        return;
    if (m_servicePort <= 0 || PostgresService::getPostgresServiceIdxByPort(static_cast<uint16_t>(m_servicePort)) < 0)
    {
        wxBell();
        return;
    }
    const PostgresService service = PostgresService::getPostgresServiceByPort(static_cast<uint16_t>(m_servicePort));
    vnxAuthorize rights;
    if (!authorize(rights, "Restart PostgreSQL Database Service"))
    {
        logMessage(kComponent, "Restart Postgres Service not authorized");
        return;
    }
    BusyStep step(m_busy);
    wxBusyCursor busy;
    ConnectionManager* manager = ConnectionManager::inst();
    manager->clearConnections(true);
    bool ok = false;
    DatabaseDialogs::runResponsive([&]() { ok = service.restartService(&rights); });
    if (!ok)
    {
        wxBell();
        logMessage(kComponent, "Failed to Restart Postgres Service");
    }
    // This runs after a failed restart too, because the connections were cleared in either case.
    const wxString active = manager->getActiveDatabase();
    wxString ignored;
    DatabaseDialogs::runResponsive([&]() { manager->setActiveDatabase(active, ignored, true); });
    updateServiceButtons();
    Refresh();
}
