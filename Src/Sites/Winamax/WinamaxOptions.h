#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

class SiteClientRoots;
class SiteFolderList;
class SiteSeatPoints;

// The Winamax settings (group "Site.Winamax" of the main settings file) and what is read
// from the Winamax client's own files: the watched hand-history folders (stored or
// detected from the client's account folders), the GoFast folder where grabbed seatings
// are written, the client application, the seat centre points, the one preferred-seat
// choice of every table size, the GoFast HUD switch, the table API's port, key and debug
// switch, and the hero.
//
// The client's folders come from the site's client roots ("Site.Winamax"/"ClientFolder"):
// its "Application Support" folder is the home folder's ".config", its documents folder
// the documents folder of that home. Nothing is cached: every call reads the settings
// and the disk anew. Any thread.
class WinamaxOptions
{
public:
    WinamaxOptions() = delete;

    static const char* const GROUP;
    static constexpr int DEFAULT_API_PORT = 8003;

    static Array<wxString> detectHandHistoryDirectories();
    // The stored folders; none for "-" or "-;"; the detected folders when nothing is stored.
    static Array<wxString> handHistoryDirectories();
    // Each folder followed by ";"; an empty list as "-".
    static void handHistoryDirectories(const Array<wxString>& folders);
    static void handHistoryDirectoriesLegacy(Array<wxString> folders);
    // "<user folder>/HandHistory/Winamax", created when missing.
    static wxString goFastDirectory();

    // The first client application found, or an empty text.
    static wxString getExecutable();
    static bool isInstalled();
    static bool isSavingHands();

    static Array<wxPoint> centerPoints(int tableSize);
    static wxString builtInCenterPoints(int tableSize);
    // The stored choice: 0 none, 1 top, 2 right, 3 bottom, 4 left (every table size).
    static int preferredSeat(int tableSize);
    static void preferredSeat(int tableSize, int choice);
    // The seat the stored choice puts the hero in at a table of that size; 0 for none.
    static int preferredSeatMapped(int tableSize);
    // The seat of a choice at a table size (the map itself).
    static int mapPreferredSeat(int tableSize, int choice);

    static bool gofastHud();
    static void gofastHud(bool on);
    static bool apiDebug();
    // The table API's port from the client's tracker configuration; 8003 when it names none.
    static int apiPort();
    // The key under which the program authenticates at the table API; stored scrambled.
    // Empty by default.
    static wxString apiKey();
    static void apiKey(const wxString& key);

    // The player folder between "accounts" and "history" of a path; empty when either is
    // missing.
    static wxString getHeroNameFromPath(const wxString& path);
    // The stored hero, else the first one the detected folders name (then stored).
    static wxString getHeroName();
    static void setHeroName(const wxString& name);

    // The value text of a key of the client's tracker configuration; empty when the file
    // or the key is missing.
    static wxString trackerConfigValue(const wxString& key);

    // "<home>/.config": the client's Application Support folder.
    static wxString applicationSupportFolder();
    // The documents folder of the client's home.
    static wxString documentsFolder();

    static SiteClientRoots roots();
    static SiteFolderList folders();
    static SiteSeatPoints seatPoints();
};
