// The permissions dialog driven with injected permission states and folders: its rows and
// texts, the refresh and its requests, and what each button ends with and stores.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/html/htmlwin.h>

#include "Core/CoreHooks.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Core/Platform/Permissions.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/WindowDialogMacPermissions.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

namespace
{
// The dialog with its two folders in the test's temporary folder.
class TestPermissionsDialog : public WindowDialogMacPermissions
{
public:
    // The base is constructed before the two folders are set, and a virtual call from its
    // constructor would not reach the overrides below. The folders therefore count only for calls
    // made after construction, such as a refresh. With no parent window, the tests must call
    // Destroy themselves.
    TestPermissionsDialog(const wxString& documents, const wxString& downloads)
        : WindowDialogMacPermissions(nullptr),
          m_documents(documents),
          m_downloads(downloads)
    {
    }

    // Runs one timer step directly, so a test decides when a refresh happens. The timer is never
    // started and serves only to build the event.
    void refresh()
    {
        wxTimer timer;
        wxTimerEvent event(timer);
        winTimerUpdate(event);
    }

protected:
    wxString documentsFolder() const override { return m_documents; }
    wxString downloadsFolder() const override { return m_downloads; }

private:
    wxString m_documents;
    wxString m_downloads;
};

// Looks through direct children only and compares the whole label. The result is null when nothing
// matches.
wxButton* buttonLabelled(wxWindow* dialog, const wxString& label)
{
    for (wxWindow* child : dialog->GetChildren())
    {
        if (wxButton* button = wxDynamicCast(child, wxButton); button && button->GetLabel() == label)
            return button;
    }
    return nullptr;
}

// Presses the button from inside the modal run and returns the run's result.
int runAndPress(wxDialog* dialog, const wxString& label)
{
    wxButton* button = buttonLabelled(dialog, label);
    // The value -1 equals neither wxID_OK nor wxID_CANCEL, so the caller's expectation fails.
    // Going on without a button would enter a modal loop that nothing ends.
    if (!button)
        return -1;
    // Must be queued before ShowModal, which blocks until the dialog ends. The modal loop then
    // runs the queued call.
    wxTheApp->CallAfter([button] {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        // A button event that the button does not handle travels up to the dialog, so handlers are
        // reached as with a real click.
        button->ProcessWindowEvent(click);
    });
    return dialog->ShowModal();
}
}

class GuiPermissionsDialog : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A skip in the base's SetUp returns only from that function, so the rest has to be left
        // out here.
        if (IsSkipped())
            return;
        Options::setAppDirectory(VN_SOURCE_DIR);
        // A temporary folder for user data keeps stored options of one test away from those of
        // others.
        Options::setUserDirectory(m_user.path());
        ASSERT_TRUE(wxMkdir(m_documents.file("Documents")));
        ASSERT_TRUE(wxMkdir(m_documents.file("Downloads")));
        // Hidden entries count.
        ASSERT_TRUE(TestSupport::writeFile(m_documents.file("Documents/.hidden"), "x"));
        // A subfolder is an entry as good as a file. Both folders need at least one entry, because
        // an empty one counts as not granted.
        ASSERT_TRUE(wxMkdir(m_documents.file("Downloads/sub")));
        // The hooks in force before are kept so that TearDown can put them back.
        m_previous = SystemPermissions::setHooks(hooks());
    }
    void TearDown() override
    {
        // After a skip the hooks were never replaced and m_previous is still empty; restoring it
        // would install empty hooks.
        if (!IsSkipped())
        {
            SystemPermissions::setHooks(m_previous);
            Options::setUserDirectory(wxString());
        }
    }

    // The functions read the members when called, so a test can grant or withdraw a permission
    // between two refreshes. A request is merely counted and grants nothing.
    SystemPermissions::Hooks hooks()
    {
        SystemPermissions::Hooks h;
        h.hasAccessibility = [this] { return m_accessibility; };
        h.hasScreenRecording = [this] { return m_screenRecording; };
        h.requestAccessibility = [this] { ++m_accessibilityRequests; };
        h.requestScreenRecording = [this] { ++m_screenRecordingRequests; };
        return h;
    }
    wxString documents() const { return m_documents.file("Documents"); }
    wxString downloads() const { return m_documents.file("Downloads"); }
    // The default is empty, so a hash that was never stored reads as an empty string.
    wxString storedHash() const { return GuiOptions::getString("General", "SecurityPermissionsHash", wxString()); }

    TestSupport::TempDir m_user;
    TestSupport::TempDir m_documents;
    SystemPermissions::Hooks m_previous;
    // Granted unless a test says otherwise.
    bool m_accessibility = true;
    bool m_screenRecording = true;
    int m_accessibilityRequests = 0;
    int m_screenRecordingRequests = 0;
};

TEST_F(GuiPermissionsDialog, RowsTextsAndFirstRefresh)
{
    TestPermissionsDialog* dialog = new TestPermissionsDialog(documents(), downloads());
    EXPECT_EQ(dialog->GetTitle(), "Velvane: macOS Security Permissions");
    EXPECT_EQ(dialog->GetSize(), wxSize(475, 450));
    std::vector<wxString> links;
    for (wxWindow* child : dialog->GetChildren())
    {
        if (vnHyperlinkCtrl* link = wxDynamicCast(child, vnHyperlinkCtrl))
            links.push_back(link->GetLabel());
    }
    // The comparison covers the order too: the children are listed as they were added to the
    // dialog.
    EXPECT_EQ(links, (std::vector<wxString>{"Accessibility", "Screen & System Audio Recording",
                                            "Files and Folders > Documents Folder",
                                            "Files and Folders > Downloads Folder"}));
    wxHtmlWindow* html = wxDynamicCast(dialog->FindWindowByName("htmlWindow"), wxHtmlWindow);
    ASSERT_NE(html, nullptr);
    EXPECT_TRUE(html->ToText().StartsWith("These permissions are required for basic usage")) << html->ToText();
    EXPECT_TRUE(buttonLabelled(dialog, "Exit") && buttonLabelled(dialog, "Start Velvane"));
    // The guide link goes to the browser, not into the small view.
    std::vector<wxString> opened;
    // The function refers to the local vector and is replaced by the previous one straight after
    // the click, before any expectation could leave the test.
    const CoreHooks::OpenUrlFn previous = CoreHooks::setOpenUrl([&](const wxString& url) {
        opened.push_back(url);
        return true;
    });
    wxHtmlLinkEvent click(html->GetId(), wxHtmlLinkInfo("https://guide.example/page"));
    click.SetEventObject(html);
    html->ProcessWindowEvent(click);
    CoreHooks::setOpenUrl(previous);
    EXPECT_EQ(opened, std::vector<wxString>{"https://guide.example/page"});

    // Before the first refresh every row is unknown; it follows at once.
    for (auto row : {WindowDialogMacPermissions::rowAccessibility, WindowDialogMacPermissions::rowDownloads})
        EXPECT_EQ(dialog->iconState(row), WindowDialogMacPermissions::iconUnknown);
    // No refresh() is called in this test: the dialog's own timer has to do it while events are
    // pumped.
    EXPECT_TRUE(pumpUntil([&] { return dialog->allGranted(); }, 3000));
    for (auto row : {WindowDialogMacPermissions::rowAccessibility, WindowDialogMacPermissions::rowScreenRecording,
                     WindowDialogMacPermissions::rowDocuments, WindowDialogMacPermissions::rowDownloads})
        EXPECT_EQ(dialog->iconState(row), WindowDialogMacPermissions::iconGranted) << row;
    EXPECT_EQ(m_accessibilityRequests + m_screenRecordingRequests, 0);
    dialog->Destroy();
}

// Each refresh makes at most one request. With both permissions missing, the first asks for
// accessibility and the second for screen recording, and later ones ask for nothing, whatever is
// still missing. No events are pumped in between, so the dialog's own timer cannot add a refresh.
TEST_F(GuiPermissionsDialog, AsksOnceForEachMissingPermissionAccessibilityFirst)
{
    m_accessibility = false;
    m_screenRecording = false;
    TestPermissionsDialog* dialog = new TestPermissionsDialog(documents(), downloads());
    dialog->refresh();
    EXPECT_EQ(m_accessibilityRequests, 1);
    EXPECT_EQ(m_screenRecordingRequests, 0);
    EXPECT_EQ(dialog->iconState(WindowDialogMacPermissions::rowAccessibility), WindowDialogMacPermissions::iconNotGranted);
    // The row shows the missing permission although it has not been asked for yet.
    EXPECT_EQ(dialog->iconState(WindowDialogMacPermissions::rowScreenRecording),
              WindowDialogMacPermissions::iconNotGranted);
    // The folders are looked at only once both permissions are there.
    EXPECT_EQ(dialog->iconState(WindowDialogMacPermissions::rowDocuments), WindowDialogMacPermissions::iconUnknown);

    dialog->refresh();
    EXPECT_EQ(m_screenRecordingRequests, 1);
    m_accessibility = true;
    // Two refreshes with screen recording still missing: its count must stay at 1.
    dialog->refresh();
    dialog->refresh();
    EXPECT_EQ(m_accessibilityRequests, 1);
    EXPECT_EQ(m_screenRecordingRequests, 1);
    EXPECT_EQ(dialog->iconState(WindowDialogMacPermissions::rowAccessibility), WindowDialogMacPermissions::iconGranted);
    EXPECT_FALSE(dialog->allGranted());

    // Once all are seen granted the flag stays, even if one is withdrawn.
    m_screenRecording = true;
    dialog->refresh();
    EXPECT_TRUE(dialog->allGranted());
    // The withdrawn permission is not asked for again either, since it had its one request.
    m_accessibility = false;
    dialog->refresh();
    EXPECT_TRUE(dialog->allGranted());
    EXPECT_EQ(m_accessibilityRequests, 1);
    dialog->Destroy();
}

TEST_F(GuiPermissionsDialog, StartStoresTheComputerOnlyWhenAllWereGranted)
{
    // An empty Documents folder fails: the start goes on, nothing is stored.
    TestSupport::TempDir empty;
    // The Documents folder is new and empty, while Downloads still holds its subfolder, so exactly
    // one of the four rows fails.
    TestPermissionsDialog* first = new TestPermissionsDialog(empty.path(), downloads());
    first->refresh();
    EXPECT_EQ(first->iconState(WindowDialogMacPermissions::rowDocuments), WindowDialogMacPermissions::iconNotGranted);
    EXPECT_EQ(first->iconState(WindowDialogMacPermissions::rowDownloads), WindowDialogMacPermissions::iconGranted);
    EXPECT_EQ(runAndPress(first, "Start Velvane"), wxID_OK);
    EXPECT_EQ(storedHash(), "");
    first->Destroy();

    // Accessibility missing: the same.
    m_accessibility = false;
    TestPermissionsDialog* second = new TestPermissionsDialog(documents(), downloads());
    second->refresh();
    EXPECT_EQ(runAndPress(second, "Start Velvane"), wxID_OK);
    EXPECT_EQ(storedHash(), "");
    second->Destroy();

    m_accessibility = true;
    TestPermissionsDialog* third = new TestPermissionsDialog(documents(), downloads());
    third->refresh();
    // Stops here if the grant is missing, since the results below would then say nothing about
    // Exit and Start.
    ASSERT_TRUE(third->allGranted());
    // Leaving by Exit stores nothing even though everything is granted.
    EXPECT_EQ(runAndPress(third, "Exit"), wxID_CANCEL);
    EXPECT_EQ(storedHash(), "");
    // Ending a modal run only hides the dialog, so the same one can be run again, with its granted
    // flag still set.
    EXPECT_EQ(runAndPress(third, "Start Velvane"), wxID_OK);
    EXPECT_EQ(storedHash(), SystemPermissions::securityPermissionsHash());
    // The comparison above holds for any text on which both sides agree; this pins the ending.
    EXPECT_TRUE(storedHash().EndsWith("|VELVANE4LX"));
    third->Destroy();
}

// folderPasses is static, so neither a dialog nor the fixture is needed. A folder passes once it
// holds an entry of any kind.
TEST(PermissionsFolders, FolderPasses)
{
    TestSupport::TempDir dir;
    EXPECT_FALSE(WindowDialogMacPermissions::folderPasses(dir.path()));
    EXPECT_FALSE(WindowDialogMacPermissions::folderPasses(dir.file("missing")));
    // A file of length zero is enough: what counts is that an entry is listed, not what it
    // contains.
    ASSERT_TRUE(TestSupport::writeFile(dir.file(".only-hidden"), ""));
    EXPECT_TRUE(WindowDialogMacPermissions::folderPasses(dir.path()));
    // A regular file is no folder.
    EXPECT_FALSE(WindowDialogMacPermissions::folderPasses(dir.file(".only-hidden")));
}
