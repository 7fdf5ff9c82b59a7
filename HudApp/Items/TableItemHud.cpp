/*
 * Keeps the overlay items by id in sm_items and the text lines of hands in sm_handInfos, both
 * changed by commands from the channel. command sends a creation to cmd_create and stores the
 * result, and passes the rest to apply, which changes the item in its slot. Items name each other
 * by id, so popups and group children are looked up in the same table and must be created first.
 * sm_items_cs guards the table and lockItem the fields of one item; where apply needs both, the
 * table's lock is taken first.
 */
#include "HudApp/Items/TableItemHud.h"

#include <cmath>

#include "Core/FontManager.h"
#include "Core/Profiler.h"
#include "HudApp/Items/TableItemHudButton.h"
#include "HudApp/Items/TableItemHudCards.h"
#include "HudApp/Items/TableItemHudGroup.h"
#include "HudApp/Items/TableItemHudLine.h"
#include "HudApp/Items/TableItemHudNoteEditor.h"
#include "HudApp/Items/TableItemHudText.h"
#include "HudApp/Log.h"
#include "HudApp/ThreadLog.h"

namespace
{
const char* const kComponent = "TableItemHud";

using enum HudItemSub::sub_e;

constexpr double positionLimit = 1.25;
constexpr double slowCommandSeconds = 0.01;

TableItemHud::Clock& commandClock()
{
    static TableItemHud::Clock c;
    return c;
}

// NaN fails both comparisons and would pass the clamp, so it is caught first and becomes -1.25.
// Otherwise 1.4 gives 1.25, -3 gives -1.25 and 0.5 stays.
double clampPosition(double value)
{
    if (std::isnan(value))
        return -positionLimit;
    return value < -positionLimit ? -positionLimit : (value > positionLimit ? positionLimit : value);
}

}
using prv::colourOf;

std::vector<TableItemHud::Pointer> TableItemHud::sm_items;
// Recursive because apply runs with it held and parseItems, called from there, locks it again.
std::recursive_mutex TableItemHud::sm_items_cs;
std::map<uint32_t, TableItemHud::HandInfo> TableItemHud::sm_handInfos;
std::recursive_mutex TableItemHud::sm_handInfos_cs;
Signal_1<wxMenu*> TableItemHud::sm_signal_menu;
Signal_1<const HudCommand&> TableItemHud::sm_signal_request;
SlotContainer TableItemHud::sm_slots;

TableItemHud::TableItemHud(uint32_t id, uint32_t type, const wxString& name, uint32_t flags)
    : m_id(id), m_type(type), m_name(name), m_position(0, 0), m_size(0, 0), m_flags(flags)
{
}

TableItemHud::~TableItemHud() = default;

wxSize TableItemHud::getSize() const
{
    auto guard = lockItem();
    return m_size;
}

wxString TableItemHud::getToolTip(const wxPoint&, wxRect*)
{
    return getOwnToolTip();
}

void TableItemHud::setAlpha(uint8_t)
{
}

bool TableItemHud::onClick(WindowUpdaterHud*, const wxPoint&, bool)
{
    return false;
}

bool TableItemHud::onDoubleClick(WindowUpdaterHud*, const wxPoint&)
{
    return false;
}

void TableItemHud::onMenu(WindowUpdaterHud*, const wxPoint&)
{
}

// Takes from each group the entry at the popup index; a group too short for it adds nothing. With
// index 1 and groups of one and three entries the result is the second entry of the second group.
// -1 counts as 0, so each group's first entry is returned.
TableItemHud::List TableItemHud::getPopups(const wxPoint&)
{
    auto guard = lockItem();
    List result;
    const int k = m_popupIndex == -1 ? 0 : m_popupIndex;
    for (const List& group : m_popups)
    {
        if (k >= 0 && k < group.getCount())
            result.add(group[k]);
    }
    return result;
}

// Each popup gets a group of its own, and the index goes back to 0: after two calls on a new item
// getPopups returns both popups.
void TableItemHud::addPopup(const Pointer& popup)
{
    auto guard = lockItem();
    List group;
    group.add(popup);
    m_popups.add(group);
    m_popupIndex = 0;
}

void TableItemHud::addPopupGroup(const List& group)
{
    auto guard = lockItem();
    m_popups.add(group);
    m_popupIndex = -1;
}

void TableItemHud::setPopupIndex(int index)
{
    auto guard = lockItem();
    m_popupIndex = index;
}

void TableItemHud::calculate(wxGraphicsContext*, const scale_info&)
{
}

void TableItemHud::draw(wxGraphicsContext*, const scale_info&, unsigned)
{
}

// Returns a copy made under the item's lock, so x and y come from the same SUB_SET_POSITION and
// not half from the next.
wxRealPoint TableItemHud::getPosition() const
{
    auto guard = lockItem();
    return m_position;
}

wxString TableItemHud::getOwnToolTip() const
{
    auto guard = lockItem();
    return m_toolTip.Clone();
}

void TableItemHud::setPosition(const wxRealPoint& position)
{
    auto guard = lockItem();
    m_position = position;
}

void TableItemHud::setSize(const wxSize& size)
{
    auto guard = lockItem();
    m_size = size;
}

Array<TableItemHud::List> TableItemHud::getPopupGroups() const
{
    auto guard = lockItem();
    return m_popups;
}

// Indexed by the type codes cmd_create reads, so the order must follow them: 8 gives Note Editor
// and 10 Group. 9 and anything above 11 give [Unknown], negative codes [Invalid].
wxString TableItemHud::typeName(int type)
{
    static const char* const names[] = {"[Unknown]", "Menu",    "Cards",    "Line",        "Text", "Button",
                                        "NewLine",   "HorzLine", "Note Editor", "[Unknown]", "Group", "Popup"};
    if (type < 0)
        return "[Invalid]";
    return type < static_cast<int>(sizeof(names) / sizeof(names[0])) ? names[type] : "[Unknown]";
}

int TableItemHud::getPopupIndex() const
{
    auto guard = lockItem();
    return m_popupIndex;
}

void TableItemHud::startup()
{
    std::lock_guard<std::recursive_mutex> guard(sm_items_cs);
    sm_items.assign(initialSlots, Pointer());
}

void TableItemHud::shutdown()
{
    std::vector<Pointer> released;
    {
        std::lock_guard<std::recursive_mutex> guard(sm_items_cs);
        released.swap(sm_items);
    }
    // Items are destroyed outside the lock: a destructor may release items of its own.
    released.clear();
    std::lock_guard<std::recursive_mutex> guard(sm_handInfos_cs);
    sm_handInfos.clear();
}

TableItemHud::Pointer TableItemHud::getItem(uint32_t id)
{
    std::lock_guard<std::recursive_mutex> guard(sm_items_cs);
    return id < sm_items.size() ? sm_items[id] : Pointer();
}

size_t TableItemHud::getItemSlots()
{
    std::lock_guard<std::recursive_mutex> guard(sm_items_cs);
    return sm_items.size();
}

TableItemHud::Clock TableItemHud::setClock(Clock c)
{
    Clock previous = std::move(commandClock());
    commandClock() = std::move(c);
    return previous;
}

double TableItemHud::now()
{
    return commandClock() ? commandClock()() : Profiler::time();
}

void TableItemHud::command(const HudCommand& cmd)
{
    const double start = now();
    const uint8_t sub = cmd.param_uint8(0);
    const uint32_t id = cmd.param_uint32(1);
    ThreadLog::logf(kComponent, "command: %d", sub);

    if (sub == SUB_CREATE)
    {
        // The id comes from the channel and sets the table's size below, so the limit also bounds
        // the memory a command can ask for.
        if (id >= maxItemId)
            logMessage(kComponent, wxString::Format("(Error) Item id out of range: %u", id));
        else
        {
            // Built before the table is locked for the store, so that lock is held only briefly. A
            // null item is stored as well: an unknown type code empties the slot.
            Pointer item(cmd_create(cmd, id));
            if (!item)
                logMessage(kComponent, "Created a NULL item");
            // Declared outside the locked block so that the item it takes over is let go after the
            // lock is released.
            Pointer replaced;
            {
                std::lock_guard<std::recursive_mutex> guard(sm_items_cs);
                if (id >= sm_items.size())
                {
                    // Doubles until the id fits: 100 slots and id 450 go through 200 and 400 to
                    // 800. An empty table starts from initialSlots, so startup need not have run.
                    size_t slots = sm_items.empty() ? initialSlots : sm_items.size();
                    while (id >= slots)
                        slots *= 2;
                    sm_items.resize(slots);
                    logMessage(kComponent, wxString::Format("(Info) Resized Items: %d", static_cast<int>(slots)));
                }
                replaced = std::move(sm_items[id]);
                sm_items[id] = std::move(item);
            }
        }
    }
    else
    {
        std::lock_guard<std::recursive_mutex> guard(sm_items_cs);
        apply(sub, id, cmd);
    }

    // Includes the time spent waiting for locks. 12 ms is logged, 8 ms is not.
    const double took = now() - start;
    if (took > slowCommandSeconds)
        logMessage(kComponent, wxString::Format("HIGH Command: %d Time: %s (%f)", sub, Profiler::format(took), took));
}

// The caller holds sm_items_cs, which keeps the item in its slot during the change. Changes for an
// id without an item are dropped. m_type decides whether a cast to a subclass is valid, so it is
// tested before each one.
void TableItemHud::apply(uint8_t sub, uint32_t id, const HudCommand& cmd)
{
    if (sub == SUB_DESTROY)
    {
        if (id < sm_items.size())
            sm_items[id] = Pointer();
        return;
    }
    if (id >= sm_items.size() || !sm_items[id])
        return;
    TableItemHud& item = *sm_items[id];
    switch (sub)
    {
    case SUB_SET_POSITION:
    {
        auto guard = item.lockItem();
        item.m_position = wxRealPoint(clampPosition(cmd.param_double(2)), clampPosition(cmd.param_double(3)));
        break;
    }
    case SUB_SET_TEXT:
        // Only text items carry type code 4; a text command for another kind is dropped.
        if (item.m_type == 4)
            static_cast<TableItemHudText&>(item).setTextWithOpportunities(cmd.param_string(2), cmd.param_int32(3), cmd.param_int32(4),
                                           cmd.param_int32(5));
        break;
    case SUB_ADD_POPUP:
    {
        const uint32_t popupId = cmd.param_uint32(2);
        item.addPopup(popupId < sm_items.size() ? sm_items[popupId] : Pointer());
        break;
    }
    case SUB_ADD_POPUP_GROUP:
    {
        List group;
        parseItems(group, cmd, 2);
        item.addPopupGroup(group);
        break;
    }
    case SUB_SET_POPUP_INDEX:
        item.setPopupIndex(cmd.param_int32(2));
        break;
    case SUB_SET_TOOLTIP:
    {
        auto guard = item.lockItem();
        item.m_toolTip = cmd.param_string(2);
        break;
    }
    case SUB_SET_PLAYER:
        if (item.m_type == 10)
            static_cast<TableItemHudGroup&>(item).setPlayer(cmd.param_string(2), cmd.param_uint32(3));
        break;
    case SUB_SET_CARDS:
        if (item.m_type == 2)
            static_cast<TableItemHudCards&>(item).setCards(cmd.param_string(2), cmd.param_string(3),
                                                           cmd.param_double(4), cmd.param_double(5),
                                                           cmd.param_double(6), cmd.param_double(7));
        break;
    case SUB_SET_FILTER:
        if (item.m_type == 10)
            static_cast<TableItemHudGroup&>(item).setFilter(cmd.param_int32(2), cmd.param_int32(3));
        break;
    case SUB_SET_FILTER_LABEL:
        if (item.m_type == 10)
            static_cast<TableItemHudGroup&>(item).setFilterLabel(cmd.param_string(3));
        break;
    case SUB_SHOW_FILTER:
        if (item.m_type == 10)
            static_cast<TableItemHudGroup&>(item).showFilter(cmd.param_bool(3));
        break;
    case SUB_SET_NOTES:
        if (item.m_type == 8)
            static_cast<TableItemHudNoteEditor&>(item).setNotes(cmd);
        break;
    default:
        break;
    }
}

// Returns a new object the caller must own, or null for a code not listed, such as 3 or 9.
TableItemHud* TableItemHud::cmd_create(const HudCommand& cmd, uint32_t id)
{
    const uint8_t code = cmd.param_uint8(2);
    ThreadLog::logf(kComponent, "cmd_create: %d", code);
    switch (code)
    {
    case 2:
        return new TableItemHudCards(id, wxRealPoint(cmd.param_double(3), cmd.param_double(4)), cmd.param_double(5),
                                     cmd.param_bool(6));
    case 4:
    {
        TableItemHudText::font_info font;
        font.size = cmd.param_int32(8);
        font.family = cmd.param_int32(9);
        font.style = cmd.param_int32(10);
        font.weight = cmd.param_int32(11);
        font.underlined = cmd.param_bool(12);
        font.faceName = cmd.param_string(13);
        // Parameter 7 is passed on inverted. Flags 15 and 18 mean no colour; when one is set, the
        // packed colour after it, 16 or 19, is not read.
        return new TableItemHudText(id, cmd.param_string(3), cmd.param_string(4), colourOf(cmd.param_uint32(5)),
                                    colourOf(cmd.param_uint32(6)), !cmd.param_bool(7), font, cmd.param_string(14),
                                    cmd.param_bool(15) ? wxNullColour : colourOf(cmd.param_uint32(16)),
                                    cmd.param_string(17),
                                    cmd.param_bool(18) ? wxNullColour : colourOf(cmd.param_uint32(19)),
                                    cmd.param_int32(20), cmd.param_int32(21));
    }
    case 5:
        return new TableItemHudButton(id, cmd.param_string(3), cmd.param_string(4));
    case 6:
        return new TableItemHudNewLine(id);
    case 7:
        return new TableItemHudHorzLine(id, colourOf(cmd.param_uint32(3)), wxColour(255, 255, 255, 255));
    case 8:
        return new TableItemHudNoteEditor(id);
    case 10:
    {
        List children;
        // Parameter 12 holds the number of children and their ids follow from 13; a count that
        // does not fit gives a group without children.
        parseItems(children, cmd, 12);
        return new TableItemHudGroup(id, cmd.param_int32(3), cmd.param_string(4), cmd.param_int32(5),
                                     cmd.param_int32(6), colourOf(cmd.param_uint32(8)), cmd.param_double(7),
                                     cmd.param_string(9), colourOf(cmd.param_uint32(10)), children,
                                     cmd.param_uint32(11));
    }
    default:
        return nullptr;
    }
}

// Reads a count at `start` and that many ids after it, and returns the index behind the last. With
// start 12 and count 3 the command needs 16 parameters and the result is 16. A bad count returns
// -1 and leaves the list as it was.
int TableItemHud::parseItems(List& list, const HudCommand& cmd, int start)
{
    std::lock_guard<std::recursive_mutex> guard(sm_items_cs);
    const int count = cmd.param_int32(static_cast<unsigned>(start));
    // Summed in 64 bits, since a count near the int32 limit would overflow and could slip past the
    // test.
    if (count < 0 || static_cast<int64_t>(cmd.count()) < static_cast<int64_t>(start) + 1 + count)
        return -1;
    List parsed;
    parsed.allocate(count, count);
    for (int i = 0; i < count; ++i)
    {
        const uint32_t itemId = cmd.param_uint32(static_cast<unsigned>(start + 1 + i));
        // An unknown id keeps its place as an empty pointer, so later entries do not move up.
        parsed[i] = itemId < sm_items.size() ? sm_items[itemId] : Pointer();
    }
    list = parsed;
    return start + 1 + count;
}

// Parameter 0 is the hand, 1 the number of lines, and the lines start at 2: two lines are
// parameters 2 and 3. The record is built before the lock is taken and replaces any earlier one
// for that hand as a whole.
void TableItemHud::cmdUpdateHand(const HudCommand& cmd)
{
    HandInfo info;
    info.id = cmd.param_uint32(0);
    const int count = cmd.param_int32(1);
    if (count > 0)
        info.lines.allocate(0, count);
    for (int i = 0; i < count; ++i)
        info.lines.add(cmd.param_string(static_cast<unsigned>(2 + i)));
    std::lock_guard<std::recursive_mutex> guard(sm_handInfos_cs);
    sm_handInfos[info.id] = info;
}

void TableItemHud::cmdDeleteHand(const HudCommand& cmd)
{
    std::lock_guard<std::recursive_mutex> guard(sm_handInfos_cs);
    sm_handInfos.erase(cmd.param_uint32(0));
}

// Each line is cloned under the lock, so the result stays usable after the hand is updated or
// deleted. An unknown hand and one without lines both give an empty array.
Array<wxString> TableItemHud::getHandInfo(uint32_t handId)
{
    std::lock_guard<std::recursive_mutex> guard(sm_handInfos_cs);
    Array<wxString> copy;
    const auto found = sm_handInfos.find(handId);
    if (found == sm_handInfos.end())
        return copy;
    for (const wxString& line : found->second.lines)
        copy.add(line.Clone());
    return copy;
}

namespace prv
{
// The bytes from the top are alpha, red, green, blue: 0x80FF4000 gives red 255, green 64, blue 0,
// alpha 128.
wxColour colourOf(uint32_t packed)
{
    return wxColour(static_cast<unsigned char>(packed >> 16), static_cast<unsigned char>(packed >> 8),
                    static_cast<unsigned char>(packed), static_cast<unsigned char>(packed >> 24));
}

wxColour withAlpha(const wxColour& colour, unsigned char alpha)
{
    return wxColour(colour.Red(), colour.Green(), colour.Blue(), alpha);
}

// Cuts through the first closing brace: {a}bc gives bc. A text with no closing brace is returned
// whole, and a second block stays.
wxString withoutLeadingBlock(const wxString& text)
{
    if (!text.empty() && text[0] == '{')
    {
        const size_t close = text.find('}');
        if (close != wxString::npos)
            return text.Mid(close + 1);
    }
    return text;
}

int systemFontSize(double scale)
{
    const int n = static_cast<int>(scale * 10);
    return n < 6 ? 5 : n;
}

wxFont getSystemFont(double scale)
{
    return FontManager::inst().getFont(systemFontSize(scale), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                                       wxFONTWEIGHT_BOLD, false, "Geneva");
}
}
