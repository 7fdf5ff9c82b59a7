// The HUD's popup menus as the program installs them: the table and flag menus of a
// table's menu icon, the group and filter menus of a player's panel, and the tag menus,
// with the entries each state gives and the request of each choice read back from the
// request pipe as the main program reads it. The menus are driven by their command
// events: a GTK popup would wait for the user.

#include <gtest/gtest.h>

#include <thread>

#include <wx/clipbrd.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/menu.h>

#include "../OverlayTestSupport.h"
#include "HudApp/Items/TableItemHudGroup.h"
#include "HudApp/Items/TableItemHudMenu.h"
#include "HudApp/Menus/GroupMenu.h"
#include "HudApp/Menus/HudFilterManager.h"
#include "HudApp/Menus/HudTagManager.h"
#include "HudApp/Menus/TableMenu.h"
#include "HudApp/Menus/vnHudTagMenu.h"
#include "HudApp/Overlay/WindowUpdaterHud.h"
#include "HudApp/Settings/Options.h"
#include "HudAppTestSupport.h"
#include "HudRequestPipe.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

using namespace OverlayTest;

namespace
{
// The overlay id most of these tests use. It comes back as parameter 1 of the requests, and
// TearDown addresses the same id.
constexpr uint32_t kOverlay = 9;

// "-" for a separator, "label >" for a submenu.
std::vector<wxString> labels(const wxMenu& menu)
{
    // Labels are taken raw, with their ampersands, so expectations spell "&Treat as" and "Lock &&
    // Save Layout".
    std::vector<wxString> got;
    for (const wxMenuItem* item : menu.GetMenuItems())
    {
        if (item->IsSeparator())
            got.push_back("-");
        else
            got.push_back(item->GetItemLabel() + (item->IsSubMenu() ? " >" : ""));
    }
    return got;
}

// Looks at the direct entries only and compares the raw label exactly. The result still belongs to
// the menu and is null when there is no such submenu.
wxMenu* submenu(const wxMenu& menu, const wxString& label)
{
    for (const wxMenuItem* item : menu.GetMenuItems())
    {
        if (item->IsSubMenu() && item->GetItemLabel() == label)
            return item->GetSubMenu();
    }
    return nullptr;
}

// The event is handled before this returns, so a request it causes can be read right after. It
// carries just an id, so no entry with that id has to be in the menu.
void choose(wxMenu& menu, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(&menu);
    menu.ProcessEvent(event);
}

// Mark 59, the number of tags, then a name and an image for each. {"Bluff"} becomes 59, 1,
// "Bluff", "tag_yellow.png"; an empty list ends after the 0.
HudCommand tagList(const std::vector<const char*>& names)
{
    HudCommand command(HUD_CMD_TAGS);
    command.push(static_cast<unsigned char>(59));
    command.push(static_cast<int>(names.size()));
    for (const char* name : names)
    {
        command.push(wxString(name));
        command.push(wxString("tag_yellow.png"));
    }
    return command;
}

// Mark 60, one filter, its name, the number of its options and their names: filterList(2) becomes
// 60, 1, "Stakes", 2, "opt0", "opt1".
HudCommand filterList(int options)
{
    HudCommand command(HUD_CMD_FILTERS);
    command.push(static_cast<unsigned char>(60));
    command.push(1);
    command.push(wxString("Stakes"));
    command.push(options);
    for (int k = 0; k < options; ++k)
        command.push(wxString::Format("opt%d", k));
    return command;
}

// Holds what a menu test needs: a table window, an overlay on it, the menu factories and the far
// end of the request pipe. A test builds or fetches a menu, sends it a choice and reads the
// resulting requests with sent().
class GuiHudMenus : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        TableItemHud::startup();
        Options::setConfigFile(m_config.path() + "/Velvane4.cfg");
        // The tag manager is one object for the whole process, so tags and hands of an earlier
        // test are cleared here and again in TearDown.
        HudTagManager::inst().reset();
        m_pipe = std::make_unique<HudAppTest::RequestPipe>();
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(m_pipe->ok());
        // The factories the program installed, taken out so that a click pops nothing up.
        m_tableFactory = TableItemHudMenu::setMenuFactory(nullptr);
        m_groupFactory = TableItemHudGroup::setMenuFactory(nullptr);
        // The setter returns the factory it replaces, so passing null and then putting the old one
        // back leaves it installed while the fixture keeps a copy.
        TableItemHudMenu::setMenuFactory(m_tableFactory);
        TableItemHudGroup::setMenuFactory(m_groupFactory);
    }
    void TearDown() override
    {
        // The overlay's command and the monitor pass that follows run while the request pipe and
        // the item table still exist; both go away afterwards.
        WindowUpdaterHud::command(overlayCommand(1, kOverlay));
        WindowUpdaterHud::gui_monitor();
        m_pipe.reset();
        WindowUpdaterHud::shutdown();
        TableItemHud::shutdown();
        HudTagManager::inst().reset();
        Options::setConfigFile(wxString());
    }

    // Every call uses the same id and the same table window, so a second call within a test sets
    // up that overlay anew with other profiles or flags. The window is made on the first call, and
    // its 800 by 600 matches the size in the command.
    WindowUpdaterHud::Pointer overlay(const wxString& profiles = "Default|Other", uint32_t menuFlags = 0)
    {
        if (!m_table)
            m_table = std::make_unique<XTable>(wxRect(100, 100, 800, 600));
        WindowUpdaterHud::command(createOverlay(kOverlay, m_table->id(), profiles, 800, 600, menuFlags));
        return WindowUpdaterHud::getWup(kOverlay);
    }
    std::unique_ptr<wxMenu> tableMenu(const WindowUpdaterHud::Pointer& o, bool flag)
    {
        // Calls the fixture's copy of the factory, so it works even while a test has another one
        // installed. The caller owns the menu.
        return std::unique_ptr<wxMenu>(m_tableFactory(o.get(), o->getMenuItem().get(), flag));
    }
    // The requests written since the last look, each as (sub-command, overlay id).
    std::vector<HudCommand> sent() { return m_pipe->read(); }

    // Members are destroyed in reverse order, so the settings folder, declared first, is removed
    // last.
    TestSupport::TempDir m_config;
    std::unique_ptr<HudAppTest::RequestPipe> m_pipe;
    std::unique_ptr<XTable> m_table;
    TableItemHudMenu::MenuFactory m_tableFactory;
    TableItemHudGroup::MenuFactory m_groupFactory;
};
}

TEST_F(GuiHudMenus, TheTableMenuOffersTheEntriesOfItsFlagsAndState)
{
    const auto o = overlay();
    ASSERT_TRUE(m_tableFactory) << "installed at start";
    using L = std::vector<wxString>;
    // Each row gives flags, a treat-as mask and the overlay's state, with the complete menu
    // expected. Hiding wins over the rest: the hidden row has a mask of 0x3FE and still gets a
    // single entry. A flag of 0x100 gives the short Table Select menu instead.
    const struct
    {
        const char* name;
        uint32_t flags;
        uint32_t treatAs;
        bool locked;
        bool shown;
        L entries;
    } rows[] = {
        {"plain", 0, 0, false, true,
         {"Lock Layout", "Lock && Save Layout", "-", "Set All to Table Session Stats", "Set All to Lifetime Stats",
          "Reset All Session Stats", "-", "Save Layout", "Reset", "Configure Mucked Cards", "-", "Change Profile >",
          "-", "Hide HUD on this Table", "-", "Default"}},
        {"locked, no all-stats, reselect, treat-as 0x1", 0x280, 0x1, true, true,
         {"Unlock Layout", "-", "Save Layout", "Reset", "Reselect Table", "Configure Mucked Cards", "-",
          "Change Profile >", "-", "&Treat as >", "-", "Hide HUD on this Table", "-", "Default"}},
        {"hidden", 0, 0x3FE, false, false, {"Show HUD on this Table"}},
        {"table select shown", 0x100, 0, false, true,
         {"Hide Table Select", "Save Layout", "Lock Layout", "Lock && Save Layout"}},
        {"table select hidden, locked", 0x100, 0, true, false, {"Show Table Select", "Save Layout", "Unlock Layout"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The state is set first because the entries are compared as the constructor built them.
        o->setLocked(row.locked);
        o->setEnabled(row.shown);
        TableMenu menu(o.get(), o->getMenuItem().get(), "Default", o->getProfiles(), row.treatAs, row.flags);
        EXPECT_EQ(row.entries, labels(menu));
        // Of the rows only the second has this submenu. Its mask 0x1 adds no table size, so
        // nothing stands before the separator.
        if (wxMenu* sizes = submenu(menu, "&Treat as"))
        {
            EXPECT_EQ((L{"-", "Treat as Normal"}), labels(*sizes));
        }
    }
    // The last row left the overlay locked and hidden, and a hidden one would give a single entry.
    o->setLocked(false);
    o->setEnabled(true);
    // 0x3FF has ten bits set and gives nine sizes, 10 max down to 2 max; the lowest bit alone gave
    // none above.
    TableMenu all(o.get(), o->getMenuItem().get(), "Default", o->getProfiles(), 0x3FF, 0);
    EXPECT_EQ((L{"Treat as 10 max", "Treat as 9 max", "Treat as 8 max", "Treat as 7 max", "Treat as 6 max",
                 "Treat as 5 max", "Treat as 4 max", "Treat as 3 max", "Treat as 2 max", "-", "Treat as Normal"}),
              labels(*submenu(all, "&Treat as")));
}

TEST_F(GuiHudMenus, ChangeProfileListsThirtyNamesAndMarksTheExactOne)
{
    wxString names = "default";
    for (int i = 1; i < 31; ++i)
        names += wxString::Format("|P%d", i);
    // The list is "default", P1 to P30, with P5 turned into "Default". P15 and P25 do not contain
    // "P5", so one name changes and 31 remain.
    names.Replace("P5", "Default");
    const auto o = overlay(names);
    const Array<wxString> profiles = o->getProfiles();
    ASSERT_EQ(31, profiles.getCount());
    TableMenu menu(o.get(), o->getMenuItem().get(), "Default", profiles, 0, 0);
    wxMenu* change = submenu(menu, "Change Profile");
    ASSERT_NE(nullptr, change);
    const auto entries = change->GetMenuItems();
    int checks = 0;
    std::vector<wxString> marked;
    for (const wxMenuItem* item : entries)
    {
        // Only entries that can carry a check mark count, so separators and plain commands do not
        // disturb the number. 31 names give 30 such entries.
        if (item->IsCheckable())
        {
            ++checks;
            if (item->IsChecked())
                marked.push_back(item->GetItemLabel());
        }
    }
    EXPECT_EQ(30, checks);
    EXPECT_EQ(std::vector<wxString>{"Default"}, marked) << "\"default\" differs in case";

    // With a single profile there is nothing to change to, and the submenu is left out.
    Array<wxString> one;
    one.add("Default");
    TableMenu single(o.get(), o->getMenuItem().get(), "Default", one, 0, 0);
    EXPECT_EQ(nullptr, submenu(single, "Change Profile"));
}

TEST_F(GuiHudMenus, EveryTableMenuChoiceSendsItsRequest)
{
    const auto o = overlay("Default|Other|Third");
    o->setLocked(false);
    auto menu = tableMenu(o, false);
    ASSERT_NE(nullptr, menu);
    wxMenu* change = submenu(*menu, "Change Profile");
    ASSERT_NE(nullptr, change);
    HudAppTest::LogWatch log;
    // The rows run in order on one overlay and their effects add up: "lock and save" locks it,
    // "hide" hides it, and "lock" near the end unlocks it again. A sub of -1 means that no request
    // may be sent. Ids count from the first of their range: profile 0 + 2 is "Third", and treat-as
    // 10 - 4 is 6.
    const struct
    {
        const char* name;
        wxMenu* in;
        int id;
        int sub;
        std::function<void(const HudCommand&)> extra;
    } rows[] = {
        {"lock and save", menu.get(), TableMenu::ID_LOCK_SAVE, 21, {}},
        {"save", menu.get(), TableMenu::ID_SAVE, 21, {}},
        {"reset", menu.get(), TableMenu::ID_RESET, 22, {}},
        {"reselect", menu.get(), TableMenu::ID_RESELECT, 23, {}},
        {"hide", menu.get(), TableMenu::ID_ENABLE, 24, [](const HudCommand& c) { EXPECT_FALSE(c.param_bool(2)); }},
        {"profile", change, TableMenu::ID_PROFILE_FIRST + 2, 32,
         [](const HudCommand& c) { EXPECT_EQ("Third", c.param_string(2)); }},
        {"default", change, TableMenu::ID_PROF_DEFAULT, 33, {}},
        {"others", change, TableMenu::ID_PROF_OTHERS, 34, {}},
        {"treat as 6", menu.get(), TableMenu::ID_TREAT_AS_FIRST + 4, 36,
         [](const HudCommand& c) { EXPECT_EQ(6u, c.param_uint32(2)); }},
        {"treat as normal", menu.get(), TableMenu::ID_TREAT_AS_NORMAL, 36,
         [](const HudCommand& c) { EXPECT_EQ(0u, c.param_uint32(2)); }},
        {"session", menu.get(), TableMenu::ID_SESSION_STATS, 37, {}},
        {"lifetime", menu.get(), TableMenu::ID_LIFETIME_STATS, 38, {}},
        {"reset stats", menu.get(), TableMenu::ID_RESET_STATS, 39, {}},
        {"mucked cards", menu.get(), TableMenu::ID_SHOW_CARDS, 40, {}},
        {"lock", menu.get(), TableMenu::ID_LOCK, -1, {}},
        {"profile name", menu.get(), TableMenu::ID_PROFILE_NAME, -1, {}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        choose(*row.in, row.id);
        // Reading empties the pipe, so each row sees the requests of its own choice only.
        const std::vector<HudCommand> got = sent();
        if (row.sub < 0)
        {
            EXPECT_TRUE(got.empty());
            continue;
        }
        ASSERT_EQ(1u, got.size());
        EXPECT_EQ(HUD_CMD_WINDOW_UPDATER_REQUEST, got[0].type());
        EXPECT_EQ(row.sub, got[0].param_uint8(0));
        EXPECT_EQ(kOverlay, got[0].param_uint32(1));
        // Rows without a parameter to check leave the function empty, and calling an empty
        // std::function throws.
        if (row.extra)
            row.extra(got[0]);
        if (row.id == TableMenu::ID_LOCK_SAVE)
        {
            EXPECT_TRUE(o->isLocked());
        }
    }
    EXPECT_FALSE(o->isEnabled()) << "hidden locally too";
    EXPECT_FALSE(o->isLocked()) << "lock and save, then lock: toggled twice";
    EXPECT_TRUE(log.contains("TableMenu", "menuSave"));
    EXPECT_TRUE(log.contains("TableMenu", "menuEnable: DISABLE"));
    EXPECT_TRUE(log.contains("TableMenu", "changingProfile: Third"));

    // The same overlay id, now as a Table Select window. It is hidden first so that the choice has
    // to show it again.
    const auto select = overlay("Default", WindowUpdaterHud::tableSelectFlag);
    select->setEnabled(false);
    TableMenu shortMenu(select.get(), select->getMenuItem().get(), "Default", select->getProfiles(), 0,
                        WindowUpdaterHud::tableSelectFlag);
    choose(shortMenu, TableMenu::ID_ENABLE);
    EXPECT_TRUE(select->isEnabled());
    EXPECT_TRUE(sent().empty()) << "a Table Select window tells the main program nothing";
    EXPECT_TRUE(log.contains("TableMenu", "menuEnable: ENABLE"));
}

TEST_F(GuiHudMenus, TheFlagMenuTagsHandsAndTheNextHandOnce)
{
    const auto o = overlay("Default", 0x70);
    HudTagManager::inst().command(tagList({"For Review", "Bluff"}));
    TableItemHudMenu& item = *o->getMenuItem();
    using L = std::vector<wxString>;
    {
        // The braces end both menus before the popup further down is built, whose tag ids are
        // expected to start at firstTagId.
        TableMenuFlag empty(o.get(), &item, 0x2060, {}, {});
        EXPECT_EQ((L{"Hand History Viewer", "-"}), labels(empty));
        TableMenuFlag none(o.get(), &item, 0x80, {}, {});
        EXPECT_TRUE(labels(none).empty());
    }
    // Six hands, 101 to 106, of which five are kept. Just the last has own cards, so its summary
    // alone starts with a bracket; the winner text holds the quoted name, the amount and the shown
    // cards, split by colons.
    for (int i = 1; i <= 6; ++i)
        item.hand(wxString::Format("10%d", i), "", i == 6 ? "Ah Kd" : "", "\"Bob\":$5.00:Qs Qh", "history");
    EXPECT_EQ(5u, item.getRecentHands().size());
    EXPECT_EQ("102", item.getRecentHands().front().handNumber) << "the sixth dropped the first";
    EXPECT_EQ("[Ah Kd] Bob won $5.00 with Qs Qh", item.getRecentHands().back().summary);

    auto menu = tableMenu(o, true);
    ASSERT_NE(nullptr, menu);
    const L entries = labels(*menu);
    // Ten entries: the viewer, a separator, the last hand, a separator, the tag submenu for the
    // hand in progress, and five hands.
    ASSERT_EQ(10u, entries.size());
    EXPECT_EQ((L{"Hand History Viewer", "-", "Display Last Hand", "-", "Tag Hand In Progress >",
                 "[Ah Kd] Bob won $5.00 with Qs Qh >"}),
              L(entries.begin(), entries.begin() + 6))
        << "newest hand first";
    // The casts are unchecked and rely on the factory filling these places with tag menus. A label
    // that is not found stays null through the cast and is caught by the asserts.
    auto* next = static_cast<vnHudTagMenu*>(submenu(*menu, "Tag Hand In Progress"));
    auto* newest = static_cast<vnHudTagMenu*>(submenu(*menu, "[Ah Kd] Bob won $5.00 with Qs Qh"));
    ASSERT_NE(nullptr, next);
    ASSERT_NE(nullptr, newest);
    EXPECT_EQ(vnHudTagMenu::firstTagId, next->getFirstTagId());
    EXPECT_EQ((L{"View Hand History", "-", "For Review", "Bluff"}), labels(*newest));
    // All tag submenus of a popup share one id space, so a chosen id must belong to exactly one of
    // them; the next range starts right after the last id of the one before.
    EXPECT_EQ(next->getLastTagId() + 1, newest->getFirstTagId()) << "consecutive ranges in one popup";

    choose(*menu, TableMenuFlag::ID_REVIEW);
    std::vector<HudCommand> got = sent();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(35, got[0].param_uint8(0));

    // A tag of the newest hand, twice: on, then off; the marks follow.
    for (const bool on : {true, false})
    {
        SCOPED_TRACE(on);
        // The second tag of the list is "Bluff". The choice goes to the top menu, which has to
        // find the submenu from the id alone.
        choose(*menu, newest->getFirstTagId() + 1);
        got = sent();
        ASSERT_EQ(1u, got.size());
        EXPECT_EQ(41, got[0].param_uint8(0));
        EXPECT_EQ(kOverlay, got[0].param_uint32(1));
        EXPECT_EQ("106", got[0].param_string(2));
        EXPECT_EQ("Bluff", got[0].param_string(3));
        EXPECT_EQ(on, got[0].param_bool(4));
        EXPECT_EQ(on, HudTagManager::inst().chkHand(kOverlay, "106", "Bluff"));
    }

    // The tag for the hand in progress sends nothing and waits for the next hand.
    choose(*menu, next->getFirstTagId());
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ("For Review", item.getPendingTag());
    // The popup is gone before the next hand arrives, so the pending tag must be held by the menu
    // item and not by the menu.
    menu.reset();
    item.hand("107", "", "", "", "history");
    got = sent();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ("107", got[0].param_string(2));
    EXPECT_EQ("For Review", got[0].param_string(3));
    EXPECT_TRUE(got[0].param_bool(4));
    // The pending tag was used up by hand 107, so hand 108 must go untagged.
    item.hand("108", "", "", "", "history");
    EXPECT_TRUE(sent().empty()) << "once";

    auto again = tableMenu(o, true);
    EXPECT_EQ(vnHudTagMenu::firstTagId, static_cast<vnHudTagMenu*>(submenu(*again, "Tag Hand In Progress"))
                                            ->getFirstTagId())
        << "ids start over once a popup is gone";
}

TEST_F(GuiHudMenus, TheTagManagerKeepsFiveHandsPerTableAndGrowsItsSlots)
{
    HudTagManager& tags = HudTagManager::inst();
    HudAppTest::LogWatch log;
    // Mark 58 is not the 59 of a tag list: the command is passed over without even a log line.
    HudCommand badMark(HUD_CMD_TAGS);
    badMark.push(static_cast<unsigned char>(58));
    badMark.push(1);
    tags.command(badMark);
    EXPECT_TRUE(log.lines("HudTagManager").empty());
    tags.command(tagList({"Bluff"}));
    EXPECT_TRUE(log.contains("HudTagManager", "Loaded 1 tags"));
    // Table 3 gets hands 1 to 6 and keeps five, so hand 1 goes. All six requests are sent all the
    // same, as the count below shows.
    for (int i = 1; i <= 6; ++i)
        tags.tagHand(3, wxString::Format("%d", i), "Bluff");
    EXPECT_FALSE(tags.chkHand(3, "1", "Bluff")) << "the sixth hand dropped the first";
    EXPECT_TRUE(tags.chkHand(3, "2", "Bluff"));
    // Hand numbers are compared as text, so "02" is not "2", and tag names are compared with their
    // case.
    EXPECT_FALSE(tags.chkHand(3, "02", "Bluff"));
    EXPECT_FALSE(tags.chkHand(3, "2", "bluff"));
    EXPECT_EQ(6u, sent().size());
    EXPECT_EQ(64u, tags.getSlotCount());
    // Table id 70 does not fit into 64 slots, so tagging grows them to 74. The lookup for table
    // 200 lies past the end and has to answer false.
    tags.tagHand(70, "1", "Bluff");
    EXPECT_EQ(74u, tags.getSlotCount());
    EXPECT_FALSE(tags.chkHand(200, "1", "Bluff"));

    // A tag list is loaded and the history entry is asked for, yet a menu of kind 'T' stays empty.
    vnHudTagMenu other(3, 'T', "2", true);
    EXPECT_TRUE(labels(other).empty()) << "only hands have entries";
}

TEST_F(GuiHudMenus, GroupAndFilterMenusMarkThePlayerAndSendTheirChoices)
{
    const auto plain = overlay("Default", 0);
    TableItemHud::command(createGroup(50, {}));
    // The cast relies on createGroup having made item 50 a group. The reference stays usable
    // because the item table holds the item until TearDown.
    auto& group = static_cast<TableItemHudGroup&>(*TableItemHud::getItem(50));
    using L = std::vector<wxString>;
    // In the player flags 0x1 checks the session entry and 0x40000000 the buddy entry. A negative
    // value is no set of bits: 0x80000000 leaves just the name and the separator. The menu flag
    // 0x1000 takes the session entry out.
    const struct
    {
        const char* name;
        uint32_t menuFlags;
        int32_t playerFlags;
        L entries;
        bool session, buddy;
    } rows[] = {
        {"session and buddy", 0, 0x40000001, {"Bob", "-", "Session Stats", "Buddy"}, true, true},
        {"neither", 0, 0, {"Bob", "-", "Session Stats", "Buddy"}, false, false},
        {"negative flags", 0, static_cast<int32_t>(0x80000000u), {"Bob", "-"}, false, false},
        {"no session option", 0x1000, 0x40000000, {"Bob", "-", "Buddy"}, false, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const auto o = overlay("Default", row.menuFlags);
        GroupMenu menu(o.get(), &group, "Bob", row.playerFlags);
        EXPECT_EQ(row.entries, labels(menu));
        // IsChecked needs an existing entry, and two of the rows leave entries out.
        if (menu.FindItem(GroupMenu::ID_SESSION))
        {
            EXPECT_EQ(row.session, menu.IsChecked(GroupMenu::ID_SESSION));
        }
        if (menu.FindItem(GroupMenu::ID_BUDDY))
        {
            EXPECT_EQ(row.buddy, menu.IsChecked(GroupMenu::ID_BUDDY));
        }
    }
    GroupMenu unnamed(plain.get(), &group, "", 0);
    EXPECT_EQ("Player", labels(unnamed)[0]);

    // The loop left the overlay with flag 0x1000, which drops the session entry, so it is set up
    // again with none.
    const auto o = overlay("Default", 0);
    GroupMenu menu(o.get(), &group, "Bob", 0);
    choose(menu, GroupMenu::ID_SESSION);
    choose(menu, GroupMenu::ID_BUDDY);
    std::vector<HudCommand> got = sent();
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(28, got[0].param_uint8(0));
    EXPECT_EQ(27, got[1].param_uint8(0));
    for (const HudCommand& c : got)
    {
        EXPECT_EQ(kOverlay, c.param_uint32(1));
        EXPECT_EQ("Bob", c.param_string(2));
    }

    // The filter list arrives on the channel, as the main program sends it.
    HudFilterManager::inst().command(filterList(20));
    ASSERT_EQ(1, HudFilterManager::inst().getFilters().getCount());
    // The two arrays belong together by position: filter 0 is active with its option 3.
    Array<int> active;
    active.add(0);
    Array<int> option;
    option.add(3);
    FilterMenu filters(o.get(), &group, "Bob", 0, "Filter: none", active, option);
    const L entries = labels(filters);
    // The title, a separator and 20 options make 22 entries, so option k stands at position k + 2.
    ASSERT_EQ(22u, entries.size());
    EXPECT_EQ("Filter: none", entries[0]);
    EXPECT_EQ("Stakes opt0", entries[2]);
    EXPECT_TRUE(filters.IsChecked(FilterMenu::ID_OPTION_FIRST + 3));
    EXPECT_FALSE(filters.IsChecked(FilterMenu::ID_OPTION_FIRST));
    // Ids are read from the entries themselves. Options 0 to 15 send filter index 0 and their own
    // index; 16 to 19 are listed but send nothing.
    for (int k = 0; k < 20; ++k)
    {
        SCOPED_TRACE(k);
        const wxMenuItem* entry = filters.GetMenuItems()[static_cast<size_t>(k + 2)];
        choose(filters, entry->GetId());
        got = sent();
        if (k >= 16)
        {
            EXPECT_TRUE(got.empty());
            continue;
        }
        ASSERT_EQ(1u, got.size());
        EXPECT_EQ(43, got[0].param_uint8(0));
        EXPECT_EQ("Bob", got[0].param_string(2));
        EXPECT_EQ(0, got[0].param_int32(3));
        EXPECT_EQ(k, got[0].param_int32(4));
    }
    // An active index of -1 names no filter, so the option 3 given beside it marks nothing.
    Array<int> none;
    none.add(-1);
    FilterMenu unmarked(o.get(), &group, "Bob", 0, "F", none, option);
    EXPECT_FALSE(unmarked.IsChecked(FilterMenu::ID_OPTION_FIRST + 3));

    // Replaces the loaded filter: the count drops from 1 to 0 instead of the old list staying.
    HudCommand negative(HUD_CMD_FILTERS);
    negative.push(static_cast<unsigned char>(60));
    negative.push(-4);
    HudFilterManager::inst().command(negative);
    EXPECT_EQ(0, HudFilterManager::inst().getFilters().getCount()) << "a negative count reads as none";
    FilterMenu empty(o.get(), &group, "Bob", 0, "F", active, option);
    EXPECT_EQ((L{"F", "-"}), labels(empty));
    HudCommand mark58(HUD_CMD_FILTERS);
    mark58.push(static_cast<unsigned char>(58));
    HudFilterManager::inst().command(mark58);
    EXPECT_EQ(0, HudFilterManager::inst().getFilters().getCount());
}

TEST_F(GuiHudMenus, TheMenuIconSplitsItsClicksAndKeepsTheLastHands)
{
    TestSupport::TempDir data;
    ASSERT_TRUE(wxFileName::Mkdir(data.path() + "/Images/Hud", 0700, wxPATH_MKDIR_FULL));
    // The handler is added once per process; wxImage takes ownership of it.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    ASSERT_TRUE(wxImage(20, 16).SaveFile(data.path() + "/Images/Hud/hud_main.png", wxBITMAP_TYPE_PNG));
    Options::setDataDirectory(data.path());
    const auto o = overlay();
    TableItemHudMenu& item = *o->getMenuItem();
    // The data folder is set before this, since the icon is read from there. calculate() gets no
    // graphics context here and still has to take its size from the 20 by 16 image.
    item.setProfile("Default", 0);
    item.calculate(nullptr, scale_info());
    EXPECT_EQ(wxSize(20, 16), item.getSize());
    EXPECT_EQ("Profile: Default", item.getOwnToolTip());

    std::vector<bool> opened;
    // Records the flag of each click and returns null, so nothing pops up. It refers to the local
    // vector, so the installed factory is put back below before the vector goes out of scope.
    TableItemHudMenu::setMenuFactory([&](WindowUpdaterHud*, TableItemHudMenu*, bool flag) {
        opened.push_back(flag);
        return nullptr;
    });
    // The icon is 20 wide, so its halves meet at 10: x = 9 is the last column on the left, x = 10
    // the first on the right. In state 3 even x = 2 opens the table menu.
    for (const int x : {9, 10})
        EXPECT_TRUE(item.onClick(o.get(), wxPoint(x, 3), false));
    item.setProfile("Default", 3);
    item.calculate(nullptr, scale_info());
    item.onClick(o.get(), wxPoint(2, 3), false);
    TableItemHudMenu::setMenuFactory(m_tableFactory);
    EXPECT_EQ((std::vector<bool>{true, false, false}), opened)
        << "the left half opens the flag menu in state 0 only";

    // Histories are kept for 30 hands, the hands of the menu for five: after 31 hands the oldest
    // history is h2. The winner text holds two winners split by a semicolon, the first with an
    // empty card part, which adds no "with".
    for (int i = 1; i <= 31; ++i)
        item.hand(wxString::Format("%d", i), "", "", "\"A:B\":$1:;\"\":$2", wxString::Format("h%d", i));
    const std::vector<wxString> histories = item.getHistories();
    ASSERT_EQ(30u, histories.size());
    EXPECT_EQ("h2", histories.front());
    EXPECT_EQ("A:B won $1 won $2", item.getRecentHands().back().summary)
        << "a quoted colon stays in the name; a lone quote pair names nobody";
    // The setting is static, and the folder it names goes away with this test.
    Options::setDataDirectory(wxString());
}

TEST_F(GuiHudMenus, TheClipboardCopyDecodesTheHandHistoryElement)
{
    // "Line one\nLine two" with the two characters backslash and n between the lines.
    const wxString history = "<Hand><HandHistory data=\"TGluZSBvbmVcbkxpbmUgdHdv\" /></Hand>";
    HudAppTest::LogWatch log;
    // The log shows the text with the two characters still undecoded, which keeps the whole hand
    // on one log line.
    EXPECT_EQ("Line one\nLine two", TableItemHudMenu::clipboardText(history));
    EXPECT_TRUE(log.contains("TableItemHudMenu", "Copying HH: Line one\\nLine two"));
    EXPECT_EQ("", TableItemHudMenu::clipboardText("<Hand/>"));
}

// The source doubles its backslashes, so "\\n" is a backslash and an n. In the player's name two
// backslashes stand before the n: the first pair becomes one backslash and the n stays a letter.
// Replacing every backslash and n at once would put a line break into the name.
TEST(HudStoredText, GivesTheHandTextAsTheSiteWroteIt)
{
    struct Case
    {
        const char* what;
        wxString stored;
        wxString expected;
    };
    const Case cases[] = {
        {"line ends", "Line one\\nLine two\\n", "Line one\nLine two\n"},
        {"a tab and a lone carriage return inside a line", "Seat 1:\\tA\\rB", "Seat 1:\tA\rB"},
        {"a backslash in a player's name stays one backslash", "Dealt to A\\\\n [Ah Kd]",
         "Dealt to A\\n [Ah Kd]"},
        {"an unknown pair and a trailing backslash stay as they are", "x\\qy\\", "x\\qy\\"},
        {"plain text", "PokerStars Hand #1", "PokerStars Hand #1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, TableItemHudMenu::storedText(c.stored));
    }
}

TEST_F(GuiHudMenus, TheMenuIconShowsTheIconOfItsStateWhileItHasAProfile)
{
    // A red icon of its own size for each state.
    TestSupport::TempDir data;
    ASSERT_TRUE(wxFileName::Mkdir(data.path() + "/Images/Hud", 0700, wxPATH_MKDIR_FULL));
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    // The array index is the state. The sizes all differ, so getSize() tells which icon was
    // loaded, which the common red cannot.
    const struct
    {
        const char* file;
        wxSize size;
    } icons[] = {{"hud_main.png", wxSize(20, 16)}, {"hud_replayer.png", wxSize(22, 18)}, {"hud_off.png", wxSize(24, 14)}};
    for (const auto& icon : icons)
    {
        wxImage image(icon.size);
        image.SetRGB(wxRect(icon.size), 255, 0, 0);
        ASSERT_TRUE(image.SaveFile(data.path() + "/Images/Hud/" + icon.file, wxBITMAP_TYPE_PNG));
    }
    Options::setDataDirectory(data.path());
    const auto o = overlay();
    TableItemHudMenu& item = *o->getMenuItem();
    // What the item draws at (1, 1) of a black picture.
    const auto drawn = [&] {
        wxImage target(30, 30);
        target.SetRGB(wxRect(0, 0, 30, 30), 0, 0, 0);
        {
            // The context writes its drawing back to the image when it is destroyed, so the inner
            // block has to end before the pixel is read.
            std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(target));
            item.calculate(gc.get(), scale_info());
            item.draw(gc.get(), scale_info(), 255);
        }
        return wxColour(target.GetRed(1, 1), target.GetGreen(1, 1), target.GetBlue(1, 1));
    };
    for (uint32_t state = 0; state < 3; ++state)
    {
        SCOPED_TRACE(state);
        item.setProfile("Default", state);
        EXPECT_EQ(wxColour(255, 0, 0), drawn());
        EXPECT_EQ(icons[state].size, item.getSize());
    }
    item.setProfile("Default", 3);
    // drawn() also runs calculate(), so the size check after it sees what state 3 did: the 24 by
    // 14 of state 2 remains.
    EXPECT_EQ(wxColour(0, 0, 0), drawn()) << "no icon of state 3";
    EXPECT_EQ(icons[2].size, item.getSize()) << "the size stays the last known";
    // Shows the icon again first, so that the black picture after it can come only from the
    // emptied profile.
    item.setProfile("Default", 0);
    EXPECT_EQ(wxColour(255, 0, 0), drawn());
    item.setProfile("", 0);
    EXPECT_EQ(wxColour(0, 0, 0), drawn()) << "no profile, no icon, at once";
    EXPECT_EQ("Profile: ", item.getOwnToolTip());

    // The summary line of a hand without shown cards ends in the amount.
    item.hand("1", "", "Ah Kd", "\"Bob\":$5.00", "h1");
    item.hand("2", "", "", "\"Bob\":$5.00", "h2");
    // Recent hands are stored oldest first, though the menu lists them the other way round.
    EXPECT_EQ("[Ah Kd] Bob won $5.00", item.getRecentHands()[0].summary);
    EXPECT_EQ("Bob won $5.00", item.getRecentHands()[1].summary);
    Options::setDataDirectory(wxString());
}

TEST_F(GuiHudMenus, TheClipboardCopyPutsTheSitesTextOnTheClipboardFromAnyThread)
{
    const auto clipboard = [] {
        wxString text;
        // A clipboard that cannot be opened reads as empty text, which lets the polling below
        // simply try again.
        if (wxTheClipboard->Open())
        {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data))
                text = data.GetText();
            wxTheClipboard->Close();
        }
        return text;
    };
    // "Seat 1\nSeat 2" with the two characters backslash and n between the lines.
    TableItemHudMenu::copyHandToClipboard("<Hand><HandHistory data=\"U2VhdCAxXG5TZWF0IDI=\" /></Hand>");
    EXPECT_EQ("Seat 1\nSeat 2", clipboard());

    HudAppTest::LogWatch log;
    // "Other" from the reader thread: handed to the GUI thread.
    std::thread reader([] { TableItemHudMenu::copyHandToClipboard("<HandHistory data=\"T3RoZXI=\" />"); });
    reader.join();
    EXPECT_TRUE(log.contains("TableItemHudMenu", "Can't copy to clipboard, in a thread.  Creating thread executor."));
    // The copy waits in the event queue until events run here, so it is polled for and not checked
    // straight after the join.
    EXPECT_TRUE(pumpUntil([&] { return clipboard() == "Other"; }));
    EXPECT_TRUE(log.contains("TableItemHudMenu", "Copying HH: Other"));
}

TEST_F(GuiHudMenus, AnEmptyTagListLeavesTheHistoryEntryAndAnOpenMenuFollowsANewList)
{
    HudTagManager& tags = HudTagManager::inst();
    HudAppTest::LogWatch log;
    tags.command(tagList({}));
    EXPECT_TRUE(log.contains("HudTagManager", "Loaded 0 tags"));
    using L = std::vector<wxString>;
    // The last argument asks for the history entry and its separator. With no tags loaded that is
    // all there is, and without it the menu is empty.
    vnHudTagMenu open(kOverlay, 'H', "5", true);
    EXPECT_EQ((L{"View Hand History", "-"}), labels(open));
    EXPECT_TRUE(labels(vnHudTagMenu(kOverlay, 'H', "5", false)).empty());

    // The list arrives on the reader thread while the menu is open: rebuilt on the GUI thread.
    std::thread reader([&] { tags.command(tagList({"Bluff", "Value"})); });
    // The GUI thread sits in join() and handles no events, so the open menu must still show its
    // old entries afterwards; the rebuild happens while pumpUntil runs them.
    reader.join();
    EXPECT_EQ((L{"View Hand History", "-"}), labels(open)) << "not touched off the GUI thread";
    ASSERT_TRUE(pumpUntil([&] { return labels(open).size() == 4; }));
    EXPECT_EQ((L{"View Hand History", "-", "Bluff", "Value"}), labels(open));

    // Toggled twice: a menu made afterwards shows the tag unchecked again.
    tags.tagHand(kOverlay, "1", "Value");
    const auto bluffChecked = [&](const wxString& hand) {
        // A new menu each time, so the mark comes from the tag manager and not from the open menu.
        // The first tag of the list is "Bluff".
        vnHudTagMenu menu(kOverlay, 'H', hand, false);
        return menu.IsChecked(menu.getFirstTagId());
    };
    for (const bool on : {true, false})
    {
        choose(open, open.getFirstTagId());
        EXPECT_EQ(on, bluffChecked("5"));
    }
    // One request for tagging hand 1 and one for each of the two toggles of hand 5.
    EXPECT_EQ(3u, sent().size());

    // Hand 5, whose only tag was removed, still counts as one of the five: the sixth hand
    // drops hand 1.
    for (const char* hand : {"2", "3", "4"})
        tags.tagHand(kOverlay, hand, "Value");
    EXPECT_TRUE(tags.chkHand(kOverlay, "1", "Value"));
    // The table holds hands 1, 5, 2, 3 and 4 by now, so hand 6 pushes out the oldest, hand 1, and
    // hand 2 stays.
    tags.tagHand(kOverlay, "6", "Value");
    EXPECT_FALSE(tags.chkHand(kOverlay, "1", "Value"));
    EXPECT_TRUE(tags.chkHand(kOverlay, "2", "Value"));
}
