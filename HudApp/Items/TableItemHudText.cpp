/*
 * Turns a message with inline markup into an item that can be measured, drawn and clicked.
 * parseText splits the message into shown text, sample-size suffix, image, regions and click data,
 * and zeroes m_textSize. calculate then chooses the font and works out the size, and draw paints a
 * text only once that size is there, so a new text needs a calculate before it appears. onClick
 * and getToolTip look up the regions the parse left. The private helpers rely on their caller
 * holding the item's lock, while the process-wide measurer and extent cache each have a mutex of
 * their own.
 */
#include "HudApp/Items/TableItemHudText.h"

#include <cmath>
#include <cwchar>
#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>

#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/pen.h>
#include <wx/gdicmn.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "Core/FontManager.h"
#include "Core/StringFunctions.h"
#include "HudApp/Log.h"
#include "HudApp/Overlay/WindowUpdaterHud.h"
#include "HudApp/Settings/HudOptions.h"

namespace
{
const char* const kComponent = "TableItemHudText";
// Floor for the scaled point size, applied in calculate: size 8 at font scale 0.5 would give 4 and
// is raised to 5.
constexpr int minimumPointSize = 5;

// Guards the installed measurer. It is never held together with g_extentLock in this code, so the
// two need no locking order.
std::mutex g_measurerLock;

// Extents measured so far, by font and text. A statistic's text changes with every update
// the main program sends, mostly back to a text it had before, and the toolkit's text
// extent is slow; measured once, a text of a font keeps its extent. Emptied when full
// and whenever another measurer is installed.
constexpr size_t maxCachedExtents = 16384;
// Guards extentCache(); whoever calls that function must hold it for as long as the reference or
// an iterator is in use.
std::mutex g_extentLock;
// Bumped with every emptying of the cache, so items drop the sizes they kept too.
std::atomic<unsigned> g_measureGeneration{0};
std::unordered_map<std::wstring, TableItemHudText::TextExtent>& extentCache()
{
    // Allocated once and never deleted, so the map is still usable by code that runs while static
    // objects are being destroyed.
    static auto* cache = new std::unordered_map<std::wstring, TableItemHudText::TextExtent>;
    return *cache;
}

// Builds the cache key from everything that decides an extent. The scaled point size is used
// instead of font.size, since one font is measured at several scales. For example 12 points,
// family 1, style 2, weight 3, no underline, face "Arial" and text "25" give
// "12|1|2|3|0|Arial|25".
std::wstring extentKey(const TableItemHudText::font_info& font, int points, const wxString& text)
{
    std::wstring key = std::to_wstring(points);
    for (const int value : {font.family, font.style, font.weight, font.underlined ? 1 : 0})
    {
        key += L'|';
        key += std::to_wstring(value);
    }
    key += L'|';
    key += font.faceName.ToStdWstring();
    key += L'|';
    key += text.ToStdWstring();
    return key;
}
// The measurer in use, empty until one is installed. Call it with g_measurerLock held, because
// setMeasurer replaces the object behind the reference.
TableItemHudText::Measurer& installedMeasurer()
{
    static TableItemHudText::Measurer measurer;
    return measurer;
}

// The extent used when no measurer is installed. It leaves `font` set in the context, and without
// a context it returns (0, 0).
TableItemHudText::TextExtent contextExtent(wxGraphicsContext* gc, const wxFont& font, const wxString& text)
{
    TableItemHudText::TextExtent extent;
    if (!gc)
        return extent;
    gc->SetFont(font, *wxBLACK);
    gc->GetTextExtent(text, &extent.width, &extent.height);
    return extent;
}

// Markup openings are compared in place: a prefix made into a text of its own would cost
// an allocation per check, and the reader thread checks every statistic's text.
template <size_t Size>
bool startsWith(const wxString& text, const wchar_t (&prefix)[Size])
{
    // The array size counts the terminating null, so the prefix is one shorter. The length test
    // must come first: it keeps wmemcmp within the text.
    constexpr size_t n = Size - 1;
    return text.length() >= n && std::wmemcmp(text.wc_str(), prefix, n) == 0;
}

// The opportunities of a sample size, message[first, last): read in place when they are
// plain digits (as the main program writes them), otherwise by the general number rules.
int readCount(const wxString& message, size_t first, size_t last)
{
    // Nine digits reach at most 999999999, below the largest 32-bit int, so the loop cannot
    // overflow. "12" is read as 1, then 1 * 10 + 2 = 12. An empty range, a longer one or one with
    // another character goes to wxGetAsInt instead.
    constexpr size_t maxDigits = 9; // stays inside an int
    if (last > first && last - first <= maxDigits)
    {
        int value = 0;
        size_t at = first;
        for (; at < last; ++at)
        {
            const wxUniChar c = message[at];
            if (c < '0' || c > '9')
                break;
            value = value * 10 + static_cast<int>(c.GetValue() - '0');
        }
        if (at == last)
            return value;
    }
    return wxGetAsInt(message.Mid(first, last - first), 10, 0);
}

// "a,b,,c" as its non-empty pieces.
std::vector<wxString> tokens(const wxString& text)
{
    std::vector<wxString> out;
    size_t from = 0;
    // The end position itself is still visited, with no piece taken there. When no comma is left,
    // `from` becomes length + 1 and the loop stops.
    while (from <= text.length())
    {
        size_t comma = text.find(',', from);
        if (comma == wxString::npos)
            comma = text.length();
        if (comma > from)
            out.push_back(text.Mid(from, comma - from));
        from = comma + 1;
    }
    return out;
}

// The text before and after the first `c`; both empty when there is none.
void splitAt(const wxString& text, wxUniChar c, wxString& before, wxString& after)
{
    const size_t at = text.find(c);
    if (at == wxString::npos)
    {
        before.clear();
        after.clear();
        return;
    }
    before = text.Left(at);
    after = text.Mid(at + 1);
}

// Reads hex digits of either case until the first other character: "1F" gives 1 * 16 + 15 = 31,
// and an empty text gives 0.
int hexPair(const wxString& pair)
{
    int value = 0;
    for (wxUniChar c : pair)
    {
        const int d = wxIsxdigit(c) ? (wxIsdigit(c) ? c.GetValue() - '0' : (wxTolower(c) - 'a' + 10)) : -1;
        if (d < 0)
            break;
        value = value * 16 + d;
    }
    return value;
}

using prv::withAlpha;
}

// The old measurer is handed back so a caller can restore it later. The cache is emptied after the
// swap, since the extents in it came from the old measurer.
TableItemHudText::Measurer TableItemHudText::setMeasurer(Measurer measurer)
{
    Measurer previous;
    {
        std::lock_guard<std::mutex> guard(g_measurerLock);
        previous = std::move(installedMeasurer());
        installedMeasurer() = std::move(measurer);
    }
    clearMeasureCache();
    return previous;
}

void TableItemHudText::clearMeasureCache()
{
    std::lock_guard<std::mutex> guard(g_extentLock);
    extentCache().clear();
    // Raised while the lock is still held, so the emptying and the new number belong together for
    // others who take the lock.
    ++g_measureGeneration;
}

unsigned TableItemHudText::measureGeneration()
{
    return g_measureGeneration.load(std::memory_order_acquire);
}

TableItemHudText::TextExtent TableItemHudText::measure(wxGraphicsContext* gc, const wxFont& font, const wxString& text)
{
    if (!font.IsOk())
        return TextExtent();
    // The function is copied under the lock and called after it is released, so a slow measurer,
    // or one that calls setMeasurer itself, does not block on this mutex.
    Measurer measurer;
    {
        std::lock_guard<std::mutex> guard(g_measurerLock);
        measurer = installedMeasurer();
    }
    return measurer ? measurer(gc, font, text) : contextExtent(gc, font, text);
}

TableItemHudText::TextExtent TableItemHudText::measureItemText(wxGraphicsContext* gc, const wxFont& font,
                                                               const wxString& text)
{
    // "{HANDNO:77}Last" is measured as "Last"; a block without its "}" is measured as ordinary
    // text.
    const size_t close = startsWith(text, L"{") ? text.find('}') : wxString::npos;
    return measure(gc, font, close == wxString::npos ? text : text.Mid(close + 1));
}

wxString TableItemHudText::displayText(const wxString& text, wxColour* colour)
{
    wxString shown = text;
    // Each erase leaves `at` on the character after the removed block, so the search resumes there
    // and adjacent blocks are all found. Every closed block overwrites `colour`, so the last one
    // decides the colour the caller gets.
    for (size_t at = shown.find(wxS("{CLR:")); at != wxString::npos; at = shown.find(wxS("{CLR:"), at))
    {
        const size_t close = shown.find('}', at);
        if (close == wxString::npos)
            break;
        if (colour)
        {
            // The six digits start after the five characters of "{CLR:". "{CLR:FF8000}12" sets the
            // colour to (255, 128, 0) and leaves "12".
            const wxString digits = shown.Mid(at + 5, 6);
            *colour = wxColour(hexPair(digits.Mid(0, 2)), hexPair(digits.Mid(2, 2)), hexPair(digits.Mid(4, 2)),
                               colour->IsOk() ? colour->Alpha() : wxALPHA_OPAQUE);
        }
        shown.erase(at, close - at + 1);
    }
    // Runs after the colour pass, because it would otherwise remove the colour blocks before they
    // were read. An opening without a "}" stops it, and the rest stays visible.
    for (size_t at = shown.find('{'); at != wxString::npos; at = shown.find('{', at))
    {
        const size_t close = shown.find('}', at);
        if (close == wxString::npos)
            break;
        shown.erase(at, close - at + 1);
    }
    return shown;
}

TableItemHudText::TableItemHudText(uint32_t id, const wxString& name, const wxString& text, const wxColour& colour,
                                   const wxColour& backColour, bool drawBackground, const font_info& fontInfo,
                                   const wxString& prefix, const wxColour& prefixColour, const wxString& suffix,
                                   const wxColour& suffixColour, int alignment, int columnSpan)
    : TableItemHud(id, 4, name, 0), m_prefix(prefix), m_suffix(suffix), m_colour(colour), m_backColour(backColour),
      m_prefixColour(prefixColour), m_suffixColour(suffixColour), m_drawBackground(drawBackground),
      m_alignment(alignment), m_columnSpan(columnSpan), m_textSize(0, 0), m_fontInfo(fontInfo)
{
    // Parsed with the default mode 0 and no limits, so a sample size in the constructor's text is
    // cut off and not shown.
    if (!text.empty())
        setText(text);
}

TableItemHudText::~TableItemHudText() = default;

// The mode and limits must be stored before the parse, which reads them. One lock covers both, so
// the GUI thread never sees a new limit with an old text. The values stay in force for later plain
// setText calls.
void TableItemHudText::setTextWithOpportunities(const wxString& text, int mode, int minOpps, int maxOpps)
{
    auto guard = lockItem();
    m_toMode = mode;
    m_minOpps = minOpps;
    m_maxOpps = maxOpps;
    parseText(text);
}

void TableItemHudText::setText(const wxString& message)
{
    auto guard = lockItem();
    parseText(message);
}

void TableItemHudText::parseText(const wxString& message)
{
    // Everything taken from the previous message is reset first, so no region or warning outlives
    // its text. The zero size makes the next calculate measure again. m_clickData is left alone,
    // which is why FLAG_CLICKABLE has to be cleared here.
    m_attention.clear();
    m_textSize = wxSize(0, 0);
    m_image = BitmapInfo();
    m_flags &= ~FLAG_CLICKABLE;
    m_callbacks.clear();
    m_toolTipRegions.clear();

    const size_t to = message.find(wxS("{TO:"));
    if (to == wxString::npos)
    {
        m_text = message;
        m_toSuffix.clear();
    }
    else
    {
        // The block's parts are taken as positions in the message: the reader thread sets
        // thousands of statistics per batch, and each piece made a text of its own would
        // cost an allocation.
        m_text.assign(message, 0, to);
        // Up to the message's last character, which closes the block.
        const size_t from = to + 4;
        // `end` is the position of the closing "}" and never falls below `from`, so the lengths
        // computed from it cannot wrap. In "25{TO:3/12}" the block opens at 2, `from` is 6, the
        // slash is at 7 and `end` is 10, which gives k = 12.
        const size_t end = message.length() > from + 1 ? message.length() - 1 : from;
        const size_t slash = message.find('/', from);
        const bool split = slash != wxString::npos && slash < end;
        const int k = split ? readCount(message, slash + 1, end) : 0;
        // A minimum of 0 switches this check off. Without a "/" k is 0, so any positive minimum is
        // missed.
        if (m_minOpps > 0 && k < m_minOpps)
        {
            // With k = 12 and a minimum of 20 the indicator replaces the statistic and the tooltip
            // warns "12 < 20". The return skips the image and hand link parsing, so such an item
            // has no regions and is not clickable.
            m_text = HudOptions::belowMinOppsIndicator();
            m_attention = wxString::Format("ATTN: Opportunities Below Minimum Threshold: %d < %d", k, m_minOpps);
            m_toSuffix.clear();
            return;
        }
        // A part that does not exist (no "/") is empty.
        const auto suffixOf = [&](size_t first, size_t last) {
            m_toSuffix.assign(L" (", 2);
            m_toSuffix.append(message, first, last - first);
            m_toSuffix.append(L")", 1);
        };
        // For "{TO:3/12}" mode 1 shows " (3/12)", mode 2 " (3)" and mode 3 " (12)"; mode 0 shows
        // nothing.
        switch (m_toMode)
        {
        case 0:
            m_toSuffix.clear();
            break;
        case 1:
            suffixOf(from, end);
            break;
        case 2:
            suffixOf(from, split ? slash : from);
            break;
        case 3:
            suffixOf(split ? slash + 1 : end, end);
            break;
        default:
            break;
        }
        // Above the maximum only the suffix goes; the statistic itself stays. A maximum of 0 means
        // no limit.
        if (!m_toSuffix.empty() && m_maxOpps > 0 && k > m_maxOpps)
            m_toSuffix.clear();
    }

    if (startsWith(m_text, L"{IMG:"))
    {
        m_image = BitmapManager::getBitmapInfo(m_text);
        parseImageRegions();
    }
    else if (startsWith(m_text, L"{HANDNO:"))
    {
        m_flags |= FLAG_CLICKABLE;
        const size_t close = m_text.find('}');
        // The data starts after the eight characters of "{HANDNO:", so "{HANDNO:77}Last" yields
        // "77". An unclosed block yields empty data, which onClick does not send.
        m_clickData = close == wxString::npos ? wxString() : m_text.Mid(8, close - 8);
    }
}

// Reads the blocks that follow the image's own. Blanks between blocks are stripped, an unknown
// block is passed over, and the first text that is not a block ends the reading. A malformed
// region ends it too, but regions read before it remain.
void TableItemHudText::parseImageRegions()
{
    const size_t first = m_text.find('}');
    wxString rest = (first == wxString::npos ? m_text : m_text.Mid(first + 1)).Strip(wxString::both);
    while (startsWith(rest, L"{"))
    {
        const size_t close = rest.find('}');
        if (close == wxString::npos)
            break;
        bool ok = true;
        if (startsWith(rest, L"{CALLBACK:"))
            ok = parseRegion(rest, true, false);
        else if (startsWith(rest, L"{TOOLTIP_IMAGE:"))
            ok = parseRegion(rest, false, true);
        else if (startsWith(rest, L"{TOOLTIP:"))
            ok = parseRegion(rest, false, false);
        if (!ok)
            return;
        rest = rest.Mid(close + 1).Strip(wxString::both);
    }
}

// Adds one region and returns false when its name or text is empty or it lacks exactly four
// numbers. The caller has already matched the opening and found a "}", so both searches below
// succeed.
bool TableItemHudText::parseRegion(const wxString& rest, bool callback, bool imageTip)
{
    // The block's contents after its opening, up to its "}".
    const size_t colon = rest.find(':');
    const size_t close = rest.find('}', colon);
    const wxString body = rest.Mid(colon + 1, close - colon - 1);
    wxString head;
    wxString tail;
    // A callback has its name before the first colon, a tooltip its numbers. Only the first colon
    // splits, so "0,0,20,10:Won: 5" keeps "Won: 5" whole as the tooltip text.
    splitAt(body, ':', head, tail);
    const wxString name = callback ? head : tail;
    const std::vector<wxString> numbers = tokens(callback ? tail : head);
    if (name.empty() || numbers.size() != 4)
    {
        m_text = callback ? "INVALID CALLBACK" : "INVALID TOOLTIP";
        return false;
    }
    const wxRect rect(wxGetAsInt(numbers[0], 10, 0), wxGetAsInt(numbers[1], 10, 0), wxGetAsInt(numbers[2], 10, 0),
                      wxGetAsInt(numbers[3], 10, 0));
    if (callback)
    {
        m_callbacks.push_back({name, rect});
        m_flags |= FLAG_CLICKABLE;
    }
    else
        m_toolTipRegions.push_back({imageTip ? wxS("{IMG:") + name + wxS("}") : name, rect});
    // Once an image has regions, points outside them no longer show the item's general tooltip.
    m_toolTip.clear();
    return true;
}

void TableItemHudText::setColor(const wxColour& colour, const wxColour& backColour)
{
    // No new measuring is needed, as colours do not change extents. draw notices the change
    // because both colours are part of its picture key.
    auto guard = lockItem();
    m_colour = colour;
    m_backColour = backColour;
}

void TableItemHudText::setFontSize(int size)
{
    auto guard = lockItem();
    m_fontInfo.size = size;
    // Zero gets calculate past its early return; until then draw paints no text.
    m_textSize = wxSize(0, 0);
}

void TableItemHudText::setAlpha(uint8_t alpha)
{
    auto guard = lockItem();
    // Only these two colours are stored with the new alpha. The prefix and suffix colours take
    // m_colour's alpha when drawn, and an image uses it as well.
    m_colour = withAlpha(m_colour, alpha);
    m_backColour = withAlpha(m_backColour, alpha);
}

wxBitmap TableItemHudText::imageBitmap() const
{
    return BitmapManager::inst().getBitmap(m_image.name);
}

wxPoint TableItemHudText::imagePoint(const wxPoint& point) const
{
    // Regions are given in the image's own pixels, so the item's point is divided by the scale
    // from the last calculate: at scale 0.5 the point (30, 10) becomes (60, 20).
    return wxPoint(static_cast<int>(point.x / m_imageScale), static_cast<int>(point.y / m_imageScale));
}

void TableItemHudText::calculate(wxGraphicsContext* gc, const scale_info& scale)
{
    auto guard = lockItem();
    if (!m_image.name.empty())
    {
        const wxBitmap bitmap = imageBitmap();
        if (bitmap.IsOk())
        {
            // At an image scale of 0.75 a bitmap 40 pixels wide takes 30. The unrounded width and
            // height are kept for draw, while the layout gets whole numbers.
            m_imageScale = scale.size / m_image.dpi;
            m_imageWidth = m_imageScale * bitmap.GetWidth();
            m_imageHeight = m_imageScale * bitmap.GetHeight();
            m_textSize = wxSize(static_cast<int>(m_imageWidth), static_cast<int>(m_imageHeight));
        }
        else
            m_textSize = wxSize(0, 0);
        m_size = m_textSize;
        return;
    }
    // The product is cut, not rounded: size 9 at scale 1.25 is 11.25 and becomes 11.
    int points = static_cast<int>(m_fontInfo.size * scale.font);
    if (points < minimumPointSize)
        points = minimumPointSize;
    // A nonzero size means neither the text nor the font size was set since the last measuring, so
    // only a change of scale can require more work here.
    if (m_textSize.x != 0 && m_textSize.y != 0 && m_font.IsOk() && m_font.GetPointSize() == points)
        return;
    // The font parameters never change: a font of the same size is the font the manager
    // would give again.
    if (!m_font.IsOk() || m_font.GetPointSize() != points)
        m_font = FontManager::inst().getFont(points, m_fontInfo.family, m_fontInfo.style, m_fontInfo.weight,
                                             m_fontInfo.underlined, m_fontInfo.faceName);
    if (!m_font.IsOk())
    {
        // A small placeholder keeps the item's size nonzero; draw leaves such an item blank
        // because its font is not valid.
        m_textSize = wxSize(2, 2);
        m_size = m_textSize;
        return;
    }
    // Joins the parts in the order drawText paints them. Markup is removed first, so blocks take
    // no room.
    const wxString shown = m_prefix + displayText(m_text, nullptr) + m_suffix + m_toSuffix;
    // Read before measuring: if the cache is cleared meanwhile, the older number is stored with
    // the size and the next comparison fails, which forces a new measurement.
    const unsigned generation = g_measureGeneration.load(std::memory_order_acquire);
    // A statistic sent again unchanged keeps the size measured last time.
    if (points != m_measuredPoints || generation != m_measuredGeneration || shown != m_measuredText)
    {
        m_measuredSize = extentSize(gc, points, shown);
        m_measuredText = shown;
        m_measuredPoints = points;
        m_measuredGeneration = generation;
    }
    m_textSize = m_measuredSize;
    m_size = m_textSize;
}

wxSize TableItemHudText::extentSize(wxGraphicsContext* gc, int points, const wxString& shown)
{
    const std::wstring key = extentKey(m_fontInfo, points, shown);
    TextExtent extent;
    bool cached = false;
    {
        std::lock_guard<std::mutex> guard(g_extentLock);
        const auto found = extentCache().find(key);
        if (found != extentCache().end())
        {
            extent = found->second;
            cached = true;
        }
    }
    if (!cached)
    {
        // Measured without the lock, so a slow extent does not hold up others. If another thread
        // stored the same key in the meantime, emplace keeps the entry already there.
        extent = measure(gc, m_font, shown);
        std::lock_guard<std::mutex> guard(g_extentLock);
        if (extentCache().size() >= maxCachedExtents)
            extentCache().clear();
        extentCache().emplace(key, extent);
    }
    // The 2 leaves one unit on each side, matching drawText, which starts at (1, 1). An extent of
    // 30.6 by 14.2 becomes 32 by 16.
    return wxSize(static_cast<int>(extent.width) + 2, static_cast<int>(extent.height) + 2);
}

void TableItemHudText::draw(wxGraphicsContext* gc, const scale_info&, unsigned flags)
{
    auto guard = lockItem();
    if (!gc)
        return;
    if (!m_image.name.empty())
    {
        const wxBitmap bitmap = imageBitmap();
        if (!bitmap.IsOk())
        {
            logMessage(kComponent, wxString::Format("Error: Unable to load valid bitmap (%s)", m_text));
            return;
        }
        wxImage image = bitmap.ConvertToImage();
        // An image without an alpha channel has no alpha array to fill, so one is made first.
        if (!image.HasAlpha())
            image.InitAlpha();
        const unsigned char alpha = m_colour.Alpha();
        unsigned char* values = image.GetAlpha();
        const size_t pixels = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
        std::fill(values, values + pixels, alpha);
        gc->DrawBitmap(wxBitmap(image), 0, 0, m_imageWidth, m_imageHeight);
        return;
    }
    if (!m_font.IsOk() || m_textSize.x <= 0 || m_textSize.y <= 0)
        return;
    // Shaping a text costs far more than putting a finished picture: a text drawn again
    // unchanged keeps its drawing, at the device's resolution, until the text or its looks
    // change.
    wxDouble a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    gc->GetTransform().Get(&a, &b, &c, &d, &tx, &ty);
    // Length of the transformed x unit, thus the scale in device pixels even under a rotation. The
    // lower bound keeps the divisions by `device` further down away from zero.
    const double device = std::max(0.01, std::sqrt(a * a + b * b));
    // Bit 2 of the flags lets the caller leave out the background.
    const bool background = m_drawBackground && !(flags & 2);
    // The key holds all that affects the picture. The separators keep "1" + "23" apart from "12" +
    // "3", and m_text goes in with its markup, so a changed colour block also makes a new picture.
    wxString key = m_prefix;
    for (const wxString* part : {&m_text, &m_suffix, &m_toSuffix})
    {
        key += wxUniChar(0x1F);
        key += *part;
    }
    key += wxString::Format("\x1F%u|%u|%u|%u|%d|%d|%g", m_colour.GetRGBA(), m_backColour.GetRGBA(),
                            m_prefixColour.IsOk() ? m_prefixColour.GetRGBA() : 0u,
                            m_suffixColour.IsOk() ? m_suffixColour.GetRGBA() : 0u, background ? 1 : 0,
                            m_font.GetPointSize(), device);
    // Rounded up so the last partial pixel is not cut off: 33 units at scale 1.25 are 41.25 and
    // take 42 pixels.
    const int width = static_cast<int>(std::ceil(m_textSize.x * device));
    const int height = static_cast<int>(std::ceil(m_textSize.y * device));
    if (m_picture.IsNull() || key != m_pictureKey)
    {
        // A text seen for the first time is drawn as it is: statistics change all at once
        // after a hand, and pictures pay only for texts that stay.
        if (key != m_pendingKey)
        {
            // The first draw of a key only records it, the second in a row builds the picture and
            // later ones reuse it. A text shown briefly in between does not discard the picture,
            // so going back to the earlier text uses it at once.
            m_pendingKey = key;
            drawText(gc, background);
            return;
        }
        wxBitmap picture(width, height, 32);
        if (!picture.IsOk())
            return;
        picture.UseAlpha();
        {
            wxMemoryDC dc(picture);
            wxGraphicsContext* paint = dc.IsOk() ? wxGraphicsContext::Create(dc) : nullptr;
            if (!paint)
                return;
            paint->SetCompositionMode(wxCOMPOSITION_CLEAR);
            paint->DrawRectangle(0, 0, width, height);
            paint->SetCompositionMode(wxCOMPOSITION_OVER);
            paint->Scale(device, device);
            drawText(paint, background);
            // The context must be destroyed before the bitmap is taken out of the DC: it still
            // draws on that DC and may hold unfinished output.
            delete paint;
            dc.SelectObject(wxNullBitmap);
        }
        m_picture = gc->CreateBitmap(picture);
        m_pictureKey = key;
    }
    // The picture is in device pixels, so its size is divided by the scale that the context's
    // transform will apply again.
    gc->DrawBitmap(m_picture, 0, 0, width / device, height / device);
}

void TableItemHudText::drawText(wxGraphicsContext* gc, bool background)
{
    // Starts as the item's colour and ends as that of the last colour block. The sample size
    // follows it, as do a prefix and suffix without a colour of their own.
    wxColour current = m_colour;
    const wxString shown = displayText(m_text, &current);
    if (background)
    {
        gc->SetBrush(wxBrush(m_backColour));
        gc->SetPen(wxPen(m_backColour, 1));
        gc->DrawRectangle(0, 0, m_textSize.x, m_textSize.y);
    }
    double x = 1;
    // Making a graphics font costs more than drawing the text: the item keeps the one of
    // its font and main colour, which every frame draws again.
    const auto fontFor = [&](const wxColour& colour) {
        if (colour == m_colour)
        {
            if (m_drawFont.IsNull() || m_drawFontOf != m_font || m_drawFontColour != colour)
            {
                m_drawFont = gc->CreateFont(m_font, colour);
                m_drawFontOf = m_font;
                m_drawFontColour = colour;
            }
            return m_drawFont;
        }
        // Other colours get a font made for this call only, so they do not push out the kept one.
        return gc->CreateFont(m_font, colour);
    };
    const wxString* const parts[] = {&m_prefix, &shown, &m_suffix, &m_toSuffix};
    const auto own = [&](const wxColour& colour) {
        // A prefix or suffix colour keeps its own red, green and blue but takes the main alpha, so
        // the whole line fades together.
        return colour.IsOk() ? withAlpha(colour, m_colour.Alpha()) : current;
    };
    const wxColour colours[] = {own(m_prefixColour), current, own(m_suffixColour), current};
    // Index of the last part with text. With an empty prefix, "25", "%" and no sample size it is
    // 2: "25" is drawn at x = 1 and "%" at 1 plus the width of "25".
    int last = -1;
    for (int i = 0; i < 4; ++i)
    {
        if (!parts[i]->empty())
            last = i;
    }
    for (int i = 0; i <= last; ++i)
    {
        if (parts[i]->empty())
            continue;
        gc->SetFont(fontFor(colours[i]));
        gc->DrawText(*parts[i], x, 1);
        // Only a part that another follows needs its width.
        if (i < last)
            x += measure(gc, m_font, *parts[i]).width;
    }
}

// Returns true once a request was sent. Hand link data takes precedence over callback regions, and
// the item's lock stays held while the request is emitted.
bool TableItemHudText::onClick(WindowUpdaterHud* overlay, const wxPoint& point, bool)
{
    auto guard = lockItem();
    logMessage(kComponent, "Clicked Item: " + m_name);
    // Click data outlives the hand link that set it; only a clickable item sends it.
    if (!m_clickData.empty() && (m_flags & FLAG_CLICKABLE))
    {
        HudCommand request(HUD_CMD_ITEM_CLICK_DATA);
        request.push(m_clickData);
        WindowUpdaterHud::sm_signal_request.emit(request);
        logMessage(kComponent, "Item Click: data=" + m_clickData);
        return true;
    }
    const wxPoint at = imagePoint(point);
    for (const Region& region : m_callbacks)
    {
        // The first region containing the point wins, in message order. Without an overlay no
        // callback can be sent, as the request carries its id.
        if (!region.rect.Contains(at) || !overlay)
            continue;
        // The request carries the mouse's screen position, not the point within the item.
        const wxPoint mouse = wxGetMousePosition();
        HudCommand request(HUD_CMD_APP_CALLBACK);
        request.push(static_cast<unsigned int>(overlay->getId()));
        request.push(region.text);
        request.push(mouse.x);
        request.push(mouse.y);
        WindowUpdaterHud::sm_signal_request.emit(request);
        logMessage(kComponent, wxString::Format("Callback: name=%s, pos=%d,%d", region.text, mouse.x, mouse.y));
        return true;
    }
    return false;
}

wxString TableItemHudText::getToolTip(const wxPoint& point, wxRect*)
{
    auto guard = lockItem();
    // The sample-size warning leads the tooltip. parseText returns before reading regions when it
    // sets the warning, so the two do not occur together and the warning precedes m_toolTip.
    const wxString head = m_attention.empty() ? wxString() : m_attention + "\n \n";
    const wxPoint at = imagePoint(point);
    for (const Region& region : m_toolTipRegions)
    {
        if (region.rect.Contains(at))
            return head + region.text;
    }
    return head + m_toolTip;
}

wxString TableItemHudText::getText() const
{
    auto guard = lockItem();
    // Clone makes a deep copy while the lock is held, so the caller's text shares no buffer with
    // one the reader thread may replace.
    return m_text.Clone();
}

wxString TableItemHudText::getToSuffix() const
{
    auto guard = lockItem();
    return m_toSuffix.Clone();
}

wxString TableItemHudText::getAttention() const
{
    auto guard = lockItem();
    return m_attention.Clone();
}

wxString TableItemHudText::getClickData() const
{
    auto guard = lockItem();
    return m_clickData.Clone();
}

BitmapInfo TableItemHudText::getImage() const
{
    auto guard = lockItem();
    return m_image;
}

std::vector<TableItemHudText::Region> TableItemHudText::getCallbacks() const
{
    auto guard = lockItem();
    // Returned as a copy, because the next parse clears the vector.
    return m_callbacks;
}

std::vector<TableItemHudText::Region> TableItemHudText::getToolTipRegions() const
{
    auto guard = lockItem();
    return m_toolTipRegions;
}

wxFont TableItemHudText::getFont() const
{
    auto guard = lockItem();
    return m_font;
}

wxColour TableItemHudText::getBackColour() const
{
    auto guard = lockItem();
    return m_backColour;
}

wxColour TableItemHudText::getColour() const
{
    auto guard = lockItem();
    return m_colour;
}
