#pragma once

#include <wx/string.h>

// Program-wide settings of the group General in the main settings file (read at the
// moment of each call, never cached), and three flags that live only in memory: the
// start-up and exit states and the logging override of this run.
class ApplicationOptions
{
public:
    ApplicationOptions() = delete;

    // True from just before the main window is made until its post-start step.
    static bool isInStartup();
    static void isInStartup(bool value);

    // True once the main window has been destroyed.
    static bool isExiting();
    static void isExiting(bool value);

    // General/ProxyServer (empty: no proxy) and General/ProxyPort (default 0).
    static wxString proxyServer();
    static int proxyPort();

    // True while the logging override is set (the settings file is not read then),
    // otherwise General/Logging (default false). Takes effect at the next start.
    static bool getLogging();
    static void setLogging(bool value);
    // Forces logging on for this run; never stored.
    static void setLoggingOverride(bool value);

    // General/DownloadUpdatesAuto, default true.
    static bool downloadUpdatesAuto();
    static void downloadUpdatesAuto(bool value);

    // General/Community, default true.
    static bool enableCommunity();
    static void enableCommunity(bool value);
};
