// Profile and group export files in folders of the test's own: round trips with the
// custom statistics they carry, the files of the previous major version, the refusals,
// and the shipped profile files that the layout manager imports at load.
#include <algorithm>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/mstream.h>

#include "Core/Buffer.h"
#include "Core/FileFunctions.h"
#include "Core/Serialize.h"
#include "Database/Stats/StatManager.h"
#include "LayoutFixtures.h"

namespace
{
using Access = LayoutManagerTestAccess;
using Item = LayoutManager::group_item_info;

// Exports profiles and groups to files, imports them again under another name, kind or manager,
// and compares item names, carried statistics, error texts and log lines. The tests share the
// process-wide statistics catalogue: SetUp fills it, and some tests replace it between export and
// import to stand for another installation. Records are put straight into the manager's lists.
// readExport takes a file apart field by field, while writeExport and profile1011 produce files
// under a chosen header and version, so all three depend on the field order of the format.
Array<StatManager::st_section> sections(bool any = true)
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

// The process-wide catalogue with one built-in statistic per section; `custom` adds the
// cash statistics "Won" and "Rate" (which uses "Won").
void resetCatalogue(bool custom)
{
    StatManager* stats = StatManager::inst();
    // Installing new sets drops what an earlier test or step left behind, so the function can be
    // called again in the middle of a test.
    stats->installSets(sections(), sections(), sections());
    for (const char* section : {"Cash Player", "Tournament Player"})
    {
        // FLAG_BUILTIN is what keeps "Hands" out of the export files; the statistics added below
        // with flags 0 are the ones carried along.
        stats->addColumn(section, "cnt_hands", "count(*)", false, "", "", 3, StatManager::FLAG_BUILTIN);
        stats->addStat(section, "Hands", "", "", "Hands", "cnt_hands", "", "", 40, 0, StatManager::FLAG_BUILTIN);
    }
    if (!custom)
        return;
    stats->addColumn("Cash Player", "amt_won", "sum(cash_hand_player_statistics.amt_won)", false, "", "", 5, 0);
    stats->addStat("Cash Player", "Won", "", "", "Won", "amt_won", "", "", 40, 0, 0);
    // Refers to the other statistic as #Won#, so "Won" is added before it. This also gives the
    // imports a statistic that depends on another.
    stats->addStat("Cash Player", "Rate", "", "", "Rate", "#Won# / cnt_hands", "", "", 40, 0, 0);
}

// The colour (1, 2, 3) is there to be replaced: an item whose statistic is missing has to come
// back as (99, 0, 0).
Item item(const wxString& name, LayoutManager::group_item_type_e type = LayoutManager::ITEM_STAT)
{
    Item i;
    i.name = name;
    i.type = type;
    i.colorFore = wxColour(1, 2, 3);
    return i;
}

LayoutManager::group_info group(const wxString& name, std::initializer_list<Item> items)
{
    LayoutManager::group_info g;
    g.name = name;
    for (const Item& i : items)
        g.items.add(i);
    return g;
}

// Adds the record directly, without the manager's own calls. A test can therefore store an item
// whose statistic does not exist, such as "Gone".
void addProfile(LayoutManager& manager, const wxString& name, std::initializer_list<LayoutManager::group_info> groups)
{
    LayoutManager::profile_info profile;
    profile.name = name;
    for (const LayoutManager::group_info& g : groups)
        profile.groups.add(g);
    Access::profiles(manager).add(profile);
}

// menuX marks the layout so that it can be recognised after an import. The tests use 0.25, 0.5 and
// 0.75, which are exact in binary and can be compared with ==.
void addLayout(LayoutManager& manager, const wxString& profile, const wxString& key, double menuX)
{
    LayoutManager::layout_info layout;
    layout.name = key;
    layout.profile = profile;
    layout.menuIcon = wxRealPoint(menuX, -0.5);
    Access::layouts(manager).add(layout);
}

// Joins the names of all groups in stored order. An unknown profile gives an empty list, so a
// comparison with names fails instead of crashing.
std::vector<wxString> itemNames(LayoutManager& manager, const wxString& profile)
{
    std::vector<wxString> names;
    for (const LayoutManager::profile_info& p : Access::profiles(manager))
        if (p.name == profile)
            for (const LayoutManager::group_info& g : p.groups)
                for (const Item& i : g.items)
                    names.push_back(i.name);
    return names;
}

// What an export file holds at its head and in its statistics list.
struct export_contents
{
    wxString header;
    // The name written ahead of the record. It can differ from recordName, the one inside the
    // record, when a profile is exported as a default under another name.
    wxString stored;
    wxString recordName;
    // Stays -1 for a group file, which has no layout count, and so differs from a profile file
    // with 0 layouts.
    int layouts = -1;
    std::vector<wxString> stats;
};

export_contents readExport(const wxString& path, bool group)
{
    export_contents contents;
    const Buffer bytes = wxReadFileToBuffer(path);
    // The stream reads from the buffer without copying it, so bytes has to live as long as the
    // reading goes on.
    wxMemoryInputStream input(bytes.getData(), size_t(bytes.getSize()));
    wxSerialize stream(input, 0, wxString(), false);
    contents.header = stream.GetHeader();
    stream.ReadString(contents.stored);
    // Enters the wrapping object and then the record, and reads just the name. Leaving an object
    // skips whatever in it has not been read, so the rest of the record need not be known here.
    stream.EnterObject();
    stream.EnterObject();
    stream.ReadString(contents.recordName);
    stream.LeaveObject();
    stream.LeaveObject();
    // Profile files have the layouts between the record and the statistics. Without this step the
    // layout count would be taken for the number of statistics.
    if (!group)
    {
        stream.ReadInt(contents.layouts);
        stream.EnterObject();
        stream.LeaveObject();
    }
    int count = 0;
    stream.ReadInt(count);
    stream.EnterObject();
    for (int i = 0; i < count; ++i)
    {
        wxString name;
        stream.ReadString(name);
        contents.stats.push_back(name);
        // The definition of the statistic is skipped as a whole, which brings the stream to the
        // next name.
        stream.EnterObject();
        stream.LeaveObject();
    }
    return contents;
}

// A profile record of version 1011 as that version laid it out: one group "Main" of
// statistic items.
void profile1011(wxSerialize& s, const wxString& name, const std::vector<wxString>& stats)
{
    s.EnterObject();
    s.WriteString(name);
    // The number of groups that follow, here the single group "Main".
    s.WriteInt(1);
    s.EnterObject();
    s.WriteString("Main");
    s.WriteInt(1);
    s.WriteString("/");
    s.WriteInt(3);
    s.WriteInt(2);
    s.WriteString(wxString());
    s.WriteString(wxString());
    s << false;
    s << uint32_t(0x00030201);
    s.WriteInt(25);
    s.EnterObject();
    // Has to equal the number of item objects written below, since a reader has nothing else to
    // tell it where the list ends.
    s.WriteInt(int(stats.size()));
    for (const wxString& stat : stats)
    {
        s.EnterObject();
        s.WriteString(stat);
        s.WriteInt(1);
        s << uint32_t(0x00302010);
        s << uint32_t(0);
        s.WriteInt(0);
        s.WriteString(wxString());
        s.WriteString(wxString());
        s.WriteInt(0);
        s.WriteString(wxString());
        s << false;
        s << false;
        s.WriteInt(2);
        // The font is an object of its own inside the item, so its fields must stay between this
        // pair of calls.
        s.EnterObject();
        s.WriteInt(9);
        s.WriteInt(70);
        s.WriteString("Tahoma");
        s.WriteInt(90);
        s.WriteInt(90);
        s << false;
        s.LeaveObject();
        s.EnterObject();
        s.WriteInt(0);
        s.LeaveObject();
        s.LeaveObject();
    }
    // Closes the item list, then the group, then the profile, in the reverse order of their
    // opening.
    s.LeaveObject();
    s.LeaveObject();
    s.LeaveObject();
}

// A profile export written by hand under any header and version, without layouts or
// statistics: the profile record of version 1011, or the current one from 1029 on.
bool writeExport(LayoutManager& writer, const wxString& path, const wxString& header, uint32_t version,
                 LayoutManager::profile_info profile)
{
    // Version 1011 records are written from names alone, and just from the first group, so a
    // profile given to this function needs at least one group.
    std::vector<wxString> stats;
    for (const Item& i : profile.groups[0].items)
        stats.push_back(i.name);
    return LayoutFixtures::writeLayoutFile(
        path, version,
        [&](wxSerialize& s) {
            s.WriteString(profile.name);
            s.EnterObject();
            // 1029 and 1030 get the current record, 1011 and 1012 the old one. For the versions
            // that are to be refused, the number in the file is what decides.
            if (version >= 1029)
                writer.serializeProfile(s, profile);
            else
                profile1011(s, profile.name, stats);
            s.LeaveObject();
            // A count of 0 and an empty object stand for the layouts, and the same again for the
            // statistics. This is the order in which readExport expects them.
            s.WriteInt(0);
            s.EnterObject();
            s.LeaveObject();
            s.WriteInt(0);
            s.EnterObject();
            s.LeaveObject();
        },
        header);
}

// The editor's name question: records what was proposed and answers as told.
struct NameDialog
{
    // Static because the slot is connected to a plain function, which has no object to keep state
    // in. The values outlast a call, so a test sets both before it asks.
    static inline wxString proposed;
    static inline wxString answer;
    static void ask(wxString& name)
    {
        // Taken before the name is overwritten with the answer, since both pass through the same
        // argument.
        proposed = name;
        name = answer;
    }
};

class LayoutExchange : public ::testing::Test
{
protected:
    void SetUp() override { resetCatalogue(true); }
    // Leaves empty sets in the process-wide catalogue, so that later tests of the program do not
    // find these statistics.
    void TearDown() override { StatManager::inst()->installSets(sections(false), sections(false), sections(false)); }

    wxString file(const wxString& name) const { return folders.userFolder() + "/" + name; }
    // The tests use the existence of this file as the sign that an import has saved the catalogue.
    wxString catalogueFile() const { return Options::getUserDataDirectory() + "/StatDefinitionsCustomized.vn4"; }

    LayoutFixtures::Folders folders;
    LayoutManager manager;
};
} // namespace

TEST_F(LayoutExchange, AProfileTravelsWithItsLayoutsAndCustomStatisticsEachOnce)
{
    // "Won" appears in both groups and must still be carried once. "New Line" is a special item
    // and must not be looked up as a statistic.
    addProfile(manager, "Cash - Mine",
               {group("Main", {item("Won"), item("Hands"), item("New Line", LayoutManager::ITEM_SPECIAL)}),
                group("Pop", {item("Rate"), item("Won")})});
    addLayout(manager, "Cash - Mine", "PokerStars - 6 max", 0.25);
    // Belongs to another profile under the same layout name, so it must stay out of the file; this
    // is why 2 layouts are expected and not 3.
    addLayout(manager, "Cash - Other", "PokerStars - 6 max", 0.75);
    addLayout(manager, "Cash - Mine", "PokerStars - 9 max", 0.5);
    wxString error;
    ASSERT_TRUE(manager.exportProfile("Cash - Mine", file("Mine.vn4hud"), error, false)) << error;
    const export_contents contents = readExport(file("Mine.vn4hud"), false);
    EXPECT_EQ(contents.header, "VN4.Hud.Layout.Export");
    EXPECT_EQ(contents.stored, "Cash - Mine");
    EXPECT_EQ(contents.layouts, 2);
    EXPECT_EQ(contents.stats, (std::vector<wxString>{"Won", "Rate"})) << "the built-in Hands is not carried";

    // Another installation: only the built-in statistics.
    resetCatalogue(false);
    // A manager without profiles, so what it holds after the import can come just from the file.
    LayoutManager other;
    ASSERT_TRUE(other.importProfile(file("Mine.vn4hud"), "Cash - Copy", error)) << error;
    EXPECT_EQ(itemNames(other, "Cash - Copy"), (std::vector<wxString>{"Won", "Hands", "New Line", "Rate", "Won"}));
    EXPECT_TRUE(StatManager::inst()->hasStat("Cash Player", "Won"));
    EXPECT_TRUE(StatManager::inst()->hasStat("Cash Player", "Rate"));
    EXPECT_TRUE(wxFileExists(catalogueFile())) << "the imported statistics are saved";
    std::vector<double> menus;
    for (const LayoutManager::layout_info& layout : Access::layouts(other))
    {
        // The layouts were stored for "Cash - Mine" and have to follow the profile to its new
        // name, or they would belong to a profile that is absent here.
        EXPECT_EQ(layout.profile, "Cash - Copy");
        menus.push_back(layout.menuIcon.x);
    }
    EXPECT_EQ(menus, (std::vector<double>{0.25, 0.5}));
    EXPECT_TRUE(other.hasProfile("Cash - Copy"));

    // The same import a second time: the name is now taken, so it is refused and the number of
    // profiles stays at 1.
    EXPECT_FALSE(other.importProfile(file("Mine.vn4hud"), "Cash - Copy", error));
    EXPECT_EQ(error, "A profile with this name already exists. (file: " + file("Mine.vn4hud") + ")");
    EXPECT_EQ(Access::profiles(other).getCount(), 1);
}

TEST_F(LayoutExchange, WithoutCustomStatisticsNothingIsCarriedOrSaved)
{
    addProfile(manager, "Cash - Plain", {group("Main", {item("Hands"), item("Note Editor", LayoutManager::ITEM_SPECIAL)})});
    addLayout(manager, "Cash - Plain", "PokerStars - 6 max", 0.25);
    wxString error;
    ASSERT_TRUE(manager.exportProfileAsDefault("Cash - Plain", "Cash - Default", file("Plain.vn4hud"), error)) << error;
    const export_contents contents = readExport(file("Plain.vn4hud"), false);
    EXPECT_EQ(contents.stored, "Cash - Default");
    EXPECT_EQ(contents.recordName, "Cash - Plain") << "the record keeps the source profile's name";
    // The profile has a layout, added above, but an export as default leaves layouts out.
    EXPECT_EQ(contents.layouts, 0);
    EXPECT_TRUE(contents.stats.empty());

    LayoutManager other;
    ASSERT_TRUE(other.importProfile(file("Plain.vn4hud"), "Cash - Plain", error)) << error;
    // The file carries no statistics, so the import has no reason to write the catalogue.
    EXPECT_FALSE(wxFileExists(catalogueFile()));
}

TEST_F(LayoutExchange, ACashProfileImportedAsATournamentOneBringsItsStatisticsInTournamentForm)
{
    addProfile(manager, "Cash - Mine", {group("Main", {item("Won")})});
    wxString error;
    ASSERT_TRUE(manager.exportProfile("Cash - Mine", file("Mine.vn4hud"), error, false)) << error;
    LayoutManager other;
    // The kind follows the name given to the import, not the one in the file. "Won" existed just
    // in the cash section, so finding it among the tournament statistics shows that it was brought
    // over.
    ASSERT_TRUE(other.importProfile(file("Mine.vn4hud"), "Tournament - Mine", error)) << error;
    EXPECT_TRUE(StatManager::inst()->hasStat("Tournament Player", "Won"));
    EXPECT_EQ(itemNames(other, "Tournament - Mine"), std::vector<wxString>{"Won"});
}

TEST_F(LayoutExchange, ExportsThatCannotBeWrittenFail)
{
    addProfile(manager, "Cash - Mine", {group("Main", {item("Won"), item("Gone")})});
    wxString error;
    // One unknown statistic fails the whole export, although "Won" before it is valid.
    EXPECT_FALSE(manager.exportProfile("Cash - Mine", file("Mine.vn4hud"), error, false));
    EXPECT_EQ(error, "Stat does not exist: Cash Player - Gone (to file: " + file("Mine.vn4hud") + ")");
    EXPECT_FALSE(wxFileExists(file("Mine.vn4hud"))) << "no partial file is left";

    addProfile(manager, "Cash - Fine", {group("Main", {item("Won")})});
    const wxString unreachable = file("no such folder/Fine.vn4hud");
    error.clear();
    EXPECT_FALSE(manager.exportProfile("Cash - Fine", unreachable, error, false));
    EXPECT_EQ(error, "Unable to create the file. (to file: " + unreachable + ")");
    error.clear();
    EXPECT_FALSE(manager.exportProfileAsDefault("Cash - Fine", "Cash - Default", unreachable, error));
    EXPECT_FALSE(manager.exportGroup("Cash - Fine", "Main", unreachable, error));
    // The text comes from exportGroup, the last call to set it. Unlike the message of
    // exportProfile it does not name the file.
    EXPECT_EQ(error, "Unable to create the file.");
}

TEST_F(LayoutExchange, FilesOfOtherKindsAndVersions)
{
    LayoutManager::profile_info profile;
    profile.name = "Cash - Old";
    // Two names of the previous version, one name that nobody knows and one built-in statistic, to
    // cover each outcome of the conversion.
    profile.groups.add(group("Main", {item("VP$IP"), item("Raise SB Steal Att"), item("Nope"), item("Hands")}));
    // The new names of the two old ones have to exist in the catalogue, because an item without a
    // statistic is turned into a text.
    StatManager::inst()->addStat("Cash Player", "VPIP", "", "", "VPIP", "cnt_hands", "", "", 40, 0, 0);
    StatManager::inst()->addStat("Cash Player", "3Bet Steal", "", "", "3Bet", "cnt_hands", "", "", 40, 0, 0);
    const struct
    {
        const char* header;
        uint32_t version;
        // The first three rows are one version above what their header accepts. The last has a
        // valid version but the header of a group file, so it fails on the format.
        const char* error;
    } refused[] = {
        {"VN4.Hud.Layout.Export", 1030, "VN4 Hud Profile Version 1030, Expected 1029"},
        {"VN3.Hud.Layout.Export", 1012, "VN3 Hud Profile Version 1012, Expected 1011"},
        {"HM3.Hud.Layout.Export", 1030, "HM3 Hud Profile Version 1030, Expected 1029"},
        {"VN4.Hud.Group.Export", 1029, "Unknown File Format."},
    };
    wxString error;
    for (const auto& row : refused)
    {
        SCOPED_TRACE(std::string(row.header) + " " + std::to_string(row.version));
        ASSERT_TRUE(writeExport(manager, file("Old.vn4hud"), row.header, row.version, profile));
        error.clear();
        EXPECT_FALSE(manager.importProfile(file("Old.vn4hud"), "Cash - Old", error));
        EXPECT_EQ(error, wxString(row.error) + " (file: " + file("Old.vn4hud") + ")");
    }
    // None of the refused files may leave a partly read profile behind.
    EXPECT_TRUE(Access::profiles(manager).isEmpty());

    ASSERT_TRUE(writeExport(manager, file("Old.vn4hud"), "VN3.Hud.Layout.Export", 1011, profile));
    ASSERT_TRUE(manager.importProfile(file("Old.vn4hud"), "Cash - Old", error)) << error;
    // "VP$IP" becomes "VPIP" and "Raise SB Steal Att" becomes "3Bet Steal". "Nope" has no
    // counterpart and stays visible as a text with the prefix "_TXT:", in its old place.
    EXPECT_EQ(itemNames(manager, "Cash - Old"), (std::vector<wxString>{"VPIP", "3Bet Steal", "_TXT:Nope", "Hands"}));
    const Item* missing = manager.findGroupItemInfo("Cash - Old", "Main", 2);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->type, LayoutManager::ITEM_TEXT);
    EXPECT_EQ(missing->colorFore, wxColour(99, 0, 0, 255));
    const std::vector<wxString> lines = folders.logged("LayoutManager");
    for (const wxString& expected : {wxString("[Cash Player] Nope does not exist"),
                                     wxString("ATTENTION: Missing stat in Hud Profile: _TXT:Nope")})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), expected), 1) << expected;

    // The other program's export proposes no name; the user's name imports it unconverted.
    ASSERT_TRUE(writeExport(manager, file("Other.vn4hud"), "HM3.Hud.Layout.Export", 1029, profile));
    Signal_1<wxString&> request;
    SlotContainer slots;
    // A value that an import would not propose, so the empty proposal expected below shows that
    // the question was really asked.
    NameDialog::proposed = "unset";
    // An empty answer is no valid name, so the first attempt has to fail without importing
    // anything; the second then takes the name given.
    NameDialog::answer.clear();
    slots.addSlot(request.connect(new Slot_1_Func<wxString&>(&request, &NameDialog::ask)));
    wxString name;
    EXPECT_FALSE(manager.importProfile(file("Other.vn4hud"), request, name, error));
    EXPECT_EQ(error, "A valid name is required for this profile.");
    EXPECT_EQ(NameDialog::proposed, "");
    NameDialog::answer = "Cash - Theirs";
    ASSERT_TRUE(manager.importProfile(file("Other.vn4hud"), request, name, error)) << error;
    EXPECT_EQ(name, "Cash - Theirs");
    // Under this header the old names are not converted, so "VP$IP" turns into a text even though
    // "VPIP" is in the catalogue.
    EXPECT_EQ(itemNames(manager, "Cash - Theirs"), (std::vector<wxString>{"_TXT:VP$IP", "_TXT:Raise SB Steal Att", "_TXT:Nope", "Hands"}));
}

TEST_F(LayoutExchange, AShippedProfileFileIsImportedWhenItsProfileIsFirstNeeded)
{
    addProfile(manager, "Cash - Source", {group("Main", {item("Won"), item("Hands")})});
    wxString error;
    // Written into the folder of the shipped profiles, so that the load of the next manager finds
    // it there. The stored name "Cash - Shipped" is the one that counts, not that of the source
    // profile.
    ASSERT_TRUE(manager.exportProfileAsDefault("Cash - Source", "Cash - Shipped", folders.hudFolder() + "/Shipped.vn4hud",
                                               error))
        << error;
    LayoutManager loaded;
    ASSERT_TRUE(loaded.load(false));
    EXPECT_TRUE(folders.logged("LayoutManager (Error)").empty());
    EXPECT_EQ(itemNames(loaded, "Cash - Shipped"), (std::vector<wxString>{"Won", "Hands"}));
    EXPECT_NE(loaded.findProfileInfo("Cash - Shipped"), nullptr);

    // Removed by the user, the profile comes back from its file on the next look-up, once:
    // the look-ups after it find the imported profile and import nothing more.
    loaded.removeProfile("Cash - Shipped", true);
    // Counted in the list itself, because findProfileInfo would bring the profile back and hide
    // whether the removal worked.
    ASSERT_EQ(std::count_if(Access::profiles(loaded).begin(), Access::profiles(loaded).end(),
                            [](const LayoutManager::profile_info& p) { return p.name == "Cash - Shipped"; }),
              0);
    const LayoutManager::profile_info* back = loaded.findProfileInfo("Cash - Shipped");
    ASSERT_NE(back, nullptr);
    // The same address shows that the second look-up found the imported record and did not replace
    // it or add another.
    EXPECT_EQ(loaded.findProfileInfo("Cash - Shipped"), back);
    EXPECT_EQ(std::count_if(Access::profiles(loaded).begin(), Access::profiles(loaded).end(),
                            [](const LayoutManager::profile_info& p) { return p.name == "Cash - Shipped"; }),
              1);
    EXPECT_EQ(itemNames(loaded, "Cash - Shipped"), (std::vector<wxString>{"Won", "Hands"}));
    EXPECT_TRUE(folders.logged("LayoutManager (Error)").empty());
}

TEST_F(LayoutExchange, AGroupTravelsWithItsCustomStatisticsEachOnce)
{
    // "Won" appears twice in one group: the items keep both, while the list of carried statistics
    // has it once.
    addProfile(manager, "Cash - Mine",
               {group("Main", {item("Won"), item("Hands"), item("Won"), item("Rate")}), group("Built", {item("Hands")})});
    wxString error;
    ASSERT_TRUE(manager.exportGroup("Cash - Mine", "Main", file("Main.vn4hudgroup"), error)) << error;
    export_contents contents = readExport(file("Main.vn4hudgroup"), true);
    EXPECT_EQ(contents.header, "VN4.Hud.Group.Export");
    EXPECT_EQ(contents.stored, "Main");
    EXPECT_EQ(contents.stats, (std::vector<wxString>{"Won", "Rate"}));
    ASSERT_TRUE(manager.exportGroup("Cash - Mine", "Built", file("Built.vn4hudgroup"), error)) << error;
    EXPECT_TRUE(readExport(file("Built.vn4hudgroup"), true).stats.empty());
    // The group is looked for before a file is created, so a failed export leaves nothing on disk.
    EXPECT_FALSE(manager.exportGroup("Cash - Mine", "Absent", file("Absent.vn4hudgroup"), error));
    EXPECT_EQ(error, "Group 'Absent' not found.");
    EXPECT_FALSE(wxFileExists(file("Absent.vn4hudgroup")));

    // Into a cash profile of the same installation: every statistic exists, nothing is
    // imported or saved.
    LayoutManager::group_info same;
    ASSERT_TRUE(manager.importGroup(file("Main.vn4hudgroup"), "Cash - Mine", same, error)) << error;
    // All four items come back, the repeated "Won" included.
    EXPECT_EQ(same.items.getCount(), 4);
    EXPECT_FALSE(wxFileExists(catalogueFile()));

    // Into a tournament profile: the statistics come in tournament form.
    LayoutManager::group_info imported;
    // No tournament profile has been added to this manager; the kind is taken from the name alone,
    // and the group is handed back through the argument.
    ASSERT_TRUE(manager.importGroup(file("Main.vn4hudgroup"), "Tournament - Mine", imported, error)) << error;
    EXPECT_EQ(imported.name, "Main");
    EXPECT_TRUE(StatManager::inst()->hasStat("Tournament Player", "Won"));
    EXPECT_TRUE(StatManager::inst()->hasStat("Tournament Player", "Rate"));
    EXPECT_TRUE(wxFileExists(catalogueFile()));
    // Still a statistic and not a text, so "Won" was imported before the items were checked
    // against the catalogue.
    EXPECT_EQ(imported.items[0].type, LayoutManager::ITEM_STAT);
}

TEST_F(LayoutExchange, AGroupStatisticNeitherHereNorInTheFileShowsItsNameInRed)
{
    addProfile(manager, "Cash - Mine", {group("Main", {item("Won"), item("Hands")})});
    wxString error;
    ASSERT_TRUE(manager.exportGroup("Cash - Mine", "Main", file("Main.vn4hudgroup"), error)) << error;
    // The built-in statistic is not in the file; here it is missing too.
    StatManager::inst()->installSets(sections(), sections(), sections());
    LayoutManager::group_info imported;
    ASSERT_TRUE(manager.importGroup(file("Main.vn4hudgroup"), "Cash - Mine", imported, error)) << error;
    ASSERT_EQ(imported.items.getCount(), 2);
    // "Won" travelled in the file and is found again after the import, whereas "Hands" below has
    // no source left and becomes a red text.
    EXPECT_EQ(imported.items[0].name, "Won");
    EXPECT_EQ(imported.items[1].name, "_TXT:Hands");
    EXPECT_EQ(imported.items[1].type, LayoutManager::ITEM_TEXT);
    EXPECT_EQ(imported.items[1].colorFore, wxColour(99, 0, 0, 255));
}

TEST_F(LayoutExchange, AFileThatIsNoGroupExportIsRefused)
{
    addProfile(manager, "Cash - Mine", {group("Main", {item("Won")})});
    wxString error;
    ASSERT_TRUE(manager.exportProfile("Cash - Mine", file("Mine.vn4hud"), error, false)) << error;
    // The right header with a version above the accepted 1029. Its body is just a name, so the
    // refusal has to come before the record is read.
    ASSERT_TRUE(LayoutFixtures::writeLayoutFile(
        file("Newer.vn4hudgroup"), 1030, [](wxSerialize& s) { s.WriteString("Main"); }, "VN4.Hud.Group.Export"));
    for (const char* name : {"Mine.vn4hud", "Newer.vn4hudgroup", "Missing.vn4hudgroup"})
    {
        SCOPED_TRACE(name);
        LayoutManager::group_info imported;
        // Cleared for each file, so that a message left from the one before cannot satisfy the
        // check below.
        error.clear();
        EXPECT_FALSE(manager.importGroup(file(name), "Cash - Mine", imported, error));
        EXPECT_FALSE(error.empty());
        // A refused file must leave the caller's group without items.
        EXPECT_TRUE(imported.items.isEmpty());
    }
}
