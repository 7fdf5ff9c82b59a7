#pragma once

// Inner parts of the chart drawing layer shared by its source files.

#include <string>
#include <vector>

#include <cairo.h>
#include <pango/pangocairo.h>

#include "Gui/Controls/Charts/Draw/ChartDraw.h"

namespace ChartDrawDetail
{
bool isNoValue(double v);
// Components of a plain colour (not a palette or dynamic one): false when invisible.
bool plainRgba(int color, double& r, double& g, double& b, double& a);
// The colour a data set at `position` gets for -1.
int paletteDataColor(int position);
// Resolves palette colours (and -1 to `fallback`); dynamic colours stay as they are.
int resolveColor(int color, int fallback);
bool isDynamicColor(int color);

// The pango family and weight a font file name stands for (logged once per name).
std::string fontDescription(const std::string& fontFile, double size);

// Text with inline markup, split into pieces.
struct TextPiece
{
    bool image = false;
    std::string path;    // image
    std::string markup;  // pango markup of a text piece
};
std::vector<TextPiece> parseMarkup(const std::string& text, int defaultColor);

// The label text of a value with a format as "{value|2,.}%".
std::string formatLabel(const std::string& format, double value, int defaultDecimals);

// Chooses a tick step for a range and a pixel length; returns the step and widens lo/hi
// to multiples of it.
double niceScale(double& lo, double& hi, int pixels, int minSpacing);
}  // namespace ChartDrawDetail

struct BaseChart::Impl
{
    Impl();
    ~Impl();
    // The pango layout texts are measured with, made on first use.
    PangoLayout* measureLayout();
    void release();
    cairo_surface_t* measureSurface = nullptr;
    cairo_t* measureCairo = nullptr;
    PangoLayout* layout = nullptr;
    struct Gradient
    {
        int x0, y0, x1, y1;
        int c0, c1;
    };
    std::vector<Gradient> gradients;
};

// Measures and draws marked-up texts with a chart's pango context.
namespace ChartDrawDetail
{
void textExtent(PangoLayout* layout, const std::string& text, const std::string& font, double size, int color,
                int& width, int& height);
void drawText(cairo_t* cr, const std::string& text, const std::string& font, double size, int color, double x,
              double y, double angle);
void setSourceColor(cairo_t* cr, int color);
}  // namespace ChartDrawDetail
