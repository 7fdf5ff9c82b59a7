/*
 * Lays out and paints a popup of one or more pages and routes clicks and tooltips to the page
 * being shown. A single page is drawn bare; two or more get a row of tabs above them. calculate
 * measures the pages and tabs, then draw records where each tab and page lies. onClick and the
 * tooltips of a tabbed popup look points up in those recorded rectangles, so they find no page
 * until draw has run.
 */
#include "HudApp/Items/TableItemHudPopup.h"

#include <algorithm>

#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include "Core/FontManager.h"
#include "HudApp/Items/TableItemHudGroup.h"
#include "HudApp/Items/TableItemHudText.h"
#include "HudApp/Log.h"

namespace
{
const char* const kComponent = "TableItemHudPopup";

}

// Gives every page a size entry of 0 by 0 at once, so getPopupSize has something to read before
// the first calculate.
TableItemHudPopup::TableItemHudPopup(const wxPoint& position, const List& pages)
    : TableItemHud(noId, 11, "Popup", FLAG_TOP_LEVEL | FLAG_DRAGGABLE), m_pages(pages)
{
    m_position = wxRealPoint(position.x, position.y);
    m_pageSizes.reserve(std::max(10, pages.getCount()));
    m_pageSizes.assign(static_cast<size_t>(pages.getCount()), wxSize(0, 0));
}

TableItemHudPopup::~TableItemHudPopup() = default;

// Resolved on first use and then kept, so that calculate and draw measure the tab labels with the
// same font.
wxFont TableItemHudPopup::tabFont()
{
    if (!m_tabFont.IsOk())
    {
        const wxFont system = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        m_tabFont = FontManager::inst().getFont(system.GetPointSize(), system.GetFamily(), system.GetStyle(),
                                                system.GetWeight(), system.GetUnderlined(), system.GetFaceName());
    }
    return m_tabFont;
}

// Example with two pages of 100 by 50 and 80 by 70 and labels of 30 by 12 and 40 by 12: the tab
// allowance a is 12 + 11 = 23, the page entries become 106 by 79 and 86 by 99, and the tab row is
// 43 + 53 + 3 = 99 wide. The item itself is set to 106 by 125.
void TableItemHudPopup::calculate(wxGraphicsContext* gc, const scale_info& scale)
{
    const wxFont font = tabFont();
    const int count = m_pages.getCount();
    if (count == 0)
    {
        setSize(wxSize(0, 0));
        return;
    }
    if (count == 1)
    {
        // A null single page leaves the size as it was.
        if (m_pages[0])
        {
            m_pages[0]->calculate(gc, scale);
            setSize(m_pages[0]->getSize());
        }
        return;
    }
    int tabX = 0, a = 0, widest = 0, highest = 0;
    m_pageSizes.assign(static_cast<size_t>(count), wxSize(0, 0));
    for (int i = 0; i < count; ++i)
    {
        const Pointer& page = m_pages[i];
        // A skipped page keeps its 0 by 0 entry, so the indexes of m_pageSizes still match those
        // of m_pages.
        if (!page)
            continue;
        const TableItemHudText::TextExtent extent = TableItemHudText::measureItemText(gc, font, page->getName());
        const int tw = static_cast<int>(extent.width);
        const int th = static_cast<int>(extent.height);
        a = std::max(a, th + 11);
        page->calculate(gc, scale);
        const wxSize size = page->getSize();
        m_pageSizes[static_cast<size_t>(i)] = wxSize(size.x + 6, size.y + a + 6);
        widest = std::max(widest, m_pageSizes[static_cast<size_t>(i)].x);
        highest = std::max(highest, m_pageSizes[static_cast<size_t>(i)].y);
        // The 13 is the button's 10 of padding plus a gap of 3, the same step draw uses. The two
        // must change together or the tabs will not fit the computed row.
        tabX += tw + 13;
    }
    m_tabRowWidth = tabX + 3;
    setSize(wxSize(std::max(widest, m_tabRowWidth), highest + a + 3));
}

// Follows the current page rather than the largest one, but is never narrower than the tab row. In
// the example at calculate, page 0 gives 106 by 79 and page 1 gives 99 by 99.
wxSize TableItemHudPopup::getPopupSize() const
{
    if (m_pages.getCount() < 2)
        return getSize();
    const wxSize page = m_currentPage < static_cast<int>(m_pageSizes.size())
                            ? m_pageSizes[static_cast<size_t>(m_currentPage)]
                            : wxSize(0, 0);
    return wxSize(std::max(page.x, m_tabRowWidth), page.y);
}

void TableItemHudPopup::draw(wxGraphicsContext* gc, const scale_info& scale, unsigned flags)
{
    const int count = m_pages.getCount();
    if (count == 0 || !gc)
        return;
    if (count == 1)
    {
        m_contentRects.clear();
        const Pointer& page = m_pages[0];
        if (!page)
            return;
        drawBackground(gc, page);
        page->draw(gc, scale, flags);
        const wxSize size = page->getSize();
        // A single page gets a content rectangle at the origin and no tab rectangle, so onClick
        // passes the point on unshifted.
        m_contentRects.emplace_back(0, 0, size.x, size.y);
        return;
    }
    const wxFont font = tabFont();
    // The background has to be painted before the tabs and the page, or it would cover them.
    if (m_currentPage < count)
        drawBackground(gc, m_pages[m_currentPage]);
    m_tabRects.clear();
    m_contentRects.clear();
    int tabX = 3, m = 0, lastTextHeight = 0;
    for (int i = 0; i < count; ++i)
    {
        const Pointer& page = m_pages[i];
        const wxString name = page ? page->getName() : wxString();
        const TableItemHudText::TextExtent extent = TableItemHudText::measureItemText(gc, font, name);
        const int tw = static_cast<int>(extent.width);
        const int th = static_cast<int>(extent.height);
        // A label of 30 by 12 in the first tab gives a 40 by 20 button at (3, 3), puts the next
        // tab at x 46 and starts the page content at (3, 26).
        drawBtn(gc, name, tabX, 3, tw + 10, th + 8, i == m_currentPage);
        m_tabRects.emplace_back(tabX, 3, tw + 10, th + 8);
        m = std::max(m, th + 14);
        const wxSize size = page ? page->getSize() : wxSize(0, 0);
        // Every page gets a rectangle, even a null one or one that is not shown, so a page index
        // is valid for this list too.
        m_contentRects.emplace_back(3, m, size.x, size.y);
        tabX += tw + 13;
        lastTextHeight = th;
    }
    // For a label height of 12, the light and dark lines fall at y 21 and 22, along the lower edge
    // of the tabs and above the content at 26.
    const int e = lastTextHeight + 10;
    const int width = getSize().x;
    gc->SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT), 1));
    gc->StrokeLine(1, e - 1, width - 2, e - 1);
    gc->SetPen(wxPen(wxColour(0, 0, 0, 240), 1));
    gc->StrokeLine(1, e, width - 2, e);
    gc->SetPen(wxNullPen);
    if (m_currentPage < count && m_pages[m_currentPage])
    {
        const wxRect& content = m_contentRects[static_cast<size_t>(m_currentPage)];
        // Moves the origin so that the page can draw from its own (0, 0). PopState undoes the
        // shift, which would otherwise carry over to whatever is drawn next.
        gc->PushState();
        gc->Translate(content.x, content.y);
        m_pages[m_currentPage]->draw(gc, scale, flags);
        gc->PopState();
    }
}

void TableItemHudPopup::drawBackground(wxGraphicsContext* gc, const Pointer& page)
{
    // Only a group has a background colour to offer, and the test is what makes the cast below
    // valid.
    if (!page || page->getType() != 10)
        return;
    const wxColour colour = static_cast<TableItemHudGroup*>(page.get())->getBackground();
    const wxSize size = getSize();
    gc->SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    gc->SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    gc->DrawRoundedRectangle(1, 1, size.x - 2, size.y - 2, 3);
    gc->SetPen(wxNullPen);
    gc->SetBrush(wxNullBrush);
}

void TableItemHudPopup::drawBtn(wxGraphicsContext* gc, const wxString& label, int x, int y, int width, int height,
                                bool selected)
{
    gc->SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT), 1, wxPENSTYLE_SOLID));
    gc->SetBrush(wxBrush(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_MENUBAR : wxSYS_COLOUR_BTNFACE)));
    // The outline is drawn one unit inside the given rectangle. The text offsets of 5 and 4 are
    // half the padding of 10 and 8 that draw adds, which centres the label.
    gc->DrawRoundedRectangle(x + 1, y + 1, width - 2, height - 2, 3);
    gc->SetFont(tabFont(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    gc->DrawText(prv::withoutLeadingBlock(label), x + 5, y + 4);
    gc->SetFont(wxNullGraphicsFont);
    gc->SetBrush(wxNullBrush);
    gc->SetPen(wxNullPen);
}

// Tabs are tested first, and a hit only switches the page; the page itself never sees that click.
bool TableItemHudPopup::onClick(WindowUpdaterHud* overlay, const wxPoint& point, bool flag)
{
    for (size_t i = 0; i < m_tabRects.size(); ++i)
    {
        if (m_tabRects[i].Contains(point))
        {
            m_currentPage = static_cast<int>(i);
            return true;
        }
    }
    const int pages = m_pages.getCount();
    if (m_currentPage >= pages)
    {
        logMessage(kComponent, "Popup array too small");
        return false;
    }
    // Also catches a click that arrives before the first draw, when the list is still empty.
    if (m_currentPage >= static_cast<int>(m_contentRects.size()))
    {
        logMessage(kComponent, wxString::Format("Popup area array too small (%d/%d vs %d)",
                                                static_cast<int>(m_contentRects.size()), pages, m_currentPage));
        return false;
    }
    const Pointer& page = m_pages[m_currentPage];
    if (!page)
        return false;
    logMessage(kComponent, "Sending click to table item: " + page->getName() + "; Type: " +
                               typeName(static_cast<int>(page->getType())) + "; Clickable: " +
                               ((page->getFlags() & FLAG_CLICKABLE) ? "true" : "false"));
    // The page expects coordinates of its own: with content at (3, 26), a click at (13, 36)
    // reaches it as (10, 10).
    return page->onClick(overlay, point - m_contentRects[static_cast<size_t>(m_currentPage)].GetTopLeft(), flag);
}

wxString TableItemHudPopup::getToolTip(const wxPoint& point, wxRect* rect)
{
    const int count = m_pages.getCount();
    if (count == 0)
        return wxString();
    // A single page sits at the popup's origin, so neither the point nor the rectangle needs
    // shifting.
    if (count == 1)
        return m_pages[0] ? m_pages[0]->getToolTip(point, rect) : wxString();
    if (m_currentPage >= count || m_currentPage >= static_cast<int>(m_contentRects.size()) || !m_pages[m_currentPage])
        return wxString();
    const wxPoint origin = m_contentRects[static_cast<size_t>(m_currentPage)].GetTopLeft();
    const wxString text = m_pages[m_currentPage]->getToolTip(point - origin, rect);
    // The page reports its rectangle in its own coordinates, so it is shifted back into the
    // popup's. With no text the rectangle is left alone.
    if (!text.empty() && rect)
        rect->Offset(origin);
    return text;
}
