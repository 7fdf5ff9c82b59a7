#pragma once

#include <functional>
#include <mutex>
#include <map>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"

class Connection;

// The user's own identity and the marks on other players: the active player (the user's
// screen name on one site, against which reports, graphs and statistics run), the players
// active before, the buddy list, the coach-mode names, the alias lookups and the
// statistics of one player. One object for the life of the process (inst), reached from
// the GUI thread and from worker threads.
//
// The active player and the previous players live in the settings group "Players" of
// the main settings file, the buddies in "Buddies.cfg" of the configuration folder; both
// are read when the object is created and written after every change.
class Player
{
public:
    struct player_site
    {
        int id_site = 0;
        wxString name;
    };

    struct buddy_info
    {
        int id_site = 0;
        wxString name;
        bool buddy = true;
    };

    static Player* inst();

    // --- The active player -----------------------------------------------------------

    // Copies the active player; true when the name is not empty. With `prompt` and no
    // player set, a prompt is queued for the GUI thread (at most one in 30 seconds), so
    // the call still returns false; asked on another thread it is refused and logged.
    bool getActivePlayer(wxString* name, int* siteId, bool prompt, bool explain);
    // Makes the pair the active player, saves it and moves the player it replaces to the
    // front of the previous players; emits m_sigChange when anything changed.
    void setActivePlayer(const wxString& name, int siteId);
    // getActivePlayer with a prompt; true when a player is set already.
    bool verifyActivePlayer(bool explain);
    // Lets the user pick the active player (the player finder, modal over the main
    // window); true when one was picked. GUI thread.
    bool changeActivePlayer();
    // The prompt itself: the "Player Needed" explanation when asked for, then the finder
    // as in changeActivePlayer. GUI thread only.
    void activePlayerDialog(bool explain);
    // Emits m_sigChange without changing anything.
    void sigNotifyChange() { m_sigChange.emit(); }

    // The modal finder run of changeActivePlayer and of the prompt: shows the player
    // finder set to make the chosen player active and returns whether the user chose one.
    // The GUI installs it at start; without one nothing is shown. Returns the one it
    // replaces.
    using Chooser = std::function<bool()>;
    static Chooser setChooser(Chooser chooser);
    // The clock of the prompt throttle in milliseconds (vnxGetTime unless replaced).
    using Clock = std::function<int()>;
    static Clock setClock(Clock clock);

    // --- The previous players --------------------------------------------------------

    Array<player_site> getPreviousPlayers();
    // Both lists refilled in order; always true.
    bool getPreviousPlayers(Array<wxString>& names, Array<int>& siteIds);
    // Adds the pair unless present: at `position` when it is inside the list, else at the
    // end; emits m_sigPreviousChange with `notify` when added.
    void addPreviousPlayer(const wxString& name, int siteId, bool save, bool notify, int position);
    // Replaces the list when both lists have the same length; emits m_sigPreviousChange
    // with `notify` in any case.
    void setPreviousPlayers(const Array<wxString>& names, const Array<int>& siteIds, bool notify);
    void removePreviousPlayer(const wxString& name, int siteId, bool notify);
    void clearPreviousPlayers();
    void savePreviousPlayers();
    // The index of the pair (exact name and site id), or -1.
    int findPlayer(const wxString& name, int siteId);

    // Reads the active player, the previous players (at most 300) and the buddies again
    // from the settings; creating the object does the same.
    void load();

    // --- Buddies ---------------------------------------------------------------------

    void loadBuddies();
    // Writes the list through a temporary file renamed over "Buddies.cfg"; false when
    // it could not be written (the old file stays).
    bool saveBuddies();
    // The mark of the player (site id equal, name without regard to letter case).
    bool isBuddy(const wxString& name, int siteId);
    // Marks or unmarks the player: one entry per player and site, saved at once; emits
    // m_sigBuddy.
    void isBuddy(const wxString& name, int siteId, bool mark);
    Array<buddy_info> getBuddies();
    // The file of the buddy list: "Buddies.cfg" in the configuration folder.
    static wxString buddiesFile();

    // --- Lookups ---------------------------------------------------------------------

    // "Hero", or "Villain %d" with the number the name got when first asked for (from 1,
    // for the whole run). Any thread.
    static wxString getCoachModeName(const wxString& name, bool hero);
    // Rewrites a displayed value ("{IGNORE}" + text) and the name for coach mode.
    static void fixCoachModeValues(wxString& value, wxString& name, bool hero);
    // The name of the player's main alias in the active database, or the name given.
    wxString getMainAlias(int siteId, const wxString& name);
    // The players aliased to this one in the active database, by lower-case name.
    Array<player_site> getAliasedPlayers(int siteId, const wxString& name);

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

    // --- Signals ---------------------------------------------------------------------
    // Emitted on the thread that made the change, after the locks were released. The
    // import writer sets the active player and the previous players from its own thread:
    // listeners must not assume the GUI thread (GUI listeners post to it).

    // The active player changed, or sigNotifyChange was called.
    Signal_0 m_sigChange;
    Signal_0& sigChanged = m_sigChange;
    // The previous players changed (when the caller asked for the signal).
    Signal_0 m_sigPreviousChange;
    // A buddy was marked or unmarked: name, site id, mark.
    Signal_3<wxString, int, bool> m_sigBuddy;

    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

private:
    Player();

    int m_lastPrompt = 0;
    std::recursive_mutex m_cs;
    int m_siteId = 0;
    wxString m_name;
    Array<player_site> m_previous;
    std::recursive_mutex m_csBuddies;
    Array<buddy_info> m_buddies;

    static std::map<wxString, unsigned> sm_villains;
    static std::recursive_mutex sm_villains_cs;
};

// The prompt handed to the GUI thread: runs activePlayerDialog there.
class ActivePlayerGuiExecutor : public GuiThreadExecutor
{
public:
    // Stores `explain` and hands itself to the GUI thread at once.
    explicit ActivePlayerGuiExecutor(bool explain);
    void execute() override;

private:
    bool explain;
};
