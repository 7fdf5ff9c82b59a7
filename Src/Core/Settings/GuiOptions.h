#pragma once

#include <wx/string.h>

class wxWindow;

// What the user interface remembers between runs: window geometry, report column widths,
// splitters, side bars, the last folder of each file dialog, themes and the messages the
// user asked not to see again. They live in "GuiSettings.cfg" in the Config folder, apart
// from the main settings file, and every call reads or writes that file (nothing is
// cached), so a value saved by one window is seen by the next read anywhere.
//
// Besides the named settings, windows, reports and controls of other subsystems keep
// settings of their own in the same file through the generic operations.
class GuiOptions
{
public:
    GuiOptions() = delete;

    // Config folder + "/GuiSettings.cfg", computed at each call.
    static wxString getConfigFile();

    // Generic access to the GUI settings file.
    static wxString getString(const wxString& group, const wxString& key, const wxString& defaultValue);
    static bool getBoolean(const wxString& group, const wxString& key, bool defaultValue);
    static int getInteger(const wxString& group, const wxString& key, int defaultValue);
    static void setString(const wxString& group, const wxString& key, const wxString& value);
    static void setBoolean(const wxString& group, const wxString& key, bool value);
    static void setInteger(const wxString& group, const wxString& key, int value);

    // Width of a report grid's column, per report and column name. With an empty report
    // or column name the getter gives the default without reading and the setter writes
    // nothing.
    static int getReportColumnWidth(const wxString& report, const wxString& column, int defaultWidth);
    static void setReportColumnWidth(const wxString& report, const wxString& column, int width);

    static bool getMinimizeToTray();
    static void setMinimizeToTray(bool flag);

    // Fill the out-parameters from "x,y" / "width,height"; a missing or empty value
    // leaves them as the caller set them. A part that is no number reads as 0.
    static void getWindowPosition(const wxString& window, int& x, int& y);
    static void getWindowSize(const wxString& window, int& width, int& height);
    // Nothing is written for the position of a minimized window (-32000) or for a size
    // with a zero width or height.
    static void setWindowPosition(const wxString& window, int x, int y);
    static void setWindowSize(const wxString& window, int width, int height);
    // Stores the window's current size.
    static void saveWindowSize(const wxString& window, wxWindow* target);
    // Resizes the window to the stored size, keeping its position; without a stored size
    // (or with a part that reads as -1) the window stays as it is.
    static void applyWindowSize(const wxString& window, wxWindow* target);
    static bool getWindowMaximized(const wxString& window);
    static void setWindowMaximized(const wxString& window, bool flag);

    // The folder last used by a file dialog for `purpose` ("BackupDirectory", ...): the
    // stored folder when it still exists, otherwise the user's documents folder.
    static wxString directory(const wxString& purpose);
    static void directory(const wxString& purpose, const wxString& path);

    // The folder for support bundles, returned as stored (default: the documents folder).
    static wxString getSupportBundleDirectory();
    static void setSupportBundleDirectory(const wxString& path);

    // Whether the user chose not to see this message again. The key is the MD5 digest of
    // the text, so any change to the text shows the message again.
    static bool messageOptOut(const wxString& message);
    static void messageOptOut(const wxString& message, bool flag);
    static void messageOptOutClear(const wxString& message);

    // Position of a splitter of a main-window page.
    static int getSplitterSize(const wxString& window, const wxString& splitter, int defaultPosition);
    static void setSplitterSize(const wxString& window, const wxString& splitter, int position);

    // Whether a side bar of a main-window page is shown (default true).
    static bool sideBarShown(const wxString& window, const wxString& bar);
    static void sideBarShown(const wxString& window, const wxString& bar, bool flag);

    // The chosen themes (default "Default").
    static wxString themeDeck();
    static void themeDeck(const wxString& theme);
    static wxString themeReplayer();
    static void themeReplayer(const wxString& theme);
    static wxString themeIcm();
    static void themeIcm(const wxString& theme);

    // Whether the drill-down report stack lays out again from a GUI executor after a size
    // change (Resizing/NeedsExecutor, default false; set only by editing the file).
    static bool needsResizerExecutor();
};
