#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

class SiteClientRoots;
class SiteFolderList;
class SiteSeatPoints;

// The partypoker settings (group "Site.Party" of the main settings file) and what is
// worked out from them and from the client skins of the content file: the watched
// hand-history folders (detected from the skins while never set), the installed client
// applications, the seat centre points and preferred seats per table size.
//
// The client's applications and home folder come from the site's client roots
// ("Site.Party"/"ClientFolder"). No state of its own; any thread.
class PartyOptions
{
public:
    PartyOptions() = delete;

    static const char* const GROUP;
    // The reference table size of the centre points.
    static constexpr int TABLE_WIDTH = 808;
    static constexpr int TABLE_HEIGHT = 585;

    // The watched folders: the stored list; the detected folders while the setting is
    // empty (not stored); none for "-" or "-;".
    static Array<wxString> handHistoryDirectories();
    // Stores the list, each folder followed by ";"; an empty list as "-".
    static void handHistoryDirectories(const Array<wxString>& folders);
    // Stores the empty text, so that the next read detects again.
    static void handHistoryDirectoriesReset();
    // "<home>/<skin folder>/HandHistory" of every skin, in skin order, where that folder
    // exists. The setting is not read or changed.
    static Array<wxString> detectHandHistoryDirectories();

    // For every skin whose application is installed: its name and application path.
    static void getExecutables(Array<wxString>& names, Array<wxString>& paths);
    static bool isInstalled();
    static bool isSavingHands();

    // The centre of each seat at the reference size, seat 1 first; the built-in points
    // for 2 to 10 seats when the stored ones are missing or of the wrong count.
    static Array<wxPoint> centerPoints(int seats);
    // The built-in "x,y|..." text of 2 to 10 seats; empty for other counts.
    static wxString builtInCenterPoints(int seats);
    // 0 when none.
    static int preferredSeat(int seats);
    // Seat 0 clears it.
    static void preferredSeat(int seats, int seat);

    static void fastHud(bool on);
    static void playMoney(bool on);
    static wxString heroName();
    static void heroName(const wxString& name);
    // Put in place of the "?" of an amount text that begins with "?"; the euro sign unless
    // set.
    static wxString questionMarkCurrencySymbol();

    static SiteClientRoots roots();
    static SiteFolderList folders();
    static SiteSeatPoints seatPoints();
};
