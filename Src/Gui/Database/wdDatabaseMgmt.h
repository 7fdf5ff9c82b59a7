#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <wx/event.h>

#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Core/ThreadPool.h"
#include "Gui/WindowDialog.h"

class Connection;
class vnxAuthorize;
class vnHtmlWindow;
class vnReportCtrl;
class wxButton;
class wxStaticText;
class wdDatabaseMgmt;

// A result of the row populator: the integer is the entry index, the string the
// database's size text or "{INVALID}".
wxDECLARE_EVENT(databaseInfoEvent, wxCommandEvent);

// The background task that finds out, entry by entry, whether each configured database
// answers and how large it is; entries on this computer first, then the others. Results
// reach the dialog only as queued databaseInfoEvent events; the dialog outlives the
// task (its destructor waits for it).
class vnDatabasePopulator : public ThreadInterface
{
public:
    explicit vnDatabasePopulator(wdDatabaseMgmt* dialog);
    ~vnDatabasePopulator() override;
    void entry() override;
    // Tests one entry and queues its result; nothing when asked to stop meanwhile.
    void populate(int index);

private:
    wdDatabaseMgmt* m_dialog;
};

// One housekeeping statement on a connection of its own, run on the thread pool.
class vnDatabaseMgmtHousekeep : public ThreadInterface
{
public:
    vnDatabaseMgmtHousekeep(SmartPointer<Connection> connection, const wxString& sql);
    void entry() override;
    const wxString& error() const { return m_error; }

private:
    SmartPointer<Connection> m_connection;
    wxString m_sql;
    wxString m_error;
};

// The list of configured databases and what the user does with them: create, edit,
// remove and delete entries, choose the default and the active database, back up and
// restore, housekeeping and cache rebuilds, and the local server's service.
//
// Management mode is opened from the Database menu. Select-default mode is opened by the
// start when the default database cannot be made active: it explains the error, offers
// New, Set Default and the service buttons only, and ends once a valid default was
// chosen or created (5100) or the user chose to exit the program (5101).
//
// The grid's row r shows entry r; column 0 holds the index, column 3 whether the entry
// answered. GUI thread only, except the populator.
class wdDatabaseMgmt : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    // What the dialog uses of parts that are built elsewhere and of the user's
    // administrator password. Empty members log that the part is not available (backup,
    // restore) or ask the system (authorise).
    struct Hooks
    {
        std::function<void(wxWindow* parent, bool fromMenu)> backup;
        // True when a restore completed (the program then restarts).
        std::function<bool(wxWindow* parent)> restore;
        // Asks for the administrator right with the prompt; false when refused.
        std::function<bool(vnxAuthorize& authorize, const char* prompt)> authorize;
        // Restarts the program after a completed restore. Default: vnRestart.
        std::function<void()> restart;
    };
    static Hooks& hooks();

    wdDatabaseMgmt(wxWindow* parent, bool selectDefault);
    ~wdDatabaseMgmt() override;

    // Runs the dialog modally and returns 5100 (closed, or a default chosen) or 5101 (the
    // window was closed, or Exit in select-default mode). The automatic-notes thread is
    // stopped while the dialog runs and started again afterwards when the user had started it.
    static int open(wxWindow* parent, bool selectDefault);

    virtual void OnCloseWindow(wxCloseEvent& event);

    void populateRow(int index);
    bool setDefaultDB(int index);
    void rptRowChange(int row);
    void updateServiceButtons();

    void btnAdd(wxCommandEvent& event);
    void btnEdit(wxCommandEvent& event);
    // Refuses, with its message, to remove or delete the active database or one in use.
    bool refusedInUse(const wxString& name, const wxString& verb, const wxString& caption);
    void btnRemove(wxCommandEvent& event);
    void btnDelete(wxCommandEvent& event);
    void btnDefault(wxCommandEvent& event);
    void btnActive(wxCommandEvent& event);
    void btnHousekeep(wxCommandEvent& event);
    void btnBackup(wxCommandEvent& event);
    void btnRestore(wxCommandEvent& event);
    void btnRebuildCache(wxCommandEvent& event);
    void btnStart(wxCommandEvent& event);
    void btnRestart(wxCommandEvent& event);
    void menuHouseVacuumAnalyze(wxCommandEvent& event);
    void menuHouseVacuumFull(wxCommandEvent& event);
    void menuHouseReindex(wxCommandEvent& event);
    void menuHouseCluster(wxCommandEvent& event);
    void menuRebuildFull(wxCommandEvent& event);
    void menuRebuildCustom(wxCommandEvent& event);
    void winInfo(wxCommandEvent& event);

    // One housekeeping step on the selected entry with a connection of its own.
    void housekeepSelected(wxWindow* parent, vnReportCtrl* grid, const wxString& title, const wxString& message,
                           const wxString& sql);
    // One housekeeping step on a given connection; the statement runs on the pool while a
    // pulsing progress dialog keeps the windows alive.
    void housekeepDatabase(wxWindow* parent, SmartPointer<Connection> connection, int index, const wxString& title,
                           const wxString& message, const wxString& sql);

    vnReportCtrl* getGrid() const { return m_grid; }
    const std::vector<std::pair<bool, wxString>>& getRowInfo() const { return m_rowInfo; }
    int getServicePort() const { return m_servicePort; }
    bool isServiceRunning() const { return m_serviceRunning; }
    bool isSelectDefaultMode() const { return m_selectDefaultMode; }
    const SmartPointer<ThreadInterface>& getPopulator() const { return m_populator; }
    wxButton* button(int id) const;
    wxString versionLabel() const;

    // The step that runs now (housekeeping or a rebuild); no handler starts another one.
    bool isBusy() const { return m_busy; }

private:
    void repopulate();
    int selectedIndex();
    void removeEntry(int index);
    void rebuildCache(bool custom);
    bool authorize(vnxAuthorize& authorize, const char* prompt);

    wxButton* m_closeButton = nullptr;
    wxButton* m_defaultButton = nullptr;
    wxButton* m_newButton = nullptr;
    wxButton* m_startButton = nullptr;
    wxButton* m_restartButton = nullptr;
    vnReportCtrl* m_grid = nullptr;
    SlotContainer m_slots;
    vnHtmlWindow* m_messagePanel = nullptr;
    wxStaticText* m_version = nullptr;
    bool m_selectDefaultMode = false;
    int m_servicePort = 0;
    bool m_serviceRunning = false;
    bool m_defaultChosen = false;
    bool m_busy = false;
    std::vector<std::pair<bool, wxString>> m_rowInfo;
    SmartPointer<ThreadInterface> m_populator;
};
