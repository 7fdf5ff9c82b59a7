/*
 * Draws a line that leads to another filter page and speaks for that page. A click emits
 * signal_clicked and leaves the active state alone; populateFilter and getSelectedString pass
 * through to the linked page once setPage has been called.
 */
#include "Filters/Panels/vnFilterItemPageLink.h"

#include <wx/graphics.h>
#include <wx/settings.h>

#include "Filters/Panels/vnFilterPage.h"

wxIMPLEMENT_DYNAMIC_CLASS(vnFilterItemPageLink, vnFilterItem);

vnFilterItemPageLink::vnFilterItemPageLink() = default;

vnFilterItemPageLink::vnFilterItemPageLink(wxWindow* group, const wxString& label, const wxString& pageRef)
    : vnFilterItem(group, label, false)
    , m_pageRef(pageRef)
{
}

void vnFilterItemPageLink::populateFilter(Filter::group& group)
{
    // A page never opened holds no choices.
    if (m_page)
        m_page->populateFilter(group);
}

wxString vnFilterItemPageLink::getSelectedString()
{
    return m_page ? m_page->getSelectedString() : wxString();
}

bool vnFilterItemPageLink::isActive()
{
    // The choices belong to the linked page, so the line does not present itself as a chosen item.
    return false;
}

void vnFilterItemPageLink::doMouseLeft(const wxPoint&)
{
    signal_clicked.emit(this);
}

wxString vnFilterItemPageLink::fitSummary(const wxString& summary, double room,
                                          const std::function<double(const wxString&)>& width)
{
    const size_t length = summary.length();
    // Tries the full text first, then shorter prefixes. With 7 pixels a character and room for 50,
    // a 10-character summary ends as 4 characters plus "...", 49 pixels wide. Stopping at 1 keeps
    // the unsigned counter from wrapping; an empty summary skips the loop.
    for (size_t n = length; n >= 1; --n)
    {
        const wxString candidate = n < length ? summary.Left(n) + "..." : summary;
        if (width(candidate) <= room)
            return candidate;
    }
    return summary;
}

void vnFilterItemPageLink::doPaint(wxGraphicsContext* ctx)
{
    doPaintBackground(ctx);
    const wxSize size = GetClientSize();
    wxFont bold = GetFont();
    bold.SetNumericWeight(700);
    ctx->SetFont(bold, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    double wL = 0, hL = 0, wG = 0, hG = 0;
    ctx->GetTextExtent(m_label, &wL, &hL);
    const int y = static_cast<int>((size.y - hL) * 0.5);
    ctx->DrawText(m_label, 20, y);
    ctx->GetTextExtent(">", &wG, &hG);
    const int markerX = static_cast<int>(size.x - 6 - wG);
    ctx->DrawText(">", markerX, y);

    wxString summary = getSelectedString();
    // Set before the text is cut, so the tooltip shows the whole summary.
    SetToolTip(summary);
    if (summary.IsEmpty())
        return;
    wxFont normal = GetFont();
    normal.SetNumericWeight(400);
    ctx->SetFont(normal, wxColour(0, 0, 255));
    // For a 400-pixel line, a 100-pixel label and an 8-pixel marker this is 252. The summary then
    // ends at 383 and starts no further left than 131, clear of the label that ends at 120.
    const int room = static_cast<int>((size.x - 20 - static_cast<int>(wL)) - wG) - 20;
    summary = fitSummary(summary, room, [ctx](const wxString& text) {
        double w = 0, h = 0;
        ctx->GetTextExtent(text, &w, &h);
        return w;
    });
    double wS = 0, hS = 0;
    ctx->GetTextExtent(summary, &wS, &hS);
    ctx->DrawText(summary, static_cast<int>(markerX - 3 - wS), static_cast<int>((size.y - hS) * 0.5));
}
