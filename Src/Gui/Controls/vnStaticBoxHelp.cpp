#include "Gui/Controls/vnStaticBoxHelp.h"

#include "Core/BitmapManager.h"
#include "Core/MessageBox.h"
#include "Gui/Controls/vnHtmlToolTip.h"
#include "Gui/Controls/vnImageButton.h"

wxIMPLEMENT_DYNAMIC_CLASS(vnStaticBoxHelp, wxStaticBox);

wxBEGIN_EVENT_TABLE(vnStaticBoxHelp, wxStaticBox)
    EVT_SIZE(vnStaticBoxHelp::winSize)
wxEND_EVENT_TABLE()

vnStaticBoxHelp::vnStaticBoxHelp(wxWindow* parent, const wxString& label, const wxString& help, int direction)
    : wxStaticBox(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, "groupBox")
    , m_help(help)
    , m_direction(direction)
{
    m_helpButton = new vnImageButton(parent, wxID_ANY, BitmapManager::inst().getBitmap("Icons/help.png"), false);
    parent->Bind(wxEVT_BUTTON, &vnStaticBoxHelp::btnHelp, this, m_helpButton->GetId());
}

vnStaticBoxHelp::~vnStaticBoxHelp()
{
    if (m_helpButton && GetParent())
        GetParent()->Unbind(wxEVT_BUTTON, &vnStaticBoxHelp::btnHelp, this, m_helpButton->GetId());
}

bool vnStaticBoxHelp::Show(bool show)
{
    if (m_helpButton)
        m_helpButton->Show(show);
    return wxStaticBox::Show(show);
}

void vnStaticBoxHelp::winSize(wxSizeEvent& event)
{
    if (m_helpButton)
    {
        const wxPoint at = GetPosition();
        m_helpButton->Move(at.x + event.GetSize().x - m_helpButton->GetSize().x - 5, at.y + 16);
    }
    event.Skip();
}

void vnStaticBoxHelp::btnHelp(wxCommandEvent&)
{
    if (m_help.length() >= 1000)
    {
        wxMessageBoxVN3(m_help, "Help", wxOK, GetParent(), false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
        return;
    }
    wxPoint at = GetParent()->ClientToScreen(GetPosition());
    if (m_direction == wxDOWN)
        at.y += GetSize().y;
    new vnHtmlToolTip(GetParent(), m_help, at, GetSize().x, true);
}
