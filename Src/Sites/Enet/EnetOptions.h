#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// The Enet Network settings, group "Site.EnetNetwork" of the main settings file (the
// watched folders, seat centre points on a 1000 by 720 grid, preferred seats), and the skin
// list of the content file "Enet.cfg" in the user's configuration folder. The skin lists
// are process-wide and guarded by one lock; any thread.
class EnetOptions
{
public:
    static const char* const GROUP;
    // The table record's base size; the stored points are scaled onto it.
    static constexpr int TABLE_WIDTH = 792;
    static constexpr int TABLE_HEIGHT = 570;

    static Array<wxString> handHistoryDirectories();
    static void handHistoryDirectories(const Array<wxString>& folders);
    // Loads the skin list when it is empty; no folder detection: always empty.
    static Array<wxString> detectHandHistoryDirectories();
    // The stored or built-in points (2, 4, 6, 9, 10 seats) scaled by 0.792.
    static Array<wxPoint> centerPoints(int seats);
    static wxString builtInCenterPoints(int seats);
    static int preferredSeat(int seats);
    // Appends the skins of "Enet.cfg" to the lists.
    static void loadSkinInfo();
    // Loads the skin list when it is empty.
    static void loadSkinInfoIfEmpty();
    static Array<wxString> skinNames();
    static Array<wxString> skinSecondFields();
    // Empties the skin lists (tests).
    static void clearSkins();
};
