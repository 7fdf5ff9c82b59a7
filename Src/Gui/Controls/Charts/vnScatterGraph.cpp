/*
 * Plots points in coloured bands and shows a point's label when the pointer is near it. Setting
 * the data widens the axis ranges, populating the chart turns the points into scatter layers and
 * records the final axis limits, and the mouse handler uses those limits to convert points back to
 * pixels. Hovering therefore depends on the chart having been populated for the current data.
 */
#include "Gui/Controls/Charts/vnScatterGraph.h"

#include <cstdlib>
#include <vector>

#include <wx/tooltip.h>

#include "Core/StringFunctions.h"
#include "Gui/Controls/Charts/Draw/ChartDraw.h"

vnScatterGraphData::vnScatterGraphData(int count)
{
    if (count > 0)
        m_points.allocate(count, count > 10 ? count : 10);
}

// The constructor fixes the number of points, and an index outside it is ignored. The band is an
// index into the colours given to setColors(), and a point whose band has no colour is not drawn.
// A label starting with a tab marks the point to be drawn as a cross.
void vnScatterGraphData::setDataPoint(int index, double x, double y, int band, const wxString& label)
{
    if (index < 0 || index >= m_points.getCount())
        return;
    scatter_point& p = m_points[index];
    p.x = x;
    p.y = y;
    p.band = band;
    p.label = label;
}

vnScatterGraph::vnScatterGraph(wxWindow* parent, int id)
    : vnGraphBase(parent, id)
{
    wxMutexLocker lock(m_mutex);
    m_points = vnScatterGraphData();
    vnGraphBase::clear();
}

// The names reach the layers only if there are exactly as many as colours; otherwise
// populateChart() writes the counts alone.
void vnScatterGraph::setColors(const Array<wxColour>& colours, const Array<wxString>& names)
{
    m_bandColours = colours;
    m_bandColours.makePrivate();
    m_bandNames = names;
    m_bandNames.makePrivate();
}

void vnScatterGraph::setGraphData(vnScatterGraphData& data)
{
    m_points = data;
    for (int i = 0; i < m_points.getCount(); ++i)
    {
        const vnScatterGraphData::scatter_point& p = m_points.getPoint(i);
        // The ranges are only widened: a range of 0 to 50 and points at -5 and 60 give -5 to 60,
        // while a narrower data set leaves it unchanged.
        m_xDataMin = std::min(m_xDataMin, p.x);
        m_xDataMax = std::max(m_xDataMax, p.x);
        if (!m_yAxes.empty())
        {
            m_yAxes[0].dataMin = std::min(m_yAxes[0].dataMin, p.y);
            m_yAxes[0].dataMax = std::max(m_yAxes[0].dataMax, p.y);
        }
    }
    Refresh();
}

void vnScatterGraph::clear()
{
    wxMutexLocker lock(m_mutex);
    m_points = vnScatterGraphData();
    vnGraphBase::clear();
}

bool vnScatterGraph::isZoomed()
{
    return false;
}

bool vnScatterGraph::isEmpty()
{
    return m_points.getCount() == 0;
}

// Starts at 5 and adds 1 for each width exceeded: 1000 pixels give 7, and anything above 1500
// gives 9.
int vnScatterGraph::getSymbolSize()
{
    const int width = GetSize().x;
    int size = 5;
    for (int step : {600, 900, 1200, 1500})
        if (width > step)
            ++size;
    return size;
}

namespace
{
// Packs the channels as 0xRRGGBB, so (255, 128, 0) becomes 0xFF8000.
int rgb(int r, int g, int b)
{
    return (r << 16) | (g << 8) | b;
}
}

void vnScatterGraph::populateChart(XYChart* chart)
{
    wxMutexLocker lock(m_mutex);
    const int size = getSymbolSize();
    const int total = m_points.getCount();
    const bool named = m_bandNames.getCount() == m_bandColours.getCount();
    for (int band = 0; band < m_bandColours.getCount(); ++band)
    {
        std::vector<double> xs[2], ys[2];
        for (int i = 0; i < total; ++i)
        {
            const vnScatterGraphData::scatter_point& p = m_points.getPoint(i);
            if (p.band != band)
                continue;
            // Pass 0 collects the ordinary points and pass 1 the tab-marked ones. Adding the
            // marked layer second keeps the two sets in separate layers with their own shape, size
            // and colour.
            const int pass = p.label.StartsWith("\t") ? 1 : 0;
            xs[pass].push_back(p.x);
            ys[pass].push_back(p.y);
        }
        const wxColour& c = m_bandColours[band];
        const int r = c.IsOk() ? c.Red() : 0, g = c.IsOk() ? c.Green() : 0, b = c.IsOk() ? c.Blue() : 0;
        for (int pass = 0; pass < 2; ++pass)
        {
            const int count = static_cast<int>(xs[pass].size());
            if (count == 0)
                continue;
            int fill, edge;
            wxString name;
            if (pass == 0)
            {
                // rgb() fills only the low 24 bits, so the sum leaves the top byte at 0x7F. The
                // edge has a quarter of each channel: 200 becomes 50.
                fill = static_cast<int>(0x7F000000u + static_cast<unsigned>(rgb(r, g, b)));
                edge = static_cast<int>(0x7F000000u + static_cast<unsigned>(rgb(static_cast<int>(r * 0.25),
                                                                             static_cast<int>(g * 0.25),
                                                                             static_cast<int>(b * 0.25))));
                if (named)
                    name = m_bandNames[band] + " ";
                name += "(" + wxFormatNumber(count, 0, true);
                // The share is taken of all points, marked ones included: 50 of 200 adds " - 25%".
                // A layer holding every point shows only its count.
                if (count != total)
                    name += wxString::Format(" - %.0f%%", count * 100.0 / total);
                name += ")";
            }
            else
            {
                fill = rgb(static_cast<int>(r * 0.75), static_cast<int>(g * 0.75), static_cast<int>(b * 0.75));
                edge = 0x000000;
            }
            const std::string text(name.utf8_str().data());
            chart->addScatterLayer(DoubleArray(xs[pass].data(), count), DoubleArray(ys[pass].data(), count),
                                   text.c_str(), pass == 0 ? Chart::CircleShape : Chart::CrossShape(0.5),
                                   pass == 0 ? size : size + 10, fill, edge);
        }
    }
    // The limits are read after the layout, when the axis scales are settled. winMouseMove()
    // relies on the order x minimum, y minimum, x maximum, y maximum.
    chart->layoutAxes();
    m_axisRange[0] = chart->xAxis()->getMinValue();
    m_axisRange[1] = chart->yAxis()->getMinValue();
    m_axisRange[2] = chart->xAxis()->getMaxValue();
    m_axisRange[3] = chart->yAxis()->getMaxValue();
}

void vnScatterGraph::winMouseMove(wxMouseEvent& event)
{
    const wxPoint at = event.GetPosition();
    const int left = m_plotArea.x, top = m_plotArea.y, w = m_plotArea.width, h = m_plotArea.height;
    if (at.x <= left || at.x >= left + w)
        return;
    const double xSpan = m_axisRange[2] - m_axisRange[0];
    const double ySpan = m_axisRange[3] - m_axisRange[1];
    for (int i = 0; i < m_points.getCount(); ++i)
    {
        const vnScatterGraphData::scatter_point& p = m_points.getPoint(i);
        // With the plot area at 50, 400 pixels wide, and an axis from 0 to 200, x 50 lands on
        // pixel 150. The y formula counts from the maximum because pixels grow downwards. A span
        // of 0 would divide by zero, so the plot's edge is used instead.
        const int sx = left + (xSpan != 0 ? static_cast<int>((p.x - m_axisRange[0]) * w / xSpan) : 0);
        const int sy = top + (ySpan != 0 ? static_cast<int>(h * (m_axisRange[3] - p.y) / ySpan) : 0);
        // The first point in data order within 4 pixels both ways wins, even if a later one is
        // closer.
        if (std::abs(sx - at.x) <= 4 && std::abs(sy - at.y) <= 4)
        {
            // Staying on the same point leaves the tip alone instead of setting it again at each
            // move.
            if (i == m_hoverPoint)
                return;
            m_hoverPoint = i;
            wxToolTip::SetDelay(1);
            // Strip() also removes the leading tab that marks a cross.
            SetToolTip(p.label.Strip(wxString::both));
            return;
        }
    }
    m_hoverPoint = -1;
    wxToolTip::SetDelay(1000);
    SetToolTip(wxString());
}
