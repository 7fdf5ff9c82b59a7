// Profiles exported by the other tracker as XML, from small hand-written exports: panels,
// line breaks and spacers, popups and their line fields, fonts, colours and colour ranges,
// entities, unique names and the cash-and-tournament pair.
#include <gtest/gtest.h>

#include "Core/FileFunctions.h"
#include "Database/Stats/StatManager.h"
#include "LayoutFixtures.h"

namespace
{
using Access = LayoutManagerTestAccess;
using Group = LayoutManager::group_info;
using Item = LayoutManager::group_item_info;

// With false the array is empty, which TearDown uses to clear the sets that SetUp installed.
Array<StatManager::st_section> sections(bool any)
{
    Array<StatManager::st_section> set;
    if (any)
        for (const char* name : {"Cash Player", "Tournament Player"})
        {
            StatManager::st_section section;
            section.m_name = section.m_name2 = name;
            set.add(section);
        }
    return set;
}

// Keeps the order and includes "New Line" and "_TXT:" entries, so one comparison checks the breaks
// and spacers along with the statistics.
std::vector<wxString> itemNames(const Group& group)
{
    std::vector<wxString> names;
    for (const Item& item : group.items)
        names.push_back(item.name);
    return names;
}

// An invalid colour gives "unset", which keeps a colour that was never assigned apart from black,
// "0,0,0,255".
std::string rgba(const wxColour& colour)
{
    if (!colour.IsOk())
        return "unset";
    return std::to_string(colour.Red()) + "," + std::to_string(colour.Green()) + "," + std::to_string(colour.Blue()) +
           "," + std::to_string(colour.Alpha());
}

// Gives each test a fresh manager over its own folders, while the statistics live in the
// StatManager singleton and have to be set up and cleared around each test.
class LayoutHm2Import : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StatManager* stats = StatManager::inst();
        // The sets go in first, because addStat files its statistics under the "Cash Player"
        // section they contain. Only VPIP and PFR are added, so another statistic in an export
        // finds no match.
        stats->installSets(sections(true), sections(true), sections(true));
        for (const char* name : {"VPIP", "PFR"})
            stats->addStat("Cash Player", name, "", "", name, "1", "", "", 40, 0, 0);
    }
    // The singleton outlives the fixture, so without this the sections and statistics would still
    // be there for later tests.
    void TearDown() override { StatManager::inst()->installSets(sections(false), sections(false), sections(false)); }

    // Returns null if no profile has exactly this name. The pointer leads into the manager's own
    // array, so fetch it again after a call that adds profiles.
    const LayoutManager::profile_info* profile(const wxString& name)
    {
        for (const LayoutManager::profile_info& p : Access::profiles(manager))
            if (p.name == name)
                return &p;
        return nullptr;
    }

    // Declared before the manager on purpose or not, the order matters: the application directory
    // is switched before the manager is built and restored only after it is destroyed.
    LayoutFixtures::Folders folders;
    LayoutManager manager;
    Signal_1<wxString&> request;
    // Read from the source tree, since the application directory already points to the temporary
    // folder.
    const wxString text = wxReadFile(wxString(VN_SOURCE_DIR) + "/Tests/Hud/Fixtures/Hm2Profile.xml");
};
} // namespace

TEST_F(LayoutHm2Import, PanelsPopupsAndTheirItems)
{
    wxString error;
    // Takes the cash name in advance, so that the import below meets a duplicate for one half of
    // its pair and a free name for the other.
    ASSERT_TRUE(manager.addProfile("Cash - My HUD (HM2 Import)", error));
    wxString name;
    // The last argument asks for the cash and tournament pair; `name` comes back with the
    // tournament one. No slot is connected to `request`, so nothing changes the proposed name.
    ASSERT_TRUE(manager.importHm2Profile(text, request, name, error, true)) << error;
    EXPECT_EQ(name, "Tournament - My HUD (HM2 Import)");
    ASSERT_NE(profile("Tournament - My HUD (HM2 Import)"), nullptr);
    const LayoutManager::profile_info* cash = profile("Cash - My HUD (HM2 Import) 2");
    ASSERT_NE(cash, nullptr) << "the taken name gets a number";

    // Three panels come first and then the one popup that is read; the indexes below depend on
    // that order.
    ASSERT_EQ(cash->groups.getCount(), 4);
    const Group& first = cash->groups[0];
    EXPECT_EQ(first.name, "Table Group");
    EXPECT_EQ(itemNames(first), std::vector<wxString>{"Note Editor"});
    EXPECT_EQ(first.popupGroup, "") << "appended before any statistic";
    EXPECT_EQ(cash->groups[1].name, "Table Group 2");
    EXPECT_TRUE(cash->groups[1].items.isEmpty());

    const Group& panel = cash->groups[2];
    EXPECT_EQ(panel.name, "Table Group 3");
    EXPECT_EQ(itemNames(panel),
              (std::vector<wxString>{"VPIP", "New Line", "_TXT: ", "New Line", "PFR", "New Line", "MissingStat"}));
    EXPECT_EQ(panel.popupGroup, L"TTL:Default\tPOP:Pop1\nPOP:Pop\u00e9\n");
    EXPECT_EQ(panel.separator, "|");
    EXPECT_EQ(panel.padding, 2);
    EXPECT_EQ(panel.translucency, 30);
    EXPECT_EQ(panel.showType, LayoutManager::SHOW_EVERYONE);
    EXPECT_FALSE(panel.transBack);

    const Item& vpip = panel.items[0];
    EXPECT_EQ(vpip.prefix, "V ");
    EXPECT_EQ(vpip.decimals, 1);
    EXPECT_EQ(vpip.popup, L"Caf\u00e9 AA &quot;");
    EXPECT_EQ(vpip.font.pointSize, 9);
    EXPECT_EQ(vpip.font.faceName, "Tahoma");
    EXPECT_EQ(vpip.font.weight, 700);
    EXPECT_EQ(rgba(vpip.colorFore), "16,32,48,255");
    EXPECT_EQ(rgba(vpip.colorBack), "44,0,0,255");
    EXPECT_EQ(panel.items[2].font.faceName, "Arial");
    EXPECT_EQ(panel.items[2].font.pointSize, 9);

    const Item& pfr = panel.items[4];
    EXPECT_EQ(pfr.prefix, "P ");
    EXPECT_EQ(pfr.font.faceName, "Arial");
    EXPECT_EQ(pfr.font.style, 93);
    EXPECT_EQ(pfr.font.weight, 400);
    // The ranges join up: the first ends at 0, where the second begins, and its lower bound of
    // -1000000 stands for no real limit.
    ASSERT_EQ(pfr.condFormat.getCount(), 5);
    EXPECT_EQ(pfr.condFormat[0].min, -1000000);
    EXPECT_EQ(pfr.condFormat[0].max, 0);
    EXPECT_EQ(pfr.condFormat[1].min, 0);
    EXPECT_EQ(pfr.condFormat[4].min, 30);
    EXPECT_EQ(rgba(pfr.colorFore), "0,0,5,255") << "five ranges: the fifth colour";
    // This is the entry listed as "MissingStat" above: a statistic without a match keeps its
    // place, ranges and colour and loses only its name.
    const Item& winRate = panel.items[6];
    EXPECT_EQ(winRate.condFormat.getCount(), 2);
    EXPECT_EQ(rgba(winRate.colorFore), "16,32,48,255") << "two ranges keep the text colour";

    const Group& popup = cash->groups[3];
    EXPECT_EQ(popup.name, "Pop1");
    EXPECT_EQ(popup.type, LayoutManager::GROUP_GRID);
    EXPECT_EQ(popup.showType, LayoutManager::SHOW_POPUP);
    EXPECT_EQ(rgba(popup.colorBack), "1,2,3,255");
    EXPECT_EQ(itemNames(popup),
              (std::vector<wxString>{"VPIP", "New Line", "_TXT: ", "New Line", "_TXT:Hi", "PFR", "MissingStat"}))
        << "a line of fewer than nine fields is skipped; the popup named like a panel and those after one "
           "without text are not read";
    // Indexes follow the list above: 0 is VPIP, 4 the text "Hi", 5 PFR and 6 the statistic without
    // a match.
    EXPECT_EQ(popup.items[0].font.pointSize, 11);
    EXPECT_EQ(popup.items[0].font.weight, 700);
    EXPECT_EQ(rgba(popup.items[0].colorFore), "4,5,6,255");
    EXPECT_EQ(popup.items[0].decimals, 2);
    EXPECT_FALSE(popup.items[0].transBack);
    EXPECT_EQ(popup.items[4].type, LayoutManager::ITEM_TEXT);
    EXPECT_EQ(popup.items[5].font.pointSize, 8);
    EXPECT_EQ(rgba(popup.items[5].colorFore), "unset") << "the empty field moved the values left; #102030 is unset";
    EXPECT_EQ(popup.items[5].decimals, 3);
    EXPECT_EQ(popup.items[6].font.pointSize, 15);
    EXPECT_EQ(popup.items[6].condFormat.getCount(), 2) << "the win rate's ranges";

    // The name lost to "MissingStat" can still be found in the log, which is read back here.
    const std::vector<wxString> lines = folders.logged("LayoutManager");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Could not locate stat: Win_rate (hm2: Win_rate)"), lines.end());
}

TEST_F(LayoutHm2Import, TextsThatAreNoExportOrBreakOff)
{
    wxString name;
    wxString error;
    // The text has no profile name, so only the suffix with its leading space is left. With false
    // as the last argument a single profile is added, without a cash or tournament prefix.
    ASSERT_TRUE(manager.importHm2Profile("<stats><Stat Name=\"VPIP\" popup=\"A&#66;&#67\"></Stat></stats>", request,
                                         name, error, false))
        << error;
    EXPECT_EQ(name, " (HM2 Import)");
    const LayoutManager::profile_info* imported = profile(" (HM2 Import)");
    ASSERT_NE(imported, nullptr);
    ASSERT_EQ(imported->groups.getCount(), 1);
    EXPECT_EQ(itemNames(imported->groups[0]), (std::vector<wxString>{"Note Editor", "VPIP"}));
    // "&#66;" becomes B, but "&#67" has no semicolon and stays as it is, so "A&#66;&#67" ends as
    // "AB&#67".
    EXPECT_EQ(imported->groups[0].items[1].popup, "AB&#67") << "a reference without its end stops the decoding";

    // The user gives up at the name request: nothing is added.
    struct Cancel
    {
        // The string is passed by reference, so clearing it here is how the importer learns that
        // no name was given.
        static void ask(wxString& asked) { asked.clear(); }
    };
    // Connected only now, so the import above ran without a request being answered. As a local,
    // the container is destroyed before the fixture's signal.
    SlotContainer slots;
    slots.addSlot(request.connect(new Slot_1_Func<wxString&>(&request, &Cancel::ask)));
    EXPECT_FALSE(manager.importHm2Profile(text, request, name, error, false));
    EXPECT_EQ(error, "A valid name is required for this profile.");
    // The one profile is that of the first import, so the refused one left nothing behind.
    EXPECT_EQ(Access::profiles(manager).getCount(), 1);
}
