/*
 * Draws a fixed bell curve and marks each data point on it in three stages that share m_markers.
 * populateChart builds the curve, bands and legend and keeps the spline layer; postGenerate turns
 * each value into a pixel column and lets go of the layer; drawOnGraph finds the curve's height in
 * the finished image and paints the dots. The order matters, since columns need a laid-out chart
 * and heights need its bitmap.
 */
#include "Gui/Controls/Charts/vnBellCurveGraph.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/image.h>

#include "Core/Log.h"
#include "Gui/Controls/Charts/Draw/ChartDraw.h"

namespace
{
const char* const kComponent = "vnBellCurveGraph";

int rgb(const wxColour& c)
{
    // Packs the channels as 0xRRGGBB, so (255,128,0) gives 0xFF8000; an unset colour becomes
    // black.
    return c.IsOk() ? (c.Red() << 16) | (c.Green() << 8) | c.Blue() : 0;
}
}

const double vnBellCurveGraph::sm_curve[13] = {0.011, 0.044, 0.135, 0.325, 0.607, 0.882, 1.0,
                                               0.882, 0.607, 0.325, 0.135, 0.044, 0.011};

vnBellCurveGraphData::vnBellCurveGraphData(int count)
{
    if (count > 0)
        m_points.allocate(count, std::max(count, 10));
}

void vnBellCurveGraphData::setDataPoint(int index, double value, const wxColour& colour, const wxString& label)
{
    // An index out of range is ignored; the array does not grow.
    if (index < 0 || index >= m_points.getCount())
        return;
    point_info& p = m_points[index];
    p.value = value;
    p.colour = colour;
    p.label = label;
}

vnBellCurveGraph::vnBellCurveGraph(wxWindow* parent, int id)
    : vnGraphBase(parent, id)
{
    {
        wxMutexLocker lock(m_mutex);
        m_data = vnBellCurveGraphData();
        // Named explicitly so as not to enter this class's clear, which takes m_mutex itself.
        vnGraphBase::clear();
    }
    showYAxis(false);
    setXAxis(" ", " ", -1, -1);
    m_rightMargin = 25;
}

void vnBellCurveGraph::setRange(double min, double max, const Array<wxString>& labels)
{
    m_rangeMin = min;
    m_rangeMax = max;
    m_labels = labels;
    // Detaches the labels from the caller's array, so later changes there do not show up here.
    m_labels.makePrivate();
}

void vnBellCurveGraph::setGraphData(vnBellCurveGraphData& data)
{
    if (!m_data.sharesWith(data))
        m_data = data;
    Refresh(true);
}

void vnBellCurveGraph::clear()
{
    wxMutexLocker lock(m_mutex);
    m_data = vnBellCurveGraphData();
    vnGraphBase::clear();
}

bool vnBellCurveGraph::isEmpty()
{
    // The curve is worth drawing even without data points.
    return false;
}

void vnBellCurveGraph::populateChart(XYChart* chart)
{
    // 1. No y labels.
    chart->yAxis()->setColors(0x000000, Chart::Transparent, -1, -1);

    // 2. The curve.
    SplineLayer* curve = chart->addSplineLayer(DoubleArray(sm_curve, 13), 0x000000, "");
    curve->setLineWidth(2);

    // 3. and 4. Labels and the colour bands.
    int fill = -1;
    // Any count other than 7 leaves fill at -1, without colour bands.
    const int labels = m_labels.getCount();
    if (labels == 7)
    {
        for (int i = 0; i < 7; ++i)
            chart->xAxis()->addLabel(2 * i, m_labels[i].utf8_str().data());
        // Built from the right end inwards: each zone takes the previous one as its last argument,
        // so the one at 2 carries the whole chain. The limits 2 to 12 are z = -2 to +3.
        int zone = chart->xZoneColor(12, static_cast<int>(0xAA00FF00), Chart::Transparent);
        zone = chart->xZoneColor(10, static_cast<int>(0xAA3BC400), zone);
        zone = chart->xZoneColor(8, static_cast<int>(0xAA6C9300), zone);
        zone = chart->xZoneColor(6, static_cast<int>(0xAA9D6200), zone);
        zone = chart->xZoneColor(4, static_cast<int>(0xAAC73800), zone);
        fill = chart->xZoneColor(2, static_cast<int>(0xAAFF0000), zone);
    }
    else if (labels == 6)
    {
        for (int i = 0; i < 6; ++i)
            chart->xAxis()->addLabel(2 * i + 1, m_labels[i].utf8_str().data());
    }

    // 5. One empty data set per point: the legend entries.
    for (int i = 0; i < m_data.getCount(); ++i)
    {
        const vnBellCurveGraphData::point_info& p = m_data.getPoint(i);
        curve->addDataSet(DoubleArray(), rgb(p.colour), p.label.utf8_str().data());
    }

    // 6. The area between the zero line and the curve.
    Mark* zero = chart->yAxis()->addMark(0, 0x000000, nullptr, nullptr, 8);
    chart->addInterLineLayer(zero->getLine(), curve->getLine(0), fill, -1);

    // 7.
    m_splineLayer = curve;
}

void vnBellCurveGraph::postGenerate(XYChart*)
{
    m_markers = Array<wxPoint>();
    if (!m_splineLayer)
        return;
    const int low = m_plotArea.x + 2;
    const int high = m_plotArea.x + m_plotArea.width - 2;
    for (int i = 0; i < m_data.getCount(); ++i)
    {
        // Value -1.5 lies at 2 * -1.5 + 6 = 3. Values beyond the curve are held 2 pixels inside
        // the plot edge: with x 40 and width 300, between 42 and 338.
        int x = m_splineLayer->getXCoor(2 * m_data.getPoint(i).value + 6);
        x = std::min(x, high);
        x = std::max(x, low);
        m_markers.add(wxPoint(x, 0));
    }
    // The layer goes with the chart.
    m_splineLayer = nullptr;
}

void vnBellCurveGraph::drawOnGraph(wxDC* dc)
{
    logMessage(kComponent, wxString::Format("Height: %d; GridArea.y: %d, Points: %d, Datapoints: %d", GetSize().y,
                                            m_plotArea.y, m_markers.getCount(), m_data.getCount()));
    if (!dc || !dc->IsOk())
    {
        logMessage(kComponent, "Error: Invalid Device Context");
        return;
    }
    if (m_markers.getCount() == 0)
        return;
    const wxImage image = m_chartBitmap.IsOk() ? m_chartBitmap.ConvertToImage() : wxImage();
    if (!image.IsOk())
    {
        logMessage(kComponent, "Error: Image conversion failed");
        return;
    }
    const int height = std::min(GetSize().y, image.GetHeight());
    for (wxPoint& marker : m_markers)
    {
        if (marker.x < 0 || marker.x >= image.GetWidth())
            continue;
        // A curve touching the top of the plot is drawn across its edge: look from just
        // above it.
        for (int j = std::max(0, m_layerPlotArea.y - 2); j < height; ++j)
        {
            // Dark means all three channels at most 99. Each band colour has a channel above that,
            // 0x6C9300 for instance 147 in green.
            if (image.GetRed(marker.x, j) <= 99 && image.GetGreen(marker.x, j) <= 99 &&
                image.GetBlue(marker.x, j) <= 99)
            {
                marker.y = j + 1;
                break;
            }
        }
    }
    const int bottom = m_plotArea.y + m_plotArea.height - 1;
    for (int i = 0; i < m_markers.getCount(); ++i)
    {
        // Markers date from the last build, so newer data may hold fewer points; the surplus is
        // drawn black.
        const wxColour colour = i < m_data.getCount() ? m_data.getPoint(i).colour : *wxBLACK;
        dc->SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
        dc->SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
        const wxPoint& m = m_markers[i];
        // The ellipse is given by its top left corner, so 5 centres the 10 pixel dot.
        dc->DrawEllipse(m.x - 5, m.y - 5, 10, 10);
        dc->DrawLine(m.x, m.y, m.x, bottom);
        // A second line beside the first makes the stem two pixels wide.
        dc->DrawLine(m.x - 1, m.y, m.x - 1, bottom);
    }
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->SetPen(*wxTRANSPARENT_PEN);
}
