/*
 * Converts databases by writing their hands and tournament summaries to temporary files and
 * feeding these to the manual importer; notes are stored directly afterwards. The setup item
 * copies the page's settings, start() hands a worker to the thread pool, and entry() runs the
 * steps in order: connect, extract, check the space, import, store notes, remove the files.
 * Meanwhile the import status signals reach the item, whose update() turns them into progress
 * text. The item's worker pointer tells whether a conversion is running: start() sets it and the
 * worker's destructor clears it. The worker uses the item throughout, so the item has to outlive
 * it.
 */
#include "Gui/Setup/vnConvertDbThruHH.h"

#include <ctime>
#include <memory>
#include <mutex>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "Core/Exception.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "Database/PostgresConnection.h"
#include "Gui/Setup/ConvertDatabaseList.h"
#include "Gui/Setup/vnConvertDatabasePage.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Import/ImportManual.h"
#include "Import/ImportStatus.h"
#include "Notes/NotesManager.h"

namespace
{
const char* const kWorker = "vnConvertDatabaseThread";

// The kinds found on the default server, shared by every converter item (0: not probed).
std::atomic<int> g_cachedTypes{0};
// The percentage last written to the details; throttles the tournament-detection lines.
int g_recordedPercent = 0;

// Guards g_diskCheck, which setDiskCheck() may replace while a worker wants to read it.
std::mutex g_diskCheckLock;
vnSetupItemConvertDbThruHH::DiskCheckFn g_diskCheck;

bool diskSpaceFor(const wxString& database, unsigned long long required)
{
    vnSetupItemConvertDbThruHH::DiskCheckFn check;
    {
        // The function is copied under the lock and called after it is released. A check that
        // takes long, or that calls setDiskCheck() itself, thus doesn't block on this mutex.
        std::lock_guard<std::mutex> guard(g_diskCheckLock);
        check = g_diskCheck;
    }
    if (check)
        return check(database, required);
    return ConnectionManager::inst()->checkDiskSpace(database, required);
}

bool manualImportRunning()
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // Anything but 0 counts as running. The worker polls this to wait for the import, and
    // requestCancel() uses it to decide how to cancel.
    return ImportManual::m_inst.running.load() != 0;
}

wxString number(int n)
{
    return wxFormatNumber(n, 0, true);
}

int toInt(const wxString& text)
{
    long value = 0;
    // Only text that is a number as a whole counts: "12" gives 12, while "12x" and empty text give
    // 0.
    return text.ToLong(&value, 10) ? static_cast<int>(value) : 0;
}

// Deletes the files and then the folder (which goes only when nothing else is left in it).
void removeExport(const Array<wxString>& files, const wxString& folder)
{
    for (int i = 0; i < files.getCount(); ++i)
    {
        // Files that are already gone are passed over, so this can run whatever the import did
        // with them.
        if (wxFileExists(files[i]))
            wxRemoveFile(files[i]);
    }
    if (!folder.empty() && wxDirExists(folder))
        wxRmdir(folder);
}
} // namespace

vnSetupItemConvertDbThruHH::vnSetupItemConvertDbThruHH(bool firstRun_, const wxString& title,
                                                       const wxString& description, int databaseTypes_,
                                                       bool runTourneyDetect_)
    : vnSetupItemBase(title, description)
    , runTourneyDetect(runTourneyDetect_)
    , firstRun(firstRun_)
    , databaseTypes(databaseTypes_)
{
    if (firstRun)
    {
        // Asking the server is left to the first item that finds 0; later ones reuse its answer.
        // An answer of 0 looks the same as no answer, so the next item asks again.
        if (g_cachedTypes.load() == 0)
            g_cachedTypes.store(vnDatabaseList::getExistingDatabaseTypes(
                DatabaseOptions::defaultPostgresServer(), DatabaseOptions::defaultPostgresPort(),
                DatabaseOptions::defaultPostgresUser(), DatabaseOptions::defaultPostgresPassword()));
        existingTypes = g_cachedTypes.load();
    }
}

vnSetupItemConvertDbThruHH::~vnSetupItemConvertDbThruHH()
{
    // Items created later ask the server afresh instead of relying on what was found for this set.
    g_cachedTypes.store(0);
    slots.disconnectAll();
    // The worker reports through this item: it must be gone first.
    while (worker.load())
        wxMilliSleep(10);
}

int vnSetupItemConvertDbThruHH::cachedTypes()
{
    return g_cachedTypes.load();
}

vnSetupItemConvertDbThruHH::DiskCheckFn vnSetupItemConvertDbThruHH::setDiskCheck(DiskCheckFn check)
{
    // The previous check is handed back, so a caller can put it back afterwards.
    std::lock_guard<std::mutex> guard(g_diskCheckLock);
    DiskCheckFn previous = g_diskCheck;
    g_diskCheck = std::move(check);
    return previous;
}

vnSetupConfigBase* vnSetupItemConvertDbThruHH::getConfiguration(wxWindow* parent)
{
    // The empty texts, the port 0 and the tab make the page start with the settings of the default
    // server.
    return new vnDatabaseConvert(parent, this, databaseTypes, wxString(), 0, wxString(), "\t", true, wxString());
}

void vnSetupItemConvertDbThruHH::applyConfiguration(vnSetupConfigBase* base)
{
    // A page of another class is ignored and the item keeps its settings.
    auto* page = dynamic_cast<vnDatabaseConvert*>(base);
    if (!page)
        return;
    // Everything is copied out of the page, so the worker later needs none of its controls.
    server = page->server;
    user = page->user;
    password = page->password;
    port = page->port;
    databases = page->getDatabases();
    importDatabase = page->getImportDatabase();
    runTourneyDetect = page->runTourneyDetect;
    const int n = databases.getCount();
    const wxString count = n == 1 ? wxString("1 database") : wxString::Format("%d databases", n);
    updateProgress(-1, "Waiting to convert " + count + ".", true);
}

void vnSetupItemConvertDbThruHH::start()
{
    // While a worker exists, a second start does nothing.
    if (worker.load())
        return;
    auto* created = new vnConvertDatabaseThread(this);
    // The pointer is set before the thread starts. A worker that ended quickly would clear it in
    // its destructor, and storing it afterwards would leave a pointer to a deleted object, so
    // completed() would never turn true.
    worker.store(created);
    runHands = 0;
    runSummaries = 0;
    // Connections left from an earlier run are cut first; otherwise each signal would arrive
    // twice.
    slots.disconnectAll();
    // Without an import status object the conversion still runs, only without the notifications
    // connected here.
    if (vnImportStatus* status = vnImportStatus::inst())
    {
        using Self = vnSetupItemConvertDbThruHH;
        slots.addSlot(status->signal_hand_count.connect(
            new Slot_1_MemFunc<Self, int>(&status->signal_hand_count, this, &Self::notifyHandCount)));
        slots.addSlot(status->signal_duplicate_count.connect(
            new Slot_1_MemFunc<Self, int>(&status->signal_duplicate_count, this, &Self::notifyDuplicateCount)));
        slots.addSlot(status->signal_percent_change.connect(
            new Slot_1_MemFunc<Self, int>(&status->signal_percent_change, this, &Self::notifyPercentChange)));
        slots.addSlot(status->signal_tourney_summary_detail.connect(
            new Slot_4_MemFunc<Self, wxString, wxString, wxString, int>(&status->signal_tourney_summary_detail,
                                                                        this, &Self::notifyTourneySummary)));
        slots.addSlot(status->signal_error.connect(new Slot_3_MemFunc<Self, wxString, wxString, wxString>(
            &status->signal_error, this, &Self::notifyError)));
        slots.addSlot(status->signal_warning.connect(new Slot_3_MemFunc<Self, wxString, wxString, wxString>(
            &status->signal_warning, this, &Self::notifyWarning)));
        slots.addSlot(status->signal_begin_tourney_detect.connect(
            new Slot_0_MemFunc<Self>(&status->signal_begin_tourney_detect, this, &Self::notifyBeginTourneyDetect)));
        slots.addSlot(status->signal_begin_db_maint.connect(
            new Slot_0_MemFunc<Self>(&status->signal_begin_db_maint, this, &Self::notifyBeginDBMaint)));
    }
    // The counters and the phase are reset before the thread starts, so no signal of the new run
    // is added to old numbers.
    summaryCount = 0;
    handCount = 0;
    duplicateCount = 0;
    phase = 0;
    // From here on the smart pointer owns the worker and it may be deleted at any moment, so
    // created must not be used after this call.
    ThreadPool::sm_inst.start(SmartPointer<ThreadInterface>(created));
}

bool vnSetupItemConvertDbThruHH::completed()
{
    return worker.load() == nullptr;
}

bool vnSetupItemConvertDbThruHH::cancelCompleted()
{
    return worker.load() == nullptr;
}

bool vnSetupItemConvertDbThruHH::testDelete()
{
    vnConvertDatabaseThread* running = worker.load();
    // With no worker the answer is true as well, so it means "don't go on" and not necessarily
    // that someone cancelled.
    return !running || running->testDelete();
}

// Returns 0 when no worker is left, 1 when the import was told to stop but the worker is still
// finishing, and 2 when the user chose to continue. After a 1 the caller has to watch
// cancelCompleted().
int vnSetupItemConvertDbThruHH::requestCancel()
{
    vnConvertDatabaseThread* running = worker.load();
    if (!running)
    {
        slots.disconnectAll();
        return 0;
    }
    if (manualImportRunning())
    {
        const int answer = wxMessageBoxVN3(
            "Velvane is not finished importing the extracted hands.\n\nCanceling now will result in only part of "
            "the hands being transferred.\n\nAre you sure you want to cancel?",
            "Confirm Cancel", wxYES_NO | wxICON_EXCLAMATION, nullptr, false, wxNO, 0, "&OK", "&Cancel", "&Yes",
            "&No");
        if (answer != wxYES)
            return 2;
        // The worker goes on with the notes and the clean-up once the import has stopped.
        ImportManual::m_inst.stopImport();
        return 1;
    }
    running->stop();
    // The worker notices the stop only at its next test, so this waits until its destructor has
    // cleared the pointer.
    while (worker.load())
        wxMilliSleep(100);
    slots.disconnectAll();
    return 0;
}

void vnSetupItemConvertDbThruHH::notifyHandCount(int n)
{
    handCount = n;
    update();
}

void vnSetupItemConvertDbThruHH::notifyDuplicateCount(int n)
{
    duplicateCount = n;
    update();
}

void vnSetupItemConvertDbThruHH::notifyPercentChange(int n)
{
    percent = n;
    update();
}

void vnSetupItemConvertDbThruHH::notifyTourneySummary(wxString, wxString, wxString, int)
{
    // The new count appears with the next update(), which some other signal triggers.
    ++summaryCount;
}

void vnSetupItemConvertDbThruHH::notifyError(wxString a, wxString b, wxString)
{
    // Trimming removes the joining space when one of the two parts is empty.
    errorMessage((a + " " + b).Strip(wxString::both));
}

void vnSetupItemConvertDbThruHH::notifyWarning(wxString a, wxString b, wxString)
{
    warningMessage((a + " " + b).Strip(wxString::both));
}

void vnSetupItemConvertDbThruHH::notifyBeginTourneyDetect()
{
    phase = 1;
    // Detection counts its own percentage from 0. Setting it here also makes update() record the
    // opening line, since 0 is one of the values it logs unconditionally.
    percent = 0;
    update();
}

void vnSetupItemConvertDbThruHH::notifyBeginDBMaint()
{
    phase = 2;
    update();
}

void vnSetupItemConvertDbThruHH::update()
{
    // A falling percentage means that a new phase or run has begun. The mark has to fall with it,
    // or the new phase would record nothing until it passed the old value by more than 20.
    if (percent < g_recordedPercent)
        g_recordedPercent = 0;
    // A signal arriving after the worker has gone must not overwrite the final text.
    if (!worker.load())
        return;
    if (phase == 2)
    {
        updateProgress(-1, "Database maintenance please wait...", true);
    }
    else if (phase == 1)
    {
        // Of the detection's many steps only some are recorded: 0, 100 and those more than 20
        // above the last one. After 0 the next is 21 at the earliest (20 is not above 20), then
        // 42. The steps between still update the display, but return below without moving the
        // mark.
        const bool log = percent == 0 || percent == 100 || percent > g_recordedPercent + 20;
        updateProgress(percent, wxString::Format("Tournament detection: %d%%", percent), log);
        if (!log)
            return;
    }
    else
    {
        // Duplicates are hands the importer has dealt with too: 900 new ones and 100 duplicates
        // show as 1000. Without them the count would stop short of the total.
        const wxString hands = number(handCount + duplicateCount);
        const int summaries = runSummaries.load();
        const wxString text = summaries <= 0
                                  ? "Imported " + hands + " of " + number(runHands.load()) + " hands..."
                                  : "Imported " + hands + " of " + number(runHands.load()) + " hands and " +
                                        number(summaryCount) + " of " + number(summaries) +
                                        " tournament summaries...";
        updateProgress(percent, text, true);
    }
    g_recordedPercent = percent;
}

// ---- The worker ----

vnConvertDatabaseThread::vnConvertDatabaseThread(vnSetupItemConvertDbThruHH* item_)
    : item(item_)
{
}

vnConvertDatabaseThread::~vnConvertDatabaseThread()
{
    // The worker's end becomes visible here, whichever way entry() was left. completed(), start()
    // and the waiting loops all look at this pointer.
    item->worker.store(nullptr);
    item->slots.disconnectAll();
}

void vnConvertDatabaseThread::entry()
{
    _vnThreadInitialize(kWorker);
    // The local object's destructor runs on each return and also when an exception leaves entry(),
    // so the shutdown call always matches the initialisation above.
    struct Shutdown
    {
        ~Shutdown() { _vnThreadShutdown(kWorker); }
    } shutdown;

    // The run works on its own copies, so settings applied to the item later don't change a
    // conversion under way.
    const wxString server = item->server;
    const wxString user = item->user;
    const wxString password = item->password;
    const int port = item->port;
    const Array<wxString> databases = item->databases;
    const wxString importDatabase = item->importDatabase;
    const bool runTourneyDetect = item->runTourneyDetect;

    // All connections are opened before anything is written, so one unreachable database ends the
    // run with no files to remove.
    Array<SmartPointer<Connection>> connections;
    for (int i = 0; i < databases.getCount(); ++i)
    {
        if (item->testDelete())
            return;
        item->updateProgress(-1, "Getting connection to database: " + databases[i], true);
        auto* postgres = new PostgresConnection();
        // The smart pointer owns the connection; the plain pointer stays in use because connect()
        // is called on the PostgreSQL class.
        SmartPointer<Connection> connection(postgres);
        connections.add(connection);
        wxString error;
        if (!postgres->connect(databases[i], server, port, user, password, error))
        {
            logMessage(kWorker, "Unable to connect to: " + databases[i] + ".  Reason: " + error);
            item->errorMessage("Unable to connect to: " + databases[i] + ".  Reason: " + error);
            return;
        }
    }

    wxString folder = wxFileName::GetTempDir() + wxFileName::GetPathSeparator() +
                      wxString::Format("VN4Export-%08x", static_cast<unsigned int>(time(nullptr)));
    // A temporary directory that already ends in a backslash would give two in a row, which are
    // reduced to one.
    folder.Replace("\\\\", "\\");
    vnMkPath(folder);

    Array<wxString> handFiles;
    Array<wxString> summaryFiles;
    Array<vnSetupItemConvertDbThruHH::note_info> notes;
    try
    {
        for (int i = 0; i < databases.getCount(); ++i)
        {
            // Leaves the loop and not the method, because files of earlier databases may exist
            // already. The import and the notes below are skipped by their own tests, and the
            // clean-up is still reached.
            if (item->testDelete())
                break;
            item->extractHandFiles(databases[i], connections[i], folder, handFiles, summaryFiles, notes, totalHands,
                                   totalSummaries);
            // The totals are passed on after each database; update() shows them as the "of" part
            // of its text.
            item->runHands = totalHands;
            item->runSummaries = totalSummaries;
        }
    }
    catch (...)
    {
        // The exported files are the user's hands: they do not stay behind.
        for (int i = 0; i < summaryFiles.getCount(); ++i)
            handFiles.add(summaryFiles[i]);
        // The summaries were added to the same list just before, so one call removes both kinds.
        removeExport(handFiles, folder);
        throw;
    }

    // From here on one list holds everything, hand files first and summaries after them. It serves
    // both the import and the clean-up.
    for (int i = 0; i < summaryFiles.getCount(); ++i)
        handFiles.add(summaryFiles[i]);
    summaryFiles.release();

    // The estimate is 10800 per hand, so 100,000 hands ask for 1,080,000,000. The cast comes
    // before the multiplication because a 32-bit product would overflow from 198,842 hands on.
    if (!diskSpaceFor(importDatabase, static_cast<unsigned long long>(totalHands) * 10800ULL))
    {
        logMessage(kWorker, "Postgres data directory does not have enough free space");
        item->errorMessage("Postgres data directory does not have enough free space");
        item->updateProgress(100, "Free space error.", true);
        removeExport(handFiles, folder);
        wxMilliSleep(500);
        return;
    }

    if (!item->testDelete() && handFiles.getCount() > 0)
    {
        wxString played;
        wxString observed;
        // The importer is shared by the whole program, so its two target databases are saved here
        // and put back on both ways out: after a refused start and after the import has ended.
        ImportManual::m_inst.getImportDatabases(&played, &observed);
        ImportManual::m_inst.setImportDatabases(importDatabase, importDatabase);
        try
        {
            // The list is passed by address and the call returns while the import is still going
            // on. The loop below keeps the list alive, and the files in place, until the importer
            // has stopped.
            ImportManual::m_inst.startImportingFiles(&handFiles, false, runTourneyDetect);
        }
        catch (const Exception& refused)
        {
            ImportManual::m_inst.setImportDatabases(played, observed);
            logMessage(kWorker, "Exception caught: " + refused.getMessage());
            item->errorMessage(refused.getMessage());
            removeExport(handFiles, folder);
            return;
        }
        while (manualImportRunning())
            wxMilliSleep(100);
        ImportManual::m_inst.setImportDatabases(played, observed);
    }

    // Hand and session notes refer to hands, so they are stored only after the import. An import
    // stopped through requestCancel() still gets here, since that path doesn't stop the worker
    // itself.
    if (!item->testDelete() && notes.getCount() > 0)
    {
        item->updateProgress(99, "Hands imported, importing notes...", true);
        storeNotes(notes, importDatabase);
    }

    item->updateProgress(100, "Import complete.  Cleaning up...", true);
    // Reached after a cancel too, so the exported files are removed either way.
    removeExport(handFiles, folder);
    item->updateProgress(100, "Conversion complete.", true);
    if (!item->testDelete())
        wxMilliSleep(500);
}

void vnConvertDatabaseThread::storeNotes(const Array<vnSetupItemConvertDbThruHH::note_info>& notes,
                                         const wxString& database)
{
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(database, error, "vnSetupItemConvertDbThruHH", true);
    if (!connection)
        return;
    NotesManager& manager = NotesManager::m_inst;
    auto siteName = [](int site) { return SiteInterfaceManager::sm_inst.getNameFromID(site); };
    for (int i = 0; i < notes.getCount(); ++i)
    {
        const vnSetupItemConvertDbThruHH::note_info& note = notes[i];
        const wxString& key = note.key;
        // A key without a tab names nothing: empty fields, site 0.
        const bool split = key.Find('\t') != wxNOT_FOUND;
        // The parts depend on the type: "P" has the player and then the site; "CH", "TH", "H" and
        // "T" have the site first; "S" has player, site and hand. The test for a tab is needed
        // because BeforeFirst() returns the whole text when the character is missing.
        const wxString first = split ? key.BeforeFirst('\t') : wxString();
        const wxString rest = split ? key.AfterFirst('\t') : wxString();
        wxString failure;
        wxString reason;
        if (note.type == "P")
        {
            const int site = toInt(rest);
            if (!manager.setPlayerNote(connection, site, first, 0, note.text, reason))
                failure = wxString::Format("Unable to set player note for '%s' (%s)", first, siteName(site));
        }
        else if (note.type == "CH" || note.type == "TH" || note.type == "H")
        {
            const int site = toInt(first);
            bool stored = false;
            // "CH" is tried only with the flag false and "TH" only with true. A plain "H" doesn't
            // say which applies, so it tries false first and then true, and fails only when both
            // do.
            if (note.type != "TH")
                stored = manager.setHandNote(connection, site, rest, false, note.text, reason);
            if (!stored && note.type != "CH")
                stored = manager.setHandNote(connection, site, rest, true, note.text, reason);
            if (!stored)
                failure = wxString::Format("Unable to set hand note for '%s' (%s)", rest, siteName(site));
        }
        else if (note.type == "S")
        {
            // For a key of "hero", "3" and "1001" joined by tabs, first is "hero" and rest still
            // holds the last two parts. The site is read up to the next tab and the hand after the
            // last one.
            const int site = toInt(rest.BeforeFirst('\t'));
            const wxString hand = split ? key.AfterLast('\t') : wxString();
            if (!manager.setSessionNote(connection, site, hand, first, note.text, reason))
                failure = wxString::Format("Unable to set session note for session containing hand '%s' for "
                                           "player '%s' (%s)",
                                           hand, first, siteName(site));
        }
        else if (note.type == "T")
        {
            const int site = toInt(first);
            if (!manager.setTourneyNote(connection, site, rest, note.text, reason))
                failure = wxString::Format("Unable to set tournament note for '%s' (%s)", rest, siteName(site));
        }
        // A note that can't be stored is reported and the loop goes on with the next. A type that
        // matches no branch leaves failure empty and is passed over without a message.
        if (!failure.empty())
        {
            item->errorMessage(failure);
            logMessage("vnSetupItemConvertDbThruHH", "Unable to set note: " + note.text);
        }
    }
}
