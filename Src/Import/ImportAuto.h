#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include <wx/string.h>
#include <wx/thread.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "HandHistory/Input/AutoImporter.h"

// The controller of importing while the user plays ("Get Hands While Playing").
//
// It starts and stops the machinery automatic import needs (the HUD table controller,
// the automatic-notes thread, the tournament-detection thread, the add-on apps' notice),
// keeps the list of the sites whose importers run, and owns the worker thread that gives
// each site's importer one processing round after another, one every 15 ms while nothing
// happens; a file written in a watched folder, a hand handed over or a batch committed by
// a writer wakes it at once for a turn of every feeder. It also takes
// single hands that add-on apps hand over: imported at once through the site's importer,
// or kept in the import cache until the site imports again.
//
// Calling order of the import page: startImporting(), then startImporting(site name) for
// each site to import, stopImport() to stop. The program's exit and the main window's
// close call shutdown().
//
// Threads: the GUI thread starts and stops; the worker runs the rounds; an add-on app's
// request thread calls importHand and isSiteImporting; any thread reads the state.
// Locks, always in this order: startStopLock, stateLock, importersLock (all recursive).
// The worker never takes stateLock: stopImport holds it while it waits for the worker.
class ImportAuto
{
public:
    enum state_e
    {
        STOPPED = 0,
        STARTING = 1,
        RUNNING = 2,
        STOPPING = 3
    };

    class ImportAutoWorker;

    // One running site importer.
    struct importer_record
    {
        wxString siteName;
        SmartPointer<AutoImporter> importer;
    };

    // Parts of the program automatic import starts, stops or tells, which may not be part
    // of this build. An empty member does nothing unless written otherwise; the
    // importers' own services (status log, HUD hand manager, cloud, detection) are
    // AutoImporter::services().
    struct Services
    {
        // The HUD table controller: one user more, and automatic import's end in it.
        std::function<void()> tableManagerStartup;
        std::function<void()> tableManagerShutdown;
        // The automatic-notes thread: start (flag: started independently of import) and
        // the stop unless it was started independently.
        std::function<void(bool independent)> notesStart;
        std::function<void()> notesPossiblyStop;
        // The shared tournament-detection thread.
        std::function<void()> detectThreadStart;
        std::function<void()> detectThreadStop;
        // The add-on apps: "import_started" (auto) and "import_stopped".
        std::function<void()> appsImportStarted;
        std::function<void()> appsImportStopped;
        // Waits for the worker while the GUI keeps processing its events, so that the
        // message boxes of the importers' ends can show. Default: a plain wait.
        std::function<void(wxThread* thread)> waitForThread;
        // Offers the import of old files that some site skipped (the main window's
        // setup-import question). Default: nothing.
        std::function<void()> setupImportHands;
    };
    static Services& services();
    // Gives the importers what import control owns: the import status log, the stopped
    // state, the import cache and, until the import page installs its own, a stop of
    // automatic import on the GUI thread. The application calls it once at start-up.
    static void installImporterServices();

    // The one controller, made on first use.
    static ImportAuto* inst();

    ImportAuto();
    ~ImportAuto();
    ImportAuto(const ImportAuto&) = delete;
    ImportAuto& operator=(const ImportAuto&) = delete;

    // Starts the machinery (state STARTING, then RUNNING).
    void startImporting();
    // Starts one site by its registered name, first the machinery when stopped. A site
    // that already imports is kept once; a failure is reported in the import status log
    // and leaves the other sites running.
    void startImporting(const wxString& siteName);
    // Stops everything: the worker (ending every site), notes, detection, the table
    // controller; back to STOPPED. Returns once stopped.
    void stopImport();
    // The same, for the program's exit and the main window's close.
    void shutdown();

    void startThread();
    void stopThread(bool* needsManualImport);
    // Ends the worker's pause now: its next rounds follow without one until every feeder
    // had its turn.
    static void wakeWorker();
    // The worker's pause between rounds when nothing wakes it (15 ms); returns the one it
    // replaces. Tests lengthen it to see what wakes the worker.
    static int setRoundPause(int ms);

    // Imports or keeps one hand handed over by an add-on app; false when nothing took it.
    bool importHand(const wxString& handText, int siteId);
    bool isSiteImporting(int siteId);

    // ---- State, readable from any thread ---------------------------------------------------
    int getState() const { return state.load(); }
    bool isActive() const { return state.load() != STOPPED; }
    // 1 while stopImport waits for the tournament-detection thread.
    bool isDetectStopping() const { return detectStopping.load() != 0; }
    // The step a running stop is at: 100 worker, 200 notes, 300 detection, 400 table
    // controller, 401 the last; 0 when no stop runs.
    int getStopStep() const { return stopStep.load(); }
    // The names of the sites importing now, in the order they were started.
    Array<wxString> getImportingSites();

    // Emitted with the new state whenever the state changes, on the thread that changes it
    // (the GUI thread).
    Signal_1<int> signal_state_changed;

    // ---- Members ----------------------------------------------------------------------------
    std::atomic<int> state{STOPPED};
    std::atomic<int> detectStopping{0};
    std::atomic<int> stopStep{0};
    std::recursive_mutex stateLock;
    ImportAutoWorker* worker = nullptr;
    std::recursive_mutex startStopLock;
    std::recursive_mutex importersLock;
    Array<importer_record> importers;

private:
    void setState(int value);
};

// The worker: every 15 ms one processing round of the next running site importer, round
// robin, and after a wake-up rounds without a pause until every feeder had its turn; at
// its end it ends every importer and releases the list.
class ImportAuto::ImportAutoWorker : public wxThread
{
public:
    explicit ImportAutoWorker(ImportAuto* owner);

    bool needsManualImport = false;
    std::atomic<bool> keepRunning{true};
    ImportAuto* owner;

protected:
    ExitCode Entry() override;

private:
    // The rounds of a turn of every feeder of every importer.
    int sweepRounds();
};
