#include "Gui/WindowFrame.h"

#include <cstdint>

#include "Core/Accelerators.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Gui/WindowBase.h"
#include "Gui/WindowRegistry.h"

wxIMPLEMENT_DYNAMIC_CLASS(WindowFrame, wxFrame);

wxBEGIN_EVENT_TABLE(WindowFrame, wxFrame)
    EVT_SHOW(WindowFrame::onShow)
    EVT_CLOSE(WindowFrame::winClose)
    EVT_BUTTON(wxID_OK, WindowFrame::btnOkay)
    EVT_BUTTON(wxID_CANCEL, WindowFrame::btnCancel)
wxEND_EVENT_TABLE()

namespace
{
long frameStyle(bool resizable, bool noTaskbar, bool floatOnParent)
{
    long style = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX;
    if (resizable)
        style |= wxMAXIMIZE_BOX | wxRESIZE_BORDER;
    if (noTaskbar)
        style |= wxFRAME_NO_TASKBAR;
    if (floatOnParent)
        style |= wxFRAME_FLOAT_ON_PARENT;
    return style;
}
}

WindowFrame::WindowFrame()
    : WindowFrame(wxString(), false, false, nullptr, false)
{
}

WindowFrame::WindowFrame(const wxString& title, bool resizable, bool noTaskbar, wxWindow* parent, bool floatOnParent)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, frameStyle(resizable, noTaskbar, floatOnParent),
              "frame")
    , m_title(title)
{
    m_resultCode = -1;
    logMessage("WindowFrame", "Opening Frame: " + m_title + wxString::Format(" (%08X)", getLogId()));
    EnableCloseButton(true);
    if (wxTopLevelWindow* main = WindowRegistry::getMainWindow())
    {
        if (!main->GetIcons().IsEmpty())
            SetIcons(main->GetIcons());
        if (WindowRegistry* registry = WindowRegistry::getMainRegistry())
            registry->frameOpening(this);
    }
}

WindowFrame::~WindowFrame()
{
    if (WindowRegistry::getMainWindow())
    {
        if (WindowRegistry* registry = WindowRegistry::getMainRegistry())
            registry->frameClosing(this);
    }
    // The pages are destroyed after this frame's part of the object: they must not reach
    // back into it.
    for (WindowBase* window : m_windows)
        window->m_frame = nullptr;
    m_windows.release();
}

unsigned WindowFrame::getLogId() const
{
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(this) & 0xFFFFFFFFu);
}

bool WindowFrame::canClose(wxString&, wxString&)
{
    return true;
}

void WindowFrame::postProcess()
{
}

void WindowFrame::winShow(wxShowEvent&)
{
    vnGuiFixAccelerators(this);
}

void WindowFrame::onShow(wxShowEvent& event)
{
    winShow(event);
}

bool WindowFrame::permitOkay()
{
    return true;
}

bool WindowFrame::permitCancel()
{
    return true;
}

void WindowFrame::processOkay()
{
}

void WindowFrame::processCancel()
{
}

void WindowFrame::SetSize(int width, int height)
{
    wxFrame::SetSize(wxDefaultCoord, wxDefaultCoord, width, height, wxSIZE_USE_EXISTING);
}

void WindowFrame::monitorWindow(WindowBase* window)
{
    if (!window)
        return;
    m_windows.add(window);
    window->m_frame = this;
}

void WindowFrame::forgetWindow(WindowBase* window)
{
    for (int i = 0; i < m_windows.getCount(); ++i)
    {
        if (m_windows[i] == window)
        {
            m_windows.removeAt(i);
            break;
        }
    }
    if (window && window->m_frame == this)
        window->m_frame = nullptr;
}

void WindowFrame::btnOkay(wxCommandEvent&)
{
    if (!permitOkay())
        return;
    m_resultCode = wxID_OK;
    processOkay();
    Close(true);
}

void WindowFrame::btnCancel(wxCommandEvent&)
{
    if (!permitCancel())
        return;
    m_resultCode = wxID_CANCEL;
    processCancel();
    Close(true);
}

void WindowFrame::winClose(wxCloseEvent& event)
{
    if (IsBeingDeleted())
        return;
    if (m_resultCode == -1)
    {
        if (!permitCancel())
        {
            if (event.CanVeto())
            {
                event.Veto();
                return;
            }
            // A forced close with the refusal still standing: the window goes all the
            // same (the toolkit expects it to), without the Cancel work it refused.
        }
        else
        {
            m_resultCode = wxID_CANCEL;
            processCancel();
        }
    }
    if (event.CanVeto())
    {
        wxString message;
        wxString caption;
        if (!canClose(message, caption))
        {
            if (!message.empty())
                wxMessageBoxVN3(message, caption, wxOK | wxICON_WARNING | wxCENTRE, this, false, wxOK, 0, "&OK",
                                "&Cancel", "&Yes", "&No");
            event.Veto();
            return;
        }
    }
    logMessage("WindowFrame", "Closing Frame: " + m_title + wxString::Format(" (%08X)", getLogId()));
    postProcess();
    // A page's postProcess may destroy other pages, which then leave the list: walk a
    // private copy and skip those that are gone.
    Array<WindowBase*> pages;
    for (WindowBase* window : m_windows)
        pages.add(window);
    for (WindowBase* window : pages)
    {
        bool stillMonitored = false;
        for (WindowBase* current : m_windows)
            stillMonitored = stillMonitored || current == window;
        if (stillMonitored && window->postProcessOnClose)
            window->postProcess();
    }
    Destroy();
}

void WindowFrame::loadWindowPosition(const wxString& key)
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    GuiOptions::getWindowPosition(key, x, y);
    GuiOptions::getWindowSize(key, width, height);
    wxPoint position(x, y);
    wxSize size(width, height);
    vnAdjustWindow(this, position, size);
    if (position != wxPoint(0, 0))
        Move(position);
    if (size != wxSize(0, 0))
        SetSize(size.x, size.y);
    if (GuiOptions::getWindowMaximized(key))
        Maximize(true);
}

void WindowFrame::saveWindowPosition(const wxString& key)
{
    if (IsMaximized())
    {
        GuiOptions::setWindowMaximized(key, true);
        return;
    }
    if (IsIconized())
        return;
    const wxPoint position = GetPosition();
    const wxSize size = GetSize();
    GuiOptions::setWindowPosition(key, position.x, position.y);
    GuiOptions::setWindowSize(key, size.x, size.y);
    GuiOptions::setWindowMaximized(key, false);
}
