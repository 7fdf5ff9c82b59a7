#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"

class Connection;
class HandHistory;
class HandHistoryDatabase;
class HandHistoryDatabaseImport;
class HandHistoryFeeder;
class ImportManualJob;
class ImportManualWorkers;
class Mail;
class MailBox;
class ZipExtractor;

// The markers parsers put in front of a warning about a whole file: "{FILE}" for one that
// makes every hand of the file fail, "{FILENONCRIT}" for one that does not. Either is
// reported once per file.
extern const wxString vnFileWarningMarker;
extern const wxString vnFileWarningNonCriticalMarker;

// The one controller of import from disk: it starts a run on a feeder thread of its own,
// refuses a second run while one is active, and stops it on request. Other tasks (database
// conversion, site configuration) use it as a service: they set both database names,
// start a file import without confirmation, and poll `running` until it drops to 0, which
// happens only once the run's output is complete.
//
// Locks: `lock` is recursive; the feeder takes it for each change of its detection queue,
// never while a tournament is re-imported or detected.
class ImportManual
{
public:
    class ImportManualFeeder;

    // One tournament waiting in a run's detection queue.
    struct detect_info
    {
        wxString siteName;
        int32_t siteId = 0;
        wxString tourneyNo;
        wxString game;
        wxString fileName;
        bool handsStored = false;
        bool fromSummary = false;
        bool reimportSummary = false;
        wxString summaryText; // empty: the text stored with the tournament
    };

    // What a run reports to the import status log. The log lives in the same library but
    // needs its panel; without one (and in tests) the events go to the installed hook.
    struct StatusEvent
    {
        enum Kind
        {
            INFO = 1,
            WHISPER,
            WARNING,           // site, message, hand
            ERROR_LINE,        // site, message, hand
            TOURNEY_SUMMARY,   // the summary notification among the lines
            FLUSH,
            BEGIN_MANUAL,
            BEGIN_EMAIL,
            END,
            BEGIN_TOURNEY_DETECT,
            PERCENT,           // number
            HAND_COUNT,        // number
            SUMMARY_COUNT,     // number
            DUPLICATE_COUNT,   // number
            NOTICE             // the completion notice ("Import Complete!")
        };
        Kind kind = INFO;
        wxString site;
        wxString message;
        wxString hand;
        int number = 0;
    };
    using StatusHook = std::function<void(const StatusEvent& event)>;
    // Installs the receiver of every status event (empty: the import status log and the
    // notification popup); returns the one it replaces. Any thread.
    static StatusHook setStatusHook(StatusHook hook);
    static void postStatus(const StatusEvent& event);

    // Parts of the program that a run uses and that may not be part of this build. An
    // empty member does the least that keeps a run going (written beside it) and logs
    // once under "ImportManual" that the part is not available.
    struct Services
    {
        // The automatic-notes thread: stopped at a run's start, started at its end.
        // Default: nothing.
        std::function<void()> stopNotes;
        std::function<void()> startNotes;
        // The add-on apps are told that a manual import started or stopped. Default:
        // nothing.
        std::function<void()> appsImportStarted;
        std::function<void()> appsImportStopped;
        // Cloud upload of each stored hand (text, site id) and the flush after each
        // file. Default: nothing.
        std::function<void(const wxString& text, int siteId)> cloudPush;
        std::function<void()> cloudFlush;
        // Empties the tournament equity caches after a stored summary. Default: nothing.
        std::function<void()> clearEquityCache;
        // Detects one tournament on the connection: (connection, site id, tournament
        // number, source file name, save type, save positions and prizes, allow a new
        // table type, message out) -> result text, empty on success with the detected
        // description in the message. Installed by tournament detection at start.
        std::function<wxString(const SmartPointer<Connection>& connection, int siteId, const wxString& tourneyNo,
                               const wxString& fileName, bool saveType, bool savePositions, bool allowNewType,
                               wxString& message)>
            detectTourney;
        // The description of a tournament table type. Default: read from
        // tourney_table_type on the connection.
        std::function<wxString(const SmartPointer<Connection>& connection, int tableTypeId)> tableTypeDesc;
    };
    // The installed services; fill in what exists before the first run.
    static Services& services();

    // Seconds as the feeder measures its 3-second progress interval (default: the
    // profiler's clock); tests install their own. Returns the one it replaces.
    using Clock = std::function<double()>;
    static Clock setClock(Clock clock);
    static double now();

    static ImportManual m_inst;
    // The feeder's stage marker (see ImportManualFeeder.cpp), 0 at start.
    static std::atomic<int> sm_status;

    ImportManual();
    ~ImportManual();
    ImportManual(const ImportManual&) = delete;
    ImportManual& operator=(const ImportManual&) = delete;

    // Asks "Import Confirmation ..." (opt-out allowed, answering OK). Returns the answer.
    int confirm();
    // Starts importing the files (4) or returns the user's other answer to the
    // confirmation. Throws Exception "Manual import is already running." or "There are
    // no files to import." after the confirmation and before any announcement.
    int startImportingFiles(const Array<wxString>* files, bool askConfirmation, bool detectTournaments);
    // Lists the directory (recursively when asked) and starts importing its files with
    // detection on.
    int startImportingDirectory(const wxString& directory, bool recursive, bool askConfirmation);
    // Asks "Import Confirmation ..." and starts importing the chosen messages of the
    // connected mailbox (numbers as the mailbox counts them), each section of each message
    // as a file of its own; with `remove` each message whose sections are all done is
    // deleted on the server. Returns the answer; throws Exception "Manual import is
    // already running." while a run is active.
    int startImportingEmails(const SmartPointer<MailBox>& box, const Array<int>& messages, bool remove);
    // Asks the run to stop; true when tournaments wait for detection and detection is on.
    bool stopImport();
    bool isRunning();
    // Puts a message whose long lines a mail program wrapped back together, before it is
    // split into sections: false when nothing was joined (the text may still have lost the
    // soft line breaks of a "format=flowed" message). Quoted-printable messages are left
    // alone.
    static bool repairSplitEmail(wxString& text);
    void getImportDatabases(wxString* played, wxString* observed);
    void setImportDatabases(const wxString& played, const wxString& observed);

    // Tells the add-on apps and the status log that a run begins (BEGIN_MANUAL or
    // BEGIN_EMAIL) and marks it running.
    void announceRun(StatusEvent::Kind begin);
    // Makes the run's feeder thread, asking an earlier one to end; throws when the thread
    // cannot be made (the run is then back to idle).
    void runFeeder(const Array<wxString>& list, bool detect);

    // ---- State shared with the feeder thread ---------------------------------------------
    ImportManualFeeder* feederThread = nullptr;
    std::atomic<int> running{0};
    std::atomic<int> stopRequested{0};
    std::atomic<int> stopDetection{0};
    std::recursive_mutex lock;
    wxString playedDatabase;
    wxString observedDatabase;
    int startTime = 0;
    bool detectTournaments = true;
    // ---- An e-mail run: written by its start before the thread runs, then only by the
    // feeder thread.
    SmartPointer<MailBox> mailBox;
    wxString mailSubject;
    std::unique_ptr<Mail> currentMail;
    int nextSection = 0;
    Array<int> messageQueue;
    bool removeFromServer = false;
};

// The thread of one manual import run: it extracts the chosen archives, opens one run of
// the import writer, then feeds each file through the parser of the site that recognises
// it, reporting progress, errors and a summary in the import status log. At the end it
// re-imports summaries that came before their tournament and runs tournament detection.
// The thread object deletes itself when its body returns.
class ImportManual::ImportManualFeeder
{
public:
    ImportManualFeeder(ImportManual* owner, const Array<wxString>& list, bool detect);
    ~ImportManualFeeder();
    ImportManualFeeder(const ImportManualFeeder&) = delete;
    ImportManualFeeder& operator=(const ImportManualFeeder&) = delete;

    // Runs the body on a detached thread that deletes this object at its end; false
    // when the thread could not be made (the object is left to the caller).
    bool run();
    // Asks the thread to end at its next cycle, without a summary or detection.
    void requestDelete();
    bool isAlive() const { return m_alive.load(); }

    // The thread body; returns 0.
    int Entry();

    // ---- Reports ------------------------------------------------------------------------
    void stopProcess(bool interrupted);
    void updateInfo();
    void warn(wxString text, const SmartPointer<HandHistoryDatabase>& builder);
    // Whether a warning about the whole current file is new for the file (it is then
    // remembered); true without a current file.
    bool fileWarningIsNew(const wxString& text);
    void err(wxString text, const SmartPointer<HandHistoryDatabase>& builder);
    // "\t\t+ Complete (...)" of the current file's counts.
    wxString fileLine() const;
    // A count with its noun: "1 hand", "1,234 hands".
    static wxString countText(int count, const wxString& one, const wxString& many);
    // The run's summary line; files that no site recognised, or that are never read, are
    // counted in it so that a run of unreadable files does not read as a success.
    static wxString summaryLine(bool interrupted, int fileCount, int filesTaken, int hands, int summaries, int errors,
                                int duplicates, int unrecognised = 0);

    // The next section of the controller's mailbox as a temporary file, or false when this
    // cycle ends without input (a message finished, skipped or failed).
    bool nextEmailInput(wxString& path);
    // The message after the current one is downloaded on a thread of its own while the
    // current message's sections are imported; it is taken, reported and backed up in its
    // turn as if it were downloaded then. Nothing else uses the mailbox while a download
    // runs: settleMailDownload waits until it has ended (its result is kept for its turn),
    // endMailDownload also drops it.
    struct MailDownload;
    void startMailDownload(int number);
    void settleMailDownload();
    void endMailDownload();

    // The chosen archives are unpacked one at a time, when the files before them are done:
    // the folder of the archive before goes first, then the next archive's files join
    // `files` (its problems reported as errors). False when no archive was left; the
    // folder before is gone all the same.
    bool takeNextArchive(ZipExtractor& extractor);

    // ---- Tournament detection -----------------------------------------------------------
    void addTourneyToDetectQueue(const detect_info& info);
    void registerSummaryForReimport(const SmartPointer<HandHistoryDatabase>& builder);
    void drainDetectQueue();
    void processDetect(SmartPointer<Connection>& connection, const detect_info& info);
    // `fileName` is the file the summary came from: what goes wrong while its text is read
    // again is reported naming it and the tournament.
    void postProcessSummary(SmartPointer<Connection>& connection, const wxString& tourneyNo, int siteId,
                            bool reimportSummary, bool& retained, int& retainedTypeId, wxString summaryText,
                            const wxString& fileName = wxString());
    int detectQueueSize() const { return detectQueue.getCount(); }

    // ---- Members ------------------------------------------------------------------------
    int lastPercent = 0;
    ImportManual* owner = nullptr;
    Array<wxString> files;
    Array<wxString> archives;
    int archivesTaken = 0;
    // Mail files and RAR archives: named in the run's report, never read.
    Array<wxString> leftOut;
    bool leftOutReported = false;
    int filesTaken = 0;
    int unrecognisedTotal = 0;
    int handsTotal = 0, handsFile = 0;
    int errorsTotal = 0, errorsFile = 0;
    int duplicatesTotal = 0, duplicatesFile = 0;
    int summariesTotal = 0, summariesFile = 0;
    int64_t runStarted = 0, runEnded = 0, fileStarted = 0;
    int64_t totalKB = 0, doneKB = 0;
    SmartPointer<HandHistory> currentParser;
    SmartPointer<HandHistoryFeeder> currentFeeder;
    // The name of the file from disk being read, so that its errors and warnings say whose
    // they are in the error list too; empty for mail sections and summaries read again.
    wxString currentFileName;
    Array<detect_info> detectQueue;
    bool detectEnabled = true;
    // The file whose records the writer takes now, read by a worker of the run; the files
    // after it that the workers read ahead, in the order they come.
    std::shared_ptr<ImportManualJob> currentJob;
    std::deque<std::shared_ptr<ImportManualJob>> readAhead;
    std::unique_ptr<ImportManualWorkers> workers;
    // The read position, in KB, of the last record of the current file the writer took.
    int64_t currentKB = 0;

private:
    // Hands the next disk files to the workers until as many are read ahead as there are
    // workers.
    void fillReadAhead();
    // Ends the workers; the spreadsheets converted for files never reached join the run's
    // temporary files.
    void endWorkers(Array<wxString>& temporaryFiles);
    // Acts on one result of the writer (any code but 1) for the current file; false after
    // a statistics cache failure, which ends the run.
    bool takeResult(int code, const wxString& error, const SmartPointer<HandHistoryDatabase>& builder,
                    int64_t growth);
    // Takes the writer's results until it holds nothing unreported, so that a stopped
    // run counts the hands its end still stores.
    void takeRemainingResults(HandHistoryDatabaseImport& writer, const SmartPointer<HandHistoryDatabase>& builder,
                              int64_t& lastReadKB);
    // The site name of the current parser, or empty.
    wxString parserSite() const;
    // Where a message of the current file comes from: the feeder's position and the file's
    // name, "(Line #12, file a.txt)", or "(file a.txt)" when the message names its line.
    wxString progressText() const;
    bool deleteRequested() const { return m_deleteRequested.load() != 0; }

    std::atomic<int> m_deleteRequested{0};
    std::atomic<bool> m_alive{false};
    std::unique_ptr<MailDownload> m_nextMail;
};
