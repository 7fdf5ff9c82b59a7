// The privileged runner: requests, and runs of small script tools that show what the
// runner hands them and how much of their output it takes; and the privacy permissions.

#include <chrono>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>

#include "Core/Platform/Authorize.h"
#include "Core/Platform/Permissions.h"
#include "Support/TestSupport.h"

namespace
{
class Authorize : public ::testing::Test
{
protected:
    void SetUp() override { vnxAuthorize::setTestMode(true); }
    void TearDown() override { vnxAuthorize::setTestMode(false); }

    // A tool script in the temporary folder.
    std::string tool(const std::string& name, const std::string& body)
    {
        const wxString path = m_dir.file(name);
        EXPECT_TRUE(TestSupport::writeFile(path, "#!/bin/sh\n" + body));
        chmod(path.utf8_str(), 0755);
        return path.utf8_string();
    }

    TestSupport::TempDir m_dir;
};

bool isValidUtf8(const std::string& text)
{
    return !wxString::FromUTF8(text.c_str(), text.size()).empty() || text.empty();
}
}

TEST_F(Authorize, RequestKinds)
{
    vnxAuthorize admin;
    EXPECT_TRUE(admin.request(vnxAuthorize::requestAdministrator, "Start/Stop PostgreSQL Database Service",
                              "/opt/Velvane4Helper"));
    EXPECT_EQ(admin.prompt(), "Start/Stop PostgreSQL Database Service\n\n");

    vnxAuthorize taskPort;
    EXPECT_TRUE(taskPort.request(vnxAuthorize::requestAdministratorTaskPort, "ignored", nullptr));
    EXPECT_EQ(taskPort.prompt(), "");

    for (int kind : {2, -1, 100})
    {
        vnxAuthorize other;
        EXPECT_FALSE(other.request(static_cast<vnxAuthorize::request_e>(kind), "x", nullptr)) << kind;
        std::string output = "kept";
        EXPECT_EQ(other.execute("/bin/true", nullptr, output), vnxAuthorize::statusNotAuthorized);
        EXPECT_EQ(output, "kept");
    }
}

TEST_F(Authorize, LongPromptIsCutToTheBufferAtACharacterBoundary)
{
    std::string prompt;
    for (int i = 0; i < 200; ++i)
        prompt += "\xC3\xA9"; // é, two bytes
    vnxAuthorize admin;
    ASSERT_TRUE(admin.requestAdmin(vnxAuthorize::requestAdministrator, prompt.c_str(), nullptr));
    const std::string& kept = admin.prompt();
    EXPECT_LE(kept.size() + 1, 256u);
    ASSERT_GE(kept.size(), 2u);
    EXPECT_EQ(kept.substr(kept.size() - 2), "\n\n");
    EXPECT_EQ(kept.size(), 252u + 2u); // 126 whole characters fit in 253 bytes
    EXPECT_TRUE(isValidUtf8(kept));

    const std::string exact(253, 'a');
    ASSERT_TRUE(admin.requestAdmin(vnxAuthorize::requestAdministrator, exact.c_str(), nullptr));
    EXPECT_EQ(admin.prompt(), exact + "\n\n");
}

TEST_F(Authorize, ExecuteWithoutAGrantedRequestRunsNothing)
{
    const std::string marker = m_dir.file("ran").utf8_string();
    const std::string path = tool("t", "touch '" + marker + "'\n");
    vnxAuthorize never;
    std::string output = "untouched";
    EXPECT_EQ(never.execute(path.c_str(), nullptr, output), vnxAuthorize::statusNotAuthorized);
    EXPECT_EQ(output, "untouched");
    EXPECT_FALSE(wxFileExists(marker));
}

TEST_F(Authorize, ArgumentsAndInputReachTheToolUnchanged)
{
    // The tool answers with one write, as the real one does, so the one read takes it all.
    const std::string path = tool("t", "out=$(printf '%s|' \"$@\"; printf 'input='; cat); printf '%s' \"$out\"\n");
    vnxAuthorize admin;
    ASSERT_TRUE(admin.request(vnxAuthorize::requestAdministrator, "p", path.c_str()));
    const char* args[] = {"stars.config", "\"/a b/c.ini\"", "$HOME `x` 'y' \\z", "", nullptr};
    std::string output = "before|";
    ASSERT_EQ(admin.execute(path.c_str(), args, output, "pass \"word\" $1"), 0);
    // No shell: nothing is split, expanded or unquoted.
    EXPECT_EQ(output, "before|stars.config|\"/a b/c.ini\"|$HOME `x` 'y' \\z||input=pass \"word\" $1");
}

TEST_F(Authorize, OneReadWithoutWaitingForTheEnd)
{
    vnxAuthorize admin;
    ASSERT_TRUE(admin.request(vnxAuthorize::requestAdministrator, "p", nullptr));

    // The tool writes its line and goes on running: execute returns with the line. (The
    // sleeper keeps none of the test program's outputs open.)
    const std::string slow = tool("slow", "exec 2>/dev/null; printf 'result: 0'; exec sleep 8 >/dev/null\n");
    std::string output = "x";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(admin.execute(slow.c_str(), nullptr, output), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(output, "xresult: 0");

    // At most 16,384 bytes are taken.
    const std::string big = tool("big", "out=$(head -c 40000 /dev/zero | tr '\\0' 'a'); printf '%s' \"$out\"\n");
    output.clear();
    EXPECT_EQ(admin.execute(big.c_str(), nullptr, output), 0);
    EXPECT_GT(output.size(), 0u);
    EXPECT_LE(output.size(), 16384u);
    EXPECT_EQ(output, std::string(output.size(), 'a'));

    // A tool that writes nothing and ends leaves the output as it was.
    const std::string quiet = tool("quiet", "exit 4\n");
    output = "same";
    EXPECT_EQ(admin.execute(quiet.c_str(), nullptr, output), 0);
    EXPECT_EQ(output, "same");
}

TEST_F(Authorize, ToolThatEndsWithoutReadingItsInput)
{
    // Writing to a tool that has already gone must not end the program (SIGPIPE).
    const std::string path = "/bin/true";
    vnxAuthorize admin;
    ASSERT_TRUE(admin.request(vnxAuthorize::requestAdministrator, "p", nullptr));
    const std::string input(100000, 'p');
    for (int i = 0; i < 200; ++i)
    {
        std::string output;
        EXPECT_EQ(admin.execute(path.c_str(), nullptr, output, input), 0);
        EXPECT_EQ(output, "");
    }
}

TEST_F(Authorize, ToolThatCannotBeStarted)
{
    vnxAuthorize admin;
    ASSERT_TRUE(admin.request(vnxAuthorize::requestAdministrator, "p", nullptr));
    std::string output = "same";
    EXPECT_EQ(admin.execute(m_dir.file("missing").utf8_str(), nullptr, output), vnxAuthorize::statusCannotRun);
    EXPECT_EQ(output, "same");
    const std::string notExecutable = m_dir.file("plain").utf8_string();
    ASSERT_TRUE(TestSupport::writeFile(notExecutable, "#!/bin/sh\necho hi\n"));
    EXPECT_EQ(admin.execute(notExecutable.c_str(), nullptr, output), vnxAuthorize::statusCannotRun);
    EXPECT_EQ(output, "same");
}

TEST_F(Authorize, ToolGetsOnlyTheStandardDescriptors)
{
    // A server that the tool starts lives on; it must not hold our pipes or files open.
    // ls writes its listing once at its end; its own folder handle is descriptor 3.
    const std::string path = tool("fds", "exec ls -1 /proc/self/fd\n");
    vnxAuthorize admin;
    ASSERT_TRUE(admin.request(vnxAuthorize::requestAdministrator, "p", nullptr));
    wxFFile open(m_dir.file("held"), "w");
    std::string output;
    ASSERT_EQ(admin.execute(path.c_str(), nullptr, output), 0);
    EXPECT_EQ(output, "0\n1\n2\n3\n");
}

// ---------------------------------------------------------------------------------------
// Privacy permissions.

TEST(SystemPermissions, GrantedUnlessHooksSayOtherwise)
{
    SystemPermissions::macos_security_info_t info{false, false};
    EXPECT_TRUE(SystemPermissions::HasSecurityPermissions(&info));
    EXPECT_TRUE(info.screenRecordingGranted && info.accessibilityGranted);

    int accessibilityRequests = 0;
    SystemPermissions::Hooks hooks;
    bool accessibility = true;
    hooks.hasAccessibility = [&] { return accessibility; };
    hooks.hasScreenRecording = [] { return false; };
    hooks.requestAccessibility = [&] { ++accessibilityRequests; };
    const SystemPermissions::Hooks previous = SystemPermissions::setHooks(hooks);
    EXPECT_FALSE(SystemPermissions::HasSecurityPermissions(&info));
    EXPECT_FALSE(info.screenRecordingGranted);
    EXPECT_TRUE(info.accessibilityGranted);
    EXPECT_FALSE(SystemPermissions::HasSecurityPermissions(nullptr));
    // Asking for a permission that is there does nothing.
    SystemPermissions::RequestAccessibilityPermission();
    EXPECT_EQ(accessibilityRequests, 0);
    accessibility = false;
    SystemPermissions::RequestAccessibilityPermission();
    EXPECT_EQ(accessibilityRequests, 1);
    SystemPermissions::setHooks(previous);
    EXPECT_TRUE(SystemPermissions::HasAccessibilityPermission());
}

TEST(SystemPermissions, ComputerAndSignerText)
{
    TestSupport::TempDir dir;
    ASSERT_TRUE(TestSupport::writeFile(dir.file("machine-id"), "0123456789abcdef0123456789abcdef\n"));
    EXPECT_EQ(SystemPermissions::machineId(dir.file("machine-id")), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(SystemPermissions::machineId(dir.file("missing")), "");
    EXPECT_EQ(wxString(SystemPermissions::kAppleDeveloperSignature).length(), 10u);
    EXPECT_EQ(SystemPermissions::securityPermissionsHash(),
              SystemPermissions::machineId() + "|" + SystemPermissions::kAppleDeveloperSignature);
}
