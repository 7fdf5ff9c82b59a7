#include "Gui/WindowBase.h"

#include <wx/toplevel.h>

#include "Gui/WindowFrame.h"
#include "Gui/WindowRegistry.h"

wxBEGIN_EVENT_TABLE(WindowBase, wxPanel)
wxEND_EVENT_TABLE()

WindowBase::WindowBase(const wxString& name, wxWindow* parent, int id, long style)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, style, name)
    , m_name(name)
{
    SetAutoLayout(true);
    wxWindow* topLevel = getTopLevelWindow();
    WindowRegistry* registry = WindowRegistry::getMainRegistry();
    // Panels of the main window sign in with its registry, panels of a frame with the
    // frame; those inside dialogs, or without a top-level ancestor, stay out.
    if (registry && topLevel && topLevel == WindowRegistry::getMainWindow())
        registry->windowOpening(this);
    else if (auto* frame = dynamic_cast<WindowFrame*>(topLevel))
        frame->monitorWindow(this);
}

WindowBase::~WindowBase()
{
    if (m_frame)
        m_frame->forgetWindow(this);
    if (WindowRegistry* registry = WindowRegistry::getMainRegistry())
        registry->windowClosing(this);
}

bool WindowBase::canClose(wxString&, wxString&)
{
    return true;
}

void WindowBase::postProcess()
{
}

wxWindow* WindowBase::getTopLevelWindow()
{
    for (wxWindow* window = this; window; window = window->GetParent())
    {
        if (window->IsTopLevel())
            return window;
    }
    return nullptr;
}
