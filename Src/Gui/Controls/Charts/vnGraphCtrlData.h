#pragma once

#include <cstdint>

#include <wx/colour.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Gui/Controls/Charts/Draw/ChartDraw.h"

// What a line or bar chart draws: a fixed number of series, each a fixed number of points
// of one value kind with optional x-axis labels, a description, a colour, a line width, the
// index of its y axis and a visible flag; and the caption/value lines of the chart's info
// box. A plain container shared by SmartPointer between its producer and the chart: it
// draws and formats nothing and has no lock (one thread fills it, then the GUI thread
// reads it).
//
// Every index is checked: a setter with a series or point outside the store does nothing,
// a getter returns its default. Each getter serves the kind it names only: asking a
// series of another kind gives the default as well.
class vnGraphCtrlData
{
public:
    enum fmt_e : int32_t
    {
        FMT_NONE = 0,
        FMT_INT = 1,
        FMT_DOUBLE = 2,
        FMT_STRING = 3,
        FMT_DATE = 4,
        FMT_SYMBOL = 5,
    };

    struct symbol_point
    {
        double value = 0;
        Chart::SymbolType symbol = Chart::NoSymbol;
        wxColour colour;
    };

    struct point_array
    {
        point_array() = default;
        point_array(const point_array&) = delete;
        point_array& operator=(const point_array&) = delete;
        ~point_array();
        // Drops the value array (element by element for the kinds that need it).
        void releaseValues();

        bool visible = false;
        int32_t yAxis = 0;
        int32_t count = 0;
        int32_t lineWidth = 1;
        fmt_e format = FMT_NONE;
        // Points to `count` elements of the kind `format` names; null for FMT_NONE and for
        // the numbers outside the kinds.
        void* values = nullptr;
        wxString desc;
        // The name of the statistic behind the series (empty when it has none).
        wxString key;
        wxColour colour;
        Array<wxString> labels;
    };

    struct info_line
    {
        wxString caption;
        wxString value;
    };

    // `seriesCount` series of `pointCount` points each; no series at all when either is 0.
    vnGraphCtrlData(int seriesCount, int pointCount);
    ~vnGraphCtrlData();
    vnGraphCtrlData(const vnGraphCtrlData&) = delete;
    vnGraphCtrlData& operator=(const vnGraphCtrlData&) = delete;

    // Gives the series a fresh value array of its kind (and, when asked, fresh empty labels).
    void setDataPointFormat(int series, fmt_e format, bool withLabels);
    void setDataPointDesc(int series, const wxString& description);
    void setDataPointKey(int series, const wxString& key);
    void setDataPointColor(int series, const wxColour& colour, int lineWidth);

    void setDataPoint(int series, int index, const wxString& label, double value, int yAxis, bool visible);
    void setDataPoint(int series, int index, const wxString& label, int value, int yAxis, bool visible);
    void setDataPoint(int series, int index, const wxString& label, const wxDateTime& value, int yAxis, bool visible);
    void setDataPoint(int series, int index, const wxString& label, const wxString& value, int yAxis, bool visible);

    wxString getDataPointXaxisLabel(int series, int index) const;
    void addInfo(const wxString& caption, const wxString& value);

    int getDataPointSize(int series) const;
    int getNumDataPointArrays() const;
    double getDataPointDouble(int series, int index) const;
    int getDataPointInt(int series, int index) const;
    wxString getDataPointString(int series, int index) const;
    wxDateTime getDataPointDate(int series, int index) const;
    // The point of a FMT_SYMBOL series, or null.
    symbol_point* getDataPointSymbol(int series, int index);
    const symbol_point* getDataPointSymbol(int series, int index) const;
    wxString getDataPointDesc(int series) const;
    wxString getDataPointKey(int series) const;

    // First and last x-axis label of series 0, measured by the chart for its label width:
    // "0" and the point count ("1,234") when series 0 has no labels, empty texts when it
    // has no points.
    wxString getXAxisLabelMin() const;
    wxString getXAxisLabelMax() const;

    // The series, by index; null outside 0..n-1.
    point_array* getSeries(int series);
    const point_array* getSeries(int series) const;
    // Gives the series an array of `count` empty labels when it has points and none yet.
    void initLabels(int series);
    const Array<info_line>& getInfoLines() const { return m_info; }

    // The default colour of series `index` (the palette repeats every 6 series).
    static wxColour defaultColour(int index);

private:
    // Where the point of a series may be written with a value of `kind`; null otherwise.
    point_array* writable(int series, int index, fmt_e kind);
    const point_array* readable(int series, int index, fmt_e kind) const;
    void storeLabel(point_array& s, int index, const wxString& label);

    Array<point_array*> m_series;
    Array<info_line> m_info;
};
