#include <gtest/gtest.h>

#include "HostFixture.h"
#include "Apps/ApiSend.h"
#include "Core/ApiAppManager.h"
#include "Core/Settings/Options.h"
#include "Database/Stats/StatManager.h"

namespace
{
TEST(AppHostKeys, FolderAndSettingsKeys)
{
    struct Case
    {
        const char* name;
        const char* folder;
        const char* key;
    };
    const Case cases[] = {{"Ab", "QWI=", "QWI_.Enabled"}, {"Abc", "QWJj", "QWJj.Enabled"}, {"???", "Pz8-", "Pz8/.Enabled"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(vnApiAppHost::folderKey(c.name), c.folder) << c.name;
        EXPECT_EQ(vnApiAppHost::enabledKey(c.name), c.key) << c.name;
    }
}

using Host = HostFixture;

TEST_F(Host, QueriesByName)
{
    vnApiAppHost* host = vnApiAppHost::inst();
    host->addApp("Gamma", "G-1", "1", "");
    EXPECT_EQ(host->getAppSessionID("Gamma"), 3);
    EXPECT_EQ(host->getAppSessionID("Alpha"), 1);
    EXPECT_EQ(host->getAppSessionID("Nobody"), 0);
    EXPECT_EQ(host->getAppID("Nobody"), "");
    EXPECT_FALSE(host->getAppIsEnabled("Nobody"));
    EXPECT_TRUE(host->getAppIsEnabled("Alpha"));
    EXPECT_TRUE(vnApiAppManager::inst()->hasApp("Beta"));
    EXPECT_FALSE(vnApiAppManager::inst()->hasApp("beta"));
    const Array<wxString> apps = host->getApps();
    ASSERT_EQ(apps.getCount(), 3);
    EXPECT_EQ(apps[2], "Gamma");
    host->setAppRequestedSetting("Alpha", "active_player");
    host->setAppRequestedSetting("Alpha", "active_player");
    EXPECT_EQ(host->appInfo("Alpha").requestedSettings.getCount(), 1);
    EXPECT_EQ(host->appInfo("Alpha").watchId, 0);
}

TEST_F(Host, UnchangedEnableFlagWritesAndLogsNothing)
{
    vnApiAppHost* host = vnApiAppHost::inst();
    const unsigned long before = Options::changeCount();
    host->setAppIsEnabled("Alpha", true);
    EXPECT_EQ(Options::changeCount(), before);
    EXPECT_TRUE(user.logged("AppManager").empty());

    host->setAppIsEnabled("Alpha", false);
    EXPECT_FALSE(host->getAppIsEnabled("Alpha"));
    EXPECT_FALSE(Options::getBoolean("Apps", vnApiAppHost::enabledKey("Alpha"), true));
    EXPECT_EQ(user.logged("AppManager"), (std::vector<wxString>{"Sending stop watching command to watchdog",
                                                                 "Sending quit to disabled app: Alpha"}));
    // A record made again from the list takes the stored flag.
    host->addApp("Alpha", "ALPHA-2", "1.0", "alpha");
    EXPECT_FALSE(host->appInfo("Alpha").enabled);
}

TEST_F(Host, LaunchBuildsTheArgumentTextAndFolders)
{
    vnApiAppHost* host = vnApiAppHost::inst();
    host->clearApps();
    host->addApp("Runner", "R-1", "1", helper("vn_app_exits"));
    host->addApp("Idle", "I-1", "1", helper("vn_app_exits"));
    host->addApp("Bare", "B-1", "1", "");
    host->setAppIsEnabled("Idle", false);
    host->launchApps();

    const vnApiAppHost::app_info_t runner = host->appInfo("Runner");
    EXPECT_EQ(runner.watchId, 1);
    EXPECT_EQ(host->appInfo("Idle").watchId, 0);
    EXPECT_TRUE(wxDirExists(runner.dataDirectory));
    EXPECT_TRUE(wxDirExists(runner.logDirectory));
    EXPECT_TRUE(wxDirExists(host->appInfo("Bare").dataDirectory));
    EXPECT_EQ(runner.dataDirectory, Options::getUserDataDirectory() + "/AppsData/UnVubmVy");
    EXPECT_EQ(runner.logDirectory, Options::getLogDirectory() + "/AppsLogs/UnVubmVy");

    const std::vector<vnApiWatchdog::watch_info> watches = vnApiWatchdog::sm_watchdog->watches();
    ASSERT_EQ(watches.size(), 1u);
    EXPECT_EQ(watches[0].arguments, "--tracker=vn4 --root_directory=\"" + runner.appDirectory + "\" --data_directory=\"" +
                                        runner.dataDirectory + "\" --log_directory=\"" + runner.logDirectory + "\"");
    EXPECT_EQ(watches[0].processName, "vn_app_exits");
    EXPECT_GT(watches[0].pid, 0);
    const std::vector<wxString> logged = user.logged("AppManager");
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Not launching disabled app: Idle"), logged.end());
    EXPECT_NE(std::find(logged.begin(), logged.end(), "App is missing a launch command.  Aborting launch"), logged.end());
}

// The catalogue the request handlers use is the host's "Api" one. The installation of the
// app list reads it; from then on every load of the global catalogue reloads it (an
// app statistic that was never saved goes), also after the launch, and not after shutdown.
TEST_F(Host, TheAppCatalogueIsTheHostsAndFollowsTheGlobalOne)
{
    vnApiAppHost* host = vnApiAppHost::inst();
    StatManager* catalogue = vnApiAppManager::inst()->statManager();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue, host->statManager());
    EXPECT_STREQ(catalogue->getOwner(), "Api");
    EXPECT_EQ(vnApiAppHost::statManagerCriticalSection(), vnApiAppManager::inst()->statManagerCriticalSection());

    const wxString previousApp = Options::getAppDirectory();
    Options::setAppDirectory(VN_SOURCE_DIR);
    host->clearApps();
    // An empty list installs nothing and reads nothing.
    ASSERT_TRUE(host->loadApps(std::vector<vnApiAppHost::app_list_entry_t>()));
    EXPECT_FALSE(catalogue->hasStat("Cash Player", "VPIP"));
    vnApiAppHost::app_list_entry_t quiet;
    quiet.id = "Q-1";
    quiet.name = "Quiet";
    ASSERT_TRUE(host->loadApps(std::vector<vnApiAppHost::app_list_entry_t>{quiet}));
    EXPECT_TRUE(catalogue->hasStat("Cash Player", "VPIP")) << "read from the shipped definitions";

    auto addUnsaved = [&] {
        catalogue->addApiStat("Cash Player", "Unsaved App Stat", "d", "", "Unsaved", 40, "1", "");
        EXPECT_TRUE(catalogue->hasStat("Cash Player", "Unsaved App Stat"));
    };
    addUnsaved();
    StatManager::inst()->loadStats();
    EXPECT_FALSE(catalogue->hasStat("Cash Player", "Unsaved App Stat")) << "reloaded with the global catalogue";

    host->launchApps();
    addUnsaved();
    StatManager::inst()->loadStats();
    EXPECT_FALSE(catalogue->hasStat("Cash Player", "Unsaved App Stat")) << "still followed after the launch";

    host->shutdown();
    addUnsaved();
    StatManager::inst()->loadStats();
    EXPECT_TRUE(catalogue->hasStat("Cash Player", "Unsaved App Stat")) << "let go at shutdown";
    catalogue->loadStats();
    Options::setAppDirectory(previousApp);
}

TEST_F(Host, TerminateAndShutdown)
{
    vnApiAppHost* host = vnApiAppHost::inst();
    host->setAppIsEnabled("Beta", false);
    host->terminateApp("Beta");
    EXPECT_EQ(user.logged("AppManager").back(), "Terminating app: Beta");
    EXPECT_TRUE(messages().empty());

    // A silent app: the exchange times out, the app is ended and the user told.
    TestChannel::Peer* peer = channel->connect();
    ASSERT_TRUE(ApiUtil::stringToJsonValue(channel->handshake(peer, "Alpha", "ALPHA-1", "1.2", true)).HasMember("result"));
    ASSERT_TRUE(TestSupport::eventually([&] { return peer->connection->m_state == vnApiConnection::StateIdleWait; }));
    vnApiServer::setAnswerWait([](VnxEvent&, unsigned) { return false; });
    VelvaneApiSend send("Alpha");
    EXPECT_FALSE(send.sendMenuItem("Open"));
    EXPECT_EQ(send.m_error, "Error: timeout (abort) (-110)");
    EXPECT_FALSE(host->getAppIsEnabled("Alpha"));
    EXPECT_TRUE(Options::getBoolean("Apps", vnApiAppHost::enabledKey("Alpha"), true));
    EXPECT_EQ(messages(), std::vector<wxString>{"Alpha Stopped Responding|Alpha has stopped responding and therefore has been "
                                                "closed.\n\nPlease report this problem to the developer of Alpha"});
    vnApiServer::setAnswerWait({});

    // Shutdown runs once; afterwards nothing is terminated.
    host->shutdown();
    const size_t quits = user.logged("vnApiRemoteRequest").size();
    host->shutdown();
    EXPECT_EQ(user.logged("vnApiRemoteRequest").size(), quits);
    EXPECT_EQ(vnApiServer::sm_server, nullptr);
    EXPECT_EQ(vnApiWatchdog::sm_watchdog, nullptr);
    const size_t lines = user.logged("AppManager").size();
    host->terminateApp("Beta");
    EXPECT_EQ(user.logged("AppManager").size(), lines);
}
}
