#pragma once

#include <mutex>
#include <set>

#include <wx/string.h>

#include "Core/Array.h"

// The PokerStars client on this computer: its installed variants, the running client,
// its lobby window, its user settings files and the audit folder into which its fast-fold
// tables write live hand data, which checkStarsZoomConfig points at a folder of the
// program's own.
//
// The client's machine is a folder named by the setting ("Site.PokerStars",
// "ClientFolder"); empty means the client is not installed. Below it the client's bundles
// lie in "Applications/<app>.app" and its user settings in "Preferences/". The variants
// and the fast-fold table names come from the content file "PokerStars.cfg".
//
// Threading: the GUI thread and the fast-fold grabber's thread both call in. The variant
// list, the fast-fold names and the caches are process-wide and guarded by one lock, so
// whichever thread comes first loads them and the other waits; nothing slow (no process
// scan, window query or privileged run) happens under the lock.
class PokerStarsCommon
{
public:
    PokerStarsCommon() = delete;

    // One client variant: fields 1, 2, 6 and 7 of a "Installv2" value; 3 to 5 are kept.
    struct client_entry
    {
        wxString client_name;
        wxString lobby_name;
        wxString field3;
        wxString field4;
        wxString field5;
        wxString app_name;
        wxString settings_path;
    };

    // Reads the variants and the fast-fold names again.
    static void loadPokerStarsConfig();
    static bool isStarsRunning();
    static bool isLobbyOpen();
    // The installed bundles, in variant order.
    static Array<wxString> getInstallPaths();
    static Array<wxString> getUserSettingsFiles();
    static wxString getUserSettingsFile();
    // The last installed variant's bundle and name; both untouched when none is installed.
    static void getExecutable(wxString& path, wxString& name);
    // "Audit"/"Path" of an audit settings file; empty when the file does not exist.
    static wxString getStarsZoomPath(const wxString& file);
    // The client's audit folder (created when missing), cached once found.
    static wxString getStarsZoomPath();
    // 1 written while a client runs (restart it), 0 nothing to do or done, -1 not
    // installed, -2 refused or failed.
    static int checkStarsZoomConfig();
    static bool isZoomTable(const wxString& name);

    // The client folder (setting), its applications and preferences folders, the
    // content file and the program's own audit folder.
    static wxString clientFolder();
    static wxString applicationsFolder();
    static wxString preferencesFolder();
    static wxString contentFile();
    static wxString programAuditFolder();
    // "Contents/Resources/audit-files.ini" inside a bundle.
    static wxString auditFile(const wxString& installPath);

    static Array<client_entry> clientEntries();
    static std::set<wxString> zoomTableNames();

    // Forgets every list and cache (tests that point the client folder elsewhere).
    static void resetForTests();

private:
    // Loads the variants when the list is empty; the list as it then is.
    static Array<client_entry> entriesLoaded();
    static void loadLocked();

    static std::mutex sm_lock;
    static Array<client_entry> sm_clients;
    static std::set<wxString> sm_zoomTableNames;
    static Array<wxString> sm_installPaths;
    static wxString sm_userSettingsFile;
    static wxString sm_zoomPath;
    static wxString sm_auditFolder;
};
