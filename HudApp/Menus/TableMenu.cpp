/*
 * Builds the two popup menus of a table item and carries out their choices. The constructors
 * decide which entries exist from the menu flags and the overlay's state at that moment. TableMenu
 * handlers change the overlay directly, send a request with its id, or do both; events of its
 * submenus reach the same handlers through the handler chain. TableMenuFlag instead listens to
 * signals of its tag submenus, opens or reuses the hand viewer, and leaves a pending tag on the
 * item.
 */
#include "HudApp/Menus/TableMenu.h"

#include <mutex>

#include "HudApp/Log.h"
#include "HudApp/Menus/vnHudTagMenu.h"
#include "HudApp/Overlay/WindowUpdaterHud.h"

namespace
{
const char* const kComponent = "TableMenu";

// The first parameter of each request. Most are followed by the overlay id alone; enable, profile
// and treat-as add one value more.
enum : uint8_t
{
    SUB_SAVE = 21,
    SUB_RESET = 22,
    SUB_RESELECT = 23,
    SUB_ENABLE = 24,
    SUB_PROFILE = 32,
    SUB_PROFILE_DEFAULT = 33,
    SUB_PROFILE_OTHERS = 34,
    SUB_REVIEW = 35,
    SUB_TREAT_AS = 36,
    SUB_SESSION_STATS = 37,
    SUB_LIFETIME_STATS = 38,
    SUB_RESET_STATS = 39,
    SUB_SHOW_CARDS = 40,
};

// Bits of the item's menu flags. Those named NO take entries away, FLAG_TABLE_SELECT swaps in a
// different, shorter menu, and the rest add entries.
constexpr uint32_t FLAG_REVIEW = 0x10;
constexpr uint32_t FLAG_TAGS = 0x20;
constexpr uint32_t FLAG_HISTORY = 0x40;
constexpr uint32_t FLAG_NO_ALL_STATS = 0x80;
constexpr uint32_t FLAG_TABLE_SELECT = 0x100;
constexpr uint32_t FLAG_RESELECT = 0x200;
constexpr uint32_t FLAG_NO_TAG_NEXT = 0x2000;

// Treat-as mask bit 0x2 is 10 max, each higher bit one seat fewer, 0x200 is 2 max.
constexpr int treatAsSizes = 9;
int treatAsSize(int index)
{
    return 10 - index;
}

// Guards the opener while it is swapped or copied. The opener is called after the lock is
// released.
std::mutex g_viewerLock;
TableMenuFlag::ViewerOpener& viewerOpener()
{
    static TableMenuFlag::ViewerOpener opener;
    return opener;
}

HudCommand request(uint8_t sub, uint32_t overlayId)
{
    HudCommand command(HUD_CMD_WINDOW_UPDATER_REQUEST);
    command.push(static_cast<unsigned char>(sub));
    command.push(static_cast<unsigned int>(overlayId));
    return command;
}
}

wxBEGIN_EVENT_TABLE(TableMenu, wxMenu)
    EVT_MENU(TableMenu::ID_LOCK, TableMenu::menuLock)
    EVT_MENU(TableMenu::ID_LOCK_SAVE, TableMenu::menuLockSave)
    EVT_MENU(TableMenu::ID_SAVE, TableMenu::menuSave)
    EVT_MENU(TableMenu::ID_RESET, TableMenu::menuReset)
    EVT_MENU(TableMenu::ID_RESELECT, TableMenu::menuReselect)
    EVT_MENU(TableMenu::ID_SHOW_CARDS, TableMenu::menuShowCards)
    EVT_MENU(TableMenu::ID_ENABLE, TableMenu::menuEnable)
    EVT_MENU(TableMenu::ID_SESSION_STATS, TableMenu::menuSessionStats)
    EVT_MENU(TableMenu::ID_LIFETIME_STATS, TableMenu::menuLifetimeStats)
    EVT_MENU(TableMenu::ID_RESET_STATS, TableMenu::menuResetStats)
    EVT_MENU(TableMenu::ID_PROF_DEFAULT, TableMenu::menuProfActDflt)
    EVT_MENU(TableMenu::ID_PROF_OTHERS, TableMenu::menuProfActOthers)
    EVT_MENU(TableMenu::ID_TREAT_AS_NORMAL, TableMenu::menuTreatAsNormal)
    EVT_MENU_RANGE(TableMenu::ID_TREAT_AS_FIRST, TableMenu::ID_TREAT_AS_LAST, TableMenu::menuTreatAs)
    EVT_MENU_RANGE(TableMenu::ID_PROFILE_FIRST, TableMenu::ID_PROFILE_LAST, TableMenu::menuChangeProfile)
wxEND_EVENT_TABLE()

TableMenu::TableMenu(WindowUpdaterHud* overlay, TableItemHudMenu* item, const wxString& profile,
                     const Array<wxString>& profiles, uint32_t treatAs, uint32_t menuFlags)
    : m_overlay(overlay),
      m_item(item),
      m_treatAs(treatAs),
      m_menuFlags(menuFlags),
      m_profile(profile),
      m_profiles(profiles)
{
    const bool locked = overlay && overlay->isLocked();
    // Without an overlay the table counts as shown and unlocked, so the full menu is built, though
    // send() then emits nothing.
    const bool shown = !overlay || overlay->isEnabled();
    const auto lockEntries = [&] {
        if (locked)
            Append(ID_LOCK, "Unlock Layout");
        else
        {
            Append(ID_LOCK, "Lock Layout");
            // A doubled ampersand shows as one; a single one would mark the next letter as the
            // shortcut, as in "&Treat as" below.
            Append(ID_LOCK_SAVE, "Lock && Save Layout");
        }
    };
    // Tested before the hidden state, because this menu keeps its layout entries even while the
    // overlay is hidden.
    if (menuFlags & FLAG_TABLE_SELECT)
    {
        Append(ID_ENABLE, shown ? "Hide Table Select" : "Show Table Select");
        Append(ID_SAVE, "Save Layout");
        lockEntries();
        return;
    }
    // A hidden HUD offers nothing but the way to bring it back.
    if (!shown)
    {
        Append(ID_ENABLE, "Show HUD on this Table");
        return;
    }
    lockEntries();
    AppendSeparator();
    if (!(menuFlags & FLAG_NO_ALL_STATS))
    {
        Append(ID_SESSION_STATS, "Set All to Table Session Stats");
        Append(ID_LIFETIME_STATS, "Set All to Lifetime Stats");
        Append(ID_RESET_STATS, "Reset All Session Stats");
        AppendSeparator();
    }
    Append(ID_SAVE, "Save Layout");
    Append(ID_RESET, "Reset");
    if (menuFlags & FLAG_RESELECT)
        Append(ID_RESELECT, "Reselect Table");
    AppendCheckItem(ID_SHOW_CARDS, "Configure Mucked Cards");
    Check(ID_SHOW_CARDS, overlay && overlay->isMuckedCardsMode());
    // With fewer than two profiles there is nothing to switch to, so the whole submenu is left
    // out, including its two "Set" and "Apply" entries.
    if (profiles.getCount() >= 2)
    {
        AppendSeparator();
        auto* change = new wxMenu;
        const int count = std::min(profiles.getCount(), maxProfiles);
        for (int i = 0; i < count; ++i)
        {
            // The offset from ID_PROFILE_FIRST is the index into the profile list, and
            // menuChangeProfile relies on that to find the name.
            change->AppendCheckItem(ID_PROFILE_FIRST + i, profiles[i]);
            change->Check(ID_PROFILE_FIRST + i, profiles[i] == profile);
        }
        change->AppendSeparator();
        change->Append(ID_PROF_DEFAULT, "Set Profile as Default for this Table Type");
        change->Append(ID_PROF_OTHERS, "Apply Profile to Open Tables of this Type");
        // From here on the submenu belongs to this menu and is deleted with it.
        AppendSubMenu(change, "Change Profile");
        chain(change);
    }
    if (treatAs != 0)
    {
        AppendSeparator();
        auto* sizes = new wxMenu;
        for (int i = 0; i < treatAsSizes; ++i)
        {
            // Entry ids follow the bit, not the position in the menu. A mask of 0x12 has the bits
            // for i = 0 and i = 3, giving "Treat as 10 max" and "Treat as 7 max", and the second
            // keeps id ID_TREAT_AS_FIRST + 3 so that menuTreatAs finds the right size.
            if (treatAs & (0x2u << i))
                sizes->Append(ID_TREAT_AS_FIRST + i, wxString::Format("Treat as %d max", treatAsSize(i)));
        }
        sizes->AppendSeparator();
        sizes->Append(ID_TREAT_AS_NORMAL, "Treat as Normal");
        AppendSubMenu(sizes, "&Treat as");
        chain(sizes);
    }
    AppendSeparator();
    Append(ID_ENABLE, "Hide HUD on this Table");
    AppendSeparator();
    // The toolkit refuses an entry without a label.
    Append(ID_PROFILE_NAME, profile.empty() ? wxString(" ") : profile);
}

// Undoes chain() while the object is still whole: the base class deletes the submenus only after
// this body, when the TableMenu part is already gone.
TableMenu::~TableMenu()
{
    // The submenus go with this menu; they must not point back at it meanwhile.
    for (wxMenu* submenu : m_submenus)
        submenu->SetNextHandler(nullptr);
    SetPreviousHandler(nullptr);
}

// Makes events that the submenu does not handle continue to this menu's event table. The back link
// can name just one handler, so with two submenus it points at the one chained last; m_submenus
// holds them all for the destructor.
void TableMenu::chain(wxMenu* submenu)
{
    submenu->SetNextHandler(this);
    SetPreviousHandler(submenu);
    m_submenus.push_back(submenu);
}

// Emits a request for this overlay, or nothing without one. The optional function adds parameters
// behind the sub-command and the id. It runs before send() returns, which is why callers may
// capture locals by reference.
void TableMenu::send(uint8_t sub, const std::function<void(HudCommand&)>& extra)
{
    if (!m_overlay)
        return;
    HudCommand command = request(sub, m_overlay->getId());
    if (extra)
        extra(command);
    TableItemHud::sm_signal_request.emit(command);
}

// Changes the overlay only; no request is sent, so the new lock state is not saved by this entry.
void TableMenu::menuLock(wxCommandEvent&)
{
    if (m_overlay)
        m_overlay->setLocked(!m_overlay->isLocked());
}

void TableMenu::menuLockSave(wxCommandEvent& event)
{
    // The lock comes before the request, so the overlay is already in its new state when the save
    // is handled. The entry exists only in menus built for an unlocked layout.
    menuLock(event);
    logMessage(kComponent, "menuSave");
    send(SUB_SAVE);
}

void TableMenu::menuSave(wxCommandEvent&)
{
    logMessage(kComponent, "menuSave");
    send(SUB_SAVE);
}

void TableMenu::menuReset(wxCommandEvent&)
{
    send(SUB_RESET);
}

void TableMenu::menuReselect(wxCommandEvent&)
{
    send(SUB_RESELECT);
}

void TableMenu::menuShowCards(wxCommandEvent&)
{
    send(SUB_SHOW_CARDS);
}

void TableMenu::menuEnable(wxCommandEvent&)
{
    if (!m_overlay)
        return;
    const bool enable = !m_overlay->isEnabled();
    m_overlay->setEnabled(enable);
    // The table-select overlay is switched right here and nobody is told; for a HUD overlay the
    // new state goes out as well.
    if (!(m_menuFlags & FLAG_TABLE_SELECT))
        send(SUB_ENABLE, [&](HudCommand& c) { c.push(enable); });
    logMessage(kComponent, wxString::Format("menuEnable: %s", enable ? "ENABLE" : "DISABLE"));
}

void TableMenu::menuSessionStats(wxCommandEvent&)
{
    logMessage(kComponent, "Session Stats");
    send(SUB_SESSION_STATS);
}

void TableMenu::menuLifetimeStats(wxCommandEvent&)
{
    logMessage(kComponent, "Lifetime Stats");
    send(SUB_LIFETIME_STATS);
}

void TableMenu::menuResetStats(wxCommandEvent&)
{
    logMessage(kComponent, "Reset Stats");
    send(SUB_RESET_STATS);
}

void TableMenu::menuChangeProfile(wxCommandEvent& event)
{
    const int index = event.GetId() - ID_PROFILE_FIRST;
    // The bound id range is fixed, while the profile list may be shorter, so the index is checked
    // before use.
    if (index < 0 || index >= m_profiles.getCount())
        return;
    const wxString name = m_profiles[index];
    // The profile is sent by name, so the receiver does not depend on the order of this menu's
    // list.
    send(SUB_PROFILE, [&](HudCommand& c) { c.push(name); });
    logMessage(kComponent, wxString::Format("changingProfile: %s", name));
}

void TableMenu::menuProfActDflt(wxCommandEvent&)
{
    logMessage(kComponent, "Making current profile the default");
    send(SUB_PROFILE_DEFAULT);
}

void TableMenu::menuProfActOthers(wxCommandEvent&)
{
    logMessage(kComponent, "Making current profile active on all other tables of this type");
    send(SUB_PROFILE_OTHERS);
}

void TableMenu::menuTreatAs(wxCommandEvent& event)
{
    const int index = event.GetId() - ID_TREAT_AS_FIRST;
    // The size is sent, not the index: the fifth id has index 4 and sends 6.
    send(SUB_TREAT_AS, [&](HudCommand& c) { c.push(static_cast<unsigned int>(treatAsSize(index))); });
}

void TableMenu::menuTreatAsNormal(wxCommandEvent&)
{
    // Zero means no forced size. It cannot collide with a sized entry, as those send 2 to 10.
    send(SUB_TREAT_AS, [](HudCommand& c) { c.push(0u); });
}

wxBEGIN_EVENT_TABLE(TableMenuFlag, wxMenu)
    EVT_MENU(TableMenuFlag::ID_HISTORY, TableMenuFlag::menuHistory)
    EVT_MENU(TableMenuFlag::ID_REVIEW, TableMenuFlag::menuReview)
wxEND_EVENT_TABLE()

TableMenuFlag::ViewerOpener TableMenuFlag::setViewerOpener(ViewerOpener opener)
{
    std::lock_guard<std::mutex> guard(g_viewerLock);
    // After the swap the parameter holds the previous opener. Returning it lets the caller put it
    // back later.
    std::swap(opener, viewerOpener());
    return opener;
}

// Adds up to three groups: history, last hand and tag submenus. The later groups put a separator
// first only if something is already there, so the menu does not begin with one.
TableMenuFlag::TableMenuFlag(WindowUpdaterHud* overlay, TableItemHudMenu* item, uint32_t menuFlags,
                             const std::vector<TableItemHudMenu::HandRecord>& recentHands,
                             const std::vector<wxString>& histories)
    : m_overlay(overlay),
      m_item(item),
      m_recentHands(recentHands),
      m_histories(histories)
{
    const uint32_t overlayId = overlay ? overlay->getId() : 0;
    if (menuFlags & FLAG_HISTORY)
        Append(ID_HISTORY, "Hand History Viewer");
    if (menuFlags & FLAG_REVIEW)
    {
        if (GetMenuItemCount() > 0)
            AppendSeparator();
        Append(ID_REVIEW, "Display Last Hand");
    }
    if (!(menuFlags & FLAG_TAGS))
        return;
    if (GetMenuItemCount() > 0)
        AppendSeparator();
    // Connects a tag submenu to this menu before attaching it. Every submenu can ask for the
    // history; only the one for the hand in progress also reports its tag here. The slots hold a
    // pointer to this menu, so they are collected in m_slots for the destructor to disconnect.
    const auto add = [&](vnHudTagMenu* tags, const wxString& label, bool tagNext) {
        m_slots.addSlot(tags->sigHistory.connect(new Slot_1_MemFunc<TableMenuFlag, const wxString&>(
            &tags->sigHistory, this, &TableMenuFlag::showHistory)));
        if (tagNext)
            m_slots.addSlot(tags->sigTag.connect(new Slot_1_MemFunc<TableMenuFlag, const wxString&>(
                &tags->sigTag, this, &TableMenuFlag::tagNextHand)));
        tags->setMainMenu(this);
        AppendSubMenu(tags, label);
    };
    if (!(menuFlags & FLAG_NO_TAG_NEXT))
        add(new vnHudTagMenu(overlayId, 'H', vnHudTagMenu::tagNextHand, false), "Tag Hand In Progress", true);
    // Walks the records backwards, so the last one in the list comes first in the menu. A record
    // without a summary is labelled by its number, such as "#123".
    for (auto record = m_recentHands.rbegin(); record != m_recentHands.rend(); ++record)
        add(new vnHudTagMenu(overlayId, 'H', record->handNumber, true),
            record->summary.empty() ? "#" + record->handNumber : record->summary, false);
}

TableMenuFlag::~TableMenuFlag()
{
    // Must come first: the slots refer to signals inside the tag submenus, which the base class
    // deletes after this body.
    m_slots.disconnectAll();
    // The tag menus chained behind this one go with it.
    SetNextHandler(nullptr);
}

void TableMenuFlag::menuHistory(wxCommandEvent&)
{
    // This entry is not tied to a hand, so an empty number is passed on to the viewer.
    showHistory(wxString());
}

void TableMenuFlag::menuReview(wxCommandEvent&)
{
    if (!m_overlay)
        return;
    TableItemHud::sm_signal_request.emit(request(SUB_REVIEW, m_overlay->getId()));
}

// Shows a hand in the item's viewer. The window is remembered by the item rather than by this
// menu, so a later menu finds and reuses it instead of opening a second one.
void TableMenuFlag::showHistory(const wxString& handNumber)
{
    if (!m_item)
        return;
    const wxRect table = m_overlay ? m_overlay->getTableRect() : wxRect();
    TableItemHudMenu::HandViewer* viewer = m_item->getShowHandWindow();
    if (viewer)
    {
        // The table may have moved or changed size since the viewer was opened, so it gets the
        // current rectangle before it is raised.
        viewer->setParentSize(table);
        viewer->raise();
    }
    else if (!m_histories.empty())
    {
        // Copied out under the lock and called without it: the mutex is not recursive, so an
        // opener that itself called setViewerOpener would otherwise deadlock.
        ViewerOpener open;
        {
            std::lock_guard<std::mutex> guard(g_viewerLock);
            open = viewerOpener();
        }
        // With no opener installed the result is null; the item is then given null and the hand is
        // not shown.
        viewer = open ? open(m_histories, m_item, table) : nullptr;
        m_item->setShowHandWindow(viewer);
    }
    else
        logMessage("FlagMenu", "Unable to launch hand window due to no histories passed in");
    if (viewer)
        viewer->showHand(handNumber);
}

// Leaves the tag on the item and sends nothing itself; without an item the choice is only logged.
void TableMenuFlag::tagNextHand(const wxString& tag)
{
    logMessage("TableMenuFlag", "Tagging Next Hand with '" + tag + "'");
    if (m_item)
        m_item->setPendingTag(tag);
}

// Creates the flag menu or the table menu from the item's current values, or returns null without
// an item. The overlay may be null: the table menu then gets an empty profile list and so has no
// "Change Profile" submenu.
wxMenu* makeTableMenu(WindowUpdaterHud* overlay, TableItemHudMenu* item, bool flagMenu)
{
    if (!item)
        return nullptr;
    if (flagMenu)
        return new TableMenuFlag(overlay, item, item->getMenuFlags(), item->getRecentHands(), item->getHistories());
    return new TableMenu(overlay, item, item->getProfile(), overlay ? overlay->getProfiles() : Array<wxString>(),
                         item->getTreatAs(), item->getMenuFlags());
}
