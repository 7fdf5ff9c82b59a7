/*
 * Stores the series of a chart as typed arrays behind an untyped pointer, with the format field
 * telling which type is there. setDataPointFormat creates the array, the setDataPoint overloads
 * fill it and the getters read it. The private checks writable and readable confirm series, index
 * and kind before a cast, so a mismatch ends in no action or a default value. The format must
 * therefore be set before the first point, and the array and its format must change together. The
 * store owns its series and deletes them with itself.
 */
#include "Gui/Controls/Charts/vnGraphCtrlData.h"

#include "Core/StringFunctions.h"

namespace
{
const unsigned char kPalette[6][3] = {
    {0, 160, 0}, {0, 0, 160}, {160, 0, 0}, {160, 160, 0}, {0, 160, 160}, {160, 0, 160},
};
}

wxColour vnGraphCtrlData::defaultColour(int index)
{
    // The second modulo brings negative numbers into range: index 7 gives 1, and index -1 gives 5.
    const int i = ((index % 6) + 6) % 6;
    return wxColour(kPalette[i][0], kPalette[i][1], kPalette[i][2]);
}

vnGraphCtrlData::point_array::~point_array()
{
    releaseValues();
}

// An array must be deleted as the type it was created with, so this has to run while format still
// names the old kind. The pointer is then set to null, which makes a second call, such as the one
// from the destructor, do nothing.
void vnGraphCtrlData::point_array::releaseValues()
{
    if (!values)
        return;
    switch (format)
    {
    case FMT_INT:
        delete[] static_cast<int32_t*>(values);
        break;
    case FMT_DOUBLE:
        delete[] static_cast<double*>(values);
        break;
    case FMT_STRING:
        delete[] static_cast<wxString*>(values);
        break;
    case FMT_DATE:
        delete[] static_cast<wxDateTime*>(values);
        break;
    case FMT_SYMBOL:
        delete[] static_cast<symbol_point*>(values);
        break;
    default:
        break;
    }
    values = nullptr;
}

vnGraphCtrlData::vnGraphCtrlData(int seriesCount, int pointCount)
{
    // Leaves the store without series, so getSeries returns null for every index and the other
    // methods fall back to their defaults.
    if (seriesCount <= 0 || pointCount <= 0)
        return;
    m_series.allocate(seriesCount, seriesCount > 10 ? seriesCount : 10);
    for (int i = 0; i < seriesCount; ++i)
    {
        // Each series starts without a kind or values and invisible; it only knows its point count
        // and default colour until setDataPointFormat is called.
        point_array* s = new point_array;
        s->count = pointCount;
        s->colour = defaultColour(i);
        m_series[i] = s;
    }
}

vnGraphCtrlData::~vnGraphCtrlData()
{
    for (int i = 0; i < m_series.getCount(); ++i)
        delete m_series[i];
}

// The pointer belongs to the store and must not be used after the store is gone.
vnGraphCtrlData::point_array* vnGraphCtrlData::getSeries(int series)
{
    if (series < 0 || series >= m_series.getCount())
        return nullptr;
    return m_series[series];
}

const vnGraphCtrlData::point_array* vnGraphCtrlData::getSeries(int series) const
{
    if (series < 0 || series >= m_series.getCount())
        return nullptr;
    return m_series[series];
}

void vnGraphCtrlData::setDataPointFormat(int series, fmt_e format, bool withLabels)
{
    point_array* s = getSeries(series);
    if (!s || s->count <= 0)
        return;
    // Old values go first, under the old format; changing the format before this would delete them
    // as the wrong type.
    s->releaseValues();
    s->format = format;
    const size_t n = static_cast<size_t>(s->count);
    switch (format)
    {
    case FMT_INT:
        // Numbers created this way have no defined value yet, so the producer must write each
        // point before it is read. Strings, dates and symbol points start with their defaults.
        s->values = new int32_t[n];
        break;
    case FMT_DOUBLE:
        s->values = new double[n];
        break;
    case FMT_STRING:
        s->values = new wxString[n];
        break;
    case FMT_DATE:
        s->values = new wxDateTime[n];  // the toolkit's invalid date-time
        break;
    case FMT_SYMBOL:
        s->values = new symbol_point[n];
        break;
    default:
        // Another number is kept as it is; there is nothing to hold.
        return;
    }
    // Without withLabels, labels from an earlier call stay in place.
    if (withLabels)
        s->labels.allocate(s->count, s->count);
}

void vnGraphCtrlData::initLabels(int series)
{
    point_array* s = getSeries(series);
    // Existing labels are kept, so this may be called after some have been written.
    if (!s || s->count <= 0 || s->labels.getCount() > 0)
        return;
    s->labels.allocate(s->count, s->count);
}

void vnGraphCtrlData::setDataPointDesc(int series, const wxString& description)
{
    if (point_array* s = getSeries(series))
        s->desc = description;
}

void vnGraphCtrlData::setDataPointKey(int series, const wxString& key)
{
    if (point_array* s = getSeries(series))
        s->key = key;
}

void vnGraphCtrlData::setDataPointColor(int series, const wxColour& colour, int lineWidth)
{
    if (point_array* s = getSeries(series))
    {
        s->colour = colour;
        s->lineWidth = lineWidth;
    }
}

// The gate for writing: comparing the format with the kind is what makes the cast in the callers
// valid, so every new setter should go through it.
vnGraphCtrlData::point_array* vnGraphCtrlData::writable(int series, int index, fmt_e kind)
{
    point_array* s = getSeries(series);
    if (!s || s->count <= 0 || s->format != kind || !s->values || index < 0 || index >= s->count)
        return nullptr;
    return s;
}

const vnGraphCtrlData::point_array* vnGraphCtrlData::readable(int series, int index, fmt_e kind) const
{
    const point_array* s = getSeries(series);
    if (!s || s->count <= 0 || s->format != kind || !s->values || index < 0 || index >= s->count)
        return nullptr;
    return s;
}

void vnGraphCtrlData::storeLabel(point_array& s, int index, const wxString& label)
{
    // A series without label storage silently drops the text. The lower bound needs no test here,
    // because writable has already refused negative indexes.
    if (index < s.labels.getCount())
        s.labels[index] = label;
}

// Axis and visibility belong to the whole series, so the last point written decides: point 0 with
// axis 0 and then point 1 with axis 1 puts the series on axis 1.
void vnGraphCtrlData::setDataPoint(int series, int index, const wxString& label, double value, int yAxis, bool visible)
{
    point_array* s = writable(series, index, FMT_DOUBLE);
    if (!s)
        return;
    s->yAxis = yAxis;
    s->visible = visible;
    static_cast<double*>(s->values)[index] = value;
    storeLabel(*s, index, label);
}

// The type of the argument selects the overload: passing 5 instead of 5.0 for a double series ends
// here, fails the kind check and stores neither value nor label.
void vnGraphCtrlData::setDataPoint(int series, int index, const wxString& label, int value, int yAxis, bool visible)
{
    point_array* s = writable(series, index, FMT_INT);
    if (!s)
        return;
    s->yAxis = yAxis;
    s->visible = visible;
    static_cast<int32_t*>(s->values)[index] = value;
    storeLabel(*s, index, label);
}

void vnGraphCtrlData::setDataPoint(int series, int index, const wxString& label, const wxDateTime& value, int yAxis,
                                   bool visible)
{
    point_array* s = writable(series, index, FMT_DATE);
    if (!s)
        return;
    s->yAxis = yAxis;
    s->visible = visible;
    static_cast<wxDateTime*>(s->values)[index] = value;
    storeLabel(*s, index, label);
}

// Label and value are both strings here, so the compiler cannot notice if they are swapped; the
// label comes first.
void vnGraphCtrlData::setDataPoint(int series, int index, const wxString& label, const wxString& value, int yAxis,
                                   bool visible)
{
    point_array* s = writable(series, index, FMT_STRING);
    if (!s)
        return;
    s->yAxis = yAxis;
    s->visible = visible;
    static_cast<wxString*>(s->values)[index] = value;
    storeLabel(*s, index, label);
}

// An empty result means either no label storage or an empty label; the chart shows the point
// number in both cases.
wxString vnGraphCtrlData::getDataPointXaxisLabel(int series, int index) const
{
    const point_array* s = getSeries(series);
    if (!s || index < 0 || index >= s->count || index >= s->labels.getCount())
        return wxString();
    return s->labels[index];
}

// The chart copies these lines when setGraphData hands the store over, so add them before that
// call.
void vnGraphCtrlData::addInfo(const wxString& caption, const wxString& value)
{
    info_line line;
    line.caption = caption;
    line.value = value;
    m_info.add(line);  // the first line makes room for 10
}

int vnGraphCtrlData::getDataPointSize(int series) const
{
    const point_array* s = getSeries(series);
    return s ? s->count : 0;
}

int vnGraphCtrlData::getNumDataPointArrays() const
{
    return m_series.getCount();
}

// Does not convert: an int series gives 0.0 here, while the chart's valueAt converts int and
// symbol points as well.
double vnGraphCtrlData::getDataPointDouble(int series, int index) const
{
    const point_array* s = readable(series, index, FMT_DOUBLE);
    return s ? static_cast<const double*>(s->values)[index] : 0.0;
}

int vnGraphCtrlData::getDataPointInt(int series, int index) const
{
    const point_array* s = readable(series, index, FMT_INT);
    return s ? static_cast<const int32_t*>(s->values)[index] : 0;
}

wxString vnGraphCtrlData::getDataPointString(int series, int index) const
{
    const point_array* s = readable(series, index, FMT_STRING);
    return s ? static_cast<const wxString*>(s->values)[index] : wxString();
}

wxDateTime vnGraphCtrlData::getDataPointDate(int series, int index) const
{
    const point_array* s = readable(series, index, FMT_DATE);
    return s ? static_cast<const wxDateTime*>(s->values)[index] : wxDateTime();
}

// Symbol points have no setDataPoint overload and are written through this pointer, which leaves
// axis, visibility and label to the caller. The pointer is invalid once setDataPointFormat
// replaces the array.
vnGraphCtrlData::symbol_point* vnGraphCtrlData::getDataPointSymbol(int series, int index)
{
    point_array* s = writable(series, index, FMT_SYMBOL);
    return s ? &static_cast<symbol_point*>(s->values)[index] : nullptr;
}

const vnGraphCtrlData::symbol_point* vnGraphCtrlData::getDataPointSymbol(int series, int index) const
{
    const point_array* s = readable(series, index, FMT_SYMBOL);
    return s ? &static_cast<const symbol_point*>(s->values)[index] : nullptr;
}

wxString vnGraphCtrlData::getDataPointDesc(int series) const
{
    const point_array* s = getSeries(series);
    return s ? s->desc : wxString();
}

wxString vnGraphCtrlData::getDataPointKey(int series) const
{
    const point_array* s = getSeries(series);
    return s ? s->key : wxString();
}

wxString vnGraphCtrlData::getXAxisLabelMin() const
{
    const point_array* s = getSeries(0);
    if (!s || s->count <= 0)
        return wxString();
    if (s->labels.getCount() == 0)
        return "0";
    // Returned whole, including any part behind a tab.
    return s->labels[0];
}

wxString vnGraphCtrlData::getXAxisLabelMax() const
{
    const point_array* s = getSeries(0);
    if (!s || s->count <= 0)
        return wxString();
    // Unlabelled points are numbered from 1 on the axis, so the count is also the text of the last
    // point: 1234 points end at "1,234" where the separator is a comma.
    if (s->labels.getCount() == 0)
        return wxFormatNumber(s->count, 0, true);
    return s->labels[s->labels.getCount() - 1];
}
