// The built Velvane4 and VelvaneHud4 killed by a fatal signal once they have started: the
// crash handler each program installs writes its report, under the program's own name,
// into the crash report folder of the user folder and the process still dies of the
// signal.
#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "Core/FileFunctions.h"
#include "Hud/Channel/vnxPipe.h"
#include "Hud/HudIpcServer.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

namespace
{
class GuiVelvane4CrashReport : public GuiFixture
{
};
}

TEST_F(GuiVelvane4CrashReport, IsWrittenWhenEitherProgramDiesOfSIGSEGV)
{
    const struct
    {
        const char* program;
        const char* prefix;
        const char* application;
        // The HUD program runs only while the main program's command channel exists.
        bool hud;
    } rows[] = {
        {"Velvane4", "Velvane4_", "Velvane 4", false},
        {"VelvaneHud4", "VelvaneHud4_", "VelvaneHud4", true},
    };
    for (const auto& row : rows)
        if (!wxFileExists(std::string(VN_BINARY_DIR "/") + row.program))
            GTEST_SKIP() << row.program << " is not built";
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.program);
        const std::string program = std::string(VN_BINARY_DIR "/") + row.program;
        TestSupport::TempDir user;
        const std::string userPath = user.path().ToStdString();
        const std::string output = userPath + "/output.txt";
        // A channel of its own, so the HUD never attaches to another test's server.
        setenv(vnxPipe::channelVariable, ("c" + std::to_string(getpid())).c_str(), 1);
        std::unique_ptr<HudIpcServer> channel;
        if (row.hud)
        {
            channel = std::make_unique<HudIpcServer>();
            channel->create();
        }
        const pid_t pid = fork();
        if (pid == 0)
        {
            setenv("VN_USER_DIR", userPath.c_str(), 1);
            setenv("VN_POSTGRES_REGISTRY", (userPath + "/registry.ini").c_str(), 1);
            setenv("GDK_BACKEND", "x11", 1);
            unsetenv("VN_CRASH_REPORT_DIR");
            const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        const wxString reports = user.file("CrashReports");
        // The folder is made when the handler is installed; the log folder or the HUD's
        // attachment to the channel show the start well under way.
        const bool started = TestSupport::eventually(
            [&] {
                return wxDirExists(reports) && (row.hud ? channel->version() == 8 : wxDirExists(user.file("Logs")));
            },
            std::chrono::milliseconds(20000));
        if (started)
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(pid, SIGSEGV);
        int status = 0;
        waitpid(pid, &status, 0);
        unsetenv(vnxPipe::channelVariable);
        ASSERT_TRUE(started) << TestSupport::readFile(output);
        ASSERT_TRUE(WIFSIGNALED(status)) << TestSupport::readFile(output);
        EXPECT_EQ(WTERMSIG(status), SIGSEGV);

        const Array<wxString> written = wxDirFiles(reports, "*.crash");
        ASSERT_EQ(written.getCount(), 1);
        EXPECT_TRUE(std::regex_match(wxFileName(written[0]).GetFullName().ToStdString(),
                                     std::regex(std::string(row.prefix) + R"(\d{4}-\d{2}-\d{2}-\d{6}\.crash)")))
            << written[0];
        const std::string text = TestSupport::readFile(written[0]);
        EXPECT_NE(text.find("Application: " + std::string(row.application) + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("Signal: 11 (SIGSEGV)"), std::string::npos) << text;
        EXPECT_NE(text.find("Backtrace:\n"), std::string::npos) << text;
    }
}
