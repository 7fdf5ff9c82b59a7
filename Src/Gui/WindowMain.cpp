#include "Gui/WindowMain.h"
#include "Apps/AppHost.h"

#include <climits>
#include <mutex>
#include <set>

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/thread.h>
#include <wx/timer.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnStatusBar.h"
#include "Gui/Database/wdDatabaseMgmt.h"
#include "Gui/WindowDialogNewFeatures.h"
#include "Gui/WindowMainInternal.h"
#include "Gui/WindowMainTaskbar.h"
#include "Gui/WindowPage.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Hud/LayoutManager.h"

wxDEFINE_EVENT(vnEVT_SETUP_IMPORT_HANDS, wxCommandEvent);

WindowMain* WindowMain::sm_window = nullptr;

namespace
{
// The application's flags when no application installed its own (a main window
// made by a test or a tool): set only, like the application's.
std::atomic<bool> g_forcedExit{false};
std::atomic<bool> g_mainWindowClosing{false};

// A page of a part of the program that is not in this build: its button and
// title, an empty body, nothing invented.
class EmptyPage : public WindowPage
{
public:
    EmptyPage(const wxString& name, wxWindow* parent)
        : WindowPage(name, parent, wxID_ANY, Array<wxString>(), false, false)
    {
    }
    wxWindow* createRightSide(wxWindow* parent) override
    {
        return new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    }
};
} // namespace

namespace WindowMainInternal
{
void logNotAvailable(const wxString& what)
{
    static std::mutex lock;
    static std::set<wxString> logged;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!logged.insert(what).second)
            return;
    }
    logMessage(kComponent, what + " not available");
}

int messageBox(const wxString& message, const wxString& caption, int style, const wxWindow* parent)
{
    return wxMessageBoxVN3(message, caption, style, parent, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}

int autoImportState()
{
    const WindowMain::Services& services = WindowMain::services();
    if (!services.autoImportState)
    {
        logNotAvailable("Automatic import");
        return 0;
    }
    return services.autoImportState();
}

bool manualImportRunning()
{
    const WindowMain::Services& services = WindowMain::services();
    if (!services.manualImportRunning)
    {
        logNotAvailable("Manual import");
        return false;
    }
    return services.manualImportRunning();
}

void setMainWindowClosing()
{
    const WindowMain::Services& services = WindowMain::services();
    if (services.setMainWindowClosing)
        services.setMainWindowClosing();
    else
        g_mainWindowClosing = true;
}

} // namespace WindowMainInternal

using namespace WindowMainInternal;

// ---- TitleUpdater ----

WindowMain::TitleUpdater::TitleUpdater(const wxString& name)
    : m_name(name.Clone())
{
}

void WindowMain::TitleUpdater::execute()
{
    if (WindowMain* window = WindowMain::get())
        window->databaseChanged(m_name, wxString());
}

// ---- Services and the one window ----

WindowMain::Services& WindowMain::services()
{
    static Services services;
    return services;
}

WindowMain* WindowMain::get()
{
    return sm_window;
}

bool WindowMain::isForcedExit()
{
    const Services& installed = services();
    if (installed.isForcedExit)
        return installed.isForcedExit();
    return g_forcedExit.load();
}

// ---- Construction ----

WindowMain::WindowMain(wxWindow* parent, const wxString& title)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "frame")
{
    sm_window = this;
    WindowRegistry::setMainWindow(this, this);

    wxToolTip::Enable(true);
    wxToolTip::SetDelay(1000);

    Bind(vnEVT_SETUP_IMPORT_HANDS, &WindowMain::setupImportHands, this);
    Bind(wxEVT_CLOSE_WINDOW, &WindowMain::winClose, this);
    Bind(wxEVT_ICONIZE, &WindowMain::winMinimize, this);
    Bind(wxEVT_MOVE_END, &WindowMain::winMoveEnd, this);
    Bind(wxEVT_TIMER, &WindowMain::tmrRefresh, this, 12435);

    // The queue of work handed to the GUI thread (binds its own event on this
    // window).
    m_executors = std::make_unique<GuiExecutorReceiver>(this);
    auto& changed = ConnectionManager::inst()->databaseChanged();
    m_slots.addSlot(changed.connect(new Slot_2_MemFunc<WindowMain, wxString const&, wxString const&>(
        &changed, this, &WindowMain::databaseChanged)));

    SetSize(1024, 600);
    Centre();

    int x = INT_MAX;
    int y = INT_MAX;
    GuiOptions::getWindowPosition("Main", x, y);
    int width = 0;
    int height = 0;
    GuiOptions::getWindowSize("Main", width, height);
    if (x != INT_MAX || y != INT_MAX)
    {
        wxPoint position(x, y);
        wxSize size(width, height);
        if (size.x == 0 || size.y == 0)
            size = GetSize();
        vnAdjustWindow(this, position, size);
        Move(position);
        if (width != 0 || height != 0)
        {
            width = size.x;
            height = size.y;
        }
    }
    if (width != 0 || height != 0)
        SetSize(width, height);
    if (GuiOptions::getWindowMaximized("Main"))
        Maximize();
}

WindowMain::~WindowMain()
{
    while (wxIsBusy())
        wxEndBusyCursor();
    if (m_dock)
    {
        m_dock->RemoveIcon();
        delete m_dock;
        m_dock = nullptr;
    }
    delete m_disabler;
    m_disabler = nullptr;
    sm_window = nullptr;
    WindowRegistry::setMainWindow(nullptr, nullptr);
    ApplicationOptions::isExiting(true);
    m_slots.disconnectAll();
    // Executors still pending are not run.
    m_executors.reset();
    releaseLists();
}

// ---- Start ----

bool WindowMain::init()
{
    if (isForcedExit())
        return false;

    ConnectionManager* manager = ConnectionManager::inst();
    wxString error;
    if (m_startWithoutDatabase)
    {
        SetTitle(GetTitle() + kNoDatabaseTitle);
        logMessage(kComponent, "No database is active: the local server did not start");
    }
    else if (!manager->setActiveDatabase(DatabaseOptions::defaultDatabase(), error, false))
    {
        logMessage(kComponent, "Unable to open the default database: " + error);
        int result = wxID_OK;
        if (services().databaseManagement)
            result = services().databaseManagement(this, true);
        else
            result = wdDatabaseMgmt::open(this, true);
        if (result == wxID_CANCEL)
            return false;
        error.clear();
        // Forced: the failed attempt left the name as the active one, and an unforced
        // call for the active name reports success without connecting.
        if (!manager->setActiveDatabase(DatabaseOptions::defaultDatabase(), error, true))
        {
            logMessage(kComponent, "Unable to open the default database: " + error);
            // The window opens all the same; its title says that nothing it shows comes
            // from a database.
            SetTitle(GetTitle() + kNoDatabaseTitle);
            logMessage(kComponent, "No database is active");
        }
    }

    LayoutManager::inst()->cacheProfiles();
    initMenu();
    SetStatusBar(new vnStatusBar(this));
    initPanels();
    SetMinSize(wxSize(512, 300));

    m_initialised = true;

    if (Options::getBoolean("General", "FirstRun", true))
    {
        logMessage("System", "FIRST RUN: User is starting Velvane for the first time.");
        Options::setBoolean("General", "FirstRun", false);
        firstRun();
    }

    vnApiAppHost::inst()->launchApps();
    Show();
    Raise();
    return true;
}

void WindowMain::initPanels()
{
    auto* content = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    m_rootBar = new vnButtonBar(content, wxID_ANY, "BBAR-Main", true, wxEXPAND, 0, false, false);

    auto page = [this](const wxString& kind) -> WindowPage*
    {
        WindowPage* made = nullptr;
        if (services().createPage)
            made = services().createPage(kind, m_rootBar);
        if (!made)
            made = new EmptyPage(kind, m_rootBar);
        return made;
    };
    auto container = [](wxWindow* parent, const wxString& name)
    { return new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, name); };
    auto nested = [](wxWindow* parent, const wxString& name)
    { return new vnButtonBar(parent, wxID_ANY, name, false, wxEXPAND, wxALIGN_CENTER_VERTICAL, false, false); };

    m_rootBar->addPage("Community", page("wpGateway"), false);
    wxPanel* playPoker = container(m_rootBar, "PN-PlayPoker");
    m_rootBar->addPage("Play Poker", playPoker, false);
    wxPanel* viewStats = container(m_rootBar, "PN-ViewStats");
    m_rootBar->addPage("View Stats", viewStats, false);

    vnButtonBar* importBar = nested(playPoker, "BBAR-Main-Import");
    WindowPage* import = page("wpImport");
    importBar->addPage("Import", import, true);
    import->create();

    vnButtonBar* kindBar = nested(viewStats, "BBAR-Main-CT");
    wxPanel* cash = container(kindBar, "panel");
    kindBar->addPage("$", cash, false);
    vnButtonBar* cashBar = nested(cash, "BBAR-Main-Cash-Reports");
    cashBar->addPage("Results", page("wpCashResults"), true);
    cashBar->addPage("Statistics", page("wpCashStatistics"), true);
    cashBar->addPage("Gapscope", page("wpCashLeaksLuck"), true);
    cashBar->addPage("My Reports", page("wpReportEditor:Cash"), true);
    cashBar->addPage("Graphs", page("wpCashGraphs"), true);

    wxPanel* tourney = container(kindBar, "panel");
    kindBar->addPage("T", tourney, false);
    vnButtonBar* tourneyBar = nested(tourney, "BBAR-Main-Tourney-Reports");
    tourneyBar->addPage("Results", page("wpTourneyResults"), true);
    tourneyBar->addPage("Statistics", page("wpTourneyStatistics"), true);
    tourneyBar->addPage("My Reports", page("wpReportEditor:Tournament"), true);
    tourneyBar->addPage("Graphs", page("wpTourneyGraphs"), true);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_rootBar, 1, wxEXPAND | wxALL, 4);
    content->SetSizer(sizer);

    m_rootBar->loadSettings();
    m_rootBar->show();
    // The Community page's own setting (it comes with that page's part of the
    // program).
    if (GuiOptions::getBoolean("Community", "OpenByDefault", true))
        m_rootBar->selectPageByTitle("Community", false);
}

void WindowMain::firstRun()
{
    m_inFirstRun = true;
    SiteInterfaceManager& sites = SiteInterfaceManager::sm_inst;
    const int count = sites.getInterfaceCount(false);
    for (int i = 0; i < count; ++i)
    {
        SiteInterface* site = sites.getInterface(i);
        if (site && site->supportsAutoImport())
            ImportOptions::autoStart(site->getSiteID(), false);
    }

    // The assistant's steps report from their workers through the executor queue, and
    // the assistant runs here, before postInit: the queue opens for it (the panels are
    // built), so that what the steps report reaches their rows while they run.
    m_executors->setReady();
    m_executors->kick();
    if (services().setupAssistant)
        services().setupAssistant(nullptr, true, false);

    bool configured = false;
    for (int i = 0; i < count; ++i)
    {
        SiteInterface* site = sites.getInterface(i);
        if (site && site->supportsAutoImport() && ImportOptions::autoStart(site->getSiteID()))
            configured = true;
    }
    if (!configured && messageBox("No sites were configured.\nWould you like to use default "
                                  "site suggestions?",
                                  "Configuration Warning", wxYES_NO | wxICON_EXCLAMATION, nullptr) == wxYES)
    {
        for (int i = 0; i < count; ++i)
        {
            SiteInterface* site = sites.getInterface(i);
            if (site && site->supportsAutoImport())
                ImportOptions::autoStart(site->getSiteID(), site->autoStartSuggestion());
        }
    }

    if (m_rootBar)
        m_rootBar->show();
    Show();
    m_inFirstRun = false;
}

void WindowMain::postInit()
{
    if (isForcedExit())
        return;
    ApplicationOptions::isInStartup(false);
    SiteInterfaceManager& sites = SiteInterfaceManager::sm_inst;
    const int count = sites.getInterfaceCount(false);
    for (int i = 0; i < count; ++i)
    {
        if (SiteInterface* site = sites.getInterface(i))
            site->checkConfiguration();
    }
    // The queue opens only now, not when init is done: whatever is made ready
    // until then (a page's first paint, the first database check) would otherwise
    // run the executors collected during the start before this step. They run
    // now, in order.
    m_executors->setReady();
    m_executors->kick();
    WindowDialogNewFeatures::displayIfNew();
}

// ---- Active database ----

void WindowMain::databaseChanged(const wxString& name, const wxString&)
{
    if (m_inFirstRun)
        return;
    if (!wxThread::IsMain())
    {
        (new TitleUpdater(name))->ready();
        return;
    }
    applyDatabaseChange(name);
}

void WindowMain::applyDatabaseChange(const wxString& name)
{
    wxString title = GetTitle();
    for (const char* part : {" - Database: ", kNoDatabaseTitle})
    {
        const int cut = title.Find(part);
        if (cut != wxNOT_FOUND)
            title = title.Left(cut);
    }
    SetTitle(title + " - Database: " + name);

    if (IsShown())
    {
        m_checkWaiting = false;
        databaseCheck();
    }
    else
    {
        // Checked once the window is shown again (Show), not by re-posting
        // meanwhile.
        m_checkWaiting = true;
        m_waitingDatabase = name.Clone();
    }
}

bool WindowMain::Show(bool show)
{
    const bool changed = wxFrame::Show(show);
    if (show && m_checkWaiting)
    {
        m_checkWaiting = false;
        // After the work already queued, like every other hand-over to the GUI
        // thread.
        (new TitleUpdater(m_waitingDatabase))->ready();
    }
    return changed;
}

// ---- Minimise, move, timer, stale hands ----

void WindowMain::winMinimize(wxIconizeEvent& event)
{
    if (event.IsIconized() && GuiOptions::getMinimizeToTray())
    {
        if (!m_dock)
            m_dock = new WindowMainTaskbar(this);
        m_dock->setActive(true);
    }
    event.Skip();
}

void WindowMain::winMoveEnd(wxMoveEvent& event)
{
    const wxPoint position = GetPosition();
    const wxSize size = GetSize();
    GuiOptions::setWindowPosition("Main", position.x, position.y);
    GuiOptions::setWindowSize("Main", size.x, size.y);
    event.Skip();
}

void WindowMain::tmrRefresh(wxTimerEvent&)
{
}

void WindowMain::setupImportHands(wxCommandEvent&)
{
    const int answer = messageBox("Velvane has detected a large number of hand history files "
                                  "waiting to be imported. "
                                  "These hands have not yet been imported.\n\nWould you like to "
                                  "import them now?",
                                  "Stale Hands Import", wxYES_NO | wxICON_EXCLAMATION, this);
    if (answer != wxYES)
        return;
    if (services().setupAssistant)
        services().setupAssistant(this, false, true);
}

// ---- Busy state ----

void WindowMain::busyStateBegin()
{
    logMessage(kComponent, "busyStateBegin");
    wxBeginBusyCursor();
    if (m_busyDepth++ == 0)
    {
        m_disabler = new wxWindowDisabler(true);
        Disable();
        if (m_rootBar)
            m_rootBar->Disable();
    }
}

void WindowMain::busyStateEnd()
{
    logMessage(kComponent, "busyStateEnd");
    if (m_busyDepth <= 0)
        return;
    if (m_busyDepth-- == 1)
    {
        delete m_disabler;
        m_disabler = nullptr;
        if (m_rootBar)
            m_rootBar->Enable();
        Enable();
    }
    if (wxIsBusy())
        wxEndBusyCursor();
}

// ---- Import guard ----

bool prvVerifyNotImporting(const wxString& message)
{
    if (!manualImportRunning() && autoImportState() == 0)
        return true;
    if (!message.empty())
    {
        const WindowMain::Services& services = WindowMain::services();
        const int status = services.manualImportStatus ? services.manualImportStatus() : 0;
        logMessage("System", wxString::Format("Manual Import: %d", status));
        messageBox(message, "Import is Running", wxOK | wxICON_INFORMATION, nullptr);
    }
    return false;
}

// ---- Forced exit ----

void WindowMain::exit()
{
    if (services().setForcedExit)
        services().setForcedExit();
    else
        g_forcedExit = true;
    if (!m_initialised)
        return;
    auto* event = new wxCloseEvent(wxEVT_CLOSE_WINDOW, -1);
    event->SetEventObject(this);
    event->SetCanVeto(false);
    event->SetLoggingOff(true);
    QueueEvent(event);
}
