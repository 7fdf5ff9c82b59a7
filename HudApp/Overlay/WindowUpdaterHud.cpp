/*
 * Keeps one overlay per id and carries HUD commands to it from arrival to screen. command()
 * creates, replaces or queues overlays in static maps and passes the rest to applyCommand, which
 * changes the overlay's items. gui_monitor then runs once per frame: it closes the queued overlays
 * and lets each live one read its mouse messages, settle hover and tooltip, and redraw if m_dirty
 * is set. An overlay's state is shared under its own lock, which must be recursive because the
 * methods that take it call each other. Item owners are found through separate copies with short
 * locks, so a lookup does not wait for a frame.
 */
#include "HudApp/Overlay/WindowUpdaterHud.h"

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/graphics.h>

#include "Core/DateFunctions.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/HandTimeline.h"
#include "Core/Platform/WindowList.h"
#include "Core/Profiler.h"
#include "Core/StringFunctions.h"
#include "HudApp/Items/TableItemHudGroup.h"
#include "HudApp/Items/TableItemHudMenu.h"
#include "HudApp/Items/TableItemHudPopup.h"
#include "HudApp/Items/TableItemHudText.h"
#include "HudApp/Log.h"
#include "HudApp/Overlay/FrameBuffer.h"
#include "HudApp/Overlay/WindowCover.h"
#include "HudApp/Overlay/WindowTransparent.h"
#include "HudApp/Settings/HudOptions.h"
#include "HudApp/Settings/Options.h"
#include "HudApp/ThreadLog.h"

namespace
{
const char* const kComponent = "WindowUpdaterHud";
// In seconds, as Profiler::time() counts: a command that takes over 10 ms is logged. The time
// includes waiting for locks, so a long frame can make a small command look slow.
constexpr double slowCommandSeconds = 0.01;
// Added to vnxGetTime(), so both must count in milliseconds. A text first hovered at 10000 is due
// at 10750.
constexpr int tooltipDelayMs = 750;
constexpr int typeGroup = 10;
const char* const kTableSelectGroup = "Table Select Group";

using enum HudWindowSub::sub_e;

// Codes sent as the first parameter of an outgoing request. REQUEST_ITEM_MOVED travels in a
// HUD_CMD_ITEM_REQUEST with the item's id, the others in a HUD_CMD_WINDOW_UPDATER_REQUEST with the
// overlay's id.
enum request_e : uint8_t
{
    REQUEST_MENU_MOVED = 26,
    REQUEST_POPUP_STATS = 31,
    REQUEST_SELECT_HAND = 42,
    REQUEST_ITEM_MOVED = 58,
};


bool isGroup(const TableItemHud::Pointer& item)
{
    return item && item->getType() == typeGroup;
}

// The cast is unchecked, so the type value typeGroup must belong to TableItemHudGroup and classes
// derived from it alone. Null and other types give nullptr, which callers use as their test for a
// group.
TableItemHudGroup* asGroup(const TableItemHud::Pointer& item)
{
    return isGroup(item) ? static_cast<TableItemHudGroup*>(item.get()) : nullptr;
}

// Shows a picture an add-on application asked for, in a popup of its own at a screen
// point; it is not the overlay's popup, so clicks on the overlay leave it open.
class PopupImageExecutor : public GuiThreadExecutor
{
public:
    PopupImageExecutor(const wxString& image, const wxPoint& point, const WindowUpdaterHud::Pointer& overlay)
        : m_image(image), m_point(point), m_overlay(overlay)
    {
    }

    // Wraps the picture in a text item, as an IMG tag in its text, and makes that the popup's
    // single page. Nothing is shown once the overlay has lost its cover.
    void execute() override
    {
        TableItemHudText::font_info font;
        TableItemHud::Pointer text(new TableItemHudText(0, "PopupImage", wxString(), *wxWHITE, *wxBLACK, false, font,
                                                        wxString(), wxNullColour, wxString(), wxNullColour, 0, 0));
        static_cast<TableItemHudText*>(text.get())->setText("{IMG:" + m_image + "}");
        TableItemHud::List pages;
        pages.add(text);
        SmartPointer<TableItemHudPopup> popup(new TableItemHudPopup(m_point, pages));
        if (WindowCover* cover = m_overlay->getCover())
            cover->gui_popup_create(popup);
    }

private:
    wxString m_image;
    wxPoint m_point;
    WindowUpdaterHud::Pointer m_overlay;
};
}

// Creates the cover's windows on the GUI thread; holds the overlay so that it outlives a
// destroy command that follows the create at once. An overlay whose cover a frame has
// destroyed meanwhile gets no windows.
class WindowUpdaterHud::WindowUpdaterCreator : public GuiThreadExecutor
{
public:
    explicit WindowUpdaterCreator(const Pointer& overlay)
        : m_overlay(overlay)
    {
    }

    void execute() override
    {
        // gui_destroy deletes the cover under this same lock, so the cover cannot vanish between
        // the test and the call.
        auto guard = m_overlay->lock();
        if (m_overlay->m_cover)
            m_overlay->m_cover->gui_create();
    }

private:
    Pointer m_overlay;
};

Signal_1<const HudCommand&> WindowUpdaterHud::sm_signal_request;
// Guards both sm_updaters and sm_destroyed. Where sm_owners_cs is needed as well, this one is
// taken first; the opposite order could deadlock.
std::recursive_mutex WindowUpdaterHud::sm_updaters_cs;
std::map<uint32_t, WindowUpdaterHud::Pointer> WindowUpdaterHud::sm_updaters;
// Overlays already out of the map whose windows are still open. They wait here because windows may
// be closed on the GUI thread only, which gui_monitor does at its next run.
std::vector<WindowUpdaterHud::Pointer> WindowUpdaterHud::sm_destroyed;
std::mutex WindowUpdaterHud::sm_owners_cs;
// Mirror of sm_updaters under a lock of its own, so that findOwnerOf need not wait for
// gui_monitor, which holds sm_updaters_cs for a whole frame. Every change to one map has to be
// made to the other.
std::map<uint32_t, WindowUpdaterHud::Pointer> WindowUpdaterHud::sm_owners;

WindowUpdaterHud::WindowUpdaterHud(uint32_t id, uint32_t tableWindowId, const wxString& profile,
                                   const Array<wxString>& profiles, const wxSize& referenceSize, uint32_t treatAs,
                                   uint32_t menuFlags, double scale)
    : m_id(id),
      m_profile(profile),
      m_profiles(profiles),
      m_referenceSize(referenceSize),
      m_treatAs(treatAs),
      m_menuFlags(menuFlags),
      m_scale(scale),
      m_tableWindowId(tableWindowId)
{
    // A table-select overlay has its own option and starts unlocked, the others start locked.
    // setLocked writes to the same two keys.
    m_locked = (menuFlags & tableSelectFlag) ? Options::getBoolean("HudMenu", "LockedTableSelect", false)
                                             : Options::getBoolean("HudMenu", "Locked", true);
    m_items.reserve(16384);
    m_drawList.reserve(32);
    m_messages.reserve(256);
    // Builds the cover object; its windows come later, when WindowUpdaterCreator calls gui_create
    // on the GUI thread.
    m_cover = new WindowCover(this, tableWindowId, referenceSize, menuFlags, static_cast<float>(scale));

    m_menuItem = SmartPointer<TableItemHudMenu>(new TableItemHudMenu(this, profile, profiles, treatAs, menuFlags));
    // Positions run from -1 to 1 across the table with 0 at its centre. With a half height of 300,
    // -0.95 puts the middle of the icon (-0.95 + 1) * 300 = 15 points below the table's top edge.
    m_menuItem->setPosition(wxRealPoint(0.0, -0.95));
    m_menuItem->setShown(true);

    TableItemHudText::font_info font;
    font.size = 10;
    font.family = wxFONTFAMILY_DEFAULT;
    font.style = wxFONTSTYLE_NORMAL;
    font.weight = wxFONTWEIGHT_BOLD;
    font.faceName = "Tahoma";
    m_messageText = SmartPointer<TableItemHudText>(new TableItemHudText(
        TableItemHud::noId, "[Msg]", wxString(), wxColour(255, 255, 255, 255), *wxBLACK, false, font, wxString(),
        wxNullColour, wxString(), wxNullColour, 0, 0));
    TableItemHud::List children;
    children.add(ItemPointer(m_messageText));
    m_messageGroup = SmartPointer<TableItemHudGroup>(new TableItemHudGroup(
        TableItemHud::noId, -1, "[MsgGroup]", TableItemHudGroup::LAYOUT_NORMAL, 1, wxColour(0, 0, 0, 255), 1.0,
        wxString(), *wxWHITE, children, 0));
    {
        auto guard = lock();
        // The order matters. hand() and setMenuItemPos() take the front entry for the menu item,
        // and the front is also hit first and painted last. The group stands before its text so
        // that showing the text finds the group first.
        m_items.push_back(ItemPointer(m_menuItem));
        m_items.push_back(ItemPointer(m_messageGroup));
        m_items.push_back(ItemPointer(m_messageText));
        syncOwnerCopy();
    }
}

WindowUpdaterHud::~WindowUpdaterHud()
{
    // The cover's windows are gone by now (gui_destroy), or the process is ending.
    delete m_cover;
}

void WindowUpdaterHud::startup()
{
}

void WindowUpdaterHud::shutdown()
{
    std::map<uint32_t, Pointer> updaters;
    std::vector<Pointer> destroyed;
    {
        std::lock_guard<std::recursive_mutex> guard(sm_updaters_cs);
        // Swapped into locals so that the overlays outlive both locks: the locals still hold them
        // when sm_owners is cleared, and their destructors run at the end of the function, after
        // the owners guard has been released.
        updaters.swap(sm_updaters);
        destroyed.swap(sm_destroyed);
    }
    std::lock_guard<std::mutex> owners(sm_owners_cs);
    sm_owners.clear();
}

// Returns a counted pointer, so the overlay stays alive for the caller even if a destroy command
// takes it out of the map right after the lock is released. Null for an unknown id.
WindowUpdaterHud::Pointer WindowUpdaterHud::getWup(uint32_t id)
{
    std::lock_guard<std::recursive_mutex> guard(sm_updaters_cs);
    const auto found = sm_updaters.find(id);
    return found == sm_updaters.end() ? Pointer() : found->second;
}

size_t WindowUpdaterHud::getWupCount()
{
    std::lock_guard<std::recursive_mutex> guard(sm_updaters_cs);
    return sm_updaters.size();
}

size_t WindowUpdaterHud::getDestroyedCount()
{
    std::lock_guard<std::recursive_mutex> guard(sm_updaters_cs);
    return sm_destroyed.size();
}

void WindowUpdaterHud::store(uint32_t id, const Pointer& overlay)
{
    std::lock_guard<std::recursive_mutex> guard(sm_updaters_cs);
    const auto found = sm_updaters.find(id);
    // The replaced overlay's windows would stay on screen unmanaged: the next frame closes
    // them as for a destroy command.
    if (found != sm_updaters.end() && found->second)
    {
        logMessage(kComponent, wxString::Format("Wup Queue Destroy: %u [%p]", id, static_cast<void*>(found->second.get())));
        sm_destroyed.push_back(found->second);
    }
    // The id now leads to the new overlay alone; the old one is reachable only through the destroy
    // queue and whoever still holds a pointer to it.
    sm_updaters[id] = overlay;
    std::lock_guard<std::mutex> owners(sm_owners_cs);
    sm_owners[id] = overlay;
}

// Moves the overlay from the map to the queue, so later commands for the id no longer find it
// while its windows stay up until the next frame. An unknown id, or a second destroy for the same
// one, does nothing.
void WindowUpdaterHud::destroyWup(uint32_t id)
{
    std::lock_guard<std::recursive_mutex> guard(sm_updaters_cs);
    const auto found = sm_updaters.find(id);
    if (found == sm_updaters.end())
        return;
    logMessage(kComponent, wxString::Format("Wup Queue Destroy: %u [%p]", id, static_cast<void*>(found->second.get())));
    if (sm_destroyed.capacity() == 0)
        sm_destroyed.reserve(10);
    sm_destroyed.push_back(found->second);
    sm_updaters.erase(found);
    std::lock_guard<std::mutex> owners(sm_owners_cs);
    sm_owners.erase(id);
}

void WindowUpdaterHud::command(const HudCommand& cmd)
{
    const double start = Profiler::time();
    // Parameter 0 is the sub-command and parameter 1 the overlay's id in every command; what
    // follows depends on the sub-command and starts at index 2.
    const uint8_t sub = cmd.param_uint8(0);
    const uint32_t id = cmd.param_uint32(1);
    ThreadLog::logf(kComponent, "command: %d", sub);
    if (sub == SUB_CREATE)
    {
        const Array<wxString> profiles = wxTokenize(cmd.param_string(4), "|", false);
        // The scale is the tenth parameter and optional: a command with nine has none at index 9
        // and gets 1.0.
        const double scale = cmd.count() >= 10 ? cmd.param_double(9) : 1.0;
        Pointer overlay(new WindowUpdaterHud(id, cmd.param_uint32(2), cmd.param_string(3), profiles,
                                             wxSize(cmd.param_int32(5), cmd.param_int32(6)), cmd.param_uint32(7),
                                             cmd.param_uint32(8), scale));
        // Stored before the creator is queued, so that commands which follow at once already find
        // the overlay, even though its windows do not exist yet.
        store(id, overlay);
        // Handed over once the overlay is shared, so the creator holds it whatever the
        // order in which the GUI thread and later commands reach it.
        (new WindowUpdaterCreator(overlay))->ready();
    }
    else if (sub == SUB_DESTROY)
    {
        logMessage(kComponent, "HCMD_WUP_DESTROY received");
        destroyWup(id);
    }
    else if (sub == SUB_POPUP_IMAGE)
    {
        logMessage(kComponent, "HCMD_WUP_POPUPIMG received");
        if (Pointer overlay = getWup(id))
        {
            const wxString position = cmd.param_string(2);
            const wxString image = cmd.param_string(3);
            logMessage(kComponent, "position: " + position);
            logMessage(kComponent, "image: " + image);
            // The position is "x,y" in screen points: "120,340" becomes the point (120, 340). Text
            // that does not split into exactly two parts, or an empty image, shows nothing.
            const Array<wxString> parts = wxTokenize(position, ",", false);
            if (parts.getCount() == 2 && !image.empty())
                (new PopupImageExecutor(image, wxPoint(wxGetAsInt(parts[0], 10, 0), wxGetAsInt(parts[1], 10, 0)),
                                        overlay))
                    ->ready();
        }
    }
    else if (Pointer overlay = getWup(id))
        overlay->applyCommand(sub, cmd);
    const double took = Profiler::time() - start;
    if (took > slowCommandSeconds)
        logMessage(kComponent, wxString::Format("HIGH Command: %d Time: %s", sub, Profiler::format(took)));
}

// Runs without the lock of the overlay map, since getWup's pointer keeps the overlay alive. Cases
// that touch members directly take the overlay's lock here, the others leave it to the method they
// call. Unknown sub-commands are ignored, and so are item ids for which getItem returns null.
void WindowUpdaterHud::applyCommand(uint8_t sub, const HudCommand& cmd)
{
    switch (sub)
    {
    case SUB_REFRESH:
        // Adding and removing items does not set this flag, so a batch of changes can be sent
        // first and drawn by one refresh.
        m_dirty = true;
        break;
    case SUB_ADD_ITEM:
        if (ItemPointer item = TableItemHud::getItem(cmd.param_uint32(2)))
            addTableItem(item);
        break;
    case SUB_REMOVE_ITEMS:
        // noId stands for all items here, not for a single one.
        if (cmd.param_uint32(2) == TableItemHud::noId)
            removeAllTableItems();
        else if (ItemPointer item = TableItemHud::getItem(cmd.param_uint32(2)))
            removeTableItem(item);
        break;
    case SUB_SHOW_ITEM:
        if (ItemPointer item = TableItemHud::getItem(cmd.param_uint32(2)))
            showTableItem(item);
        break;
    case SUB_HIDE_ITEM:
        if (ItemPointer item = TableItemHud::getItem(cmd.param_uint32(2)))
            hideTableItem(item);
        break;
    case SUB_SET_ENABLE:
        setEnabled(cmd.param_bool(2));
        break;
    case SUB_SET_PROFILE:
        setProfile(cmd.param_string(2), cmd.param_uint32(3));
        break;
    case SUB_SET_MENU_ITEM_POS:
        setMenuItemPos(wxRealPoint(cmd.param_double(2), cmd.param_double(3)));
        break;
    case SUB_SET_CONFIGURE_MUCKED:
    {
        auto guard = lock();
        m_muckedCardsMode = cmd.param_bool(2);
        break;
    }
    case SUB_HAND:
        hand(cmd.param_string(2), cmd.param_string(3), cmd.param_string(4), cmd.param_string(5), cmd.param_string(6));
        break;
    case SUB_ADD_TABLE_SELECT_HAND:
    {
        // Held over both steps, so that no frame runs between adding the hand and giving the
        // groups the new count. updateTableSelectHand takes the lock again, which the recursive
        // lock allows.
        auto guard = lock();
        m_tableSelectHands.push_back(cmd.param_uint32(2));
        updateTableSelectHand();
        break;
    }
    case SUB_DELETE_TABLE_SELECT_HAND:
        deleteTableSelectHand(cmd.param_uint32(2));
        break;
    case SUB_UPDATE_TABLE_SELECT_HAND:
        updateTableSelectHand();
        break;
    case SUB_SET_GLOBAL_MESSAGE:
        setGlobalMessage(cmd.param_string(2));
        break;
    case SUB_SET_GLOBAL_MESSAGE_POSITION:
    {
        auto guard = lock();
        m_messageGroup->setPosition(wxRealPoint(cmd.param_double(2), cmd.param_double(3)));
        break;
    }
    case SUB_SET_GLOBAL_MESSAGE_COLOR:
        setGlobalMessageColor(prv::colourOf(cmd.param_uint32(2)), prv::colourOf(cmd.param_uint32(3)));
        break;
    case SUB_SET_GLOBAL_MESSAGE_FONT:
    {
        auto guard = lock();
        m_messageText->setFontSize(cmd.param_int32(2));
        break;
    }
    default:
        break;
    }
}

// ---- Items ----------------------------------------------------------------------------

void WindowUpdaterHud::syncOwnerCopy()
{
    // Must follow each change of m_items or m_popup, while the overlay's lock is still held;
    // otherwise findOwnerOf and getItemGroupsForSeat answer from an outdated list. The lock order
    // is the overlay's lock first, then this one, which is held only for the copying.
    std::lock_guard<std::mutex> guard(m_ownerCopyLock);
    m_ownerItems = m_items;
    m_ownerPopup = m_popup;
}

void WindowUpdaterHud::addTableItem(ItemPointer item)
{
    if (!item)
        return;
    auto guard = lock();
    m_items.push_back(item);
    syncOwnerCopy();
}

void WindowUpdaterHud::removeTableItem(ItemPointer item)
{
    auto guard = lock();
    // Removes the first match only: an item that was added twice stays in the list once.
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    if (found == m_items.end())
        return;
    m_items.erase(found);
    syncOwnerCopy();
}

void WindowUpdaterHud::removeAllTableItems()
{
    auto guard = lock();
    // Entries with the id noId stay, among them the message group and its text, which the
    // constructor put in and no command would add again.
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                                 [](const ItemPointer& item) { return !item || item->getId() != TableItemHud::noId; }),
                  m_items.end());
    syncOwnerCopy();
}

void WindowUpdaterHud::showOrHide(const ItemPointer& item, bool shown)
{
    if (!item)
    {
        logMessage("WindowUpdaterServer", shown ? "Trying to show a null table item" : "Trying to hide a null table item");
        return;
    }
    auto guard = lock();
    // Stops at the first entry that is the item or a group containing it, and switches that entry.
    // An item inside a group therefore shows or hides its whole group. An item found nowhere
    // changes nothing.
    for (const ItemPointer& entry : m_items)
    {
        const TableItemHudGroup* group = asGroup(entry);
        if (entry == item || (group && group->contains(item)))
        {
            entry->setShown(shown);
            return;
        }
    }
}

void WindowUpdaterHud::showTableItem(ItemPointer item)
{
    showOrHide(item, true);
}

void WindowUpdaterHud::hideTableItem(ItemPointer item)
{
    showOrHide(item, false);
}

void WindowUpdaterHud::setEnabled(bool enabled)
{
    auto guard = lock();
    m_enabled = enabled;
    // For an ordinary table the flag is only stored, for isEnabled to report. A table-select
    // overlay also shows or hides all its groups with it and asks for a redraw.
    if (!(m_menuFlags & tableSelectFlag))
        return;
    const ItemList items = m_items;
    for (const ItemPointer& item : items)
    {
        if (isGroup(item))
            showOrHide(item, enabled);
    }
    m_dirty = true;
}

void WindowUpdaterHud::setProfile(const wxString& profile, uint32_t iconState)
{
    ThreadLog::log(kComponent, "setProfile");
    logMessage(kComponent, "Setting profile: " + profile);
    auto guard = lock();
    m_profile = profile;
    if (m_menuItem)
        m_menuItem->setProfile(profile, iconState);
}

void WindowUpdaterHud::setMenuItemPos(const wxRealPoint& point)
{
    auto guard = lock();
    if (!m_menuItem)
        return;
    m_menuItem->setPosition(point);
    // Placing the menu item also makes it visible, as the constructor put it at the front of the
    // list.
    if (!m_items.empty())
        showTableItem(m_items.front());
}

void WindowUpdaterHud::setLocked(bool locked)
{
    auto guard = lock();
    m_locked = locked;
    // Stores the choice for overlays created later, whose constructor reads it. m_locked changes
    // in this overlay alone.
    Options::setBoolean("HudMenu", (m_menuFlags & tableSelectFlag) ? "LockedTableSelect" : "Locked", locked);
}

void WindowUpdaterHud::hand(const wxString& handNumber, const wxString& board, const wxString& heroCards,
                            const wxString& winners, const wxString& history)
{
    if (history.empty())
        return;
    auto guard = lock();
    if (m_items.empty() || !m_items.front())
        return;
    // Checked with a dynamic cast because the front entry is the menu item only by the order of
    // insertion; if another item has come to the front, the hand is dropped.
    if (TableItemHudMenu* menu = dynamic_cast<TableItemHudMenu*>(m_items.front().get()))
        menu->hand(handNumber, board, heroCards, winners, history);
}

void WindowUpdaterHud::deleteTableSelectHand(uint32_t handId)
{
    auto guard = lock();
    // Removes every entry with this id and leaves the index to be clamped by the update. With
    // hands 7, 8, 9 and index 2, deleting 9 moves the index to 1, so hand 8 is shown as 2 of 2.
    m_tableSelectHands.erase(std::remove(m_tableSelectHands.begin(), m_tableSelectHands.end(), handId),
                             m_tableSelectHands.end());
    updateTableSelectHand();
}

void WindowUpdaterHud::updateTableSelectHand()
{
    auto guard = lock();
    const int n = static_cast<int>(m_tableSelectHands.size());
    uint32_t hand = 0, position = 0, count = 0;
    if (n > 0)
    {
        // Brings back an index that nextHand, prevHand or a deletion has pushed out of range. The
        // index counts from 0, the position given to the group from 1; without hands the group
        // gets 0, 0, 0.
        m_tableSelectIndex = std::clamp(m_tableSelectIndex, 0, n - 1);
        hand = m_tableSelectHands[static_cast<size_t>(m_tableSelectIndex)];
        position = static_cast<uint32_t>(m_tableSelectIndex + 1);
        count = static_cast<uint32_t>(n);
    }
    for (const ItemPointer& item : m_items)
    {
        if (TableItemHudGroup* group = asGroup(item))
        {
            if (group->getName() == kTableSelectGroup)
                group->setHandInfo(hand, position, count);
        }
    }
    m_dirty = true;
}

void WindowUpdaterHud::nextHand()
{
    auto guard = lock();
    // May step past the end; the update clamps it. With three hands, index 2 becomes 3 and then 2
    // again, so the last hand stays selected instead of wrapping to the first.
    ++m_tableSelectIndex;
    updateTableSelectHand();
}

void WindowUpdaterHud::prevHand()
{
    auto guard = lock();
    --m_tableSelectIndex;
    updateTableSelectHand();
}

void WindowUpdaterHud::selectHand()
{
    auto guard = lock();
    const int n = static_cast<int>(m_tableSelectHands.size());
    // With an empty list no index passes this test, so no request goes out and the groups are only
    // refreshed.
    if (m_tableSelectIndex >= 0 && m_tableSelectIndex < n)
    {
        const uint32_t hand = m_tableSelectHands[static_cast<size_t>(m_tableSelectIndex)];
        sendRequest(REQUEST_SELECT_HAND, [hand](HudCommand& request) { request.push(static_cast<unsigned int>(hand)); });
    }
    else
        updateTableSelectHand();
}

void WindowUpdaterHud::setGlobalMessage(const wxString& text)
{
    auto guard = lock();
    if (!text.empty())
    {
        m_messageText->setText(text);
        // The text is a child of the message group, so this shows the group with its background.
        // An empty message hides it the same way and leaves the old text in the item.
        showTableItem(ItemPointer(m_messageText));
    }
    else
        hideTableItem(ItemPointer(m_messageText));
}

void WindowUpdaterHud::setGlobalMessageColor(const wxColour& text, const wxColour& background)
{
    auto guard = lock();
    m_messageText->setColor(text, background);
    m_messageGroup->setColor(background);
}

void WindowUpdaterHud::refreshOnFileChange(const wxString& path)
{
    // Nothing reads the list: pictures that change on disk are reloaded by the bitmap
    // manager itself.
    std::lock_guard<std::mutex> guard(m_ownerCopyLock);
    // Each path is recorded once, with the modification time it had then; a later call for the
    // same path changes nothing. A file that does not exist is recorded without reading a time.
    for (const WatchedFile& file : m_watchedFiles)
    {
        if (file.path == path)
            return;
    }
    WatchedFile file;
    file.path = path;
    if (wxFileName::FileExists(path))
        wxFileName(path).GetTimes(nullptr, &file.modified, nullptr);
    m_watchedFiles.push_back(file);
}

SmartPointer<TableItemHudMenu> WindowUpdaterHud::getMenuItem() const
{
    auto guard = lock();
    return m_menuItem;
}

// Searches the owner copy, so a caller does not wait while a frame holds the overlay's lock. The
// list reflects the last syncOwnerCopy.
TableItemHud::List WindowUpdaterHud::getItemGroupsForSeat(int seat) const
{
    TableItemHud::List groups;
    std::lock_guard<std::mutex> guard(m_ownerCopyLock);
    for (const ItemPointer& item : m_ownerItems)
    {
        const TableItemHudGroup* group = asGroup(item);
        if (group && group->getSeat() == seat)
            groups.add(item);
    }
    return groups;
}

wxRect WindowUpdaterHud::getTableRect() const
{
    const std::unique_ptr<vnxWindowDescription> table = vnxWindowGetDict(m_tableWindowId);
    return vnxWindowRect(table.get());
}

// Puts the sub-code and this overlay's id in front, then lets the callback append its own values,
// so the order of its push calls is the order in which the receiver reads them. The callback runs
// before this returns and may capture locals by reference.
void WindowUpdaterHud::sendRequest(uint8_t sub, const std::function<void(HudCommand&)>& parameters)
{
    HudCommand request(HUD_CMD_WINDOW_UPDATER_REQUEST);
    request.push(static_cast<unsigned char>(sub));
    request.push(static_cast<unsigned int>(m_id));
    parameters(request);
    sm_signal_request.emit(request);
}

// ---- Owner lookup -----------------------------------------------------------------------

namespace
{
// Searches depth first by object identity: the entry itself, then a group's children, then the
// entry's popups, which may hold groups and popups of their own. A template because it walks both
// ItemList and TableItemHud::List. The nesting must not contain loops, as visited items are not
// remembered.
template <typename Range>
bool partOf(const Range& list, const TableItemHud* item)
{
    for (const TableItemHud::Pointer& entry : list)
    {
        if (!entry)
            continue;
        if (entry.get() == item)
            return true;
        if (const TableItemHudGroup* group = asGroup(entry))
        {
            if (partOf(group->getChildren(), item))
                return true;
        }
        for (const TableItemHud::List& popups : entry->getPopupGroups())
        {
            if (partOf(popups, item))
                return true;
        }
    }
    return false;
}
}

bool WindowUpdaterHud::isPartOf(const TableItemHud::List& list, const TableItemHud* item)
{
    return partOf(list, item);
}

// Works in three steps so that no lock is held during the search: copy the overlays, then copy
// each one's lists under its copy lock, then search the copies. An open popup's pages count as
// part of the overlay. Null if no overlay holds the item; queued and replaced overlays are no
// longer asked.
WindowUpdaterHud::Pointer WindowUpdaterHud::findOwnerOf(const TableItemHud* item)
{
    std::vector<Pointer> overlays;
    {
        std::lock_guard<std::mutex> guard(sm_owners_cs);
        for (const auto& entry : sm_owners)
            overlays.push_back(entry.second);
    }
    for (const Pointer& overlay : overlays)
    {
        ItemList items;
        SmartPointer<TableItemHudPopup> popup;
        {
            std::lock_guard<std::mutex> guard(overlay->m_ownerCopyLock);
            items = overlay->m_ownerItems;
            popup = overlay->m_ownerPopup;
        }
        if (partOf(items, item) || (popup && partOf(popup->getPages(), item)))
            return overlay;
    }
    return Pointer();
}

// ---- The frame --------------------------------------------------------------------------

void WindowUpdaterHud::gui_monitor()
{
    // Held for the whole frame, so creating, destroying or looking up an overlay from another
    // thread waits until the frame is done.
    std::lock_guard<std::recursive_mutex> guard(sm_updaters_cs);
    if (sm_updaters.empty() && sm_destroyed.empty())
        return;
    WindowCover::gui_monitor_pre();
    while (!sm_destroyed.empty())
    {
        Pointer overlay = sm_destroyed.front();
        logMessage(kComponent, wxString::Format("Destroying Wup: %p", static_cast<void*>(overlay.get())));
        {
            // The block ends before the local pointer does, so the overlay's lock is released
            // before the last reference, and the lock with it, can go away.
            auto overlayGuard = overlay->lock();
            overlay->gui_destroy();
        }
        sm_destroyed.erase(sm_destroyed.begin());
    }
    for (const auto& entry : sm_updaters)
    {
        const Pointer overlay = entry.second;
        overlay->gui_update();
    }
    WindowCover::gui_monitor_post();
}

// Turns the item's relative position into a rectangle in cover coordinates, centred on that
// position. With half sizes 400 and 300, no offset, position (0, -0.95) and size 100 x 20, left is
// 400 - 50 = 350 and top is 15 - 10 = 5. Painting and hit tests both use it, so they agree.
// onDragMove computes the inverse.
wxRect WindowUpdaterHud::itemRect(const TableItemHud& item) const
{
    const wxRealPoint position = item.getPosition();
    const wxSize size = item.getSize();
    const wxRealPoint half = m_cover ? m_cover->getHalfTableSize() : wxRealPoint();
    const wxPoint offset = m_cover ? m_cover->getTableOffset() : wxPoint();
    const int left = static_cast<int>((position.x + 1) * half.x) - size.x / 2 + offset.x;
    const int top = static_cast<int>((position.y + 1) * half.y) - size.y / 2 + offset.y;
    return wxRect(left, top, size.x, size.y);
}

scale_info WindowUpdaterHud::drawScale() const
{
    scale_info scale;
    // Without vector scaling, or without a cover to ask, the items get scale_info's default
    // values.
    if (HudOptions::vectorScaling() && m_cover)
    {
        scale.dpi = m_cover->getDPI();
        scale.scale = scale.font = scale.size = m_cover->getScale();
    }
    return scale;
}

bool WindowUpdaterHud::gui_update()
{
    // One lock from reading the messages to drawing, so commands from other threads land between
    // frames. Drawing comes last, so that what a mouse message changes is visible in the same
    // frame.
    auto guard = lock();
    if (!m_cover)
        return true;
    if (m_cover->gui_monitor())
        m_dirty = true;
    m_cover->gui_messages(m_messages);
    if (!m_messages.empty())
        gui_message();
    // Must come after the messages: onMouseMove lists the groups the pointer may have left, and
    // this call tells those that remain on the list.
    gui_post_message();

    // A text that is not empty means a tooltip is waiting or has had its turn. m_tooltipDue tells
    // which: a time while it waits, 0 afterwards.
    if (!m_tooltipText.empty())
    {
        const wxPoint mouse = WindowTransparent::getMousePosition();
        if (m_tooltipDue != 0)
        {
            if (vnxGetTime() >= m_tooltipDue)
            {
                m_tooltipDue = 0;
                const wxPoint at = m_cover->screenToCover(mouse);
                // The pointer may have gone elsewhere during the delay, so the tooltip appears
                // only if it is still over the item.
                if (m_tooltipItem && itemRect(*m_tooltipItem).Contains(at))
                {
                    m_cover->gui_tooltip_create(mouse, m_tooltipText);
                    m_tooltipShown = true;
                }
            }
        }
        else if (!m_hoverSeen && mouse != m_lastMouse)
        {
            // Reached when the pointer has moved and no mouse message of this frame found a
            // tooltip under it. Clearing the text matters as well: onMouseMove starts a new delay
            // only for a text that differs from this one.
            m_tooltipText.clear();
            m_tooltipShown = false;
            m_tooltipItem = ItemPointer();
            m_cover->gui_tooltip_destroy();
        }
        // Valid for one frame only: onMouseMove sets it during the message step above, and it is
        // cleared here for the next.
        m_hoverSeen = false;
        m_lastMouse = mouse;
    }

    if (m_dirty)
    {
        m_drawList.clear();
        for (const ItemPointer& item : m_items)
        {
            if (item && (item->getFlags() & TableItemHud::FLAG_TOP_LEVEL) && item->isShown())
                m_drawList.push_back(item);
        }
        if (!m_drawList.empty())
        {
            gui_draw(m_drawList);
            HandTimeline::mark("frame", wxString::Format("%u", m_tableWindowId));
        }
        // Drops the references, so that an item removed later is not kept alive by the list of an
        // earlier frame.
        m_drawList.clear();
        m_cover->gui_popup_refresh();
        m_dirty = false;
    }
    return true;
}

void WindowUpdaterHud::gui_draw(const ItemList& drawList)
{
    auto guard = lock();
    if (!m_cover)
        return;
    const wxRect cover = m_cover->getCoverRect();
    const double dpi = m_cover->getDPI();
    // The cover is measured in points, the frame in pixels: 800 points at a backing scale of 1.5
    // give 1200 pixels.
    const int width = wxRound(cover.width * dpi);
    const int height = wxRound(cover.height * dpi);
    // Straight into the window's pixel layout where the drawing library allows, else
    // into a bitmap the window converts.
    auto pixels = std::make_shared<FrameBuffer>();
    // A new buffer for every frame, because the window keeps the one it was given until the next
    // arrives and may still read from it.
    if (pixels->create(width, height))
    {
        if (wxGraphicsContext* gc = pixels->createContext())
        {
            paint(gc, drawList, dpi);
            // Deleted before the buffer is handed over, so that the drawing is finished when the
            // window reads the pixels.
            delete gc;
        }
        m_cover->gui_swap_buffer(std::shared_ptr<const FrameBuffer>(pixels));
        return;
    }
    wxBitmap frame;
    if (width > 0 && height > 0)
        frame.Create(width, height, 32);
    if (frame.IsOk())
    {
        frame.UseAlpha();
        wxMemoryDC dc(frame);
        wxGraphicsContext* gc = dc.IsOk() ? wxGraphicsContext::Create(dc) : nullptr;
        if (gc)
        {
            // A new bitmap's pixels are not promised to be clear.
            gc->SetCompositionMode(wxCOMPOSITION_CLEAR);
            gc->DrawRectangle(0, 0, width, height);
            gc->SetCompositionMode(wxCOMPOSITION_OVER);
            paint(gc, drawList, dpi);
            // The context draws through dc, so it has to go before the bitmap is taken out of dc,
            // and that in turn before the bitmap is handed to the window.
            delete gc;
        }
        dc.SelectObject(wxNullBitmap);
    }
    m_cover->gui_swap_buffer(frame);
}

void WindowUpdaterHud::paint(wxGraphicsContext* gc, const ItemList& drawList, double dpi)
{
    wxGraphicsMatrix matrix = gc->CreateMatrix(1, 0, 0, 1, 0, 0);
    matrix.Scale(dpi, dpi);
    // The items draw in points; this transform enlarges everything to the frame's pixels, so
    // itemRect needs no conversion here.
    gc->ConcatTransform(matrix);
    const scale_info scale = drawScale();
    // The first entries last: the menu icon on top, then the items added first.
    for (auto it = drawList.rbegin(); it != drawList.rend(); ++it)
    {
        const ItemPointer& item = *it;
        // Comes before itemRect, which centres the item by its size and would otherwise use the
        // size from an earlier frame.
        item->calculate(gc, scale);
        const wxRect rect = itemRect(*item);
        // Saved and restored around each item, otherwise the translations would add up and shift
        // every following item.
        gc->PushState();
        gc->Translate(rect.x, rect.y);
        item->draw(gc, scale, 1);
        gc->PopState();
    }
    gc->SetPen(wxNullPen);
    gc->SetBrush(wxNullBrush);
    gc->SetFont(wxNullGraphicsFont);
}

void WindowUpdaterHud::closePopup()
{
    // Without a popup nothing is touched. The methods here that call this already hold the
    // overlay's lock, as the change to m_popup and its copy requires.
    if (!m_popup)
        return;
    if (m_cover)
        m_cover->gui_popup_destroy();
    m_popup = SmartPointer<TableItemHudPopup>();
    syncOwnerCopy();
}

// Closes the popup first, while the cover that shows it still exists. The null cover left behind
// is the sign for other methods to do nothing: gui_update returns at once and a late
// WindowUpdaterCreator makes no windows. A second call only logs.
void WindowUpdaterHud::gui_destroy()
{
    auto guard = lock();
    closePopup();
    if (m_cover)
    {
        logMessage(kComponent, "destroying cover");
        m_cover->gui_destroy();
        delete m_cover;
        m_cover = nullptr;
    }
    else
        logMessage(kComponent, "cover is null");
}

// ---- Mouse ----------------------------------------------------------------------------

void WindowUpdaterHud::gui_message()
{
    auto guard = lock();
    for (const window_msg_t& message : m_messages)
    {
        switch (message.type)
        {
        case 1:
            onMouseMove(message);
            break;
        case 2:
            // A locked overlay lets items be dragged only while modifier bit 1 (Shift) is held.
            if (!m_locked || (message.modifiers & 1))
                onDragStart(message);
            // Remembered even when nothing is dragged: onMouseLButtonUp counts a release as a
            // click only at this same point.
            m_pressPoint = wxPoint(message.x, message.y);
            break;
        case 3:
            onMouseLButtonUp(message);
            break;
        case 4:
            onMouseLButtonDbl(message);
            break;
        case 5:
            onMouseRButtonDown(message);
            break;
        case 6:
            if (m_dragItem)
                onDragStop(message);
            break;
        default:
            break;
        }
    }
}

void WindowUpdaterHud::gui_post_message()
{
    auto guard = lock();
    // Once the pointer is outside the window no further move messages arrive, so a pointer that is
    // no longer where the last move saw it means that the hovered groups may have been left.
    if (!m_hoveredGroups.empty() && WindowTransparent::getMousePosition() != m_hoverMouse)
    {
        m_groupsToLeave.insert(m_groupsToLeave.end(), m_hoveredGroups.begin(), m_hoveredGroups.end());
        m_hoveredGroups.clear();
    }
    if (m_groupsToLeave.empty())
        return;
    for (const ItemPointer& item : m_groupsToLeave)
    {
        if (TableItemHudGroup* group = asGroup(item))
            group->onMouseLeave();
    }
    m_groupsToLeave.clear();
    // Set before the drawing step of gui_update, so the groups lose their hover look in this same
    // frame.
    m_dirty = true;
}

void WindowUpdaterHud::onMouseMove(const window_msg_t& message)
{
    auto guard = lock();
    if (m_dragItem)
    {
        // A tooltip would stay behind while its item moves away, so a drag closes it first.
        if (m_tooltipShown && m_cover)
            m_cover->gui_tooltip_destroy();
        m_tooltipShown = false;
        m_tooltipItem = ItemPointer();
        onDragMove(message);
        return;
    }
    // Asks for the pointer's present position, because the message may have waited since the last
    // frame. The message's own coordinates serve only when there is no cover to convert with.
    const wxPoint mouse = WindowTransparent::getMousePosition();
    const wxPoint at = m_cover ? m_cover->screenToCover(mouse) : wxPoint(message.x, message.y);
    // Every hovered group is first assumed to be left. The loop takes those still under the
    // pointer off the list again, and gui_post_message calls onMouseLeave on the rest.
    m_groupsToLeave.insert(m_groupsToLeave.end(), m_hoveredGroups.begin(), m_hoveredGroups.end());
    m_hoveredGroups.clear();
    m_hoverMouse = mouse;
    for (const ItemPointer& item : m_items)
    {
        if (!item || !item->isShown())
            continue;
        const wxRect rect = itemRect(*item);
        if (!rect.Contains(at))
            continue;
        if (TableItemHudGroup* group = asGroup(item))
        {
            // If nothing was removed, the group was not hovered before, so this is an entry. A
            // group hovered since the last move is found in the list and gets no second
            // onMouseEnter.
            const auto end = std::remove(m_groupsToLeave.begin(), m_groupsToLeave.end(), item);
            const bool entered = end == m_groupsToLeave.end();
            m_groupsToLeave.erase(end, m_groupsToLeave.end());
            if (entered)
            {
                group->onMouseEnter();
                m_dirty = true;
            }
            m_hoveredGroups.push_back(item);
        }
        // The first item with a tooltip ends the search; items without one let it go on to what
        // lies beneath them.
        const wxString text = item->getToolTip(at - rect.GetTopLeft(), nullptr);
        if (text.empty())
            continue;
        if (text != m_tooltipText)
        {
            if (m_tooltipShown)
            {
                if (m_cover)
                    m_cover->gui_tooltip_destroy();
                m_tooltipShown = false;
                m_tooltipItem = ItemPointer();
                // While a tooltip is open, the next item's text is due at once instead of after
                // the delay, so moving along a row of items shows their tooltips without a pause.
                m_tooltipDue = vnxGetTime();
            }
            else
                m_tooltipDue = vnxGetTime() + tooltipDelayMs;
            m_tooltipText = text;
            m_tooltipItem = item;
        }
        m_hoverSeen = true;
        break;
    }
}

void WindowUpdaterHud::onDragStart(const window_msg_t& message)
{
    auto guard = lock();
    const wxPoint at(message.x, message.y);
    for (const ItemPointer& item : m_items)
    {
        if (!item || !(item->getFlags() & TableItemHud::FLAG_DRAGGABLE) || !item->isShown())
            continue;
        const wxRect rect = itemRect(*item);
        if (rect.Contains(at))
        {
            m_dragItem = item;
            // Where inside the item it was grabbed. onDragMove subtracts this, so the item does
            // not jump to put its corner under the pointer.
            m_dragOffset = at - rect.GetTopLeft();
            return;
        }
    }
}

void WindowUpdaterHud::onDragMove(const window_msg_t& message)
{
    auto guard = lock();
    if (!m_dragItem || !m_cover)
        return;
    const wxSize size = m_dragItem->getSize();
    const wxRect cover = m_cover->getCoverRect();
    // This is the item's centre, kept within the cover, so at least part of the item stays in
    // reach. On a cover 800 wide, a centre at 830 becomes 800.
    const int cx = std::clamp(message.x - m_dragOffset.x + size.x / 2, 0, cover.width);
    const int cy = std::clamp(message.y - m_dragOffset.y + size.y / 2, 0, cover.height);
    const wxRealPoint half = m_cover->getHalfTableSize();
    const wxPoint offset = m_cover->getTableOffset();
    // The inverse of itemRect: with a half width of 400 and no offset, a centre at 600 gives 600 /
    // 400 - 1 = 0.5. The test avoids dividing by zero while the table has no size.
    if (half.x > 0 && half.y > 0)
        m_dragItem->setPosition(wxRealPoint((cx - offset.x) / half.x - 1, (cy - offset.y) / half.y - 1));
    m_dirty = true;
}

void WindowUpdaterHud::onDragStop(const window_msg_t&)
{
    auto guard = lock();
    const ItemPointer item = m_dragItem;
    // Cleared before the request goes out, so the drag is over whatever the receivers do. A press
    // and release without movement also comes here and sends the unchanged position.
    m_dragItem = ItemPointer();
    if (!item)
        return;
    const wxRealPoint position = item->getPosition();
    if (item == ItemPointer(m_menuItem))
        sendRequest(REQUEST_MENU_MOVED, [position](HudCommand& request) {
            request.push(position.x);
            request.push(position.y);
        });
    else
    {
        HudCommand request(HUD_CMD_ITEM_REQUEST);
        request.push(static_cast<unsigned char>(REQUEST_ITEM_MOVED));
        request.push(static_cast<unsigned int>(item->getId()));
        request.push(position.x);
        request.push(position.y);
        sm_signal_request.emit(request);
    }
}

WindowUpdaterHud::ItemPointer WindowUpdaterHud::itemAt(const wxPoint& point) const
{
    // From the front, the reverse of the painting order, so where items overlap the one on top is
    // found.
    for (const ItemPointer& item : m_items)
    {
        if (item && item->isShown() && itemRect(*item).Contains(point))
            return item;
    }
    return ItemPointer();
}

void WindowUpdaterHud::onMouseLButtonUp(const window_msg_t& message)
{
    auto guard = lock();
    if (m_dragItem)
        onDragStop(message);
    const wxPoint at(message.x, message.y);
    // A release with modifier bit 1, or away from the press point, is not a click: pressed at (50,
    // 40) and released at (51, 40) opens and closes nothing.
    if ((message.modifiers & 1) || at != m_pressPoint)
        return;
    // Any click closes the open popup, including one on an empty spot, and before the item can
    // open the next.
    closePopup();
    const ItemPointer item = itemAt(at);
    if (!item)
        return;
    const wxPoint relative = at - itemRect(*item).GetTopLeft();
    // True means that the item has dealt with the click itself, so no popup is looked for.
    if (item->onClick(this, relative, false))
        return;
    const TableItemHud::List popups = item->getPopups(relative);
    if (popups.isEmpty())
    {
        logMessage(kComponent, "No popup associated with item");
        return;
    }
    logMessage(kComponent, "Creating new Popup");
    if (const TableItemHudGroup* group = asGroup(item))
    {
        const wxString player = group->getPlayer();
        // Asks for the player's figures as the popup opens; the popup does not wait for an answer.
        sendRequest(REQUEST_POPUP_STATS, [&player](HudCommand& request) { request.push(player); });
    }
    m_popup = SmartPointer<TableItemHudPopup>(
        new TableItemHudPopup(m_cover ? m_cover->coverToScreen(at) : wxPoint(0, 0), popups));
    // Before the popup is shown, so that findOwnerOf can already trace the items on its pages to
    // this overlay.
    syncOwnerCopy();
    if (m_cover)
        m_cover->gui_popup_create(m_popup);
}

void WindowUpdaterHud::onMouseLButtonDbl(const window_msg_t& message)
{
    auto guard = lock();
    // Treated as a release first, which ends a drag and counts as a click; the popup that click
    // may have opened is closed again right after.
    onMouseLButtonUp(message);
    closePopup();
    const wxPoint at(message.x, message.y);
    // Iterates over a copy, since an item's onDoubleClick gets this overlay and may add or remove
    // items, which would invalidate the iteration. Every visible item under the point is told, not
    // only the top one.
    const ItemList items = m_items;
    for (const ItemPointer& item : items)
    {
        if (item && item->isShown() && itemRect(*item).Contains(at))
            item->onDoubleClick(this, at);
    }
}

void WindowUpdaterHud::onMouseRButtonDown(const window_msg_t& message)
{
    auto guard = lock();
    if (!m_locked)
    {
        // On an unlocked overlay this button drags too, and message type 6 ends that drag. The
        // item's menu is therefore offered only when the overlay is locked.
        onDragStart(message);
        return;
    }
    const wxPoint at(message.x, message.y);
    // Passes the point in cover coordinates, as for onDoubleClick, whereas onClick gets it
    // relative to the item's corner.
    if (const ItemPointer item = itemAt(at))
        item->onMenu(this, at);
}

// ---- State ------------------------------------------------------------------------------

bool WindowUpdaterHud::isEnabled() const
{
    auto guard = lock();
    return m_enabled;
}

bool WindowUpdaterHud::isLocked() const
{
    auto guard = lock();
    return m_locked;
}

bool WindowUpdaterHud::isMuckedCardsMode() const
{
    auto guard = lock();
    return m_muckedCardsMode;
}

wxString WindowUpdaterHud::getProfile() const
{
    auto guard = lock();
    // A deep copy, so the returned string shares no buffer with m_profile, which another thread
    // may replace once the lock is released.
    return m_profile.Clone();
}

int WindowUpdaterHud::getTableSelectIndex() const
{
    auto guard = lock();
    return m_tableSelectIndex;
}

std::vector<uint32_t> WindowUpdaterHud::getTableSelectHands() const
{
    auto guard = lock();
    return m_tableSelectHands;
}

WindowUpdaterHud::ItemList WindowUpdaterHud::getItems() const
{
    auto guard = lock();
    // Returns a copy of the list, so callers can iterate without the lock; the items themselves
    // are shared with the overlay.
    return m_items;
}

SmartPointer<TableItemHudGroup> WindowUpdaterHud::getMessageGroup() const
{
    // Takes no lock, as the pointer is set in the constructor and not reassigned by any method
    // here. Changing the group itself still needs the overlay's lock.
    return m_messageGroup;
}

SmartPointer<TableItemHudText> WindowUpdaterHud::getMessageText() const
{
    return m_messageText;
}

SmartPointer<TableItemHudPopup> WindowUpdaterHud::getPopup() const
{
    auto guard = lock();
    return m_popup;
}

WindowUpdaterHud::ItemPointer WindowUpdaterHud::getDragItem() const
{
    auto guard = lock();
    return m_dragItem;
}

wxString WindowUpdaterHud::getTooltipText() const
{
    auto guard = lock();
    return m_tooltipText.Clone();
}
