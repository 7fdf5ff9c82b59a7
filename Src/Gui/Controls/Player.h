#pragma once

#include <functional>

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"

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

    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

private:
    Player() = default;
};
