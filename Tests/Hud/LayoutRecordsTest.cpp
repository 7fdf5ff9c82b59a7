// The layout manager's records as the HUD editor and the table controller use them:
// profiles added, duplicated and removed, groups and items read back, the positions of
// groups, cards and the menu icon per layout key, and the Table Select profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <set>
#include <thread>

#include "Core/FontManager.h"
#include "LayoutFixtures.h"

namespace
{
using Access = LayoutManagerTestAccess;
using LayoutFixtures::list;
using LayoutFixtures::points;

// Exercises the records that LayoutManager keeps, through its public calls, with
// LayoutManagerTestAccess where a test must count or walk the raw profile and layout lists. Every
// test starts from a freshly loaded manager, adds profiles, groups and items, and reads them back
// by name, index or layout key. Layouts are found by profile name and key, apart from the
// profile's own record, so several tests check what is left of one when the other is removed,
// copied or reloaded. One test works on the process-wide instance and removes its profile at the
// end; another runs loads, builds and saves on three threads against one manager.
Array<wxRealPoint> pointList(std::initializer_list<wxRealPoint> items)
{
    Array<wxRealPoint> result;
    for (const wxRealPoint& p : items)
        result.add(p);
    return result;
}

// Builds the key list for a position lookup. The order counts, since the first key that has a
// layout decides the answer.
Array<wxString> keys(std::initializer_list<const char*> names)
{
    Array<wxString> result;
    for (const char* name : names)
        result.add(name);
    return result;
}

// Gives each test its own manager and short forms of the two long add calls, which fill in neutral
// values for the properties a test does not look at.
class LayoutRecords : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The shipped profile has to be in its folder before the load, which is what brings its
        // name into the list. If the load fails, the fatal assertion in SetUp keeps gtest from
        // running the test body.
        folders.addShippedProfile("Shipped.vn4hud", "Cash - Shipped");
        ASSERT_TRUE(manager.load(false));
    }

    // Adding under a name the group already has empties its items, so a test calls this before
    // addItem.
    void addGroup(const wxString& profile, const wxString& group,
                  LayoutManager::show_type_e show = LayoutManager::SHOW_EVERYONE)
    {
        manager.addGroup(profile, group, LayoutManager::GROUP_NORMAL, wxString(), wxNullColour, 0, show, wxString(),
                         wxString(), true, wxColour(0, 0, 0), 0, 0, wxString(), 0);
    }
    // Appends one stat item, so its index is the number of items the group held before. The
    // maximum of opportunities comes before the minimum, in the order addGroupItem takes them.
    void addItem(const wxString& profile, const wxString& group, const wxString& name, int gridSpan = 1,
                 int maxOpps = 0, int minOpps = 0)
    {
        manager.addGroupItem(profile, group, name, LayoutManager::ITEM_STAT,
                             FontManager::inst().getFont(10, 70, 90, 400, false, "Geneva"), wxNullColour,
                             wxNullColour, 0, wxString(), wxNullColour, wxString(), wxNullColour, 0, wxString(),
                             LayoutManager::TIMES_OPPS_NONE, maxOpps, minOpps, true, LayoutManager::POSITION_ALL,
                             gridSpan, Array<LayoutManager::cond_fmt>(), LayoutManager::HAS_POSITION_NA,
                             LayoutManager::BETS_IN_POT_ANY);
    }

    // Members are built in this order and destroyed in reverse, so the folders exist for the whole
    // life of the manager.
    LayoutFixtures::Folders folders;
    LayoutManager manager;
};
} // namespace

TEST_F(LayoutRecords, ProfileNamesAreExactSortedAndNeverInternal)
{
    wxString error;
    ASSERT_TRUE(manager.addProfile("Cash - alpha", error));
    ASSERT_TRUE(manager.addProfile("Cash - Zed", error));
    ASSERT_TRUE(manager.addProfile("Velvane - Hidden", error));
    EXPECT_FALSE(manager.addProfile("Cash - Zed", error));
    EXPECT_EQ("This profile already exists", error);
    // Only Zed and alpha come from this test; the two Default names and the shipped one are there
    // after the load. In ordinal order "Z" (90) comes before "a" (97), so Zed precedes alpha. The
    // Velvane name was added with success and is left out of the list all the same.
    EXPECT_EQ((std::vector<wxString>{"Cash - Default", "Cash - Shipped", "Cash - Zed", "Cash - alpha",
                                     "Tournament - Default"}),
              list(manager.getProfiles()))
        << "ordinal order, upper case first; internal names never listed; shipped names once";

    // Each near miss differs in one way: the case, a trailing blank, a missing last letter. Both
    // lookups have to agree on every row.
    const struct
    {
        const char* name;
        bool found;
    } lookups[] = {{"Cash - Zed", true}, {"cash - zed", false}, {"Cash - Zed ", false}, {"Cash - Ze", false}};
    for (const auto& row : lookups)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.found, manager.findProfileInfo(row.name) != nullptr);
        EXPECT_EQ(row.found, manager.hasProfile(row.name));
    }
    // Taken after the lookups above, so that only the failed one lies between the two counts. A
    // lookup that inserted an empty record for an unknown name would raise the second.
    const int before = Access::profiles(manager).getCount();
    EXPECT_EQ(nullptr, manager.findProfileInfo("Cash - Nowhere"));
    EXPECT_EQ(before, Access::profiles(manager).getCount()) << "a name nobody offers adds nothing";
}

// Copying a record leaves its nested lists shared, so a plain copy would let an edit of one
// profile reach the other. The test changes the items, group positions and cards of the copy and
// then reads the source.
TEST_F(LayoutRecords, DuplicateCopiesGroupsAndLayoutsDeeply)
{
    wxString error;
    ASSERT_TRUE(manager.addProfile("Cash - Source", error));
    addGroup("Cash - Source", "G");
    addItem("Cash - Source", "G", "VPIP");
    manager.addGroupLocations("Cash - Source", "Key", "G", pointList({{0.1, 0.2}}));
    manager.setCardLocations("Cash - Source", "Key", pointList({{0.3, 0.4}}));

    EXPECT_FALSE(manager.duplicateProfile("Cash - Missing", "Cash - Copy", error, false));
    EXPECT_EQ("Unable to locate profile: Cash - Missing", error);
    ASSERT_TRUE(manager.addProfile("Cash - Copy", error));
    // The last argument permits replacing an existing target: this call is refused with false and
    // succeeds with true below.
    EXPECT_FALSE(manager.duplicateProfile("Cash - Source", "Cash - Copy", error, false));
    EXPECT_EQ("This profile already exists", error);
    ASSERT_TRUE(manager.duplicateProfile("Cash - Source", "Cash - Copy", error, true)) << error;
    // The target existed without any group before the call, so finding VPIP in it shows that the
    // source's content replaced it.
    EXPECT_EQ((std::vector<wxString>{"VPIP"}), list(manager.getGroupItems("Cash - Copy", "G")));

    // Nothing of the copy is shared with the source.
    addItem("Cash - Copy", "G", "PFR");
    // The returned pointer leads to the stored record, so this edits it in place. With a shared
    // list the source would now show "Changed" and PFR as well.
    manager.findGroupItemInfo("Cash - Copy", "G", 0)->name = "Changed";
    EXPECT_EQ((std::vector<wxString>{"VPIP"}), list(manager.getGroupItems("Cash - Source", "G")));
    // The first index is the group's place in the profile and the second the point within its
    // list. G is the only group, so its positions are at 0.
    manager.findLayoutInfo("Cash - Copy", "Key", false)->groupLocations[0][0] = wxRealPoint(9, 9);
    manager.findLayoutInfo("Cash - Copy", "Key", false)->cards[0] = wxRealPoint(8, 8);
    EXPECT_EQ((std::vector<wxRealPoint>{{0.1, 0.2}}), points(manager.getGroupLocations("Cash - Source", keys({"Key"}), "G")));
    EXPECT_EQ(wxRealPoint(0.3, 0.4), manager.findLayoutInfo("Cash - Source", "Key", false)->cards[0]);

    // Replacing a profile by a copy of itself keeps its content.
    ASSERT_TRUE(manager.duplicateProfile("Cash - Source", "Cash - Source", error, true)) << error;
    // Source and target are one record here. If the target were emptied before the source had been
    // read, VPIP would be lost.
    EXPECT_EQ((std::vector<wxString>{"VPIP"}), list(manager.getGroupItems("Cash - Source", "G")));

    // A copied record shares its lists; copyProfile does not.
    LayoutManager::group_info shared = manager.findProfileInfo("Cash - Source")->groups[0];
    // The new item reaches the source's own group through the shared list, hence two items below.
    // Code that copies a group_info and then edits its lists changes the original too.
    shared.items.add(LayoutManager::group_item_info());
    EXPECT_EQ(2u, list(manager.getGroupItems("Cash - Source", "G")).size());
}

// The second argument of removeProfile decides whether the layouts go with the profile. Layouts
// that stay are found by name, so they serve a later profile of that name.
TEST_F(LayoutRecords, RemovingKeepsOrDropsTheLayouts)
{
    wxString error;
    ASSERT_TRUE(manager.addProfile("Cash - Gone", error));
    addGroup("Cash - Gone", "G");
    manager.setMenuIconLocation("Cash - Gone", "Key", {0.5, 0.5});
    manager.removeProfile("Cash - Gone", false);
    EXPECT_FALSE(manager.hasProfile("Cash - Gone"));
    ASSERT_TRUE(manager.addProfile("Cash - Gone", error));
    EXPECT_EQ(wxRealPoint(0.5, 0.5), manager.getMenuIconLocation("Cash - Gone", keys({"Key"})))
        << "the profile of the same name finds its layouts again";
    manager.removeProfile("Cash - Gone", true);
    ASSERT_TRUE(manager.addProfile("Cash - Gone", error));
    // (0, -0.95) is the answer when no layout exists for the key. A layout without an icon
    // position would answer (0, 0), so this value shows that the layout itself is gone.
    EXPECT_EQ(wxRealPoint(0, -0.95), manager.getMenuIconLocation("Cash - Gone", keys({"Key"})));
}

TEST_F(LayoutRecords, GroupsAndItemsAreStoredAndReadBack)
{
    wxString error;
    ASSERT_TRUE(manager.addProfile("Cash - Edit", error));
    // Storing an icon position makes a layout before the profile has any group. Both groups added
    // later must therefore extend an existing layout, which is what the count below checks.
    manager.setMenuIconLocation("Cash - Edit", "Key", {0, 0});
    addGroup("Cash - Edit", "First");
    addItem("Cash - Edit", "First", "VPIP");
    addGroup("Cash - Edit", "Second");
    EXPECT_EQ(2, manager.findLayoutInfo("Cash - Edit", "Key", false)->groupLocations.getCount())
        << "every layout of the profile gets a list for the new group";

    // Adding a group again keeps its place, takes the new properties and drops its items.
    manager.addGroup("Cash - Edit", "First", LayoutManager::GROUP_GRID, "/", wxNullColour, 4,
                     LayoutManager::SHOW_HERO_ONLY, "pop", "f", false, wxColour(1, 2, 3), 20, 2, "d", 5);
    EXPECT_EQ((std::vector<wxString>{"First", "Second"}), list(manager.getGroups("Cash - Edit")));
    EXPECT_TRUE(list(manager.getGroupItems("Cash - Edit", "First")).empty());
    EXPECT_EQ(LayoutManager::GROUP_GRID, manager.getGroupType("Cash - Edit", "First"));
    EXPECT_EQ(LayoutManager::SHOW_HERO_ONLY, manager.getGroupShowType("Cash - Edit", "First"));
    EXPECT_EQ(20, manager.getGroupTranslucency("Cash - Edit", "First"));
    EXPECT_EQ("d", manager.getGroupPopupDesc("Cash - Edit", "First"));
    // Adding First again must not append a third list, or the position lists would no longer match
    // the two groups by index.
    EXPECT_EQ(2, manager.findLayoutInfo("Cash - Edit", "Key", false)->groupLocations.getCount());

    // Spans below 1 are stored as 1: 0 and -3 both read back as 1, while 2 is kept.
    const struct
    {
        int given;
        int stored;
    } spans[] = {{0, 1}, {1, 1}, {-3, 1}, {2, 2}};
    for (const auto& row : spans)
    {
        SCOPED_TRACE(row.given);
        addItem("Cash - Edit", "Second", "Span", row.given);
        // Items are appended, so the newest is the last one. Over the four rows this index runs
        // from 0 to 3.
        const int index = int(list(manager.getGroupItems("Cash - Edit", "Second")).size()) - 1;
        EXPECT_EQ(row.stored, manager.getGroupItemGridSpan("Cash - Edit", "Second", index));
    }
    // The span items took indexes 0 to 3, so this one is at 4, with 50 as its maximum and 10 as
    // its minimum.
    addItem("Cash - Edit", "Second", "Opps", 1, 50, 10);
    EXPECT_EQ(50, manager.getGroupItemMaxOpps("Cash - Edit", "Second", 4));
    EXPECT_EQ(10, manager.getGroupItemMinOpps("Cash - Edit", "Second", 4));
    // With this second Opps the group holds four span items and two of the same name, six in all.
    // Index 6 in the table of misses below is thus the first one past the end.
    addItem("Cash - Edit", "Second", "Opps");
    EXPECT_EQ(6u, list(manager.getGroupItems("Cash - Edit", "Second")).size()) << "items of one name are not merged";
    const wxFont font = manager.getGroupItemFont("Cash - Edit", "Second", 0);
    EXPECT_EQ(10, font.GetPointSize());
    EXPECT_EQ("Geneva", font.GetFaceName());
    const LayoutManager::group_item_info* item = manager.findGroupItemInfo("Cash - Edit", "Second", 0);
    ASSERT_NE(nullptr, item);
    // The record keeps the font in separate parts; 70 and 400 are the family and weight that
    // addItem asked getFont for.
    EXPECT_EQ(70, item->font.family);
    EXPECT_EQ(400, item->font.weight);

    // Missing profiles, groups and items answer with fixed values.
    const struct
    {
        const char* profile;
        const char* group;
        int index;
    } missing[] = {{"Cash - Edit", "Second", -1}, {"Cash - Edit", "Second", 6}, {"Cash - Edit", "None", 0},
                   {"Cash - None", "Second", 0}};
    for (const auto& row : missing)
    {
        SCOPED_TRACE(std::string(row.profile) + "/" + row.group + "/" + std::to_string(row.index));
        EXPECT_EQ(nullptr, manager.findGroupItemInfo(row.profile, row.group, row.index));
        EXPECT_EQ(LayoutManager::ITEM_TEXT, manager.getGroupItemType(row.profile, row.group, row.index));
        EXPECT_EQ(wxColour(255, 255, 255), manager.getGroupItemColorFore(row.profile, row.group, row.index));
        EXPECT_EQ(wxColour(0, 0, 0), manager.getGroupItemColorBack(row.profile, row.group, row.index));
        EXPECT_FALSE(manager.getGroupItemTransBack(row.profile, row.group, row.index));
        // The answer for a missing item equals the lowest span ever stored, so code that lays
        // items out by span needs no special case. The prefix colour below has no such default and
        // comes back invalid.
        EXPECT_EQ(1, manager.getGroupItemGridSpan(row.profile, row.group, row.index));
        EXPECT_FALSE(manager.getGroupItemPrefixColor(row.profile, row.group, row.index).IsOk());
    }
    // This differs from the SHOW_EVERYONE that addGroup uses here. By this call alone a missing
    // group looks the same as one shown as a popup.
    EXPECT_EQ(LayoutManager::SHOW_POPUP, manager.getGroupShowType("Cash - Edit", "None"));
    EXPECT_EQ(LayoutManager::GROUP_NORMAL, manager.getGroupType("Cash - Edit", "None"));
    EXPECT_FALSE(manager.getGroupTransBack("Cash - Edit", "None"));
    EXPECT_FALSE(manager.getGroupColorBack("Cash - Edit", "None").IsOk());
    EXPECT_TRUE(list(manager.getGroups("Cash - None")).empty());
}

TEST_F(LayoutRecords, EachItemKeepsTheFamilyTheToolkitGivesItsFace)
{
    // Faces of several families, taken in turn on this thread and on another: the family
    // the toolkit names for a face is asked once and kept, so a face must never get the
    // family of another.
    const char* faces[] = {"Geneva", "Monospace", "Serif", "Sans", "DejaVu Sans Mono", "No Such Face"};
    std::vector<int> expected;
    for (const char* face : faces)
    {
        // The family passed in is only a request; GetFamily tells what the toolkit reports for the
        // font it found. An unknown family is expected to be stored as the default one.
        const int family = FontManager::inst().getFont(10, 70, 90, 400, false, face).GetFamily();
        expected.push_back(family == wxFONTFAMILY_UNKNOWN ? int(wxFONTFAMILY_DEFAULT) : family);
    }
    // If all faces reported one family, a mix-up between them could not be seen and the checks
    // below would prove nothing.
    ASSERT_GT(std::set<int>(expected.begin(), expected.end()).size(), 1u) << "the faces tell families apart";

    addGroup("Cash - Default", "Faces");
    // The round shifts the face that comes first. With six faces, round 3 takes indexes 3, 4, 5,
    // 0, 1, 2 and round 5 starts with "No Such Face". A family remembered by position, or carried
    // over from the face before, would end up on the wrong item.
    auto addFaces = [&](int round) {
        for (size_t f = 0; f < std::size(faces); ++f)
        {
            const size_t at = (f + size_t(round)) % std::size(faces);
            manager.addGroupItem("Cash - Default", "Faces", faces[at], LayoutManager::ITEM_TEXT,
                                 FontManager::inst().getFont(10, 70, 90, 400, false, faces[at]), wxNullColour,
                                 wxNullColour, 0, wxString(), wxNullColour, wxString(), wxNullColour, 0, wxString(),
                                 LayoutManager::TIMES_OPPS_NONE, 0, 0, true, LayoutManager::POSITION_ALL, 1,
                                 Array<LayoutManager::cond_fmt>(), LayoutManager::HAS_POSITION_NA,
                                 LayoutManager::BETS_IN_POT_ANY);
        }
    };
    addFaces(0);
    // The thread is joined at once, so the two never use the manager together. What counts is that
    // faces already asked for on one thread are asked for again on another.
    std::thread other([&] { addFaces(3); });
    other.join();
    addFaces(5);

    const std::vector<wxString> names = list(manager.getGroupItems("Cash - Default", "Faces"));
    // Three rounds of six faces give 18 items, since items of equal name stay separate.
    ASSERT_EQ(3 * std::size(faces), names.size());
    for (size_t i = 0; i < names.size(); ++i)
    {
        SCOPED_TRACE(std::string(names[i].utf8_str()));
        // Each item is named after its face, so the name leads back to the index in expected. A
        // name that is not found yields the length of the array, and the next check stops the test
        // before expected is read out of range.
        const size_t face = size_t(std::find_if(std::begin(faces), std::end(faces),
                                                [&](const char* f) { return names[i] == f; }) -
                                   std::begin(faces));
        ASSERT_LT(face, std::size(faces));
        const LayoutManager::group_item_info* item = manager.findGroupItemInfo("Cash - Default", "Faces", int(i));
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(expected[face], item->font.family);
        // The record has to carry the face that was asked for, "No Such Face" included, whatever
        // font the toolkit picks in its place.
        EXPECT_EQ(names[i], item->font.faceName);
    }
}

// Keys are tried in order and the first with a layout answers, even if it holds nothing for the
// group asked for. Defaults apply only when none of the keys has a layout.
TEST_F(LayoutRecords, PositionsFollowTheFirstKeyThatHasALayout)
{
    wxString error;
    ASSERT_TRUE(manager.addProfile("Cash - Seats", error));
    addGroup("Cash - Seats", "G");
    addGroup("Cash - Seats", "H");
    manager.addGroupLocations("Cash - Seats", "B", "G", pointList({{0.5, 0.5}}));
    EXPECT_EQ((std::vector<wxRealPoint>{{0.5, 0.5}}), points(manager.getGroupLocations("Cash - Seats", keys({"A", "B"}), "G")))
        << "A has no layout: B's positions";
    // An icon position alone is enough to give A a layout. The lookup that found B's point a
    // moment ago now ends at A with an empty list.
    manager.setMenuIconLocation("Cash - Seats", "A", {0.25, 0.25});
    EXPECT_TRUE(points(manager.getGroupLocations("Cash - Seats", keys({"A", "B"}), "G")).empty())
        << "A's layout decides although it holds nothing for the group";
    EXPECT_TRUE(points(manager.getGroupLocations("Cash - Seats", keys({"B"}), "Nothing")).empty());
    EXPECT_EQ(wxRealPoint(0.25, 0.25), manager.getMenuIconLocation("Cash - Seats", keys({"Z", "A"})))
        << "the first key with a layout";
    // B's layout was made by storing group positions and never had an icon set, so it answers (0,
    // 0) and hides A's (0.25, 0.25). C has no layout yet and gets the default.
    EXPECT_EQ(wxRealPoint(0, 0), manager.getMenuIconLocation("Cash - Seats", keys({"B", "A"})));
    EXPECT_EQ(wxRealPoint(0, -0.95), manager.getMenuIconLocation("Cash - Seats", keys({"C"})));

    manager.setCardLocations("Cash - Seats", "C", pointList({{0.1, 0.1}}));
    EXPECT_EQ(wxRealPoint(0, 0), manager.getMenuIconLocation("Cash - Seats", keys({"C"})))
        << "storing cards made the layout";
    // A layout that storing cards brought into being still has one list per group, here for G and
    // H.
    EXPECT_EQ(2, manager.findLayoutInfo("Cash - Seats", "C", false)->groupLocations.getCount());

    // Kept in a variable so that it can be changed after the call. Copies of an Array share their
    // elements, so the stored point would move to (0, 0) if the manager had kept the list as it
    // was passed.
    Array<wxRealPoint> mine = pointList({{0.7, 0.7}});
    manager.addGroupLocations("Cash - Seats", "C", "H", mine);
    mine[0] = wxRealPoint(0, 0);
    EXPECT_EQ((std::vector<wxRealPoint>{{0.7, 0.7}}), points(manager.getGroupLocations("Cash - Seats", keys({"C"}), "H")))
        << "the caller's list is copied";

    // Counted in the raw list, where a layout left behind under the unknown name would show as a
    // higher number.
    const int layouts = Access::layouts(manager).getCount();
    manager.addGroupLocations("Cash - Nobody", "C", "G", pointList({{0.1, 0.1}}));
    manager.setMenuIconLocation("Cash - Nobody", "C", {0.1, 0.1});
    EXPECT_EQ(layouts, Access::layouts(manager).getCount()) << "no layout for a profile nobody has or offers";
}

TEST_F(LayoutRecords, PixelPositionsBecomeHalfWidthsFromTheCentre)
{
    // The centre is the origin and each axis is divided by half its own length: x = (px - 400) /
    // 400 and y = (py - 300) / 300. Pixel 800,150 gives 400 / 400 = 1 and -150 / 300 = -0.5, so y
    // grows downwards. Binary floating point holds all these results exactly, so they can be
    // compared for equality.
    const struct
    {
        wxPoint pixel;
        wxRealPoint expected;
    } cases[] = {{{400, 300}, {0, 0}}, {{0, 600}, {-1, 1}}, {{0, 0}, {-1, -1}}, {{800, 150}, {1, -0.5}}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(std::to_string(row.pixel.x) + "," + std::to_string(row.pixel.y));
        EXPECT_EQ(row.expected, LayoutManager::centerPosToItemPos(row.pixel, wxSize(800, 600)));
    }
}

TEST_F(LayoutRecords, TheEditorsCopyTakesTheSharedPositions)
{
    // This instance lives on after the test, so what is added to it here has to be taken out again
    // at the end.
    LayoutManager* global = LayoutManager::inst();
    wxString error;
    global->addProfile("Cash - Shared", error);
    global->addGroup("Cash - Shared", "G", LayoutManager::GROUP_NORMAL, wxString(), wxNullColour, 0,
                     LayoutManager::SHOW_EVERYONE, wxString(), wxString(), true, wxColour(0, 0, 0), 0, 0,
                     wxString(), 0);
    global->addGroupLocations("Cash - Shared", "Key", "G", pointList({{0.1, 0.1}}));

    // This manager is not loaded; its profile and group are added by hand, and only the positions
    // are expected to come from the process-wide instance.
    LayoutManager copy;
    copy.addProfile("Cash - Shared", error);
    copy.addGroup("Cash - Shared", "G", LayoutManager::GROUP_NORMAL, wxString(), wxNullColour, 0,
                  LayoutManager::SHOW_EVERYONE, wxString(), wxString(), true, wxColour(0, 0, 0), 0, 0, wxString(), 0);
    copy.loadGroupLocationsFromStatic();
    EXPECT_EQ((std::vector<wxRealPoint>{{0.1, 0.1}}), points(copy.getGroupLocations("Cash - Shared", keys({"Key"}), "G")));
    // The table controller stores a moved panel in the process-wide instance meanwhile.
    global->addGroupLocations("Cash - Shared", "Key", "G", pointList({{0.9, 0.9}}));
    // There is no second loadGroupLocationsFromStatic before this lookup. The copy answers 0.9
    // because it shares the positions with the instance; a snapshot would still say 0.1.
    EXPECT_EQ((std::vector<wxRealPoint>{{0.9, 0.9}}), points(copy.getGroupLocations("Cash - Shared", keys({"Key"}), "G")));
    // True takes the layouts along, so that no positions under this name stay in the process-wide
    // instance.
    global->removeProfile("Cash - Shared", true);
    global->loadGroupLocationsFromStatic();
}

// The icon position is stored and saved first, to show that a load brings back the profile in its
// fixed form and not what was saved for it.
TEST_F(LayoutRecords, TableSelectIsBuiltAnewAtEveryLoad)
{
    manager.setMenuIconLocation(LayoutManager::kTableSelectProfile, "Key", {0.5, 0.5});
    wxString error;
    ASSERT_TRUE(manager.save(error)) << error;
    LayoutManager loaded;
    ASSERT_TRUE(loaded.load(false));
    // Counted in the raw list: a saved record kept beside the newly built one would make two.
    int count = 0;
    for (const LayoutManager::profile_info& profile : Access::profiles(loaded))
        count += profile.name == LayoutManager::kTableSelectProfile ? 1 : 0;
    EXPECT_EQ(1, count);
    EXPECT_EQ(nullptr, loaded.findLayoutInfo(LayoutManager::kTableSelectProfile, "Key", false))
        << "its positions go with the load";

    const wxString& profile = LayoutManager::kTableSelectProfile;
    const wxString group = "Table Select Group";
    EXPECT_EQ((std::vector<wxString>{group}), list(loaded.getGroups(profile)));
    EXPECT_EQ(LayoutManager::GROUP_CUSTOM, loaded.getGroupType(profile, group));
    EXPECT_EQ(LayoutManager::SHOW_TABLE_AVERAGES, loaded.getGroupShowType(profile, group));
    EXPECT_EQ(1, loaded.getGroupPadding(profile, group));
    EXPECT_EQ(35, loaded.getGroupTranslucency(profile, group));
    EXPECT_FALSE(loaded.getGroupTransBack(profile, group));
    EXPECT_EQ(wxColour(255, 255, 255, 255), loaded.getGroupSeparatorColor(profile, group));
    EXPECT_EQ(wxColour(0, 0, 0, 255), loaded.getGroupColorBack(profile, group));

    // Four opening items, twelve pairs of a line and a break, and seven closing items make 4 + 24
    // + 7 = 35. The lines stand at the even indexes 4 to 26, and the closing part starts at 28.
    std::vector<wxString> expected = {"Select the hand that matches this table:", "New Line", " ", "New Line"};
    for (int i = 0; i < 12; ++i)
    {
        expected.push_back("[Line]");
        expected.push_back("New Line");
    }
    for (const char* name : {" ", "New Line", "Prev", "[Table Count]", "Next", "New Line", "Okay"})
        expected.push_back(name);
    ASSERT_EQ(expected, list(loaded.getGroupItems(profile, group)));

    // The indexes count through the list above: 0 is the prompt, 1 a break, 4 the first line, 30
    // to 32 are Prev, the table count and Next, and 34 is Okay. Prev, count and Next span 1 + 2 +
    // 1 = 4, as wide as the prompt or a line. The buttons carry a prefix that differs from their
    // name, such as "<" for Prev.
    const struct
    {
        int index;
        LayoutManager::group_item_type_e type;
        int decimals;
        const char* prefix;
        int align;
        int span;
    } items[] = {
        {0, LayoutManager::ITEM_TEXT, 0, "", 0, 4},
        {1, LayoutManager::ITEM_SPECIAL, 2, "", 0, 1},
        {4, LayoutManager::ITEM_TEXT, 0, "", 0, 4},
        {30, LayoutManager::ITEM_BUTTON, 0, "<", wxALIGN_CENTER, 1},
        {31, LayoutManager::ITEM_TEXT, 0, "", wxALIGN_CENTER, 2},
        {32, LayoutManager::ITEM_BUTTON, 0, ">", wxALIGN_CENTER, 1},
        {34, LayoutManager::ITEM_BUTTON, 0, "MATCHES", wxALIGN_CENTER, 4},
    };
    for (const auto& row : items)
    {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(row.type, loaded.getGroupItemType(profile, group, row.index));
        EXPECT_EQ(row.decimals, loaded.getGroupItemDecimals(profile, group, row.index));
        EXPECT_EQ(row.prefix, loaded.getGroupItemPrefix(profile, group, row.index));
        EXPECT_EQ(row.align, loaded.getGroupItemAlign(profile, group, row.index));
        EXPECT_EQ(row.span, loaded.getGroupItemGridSpan(profile, group, row.index));
        // White on black with weight 700 holds for every row, breaks and buttons included, so it
        // is checked here and not listed in the table.
        EXPECT_EQ(wxColour(255, 255, 255, 255), loaded.getGroupItemColorFore(profile, group, row.index));
        EXPECT_EQ(wxColour(0, 0, 0, 255), loaded.getGroupItemColorBack(profile, group, row.index));
        EXPECT_EQ(700, loaded.findGroupItemInfo(profile, group, row.index)->font.weight);
    }
}

TEST_F(LayoutRecords, LoadsBuildsAndSavesOnSeveralThreadsKeepTheRecordsWhole)
{
    // The start-up worker, the table controller and the HUD manager's thread meet here.
    wxString error;
    ASSERT_TRUE(manager.save(error)) << error;
    // The threads only note failures in atomics, and the checks follow after the joins. A failed
    // round therefore does not end a thread early, and no plain variable is written by two
    // threads.
    std::atomic<bool> failed{false};
    std::atomic<int> emptyLists{0};
    std::thread loader([&] {
        for (int i = 0; i < 20; ++i)
            if (!manager.load(false))
                std::this_thread::yield(); // another load was running: that is allowed
    });
    std::thread builder([&] {
        TableManager::table_detail table;
        table.layout_names.add("Key");
        table.table_type = "Cash";
        table.reference_size = wxSize(800, 600);
        table.center_points.add(wxPoint(100, 100));
        for (int i = 0; i < 50; ++i)
        {
            LayoutManager::profile_data data;
            wxString buildError;
            // The caller holds the lock for the whole build, so that the records stay in place
            // while data is filled. It is released before getProfiles, which is thus called while
            // a load may be running.
            manager.lock();
            const bool built = manager.loadProfile(1, table, LayoutManager::kTableSelectProfile, data,
                                                   LayoutManager::LOAD_NO_CARDS, buildError);
            manager.unlock();
            // Table Select has a single group, shown for table averages, so one average group is
            // the only right result. None would mean the profile was met before its group was in
            // place.
            if (!built || data.m_averageGroups.getCount() != 1)
                failed = true;
            if (manager.getProfiles().isEmpty())
                ++emptyLists;
        }
    });
    std::thread mover([&] {
        for (int i = 0; i < 50; ++i)
        {
            // x runs from 0 to 0.9 and starts again every ten rounds, so the content to be saved
            // keeps changing. This call is made without the lock, while the save below holds it.
            manager.setMenuIconLocation("Cash - Default", "Key", {0.1 * (i % 10), 0});
            wxString saveError;
            manager.lock();
            if (!manager.save(saveError))
                failed = true;
            manager.unlock();
        }
    });
    // The lambdas use locals of this test by reference, so all three threads must have ended
    // before the results are read and those locals go away.
    loader.join();
    builder.join();
    mover.join();
    EXPECT_FALSE(failed);
    EXPECT_EQ(0, emptyLists) << "the name list is swapped whole, never seen half built";
    LayoutManager reread;
    ASSERT_TRUE(reread.load(false));
    // What the last save left on disk must load and give the same names, so no save may have
    // caught a set of profiles half way through a load.
    EXPECT_EQ(list(manager.getProfiles()), list(reread.getProfiles()));
}
