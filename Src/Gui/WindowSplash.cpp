/*
 * Runs the start of the program behind a logo-shaped window. The constructor loads the logo and
 * queues a begin event. Its handler goes through the permission, server, account and database
 * checks on the GUI thread, then starts a worker thread that runs a list of loads and queues a
 * notify event back. The notify handler initializes the main window and closes the splash. The
 * GUI-side steps share m_localServerDown, which carries a failed server start from the checks to
 * the main window's initialization, and m_worker, which the destructor joins.
 */
#include "Gui/WindowSplash.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/region.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Core/System.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresService.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Filters/FilterManager.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Database/wdDatabasePostgres.h"
#include "Gui/Database/wdDatabasePostgresSetup.h"
#include "Gui/LocalServerSetup.h"
#include "Gui/Notes/NotesServices.h"
#include "Gui/StatConversionPrompts.h"
#include "Gui/WindowDialogMacPermissions.h"
#include "Gui/WindowMain.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Hud/LayoutManager.h"
#include "Notes/Notes.h"
#include "Notes/NotesManager.h"
#include "Notes/TagManager.h"
#include "Sites/ProgramSites.h"
#include "Gui/Players/PlayerServices.h"
#include "Players/Player.h"

wxDEFINE_EVENT(vnEVT_SPLASH_BEGIN, wxCommandEvent);
wxDEFINE_EVENT(vnEVT_SPLASH_NOTIFY, wxCommandEvent);

// clang-format off
wxBEGIN_EVENT_TABLE(WindowSplash, wxFrame)
    EVT_PAINT(WindowSplash::winPaint)
    EVT_COMMAND(wxID_ANY, vnEVT_SPLASH_BEGIN, WindowSplash::winBegin)
    EVT_COMMAND(wxID_ANY, vnEVT_SPLASH_NOTIFY, WindowSplash::winNotify)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
const char* const component = "WindowSplash";

// Set when the start-up loads run without waiting for the user (the build's fast start
// for developers); the delivered program loads everything.
constexpr bool devFastInit = false;

// Supplies the trailing arguments wxMessageBoxVN3 needs for a box over a given parent. The result
// is the button pressed, so a question compares it with wxYES.
int showBox(const wxString& text, const wxString& caption, int style, const wxWindow* parent)
{
    return wxMessageBoxVN3(text, caption, style, parent, false, 4, 0, "&OK", "&Cancel", "&Yes", "&No");
}

// The database dialog used when Services::databaseDialog is empty. The dialog lives on the stack,
// so only its modal result leaves here; begin goes on with wxID_OK alone.
int defaultDatabaseDialog(wxWindow* parent, const wxString& name, const wxString& database)
{
    wdDatabasePostgres dialog(parent, -1, name, database, false);
    dialog.CentreOnScreen();
    return dialog.ShowModal();
}

// Bitmaps are made on the GUI thread, and during the start the executors that would take
// work there wait for the main window: a load that makes bitmaps hands its work to the
// GUI thread's event loop directly and waits for it (the splash keeps that loop running).
void onGuiThread(const std::function<void()>& work)
{
    // On the GUI thread the work must run in place: queueing it and then waiting would block the
    // very loop that has to run it. Without an application object there is no loop to queue to.
    if (wxThread::IsMain() || !wxTheApp)
    {
        work();
        return;
    }
    // What the two threads share. The shared pointer is captured by value, so the mutex and
    // condition stay alive until both the waiting thread and the queued lambda have let go of
    // them.
    struct State
    {
        std::mutex lock;
        std::condition_variable done;
        bool finished = false;
        std::exception_ptr failure;
    };
    auto state = std::make_shared<State>();
    wxTheApp->CallAfter([state, work] {
        // An exception must not escape into the event loop, so it is stored here and rethrown on
        // the waiting thread. There it reaches runLoads' handlers like one thrown by the load
        // itself.
        std::exception_ptr failure;
        try
        {
            work();
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        // The lock is taken only after the work has run, so the work itself never holds it. The
        // failure is stored before finished is set, under the same lock, so the waiter sees both.
        std::lock_guard<std::mutex> guard(state->lock);
        state->failure = failure;
        state->finished = true;
        state->done.notify_all();
    });
    std::unique_lock<std::mutex> wait(state->lock);
    // The predicate covers spurious wake-ups and the case where the lambda has finished before
    // this wait begins, when no further notification would come.
    state->done.wait(wait, [&] { return state->finished; });
    if (state->failure)
        std::rethrow_exception(state->failure);
}

// The loads in the order runLoads executes them on the worker thread. Only the two init calls
// wrapped in onGuiThread move to the GUI thread; the install calls after them stay on the worker
// and start once the wrapped call has returned. runLoads also compares one entry's name, "Notes
// manager", so renaming it here means changing it there.
std::vector<WindowSplash::Load> defaultLoads()
{
    std::vector<WindowSplash::Load> loads = {
        {"Currency manager", [] { CurrencyManager::m_inst.init(); }},
        {"Statistic definitions", [] { StatConversionPrompts::install(); StatManager::inst()->loadStats(); }},
        {"Filter definitions", [] { FilterManager::inst()->loadFilters(false); }},
        {"HUD layouts",
         [] {
             LayoutManager* layouts = LayoutManager::inst();
             layouts->load(false);
             layouts->connectSignals();
         }},
        {"Note colour and rating tables",
         [] {
             onGuiThread([] { Notes::sm_inst.init(); });
             NotesServices::installNoteStore();
         }},
        {"Tags",
         [] {
             onGuiThread([] { TagManager::m_inst.init(); });
             NotesServices::installHudTags();
         }},
        {"Notes manager", [] { NotesManager::m_inst.init(); }},
        {"Active player",
         [] {
             Player::inst();
             PlayerServices::install();
         }},
    };
    return loads;
}
}

// One instance for the whole program, created at the first call and returned by reference. begin
// and runLoads read it when they run, so a replacement function or load list has to be set before
// that.
WindowSplash::Services& WindowSplash::services()
{
    static Services s_services;
    return s_services;
}

// Copies the dialog's entries back only when it was accepted; after another result the form still
// holds the proposal. installDir is filled in installation mode only.
int WindowSplash::showServerForm(ServerForm& form)
{
    wdDatabasePostgresSetup dialog(form.parent, form.installMode, form.storeAsDefaults, form.version, form.server,
                                   form.port, form.user, form.password);
    const int result = dialog.ShowModal();
    if (result == wdDatabasePostgresSetup::resultAccepted)
    {
        form.server = dialog.getServer();
        form.port = dialog.getPort();
        form.user = dialog.getUser();
        form.password = dialog.getPassword();
        if (form.installMode)
            form.installDir = dialog.getInstallDir();
    }
    return result;
}

const std::vector<const char*>& WindowSplash::siteInterfaceNames()
{
    return ProgramSites::interfaceNames();
}

// Called from the constructor, so the sites are registered before the begin event is handled and
// before the worker's loads run.
void WindowSplash::registerSites()
{
    // Tests register the same set through the same call.
    ProgramSites::registerAll();
}

WindowSplash::WindowSplash(WindowMain* mainWindow)
    : m_mainWindow(mainWindow)
{
    Create(nullptr, wxID_ANY, "Velvane", wxDefaultPosition, wxDefaultSize,
           wxFRAME_SHAPED | wxBORDER_NONE | wxTRANSPARENT_WINDOW | wxCLIP_CHILDREN | wxFRAME_NO_TASKBAR, "frame");
    // wxAutoBufferedPaintDC in winPaint requires this background style; with it the toolkit leaves
    // the background to the paint handler.
    SetBackgroundStyle(wxBG_STYLE_PAINT);

    registerSites();

    // This build carries no site branding: the shipped logo is used as it is.
    const wxString logoFile = Options::getDataDirectory() + "/Images/logo_vn.png";
    if (!wxFileExists(logoFile) || !m_logo.LoadFile(logoFile, wxBITMAP_TYPE_PNG))
        m_logo = wxImage();

    // The region is built from a bitmap's mask, not from its alpha channel, so a copy has its
    // alpha turned into a mask first. With wxWidgets' default threshold a pixel of alpha 127 falls
    // outside the outline and one of 128 inside. m_logo keeps its smooth alpha for winPaint.
    wxRegion shape;
    if (m_logo.IsOk())
    {
        wxImage masked = m_logo.Copy();
        if (masked.HasAlpha())
            masked.ConvertAlphaToMask();
        shape = wxRegion(wxBitmap(masked));
    }
    if (shape.IsEmpty())
        SetShape(wxRegion());
    else
        SetShape(shape);

    // The size has to be set before centring, which works from the current size. Without a logo
    // the frame keeps its default size.
    if (m_logo.IsOk())
        SetSize(m_logo.GetWidth(), m_logo.GetHeight());
    Centre(wxBOTH);

    // Queued instead of calling begin here: the checks open modal dialogs and may abandon the
    // start, which should happen from the event loop with the window fully constructed.
    wxQueueEvent(this, new wxCommandEvent(vnEVT_SPLASH_BEGIN, -1));
}

// The worker is joinable, so its owner has to wait for it and delete it. The wait also keeps this
// object alive until the thread has stopped using its pointer to it. m_worker is null when the
// start ended before a thread was created.
WindowSplash::~WindowSplash()
{
    if (m_worker)
    {
        m_worker->Wait();
        delete m_worker;
        m_worker = nullptr;
    }
}

void WindowSplash::winPaint(wxPaintEvent&)
{
    // Created before the early return because a paint handler must construct its paint DC even
    // when it draws nothing. The graphics context is declared later and so destroyed first,
    // finishing its drawing before the buffer is copied to the window.
    wxAutoBufferedPaintDC dc(this);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (!gc || !m_logo.IsOk())
        return;
    const wxBitmap bitmap(m_logo);
    const wxSize size = GetClientSize();
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(*wxTRANSPARENT_BRUSH);
    gc->DrawRectangle(0, 0, size.x, size.y);
    // Drawn at the client size, so the logo is scaled if the window did not get exactly the logo's
    // dimensions.
    gc->DrawBitmap(bitmap, 0, 0, size.x, size.y);
    gc->SetPen(wxNullPen);
    gc->SetBrush(wxNullBrush);
}

// Both windows are closed with force, so neither can veto. The toolkit destroys a closed frame
// later, from its event loop, which is why members may still be read after Close.
void WindowSplash::abandon()
{
    Hide();
    Close(true);
    if (m_mainWindow)
    {
        m_mainWindow->exit();
        m_mainWindow->Close(true);
    }
}

// Every false from begin ends the program here, so a step that should let the start continue has
// to be recorded some other way, as m_localServerDown does.
void WindowSplash::winBegin(wxCommandEvent&)
{
    if (!begin())
        abandon();
}

// Sets allowInstall and returns true on every path, so begin neither stops here nor skips its
// installation branch.
bool WindowSplash::checkSystemConfig(bool& allowInstall)
{
    // Every release of this platform is supported: the end-of-support notice of old
    // systems never applies here.
    if (!System::isBigSurOrHigher())
        logMessage(component, "End-of-support notice not available");
    allowInstall = true;
    return true;
}

// Returns false only when the user cancels the permissions dialog. With the permissions granted, a
// stored fingerprint that differs from the current one is replaced without asking.
bool WindowSplash::checkSecurityPermissions()
{
    if (!System::isCatalinaOrHigher())
        return true;
    // The requested permissions are cleared in two places, the default options store and the GUI
    // configuration file, before the current state is queried.
    Options::setString("General", "RequestedPermissions", wxString());
    Options::setString("General", "RequestedPermissions", wxString(), GuiOptions::getConfigFile());
    const wxString stored = Options::getString("General", "SecurityPermissionsHash", wxString(),
                                               GuiOptions::getConfigFile());
    const wxString current = System::securityPermissionsHash();
    System::macos_security_info_t info{};
    const bool granted = System::HasSecurityPermissions(&info);
    if (!granted)
    {
        WindowDialogMacPermissions dialog(nullptr);
        if (dialog.ShowModal() == wxID_CANCEL)
            return false;
    }
    else if (stored != current)
    {
        // Nothing on this platform forgets the permissions: with both granted the new
        // fingerprint is recorded as the dialog's confirmation would record it.
        Options::setString("General", "SecurityPermissionsHash", current, GuiOptions::getConfigFile());
    }
    // What this system has in their place: the X server hands the window list and the
    // overlay's stacking to every client of the display, with nothing to grant.
    wxString display;
    if (!wxGetEnv("DISPLAY", &display) || display.empty())
        display = "(none)";
    logMessage("System", "Window Access: X11 display " + display + ", no screen-recording or accessibility "
                         "permission needed");
    return true;
}

// True means the start may use the server or had nothing to start: no default user is stored, the
// default server is on another machine, or it runs. On failure the port decides what follows: if
// another program holds it, moving is offered, otherwise the error is shown.
bool WindowSplash::startLocalServer()
{
    const wxString server = DatabaseOptions::defaultPostgresServer();
    if (DatabaseOptions::defaultPostgresUser().empty() || !LocalServerSetup::isLocalServer(server))
        return true;
    wxString error;
    bool ok = false;
    bool taken = false;
    const int port = DatabaseOptions::defaultPostgresPort();
    // The results are captured by reference and read right after the call, so this relies on
    // runWhileResponsive returning only when the work is done. The port is examined only if the
    // server did not come up.
    LocalServerSetup::runWhileResponsive([&]() {
        ok = LocalServerSetup::ensureRunning(port, error);
        taken = !ok && LocalServerSetup::portTakenByOther(port);
    });
    // A failure without an error text counts as nothing to report, and the start goes on as if the
    // server were running.
    if (ok || error.empty())
        return true;
    logMessage(component, "(Error) Local server: " + error);
    if (!taken)
    {
        showBox("Velvane was not able to start its local PostgreSQL server.\n\n" + error,
                "Unable to Start PostgreSQL", wxOK | wxICON_ERROR, this);
        return false;
    }
    return moveLocalServer(port, error);
}

// Asks before changing anything. With port 5432 taken, the search for a free port begins at 5433.
// Declining returns false and leaves the port as it was; begin then goes on without the local
// server.
bool WindowSplash::moveLocalServer(int port, const wxString& reason)
{
    // As the first run does when its port is taken: the server goes to the next free one.
    const int next = LocalServerSetup::choosePort(port + 1);
    const int answer = showBox(wxString::Format("Velvane was not able to start its local PostgreSQL server.\n\n%s"
                                                "\n\nWould you like Velvane to set its local server up on port %d, "
                                                "the next free port, and use it from now on?",
                                                reason, next),
                               "Unable to Start PostgreSQL", wxYES_NO | wxICON_QUESTION, this);
    if (answer != wxYES)
    {
        logMessage(component, wxString::Format("User kept the local server on port %d", port));
        return false;
    }
    wxString error;
    bool ok = false;
    wxBeginBusyCursor();
    LocalServerSetup::runWhileResponsive([&]() {
        // The server is started on the new port only if the move succeeded, so error holds the
        // text of the step that failed.
        ok = LocalServerSetup::moveToPort(port, next, error) && LocalServerSetup::ensureRunning(next, error);
    });
    wxEndBusyCursor();
    if (ok)
        return true;
    logMessage(component, "(Error) Local server: " + error);
    showBox(wxString::Format("Velvane was not able to start its local PostgreSQL server on port %d.\n\n%s", next,
                             error),
            "Unable to Start PostgreSQL", wxOK | wxICON_ERROR, this);
    return false;
}

// The steps depend on their order: an account must be stored before the local server can be
// started, and the server must be up before its parameters are tested. Returning false makes
// winBegin abandon the start; a local server that fails to start does not.
bool WindowSplash::begin()
{
    try
    {
        bool allowInstall = false;
        if (!checkSystemConfig(allowInstall))
            return false;
        if (!checkSecurityPermissions())
            return false;

        // An empty default user stands for "no account stored yet". With one stored, the
        // installation check is not even made.
        if (DatabaseOptions::defaultPostgresUser().empty() && !isPostgresInstalled())
        {
            logInit(true);
            if (allowInstall)
            {
                if (!installPostgres())
                    return false;
                PostgresService::load();
            }
        }
        if (!checkPostgresVersion())
            return false;

        // Tested again after the installation branch, so the form opens only if there is still no
        // default user. It proposes the postgres account on localhost, port 5432.
        if (DatabaseOptions::defaultPostgresUser().empty())
        {
            ServerForm form;
            form.parent = this;
            form.installMode = false;
            form.storeAsDefaults = true;
            form.version = "9.0";
            form.server = "localhost";
            form.port = 5432;
            form.user = "postgres";
            // The built-in password is only read from older settings: a server set up now
            // gets one of its own.
            form.password = Options::getString("Database", "Default.Postgres.SetupPassword", wxString()).empty()
                                ? LocalServerSetup::newSetupPassword()
                                : LocalServerSetup::setupPassword();
            const int result = services().serverForm ? services().serverForm(form) : showServerForm(form);
            if (result != 4)
            {
                showBox("Velvane cannot operate without PostgreSQL.", "Fatal Error", wxOK | wxICON_ERROR, this);
                // Clearing all four values restores the state that the tests above read as no
                // account, so a half-entered account is not taken for a finished one.
                DatabaseOptions::defaultPostgresServer(wxString());
                DatabaseOptions::defaultPostgresPort(0);
                DatabaseOptions::defaultPostgresUser(wxString());
                DatabaseOptions::defaultPostgresPassword(wxString());
                return false;
            }
        }
        const bool serverStarted = startLocalServer();
        // Remembered instead of ending the start: winNotify reads it to tell the main window to
        // open without a database.
        m_localServerDown = !serverStarted;

        // No database is registered yet. The dialog has to create the first one, which gets index
        // 0 and is made the default below.
        if (DatabaseOptions::indexMax() == 0)
        {
            const int result = services().databaseDialog
                                   ? services().databaseDialog(this, "Velvane 4 Database", "VN4 DB")
                                   : defaultDatabaseDialog(this, "Velvane 4 Database", "VN4 DB");
            if (result != wxID_OK)
            {
                wxMessageBoxVN3("Velvane cannot operate without a PostgreSQL database.<br><br>This might be a "
                                "firewall issue. PostgreSQL requires network access even with a localhost server.<br>",
                                "Fatal Error", wxOK | wxICON_ERROR, nullptr, false, 4, 0, "&OK", "&Cancel", "&Yes",
                                "&No");
                return false;
            }
            DatabaseOptions::isDefault(0, true);
        }

        // A local server that did not start has told the user why: a connection attempt
        // would only add a second, vaguer box about its socket, and the parameters are not
        // what is wrong. The main window then opens without a database, and says so.
        const bool valid = serverStarted && (services().validateDefaultParams ? services().validateDefaultParams(this)
                                                                              : wdDatabasePostgresSetup::validateDefaultParams(this));
        // Asked only when the server runs but the parameters fail. Yes continues with them as they
        // are; another answer ends the start.
        if (serverStarted && !valid)
        {
            const int answer =
                wxMessageBoxVN3("Velvane will have problems creating and restoring databases with incorrect default "
                                "database parameters.<br><br>Would you like to proceed anyway?",
                                "Warning", wxICON_EXCLAMATION | wxYES_NO, nullptr, false, 4, 0, "&OK", "&Cancel",
                                "&Yes", "&No");
            if (answer != wxYES)
                return false;
        }

        m_worker = new Worker(this);
        // Create only prepares the thread, Run starts it. After a failure the pointer is cleared
        // so that the destructor does not wait for a thread that never existed.
        if (m_worker->Create() != wxTHREAD_NO_ERROR)
        {
            delete m_worker;
            m_worker = nullptr;
            return false;
        }
        m_worker->Run();
        // The splash becomes visible only now, after the checks and their dialogs. If the worker
        // finishes before this, its event stays queued until control is back in the event loop, so
        // winNotify still hides the window after it was shown.
        Show();
        Raise();
        Refresh();
        return true;
    }
    catch (const std::exception& error)
    {
        logMessage("WindowSplash::begin", wxString("Exception: ") + wxString::FromUTF8(error.what()));
    }
    catch (...)
    {
        logMessage("WindowSplash::begin", "Exception: Unknown");
    }
    // Reached only after a caught exception, which therefore ends the start like a failed check.
    return false;
}

WindowSplash::Worker::Worker(WindowSplash* splash)
    : wxThread(wxTHREAD_JOINABLE), m_splash(splash)
{
}

// Runs the loads one after another and lets no exception out. A load that throws ends the loop, so
// those after it do not run, but the function still returns normally and Entry goes on to queue
// its event.
void WindowSplash::runLoads()
{
    // A list set in the services replaces the default one entirely; the two are not merged.
    const std::vector<Load> loads = services().loads.empty() ? defaultLoads() : services().loads;
    try
    {
        for (const Load& load : loads)
        {
            if (devFastInit && load.name == "Notes manager")
            {
                logMessage("System", "DevFastInit: AutoNotes Disabled");
                continue;
            }
            // Calling an empty std::function would throw and end the loop, so such an entry is
            // logged and skipped.
            if (!load.run)
            {
                logMessage(component, load.name + " not available");
                continue;
            }
            load.run();
        }
    }
    catch (const std::exception& error)
    {
        const wxString text = wxString::FromUTF8(error.what());
        logMessage("WindowSplash::Worker (Error)", "Exception: " + text);
        wxMessageBoxVN3("An error occurred during startup.\n\nException: " + text, "Fatal Error",
                        wxOK | wxICON_ERROR, nullptr, false, 4, 0, "&OK", "&Cancel", "&Yes", "&No");
    }
    catch (...)
    {
        logMessage("WindowSplash::Worker (Error)", "Unknown exception caught");
        wxMessageBoxVN3("An error occurred during startup.\n\nException: Unknown", "Fatal Error",
                        wxOK | wxICON_ERROR, nullptr, false, 4, 0, "&OK", "&Cancel", "&Yes", "&No");
    }
}

// The thread's set-up and shutdown calls enclose the loads. The notify event goes through the
// queue because winNotify works on windows and must run on the GUI thread; wxQueueEvent may be
// called from here and takes ownership of the event.
wxThread::ExitCode WindowSplash::Worker::Entry()
{
    _vnThreadInitialize("WindowSplash::Worker");
    m_splash->runLoads();
    wxQueueEvent(m_splash, new wxCommandEvent(vnEVT_SPLASH_NOTIFY, -1));
    _vnThreadShutdown("WindowSplash::Worker");
    return nullptr;
}

void WindowSplash::winNotify(wxCommandEvent&)
{
    logMessage(component, "Initializing Main Window");
    // Has to come before init, so that the main window knows there is no database when it
    // initializes.
    if (m_mainWindow && m_localServerDown)
        m_mainWindow->startWithoutDatabase();
    if (m_mainWindow && !m_mainWindow->init())
    {
        logMessage(component, "Main Window requested exit");
        Hide();
        Close(true);
        m_mainWindow->exit();
        m_mainWindow->Close(true);
    }
    // The splash stays on screen while init runs and disappears before postInit.
    Hide();
    if (m_mainWindow)
        m_mainWindow->postInit();
    // Closing leads to the destructor, which joins the worker. The worker has queued its event by
    // now and has only its shutdown call left, so the wait is short.
    Close(true);
}
