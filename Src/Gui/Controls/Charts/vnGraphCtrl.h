#pragma once

// The line and bar chart behind every line and bar graph of the reports.
//
// The owner hands it a filled data store (setGraphData) or writes points into a store of
// its own (setDataPoints, setDataPoint); at each rebuild of the chart image populateChart
// turns the visible series into layers of the chart layer. A series never plots more than
// one value per pixel column plus one: longer series are thinned. A line chart plots a
// starting value at position 0 and then the points of its range, and maps every pixel
// column of the plot to a data position (the index map) for zooming and clicking: entry
// v lies over point v - 1, the entry equal to the range's first index over the starting
// value. Bar charts draw every series into one bar layer and build no index map.
//
// Zoom, click and hover: a left drag of 6 pixels or more across a line chart zooms to the
// columns' range and announces it through the zoom signal with the range's dates (from
// hand ids in the database, date texts or dated x labels); a shorter drag is a click,
// announced through the click signal with the value of the id series at the nearer
// plotted point. The "Unzoom" link of the lower margin and unzoom(true) go back to the
// whole range and announce it. Hovering a point shows its series and value, or the part
// after the first tab of its x label.
//
// GUI thread. populateChart and the mouse hooks run under the base's recursive chart
// mutex; the signals call their slots synchronously while it is held, so slots may call
// back (getZoomedIDs, unzoom). The hand-id lookup of a zoom blocks the GUI thread while it
// waits for a connection and runs its query.

#include <vector>

#include <wx/datetime.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Gui/Controls/Charts/vnGraphBase.h"
#include "Gui/Controls/Charts/vnGraphCtrlData.h"

class vnGraphCtrl : public vnGraphBase
{
public:
    // The zoom state and the record the zoom signal passes.
    struct zoom_info
    {
        // First point shown and one past the last; -1 when not zoomed.
        int32_t indexBegin = -1;
        int32_t indexEnd = -1;
        wxDateTime dateBegin;
        wxDateTime dateEnd;
        vnGraphCtrl* graph = nullptr;
    };

    // The record the click signal passes.
    struct click_info
    {
        // Value of the id series at the clicked point; -1 when no series matches.
        int32_t id = 0;
        // Index of the clicked point, minus indexBegin while zoomed.
        int32_t index = 0;
        // Names the id series (the first whose description contains it, else the first
        // whose statistic it is); empty: no clicks.
        wxString idColumn;
    };

    vnGraphCtrl(wxWindow* parent, int id);
    ~vnGraphCtrl() override;

    virtual wxString getConfigName();
    virtual void setConfigName(const wxString& name);

    void setAsBarGraph(bool bar, bool stacked);
    void setDataPoints(int seriesCount, int pointCount);
    void setDataPointFormat(int series, vnGraphCtrlData::fmt_e format, bool withLabels);
    void initLabels(int series);
    void setDataPoint(int series, int index, const wxString& label, int value, int yAxis);
    void setDataPoint(int series, int index, const wxString& label, double value, Chart::SymbolType symbol,
                      const wxColour& colour, int yAxis);
    void setGraphData(SmartPointer<vnGraphCtrlData>& data);
    SmartPointer<vnGraphCtrlData> getGraphData() { return m_data; }
    int getDataPointSize(int series);
    int getDataPointInt(int series, int index);
    void showSymbols(bool show);
    void staggerXAxisLabels(bool stagger);

    // ---- Zoom and click ------------------------------------------------------------------
    Signal_1<zoom_info&>& setZoomSignal();
    Signal_1<click_info&>& setClickSignal(const wxString& idColumn);
    void unzoom(bool announce);
    bool zoom();
    bool zoomByHand(int series);
    bool zoomByDate(int series);
    bool zoomByAxisLabelDate();
    bool axisLabelContainsDate();
    void getZoomedIDs(const wxString& key, Array<int>& ids);
    void clickEmit(int x);
    zoom_info getZoomInfo();

    // ---- Hooks of the base ---------------------------------------------------------------
    void clear() override;
    bool isZoomed() override;
    wxString getXAxisLabelMin() override;
    wxString getXAxisLabelMax() override;
    int getLegendRows(int width, wxDC* dc) override;
    bool isEmpty() override;
    void populateChart(XYChart* chart) override;
    void drawOnGraph(wxDC* dc) override;
    void handleWinMouseDown(wxMouseEvent& event) override;
    void handleWinMouseUp(wxMouseEvent& event) override;
    bool handleWinMouseMove(wxMouseEvent& event) override;
    void handleWinMouseCaptureLost() override;
    void handleHyperlink(const wxString& linkText) override;

    // ---- The last build, for owners and diagnostics --------------------------------------
    std::vector<int32_t> getIndexMap();
    // The values and x-axis texts handed to the chart layer for each drawn series (in
    // series order; empty for series that were not drawn).
    std::vector<double> getPlottedValues(int series);
    std::vector<wxString> getPlottedLabels();
    bool isDragging() { return m_dragging; }

protected:
    // The value of a point by the series' kind (0 for other kinds).
    double valueAt(const vnGraphCtrlData::point_array& s, int index) const;
    void widenAxis(int axis, double value);
    void setHoverTip(const wxString& text);
    void clearHoverTip();

    SmartPointer<vnGraphCtrlData> m_data;
    std::vector<int32_t> m_indexMap;
    wxPoint m_dragStart{0, 0};
    wxSize m_dragSize{0, 0};
    bool m_dragging = false;
    bool m_showSymbols = false;
    bool m_barGraph = false;
    bool m_stacked = false;
    bool m_staggerLabels = false;
    zoom_info m_zoomInfo;
    click_info m_clickInfo;
    Signal_1<zoom_info&> m_zoomSignal;
    Signal_1<click_info&> m_clickSignal;
    wxString m_configName;

    std::vector<std::vector<double>> m_plottedValues;
    std::vector<wxString> m_plottedLabels;
};
