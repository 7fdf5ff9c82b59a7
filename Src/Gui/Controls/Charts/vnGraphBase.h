#pragma once

// The panel every chart of the program derives from: the line and bar charts
// (vnGraphCtrl), the scatter chart (vnScatterGraph) and the bell curve (vnBellCurveGraph).
//
// The base owns what the charts share: title, x axis, any number of y axes, legend, a
// movable info box, a line of text under the chart with one clickable link, the text shown
// while the chart is empty or being filled, the watermark, and the cached image of the
// chart. A derived chart says whether it has data (isEmpty) and adds its data layers to the
// chart layer's XYChart (populateChart); the base lays the chart out, renders it into
// m_chartBitmap and paints that image, the info box and the empty text.
//
// The chart is rebuilt only when it is marked dirty (data, size, empty text, margins,
// populating state, clear); other paints and info-box drags draw the cached bitmaps. After
// each build of a chart with data the hot spots are collected on a pool thread
// (vnGraphBaseThreadImageMap) and installed on the GUI thread; until then the chart has no
// hover map.
//
// Threading: every member is guarded by the recursive m_mutex; the paint, size and mouse
// handlers (bar the right button) hold it for their whole run, and so does every setter
// but setExtraAttr and setLowerMarginText (GUI thread only).

#include <utility>
#include <vector>

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/thread.h>

#include "Core/Signals.h"
#include "Core/SmartPointer.h"

class Axis;
class ImageMapHandler;
class XYChart;
class vnGraphBaseThreadImageMap;

// One y axis of a chart; its index is its position in the chart's list.
struct GraphYAxis
{
    wxString title;
    // Empty, "currency", "number" or "percent"; "number" whenever the title is "Chips".
    wxString format;
    // Values whose labels are measured for the layout; -1: the data range.
    double min = 0;
    double max = 0;
    // The range of the data on this axis, widened by the derived chart.
    double dataMin = 0;
    double dataMax = 0;
    // Laid out and created on the chart; records made only to fill a gap are not.
    bool shown = false;
};

// One line of the info box; a line with an empty caption takes no room.
struct GraphInfoLine
{
    wxString caption;
    wxString value;
};

class vnGraphBase : public wxPanel
{
    friend class vnGraphBaseThreadImageMap;
    friend class vnGraphBaseThreadImageMapGE;

public:
    vnGraphBase(wxWindow* parent, int id);
    ~vnGraphBase() override;

    // ---- Hooks ---------------------------------------------------------------------------
    // Drops info lines, hover map and y axes and marks the chart dirty.
    virtual void clear();
    // Builds a new chart image (layout, chart layer, render, hover-map task).
    virtual void drawChart(wxDC* dc, const wxRect& rect, const wxString& font, int fontSize, bool empty);
    virtual bool isZoomed();
    virtual wxString getXAxisLabelMin();
    virtual wxString getXAxisLabelMax();
    virtual int getLegendRows(int width, wxDC* dc);
    virtual bool isEmpty() = 0;
    virtual void populateChart(XYChart* chart) = 0;
    virtual void postGenerate(XYChart* chart);
    virtual void drawOnGraph(wxDC* dc);
    virtual void handleWinMouseDown(wxMouseEvent& event);
    virtual void handleWinMouseUp(wxMouseEvent& event);
    virtual bool handleWinMouseMove(wxMouseEvent& event);
    virtual void handleWinMouseCaptureLost();
    virtual void handleHyperlink(const wxString& linkText);

    // ---- Setters and getters -------------------------------------------------------------
    void setTitle(const wxString& title);
    wxString getTitle();
    void setXAxis(const wxString& title, const wxString& format, double min, double max);
    void setYAxis(const wxString& title, const wxString& format, double min, double max, int index, bool shown);
    void showYAxis(bool show);
    void showLegend(bool show);
    void showInfo(bool show);
    void addInfo(const wxString& caption, const wxString& value);
    void setMargins(int margin);
    void setEmptyText(const wxString& text);
    wxString getEmptyText();
    void setPopulating(bool populating);
    bool isPopulating();
    void setExtraAttr(const wxString& attributes);
    void setLowerMarginText(const wxString& text);
    wxString getLowerMarginText() const { return m_lowerMarginText; }
    wxString getLinkText() const { return m_linkText; }

    void calculateInfoSize(wxDC& dc);
    void updateInfoPosition(const wxSize& newSize);

    wxString formatXAxis(double value);
    wxString formatYAxis(double value, int axis);
    wxString getYAxisFormat(bool twoDecimals, int axis);

    // Draws the whole chart into dc: the cached image (rebuilt first when dirty), the
    // derived chart's overlay, the info box and, for an empty chart, the empty text.
    void drawTo(wxDC* dc, const wxRect& rect);

    // The chart as on screen, into a 24-bit bitmap of the panel's size.
    bool exportGraph(wxBitmap& bitmap, wxString& error);
    // The same saved as a file; the type follows the ending (".jpg"/".jpeg", ".png",
    // ".gif", ".bmp"), any other name gets ".bmp" appended and is written as BMP.
    bool exportGraph(wxString fileName, wxString& error);

    // Emitted with the mouse position when the right button is released over the panel.
    Signal_1<const wxPoint&> m_signalRightUp;

    // ---- State of the last build, for owners and diagnostics -----------------------------
    wxRect getPlotArea();
    // The plot rectangle handed to the chart layer (after frame and lower-band reductions).
    wxRect getLayerPlotArea();
    wxRect getInfoRect();
    wxRect getLinkRect();
    int getTitleBand();
    int getXLabelWidth();
    int getXLabelBand();
    // The y-axis objects the last build made (mirrors included), as the ranges the
    // laid-out chart gave them; the objects themselves go with the chart.
    int getChartAxisCount();
    std::pair<double, double> getChartAxisRange(int index);
    bool isDirty();
    bool hasImageMap();
    // The installed hover map, or null (GUI thread; valid until the next build or clear).
    ImageMapHandler* getImageMap();
    bool hasImageMapTask();
    wxBitmap getChartBitmap();
    // The point size of the panel font and the chart layer's font size of the last draw.
    int getDrawFontPointSize();
    int getChartFontSize();
    int getYAxisCount();
    GraphYAxis getYAxisRecord(int index);
    // The chart layer's font name, chosen once per process.
    static wxString getChartFontFile();

protected:
    // ---- Event handlers ------------------------------------------------------------------
    void winPaint(wxPaintEvent& event);
    void winSize(wxSizeEvent& event);
    void winMouseDown(wxMouseEvent& event);
    void winMouseUp(wxMouseEvent& event);
    // The motion handler; the scatter chart replaces it.
    virtual void winMouseMove(wxMouseEvent& event);
    void winMouseRightUp(wxMouseEvent& event);
    void winMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void onMotion(wxMouseEvent& event) { winMouseMove(event); }

    // Withdraws the pending hover-map task (its queued hand-off and its panel pointer).
    void withdrawImageMapTask();
    void destroyImageMap();
    // The panel font for a draw: one point smaller in a small panel.
    wxFont drawFont();
    bool isSmallPanel();

    wxString m_title;
    wxString m_emptyText;
    wxString m_lowerMarginText;
    wxString m_linkText;
    wxRect m_linkRect;
    int m_titleBand = 0;
    bool m_showTitle = true;
    bool m_showXAxisTitle = true;
    bool m_showYAxis = true;
    bool m_showLegend = true;
    bool m_showInfo = true;
    bool m_dirty = true;
    wxBitmap m_chartBitmap;
    wxBitmap m_infoBitmap;
    int m_margin = 15;
    int m_rightMargin = 0;
    int m_insetX = 5;
    int m_insetY = 5;
    wxString m_xAxisTitle;
    wxString m_xAxisFormat;
    double m_xAxisMin = -1;
    double m_xAxisMax = -1;
    double m_xDataMin = 0;
    double m_xDataMax = 0;
    std::vector<GraphYAxis> m_yAxes;
    std::vector<GraphInfoLine> m_infoLines;
    wxRect m_infoRect{-1, -1, 0, 0};
    bool m_infoDragging = false;
    bool m_infoMoved = false;
    wxPoint m_dragOffset;
    bool m_populating = false;
    wxMutex m_mutex{wxMUTEX_RECURSIVE};
    wxBitmap m_watermark;
    wxBitmap m_watermarkZoomed;
    ImageMapHandler* m_imageMap = nullptr;
    SmartPointer<vnGraphBaseThreadImageMap> m_imageMapTask;
    wxRect m_plotArea{0, 0, 0, 0};
    wxRect m_layerPlotArea{0, 0, 0, 0};
    std::vector<Axis*> m_chartAxes;
    // The chart axis of each y-axis record during a build (null for records not shown),
    // so that a series finds its own axis whatever the side and the hidden records.
    std::vector<Axis*> m_recordAxes;
    std::vector<std::pair<double, double>> m_chartAxisRanges;
    int m_xLabelWidth = 1;
    int m_xLabelBand = 1;
    wxString m_extraAttr;
    int m_drawFontPointSize = 0;
    int m_chartFontSize = 0;

    wxDECLARE_EVENT_TABLE();
};
