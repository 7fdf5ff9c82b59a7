// Restoring the optional user files of an archive: which group handles each file, the
// questions, the status lines, the cross-platform refusal, this machine's default server
// settings kept through a restored main settings file, the undo after a cancel, and a
// failed extraction that keeps the local file.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "Backup/BackupArchive.h"
#include "Backup/BackupFileSet.h"
#include "Backup/BackupOptionalFiles.h"
#include "Backup/BackupToc.h"
#include "BackupTestSupport.h"
#include "Core/Settings/DatabaseOptions.h"

namespace
{
using TestSupport::readFile;
using TestSupport::writeFile;

// One call of the ask callback, kept so that a test can check both the wording and the order of
// the questions.
struct Question
{
    wxString text;
    wxString caption;
};

// Builds a real archive in the work folder, damages one entry and hooks the restore's callbacks to
// the members below. The tests then call restoreOptionalFiles with m_toc, m_groups and m_context,
// and look at the files in the user folder.
class BackupOptionalFilesTest : public BackupFixture
{
protected:
    void SetUp() override
    {
        // Must come first: it points Options at the temporary user folder, and the settings
        // written next would otherwise go somewhere else.
        BackupFixture::SetUp();
        // The archived main settings file names another machine's default server.
        DatabaseOptions::defaultPostgresServer("other.machine");
        DatabaseOptions::defaultPostgresUser("them");
        // Read between the two pairs of setter calls, so this text holds "other.machine" and
        // "them", while m_localConfig below holds "this.machine" and "me".
        const std::string archivedConfig = readFile(Options::getDefaultConfigFile());
        ASSERT_FALSE(archivedConfig.empty());
        wxFileName::Mkdir(m_work.file("src"), 0777, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(writeFile(m_work.file("src/Velvane.cfg"), archivedConfig));
        ASSERT_TRUE(writeFile(m_work.file("src/a.txt"), "data a"));
        ASSERT_TRUE(writeFile(m_work.file("src/site.cfg"), "site"));
        ASSERT_TRUE(writeFile(m_work.file("src/GuiSettings.cfg"), "gui"));
        ASSERT_TRUE(writeFile(m_work.file("src/x.png"), "theme"));
        // Random-looking bytes keep their size when deflated, so the entry is long enough for the
        // changed byte further down to fall inside its data.
        ASSERT_TRUE(writeFile(m_work.file("src/broken.txt"), noise(5000)));
        // This machine's own.
        DatabaseOptions::defaultPostgresServer("this.machine");
        DatabaseOptions::defaultPostgresUser("me");
        m_localConfig = readFile(Options::getDefaultConfigFile());

        m_target = m_work.file("Backup.zip");
        BackupFileSetWriter writer(m_target);
        wxString error;
        // The order matters: status lines, questions and queued answers follow it. Themes/t/x.png
        // is added after the loop and so comes last.
        const std::vector<std::pair<const char*, const char*>> files = {
            {"a.txt", "Optional/Data"},        {"broken.txt", "Optional/Data"}, {"site.cfg", "Optional/Config"},
            {"GuiSettings.cfg", "Optional/Config"}, {"Velvane.cfg", "Optional/Config"},
        };
        std::vector<wxString> names;
        for (const auto& [file, folder] : files)
        {
            ASSERT_TRUE(writer.addFile(m_work.file(wxString("src/") + file), folder, file, 1.0, error));
            // The table of contents must name each entry as the archive does, folder and file
            // joined by a slash.
            names.push_back(wxString(folder) + "/" + file);
        }
        ASSERT_TRUE(writer.addFile(m_work.file("src/x.png"), "Optional", "Themes/t/x.png", 1.0, error));
        names.push_back("Optional/Themes/t/x.png");
        m_toc = backupTocText(BackupTocHeader(), {}, names);
        ASSERT_TRUE(writer.addToc(m_toc, m_work.path(), error));
        // The archive has to be committed before its bytes are read back and changed below.
        ASSERT_TRUE(writer.commit(error));
        // The damaged entry.
        std::string bytes = readFile(m_target);
        // The first match is the name in the entry's own header, since a zip file keeps its
        // central directory at the end.
        const size_t at = bytes.find("Optional/Data/broken.txt");
        // The name is 24 characters long, so at + 24 is just behind it, and 300 bytes further lies
        // within the roughly 5000 bytes of data. XOR with a nonzero value is certain to change the
        // byte.
        bytes[at + 24 + 300] ^= 0x21;
        ASSERT_TRUE(writeFile(m_target, bytes));
        wxFileName::Mkdir(Options::getUserDataDirectory(), 0777, wxPATH_MKDIR_FULL);
        // A local file with the same name as the damaged entry, to show that a failed extraction
        // does not overwrite it.
        ASSERT_TRUE(writeFile(m_user.file("Data/broken.txt"), "mine"));

        m_archive = std::make_unique<BackupArchive>(m_target, m_user.path());
        m_archive->findParts();
        // The default groups come unchecked, so each one is switched on here. A test that wants
        // them unchecked fetches them again.
        m_groups = backupDefaultGroups();
        for (BackupFileGroup& group : m_groups)
            group.checked = true;
        // A plain pointer: m_archive keeps ownership and must stay alive while the context is
        // used.
        m_context.archive = m_archive.get();
        m_context.tempFolder = m_work.file("temp");
        m_context.status = [this](const wxString& text) { m_status += text; };
        m_context.ask = [this](const wxString& text, const wxString& caption, long style) {
            m_questions.push_back({text, caption});
            // Queued answers are used up from the front, one per question. Once they run out, a
            // question that offers Yes gets wxYES and any other gets wxOK, so a test without
            // answers agrees to everything.
            if (!m_answers.empty())
            {
                const int answer = m_answers.front();
                m_answers.erase(m_answers.begin());
                return answer;
            }
            return (style & wxYES) ? wxYES : wxOK;
        };
    }

    wxString m_target;
    wxString m_toc;
    // The main settings file as this machine had it before any restore, compared byte for byte in
    // the tests.
    std::string m_localConfig;
    std::unique_ptr<BackupArchive> m_archive;
    std::vector<BackupFileGroup> m_groups;
    OptionalRestoreContext m_context;
    wxString m_status;
    std::vector<Question> m_questions;
    // Must be filled in the order in which the questions will come.
    std::vector<int> m_answers;
};

TEST_F(BackupOptionalFilesTest, WithoutPromptsEveryFileOfACheckedGroupIsRestored)
{
    m_context.alwaysPrompt = false;
    m_context.samePlatform = false;
    const OptionalRestoreResult result = restoreOptionalFiles(m_toc, m_groups, m_context);
    EXPECT_EQ(readFile(m_user.file("Data/a.txt")), "data a");
    EXPECT_EQ(readFile(m_user.file("Config/site.cfg")), "site");
    EXPECT_EQ(readFile(m_user.file("Themes/t/x.png")), "theme");
    // Another platform's GUI settings are refused.
    EXPECT_FALSE(wxFileExists(m_user.file("Config/GuiSettings.cfg")));
    // With prompts off, the refusal is the only message. The assertion stops the test before
    // m_questions[0] could be read from an empty list.
    ASSERT_EQ(m_questions.size(), 1u);
    EXPECT_EQ(m_questions[0].text, "GuiSettings.cfg can not be restored cross-platform.");
    EXPECT_EQ(m_questions[0].caption, "Restore Optional File Warning");
    // The damaged file: reported, and the local file keeps its content.
    EXPECT_EQ(readFile(m_user.file("Data/broken.txt")), "mine");
    // Only broken.txt counts as an error; the refused GuiSettings.cfg is reported as skipped.
    EXPECT_EQ(result.errors, 1);
    EXPECT_TRUE(result.restart);
    // The themes group writes its pattern and a dot instead of a line for its file.
    EXPECT_EQ(m_status, "-----------------\nOptional Files\n-----------------\n"
                        "a.txt...Restored\nbroken.txt...Error\nsite.cfg...Restored\nGuiSettings.cfg...Skipped\n"
                        "Velvane.cfg...Restored\nThemes\\*.*.");
    // The main settings file came back from the archive, with this machine's defaults.
    EXPECT_EQ(DatabaseOptions::defaultPostgresServer(), "this.machine");
    EXPECT_EQ(DatabaseOptions::defaultPostgresUser(), "me");
    // The local settings file was copied here before it was overwritten; undoOptionalFiles relies
    // on this copy.
    EXPECT_TRUE(wxFileExists(m_context.tempFolder + "/UNDO/Optional/Config/Velvane.cfg"));
}

TEST_F(BackupOptionalFilesTest, QuestionsPerFileAndPerGroup)
{
    m_context.samePlatform = true;
    // a.txt yes, broken.txt no, site.cfg no, GuiSettings.cfg yes, Velvane.cfg no, themes no.
    m_answers = {wxYES, wxNO, wxNO, wxYES, wxNO, wxNO};
    restoreOptionalFiles(m_toc, m_groups, m_context);
    std::vector<wxString> texts;
    for (const Question& q : m_questions)
        texts.push_back(q.text);
    // Five files are asked about one by one, but the themes group gets a single question for its
    // whole pattern. That makes six questions for the six answers.
    EXPECT_EQ(texts, (std::vector<wxString>{
                         "Do you want to restore this file: a.txt", "Do you want to restore this file: broken.txt",
                         "Do you want to restore this file: site.cfg",
                         "Do you want to restore this file: GuiSettings.cfg",
                         "Do you want to restore this file: Velvane.cfg",
                         "Do you want to restore these files: Themes\\*.*"}));
    EXPECT_EQ(readFile(m_user.file("Data/a.txt")), "data a");
    // Answered with no, so this file stays as it was without counting on the failed extraction.
    EXPECT_EQ(readFile(m_user.file("Data/broken.txt")), "mine");
    EXPECT_FALSE(wxFileExists(m_user.file("Config/site.cfg")));
    EXPECT_EQ(readFile(m_user.file("Config/GuiSettings.cfg")), "gui");
    EXPECT_EQ(readFile(Options::getDefaultConfigFile()), m_localConfig);
    EXPECT_FALSE(wxFileExists(m_user.file("Themes/t/x.png")));
    // An unchecked group handles nothing and says nothing.
    m_groups = backupDefaultGroups();
    m_status.clear();
    m_questions.clear();
    restoreOptionalFiles(m_toc, m_groups, m_context);
    EXPECT_EQ(m_status, "-----------------\nOptional Files\n-----------------\n");
    // The answers are used up by now, but the callback records a question before it answers, so
    // any question would still show here.
    EXPECT_TRUE(m_questions.empty());
}

TEST_F(BackupOptionalFilesTest, UndoAfterCancelPutsTheSettingsFileBack)
{
    m_context.alwaysPrompt = false;
    int files = 0;
    bool stop = false;
    // The counter goes up with each poll: the first five return false, the sixth and all later
    // ones true. The five files in Data and Config are therefore handled, and the restore stops
    // before the themes.
    m_context.canceled = [&]() { return stop || ++files > 5; };
    const OptionalRestoreResult result = restoreOptionalFiles(m_toc, m_groups, m_context);
    // The walked list includes broken.txt, although its extraction failed.
    EXPECT_EQ(result.walked.size(), 5u);
    // Shows that the settings file really was replaced, so that the comparison after the undo
    // means something.
    EXPECT_NE(readFile(Options::getDefaultConfigFile()), m_localConfig);
    EXPECT_EQ(readFile(m_user.file("Data/a.txt")), "data a");
    undoOptionalFiles(result, m_groups, true, backupFormatVersion, m_context);
    EXPECT_EQ(readFile(Options::getDefaultConfigFile()), m_localConfig);
    // The undo also removes the saved copy.
    EXPECT_FALSE(wxFileExists(m_context.tempFolder + "/UNDO/Optional/Config/Velvane.cfg"));
    // Restored data files keep their restored content.
    EXPECT_EQ(readFile(m_user.file("Data/a.txt")), "data a");
}

TEST_F(BackupOptionalFilesTest, SingleFileGroupsKeepTheirFilesOutOfFolderGroups)
{
    // The last argument holds the patterns of the group that is asking. Group 1 must leave
    // Velvane.cfg to group 4, while group 4 asking about its own file gets false. The indexes
    // depend on the order of backupDefaultGroups.
    EXPECT_TRUE(fileExistsInOtherGroup(m_groups, "Optional/Config/Velvane.cfg", m_groups[1].patterns));
    EXPECT_FALSE(fileExistsInOtherGroup(m_groups, "Optional/Config/site.cfg", m_groups[1].patterns));
    EXPECT_FALSE(fileExistsInOtherGroup(m_groups, "Optional/Config/Velvane.cfg", m_groups[4].patterns));
    // A match gives the full path below the user folder, no match an empty string.
    EXPECT_EQ(getFileFromTokenGroup("Config/Velvane.cfg", "Velvane.cfg"), m_user.file("Config/Velvane.cfg"));
    EXPECT_EQ(getFileFromTokenGroup("Config/Velvane.cfg", "Other.cfg"), "");
}
// Whether a group's local files exist decides the "Overwrite Existing Optional Files" box.
TEST_F(BackupOptionalFilesTest, AnyFileExistsLooksBelowFoldersAndAtSingleFiles)
{
    TestSupport::TempDir elsewhere;
    const struct
    {
        const char* patterns;
        bool absolute;
        bool expected;
    } cases[] = {
        {"", false, false},
        {"Themes\\*.*", false, false},          // no such folder yet
        {"Empty/*.*", false, false},             // a folder holding only hidden and dot-less files
        {"Deep/*.*", false, true},               // a file two folders down
        {"Themes\\*.*", false, true},           // made below, with the backslash of old patterns
        {"Config/Missing.cfg;Config/Velvane.cfg", false, true},
        {"Config/Missing.cfg;;Other.cfg", false, false},
        {"Empty/*.*;Config/Velvane.cfg", false, false}, // a folder pattern decides at once
    };
    ASSERT_TRUE(wxFileName::Mkdir(m_user.file("Empty"), 0777, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(writeFile(m_user.file("Empty/.hidden.txt"), "x"));
    ASSERT_TRUE(writeFile(m_user.file("Empty/README"), "x"));
    ASSERT_TRUE(wxFileName::Mkdir(m_user.file("Deep/a/b"), 0777, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(writeFile(m_user.file("Deep/a/b/notes.txt"), "x"));
    // With wxPATH_MKDIR_FULL an existing folder is no error, so this succeeds even if Config is
    // already there.
    ASSERT_TRUE(wxFileName::Mkdir(m_user.file("Config"), 0777, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(writeFile(m_user.file("Config/Velvane.cfg"), "x"));
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        SCOPED_TRACE(cases[i].patterns);
        // The Themes pattern stands in the table twice, at index 1 before the folder exists and at
        // index 4 after it is made here. A row inserted above index 4 must move this number too.
        if (i == 4)
        {
            ASSERT_TRUE(wxFileName::Mkdir(m_user.file("Themes/Dark"), 0777, wxPATH_MKDIR_FULL));
            ASSERT_TRUE(writeFile(m_user.file("Themes/Dark/theme.xml"), "x"));
        }
        EXPECT_EQ(backupAnyFileExists(cases[i].patterns, cases[i].absolute), cases[i].expected);
    }
    // Absolute patterns are not taken below the user folder.
    EXPECT_FALSE(backupAnyFileExists(elsewhere.path() + "/*.*", true));
    ASSERT_TRUE(writeFile(elsewhere.file("hands.txt"), "x"));
    EXPECT_TRUE(backupAnyFileExists(elsewhere.path() + "/*.*", true));
    // Taken as relative, the name is looked up below the user folder, where there is no such file.
    EXPECT_FALSE(backupAnyFileExists("hands.txt", false));
    EXPECT_TRUE(backupAnyFileExists(elsewhere.file("hands.txt"), true));
}
} // namespace
