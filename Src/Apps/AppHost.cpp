#include "Apps/AppHost.h"

#include <chrono>
#include <thread>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "Apps/ApiSend.h"
#include "Apps/ApiServer.h"
#include "Apps/AppWatchdog.h"
#include "Core/ApiAppManager.h"
#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/MessageBox.h"
#include "Database/ConnectionManager.h"
#include "Database/Expressions/QE_FunctionServices.h"
#include "Database/Stats/StatManager.h"
#include "Hud/HandManager.h"
#include "Hud/HudRequests.h"
#include "Hud/HudTableManager.h"
#include "Hud/TableItem.h"
#include "Import/ImportAuto.h"
#include "Import/ImportManual.h"
#include "Notes/Notes.h"
#include "Notes/NotesManager.h"
#include "Players/Player.h"
#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Core/LogCycling.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"

vnApiAppHost* vnApiAppHost::inst()
{
    static vnApiAppHost* host = new vnApiAppHost();
    return host;
}

namespace
{
std::atomic<unsigned> s_launchPause{500};

// Sends one message of the entry point to every app of the list.
void sendToApps(const wxString& message)
{
    for (const wxString& app : vnApiAppHost::inst()->getApps())
    {
        VelvaneApiSend send(app);
        if (message == "sleep_begin")
            send.sendSleepBegin();
        else if (message == "sleep_end")
            send.sendSleepEnd();
        else if (message == "stats_changed")
            send.sendStatsChanged();
        else if (message == "database_restore_begin")
            send.sendDatabaseRestoreBegin();
        else if (message == "database_restore_complete")
            send.sendDatabaseRestoreComplete();
        else
            send.processRemoteRequest(message, wxJSONValue(), false, 10000);
    }
}
}

vnApiAppHost::vnApiAppHost() : m_statManager(new StatManager("Api")) {}

std::recursive_mutex* vnApiAppHost::statManagerCriticalSection()
{
    return vnApiAppManager::inst()->statManagerCriticalSection();
}

void vnApiAppHost::reloadStats()
{
    std::lock_guard<std::recursive_mutex> guard(*statManagerCriticalSection());
    m_statManager->loadStats();
}

void vnApiAppHost::connectStatsReload()
{
    StatManager* global = StatManager::inst();
    m_statsReload.disconnectAll();
    m_statsReload.addSlot(global->m_sigStatsChanged.connect(
        new Slot_0_MemFunc<vnApiAppHost>(&global->m_sigStatsChanged, this, &vnApiAppHost::reloadStats)));
}

void vnApiAppHost::connectActivePlayer()
{
    Player* players = Player::inst();
    m_connections.addSlot(players->m_sigChange.connect(new Slot_0_Func(&players->m_sigChange, [] {
        wxString name;
        int siteId = 0;
        Player::inst()->getActivePlayer(&name, &siteId, false, false);
        wxJSONValue player;
        player["player_name"] = name;
        player["site_id"] = siteId;
        vnApiAppHost::inst()->settingsChanged("active_player", player);
    })));
}

void vnApiAppHost::install()
{
    vnApiAppManager* manager = vnApiAppManager::inst();
    manager->setStatManager(inst()->statManager());
    manager->setSendHook(sendToApps);
    manager->setHasAppHook([](const wxString& name) { return vnApiAppHost::inst()->hasApp(name); });
    vnApiWatchdog::setDisableHook([](const wxString& app) { vnApiAppHost::inst()->setAppIsEnabled(app, false); });

    HandManager::setAppsHook([](const wxString& text, bool imported) { vnApiAppHost::inst()->handImported(text, imported); });
    setHudAppCallbackHook([](int windowId, const wxString& callbackId, const wxPoint& position) {
        vnApiAppHost::inst()->callback(windowId, callbackId, position);
    });
    ImportAuto::services().appsImportStarted = [] { vnApiAppHost::inst()->autoImportStarted(); };
    ImportAuto::services().appsImportStopped = [] { vnApiAppHost::inst()->importStopped(); };
    ImportManual::services().appsImportStarted = [] { vnApiAppHost::inst()->manualImportStarted(); };
    ImportManual::services().appsImportStopped = [] { vnApiAppHost::inst()->importStopped(); };

    QE_FunctionServices expressions = QE_FunctionServices::get();
    expressions.appValid = [](const wxString& app) { return VelvaneApiSend(app).isAppValid(); };
    expressions.appApiVersion = [](const wxString& app) { return vnApiAppHost::inst()->getAppRequestedApiVersion(app); };
    expressions.queryPlayer = [](const wxString& app, const wxString& gameKind, const wxString& statistic, const wxString& siteId,
                                 const wxString& player, const wxString& filters, const wxString& /*leading*/,
                                 wxJSONValue& result, wxString& error) {
        VelvaneApiSend send(app);
        const bool ok = send.queryPlayer(gameKind, statistic, siteId, player, filters);
        result = send.m_result;
        error = send.m_error;
        return ok;
    };
    QE_FunctionServices::set(expressions);

    setTableListSource([] {
        wxJSONValue tables(wxJSONTYPE_ARRAY);
        HudTableManager* controller = HudTableManager::inst();
        if (!controller)
            return tables;
        const HudTableManager::table_list list = controller->getTableList();
        for (int i = 0; i < list.table.getCount(); ++i)
        {
            wxJSONValue table(wxJSONTYPE_OBJECT);
            table["site_id"] = i < list.site_id.getCount() ? list.site_id[i] : 0;
            table["table"] = list.table[i];
            table["is_tourney"] = i < list.is_tourney.getCount() && list.is_tourney[i];
            table["hud_showing"] = i < list.hud_showing.getCount() && list.hud_showing[i];
            table["profile_name"] = i < list.hud_profile.getCount() ? list.hud_profile[i] : wxString();
            tables.Append(table);
        }
        return tables;
    });

    TableItemNoteEditor::setApiNoteHands([](const wxString& app, const wxString& noteId, wxJSONValue& result) {
        VelvaneApiSend send(app);
        const bool ok = send.getNoteHands(noteId);
        result = send.m_result;
        return ok;
    });

    // The notes of the apps' note tabs for a player.
    NotesManager::m_inst.setApiNotesSource([](int siteId, const wxString& player, const wxString& lastHandNo,
                                              Array<ApiNote>& notes) {
        Array<wxString> apps;
        Array<wxString> tabs;
        Array<wxString> icons;
        vnApiAppHost::inst()->getAllAppNoteTabs(&apps, &tabs, &icons);
        for (int i = 0; i < apps.getCount(); ++i)
        {
            VelvaneApiSend send(apps[i]);
            if (!send.getPlayerNotes(siteId, player, lastHandNo, tabs[i]) || !send.m_result.IsArray())
                continue;
            for (int n = 0; n < send.m_result.Size(); ++n)
            {
                const wxJSONValue& entry = send.m_result[static_cast<unsigned>(n)];
                if (!entry.HasMember("note_id") || !entry.HasMember("note") || !entry.HasMember("has_hands"))
                {
                    logMessage("vnApiAppManager (ERROR)", "Note of app " + apps[i] + " without note_id, note or has_hands");
                    continue;
                }
                ApiNote note;
                note.app = apps[i];
                note.tabName = tabs[i];
                note.tabIcon = icons[i];
                note.noteId = entry["note_id"].AsString();
                note.note = entry["note"].AsString();
                note.hasHands = entry["has_hands"].IsBool() && entry["has_hands"].AsBool();
                if (entry.HasMember("replayer_tooltip"))
                    note.replayerTooltip = entry["replayer_tooltip"].AsString();
                if (entry["image"].IsObject())
                {
                    note.imagePath = entry["image"]["path"].AsString();
                    note.tooltip = entry["image"]["tooltip"].AsString();
                }
                notes.add(note);
            }
        }
    });
}

void vnApiAppHost::setLaunchPause(unsigned ms)
{
    s_launchPause = ms;
}

bool vnApiAppHost::startup()
{
    for (const wxString& folder : {Options::getUserDirectory() + "/Apps", Options::getUserDataDirectory() + "/AppsData",
                                   Options::getLogDirectory() + "/AppsLogs"})
        if (!wxDirExists(folder))
            vnMkPath(folder);
    vnApiWatchdog::startup();
    m_running.exchange(true);
    return true;
}

void vnApiAppHost::shutdown()
{
    if (!m_running.exchange(false))
        return;
    m_connections.disconnectAll();
    vnApiWatchdog::shutdown();
    for (const wxString& app : getApps())
        VelvaneApiSend(app).sendQuit();
    vnApiServer::shutdown();
    m_statsReload.disconnectAll();
    m_statManager->disconnectSignals();
}

wxString vnApiAppHost::launchArguments(const app_info_t& app)
{
    return "--tracker=vn4 --root_directory=\"" + app.appDirectory + "\" --data_directory=\"" + app.dataDirectory +
           "\" --log_directory=\"" + app.logDirectory + "\"";
}

vnApiAppHost::app_info_t vnApiAppHost::appInfo(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    const app_info_t* app = find(name);
    return app ? *app : app_info_t();
}

void vnApiAppHost::launchApps()
{
    if (getApps().isEmpty())
        return;
    connectReceiver();
    m_connections.addSlot(ConnectionManager::inst()->databaseChanged().connect(
        new SlotT_Func<const wxString&, const wxString&>(&ConnectionManager::inst()->databaseChanged(),
                                                         [](const wxString& alias, const wxString& database) {
                                                             vnApiAppHost* host = vnApiAppHost::inst();
                                                             host->settingsChanged("active_database_alias", alias);
                                                             host->settingsChanged("active_database", database);
                                                         })));
    connectActivePlayer();
    vnApiServer::startup();
    if (s_launchPause > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(s_launchPause.load()));
    for (const wxString& app : getApps())
        launchApp(app);
}

void vnApiAppHost::launchApp(const wxString& name)
{
    std::vector<size_t> indexes;
    {
        std::lock_guard<std::recursive_mutex> lock(m_appsLock);
        for (size_t i = 0; i < m_apps.size(); ++i)
            if (m_apps[i].name == name)
                indexes.push_back(i);
    }
    for (size_t index : indexes)
    {
        app_info_t app;
        {
            std::lock_guard<std::recursive_mutex> lock(m_appsLock);
            if (index >= m_apps.size())
                continue;
            app = m_apps[index];
        }
        for (const wxString& folder : {app.dataDirectory, app.logDirectory})
            if (!wxDirExists(folder) && !vnMkPath(folder))
                logMessage("AppManager (Error)", "Unable to create data directory: " + folder);
        if (!app.enabled)
        {
            logMessage("AppManager", "Not launching disabled app: " + name);
            continue;
        }
        if (app.launchCommand.empty())
        {
            logMessage("AppManager", "App is missing a launch command.  Aborting launch");
            continue;
        }
        const int watchId = vnApiWatchdog::watch(app.name, app.launchCommand, launchArguments(app));
        std::lock_guard<std::recursive_mutex> lock(m_appsLock);
        if (index < m_apps.size() && m_apps[index].name == name)
            m_apps[index].watchId = watchId;
    }
}

void vnApiAppHost::setAppIsEnabled(const wxString& name, bool enabled)
{
    std::vector<int> changed; // watch ids of the records whose flag changed
    {
        std::lock_guard<std::recursive_mutex> lock(m_appsLock);
        for (app_info_t& app : m_apps)
        {
            if (app.name != name || app.enabled == enabled)
                continue;
            app.enabled = enabled;
            Options::setBoolean("Apps", enabledKey(name), enabled);
            changed.push_back(app.watchId);
        }
    }
    for (int watchId : changed)
    {
        if (enabled)
        {
            logMessage("AppManager", "Launching re-enabled app: " + name);
            launchApp(name);
        }
        else
        {
            logMessage("AppManager", "Sending stop watching command to watchdog");
            vnApiWatchdog::stopWatching(watchId);
            logMessage("AppManager", "Sending quit to disabled app: " + name);
            VelvaneApiSend(name).sendQuit();
        }
    }
}

wxString vnApiAppHost::folderKey(const wxString& name)
{
    return Log::appLogFolderName(name);
}

wxString vnApiAppHost::enabledKey(const wxString& name)
{
    wxString key = vnxBase64Encode(Buffer(name));
    key.Replace("=", "_");
    return key + ".Enabled";
}

vnApiAppHost::app_info_t* vnApiAppHost::find(const wxString& name)
{
    for (app_info_t& app : m_apps)
        if (app.name == name)
            return &app;
    return nullptr;
}

void vnApiAppHost::addApp(const wxString& name, const wxString& id, const wxString& version, const wxString& launchCommand)
{
    app_info_t app;
    app.name = name;
    app.id = id;
    app.version = version;
    app.launchCommand = launchCommand;
    const wxString key = folderKey(name);
    app.appDirectory = Options::getUserDirectory() + "/Apps/" + key;
    app.configFile = app.appDirectory + "/Config.vn4";
    app.dataDirectory = Options::getUserDataDirectory() + "/AppsData/" + key;
    app.logDirectory = Options::getLogDirectory() + "/AppsLogs/" + key;
    app.enabled = Options::getBoolean("Apps", enabledKey(name), true);
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    m_apps.push_back(app);
}

void vnApiAppHost::clearApps()
{
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    m_apps.clear();
}

bool vnApiAppHost::hasApp(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    return find(name) != nullptr;
}

Array<wxString> vnApiAppHost::getApps()
{
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    Array<wxString> names;
    for (const app_info_t& app : m_apps)
        names.add(app.name);
    return names;
}

wxString vnApiAppHost::getAppID(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    const app_info_t* app = find(name);
    return app ? app->id : wxString();
}

wxString vnApiAppHost::getAppDirectory(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    const app_info_t* app = find(name);
    return app ? app->appDirectory : wxString();
}

wxString vnApiAppHost::getAppDataDirectory(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    const app_info_t* app = find(name);
    return app ? app->dataDirectory : wxString();
}

wxString vnApiAppHost::getAppLogsDirectory(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    const app_info_t* app = find(name);
    return app ? app->logDirectory : wxString();
}

int32_t vnApiAppHost::getAppSessionID(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    for (size_t i = 0; i < m_apps.size(); ++i)
        if (m_apps[i].name == name)
            return static_cast<int32_t>(i + 1);
    return 0;
}

bool vnApiAppHost::getAppIsEnabled(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    const app_info_t* app = find(name);
    return app && app->enabled;
}

wxString vnApiAppHost::getAppRequestedApiVersion(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    const app_info_t* app = find(name);
    return app ? app->requestedApiVersion : wxString();
}

void vnApiAppHost::setAppRequestedSetting(const wxString& name, const wxString& setting)
{
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    app_info_t* app = find(name);
    if (!app)
        return;
    for (int i = 0; i < app->requestedSettings.getCount(); ++i)
        if (app->requestedSettings[i] == setting)
            return;
    app->requestedSettings.add(setting);
}

void vnApiAppHost::setAppRequestedApiVersion(const wxString& name, const wxString& version)
{
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    for (app_info_t& app : m_apps)
    {
        if (app.name != name)
            continue;
        if (!app.requestedApiVersion.empty() && app.requestedApiVersion != version)
            logMessage("ApiAppManager (WARNING)",
                       "App has mismatched requested API versions: " + app.requestedApiVersion + " vs " + version);
        app.requestedApiVersion = version;
    }
}

void vnApiAppHost::terminateApp(const wxString& name)
{
    if (!m_running)
        return;
    logMessage("AppManager", "Terminating app: " + name);
    int watchId = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_appsLock);
        app_info_t* found = nullptr;
        for (app_info_t& app : m_apps)
        {
            if (app.name == name && app.enabled)
            {
                found = &app;
                break;
            }
        }
        if (!found)
            return;
        // In memory only: the next start launches the app again.
        found->enabled = false;
        watchId = found->watchId;
    }
    vnApiWatchdog::killProcess(watchId);
    wxMessageBoxVN3Async(name + " has stopped responding and therefore has been closed.\n\nPlease report this problem to the developer of " +
                             name,
                         name + " Stopped Responding", wxOK | wxICON_ERROR, CoreHooks::mainWindow(), false);
}

void vnApiAppHost::connectReceiver()
{
    m_connections.disconnectAll();
    m_connections.addSlot(vnApiServer::sm_sigDispatch.connect(
        new SlotT_MemFunc<VelvaneApiRecv, vnApiConnection*, const wxString&, wxString&>(
            &vnApiServer::sm_sigDispatch, &m_receiver, &VelvaneApiRecv::dispatchRequest)));
    m_connections.addSlot(vnApiServer::sm_sigDisconnect.connect(new SlotT_MemFunc<VelvaneApiRecv, vnApiConnection*>(
        &vnApiServer::sm_sigDisconnect, &m_receiver, &VelvaneApiRecv::resetConnection)));
}
