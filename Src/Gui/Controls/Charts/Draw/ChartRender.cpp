// Layout and rendering of XY charts.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "Gui/Controls/Charts/Draw/ChartDrawImpl.h"

using namespace ChartDrawDetail;

namespace
{
using Point = std::pair<double, double>;
using Polyline = std::vector<Point>;

// Lays out an XY chart, paints it with cairo and hands it back as a wxImage. makeChart() runs
// layout() when needed, which fixes each axis's range, tick and pixel mapping and then turns line,
// spline and scatter data into pixel polylines. renderContent() reads those results, so it must
// come after layout(); it paints from back to front and appends a hot spot for each data point it
// places. Missing values travel through the polylines as NaN points, which keep indexes aligned
// with the data and break lines into runs.
constexpr int kPlotLevel = 0x1000;

bool isVisible(int color)
{
    // A top byte of 0xFF normally means invisible, as in 0xFF000000, but -1, palette codes and
    // dynamic colours also carry it and have to be let through.
    if (color == -1)
        return true;
    return ((static_cast<unsigned>(color) >> 24) & 0xFF) != 0xFF || isDynamicColor(color) ||
           (static_cast<unsigned>(color) & 0xFFFF0000u) == 0xFFFF0000u;
}

// Catmull-Rom curve through the points, as a polyline.
Polyline smooth(const Polyline& pts)
{
    if (pts.size() < 3)
        return pts;
    Polyline out;
    const int steps = 12;
    out.reserve(pts.size() * steps + 1);
    for (size_t i = 0; i + 1 < pts.size(); ++i)
    {
        // End segments have no outer neighbour, so the end point itself is used twice.
        const Point& p0 = pts[i == 0 ? 0 : i - 1];
        const Point& p1 = pts[i];
        const Point& p2 = pts[i + 1];
        const Point& p3 = pts[i + 2 < pts.size() ? i + 2 : i + 1];
        // Stops short of t = 1, which would repeat the next segment's start; the very last point
        // is added after the loops. Three points thus give 2 * 12 + 1 = 25.
        for (int s = 0; s < steps; ++s)
        {
            const double t = static_cast<double>(s) / steps;
            const double t2 = t * t;
            const double t3 = t2 * t;
            auto f = [&](double a, double b, double c, double d) {
                // At t = 0 this yields b and at t = 1 it yields c, so the curve passes through
                // every given point.
                return 0.5 * ((2 * b) + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
            };
            out.emplace_back(f(p0.first, p1.first, p2.first, p3.first), f(p0.second, p1.second, p2.second, p3.second));
        }
    }
    out.push_back(pts.back());
    return out;
}

// A polyline denser than the pixels, drawn alike with fewer points: per pixel column the
// first, lowest, highest and last point, in their order along the line.
Polyline collapseColumns(const Polyline& pts)
{
    Polyline out;
    out.reserve(pts.size() / 4 + 8);
    size_t i = 0;
    while (i < pts.size())
    {
        // The points must not hold NaN: a NaN column is not equal to itself, so j would stay at i
        // and the loop would make no progress. The caller splits its runs at NaN first.
        const double col = std::floor(pts[i].first);
        size_t j = i;
        size_t lo = i;
        size_t hi = i;
        while (j < pts.size() && std::floor(pts[j].first) == col)
        {
            if (pts[j].second < pts[lo].second)
                lo = j;
            if (pts[j].second > pts[hi].second)
                hi = j;
            ++j;
        }
        const size_t last = j - 1;
        // The four indexes are in ascending order, so comparing with the previous one is enough to
        // drop repeats. For points 10 to 19 with the extremes at 17 and 12, the points 10, 12, 17
        // and 19 remain.
        size_t keep[4] = {i, std::min(lo, hi), std::max(lo, hi), last};
        size_t prev = static_cast<size_t>(-1);
        for (size_t k : keep)
        {
            if (k != prev)
                out.push_back(pts[k]);
            prev = k;
        }
        i = j;
    }
    return out;
}

// The y of a polyline (sorted by x) at x, by straight interpolation; clamped at its ends.
double yAt(const Polyline& line, double x)
{
    if (line.empty())
        return 0;
    if (x <= line.front().first)
        return line.front().second;
    if (x >= line.back().first)
        return line.back().second;
    // The binary search relies on ascending x. It finds the first point at or right of x, and the
    // value is taken between it and its left neighbour: between (10, 100) and (20, 140), x = 15
    // gives 120.
    auto it = std::lower_bound(line.begin(), line.end(), x, [](const Point& p, double v) { return p.first < v; });
    if (it == line.begin())
        return it->second;
    const Point& b = *it;
    const Point& a = *(it - 1);
    if (b.first == a.first)
        return b.second;
    return a.second + (b.second - a.second) * (x - a.first) / (b.first - a.first);
}

void rectPath(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_rectangle(cr, x, y, w, h);
}

void roundedPath(cairo_t* cr, double x, double y, double w, double h, const int r[4])
{
    // The radii run clockwise from the top left corner. Each is limited to half the shorter side
    // so that arcs cannot overlap: a radius of 20 on a height of 30 becomes 15.
    const double r0 = std::min<double>(r[0], std::min(w, h) / 2);
    const double r1 = std::min<double>(r[1], std::min(w, h) / 2);
    const double r2 = std::min<double>(r[2], std::min(w, h) / 2);
    const double r3 = std::min<double>(r[3], std::min(w, h) / 2);
    // Keeps the first arc from being joined by a line to whatever point was current before. Cairo
    // itself adds the straight sides between the arcs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r1, y + r1, r1, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r2, y + h - r2, r2, 0, M_PI / 2);
    cairo_arc(cr, x + r3, y + h - r3, r3, M_PI / 2, M_PI);
    cairo_arc(cr, x + r0, y + r0, r0, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void drawSymbol(cairo_t* cr, int shape, double x, double y, double size, int fill, int edge)
{
    // The low byte selects the shape; for crosses the upper 16 bits carry the arm width as well.
    const int base = shape & 0xFF;
    if (base == Chart::NoSymbol || size <= 0)
        return;
    const double h = size / 2.0;
    cairo_new_path(cr);
    switch (base)
    {
    case Chart::SquareSymbol:
        cairo_rectangle(cr, x - h, y - h, size, size);
        break;
    case Chart::DiamondSymbol:
        cairo_move_to(cr, x, y - h);
        cairo_line_to(cr, x + h, y);
        cairo_line_to(cr, x, y + h);
        cairo_line_to(cr, x - h, y);
        cairo_close_path(cr);
        break;
    case Chart::TriangleSymbol:
        cairo_move_to(cr, x, y - h);
        cairo_line_to(cr, x + h, y + h);
        cairo_line_to(cr, x - h, y + h);
        cairo_close_path(cr);
        break;
    case Chart::InvertedTriangleSymbol:
        cairo_move_to(cr, x, y + h);
        cairo_line_to(cr, x + h, y - h);
        cairo_line_to(cr, x - h, y - h);
        cairo_close_path(cr);
        break;
    case Chart::RightTriangleSymbol:
        cairo_move_to(cr, x + h, y);
        cairo_line_to(cr, x - h, y - h);
        cairo_line_to(cr, x - h, y + h);
        cairo_close_path(cr);
        break;
    case Chart::LeftTriangleSymbol:
        cairo_move_to(cr, x - h, y);
        cairo_line_to(cr, x + h, y - h);
        cairo_line_to(cr, x + h, y + h);
        cairo_close_path(cr);
        break;
    case Chart::DiagonalCrossShape:
    case Chart::CrossShapeBase:
    {
        // The width is a fraction of the symbol size in 256ths: 64 means 0.25, which for a size of
        // 16 gives arms 4 pixels wide. Zero selects one half.
        double width = ((static_cast<unsigned>(shape) >> 16) & 0xFFFF) / 256.0;
        if (width <= 0)
            width = 0.5;
        const double a = size * width / 2.0;  // half arm width
        cairo_save(cr);
        cairo_translate(cr, x, y);
        if (base == Chart::DiagonalCrossShape)
            cairo_rotate(cr, M_PI / 4);
        // The diagonal cross is an upright one turned by 45 degrees. Its arms are lengthened by
        // the square root of 2 so that they still reach the corners of the size by size square.
        const double l = h * (base == Chart::DiagonalCrossShape ? M_SQRT2 : 1.0);
        cairo_move_to(cr, -a, -l);
        cairo_line_to(cr, a, -l);
        cairo_line_to(cr, a, -a);
        cairo_line_to(cr, l, -a);
        cairo_line_to(cr, l, a);
        cairo_line_to(cr, a, a);
        cairo_line_to(cr, a, l);
        cairo_line_to(cr, -a, l);
        cairo_line_to(cr, -a, a);
        cairo_line_to(cr, -l, a);
        cairo_line_to(cr, -l, -a);
        cairo_line_to(cr, -a, -a);
        cairo_close_path(cr);
        // Restores only the transformation: the path is not part of cairo's saved state, so the
        // outline stays in place for the fill and stroke below.
        cairo_restore(cr);
        break;
    }
    default:  // circles and anything unknown
        cairo_arc(cr, x, y, h, 0, 2 * M_PI);
        break;
    }
    setSourceColor(cr, fill);
    // The path is kept because the edge is stroked along the same outline.
    cairo_fill_preserve(cr);
    setSourceColor(cr, edge);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}
}  // namespace

// ---- Layout -------------------------------------------------------------------------

void XYChart::layoutAxes()
{
    // Sets m_min, m_max, m_tick and the pixel mapping of the axes. The x axis comes first, then
    // each y axis from the layers bound to it, then a check of the tick steps, and copied axes
    // last because they take over finished scales.
    const int px = m_plotArea.m_x;
    const int py = m_plotArea.m_y;
    const int pw = m_plotArea.m_width;
    const int ph = m_plotArea.m_height;

    // X axis: numbers when a layer has x values, otherwise positions 0, 1, 2, ...
    bool numericX = false;
    // The limits start inverted, so xlo > xhi afterwards means that no usable x value was found.
    double xlo = 1e300;
    double xhi = -1e300;
    int positions = 0;
    bool anyBar = false;
    for (auto& l : m_layers)
    {
        // Inter-line layers fill between lines that exist elsewhere and add no range of their own.
        if (l->m_kind == Layer::Kind::InterLine)
            continue;
        if (l->m_kind == Layer::Kind::Bar)
            anyBar = true;
        if (l->m_hasX)
        {
            numericX = true;
            for (double v : l->m_xValues)
                if (!isNoValue(v) && std::isfinite(v))
                {
                    xlo = std::min(xlo, v);
                    xhi = std::max(xhi, v);
                }
        }
        else
        {
            for (auto& ds : l->m_dataSets)
                positions = std::max(positions, static_cast<int>(ds->m_values.size()));
        }
    }
    Axis& x = *m_xAxis;
    x.m_pixelStart = px;
    x.m_pixelLength = pw;
    if (x.m_scaleSet)
    {
        x.m_min = x.m_setMin;
        x.m_max = x.m_setMax;
        // niceScale() widens its arguments, so it works on copies here: only its step is wanted,
        // and the limits that were set stay exact.
        double lo = x.m_min;
        double hi = x.m_max;
        x.m_tick = x.m_setTick > 0 ? x.m_setTick : niceScale(lo, hi, pw, 60);
    }
    else if (numericX)
    {
        if (xlo > xhi)
        {
            xlo = 0;
            xhi = 1;
        }
        x.m_tick = niceScale(xlo, xhi, pw, 60);
        x.m_min = xlo;
        x.m_max = xhi;
    }
    else
    {
        // There can be more labels than values, and each label needs its position on the axis.
        positions = std::max(positions, static_cast<int>(x.m_labels.size()));
        double lo = 0;
        double hi = positions > 0 ? positions - 1 : 0;
        for (auto& lab : x.m_extraLabels)
        {
            lo = std::min(lo, lab.first);
            hi = std::max(hi, lab.first);
        }
        // Bars force the indent even where it was set off, because the first and last bars reach
        // half a group beyond their positions.
        const bool indent = x.m_indentSet ? x.m_indent || anyBar : anyBar;
        // Five positions span 0 to 4, or -0.5 to 4.5 with the indent. A single position always
        // gets it, since its range would otherwise have no width.
        if (indent || hi <= lo)
        {
            lo -= 0.5;
            hi += 0.5;
        }
        x.m_min = lo;
        x.m_max = hi;
        x.m_tick = 1;
    }

    // Y axes: the data of the layers bound to each.
    std::vector<Axis*> ys = {m_yAxis.get(), m_yAxis2.get()};
    for (auto& a : m_extraAxes)
        ys.push_back(a.get());
    for (Axis* a : ys)
    {
        double lo = 1e300;
        double hi = -1e300;
        for (auto& l : m_layers)
        {
            // A layer without an axis of its own belongs to the main y axis.
            Axis* bound = l->m_yAxis ? l->m_yAxis : m_yAxis.get();
            if (bound != a || l->m_kind == Layer::Kind::InterLine)
                continue;
            if (l->m_kind == Layer::Kind::Bar)
            {
                // Bars grow from the base line, so it has to be in range even when all values lie
                // far from it.
                lo = std::min(lo, l->m_baseLine);
                hi = std::max(hi, l->m_baseLine);
                if (l->m_combine == Chart::Stack)
                {
                    size_t n = 0;
                    for (auto& ds : l->m_dataSets)
                        n = std::max(n, ds->m_values.size());
                    for (size_t j = 0; j < n; ++j)
                    {
                        // A stack grows away from the base line in both directions separately.
                        // With base 0, the values 3, 4 and -2 reach from -2 to 7. The Bar case in
                        // renderContent() adds up the same way, and both must agree for the bars
                        // to fit the axis.
                        double pos = l->m_baseLine;
                        double neg = l->m_baseLine;
                        for (auto& ds : l->m_dataSets)
                        {
                            if (j >= ds->m_values.size() || isNoValue(ds->m_values[j]))
                                continue;
                            const double v = ds->m_values[j] - l->m_baseLine;
                            (v >= 0 ? pos : neg) += v;
                        }
                        lo = std::min(lo, neg);
                        hi = std::max(hi, pos);
                    }
                    // The stack's sums already cover its single values, so the plain scan below is
                    // skipped.
                    continue;
                }
            }
            for (auto& ds : l->m_dataSets)
                for (double v : ds->m_values)
                    if (!isNoValue(v) && std::isfinite(v))
                    {
                        lo = std::min(lo, v);
                        hi = std::max(hi, v);
                    }
        }
        for (auto& m : a->m_marks)
        {
            // Marks widen the range so that they stay inside the plot when the scale is chosen
            // automatically.
            lo = std::min(lo, m->m_value);
            hi = std::max(hi, m->m_value);
        }
        // Pixel y grows downwards, so the axis starts at the bottom edge and has a negative
        // length. With a top of 20, a height of 200 and a range of 0 to 100, the value 25 lands at
        // 220 - 50 = 170.
        a->m_pixelStart = py + ph;
        a->m_pixelLength = -ph;
        if (a->m_scaleSet)
        {
            a->m_min = a->m_setMin;
            a->m_max = a->m_setMax;
            double l2 = a->m_min;
            double h2 = a->m_max;
            a->m_tick = a->m_setTick > 0 ? a->m_setTick : niceScale(l2, h2, ph, 30);
            continue;
        }
        // No data and no marks: an arbitrary but valid range keeps the scale computable.
        if (lo > hi)
        {
            lo = 0;
            hi = 1;
        }
        a->m_tick = niceScale(lo, hi, ph, 30);
        a->m_min = lo;
        a->m_max = hi;
    }
    // A set tick step that would give more ticks than pixels is replaced by a chosen one.
    auto saneTicks = [](Axis* a, int pixels, int spacing) {
        const double span = std::fabs(a->m_max - a->m_min);
        // Written as !(tick > 0) so that a NaN step is caught along with zero and negative ones.
        if (!(a->m_tick > 0) || !std::isfinite(a->m_tick) || span / a->m_tick > std::max(2, pixels))
        {
            // Ordered copies, so the axis keeps its own limits, even reversed ones; only limits
            // that are not finite are replaced, by 0 and 1.
            double lo = std::min(a->m_min, a->m_max);
            double hi = std::max(a->m_min, a->m_max);
            if (!std::isfinite(lo) || !std::isfinite(hi))
            {
                a->m_min = lo = 0;
                a->m_max = hi = 1;
            }
            a->m_tick = niceScale(lo, hi, pixels, spacing);
        }
    };
    saneTicks(&x, pw, 60);
    for (Axis* a : ys)
        saneTicks(a, ph, 30);
    // Copies show their source's scale.
    for (Axis* a : ys)
        if (a->m_copyOf)
        {
            // Comes after the tick check, since the source's step may just have been replaced
            // there.
            a->m_min = a->m_copyOf->m_min;
            a->m_max = a->m_copyOf->m_max;
            a->m_tick = a->m_copyOf->m_tick;
        }
    m_axesLaidOut = true;
}

void XYChart::layout()
{
    layoutAxes();
    // The pixel polylines of line and spline data sets (for drawing and for inter-line fills).
    const Axis& x = *m_xAxis;
    // Maps an x value linearly to a pixel: with a start of 50, a length of 400 and a range of 0 to
    // 4, the value 3 gives 350. A range without width maps everything to the start instead of
    // dividing by zero.
    auto xc = [&](double v) {
        const double span = x.m_max - x.m_min;
        return span == 0 ? x.m_pixelStart : x.m_pixelStart + (v - x.m_min) / span * x.m_pixelLength;
    };
    for (auto& l : m_layers)
    {
        // layout() can run more than once, so old paths go first. Bar and inter-line layers keep
        // an empty list, which code that looks up a path by data set index has to expect.
        l->m_paths.clear();
        if (l->m_kind != Layer::Kind::Line && l->m_kind != Layer::Kind::Spline && l->m_kind != Layer::Kind::Scatter)
            continue;
        const Axis& y = l->m_yAxis ? *l->m_yAxis : *m_yAxis;
        auto yc = [&](double v) {
            const double span = y.m_max - y.m_min;
            return span == 0 ? y.m_pixelStart : y.m_pixelStart + (v - y.m_min) / span * y.m_pixelLength;
        };
        for (auto& ds : l->m_dataSets)
        {
            Polyline p;
            p.reserve(ds->m_values.size());
            for (size_t j = 0; j < ds->m_values.size(); ++j)
            {
                const double v = ds->m_values[j];
                // Without x values the index serves as x. Where the x list is shorter than the
                // data, the remaining points count as missing.
                const double xv = l->m_hasX ? (j < l->m_xValues.size() ? l->m_xValues[j] : Chart::NoValue)
                                            : static_cast<double>(j);
                if (isNoValue(v) || isNoValue(xv))
                {
                    // A placeholder rather than a skipped point: the path index must stay equal to
                    // the value index, because hot spots look up ds.m_values[j] with it.
                    p.emplace_back(std::nan(""), std::nan(""));
                    continue;
                }
                p.emplace_back(xc(xv), yc(v));
            }
            l->m_paths.push_back(std::move(p));
        }
    }
    // Boxes whose alignment point was given are placed again (their texts may have changed).
    for (auto& t : m_texts)
        if (t.get() != m_legend)
            t->measure();
    m_laidOut = true;
}

// ---- Rendering ----------------------------------------------------------------------

namespace
{
// Joins a cairo context with the chart's gradient table, so that colour codes can be set as the
// current source. Both makeChart() and renderContent() create one for the length of a call.
struct Renderer
{
    cairo_t* cr;
    BaseChart::Impl* impl;
    std::function<int(double, int)> zoneAt;  // colour at an x value for a zone colour

    // Sets the source for a colour; false when it draws nothing.
    bool source(int color, int fallback)
    {
        // Plain and palette colours and gradients can be set here. A zone colour depends on x, so
        // it fails in plainRgba() and returns false; fillPath() in renderContent() splits it into
        // strips first.
        const int c = resolveColor(color, fallback);
        const unsigned u = static_cast<unsigned>(c);
        if ((u & 0xFFFF0000u) == 0xFFFE0000u)
        {
            const size_t i = u & 0xFFFFu;
            // An index outside the gradient table draws nothing.
            if (i >= impl->gradients.size())
                return false;
            const auto& g = impl->gradients[i];
            cairo_pattern_t* pat = cairo_pattern_create_linear(g.x0, g.y0, g.x1, g.y1);
            double r, gg, b, a;
            // An invisible end of a gradient becomes a fully transparent stop, so the colour fades
            // out instead of the whole gradient being dropped.
            if (plainRgba(g.c0, r, gg, b, a))
                cairo_pattern_add_color_stop_rgba(pat, 0, r, gg, b, a);
            else
                cairo_pattern_add_color_stop_rgba(pat, 0, 0, 0, 0, 0);
            if (plainRgba(g.c1, r, gg, b, a))
                cairo_pattern_add_color_stop_rgba(pat, 1, r, gg, b, a);
            else
                cairo_pattern_add_color_stop_rgba(pat, 1, 0, 0, 0, 0);
            cairo_set_source(cr, pat);
            // The context holds its own reference to the pattern after cairo_set_source(), so this
            // one can be given up at once.
            cairo_pattern_destroy(pat);
            return true;
        }
        double r, g, b, a;
        if (!plainRgba(c, r, g, b, a))
            return false;
        cairo_set_source_rgba(cr, r, g, b, a);
        return true;
    }
};
}  // namespace

// Paints the chart's content from back to front: background and grid, low text boxes and marks,
// the data, marks on top, axes, high text boxes and finally the legend. It expects layout() to
// have run and m_hotSpots to be empty, because it only appends to that list. Data is clipped to
// the plot area; what comes after it is not.
void XYChart::renderContent(void* cairo)
{
    cairo_t* cr = static_cast<cairo_t*>(cairo);
    Renderer rd{cr, m_impl.get(), {}};
    const PlotArea& pa = m_plotArea;
    const Axis& x = *m_xAxis;
    auto xc = [&](double v) {
        const double span = x.m_max - x.m_min;
        return span == 0 ? x.m_pixelStart : x.m_pixelStart + (v - x.m_min) / span * x.m_pixelLength;
    };
    auto ycOf = [&](const Axis& y) {
        // The returned function refers to the axis instead of copying it, so it must not outlive
        // that axis.
        return [&y](double v) {
            const double span = y.m_max - y.m_min;
            return span == 0 ? y.m_pixelStart : y.m_pixelStart + (v - y.m_min) / span * y.m_pixelLength;
        };
    };
    // Zone colours: the colour of an x value.
    std::function<int(int, double)> zoneColor = [&](int color, double xv) -> int {
        // The colour on either side of a zone may itself be a zone colour, so the lookup is
        // repeated. The limit of 64 ends chains that lead back to themselves, which then draw
        // nothing.
        for (int guard = 0; guard < 64; ++guard)
        {
            const unsigned u = static_cast<unsigned>(color);
            if ((u & 0xFFFF0000u) != 0xFFFD0000u)
                return color;
            const size_t i = u & 0xFFFFu;
            if (i >= m_zones.size())
                return Chart::Transparent;
            // The threshold itself belongs to the upper side.
            color = xv < m_zones[i].threshold ? m_zones[i].below : m_zones[i].above;
        }
        return Chart::Transparent;
    };
    // Fills the current path with a colour that may be a zone colour.
    auto fillPath = [&](int color, int fallback) {
        const unsigned u = static_cast<unsigned>(color);
        if ((u & 0xFFFF0000u) != 0xFFFD0000u)
        {
            // Either branch leaves the current path empty, so a colour that draws nothing does not
            // leak its outline into the next drawing.
            if (rd.source(color, fallback))
                cairo_fill(cr);
            else
                cairo_new_path(cr);
            return;
        }
        // Cuts at the thresholds of all zones, because one zone can lead to another. The colour is
        // therefore constant between two neighbouring cuts.
        std::vector<double> cuts;
        for (auto& z : m_zones)
            cuts.push_back(z.threshold);
        cuts.push_back(x.m_min);
        cuts.push_back(x.m_max);
        std::sort(cuts.begin(), cuts.end());
        // Equal cuts would produce strips without width.
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        // Each strip needs the outline again, while clipping and filling consume the current path.
        cairo_path_t* path = cairo_copy_path(cr);
        cairo_new_path(cr);
        // Open strips on both sides cover parts of the path outside the axis range. One threshold
        // at 10 on an axis from 0 to 20 gives the cuts 0, 10 and 20, and so four strips.
        std::vector<double> bounds = {-1e300};
        bounds.insert(bounds.end(), cuts.begin(), cuts.end());
        bounds.push_back(1e300);
        for (size_t k = 0; k + 1 < bounds.size(); ++k)
        {
            const double a = bounds[k];
            const double b = bounds[k + 1];
            // Samples the colour inside the strip, away from its borders; an open strip is sampled
            // one unit beyond its only real border.
            const double mid = a <= -1e299 ? b - 1 : (b >= 1e299 ? a + 1 : (a + b) / 2);
            const int c = zoneColor(color, mid);
            const double xa = a <= -1e299 ? -1e6 : xc(a);
            const double xb = b >= 1e299 ? 1e6 : xc(b);
            cairo_save(cr);
            cairo_rectangle(cr, std::min(xa, xb), -1e6, std::fabs(xb - xa), 2e6);
            cairo_clip(cr);
            cairo_append_path(cr, path);
            if (rd.source(c, fallback))
                cairo_fill(cr);
            else
                cairo_new_path(cr);
            // Removes this strip's clip; without that the next clip would be intersected with it
            // and leave nothing to fill.
            cairo_restore(cr);
        }
        cairo_path_destroy(path);
    };

    // Plot area background and grid.
    cairo_rectangle(cr, pa.m_x, pa.m_y, pa.m_width, pa.m_height);
    fillPath(pa.m_bgColor, Chart::Transparent);
    const Axis& y0 = *m_yAxis;
    auto yc0 = ycOf(y0);
    cairo_set_line_width(cr, 1);
    if (rd.source(pa.m_hGridColor, Chart::Transparent) && y0.m_tick > 0)
    {
        // The small allowance keeps the line at the maximum, which the rounding errors of repeated
        // addition could otherwise push just out of range.
        for (double v = y0.m_min; v <= y0.m_max + y0.m_tick * 1e-6; v += y0.m_tick)
        {
            // Cairo centres a stroke on its coordinate, so the half pixel makes a line of width 1
            // cover one row sharply instead of blurring over two.
            const double py = std::floor(yc0(v)) + 0.5;
            cairo_move_to(cr, pa.m_x, py);
            cairo_line_to(cr, pa.m_x + pa.m_width, py);
        }
        cairo_stroke(cr);
    }
    // Positions of x labels / ticks, for the vertical grid and the labels.
    std::vector<std::pair<double, std::string>> xLabels;
    // Given labels replace the numeric ones. A label's index is its position, so empty ones are
    // left out without shifting the rest, and they get neither a grid line nor a tick.
    if (x.m_hasLabels || !x.m_extraLabels.empty())
    {
        for (size_t j = 0; j < x.m_labels.size(); ++j)
            if (!x.m_labels[j].empty())
                xLabels.emplace_back(static_cast<double>(j), x.m_labels[j]);
        for (auto& l : x.m_extraLabels)
            xLabels.push_back(l);
    }
    else if (x.m_tick > 0)
    {
        // Starts at the first multiple of the step inside the range: a minimum of 3 with step 5
        // starts at 5.
        const double first = std::ceil(x.m_min / x.m_tick - 1e-9) * x.m_tick;
        // A value that should be 0 can come out as a tiny remainder after the additions, so it is
        // snapped to 0 before formatting.
        for (double v = first; v <= x.m_max + x.m_tick * 1e-6; v += x.m_tick)
            xLabels.emplace_back(v, x.formatValue(std::fabs(v) < x.m_tick * 1e-9 ? 0 : v));
    }
    if (rd.source(pa.m_vGridColor, Chart::Transparent))
    {
        for (auto& l : xLabels)
        {
            const double px = std::floor(xc(l.first)) + 0.5;
            cairo_move_to(cr, px, pa.m_y);
            cairo_line_to(cr, px, pa.m_y + pa.m_height);
        }
        cairo_stroke(cr);
    }

    // Objects at the plot area's level, under the data.
    std::vector<TextBox*> texts;
    for (auto& t : m_texts)
        texts.push_back(t.get());
    // Sorts a list of pointers, so m_texts keeps its order. The stable sort draws boxes of equal z
    // order in the order they were added.
    std::stable_sort(texts.begin(), texts.end(), [](TextBox* a, TextBox* b) { return a->getZOrder() < b->getZOrder(); });
    auto drawBox = [&](TextBox* t) {
        // The legend is one of the text boxes but is drawn separately at the very end.
        if (t == m_legend)
            return;
        if (rd.source(t->m_bgColor, Chart::Transparent))
        {
            cairo_rectangle(cr, t->m_x, t->m_y, t->m_width, t->m_height);
            cairo_fill(cr);
        }
        if (rd.source(t->m_edgeColor, Chart::Transparent))
        {
            // Half a pixel in on each side keeps the outline sharp and inside the box.
            cairo_rectangle(cr, t->m_x + 0.5, t->m_y + 0.5, t->m_width - 1, t->m_height - 1);
            cairo_stroke(cr);
        }
        if (!t->m_text.empty())
            drawText(cr, t->m_text, t->m_font, t->m_fontSize, t->m_fontColor, t->m_x + t->m_margin,
                     t->m_y + t->m_margin, t->m_angle);
    };
    for (TextBox* t : texts)
        if (t->getZOrder() <= kPlotLevel)
            drawBox(t);

    std::vector<Axis*> ys = {m_yAxis.get(), m_yAxis2.get()};
    for (auto& a : m_extraAxes)
        ys.push_back(a.get());
    // Runs once before the data and once after it; m_onTop decides in which of the two passes a
    // mark appears.
    auto drawMarks = [&](bool onTop) {
        for (Axis* a : ys)
        {
            auto yc = ycOf(*a);
            for (auto& m : a->m_marks)
            {
                if (m->m_onTop != onTop)
                    continue;
                const double py = std::floor(yc(m->m_value)) + 0.5;
                // This runs outside the clip, so marks beyond a set scale have to be skipped by
                // hand, with one pixel of tolerance at the edges.
                if (py < pa.m_y - 1 || py > pa.m_y + pa.m_height + 1)
                    continue;
                if (rd.source(m->m_lineColor, 0x000000))
                {
                    cairo_set_line_width(cr, m->m_lineWidth);
                    cairo_move_to(cr, pa.m_x, py);
                    cairo_line_to(cr, pa.m_x + pa.m_width, py);
                    cairo_stroke(cr);
                    // Back to the width that the drawing code after this takes for granted.
                    cairo_set_line_width(cr, 1);
                }
                if (!m->m_text.empty())
                    drawText(cr, m->m_text, m->m_font, m->m_fontSize, m->m_fontColor,
                             pa.m_x + pa.m_width - m->m_width - 2, py - m->m_height - 1, 0);
            }
        }
    };
    drawMarks(false);

    // Data layers.
    cairo_save(cr);
    // Keeps data inside the plot: a set scale can leave points outside it, and smoothed curves can
    // swing past their points.
    cairo_rectangle(cr, pa.m_x, pa.m_y, pa.m_width, pa.m_height);
    cairo_clip(cr);
    // Each data set gets a palette position counted over the layers in m_layers order, independent
    // of drawing order. Layers with 2, 1 and 3 data sets start at 0, 2 and 3, and the legend uses
    // the same numbers to match the colours.
    int palettePos = 0;
    std::vector<int> firstPalette(m_layers.size(), 0);
    for (size_t i = 0; i < m_layers.size(); ++i)
    {
        firstPalette[i] = palettePos;
        palettePos += static_cast<int>(m_layers[i]->m_dataSets.size());
    }
    auto xLabelAt = [&](int j) -> std::string {
        if (j >= 0 && static_cast<size_t>(j) < x.m_labels.size())
            return x.m_labels[static_cast<size_t>(j)];
        return std::string();
    };
    auto addSpot = [&](double x0, double y0, double x1, double y1, const Layer& l, const DataSet& ds, int j,
                       double value) {
        ChartHotSpot s;
        // Rounds outwards to whole pixels and forces a size of at least 1, so that even a very
        // thin shape keeps an area.
        s.x0 = static_cast<int>(std::floor(std::min(x0, x1)));
        s.y0 = static_cast<int>(std::floor(std::min(y0, y1)));
        s.x1 = std::max(s.x0 + 1, static_cast<int>(std::ceil(std::max(x0, x1))));
        s.y1 = std::max(s.y0 + 1, static_cast<int>(std::ceil(std::max(y0, y1))));
        s.layerId = l.m_id;
        s.dataSet = ds.m_index;
        s.index = j;
        s.value = value;
        s.dataSetName = ds.m_name;
        s.xLabel = xLabelAt(j);
        m_hotSpots.push_back(std::move(s));
    };
    // Gives one border of an inter-line fill as points sorted by x. A mark becomes a level line
    // across the plot; a data set gives its path. An unset line or an unknown data set gives an
    // empty result, and the fill is then left out.
    auto lineOf = [&](LineObj* line) -> Polyline {
        Polyline p;
        if (!line)
            return p;
        if (line->m_markAxis)
        {
            const double py = ycOf(*line->m_markAxis)(line->m_markValue);
            p.emplace_back(pa.m_x, py);
            p.emplace_back(pa.m_x + pa.m_width, py);
            return p;
        }
        Layer* l = line->m_layer;
        if (!l || line->m_dataSet < 0 || static_cast<size_t>(line->m_dataSet) >= l->m_paths.size())
            return p;
        // Missing points are dropped, so the fill bridges gaps that the drawn line leaves open.
        for (const Point& q : l->m_paths[static_cast<size_t>(line->m_dataSet)])
            if (!std::isnan(q.first))
                p.push_back(q);
        // Stored paths hold only the data points, so the curve has to be computed here for the
        // fill to follow it.
        if (l->m_kind == Layer::Kind::Spline)
            p = smooth(p);
        // yAt() searches by x and needs this order.
        std::stable_sort(p.begin(), p.end(), [](const Point& a, const Point& b) { return a.first < b.first; });
        return p;
    };

    size_t pointCount = 0;
    for (auto& l : m_layers)
        for (auto& ds : l->m_dataSets)
            pointCount += ds->m_values.size();
    m_hotSpots.reserve(pointCount);
    for (Layer* lp : m_drawOrder)
    {
        Layer& l = *lp;
        // The id doubles as an index into firstPalette, so it must equal the layer's place in
        // m_layers.
        const size_t li = static_cast<size_t>(l.m_id);
        const Axis& y = l.m_yAxis ? *l.m_yAxis : *m_yAxis;
        auto yc = ycOf(y);
        switch (l.m_kind)
        {
        case Layer::Kind::Line:
        case Layer::Kind::Spline:
        {
            for (size_t d = 0; d < l.m_dataSets.size(); ++d)
            {
                // Paths are made by layout(), and a data set without one cannot be drawn.
                if (d >= l.m_paths.size())
                    break;
                const DataSet& ds = *l.m_dataSets[d];
                const Polyline& path = l.m_paths[d];
                const int color = resolveColor(ds.m_color, paletteDataColor(firstPalette[li] + static_cast<int>(d)));
                if (rd.source(color, color))
                {
                    cairo_set_line_width(cr, std::max(1, l.m_lineWidth));
                    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                    cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
                    Polyline run;
                    // Adds the collected run to the cairo path and empties it. The last piece
                    // stays unstroked until a later piece or the final cairo_stroke() takes it
                    // along.
                    auto flush = [&]() {
                        if (run.empty())
                            return;
                        // Thins only lines with clearly more than two points per pixel column: for
                        // a plot 500 pixels wide, from 1009 points on.
                        if (l.m_kind == Layer::Kind::Line && run.size() > static_cast<size_t>(2 * pa.m_width + 8))
                            run = collapseColumns(run);
                        const Polyline& pts = l.m_kind == Layer::Kind::Spline ? smooth(run) : run;
                        cairo_move_to(cr, pts[0].first, pts[0].second);
                        // A lone point between two gaps gets a tiny segment, since a move alone
                        // leaves nothing to stroke.
                        if (pts.size() == 1)
                            cairo_line_to(cr, pts[0].first + 0.01, pts[0].second);
                        // Stroked in pieces: cairo fills one long self-crossing outline far
                        // slower than many short ones, and the pieces meet at a shared point.
                        for (size_t k = 1; k < pts.size(); ++k)
                        {
                            cairo_line_to(cr, pts[k].first, pts[k].second);
                            // The last point is excluded because a stroke there would leave only a
                            // bare move behind.
                            if (k % 64 == 0 && k + 1 < pts.size())
                            {
                                cairo_stroke(cr);
                                cairo_move_to(cr, pts[k].first, pts[k].second);
                            }
                        }
                        run.clear();
                    };
                    for (const Point& q : path)
                    {
                        if (std::isnan(q.first))
                            flush();
                        else
                            run.push_back(q);
                    }
                    // The final run has no NaN after it to trigger the flush.
                    flush();
                    cairo_stroke(cr);
                }
                // Hot spots: a square of up to 5 pixels around each point.
                for (size_t j = 0; j < path.size(); ++j)
                {
                    const Point& q = path[j];
                    if (std::isnan(q.first))
                        continue;
                    // Hot spots are added even when the line's colour draws nothing. The half
                    // width shrinks to half the distance to each neighbour, so that spots do not
                    // cover each other: with neighbours 4 and 30 pixels away it is 2. It stays at
                    // least 0.5.
                    double half = 5;
                    if (j + 1 < path.size() && !std::isnan(path[j + 1].first))
                        half = std::min(half, std::fabs(path[j + 1].first - q.first) / 2);
                    if (j > 0 && !std::isnan(path[j - 1].first))
                        half = std::min(half, std::fabs(q.first - path[j - 1].first) / 2);
                    half = std::max(half, 0.5);
                    addSpot(q.first - half, q.second - 5, q.first + half, q.second + 5, l, ds, static_cast<int>(j),
                            ds.m_values[j]);
                }
            }
            break;
        }
        case Layer::Kind::Scatter:
        {
            for (size_t d = 0; d < l.m_dataSets.size(); ++d)
            {
                if (d >= l.m_paths.size())
                    break;
                const DataSet& ds = *l.m_dataSets[d];
                const Polyline& path = l.m_paths[d];
                const int fill = resolveColor(l.m_fillColor, paletteDataColor(firstPalette[li] + static_cast<int>(d)));
                // Without an edge colour the symbol is outlined in its fill colour.
                const int edge = l.m_edgeColor == -1 ? fill : l.m_edgeColor;
                const double size = std::max(1, l.m_symbolSize);
                for (size_t j = 0; j < path.size(); ++j)
                {
                    const Point& q = path[j];
                    if (std::isnan(q.first))
                        continue;
                    drawSymbol(cr, l.m_symbol, q.first, q.second, size, fill, edge);
                    // Small symbols still get a spot of at least 4 by 4 pixels.
                    const double h = std::max(2.0, size / 2);
                    addSpot(q.first - h, q.second - h, q.first + h, q.second + h, l, ds, static_cast<int>(j),
                            ds.m_values[j]);
                }
            }
            break;
        }
        case Layer::Kind::Bar:
        {
            size_t n = 0;
            for (auto& ds : l.m_dataSets)
                n = std::max(n, ds->m_values.size());
            // One axis position in pixels, of which the bars use 80 percent to leave a gap. With a
            // slot of 50, the group is 40 wide, and two data sets side by side around x = 100 take
            // 80 to 100 and 100 to 120.
            const double slot = std::fabs(xc(1) - xc(0));
            const double group = slot * 0.8;
            const size_t sets = std::max<size_t>(1, l.m_dataSets.size());
            const double base = yc(l.m_baseLine);
            // Running ends of the stacks, one pair per position, starting at the base line as in
            // layoutAxes().
            std::vector<double> pos(n, l.m_baseLine);
            std::vector<double> neg(n, l.m_baseLine);
            for (size_t d = 0; d < l.m_dataSets.size(); ++d)
            {
                const DataSet& ds = *l.m_dataSets[d];
                const int color = resolveColor(ds.m_color, paletteDataColor(firstPalette[li] + static_cast<int>(d)));
                for (size_t j = 0; j < ds.m_values.size(); ++j)
                {
                    const double v = ds.m_values[j];
                    if (isNoValue(v))
                        continue;
                    const double cx = xc(static_cast<double>(j));
                    double x0, x1, top, bottom;
                    if (l.m_combine == Chart::Side)
                    {
                        const double w = group / sets;
                        x0 = cx - group / 2 + w * d;
                        x1 = x0 + w;
                    }
                    else
                    {
                        // Stacked and overlaid bars take the full group width; when overlaid,
                        // later data sets cover earlier ones.
                        x0 = cx - group / 2;
                        x1 = cx + group / 2;
                    }
                    if (l.m_combine == Chart::Stack)
                    {
                        // The sign relative to the base line picks the side to grow on. With base
                        // 0, the values 3 and 4 give bars from 0 to 3 and from 3 to 7, while a -2
                        // starts again at 0 and goes down.
                        const double rel = v - l.m_baseLine;
                        double& acc = rel >= 0 ? pos[j] : neg[j];
                        top = yc(acc);
                        acc += rel;
                        bottom = yc(acc);
                    }
                    else
                    {
                        top = base;
                        bottom = yc(v);
                    }
                    const double ry = std::min(top, bottom);
                    // At least one pixel high, so that a value on the base line still shows.
                    const double rh = std::max(1.0, std::fabs(bottom - top));
                    // Rounding both edges, rather than the width, lets neighbouring bars meet on
                    // the same pixel without a gap or overlap.
                    cairo_rectangle(cr, std::round(x0), ry, std::max(1.0, std::round(x1) - std::round(x0)), rh);
                    // The path is kept for the border; when there is none, it is dropped below so
                    // that it does not join the next bar.
                    if (rd.source(color, color))
                        cairo_fill_preserve(cr);
                    if (l.m_borderColor != -1 && rd.source(l.m_borderColor, Chart::Transparent))
                    {
                        cairo_set_line_width(cr, 1);
                        cairo_stroke(cr);
                    }
                    else
                        cairo_new_path(cr);
                    addSpot(x0, ry, x1, ry + rh, l, ds, static_cast<int>(j), v);
                }
            }
            break;
        }
        case Layer::Kind::InterLine:
        {
            const Polyline a = lineOf(l.m_bound1);
            const Polyline b = lineOf(l.m_bound2);
            if (a.size() < 2 || b.size() < 2)
                break;
            // Only the x range that both lines cover can be filled.
            const double lo = std::max(a.front().first, b.front().first);
            const double hi = std::min(a.back().first, b.back().first);
            if (hi <= lo)
                break;
            // Collects the x positions of both lines, so that between two neighbouring positions
            // each line is straight and sampling there loses none of its corners.
            std::vector<double> xs;
            for (const Point& p : a)
                if (p.first >= lo && p.first <= hi)
                    xs.push_back(p.first);
            for (const Point& p : b)
                if (p.first >= lo && p.first <= hi)
                    xs.push_back(p.first);
            xs.push_back(lo);
            xs.push_back(hi);
            std::sort(xs.begin(), xs.end());
            xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
            const int c12 = resolveColor(l.m_color12, paletteDataColor(firstPalette[li]));
            const int c21 = l.m_color21 == -1 ? c12 : l.m_color21;
            // Where line 1 lies below line 2 (larger pixel y): between line 2 and line 1.
            auto region = [&](bool below) {
                cairo_new_path(cr);
                for (size_t k = 0; k < xs.size(); ++k)
                {
                    const double y1 = yAt(a, xs[k]);
                    const double y2 = yAt(b, xs[k]);
                    const double yy = below ? std::min(y1, y2) : y1;
                    if (k == 0)
                        cairo_move_to(cr, xs[k], yy);
                    else
                        cairo_line_to(cr, xs[k], yy);
                }
                // Goes back from right to left to close the outline.
                for (size_t k = xs.size(); k-- > 0;)
                {
                    const double y1 = yAt(a, xs[k]);
                    const double y2 = yAt(b, xs[k]);
                    cairo_line_to(cr, xs[k], below ? y1 : std::max(y1, y2));
                }
                cairo_close_path(cr);
            };
            region(true);
            // Goes through fillPath() because these colours may be zone colours.
            fillPath(c12, c12);
            region(false);
            fillPath(c21, c21);
            break;
        }
        }
    }
    // Lifts the plot clip, since axes, labels and titles lie outside it.
    cairo_restore(cr);
    drawMarks(true);

    // Plot area edge.
    if (pa.m_edgeColor != -1 && rd.source(pa.m_edgeColor, Chart::Transparent))
    {
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, pa.m_x + 0.5, pa.m_y + 0.5, pa.m_width - 1, pa.m_height - 1);
        cairo_stroke(cr);
    }

    // Axes.
    cairo_set_line_width(cr, 1);
    auto axisUsed = [&](const Axis* a) {
        // The main axis is always drawn, and so are extra axes. The second y axis appears only
        // when it has a title, a set scale, a source to copy or a layer bound to it.
        if (a == m_yAxis.get() || !a->m_title.empty() || a->m_scaleSet || a->m_copyOf)
            return true;
        if (a != m_yAxis2.get())
            return true;
        for (auto& l : m_layers)
            if (l->m_yAxis == a)
                return true;
        return false;
    };
    for (Axis* a : ys)
    {
        if (!axisUsed(a))
            continue;
        const bool right = a->m_side == Chart::Right;
        // The offset moves an axis away from the plot on its own side. For a plot at 50 with width
        // 400 and an offset of 30, a right axis lies at 479.5 and a left one at 20.5.
        const double ax = right ? pa.m_x + pa.m_width + a->m_offset - 0.5 : pa.m_x - a->m_offset + 0.5;
        auto yc = ycOf(*a);
        if (rd.source(a->m_axisColor, 0x000000))
        {
            cairo_move_to(cr, ax, pa.m_y);
            cairo_line_to(cr, ax, pa.m_y + pa.m_height);
            cairo_stroke(cr);
        }
        const Axis& src = a->m_copyOf ? *a->m_copyOf : *a;
        // Collects the widest label, so that the title can be placed beyond all of them.
        int widest = 0;
        if (src.m_tick > 0)
        {
            const int tickColor = a->m_tickColor == -1 ? a->m_axisColor : a->m_tickColor;
            const double first = std::ceil(a->m_min / a->m_tick - 1e-9) * a->m_tick;
            for (double v = first; v <= a->m_max + a->m_tick * 1e-6; v += a->m_tick)
            {
                const double py = std::floor(yc(v)) + 0.5;
                if (rd.source(tickColor, 0x000000))
                {
                    cairo_move_to(cr, ax, py);
                    cairo_line_to(cr, right ? ax + 4 : ax - 4, py);
                    cairo_stroke(cr);
                }
                const TextBox& lb = *a->m_labelBox;
                // The tick mark is already drawn; only measuring and drawing the text is saved.
                if (!isVisible(lb.m_fontColor))
                    continue;
                const std::string text = a->formatValue(std::fabs(v) < a->m_tick * 1e-9 ? 0 : v);
                int w = 0, h = 0;
                textExtent(m_impl->measureLayout(), text, lb.m_font, lb.m_fontSize, lb.m_fontColor, w, h);
                widest = std::max(widest, w);
                // Left labels are moved by their own width so that they end at the axis; on both
                // sides they are centred on the tick.
                drawText(cr, text, lb.m_font, lb.m_fontSize, lb.m_fontColor, right ? ax + 6 : ax - 6 - w, py - h / 2.0,
                         0);
            }
        }
        if (!a->m_title.empty())
        {
            const TextBox& tb = *a->m_titleBox;
            int w = 0, h = 0;
            textExtent(m_impl->measureLayout(), a->m_title, tb.m_font, tb.m_fontSize, tb.m_fontColor, w, h);
            const double cy = pa.m_y + pa.m_height / 2.0;
            // The title runs along the axis, so its measured width is its extent in y, and half of
            // it is used to centre it on the plot height.
            if (right)
                drawText(cr, a->m_title, tb.m_font, tb.m_fontSize, tb.m_fontColor, ax + 8 + widest + h, cy - w / 2.0,
                         270);
            else
                drawText(cr, a->m_title, tb.m_font, tb.m_fontSize, tb.m_fontColor, ax - 8 - widest - h, cy + w / 2.0,
                         90);
        }
    }
    // X axis.
    {
        const double ay = pa.m_y + pa.m_height - 0.5;
        if (rd.source(x.m_axisColor, 0x000000))
        {
            cairo_move_to(cr, pa.m_x, ay);
            cairo_line_to(cr, pa.m_x + pa.m_width, ay);
            cairo_stroke(cr);
        }
        const TextBox& lb = *x.m_labelBox;
        int tallest = 0;
        const int tickColor = x.m_tickColor == -1 ? x.m_axisColor : x.m_tickColor;
        for (auto& lab : xLabels)
        {
            const double px = std::floor(xc(lab.first)) + 0.5;
            // Labels outside a set scale are skipped, as nothing clips them here.
            if (px < pa.m_x - 1 || px > pa.m_x + pa.m_width + 1)
                continue;
            if (rd.source(tickColor, 0x000000))
            {
                cairo_move_to(cr, px, ay);
                cairo_line_to(cr, px, ay + 4);
                cairo_stroke(cr);
            }
            if (!isVisible(lb.m_fontColor) || lab.second.empty())
                continue;
            int w = 0, h = 0;
            textExtent(m_impl->measureLayout(), lab.second, lb.m_font, lb.m_fontSize, lb.m_fontColor, w, h);
            // The title below is placed under the tallest label.
            tallest = std::max(tallest, h);
            drawText(cr, lab.second, lb.m_font, lb.m_fontSize, lb.m_fontColor, px - w / 2.0, ay + 5, lb.m_angle);
        }
        if (!x.m_title.empty())
        {
            const TextBox& tb = *x.m_titleBox;
            int w = 0, h = 0;
            textExtent(m_impl->measureLayout(), x.m_title, tb.m_font, tb.m_fontSize, tb.m_fontColor, w, h);
            drawText(cr, x.m_title, tb.m_font, tb.m_fontSize, tb.m_fontColor, pa.m_x + (pa.m_width - w) / 2.0,
                     ay + 6 + tallest, 0);
        }
    }

    // Texts over the data, then the legend.
    for (TextBox* t : texts)
        if (t->getZOrder() > kPlotLevel)
            drawBox(t);
    if (m_legend)
    {
        LegendBox& lg = *m_legend;
        const int key = 10;
        // The pen position of the next entry. Entries follow m_layers order rather than drawing
        // order, and data sets without a name get none.
        double cx = lg.m_x;
        double cy = lg.m_y;
        double rowH = 0;
        bool full = false;
        for (size_t i = 0; i < m_layers.size() && !full; ++i)
        {
            Layer& l = *m_layers[i];
            if (l.m_kind == Layer::Kind::InterLine)
                continue;
            for (size_t d = 0; d < l.m_dataSets.size(); ++d)
            {
                const DataSet& ds = *l.m_dataSets[d];
                if (ds.m_name.empty())
                    continue;
                if (cy > m_height)
                {
                    // Entries below the picture are not measured at all.
                    full = true;
                    break;
                }
                int w = 0, h = 0;
                textExtent(m_impl->measureLayout(), ds.m_name, lg.m_font, lg.m_fontSize, lg.m_fontColor, w, h);
                // Key, space, text and the gap to the next entry: a name 60 pixels wide takes 10 +
                // 4 + 60 + 12 = 86.
                const double entryW = key + 4 + w + 12;
                // An entry at the start of a row never wraps, so one wider than the picture is
                // still drawn instead of leaving an empty row.
                if (!lg.m_vertical && cx > lg.m_x && cx + entryW > m_width)
                {
                    cx = lg.m_x;
                    cy += rowH + 2;
                    rowH = 0;
                }
                // Tested again because the wrap may just have moved the row below the picture.
                if (cy > m_height)
                {
                    full = true;
                    break;
                }
                // Resolves the colour exactly as the data drawing does, so key and data match;
                // scatter layers take it from the layer instead of the data set.
                const int color = resolveColor(l.m_kind == Layer::Kind::Scatter ? l.m_fillColor : ds.m_color,
                                               paletteDataColor(firstPalette[i] + static_cast<int>(d)));
                // Centres the key on the text: for a text 16 high it moves down by 3.
                const double ky = cy + (std::max(h, key) - key) / 2.0;
                if (l.m_kind == Layer::Kind::Scatter)
                    drawSymbol(cr, l.m_symbol, cx + key / 2.0, ky + key / 2.0, key,
                               color, l.m_edgeColor == -1 ? color : l.m_edgeColor);
                else if (rd.source(color, color))
                {
                    cairo_rectangle(cr, cx, ky, key, key);
                    cairo_fill(cr);
                }
                drawText(cr, ds.m_name, lg.m_font, lg.m_fontSize, lg.m_fontColor, cx + key + 4, cy, 0);
                rowH = std::max<double>(rowH, std::max(h, key));
                if (lg.m_vertical)
                {
                    cy += rowH + 2;
                    rowH = 0;
                }
                else
                    cx += entryW;
            }
        }
    }
}

// Renders the chart into a new image. Layout runs only if it has not been done, and a repeated
// call paints again from the same layout. The base is painted opaque, then shadow, frame
// background, content and frame edge follow, and the pixels are copied out.
wxImage BaseChart::makeChart(int)
{
    if (!m_laidOut)
        layout();
    // renderContent() only appends, so spots of an earlier call would otherwise stay in the list
    // twice.
    m_hotSpots.clear();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height);
    cairo_t* cr = cairo_create(surface);
    Renderer rd{cr, m_impl.get(), {}};

    // Outside a rounded frame (and under everything) the picture is white or the frame colour.
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Painting everything opaque first is what allows the copy loop below to read colours without
    // undoing any alpha.
    cairo_paint(cr);
    if (m_roundedFrame && rd.source(m_frameColor, 0xFFFFFF))
        cairo_paint(cr);
    double w = m_width;
    double h = m_height;
    if (m_dropShadow)
    {
        // The frame shrinks to make room for the shadow at the right and bottom: 400 by 300 with
        // offsets of 5 becomes 395 by 295.
        w -= m_shadowX;
        h -= m_shadowY;
        const int blur = std::max(0, m_shadowBlur);
        // Soft edges come from blur + 1 shapes around the same centre, largest first, each with an
        // equal share of the alpha. A blur of 3 lays four shapes, which overlap fully in the
        // middle and thin out towards the rim.
        for (int k = blur; k >= 0; --k)
        {
            double r, g, b, a;
            // A shadow colour that is invisible or dynamic means no shadow is drawn.
            if (!plainRgba(m_shadowColor, r, g, b, a))
                break;
            cairo_set_source_rgba(cr, r, g, b, a / (blur + 1));
            if (m_roundedFrame)
                roundedPath(cr, m_shadowX - k / 2.0, m_shadowY - k / 2.0, w + k, h + k, m_frameRadius);
            else
                rectPath(cr, m_shadowX - k / 2.0, m_shadowY - k / 2.0, w + k, h + k);
            cairo_fill(cr);
        }
    }
    if (m_roundedFrame)
        roundedPath(cr, 0, 0, w, h, m_frameRadius);
    else
        rectPath(cr, 0, 0, w, h);
    cairo_save(cr);
    // The content is cut to the frame, rounded corners included; the path is kept so that the
    // background can fill it.
    cairo_clip_preserve(cr);
    if (rd.source(m_bgColor, 0xFFFFFF))
        cairo_fill_preserve(cr);
    // Otherwise the frame outline would become part of the first shape that renderContent() fills.
    cairo_new_path(cr);
    renderContent(cr);
    // Ends the clip so that the edge below is not cut by it.
    cairo_restore(cr);
    if (rd.source(m_bgEdgeColor, Chart::Transparent))
    {
        cairo_set_line_width(cr, 1);
        if (m_roundedFrame)
            roundedPath(cr, 0.5, 0.5, w - 1, h - 1, m_frameRadius);
        else
            rectPath(cr, 0.5, 0.5, w - 1, h - 1);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    // Cairo may hold back drawing, so the surface must be flushed before its memory is read
    // directly.
    cairo_surface_flush(surface);

    // The image need not be cleared, since the loop below writes every pixel.
    wxImage image(m_width, m_height, false);
    unsigned char* out = image.GetData();
    const unsigned char* base = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int yy = 0; yy < m_height; ++yy)
    {
        // Rows are stride bytes apart, which cairo may make larger than 4 * width, so each row is
        // located by the stride.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(yy) * stride);
        unsigned char* o = out + static_cast<size_t>(yy) * m_width * 3;
        for (int xx = 0; xx < m_width; ++xx)
        {
            const uint32_t p = row[xx];  // opaque: no premultiplication to undo
            // Cairo stores a pixel as a 32-bit number in native byte order, so shifting works on
            // any machine: 0xFF3366CC gives 0x33, 0x66 and 0xCC.
            o[0] = static_cast<unsigned char>((p >> 16) & 0xFF);
            o[1] = static_cast<unsigned char>((p >> 8) & 0xFF);
            o[2] = static_cast<unsigned char>(p & 0xFF);
            o += 3;
        }
    }
    cairo_surface_destroy(surface);
    // The chart may go to another thread now (image map, destruction): it keeps no pango
    // object of this thread.
    m_impl->release();
    return image;
}
