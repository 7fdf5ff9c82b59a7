/*
 * Saves and restores user-interface state in a settings file of its own. Each named setting builds
 * a group and a key, often from window, report or message names given by the caller, and passes
 * through the six generic accessors, which add the path from getConfigFile and hand the call to
 * Options. No state is held here, so no call has to precede another. Limits on what may be stored
 * sit in the setters, while the readers supply defaults for whatever is missing.
 */
#include "Core/Settings/GuiOptions.h"

#include <wx/dir.h>
#include <wx/window.h>

#include "Core/Digests.h"
#include "Core/Locale.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"

namespace
{
const char* const defaultTheme = "Default";

// Reads "a,b" into two numbers; without a comma both numbers come from the whole text.
// An empty or missing value leaves the out-parameters alone.
void readPair(const wxString& key, int& first, int& second)
{
    // The empty default makes a missing entry look like an empty one, so both end in the early
    // return and the caller's preset numbers survive. applyWindowSize relies on this.
    const wxString text = GuiOptions::getString("WindowInfo", key, wxString());
    if (text.empty())
        return;
    wxString a = text;
    wxString b = text;
    const int comma = text.Find(',');
    if (comma != wxNOT_FOUND)
    {
        // For "800,600" the comma is at index 3, so the parts are "800" and "600". The split is at
        // the first comma.
        a = text.Left(static_cast<size_t>(comma));
        b = text.Mid(static_cast<size_t>(comma) + 1);
    }
    // Blanks around the comma are dropped, so a hand-edited "800 , 600" reads like "800,600".
    first = wxGetAsInt(a.Strip(wxString::both), 10, 0);
    second = wxGetAsInt(b.Strip(wxString::both), 10, 0);
}

// Getter and setter must both build the key here, or a saved width would not be found again.
wxString reportColumnKey(const wxString& report, const wxString& column)
{
    wxString key = "Report-" + report + "." + column;
    // A column title may span several lines. Without its line breaks, "Net\r\nWon" becomes
    // "NetWon", so titles that differ only in line breaks share one width.
    key.Replace("\r", wxString());
    key.Replace("\n", wxString());
    return key;
}

// The digest keeps the key at a fixed length however long the message is, and keeps the message
// text out of the file.
wxString optOutKey(const wxString& message)
{
    return "OptOut:" + Md5::generateChecksum(message);
}
}

wxString GuiOptions::getConfigFile()
{
    return Options::getConfigDirectory() + vnxPathSeparator + "GuiSettings.cfg";
}

wxString GuiOptions::getString(const wxString& group, const wxString& key, const wxString& defaultValue)
{
    return Options::getString(group, key, defaultValue, getConfigFile());
}

bool GuiOptions::getBoolean(const wxString& group, const wxString& key, bool defaultValue)
{
    return Options::getBoolean(group, key, defaultValue, getConfigFile());
}

int GuiOptions::getInteger(const wxString& group, const wxString& key, int defaultValue)
{
    return Options::getInteger(group, key, defaultValue, getConfigFile());
}

void GuiOptions::setString(const wxString& group, const wxString& key, const wxString& value)
{
    Options::setString(group, key, value, getConfigFile());
}

void GuiOptions::setBoolean(const wxString& group, const wxString& key, bool value)
{
    Options::setBoolean(group, key, value, getConfigFile());
}

void GuiOptions::setInteger(const wxString& group, const wxString& key, int value)
{
    Options::setInteger(group, key, value, getConfigFile());
}

int GuiOptions::getReportColumnWidth(const wxString& report, const wxString& column, int defaultWidth)
{
    if (report.empty() || column.empty())
        return defaultWidth;
    return getInteger("ReportColumnWidths", reportColumnKey(report, column), defaultWidth);
}

void GuiOptions::setReportColumnWidth(const wxString& report, const wxString& column, int width)
{
    if (report.empty() || column.empty())
        return;
    setInteger("ReportColumnWidths", reportColumnKey(report, column), width);
}

bool GuiOptions::getMinimizeToTray()
{
    return getBoolean("General", "MinimizeToTray", false);
}

void GuiOptions::setMinimizeToTray(bool flag)
{
    setBoolean("General", "MinimizeToTray", flag);
}

void GuiOptions::getWindowPosition(const wxString& window, int& x, int& y)
{
    readPair(window + "Pos", x, y);
}

void GuiOptions::getWindowSize(const wxString& window, int& width, int& height)
{
    readPair(window + "Size", width, height);
}

void GuiOptions::setWindowPosition(const wxString& window, int x, int y)
{
    // -32000 is where a minimized window is parked; remembering it would restore the
    // window off screen.
    if (x == -32000 || y == -32000)
        return;
    // Other negative coordinates are stored, since a window on a monitor left of the primary one
    // has them.
    setString("WindowInfo", window + "Pos", wxString::Format("%d,%d", x, y));
}

void GuiOptions::setWindowSize(const wxString& window, int width, int height)
{
    // A stored zero would count as a real size, because applyWindowSize takes only -1 as "nothing
    // stored".
    if (width == 0 || height == 0)
        return;
    setString("WindowInfo", window + "Size", wxString::Format("%d,%d", width, height));
}

void GuiOptions::saveWindowSize(const wxString& window, wxWindow* target)
{
    // GetSize includes borders and title bar, as SetSize in applyWindowSize expects. Saving the
    // client size instead would shrink the window with each save and restore.
    const wxSize size = target->GetSize();
    setWindowSize(window, size.GetWidth(), size.GetHeight());
}

void GuiOptions::applyWindowSize(const wxString& window, wxWindow* target)
{
    // -1 survives getWindowSize only when nothing is stored, which is how the missing size is
    // recognised below.
    int width = -1;
    int height = -1;
    getWindowSize(window, width, height);
    if (width != -1 && height != -1)
        target->SetSize(-1, -1, width, height, wxSIZE_USE_EXISTING);
}

bool GuiOptions::getWindowMaximized(const wxString& window)
{
    return getBoolean("WindowInfo", window + "Maximized", false);
}

void GuiOptions::setWindowMaximized(const wxString& window, bool flag)
{
    setBoolean("WindowInfo", window + "Maximized", flag);
}

wxString GuiOptions::directory(const wxString& purpose)
{
    const wxString stored = getString("Directories", purpose, wxString());
    // The stored folder may be gone, for example with a removed drive. The entry is not erased, so
    // it applies again once the folder is back.
    if (!stored.empty() && wxDir::Exists(stored))
        return stored;
    return Options::getUserDocumentsDirectory();
}

void GuiOptions::directory(const wxString& purpose, const wxString& path)
{
    setString("Directories", purpose, path);
}

wxString GuiOptions::getSupportBundleDirectory()
{
    // This shares the group used by directory(), so directory("SupportBundle") reads the same
    // entry but also checks that the folder exists.
    return getString("Directories", "SupportBundle", Options::getUserDocumentsDirectory());
}

void GuiOptions::setSupportBundleDirectory(const wxString& path)
{
    setString("Directories", "SupportBundle", path);
}

bool GuiOptions::messageOptOut(const wxString& message)
{
    return getBoolean("Messages", optOutKey(message), false);
}

void GuiOptions::messageOptOut(const wxString& message, bool flag)
{
    setBoolean("Messages", optOutKey(message), flag);
}

void GuiOptions::messageOptOutClear(const wxString& message)
{
    // Overwrites the entry with empty text, not with false, so it no longer holds an answer of the
    // user.
    setString("Messages", optOutKey(message), wxString());
}

int GuiOptions::getSplitterSize(const wxString& window, const wxString& splitter, int defaultPosition)
{
    return getInteger("Splitters", window + "." + splitter, defaultPosition);
}

void GuiOptions::setSplitterSize(const wxString& window, const wxString& splitter, int position)
{
    setInteger("Splitters", window + "." + splitter, position);
}

bool GuiOptions::sideBarShown(const wxString& window, const wxString& bar)
{
    // The default of true makes a bar visible until the user hides it for the first time.
    return getBoolean("SideBars", window + "." + bar + ".Shown", true);
}

void GuiOptions::sideBarShown(const wxString& window, const wxString& bar, bool flag)
{
    setBoolean("SideBars", window + "." + bar + ".Shown", flag);
}

wxString GuiOptions::themeDeck()
{
    // The name is returned as stored, without a check that such a theme exists. The same holds for
    // the other two themes.
    return getString("Theme", "Deck", defaultTheme);
}

void GuiOptions::themeDeck(const wxString& theme)
{
    setString("Theme", "Deck", theme);
}

wxString GuiOptions::themeReplayer()
{
    return getString("Theme", "Replayer", defaultTheme);
}

void GuiOptions::themeReplayer(const wxString& theme)
{
    setString("Theme", "Replayer", theme);
}

wxString GuiOptions::themeIcm()
{
    return getString("Theme", "Icm", defaultTheme);
}

void GuiOptions::themeIcm(const wxString& theme)
{
    setString("Theme", "Icm", theme);
}

bool GuiOptions::needsResizerExecutor()
{
    return getBoolean("Resizing", "NeedsExecutor", false);
}
