// The GoFast hand grabber on a GoFast folder of the test's own with a recording HUD table
// controller, and the Winamax auto-importer that starts it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>

#include "Core/Settings/Options.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Input/TableManager.h"
#include "Sites/Winamax/WinamaxAutoImporter.h"
#include "Sites/Winamax/WinamaxHandGrabber.h"
#include "Sites/Winamax/WinamaxInterface.h"
#include "Sites/Winamax/WinamaxOptions.h"
#include "Sites/Winamax/WinamaxTableApi.h"
#include "Support/LoggedUserFolder.h"
#include "Support/SiteTestKit.h"
#include "Support/TitledWindowsKit.h"

namespace
{
using namespace std::chrono_literals;

// The cover windows the test pretends are on screen, by title.
std::mutex s_lock;
// Changed by the test while the grabber's thread looks covers up, so each access holds s_lock.
std::set<std::string> s_covers;
// Makes a window number from the title, so no table of windows is needed. The mask keeps 24 bits
// and the added 1 keeps the result from being 0, which findCover uses for "not found".
uint32_t idOf(const std::string& title)
{
    return static_cast<uint32_t>(std::hash<std::string>()(title) & 0xFFFFFF) + 1;
}
uint32_t findCover(const wxString& title)
{
    std::lock_guard<std::mutex> guard(s_lock);
    return s_covers.count(title.utf8_string()) ? idOf(title.utf8_string()) : 0;
}
// An id cannot be turned back into its title, so the covers on screen are searched for one that
// gives it. As soon as showCover removes the title, the id stops being valid.
bool coverValid(uint32_t id)
{
    std::lock_guard<std::mutex> guard(s_lock);
    for (const std::string& title : s_covers)
        if (idOf(title) == id)
            return true;
    return false;
}
// Shows or hides the cover of a table. The title has to be the exact one the grabber searches for,
// prefix included.
void showCover(const std::string& table, bool shown)
{
    std::lock_guard<std::mutex> guard(s_lock);
    const std::string title = "ZQW Winamax Table: " + table;
    if (shown)
        s_covers.insert(title);
    else
        s_covers.erase(title);
}

// Counts the lines that contain the part, not its occurrences: a line with the part twice counts
// once.
int countWith(const std::vector<wxString>& lines, const std::string& part)
{
    int n = 0;
    for (const wxString& line : lines)
        n += line.utf8_string().find(part) != std::string::npos ? 1 : 0;
    return n;
}

class WinamaxGrabberTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CurrencyManager::m_inst.init();
        Options::setString(WinamaxOptions::GROUP, "ClientFolder", m_client.path());
        Options::setBoolean(WinamaxOptions::GROUP, "GoFastDebug", true);
        // The hooks and the run state are shared by the whole program, so the former values are
        // kept here and put back in TearDown.
        m_formerHooks = WinamaxHandGrabber::setWindowHooks({&findCover, &coverValid});
        m_formerState = TableManager::sm_runState.exchange(TableManager::STATE_RUNNING);
        s_covers.clear();
    }
    void TearDown() override
    {
        WinamaxHandGrabber::setWindowHooks(m_formerHooks);
        TableManager::sm_runState = m_formerState;
        Options::setString(WinamaxOptions::GROUP, "ClientFolder", wxString());
        Options::setBoolean(WinamaxOptions::GROUP, "GoFastDebug", false);
    }
    // Takes the name from the same function as the table API, so the test writes where the GoFast
    // files are expected. It depends on the client folder set in SetUp.
    wxString file(const std::string& table) const
    {
        return WinamaxTableApi::goFastFileName(WinamaxOptions::goFastDirectory(), wxString::FromUTF8(table));
    }
    // Writes the old content and the new line back as a whole file, so earlier lines stay in place
    // and the file grows as a log would.
    void append(const std::string& table, const std::string& line)
    {
        const std::string before = TestSupport::readFile(file(table));
        ASSERT_TRUE(TestSupport::writeFile(file(table), before + line + "\n"));
    }

    // Declared first, so the toolkit is up before the other members are made and goes down after
    // them.
    wxInitializer m_toolkit;
    TestSupport::LoggedUserFolder m_user;
    TestSupport::TempDir m_client;
    WinamaxHandGrabber::WindowHooks m_formerHooks;
    int m_formerState = 0;
};

// A supported line without seats and without a comma at the end; the tests append ",seat0=[...]"
// and so on.
const char* const kLine = "fastfold=true,game=holdem,format=no-limit,tablename=[Lyon],currency=EUR,maxSeats=6,"
                          "smallblind=0.05,bigblind=0.1,user=[Me]";
}

TEST(WinamaxGrabberLines, KeysValuesAndRefusals)
{
    CurrencyManager::m_inst.init();
    WinamaxHandGrabber::hand_info line;
    bool supported = true;
    // Seats in the line count from 0 and in the result from 1, so seat3 becomes 4. The empty seat4
    // adds no player, and the hero is the player whose name equals the user field. "%2C" stands
    // for a comma inside a name, where a plain one would separate fields.
    ASSERT_TRUE(WinamaxHandGrabber::parseLine(
        "fastfold=true,game=omaha,format=pot-limit,tablename=[A%2C B],currency=EUR,maxSeats=9,bigblind=2.00,"
        "user=[Me],seat3=[Alice],seat3stack=100,seat4=[],seat0=[Me]",
        line, supported));
    EXPECT_EQ(line.tableName, "A, B");
    EXPECT_EQ(line.gameName, "Omaha Hi");
    EXPECT_EQ(line.stake, L"\u20AC2");
    ASSERT_EQ(line.players.getCount(), 2);
    EXPECT_EQ(line.players[0].seat, 4);
    EXPECT_EQ(line.players[0].name, "Alice");
    EXPECT_FALSE(line.players[0].hero);
    EXPECT_EQ(line.players[1].seat, 1);
    EXPECT_TRUE(line.players[1].hero);
    // The seat count is added for the six-seat table below, but not for this one with nine seats.
    EXPECT_EQ(WinamaxHandGrabber::limitText(line), L"\u20AC2 PL Hi FAST");

    // The same object is used again on purpose: the two players of the previous line must not
    // remain in it, as the count of 1 further down shows.
    ASSERT_TRUE(WinamaxHandGrabber::parseLine(kLine, line, supported));
    EXPECT_EQ(line.bigBlind, "0.10");
    EXPECT_EQ(line.stake, L"\u20AC0.10");
    EXPECT_EQ(WinamaxHandGrabber::limitText(line), L"\u20AC0.10 NL FAST (6 max)");

    // An encoded ", seat5=[x]" in a name adds no seat.
    ASSERT_TRUE(WinamaxHandGrabber::parseLine(std::string(kLine) + ",seat2=[x%2C seat5=%5By%5D]", line, supported));
    ASSERT_EQ(line.players.getCount(), 1);
    EXPECT_EQ(line.players[0].name, "x, seat5=[y]");

    EXPECT_FALSE(WinamaxHandGrabber::parseLine("fastfold=true,game=holdem,format=no-limit,tablename=[X],currency=USD",
                                               line, supported));
    // A refusal has two kinds. Here the line is readable but its currency is not supported; the
    // line with too many seats below also fails, yet supported stays true.
    EXPECT_FALSE(supported);
    std::string eleven = kLine;
    // Seats 0 to 10 make eleven players, too many for a line to be accepted.
    for (int i = 0; i < 11; ++i)
        eleven += ",seat" + std::to_string(i) + "=[P" + std::to_string(i) + "]";
    EXPECT_FALSE(WinamaxHandGrabber::parseLine(eleven, line, supported));
    EXPECT_TRUE(supported);
}

TEST_F(WinamaxGrabberTest, NewestLinePerTableReachesTheHudAndFilesGoAtTheEnd)
{
    // Has to exist before the grabber starts, or the first hand could go by unrecorded.
    TestSupport::RecordingTableReceiver receiver;
    showCover("Lyon", true);
    // Both lines are written before the grabber runs, so they are read in one pass and only the
    // newer one, with Me and Bob, may become a hand.
    append("Lyon", std::string(kLine) + ",seat0=[Old]");
    append("Lyon", std::string(kLine) + ",seat0=[Me],seat2=[Bob]");
    append("Refused", "fastfold=true,game=holdem,format=no-limit,tablename=[Refused],currency=USD,seat0=[A]");
    append("Slow", "fastfold=false,game=holdem,format=no-limit,tablename=[Slow],currency=EUR,seat0=[A]");
    auto grabber = std::make_unique<WinamaxHandGrabber>();
    // The grabber works on its own thread, so results are waited for and not read at once.
    ASSERT_TRUE(TestSupport::eventually([&] { return receiver.hands().size() >= 1; }));
    HandHistoryDatabase::hand_info hand = receiver.hands()[0];
    EXPECT_EQ(hand.site_id, 2200);
    EXPECT_EQ(hand.table_name, "Lyon");
    EXPECT_EQ(hand.table_type, "Cash");
    EXPECT_EQ(hand.limit, L"\u20AC0.10 NL FAST (6 max)");
    EXPECT_NE(hand.table_handle, 0u);
    ASSERT_EQ(hand.players.getCount(), 2);
    EXPECT_EQ(hand.players[0].name, "Me");
    EXPECT_TRUE(hand.players[0].is_hero);
    EXPECT_EQ(hand.players[1].seat, 3);

    // The cover is lost: no hand; found again: "New Go Fast Table: " once more.
    showCover("Lyon", false);
    append("Lyon", std::string(kLine) + ",seat0=[Me]");
    // Waits until the loss is logged before showing the cover again. Otherwise the grabber might
    // find the cover in time and turn this line into a hand.
    ASSERT_TRUE(TestSupport::eventually(
        [&] { return countWith(m_user.logged("WinamaxGoFast"), "Error: Window Not Found: Table: Lyon") >= 1; }));
    showCover("Lyon", true);
    append("Lyon", std::string(kLine) + ",seat0=[Me],seat1=[Cy]");
    ASSERT_TRUE(TestSupport::eventually([&] { return receiver.hands().size() >= 2; }));
    // Exactly two: the line written while the cover was hidden is not delivered later.
    EXPECT_EQ(receiver.hands().size(), 2u);
    // The thread has to be finished before the log and the files are checked, since the files are
    // deleted at the end of its work.
    grabber->stopAndWait();
    grabber.reset();

    const std::vector<wxString> log = m_user.logged("WinamaxGoFast");
    // Once at the start and once after the cover was found again; a line for a table already known
    // does not log it.
    EXPECT_EQ(countWith(log, "New Go Fast Table: Lyon Limit: "), 2);
    EXPECT_GE(countWith(log, "Lines Processed: 3, Skipped: 1"), 1) << "two lines of Lyon in one pass";
    EXPECT_EQ(countWith(log, "Error: Unsupported: "), 1);
    EXPECT_FALSE(wxFileExists(file("Lyon"))) << "read files are deleted at the end";
    EXPECT_FALSE(wxFileExists(file("Refused")));
}

TEST_F(WinamaxGrabberTest, ImporterStartsTheLivePartsAndWatchesOnlyTextFilesOfItsFolders)
{
    SiteInterface* site = SiteTestKit::registeredSite(2200);
    ASSERT_NE(site, nullptr);
    TestSupport::TempDir folder;
    ASSERT_TRUE(TestSupport::writeFile(folder.file("a.txt"), "x"));
    ASSERT_TRUE(TestSupport::writeFile(folder.file("b.dat"), "x"));
    // A text file in a subfolder, which must not be listed: only the top level of a configured
    // folder counts.
    wxFileName::Mkdir(folder.file("sub"), wxS_DIR_DEFAULT, 0);
    ASSERT_TRUE(TestSupport::writeFile(folder.file("sub/c.txt"), "x"));
    TestSupport::TempDir other;

    {
        // No folder: the importer needs configuring and starts nothing.
        WinamaxOptions::handHistoryDirectories(Array<wxString>());
        SmartPointer<AutoImporter> importer = site->getAutoImporter();
        wxString error;
        EXPECT_FALSE(importer->load(error));
        EXPECT_EQ(error, "Winamax auto-importer needs to be configured.");
        EXPECT_EQ(static_cast<WinamaxAutoImporter*>(importer.get())->tableApi(), nullptr);
    }
    Array<wxString> folders;
    folders.add(folder.path());
    // One of the two folders does not exist, which tests that a bad entry does not keep the good
    // one from being watched.
    folders.add(other.path() + "/missing");
    WinamaxOptions::handHistoryDirectories(folders);
    {
        // Quiet (the setup assistant's listing): the files, no thread.
        SmartPointer<AutoImporter> importer = site->getAutoImporter();
        // Must be set before the files are asked for, because listing them would otherwise start
        // the live parts as well.
        importer->quiet = true;
        wxString error;
        const Array<wxString> files = importer->getFileNames(error);
        ASSERT_EQ(files.getCount(), 1);
        EXPECT_EQ(wxFileName(files[0]).GetFullName(), "a.txt");
        EXPECT_EQ(static_cast<WinamaxAutoImporter*>(importer.get())->tableApi(), nullptr);
    }
    {
        // GoFast HUD off: only the table API client runs.
        WinamaxOptions::gofastHud(false);
        SmartPointer<AutoImporter> importer = site->getAutoImporter();
        auto* winamax = static_cast<WinamaxAutoImporter*>(importer.get());
        wxString error;
        ASSERT_TRUE(importer->load(error));
        // Loading succeeds and still fills in the error: the missing folder is reported while the
        // other one is watched.
        EXPECT_EQ(error, "Unable to monitor Winamax directory: " + other.path() + "/missing");
        EXPECT_EQ(winamax->watches().getCount(), 1);
        EXPECT_NE(winamax->tableApi(), nullptr);
        EXPECT_EQ(winamax->handGrabber(), nullptr);
        // Stopping removes the live parts and the watches, so the importer is back to its state
        // before loading.
        importer->stop();
        EXPECT_EQ(winamax->tableApi(), nullptr);
        EXPECT_EQ(winamax->watches().getCount(), 0);
    }
    {
        WinamaxOptions::gofastHud(true);
        SmartPointer<AutoImporter> importer = site->getAutoImporter();
        auto* winamax = static_cast<WinamaxAutoImporter*>(importer.get());
        wxString error;
        ASSERT_TRUE(importer->load(error));
        EXPECT_NE(winamax->tableApi(), nullptr);
        EXPECT_NE(winamax->handGrabber(), nullptr);
        importer->stop();
        EXPECT_EQ(winamax->handGrabber(), nullptr);
    }
    // The settings outlive this test, so the folders are cleared for the tests that follow.
    WinamaxOptions::handHistoryDirectories(Array<wxString>());
    Options::setString(WinamaxOptions::GROUP, "HandHistoryDirectories", wxString());
}
