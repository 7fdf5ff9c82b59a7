/*
 * Keeps a hyperlink's colour in step with its enabled state. m_linkColour remembers the real
 * colour, and OnInternalIdle swaps the toolkit's colour between that and grey when the state
 * changes.
 */
#include "Gui/Controls/vnHyperlinkCtrl.h"

#include <wx/settings.h>

wxIMPLEMENT_DYNAMIC_CLASS(vnHyperlinkCtrl, wxControl);

vnHyperlinkCtrl::vnHyperlinkCtrl()
    : vnHyperlinkCtrl(nullptr, wxID_ANY, wxString(), wxString())
{
}

vnHyperlinkCtrl::vnHyperlinkCtrl(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& url)
{
    // Without a parent the object only waits for dynamic creation.
    if (!parent)
        return;
    Create(parent, id, label, url, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxHL_ALIGN_CENTRE, "hyperlink");
    // Read after Create, which sets up the toolkit's default colours.
    m_linkColour = GetNormalColour();
    SetVisitedColour(m_linkColour);
}

vnHyperlinkCtrl::~vnHyperlinkCtrl() = default;

void vnHyperlinkCtrl::SetNormalColour(const wxColour& colour)
{
    m_linkColour = colour;
    // Calls the base class by name; the idle code does the same for grey, so that m_linkColour is
    // not overwritten.
    wxGenericHyperlinkCtrl::SetNormalColour(colour);
}

void vnHyperlinkCtrl::setUnderline(bool underline)
{
    m_underline = underline;
    wxFont font = GetFont();
    if (!font.IsOk())
        return;
    font.SetUnderlined(m_underline);
    SetFont(font);
    Refresh();
}

void vnHyperlinkCtrl::OnInternalIdle()
{
    wxGenericHyperlinkCtrl::OnInternalIdle();

    const bool enabled = IsEnabled();
    // Idle runs often, so the colours are touched only on a change of state.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;

    const wxColour current = GetNormalColour();
    // The toolkit control gets the grey directly, so the member keeps the real colour.
    if (enabled)
    {
        if (current != m_linkColour)
            wxGenericHyperlinkCtrl::SetNormalColour(m_linkColour);
    }
    else if (current == m_linkColour)
        wxGenericHyperlinkCtrl::SetNormalColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
}
