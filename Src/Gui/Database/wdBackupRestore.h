#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <wx/timer.h>

#include "Backup/BackupClients.h"
#include "Backup/BackupDiskSpace.h"
#include "Backup/BackupOptionalFiles.h"
#include "Backup/BackupRun.h"
#include "Gui/WindowDialog.h"

class wxCheckBox;
class wxCheckListBox;
class wxGauge;
class wxButton;
class wxTextCtrl;
class wxStaticText;
class wxStaticBitmap;
class vnHtmlWindow;

// The backup and restore dialog: the databases and optional-file groups to include, the
// restore options, a status view fed by the run, a gauge and the run control. The run
// itself goes on a worker thread (Src/Backup); questions reach the user through the
// message boxes of the GUI thread.
class wdBackupRestore : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    enum Mode
    {
        ModeBackup = 0,
        ModeRestore = 1,
    };
    enum Ids
    {
        ID_START = 4,
        ID_CLOSE = 16,
        ID_CHECK_ALL = 6003,
        ID_UNCHECK_ALL = 6004,
        ID_PICK_ARCHIVE = 6006,
    };

    // Opens the dialog modally. Without `interactive` (the backup offered before a schema
    // update) no question is shown: every question takes its Yes or OK.
    static void backup(wxWindow* parent, bool interactive);
    // True when a restore completed that needs the program restarted.
    static bool restore(wxWindow* parent);
    // Serves the File menu, the database management dialog and the update offer.
    static void install();

    wdBackupRestore(wxWindow* parent, Mode mode, bool interactive, const wxString& archive = wxString());
    ~wdBackupRestore() override;

    // For tests and the run: the pieces of the dialog.
    wxCheckListBox* databaseList() const { return m_databases; }
    wxTextCtrl* statusView() const { return m_status; }
    wxButton* startButton() const { return m_start; }
    bool running() const { return m_worker.joinable(); }
    bool restartRequested() const { return m_restart; }
    // Where a backup goes when no one is asked (tests set it).
    static wxString& defaultTarget();
    // Asks for a database password on the GUI thread; false when the user cancels. The
    // default shows the password entry dialog; tests answer it.
    using PasswordPrompt = std::function<bool(wxWindow* parent, wxString& password)>;
    static PasswordPrompt& passwordPrompt();
    // Runs a client program for the run; a command without a password first asks for one.
    BackupCommandResult runCommand(const BackupCommand& command);

    // Queues one status text (any thread).
    void queueStatus(const wxString& text);
    // Moves the queued texts into the status view (GUI thread).
    void drainStatus();
    bool isCanceled() const { return m_canceled.load(); }
    // The live size of a dump being written: ", File size: ..." or empty when the file
    // cannot be read.
    static wxString dumpSizeText(const wxString& path);
    // Writes the text after the status view's insertion point in place of what was there,
    // and leaves the insertion point before it: the next refresh replaces it, the next
    // status line leaves it behind.
    void showLiveSize(const wxString& text);
    // Applies "Overwrite Existing Optional Files": checked, every group the archive holds
    // is offered; unchecked, groups whose local files exist are unchecked and disabled.
    void applyOverwriteOption();
    // The number of checked database rows; sets the "%d of %d Databases" caption and the
    // disk-space estimate texts.
    int countDBChecks();
    // The number of checked optional-file groups.
    int countOptChecks() const;
    // A row or box toggled: the caption and estimates follow, and the start button is
    // enabled exactly when something is checked.
    void selectionChanged();
    // The pointer over the Cancel button during a run (dialog coordinates): the busy
    // cursor leaves it, and a held left button presses it.
    void trackCancelHover(const wxPoint& pointer, bool leftDown);
    bool hoveringCancel() const { return m_hover; }
    bool busyCursorShown() const { return m_busyCursor; }
    // The size of the dump or of the database being restored, after the insertion point.
    void showProgressSize();
    wxString startCaption() const;
    // The page of the header panel.
    wxString headerText() const;
    vnHtmlWindow* headerPanel() const { return m_header; }
    void setRestoreTarget(const BackupDatabaseParams* target)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_restoreTargetValid = target != nullptr;
        if (target)
            m_restoreTarget = *target;
    }
    wxString databasesCaption() const;
    wxString estimateText() const;
    wxString temporaryEstimateText() const;
    wxStaticBitmap* logo() const { return m_logo; }

    bool canClose(wxString& message, wxString& caption) override;

private:
    void build();
    void fillBackupLists();
    bool loadArchive(const wxString& path, bool quiet);
    void suspendControls(bool suspended);
    void startBackup();
    void startRestore();
    // Where a database of the archive goes: corrected in the edit dialog after a failed
    // connection, and overwritten, renamed or skipped when the name is taken.
    void settleTarget(RestoreDatabaseItem& item, bool alwaysPrompt);
    bool editTarget(RestoreDatabaseItem& item, const wxString& message);
    int ask(const wxString& text, const wxString& caption, long style, const wxString& okLabel = "&OK");
    DiskSpaceChecks diskChecks();
    void finishRun();
    static wxString slashedKey(const BackupFileGroup& group);

    void btnStart(wxCommandEvent& event);
    void btnClose(wxCommandEvent& event);
    void btnCheckAll(wxCommandEvent& event);
    void btnUnCheckAll(wxCommandEvent& event);
    void btnPickArchive(wxCommandEvent& event);
    void onTimer(wxTimerEvent& event);

    Mode m_mode;
    bool m_interactive;
    wxString m_archivePath;
    wxString m_toc;
    double m_version = 0;
    wxString m_platform;
    std::vector<int> m_rowIndex; // database list row -> entry index (backup)
    std::vector<wxString> m_rowFile; // database list row -> dump entry (restore)
    std::vector<wxString> m_rowName; // row -> TOC Name
    std::vector<double> m_rowBytes; // row -> database or dump size
    std::vector<BackupFileGroup> m_groups;
    std::vector<wxCheckBox*> m_groupBoxes;
    std::vector<wxCheckBox*> m_restoreOptions;
    wxCheckBox* m_backupDatabases = nullptr;
    wxCheckBox* m_verbose = nullptr;
    wxCheckListBox* m_databases = nullptr;
    wxTextCtrl* m_archive = nullptr;
    wxStaticBitmap* m_logo = nullptr;
    vnHtmlWindow* m_header = nullptr;
    bool m_archiveValid = false;
    bool m_hover = false;
    bool m_busyCursor = false;
    std::atomic<bool> m_gaugeHold{false}; // a question of the worker is up
    BackupDatabaseParams m_restoreTarget; // under m_lock
    bool m_restoreTargetValid = false;    // under m_lock
    wxStaticText* m_databasesLabel = nullptr;
    wxStaticText* m_estimate = nullptr;
    wxStaticText* m_temporaryEstimate = nullptr;
    wxTextCtrl* m_status = nullptr;
    wxGauge* m_gauge = nullptr;
    wxButton* m_start = nullptr;
    wxButton* m_close = nullptr;
    wxTimer m_timer;

    std::mutex m_lock;
    std::deque<wxString> m_pending;
    std::thread m_worker;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_canceled{false};
    std::atomic<bool> m_restart{false};
    bool m_restoreEvents = false;
    wxString m_dumpPath; // under m_lock
};
