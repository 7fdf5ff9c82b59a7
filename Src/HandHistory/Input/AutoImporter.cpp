/*
 * Imports hand histories while they are being written: files found in watched folders, and single
 * hands passed in as text, run through parser, builder and writer into the played and observed
 * databases. After start, process is called repeatedly; a call serves one feeder, a round opens by
 * collecting new files and closes with the queue of finished tournaments. feedCurrent drives a
 * feeder and hands the writer's result codes to takeResult, which reports, counts and queues
 * detection. Contact with the user interface goes largely through the optional hooks in
 * services(). m_memoryLock guards the memory feeder shared with processSingleHandHistory. end
 * closes the writers, settles detection and stops.
 */
#include "HandHistory/Input/AutoImporter.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

#include <wx/defs.h>

#include "Core/DirectoryMonitor.h"
#include "Core/HandTimeline.h"
#include "Core/LoadBalancer.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/StringFunctions.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"

namespace
{
// A message carrying a marker concerns the file rather than one hand: the marker is cut off, the
// rest goes to the feeder's registerFileWarning, and nothing is posted when that returns false.
const wxString kFileMarker = "{FILE}";
const wxString kFileNonCriticalMarker = "{FILENONCRIT}";
// The site that reads Open Hand History documents, whichever site wrote them.
constexpr int kStandardizedSiteId = 3000;
// Steps of one feeder in one round; an idle feeder ends its round at once.
constexpr int kMaxSteps = 50000;
// More new files than this in one collection are not imported while playing.
constexpr int kExcessiveFiles = 100;
// The last 25 entries of an excessive collection are still imported. With 130 files, indexes 0 to
// 104 are released and 105 to 129 are kept.
constexpr int kExcessiveKept = 25;
// A tournament waits this long after its end before the detection thread gets it, so
// that a re-entry or a late hand can take it back.
constexpr int64_t kDetectDelayMs = 30000;
// After each stored, failed or duplicate hand: one importer reports at most 50 a second.
constexpr int kHandPauseMs = 20;
// Job kind of tournament detection in the load balancer.
constexpr unsigned kDetectJob = 2;

// The page form of the excessive-files box, so that its guide link can be followed.
const char* const kExcessiveText =
    "<html><body>Velvane has detected a large number of hand history files which must be imported.<br><br>This "
    "problem may prevent your HUD from updating in a timely manner and it may eventually cause your HUD to not "
    "display on the tables.<br><br>To avoid this problem you must stop playing and manually import these hand "
    "histories by running the \"Setup Assistant\" found under the \"Tools\" menu or by clicking the \"Get Hands "
    "From Disk\" button.<br><br><a href=\"https://www.velvane.com/guides/VN4/troubleshooting/"
    "moving-processed-files-unable-to-get-hands-while-playing\">Guide: How do I manually import a large number of "
    "hand histories to ensure that my HUD displays?</a></body></html>";

bool contains(const Array<wxString>& list, const wxString& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}


// `end` has to be given in lower case, because only `text` is lowered: a name ending in ".OHH"
// matches ".ohh", while an upper-case `end` would match nothing.
bool endsWithNoCase(const wxString& text, const wxString& end)
{
    return text.Length() >= end.Length() && text.Right(end.Length()).Lower() == end;
}

// A feeder dropped before it delivered anything must leave its file where it is: the
// user is told to import those files from disk, and an archived file is gone from the
// folder they would import.
void releaseUnread(SmartPointer<HandHistoryFeeder>& feeder)
{
    // A feeder of another kind gives a null cast and is merely released.
    if (auto* text = dynamic_cast<HandHistoryFeederText*>(feeder.get()))
        text->moveProcessed(false);
    feeder.release();
}

int messageBox(const wxString& text, const wxString& caption, int style, bool optOut, int optOutAnswer)
{
    return wxMessageBoxVN3(text, caption, style, nullptr, optOut, optOutAnswer, 0, "&OK", "&Cancel", "&Yes", "&No");
}
}

// One hook table for the whole process, built on first use and shared by all importers. Nothing
// here locks it, so hooks have to be set before other threads use them. The code below tests each
// hook before calling it, so any of them may stay empty.
AutoImporter::Services& AutoImporter::services()
{
    static Services s;
    return s;
}

void AutoImporter::postStatus(const StatusEvent& event)
{
    if (services().status)
        services().status(event);
}

// The clock of the detection delay. The queueing time and the later comparison both come from
// here, so a replaced clock governs the whole delay; pace() uses the steady clock instead.
wxDateTime AutoImporter::now()
{
    return services().now ? services().now() : wxDateTime::Now();
}

AutoImporter::AutoImporter() = default;

AutoImporter::~AutoImporter() = default;

// Gives an empty pointer when no interface is registered under the standardized site, so the
// result has to be tested before use.
SmartPointer<HandHistoryFeeder> AutoImporter::getStandardHandHistoryFeeder()
{
    SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(kStandardizedSiteId);
    return site ? site->getHandHistoryFeeder() : SmartPointer<HandHistoryFeeder>();
}

// The database names are stored before load runs, and they stay set when it fails. A failed load
// leaves the importer marked as not running and the HUD menu untouched, with the reason in
// `error`.
bool AutoImporter::start(const wxString& playedDatabaseName, const wxString& observedDatabaseName, wxString& error)
{
    logMessage("AutoImporter",
               "Starting auto-import. Ply: " + playedDatabaseName + ", Obs: " + observedDatabaseName);
    playedDatabase = playedDatabaseName;
    observedDatabase = observedDatabaseName;
    // Cleared before load, so that what end returns later speaks of this run and not of an earlier
    // one.
    oldFilesIgnored = false;
    const bool loaded = load(error);
    if (loaded)
    {
        if (services().updateHudMenu)
            services().updateHudMenu(true, true);
        running.store(1, std::memory_order_seq_cst);
    }
    return loaded;
}

bool AutoImporter::isRunning() const
{
    return running.load(std::memory_order_seq_cst) != 0;
}

// With feederIndex -1 the whole importer ends: writers are closed, detection is offered and run,
// and watching stops. Any other index closes just that feeder's writer and returns early, leaving
// the run going. siteId serves only to name the site in the question. The result tells whether old
// files were ignored during the run.
bool AutoImporter::end(int siteId, int feederIndex)
{
    Array<detect_info> candidates;
    for (int i = 0; i < feeders.getCount(); ++i)
    {
        if (feederIndex != -1 && i != feederIndex)
            continue;
        feeder_info& entry = feeders[i];
        if (!entry.writer)
            continue;
        Array<HandHistoryDatabaseImport::tourney_detect_info> tournies;
        entry.writer->getTournies(tournies);
        for (int t = 0; t < tournies.getCount(); ++t)
        {
            // A tournament is a candidate only if hands of it were stored and detection has not
            // dealt with it yet in this importer.
            if (!tournies[t].handsStored || contains(detectedTourneys, tournies[t].tourneyNo))
                continue;
            detect_info info;
            info.siteName = entry.parser ? entry.parser->getSiteName() : wxString();
            info.siteId = tournies[t].siteId;
            info.tourneyNo = tournies[t].tourneyNo;
            info.game = tournies[t].game;
            info.fileName = entry.parser ? entry.parser->getFileName() : wxString();
            appendDetectQueueIfUnique(info, &candidates);
        }
        // The error text is local to one writer: a failure is logged and the remaining writers are
        // still ended.
        wxString error;
        entry.writer->processEnd(entry.writer, error);
        if (!error.IsEmpty())
            logMessage("AutoImport", "Database Error: " + error);
    }
    if (feederIndex != -1)
        return oldFilesIgnored;

    if (candidates.getCount() > 0)
    {
        wxString site = services().siteDisplayName ? services().siteDisplayName(siteId)
                                                   : LookupManager::sm_inst.getSiteDisplayName(siteId);
        if (site.IsEmpty())
        {
            if (SiteInterface* known = SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId))
                site = known->getSiteDisplayName();
        }
        const wxString text = "Tournaments imported from " + site +
                              " may require detection. Would you like to run detection now?";
        const int n = candidates.getCount();
        // The count goes into the caption and stays out of the text, because the text is what
        // messageOptOutClear gets below and has to be the very string the box was shown with.
        const wxString caption =
            wxString::Format("%d tournament%s possibly finished", n, n >= 2 ? "s" : "");
        const int answer = messageBox(text, caption, wxYES_NO | wxICON_QUESTION, true, wxYES);
        if (answer == wxYES)
        {
            for (int i = 0; i < candidates.getCount(); ++i)
            {
                if (contains(detectedTourneys, candidates[i].tourneyNo))
                    continue;
                // Two writers may have reported the same tournament, and appendDetectQueueIfUnique
                // compares with detectQueue, not with the candidate list. This search drops the
                // repeats, so one tournament is not detected twice.
                bool queued = false;
                for (int q = 0; q < detectQueue.getCount() && !queued; ++q)
                    queued = detectQueue[q].tourneyNo == candidates[i].tourneyNo;
                if (!queued)
                    detectQueue.add(candidates[i]);
            }
        }
        else
        {
            // Only a Yes may be remembered: a No would otherwise skip detection for good.
            GuiOptions::messageOptOutClear(text);
        }
    }
    // Entries still waiting out their delay are processed here as well, whatever the answer to the
    // question was, since no later round will come to pick them up. This runs on the calling
    // thread, so end returns only after the last detection.
    for (int i = 0; i < detectQueue.getCount(); ++i)
        processDetect(detectQueue[i]);
    detectQueue = Array<detect_info>();

    stop();
    // Cleared after stop, so isRunning still answers true while the writers are closed and
    // detection runs.
    running.store(0, std::memory_order_seq_cst);
    if (services().updateHudMenu)
        services().updateHudMenu(false, false);
    return oldFilesIgnored;
}

// Hands one hand text to the memory feeder. True means the text was passed on, not that the hand
// is stored: that happens in a later visit of feedCurrent. Without a memory feeder, as before the
// first round, the text goes to keepForLater if given and the result is false. The parser made
// here only supplies the site name for the log.
bool AutoImporter::processSingleHandHistory(const wxString& handText,
                                            const std::function<void(const wxString&)>& keepForLater)
{
    SmartPointer<HandHistory> parser = getHandHistory();
    const wxString site = parser ? parser->getSiteName() : wxString();
    // feedCurrent takes the same lock around its calls into the memory feeder, so a text cannot be
    // loaded while the feeder is in the middle of a step.
    std::lock_guard<std::recursive_mutex> guard(m_memoryLock);
    if (!m_memoryFeeder)
    {
        logMessage("AutoImporter (ERROR)", "No memory importer available for " + site);
        if (keepForLater)
            keepForLater(handText);
        return false;
    }
    logMessage("AutoImporter", "Using memory importer for " + site);
    wxString unused;
    m_memoryFeeder->loadFile(handText, false, unused);
    // The worker's pause ends: the hand is there to be read.
    HandHistoryDatabaseImport::signalProgress();
    return true;
}

// Any kind other than STATUS_INFO is shown as an error line, so the STATUS_WARNING of loadFeeders
// appears as one too. A quiet importer posts nothing from here.
void AutoImporter::addMessage(const wxString& text, status_type_e kind)
{
    if (quiet)
        return;
    StatusEvent event;
    if (kind == STATUS_INFO)
        event.kind = StatusEvent::INFO;
    else
        event.kind = StatusEvent::ERROR_LINE;
    event.message = text;
    postStatus(event);
}

void AutoImporter::addMonitorMessage(const wxString& siteName, int fileCount, int ignoredCount)
{
    const wxString files = wxFormatNumber(fileCount, 0, true);
    wxString line;
    if (ignoredCount != 0)
    {
        // Set ahead of the quiet test, so that end can report ignored files even when no line was
        // shown.
        oldFilesIgnored = true;
        line = wxString::Format("%s: Monitoring %s files, ignoring %s old files.", siteName, files,
                                wxFormatNumber(ignoredCount, 0, true));
    }
    else
        line = wxString::Format("%s: Found %s files to monitor.", siteName, files);
    if (quiet)
        return;
    StatusEvent event;
    event.kind = StatusEvent::INFO;
    event.message = line;
    postStatus(event);
}

// Asks about one conflicting folder at a time and searches again after each removal, since taking
// one folder out may settle or shift the other conflicts. No accepts the list as it stands, with
// any further conflicts unasked; Cancel and a failed removal return false with a message in
// `error`.
bool AutoImporter::validateDirectories(SiteInterface* site, Array<wxString>& folders, wxString& error)
{
    for (;;)
    {
        const int index = DirectoryMonitor::findInvalidDirs(folders);
        if (index < 0 || index >= folders.getCount())
            return true;
        const wxString folder = folders[index];
        const wxString display = site ? site->getSiteDisplayName() : wxString();
        const int answer = messageBox("The redundant hand history directory:" + folder +
                                          " will slow the import process.\n\nWould you like to remove this "
                                          "directory?",
                                      display + " Directory Conflict", wxYES_NO | wxCANCEL | wxICON_INFORMATION,
                                      true, wxNO);
        if (answer == wxCANCEL)
        {
            error = display + " auto-importer cancelled.";
            return false;
        }
        if (answer == wxNO)
            return true;
        if (answer == wxYES)
        {
            if (!ImportOptions::removeHandHistoryDirectory(site ? site->getSiteName() : wxString(), folder))
            {
                error = "error removing directory:" + folder;
                return false;
            }
            // The list in memory follows the stored option; without this the next search would
            // find the same folder again.
            folders.removeAt(index);
        }
    }
}

// `reason` is a copy because the marker is cut out of it. Unlike the warnings in feedCurrent, the
// marker may stand anywhere in the text. An empty reason posts nothing, but takeResult counts the
// error all the same.
void AutoImporter::notifyErr(feeder_info& entry, const wxString& prefix, wxString reason, const wxString& handText)
{
    // A reason without the marker is posted each time; one with it depends on the feeder's answer.
    if (reason.Contains(kFileMarker))
    {
        reason.Replace(kFileMarker, wxString());
        if (entry.feeder && !entry.feeder->registerFileWarning(reason))
            reason.Empty();
    }
    if (reason.IsEmpty())
        return;
    StatusEvent event;
    event.kind = StatusEvent::ERROR_LINE;
    event.site = entry.parser ? entry.parser->getSiteName() : wxString();
    event.message = prefix + reason;
    event.hand = handText;
    postStatus(event);
}

// ---- Folder watching ------------------------------------------------------------------------

bool AutoImporter::watchFolders(const wxString& site, const Array<wxString>& folders, const Array<wxString>& patterns,
                                wxString& error)
{
    WatchRules rules;
    rules.monitorWord = site;
    rules.siteName = site;
    rules.inclusions = patterns;
    return watchFolders(rules, folders, error);
}

// Success needs one watched folder, not all of them. With three folders of which one cannot be
// monitored, the result is true while `error` still names the failed one, so callers must go by
// the return value. With none watched, the general message replaces the folder's.
bool AutoImporter::watchFolders(const WatchRules& rules, const Array<wxString>& folders, wxString& error)
{
    for (const wxString& folder : folders)
    {
        const int id = DirectoryMonitor::inst()->monitorDirectory(folder, true);
        if (id == -1)
        {
            error = "Unable to monitor " + rules.monitorWord + " directory: " + folder;
            continue;
        }
        for (const wxString& pattern : rules.inclusions)
            DirectoryMonitor::inst()->addInclusion(id, pattern);
        for (const wxString& pattern : rules.exclusions)
            DirectoryMonitor::inst()->addExclusion(id, pattern);
        // The ids are the only link to the running monitors: takeNewFiles reads through them and
        // stopWatching needs them to end the monitoring.
        m_watchIds.add(id);
    }
    if (m_watchIds.getCount() == 0)
    {
        error = rules.siteName + ": No Directories to Monitor";
        return false;
    }
    return true;
}

void AutoImporter::stopWatching()
{
    for (int id : m_watchIds)
        DirectoryMonitor::inst()->stopMonitoring(id);
    // Emptied so that the next watchFolders starts from nothing; its test for at least one watched
    // folder counts this whole list.
    m_watchIds = Array<int>();
}

// The first call takes the files already in the folders and counts the old ones left out; later
// calls take only what the monitor has found new. `report` has an effect on the first call alone.
Array<wxString> AutoImporter::takeNewFiles(const wxString& site, bool report)
{
    Array<wxString> files;
    if (m_firstPass)
    {
        m_firstPass = false;
        int ignored = 0;
        for (int id : m_watchIds)
        {
            int skipped = 0;
            const Array<wxString> found = DirectoryMonitor::inst()->getAutoImportFiles(id, &skipped);
            ignored += skipped;
            for (const wxString& file : found)
                files.add(file);
        }
        if (report)
            addMonitorMessage(site, files.getCount(), ignored);
        return files;
    }
    for (int id : m_watchIds)
    {
        const Array<wxString> found = DirectoryMonitor::inst()->getNewFiles(id);
        for (const wxString& file : found)
            files.add(file);
    }
    return files;
}

// A file whose feeder cannot be made or loaded is reported and left out, and the rest go on.
// siteInterface must not be null.
void AutoImporter::loadFeeders(SiteInterface* siteInterface, const wxString& site, const Array<wxString>& files,
                               Array<SmartPointer<HandHistoryFeeder>>& list)
{
    for (const wxString& file : files)
    {
        SmartPointer<HandHistoryFeeder> feeder = siteInterface->getHandHistoryFeeder();
        wxString error;
        if (feeder && feeder->loadFile(file, false, error))
        {
            addMessage(site + ": Loading hand history file: " + file, STATUS_INFO);
            list.add(feeder);
        }
        else
            addMessage(site + ": Unable to load hand history file: " + file, STATUS_WARNING);
    }
}

// Does its own load and stop without touching `running`. stop is called after a failed load too,
// so that whatever load had set up before failing is given back. An empty list can mean failure or
// no files; `error` tells them apart.
Array<wxString> AutoImporter::listWatchedFiles(wxString& error)
{
    Array<wxString> files;
    if (load(error))
    {
        for (int id : m_watchIds)
        {
            const Array<wxString> found = DirectoryMonitor::inst()->getAllFiles(id, true);
            for (const wxString& file : found)
                files.add(file);
        }
    }
    stop();
    return files;
}

// ---- Tournament detection ------------------------------------------------------------------

void AutoImporter::appendDetectQueueIfUnique(detect_info& info, Array<detect_info>* list)
{
    for (int i = 0; i < detectQueue.getCount(); ++i)
    {
        const detect_info& q = detectQueue[i];
        if (q.siteId == info.siteId && q.tourneyNo == info.tourneyNo && q.game == info.game)
            return;
    }
    info.queuedAt = now();
    if (list)
        list->add(info);
    else
        detectQueue.add(info);
}

// Hands over the entries whose wait is over. One queued 29,999 ms ago stays, one queued 30,000 ms
// ago goes.
void AutoImporter::processDetectQueue()
{
    const wxDateTime current = now();
    for (int i = 0; i < detectQueue.getCount();)
    {
        const detect_info entry = detectQueue[i];
        const int64_t waited = (current - entry.queuedAt).GetMilliseconds().GetValue();
        if (waited < kDetectDelayMs)
        {
            ++i;
            continue;
        }
        if (services().detectThreadQueue)
            services().detectThreadQueue(entry.siteId, entry.tourneyNo, entry.fileName);
        detectedTourneys.add(entry.tourneyNo);
        // The index is not advanced after a removal, because the next entry has moved into this
        // place.
        detectQueue.removeAt(i);
    }
}

// Detects one tournament at once on the calling thread, unlike processDetectQueue, which passes it
// to the detection thread.
void AutoImporter::processDetect(const detect_info& info)
{
    // Held in a local variable so that the load balancer's job lasts until this function returns,
    // the early return included.
    SmartPointer<LoadBalancer::Job> job = LoadBalancer::sm_inst.start(kDetectJob);
    wxString error;
    SmartPointer<Connection> connection =
        services().openConnection ? services().openConnection(playedDatabase, error)
                                  : ConnectionManager::inst()->getConnection(playedDatabase, error, false);
    if (!connection)
    {
        logMessage(" AutoImporter::processDetect", "Unable to get database connection: " + error);
        // Leaving here keeps the tournament out of detectedTourneys, because nothing was detected.
        return;
    }
    if (!quiet)
    {
        StatusEvent event;
        event.kind = StatusEvent::INFO;
        event.message = info.siteName + ": Processing Tournament #" + info.tourneyNo + ".";
        postStatus(event);
    }
    if (services().detectTourney)
    {
        wxString message;
        services().detectTourney(connection, info.siteId, info.tourneyNo, info.fileName, message);
    }
    detectedTourneys.add(info.tourneyNo);
}

// ---- The processing round ------------------------------------------------------------------

void AutoImporter::process(int& imported, int& errors, int& duplicates)
{
    if (nextFeeder == 0)
        collectFeeders();

    bool stopRequested = false;
    if (nextFeeder < feeders.getCount())
        feedCurrent(stopRequested, imported, errors, duplicates);

    // With no feeders this makes 1, which is past the end, so the index returns to 0 and the next
    // call collects again.
    ++nextFeeder;
    if (nextFeeder >= feeders.getCount())
    {
        nextFeeder = 0;
        if (detectQueue.getCount() > 0 && ImportOptions::autoTourneyDetect())
            processDetectQueue();
    }
    // Left to the very end, so that the round's index and queue are settled before the hook stops
    // the importer.
    if (stopRequested && services().stopImporting)
        services().stopImporting(false);
}

// Turns new files into complete chains of feeder, parser, builder and writer and adds them to
// `feeders`. It runs between rounds, so the indexes of a round in progress do not shift.
void AutoImporter::collectFeeders()
{
    Array<SmartPointer<HandHistoryFeeder>> list;
    getNewFeeders(list);
    if (list.getCount() > kExcessiveFiles)
    {
        StatusEvent warning;
        warning.kind = StatusEvent::WARNING;
        warning.message =
            wxString::Format("Found %d new files to import.  Please check your configuration.", list.getCount());
        postStatus(warning);
        messageBox(kExcessiveText, "Excessive Hand Histories", wxOK | wxICON_ERROR, false, wxOK);
        Array<SmartPointer<HandHistoryFeeder>> kept;
        for (int i = 0; i < list.getCount(); ++i)
        {
            if (i < list.getCount() - kExcessiveKept)
                releaseUnread(list[i]);
            else
                kept.add(list[i]);
        }
        list = kept;
    }

    bool memoryFirst = false;
    if (feeders.getCount() == 0)
    {
        // While there are no feeders the memory feeder is put in front, because entryIsMemory
        // knows it by index 0. Later collections skip this, so it is not added a second time.
        SmartPointer<HandHistoryFeeder> memory(new HandHistoryFeederMemory(true));
        list.insert(memory, 0);
        memoryFirst = true;
    }

    int waitingSite = 0;
    for (int i = 0; i < list.getCount(); ++i)
    {
        SmartPointer<HandHistoryFeeder> feeder = list[i];
        const wxString name = feeder->getFileName();
        SmartPointer<HandHistory> parser;
        // The extension decides the parser here: Open Hand History files are read by the
        // standardized site even when the importer belongs to another one.
        if (endsWithNoCase(name, ".ohh") || endsWithNoCase(name, ".ots"))
        {
            if (SiteInterface* standard = SiteInterfaceManager::sm_inst.getInterfaceFromID(kStandardizedSiteId))
                parser = standard->getHandHistory();
        }
        else
            parser = getHandHistory();
        if (!parser)
        {
            // Without a parser the feeder never joins the list, and its file has to stay where it
            // is.
            releaseUnread(feeder);
            continue;
        }
        parser->supportsHistory(name, HandHistoryFeeder::readFileDetectData(name));
        parser->setFileName(name);

        SmartPointer<HandHistoryDatabase> builder(new HandHistoryDatabase());
        SmartPointer<HandHistoryDatabaseImport> writer(new HandHistoryDatabaseImport(true));
        const bool isMemory = memoryFirst && i == 0;
        // Hands kept from before are looked up by site below. The memory feeder stands for no
        // file, so initFile is left out for it.
        if (isMemory)
            waitingSite = parser->getSiteId();
        else
            parser->initFile(name);
        // The builder listens to the parser and the writer to both. The links have to exist before
        // processBegin and the first feeder step, or events would reach no one.
        builder->listenTo(parser.get(), true, true);
        writer->listenTo(builder.get(), parser.get(), playedDatabase, observedDatabase);

        wxString error;
        if (writer->processBegin(writer, 1, error))
        {
            feeder_info entry;
            entry.feeder = feeder;
            entry.parser = parser;
            entry.builder = builder;
            entry.writer = writer;
            // processSingleHandHistory reads m_memoryFeeder under this lock, so it sees either no
            // memory feeder or one whose chain is already in the list.
            std::lock_guard<std::recursive_mutex> guard(m_memoryLock);
            feeders.add(entry);
            if (isMemory)
            {
                m_memoryFirst = true;
                m_memoryFeeder = feeder;
            }
        }
        else
        {
            StatusEvent event;
            event.kind = StatusEvent::ERROR_LINE;
            event.message = wxString::Format("Unable to begin feeder import process. Reason: %s", error);
            event.flags = REPORT_ONCE;
            postStatus(event);
            releaseUnread(feeder);
        }
    }

    // Done after the loop, because the callback goes through processSingleHandHistory, which needs
    // m_memoryFeeder to be set.
    if (waitingSite != 0 && services().processWaitingFiles)
        services().processWaitingFiles(waitingSite, [this](const wxString& hand) { processSingleHandHistory(hand); });
}

void AutoImporter::pace()
{
    // The pause keeps one importer at 50 reported hands a second at most; the time the
    // hand itself took (reading, storing) counts towards it, so that a busy table is not
    // slowed below that rate.
    const auto now = std::chrono::steady_clock::now();
    // If the last hand was due at 0 ms and this one is ready at 15 ms, the thread sleeps until 20
    // ms. If it is ready at 30 ms there is no sleep.
    const auto due = m_lastPace + std::chrono::milliseconds(kHandPauseMs);
    if (due > now)
        std::this_thread::sleep_until(due);
    // After a sleep the due time is kept, not the later wake-up time, so oversleeping does not add
    // up. After a slow hand the current time is kept, so lost time is not made up by a burst.
    m_lastPace = std::max(due, now);
}

// The index alone is not enough: if the memory feeder's writer could not begin, a file feeder may
// stand at index 0.
bool AutoImporter::entryIsMemory(int index) const
{
    return index == 0 && m_memoryFirst;
}

void AutoImporter::reportCacheFailure(const wxString& site)
{
    StatusEvent event;
    event.kind = StatusEvent::ERROR_LINE;
    event.message = site +
                    ": Cache update failure due to an invalid custom stat.  You will be unable to import until the "
                    "stat is fixed or removed.";
    postStatus(event);
}

// One visit to the current feeder: step the feeder, report what the builder complains of, let the
// writer work, then fetch finished results. It ends when the feeder has nothing ready, at a stop,
// on an exception or after kMaxSteps. The feeder stays in the list, so after an exception the next
// round visits it again.
void AutoImporter::feedCurrent(bool& stopRequested, int& imported, int& errors, int& duplicates)
{
    feeder_info entry = feeders[nextFeeder];
    const bool memory = entryIsMemory(nextFeeder);
    // Created unlocked and outside the try block, so that the handlers below can see whether an
    // exception left it held. It is taken just around calls into the memory feeder and is free
    // while the writer works, so that a new hand text need not wait for the database.
    std::unique_lock<std::recursive_mutex> memoryGuard(m_memoryLock, std::defer_lock);
    HandHistoryFeeder& feeder = *entry.feeder;
    HandHistoryDatabase& builder = *entry.builder;
    const wxString site = entry.parser->getSiteName();

    if (memory)
        memoryGuard.lock();
    const bool complete = feeder.isComplete();
    if (memory)
        memoryGuard.unlock();
    if (complete)
        return;

    // The visit's start is the pick-up time of the text it finds.
    const int64_t visitAt = HandTimeline::nowMicroseconds();
    bool pickedUp = false;
    try
    {
        const uint64_t readBefore = memory ? 0 : feeder.bytesRead();
        for (int step = 0; step < kMaxSteps; ++step)
        {
            if (stopRequested || (services().importStopped && services().importStopped()))
                break;
            if (memory)
                memoryGuard.lock();
            feeder.process(entry.parser.get());
            if (memory)
                memoryGuard.unlock();
            // A change in the byte count shows that new text was read. The mark is set once per
            // visit and carries the visit's start, not the time after reading.
            if (!pickedUp && !memory && feeder.bytesRead() != readBefore)
            {
                pickedUp = true;
                HandTimeline::markAt("pickup", visitAt, feeder.getFileName());
            }

            // Copied before the resets below, so that a warning can still name its hand after an
            // error in the same step has reset the builder.
            const wxString handNo = builder.hand.hand_number;
            if (builder.hasError())
            {
                wxString message = builder.getError();
                // The number is added only if the message does not contain it already.
                if (!handNo.IsEmpty() && !message.Contains(handNo))
                    message += wxString::Format(" (Hand #%s)", handNo);
                StatusEvent event;
                event.kind = StatusEvent::ERROR_LINE;
                event.site = site;
                event.message = message;
                event.hand = builder.history_raw;
                postStatus(event);
                builder.reset(true, false, true, true);
                ++errors;
            }
            if (builder.hasWarning())
            {
                wxString message = builder.getWarning();
                bool keep = false;
                if (message.StartsWith(kFileNonCriticalMarker))
                {
                    message = message.Mid(kFileNonCriticalMarker.Length());
                    if (!feeder.registerFileWarning(message))
                    {
                        message.Empty();
                        keep = true;
                    }
                }
                else if (message.StartsWith(kFileMarker))
                {
                    message = message.Mid(kFileMarker.Length());
                    if (!feeder.registerFileWarning(message))
                        message.Empty();
                }
                if (!message.IsEmpty())
                {
                    StatusEvent event;
                    event.kind = StatusEvent::WARNING;
                    event.site = site;
                    event.message = message + (handNo.IsEmpty() ? wxString() : wxString::Format(" (Hand #%s)", handNo));
                    event.hand = builder.history_raw;
                    postStatus(event);
                }
                if (keep)
                    builder.warning_text.Empty();
                else
                    builder.reset(true, false, true, true);
            }

            wxString error;
            // Read without taking the mark, which the writer takes.
            const bool built = builder.complete != 0 && !builder.hand.hand_number.IsEmpty();
            if (built)
                HandTimeline::mark("built", builder.hand.hand_number);
            // Results come by two ways: the codes 8 and 9 are handled from this call, while
            // stored, failed and duplicate hands are told by checkResults below.
            const int written = entry.writer->process(error);
            if (built)
                HandTimeline::mark("copy-sent", builder.hand.hand_number);
            if (written == 9)
            {
                reportCacheFailure(site);
                stopRequested = true;
            }
            else if (written == 8)
            {
                StatusEvent event;
                event.kind = StatusEvent::WHISPER;
                event.message = site + ": Hand observed but not imported (#" + builder.hand.hand_number + ") from " +
                                builder.hand.table_name;
                postStatus(event);
                if (services().handImported)
                    services().handImported(builder.hand, 1);
            }

            // Asked in each step, even when no hand was completed in it, so that results of
            // earlier hands are collected too.
            const int code = entry.writer->checkResults(error);
            if (!takeResult(entry, code, error, imported, errors, duplicates))
                stopRequested = true;

            if (memory)
                memoryGuard.lock();
            const bool more = feeder.canProcessNow();
            if (memory)
                memoryGuard.unlock();
            if (!more)
                break;
        }
    }
    catch (const std::exception& e)
    {
        // An exception from feeder.process leaves the lock held. It is given up before the event
        // is posted, so the status hook does not run under it.
        if (memoryGuard.owns_lock())
            memoryGuard.unlock();
        StatusEvent event;
        event.kind = StatusEvent::ERROR_LINE;
        event.site = site;
        event.message = wxString::Format("%s: %s", wxString::FromUTF8(e.what()), feeder.getInfoProgress());
        event.hand = builder.history_raw;
        postStatus(event);
    }
    catch (...)
    {
        if (memoryGuard.owns_lock())
            memoryGuard.unlock();
        StatusEvent event;
        event.kind = StatusEvent::ERROR_LINE;
        event.site = site;
        event.message = wxString::Format("Unknown Exception: %s", feeder.getInfoProgress());
        event.hand = builder.history_raw;
        postStatus(event);
    }
}

// Turns one result code into events, counters and hooks; false asks the caller to stop importing.
// Codes: 2 hand stored, 3 hand failed, 5 summary failed, 6 duplicate, 7 summary stored, 9 cache
// failure. Any other code, apart from kServerGone, means there is nothing to report. The second
// argument of handImported is 0 for a stored hand, 1 for an observed one left out and 2 for a
// duplicate.
bool AutoImporter::takeResult(feeder_info& entry, int code, const wxString& error, int& imported, int& errors,
                              int& duplicates)
{
    HandHistoryDatabase& builder = *entry.builder;
    const HandHistoryDatabase::hand_info& hand = builder.hand;
    const wxString site = entry.parser->getSiteName();
    auto handEvent = [&](StatusEvent::Kind kind) {
        StatusEvent event;
        event.kind = kind;
        event.site = site;
        event.handNo = hand.hand_number;
        event.game = hand.game;
        event.gameType = hand.table_type;
        event.table = hand.table_name;
        event.date = hand.start_time;
        postStatus(event);
    };
    switch (code)
    {
    case 2:
    {
        HandTimeline::mark("imported", hand.hand_number);
        handEvent(StatusEvent::HAND);
        if (entry.feeder->atLastHand(false) && services().handImported)
            services().handImported(hand, 0);
        ++imported;
        wxString word = "Fast Poker Hand Imported";
        // Hands marked to be ignored in the HUD keep the Fast Poker wording and are not passed to
        // cloudPush.
        if (!hand.ignore_in_hud)
        {
            word = "Hand Imported";
            if (services().cloudPush)
                services().cloudPush(builder.history_raw, hand.site_id);
        }
        StatusEvent line;
        line.kind = StatusEvent::INFO;
        line.message = site + ": " + word + " (#" + hand.hand_number + ") from " + hand.table_name;
        postStatus(line);
        if (builder.tourneyEnded() && ImportOptions::autoTourneyDetect())
        {
            logMessage("AutoImporter", "tourney ended");
            detect_info info;
            info.siteName = site;
            info.siteId = hand.site_id;
            info.tourneyNo = hand.tourney_number;
            info.game = hand.game;
            info.fileName = entry.feeder->getFileName();
            appendDetectQueueIfUnique(info, nullptr);
        }
        // A tournament that goes on after its reported end is taken back from the queue, provided
        // the hero is in the hand. This works until the delay has run out and the entry has been
        // handed over.
        if (builder.tourneyContinued())
        {
            logMessage("AutoImporter", "tourney continued");
            for (int i = 0; i < detectQueue.getCount(); ++i)
            {
                const detect_info& q = detectQueue[i];
                if (q.siteName == site && q.siteId == hand.site_id && q.tourneyNo == hand.tourney_number &&
                    q.game == hand.game)
                {
                    // `q` refers into the queue and must not be used after this removal; the break
                    // that follows sees to that. One match is enough, as the queue holds a
                    // tournament once.
                    if (builder.heroExists())
                        detectQueue.removeAt(i);
                    break;
                }
            }
        }
        pace();
        break;
    }
    case 3:
        notifyErr(entry, "Unable to import hand (#" + hand.hand_number + "). Reason: ", error, builder.history_raw);
        ++errors;
        pace();
        break;
    case 5:
        notifyErr(entry,
                  "Unable to import summary (#" + builder.accessTourneySummaryInfo(false).tourney_number +
                      "). Reason: ",
                  error, wxString());
        ++errors;
        pace();
        break;
    case 6:
        if (entry.feeder->atLastHand(true) && services().handImported)
            services().handImported(hand, 2);
        handEvent(StatusEvent::DUPLICATE);
        ++duplicates;
        pace();
        break;
    case 7:
    {
        // Cleared for quiet summaries as well, hence ahead of the test below. A stored summary
        // changes none of the three counters and is not paced.
        if (services().clearEquityCache)
            services().clearEquityCache();
        const HandHistoryDatabase::tourney_summary_info& summary = builder.accessTourneySummaryInfo(false);
        // Summaries rebuilt from a site's audit data are stored quietly.
        if (!summary.tny_flag_b)
        {
            StatusEvent event;
            event.kind = StatusEvent::TOURNEY_SUMMARY;
            postStatus(event);
            // Both options must be on. The summary then queues its tournament like an ended one,
            // with the same delay and the same check for repeats.
            if (ImportOptions::tournamentDetectPostSummary() && ImportOptions::autoTourneyDetect())
            {
                detect_info info;
                info.siteName = site;
                info.siteId = summary.site_id;
                info.tourneyNo = summary.tourney_number;
                info.game = summary.game;
                info.fileName = entry.feeder->getFileName();
                appendDetectQueueIfUnique(info, nullptr);
            }
        }
        break;
    }
    case 9:
        reportCacheFailure(site);
        return false;
    case HandHistoryDatabaseImport::kServerGone:
    {
        // The writer sends nothing more: importing stops, saying why.
        StatusEvent event;
        event.kind = StatusEvent::ERROR_LINE;
        event.site = site;
        event.message = error;
        postStatus(event);
        return false;
    }
    default: break;
    }
    return true;
}
