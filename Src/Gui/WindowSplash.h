#pragma once

#include <functional>
#include <vector>

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/thread.h>

class WindowMain;
class wxPaintEvent;

// Queued by the splash window to itself: the begin step, and the worker's end.
wxDECLARE_EVENT(vnEVT_SPLASH_BEGIN, wxCommandEvent);
wxDECLARE_EVENT(vnEVT_SPLASH_NOTIFY, wxCommandEvent);

// The borderless window in the outline of the program's logo that stands on screen while
// the start finishes. Its constructor registers every site's interface; its begin step
// (on the GUI thread, from the main loop) checks the local PostgreSQL server, its account,
// the first database and the default server parameters; then a worker thread loads the
// data-heavy services. When the worker is done the splash window hands over to the main
// window and closes. A failed check ends the program through the main window's forced
// exit.
class WindowSplash : public wxFrame
{
    wxDECLARE_EVENT_TABLE();

public:
    // The loading thread.
    class Worker : public wxThread
    {
    public:
        explicit Worker(WindowSplash* splash);
        ExitCode Entry() override;

    private:
        WindowSplash* m_splash;
    };

    // The PostgreSQL server form: what it proposes, and what the user entered.
    struct ServerForm
    {
        wxWindow* parent = nullptr;
        bool installMode = false;
        // Stores the entries as the default server settings (and confirms a cancel).
        bool storeAsDefaults = false;
        wxString version;
        wxString server;
        int port = 0;
        wxString user;
        wxString password;
        // The folder the server is set up in (installation mode).
        wxString installDir;
    };

    // One load of the worker: its name for the log, and the load itself (empty: the
    // service is not part of this build).
    struct Load
    {
        wxString name;
        std::function<void()> run;
    };

    // What the splash window uses of parts of the program that may not be part of this
    // build. An empty function means the program's own part (written beside each
    // member), or for a load that the part is missing: the splash window logs that it is
    // not available. Tests install their own.
    struct Services
    {
        // The server form, run modally; returns 4 when completed and fills the entries
        // in. Default: the PostgreSQL server form (wdDatabasePostgresSetup).
        std::function<int(ServerForm& form)> serverForm;
        // Whether the default server settings connect; shows its own error. Default:
        // wdDatabasePostgresSetup::validateDefaultParams.
        std::function<bool(wxWindow* parent)> validateDefaultParams;
        // The database dialog that creates the first database entry; returns 5100 when
        // done. Default: the database creation dialog (wdDatabasePostgres), centred on
        // the screen.
        std::function<int(wxWindow* parent, const wxString& name, const wxString& database)> databaseDialog;
        // The worker's loads in their order. Default: the currency manager, the
        // statistic definitions, the filter definitions, the HUD layouts, the note
        // colour and rating tables, the tags, the notes manager and the active player,
        // each logged as not available.
        std::vector<Load> loads;
    };
    static Services& services();
    // The PostgreSQL server form for the proposal, run modally; fills the form in from
    // what was accepted and returns 4 then.
    static int showServerForm(ServerForm& form);

    // Created hidden; queues the begin event.
    explicit WindowSplash(WindowMain* mainWindow);
    ~WindowSplash() override;

    void winPaint(wxPaintEvent& event);
    void winBegin(wxCommandEvent& event);
    void winNotify(wxCommandEvent& event);

    bool begin();
    bool checkSystemConfig(bool& allowInstall);
    bool checkSecurityPermissions();

    // The local server set-up (LocalServerSetup.cpp).
    bool isPostgresInstalled();
    bool isPostgresOutdated();
    bool checkPostgresVersion();
    bool installPostgres();
    // This platform mounts no installer image: the installer is the local server
    // programs' initdb, found where the distribution puts them (empty when missing).
    wxString attachVolume(const wxString& image);
    void detachVolume();

    // The logo as loaded (empty when the file could not be read).
    const wxImage& getLogo() const { return m_logo; }
    // The names of the site interfaces this build registers, in registry order, and of
    // those it lacks.
    static const std::vector<const char*>& siteInterfaceNames();

    // The start-up worker's body (also run by tests on their own thread).
    void runLoads();

private:
    // Registers every site interface of this build in the registry order.
    void registerSites();
    // Starts the local server of the default account when it is registered here and
    // does not run (a cluster is no service that starts with the computer); false when
    // it did not start, after telling the user why.
    bool startLocalServer();
    // The local server's port is held by another program: offers to move the server to
    // the next free port and start it there. True when it runs there.
    bool moveLocalServer(int port, const wxString& reason);
    // Ends the start: the splash closes and the main window exits.
    void abandon();

    WindowMain* m_mainWindow;
    wxImage m_logo;
    Worker* m_worker = nullptr;
    // The local server of the default account did not start.
    bool m_localServerDown = false;
};
