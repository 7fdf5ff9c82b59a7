// The per-thread trace: the last 64 entries of each thread, oldest dropped first, formats
// filled in, other threads' traces untouched.

#include <gtest/gtest.h>

#include <thread>

#include "HudApp/ThreadLog.h"

TEST(ThreadLog, KeepsTheLastSixtyFourEntriesOfEachThread)
{
    std::vector<ThreadLog::Entry> other;
    std::thread([&] {
        ThreadLog::logf("Other", "command: %d", 7);
        other = ThreadLog::snapshot();
    }).join();

    for (int i = 0; i < 65; ++i)
        ThreadLog::logf("TableItemHud", "command: %d", i);
    ThreadLog::logLiteral("HudIpcClient", "thread_dispatch_command: end");
    ThreadLog::logf("HudIpcClient", "[%08X] %s", 0xABCu, "setProfile");
    ThreadLog::log("Wide", wxString::FromUTF8("text \xC3\xA9"));
    const std::vector<ThreadLog::Entry> own = ThreadLog::snapshot();
    ASSERT_EQ(64u, own.size());
    EXPECT_EQ("command: 4", own[0].text) << "the oldest entries went first";
    EXPECT_EQ("command: 64", own[60].text);
    EXPECT_EQ("thread_dispatch_command: end", own[61].text);
    EXPECT_EQ("HudIpcClient", own[61].component);
    EXPECT_EQ("[00000ABC] setProfile", own[62].text);
    EXPECT_EQ(wxString::FromUTF8("text \xC3\xA9"), own[63].text);
    EXPECT_LE(own[0].time, own[63].time);

    // A new thread may reuse the id of one that ended (and so its list): only its newest
    // entry is known.
    ASSERT_FALSE(other.empty());
    EXPECT_EQ("Other", other.back().component);
    EXPECT_EQ("command: 7", other.back().text);
    for (const ThreadLog::Entry& entry : own)
        EXPECT_NE("Other", entry.component);
}
