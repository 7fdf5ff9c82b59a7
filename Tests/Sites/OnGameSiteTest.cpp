// The OnGame site as the program registers it: identity, options and folder detection
// with a home of the test's own, the table-window finder on synthetic window lists, the
// tournament numbers of the program's own hand text, the importer and the setup pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <wx/filename.h>

#include "Core/Settings/Options.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/OnGame/OnGameHandHistory.h"
#include "Sites/OnGame/OnGameInterface.h"
#include "Sites/OnGame/OnGameOptions.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
// Settings and the home folder of the test's own.
class OnGameSite : public testing::Test
{
protected:
    void SetUp() override
    {
        Options::setUserDirectory(m_user.path());
        const char* home = std::getenv("HOME");
        m_hadHome = home != nullptr;
        if (home)
            m_home = home;
        setenv("HOME", m_homeDir.path().utf8_str(), 1);
    }
    void TearDown() override
    {
        Options::setUserDirectory(wxString());
        if (m_hadHome)
            setenv("HOME", m_home.c_str(), 1);
        else
            unsetenv("HOME");
    }

    SiteInterface* site() { return SiteTestKit::registeredSite(OnGameInterface::SITE_ID); }

    TestSupport::TempDir m_user;
    TestSupport::TempDir m_homeDir;
    bool m_hadHome = false;
    std::string m_home;
};

HandHistoryDatabase::hand_info hand(const wxString& table, const wxString& type = "Cash", uint32_t window = 0)
{
    HandHistoryDatabase::hand_info info;
    info.table_name = table;
    info.table_type = type;
    info.game = "Holdem";
    info.limit = "$0.10 NL";
    info.instant_hud_id = window;
    return info;
}

WindowManager::window_detail window(uint32_t number, const wxString& title)
{
    WindowManager::window_detail w;
    w.window_number = number;
    w.window_title = title;
    return w;
}

struct Found
{
    Array<WindowManager::window_detail> matched;
    Array<TableManager::table_detail> tables;
};

Found locate(SiteInterface* site, const HandHistoryDatabase::hand_info& info, std::vector<WindowManager::window_detail> list)
{
    Array<WindowManager::window_detail> windows;
    for (const auto& w : list)
        windows.add(w);
    Found found;
    site->locateTableWindow(info, windows, found.matched, found.tables);
    return found;
}
}

TEST_F(OnGameSite, IdentityAndImport)
{
    ASSERT_TRUE(site());
    EXPECT_EQ(site()->getSiteAbbr(), "PR");
    EXPECT_EQ(site()->getSiteName(), "OnGame");
    EXPECT_EQ(site()->getSiteDisplayName(), "OnGame Network");
    EXPECT_FALSE(site()->supportsAutoImport());
    EXPECT_EQ(site()->getExportEncoding(), 1);
    EXPECT_TRUE(dynamic_cast<OnGameHandHistory*>(site()->getHandHistory().get()));
    EXPECT_EQ(site()->getStandardSeatMapping(hand("T [1]"), 2).getCount(), 2);
    EXPECT_EQ(site()->getStandardSeatMapping(hand("T [1]"), 2)[1], 8);
    EXPECT_TRUE(site()->getAutoImporter());

    // All-in expectation only for players whose river holds no all-in mark.
    HandHistoryDatabase::hand_info allin = hand("T [1]");
    HandHistoryDatabase::player_info quiet, marked;
    HandHistoryDatabase::round_info round;
    quiet.rounds_river.add(round);
    round.beside_allin = true;
    marked.rounds_river.add(round);
    allin.players.add(quiet);
    allin.players.add(marked);
    allin.players.add(HandHistoryDatabase::player_info());
    EXPECT_TRUE(site()->validAllinExp(0, allin));
    EXPECT_FALSE(site()->validAllinExp(1, allin));
    EXPECT_TRUE(site()->validAllinExp(2, allin)) << "no river";
}

TEST_F(OnGameSite, FoldersDetectedBelowTheClientRootsAndDash)
{
    const wxString home = m_homeDir.path();
    wxFileName::Mkdir(home + "/.P5/user/handhistory", 0777, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(home + "/P5JavaClientSettings/a/b/handhistory", 0777, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(home + "/Other/handhistory", 0777, wxPATH_MKDIR_FULL);
    Array<wxString> found = OnGameOptions::handHistoryDirectories();
    ASSERT_EQ(found.getCount(), 2);
    EXPECT_EQ(found[0], home + "/.P5/user/handhistory");
    EXPECT_EQ(found[1], home + "/P5JavaClientSettings/a/b/handhistory");
    EXPECT_TRUE(site()->autoStartSuggestion());
    OnGameOptions::handHistoryDirectories(Array<wxString>());
    EXPECT_EQ(Options::getString(OnGameOptions::GROUP, "HandHistoryDirectories", "", ""), "-");
    EXPECT_EQ(OnGameOptions::handHistoryDirectories().getCount(), 0) << "\"-\": no folder, no detection";
}

TEST_F(OnGameSite, SeatsPointsAndSwitches)
{
    EXPECT_EQ(OnGameOptions::preferredSeat(10), 0);
    OnGameOptions::preferredSeat(10, 3);
    EXPECT_EQ(OnGameOptions::preferredSeat(10), 3);
    OnGameOptions::preferredSeat(10, 0);
    EXPECT_EQ(OnGameOptions::preferredSeat(10), 0);
    EXPECT_TRUE(OnGameOptions::strobeHud());
    Options::setString(OnGameOptions::GROUP, "CenterPoints.10", "1,1|2,2|3,3|4,4|5,5|6,6|7,7|8,8|9,9", "");
    Array<wxPoint> points = OnGameOptions::centerPoints(10, false);
    ASSERT_EQ(points.getCount(), 10) << "nine points for ten seats: the built-in ones";
    EXPECT_EQ(points[0], wxPoint(46, 72));
    Options::setString(OnGameOptions::GROUP, "CenterPoints.6", "1,1|2,2|3,3|4,4|5,5|6,x", "");
    points = OnGameOptions::centerPoints(6, false);
    ASSERT_EQ(points.getCount(), 6);
    EXPECT_EQ(points[5], wxPoint(6, 0));
    EXPECT_EQ(OnGameOptions::centerPoints(10, true)[0], wxPoint(47, 53));
}

TEST_F(OnGameSite, TablesByTitleAndStrobeTablesByWindowNumber)
{
    EXPECT_EQ(OnGameInterface::makeTitleWildcard(wxString::FromUTF8("Caf\xC3\xA9\xC3\xA9 Noir")), "Caf* Noir");
    EXPECT_EQ(OnGameInterface::makeTitleWildcard("A*B?"), "A*B?");

    Found f = locate(site(), hand("Oslo [12345]"),
                     {window(1, "Oslo - 12345"), window(2, "Bergen, 12345"), window(3, "Oslo, $0.10 NL (12345)")});
    ASSERT_EQ(f.matched.getCount(), 1);
    EXPECT_EQ(f.matched[0].window_number, 3u);
    EXPECT_TRUE(f.matched[0].keep_on_retitle);
    ASSERT_EQ(f.tables.getCount(), 1);
    EXPECT_EQ(f.tables[0].layout_names[0], "OnGame - Cash");
    EXPECT_EQ(f.tables[0].reference_size, wxSize(1004, 554));
    EXPECT_EQ(f.tables[0].preferred_seat, 0);
    EXPECT_EQ(f.tables[0].max_seats, 10);

    f = locate(site(), hand(wxString::FromUTF8("Caf\xC3\xA9 [7]"), "Tournament"), {window(4, "Cafe, table 7")});
    ASSERT_EQ(f.tables.getCount(), 1) << "an accent matches any text";
    EXPECT_EQ(f.tables[0].preferred_seat, 8) << "tournaments sit the hero at seat 8 by default";
    EXPECT_EQ(f.tables[0].layout_names[0], "OnGame - Tournament");

    EXPECT_EQ(locate(site(), hand("Oslo"), {window(5, "Oslo, 1")}).tables.getCount(), 0)
        << "without \" [\" only a title beginning \", \" fits";

    HandHistoryDatabase::hand_info strobe = hand("Round GC, Strobe ref: 1  [1]", "Cash", 77);
    HandHistoryDatabase::player_info ann, hero;
    ann.name = "Ann";
    hero.name = "Hero";
    hero.is_hero = true;
    strobe.players.add(ann);
    strobe.players.add(hero);
    f = locate(site(), strobe, {window(5, "Round GC, 1"), window(77, "Strobe")});
    ASSERT_EQ(f.tables.getCount(), 1);
    EXPECT_EQ(f.matched[0].window_number, 77u);
    EXPECT_EQ(f.tables[0].layout_names[0], "OnGame - Strobe - Cash");
    EXPECT_EQ(f.tables[0].preferred_seat, 8);
    EXPECT_EQ(f.tables[0].hero_name, "Hero");
    EXPECT_EQ(locate(site(), strobe, {window(5, "Round GC, 1")}).tables.getCount(), 0);
}

TEST_F(OnGameSite, StoredTournamentNumbersByTheirDigits)
{
    Array<wxString> stored;
    for (const char* number : {"12345", "T-000123456", "0099887766"})
        stored.add(number);
    EXPECT_EQ(OnGameInterface::matchStoredTourneyNumber("55123456", stored), "T-000123456") << "leading zeros dropped";
    EXPECT_EQ(OnGameInterface::matchStoredTourneyNumber("99887766", stored), "0099887766");
    EXPECT_EQ(OnGameInterface::matchStoredTourneyNumber("912345", stored), "") << "fewer than six digits never fit";
}

TEST_F(OnGameSite, SetupPages)
{
    // The items outlive the connections of their signals.
    SmartPointer<vnSiteConfigBase> keep;
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    SlotContainer slots;
    pages = site()->getConfigContainers(slots);
    ASSERT_EQ(pages.getCount(), 2);
    vnSiteConfigPreferredSeat* seat = site()->getConfigPreferredSeat(slots);
    ASSERT_TRUE(seat);
    keep = SmartPointer<vnSiteConfigBase>(seat);
    seat->setSeat(0, 4);
    EXPECT_EQ(OnGameOptions::preferredSeat(10), 4);
}
