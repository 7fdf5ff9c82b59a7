// The detection queue of a manual import run: tournaments registered by each file, and
// summaries that arrived before their tournament existed. At the end of the run each
// waiting summary is imported again (its tournament now exists), then detection runs.

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Import/ImportManual.h"
#include "Import/ImportManualInternal.h"

namespace
{
const char* const kDetectComponent = "ImportManualFeeder::processDetect";

// The tourney_summary row of the tournament, as a condition.
wxString summaryCondition(const wxString& tourneyNo, int siteId)
{
    // Both the text read and the type read in postProcessSummary select their row with this
    // condition. The number goes into a quoted literal and so is escaped first, while the site id
    // is formatted as an integer: number 123 on site 7 gives "tourney_no = E'123' AND id_site =
    // 7".
    return wxString::Format("tourney_no = E'%s' AND id_site = %d", vnxSqlSafe(tourneyNo), siteId);
}

// An installed service answers first, even when there is no connection. Without one, a missing
// connection or row gives an empty text, and the caller's line then ends after its colon.
wxString readTableTypeDesc(const SmartPointer<Connection>& connection, int id)
{
    if (ImportManual::services().tableTypeDesc)
        return ImportManual::services().tableTypeDesc(connection, id);
    if (!connection)
        return wxString();
    SmartPointer<ResultSet> rows =
        connection->execute(wxString::Format("SELECT description FROM tourney_table_type WHERE id_table_type = %d", id));
    return rows && rows->next() ? rows->getString(0) : wxString();
}
} // namespace

// Keeps one entry per site name, site id, tournament number and game. A second registration
// overwrites the entry in place, so it keeps its position in the queue. The file name, fromSummary
// and reimportSummary come from the newest call; only handsStored and the summary text are merged.
// The lock is recursive, so a caller may already hold it.
void ImportManual::ImportManualFeeder::addTourneyToDetectQueue(const detect_info& info)
{
    std::lock_guard<std::recursive_mutex> guard(owner->lock);
    for (int i = 0; i < detectQueue.getCount(); ++i)
    {
        detect_info& entry = detectQueue[i];
        if (entry.siteName == info.siteName && entry.siteId == info.siteId && entry.tourneyNo == info.tourneyNo &&
            entry.game == info.game)
        {
            // Both merged values must be taken before the assignment below, because `entry` refers
            // to the queue element being overwritten. Once true, handsStored stays true, and the
            // first text that is not empty wins: "A" followed by "B" leaves "A".
            const bool handsStored = entry.handsStored || info.handsStored;
            const wxString text = entry.summaryText.IsEmpty() ? info.summaryText : entry.summaryText;
            entry = info;
            entry.handsStored = handsStored;
            entry.summaryText = text;
            return;
        }
    }
    detectQueue.add(info);
}

void ImportManual::ImportManualFeeder::registerSummaryForReimport(const SmartPointer<HandHistoryDatabase>& builder)
{
    if (!builder)
        return;
    HandHistoryDatabase::tourney_summary_info summary;
    builder->copyTourneySummaryInfo(summary);
    if (summary.tny_flag_c)
        return;
    detect_info info;
    // Without a current parser the site and file names stay empty; the site id and tournament
    // number come from the summary itself.
    info.siteName = currentParser ? currentParser->getSiteName() : wxString();
    info.fileName = currentParser ? currentParser->getFileName() : wxString();
    info.siteId = summary.site_id;
    info.tourneyNo = summary.tourney_number;
    info.game = summary.game;
    // This cannot undo an earlier registration with stored hands, since the queue combines the
    // flag with "or".
    info.handsStored = false;
    // Lets the entry pass the check in processDetect although no hands were stored for it.
    info.fromSummary = true;
    info.reimportSummary = true;
    // The text travels with the entry because its file may be gone by then: the folder of an
    // unpacked archive is cleared before the next one is taken.
    info.summaryText = builder->history_raw;
    addTourneyToDetectQueue(info);
}

void ImportManual::ImportManualFeeder::drainDetectQueue()
{
    if (detectQueue.getCount() == 0)
        return;
    bool anything = false;
    // A connection is worth waiting for only if some entry has stored hands or came from a
    // summary; processDetect returns early for the others. If none qualifies, the queue is just
    // emptied below.
    for (int i = 0; i < detectQueue.getCount(); ++i)
        anything = anything || detectQueue[i].handsStored || detectQueue[i].fromSummary;
    if (anything)
    {
        wxString error;
        SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(
            ConnectionManager::inst()->getActiveDatabase(), error, "ImportManualFeeder", false);
        if (!connection)
        {
            logMessage(kDetectComponent, "Unable to get database connection");
            return;
        }
        ImportManualStatus::notify(StatusEvent::BEGIN_TOURNEY_DETECT);
        std::set<wxString> done;
        const int n = detectQueue.getCount();
        for (int i = 0; i < n; ++i)
        {
            // Taken as a copy, so that processDetect does not work on a reference into the queue
            // while the lock is not held.
            const detect_info entry = detectQueue[i];
            if (done.count(entry.tourneyNo))
                continue;
            // Reports the share finished before this entry: with three entries the values are 0,
            // 33 and 66, and 100 follows after the loop.
            ImportManualStatus::notify(StatusEvent::PERCENT, i * 100 / n);
            std::atomic_thread_fence(std::memory_order_seq_cst);
            // Checked only between tournaments, so the one in progress is completed. Those not
            // reached are dropped when the queue is emptied below.
            if (owner->stopDetection.load())
                break;
            processDetect(connection, entry);
            done.insert(entry.tourneyNo);
        }
    }
    {
        std::lock_guard<std::recursive_mutex> guard(owner->lock);
        detectQueue = Array<detect_info>();
    }
    ImportManualStatus::notify(StatusEvent::PERCENT, 100);
}

// Handles one queue entry: the summary is processed first, then detection runs with what that step
// found out about the table type. The connection is passed by reference, so one obtained here is
// kept for the caller's next entries.
void ImportManual::ImportManualFeeder::processDetect(SmartPointer<Connection>& connection, const detect_info& info)
{
    // With detection off this returns before the summary step too, so a waiting summary is not
    // re-imported either.
    if (!detectEnabled)
        return;
    if (!connection)
    {
        wxString error;
        connection = ConnectionManager::inst()->getConnectionWait(ConnectionManager::inst()->getActiveDatabase(), error,
                                                                  "ImportManualFeeder", false);
        if (!connection)
        {
            logMessage(kDetectComponent, "Unable to get database connection");
            return;
        }
    }
    if (!info.handsStored && !info.fromSummary)
        return;
    ImportManualStatus::info(info.siteName + ": Tournament #" + info.tourneyNo + ":");
    ImportManualStatus::flush();

    bool retained = false;
    // Stays -1 when no tourney_summary row is found or the summary step returns early.
    int retainedTypeId = -1;
    // Has to come before detection, both to have the summary stored by then and because `retained`
    // decides whether a new table type is allowed.
    postProcessSummary(connection, info.tourneyNo, info.siteId, info.reimportSummary, retained, retainedTypeId,
                       info.summaryText, info.fileName);

    const bool protectType = Options::getBoolean("TournamentDetect", "CheckBoxProtectType", false, wxString());
    const bool savePositions = Options::getBoolean("TournamentDetect", "CheckBoxSavePosPrize", true, wxString());
    const bool saveType = Options::getBoolean("TournamentDetect", "CheckBoxSaveType", true, wxString());
    wxString message;
    wxString result;
    // A new table type is allowed only if the summary's type is not retained and the user does not
    // protect types; either condition alone forbids it.
    if (services().detectTourney)
        result = services().detectTourney(connection, info.siteId, info.tourneyNo, info.fileName, saveType,
                                          savePositions, !retained && !protectType, message);
    if (retained)
        ImportManualStatus::info("\t\t- Generic summary type retained: " + readTableTypeDesc(connection, retainedTypeId));
    else
        ImportManualStatus::info("\t\t- " + (result.IsEmpty() ? message : result));
}

// Finds the summary text, imports it again if asked through a parser, builder and writer made just
// for it, and finally reads the tournament's table type id. `text` is a copy because it may be
// filled from the database here. The early returns for a missing site, an unsuitable parser or a
// failed begin skip the type read and leave `retainedTypeId` as the caller set it.
void ImportManual::ImportManualFeeder::postProcessSummary(SmartPointer<Connection>& connection,
                                                          const wxString& tourneyNo, int siteId, bool reimportSummary,
                                                          bool& retained, int& retainedTypeId, wxString text,
                                                          const wxString& fileName)
{
    using S = ImportManualStatus;
    retained = false;
    // The text is read from memory, long after its file: a line must say whose it is.
    const wxString source =
        " (Tournament #" + tourneyNo + (fileName.IsEmpty() ? wxString() : ", file " + fileName) + ")";
    // A text handed in takes precedence over the stored one. If neither exists, only the type id
    // is read.
    if (text.IsEmpty() && connection)
    {
        SmartPointer<ResultSet> rows =
            connection->execute("SELECT summary FROM tourney_summary WHERE " + summaryCondition(tourneyNo, siteId));
        if (rows && rows->next())
            text = rows->getString(0);
    }
    if (!text.IsEmpty())
    {
        SiteInterface* site = nullptr;
        // The text's own prefix overrides the site id here. `retained` is set even when no
        // re-import was asked for, so detection keeps the type in that case as well.
        if (text.StartsWith("Velvane"))
        {
            site = SiteInterfaceManager::sm_inst.getGenericInterface();
            retained = true;
        }
        else
            site = SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId);
        if (!site)
        {
            logMessage(kDetectComponent, "Site Interface Error");
            return;
        }
        if (reimportSummary)
        {
            SmartPointer<HandHistory> parser = site->getHandHistory();
            if (!parser)
            {
                logMessage(kDetectComponent, "Unable to get hand history from " + site->getSiteName());
                return;
            }
            if (!parser->supportsHistory(wxString(), text))
            {
                logMessage("ImportManual", "Summary reload error " + site->getSiteName());
                return;
            }
            SmartPointer<HandHistoryFeeder> feeder(new HandHistoryFeederMemory(false));
            wxString ignored;
            feeder->loadFile(text + "\n\n", true, ignored);
            SmartPointer<HandHistoryDatabase> builder(new HandHistoryDatabase());
            // The chain is wired in order: the builder listens to the parser, and the writer below
            // listens to both. The catcher collects the parser's last error and warning, which the
            // loop checks after each step.
            builder->listenTo(parser.get(), false, true);
            ParseMessageCatcher catcher;
            catcher.connect(parser.get());
            SmartPointer<HandHistoryDatabaseImport> writer(new HandHistoryDatabaseImport(false));
            wxString played = owner->playedDatabase;
            wxString observed = owner->observedDatabase;
            if (played.IsEmpty())
                played = ConnectionManager::inst()->getActiveDatabase();
            if (observed.IsEmpty())
                observed = ConnectionManager::inst()->getActiveDatabase();
            writer->listenTo(builder.get(), parser.get(), played, observed);
            // The feeder's shared members point at this re-import while it runs, so that
            // parserSite() names the right site in its messages. They are released after the end
            // of the import, and also when the begin fails.
            currentParser = parser;
            currentFeeder = feeder;
            currentFileName.Empty(); // its lines name the summary's own file

            wxString error;
            if (!writer->processBegin(writer, 1, error))
            {
                S::error(parserSite(), "Unable to begin import process. Reason: " + error, wxString());
                currentParser.release();
                currentFeeder.release();
                return;
            }
            // A duplicate is the summary's own outcome once the text was read as a summary.
            bool summaryRead = false;
            for (;;)
            {
                std::atomic_thread_fence(std::memory_order_seq_cst);
                // A stop only leaves the loop; the writer is still ended below.
                if (deleteRequested() || !currentFeeder || owner->stopRequested.load())
                    break;
                bool exitLoop = false;
                try
                {
                    currentFeeder->process(currentParser.get());
                    // Remembered across passes, so that a duplicate reported in a later pass is
                    // still judged as a summary's outcome.
                    summaryRead = summaryRead || builder->isTourneySummary();
                    writer->process(error);
                    // As handled here, 3 and 5 are failures, 2 is a stored hand, 7 a stored
                    // summary and 6 a duplicate. A 6 counts as success if a summary was read, and
                    // otherwise means the text was taken for a hand.
                    const int code = writer->checkResults(error);
                    if (code == 3 || code == 5)
                    {
                        S::error(parserSite(), "\t\tUnable to re-import summary. Reason: " + error + source, wxString());
                        exitLoop = true;
                    }
                    else if (code == 2 || (code == 6 && !summaryRead))
                    {
                        S::error(parserSite(), "\t\t- Tournament summary incorrectly detected as hand." + source, wxString());
                        exitLoop = true;
                    }
                    // A summary that finds everything it holds stored already is applied too.
                    else if (code == 7 || code == 6)
                    {
                        if (services().clearEquityCache)
                            services().clearEquityCache();
                        S::info("\t\t- Tournament summary re-imported.");
                    }
                }
                catch (const std::exception& e)
                {
                    S::error(parserSite(), wxString::FromUTF8(e.what()) + source, wxString());
                    exitLoop = true;
                }
                catch (...)
                {
                    S::error(parserSite(), "Unknown exception." + source, wxString());
                    exitLoop = true;
                }
                if (exitLoop)
                    break;
                if (!catcher.lastError.IsEmpty())
                {
                    // Logs the builder's escaped text if it has one, otherwise the whole summary
                    // text.
                    S::error(parserSite(), catcher.lastError + source,
                             builder->history_escaped.IsEmpty() ? text : builder->history_escaped);
                    builder->reset(false, false, true, true);
                    break;
                }
                if (!catcher.lastWarning.IsEmpty())
                {
                    // A warning ends the re-import just as an error does, though without resetting
                    // the builder.
                    warn(catcher.lastWarning, builder);
                    break;
                }
                if (currentFeeder->isComplete())
                {
                    // The stored summary may still wait in the writer: its outcome is taken
                    // as soon as its statements have run. The writer counts as flushed only
                    // once every outcome is taken, so the outcomes are taken while waiting.
                    for (;;)
                    {
                        // Read before the outcomes are drained: if the writer becomes flushed
                        // during the drain, another round follows and takes whatever arrived in
                        // between.
                        const bool flushed = writer->isFlushed();
                        int code;
                        // Drains until 1, which means nothing is left to report. One pass may take
                        // several outcomes.
                        while ((code = writer->checkResults(error)) != 1)
                        {
                            if (code == 7 || code == 6)
                            {
                                if (services().clearEquityCache)
                                    services().clearEquityCache();
                                S::info("\t\t- Tournament summary re-imported.");
                            }
                            else if (code == 3 || code == 5)
                                S::error(parserSite(), "\t\tUnable to re-import summary. Reason: " + error + source,
                                         wxString());
                        }
                        // A stop request ends the wait even if the writer is not flushed, but only
                        // after one drain.
                        if (flushed || owner->stopRequested.load())
                            break;
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    }
                    break;
                }
            }
            // Reached from every exit of the loop, including errors, warnings and stops, so a
            // begun import is always matched by its end.
            if (!writer->processEnd(writer, error))
                S::error(parserSite(), "\t\tUnable to import file. Reason: " + error, wxString());
            currentParser.release();
            currentFeeder.release();
        }
    }
    if (connection)
    {
        // Read after the re-import, so the id is the one the row holds now. It is read for every
        // summary, not only for retained ones.
        SmartPointer<ResultSet> rows = connection->execute("SELECT id_table_type FROM tourney_summary WHERE " +
                                                           summaryCondition(tourneyNo, siteId));
        if (rows && rows->next())
            retainedTypeId = rows->getInt(0);
    }
}
