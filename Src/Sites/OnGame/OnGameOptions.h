#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// The OnGame settings, group "Site.OnGame" of the main settings file: the watched
// hand-history folders (detected below the home folder's P5 client folders while none
// were chosen), the Strobe HUD switch, the preferred seat and the seat centre points.
// No state: every call goes through the settings store. Any thread.
class OnGameOptions
{
public:
    static const char* const GROUP;
    static constexpr int TABLE_WIDTH = 1004;
    static constexpr int TABLE_HEIGHT = 554;

    static Array<wxString> handHistoryDirectories();
    static void handHistoryDirectories(const Array<wxString>& folders);
    // Every folder named "handhistory" below ~/.P5, ~/.P5JavaClientSettings and
    // ~/P5JavaClientSettings, in that order.
    static Array<wxString> detectHandHistoryDirectories();
    static bool strobeHud();
    static void strobeHud(bool enabled);
    static int preferredSeat(int tableSize);
    static void preferredSeat(int tableSize, int seat);
    // The stored points of that size when they are as many as the seats, else the 10
    // built-in points (the mini table's with mini).
    static Array<wxPoint> centerPoints(int tableSize, bool mini);
    static bool alwaysOnTop();
};
