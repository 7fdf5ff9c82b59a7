#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include <wx/datetime.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "HudApp/Items/TableItemHud.h"
#include "HudApp/Overlay/WindowInputDelegate.h"
#include "Hud/Channel/HudCommand.h"

class TableItemHudGroup;
class wxGraphicsContext;
class TableItemHudMenu;
class TableItemHudPopup;
class TableItemHudText;
class WindowCover;

// One table overlay: the HUD over one poker-table window, known to the main program by
// its overlay id. It holds the top-level items it draws (from its construction on the
// built-in menu item at index 0, the global message group at 1 and its text at 2), the
// Table Select hand list, the lock state, the mouse, drag and tooltip state, the popup a
// click opened, and the cover that follows the table window.
//
// The registry maps overlay ids to overlays. Table-overlay commands (type 4) arrive on the
// channel's reader thread and change overlays directly; every 33 ms the GUI thread's frame
// (gui_monitor) finishes overlays queued for destruction, then lets each overlay follow
// its table, handle the mouse messages its cover queued, time its tooltip, and redraw
// when something changed. A create for an id that is still held queues the old overlay
// for destruction, so its windows close at the next frame.
//
// Placement: a top-level item's position (x, y) runs from -1 at the table's left (top)
// edge through 0 at its centre to +1 at its right (bottom) edge and names the item's
// centre; with its size (w, h) its rectangle in the cover is
//   left = trunc((x + 1) * half table width) - w/2 + table offset x, likewise top,
// which serves drawing and every hit test.
//
// Locks: the registry lock, then an overlay's lock (both recursive). The frame holds the
// registry lock throughout and each overlay's lock while it handles that overlay;
// commands take the registry lock only to look an overlay up and release it before they
// take the overlay's lock. findOwnerOf takes neither: it reads a copy of the registry and
// of each overlay's item list and popup, kept under leaf locks of their own, so an item
// may look its owner up while the reader thread holds an overlay's lock (a text set by a
// command) without ever waiting on a frame. A drag keeps a
// reference to the dragged item, so commands that change the item list mid-drag neither
// move nor report another item.
class WindowUpdaterHud
{
public:
    using Pointer = SmartPointer<WindowUpdaterHud>;
    using ItemPointer = TableItemHud::Pointer;
    using ItemList = std::vector<ItemPointer>;

    static constexpr uint32_t tableSelectFlag = 0x100;

    WindowUpdaterHud(uint32_t id, uint32_t tableWindowId, const wxString& profile, const Array<wxString>& profiles,
                     const wxSize& referenceSize, uint32_t treatAs, uint32_t menuFlags, double scale);
    ~WindowUpdaterHud();
    WindowUpdaterHud(const WindowUpdaterHud&) = delete;
    WindowUpdaterHud& operator=(const WindowUpdaterHud&) = delete;

    uint32_t getId() const { return m_id; }

    static void startup();
    static void shutdown();
    // A table-overlay command (type 4). Reader thread.
    static void command(const HudCommand& command);
    static Pointer getWup(uint32_t id);
    static void destroyWup(uint32_t id);
    // One frame of the 33 ms monitor timer. GUI thread.
    static void gui_monitor();
    static Pointer findOwnerOf(const TableItemHud* item);
    static bool isPartOf(const TableItemHud::List& list, const TableItemHud* item);
    // The overlays in the registry and in the destroy queue (tests and diagnostics).
    static size_t getWupCount();
    static size_t getDestroyedCount();

    void addTableItem(ItemPointer item);
    void removeTableItem(ItemPointer item);
    void showTableItem(ItemPointer item);
    void hideTableItem(ItemPointer item);
    void removeAllTableItems();
    void setEnabled(bool enabled);
    void setProfile(const wxString& profile, uint32_t iconState);
    void setMenuItemPos(const wxRealPoint& point);
    void setLocked(bool locked);
    void hand(const wxString& handNumber, const wxString& board, const wxString& heroCards, const wxString& winners,
              const wxString& history);
    void deleteTableSelectHand(uint32_t handId);
    void updateTableSelectHand();
    void nextHand();
    void prevHand();
    void selectHand();
    void setGlobalMessage(const wxString& text);
    void setGlobalMessageColor(const wxColour& text, const wxColour& background);
    void refreshOnFileChange(const wxString& path);
    SmartPointer<TableItemHudMenu> getMenuItem() const;
    TableItemHud::List getItemGroupsForSeat(int seat) const;
    wxRect getTableRect() const;

    // The frame's parts, GUI thread.
    bool gui_update();
    void gui_draw(const ItemList& drawList);
    void gui_destroy();
    void gui_message();
    void gui_post_message();
    void onMouseMove(const window_msg_t& message);
    void onDragStart(const window_msg_t& message);
    void onDragMove(const window_msg_t& message);
    void onDragStop(const window_msg_t& message);
    void onMouseLButtonUp(const window_msg_t& message);
    void onMouseLButtonDbl(const window_msg_t& message);
    void onMouseRButtonDown(const window_msg_t& message);

    // The cover rectangle of an item by the placement rule.
    wxRect itemRect(const TableItemHud& item) const;
    // The scale the items get at the next draw.
    scale_info drawScale() const;

    // State, for the table menu and tests.
    bool isEnabled() const;
    bool isLocked() const;
    bool isDirty() const { return m_dirty; }
    void setDirty() { m_dirty = true; }
    bool isMuckedCardsMode() const;
    uint32_t getMenuFlags() const { return m_menuFlags; }
    uint32_t getTreatAs() const { return m_treatAs; }
    uint32_t getTableWindowId() const { return m_tableWindowId; }
    wxString getProfile() const;
    Array<wxString> getProfiles() const { return m_profiles; }
    wxSize getReferenceSize() const { return m_referenceSize; }
    double getScale() const { return m_scale; }
    int getTableSelectIndex() const;
    std::vector<uint32_t> getTableSelectHands() const;
    ItemList getItems() const;
    SmartPointer<TableItemHudGroup> getMessageGroup() const;
    SmartPointer<TableItemHudText> getMessageText() const;
    SmartPointer<TableItemHudPopup> getPopup() const;
    ItemPointer getDragItem() const;
    wxString getTooltipText() const;
    WindowCover* getCover() const { return m_cover; }

    // Requests to the main program; the main frame writes each to the channel.
    static Signal_1<const HudCommand&> sm_signal_request;

private:
    class WindowUpdaterCreator;
    struct WatchedFile
    {
        wxString path;
        wxDateTime modified;
    };

    std::unique_lock<std::recursive_mutex> lock() const { return std::unique_lock<std::recursive_mutex>(m_lock); }
    void showOrHide(const ItemPointer& item, bool shown);
    // The first shown entry whose rectangle holds the point, or null.
    ItemPointer itemAt(const wxPoint& point) const;
    void closePopup();
    // The draw list, last entry first, on a context whose origin is the cover's corner.
    void paint(wxGraphicsContext* gc, const ItemList& drawList, double dpi);
    void sendRequest(uint8_t sub, const std::function<void(HudCommand&)>& parameters);
    void applyCommand(uint8_t sub, const HudCommand& cmd);
    static void store(uint32_t id, const Pointer& overlay);
    // Refreshes the owner lookup's copy of the items and popup; under the overlay's lock.
    void syncOwnerCopy();

    mutable std::recursive_mutex m_lock;
    uint32_t m_id;
    wxString m_profile;
    Array<wxString> m_profiles;
    int32_t m_tableSelectIndex = 0;
    std::vector<uint32_t> m_tableSelectHands;
    wxSize m_referenceSize;
    uint32_t m_treatAs;
    uint32_t m_menuFlags;
    double m_scale;
    bool m_enabled = true;
    bool m_locked = false;
    // Set by sub-command 2 without the overlay's lock.
    std::atomic<bool> m_dirty{true};
    ItemPointer m_dragItem;
    wxPoint m_dragOffset;
    wxPoint m_pressPoint;
    bool m_muckedCardsMode = false;
    bool m_hoverSeen = false;
    bool m_tooltipShown = false;
    int64_t m_tooltipDue = 0;
    wxString m_tooltipText;
    wxPoint m_lastMouse;
    ItemPointer m_tooltipItem;
    SmartPointer<TableItemHudMenu> m_menuItem;
    SmartPointer<TableItemHudText> m_messageText;
    SmartPointer<TableItemHudGroup> m_messageGroup;
    ItemList m_hoveredGroups;
    ItemList m_groupsToLeave;
    wxPoint m_hoverMouse;
    ItemList m_items;
    ItemList m_drawList;
    std::vector<window_msg_t> m_messages;
    WindowCover* m_cover = nullptr;
    SmartPointer<TableItemHudPopup> m_popup;
    uint32_t m_tableWindowId;
    std::vector<WatchedFile> m_watchedFiles;
    mutable std::mutex m_ownerCopyLock;
    ItemList m_ownerItems;
    SmartPointer<TableItemHudPopup> m_ownerPopup;

    static std::recursive_mutex sm_updaters_cs;
    static std::map<uint32_t, Pointer> sm_updaters;
    static std::vector<Pointer> sm_destroyed;
    static std::mutex sm_owners_cs;
    static std::map<uint32_t, Pointer> sm_owners;
};
