#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include <wx/bitmap.h>
#include <wx/string.h>

#include "Apps/ApiRecv.h"
#include "Core/Array.h"
#include "Core/Json.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"

// The register of the add-on apps behind vnApiAppManager: one record per known app with
// its folders, its launch command and what it registered; the request receiver; the
// launches through the watchdog; and the fan-out of events to the apps.
class vnApiAppHost
{
public:
    enum hand_format_e
    {
        HandFormatText = 0,
    };

    struct note_tab_t
    {
        wxString name;
    };

    // Where an app's installation archive comes from and what runs after extraction.
    struct install_info_t
    {
        wxString url;
        wxString postInstall;
        wxString sha256;
    };

    struct app_info_t
    {
        wxString name;
        wxString version;
        wxString appDirectory;
        wxString configFile;
        wxString dataDirectory;
        wxString logDirectory;
        wxString launchCommand;
        wxString id;
        bool askedForHands = false;
        bool askedForTables = false;
        bool askedForNotes = false;
        bool askedForTags = false;
        bool enabled = false;
        int32_t watchId = 0;
        Array<wxString> menus;
        Array<wxString> handMenus;
        wxBitmap handMenuIcon;
        int handFormat = 0;
        Array<note_tab_t> noteTabs;
        Array<wxString> requestedSettings;
        SmartPointer<install_info_t> installSource;
        wxString requestedApiVersion;
    };

    static vnApiAppHost* inst();

    vnApiAppHost(const vnApiAppHost&) = delete;
    vnApiAppHost& operator=(const vnApiAppHost&) = delete;

    // The folder key of an app (Base64 of its name with "/" written "-") and the key of
    // its enabled flag in group "Apps" of the settings.
    static wxString folderKey(const wxString& name);
    static wxString enabledKey(const wxString& name);

    // Adds a record for the app with its three folders; its enabled flag comes from the
    // settings. The app list does this for every listed app.
    void addApp(const wxString& name, const wxString& id, const wxString& version, const wxString& launchCommand);
    // Forgets every app (the list is read again).
    void clearApps();

    bool hasApp(const wxString& name);
    Array<wxString> getApps();
    wxString getAppID(const wxString& name);
    wxString getAppDirectory(const wxString& name);
    wxString getAppDataDirectory(const wxString& name);
    wxString getAppLogsDirectory(const wxString& name);
    int32_t getAppSessionID(const wxString& name);
    bool getAppIsEnabled(const wxString& name);
    wxString getAppRequestedApiVersion(const wxString& name);

    void setAppRequestedSetting(const wxString& name, const wxString& setting);
    void setAppRequestedApiVersion(const wxString& name, const wxString& version);
    // Ends an app that stopped answering: disabled until the next start, the user told.
    void terminateApp(const wxString& name);

    VelvaneApiRecv& receiver() { return m_receiver; }

    // Drops the host's connections and connects the request receiver to the app channel's
    // request and disconnect signals.
    void connectReceiver();

private:
    vnApiAppHost();

    app_info_t* find(const wxString& name);

    std::atomic<bool> m_running{false};
    VelvaneApiRecv m_receiver;
    // Guards the list's shape and the records' fields.
    std::recursive_mutex m_appsLock;
    std::vector<app_info_t> m_apps;
    Array<wxString> m_failedApps;
    SlotContainer m_connections;
};
