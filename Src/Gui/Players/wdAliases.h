#pragma once

#include <atomic>
#include <functional>

#include <wx/timer.h>

#include "Core/SmartPointer.h"
#include "Core/ThreadPool.h"
#include "Gui/WindowDialog.h"

class vnReportCtrl;
class wxGauge;

// One set (mode 1) or removal (mode 2) of an alias, run on a pool thread. The worker
// writes m_error (and m_warning) before it publishes m_finished with release ordering;
// the GUI thread reads them only after it has seen m_finished (acquire). An empty
// m_error means the change is in the database.
class vnAliasThread : public ThreadInterface
{
public:
    vnAliasThread(int mode, int playerId, int aliasId);
    ~vnAliasThread() override;
    void entry() override;

    bool finished() const { return m_finished.load(std::memory_order_acquire); }

    int m_mode;
    int m_playerId;
    int m_aliasId;
    wxString m_error;
    // Set when the change is done but a follow-up (the statistics cache) failed.
    wxString m_warning;

private:
    std::atomic<bool> m_finished{false};
};

// The small modal window that pulses a gauge every 500 ms until its task has finished,
// then ends with OK (no error) or Cancel. It refuses to be closed while it waits.
class wdAliasProgress : public WindowDialog
{
public:
    static constexpr int ID_TIMER = 10014;

    wdAliasProgress(wxWindow* parent, SmartPointer<vnAliasThread> thread, const wxString& title,
                    const wxString& message);
    ~wdAliasProgress() override;

    // One tick: pulse, and end the modal run once the task has finished.
    void winTimer(wxTimerEvent& event);
    bool canClose(wxString& message, wxString& caption) override;
    bool isWaiting() const { return m_timer.IsRunning(); }

private:
    wxGauge* m_gauge = nullptr;
    wxTimer m_timer;
    SmartPointer<vnAliasThread> m_thread;
};

// "Player Aliases": the players aliased to one main player, with "&Add", "&Remove" and
// "&Close". The database work runs in a vnAliasThread while wdAliasProgress waits for it.
// GUI thread only.
class wdAliases : public WindowDialog
{
public:
    static constexpr int ID_ADD = 6406;
    static constexpr int ID_REMOVE = 6407;

    // Refuses while an import runs; otherwise shows the dialog modally.
    static void open(int playerId);

    explicit wdAliases(int playerId);
    ~wdAliases() override;

    static bool getPlayerInfo(int playerId, wxString& name, int& siteId);
    // The statement of the list.
    static wxString listStatement(int playerId);

    void btnAdd(wxCommandEvent& event);
    void btnRem(wxCommandEvent& event);
    // Reads the list again from the active database.
    void reload();
    bool isLoaded() const { return m_loaded; }
    vnReportCtrl* grid() const { return m_report; }

    // Answers the modal run of the dialog in place of the user (tests). Returns the one
    // it replaces.
    using ModalHook = std::function<int(wdAliases& dialog)>;
    static ModalHook setModalHook(ModalHook hook);
    int ShowModal() override;

    // Whether an import runs (manual, or automatic not stopped); tests replace it.
    using ImportTest = std::function<bool()>;
    static ImportTest setImportTest(ImportTest test);

private:
    // Runs the task and its progress window; true when it ended without error.
    bool runTask(SmartPointer<vnAliasThread> task, const wxString& title, const wxString& message,
                 const wxString& failureCaption);

    int m_playerId;
    vnReportCtrl* m_report = nullptr;
    bool m_loaded = false;
};
