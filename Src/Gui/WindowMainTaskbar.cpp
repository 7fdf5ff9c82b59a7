/*
 * Swaps the main window for an icon in the notification area and back. setActive(true) puts up the
 * icon and hides the window; the first menu entry, a double click and setActive(false) all end in
 * restore, which undoes both. With a null window nothing is hidden or closed, though restore still
 * takes the icon down.
 */
#include "Gui/WindowMainTaskbar.h"

#include <wx/artprov.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include "Core/Log.h"

namespace
{
const int kMenuRestore = 9599;
const int kMenuExit = 9600;
}

// clang-format off
wxBEGIN_EVENT_TABLE(WindowMainTaskbar, wxTaskBarIcon)
    EVT_MENU(kMenuRestore, WindowMainTaskbar::menuRestore)
    EVT_MENU(kMenuExit, WindowMainTaskbar::menuExit)
    EVT_TASKBAR_LEFT_DCLICK(WindowMainTaskbar::iconDoubleClick)
wxEND_EVENT_TABLE()
// clang-format on

WindowMainTaskbar::WindowMainTaskbar(wxTopLevelWindow* mainWindow)
    : wxTaskBarIcon(wxTBI_DEFAULT_TYPE)
    , m_mainWindow(mainWindow)
{
}

WindowMainTaskbar::~WindowMainTaskbar()
{
    RemoveIcon();
}

bool WindowMainTaskbar::trayAvailable() const
{
    return wxTaskBarIcon::IsAvailable();
}

void WindowMainTaskbar::setActive(bool active)
{
    if (!m_mainWindow)
        return;
    if (!active)
    {
        restore();
        return;
    }
    if (!trayAvailable())
    {
        logMessage("WindowMainTaskbar", "No notification area: the main window stays minimized");
        return;
    }
    // The icon is what brings the window back, so it is shown before the window goes.
    wxIcon icon = m_mainWindow->GetIcon();
    // A window without an icon of its own gets a stock one, since SetIcon needs a valid icon.
    if (!icon.IsOk())
        icon = wxArtProvider::GetIcon(wxART_EXECUTABLE_FILE, wxART_OTHER, wxSize(22, 22));
    SetIcon(icon, m_mainWindow->GetTitle());
    m_mainWindow->Hide();
}

wxMenu* WindowMainTaskbar::CreatePopupMenu()
{
    // wxTaskBarIcon deletes the menu after showing it, so each call must make a new one.
    auto* menu = new wxMenu;
    menu->Append(kMenuRestore, "&Restore Velvane");
    menu->Append(kMenuExit, "E&xit");
    return menu;
}

void WindowMainTaskbar::restore()
{
    RemoveIcon();
    if (!m_mainWindow)
        return;
    m_mainWindow->Show();
    m_mainWindow->Iconize(false);
    m_mainWindow->Raise();
}

void WindowMainTaskbar::menuRestore(wxCommandEvent&)
{
    restore();
}

void WindowMainTaskbar::menuExit(wxCommandEvent&)
{
    if (!m_mainWindow)
        return;
    m_mainWindow->Hide();
    // False lets a close handler veto. The icon is still up then, so the hidden window can be
    // brought back.
    m_mainWindow->Close(false);
}

void WindowMainTaskbar::iconDoubleClick(wxTaskBarIconEvent&)
{
    restore();
}
