// The main window's menu bar: its construction, the Hud menu that follows the import and
// HUD states, the add-on apps menu rebuilt on every opening, and the event table that
// leads every command identifier to its handler (WindowMainCommands.cpp).

#include <algorithm>
#include <vector>

#include <wx/menu.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/Log.h"
#include "Gui/Reports/Filters/ReportDialogCommands.h"
#include "Gui/WindowMain.h"
#include "Gui/WindowMainInternal.h"
#include "Gui/WindowMainMenuIds.h"
#include "Gui/StatEditor/StatEditorCommands.h"

using namespace MainMenuId;

// The identifiers bound here are fixed (WindowMainMenuIds.h). Closing, minimising,
// moving, the refresh timer and the GUI-executor event are bound by the window itself.
wxBEGIN_EVENT_TABLE(WindowMain, wxFrame)
    EVT_MENU_OPEN(WindowMain::menuOpen)
    EVT_MENU(FileExit, WindowMain::menuFileExit)
    EVT_MENU(FileImportStat, WindowMain::menuFileImportStat)
    EVT_MENU(FileImportProfile, WindowMain::menuFileImportProfile)
    EVT_MENU(FileImportQuickFilter, WindowMain::menuFileImportQuickFilter)
    EVT_MENU(FileShowDataDirectory, WindowMain::menuFileShowDataDirectory)
    EVT_MENU(FileSupportBundle, WindowMain::menuFileSupportBundle)
    EVT_MENU(FileBackup, WindowMain::menuFileBackup)
    EVT_MENU(FileRestore, WindowMain::menuFileRestore)
    EVT_MENU(ConfigureCustomStats, WindowMain::menuConfigureCustomStats)
    EVT_MENU(ConfigureSiteImport, WindowMain::menuConfigureSiteImport)
    EVT_MENU(ConfigureThemes, WindowMain::menuConfigureThemes)
    EVT_MENU(ConfigureTags, WindowMain::menuConfigureTags)
    EVT_MENU(ConfigureReportingOptions, WindowMain::menuConfigureReportingOptions)
    EVT_MENU(ConfigureFilters, WindowMain::menuConfigureFilters)
    EVT_MENU(ConfigureRangeModelEditor, WindowMain::menuConfigureRangeModelEditor)
    EVT_MENU(ConfigureICMOppModelEdit, WindowMain::menuConfigureICMOppModelEdit)
    EVT_MENU(ConfigureReplayerPrefSeat, WindowMain::menuConfigureReplayerPrefSeat)
    EVT_MENU(ConfigureOptionsLogging, WindowMain::menuConfigureOptionsLogging)
    EVT_MENU(ConfigureOptionsMinimizeToTray, WindowMain::menuConfigureOptionsMinimizeToTray)
    EVT_MENU(ConfigureOptionsDownloadUpdatesAuto, WindowMain::menuConfigureOptionsDownloadUpdatesAuto)
    EVT_MENU(DatabaseMgmt, WindowMain::menuDatabaseMgmt)
    EVT_MENU(DatabaseAdjustLimits, WindowMain::menuDatabaseAdjustLimits)
    EVT_MENU(ConfigureCurrency, WindowMain::menuConfigureCurrency)
    EVT_MENU(DatabaseExport, WindowMain::menuDatabaseExport)
    EVT_MENU(DatabasePurge, WindowMain::menuDatabasePurge)
    EVT_MENU(DatabaseNotes, WindowMain::menuDatabaseNotes)
    EVT_MENU_RANGE(DatabasePostgresStartFirst, DatabasePostgresStartLast, WindowMain::menuDatabasePostgresStart)
    EVT_MENU_RANGE(DatabasePostgresStopFirst, DatabasePostgresStopLast, WindowMain::menuDatabasePostgresStop)
    EVT_MENU_RANGE(DatabasePostgresRestartFirst, DatabasePostgresRestartLast, WindowMain::menuDatabasePostgresRestart)
    EVT_MENU(HudStart, WindowMain::menuHudStart)
    EVT_MENU(HudStop, WindowMain::menuHudStop)
    EVT_MENU(HudRestart, WindowMain::menuHudRestart)
    EVT_MENU(HudEditProfiles, WindowMain::menuHudEditProfiles)
    EVT_MENU(HudEditOptions, WindowMain::menuHudEditOptions)
    EVT_MENU(ToolsSetupAssist, WindowMain::menuToolsSetupAssist)
    EVT_MENU(ToolsJotwell, WindowMain::menuToolsJotwell)
    EVT_MENU(ToolsAutoRate, WindowMain::menuToolsAutoRate)
    EVT_MENU(ToolsEqCalc, WindowMain::menuToolsEqCalc)
    EVT_MENU(ToolsICMTest, WindowMain::menuToolsICMTest)
    EVT_MENU(ToolsICMCalculator, WindowMain::menuToolsICMCalculator)
    EVT_MENU(ToolsICMRangeEdit, WindowMain::menuToolsICMRangeEdit)
    EVT_MENU(ToolsICMOptions, WindowMain::menuToolsICMOptions)
    EVT_MENU(PlusGetApps, WindowMain::menuPlusGetApps)
    EVT_MENU(DebugConn, WindowMain::menuDebugConn)
    EVT_MENU(DebugWindows, WindowMain::menuDebugWindows)
    EVT_MENU(DebugCache, WindowMain::menuDebugCache)
    EVT_MENU(DebugFilters, WindowMain::menuDebugFilters)
    EVT_MENU(DebugPostgresService, WindowMain::menuDebugPostgresService)
    EVT_MENU(DebugApiClient, WindowMain::menuDebugApiClient)
    EVT_MENU_RANGE(DebugCrashFirst, DebugCrashLast, WindowMain::menuDebugCrash)
    EVT_MENU(HelpDocumentation, WindowMain::menuHelpDocumentation)
    EVT_MENU(HelpUserForums, WindowMain::menuHelpUserForums)
    EVT_MENU(HelpContactSupport, WindowMain::menuHelpContactSupport)
    EVT_MENU(HelpAbout, WindowMain::menuHelpAbout)
    EVT_MENU(HelpNewFeatures, WindowMain::menuHelpNewFeatures)
    EVT_MENU(HelpViewEULA, WindowMain::menuHelpViewEULA)
wxEND_EVENT_TABLE()

MainMenuServices& mainMenuServices()
{
    static MainMenuServices services;
    return services;
}

namespace
{
const char* const kComponent = WindowMainInternal::kComponent;

void logNotAvailable(const wxString& what)
{
    logMessage(kComponent, what + " not available");
}

// The apps of the host in ascending order of character codes (upper case first).
std::vector<wxString> sortedApps()
{
    const MainMenuServices& services = mainMenuServices();
    std::vector<wxString> apps;
    if (!services.getApps)
    {
        logNotAvailable("Add-on app host");
        return apps;
    }
    for (const wxString& app : services.getApps())
        apps.push_back(app);
    std::sort(apps.begin(), apps.end(), [](const wxString& a, const wxString& b) { return a.compare(b) < 0; });
    return apps;
}

// The title the menu carries, or, for a menu of a menu bar, its label there.
wxString menuTitle(const wxMenu* menu)
{
    if (!menu->GetTitle().empty())
        return menu->GetTitle();
    if (const wxMenuBar* bar = menu->GetMenuBar())
    {
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        {
            if (bar->GetMenu(i) == menu)
                return bar->GetMenuLabel(i);
        }
    }
    return wxString();
}

// Whether the part of the program behind a menu entry is there. An entry whose part is
// not built yet is greyed: its command would only log that it is not available. Parts
// that come through a service count while the service is installed.
bool commandAvailable(int id)
{
    switch (id)
    {
    case FileImportQuickFilter: return static_cast<bool>(mainMenuServices().importQuickFilters);
    case FileBackup: return static_cast<bool>(WindowMain::services().backup);
    case FileRestore: return true;
    case ConfigureReportingOptions: return static_cast<bool>(ReportDialogCommands::get().reportingOptions);
    case ConfigureFilters: return static_cast<bool>(ReportDialogCommands::get().configureFilters);
    case FileImportStat: return static_cast<bool>(StatEditorCommands::hooks().importStat);
    case ConfigureCustomStats: return static_cast<bool>(StatEditorCommands::hooks().showWindow);
    default: return true;
    }
}

// Greys the menu's entries (and those of its submenus) whose part is not there.
void greyUnavailable(wxMenu* menu)
{
    for (wxMenuItem* item : menu->GetMenuItems())
    {
        if (item->IsSubMenu())
            greyUnavailable(item->GetSubMenu());
        else if (!item->IsSeparator() && !commandAvailable(item->GetId()))
            item->Enable(false);
    }
}

void appendEditHudItems(wxMenu* menu)
{
    menu->Append(HudEditProfiles, "Edit Hud Profiles");
    menu->Append(HudEditOptions, "Edit Hud Options");
    greyUnavailable(menu);
}
}

// ---- Menu bar ----

void WindowMain::initMenu()
{
    auto* file = new wxMenu();
    file->Append(FileShowDataDirectory, "Open User &Data Folder");
    file->Append(FileSupportBundle, "Create Support Bundle");
    file->AppendSeparator();
    file->Append(FileImportStat, "Import &Statistic");
    file->Append(FileImportProfile, "Import Hud &Profile");
    file->Append(FileImportQuickFilter, "Import Quick &Filter");
    file->AppendSeparator();
    file->Append(FileBackup, "&Backup");
    file->Append(FileRestore, "&Restore");
    // GTK programs end from the File menu: there is no application menu to hold Quit.
    file->AppendSeparator();
    file->Append(FileExit, "E&xit");

    auto* configure = new wxMenu();
    configure->Append(ConfigureSiteImport, "Sites && Import Options");
    configure->AppendSeparator();
    configure->Append(ConfigureCustomStats, "Statistics");
    configure->Append(ConfigureThemes, "Themes");
    configure->Append(ConfigureTags, "Tags");
    configure->Append(ConfigureReportingOptions, "Reporting Options");
    configure->Append(ConfigureFilters, "Configure Filters");
    configure->AppendSeparator();
    configure->Append(ConfigureReplayerPrefSeat, "Replayer Preferred Seat");
    configure->Append(ConfigureRangeModelEditor, "&Hand Range Models");
    configure->Append(ConfigureICMOppModelEdit, "ICM &Opponent Models");
    auto* options = new wxMenu();
    m_loggingChecked = ApplicationOptions::getLogging();
    options->AppendCheckItem(ConfigureOptionsLogging, "Enable Logging");
    options->Check(ConfigureOptionsLogging, m_loggingChecked);
    configure->AppendSeparator();
    configure->AppendSubMenu(options, "Options");

    auto* database = new wxMenu();
    database->Append(DatabaseMgmt, "&Database Management");
    database->AppendSeparator();
    database->Append(DatabaseAdjustLimits, "&Adjust Stakes");
    database->Append(ConfigureCurrency, "Currency");
    database->Append(DatabaseExport, "&Export Hands");
    database->Append(DatabasePurge, "&Purge Hands");
    database->Append(DatabaseNotes, "&Notes");

    m_hudMenu = new wxMenu();
    appendEditHudItems(m_hudMenu);

    auto* tools = new wxMenu();
    tools->Append(ToolsSetupAssist, "Setup Assistant");
    tools->Append(ToolsJotwell, "Jotwell");
    tools->Append(ToolsAutoRate, "Auto Rate");
    tools->Append(ToolsEqCalc, "&Equity Calculator");
    auto* icm = new wxMenu();
    icm->Append(ToolsICMTest, "&Quiz");
    icm->Append(ToolsICMCalculator, "&Calculator");
    tools->AppendSubMenu(icm, "ICM");

    auto* help = new wxMenu();
    help->Append(HelpDocumentation, "Guides && &Documentation");
    help->Append(HelpUserForums, "User &Forums");
    help->Append(HelpContactSupport, "Contact &Support");
    const MainMenuServices& services = mainMenuServices();
    if (services.newFeaturesText && !services.newFeaturesText().empty())
        help->Append(HelpNewFeatures, "New Fea&tures");
    help->Append(HelpViewEULA, "View End User License Agreement");
    help->Append(HelpAbout, "&About Velvane 4");

    auto* bar = new wxMenuBar();
    bar->Append(file, "&File");
    bar->Append(configure, "&Configure");
    bar->Append(database, "&Database");
    bar->Append(m_hudMenu, "&Hud");
    bar->Append(tools, "&Tools");
    bar->Append(help, "&Help");
    SetMenuBar(bar);
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        greyUnavailable(bar->GetMenu(i));
}

// ---- Hud menu ----

WindowMain::HudMenuUpdater::HudMenuUpdater(bool importActive, bool hudRunning)
    : m_importActive(importActive)
    , m_hudRunning(hudRunning)
{
}

void WindowMain::HudMenuUpdater::execute()
{
    if (WindowMain* window = WindowMain::get())
        window->guiUpdateHudMenu(m_importActive, m_hudRunning);
}

void WindowMain::updateHudMenu(bool importActive, bool hudRunning)
{
    (new HudMenuUpdater(importActive, hudRunning))->ready();
}

void WindowMain::guiUpdateHudMenu(bool importActive, bool hudRunning)
{
    if (!m_hudMenu)
        return;
    while (m_hudMenu->GetMenuItemCount() > 0)
        m_hudMenu->Destroy(m_hudMenu->FindItemByPosition(0));
    appendEditHudItems(m_hudMenu);
    if (!importActive)
        return;
    m_hudMenu->AppendSeparator();
    if (hudRunning)
    {
        m_hudMenu->Append(HudStop, "Stop Hud");
        m_hudMenu->Append(HudRestart, "Restart Hud");
    }
    else
    {
        m_hudMenu->Append(HudStart, "Start Hud");
    }
}

// ---- Add-on apps menu ----

void WindowMain::menuOpen(wxMenuEvent& event)
{
    event.Skip();
    wxMenu* menu = event.GetMenu();
    if (!menu || menuTitle(menu) != kAppsMenuTitle)
        return;

    while (menu->GetMenuItemCount() > 2)
        menu->Destroy(menu->FindItemByPosition(2));

    const std::vector<wxString> apps = sortedApps();
    const MainMenuServices& services = mainMenuServices();

    // The bindings of the last opening go, so that a selection runs its handler once.
    for (int id : m_appMenuBound)
    {
        if (id >= PlusAppFirst)
            Unbind(wxEVT_MENU, &WindowMain::menuPlusApp, this, id);
        else
            Unbind(wxEVT_MENU, &WindowMain::menuPlusAppEnable, this, id);
    }
    m_appMenuBound = Array<int>();
    m_appMenuEntries = Array<wxString>();

    for (int p = 0; p < static_cast<int>(apps.size()); ++p)
    {
        const wxString& app = apps[static_cast<size_t>(p)];
        const Array<wxString> labels = services.getAppMenus ? services.getAppMenus(app) : Array<wxString>();
        auto* submenu = new wxMenu();
        const bool enabled = services.getAppIsEnabled && services.getAppIsEnabled(app);
        wxString prefix = "Enable ";
        if (enabled)
        {
            for (const wxString& label : labels)
            {
                if (label == "-")
                {
                    submenu->AppendSeparator();
                    continue;
                }
                const int id = PlusAppFirst + m_appMenuEntries.getCount();
                submenu->Append(id, label);
                m_appMenuEntries.add(app + "\n" + label);
                m_appMenuBound.add(id);
                Bind(wxEVT_MENU, &WindowMain::menuPlusApp, this, id);
            }
            if (labels.getCount() > 0)
                submenu->AppendSeparator();
            prefix = "Disable ";
        }
        submenu->Append(p, prefix + app);
        m_appMenuBound.add(p);
        Bind(wxEVT_MENU, &WindowMain::menuPlusAppEnable, this, p);
        menu->AppendSubMenu(submenu, app);
    }
}

void WindowMain::menuPlusApp(wxCommandEvent& event)
{
    // Tells the app host after the menu event has returned, so that its work does not run
    // inside the event.
    class MenuPlusAppGuiExectuor : public GuiThreadExecutor
    {
    public:
        MenuPlusAppGuiExectuor(const wxString& app, const wxString& label)
            : m_app(app.Clone())
            , m_label(label.Clone())
        {
        }
        void execute() override
        {
            const MainMenuServices& services = mainMenuServices();
            if (services.appMenuItem)
                services.appMenuItem(m_app, m_label);
            else
                logNotAvailable("Add-on app host");
        }

    private:
        wxString m_app;
        wxString m_label;
    };

    const int index = event.GetId() - PlusAppFirst;
    if (index < 0 || index >= m_appMenuEntries.getCount())
        return;
    const wxString& entry = m_appMenuEntries[index];
    const int split = entry.Find('\n');
    if (split == wxNOT_FOUND)
        return;
    (new MenuPlusAppGuiExectuor(entry.Left(static_cast<size_t>(split)), entry.Mid(static_cast<size_t>(split) + 1)))
        ->ready();
}

void WindowMain::menuPlusAppEnable(wxCommandEvent& event)
{
    const std::vector<wxString> apps = sortedApps();
    const int index = event.GetId();
    if (index < 0 || index >= static_cast<int>(apps.size()))
        return;
    const MainMenuServices& services = mainMenuServices();
    if (!services.setAppIsEnabled)
    {
        logNotAvailable("Add-on app host");
        return;
    }
    const wxString& app = apps[static_cast<size_t>(index)];
    const bool enabled = services.getAppIsEnabled && services.getAppIsEnabled(app);
    services.setAppIsEnabled(app, !enabled);
}
