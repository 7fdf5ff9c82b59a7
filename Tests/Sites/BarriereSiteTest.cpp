// The Barriere site as the program registers it: identity, the folders found from the
// client's "option.txt" files, centre points, the table-window finder and the importer,
// over temporary folders.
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
#include "Sites/Barriere/BarriereHandHistory.h"
#include "Sites/Barriere/BarriereInterface.h"
#include "Sites/Barriere/BarriereOptions.h"
#include "Support/LoggedUserFolder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

// Only the number and the title are filled in. The other members keep what the struct's
// construction gives them, including the assigned flag that the finder test reads afterwards.
WindowManager::window_detail window(uint32_t id, const std::string& title)
{
    WindowManager::window_detail w;
    w.window_number = id;
    w.window_title = wxString::FromUTF8(title);
    return w;
}

// The hand has a single player, sitting in highestSeat, so the table size can follow from the
// limit text or from the highest occupied seat. The finder test plays the two against each other.
HandHistoryDatabase::hand_info hand(const std::string& limit, int highestSeat)
{
    HandHistoryDatabase::hand_info h;
    h.table_name = "Paris";
    h.table_type = "Cash";
    h.game = "Holdem";
    h.limit = wxString::FromUTF8(limit);
    HandHistoryDatabase::player_info player;
    player.seat = highestSeat;
    h.players.add(player);
    return h;
}

// Each test gets its own user folder and client folder. The importer's status callback is shared
// by the whole program, so the fixture borrows it and puts it back.
class BarriereSite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        DirectoryMonitor::inst()->init();
        // A copy is kept because services() hands out the shared object itself, which the next
        // line changes.
        m_saved = AutoImporter::services();
        // The callback captures this fixture, so it must be gone before the fixture is destroyed.
        // TearDown sees to that by restoring the saved services.
        AutoImporter::services().status = [this](const AutoImporter::StatusEvent& event) {
            m_lines.push_back(utf8(event.message));
        };
        // Detection starts from this option, so pointing it at the temporary folder keeps the
        // folders of an installed client out of the results.
        Options::setString(BarriereOptions::GROUP, "ClientFolder", m_client.path());
    }
    void TearDown() override
    {
        AutoImporter::services() = m_saved;
        m_user.reset();
    }
    static SiteInterface& site()
    {
        SiteInterface* found = SiteTestKit::registeredSite(BarriereInterface::SITE_ID);
        EXPECT_NE(found, nullptr);
        return *found;
    }
    wxString brandFolder() const { return m_client.path() + "/Home/" + BarriereHandHistory::BRAND; }
    // The whole message has to match, including its full stop; a part of a line does not count.
    bool said(const std::string& line) const
    {
        return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
    }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    AutoImporter::Services m_saved;
    std::vector<std::string> m_lines;
    TestSupport::TempDir m_client;
};
}

TEST_F(BarriereSite, Identity)
{
    SiteInterface& barriere = site();
    EXPECT_EQ(barriere.getSiteID(), 2600);
    EXPECT_EQ(utf8(barriere.getSiteAbbr()), "BAR");
    EXPECT_EQ(utf8(barriere.getSiteName()), "Barriere");
    EXPECT_EQ(barriere.getExportEncoding(), 1);
    // The argument does not show in the result: "x" goes in and the brand name plus ".exe" comes
    // out.
    EXPECT_EQ(utf8(barriere.getSiteLaunchEXEName("x")), std::string(BarriereHandHistory::BRAND) + ".exe");
}

TEST_F(BarriereSite, FoldersFromTheClientsOptionFiles)
{
    // No option file exists yet, so this pins the state before detection has anything to find: no
    // folders and no suggestion to start by itself.
    EXPECT_EQ(BarriereOptions::handHistoryDirectories().getCount(), 0);
    EXPECT_FALSE(site().autoStartSuggestion());
    // A history path between "handHistoryPath", two bytes and the 0x19 byte; bytes outside
    // 2 to 127 read as blanks.
    ASSERT_TRUE(wxFileName::Mkdir(brandFolder() + "/.config/a", 0777, wxPATH_MKDIR_FULL));
    // The explicit length covers the whole literal: 1 + 1 + 15 + 2 + 11 + 1 + 4 = 35 bytes.
    // Whoever changes the text must change the number too, or the string is cut short or reads
    // past its end.
    ASSERT_TRUE(TestSupport::writeFile(brandFolder() + "/.config/a/option.txt",
                                       std::string("x\x01handHistoryPath\x01\x02/data/hands\x19rest", 35)));
    ASSERT_TRUE(wxFileName::Mkdir(brandFolder() + "/b", 0777, wxPATH_MKDIR_FULL));
    // This option file holds no path, so it must not add an entry of its own text to the result.
    ASSERT_TRUE(TestSupport::writeFile(brandFolder() + "/b/option.txt", "no path here"));
    Array<wxString> found = BarriereOptions::detectHandHistoryDirectories();
    std::vector<std::string> names;
    for (const wxString& folder : found)
        names.push_back(utf8(folder));
    // The order of detection is not part of the test. The expected list has to be in sorted order
    // itself, which holds as long as the temporary path sorts after "/data/hands".
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {
        "/data/hands", utf8(m_client.path() + "/Home/" + BarriereHandHistory::BRAND + " - History")};
    EXPECT_EQ(names, expected);

    // A stored "-" stands for an empty list. It wins over detection, which found two folders just
    // above, and so the importer refuses to load.
    Options::setString(BarriereOptions::GROUP, "HandHistoryDirectories", "-");
    EXPECT_EQ(BarriereOptions::handHistoryDirectories().getCount(), 0);
    wxString error;
    SmartPointer<AutoImporter> importer = site().getAutoImporter();
    EXPECT_FALSE(importer->load(error));
    EXPECT_EQ(utf8(error), "Barriere auto-importer needs to be configured.");
}

TEST_F(BarriereSite, CenterPoints)
{
    // Five points are stored for six seats, and they are not used: the result has six points and
    // starts at 708,170 instead of 1,1.
    Options::setString(BarriereOptions::GROUP, "CenterPoints.6", "1,1|2,2|3,3|4,4|5,5");
    EXPECT_EQ(BarriereOptions::centerPoints(6).getCount(), 6);
    EXPECT_EQ(BarriereOptions::centerPoints(6)[0], wxPoint(708, 170));
    // For four seats a list of three points is taken as stored, so the number of points need not
    // equal the number of seats.
    Options::setString(BarriereOptions::GROUP, "CenterPoints.4", "1,1|2,2|3,3");
    const Array<wxPoint> four = BarriereOptions::centerPoints(4);
    ASSERT_EQ(four.getCount(), 3);
    EXPECT_EQ(four[2], wxPoint(3, 3));
}

TEST_F(BarriereSite, FinderTakesTheFirstOfTwoWindows)
{
    // The second row has a limit for six but a player in seat 7, so six seats cannot be right and
    // the layout for nine is expected.
    const struct
    {
        const char* what;
        const char* limit;
        int highest;
        const char* layout;
    } rows[] = {
        {"six seats", "$0.05 NL (6 max)", 6, "Barriere - 6 max - Cash"},
        {"a player in seat 7 falls to nine", "$0.05 NL (6 max)", 7, "Barriere - 9 max - Cash"},
        {"ten seats", "$0.05 NL (10 max)", 10, "Barriere - 10 max - Cash"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The list is built anew for each row because the finder marks entries in it as assigned,
        // and a mark left from one row would hide the window from the next.
        Array<WindowManager::window_detail> windows;
        windows.add(window(1, "Lobby"));
        windows.add(window(2, "Paris - $0.02/$0.05"));
        windows.add(window(3, "Paris - $0.02/$0.05"));
        Array<WindowManager::window_detail> matched;
        Array<TableManager::table_detail> tables;
        site().locateTableWindow(hand(row.limit, row.highest), windows, matched, tables);
        ASSERT_EQ(matched.getCount(), 1);
        EXPECT_EQ(matched[0].window_number, 2u);
        // The mark is made in the caller's own array. The twin window with the same title stays
        // free for another table.
        EXPECT_TRUE(windows[1].assigned);
        EXPECT_FALSE(windows[2].assigned);
        ASSERT_EQ(tables.getCount(), 1);
        EXPECT_EQ(utf8(tables[0].layout_names[0]), row.layout);
        EXPECT_EQ(tables[0].reference_size, wxSize(802, 628));
    }
}

TEST_F(BarriereSite, ImporterTakesTextAndXmlFiles)
{
    TestSupport::TempDir folder;
    ASSERT_TRUE(TestSupport::writeFile(folder.file("a.txt"), "x\n"));
    ASSERT_TRUE(TestSupport::writeFile(folder.file("b.xml"), "x\n"));
    ASSERT_TRUE(TestSupport::writeFile(folder.file("c.dat"), "x\n"));
    Array<wxString> folders;
    folders.add(folder.path());
    BarriereOptions::handHistoryDirectories(folders);
    SmartPointer<AutoImporter> importer = site().getAutoImporter();
    wxString error;
    // The names are asked for without a load first. Three files are in the folder and c.dat is
    // left out, which gives 2.
    EXPECT_EQ(importer->getFileNames(error).getCount(), 2) << utf8(error);
    SmartPointer<AutoImporter> watcher = site().getAutoImporter();
    ASSERT_TRUE(watcher->load(error)) << utf8(error);
    EXPECT_TRUE(said("Barriere: Starting auto-import."));
    Array<SmartPointer<HandHistoryFeeder>> feeders;
    // The count message is checked after this call, which hands out one feeder for each of the two
    // accepted files.
    watcher->getNewFeeders(feeders);
    EXPECT_EQ(feeders.getCount(), 2);
    EXPECT_TRUE(said("Barriere: Found 2 files to monitor."));
    // The watcher is stopped while the temporary folder still exists.
    watcher->stop();
}
