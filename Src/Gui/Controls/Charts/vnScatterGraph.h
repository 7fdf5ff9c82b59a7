#pragma once

// A cloud of points, each with an x and a y value, coloured by band. The legend shows
// each band with its name, its number of plain points and their share of all points.
// Points whose label begins with a tab are highlighted (drawn bigger, opaque, as crosses
// and without legend entry). Hovering a point shows its label as a tooltip. The chart
// neither zooms nor reports clicks.
//
// GUI thread. populateChart, clear and the constructor's clearing run under the base's
// chart mutex; setGraphData, setColors and the hover do not lock.

#include <wx/colour.h>

#include "Core/Array.h"
#include "Gui/Controls/Charts/vnGraphBase.h"

class vnScatterGraphData
{
public:
    struct scatter_point
    {
        double x = 0;
        double y = 0;
        int32_t band = 0;
        // The tooltip; a leading tab marks a highlighted point.
        wxString label;
    };

    vnScatterGraphData() = default;
    // count points at (0, 0), band 0, empty labels.
    explicit vnScatterGraphData(int count);

    // Ignored when index is outside 0..count-1.
    void setDataPoint(int index, double x, double y, int band, const wxString& label);

    int getCount() const { return m_points.getCount(); }
    const scatter_point& getPoint(int index) const { return m_points[index]; }
    // Whether both share one point list.
    bool sharesWith(const vnScatterGraphData& other) const { return m_points.sharesWith(other.m_points); }

private:
    Array<scatter_point> m_points;
};

class vnScatterGraph : public vnGraphBase
{
public:
    vnScatterGraph(wxWindow* parent, int id);

    // Keeps its own copies of both lists.
    void setColors(const Array<wxColour>& colours, const Array<wxString>& names);
    // Shares the given points and widens the x data range and that of y axis 0 with them.
    void setGraphData(vnScatterGraphData& data);

    void clear() override;
    bool isZoomed() override;
    bool isEmpty() override;
    void populateChart(XYChart* chart) override;

    // The symbol size of plain points for the panel's width.
    int getSymbolSize();
    // The axis ranges of the last drawing: x min, y min, x max, y max.
    const double* getAxisRange() const { return m_axisRange; }
    int getHoverPoint() const { return m_hoverPoint; }

protected:
    void winMouseMove(wxMouseEvent& event) override;

    vnScatterGraphData m_points;
    Array<wxColour> m_bandColours;
    Array<wxString> m_bandNames;
    double m_axisRange[4] = {0, 0, 0, 0};
    int32_t m_hoverPoint = -1;
};
