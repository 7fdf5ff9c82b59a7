#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

class Connection;
class HandHistory;
class HandHistoryDatabaseImport;
class HandHistoryFeeder;
class SiteInterface;

// The base of every site's importer for automatic import while the user plays.
//
// A site's subclass knows where its client writes hand histories and how to watch them
// (load, stop, getNewFeeders, getHandHistory). The base holds what every site shares: the
// open feeders, each with its parser, hand record builder and import writer; the
// processing round the automatic-import worker calls (process); the start and end of a
// run with the offer of tournament detection at the end; the tournament-detection queue;
// and the memory feeder through which single hands handed over as text are imported.
//
// Threads: start (and through it load) runs on the thread that starts the site, the GUI
// thread; process and end run on the automatic-import worker only; isRunning on any
// thread; processSingleHandHistory on an add-on app's request thread or on the worker.
// The memory feeder's text is the one thing those two share: loading text into it and
// the round's reading of it are serialised by m_memoryLock.
//
// This library sits below import control, the HUD, tournament detection and the cloud:
// what the base needs of them goes through the Services record, which import control
// fills at start-up. An empty member does nothing (or what is written beside it).
class AutoImporter
{
public:
    // A tournament waiting for detection.
    struct detect_info
    {
        wxString siteName;
        int32_t siteId = 0;
        wxString tourneyNo;
        wxString game;
        wxString fileName;
        wxDateTime queuedAt;
    };

    // One open feeder with what reads it.
    struct feeder_info
    {
        SmartPointer<HandHistoryFeeder> feeder;
        SmartPointer<HandHistory> parser;
        SmartPointer<HandHistoryDatabase> builder;
        SmartPointer<HandHistoryDatabaseImport> writer;
    };

    // The kind of a site importer's message: 0 information, anything else an error.
    enum status_type_e
    {
        STATUS_INFO = 0,
        STATUS_ERROR = 1,
        STATUS_WARNING = 2
    };

    // What the importers report to the import status log.
    struct StatusEvent
    {
        enum Kind
        {
            INFO = 1,      // message
            WHISPER,       // message
            WARNING,       // site, message, hand, flags
            ERROR_LINE,    // site, message, hand, flags
            HAND,          // site, hand number, game, game type, table, date
            DUPLICATE,     // site, hand number, game, game type, table, date
            TOURNEY_SUMMARY,
            BEGIN_AUTO,
            END,
            UPDATE
        };
        Kind kind = INFO;
        wxString site;
        wxString message;
        wxString hand;
        unsigned flags = 0;
        // HAND and DUPLICATE: the hand's number, game, game type and table.
        wxString handNo, game, gameType, table;
        wxDateTime date;
    };
    // The report-once flag of WARNING and ERROR_LINE.
    static constexpr unsigned REPORT_ONCE = 2;

    // Parts of the program the importers call; see the class comment.
    struct Services
    {
        // Every status event. Default: dropped.
        std::function<void(const StatusEvent& event)> status;
        // Whether automatic import is stopped; a round ends its feeding at once then.
        // Default: false.
        std::function<bool()> importStopped;
        // Hands that arrived while the site was not importing: every waiting hand of the
        // site goes to the sink (and is archived). Default: nothing.
        std::function<void(int siteId, const std::function<void(const wxString& hand)>& sink)> processWaitingFiles;
        // Asks the import page to stop importing (with the flag). Default: nothing.
        std::function<void(bool flag)> stopImporting;
        // The HUD's hand manager: (hand, 0 imported, 1 observed, 2 duplicate). Default:
        // nothing.
        std::function<void(const HandHistoryDatabase::hand_info& hand, int status)> handImported;
        // Cloud upload of a stored hand (text, site id). Default: nothing.
        std::function<void(const wxString& text, int siteId)> cloudPush;
        // Empties the tournament equity caches after a stored summary. Default: nothing.
        std::function<void()> clearEquityCache;
        // Queues a tournament for the shared detection thread (site id, number, file).
        // Default: nothing.
        std::function<void(int siteId, const wxString& tourneyNo, const wxString& fileName)> detectThreadQueue;
        // Detects one tournament at once on the connection (connection, site id, number,
        // source file, message out) -> result text. Default: nothing detected.
        std::function<wxString(const SmartPointer<Connection>& connection, int siteId, const wxString& tourneyNo,
                               const wxString& fileName, wxString& message)>
            detectTourney;
        // A new connection to the named database; null with the reason on failure.
        // Default: the connection manager's.
        std::function<SmartPointer<Connection>(const wxString& database, wxString& error)> openConnection;
        // The main window's HUD menu (importing, running). Default: nothing.
        std::function<void(bool importing, bool running)> updateHudMenu;
        // The local date and time; tests install their own clock. Default: now.
        std::function<wxDateTime()> now;
        // The site's display name for messages. Default: the lookup tables'.
        std::function<wxString(int siteId)> siteDisplayName;
    };
    static Services& services();

    AutoImporter();
    virtual ~AutoImporter();
    AutoImporter(const AutoImporter&) = delete;
    AutoImporter& operator=(const AutoImporter&) = delete;

    // A new feeder of Open Hand History files.
    virtual SmartPointer<HandHistoryFeeder> getStandardHandHistoryFeeder();
    // Loads the site, lists every file of its watched folders and stops it again; empty
    // with the reason in the error text on failure.
    virtual Array<wxString> getFileNames(wxString& error) = 0;
    // Starts watching the site's folders; false with the reason when the site cannot be
    // imported.
    virtual bool load(wxString& error) = 0;
    // Stops watching and releases what load set up. Cannot fail.
    virtual void stop() = 0;
    // Appends one loaded feeder for every new or grown file since the previous call.
    virtual void getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders) = 0;
    // A new parser of the site.
    virtual SmartPointer<HandHistory> getHandHistory() = 0;

    // Begins a run into the two databases; the result of load.
    bool start(const wxString& playedDatabaseName, const wxString& observedDatabaseName, wxString& error);
    // With index -1 ends the whole run (offering detection), otherwise only that feeder's
    // writer. Returns whether old files were ignored at the start.
    bool end(int siteId, int feederIndex);
    // One processing round; adds the round's stored hands, errors and duplicates.
    void process(int& imported, int& errors, int& duplicates);
    bool isRunning() const;
    // Appends one hand to the memory feeder. Before the feeder exists (the first round has
    // not set it up yet) the hand goes to keepForLater, under the same lock as the set-up,
    // so that the set-up's read of the waiting hands finds it; false then.
    bool processSingleHandHistory(const wxString& handText,
                                  const std::function<void(const wxString&)>& keepForLater = {});
    void addMessage(const wxString& text, status_type_e kind);
    void addMonitorMessage(const wxString& siteName, int fileCount, int ignoredCount);
    // Asks about nested or duplicate folders of the list and removes the ones the user
    // gives up; false (with the reason) when the user cancels or a removal fails.
    bool validateDirectories(SiteInterface* site, Array<wxString>& folders, wxString& error);
    static void notifyErr(feeder_info& entry, const wxString& prefix, wxString reason, const wxString& handText);

    // Tournament detection.
    void appendDetectQueueIfUnique(detect_info& info, Array<detect_info>* list);
    void processDetectQueue();
    void processDetect(const detect_info& info);

    // ---- Members ------------------------------------------------------------------------
    int nextFeeder = 0;
    Array<detect_info> detectQueue;
    Array<wxString> detectedTourneys;
    Array<feeder_info> feeders;
    wxString playedDatabase;
    wxString observedDatabase;
    std::atomic<int> running{0};
    bool quiet = false;
    bool oldFilesIgnored = false;

    // Posts one status event through the services.
    static void postStatus(const StatusEvent& event);
    static wxDateTime now();

protected:
    // ---- Folder watching, shared by the sites that follow files in folders ------------------
    // Watches each folder and its sub-folders for the patterns. A folder that cannot be
    // watched leaves "Unable to monitor <site> directory: <folder>" in the error text and
    // the others go on; false with "<site>: No Directories to Monitor" when none could be.
    bool watchFolders(const wxString& site, const Array<wxString>& folders, const Array<wxString>& patterns,
                      wxString& error);
    // The patterns of a watch and the two words of its messages: a site whose message of
    // an unwatchable folder names it differently ("Unable to monitor Party directory: ")
    // from its other messages ("partypoker: No Directories to Monitor").
    struct WatchRules
    {
        wxString monitorWord;         // "Unable to monitor <word> directory: <folder>"
        wxString siteName;            // "<site>: No Directories to Monitor"
        Array<wxString> inclusions;   // added to each watch in this order
        Array<wxString> exclusions;   // then these, in this order
    };
    // As above, with the rules' patterns and words.
    bool watchFolders(const WatchRules& rules, const Array<wxString>& folders, wxString& error);
    // Ends every watch.
    void stopWatching();
    // The first call after construction: every file ready for import, the count (and the
    // old files skipped) reported when `report`; later calls: the files changed since.
    Array<wxString> takeNewFiles(const wxString& site, bool report);
    // Loads the site's feeder for each file, appending the ones that load; each file gets
    // its "<site>: Loading hand history file: " or "... Unable to load ..." line.
    void loadFeeders(SiteInterface* siteInterface, const wxString& site, const Array<wxString>& files,
                     Array<SmartPointer<HandHistoryFeeder>>& list);
    // Every file of the watched folders, from a load and stop of its own.
    Array<wxString> listWatchedFiles(wxString& error);

    Array<int> m_watchIds;
    bool m_firstPass = true;

    // Whether entry 0 of `feeders` is the memory feeder.
    bool m_memoryFirst = false;
    // Guards the memory feeder, its text and its place in `feeders`.
    std::recursive_mutex m_memoryLock;
    SmartPointer<HandHistoryFeeder> m_memoryFeeder;

private:
    void collectFeeders();
    void feedCurrent(bool& stopRequested, int& imported, int& errors, int& duplicates);
    // Reacts to one result of the writer; false when import must stop.
    bool takeResult(feeder_info& entry, int code, const wxString& error, int& imported, int& errors,
                    int& duplicates);
    void reportCacheFailure(const wxString& site);
    // Waits out what is left of the pause after a reported hand.
    void pace();
    std::chrono::steady_clock::time_point m_lastPace;
    bool entryIsMemory(int index) const;
};
