#pragma once

#include <mutex>
#include <vector>

#include <wx/string.h>

#include "Core/GuiThreadExecutor.h"
#include "Core/Signals.h"

class vnSetupConfigBase;
class wxWindow;

// One step of the setup assistant: its title and description, the page on which the user
// configures it, its work, and the reports the assistant follows while the work runs.
//
// Reports may be made on any thread; every signal is emitted on the GUI thread only. A
// report made on a worker is carried over through a GuiThreadExecutor, which the item
// withdraws when it is destroyed first, so no delivery reaches a gone item.
class vnSetupItemBase
{
public:
    // Carries one progress report to the GUI thread.
    class GuiUpdateProgress : public GuiThreadExecutor
    {
    public:
        GuiUpdateProgress(vnSetupItemBase* item, const wxString& message, int percent);
        void execute() override;

    private:
        std::recursive_mutex m_lock;
        vnSetupItemBase* m_item;
        wxString m_message;
        int m_percent;
    };

    // Carries one error or warning to the GUI thread.
    class GuiError : public GuiThreadExecutor
    {
    public:
        GuiError(vnSetupItemBase* item, const wxString& message, bool warning);
        void execute() override;

    private:
        std::recursive_mutex m_lock;
        vnSetupItemBase* m_item;
        wxString m_message;
        bool m_warning;
    };

    vnSetupItemBase(const wxString& title, const wxString& description);
    virtual ~vnSetupItemBase();
    vnSetupItemBase(const vnSetupItemBase&) = delete;
    vnSetupItemBase& operator=(const vnSetupItemBase&) = delete;

    // Whether the assistant lists the item at all.
    virtual bool shouldDisplay() { return true; }
    // The item's page as a new child of the parent (which owns it); null: nothing to
    // configure.
    virtual vnSetupConfigBase* getConfiguration(wxWindow* parent) = 0;
    // Reads the settings of the confirmed page.
    virtual void applyConfiguration(vnSetupConfigBase* page) = 0;
    // The user cancelled the page opened for this item alone.
    virtual void earlyCancel() {}
    // Begins the work (the assistant runs one item at a time).
    virtual void start() = 0;
    // Polled while the work runs; true ends it.
    virtual bool completed() = 0;
    // 0 stopped, 1 stopping (cancelCompleted is polled), 2 cannot stop now.
    virtual int requestCancel() = 0;
    virtual bool cancelCompleted() = 0;

    wxString getTitle() const { return m_title; }
    wxString getDescription() const { return m_description; }
    // The title on one line: each line break becomes a blank.
    wxString getTitleOneLine() const;

    // Reports progress (percent -1: unknown); any thread. A report from a worker thread
    // always reaches the slots with the log flag set.
    void updateProgress(int percent, const wxString& message, bool log);
    // Reports an error or a warning; any thread. Logged at once.
    void errorMessage(const wxString& message);
    void warningMessage(const wxString& message);

    // The reports still on their way to the GUI thread.
    int getPendingCount();

    Signal_3<vnSetupItemBase*, const wxString&, bool> sigProgressMessage;
    Signal_2<vnSetupItemBase*, int> sigProgressPercent;
    Signal_2<vnSetupItemBase*, const wxString&> sigError;
    Signal_2<vnSetupItemBase*, const wxString&> sigWarning;

private:
    void deliverProgress(const wxString& message, int percent, bool log);
    void reportError(const wxString& message, bool warning);
    void post(GuiThreadExecutor* executor);
    void forget(GuiThreadExecutor* executor);

    wxString m_title;
    wxString m_description;
    std::recursive_mutex m_lock;
    std::vector<GuiThreadExecutor*> m_pending;
};
