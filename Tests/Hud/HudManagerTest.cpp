// The HUD manager with the peer program standing in for VelvaneHud4 where the launcher
// looks for it (the application folder, pointed at a temporary folder): the start-up
// conversation, the version check, a missing program, the ids and the stop.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "Core/CoreHooks.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Settings/ApplicationOptions.h"
#include "Core/Settings/HudOptions.h"
#include "Core/Settings/Options.h"
#include "Core/Signals.h"
#include "HudPeerProcess.h"
#include "Hud/Channel/vnxPipe.h"
#include "Core/Platform/vnxProcess.h"
#include "Hud/HudIpcServer.h"
#include "Hud/HudManager.h"
#include "Support/ExecutorPump.h"
#include "Support/LoggedUserFolder.h"

extern char** environ;

namespace
{
const char* const kOutOfDate = "Hud executable is out of date.\n\nPlease reinstall Velvane 4.";

struct ShownBox
{
    wxString text;
    wxString caption;
    int style;
};

class HudManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousApp = Options::getAppDirectory();
        Options::setAppDirectory(app.path());
        setenv("VN_HUD_STANDIN_RECORD", record().c_str(), 1);
        HudManager::resetVersionCheckForTests();
        m_previousBox = CoreHooks::setMessageBox([this](const wxString& text, const wxString& caption, int style) {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_boxes.push_back({text, caption, style});
            return wxOK;
        });
        m_previousTags = HudManager::setHandTagsHook([this](const wxString&) {
            ++m_tagReads;
            return std::vector<HudManager::HandTag>{{"Fold", "fold.png"}, {"Bluff|Big", "bluff.png"}};
        });
    }

    void TearDown() override
    {
        HudManager::shutdown(true);
        HudManager::setHandTagsHook(m_previousTags);
        CoreHooks::setMessageBox(m_previousBox);
        Options::setAppDirectory(m_previousApp);
        unsetenv("VN_HUD_STANDIN_RECORD");
        unsetenv("VN_HUD_STANDIN_VERSION");
        unsetenv("VN_HUD_STANDIN_STALL");
    }

    // Puts the stand-in where the launcher looks.
    void installStandIn()
    {
        const std::string target = std::string(app.file("VelvaneHud4").utf8_str());
        std::filesystem::copy_file(HudPeerProcess::program(), target,
                                   std::filesystem::copy_options::overwrite_existing);
        chmod(target.c_str(), 0700);
    }

    std::string record() const { return std::string(app.file("record.txt").utf8_str()); }

    // What the stand-in received, one line per command (see Peer/HudPeer.cpp).
    std::vector<std::string> received() const
    {
        std::vector<std::string> lines;
        std::ifstream in(record());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    bool receivedStartingWith(const std::string& prefix, size_t count = 1) const
    {
        size_t found = 0;
        for (const std::string& line : received())
            if (line.rfind(prefix, 0) == 0)
                ++found;
        return found >= count;
    }

    std::vector<ShownBox> boxes()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_boxes;
    }

    size_t pongs() const { return user.logged("HudIpcClient").size(); }

    // The running HUD programs of this test's channel.
    std::vector<int> hudProcesses() const
    {
        int ids[64];
        const int found = vnxProcess::getProcessIds("VelvaneHud4", ids, 64);
        std::vector<int> ours;
        for (int i = 0; i < found; ++i)
        {
            std::string theirs;
            if (vnxProcess::getEnvironmentValue(ids[i], vnxPipe::channelVariable, theirs) &&
                theirs == channel.suffix())
                ours.push_back(ids[i]);
        }
        return ours;
    }

    TestSupport::LoggedUserFolder user;
    ScopedHudChannel channel;
    TestSupport::TempDir app;
    TestSupport::ExecutorPump pump;
    std::atomic<int> m_tagReads{0};

private:
    wxString m_previousApp;
    CoreHooks::MessageBoxFn m_previousBox;
    HudManager::HandTagsFn m_previousTags;
    std::mutex m_mutex;
    std::vector<ShownBox> m_boxes;
};

std::string option(const char* name, const std::string& tagged)
{
    return std::string("2|10:") + name + "|" + tagged;
}
} // namespace

TEST_F(HudManagerTest, LaunchSendsOptionsPingAndTagsInOrder)
{
    installStandIn();
    HudManager::startup();
    ASSERT_TRUE(pump.until([&] { return receivedStartingWith("6|"); })) << "the tags reach the HUD program";
    ASSERT_TRUE(pump.until([&] { return pongs() == 1; }));

    const std::string logFile = std::string((Options::getLogDirectory() + "/VelvaneHud4.log").utf8_str());
    const std::vector<std::string> expected = {
        option("DataDirectory", "10:" + std::string(Options::getDataDirectory().utf8_str())),
        option("Logging", "10:" + logFile),
        option("ConfigFile", "10:" + std::string(Options::getDefaultConfigFile().utf8_str())),
        option("ThemeDeck", "10:Default"),
        option("CoverOverlap", "6:50"),
        option("LowOpacityTranslucency", "6:90"),
        option("VectorScaling", "1:1"),
        option("ShowEquityPercentages", "1:1"),
        option("GroupOutline", "1:1"),
        option("CopyCurrentHand", "1:0"),
        option("CopyPreviousHand", "1:0"),
        option("MarkCurrentHand", "1:0"),
        option("MarkPreviousHand", "1:0"),
        option("BelowMinOppsIndicator", "10:<"),
        "7|3:60|6:1|10:Stack size|6:0",
        "ping",
        "6|3:59|6:2|10:Fold|10:fold.png|10:Bluff%7CBig|10:bluff.png",
    };
    std::vector<std::string> lines = received();
    ASSERT_EQ(expected.size(), lines.size());
    EXPECT_EQ(0u, lines[15].rfind("1|9:", 0)) << lines[15];
    EXPECT_NE(std::string::npos, lines[15].find("|10:Launch:")) << lines[15];
    lines[15] = "ping";
    EXPECT_EQ(expected, lines);

    EXPECT_TRUE(user.logged("HudIpcClient")[0].StartsWith("PONG: Launch: ")) << user.logged("HudIpcClient")[0];
    EXPECT_EQ(std::vector<wxString>{"Launching: " + app.file("VelvaneHud4")}, user.logged("HudLauncher"));
    EXPECT_TRUE(boxes().empty()) << "version 8 is current";

    // A change of the dynamic options resends them and the filter list, not the start-up ones.
    HudOptions::setTourneyStackFilter(2, 1);
    HudManager::inst()->sendDynamicOptionsToHud(true);
    ASSERT_TRUE(pump.until([&] { return receivedStartingWith("7|", 2); }));
    lines = received();
    ASSERT_EQ(expected.size() + 10, lines.size());
    EXPECT_EQ(option("LowOpacityTranslucency", "6:90"), lines[expected.size()]);
    EXPECT_EQ("7|3:60|6:1|10:Stack size|6:1|10:between 11 and 20 BB", lines.back());

    // Table Select hands and pings go out as they are asked for.
    HudManager* manager = HudManager::inst();
    const unsigned hand = manager->addTableSelect();
    Array<wxString> texts;
    texts.add("Seat 1: Hero");
    texts.add(wxString::FromUTF8("Seat 2: Ren\xC3\xA9"));
    manager->updateTableSelectHand(hand, texts);
    manager->deleteTableSelectHand(hand);
    manager->ping("POPUP BEGIN");
    manager->signal();
    ASSERT_TRUE(pump.until([&] { return receivedStartingWith("1|", 2); }));
    lines = received();
    ASSERT_EQ(expected.size() + 13, lines.size());
    EXPECT_EQ("8|7:1|6:2|10:Seat 1: Hero|10:Seat 2: Ren\xC3\xA9", lines[lines.size() - 3]);
    EXPECT_EQ("9|7:1", lines[lines.size() - 2]);
    EXPECT_NE(std::string::npos, lines.back().find("|10:POPUP BEGIN"));
    ASSERT_TRUE(pump.until([&] { return pongs() == 2; }));
    EXPECT_TRUE(user.logged("HudIpcClient")[1].StartsWith("PONG: POPUP BEGIN ")) << user.logged("HudIpcClient")[1];

    HudManager::shutdown(false);
    EXPECT_TRUE(pump.until([&] { return received().back() == "3"; })) << "the shutdown command ends the conversation";
    EXPECT_TRUE(pump.until([&] { return hudProcesses().empty(); })) << "the HUD program exits on it";
    EXPECT_EQ(nullptr, HudManager::inst());
}

TEST_F(HudManagerTest, StackSizeLabelsAndLoggingOption)
{
    installStandIn();
    // Row 2's second range is 11 to 20.99 big blinds, row 5's second 56 and up; row 0's
    // stored choice lies outside its ranges and counts as none.
    HudOptions::setTourneyStackFilter(2, 1);
    HudOptions::setTourneyStackFilter(5, 1);
    HudOptions::setTourneyStackFilter(0, 7);
    ApplicationOptions::setLoggingOverride(false);
    HudManager::startup();
    const bool done = pump.until([&] { return receivedStartingWith("6|"); });
    ApplicationOptions::setLoggingOverride(true);
    ASSERT_TRUE(done);

    const std::vector<std::string> lines = received();
    ASSERT_GE(lines.size(), 15u);
    EXPECT_EQ(option("Logging", "10:"), lines[1]) << "logging off sends an empty path";
    EXPECT_EQ("7|3:60|6:1|10:Stack size|6:2|10:between 11 and 20 BB|10:greater than 56 BB", lines[14]);
}

TEST_F(HudManagerTest, OutOfDateProgramIsReportedOncePerProcess)
{
    installStandIn();
    setenv("VN_HUD_STANDIN_VERSION", "7", 1);
    HudManager::startup();
    ASSERT_TRUE(pump.until([&] { return pongs() == 1; }));
    HudManager::shutdown(false);

    const std::vector<ShownBox> shown = boxes();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(kOutOfDate, shown[0].text);
    EXPECT_EQ("Hud Version Error", shown[0].caption);
    EXPECT_EQ(wxOK | wxICON_ERROR, shown[0].style);

    // A second launch in the same run does not ask again.
    HudManager::startup();
    ASSERT_TRUE(pump.until([&] { return pongs() == 2; }));
    HudManager::shutdown(false);
    EXPECT_EQ(1u, boxes().size());
}

// A program that is not there, or cannot be started, is reported once; the manager goes
// on to the tags and stops normally.
TEST_F(HudManagerTest, MissingOrBrokenProgramIsReportedAndTheManagerGoesOn)
{
    struct Case
    {
        const char* what;
        std::function<void(const std::string& path)> place;
        const char* text;
        std::vector<wxString> logged;
    };
    const wxString path = app.file("VelvaneHud4");
    const Case cases[] = {
        {"no program", [](const std::string&) {}, "The Hud executable could not be found.",
         {"(Error) Unable to locate Velvane Hud executable"}},
        {"a folder of the name", [](const std::string& p) { mkdir(p.c_str(), 0700); },
         "The Hud executable could not be found.", {"(Error) Unable to locate Velvane Hud executable"}},
        {"a file that is no program",
         [](const std::string& p) {
             TestSupport::writeFile(wxString::FromUTF8(p), std::string(64, '\x01'));
             chmod(p.c_str(), 0700);
         },
         "The Hud executable could not be launched.", {"Launching: " + path, "(Error) Unable to launch Velvane Hud"}},
    };
    size_t before = 0;
    int tagReads = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(std::string(path.utf8_str()));
        c.place(std::string(path.utf8_str()));
        HudManager::startup();
        ++tagReads;
        ASSERT_TRUE(pump.until([&] { return m_tagReads.load() == tagReads; })) << "the manager goes on to the tags";
        const std::vector<ShownBox> shown = boxes();
        ASSERT_EQ(before + 1, shown.size());
        EXPECT_EQ(c.text, shown.back().text);
        EXPECT_EQ("Fatal Error", shown.back().caption);
        EXPECT_EQ(wxOK | wxICON_ERROR, shown.back().style);
        const std::vector<wxString> lines = user.logged("HudLauncher");
        ASSERT_GE(lines.size(), c.logged.size());
        EXPECT_EQ(c.logged, std::vector<wxString>(lines.end() - static_cast<long>(c.logged.size()), lines.end()));
        HudManager::shutdown(false);
        EXPECT_EQ(before + 1, boxes().size()) << "no version box for a HUD program that never attached";
        before = boxes().size();
    }
}

// Ids are indexes into the reference tables; a freed index is taken by the next new
// object. The launcher is left pending: stopping must not wait for the GUI thread.
TEST_F(HudManagerTest, IdsAreReusedAndStopDoesNotWaitForThePendingLauncher)
{
    HudManager::startup();
    HudManager* manager = HudManager::inst();
    ASSERT_NE(nullptr, manager);
    int objects[6];
    EXPECT_EQ(0u, manager->refInc(HudManager::HUD_ITEM, &objects[0]));
    EXPECT_EQ(1u, manager->refInc(HudManager::HUD_ITEM, &objects[1]));
    EXPECT_EQ(2u, manager->refInc(HudManager::HUD_ITEM, &objects[2]));
    manager->refDec(HudManager::HUD_ITEM, 1);
    EXPECT_EQ(nullptr, manager->lookup(HudManager::HUD_ITEM, 1));
    EXPECT_EQ(1u, manager->refInc(HudManager::HUD_ITEM, &objects[3]));
    EXPECT_EQ(3u, manager->refInc(HudManager::HUD_ITEM, &objects[4]));

    // The same object twice: one id, two references.
    EXPECT_EQ(0u, manager->refInc(HudManager::HUD_ITEM, &objects[0]));
    manager->refDec(HudManager::HUD_ITEM, 0);
    EXPECT_EQ(&objects[0], manager->lookup(HudManager::HUD_ITEM, 0));
    manager->refDec(HudManager::HUD_ITEM, 0);
    EXPECT_EQ(nullptr, manager->lookup(HudManager::HUD_ITEM, 0));
    manager->refDec(HudManager::HUD_ITEM, 0);
    EXPECT_EQ(0u, manager->refInc(HudManager::HUD_ITEM, &objects[5])) << "a free entry does not go below 0";

    // Out of range, and a table without entries: nothing changes.
    manager->refDec(HudManager::HUD_ITEM, 4);
    manager->refDec(HudManager::WINDOW_UPDATER, 0);
    EXPECT_EQ(&objects[4], manager->lookup(HudManager::HUD_ITEM, 3));
    EXPECT_EQ(nullptr, manager->lookup(HudManager::WINDOW_UPDATER, 0));
    EXPECT_EQ(0u, manager->refInc(HudManager::WINDOW_UPDATER, &objects[0])) << "the two tables are apart";

    std::vector<unsigned> selects(3);
    std::vector<std::thread> threads;
    for (unsigned& s : selects)
        threads.emplace_back([&s, manager] { s = manager->addTableSelect(); });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ((std::set<unsigned>{1, 2, 3}), std::set<unsigned>(selects.begin(), selects.end()));

    HudManager::shutdown(false);
    EXPECT_EQ(nullptr, HudManager::inst());
    pump.until([] { return false; }, 100); // the late launcher starts nothing
    EXPECT_TRUE(user.logged("HudLauncher").empty());
    EXPECT_TRUE(boxes().empty());
}

TEST_F(HudManagerTest, ShutdownWithKillWhileTheHudNoLongerReads)
{
    installStandIn();
    setenv("VN_HUD_STANDIN_STALL", "1", 1);
    HudManager::startup();
    ASSERT_TRUE(pump.until([&] { return receivedStartingWith("1|") && m_tagReads.load() == 1; }));
    ASSERT_EQ(1u, hudProcesses().size());

    HudManager::shutdown(true);
    EXPECT_EQ(nullptr, HudManager::inst());
    EXPECT_FALSE(receivedStartingWith("3")) << "the stalled program never read the shutdown command";
    EXPECT_TRUE(pump.until([&] { return hudProcesses().empty(); })) << "it was killed";
}

// Stale HUD programs of this user and channel are ended; a parallel run's, on another
// channel, are not.
TEST_F(HudManagerTest, KillHudProcessesEndsOnlyThisChannel)
{
    HudManager::kill_hud_processes();
    EXPECT_TRUE(user.logged("HudIpcInterface").empty()) << "nothing runs: nothing logged";

    installStandIn();
    const std::string program = std::string(app.file("VelvaneHud4").utf8_str());
    auto spawn = [&](const std::string& suffix) {
        // Each stand-in needs its channel's pipes to attach to, then stalls there.
        setenv(vnxPipe::channelVariable, suffix.c_str(), 1);
        setenv("VN_HUD_STANDIN_STALL", "1", 1);
        auto pipes = std::make_shared<HudIpcServer>();
        pipes->create();
        pid_t pid = 0;
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        EXPECT_EQ(0, posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ));
        setenv(vnxPipe::channelVariable, channel.suffix().c_str(), 1);
        return std::make_pair(pid, pipes);
    };
    const auto ours = spawn(channel.suffix());
    const auto theirs = spawn(channel.suffix() + "other");
    ASSERT_TRUE(pump.until([&] { return hudProcesses().size() == 1; }));

    HudManager::kill_hud_processes();
    EXPECT_TRUE(processEnds(ours.first));
    EXPECT_EQ(std::vector<wxString>{wxString::Format("Killing Hud Process: %d", ours.first)},
              user.logged("HudIpcInterface"));
    EXPECT_EQ(0, kill(theirs.first, 0)) << "the other channel's program still runs";
    kill(theirs.first, SIGKILL);
    EXPECT_TRUE(processEnds(theirs.first));
}

// Another account created the command pipe's objects first, as anyone can: the user is
// told, and no HUD program is started to read what that account wrote there.
TEST_F(HudManagerTest, AChannelTakenByAnotherAccountIsReportedAndNoHudIsStarted)
{
    const OtherAccount other;
    if (!other.ok())
        GTEST_SKIP() << other.whyNot();
    installStandIn();
    const std::string prefix = vnxPipe::objectName(HudIpcServer::sendPipeName);
    const PipeRemoval removal{prefix};
    ASSERT_TRUE(other.run([&] { return plantPipe(prefix, PIPE_ALL, 0666); }));
    const std::string planted = pipeFiles(prefix)[0];

    HudManager::startup();
    ASSERT_TRUE(pump.until([&] { return !boxes().empty(); }));
    const ShownBox shown = boxes()[0];
    EXPECT_EQ("Hud Channel Error", shown.caption);
    EXPECT_EQ(wxOK | wxICON_ERROR, shown.style);
    const wxString reason =
        wxString::FromUTF8(planted) + " belongs to another account (user id " + std::to_string(other.uid()) + ")";
    EXPECT_NE(wxNOT_FOUND, shown.text.Find(reason)) << shown.text;
    EXPECT_TRUE(shown.text.StartsWith("The Hud was not started")) << shown.text;
    EXPECT_EQ((std::vector<wxString>{"(Error): unable to create send buffer", "(Error) " + reason}),
              user.logged("HudIpcServer"));
    EXPECT_EQ(std::vector<wxString>{"(Error) Hud not launched: its command channel is not private"},
              user.logged("HudLauncher"));

    HudManager::shutdown(false);
    EXPECT_EQ(1u, boxes().size()) << "no version box";
    EXPECT_TRUE(hudProcesses().empty());
    EXPECT_TRUE(received().empty()) << "the stand-in never ran";
    for (const std::string& file : pipeFiles(vnxPipe::objectName(HudIpcServer::receivePipeName)))
        EXPECT_NE(0, access(file.c_str(), F_OK)) << file << ": the other pipe is closed again";
    struct stat info {};
    ASSERT_EQ(0, lstat(planted.c_str(), &info));
    EXPECT_EQ(other.uid(), info.st_uid) << "the other account's object is left alone";
}
