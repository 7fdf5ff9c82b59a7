// Crash reports and crash bundles: a second process that dies on a fatal signal leaves
// its report, the next start bundles it with the logs and settings, the reporter fills
// the e-mail in; and log cycling: pruning by age, archiving under dated names, crash logs
// left alone, logs of the old location taken in.
#include <csignal>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "Core/Digests.h"
#include "Core/FileFunctions.h"
#include "Core/LogCycling.h"
#include "Core/Settings/ApplicationOptions.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Core/System.h"
#include "Support/TestSupport.h"

// POSIX leaves the declaration of this variable to the program; runCrashingChild copies the
// environment from it.
extern char** environ;

namespace
{
// One archive entry: its unpacked bytes, with the checksum and packed size that the archive
// records for it.
struct Entry
{
    wxString name;
    std::string data;
    wxUint32 crc = 0;
    wxFileOffset compressedSize = 0;
};

// The content of an archive in stored order. ok stays false when the file cannot be opened or
// reading stops before the proper end.
struct Zip
{
    bool ok = false;
    wxString comment;
    std::vector<Entry> entries;

    std::vector<wxString> names() const
    {
        std::vector<wxString> out;
        for (const Entry& entry : entries)
            out.push_back(entry.name);
        return out;
    }
    // The result points into entries, so it lives no longer than this Zip; it is null when no
    // entry has the name.
    const Entry* find(const wxString& name) const
    {
        for (const Entry& entry : entries)
            if (entry.name == name)
                return &entry;
        return nullptr;
    }
};

Zip readZip(const wxString& path)
{
    Zip zip;
    wxFFileInputStream file(path, "rb");
    if (!file.IsOk())
        return zip;
    wxZipInputStream in(file);
    // GetNextEntry hands over ownership of the entry, so the unique_ptr frees each one when the
    // next is fetched.
    for (std::unique_ptr<wxZipEntry> entry(in.GetNextEntry()); entry; entry.reset(in.GetNextEntry()))
    {
        Entry read;
        read.name = entry->GetName();
        char buffer[4096];
        // A read may fill only part of the buffer, so just the bytes counted by LastRead are
        // appended; zero ends the entry.
        while (in.Read(buffer, sizeof buffer).LastRead() > 0)
            read.data.append(buffer, in.LastRead());
        read.crc = entry->GetCrc();
        read.compressedSize = entry->GetCompressedSize();
        zip.entries.push_back(read);
    }
    // GetNextEntry returns null at the end and on an error alike; only the end-of-file state tells
    // that the archive was read through.
    zip.ok = in.GetLastError() == wxSTREAM_EOF;
    zip.comment = in.GetComment();
    return zip;
}

// Sets the modification and access times back by a fraction of minutes: 10079.5 becomes 604770
// seconds. A failed assertion here leaves only this helper, not the calling test.
void setAgeMinutes(const wxString& path, double minutes)
{
    const wxDateTime when = wxDateTime::Now() - wxTimeSpan::Seconds(static_cast<wxLongLong>(minutes * 60));
    ASSERT_TRUE(wxFileName(path).SetTimes(&when, &when, nullptr)) << path;
}

// The crashing side: the test program run again as a second process, which installs the
// handler and dies of the signal it is told.
const char* const kChildSignal = "VN_CRASH_TEST_SIGNAL";
const char* const kChildFolder = "VN_CRASH_TEST_FOLDER";
// The application name given to the handler; it comes back in the report's text and, without
// spaces, in its file name.
const char* const kChildProgram = "VN_CRASH_TEST_PROGRAM";

// Runs the crashing test in a child process and returns its wait status.
int runCrashingChild(const wxString& folder, int signal, const char* program)
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        environment.emplace_back(*variable);
    environment.push_back(std::string(kChildSignal) + "=" + std::to_string(signal));
    environment.push_back(std::string(kChildFolder) + "=" + folder.ToStdString());
    environment.push_back(std::string(kChildProgram) + "=" + program);
    // The pointers refer to the strings' own buffers, so the environment list must be complete
    // before this; a later push_back could move the strings.
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    // On Linux this link leads to the running program, so the child is the same test binary, and
    // the filter limits it to the one crashing test.
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=CrashHandlerChild.DiesOfTheSignal";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno. The -1 does not pass the
    // callers' WIFSIGNALED check.
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    int status = 0;
    // Waiting here means that the child is gone, and its report written, before the caller looks
    // at the folder.
    waitpid(pid, &status, 0);
    return status;
}

// Gives each test its own user directory and its own folder of crash reports, so the code under
// test works on temporary files rather than on those of the real user.
class CrashBundleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Options::setUserDirectory(m_user.path());
        // checkCrashLogs turns logging on when it finds a crash log, so every test has to begin
        // with logging off.
        ApplicationOptions::setLoggingOverride(false);
        setenv("VN_CRASH_REPORT_DIR", m_reports.path().utf8_str(), 1);
    }
    // Both settings are process-wide and would otherwise still name this test's folders when the
    // next test runs.
    void TearDown() override
    {
        unsetenv("VN_CRASH_REPORT_DIR");
        Options::setUserDirectory(wxString());
    }

    wxString logs() const { return Options::getLogDirectory(); }
    // Returns the path so that a caller can create a file and keep its name in one step. It uses
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    wxString make(const wxString& path, const std::string& bytes)
    {
        EXPECT_TRUE(TestSupport::writeFile(path, bytes)) << path;
        return path;
    }

    TestSupport::TempDir m_user;
    TestSupport::TempDir m_reports;
};
}

// Not a test of its own: the body of the second process (skipped in a normal run).
TEST(CrashHandlerChild, DiesOfTheSignal)
{
    const char* signalText = std::getenv(kChildSignal);
    if (!signalText)
        GTEST_SKIP() << "runs only as the crashing process";
    const int signal = std::atoi(signalText);
    vnx::ExceptionHandler::install(std::getenv(kChildProgram), "Velvane v4.18.14",
                                   wxString::FromUTF8(std::getenv(kChildFolder)).wc_str());
    // The name is expected again in the Thread line of the report.
    vnx::ExceptionHandler::install_thread(L"crasher");
    if (signal == SIGSEGV)
    {
        // This is a real memory fault rather than a raised signal; volatile keeps the compiler
        // from dropping the write.
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    if (signal == SIGABRT)
        std::abort();
    ::raise(signal);
    // Reached only if the process outlives its signal. The child then exits normally, and the
    // parent's WIFSIGNALED check fails.
    FAIL() << "survived the signal";
}

// Runs one child per signal and checks both halves of the handler's work: the report on disk, and
// that the process still ends by the original signal instead of a normal exit.
TEST(CrashHandlerTest, ADyingProcessLeavesItsReportAndDiesOfTheSignal)
{
    const struct
    {
        int signal;
        const char* program;
        const char* prefix;
        const char* name;
    } rows[] = {
        {SIGSEGV, "Velvane 4", "Velvane4_", "SIGSEGV"},     {SIGABRT, "Velvane 4", "Velvane4_", "SIGABRT"},
        {SIGFPE, "VelvaneHud4", "VelvaneHud4_", "SIGFPE"}, {SIGBUS, "Velvane 4", "Velvane4_", "SIGBUS"},
        {SIGILL, "VelvaneHud4", "VelvaneHud4_", "SIGILL"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        TestSupport::TempDir home;
        const wxString folder = home.file("Reports"); // made by the handler
        const int status = runCrashingChild(folder, row.signal, row.program);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), row.signal);

        // The report folder is the user's alone.
        struct stat made;
        ASSERT_EQ(::stat(folder.utf8_str(), &made), 0);
        // The mask removes the file type and keeps the permission and special bits, so 0700 also
        // rules out a setgid or sticky bit.
        EXPECT_EQ(made.st_mode & 07777, 0700u);
        const Array<wxString> reports = wxDirFiles(folder, "*");
        ASSERT_EQ(reports.getCount(), 1);
        const wxString name = wxFileName(reports[0]).GetFullName();
        // The name is the program without spaces, a date and a six-digit time, such as
        // Velvane4_2026-01-01-120000.crash.
        EXPECT_TRUE(std::regex_match(name.ToStdString(),
                                     std::regex(std::string(row.prefix) + R"(\d{4}-\d{2}-\d{2}-\d{6}\.crash)")))
            << name;
        const std::string text = TestSupport::readFile(reports[0]);
        EXPECT_NE(text.find("Application: " + std::string(row.program) + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("Signal: " + std::to_string(row.signal) + " (" + row.name + ")"), std::string::npos)
            << text;
        EXPECT_TRUE(std::regex_search(text, std::regex(R"(\nThread: \d+ "crasher"\n)"))) << text;
        const size_t backtrace = text.find("Backtrace:\n");
        ASSERT_NE(backtrace, std::string::npos);
        // The heading with its line break takes 11 characters, so at least 10 more must follow it.
        EXPECT_GT(text.size(), backtrace + 20) << "no frames";
    }
}

// Follows a crash from end to end: the child writes its report into the folder that checkCrashLogs
// searches, and the check turns reports, logs and settings into one archive.
TEST_F(CrashBundleTest, ACrashOfASecondProcessBecomesABundleAtTheNextStart)
{
    ASSERT_TRUE(WIFSIGNALED(runCrashingChild(m_reports.path(), SIGSEGV, "Velvane 4")));
    make(m_reports.file("VelvaneHud4-2026-01-01-120000.ips"), "hud report");
    // This name starts with neither program's prefix, so the file must be left where it is.
    make(m_reports.file("Other_2026.crash"), "not ours");
    make(logs() + "/Velvane4.log", "main log\n");
    // The file has no General section, so the Logging line found in the bundle below must have
    // been added by the check itself.
    make(Options::getDefaultConfigFile(), "[Database/Entry1]\nUser=postgres\nPassword=^E:0123abcd\n");
    make(GuiOptions::getConfigFile(), "[Window]\nWidth=800\n");
    ASSERT_FALSE(ApplicationOptions::getLogging());

    Log::checkCrashLogs();

    EXPECT_TRUE(ApplicationOptions::getLogging());
    EXPECT_TRUE(wxDirFiles(logs(), "*.crash.log").isEmpty()) << "crash logs are deleted";
    EXPECT_TRUE(wxFileExists(m_reports.file("Other_2026.crash")));
    EXPECT_TRUE(wxDirFiles(m_reports.path(), "Velvane*").isEmpty()) << "our reports were moved";

    const Array<wxString> bundles = Log::getCrashBundles();
    ASSERT_EQ(bundles.getCount(), 1);
    const wxString bundleName = wxFileName(bundles[0]).GetFullName();
    ASSERT_TRUE(std::regex_match(bundleName.ToStdString(), std::regex("VN4-CrashBundle-[0-9A-F]{8}\\.zip")));
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    // The prefix VN4-CrashBundle- is 16 characters long, so the eight hexadecimal digits start at
    // index 16.
    const long number = std::stol(bundleName.Mid(16, 8).ToStdString(), nullptr, 16);
    // The number is a time in seconds less the zone's offset: one hour east of UTC, tm_gmtoff is
    // 3600 and now - 3600 is expected. The tolerance of 10 covers the time that passes between
    // naming the bundle and this check.
    EXPECT_NEAR(static_cast<double>(number), static_cast<double>(now - local.tm_gmtoff), 10.0);
    // It carries the logs and the settings: the user's alone.
    struct stat bundle;
    ASSERT_EQ(::stat(bundles[0].utf8_str(), &bundle), 0);
    EXPECT_EQ(bundle.st_mode & 07777, 0600u);

    const Zip zip = readZip(bundles[0]);
    ASSERT_TRUE(zip.ok);
    EXPECT_EQ(zip.comment, "Velvane 4.18.14 - Crash Report Bundle");
    const std::vector<wxString> names = zip.names();
    // The report, three logs and two settings files. The report comes first and the settings last;
    // only the logs between them have no fixed order.
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names[0], "report.xml");
    EXPECT_EQ(names[4], "Velvane.cfg");
    EXPECT_EQ(names[5], "GuiSettings.cfg");
    std::vector<wxString> logNames {names[1], names[2], names[3]}; // in the folder's order
    // Sorting makes the positions below certain: '.' comes before '_', and '4' before 'H'.
    std::sort(logNames.begin(), logNames.end());
    EXPECT_EQ(logNames[0], "Velvane4.log");
    EXPECT_TRUE(logNames[1].StartsWith("Velvane4_") && logNames[1].EndsWith(".crash.log")) << logNames[1];
    EXPECT_EQ(logNames[2], "VelvaneHud4-2026-01-01-120000.ips.crash.log");

    EXPECT_EQ(zip.find("Velvane.cfg")->data, "[General]\nLogging=Y\n[Database/Entry1]\nUser=postgres\nPassword=\n")
        << "the scrambled password is blanked";
    EXPECT_EQ(zip.find("GuiSettings.cfg")->data, "[Window]\nWidth=800\n");
    EXPECT_NE(TestSupport::readFile(Options::getDefaultConfigFile()).find("^E:0123abcd"), std::string::npos)
        << "the file on disk keeps it";

    // The match results hold iterators into this string, so it needs a name and must outlive them.
    const std::string report = zip.entries[0].data;
    // The e-mail and description are still placeholders here, which updateCrashBundle fills later.
    // The date is given twice, in a named zone and in GMT, and the two captured groups are
    // compared with what System returns.
    const std::regex shape("<\\?xml version=\"1\\.0\" encoding=\"utf-8\"\\?>\n"
                           "<report version=\"1\\.1\">\n"
                           "    <application>Velvane 4\\.18\\.14</application>\n"
                           "    <version>4\\.18\\.14</version>\n"
                           "    <platform>([^<]*)</platform>\n"
                           "    <locale>([^<]*)</locale>\n"
                           "    <date>[A-Z][a-z]{2} \\d{2}, \\d{4} \\d{2}:\\d{2}:\\d{2} [^ ]+ "
                           "\\[[A-Z][a-z]{2} \\d{2}, \\d{4} \\d{2}:\\d{2}:\\d{2} GMT\\]</date>\n"
                           "    <email>\\{email\\}</email>\n"
                           "    <description>\\{description\\}</description>\n"
                           "</report>\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(report, match, shape)) << report;
    EXPECT_EQ(wxString::FromUTF8(match[1].str()), System::platform());
    EXPECT_EQ(wxString::FromUTF8(match[2].str()), System::locale());
}

TEST_F(CrashBundleTest, WithoutACrashLogNothingIsBundledAndLoggingStaysOff)
{
    make(logs() + "/Velvane4.log", "main log\n");
    // The prefix fits but the extension does not, so this must not count as a crash report.
    make(m_reports.file("Velvane4_notes.txt"), "not a report");

    Log::checkCrashLogs();

    EXPECT_FALSE(ApplicationOptions::getLogging());
    EXPECT_TRUE(Log::getCrashBundles().isEmpty());
    int shown = 0;
    Log::setCrashReporterHook([&](const Array<wxString>&) { ++shown; });
    Log::checkCrashReporter();
    EXPECT_EQ(shown, 0);
    // The hook refers to the local counter, so it has to be removed before the test returns.
    Log::setCrashReporterHook(nullptr);
}

// Reports of either kind must end in .crash.log: a .crash file only gains .log, while an .ips file
// gains .crash.log.
TEST_F(CrashBundleTest, TheSystemReportsArriveAsCrashLogs)
{
    const struct
    {
        const char* report;
        const char* crashLog;
    } rows[] = {
        {"Velvane4_2026-01-01-120000_Mac.crash", "Velvane4_2026-01-01-120000_Mac.crash.log"},
        {"VelvaneHud4_2026-01-01-120000.crash", "VelvaneHud4_2026-01-01-120000.crash.log"},
        {"Velvane4-2026-01-01-120000.ips", "Velvane4-2026-01-01-120000.ips.crash.log"},
        {"VelvaneHud4-2026-01-01-120000.ips", "VelvaneHud4-2026-01-01-120000.ips.crash.log"},
    };
    // Each file contains its own name, so reading it back shows which report arrived under which
    // log name.
    for (const auto& row : rows)
        make(m_reports.file(row.report), row.report);
    // The target name is already taken for one row; the report must replace this copy.
    make(logs() + "/Velvane4-2026-01-01-120000.ips.crash.log", "older copy");

    Log::copyAppleCrashLogs();

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.report);
        EXPECT_FALSE(wxFileExists(m_reports.file(row.report)));
        EXPECT_EQ(TestSupport::readFile(logs() + "/" + row.crashLog), row.report);
    }
}

TEST_F(CrashBundleTest, TheReporterFillsTheEmailAndCopiesEveryOtherEntry)
{
    // A crash log already in the log folder is enough to trigger a bundle, with no report waiting.
    make(logs() + "/Velvane4_x.crash.log", "crash");
    // Far larger than the read buffer and highly compressible, so the packed size compared below
    // differs clearly from the unpacked one.
    make(logs() + "/Velvane4.log", std::string(200000, 'L'));
    make(Options::getDefaultConfigFile(), "[General]\nLogging=N\n");
    Log::checkCrashLogs();
    const Array<wxString> bundles = Log::getCrashBundles();
    ASSERT_EQ(bundles.getCount(), 1);
    const Zip before = readZip(bundles[0]);
    ASSERT_TRUE(before.ok);

    // The empty description must still replace its placeholder, which leaves an empty element.
    Log::updateCrashBundle(bundles[0], "me@example.com", wxString());

    const Zip after = readZip(bundles[0]);
    ASSERT_TRUE(after.ok);
    EXPECT_EQ(after.comment, before.comment);
    ASSERT_EQ(after.names(), before.names());
    const std::string& report = after.entries[0].data;
    EXPECT_NE(report.find("    <email>me@example.com</email>\n"), std::string::npos) << report;
    EXPECT_NE(report.find("    <description></description>\n"), std::string::npos) << report;
    // Starts at 1 because entry 0 is the report, the only one whose content may change. The others
    // must keep their checksum and packed size as well as their data.
    for (size_t i = 1; i < after.entries.size(); ++i)
    {
        SCOPED_TRACE(after.entries[i].name.ToStdString());
        EXPECT_EQ(after.entries[i].data, before.entries[i].data);
        EXPECT_EQ(after.entries[i].crc, before.entries[i].crc);
        EXPECT_EQ(after.entries[i].compressedSize, before.entries[i].compressedSize);
    }

    // Filled once, the placeholders are gone.
    Log::updateCrashBundle(bundles[0], "other@example.com", "text");
    EXPECT_EQ(readZip(bundles[0]).entries[0].data, report);
    // The one remaining file is the bundle itself.
    EXPECT_EQ(wxDirFiles(Options::getUserTempDirectory(), "*").getCount(), 1) << "no temporary file is left";
}

TEST_F(CrashBundleTest, ABundleThatIsNoZipStaysAsItWas)
{
    const struct
    {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"text", "this is not a zip archive at all"},
        {"empty", ""},
        {"cut", std::string("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10)},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const wxString path = make(Options::getUserTempDirectory() + "/VN4-CrashBundle-00000001.zip", row.bytes);
        Log::updateCrashBundle(path, "me@example.com", "text");
        EXPECT_EQ(TestSupport::readFile(path), row.bytes);
        EXPECT_EQ(wxDirFiles(Options::getUserTempDirectory(), "*").getCount(), 1);
    }
}

TEST_F(CrashBundleTest, LogCyclingPrunesByAgeAndArchivesTheRest)
{
    const wxString archive = logs() + "/Archive";
    // The name holds a non-ASCII letter and the characters ? and >. The result serves as a single
    // folder name, so it must not contain a slash.
    const wxString app = Log::appLogFolderName(wxString::FromUTF8("Hand R\xC3\xA9play?>"));
    ASSERT_EQ(app.Find('/'), wxNOT_FOUND);
    ASSERT_TRUE(vnMkPath(logs() + "/AppsLogs/" + app));
    ASSERT_TRUE(vnMkPath(logs() + "/Archive"));
    // The rows lie on both sides of seven days, which is 10080 minutes: 10079.5 is 30 seconds
    // short of it and 10080.2 is 12 seconds past. The 30 seconds leave room for the test's own
    // running time.
    const struct
    {
        const char* path; // under the log folder
        double ageMinutes;
        bool stays;              // still at its place
        // The check below asks only whether this is empty; the archived file itself is found by a
        // pattern.
        const char* archivedAs;  // under the archive folder, or empty
    } rows[] = {
        {"Velvane4.log", 10079.5, false, "Velvane4_%s.log"},
        {"Old.log", 10080.2, false, ""},
        {"Velvane4_a.crash.log", 10079.5, true, ""},
        {"Velvane4_b.crash.log", 10080.2, false, ""},
        {"notes.txt", 20000, true, ""},
        {"Archive/Kept_202601010000.log", 10079.5, true, ""},
        {"Archive/Gone_202601010000.log", 10080.2, false, ""},
    };
    for (const auto& row : rows)
    {
        make(logs() + "/" + row.path, row.path);
        // The age is set after writing, because writing would make the file new again.
        setAgeMinutes(logs() + "/" + row.path, row.ageMinutes);
    }
    make(logs() + "/AppsLogs/" + app + "/App.log", "app");
    // This lies directly in the user directory, outside the log folder, and cycleLogFiles has to
    // fetch it from there.
    make(m_user.file("VelvaneHud4.log"), "hud from the old place");

    Log::cycleLogFiles();

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(wxFileExists(logs() + "/" + row.path), row.stays);
        if (*row.archivedAs)
        {
            // The twelve question marks stand for year, month, day, hour and minute, as in
            // 202601010000. The content is the original path, which proves that Old.log was not
            // the one archived.
            const Array<wxString> archived = wxDirFiles(archive, "Velvane4_????????????.log");
            ASSERT_EQ(archived.getCount(), 1);
            EXPECT_EQ(TestSupport::readFile(archived[0]), row.path);
        }
    }
    // The old location's logs were taken in and, being new, archived at once.
    EXPECT_FALSE(wxFileExists(m_user.file("VelvaneHud4.log")));
    EXPECT_EQ(wxDirFiles(archive, "VelvaneHud4_*.log").getCount(), 1);
    // The application's subfolder is repeated under the archive.
    EXPECT_EQ(wxDirFiles(archive + "/AppsLogs/" + app, "App_*.log").getCount(), 1);
    EXPECT_FALSE(wxFileExists(logs() + "/AppsLogs/" + app + "/App.log"));
}

TEST_F(CrashBundleTest, TheArchivedNameCarriesTheLocalModificationMinuteAndReplacesAnOlderCopy)
{
    const wxString log = make(logs() + "/Velvane4.log", "second copy");
    setAgeMinutes(log, 90);
    // Read back from the file instead of computed, so the expected name is built from the time
    // actually stored.
    const time_t modified = wxFileName(log).GetModificationTime().GetTicks();
    struct tm local {};
    localtime_r(&modified, &local);
    char stamp[32];
    // A log last changed on 1 January 2026 at 12:00 local time gets the stamp 202601011200.
    strftime(stamp, sizeof stamp, "%Y%m%d%H%M", &local);
    const wxString archived = logs() + "/Archive/Velvane4_" + stamp + ".log";
    ASSERT_TRUE(vnMkPath(logs() + "/Archive"));
    // Takes the target name beforehand, so archiving must overwrite a file instead of merely
    // moving one.
    make(archived, "first copy");

    Log::cycleLogFiles();

    EXPECT_EQ(TestSupport::readFile(archived), "second copy");
    EXPECT_FALSE(wxFileExists(log));
}
