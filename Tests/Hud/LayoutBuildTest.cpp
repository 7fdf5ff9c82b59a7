// Building a table's HUD from its profile with the shipped statistic catalogue, while the
// HUD manager runs with the stand-in program on the channel, so every item command the
// build sends is read back as the HUD program receives it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Core/CoreHooks.h"
#include "Core/FontManager.h"
#include "Database/Query/Query.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "HudPeerProcess.h"
#include "Hud/HudManager.h"
#include "Hud/TableItem.h"
#include "LayoutFixtures.h"
#include "Support/ExecutorPump.h"

namespace
{
using Access = LayoutManagerTestAccess;
// The part before the dash matches the table_type that table() sets. Report names and log lines
// expected below are put together from this exact text.
const wxString kProfile = "Cash - Build";
// Must stay equal to the default key of table(), because the tests look up layouts and reports by
// this constant while the build stores them under the key of the table.
const wxString kKey = "Test - 6 max";

// The values of one recorded command, without their type tags.
using Command = std::vector<std::string>;

std::string text(const wxString& value)
{
    // The buffer from utf8_str is a temporary, so the bytes are copied into a string before it
    // goes away.
    return std::string(value.utf8_str());
}

std::string id(const TableItem::Pointer& item)
{
    // Recorded commands hold their values as text, so ids are compared and used as map keys in
    // decimal text form.
    return std::to_string(item->getId());
}

// Gives the class names in the order the group holds its items, so a test can compare a whole row
// layout at once, including line breaks the build adds itself. The argument has to be a group,
// because the cast result is used without a check.
std::vector<std::string> classes(const TableItem::Pointer& group)
{
    std::vector<std::string> names;
    for (const TableItem::Pointer& item : group.cast<TableItemGroup>()->getItems())
        names.push_back(text(item->getClassName()));
    return names;
}

// A registered site whose statistics are shown without their built-in colour rules.
class PlainColourSite : public SiteInterface
{
public:
    // Also part of the restriction name "restricted_on_97654" used by the test of forbidden
    // statistics. It must differ from the id of other registered sites, or the lookup by id
    // becomes ambiguous.
    static constexpr int kId = 97654;
    int getSiteID() override { return kId; }
    wxString getSiteAbbr() override { return "PLC"; }
    wxString getSiteName() override { return "Plain Colours"; }
    // The layout build in these tests needs no hand histories, so both factories return null
    // pointers. A test that imports hands for this site would need real ones.
    SmartPointer<HandHistory> getHandHistory() override { return SmartPointer<HandHistory>(); }
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override { return SmartPointer<HandHistoryFeeder>(); }
    bool autoStartSuggestion() override { return false; }
    wxWindow* getConfiguration(wxWindow*) override { return nullptr; }
    // The answer that matters here: the build then logs that built-in colour conditions are
    // ignored, which the test of forbidden statistics counts.
    bool ignoreStatColorConditions() override { return true; }
};

int plainColourSite()
{
    // The static initialiser runs once per process, so the site is registered a single time even
    // when tests are repeated or several call this function. The interface stays registered with
    // the global manager after the test ends.
    static const int id = [] {
        SiteInterfaceManager::sm_inst.addInterface(new PlainColourSite());
        return PlainColourSite::kId;
    }();
    return id;
}

class LayoutBuild : public ::testing::Test
{
protected:
    // The order matters. Files and environment must be in place before startup launches the HUD,
    // and the manager loads last, once the HUD has answered. A fatal failure here makes gtest skip
    // the test body, but TearDown still runs.
    void SetUp() override
    {
        folders.linkShippedCatalogue();
        const std::string program = text(folders.appFolder() + "/VelvaneHud4");
        // copy_file without options throws when the target exists, so this relies on an
        // application folder that does not hold the program yet.
        std::filesystem::copy_file(HudPeerProcess::program(), program);
        // The copy must be executable by its owner, or the HUD process cannot be started.
        chmod(program.c_str(), 0700);
        // A child process inherits the environment as it is when it starts, so the variable has to
        // be set before startup. It names the file that received() reads back.
        setenv("VN_HUD_STANDIN_RECORD", record().c_str(), 1);
        HudManager::resetVersionCheckForTests();
        // Answers each message box with wxOK at once, since a real dialog would wait for a user
        // and hang the run. The former hook is kept for TearDown.
        m_previousBox = CoreHooks::setMessageBox([](const wxString&, const wxString&, int) { return wxOK; });
        HudManager::startup();
        // The process starts asynchronously, so the pump runs until the channel's client has
        // logged something. Without the wait a test could build its layout before the HUD is
        // connected.
        ASSERT_TRUE(pump.until([&] { return !folders.logged("HudIpcClient").empty(); })) << "the HUD answers";
        ASSERT_TRUE(manager.load(false));
    }
    void TearDown() override
    {
        // Shutdown comes first, while the message box hook is still replaced, so a message during
        // shutdown cannot open a dialog either.
        HudManager::shutdown(true);
        CoreHooks::setMessageBox(m_previousBox);
        unsetenv("VN_HUD_STANDIN_RECORD");
    }

    std::string record() const { return text(folders.appFolder() + "/record.txt"); }

    // The item commands of one sub-command the stand-in received so far.
    std::vector<Command> received(int sub) const
    {
        // The file is read again from its start on each call, so polling sees commands as they
        // arrive. A file that does not exist yet gives an empty list, not an error.
        std::vector<Command> commands;
        std::ifstream in(record());
        for (std::string line; std::getline(in, line);)
        {
            Command values;
            // Fields are split at '|', and the text up to the first colon is dropped as the type
            // tag. Later colons survive, so a value such as "{IMG:Icons/exclamation.png}" stays
            // whole. A field without a colon is kept unchanged, because npos + 1 wraps to 0.
            std::stringstream fields(line);
            for (std::string field; std::getline(fields, field, '|');)
                values.push_back(field.substr(field.find(':') + 1));
            // Item commands have 5 as first value and the sub-command as second. Asking for more
            // than two values guarantees that callers can read the item id at index 2; the higher
            // indexes they use depend on the layout of the sub-command.
            if (values.size() > 2 && values[0] == "5" && values[1] == std::to_string(sub))
                commands.push_back(values);
        }
        return commands;
    }
    // Group creations (code 10): seat and name per item id.
    std::map<std::string, std::pair<int, std::string>> groupsCreated() const
    {
        // Keyed by id because several groups share a name: a per-seat group appears once for each
        // seat. The map sorts ids as text, so its order is not the order of creation.
        std::map<std::string, std::pair<int, std::string>> groups;
        // In a creation command index 2 is the id, 3 the item code, 4 the seat and 5 the name. A
        // seat of -1 marks a group that belongs to no seat.
        for (const Command& c : received(TableItem::SUB_CREATE))
            if (c[3] == "10")
                groups[c[2]] = {std::stoi(c[4]), c[5]};
        return groups;
    }
    bool waitForCommands(size_t groups)
    {
        // Commands reach the record through another process, so a test waits before it reads them.
        // The wait counts distinct groups and says nothing about items or popup links, which need
        // a wait of their own.
        return pump.until([&] { return groupsCreated().size() >= groups; });
    }

    // Adds a group to kProfile with fixed values for whatever the tests don't vary. The show type
    // is an int so that a test can loop over plain numbers. Groups keep the order in which they
    // are added, which the tests rely on when they index the built groups.
    void group(const wxString& name, int show, const wxString& popups = wxString(), int translucency = 0)
    {
        manager.addGroup(kProfile, name, LayoutManager::GROUP_NORMAL, wxString(), wxNullColour, 0,
                         LayoutManager::show_type_e(show), popups, wxString(), true, wxColour(10, 20, 30),
                         translucency, 0, wxString(), 0);
    }
    // The group must have been added before. The popup text is either the bare name of a popup
    // group or a list of lines, each with a TTL: title, a tab and a POP: group name.
    void item(const wxString& group, const wxString& name, LayoutManager::group_item_type_e type,
              const wxString& popup = wxString(), LayoutManager::position_type_e position = LayoutManager::POSITION_ALL)
    {
        manager.addGroupItem(kProfile, group, name, type, FontManager::inst().getFont(10, 70, 90, 400, false, "Geneva"),
                             wxColour(255, 255, 255), wxColour(0, 0, 0), 1, wxString("["), wxNullColour, wxString(),
                             wxNullColour, 0, popup, LayoutManager::TIMES_OPPS_BOTH, 0, 0, true, position, 1,
                             Array<LayoutManager::cond_fmt>(), LayoutManager::HAS_POSITION_NA,
                             LayoutManager::BETS_IN_POT_ANY);
    }
    TableManager::table_detail table(int seats, const char* key = "Test - 6 max")
    {
        TableManager::table_detail detail;
        // A null key leaves the table without any layout name, which is how a test asks for the
        // empty key.
        if (key)
            detail.layout_names.add(key);
        detail.reference_size = wxSize(800, 600);
        detail.table_type = "Cash";
        // Centres lie 100 apart, except that the third seat gets (0, 0), which stands for a seat
        // without a centre. Six seats give x values of 100, 200, 0, 400, 500 and 600.
        for (int i = 0; i < seats; ++i)
            detail.center_points.add(i == 2 ? wxPoint(0, 0) : wxPoint(100 * (i + 1), 300));
        return detail;
    }
    // The cached columns as the profile cache would find them: VPIP's are cached.
    void cacheVpip()
    {
        // The cached column set is filled directly through the test access. It must happen before
        // loadProfile, which sorts statistics into query types by it: VPIP then lands in type 1,
        // while PFR, whose columns are not added, lands in type 5.
        for (const wxString& column : manager.statManager()->getStatColumns("Cash Player", "VPIP"))
            Access::cashColumns(manager).insert(column);
    }

    // Members are destroyed in reverse order, so the layout manager goes first and the folders and
    // channel outlive it. Keep this order when adding members.
    ScopedHudChannel channel;
    LayoutFixtures::Folders folders;
    TestSupport::ExecutorPump pump;
    LayoutManager manager;

private:
    CoreHooks::MessageBoxFn m_previousBox;
};
} // namespace

// One large profile covers each kind of group together. The first half defines it, the rest
// compares the returned profile_data with the commands the HUD received, so an item has to be
// right on both sides.
TEST_F(LayoutBuild, ASixSeatTableGetsItsGroupsItemsPopupsCardsAndQueries)
{
    wxString error;
    ASSERT_TRUE(manager.addProfile(kProfile, error));
    group("Stats", LayoutManager::SHOW_EVERYONE);
    // The second link names a group that is never defined, so the item should end up with the
    // single popup "Pop".
    item("Stats", "VPIP", LayoutManager::ITEM_STAT, "TTL:Stats\tPOP:Pop\nTTL:Other\tPOP:Nowhere\n");
    item("Stats", "New Line", LayoutManager::ITEM_SPECIAL);
    item("Stats", "PFR", LayoutManager::ITEM_STAT);
    item("Stats", "Note Editor", LayoutManager::ITEM_SPECIAL);
    item("Stats", "Live Avg Stack", LayoutManager::ITEM_STAT);
    // An item of this type leaves nothing in the group: six items are defined here, and five
    // classes are expected from each instance.
    item("Stats", "Nothing", LayoutManager::ITEM_NOTHING);
    group("Hero", LayoutManager::SHOW_HERO_ONLY);
    // Here the popup is given as a bare name, not as a TTL/POP list. The hero's group has no seat,
    // so the item receives the popups of all six seats in one command.
    item("Hero", "VPIP", LayoutManager::ITEM_STAT, "Pop");
    item("Hero", "Note Editor", LayoutManager::ITEM_SPECIAL);
    group("Average", LayoutManager::SHOW_TABLE_AVERAGES, wxString(), 50);
    // A statistic over a grouping column cannot be averaged over a table.
    manager.statManager()->addColumn("Cash Player", "grouped_limit", "cash_limit.id_limit", true, "", "", 3,
                                     StatManager::FLAG_TEMPORARY);
    // The statistic refers to its column by name, so the column is added first. Being built on a
    // grouping column is what makes the build drop it from the average group.
    manager.statManager()->addStat("Cash Player", "Grouped", "", "", "Grouped", "grouped_limit", "", "", 50, 0,
                                   StatManager::FLAG_TEMPORARY);
    item("Average", "Grouped", LayoutManager::ITEM_STAT);
    item("Average", "VPIP", LayoutManager::ITEM_STAT);
    item("Average", "Note Editor", LayoutManager::ITEM_SPECIAL);
    item("Average", "_TXT:Table", LayoutManager::ITEM_TEXT);
    group("Pop", LayoutManager::SHOW_POPUP);
    item("Pop", "VPIP", LayoutManager::ITEM_STAT);
    item("Pop", "Note Editor", LayoutManager::ITEM_SPECIAL);
    group("TablePop", LayoutManager::SHOW_TABLE_POPUP);
    item("TablePop", "Okay", LayoutManager::ITEM_BUTTON);
    // These links belong to the group itself, not to one of its items. "TablePop" exists once per
    // table, so a per-seat group keeps just the link to "Pop".
    group("Lines", LayoutManager::SHOW_EVERYONE_BUT_HERO, "TTL:A\tPOP:TablePop\nTTL:B\tPOP:Pop\n");
    // The six items become nine, because a line needs a row of its own. The build adds a break
    // after the first line, before the second and before the third. The break already given after
    // the second line is not doubled.
    for (const char* name : {"Horizontal Line", "VPIP", "Horizontal Line", "New Line", "PFR", "Horizontal Line"})
        item("Lines", name, wxString(name).StartsWith("Horizontal") || wxString(name) == "New Line"
                                ? LayoutManager::ITEM_SPECIAL
                                : LayoutManager::ITEM_STAT);
    // Comes after the statistics are defined but before the build, because the query type of each
    // statistic is settled while the profile is loaded.
    cacheVpip();

    TableManager::table_detail detail = table(6);
    LayoutManager::profile_data data;
    ASSERT_TRUE(manager.loadProfile(1, detail, kProfile, data, 0, error)) << error;

    // Groups: one per seat for the per-seat kinds, one for the others.
    ASSERT_EQ(2, data.m_everyoneGroups.getCount());
    EXPECT_EQ("Stats", data.m_everyoneGroups[0].m_name);
    EXPECT_EQ("Lines", data.m_everyoneGroups[1].m_name);
    ASSERT_EQ(1, data.m_heroGroups.getCount());
    ASSERT_EQ(1, data.m_averageGroups.getCount());
    const LayoutManager::group_data& stats = data.m_everyoneGroups[0];
    const LayoutManager::group_data& lines = data.m_everyoneGroups[1];
    const LayoutManager::group_data& hero = data.m_heroGroups[0];
    ASSERT_EQ(6, stats.m_groups.getCount());
    ASSERT_EQ(1, hero.m_groups.getCount());
    ASSERT_EQ(1, data.m_averageGroups[0].m_groups.getCount());

    // Stats and Lines have 6 instances each, Hero and Average 1 each, Pop 6 and TablePop 1, which
    // makes 21 groups.
    ASSERT_TRUE(waitForCommands(6 + 6 + 1 + 1 + 6 + 1));
    const auto created = groupsCreated();
    // Instances are indexed from 0 and seats count from 1, so instance k belongs to seat k + 1.
    for (int k = 0; k < 6; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(std::make_pair(k + 1, std::string("Stats")), created.at(id(stats.m_groups[k])));
        EXPECT_EQ(std::make_pair(k + 1, std::string("Lines")), created.at(id(lines.m_groups[k])));
    }
    EXPECT_EQ(std::make_pair(-1, std::string("Hero")), created.at(id(hero.m_groups[0])));
    EXPECT_EQ(std::make_pair(-1, std::string("Average")), created.at(id(data.m_averageGroups[0].m_groups[0])));
    int popups = 0;
    for (const auto& entry : created)
        popups += entry.second.second == "Pop" ? 1 : 0;
    EXPECT_EQ(6, popups) << "a per-seat popup is built per seat";

    // Items of one instance in order; lines stand on rows of their own.
    EXPECT_EQ((std::vector<std::string>{"TableItemText", "TableItemNewLine", "TableItemText", "TableItemNoteEditor",
                                        "TableItemText"}),
              classes(stats.m_groups[0]));
    EXPECT_EQ((std::vector<std::string>{"TableItemHorzLine", "TableItemNewLine", "TableItemText", "TableItemNewLine",
                                        "TableItemHorzLine", "TableItemNewLine", "TableItemText", "TableItemNewLine",
                                        "TableItemHorzLine"}),
              classes(lines.m_groups[3]));
    EXPECT_EQ((std::vector<std::string>{"TableItemText", "TableItemText"}),
              classes(data.m_averageGroups[0].m_groups[0]))
        << "no grouped statistic and no notes in a table-wide group";

    // Note editors of the per-seat group by seat, the hero's at -1; none in a popup.
    ASSERT_EQ(7, data.m_noteEditors.getCount());
    EXPECT_TRUE(data.m_hasNoteEditor);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(k + 1, data.m_noteEditors[k].m_seat);
    EXPECT_EQ(-1, data.m_noteEditors[6].m_seat);
    EXPECT_EQ(LayoutManager::SHOW_HERO_ONLY, data.m_noteEditors[6].m_showType);

    // Popups: seat by seat for a panel's item, whole for the hero's; a name no popup has
    // attaches nothing, and a one-instance popup is not given to a per-seat group.
    const LayoutManager::group_data* pop = nullptr;
    // Slot k holds the id of the popup built for seat k + 1, so that links can be checked seat by
    // seat.
    std::vector<std::string> popIds;
    for (const auto& entry : created)
        if (entry.second.second == "Pop")
            popIds.resize(size_t(entry.second.first));
    for (const auto& entry : created)
        if (entry.second.second == "Pop")
            popIds[size_t(entry.second.first - 1)] = entry.first;
    (void)pop;
    // Twelve links are expected: one for the VPIP item of each of the six Stats instances and one
    // for each of the six Lines instances. They may arrive after the group creations, hence the
    // second wait.
    ASSERT_TRUE(pump.until([&] { return received(TableItem::SUB_ADD_POPUP).size() >= 12; }));
    std::map<std::string, std::vector<std::string>> single;
    // Popup ids are collected in a list per item, so an extra link to the same item would show up
    // as a second entry.
    for (const Command& c : received(TableItem::SUB_ADD_POPUP))
        single[c[2]].push_back(c[3]);
    for (int k = 0; k < 6; ++k)
    {
        SCOPED_TRACE(k);
        const TableItem::Pointer vpip = stats.m_groups[k].cast<TableItemGroup>()->getItems()[0];
        EXPECT_EQ((std::vector<std::string>{popIds[size_t(k)]}), single[id(vpip)]);
        EXPECT_EQ((std::vector<std::string>{popIds[size_t(k)]}), single[id(lines.m_groups[k])]);
    }
    const std::vector<Command> wholes = received(TableItem::SUB_ADD_POPUP_GROUP);
    ASSERT_EQ(1u, wholes.size());
    const TableItem::Pointer heroVpip = hero.m_groups[0].cast<TableItemGroup>()->getItems()[0];
    // After the item id comes the number of popups and then their ids in seat order, here 6
    // followed by six ids.
    EXPECT_EQ((Command{"5", "49", id(heroVpip), "6", popIds[0], popIds[1], popIds[2], popIds[3], popIds[4], popIds[5]}),
              wholes[0]);

    // Translucency 50 gives the texts of the group alpha 127.
    const TableItem::Pointer tableText = data.m_averageGroups[0].m_groups[0].cast<TableItemGroup>()->getItems()[1];
    for (const Command& c : received(TableItem::SUB_CREATE))
        if (c[2] == id(tableText))
        {
            EXPECT_EQ("Table", c[5]) << "the text without its prefix";
            // Alpha is the top byte of the 32-bit colour, so a shift by 24 isolates it. Half of
            // 255 is 127.5, which is cut to 127.
            EXPECT_EQ(127u, std::stoul(c[7]) >> 24);
        }

    // Cards: one per seat from the seat centres, then the board; no centre, no seat.
    ASSERT_EQ(7, data.m_cards.getCount());
    // The third seat has its centre at (0, 0). Its cards are still built, but disabled, so the
    // index of a card keeps matching its seat.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(i != 2, data.m_cards[i]->isEnabled()) << i;
    EXPECT_TRUE(data.m_cards[6].cast<TableItemCards>()->isBoard());
    EXPECT_FALSE(data.m_cards[0].cast<TableItemCards>()->isBoard());

    // Queries: per show type and query type, the empty ones dropped.
    const LayoutManager::profile_info* profile = manager.findProfileInfo(kProfile);
    // Type 1 is the cached VPIP and type 5 the uncached PFR, which is also the one listed in the
    // "Uncached Stats" log line checked below. The live statistic has type 3.
    EXPECT_EQ(1, profile->statQueryTypes.at("VPIP"));
    EXPECT_EQ(5, profile->statQueryTypes.at("PFR"));
    EXPECT_EQ(3, profile->statQueryTypes.at("Live Avg Stack"));
    // The order is part of the expectation, because the index of a query goes into its report
    // name. Show types 2, 4, 5, 3 and 1 are the groups Stats, Hero, Average, Lines and Pop.
    // TablePop holds no statistic and so gets no query. Live statistics select "_One" where the
    // others select "Hands".
    const struct
    {
        int show;
        int type;
        std::vector<const char*> columns;
        int instances;
    } queries[] = {
        {2, 1, {"_PlayerName", "_PlayerSite", "Hands", "VPIP"}, 6},
        {2, 3, {"_PlayerName", "_PlayerSite", "_One", "Live Avg Stack"}, 6},
        {2, 5, {"_PlayerName", "_PlayerSite", "Hands", "PFR"}, 6},
        {4, 1, {"_PlayerName", "_PlayerSite", "Hands", "VPIP"}, 1},
        {5, 1, {"_PlayerName", "_PlayerSite", "Hands", "VPIP"}, 1},
        {3, 1, {"_PlayerName", "_PlayerSite", "Hands", "VPIP"}, 6},
        {3, 5, {"_PlayerName", "_PlayerSite", "Hands", "PFR"}, 6},
        {1, 1, {"_PlayerName", "_PlayerSite", "Hands", "VPIP"}, 6},
    };
    ASSERT_EQ(int(std::size(queries)), data.m_queries.getCount());
    for (int i = 0; i < data.m_queries.getCount(); ++i)
    {
        SCOPED_TRACE(i);
        const LayoutManager::query_data& q = *data.m_queries[i];
        EXPECT_EQ(queries[i].show, q.m_showType);
        EXPECT_EQ(queries[i].type, q.m_queryType);
        EXPECT_EQ(std::vector<wxString>(queries[i].columns.begin(), queries[i].columns.end()),
                  std::vector<wxString>(q.m_columns.begin(), q.m_columns.end()));
        // The first three columns, which are player name, site and the hand count or "_One", have
        // no items of their own. A query with four columns therefore has one entry in m_items.
        ASSERT_EQ(q.m_columns.getCount() - 3, q.m_items.getCount());
        EXPECT_EQ(queries[i].instances, q.m_items[0].getCount());
        EXPECT_TRUE(q.m_query);
        // The report name is layout key, dash, profile and query index, so the first one is "Test
        // - 6 max-Cash - Build0". The index counts the queries that remain after the empty ones
        // are dropped.
        const wxString report = kKey + "-" + kProfile + wxString::Format("%d", i);
        EXPECT_TRUE(manager.statManager()->containsReport("Cash Player", report));
        // Comparing the two booleans checks both directions: the averages report must be a summary
        // and the others must not be.
        EXPECT_EQ(queries[i].show == 5, manager.statManager()->getReportSummary("Cash Player", report))
            << "table averages are summed over the table";
    }
    // The two lists are indexed differently: m_groups by instance and then group, m_items by
    // column and then instance. Both checks look at instance 4, which is seat 5.
    const LayoutManager::query_data& cached = *data.m_queries[0];
    ASSERT_EQ(6, cached.m_groups.getCount());
    EXPECT_EQ(id(stats.m_groups[4]), id(cached.m_groups[4][0])) << "the per-seat groups of the show type";
    EXPECT_EQ(id(cached.m_items[0][4]), id(stats.m_groups[4].cast<TableItemGroup>()->getItems()[0]));

    // The stored layout: the icon moved off the centre, a position per seat.
    const LayoutManager::layout_info* layout = manager.findLayoutInfo(kProfile, kKey, false);
    ASSERT_NE(nullptr, layout);
    EXPECT_EQ(wxRealPoint(0, -0.95), layout->menuIcon);
    // Locations follow the order in which the groups were added, so index 0 is Stats with six
    // seats and index 1 is Hero with a single place.
    EXPECT_EQ(6, layout->groupLocations[0].getCount());
    EXPECT_EQ(1, layout->groupLocations[1].getCount());

    const std::vector<wxString> logged = folders.logged("LayoutManager");
    EXPECT_NE(logged.end(), std::find(logged.begin(), logged.end(), "Load Success: " + kProfile));
    EXPECT_NE(logged.end(), std::find(logged.begin(), logged.end(), "Uncached Stats: 'PFR' "));
    EXPECT_EQ(1, std::count(logged.begin(), logged.end(), "Removing Incompatible Stat Grouped from Table Average Group"));
    EXPECT_FALSE(folders.logged("HudManager").empty()) << "the build's commands and bytes are logged";
}

// A table without centres has no seats to build for. Groups that follow the seats stay empty,
// while those that exist once per table are built as usual.
TEST_F(LayoutBuild, WithoutSeatCentresPerSeatGroupsAreEmptyAndOnlyTheBoardHasCards)
{
    wxString error;
    ASSERT_TRUE(manager.addProfile(kProfile, error));
    group("Stats", LayoutManager::SHOW_EVERYONE);
    item("Stats", "VPIP", LayoutManager::ITEM_STAT);
    group("Hero", LayoutManager::SHOW_HERO_ONLY);
    item("Hero", "VPIP", LayoutManager::ITEM_STAT);
    // Set before the build, so the layout already holds an icon position when the table is loaded
    // and the build must not replace it.
    manager.setMenuIconLocation(kProfile, kKey, {0.5, 0.25});

    TableManager::table_detail detail = table(0);
    LayoutManager::profile_data data;
    ASSERT_TRUE(manager.loadProfile(1, detail, kProfile, data, 0, error)) << error;
    // The seatless group still takes an entry in the list, but with an empty name and no
    // instances. Code that walks the list has to cope with such an entry.
    ASSERT_EQ(1, data.m_everyoneGroups.getCount());
    EXPECT_EQ("", data.m_everyoneGroups[0].m_name);
    EXPECT_EQ(0, data.m_everyoneGroups[0].m_groups.getCount());
    ASSERT_EQ(1, data.m_heroGroups.getCount());
    EXPECT_EQ(1, data.m_heroGroups[0].m_groups.getCount());
    ASSERT_EQ(1, data.m_cards.getCount());
    EXPECT_TRUE(data.m_cards[0].cast<TableItemCards>()->isBoard());
    EXPECT_EQ(wxRealPoint(0.5, 0.25), manager.findLayoutInfo(kProfile, kKey, false)->menuIcon)
        << "a placed icon stays";
    const std::vector<wxString> logged = folders.logged("LayoutManager");
    EXPECT_EQ(1, std::count(logged.begin(), logged.end(), "No items in this group"));
}

TEST_F(LayoutBuild, AProfileThatWasRemovedIsBuiltFromItsKindsDefaultWithItsPopups)
{
    // The table still asks for a profile the user deleted; its positions were kept.
    wxString error;
    ASSERT_TRUE(manager.addProfile("Cash - Gone", error));
    // Placing the icon stores a layout for the deleted profile under this key. Without one the
    // build fails with "Unable to locate layout info", as the test of missing profiles shows.
    manager.setMenuIconLocation("Cash - Gone", kKey, {0.5, 0.5});
    manager.removeProfile("Cash - Gone", false);
    // The substitute is found by the kind of the table: "Cash" leads to "Cash - Default". That
    // profile is there after the manager loads, so it needs no addProfile.
    const wxString profile = "Cash - Default";
    manager.addGroup(profile, "Panel", LayoutManager::GROUP_NORMAL, wxString(), wxNullColour, 0,
                     LayoutManager::SHOW_EVERYONE, "TTL:More\tPOP:More\n", wxString(), true, wxColour(0, 0, 0), 0, 0,
                     wxString(), 0);
    manager.addGroup(profile, "More", LayoutManager::GROUP_NORMAL, wxString(), wxNullColour, 0,
                     LayoutManager::SHOW_POPUP, wxString(), wxString(), true, wxColour(0, 0, 0), 0, 0, wxString(), 0);
    // The fixture's item helper always writes to kProfile, so the items are added in full here.
    // Plain text items keep statistics out of the two added groups.
    for (const char* group : {"Panel", "More"})
        manager.addGroupItem(profile, group, "_TXT:x", LayoutManager::ITEM_TEXT,
                             FontManager::inst().getFont(10, 70, 90, 400, false, "Geneva"), wxNullColour,
                             wxNullColour, 0, wxString(), wxNullColour, wxString(), wxNullColour, 0, wxString(),
                             LayoutManager::TIMES_OPPS_NONE, 0, 0, true, LayoutManager::POSITION_ALL, 1,
                             Array<LayoutManager::cond_fmt>(), LayoutManager::HAS_POSITION_NA,
                             LayoutManager::BETS_IN_POT_ANY);

    // The third of these seats has no centre, yet three instances are expected from each group:
    // instances are counted by the entries in center_points, usable or not.
    TableManager::table_detail detail = table(3);
    LayoutManager::profile_data data;
    ASSERT_TRUE(manager.loadProfile(1, detail, "Cash - Gone", data, 0, error)) << error;
    // The same groups as the default itself gives, the built-in panels and the one added.
    TableManager::table_detail defaultDetail = table(3);
    LayoutManager::profile_data defaultData;
    ASSERT_TRUE(manager.loadProfile(1, defaultDetail, profile, defaultData, 0, error)) << error;
    ASSERT_EQ(defaultData.m_everyoneGroups.getCount(), data.m_everyoneGroups.getCount());
    ASSERT_LE(1, data.m_everyoneGroups.getCount());
    for (int i = 0; i < data.m_everyoneGroups.getCount(); ++i)
    {
        EXPECT_EQ(defaultData.m_everyoneGroups[i].m_name, data.m_everyoneGroups[i].m_name);
        EXPECT_EQ(3, data.m_everyoneGroups[i].m_groups.getCount()) << "one group per seat";
    }
    // The position is looked up under the deleted name, which shows that the default lends its
    // groups but does not replace the stored layout.
    EXPECT_EQ(wxRealPoint(0.5, 0.5), manager.getMenuIconLocation("Cash - Gone", Array<wxString>(detail.layout_names)));
    ASSERT_TRUE(pump.until([&] { return received(TableItem::SUB_ADD_POPUP).size() >= 3; }))
        << "the default profile's panel keeps its popups";
}

// With LOAD_NO_CARDS the build must neither clear nor extend the card list the caller passes in. A
// usual build for six seats would leave seven entries.
TEST_F(LayoutBuild, TableSelectLeavesTheCardsAlone)
{
    TableManager::table_detail detail = table(6);
    LayoutManager::profile_data data;
    SmartPointer<TableItem> sentinel(new TableItemCards(wxRealPoint(0, 0), 0, true));
    // Put in before the build and compared by address afterwards, so replacing it with an equal
    // board item would be noticed as well.
    data.m_cards.add(sentinel);
    wxString error;
    ASSERT_TRUE(manager.loadProfile(1, detail, LayoutManager::kTableSelectProfile, data, LayoutManager::LOAD_NO_CARDS,
                                    error))
        << error;
    ASSERT_EQ(1, data.m_cards.getCount());
    EXPECT_EQ(sentinel.get(), data.m_cards[0].get());
    ASSERT_EQ(1, data.m_averageGroups.getCount());
    ASSERT_EQ(1, data.m_averageGroups[0].m_groups.getCount());
    EXPECT_EQ(35u, classes(data.m_averageGroups[0].m_groups[0]).size());
    EXPECT_TRUE(data.m_queries.isEmpty()) << "no statistics, no queries";
}

TEST_F(LayoutBuild, MissingProfilesAndLayoutsAreReported)
{
    wxString error;
    ASSERT_TRUE(manager.addProfile(kProfile, error));
    group("Stats", LayoutManager::SHOW_EVERYONE);
    item("Stats", "VPIP", LayoutManager::ITEM_STAT);
    // The rows differ in where the search ends. "Cash - Missing" falls back to the default of its
    // kind but has no layout under K. "Poker - Missing" finds no default either. The last profile
    // exists and succeeds without a key.
    const struct
    {
        const char* name;
        const char* key;
        const char* kind;
        const char* profile;
        bool ok;
        const char* error;
    } cases[] = {
        {"the kind's default stands in, but no layout can be made", "K", "Cash", "Cash - Missing", false,
         "Unable to locate layout info: K | Cash - Missing"},
        {"no default of the kind either", "K", "Poker", "Poker - Missing", false,
         "Unable to locate profile: K | Poker - Missing"},
        {"a table without keys keeps its layout under the empty key", nullptr, "Cash", "Cash - Build", true, ""},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        TableManager::table_detail detail = table(2, row.key);
        // Overrides the kind from table(), since it decides which default profile is tried.
        detail.table_type = row.kind;
        LayoutManager::profile_data data;
        // The string is shared by all rows, and the row that succeeds expects it empty, so text
        // left by an earlier failure has to go.
        error.clear();
        EXPECT_EQ(row.ok, manager.loadProfile(1, detail, row.profile, data, 0, error));
        EXPECT_EQ(row.error, error);
    }
    EXPECT_NE(nullptr, manager.findLayoutInfo(kProfile, "", false));
    // With an empty key the report name starts with the dash. For the same reason the log line
    // below has two spaces before its bar.
    EXPECT_TRUE(manager.statManager()->containsReport("Cash Player", "-" + kProfile + "0"));
    const std::vector<wxString> logged = folders.logged("LayoutManager");
    EXPECT_NE(logged.end(), std::find(logged.begin(), logged.end(), "Loading profile:  | " + kProfile));
    EXPECT_NE(logged.end(),
              std::find(logged.begin(), logged.end(), "Error: Unable to locate profile: K | Poker - Missing"));
}

TEST_F(LayoutBuild, ASeventhShowTypeOverflowsTheQueries)
{
    wxString error;
    ASSERT_TRUE(manager.addProfile(kProfile, error));
    // One group with one statistic for each show type, so the number of show types is what exceeds
    // the limit.
    for (int show : {2, 3, 4, 5, 7, 1, 6})
    {
        group(wxString::Format("G%d", show), show);
        item(wxString::Format("G%d", show), "VPIP", LayoutManager::ITEM_STAT);
    }
    TableManager::table_detail detail = table(2);
    LayoutManager::profile_data data;
    EXPECT_FALSE(manager.loadProfile(1, detail, kProfile, data, 0, error));
    EXPECT_EQ("Profile Query Overflow: " + kKey + " | " + kProfile, error);
    // Seven groups with one statistic each could leave at most seven queries once empty ones are
    // dropped. A count of 35, five for each group, shows that the build stopped before that step,
    // so a caller must not use the data after a failure.
    EXPECT_EQ(35, data.m_queries.getCount()) << "what was built so far stays";
    EXPECT_TRUE(data.m_cards.isEmpty()) << "the build stopped before the cards";
}

TEST_F(LayoutBuild, StatisticsTheSiteForbidsShowAWarningAndGetNoQuery)
{
    const int site = plainColourSite();
    // The restriction is installed in the global catalogue, while the layout manager has one of
    // its own that the other tests edit. The change would outlive this test, so it is undone
    // below.
    StatManager* global = StatManager::inst();
    Array<StatManager::st_section> sections;
    StatManager::st_section section;
    section.m_name = section.m_name2 = "Cash Player";
    sections.add(section);
    global->installSets(sections, sections, sections);
    // The restriction name ends in the site id, "restricted_on_97654", and takes effect for a
    // table that is loaded with that id.
    global->addApiStat("Cash Player", "VPIP", "", "", "VPIP", 50, wxString::Format("restricted_on_%d", site), "");

    wxString error;
    ASSERT_TRUE(manager.addProfile(kProfile, error));
    group("Stats", LayoutManager::SHOW_EVERYONE);
    item("Stats", "VPIP", LayoutManager::ITEM_STAT, "Pop");
    item("Stats", "PFR", LayoutManager::ITEM_STAT, wxString(), LayoutManager::POSITION_BTN);
    group("Hero", LayoutManager::SHOW_HERO_ONLY);
    item("Hero", "PFR", LayoutManager::ITEM_STAT);
    TableManager::table_detail detail = table(2);
    LayoutManager::profile_data data;
    ASSERT_TRUE(manager.loadProfile(site, detail, kProfile, data, 0, error)) << error;
    // Empties the global catalogue again before the remaining checks, because a failing ASSERT
    // returns from the test at once and would skip a later reset.
    global->installSets(Array<StatManager::st_section>(), Array<StatManager::st_section>(),
                        Array<StatManager::st_section>());

    // One query for PFR in Stats and one for PFR in Hero. VPIP adds neither a query nor a column:
    // the four columns are the three leading ones and PFR.
    ASSERT_EQ(2, data.m_queries.getCount());
    const LayoutManager::query_data& query = *data.m_queries[0];
    ASSERT_EQ(4, query.m_columns.getCount());
    EXPECT_EQ("_POS:PFR:BTNA", query.m_columns[3]) << "the positional variant of the button";
    EXPECT_EQ(0, data.m_everyoneGroups[0].m_popupLinks[0].getCount()) << "a forbidden statistic opens no popup";
    ASSERT_TRUE(waitForCommands(2));
    const TableItem::Pointer warning = data.m_everyoneGroups[0].m_groups[1].cast<TableItemGroup>()->getItems()[0];
    // Without this flag the loop would pass silently if no creation command matched the id.
    bool seen = false;
    for (const Command& c : received(TableItem::SUB_CREATE))
        if (c[2] == id(warning))
        {
            seen = true;
            // The warning takes the place of the value: an icon with a tooltip over its 16 by 16
            // area. The line break in the tooltip is sent as %0A, so the command stays on one line
            // of the record.
            EXPECT_EQ("{IMG:Icons/exclamation.png}{TOOLTIP:0,0,16,16:VPIP%0AStat prohibited by Plain Colours}", c[5]);
        }
    EXPECT_TRUE(seen);
    const std::vector<wxString> logged = folders.logged("LayoutManager");
    EXPECT_EQ(2, std::count(logged.begin(), logged.end(), "Removing incompatible stat VPIP from group"))
        << "once per seat";
    EXPECT_EQ(1, std::count(logged.begin(), logged.end(), "Site requires ignoring stat built in color conditions"))
        << "once per build, whatever the number of queries";
}

// Every build asks the catalogue for the same statistics again; what it worked out for the
// earlier builds must not outlive a change of the definitions.
TEST_F(LayoutBuild, ABuildAfterAStatisticOrItsColumnChangesQueriesTheNewDefinitions)
{
    StatManager& stats = *manager.statManager();
    const wxString section = "Cash Player";
    // The sums of constants serve as markers: the number found in a statement tells which
    // definition it was built from.
    stats.addColumn(section, "edited_first", "sum(11)", false, "", "", 3, StatManager::FLAG_TEMPORARY);
    stats.addColumn(section, "edited_second", "sum(33)", false, "", "", 3, StatManager::FLAG_TEMPORARY);
    stats.addStat(section, "Edited", "", "", "Edited", "edited_first", "", "", 50, 0, StatManager::FLAG_TEMPORARY);

    wxString error;
    ASSERT_TRUE(manager.addProfile(kProfile, error));
    group("Stats", LayoutManager::SHOW_EVERYONE);
    item("Stats", "Edited", LayoutManager::ITEM_STAT);
    item("Stats", "VPIP", LayoutManager::ITEM_STAT);
    // The same statistic in a second show type makes more than one query depend on it, so a stale
    // definition in a later query is caught too.
    group("Hero", LayoutManager::SHOW_HERO_ONLY);
    item("Hero", "Edited", LayoutManager::ITEM_STAT);

    // The statement and selected columns of each query of a fresh build.
    auto build = [&] {
        // Table and result are new for each build, but the manager and its catalogue are shared,
        // so whatever the catalogue remembers from earlier builds is put to the test.
        TableManager::table_detail detail = table(3);
        LayoutManager::profile_data data;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a lambda that returns one.
        EXPECT_TRUE(manager.loadProfile(1, detail, kProfile, data, 0, error)) << error;
        std::vector<std::pair<wxString, std::vector<wxString>>> built;
        for (int i = 0; i < data.m_queries.getCount(); ++i)
        {
            StatManager::query_info info;
            // The statement is fetched by report name. Each build registers its reports under the
            // same names, so the text is copied out here before the next build runs.
            stats.buildQuery(section, kKey + "-" + kProfile + wxString::Format("%d", i), true, info, 0);
            std::vector<wxString> selects;
            for (const StatManager::select_info& select : info.selects)
                selects.push_back(select.name);
            built.emplace_back(info.sql, selects);
        }
        return built;
    };
    auto has = [](const std::vector<wxString>& list, const char* name) {
        return std::find(list.begin(), list.end(), wxString(name)) != list.end();
    };

    const auto first = build();
    // Guards the access to first[0] below. The size checks after the later builds do the same for
    // their results.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, build()) << "a second build of the same definitions queries the same";
    EXPECT_TRUE(first[0].first.Contains("sum(11)")) << first[0].first;
    EXPECT_TRUE(has(first[0].second, "edited_first"));

    // Adding a column under an existing name replaces its definition. The statistic is untouched
    // and still refers to "edited_first", so a change has to be noticed through the column alone.
    stats.addColumn(section, "edited_first", "sum(22)", false, "", "", 3, StatManager::FLAG_TEMPORARY);
    const auto column = build();
    ASSERT_EQ(first.size(), column.size());
    EXPECT_TRUE(column[0].first.Contains("sum(22)")) << column[0].first;
    EXPECT_FALSE(column[0].first.Contains("sum(11)")) << column[0].first;

    // Now the statistic itself moves to the other column. "edited_first" remains defined as
    // sum(22), so finding either in a query means that the old statistic was used.
    stats.addStat(section, "Edited", "", "", "Edited", "edited_second", "", "", 50, 0, StatManager::FLAG_TEMPORARY);
    const auto stat = build();
    ASSERT_EQ(first.size(), stat.size());
    // Goes through every query, not just the first, because the hero's group uses the statistic as
    // well.
    for (const auto& query : stat)
    {
        EXPECT_FALSE(has(query.second, "edited_first")) << query.first;
        EXPECT_FALSE(query.first.Contains("sum(22)")) << query.first;
    }
    EXPECT_TRUE(has(stat[0].second, "edited_second"));
    EXPECT_TRUE(stat[0].first.Contains("sum(33)")) << stat[0].first;
}
