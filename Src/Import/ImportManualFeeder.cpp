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
#include "Import/Xls.h"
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

// A mail saved whole under any name: a header block of mail fields before the first empty
// line. Its body may be encoded (quoted-printable breaks every long line), so no site
// parser can read it as it lies, and one that tried would pass it over in silence.
bool looksLikeMail(const wxString& text)
{
    wxString head = text.Left(8192);
    head.Replace("\r\n", "\n");
    const int end = head.Find("\n\n");
    if (end <= 0)
        return false;
    head = "\n" + head.Left(static_cast<size_t>(end)) + "\n";
    const wxString first = head.Mid(1).BeforeFirst('\n');
    const int colon = first.Find(':');
    if (colon <= 0 || first.Left(static_cast<size_t>(colon)).Contains(" "))
        return false;
    int fields = 0;
    for (const char* field : {"\nFrom: ", "\nTo: ", "\nSubject: ", "\nDate: ", "\nReceived: ", "\nMIME-Version: ",
                              "\nMessage-Id: ", "\nMessage-ID: ", "\nDelivered-To: ", "\nReturn-Path: "})
        fields += head.Contains(field) ? 1 : 0;
    return head.Contains("\nFrom: ") && fields >= 3;
}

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
void ImportManualStatus::notify(ImportManual::StatusEvent::Kind kind, int number)
{
    status(kind, wxString(), wxString(), wxString(), number);
}

void ParseMessageCatcher::connect(HandHistory* parser)
{
    slots.addSlot(parser->signalError.connect(
        new Slot_1_MemFunc<ParseMessageCatcher, const wxString&>(&parser->signalError, this, &ParseMessageCatcher::onError)));
    slots.addSlot(parser->signalWarning.connect(new Slot_2_MemFunc<ParseMessageCatcher, const wxString&, bool>(
        &parser->signalWarning, this, &ParseMessageCatcher::onWarning)));
}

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

ImportManual::ImportManualFeeder::~ImportManualFeeder()
{
    if (owner)
    {
        std::lock_guard<std::recursive_mutex> guard(owner->lock);
        if (owner->feederThread == this)
            owner->feederThread = nullptr;
    }
}

void ImportManual::ImportManualFeeder::requestDelete()
{
    m_deleteRequested = 1;
    HandHistoryDatabaseImport::signalProgress();
}

bool ImportManual::ImportManualFeeder::run()
{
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

wxString ImportManual::ImportManualFeeder::parserSite() const
{
    return currentParser ? currentParser->getSiteName() : wxString();
}

wxString ImportManual::ImportManualFeeder::progressText() const
{
    const wxString position = currentFeeder ? currentFeeder->getInfoProgress() : wxString();
    if (currentFileName.IsEmpty())
        return position;
    if (position.EndsWith(")"))
        return position.Left(position.length() - 1) + ", file " + currentFileName + ")";
    return (position.IsEmpty() ? wxString() : position + " ") + "(file " + currentFileName + ")";
}

bool ImportManual::ImportManualFeeder::takeResult(int code, const wxString& error,
                                                  const SmartPointer<HandHistoryDatabase>& builder, int64_t growth)
{
    using S = ImportManualStatus;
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
        const int notStarted = files.getCount() - filesTaken + archives.getCount() - archivesTaken;
        if (notStarted > 0)
            left += (left.IsEmpty() ? wxString() : wxString(" and ")) +
                    countText(notStarted, " file not started", " files not started");
        S::error(parserSite(), error + (left.IsEmpty() ? wxString() : " Not imported: " + left + "."), wxString());
        std::lock_guard<std::recursive_mutex> guard(owner->lock);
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

void ImportManual::ImportManualFeeder::takeRemainingResults(HandHistoryDatabaseImport& writer,
                                                            const SmartPointer<HandHistoryDatabase>& builder,
                                                            int64_t& lastReadKB)
{
    for (;;)
    {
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
        const int64_t kb = currentFeeder ? static_cast<int64_t>(currentFeeder->bytesRead() / 1024) : lastReadKB;
        const bool goOn = takeResult(code, error, builder, kb - lastReadKB);
        lastReadKB = kb;
        if (!goOn)
            return;
    }
}

int ImportManual::ImportManualFeeder::Entry()
{
    using S = ImportManualStatus;
    logMessage(kComponent, "Beginning thread.");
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
    const int interfaceCount = SiteInterfaceManager::sm_inst.getInterfaceCount(true);
    ParseMessageCatcher catcher;
    SmartPointer<HandHistoryDatabase> builder;
    SmartPointer<HandHistoryDatabaseImport> writer;

    try
    {
        for (int i = 0; i < interfaceCount; ++i)
        {
            if (SiteInterface* site = SiteInterfaceManager::sm_inst.getInterface(i))
                site->preImport(false);
        }

        wxString played = owner->playedDatabase;
        wxString observed = owner->observedDatabase;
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
                if (name.FileExists())
                    totalKB += static_cast<int64_t>(name.GetSize().GetValue() / 1024);
            }
        }

        sm_status = 3;
        builder = SmartPointer<HandHistoryDatabase>(new HandHistoryDatabase());
        writer = SmartPointer<HandHistoryDatabaseImport>(new HandHistoryDatabaseImport(false));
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
        wxString currentPath;
        double lastUpdate = 0.0;
        bool waitingForFlush = false;
        bool removeAfterImport = false;
        int64_t lastReadKB = 0;
        bool endWriter = true;

        try
        {
            for (;;)
            {
                if (deleteRequested())
                    break;
                bool stop;
                {
                    std::lock_guard<std::recursive_mutex> guard(owner->lock);
                    stop = owner->stopRequested.load() != 0;
                }
                const double t = ImportManual::now();
                if (t - lastUpdate > 3.0 || stop)
                {
                    updateInfo();
                    lastUpdate = t;
                }
                if (stop)
                {
                    // What the writer holds is stored by its end: count it before the
                    // summary line.
                    if (currentFeeder)
                        takeRemainingResults(*writer, builder, lastReadKB);
                    ending = Ending::interrupted;
                    break;
                }

                if (currentFeeder)
                {
                    sm_status = 9;
                    bool cacheFailure = false;
                    // Noted before anything is looked at, so that no step of the writer's
                    // threads after the look goes unnoticed by the wait below.
                    const uint64_t progress = HandHistoryDatabaseImport::progressMark();
                    try
                    {
                        wxString error;
                        if (!waitingForFlush)
                        {
                            sm_status = 10;
                            currentFeeder->process(currentParser.get());
                            writer->process(error);
                        }
                        sm_status = 11;
                        const int code = writer->checkResults(error);
                        int64_t kb = 0;
                        if (code != 1)
                        {
                            kb = static_cast<int64_t>(currentFeeder->bytesRead() / 1024);
                            const int64_t growth = kb - lastReadKB;
                            cacheFailure = !takeResult(code, error, builder, growth);
                        }
                        if (cacheFailure)
                            break;

                        if (!catcher.lastError.IsEmpty())
                        {
                            S::error(parserSite(), catcher.lastError + " " + progressText(), builder->history_escaped);
                            catcher.lastError.Empty();
                            ++errorsTotal, ++errorsFile;
                            sm_status = 12;
                            builder->reset(false, false, true, true);
                        }
                        if (!catcher.lastWarning.IsEmpty())
                        {
                            const wxString text = catcher.lastWarning;
                            catcher.lastWarning.Empty();
                            if (builder->isTourneySummary())
                                registerSummaryForReimport(builder);
                            warn(text, builder);
                        }

                        sm_status = 13;
                        if (currentFeeder->isComplete())
                        {
                            sm_status = 14;
                            waitingForFlush = !writer->isFlushed();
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
                                S::whisper(fileLine());
                                handsFile = summariesFile = errorsFile = duplicatesFile = 0;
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
                // mailbox's messages.
                bool diskFile = true;
                removeAfterImport = false;
                if (filesTaken < files.getCount())
                {
                    currentPath = files[filesTaken];
                    ++filesTaken;
                }
                else if (takeNextArchive(extractor))
                    continue;
                else if (owner->mailBox && owner->messageQueue.getCount() > 0)
                {
                    if (!nextEmailInput(currentPath))
                        continue;
                    diskFile = false;
                    removeAfterImport = true;
                    // Removed after its import; one no site reads goes at the run's end.
                    temporaryFiles.add(currentPath);
                }
                else
                {
                    if (owner->mailBox)
                    {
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

                wxString readPath = currentPath;
                if (wxFileName(currentPath).GetExt() == "xls")
                {
                    const wxString converted = Xls::xlsToCsv(currentPath, "^");
                    if (converted.IsEmpty())
                    {
                        S::error(wxString(), "Error reading XLS file " + currentPath, wxString());
                        std::lock_guard<std::recursive_mutex> guard(owner->lock);
                        ++errorsTotal;
                        continue;
                    }
                    temporaryFiles.add(converted);
                    readPath = converted;
                }

                wxString text;
                try
                {
                    text = HandHistoryFeeder::readFileDetectData(readPath);
                }
                catch (const std::exception& e)
                {
                    S::error(wxString(),
                             "Unable to read file: " + currentPath + " (" + wxString::FromUTF8(e.what()) + ")",
                             wxString());
                    std::lock_guard<std::recursive_mutex> guard(owner->lock);
                    ++errorsTotal;
                    continue;
                }
                catch (...)
                {
                    S::error(wxString(), "Unable to read file: " + currentPath, wxString());
                    std::lock_guard<std::recursive_mutex> guard(owner->lock);
                    ++errorsTotal;
                    continue;
                }
                if (looksLikeMail(text))
                {
                    S::error(wxString(),
                             "\tUnrecognized file format: " + wxFileName(currentPath).GetFullName() +
                                 " (mail files and RAR archives are not read)",
                             currentPath);
                    std::lock_guard<std::recursive_mutex> guard(owner->lock);
                    ++unrecognisedTotal;
                    continue;
                }
                if (text.IsEmpty())
                {
                    // An empty file holds nothing to import; one that cannot be read is
                    // an error the user must see, not a file silently passed over.
                    if (!wxFileName::FileExists(readPath) || !wxFileName::IsFileReadable(readPath))
                    {
                        S::error(wxString(), "Unable to read file: " + currentPath, wxString());
                        std::lock_guard<std::recursive_mutex> guard(owner->lock);
                        ++errorsTotal;
                    }
                    continue;
                }

                {
                    std::lock_guard<std::recursive_mutex> guard(owner->lock);
                    fileStarted = vnxGetTime();
                    currentFileName = diskFile ? wxFileName(currentPath).GetFullName() : wxString();
                    if (diskFile)
                    {
                        S::info("Import file: " + currentPath);
                        S::flush();
                    }
                }

                sm_status = 5;
                const int count = SiteInterfaceManager::sm_inst.getInterfaceCount(true);
                bool taken = false;
                for (int i = 0; i < count && !taken; ++i)
                {
                    SiteInterface* site = SiteInterfaceManager::sm_inst.getInterface(i);
                    if (!site)
                        continue;
                    SmartPointer<HandHistory> parser = site->getHandHistory();
                    if (!parser)
                    {
                        logMessage("ImportManual", "Unable to get hand history from " + site->getSiteName());
                        continue;
                    }
                    sm_status = 6;
                    if (!parser->supportsHistory(currentPath, text))
                        continue;
                    parser->setFileName(currentPath);
                    parser->initFile(readPath);
                    SmartPointer<HandHistoryFeeder> feeder = site->getHandHistoryFeeder();
                    if (!feeder)
                    {
                        logMessage("ImportManual", "Unable to get hand history feeder from " + site->getSiteName());
                        continue;
                    }
                    sm_status = 7;
                    wxString loadError;
                    if (!feeder->loadFile(readPath, true, loadError))
                    {
                        S::error(parser->getSiteName(), "Unable to load file.  Reason: " + loadError, wxString());
                        std::lock_guard<std::recursive_mutex> guard(owner->lock);
                        ++errorsTotal;
                        continue;
                    }
                    sm_status = 8;
                    currentFeeder = feeder;
                    currentParser = parser;
                    // What the builder kept from the previous file (lines outside a hand,
                    // a refused hand's text) must not become this file's hand text.
                    builder->reset(false, true, true, true);
                    catcher.connect(parser.get());
                    builder->listenTo(parser.get(), false, true);
                    writer->listenTo(builder.get(), parser.get(), wxString(), wxString());
                    taken = true;
                }
                if (!taken && diskFile)
                {
                    S::error(wxString(), "\tUnrecognized file format: " + wxFileName(currentPath).GetFullName(),
                             currentPath);
                    std::lock_guard<std::recursive_mutex> guard(owner->lock);
                    ++unrecognisedTotal;
                }
                lastReadKB = 0;
                waitingForFlush = false;
            }
        }
        catch (const std::exception& e)
        {
            S::error(wxString(), wxString("Fatal Exception: ") + wxString::FromUTF8(e.what()), wxString());
            endWriter = false;
        }
        catch (...)
        {
            S::error(wxString(), "Fatal Exception: Unknown exception occurred.", wxString());
            endWriter = false;
        }

        if (endWriter)
        {
            sm_status = 18;
            wxString endError;
            if (!writer->processEnd(writer, endError))
                S::error(parserSite(), "\t\tUnable to import file. Reason: " + endError, wxString());
            // The end stores the last batches and may still refuse hands: their outcomes
            // count before the summary line.
            takeRemainingResults(*writer, builder, lastReadKB);
            sm_status = 19;
        }
        currentFeeder.release();
        currentParser.release();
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
        if (wxFileExists(temporaryFiles[i]))
            wxRemoveFile(temporaryFiles[i]);
    }
    extractor.clear();
    if (!totalsPosted)
        updateInfo();
    S::notify(StatusEvent::END);
    S::notify(StatusEvent::PERCENT, 100);
    sm_status = 22;
    status(StatusEvent::NOTICE, ending == Ending::complete ? "Import Complete!" : "Import Interrupted!");
    S::flush();
    sm_status = 23;
    if (services().startNotes)
        services().startNotes();
    sm_status = 24;
    std::lock_guard<std::recursive_mutex> guard(owner->lock);
    runEnded = vnxGetTime();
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
