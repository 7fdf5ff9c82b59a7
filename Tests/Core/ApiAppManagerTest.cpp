// The add-on apps' pause: nested busy periods send one "sleep_begin" at the first and one
// "sleep_end" when the last has ended.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/ApiAppManager.h"

TEST(ApiAppManager, NestedBusyPeriodsSendOneBeginAndOneEnd)
{
    std::vector<std::string> sent;
    vnApiAppManager* apps = vnApiAppManager::inst();
    ASSERT_EQ(apps, vnApiAppManager::inst());
    vnApiAppManager::SendFn previous =
        apps->setSendHook([&sent](const wxString& message) { sent.push_back(std::string(message.utf8_str())); });

    apps->sleepBegin();
    apps->sleepBegin();
    EXPECT_EQ(apps->sleepCount(), 2);
    apps->sleepEnd();
    EXPECT_EQ(sent, std::vector<std::string>{"sleep_begin"});
    apps->sleepEnd();
    // An end without a begin changes nothing.
    apps->sleepEnd();
    EXPECT_EQ(apps->sleepCount(), 0);
    EXPECT_EQ(sent, (std::vector<std::string>{"sleep_begin", "sleep_end"}));

    apps->setSendHook(previous);
}

// No app counts as installed until the add-on host answers; then its answer holds.
TEST(ApiAppManager, InstalledAppsAreAskedOfTheHost)
{
    vnApiAppManager* manager = vnApiAppManager::inst();
    const vnApiAppManager::HasAppFn previous = manager->setHasAppHook(nullptr);
    EXPECT_FALSE(manager->hasApp("Ignition Hand Grabber"));
    manager->setHasAppHook([](const wxString& name) { return name == "Ignition Hand Grabber"; });
    EXPECT_TRUE(manager->hasApp("Ignition Hand Grabber"));
    EXPECT_FALSE(manager->hasApp("ignition hand grabber"));
    manager->setHasAppHook(previous);
}
