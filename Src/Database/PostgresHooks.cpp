/*
 * Keeps two process-wide callbacks behind one mutex, swaps them on installation and, when asked,
 * runs the installed one or logs that there is none.
 */
#include "Database/PostgresHooks.h"

#include <mutex>

#include "Core/Log.h"

namespace
{
std::mutex g_hookLock;
PostgresHooks::StartServiceFn g_startService;
PostgresHooks::ResetConnectionsFn g_resetConnections;
}

PostgresHooks::StartServiceFn PostgresHooks::setStartService(StartServiceFn fn)
{
    std::lock_guard<std::mutex> lock(g_hookLock);
    // After the swap fn holds the previous hook, so a caller can put it back later.
    std::swap(fn, g_startService);
    return fn;
}

PostgresHooks::ResetConnectionsFn PostgresHooks::setResetConnections(ResetConnectionsFn fn)
{
    std::lock_guard<std::mutex> lock(g_hookLock);
    std::swap(fn, g_resetConnections);
    return fn;
}

bool PostgresHooks::startService(wxString& error)
{
    // The hook is copied under the lock and called outside it: the mutex is not recursive, so a
    // hook that installs another would otherwise deadlock.
    StartServiceFn fn;
    {
        std::lock_guard<std::mutex> lock(g_hookLock);
        fn = g_startService;
    }
    if (fn)
        return fn(error);
    logMessage("PostgresConnection", "No local server control installed; nothing to start");
    return true;
}

void PostgresHooks::resetConnections()
{
    ResetConnectionsFn fn;
    {
        std::lock_guard<std::mutex> lock(g_hookLock);
        fn = g_resetConnections;
    }
    if (fn)
        fn();
    else
        logMessage("PostgresConnection", "No connection pool installed; nothing to reset");
}
