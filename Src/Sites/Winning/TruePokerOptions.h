#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// The Winning Poker Network settings, group "Site.YatahayNetwork" of the main settings
// file: the watched folders, seat centre points, preferred seats, the Blitz HUD switch, the
// hero name and the back-office domain of saved pages; and the client folders found below
// the home folder's "Downloads" (one folder per installed client, each with "handHistory",
// "TournamentSummary" and "seatingFiles"). No state of its own; any thread.
class TruePokerOptions
{
public:
    static const char* const GROUP;

    // The configured folders; detected (not stored) while the setting is empty.
    static Array<wxString> handHistoryDirectories();
    static void handHistoryDirectories(const Array<wxString>& folders);
    static void handHistoryDirectoriesReset();
    // The clients' "handHistory" folders, then their "TournamentSummary" folders.
    static Array<wxString> detectHandHistoryDirectories();
    // The clients' "seatingFiles" folders.
    static Array<wxString> detectFastFoldDirectories();
    static bool isInstalled();
    static bool isSavingHands();
    // The stored or built-in points (2, 3, 4, 6, 8, 9 seats).
    static Array<wxPoint> centerPoints(int seats);
    static wxString builtInCenterPoints(int seats);
    static int preferredSeat(int seats);
    static void preferredSeat(int seats, int seat);
    static bool blitzHud();
    static void blitzHud(bool on);
    // The stored name, else the active player's when that player is of this site (then
    // stored).
    static wxString getHeroName();
    static void setHeroName(const wxString& name);
    // The domain of the network's back-office site whose saved pages are imported; empty
    // by default.
    static wxString backOfficeDomain();
};
