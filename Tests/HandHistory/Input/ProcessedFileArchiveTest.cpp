#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <utime.h>

#include <wx/ffile.h>
#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/ProcessedFileArchive.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Support/TestSupport.h"

namespace
{
// Sites of the process-wide registry that the archive looks up by display name.
class ArchiveSite : public SiteInterface
{
public:
    // Only the name and the in-use flag steer these tests: the archive finds the site by its name
    // and then asks supportsFileInUseCheck(). The feeder and hand history getters return null
    // pointers, so a site built here can't be used for importing.
    ArchiveSite(int id, const wxString& name, bool inUseCheck)
        : m_id(id)
        , m_name(name)
        , m_inUseCheck(inUseCheck)
    {
    }
    int getSiteID() override { return m_id; }
    wxString getSiteAbbr() override { return "AR" + wxString::Format("%d", m_id); }
    wxString getSiteName() override { return m_name; }
    SmartPointer<HandHistory> getHandHistory() override { return SmartPointer<HandHistory>(); }
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override { return SmartPointer<HandHistoryFeeder>(); }
    bool autoStartSuggestion() override { return false; }
    wxWindow* getConfiguration(wxWindow*) override { return nullptr; }
    bool supportsFileInUseCheck() override { return m_inUseCheck; }

private:
    int m_id;
    wxString m_name;
    bool m_inUseCheck;
};

const char* const kChecked = "Archive Checked Site";   // open files are checked
const char* const kUnchecked = "Archive Timed Site"; // the four-minute rule applies

void registerSitesOnce()
{
    // The registry outlives a single test, while SetUp runs before each one. The static
    // initialiser runs its lambda on the first call only, so the two sites aren't added again for
    // later tests.
    static const bool done = [] {
        SiteInterfaceManager::sm_inst.addInterface(new ArchiveSite(97100, kChecked, true));
        SiteInterfaceManager::sm_inst.addInterface(new ArchiveSite(97200, kUnchecked, false));
        return true;
    }();
    (void)done;
}

// The time that fixedNow() reports. It is at namespace scope because fixedNow() takes no
// arguments, and clientFile() reads it too, so file ages and the archive's idea of now share one
// base.
wxDateTime g_now;
wxDateTime fixedNow()
{
    return g_now;
}

// Processed files go below a folder of their own; the clock stands at 7 March 2024, 15:30.
class ProcessedArchive : public ::testing::Test
{
protected:
    // The order matters: the log is shut down before the user directory changes and started again
    // afterwards, so the lines read back through Options::getLogDirectory() belong to this test
    // alone. Several tests compare the complete list of log lines and would fail on leftovers.
    void SetUp() override
    {
        registerSitesOnce();
        logShutdownForTests();
        Options::setUserDirectory(m_dir.path());
        ApplicationOptions::setLoggingOverride(true);
        logInit(true);
        // Only the path is set here. The folder itself isn't created, which leaves that step to
        // the archive.
        m_processed = m_dir.file("Processed");
        Options::setString("Import", "MoveProcessedFilesDirectory", m_processed);
        g_now = wxDateTime(7, wxDateTime::Mar, 2024, 15, 30, 0);
        m_previousClock = ProcessedFileArchive::setClock(fixedNow);
        ASSERT_TRUE(wxMkdir(m_dir.file("client")));
    }
    // Puts back the process-wide state that SetUp changed. The log is shut down while m_dir still
    // exists, since the member is destroyed only after TearDown.
    void TearDown() override
    {
        ProcessedFileArchive::setClock(m_previousClock);
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(false);
        Options::setUserDirectory(wxString());
    }

    // A hand-history file in the client's folder, last changed `ageSeconds` before the
    // clock's time.
    wxString clientFile(const wxString& name, const std::string& text = "PokerStars Hand #1\n", int ageSeconds = 3600)
    {
        const wxString path = m_dir.file("client/" + name);
        EXPECT_TRUE(TestSupport::writeFile(path, text));
        struct utimbuf times;
        // Must come after the write, which stamps the file with the real time. With the default
        // age of 3600 the file dates from 14:30 on the fixed day; a negative age such as -30 puts
        // it at 15:30:30, after the clock's time.
        times.actime = times.modtime = static_cast<time_t>(g_now.GetTicks() - ageSeconds);
        EXPECT_EQ(::utime(path.fn_str(), &times), 0);
        return path;
    }

    std::vector<wxString> logged(const wxString& component) const
    {
        return TestSupport::logTexts(Options::getLogDirectory() + "/Velvane4.log", component);
    }

    // The lines of the three archive components in order, each as "[component] text".
    std::vector<wxString> archiveLog() const
    {
        const wxString text = wxString::FromUTF8(TestSupport::readFile(Options::getLogDirectory() + "/Velvane4.log"));
        std::vector<wxString> out;
        // The zero escape character turns off wxSplit's default backslash escaping, so backslashes
        // in logged text are kept as they are.
        for (const wxString& line : wxSplit(text, '\n', '\0'))
        {
            // The leading "]" closes the field before the component, and the missing closing
            // bracket lets names with a level match too, such as "[HandHistoryFeeder (Info)]".
            // Taking the text from at + 1 drops that first "]".
            const int at = line.Find("][HandHistoryFeeder");
            if (at != wxNOT_FOUND)
                out.push_back(line.Mid(at + 1));
        }
        return out;
    }

    TestSupport::TempDir m_dir;
    wxString m_processed;
    // Holds what setClock() returned in SetUp, so that TearDown can reinstall it.
    ProcessedFileArchive::Clock m_previousClock = nullptr;
};
}

TEST_F(ProcessedArchive, CopyTakesTheNextFreeNameInTheSitesDayFolder)
{
    // Site and date folders are both expected although neither option is set, so this also pins
    // their defaults.
    const wxString day = m_processed + "/" + kChecked + "/2024/03-07";
    ASSERT_TRUE(wxFileName::Mkdir(day, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(TestSupport::writeFile(day + "/hh.txt", "older"));
    ASSERT_TRUE(TestSupport::writeFile(day + "/hh_1.txt", "old"));
    const wxString file = clientFile("hh.txt", "hand text\n");

    // The third argument asks for the source to be removed after copying; the fourth forces
    // archiving even when the option is off.
    HandHistoryFeeder::moveProcessedFile(file, kChecked, true, false);

    EXPECT_EQ(TestSupport::readFile(day + "/hh_2.txt"), "hand text\n");
    EXPECT_EQ(TestSupport::readFile(day + "/hh.txt"), "older");
    EXPECT_FALSE(wxFileExists(file)) << "not open anywhere: removed";
    EXPECT_EQ(archiveLog(), (std::vector<wxString>{"[HandHistoryFeeder] Moving file '" + file + "' to '" + day +
                                                   "/hh_2.txt'"}));
}

TEST_F(ProcessedArchive, NamesWithoutExtensionAndFoldersBySettings)
{
    const struct
    {
        bool bySite;
        bool byDate;
        wxString folder;
    } cases[] = {
        {true, true, m_processed + "/" + kChecked + "/2024/03-07/"},
        {false, true, m_processed + "/2024/03-07/"},
        {true, false, m_processed + "/" + kChecked + "/"},
        {false, false, m_processed + "/"},
    };
    // The four target folders differ, so "summary" is free at the start of each round even though
    // earlier copies stay in place.
    for (const auto& c : cases)
    {
        Options::setBoolean("Import", "MoveProcessedFilesBySite", c.bySite);
        Options::setBoolean("Import", "MoveProcessedFilesByDate", c.byDate);
        const wxString first = clientFile("summary");
        HandHistoryFeeder::moveProcessedFile(first, kChecked, true, false);
        // The first call removed the source, so it is created again at the same path. The final
        // check on first therefore covers both calls.
        const wxString second = clientFile("summary");
        HandHistoryFeeder::moveProcessedFile(second, kChecked, true, false);
        EXPECT_TRUE(wxFileExists(c.folder + "summary")) << c.folder;
        EXPECT_TRUE(wxFileExists(c.folder + "summary_1.")) << "a name without extension gets a trailing dot";
        EXPECT_FALSE(wxFileExists(first));
    }
}

TEST_F(ProcessedArchive, EmptyFileIsRemovedWithoutACopy)
{
    const wxString file = clientFile("empty.txt", "");
    HandHistoryFeeder::moveProcessedFile(file, kChecked, true, false);
    const wxString day = m_processed + "/" + kChecked + "/2024/03-07/";
    EXPECT_FALSE(wxFileExists(day + "empty.txt"));
    EXPECT_FALSE(wxFileExists(file));
    // The "Moving file" line is logged before the size is looked at, so it appears even though no
    // copy is made.
    EXPECT_EQ(archiveLog(), (std::vector<wxString>{
                                "[HandHistoryFeeder] Moving file '" + file + "' to '" + day + "empty.txt'",
                                "[HandHistoryFeeder (Info)] File is empty. Skipping copy to new file."}));
}

TEST_F(ProcessedArchive, FourMinuteRuleForSitesWithoutTheInUseCheck)
{
    // The limit is 240 seconds: at 239 the file is kept, at exactly 240 it is removed.
    const struct
    {
        const char* site;
        int ageSeconds;
        bool removed;
    } cases[] = {
        {kUnchecked, 239, false},
        {kUnchecked, 240, true},
        {kUnchecked, 0, false},
        {kUnchecked, -30, false},          // changed "in the future": still active
        {"Site Nobody Registered", 239, false}, // no interface: the same rule
        {"Site Nobody Registered", 600, true},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // A fresh name per row keeps the copies from colliding, so each one is found without a
        // number suffix.
        const wxString name = wxString::Format("hand%d.txt", n++);
        const wxString file = clientFile(name, "text\n", c.ageSeconds);
        HandHistoryFeeder::moveProcessedFile(file, c.site, true, false);
        EXPECT_EQ(!wxFileExists(file), c.removed) << c.site << " " << c.ageSeconds;
        const wxString copy = m_processed + "/" + c.site + "/2024/03-07/" + name;
        EXPECT_EQ(TestSupport::readFile(copy), "text\n") << "the copy stays in every case";
    }
    const std::vector<wxString> errors = logged("HandHistoryFeeder (Error)");
    // Four rows expect the file to stay (239, 0 and -30 for the timed site, 239 for the
    // unregistered one), and each logs one error.
    EXPECT_EQ(errors, (std::vector<wxString>(4, "Ignoring active file.")));
}

TEST_F(ProcessedArchive, FileStillOpenIsKeptForSitesWithTheInUseCheck)
{
    // An age of 0 would keep the file under the four-minute rule, so its removal further down
    // shows that the rule isn't applied to this site.
    const wxString file = clientFile("open.txt", "text\n", 0);
    {
        // The handle must stay open during the call; leaving the block closes it.
        wxFFile held(file, "rb");
        ASSERT_TRUE(held.IsOpened());
        HandHistoryFeeder::moveProcessedFile(file, kChecked, true, false);
        EXPECT_TRUE(wxFileExists(file));
        EXPECT_EQ(logged("HandHistoryFeeder (Error)"), (std::vector<wxString>{"File is currently in use."}));
    }
    // Closed again, the next archiving copies it under the next name and removes it, however
    // recently it was changed.
    HandHistoryFeeder::moveProcessedFile(file, kChecked, true, false);
    EXPECT_FALSE(wxFileExists(file));
    const wxString day = m_processed + "/" + kChecked + "/2024/03-07/";
    EXPECT_TRUE(wxFileExists(day + "open.txt"));
    // Two copies exist because the first call copied the file as well and only its removal was
    // held back.
    EXPECT_TRUE(wxFileExists(day + "open_1.txt"));
}

TEST_F(ProcessedArchive, OffUnlessForcedAndKeptWithoutTheRemoveFlag)
{
    Options::setBoolean("Import", "MoveProcessedFiles", false);
    const wxString file = clientFile("hh.txt");
    HandHistoryFeeder::moveProcessedFile(file, kChecked, true, false);
    EXPECT_TRUE(wxFileExists(file));
    EXPECT_FALSE(wxDirExists(m_processed + "/" + kChecked)) << "nothing happens";
    EXPECT_TRUE(archiveLog().empty()) << "and nothing is logged";

    // Forced, but without the remove flag. This leaves hh.txt in the archive, which is why the
    // next call ends up with hh_1.txt.
    HandHistoryFeeder::moveProcessedFile(file, kChecked, false, true);
    EXPECT_TRUE(wxFileExists(file)) << "copied but not removed";
    EXPECT_TRUE(wxFileExists(m_processed + "/" + kChecked + "/2024/03-07/hh.txt"));

    HandHistoryFeeder::moveProcessedFile(file, kChecked, true, true);
    EXPECT_FALSE(wxFileExists(file));
    EXPECT_TRUE(wxFileExists(m_processed + "/" + kChecked + "/2024/03-07/hh_1.txt"));
}

TEST_F(ProcessedArchive, UnsetSwitchFollowsTheProcessedFolder)
{
    // Without the setting the archive is on: the processed folder is created when missing.
    Options::setString("Import", "MoveProcessedFilesDirectory", m_dir.file("made/for/us"));
    const wxString file = clientFile("hh.txt");
    HandHistoryFeeder::moveProcessedFile(file, kChecked, true, false);
    EXPECT_TRUE(wxFileExists(m_dir.file("made/for/us/") + kChecked + "/2024/03-07/hh.txt"));
    EXPECT_FALSE(wxFileExists(file));
}

TEST_F(ProcessedArchive, MissingProcessedFolderLeavesTheFile)
{
    // A regular file in the path makes creating the folder below it impossible, whatever rights
    // the test runs with.
    ASSERT_TRUE(TestSupport::writeFile(m_dir.file("blocker"), "a file, not a folder"));
    Options::setString("Import", "MoveProcessedFilesDirectory", m_dir.file("blocker/Processed"));
    Options::setBoolean("Import", "MoveProcessedFiles", true);
    Options::setBoolean("Import", "MoveProcessedFilesBySite", false);
    Options::setBoolean("Import", "MoveProcessedFilesByDate", false);
    const wxString file = clientFile("hh.txt");
    HandHistoryFeeder::moveProcessedFile(file, kChecked, true, false);
    // The source stays despite the remove flag, because no copy could be made.
    EXPECT_TRUE(wxFileExists(file));
    EXPECT_EQ(logged("HandHistoryFeeder"),
              (std::vector<wxString>{"(Error) Processed Directory is missing or invalid: " + m_dir.file("blocker/Processed/")}));
}

TEST_F(ProcessedArchive, SiteNameFromOutsideBecomesOneFolderInsideTheArchive)
{
    // Separators, control characters and characters such as ":" or "*" each become one underscore,
    // so the seven after "Name" give seven. Outer spaces are trimmed, inner ones kept. Names that
    // are empty or just "." or ".." become "_", as they would not name a folder of their own.
    const struct
    {
        const char* site;
        const char* folder;
    } cases[] = {
        {"../../outside", ".._.._outside"},
        {"a/b", "a_b"},
        {"..", "_"},
        {".", "_"},
        {"", "_"},
        {"  ", "_"},
        {" Site\\Name:*?\"<>| ", "Site_Name_______"},
        {"line\nbreak\ttab", "line_break_tab"},
        {"Café Poker", "Café Poker"},
        {"PokerStars", "PokerStars"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProcessedFileArchive::siteFolderName(wxString::FromUTF8(c.site)), wxString::FromUTF8(c.folder))
            << c.site;

    Options::setBoolean("Import", "MoveProcessedFilesByDate", false);
    const wxString file = clientFile("hh.txt");
    HandHistoryFeeder::moveProcessedFile(file, "../../escaped", true, false);
    EXPECT_TRUE(wxFileExists(m_processed + "/.._.._escaped/hh.txt"));
    EXPECT_FALSE(wxFileExists(m_dir.file("escaped/hh.txt")));
    // Taken literally, "../../escaped" would lead from the processed folder up to a sibling of the
    // temporary directory, which is the place checked here.
    EXPECT_FALSE(wxDirExists(m_dir.file("../escaped")));
}
