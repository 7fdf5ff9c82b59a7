// Texts of the chart layer: fonts, inline markup, measuring and drawing through pango.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>
#include <set>

#include <wx/string.h>

#include "Core/Log.h"
#include "Gui/Controls/Charts/Draw/ChartDrawImpl.h"

namespace ChartDrawDetail
{
namespace
{
// The one family all texts are set in; fontDescription keeps only the weight and size of the
// requested font.
const char* const kFamily = "DejaVu Sans";

std::mutex& fontMutex()
{
    static std::mutex m;
    return m;
}

std::string lower(std::string s)
{
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // bytes above 127 have where char is signed.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A PNG picture of the markup, loaded once per path (null when unreadable).
cairo_surface_t* picture(const std::string& path)
{
    static std::mutex m;
    static std::map<std::string, cairo_surface_t*> cache;
    // Held during the load too, so two threads asking for the same path cannot both read the file
    // and leave one surface unowned.
    std::lock_guard<std::mutex> lock(m);
    auto it = cache.find(path);
    if (it != cache.end())
        return it->second;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
    {
        // Cairo reports failure through an error surface, not a null pointer, and that surface
        // still has to be destroyed.
        cairo_surface_destroy(s);
        s = nullptr;
        logMessage("ChartDraw", wxString::Format("Unable to read image: %s", wxString::FromUTF8(path)));
    }
    // Failures are stored as null as well, so a bad path is read and logged once. The cache owns
    // the surfaces; callers must not destroy them.
    cache[path] = s;
    return s;
}

std::string hexColor(int color)
{
    // Pango's #RRGGBB form has no alpha, so the top byte is dropped: a resolved 0x80FF0000 becomes
    // #FF0000.
    const int c = resolveColor(color, 0x000000) & 0xFFFFFF;
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(c));
    return buf;
}

std::string trim(const std::string& s)
{
    size_t a = 0;
    size_t b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

// Prepares the shared layout for one piece; textExtent and drawText both go through here, so
// measured and drawn text get the same font.
void setLayoutText(PangoLayout* layout, const std::string& markup, const std::string& font, double size)
{
    PangoFontDescription* desc = pango_font_description_from_string(fontDescription(font, size).c_str());
    pango_layout_set_font_description(layout, desc);
    // The layout keeps its own copy of the description, so this one can be freed at once.
    pango_font_description_free(desc);
    pango_layout_set_markup(layout, markup.c_str(), -1);
}
}  // namespace

std::string fontDescription(const std::string& fontFile, double size)
{
    const std::string name = fontFile.empty() ? std::string("arial.ttf") : fontFile;
    {
        std::lock_guard<std::mutex> lock(fontMutex());
        static std::set<std::string> logged;
        // insert reports true only for a new name, so each font is logged once per process, not at
        // every measurement.
        if (logged.insert(name).second)
            logMessage("ChartDraw", wxString::Format("Using Font: %s for %s", kFamily, wxString::FromUTF8(name)));
    }
    const std::string l = lower(name);
    const size_t dot = l.rfind('.');
    const std::string stem = dot == std::string::npos ? l : l.substr(0, dot);
    // The weight is read from the file name: "arialbd.ttf" has the stem "arialbd", which ends in
    // "bd", and at size 10 gives "DejaVu Sans Bold 10.00". A "bi" ending adds the weight only.
    const bool bold = l.find("bold") != std::string::npos ||
                      (stem.size() >= 2 && stem.compare(stem.size() - 2, 2, "bd") == 0) ||
                      (stem.size() >= 2 && stem.compare(stem.size() - 2, 2, "bi") == 0);
    char buf[64];
    std::snprintf(buf, sizeof buf, " %.2f", size > 0 ? size : 8.0);
    return std::string(kFamily) + (bold ? " Bold" : "") + buf;
}

std::vector<TextPiece> parseMarkup(const std::string& text, int defaultColor)
{
    // Walks from tag to tag, wrapping the text between them in spans of the current style. Only an
    // image starts a new piece: "Sum <*color=FF0000*>5" yields one piece with two spans.
    std::vector<TextPiece> pieces;
    std::string color = hexColor(defaultColor);
    bool underline = false;
    std::string current;
    // Reads color and underline by reference at the time of the call, so pending text must be
    // flushed before a tag changes them.
    auto flushText = [&](const std::string& plain) {
        if (plain.empty())
            return;
        // Escaping keeps a literal '<' or '&' of the text from being parsed as pango markup.
        gchar* esc = g_markup_escape_text(plain.c_str(), static_cast<gssize>(plain.size()));
        std::string span = "<span foreground=\"" + color + "\"" + (underline ? " underline=\"single\"" : "") + ">" +
                           esc + "</span>";
        g_free(esc);
        current += span;
    };
    auto flushPiece = [&]() {
        if (current.empty())
            return;
        TextPiece p;
        p.markup = current;
        pieces.push_back(p);
        current.clear();
    };
    size_t i = 0;
    while (i < text.size())
    {
        const size_t open = text.find("<*", i);
        // Without a further tag, or with one that is not closed, the rest is kept as literal text.
        if (open == std::string::npos)
        {
            flushText(text.substr(i));
            break;
        }
        const size_t close = text.find("*>", open + 2);
        if (close == std::string::npos)
        {
            flushText(text.substr(i));
            break;
        }
        flushText(text.substr(i, open - i));
        const std::string tag = trim(text.substr(open + 2, close - open - 2));
        const size_t eq = tag.find('=');
        const std::string key = lower(trim(tag.substr(0, eq)));
        const std::string value = eq == std::string::npos ? std::string() : trim(tag.substr(eq + 1));
        if (key == "img")
        {
            // Closes the text gathered so far, so the image keeps its place between the text
            // before and after it.
            flushPiece();
            TextPiece p;
            p.image = true;
            p.path = value;
            pieces.push_back(p);
        }
        else if (key == "underline")
        {
            // "underline=1" turns it on; "underline=0" and a bare "underline" turn it off.
            underline = value != "0" && !value.empty();
        }
        else if (key == "color")
        {
            // Read as hexadecimal; a value without leading hex digits gives 0.
            unsigned long c = std::strtoul(value.c_str(), nullptr, 16);
            color = hexColor(static_cast<int>(c & 0xFFFFFF));
        }
        else if (key == "/")
        {
            // Returns straight to the starting style; tags do not nest.
            color = hexColor(defaultColor);
            underline = false;
        }
        // Reached for unknown keys too, so such a tag disappears from the output without effect.
        i = close + 2;
    }
    flushPiece();
    return pieces;
}

void textExtent(PangoLayout* layout, const std::string& text, const std::string& font, double size, int color,
                int& width, int& height)
{
    // Mirrors the side-by-side placement of drawText: widths add up and the tallest piece sets the
    // height. A 40x12 text with a 16x16 picture measures 56x16; an unreadable picture adds
    // nothing.
    width = 0;
    height = 0;
    for (const TextPiece& p : parseMarkup(text, color))
    {
        int w = 0;
        int h = 0;
        if (p.image)
        {
            if (cairo_surface_t* s = picture(p.path))
            {
                w = cairo_image_surface_get_width(s);
                h = cairo_image_surface_get_height(s);
            }
        }
        else
        {
            setLayoutText(layout, p.markup, font, size);
            pango_layout_get_pixel_size(layout, &w, &h);
        }
        width += w;
        height = std::max(height, h);
    }
}

void drawText(cairo_t* cr, const std::string& text, const std::string& font, double size, int color, double x,
              double y, double angle)
{
    double r, g, b, a;
    // A colour that plainRgba rejects draws nothing, pictures included; -1 is let through and
    // resolved in hexColor.
    if (!plainRgba(color, r, g, b, a) && color != -1)
        return;
    PangoLayout* layout = pango_cairo_create_layout(cr);
    // Must equal the resolution set in measureLayout, or drawn widths would differ from measured
    // ones.
    pango_cairo_context_set_resolution(pango_layout_get_context(layout), 96);
    std::vector<TextPiece> pieces = parseMarkup(text, color);
    // Pieces side by side, aligned at the top of the tallest.
    cairo_save(cr);
    // Moving before rotating makes (x, y) the point the text turns around.
    cairo_translate(cr, x, y);
    // Cairo turns clockwise for positive angles with y pointing down; the minus sign makes 90 read
    // upwards.
    if (angle != 0)
        cairo_rotate(cr, -angle * M_PI / 180.0);
    double cx = 0;
    for (const TextPiece& p : pieces)
    {
        if (p.image)
        {
            if (cairo_surface_t* s = picture(p.path))
            {
                cairo_set_source_surface(cr, s, cx, 0);
                cairo_paint(cr);
                cx += cairo_image_surface_get_width(s);
            }
            continue;
        }
        setLayoutText(layout, p.markup, font, size);
        int w = 0;
        int h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        cairo_move_to(cr, cx, 0);
        pango_cairo_show_layout(cr, layout);
        cx += w;
    }
    cairo_restore(cr);
    g_object_unref(layout);
}

void setSourceColor(cairo_t* cr, int color)
{
    double r = 0, g = 0, b = 0, a = 1;
    // A rejected colour becomes fully transparent instead of leaving the previous source in place.
    if (!plainRgba(color, r, g, b, a))
        a = 0;
    cairo_set_source_rgba(cr, r, g, b, a);
}
}  // namespace ChartDrawDetail

BaseChart::Impl::Impl() = default;

BaseChart::Impl::~Impl()
{
    release();
}

PangoLayout* BaseChart::Impl::measureLayout()
{
    // Built on first use and kept until release. The 1x1 surface only provides a cairo context to
    // measure with, and the Impl keeps ownership of the returned layout.
    if (!layout)
    {
        measureSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        measureCairo = cairo_create(measureSurface);
        layout = pango_cairo_create_layout(measureCairo);
        pango_cairo_context_set_resolution(pango_layout_get_context(layout), 96);
    }
    return layout;
}

void BaseChart::Impl::release()
{
    if (layout)
        g_object_unref(layout);
    if (measureCairo)
        cairo_destroy(measureCairo);
    if (measureSurface)
        cairo_surface_destroy(measureSurface);
    // Nulling the pointers makes a second release harmless and lets measureLayout build everything
    // again.
    layout = nullptr;
    measureCairo = nullptr;
    measureSurface = nullptr;
}
