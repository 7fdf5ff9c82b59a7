#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// The PokerStars site's settings, combined from three sources: the program's own settings
// (group "Site.PokerStars"), the content file "PokerStars.cfg" and the client's user
// settings files (Windows-1252 INI files found by PokerStarsCommon). Where the program
// has no value of its own the client's applies, and storing the client's value empties
// the program's again, so that the program keeps following the client.
//
// Every read opens the files again, so changes take effect at the next call; only the
// table theme is worked out once per run. Any thread.
class PokerStarsOptions
{
public:
    PokerStarsOptions() = delete;

    static Array<wxString> detectHandHistoryDirectories();
    static Array<wxString> detectTourneySummaryHistoryDirectories();
    static Array<wxString> handHistoryDirectories();
    static void handHistoryDirectories(const Array<wxString>& folders);
    static void handHistoryDirectoriesReset();
    static void getExecutable(wxString& path, wxString& name);
    static bool isInstalled();
    static bool isSavingHands();
    static bool isPoppingTables();
    static wxString currentTheme();
    static Array<wxPoint> centerPoints(int seats, const wxString& theme);
    static wxString centerPointsPokerStarsAurora(int seats, const wxString& theme);
    static int preferredSeatSystemLegacy(int size);
    static int preferredSeatLegacy(int size);
    static void preferredSeatLegacy(int size, int seat);
    static int preferredSeatAurora(int size);
    static bool autoCenter();
    static void autoCenter(bool on);
    static void memoryGrabber(bool on);
    static bool zoomHud();
    static void zoomHud(bool on);
    static int checkZoomHudConfiguration();
    static bool encodingFix();

    // The value of the key in the section of a client INI file, or the default.
    static wxString getIniValue(const wxString& section, const wxString& key, const wxString& defaultValue,
                                const wxString& file);
    // Points text "x,y|x,y|..." to points; a piece that is not two numbers is (0, 0).
    static Array<wxPoint> parsePoints(const wxString& text);

    // Forgets the cached theme (tests).
    static void resetForTests();

private:
    static bool clientAutoCenter();
};
