#pragma once

// The reading side of a manual run: worker threads that take the run's files in the order
// they were chosen, find the site that reads each one, and parse and build its hands into
// finished records. The run's feeder thread takes the records of one file after the other
// and hands them to the import writer, so the hands are stored, counted and reported in
// file order whatever the number of workers. A worker that is a fixed number of steps ahead
// of the writer on its file waits, and only as many files as there are workers are read
// ahead, so a run's memory does not grow with its size.
//
// Nothing here posts a status line: what a worker finds (a file it cannot read, one no site
// recognises, a parse error) is kept with the file and posted by the feeder thread when the
// run reaches it, so the status log and the error list read as with one worker.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <wx/string.h>

#include "Core/SmartPointer.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

class HandHistory;
class HandHistoryFeeder;

// The number of worker threads a manual run reads with: the processors the program may use
// less one (the feeder thread stores), at least one and at most eight. The environment
// variable VN_IMPORT_WORKERS, when set to a number, decides instead (1 forces one worker).
int vnImportWorkerCount();

// One step of the parser over a file that produced something: a finished hand or summary, a
// parse error, a warning, or an exception. Steps that produced nothing are not kept.
struct ImportManualStep
{
    // A finished record: the builder's hand and summary at the end of the step.
    bool item = false;
    HandHistoryDatabase::hand_info hand;
    HandHistoryDatabase::tourney_summary_info summary;
    bool summaryReady = false;
    wxString historyEscaped;
    wxString historyRaw;
    // A parse error: the line (message and position) and the hand text it names.
    wxString errorLine;
    wxString errorHand;
    // A warning: the line (empty when the file's warning was given already) and its hand text;
    // when the builder held a summary the summary is queued for a second reading.
    bool warning = false;
    wxString warningLine;
    wxString warningHand;
    bool reimport = false;
    int32_t reimportSiteId = 0;
    wxString reimportTourneyNo;
    wxString reimportGame;
    wxString reimportText;
    // An exception out of the parser, with its position.
    wxString exception;
    // The feeder's position after the step.
    uint64_t bytesRead = 0;
};

// What preparing a file found before its hands, in the order it was found.
struct ImportManualNote
{
    enum Kind
    {
        ERROR_LINE, // site, message, hand
        ANNOUNCE    // the file becomes the run's current file ("Import file: ...")
    };
    enum Count
    {
        NONE,
        ERRORS,
        UNRECOGNISED
    };
    Kind kind = ERROR_LINE;
    Count count = NONE;
    wxString site;
    wxString message;
    wxString hand;
};

// One input of a run: a file from disk or a mail section saved as a file.
class ImportManualJob
{
public:
    ImportManualJob(const wxString& path, bool diskFile);
    ImportManualJob(const ImportManualJob&) = delete;
    ImportManualJob& operator=(const ImportManualJob&) = delete;

    const wxString path;
    const bool diskFile;
    // The file's name as its messages name it (empty for mail sections).
    const wxString fileName;

    // ---- Filled by the worker before prepared() is true; read-only afterwards --------------
    std::vector<ImportManualNote> notes;
    // A spreadsheet converted for reading: removed at the run's end.
    wxString temporaryFile;
    // The site's parser and feeder when one site took the file; null otherwise.
    SmartPointer<HandHistory> parser;
    SmartPointer<HandHistoryFeeder> feeder;
    wxString siteName;

    // ---- The worker ----------------------------------------------------------------------
    // Finds the site and reads the file to its end, step by step.
    void run();

    // ---- The feeder thread ---------------------------------------------------------------
    // Waits at most waitMs for the preparation; true once it is done.
    bool waitPrepared(int waitMs);
    // 1: a step was taken; 0: none came within waitMs; -1: the file is read and every
    // step was taken. The record itself is handed over: a step's texts run to kilobytes
    // and a copy of them (wxString has no move) costs the feeder thread more than storing.
    int take(std::unique_ptr<ImportManualStep>& step, int waitMs);
    // The same into a record of the caller's.
    int take(ImportManualStep& step, int waitMs);
    // The feeder's final position once the file is read.
    uint64_t bytesRead() const { return m_bytes.load(); }
    // Ends the worker's reading at its next step and lets a waiting worker go.
    void cancel();
    // The feeder's position text for a message, with the file's name, as the run writes it.
    // Safe on any thread.
    wxString progressText();
    // Whether the file's warning is new for this file (it is then remembered). Any thread.
    bool registerFileWarning(const wxString& text);

    // A worker gets no more than this many steps ahead of the feeder thread on one file.
    static constexpr size_t kStepsAhead = 1000;
    // The steps read and not yet taken, and whether the worker waits for the feeder thread
    // to take one. Any thread.
    size_t stepsWaiting();
    bool workerHeldBack();

private:
    void prepare();
    void parse();
    wxString progressTextLocked();
    void push(std::unique_ptr<ImportManualStep> step);
    bool cancelled() const { return m_cancelled.load(); }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<ImportManualStep>> m_steps;
    bool m_prepared = false;
    bool m_finished = false;
    bool m_heldBack = false;
    std::atomic<bool> m_cancelled{false};
    std::atomic<uint64_t> m_bytes{0};
    // Guards the parser and the feeder: the worker holds it for each step.
    std::mutex m_feederLock;
};

// The worker threads of one run. Jobs are run in the order they are submitted.
class ImportManualWorkers
{
public:
    explicit ImportManualWorkers(int count);
    // Cancels what is left and joins the threads.
    ~ImportManualWorkers();
    ImportManualWorkers(const ImportManualWorkers&) = delete;
    ImportManualWorkers& operator=(const ImportManualWorkers&) = delete;

    std::shared_ptr<ImportManualJob> submit(const wxString& path, bool diskFile);
    // Cancels every job and waits for the threads to end.
    void shutdown();
    int count() const { return m_count; }

private:
    void loop();

    const int m_count;
    std::mutex m_lock;
    std::condition_variable m_work;
    std::deque<std::shared_ptr<ImportManualJob>> m_queue;
    std::vector<std::weak_ptr<ImportManualJob>> m_jobs;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
