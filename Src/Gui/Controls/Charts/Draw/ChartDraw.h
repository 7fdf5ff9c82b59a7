#pragma once

// The program's chart drawing layer: XY charts (lines, splines, bars, scatter points,
// filled areas between two lines) with axes, marks, titles, free texts and a legend,
// drawn with cairo and pango into an in-memory image, plus the hot spots of the drawn
// data points for hover and click lookups.
//
// Conventions
// - Colours are 32-bit 0xAARRGGBB. AA is the transparency: 0x00 opaque, 0xFF invisible
//   (so 0xFF000000, Chart::Transparent, draws nothing). -1 asks for the default: for a data
//   set the palette colour of its position, for axis parts and texts the usual black.
//   0xFFFF00nn are the palette's own colours (Chart::BackgroundColor, LineColor,
//   TextColor, then the data colours); 0xFFFE0000 and up are the chart's dynamic colours
//   made by BaseChart::linearGradientColor and XYChart::xZoneColor.
// - Chart::NoValue (1.7e308; anything within 0.001 of it counts) is a missing point: it is
//   neither drawn nor given a hot spot, and a line has a gap there.
// - Texts are UTF-8 and may carry inline markup: "<*img=PATH*>" draws a PNG file,
//   "<* underline=1 *>" / "<* underline=0 *>" switch underlining, "<* color=RRGGBB *>"
//   sets the text colour; "\n" breaks the line.
// - Fonts are asked for by a font file name ("arial.ttf", "arialbd.ttf", ...). Every name
//   maps to the DejaVu Sans family through pango (names with "bd" before the dot or with
//   "bold" choose the bold face); the first use of a name logs "Using Font: " with the
//   family under the component "ChartDraw". Sizes are points at 96 pixels per inch, the
//   same as the toolkit's device contexts measure.
// - Label formats: "{value}" or "{value|D,.}" (D decimals, "," thousands separator and
//   "." decimal point; either character may be left out), with any text around it, so
//   "{value|2,.}" shows 1234.5 as "1,234.50" and "{value|0,.}%" shows 12.3 as "12%".
// - makeChart renders into a wxImage (RGB, no alpha) of exactly the chart's size; the
//   format argument (BMP, PNG, ...) is accepted for every format and changes nothing,
//   the image is always the in-memory picture. wxImage needs no display.
// - Hot spots are recorded while rendering: one per drawn data point (a rectangle: the
//   bar itself, the square of a scatter symbol, a square of up to 5 pixels around a line
//   or spline point). Their fields for an attribute template are {layerId} (the layer's
//   creation number from 0), {dataSet} (the data set's number inside its layer),
//   {dataSetName}, {x} (the point's index in its data set), {xLabel} (the x-axis label at
//   that index, if any), {value} (the data value; for scatter points the y value) and
//   {sector} (always 0 in an XY chart).
//
// A chart and everything it returns belong to the chart: the pointers stay valid until
// the chart is destroyed. One chart is used by one thread at a time; after rendering it
// may be handed to another thread (getHTMLImageMap, ImageMapHandler).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/image.h>

namespace Chart
{
constexpr double NoValue = 1.7e308;

constexpr int BackgroundColor = static_cast<int>(0xFFFF0000);
constexpr int LineColor = static_cast<int>(0xFFFF0001);
constexpr int TextColor = static_cast<int>(0xFFFF0002);
constexpr int DataColor = static_cast<int>(0xFFFF0008);
constexpr int Transparent = static_cast<int>(0xFF000000);

// Sides and alignments (the numeric keypad's layout).
constexpr int BottomLeft = 1;
constexpr int BottomCenter = 2;
constexpr int BottomRight = 3;
constexpr int Left = 4;
constexpr int Center = 5;
constexpr int Right = 6;
constexpr int TopLeft = 7;
constexpr int TopCenter = 8;
constexpr int TopRight = 9;
constexpr int Top = TopCenter;
constexpr int Bottom = BottomCenter;

// makeChart formats.
constexpr int PNG = 0;
constexpr int GIF = 1;
constexpr int JPG = 2;
constexpr int WMP = 3;
constexpr int BMP = 4;

// How the data sets of one layer combine.
constexpr int Overlay = 0;
constexpr int Stack = 1;
constexpr int Depth = 2;
constexpr int Side = 3;
constexpr int Percentage = 4;

// Symbol shapes. The low byte is the shape; for the crosses the bits from 16 up hold the
// arm width in 256ths of the symbol size (CrossShape(0.5) is 0x800009).
enum SymbolType : int32_t
{
    NoSymbol = 0,
    SquareSymbol = 1,
    DiamondSymbol = 2,
    TriangleSymbol = 3,
    RightTriangleSymbol = 4,
    LeftTriangleSymbol = 5,
    InvertedTriangleSymbol = 6,
    CircleSymbol = 7,
    CircleShape = 7,
    DiagonalCrossShape = 9,
    CrossShapeBase = 10,
};
// The diagonal (x-shaped) cross whose arms are `width` times the symbol size wide.
constexpr int32_t CrossShape(double width = 0.5)
{
    return static_cast<int32_t>(DiagonalCrossShape | (static_cast<int32_t>(width * 256) << 16));
}

// A lighting effect for bar borders; the layer accepts it and keeps the look flat.
int softLighting(int direction = Top, int raisedEffect = 4);
}  // namespace Chart

// A view of the caller's values, as the chart calls take them; the chart copies them.
class DoubleArray
{
public:
    DoubleArray() = default;
    DoubleArray(const double* data, int len)
        : data(data)
        , len(len)
    {
    }
    const double* data = nullptr;
    int len = 0;
};

class StringArray
{
public:
    StringArray() = default;
    StringArray(const char* const* data, int len)
        : data(data)
        , len(len)
    {
    }
    const char* const* data = nullptr;
    int len = 0;
};

class BaseChart;
class XYChart;
class Layer;
class Axis;

// Anything drawn with a z-order. Objects are drawn by rising z-order; the plot area's own
// level is 0x1000: objects at or below it are drawn under the data layers, objects above
// it over them. Texts, titles and the legend start at 0x10000.
class DrawObj
{
public:
    virtual ~DrawObj() = default;
    void setZOrder(int z) { m_zOrder = z; }
    int getZOrder() const { return m_zOrder; }

protected:
    int m_zOrder = 0x10000;
};

// A rectangle placed on the chart.
class Box : public DrawObj
{
public:
    // Places the box's top-left corner.
    void setPos(int x, int y);
    void setSize(int width, int height);
    void setBackground(int color, int edgeColor = -1, int raisedEffect = 0);
    int getLeftX() const;
    int getTopY() const;
    int getWidth() const;
    int getHeight() const;

protected:
    friend class BaseChart;
    friend class XYChart;
    explicit Box(BaseChart* chart);
    BaseChart* m_chart;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_sizeSet = false;
    int m_bgColor = Chart::Transparent;
    int m_edgeColor = Chart::Transparent;
};

// A text with its font, placed by an alignment point.
class TextBox : public Box
{
public:
    void setText(const char* text);
    void setFontStyle(const char* font, int fontIndex = 0);
    void setFontSize(double fontSize, double fontHeight = 0);
    void setFontColor(int color);
    // Which point of the box the last setPos/construction position names: Chart::TopLeft
    // (the default) and the other keypad alignments.
    void setAlignment(int alignment);
    void setMargin(int margin);

    const std::string& text() const { return m_text; }

protected:
    friend class Box;
    friend class BaseChart;
    friend class XYChart;
    friend class Axis;
    TextBox(BaseChart* chart, const char* text, const char* font, double fontSize, int color);
    void measure();
    std::string m_text;
    std::string m_font;
    double m_fontSize = 8;
    int m_fontColor = Chart::TextColor;
    int m_alignment = Chart::TopLeft;
    int m_margin = 0;
    int m_anchorX = 0;
    int m_anchorY = 0;
    bool m_placed = false;
    double m_angle = 0;
};

// A line of the chart: the polyline of a line layer's data set or the horizontal line of a
// mark, as the last layout placed it. Used as a bound of XYChart::addInterLineLayer.
class LineObj
{
public:
    virtual ~LineObj() = default;

protected:
    friend class XYChart;
    friend class Axis;
    friend class Layer;
    friend class LineLayer;
    friend class Mark;
    LineObj() = default;
    Layer* m_layer = nullptr;
    int m_dataSet = 0;
    Axis* m_markAxis = nullptr;
    double m_markValue = 0;
};

// A value line across the plot area, with an optional text.
class Mark : public TextBox
{
public:
    // Drawn over the data layers when true; under them (the default) when false.
    void setDrawOnTop(bool onTop) { m_onTop = onTop; }
    void setLineWidth(int width) { m_lineWidth = width; }
    // The mark's line, for XYChart::addInterLineLayer.
    LineObj* getLine() { return &m_line; }

private:
    friend class Axis;
    friend class XYChart;
    Mark(BaseChart* chart, Axis* axis, double value, int lineColor, const char* text, const char* font, double fontSize);
    Axis* m_axis;
    double m_value;
    int m_lineColor;
    int m_lineWidth = 1;
    bool m_onTop = false;
    LineObj m_line;
};

// The legend: one entry per named data set, in layer order.
class LegendBox : public TextBox
{
public:
    void setCols(int cols) { m_cols = cols; }

private:
    friend class BaseChart;
    friend class XYChart;
    LegendBox(BaseChart* chart, int x, int y, bool vertical, const char* font, double fontSize);
    bool m_vertical;
    int m_cols = 0;
};

class PlotArea
{
public:
    int getLeftX() const { return m_x; }
    int getTopY() const { return m_y; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

private:
    friend class XYChart;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    int m_bgColor = Chart::Transparent;
    int m_altBgColor = -1;
    int m_edgeColor = -1;
    int m_hGridColor = -1;
    int m_vGridColor = -1;
};

// An axis: its scale (automatic from the data bound to it, or set), labels, title, marks.
class Axis
{
public:
    TextBox* setTitle(const char* text, const char* font = nullptr, double fontSize = 8, int fontColor = Chart::TextColor);
    TextBox* setLabelStyle(const char* font = nullptr, double fontSize = 8, int fontColor = Chart::TextColor,
                           double angle = 0);
    void setLabelFormat(const char* format);
    // A fixed scale; majorTickInc 0 lets the axis choose its ticks.
    void setLinearScale(double lowerLimit, double upperLimit, double majorTickInc = 0, double minorTickInc = 0);
    // Shows the same scale, labels and format as `axis`.
    void copyAxis(const Axis* axis);
    void setColors(int axisColor, int labelColor = Chart::TextColor, int titleColor = -1, int tickColor = -1);
    // A label at one value (x position) besides the automatic or set labels.
    TextBox* addLabel(double pos, const char* label);
    // One label per x position 0, 1, 2, ...; an empty text shows no label there.
    TextBox* setLabels(StringArray labels);
    // Keeps half a position free at both ends of a labelled x axis (bars always have it).
    void setIndent(bool indent);
    Mark* addMark(double value, int lineColor, const char* text = nullptr, const char* font = nullptr,
                  double fontSize = 8);
    // The scale's ends; valid after XYChart::layoutAxes or BaseChart::layout.
    double getMinValue() const { return m_min; }
    double getMaxValue() const { return m_max; }
    // The pixel coordinate of a value along this axis, after layout.
    int getCoor(double value) const;
    // The text a value gets with this axis's label format.
    std::string formatValue(double value) const;

private:
    friend class XYChart;
    friend class BaseChart;
    Axis(XYChart* chart, bool horizontal, int side, int offset);
    XYChart* m_chart;
    bool m_horizontal;
    int m_side;
    int m_offset;
    std::string m_title;
    std::string m_titleFont;
    double m_titleFontSize = 8;
    int m_titleColor = Chart::TextColor;
    std::string m_labelFont;
    double m_labelFontSize = 8;
    int m_labelColor = Chart::TextColor;
    double m_labelAngle = 0;
    std::string m_format;
    bool m_scaleSet = false;
    double m_setMin = 0;
    double m_setMax = 0;
    double m_setTick = 0;
    double m_min = 0;
    double m_max = 0;
    double m_tick = 0;
    const Axis* m_copyOf = nullptr;
    int m_axisColor = -1;
    int m_tickColor = -1;
    std::vector<std::string> m_labels;
    bool m_hasLabels = false;
    std::vector<std::pair<double, std::string>> m_extraLabels;
    bool m_indent = false;
    bool m_indentSet = false;
    std::vector<std::unique_ptr<Mark>> m_marks;
    std::unique_ptr<TextBox> m_titleBox;
    std::unique_ptr<TextBox> m_labelBox;
    int m_pixelStart = 0;  // pixel of m_min
    int m_pixelLength = 0; // pixels to m_max (negative upwards)
};

class DataSet
{
public:
    const std::vector<double>& values() const { return m_values; }
    const std::string& name() const { return m_name; }
    int color() const { return m_color; }

private:
    friend class Layer;
    friend class XYChart;
    friend class BaseChart;
    std::vector<double> m_values;
    int m_color = -1;
    std::string m_name;
    int m_index = 0;
};

// A data layer. Which kind it is decides how its data sets are drawn.
class Layer : public DrawObj
{
public:
    enum class Kind { Line, Spline, Bar, Scatter, InterLine };

    DataSet* addDataSet(DoubleArray data, int color = -1, const char* name = nullptr);
    void setLineWidth(int width) { m_lineWidth = width; }
    // Bars grow from this value (0 by default).
    void setBaseLine(double value) { m_baseLine = value; }
    // Plots the layer against `axis` (one of the chart's y axes) instead of the primary one.
    void setUseYAxis(Axis* axis);
    void setBorderColor(int color, int raisedEffect = 0);
    // Draws this layer after all others (or just after `layer`).
    void moveFront(Layer* layer = nullptr);
    // The x pixel of a value on the chart's x axis; valid after BaseChart::layout.
    int getXCoor(double value) const;
    int getYCoor(double value) const;
    Kind kind() const { return m_kind; }
    int layerId() const { return m_id; }
    int dataSetCount() const { return static_cast<int>(m_dataSets.size()); }
    DataSet* dataSet(int i) { return m_dataSets[static_cast<size_t>(i)].get(); }

protected:
    friend class XYChart;
    friend class BaseChart;
    Layer(XYChart* chart, Kind kind, int id);
    XYChart* m_chart;
    Kind m_kind;
    int m_id;
    int m_order;
    int m_lineWidth = 1;
    double m_baseLine = 0;
    Axis* m_yAxis = nullptr;
    int m_borderColor = -1;
    int m_combine = Chart::Overlay;
    int m_depth = 0;
    std::vector<std::unique_ptr<DataSet>> m_dataSets;
    std::vector<double> m_xValues;
    bool m_hasX = false;
    int m_symbol = Chart::NoSymbol;
    int m_symbolSize = 5;
    int m_fillColor = -1;
    int m_edgeColor = -1;
    std::vector<std::unique_ptr<LineObj>> m_lines;
    LineObj* m_bound1 = nullptr;
    LineObj* m_bound2 = nullptr;
    int m_color12 = -1;
    int m_color21 = -1;
    // Pixel polylines of the data sets, filled by the layout.
    std::vector<std::vector<std::pair<double, double>>> m_paths;
};

class LineLayer : public Layer
{
public:
    // The polyline of one data set, for XYChart::addInterLineLayer.
    LineObj* getLine(int dataSet = 0);

private:
    friend class XYChart;
    using Layer::Layer;
};

class SplineLayer : public LineLayer
{
private:
    friend class XYChart;
    using LineLayer::LineLayer;
};

class BarLayer : public Layer
{
private:
    friend class XYChart;
    using Layer::Layer;
};

class ScatterLayer : public LineLayer
{
private:
    friend class XYChart;
    using LineLayer::LineLayer;
};

class InterLineLayer : public Layer
{
private:
    friend class XYChart;
    using Layer::Layer;
};

// One recorded hot spot: a rectangle in chart pixels with the fields of its data point.
struct ChartHotSpot
{
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;  // exclusive
    int y1 = 0;  // exclusive
    int layerId = 0;
    int dataSet = 0;
    int index = 0;
    double value = 0;
    std::string dataSetName;
    std::string xLabel;
};

// What every chart has: size, background, frame, texts, legend, rendering, hot spots.
class BaseChart
{
public:
    virtual ~BaseChart();
    BaseChart(const BaseChart&) = delete;
    BaseChart& operator=(const BaseChart&) = delete;
    struct Impl;  // the layer's own drawing state

    void setBackground(int color, int edgeColor = Chart::Transparent, int raisedEffect = 0);
    // Rounds the chart's corners; outside them the picture shows `extColor`. Radii of -1
    // take the first radius.
    void setRoundedFrame(int extColor = 0xFFFFFF, int r1 = 10, int r2 = -1, int r3 = -1, int r4 = -1);
    // A shadow below and right of the chart, inside the chart's size; offsetY 0x7FFFFFFF
    // takes offsetX.
    void setDropShadow(int color = 0xAAAAAA, int offsetX = 5, int offsetY = 0x7FFFFFFF, int blurRadius = 5);
    // A colour that shades from startColor at the start point to endColor at the end
    // point (chart pixels); usable wherever a colour is, e.g. as the background.
    int linearGradientColor(int startX, int startY, int endX, int endY, int startColor, int endColor,
                            bool periodic = false);
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

    // A title centred at the top (TopLeft alignment after setPos places it anywhere).
    TextBox* addTitle(const char* text, const char* font = nullptr, double fontSize = 12, int fontColor = Chart::TextColor,
                      int bgColor = Chart::Transparent, int edgeColor = Chart::Transparent);
    TextBox* addText(int x, int y, const char* text, const char* font = nullptr, double fontSize = 8,
                     int fontColor = Chart::TextColor, int alignment = Chart::TopLeft, int angle = 0,
                     bool vertical = false);
    LegendBox* addLegend(int x, int y, bool vertical = true, const char* font = nullptr, double fontSize = 10);

    // Fixes scales and every coordinate; done by makeChart when not done before.
    virtual void layout() = 0;
    // Renders the chart (laying it out first when needed) and records its hot spots.
    wxImage makeChart(int format = Chart::BMP);
    // The hot spots of the last rendering as HTML <area> elements, each with extraAttr's
    // fields filled in (see the top of this file) and its coordinates moved by the offset.
    // `url` becomes an href when not empty, with queryFormat's fields filled in after it.
    // The text stays valid until the next call or the chart's end.
    const char* getHTMLImageMap(const char* url, const char* queryFormat = nullptr, const char* extraAttr = nullptr,
                                int offsetX = 0, int offsetY = 0);
    const std::vector<ChartHotSpot>& hotSpots() const { return m_hotSpots; }

protected:
    friend class Box;
    friend class TextBox;
    friend class Axis;
    friend class Layer;
    friend class ImageMapHandler;
    BaseChart(int width, int height);
    virtual void renderContent(void* cairo) = 0;
    TextBox* keepText(std::unique_ptr<TextBox> box);
    // Text measurement with this chart's pango context.
    void measureText(const std::string& text, const std::string& font, double fontSize, int& width, int& height);

    int m_width;
    int m_height;
    int m_bgColor = 0xFFFFFF;
    int m_bgEdgeColor = Chart::Transparent;
    int m_frameColor = -1;
    int m_frameRadius[4] = {0, 0, 0, 0};
    bool m_roundedFrame = false;
    bool m_dropShadow = false;
    int m_shadowColor = 0xAAAAAA;
    int m_shadowX = 0;
    int m_shadowY = 0;
    int m_shadowBlur = 0;
    bool m_laidOut = false;
    std::vector<std::unique_ptr<TextBox>> m_texts;
    LegendBox* m_legend = nullptr;
    std::vector<ChartHotSpot> m_hotSpots;
    std::string m_imageMap;
    std::unique_ptr<Impl> m_impl;
};

class XYChart : public BaseChart
{
public:
    XYChart(int width, int height, int bgColor = Chart::BackgroundColor, int edgeColor = Chart::Transparent,
            int raisedEffect = 0);
    ~XYChart() override;

    PlotArea* setPlotArea(int x, int y, int width, int height, int bgColor = Chart::Transparent, int altBgColor = -1,
                          int edgeColor = -1, int hGridColor = 0xC0C0C0, int vGridColor = Chart::Transparent);
    Axis* xAxis() { return m_xAxis.get(); }
    // The primary y axis (left unless setYAxisOnRight) and the secondary one (the other side).
    Axis* yAxis() { return m_yAxis.get(); }
    Axis* yAxis2() { return m_yAxis2.get(); }
    // One more y axis on Chart::Left or Chart::Right, `offset` pixels out from the plot area.
    Axis* addAxis(int side, int offset);
    void setYAxisOnRight(bool onRight = true);

    LineLayer* addLineLayer2(int dataCombineMethod = Chart::Overlay, int depth = 0);
    BarLayer* addBarLayer2(int dataCombineMethod = Chart::Side, int depth = 0);
    SplineLayer* addSplineLayer(DoubleArray data = DoubleArray(), int color = -1, const char* name = nullptr);
    ScatterLayer* addScatterLayer(DoubleArray xData, DoubleArray yData, const char* name = nullptr,
                                  int symbol = Chart::SquareSymbol, int symbolSize = 5, int fillColor = -1,
                                  int edgeColor = -1);
    // Fills between two lines: color12 where line1 lies below line2 (or everywhere when
    // color21 is -1), color21 where it lies above.
    InterLineLayer* addInterLineLayer(LineObj* line1, LineObj* line2, int color12, int color21 = -1);
    // A colour that is belowColor left of the x value `threshold` and aboveColor from it on
    // (either may itself be a zone colour).
    int xZoneColor(double threshold, int belowColor, int aboveColor);

    // Fixes the axis scales (automatic ones from the data bound to them).
    void layoutAxes();
    void layout() override;

    PlotArea* getPlotArea() { return &m_plotArea; }
    int layerCount() const { return static_cast<int>(m_layers.size()); }
    Layer* layer(int i) { return m_layers[static_cast<size_t>(i)].get(); }

private:
    friend class Layer;
    friend class Axis;
    friend class BaseChart;
    void renderContent(void* cairo) override;

    PlotArea m_plotArea;
    std::unique_ptr<Axis> m_xAxis;
    std::unique_ptr<Axis> m_yAxis;
    std::unique_ptr<Axis> m_yAxis2;
    std::vector<std::unique_ptr<Axis>> m_extraAxes;
    bool m_yOnRight = false;
    bool m_axesLaidOut = false;
    std::vector<std::unique_ptr<Layer>> m_layers;
    std::vector<Layer*> m_drawOrder;
    struct Zone
    {
        double threshold;
        int below;
        int above;
    };
    std::vector<Zone> m_zones;
    friend struct BaseChart::Impl;
};

// Answers which hot spot lies under a point. Built from a rendered chart (its recorded
// spots are copied, so the chart may go) or from getHTMLImageMap text.
class ImageMapHandler
{
public:
    ImageMapHandler(const BaseChart* chart, const char* extraAttr);
    explicit ImageMapHandler(const char* imageMap);
    ~ImageMapHandler();
    ImageMapHandler(const ImageMapHandler&) = delete;
    ImageMapHandler& operator=(const ImageMapHandler&) = delete;

    // The number (from 1, in drawing order) of the first hot spot that contains (x, y), 0
    // when none does. It becomes the spot getValue reads.
    int getHotSpot(int x, int y);
    // An attribute of the spot the last getHotSpot found ("title", "shape", "coords", ...);
    // an empty text when there is no such spot or attribute. Valid until the next call.
    const char* getValue(const char* key);
    int getHotSpotCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
