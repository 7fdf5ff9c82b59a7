// Colours, label formats and scales of the chart layer.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Gui/Controls/Charts/Draw/ChartDrawImpl.h"

namespace ChartDrawDetail
{
namespace
{
// Turns the chart layer's numbers into what gets painted: colour codes into RGB, values into label
// text, and raw ranges into axis scales. Colours arrive as one int whose top bits choose the kind;
// resolveColor() settles palette codes and -1 first, then plainRgba() splits the result into
// components. formatLabel() finds the placeholders in a format and passes each one's options to
// formatNumber(), which groups the digits. The functions keep no state between calls.
const int kDataPalette[] = {0xFF3333, 0x33FF33, 0x6666FF, 0xFFFF00, 0xFF66FF, 0x99FFFF,
                            0xFFCC33, 0xCCCCCC, 0xCC9999, 0x339966, 0x999933, 0xCC3300};
}

bool isNoValue(double v)
{
    // Positive infinity counts as no value through the second test, but NaN fails both comparisons
    // and is not caught here, so range loops also test std::isfinite().
    return std::fabs(v - Chart::NoValue) < 0.001 || v > 1.0e308;
}

int paletteDataColor(int position)
{
    const int n = static_cast<int>(sizeof(kDataPalette) / sizeof(kDataPalette[0]));
    // The double modulo keeps the index in range for negative positions too: with 12 colours, 13
    // gives 1 and -1 gives 11.
    return kDataPalette[((position % n) + n) % n];
}

bool isDynamicColor(int color)
{
    const unsigned c = static_cast<unsigned>(color);
    return (c & 0xFFFF0000u) == 0xFFFE0000u || (c & 0xFFFF0000u) == 0xFFFD0000u;
}

int resolveColor(int color, int fallback)
{
    // Must come before the palette test, because -1 is 0xFFFFFFFF and would otherwise pass as
    // palette entry 65535.
    if (color == -1)
        return fallback;
    const unsigned c = static_cast<unsigned>(color);
    if ((c & 0xFFFF0000u) == 0xFFFF0000u)
    {
        // The low 16 bits are the entry: 0 is white, 1 to 7 are black, and data colours start at
        // 8, so 0xFFFF000A gives data colour 2.
        const unsigned n = c & 0xFFFFu;
        if (n == 0)
            return 0xFFFFFF;
        if (n < 8)
            return 0x000000;
        return paletteDataColor(static_cast<int>(n - 8));
    }
    return color;
}

bool plainRgba(int color, double& r, double& g, double& b, double& a)
{
    const unsigned c = static_cast<unsigned>(resolveColor(color, 0x000000));
    // The top byte is transparency, not opacity: 0 is solid, 0x80 gives alpha 127/255, and 0xFF is
    // invisible. Dynamic colours also carry 0xFF there and so return false.
    const unsigned aa = (c >> 24) & 0xFF;
    if (aa == 0xFF)
        return false;
    r = ((c >> 16) & 0xFF) / 255.0;
    g = ((c >> 8) & 0xFF) / 255.0;
    b = (c & 0xFF) / 255.0;
    a = (255 - aa) / 255.0;
    return true;
}

namespace
{
std::string groupThousands(const std::string& digits, char sep)
{
    if (!sep || digits.size() <= 3)
        return digits;
    std::string out;
    const size_t first = digits.size() % 3;
    for (size_t i = 0; i < digits.size(); ++i)
    {
        // The i >= first test matters: for "12345" first is 2, and at i = 1 the unsigned
        // difference wraps to a multiple of 3, which would put a separator after the first digit.
        if (i != 0 && (i - first) % 3 == 0 && i >= first)
            out += sep;
        out += digits[i];
    }
    return out;
}

std::string formatNumber(double value, int decimals, char thousands, char point)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 10)
        decimals = 10;
    // Holds the longest double: 309 integer digits, a point and the 10 decimals allowed above.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(value));
    std::string s = buf;
    std::string intPart = s;
    std::string frac;
    const size_t dot = s.find('.');
    if (dot != std::string::npos)
    {
        intPart = s.substr(0, dot);
        frac = s.substr(dot + 1);
    }
    std::string out = groupThousands(intPart, thousands);
    if (!frac.empty())
    {
        out += point ? point : '.';
        out += frac;
    }
    // No "-0" for values that round to zero.
    bool zero = true;
    for (char ch : s)
        if (ch >= '1' && ch <= '9')
            zero = false;
    if (value < 0 && !zero)
        out = "-" + out;
    return out;
}
}  // namespace

std::string formatLabel(const std::string& format, double value, int defaultDecimals)
{
    if (format.empty())
        return formatNumber(value, defaultDecimals, 0, '.');
    std::string out;
    size_t i = 0;
    while (i < format.size())
    {
        const size_t open = format.find("{value", i);
        if (open == std::string::npos)
        {
            out += format.substr(i);
            break;
        }
        // A placeholder without its closing brace is copied out as literal text.
        const size_t close = format.find('}', open);
        if (close == std::string::npos)
        {
            out += format.substr(i);
            break;
        }
        out += format.substr(i, open - i);
        const std::string spec = format.substr(open + 6, close - open - 6);
        int decimals = defaultDecimals;
        char thousands = 0;
        char point = '.';
        if (!spec.empty() && spec[0] == '|')
        {
            size_t k = 1;
            int d = 0;
            bool haveDigits = false;
            while (k < spec.size() && spec[k] >= '0' && spec[k] <= '9')
            {
                d = d * 10 + (spec[k] - '0');
                haveDigits = true;
                ++k;
            }
            if (haveDigits)
                decimals = d;
            // The character after the digits is the thousands separator, with '~' for none, and
            // the next one is the decimal point. "{value|2,.}" turns 1234.5 into "1,234.50".
            if (k < spec.size())
                thousands = spec[k++] == '~' ? 0 : spec[k - 1];
            if (k < spec.size())
                point = spec[k];
        }
        out += formatNumber(value, decimals, thousands, point);
        i = close + 1;
    }
    return out;
}

double niceScale(double& lo, double& hi, int pixels, int minSpacing)
{
    if (!(hi >= lo))
        std::swap(lo, hi);
    if (hi == lo)
    {
        if (lo == 0)
        {
            hi = 1;
        }
        else
        {
            const double d = std::fabs(lo) * 0.1;
            lo -= d;
            hi += d;
        }
    }
    // Example: 0 to 97 over 300 pixels with spacing 30 allows 10 ticks, so raw is 9.7 and mag is
    // 1. The first multiple reaching 9.7 is 10, and the range becomes 0 to 100.
    const int maxTicks = std::max(2, pixels / std::max(1, minSpacing));
    const double raw = (hi - lo) / maxTicks;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    double step = mag;
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    {
        step = m * mag;
        if (step >= raw)
            break;
    }
    // The 1e-9 absorbs rounding noise: 0.3 / 0.1 comes out just below 3, and a bare floor would
    // add a needless step.
    lo = std::floor(lo / step + 1e-9) * step;
    hi = std::ceil(hi / step - 1e-9) * step;
    if (hi == lo)
        hi = lo + step;
    return step;
}
}  // namespace ChartDrawDetail
