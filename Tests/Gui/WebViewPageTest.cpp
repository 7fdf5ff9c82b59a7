// The web view page: loading and navigation with its log lines, the home address, the
// toolbar, the sign-in cut, new windows handed to the browser, and the disabled notice.
#include <algorithm>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnHtmlWindow.h"
#include "Gui/Controls/vnHtmlWindowFull.h"
#include "Gui/Controls/vnImageButton.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"
#include "WebViewTestSupport.h"

using WebViewTest::LoopbackHttpServer;
using WebViewTest::RecordingBrowser;

// Drives a vnHtmlWindowFull in a shown frame against a loopback server and judges it by the lines
// it writes to the log of a temporary user folder. Loads finish asynchronously, so the tests pump
// the event loop until the awaited line appears, then compare the history, the server's requests
// or the notice. The web view's disabled reason, backend and factory are static and outlive a
// test, so they are reset on both sides of each one.
class GuiWebViewPage : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A skip raised in the base only leaves the base's own SetUp, so it has to be asked for
        // again here; TearDown asks too, because m_frame is still null then.
        if (IsSkipped())
            return;
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        // Must come before init(), or a disabled reason or factory left over from an earlier test
        // would decide this one.
        WebViewTest::resetWebView();
        ASSERT_TRUE(vnHtmlWindowFull::init());
        m_frame = new wxFrame(nullptr, wxID_ANY, "web view", wxPoint(20, 20), wxSize(640, 480));
        m_frame->Show();
        m_server.page("/one", "<html><body><h1>One</h1></body></html>");
        m_server.page("/two", "<html><body><h1>Two</h1></body></html>");
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        // Destroy() only schedules a top-level window for deletion. Pumping lets the frame and its
        // pages really go before the static state is reset and the user folder they log to is
        // released.
        m_frame->Destroy();
        pumpEvents(50);
        WebViewTest::resetWebView();
        m_user.reset();
    }

    // The frame owns the page as its child, so no test deletes one. Each call puts a new sizer on
    // the frame and deletes the old one; the immediate Layout() gives the page its final place,
    // which the mouse clicks further down rely on.
    vnHtmlWindowFull* makePage(const wxString& url)
    {
        auto* page = new vnHtmlWindowFull(m_frame, wxID_ANY, url);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(page, 1, wxEXPAND);
        m_frame->SetSizer(sizer, true);
        m_frame->Layout();
        return page;
    }
    std::vector<wxString> logged(const wxString& component) const { return m_user->logged(component); }
    // The page's log, for the failure messages.
    std::string trail() const
    {
        std::string text;
        for (const char* component : {"Community", "vnHtmlWindow"})
            for (const wxString& line : logged(component))
                text += std::string(component) + ": " + std::string(line.utf8_str()) + "\n";
        return text;
    }
    bool hasLine(const wxString& component, const wxString& line) const
    {
        const std::vector<wxString> lines = logged(component);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The prefix of a page's log lines: the low 32 bits of its address as eight upper-case hex
    // digits, so a page at 0x7F12ABCD0010 logs as [ABCD0010]. Whole lines are compared, so the
    // format has to match exactly.
    static wxString id(const vnHtmlWindowFull* page)
    {
        return wxString::Format("[%08X]", static_cast<unsigned>(reinterpret_cast<uintptr_t>(page) & 0xFFFFFFFFu));
    }
    // Waits for the page's `times`-th finished load of the address.
    bool waitLoaded(vnHtmlWindowFull* page, const wxString& url, long times = 1)
    {
        // The count runs over the whole log of the test, so `times` is the total number of loads
        // of that address and not the number of new ones. The address must be given as it is
        // logged, that is, already cut for sign-in pages.
        const wxString line = id(page) + " Loaded Page: " + url;
        return pumpUntil(
            [&] {
                const std::vector<wxString> lines = logged("Community");
                return std::count(lines.begin(), lines.end(), line) >= times;
            },
            15000);
    }

    // Declared first, so the application folder is switched before the other members are built,
    // and switched back after they are destroyed.
    WebViewTest::BuildAppFolder m_app;
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    LoopbackHttpServer m_server;
    // Not owned through a smart pointer: wxWidgets deletes the frame itself after Destroy().
    wxFrame* m_frame = nullptr;
};

// One page goes through /one, /two, back, forward and home. That makes three loads of /one
// (creation, back, home) and two of /two (loadURL, forward), which are the counts waited for
// below.
TEST_F(GuiWebViewPage, LoadsFromTheLoopbackServerLogsEachStepAndWalksItsHistory)
{
    const wxString one = m_server.url("/one");
    const wxString two = m_server.url("/two");
    vnHtmlWindowFull* page = makePage(one);
    ASSERT_NE(page->getWebView(), nullptr);
    EXPECT_EQ(page->getNoticePanel(), nullptr);
    ASSERT_TRUE(waitLoaded(page, one));
    EXPECT_TRUE(hasLine("Community", id(page) + " New WebView: " + one));
    EXPECT_TRUE(hasLine("Community", id(page) + " Navigating : " + one)) << trail();
    EXPECT_EQ(m_server.requests().front(), "/one");

    // At the start of the history, back stays where it is.
    page->back();
    // A step that goes nowhere gives no log line to wait for, so a fixed pause gives a wrong
    // navigation time to show.
    pumpEvents(300);
    EXPECT_EQ(page->getWebView()->GetCurrentURL(), one);

    page->loadURL(two);
    // Checked without pumping: the line has to be written inside loadURL() itself, before the load
    // gets anywhere.
    EXPECT_TRUE(hasLine("Community", id(page) + " Load URL   : " + two));
    ASSERT_TRUE(waitLoaded(page, two));
    EXPECT_EQ(page->getHomeAddress(), one) << "only the first address is the home address";

    // At the end of the history, forward stays; back and forward walk it.
    page->forward();
    pumpEvents(300);
    EXPECT_EQ(page->getWebView()->GetCurrentURL(), two);
    page->back();
    EXPECT_TRUE(waitLoaded(page, one, 2));
    page->forward();
    EXPECT_TRUE(waitLoaded(page, two, 2)) << trail();

    page->home();
    EXPECT_TRUE(waitLoaded(page, one, 3)) << trail();
    // The click lines carry no page prefix, so they are looked up as they stand.
    const std::vector<wxString> clicks = logged("Community");
    for (const char* click : {"Clicked: Back", "Clicked: Forward", "Clicked: Home"})
        EXPECT_NE(std::find(clicks.begin(), clicks.end(), click), clicks.end()) << click;
}

// The home address goes from empty, through a load of the empty address that leaves it unset, to
// /one, and then stays there when /two is loaded.
TEST_F(GuiWebViewPage, TheFirstLoadedAddressBecomesTheHomeOfAPageWithoutOne)
{
    vnHtmlWindowFull* page = makePage(wxString());
    EXPECT_EQ(page->getHomeAddress(), "");
    // home with an empty home address loads the empty address.
    page->home();
    EXPECT_TRUE(hasLine("Community", id(page) + " Load URL   : "));

    page->loadURL(m_server.url("/one"));
    // Read straight after the call, so the home address is taken when the load is asked for and
    // not when it finishes.
    EXPECT_EQ(page->getHomeAddress(), m_server.url("/one"));
    page->loadURL(m_server.url("/two"));
    EXPECT_EQ(page->getHomeAddress(), m_server.url("/one"));
}

// Each button is followed along its whole way: a click event, the toolbar's signal, and the line
// logged by the page coupled through setToolbar().
TEST_F(GuiWebViewPage, TheToolbarsButtonsEmitTheirSignalsAndDriveTheCoupledPage)
{
    auto* toolbar = new vnHtmlWindowToolbar(m_frame, wxID_ANY);
    vnHtmlWindowFull* page = makePage(m_server.url("/one"));
    page->setToolbar(toolbar);

    struct Row
    {
        vnImageButton* button;
        Signal_0* signal;
        const char* line;
    };
    // Each row ties a button to the signal it must emit and to the line the coupled page must log
    // for it; a swapped connection would fail on the count or on the line.
    const Row rows[] = {
        {toolbar->getBackButton(), &toolbar->signalBack, "Clicked: Back"},
        {toolbar->getForwardButton(), &toolbar->signalForward, "Clicked: Forward"},
        {toolbar->getReloadButton(), &toolbar->signalReload, "Clicked: Reload"},
        {toolbar->getHomeButton(), &toolbar->signalHome, "Clicked: Home"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.line);
        // The shipped 16 by 16 icon, with the button's one-pixel margin around it.
        ASSERT_TRUE(row.button->getImage().IsOk());
        EXPECT_EQ(row.button->getImage().GetSize(), wxSize(16, 16));
        EXPECT_EQ(row.button->GetSize(), wxSize(18, 18));
        int emitted = 0;
        // The slot binds an object and a member function, hence this small counter. It is declared
        // before the slot and so outlives it within each round.
        struct Counter
        {
            int* count;
            void hit() { ++*count; }
        } counter{&emitted};
        Slot slot = row.signal->connect(new Slot_0_MemFunc<Counter>(row.signal, &counter, &Counter::hit));
        const size_t before = logged("Community").size();
        // The event is handed to the button directly, so neither the pointer nor the focus matters
        // and all handlers have run when the call returns.
        wxCommandEvent click(wxEVT_BUTTON, row.button->GetId());
        click.SetEventObject(row.button);
        row.button->HandleWindowEvent(click);
        EXPECT_EQ(emitted, 1);
        const std::vector<wxString> after = logged("Community");
        // The search starts at the old length of the log: with 5 lines before the click, only
        // index 5 and later count, so an earlier line cannot pass for this one.
        EXPECT_NE(std::find(after.begin() + static_cast<long>(before), after.end(), row.line), after.end());
    }

    // Uncoupled, the buttons still emit but the page no longer hears them.
    page->setToolbar(nullptr);
    // Taken after the uncoupling, so an unchanged size means that the emit caused no "Community"
    // line at all.
    const size_t before = logged("Community").size();
    toolbar->signalHome.emit();
    EXPECT_EQ(logged("Community").size(), before);
}

TEST_F(GuiWebViewPage, SignInAddressesOfTheCommunitySiteAreCutInTheLog)
{
    struct Case
    {
        const char* url;
        const char* logged;
    };
    // The cut needs both the community host, with or without www, and a path that begins with
    // /community/login/. It falls after the first match, so "abc/login/def" goes entirely; another
    // host, /logout/ and a match deeper in the path stay whole.
    const Case cases[] = {
        {"https://www.velvane.com/community/login/token=secret?x=1", "https://www.velvane.com/community/login/"},
        {"https://velvane.com/community/login/abc/login/def", "https://velvane.com/community/login/"},
        {"https://www.other.com/community/login/token=secret", "https://www.other.com/community/login/token=secret"},
        {"https://www.velvane.com/community/logout/x", "https://www.velvane.com/community/logout/x"},
        {"https://www.velvane.com/forum/community/login/x", "https://www.velvane.com/forum/community/login/x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(vnHtmlWindowFull::cutForLog(c.url), c.logged);
    }

    // A real sign-in page on the loopback host, once it is the community site.
    Options::setString("General", "CommunityDomain", "127.0.0.1");
    m_server.page("/community/login/session-secret", "<html><body>signed in</body></html>");
    vnHtmlWindowFull* page = makePage(m_server.url("/community/login/session-secret"));
    const wxString cut = m_server.url("/community/login/");
    // Waits for the cut address, the only form in which the finished load may appear in the log.
    ASSERT_TRUE(waitLoaded(page, cut));
    for (const wxString& line : logged("Community"))
        EXPECT_FALSE(line.Contains("session-secret")) << line;
}

TEST_F(GuiWebViewPage, NewWindowsOfThePageReachTheDefaultBrowserWebAddressesOnly)
{
    // Lives for the whole test, as the addresses are handed to whatever BROWSER names at that
    // moment.
    RecordingBrowser browser;
    m_server.page("/links", "<html><body style='margin:0'>"
                            "<a href='/two' target='_blank' style='display:block;height:150px'>new window</a>"
                            "<a href='/one?named' target='other' style='display:block;height:150px'>named</a>"
                            "</body></html>");
    vnHtmlWindowFull* page = makePage(m_server.url("/links"));
    ASSERT_TRUE(waitLoaded(page, m_server.url("/links")));
    const size_t windowsBefore = wxTopLevelWindows.GetCount();

    // The links are clicked as the user would; the scripts open windows themselves.
    wxUIActionSimulator mouse;
    // The links are blocks 150 pixels high without a margin, so y = 60 lies in the first (0 to
    // 150) and y = 210 in the second (150 to 300).
    for (int y : {60, 210})
    {
        mouse.MouseMove(page->GetScreenRect().GetPosition() + wxPoint(100, y));
        pumpEvents(100);
        mouse.MouseClick();
        pumpEvents(400);
    }
    page->getWebView()->RunScriptAsync("window.open('/one?popup');");
    pumpEvents(400);
    page->getWebView()->RunScriptAsync("window.open('file:///etc/passwd');");
    const std::vector<std::string> expected = {std::string(m_server.url("/two").utf8_str()),
                                               std::string(m_server.url("/one?named").utf8_str()),
                                               std::string(m_server.url("/one?popup").utf8_str())};
    ASSERT_TRUE(pumpUntil([&] { return browser.opened().size() >= 3; }, 15000)) << trail();
    // Three addresses are expected. The extra time lets a wrongly opened file address arrive as a
    // fourth, which the exact comparison would then catch.
    pumpEvents(500);
    EXPECT_EQ(browser.opened(), expected);

    EXPECT_TRUE(hasLine("vnHtmlWindow", "Launch Browser: " + m_server.url("/two")));
    EXPECT_TRUE(hasLine("Community", "Creating New Browser: file:///etc/passwd"));
    EXPECT_TRUE(hasLine("vnHtmlWindow", "Not a web address, not opened: file:///etc/passwd"));
    // The page stays where it was and opened no window of its own.
    EXPECT_EQ(page->getWebView()->GetCurrentURL(), m_server.url("/links"));
    EXPECT_EQ(wxTopLevelWindows.GetCount(), windowsBefore);
    const std::vector<std::string> requests = m_server.requests();
    // The recording browser only writes addresses down, so a request for /two could only have come
    // from the page itself.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "/two"), 0);
}

TEST_F(GuiWebViewPage, WithCommunityOffEveryPageShowsTheNoticeAndItsLinkSwitchesItBackOn)
{
    // SetUp() has already run init() with the community on; the state is cleared so that init()
    // decides again with the setting off. It still returns true, and the reason tells that pages
    // show the notice.
    WebViewTest::resetWebView();
    ApplicationOptions::enableCommunity(false);
    ASSERT_TRUE(vnHtmlWindowFull::init());
    EXPECT_EQ(vnHtmlWindowFull::sm_disabledReason, 1);

    vnHtmlWindowFull* first = makePage(m_server.url("/one"));
    // Made directly, since a second makePage() would replace the sizer that holds the first page.
    auto* second = new vnHtmlWindowFull(m_frame, wxID_ANY, m_server.url("/two"));
    for (vnHtmlWindowFull* page : {first, second})
    {
        EXPECT_EQ(page->getWebView(), nullptr);
        ASSERT_NE(page->getNoticePanel(), nullptr);
        EXPECT_TRUE(page->getNoticePanel()->ToText().Contains("Community features are disabled."));
        EXPECT_TRUE(page->getNoticePanel()->ToText().Contains("Community has been manually disabled"));
    }
    EXPECT_TRUE(hasLine("vnHtmlWindowFull", "Disabled Reason: 1"));
    first->loadURL(m_server.url("/two"));
    // Neither making the two pages nor calling loadURL() on one without a web view may reach the
    // server.
    EXPECT_TRUE(m_server.requests().empty());

    // Other targets do nothing; the notice's own link saves the setting at once.
    first->getNoticePanel()->signalLinkClicked.emit("action:something_else");
    EXPECT_FALSE(ApplicationOptions::enableCommunity());
    first->getNoticePanel()->signalLinkClicked.emit("action:enable_community");
    EXPECT_TRUE(ApplicationOptions::enableCommunity());
    // The default passed here is false, so true can only come from the stored setting.
    EXPECT_TRUE(Options::getBoolean("General", "Community", false));
    EXPECT_TRUE(first->getNoticePanel()->ToText().Contains("Restart Velvane to view Community features."));
    // The run keeps its state: the web view comes with the next start.
    EXPECT_EQ(vnHtmlWindowFull::sm_disabledReason, 1);
}

TEST_F(GuiWebViewPage, AWebViewThatCannotBeMadeDisablesThisAndEveryLaterPage)
{
    int asked = 0;
    // Returning null plays a web view that cannot be created. The lambda refers to the local
    // `asked` and stays installed until TearDown() resets it, so no page may be made after the
    // test body ends.
    vnHtmlWindowFull::setWebViewFactory([&](const wxString&) -> wxWebView* {
        ++asked;
        return nullptr;
    });
    vnHtmlWindowFull* first = makePage(m_server.url("/one"));
    auto* second = new vnHtmlWindowFull(m_frame, wxID_ANY, m_server.url("/two"));
    // The second page does not ask again: the first failure set the reason for the rest of the
    // run, and later pages go straight to the notice.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(vnHtmlWindowFull::sm_disabledReason, 3);
    for (vnHtmlWindowFull* page : {first, second})
    {
        ASSERT_NE(page->getNoticePanel(), nullptr);
        EXPECT_TRUE(page->getNoticePanel()->ToText().Contains("WebKitGTK"));
    }
    EXPECT_TRUE(hasLine("vnHtmlWindowFull", "Disabled Reason: 3"));
}
