/*
 * Holds the two installed functions behind one mutex, and answers each question by calling a copy
 * of the matching one, or with a default when it is empty.
 */
#include "Database/Query/QueryHooks.h"

#include <mutex>
#include <utility>

namespace
{
std::mutex s_mutex;
QueryHooks::ActivePlayerFn s_activePlayer;
QueryHooks::StakeCapFn s_stakeCap;

// Copying under the lock and calling afterwards means that a slow hook blocks nobody, and that a
// hook may itself install another without deadlock.
template <typename Fn>
Fn current(const Fn& hook)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return hook;
}

template <typename Fn>
Fn replace(Fn& hook, Fn fn)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return std::exchange(hook, std::move(fn));
}
} // namespace

QueryHooks::ActivePlayerFn QueryHooks::setActivePlayer(ActivePlayerFn fn)
{
    return replace(s_activePlayer, std::move(fn));
}

QueryHooks::StakeCapFn QueryHooks::setStakeCap(StakeCapFn fn)
{
    return replace(s_stakeCap, std::move(fn));
}

bool QueryHooks::getActivePlayer(wxString& name, int& siteId)
{
    name.clear();
    siteId = 0;
    const ActivePlayerFn fn = current(s_activePlayer);
    if (!fn || !fn(name, siteId))
    {
        // A hook that declines may already have written a name.
        name.clear();
        return false;
    }
    return !name.empty();
}

double QueryHooks::maxLimitBB(const wxString& game)
{
    const StakeCapFn fn = current(s_stakeCap);
    return fn ? fn(game, false) : -1.0;
}

double QueryHooks::maxNLBB(const wxString& game)
{
    const StakeCapFn fn = current(s_stakeCap);
    return fn ? fn(game, true) : -1.0;
}
