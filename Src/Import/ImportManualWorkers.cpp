// The worker threads of a manual run and the reading of one file on them.

#include "Import/ImportManualWorkers.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>

#include <wx/filename.h>

#include "Core/Log.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Import/ImportManual.h"
#include "Import/ImportManualInternal.h"
#include "Import/Xls.h"

namespace
{
// Caps the default count only; a count forced through the environment may go up to 64.
constexpr int kMostWorkers = 8;

// A mail saved whole under any name: a header block of mail fields before the first empty
// line. Its body may be encoded (quoted-printable breaks every long line), so no site
// parser can read it as it lies, and one that tried would pass it over in silence.
bool looksLikeMail(const wxString& text)
{
    // Only the first 8192 characters are examined, so a header block that runs past them is not
    // taken for mail. Line ends are unified first, so that one search finds the empty line in
    // either style.
    wxString head = text.Left(8192);
    head.Replace("\r\n", "\n");
    const int end = head.Find("\n\n");
    // Covers both no empty line at all (-1) and a text that opens with one (0), which has no
    // header block.
    if (end <= 0)
        return false;
    // The added line breaks let the very first field match the patterns below, each of which
    // starts with a line break.
    head = "\n" + head.Left(static_cast<size_t>(end)) + "\n";
    const wxString first = head.Mid(1).BeforeFirst('\n');
    const int colon = first.Find(':');
    // The first line must open with a field name free of spaces: "Subject: x" passes, while "Hand
    // 12: x" fails because "Hand 12" holds a space.
    if (colon <= 0 || first.Left(static_cast<size_t>(colon)).Contains(" "))
        return false;
    int fields = 0;
    for (const char* field : {"\nFrom: ", "\nTo: ", "\nSubject: ", "\nDate: ", "\nReceived: ", "\nMIME-Version: ",
                              "\nMessage-Id: ", "\nMessage-ID: ", "\nDelivered-To: ", "\nReturn-Path: "})
        fields += head.Contains(field) ? 1 : 0;
    // From is required, with at least two more of the listed fields. From, To and Date make 3 and
    // pass; From and Date alone do not. A field that occurs several times counts once.
    return head.Contains("\nFrom: ") && fields >= 3;
}

ImportManualNote note(ImportManualNote::Kind kind, ImportManualNote::Count count, const wxString& site,
                      const wxString& message, const wxString& hand)
{
    ImportManualNote out;
    out.kind = kind;
    out.count = count;
    out.site = site;
    out.message = message;
    out.hand = hand;
    return out;
}
} // namespace

// A forced count wins if it is at least 1; text that is no number reads as 0 and falls through to
// the default. By default one processor is left free: 4 give 3 workers, 16 give 8. If the number
// of processors is unknown (0), the result is still 1.
int vnImportWorkerCount()
{
    if (const char* forced = std::getenv("VN_IMPORT_WORKERS"))
    {
        const int value = std::atoi(forced);
        if (value >= 1)
            return std::min(value, 64);
    }
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    return std::max(1, std::min(kMostWorkers, processors - 1));
}

// The file name stays empty for a job that is not a disk file, and the progress text then leaves
// out its file part.
ImportManualJob::ImportManualJob(const wxString& path_, bool diskFile_)
    : path(path_)
    , diskFile(diskFile_)
    , fileName(diskFile_ ? wxFileName(path_).GetFullName() : wxString())
{
}

// Runs on a worker thread and passes two marks, prepared and finished, each announced to waiting
// threads. Both are reached even when preparing fails or finds no parser, so nobody waits for a
// job that has already given up; its failure is found in the notes.
void ImportManualJob::run()
{
    try
    {
        prepare();
    }
    catch (const std::exception& e)
    {
        notes.push_back(note(ImportManualNote::ERROR_LINE, ImportManualNote::ERRORS, wxString(),
                             "Unable to read file: " + path + " (" + wxString::FromUTF8(e.what()) + ")", wxString()));
        parser.release();
        feeder.release();
    }
    catch (...)
    {
        notes.push_back(
            note(ImportManualNote::ERROR_LINE, ImportManualNote::ERRORS, wxString(), "Unable to read file: " + path, wxString()));
        parser.release();
        feeder.release();
    }
    {
        // Set under the lock after the notes, parser and site name are written, so a thread that
        // sees the mark through waitPrepared also sees those results.
        std::lock_guard<std::mutex> guard(m_lock);
        m_prepared = true;
    }
    m_changed.notify_all();
    if (parser && feeder)
        parse();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_finished = true;
    }
    m_changed.notify_all();
}

// Turns the path into a parser and a loaded feeder, or into notes that say why not. The checks run
// from cheap to costly: conversion, reading, mail, empty text, then the sites in order. The first
// site that supports the text and can load it wins. Returning without a parser is normal, and run
// then skips parsing.
void ImportManualJob::prepare()
{
    using N = ImportManualNote;
    // The text is read from this path, which differs from the job's path once a spreadsheet is
    // converted. Messages keep naming the user's own file.
    wxString readPath = path;
    if (wxFileName(path).GetExt() == "xls")
    {
        const wxString converted = Xls::xlsToCsv(path, "^");
        if (converted.IsEmpty())
        {
            notes.push_back(note(N::ERROR_LINE, N::ERRORS, wxString(), "Error reading XLS file " + path, wxString()));
            return;
        }
        // Recorded before anything is read, so the job knows of the converted file even if a later
        // check returns early.
        temporaryFile = converted;
        readPath = converted;
    }

    wxString text;
    try
    {
        text = HandHistoryFeeder::readFileDetectData(readPath);
    }
    catch (const std::exception& e)
    {
        notes.push_back(note(N::ERROR_LINE, N::ERRORS, wxString(),
                             "Unable to read file: " + path + " (" + wxString::FromUTF8(e.what()) + ")", wxString()));
        return;
    }
    catch (...)
    {
        notes.push_back(note(N::ERROR_LINE, N::ERRORS, wxString(), "Unable to read file: " + path, wxString()));
        return;
    }
    if (looksLikeMail(text))
    {
        notes.push_back(note(N::ERROR_LINE, N::UNRECOGNISED, wxString(),
                             "\tUnrecognized file format: " + wxFileName(path).GetFullName() +
                                 " (mail files and RAR archives are not read)",
                             path));
        return;
    }
    if (text.IsEmpty())
    {
        // An empty file holds nothing to import; one that cannot be read is an error the
        // user must see, not a file silently passed over.
        if (!wxFileName::FileExists(readPath) || !wxFileName::IsFileReadable(readPath))
            notes.push_back(note(N::ERROR_LINE, N::ERRORS, wxString(), "Unable to read file: " + path, wxString()));
        return;
    }
    // Comes after the early returns, so an unreadable, mail or empty file is never announced;
    // notes about the sites follow it.
    notes.push_back(note(N::ANNOUNCE, N::NONE, wxString(), wxString(), wxString()));

    const int count = SiteInterfaceManager::sm_inst.getInterfaceCount(true);
    for (int i = 0; i < count; ++i)
    {
        // Asked before each site, so a cancelled job stops searching and does not report the file
        // as unrecognised.
        if (cancelled())
            return;
        SiteInterface* site = SiteInterfaceManager::sm_inst.getInterface(i);
        if (!site)
            continue;
        SmartPointer<HandHistory> candidate = site->getHandHistory();
        if (!candidate)
        {
            logMessage("ImportManual", "Unable to get hand history from " + site->getSiteName());
            continue;
        }
        if (!candidate->supportsHistory(path, text))
            continue;
        // The parser is told the original name but is initialised with the file actually read; for
        // a converted spreadsheet the two differ.
        candidate->setFileName(path);
        candidate->initFile(readPath);
        SmartPointer<HandHistoryFeeder> reader = site->getHandHistoryFeeder();
        if (!reader)
        {
            logMessage("ImportManual", "Unable to get hand history feeder from " + site->getSiteName());
            continue;
        }
        wxString loadError;
        // A failed load does not end the search: the reason is noted and the next site gets its
        // chance.
        if (!reader->loadFile(readPath, true, loadError))
        {
            notes.push_back(note(N::ERROR_LINE, N::ERRORS, candidate->getSiteName(),
                                 "Unable to load file.  Reason: " + loadError, wxString()));
            continue;
        }
        // Parser and feeder are stored together, and only after the load has succeeded, because
        // run takes the presence of both as leave to parse.
        parser = candidate;
        feeder = reader;
        siteName = candidate->getSiteName();
        return;
    }
    if (diskFile)
        notes.push_back(note(N::ERROR_LINE, N::UNRECOGNISED, wxString(),
                             "\tUnrecognized file format: " + wxFileName(path).GetFullName(), path));
}

wxString ImportManualJob::progressTextLocked()
{
    const wxString position = feeder ? feeder->getInfoProgress() : wxString();
    if (fileName.IsEmpty())
        return position;
    if (position.EndsWith(")"))
        return position.Left(position.length() - 1) + ", file " + fileName + ")";
    return (position.IsEmpty() ? wxString() : position + " ") + "(file " + fileName + ")";
}

// Meant for other threads: it waits until the worker has finished its current step with the
// feeder. Code that already holds the lock must call progressTextLocked, since the mutex cannot be
// locked twice by one thread.
wxString ImportManualJob::progressText()
{
    std::lock_guard<std::mutex> guard(m_feederLock);
    return progressTextLocked();
}

// Shares the feeder's own record of warnings with parse, so the two sides together give a
// file-wide warning once. Without a feeder each warning counts as new.
bool ImportManualJob::registerFileWarning(const wxString& text)
{
    std::lock_guard<std::mutex> guard(m_feederLock);
    return !feeder || feeder->registerFileWarning(text);
}

// Drives the feeder one step at a time and turns what the builder and the catcher gathered into
// records for the taker. The feeder lock is held for one step only, which lets other threads ask
// for progress between steps. It ends when the feeder is complete or the job is cancelled.
void ImportManualJob::parse()
{
    // The builder lives on this thread with the parser it listens to; what it completes is
    // copied into the step, so the feeder thread never reads the builder itself.
    HandHistoryDatabase builder;
    ParseMessageCatcher catcher;
    builder.reset(false, true, true, true);
    catcher.connect(parser.get());
    builder.listenTo(parser.get(), false, true);

    for (;;)
    {
        if (cancelled())
            break;
        // Most steps (a line each) make nothing: the record is made only for one that does.
        std::unique_ptr<ImportManualStep> made;
        auto step = [&made]() -> ImportManualStep& {
            if (!made)
                made = std::make_unique<ImportManualStep>();
            return *made;
        };
        {
            std::lock_guard<std::mutex> guard(m_feederLock);
            if (feeder->isComplete())
                break;
            try
            {
                feeder->process(parser.get());
            }
            catch (const std::exception& e)
            {
                step().exception = wxString::FromUTF8(e.what()) + " " + progressTextLocked();
            }
            catch (...)
            {
                step().exception = "Unknown exception. " + progressTextLocked();
            }
            // After an exception the record already exists, so this pass does not look at the
            // builder or the catcher, and the step carries the exception alone.
            if (!made)
            {
                if (builder.isHandComplete())
                {
                    step().item = true;
                    builder.copyHandInfo(step().hand);
                    builder.copyTourneySummaryInfo(step().summary);
                    step().summaryReady = builder.isTourneySummary();
                    // The writer takes a finished summary as it stores it.
                    if (step().summaryReady)
                        builder.accessTourneySummaryInfo(true);
                    step().historyEscaped = builder.history_escaped;
                    step().historyRaw = builder.history_raw;
                    }
                if (!catcher.lastError.IsEmpty())
                {
                    step().errorLine = catcher.lastError + " " + progressTextLocked();
                    // Copied before the builder is reset, so the step keeps the hand as it stood
                    // when the error was raised.
                    step().errorHand = builder.history_escaped;
                    catcher.lastError.Empty();
                    builder.reset(false, false, true, true);
                    }
                if (!catcher.lastWarning.IsEmpty())
                {
                    wxString text = catcher.lastWarning;
                    // Emptied at once, since the catcher lives for the whole file and the same
                    // warning would otherwise be found again on the next pass.
                    catcher.lastWarning.Empty();
                    step().warning = true;
                        if (builder.isTourneySummary())
                    {
                        HandHistoryDatabase::tourney_summary_info summary;
                        builder.copyTourneySummaryInfo(summary);
                        if (!summary.tny_flag_c)
                        {
                            step().reimport = true;
                            step().reimportSiteId = summary.site_id;
                            step().reimportTourneyNo = summary.tourney_number;
                            step().reimportGame = summary.game;
                            step().reimportText = builder.history_raw;
                        }
                    }
                    // A warning about the whole file is given once per file.
                    if (text.StartsWith(vnFileWarningMarker))
                    {
                        text = text.Mid(vnFileWarningMarker.length());
                        // The feeder is asked directly because its lock is already held here;
                        // registerFileWarning of the job would lock it again.
                        if (!feeder->registerFileWarning(text))
                            text.Empty();
                        builder.reset(true, false, true, true);
                    }
                    else if (text.StartsWith(vnFileWarningNonCriticalMarker))
                    {
                        text = text.Mid(vnFileWarningNonCriticalMarker.length());
                        if (feeder->registerFileWarning(text))
                            builder.reset(true, false, true, true);
                        else
                            text.Empty();
                    }
                    else
                        builder.reset(true, false, true, true);
                    if (!text.IsEmpty())
                    {
                        step().warningLine = text + " " + progressTextLocked();
                        step().warningHand = builder.history_escaped;
                    }
                }
            }
            // Updated on steps that make nothing as well, so the byte count moves on between
            // records.
            m_bytes = feeder->bytesRead();
            if (made)
                made->bytesRead = m_bytes.load();
        }
        // The feeder lock is released by now, and must be: push may wait for room in the queue,
        // and the thread that makes room may itself be waiting for that lock in progressText or
        // registerFileWarning.
        if (made)
            push(std::move(made));
    }
    std::lock_guard<std::mutex> guard(m_feederLock);
    // Leaving the loop skips the update inside it; a feeder that was complete from the start has
    // its bytes counted only here.
    m_bytes = feeder->bytesRead();
}

// Takes ownership of the step and blocks the worker while kStepsAhead steps wait, which bounds the
// memory used when the taker is slower than the parser. A cancelled job drops the step instead of
// queueing it.
void ImportManualJob::push(std::unique_ptr<ImportManualStep> step)
{
    std::unique_lock<std::mutex> guard(m_lock);
    m_heldBack = m_steps.size() >= kStepsAhead;
    if (m_heldBack)
        m_changed.notify_all();
    m_changed.wait(guard, [this]() { return m_steps.size() < kStepsAhead || cancelled(); });
    m_heldBack = false;
    if (cancelled())
        return;
    m_steps.push_back(std::move(step));
    // Unlocked first, so that the woken taker does not run straight into a lock still held here.
    guard.unlock();
    m_changed.notify_all();
}

size_t ImportManualJob::stepsWaiting()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_steps.size();
}

bool ImportManualJob::workerHeldBack()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_heldBack;
}

// Returns whether preparing is over, not whether it went well: false means only that the time ran
// out.
bool ImportManualJob::waitPrepared(int waitMs)
{
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, std::chrono::milliseconds(waitMs), [this]() { return m_prepared; });
}

// The caller's step is left as it was unless one was really taken, that is, unless the result is
// 1.
int ImportManualJob::take(ImportManualStep& step, int waitMs)
{
    std::unique_ptr<ImportManualStep> taken;
    const int result = take(taken, waitMs);
    if (taken)
        step = std::move(*taken);
    return result;
}

// Returns 1 with a step, 0 if none came within the time, and -1 when the job is finished and its
// queue empty. Steps still queued when the worker finishes are handed out before the -1.
int ImportManualJob::take(std::unique_ptr<ImportManualStep>& step, int waitMs)
{
    std::unique_lock<std::mutex> guard(m_lock);
    if (m_steps.empty() && !m_finished)
        m_changed.wait_for(guard, std::chrono::milliseconds(waitMs), [this]() { return !m_steps.empty() || m_finished; });
    if (m_steps.empty())
        return m_finished ? -1 : 0;
    // The worker waits only while the queue is full, so only a take from a full queue can release
    // it; other takes need not wake anyone.
    const bool wasFull = m_steps.size() >= kStepsAhead;
    step = std::move(m_steps.front());
    m_steps.pop_front();
    guard.unlock();
    if (wasFull)
        m_changed.notify_all();
    return 1;
}

// Does not wait for the worker. The mark is set under the lock so that a worker about to sleep in
// push cannot miss it; it wakes, drops its step and leaves parse at its next check. The job still
// reaches its finished mark once running, and take then returns -1.
void ImportManualJob::cancel()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_cancelled = true;
        m_steps.clear();
    }
    m_changed.notify_all();
}

ImportManualWorkers::ImportManualWorkers(int count)
    : m_count(std::max(1, count))
{
    for (int i = 0; i < m_count; ++i)
        m_threads.emplace_back([this]() { loop(); });
}

ImportManualWorkers::~ImportManualWorkers()
{
    shutdown();
}

// The job is shared between the caller and the queue. After shutdown has begun the caller gets a
// job that is already cancelled and that no worker will run.
std::shared_ptr<ImportManualJob> ImportManualWorkers::submit(const wxString& path, bool diskFile)
{
    auto job = std::make_shared<ImportManualJob>(path, diskFile);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_stopping)
        {
            job->cancel();
            return job;
        }
        m_queue.push_back(job);
        // This list holds weak references, so it keeps no job alive; it exists for shutdown to
        // reach jobs that have left the queue. Dropping the expired ones at each submission keeps
        // it from growing with the run.
        m_jobs.erase(std::remove_if(m_jobs.begin(), m_jobs.end(),
                                    [](const std::weak_ptr<ImportManualJob>& kept) { return kept.expired(); }),
                     m_jobs.end());
        m_jobs.push_back(job);
    }
    m_work.notify_one();
    return job;
}

// The order matters: refuse new work, cancel the live jobs, wake the idle workers, then join.
// Joining before the cancel could hang on a worker that waits in push for room nobody will make. A
// second call, as from the destructor, finds no threads left and returns.
void ImportManualWorkers::shutdown()
{
    std::vector<std::shared_ptr<ImportManualJob>> live;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopping = true;
        for (const auto& kept : m_jobs)
        {
            if (auto job = kept.lock())
                live.push_back(job);
        }
        m_queue.clear();
    }
    // Done after the pool's lock is released; the shared references gathered above keep each job
    // alive until it has been cancelled.
    for (const auto& job : live)
        job->cancel();
    m_work.notify_all();
    for (std::thread& thread : m_threads)
    {
        if (thread.joinable())
            thread.join();
    }
    m_threads.clear();
}

void ImportManualWorkers::loop()
{
    _vnThreadInitialize("ImportManual worker");
    for (;;)
    {
        // Declared inside the loop so that the worker gives up its reference before it waits for
        // more work, and does not keep a finished job alive while idle.
        std::shared_ptr<ImportManualJob> job;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_work.wait(guard, [this]() { return m_stopping || !m_queue.empty(); });
            // Tested before the queue, so a stopping pool starts no further job.
            if (m_stopping)
                break;
            job = m_queue.front();
            m_queue.pop_front();
        }
        // Runs without the pool's lock, so that submissions and the other workers go on meanwhile.
        job->run();
    }
    _vnThreadShutdown("ImportManual worker");
}
