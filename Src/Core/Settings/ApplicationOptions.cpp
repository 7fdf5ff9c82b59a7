#include "Core/Settings/ApplicationOptions.h"

#include <atomic>

#include "Core/Settings/Options.h"

namespace
{
// Written on the main thread, read from any thread.
std::atomic<bool> g_inStartup{false};
std::atomic<bool> g_exiting{false};
std::atomic<bool> g_loggingOverride{false};
}

bool ApplicationOptions::isInStartup()
{
    return g_inStartup.load();
}

void ApplicationOptions::isInStartup(bool value)
{
    g_inStartup.store(value);
}

bool ApplicationOptions::isExiting()
{
    return g_exiting.load();
}

void ApplicationOptions::isExiting(bool value)
{
    g_exiting.store(value);
}

wxString ApplicationOptions::proxyServer()
{
    return Options::getString("General", "ProxyServer", wxString());
}

int ApplicationOptions::proxyPort()
{
    return Options::getInteger("General", "ProxyPort", 0);
}

bool ApplicationOptions::getLogging()
{
    if (g_loggingOverride.load())
        return true;
    return Options::getBoolean("General", "Logging", false);
}

void ApplicationOptions::setLogging(bool value)
{
    Options::setString("General", "Logging", value ? "Y" : "N");
}

void ApplicationOptions::setLoggingOverride(bool value)
{
    g_loggingOverride.store(value);
}

bool ApplicationOptions::downloadUpdatesAuto()
{
    return Options::getBoolean("General", "DownloadUpdatesAuto", true);
}

void ApplicationOptions::downloadUpdatesAuto(bool value)
{
    Options::setString("General", "DownloadUpdatesAuto", value ? "Y" : "N");
}

bool ApplicationOptions::enableCommunity()
{
    return Options::getBoolean("General", "Community", true);
}

void ApplicationOptions::enableCommunity(bool value)
{
    Options::setString("General", "Community", value ? "Y" : "N");
}
