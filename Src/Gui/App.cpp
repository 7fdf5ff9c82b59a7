#include "Gui/Setup/wdSetupAssistant.h"
#include "Gui/App.h"
#include "Apps/ApiOps.h"
#include "Gui/Apps/ApiGuiServices.h"
#include "Gui/ICMServices.h"
#include "Gui/ImportManualGui.h"
#include "Gui/Notes/JotwellServices.h"

#include <sys/stat.h>

#include <wx/cmdline.h>
#include <wx/dir.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/richtext/richtextxml.h>
#include <wx/sizer.h>
#include <wx/socket.h>
#include <wx/stdpaths.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/CoreHooks.h"
#include "Core/DateFunctions.h"
#include "Core/DirectoryMonitor.h"
#include "Core/Exception.h"
#include "Core/Settings/GeneralOptions.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/LoadBalancer.h"
#include "Core/Log.h"
#include "Core/LogCycling.h"
#include "Core/LogTarget.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Core/Profiler.h"
#include "Core/System.h"
#include "Core/Time.h"
#include "Core/ThreadPool.h"
#include "Core/BitmapManager.h"
#include "Database/Stats/StatManager.h"
#include "Database/ConnectionManager.h"
#include "Database/PostgresService.h"
#include "Database/PostgresConnection.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Notes/NotesManager.h"
#include "Notes/TagManager.h"
#include "Database/PostgresHooks.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryHooks.h"
#include "Database/Query/QueryManager.h"
#include "Filters/FilterQueryServices.h"
#include "Gui/Notes/wdNotes.h"
#include "Gui/Database/wdBackupRestore.h"
#include "Players/Player.h"
#include "Apps/AppHost.h"
#include "Core/ApiAppManager.h"
#include "Sites/Bovada/BovadaOptions.h"
#include "HandHistory/Input/HandHistoryReparse.h"
#include "Gui/GuiCoreHooks.h"
#include "Gui/ImportServices.h"
#include "Net/Cloud/CloudImporter.h"
#include "Gui/wpGateway.h"
#include "Gui/Import/wpImport.h"
#include "Gui/Controls/vnHtmlWindowFull.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/WindowMain.h"
#include "Gui/WindowMainMenuIds.h"
#include "Gui/WindowSplash.h"
#include "Gui/WindowDialogDownload.h"
#include "Gui/wdCrashReporter.h"
#include "Gui/DynamicContent.h"
#include "Gui/wdDatabaseUpdate.h"
#include "Gui/wfVideoPlayer.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Input/TableManager.h"
#include "Hud/HudManager.h"
#include "Hud/HudTableManager.h"
#include "Hud/LayoutManager.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Database/Expressions/QE_FunctionServices.h"
#include "Filters/Filter.h"
#include "Import/LookupServices.h"
#include "Import/ImportAuto.h"
#include "Import/ImportStatus.h"
#include "Tournaments/TourneyDetectServices.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "Icm/OppModel.h"
#include "Gui/Icm/OppModelEditor.h"
#include "Ranges/RangeModelManager.h"

const char* const App::applicationName = "Velvane 4";
const char* const App::productName = "Velvane";
const char* const App::version = "4.18.14";
const char* const App::versionTitle = "Velvane v4.18.14";
const char* const App::buildDate = "Sep 19 2025";
const char* const App::mainThreadName = "- Main -";
const char* const App::defaultDownloadUrl = "https://www.velvane.com/download";

App::App() = default;

App::~App() = default;

void App::notAvailable(const wxString& component, const wxString& what)
{
    if (!m_logOpen)
    {
        m_pendingNotes.emplace_back(component, what + " not available");
        return;
    }
    logMessage(component, what + " not available");
}

void App::flushPendingNotes()
{
    m_logOpen = true;
    for (const auto& note : m_pendingNotes)
        logMessage(note.first, note.second);
    m_pendingNotes.clear();
}

void App::wxWidgetsConfigInit()
{
    wxSizerFlags::DisableConsistencyChecks();
    m_logTarget.reset();
    m_logTarget = std::make_shared<vnLogger>();
    wxStandardPaths::Get().UseAppInfo(wxStandardPaths::AppInfo_None);
}

void App::setForcedExit()
{
    m_exiting = true;
    m_forcedExit = true;
}

void App::setMainWindowClosing()
{
    m_mainWindowClosing = true;
}

void App::OnInitCmdLine(wxCmdLineParser& parser)
{
    static const wxCmdLineEntryDesc table[] = {
        {wxCMD_LINE_SWITCH, "l", "log", "turns on logging", wxCMD_LINE_VAL_NONE, wxCMD_LINE_PARAM_OPTIONAL},
        {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0},
    };
    parser.SetDesc(table);
    parser.SetSwitchChars("-");
}

bool App::OnCmdLineParsed(wxCmdLineParser& parser)
{
    ApplicationOptions::setLoggingOverride(parser.Found("l"));
    return true;
}

void App::OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond, const wxChar* msg)
{
    logMessage("wxWidgets", wxString::Format("Assert Error: File: %s, Line: %d, Func: %s, Cond: %s, Msg: %s",
                                             wxString(file ? file : L""), line, wxString(func ? func : L""),
                                             wxString(cond ? cond : L""), wxString(msg ? msg : L"")));
    throw Exception(msg ? wxString(msg) : wxString());
}

void* App::WaitAndProcessEvents(wxThread* thread)
{
    if (wxTheApp)
        WaitAndProcessEvents([thread] { return !thread->IsAlive(); }, 0xFFFFFFFFu);
    return thread->Wait();
}

bool App::WaitAndProcessEvents(const std::function<bool()>& done, unsigned ms)
{
    const int started = vnxGetTime();
    while (!done() && static_cast<unsigned>(vnxGetTime() - started) < ms)
    {
        wxThread::Yield();
        // Repaints and the program's own queued events; no user input, so nothing the
        // user does can start more work meanwhile.
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_UI);
        if (wxTheApp)
            wxTheApp->ProcessPendingEvents();
        wxMilliSleep(1);
    }
    return done();
}

void App::installSiteLookup()
{
    // A site's saved choice of "Get Hands While Playing" counts only where the site is
    // imported while playing.
    ImportOptions::setSiteLookupHook([](int siteId, bool& autoStartSuggestion, bool& supportsAutoImport) {
        SiteInterfaceManager& sites = SiteInterfaceManager::sm_inst;
        const int count = sites.getInterfaceCount(false);
        for (int i = 0; i < count; ++i)
        {
            SiteInterface* site = sites.getInterface(i);
            if (site && site->getSiteID() == siteId)
            {
                autoStartSuggestion = site->autoStartSuggestion();
                supportsAutoImport = site->supportsAutoImport();
                return true;
            }
        }
        return false;
    });
}

void App::installHooks()
{
    GuiCoreHooks::install();
    CoreHooks::setShellClosing([this]() { return m_exiting.load() || m_mainWindowClosing.load(); });

    WindowMain::Services& services = WindowMain::services();
    services.isForcedExit = [this]() { return m_forcedExit.load(); };
    services.setForcedExit = [this]() { setForcedExit(); };
    services.setMainWindowClosing = [this]() { setMainWindowClosing(); };
    services.setupAssistant = [](wxWindow* parent, bool firstRun, bool importExisting) {
        wdSetupAssistant::run(parent, firstRun, importExisting);
    };

    wdDatabaseUpdate::installHooks();
    // The range-model editor refuses to delete or rename a range model that an opponent
    // model uses; the opponent models are loaded when it first asks.
    RangeModelManager::setModelUsers([](int index) { return wdICMOppModel::inst().handRangeinOppModels(index); });
    // Loading a model with its show flag shows it in the opponent-model editor.
    wdICMOppModelEditor::install();
    // The backup dialog serves the File menu, the database management dialog and the
    // backup offered before a schema update.
    wdBackupRestore::install();
    Query::installHooks();
    FilterQueryServices::install();
    QueryHooks::setActivePlayer(
        [](wxString& name, int& siteId) { return Player::inst()->getActivePlayer(&name, &siteId, false, true); });
    ImportManualGui::install();
    ImportServices::install();
    // Tournament detection: the thread of automatic import and the detections of import.
    TourneyDetectServices::install();
    // The automatic-notes thread, started and stopped by the imports.
    JotwellServices::install();
    // After the importers' services: the page is how an importer stops the import.
    wpImport::install();
    wpGateway::install();
    // The site modules lie below the GUI: their configuration pages are made through
    // this hook.
    SiteConfigPanels::install();
    // The Ignition site asks the add-on host whether its hand grabber is installed.
    BovadaOptions::setInstalledQuery([](const wxString& app) { return vnApiAppManager::inst()->hasApp(app); });
    ICMServices::install();
    // The window steps of the add-on app requests: busy state, message boxes, replays.
    ApiGuiServices::install();
    // Before the splash registers the sites: each registration enters the lookup tables.
    LookupServices::install();
    // The add-on app call hands apps of later API versions the filter model's JSON form.
    QE_FunctionServices expressions = QE_FunctionServices::get();
    expressions.filterJson = [](const wxString& saved) {
        Filter filter;
        filter.load(saved);
        return filter.saveAsJSON();
    };
    expressions.isBuddy = [](const wxString& playerName, int siteId) {
        return Player::inst()->isBuddy(playerName, siteId);
    };
    QE_FunctionServices::set(expressions);
    // The note dialog's buddy box shows and sets the players subsystem's mark.
    wdNotes::setBuddyRead([](const wxString& player, int siteId) { return Player::inst()->isBuddy(player, siteId); });
    wdNotes::setBuddyWrite(
        [](const wxString& player, int siteId, bool buddy) { Player::inst()->isBuddy(player, siteId, buddy); });
    // The HUD table controller starts with its first user (automatic import, a replayer's
    // HUD) and stops with the last; the Hud menu switches the running one.
    HudTableManager::install();
    MainMenuServices& hudMenu = mainMenuServices();
    hudMenu.hudRunState = [] { return TableManager::sm_runState.load(); };
    hudMenu.startHud = [] {
        if (HudTableManager* controller = HudTableManager::inst())
            controller->startHud();
    };
    hudMenu.stopHud = [] {
        if (HudTableManager* controller = HudTableManager::inst())
            controller->stopHud();
    };
    hudMenu.restartHud = [] {
        if (HudTableManager* controller = HudTableManager::inst())
            controller->restartHud();
    };
    // A highlight colour chosen in the options reaches every report grid at once.
    GeneralOptions::setRowHighlightHook([](const wxColour& colour) { vnReportCtrl::setRowHighlightColor(colour); });
    ConnectionManager::setDatabaseChangeHook([]() { HandHistory::databaseChange(); });
    // A connection lost a second time starts the local servers before it is probed again.
    PostgresHooks::setStartService([](wxString& error) { return PostgresConnection::startService(error, nullptr); });
    // The schema update of an old database reads its stored hands again.
    HandHistoryReparse::install();

    HandHistoryDatabaseImport::StatusHooks status;
    status.post = [](int type, const wxString& text) {
        vnImportStatusMessage(static_cast<vnImportStatus::message_type_e>(type), text);
    };
    status.beginMaintenance = []() {
        if (vnImportStatus* log = vnImportStatus::inst())
            log->notifyBeginDBMaint();
    };
    status.endMaintenance = []() {
        if (vnImportStatus* log = vnImportStatus::inst())
            log->notifyEndDBMaint();
    };
    HandHistoryDatabaseImport::setStatusHooks(status);

    installSiteLookup();
}

void App::registerImageHandlers()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO))
        wxImage::AddHandler(new wxICOHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
    if (!wxRichTextBuffer::FindHandler(wxRICHTEXT_TYPE_XML))
        wxRichTextBuffer::AddHandler(new wxRichTextXMLHandler);
}

int App::incrementRunCount()
{
    const int count = Options::getInteger("General", "RunCount", 0) + 1;
    Options::setInteger("General", "RunCount", count);
    return count;
}

wxString App::buildDateText()
{
    wxDateTime date;
    wxString::const_iterator end;
    if (!date.ParseDate(wxGetTranslation(buildDate), &end))
        return wxFormatDate(wxDateTime());
    return wxFormatDate(date);
}

bool App::checkBuildDate()
{
    const wxString built = buildDateText();
    const wxString stored = Options::getString("General", "BuildDate", wxString());
    if (stored.empty())
    {
        Options::setString("General", "BuildDate", built);
        return true;
    }
    wxDateTime builtDate;
    wxString::const_iterator end;
    if (!builtDate.ParseDate(wxGetTranslation(buildDate), &end) || !builtDate.IsValid())
        return true;
    const wxDateTime storedDate = Time::LegacyParseDate(stored + " 00:00:00", false);
    if (!storedDate.IsValid())
        return true;
    if (!builtDate.GetDateOnly().IsEarlierThan(storedDate.GetDateOnly()))
    {
        Options::setString("General", "BuildDate", built);
        return true;
    }
    const wxString url = Options::getString("General", "DownloadUrl", defaultDownloadUrl);
    const wxString text =
        "Velvane has detected that the version you are currently running is older than the version you "
        "previously had installed.\n\nIf this was intentional, feel free to continue.  If it was not, please "
        "<a href=\"" +
        url + "\">download</a> the latest version.";
    const int answer = wxMessageBoxVN3(text, "Older Version Installed", wxICON_EXCLAMATION | wxOK | wxCANCEL, nullptr,
                                       false, 0, 0, "It was intentional, let me continue",
                                       "It was accidental, let me quit", "&Yes", "&No");
    if (answer == wxCANCEL)
        return false;
    Options::setString("General", "BuildDate", built);
    return true;
}

bool App::forceLoggingOnFirstRun()
{
    const bool firstRun = Options::getBoolean("General", "FirstRun", true);
    if (firstRun)
        ApplicationOptions::setLoggingOverride(true);
    return firstRun;
}

void App::removeSiteBrandFolders()
{
    const wxString base = Options::getUserDataDirectory();
    wxDir folder(base);
    if (!folder.IsOpened())
        return;
    wxArrayString names;
    wxString name;
    for (bool more = folder.GetFirst(&name, "SiteBrand*", wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = folder.GetNext(&name))
        names.Add(name);
    for (const wxString& each : names)
    {
        const wxString path = base + "/" + each;
        wxDir inner(path);
        wxArrayString files;
        wxString file;
        if (inner.IsOpened())
        {
            for (bool more = inner.GetFirst(&file, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
                 more = inner.GetNext(&file))
                files.Add(file);
        }
        for (const wxString& each_file : files)
            wxRemoveFile(path + "/" + each_file);
        wxRmdir(path);
    }
}

void App::setDefaultServerRegistry()
{
    wxString fromEnvironment;
    if (wxGetEnv("VN_POSTGRES_REGISTRY", &fromEnvironment) && !fromEnvironment.empty())
        return;
    const wxString path = Options::getUserDataDirectory() + "/postgres-reg.ini";
    // The root tool finds the same file through the environment it inherits.
    wxSetEnv("VN_POSTGRES_REGISTRY", path);
    PostgresService::setRegistryPath(path);
    // It names the user's server folders and ports: one an older tool wrote readable by
    // everyone is closed as the Data folder is.
    struct stat info;
    if (::lstat(path.utf8_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0)
        ::chmod(path.utf8_str(), info.st_mode & 0600);
}

void App::startCollecting()
{
    m_collector = std::make_unique<GuiExecutorCollector>();
}

WindowMain* App::createMainWindow()
{
    WindowMain* window = new WindowMain(nullptr, versionTitle);
    SetTopWindow(window);
    if (m_collector)
    {
        m_collector->handOver();
        m_collector.reset();
    }
    return window;
}

bool App::abandonStart()
{
    vnApiAppHost::inst()->shutdown();
    flushPendingNotes();
    m_logTarget.reset();
    m_collector.reset();
    return false;
}

bool App::OnInit()
{
    _vnThreadInitialize(mainThreadName);
    SetAppName(applicationName);

    Profiler::init();
    const double seedBegin = Profiler::time();
    vnxRandomSeed();
    const double seedTime = Profiler::time() - seedBegin;

    System::startup();
    wxWidgetsConfigInit();
    installHooks();

    // A bad switch: the toolkit's parser has already told the user on standard error.
    if (!wxApp::OnInit())
        return abandonStart();

    registerImageHandlers();

    wxSocketBase::Initialize();

    startCollecting();

    System::initDirectories(argc, argv);
    vnx::ExceptionHandler::install(applicationName, versionTitle, Log::getSystemCrashReportDirectory().wc_str());

    Log::checkCrashLogs();
    Log::cycleLogFiles();

    if (wxGetKeyState(WXK_ALT))
    {
        ApplicationOptions::setLoggingOverride(true);
        wxMessageBoxVN3("Velvane logging has been enabled.", "Support Mode", wxOK, nullptr, false, 4, 0, "&OK",
                        "&Cancel", "&Yes", "&No");
    }
    forceLoggingOnFirstRun();

    logInit(false);
    vnx::ExceptionHandler::set_callback(&logException);
    if (ApplicationOptions::getLogging())
    {
        const wxString logFile = Options::getLogDirectory() + "/Velvane4.log";
        vnx::ExceptionHandler::set_logfile(logFile.wc_str());
    }
    flushPendingNotes();

    System::logComputerInfo();
    logMessage("System", "vnxRandomSeed: " + Profiler::format(seedTime));

    incrementRunCount();

    if (!checkBuildDate())
    {
        logMessage("System", "Exiting: Build dates");
        return abandonStart();
    }
    if (!System::startupChecks())
    {
        logMessage("System", "Exiting: System Startup Checks");
        return abandonStart();
    }

    vnApiAppHost::install();
    vnApiAppHost::inst()->startup();
    MainMenuServices& appsMenu = mainMenuServices();
    appsMenu.getApps = [] { return vnApiAppHost::inst()->getApps(); };
    appsMenu.getAppMenus = [](const wxString& app) { return vnApiAppHost::inst()->getAppMenus(app); };
    appsMenu.getAppIsEnabled = [](const wxString& app) { return vnApiAppHost::inst()->getAppIsEnabled(app); };
    appsMenu.setAppIsEnabled = [](const wxString& app, bool enabled) { vnApiAppHost::inst()->setAppIsEnabled(app, enabled); };
    appsMenu.appMenuItem = [](const wxString& app, const wxString& item) { vnApiAppHost::inst()->menuItem(app, item); };
    DynamicContent::inst().initDynamicContent();
    DynamicContent::inst().startContentCheck();
    Query::setQueryLimits(static_cast<int>(System::getMemoryLimit()));
    vnHtmlWindowFull::init();
    wfVideoPlayer::install();

    setDefaultServerRegistry();
    PostgresService::load();

    ApplicationOptions::isInStartup(true);
    ThreadPool::sm_inst.startup();

    Log::setCrashReporterHook(&wdCrashReporter::show);
    // The crash reporter asks whether a newer version exists: that comes with the list.
    DynamicContent::inst().waitForContentCheck(DynamicContent::contentWaitMs());
    Log::checkCrashReporter();
    DirectoryMonitor::inst()->init();
    LoadBalancer::sm_inst.init();
    CloudImporter::startup();
    DynamicContent::inst().downloadFiles();

    // The app list: the listed apps are installed before the main window launches them.
    vnApiAppHost::setDownloader([](const wxString& url, const wxString& target, const wxString& title) {
        Array<wxString> urls;
        urls.add(url);
        Array<wxString> targets;
        targets.add(target);
        auto* dialog = new WindowDialogDownload(nullptr, urls, targets, true);
        dialog->SetTitle(title);
        dialog->ShowModal();
        const bool done = dialog->successful();
        dialog->Destroy();
        return done;
    });
    vnApiAppHost::inst()->loadApps(Options::getUserDirectory() + "/Apps.xml");

    WindowMain* window = createMainWindow();
    new WindowSplash(window);
    return true;
}

bool App::ProcessIdle()
{
    // A window closed in the web view's nested loop is deleted here; the making still
    // runs on it. The end of the making asks for idle processing again.
    if (vnHtmlWindowFull::isBeingMade())
        return false;
    return wxApp::ProcessIdle();
}

int App::OnExit()
{
    logMessage("App", "Shutting down subsystems...");
    m_exiting = true;

    vnApiAppHost::inst()->shutdown();
    removeSiteBrandFolders();
    StatManager::inst()->disconnectSignals();
    LayoutManager::inst()->disconnectSignals();
    ImportAuto::inst()->shutdown();
    TableManager::shutdown();
    HudManager::shutdown(true);
    CloudImporter::shutdown();
    NotesManager::m_inst.shutdown();
    TagManager::m_inst.shutdown();
    CurrencyManager::m_inst.shutdown();
    QueryManager::inst()->stopAllQueries();

    DynamicContent::inst().stopContentCheck();
    // App requests that wait for a GUI step would wait for ever now: the main loop is over.
    ApiOps::endGuiWaits();
    ThreadPool::sm_inst.shutdown();
    DirectoryMonitor::inst()->shutdown();
    ConnectionManager::shutdown();

    BitmapManager::inst().clear();
    vnHtmlWindowFull::shutdown();
    Profiler::flush();
    System::cleanup();

    m_logTarget.reset();
    vnx::ExceptionHandler::remove();

    logMessage("System", "Application exiting");
    if (vnIsRestarting())
    {
        logMessage("System", "Restarting after exit");
        System::restart(Options::getAppDirectory());
    }
    logMessage("System", wxString("Exit: ") + versionTitle);
    return wxApp::OnExit();
}
