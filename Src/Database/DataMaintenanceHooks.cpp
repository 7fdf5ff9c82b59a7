/*
 * Keeps one replaceable callback for each of four jobs: reloading lookups, announcing lookup
 * changes, merging cache rows and updating the cache. Setters swap a callback in and return the
 * previous one, which lets a caller put it back later. The calling functions copy the callback
 * under the shared mutex and run the copy after releasing it. An empty slot leads to a log line
 * and, where a result is expected, to true.
 */
#include <mutex>

#include "Core/Log.h"
#include "Database/DataMaintenance.h"

namespace
{
const char* const kComponent = "ConnectionManager";

// Guards the four slots below; it is not held while a hook runs.
std::mutex g_hookLock;
DataMaintenanceHooks::LoadLookupsFn g_loadLookups;
DataMaintenanceHooks::LookupChangedFn g_lookupChanged;
DataMaintenanceHooks::CacheMergePlayersFn g_cacheMergePlayers;
DataMaintenanceHooks::CacheUpdateFn g_cacheUpdate;

// After the swap `fn` holds the former hook, which is returned. Passing an empty function restores
// the default.
template <typename Fn> Fn swapHook(Fn& slot, Fn fn)
{
    std::lock_guard<std::mutex> lock(g_hookLock);
    std::swap(fn, slot);
    return fn;
}

// Returns a copy, so a hook may itself install or call hooks without locking this non-recursive
// mutex twice, and a replacement made meanwhile does not destroy the function being run.
template <typename Fn> Fn currentHook(const Fn& slot)
{
    std::lock_guard<std::mutex> lock(g_hookLock);
    return slot;
}

const char* changeName(DataMaintenanceHooks::LookupChange change)
{
    switch (change)
    {
    case DataMaintenanceHooks::LookupChange::limit:
        return "limit";
    case DataMaintenanceHooks::LookupChange::blindLevel:
        return "blind level";
    case DataMaintenanceHooks::LookupChange::tableType:
        return "table type";
    }
    // Reached only by a value outside the enumerators.
    return "lookup";
}
} // namespace

DataMaintenanceHooks::LoadLookupsFn DataMaintenanceHooks::setLoadLookups(LoadLookupsFn fn)
{
    return swapHook(g_loadLookups, std::move(fn));
}

DataMaintenanceHooks::LookupChangedFn DataMaintenanceHooks::setLookupChanged(LookupChangedFn fn)
{
    return swapHook(g_lookupChanged, std::move(fn));
}

DataMaintenanceHooks::CacheMergePlayersFn DataMaintenanceHooks::setCacheMergePlayers(CacheMergePlayersFn fn)
{
    return swapHook(g_cacheMergePlayers, std::move(fn));
}

DataMaintenanceHooks::CacheUpdateFn DataMaintenanceHooks::setCacheUpdate(CacheUpdateFn fn)
{
    return swapHook(g_cacheUpdate, std::move(fn));
}

void DataMaintenanceHooks::loadLookups(SmartPointer<Connection> connection)
{
    if (LoadLookupsFn fn = currentHook(g_loadLookups))
        fn(connection);
    else
        logMessage(kComponent, "No lookup manager installed; lookup caches not reloaded");
}

void DataMaintenanceHooks::lookupChanged(LookupChange change, int id)
{
    if (LookupChangedFn fn = currentHook(g_lookupChanged))
        fn(change, id);
    else
        logMessage(kComponent, wxString::Format("No lookup manager installed; %s change (%d) not announced",
                                                changeName(change), id));
}

bool DataMaintenanceHooks::cacheMergePlayers(SmartPointer<Connection> connection, int into, int from, wxString& error)
{
    if (CacheMergePlayersFn fn = currentHook(g_cacheMergePlayers))
        return fn(connection, into, from, error);
    logMessage(kComponent,
               wxString::Format("No statistics cache installed; cache rows of %d not merged into %d", from, into));
    // True lets a caller such as setAlias go on to its commit.
    return true;
}

bool DataMaintenanceHooks::cacheUpdate(SmartPointer<Connection> connection, bool tournament, wxString& error,
                                       Array<int> players, Array<int> weeks)
{
    if (CacheUpdateFn fn = currentHook(g_cacheUpdate))
        return fn(connection, tournament, error, players, weeks);
    logMessage(kComponent, wxString::Format("No statistics cache installed; %s cache of %d players not updated",
                                            tournament ? "tournament" : "cash", players.getCount()));
    return true;
}
