#pragma once

// The chart of the luck report: the density of the standard normal distribution from -3
// to +3 standard deviations as a fixed curve, its area filled in six bands from red
// (extremely unlucky) to green (extremely lucky), and one marker per data point: a dot on
// the curve above the point's score with a line down to the bottom of the plot area.
//
// Curve samples lie at x = 0 .. 12 with x = 2z + 6. A marker's x comes from the laid-out
// chart (postGenerate, once per build); its y is read back from the chart image at every
// paint: one pixel below the first dark pixel of the marker's column under the plot top.
//
// GUI thread; populateChart, postGenerate and drawOnGraph run under the base's lock held
// by its drawing, clear takes it, setGraphData does not.

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include "Core/Array.h"
#include "Gui/Controls/Charts/vnGraphBase.h"

class SplineLayer;

class vnBellCurveGraphData
{
public:
    struct point_info
    {
        double value = 0;
        wxColour colour;
        wxString label;
    };

    vnBellCurveGraphData() = default;
    // 0: an empty data set; otherwise count points of value 0, no colour, no label.
    explicit vnBellCurveGraphData(int count);

    // Overwrites point index (below the count given at construction).
    void setDataPoint(int index, double value, const wxColour& colour, const wxString& label);

    int getCount() const { return m_points.getCount(); }
    const point_info& getPoint(int index) const { return m_points[index]; }
    bool sharesWith(const vnBellCurveGraphData& other) const { return m_points.sharesWith(other.m_points); }

private:
    Array<point_info> m_points;
};

class vnBellCurveGraph : public vnGraphBase
{
public:
    vnBellCurveGraph(wxWindow* parent, int id);

    // Stores the range (kept, not drawn) and a copy of the x labels: 7 labels sit at the
    // whole standard deviations and bring the six colour bands, 6 sit between them.
    void setRange(double min, double max, const Array<wxString>& labels);
    // Shares the given points and repaints; the owner's populating state marks the chart.
    void setGraphData(vnBellCurveGraphData& data);

    void clear() override;
    bool isEmpty() override;
    void populateChart(XYChart* chart) override;
    void postGenerate(XYChart* chart) override;
    void drawOnGraph(wxDC* dc) override;

    // One marker position per data point of the last build and paint.
    Array<wxPoint> getMarkers() const { return m_markers; }

    // The curve: e^(-z^2/2) at z = -3, -2.5, ..., +3, rounded to three decimals.
    static const double sm_curve[13];

protected:
    double m_rangeMin = 0;
    double m_rangeMax = 1;
    Array<wxString> m_labels;
    vnBellCurveGraphData m_data;
    SplineLayer* m_splineLayer = nullptr;
    Array<wxPoint> m_markers;
};
