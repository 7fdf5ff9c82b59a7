// The import and export file dialogs, answered through the dialog factory: titles and
// styles, the remembered folder per purpose, the cleaned suggested name and the
// extension taken from the filter.
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include "Core/FileDialogs.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

class FileDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Options::setUserDirectory(m_user.path());
        m_previous = vnxSetFileDialogFactory([this](const FileDialogRequest& request, wxArrayString& paths) {
            m_requests.push_back(request);
            if (!m_confirm)
                return static_cast<int>(wxID_CANCEL);
            paths = m_answer;
            return static_cast<int>(wxID_OK);
        });
    }
    void TearDown() override
    {
        vnxSetFileDialogFactory(m_previous);
        Options::setUserDirectory(wxString());
    }

    // The user picks these paths (or cancels).
    void answer(const std::vector<wxString>& paths)
    {
        m_confirm = true;
        m_answer.clear();
        for (const wxString& p : paths)
            m_answer.Add(p);
    }
    void cancel() { m_confirm = false; }

    wxString folder(const wxString& name)
    {
        const wxString path = m_files.path() + "/" + name;
        wxFileName::Mkdir(path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        return path;
    }
    static wxString stored(const wxString& key) { return GuiOptions::getString("Directories", key, "(none)"); }

    TestSupport::TempDir m_user;
    TestSupport::TempDir m_files;
    FileDialogFactory m_previous;
    std::vector<FileDialogRequest> m_requests;
    bool m_confirm = false;
    wxArrayString m_answer;
};

TEST_F(FileDialogs, ImportRemembersTheFolderOfTheChosenFile)
{
    const wxString hands = folder("hands");
    answer({hands + "/hands"});
    wxString path;
    ASSERT_TRUE(vnxGetFileNameImport("XML files (*.xml)|*.xml", "StatImportExportDirectory", path, nullptr));
    EXPECT_EQ(path, hands + "/hands");
    EXPECT_EQ(stored("StatImportExportDirectory"), hands + "/");

    ASSERT_EQ(m_requests.size(), 1u);
    const FileDialogRequest& first = m_requests[0];
    EXPECT_EQ(first.title, "Choose File to Import");
    EXPECT_EQ(first.directory, Options::getUserDocumentsDirectory()); // nothing remembered yet
    EXPECT_EQ(first.defaultFile, "");
    EXPECT_EQ(first.wildcard, "XML files (*.xml)|*.xml");
    EXPECT_EQ(first.style, wxFD_OPEN | wxFD_FILE_MUST_EXIST);

    // The next dialog of the purpose starts there; other purposes do not.
    vnxGetFileNameImport("*.*", "StatImportExportDirectory", path, nullptr);
    EXPECT_EQ(m_requests[1].directory, hands + "/");
    vnxGetFileNameImport("*.*", "NotesImportExportDirectory", path, nullptr);
    EXPECT_EQ(m_requests[2].directory, Options::getUserDocumentsDirectory());

    // A remembered folder that was deleted gives the documents folder again.
    ASSERT_TRUE(wxFileName::Rmdir(hands));
    cancel();
    vnxGetFileNameImport("*.*", "StatImportExportDirectory", path, nullptr);
    EXPECT_EQ(m_requests[3].directory, Options::getUserDocumentsDirectory());
}

TEST_F(FileDialogs, CancelChangesNothing)
{
    const wxString kept = folder("kept");
    GuiOptions::directory("HudImportExportDirectory", kept);
    cancel();

    wxString path = "untouched";
    EXPECT_FALSE(vnxGetFileNameImport("*.*", "HudImportExportDirectory", path, nullptr));
    EXPECT_FALSE(vnxGetFileNameExport("name", "*.*", "HudImportExportDirectory", path, nullptr));
    Array<wxString> paths;
    paths.add("earlier");
    EXPECT_FALSE(vnxGetFileNameImportMultiple("*.*", "HudImportExportDirectory", paths, nullptr));

    EXPECT_EQ(path, "untouched");
    ASSERT_EQ(paths.getCount(), 1);
    EXPECT_EQ(paths[0], "earlier");
    EXPECT_EQ(stored("HudImportExportDirectory"), kept);
    for (const FileDialogRequest& r : m_requests)
        EXPECT_EQ(r.directory, kept);
}

TEST_F(FileDialogs, MultipleSelectionAppendsInTheDialogsOrder)
{
    const wxString dir = folder("notes");
    answer({dir + "/c.txt", dir + "/a.txt", dir + "/b.txt"});
    Array<wxString> paths;
    paths.add("one");
    paths.add("two");
    ASSERT_TRUE(vnxGetFileNameImportMultiple("Text (*.txt)|*.txt", "NotesImportExportDirectory", paths, nullptr));

    ASSERT_EQ(paths.getCount(), 5);
    EXPECT_EQ(paths[0], "one");
    EXPECT_EQ(paths[1], "two");
    EXPECT_EQ(paths[2], dir + "/c.txt");
    EXPECT_EQ(paths[3], dir + "/a.txt");
    EXPECT_EQ(paths[4], dir + "/b.txt");
    // Here the folder is stored without its separator.
    EXPECT_EQ(stored("NotesImportExportDirectory"), dir);

    const FileDialogRequest& r = m_requests.back();
    EXPECT_EQ(r.title, "Choose Files to Import");
    EXPECT_EQ(r.style, wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);

    // Confirmed without a choice: true, nothing appended, nothing stored.
    GuiOptions::directory("NotesImportExportDirectory", "");
    answer({});
    EXPECT_TRUE(vnxGetFileNameImportMultiple("*.*", "NotesImportExportDirectory", paths, nullptr));
    EXPECT_EQ(paths.getCount(), 5);
    EXPECT_EQ(stored("NotesImportExportDirectory"), "(none)");
}

TEST_F(FileDialogs, ExportCleansTheNameAndAddsTheFilterExtension)
{
    const wxString dir = folder("reports");
    struct Case
    {
        const char* suggested;
        const char* proposed;
        const char* typed;
        const char* wildcard;
        const char* result;
    };
    const Case cases[] = {
        {"Hands?2024", "Hands_2024", "report", "XML files (*.xml)|*.xml", "report.xml"},
        {"a*b?c", "a_b_c", "report.txt", "XML files (*.xml)|*.xml", "report.txt"}, // typed extension stays
        {"plain", "plain", "report", "CSV (*.csv)|*.csv|XML files (*.xml)|*.xml", "report.csv"}, // first filter
        {"plain", "plain", "report", "*.*", "report"}, // no "(*...)|" pair: nothing added
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.suggested);
        answer({dir + "/" + c.typed});
        wxString path;
        ASSERT_TRUE(vnxGetFileNameExport(c.suggested, c.wildcard, "ReportExportDirectory", path, nullptr));
        EXPECT_EQ(path, dir + "/" + c.result);
        const FileDialogRequest& r = m_requests.back();
        EXPECT_EQ(r.title, "Choose File to Save");
        EXPECT_EQ(r.defaultFile, c.proposed);
        EXPECT_EQ(r.wildcard, c.wildcard);
        EXPECT_EQ(r.style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        EXPECT_EQ(r.filterIndex, 0);
        EXPECT_EQ(stored("ReportExportDirectory"), dir + "/");
    }
}

// Without a factory the toolkit's own dialog comes up with the request's values; the
// test closes it as the user would with Cancel.
class GuiFileDialogs : public GuiFixture
{
};

TEST_F(GuiFileDialogs, ToolkitDialogShowsTheRequest)
{
    TestSupport::TempDir user;
    Options::setUserDirectory(user.path());
    const FileDialogFactory previous = vnxSetFileDialogFactory(nullptr);
    const wxString start = user.path();
    GuiOptions::directory("ReportExportDirectory", start);

    wxString title, directory, filename, wildcard;
    long style = 0;
    bool seen = false;
    // The toolkit's hook for tests sees the dialog before it shows and answers Cancel.
    struct Hook : wxModalDialogHook
    {
        std::function<int(wxDialog*)> enter;
        int Enter(wxDialog* dialog) override { return enter(dialog); }
        void Exit(wxDialog*) override {}
    } hook;
    hook.enter = [&](wxDialog* d) {
        auto* dialog = wxDynamicCast(d, wxFileDialog);
        if (!dialog)
            return static_cast<int>(wxID_NONE);
        seen = true;
        title = dialog->GetMessage();
        directory = dialog->GetDirectory();
        filename = dialog->GetFilename();
        wildcard = dialog->GetWildcard();
        style = dialog->GetWindowStyle();
        return static_cast<int>(wxID_CANCEL);
    };
    hook.Register();
    wxString path = "untouched";
    const bool chosen = vnxGetFileNameExport("Report?", "XML files (*.xml)|*.xml", "ReportExportDirectory", path, nullptr);
    vnxSetFileDialogFactory(previous);
    Options::setUserDirectory(wxString());

    EXPECT_FALSE(chosen);
    EXPECT_EQ(path, "untouched");
    ASSERT_TRUE(seen);
    EXPECT_EQ(title, "Choose File to Save");
    EXPECT_EQ(wxFileName::DirName(directory).GetFullPath(), wxFileName::DirName(start).GetFullPath());
    EXPECT_EQ(filename, "Report_");
    EXPECT_EQ(wildcard, "XML files (*.xml)|*.xml");
    EXPECT_TRUE(style & wxFD_SAVE);
    EXPECT_TRUE(style & wxFD_OVERWRITE_PROMPT);
}
