/*
 * Stores a grid of labelled values row by row in one array and paints it as coloured cells.
 * Setting a value also raises the shared maximum, and painting scales each value against that
 * maximum to pick one of 100 palette entries. The size handler computes the cell rectangles, which
 * both painting and click detection read, so cells have no area until a large enough size event
 * has arrived. Changes to labels, values or colours show only at the next repaint, which the
 * caller has to request.
 */
#include "Gui/Controls/Charts/vnHeatMap.h"

#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

wxIMPLEMENT_DYNAMIC_CLASS(vnHeatMap, wxPanel);

wxBEGIN_EVENT_TABLE(vnHeatMap, wxPanel)
    EVT_SIZE(vnHeatMap::winSize)
    EVT_PAINT(vnHeatMap::winPaint)
    EVT_ERASE_BACKGROUND(vnHeatMap::winErase)
    EVT_LEFT_DOWN(vnHeatMap::mouseLeftDown)
wxEND_EVENT_TABLE()

namespace
{
Array<wxColour> defaultScale()
{
    Array<wxColour> scale;
    scale.add(wxColour(0, 0, 255));
    scale.add(wxColour(0, 255, 255));
    scale.add(wxColour(0, 255, 0));
    scale.add(wxColour(255, 255, 0));
    scale.add(wxColour(255, 0, 0));
    return scale;
}

// The cast cuts off the fraction, so 10.2 gives 10, and a tiny negative rounding error from the
// interpolation gives 0.
unsigned char channel(double value)
{
    return static_cast<unsigned char>(static_cast<int>(value) & 0xFF);
}
}

vnHeatMap::vnHeatMap()
    : vnHeatMap(nullptr, -1, 0, 0)
{
}

vnHeatMap::vnHeatMap(wxWindow* parent, int id, int rows, int cols)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
    // wxAutoBufferedPaintDC in winPaint() requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_colors = defaultScale();
    // Negative counts become 0, which leaves the grid without cells.
    m_rows = rows > 0 ? rows : 0;
    m_cols = cols > 0 ? cols : 0;
    m_cells.allocate(m_rows * m_cols, std::max(10, m_rows * m_cols));
    m_selectedIndex = 0;
}

vnHeatMap::~vnHeatMap() = default;

void vnHeatMap::setColors(const Array<wxColour>& colors)
{
    Array<wxColour> copy;
    for (const wxColour& colour : colors)
        copy.add(colour);
    m_colors = copy;
}

int vnHeatMap::cellIndex(int row, int col) const
{
    const int index = row * m_cols + col;
    return index >= 0 && index < m_cells.getCount() ? index : -1;
}

void vnHeatMap::setLabel(int row, int col, const wxString& text)
{
    const int index = cellIndex(row, col);
    if (index >= 0)
        m_cells[index].label = text;
}

void vnHeatMap::setValue(int row, int col, double value, const wxString& text)
{
    const int index = cellIndex(row, col);
    if (index < 0)
        return;
    m_cells[index].value = value;
    m_cells[index].valueText = text;
    // The maximum only grows here; overwriting the largest value with a smaller one leaves it up
    // until clear(). A NaN fails the comparison and does not touch it.
    if (value > m_maxValue)
        m_maxValue = value;
}

wxString vnHeatMap::getLabel(int row, int col) const
{
    const int index = cellIndex(row, col);
    return index >= 0 ? m_cells[index].label : wxString();
}

const vnHeatMap::heat_cell* vnHeatMap::getCell(int row, int col) const
{
    const int index = cellIndex(row, col);
    return index >= 0 ? &m_cells[index] : nullptr;
}

// Splits the flat index again: with 13 columns, index 30 is row 2, column 4. Before the first
// click the result is (0, 0), the same as for a click on the first cell. The test on m_cols also
// prevents a division by zero.
void vnHeatMap::getSelectedCell(int* row, int* col) const
{
    if (m_selectedIndex == 0 || m_cols == 0)
    {
        *row = 0;
        *col = 0;
        return;
    }
    *row = m_selectedIndex / m_cols;
    *col = m_selectedIndex % m_cols;
}

void vnHeatMap::setEmptyText(const wxString& text)
{
    m_emptyText = text;
    Refresh(true);
}

// Painting and getRecommendedSize() both take the font from here, so measured and drawn text
// agree.
wxFont vnHeatMap::cellFont() const
{
    wxFont font = GetFont();
    font.SetPointSize(font.GetPointSize() - 2);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    return font;
}

// The DC must already have the cell font selected, because the extent is stored under the text
// alone. paint() empties the cache when the font description changes.
wxSize vnHeatMap::cellTextExtent(wxDC& dc, const wxString& text)
{
    const auto found = m_extents.find(text);
    if (found != m_extents.end())
        return found->second;
    // Value texts can vary without end, so the cache starts afresh once it holds more than 4096
    // entries.
    if (m_extents.size() > 4096)
        m_extents.clear();
    const wxSize extent = dc.GetTextExtent(text);
    m_extents.emplace(text, extent);
    return extent;
}

wxSize vnHeatMap::getRecommendedSize()
{
    wxClientDC dc(this);
    dc.SetFont(cellFont());
    const wxSize text = dc.GetTextExtent("100.0%");
    // If "100.0%" measures 40 by 12 pixels, a grid of 13 by 13 gets 13 * 41 + 2 = 535 by 13 * 28 +
    // 2 = 366.
    return wxSize(m_cols * (text.GetWidth() + 1) + 2, m_rows * (2 * text.GetHeight() + 4) + 2);
}

void vnHeatMap::clear()
{
    for (heat_cell& cell : m_cells)
    {
        cell.valueText.clear();
        cell.value = 0;
    }
    // With a maximum of 0, paletteIndex() gives the neutral entry until a positive value is set.
    m_maxValue = 0;
}

Array<wxColour> vnHeatMap::buildPalette() const
{
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    std::vector<wxColour> entries;
    const int n = m_colors.getCount();
    if (n == 1)
        entries.assign(100, m_colors[0]);
    else if (n >= 2)
    {
        // Each pair of neighbouring colours gets an equal share of the 100 entries. Five colours
        // give 4 segments of 25 steps; from blue to cyan, green then rises by 10.2 per entry. Four
        // colours give 3 segments of 33, which leaves one entry to fill. More than 101 colours get
        // one step each and are cut off at 100.
        const int steps = std::max(1, 100 / (n - 1));
        const double factor = 1.0 / steps;
        for (int s = 0; s + 1 < n && static_cast<int>(entries.size()) < 100; ++s)
        {
            const wxColour& start = m_colors[s];
            const wxColour& end = m_colors[s + 1];
            const double incR = (end.Red() - start.Red()) * factor;
            const double incG = (end.Green() - start.Green()) * factor;
            const double incB = (end.Blue() - start.Blue()) * factor;
            double r = start.Red(), g = start.Green(), b = start.Blue();
            for (int k = 0; k < steps && static_cast<int>(entries.size()) < 100; ++k)
            {
                entries.emplace_back(channel(r), channel(g), channel(b), 255);
                r += incR;
                g += incG;
                b += incB;
            }
        }
        // Segment counts that do not divide 100 leave the top entries to the last colour.
        while (entries.size() < 100)
            entries.push_back(m_colors[n - 1]);
    }
    else
        entries.assign(100, face);
    // This replaces the first scale colour, so that cells without a value blend into the
    // background.
    entries[0] = face;
    Array<wxColour> palette;
    for (const wxColour& colour : entries)
        palette.add(colour);
    return palette;
}

int vnHeatMap::paletteIndex(double value) const
{
    // Avoids dividing by zero while no positive value is set.
    if (m_maxValue == 0)
        return 0;
    // Rounds to the nearest percent. With a maximum of 40, a value of 10 gives 25, and 40 itself
    // gives 100.5, which is capped to 99. NaN is caught before the cast because converting it to
    // int is undefined.
    const double scaled = value * 100.0 / m_maxValue + 0.5;
    if (std::isnan(scaled))
        return 0;
    int index = scaled >= 99 ? 99 : static_cast<int>(scaled);
    // Small values stay distinguishable from empty ones: 0.1 against 40 would round to 0 but takes
    // entry 1.
    if (index < 1)
        index = value > 0.001 ? 1 : 0;
    return index;
}

void vnHeatMap::winSize(wxSizeEvent& event)
{
    const wxSize carried = event.GetSize();
    if (carried.GetWidth() < 31 || carried.GetHeight() < 31)
        return;
    const wxSize full = GetSize();
    if (m_rows <= 0 || m_cols <= 0)
        return;
    // Cell sizes are cut to whole pixels, so 400 pixels over 13 columns give cells of 30 and leave
    // 10 at the right edge.
    const int w = static_cast<int>(static_cast<double>(full.GetWidth()) / m_cols);
    const int h = static_cast<int>(static_cast<double>(full.GetHeight()) / m_rows);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c)
            m_cells[r * m_cols + c].rect = wxRect(c * w, r * h, w, h);
    Refresh();
}

// Doing nothing here suppresses the default erase, which would flicker; paint() fills the whole
// area itself.
void vnHeatMap::winErase(wxEraseEvent&)
{
}

void vnHeatMap::winPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    paint(dc, GetSize());
}

void vnHeatMap::paint(wxDC& dc, const wxSize& size)
{
    const int W = size.GetWidth();
    const int H = size.GetHeight();
    const wxFont font = cellFont();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    dc.SetBackground(wxBrush(face, wxBRUSHSTYLE_SOLID));
    dc.Clear();
    dc.SetBrush(wxBrush(face, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(face, 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(0, 0, W, H);

    const Array<wxColour> palette = buildPalette();
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW), 1, wxPENSTYLE_SOLID));
    if (m_emptyText.empty())
    {
        dc.SetFont(font);
        const wxString fontKey = font.GetNativeFontInfoDesc();
        if (fontKey != m_extentFont)
        {
            m_extents.clear();
            m_extentFont = fontKey;
        }
        const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
        for (const heat_cell& cell : m_cells)
        {
            const wxColour fill = palette[paletteIndex(cell.value)];
            dc.SetBrush(wxBrush(fill, wxBRUSHSTYLE_SOLID));
            // One extra pixel each way makes neighbouring cells share their border line instead of
            // drawing it double.
            dc.DrawRectangle(cell.rect.x, cell.rect.y, cell.rect.width + 1, cell.rect.height + 1);
            // White text is used when at least two channels are below 150: blue (0, 0, 255) gets
            // white, yellow (255, 255, 0) black.
            const int dark = (fill.Red() < 150) + (fill.Green() < 150) + (fill.Blue() < 150);
            dc.SetTextForeground(dark >= 2 ? wxColour(255, 255, 255) : wxColour(0, 0, 0));
            wxString valueText = cell.valueText;
            // The negated comparison also catches NaN. Such cells show only their label, in grey.
            if (valueText == "nan" || !(cell.value > 0.001))
            {
                valueText.clear();
                dc.SetTextForeground(grey);
            }
            const wxSize l = cellTextExtent(dc, cell.label);
            const wxSize v = valueText.empty() ? wxSize(0, 0) : cellTextExtent(dc, valueText);
            // Centres both lines as one block. In a cell 40 high with lines of 12, the label
            // starts 7 pixels down and the value 21; without a value the label starts at 13.
            const int labelTop = cell.rect.y + (cell.rect.height - l.GetHeight() - v.GetHeight() - 1) / 2;
            dc.DrawText(cell.label, cell.rect.x + (cell.rect.width + 1 - l.GetWidth()) / 2, labelTop);
            if (!valueText.empty())
                dc.DrawText(valueText, cell.rect.x + (cell.rect.width + 1 - v.GetWidth()) / 2,
                            labelTop + l.GetHeight() + 2);
        }
    }

    const int close = m_emptyText.Find('}');
    const wxString message = close == wxNOT_FOUND ? wxString() : m_emptyText.Mid(close + 1);
    if (!message.empty())
    {
        dc.SetFont(GetFont());
        wxString undotted = message;
        undotted.Replace(".", "");
        // Measured without its dots, the message keeps its place however many dots it contains.
        const wxSize t = dc.GetTextExtent(undotted);
        dc.SetTextForeground(wxColour(180, 180, 180));
        dc.DrawText(message, (W - t.GetWidth()) / 2, (H - t.GetHeight()) / 2);
    }
}

void vnHeatMap::mouseLeftDown(wxMouseEvent& event)
{
    const wxPoint at = event.GetPosition();
    for (int i = 0; i < m_cells.getCount(); ++i)
    {
        if (!m_cells[i].rect.Contains(at))
            continue;
        // The selection is stored before the signal, so a listener calling getSelectedCell()
        // already gets the new cell. A cell exists only if m_cols is above 0, so the division
        // holds.
        m_selectedIndex = i;
        sigCellClicked.emit(i / m_cols, i % m_cols);
        Refresh();
        return;
    }
}
