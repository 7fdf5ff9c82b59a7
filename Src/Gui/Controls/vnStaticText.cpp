#include "Gui/Controls/vnStaticText.h"

#include <wx/dcmemory.h>
#include <wx/settings.h>

wxIMPLEMENT_DYNAMIC_CLASS(vnStaticText, wxStaticText);

vnStaticText::vnStaticText(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint&, const wxSize&,
                           long style, const wxString& name)
    : wxStaticText(parent, id, label, wxDefaultPosition, wxDefaultSize, style, name)
{
}

bool vnStaticText::setLabelTruncated(const wxString& label, const wxString& ellipsis)
{
    wxBitmap scratch(16, 16);
    wxMemoryDC dc(scratch);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    int width = dc.GetTextExtent(label).x;
    const int available = GetSize().x;
    int n = std::max(static_cast<int>(label.length()) - 2, 0);
    wxString shown = label;
    bool candidate = false;
    while (available < width && n >= 0)
    {
        shown = label.Left(static_cast<size_t>(n)) + ellipsis;
        candidate = true;
        width = dc.GetTextExtent(shown).x;
        --n;
    }
    if (!candidate)
        shown = label;
    SetLabel(shown);
    return shown != label;
}
