/*
 * Paints the body of the report grid and the summary strip under it, and turns mouse, wheel and
 * key input into calls on the grid. Rows, columns, selection and locks belong to the grid or its
 * data; these windows keep scroll offsets, and the body also keeps its tooltip and paint caches. A
 * paint takes the grid's lock first and the data's lock second, and code that needs both must keep
 * that order. Body painting also feeds back into layout: images found in cells can raise the row
 * height or change automatic column widths, which leads to another paint.
 */
#include "Gui/Controls/vnReportCtrlScrollWindow.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/listbase.h>
#include <wx/settings.h>
#include <wx/tooltip.h>

#include "Core/BitmapManager.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnReportCtrlHeaderWindow.h"

namespace
{
using Lock = std::lock_guard<std::recursive_mutex>;

// Reads two hex digits starting at `at`. Text that is too short or not hexadecimal gives 0, so a
// malformed colour still yields a usable component: "FF8000" at 2 reads "80" and gives 128.
int hexPair(const wxString& text, size_t at)
{
    unsigned long value = 0;
    if (at + 2 > text.length() || !text.Mid(at, 2).ToULong(&value, 16))
        return 0;
    return static_cast<int>(value);
}

// The x of a text of width `textWidth` in a cell of width `cellWidth` from `anchor`.
int alignedX(int align, int anchor, int cellWidth, int textWidth)
{
    // With anchor 100, cell width 80 and text width 30 the results are 102 (left), 148 (right) and
    // 124 (centre). Text wider than the cell gets an x before the anchor when right-aligned, and
    // the caller's clipping cuts it off.
    switch (align)
    {
    case vnReportCtrl::ALIGN_LEFT:
        return anchor + 2;
    case vnReportCtrl::ALIGN_RIGHT:
        return anchor + cellWidth - textWidth - 2;
    case vnReportCtrl::ALIGN_CENTER:
        return anchor + (cellWidth - textWidth - 2) / 2;
    default:
        return anchor + 2;
    }
}

// Darkens each component by 3 percent and truncates, so a white base of 255 becomes 247.
wxColour alternate(const wxColour& base)
{
    return wxColour(static_cast<unsigned char>(base.Red() * 0.97), static_cast<unsigned char>(base.Green() * 0.97),
                    static_cast<unsigned char>(base.Blue() * 0.97));
}

// Gives bookmarked rows a weight that contrasts with the grid's font whichever weight that has.
// The point size moves one step the other way, and the floor of 1 keeps it valid for tiny fonts.
wxFont flippedWeight(const wxFont& font)
{
    wxFont flipped(font);
    if (font.GetWeight() >= wxFONTWEIGHT_BOLD)
    {
        flipped.SetWeight(wxFONTWEIGHT_NORMAL);
        flipped.SetPointSize(font.GetPointSize() + 1);
    }
    else
    {
        flipped.SetWeight(wxFONTWEIGHT_BOLD);
        flipped.SetPointSize(std::max(font.GetPointSize() - 1, 1));
    }
    return flipped;
}
}

// Expects RRGGBB without a prefix. Missing digits count as 0, so "FF" gives pure red.
wxColour vnReportCtrlMarkup::parseColour(const wxString& digits)
{
    return wxColour(hexPair(digits, 0), hexPair(digits, 2), hexPair(digits, 4));
}

wxString vnReportCtrlMarkup::infinitySymbol()
{
    return wxString(wxUniChar(0x221E));
}

// clang-format off
wxBEGIN_EVENT_TABLE(vnReportCtrlScrollWindow, wxPanel)
    EVT_PAINT(vnReportCtrlScrollWindow::OnPaint)
    EVT_ERASE_BACKGROUND(vnReportCtrlScrollWindow::OnErase)
    EVT_MOTION(vnReportCtrlScrollWindow::OnMouseMove)
    EVT_LEFT_DOWN(vnReportCtrlScrollWindow::OnMouseDown)
    EVT_LEFT_DCLICK(vnReportCtrlScrollWindow::OnMouseDoubleClick)
    EVT_RIGHT_DOWN(vnReportCtrlScrollWindow::OnMouseRDown)
    EVT_CHAR(vnReportCtrlScrollWindow::OnChar)
    EVT_KEY_DOWN(vnReportCtrlScrollWindow::OnKeyDown)
    EVT_SCROLLWIN_TOP(vnReportCtrlScrollWindow::OnScroll)
    EVT_SCROLLWIN_BOTTOM(vnReportCtrlScrollWindow::OnScroll)
    EVT_SCROLLWIN_LINEUP(vnReportCtrlScrollWindow::OnScroll)
    EVT_SCROLLWIN_LINEDOWN(vnReportCtrlScrollWindow::OnScroll)
    EVT_SCROLLWIN_PAGEUP(vnReportCtrlScrollWindow::OnScroll)
    EVT_SCROLLWIN_PAGEDOWN(vnReportCtrlScrollWindow::OnScroll)
    EVT_SCROLLWIN_THUMBTRACK(vnReportCtrlScrollWindow::OnScroll)
    EVT_SCROLLWIN_THUMBRELEASE(vnReportCtrlScrollWindow::OnScroll)
    EVT_MOUSEWHEEL(vnReportCtrlScrollWindow::OnMouseWheel)
wxEND_EVENT_TABLE()
// clang-format on

vnReportCtrlScrollWindow::vnReportCtrlScrollWindow(vnReportCtrl* owner)
    : wxPanel(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS)
    , m_owner(owner)
{
    // wxAutoBufferedPaintDC requires this style, and it must be set before the first paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

// Replaces the toolkit's pixel scrolling: the request goes to the grid's own scroll, and the
// rectangle is ignored.
void vnReportCtrlScrollWindow::ScrollWindow(int dx, int dy, const wxRect*)
{
    Lock lock(m_owner->m_lock);
    m_owner->scroll(dx, dy, -1, -1);
}

// Left empty on purpose: OnPaint fills the whole client area itself, and erasing first would only
// add flicker.
void vnReportCtrlScrollWindow::OnErase(wxEraseEvent&)
{
}

// The flag picks the cache and must match the font currently set in the DC, otherwise a width of
// the wrong font is stored and returned later. OnPaint empties both caches when the grid's font
// changes.
int vnReportCtrlScrollWindow::textWidth(wxDC& dc, const wxString& text, bool bookmarkFont)
{
    // A page shows few distinct texts (counts, percentages, repeated names) and paging
    // shows them again; the toolkit lays out every text it measures, which costs as much
    // as drawing it.
    std::unordered_map<wxString, int, wxStringHash, wxStringEqual>& widths = m_textWidths[bookmarkFont ? 1 : 0];
    const auto found = widths.find(text);
    if (found != widths.end())
        return found->second;
    // Keeps memory bounded when the texts keep changing. The whole cache goes at once and refills
    // from the texts drawn next.
    if (widths.size() >= 50000)
        widths.clear();
    const int width = dc.GetTextExtent(text).x;
    widths.emplace(text, width);
    return width;
}

void vnReportCtrlScrollWindow::drawText(wxDC& dc, const wxString& text, int x, int y)
{
    // The context draws exactly what the DC would; the DC would also lay the text out a
    // second time only to widen a bounding box that nothing here reads. Several lines
    // keep the DC's own label drawing.
    wxGraphicsContext* context = dc.GetGraphicsContext();
    if (context && text.find('\n') == wxString::npos)
        context->DrawText(text, x, y);
    else
        dc.DrawText(text, x, y);
}

void vnReportCtrlScrollWindow::setTextColour(wxDC& dc, const wxColour& colour)
{
    // Every change makes the context a new font object, and nearly every cell asks for
    // the colour the previous one drew with.
    if (m_textColour.IsOk() && m_textColour == colour)
        return;
    // m_textColour has to mirror the DC's colour. Code that sets the DC's colour directly must
    // update it too, as OnPaint does at its start, or a later cell may skip a change it needs.
    dc.SetTextForeground(colour);
    m_textColour = colour;
}

// Draws one cell inside the clipping set by OnPaint. Leading tags in braces are walked first and
// may change the colour, draw images or reserve room for a symbol; the text without markup
// follows. `neededWidth` is only ever raised, and only by images, so long text does not widen a
// column.
void vnReportCtrlScrollWindow::drawCell(wxDC& dc, const wxString& text, const wxRect& cell, int align,
                                        bool bookmarkFont, int& neededWidth)
{
    vnReportCtrl& grid = *m_owner;
    const int textTop = cell.y + (grid.m_rowHeight - grid.m_rowTextHeight) / 2;
    // With an alignment outside the three known ones, only text that starts with a tag goes on;
    // its images and symbols are drawn, but its plain text is dropped further down.
    if (align != vnReportCtrl::ALIGN_LEFT && align != vnReportCtrl::ALIGN_RIGHT && align != vnReportCtrl::ALIGN_CENTER &&
        !text.StartsWith("{"))
        return;
    // Most cells are plain: they need neither the tag walk nor a copy without markup.
    if (text.find('{') == wxString::npos)
    {
        // Left alignment does not depend on the text's width, so the measurement is saved.
        if (align == vnReportCtrl::ALIGN_LEFT)
            drawText(dc, text, cell.x + 2, textTop);
        else
            drawText(dc, text, alignedX(align, cell.x, cell.width, textWidth(dc, text, bookmarkFont)), textTop);
        return;
    }
    int anchor = cell.x;
    int imagesWidth = 0;
    bool hasImages = false;
    int tallest = 0;
    // Each handled or unknown tag is cut from the front until plain text remains. An unclosed
    // brace, an IGNORE tag or an image tag ends the walk. For "{CLR:FF0000}{IMG:a,b}12" the colour
    // turns red, both images are drawn and the walk stops there.
    wxString work = text;
    while (work.StartsWith("{"))
    {
        const size_t close = work.find('}');
        if (close == wxString::npos)
            break;
        const wxString tag = work.Mid(1, close - 1);
        if (tag.StartsWith("IGNORE"))
            break;
        if (tag.StartsWith("CLR:"))
            setTextColour(dc, vnReportCtrlMarkup::parseColour(tag.Mid(4)));
        else if (tag.StartsWith("IMG:"))
        {
            // Images line up from the cell's left edge whatever the alignment, each centred
            // vertically. A name without a valid bitmap is skipped and takes no room.
            hasImages = true;
            int x = cell.x + 2;
            for (const wxString& name : wxTokenize(tag.Mid(4), ",\t", false))
            {
                const wxBitmap bitmap = BitmapManager::inst().getUserBitmap(name);
                if (!bitmap.IsOk())
                    continue;
                dc.DrawBitmap(bitmap, x, cell.y + (cell.height - bitmap.GetHeight()) / 2, true);
                x += bitmap.GetWidth();
                imagesWidth += bitmap.GetWidth();
                tallest = std::max(tallest, bitmap.GetHeight());
            }
            break;
        }
        else if (tag.StartsWith("SYM:"))
        {
            // A symbol takes the width of a "W" even when its name is not one that is drawn, so
            // the text after it starts at the same place either way.
            const int room = textWidth(dc, "W", bookmarkFont);
            if (tag.EndsWith("infinite"))
                drawText(dc, vnReportCtrlMarkup::infinitySymbol(), anchor + 2, textTop);
            anchor += room;
        }
        work = work.Mid(close + 1);
    }
    if (hasImages)
    {
        if (tallest > grid.m_rowHeight)
        {
            // Every row takes the new height; the layout for it runs after this paint.
            grid.m_rowHeight = tallest;
            grid.postRefresher();
        }
        // Two images of 16 pixels ask for 36: their widths plus 2 pixels on either side.
        neededWidth = std::max(neededWidth, imagesWidth + 4);
        // Text after the images starts behind them.
        if (align == vnReportCtrl::ALIGN_LEFT)
            anchor += imagesWidth;
    }
    const wxString shown = vnReportCtrl::removeFmt(text);
    if (shown.empty())
        return;
    if (align != vnReportCtrl::ALIGN_LEFT && align != vnReportCtrl::ALIGN_RIGHT && align != vnReportCtrl::ALIGN_CENTER)
        return;
    const int width = align == vnReportCtrl::ALIGN_LEFT ? 0 : textWidth(dc, shown, bookmarkFont);
    drawText(dc, shown, alignedX(align, anchor, cell.width, width), textTop);
}

// Draws the message for a grid that is filling or has no rows, wrapped at spaces. One leading tag
// is removed, and it sets the colour if it is a CLR tag. The DC's colour is set directly here,
// which is harmless because no cell is drawn after it in the same paint.
void vnReportCtrlScrollWindow::drawEmptyText(wxDC& dc, int width)
{
    wxString text = m_owner->m_emptyText;
    if (text.empty())
        return;
    if (text.StartsWith("{"))
    {
        const size_t close = text.find('}');
        if (close != wxString::npos)
        {
            const wxString tag = text.Mid(1, close - 1);
            if (tag.StartsWith("CLR:"))
                dc.SetTextForeground(vnReportCtrlMarkup::parseColour(tag.Mid(4)));
            text = text.Mid(close + 1);
        }
    }
    // The window's width less 2 pixels on either side.
    const int room = width - 4;
    int y = 2;
    wxString line;
    auto flush = [&]() {
        if (line.empty())
            return;
        dc.DrawText(line, m_offsetX + 2, y);
        y += dc.GetTextExtent(line).y + 2;
        line.clear();
    };
    for (const wxString& word : wxTokenize(text, " ", false))
    {
        const wxString candidate = line.empty() ? word : line + " " + word;
        // A word that no longer fits starts a new line: with room for 100, a line of 60 that would
        // grow to 105 is drawn first. A single word wider than the room is not split, since an
        // empty line accepts any word.
        if (!line.empty() && dc.GetTextExtent(candidate).x > room)
        {
            flush();
            line = word;
        }
        else
            line = candidate;
    }
    flush();
}

void vnReportCtrlScrollWindow::OnPaint(wxPaintEvent&)
{
    vnReportCtrl& grid = *m_owner;
    Lock lock(grid.m_lock);
    Lock dataLock(grid.m_data.m_lock);
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const wxRect area(0, 0, size.x, size.y);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour windowText = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const wxPen gridPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), 1, wxPENSTYLE_SOLID);
    const wxBrush alternateBrush(alternate(window));
    const wxColour highlight = vnReportCtrl::getRowHighlightColor();
    const wxFont font = grid.GetFont();
    dc.SetFont(font);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(window));
    dc.DrawRectangle(area);
    dc.SetTextForeground(windowText);
    m_textColour = windowText;
    // Widths measured with the old font would misplace right-aligned and centred text. One font is
    // enough to check both caches, because the bookmark font is derived from it.
    if (!m_widthsFont.IsOk() || m_widthsFont != font)
    {
        m_textWidths[0].clear();
        m_textWidths[1].clear();
        m_widthsFont = font;
    }
    // Clipping through the context's saved state: the DC's own clipping ends each cell
    // by clipping to the whole window again and making new pen and brush objects.
    wxGraphicsContext* context = dc.GetGraphicsContext();
    // The pen and brush the DC holds, so that a cell sets only what differs.
    bool gridPenSet = false;
    // Matches the brush set for the background above. It must change together with the DC's brush,
    // or fillCell would skip a brush it needs.
    wxColour brushColour = window;

    Array<vnReportCtrlData::row_info>& rows = grid.m_data.m_rows;
    const int rowCount = rows.getCount();
    if (grid.m_populating)
        drawEmptyText(dc, size.x);
    else
    {
        // A single row with its own colour turns the stripes off for the whole grid, even if that
        // row is hidden or scrolled away.
        bool alternating = grid.m_alternatingColours;
        for (int i = 0; i < rowCount && alternating; ++i)
            if (rows[i].rowColour.IsOk())
                alternating = false;

        const int columnCount = grid.m_columns.getCount();
        Array<int> needed;
        needed.allocate(columnCount, std::max(columnCount, 10));
        const wxFont bookmarkFont = flippedWeight(font);
        int y = m_offsetY;
        int shownIndex = 0;
        int first = 0;
        // Without hidden rows every row above the window takes one row height, so the
        // first visible row is known without walking the ones above it.
        if (grid.m_hiddenRows == 0 && grid.m_rowHeight > 0 && y < 0)
        {
            // With an offset of -105 and rows of 20 pixels, 5 rows are skipped and y becomes -5,
            // so row 5 is drawn partly cut off at the top. shownIndex starts at 5 too, which keeps
            // the stripes on the same rows while scrolling.
            first = std::min(-y / grid.m_rowHeight, rowCount);
            y += first * grid.m_rowHeight;
            shownIndex = first;
        }
        for (int r = first; r < rowCount && y < size.y; ++r)
        {
            vnReportCtrlData::row_info& row = rows[r];
            if (!row.shown)
                continue;
            const int rowHeight = grid.m_rowHeight;
            // Rows off the window are only counted: the walk from the first row places
            // the visible ones, and drawing nothing else keeps the last page cheap.
            if (y + rowHeight <= 0 || y >= size.y)
            {
                y += rowHeight;
                ++shownIndex;
                continue;
            }
            // The highlight wins over the row's own colour, and that over the stripe. Stripes go
            // by the count of shown rows, so hidden rows do not put two equal stripes next to each
            // other.
            const bool highlighted = grid.isRowActive(r);
            wxColour fill;
            if (highlighted)
                fill = highlight;
            else if (row.rowColour.IsOk())
                fill = row.rowColour;
            else if (alternating && shownIndex % 2 == 0)
                fill = alternateBrush.GetColour();
            if (row.bookmarked)
                dc.SetFont(bookmarkFont);
            int x = m_offsetX;
            for (int c = 0; c < columnCount; ++c)
            {
                const vnReportCtrl::column_info& column = grid.m_columns[c];
                const int cw = column.displayWidth();
                const wxRect cell(x, y, cw, rowHeight);
                // Advanced before the visibility test, so that a column left of the window still
                // moves the ones after it.
                x += cw;
                if (!cell.Intersects(area))
                    continue;
                auto fillCell = [&](const wxColour& colour) {
                    // DrawRectangle outlines with the current pen; a grid pen left from the
                    // previous cell would frame the fill.
                    if (gridPenSet)
                    {
                        dc.SetPen(*wxTRANSPARENT_PEN);
                        gridPenSet = false;
                    }
                    if (brushColour != colour)
                    {
                        dc.SetBrush(wxBrush(colour));
                        brushColour = colour;
                    }
                    dc.DrawRectangle(cell);
                };
                if (fill.IsOk())
                    fillCell(fill);
                if (grid.m_drawGridLines)
                {
                    if (!gridPenSet)
                    {
                        dc.SetPen(gridPen);
                        gridPenSet = true;
                    }
                    const int bottom = cell.y + rowHeight - 1;
                    const int right = cell.x + cw - 1;
                    if (context)
                    {
                        // One stroke for both lines: they meet only in the corner pixel,
                        // which either of them covers completely.
                        wxGraphicsPath lines = context->CreatePath();
                        lines.MoveToPoint(cell.x, bottom);
                        lines.AddLineToPoint(cell.x + cw, bottom);
                        lines.MoveToPoint(right, cell.y);
                        lines.AddLineToPoint(right, cell.y + rowHeight);
                        context->StrokePath(lines);
                    }
                    else
                    {
                        dc.DrawLine(cell.x, bottom, cell.x + cw, bottom);
                        dc.DrawLine(right, cell.y, right, cell.y + rowHeight);
                    }
                }
                if (context)
                {
                    context->PushState();
                    context->Clip(cell.x, cell.y, cell.width, cell.height);
                }
                else
                    dc.SetClippingRegion(cell);
                // A CLR tag in the previous cell may have changed the colour, and it must not
                // carry over.
                setTextColour(dc, windowText);
                // These fills come after the grid lines and cover them in that cell. If several
                // entries name the same cell, the last one is what shows.
                for (const vnReportCtrlData::cell_background& background : grid.m_data.m_cellBackgrounds)
                {
                    if (background.rowId != row.id || background.column != c)
                        continue;
                    fillCell(background.colour);
                }
                if (c < row.texts.getCount() && !row.texts[c].empty())
                {
                    // Starts from what earlier rows asked for, so the result is the widest request
                    // among the cells painted, raised to the column's minimum.
                    int want = needed[c];
                    drawCell(dc, row.texts[c], cell, column.align, row.bookmarked, want);
                    if (column.autoWidth && want > 0)
                        needed[c] = std::max(want, column.minWidth);
                }
                if (context)
                    context->PopState();
                else
                    dc.DestroyClippingRegion();
            }
            if (row.bookmarked)
                dc.SetFont(font);
            // Read again instead of using rowHeight, because a tall image in this row may just
            // have raised it.
            y += grid.m_rowHeight;
            ++shownIndex;
        }

        bool widened = false;
        for (int c = 0; c < columnCount; ++c)
        {
            vnReportCtrl::column_info& column = grid.m_columns[c];
            if (!column.autoWidth || needed[c] == 0)
                continue;
            // Small differences are ignored, so they cause no relayout. A width of 60 stays when
            // 64 is needed; when 36 is needed, the column and the total both shrink by 24, and the
            // next paint finds no difference if the same cells are shown.
            if (std::abs(needed[c] - column.width) >= 7)
            {
                grid.m_totalWidth += needed[c] - column.width;
                column.width = needed[c];
                widened = true;
            }
        }
        if (widened)
        {
            grid.recalcSize();
            grid.Refresh();
        }
        if (rowCount == 0)
            drawEmptyText(dc, size.x);
    }

    // While the header drags a column edge, the body and the summary each draw their part of one
    // vertical line at the header's x.
    if (grid.m_headerWindow->m_resizing)
    {
        dc.SetPen(wxPen(windowText, 1, wxPENSTYLE_SOLID));
        dc.DrawLine(grid.m_headerWindow->m_dragX, 0, grid.m_headerWindow->m_dragX, size.y);
    }
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

// Returns the row index under the point, or -1. `columnsOnly` limits the hit to the width of the
// columns, as tooltips need; clicks pass false, so the empty space to the right of the last column
// still selects a row.
int vnReportCtrlScrollWindow::hitRow(const wxPoint& point, bool columnsOnly)
{
    vnReportCtrl& grid = *m_owner;
    Lock dataLock(grid.m_data.m_lock);
    if (point.x < 0 || (columnsOnly ? point.x >= grid.m_totalWidth : point.x >= GetClientSize().x))
        return -1;
    const int rowHeight = grid.m_rowHeight;
    // Guards the division, and rejects points above the first row: -5 / 20 truncates to 0 and
    // would otherwise hit row 0.
    if (rowHeight <= 0 || point.y < m_offsetY)
        return -1;
    const int wanted = (point.y - m_offsetY) / rowHeight;
    const Array<vnReportCtrlData::row_info>& rows = grid.m_data.m_rows;
    if (grid.m_hiddenRows == 0)
        return wanted < rows.getCount() ? wanted : -1;
    // `wanted` counts shown rows only, so hidden rows have to be skipped to turn it into an index.
    int shown = 0;
    for (int r = 0; r < rows.getCount(); ++r)
    {
        if (!rows[r].shown)
            continue;
        if (shown == wanted)
            return r;
        ++shown;
    }
    return -1;
}

// Ranges include their left edge and exclude the right one, so a border belongs to one column and
// a column of zero width is never hit. Past the last column the result is -1.
int vnReportCtrlScrollWindow::hitColumn(const wxPoint& point)
{
    vnReportCtrl& grid = *m_owner;
    int x = m_offsetX;
    for (int c = 0; c < grid.m_columns.getCount(); ++c)
    {
        const int w = grid.m_columns[c].displayWidth();
        if (point.x >= x && point.x < x + w)
            return c;
        x += w;
    }
    return -1;
}

void vnReportCtrlScrollWindow::OnMouseMove(wxMouseEvent& event)
{
    vnReportCtrl& grid = *m_owner;
    Lock lock(grid.m_lock);
    const int row = hitRow(event.GetPosition(), true);
    const int column = hitColumn(event.GetPosition());
    if (row < 0 || column < 0)
        return;
    const wxString tip = grid.m_data.getTooltip(row, column);
    // The toolkit is called only when the text changes. Outside the cells the handler returns
    // earlier and the last tooltip stays set.
    if (tip == m_tooltip)
        return;
    m_tooltip = tip;
    // The delay is a toolkit-wide setting, not one of this window.
    wxToolTip::SetDelay(2000);
    if (tip.empty())
        UnsetToolTip();
    else
        SetToolTip(tip);
}

void vnReportCtrlScrollWindow::OnMouseDown(wxMouseEvent& event)
{
    vnReportCtrl& grid = *m_owner;
    Lock lock(grid.m_lock);
    grid.SetFocus();
    // Emitted before the checks, so listeners also hear of presses outside the rows, during
    // filling or with highlighting off. They run while the grid's lock is held.
    grid.sigMouseDown.emit(event.GetPosition());
    if (!grid.m_rowHighlight || grid.m_populating)
        return;
    const int row = hitRow(event.GetPosition(), false);
    if (row < 0)
        return;
    // Copied now because the setActiveRow calls below may change the grid's active row, while the
    // range must start from the old one.
    const int active = grid.m_activeRow;
    // With single selection, a press on the active row either clears it or is only reported,
    // depending on the toggle setting.
    if (grid.isRowActive(row) && !grid.m_multiHighlight)
    {
        if (grid.m_toggleActiveRow)
        {
            grid.setActiveRow(-1, false, false, false);
            grid.Refresh();
        }
        else
            grid.sigActiveRowClicked.emit(row);
        return;
    }
    const bool command = event.ControlDown();
    const bool shift = event.ShiftDown();
    // Visits the rows after `from` up to and including the clicked one, in either direction: from
    // 2 to 5 it takes 3, 4, 5, and from 5 to 2 it takes 4, 3, 2. Only the clicked row gets true as
    // second argument. `from` must differ from `row`, otherwise the loop steps past its end
    // condition and does not stop there.
    auto walk = [&](int from) {
        grid.m_rangeSelecting = true;
        const int step = row >= from ? 1 : -1;
        for (int r = from + step;; r += step)
        {
            grid.setActiveRow(r, r == row, true, false);
            if (r == row)
                break;
        }
        grid.m_rangeSelecting = false;
    };
    if (shift)
    {
        // Without an active row the range starts at the top.
        const int from = active >= 0 ? active : 0;
        // Without Ctrl the call for the old active row passes false as third argument, like a
        // plain click, before the range is walked; with Ctrl this step is left out.
        if (!command && active >= 0)
            grid.setActiveRow(active, true, false, false);
        if (active < 0)
            grid.setActiveRow(0, row == 0, true, false);
        if (from != row)
            walk(from);
    }
    else if (command)
        grid.setActiveRow(row, true, true, false);
    else
        grid.setActiveRow(row, true, false, false);
    grid.Refresh();
}

void vnReportCtrlScrollWindow::OnMouseRDown(wxMouseEvent& event)
{
    vnReportCtrl& grid = *m_owner;
    int row = -1;
    {
        Lock lock(grid.m_lock);
        grid.SetFocus();
        if (!grid.m_rowHighlight || grid.m_populating)
            return;
        row = hitRow(event.GetPosition(), false);
        // A press on a row that is already active leaves the selection alone, so a handler can act
        // on all the selected rows.
        if (row >= 0 && !grid.isRowActive(row))
            grid.setActiveRow(row, true, grid.m_multiHighlight && event.ControlDown(), false);
    }
    // Sent after the lock's block has ended, so a handler that opens a menu or takes its time does
    // not hold up other threads waiting for the grid. The index is -1 when no row was hit.
    wxListEvent list(wxEVT_LIST_ITEM_RIGHT_CLICK, grid.GetId());
    list.SetEventObject(&grid);
    list.SetIndex(row);
    // An exception from a handler is logged and stops here instead of travelling up into the
    // toolkit's event loop.
    try
    {
        grid.GetEventHandler()->ProcessEvent(list);
    }
    catch (...)
    {
        logMessage("vnReportCtrlScrollWindow::OnMouseRDown", "Error: Exception");
    }
}

// The toolkit delivers the second press of a double click here instead of to OnMouseDown, so it
// does not toggle the row once more.
void vnReportCtrlScrollWindow::OnMouseDoubleClick(wxMouseEvent& event)
{
    vnReportCtrl& grid = *m_owner;
    Lock lock(grid.m_lock);
    if (!grid.m_rowHighlight || grid.m_populating)
        return;
    const int row = hitRow(event.GetPosition(), false);
    if (row >= 0)
        grid.simMouseDoubleClick(row);
}

// Keys and scroll events are handled by the grid; these handlers only take its lock around the
// call.
void vnReportCtrlScrollWindow::OnChar(wxKeyEvent& event)
{
    Lock lock(m_owner->m_lock);
    m_owner->onChar(event);
}

void vnReportCtrlScrollWindow::OnKeyDown(wxKeyEvent& event)
{
    Lock lock(m_owner->m_lock);
    m_owner->onKeyDown(event);
}

void vnReportCtrlScrollWindow::OnScroll(wxScrollWinEvent& event)
{
    Lock lock(m_owner->m_lock);
    m_owner->OnScroll(event);
}

void vnReportCtrlScrollWindow::OnMouseWheel(wxMouseEvent& event)
{
    Lock lock(m_owner->m_lock);
    // The fallback keeps the division below from dividing by zero when the event carries no delta.
    const int delta = event.GetWheelDelta() != 0 ? event.GetWheelDelta() : 120;
    // One notch moves by 3. Turning the wheel away from the user gives a positive rotation, hence
    // the minus sign: 120 / 120 becomes -3, towards the top.
    m_owner->scroll(0, -3 * (event.GetWheelRotation() / delta), -1, -1);
}

// ---- Summary ------------------------------------------------------------------------

// clang-format off
wxBEGIN_EVENT_TABLE(vnReportCtrlSummaryWindow, wxPanel)
    EVT_PAINT(vnReportCtrlSummaryWindow::OnPaint)
    EVT_ERASE_BACKGROUND(vnReportCtrlSummaryWindow::OnErase)
    EVT_CHAR(vnReportCtrlSummaryWindow::OnChar)
wxEND_EVENT_TABLE()
// clang-format on

vnReportCtrlSummaryWindow::vnReportCtrlSummaryWindow(vnReportCtrl* owner)
    : wxPanel(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0)
    , m_owner(owner)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

void vnReportCtrlSummaryWindow::OnErase(wxEraseEvent&)
{
}

void vnReportCtrlSummaryWindow::OnChar(wxKeyEvent& event)
{
    Lock lock(m_owner->m_lock);
    m_owner->onChar(event);
}

// Draws one total per column in bold, one row high, using the same column widths as the body. It
// measures and draws through the DC directly and shares none of the body's caches.
void vnReportCtrlSummaryWindow::OnPaint(wxPaintEvent&)
{
    vnReportCtrl& grid = *m_owner;
    Lock lock(grid.m_lock);
    Lock dataLock(grid.m_data.m_lock);
    wxAutoBufferedPaintDC dc(this);
    // Tested only after the paint DC exists: on Windows a paint handler that creates none leaves
    // the area invalid, and paint events keep coming.
    if (grid.m_populating || !grid.m_data.m_hasSummary || grid.m_data.m_rows.getCount() == 0)
        return;
    const wxSize size = GetClientSize();
    const wxColour windowText = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    wxFont font = GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    dc.SetFont(font);
    const wxPen gridPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), 1, wxPENSTYLE_SOLID);
    const int height = grid.m_rowHeight;
    int x = m_offsetX;
    for (int c = 0; c < grid.m_columns.getCount(); ++c)
    {
        const vnReportCtrl::column_info& column = grid.m_columns[c];
        const int w = column.displayWidth();
        dc.SetPen(gridPen);
        // The line along the top separates the totals from the rows and is drawn even when grid
        // lines are off.
        dc.DrawLine(x, 0, x + w, 0);
        if (grid.m_drawGridLines)
            dc.DrawLine(x + w - 1, 0, x + w - 1, height);
        // Keeps a long total from running into the next column; it must be removed before the next
        // column's lines are drawn.
        dc.SetClippingRegion(x, 0, w, height);
        dc.SetTextForeground(windowText);
        const wxString text = grid.m_data.getDataSummary(c);
        if (!text.empty())
        {
            int anchor = x;
            wxString work = text;
            // The same walk over leading tags as in the body's cells, but only colours and symbols
            // have an effect here; other closed tags are skipped.
            while (work.StartsWith("{"))
            {
                const size_t close = work.find('}');
                if (close == wxString::npos)
                    break;
                const wxString tag = work.Mid(1, close - 1);
                if (tag.StartsWith("CLR:"))
                    dc.SetTextForeground(vnReportCtrlMarkup::parseColour(tag.Mid(4)));
                else if (tag.StartsWith("SYM:"))
                {
                    const int room = dc.GetTextExtent("W").x;
                    if (tag.EndsWith("infinite"))
                        dc.DrawText(vnReportCtrlMarkup::infinitySymbol(), anchor + 2, 2);
                    anchor += room;
                }
                work = work.Mid(close + 1);
            }
            const wxString shown = vnReportCtrl::removeFmt(text);
            const int tw = dc.GetTextExtent(shown).x;
            // Gives the same positions as alignedX, so totals stand exactly under their cells: at
            // x 100 with width 80 and text width 30, right alignment gives 148 and centring 124.
            // An unknown alignment draws no text.
            const int room = w - 2;
            if (column.align == vnReportCtrl::ALIGN_LEFT)
                dc.DrawText(shown, anchor + 2, 2);
            else if (column.align == vnReportCtrl::ALIGN_RIGHT)
                dc.DrawText(shown, anchor + room - tw, 2);
            else if (column.align == vnReportCtrl::ALIGN_CENTER)
                dc.DrawText(shown, anchor + (room - tw) / 2, 2);
        }
        dc.DestroyClippingRegion();
        x += w;
    }
    if (grid.m_headerWindow->m_resizing)
    {
        dc.SetPen(wxPen(windowText, 1, wxPENSTYLE_SOLID));
        dc.DrawLine(grid.m_headerWindow->m_dragX, 0, grid.m_headerWindow->m_dragX, size.y);
    }
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}
