#pragma once

#include <cstdint>
#include <utility>

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// One skin of the content file "iPoker.cfg" ("Install" entries).
struct ipoker_skin_info
{
    wxString name;
    wxString displayName;
    wxString containerName;
    wxString supportFolder;
};

// One skin's time zones ("TimeZone" entries); the daylight name may be empty.
struct ipoker_timezone_info
{
    wxString skin;
    wxString standardZone;
    wxString daylightZone;
};

// What the speed-table test tells about a table.
struct ipoker_speed_info_t
{
    int seatCount = 0;
};

// The iPoker settings of group "Site.iPoker" of the main settings file, the skin time zones
// of "iPoker.cfg" and the helpers around them. Every setting read goes to the file; the
// chosen skin's zone names are kept once read. Any thread.
class iPokerOptions
{
public:
    static const char* const GROUP;

    // Stored folders; the empty setting detects them, "-" means none.
    static Array<wxString> handHistoryDirectories();
    static void handHistoryDirectories(Array<wxString> folders);
    // Whether some skin of the content file is installed.
    static bool isInstalled();
    // Client programs: none on this platform (the skins' program folders are not known).
    static void detectExecutables(Array<wxString>& names, Array<wxString>& paths, bool logMissing);

    static bool autoCenterEnabled();
    static void autoCenterEnabled(bool enabled);
    static bool fastHud();
    static void fastHud(bool enabled);
    static wxString skinName();
    static void skinName(const wxString& name);

    // The HUD centre point of every seat position of a table of that size: the stored
    // "CenterPoints.<size>" when it holds one point per seat, else the built-in points.
    static Array<wxPoint> centerPoints(int tableSize);
    static wxString builtInCenterPoints(int tableSize);

    // The period of the uncalled-bet repair ("UncalledRepairDateStart"/"...End",
    // "yyyy/mm/dd"; the defaults are stored the first time they are read empty).
    static void getUncalledPatchDates(wxDateTime& start, wxDateTime& end);

    // The zone name of the skin at that moment: the daylight name when one is set and
    // daylight-saving time applies in the standard zone then, else the standard name.
    static wxString skinTimeZone(const wxDateTime& when);
    // Makes the pair the chosen zones and stores them.
    static void skinTimeZone(const wxString& standard, const wxString& daylight);
    // Forgets the kept zone names, so that the next call reads the setting (tests).
    static void resetSkinTimeZone();

    // The "TimeZone" entries of the content file; loaded when empty.
    static Array<ipoker_timezone_info> timeZoneInfo();
    static void loadTimeZones();

    // "17.7.7.6" gives 17070706: each dot-separated part weighted by 100 to the power of
    // its distance from the last part; 0 for an empty text.
    static uint32_t versionAsUint32(const wxString& version);

    // Does nothing on this platform.
    static void checkPokerClientDpiConfig();
};

// The skins of the network and their folders. Static members only.
class iPokerCommon
{
public:
    static void loadSkins();
    static Array<ipoker_skin_info> skins();
    // The known skins whose folder exists, in file order.
    static Array<ipoker_skin_info> detectInstalledSkins();
    // The hand-history folders of the installed skins (each "<skin>|<folder>" with the flag).
    static Array<wxString> detectHandHistoryDirectories(bool withSkinName);
    static Array<wxString> detectHandHistoryDirectories();
    // The Speed Poker folders of the installed skins, sorted, without duplicates.
    static Array<wxString> detectSpeedPaths();
    // (skin, folder) pairs where a client program is looked for: none on this platform.
    static Array<std::pair<wxString, wxString>> detectExecPaths();

    // A fast-fold table: a name that begins with "Football " (5 seats) or "Speed ", or
    // holds "Speed Poker" (6 seats). Case matters.
    static bool isSpeedTable(const wxString& tableName, ipoker_speed_info_t* info = nullptr);
    static bool isSpeedTable(const wxString& tableName, int* seats);
};

// The skin folder below the client's home folder.
wxString iPokerMacPath(const ipoker_skin_info& skin);
// The skin's hand-history folders ("<player>/History/Data"), or its Speed Poker folders
// ("<player>/History/TempData"), of every player folder holding "player_notes.xml".
Array<wxString> iPokerHistoryPathSearch(const ipoker_skin_info& skin, bool speed);
