#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <wx/panel.h>
#include <wx/timer.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Core/ThreadPool.h"
#include "Filters/Filter.h"

class Query;

// The base of every query-driven view: it turns report-definition names into queries,
// combines its filter with the page's global filters, binds the queries that ask for it
// to the active player and runs them in the background. A repeating 200 ms tick animates
// a grey "Loading" text until every query is complete, then one pool task runs the
// concrete control's populate while "Populating" is animated; the tick that sees the task
// finished calls postPopulate and emits sigLoaded. A control that is not on screen defers
// its load until it is painted or idle on screen.
//
// Threads: everything runs on the GUI thread except populate (a pool thread), which may
// call shouldCancelPopulate and setEmptyTextError.
class vnQueryCtrlBase : public wxPanel
{
    wxDECLARE_ABSTRACT_CLASS(vnQueryCtrlBase);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_TIMER_REFRESH = 10606;
    static constexpr int ID_TIMER_SIZE = 10607;
    static constexpr int kRefreshMs = 200;

    // The pool task of one population.
    class Populate : public ThreadInterface
    {
    public:
        ~Populate() override;
        void execute(const Array<SmartPointer<Query>>& queries, vnQueryCtrlBase* control);
        void entry() override;
        bool isFinished() const { return m_finished.load(); }
        bool cancelRequested() const { return m_cancel.load(); }
        void requestCancel() { m_cancel.exchange(true); }
        // Returns when the task has finished (or the pool gave it up without running it).
        void waitFinished();
        const vnQueryCtrlBase* control() const { return m_control; }
        const Array<SmartPointer<Query>>& queries() const { return m_queries; }

    private:
        void prvPopulate();
        void markFinished();

        std::mutex m_finishLock;
        std::condition_variable m_finishedChanged;
        std::atomic<bool> m_finished{false};
        std::atomic<bool> m_cancel{false};
        vnQueryCtrlBase* m_control = nullptr;
        Array<SmartPointer<Query>> m_queries;
    };

    vnQueryCtrlBase(wxWindow* parent, int id, const wxString& name);
    ~vnQueryCtrlBase() override;

    // The concrete control.
    virtual void resetControl(bool keep) = 0;
    virtual void populate(Array<SmartPointer<Query>> queries) = 0;
    virtual void setEmptyText(wxString text) = 0;
    virtual wxString getEmptyText() = 0;
    virtual void settingQueries() {}
    virtual void prePopulate() {}
    virtual void postPopulate() {}
    virtual void refreshMainControl();
    virtual bool checkForData() { return m_populated; }
    virtual bool executeCustomQueries(const wxString& database, Array<wxString> parameters, Filter& filter,
                                      wxString& error);
    virtual void executeCustomQueriesBackground(const wxString&, Array<wxString>, Filter&) {}
    virtual bool executeCustomQueriesComplete() { return true; }
    virtual bool splitStatPreProc() { return false; }
    virtual bool getReloadFlag() { return true; }
    virtual bool queryBuildFlag() { return false; }
    virtual bool usesCustomQueries() { return false; }
    virtual bool showsPopulating() { return false; }
    virtual bool useLargeRowLimit() { return false; }
    virtual Filter adjustFilters(Filter& combined, bool tournament);

    bool setQuery(const wxString& name, wxString& error, bool shared);
    bool setQueries(Array<wxString> names, wxString& error, bool shared);
    bool load(Array<wxString> parameters, wxString& error, bool wait, bool now);
    bool load(Array<wxString> parameters, Filter& filter, wxString& error, bool wait, bool now);
    bool load(const wxString& database, Array<wxString> parameters, wxString& error, bool wait, bool now);
    bool load(const wxString& database, Array<wxString> parameters, Filter& filter, wxString& error, bool wait,
              bool now);
    bool reload(wxString& error, bool wait, bool force);
    void reload();
    void clear();

    void loadWhenHidden(bool on) { m_loadWhenHidden = on; }
    void addGlobalFilter(const wxString& name);
    void ignoreFilter(const wxString& name);
    void listenForPlayerChange();
    void clearOnPlayerChange(bool on) { m_clearOnPlayerChange = on; }
    void disableActivePlayer(bool on) { m_activePlayerDisabled = on; }
    void shouldRefresh(bool on) { m_shouldRefresh = on; }
    bool shouldRefresh() const { return m_shouldRefresh; }
    void hardClearFilters() { m_filter.clear(); }

    bool isLoaded() const { return !m_timerRunning; }
    bool hasData() { return checkForData(); }
    SmartPointer<Query> getQuery();
    Array<SmartPointer<Query>> getQueries();
    void setMainControl(wxPanel* control);
    wxWindow* getMainControl() const { return m_mainControl; }

    bool shouldCancelPopulate();
    void setEmptyTextError(const wxString& text);
    void beingDestroyed();

    // For the owner and tests.
    const wxString& getControlName() const { return m_name; }
    const Array<wxString>& getGlobalFilters() const { return m_globalFilters; }
    const Array<wxString>& getDefinitionNames() const { return m_names; }
    const Array<wxString>& getParameters() const { return m_parameters; }
    const Filter& getFilter() const { return m_filter; }
    bool isLoadPending() const { return m_loadPending; }
    bool isRetrievePending() const { return m_retrievePending; }
    bool isPopulating() const { return m_task && !m_task->isFinished(); }
    // Ticks come from the 200 ms timer unless the owner drives them itself (tests and
    // benchmarks call refreshTick in place of waiting).
    void driveTicks(bool byCaller) { m_ticksByCaller = byCaller; }
    void refreshTick();

    // Whether the control still exists (executors made on the pool thread check it on
    // the GUI thread before they touch it).
    static bool isAlive(const vnQueryCtrlBase* control);

    Signal_1<vnQueryCtrlBase*> sigLoaded;

protected:
    SlotContainer m_slots;

private:
    bool doLoad(bool wait, bool now, wxString& error);
    void doRetrieve();
    void stopCycle();
    void startTimer();
    // Cancels the held population. Without `wait` the GUI thread does not wait for it: the
    // task ends on its own and the next population starts only once it has (a task that
    // reads one of the control's current queries is still awaited).
    void cancelPopulate(bool wait = false);
    bool drainingPopulations();
    void animate(const wxString& phase);

    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);
    void onIdle(wxIdleEvent& event);
    void onTimerSize(wxTimerEvent& event);
    void onTimerRefresh(wxTimerEvent& event);

    wxWindow* m_mainControl = nullptr;
    wxTimer m_sizeTimer;
    wxTimer m_refreshTimer;
    int m_tick = 0;
    int m_dots = 0;
    std::atomic<int> m_refreshing{0};
    bool m_timerRunning = false;
    std::atomic<bool> m_ticksByCaller{false};
    wxString m_name;
    Array<wxString> m_names;
    Array<SmartPointer<Query>> m_queries;
    wxString m_database;
    Array<wxString> m_parameters;
    bool m_loadPending = false;
    bool m_retrievePending = false;
    Filter m_filter;
    bool m_shared = false;
    bool m_populated = false;
    bool m_loadWhenHidden = false;
    bool m_resetBeforeLoad = true;
    bool m_listening = false;
    bool m_clearOnPlayerChange = false;
    bool m_activePlayerDisabled = false;
    Array<wxString> m_globalFilters;
    SmartPointer<Populate> m_task;
    // Cancelled populations that have not ended yet.
    Array<SmartPointer<Populate>> m_draining;
    std::recursive_mutex m_lock;
    Array<wxString> m_ignoredFilters;
    bool m_shouldRefresh = true;
};
