/*
 * Paints the strip of column titles above a report grid and turns mouse gestures on it into sorts
 * and column resizes. The columns, sort lists and header height live in the owning grid, so the
 * paint, key and mouse handlers hold the grid's lock while they work. A press picks a column and
 * starts either a click or a width drag; motion updates that state, and the release applies it
 * through the grid. Losing the mouse capture drops the gesture without applying anything. Painting
 * reads the same gesture state, so the handlers only change it and ask for a refresh.
 */
#include "Gui/Controls/vnReportCtrlHeaderWindow.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/file.h>
#include <wx/image.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "Core/FontManager.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnReportCtrlScrollWindow.h"

namespace
{
using Lock = std::lock_guard<std::recursive_mutex>;

// On a match, key receives the position in the sort list, which also indexes the grid's sort
// directions. Without a match key is left untouched, so the caller may use it only when the result
// is true.
bool isSortKey(vnReportCtrl::column_info const&, const Array<int>& columns, int column, int& key)
{
    for (int i = 0; i < columns.getCount(); ++i)
        if (columns[i] == column)
        {
            key = i;
            return true;
        }
    return false;
}

// With x 100, width 80, content 30 and nothing pressed, a right-aligned title starts at 145, a
// centred one at 124 and any other at 104. Content wider than the column can start left of x; the
// caller's clipping cuts it off.
int titleX(int align, int x, int pressed, int width, int contentWidth)
{
    if (align == vnReportCtrl::ALIGN_RIGHT)
        return x + pressed + width - contentWidth - 5;
    if (align == vnReportCtrl::ALIGN_CENTER)
        return x + pressed + (width - 1 - contentWidth) / 2;
    return x + 4 + pressed;
}
}

// clang-format off
wxBEGIN_EVENT_TABLE(vnReportCtrlHeaderWindow, wxPanel)
    EVT_PAINT(vnReportCtrlHeaderWindow::OnPaint)
    EVT_ERASE_BACKGROUND(vnReportCtrlHeaderWindow::OnErase)
    EVT_LEFT_DOWN(vnReportCtrlHeaderWindow::OnMouseDown)
    // GTK turns the second of two quick presses into a double click only: it is a press
    // of its own here, so that a quick second click still reverses the sort.
    EVT_LEFT_DCLICK(vnReportCtrlHeaderWindow::OnMouseDown)
    EVT_LEFT_UP(vnReportCtrlHeaderWindow::OnMouseUp)
    EVT_MOTION(vnReportCtrlHeaderWindow::OnMouseMove)
    EVT_MOUSE_CAPTURE_LOST(vnReportCtrlHeaderWindow::OnMouseCaptureLost)
    EVT_CHAR(vnReportCtrlHeaderWindow::OnChar)
wxEND_EVENT_TABLE()
// clang-format on

vnReportCtrlHeaderWindow::vnReportCtrlHeaderWindow(vnReportCtrl* owner)
    : wxPanel(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0)
    , m_owner(owner)
{
    // wxAutoBufferedPaintDC in OnPaint requires this style to be set beforehand.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

// Left empty without skipping the event, so no background is erased before a paint. OnPaint covers
// the area itself, and erasing first would flicker.
void vnReportCtrlHeaderWindow::OnErase(wxEraseEvent&)
{
}

void vnReportCtrlHeaderWindow::OnChar(wxKeyEvent& event)
{
    Lock lock(m_owner->m_lock);
    m_owner->onChar(event);
}

void vnReportCtrlHeaderWindow::paintStraightGradientBox(wxDC& dc, const wxRect& rect, const wxColour& from,
                                                        const wxColour& to, bool vertical)
{
    // Fewer than two steps would make the divisor n - 1 below zero or negative, so such a box is
    // not painted at all.
    const int n = vertical ? rect.height : rect.width;
    if (n < 2)
        return;
    for (int i = 0; i < n; ++i)
    {
        // Multiplying before dividing keeps the integer steps, and n - 1 makes the last line reach
        // the end colour exactly: from 0 to 100 over 5 lines gives 0, 25, 50, 75, 100. A falling
        // channel works too, as the difference is a signed int.
        auto channel = [&](int a, int b) { return static_cast<unsigned char>(a + (i * (b - a)) / (n - 1)); };
        const wxColour colour(channel(from.Red(), to.Red()), channel(from.Green(), to.Green()),
                              channel(from.Blue(), to.Blue()));
        dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
        if (vertical)
            dc.DrawLine(rect.x, rect.y + i, rect.x + rect.width, rect.y + i);
        else
            dc.DrawLine(rect.x + i, rect.y, rect.x + i, rect.y + rect.height);
    }
}

// The platform's button is used while the header is less than 1.2 times its natural height. With a
// native height of 20, a header of 23 pixels is native and one of 40 is painted as a plain box.
bool vnReportCtrlHeaderWindow::usesNativeLook()
{
    return 1.2 * wxRendererNative::Get().GetHeaderButtonHeight(this) > GetVirtualSize().y;
}

// Expects the font and the clipping region to be set by the caller. p is 1 for a pressed column
// and shifts the title right and down by one pixel.
void vnReportCtrlHeaderWindow::drawTitle(wxDC& dc, int columnIndex, const wxRect& rect, int p)
{
    vnReportCtrl& grid = *m_owner;
    const vnReportCtrl::column_info& column = grid.m_columns[columnIndex];
    const wxString name = wxReplace(column.name, "{IGNORE}", wxString());
    const int height = grid.m_headerHeight;
    const int x = rect.x;
    const int w = rect.width;
    if (name.StartsWith("{IMG:"))
    {
        // Drops the five leading characters and the closing brace: "{IMG:a.png:50}" has 14
        // characters, so 8 are taken, giving "a.png:50". The length test keeps the unsigned
        // subtraction from wrapping on a bare "{IMG:".
        const wxString spec = name.Mid(5, name.length() > 6 ? name.length() - 6 : 0);
        const wxString file = spec.BeforeFirst(':');
        const wxString opacityText = spec.Find(':') != wxNOT_FOUND ? spec.AfterFirst(':') : wxString();
        double opacity = 0;
        if (!opacityText.ToCDouble(&opacity))
            opacity = 0;
        const wxString path = Options::getDataDirectory() + "/Images/" + file;
        if (!wxFile::Exists(path))
            return;
        wxImage image;
        if (!image.LoadFile(path, wxBITMAP_TYPE_PNG) || !image.IsOk())
            return;
        // The opacity is a percentage that scales the existing alpha: 50 turns alpha 200 into 100,
        // while 150 would give 300 and is capped at 255. A missing or unreadable opacity is 0,
        // which leaves the image as it is rather than hiding it.
        const double factor = opacity / 100;
        if (factor > 0 && factor <= 255)
        {
            // GetAlpha() returns null for an image without an alpha channel, so one is made before
            // the loop writes to it.
            if (!image.HasAlpha())
                image.InitAlpha();
            unsigned char* alpha = image.GetAlpha();
            const int count = image.GetWidth() * image.GetHeight();
            for (int i = 0; i < count; ++i)
                if (alpha[i] != 0)
                    alpha[i] = static_cast<unsigned char>(std::min(alpha[i] * factor, 255.0));
        }
        const wxBitmap bitmap(image);
        const int y = height - bitmap.GetHeight() - 3 + p;
        dc.DrawBitmap(bitmap, titleX(column.headerAlign, x, p, w, bitmap.GetWidth()), y, true);
        return;
    }
    const wxStringArray lines = wxTokenize(name, "\n", false);
    // Lines are stacked from the bottom up, so titles of different line counts share a bottom
    // edge. At height 40 with two lines of 15 pixels the last starts at 22 and the first at 7;
    // lines that do not fit are lost at the top.
    int bottom = height - 3 + p;
    for (int i = lines.getCount() - 1; i >= 0; --i)
    {
        const wxSize extent = dc.GetTextExtent(lines[i]);
        const int top = bottom - extent.y;
        dc.DrawText(lines[i], titleX(column.headerAlign, x, p, w, extent.x), top);
        bottom = top;
    }
}

void vnReportCtrlHeaderWindow::OnPaint(wxPaintEvent&)
{
    vnReportCtrl& grid = *m_owner;
    Lock lock(grid.m_lock);
    if (grid.m_scrollPending)
    {
        // A worker scrolled: the bars and the windows catch up here, once.
        grid.m_scrollPending = false;
        grid.scroll(0, 0, grid.m_scrollX, grid.m_scrollY);
    }
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const wxRect area(0, 0, size.x, size.y);
    // Asked once per paint, so the background and every column button use the same look.
    const bool native = usesNativeLook();
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxPen border(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW), 1, wxPENSTYLE_SOLID);
    const wxFont font = grid.GetFont();
    dc.SetFont(font);
    dc.SetTextForeground(wxSystemSettings::GetColour(grid.IsEnabled() ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT));
    if (native)
        wxRendererNative::Get().DrawHeaderButton(this, dc, area, 0, wxHDR_SORT_ICON_NONE);
    else
        paintStraightGradientBox(dc, area, window, window, true);
    dc.SetPen(border);
    dc.DrawLine(area.x, area.y + area.height - 1, area.x + area.width - 1, area.y + area.height - 1);

    const wxFont bold = FontManager::inst().getFont(font.GetPointSize(), font.GetFamily(), font.GetStyle(),
                                                    wxFONTWEIGHT_BOLD, false, font.GetFaceName());
    const int height = grid.m_headerHeight;
    int x = area.x + m_offsetX;
    for (int c = 0; c < grid.m_columns.getCount(); ++c)
    {
        const int w = grid.m_columns[c].displayWidth();
        const wxRect rect(x, 0, w, height);
        int key = -1;
        const bool sortKey = isSortKey(grid.m_columns[c], grid.m_sortColumns, c, key);
        wxHeaderSortIconType arrow = wxHDR_SORT_ICON_NONE;
        // Only the native button draws this arrow; in the plain look the bold title alone marks a
        // sort column.
        if (sortKey)
            arrow = grid.m_sortDirections[key] ? wxHDR_SORT_ICON_UP : wxHDR_SORT_ICON_DOWN;
        const bool pressed = m_pressed && m_pressedColumn == c;
        const int p = pressed ? 1 : 0;
        if (native)
            wxRendererNative::Get().DrawHeaderButton(this, dc, rect, pressed ? static_cast<int>(wxCONTROL_SELECTED) : 0, arrow);
        else if (pressed)
            paintStraightGradientBox(dc, wxRect(x, 0, w, height - 1), window, window, true);
        // Must precede drawTitle, which measures the text with the current font to align it.
        if (sortKey)
            dc.SetFont(bold);
        dc.SetPen(border);
        dc.DrawLine(x + w - 1, 2, x + w - 1, height - 3);
        // Keeps a long title out of the neighbouring columns. It has to be destroyed before the
        // next column, because wxDC intersects a new clipping region with the current one.
        dc.SetClippingRegion(rect);
        drawTitle(dc, c, rect, p);
        if (sortKey)
            dc.SetFont(font);
        dc.DestroyClippingRegion();
        x += w;
    }
    if (m_resizing)
    {
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT), 1, wxPENSTYLE_SOLID));
        dc.DrawLine(m_dragX, 0, m_dragX, area.y + area.height - 1);
    }
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

// Returns the column under the point and its left edge in window coordinates, or -1 with left 0.
// With m_offsetX -30 and widths 50 and 80, x 25 lies in column 1, whose left edge is 20.
int vnReportCtrlHeaderWindow::columnAt(const wxPoint& point, int& left)
{
    vnReportCtrl& grid = *m_owner;
    int x = m_offsetX;
    for (int c = 0; c < grid.m_columns.getCount(); ++c)
    {
        const int w = grid.m_columns[c].displayWidth();
        if (wxRect(x, 0, w, grid.m_headerHeight).Contains(point))
        {
            left = x;
            return c;
        }
        x += w;
    }
    left = 0;
    return -1;
}

void vnReportCtrlHeaderWindow::OnMouseDown(wxMouseEvent& event)
{
    vnReportCtrl& grid = *m_owner;
    Lock lock(grid.m_lock);
    grid.SetFocus();
    int left = 0;
    const int column = columnAt(event.GetPosition(), left);
    if (column < 0)
        return;
    m_pressedColumn = column;
    const int w = grid.m_columns[column].displayWidth();
    // The last two pixels of a column are its resize grip: with left 20 and width 80 these are x
    // 98 and 99. A press there starts a drag instead of a click, so it never sorts.
    if (wxRect(left + w - 2, 0, 2, grid.m_headerHeight).Contains(event.GetPosition()))
    {
        m_resizing = true;
        m_dragX = event.GetPosition().x;
        SetCursor(wxCursor(wxCURSOR_SIZEWE));
        grid.m_bodyWindow->Refresh();
        grid.m_summaryWindow->Refresh();
    }
    else
        m_pressed = true;
    // With the capture, motion and the release still arrive when the pointer leaves the header.
    if (!HasCapture())
        CaptureMouse();
    Refresh();
}

void vnReportCtrlHeaderWindow::OnMouseMove(wxMouseEvent& event)
{
    vnReportCtrl& grid = *m_owner;
    Lock lock(grid.m_lock);
    const wxPoint point = event.GetPosition();
    if (m_pressedColumn < 0)
    {
        int left = 0;
        const int column = columnAt(point, left);
        if (column < 0)
        {
            if (!m_tooltip.empty())
            {
                m_tooltip.clear();
                UnsetToolTip();
            }
            return;
        }
        const vnReportCtrl::column_info& info = grid.m_columns[column];
        if (wxRect(left + info.displayWidth() - 2, 0, 2, grid.m_headerHeight).Contains(point))
        {
            SetCursor(wxCursor(wxCURSOR_SIZEWE));
            return;
        }
        SetCursor(wxNullCursor);
        // m_tooltip remembers what is set, so the tooltip is replaced only when the text changes
        // and not on every motion.
        if (info.tooltip != m_tooltip)
        {
            m_tooltip = info.tooltip;
            SetToolTip(m_tooltip);
        }
        return;
    }
    if (m_resizing)
    {
        // Only the marker position moves during a drag; the column keeps its width until the
        // button is released.
        m_dragX = point.x;
        Refresh();
        grid.m_bodyWindow->Refresh();
        grid.m_summaryWindow->Refresh();
        return;
    }
    // The pressed column's own rectangle is rebuilt here because the pointer may be anywhere
    // during a capture. Leaving it lifts the button and returning presses it again, so a release
    // outside does not sort.
    int left = m_offsetX;
    for (int c = 0; c < m_pressedColumn; ++c)
        left += grid.m_columns[c].displayWidth();
    const bool inside =
        wxRect(left, 0, grid.m_columns[m_pressedColumn].displayWidth(), grid.m_headerHeight).Contains(point);
    if (inside != m_pressed)
    {
        m_pressed = inside;
        Refresh();
    }
}

void vnReportCtrlHeaderWindow::OnMouseUp(wxMouseEvent& event)
{
    vnReportCtrl& grid = *m_owner;
    Lock lock(grid.m_lock);
    if (m_pressedColumn < 0)
        return;
    // Releasing the capture ourselves raises no capture-lost event, so the gesture state is still
    // there for the steps below.
    if (HasCapture())
        ReleaseMouse();
    const int column = m_pressedColumn;
    if (m_pressed)
    {
        m_pressed = false;
        grid.sort(column, event.ControlDown());
        grid.Refresh();
    }
    if (m_resizing)
    {
        m_resizing = false;
        SetCursor(wxNullCursor);
        int left = m_offsetX;
        for (int c = 0; c < column; ++c)
            left += grid.m_columns[c].displayWidth();
        // The pixel under the marker becomes the column's last: left 20 and marker 119 give width
        // 100. A marker left of the column would give zero or less, and 3 is used instead so the
        // column can still be grabbed.
        int width = m_dragX - left + 1;
        if (width <= 0)
            width = 3;
        vnReportCtrl::column_info& info = grid.m_columns[column];
        // Adds the difference to the width shown so far, so it has to come before the new width is
        // stored; going from 80 to 100 adds 20.
        grid.m_totalWidth += width - info.displayWidth();
        info.width = width;
        const wxString name = info.name;
        // Emitted with the grid's lock held and the new width already stored, but before
        // recalcSize().
        grid.sigColumnResized.emit(column, name, width);
        grid.recalcSize();
        grid.Refresh();
    }
    m_pressedColumn = -1;
}

// Takes the capture as already gone, so it does not release it. Clearing m_pressedColumn makes a
// later release return early, and the column keeps its old width.
void vnReportCtrlHeaderWindow::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    vnReportCtrl& grid = *m_owner;
    Lock lock(grid.m_lock);
    m_pressedColumn = -1;
    m_pressed = false;
    if (m_resizing)
    {
        m_resizing = false;
        m_dragX = -1;
        SetCursor(wxNullCursor);
        grid.m_bodyWindow->Refresh();
        grid.m_summaryWindow->Refresh();
    }
    Refresh();
}
