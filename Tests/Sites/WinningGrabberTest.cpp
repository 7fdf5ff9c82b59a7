// The Winning Poker Network's Blitz hand grabber: the lines of the clients' seating files
// (table key and name, limit, unsupported games and currencies, invalid JSON), and the
// thread over a seating folder in a temporary client folder: every line of a file read in
// one poll and the file deleted, and without a client folder the "Unable to Launch Blitz
// HUD" box and the end of the thread.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/filename.h>
#include <wx/init.h>

#include "Core/CoreHooks.h"
#include "Core/Settings/Options.h"
#include "Sites/Winning/TruePokerHandGrabber.h"
#include "Sites/Winning/TruePokerOptions.h"
#include "Support/ExecutorPump.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

namespace
{
std::string blitzLine(const std::string& table = "Houston - 6 Max - Blitz", const std::string& currency = "USD",
                      const std::string& game = "holdem", const std::string& limit = "nl", const std::string& number = "7")
{
    return "{\"table_name\":\"" + table + "\",\"game_number\":" + number + ",\"game_type\":\"" + game +
           "\",\"bet_limit\":{\"bet_type\":\"" + limit + "\"},\"currency\":\"" + currency +
           "\",\"table_size\":6,\"fast_fold\":true,\"hero_player\":\"Ann\",\"players\":[{\"seat\":1,\"name\":\"Ann\"},"
           "{\"seat\":4,\"name\":\"Bob\"},{\"name\":\"NoSeat\"}],\"big_blind_amount\":0.1,\"small_blind_amount\":0.05}";
}

// Waits up to the limit for the condition, checking every 20 ms.
template <typename Condition>
bool waitFor(Condition condition, int milliseconds = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
}

TEST(WinningGrabberLines, BlitzLinesGiveTheTableAndItsPlayers)
{
    TestSupport::LoggedUserFolder user;
    TruePokerHandGrabber::hand_info hand;
    ASSERT_TRUE(TruePokerHandGrabber::parseLine(wxString::FromUTF8(blitzLine()), hand));
    EXPECT_EQ(hand.tableKey, "Houston - 6 Max");
    EXPECT_EQ(hand.tableName, "Houston $0.05/$0.10");
    EXPECT_EQ(hand.bigBlind, "$0.10");
    EXPECT_EQ(hand.game, "Holdem");
    EXPECT_EQ(hand.gameNumber, "7");
    EXPECT_TRUE(hand.fastFold);
    EXPECT_FALSE(hand.tournament);
    ASSERT_EQ(hand.players.size(), 2u) << "a player without a seat is left out";
    EXPECT_TRUE(hand.players[0].isHero);
    EXPECT_FALSE(hand.players[1].isHero);
    EXPECT_EQ(hand.players[1].seat, 4);
    EXPECT_EQ(TruePokerHandGrabber::limitText(hand), "$0.10 NL FAST (6 max)");

    // A whole-dollar stake loses its cents: "$1 NL FAST (6 max)".
    std::string dollar = blitzLine();
    dollar.replace(dollar.find("0.1,"), 4, "1,");
    dollar.replace(dollar.find("0.05}"), 5, "0.5}");
    ASSERT_TRUE(TruePokerHandGrabber::parseLine(wxString::FromUTF8(dollar), hand));
    EXPECT_EQ(TruePokerHandGrabber::limitText(hand), "$1 NL FAST (6 max)");
    EXPECT_EQ(hand.tableName, "Houston $0.50/$1");

    struct Row
    {
        const char* what;
        std::string line;
        const char* logged;
    };
    const std::vector<Row> refused = {
        {"euros", blitzLine("Houston - 6 Max - Blitz", "EUR"), "Unsupported: "},
        {"omaha", blitzLine("Houston - 6 Max - Blitz", "USD", "omaha"), "Unsupported: "},
        {"pot limit", blitzLine("Houston - 6 Max - Blitz", "USD", "holdem", "pl"), "Unsupported: "},
        {"a required key missing", "{\"table_name\":\"x\"}", "Unsupported: "},
        {"invalid JSON", "{\"table_name\":", "Error: invalid json: "},
    };
    for (const Row& row : refused)
    {
        SCOPED_TRACE(row.what);
        EXPECT_FALSE(TruePokerHandGrabber::parseLine(wxString::FromUTF8(row.line), hand));
        const std::vector<wxString> lines = user.logged("TruePokerBlitz");
        ASSERT_FALSE(lines.empty());
        bool found = false;
        for (const wxString& line : lines)
            found = found || line == wxString::FromUTF8(row.logged) + wxString::FromUTF8(row.line);
        EXPECT_TRUE(found) << lines.back().utf8_string();
    }
    // The errors of an invalid line are logged after it.
    const std::vector<wxString> lines = user.logged("TruePokerBlitz");
    EXPECT_TRUE(lines.back().StartsWith("JSON Error[0] "));
}

class WinningGrabberThread : public testing::Test
{
protected:
    void SetUp() override
    {
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        Options::setString(TruePokerOptions::GROUP, "ClientFolder", m_client.path());
        m_previous = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_captions.push_back(request.caption);
            return wxOK;
        });
    }
    void TearDown() override
    {
        CoreHooks::setMessageDialog(m_previous);
        m_user.reset();
    }
    std::vector<wxString> captions()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_captions;
    }

    // The toolkit's threads need it initialised.
    wxInitializer m_toolkit;
    TestSupport::TempDir m_client;
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    CoreHooks::MessageDialogFn m_previous;
    std::mutex m_lock;
    std::vector<wxString> m_captions;
};

TEST_F(WinningGrabberThread, WithoutAClientTheUserIsToldAndTheThreadEnds)
{
    // The box goes to the GUI thread, which this test's thread stands for.
    TestSupport::ExecutorPump pump;
    TruePokerHandGrabber grabber;
    EXPECT_TRUE(pump.until([&] { return !grabber.isRunning(); }));
    const std::vector<wxString> shown = captions();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Unable to Launch Blitz HUD");
    grabber.stopAndWait();
    const std::vector<wxString> lines = m_user->logged("TruePokerBlitz");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Error: Unable to detect installed WPN clients"), lines.end());
    EXPECT_EQ(lines.back(), "Thread End");
}

TEST_F(WinningGrabberThread, EveryLineOfAFileIsReadInOnePollAndTheFileDeleted)
{
    const wxString seating = m_client.path() + "/Home/Downloads/ACR Poker/seatingFiles";
    ASSERT_TRUE(wxFileName::Mkdir(seating, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    TruePokerHandGrabber grabber;
    // Three lines, a blank one among them: all are read before the file goes.
    const std::string text = blitzLine("Houston - 6 Max - Blitz", "USD", "holdem", "nl", "1") + "\n\n" +
                             blitzLine("Houston - 6 Max - Blitz", "EUR", "holdem", "nl", "2") + "\r\n" +
                             blitzLine("Dallas - 9 Max - Blitz", "USD", "holdem", "nl", "3");
    ASSERT_TRUE(TestSupport::writeFile(seating + "/seat.osf", text));
    EXPECT_TRUE(waitFor([&] { return !wxFileName::FileExists(seating + "/seat.osf"); })) << "the file is deleted";
    grabber.stopAndWait();
    const std::vector<wxString> lines = m_user->logged("TruePokerBlitz");
    int notFound = 0;
    int unsupported = 0;
    for (const wxString& line : lines)
    {
        notFound += line.StartsWith("Error: Window Not Found: Search Title: ") ? 1 : 0;
        unsupported += line.StartsWith("Unsupported: ") ? 1 : 0;
    }
    // No client windows here: both supported lines look for theirs.
    EXPECT_EQ(notFound, 2);
    EXPECT_EQ(unsupported, 1);
    EXPECT_EQ(lines.back(), "Thread End");
}
