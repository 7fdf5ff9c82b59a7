// The profile cache: which columns the player-statistics cache tables of the active
// database hold, and the query type of every statistic of every profile, worked out once
// per load instead of at every refresh of a table.
#include "Core/Log.h"
#include "Core/Profiler.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Hud/LayoutManager.h"
#include "Hud/LayoutManagerInternal.h"

namespace
{
// Every cached row carries the player's names, whatever else the table holds.
const char* const g_cacheableColumns[] = {"str_player_name_search_real", "str_player_name_real",
                                          "str_player_name_search", "str_player_name"};

std::set<wxString> toSet(const Array<wxString>& names)
{
    return std::set<wxString>(names.begin(), names.end());
}
}

bool LayoutManager::cacheProfiles()
{
    logMessage("LayoutManager", "Caching profile data.");
    const double start = Profiler::time();
    ConnectionManager* manager = ConnectionManager::inst();
    wxString error;
    // Only a test that the database answers: the column lists below read what the
    // catalogue loaded from it.
    SmartPointer<Connection> connection =
        manager->getConnectionWait(manager->getActiveDatabase(), error, "LayoutManager::cacheProfiles", true);
    // A connection that could not be made comes back as one that fails every statement.
    if (!connection || dynamic_cast<EmptyConnection*>(connection.get()))
        return false;

    const Array<wxString> cash = stats.cacheGetCachedColumns(false, false);
    const Array<wxString> cashCustom = stats.cacheGetCachedColumns(false, true);
    const Array<wxString> tourney = stats.cacheGetCachedColumns(true, false);
    const Array<wxString> tourneyCustom = stats.cacheGetCachedColumns(true, true);
    {
        std::lock_guard<std::recursive_mutex> guard(layoutMutex);
        cashCachedColumns = toSet(cash);
        cashCustomCachedColumns = toSet(cashCustom);
        tourneyCachedColumns = toSet(tourney);
        tourneyCustomCachedColumns = toSet(tourneyCustom);
        for (const char* name : g_cacheableColumns)
        {
            cashCachedColumns.insert(name);
            tourneyCachedColumns.insert(name);
        }
        for (profile_info& profile : profiles)
            cacheProfileInfo(profile);
    }
    logMessage("LayoutManager", "Caching profile data complete: " + Profiler::format(Profiler::time() - start));
    return true;
}

void LayoutManager::cacheProfileInfo(profile_info& profile)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    profile.statQueryTypes.clear();
    const wxString section = LayoutInternal::sectionOf(profile.name);
    for (const group_info& group : profile.groups)
        for (const group_item_info& item : group.items)
        {
            if (item.type != ITEM_STAT)
                continue;
            profile.statQueryTypes[item.name] = getStatQueryType(section, item.name);
            // Defined now, so that building a table finds the positional statistic ready.
            if (item.positionType != POSITION_ALL || item.hasPosition != HAS_POSITION_NA ||
                item.numBetsInPot != BETS_IN_POT_ANY)
                stats.makeStatPositional(section, item.name, StatManager::position_type_e(item.positionType),
                                         StatManager::has_position_e(item.hasPosition),
                                         StatManager::num_bets_in_pot_e(item.numBetsInPot));
        }
}
