/*
 * Arranges a player's HUD items as one box, paints them and passes pointer events on to the item
 * underneath. Each frame first measures: that settles the opacity from the hover state, lets every
 * placed child measure itself, and stores child positions, separator places and cell backgrounds.
 * Drawing and hit testing then read those stored results, so both reflect the last measuring pass.
 * Commands and mouse events change fields under the item's lock and show from the next frame on.
 * Filter lists and menus come from two replaceable hooks shared by all groups, which have a lock
 * of their own.
 */
#include "HudApp/Items/TableItemHudGroup.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include "Core/BitmapManager.h"
#include "HudApp/Items/TableItemHudText.h"
#include "HudApp/Log.h"
#include "HudApp/Overlay/WindowUpdaterHud.h"
#include "HudApp/Settings/HudOptions.h"
#include "HudApp/Settings/Options.h"

namespace
{
const char* const kComponent = "TableItemHudGroup";
constexpr int typeText = 4;
constexpr int typeButton = 5;
constexpr int typeNewLine = 6;
constexpr int typeHorzLine = 7;
constexpr int alignRight = 0x200;
constexpr int alignCentre = 0x900;
constexpr uint8_t sessionRequest = 28;

// Guards the two hooks below. It is not recursive, so callers copy a hook while holding it and run
// the copy after release; a hook that installs another one would otherwise deadlock.
std::mutex g_hooksLock;
TableItemHudGroup::FilterSource& filterSource()
{
    static TableItemHudGroup::FilterSource source;
    return source;
}
TableItemHudGroup::MenuFactory& menuFactory()
{
    static TableItemHudGroup::MenuFactory factory;
    return factory;
}

std::vector<TableItemHudGroup::Filter> currentFilters()
{
    TableItemHudGroup::FilterSource source;
    {
        std::lock_guard<std::mutex> guard(g_hooksLock);
        source = filterSource();
    }
    return source ? source() : std::vector<TableItemHudGroup::Filter>();
}

// Gives the child's rectangle in the group's coordinates, with fractions of the position cut off.
// It is meaningful once a measuring pass has placed the child.
wxRect childRect(const TableItemHud& child)
{
    const wxRealPoint at = child.getPosition();
    const wxSize size = child.getSize();
    return wxRect(static_cast<int>(at.x), static_cast<int>(at.y), size.x, size.y);
}

// Returns null for a null child or another type. The unchecked cast relies on type code 4 being
// carried by TableItemHudText objects alone, so no other class may use that code in a group.
TableItemHudText* asText(const TableItemHud::Pointer& child)
{
    return child && child->getType() == typeText ? static_cast<TableItemHudText*>(child.get()) : nullptr;
}

// Items other than texts report 0, which the grid treats like a span of one column.
int columnSpan(const TableItemHud::Pointer& child)
{
    const TableItemHudText* text = asText(child);
    return text ? text->getColumnSpan() : 0;
}
}

double TableItemHudGroup::sm_lowOpacityAlpha = 0.1;

TableItemHudGroup::FilterSource TableItemHudGroup::setFilterSource(FilterSource source)
{
    std::lock_guard<std::mutex> guard(g_hooksLock);
    // The swap leaves the previous hook in the parameter, which is then returned, so a caller can
    // put it back later.
    std::swap(source, filterSource());
    return source;
}

TableItemHudGroup::MenuFactory TableItemHudGroup::setMenuFactory(MenuFactory factory)
{
    std::lock_guard<std::mutex> guard(g_hooksLock);
    std::swap(factory, menuFactory());
    return factory;
}

TableItemHudGroup::TableItemHudGroup(uint32_t id, int seat, const wxString& name, int layout, int padding,
                                     const wxColour& background, double opacity, const wxString& separator,
                                     const wxColour& separatorColour, const List& children, uint32_t displayFlags)
    : TableItemHud(id, 10, name, FLAG_TOP_LEVEL | FLAG_DRAGGABLE),
      m_seat(seat),
      m_layout(layout),
      m_padding(padding),
      m_opacity(opacity),
      m_displayFlags(displayFlags),
      m_background(background),
      m_separator(separator),
      m_separatorColour(separatorColour),
      m_items(children)
{
    // Children keep a plain pointer to their group, which is why the destructor has to take it
    // back.
    for (const Pointer& child : m_items)
    {
        if (child)
            child->setParent(this);
    }
    // This value is shared by all groups: building one rereads the option, and existing groups
    // pick up the change at their next measuring pass. A translucency of 90 gives 0.1.
    sm_lowOpacityAlpha = 1.0 - HudOptions::lowOpacityTranslucency() * 0.01;
    if (m_displayFlags & displayFilterIcon)
    {
        const std::vector<Filter> filters = currentFilters();
        size_t options = 0;
        for (const Filter& filter : filters)
            options += filter.options.size();
        // Filters count only if at least one of them has an option to choose. The answer is fixed
        // here for the group's lifetime as far as this constructor goes; a later change of the
        // filter source does not repeat the test.
        m_filterAvailable = !filters.empty() && options > 0;
    }
}

TableItemHudGroup::~TableItemHudGroup()
{
    // A child outliving its group (shared with another holder) must not point back here.
    for (const Pointer& child : m_items)
    {
        // A child that another group has adopted in the meantime keeps its new parent.
        if (child && child->getParent() == this)
            child->setParent(nullptr);
    }
}

double TableItemHudGroup::getLowOpacityAlpha()
{
    return sm_lowOpacityAlpha;
}

// The filter icon hangs outside the measured box, so the size reported to callers is wider than
// m_size while it shows. The layout and drawing code works with m_size itself.
wxSize TableItemHudGroup::getSize() const
{
    auto guard = lockItem();
    return filterShows() ? wxSize(m_size.x + filterIconWidth, m_size.y) : m_size;
}

// Derives this frame's alphas before running the layout. The background never falls below 13
// unless lowered. An opacity of 0.8 gives 204; with a low opacity of 0.1 and no pointer over the
// group, background and contents both drop to 25. A background already fainter than the lowered
// value stays fainter, hence the minimum. Separators are cleared because the layouts append to
// that list; an unknown layout leaves the old size and positions.
void TableItemHudGroup::calculate(wxGraphicsContext* gc, const scale_info& scale)
{
    auto guard = lockItem();
    m_lowered = (m_displayFlags & displayLowerOpacity) && !m_hovered;
    uint8_t a = static_cast<uint8_t>(static_cast<int>(m_opacity * 255.0));
    if (a < 14)
        a = 13;
    uint8_t b = static_cast<uint8_t>(static_cast<int>(255.0 * sm_lowOpacityAlpha));
    if (b == 0)
        b = 1;
    m_background = prv::withAlpha(m_background, m_lowered ? std::min(a, b) : a);
    m_contentAlpha = m_lowered ? b : 255;
    m_separatorColour = prv::withAlpha(m_separatorColour, m_contentAlpha);
    m_separators.clear();
    switch (m_layout)
    {
    case LAYOUT_NORMAL:
        calculateNormal(gc, scale);
        break;
    case LAYOUT_GRID:
        calculateGrid(gc, scale);
        break;
    case LAYOUT_CUSTOM:
        calculateCustom(gc, scale);
        break;
    default:
        break;
    }
}

// Remembers the separator's width per font, so a frame does not measure the same text for every
// gap. A new measuring generation makes all stored widths invalid, and they are dropped together.
int TableItemHudGroup::separatorWidth(wxGraphicsContext* gc, const wxFont& font)
{
    const unsigned generation = TableItemHudText::measureGeneration();
    if (generation != m_separatorGeneration)
    {
        m_separatorWidths.clear();
        m_separatorGeneration = generation;
    }
    for (const auto& known : m_separatorWidths)
    {
        if (known.first == font)
            return known.second;
    }
    const int width = static_cast<int>(TableItemHudText::measureItemText(gc, font, m_separator).width);
    m_separatorWidths.emplace_back(font, width);
    return width;
}

// Places children left to right with the padding between them, starting a new row at every line
// break. Positions begin 3 pixels in, which is the margin on all sides. With padding 2, a
// separator 5 wide and texts of 40 and 30, the first text sits at 3, the separator at 45 and the
// second text at 52; the row ends at 82 and the group is 85 wide.
void TableItemHudGroup::calculateNormal(wxGraphicsContext* gc, const scale_info& scale)
{
    const int p = m_padding;
    int x = 3, y = 3, lineWidth = 3, rowHeight = 0, widest = 0;
    bool separatorDue = false;
    wxFont separatorFont;
    for (const Pointer& child : m_items)
    {
        if (!child)
            continue;
        const int type = static_cast<int>(child->getType());
        child->setAlpha(m_contentAlpha);
        child->calculate(gc, scale);
        // A separator is placed only when another item follows on the row, so none trails at its
        // end or stands before a line. It uses the font of the item it follows.
        if (separatorDue && type != typeNewLine && type != typeHorzLine)
        {
            const int s = separatorWidth(gc, separatorFont);
            m_separators.push_back({x, y, separatorFont});
            x += s + p;
            lineWidth += s + p;
            separatorDue = false;
        }
        child->setPosition(wxRealPoint(x, y));
        if (type == typeNewLine)
        {
            y += rowHeight + p;
            widest = std::max(widest, lineWidth);
            x = 3;
            lineWidth = 3;
            rowHeight = 0;
            separatorDue = false;
            continue;
        }
        // A line counts as one pixel while rows are measured, so it cannot widen the group. Its
        // real length is known only after all rows are done.
        if (type == typeHorzLine)
            child->setSize(wxSize(1, 1));
        const wxSize size = child->getSize();
        x += size.x + p;
        lineWidth += size.x + p;
        rowHeight = std::max(rowHeight, size.y);
        if (const TableItemHudText* text = asText(child))
        {
            separatorDue = true;
            separatorFont = text->getFont();
        }
        else if (type != typeHorzLine)
        {
            separatorDue = true;
            separatorFont = prv::getSystemFont(scale.font);
        }
    }
    // Each row's running width ends with one padding too many, which is taken off here.
    const int width = std::max(widest, lineWidth) - p;
    m_size = wxSize(width + 3, y + rowHeight + 3);
    for (const Pointer& child : m_items)
    {
        if (child && child->getType() == typeHorzLine)
            child->setSize(wxSize(width - 3, 1));
    }
}

// Lays children out in columns shared by all rows. The first pass collects column widths, row
// heights and the number of columns in each row; the second makes room for texts spanning several
// columns; the last places children, separators and cell backgrounds. The passes must count
// columns alike, a span below 2 being one column, or children would land in the wrong cells.
void TableItemHudGroup::calculateGrid(wxGraphicsContext* gc, const scale_info& scale)
{
    const int p = m_padding;
    std::vector<int> widths, heights, rowColumns;
    const auto step = [](int span) { return span >= 2 ? span : 1; };

    int column = -1;
    size_t row = 0;
    for (const Pointer& child : m_items)
    {
        if (!child)
            continue;
        const int type = static_cast<int>(child->getType());
        child->calculate(gc, scale);
        child->setAlpha(m_contentAlpha);
        if (type == typeHorzLine)
            child->setSize(wxSize(1, 1));
        if (type == typeNewLine)
        {
            // The break closes its row and opens the next with height 0, so a row without items
            // still has an entry in both arrays.
            rowColumns.push_back(column + 1);
            heights.push_back(0);
            ++row;
            column = -1;
            continue;
        }
        const int span = columnSpan(child);
        const int last = column + step(span);
        while (static_cast<int>(widths.size()) <= last)
            widths.push_back(0);
        if (heights.size() <= row)
            heights.resize(row + 1, 0);
        const wxSize size = child->getSize();
        // Spanning texts are left out here, since their width belongs to no single column. Other
        // items bring the padding along in the column width, and a line counts as one pixel.
        if (span < 2)
            widths[static_cast<size_t>(last)] =
                std::max(widths[static_cast<size_t>(last)], type == typeHorzLine ? size.x : size.x + p);
        heights[row] = std::max(heights[row], size.y);
        column = last;
    }
    rowColumns.push_back(column + 1);

    column = -1;
    for (const Pointer& child : m_items)
    {
        if (!child)
            continue;
        if (child->getType() == typeNewLine)
        {
            column = -1;
            continue;
        }
        const int span = columnSpan(child);
        const int last = column + step(span);
        if (span >= 2)
        {
            int sum = 0;
            for (int j = column + 1; j <= last; ++j)
                sum += widths[static_cast<size_t>(j)];
            const int w = child->getSize().x;
            // Only the last spanned column grows, by what is lacking. A text of 60 over columns of
            // 30 and 20 widens the second to 30. This has to wait until all single-column widths
            // are known.
            if (w > sum)
                widths[static_cast<size_t>(last)] += w - sum;
        }
        column = last;
    }

    int totalWidth = 3, totalHeight = 3;
    for (const int w : widths)
        totalWidth += w + p;
    for (const int h : heights)
        totalHeight += h + p;
    // Both arrays are reset to one entry per child, so colours from an earlier pass do not remain.
    // An invalid colour means that the cell has no background.
    m_cellRects.assign(static_cast<size_t>(m_items.getCount()), wxRect());
    m_cellColours.assign(static_cast<size_t>(m_items.getCount()), wxColour());

    // The live children with their places in m_items, which the cell arrays follow.
    std::vector<int> live;
    for (int i = 0; i < m_items.getCount(); ++i)
    {
        if (m_items[i])
            live.push_back(i);
    }
    int rowTop = 3, widestSeparator = 0, mostSeparators = 0;
    size_t childIndex = 0;
    wxFont separatorFont;
    for (size_t r = 0; r < heights.size(); ++r)
    {
        const int columns = r < rowColumns.size() ? rowColumns[r] : 0;
        if (columns > 0)
        {
            int x = 3, separatorsInRow = 0;
            bool separatorDue = false;
            for (int k = 0; k < columns && childIndex < live.size(); ++k)
            {
                // Once an item has asked for a separator, every later child of the row gets one in
                // front. They push the row to the right without being part of the column widths,
                // so the total is corrected at the end.
                if (separatorDue)
                {
                    const int s = separatorWidth(gc, separatorFont);
                    m_separators.push_back({x, rowTop, separatorFont});
                    widestSeparator = std::max(widestSeparator, s);
                    x += s;
                    ++separatorsInRow;
                }
                const int at = live[childIndex];
                const Pointer& child = m_items[at];
                const int type = static_cast<int>(child->getType());
                int cellWidth = k < static_cast<int>(widths.size()) ? widths[static_cast<size_t>(k)] : 0;
                int offset = 0;
                // The length leaves the margin of 3 on both sides of the columns.
                if (type == typeHorzLine)
                    child->setSize(wxSize(totalWidth - 6, 1));
                if (TableItemHudText* text = asText(child))
                {
                    const int span = text->getColumnSpan();
                    if (span >= 2)
                    {
                        const int end = std::min(columns, k + span);
                        // Starting at minus one padding leaves just the gaps between the spanned
                        // columns: 30 and 20 with padding 2 give 52. The counter then skips the
                        // columns covered, as the loop itself adds one.
                        cellWidth = -p;
                        for (int j = k; j < end && j < static_cast<int>(widths.size()); ++j)
                            cellWidth += widths[static_cast<size_t>(j)] + p;
                        k += span - 1;
                    }
                    const int w = text->getSize().x;
                    if (text->getAlignment() == alignRight)
                        offset = cellWidth - w;
                    else if (text->getAlignment() == alignCentre)
                        offset = cellWidth / 2 - w / 2;
                    if (text->drawsBackground())
                    {
                        // The cell is as high as its row, not as the text, and starts one padding
                        // to the left, so colours fill the gaps between columns. It is stored
                        // under the child's place in m_items because drawing looks it up that way.
                        m_cellRects[static_cast<size_t>(at)] = wxRect(x - p, rowTop, cellWidth + p - 1, heights[r]);
                        m_cellColours[static_cast<size_t>(at)] = text->getBackColour();
                    }
                }
                child->setPosition(wxRealPoint(x + offset, rowTop));
                x += cellWidth + p;
                if (type != typeNewLine && type != typeHorzLine && !m_separator.empty())
                {
                    separatorDue = true;
                    const TableItemHudText* text = asText(child);
                    separatorFont = text ? text->getFont() : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
                }
                ++childIndex;
            }
            mostSeparators = std::max(mostSeparators, separatorsInRow);
        }
        rowTop += heights[r] + p;
        // Steps over the line break that ended this row. A row without columns consists of that
        // break alone, so this step keeps rows and children aligned there too.
        ++childIndex;
    }
    // Reserves the widest separator times the largest number in a row, which is enough for every
    // row. Without separators, columns of 30 and 20 with padding 2 sum to 57, and trading the last
    // padding for the margin gives 58.
    m_size = wxSize(totalWidth + widestSeparator * mostSeparators - p + 3, totalHeight - p + 3);
}

// Packs children without padding or separators, then centres buttons. Hidden texts are passed over
// in the first pass and take no room, which is how unused lines filled by setHandInfo make the
// group shorter.
void TableItemHudGroup::calculateCustom(wxGraphicsContext* gc, const scale_info& scale)
{
    int x = 3, y = 3, rowHeight = 0, widest = 0;
    std::vector<int> lineWidths;
    for (const Pointer& child : m_items)
    {
        if (!child || (child->getType() == typeText && !child->isShown()))
            continue;
        child->setAlpha(m_contentAlpha);
        child->calculate(gc, scale);
        child->setPosition(wxRealPoint(x, y));
        if (child->getType() == typeNewLine)
        {
            // The width of each line is kept, since its slack against the widest line is known
            // only after the loop.
            lineWidths.push_back(x + 3);
            widest = std::max(widest, x + 3);
            x = 3;
            y += rowHeight;
            rowHeight = 0;
            continue;
        }
        const wxSize size = child->getSize();
        x += size.x;
        rowHeight = std::max(rowHeight, size.y);
    }
    lineWidths.push_back(x + 3);
    const int width = std::max(x + 3, widest);
    m_size = wxSize(width, y + rowHeight + 3);

    size_t line = 0;
    bool centring = false;
    for (const Pointer& child : m_items)
    {
        if (!child)
            continue;
        // Centring starts at a line's first button and lasts until the line break; whatever stands
        // before the button stays at the left. In a group 200 wide, a line of 80 moves its buttons
        // by 60.
        if (child->getType() == typeButton)
            centring = true;
        if (centring && line < lineWidths.size())
        {
            const wxRealPoint at = child->getPosition();
            child->setPosition(wxRealPoint(at.x + (width - lineWidths[line]) / 2, at.y));
        }
        if (child->getType() == typeNewLine)
        {
            ++line;
            centring = false;
        }
    }
}

// Paints the background if flag 1 is set, then the children and the separators from the places
// stored by measuring. Flag 1 comes from the caller and is passed on to the children.
void TableItemHudGroup::draw(wxGraphicsContext* gc, const scale_info& scale, unsigned flags)
{
    auto guard = lockItem();
    if (!gc)
        return;
    const int w = m_size.x;
    const int h = m_size.y;
    if (flags & 1)
    {
        if (m_playerFlags & 1)
        {
            gc->SetPen(wxPen(wxColour(255, 255, 0, m_contentAlpha), 1, wxPENSTYLE_SOLID));
            gc->SetBrush(wxBrush(wxColour(96, 0, 0, m_background.Alpha()), wxBRUSHSTYLE_SOLID));
        }
        else
        {
            gc->SetBrush(wxBrush(m_background, wxBRUSHSTYLE_SOLID));
            if (m_noteOutline.IsOk() && HudOptions::showGroupOutline())
                gc->SetPen(wxPen(prv::withAlpha(m_noteOutline, m_contentAlpha), 2, wxPENSTYLE_SOLID));
            else
                gc->SetPen(wxPen(m_background, 1, wxPENSTYLE_SOLID));
        }
        // The icon's box is drawn before the group's box, which then covers its left edge, so the
        // two look joined.
        if (filterShows())
        {
            const wxString path =
                Options::getDataDirectory() + (m_filterOption >= 0 ? "/Images/Hud/filter_on.png" : "/Images/Hud/filter.png");
            const wxBitmap icon = BitmapManager::inst().getBitmap(path);
            if (icon.IsOk())
            {
                gc->DrawRoundedRectangle(w - 2, 1, 20, 20, 3);
                gc->DrawBitmap(icon, w + 2, 3, 16, 16);
            }
        }
        gc->DrawRoundedRectangle(1, 1, w - 2, h - 2, 3);
        // Pen and brush are reset so that the children do not inherit them.
        gc->SetPen(wxNullPen);
        gc->SetBrush(wxNullBrush);
    }
    for (int i = 0; i < m_items.getCount(); ++i)
    {
        const Pointer& child = m_items[i];
        if (!child)
            continue;
        unsigned childFlags = flags;
        const size_t at = static_cast<size_t>(i);
        if (!m_cellColours.empty() && at < m_cellColours.size() && m_cellColours[at].IsOk())
        {
            const wxRect& cell = m_cellRects[at];
            gc->SetPen(wxPen(m_cellColours[at], 1));
            gc->SetBrush(wxBrush(m_cellColours[at]));
            gc->DrawRectangle(cell.x, cell.y, cell.width, cell.height);
            gc->SetPen(wxNullPen);
            gc->SetBrush(wxNullBrush);
            // Bit 2 goes down with a child whose cell background has just been painted here, and
            // bit 4 with all children while the group is lowered.
            childFlags |= 2;
        }
        if (m_lowered)
            childFlags |= 4;
        const wxRealPoint position = child->getPosition();
        // Children draw from their own origin, so the shift is undone after each one; otherwise
        // the offsets would add up.
        gc->PushState();
        gc->Translate(position.x, position.y);
        child->draw(gc, scale, childFlags);
        gc->PopState();
    }
    wxDouble a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    gc->GetTransform().Get(&a, &b, &c, &d, &tx, &ty);
    // The length of the transformed x axis is the scale from drawing units to device pixels. The
    // lower bound keeps the divisions below and the picture size valid for a degenerate transform.
    const double device = std::max(0.01, std::sqrt(a * a + b * b));
    for (const SeparatorPlacement& placement : m_separators)
    {
        if (!placement.font.IsOk())
            continue;
        const wxGraphicsBitmap& picture = separatorPicture(gc, placement.font, device);
        if (picture.IsNull())
        {
            gc->SetFont(placement.font, m_separatorColour);
            gc->DrawText(m_separator, placement.x, placement.y);
            gc->SetFont(wxNullGraphicsFont);
        }
        else
            gc->DrawBitmap(picture, placement.x, placement.y, m_separatorPictureSize.x / device,
                           m_separatorPictureSize.y / device);
    }
}

// Renders the separator once at device resolution and reuses it while font, colour, scale and text
// stay the same. One picture is kept, so alternating fonts rebuild it, and the returned reference
// is good until the next call. A null picture tells draw to write the text directly.
const wxGraphicsBitmap& TableItemHudGroup::separatorPicture(wxGraphicsContext* gc, const wxFont& font, double device)
{
    const wxString key = wxString::Format("%s|%u|%g|", font.GetNativeFontInfoDesc(), m_separatorColour.GetRGBA(),
                                          device) + m_separator;
    if (!m_separatorPicture.IsNull() && key == m_separatorKey)
        return m_separatorPicture;
    // The old picture is dropped before the new key is stored, so a failure below cannot leave it
    // behind under the wrong key.
    m_separatorPicture = wxGraphicsBitmap();
    m_separatorKey = key;
    double w = 0, h = 0;
    gc->SetFont(font, m_separatorColour);
    gc->GetTextExtent(m_separator, &w, &h);
    gc->SetFont(wxNullGraphicsFont);
    // Rounding up and adding one pixel keeps the last column and row from being cut. An extent of
    // 10.2 by 14 at scale 2 gives 22 by 29 pixels, which draw shows as 11 by 14.5 units.
    const int width = static_cast<int>(std::ceil(w * device)) + 1;
    const int height = static_cast<int>(std::ceil(h * device)) + 1;
    wxBitmap picture(width, height, 32);
    if (!picture.IsOk())
        return m_separatorPicture;
    picture.UseAlpha();
    {
        wxMemoryDC dc(picture);
        if (wxGraphicsContext* paint = dc.IsOk() ? wxGraphicsContext::Create(dc) : nullptr)
        {
            paint->SetCompositionMode(wxCOMPOSITION_CLEAR);
            paint->DrawRectangle(0, 0, width, height);
            paint->SetCompositionMode(wxCOMPOSITION_OVER);
            paint->Scale(device, device);
            paint->SetFont(font, m_separatorColour);
            paint->DrawText(m_separator, 0, 0);
            delete paint;
        }
        dc.SelectObject(wxNullBitmap);
    }
    m_separatorPicture = gc->CreateBitmap(picture);
    m_separatorPictureSize = wxSize(width, height);
    return m_separatorPicture;
}

// Returns the index of the first child, in list order, whose rectangle holds the point, or -1. The
// rectangle is written on a hit only.
int TableItemHudGroup::childAt(const wxPoint& point, wxRect* rect) const
{
    for (int i = 0; i < m_items.getCount(); ++i)
    {
        if (!m_items[i])
            continue;
        const wxRect r = childRect(*m_items[i]);
        if (r.Contains(point))
        {
            if (rect)
                *rect = r;
            return i;
        }
    }
    return -1;
}

// The tested square lies to the right of m_size, so it cannot overlap the group's own box.
bool TableItemHudGroup::inFilterIcon(const wxPoint& point) const
{
    return filterShows() && wxRect(m_size.x + 1, 1, 18, 18).Contains(point);
}

wxString TableItemHudGroup::filterToolTip() const
{
    wxString line = "No Manual Filters Applied";
    if (m_filterIndex >= 0 && m_filterOption >= 0)
    {
        // The list is fetched anew each time, as the source may have changed since the filter was
        // chosen.
        const std::vector<Filter> filters = currentFilters();
        const size_t index = static_cast<size_t>(m_filterIndex);
        const size_t option = static_cast<size_t>(m_filterOption);
        // Indices of another list than the one known now name nothing.
        if (index < filters.size() && option < filters[index].options.size())
            line = wxString::Format("%s %s", filters[index].name, filters[index].options[option]);
    }
    return line + "\n(This manual step is required by PokerStars)";
}

wxString TableItemHudGroup::getToolTip(const wxPoint& point, wxRect* rect)
{
    auto guard = lockItem();
    wxRect found;
    const int index = childAt(point, &found);
    if (index >= 0)
    {
        if (rect)
            *rect = found;
        // The child under the pointer has the last word: even if its text is empty, the group's
        // own tooltip is not used. The point is made relative to the child first.
        return m_items[index]->getToolTip(point - found.GetTopLeft(), rect);
    }
    if (inFilterIcon(point))
        return filterToolTip();
    return m_toolTip.Clone();
}

// Asks each child under the point in turn and takes the first non-empty answer, falling back to
// the group's own popups. Unlike childAt, the search goes on past a child that has none.
TableItemHud::List TableItemHudGroup::getPopups(const wxPoint& point)
{
    auto guard = lockItem();
    for (const Pointer& child : m_items)
    {
        if (!child)
            continue;
        const wxRect r = childRect(*child);
        if (!r.Contains(point))
            continue;
        // The child has to know the group's popup index before it is asked, because that index
        // picks the entry it returns.
        child->setPopupIndex(m_popupIndex);
        List popups = child->getPopups(point - r.GetTopLeft());
        if (!popups.isEmpty())
            return popups;
    }
    return TableItemHud::getPopups(point);
}

// A click on a child ends here: it counts as handled only if the child is clickable and takes it.
// The filter icon is tried when no child was hit. The group's recursive lock is held throughout,
// including the child's handler and the menu signal.
bool TableItemHudGroup::onClick(WindowUpdaterHud* overlay, const wxPoint& point, bool flag)
{
    auto guard = lockItem();
    const int index = childAt(point, nullptr);
    if (index >= 0)
    {
        const Pointer& child = m_items[index];
        const wxRealPoint at = child->getPosition();
        const wxPoint relative(static_cast<int>(point.x - at.x), static_cast<int>(point.y - at.y));
        const bool clickable = (child->getFlags() & FLAG_CLICKABLE) != 0;
        logMessage(kComponent, "Clicked on item: " + typeName(static_cast<int>(child->getType())) + "; " +
                                   child->getName() + "; " + (clickable ? "clickable" : "not-clickable") + "; " +
                                   wxString::Format("%d,%d", relative.x, relative.y));
        return clickable && child->onClick(overlay, relative, flag);
    }
    if (inFilterIcon(point))
    {
        MenuFactory factory;
        {
            // The hook is copied and its lock released before the factory runs. The factory's last
            // argument is true for the filter menu and false for the context menu from onMenu.
            std::lock_guard<std::mutex> hooks(g_hooksLock);
            factory = menuFactory();
        }
        if (wxMenu* menu = factory ? factory(overlay, this, true) : nullptr)
            sm_signal_menu.emit(menu);
        return true;
    }
    return false;
}

// Asks the main program about the group's player, wherever the group was hit. The parameters are
// positional, so request code, overlay id (0 without an overlay) and player name must be pushed in
// this order.
bool TableItemHudGroup::onDoubleClick(WindowUpdaterHud* overlay, const wxPoint&)
{
    HudCommand request(HUD_CMD_WINDOW_UPDATER_REQUEST);
    request.push(static_cast<uint8_t>(sessionRequest));
    request.push(static_cast<unsigned int>(overlay ? overlay->getId() : 0));
    request.push(getPlayer());
    sm_signal_request.emit(request);
    return true;
}

void TableItemHudGroup::onMenu(WindowUpdaterHud* overlay, const wxPoint&)
{
    // A group without a player has no context menu.
    if (getPlayer().empty())
        return;
    MenuFactory factory;
    {
        std::lock_guard<std::mutex> hooks(g_hooksLock);
        factory = menuFactory();
    }
    if (wxMenu* menu = factory ? factory(overlay, this, false) : nullptr)
        sm_signal_menu.emit(menu);
}

void TableItemHudGroup::onMouseEnter()
{
    auto guard = lockItem();
    // This sets the flag alone; the next measuring pass turns it into full opacity.
    m_hovered = true;
}

void TableItemHudGroup::onMouseLeave()
{
    auto guard = lockItem();
    m_hovered = false;
}

void TableItemHudGroup::setColor(const wxColour& background)
{
    auto guard = lockItem();
    m_background = background;
    // Measuring recomputes the background's alpha from m_opacity, so a translucent colour has to
    // update that too: an alpha of 128 gives about 0.5. A fully opaque colour keeps the opacity
    // the group had.
    if (background.Alpha() < 255)
        m_opacity = background.Alpha() / 255.0;
}

// Spreads the hand's lines over the texts named "[Line]" in list order. With three lines and five
// such texts, the last two are emptied and hidden. A count of 0 replaces the table count with a
// notice, and all other children are shown.
void TableItemHudGroup::setHandInfo(uint32_t handId, uint32_t index, uint32_t count)
{
    // The lines are fetched before the group's lock is taken, so the lookup does not run under it.
    const Array<wxString> lines = getHandInfo(handId);
    auto guard = lockItem();
    int next = 0;
    for (const Pointer& child : m_items)
    {
        if (!child)
            continue;
        TableItemHudText* text = asText(child);
        if (child->getName() == "[Line]" && text)
        {
            const bool remains = next < lines.getCount();
            child->setShown(remains);
            text->setText(remains ? lines[next] : wxString());
            if (remains)
                ++next;
        }
        else if (child->getName() == "[Table Count]" && text)
        {
            child->setShown(true);
            text->setText(count == 0 ? wxString("No Tables Found") : wxString::Format(" Table %u of %u ", index, count));
        }
        else
            child->setShown(true);
    }
}

// Compares direct children by pointer and does not look inside them. A null item is never found.
bool TableItemHudGroup::contains(const Pointer& item) const
{
    auto guard = lockItem();
    for (const Pointer& child : m_items)
    {
        if (child && child == item)
            return true;
    }
    return false;
}

void TableItemHudGroup::setPlayer(const wxString& player, uint32_t playerFlags)
{
    auto guard = lockItem();
    m_player = player;
    m_playerFlags = playerFlags;
    // The filter choice belonged to the previous player, so -1 marks that none is selected.
    m_filterIndex = -1;
    m_filterOption = -1;
}

// The indices are stored unchecked; filterToolTip tests them against the current list before use.
// An option of 0 or more also switches the icon to its "on" picture.
void TableItemHudGroup::setFilter(int filterIndex, int optionIndex)
{
    auto guard = lockItem();
    m_filterIndex = filterIndex;
    m_filterOption = optionIndex;
}

void TableItemHudGroup::setFilterLabel(const wxString& label)
{
    auto guard = lockItem();
    m_filterLabel = label;
}

void TableItemHudGroup::showFilter(bool shown)
{
    auto guard = lockItem();
    m_showFilter = shown;
}

void TableItemHudGroup::setNoteOutline(const wxColour& colour)
{
    auto guard = lockItem();
    m_noteOutline = colour;
}

wxString TableItemHudGroup::getPlayer() const
{
    auto guard = lockItem();
    // A deep copy, so the returned string shares no data with the member once the lock is
    // released.
    return m_player.Clone();
}

uint32_t TableItemHudGroup::getPlayerFlags() const
{
    auto guard = lockItem();
    return m_playerFlags;
}

int TableItemHudGroup::getFilterIndex() const
{
    auto guard = lockItem();
    return m_filterIndex;
}

int TableItemHudGroup::getFilterOption() const
{
    auto guard = lockItem();
    return m_filterOption;
}

wxString TableItemHudGroup::getFilterLabel() const
{
    auto guard = lockItem();
    return m_filterLabel.Clone();
}

// Tells what the last measuring pass decided, so it lags behind a mouse event until the next
// frame.
bool TableItemHudGroup::isLowered() const
{
    auto guard = lockItem();
    return m_lowered;
}

uint8_t TableItemHudGroup::getContentAlpha() const
{
    auto guard = lockItem();
    return m_contentAlpha;
}

// The alpha in this colour is the one computed by the last measuring pass, or the one given to
// setColor since then.
wxColour TableItemHudGroup::getBackground() const
{
    auto guard = lockItem();
    return m_background;
}

wxColour TableItemHudGroup::getSeparatorColour() const
{
    auto guard = lockItem();
    return m_separatorColour;
}

// The returned list refers to the same child items, not to copies of them.
TableItemHud::List TableItemHudGroup::getChildren() const
{
    auto guard = lockItem();
    return m_items;
}

std::vector<TableItemHudGroup::SeparatorPlacement> TableItemHudGroup::getSeparators() const
{
    auto guard = lockItem();
    return m_separators;
}

// Gives one pair for each place in m_items, null children included, with an empty rectangle and an
// invalid colour where no background is painted. The result is empty until a grid layout has been
// measured.
std::vector<std::pair<wxRect, wxColour>> TableItemHudGroup::getCells() const
{
    auto guard = lockItem();
    std::vector<std::pair<wxRect, wxColour>> cells;
    for (size_t i = 0; i < m_cellRects.size(); ++i)
        cells.emplace_back(m_cellRects[i], m_cellColours[i]);
    return cells;
}

wxColour TableItemHudGroup::getNoteOutline() const
{
    auto guard = lockItem();
    return m_noteOutline;
}
