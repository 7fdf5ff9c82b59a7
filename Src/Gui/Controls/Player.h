#pragma once

#include <functional>

#include <wx/string.h>

#include <wx/datetime.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"

class Connection;

// The player registry: the active player (the user's own account) and the players chosen
// before, each a pair of site id and name. Until the players subsystem takes them over,
// the registry answers from the players the import writer keeps (its player hooks), so
// that heroes found while importing show up here. Any thread.
class Player
{
public:
    static Player* inst();

    // The active player's name and site id; true when the name is not empty. Asking the
    // user belongs to the players subsystem: with `prompt` set and no active player this
    // registry only reads as well.
    bool getActivePlayer(wxString* name, int* siteId, bool prompt, bool flag);
    // Emits sigChanged after the registry took the player.
    void setActivePlayer(const wxString& name, int siteId);
    // Tells the listeners that the player or his aliases changed.
    void sigNotifyChange() { sigChanged.emit(); }
    // Whether an active player is set; with `prompt` and none set, lets the user choose
    // one first (changeActivePlayer).
    bool verifyActivePlayer(bool prompt);
    // Lets the user pick the active player (the player finder, modal over the main
    // window); true when one was picked.
    bool changeActivePlayer();
    // The chooser changeActivePlayer runs; returns the one it replaces. The default
    // shows the player finder.
    using Chooser = std::function<bool()>;
    static Chooser setChooser(Chooser chooser);

    // The active player was set or his aliases changed; slots run on the emitting thread.
    Signal_0 sigChanged;
    // The previous players as two parallel lists, in the registry's order, each list of
    // storage of its own. Always true.
    bool getPreviousPlayers(Array<wxString>& names, Array<int>& siteIds);

    // The values of statistics of one player ("VPIP", "PFR", ...), appended to `results`
    // in the order of `statistics`: over the player's hands of the section ("Cash" or
    // "Tournament"), of the game kind (1 hold'em, 2 Omaha Hi, 3 Omaha Hi/Lo, 0 any) and,
    // when `before` is given, played before it. True also when the player has no hands
    // there (nothing appended); false with `error` set when the lookup cannot run.
    // The forms by site name and by database name find the site id and a connection.
    // Any thread: concurrent lookups each run the query of their own statistics.
    bool getStatsFor(const wxString& database, const wxString& player, const wxString& site,
                     const wxString& section, int gameType, Array<wxString> statistics, Array<wxString>* results,
                     wxString& error, wxDateTime* before);
    bool getStatsFor(const wxString& database, const wxString& player, int siteId, const wxString& section,
                     int gameType, Array<wxString> statistics, Array<wxString>* results, wxString& error,
                     wxDateTime* before);
    bool getStatsFor(SmartPointer<Connection> connection, const wxString& player, int siteId,
                     const wxString& section, int gameType, Array<wxString> statistics, Array<wxString>* results,
                     wxString& error, wxDateTime* before);

    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

private:
    Player() = default;
};
