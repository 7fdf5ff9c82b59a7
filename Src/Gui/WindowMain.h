#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <wx/frame.h>

#include "Core/Array.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Signals.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/WindowRegistry.h"

class WindowMainTaskbar;
class WindowPage;
class vnButtonBar;
class wxIconizeEvent;
class wxMenu;
class wxMenuEvent;
class wxMoveEvent;
class wxTimerEvent;
class wxWindowDisabler;

// Posted by the automatic import to the main window when hand histories are waiting that
// need a manual import; the main window offers to import them (any identifier).
wxDECLARE_EVENT(vnEVT_SETUP_IMPORT_HANDS, wxCommandEvent);

// True when no import (manual or automatic) is under way. Otherwise, with a message, the
// user is told so in an "Import is Running" box; with an empty message it stays silent.
// The Database and Tools commands ask it before they open their dialogs. GUI thread.
bool prvVerifyNotImporting(const wxString& message);

// The program's main frame: the page tree under the root button bar, the menu bar and
// the status bar, the registry of open panels, dialogs and frames (WindowRegistry), the
// queue of work handed to the GUI thread, the title that names the active database with
// the check of each newly active database, and the close sequence that ends the program.
// There is one main window; get returns it.
//
// The application constructs it during the start; the splash window calls init when the
// start-up work is done and postInit after it has closed. GUI thread only, except
// databaseChanged and the GUI-executor slots.
class WindowMain : public wxFrame, public WindowRegistry
{
public:
    // Runs databaseChanged on the GUI thread with the name it carries.
    class TitleUpdater : public GuiThreadExecutor
    {
    public:
        explicit TitleUpdater(const wxString& name);
        void execute() override;

    private:
        wxString m_name;
    };

    // What the main window uses of parts of the program that may not be part of this
    // build. An empty function means the part is missing: the main window then logs, once
    // per kind, that it is not available, and does the least that keeps it working (each
    // default is written beside the member). The application and the tests install them.
    struct Services
    {
        // The application's flags (set only, never cleared). Defaults: flags of the main
        // window's own, so that a window without the application behaves the same.
        std::function<bool()> isForcedExit;
        std::function<void()> setForcedExit;
        std::function<void()> setMainWindowClosing;

        // Automatic import: 0 stopped, 1 starting, 2 running, 3 stopping (default 0);
        // whether its stop waits for tournament detection (default false); the stop's
        // progress code (default 0); its stop, returning once stopped (default nothing).
        std::function<int()> autoImportState;
        std::function<bool()> autoImportStoppingTourneyDetect;
        std::function<int()> autoImportStopProgress;
        std::function<void()> autoImportShutdown;
        // Manual import: whether one runs (default false) and its status value (default 0).
        std::function<bool()> manualImportRunning;
        std::function<int()> manualImportStatus;

        // The database management dialog, run modally; returns its modal result
        // (wxID_CANCEL when the user cancelled). Empty: the real dialog (tests replace it).
        std::function<int(wxWindow* parent, bool startup)> databaseManagement;
        // The setup assistant, run modally (parent, first run, import existing hands).
        // Default: nothing.
        std::function<void(wxWindow* parent, bool firstRun, bool importExisting)> setupAssistant;
        // The backup dialog, run modally (parent, opened from the File menu). Default:
        // nothing.
        std::function<void(wxWindow* parent, bool fromMenu)> backup;
        // Makes the page of a kind ("wpGateway", "wpImport", "wpCashResults",
        // "wpReportEditor:Cash", ...) as a child of the root bar; null for none. Default
        // (and for a null result): a page with an empty body.
        std::function<WindowPage*(const wxString& kind, wxWindow* parent)> createPage;
    };
    // The installed services; fill in what exists. Set before the main window is made.
    static Services& services();

    WindowMain(wxWindow* parent, const wxString& title);
    ~WindowMain() override;

    // The one main window, or null before it exists and after it is gone.
    static WindowMain* get();

    // Makes the window ready: the default database, the menu bar, the status bar, the
    // pages, the first-run steps; shows the window. False means the start must not go on.
    bool init();
    // The default database's local server did not start: init opens no database (a
    // connection would reach whatever other program holds the server's port, with the
    // server's password), and the title says that none is active. Before init.
    void startWithoutDatabase() { m_startWithoutDatabase = true; }
    void initPanels();
    void firstRun();
    // The steps after the splash window has closed: leaves the start-up state, lets the
    // sites check their configuration and opens the GUI-executor queue, so that the work
    // handed over since the start (held until now) runs, in order.
    void postInit();

    // Slot of the connection manager's database-changed signal (name, unused); any thread.
    void databaseChanged(const wxString& name, const wxString& unused);
    // Brings the active database up to date and logs its size (WindowMainDatabase.cpp).
    void databaseCheck();

    void winClose(wxCloseEvent& event);
    void winMinimize(wxIconizeEvent& event);
    void winMoveEnd(wxMoveEvent& event);
    void tmrRefresh(wxTimerEvent& event);
    void setupImportHands(wxCommandEvent& event);

    // Closes the program for good from anywhere on the GUI thread: sets the forced-exit
    // flags and, once initialised, queues a close that cannot be vetoed.
    void exit();

    // Nestable busy state of the whole user interface.
    void busyStateBegin();
    void busyStateEnd();

    // The GUI-executor queue (its slots are the receiver's).
    GuiExecutorReceiver& getExecutorReceiver() { return *m_executors; }

    bool isInitialised() const { return m_initialised; }
    bool isClosing() const { return m_closing.load(); }
    vnButtonBar* getRootBar() const { return m_rootBar; }
    int getBusyDepth() const { return m_busyDepth; }
    WindowMainTaskbar* getDockIcon() const { return m_dock; }

    // The application's flags as the main window sees them (through services()).
    static bool isForcedExit();

    // Menu commands
    // (declarations of the menu bar and of the command handlers; this block belongs to
    // the menu code, WindowMainMenu.cpp and WindowMainCommands.cpp; identifiers and the
    // services the commands use are in Gui/WindowMainMenuIds.h)

    // Runs guiUpdateHudMenu of the main window on the GUI thread with the two states.
    class HudMenuUpdater : public GuiThreadExecutor
    {
    public:
        HudMenuUpdater(bool importActive, bool hudRunning);
        void execute() override;

    private:
        bool m_importActive;
        bool m_hudRunning;
    };

    // Builds the menu bar and makes it the window's menu bar. Called once by init.
    void initMenu();
    // Any thread: the Hud menu follows the import and HUD states later, on the GUI thread.
    static void updateHudMenu(bool importActive, bool hudRunning);
    // GUI thread: rebuilds the Hud menu for the two states.
    void guiUpdateHudMenu(bool importActive, bool hudRunning);
    // The "&Hud" menu (owned by the menu bar), null before initMenu.
    wxMenu* getHudMenu() const { return m_hudMenu; }

    // Every menu opening; rebuilds the add-on apps menu.
    void menuOpen(wxMenuEvent& event);
    // An entry of an app's submenu, and the item that switches an app on or off.
    void menuPlusApp(wxCommandEvent& event);
    void menuPlusAppEnable(wxCommandEvent& event);

    void menuFileExit(wxCommandEvent& event);
    void menuFileImportStat(wxCommandEvent& event);
    void menuFileImportProfile(wxCommandEvent& event);
    void menuFileImportQuickFilter(wxCommandEvent& event);
    void menuFileShowDataDirectory(wxCommandEvent& event);
    void menuFileSupportBundle(wxCommandEvent& event);
    void menuFileBackup(wxCommandEvent& event);
    void menuFileRestore(wxCommandEvent& event);
    void menuConfigureCustomStats(wxCommandEvent& event);
    void menuConfigureSiteImport(wxCommandEvent& event);
    void menuConfigureThemes(wxCommandEvent& event);
    void menuConfigureTags(wxCommandEvent& event);
    void menuConfigureReportingOptions(wxCommandEvent& event);
    void menuConfigureFilters(wxCommandEvent& event);
    void menuConfigureRangeModelEditor(wxCommandEvent& event);
    void menuConfigureICMOppModelEdit(wxCommandEvent& event);
    void menuConfigureReplayerPrefSeat(wxCommandEvent& event);
    void menuConfigureOptionsLogging(wxCommandEvent& event);
    void menuConfigureOptionsMinimizeToTray(wxCommandEvent& event);
    void menuConfigureOptionsDownloadUpdatesAuto(wxCommandEvent& event);
    void menuDatabaseMgmt(wxCommandEvent& event);
    void menuDatabaseAdjustLimits(wxCommandEvent& event);
    void menuConfigureCurrency(wxCommandEvent& event);
    void menuDatabaseExport(wxCommandEvent& event);
    void menuDatabasePurge(wxCommandEvent& event);
    void menuDatabaseNotes(wxCommandEvent& event);
    void menuDatabasePostgresStart(wxCommandEvent& event);
    void menuDatabasePostgresStop(wxCommandEvent& event);
    void menuDatabasePostgresRestart(wxCommandEvent& event);
    void menuHudStart(wxCommandEvent& event);
    void menuHudStop(wxCommandEvent& event);
    void menuHudRestart(wxCommandEvent& event);
    void menuHudEditProfiles(wxCommandEvent& event);
    void menuHudEditOptions(wxCommandEvent& event);
    void menuToolsSetupAssist(wxCommandEvent& event);
    void menuToolsJotwell(wxCommandEvent& event);
    void menuToolsAutoRate(wxCommandEvent& event);
    void menuToolsEqCalc(wxCommandEvent& event);
    void menuToolsICMTest(wxCommandEvent& event);
    void menuToolsICMCalculator(wxCommandEvent& event);
    void menuToolsICMRangeEdit(wxCommandEvent& event);
    void menuToolsICMOptions(wxCommandEvent& event);
    void menuPlusGetApps(wxCommandEvent& event);
    void menuDebugCache(wxCommandEvent& event);
    void menuDebugConn(wxCommandEvent& event);
    void menuDebugWindows(wxCommandEvent& event);
    void menuDebugFilters(wxCommandEvent& event);
    void menuDebugApiClient(wxCommandEvent& event);
    void menuDebugPostgresService(wxCommandEvent& event);
    void menuDebugCrash(wxCommandEvent& event);
    void menuHelpDocumentation(wxCommandEvent& event);
    void menuHelpUserForums(wxCommandEvent& event);
    void menuHelpContactSupport(wxCommandEvent& event);
    void menuHelpAbout(wxCommandEvent& event);
    void menuHelpNewFeatures(wxCommandEvent& event);
    void menuHelpViewEULA(wxCommandEvent& event);

private:
    wxMenu* m_hudMenu = nullptr;
    // The add-on apps menu entries: app name, line feed, label; entry n has identifier
    // MainMenuId::PlusAppFirst + n.
    Array<wxString> m_appMenuEntries;
    // Identifiers bound at the last opening of the apps menu, entries and switch items
    // (unbound at the next opening, so that a selection reaches its handler once).
    Array<int> m_appMenuBound;
    // The value the "Enable Logging" check shows; the toggle flips it (see the command).
    bool m_loggingChecked = false;

    wxDECLARE_EVENT_TABLE();

public:
    // End of menu commands

    // Showing runs a database check that waited for the window to be visible.
    bool Show(bool show = true) override;

private:
    // Stores the position, size and maximised state under "Main" as the close does.
    void saveGeometry();
    // The title and, once the window is shown, the check of the newly active database.
    void applyDatabaseChange(const wxString& name);

    vnButtonBar* m_rootBar = nullptr;
    bool m_initialised = false;
    bool m_inFirstRun = false;
    bool m_startWithoutDatabase = false;
    std::atomic<bool> m_closing{false};
    WindowMainTaskbar* m_dock = nullptr;
    std::unique_ptr<GuiExecutorReceiver> m_executors;
    SlotContainer m_slots;
    int m_busyDepth = 0;
    wxWindowDisabler* m_disabler = nullptr;
    // A database change that arrived while the window was hidden: its check runs when the
    // window is shown again, instead of re-posting itself meanwhile.
    bool m_checkWaiting = false;
    wxString m_waitingDatabase;

    static WindowMain* sm_window;
};
