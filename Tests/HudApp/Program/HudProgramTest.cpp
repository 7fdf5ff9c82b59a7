// VelvaneHud4 as the main program meets it: this test creates both pipes, starts the
// real program with an argument vector, sends commands and reads its requests. Under the
// test command's display ("Gui" suites).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <wx/dir.h>
#include <wx/filefn.h>

#include "HudPeerProcess.h"
#include "HudProgramProcess.h"
#include "Hud/Channel/HudCommand.h"
#include "Hud/Channel/vnxPipe.h"
#include "Hud/HudIpcServer.h"
#include "Support/TestSupport.h"

namespace
{
// The flag keeps an absent third text apart from an empty one: with third set, even an empty extra
// is pushed as a parameter.
HudCommand ping(double sent, const wxString& label, const wxString& extra = wxString(), bool third = false)
{
    HudCommand command(HUD_CMD_PING);
    command.push(sent);
    command.push(label);
    if (third)
        command.push(extra);
    return command;
}

HudCommand option(const char* name, const wxString& value)
{
    HudCommand command(HUD_CMD_OPTION);
    command.push(name);
    command.push(value);
    return command;
}

// Every request that arrives within the time, or until `count` have.
std::vector<HudCommand> requests(HudIpcServer& server, size_t count, int timeoutMs = 10000)
{
    std::vector<HudCommand> got;
    std::vector<HudCommand> batch(HudIpcServer::receiveBatch);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The count is checked between batches, so the result can hold more than count when a batch
    // overshoots. After the time-out it holds whatever came, so callers must check the size.
    while (got.size() < count && std::chrono::steady_clock::now() < deadline)
    {
        int n = 0;
        server.receive(batch.data(), n);
        got.insert(got.end(), batch.begin(), batch.begin() + n);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return got;
}

// Compares whole lines, so the text must match from the component's bracket to the end of the
// line.
bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// GTEST_SKIP in SetUp keeps the test body from running without a display. The members outlive the
// locals of a test body, so a HudProgramProcess declared there has ended before the channel and
// the log folder are destroyed.
class GuiHudProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (TestSupport::env("DISPLAY").empty())
            GTEST_SKIP() << "no display";
    }

    ScopedHudChannel channel;
    TestSupport::TempDir logs;
};
}

// Works on the two pipes directly instead of through HudIpcServer, so the version fields and the
// raw records are checked themselves. Each row creates both pipes under the same names; hud is
// declared after them and so is gone before they are.
TEST_F(GuiHudProgramTest, WritesVersionEightIntoBothHeadersAndAnswersPingsWithTheTestSwitchOrWithout)
{
    const std::vector<std::vector<std::string>> rows = {{}, {"-t"}, {"--test"}};
    for (const std::vector<std::string>& arguments : rows)
    {
        SCOPED_TRACE(arguments.empty() ? std::string("no arguments") : arguments[0]);
        vnxPipe commands;
        vnxPipe replies;
        ASSERT_TRUE(commands.Create(HudIpcServer::sendPipeName, HudIpcServer::sendPipeSize));
        ASSERT_TRUE(replies.Create(HudIpcServer::receivePipeName, HudIpcServer::receivePipeSize));
        HudProgramProcess hud(arguments);
        // Nothing is sent until the program has written its version into both pipes, which shows
        // that it has opened them.
        ASSERT_TRUE(TestSupport::eventually([&] { return commands.Version() == 8 && replies.Version() == 8; },
                                            std::chrono::milliseconds(10000)))
            << hud.output();

        // The record is written in place between FastWriteBegin and FastWriteEnd, which get the
        // same size, and WakeUp follows once it is complete. The ASSERT leaves only the lambda,
        // not the test.
        const auto send = [&](const HudCommand& command) {
            uint8_t* at = commands.FastWriteBegin(command.size());
            ASSERT_NE(nullptr, at);
            command.write(at);
            commands.FastWriteEnd(command.size());
            commands.WakeUp();
        };
        send(ping(1234.5, "Launch:"));
        send(ping(99.0, "Again:", "extra", true));
        send(ping(7.0, "Empty:", "", true));

        std::vector<HudCommand> pongs;
        // The replies may arrive over several polls, so pongs gathers them across calls until
        // there are three.
        ASSERT_TRUE(TestSupport::eventually([&] {
            uint8_t* start = nullptr;
            if (uint8_t* end = replies.FastReadBegin(&start))
            {
                // One read can hold several records: read() gives the position behind the record
                // it took, and a null position ends the loop early.
                for (const uint8_t* at = start; at && at < end;)
                {
                    HudCommand pong;
                    at = pong.read(at, end);
                    if (at)
                        pongs.push_back(pong);
                }
                replies.FastReadEnd();
            }
            return pongs.size() >= 3;
        }, std::chrono::milliseconds(10000)));
        ASSERT_EQ(3u, pongs.size());
        const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        EXPECT_EQ(HUD_CMD_PONG, pongs[0].type());
        EXPECT_EQ(3u, pongs[0].count());
        // The sent number must come back unchanged, so it is compared exactly. Parameter 1 is the
        // program's own wall-clock time in seconds since the epoch, with 30 seconds allowed for
        // delays and the wait above.
        EXPECT_EQ(1234.5, pongs[0].param_double(0));
        EXPECT_NEAR(now, pongs[0].param_double(1), 30.0);
        EXPECT_EQ("Launch:", pongs[0].param_string(2));
        EXPECT_EQ(4u, pongs[1].count());
        EXPECT_EQ("extra", pongs[1].param_string(3));
        EXPECT_EQ(3u, pongs[2].count()) << "an empty third text is not echoed";

        send(HudCommand(HUD_CMD_GUI_SIGNAL));
        EXPECT_EQ(0, hud.waitExit());
    }
}

// Four commands go out under one signal, with the shutdown third. The pong for the ping behind it
// proves that the program works through the rest of the batch before it ends.
TEST_F(GuiHudProgramTest, ABatchIsAppliedInOrderAndCommandsBehindTheShutdownStillApply)
{
    HudIpcServer server;
    server.create();
    HudProgramProcess hud;
    ASSERT_TRUE(TestSupport::eventually([&] { return server.version() == 8; }, std::chrono::milliseconds(10000)))
        << hud.output();
    const wxString log = logs.file("VelvaneHud4.log");
    server.execute(option("Logging", log));
    server.execute(ping(1.0, "before"));
    HudCommand shutdown(HUD_CMD_GUI_SIGNAL);
    shutdown.push(17); // parameters change nothing
    server.execute(shutdown);
    server.execute(ping(2.0, "behind"));
    server.signal();

    EXPECT_EQ(0, hud.waitExit());
    // The replies are read only after the program has exited; they are still in the pipe because
    // the server on this side keeps it open.
    const std::vector<HudCommand> pongs = requests(server, 2, 2000);
    ASSERT_EQ(2u, pongs.size());
    EXPECT_EQ("before", pongs[0].param_string(2));
    EXPECT_EQ("behind", pongs[1].param_string(2));

    // The option came first: the whole run, to the exit line, is in the log.
    const std::vector<std::string> lines = hudLogLines(log);
    EXPECT_TRUE(contains(lines, "[HudIpcClient::ProcessIO] Thread: End"));
    EXPECT_TRUE(contains(lines, "[System] Shutting down"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("[System] Exit: VelvaneHud v4.18.14", lines.back());
}

// Lines logged before a log file is named are cached and written out, between two marker lines,
// once the first "Logging" option arrives. A later name changes neither the file nor the cache.
TEST_F(GuiHudProgramTest, TheLogStartsWithTheBannerAndTheCachedStartLines)
{
    HudIpcServer server;
    server.create();
    HudProgramProcess hud;
    ASSERT_TRUE(TestSupport::eventually([&] { return server.version() == 8; }, std::chrono::milliseconds(10000)));
    const wxString first = logs.file("first.log");
    const wxString second = logs.file("second.log");
    server.execute(option("Logging", first));
    server.execute(ping(1.0, "named"));
    server.signal();
    // Waiting for the pong makes sure the first name has been applied before the second is sent,
    // so the two options can't fall into one batch.
    ASSERT_EQ(1u, requests(server, 1).size());
    server.execute(option("Logging", second));
    server.execute(HudCommand(HUD_CMD_GUI_SIGNAL));
    server.signal();
    EXPECT_EQ(0, hud.waitExit());

    std::vector<std::string> lines = hudLogLines(first);
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ("[System] VelvaneHud v4.18.14", lines[0]);
    EXPECT_EQ(0u, lines[1].rfind("[System] Build: ", 0)) << lines[1];
    EXPECT_EQ("[System] Dumping Cached Log Entries", lines[2]);
    // The thread began before any option could arrive, so this line can only have come from the
    // cache.
    EXPECT_EQ("[HudIpcClient::ProcessIO] Thread: Begin", lines[3]);
    EXPECT_EQ("[System] Cached Log Entries Complete", lines[4]);
    // The second name writes the banner again, into the file already open, and no dump.
    EXPECT_EQ("[System] VelvaneHud v4.18.14", lines[5]);
    EXPECT_EQ(0u, lines[6].rfind("[System] Build: ", 0)) << lines[6];
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "[System] Dumping Cached Log Entries"));
    EXPECT_FALSE(contains(lines, "[HudMain] Thread: Begin")) << "logged before logging was on";
    // The second name never becomes a file; its banner went into the first one.
    EXPECT_FALSE(wxFileExists(second));
}

// The empty value comes first and throws the cache away, so the file named next starts with the
// banner and has no dump. The thread's begin line is lost with the cache, while its end line,
// logged later, is there.
TEST_F(GuiHudProgramTest, AnEmptyLoggingOptionDiscardsTheCachedLines)
{
    HudIpcServer server;
    server.create();
    HudProgramProcess hud;
    ASSERT_TRUE(TestSupport::eventually([&] { return server.version() == 8; }, std::chrono::milliseconds(10000)));
    const wxString log = logs.file("later.log");
    server.execute(option("Logging", wxString()));
    server.execute(option("Logging", log));
    server.execute(HudCommand(HUD_CMD_GUI_SIGNAL));
    server.signal();
    EXPECT_EQ(0, hud.waitExit());
    const std::vector<std::string> lines = hudLogLines(log);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("[System] VelvaneHud v4.18.14", lines[0]);
    EXPECT_FALSE(contains(lines, "[System] Dumping Cached Log Entries"));
    EXPECT_FALSE(contains(lines, "[HudIpcClient::ProcessIO] Thread: Begin"));
    EXPECT_TRUE(contains(lines, "[HudIpcClient::ProcessIO] Thread: End"));
}

TEST_F(GuiHudProgramTest, WithoutThePipesTheProgramEndsAtOnceAndWritesNoLog)
{
    HudProgramProcess hud;
    // Passes for any exit code; -1 would mean that the program was still running after ten seconds
    // or was ended by a signal.
    EXPECT_NE(-1, hud.waitExit(10000));
    EXPECT_NE(std::string::npos, hud.output().find("sem_open: mutex failed 2")) << hud.output();
    // Its folder (working folder and user folder) holds only what this test made.
    wxArrayString files;
    wxDir::GetAllFiles(hud.folder(), &files);
    // The one file is the output.txt that HudProgramProcess opens for the child, so a log or
    // settings file left by the program would raise the count.
    ASSERT_EQ(1u, files.size());
    EXPECT_TRUE(files[0].EndsWith("output.txt"));
}

// The last row shows that a known switch doesn't excuse a further word. The pipes exist in each
// row, so the program ends because of its arguments and not for want of a channel.
TEST_F(GuiHudProgramTest, AnyOtherArgumentPrintsTheUsageAndEndsTheProgram)
{
    const std::vector<std::vector<std::string>> rows = {{"-x"}, {"extra"}, {"--verbose"}, {"-t", "more"}};
    for (const std::vector<std::string>& arguments : rows)
    {
        SCOPED_TRACE(arguments.back());
        HudIpcServer server;
        server.create();
        HudProgramProcess hud(arguments);
        const int code = hud.waitExit(10000);
        // Checked apart from 0, since -1 stands for a time-out or a signal and would otherwise
        // pass as a failure code.
        EXPECT_NE(-1, code);
        EXPECT_NE(0, code);
        EXPECT_NE(std::string::npos, hud.output().find("Usage:")) << hud.output();
        EXPECT_EQ(0u, server.version()) << "no frame, no channel";
    }
}

// Both pipes made by another account before the main program, open to all and holding
// a "Logging" option that names a file of that account's choosing: the program neither
// attaches nor applies the record, and ends.
TEST_F(GuiHudProgramTest, APipePlantedByAnotherAccountIsNeitherOpenedNorRead)
{
    const OtherAccount other;
    if (!other.ok())
        GTEST_SKIP() << other.whyNot();
    TestSupport::TempDir planted;
    const wxString logPath = planted.file("planted.log");
    const HudCommand record = option("Logging", logPath);
    // The option is laid out as the bytes a real sender would write, so a program that did read
    // the pipe would find a complete record.
    std::vector<uint8_t> bytes(static_cast<size_t>(record.size()));
    record.write(bytes.data());
    const std::string commands = vnxPipe::objectName(HudIpcServer::sendPipeName);
    const std::string requests = vnxPipe::objectName(HudIpcServer::receivePipeName);
    const PipeRemoval removals[] = {{commands}, {requests}};
    // Runs as the other account, which therefore owns both pipes. Only the command pipe gets the
    // record; the reply pipe is planted without one.
    ASSERT_TRUE(other.run([&] {
        return plantPipe(commands, PIPE_ALL, 0666, HudIpcServer::sendPipeSize, bytes) &&
               plantPipe(requests, PIPE_ALL, 0666, HudIpcServer::receivePipeSize);
    }));

    HudProgramProcess hud;
    EXPECT_NE(-1, hud.waitExit(10000));
    // The number at the end of this message is 1, against 2 when no pipes exist, so the two
    // refusals can be told apart.
    EXPECT_NE(std::string::npos, hud.output().find("sem_open: mutex failed 1")) << hud.output();
    EXPECT_FALSE(wxFileExists(logPath)) << "the planted option was applied";
    for (const std::string& prefix : {commands, requests})
    {
        SCOPED_TRACE(prefix);
        // Looks at the shared memory itself, read-only, because opening it as a pipe could change
        // the very fields under test.
        const int fd = shm_open((prefix + "_map").c_str(), O_RDONLY, 0);
        ASSERT_GE(fd, 0);
        int32_t header[5] = {};
        // Five 32-bit fields make 20 bytes. A shorter read fails here, so the zeros expected below
        // can't be just the array's initial values.
        EXPECT_EQ(static_cast<ssize_t>(sizeof header), pread(fd, header, sizeof header, 0));
        close(fd);
        EXPECT_EQ(0, header[2]) << "no client attached";
        EXPECT_EQ(0, header[4]) << "no version written";
    }
}
