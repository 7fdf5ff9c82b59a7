/*
 * Reads a filter list out of a command and hands out copies of it. Parsing and copying take the
 * same lock, and the new list is built aside before it replaces m_filters, so a caller gets either
 * the old list or the new one.
 */
#include "HudApp/Menus/HudFilterManager.h"

#include <algorithm>

#include "HudApp/Log.h"

namespace
{
const char* const kComponent = "HudFilterManager";
}

HudFilterManager& HudFilterManager::inst()
{
    static HudFilterManager manager;
    return manager;
}

void HudFilterManager::onCommand(const HudCommand& cmd)
{
    inst().command(cmd);
}

void HudFilterManager::command(const HudCommand& cmd)
{
    if (cmd.param_uint8(0) != formatMark)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    // Negative counts read as none; a count beyond the parameters sent only adds empty
    // records, so it is bounded by what is left.
    unsigned at = 1;
    // Reads a count, steps past it and limits it to the parameters that follow: with 8 parameters
    // and the count at index 1, a count of 50 becomes 6.
    const auto count = [&]() {
        const int n = cmd.param_int32(at++);
        const int left = at < cmd.count() ? static_cast<int>(cmd.count() - at) : 0;
        return std::clamp(n, 0, left);
    };
    const int n = count();
    Array<Filter> filters;
    filters.allocate(n, std::max(n, 10));
    for (int i = 0; i < n; ++i)
    {
        Filter& filter = filters[i];
        // Each filter is a name, an option count and that many options, read in sequence through
        // the shared index. For one filter with two options, the name is at 2, the count at 3 and
        // the options at 4 and 5.
        filter.name = cmd.param_string(at++);
        const int m = count();
        filter.options.allocate(m, std::max(m, 10));
        for (int k = 0; k < m; ++k)
            filter.options[k] = cmd.param_string(at++);
        logMessage(kComponent, wxString::Format("Filter '%s' had %d options", filter.name, m));
    }
    m_filters = filters;
    logMessage(kComponent, wxString::Format("Loaded %d filters", n));
}

Array<HudFilterManager::Filter> HudFilterManager::getFilters() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_filters;
}
