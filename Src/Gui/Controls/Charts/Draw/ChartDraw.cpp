// The object model of the chart layer: what the chart calls build and keep.

#include "Gui/Controls/Charts/Draw/ChartDraw.h"

#include <algorithm>
#include <cmath>

#include "Gui/Controls/Charts/Draw/ChartDrawImpl.h"

using namespace ChartDrawDetail;

// Packs both arguments into one int: bit 8 is a fixed marker, bits 4 to 7 the direction and bits 0
// to 3 the effect. The defaults, 8 and 4, give 0x184. Larger arguments lose their upper bits.
int Chart::softLighting(int direction, int raisedEffect)
{
    return 0x100 | ((direction & 0xF) << 4) | (raisedEffect & 0xF);
}

// ---- Box / TextBox ------------------------------------------------------------------

Box::Box(BaseChart* chart)
    : m_chart(chart)
{
}

// For a text box the corner alone is not enough, because measure() recomputes it from the anchor.
// Anchor and alignment are therefore reset to name the same top-left corner; otherwise the next
// text or font change would move the box back to its old place.
void Box::setPos(int x, int y)
{
    m_x = x;
    m_y = y;
    if (auto* t = dynamic_cast<TextBox*>(this))
    {
        t->m_anchorX = x;
        t->m_anchorY = y;
        t->m_placed = true;
        t->m_alignment = Chart::TopLeft;
    }
}

// m_sizeSet makes measure() keep this size from now on, whatever the text needs.
void Box::setSize(int width, int height)
{
    m_width = width;
    m_height = height;
    m_sizeSet = true;
}

void Box::setBackground(int color, int edgeColor, int)
{
    m_bgColor = color;
    m_edgeColor = edgeColor;
}

int Box::getLeftX() const
{
    return m_x;
}

int Box::getTopY() const
{
    return m_y;
}

int Box::getWidth() const
{
    return m_width;
}

int Box::getHeight() const
{
    return m_height;
}

// Null text or font becomes an empty string. Non-empty text is measured through the chart, so the
// chart's drawing state must already exist.
TextBox::TextBox(BaseChart* chart, const char* text, const char* font, double fontSize, int color)
    : Box(chart)
    , m_text(text ? text : "")
    , m_font(font ? font : "")
    , m_fontSize(fontSize)
    , m_fontColor(color)
{
    measure();
}

// Recomputes size and top-left corner from text, font, margin, anchor and alignment; every setter
// that changes one of the first three calls it. Empty text measures 0 by 0, leaving only the
// margins. With the anchor at x 100 and a width of 40, TopLeft gives a left edge of 100, TopCenter
// 80 and TopRight 60. The angle plays no part, so the size is that of the unrotated text.
void TextBox::measure()
{
    int w = 0;
    int h = 0;
    if (!m_text.empty())
        m_chart->measureText(m_text, m_font, m_fontSize, w, h);
    // A size fixed by setSize survives, but the box is still re-placed below.
    if (!m_sizeSet)
    {
        m_width = w + 2 * m_margin;
        m_height = h + 2 * m_margin;
    }
    // Re-place by the alignment point.
    const int a = m_alignment;
    int x = m_anchorX;
    int y = m_anchorY;
    if (a == Chart::TopCenter || a == Chart::Center || a == Chart::BottomCenter)
        x -= m_width / 2;
    else if (a == Chart::TopRight || a == Chart::Right || a == Chart::BottomRight)
        x -= m_width;
    if (a == Chart::Left || a == Chart::Center || a == Chart::Right)
        y -= m_height / 2;
    else if (a == Chart::BottomLeft || a == Chart::BottomCenter || a == Chart::BottomRight)
        y -= m_height;
    m_x = x;
    m_y = y;
}

void TextBox::setText(const char* text)
{
    m_text = text ? text : "";
    measure();
}

void TextBox::setFontStyle(const char* font, int)
{
    m_font = font ? font : "";
    measure();
}

void TextBox::setFontSize(double fontSize, double)
{
    m_fontSize = fontSize;
    measure();
}

void TextBox::setFontColor(int color)
{
    m_fontColor = color;
}

// The inverse of the placement in measure(): it derives the anchor from the current corner. A box
// at x 80, 40 wide, gets anchor 100 under TopCenter. Both use the same integer halving, so an odd
// width causes no drift, and later text changes grow the box around the chosen point.
void TextBox::setAlignment(int alignment)
{
    // The box stays where it is and names its alignment point from now on.
    m_alignment = alignment;
    const int a = alignment;
    m_anchorX = m_x;
    m_anchorY = m_y;
    if (a == Chart::TopCenter || a == Chart::Center || a == Chart::BottomCenter)
        m_anchorX = m_x + m_width / 2;
    else if (a == Chart::TopRight || a == Chart::Right || a == Chart::BottomRight)
        m_anchorX = m_x + m_width;
    if (a == Chart::Left || a == Chart::Center || a == Chart::Right)
        m_anchorY = m_y + m_height / 2;
    else if (a == Chart::BottomLeft || a == Chart::BottomCenter || a == Chart::BottomRight)
        m_anchorY = m_y + m_height;
}

void TextBox::setMargin(int margin)
{
    m_margin = margin;
    measure();
}

// The embedded line gets an axis and a value but no layer, whereas a line from LineLayer::getLine
// has a layer and no mark axis.
Mark::Mark(BaseChart* chart, Axis* axis, double value, int lineColor, const char* text, const char* font,
           double fontSize)
    : TextBox(chart, text, font, fontSize, Chart::TextColor)
    , m_axis(axis)
    , m_value(value)
    , m_lineColor(lineColor)
{
    m_line.m_markAxis = axis;
    m_line.m_markValue = value;
}

// The text stays empty here, so the base constructor has nothing to measure. Anchor and corner are
// both written so that a later measure() keeps the position.
LegendBox::LegendBox(BaseChart* chart, int x, int y, bool vertical, const char* font, double fontSize)
    : TextBox(chart, "", font, fontSize, Chart::TextColor)
    , m_vertical(vertical)
{
    m_anchorX = x;
    m_anchorY = y;
    m_x = x;
    m_y = y;
    m_placed = true;
}

// ---- Axis ---------------------------------------------------------------------------

Axis::Axis(XYChart* chart, bool horizontal, int side, int offset)
    : m_chart(chart)
    , m_horizontal(horizontal)
    , m_side(side)
    , m_offset(offset)
{
    // Both boxes exist from the start, so the style setters and the methods that return them need
    // no null check.
    m_titleBox.reset(new TextBox(chart, "", nullptr, 8, Chart::TextColor));
    m_labelBox.reset(new TextBox(chart, "", nullptr, 8, Chart::TextColor));
}

// The style fields are written directly and setText comes last, so the box is measured once, with
// the new font and size already in place.
TextBox* Axis::setTitle(const char* text, const char* font, double fontSize, int fontColor)
{
    m_title = text ? text : "";
    m_titleBox->m_font = font ? font : "";
    m_titleBox->m_fontSize = fontSize;
    m_titleBox->m_fontColor = fontColor;
    m_titleBox->setText(m_title.c_str());
    return m_titleBox.get();
}

// The label box serves as a holder for style: its text stays untouched and no measurement is made.
// addLabel and setLabels return this same box, so a change made through any of those pointers
// applies to the one box the axis has.
TextBox* Axis::setLabelStyle(const char* font, double fontSize, int fontColor, double angle)
{
    m_labelBox->m_font = font ? font : "";
    m_labelBox->m_fontSize = fontSize;
    m_labelBox->m_fontColor = fontColor;
    m_labelBox->m_angle = angle;
    return m_labelBox.get();
}

void Axis::setLabelFormat(const char* format)
{
    m_format = format ? format : "";
}

void Axis::setIndent(bool indent)
{
    m_indent = indent;
    // Records that the caller chose, so an explicit false can be told from the default false.
    m_indentSet = true;
    m_chart->m_laidOut = false;
}

// Only stores the request; m_min, m_max and m_tick keep their old values until the chart is laid
// out again, which clearing m_laidOut asks for.
void Axis::setLinearScale(double lowerLimit, double upperLimit, double majorTickInc, double)
{
    m_chart->m_laidOut = false;
    m_scaleSet = true;
    m_setMin = lowerLimit;
    m_setMax = upperLimit;
    m_setTick = majorTickInc;
}

// Keeps a pointer, not a snapshot, so the source axis must outlive its use here. Null ends the
// copying. An axis given itself is ignored and keeps any earlier source.
void Axis::copyAxis(const Axis* axis)
{
    m_chart->m_laidOut = false;
    if (axis == this)
        return;
    m_copyOf = axis;
}

void Axis::setColors(int axisColor, int labelColor, int titleColor, int tickColor)
{
    m_axisColor = axisColor;
    m_labelBox->m_fontColor = labelColor;
    // -1 leaves the title's present colour alone, while the axis, label and tick colours are
    // stored as given, -1 included.
    if (titleColor != -1)
        m_titleBox->m_fontColor = titleColor;
    m_tickColor = tickColor;
}

TextBox* Axis::addLabel(double pos, const char* label)
{
    m_extraLabels.emplace_back(pos, label ? label : "");
    m_chart->m_laidOut = false;
    return m_labelBox.get();
}

// Replaces all earlier position labels, but not those from addLabel. A null entry becomes an empty
// text instead of being skipped, because the index is the x position and the later labels would
// shift.
TextBox* Axis::setLabels(StringArray labels)
{
    m_labels.clear();
    // A negative length would turn into a huge size_t, so it is raised to 0 first; the loop then
    // adds nothing.
    m_labels.reserve(static_cast<size_t>(std::max(0, labels.len)));
    for (int i = 0; i < labels.len; ++i)
        m_labels.emplace_back(labels.data && labels.data[i] ? labels.data[i] : "");
    m_hasLabels = true;
    m_chart->m_laidOut = false;
    return m_labelBox.get();
}

// The axis owns the mark through a unique_ptr, so the returned pointer stays valid when further
// marks make the vector grow.
Mark* Axis::addMark(double value, int lineColor, const char* text, const char* font, double fontSize)
{
    m_marks.emplace_back(new Mark(m_chart, this, value, lineColor, text, font, fontSize));
    return m_marks.back().get();
}

// Maps linearly from the scale to pixels. With a scale of 0 to 50, a start of 300 and a length of
// -200, the value 25 gives 300 - 100 = 200. Values outside the scale are extrapolated, not
// clamped, and a scale of zero width returns the start pixel to avoid dividing by zero.
int Axis::getCoor(double value) const
{
    const double span = m_max - m_min;
    if (span == 0)
        return m_pixelStart;
    return static_cast<int>(std::lround(m_pixelStart + (value - m_min) / span * m_pixelLength));
}

// Tick step and format come from the copied axis when there is one; if that has no format, this
// axis's own is used. Only one link is followed, so a copy of a copy does not reach the first
// axis.
std::string Axis::formatValue(double value) const
{
    const Axis* a = m_copyOf ? m_copyOf : this;
    // Without a format: as many decimals as the tick step needs (0.25 → 2).
    int decimals = 0;
    if (a->m_tick > 0 && std::isfinite(a->m_tick))
        while (decimals < 6)
        {
            // Tries 0, 1, 2 decimals and so on until the scaled step is nearly whole: 0.125 gives
            // 0.125, 1.25, 12.5, then 125, so 3 decimals. The tolerance absorbs floating-point
            // error and grows with the scaled value. A step such as 1/3 stops at the limit of 6.
            const double scaled = a->m_tick * std::pow(10.0, decimals);
            if (std::fabs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled))
                break;
            ++decimals;
        }
    return formatLabel(a->m_format.empty() ? m_format : a->m_format, value, decimals);
}

// ---- Layers -------------------------------------------------------------------------

Layer::Layer(XYChart* chart, Kind kind, int id)
    : m_chart(chart)
    , m_kind(kind)
    , m_id(id)
    , m_order(id)
{
    // Puts the layer on the plot area's own level instead of the DrawObj default of 0x10000.
    m_zOrder = 0x1000;
}

// Copies the values, so the caller's array may go afterwards. Null or empty data still creates a
// data set and takes up an index, which keeps the numbering in step with the calls. The pointer
// survives later additions because the vector holds unique_ptrs.
DataSet* Layer::addDataSet(DoubleArray data, int color, const char* name)
{
    auto ds = std::make_unique<DataSet>();
    if (data.data && data.len > 0)
        ds->m_values.assign(data.data, data.data + data.len);
    ds->m_color = color;
    ds->m_name = name ? name : "";
    ds->m_index = static_cast<int>(m_dataSets.size());
    m_dataSets.push_back(std::move(ds));
    m_chart->m_laidOut = false;
    return m_dataSets.back().get();
}

void Layer::setUseYAxis(Axis* axis)
{
    // Null returns the layer to the primary y axis, as getYCoor shows.
    m_yAxis = axis;
}

void Layer::setBorderColor(int color, int)
{
    m_borderColor = color;
}

// Changes only the drawing order; the layer's id and its place in m_layers stay. With the order A,
// B, C, calling A.moveFront(B) gives B, A, C, and A.moveFront() gives B, C, A.
void Layer::moveFront(Layer* layer)
{
    auto& order = m_chart->m_drawOrder;
    // Removing this layer first keeps it from being listed twice. It also means that passing the
    // layer itself finds nothing below and moves it to the end.
    order.erase(std::remove(order.begin(), order.end(), this), order.end());
    if (layer)
    {
        auto it = std::find(order.begin(), order.end(), layer);
        if (it != order.end())
        {
            order.insert(it + 1, this);
            return;
        }
    }
    order.push_back(this);
}

int Layer::getXCoor(double value) const
{
    return m_chart->m_xAxis->getCoor(value);
}

int Layer::getYCoor(double value) const
{
    const Axis* a = m_yAxis ? m_yAxis : m_chart->m_yAxis.get();
    return a->getCoor(value);
}

// Creates the line object on first request and returns the same one afterwards, so a data set has
// one line per layer. The number is not checked against the existing data sets, so a line can be
// fetched before its data is added.
LineObj* LineLayer::getLine(int dataSet)
{
    for (auto& l : m_lines)
        if (l->m_dataSet == dataSet)
            return l.get();
    m_lines.emplace_back(new LineObj);
    m_lines.back()->m_layer = this;
    m_lines.back()->m_dataSet = dataSet;
    return m_lines.back().get();
}

// ---- BaseChart ----------------------------------------------------------------------

BaseChart::BaseChart(int width, int height)
    : m_width(std::max(1, width))
    , m_height(std::max(1, height))
    , m_impl(new Impl)
{
}

// Defined here because destroying the unique_ptr to Impl needs the complete type, which the public
// header only declares.
BaseChart::~BaseChart() = default;

void BaseChart::setBackground(int color, int edgeColor, int)
{
    m_bgColor = color;
    m_bgEdgeColor = edgeColor;
}

void BaseChart::setRoundedFrame(int extColor, int r1, int r2, int r3, int r4)
{
    m_roundedFrame = true;
    m_frameColor = extColor;
    m_frameRadius[0] = r1;
    // Any negative radius, not just -1, takes the first one: (10, -1, 0, -1) gives 10, 10, 0, 10.
    m_frameRadius[1] = r2 < 0 ? r1 : r2;
    m_frameRadius[2] = r3 < 0 ? r1 : r3;
    m_frameRadius[3] = r4 < 0 ? r1 : r4;
}

void BaseChart::setDropShadow(int color, int offsetX, int offsetY, int blurRadius)
{
    m_dropShadow = true;
    m_shadowColor = color;
    m_shadowX = offsetX;
    m_shadowY = offsetY == 0x7FFFFFFF ? offsetX : offsetY;
    m_shadowBlur = blurRadius;
}

// Stores the gradient and returns a handle that passes for a colour: the upper 16 bits mark it as
// a gradient, the lower 16 hold its index. The first call gives 0xFFFE0000, the third 0xFFFE0002.
// The index means something only in this chart's list, so the handle must not be used with another
// chart.
int BaseChart::linearGradientColor(int startX, int startY, int endX, int endY, int startColor, int endColor, bool)
{
    m_impl->gradients.push_back({startX, startY, endX, endY, startColor, endColor});
    return static_cast<int>(0xFFFE0000u | static_cast<unsigned>(m_impl->gradients.size() - 1));
}

TextBox* BaseChart::keepText(std::unique_ptr<TextBox> box)
{
    m_texts.push_back(std::move(box));
    return m_texts.back().get();
}

TextBox* BaseChart::addTitle(const char* text, const char* font, double fontSize, int fontColor, int bgColor,
                             int edgeColor)
{
    std::unique_ptr<TextBox> box(new TextBox(this, text, font, fontSize, fontColor));
    box->m_bgColor = bgColor;
    box->m_edgeColor = edgeColor;
    box->m_margin = 0;
    box->m_anchorX = m_width / 2;
    box->m_anchorY = 0;
    box->m_alignment = Chart::TopCenter;
    // The constructor placed the box for a top-left anchor at 0, so it is placed again. On a chart
    // 400 wide the anchor is 200, and a title 120 wide starts at 140.
    box->measure();
    return keepText(std::move(box));
}

TextBox* BaseChart::addText(int x, int y, const char* text, const char* font, double fontSize, int fontColor,
                            int alignment, int angle, bool)
{
    std::unique_ptr<TextBox> box(new TextBox(this, text, font, fontSize, fontColor));
    box->m_angle = angle;
    box->m_anchorX = x;
    box->m_anchorY = y;
    box->m_alignment = alignment;
    box->m_placed = true;
    box->measure();
    return keepText(std::move(box));
}

// m_texts owns the legend and m_legend merely points to it. A second call redirects m_legend to
// the new box while the earlier one stays in m_texts.
LegendBox* BaseChart::addLegend(int x, int y, bool vertical, const char* font, double fontSize)
{
    auto* legend = new LegendBox(this, x, y, vertical, font, fontSize);
    keepText(std::unique_ptr<TextBox>(legend));
    m_legend = legend;
    return legend;
}

void BaseChart::measureText(const std::string& text, const std::string& font, double fontSize, int& width, int& height)
{
    textExtent(m_impl->measureLayout(), text, font, fontSize, Chart::TextColor, width, height);
}

// ---- XYChart ------------------------------------------------------------------------

XYChart::XYChart(int width, int height, int bgColor, int edgeColor, int raisedEffect)
    : BaseChart(width, height)
{
    // The palette's background colour is turned into plain white here; other colours pass through,
    // gradient handles included.
    setBackground(bgColor == Chart::BackgroundColor ? 0xFFFFFF : bgColor, edgeColor, raisedEffect);
    m_xAxis.reset(new Axis(this, true, Chart::Bottom, 0));
    m_yAxis.reset(new Axis(this, false, Chart::Left, 0));
    m_yAxis2.reset(new Axis(this, false, Chart::Right, 0));
    // Until setPlotArea is called the plot area covers the whole chart, using the sizes already
    // clamped by the base class.
    m_plotArea.m_x = 0;
    m_plotArea.m_y = 0;
    m_plotArea.m_width = m_width;
    m_plotArea.m_height = m_height;
}

XYChart::~XYChart() = default;

PlotArea* XYChart::setPlotArea(int x, int y, int width, int height, int bgColor, int altBgColor, int edgeColor,
                               int hGridColor, int vGridColor)
{
    m_laidOut = false;
    m_plotArea.m_x = x;
    m_plotArea.m_y = y;
    m_plotArea.m_width = std::max(1, width);
    m_plotArea.m_height = std::max(1, height);
    m_plotArea.m_bgColor = bgColor;
    m_plotArea.m_altBgColor = altBgColor;
    m_plotArea.m_edgeColor = edgeColor;
    m_plotArea.m_hGridColor = hGridColor;
    m_plotArea.m_vGridColor = vGridColor;
    return &m_plotArea;
}

// Any side other than Chart::Right counts as left. The axis belongs to the chart and can be passed
// to Layer::setUseYAxis.
Axis* XYChart::addAxis(int side, int offset)
{
    m_extraAxes.emplace_back(new Axis(this, false, side == Chart::Right ? Chart::Right : Chart::Left, offset));
    return m_extraAxes.back().get();
}

// The two built-in y axes trade sides, so they never share one; axes from addAxis keep theirs.
void XYChart::setYAxisOnRight(bool onRight)
{
    m_laidOut = false;
    m_yOnRight = onRight;
    m_yAxis->m_side = onRight ? Chart::Right : Chart::Left;
    m_yAxis2->m_side = onRight ? Chart::Left : Chart::Right;
}

LineLayer* XYChart::addLineLayer2(int dataCombineMethod, int depth)
{
    // The id is the layer count before this one is added, so ids run 0, 1, 2 across all kinds of
    // layer. m_layers owns the layer; m_drawOrder holds a plain pointer that moveFront may reorder
    // without touching ids.
    auto* layer = new LineLayer(this, Layer::Kind::Line, static_cast<int>(m_layers.size()));
    layer->m_combine = dataCombineMethod;
    layer->m_depth = depth;
    m_layers.emplace_back(layer);
    m_laidOut = false;
    m_drawOrder.push_back(layer);
    return layer;
}

BarLayer* XYChart::addBarLayer2(int dataCombineMethod, int depth)
{
    auto* layer = new BarLayer(this, Layer::Kind::Bar, static_cast<int>(m_layers.size()));
    layer->m_combine = dataCombineMethod;
    layer->m_depth = depth;
    m_layers.emplace_back(layer);
    m_laidOut = false;
    m_drawOrder.push_back(layer);
    return layer;
}

SplineLayer* XYChart::addSplineLayer(DoubleArray data, int color, const char* name)
{
    auto* layer = new SplineLayer(this, Layer::Kind::Spline, static_cast<int>(m_layers.size()));
    m_layers.emplace_back(layer);
    m_laidOut = false;
    m_drawOrder.push_back(layer);
    // Without data no data set is made, so the first later addDataSet call gets index 0.
    if (data.len > 0)
        layer->addDataSet(data, color, name);
    return layer;
}

// The x values are kept on the layer, so all its data sets share them. Without any, m_hasX stays
// false. Unlike a spline layer, this one always gets a data set, even an empty one.
ScatterLayer* XYChart::addScatterLayer(DoubleArray xData, DoubleArray yData, const char* name, int symbol,
                                       int symbolSize, int fillColor, int edgeColor)
{
    auto* layer = new ScatterLayer(this, Layer::Kind::Scatter, static_cast<int>(m_layers.size()));
    m_layers.emplace_back(layer);
    m_laidOut = false;
    m_drawOrder.push_back(layer);
    if (xData.data && xData.len > 0)
    {
        layer->m_xValues.assign(xData.data, xData.data + xData.len);
        layer->m_hasX = true;
    }
    layer->m_symbol = symbol;
    layer->m_symbolSize = symbolSize;
    layer->m_fillColor = fillColor;
    layer->m_edgeColor = edgeColor;
    layer->addDataSet(yData, fillColor, name);
    return layer;
}

// Stores the two line pointers without owning them; they belong to a line layer or a mark, which
// must live as long as this layer is used.
InterLineLayer* XYChart::addInterLineLayer(LineObj* line1, LineObj* line2, int color12, int color21)
{
    auto* layer = new InterLineLayer(this, Layer::Kind::InterLine, static_cast<int>(m_layers.size()));
    layer->m_bound1 = line1;
    layer->m_bound2 = line2;
    layer->m_color12 = color12;
    layer->m_color21 = color21;
    m_layers.emplace_back(layer);
    m_laidOut = false;
    m_drawOrder.push_back(layer);
    return layer;
}

// Works like linearGradientColor, with its own list and the prefix 0xFFFD, so zone and gradient
// handles cannot be confused. Either colour may be an earlier zone's handle: a second zone with
// the first one's handle as belowColor splits the x axis into three colours.
int XYChart::xZoneColor(double threshold, int belowColor, int aboveColor)
{
    m_zones.push_back({threshold, belowColor, aboveColor});
    return static_cast<int>(0xFFFD0000u | static_cast<unsigned>(m_zones.size() - 1));
}
