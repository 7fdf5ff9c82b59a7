#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Hud/Channel/HudCommand.h"

class wxGraphicsContext;
class wxMenu;
class WindowUpdaterHud;

// The four scale factors of one frame of the drawing cycle, handed to every item's
// calculate and draw: the screen's backing scale, the table's scale, the font scale and
// the image size scale.
struct scale_info
{
    double dpi = 1.0;
    double scale = 1.0;
    double font = 1.0;
    double size = 1.0;
};

// One HUD item: a text, group, cards picture, notes icon, button, line or popup that an
// overlay shows over a poker table. The main program creates, changes and deletes items
// with item commands (command type 5) under item ids it hands out; the HUD keeps every
// item of every table in one process-wide item table indexed by that id. Overlays,
// groups, popups and the drawing cycle share items through SmartPointer, so an item
// deleted by a command lives on while anything still shows it.
//
// Type codes: 1 menu icon, 2 cards, 4 text, 5 button, 6 line break, 7 line, 8 notes icon,
// 10 group, 11 popup. Flags: 1 top-level, 2 draggable, 4 clickable. An item the HUD makes
// itself carries the id 0xFFFFFFFF and is not in the table.
//
// Threads: item commands run on the channel's reader thread under the table lock; the GUI
// thread measures, draws and clicks items without it. The two are kept apart by the
// item's own recursive lock (lockItem): every change an item command makes, and every
// calculate, draw, click and tooltip, holds it. Lock order: table lock, then an item's
// lock; the GUI thread never takes the table lock.
class TableItemHud
{
public:
    using Pointer = SmartPointer<TableItemHud>;
    using List = Array<Pointer>;

    enum flags_e : uint32_t
    {
        FLAG_TOP_LEVEL = 1,
        FLAG_DRAGGABLE = 2,
        FLAG_CLICKABLE = 4,
    };

    static constexpr uint32_t noId = 0xFFFFFFFFu;
    static constexpr size_t initialSlots = 0x40000;
    // Ids at or above this are refused: the main program hands out the lowest free id, so
    // a larger one is a damaged command, and growing the table to it would take gigabytes.
    static constexpr uint32_t maxItemId = 1u << 24;

    // An item of a kind whose own behaviour is not there: it keeps its id, type, name and
    // flags, holds popups and a position, measures (0, 0) and draws nothing.
    TableItemHud(uint32_t id, uint32_t type, const wxString& name, uint32_t flags);
    virtual ~TableItemHud();
    TableItemHud(const TableItemHud&) = delete;
    TableItemHud& operator=(const TableItemHud&) = delete;

    virtual wxSize getSize() const;
    // `point` is relative to the item; a container may report the answering child's
    // rectangle through `rect`.
    virtual wxString getToolTip(const wxPoint& point, wxRect* rect);
    virtual void setAlpha(uint8_t alpha);
    // True when handled. `overlay` is null for a click inside a popup window.
    virtual bool onClick(WindowUpdaterHud* overlay, const wxPoint& point, bool flag);
    virtual bool onDoubleClick(WindowUpdaterHud* overlay, const wxPoint& point);
    virtual void onMenu(WindowUpdaterHud* overlay, const wxPoint& point);
    // Of every popup group the entry at the popup index (0 for -1).
    virtual List getPopups(const wxPoint& point);
    virtual void addPopup(const Pointer& popup);
    virtual void addPopupGroup(const List& group);
    virtual void setPopupIndex(int index);
    // Measures the item at the frame's scale and sets its size.
    virtual void calculate(wxGraphicsContext* gc, const scale_info& scale);
    // Draws with the item's top-left corner at the context's origin.
    virtual void draw(wxGraphicsContext* gc, const scale_info& scale, unsigned flags);

    uint32_t getId() const { return m_id; }
    uint32_t getType() const { return m_type; }
    const wxString& getName() const { return m_name; }
    uint32_t getFlags() const { return m_flags; }
    wxRealPoint getPosition() const;
    wxString getOwnToolTip() const;
    int getPopupIndex() const;
    // Set by commands on the reader thread, read by the frame: under the item's lock.
    bool isShown() const
    {
        auto guard = lockItem();
        return m_shown;
    }
    void setShown(bool shown)
    {
        auto guard = lockItem();
        m_shown = shown;
    }
    void setPosition(const wxRealPoint& position);
    void setSize(const wxSize& size);
    TableItemHud* getParent() const { return m_parent; }
    void setParent(TableItemHud* parent) { m_parent = parent; }
    // Whether any popup group is attached (isPartOf looks into them).
    Array<List> getPopupGroups() const;
    // The class name of a type code, as the click logs write it.
    static wxString typeName(int type);
    std::unique_lock<std::recursive_mutex> lockItem() const { return std::unique_lock<std::recursive_mutex>(m_lock); }

    // The item table: created with 262,144 empty slots at start, released at exit.
    static void startup();
    static void shutdown();
    static Pointer getItem(uint32_t id);
    // The number of slots (tests and diagnostics).
    static size_t getItemSlots();

    // One item command (type 5), on the reader thread.
    static void command(const HudCommand& cmd);
    // The item of a create sub-command, or null for a code that makes none.
    static TableItemHud* cmd_create(const HudCommand& cmd, uint32_t id);
    // Reads an item list (a count, then that many item ids) from parameter `start`: the
    // index after it, or -1 (list unchanged) when the parameters run short.
    static int parseItems(List& list, const HudCommand& cmd, int start);

    // Hand information: command types 8 (update) and 9 (delete).
    static void cmdUpdateHand(const HudCommand& cmd);
    static void cmdDeleteHand(const HudCommand& cmd);
    static Array<wxString> getHandInfo(uint32_t handId);

    // The clock that times item commands (seconds); tests install their own. An empty
    // function restores Profiler::time. Returns the one it replaces.
    using Clock = std::function<double()>;
    static Clock setClock(Clock clock);

    // Items that want a context menu emit one they no longer own; the main frame pops it
    // up on the GUI thread and deletes it.
    static Signal_1<wxMenu*> sm_signal_menu;
    // Requests to the main program; the main frame writes each to the channel.
    static Signal_1<const HudCommand&> sm_signal_request;
    // Connections made on behalf of items.
    static SlotContainer sm_slots;

protected:
    uint32_t m_id;
    uint32_t m_type;
    wxString m_name;
    wxRealPoint m_position;
    wxSize m_size;
    wxString m_toolTip;
    uint32_t m_flags;
    bool m_shown = false;
    TableItemHud* m_parent = nullptr;
    int32_t m_popupIndex = -1;
    Array<List> m_popups;
    mutable std::recursive_mutex m_lock;

private:
    struct HandInfo
    {
        uint32_t id = 0;
        Array<wxString> lines;
    };

    static double now();
    static void apply(uint8_t sub, uint32_t id, const HudCommand& cmd);

    static std::vector<Pointer> sm_items;
    static std::recursive_mutex sm_items_cs;
    static std::map<uint32_t, HandInfo> sm_handInfos;
    static std::recursive_mutex sm_handInfos_cs;
};

namespace prv
{
// A colour of an item command: alpha << 24 | red << 16 | green << 8 | blue.
wxColour colourOf(uint32_t packed);
// The colour with another alpha.
wxColour withAlpha(const wxColour& colour, unsigned char alpha);
// A label as drawn and measured: a leading "{...}" block up to its first "}" left out.
wxString withoutLeadingBlock(const wxString& text);

// The bold "Geneva" font of buttons and the normal group layout: size scale × 10,
// never below 5.
wxFont getSystemFont(double scale);
// Its point size.
int systemFontSize(double scale);
}
