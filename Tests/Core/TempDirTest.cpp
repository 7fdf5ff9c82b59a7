#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "Support/TestSupport.h"

namespace fs = std::filesystem;

// The test folder is removed with everything in it, and only that: what a link inside
// it points to keeps its contents and its permissions.
TEST(TempDirTest, RemovalLeavesTheTargetsOfLinksAsTheyWere)
{
    TestSupport::TempDir outside;
    const fs::path target = fs::path(outside.path().utf8_string()) / "kept.sql";
    std::ofstream(target) << "SELECT 1;";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::path inner;
    {
        TestSupport::TempDir dir;
        inner = fs::path(dir.path().utf8_string());
        fs::create_directories(inner / "Data" / "locked");
        fs::create_symlink(target, inner / "Data" / "kept.sql");
        fs::permissions(inner / "Data" / "locked", fs::perms::none);
    }
    EXPECT_FALSE(fs::exists(inner)) << "the folder, its link and a folder without permissions are gone";
    ASSERT_TRUE(fs::exists(target));
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
              fs::status(target).permissions() & fs::perms::all);
}
