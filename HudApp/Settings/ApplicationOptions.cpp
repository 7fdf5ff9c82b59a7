/*
 * Keeps the logging switch in one atomic whose release store pairs with the acquire load, and
 * answers both state queries with a constant false.
 */
#include "HudApp/Settings/ApplicationOptions.h"

#include <atomic>

namespace
{
std::atomic<bool> g_logging{false};
}

bool ApplicationOptions::getLogging()
{
    return g_logging.load(std::memory_order_acquire);
}

void ApplicationOptions::setLogging(bool value)
{
    g_logging.store(value, std::memory_order_release);
}

bool ApplicationOptions::isInStartup()
{
    return false;
}

bool ApplicationOptions::isExiting()
{
    return false;
}
