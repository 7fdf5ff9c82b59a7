/*
 * Runs queries in the background and fills a control with their rows without blocking the GUI.
 * load stores the request, doLoad builds the query objects, doRetrieve starts them, and
 * refreshTick then polls until they are complete. After that it calls prePopulate, lets a pool
 * task run populate, and ends with postPopulate and sigLoaded on the thread that ticks. m_task is
 * the current population, and m_draining holds cancelled ones that are still ending. m_lock guards
 * the control's reset and error text, and must not be held while waiting for a population, because
 * a failing one takes it.
 */
#include "Gui/Reports/vnQueryCtrlBase.h"

#include <exception>
#include <set>
#include <thread>

#include <wx/sizer.h>

#include "Core/DateFunctions.h"
#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Database/ConnectionManager.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryManager.h"
#include "Database/Stats/StatManager.h"
#include "Players/Player.h"

namespace
{
const char* const kComponent = "vnQueryCtrlBase";
const char* const kComponentError = "vnQueryCtrlBase (Error)";
// The colour prefix also tells the kinds of text apart: refreshTick removes a text that starts
// with this grey once the rows are in, while an error, which starts with kRed, stays visible.
const wxString kGrey = "{CLR:999999}";
const wxString kRed = "{CLR:FF0000}";

// Guards the set of existing controls, which the constructor and destructor keep up to date for
// isAlive.
std::mutex g_aliveLock;
std::set<const vnQueryCtrlBase*> g_alive;

// The population the calling pool thread runs: its populate asks its own task whether to
// stop, also once the control holds a newer one.
thread_local const vnQueryCtrlBase::Populate* t_population = nullptr;

// The program's own exceptions carry their message as a wxString; for others the bytes of what()
// are read as UTF-8.
wxString exceptionText(const std::exception& e)
{
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return own->getMessage();
    return wxString::FromUTF8(e.what());
}

// The filter as a copy of its own, made through its text form.
Filter copyOf(const Filter& filter)
{
    Filter copy;
    copy.load(filter.save());
    return copy;
}
} // namespace

wxIMPLEMENT_ABSTRACT_CLASS(vnQueryCtrlBase, wxPanel);

wxBEGIN_EVENT_TABLE(vnQueryCtrlBase, wxPanel)
    EVT_PAINT(vnQueryCtrlBase::onPaint)
    EVT_SIZE(vnQueryCtrlBase::onSize)
    EVT_TIMER(vnQueryCtrlBase::ID_TIMER_SIZE, vnQueryCtrlBase::onTimerSize)
    EVT_TIMER(vnQueryCtrlBase::ID_TIMER_REFRESH, vnQueryCtrlBase::onTimerRefresh)
wxEND_EVENT_TABLE()

// ---- Populate ----

vnQueryCtrlBase::Populate::~Populate()
{
    m_queries = Array<SmartPointer<Query>>();
}

// Only prepares the task; the pool calls entry later. It has to run before the task is started, as
// it resets the flags and sets the row limit on the queries that populate will read.
void vnQueryCtrlBase::Populate::execute(const Array<SmartPointer<Query>>& queries, vnQueryCtrlBase* control)
{
    m_queries = queries;
    m_control = control;
    m_finished.exchange(false);
    m_cancel.exchange(false);
    if (control->useLargeRowLimit())
        for (int i = 0; i < m_queries.getCount(); ++i)
            if (m_queries[i])
                m_queries[i]->setRowLimit(Query::ROW_LIMIT_LARGE);
}

// A failing populate ends as a red text in the control, and the task still finishes normally.
// refreshTick therefore goes on to postPopulate, which must cope with rows that were never read.
void vnQueryCtrlBase::Populate::prvPopulate()
{
    try
    {
        m_control->populate(m_queries);
    }
    catch (const std::exception& e)
    {
        const wxString message = exceptionText(e);
        logMessage(kComponentError, wxString::Format("Unable to populate. Reason: %s", message));
        m_control->setEmptyTextError(message);
    }
    catch (...)
    {
        logMessage(kComponentError, "Unable to populate. Reason: Unknown exception occurred.");
        m_control->setEmptyTextError("Unknown exception");
    }
}

// prvPopulate already handles what populate throws, so the handlers here catch failures around it,
// such as one raised while the error is being shown.
void vnQueryCtrlBase::Populate::entry()
{
    _vnThreadInitialize("vnQueryCtrlBase::Populate");
    t_population = this;
    try
    {
        const int started = vnxGetTime();
        prvPopulate();
        logMessage(kComponent, wxString::Format("[%s] Population took %d ms", m_control->getControlName(),
                                                vnxGetTime() - started));
    }
    catch (const std::exception& e)
    {
        const wxString message = exceptionText(e);
        logMessage(kComponentError, "Exception caught: " + message);
        wxMessageBoxVN3("An error occurred in the internal report populating thread.\n\nException: " + message,
                        "Fatal Error", wxICON_ERROR | wxOK, nullptr, false, wxOK, 0, "&OK", "&Cancel", "&Yes",
                        "&No");
    }
    catch (...)
    {
        logMessage(kComponentError, "Exception caught: Unknown exception caught.");
        wxMessageBoxVN3("An error occurred in the internal report populating thread.\n\nException: Unknown",
                        "Fatal Error", wxICON_ERROR | wxOK, nullptr, false, wxOK, 0, "&OK", "&Cancel", "&Yes",
                        "&No");
    }
    // Pool threads can run other tasks afterwards, so the pointer must not outlive this run.
    t_population = nullptr;
    // Once the task is marked finished, a destructor waiting in waitFinished may go on and destroy
    // the control. Nothing after this line may use m_control.
    markFinished();
    _vnThreadShutdown("vnQueryCtrlBase::Populate");
}

void vnQueryCtrlBase::Populate::markFinished()
{
    // Setting the flag under the same lock that waitFinished holds while testing it means the
    // wake-up cannot fall between that test and the wait.
    std::lock_guard<std::mutex> guard(m_finishLock);
    m_finished.exchange(true);
    // The rows are shown as soon as they are ready rather than at the next tick. The call
    // is queued under the lock that every wait for this task takes, so the control still
    // exists here; a control destroyed later drops its queued calls with it.
    if (!m_control->m_ticksByCaller)
    {
        vnQueryCtrlBase* control = m_control;
        const Populate* self = this;
        // The queued call runs later on the GUI thread, when the task may already be replaced. It
        // compares the bare pointer with m_task first and reads the task only if the control still
        // holds it.
        control->CallAfter([control, self] {
            if (control->m_task.get() == self && self->isFinished())
                control->refreshTick();
        });
    }
    m_finishedChanged.notify_all();
}

// Blocks until the population has ended. The caller must not hold m_lock, because
// setEmptyTextError takes it on the pool thread and the two would wait for each other.
void vnQueryCtrlBase::Populate::waitFinished()
{
    std::unique_lock<std::mutex> guard(m_finishLock);
    // The finish wakes the wait at once; the bounded slices only notice a task that the
    // pool marked finished without running it (no thread could be made for it).
    while (!m_finished.load() && getState() != ThreadInterface::Finished)
        m_finishedChanged.wait_for(guard, std::chrono::milliseconds(50));
}

// ---- vnQueryCtrlBase ----

vnQueryCtrlBase::vnQueryCtrlBase(wxWindow* parent, int id, const wxString& name)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, 0, "panel")
    , m_sizeTimer(this, ID_TIMER_SIZE)
    , m_refreshTimer(this, ID_TIMER_REFRESH)
    , m_name(name)
{
    SetSizerAndFit(new wxBoxSizer(wxVERTICAL));
    std::lock_guard<std::mutex> guard(g_aliveLock);
    g_alive.insert(this);
}

// Only looks the address up and never reads through it, so it may be asked about a control that is
// already destroyed.
bool vnQueryCtrlBase::isAlive(const vnQueryCtrlBase* control)
{
    std::lock_guard<std::mutex> guard(g_aliveLock);
    return g_alive.count(control) != 0;
}

// A derived class whose populate uses its own members has to call beingDestroyed in its own
// destructor, since those members are gone by now. The call here then finds no task left and
// returns at once.
vnQueryCtrlBase::~vnQueryCtrlBase()
{
    {
        std::lock_guard<std::mutex> guard(g_aliveLock);
        g_alive.erase(this);
    }
    m_sizeTimer.Stop();
    m_refreshing = 0;
    m_refreshTimer.Stop();
    m_timerRunning = false;
    beingDestroyed();
}

void vnQueryCtrlBase::refreshMainControl()
{
    if (m_mainControl)
        m_mainControl->Refresh();
}

bool vnQueryCtrlBase::executeCustomQueries(const wxString&, Array<wxString>, Filter&, wxString& error)
{
    error = "Not using custom queries";
    return false;
}

// Hook for derived classes: doRetrieve passes the combined filter and whether a bound query
// belongs to a tournament section, and runs the queries with whatever is returned. The base
// returns a plain copy.
Filter vnQueryCtrlBase::adjustFilters(Filter& combined, bool)
{
    return Filter(combined);
}

bool vnQueryCtrlBase::setQuery(const wxString& name, wxString& error, bool shared)
{
    Array<wxString> names;
    names.add(name);
    return setQueries(names, error, shared);
}

// Only records the names; emptying m_queries makes the next doLoad build the query objects. It
// does not start a load.
bool vnQueryCtrlBase::setQueries(Array<wxString> names, wxString&, bool shared)
{
    // Done before m_lock is taken, because cancelPopulate may wait for a population that needs
    // that lock to show an error.
    if (m_timerRunning)
    {
        stopCycle();
        cancelPopulate();
        setEmptyText(wxString());
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_resetBeforeLoad)
        resetControl(false);
    m_queries = Array<SmartPointer<Query>>();
    m_names = names;
    m_shared = shared;
    return true;
}

bool vnQueryCtrlBase::load(Array<wxString> parameters, wxString& error, bool wait, bool now)
{
    Filter empty;
    return load(parameters, empty, error, wait, now);
}

bool vnQueryCtrlBase::load(Array<wxString> parameters, Filter& filter, wxString& error, bool wait, bool now)
{
    return load(ConnectionManager::inst()->getActiveDatabase(), parameters, filter, error, wait, now);
}

bool vnQueryCtrlBase::load(const wxString& database, Array<wxString> parameters, wxString& error, bool wait,
                           bool now)
{
    Filter empty;
    return load(database, parameters, empty, error, wait, now);
}

bool vnQueryCtrlBase::load(const wxString& database, Array<wxString> parameters, Filter& filter, wxString& error,
                           bool wait, bool now)
{
    // The active database is stored as an empty name, so a later reload follows the database that
    // is active then. Any other database stays fixed.
    m_database = database == ConnectionManager::inst()->getActiveDatabase() ? wxString() : database;
    m_parameters = Array<wxString>();
    for (int i = 0; i < parameters.getCount(); ++i)
        m_parameters.add(parameters[i]);
    // The filter is copied, so later changes to the caller's object do not reach this load or a
    // reload.
    m_filter = copyOf(filter);
    splitStatPreProc();
    // Without one of these the load is only noted, and onPaint or onIdle starts it, so a control
    // that is not visible runs no query yet. True then means accepted; a later failure shows up in
    // the control's text, not in the error argument.
    if (wait || now || m_loadWhenHidden)
        return doLoad(wait, now, error);
    m_loadPending = true;
    Refresh();
    return true;
}

// Repeats the last load with the same parameters and filter. Unless forced or getReloadFlag() is
// set, the old content stays until new rows arrive: the cleared m_resetBeforeLoad makes doLoad
// skip one reset and is then set again.
bool vnQueryCtrlBase::reload(wxString& error, bool wait, bool force)
{
    if (!force && !getReloadFlag())
        m_resetBeforeLoad = false;
    Filter filter = copyOf(m_filter);
    const wxString database = m_database.IsEmpty() ? ConnectionManager::inst()->getActiveDatabase() : m_database;
    return load(database, m_parameters, filter, error, wait, false);
}

// The form without arguments is the one the player signal can call; the error text is dropped here
// because doLoad shows it in the control.
void vnQueryCtrlBase::reload()
{
    wxString error;
    reload(error, false, false);
}

// Drops a retrieval that has not started, stops a running cycle, and resets the content unless a
// reload asked to keep it.
void vnQueryCtrlBase::clear()
{
    m_retrievePending = false;
    if (m_timerRunning)
    {
        stopCycle();
        cancelPopulate();
        setEmptyText(wxString());
    }
    m_populated = false;
    if (m_resetBeforeLoad)
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        resetControl(true);
    }
}

// A name is kept once, since doRetrieve appends the filter for every entry. Only the name is
// stored, so each retrieval reads the filter's current content.
void vnQueryCtrlBase::addGlobalFilter(const wxString& name)
{
    for (int i = 0; i < m_globalFilters.getCount(); ++i)
        if (m_globalFilters[i] == name)
            return;
    m_globalFilters.add(name);
}

// Applies to the queries that exist now; doLoad repeats it for those it builds later, so it may be
// called before or after loading.
void vnQueryCtrlBase::ignoreFilter(const wxString& name)
{
    m_ignoredFilters.add(name);
    for (int q = 0; q < m_queries.getCount(); ++q)
        if (m_queries[q])
            for (int i = 0; i < m_ignoredFilters.getCount(); ++i)
                m_queries[q]->ignoreFilter(m_ignoredFilters[i]);
}

// Connects at most once, however often doRetrieve calls it. Whether a player change clears or
// reloads is decided on that first call, so m_clearOnPlayerChange has to be set before it.
void vnQueryCtrlBase::listenForPlayerChange()
{
    if (m_listening)
        return;
    m_listening = true;
    Signal_0& changed = Player::inst()->sigChanged;
    if (m_clearOnPlayerChange)
        m_slots.addSlot(changed.connect(new Slot_0_MemFunc<vnQueryCtrlBase>(
            &changed, this, static_cast<void (vnQueryCtrlBase::*)()>(&vnQueryCtrlBase::clear))));
    else
        m_slots.addSlot(changed.connect(new Slot_0_MemFunc<vnQueryCtrlBase>(
            &changed, this, static_cast<void (vnQueryCtrlBase::*)()>(&vnQueryCtrlBase::reload))));
}

SmartPointer<Query> vnQueryCtrlBase::getQuery()
{
    if (m_queries.isEmpty())
        return SmartPointer<Query>();
    return m_queries[0];
}

Array<SmartPointer<Query>> vnQueryCtrlBase::getQueries()
{
    return m_queries;
}

// To be called once per control, as each call adds another sizer entry and idle handler. The idle
// handler gives a pending load a second way to start besides a paint event.
void vnQueryCtrlBase::setMainControl(wxPanel* control)
{
    m_mainControl = control;
    GetSizer()->Add(control, 1, wxEXPAND, 0);
    Layout();
    Refresh();
    Bind(wxEVT_IDLE, &vnQueryCtrlBase::onIdle, this);
}

// Inside populate the answer has to come from the running task itself: cancelPopulate empties
// m_task before it requests the cancel, so asking m_task would miss it.
bool vnQueryCtrlBase::shouldCancelPopulate()
{
    if (t_population && t_population->control() == this)
        return t_population->cancelRequested();
    return m_task && m_task->cancelRequested();
}

// Called from the GUI thread and from a failing population alike, hence the lock.
void vnQueryCtrlBase::setEmptyTextError(const wxString& text)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    setEmptyText(kRed + text);
}

// Waits for the current population and for all draining ones, so that none can reach the control
// afterwards.
void vnQueryCtrlBase::beingDestroyed()
{
    cancelPopulate(true);
}

// ---- The cycle ----

void vnQueryCtrlBase::stopCycle()
{
    // Clearing the flag also ends the loop of a waiting doLoad and turns ticks that are already
    // queued into no-ops.
    m_refreshing = 0;
    m_refreshTimer.Stop();
    m_timerRunning = false;
}

// The tick counter starts at -1, so the first animate call brings it to 0 and changes the text at
// once. With m_ticksByCaller no timer runs and the owner has to call refreshTick.
void vnQueryCtrlBase::startTimer()
{
    m_tick = -1;
    m_refreshing = 1;
    m_timerRunning = true;
    if (!m_ticksByCaller)
        m_refreshTimer.Start(kRefreshMs, wxTIMER_CONTINUOUS);
}

// Detaches the current population and asks it to stop. It also serves to drop a task that has
// already finished, in which case there is nothing to wait for.
void vnQueryCtrlBase::cancelPopulate(bool wait)
{
    SmartPointer<Populate> task = m_task;
    m_task = SmartPointer<Populate>();
    if (task && !task->isFinished())
    {
        // Example: a reload that keeps its query objects shares them with the old task and has to
        // wait here, as two threads must not read one query. If doLoad has built new objects, the
        // old task ends on its own in m_draining, which keeps it and its queries alive until then.
        task->requestCancel();
        // A query that the next load runs again must be left by the old population first.
        bool reused = false;
        for (int i = 0; i < task->queries().getCount() && !reused; ++i)
            for (int q = 0; q < m_queries.getCount() && !reused; ++q)
                reused = task->queries()[i].get() == m_queries[q].get();
        if (wait || reused)
            // populate polls the flag between rows, so the wait lasts about one row; the
            // task's finish wakes it without a sleeping poll.
            task->waitFinished();
        else
            m_draining.add(task);
    }
    if (wait)
    {
        for (int i = 0; i < m_draining.getCount(); ++i)
            m_draining[i]->waitFinished();
        m_draining = Array<SmartPointer<Populate>>();
    }
}

// Drops the finished tasks from the list and reports whether any is left.
bool vnQueryCtrlBase::drainingPopulations()
{
    bool running = false;
    Array<SmartPointer<Populate>> still;
    for (int i = 0; i < m_draining.getCount(); ++i)
        if (!m_draining[i]->isFinished())
        {
            still.add(m_draining[i]);
            running = true;
        }
    m_draining = still;
    return running;
}

// Prepares the queries and either waits for the whole cycle, starts it at once, or leaves the
// start to the next paint or idle event.
bool vnQueryCtrlBase::doLoad(bool wait, bool now, wxString& error)
{
    logMessage(kComponent, "vnQueryCtrlBase::doLoad(): Begin");
    m_loadPending = false;
    m_populated = false;
    if (m_names.isEmpty() && !usesCustomQueries())
    {
        error = "No query specified to query control.";
        setEmptyTextError(error);
        return false;
    }
    // Existing query objects are used again unless showsPopulating() asks for new ones. This comes
    // before cancelPopulate, whose choice between waiting and draining depends on the objects now
    // in m_queries.
    if (m_queries.isEmpty() || showsPopulating())
    {
        Array<SmartPointer<Query>> built;
        for (int i = 0; i < m_names.getCount(); ++i)
        {
            SmartPointer<Query> query;
            try
            {
                query = QueryManager::inst()->getQuery(m_names[i], error, m_shared, queryBuildFlag(), 0);
            }
            catch (const std::exception& e)
            {
                logMessage(kComponentError, exceptionText(e));
            }
            catch (...)
            {
                logMessage(kComponentError, "Unknown exception occurred");
            }
            // One query that cannot be built gives up the whole set. The names are emptied too, so
            // further loads fail at the top until setQueries supplies new ones.
            if (!query)
            {
                logMessage("vnQueryCtrlBase (ERROR)", error);
                setEmptyTextError(error);
                built = Array<SmartPointer<Query>>();
                m_names = Array<wxString>();
                break;
            }
            for (int f = 0; f < m_ignoredFilters.getCount(); ++f)
                query->ignoreFilter(m_ignoredFilters[f]);
            built.add(query);
        }
        m_queries = built;
        settingQueries();
    }
    m_retrievePending = false;
    if (m_timerRunning)
    {
        stopCycle();
        cancelPopulate();
        setEmptyText(wxString());
    }
    if (m_queries.isEmpty() && !usesCustomQueries())
    {
        setEmptyTextError(error);
        return false;
    }
    try
    {
        cancelPopulate();
        {
            std::lock_guard<std::recursive_mutex> guard(m_lock);
            // A reload that keeps the old content cleared this flag; it is set again here so that
            // the exception holds for one load only.
            if (m_resetBeforeLoad)
                resetControl(true);
            else
                m_resetBeforeLoad = true;
            setEmptyText(kGrey + "Loading");
        }
        // This loop calls refreshTick itself, because a caller that blocks the GUI thread also
        // keeps the timer from firing. The second test inside it saves the last 35 ms sleep once
        // the cycle has ended.
        if (wait)
        {
            // The lock is not held while waiting: a failing population takes it to show
            // its error.
            doRetrieve();
            while (m_refreshing.load())
            {
                refreshTick();
                std::atomic_thread_fence(std::memory_order_seq_cst);
                if (!m_refreshing.load())
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(35));
            }
        }
        else
        {
            // The flag is set first so that a paint or idle event can start the retrieval. If
            // doRetrieve runs right here it clears the flag, and the queries are not started
            // twice.
            m_retrievePending = true;
            Refresh();
            if (m_loadWhenHidden || now)
                doRetrieve();
        }
    }
    catch (const std::exception& e)
    {
        error = wxString::Format("Unable to load query into control.  Reason: %s", exceptionText(e));
        setEmptyTextError(error);
        logMessage(kComponentError, error);
        return false;
    }
    catch (...)
    {
        error = "Unable to load query into control.  Reason: Unknown exception occurred.";
        setEmptyTextError(error);
        logMessage(kComponentError, error);
        return false;
    }
    logMessage(kComponent, "vnQueryCtrlBase::doLoad(): End");
    return true;
}

// Starts all queries in the background and then the ticking. Each early return leaves the timer
// off, so nothing waits for queries that were never started.
void vnQueryCtrlBase::doRetrieve()
{
    m_retrievePending = false;
    const wxString database = m_database.IsEmpty() ? ConnectionManager::inst()->getActiveDatabase() : m_database;
    if (m_queries.isEmpty() && !usesCustomQueries())
    {
        setEmptyTextError(wxString());
        return;
    }
    bool tournament = false;
    // Holds one entry per query, at the same index, telling whether its report is tied to the
    // active player and so needs the player's name and site as its first parameters.
    Array<bool> bound;
    for (int i = 0; i < m_queries.getCount(); ++i)
    {
        bool bind = false;
        if (!m_activePlayerDisabled && m_queries[i])
        {
            const wxString section = m_queries[i]->getSection();
            if (section.Contains("Tournament"))
                tournament = true;
            if (StatManager::inst()->getReportActivePlayer(section, m_queries[i]->getReport()))
            {
                bind = true;
                Player::inst()->verifyActivePlayer(true);
            }
        }
        bound.add(bind);
    }
    wxString player;
    int siteId = 0;
    bool anyBound = false;
    for (int i = 0; i < bound.getCount(); ++i)
        anyBound = anyBound || bound[i];
    if (anyBound)
    {
        Player::inst()->getActivePlayer(&player, &siteId, false, true);
        if (player.IsEmpty())
        {
            setEmptyTextError("You must choose a player to run reports against.");
            return;
        }
        // Only a control with a bound query depends on the player, so the others never react to a
        // player change.
        listenForPlayerChange();
    }
    // The global filters go into a copy; appending them to m_filter would add them once more with
    // every reload.
    Filter combined = copyOf(m_filter);
    for (int i = 0; i < m_globalFilters.getCount(); ++i)
    {
        Filter global;
        Filter::getGlobalFilter(m_globalFilters[i], global);
        combined.appendFilter(global);
    }
    Filter adjusted = adjustFilters(combined, tournament);
    if (usesCustomQueries())
        executeCustomQueriesBackground(database, m_parameters, adjusted);
    else
    {
        for (int i = 0; i < m_queries.getCount(); ++i)
        {
            Array<wxString> parameters;
            // For a bound query called with one parameter "x", the list is the lower-case player
            // name, the site number, then "x". An unbound query gets "x" alone.
            if (bound[i])
            {
                parameters.add(player.Lower());
                parameters.add(wxString::Format("%d", siteId));
            }
            for (int p = 0; p < m_parameters.getCount(); ++p)
                parameters.add(m_parameters[p]);
            m_queries[i]->executeBackground(database, parameters, adjusted, false);
        }
    }
    startTimer();
}

// Changes the text on every third tick and cycles through zero to three dots. Starting with no
// dots, the changes show one, two, three and then none.
void vnQueryCtrlBase::animate(const wxString& phase)
{
    m_tick = (m_tick + 1) % 3;
    if (m_tick != 0)
        return;
    m_dots = (m_dots + 1) % 4;
    const wxString current = getEmptyText();
    const wxString base = kGrey + phase;
    // Only a text of this same phase is replaced, so an error or a text set by someone else is not
    // overwritten.
    if (current == base || current == base + "." || current == base + ".." || current == base + "...")
        setEmptyText(base + wxString('.', m_dots));
}

// Does one step of the cycle, called by the timer, by the waiting loop in doLoad, by the owner, or
// by the call a finished task queues. Surplus calls are harmless, since it returns when no cycle
// is running.
void vnQueryCtrlBase::refreshTick()
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (!m_refreshing.load())
        return;
    try
    {
        // The cycle is stopped before postPopulate runs, so a tick arriving in the meantime does
        // nothing.
        if (m_task && m_task->isFinished())
        {
            stopCycle();
            if (getEmptyText().StartsWith(kGrey))
                setEmptyText(wxString());
            cancelPopulate();
            postPopulate();
            // Set before the signal, so listeners already see the control as populated. Nothing
            // follows the emit, which lets a listener start the next load from there.
            m_populated = true;
            sigLoaded.emit(this);
            return;
        }
        // While a population reads the queries they are not polled any more.
        if (m_task)
        {
            animate("Populating");
            return;
        }
        bool complete = true;
        wxString error;
        if (usesCustomQueries())
            complete = executeCustomQueriesComplete();
        else
            for (int i = 0; i < m_queries.getCount(); ++i)
            {
                wxString one;
                // Every query is polled even after one is found incomplete. No error text means
                // that it is still running; of several errors the first is shown.
                if (!m_queries[i]->executeComplete(one))
                {
                    complete = false;
                    if (!one.IsEmpty() && error.IsEmpty())
                        error = one;
                }
            }
        // The next population waits for a cancelled one that is still ending.
        if (complete && drainingPopulations())
        {
            animate("Loading");
            return;
        }
        if (complete)
        {
            // prePopulate runs here on the ticking thread and before the task is started, so it
            // can change windows and reset what populate will fill.
            m_dots = 0;
            setEmptyText(kGrey + "Populating");
            refreshMainControl();
            prePopulate();
            SmartPointer<Populate> task(new Populate());
            task->execute(m_queries, this);
            m_task = task;
            ThreadPool::sm_inst.start(task);
            return;
        }
        if (!error.IsEmpty())
        {
            stopCycle();
            setEmptyTextError(error);
        }
        // After an error this leaves the text alone, as it is no longer one of the "Loading"
        // texts.
        animate("Loading");
    }
    catch (const std::exception& e)
    {
        const wxString text = wxString::Format("Unable to load query into control.  Reason: %s", exceptionText(e));
        logMessage(kComponentError, text);
        setEmptyTextError(text);
    }
    catch (...)
    {
        const wxString text = "Unable to load query into control.  Reason: Unknown exception occurred.";
        logMessage(kComponentError, text);
        setEmptyTextError(text);
    }
}

// ---- Events ----

void vnQueryCtrlBase::onPaint(wxPaintEvent& event)
{
    // Skipping passes the paint on to the default handling, which is needed because no paint DC is
    // created here.
    event.Skip();
    wxString error;
    if (m_loadPending)
        doLoad(false, false, error);
    // doLoad normally leaves the retrieval pending, so one paint goes through both steps. If
    // doLoad has already retrieved, the flag is clear and this is skipped.
    if (m_retrievePending)
        doRetrieve();
}

void vnQueryCtrlBase::onIdle(wxIdleEvent& event)
{
    event.Skip();
    // IsShownOnScreen also covers hidden parents, such as a page that is not selected, so a
    // deferred load waits until the user can see the control.
    if (!(m_loadPending || m_retrievePending) || !IsEnabled() || !IsShown() || !IsShownOnScreen())
        return;
    wxString error;
    if (m_loadPending)
        doLoad(false, false, error);
    if (m_retrievePending)
        doRetrieve();
}

void vnQueryCtrlBase::onSize(wxSizeEvent& event)
{
    event.Skip();
    // Starting the timer again restarts it, so a burst of size events leads to one layout after
    // the last of them.
    m_sizeTimer.StartOnce(1);
}

void vnQueryCtrlBase::onTimerSize(wxTimerEvent&)
{
    Layout();
    Refresh();
}

void vnQueryCtrlBase::onTimerRefresh(wxTimerEvent&)
{
    refreshTick();
}
