// The statistic tree over the shipped catalogue with a few statistics of the test's own:
// its groups nested at " - " and "/", "All Stats" ordered with the search text first, the
// section box, the lists left out and added, the grouping warning, the search delay
// driven through a timer of the test's own, and the statistic configuration panel over
// it (add, move, remove with veto, restore); the "Choose a Statistic" dialog over the tree
// in its single and repeated choice.
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "ControlFrameFixture.h"
#include "Core/StringFunctions.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnReportCtrlScrollWindow.h"
#include "Gui/Controls/vnResizer.h"
#include "Gui/Controls/vnStatConfig.h"
#include "Gui/Controls/vnStatList.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Hud/wdHudStatSelector.h"
#include "Support/LoggedUserFolder.h"

namespace
{
// Section that receives the added statistics, and the one makeTree and the panels show unless a
// test names another.
const wxString kSection = "Cash Player";

using Names = std::vector<wxString>;

// Lets the tests write lists for the controls as plain literals at the place of the call.
Array<wxString> arrayOf(std::initializer_list<const char*> names)
{
    Array<wxString> list;
    for (const char* name : names)
        list.add(name);
    return list;
}

// Copies into a standard vector, which the test macros can compare as a whole and print.
Names plain(const Array<wxString>& list)
{
    return Names(list.begin(), list.end());
}

// A timer that never runs by itself: the test fires it.
class DrivenTimer : public wxTimer
{
public:
    // Only records the request and never calls the base class, so no real timer runs. Starting
    // again while running just raises the count, which lets a test see that each keystroke
    // restarts the wait.
    bool Start(int milliseconds, bool oneShot) override
    {
        interval = milliseconds;
        oneShotStart = oneShot;
        running = true;
        ++starts;
        return true;
    }
    void Stop() override { running = false; }
    // Stands for the delay running out. The flag is cleared before Notify, so a handler that
    // starts the timer again leaves it marked as running. Firing an idle timer fails the test,
    // which also proves that the act before it did start the wait.
    void fire()
    {
        ASSERT_TRUE(running) << "fired while idle";
        running = false;
        Notify();
    }

    int interval = 0;
    bool oneShotStart = false;
    bool running = false;
    int starts = 0;
};

// Builds a statistic in the test section whose title equals its name. The defaults give an
// ordinary ungrouped value; a test case passes its own value or description only where these
// matter.
StatManager::st_stat customStat(const wxString& name, std::initializer_list<const char*> categories,
                                const wxString& value = "(cnt_vpip / cnt_hands_acted) * 100",
                                const wxString& description = wxString())
{
    StatManager::st_stat stat;
    stat.m_section = kSection;
    stat.m_name = name;
    stat.m_title = name;
    // An empty description becomes "About " and the name, e.g. "About Lonely", so a search test
    // must pass its own description when the text matters.
    stat.m_description = description.empty() ? "About " + name : description;
    stat.m_value = value;
    stat.m_format = "/%.1f";
    for (const char* category : categories)
        stat.m_categories.add(category);
    return stat;
}

// Returns a pointer into the given array, so changes through it alter that set. It is null when no
// section has the name, and adding a section to the array can make an earlier pointer stale.
StatManager::st_section* findSection(Array<StatManager::st_section>& sets, const wxString& name)
{
    for (StatManager::st_section& section : sets)
    {
        if (section.m_name == name)
            return &section;
    }
    return nullptr;
}

// Looks at direct children only and compares the text exactly, including case. The returned id is
// invalid when nothing matches, so callers check IsOk.
wxTreeItemId childNamed(wxTreeCtrl* tree, const wxTreeItemId& parent, const wxString& text)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk(); child = tree->GetNextChild(parent, cookie))
    {
        if (tree->GetItemText(child) == text)
            return child;
    }
    return wxTreeItemId();
}

// Gives the direct children in tree order, so comparing the result checks both content and order.
Names childTexts(wxTreeCtrl* tree, const wxTreeItemId& parent)
{
    Names texts;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk(); child = tree->GetNextChild(parent, cookie))
        texts.push_back(tree->GetItemText(child));
    return texts;
}

// The path of group texts from the root, e.g. {"Alpha", "Beta"}.
wxTreeItemId path(wxTreeCtrl* tree, std::initializer_list<const char*> texts)
{
    wxTreeItemId node = tree->GetRootItem();
    for (const char* text : texts)
    {
        node = childNamed(tree, node, text);
        // Stops at the first missing group and returns its invalid id, so the next step never
        // searches below an item that does not exist.
        if (!node.IsOk())
            return node;
    }
    return node;
}

int expandedCount(wxTreeCtrl* tree, const wxTreeItemId& parent)
{
    int count = 0;
    wxTreeItemIdValue cookie;
    // Only items with children count, so a statistic never does. The search goes on below
    // collapsed groups too, so a group left open inside a closed one is still found.
    for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk(); child = tree->GetNextChild(parent, cookie))
        count += (tree->ItemHasChildren(child) && tree->IsExpanded(child) ? 1 : 0) + expandedCount(tree, child);
    return count;
}

// The tree marks custom statistics, and extras the definitions do not know, with exactly this
// colour; built-in ones keep the default.
bool isBlue(wxTreeCtrl* tree, const wxTreeItemId& item)
{
    return tree->GetItemTextColour(item) == wxColour(0, 0, 255);
}

// Records the tree's sigStatSelected.
struct Selections
{
    // Listens from construction on. The three vectors grow together, so the same index in each
    // describes one emission.
    explicit Selections(vnStatList* list)
    {
        slots.addSlot(list->sigStatSelected.connect(
            new Slot_3_MemFunc<Selections, vnStatList*, const wxString&, const wxString&>(&list->sigStatSelected, this,
                                                                                         &Selections::on)));
    }
    void on(vnStatList* list, const wxString& section, const wxString& name)
    {
        lists.push_back(list);
        sections.push_back(section);
        names.push_back(name);
    }
    std::vector<vnStatList*> lists;
    Names sections;
    Names names;
    SlotContainer slots;
};
} // namespace

// The shipped catalogue, loaded from the source tree into the process-wide definitions,
// with statistics of the test's own added to the customised "Cash Player".
class StatTreeFixture : public ControlFrameFixture
{
protected:
    StatTreeFixture()
        : ControlFrameFixture({.title = "statistic tree", .at = {40, 40}, .size = {700, 480}, .raise = true})
    {
    }
    // Prepares the definitions before any window exists, so that a tree built by a test finds them
    // on its first fill. The sets are read, extended and installed again together.
    void beforeFrame() override
    {
        StatManager* stats = StatManager::inst();
        // Loading has to come before the sets are read, since the additions are made on top of
        // them.
        stats->loadStats();
        // Guards the tests that look for shipped names such as "VPIP": a catalogue that failed to
        // load stops the setup here instead of causing many unclear failures later.
        ASSERT_GT(stats->getStats(kSection, false).getCount(), 100) << "the shipped catalogue";
        Array<StatManager::st_section> base = stats->getBaseSet();
        Array<StatManager::st_section> custom = stats->getCustomSet();
        Array<StatManager::st_section> external = stats->getExternalSet();
        StatManager::st_section* mine = findSection(custom, kSection);
        if (!mine)
        {
            StatManager::st_section section;
            section.m_name = kSection;
            custom.add(section);
            // Searched again because the additions below must go to the element inside the array
            // and not to the local section that was added to it.
            mine = findSection(custom, kSection);
        }
        // Two categories, one nested in the other: the statistic has to appear in "Zeta" and again
        // in "Zeta - Sub".
        mine->m_stats.add(customStat("Nested One", {"Zeta", "Zeta - Sub"}));
        // The doubled slash holds an empty piece, so this path must come out as Alpha, Beta,
        // Gamma.
        mine->m_stats.add(customStat("Slash Two", {"Alpha/Beta//Gamma"}));
        mine->m_stats.add(customStat("Dash Three", {"Alpha - Beta"}));
        mine->m_stats.add(customStat("Lonely", {}));
        // The leading underscore keeps it out of the tree and the grid, although it has an
        // ordinary category.
        mine->m_stats.add(customStat("_Hidden Custom", {"Zeta"}));
        // Holds "vpi" without beginning with it, so it marks where the second part of the search
        // result starts.
        mine->m_stats.add(customStat("My VPIP Copy", {"Zeta"}));
        // "xqz" appears only in the description, so a search for it shows whether descriptions are
        // searched.
        mine->m_stats.add(customStat("Zorro", {"Zeta"}, "(cnt_pfr / cnt_hands_acted) * 100", "holds xqz inside"));
        // It differs from the others in its value alone, and that puts it under the section box's
        // add-on entry.
        mine->m_stats.add(customStat("Remote One", {"Zeta"}, "_remote_app_value"));
        // A column that groups, used through a variable, by a custom and by a built-in statistic.
        StatManager::st_column column;
        column.m_section = kSection;
        column.m_name = "grp_position";
        column.m_expr = "cash_hand_player_statistics.position";
        column.m_groupBy = true;
        column.m_summary = "Sum";
        mine->m_columns.add(column);
        StatManager::st_variable variable;
        variable.m_section = kSection;
        variable.m_name = "grp_var";
        // The variable refers to the column by name. A statistic using grp_var is thus grouped
        // only indirectly: from the statistic to the variable, and from there to a column with
        // m_groupBy set.
        variable.m_expr = "grp_position";
        variable.m_summary = "Sum";
        mine->m_variables.add(variable);
        mine->m_stats.add(customStat("Grouped Custom", {"Zeta"}, "grp_var"));
        StatManager::st_stat builtIn = customStat("Grouped Builtin", {"Zeta"}, "grp_var");
        // The flag makes it count as built-in although it sits in the custom set, so tests can
        // tell the flag apart from the set a statistic comes from.
        builtIn.m_builtIn = true;
        mine->m_stats.add(builtIn);
        // All three sets are passed even though only the custom one was changed, because the call
        // takes them together.
        stats->installSets(base, custom, external);
    }
    // The definitions are shared by the whole process, so they are emptied once the window is
    // closed; otherwise the added statistics would still be there for the next test.
    void afterClose() override
    {
        StatManager::inst()->installSets(Array<StatManager::st_section>(), Array<StatManager::st_section>(),
                                         Array<StatManager::st_section>());
    }

    // Makes a tree that fills the panel and gives it a driven timer. The list fills itself while
    // it is constructed, so its populate count is already 1 on return. m_timer then refers to the
    // timer of the latest tree made here.
    vnStatList* makeTree(int style, bool allowGrouped = true, const Array<wxString>& excluded = Array<wxString>(),
                         const Array<wxString>& extra = Array<wxString>(), const wxString& section = kSection)
    {
        auto* list = new vnStatList(m_panel, wxID_ANY, section, allowGrouped, style, excluded, extra, false);
        m_timer = new DrivenTimer;
        // From here on the search delay ends only when the test calls fire, so no test has to wait
        // for real time to pass.
        list->setFilterTimer(m_timer);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(list, 1, wxEXPAND);
        m_panel->SetSizer(sizer);
        // The tree needs its real size before a test asks for item rectangles or sends mouse
        // clicks.
        m_panel->Layout();
        pumpEvents(30);
        return list;
    }
    // What the user's typing does: one text change per character.
    void type(vnStatList* list, const wxString& text)
    {
        // Each WriteText causes a text change of its own, so "vPi" restarts the delay three times,
        // where SetValue would do so once.
        for (const wxUniChar ch : text)
            list->getSearch()->WriteText(wxString(ch));
    }
    static wxTreeItemId allStats(vnStatList* list) { return list->getAllStatsItem(); }
    Names allStatsNames(vnStatList* list) { return childTexts(list->getTree(), allStats(list)); }

    TestSupport::LoggedUserFolder m_log;
    DrivenTimer* m_timer = nullptr;
};

class GuiStatTree : public StatTreeFixture
{
};

TEST_F(GuiStatTree, TheShippedSectionListsEveryStatisticUnderAllStatsAndItsCategories)
{
    vnStatList* list = makeTree(14);
    wxTreeCtrlOverride* tree = list->getTree();
    EXPECT_EQ(tree->GetItemText(tree->GetRootItem()), "ROOT");
    // Order matters here: "All Stats" has to be the first child of the root, and the category
    // groups are whatever follows it.
    const Names top = childTexts(tree, tree->GetRootItem());
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(top[0], "All Stats");
    // The category groups follow, ordered by name ignoring case.
    Names groups(top.begin() + 1, top.end());
    Names sorted = groups;
    // The expected order is made by sorting a copy of the groups themselves, so the test holds for
    // whatever categories the catalogue has.
    std::sort(sorted.begin(), sorted.end(), [](const wxString& a, const wxString& b) { return a.Lower() < b.Lower(); });
    EXPECT_EQ(groups, sorted);
    for (const char* category : {"Preflop", "Flop", "Information", "Uncategorized", "Zeta", "Alpha"})
        EXPECT_NE(std::find(groups.begin(), groups.end(), category), groups.end()) << category;

    // Every listed statistic of the section, without "_" names, is under "All Stats".
    Names expected;
    // The expected names come from the definitions and not from a fixed list, so a change in the
    // catalogue does not break the test.
    for (const wxString& name : StatManager::inst()->getStats(kSection, true))
    {
        if (!name.StartsWith("_"))
            expected.push_back(name);
    }
    Names listed = allStatsNames(list);
    // Compares the number of names only; the missing underscore names and the order are checked
    // separately below.
    EXPECT_EQ(listed.size(), expected.size());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "_Hidden Custom"), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "_PlayerInfo"), listed.end());
    // Sorted ignoring case, like the groups.
    Names sortedListed = listed;
    // A stable sort leaves names that differ only in case in the order the tree gave them, so such
    // pairs cannot fail the comparison.
    std::stable_sort(sortedListed.begin(), sortedListed.end(),
                     [](const wxString& a, const wxString& b) { return a.Lower() < b.Lower(); });
    EXPECT_EQ(listed, sortedListed);

    // VPIP sits under each of its categories, in the default colour; a custom statistic in blue.
    for (const char* category : {"Preflop", "Calls", "Raises"})
        EXPECT_TRUE(childNamed(tree, path(tree, {category}), "VPIP").IsOk()) << category;
    const wxTreeItemId vpip = childNamed(tree, allStats(list), "VPIP");
    ASSERT_TRUE(vpip.IsOk());
    EXPECT_FALSE(isBlue(tree, vpip));
    // "Lonely" comes from the custom set without the built-in flag, which is what turns it blue.
    EXPECT_TRUE(isBlue(tree, childNamed(tree, allStats(list), "Lonely")));
    EXPECT_EQ(expandedCount(tree, tree->GetRootItem()), 0) << "all groups collapsed";

    // Statistics carry their names; groups nothing.
    tree->SelectItem(vpip);
    EXPECT_EQ(list->getSelectedStat(), "VPIP");
    // Selecting a group after a statistic must clear the answer; the name selected before may not
    // linger.
    tree->SelectItem(allStats(list));
    EXPECT_EQ(list->getSelectedStat(), "");

    // The section box's entries with the essential one, starting on the first.
    wxComboBox* box = list->getSectionBox();
    ASSERT_NE(box, nullptr);
    // The five entries are chosen by index in the test that narrows the list, so a change in their
    // number or order affects that test as well.
    ASSERT_EQ(box->GetCount(), 5u);
    EXPECT_EQ(box->GetString(0), "Show All Stats");
    EXPECT_EQ(box->GetString(4), "Show Essential Built-In Stats");
    EXPECT_EQ(box->GetSelection(), 0);
}

TEST_F(GuiStatTree, CategoriesNestAtDashAndSlashWithSubGroupsBeforeStatistics)
{
    vnStatList* list = makeTree(14);
    wxTreeCtrlOverride* tree = list->getTree();
    // "Zeta" and "Zeta - Sub": directly under Zeta and under its sub-group, which comes first.
    const wxTreeItemId zeta = path(tree, {"Zeta"});
    ASSERT_TRUE(zeta.IsOk());
    const Names zetaChildren = childTexts(tree, zeta);
    ASSERT_FALSE(zetaChildren.empty());
    EXPECT_EQ(zetaChildren[0], "Sub");
    EXPECT_NE(std::find(zetaChildren.begin(), zetaChildren.end(), "Nested One"), zetaChildren.end());
    // "Zeta - Sub" makes a group "Sub" inside "Zeta" and not a second top-level group with the
    // full text.
    EXPECT_EQ(childTexts(tree, path(tree, {"Zeta", "Sub"})), Names{"Nested One"});
    // Inside a group the statistics keep the definitions' order.
    const Names expectedOrder{"Sub", "Nested One", "My VPIP Copy", "Zorro", "Remote One", "Grouped Custom",
                              "Grouped Builtin"};
    // The sub-group comes first, then the statistics in the order the fixture added them. "All
    // Stats" is alphabetical instead, so the two orders must not be mixed up.
    EXPECT_EQ(zetaChildren, expectedOrder);

    // "/" nests like " - " and empty pieces are dropped: both reach Alpha/Beta.
    EXPECT_EQ(childTexts(tree, path(tree, {"Alpha"})), Names{"Beta"});
    // Both statistics share one Beta group: "Alpha/Beta//Gamma" goes one level deeper to Gamma,
    // while "Alpha - Beta" ends here and puts "Dash Three" after that sub-group.
    EXPECT_EQ(childTexts(tree, path(tree, {"Alpha", "Beta"})), (Names{"Gamma", "Dash Three"}));
    EXPECT_EQ(childTexts(tree, path(tree, {"Alpha", "Beta", "Gamma"})), Names{"Slash Two"});

    // No category: "Uncategorized".
    EXPECT_TRUE(childNamed(tree, path(tree, {"Uncategorized"}), "Lonely").IsOk());
    // Having no category only decides the group; the statistic is still listed under "All Stats"
    // like the others.
    EXPECT_TRUE(childNamed(tree, allStats(list), "Lonely").IsOk());
}

TEST_F(GuiStatTree, ThreeTypedCharactersRebuildOnceAfterTheDelayWithPrefixesFirst)
{
    vnStatList* list = makeTree(14);
    wxTreeCtrlOverride* tree = list->getTree();
    // The count of 1 is the fill during construction, so each later number in the test is that
    // plus the rebuilds caused since.
    EXPECT_EQ(list->getPopulateCount(), 1);
    type(list, "vPi");
    EXPECT_EQ(list->getPopulateCount(), 1) << "nothing before the delay";
    // One start for each character of "vPi". The rebuild count stays at 1 meanwhile, so the
    // keystrokes alone do not touch the tree.
    EXPECT_EQ(m_timer->starts, 3) << "each keystroke restarts the wait";
    EXPECT_EQ(m_timer->interval, 500);
    EXPECT_TRUE(m_timer->oneShotStart);
    m_timer->fire();
    EXPECT_EQ(list->getPopulateCount(), 2) << "one rebuild";
    // The rebuild must not start the delay again, or the tree would go on rebuilding by itself.
    EXPECT_FALSE(m_timer->running);

    // Names beginning with the text first, then those holding it, each alphabetical.
    const Names names = allStatsNames(list);
    ASSERT_GE(names.size(), 3u);
    // Used as the border between the two parts of the result. This relies on it being the first
    // name, alphabetically, that holds "vpi" without beginning with it; a catalogue name sorting
    // before it would move the border.
    const auto copy = std::find(names.begin(), names.end(), "My VPIP Copy");
    ASSERT_NE(copy, names.end());
    for (auto it = names.begin(); it != names.end(); ++it)
    {
        EXPECT_NE(wxFindIgnoreCase(*it, "vpi", 0), -1) << *it;
        // Names before the border must begin with the text. The border itself and the names after
        // it must only contain it.
        if (it < copy)
            EXPECT_TRUE(it->Lower().StartsWith("vpi")) << *it;
        else
            EXPECT_FALSE(it->Lower().StartsWith("vpi")) << *it;
    }
    EXPECT_EQ(names.front(), "VPIP");
    // "All Stats" alone is open; the search box has the focus again.
    EXPECT_TRUE(tree->IsExpanded(allStats(list)));
    EXPECT_EQ(expandedCount(tree, tree->GetRootItem()), 1);
    // Focus changes arrive as events, so they are processed before the focus is read.
    pumpEvents(50);
    EXPECT_EQ(wxWindow::FindFocus(), list->getSearch());

    // Another letter case finds the same; a description holding the text does not count.
    list->getSearch()->SetValue("VPI");
    // SetValue counts as a text change too and starts the delay; without that, firing would fail
    // as idle.
    m_timer->fire();
    EXPECT_EQ(allStatsNames(list), names);
    list->getSearch()->SetValue("xqz");
    m_timer->fire();
    // "Zorro" has "xqz" in its description only, so the result is empty, yet the "All Stats" group
    // itself has to remain.
    EXPECT_TRUE(allStatsNames(list).empty());
    EXPECT_TRUE(allStats(list).IsOk());
}

TEST_F(GuiStatTree, TheSectionBoxNarrowsTheListAndOpensAllStats)
{
    vnStatList* list = makeTree(14);
    wxTreeCtrlOverride* tree = list->getTree();
    wxComboBox* box = list->getSectionBox();
    // Acts like a user picking an entry. SetSelection sends no event by itself, so one is built
    // and sent by hand. The rebuild goes through the same delay as typing, hence the fire at the
    // end.
    const auto choose = [&](int entry) {
        box->SetSelection(entry);
        wxCommandEvent event(wxEVT_COMBOBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(entry);
        box->ProcessWindowEvent(event);
        m_timer->fire();
    };
    choose(1); // custom
    Names custom = allStatsNames(list);
    for (const char* name : {"Nested One", "Lonely", "Remote One", "Grouped Custom", "Zorro"})
        EXPECT_NE(std::find(custom.begin(), custom.end(), name), custom.end()) << name;
    EXPECT_EQ(std::find(custom.begin(), custom.end(), "VPIP"), custom.end());
    EXPECT_TRUE(tree->IsExpanded(allStats(list))) << "a chosen entry other than the first opens the result";

    choose(2); // add-on apps
    // Compares the whole list: no other statistic of the catalogue or the fixture may appear under
    // this entry.
    EXPECT_EQ(allStatsNames(list), Names{"Remote One"});

    choose(3); // built-in
    Names builtIn = allStatsNames(list);
    EXPECT_NE(std::find(builtIn.begin(), builtIn.end(), "VPIP"), builtIn.end());
    // Stored in the custom set but flagged built-in: the entry goes by the flag.
    EXPECT_NE(std::find(builtIn.begin(), builtIn.end(), "Grouped Builtin"), builtIn.end());
    EXPECT_EQ(std::find(builtIn.begin(), builtIn.end(), "Lonely"), builtIn.end());

    choose(4); // essential
    Names essential = allStatsNames(list);
    // Without this check an empty list would pass the loop below without testing anything.
    EXPECT_FALSE(essential.empty());
    for (const wxString& name : essential)
        EXPECT_TRUE(StatManager::inst()->getStatEssential(kSection, name)) << name;

    choose(0); // all, with an empty search: rebuilt and all collapsed
    const int before = list->getPopulateCount();
    // Back on the first entry the list has to be longer than the built-in one, since the custom
    // statistics return.
    EXPECT_GT(allStatsNames(list).size(), builtIn.size());
    EXPECT_EQ(expandedCount(tree, tree->GetRootItem()), 0);
    EXPECT_EQ(before, list->getPopulateCount());
}

TEST_F(GuiStatTree, ExcludedExtraAndGroupedStatistics)
{
    // "_Extra" is listed although it begins with "_"; "Lonely" is excluded and extra: listed.
    vnStatList* list = makeTree(14, false, arrayOf({"VPIP", "Lonely"}), arrayOf({"_Extra", "Lonely", "PFR"}));
    wxTreeCtrlOverride* tree = list->getTree();
    const Names names = allStatsNames(list);
    const auto has = [&](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    EXPECT_FALSE(has("VPIP"));
    EXPECT_TRUE(has("Lonely"));
    EXPECT_TRUE(has("_Extra"));
    EXPECT_TRUE(has("PFR"));
    // "PFR" is in the section already and named as an extra as well, so it could easily show up
    // twice.
    EXPECT_EQ(std::count(names.begin(), names.end(), "PFR"), 1) << "an extra already listed is not added again";
    // An extra the definitions do not know: "Uncategorized", blue.
    EXPECT_TRUE(childNamed(tree, path(tree, {"Uncategorized"}), "_Extra").IsOk());
    EXPECT_TRUE(isBlue(tree, childNamed(tree, allStats(list), "_Extra")));

    // Grouped statistics are left out for the HUD; only the custom one is logged, once a rebuild.
    EXPECT_FALSE(has("Grouped Custom"));
    EXPECT_FALSE(has("Grouped Builtin"));
    const wxString warning = "(Warning) Stat: 'Grouped Custom' cannot be used in the hud due to a Grouped column.";
    std::vector<wxString> logged = m_log.logged("vnStatList");
    // makeTree has filled the tree once, so exactly one warning is expected, even though the
    // statistic belongs both to a category and to "All Stats".
    EXPECT_EQ(std::count(logged.begin(), logged.end(), warning), 1);
    for (const wxString& line : logged)
        EXPECT_EQ(line.Find("Grouped Builtin"), wxNOT_FOUND) << line;
    // A direct second fill logs the warning again: the count goes from 1 to 2, so it is not
    // remembered between rebuilds.
    list->populate();
    logged = m_log.logged("vnStatList");
    EXPECT_EQ(std::count(logged.begin(), logged.end(), warning), 2);

    // Allowed: both are there.
    vnStatList* all = new vnStatList(m_panel, wxID_ANY, kSection, true, 0, Array<wxString>(), Array<wxString>(), false);
    const Names allNames = allStatsNames(all);
    EXPECT_NE(std::find(allNames.begin(), allNames.end(), "Grouped Custom"), allNames.end());
    EXPECT_NE(std::find(allNames.begin(), allNames.end(), "Grouped Builtin"), allNames.end());
    EXPECT_EQ(all->getSearch(), nullptr);
    EXPECT_EQ(all->getSectionBox(), nullptr);
}

TEST_F(GuiStatTree, ActivationEmitsForStatisticsOnlyAndNeverFoldsAGroup)
{
    vnStatList* list = makeTree(14);
    wxTreeCtrlOverride* tree = list->getTree();
    Selections selections(list);
    const wxTreeItemId lonely = childNamed(tree, allStats(list), "Lonely");
    // The event goes straight to the tree's handler, so this part depends on neither the mouse nor
    // the item being visible.
    wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, tree, lonely);
    tree->GetEventHandler()->ProcessEvent(activated);
    EXPECT_EQ(selections.names, Names{"Lonely"});
    EXPECT_EQ(selections.sections, Names{kSection});
    EXPECT_EQ(selections.lists, std::vector<vnStatList*>{list});

    // A real double click on a group: no signal, still collapsed.
    const wxTreeItemId zeta = path(tree, {"Zeta"});
    // An item that is scrolled out of view has no rectangle, so it is brought into view before
    // being measured.
    tree->EnsureVisible(zeta);
    pumpEvents(50);
    wxRect rect;
    // With true the rectangle covers only the label, so the click in its middle hits the text and
    // not the button that expands the group.
    ASSERT_TRUE(tree->GetBoundingRect(zeta, rect, true));
    wxUIActionSimulator sim;
    sim.MouseMove(tree->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2)));
    pumpEvents(30);
    sim.MouseDblClick();
    pumpEvents(150);
    // Still the one entry from "Lonely": the double click on the group added nothing.
    EXPECT_EQ(selections.names.size(), 1u);
    EXPECT_FALSE(tree->IsExpanded(zeta));

    // Tooltips: a statistic's name; none for a group.
    wxTreeEvent tip(wxEVT_TREE_ITEM_GETTOOLTIP, tree, lonely);
    // The handler writes its answer into the event itself, so the label and the veto can be read
    // from it after the call.
    tree->GetEventHandler()->ProcessEvent(tip);
    EXPECT_EQ(tip.GetLabel(), "Lonely");
    EXPECT_TRUE(tip.IsAllowed());
    wxTreeEvent groupTip(wxEVT_TREE_ITEM_GETTOOLTIP, tree, zeta);
    tree->GetEventHandler()->ProcessEvent(groupTip);
    EXPECT_EQ(groupTip.GetLabel(), "");
    EXPECT_FALSE(groupTip.IsAllowed()) << "no tooltip at all";
}

TEST_F(GuiStatTree, SectionChangesDefinitionChangesAndAnEmptySection)
{
    vnStatList* list = makeTree(14);
    // The section is passed as a new string with the same text, so it has to be compared by value
    // to be recognised as unchanged.
    list->changeSection(wxString(kSection));
    EXPECT_EQ(list->getPopulateCount(), 1) << "the same section does not rebuild";

    // A definitions change on a worker thread is ignored; on the GUI thread it rebuilds.
    std::thread worker([] { StatManager::inst()->m_sigStatsChanged.emit(); });
    // The join makes sure the emission is over before the count is read.
    worker.join();
    EXPECT_EQ(list->getPopulateCount(), 1);
    StatManager::inst()->m_sigStatsChanged.emit();
    EXPECT_EQ(list->getPopulateCount(), 2);

    // The report editor starts with an empty section: no "All Stats", and typing rebuilds it
    // empty again and opens nothing.
    list->changeSection(wxString());
    EXPECT_EQ(list->getPopulateCount(), 3);
    EXPECT_FALSE(list->getAllStatsItem().IsOk());
    // With false only direct children are counted; the hidden root remains, but nothing hangs
    // below it.
    EXPECT_EQ(list->getTree()->GetChildrenCount(list->getTree()->GetRootItem(), false), 0u);
    type(list, "a");
    m_timer->fire();
    // Typing still causes a rebuild in an empty section; it just finds nothing, so there is no
    // "All Stats" item that could be opened.
    EXPECT_EQ(list->getPopulateCount(), 4);
    EXPECT_FALSE(list->getAllStatsItem().IsOk());
    EXPECT_EQ(expandedCount(list->getTree(), list->getTree()->GetRootItem()), 0);

    list->changeSection("Tournament Player");
    EXPECT_TRUE(list->getAllStatsItem().IsOk());
    EXPECT_EQ(list->getSection(), "Tournament Player");
    EXPECT_EQ(list->getSearch()->GetValue(), "a") << "the search text stays";
}

TEST_F(GuiStatTree, InsertTreeItemAddsToATopLevelGroupUntilTheNextRebuild)
{
    vnStatList* list = makeTree(14);
    wxTreeCtrlOverride* tree = list->getTree();
    // Adds a single item without a rebuild. The name is unknown to the definitions, which is why
    // it cannot survive the next fill.
    list->insertTreeItem("All Stats", "Player2");
    const Names names = allStatsNames(list);
    const auto at = std::find(names.begin(), names.end(), "Player2");
    ASSERT_NE(at, names.end());
    ASSERT_NE(at, names.begin());
    // Only the neighbours are compared, ignoring case, so the check of the alphabetical place does
    // not depend on which names the catalogue has.
    EXPECT_LE((at - 1)->Lower(), wxString("player2"));
    if (at + 1 != names.end())
    {
        EXPECT_GE((at + 1)->Lower(), wxString("player2"));
    }
    const wxTreeItemId item = childNamed(tree, allStats(list), "Player2");
    EXPECT_FALSE(isBlue(tree, item)) << "the default colour";
    // The inserted item carries data as listed statistics do, which tells it apart from a group.
    EXPECT_NE(tree->GetItemData(item), nullptr);

    // A sub-group is no top-level group.
    list->insertTreeItem("Sub", "Player3");
    EXPECT_EQ(childTexts(tree, path(tree, {"Zeta", "Sub"})), Names{"Nested One"});
    list->insertTreeItem("No Such Group", "Player3");

    // "pla" would match "Player2", so its absence afterwards comes from the rebuild and not from
    // the search.
    type(list, "pla");
    m_timer->fire();
    const Names after = allStatsNames(list);
    EXPECT_EQ(std::find(after.begin(), after.end(), "Player2"), after.end()) << "the next rebuild drops it";
}

// ---- the statistic configuration panel ----------------------------------------------

class GuiStatConfig : public StatTreeFixture
{
protected:
    // Builds the panel over the test section and lays it out so that the sash has a real position.
    // Without a config record the panel uses its own column texts and sash place.
    vnStatConfig* makePanel(std::initializer_list<const char*> current, std::initializer_list<const char*> defaults,
                            const vnStatConfig::Config* config = nullptr,
                            std::initializer_list<const char*> excluded = {})
    {
        auto* panel = new vnStatConfig(m_panel, wxID_ANY, kSection, arrayOf(current), arrayOf(excluded),
                                       arrayOf(defaults), config);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND);
        m_panel->SetSizer(sizer);
        m_panel->Layout();
        pumpEvents(50);
        return panel;
    }
    static void press(vnStatConfig* panel, int id)
    {
        // Only the id tells the panel which button was meant, so no real button is needed.
        wxCommandEvent event(wxEVT_BUTTON, id);
        panel->GetEventHandler()->ProcessEvent(event);
    }
    static void activateRow(vnStatConfig* panel, int row)
    {
        wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, vnStatConfig::ID_GRID);
        event.SetEventObject(panel->getGrid());
        // The row is passed on unchecked, so a test can send -1 for an activation that hit no row.
        event.m_itemIndex = row;
        panel->GetEventHandler()->ProcessEvent(event);
    }
    void add(vnStatConfig* panel, const wxString& name)
    {
        // Calls the handler directly with the arguments a tree's signal carries, which lets a test
        // add a name without finding its item first.
        panel->statSelected(panel->getStatList(), kSection, name);
    }

    // Records the panel's signals, with the list as getCurrentStats showed it then.
    struct Recorder
    {
        // Connects all five signals and writes them into one event list, so a test checks their
        // order across kinds as well, such as the question before a removal.
        explicit Recorder(vnStatConfig* p)
            : panel(p)
        {
            using Name = Slot_1_MemFunc<Recorder, const wxString&>;
            slots.addSlot(p->sigStatAdded.connect(new Name(&p->sigStatAdded, this, &Recorder::added)));
            slots.addSlot(p->sigStatRemoved.connect(new Name(&p->sigStatRemoved, this, &Recorder::removed)));
            slots.addSlot(p->sigStatsMoved.connect(
                new Slot_1_MemFunc<Recorder, Array<wxString>>(&p->sigStatsMoved, this, &Recorder::moved)));
            slots.addSlot(p->sigDefaultsRestored.connect(
                new Slot_0_MemFunc<Recorder>(&p->sigDefaultsRestored, this, &Recorder::restored)));
            slots.addSlot(p->sigAllowStatRemoval.connect(new Slot_2_MemFunc<Recorder, const wxString&, bool&>(
                &p->sigAllowStatRemoval, this, &Recorder::allow)));
        }
        void added(const wxString& name)
        {
            events.push_back("added " + name);
            // Reads the list while the signal is being delivered, which shows whether listeners
            // are told before or after the grid changes.
            seen.push_back(plain(panel->getCurrentStats()));
        }
        void removed(const wxString& name) { events.push_back("removed " + name); }
        // Joins the whole new order into one text, e.g. "moved VPIP,Hands,PFR", so one comparison
        // covers it.
        void moved(Array<wxString> list) { events.push_back("moved " + wxJoin(wxArrayString(list.getCount(), list.begin()), ',')); }
        void restored() { events.push_back("restored"); }
        // Answers through the reference: it arrives as true, and leaving it alone permits the
        // removal. An empty veto matches no statistic, so by default nothing is refused.
        void allow(const wxString& name, bool& allowed)
        {
            events.push_back("allow? " + name);
            EXPECT_TRUE(allowed);
            if (name == veto)
                allowed = false;
        }
        vnStatConfig* panel;
        Names events;
        std::vector<Names> seen;
        wxString veto;
        SlotContainer slots;
    };
};

TEST_F(GuiStatConfig, TheGridListsTheCurrentStatisticsWithoutUnderscoreNames)
{
    vnStatConfig* panel = makePanel({"VPIP", "_Hidden Custom", "PFR", "Unknown Stat"}, {});
    vnReportCtrl* grid = panel->getGrid();
    // "_Hidden Custom" is dropped, but "Unknown Stat" stays: names are filtered by the underscore
    // and not by whether the definitions know them.
    EXPECT_EQ(plain(panel->getCurrentStats()), (Names{"VPIP", "PFR", "Unknown Stat"}));
    EXPECT_EQ(grid->getActiveRow(), -1);
    EXPECT_EQ(grid->getDataIndex(0, 1), StatManager::inst()->getStatDesc(kSection, "VPIP"));
    EXPECT_EQ(grid->getDataIndex(2, 1), "") << "an unknown name has no description";
    // The given list has VPIP at 0, "_Hidden Custom" at 1 and PFR at 2. The hidden one gets no
    // row, so row 1 has id 2, and a row number must not be used as an id.
    EXPECT_EQ(grid->getRowID(1), 2) << "ids are the indexes in the given list";
    ASSERT_EQ(grid->getColumnCount(), 2);
    EXPECT_EQ(grid->getColumnName(0), "Report Stats");
    EXPECT_EQ(grid->getColumnInfo(0).tooltip, "Statistics displayed in the report");
    EXPECT_EQ(grid->getColumnInfo(0).width, 225);
    EXPECT_EQ(grid->getColumnInfo(0).headerAlign, vnReportCtrl::ALIGN_CENTER);
    EXPECT_EQ(grid->getColumnName(1), "Description");
    EXPECT_EQ(grid->getColumnInfo(1).width, 365);
    EXPECT_TRUE(grid->getColumnInfo(1).stretch);
    EXPECT_EQ(grid->getColumnInfo(1).sortType, vnReportCtrl::SORT_NONE);
    // The sash at 35 percent of the width without a record.
    vnResizer* resizer = panel->getResizer();
    // The 3 pixels allow for rounding and the sash itself; a client width of 600, for example,
    // expects 210.
    EXPECT_NEAR(resizer->getSashPos(), resizer->GetClientSize().x * 35 / 100, 3);
}

TEST_F(GuiStatConfig, ARecordNamesTheColumnAndPlacesTheSash)
{
    vnStatConfig::Config config;
    config.columnName = "Selected Stats";
    config.columnTooltip = "Currently Selected Stats";
    config.sashPercent = 50;
    vnStatConfig* panel = makePanel({"VPIP"}, {}, &config, {"PFR"});
    EXPECT_EQ(panel->getGrid()->getColumnName(0), "Selected Stats");
    EXPECT_EQ(panel->getGrid()->getColumnInfo(0).tooltip, "Currently Selected Stats");
    vnResizer* resizer = panel->getResizer();
    EXPECT_NEAR(resizer->getSashPos(), resizer->GetClientSize().x / 2, 3);
    // The excluded statistics are not offered by the tree.
    wxTreeCtrl* tree = panel->getStatList()->getTree();
    // Exclusion affects only what the tree offers. "VPIP", already in the grid, is still offered,
    // so it can be chosen again.
    EXPECT_FALSE(childNamed(tree, panel->getStatList()->getAllStatsItem(), "PFR").IsOk());
    EXPECT_TRUE(childNamed(tree, panel->getStatList()->getAllStatsItem(), "VPIP").IsOk());
}

TEST_F(GuiStatConfig, AddingGoesAfterTheActiveRowOrToTheEnd)
{
    vnStatConfig* panel = makePanel({"VPIP", "PFR", "Hands", "Lonely"}, {});
    Recorder recorder(panel);
    // No row is active in a new panel, so the statistic goes to the end and its row 4 becomes the
    // active one.
    add(panel, "Zorro");
    EXPECT_EQ(plain(panel->getCurrentStats()), (Names{"VPIP", "PFR", "Hands", "Lonely", "Zorro"}));
    EXPECT_EQ(panel->getGrid()->getActiveRow(), 4);
    ASSERT_EQ(recorder.seen.size(), 1u);
    // The listener still saw four names, so code reacting to this signal must not expect the new
    // one in getCurrentStats yet.
    EXPECT_EQ(recorder.seen[0], (Names{"VPIP", "PFR", "Hands", "Lonely"})) << "signalled before the refill";

    panel->getGrid()->setActiveRow(2);
    // With row 2 active the new entry goes in at index 3 and pushes "Lonely" and "Zorro" down by
    // one.
    add(panel, "VPIP");
    EXPECT_EQ(plain(panel->getCurrentStats()), (Names{"VPIP", "PFR", "Hands", "VPIP", "Lonely", "Zorro"}))
        << "a listed statistic is listed twice";
    EXPECT_EQ(panel->getGrid()->getActiveRow(), 3);
    EXPECT_EQ(recorder.events, (Names{"added Zorro", "added VPIP"}));

    // Through the tree: activating a statistic adds it.
    vnStatList* list = panel->getStatList();
    const wxTreeItemId item = childNamed(list->getTree(), list->getAllStatsItem(), "Lonely");
    wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, list->getTree(), item);
    list->getTree()->GetEventHandler()->ProcessEvent(activated);
    EXPECT_EQ(recorder.events.back(), "added Lonely");
    // The previous addition left row 3 active, so this one lands at index 4.
    EXPECT_EQ(panel->getGrid()->getDataIndex(4, 0), "Lonely");
}

TEST_F(GuiStatConfig, ClickingTheActiveRowLeavesNoneSoTheNextAdditionAppends)
{
    vnStatConfig* panel = makePanel({"VPIP", "PFR", "Hands"}, {});
    vnReportCtrl* grid = panel->getGrid();
    const int rh = grid->getRowHeight();
    // The middle of the second row: with a row height of 20 this is y = 20 + 10 = 30, which lies
    // between 20 and 40.
    const wxPoint row1 = grid->getBodyWindow()->ClientToScreen(wxPoint(20, rh + rh / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(row1);
    pumpEvents(30);
    sim.MouseClick();
    pumpEvents(100);
    ASSERT_EQ(grid->getActiveRow(), 1);
    pumpEvents(600); // two clicks, not a double click
    // The second click hits the same row without moving the mouse, and this turns the active row
    // off instead of choosing it again.
    sim.MouseClick();
    pumpEvents(100);
    EXPECT_EQ(grid->getActiveRow(), -1);
    add(panel, "Zorro");
    EXPECT_EQ(plain(panel->getCurrentStats()), (Names{"VPIP", "PFR", "Hands", "Zorro"}));
}

TEST_F(GuiStatConfig, MovesAndImpossibleMoves)
{
    vnStatConfig* panel = makePanel({"VPIP", "PFR", "Hands"}, {});
    Recorder recorder(panel);
    // Four moves that cannot work: two without an active row, then the first row up and the last
    // row down. None may signal or change the order.
    press(panel, vnStatConfig::ID_MOVE_UP);
    press(panel, vnStatConfig::ID_MOVE_DOWN);
    panel->getGrid()->setActiveRow(0);
    press(panel, vnStatConfig::ID_MOVE_UP);
    panel->getGrid()->setActiveRow(2);
    press(panel, vnStatConfig::ID_MOVE_DOWN);
    EXPECT_TRUE(recorder.events.empty()) << "only the bell";
    EXPECT_EQ(plain(panel->getCurrentStats()), (Names{"VPIP", "PFR", "Hands"}));

    // Row 2 is still active after the refused move, so this one moves "Hands" above "PFR".
    press(panel, vnStatConfig::ID_MOVE_UP);
    EXPECT_EQ(plain(panel->getCurrentStats()), (Names{"VPIP", "Hands", "PFR"}));
    EXPECT_EQ(panel->getGrid()->getActiveRow(), 1) << "the moved statistic stays active";
    panel->getGrid()->setActiveRow(0);
    press(panel, vnStatConfig::ID_MOVE_DOWN);
    EXPECT_EQ(plain(panel->getCurrentStats()), (Names{"Hands", "VPIP", "PFR"}));
    EXPECT_EQ(panel->getGrid()->getActiveRow(), 1);
    // Each successful move signals once and carries the complete new order, not just the statistic
    // that moved.
    EXPECT_EQ(recorder.events, (Names{"moved VPIP,Hands,PFR", "moved Hands,VPIP,PFR"}));
}

TEST_F(GuiStatConfig, RemovalAsksAndAVetoChangesNothing)
{
    vnStatConfig* panel = makePanel({"VPIP", "PFR", "Hands"}, {});
    Recorder recorder(panel);
    recorder.veto = "PFR";
    panel->getGrid()->setActiveRow(1);
    // Activating a row asks for its removal. The veto names "PFR", so the list and the active row
    // must stay as they were, and only the question is recorded.
    activateRow(panel, 1);
    EXPECT_EQ(plain(panel->getCurrentStats()), (Names{"VPIP", "PFR", "Hands"}));
    EXPECT_EQ(panel->getGrid()->getActiveRow(), 1);
    EXPECT_EQ(recorder.events, Names{"allow? PFR"});

    activateRow(panel, -1);
    EXPECT_EQ(recorder.events.size(), 1u) << "no row: only the bell";

    // Goes through the grid's own double click this time, so the path from the grid to the panel
    // is covered as well.
    panel->getGrid()->simMouseDoubleClick(2);
    EXPECT_EQ(plain(panel->getCurrentStats()), (Names{"VPIP", "PFR"}));
    // The removed row 2 was the last one, so the active row falls back to 1; otherwise it would
    // point past the end.
    EXPECT_EQ(panel->getGrid()->getActiveRow(), 1) << "the new last row";
    activateRow(panel, 0);
    EXPECT_EQ(plain(panel->getCurrentStats()), Names{"PFR"});
    // After row 0 is removed, "PFR" moves up into its place and the active index stays the same.
    EXPECT_EQ(panel->getGrid()->getActiveRow(), 0) << "the following statistic";
    recorder.veto.clear();
    // Removes the only row left, so the panel also has to cope with an empty grid and no following
    // row.
    activateRow(panel, 0);
    EXPECT_TRUE(panel->getCurrentStats().isEmpty());
    EXPECT_EQ(recorder.events, (Names{"allow? PFR", "allow? Hands", "removed Hands", "allow? VPIP", "removed VPIP",
                                      "allow? PFR", "removed PFR"}));
}

TEST_F(GuiStatConfig, RestoreToDefaultRefillsFromTheDefaults)
{
    vnStatConfig* empty = makePanel({"VPIP", "PFR"}, {});
    Recorder recorder(empty);
    press(empty, vnStatConfig::ID_RESTORE);
    EXPECT_TRUE(empty->getCurrentStats().isEmpty()) << "empty defaults empty the grid";
    EXPECT_EQ(recorder.events, Names{"restored"});
    empty->Destroy();

    Array<wxString> defaults = arrayOf({"Hands", "_Hidden Custom", "VPIP"});
    auto* panel = new vnStatConfig(m_panel, wxID_ANY, kSection, arrayOf({"PFR"}), Array<wxString>(), defaults, nullptr);
    // The array is changed after the panel was built. Restore still has to bring back "Hands",
    // which proves that the panel keeps its own copy of the defaults.
    defaults[0] = "changed by the caller";
    add(panel, "Zorro");
    press(panel, vnStatConfig::ID_RESTORE);
    // The underscore rule applies to the defaults as well, and "Zorro", added before the restore,
    // is gone.
    EXPECT_EQ(plain(panel->getCurrentStats()), (Names{"Hands", "VPIP"}));
    EXPECT_EQ(panel->getGrid()->getActiveRow(), -1);
}

// ---- "Choose a Statistic" ----------------------------------------------------------------

namespace
{
class GuiHudStatSelector : public StatTreeFixture
{
protected:
    // A double-click on a statistic: selected, then activated.
    static void activate(wdHudStatSelector& dialog, const wxString& name)
    {
        wxTreeCtrlOverride* tree = dialog.m_statList->getTree();
        const wxTreeItemId item = childNamed(tree, dialog.m_statList->getAllStatsItem(), name);
        ASSERT_TRUE(item.IsOk()) << name;
        // A real double click selects the item before activating it, and the dialog's later OK
        // depends on the selection, so the order is kept here.
        tree->SelectItem(item);
        wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, tree, item);
        tree->GetEventHandler()->ProcessEvent(activated);
    }
    static void select(wdHudStatSelector& dialog, const wxTreeItemId& item)
    {
        ASSERT_TRUE(item.IsOk());
        dialog.m_statList->getTree()->SelectItem(item);
    }
    static void press(wdHudStatSelector& dialog, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        // Names the dialog's own button as the source, as a real click on it would.
        click.SetEventObject(dialog.FindWindow(id));
        dialog.GetEventHandler()->ProcessEvent(click);
    }
    // Runs the dialog modally with `steps` done inside its loop; the end code.
    static int runWith(wdHudStatSelector& dialog, std::function<void()> steps)
    {
        // The steps are queued before ShowModal blocks and run once its event loop dispatches
        // them. They have to end the dialog, since ShowModal does not return until then.
        wxTheApp->CallAfter([steps] { steps(); });
        return dialog.ShowModal();
    }
    Names statistics(wdHudStatSelector& dialog)
    {
        return childTexts(dialog.m_statList->getTree(), dialog.m_statList->getAllStatsItem());
    }
};

struct Received
{
    // Collects the names handed on by a signal that belongs to the test and not to the dialog, so
    // one recorder can serve several dialogs in turn.
    explicit Received(Signal_1<const wxString&>& signal)
    {
        slots.addSlot(signal.connect(
            new Slot_1_MemFunc<Received, const wxString&>(&signal, this, &Received::take)));
    }
    void take(const wxString& name) { names.push_back(name); }
    Names names;
    SlotContainer slots;
};
} // namespace

TEST_F(GuiHudStatSelector, SingleChoiceEndsOnADoubleClickAndOkOnAGroupChoosesNothing)
{
    {
        // Without a signal the dialog works as a single choice: the first activated statistic ends
        // it with wxID_OK and is left in m_stat.
        wdHudStatSelector dialog(m_panel, kSection, nullptr, false, false, Array<wxString>());
        EXPECT_EQ(dialog.GetTitle(), "Choose a Statistic");
        EXPECT_EQ(dialog.GetSize(), wxSize(400, 450));
        EXPECT_EQ(dialog.m_statList->getSection(), kSection);
        EXPECT_EQ(runWith(dialog, [&] { activate(dialog, "Lonely"); }), wxID_OK);
        EXPECT_EQ(dialog.m_stat, "Lonely");
    }
    {
        wdHudStatSelector dialog(m_panel, kSection, nullptr, false, false, Array<wxString>());
        EXPECT_EQ(runWith(dialog,
                          [&] {
                              // OK closes the dialog even when a group is selected, so a caller
                              // has to check m_stat for an empty name besides the end code.
                              select(dialog, path(dialog.m_statList->getTree(), {"Zeta"}));
                              press(dialog, wxID_OK);
                          }),
                  wxID_OK);
        EXPECT_EQ(dialog.m_stat, "") << "a group is no statistic";
    }
    {
        wdHudStatSelector dialog(m_panel, kSection, nullptr, false, false, Array<wxString>());
        EXPECT_EQ(runWith(dialog,
                          [&] {
                              select(dialog, childNamed(dialog.m_statList->getTree(),
                                                        dialog.m_statList->getAllStatsItem(), "Lonely"));
                              press(dialog, wxID_CANCEL);
                          }),
                  wxID_CANCEL);
        // A statistic was selected, but Cancel must not leave it as the result.
        EXPECT_EQ(dialog.m_stat, "");
    }
}

TEST_F(GuiHudStatSelector, RepeatedChoiceHandsOnEachDoubleClickAndOkOnlyANewSelection)
{
    // Declared before its recorder and the dialogs, so it is still there when they are destroyed.
    Signal_1<const wxString&> chosen;
    Received received(chosen);
    Names names;
    {
        // Never shown; it only supplies the names the tree offers, so the test does not depend on
        // particular statistics.
        wdHudStatSelector probe(m_panel, kSection, &chosen, false, false, Array<wxString>());
        names = statistics(probe);
    }
    ASSERT_GE(names.size(), 2u);
    const wxString a = names[0];
    const wxString b = names[1];

    // A, then B, then OK: both handed on, nothing more.
    {
        wdHudStatSelector dialog(m_panel, kSection, &chosen, false, false, Array<wxString>());
        EXPECT_EQ(runWith(dialog,
                          [&] {
                              activate(dialog, a);
                              activate(dialog, b);
                              EXPECT_TRUE(dialog.IsModal()) << "the dialog stays open";
                              press(dialog, wxID_OK);
                          }),
                  wxID_OK);
        EXPECT_EQ(received.names, (Names{a, b}));
        // OK finds B selected, but B was already handed on by its double click. The result stays
        // empty, so a caller does not add it twice.
        EXPECT_EQ(dialog.m_stat, "");
    }
    // A, then a single click on B, then OK: A handed on, B the result.
    received.names.clear();
    {
        wdHudStatSelector dialog(m_panel, kSection, &chosen, false, false, Array<wxString>());
        EXPECT_EQ(runWith(dialog,
                          [&] {
                              activate(dialog, a);
                              // Only selects B, so no signal is sent for it.
                              select(dialog, childNamed(dialog.m_statList->getTree(),
                                                        dialog.m_statList->getAllStatsItem(), b));
                              press(dialog, wxID_OK);
                          }),
                  wxID_OK);
        EXPECT_EQ(received.names, (Names{a}));
        // The selection differs from the last statistic handed on, so OK returns it in m_stat. A
        // caller has to deal with both the signal and this result.
        EXPECT_EQ(dialog.m_stat, b);
    }
    // Cancel after A: A stays handed on.
    received.names.clear();
    {
        wdHudStatSelector dialog(m_panel, kSection, &chosen, false, false, Array<wxString>());
        EXPECT_EQ(runWith(dialog,
                          [&] {
                              activate(dialog, a);
                              press(dialog, wxID_CANCEL);
                          }),
                  wxID_CANCEL);
        // Cancel ends the dialog but takes nothing back: the signal was sent at the double click.
        EXPECT_EQ(received.names, (Names{a}));
    }
}
