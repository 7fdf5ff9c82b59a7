// Image maps of rendered charts and hot-spot lookups over them.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>

#include "Gui/Controls/Charts/Draw/ChartDraw.h"

namespace
{
// The shortest text that reads back as the same double.
void appendNumber(std::string& out, double v)
{
    char buf[64];
    // to_chars ignores the locale, so the decimal separator is a point everywhere. It writes no
    // terminator, hence the append up to r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Text placed into an attribute value: the characters that would end the value or start
// markup are written as entities.
void appendEscaped(std::string& out, const std::string& text)
{
    for (char c : text)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '\'':
            out += "&#39;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
}

std::string unescape(const std::string& text)
{
    // Text without '&' holds no entity and is returned as it is.
    if (text.find('&') == std::string::npos)
        return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '&')
        {
            // The reverse of appendEscaped, which writes "&#39;" for an apostrophe; "&apos;" is
            // accepted as well.
            static const std::pair<const char*, char> entities[] = {
                {"&amp;", '&'}, {"&#39;", '\''}, {"&quot;", '"'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&apos;", '\''}};
            bool done = false;
            for (auto& e : entities)
            {
                const size_t n = std::strlen(e.first);
                if (text.compare(i, n, e.first) == 0)
                {
                    out += e.second;
                    // Together with the loop's own step this moves past the entity. Decoded
                    // characters are not looked at again, so "&amp;lt;" becomes "&lt;" and not
                    // '<'.
                    i += n - 1;
                    done = true;
                    break;
                }
            }
            if (done)
                continue;
        }
        // An '&' that starts none of the listed entities is kept literally.
        out += text[i];
    }
    return out;
}

void appendInt(std::string& out, int v)
{
    // Enough for the longest 32-bit value, "-2147483648", at 11 characters.
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Appends the template with the fields of one spot filled in (values escaped for an
// attribute).
void appendTemplate(std::string& out, const std::string& tmpl, const ChartHotSpot& s)
{
    // Copies literal text and replaces known {field} names. Text put in for a field is not scanned
    // again, so a label containing "{value}" stays as written.
    size_t i = 0;
    while (i < tmpl.size())
    {
        const char c = tmpl[i];
        if (c == '{')
        {
            const size_t close = tmpl.find('}', i + 1);
            if (close != std::string::npos)
            {
                const std::string field = tmpl.substr(i + 1, close - i - 1);
                bool known = true;
                // {x} yields the index of the spot, not a pixel position, and {sector} is 0 for
                // every spot.
                if (field == "layerId")
                    appendInt(out, s.layerId);
                else if (field == "dataSet")
                    appendInt(out, s.dataSet);
                else if (field == "dataSetName")
                    appendEscaped(out, s.dataSetName);
                else if (field == "x")
                    appendInt(out, s.index);
                else if (field == "xLabel")
                    appendEscaped(out, s.xLabel);
                else if (field == "value")
                    appendNumber(out, s.value);
                else if (field == "sector")
                    out += "0";
                else
                    known = false;
                if (known)
                {
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unknown or unclosed field loses nothing: just the brace is copied and the scan
        // resumes after it. In "{a{value}" the outer brace stays and the inner field is still
        // filled.
        out += c;
        ++i;
    }
}

// Returns the filled text as a string of its own, for callers that do not append to a larger
// buffer.
std::string fillTemplate(const std::string& tmpl, const ChartHotSpot& s)
{
    std::string out;
    appendTemplate(out, tmpl, s);
    return out;
}

// Calls `f`(name, raw value) for the name='value' / name="value" / name=value pairs of an
// attribute text, in order.
template <typename F>
void scanAttributes(const std::string& text, size_t from, size_t len, F&& f)
{
    // Hands out pointers into the text instead of copies, so f must use or copy them while the
    // text lives. Entities in the values are not decoded here.
    size_t i = from;
    const size_t n = std::min(text.size(), from + len);
    while (i < n)
    {
        // Treating '/' as a separator keeps the end of a self-closing "<area ... />" from being
        // taken for a name.
        while (i < n && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '/'))
            ++i;
        size_t start = i;
        while (i < n && text[i] != '=' && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        const size_t nameStart = start;
        const size_t nameLen = i - start;
        while (i < n && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i >= n || text[i] != '=')
        {
            // A name without '=' is reported with a value of length 0.
            if (nameLen > 0)
                f(text.data() + nameStart, nameLen, text.data() + i, 0);
            continue;
        }
        ++i;
        while (i < n && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        size_t valueStart = i;
        size_t valueLen = 0;
        if (i < n && (text[i] == '\'' || text[i] == '"'))
        {
            const char q = text[i++];
            valueStart = i;
            size_t end = text.find(q, i);
            // The search runs over the whole text, so a quote found beyond the range belongs to
            // something later. The value then ends at the range's end.
            if (end >= n)
                end = std::string::npos;
            valueLen = (end == std::string::npos ? n : end) - i;
            i = end == std::string::npos ? n : end + 1;
        }
        else
        {
            // An unquoted value ends at whitespace only, so a '/' inside a path stays part of it.
            while (i < n && !std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
            valueLen = i - valueStart;
        }
        // A value with no name before its '=' is read past but not reported.
        if (nameLen > 0)
            f(text.data() + nameStart, nameLen, text.data() + valueStart, valueLen);
    }
}

// name='value' / name="value" / name=value pairs of an attribute text.
void parseAttributes(const std::string& text, std::map<std::string, std::string>& attrs)
{
    // Splits by the same rules as scanAttributes, but over a whole string and into owned copies; a
    // change to the syntax has to be made in both.
    size_t i = 0;
    const size_t n = text.size();
    while (i < n)
    {
        while (i < n && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '/'))
            ++i;
        size_t start = i;
        while (i < n && text[i] != '=' && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        std::string name = text.substr(start, i - start);
        while (i < n && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i >= n || text[i] != '=')
        {
            if (!name.empty())
                attrs[name] = std::string();
            continue;
        }
        ++i;
        while (i < n && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        std::string value;
        if (i < n && (text[i] == '\'' || text[i] == '"'))
        {
            const char q = text[i++];
            const size_t end = text.find(q, i);
            // An unclosed quote takes everything up to the end of the text.
            value = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? n : end + 1;
        }
        else
        {
            start = i;
            while (i < n && !std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
            value = text.substr(start, i - start);
        }
        // Decoding comes after splitting, so an escaped quote cannot end its value:
        // title='Bob&#39;s' is stored as Bob's. Of duplicate names the last one wins.
        if (!name.empty())
            attrs[name] = unescape(value);
    }
}

// Writes left, top, right, bottom, the order that shape="rect" expects. A spot from (10,20) to
// (30,40) with dx 5 and dy 0 gives "15,20,35,40".
void appendCoords(std::string& out, const ChartHotSpot& s, int dx, int dy)
{
    appendInt(out, s.x0 + dx);
    out += ',';
    appendInt(out, s.y0 + dy);
    out += ',';
    appendInt(out, s.x1 + dx);
    out += ',';
    appendInt(out, s.y1 + dy);
}

std::string coordsText(const ChartHotSpot& s, int dx, int dy)
{
    std::string out;
    appendCoords(out, s, dx, dy);
    return out;
}
}  // namespace

const char* BaseChart::getHTMLImageMap(const char* url, const char* queryFormat, const char* extraAttr, int offsetX,
                                       int offsetY)
{
    // Null arguments count as empty: no link leaves out href, and an empty template adds no
    // further attributes.
    const std::string tmpl = extraAttr ? extraAttr : "";
    const std::string link = url ? url : "";
    const std::string query = queryFormat ? queryFormat : "";
    // The text is kept in the chart because the caller gets a bare pointer to it. The next call
    // rewrites it, so the earlier result must be used or copied before then.
    m_imageMap.clear();
    // A rough estimate per area that only saves reallocations; longer entries still fit.
    m_imageMap.reserve(m_hotSpots.size() * (tmpl.size() + 48));
    for (const ChartHotSpot& s : m_hotSpots)
    {
        m_imageMap += "<area shape=\"rect\" coords=\"";
        appendCoords(m_imageMap, s, offsetX, offsetY);
        m_imageMap += "\"";
        if (!link.empty())
        {
            m_imageMap += " href=\"";
            appendEscaped(m_imageMap, link);
            if (!query.empty())
            {
                // Only the inserted field values are escaped; the literal parts of the query
                // format go out unchanged.
                const std::string q = fillTemplate(query, s);
                // A link that already has a query is continued with an escaped '&'. "report?id=3"
                // with the format "x={x}" at index 2 becomes "report?id=3&amp;x=2".
                m_imageMap += link.find('?') == std::string::npos ? "?" : "&amp;";
                m_imageMap += q;
            }
            m_imageMap += "\"";
        }
        if (!tmpl.empty())
        {
            m_imageMap += " ";
            appendTemplate(m_imageMap, tmpl, s);
        }
        m_imageMap += ">\n";
    }
    return m_imageMap.c_str();
}

// ---- ImageMapHandler ----------------------------------------------------------------

struct ImageMapHandler::Impl
{
    // One clickable area. The box is half-open, with x0 and y0 inside and x1 and y1 outside; for a
    // polygon it is the bounding box.
    struct Spot
    {
        int x0, y0, x1, y1;
        std::vector<std::pair<int, int>> polygon;  // empty for rectangles
        ChartHotSpot fields;                       // spots of a chart
        size_t attrStart = 0;                      // spots of a text: their <area> attributes
        // Start and length refer to Impl::text, which therefore must not change once the spots are
        // built.
        size_t attrLen = 0;
        bool fromChart = false;
    };
    std::vector<Spot> spots;
    std::string tmpl;
    std::string text;  // the image map's text, for the spots built from it
    // A grid of cells over the spots' extent; each lists the spots that touch it, in order.
    static constexpr int kCellW = 8;
    static constexpr int kCellH = 32;
    int gridX = 0;
    int gridY = 0;
    // Zero columns mean there is no grid, and find then tests the spots one by one.
    int cols = 0;
    int rows = 0;
    std::vector<std::vector<int>> cells;
    // Index of the spot whose attributes are in values, or -1 when the last lookup hit nothing.
    int current = -1;
    std::map<std::string, std::string> values;
    // Backs the pointer returned by getValue until its next call.
    std::string result;

    // Sorts the spots into grid cells so that a lookup tests only the few near the point. It must
    // run after the last spot is added, since find looks nowhere else while a grid exists.
    void index()
    {
        if (spots.empty())
            return;
        int minX = spots[0].x0, minY = spots[0].y0, maxX = spots[0].x1, maxY = spots[0].y1;
        for (const Spot& s : spots)
        {
            minX = std::min(minX, s.x0);
            minY = std::min(minY, s.y0);
            maxX = std::max(maxX, s.x1);
            maxY = std::max(maxY, s.y1);
        }
        // Keep the grid to a sane size whatever the coordinates.
        const long long w = static_cast<long long>(maxX) - minX;
        // Taken in 64 bits because the distance between two extreme int coordinates does not fit
        // an int.
        const long long h = static_cast<long long>(maxY) - minY;
        if (w > 100000 || h > 100000)
        {
            // Leaves the grid empty, which makes find fall back to the linear scan.
            cols = rows = 0;
            return;
        }
        gridX = minX;
        gridY = minY;
        // The extra cell covers the remainder of the division: a width of 20 gives 20 / 8 + 1 = 3
        // columns.
        cols = static_cast<int>(w / kCellW) + 1;
        rows = static_cast<int>(h / kCellH) + 1;
        cells.assign(static_cast<size_t>(cols) * rows, {});
        for (size_t i = 0; i < spots.size(); ++i)
        {
            const Spot& s = spots[i];
            const int c0 = (s.x0 - gridX) / kCellW;
            // The right edge is exclusive, hence the -1: a spot from 0 to 16 touches columns 0 and
            // 1, but not 2.
            const int c1 = (s.x1 - 1 - gridX) / kCellW;
            const int r0 = (s.y0 - gridY) / kCellH;
            const int r1 = (s.y1 - 1 - gridY) / kCellH;
            for (int r = std::max(0, r0); r <= std::min(rows - 1, r1); ++r)
                for (int c = std::max(0, c0); c <= std::min(cols - 1, c1); ++c)
                    cells[static_cast<size_t>(r) * cols + c].push_back(static_cast<int>(i));
        }
    }

    // Even-odd test: counts the edges crossed by a ray going right from the point, an odd count
    // meaning inside. In the square (0,0) to (10,10) the point (5,5) crosses only the right side.
    // Starting j at the last vertex includes the closing edge.
    static bool inPolygon(const std::vector<std::pair<int, int>>& poly, int x, int y)
    {
        bool in = false;
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        {
            const auto& a = poly[i];
            const auto& b = poly[j];
            // The edge must have one end above y and one not. This skips horizontal edges, so the
            // divisor below is not zero, and counts a vertex shared by two passing edges once.
            if ((a.second > y) != (b.second > y) &&
                x < (b.first - a.first) * static_cast<double>(y - a.second) / (b.second - a.second) + a.first)
                in = !in;
        }
        return in;
    }

    bool contains(const Spot& s, int x, int y) const
    {
        // The cheap box test comes first. Being half-open, it keeps two rectangles that share an
        // edge from both claiming the same pixel.
        if (x < s.x0 || x >= s.x1 || y < s.y0 || y >= s.y1)
            return false;
        return s.polygon.empty() || inPolygon(s.polygon, x, y);
    }

    // Returns the index of the first spot containing the point, or -1. Cells list their spots in
    // ascending order, so with overlapping spots the earlier one wins with or without the grid.
    int find(int x, int y) const
    {
        if (cols > 0)
        {
            // Checked before dividing, because integer division rounds towards zero: 3 pixels left
            // of the grid would give -3 / 8 = 0, a valid column.
            if (x < gridX || y < gridY)
                return -1;
            const int c = (x - gridX) / kCellW;
            const int r = (y - gridY) / kCellH;
            if (c >= cols || r >= rows)
                return -1;
            for (int i : cells[static_cast<size_t>(r) * cols + c])
                if (contains(spots[static_cast<size_t>(i)], x, y))
                    return i;
            return -1;
        }
        // Used when index built no grid, for no spots at all or for an extent above 100000.
        for (size_t i = 0; i < spots.size(); ++i)
            if (contains(spots[i], x, y))
                return static_cast<int>(i);
        return -1;
    }
};

ImageMapHandler::ImageMapHandler(const BaseChart* chart, const char* extraAttr)
    : m_impl(new Impl)
{
    // The template is only stored here; it is filled in for a spot when getHotSpot hits it. A null
    // chart gives a handler without spots.
    m_impl->tmpl = extraAttr ? extraAttr : "";
    if (chart)
    {
        m_impl->spots.reserve(chart->hotSpots().size());
        for (const ChartHotSpot& h : chart->hotSpots())
        {
            Impl::Spot s;
            s.x0 = h.x0;
            s.y0 = h.y0;
            s.x1 = h.x1;
            s.y1 = h.y1;
            // The spot's fields are copied and the chart pointer is not kept.
            s.fields = h;
            s.fromChart = true;
            m_impl->spots.push_back(std::move(s));
        }
    }
    m_impl->index();
}

ImageMapHandler::ImageMapHandler(const char* imageMap)
    : m_impl(new Impl)
{
    // Keeps its own copy of the map, since the spots refer to their attributes by position in it.
    m_impl->text = imageMap ? imageMap : "";
    const std::string& text = m_impl->text;
    size_t i = 0;
    while (true)
    {
        size_t open = text.find("<area", i);
        if (open == std::string::npos)
            break;
        // The end of the element: the first '>' outside quotes.
        size_t k = open + 5;
        // Remembers which character opened the value, so a '>' or the other kind of quote inside
        // it, as in title='a > b', does not end the element.
        char quote = 0;
        for (; k < text.size(); ++k)
        {
            const char c = text[k];
            if (quote)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '\'' || c == '"')
                quote = c;
            else if (c == '>')
                break;
        }
        Impl::Spot s;
        s.attrStart = open + 5;
        // Everything between "<area" and the closing '>', or up to the end of the text when that
        // is missing. For <area x="1"> the start is 5 and the length 6.
        s.attrLen = k - open - 5;
        // Moved on before the shape is examined, so an element skipped below is not found again.
        i = k < text.size() ? k + 1 : text.size();
        std::string coords;
        std::string shape;
        // Only the geometry is needed now; the other attributes wait until getHotSpot hits the
        // spot.
        scanAttributes(text, s.attrStart, s.attrLen, [&](const char* name, size_t nameLen, const char* value, size_t valueLen) {
            if (nameLen == 6 && std::strncmp(name, "coords", 6) == 0)
                coords.assign(value, valueLen);
            else if (nameLen == 5 && std::strncmp(name, "shape", 5) == 0)
                shape.assign(value, valueLen);
        });
        std::vector<int> nums;
        {
            const std::string& c = coords;
            size_t p = 0;
            while (p < c.size())
            {
                char* end = nullptr;
                const long v = std::strtol(c.c_str() + p, &end, 10);
                if (end == c.c_str() + p)
                {
                    // Anything that does not start a number is stepped over one character at a
                    // time, so commas, spaces and semicolons all separate.
                    ++p;
                    continue;
                }
                nums.push_back(static_cast<int>(v));
                p = static_cast<size_t>(end - c.c_str());
            }
        }
        std::transform(shape.begin(), shape.end(), shape.begin(), [](unsigned char ch) { return std::tolower(ch); });
        // A missing shape counts as a rectangle. The corners may come in either order:
        // "30,40,10,20" is stored as 10,20 to 30,40.
        if ((shape == "rect" || shape.empty()) && nums.size() >= 4)
        {
            s.x0 = std::min(nums[0], nums[2]);
            s.y0 = std::min(nums[1], nums[3]);
            s.x1 = std::max(nums[0], nums[2]);
            s.y1 = std::max(nums[1], nums[3]);
        }
        else if (shape == "circle" && nums.size() >= 3)
        {
            // A circle is kept as its bounding square: centre 50,50 and radius 10 give 40,40 to
            // 60,60. With no polygon set, contains tests that square.
            s.x0 = nums[0] - nums[2];
            s.y0 = nums[1] - nums[2];
            s.x1 = nums[0] + nums[2];
            s.y1 = nums[1] + nums[2];
        }
        else if (shape == "poly" && nums.size() >= 6)
        {
            s.x0 = s.x1 = nums[0];
            s.y0 = s.y1 = nums[1];
            // Takes the numbers in pairs; an odd one left at the end is ignored.
            for (size_t p = 0; p + 1 < nums.size(); p += 2)
            {
                s.polygon.emplace_back(nums[p], nums[p + 1]);
                s.x0 = std::min(s.x0, nums[p]);
                s.y0 = std::min(s.y0, nums[p + 1]);
                // The added 1 keeps the outermost vertices inside the half-open box.
                s.x1 = std::max(s.x1, nums[p] + 1);
                s.y1 = std::max(s.y1, nums[p + 1] + 1);
            }
        }
        else
            continue;
        // Other shapes and areas with too few numbers were skipped above, so they take no hot spot
        // number.
        m_impl->spots.push_back(std::move(s));
    }
    m_impl->index();
}

ImageMapHandler::~ImageMapHandler() = default;

// Looks up the spot under the point and makes it the one getValue answers for. The result counts
// from 1, and 0 means no spot.
int ImageMapHandler::getHotSpot(int x, int y)
{
    const int i = m_impl->find(x, y);
    // Moving within the same spot keeps the parsed values, so the text is not parsed again at
    // every mouse position.
    if (i != m_impl->current)
    {
        m_impl->current = i;
        m_impl->values.clear();
        if (i >= 0)
        {
            const Impl::Spot& s = m_impl->spots[static_cast<size_t>(i)];
            if (s.fromChart)
            {
                // The filled template goes through the same parser as a map's text, which undoes
                // the escaping of the field values.
                parseAttributes(fillTemplate(m_impl->tmpl, s.fields), m_impl->values);
                // Set after parsing, so they replace attributes of the same name from the
                // template.
                m_impl->values["shape"] = "rect";
                m_impl->values["coords"] = coordsText(s.fields, 0, 0);
            }
            else
                parseAttributes(m_impl->text.substr(s.attrStart, s.attrLen), m_impl->values);
        }
    }
    return i + 1;
}

const char* ImageMapHandler::getValue(const char* key)
{
    // Cleared first, so a null key, an unknown key or no current spot all give an empty string,
    // not a null pointer.
    m_impl->result.clear();
    if (m_impl->current >= 0 && key)
    {
        auto it = m_impl->values.find(key);
        if (it != m_impl->values.end())
            m_impl->result = it->second;
    }
    return m_impl->result.c_str();
}

int ImageMapHandler::getHotSpotCount() const
{
    return static_cast<int>(m_impl->spots.size());
}
