// The HUD item table and the item commands, one table of cases per rule: which create
// codes make items, how the table grows, what the sub-commands change and refuse, popups,
// item lists, hand information, the system font and the slow-command line.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "HudAppTestSupport.h"
#include "HudApp/Items/TableItemHud.h"
#include "HudApp/Items/TableItemHudText.h"

using HudAppTest::item;
using HudAppTest::LogWatch;

namespace
{
// Starts a fresh item table for each test and shuts it down afterwards, so no items carry over and
// the tests can count on the starting size of 262144 slots. run() passes a command straight to the
// table, without a pipe or an overlay.
class TableItemHudTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HudAppTest::logPath();
        TableItemHud::startup();
    }
    void TearDown() override { TableItemHud::shutdown(); }

    static void run(const HudCommand& command) { TableItemHud::command(command); }
    static void createText(uint32_t id) { run(HudAppTest::createText(id, "12")); }
};

HudCommand create(uint32_t id, uint8_t code)
{
    HudCommand command = item(44, id);
    // The item code goes out as a single byte after the item id.
    command.push(static_cast<unsigned char>(code));
    return command;
}
}

TEST_F(TableItemHudTest, CreateCodesMakeTheirKindsAndOtherCodesEmptyTheSlot)
{
    struct Row
    {
        uint8_t code;
        bool makes;
        uint32_t type;
        uint32_t flags;
        const char* name;
    };
    // Where an item is made, its type equals the code that was sent. The refused codes are the
    // gaps 1, 3 and 9, the first one past the end, 11, and a far one, 200.
    const Row rows[] = {
        {2, true, 2, 3, "Cards"},      {4, true, 4, 0, ""},          {5, true, 5, 4, ""},
        {6, true, 6, 0, "NewLine"},    {7, true, 7, 0, "HorzLine"},  {8, true, 8, 4, "NoteEditor"},
        {10, true, 10, 3, ""},         {1, false, 0, 0, ""},         {3, false, 0, 0, ""},
        {9, false, 0, 0, ""},          {11, false, 0, 0, ""},        {200, false, 0, 0, ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(static_cast<int>(row.code));
        // Starting from a filled slot tells "emptied" from "left alone": after a refused code the
        // old text item must be gone as well.
        createText(7); // a slot that holds an item before
        const LogWatch log;
        run(create(7, row.code));
        const TableItemHud::Pointer made = TableItemHud::getItem(7);
        EXPECT_EQ(row.makes, !made.isNull());
        EXPECT_EQ(!row.makes, log.contains("TableItemHud", "Created a NULL item"));
        // For code 4 only the creation is checked, so the type, flags and name in its row are not
        // compared.
        if (made && row.code != 4)
        {
            EXPECT_EQ(row.type, made->getType());
            EXPECT_EQ(row.flags, made->getFlags());
            EXPECT_EQ(wxString(row.name), made->getName());
        }
    }
}

TEST_F(TableItemHudTest, TheTableDoublesUntilTheIdFitsAndRefusesIdsPastTheCap)
{
    ASSERT_EQ(262144u, TableItemHud::getItemSlots());
    const LogWatch log;
    // Id 600000 needs two doublings: 262144 to 524288, still too small, then to 1048576. The log
    // has one line with the final size, not one per step.
    createText(600000);
    EXPECT_EQ(1048576u, TableItemHud::getItemSlots());
    EXPECT_FALSE(TableItemHud::getItem(600000).isNull());
    const std::vector<wxString> lines = log.lines("TableItemHud");
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), wxString("(Info) Resized Items: 1048576")));

    // An id the main program never hands out would make the table gigabytes large.
    const LogWatch refused;
    // The cap itself is already refused, so the highest id that can be used is maxItemId - 1. A
    // refusal leaves the table size as it was and is logged.
    createText(TableItemHud::maxItemId);
    EXPECT_EQ(1048576u, TableItemHud::getItemSlots());
    EXPECT_TRUE(TableItemHud::getItem(TableItemHud::maxItemId).isNull());
    EXPECT_FALSE(refused.lines("TableItemHud").empty());
}

TEST_F(TableItemHudTest, SubCommandsOnMissingItemsChangeNothing)
{
    // Only a create may grow the table. A delete for an id past the end has to leave the 262144
    // slots as they are.
    run(item(45, 5000000)); // delete beyond the table
    EXPECT_EQ(262144u, TableItemHud::getItemSlots());
    // Id 3 lies inside the table but holds nothing, the other way for an item to be missing. The
    // position must not bring one into being.
    HudCommand position = item(46, 3);
    position.push(0.5);
    position.push(0.5);
    run(position); // an empty slot
    EXPECT_TRUE(TableItemHud::getItem(3).isNull());
}

TEST_F(TableItemHudTest, PositionsAreClampedAndNotANumberGoesToTheLowEdge)
{
    struct Row
    {
        double x, y, expectX, expectY;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Both axes are limited to -1.25 to 1.25, each by itself: 2.0 becomes 1.25, while the 0.25
    // beside the not-a-number stays. The expected values have exact binary forms, so they can be
    // compared without a tolerance.
    const Row rows[] = {
        {2.0, -7.5, 1.25, -1.25}, {nan, 0.25, -1.25, 0.25}, {0.5, -0.5, 0.5, -0.5}, {-1.3, 1.3, -1.25, 1.25},
    };
    createText(1);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.x << "," << row.y);
        HudCommand position = item(46, 1);
        position.push(row.x);
        position.push(row.y);
        run(position);
        EXPECT_EQ(row.expectX, TableItemHud::getItem(1)->getPosition().x);
        EXPECT_EQ(row.expectY, TableItemHud::getItem(1)->getPosition().y);
    }
}

TEST_F(TableItemHudTest, DeleteDropsOnlyTheTablesReference)
{
    createText(9);
    // A second counted reference, standing in for an overlay's, taken before the delete.
    const TableItemHud::Pointer held = TableItemHud::getItem(9);
    run(item(45, 9));
    EXPECT_TRUE(TableItemHud::getItem(9).isNull());
    ASSERT_FALSE(held.isNull());
    EXPECT_EQ(9u, held->getId()); // an overlay that still shows it keeps it alive
}

TEST_F(TableItemHudTest, PopupGroupsOfferTheEntryAtThePopupIndex)
{
    for (uint32_t id : {1u, 10u, 11u, 12u})
        createText(id);
    // Sub-command 48 adds item 10 as a popup by itself and leaves the index at 0. Sub-command 49
    // adds a counted group, here 11 and 12, and leaves it at -1.
    HudCommand addPopup = item(48, 1);
    addPopup.push(10u);
    run(addPopup);
    EXPECT_EQ(0, TableItemHud::getItem(1)->getPopupIndex());
    HudCommand addGroup = item(49, 1);
    addGroup.push(2);
    addGroup.push(11u);
    addGroup.push(12u);
    run(addGroup);
    EXPECT_EQ(-1, TableItemHud::getItem(1)->getPopupIndex());

    struct Row
    {
        int index;
        std::vector<uint32_t> offered;
    };
    // Each group offers its entry at the index, if it has one. Index 1 gives 12 alone, as 10 has
    // no second entry; 0 gives the first entries 10 and 11, and -1 acts the same; 5 is past both
    // groups and gives nothing.
    const Row rows[] = {{1, {12}}, {-1, {10, 11}}, {0, {10, 11}}, {5, {}}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.index);
        HudCommand index = item(50, 1);
        index.push(row.index);
        run(index);
        const TableItemHud::List popups = TableItemHud::getItem(1)->getPopups(wxPoint());
        std::vector<uint32_t> ids;
        for (const TableItemHud::Pointer& popup : popups)
            ids.push_back(popup->getId());
        EXPECT_EQ(row.offered, ids);
    }
}

TEST_F(TableItemHudTest, ItemListsThatRunShortLeaveTheListAlone)
{
    createText(4);
    TableItemHud::List list;
    list.add(TableItemHud::getItem(4));

    HudCommand shortList(HUD_CMD_ITEM);
    // The count promises three ids but two follow. The list must keep its one entry and not end up
    // half filled.
    shortList.push(3);
    shortList.push(4u);
    shortList.push(5u);
    EXPECT_EQ(-1, TableItemHud::parseItems(list, shortList, 0));
    EXPECT_EQ(1, list.getCount());

    HudCommand full(HUD_CMD_ITEM);
    // A byte ahead of the count, so that parsing starts at parameter 1. The result 4 is the index
    // after the last id: count at 1, ids at 2 and 3.
    full.push(static_cast<unsigned char>(0));
    full.push(2);
    full.push(4u);
    full.push(9000000u); // beyond the table: an empty entry
    EXPECT_EQ(4, TableItemHud::parseItems(list, full, 1));
    // Two entries, not three: a successful parse replaces the former contents. An unknown id keeps
    // its place as a null pointer, so users of the list must check each entry.
    ASSERT_EQ(2, list.getCount());
    EXPECT_EQ(4u, list[0]->getId());
    EXPECT_TRUE(list[1].isNull());
}

TEST_F(TableItemHudTest, HandInformationKeepsTheLastLinesPerHand)
{
    // The count is passed apart from the lines so that the two can disagree, as for hand 78, where
    // a line follows a count of 0 and is not stored.
    const auto update = [](uint32_t hand, std::vector<wxString> lines, int count) {
        HudCommand command(HUD_CMD_UPDATE_HAND);
        command.push(static_cast<unsigned int>(hand));
        command.push(count);
        for (const wxString& line : lines)
            command.push(line);
        TableItemHud::cmdUpdateHand(command);
    };
    update(77, {"first", "second"}, 2);
    update(77, {"third"}, 1);
    update(78, {"ignored"}, 0);
    Array<wxString> lines = TableItemHud::getHandInfo(77);
    ASSERT_EQ(1, lines.getCount());
    EXPECT_EQ("third", lines[0]);
    EXPECT_EQ(0, TableItemHud::getHandInfo(78).getCount());

    HudCommand remove(HUD_CMD_DELETE_HAND);
    remove.push(12345u);
    TableItemHud::cmdDeleteHand(remove); // unknown: nothing
    // A new command is needed, because a further push would leave 12345 as the first parameter.
    remove = HudCommand(HUD_CMD_DELETE_HAND);
    remove.push(77u);
    TableItemHud::cmdDeleteHand(remove);
    EXPECT_EQ(0, TableItemHud::getHandInfo(77).getCount());
}

TEST(TableItemHudFont, SystemFontSizeIsScaleTimesTenNeverBelowFive)
{
    // The product is cut off, not rounded: 1.55 gives 15 and not 16. At 0.3 it would be 3, which
    // is raised to the minimum of 5.
    const std::pair<double, int> rows[] = {{0.55, 5}, {0.3, 5}, {0.6, 6}, {1.0, 10}, {1.55, 15}};
    for (const auto& [scale, size] : rows)
    {
        SCOPED_TRACE(scale);
        EXPECT_EQ(size, prv::systemFontSize(scale));
    }
}

TEST_F(TableItemHudTest, OnlyCommandsOverTenMillisecondsAreLogged)
{
    createText(2);
    for (const double took : {0.015, 0.005})
    {
        SCOPED_TRACE(took);
        double now = 100.0;
        // Each reading returns the current time and then moves it on by took, so two readings in a
        // row differ by exactly one step. The function refers to local variables, so the previous
        // clock must be back before they go out of scope.
        const TableItemHud::Clock previous = TableItemHud::setClock([&] {
            const double reading = now;
            now += took;
            return reading;
        });
        const LogWatch log;
        HudCommand tip = item(52, 2);
        tip.push(wxString("tip"));
        run(tip);
        TableItemHud::setClock(previous);
        const std::vector<wxString> lines = log.lines("TableItemHud");
        if (took > 0.01)
        {
            ASSERT_EQ(1u, lines.size());
            // Only the start of the line is compared, since 100.015 - 100.0 is not exactly 0.015
            // in floating point and the later digits may differ.
            EXPECT_TRUE(lines[0].StartsWith("HIGH Command: 52 Time: 15ms (0.0150")) << lines[0];
        }
        else
            EXPECT_TRUE(lines.empty());
        // The tooltip is set in both cases: being slow affects the log, not the command.
        EXPECT_EQ("tip", TableItemHud::getItem(2)->getOwnToolTip());
    }
}
