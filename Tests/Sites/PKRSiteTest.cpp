// The PKR site's table search and options: the window whose title carries the table's
// "ID#:[number]" as its third piece, the table sizes from the limit text, the seat centres
// and the folder text.
#include <gtest/gtest.h>

#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Sites/PKR/PKRInterface.h"
#include "Sites/PKR/PKROptions.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
// The number is how a test tells afterwards which of several windows was taken.
WindowManager::window_detail window(const std::string& title, uint32_t number)
{
    WindowManager::window_detail w;
    w.window_title = wxString::FromUTF8(title);
    w.window_number = number;
    return w;
}

// The table name ends in the same "ID#:[39445473]" that the window titles carry, which is the key
// locate() looks for. The limit can be changed because the table size is taken from its text.
HandHistoryDatabase::hand_info hand(const std::string& limit = "$2 NL")
{
    HandHistoryDatabase::hand_info h;
    h.table_name = "Top Pair ID#:[39445473]";
    h.table_type = "Cash";
    h.limit = wxString::FromUTF8(limit);
    return h;
}

// GoogleTest builds a new fixture object for each test, so each one writes its options to a fresh
// folder. As a member, m_user exists before SetUp and until after TearDown, and Options is never
// pointed at a folder that is already gone.
class PKRSite : public testing::Test
{
protected:
    void SetUp() override { Options::setUserDirectory(m_user.path()); }
    void TearDown() override { Options::setUserDirectory(wxString()); }
    TestSupport::TempDir m_user;
};
}

// Counted in words with the lone dashes left out, the key is the third piece of "PKR - Table
// ID#:[39445473] - NL" and the fourth of "Lobby - x y ID#:[39445473]". A key in another place is a
// mere candidate, taken when no other window competes. With five pieces a title is passed over
// even though its key is third.
TEST_F(PKRSite, TheThirdPieceOfTheTitleWinsAndTwoCandidatesTakeNone)
{
    struct Row
    {
        const char* what;
        std::vector<std::string> titles;
        uint32_t taken; // 0: none
    };
    const Row rows[] = {
        {"the third piece wins over an earlier candidate",
         {"Lobby - x y ID#:[39445473] - a - b - c", "PKR - Table ID#:[39445473] - NL - $1/$2 - Top Pair"}, 2},
        {"one candidate alone is taken", {"Lobby x y ID#:[39445473] z w"}, 1},
        {"two candidates take none", {"Lobby x y ID#:[39445473] z w", "Other x y ID#:[39445473] z w"}, 0},
        {"five pieces are skipped", {"PKR Table ID#:[39445473] NL Top"}, 0},
        {"another table's key", {"PKR - Table ID#:[1] - NL - $1/$2 - Other"}, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        Array<WindowManager::window_detail> windows;
        // Numbers start at 1 in the order of the titles, which leaves 0 free to mean that no
        // window is taken.
        uint32_t number = 1;
        for (const std::string& title : row.titles)
            windows.add(window(title, number++));
        Array<WindowManager::window_detail> matched;
        Array<TableManager::table_detail> tables;
        PKRInterface::locate(hand(), windows, matched, tables);
        if (row.taken == 0)
        {
            // Without a clear match both lists stay empty. The checks further down read the first
            // element, so the round ends here.
            EXPECT_EQ(matched.getCount(), 0);
            EXPECT_EQ(tables.getCount(), 0);
            continue;
        }
        // Must be an assertion that stops the test, since matched[0] is read next.
        ASSERT_EQ(matched.getCount(), 1);
        EXPECT_EQ(matched[0].window_number, row.taken);
        EXPECT_TRUE(matched[0].keep_on_retitle);
        ASSERT_EQ(tables.getCount(), 1);
        // "$2 NL" names no size, so nine seats are assumed, and "Cash" is the table type of the
        // hand. The nine centre points below follow from the same size.
        EXPECT_EQ(tables[0].layout_names[0], "PKR - 9 max - Default - Cash");
        EXPECT_EQ(tables[0].reference_size, wxSize(1024, 768));
        EXPECT_EQ(tables[0].center_points.getCount(), 9);
    }
}

TEST_F(PKRSite, SizesFromTheLimitTextAndSeatCentres)
{
    // Built once by a lambda so that the list can be const; the rounds below share it and differ
    // in the limit alone.
    const Array<WindowManager::window_detail> windows = [] {
        Array<WindowManager::window_detail> list;
        list.add(window("PKR - Table ID#:[39445473] - NL - $1/$2 - Top Pair", 1));
        return list;
    }();
    // The smallest size named wins: with "(6 max)" and "(2 max)" both present the table has 2
    // seats. Without a size it has 9.
    for (const auto& [limit, size] : std::vector<std::pair<std::string, int>>{
             {"$2 NL (6 max) (2 max)", 2}, {"$2 NL (3 max)", 3}, {"$2 NL (6 max)", 6}, {"$2 NL", 9}})
    {
        Array<WindowManager::window_detail> matched;
        Array<TableManager::table_detail> tables;
        PKRInterface::locate(hand(limit), windows, matched, tables);
        ASSERT_EQ(tables.getCount(), 1) << limit;
        EXPECT_EQ(tables[0].layout_names[0], wxString::Format("PKR - %d max - Default - Cash", size)) << limit;
    }
    EXPECT_EQ(PKROptions::centerPoints(2, "Default")[1], wxPoint(846, 297));
    EXPECT_EQ(PKROptions::centerPoints(4, "Default").getCount(), 0) << "no built-in points for four seats";
    // Points are separated by "|" and their coordinates by a comma, so index 1 is the point 3,4.
    Options::setString(PKROptions::GROUP, "CenterPoints.Default.2", "1,2|3,4");
    EXPECT_EQ(PKROptions::centerPoints(2, "Default")[1], wxPoint(3, 4));
    // One point for two seats does not fit, so the stored 1,2 is dropped altogether and not mixed
    // with the built-in points.
    Options::setString(PKROptions::GROUP, "CenterPoints.Default.2", "1,2");
    EXPECT_EQ(PKROptions::centerPoints(2, "Default")[0], wxPoint(169, 301)) << "a wrong count gives the built-in points";
}

TEST_F(PKRSite, FolderTextAndPreferredSeat)
{
    // Has to come first, while no folder is stored: the default is the documents path with
    // "Documents" replaced, so /home/a/Documents would become /home/a/pkr/handhistory.
    EXPECT_EQ(PKROptions::handHistoryDirectory(),
              wxReplace(Options::getUserDocumentsDirectory(), "Documents", "pkr/handhistory"));
    Options::setString(PKROptions::GROUP, "HandHistoryDirectory", "-");
    EXPECT_EQ(PKROptions::handHistoryDirectory(), "");
    // A separator after the dash must not turn it into a folder name.
    Options::setString(PKROptions::GROUP, "HandHistoryDirectory", "-;");
    EXPECT_EQ(PKROptions::handHistoryDirectory(), "");
    Options::setString(PKROptions::GROUP, "HandHistoryDirectory", "/a;/b");
    EXPECT_EQ(PKROptions::handHistoryDirectory(), "/a;/b");

    // The form with two arguments stores the seat under the table size, here as "Preferred.10".
    PKROptions::preferredSeat(10, 4);
    EXPECT_EQ(Options::getString(PKROptions::GROUP, "Preferred.10", ""), "4");
    Array<WindowManager::window_detail> windows;
    windows.add(window("PKR - Table ID#:[39445473] - NL - $1/$2 - Top Pair", 1));
    Array<WindowManager::window_detail> matched;
    Array<TableManager::table_detail> tables;
    PKRInterface::locate(hand(), windows, matched, tables);
    ASSERT_EQ(tables.getCount(), 1);
    // By its limit text this table has nine seats, yet it gets the seat stored for size 10.
    EXPECT_EQ(tables[0].preferred_seat, 4);
    // Storing 0 takes the choice back, and the form with one argument then reads 0.
    PKROptions::preferredSeat(10, 0);
    EXPECT_EQ(PKROptions::preferredSeat(10), 0);
}
