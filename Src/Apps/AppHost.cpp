#include "Apps/AppHost.h"

#include "Apps/ApiServer.h"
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

vnApiAppHost::vnApiAppHost() = default;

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
    std::lock_guard<std::recursive_mutex> lock(m_appsLock);
    for (app_info_t& app : m_apps)
    {
        if (app.name != name || !app.enabled)
            continue;
        app.enabled = false;
        break;
    }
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
