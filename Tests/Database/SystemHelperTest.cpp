// The client of the root tool: the argument vectors it sends, how it judges what the tool
// printed, against a stand-in tool that records its arguments and input, and against the
// real tool in test mode.

#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Core/Platform/Authorize.h"
#include "Database/SystemHelper.h"
#include "Support/TestSupport.h"

namespace
{
std::vector<std::string> splitNul(const std::string& bytes)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t zero = bytes.find('\0'); zero != std::string::npos; zero = bytes.find('\0', start))
    {
        out.push_back(bytes.substr(start, zero - start));
        start = zero + 1;
    }
    return out;
}

// A stand-in for the tool: records its arguments ("args", NUL-separated) and its standard
// input ("stdin"), then prints the bytes of "reply" with one write.
class SystemHelperFake : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vnxAuthorize::setTestMode(true);
        const wxString path = m_dir.file("Velvane4Helper");
        ASSERT_TRUE(TestSupport::writeFile(path, "#!/bin/sh\n"
                                                 "dir=$(dirname \"$0\")\n"
                                                 "printf '%s\\0' \"$@\" > \"$dir/args\"\n"
                                                 "cat > \"$dir/stdin\"\n"
                                                 "[ -f \"$dir/crash\" ] && kill -SEGV $$\n"
                                                 "out=$(cat \"$dir/reply\"); printf '%s' \"$out\"\n"));
        chmod(path.utf8_str(), 0755);
        vnxSystemHelper::setToolPath(path);
        reply("result: 0");
        ASSERT_TRUE(m_authorize.request(vnxAuthorize::requestAdministrator, "p", nullptr));
    }
    void TearDown() override
    {
        vnxSystemHelper::setToolPath(wxString());
        vnxAuthorize::setTestMode(false);
    }

    void reply(const std::string& text) { ASSERT_TRUE(TestSupport::writeFile(m_dir.file("reply"), text)); }
    std::vector<std::string> args() const { return splitNul(TestSupport::readFile(m_dir.file("args"))); }
    std::string input() const { return TestSupport::readFile(m_dir.file("stdin")); }

    TestSupport::TempDir m_dir;
    vnxAuthorize m_authorize;
};
}

TEST(SystemHelper, EscapesPathsAndNamesResults)
{
    EXPECT_EQ(vnxSystemHelper::escapePath("/Users/a b//x/installer"), "/Users/a\\ b/x/installer");
    EXPECT_EQ(vnxSystemHelper::escapePath("/Library/PostgreSQL/15/"), "/Library/PostgreSQL/15/");
    EXPECT_EQ(vnxSystemHelper::escapePath("//a  b\\c"), "/a\\ \\ b\\c");

    const char* messages[] = {"Unknown",     "Invalid Parameters", "Invalid Command",   "Bad Parameters",
                              "Access Denied", "Root Denied",      "Exec Denied",       "Set UserID Denied",
                              "Unknown"};
    for (long n = 0; n <= 8; ++n)
        EXPECT_EQ(vnxSystemHelper::resultMessage(n), messages[n]) << n;
    EXPECT_EQ(vnxSystemHelper::resultMessage(-3), "Unknown");
}

TEST_F(SystemHelperFake, CommandsSendTheirArgumentVectors)
{
    vnxSystemHelper helper(&m_authorize);
    const std::string password = "pw \"x\" $y `z` \\ end";
    const struct
    {
        std::function<bool()> call;
        std::vector<std::string> args;
        std::string input;
    } cases[] = {
        {[&] { return helper.postgresCtl("start", "/opt/pg 15"); }, {"postgres.ctl", "start", "/opt/pg 15"}, ""},
        {[&] { return helper.postgresInstall("/Users/a b//x/installer", "/Library/Postgre SQL/15/", "postgres",
                                             wxString::FromUTF8(password), 5432); },
         {"postgres.install", "/Users/a\\ b/x/installer", "/Library/Postgre\\ SQL/15/", "postgres", "-", "5432"},
         password},
        {[&] { return helper.postgresUninstall("/opt/my pg"); }, {"postgres.uninstall", "/opt/my\\ pg"}, ""},
        {[&] { return helper.postgresUpgrade("/old pg", "/new pg", wxString::FromUTF8(password)); },
         {"postgres.upgrade", "/old pg", "/new pg", "-"},
         password},
        {[&] { return helper.postgresVacuum("/opt/pg", wxString::FromUTF8(password)); },
         {"postgres.vacuum", "/opt/pg", "-"},
         password},
        {[&] { return helper.writeStarsAuditFile("/Apps/Poker Stars/audit-files.ini", "/home/u/audit dir"); },
         {"stars.config", "\"/Apps/Poker Stars/audit-files.ini\"", "\"/home/u/audit dir\""},
         ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE(c.call()) << c.args[0] << ": " << helper.m_error;
        EXPECT_EQ(args(), c.args);
        // The password travels on standard input only.
        EXPECT_EQ(input(), c.input) << c.args[0];
        for (const std::string& arg : args())
            EXPECT_EQ(arg.find("pw \""), std::string::npos) << arg;
    }
}

TEST_F(SystemHelperFake, JudgesTheLastResultLine)
{
    const struct
    {
        std::string reply;
        bool ok;
        std::string error;
    } cases[] = {
        {"result: 0", true, "old"},
        {"result: 3", false, "SystemHelper: Bad Parameters [3]"},
        {"result: 12", false, "SystemHelper: Unknown [12]"},
        {"result: 7", false, "SystemHelper: Set UserID Denied [7]"},
        {"result: -4", false, "SystemHelper: Unknown [-4]"},
        {"result: 3 ... result: 0", true, "old"},
        {"result: 0result: 5", false, "SystemHelper: Root Denied [5]"},
        // A run that printed no result line did not finish.
        {"", false, "SystemHelper: No result from the tool"},
        {"Segmentation fault", false, "SystemHelper: No result from the tool"},
        {"result: ", false, "SystemHelper: No result from the tool"},
        {"result:0", false, "SystemHelper: No result from the tool"},
    };
    for (const auto& c : cases)
    {
        reply(c.reply);
        vnxSystemHelper helper(&m_authorize);
        helper.m_error = "old";
        const char* argv[] = {"postgres.ctl", "start", "/x", nullptr};
        EXPECT_EQ(helper.execute(argv), c.ok) << c.reply;
        EXPECT_EQ(helper.m_error, c.error) << c.reply;
        EXPECT_EQ(helper.m_output, c.reply);
    }
}

TEST_F(SystemHelperFake, CrashedToolIsAFailure)
{
    ASSERT_TRUE(TestSupport::writeFile(m_dir.file("crash"), ""));
    vnxSystemHelper helper(&m_authorize);
    EXPECT_FALSE(helper.postgresCtl("stop", "/x"));
    EXPECT_EQ(helper.m_error, "SystemHelper: No result from the tool");
}

TEST_F(SystemHelperFake, RefusedOrMissingAuthorization)
{
    vnxAuthorize refused;
    vnxSystemHelper helper(&refused);
    EXPECT_FALSE(helper.writeStarsAuditFile("/a", "/b"));
    EXPECT_EQ(helper.m_error, "macos [-1]");
    EXPECT_TRUE(args().empty());

    vnxSystemHelper none(nullptr);
    EXPECT_FALSE(none.postgresVacuum("/x", "pw"));
    EXPECT_EQ(none.m_error, "macos [-1]");
    EXPECT_TRUE(args().empty());

    // The server control asks for the right itself when the caller has none.
    EXPECT_TRUE(none.postgresCtl("restart", "/x")) << none.m_error;
    EXPECT_EQ(args(), (std::vector<std::string>{"postgres.ctl", "restart", "/x"}));
    EXPECT_EQ(none.m_authorize, nullptr);

    vnxSystemHelper::setToolPath(m_dir.file("no such tool"));
    vnxSystemHelper missing(&m_authorize);
    EXPECT_FALSE(missing.postgresCtl("start", "/x"));
    EXPECT_EQ(missing.m_error, wxString::Format("macos [%i]", static_cast<int>(vnxAuthorize::statusCannotRun)));
}

TEST_F(SystemHelperFake, AuthorizeAsksForTheToolWithThePrompt)
{
    vnxAuthorize authorize;
    vnxSystemHelper helper(&authorize);
    EXPECT_TRUE(helper.authorize("Velvane needs to configure system for Zoom support."));
    EXPECT_EQ(authorize.prompt(), "Velvane needs to configure system for Zoom support.\n\n");
    EXPECT_FALSE(vnxSystemHelper::preAuthorize(nullptr, "x"));
}

TEST(SystemHelper, DefaultToolPathIsBesideTheProgram)
{
    vnxSystemHelper::setToolPath(wxString());
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    EXPECT_EQ(vnxSystemHelper::getToolPath(), wxString::FromUTF8(self).BeforeLast('/') + "/Velvane4Helper");
}

// The real tool, run in test mode: as root it carries commands out, as an ordinary user
// it refuses every command word with 5.
class SystemHelperTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vnxAuthorize::setTestMode(true);
        vnxSystemHelper::setToolPath(VN_BINARY_DIR "/Velvane4Helper");
        ASSERT_TRUE(m_authorize.request(vnxAuthorize::requestAdministrator, "p", nullptr));
    }
    void TearDown() override
    {
        vnxSystemHelper::setToolPath(wxString());
        vnxAuthorize::setTestMode(false);
    }

    TestSupport::TempDir m_dir;
    vnxAuthorize m_authorize;
};

TEST_F(SystemHelperTool, ResultsOfTheRealTool)
{
    const bool root = geteuid() == 0;
    vnxSystemHelper helper(&m_authorize);
    const char* none[] = {nullptr};
    EXPECT_FALSE(helper.execute(none));
    EXPECT_EQ(helper.m_error, "SystemHelper: Invalid Parameters [1]");
    EXPECT_EQ(helper.m_output, "result: 1");

    const char* unknown[] = {"postgres.reboot", nullptr};
    EXPECT_FALSE(helper.execute(unknown));
    EXPECT_EQ(helper.m_error, root ? "SystemHelper: Invalid Command [2]" : "SystemHelper: Root Denied [5]");

    EXPECT_FALSE(helper.postgresCtl("Start", m_dir.path()));
    EXPECT_EQ(helper.m_error, root ? "SystemHelper: Bad Parameters [3]" : "SystemHelper: Root Denied [5]");

    EXPECT_FALSE(helper.writeStarsAuditFile(m_dir.file("missing/audit-files.ini"), "/a"));
    EXPECT_EQ(helper.m_error, root ? "SystemHelper: Access Denied [4]" : "SystemHelper: Root Denied [5]");
}

TEST_F(SystemHelperTool, WritesTheStarsAuditFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "the tool needs root to write";
    const wxString target = m_dir.file("Poker Stars audit-files.ini");
    vnxSystemHelper helper(&m_authorize);
    ASSERT_TRUE(helper.writeStarsAuditFile(target, "/home/u/Library/Application Support/Velvane/Audit")) << helper.m_error;
    EXPECT_EQ(TestSupport::readFile(target),
              "[Audit]\nEnabled=1\nPath=/home/u/Library/Application Support/Velvane/Audit\n");
    EXPECT_EQ(helper.m_output, "result: 0");
}
