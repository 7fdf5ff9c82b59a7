// The feeder thread of a manual import run: preparing the input, the cycles that feed
// each file through its site's parser into the import writer, and the end of the run.
//
// Stage markers (ImportManual::sm_status), for the shell's "is an import running" check:
//  1 started, 2 databases resolved, 3 input prepared, 4 writer about to begin,
//  5 site search of a read file, 6 a parser asked, 7 a feeder loading, 8 file current,
//  9 cycle with a file, 10 feeding, 11 taking a result, 12 parser error counted,
//  13 completion asked, 14 flush asked, 15 tournaments queued, 16 file finished,
//  17 cloud flush asked, 18 writer ending, 19 writer ended, 20 file released,
//  21 end steps, 22 notice shown, 23 notes restarted, 24 clearing `running`,
//  25 sites' post-import, 26 ended.

#include <exception>
#include <thread>

#include <wx/filename.h>

#include "Core/DateFunctions.h"
#include "Core/Log.h"
#include "Core/Signals.h"
#include "Database/ConnectionManager.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Import/ImportManual.h"
#include "Import/ImportManualInternal.h"
#include "Import/ImportManualWorkers.h"
#include "Import/ZipExtractor.h"
#include "Net/MailBox.h"

namespace
{
const char* const kComponent = "ImportManual::ImportManualFeeder";
// The longest a cycle waits for the writer at the end of a file before it looks again
// (a stop asked wakes it at once).
constexpr int kFlushWaitLimitMs = 50;

bool endsWith(const wxString& text, const char* suffix)
{
    return text.EndsWith(suffix);
}

// Fills one event and posts it; the ImportManualStatus helpers below all end here. What a caller
// leaves out stays an empty string or 0, so an event carries only what its kind needs.
void status(ImportManual::StatusEvent::Kind kind, const wxString& message = wxString(),
            const wxString& site = wxString(), const wxString& hand = wxString(), int number = 0)
{
    ImportManual::StatusEvent event;
    event.kind = kind;
    event.message = message;
    event.site = site;
    event.hand = hand;
    event.number = number;
    ImportManual::postStatus(event);
}
} // namespace

void ImportManualStatus::info(const wxString& message)
{
    status(ImportManual::StatusEvent::INFO, message);
}
void ImportManualStatus::whisper(const wxString& message)
{
    status(ImportManual::StatusEvent::WHISPER, message);
}
// The argument order changes on the way: callers give site, message, hand, while status() takes
// message, site, hand. All of them are strings, so the compiler would not notice a mix-up.
void ImportManualStatus::error(const wxString& site, const wxString& message, const wxString& hand)
{
    status(ImportManual::StatusEvent::ERROR_LINE, message, site, hand);
}
void ImportManualStatus::warning(const wxString& site, const wxString& message, const wxString& hand)
{
    status(ImportManual::StatusEvent::WARNING, message, site, hand);
}
void ImportManualStatus::flush()
{
    status(ImportManual::StatusEvent::FLUSH);
}
// For events that are a kind and a number alone, such as PERCENT with 0 at the start of a run and
// 100 at its end.
void ImportManualStatus::notify(ImportManual::StatusEvent::Kind kind, int number)
{
    status(kind, wxString(), wxString(), wxString(), number);
}

// Each slot is built from the address of this parser's own signal and of this catcher, so a
// connection concerns one parser only. An error arrives with its text alone, a warning with its
// text and a flag, hence the two slot types.
void ParseMessageCatcher::connect(HandHistory* parser)
{
    slots.addSlot(parser->signalError.connect(
        new Slot_1_MemFunc<ParseMessageCatcher, const wxString&>(&parser->signalError, this, &ParseMessageCatcher::onError)));
    slots.addSlot(parser->signalWarning.connect(new Slot_2_MemFunc<ParseMessageCatcher, const wxString&, bool>(
        &parser->signalWarning, this, &ParseMessageCatcher::onWarning)));
}

// Sorts the given names by extension into three lists that Entry uses at different times: `files`
// are read first, `archives` are unpacked after them, and `leftOut` is only named in error lines.
// The order within each list is kept. With "a.txt", "b.zip" and "c.rar", one name lands in each
// list; a name with no listed extension counts as a file to read.
ImportManual::ImportManualFeeder::ImportManualFeeder(ImportManual* controller, const Array<wxString>& list, bool detect)
    : owner(controller)
    , detectEnabled(detect)
{
    for (int i = 0; i < list.getCount(); ++i)
    {
        const wxString& name = list[i];
        if (endsWith(name, ".zip"))
            archives.add(name);
        else if (endsWith(name, ".rar") || endsWith(name, ".eml") || endsWith(name, ".dhh") || endsWith(name, ".xb"))
            leftOut.add(name);
        else
            files.add(name);
    }
}

// After a started run this executes on the feeder's own thread, through the `delete this` that
// follows Entry. By then `running` is already 0 and a next run may have put its own feeder into
// the owner, so the pointer is cleared only if it still names this object.
ImportManual::ImportManualFeeder::~ImportManualFeeder()
{
    if (owner)
    {
        std::lock_guard<std::recursive_mutex> guard(owner->lock);
        if (owner->feederThread == this)
            owner->feederThread = nullptr;
    }
}

// Only asks: the thread sees the flag at its next cycle, or while it waits for a file to be
// prepared, and then ends by itself. The flag is set before the signal, so that a cycle woken from
// its wait for the writer finds it.
void ImportManual::ImportManualFeeder::requestDelete()
{
    m_deleteRequested = 1;
    HandHistoryDatabaseImport::signalProgress();
}

// Starts the detached thread, which deletes this object when Entry returns. After a true result
// the feeder may vanish at any moment, so the caller must not count on its pointer. After false no
// thread exists and the object is still there for the caller to deal with.
bool ImportManual::ImportManualFeeder::run()
{
    // Set before the thread exists: a short run could end, clear the flag and delete the object
    // before this function goes on. For the same reason no member is touched after a successful
    // start.
    m_alive = true;
    try
    {
        std::thread([this]() {
            Entry();
            delete this;
        }).detach();
    }
    catch (const std::exception& e)
    {
        m_alive = false;
        logMessage("ImportManual", wxString("Unable to create the import thread: ") + e.what());
        return false;
    }
    return true;
}

// Empty between files, when no parser is current; error lines posted then carry no site.
wxString ImportManual::ImportManualFeeder::parserSite() const
{
    return currentParser ? currentParser->getSiteName() : wxString();
}

wxString ImportManual::ImportManualFeeder::progressText() const
{
    if (currentJob)
        return currentJob->progressText();
    // A summary read again at the run's end, on this thread.
    const wxString position = currentFeeder ? currentFeeder->getInfoProgress() : wxString();
    // Without a file name the position stands alone. Otherwise the name joins it: "(hand 3)" and
    // "a.txt" give "(hand 3, file a.txt)", "hand 3" gives "hand 3 (file a.txt)", and an empty
    // position gives "(file a.txt)".
    if (currentFileName.IsEmpty())
        return position;
    if (position.EndsWith(")"))
        return position.Left(position.length() - 1) + ", file " + currentFileName + ")";
    return (position.IsEmpty() ? wxString() : position + " ") + "(file " + currentFileName + ")";
}

// Keeps up to one job per worker queued ahead of the writer. The rule behind the index is that the
// front of `readAhead` belongs to files[filesTaken], so the two must move together.
void ImportManual::ImportManualFeeder::fillReadAhead()
{
    if (!workers)
        return;
    // With 4 workers, 2 files taken and 1 job waiting, the next one submitted is files[3]; the
    // loop goes on until 4 jobs wait or the list ends.
    while (static_cast<int>(readAhead.size()) < workers->count() &&
           filesTaken + static_cast<int>(readAhead.size()) < files.getCount())
        readAhead.push_back(workers->submit(files[filesTaken + static_cast<int>(readAhead.size())], true));
}

// Also collects the temporary files of jobs that were read ahead but never became current; Entry
// removes them in its end steps. The current job needs no such care, since its temporary file was
// noted once it was prepared.
void ImportManual::ImportManualFeeder::endWorkers(Array<wxString>& temporaryFiles)
{
    // The workers stop before the jobs are looked at, so that none of them is still filling in a
    // job while its fields are read here.
    if (workers)
        workers->shutdown();
    for (const auto& job : readAhead)
    {
        if (!job->temporaryFile.IsEmpty())
            temporaryFiles.add(job->temporaryFile);
    }
    readAhead.clear();
    currentJob.reset();
    workers.reset();
}

// Books one outcome of the writer: counters, status lines and `doneKB`, to which `growth` adds the
// kilobytes read since the last outcome. False comes back for a cache failure alone, and tells the
// caller to take no more results.
bool ImportManual::ImportManualFeeder::takeResult(int code, const wxString& error,
                                                  const SmartPointer<HandHistoryDatabase>& builder, int64_t growth)
{
    using S = ImportManualStatus;
    // As the cases treat them: 2 is a hand stored, 3 a hand refused, 4 a summary to read again
    // later, 5 a summary refused, 6 a duplicate, 7 a summary stored and 9 a cache failure. Code 1,
    // nothing to take, is sorted out by the callers.
    switch (code)
    {
    case 2:
        if (services().cloudPush)
            services().cloudPush(builder->history_escaped, builder->hand.site_id);
        ++handsTotal, ++handsFile;
        doneKB += growth;
        break;
    case 3:
        err("\t\tUnable to import hand. Reason: " + error, builder);
        ++errorsTotal, ++errorsFile;
        doneKB += growth;
        break;
    case 4: registerSummaryForReimport(builder); break;
    case 5:
        err("\t\tUnable to import summary (#" + builder->accessTourneySummaryInfo(false).tourney_number +
                "). Reason: " + error,
            builder);
        ++errorsTotal, ++errorsFile;
        doneKB += growth;
        break;
    case 6:
        ++duplicatesTotal, ++duplicatesFile;
        doneKB += growth;
        break;
    case 7:
    {
        if (services().clearEquityCache)
            services().clearEquityCache();
        const HandHistoryDatabase::tourney_summary_info summary = builder->accessTourneySummaryInfo(true);
        // Summaries rebuilt from a site's audit data are stored quietly.
        if (!summary.tny_flag_b)
        {
            status(StatusEvent::TOURNEY_SUMMARY);
            S::info("\t\t- Tournament summary imported.");
            ++summariesTotal, ++summariesFile;
        }
        std::lock_guard<std::recursive_mutex> guard(owner->lock);
        // The summary is stored now, so queued entries for the same site and tournament number
        // need not have it read again. The loop does not stop at the first match, so further
        // entries for that tournament are updated too.
        for (int i = 0; i < detectQueue.getCount(); ++i)
        {
            if (detectQueue[i].siteId == summary.site_id && detectQueue[i].tourneyNo == summary.tourney_number)
                detectQueue[i].reimportSummary = false;
        }
        doneKB += growth;
        break;
    }
    case HandHistoryDatabaseImport::kServerGone:
    {
        // Nothing more can be stored: the import stops, saying why and what is left.
        wxString left;
        if (currentParser)
            left = "the rest of " + currentParser->getFileName();
        // The current file is already among the taken ones, which is why it is named apart as "the
        // rest of". With 10 files of which 4 are taken, and 2 archives still packed, 8 are
        // reported as not started.
        const int notStarted = files.getCount() - filesTaken + archives.getCount() - archivesTaken;
        if (notStarted > 0)
            left += (left.IsEmpty() ? wxString() : wxString(" and ")) +
                    countText(notStarted, " file not started", " files not started");
        S::error(parserSite(), error + (left.IsEmpty() ? wxString() : " Not imported: " + left + "."), wxString());
        std::lock_guard<std::recursive_mutex> guard(owner->lock);
        // The result stays true here: the next cycle sees the stop and ends the run as
        // interrupted, with its summary line. A cache failure below returns false instead and
        // leaves the cycles at once.
        owner->stopRequested = 1;
        break;
    }
    case 9:
        err("Cache update failure due to an invalid custom stat.  You will be unable to import until the stat is "
            "fixed or removed.",
            builder);
        ++errorsTotal, ++errorsFile;
        doneKB += growth;
        {
            std::lock_guard<std::recursive_mutex> guard(owner->lock);
            owner->stopRequested = 1;
        }
        return false;
    default: break;
    }
    return true;
}

// Takes outcomes until the writer is flushed and has none left, so that the totals are complete
// before the summary line. Entry calls it when a stop is asked in the middle of a file, and again
// after the writer's end. A cache failure ends it early.
void ImportManual::ImportManualFeeder::takeRemainingResults(HandHistoryDatabaseImport& writer,
                                                            const SmartPointer<HandHistoryDatabase>& builder,
                                                            int64_t& lastReadKB)
{
    for (;;)
    {
        // The order of these three calls matters. The mark comes first, so that a step made after
        // it cuts the wait short. The flushed state is asked before the results: asked afterwards,
        // an outcome that arrived in between would be left behind as the loop returns.
        const uint64_t progress = HandHistoryDatabaseImport::progressMark();
        const bool flushed = writer.isFlushed();
        wxString error;
        const int code = writer.checkResults(error);
        if (code == 1)
        {
            if (flushed)
                return;
            HandHistoryDatabaseImport::waitForProgress(progress, kFlushWaitLimitMs);
            continue;
        }
        // With a file current, the first outcome takes all the growth: at 120 KB read and 100 KB
        // booked it adds 20, and the following ones add 0. After endWorkers there is no current
        // job, so the late outcomes change the counters but not the size.
        const int64_t kb = currentJob ? currentKB : lastReadKB;
        const bool goOn = takeResult(code, error, builder, kb - lastReadKB);
        lastReadKB = kb;
        if (!goOn)
            return;
    }
}

// The body of the feeder thread. It prepares the sites, the databases and the writer, then runs
// cycles that either move the current file one step on or choose the next input, and finally ends
// the writer and reports. The workers only read and parse; builder and writer are handled here,
// which keeps the records of a file in their order.
int ImportManual::ImportManualFeeder::Entry()
{
    using S = ImportManualStatus;
    logMessage(kComponent, "Beginning thread.");
    // Paired with _vnThreadShutdown, which both returns of this function call before they leave.
    _vnThreadInitialize(kComponent);
    sm_status = 1;

    ZipExtractor extractor;
    Array<wxString> temporaryFiles;
    // How the cycles ended; the summary line and the notice say it once the writer has
    // ended, so that they come after the last hand's outcome.
    enum class Ending
    {
        cutShort, // a cache failure, a fatal exception, the thread asked to end
        complete,
        interrupted
    } ending = Ending::cutShort;
    bool totalsPosted = false;
    // Asked once, so that postImport at the end goes through the same range of sites as preImport
    // at the start.
    const int interfaceCount = SiteInterfaceManager::sm_inst.getInterfaceCount(true);
    SmartPointer<HandHistoryDatabase> builder;
    SmartPointer<HandHistoryDatabaseImport> writer;
    // The databases to vacuum once the run's result is shown (a run of many hands).
    std::vector<wxString> maintenance;

    try
    {
        for (int i = 0; i < interfaceCount; ++i)
        {
            if (SiteInterface* site = SiteInterfaceManager::sm_inst.getInterface(i))
                site->preImport(false);
        }

        wxString played = owner->playedDatabase;
        wxString observed = owner->observedDatabase;
        // An empty name stands for the database that is active now. It is resolved here once, so a
        // change of the active database during the run does not divert the hands.
        if (played.IsEmpty())
            played = ConnectionManager::inst()->getActiveDatabase();
        if (observed.IsEmpty())
            observed = ConnectionManager::inst()->getActiveDatabase();
        sm_status = 2;
        S::notify(StatusEvent::PERCENT, 0);

        if (owner->mailBox)
            S::info("Importing files from email...");
        else
            S::info("Importing files from disk...");
        // Archives are unpacked in their turn, after the files (takeNextArchive); until
        // then the progress counts their own size.
        for (const Array<wxString>* list : {&files, &archives})
        {
            for (int i = 0; i < list->getCount(); ++i)
            {
                wxFileName name((*list)[i]);
                // Whole kilobytes, rounded down: 1500 bytes count as 1 and 900 bytes as 0. Names
                // that no longer exist add nothing, and the kinds left out are not in either list.
                if (name.FileExists())
                    totalKB += static_cast<int64_t>(name.GetSize().GetValue() / 1024);
            }
        }

        sm_status = 3;
        builder = SmartPointer<HandHistoryDatabase>(new HandHistoryDatabase());
        writer = SmartPointer<HandHistoryDatabaseImport>(new HandHistoryDatabaseImport(false));
        // Maintenance due after this run is collected instead of done by the writer:
        // takeMaintenance fetches the list once the writer has ended, and startMaintenance gets it
        // after the result is shown.
        writer->setDeferMaintenance(true);
        // Only the databases are named here, since no parser exists yet. Each file's builder and
        // parser follow in the cycles, with empty database names.
        writer->listenTo(nullptr, nullptr, played, observed);

        sm_status = 4;
        wxString beginError;
        if (!writer->processBegin(writer, 1, beginError))
        {
            S::error(parserSite(), "Unable to begin import process. Reason: " + beginError, wxString());
            owner->running = 0;
            S::notify(StatusEvent::END);
            writer.release();
            builder.release();
            m_alive = false;
            _vnThreadShutdown(kComponent);
            return 0;
        }
    }
    catch (const std::exception& e)
    {
        S::error(wxString(), wxString("Fatal Exception: ") + wxString::FromUTF8(e.what()), wxString());
        writer.release();
        builder.release();
        // Skips the cycles but not the cleanup and the notice. The jump is allowed because the
        // cycles' variables sit in a block of their own: C++ forbids a goto past an initialised
        // variable that is still in scope at the label.
        goto endSteps;
    }
    catch (...)
    {
        S::error(wxString(), "Fatal Exception: Unknown exception occurred.", wxString());
        writer.release();
        builder.release();
        goto endSteps;
    }

    {
        runStarted = vnxGetTime();
        workers = std::make_unique<ImportManualWorkers>(vnImportWorkerCount());
        logMessage(kComponent, wxString::Format("Reading with %d worker threads.", workers->count()));
        wxString currentPath;
        double lastUpdate = 0.0;
        // True while the current file is read to its end but the writer still stores its last
        // hands. Cycles then neither take records nor call process; they only collect outcomes and
        // ask again whether the writer is flushed.
        bool waitingForFlush = false;
        bool removeAfterImport = false;
        int64_t lastReadKB = 0;
        // Turns false when an exception escapes the cycles. The writer is then not asked to end or
        // for further outcomes, and no maintenance is taken from it.
        bool endWriter = true;

        try
        {
            for (;;)
            {
                // `ending` keeps its first value, so the run closes without a summary line, though
                // the writer is still ended properly.
                if (deleteRequested())
                    break;
                bool stop;
                {
                    std::lock_guard<std::recursive_mutex> guard(owner->lock);
                    stop = owner->stopRequested.load() != 0;
                }
                const double t = ImportManual::now();
                // The progress is posted when more than 3 seconds have passed since the last time,
                // and once more when a stop is asked.
                if (t - lastUpdate > 3.0 || stop)
                {
                    updateInfo();
                    lastUpdate = t;
                }
                if (stop)
                {
                    // What the writer holds is stored by its end: count it before the
                    // summary line.
                    if (currentJob)
                        takeRemainingResults(*writer, builder, lastReadKB);
                    ending = Ending::interrupted;
                    break;
                }

                if (currentJob)
                {
                    sm_status = 9;
                    bool cacheFailure = false;
                    // Noted before anything is looked at, so that no step of the writer's
                    // threads after the look goes unnoticed by the wait below.
                    const uint64_t progress = HandHistoryDatabaseImport::progressMark();
                    try
                    {
                        wxString error;
                        // The record as the worker made it, handed over whole.
                        std::unique_ptr<ImportManualStep> step;
                        bool stepTaken = false;
                        // Starts as true when an earlier cycle already met the end of the file, so
                        // that the flush is checked again below.
                        bool fileRead = waitingForFlush;
                        if (!waitingForFlush)
                        {
                            sm_status = 10;
                            // The next record of the file as its worker built it; the writer
                            // takes it from the builder as if the parser had just made it.
                            const int taken = currentJob->take(step, kFlushWaitLimitMs);
                            // Three outcomes: 1 brings a record, a negative number means that the
                            // file is read to its end, and 0 means that none was ready within the
                            // wait. In that last case the cycle still lets the writer work and
                            // collects an outcome.
                            stepTaken = taken == 1;
                            if (taken < 0)
                            {
                                fileRead = true;
                                currentKB = static_cast<int64_t>(currentJob->bytesRead() / 1024);
                            }
                            if (stepTaken)
                            {
                                currentKB = static_cast<int64_t>(step->bytesRead / 1024);
                                // A record whose parsing threw costs only itself: the line is
                                // shown, the writer never sees the record, and the next cycle asks
                                // for the one after it.
                                if (!step->exception.IsEmpty())
                                {
                                    S::error(parserSite(), step->exception, wxString());
                                    continue;
                                }
                                // Swapped, not copied: the step is dropped when this cycle ends,
                                // so it can take the builder's old text with it.
                                builder->history_escaped.swap(step->historyEscaped);
                                builder->history_raw.swap(step->historyRaw);
                                // A step without an item brings text only; the builder's hand,
                                // summary and `complete` stay as they were.
                                if (step->item)
                                {
                                    builder->hand = std::move(step->hand);
                                    builder->summary = std::move(step->summary);
                                    builder->summary_ready = step->summaryReady;
                                    builder->complete = 1;
                                }
                            }
                            // Called with or without a new record, and also in the cycle that
                            // meets the end of the file. From then on it is not called again until
                            // the next file is current.
                            writer->process(error);
                        }
                        sm_status = 11;
                        const int code = writer->checkResults(error);
                        int64_t kb = 0;
                        if (code != 1)
                        {
                            kb = currentKB;
                            // `lastReadKB` moves only when an outcome was taken. If 40 KB are read
                            // over three cycles and only the third yields an outcome, that one
                            // gets the whole 40, so the progress follows what the writer has
                            // settled and not what was merely read.
                            const int64_t growth = kb - lastReadKB;
                            cacheFailure = !takeResult(code, error, builder, growth);
                        }
                        if (cacheFailure)
                            break;

                        if (stepTaken && !step->errorLine.IsEmpty())
                        {
                            S::error(parserSite(), step->errorLine, step->errorHand);
                            ++errorsTotal, ++errorsFile;
                            sm_status = 12;
                            // The reset waits until the outcome above is booked, because
                            // takeResult may still read the builder for its messages.
                            builder->reset(false, false, true, true);
                        }
                        if (stepTaken && step->warning)
                        {
                            // The summary's text goes into the queue entry along with the site and
                            // the number, since the step that holds it is gone after this cycle.
                            if (step->reimport)
                            {
                                detect_info info;
                                info.siteName = parserSite();
                                info.fileName = currentParser ? currentParser->getFileName() : wxString();
                                info.siteId = step->reimportSiteId;
                                info.tourneyNo = step->reimportTourneyNo;
                                info.game = step->reimportGame;
                                info.handsStored = false;
                                info.fromSummary = true;
                                info.reimportSummary = true;
                                info.summaryText = step->reimportText;
                                addTourneyToDetectQueue(info);
                            }
                            builder->reset(true, false, true, true);
                            if (!step->warningLine.IsEmpty())
                                S::warning(parserSite(), step->warningLine, step->warningHand);
                        }

                        sm_status = 13;
                        if (fileRead)
                        {
                            sm_status = 14;
                            waitingForFlush = !writer->isFlushed();
                            // The file is finished only now: its tournaments are complete once the
                            // last hands are stored, and the queue entries need the parser's site
                            // and file name. That is why the parser is released after this loop
                            // and not when reading ends.
                            if (!waitingForFlush)
                            {
                                sm_status = 15;
                                Array<HandHistoryDatabaseImport::tourney_detect_info> tournies;
                                writer->getTournies(tournies);
                                for (int i = 0; i < tournies.getCount(); ++i)
                                {
                                    detect_info info;
                                    info.siteName = currentParser->getSiteName();
                                    info.siteId = tournies[i].siteId;
                                    info.tourneyNo = tournies[i].tourneyNo;
                                    info.game = tournies[i].game;
                                    info.fileName = currentParser->getFileName();
                                    info.handsStored = tournies[i].handsStored;
                                    info.fromSummary = tournies[i].fromSummary;
                                    info.reimportSummary = !tournies[i].fromSummary;
                                    addTourneyToDetectQueue(info);
                                }
                                sm_status = 16;
                                currentFeeder.release();
                                currentParser.release();
                                currentJob.reset();
                                // The file's closing line is posted before the per-file counters
                                // return to zero for the next file.
                                S::whisper(fileLine());
                                handsFile = summariesFile = errorsFile = duplicatesFile = 0;
                                // Set for sections of mail messages only, whose file is a
                                // temporary copy. Files from disk are never removed here. Feeder,
                                // parser and job are let go first, as Windows may refuse to delete
                                // a file that is still open.
                                if (removeAfterImport)
                                    wxRemoveFile(currentPath);
                            }
                            if (services().cloudFlush)
                                services().cloudFlush();
                            sm_status = 17;
                        }
                        if (code != 1)
                            lastReadKB = kb;
                        // The file is read and the writer still stores its last hands:
                        // nothing can be taken until one of its threads moves on.
                        if (waitingForFlush && code == 1)
                            HandHistoryDatabaseImport::waitForProgress(progress, kFlushWaitLimitMs);
                    }
                    catch (const std::exception& e)
                    {
                        // An exception ends this cycle, not the file: the job stays current and
                        // the next cycle goes on with it.
                        S::error(parserSite(), wxString::FromUTF8(e.what()) + " " + progressText(), wxString());
                    }
                    catch (...)
                    {
                        S::error(parserSite(), "Unknown exception. " + progressText(), wxString());
                    }
                    continue;
                }

                // Files of kinds that are never read are named once, before the first file.
                if (!leftOutReported)
                {
                    leftOutReported = true;
                    for (int i = 0; i < leftOut.getCount(); ++i)
                    {
                        const wxString name = wxFileName(leftOut[i]).GetFullName();
                        S::error(wxString(),
                                 "\tUnrecognized file format: " + name + " (mail files and RAR archives are not read)",
                                 leftOut[i]);
                        std::lock_guard<std::recursive_mutex> guard(owner->lock);
                        ++unrecognisedTotal;
                    }
                }
                // Choose the next input: the files from disk, then the sections of the
                // mailbox's messages. The workers read the disk files ahead of the writer.
                bool diskFile = true;
                removeAfterImport = false;
                std::shared_ptr<ImportManualJob> job;
                if (filesTaken < files.getCount())
                {
                    // Filled before the take, so that the front job exists even for the first
                    // file, and again after it, so that the freed place is used at once. Between
                    // the two, count and queue move by one together, which keeps the front job
                    // matched to files[filesTaken].
                    fillReadAhead();
                    currentPath = files[filesTaken];
                    ++filesTaken;
                    job = readAhead.front();
                    readAhead.pop_front();
                    fillReadAhead();
                }
                else if (takeNextArchive(extractor))
                    continue;
                else if (owner->mailBox && owner->messageQueue.getCount() > 0)
                {
                    // False means that this section or message gave nothing to import. Each such
                    // call has moved on to the next section or dropped the message from the queue,
                    // so trying again comes to an end, and the stop request is looked at in
                    // between.
                    if (!nextEmailInput(currentPath))
                        continue;
                    diskFile = false;
                    removeAfterImport = true;
                    // Removed after its import; one no site reads goes at the run's end.
                    temporaryFiles.add(currentPath);
                    job = workers->submit(currentPath, false);
                }
                else
                {
                    if (owner->mailBox)
                    {
                        // A download ahead uses the same mailbox, so it is ended before the
                        // connection is closed.
                        endMailDownload();
                        try
                        {
                            owner->mailBox->disconnect();
                        }
                        catch (const std::exception& e)
                        {
                            logMessage("Mail Import (Error)", wxString::FromUTF8(e.what()));
                        }
                    }
                    ending = Ending::complete;
                    break;
                }

                // What the worker found before the file's hands comes now, in its order.
                bool prepared = false;
                // Waits in short slices, so that a stop or a request to delete does not have to
                // wait until a large file is prepared.
                while (!prepared && !deleteRequested() && owner->stopRequested.load() == 0)
                    prepared = job->waitPrepared(kFlushWaitLimitMs);
                if (!prepared)
                {
                    // Stopped before the file was looked at: it is left as if not started.
                    job->cancel();
                    if (diskFile)
                    {
                        // Undoes the take: with 5 files taken the count returns to 4 and the job
                        // is the front one again, so the file counts as not started. A mail
                        // section is not put back; its temporary file is already noted for
                        // removal. The next cycle then sees the request and ends.
                        --filesTaken;
                        readAhead.push_front(job);
                    }
                    continue;
                }
                if (!job->temporaryFile.IsEmpty())
                    temporaryFiles.add(job->temporaryFile);
                for (const ImportManualNote& note : job->notes)
                {
                    std::lock_guard<std::recursive_mutex> guard(owner->lock);
                    // This note marks the place of the file's own line among the others, so
                    // problems found before it are shown before it. It also sets the name that
                    // progressText uses, and it counts as no error.
                    if (note.kind == ImportManualNote::ANNOUNCE)
                    {
                        fileStarted = vnxGetTime();
                        currentFileName = job->fileName;
                        if (diskFile)
                        {
                            S::info("Import file: " + currentPath);
                            S::flush();
                        }
                        continue;
                    }
                    S::error(note.site, note.message, note.hand);
                    if (note.count == ImportManualNote::ERRORS)
                        ++errorsTotal;
                    else if (note.count == ImportManualNote::UNRECOGNISED)
                        ++unrecognisedTotal;
                }
                sm_status = 8;
                // Without both there is nothing to feed: `currentJob` stays empty and the next
                // cycle chooses another input.
                if (job->parser && job->feeder)
                {
                    currentJob = job;
                    currentFeeder = job->feeder;
                    currentParser = job->parser;
                    // What the builder kept from the previous file (lines outside a hand,
                    // a refused hand's text) must not become this file's hand text.
                    builder->reset(false, true, true, true);
                    writer->listenTo(builder.get(), currentParser.get(), wxString(), wxString());
                }
                // Bytes are counted from the start of each file. Values kept from the previous one
                // would make the first growth of this file wrong, or even negative.
                currentKB = 0;
                lastReadKB = 0;
                waitingForFlush = false;
            }
        }
        catch (const std::exception& e)
        {
            S::error(wxString(), wxString("Fatal Exception: ") + wxString::FromUTF8(e.what()), wxString());
            // Exceptions of a cycle with a current file are caught inside the loop; what arrives
            // here comes from elsewhere, such as choosing or preparing an input.
            endWriter = false;
        }
        catch (...)
        {
            S::error(wxString(), "Fatal Exception: Unknown exception occurred.", wxString());
            endWriter = false;
        }

        // Records read but not stored are dropped: they were never reported as stored.
        endWorkers(temporaryFiles);
        if (endWriter)
        {
            sm_status = 18;
            wxString endError;
            // The workers are gone by now, so no new record can reach the writer while it ends.
            if (!writer->processEnd(writer, endError))
                S::error(parserSite(), "\t\tUnable to import file. Reason: " + endError, wxString());
            // The end stores the last batches and may still refuse hands: their outcomes
            // count before the summary line.
            takeRemainingResults(*writer, builder, lastReadKB);
            maintenance = writer->takeMaintenance();
            sm_status = 19;
        }
        currentFeeder.release();
        currentParser.release();
        // A run cut short gets no summary line; its totals are posted in the end steps instead,
        // which `totalsPosted` decides.
        if (ending != Ending::cutShort)
        {
            // The totals first, so that no counter moves after the summary line.
            updateInfo();
            totalsPosted = true;
            stopProcess(ending == Ending::interrupted);
        }
        sm_status = 20;
        writer.release();
        builder.release();
    }

endSteps:
    sm_status = 21;
    // A stopped e-mail run may be downloading a message it will not import.
    endMailDownload();
    for (int i = 0; i < temporaryFiles.getCount(); ++i)
    {
        // Mail sections that were imported are already removed but still listed, hence the check.
        if (wxFileExists(temporaryFiles[i]))
            wxRemoveFile(temporaryFiles[i]);
    }
    extractor.clear();
    if (!totalsPosted)
        updateInfo();
    S::notify(StatusEvent::END);
    S::notify(StatusEvent::PERCENT, 100);
    sm_status = 22;
    // A run cut short by a failure shows the same notice as one stopped by the user.
    status(StatusEvent::NOTICE, ending == Ending::complete ? "Import Complete!" : "Import Interrupted!");
    S::flush();
    // The vacuum runs on a thread and connection of its own: the result is shown, the
    // buttons are free and a next run may start while it works.
    HandHistoryDatabaseImport::startMaintenance(maintenance);
    sm_status = 23;
    if (services().startNotes)
        services().startNotes();
    sm_status = 24;
    // Held until the return, so whoever takes this lock finds these last steps either not begun or
    // all done, `running` included.
    std::lock_guard<std::recursive_mutex> guard(owner->lock);
    runEnded = vnxGetTime();
    // The download thread works with a plain pointer to this mailbox, so it may go only after
    // endMailDownload above.
    owner->mailBox.release();
    sm_status = 25;
    for (int i = 0; i < interfaceCount; ++i)
    {
        if (SiteInterface* site = SiteInterfaceManager::sm_inst.getInterface(i))
            site->postImport(false);
    }
    logMessage(kComponent, "Ending Thread");
    sm_status = 26;
    _vnThreadShutdown(kComponent);
    m_alive = false;
    // Last: a poller that sees 0 may start the next run at once.
    owner->running = 0;
    return 0;
}
