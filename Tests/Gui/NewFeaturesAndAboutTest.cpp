// The new-features dialog (once per version after the start, always from the Help menu,
// its width and stored size, its notice without web views) and the About box (logo,
// version, shipped licences, credit links), both opened as the main window opens them.
#include <algorithm>
#include <functional>
#include <set>

#include <gtest/gtest.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/webview.h>

#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnHtmlWindow.h"
#include "Gui/WindowDialogAbout.h"
#include "Gui/WindowDialogNewFeatures.h"
#include "MainMenuFixture.h"
#include "MessageDialogDriver.h"
#include "WebViewTestSupport.h"

using WebViewTest::LoopbackHttpServer;
using WebViewTest::RecordingBrowser;
using namespace MainMenuId;

namespace
{
// Runs `act` on every dialog of the type that runs modally while the object lives, once
// per dialog; `act` ends the dialog.
template <typename Dialog>
class OnEachModal : public wxTimer
{
public:
    explicit OnEachModal(std::function<void(Dialog*)> act)
        : m_act(std::move(act))
    {
        Start(50);
    }
    ~OnEachModal() override { Stop(); }
    void Notify() override
    {
        // A dialog made after an earlier one was destroyed often gets its address: forget
        // the dialogs that are gone, so a new one at the same address is answered too.
        std::set<Dialog*> open;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<Dialog*>(window); dialog && dialog->IsModal())
                open.insert(dialog);
        std::erase_if(m_seen, [&](Dialog* dialog) { return !open.count(dialog); });
        for (Dialog* dialog : open)
        {
            if (m_seen.insert(dialog).second)
            {
                ++m_count;
                m_act(dialog);
                return;
            }
        }
    }
    int count() const { return m_count; }

private:
    std::function<void(Dialog*)> m_act;
    std::set<Dialog*> m_seen;
    int m_count = 0;
};

void closeWithButton(wxWindow* dialog)
{
    EXPECT_TRUE(MessageDialogDriver::click(dialog, wxID_OK));
}
}

class GuiNewFeaturesDialog : public MainMenuFixture
{
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        if (IsSkipped())
            return;
        WebViewTest::resetWebView();
        ASSERT_TRUE(vnHtmlWindowFull::init());
        m_server.page("/new", "<html><body><h1>New in this version</h1></body></html>");
        describe(m_server.url("/new"), 500, 41901);
        // As after the program's start: work handed to the GUI thread runs.
        m_window->getExecutorReceiver().setReady();
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        MainMenuFixture::TearDown();
        WebViewTest::resetWebView();
    }
    static void describe(const wxString& address, int width, int version)
    {
        Options::setString("General", "NewFeaturesUrl", address);
        Options::setInteger("General", "NewFeaturesWidth", width);
        Options::setInteger("General", "NewFeaturesVersion", version);
    }
    static wxString guiSettings() { return wxString::FromUTF8(TestSupport::readFile(GuiOptions::getConfigFile())); }

    LoopbackHttpServer m_server;
};

TEST_F(GuiNewFeaturesDialog, ShownOncePerVersionAfterTheStartAndAlwaysFromTheHelpMenu)
{
    wxString shownAddress;
    OnEachModal<WindowDialogNewFeatures> driver([&](WindowDialogNewFeatures* dialog) {
        EXPECT_EQ(dialog->GetTitle(), "New Features");
        shownAddress = dialog->getPage()->getHomeAddress();
        closeWithButton(dialog);
    });
    EXPECT_FALSE(GuiOptions::getBoolean("NewFeaturesShown", "41901", false));
    WindowDialogNewFeatures::displayIfNew();
    EXPECT_TRUE(pumpUntil([&] { return driver.count() == 1; }));
    EXPECT_EQ(shownAddress, m_server.url("/new"));
    EXPECT_TRUE(GuiOptions::getBoolean("NewFeaturesShown", "41901", false));

    // A later start of the same version shows nothing and writes nothing.
    const wxString settings = guiSettings();
    WindowDialogNewFeatures::displayIfNew();
    pumpEvents(300);
    EXPECT_EQ(driver.count(), 1);
    EXPECT_EQ(guiSettings(), settings);

    // The Help menu shows it each time.
    command(HelpNewFeatures);
    command(HelpNewFeatures);
    EXPECT_EQ(driver.count(), 3);

    // A new version is new again.
    describe(m_server.url("/new"), 500, 41902);
    WindowDialogNewFeatures::displayIfNew();
    EXPECT_TRUE(pumpUntil([&] { return driver.count() == 4; }));
}

// Without a network: nothing is shown at the start and nothing recorded, so that the next
// start tries again; the dialog opened from the Help menu shows our own short page, not
// the engine's error text.
TEST_F(GuiNewFeaturesDialog, AnUnreachablePageWaitsForALaterStartAndTheMenuSaysItCouldNotBeReached)
{
    const wxString offline = wxString::Format("http://127.0.0.1:%d/new", WebViewTest::closedPort());
    describe(offline, 500, 41901);
    OnEachModal<WindowDialogNewFeatures> driver([](WindowDialogNewFeatures* dialog) { closeWithButton(dialog); });
    WindowDialogNewFeatures::displayIfNew();
    const auto probed = [this] {
        for (const wxString& line : m_user->logged("NewFeatures"))
            if (line.StartsWith("Page not reachable (no connection to " + wxString::Format("http://127.0.0.1:")))
                return true;
        return false;
    };
    ASSERT_TRUE(pumpUntil(probed, 10000));
    pumpEvents(200);
    EXPECT_EQ(driver.count(), 0);
    EXPECT_FALSE(GuiOptions::getBoolean("NewFeaturesShown", "41901", false));

    auto* dialog = new WindowDialogNewFeatures(offline, 500, 41901);
    dialog->Show();
    ASSERT_TRUE(pumpUntil([&] { return dialog->showsUnreachablePage(); }, 15000));
    wxString text;
    EXPECT_TRUE(pumpUntil(
        [&] {
            // What the page shows, as its script reads it.
            if (!dialog->getPage()->getWebView()->RunScript("document.body ? document.body.innerText : ''", &text))
                text.clear();
            return text.Contains("could not be reached");
        },
        10000))
        << text;
    EXPECT_TRUE(text.Contains("The New Features page could not be reached.")) << text;
    EXPECT_FALSE(text.Contains("127.0.0.1")) << text;
    dialog->Destroy();
    pumpEvents(50);

    // At a later start the network is back: the page is shown and recorded.
    describe(m_server.url("/new"), 500, 41901);
    WindowDialogNewFeatures::displayIfNew();
    EXPECT_TRUE(pumpUntil([&] { return driver.count() == 1; }));
    EXPECT_TRUE(GuiOptions::getBoolean("NewFeaturesShown", "41901", false));
}

TEST_F(GuiNewFeaturesDialog, AnIncompleteDescriptionShowsNothingAfterTheStart)
{
    OnEachModal<WindowDialogNewFeatures> driver([](WindowDialogNewFeatures* dialog) { closeWithButton(dialog); });
    struct Case
    {
        const char* name;
        bool address;
        int width;
        int version;
    };
    // An empty address cannot be stored: the settings store answers it with the default.
    const Case cases[] = {{"width 0", true, 0, 41904}, {"version 0", true, 500, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        describe(c.address ? m_server.url("/new") : wxString(), c.width, c.version);
        WindowDialogNewFeatures::displayIfNew();
        EXPECT_EQ(driver.count(), 0);
        EXPECT_FALSE(GuiOptions::getBoolean("NewFeaturesShown", wxString::Format("%d", c.version), false));
    }
    EXPECT_TRUE(m_server.requests().empty());
}

TEST_F(GuiNewFeaturesDialog, NeverWiderThanFittedAndItsSizeIsKeptPerVersion)
{
    // A stored size wider than the page needs (an older layout) and a taller one.
    GuiOptions::setWindowSize("DialogNewFeatures.41901", 1500, 700);
    int fitted = 0;
    wxSize shown;
    OnEachModal<WindowDialogNewFeatures> driver([&](WindowDialogNewFeatures* dialog) {
        fitted = dialog->getFittedWidth();
        EXPECT_EQ(dialog->getPage()->GetMinSize(), wxSize(530, 400));
        EXPECT_GE(fitted, 530 + 6);
        EXPECT_EQ(dialog->GetMaxSize().GetWidth(), fitted);
        shown = dialog->GetSize();
        // The user cannot make it wider either; taller is fine.
        dialog->SetSize(fitted + 200, 750);
        EXPECT_EQ(dialog->GetSize(), wxSize(fitted, 750));
        closeWithButton(dialog);
    });
    WindowDialogNewFeatures::display();
    ASSERT_EQ(driver.count(), 1);
    EXPECT_EQ(shown, wxSize(fitted, 700));
    int width = 0;
    int height = 0;
    GuiOptions::getWindowSize("DialogNewFeatures.41901", width, height);
    EXPECT_EQ(wxSize(width, height), wxSize(fitted, 750)) << "stored when it closes";
}

TEST_F(GuiNewFeaturesDialog, WithWebViewsOffTheDialogShowsThePagesNotice)
{
    vnHtmlWindowFull::sm_disabledReason = 1;
    OnEachModal<WindowDialogNewFeatures> driver([](WindowDialogNewFeatures* dialog) {
        EXPECT_EQ(dialog->getPage()->getWebView(), nullptr);
        ASSERT_NE(dialog->getPage()->getNoticePanel(), nullptr);
        EXPECT_TRUE(dialog->getPage()->getNoticePanel()->ToText().Contains("Community features are disabled."));
        closeWithButton(dialog);
    });
    command(HelpNewFeatures);
    EXPECT_EQ(driver.count(), 1);
    EXPECT_TRUE(m_server.requests().empty());
}

class GuiAboutBox : public MainMenuFixture
{
protected:
    static void clickLink(WindowDialogAbout* dialog, const wxString& target)
    {
        wxHtmlLinkInfo link(target);
        wxHtmlLinkEvent event(dialog->getHtmlView()->GetId(), link);
        event.SetEventObject(dialog->getHtmlView());
        dialog->getHtmlView()->GetEventHandler()->ProcessEvent(event);
    }

    static wxTextCtrl* licenceBox(WindowDialogAbout* dialog)
    {
        for (wxWindow* child : dialog->GetChildren())
        {
            if (auto* box = dynamic_cast<wxTextCtrl*>(child))
                return box;
        }
        return nullptr;
    }

    // The whole page, down to the credit line, lies inside the view (or the view scrolls
    // to it), and the licence box shows each line of the licence text on one line.
    static void expectEveryLineShown(WindowDialogAbout* dialog)
    {
        pumpEvents(200);
        wxHtmlWindow* view = dialog->getHtmlView();
        ASSERT_NE(view->GetInternalRepresentation(), nullptr);
        const int pageHeight = view->GetInternalRepresentation()->GetHeight();
        const int shownHeight = view->GetClientSize().GetHeight();
        EXPECT_GT(pageHeight, 280) << "a page as tall as the fonts make it";
        // Scrolling is only the way out on a screen too low for the page: the toolkit's
        // overlay scroll bars stay hidden until the pointer finds them.
        const int rest = dialog->GetSize().GetHeight() - shownHeight;
        if (pageHeight + rest <= wxGetClientDisplayRect().GetHeight())
        {
            EXPECT_LE(pageHeight, shownHeight) << "the whole page is shown";
        }
        else
        {
            int unitX = 0;
            int unitY = 0;
            view->GetScrollPixelsPerUnit(&unitX, &unitY);
            EXPECT_TRUE(view->HasScrollbar(wxVERTICAL)) << pageHeight << " > " << shownHeight;
            EXPECT_GE(view->GetScrollRange(wxVERTICAL) * unitY, pageHeight) << "scrolls down to the credits";
        }
        // The page holds the credits.
        EXPECT_TRUE(view->ToText().Contains("Icons by Silk Icon Set and Icons8")) << view->ToText();

        wxTextCtrl* box = licenceBox(dialog);
        ASSERT_NE(box, nullptr);
        int longest = 0;
        for (const wxString& line : wxSplit(box->GetValue(), '\n', '\0'))
            longest = std::max(longest, box->GetTextExtent(line).GetWidth());
        EXPECT_GE(box->GetClientSize().GetWidth(), longest);
        // No line is wrapped again: its first and last characters lie on one row.
        for (int line = 0; line < box->GetNumberOfLines(); ++line)
        {
            const int length = box->GetLineLength(line);
            if (length < 2)
                continue;
            const wxPoint first = box->PositionToCoords(box->XYToPosition(0, line));
            const wxPoint last = box->PositionToCoords(box->XYToPosition(length - 1, line));
            EXPECT_EQ(first.y, last.y) << "line " << line << " wraps: " << box->GetLineText(line);
        }
    }
};

TEST_F(GuiAboutBox, ShowsTheLogoTheVersionAndTheShippedLicencesAndOpensOnlyWebCredits)
{
    WebViewTest::BuildAppFolder app;
    RecordingBrowser browser;
    Options::setString("General", "Icons8Url", "https://127.0.0.1:9/icons8/");
    const wxString logo = wxString(VN_BINARY_DIR) + "/Data/Images/logo_vn.png";
    const wxString licences = wxString::FromUTF8(TestSupport::readFile(wxString(VN_BINARY_DIR) + "/Data/Docs/Licenses.txt"));
    ASSERT_FALSE(licences.empty());

    OnEachModal<WindowDialogAbout> driver([&](WindowDialogAbout* dialog) {
        EXPECT_EQ(dialog->GetTitle(), "About Velvane");
        EXPECT_TRUE(dialog->getPage().Contains("<img src='" + logo + "'/>")) << dialog->getPage();
        EXPECT_TRUE(dialog->getHtmlView()->ToText().Contains("Version 4.18.14"));
        EXPECT_GE(dialog->getHtmlView()->GetMinSize().GetWidth(), 480 + 30) << "the logo's width";
        EXPECT_GE(dialog->getHtmlView()->GetMinSize().GetHeight(), 280);
        wxTextCtrl* text = licenceBox(dialog);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetValue(), licences);
        expectEveryLineShown(dialog);

        for (const char* target : {"https://127.0.0.1:9/icons8/", "action:enable_community", "file:///etc/passwd",
                                   "mailto:someone@example.com"})
            clickLink(dialog, target);
        ASSERT_TRUE(pumpUntil([&] { return !browser.opened().empty(); }, 10000));
        pumpEvents(500);
        EXPECT_TRUE(dialog->IsModal()) << "the box stays";
        EXPECT_EQ(dialog->getHtmlView()->GetOpenedPage(), "") << "the view follows no link itself";
        closeWithButton(dialog);
    });
    command(HelpAbout);
    EXPECT_EQ(driver.count(), 1);
    EXPECT_EQ(browser.opened(), std::vector<std::string>{"https://127.0.0.1:9/icons8/"});
}

TEST_F(GuiAboutBox, WithoutTheShippedFilesTheBoxStillOpens)
{
    TestSupport::TempDir empty;
    const wxString previous = Options::getAppDirectory();
    Options::setAppDirectory(empty.path());
    OnEachModal<WindowDialogAbout> driver([&](WindowDialogAbout* dialog) {
        wxTextCtrl* text = licenceBox(dialog);
        EXPECT_NE(text, nullptr);
        if (text)
        {
            EXPECT_EQ(text->GetValue(), "");
        }
        EXPECT_TRUE(dialog->getHtmlView()->ToText().Contains("Version 4.18.14"));
        MessageDialogDriver::pressCloseBox(dialog);
    });
    command(HelpAbout);
    Options::setAppDirectory(previous);
    EXPECT_EQ(driver.count(), 1);
}
