#include "Sites/PokerStars/PokerStarsInstall.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include "Core/FileFunctions.h"
#include "Core/Locale.h"
#include "Core/Log.h"
#include "Core/Platform/Authorize.h"
#include "Core/Platform/WindowManager.h"
#include "Core/Platform/vnxProcess.h"
#include "Core/Settings/Options.h"
#include "Core/StringTokenizer.h"
#include "Database/SystemHelper.h"

std::mutex PokerStarsCommon::sm_lock;
Array<PokerStarsCommon::client_entry> PokerStarsCommon::sm_clients;
std::set<wxString> PokerStarsCommon::sm_zoomTableNames;
Array<wxString> PokerStarsCommon::sm_installPaths;
wxString PokerStarsCommon::sm_userSettingsFile;
wxString PokerStarsCommon::sm_zoomPath;
wxString PokerStarsCommon::sm_auditFolder;

namespace
{
// A content-file value split at "|", empty pieces dropped.
Array<wxString> pieces(const wxString& value)
{
    Array<wxString> result;
    for (const wxString& piece : wxSplit(value, '|', '\0'))
        if (!piece.empty())
            result.add(piece);
    return result;
}
}

wxString PokerStarsCommon::clientFolder()
{
    return Options::getString("Site.PokerStars", "ClientFolder", wxString());
}

wxString PokerStarsCommon::applicationsFolder()
{
    const wxString root = clientFolder();
    return root.empty() ? wxString() : root + "/Applications";
}

wxString PokerStarsCommon::preferencesFolder()
{
    const wxString root = clientFolder();
    return root.empty() ? wxString() : root + "/Preferences";
}

wxString PokerStarsCommon::contentFile()
{
    // The user's configuration folder may hold a newer copy; the shipped one serves
    // otherwise.
    const wxString user = Options::getConfigDirectory() + vnxPathSeparator + "PokerStars.cfg";
    if (wxFileExists(user))
        return user;
    return Options::getDataDirectory() + "/Config/PokerStars.cfg";
}

wxString PokerStarsCommon::auditFile(const wxString& installPath)
{
    return installPath + "/Contents/Resources/audit-files.ini";
}

void PokerStarsCommon::loadLocked()
{
    const wxString file = contentFile();
    sm_clients = Array<client_entry>();
    for (int n = 1;; ++n)
    {
        const wxString value = wxFileExists(file) ? Options::getString("Installv2", wxString::Format("%d", n), wxString(), file)
                                                  : wxString();
        if (value.empty())
            break;
        const Array<wxString> fields = pieces(value);
        if (fields.getCount() < 7)
            continue;
        client_entry entry;
        entry.client_name = fields[0];
        entry.lobby_name = fields[1];
        entry.field3 = fields[2];
        entry.field4 = fields[3];
        entry.field5 = fields[4];
        entry.app_name = fields[5];
        entry.settings_path = fields[6];
        sm_clients.add(entry);
    }
    logMessage("PokerStarsCommon", wxString::Format("Loaded %d Sites", sm_clients.getCount()));

    sm_zoomTableNames.clear();
    for (int n = 1;; ++n)
    {
        const wxString value = wxFileExists(file) ? Options::getString("ZoomTable", wxString::Format("%d", n), wxString(), file)
                                                  : wxString();
        if (value.empty())
            break;
        const Array<wxString> names = pieces(value);
        for (int i = 1; i < names.getCount(); ++i)
            sm_zoomTableNames.insert(names[i]);
    }
    logMessage("PokerStarsCommon", wxString::Format("Loaded %d Zoom Tables", static_cast<int>(sm_zoomTableNames.size())));
}

void PokerStarsCommon::loadPokerStarsConfig()
{
    std::lock_guard<std::mutex> lock(sm_lock);
    loadLocked();
}

Array<PokerStarsCommon::client_entry> PokerStarsCommon::entriesLoaded()
{
    std::lock_guard<std::mutex> lock(sm_lock);
    if (sm_clients.getCount() == 0)
        loadLocked();
    return sm_clients;
}

Array<PokerStarsCommon::client_entry> PokerStarsCommon::clientEntries()
{
    return entriesLoaded();
}

std::set<wxString> PokerStarsCommon::zoomTableNames()
{
    std::lock_guard<std::mutex> lock(sm_lock);
    return sm_zoomTableNames;
}

bool PokerStarsCommon::isStarsRunning()
{
    for (const client_entry& entry : entriesLoaded())
    {
        // Any process of the name counts: a client may run a helper of the same name.
        int ids[1] = {0};
        if (vnxProcess::getProcessIds(entry.app_name, ids, 1) > 0)
            return true;
    }
    return false;
}

bool PokerStarsCommon::isLobbyOpen()
{
    for (const client_entry& entry : entriesLoaded())
        if (WindowManager::findWindow(wxString(), entry.lobby_name + " Lobby", WindowManager::MATCH_STARTS_WITH) != 0)
            return true;
    return false;
}

Array<wxString> PokerStarsCommon::getInstallPaths()
{
    {
        std::lock_guard<std::mutex> lock(sm_lock);
        if (sm_installPaths.getCount() > 0)
            return sm_installPaths;
    }
    const Array<client_entry> entries = entriesLoaded();
    const wxString applications = applicationsFolder();
    Array<wxString> paths;
    if (!applications.empty())
        for (const client_entry& entry : entries)
        {
            const wxString path = applications + "/" + entry.app_name + ".app";
            if (wxDirExists(path))
            {
                logMessage("PokerStars", "Install Path: " + path);
                paths.add(path);
            }
        }
    std::lock_guard<std::mutex> lock(sm_lock);
    if (sm_installPaths.getCount() == 0)
        sm_installPaths = paths;
    return sm_installPaths;
}

Array<wxString> PokerStarsCommon::getUserSettingsFiles()
{
    Array<wxString> files;
    const wxString preferences = preferencesFolder();
    if (preferences.empty())
        return files;
    for (const client_entry& entry : entriesLoaded())
    {
        const wxString path = preferences + "/" + entry.settings_path;
        if (wxFileExists(path))
            files.add(path);
    }
    return files;
}

wxString PokerStarsCommon::getUserSettingsFile()
{
    {
        std::lock_guard<std::mutex> lock(sm_lock);
        if (!sm_userSettingsFile.empty())
            return sm_userSettingsFile;
    }
    const Array<wxString> files = getUserSettingsFiles();
    if (files.getCount() == 0)
        return wxString();
    std::lock_guard<std::mutex> lock(sm_lock);
    if (sm_userSettingsFile.empty())
    {
        sm_userSettingsFile = files[0];
        logMessage("PokerStars", "User Settings File: " + sm_userSettingsFile);
    }
    return sm_userSettingsFile;
}

void PokerStarsCommon::getExecutable(wxString& path, wxString& name)
{
    const wxString applications = applicationsFolder();
    if (applications.empty())
        return;
    for (const client_entry& entry : entriesLoaded())
    {
        const wxString bundle = applications + "/" + entry.app_name + ".app";
        if (wxDirExists(bundle))
        {
            path = bundle;
            name = entry.client_name;
        }
    }
}

wxString PokerStarsCommon::getStarsZoomPath(const wxString& file)
{
    if (!wxFileExists(file))
        return wxString();
    return Options::getString("Audit", "Path", wxString(), file);
}

wxString PokerStarsCommon::getStarsZoomPath()
{
    {
        std::lock_guard<std::mutex> lock(sm_lock);
        if (!sm_zoomPath.empty())
            return sm_zoomPath;
    }
    wxString found;
    for (const wxString& install : getInstallPaths())
    {
        if (install.empty())
            continue;
        const wxString folder = getStarsZoomPath(auditFile(install));
        if (!folder.empty() && (wxDirExists(folder) || vnMkPath(folder)))
        {
            logMessage("PokerStars", "Zoom Install: " + install + ", Path: " + folder);
            found = folder;
        }
    }
    std::lock_guard<std::mutex> lock(sm_lock);
    if (sm_zoomPath.empty())
        sm_zoomPath = found;
    return sm_zoomPath;
}

wxString PokerStarsCommon::programAuditFolder()
{
    std::lock_guard<std::mutex> lock(sm_lock);
    if (sm_auditFolder.empty())
    {
        wxFileName folder = wxFileName::DirName(Options::getUserDataDirectory() + "/PokerStars/Audit");
        folder.MakeAbsolute();
        folder.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
        sm_auditFolder = folder.GetPath();
    }
    return sm_auditFolder;
}

namespace
{
// The failure of one install. The system has no App Management pane to send the user to,
// so the call ends without a box; the log says what failed.
int zoomConfigFailure()
{
    return -2;
}
}

int PokerStarsCommon::checkStarsZoomConfig()
{
    const Array<wxString> installs = getInstallPaths();
    if (installs.getCount() == 0)
    {
        logMessage("PokerStars", "ZoomConfig: PokerStars is not installed.");
        return -1;
    }
    const wxString audit = programAuditFolder();
    vnxAuthorize authorize;
    int result = 0;
    for (const wxString& install : installs)
    {
        const wxString file = auditFile(install);
        if (wxFileExists(file) && getStarsZoomPath(file) != audit)
        {
            // The client keeps writing where the stale file says for as long as it stays:
            // a file that cannot be removed is a failed configuration, not a done one.
            if (!wxRemoveFile(file) || wxFileExists(file))
            {
                logMessage("PokerStars", "ZoomConfig: Error: Unable to remove stale audit file: " + file);
                return zoomConfigFailure();
            }
        }
        if (wxFileExists(file))
            continue;
        if (!wxDirExists(audit) && !vnMkPath(audit))
            logMessage("PokerStars", "ERROR: Failed to create path: " + audit);
        vnxSystemHelper helper(&authorize);
        if (!helper.authorize("Velvane needs to configure system for Zoom support."))
        {
            logMessage("PokerStars", "ZoomConfig: Not authorized to update system.");
            return zoomConfigFailure();
        }
        if (!helper.writeStarsAuditFile(file, audit))
        {
            logMessage("PokerStars", "ZoomConfig: Error: " + helper.m_error);
            return zoomConfigFailure();
        }
        if (isStarsRunning())
        {
            logMessage("PokerStars", "ZoomConfig: PokerStars needs to be restarted.");
            result = 1;
        }
    }
    return result;
}

bool PokerStarsCommon::isZoomTable(const wxString& name)
{
    std::lock_guard<std::mutex> lock(sm_lock);
    if (sm_zoomTableNames.empty())
        loadLocked();
    return sm_zoomTableNames.count(name) > 0;
}

void PokerStarsCommon::resetForTests()
{
    std::lock_guard<std::mutex> lock(sm_lock);
    sm_clients = Array<client_entry>();
    sm_zoomTableNames.clear();
    sm_installPaths = Array<wxString>();
    sm_userSettingsFile.clear();
    sm_zoomPath.clear();
    sm_auditFolder.clear();
}
