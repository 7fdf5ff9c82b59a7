/*
 * Draws a live sample of the edited group, centred on a tiled background, and keeps its window
 * sized to fit. A change signal from the editor leads to groupChanged, which measures the group,
 * resizes the window if needed and asks for a repaint; painting then measures again and draws.
 * Measuring and drawing share calculateSizes, whose flat arrays are walked with one running index
 * over all lines. The margins and gaps used in drawing must therefore match those used in
 * measuring, or items would drift out of the group's panel.
 */
#include "Gui/HudEditor/vnGroupEditorDisplay.h"

#include <algorithm>
#include <memory>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include "Core/BitmapManager.h"
#include "Core/FontManager.h"
#include "Core/Settings/HudOptions.h"
#include "Gui/Controls/vnScrollContainer.h"
#include "Gui/HudEditor/vnGroupEditor.h"
#include "Gui/HudEditor/vnGroupEditorStatSample.h"

namespace
{
// The minimum size is written into the record itself, so a point size of 3 becomes 5 in the edited
// group as soon as the item is measured or painted.
wxFont recordFont(LayoutManager::group_item_info& record)
{
    if (record.font.pointSize <= 4)
        record.font.pointSize = 5;
    return FontManager::inst().getFont(record.font.pointSize, record.font.family, record.font.style,
                                       record.font.weight, record.font.underlined, record.font.faceName);
}

wxString textOf(const vnGroupEditorEntry& item)
{
    wxString text = item.getRecord().name;
    // The marker is five characters long, so "_TXT:Hello" is shown as "Hello". A name without it
    // is shown unchanged.
    if (text.StartsWith("_TXT:"))
        text = text.Mid(5);
    return text;
}
} // namespace

// Returns the space an item needs, including a margin of 2 pixels on each side that
// vnGroupEditorPaintActual leaves free. It selects the item's font into dc, so a caller must set
// its own font again before it measures or draws other text.
wxSize vnGroupEditorActualSize(vnGroupEditorEntry& item, wxDC& dc)
{
    LayoutManager::group_item_info& record = item.record();
    switch (item.getKind())
    {
    case vnGroupEditorEntry::KIND_HORZ_LINE:
        // The width of -1 stands for the full width of the group, which is not known until all
        // items are measured; paintAll puts the real width in.
        return wxSize(-1, 5);
    case vnGroupEditorEntry::KIND_NOTES:
    {
        wxBitmap icon = BitmapManager::inst().getBitmap("Hud/notes-n.png");
        // Without the icon a square of 20 pixels is still reserved, although painting then draws
        // nothing in it.
        return icon.IsOk() ? wxSize(icon.GetWidth() + 4, icon.GetHeight() + 4) : wxSize(20, 20);
    }
    case vnGroupEditorEntry::KIND_STAT:
    case vnGroupEditorEntry::KIND_TEXT:
    {
        wxFont font = recordFont(record);
        if (!font.IsOk())
            return wxSize(0, 0);
        dc.SetFont(font);
        // For a stat this text must match the prefix, value, count and suffix that are painted one
        // after another, or the drawn item would not fit its measured width.
        wxString text = item.getKind() == vnGroupEditorEntry::KIND_STAT ? vnStatSampleText(item.sample, record)
                                                                         : textOf(item);
        wxSize extent = dc.GetTextExtent(text);
        // An empty string has no height of its own, so the font's character height keeps the row
        // from collapsing. A text of 40 by 13 pixels gives an item of 44 by 17.
        if (text.empty())
            extent.y = dc.GetCharHeight();
        return wxSize(extent.x + 4, extent.y + 4);
    }
    }
    return wxSize(0, 0);
}

void vnGroupEditorPaintActual(vnGroupEditorEntry& item, wxDC& dc, const wxRect& rect)
{
    LayoutManager::group_item_info& record = item.record();
    const wxColour fore = record.colorFore.IsOk() ? record.colorFore : *wxWHITE;
    switch (item.getKind())
    {
    case vnGroupEditorEntry::KIND_HORZ_LINE:
        dc.SetPen(wxPen(fore));
        // The line runs through the middle of the row: in a row 17 pixels high it lies 8 pixels
        // below the top.
        dc.DrawLine(rect.x, rect.y + rect.height / 2, rect.x + rect.width, rect.y + rect.height / 2);
        return;
    case vnGroupEditorEntry::KIND_NOTES:
    {
        wxBitmap icon = BitmapManager::inst().getBitmap("Hud/notes-n.png");
        if (icon.IsOk())
            dc.DrawBitmap(icon, rect.x + 2, rect.y + 2, true);
        return;
    }
    case vnGroupEditorEntry::KIND_STAT:
    case vnGroupEditorEntry::KIND_TEXT:
        break;
    }
    dc.SetFont(recordFont(record));
    if (record.colorBack.IsOk())
        dc.SetTextBackground(record.colorBack);
    dc.SetBackgroundMode(record.transBack ? wxBRUSHSTYLE_TRANSPARENT : wxBRUSHSTYLE_SOLID);
    int x = rect.x + 2;
    const int y = rect.y + 2;
    // Draws one piece of text and moves x past it, so that the next piece follows directly. An
    // empty piece takes no room, and an invalid colour falls back to the item's foreground.
    auto draw = [&](const wxString& text, const wxColour& colour) {
        if (text.empty())
            return;
        dc.SetTextForeground(colour.IsOk() ? colour : fore);
        dc.DrawText(text, x, y);
        x += dc.GetTextExtent(text).x;
    };
    if (item.getKind() == vnGroupEditorEntry::KIND_TEXT)
    {
        draw(textOf(item), fore);
        return;
    }
    // A stat is drawn in three pieces because the prefix and suffix may have colours of their own.
    draw(record.prefix, record.prefixColor);
    draw(vnStatSampleValuePart(item.sample, record) + vnStatSampleCountPart(item.sample, record), fore);
    draw(record.suffix, record.suffixColor);
}

vnGroupEditorDisplay::vnGroupEditorDisplay(wxWindow* parent, wxWindowID id, vnGroupEditor* editor,
                                           const wxString& name)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxFULL_REPAINT_ON_RESIZE, name)
    , m_editor(editor)
{
    // wxAutoBufferedPaintDC requires this style. It also stops the system from erasing the
    // background before each paint, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &vnGroupEditorDisplay::winPaint, this);
    if (editor)
        m_slots.addSlot(editor->sigChanged.connect(
            new Slot_0_MemFunc<vnGroupEditorDisplay>(&editor->sigChanged, this, &vnGroupEditorDisplay::groupChanged)));
    // Loaded once and kept for later paints; if it is not valid, paintAll fills the background
    // with a gradient.
    m_tile = BitmapManager::inst().getBitmap("Hud/felt.png");
}

vnGroupEditorDisplay::~vnGroupEditorDisplay()
{
    // The slot in the editor's signal points at this window, and the editor may live longer than
    // the window does.
    m_slots.disconnectAll();
}

// Fills sizes and spans with one entry per item, line after line, so the arrays must be empty on
// entry. columnWidths gets entries only for a grid group, and paintAll takes an empty array to
// mean the plain layout.
void vnGroupEditorDisplay::calculateSizes(wxDC& dc, wxRect& groupRect, Array<wxSize>& sizes, Array<int>& columnWidths,
                                          Array<int>& spans)
{
    const LayoutManager::group_info& group = m_editor->group;
    const int pad = group.padding;
    dc.SetFont(GetFont());
    wxSize sep = dc.GetTextExtent(group.separator);
    // Without a separator the character height still serves as the minimum row height, so a line
    // that has no items keeps its place.
    if (group.separator.empty())
        sep.y = dc.GetCharHeight();
    const int sw = group.separator.empty() ? 0 : sep.x;
    const int sh = sep.y;
    int width = 0, height = 0;
    for (const auto& line : m_editor->model.lines)
    {
        int w = 0, h = 0;
        for (size_t j = 0; j < line.items.size(); ++j)
        {
            wxSize size = vnGroupEditorActualSize(*line.items[j], dc);
            sizes.add(size);
            int span = line.items[j]->getRecord().gridSpan;
            // A span of 0 counts as one column. A span of -1 marks an item that takes the full
            // width and has no part in setting column widths.
            spans.add(span == 0 ? 1 : span);
            // Each item after the first is preceded by padding, separator and padding. With items
            // of 30 and 40 pixels, a separator of 5 and a padding of 1, the line is 30 + 7 + 40 =
            // 77 wide.
            w += size.x + (j > 0 ? sw + 2 * pad : 0);
            h = std::max(h, size.y + pad);
        }
        height += std::max(h, sh + pad);
        width = std::max(width, w);
    }
    if (group.type == LayoutManager::GROUP_GRID)
    {
        int columns = 0;
        int k = 0;
        for (const auto& line : m_editor->model.lines)
        {
            int sum = 0;
            // The widest line sets the number of columns: a line with spans 1 and 3 needs four. An
            // item with span -1 counts as one here.
            for (size_t j = 0; j < line.items.size(); ++j, ++k)
                sum += spans[k] < 2 ? 1 : spans[k];
            columns = std::max(columns, sum);
        }
        for (int c = 0; c < columns; ++c)
            columnWidths.add(0);
        // Items of one column set the widths in the first pass. Spanning items come second,
        // because what they lack can be worked out only once those widths are known.
        for (int pass = 0; pass < 2; ++pass)
        {
            k = 0;
            for (const auto& line : m_editor->model.lines)
            {
                int position = 0;
                for (size_t j = 0; j < line.items.size(); ++j, ++k)
                {
                    const int span = spans[k];
                    // The loop header still advances k here, so the index stays in step with sizes
                    // and spans.
                    if (span == -1)
                        continue;
                    if (pass == 0 && span == 1 && position < columns)
                        columnWidths[position] = std::max(columnWidths[position], sizes[k].x);
                    if (pass == 1 && span >= 2)
                    {
                        int sum = 0, last = position;
                        for (int c = position; c < position + span && c < columns; ++c)
                        {
                            sum += columnWidths[c];
                            last = c;
                        }
                        // The last column covered takes up the whole shortfall. If a 70 pixel item
                        // spans columns of 20 and 30, the second one grows to 50.
                        if (sum < sizes[k].x && last < columns)
                            columnWidths[last] += sizes[k].x - sum;
                    }
                    position += span < 1 ? 1 : span;
                }
            }
        }
        // In a grid the column widths replace the line widths found above. Columns of 20 and 50
        // with gaps of 7 give 77.
        width = 0;
        for (int c = 0; c < columns; ++c)
            width += columnWidths[c];
        if (columns > 0)
            width += (columns - 1) * (sw + 2 * pad);
    }
    // Each row was counted with padding below it, and the last row does not need it.
    groupRect = wxRect(0, 0, width, height - pad);
}

void vnGroupEditorDisplay::groupChanged()
{
    // Measuring happens outside a paint event here, so a client DC supplies the text sizes.
    wxClientDC dc(this);
    wxRect rect;
    Array<wxSize> sizes;
    Array<int> columns, spans;
    calculateSizes(dc, rect, sizes, columns, spans);
    // Leaves 15 pixels of background on each side of the group.
    wxSize size(rect.width + 30, rect.height + 30);
    // The window and its scroll container are updated only when the size differs. The repaint
    // below is needed either way, because a new colour, for example, changes no size.
    if (size != lastSize)
    {
        lastSize = size;
        SetSize(size);
        SetMinSize(size);
        if (auto* container = dynamic_cast<vnScrollContainer*>(GetParent()))
            container->setControl(this);
    }
    Refresh();
}

void vnGroupEditorDisplay::paintAll(wxDC& dc, const wxSize& size)
{
    const int W = size.x, H = size.y;
    wxRect rect;
    Array<wxSize> sizes;
    Array<int> columns, spans;
    calculateSizes(dc, rect, sizes, columns, spans);
    const LayoutManager::group_info& group = m_editor->group;
    const int pad = group.padding;
    // Centres the group: in a window 200 pixels wide, a group of 140 starts at 30.
    const int left = (W - rect.width) / 2, top = (H - rect.height) / 2;

    if (m_tile.IsOk())
    {
        for (int y = 0; y < H; y += m_tile.GetHeight())
            for (int x = 0; x < W; x += m_tile.GetWidth())
                dc.DrawBitmap(m_tile, x, y, false);
    }
    else
        dc.GradientFillConcentric(wxRect(0, 0, W, H), wxColour(15, 135, 18), wxColour(13, 15, 18), wxPoint(W / 2, H / 2));

    // The group's panel at its opacity, drawn straight onto the target with an alpha colour.
    if (W > 0 && H > 0 && group.translucency < 100)
    {
        // wxGraphicsContext has to be created from a concrete DC type, and the buffered paint DC
        // may be a window DC or a memory DC depending on the platform. For another type gc stays
        // null and the panel is left out. The context is released before the items are drawn, so
        // they end up on top.
        std::unique_ptr<wxGraphicsContext> gc;
        if (auto* window = dynamic_cast<wxWindowDC*>(&dc))
            gc.reset(wxGraphicsContext::Create(*window));
        else if (auto* memory = dynamic_cast<wxMemoryDC*>(&dc))
            gc.reset(wxGraphicsContext::Create(*memory));
        if (gc)
        {
            const wxColour back = group.colorBack.IsOk() ? group.colorBack : *wxBLACK;
            // A translucency of 25 gives 255 * 75 / 100 = 191. The clamp keeps values outside 0 to
            // 100 from wrapping around in the byte.
            const unsigned char opacity =
                static_cast<unsigned char>(255 * (100 - std::clamp(group.translucency, 0, 100)) / 100);
            const wxColour shade(back.Red(), back.Green(), back.Blue(), opacity);
            gc->SetPen(wxPen(shade, 1));
            gc->SetBrush(wxBrush(shade));
            gc->DrawRoundedRectangle(left - 1, top - 1, rect.width + 2, rect.height + 2, 3.0);
        }
    }

    // Measuring has left the font of an item selected, so the panel's own font must be set again
    // before the separator is measured.
    dc.SetFont(GetFont());
    const int sw = group.separator.empty() ? 0 : dc.GetTextExtent(group.separator).x;
    const int sh = group.separator.empty() ? dc.GetCharHeight() : dc.GetTextExtent(group.separator).y;
    int y = top;
    // Runs on across the lines and is not reset, because sizes and spans are flat arrays.
    int k = 0;
    for (const auto& line : m_editor->model.lines)
    {
        int rh = 0;
        // The row height must be known before the first item is drawn, since each item is given
        // the full height. This looks ahead without moving k.
        for (size_t j = 0; j < line.items.size(); ++j)
            rh = std::max(rh, sizes[k + static_cast<int>(j)].y + pad);
        int x = left;
        int column = 0;
        for (size_t j = 0; j < line.items.size(); ++j, ++k)
        {
            vnGroupEditorEntry& item = *line.items[j];
            const int iw = sizes[k].x == -1 ? rect.width : sizes[k].x;
            // With no columns the items sit side by side at their own widths, so alignment within
            // a cell does not apply.
            if (columns.isEmpty())
            {
                vnGroupEditorPaintActual(item, dc, wxRect(x, y, iw, rh));
                x += iw;
            }
            else
            {
                const int span = spans[k];
                int cw = span == -1 ? rect.width : 0;
                if (span > 0)
                {
                    int added = 0;
                    for (int c = column; c < columns.getCount() && added < span; ++c, ++added)
                        cw += columns[c] + (added > 0 ? sw + pad : 0);
                    column += added;
                    if (span >= 2)
                        cw += (span - 1) * (sw + pad);
                }
                // Items start at the left of their cell unless the alignment says otherwise. With
                // a cell of 60 and an item of 40, a value of 512 shifts the item by 20 to the
                // right edge, and 2304 shifts it by 10 to the middle.
                int itemLeft = x;
                if (item.getRecord().align == 512)
                    itemLeft = x + cw - iw;
                else if (item.getRecord().align == 2304)
                    itemLeft = x + (cw - iw) / 2;
                // The colour fills the whole cell and not just the area behind the text. It must
                // be drawn before the item, and it reaches into the gaps beside neighbours but not
                // past the first or last item of the line.
                if (!item.getRecord().transBack && item.getRecord().colorBack.IsOk())
                {
                    const int extendLeft = j == 0 ? 0 : pad;
                    const int extendRight = j + 1 == line.items.size() ? 0 : 2 * pad;
                    dc.SetPen(wxPen(item.getRecord().colorBack, 1));
                    dc.SetBrush(wxBrush(item.getRecord().colorBack));
                    dc.DrawRectangle(x - extendLeft, y, cw + extendRight, rh - pad);
                }
                vnGroupEditorPaintActual(item, dc, wxRect(itemLeft, y, iw, rh));
                x += cw;
            }
            if (j + 1 < line.items.size())
            {
                // Painting an item changes the font, background mode and text colour of dc, so all
                // three are set again for each separator.
                dc.SetFont(GetFont());
                dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
                dc.SetTextForeground(group.separatorColor.IsOk() ? group.separatorColor : *wxWHITE);
                dc.DrawText(group.separator, x + pad, y + 2);
                // This is the same gap that calculateSizes adds between items.
                x += 2 * pad + sw;
            }
        }
        // Must stay the same as the row height in calculateSizes, or the rows would no longer fill
        // the panel drawn behind them.
        y += std::max(rh, sh + pad);
    }

    // The sample shows the group's opacity even when the option is off, so this notice, centred 10
    // pixels above the bottom edge, tells the user that the setting is not in effect.
    if (!HudOptions::useTranslucency())
    {
        const wxString warning = "Translucency is Currently Disabled in Hud Options";
        dc.SetFont(GetFont());
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetTextForeground(*wxRED);
        wxSize extent = dc.GetTextExtent(warning);
        dc.DrawText(warning, (W - extent.x) / 2, H - 10 - extent.y);
    }
}

void vnGroupEditorDisplay::winPaint(wxPaintEvent&)
{
    // A paint DC has to be created in the handler, or the window is not marked as repainted. The
    // buffer shows the finished picture in one step, so the layers drawn by paintAll do not
    // flicker.
    wxAutoBufferedPaintDC dc(this);
    paintAll(dc, GetClientSize());
}
