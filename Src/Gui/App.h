#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/string.h>

class GuiExecutorCollector;
class WindowMain;
class vnLogger;
class wxCmdLineParser;
class wxThread;

// The application object of Velvane4: brings every process-wide service up in a fixed
// order before the main window and the splash window appear (OnInit), and takes them
// down again in a fixed order after the main loop has ended (OnExit). It also holds the
// program-wide exit flags that the message boxes and the main window read.
//
// Services of subsystems that are not part of this build are skipped with one log line
// "... not available" at the place of their step; nothing stands in for them.
class App : public wxApp
{
public:
    App();
    ~App() override;

    // The program's fixed names and version.
    static const char* const applicationName; // "Velvane 4"
    static const char* const productName;     // "Velvane"
    static const char* const version;         // "4.18.14"
    static const char* const versionTitle;    // "Velvane v4.18.14"
    static const char* const buildDate;       // "Sep 19 2025"
    static const char* const mainThreadName;  // "- Main -"
    // The maker's page linked by the build-date question (General/DownloadUrl overrides).
    static const char* const defaultDownloadUrl;

    bool OnInit() override;
    int OnExit() override;
    // Held back while a web view is being made (see vnHtmlWindowFull::isBeingMade).
    bool ProcessIdle() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;
    void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                         const wxChar* msg) override;

    // Sizer checks off, the toolkit's log into the program log, standard paths without
    // application or vendor names.
    void wxWidgetsConfigInit();
    // Sets the exiting flag, then the forced-exit flag.
    void setForcedExit();
    // The main window starts to close.
    void setMainWindowClosing();

    bool isExiting() const { return m_exiting.load(); }
    bool isForcedExit() const { return m_forcedExit.load(); }
    bool isMainWindowClosing() const { return m_mainWindowClosing.load(); }
    bool hasLogTarget() const { return m_logTarget != nullptr; }

    // Lets the GUI thread wait for a worker without freezing: yields and processes
    // pending events while the thread is alive, then joins it and returns its result.
    static void* WaitAndProcessEvents(wxThread* thread);
    // The same until `done` returns true or ms milliseconds have passed; returns done().
    static bool WaitAndProcessEvents(const std::function<bool()>& done, unsigned ms);
    // Answers the import settings' questions about a site from the registered sites.
    static void installSiteLookup();

    // ---- Steps of the start, callable on their own (tests drive them) --------------

    // Connects the layers below to this object and to the program's windows: the
    // message dialog, the closing state of the shell, the main window's flags, the
    // schema update dialog, the parsers' cache reset, the import log and the site
    // lookups of the import settings.
    void installHooks();
    // The PNG, ICO and JPEG image handlers and the rich-text XML handler, each unless the
    // toolkit has one of its kind already.
    static void registerImageHandlers();
    // Reads General/RunCount (default 0), stores it plus one and returns the new count.
    static int incrementRunCount();
    // The build date as stored in General/BuildDate ("2025/09/19").
    static wxString buildDateText();
    // The build-date check: false when the user chose to quit.
    static bool checkBuildDate();
    // General/FirstRun (default true) turns logging on for this run.
    static bool forceLoggingOnFirstRun();
    // Deletes the unpacked site-branding folders "SiteBrand*" of the user data folder
    // (the files directly in each, then the folder).
    static void removeSiteBrandFolders();
    // The local server registry lives in the user's Data folder unless
    // VN_POSTGRES_REGISTRY names another file (the root tool reads the same variable).
    static void setDefaultServerRegistry();

    // Starts holding the GUI executors made ready before the main window exists.
    void startCollecting();
    // Creates the main window with the version title, makes it the top window and hands
    // it the collected executors (they run after its post-start step).
    WindowMain* createMainWindow();

    // Logs "<what> not available" under the component; before the log is open the line
    // is kept and written once it is.
    void notAvailable(const wxString& component, const wxString& what);

private:
    // Steps of OnInit that end the start early: app host, log target, false.
    bool abandonStart();
    void flushPendingNotes();

    std::atomic<bool> m_exiting{false};
    std::atomic<bool> m_forcedExit{false};
    std::atomic<bool> m_mainWindowClosing{false};
    std::shared_ptr<vnLogger> m_logTarget;
    std::unique_ptr<GuiExecutorCollector> m_collector;
    std::vector<std::pair<wxString, wxString>> m_pendingNotes;
    bool m_logOpen = false;
};

wxDECLARE_APP(App);
