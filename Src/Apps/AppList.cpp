/*
 * Turns the app list file into records of the host and installs the apps that need it. loadApps
 * reads the entries, skips those already known or failed before, and marks a record for
 * installation by giving it an installSource. installApps then takes the marked records,
 * downloads, checks and extracts each archive, and runs its post-install command. Apps that fail
 * one of these steps are taken out of the list and remembered in m_failedApps. m_appsLock is held
 * only around accesses to the lists, not during downloads or installations.
 */
#include <mutex>

#include <pugixml.hpp>

#include <wx/cmdline.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "Apps/AppHost.h"
#include "Core/DateFunctions.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Core/ZipExtract.h"
#include "Database/Stats/StatManager.h"
#include "Net/Sha256.h"
#include "Net/Url.h"

namespace
{
// Guards s_download, which is set through a static method and copied out before each use.
std::mutex s_downloadLock;
vnApiAppHost::DownloadFn s_download;

void removeFolder(const wxString& folder)
{
    if (wxDirExists(folder))
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

// Runs the post-install command: split into words first, "{dir}" replaced in each word,
// then started with its argument vector and waited for (no shell sees it). The exit
// code, -1 when it could not be started.
int runPostInstall(const wxString& command, const wxString& folder)
{
    // Splitting before the replacement keeps a folder with spaces in one argument: "{dir}/setup
    // -q" with the folder "C:/My Apps" gives "C:/My Apps/setup" and "-q".
    wxArrayString words = wxCmdLineParser::ConvertStringToArgs(command, wxCMD_LINE_SPLIT_UNIX);
    if (words.empty())
        return -1;
    std::vector<wxString> kept;
    for (wxString word : words)
    {
        word.Replace("{dir}", folder);
        kept.push_back(word);
    }
    // argv holds pointers into the strings of kept, so kept must be complete before this loop and
    // outlive the wxExecute call; growing it later could move the strings.
    std::vector<const wchar_t*> argv;
    for (const wxString& word : kept)
        argv.push_back(word.wc_str());
    // wxExecute finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    return static_cast<int>(wxExecute(argv.data(), wxEXEC_SYNC | wxEXEC_NOEVENTS));
}
}

void vnApiAppHost::setDownloader(DownloadFn fn)
{
    std::lock_guard<std::mutex> lock(s_downloadLock);
    s_download = std::move(fn);
}

bool vnApiAppHost::readAppList(const wxString& path, std::vector<app_list_entry_t>& entries, wxString& error)
{
    // Cleared before anything can return, so neither a missing file nor a failed parse leaves old
    // entries behind.
    entries.clear();
    if (!wxFileExists(path))
        return true;
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_file(path.utf8_str().data(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
    {
        error = wxString::FromUTF8(result.description());
        return false;
    }
    auto text = [](const pugi::xml_node& node, const char* name) {
        // A missing attribute gives an empty string, so an incomplete App element still becomes an
        // entry.
        return wxString::FromUTF8(node.attribute(name).as_string());
    };
    for (pugi::xpath_node found : document.select_nodes("//App"))
    {
        const pugi::xml_node node = found.node();
        app_list_entry_t entry;
        entry.id = text(node, "id");
        entry.name = text(node, "name");
        entry.version = text(node, "version");
        entry.launch = text(node, "launch");
        entry.install = text(node, "install");
        entry.postInstall = text(node, "postinstall");
        entry.sha256 = text(node, "sha256");
        entries.push_back(entry);
    }
    return true;
}

bool vnApiAppHost::loadApps(const wxString& path)
{
    std::vector<app_list_entry_t> entries;
    wxString error;
    if (!readAppList(path, entries, error))
    {
        logMessage("AppManager (Error)", "Unable to read app list: " + error);
        return false;
    }
    return loadApps(entries);
}

// Removes the quotes around the program and keeps the arguments after it. A launch text of "C:/My
// Apps/run.exe" -x, with the path in quotes, gives C:/My Apps/run.exe -x: trailing is " -x" and
// program is the quoted part. Text that ends with a quote, or has none, only loses its quotes.
wxString vnApiAppHost::normaliseLaunchCommand(const wxString& launch)
{
    wxString program = launch;
    wxString trailing;
    if (!launch.EndsWith("\"") && launch.Contains("\""))
    {
        trailing = launch.AfterLast('"');
        const size_t first = static_cast<size_t>(launch.Find('"'));
        const int next = launch.find('"', first + 1);
        program = launch.Mid(first, next == wxNOT_FOUND ? wxString::npos : static_cast<size_t>(next) - first + 1);
    }
    program.Replace("\"", "");
    return program + trailing;
}

bool vnApiAppHost::loadApps(const std::vector<app_list_entry_t>& entries)
{
    // An empty list ends here, so neither installApps nor the loading of the app statistics at its
    // end is reached.
    if (entries.empty())
        return true;
    logMessage("AppManager", "Loading apps");
    for (const app_list_entry_t& entry : entries)
    {
        // Known apps are matched by id, failed ones by name. As each new record is added before
        // the next entry is checked, a second entry with the same id is skipped too.
        bool known = false;
        bool failed = false;
        {
            std::lock_guard<std::recursive_mutex> lock(m_appsLock);
            for (const app_info_t& app : m_apps)
                known = known || app.id == entry.id;
            for (int i = 0; i < m_failedApps.getCount(); ++i)
                failed = failed || m_failedApps[i] == entry.name;
        }
        if (known)
        {
            logMessage("AppManager", "App already loaded: " + entry.name);
            continue;
        }
        if (failed)
        {
            logMessage("AppManager", "App previously failed download or install, skipping: " + entry.name);
            continue;
        }
        app_info_t app;
        app.name = entry.name;
        app.version = entry.version;
        app.id = entry.id;
        // One key names the app's folder under all three parents. It has no "/", which would
        // otherwise split it into nested folders.
        const wxString key = folderKey(entry.name);
        app.appDirectory = Options::getUserDirectory() + "/Apps/" + key;
        app.configFile = app.appDirectory + "/Config.vn4";
        app.dataDirectory = Options::getUserDataDirectory() + "/AppsData/" + key;
        app.logDirectory = Options::getLogDirectory() + "/AppsLogs/" + key;
        wxString launch = entry.launch;
        launch.Replace("{dir}", app.appDirectory);
        // An app without a stored flag counts as enabled.
        app.enabled = Options::getBoolean("Apps", enabledKey(entry.name), true);
        logMessage("AppManager", "Loading application: " + entry.name + " (version: " + entry.version + ")");
        const wxString installed =
            wxFileExists(app.configFile) ? Options::getString("General", "version", wxString(), app.configFile) : wxString();
        // A missing configuration file gives an empty installed version, which differs from a
        // listed "1.1" and so leads to an installation. A blank listed version never does. Trim
        // changes its string, hence the temporary copy.
        if (installed != entry.version && !wxString(entry.version).Trim().empty())
        {
            logMessage("AppManager", "Application needs installed: " + entry.name);
            // A set installSource is the mark installApps looks for. The post-install text keeps
            // its "{dir}", which is replaced only after splitting.
            app.installSource = SmartPointer<install_info_t>(
                new install_info_t{Url::decodeResource(entry.install), entry.postInstall, entry.sha256});
        }
        app.launchCommand = normaliseLaunchCommand(launch);
        {
            std::lock_guard<std::recursive_mutex> lock(m_appsLock);
            m_apps.push_back(app);
        }
        logMessage("AppManager", "App loaded: " + entry.name);
    }
    logMessage("AppManager", "Apps loaded");
    installApps();
    logMessage("AppManager", "Apps installed");
    return true;
}

void vnApiAppHost::installApps()
{
    std::vector<wxString> failures;
    std::vector<app_info_t> pending;
    {
        std::lock_guard<std::recursive_mutex> lock(m_appsLock);
        for (app_info_t& app : m_apps)
        {
            if (!app.installSource)
                continue;
            // The copy is taken before the mark is cleared, so it keeps the source while the
            // record loses it. A further call of installApps therefore does not start the same
            // installation again.
            pending.push_back(app);
            app.installSource = SmartPointer<install_info_t>();
        }
    }
    for (const app_info_t& app : pending)
    {
        const install_info_t source = *app.installSource;
        logMessage("AppManager", "Installing app: " + app.name + " to directory: " + app.appDirectory);
        if (!wxDirExists(app.appDirectory))
            vnMkPath(app.appDirectory);
        if (!wxDirExists(app.appDirectory))
        {
            logMessage("AppManager (Error)", "Unable to create directory.  Installation aborted.");
            continue;
        }
        const wxString target = app.appDirectory + "/Install.zip";
        const wxString invalid =
            "The download for " + app.name + " was invalid or corrupt.\n\nPlease contact support for assistance.";
        // Shared ending for a refused archive. Its return leaves only the lambda, so each caller
        // must follow it with continue. Config.vn4 lies in the deleted folder, so the record of an
        // earlier installation goes with it.
        auto reject = [&](const wxString& why) {
            logMessage("System (ERROR)", why);
            removeFolder(app.appDirectory);
            wxMessageBoxVN3Async(invalid, "Unable to Download App", wxOK | wxICON_ERROR, nullptr, false);
            failures.push_back(app.name);
        };
        // Only an archive fetched over a checked TLS connection may be installed.
        if (!source.url.Lower().StartsWith("https://"))
        {
            reject("Refusing to install app " + app.name + " from a source that is not https: " + source.url);
            continue;
        }
        logMessage("AppManager", "Downloading file: " + source.url + " to " + target);
        DownloadFn download;
        {
            std::lock_guard<std::mutex> lock(s_downloadLock);
            download = s_download;
        }
        if (download)
            download(source.url, target, "Downloading " + app.name + " installation files...");
        // Success is judged by the file, not by the downloader's return value. This also covers
        // the case where no downloader is installed.
        if (!wxFileExists(target))
        {
            logMessage("System (ERROR)", "Unable to download install for app " + app.name);
            removeFolder(app.appDirectory);
            wxMessageBoxVN3Async("Unable to download " + app.name + ".\n\nPlease contact support for assistance.",
                                 "Unable to Download App", wxOK | wxICON_ERROR, nullptr, false);
            failures.push_back(app.name);
            continue;
        }
        // What came must be the archive the list names.
        const wxString digest = vnxFileSha256Hex(target);
        // An entry without a checksum is refused, as is an empty digest. Both sides are lowered
        // because hexadecimal digits may come in either case.
        if (source.sha256.empty() || digest.empty() || digest.Lower() != source.sha256.Lower())
        {
            reject("Checksum mismatch for the install of app " + app.name + ": " + digest);
            continue;
        }
        if (!vnxExtractZipTo(target, app.appDirectory))
        {
            reject("Unable to install app " + app.name);
            continue;
        }
        if (!source.postInstall.empty())
        {
            wxString command = source.postInstall;
            // This replaced text is only for the log. runPostInstall gets the original, because it
            // has to split before it replaces.
            command.Replace("{dir}", app.appDirectory);
            const int code = runPostInstall(source.postInstall, app.appDirectory);
            logMessage("AppManager", wxString::Format("System returned value of %i for command: %s", code, command));
            // Includes the -1 of a command that could not be started.
            if (code != 0)
            {
                // A failed set-up is not recorded, so the next start tries again.
                logMessage("System (ERROR)", "Unable to install app " + app.name);
                removeFolder(app.appDirectory);
                failures.push_back(app.name);
                continue;
            }
        }
        if (!wxRemoveFile(target))
            logMessage("System (ERROR)", "Unable to remove file: " + target);
        // Written only after extraction and post-install have succeeded, so a failed installation
        // leaves no version behind.
        Options::setString("General", "AppName", app.name, app.configFile);
        Options::setString("General", "Version", app.version, app.configFile);
        Options::setString("General", "Installed", wxFormatDateTime(wxDateTime::Now(), "datetimes"), app.configFile);
    }
    {
        // Failures are applied after the loop in one locked step. Putting the name in m_failedApps
        // makes later loads skip the app, and erasing the record takes it off the list of known
        // apps.
        std::lock_guard<std::recursive_mutex> lock(m_appsLock);
        for (const wxString& name : failures)
        {
            m_failedApps.add(name);
            for (auto it = m_apps.begin(); it != m_apps.end(); ++it)
            {
                if (it->name == name)
                {
                    m_apps.erase(it);
                    // erase invalidates the iterator, so the loop must end here; one record is
                    // removed per recorded failure.
                    break;
                }
            }
        }
    }
    // The app statistics: read once the apps are in place, then kept in step with every
    // load of the global catalogue.
    m_statManager->loadStats();
    connectStatsReload();
}
