#include "Gui/Controls/vnStatusBar.h"

#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(vnStatusBar, wxStatusBar);

// clang-format off
wxBEGIN_EVENT_TABLE(vnStatusBar, wxStatusBar)
    EVT_SIZE(vnStatusBar::winSize)
wxEND_EVENT_TABLE()
// clang-format on

vnStatusBar::vnStatusBar() = default;

vnStatusBar::vnStatusBar(wxWindow* parent)
    : wxStatusBar(parent, -1, wxSTB_SIZEGRIP)
{
    m_controls = new wxBoxSizer(wxHORIZONTAL);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->AddStretchSpacer(1);
    sizer->Add(m_controls, 0, wxEXPAND | wxALL, 0);
    // The size grip's room: a square as wide as the bar is high.
    sizer->AddSpacer(GetSize().GetHeight());
    SetSizer(sizer);
}

vnStatusBar::~vnStatusBar() = default;

void vnStatusBar::addControl(wxWindow* panel)
{
    if (!panel || !m_controls)
        return;
    auto* wrap = new wxBoxSizer(wxHORIZONTAL);
    wrap->Add(panel, 1, wxEXPAND | wxLEFT, 3);
    m_controls->Add(wrap, 0, wxEXPAND | wxALL, 2);
    Layout();
}

void vnStatusBar::winSize(wxSizeEvent&)
{
    Layout();
}
