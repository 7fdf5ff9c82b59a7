// The program log: line format, thread field, start-up of the log files, the toolkit's
// log target and the report of a missing override.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/thread.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/CoreHooks.h"
#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/LogTarget.h"
#include "Core/Settings/Options.h"
#include "Support/TestSupport.h"

namespace
{
// The lines of a log file, split at the line feeds that end them.
std::vector<std::string> logLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t cr = bytes.find('\n'); cr != std::string::npos; cr = bytes.find('\n', start))
    {
        lines.push_back(bytes.substr(start, cr - start));
        start = cr + 1;
    }
    if (start < bytes.size())
        lines.push_back(bytes.substr(start)); // an unterminated rest: a fault the tests report
    return lines;
}

// "<date> <time> [<elapsed>]: " in front of the thread field.
const std::string kStamp = R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}\.\d{3} \[\d{5}\]: )";

bool hasLine(const std::vector<std::string>& lines, const std::string& pattern)
{
    const std::regex re("^" + kStamp + pattern + "$");
    for (const std::string& line : lines)
    {
        if (std::regex_match(line, re))
            return true;
    }
    return false;
}

std::string regexEscaped(const std::string& text)
{
    static const std::regex special(R"([.^$|()\[\]{}*+?\\-])");
    return std::regex_replace(text, special, R"(\$&)");
}
}

class LogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Options::setUserDirectory(m_dir.path());
        ApplicationOptions::setLoggingOverride(false);
        logShutdownForTests();
    }

    void TearDown() override
    {
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(false);
        Options::setUserDirectory(wxString());
    }

    wxString mainLog() const { return m_dir.path() + "/Logs/Velvane4.log"; }
    wxString hudLog() const { return m_dir.path() + "/Logs/VelvaneHud4.log"; }
    std::vector<std::string> mainLines() const { return logLines(TestSupport::readFile(mainLog())); }

    TestSupport::TempDir m_dir;
};

TEST_F(LogTest, FormatsTheLineByteForByte)
{
    const wxDateTime when(5, wxDateTime::Mar, 2024, 9, 7, 3, 45);
    struct Case
    {
        int elapsed;
        const char* field;
    };
    const Case cases[] = {
        {0, "00000"},     {42, "00042"},     {99998, "99998"},
        {99999, "99999"}, {200000, "99999"}, // a line 200 s after the previous one
        {-50, "-0050"},   // the clock set back: the minus sign stays
    };
    for (const Case& c : cases)
    {
        const wxString line = logFormatLine(when, c.elapsed, "- Main -", "Options", "hello");
        EXPECT_EQ(line.utf8_string(), "2024/03/05 09:07:03.045 [" + std::string(c.field) + "]: [- Main -][Options] hello\n")
            << "elapsed " << c.elapsed;
    }
    // The text goes in unchanged, line breaks included; the line ends with one line feed.
    EXPECT_EQ(logFormatLine(when, 7, "0A1B2C3D", "Db", "a\tb c").utf8_string(),
              "2024/03/05 09:07:03.045 [00007]: [0A1B2C3D][Db] a\tb c\n");
}

TEST_F(LogTest, WritesUtf8LinesEndedByOneLineFeed)
{
    logInit(true);
    ASSERT_TRUE(logIsOn());
    logMessage("Options", "first");
    logMessage("Db", wxString::FromUTF8("Zürich second row"));

    const std::string bytes = TestSupport::readFile(mainLog());
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), '\n');
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    const std::vector<std::string> lines = logLines(bytes);
    ASSERT_EQ(lines.size(), 2u);

    const std::regex first(R"(^(\d{4})/(\d{2})/(\d{2}) (\d{2}):(\d{2}):(\d{2})\.(\d{3}) \[(\d{5})\]: \[- Main -\]\[Options\] first$)");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[0], m, first)) << lines[0];
    // Local date and time of now, and the milliseconds since the file was opened.
    const wxDateTime stamp(static_cast<wxDateTime::wxDateTime_t>(std::stoi(m[3])),
                           static_cast<wxDateTime::Month>(std::stoi(m[2]) - 1), std::stoi(m[1]),
                           static_cast<wxDateTime::wxDateTime_t>(std::stoi(m[4])),
                           static_cast<wxDateTime::wxDateTime_t>(std::stoi(m[5])),
                           static_cast<wxDateTime::wxDateTime_t>(std::stoi(m[6])));
    EXPECT_LT(std::abs((wxDateTime::Now() - stamp).GetSeconds().ToLong()), 60);
    EXPECT_LT(std::stoi(m[8]), 5000);

    EXPECT_TRUE(hasLine(lines, R"(\[- Main -\]\[Db\] Zürich second row)")) << lines[1];
}

TEST_F(LogTest, LoggingOffDeletesBothFilesAndWritesNothing)
{
    ASSERT_TRUE(wxMkdir(m_dir.path() + "/Logs"));
    ASSERT_TRUE(TestSupport::writeFile(mainLog(), "old run\n"));
    ASSERT_TRUE(TestSupport::writeFile(hudLog(), "old hud run\n"));

    logInit(false);
    EXPECT_FALSE(logIsOn());
    EXPECT_FALSE(wxFileExists(mainLog()));
    EXPECT_FALSE(wxFileExists(hudLog()));
    logMessage("Options", "not written");
    _vnThreadShutdown("Worker");
    EXPECT_FALSE(wxFileExists(mainLog()));

    // Forced on later in the same run (the start-up goes on to install a server): both
    // files appear, empty.
    logInit(true);
    EXPECT_TRUE(logIsOn());
    ASSERT_TRUE(wxFileExists(mainLog()));
    ASSERT_TRUE(wxFileExists(hudLog()));
    EXPECT_EQ(TestSupport::readFile(mainLog()), "");
    EXPECT_EQ(TestSupport::readFile(hudLog()), "");

    // With the log open, another logInit changes nothing: the line stays.
    logMessage("Options", "kept");
    logInit(true);
    logInit(false);
    EXPECT_TRUE(hasLine(mainLines(), R"(\[- Main -\]\[Options\] kept)"));
}

TEST_F(LogTest, TheSettingTurnsLoggingOnAndEmptiesOldLogs)
{
    ApplicationOptions::setLogging(true);
    ASSERT_TRUE(wxMkdir(m_dir.path() + "/Logs"));
    ASSERT_TRUE(TestSupport::writeFile(mainLog(), "old run\n"));
    ASSERT_TRUE(TestSupport::writeFile(hudLog(), "old hud run\n"));

    logInit(false);
    EXPECT_TRUE(logIsOn());
    EXPECT_EQ(TestSupport::readFile(mainLog()), "");
    EXPECT_EQ(TestSupport::readFile(hudLog()), "");
}

TEST_F(LogTest, ThreadRegistrationOnTheMainThreadWritesOnlyTheEnd)
{
    logInit(true);
    _vnThreadInitialize("- Main -");
    _vnThreadShutdown("- Main -");
    const std::vector<std::string> lines = mainLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(hasLine(lines, R"(\[- Main -\]\[- Main -\] Thread: End)")) << lines[0];
}

TEST_F(LogTest, PureVirtualCallLogsTheBareFileNameAndThrows)
{
    logInit(true);
    const std::string expected = "Pure Virtual Call in file HandEvaluator.cpp (51)";
    try
    {
        wxPureVirtualCall("C:\\build\\Src\\Hand\\HandEvaluator.cpp", 51);
        FAIL() << "wxPureVirtualCall returned";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.getMessage().utf8_string(), expected);
        EXPECT_STREQ(e.what(), expected.c_str());
    }
    EXPECT_THROW(wxPureVirtualCall("Src/Database/Connection.cpp", 7), Exception);

    const std::vector<std::string> lines = mainLines();
    EXPECT_TRUE(hasLine(lines, R"(\[- Main -\]\[System\] )" + regexEscaped(expected)));
    EXPECT_TRUE(hasLine(lines, R"(\[- Main -\]\[System\] Pure Virtual Call in file Connection\.cpp \(7\))"));
}

// The log target of the toolkit, with the shell's hooks replaced by recording ones.
class LogTargetTest : public LogTest
{
protected:
    struct Box
    {
        wxString text;
        wxString caption;
        int style;
    };

    void SetUp() override
    {
        LogTest::SetUp();
        m_previousTarget = wxLog::SetActiveTarget(nullptr);
        m_previousBox = CoreHooks::setMessageBox([this](const wxString& text, const wxString& caption, int style) {
            m_boxes.push_back({text, caption, style});
            return wxOK;
        });
        m_previousExit = CoreHooks::setExit([this](int status) { m_exits.push_back(status); });
        logInit(true);
    }

    void TearDown() override
    {
        CoreHooks::setMessageBox(m_previousBox);
        CoreHooks::setExit(m_previousExit);
        wxLog::SetActiveTarget(m_previousTarget);
        wxLog::EnableLogging(true);
        LogTest::TearDown();
    }

    std::vector<Box> m_boxes;
    std::vector<int> m_exits;
    wxLog* m_previousTarget = nullptr;
    CoreHooks::MessageBoxFn m_previousBox;
    CoreHooks::ExitFn m_previousExit;
};

TEST_F(LogTargetTest, RoutesToolkitMessagesAndDropsTheColourProfileWarning)
{
    {
        vnLogger logger;
        EXPECT_EQ(wxLog::GetActiveTarget(), &logger);
        wxLogWarning("iCCP: known incorrect sRGB profile");
        wxLogError("can't open file '%s'", "/nowhere/Velvane.cfg");
        wxLogMessage("toolkit message");
    }
    // Gone with the logger: the target and the toolkit's logging.
    EXPECT_EQ(wxLog::GetActiveTarget(), nullptr);
    EXPECT_FALSE(wxLog::IsEnabled());

    const std::vector<std::string> lines = mainLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(hasLine(lines, R"(\[- Main -\]\[wxWidgets\] .*Error: can't open file '/nowhere/Velvane\.cfg')"));
    EXPECT_TRUE(hasLine(lines, R"(\[- Main -\]\[wxWidgets\] .*toolkit message)"));
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(m_exits.empty());
}

TEST_F(LogTargetTest, FullDiskShowsTheBoxAndEndsTheProgram)
{
    vnLogger logger;
    // A failed system call whose error is "no space left": the toolkit appends
    // " (error 28: No space left on device)".
    wxLogSysError(ENOSPC, "Failed to write to file '%s'", "/tmp/x");
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, "Out of Disk Space");
    EXPECT_EQ(m_boxes[0].text, "Your disk drive is currently out of disk space.\n\n"
                               "Please free up some space and restart Velvane.\n\n"
                               "Velvane will now exit.");
    EXPECT_EQ(m_boxes[0].style, wxOK | wxICON_ERROR);
    ASSERT_EQ(m_exits.size(), 1u);
    EXPECT_EQ(m_exits[0], EXIT_FAILURE);
    // The message itself is logged before the box.
    EXPECT_TRUE(hasLine(mainLines(), R"(\[- Main -\]\[wxWidgets\] .*\(error 28: .*)"));

    // Error 112 is a full disk only on Windows; here it is "Host is down".
    wxLogSysError(112, "Failed to connect");
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_exits.size(), 1u);
}

// The thread field needs the toolkit's record of its main thread, which only starting
// the toolkit makes. That runs in a child process, so that this program's own use of
// the toolkit (the GUI suites) is not disturbed.
namespace
{
class LoggingThread : public wxThread
{
public:
    LoggingThread()
        : wxThread(wxTHREAD_JOINABLE)
    {
    }
    wxThreadIdType id = 0;

protected:
    ExitCode Entry() override
    {
        id = GetId();
        _vnThreadInitialize("Worker");
        logMessage("Test", "toolkit thread line");
        _vnThreadShutdown("Worker");
        return nullptr;
    }
};

std::string hex8(uint64_t id)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(id & 0xFFFFFFFFu));
    return text;
}

bool checkThreadFields(const wxString& logPath)
{
    bool ok = true;
    auto fail = [&ok](const std::string& what) {
        std::fprintf(stderr, "FAILED: %s\n", what.c_str());
        ok = false;
    };

    // Before the toolkit knows its main thread, every thread counts as the main one.
    std::string early;
    std::thread([&early] { early = logThreadName().utf8_string(); }).join();
    if (early != "- Main -")
        fail("thread field before the toolkit started: " + early);

    wxInitializer toolkit;
    if (!toolkit.IsOk())
    {
        fail("the toolkit did not start");
        return false;
    }
    logInit(true);
    _vnThreadInitialize("- Main -");
    logMessage("Test", "main thread line");

    LoggingThread worker;
    if (worker.Run() != wxTHREAD_NO_ERROR)
        fail("no toolkit thread");
    worker.Wait();

    wxThreadIdType nativeId = 0;
    std::string nativeField;
    std::thread([&] {
        nativeId = wxThread::GetCurrentId();
        nativeField = logThreadName().utf8_string();
        logMessage("Test", "native thread line");
    }).join();
    logShutdownForTests();

    const std::regex eightHex("^[0-9A-F]{8}$");
    if (!std::regex_match(nativeField, eightHex))
        fail("thread field of a native thread: " + nativeField);
    const std::vector<std::string> lines = logLines(TestSupport::readFile(logPath));
    const std::string workerField = hex8(worker.id);
    const std::string nativeHex = hex8(nativeId);
    const std::vector<std::string> expected = {
        R"(\[- Main -\]\[Test\] main thread line)",
        "\\[" + workerField + R"(\]\[Worker\] Thread: Begin)",
        "\\[" + workerField + R"(\]\[Test\] toolkit thread line)",
        "\\[" + workerField + R"(\]\[Worker\] Thread: End)",
        "\\[" + nativeHex + R"(\]\[Test\] native thread line)",
    };
    if (lines.size() != expected.size())
        fail("line count " + std::to_string(lines.size()));
    for (const std::string& pattern : expected)
    {
        if (!hasLine(lines, pattern))
            fail("no line " + pattern);
    }
    if (!ok)
    {
        for (const std::string& line : lines)
            std::fprintf(stderr, "  %s\n", line.c_str());
    }
    return ok;
}
}

using LogThreadDeathTest = LogTest;

TEST_F(LogThreadDeathTest, MainThreadAndWorkersAreNamedApart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const wxString logPath = mainLog();
    const std::string folder = m_dir.path().utf8_string();
    auto child = [&] {
        const bool ok = checkThreadFields(logPath);
        // The child ends with exit, so the folder's own clean-up does not run there.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        std::exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}
