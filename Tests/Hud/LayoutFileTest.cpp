// The layout file in a user folder of the test's own: the start without a file, the round
// trip of every field, the backups, files of older versions with their conversions, files
// that cannot be read, a save that cannot write, and the shipped profile files.
#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/mstream.h>

#include "Core/FileFunctions.h"
#include "Core/FontManager.h"
#include "Core/Serialize.h"
#include "LayoutFixtures.h"

namespace
{
using Access = LayoutManagerTestAccess;
using LayoutFixtures::list;
using LayoutFixtures::points;

// Reads the manager's own records in stored order. The public getProfiles() differs: it leaves out
// the Table Select profile and also offers shipped profiles that have no record yet.
std::vector<wxString> profileNames(LayoutManager& manager)
{
    std::vector<wxString> names;
    for (const LayoutManager::profile_info& profile : Access::profiles(manager))
        names.push_back(profile.name);
    return names;
}


// Lists plain files only, so a subfolder does not count. The names are sorted because a directory
// is read in no fixed order and the tests compare whole lists.
std::vector<wxString> filesIn(const wxString& folder)
{
    std::vector<wxString> names;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = dir.GetNext(&name))
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

// The loops go by reference, so the result points into the manager's own records and is not a
// copy. Use it before the manager is loaded again, changed or destroyed. The null result lets a
// test check that a group was not created.
const LayoutManager::group_info* groupOf(LayoutManager& manager, const wxString& profile, const wxString& group)
{
    for (const LayoutManager::profile_info& p : Access::profiles(manager))
        if (p.name == profile)
            for (const LayoutManager::group_info& g : p.groups)
                if (g.name == group)
                    return &g;
    return nullptr;
}

// Layouts are one flat list beside the profiles, so it takes both the profile name and the table
// key, such as "Site - 2 max", to find one. The pointer has the same limits as that of groupOf().
const LayoutManager::layout_info* layoutOf(LayoutManager& manager, const wxString& profile, const wxString& key)
{
    for (const LayoutManager::layout_info& layout : Access::layouts(manager))
        if (layout.profile == profile && layout.name == key)
            return &layout;
    return nullptr;
}


// Keeps two cases apart that look alike on screen: a colour that was never set gives "unset",
// while black without alpha gives "0,0,0,0". The round trip turns some unset colours into the
// second form and keeps others as the first.
std::string rgba(const wxColour& colour)
{
    if (!colour.IsOk())
        return "unset";
    return std::to_string(colour.Red()) + "," + std::to_string(colour.Green()) + "," + std::to_string(colour.Blue()) +
           "," + std::to_string(colour.Alpha());
}

class LayoutFile : public ::testing::Test
{
protected:
    // Asked anew at each call, because one test switches the user folder while it runs.
    wxString dataFolder() const { return Options::getUserDataDirectory(); }

    LayoutFixtures::Folders folders;
};
} // namespace

TEST_F(LayoutFile, WithoutFileOrShippedProfilesTheDefaultsAndTableSelectAreThere)
{
    LayoutManager manager;
    EXPECT_TRUE(list(manager.getProfiles()).empty()) << "nothing is listed before the first load";
    // A missing file is no failure: load() fills in the defaults and still returns true.
    ASSERT_TRUE(manager.load(false));
    EXPECT_EQ((std::vector<wxString>{"Cash - Default", "Tournament - Default", "Velvane - Table Select"}),
              profileNames(manager));
    EXPECT_EQ((std::vector<wxString>{"Cash - Default", "Tournament - Default"}), list(manager.getProfiles()));
    EXPECT_TRUE(filesIn(dataFolder()).empty()) << "no backup without a file";
    // The second load runs on a manager that already holds the defaults. The log checks below
    // cover both loads.
    ASSERT_TRUE(manager.load(false));
    const std::vector<wxString> lines = folders.logged("LayoutManager");
    EXPECT_EQ(0, std::count(lines.begin(), lines.end(), "Built-in HUD profiles not available"));
    EXPECT_EQ(7, manager.getGroups("Cash - Default").getCount()) << "the built-in design";
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "Adding default Cash Layout"));
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "Adding Table Select Layout"));
}

TEST_F(LayoutFile, SaveAndLoadGiveBackEveryField)
{
    LayoutManager manager;
    ASSERT_TRUE(manager.load(false));
    wxString error;
    ASSERT_TRUE(manager.addProfile("Cash - Full", error));
    // The values are picked to be told apart after the round trip. The popup text holds a tab and
    // a line break, which must survive as they are, and the separator colour is left unset on
    // purpose.
    manager.addGroup("Cash - Full", "Panel", LayoutManager::GROUP_GRID, "|", wxNullColour, 3,
                     LayoutManager::SHOW_EVERYONE_BUT_HERO, "TTL:Stats\tPOP:Pop\n", "filter text", false,
                     wxColour(1, 2, 3, 200), 40, 6, "described", 7);
    Array<LayoutManager::cond_fmt> ranges;
    ranges.add({0, 10.5, wxColour(255, 0, 0, 255)});
    // The second range has no colour, and it comes back as black without alpha, just like the
    // item's background.
    ranges.add({10.5, 100, wxNullColour});
    manager.addGroupItem("Cash - Full", "Panel", "VPIP", LayoutManager::ITEM_STAT,
                         wxFont(wxFontInfo(13).FaceName("Geneva").Italic().Underlined()), wxColour(10, 20, 30, 40),
                         wxNullColour, 2, "[", wxColour(5, 6, 7, 8), "]", wxNullColour, wxALIGN_RIGHT, "Pop",
                         LayoutManager::TIMES_OPPS_OPPS, 50, 10, false, LayoutManager::POSITION_CO, 3, ranges,
                         LayoutManager::HAS_POSITION_OUT_TURN, LayoutManager::num_bets_in_pot_e(2));
    // These become items 1 to 3 in this order, after VPIP as item 0, and the weight checks below
    // rely on those indexes.
    for (int weight : {500, 800, 300})
        manager.addGroupItem("Cash - Full", "Panel", wxString::Format("w%d", weight), LayoutManager::ITEM_TEXT,
                             FontManager::inst().getFont(10, 70, 90, weight, false, "Geneva"), wxNullColour,
                             wxNullColour, 0, wxString(), wxNullColour, wxString(), wxNullColour, 0, wxString(),
                             LayoutManager::TIMES_OPPS_NONE, 0, 0, true, LayoutManager::POSITION_ALL, 1,
                             Array<LayoutManager::cond_fmt>(), LayoutManager::HAS_POSITION_NA,
                             LayoutManager::BETS_IN_POT_ANY);
    Array<wxRealPoint> seats;
    seats.add({0.25, -0.5});
    seats.add({-0.75, 0.125});
    // The three calls name the same profile and key, so the positions, the cards and the menu icon
    // must end up together in one layout record. The checks after loading read all three from a
    // single layoutOf() result.
    manager.addGroupLocations("Cash - Full", "Site - 2 max", "Panel", seats);
    Array<wxRealPoint> cards;
    cards.add({0.5, 0.5});
    manager.setCardLocations("Cash - Full", "Site - 2 max", cards);
    manager.setMenuIconLocation("Cash - Full", "Site - 2 max", {0.1, -0.9});
    ASSERT_TRUE(manager.save(error)) << error;

    // A second manager, so that each value checked below comes from the file and not from the
    // memory of the first.
    LayoutManager loaded;
    ASSERT_TRUE(loaded.load(false));
    const LayoutManager::group_info* group = groupOf(loaded, "Cash - Full", "Panel");
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(LayoutManager::GROUP_GRID, group->type);
    EXPECT_EQ("|", group->separator);
    EXPECT_EQ("0,0,0,0", rgba(group->separatorColor)) << "an unset colour comes back as black without alpha";
    EXPECT_EQ(3, group->padding);
    EXPECT_EQ(LayoutManager::SHOW_EVERYONE_BUT_HERO, group->showType);
    EXPECT_EQ("TTL:Stats\tPOP:Pop\n", group->popupGroup);
    EXPECT_EQ("filter text", group->filters);
    EXPECT_FALSE(group->transBack);
    EXPECT_EQ("1,2,3,200", rgba(group->colorBack));
    EXPECT_EQ(40, group->translucency);
    EXPECT_EQ(6, group->displayFlags);
    EXPECT_EQ("described", group->popupDesc);
    EXPECT_EQ(7, group->status);
    ASSERT_EQ(4, group->items.getCount());

    const LayoutManager::group_item_info& item = group->items[0];
    EXPECT_EQ("VPIP", item.name);
    EXPECT_EQ(LayoutManager::ITEM_STAT, item.type);
    EXPECT_EQ("10,20,30,40", rgba(item.colorFore));
    EXPECT_EQ("0,0,0,0", rgba(item.colorBack));
    EXPECT_EQ(2, item.decimals);
    EXPECT_EQ("[", item.prefix);
    EXPECT_EQ("5,6,7,8", rgba(item.prefixColor));
    EXPECT_EQ("]", item.suffix);
    EXPECT_EQ("unset", rgba(item.suffixColor)) << "the affix colours keep their unset mark";
    EXPECT_EQ(wxALIGN_RIGHT, item.align);
    EXPECT_EQ("Pop", item.popup);
    EXPECT_EQ(LayoutManager::TIMES_OPPS_OPPS, item.percent);
    EXPECT_EQ(50, item.maxOpps);
    EXPECT_EQ(10, item.minOpps);
    EXPECT_FALSE(item.transBack);
    EXPECT_EQ(LayoutManager::POSITION_CO, item.positionType);
    EXPECT_EQ(3, item.gridSpan);
    EXPECT_EQ(LayoutManager::HAS_POSITION_OUT_TURN, item.hasPosition);
    EXPECT_EQ(2, item.numBetsInPot);
    EXPECT_EQ(13, item.font.pointSize);
    EXPECT_EQ("Geneva", item.font.faceName);
    EXPECT_EQ(wxFONTSTYLE_ITALIC, item.font.style);
    EXPECT_TRUE(item.font.underlined);
    ASSERT_EQ(2, item.condFormat.getCount());
    EXPECT_EQ(10.5, item.condFormat[0].max);
    EXPECT_EQ("255,0,0,255", rgba(item.condFormat[0].color));
    EXPECT_EQ(100, item.condFormat[1].max);
    EXPECT_EQ("0,0,0,0", rgba(item.condFormat[1].color));

    EXPECT_EQ(400, group->items[1].font.weight) << "500 is stored as normal";
    EXPECT_EQ(700, group->items[2].font.weight) << "800 is stored as bold";
    EXPECT_EQ(300, group->items[3].font.weight) << "300 is stored as light";
    EXPECT_EQ("Geneva", group->items[1].font.faceName) << "this program's fonts are not converted";
    EXPECT_EQ(10, group->items[1].font.pointSize);

    const LayoutManager::layout_info* layout = layoutOf(loaded, "Cash - Full", "Site - 2 max");
    ASSERT_NE(nullptr, layout);
    // Compared exactly, although 0.1 has no exact binary form: the file has to keep the full
    // double, since rounding to fewer digits or to a float would fail here.
    EXPECT_EQ(0.1, layout->menuIcon.x);
    EXPECT_EQ(-0.9, layout->menuIcon.y);
    EXPECT_EQ((std::vector<wxRealPoint>{{0.5, 0.5}}), points(layout->cards));
    // Only "Panel" was given positions, so there is one list, with its two seats in the order they
    // were added.
    ASSERT_EQ(1, layout->groupLocations.getCount());
    EXPECT_EQ((std::vector<wxRealPoint>{{0.25, -0.5}, {-0.75, 0.125}}), points(layout->groupLocations[0]));
}

TEST_F(LayoutFile, OlderVersionsAreBackedUpOnceAndEverySaveRefreshesTheBackup)
{
    ASSERT_TRUE(LayoutFixtures::writeCurrentLayout(folders.layoutFile(), 1027));
    // The name carries the version found in the old file, 1027, and not the one the program
    // writes.
    const wxString versioned = dataFolder() + "/Layouts.1027.vn4.backup";
    {
        LayoutManager manager;
        ASSERT_TRUE(manager.load(false));
        ASSERT_TRUE(wxFileExists(versioned));
        EXPECT_EQ(TestSupport::readFile(folders.layoutFile()), TestSupport::readFile(versioned));
        const LayoutManager::group_info* group = groupOf(manager, "Cash - Fonts", "Mac");
        ASSERT_NE(nullptr, group);
        EXPECT_EQ(LayoutManager::TIMES_OPPS_OPPS, group->items[0].percent) << "1027 stores the mode as a number";
        EXPECT_EQ(0, group->items[0].minOpps);
        EXPECT_EQ(0, group->items[0].maxOpps);
        EXPECT_EQ(1, group->items[0].numBetsInPot);
    }
    // A later load of the same version keeps the first backup as it was.
    ASSERT_TRUE(TestSupport::writeFile(versioned, "first backup"));
    {
        LayoutManager manager;
        ASSERT_TRUE(manager.load(false));
        EXPECT_EQ("first backup", TestSupport::readFile(versioned));
        wxString error;
        ASSERT_TRUE(manager.save(error)) << error;
        EXPECT_EQ("first backup", TestSupport::readFile(versioned)) << "a save leaves the versioned backup";
    }
    // The file as the previous save left it. The next save has to move exactly these bytes into
    // ".backup" before it puts its own result in place.
    const std::string saved = TestSupport::readFile(folders.layoutFile());
    {
        LayoutManager manager;
        ASSERT_TRUE(manager.load(false));
        wxString error;
        ASSERT_TRUE(manager.save(error)) << error;
        EXPECT_EQ(saved, TestSupport::readFile(folders.layoutFile() + ".backup"));
    }
    // The first load and two saves leave three files in all. The last manager read a file already
    // in the current version, and that load added no further versioned copy.
    EXPECT_EQ((std::vector<wxString>{"Layouts.1027.vn4.backup", "Layouts.vn4", "Layouts.vn4.backup"}),
              filesIn(dataFolder()))
        << "the current version is never backed up under a versioned name";
}

TEST_F(LayoutFile, TheVersionedBackupStaysBesideTheFileWhateverTheFolderIsCalled)
{
    // A user folder whose own name holds ".vn4": only the file's name takes the version.
    TestSupport::TempDir outer;
    const wxString user = outer.path() + "/Hud.vn4 user";
    ASSERT_TRUE(wxMkdir(user));
    // Must come before layoutFilePath() is asked, since the path follows the user folder that is
    // set at that moment.
    Options::setUserDirectory(user);
    ASSERT_TRUE(LayoutFixtures::writeCurrentLayout(LayoutManager::layoutFilePath(), 1027));
    LayoutManager manager;
    ASSERT_TRUE(manager.load(false));
    EXPECT_TRUE(wxFileExists(dataFolder() + "/Layouts.1027.vn4.backup"));
    // Looks one level above the user folder, where a backup with a wrongly built path could land.
    // The user folder itself is not counted, as filesIn() lists files only.
    EXPECT_TRUE(filesIn(outer.path()).empty());
    // Goes back to the fixture's folder while the outer one still exists, so that the options do
    // not keep a path that ends with this test.
    Options::setUserDirectory(folders.userFolder());
}

TEST_F(LayoutFile, FilesOfOtherPlatformsAndOldPokerStarsSeatsAreConverted)
{
    // The rows lie around the steps of the format. Version 1017 comes back with a white separator
    // and status 0, 1024 has its own separator colour and status 9 but still the old seat order,
    // and from 1025 on the seats are left as they are.
    const struct
    {
        uint32_t version;
        const char* separatorColour;
        const char* backColour;
        int status;
        int percent;
        bool seatsShifted;
    } cases[] = {
        {1017, "255,255,255,255", "1,2,3,127", 0, 1, true},
        {1024, "0,255,255,255", "1,2,3,127", 9, 1, true},
        {1025, "0,255,255,255", "1,2,3,127", 9, 1, false},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.version);
        ASSERT_TRUE(LayoutFixtures::writeCurrentLayout(folders.layoutFile(), row.version));
        LayoutManager manager;
        ASSERT_TRUE(manager.load(false));
        const LayoutManager::group_info* win = groupOf(manager, "Cash - Fonts", "Win");
        ASSERT_NE(nullptr, win);
        EXPECT_EQ(row.separatorColour, rgba(win->separatorColor));
        EXPECT_EQ(row.backColour, rgba(win->colorBack));
        EXPECT_EQ(row.status, win->status);
        EXPECT_EQ("desc", win->popupDesc);
        EXPECT_EQ(4, win->displayFlags);
        ASSERT_EQ(3, win->items.getCount());
        // The bold size 8 becomes 12 while the regular size 9 becomes 11. The smaller font ends up
        // larger, so the new size depends on weight and size together and is no common factor.
        const LayoutManager::group_item_info& bold = win->items[0];
        EXPECT_EQ("Geneva", bold.font.faceName) << "Tahoma 8 bold";
        EXPECT_EQ(12, bold.font.pointSize);
        EXPECT_EQ(700, bold.font.weight);
        EXPECT_EQ("Geneva", win->items[1].font.faceName) << "Tahoma 9";
        EXPECT_EQ(11, win->items[1].font.pointSize);
        EXPECT_EQ("Comic Sans", win->items[2].font.faceName) << "a face without a row stays";
        EXPECT_EQ(9, win->items[2].font.pointSize);
        EXPECT_EQ(row.percent, bold.percent);
        EXPECT_EQ(LayoutManager::POSITION_EP, bold.positionType);
        EXPECT_EQ(3, bold.gridSpan);
        EXPECT_EQ(LayoutManager::HAS_POSITION_OUT_FLOP, bold.hasPosition);
        EXPECT_EQ("16,32,48,128", rgba(bold.colorFore));
        // The prefix colour is expected from 1023 on. For 1017 it has to be unset, and not some
        // colour made up from the bytes that follow.
        EXPECT_EQ(row.version >= 1023 ? "0,255,0,255" : "unset", rgba(bold.prefixColor));
        EXPECT_EQ("unset", rgba(bold.suffixColor));
        ASSERT_EQ(1, bold.condFormat.getCount());
        EXPECT_EQ("170,187,204,64", rgba(bold.condFormat[0].color));

        const std::vector<wxString> lines = folders.logged("LayoutManager");
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "Warning: Invalid Font: Comic Sans, weight: 400"));

        const LayoutManager::group_info* mac = groupOf(manager, "Cash - Fonts", "Mac");
        // The group with this platform's fonts is expected from 1018 on, so the 1017 row leaves
        // these checks out.
        if (row.version >= 1018)
        {
            ASSERT_NE(nullptr, mac);
            EXPECT_EQ("Tahoma", mac->items[0].font.faceName) << "this platform's fonts stay";
            EXPECT_EQ(8, mac->items[0].font.pointSize);
        }

        const std::vector<wxRealPoint> p = LayoutFixtures::cardPoints();
        const LayoutManager::layout_info* layout = layoutOf(manager, "Cash - Fonts", "PokerStars - 6 max");
        ASSERT_NE(nullptr, layout);
        // The six seats move round by two: old seat 2 comes first and old seats 0 and 1 go to the
        // end. The seventh point is the board and takes no part in the turn.
        const std::vector<wxRealPoint> expected =
            row.seatsShifted ? std::vector<wxRealPoint>{p[2], p[3], p[4], p[5], p[0], p[1], p[6]} : p;
        EXPECT_EQ(expected, points(layout->cards)) << "the board keeps its place";
        ASSERT_EQ(1, layout->groupLocations.getCount());
        // Group positions have one point for each seat and none for the board, so the seventh
        // point is cut off. They must turn in the same way as the cards, or the panels would sit
        // at other players than their cards.
        EXPECT_EQ(std::vector<wxRealPoint>(expected.begin(), expected.begin() + 6),
                  points(layout->groupLocations[0]));
    }
}

TEST_F(LayoutFile, Version1007KeysBecomeCashAndTournamentProfilesWithALayoutPerEntry)
{
    ASSERT_TRUE(LayoutFixtures::write1007(folders.layoutFile()));
    LayoutManager manager;
    ASSERT_TRUE(manager.load(false));
    EXPECT_TRUE(wxFileExists(dataFolder() + "/Layouts.1007.vn4.backup"));
    // The profiles stand in the order of the entries in the file, tournament first. Table Select
    // is added even though both kinds are present.
    EXPECT_EQ((std::vector<wxString>{"Tournament - Basic", "Cash - Basic", "Velvane - Table Select"}),
              profileNames(manager))
        << "both kinds exist, so no default is added";

    const LayoutManager::group_info* main = groupOf(manager, "Tournament - Basic", "Main");
    ASSERT_NE(nullptr, main);
    EXPECT_EQ("255,0,0,255", rgba(main->colorBack)) << "old colours are made opaque";
    EXPECT_EQ(10, main->translucency);
    ASSERT_EQ(1, main->items.getCount());
    const LayoutManager::group_item_info& item = main->items[0];
    EXPECT_EQ("VPIP", item.name);
    EXPECT_EQ("0,255,0,255", rgba(item.colorFore));
    EXPECT_EQ(10, item.font.pointSize) << "a size above 100 becomes 10";
    EXPECT_EQ(700, item.font.weight);
    ASSERT_EQ(1, item.condFormat.getCount());
    EXPECT_EQ(0, item.condFormat[0].max) << "1007 ranges hold nothing";
    EXPECT_EQ(1, item.gridSpan);
    EXPECT_TRUE(item.transBack);

    EXPECT_NE(nullptr, groupOf(manager, "Cash - Basic", "Other"));
    EXPECT_EQ(nullptr, groupOf(manager, "Cash - Basic", "Ignored")) << "the first entry of a name defines it";

    // There are three layouts but only two profiles: an entry that repeats a profile name adds its
    // layout, while its groups are dropped.
    ASSERT_EQ(3, Access::layouts(manager).getCount()) << "every entry adds its layout";
    const LayoutManager::layout_info* party = layoutOf(manager, "Cash - Basic", "Party - 9 max");
    ASSERT_NE(nullptr, party);
    EXPECT_EQ(0.1, party->menuIcon.x);
    EXPECT_EQ((std::vector<wxRealPoint>{{0.5, 0.5}, {0.6, 0.6}}), points(party->cards));
    // The list for the group exists but is empty, so code that looks up a seat in it has to check
    // the count first.
    EXPECT_EQ(1, party->groupLocations.getCount());
    EXPECT_EQ(0, party->groupLocations[0].getCount()) << "the positions of these files are not read";
}

TEST_F(LayoutFile, Versions1009And1010ReadTheirOwnProfileRecords)
{
    // With the older record the three fields come back as 0, true and 0. From 1010 on they come
    // back with other values, 1, false and 6, so a reader that mixed up the two records would fail
    // in one of the rows.
    const struct
    {
        uint32_t version;
        int percent;
        bool transBack;
        int position;
    } cases[] = {{1009, 0, true, 0}, {1010, 1, false, 6}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.version);
        ASSERT_TRUE(LayoutFixtures::write1009to1010(folders.layoutFile(), row.version));
        LayoutManager manager;
        ASSERT_TRUE(manager.load(false));
        const LayoutManager::group_info* group = groupOf(manager, "Cash - Old", "G");
        ASSERT_NE(nullptr, group);
        EXPECT_EQ("16,32,48,255", rgba(group->colorBack));
        ASSERT_EQ(1, group->items.getCount());
        const LayoutManager::group_item_info& item = group->items[0];
        EXPECT_EQ(row.percent, item.percent);
        EXPECT_EQ(row.transBack, item.transBack);
        EXPECT_EQ(row.position, item.positionType);
        EXPECT_EQ("255,0,0,255", rgba(item.colorFore));
        ASSERT_EQ(1, item.condFormat.getCount());
        EXPECT_EQ(20, item.condFormat[0].max);
        EXPECT_EQ("0,0,255,255", rgba(item.condFormat[0].color));
        const LayoutManager::layout_info* layout = layoutOf(manager, "Cash - Old", "Party - 6 max");
        ASSERT_NE(nullptr, layout);
        // Unlike in version 1007, the group positions of these files are read.
        EXPECT_EQ((std::vector<wxRealPoint>{{0.3, 0.3}}), points(layout->groupLocations[0]));
    }
}

TEST_F(LayoutFile, AFileThatCannotBeReadGivesTheDefaultsAndIsKeptOnceBeforeItIsReplaced)
{
    // The first row has the current version but a foreign header, the second the right header but
    // a version above the current one. Both get a versioned backup, even 1029, which a readable
    // file of that version does not get.
    const struct
    {
        const char* name;
        uint32_t version;
        const char* header;
        const char* backup;
    } cases[] = {
        {"wrong header", 1029, "Some.Other.File", "Layouts.1029.vn4.backup"},
        {"newer version", 1031, "VN4.Hud.Layout", "Layouts.1031.vn4.backup"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        if (wxFileExists(dataFolder() + "/" + row.backup))
            wxRemoveFile(dataFolder() + "/" + row.backup);
        ASSERT_TRUE(LayoutFixtures::writeLayoutFile(
            folders.layoutFile(), row.version,
            [](wxSerialize& s) {
                // The body is well formed: one profile with a name and no groups. If the header or
                // version were ignored, "Cash - Hidden" would show up in the list of profiles.
                s.EnterObject();
                s.WriteInt(1);
                s.EnterObject();
                s.WriteString("Cash - Hidden");
                s.WriteInt(0);
                s.LeaveObject();
                s.LeaveObject();
            },
            row.header));
        // Taken before the load, so that the backup is compared with the bytes as they were
        // written.
        const std::string original = TestSupport::readFile(folders.layoutFile());
        LayoutManager manager;
        ASSERT_TRUE(manager.load(false));
        EXPECT_EQ((std::vector<wxString>{"Cash - Default", "Tournament - Default", "Velvane - Table Select"}),
                  profileNames(manager));
        EXPECT_EQ(original, TestSupport::readFile(dataFolder() + "/" + row.backup));
        // The unreadable file is still in place for the second load, which would copy it again if
        // it did not look for an existing backup. The marker text would then be lost.
        ASSERT_TRUE(TestSupport::writeFile(dataFolder() + "/" + row.backup, "kept"));
        LayoutManager again;
        ASSERT_TRUE(again.load(false));
        EXPECT_EQ("kept", TestSupport::readFile(dataFolder() + "/" + row.backup)) << "made once";

        wxString error;
        ASSERT_TRUE(again.save(error)) << error;
        // Reads the result of the save with a fresh manager. Equal names show that the unreadable
        // file gave way to one that loads.
        LayoutManager reread;
        ASSERT_TRUE(reread.load(false));
        EXPECT_EQ(profileNames(again), profileNames(reread)) << "the save replaced the file with a readable one";
    }
}

TEST_F(LayoutFile, ASaveThatCannotWriteTheFileFailsWithItsReason)
{
    LayoutManager manager;
    // Loads first, while nothing is at the path yet. The folder takes the file's place only for
    // the save.
    ASSERT_TRUE(manager.load(false));
    // A folder in the file's place: nothing can be renamed over it, even by root.
    ASSERT_TRUE(wxMkdir(folders.layoutFile()));
    // A folder with something in it cannot be removed as an empty one could, and the content shows
    // afterwards that the failed save left it alone.
    ASSERT_TRUE(TestSupport::writeFile(folders.layoutFile() + "/keep", "x"));
    wxString error;
    EXPECT_FALSE(manager.save(error));
    EXPECT_EQ("Unable to write the layout file: " + folders.layoutFile(), error);
    EXPECT_EQ("x", TestSupport::readFile(folders.layoutFile() + "/keep"));
    const std::vector<wxString> errors = folders.logged("LayoutManager (Error)");
    // The reason handed to the caller is also the only error in the log, word for word, so it is
    // reported once and not again at each level.
    EXPECT_EQ((std::vector<wxString>{error}), errors);
    const std::vector<wxString> lines = folders.logged("LayoutManager");
    EXPECT_EQ(lines.end(), std::find(lines.begin(), lines.end(), "Layouts saved.")) << "no success is logged";
}

TEST_F(LayoutFile, ADamagedCountLosesTheLayoutsButNotTheProfilesReadBefore)
{
    // Beyond any real file, and more layouts than the few bytes left can hold.
    for (const int count : {1 << 30, 5000})
    {
        SCOPED_TRACE(count);
        // The profile section is complete and closed. The layout section stays open and ends right
        // after its count, so a reader that trusted the number would run past the end of the data
        // or reserve room for records that are not there.
        ASSERT_TRUE(LayoutFixtures::writeLayoutFile(folders.layoutFile(), 1029, [count](wxSerialize& s) {
            s.EnterObject();
            s.WriteInt(1);
            s.EnterObject();
            s.WriteString("Cash - Read");
            s.WriteInt(0);
            s.LeaveObject();
            s.LeaveObject();
            s.EnterObject();
            s.WriteInt(count);
        }));
        // The log goes on growing through both rounds, so the new error is found by comparing with
        // the size before the load.
        const size_t before = folders.logged("LayoutManager (Error)").size();
        LayoutManager manager;
        ASSERT_TRUE(manager.load(false));
        // The profile read before the damage counts as the cash profile, so only the tournament
        // default is added. The load as a whole still succeeds.
        EXPECT_EQ((std::vector<wxString>{"Cash - Read", "Tournament - Default", "Velvane - Table Select"}),
                  profileNames(manager));
        EXPECT_EQ(0, Access::layouts(manager).getCount());
        const std::vector<wxString> errors = folders.logged("LayoutManager (Error)");
        ASSERT_EQ(before + 1, errors.size());
        EXPECT_EQ("Exception: Invalid record count in layout file: " + std::to_string(count), errors.back());
    }
}

TEST_F(LayoutFile, ShippedProfilesAreListedOnceAndAFileThatIsNoExportIsReportedWithItsName)
{
    // Of these files two are offered. "Nameless" has neither "Cash" nor "Tournament" in front, the
    // text file has the wrong extension, and the broken file has no container to read a name from.
    folders.addShippedProfile("Shipped.vn4hud", "Cash - Shipped");
    folders.addShippedProfile("Tight.vn4hud", "Tournament - Tight");
    folders.addShippedProfile("NoKind.vn4hud", "Nameless");
    folders.addShippedProfile("Other.txt", "Cash - Not A Profile File");
    ASSERT_TRUE(TestSupport::writeFile(folders.hudFolder() + "/Broken.vn4hud", "not a container"));
    LayoutManager manager;
    ASSERT_TRUE(manager.load(false));
    EXPECT_EQ((std::vector<wxString>{"Cash - Default", "Cash - Shipped", "Tournament - Default", "Tournament - Tight"}),
              list(manager.getProfiles()));
    // Asked by kind, the names come back without the leading "Cash - ", and the built-in default
    // is not among them.
    EXPECT_EQ((std::vector<wxString>{"Shipped"}), list(manager.getDefaultProfileNames("Cash")));
    EXPECT_TRUE(manager.hasProfile("Cash - Shipped"));
    EXPECT_FALSE(manager.hasProfile("Nameless"));
    // The three records are the two defaults and Table Select. A shipped profile is offered by
    // name, and hasProfile() is true for it, yet it has no record of its own.
    EXPECT_EQ(3, Access::profiles(manager).getCount()) << "offering creates nothing";

    EXPECT_EQ(nullptr, manager.findProfileInfo("Cash - Shipped")) << "the file holds its stored name only";
    const std::vector<wxString> lines = folders.logged("LayoutManager (Error)");
    const wxString suffix = " (file: " + folders.hudFolder() + "/Shipped.vn4hud)";
    EXPECT_EQ(2, std::count_if(lines.begin(), lines.end(), [&](const wxString& line) { return line.EndsWith(suffix); }))
        << "at load and at the look-up";

    // A user profile of the same name is listed once.
    wxString error;
    // A shipped name does not count as taken, so the user can add a profile with it. The look-up
    // that found nothing above now finds the user's record.
    ASSERT_TRUE(manager.addProfile("Cash - Shipped", error));
    EXPECT_EQ(4u, list(manager.getProfiles()).size());
    EXPECT_NE(nullptr, manager.findProfileInfo("Cash - Shipped"));
}

TEST(LayoutConversions, FontsOfOtherPlatforms)
{
    // A row has to match in face, weight and size. Book Antiqua 12 becomes Palatino 15, but Tahoma
    // with weight 300, "tahoma" in lower case and Arial have no match and keep both face and size.
    const struct
    {
        const char* face;
        int weight;
        int size;
        const char* newFace;
        int newSize;
    } cases[] = {
        {"Tahoma", 700, 8, "Geneva", 12},        {"Tahoma", 400, 9, "Geneva", 11},
        {"Segoe UI", 400, 10, "Geneva", 14},     {"Times New Roman", 700, 8, "Times", 10},
        {"Book Antiqua", 400, 12, "Palatino", 15}, {"Lucida Sans Unicode", 700, 7, "Lucida Grande", 8},
        {"Tahoma", 300, 9, "Tahoma", 9},         {"tahoma", 400, 9, "tahoma", 9},
        {"Arial", 400, 9, "Arial", 9},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(std::string(row.face) + " " + std::to_string(row.weight));
        LayoutManager::font_info font;
        font.faceName = row.face;
        font.weight = row.weight;
        font.pointSize = row.size;
        // Changes the font in place, so an unmatched font is simply the one that was passed in.
        LayoutManager::convertFont(font);
        EXPECT_EQ(row.newFace, font.faceName);
        EXPECT_EQ(row.newSize, font.pointSize);
    }
}

TEST(LayoutConversions, PokerStarsSeatOrder)
{
    // Each point carries its own index as x, so the order after the conversion can be read off as
    // a row of digits. With at most ten points every index is a single digit.
    auto seats = [](int n) {
        Array<wxRealPoint> list;
        for (int i = 0; i < n; ++i)
            list.add(wxRealPoint(i, 0));
        return list;
    };
    auto order = [](const Array<wxRealPoint>& list) {
        std::string text;
        for (const wxRealPoint& p : list)
            text += std::to_string(int(p.x));
        return text;
    };
    // In the turned rows the first seat is (n - 1) / 2 in whole numbers: 6 seats start at 2, 8 at
    // 3, 10 at 4, and 2 at 0, which changes nothing. A seventh point at a table for six stays
    // last. Keys without a number before "max", and lists shorter than the number of seats, come
    // back as they were.
    const struct
    {
        const char* key;
        int count;
        const char* expected;
    } cases[] = {
        {"PokerStars - 6 max", 6, "234501"},
        {"PokerStars - 6 max - Black", 7, "2345016"},
        {"PokerStars - 3 max", 3, "120"},
        {"PokerStars - 4 max", 4, "1230"},
        {"PokerStars - 8 max", 8, "34567012"},
        {"PokerStars - 10 max", 10, "4567890123"},
        {"PokerStars - 2 max", 2, "01"},
        {"PokerStars - 6 seats", 6, "012345"},
        {"PokerStars - 6 max", 5, "01234"},
        {"PokerStars - x max", 6, "012345"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(row.expected, order(LayoutManager::convertPokerStarsSeats(row.key, seats(row.count))));
    }
}

TEST(LayoutConversions, PreviousMajorVersionLayoutsArePixelsOf800By600)
{
    wxMemoryOutputStream output;
    {
        // Lives in a block of its own, so the writer is finished before the bytes of the stream
        // are read.
        wxSerialize s(output, 1011, "VN3.Hud.Layout.Export", false);
        s.EnterObject();
        s.WriteString("Site - 6 max");
        s.WriteString("Cash - Old");
        // The menu icon in pixels: 400 of 800 and 300 of 600 both give 0.5.
        s.WriteInt(400);
        s.WriteInt(300);
        s.EnterObject();
        s.WriteInt(1);
        s.WriteInt(800);
        s.WriteInt(600);
        s.LeaveObject();
        // The positions are nested one level deeper than the cards: first the number of lists,
        // then an object for each list with its own number of points.
        s.EnterObject();
        s.WriteInt(1);
        s.EnterObject();
        s.WriteInt(1);
        s.WriteInt(0);
        s.WriteInt(0);
        s.LeaveObject();
        s.LeaveObject();
        s.LeaveObject();
    }
    const wxStreamBuffer* buffer = output.GetOutputStreamBuffer();
    // The input stream reads straight from the memory of the output stream and does not copy it,
    // so the output has to live as long as the reader.
    wxMemoryInputStream input(buffer->GetBufferStart(), output.GetSize());
    wxSerialize s(input, 0, wxString(), false);
    LayoutManager manager;
    LayoutManager::layout_info layout;
    manager.serializeLayoutVN3(s, layout);
    EXPECT_EQ("Site - 6 max", layout.name);
    EXPECT_EQ("Cash - Old", layout.profile);
    EXPECT_EQ(wxRealPoint(0.5, 0.5), layout.menuIcon);
    EXPECT_EQ((std::vector<wxRealPoint>{{1.0, 1.0}}), points(layout.cards));
    EXPECT_EQ((std::vector<wxRealPoint>{{0.0, 0.0}}), points(layout.groupLocations[0]));
}

namespace
{
// Counts the calls of the reload signal, so a test can tell one reload from none or several.
struct ReloadCounter
{
    int count = 0;
    void reloaded() { ++count; }
};
} // namespace

TEST_F(LayoutFile, ANewLoadOfTheStatisticDefinitionsReloadsTheLayouts)
{
    LayoutManager manager;
    ASSERT_TRUE(manager.load(false));
    ReloadCounter counter;
    // Connected only after the first load, so that load cannot be counted.
    Slot slot = manager.sigReloaded.connect(
        new Slot_0_MemFunc<ReloadCounter>(&manager.sigReloaded, &counter, &ReloadCounter::reloaded));
    manager.connectSignals();
    wxString error;
    // Exists in memory only. A real reload drops it, whereas a signal sent without reading the
    // layouts again would leave it there.
    ASSERT_TRUE(manager.addProfile("Cash - Unsaved", error));

    // Sends the signal by hand in place of a load of the definitions. One signal must lead to
    // exactly one reload.
    StatManager::inst()->m_sigStatsChanged.emit();
    EXPECT_EQ(1, counter.count);
    EXPECT_FALSE(manager.hasProfile("Cash - Unsaved")) << "the layouts were read again";

    // The statistics manager is shared and goes on after this test, so its signal must not reach a
    // layout manager that is about to be destroyed. The second signal leaves the count at 1.
    manager.disconnectSignals();
    StatManager::inst()->m_sigStatsChanged.emit();
    EXPECT_EQ(1, counter.count) << "disconnected at exit";
}
