#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <wx/bitmap.h>
#include <wx/datetime.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Apps/ApiRecv.h"
#include "Core/Array.h"
#include "Core/Json.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"

class StatManager;

// The register of the add-on apps behind vnApiAppManager: one record per known app with
// its folders, its launch command and what it registered; the request receiver; the
// launches through the watchdog; and the fan-out of events to the apps.
class vnApiAppHost
{
public:
    // The form in which an app's hand menus hand over the hands: 0 is the XML form an
    // app gets unless it names another format, 1 the hand history text.
    enum hand_format_e
    {
        HandFormatXml = 0,
        HandFormatText = 1,
    };

    struct note_tab_t
    {
        wxString name;
        wxString icon;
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

    // Puts the host behind vnApiAppManager: its sends go to the apps, hasApp answers from
    // the app list. Program start, before startup.
    static void install();

    // Creates the three parent folders, starts the watchdog and sets running.
    bool startup();
    // Stops the watchdog, sends "quit" to every app and stops the channel; once.
    void shutdown();
    bool isRunning() const { return m_running; }
    // Connects the receiver and the settings subscriptions, opens the channel and
    // launches every enabled app; nothing with an empty list.
    void launchApps();
    void launchApp(const wxString& name);
    void setAppIsEnabled(const wxString& name, bool enabled);
    // The argument text of an app's launch.
    static wxString launchArguments(const app_info_t& app);
    // The pause between opening the channel and the first launch (500 ms as shipped).
    static void setLaunchPause(unsigned ms);
    // A copy of the record of the first app of the name (an empty record for none).
    app_info_t appInfo(const wxString& name);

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

    // ---- registrations of the apps ----
    void setAppRequestHands(const wxString& name);
    void setAppRequestTables(const wxString& name);
    void setAppRequestNotes(const wxString& name);
    void setAppRequestTags(const wxString& name);
    void setAppMenus(const wxString& name, const Array<wxString>& menus);
    Array<wxString> getAppMenus(const wxString& name);
    void setAppHandMenus(const wxString& name, const Array<wxString>& menus, const wxBitmap& icon, int format);
    void setAppNoteTab(const wxString& name, const wxString& tabName, const wxString& tabIcon);
    void getAllAppNoteTabs(Array<wxString>* apps, Array<wxString>* tabNames, Array<wxString>* tabIcons);
    bool hasAnyNoteTabs();
    void noteChanged(int siteId, wxString player);
    void tagsChanged(int siteId, const wxString& handNumber, bool tournament, Array<wxString> tags);
    // The line an automatic note is sent as: "[yyyy/mm/dd] text" with a valid date.
    static wxString autoNoteLine(const wxString& text, const wxDateTime& date);

    // ---- events to the apps ----
    void autoImportStarted();
    void manualImportStarted();
    void importStopped();
    // A hand reached the HUD side; the table list is fetched once for the apps that asked.
    void handImported(const wxString& text, bool imported);
    void handReplayed(const wxSize& windowSize, const wxString& text, const std::vector<wxPoint>& seatCentres);
    // A click on an app's callback in the HUD; the id is app name, "$$", callback name.
    void callback(int windowId, const wxString& callbackId, const wxPoint& position);
    void menuItem(const wxString& app, const wxString& item);
    Array<wxString> getAppsUsingSetting(const wxString& setting);
    void settingsChanged(const wxString& setting, const wxJSONValue& value);
    // Where "tables" gets its list (the HUD table controller's, as installed at start).
    using TableListFn = std::function<wxJSONValue()>;
    static void setTableListSource(TableListFn fn);

    // ---- the app list and installation ----
    // One app of the app list.
    struct app_list_entry_t
    {
        wxString id;
        wxString name;
        wxString version;
        wxString launch;
        wxString install; // percent-encoded https URL of the archive
        wxString postInstall;
        wxString sha256; // of the archive, hexadecimal
    };
    // Reads the app list file ("Apps.xml" in the user folder): a missing file is an empty
    // list; false, with the reason, when it cannot be read.
    static bool readAppList(const wxString& path, std::vector<app_list_entry_t>& entries, wxString& error);
    // Reads the list, adds the listed apps and installs those whose installed version is
    // not the listed one; false only when the list cannot be read.
    bool loadApps(const wxString& path);
    bool loadApps(const std::vector<app_list_entry_t>& entries);
    void installApps();
    // The launch command of a launch text (quotes as the program runner wants them).
    static wxString normaliseLaunchCommand(const wxString& launch);
    // Fetches one file (url, target, title of the progress dialog); true when the target
    // came. The main window's download dialog, installed at start.
    using DownloadFn = std::function<bool(const wxString& url, const wxString& target, const wxString& title)>;
    static void setDownloader(DownloadFn fn);

    VelvaneApiRecv& receiver() { return m_receiver; }

    // ---- the app statistic catalogue ----
    // The host's own catalogue ("Api"), made with the host and installed behind
    // vnApiAppManager::statManager. The installation of the app list loads it; it follows
    // every later load of the global catalogue (reloadStats). Its own connection to the
    // active database refreshes its table columns when the database changes.
    StatManager* statManager() { return m_statManager.get(); }
    // The recursive lock of every use of the catalogue (vnApiAppManager's).
    static std::recursive_mutex* statManagerCriticalSection();
    // Reads the catalogue's definition files again, holding the lock.
    void reloadStats();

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
    // Connects reloadStats to the global catalogue's loads (once, into m_statsReload,
    // which the launch leaves alone so the catalogue follows saves made while apps run).
    void connectStatsReload();
    // Connects the "active_player" setting to the active player's changes.
    void connectActivePlayer();

    std::unique_ptr<StatManager> m_statManager;
    SlotContainer m_statsReload;
    SlotContainer m_connections;
    bool m_notesConnected = false;
    bool m_tagsConnected = false;
};
