#pragma once

#include <atomic>
#include <utility>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/ThreadPool.h"
#include "Gui/Setup/vnSetupItemBase.h"

class vnConfigSitesThread;

// "Configure Sites": switches automatic import on for the chosen sites, finds the hand
// histories their importers see on this computer and, unless the user declined, imports
// them all in one manual import into the chosen database, then moves the imported files
// into the processed-files folder so that automatic import does not read them again.
class vnSetupItemConfigSites : public vnSetupItemBase
{
public:
    // The files of one site: its display name and their full paths.
    using FileGroup = std::pair<wxString, Array<wxString>>;

    vnSetupItemConfigSites();
    ~vnSetupItemConfigSites() override;

    vnSetupConfigBase* getConfiguration(wxWindow* parent) override;
    void applyConfiguration(vnSetupConfigBase* page) override;
    void start() override;
    bool completed() override;
    int requestCancel() override;
    bool cancelCompleted() override;

    // The import-status handlers; GUI thread.
    void notifyHandCount(int count);
    void notifyDuplicateCount(int count);
    void notifyPercentChange(int percent);
    void notifyTourneySummary(wxString a, wxString b, wxString c, int number);
    void notifyError(wxString a, wxString b, wxString c);
    void notifyWarning(wxString a, wxString b, wxString c);
    void update();

    // The options the page gave (tests set them directly).
    bool importFiles = true;
    bool moveFiles = true;
    wxString targetDatabase;
    Array<int> enabledSites;

    const Array<FileGroup>& getFileGroups() const { return m_groups; }
    bool hasWorker() const { return m_worker.load() != nullptr; }

private:
    friend class vnConfigSitesThread;

    Array<FileGroup> m_groups;
    int m_hands = 0;
    int m_duplicates = 0;
    int m_percent = 0;
    int m_summaries = 0;
    SlotContainer m_slots;
    std::atomic<vnConfigSitesThread*> m_worker{nullptr};
};

// The worker of "Configure Sites", run by the thread pool.
class vnConfigSitesThread : public ThreadInterface
{
public:
    explicit vnConfigSitesThread(vnSetupItemConfigSites* item);
    ~vnConfigSitesThread() override;

    void entry() override;

private:
    vnSetupItemConfigSites* m_item;
};
