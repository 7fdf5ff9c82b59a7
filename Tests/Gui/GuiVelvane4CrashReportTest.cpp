// The built Velvane4 killed by a fatal signal once it has started: the crash handler the
// program installs writes its report into the crash report folder of the user folder and
// the process still dies of the signal.
#include <chrono>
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
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

namespace
{
class GuiVelvane4CrashReport : public GuiFixture
{
};
}

TEST_F(GuiVelvane4CrashReport, IsWrittenWhenTheProgramDiesOfSIGSEGV)
{
    const char* const program = VN_BINARY_DIR "/Velvane4";
    if (!wxFileExists(program))
        GTEST_SKIP() << "Velvane4 is not built";
    TestSupport::TempDir user;
    const std::string userPath = user.path().ToStdString();
    const std::string output = userPath + "/output.txt";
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
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    const wxString reports = user.file("CrashReports");
    // The folder is made when the handler is installed; the log folder a little later.
    const bool started = TestSupport::eventually(
        [&] { return wxDirExists(reports) && wxDirExists(user.file("Logs")); }, std::chrono::milliseconds(20000));
    if (started)
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGSEGV);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(started) << TestSupport::readFile(output);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const Array<wxString> written = wxDirFiles(reports, "Velvane4_*.crash");
    ASSERT_EQ(written.getCount(), 1);
    EXPECT_TRUE(std::regex_match(wxFileName(written[0]).GetFullName().ToStdString(),
                                 std::regex(R"(Velvane4_\d{4}-\d{2}-\d{2}-\d{6}\.crash)")));
    const std::string text = TestSupport::readFile(written[0]);
    EXPECT_NE(text.find("Application: Velvane 4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Signal: 11 (SIGSEGV)"), std::string::npos) << text;
    EXPECT_NE(text.find("Backtrace:\n"), std::string::npos) << text;
}
