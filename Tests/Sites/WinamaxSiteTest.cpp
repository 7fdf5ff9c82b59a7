// The Winamax options with a client folder of the test's own, and the site interface the
// program registers: its answers, the configuration items and the table-window search.
#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "Core/Settings/Options.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Winamax/WinamaxInterface.h"
#include "Sites/Winamax/WinamaxOptions.h"
#include "Support/LoggedUserFolder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"
#include "Support/TitledWindowsKit.h"

namespace
{
std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

// Gives a whole list as a plain vector, so that one EXPECT_EQ checks count, order and content
// together.
std::vector<std::string> utf8(const Array<wxString>& texts)
{
    std::vector<std::string> out;
    for (const wxString& text : texts)
        out.push_back(text.utf8_string());
    return out;
}

// Each test starts with an empty temporary client folder and with no stored directories or hero,
// so detection can find only what the test itself has created.
class WinamaxSite : public testing::Test
{
protected:
    void SetUp() override
    {
        Options::setString(WinamaxOptions::GROUP, "ClientFolder", m_client.path());
        Options::setString(WinamaxOptions::GROUP, "HandHistoryDirectories", wxString());
        Options::setString(WinamaxOptions::GROUP, "HeroName", wxString());
    }
    void TearDown() override
    {
        // Options is reached through static calls, so a value left behind could reach the next
        // test of the same process. A test that stores a further key has to add it here.
        for (const char* key : {"ClientFolder", "HandHistoryDirectories", "HeroName", "ApiKey", "CenterPoints.6",
                                "CenterPoints.11", "Preferred"})
            Options::setString(WinamaxOptions::GROUP, key, wxString());
    }
    wxString home(const wxString& relative) const { return m_client.path() + "/Home/" + relative; }
    // The full flag creates missing parents and accepts a folder that is already there, which
    // trackerConfig() needs when it is called in a loop. A failed ASSERT leaves only this helper;
    // the calling test runs on.
    void makeFolder(const wxString& path) { ASSERT_TRUE(wxFileName::Mkdir(path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)); }
    void trackerConfig(const std::string& text)
    {
        makeFolder(home(".config/winamax/tracker"));
        ASSERT_TRUE(TestSupport::writeFile(home(".config/winamax/tracker/config.json"), text));
    }

    // Settings of the test's own: test programs run side by side.
    TestSupport::LoggedUserFolder m_user;
    TestSupport::TempDir m_client;
};
}

TEST_F(WinamaxSite, StoredFolderListsAndDetection)
{
    makeFolder(home(".config/winamax/documents/accounts/Alice/history"));
    makeFolder(home("Documents/Winamax Poker/accounts/Bob/history"));
    // The tracker's "path" names Alice's account folder again: one of them goes.
    trackerConfig("{\"path\":\"" + utf8(home(".config/winamax/documents/accounts")) + "\"}");
    // The order counts: the folder under .config comes first, and the hero checks below rely on
    // Alice being the first one detected.
    const std::vector<std::string> detected = {utf8(home(".config/winamax/documents/accounts/Alice/history")),
                                               utf8(home("Documents/Winamax Poker/accounts/Bob/history"))};
    EXPECT_EQ(utf8(WinamaxOptions::detectHandHistoryDirectories()), detected);
    EXPECT_EQ(utf8(WinamaxOptions::handHistoryDirectories()), detected) << "nothing stored: detected";

    for (const char* dash : {"-", "-;"})
    {
        // Both spellings mean a list stored as empty. An empty string means that nothing is stored
        // and leads to detection, so the two must stay distinct.
        Options::setString(WinamaxOptions::GROUP, "HandHistoryDirectories", dash);
        EXPECT_TRUE(WinamaxOptions::handHistoryDirectories().getCount() == 0) << dash;
    }
    WinamaxOptions::handHistoryDirectories(Array<wxString>());
    EXPECT_EQ(utf8(Options::getString(WinamaxOptions::GROUP, "HandHistoryDirectories", "")), "-");
    Array<wxString> two;
    two.add("/a");
    two.add("/b");
    WinamaxOptions::handHistoryDirectories(two);
    EXPECT_EQ(utf8(Options::getString(WinamaxOptions::GROUP, "HandHistoryDirectories", "")), "/a;/b;");

    // The hero: the player folder of the first detected path, stored once found.
    EXPECT_EQ(utf8(WinamaxOptions::getHeroNameFromPath("/x/accounts/Carol/history")), "Carol");
    EXPECT_EQ(utf8(WinamaxOptions::getHeroNameFromPath("/x/accounts/Carol")), "");
    // The stored list is "/a;/b;" by now and names no player, so Alice comes from the detected
    // folders. The call also writes HeroName, so SetUp has to clear that key.
    EXPECT_EQ(utf8(WinamaxOptions::getHeroName()), "Alice");
    EXPECT_EQ(utf8(Options::getString(WinamaxOptions::GROUP, "HeroName", "")), "Alice");
}

TEST_F(WinamaxSite, TrackerConfigurationPort)
{
    // The port is taken where the closing brace follows the number directly. With a comma or a
    // line break after it, or with no port at all, the default 8003 is expected.
    struct Row
    {
        const char* text;
        int port;
    } rows[] = {
        {"{\"port\":8123}", 8123},
        {"{\"port\":8123,\"path\":\"/x\"}", 8003},
        {"{\"port\":8123\n}", 8003},
        {"{\"path\":\"/x\"}", 8003},
    };
    EXPECT_EQ(WinamaxOptions::apiPort(), 8003) << "no file";
    for (const Row& row : rows)
    {
        // Each turn overwrites the same file, so apiPort() has to read it afresh: the 8123 of the
        // first row must give way to 8003 in the second.
        trackerConfig(row.text);
        EXPECT_EQ(WinamaxOptions::apiPort(), row.port) << row.text;
    }
}

TEST_F(WinamaxSite, SeatsPointsPreferredSeatAndKey)
{
    // Five points are one too few for six seats, so the stored text is passed over and the
    // built-in points come back: the first is (386,448), not (1,1).
    Options::setString(WinamaxOptions::GROUP, "CenterPoints.6", "1,1|2,2|3,3|4,4|5,5");
    const Array<wxPoint> six = WinamaxOptions::centerPoints(6);
    ASSERT_EQ(six.getCount(), 6);
    EXPECT_EQ(six[0], wxPoint(386, 448));
    Options::setString(WinamaxOptions::GROUP, "CenterPoints.11", "1,1|2,2");
    EXPECT_EQ(WinamaxOptions::centerPoints(11).getCount(), 2) << "no built-in points for 11 seats";
    EXPECT_EQ(WinamaxOptions::centerPoints(4).getCount(), 4) << "the four-seat text ends with a |";

    WinamaxOptions::preferredSeat(6, 2);
    EXPECT_EQ(WinamaxOptions::preferredSeat(9), 2) << "one choice for every size";
    // The row is the table size less one, the column the choice. Size 6 with choice 2 reads row 5,
    // {0, 4, 5, 1, 2}, and gives seat 5.
    const int expected[10][5] = {{0, 0, 0, 0, 0}, {0, 2, 1, 1, 2}, {0, 2, 3, 1, 2}, {0, 3, 4, 1, 2}, {0, 3, 5, 1, 2},
                                 {0, 4, 5, 1, 2}, {0, 5, 6, 1, 3}, {0, 5, 7, 1, 3}, {0, 6, 7, 1, 3}, {0, 6, 8, 1, 3}};
    for (int size = 1; size <= 10; ++size)
        for (int choice = 0; choice <= 4; ++choice)
            EXPECT_EQ(WinamaxOptions::mapPreferredSeat(size, choice), expected[size - 1][choice]) << size << "/" << choice;
    // Values out of range get the answers of the table's ends: size 0 gives 0 like size 1, and
    // size 12 with choice 9 gives 3 like size 10 with choice 4.
    EXPECT_EQ(WinamaxOptions::mapPreferredSeat(0, 9), 0);
    EXPECT_EQ(WinamaxOptions::mapPreferredSeat(12, 9), 3);
    EXPECT_EQ(WinamaxOptions::preferredSeatMapped(6), 5);

    // The key is kept scrambled and read back plain.
    EXPECT_EQ(utf8(WinamaxOptions::apiKey()), "");
    WinamaxOptions::apiKey("abcd1234-efgh567");
    const wxString stored = Options::getString(WinamaxOptions::GROUP, "ApiKey", "");
    EXPECT_TRUE(stored.StartsWith("^E:")) << utf8(stored);
    EXPECT_FALSE(stored.Contains("abcd1234"));
    EXPECT_EQ(utf8(WinamaxOptions::apiKey()), "abcd1234-efgh567");
}

TEST_F(WinamaxSite, InterfaceAnswersAndItems)
{
    SiteInterface* site = SiteTestKit::registeredSite(2200);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(utf8(site->getSiteAbbr()), "WX");
    EXPECT_EQ(utf8(site->getSiteName()), "Winamax");
    EXPECT_EQ(site->getExportEncoding(), 1);
    EXPECT_TRUE(site->keepTourneySummaryText());
    EXPECT_EQ(utf8(site->getSiteLaunchEXEName("x")), "Winamax Poker");
    EXPECT_FALSE(site->canOpenTable(1));
    // The comparison has a direction: the first name may carry a number after the second, as "Lyon
    // 12" does after "Lyon", but not the other way round.
    EXPECT_TRUE(site->isSameFastFoldTable("Lyon 12", "Lyon"));
    EXPECT_FALSE(site->isSameFastFoldTable("Lyon", "Lyon 12"));
    EXPECT_TRUE(site->isSameFastFoldTable("Lyon", "Lyon"));
    Array<wxString> names, paths;
    site->getDefaultLaunch(names, paths);
    EXPECT_EQ(names.getCount(), 0) << "no client application";
    EXPECT_FALSE(site->autoStartSuggestion());
    // An empty folder with the application's name is enough to be found. It lies directly under
    // the client folder, not under Home.
    makeFolder(m_client.path() + "/Applications/Winamax.app");
    site->getDefaultLaunch(names, paths);
    ASSERT_EQ(names.getCount(), 1);
    EXPECT_EQ(utf8(paths[0]), utf8(m_client.path() + "/Applications/Winamax.app"));

    SlotContainer slots;
    // The item arrives as a raw pointer that the caller has to delete. The slots are declared
    // before it and so outlive it.
    std::unique_ptr<vnSiteConfigPreferredSeat> item(site->getConfigPreferredSeat(slots));
    ASSERT_EQ(item->tableSizes.getCount(), 1);
    EXPECT_EQ(item->tableSizes[0], 10);
    EXPECT_EQ(utf8(item->images[0]), "Sites/Winamax/PrefSeatCfg-Winamax.png");
    EXPECT_EQ(item->seatPoints[0][1], wxPoint(441, 119));
    EXPECT_TRUE(item->text.StartsWith("Winamax accepts only 4 preferred seat positions for all table sizes:\n\n\tSeat 1"));
    // The 0 is an index into tableSizes and the 3 is the choice, so this sets the one entry that
    // serves all sizes.
    item->setSeat(0, 3);
    EXPECT_EQ(WinamaxOptions::preferredSeat(10), 3) << "the choice is stored through the item";
    const Array<SmartPointer<vnSiteConfigContainer>> pages = site->getConfigContainers(slots);
    EXPECT_EQ(pages.getCount(), 2);
}

TEST_F(WinamaxSite, FindsTheCoverWindowOfAHand)
{
    SiteInterface* site = SiteTestKit::registeredSite(2200);
    ASSERT_NE(site, nullptr);
    auto hand = [](const char* table, const char* type, const char* limit, int seats, uint32_t handle) {
        HandHistoryDatabase::hand_info h;
        h.table_name = table;
        h.table_type = type;
        h.limit = limit;
        h.game = "Holdem";
        h.max_seats = seats;
        h.table_handle = handle;
        return h;
    };
    Array<WindowManager::window_detail> windows = TestSupport::syntheticWindows(
        {"ZQW Winamax Table: Paris3 more", "ZQW Winamax Table: Paris3", "ZQW Winamax Table: Lyon"}, 1);
    {
        Array<WindowManager::window_detail> matched;
        Array<TableManager::table_detail> tables;
        // A hand with a handle does not fall back to the title: window 2 is named for Paris3, yet
        // nothing is matched.
        site->locateTableWindow(hand("Paris3", "Cash", "x", 0, 7), windows, matched, tables);
        EXPECT_EQ(matched.getCount(), 0) << "window 7 is not there";
        EXPECT_EQ(tables.getCount(), 0);
    }
    // The hand is passed with 0 seats, so the count comes from the limit and type: "(6 max)" gives
    // 6, a tournament without it 10, a cash game 9. The FAST row keeps 0. Handle 0 means a search
    // by title, which must pass over "Paris3 more" and take window 2.
    struct Row
    {
        const char* table;
        const char* type;
        const char* limit;
        uint32_t handle;
        uint32_t window;
        int seats;
        const char* layout;
    } rows[] = {
        {"Paris3", "Tournament", "|10/20 NL (6 max)", 0, 2, 6, "Winamax - 6 max - Tournament"},
        {"Paris3", "Tournament", "|10/20 NL", 0, 2, 10, "Winamax - 10 max - Tournament"},
        {"Paris3", "Cash", "€2 NL", 0, 2, 9, "Winamax - 9 max - Cash"},
        {"Lyon", "Cash", "€2 NL FAST", 3, 3, 0, "Winamax - 0 max - Cash - GoFast"},
    };
    for (const Row& row : rows)
    {
        // A found window is marked as assigned, so each row gets a fresh list and no mark is
        // carried from one row to the next.
        Array<WindowManager::window_detail> list = TestSupport::syntheticWindows(
            {"ZQW Winamax Table: Paris3 more", "ZQW Winamax Table: Paris3", "ZQW Winamax Table: Lyon"}, 1);
        Array<WindowManager::window_detail> matched;
        Array<TableManager::table_detail> tables;
        site->locateTableWindow(hand(row.table, row.type, row.limit, 0, row.handle), list, matched, tables);
        ASSERT_EQ(matched.getCount(), 1) << row.limit;
        EXPECT_EQ(matched[0].window_number, row.window) << row.limit;
        EXPECT_TRUE(list[static_cast<int>(row.window) - 1].assigned);
        ASSERT_EQ(tables.getCount(), 1);
        EXPECT_EQ(tables[0].max_seats, row.seats) << row.limit;
        EXPECT_EQ(utf8(tables[0].layout_names[0]), row.layout);
        EXPECT_EQ(tables[0].reference_size, wxSize(800, 580));
        EXPECT_EQ(tables[0].preferred_seat, row.handle ? 1 : WinamaxOptions::preferredSeatMapped(row.seats));
    }
}
