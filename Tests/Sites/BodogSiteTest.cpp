// The Bodog site as the program registers it: the table-window finder of the HUD over
// window lists made up in memory and over real titled X11 windows, and the seat centre
// points of its options.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/init.h>

#include "Core/Settings/Options.h"
#include "Sites/Bodog/BodogInterface.h"
#include "Sites/Bodog/BodogOptions.h"
#include "Sites/ProgramSites.h"
#include "Support/LoggedUserFolder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"
#include "Support/TitledWindowsKit.h"
#include "Support/TitledWindowsProcess.h"

namespace
{
std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

// Joins the points as x,y pairs with | between them, the form in which the CenterPoints settings
// are stored, so one literal can serve as setting and as expected result. An empty list gives an
// empty string, which is what the rows without points compare with.
std::string points(const Array<wxPoint>& list)
{
    std::string text;
    for (const wxPoint& point : list)
        text += (text.empty() ? "" : "|") + std::to_string(point.x) + "," + std::to_string(point.y);
    return text;
}

// An empty tourney number makes a cash hand, any other text a tournament hand; the treat-as offers
// checked further down hang on that difference.
HandHistoryDatabase::hand_info hand(const std::string& table, const std::string& limit, int maxSeats,
                                    const std::string& tourney = std::string())
{
    HandHistoryDatabase::hand_info h;
    h.site_id = BodogInterface::SITE_ID;
    h.table_name = wxString::FromUTF8(table);
    h.table_type = tourney.empty() ? "Cash" : "Tournament";
    h.game = "Holdem";
    h.limit = wxString::FromUTF8(limit);
    h.max_seats = maxSeats;
    h.tourney_number = wxString::FromUTF8(tourney);
    return h;
}

// The built-in points the tests expect for six, nine and ten seats, one pair for each seat. They
// run clockwise round the table, with y growing downwards.
const char* const kSix = "305,83|742,144|741,362|306,426|48,363|47,142";
const char* const kNine = "552,83|749,125|749,266|678,411|325,426|110,408|40,267|41,125|236,84";
const char* const kTen = "353,72|599,78|748,108|747,265|748,382|395,362|42,379|43,264|41,108|190,77";

class BodogTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // gtest builds a new fixture object for each test, so each test gets a user folder of its
        // own, made before the sites are registered. Registration runs again before each test and
        // so has to bear being repeated within one process.
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        ProgramSites::registerAll();
    }
    void TearDown() override { m_user.reset(); }
    static SiteInterface& site()
    {
        SiteInterface* found = SiteTestKit::registeredSite(BodogInterface::SITE_ID);
        EXPECT_NE(found, nullptr);
        return *found;
    }

    // Held by pointer so that the folder is made in SetUp and given up in TearDown, not with the
    // fixture object itself.
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
};
}

TEST_F(BodogTables, NamesNoHeroAndIsLeftOutOfAutomaticImportLists)
{
    EXPECT_EQ(utf8(site().getSiteName()), "Bodog");
    EXPECT_EQ(utf8(site().getActiveHero()), "");
    EXPECT_FALSE(site().supportsAutoImport());
}

// Which window a hand's table takes: the whole name or, for a name holding ", ", the part
// after it, whichever window comes first.
TEST_F(BodogTables, FinderMatchesTheWholeOrTheSecondName)
{
    // The titles stand in the order in which the finder sees them. The two "Play 12, Bergen" rows
    // hold the order rule: with "Bergen - NL" at index 1 and the whole name at index 2, index 1 is
    // taken, so a later whole-name match does not win over an earlier second-name match.
    const struct
    {
        const char* what;
        const char* table;
        std::vector<std::string> titles;
        int expected; // index into titles; -1 for no window
    } rows[] = {
        {"whole name", "Oslo", {"Lobby", "Oslo - $0.25/$0.50", "Oslo - again"}, 1},
        {"second name listed first", "Play 12, Bergen", {"Lobby", "Bergen - NL", "Play 12, Bergen"}, 1},
        {"whole name listed first", "Play 12, Bergen", {"Play 12, Bergen - NL", "Bergen"}, 0},
        {"only the beginning counts", "Oslo", {"Lobby - Oslo", "Table Oslo"}, -1},
        {"a name without a comma has no second name", "Play 12 Bergen", {"Bergen"}, -1},
        {"the comma must have a blank", "Play 12,Bergen", {"Bergen"}, -1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        Array<WindowManager::window_detail> windows = TestSupport::syntheticWindows(row.titles);
        Array<WindowManager::window_detail> matched;
        Array<TableManager::table_detail> tables;
        // The finder answers through its arguments: the taken window goes into matched, its record
        // into tables, and the entry in the caller's own window list is marked as assigned.
        site().locateTableWindow(hand(row.table, "$0.25/$0.50 NL", 9), windows, matched, tables);
        if (row.expected < 0)
        {
            // A miss must leave both output lists empty, not just the window list.
            EXPECT_EQ(matched.getCount(), 0);
            EXPECT_EQ(tables.getCount(), 0);
            continue;
        }
        // Exactly one, because the search has to end with the first match: in the first row "Oslo
        // - again" begins with the name too and must not be added. The check also guards the index
        // below.
        ASSERT_EQ(matched.getCount(), 1);
        EXPECT_EQ(matched[0].window_number, windows[row.expected].window_number);
        EXPECT_TRUE(windows[row.expected].assigned);
        ASSERT_EQ(tables.getCount(), 1);
        EXPECT_EQ(utf8(tables[0].window_title), row.titles[row.expected]);
    }
}

// The table record: size from the limit's seat suffix or the parser's seat count, the
// preferred seat, the points and layout of that size, and the treat-as offers of
// tournament tables only.
TEST_F(BodogTables, FinderFillsTheTableRecord)
{
    // In the suffix row "(6 max)" stands against a parser count of 9, and size, preferred seat,
    // points and layout all follow the 6. The four-seat row shows that a size without built-in
    // points still gets a record with a preferred seat and a layout name.
    const struct
    {
        const char* what;
        const char* limit;
        int maxSeats;
        const char* tourney;
        int seats;
        int preferred;
        const char* points;
        const char* layout;
    } rows[] = {
        {"six-seat cash", "$0.25/$0.50 NL (6 max)", 6, "", 6, 4, kSix, "Bodog - 6 max - Cash"},
        {"nine seats from the parser", "$0.25/$0.50 NL", 9, "", 9, 5, kNine, "Bodog - 9 max - Cash"},
        {"ten seats from the parser", "$0.25/$0.50 NL", 10, "", 10, 5, kTen, "Bodog - 10 max - Cash"},
        {"heads-up", "$1/$2 PL (2 max)", 2, "", 2, 5, "40,256|750,256", "Bodog - 2 max - Cash"},
        {"four seats have no built-in points", "$1/$2 NL (4 max)", 4, "", 4, 5, "", "Bodog - 4 max - Cash"},
        {"the suffix wins over the seat count", "T100/T200 NL (6 max)", 9, "12345", 6, 4, kSix,
         "Bodog - 6 max - Tournament"},
        {"nine-seat tournament", "T100/T200 NL", 9, "12345", 9, 5, kNine, "Bodog - 9 max - Tournament"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The single title begins with the table name, so each row finds its window and only the
        // contents of the record differ.
        Array<WindowManager::window_detail> windows = TestSupport::syntheticWindows({"Oslo - table"});
        Array<WindowManager::window_detail> matched;
        Array<TableManager::table_detail> tables;
        site().locateTableWindow(hand("Oslo", row.limit, row.maxSeats, row.tourney), windows, matched, tables);
        ASSERT_EQ(tables.getCount(), 1);
        const TableManager::table_detail& table = tables[0];
        EXPECT_EQ(table.max_seats, row.seats);
        EXPECT_EQ(table.preferred_seat, row.preferred);
        EXPECT_EQ(points(table.center_points), row.points);
        ASSERT_EQ(table.layout_names.getCount(), 1);
        EXPECT_EQ(utf8(table.layout_names[0]), row.layout);
        EXPECT_EQ(table.reference_size, wxSize(794, 570));
        // The limit is passed on whole, seat suffix included, although the size has already been
        // read from it.
        EXPECT_EQ(utf8(table.limit), row.limit);
        EXPECT_EQ(utf8(table.game), "Holdem");
        // An empty C string starts with its terminator, so a first character other than zero means
        // a tourney number was given.
        const bool tournament = *row.tourney != 0;
        // All nine bits are checked, not only the three offered ones, so that a stray offer fails
        // as well; for a cash row each of them must be off.
        for (int bit = 0; bit < 9; ++bit)
        {
            // Treat as 10, 9 and 6 max.
            const bool offered = bit == 0 || bit == 1 || bit == 4;
            EXPECT_EQ(table.option_bits[bit], tournament && offered) << "bit " << bit;
        }
    }
}

// The steps build on each other: the built-in points are read before anything is stored for six
// seats, and the four-seat value stored midway is what the finder has to deliver at the end.
TEST_F(BodogTables, CenterPointsFromTheSettings)
{
    EXPECT_EQ(points(BodogOptions::centerPoints(6)), kSix);
    Options::setString(BodogInterface::GROUP, "CenterPoints.6", "1,1|2,2|3,3|4,4|5,5");
    EXPECT_EQ(points(BodogOptions::centerPoints(6)), kSix) << "five pairs for six seats are replaced";
    // Split at |, this gives seven pieces, one of them empty. Dropping that one leaves six, which
    // fits six seats, so the list is kept and not replaced by the built-in one. "44" has no comma
    // and becomes 0,0; in "6,x" only the y part fails to read as a number and becomes 0.
    Options::setString(BodogInterface::GROUP, "CenterPoints.6", "1,1|2,2||3,3|44|5,5|6,x");
    EXPECT_EQ(points(BodogOptions::centerPoints(6)), "1,1|2,2|3,3|0,0|5,5|6,0")
        << "empty pieces are dropped; a pair without a comma is (0, 0)";
    // A list of the wrong length is replaced only where built-in points exist. Four seats have
    // none, so the three stored pairs stand.
    Options::setString(BodogInterface::GROUP, "CenterPoints.4", "1,1|2,2|3,3");
    EXPECT_EQ(points(BodogOptions::centerPoints(4)), "1,1|2,2|3,3") << "no built-in points for four seats";
    EXPECT_EQ(points(BodogOptions::centerPoints(5)), "");
    Options::setString(BodogInterface::GROUP, "CenterPoints.9", "9,9|8,8|7,7|6,6|5,5|4,4|3,3|2,2|1,1");
    EXPECT_EQ(points(BodogOptions::centerPoints(9)), "9,9|8,8|7,7|6,6|5,5|4,4|3,3|2,2|1,1");

    // The finder hands the HUD what is stored.
    Array<WindowManager::window_detail> windows = TestSupport::syntheticWindows({"Oslo"});
    Array<WindowManager::window_detail> matched;
    Array<TableManager::table_detail> tables;
    site().locateTableWindow(hand("Oslo", "$1/$2 NL (4 max)", 4), windows, matched, tables);
    ASSERT_EQ(tables.getCount(), 1);
    EXPECT_EQ(points(tables[0].center_points), "1,1|2,2|3,3");
}

namespace
{
class GuiBodogWindows : public BodogTables
{
protected:
    // As a member it is constructed before SetUp and destroyed after TearDown, so wxWidgets stays
    // initialised while the user folder is made, used and given up.
    wxInitializer m_toolkit;
};
}

// The finder over the system's list of real titled windows.
TEST_F(GuiBodogWindows, TableFoundAmongTheListedWindows)
{
    // Two of the three windows begin with a name that the hand's table answers to, the second part
    // "Bergen" or the whole name; the lobby must be passed over.
    TestSupport::TitledWindowsProcess client({"=794x570=BodogTable|Lobby", "=794x570=BodogTable|Bergen - $1/$2 NL",
                                              "=794x570=BodogTable|Play 12, Bergen - $1/$2 NL"});
    ASSERT_TRUE(client.ready());
    Array<WindowManager::window_detail> windows = TestSupport::listedWindows(client.ids());
    ASSERT_EQ(windows.getCount(), 3) << ::testing::PrintToString(TestSupport::titlesOf(windows));
    Array<WindowManager::window_detail> matched;
    Array<TableManager::table_detail> tables;
    site().locateTableWindow(hand("Play 12, Bergen", "T100/T200 NL (6 max)", 6, "777"), windows, matched, tables);
    ASSERT_EQ(matched.getCount(), 1);
    ASSERT_EQ(tables.getCount(), 1);
    // The system lists the windows in its own order: the first listed one that begins with
    // either name is taken.
    const std::vector<std::string> titles = TestSupport::titlesOf(windows);
    size_t first = 0;
    // rfind with position 0 can match only at the very start, so this tests for a prefix. The loop
    // works out the expected window from the listed order by the finder's own rule.
    while (first < titles.size() && titles[first].rfind("Bergen", 0) != 0 && titles[first].rfind("Play 12, Bergen", 0) != 0)
        ++first;
    // Guards the indexing below, should no listed title begin with either name.
    ASSERT_LT(first, titles.size());
    EXPECT_EQ(matched[0].window_number, windows[first].window_number);
    EXPECT_EQ(utf8(tables[0].window_title), titles[first]);
    EXPECT_EQ(tables[0].preferred_seat, 4);
    EXPECT_EQ(utf8(tables[0].layout_names[0]), "Bodog - 6 max - Tournament");
    EXPECT_TRUE(tables[0].option_bits[0] && tables[0].option_bits[1] && tables[0].option_bits[4]);
}
