/*
 * Holds one text under a mutex, answers the other theme and opt-out queries with constants, and
 * forwards entry reads and writes to Options, whose file rules and locks then apply.
 */
#include "HudApp/Settings/GuiOptions.h"

#include <mutex>

#include "HudApp/Settings/Options.h"

namespace
{
std::mutex g_lock;
wxString g_themeDeck;
}

wxString GuiOptions::themeDeck()
{
    std::lock_guard<std::mutex> guard(g_lock);
    // Clone makes a deep copy while the lock is held, so the caller's string shares no buffer with
    // the global.
    return g_themeDeck.Clone();
}

void GuiOptions::themeDeck(const wxString& value)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_themeDeck = value.Clone();
}

wxString GuiOptions::themeReplayer()
{
    return wxString();
}

wxString GuiOptions::themeIcm()
{
    return wxString();
}

bool GuiOptions::messageOptOut(const wxString&)
{
    return false;
}

wxString GuiOptions::getString(const wxString& group, const wxString& key, const wxString& defaultValue)
{
    return Options::getString(group, key, defaultValue);
}

void GuiOptions::setString(const wxString& group, const wxString& key, const wxString& value)
{
    Options::setString(group, key, value);
}
