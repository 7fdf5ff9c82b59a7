// The MicroGaming site as the program registers it: identity, options with settings of the
// test's own, the table-window finder on synthetic window lists, the auto-importer's
// feeders and messages, and the setup pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/filename.h>

#include "Core/Settings/Options.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/MicroGaming/MicroGamingHandHistory.h"
#include "Sites/MicroGaming/MicroGamingHandHistoryFeeder.h"
#include "Sites/MicroGaming/MicroGamingInterface.h"
#include "Sites/MicroGaming/MicroGamingOptions.h"
#include "Support/LoggedUserFolder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
// The fixture gives every test a settings folder of its own, so options stored by one test do not
// reach the next. Settings are written either through the typed calls of MicroGamingOptions or as
// raw text with set(), and their effect is then read back through the registered site that site()
// looks up. The window tests build their input with hand() and window() and pass it through
// locate(), which returns both output lists of the finder together. The importer and setup tests
// use the same options, so paths or seats stored there must show up in the site's objects and the
// other way round.
class MicroGamingSite : public testing::Test
{
protected:
    void SetUp() override { Options::setUserDirectory(m_user.path()); }
    // TearDown runs before the fixture's members are destroyed, so Options lets go of the folder
    // while m_user still exists.
    void TearDown() override { Options::setUserDirectory(wxString()); }

    // The cast gives null when the registered site is of another type, which Identity asserts
    // against before it uses the pointer.
    MicroGamingInterface* site()
    {
        return dynamic_cast<MicroGamingInterface*>(SiteTestKit::registeredSite(MicroGamingInterface::SITE_ID));
    }
    void set(const wxString& key, const wxString& value) { Options::setString(MicroGamingOptions::GROUP, key, value); }

    TestSupport::TempDir m_user;
};

// The defaults describe a cash hand whose limit names no table size. Tournament cases pass their
// own limit, because a text such as "(6 max)" in it decides the number of seats.
HandHistoryDatabase::hand_info hand(const wxString& table, const wxString& type = "Cash",
                                    const wxString& limit = "$0.10 NL", const wxString& tourney = "")
{
    HandHistoryDatabase::hand_info info;
    info.table_name = table;
    info.table_type = type;
    info.game = "Holdem";
    info.limit = limit;
    info.tourney_number = tourney;
    return info;
}

// The size matters as well as the title: the finder derives the table's reference size from it.
WindowManager::window_detail window(uint32_t number, const wxString& title, int width = 800, int height = 600)
{
    WindowManager::window_detail w;
    w.window_number = number;
    w.window_title = title;
    w.width = width;
    w.height = height;
    return w;
}

// The two lists the finder fills: the windows it accepted and the table descriptions it made for
// them.
struct Found
{
    Array<WindowManager::window_detail> matched;
    Array<TableManager::table_detail> tables;
};

// Takes a std::vector so that a test can write its window list in braces, and copies it into the
// Array type the finder expects.
Found locate(SiteInterface* site, const HandHistoryDatabase::hand_info& info,
             const std::vector<WindowManager::window_detail>& list)
{
    Array<WindowManager::window_detail> windows;
    for (const auto& w : list)
        windows.add(w);
    Found f;
    site->locateTableWindow(info, windows, f.matched, f.tables);
    return f;
}
}

TEST_F(MicroGamingSite, Identity)
{
    MicroGamingInterface* mpn = site();
    ASSERT_NE(mpn, nullptr);
    EXPECT_EQ(mpn->getSiteAbbr(), "PNL");
    EXPECT_EQ(mpn->getSiteName(), "MicroGaming");
    EXPECT_EQ(mpn->getSiteDisplayName(), "MicroGaming (MPN)");
    EXPECT_FALSE(mpn->supportsAutoImport());
    EXPECT_FALSE(mpn->hasUniqueTourneyIds());
    EXPECT_EQ(mpn->getExportEncoding(), 1);
    EXPECT_TRUE(mpn->allowAutoTreatAs(false) && mpn->allowAutoTreatAs(true));
    EXPECT_EQ(mpn->getConfiguration(nullptr), nullptr);
    // The returned holder is a temporary that lives until the end of the statement, so the raw
    // pointer is used for the cast and not kept.
    EXPECT_TRUE(dynamic_cast<MicroGamingHandHistory*>(mpn->getHandHistory().get()));
    EXPECT_TRUE(dynamic_cast<MicroGamingHandHistoryFeeder*>(mpn->getHandHistoryFeeder().get()));
    Array<int> ids, values1, values2;
    Array<wxString> names;
    // One call fills four parallel arrays; index 0 in each belongs to the same entry.
    mpn->getSelectionSites(ids, names, values1, values2);
    ASSERT_EQ(ids.getCount(), 1);
    EXPECT_EQ(ids[0], 64);
    EXPECT_EQ(names[0], "MicroGaming");
    EXPECT_EQ(values1[0], -1);
    EXPECT_EQ(values2[0], 1100);
}

TEST_F(MicroGamingSite, OptionsAndTheirDefaults)
{
    EXPECT_EQ(MicroGamingOptions::preferredSeat(6), 3) << "built in";
    EXPECT_EQ(MicroGamingOptions::preferredSeat(2), 1);
    EXPECT_EQ(MicroGamingOptions::preferredSeat(7), 0);
    // With two arguments the call stores a seat, with one it reads: 6 seats go from the built-in 3
    // to 5.
    MicroGamingOptions::preferredSeat(6, 5);
    EXPECT_EQ(MicroGamingOptions::preferredSeat(6), 5);
    // The switch outranks the stored seat 5, which reads as 0 while rotation is off. It is turned
    // on again for the rest of the test.
    Options::setBoolean(MicroGamingOptions::GROUP, "SeatRotation", false);
    EXPECT_EQ(MicroGamingOptions::preferredSeat(6), 0) << "no rotation, no preferred seat";
    Options::setBoolean(MicroGamingOptions::GROUP, "SeatRotation", true);

    set("CenterPoints.6", "1,2|3,4");
    // A stored list counts only if it has one point per seat; otherwise the built-in points are
    // used in full, not mixed with the stored ones.
    Array<wxPoint> points = MicroGamingOptions::centerPoints(6);
    ASSERT_EQ(points.getCount(), 6) << "two points for six seats: the built-in ones";
    EXPECT_EQ(points[0], wxPoint(712, 92));
    EXPECT_EQ(MicroGamingOptions::centerPoints(4).getCount(), 0);
    set("CenterPoints.2", "5,6|bad");
    // Two pieces for two seats pass the count check, so the list is kept and only the unreadable
    // piece becomes (0, 0).
    points = MicroGamingOptions::centerPoints(2);
    ASSERT_EQ(points.getCount(), 2);
    EXPECT_EQ(points[0], wxPoint(5, 6));
    EXPECT_EQ(points[1], wxPoint(0, 0)) << "a piece without a comma";

    // "-" is what storing an empty list writes, as checked below, so it must read back as no paths
    // and not as a file of that name.
    for (const char* none : {"-", "-;", ""})
    {
        set("HandHistoryDatabases", none);
        EXPECT_EQ(MicroGamingOptions::handHistoryDatabases().getCount(), 0) << none;
        EXPECT_FALSE(site()->autoStartSuggestion()) << none;
    }
    Array<wxString> paths;
    paths.add("/a/HH.dat");
    paths.add("/b/HH.dat");
    // Each path is written with a closing ";", the last one included.
    MicroGamingOptions::handHistoryDatabases(paths);
    EXPECT_EQ(Options::getString(MicroGamingOptions::GROUP, "HandHistoryDatabases", ""), "/a/HH.dat;/b/HH.dat;");
    EXPECT_TRUE(site()->autoStartSuggestion());
    MicroGamingOptions::handHistoryDatabases(Array<wxString>());
    EXPECT_EQ(Options::getString(MicroGamingOptions::GROUP, "HandHistoryDatabases", ""), "-");
    EXPECT_EQ(MicroGamingOptions::raiseMethod(), 0);
}

TEST_F(MicroGamingSite, TableWindowFinder)
{
    // Cash: " Paris [" anywhere in the title; "Paris2 [" is another table.
    Found f = locate(site(), hand("Paris"), {window(1, "MPN Paris2 [x]"), window(2, "MPN Paris [NL]")});
    ASSERT_EQ(f.tables.getCount(), 1);
    // Window 1 is passed over because "Paris" is followed there by "2" and not by " [".
    EXPECT_EQ(f.matched[0].window_number, 2u);
    const TableManager::table_detail& t = f.tables[0];
    ASSERT_EQ(t.layout_names.getCount(), 1);
    EXPECT_EQ(t.layout_names[0], "MicroGaming - 9 max - Cash");
    EXPECT_EQ(t.reference_size, wxSize(1069, 632)) << "800 by 600";
    // Neither the limit nor the title names a size here, and the cash table is taken as 9 seats; a
    // tournament in the same position gets 10, as checked further down.
    EXPECT_EQ(t.max_seats, 9);
    EXPECT_EQ(t.preferred_seat, 5);
    EXPECT_EQ(t.center_points.getCount(), 9);
    EXPECT_TRUE(t.option_bits[2] && t.option_bits[4] && t.option_bits[5]);
    EXPECT_FALSE(t.option_bits[0] || t.option_bits[1] || t.option_bits[3]);
    EXPECT_FALSE(t.overlay_bit0);
    EXPECT_TRUE(t.hero_name.empty());

    // An anonymous table loses its number; the HUD then lets the user choose.
    f = locate(site(), hand("Anonymous Table (123)"), {window(3, "x Anonymous Table [y]", 600, 650)});
    ASSERT_EQ(f.tables.getCount(), 1);
    EXPECT_EQ(f.tables[0].reference_size, wxSize(802, 632));
    EXPECT_TRUE(site()->verifyTableWindow(hand("Anonymous Table (123)")));
    EXPECT_FALSE(site()->verifyTableWindow(hand("Paris")));

    // Tournaments: the table key and the number, both in the title; sizes from the limit.
    const auto tourney = hand("Main Event Table 7", "Tournament", "100/200 NL (6 max)", "555");
    // The title repeats the table name in full but lacks the number 555, so it is no match.
    EXPECT_EQ(locate(site(), tourney, {window(4, "Main Event Table 7")}).tables.getCount(), 0);
    // Here the number stands between the event and "Table 7", so the whole table name is not in
    // the title; the key and the number are found separately.
    f = locate(site(), tourney, {window(5, "Main Event (555) Table 7 - 9 Seat", 300, 700)});
    ASSERT_EQ(f.tables.getCount(), 1);
    EXPECT_EQ(f.tables[0].max_seats, 6) << "the limit's size goes before the title's";
    EXPECT_EQ(f.tables[0].reference_size, wxSize(513, 637));
    EXPECT_EQ(f.tables[0].layout_names[0], "MicroGaming - 6 max - Tournament");
    const auto plain = hand("Sunday [555]", "Tournament", "100/200 NL", "555");
    // With no size in the limit the title's "9 Seat" decides, and with none in either the result
    // is 10. The titles have 555 without the brackets of the table name and still match.
    EXPECT_EQ(locate(site(), plain, {window(6, "Sunday 555 - 9 Seat")}).tables[0].max_seats, 9);
    EXPECT_EQ(locate(site(), plain, {window(6, "Sunday 555")}).tables[0].max_seats, 10);

    // Set up before the call, so that the finder's message lands in this log.
    TestSupport::LoggedUserFolder log;
    // The title equals the table name, yet nothing is matched; the reason goes to the log.
    EXPECT_EQ(locate(site(), hand("Sunday [1]", "Tournament", "1/2", ""), {window(7, "Sunday [1]")}).matched.getCount(), 0);
    const std::vector<wxString> lines = log.logged("Microgaming");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Invalid Tourney Table: Sunday [1], Tourney No: ");
}

TEST_F(MicroGamingSite, AutoImporterHandsOutExistingStores)
{
    TestSupport::TempDir dir;
    const wxString first = dir.file("first.dat");
    const wxString second = dir.file("second.dat");
    // Only the second file is created, so the first path is configured but missing when the
    // importer loads.
    ASSERT_TRUE(TestSupport::writeFile(second, ""));
    Array<wxString> paths;
    paths.add(first);
    paths.add(second);
    MicroGamingOptions::handHistoryDatabases(paths);
    SmartPointer<AutoImporter> importer = site()->getAutoImporter();
    // A borrowed pointer to the importer's own type, needed for pending(); it is valid as long as
    // importer holds the object.
    auto* micro = dynamic_cast<MicroGamingAutoImporter*>(importer.get());
    ASSERT_TRUE(micro);
    wxString error;
    EXPECT_TRUE(importer->getFileNames(error).getCount() == 0) << "no folder is watched";
    ASSERT_TRUE(importer->load(error));
    Array<SmartPointer<HandHistoryFeeder>> feeders;
    importer->getNewFeeders(feeders);
    EXPECT_EQ(feeders.getCount(), 1) << "only the existing file";
    // A missing file is no error: its path waits in pending() and is tried again on the next call.
    ASSERT_EQ(micro->pending().getCount(), 1);
    EXPECT_EQ(micro->pending()[0], first);
    ASSERT_TRUE(TestSupport::writeFile(first, ""));
    importer->getNewFeeders(feeders);
    // Once the first file exists, the next call brings the same array to 2 and empties the waiting
    // list.
    EXPECT_EQ(feeders.getCount(), 2);
    EXPECT_EQ(micro->pending().getCount(), 0);
    importer->stop();
    EXPECT_TRUE(dynamic_cast<MicroGamingHandHistory*>(importer->getHandHistory().get()));
}

TEST_F(MicroGamingSite, SetupPages)
{
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    SlotContainer slots;
    pages = site()->getConfigContainers(slots);
    ASSERT_EQ(pages.getCount(), 3);
    ASSERT_EQ(pages[0]->getItems().getCount(), 1);
    EXPECT_TRUE(dynamic_cast<vnSiteConfigDatabases*>(pages[0]->getItems()[0].get()));
    EXPECT_TRUE(dynamic_cast<vnSiteConfigDirectories*>(pages[1]->getItems()[0].get()));
    auto* seat = dynamic_cast<vnSiteConfigPreferredSeat*>(pages[2]->getItems()[0].get());
    ASSERT_TRUE(seat);
    // The page's arrays run in parallel from the largest table to the smallest: index 3 is the
    // 6-seat table and index 4 the 2-seat one, which therefore has two seat points.
    ASSERT_EQ(seat->tableSizes.getCount(), 5);
    EXPECT_EQ(seat->tableSizes[0], 10);
    EXPECT_EQ(seat->tableSizes[4], 2);
    EXPECT_EQ(seat->images[3], "Sites/MPN/PrefSeatCfg-MPN-6m.png");
    EXPECT_EQ(seat->seatPoints[4].getCount(), 2);
    EXPECT_EQ(seat->seatSize, wxSize(58, 58));
    // The first argument is the index into tableSizes, not a number of seats: index 3 with seat 4
    // changes the preferred seat for 6 seats, and the option holds it at once.
    seat->setSeat(3, 4);
    EXPECT_EQ(MicroGamingOptions::preferredSeat(6), 4);
    // Each image name must exist in the source tree, so a renamed or missing picture fails here.
    for (const wxString& image : seat->images)
        EXPECT_TRUE(wxFileExists(wxString(VN_SOURCE_DIR) + "/Data/Images/" + image)) << image;
}
