// The Cereus Network site as the program registers it: identity, folder and seat settings,
// the three configuration pages, the table-window finder over synthetic window lists with
// the hero of a title, the export trim and the automatic importer over temporary folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/filename.h>

#include "Core/DirectoryMonitor.h"
#include "Core/Settings/Options.h"
#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Cereus/CereusInterface.h"
#include "Sites/Cereus/CereusOptions.h"
#include "Support/LoggedUserFolder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

// Makes a window entry with just a number and a title. The tests tell windows apart by the number
// and the finder works from the title.
WindowManager::window_detail window(uint32_t id, const std::string& title)
{
    WindowManager::window_detail w;
    w.window_number = id;
    w.window_title = wxString::FromUTF8(title);
    return w;
}

// Makes the part of a hand record that the finder needs. An empty tournament number makes it a
// cash hand.
HandHistoryDatabase::hand_info hand(const std::string& table, const std::string& tourney, const std::string& limit,
                                    int highestSeat)
{
    HandHistoryDatabase::hand_info h;
    h.table_name = wxString::FromUTF8(table);
    h.tourney_number = wxString::FromUTF8(tourney);
    h.table_type = tourney.empty() ? "Cash" : "Tournament";
    h.game = "Holdem";
    h.limit = wxString::FromUTF8(limit);
    // One player is enough, because it is the highest occupied seat that can raise the table size
    // above the one in the stakes text.
    HandHistoryDatabase::player_info player;
    player.seat = highestSeat;
    h.players.add(player);
    return h;
}

// Gives each test its own user folder and an empty client folder, so settings and skins present on
// the computer do not change the results. It also collects the importer's status lines for later
// checks.
class CereusSite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The user folder is set up first, before the option at the end of this method is written.
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        DirectoryMonitor::inst()->init();
        // The services are shared by the whole program, so a copy is kept before the status
        // callback is replaced.
        m_saved = AutoImporter::services();
        // The callback holds a pointer to this fixture, so it may only stay in place while the
        // test object lives.
        AutoImporter::services().status = [this](const AutoImporter::StatusEvent& event) {
            m_lines.push_back(utf8(event.message));
        };
        Options::setString(CereusOptions::GROUP, "ClientFolder", m_client.path());
    }
    // Puts the old services back first. Left in place, the callback would write into a fixture
    // that no longer exists once the next test runs.
    void TearDown() override
    {
        AutoImporter::services() = m_saved;
        m_user.reset();
    }
    // Finds the site through the registry, as the program does, and does not create one. The cast
    // relies on this id belonging to a CereusInterface.
    static CereusInterface& site()
    {
        SiteInterface* found = SiteTestKit::registeredSite(CereusInterface::SITE_ID);
        EXPECT_NE(found, nullptr);
        return *static_cast<CereusInterface*>(found);
    }
    bool said(const std::string& line) const
    {
        return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
    }
    // Runs the finder over a plain list of windows and returns the numbers of those that matched,
    // in the order found. The layout records go back through the last parameter, so callers pass a
    // fresh array when they count them.
    std::vector<uint32_t> found(const HandHistoryDatabase::hand_info& h,
                                const std::vector<WindowManager::window_detail>& windows,
                                Array<TableManager::table_detail>& records)
    {
        Array<WindowManager::window_detail> all;
        for (const auto& w : windows)
            all.add(w);
        Array<WindowManager::window_detail> matched;
        site().locateTableWindow(h, all, matched, records);
        std::vector<uint32_t> ids;
        for (const auto& w : matched)
            ids.push_back(w.window_number);
        return ids;
    }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    AutoImporter::Services m_saved;
    std::vector<std::string> m_lines;
    TestSupport::TempDir m_client;
};
}

TEST_F(CereusSite, Identity)
{
    CereusInterface& cereus = site();
    EXPECT_EQ(cereus.getSiteID(), 800);
    EXPECT_EQ(utf8(cereus.getSiteAbbr()), "ABS");
    EXPECT_EQ(utf8(cereus.getSiteName()), "Cereus Network");
    EXPECT_FALSE(cereus.supportsAutoImport());
    EXPECT_FALSE(cereus.canOpenTable(1));
    EXPECT_EQ(cereus.getConfiguration(nullptr), nullptr);
    Array<int> ids, first, second;
    Array<wxString> names;
    cereus.getSelectionSites(ids, names, first, second);
    ASSERT_EQ(ids.getCount(), 1);
    EXPECT_EQ(second[0], 800);
}

// Walks through the three states of the folder setting in order: never set, set to none and set to
// a list. Each step builds on the one before.
TEST_F(CereusSite, FoldersAndTheFolderPage)
{
    SlotContainer slots;
    // The pages are fetched while the client folder is still empty, which is why the first one
    // shows the message about missing skins.
    Array<SmartPointer<vnSiteConfigContainer>> pages = site().getConfigContainers(slots);
    ASSERT_EQ(pages.getCount(), 3);
    EXPECT_EQ(utf8(pages[0]->items[0]->message), "No Cereus Network skins appear to be installed.");
    EXPECT_EQ(CereusOptions::handHistoryDirectories().getCount(), 0);
    EXPECT_FALSE(site().autoStartSuggestion());

    // Nothing is saved here. Creating a skin's history folder below the client folder is enough
    // for it to be found.
    const wxString skin = m_client.path() + "/Home/AbsolutePoker/HandHistory";
    ASSERT_TRUE(wxFileName::Mkdir(skin, 0777, wxPATH_MKDIR_FULL));
    ASSERT_EQ(CereusOptions::handHistoryDirectories().getCount(), 1);
    EXPECT_EQ(CereusOptions::handHistoryDirectories()[0], skin);
    EXPECT_TRUE(site().autoStartSuggestion());

    // An empty list is stored as "-", which keeps a deliberate choice of no folders apart from a
    // setting never made. The skin folder still exists at this point, yet the count stays 0
    // because the search is not used.
    CereusOptions::handHistoryDirectories(Array<wxString>());
    EXPECT_EQ(utf8(Options::getString(CereusOptions::GROUP, "HandHistoryDirectories", "")), "-");
    EXPECT_EQ(CereusOptions::handHistoryDirectories().getCount(), 0);
    Array<wxString> two;
    two.add("dir1");
    two.add("dir2");
    // Every entry is followed by a semicolon, the last one too, and reading back must not turn
    // that ending into a third folder.
    CereusOptions::handHistoryDirectories(two);
    EXPECT_EQ(utf8(Options::getString(CereusOptions::GROUP, "HandHistoryDirectories", "")), "dir1;dir2;");
    EXPECT_EQ(CereusOptions::handHistoryDirectories().getCount(), 2);
}

TEST_F(CereusSite, SeatPagesPerSkin)
{
    // Setting a seat for one skin also writes it under 0, the entry common to the skins. Setting 0
    // afterwards clears the skin's own seat but leaves the common one at 4.
    CereusOptions::preferredSeat(CereusOptions::ttAbsolute, 9, 4);
    EXPECT_EQ(Options::getInteger(CereusOptions::GROUP, "Preferred.2.9", 0), 4);
    EXPECT_EQ(Options::getInteger(CereusOptions::GROUP, "Preferred.0.9", 0), 4);
    CereusOptions::preferredSeat(CereusOptions::ttAbsolute, 9, 0);
    EXPECT_EQ(CereusOptions::preferredSeat(CereusOptions::ttAbsolute, 9), 0);
    EXPECT_EQ(Options::getInteger(CereusOptions::GROUP, "Preferred.0.9", 0), 4);

    CereusOptions::preferredSeat(CereusOptions::ttAbsolute, 6, 2);
    CereusOptions::preferredSeat(CereusOptions::ttUltimateBet, 6, 5);
    SlotContainer slots;
    Array<SmartPointer<vnSiteConfigContainer>> pages = site().getConfigContainers(slots);
    ASSERT_EQ(pages.getCount(), 3);
    // The second item of a seat page holds the seats; a different type there gives null, which the
    // assertion below catches. The pointers are borrowed, so the pages array must outlive them.
    auto seats = [](const SmartPointer<vnSiteConfigContainer>& page) {
        return dynamic_cast<vnSiteConfigPreferredSeat*>(page->items[1].get());
    };
    vnSiteConfigText* title = dynamic_cast<vnSiteConfigText*>(pages[1]->items[0].get());
    ASSERT_TRUE(title);
    EXPECT_EQ(utf8(title->text), "Preferred Seating for Absolute Poker");
    vnSiteConfigPreferredSeat* absolute = seats(pages[1]);
    vnSiteConfigPreferredSeat* ub = seats(pages[2]);
    ASSERT_TRUE(absolute && ub);
    // Index 1 is the table of six and index 0 the table of nine, as the setSeat call below shows.
    EXPECT_EQ(absolute->seats[1], 2);
    EXPECT_EQ(ub->seats[1], 5);
    // A change on the page goes straight to the options, with no separate save, and replaces the
    // common seat 4 with 7.
    ub->setSeat(0, 7);
    EXPECT_EQ(CereusOptions::preferredSeat(CereusOptions::ttUltimateBet, 9), 7);
    EXPECT_EQ(Options::getInteger(CereusOptions::GROUP, "Preferred.0.9", 0), 7);
}

TEST_F(CereusSite, CenterPoints)
{
    // Five points for a table of six do not fit, so the whole setting is passed over and the
    // built-in points are returned, starting at (397, 94). With six points the stored ones are
    // used. The key ends with the number of seats, while the call takes it first.
    Options::setString(CereusOptions::GROUP, "CenterPoints.2.1.6", "1,1|2,2|3,3|4,4|5,5");
    Array<wxPoint> six = CereusOptions::centerPoints(6, 2, 1);
    ASSERT_EQ(six.getCount(), 6);
    EXPECT_EQ(six[0], wxPoint(397, 94));
    Options::setString(CereusOptions::GROUP, "CenterPoints.2.1.6", "1,1|2,2|3,3|4,4|5,5|6,6");
    six = CereusOptions::centerPoints(6, 2, 1);
    ASSERT_EQ(six.getCount(), 6);
    EXPECT_EQ(six[5], wxPoint(6, 6));
}

// Runs the finder over small window lists and checks the match, the layout name and the hero read
// from the titles.
TEST_F(CereusSite, FinderTitlesAndHero)
{
    const struct
    {
        const char* what;
        HandHistoryDatabase::hand_info hand;
        std::vector<WindowManager::window_detail> windows;
        std::vector<uint32_t> ids;
        const char* layout;
    } rows[] = {
        {"a cash table by the start of its title, any case",
         hand("Oslo", "", "$0.50 NL (6 max)", 3),
         {window(1, "OSLOS - $1"), window(2, "oslo - $0.50 NL - Good Luck ann!")},
         {2},
         "Cereus - 6 max - Unknown - Cash"},
        {"a bracketed part before the first dash is dropped from the title",
         hand("Oslo", "", "$0.50 NL", 3),
         {window(3, "Oslo(6 max) - $0.50 NL")},
         {3},
         "Cereus - 9 max - Unknown - Cash"},
        {"a tournament table by tournament and table number",
         hand("555-7", "555", "20/40 NL (6 max)", 8),
         {window(4, "Tournament 555 - Table 8 - x"), window(5, "Tournament 555 - Table 7 - Logged in as cid")},
         {5},
         "Cereus - 9 max - Unknown - Tournament"},
        {"a tournament table named by its number alone",
         hand("12345", "55512345", "20/40 NL", 2),
         {window(6, "Big One - Table 12345 - x")},
         {6},
         "Cereus - 9 max - Unknown - Tournament"},
        {"no window", hand("Oslo", "", "$1 NL", 2), {window(7, "Bergen - $1")}, {}, nullptr},
    };
    // The order of the rows matters for the check after the loop, because the hero is remembered
    // from one search to the next.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        Array<TableManager::table_detail> records;
        EXPECT_EQ(found(row.hand, row.windows, records), row.ids);
        // A null layout marks the row where nothing should match; it must leave no record either.
        if (!row.layout)
        {
            EXPECT_EQ(records.getCount(), 0);
            continue;
        }
        ASSERT_EQ(records.getCount(), 1);
        EXPECT_EQ(utf8(records[0].layout_names[0]), row.layout);
        EXPECT_EQ(records[0].reference_size, wxSize(792, 566));
    }
    // The last title with a hero marker named "cid"; the first named "ann".
    EXPECT_EQ(utf8(site().getActiveHero()), "cid");
    // A title with a marker replaces the remembered hero, and the following search, whose title
    // has none, leaves "ann" in place.
    Array<TableManager::table_detail> records;
    found(hand("Oslo", "", "$1 NL", 2), {window(2, "oslo - $0.50 NL - Good Luck ann!")}, records);
    EXPECT_EQ(utf8(site().getActiveHero()), "ann");
    found(hand("Oslo", "", "$1 NL", 2), {window(2, "oslo - $0.50 NL")}, records);
    EXPECT_EQ(utf8(site().getActiveHero()), "ann");
}

TEST_F(CereusSite, ExportTrim)
{
    // A text of 150 characters without a further header stays as it is.
    wxString shortText(150, 'x');
    site().adjustExportHandHistory(shortText);
    EXPECT_EQ(shortText.length(), 150u);
    // When another hand follows, the text is cut where its header starts. The line break before
    // the header is kept, so the result is 401 characters long.
    wxString hand = wxString(400, 'x') + "\nStage #C13: next hand";
    site().adjustExportHandHistory(hand);
    EXPECT_EQ(hand, wxString(400, 'x') + "\n");
}

TEST_F(CereusSite, ImporterWatchesTheSkinFolders)
{
    SmartPointer<AutoImporter> importer = site().getAutoImporter();
    wxString error;
    // Saving an empty list turns the search for skins off, so loading has to fail with a message,
    // and asking for file names gives an empty list.
    CereusOptions::handHistoryDirectories(Array<wxString>());
    EXPECT_FALSE(importer->load(error));
    EXPECT_EQ(utf8(error), "Cereus Network auto-importer needs to be configured.");
    EXPECT_EQ(importer->getFileNames(error).getCount(), 0);
    EXPECT_TRUE(said("Cereus Network: Stopping auto-import."));

    TestSupport::TempDir folder;
    // More than a thousand files are needed to see the thousands separator in the status line,
    // 1,234. The file with another ending must be left out of both the count and the feeders.
    for (int i = 0; i < 1234; ++i)
        ASSERT_TRUE(TestSupport::writeFile(folder.file(wxString::Format("h%04d.txt", i)), "Stage #1: x\n"));
    ASSERT_TRUE(TestSupport::writeFile(folder.file("skip.dat"), "x"));
    Array<wxString> folders;
    folders.add(folder.path());
    CereusOptions::handHistoryDirectories(folders);
    // The importer is asked for again after the folders are saved, and this time loading succeeds.
    SmartPointer<AutoImporter> watcher = site().getAutoImporter();
    ASSERT_TRUE(watcher->load(error)) << utf8(error);
    Array<SmartPointer<HandHistoryFeeder>> feeders;
    watcher->getNewFeeders(feeders);
    EXPECT_TRUE(said("Cereus Network: Found 1,234 files to monitor.")) << m_lines.size();
    EXPECT_EQ(feeders.getCount(), 1234);
    // Watching is stopped while the temporary folder still exists; locals are destroyed in reverse
    // order, so the folder also outlives the watcher.
    watcher->stop();
}
