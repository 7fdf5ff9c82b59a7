/*
 * Feeds line and bar charts: values arrive through a store, point by point or as a whole, and
 * widen the data range of their y axis on the way. populateChart then reads the store under the
 * chart mutex, reduces each visible series to what the plot width can show and hands it to a
 * layer, taking the x labels from series 0. The index map, plotted values and labels of that build
 * stay behind, and the getters copy them out under the same mutex. To fill a store here, call
 * setDataPoints, then setDataPointFormat, then setDataPoint, because a point is stored only in a
 * series of the matching kind.
 */
#include "Gui/Controls/Charts/vnGraphCtrl.h"

#include <cmath>

#include <wx/dcclient.h>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Gui/Controls/Charts/Draw/ChartDraw.h"

namespace
{
const char* const kComponent = "vnGraphCtrl";

// The comparison is false for NaN, so a caller that must also skip NaN tests for it separately, as
// setGraphData does.
bool isNoValue(double value)
{
    return std::fabs(value - Chart::NoValue) <= 0.001;
}

// Packs the colour as 0xRRGGBB: red 0, green 160, blue 0 gives 0x00A000. An invalid colour gives
// 0, which is black.
int rgb(const wxColour& c)
{
    return c.IsOk() ? (c.Red() << 16) | (c.Green() << 8) | c.Blue() : 0;
}

// Copies the bytes, because the buffer behind utf8_str() may live only until the end of the
// expression. A caller that needs a char pointer for longer must keep the returned string.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}
}

vnGraphCtrl::vnGraphCtrl(wxWindow* parent, int id)
    : vnGraphBase(parent, id)
{
    // Slots of the zoom signal receive this record and find the chart through it; clear() leaves
    // the pointer alone.
    m_zoomInfo.graph = this;
    clear();
    m_zoomInfo.indexBegin = -1;
    m_zoomInfo.indexEnd = -1;
}

vnGraphCtrl::~vnGraphCtrl()
{
    // wxWidgets requires that a window no longer holds the mouse capture when it is destroyed, for
    // instance when it closes in the middle of a drag.
    if (HasCapture())
        ReleaseMouse();
}

wxString vnGraphCtrl::getConfigName()
{
    return m_configName;
}

void vnGraphCtrl::setConfigName(const wxString& name)
{
    m_configName = name;
}

void vnGraphCtrl::setAsBarGraph(bool bar, bool stacked)
{
    // populateChart reads both flags under this mutex, so a rebuild sees the old pair or the new
    // pair, never a mix.
    wxMutexLocker lock(m_mutex);
    m_barGraph = bar;
    m_stacked = stacked;
}

void vnGraphCtrl::setDataPoints(int seriesCount, int pointCount)
{
    // The new series have no kind and are invisible until a point is written. Format, labels and
    // points of the former store are not carried over.
    m_data = new vnGraphCtrlData(seriesCount, pointCount);
}

void vnGraphCtrl::setDataPointFormat(int series, vnGraphCtrlData::fmt_e format, bool withLabels)
{
    if (m_data)
        m_data->setDataPointFormat(series, format, withLabels);
}

void vnGraphCtrl::initLabels(int series)
{
    if (m_data)
        m_data->initLabels(series);
}

// Only ever widens the range: with 0 to 10, a value of 12 gives 0 to 12 and a later 5 changes
// nothing. An axis number without an axis is ignored.
void vnGraphCtrl::widenAxis(int axis, double value)
{
    if (axis < 0 || axis >= static_cast<int>(m_yAxes.size()))
        return;
    GraphYAxis& a = m_yAxes[static_cast<size_t>(axis)];
    a.dataMin = std::min(a.dataMin, value);
    a.dataMax = std::max(a.dataMax, value);
}

void vnGraphCtrl::setDataPoint(int series, int index, const wxString& label, int value, int yAxis)
{
    if (!m_data)
        return;
    vnGraphCtrlData::point_array* s = m_data->getSeries(series);
    if (!s)
        return;
    if (s->format == vnGraphCtrlData::FMT_INT)
        m_data->setDataPoint(series, index, label, value, yAxis, true);
    widenAxis(s->yAxis, value);
}

void vnGraphCtrl::setDataPoint(int series, int index, const wxString& label, double value, Chart::SymbolType symbol,
                               const wxColour& colour, int yAxis)
{
    if (!m_data)
        return;
    vnGraphCtrlData::point_array* s = m_data->getSeries(series);
    if (!s)
        return;
    // A symbol point is written in place through the pointer, so the visible flag, the axis and
    // the label, which the store's own setters handle for other kinds, are set here.
    if (vnGraphCtrlData::symbol_point* p = m_data->getDataPointSymbol(series, index))
    {
        s->visible = true;
        s->yAxis = yAxis;
        p->value = value;
        p->symbol = symbol;
        p->colour = colour;
        if (index < s->labels.getCount())
            s->labels[index] = label;
    }
    // The gap marker must not count as a value, or it would stretch the axis range.
    if (!isNoValue(value))
        widenAxis(s->yAxis, value);
}

void vnGraphCtrl::setGraphData(SmartPointer<vnGraphCtrlData>& data)
{
    m_data = data;
    if (m_data)
    {
        for (int i = 0; i < m_data->getNumDataPointArrays(); ++i)
        {
            const vnGraphCtrlData::point_array* s = m_data->getSeries(i);
            // Only double series are scanned here; the setDataPoint methods of this class widen
            // the axis for int and symbol points as they arrive.
            if (!s || s->format != vnGraphCtrlData::FMT_DOUBLE)
                continue;
            for (int j = 0; j < s->count; ++j)
            {
                const double v = m_data->getDataPointDouble(i, j);
                if (!isNoValue(v) && !std::isnan(v))
                    widenAxis(s->yAxis, v);
            }
        }
    }
    {
        // The info lines are replaced as a whole under the mutex, so those of the former store do
        // not linger. The box is measured and placed afterwards, since its size depends on them.
        wxMutexLocker lock(m_mutex);
        m_infoLines.clear();
        if (m_data)
        {
            const Array<vnGraphCtrlData::info_line>& lines = m_data->getInfoLines();
            for (int i = 0; i < lines.getCount(); ++i)
                addInfo(lines[i].caption, lines[i].value);
        }
    }
    wxClientDC dc(this);
    calculateInfoSize(dc);
    updateInfoPosition(GetSize());
    Refresh();
}

int vnGraphCtrl::getDataPointSize(int series)
{
    return m_data ? m_data->getDataPointSize(series) : 0;
}

int vnGraphCtrl::getDataPointInt(int series, int index)
{
    return m_data ? m_data->getDataPointInt(series, index) : 0;
}

void vnGraphCtrl::showSymbols(bool show)
{
    m_showSymbols = show;
}

void vnGraphCtrl::staggerXAxisLabels(bool stagger)
{
    m_staggerLabels = stagger;
}

// Also runs from the constructor. It resets the zoom range, index map and store, but keeps the
// display settings such as bar mode, symbols and staggering.
void vnGraphCtrl::clear()
{
    wxMutexLocker lock(m_mutex);
    vnGraphBase::clear();
    m_zoomInfo.indexBegin = -1;
    m_zoomInfo.indexEnd = -1;
    m_dirty = true;
    m_indexMap.clear();
    m_data.release();
    m_lowerMarginText.clear();
}

bool vnGraphCtrl::isEmpty()
{
    if (!m_data)
        return true;
    // Counts points, not values: a store whose points were never written is not empty.
    for (int i = 0; i < m_data->getNumDataPointArrays(); ++i)
        if (m_data->getDataPointSize(i) > 0)
            return false;
    return true;
}

wxString vnGraphCtrl::getXAxisLabelMin()
{
    const wxString text = m_data ? m_data->getXAxisLabelMin() : wxString();
    // Staggered labels use two text lines, so the measured text gets a second line to reserve the
    // height.
    return m_staggerLabels ? text + "\n" : text;
}

wxString vnGraphCtrl::getXAxisLabelMax()
{
    const wxString text = m_data ? m_data->getXAxisLabelMax() : wxString();
    return m_staggerLabels ? text + "\n" : text;
}

// Estimates the legend height in text lines. With width 300 and three descriptions 100 wide, x
// runs 8, 152, 296; the third needs 418 and forces a second row. The result is 1 or 2, doubled
// when a description contains a line break.
int vnGraphCtrl::getLegendRows(int width, wxDC* dc)
{
    if (!m_data)
        return 1;
    int x = 8;
    int rows = 1;
    bool lineBreak = false;
    for (int i = 0; i < m_data->getNumDataPointArrays(); ++i)
    {
        const vnGraphCtrlData::point_array* s = m_data->getSeries(i);
        if (!s || !s->visible)
            continue;
        wxCoord g = 0, h = 0;
        dc->GetMultiLineTextExtent(s->desc, &g, &h);
        // Stands before the width test so that a line break in the very entry that overflows still
        // counts.
        if (s->desc.Find('\n') != wxNOT_FOUND)
            lineBreak = true;
        if (width < x + g + 22)
        {
            rows = 2;
            break;
        }
        x += g + 44;
    }
    return rows * (lineBreak ? 2 : 1);
}

double vnGraphCtrl::valueAt(const vnGraphCtrlData::point_array& s, int index) const
{
    // Guards the casts below, which trust the kind and the array bounds.
    if (index < 0 || index >= s.count || !s.values)
        return 0;
    switch (s.format)
    {
    case vnGraphCtrlData::FMT_SYMBOL:
        return static_cast<const vnGraphCtrlData::symbol_point*>(s.values)[index].value;
    case vnGraphCtrlData::FMT_DOUBLE:
        return static_cast<const double*>(s.values)[index];
    case vnGraphCtrlData::FMT_INT:
        return static_cast<const int32_t*>(s.values)[index];
    default:
        return 0;
    }
}

void vnGraphCtrl::populateChart(XYChart* chart)
{
    wxMutexLocker lock(m_mutex);
    // Cleared before the early return, so that after clear() the getters do not report the former
    // build.
    m_plottedValues.clear();
    m_plottedLabels.clear();
    m_indexMap.clear();
    if (!m_data)
        return;
    const int W = m_plotArea.width;
    const bool line = !m_barGraph;
    m_plottedValues.resize(static_cast<size_t>(m_data->getNumDataPointArrays()));

    // 1. One bar layer for all series.
    BarLayer* bars = nullptr;
    if (m_barGraph)
    {
        // All bar series share this one layer, since stacking or placing side by side works among
        // the data sets of a single layer.
        bars = chart->addBarLayer2(m_stacked ? Chart::Stack : Chart::Side, 4);
        if (bars)
            bars->setBorderColor(Chart::Transparent, Chart::softLighting(4, 4));
    }

    for (int i = 0; i < m_data->getNumDataPointArrays(); ++i)
    {
        const vnGraphCtrlData::point_array* s = m_data->getSeries(i);
        if (!s || s->count <= 0 || !s->visible)
            continue;

        // 2.1 Layer.
        Layer* layer = nullptr;
        if (m_barGraph)
        {
            if (!bars)
            {
                logMessage(kComponent, "Error: No layer");
                break;
            }
            layer = bars;
        }
        else
            layer = chart->addLineLayer2(Chart::Overlay, 0);

        // 2.2 Line, base line and the series' axis.
        layer->setLineWidth(s->lineWidth);
        layer->setBaseLine(0);
        Axis* axis = s->yAxis >= 0 && s->yAxis < static_cast<int>(m_recordAxes.size())
                         ? m_recordAxes[static_cast<size_t>(s->yAxis)]
                         : nullptr;
        // A series whose axis number has no axis is still drawn; only the assignment is skipped
        // and logged.
        if (axis)
            layer->setUseYAxis(axis);
        else
            logMessage(kComponent, "Error: No Y Axis");

        // 2.3 The zero line.
        if (i == 0)
        {
            Mark* zero = chart->yAxis()->addMark(0, 0, nullptr, nullptr, 8);
            zero->setDrawOnTop(false);
        }

        // 2.4 Range.
        int begin = m_zoomInfo.indexBegin;
        int end = m_zoomInfo.indexEnd;
        // Without a zoom the whole series is shown. As in the zoom record, end is one past the
        // last point.
        if (begin < 0 || end < 0)
        {
            begin = 0;
            end = s->count;
        }
        // Equal ends still show one point, which keeps N from becoming 0.
        if (end == begin)
            ++end;
        // A line needs one more slot for its starting value: 10 points give N = 11, with slot 0
        // for the start and slots 1 to 10 for points 0 to 9.
        const int N = end - begin + (line ? 1 : 0);

        // 2.5 Thinning.
        int P = N;
        double step = 1.0;
        // With N = 1001 and W = 500, P becomes 501 and step 2.002, so each slot takes the point
        // its offset falls on and the points between are left out.
        if (N > W)
        {
            P = W + 1;
            step = static_cast<double>(N) / W;
        }

        // 2.6 Index map.
        if (line && W > 0)
        {
            m_indexMap.assign(static_cast<size_t>(W), 0);
            if (W < N)
            {
                const double perColumn = static_cast<double>(N) / W;
                double at = 0;
                for (int j = 0; j < W; ++j, at += perColumn)
                    m_indexMap[static_cast<size_t>(j)] = begin + static_cast<int>(std::floor(at));
            }
            else
            {
                const double R = static_cast<double>(W) / std::max(1, N - 1);
                for (int j = 0; j < W; ++j)
                    m_indexMap[static_cast<size_t>(j)] = begin + static_cast<int>(std::floor(j / R));
            }
            // Pins both ends, because rounding down stops short of the last one: with N = 11 and W
            // = 101, column 100 would give begin + 9 instead of end.
            m_indexMap.front() = begin;
            m_indexMap.back() = end;
        }

        // 2.7 Values.
        std::vector<double> values(static_cast<size_t>(P), 0.0);
        int k = 0;
        if (line)
        {
            // A zoomed line enters at the height of the point just before the range: with begin
            // 20, slot 0 holds point 19. With symbols on, slot 0 is a gap.
            values[0] = m_showSymbols ? Chart::NoValue : (begin == 0 ? 0.0 : valueAt(*s, begin - 1));
            k = 1;
        }
        double offset = 0;
        for (; k < P; ++k, offset += step)
        {
            const int index = begin + static_cast<int>(std::floor(offset));
            if (index >= 0 && index < s->count)
                values[static_cast<size_t>(k)] = valueAt(*s, index);
            else
                values[static_cast<size_t>(k)] = k > 0 ? values[static_cast<size_t>(k) - 1] : 0.0;
        }
        // Thinning can miss the last point: in the example of 1001 slots the loop ends at point
        // 998, and this puts point 999 into the last slot.
        if (end - 1 >= 0 && end - 1 < s->count)
            values.back() = valueAt(*s, end - 1);

        // 2.8 X labels, from series 0.
        if (i == 0)
        {
            int L = W / (m_xLabelWidth + 10);
            if (m_staggerLabels)
                L *= 2;
            // With W = 500 and a label width of 40, L is 10; N = 98 then gives a spacing of 12.25,
            // so unthinned labels fall on every 13th position.
            const double spacing = static_cast<double>(N) / (L - 2);
            const int placedRoom = std::max(0, L + 2);
            std::vector<wxString> texts(static_cast<size_t>(P));
            int placed = 0;
            int lastPlacedK = -1;
            double lastPlacedOffset = 0;
            bool lowered = false;
            // A point without a label shows its number counted from 1. Text behind a tab is meant
            // for hovering and stays off the axis.
            auto labelOf = [&](int index) {
                wxString text = m_data->getDataPointXaxisLabel(0, index);
                if (text.empty())
                    text = wxFormatNumber(index + 1, 0, true);
                if (text.Find('\t') != wxNOT_FOUND)
                    text = text.BeforeFirst('\t');
                return text;
            };
            int kk = line ? 1 : 0;
            double so = 0;
            double d = 0;
            // N counts the starting value of a line, which gets no label, so a line stops one
            // position earlier and begins at slot 1.
            while (line ? so < N - 1 : so < N)
            {
                if (placed >= placedRoom || kk >= P)
                {
                    logMessage(kComponent, "Error: Strings Out of Range");
                    break;
                }
                if (so == 0 || d >= spacing)
                {
                    wxString text = labelOf(begin + static_cast<int>(std::floor(so)));
                    // Every second placed label moves to the lower row, which is why staggering
                    // doubled L.
                    lowered = m_staggerLabels && placed % 2 == 1;
                    if (lowered)
                        text = "\n" + text;
                    texts[static_cast<size_t>(kk)] = text;
                    ++placed;
                    lastPlacedK = kk;
                    lastPlacedOffset = so;
                    d = 0;
                }
                ++kk;
                so += step;
                d += step;
            }
            // Makes room for the end label: with N = 98 the last regular label sits at 91, and the
            // remaining 7 are less than 0.75 * 12.25, so it is removed.
            if (lastPlacedK >= 0 && N - lastPlacedOffset < 0.75 * spacing)
                texts[static_cast<size_t>(lastPlacedK)].clear();
            if (kk - 1 >= 0 && kk - 1 < P)
            {
                wxString text = m_data->getDataPointXaxisLabel(0, end - 1);
                if (text.empty())
                    text = wxFormatNumber(end, 0, true);
                if (text.Find('\t') != wxNOT_FOUND)
                    text = text.BeforeFirst('\t');
                // The end label takes the row of the last regular one, whose place it may have
                // taken.
                if (lowered)
                    text = "\n" + text;
                texts[static_cast<size_t>(kk) - 1] = text;
            }
            std::vector<std::string> bytes;
            bytes.reserve(texts.size());
            for (const wxString& t : texts)
                bytes.push_back(utf8(t));
            // The pointers refer into the strings of bytes, so that vector must be complete before
            // they are taken and must outlive the setLabels call.
            std::vector<const char*> pointers;
            pointers.reserve(bytes.size());
            for (const std::string& b : bytes)
                pointers.push_back(b.c_str());
            chart->xAxis()->setLabels(StringArray(pointers.data(), static_cast<int>(pointers.size())));
            if (N > 50)
                chart->xAxis()->setIndent(true);
            m_plottedLabels = texts;
        }

        // 2.9 Each point's own symbol over the line.
        if (m_showSymbols && s->format == vnGraphCtrlData::FMT_SYMBOL)
        {
            for (int j = 0; j < s->count; ++j)
            {
                const vnGraphCtrlData::symbol_point* p = m_data->getDataPointSymbol(i, j);
                if (!p)
                    continue;
                const double x = j + 1;
                const double y = p->value;
                // Symbol and colour are arguments of the layer, so points that differ in them need
                // a layer each.
                ScatterLayer* overlay = chart->addScatterLayer(DoubleArray(&x, 1), DoubleArray(&y, 1),
                                                               "Scatter Overlay", p->symbol, 13, rgb(p->colour), -1);
                if (overlay)
                    overlay->moveFront();
            }
        }

        // 2.10 The data set.
        layer->addDataSet(DoubleArray(values.data(), P), rgb(s->colour), utf8(s->desc).c_str());
        // Moved only after addDataSet has received the pointer and P. Skipped series keep their
        // empty entry, so the index stays the series number.
        m_plottedValues[static_cast<size_t>(i)] = std::move(values);
    }
}

std::vector<int32_t> vnGraphCtrl::getIndexMap()
{
    wxMutexLocker lock(m_mutex);
    return m_indexMap;
}

std::vector<double> vnGraphCtrl::getPlottedValues(int series)
{
    wxMutexLocker lock(m_mutex);
    if (series < 0 || series >= static_cast<int>(m_plottedValues.size()))
        return {};
    return m_plottedValues[static_cast<size_t>(series)];
}

std::vector<wxString> vnGraphCtrl::getPlottedLabels()
{
    wxMutexLocker lock(m_mutex);
    return m_plottedLabels;
}
