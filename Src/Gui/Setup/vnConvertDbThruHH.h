#pragma once

#include <atomic>
#include <functional>

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Core/ThreadPool.h"
#include "Gui/Setup/vnSetupItemBase.h"

class Connection;
class vnConvertDatabaseThread;

// The setup item every database conversion derives from. A converter exports each chosen
// source database into ordinary hand-history and tournament-summary files in one
// temporary folder; the manual import then reads them into the chosen database of the
// program with the normal parsers, the notes the converter collected are stored through
// the notes manager, and the folder is removed.
class vnSetupItemConvertDbThruHH : public vnSetupItemBase
{
public:
    // One exported note: its kind ("P", "CH", "TH", "H", "S", "T"), the tab-separated
    // fields that name its subject, and its text.
    struct note_info
    {
        wxString type;
        wxString key;
        wxString text;
    };

    // Whether the receiving database's server has room for that many bytes.
    using DiskCheckFn = std::function<bool(const wxString& database, unsigned long long required)>;

    vnSetupItemConvertDbThruHH(bool firstRun, const wxString& title, const wxString& description, int databaseTypes,
                               bool runTourneyDetect);
    ~vnSetupItemConvertDbThruHH() override;

    bool shouldDisplay() override { return true; }
    vnSetupConfigBase* getConfiguration(wxWindow* parent) override;
    void applyConfiguration(vnSetupConfigBase* page) override;
    void start() override;
    bool completed() override;
    int requestCancel() override;
    bool cancelCompleted() override;

    // Exports one source database (on the worker's thread): writes its hands and
    // summaries into files in the folder whose names do not repeat across the databases
    // of one run, lists their paths, adds its notes, raises the two totals, and returns
    // early when testDelete() turns true.
    virtual void extractHandFiles(const wxString& database, SmartPointer<Connection> connection,
                                  const wxString& folder, Array<wxString>& handFiles,
                                  Array<wxString>& summaryFiles, Array<note_info>& notes, int& totalHands,
                                  int& totalSummaries) = 0;

    // True when the run is being cancelled, or when no worker runs.
    bool testDelete();
    void update();

    // The import-status handlers; GUI thread.
    void notifyHandCount(int count);
    void notifyDuplicateCount(int count);
    void notifyPercentChange(int percent);
    void notifyTourneySummary(wxString a, wxString b, wxString c, int number);
    void notifyError(wxString a, wxString b, wxString c);
    void notifyWarning(wxString a, wxString b, wxString c);
    void notifyBeginTourneyDetect();
    void notifyBeginDBMaint();

    // Replaces the free-space check of the receiving database; returns the one replaced.
    // An empty function puts back the connection manager's.
    static DiskCheckFn setDiskCheck(DiskCheckFn check);
    // The cached kind mask of the default server (0: not probed).
    static int cachedTypes();

    bool hasWorker() const { return worker.load() != nullptr; }
    int getExistingTypes() const { return existingTypes; }
    int getDatabaseTypes() const { return databaseTypes; }

    // The configuration the page gave (tests set it directly).
    wxString server;
    wxString user;
    wxString password;
    int port = 0;
    Array<wxString> databases;
    wxString importDatabase;
    bool runTourneyDetect;

protected:
    bool firstRun;
    int existingTypes = 0;
    int databaseTypes;

private:
    friend class vnConvertDatabaseThread;

    int phase = 0;
    int handCount = 0;
    int duplicateCount = 0;
    int percent = 0;
    int summaryCount = 0;
    SlotContainer slots;
    std::atomic<vnConvertDatabaseThread*> worker{nullptr};
    // The worker's totals, for the progress text (GUI thread reads them).
    std::atomic<int> runHands{0};
    std::atomic<int> runSummaries{0};
};

// The worker of a conversion, run by the thread pool.
class vnConvertDatabaseThread : public ThreadInterface
{
public:
    explicit vnConvertDatabaseThread(vnSetupItemConvertDbThruHH* item);
    ~vnConvertDatabaseThread() override;

    void entry() override;

    int totalHands = 0;
    int totalSummaries = 0;

private:
    void storeNotes(const Array<vnSetupItemConvertDbThruHH::note_info>& notes, const wxString& database);

    vnSetupItemConvertDbThruHH* item;
};
