#pragma once

#include <utility>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// The Full Tilt settings, group "Site.FullTilt" of the main settings file (the hand-history
// folder, "AutoCenter", preferred seats, centre points per table style and size), the
// client's own preference files "machine.prefs" and "user.prefs" (XML, read by XPath from
// the client settings folder found through the install entries), whose values stand in for
// the settings the user left unset, and the lists of the content file "FullTilt.cfg" in the
// user's configuration folder: the fast-fold ("Rush") cash tables of the English and of the
// French client, the name fragments and tables of fast-fold tournaments, and the install
// entries. The lists are process-wide under a lock: while a list holds an entry it is
// handed out as it is, while it is empty the file is read again. Client paths go through
// the site kit's client roots. Any thread.
class FullTiltOptions
{
public:
    static const char* const GROUP;
    static const char* const CONTENT_FILE;
    static const char* const APPLICATION;

    // The client's table styles.
    enum e_ttype
    {
        CLASSIC_VIEW = 1,
        RACETRACK_VIEW = 2
    };

    // "/Applications/Full Tilt Poker.app" under the client roots when it exists, else empty.
    static wxString getExecutable();
    // The folder to import from: the setting, "-" meaning none, or the client's folder when
    // the setting is empty. Storing an empty text stores "-".
    static wxString handHistoryDirectory();
    static void handHistoryDirectory(const wxString& folder);
    // The client's last hand-history folder ("machine.prefs", WSTRING or STRING form).
    static wxString detectHandHistoryDirectory();
    static bool autoCenterEnabled();
    // Storing the client's own value clears the setting, so that the client is followed.
    static void autoCenterEnabled(bool enabled);
    static bool autoCenterEnabledSystem();
    static int preferredSeat(int seats);
    static void preferredSeat(int seats, int seat);
    static int preferredSeatSystem(int seats);
    static e_ttype currentTableType();
    // One point per seat, seat 1 first: the setting, or the built-in points of the style
    // and size when the setting does not give one pair per seat (sizes 2 to 6 and 9).
    static Array<wxPoint> centerPoints(int seats, e_ttype style);
    static wxString builtInCenterPoints(int seats, e_ttype style);
    // A value of one of the client's preference files; empty when none.
    static wxString readClientPreference(const wxString& fileName, const wxString& query);

    // One fast-fold tournament table: its exact name and, when the entry gives one, its
    // seat count (0 otherwise).
    struct RushTournamentTable
    {
        wxString name;
        int seats = 0;
    };

    static Array<wxString> rushTables();
    static Array<wxString> rushTablesFr();
    static Array<wxString> rushTournament();
    static std::vector<RushTournamentTable> rushTournamentTables();
    // The install entries: a folder text and a second text each.
    static std::vector<std::pair<wxString, wxString>> getSiteInfo();

    // Forgets every list read and the client settings folder (tests).
    static void clearCaches();
};
