/*
 * Draws a combo box whose items show a bitmap before the text. m_bitmaps runs parallel to the
 * items: the overridden item operations change the toolkit's list first and the bitmaps next, and
 * the readers check an index against the vector itself. OnMeasureItemWidth and OnDrawItem share
 * kImageMargin, so the room reserved holds what is drawn. OnResize stretches the text area beneath
 * the button, and OnPaintEvent fits that by painting the item before the button.
 */
#include "Gui/Controls/vnComboBoxPaint.h"

#include <memory>

#include <wx/dcbuffer.h>

wxIMPLEMENT_DYNAMIC_CLASS(vnComboBoxPaint, wxOwnerDrawnComboBox);
wxIMPLEMENT_DYNAMIC_CLASS(vnBitmapComboBoxPaint, wxBitmapComboBox);

wxBEGIN_EVENT_TABLE(vnComboBoxPaint, wxOwnerDrawnComboBox)
    EVT_PAINT(vnComboBoxPaint::OnPaintEvent)
wxEND_EVENT_TABLE()

namespace
{
// Space between an item's bitmap and its text, and before the bitmap.
constexpr int kImageMargin = 3;
}

vnComboBoxPaint::vnComboBoxPaint(wxWindow* parent, wxWindowID id, long style, const wxString& name)
{
    Create(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr, style, wxDefaultValidator, name);
}

void vnComboBoxPaint::SetItemBitmap(unsigned int n, const wxBitmap& bitmap)
{
    if (n >= m_bitmaps.size())
        return;
    m_bitmaps[n] = bitmap;
    Refresh();
}

wxBitmap vnComboBoxPaint::GetItemBitmap(unsigned int n) const
{
    return n < m_bitmaps.size() ? m_bitmaps[n] : wxNullBitmap;
}

int vnComboBoxPaint::DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                                   wxClientDataType type)
{
    const int result = wxOwnerDrawnComboBox::DoInsertItems(items, pos, clientData, type);
    // A position past the end would give an invalid iterator, so it becomes an append. Inserting
    // two items at 1 among three moves the old bitmaps 1 and 2 to 3 and 4 and leaves slots 1 and 2
    // empty.
    if (pos > m_bitmaps.size())
        pos = static_cast<unsigned int>(m_bitmaps.size());
    m_bitmaps.insert(m_bitmaps.begin() + pos, items.GetCount(), wxNullBitmap);
    return result;
}

void vnComboBoxPaint::DoClear()
{
    wxOwnerDrawnComboBox::DoClear();
    m_bitmaps.clear();
}

void vnComboBoxPaint::DoDeleteOneItem(unsigned int n)
{
    wxOwnerDrawnComboBox::DoDeleteOneItem(n);
    if (n < m_bitmaps.size())
        m_bitmaps.erase(m_bitmaps.begin() + n);
}

void vnComboBoxPaint::OnResize()
{
    // The base call has to come first: it works out both areas afresh, so the widening below does
    // not add up over several resizes. A text area of 82 beside a button of 18 becomes 100.
    wxOwnerDrawnComboBox::OnResize();
    // The current item is painted under the button too; the button goes on top of it.
    m_tcArea.width += m_btnArea.width;
    // A zero width makes OnPaintEvent skip its border.
    m_widthCustomBorder = 0;
}

wxCoord vnComboBoxPaint::plainItemHeight(size_t item) const
{
    // With a character height of 16 the text needs 18; a bitmap 24 high raises that to 26, and
    // OnMeasureItem reports 30.
    int height = GetCharHeight() + 2;
    if (item < m_bitmaps.size() && m_bitmaps[item].IsOk())
        height = std::max(height, m_bitmaps[item].GetHeight() + 2);
    return height;
}

wxCoord vnComboBoxPaint::OnMeasureItem(size_t item) const
{
    return plainItemHeight(item) + 4;
}

wxCoord vnComboBoxPaint::OnMeasureItemWidth(size_t item) const
{
    int width = 0;
    if (item < GetCount())
        GetTextExtent(GetString(static_cast<unsigned int>(item)), &width, nullptr);
    if (item < m_bitmaps.size() && m_bitmaps[item].IsOk())
        width += m_bitmaps[item].GetWidth() + 2 * kImageMargin;
    return width + 4;
}

void vnComboBoxPaint::OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    // Drops the flag for the closed control alone; rows in the open list keep their highlight.
    if (flags & wxODCB_PAINTING_CONTROL)
        flags &= ~wxODCB_PAINTING_SELECTED;
    wxOwnerDrawnComboBox::OnDrawBackground(dc, rect, item, flags);
}

void vnComboBoxPaint::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    if (item < 0 || static_cast<unsigned int>(item) >= GetCount())
        return;
    wxString text = GetString(static_cast<unsigned int>(item));
    // In an editable box the field may hold text that equals no item, so the closed control paints
    // the field's text, still with the item's bitmap.
    if ((flags & wxODCB_PAINTING_CONTROL) && !(GetWindowStyle() & wxCB_READONLY))
        text = GetValue();
    int x = rect.x + kImageMargin;
    const wxBitmap bitmap = GetItemBitmap(static_cast<unsigned int>(item));
    if (bitmap.IsOk())
    {
        // Centred in height: a bitmap of 24 in a row of 30 starts 3 pixels down. One of width 16
        // puts the text at rect.x + 22; without a bitmap it starts at rect.x + 3.
        dc.DrawBitmap(bitmap, x, rect.y + (rect.height - bitmap.GetHeight()) / 2, true);
        x += bitmap.GetWidth() + kImageMargin;
    }
    int tw = 0, th = 0;
    dc.GetTextExtent(text, &tw, &th);
    dc.DrawText(text, x, rect.y + (rect.height - th) / 2);
}

void vnComboBoxPaint::OnPaintEvent(wxPaintEvent&)
{
    // The toolkit's own combo painting, except that the button comes last, over the
    // current item.
    std::unique_ptr<wxDC> owned;
    // A buffer would paint over what should show through a transparent control, so that case draws
    // straight to the window.
    if (HasTransparentBackground())
        owned = std::make_unique<wxPaintDC>(this);
    else
        owned = std::make_unique<wxAutoBufferedPaintDC>(this);
    wxDC& dc = *owned;
    const wxSize clientSize = GetClientSize();
    const wxRect client(0, 0, clientSize.x, clientSize.y);

    if (m_widthCustomBorder)
    {
        dc.SetPen(wxPen(wxColour(133, 133, 133), m_widthCustomBorder, wxPENSTYLE_SOLID));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        wxRect border = client;
        if (m_btnArea.x >= m_tcArea.GetRight())
        {
            border = m_tcArea;
            if (m_widthCustomBorder == 1)
                border.Inflate(1);
            else
            {
                border.x -= m_widthCustomBorder;
                border.y -= m_widthCustomBorder;
                border.width += m_widthCustomBorder + 1;
                border.height += m_widthCustomBorder + 1;
            }
        }
        dc.DrawRectangle(border);
    }

    if (!HasTransparentBackground() && (m_tcArea.x > 0 || m_tcArea.y > 0))
    {
        const wxColour parent = GetParent()->GetBackgroundColour();
        dc.SetPen(wxPen(parent));
        dc.SetBrush(wxBrush(parent));
        dc.DrawRectangle(client);
    }

    // An editable box has a child text field that paints itself, so at most a strip
    // m_widthCustomPaint wide is drawn here; a read-only box has no field and gets the whole area.
    if (!m_text || m_widthCustomPaint > 0)
    {
        wxRect area = m_tcArea;
        dc.SetPen(wxPen(GetBackgroundColour()));
        dc.SetBrush(wxBrush(GetBackgroundColour()));
        dc.DrawRectangle(area);
        if (m_text)
            area.width = m_widthCustomPaint;
        dc.SetFont(GetFont());
        dc.SetClippingRegion(area);
        if (m_popupInterface)
            m_popupInterface->PaintComboControl(dc, area);
        else
            wxComboPopup::DefaultPaintComboControl(this, dc, area);
        dc.DestroyClippingRegion();
    }

    // A button that is a window of its own paints itself.
    if (!m_btn)
        DrawButton(dc, m_btnArea);
}
