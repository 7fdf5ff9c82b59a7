#pragma once

#include <functional>

#include <wx/string.h>

// What filter application asks of the layers above the database: the active player (the
// players subsystem) and the stake caps of the import options' stake restriction. The
// program installs them at start; until then there is no active player and no cap.
// Any thread; the installed functions must be callable from any thread.
class QueryHooks
{
public:
    QueryHooks() = delete;

    // Copies the active player's name and site id without asking the user; false (and an
    // empty name) when there is none.
    using ActivePlayerFn = std::function<bool(wxString& name, int& siteId)>;
    // The stake cap in big blinds of the game ("Holdem", "Omaha", ...) for limit games
    // (noLimit false) or no-limit games (true); -1 when there is none.
    using StakeCapFn = std::function<double(const wxString& game, bool noLimit)>;

    // Each returns the hook it replaces; an empty function restores the default.
    static ActivePlayerFn setActivePlayer(ActivePlayerFn fn);
    static StakeCapFn setStakeCap(StakeCapFn fn);

    static bool getActivePlayer(wxString& name, int& siteId);
    static double maxLimitBB(const wxString& game);
    static double maxNLBB(const wxString& game);
};
