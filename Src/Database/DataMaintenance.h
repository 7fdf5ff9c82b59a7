#pragma once

#include <cstdint>
#include <functional>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"
#include "Database/Connection.h"

// Shared pieces of the connection manager's data-maintenance operations (purges, player
// aliases, limit changes, fixed exchange rates; ConnectionManager.h declares them).

// The currency facts of one cash session or tournament, as the currency dialog and the
// download of historical rates read them.
struct SessionCurrencyInfo
{
    // id_session or id_tourney.
    int32_t id = 0;
    // date_start of the session or tournament.
    wxDateTime date;
    // The session's limit currency or the tournament's currency.
    wxString currency;
};

// The maintenance operations reach the lookup tables and the statistics cache, which
// live in subsystems above the database layer. Those subsystems install these hooks when
// they start; tests install their own. Until a hook is installed a default runs that
// logs under "ConnectionManager" and reports success, so a database without those
// subsystems is still maintained.
namespace DataMaintenanceHooks
{
// Reloads every lookup cache from the database of the connection (after unused limits,
// blind levels and table types were deleted from the active database).
using LoadLookupsFn = std::function<void(SmartPointer<Connection> connection)>;

// The lookup manager's change signals, emitted with -1 (any item) after deletions.
enum class LookupChange
{
    limit,
    blindLevel,
    tableType,
};
using LookupChangedFn = std::function<void(LookupChange change, int id)>;

// Adds the statistics cache rows of player `from` into those of player `into` and deletes
// the rows of `from`, on the given connection (inside the caller's transaction); false
// with the reason in error.
using CacheMergePlayersFn =
    std::function<bool(SmartPointer<Connection> connection, int into, int from, wxString& error)>;

// Recomputes the cash (tournament false) or tournament statistics cache rows of the
// players, limited to the week keys (year * 100 + week) unless that list is empty; false
// with the reason in error.
using CacheUpdateFn = std::function<bool(SmartPointer<Connection> connection, bool tournament, wxString& error,
                                         Array<int> players, Array<int> weeks)>;

// Install a hook and return the one it replaces (empty for the default).
LoadLookupsFn setLoadLookups(LoadLookupsFn fn);
LookupChangedFn setLookupChanged(LookupChangedFn fn);
CacheMergePlayersFn setCacheMergePlayers(CacheMergePlayersFn fn);
CacheUpdateFn setCacheUpdate(CacheUpdateFn fn);

// Call the installed hooks (or the defaults).
void loadLookups(SmartPointer<Connection> connection);
void lookupChanged(LookupChange change, int id);
bool cacheMergePlayers(SmartPointer<Connection> connection, int into, int from, wxString& error);
bool cacheUpdate(SmartPointer<Connection> connection, bool tournament, wxString& error, Array<int> players,
                 Array<int> weeks);
} // namespace DataMaintenanceHooks
