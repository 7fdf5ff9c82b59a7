#pragma once

#include <wx/taskbar.h>

class wxTopLevelWindow;

// The main window's minimize-to-tray companion: an icon in the desktop's notification
// area (where the desktop has one) with a two-entry menu that brings the main window back
// or closes it; a double click on the icon brings it back as well. The main window makes
// one the first time it is minimized with the "MinimizeToTray" setting on, calls
// setActive(true) on every such minimize and deletes it when it goes. GUI thread only.
class WindowMainTaskbar : public wxTaskBarIcon
{
    wxDECLARE_EVENT_TABLE();

public:
    // The window is not owned.
    explicit WindowMainTaskbar(wxTopLevelWindow* mainWindow);
    ~WindowMainTaskbar() override;

    // True hides the main window behind the icon; false restores it.
    void setActive(bool active);

    // "&Restore Velvane" (9599) and "E&xit" (9600).
    wxMenu* CreatePopupMenu() override;

    // Remove the icon; show, de-iconize and raise the main window.
    void restore();

    void menuRestore(wxCommandEvent& event);
    void menuExit(wxCommandEvent& event);
    void iconDoubleClick(wxTaskBarIconEvent& event);

protected:
    // Whether the desktop shows notification-area icons. Without one a hidden window
    // could never be brought back, so it then stays minimized instead.
    virtual bool trayAvailable() const;

private:
    wxTopLevelWindow* m_mainWindow;
};
