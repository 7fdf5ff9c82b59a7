#pragma once

#include <functional>
#include <vector>

#include <wx/defs.h>
#include <wx/string.h>

#include "Core/Array.h"

class wxWindow;

// The command identifiers of the main window's menu bar and event table. They are fixed:
// settings, tests and the add-on apps rely on them.
namespace MainMenuId
{
enum : int
{
    FileExit = wxID_EXIT, // 5006
    ConfigureCustomStats = 12344,
    ConfigureSiteImport = 12345,
    ConfigureThemes = 12346,
    ConfigureTags = 12347,
    ConfigureReportingOptions = 12348,
    ConfigureFilters = 12349,
    ConfigureRangeModelEditor = 12350,
    ConfigureICMOppModelEdit = 12351,
    ConfigureReplayerPrefSeat = 12352,
    ConfigureOptionsLogging = 12353,
    ConfigureOptionsMinimizeToTray = 12354,
    ConfigureOptionsDownloadUpdatesAuto = 12355,
    FileImportStat = 12357,
    FileImportProfile = 12358,
    FileImportQuickFilter = 12359,
    FileShowDataDirectory = 12360,
    FileSupportBundle = 12361,
    FileBackup = 12362,
    FileRestore = 12363,
    DatabaseMgmt = 12364,
    DatabaseAdjustLimits = 12365,
    ConfigureCurrency = 12366,
    DatabaseExport = 12367,
    DatabasePurge = 12368,
    DatabaseNotes = 12369,
    // Local server number n is start + n, for n from 0 to 10.
    DatabasePostgresStartFirst = 12370,
    DatabasePostgresStartLast = 12380,
    DatabasePostgresStopFirst = 12381,
    DatabasePostgresStopLast = 12391,
    DatabasePostgresRestartFirst = 12392,
    DatabasePostgresRestartLast = 12402,
    HudStart = 12403,
    HudStop = 12404,
    HudRestart = 12405,
    HudEditProfiles = 12406,
    HudEditOptions = 12407,
    ToolsSetupAssist = 12408,
    ToolsJotwell = 12409,
    ToolsAutoRate = 12410,
    ToolsEqCalc = 12411,
    ToolsICMTest = 12412,
    ToolsICMCalculator = 12413,
    ToolsICMRangeEdit = 12414,
    ToolsICMOptions = 12415,
    PlusGetApps = 12417,
    DebugCache = 12418,
    DebugConn = 12419,
    DebugWindows = 12420,
    DebugFilters = 12421,
    DebugApiClient = 12422,
    DebugPostgresService = 12423,
    DebugCrashFirst = 12424,
    DebugCrashLast = 12428,
    HelpDocumentation = 12429,
    HelpUserForums = 12430,
    HelpContactSupport = 12431,
    HelpAbout = wxID_ABOUT, // 5014
    HelpNewFeatures = 12433,
    HelpViewEULA = 12434,
    // The main window's refresh timer.
    RefreshTimer = 12435,
    // Entries of the add-on apps menu: this plus the entry's position in the list.
    PlusAppFirst = 12263,
};
}

// The title of the add-on apps menu; the main window rebuilds a menu of that title below
// its first two items each time it opens.
inline const char* const kAppsMenuTitle = "&Velvane Apps";

// What the menu commands use of parts of the program that may not be part of this build.
// An empty function means the part is missing: the command logs that it is not available
// and does the least its caller relies on (the default is written beside each member).
// The application and the tests install them; set them on the GUI thread.
struct MainMenuServices
{
    // The add-on app host. Defaults: no apps, every app disabled, nothing else happens.
    std::function<Array<wxString>()> getApps;
    std::function<Array<wxString>(const wxString& app)> getAppMenus;
    std::function<bool(const wxString& app)> getAppIsEnabled;
    std::function<void(const wxString& app, bool enabled)> setAppIsEnabled;
    std::function<void(const wxString& app, const wxString& label)> appMenuItem;

    // The HUD table controller: its run state (0 stopped, 1 starting, 2 running,
    // 3 stopping; default 0) and its three switches (default nothing).
    std::function<int()> hudRunState;
    std::function<void()> startHud;
    std::function<void()> stopHud;
    std::function<void()> restartHud;

    // The text of the new features of this version; empty for none (the default), which
    // leaves "New Fea&tures" out of the Help menu.
    std::function<wxString()> newFeaturesText;

    // The folder chooser of the support bundle: message and the folder to preselect; the
    // chosen folder, or empty when the user did not confirm. Default: the toolkit's
    // directory dialog.
    std::function<wxString(const wxString& message, const wxString& folder)> chooseDirectory;

    // Starts a program without waiting, with its argument vector (no shell sees it);
    // returns its process id, 0 when it could not be started. Default: wxExecute.
    std::function<long(const std::vector<wxString>& argv)> runProgram;

    // File > Import Quick Filter: lets the user pick quick-filter files and imports them;
    // returns the number imported. The filter panels install it at start. Default: logged
    // as not available.
    std::function<int()> importQuickFilters;
};

// The installed services of the menu commands.
MainMenuServices& mainMenuServices();
