#pragma once

#include <wx/string.h>

// The replayer's settings: the group "Replayer" of the main settings file. Every read
// and write goes to the file, so a change is seen by the next read anywhere.
class ReplayerOptions
{
public:
    static bool showKnownHands();
    static void showKnownHands(bool value);
    static bool showHeroHoleCards();
    static void showHeroHoleCards(bool value);
    static bool showHud();
    static void showHud(bool value);
    static bool combineFolds();
    static void combineFolds(bool value);
    static bool showEquity();
    static void showEquity(bool value);
    static bool showHistoricalStats();
    static void showHistoricalStats(bool value);
    static bool showHeroLifetimeStats();
    static void showHeroLifetimeStats(bool value);
    static bool showCoachMode();
    static void showCoachMode(bool value);
    static bool showChipsInBB();
    static void showChipsInBB(bool value);
    static bool prefSeatEnabled();
    static void prefSeatEnabled(bool value);
    static int playbackSpeed();
    static void playbackSpeed(int value);

    // The preferred seat (1-based, 0 none) of a table size: "PrefSeat:<size>".
    static int prefSeat(int tableSize);
    static void prefSeat(int tableSize, int seat);

    // The replayer's site name override ("SiteNameOverride"; empty: the site's own).
    static wxString siteNameOverride();
};
