// The system layer: the computer-information block, the facts it is made of, the user's
// folders, the open-files limit, and the forced exit and restart.
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/cmdargs.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Locale.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/System.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

namespace
{
// A folder laid out like the root of a Linux system, for the facts read from files.
class FakeRoot
{
public:
    // Points the functions that read system files at the temporary folder. The setting is global
    // to the process, so two of these objects must not be alive at once.
    FakeRoot() { vnxSetSystemInfoRoot(m_dir.path()); }
    // Runs before m_dir is destroyed, so the redirection ends while the folder still exists and
    // later tests do not read from a deleted path.
    ~FakeRoot() { vnxSetSystemInfoRoot(wxString()); }

    // Takes an absolute path as on a real system and writes it below the temporary folder,
    // replacing an earlier file of that name. A failed ASSERT here leaves only this function; the
    // calling test goes on.
    void put(const std::string& path, const std::string& text)
    {
        const wxString full = m_dir.path() + wxString::FromUTF8(path);
        vnMkPath(wxFileName(full).GetPath());
        ASSERT_TRUE(TestSupport::writeFile(full, text));
    }

    // `count` online memory blocks of 128 MiB, and one offline block.
    void memoryBlocks(int count)
    {
        // The kernel writes this size in hexadecimal without a prefix: 8000000 is 134,217,728
        // bytes. Read as decimal, it would give far too little memory.
        put("/sys/devices/system/memory/block_size_bytes", "8000000\n");
        for (int i = 0; i < count; ++i)
            put("/sys/devices/system/memory/memory" + std::to_string(i) + "/online", "1\n");
        // The offline block takes the next free number. If it were counted, 128 blocks would give
        // 129 times 128 MiB and the expected totals would no longer match.
        put("/sys/devices/system/memory/memory" + std::to_string(count) + "/online", "0\n");
    }

    // Lays out one card the way the kernel shows it: vendor and device as "0x" numbers, and the
    // driver's name as one line among others in uevent.
    void graphicsCard(int card, const std::string& vendor, const std::string& device, const std::string& driver)
    {
        const std::string folder = "/sys/class/drm/card" + std::to_string(card) + "/device";
        put(folder + "/vendor", vendor + "\n");
        put(folder + "/device", device + "\n");
        put(folder + "/uevent", "PCI_CLASS=30000\nDRIVER=" + driver + "\nPCI_SLOT_NAME=0000:00:02.0\n");
        // A connector of the card is no device of its own.
        put("/sys/class/drm/card" + std::to_string(card) + "-HDMI-A-1/status", "connected\n");
    }

    const wxString& path() const { return m_dir.path(); }

private:
    TestSupport::TempDir m_dir;
};

// Chosen so that the megabyte figures come out whole: 12288000 kB divided by 1024 is 12,000 mb,
// and 8388608 kB is 8,192 mb. The last line has no unit, so its number must be taken as it stands.
const char* const kMemInfo = "MemTotal:       16000000 kB\n"
                             "MemFree:         8388608 kB\n"
                             "MemAvailable:   12288000 kB\n"
                             "Buffers:          123456 kB\n"
                             "Active:          2097152 kB\n"
                             "Inactive:        1048576 kB\n"
                             "Unevictable:       10240 kB\n"
                             "HugePages_Total:       0\n";

// Runs with a log of its own in a temporary user folder.
class SystemTest : public ::testing::Test
{
protected:
    // Returns the texts logged so far under one component name, such as "System" or "SystemInfo".
    std::vector<wxString> logged(const wxString& component) const { return m_user.logged(component); }

    TestSupport::LoggedUserFolder m_user;
};

// Compares whole lines, not parts of them. A search for "Memory:" therefore does not match
// "Memory: Installed: 8,192 mb".
bool contains(const std::vector<wxString>& lines, const wxString& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
}

// A version needs at least two numbers. A missing third one counts as 0, so "12.6" gives 12, 6, 0,
// and text after the third is ignored, as in "6.1.0-18-amd64". A lone "12" is refused.
TEST(SystemInfo, VersionTexts)
{
    struct Case
    {
        const char* text;
        bool ok;
        int major, minor, patch;
    };
    const std::vector<Case> cases = {
        {"6.1.0-18-amd64", true, 6, 1, 0}, {"11.7.10", true, 11, 7, 10}, {"12.6", true, 12, 6, 0},
        {"5.15.0", true, 5, 15, 0},        {"12", false, 0, 0, 0},       {"", false, 0, 0, 0},
        {"bookworm", false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        // No case expects -7, so a variable that was wrongly written on failure shows up, even if
        // it was written with 0.
        int major = -7;
        int minor = -7;
        int patch = -7;
        EXPECT_EQ(vnxParseVersionText(c.text, &major, &minor, &patch), c.ok) << c.text;
        // Nothing is written when the text does not parse.
        const std::vector<int> expected =
            c.ok ? std::vector<int> {c.major, c.minor, c.patch} : std::vector<int> {-7, -7, -7};
        EXPECT_EQ((std::vector<int> {major, minor, patch}), expected) << c.text;
    }
    // Callers may pass null for the parts they do not want.
    int onlyMajor = 0;
    EXPECT_TRUE(vnxParseVersionText("6.5.4", &onlyMajor, nullptr, nullptr));
    EXPECT_EQ(onlyMajor, 6);
}

// Despite its name, _vnxGetOSXVersion must return the numbers parsed from the kernel release. The
// rest of the test changes os-release between calls and expects each platform text to follow, so
// the distribution's name must be read afresh.
TEST(SystemInfo, TheKernelVersionIsCachedAndNamedInThePlatformText)
{
    int major = 0;
    int minor = 0;
    int patch = 0;
    _vnxGetOSXVersion(&major, &minor, &patch);
    int expected[3] = {0, 0, 0};
    ASSERT_TRUE(vnxParseVersionText(vnxKernelRelease(), &expected[0], &expected[1], &expected[2]));
    EXPECT_EQ((std::vector<int> {major, minor, patch}), (std::vector<int> {expected[0], expected[1], expected[2]}));
    _vnxGetOSXVersion(nullptr, &minor, nullptr); // null pointers are skipped
    EXPECT_EQ(minor, expected[1]);

    FakeRoot root;
    // PRETTY_NAME is used on its own when present, with its quotes removed, even though NAME and
    // VERSION_ID are there as well.
    root.put("/etc/os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                                "VERSION_ID='12'\nID=debian\n");
    const wxString version = wxString::Format("%i.%i.%i", major, expected[1], patch);
    EXPECT_EQ(System::platform(), "Linux " + version + " (Debian GNU/Linux 12 (bookworm))");
    // Without PRETTY_NAME the text is put together from NAME and VERSION_ID, here without any
    // quotes in the file.
    root.put("/etc/os-release", "NAME=Alpine\nVERSION_ID=3.19.1\n");
    EXPECT_EQ(System::platform(), "Linux " + version + " (Alpine 3.19.1)");
    // Without the file the kernel's own release stands in the parentheses.
    wxRemoveFile(root.path() + "/etc/os-release");
    EXPECT_EQ(System::platform(), "Linux " + version + " (" + vnxKernelRelease() + ")");
    EXPECT_EQ(System::locale(), "Lang: " + vnLocale());
}

// Goes from no source at all, through the kernel's total, to the memory blocks. Each step adds
// files to the same root, so the order shows which source takes precedence.
TEST(SystemInfo, MemoryFromTheMemoryBlocksOrElseTheKernelTotal)
{
    FakeRoot root;
    EXPECT_EQ(vnxInstalledMemory(), 0u);
    EXPECT_EQ(System::getMemoryLimit(), 0u);
    uint64_t bytes = 0;
    int error = 0;
    // A missing file and a missing name are both reported as false with ENOENT, so callers can log
    // them in the same way.
    EXPECT_FALSE(vnxMemInfoValue("MemTotal", &bytes, &error));
    EXPECT_EQ(error, ENOENT);

    root.put("/proc/meminfo", kMemInfo);
    EXPECT_TRUE(vnxMemInfoValue("MemTotal", &bytes, &error));
    EXPECT_EQ(bytes, 16000000ull * 1024);
    EXPECT_TRUE(vnxMemInfoValue("HugePages_Total", &bytes, &error));
    EXPECT_EQ(bytes, 0u);
    // Cleared because the first failed call had already left ENOENT here, and the next check must
    // see a freshly set value.
    error = 0;
    EXPECT_FALSE(vnxMemInfoValue("Mem", &bytes, &error)); // whole names only
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(vnxInstalledMemory(), 16000000ull * 1024);
    // 16,000,000 kB is about 15.26 GiB, which the limit gives as 15.
    EXPECT_EQ(System::getMemoryLimit(), 15u); // cut towards zero

    // The blocks now win over MemTotal, which is still in place. 128 blocks of 128 MiB are exactly
    // 16 GiB, so the limit rises from 15 to 16.
    root.memoryBlocks(128); // 17,179,869,184 bytes
    EXPECT_EQ(vnxInstalledMemory(), 17179869184ull);
    EXPECT_EQ(System::getMemoryLimit(), 16u);
}

// Starts with an empty root, where each fact has its neutral answer: empty text, 0 or an empty
// list. Files are then added from the weaker source to the stronger, and the stronger must win
// while the other is still there.
TEST(SystemInfo, HardwareProcessorsAndGraphics)
{
    FakeRoot root;
    EXPECT_EQ(vnxHardwareModel(), "");
    EXPECT_EQ(vnxProcessorFrequency(), 0u);
    EXPECT_EQ(vnxGraphicsDevices().getCount(), 0);

    // Device-tree texts end with a zero byte. The explicit length of 31 keeps it behind the 30
    // visible characters, and the model must come back without it.
    root.put("/proc/device-tree/model", std::string("Raspberry Pi 4 Model B Rev 1.4\0", 31));
    EXPECT_EQ(vnxHardwareModel(), "Raspberry Pi 4 Model B Rev 1.4");
    // Vendor and product replace the device-tree model. They are joined by one blank, and the line
    // feed and trailing blanks are dropped.
    root.put("/sys/devices/virtual/dmi/id/sys_vendor", "Acme Corp.\n");
    root.put("/sys/devices/virtual/dmi/id/product_name", "Widget 3000  \n");
    EXPECT_EQ(vnxHardwareModel(), "Acme Corp. Widget 3000");

    // The figure is in MHz and the result in Hz: 2596.144 becomes 2,596,144,000.
    root.put("/proc/cpuinfo", "processor\t: 0\nmodel name\t: Test CPU\ncpu MHz\t\t: 2596.144\n\nprocessor\t: 1\n");
    EXPECT_EQ(vnxProcessorFrequency(), 2596144000u);
    // The cpufreq files are in kHz, so 3400000 becomes 3,400,000,000 Hz. The maximum replaces the
    // cpuinfo figure, while the base frequency has its own function.
    root.put("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "3400000\n");
    root.put("/sys/devices/system/cpu/cpu0/cpufreq/base_frequency", "2100000\n");
    EXPECT_EQ(vnxProcessorFrequency(), 3400000000u);
    EXPECT_EQ(vnxProcessorBaseFrequency(), 2100000000u);

    // Card 10 is made before card 1, so the order in the result cannot come from the order of
    // creation. Each card also has a connector folder, which must not raise the count above two.
    root.graphicsCard(10, "0x1002", "0x73bf", "amdgpu");
    root.graphicsCard(1, "0x8086", "0x9bc4", "i915");
    const Array<wxString> cards = vnxGraphicsDevices();
    ASSERT_EQ(cards.getCount(), 2);
    EXPECT_EQ(cards[0], "i915 [8086:9bc4]"); // card order, by number
    EXPECT_EQ(cards[1], "amdgpu [1002:73bf]");
}

// Eight lines must shrink to two volumes. The proc, tmpfs and cgroup2 lines, the mount point that
// does not exist, the repeated line and the malformed one all drop out.
TEST(SystemInfo, VolumesOfTheMountTable)
{
    FakeRoot root;
    TestSupport::TempDir spaced;
    const wxString withBlank = spaced.file("my disk");
    ASSERT_TRUE(wxMkdir(withBlank));
    std::string escaped = withBlank.utf8_string();
    // The kernel writes a blank in a mount path as a backslash and its octal code, 040, because
    // blanks separate the fields. The reader must turn it back to find the folder.
    escaped.replace(escaped.find(' '), 1, "\\040");
    // The fake root serves as a mount point because it really exists, so its disk space can be
    // queried. Mount paths are used as they stand and are not moved below the fake root.
    const std::string mine = root.path().utf8_string();
    root.put("/proc/self/mounts", "proc /proc proc rw 0 0\n"
                                  "/dev/sda1 " + mine + " ext4 rw 0 0\n"
                                  "tmpfs /run tmpfs rw 0 0\n"
                                  "/dev/sda2 " + escaped + " xfs rw 0 0\n"
                                  "/dev/sda3 /no/such/mount ext4 rw 0 0\n"
                                  "/dev/sda1 " + mine + " ext4 rw 0 0\n"
                                  "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
                                  "broken line\n");
    const std::vector<VolumeInfo> volumes = _vnxGetVolumeInfos();
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes[0].mountPath, root.path());
    EXPECT_EQ(volumes[1].mountPath, withBlank);
    for (const VolumeInfo& v : volumes)
    {
        EXPECT_GT(v.totalBytes, 0u);
        // Used space is what is left of the total after the free figure, so the two must add up
        // exactly.
        EXPECT_EQ(v.usedBytes + v.freeBytes, v.totalBytes);
    }
}

// Fills every source with known values and then checks the block line by line, because the order
// of the lines is part of what is tested. Facts of the real machine, such as processor count and
// architecture, are taken from the same functions the block uses.
TEST_F(SystemTest, TheComputerInformationBlock)
{
    FakeRoot root;
    root.put("/etc/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    root.put("/sys/devices/virtual/dmi/id/sys_vendor", "Acme\n");
    root.put("/sys/devices/virtual/dmi/id/product_name", "Box\n");
    root.put("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "3400000\n");
    root.put("/sys/devices/system/cpu/cpu0/cpufreq/base_frequency", "2100000\n");
    root.put("/proc/meminfo", kMemInfo);
    root.memoryBlocks(128);
    root.graphicsCard(0, "0x8086", "0x9bc4", "i915");
    root.put("/proc/self/mounts", "/dev/sda1 " + root.path().utf8_string() + " ext4 rw 0 0\n");
    // The settings file belongs to the fixture's temporary user folder, not to the fake root. Its
    // passwords and key are there to show that the log masks them.
    ASSERT_TRUE(TestSupport::writeFile(Options::getDefaultConfigFile(),
                                       "[General]\r\nLastUser=alice\r\n[Database/Entry1]\r\n"
                                       "Postgres.Password=^E:MTIz\r\nDefault.Postgres.Password=hunter2\r\n"
                                       "[Security]\r\nSettingsKey=mine\r\n"));

    System::logComputerInfo();

    const std::vector<wxString> system = logged("System");
    ASSERT_FALSE(system.empty());
    EXPECT_EQ(system[0], "Velvane v4.18.14");
    const std::vector<wxString> lines = logged("SystemInfo");
    // Seven lines at fixed places, then the language and the configuration, make nine. Display
    // lines may come in between, so the last two are addressed from the end.
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], wxString::Format("wxWidgets: %i.%i.%i, Arch: %s", wxMAJOR_VERSION, wxMINOR_VERSION,
                                         wxRELEASE_NUMBER, vnxMachine()));
    EXPECT_EQ(lines[1], System::platform());
    EXPECT_TRUE(lines[1].EndsWith(" (Debian GNU/Linux 12 (bookworm))")) << lines[1];
    EXPECT_EQ(lines[2], wxString::Format("Model: Acme Box  CPUs: %d %s  CPU Freq: 3.40 GHz  Clock Freq: 2.10 GHz",
                                         vnxProcessorCount(), vnxMachine()));
    EXPECT_EQ(lines[3], "Graphics[0]: i915 [8086:9bc4]");
    // The kernel's own names for its figures.
    EXPECT_EQ(lines[4], "Memory: Installed: 16,384 mb, Available: 12,000 mb");
    // The kB figures divided by 1024: 8388608 gives 8,192, 2097152 gives 2,048, 1048576 gives
    // 1,024 and 10240 gives 10.
    EXPECT_EQ(lines[5], "Memory Pages: Free: 8,192 mb, Active: 2,048 mb, Inactive: 1,024 mb, Unevictable: 10 mb");
    const std::vector<VolumeInfo> volumes = _vnxGetVolumeInfos();
    ASSERT_EQ(volumes.size(), 1u);
    // Only the start and end are compared, since the free space of the real disk can change at any
    // moment.
    EXPECT_TRUE(lines[6].StartsWith(root.path() + ": Disk Space: ")) << lines[6];
    EXPECT_TRUE(lines[6].EndsWith(" mb free")) << lines[6];
    // Display lines follow only when the toolkit's GUI is up.
    EXPECT_EQ(lines[lines.size() - 2], "Lang: " + vnLocale());
    // Each line break of the file appears as a backslash and an "n", the carriage returns are
    // gone, and secret values are replaced by a fixed row of stars that does not show their
    // length.
    EXPECT_EQ(lines.back(), "Configuration: [General]\\nLastUser=alice\\n[Database/Entry1]\\n"
                            "Postgres.Password=********\\nDefault.Postgres.Password=********\\n"
                            "[Security]\\nSettingsKey=********\\n");
}

// MemAvailable and Inactive are missing here. The memory line then stops after the installed size,
// the pages line is dropped altogether, and each missing name gets its own message under "System".
TEST_F(SystemTest, UnreadableFactsGiveTheirFailureLines)
{
    FakeRoot root;
    // 64 blocks of 128 MiB are the 8,192 mb expected below.
    root.memoryBlocks(64);
    root.put("/proc/meminfo", "MemTotal: 8000000 kB\nMemFree: 100 kB\nActive: 100 kB\n");
    System::logComputerInfo();
    std::vector<wxString> lines = logged("SystemInfo");
    EXPECT_TRUE(contains(lines, "Warning: Unable to detect graphics device"));
    EXPECT_TRUE(contains(lines, "Memory: Installed: 8,192 mb"));
    std::vector<wxString> system = logged("System");
    EXPECT_TRUE(contains(system, "/proc/meminfo: MemAvailable not readable: No such file or directory"));
    EXPECT_TRUE(contains(system, "/proc/meminfo: Inactive not readable: No such file or directory"));
    EXPECT_TRUE(contains(lines, "Configuration: ")); // no settings file yet
    for (const wxString& line : lines)
        EXPECT_FALSE(line.StartsWith("Memory Pages:")) << line;

    // Nothing readable at all.
    wxRemoveFile(root.path() + "/proc/meminfo");
    // Without the block size the blocks cannot be added up, and the fallback, MemTotal, has just
    // been removed too. Only the bare label "Memory:" remains, a line the first run could not have
    // written.
    wxRemoveFile(root.path() + "/sys/devices/system/memory/block_size_bytes");
    System::logComputerInfo();
    lines = logged("SystemInfo");
    system = logged("System");
    EXPECT_TRUE(contains(lines, "Memory:"));
    EXPECT_TRUE(contains(system, "/proc/meminfo: MemTotal not readable: No such file or directory"));
}

// The input mixes both kinds of line ending, has an empty line and ends without a line break. Each
// break must become one escaped "\n", so the empty line shows as two in a row.
TEST_F(SystemTest, TheConfigurationLineIsOneLineWithoutCarriageReturns)
{
    FakeRoot root;
    ASSERT_TRUE(TestSupport::writeFile(Options::getDefaultConfigFile(), "[A]\r\nX=1\r\n\r\nProxyPassword=p\nY=2"));
    System::logComputerInfo();
    const std::vector<wxString> lines = logged("SystemInfo");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Configuration: [A]\\nX=1\\n\\nProxyPassword=********\\nY=2");
    const std::string log = TestSupport::readFile(Options::getLogDirectory() + "/Velvane4.log");
    // Every entry is one line ending with a line feed: the settings' own line breaks are
    // escaped, and no carriage return is left.
    const size_t at = log.find("Configuration: ");
    // Must stop the test on failure, because substr throws when its start lies beyond the end of
    // the text.
    ASSERT_NE(at, std::string::npos);
    // Cuts the raw file from the label to the first real line feed. If a break of the settings had
    // slipped through unescaped, the piece would be too short.
    EXPECT_EQ(log.substr(at, log.find('\n', at) - at), "Configuration: [A]\\nX=1\\n\\nProxyPassword=********\\nY=2");
    EXPECT_EQ(log.find('\r'), std::string::npos);
    EXPECT_EQ(log.find("hunter2"), std::string::npos);
}

// The first call must build everything from nothing, and the second must leave existing files
// alone. Otherwise each start would wipe the user's settings.
TEST_F(SystemTest, InitDirectoriesMakesTheFoldersAndTwoEmptyFilesOnce)
{
    TestSupport::TempDir fresh;
    const wxString user = fresh.file("new user");
    // The folder does not exist yet, and its name contains a blank, so initDirectories has to
    // create the user folder itself too.
    Options::setUserDirectory(user);
    const wxCmdLineArgsArray noArguments;
    System::initDirectories(0, noArguments);

    for (const wxString& folder : {user, Options::getConfigDirectory(), Options::getUserDataDirectory(),
                                   Options::getLogDirectory()})
        EXPECT_TRUE(wxDirExists(folder)) << folder;
    EXPECT_TRUE(Options::getConfigDirectory().StartsWith(user));
    const wxString buddies = Options::getConfigDirectory() + "/Buddies.cfg";
    ASSERT_TRUE(wxFileExists(Options::getDefaultConfigFile()));
    ASSERT_TRUE(wxFileExists(buddies));
    EXPECT_EQ(TestSupport::readFile(Options::getDefaultConfigFile()), "");
    EXPECT_EQ(TestSupport::readFile(buddies), "");

    // The folder of the running program, beside which the Data folder lies.
    char exe[4096] = {};
    // readlink adds no terminating zero. The buffer starts zeroed and its last byte is held back,
    // so the text always ends properly.
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    EXPECT_EQ(Options::getAppDirectory(), wxFileName(wxString::FromUTF8(exe)).GetPath());

    // A later start finds everything and changes nothing.
    ASSERT_TRUE(TestSupport::writeFile(Options::getDefaultConfigFile(), "[General]\nX=1\n"));
    ASSERT_TRUE(TestSupport::writeFile(buddies, "[Buddies]\n"));
    System::initDirectories(0, noArguments);
    EXPECT_EQ(TestSupport::readFile(Options::getDefaultConfigFile()), "[General]\nX=1\n");
    EXPECT_EQ(TestSupport::readFile(buddies), "[Buddies]\n");
    // Back to the fixture's folder before the local temporary one is deleted at the end of the
    // test.
    Options::setUserDirectory(m_user.path());
}

// Soft limits below 1024 must be raised to exactly that, while 1024 and 2048 stay, since a higher
// limit must not be lowered.
TEST(SystemStartup, TheOpenFilesLimitIsRaisedTo1024)
{
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    // A soft limit cannot exceed the hard one, so the 2048 case could not even be set up on such a
    // system.
    if (saved.rlim_max < 2048)
        GTEST_SKIP() << "the hard limit on open files is below 2048";
    struct Case
    {
        rlim_t soft;
        rlim_t expected;
    };
    for (const Case& c : {Case {256, 1024}, Case {1023, 1024}, Case {1024, 1024}, Case {2048, 2048}})
    {
        // Starts from the saved values so that only the soft limit changes. A process without
        // privileges cannot raise its hard limit again once it has lowered it.
        rlimit set = saved;
        set.rlim_cur = c.soft;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &set), 0);
        System::raiseOpenFilesLimit();
        rlimit now {};
        getrlimit(RLIMIT_NOFILE, &now);
        EXPECT_EQ(now.rlim_cur, c.expected) << c.soft;
        EXPECT_GE(now.rlim_max, now.rlim_cur);
    }
    // The limit applies to the whole process, so later tests would otherwise run with the last
    // value tried here.
    setrlimit(RLIMIT_NOFILE, &saved);
}

// The five questions name macOS releases, but they must be answered with yes on Linux as well, and
// the start-up check must pass.
TEST(SystemStartup, TheVersionTestsAndTheStartUpCheckHold)
{
    EXPECT_TRUE(System::isYosemiteOrHigher());
    EXPECT_TRUE(System::isHighSierraOrHigher());
    EXPECT_TRUE(System::isCatalinaOrHigher());
    EXPECT_TRUE(System::isBigSurOrHigher());
    EXPECT_TRUE(System::isVenturaOrHigher());
    EXPECT_TRUE(System::startupChecks());
}

// Starts the layer twice and cleans up once. The second start must not write the line again.
TEST_F(SystemTest, PowerNotificationsAreReportedMissingOnce)
{
    System::startup();
    System::startup();
    System::cleanup();
    // Another test may have started the layer before; the line is never written twice.
    size_t count = 0;
    // The comparison yields 0 or 1, so the sum is the number of matching lines.
    for (const wxString& line : logged("System"))
        count += line == "Power: Notifications Not Available";
    EXPECT_LE(count, 1u);
}

TEST_F(SystemTest, ExitBeforeTheMainWindowEndsWithStatus255)
{
    // The forked child shares this test's log file.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The call runs in a forked child, so the test program survives it. An exit status keeps only
    // the low eight bits, which turns -1 into 255.
    EXPECT_EXIT(vnExit(), ::testing::ExitedWithCode(255), "");
    // The child wrote to the same log file before it ended.
    EXPECT_TRUE(contains(logged("System"), "Force exiting ..."));
}

// With an exit function installed, vnExit and vnRestart must call it instead of ending the
// process. Both pass -1 and both write the forced-exit line; only vnRestart sets the restarting
// flag.
TEST_F(SystemTest, ExitAndRestartGoThroughTheShellOnceItIsThere)
{
    std::vector<int> statuses;
    // The function refers to the local vector, so the previous one has to be put back before this
    // test returns.
    const CoreHooks::ExitFn previous = CoreHooks::setExit([&](int status) { statuses.push_back(status); });
    // Compared with its earlier value and not with false, because another test may have set the
    // flag already.
    const bool restartingBefore = vnIsRestarting();
    vnExit();
    EXPECT_EQ(vnIsRestarting(), restartingBefore);
    vnRestart();
    EXPECT_TRUE(vnIsRestarting());
    CoreHooks::setExit(previous);
    EXPECT_EQ(statuses, (std::vector<int> {-1, -1}));
    size_t forced = 0;
    for (const wxString& line : logged("System"))
        forced += line == "Force exiting ...";
    EXPECT_EQ(forced, 2u);
    System::restart(Options::getAppDirectory()); // starts nothing
}

// Adds nothing to the GUI fixture and only gives these tests a group name of their own.
class GuiSystemInfo : public GuiFixture
{
};

// This fixture brings no log of its own, so the test sets one up by hand: close any open log,
// point the user folder at a temporary one, force logging on, then open the log there.
TEST_F(GuiSystemInfo, EveryDisplayHasItsLine)
{
    TestSupport::TempDir user;
    Options::setUserDirectory(user.path());
    logShutdownForTests();
    ApplicationOptions::setLoggingOverride(true);
    logInit(true);
    System::logComputerInfo();
    const std::vector<wxString> lines =
        TestSupport::logTexts(Options::getLogDirectory() + "/Velvane4.log", "SystemInfo");
    // The log is closed before the user folder is reset and the temporary folder is deleted, so no
    // open file is left in a folder that is going away.
    logShutdownForTests();
    ApplicationOptions::setLoggingOverride(false);
    Options::setUserDirectory(wxString());

    ASSERT_GT(wxDisplay::GetCount(), 0u);
    // The expected text is built from the toolkit's own answers for display 0, so it does not
    // depend on a particular screen. The figure after "DPI:" is the scale factor with two
    // decimals.
    const wxDisplay first(0u);
    const wxRect geometry = first.GetGeometry();
    EXPECT_TRUE(contains(lines, wxString::Format("Display[0]: Position: %ix%i, Size: %ix%i, DPI: %.2f", geometry.x,
                                                 geometry.y, geometry.width, geometry.height,
                                                 first.GetScaleFactor())));
}
