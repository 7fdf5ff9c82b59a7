// The help-video panel and the tutorial video player it opens: the icon's place and
// visibility, which video a click opens, the player windows and the browser fallback.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/webview.h>
#include <wx/weakref.h>

#include "Core/Settings/Options.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnVideoPanel.h"
#include "Gui/wfVideoPlayer.h"
#include "MessageDialogDriver.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"
#include "WebViewTestSupport.h"

using WebViewTest::LoopbackHttpServer;
using WebViewTest::RecordingBrowser;

namespace
{
// Collects the open players from the toolkit's list of top-level windows. A destroyed window can
// stay in that list until its delayed deletion, so those being deleted are passed over.
std::vector<wfVideoPlayer*> players()
{
    std::vector<wfVideoPlayer*> found;
    for (wxWindow* window : wxTopLevelWindows)
    {
        if (auto* player = dynamic_cast<wfVideoPlayer*>(window); player && !player->IsBeingDeleted())
            found.push_back(player);
    }
    return found;
}
}

class GuiVideoPanel : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A skip in the base SetUp only ends that function, so it has to be checked here before
        // any window is made.
        if (IsSkipped())
            return;
        WebViewTest::resetWebView();
        // As at program start; the videos go to the browser, whose address is checked.
        wfVideoPlayer::install();
        // A value other than 0 turns the web view off, so the videos take the browser path and the
        // recorder can note their addresses.
        vnHtmlWindowFull::sm_disabledReason = 1;
        Options::setString("General", "VideoSiteUrl", "http://127.0.0.1:9");
        m_dialog = new wxDialog(nullptr, wxID_ANY, "with video", wxPoint(50, 50), wxSize(300, 200),
                                wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        m_panel = new vnVideoPanel(m_dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
        m_label = new wxStaticText(m_panel, wxID_ANY, "The window's own control");
        // From here on the panel fills the dialog's client area, which resizeTo relies on when it
        // waits for the two sizes to match.
        m_panel->makePrimaryPanelOf(m_dialog, false);
        m_dialog->Show();
        pumpEvents(100);
    }
    void TearDown() override
    {
        // TearDown runs for a skipped test too, and then m_dialog is still null.
        if (IsSkipped())
            return;
        // Destroying a top-level window is put off until the event loop runs, so events are pumped
        // before the shared state is reset.
        m_dialog->Destroy();
        pumpEvents(50);
        // The player is set for the panel class as a whole, so it is taken out again here and does
        // not carry over into later tests.
        vnVideoPanel::setVideoPlayer({});
        WebViewTest::resetWebView();
    }

    void resizeTo(const wxSize& size)
    {
        m_dialog->SetClientSize(size);
        m_dialog->Layout();
        pumpUntil([&] { return m_panel->GetSize() == m_dialog->GetClientSize(); }, 1000);
        pumpEvents(50);
    }
    // A click on the icon, as the user makes it.
    void clickIcon()
    {
        wxUIActionSimulator mouse;
        // Eight pixels in from the corner lands on the icon, whose image is 16 by 16. The pause
        // after the move lets the button notice the mouse before the click.
        mouse.MouseMove(m_panel->getIcon()->GetScreenRect().GetPosition() + wxPoint(8, 8));
        pumpEvents(100);
        mouse.MouseClick();
        pumpEvents(200);
    }
    // The full address expected for a video id: the site set in SetUp, then the fixed page and
    // query.
    static std::string address(const char* id)
    {
        return std::string("http://127.0.0.1:9/video_player.php?pid=10&vid=") + id;
    }

    WebViewTest::BuildAppFolder m_app;
    TestSupport::LoggedUserFolder m_user;
    wxDialog* m_dialog = nullptr;
    vnVideoPanel* m_panel = nullptr;
    wxStaticText* m_label = nullptr;
};

TEST_F(GuiVideoPanel, TheIconShowsOnlyWithAVideoAndKeepsFivePixelsFromTheLeftAndBottomEdges)
{
    vnImageButton* icon = m_panel->getIcon();
    ASSERT_TRUE(icon->getImage().IsOk()) << "the shipped video icon";
    EXPECT_EQ(icon->getImage().GetSize(), wxSize(16, 16));
    EXPECT_FALSE(icon->IsShown());
    EXPECT_EQ(icon->GetToolTipText(), "Click for a Help Video");

    m_panel->setVideoID("202");
    EXPECT_TRUE(icon->IsShown());
    m_panel->setVideoID("");
    EXPECT_FALSE(icon->IsShown());
    // An empty list hides the icon just as an empty single id does.
    m_panel->setVideoIDs(Array<wxString>(), Array<wxString>());
    EXPECT_FALSE(icon->IsShown());
    Array<wxString> ids;
    ids.add("202");
    m_panel->setVideoIDs(ids, ids);
    EXPECT_TRUE(icon->IsShown());

    for (const wxSize& size : {wxSize(320, 240), wxSize(500, 400), wxSize(200, 150)})
    {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        resizeTo(size);
        const wxSize panel = m_panel->GetSize();
        // The position is measured from the panel's bottom edge: an icon 16 pixels high in a panel
        // 240 high sits at y = 240 - 16 - 5 = 219.
        EXPECT_EQ(icon->GetPosition(), wxPoint(5, panel.y - icon->GetSize().y - 5));
        EXPECT_EQ(m_label->GetPosition(), wxPoint(0, 0)) << "the panel's own children stay where they were laid";
    }
}

TEST_F(GuiVideoPanel, ASingleVideoWinsOverTheListAndATopicOpensItsOwnVideo)
{
    RecordingBrowser browser;
    Array<wxString> ids;
    Array<wxString> captions;
    // Ids and captions are parallel lists: the caption at an index names the video at the same
    // index.
    for (const char* id : {"2885", "2886", "2887"})
        ids.add(id);
    for (const char* caption : {"Importing", "Reports", "The HUD"})
        captions.add(caption);
    m_panel->setVideoIDs(ids, captions);

    // The menu of the topics, in list order.
    std::unique_ptr<wxMenu> menu(m_panel->createTopicMenu());
    EXPECT_EQ(menu->GetTitle(), "Choose a Video Topic:");
    // The toolkit puts the title above the items as an item of its own.
    std::vector<wxString> labels;
    for (const wxMenuItem* item : menu->GetMenuItems())
    {
        if (item->GetId() >= vnVideoPanel::MENU_FIRST && item->GetId() <= vnVideoPanel::MENU_LAST)
        {
            // The item ids run on from MENU_FIRST without gaps, so a chosen id less MENU_FIRST is
            // the index into the list.
            EXPECT_EQ(item->GetId(), vnVideoPanel::MENU_FIRST + static_cast<int>(labels.size()));
            labels.push_back(item->GetItemLabelText());
        }
    }
    EXPECT_EQ(labels, (std::vector<wxString>{"Importing", "Reports", "The HUD"}));

    // Choosing the second topic opens the second video; an id past the list nothing.
    for (int id : {vnVideoPanel::MENU_FIRST + 1, vnVideoPanel::MENU_FIRST + 5})
    {
        wxCommandEvent choice(wxEVT_MENU, id);
        m_panel->GetEventHandler()->ProcessEvent(choice);
    }
    ASSERT_TRUE(pumpUntil([&] { return browser.opened().size() >= 1; }, 10000));

    // With a single video too, the click opens it and no menu comes.
    m_panel->setVideoID("202");
    clickIcon();
    ASSERT_TRUE(pumpUntil([&] { return browser.opened().size() >= 2; }, 10000));
    // The extra wait gives an unwanted third opening time to arrive before the exact list is
    // compared.
    pumpEvents(300);
    EXPECT_EQ(browser.opened(), (std::vector<std::string>{address("2886"), address("202")}));
}

TEST_F(GuiVideoPanel, WithoutAnyVideoTheClickSaysSo)
{
    std::vector<CoreHooks::MessageDialogRequest> boxes;
    MessageDialogDriver::RecordedBoxes recorded(boxes);
    // With no video set the icon is hidden, so it has to be shown by hand before it can be
    // clicked.
    m_panel->getIcon()->Show();
    clickIcon();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "There is no video assigned to this window.");
    EXPECT_EQ(boxes[0].caption, "No Video Assigned");
    // The mask compares only these two flags and ignores others that the box may carry.
    EXPECT_EQ(boxes[0].style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
    EXPECT_EQ(boxes[0].parent, m_panel);
}

class GuiVideoPlayer : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        WebViewTest::resetWebView();
        // A fatal failure in SetUp keeps the test body from running, so the player tests do not
        // start without a working web view.
        ASSERT_TRUE(vnHtmlWindowFull::init());
        m_server.page("/video_player.php", "<html><body><h1>Video</h1></body></html>");
        // The videos are loaded from the test's own local server, which lets the tests look at the
        // requests that arrive.
        Options::setString("General", "VideoSiteUrl", m_server.url(""));
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        // The loop runs over a copy of the list, so destroying a window cannot disturb it.
        for (wfVideoPlayer* player : players())
            player->Destroy();
        pumpEvents(100);
        WebViewTest::resetWebView();
    }

    TestSupport::LoggedUserFolder m_user;
    LoopbackHttpServer m_server;
};

TEST_F(GuiVideoPlayer, EachCallOpensACentredWindowAndClosingOneBlanksItsPage)
{
    vnHtmlWindowFull::sm_disabledReason = 0;
    ASSERT_TRUE(players().empty());
    wfVideoPlayer::showVideo(nullptr, "202");
    wfVideoPlayer::showVideo(nullptr, "2885");
    std::vector<wfVideoPlayer*> open = players();
    ASSERT_EQ(open.size(), 2u);
    const wxRect screen = wxDisplay(0u).GetClientArea();
    for (wfVideoPlayer* player : open)
    {
        EXPECT_TRUE(player->IsShown());
        EXPECT_EQ(player->GetTitle(), "Velvane Video Player");
        EXPECT_EQ(player->GetSize(), wxSize(640, 360));
        EXPECT_EQ(player->GetMinSize(), wxSize(640, 360));
        // The window is 640 by 360, so its centre lies 320 and 180 pixels from its corner.
        const wxPoint centre = player->GetScreenRect().GetPosition() + wxPoint(320, 180);
        const wxPoint middle = screen.GetPosition() + wxPoint(screen.width / 2, screen.height / 2);
        // One pixel of difference is allowed, since halving an odd width or height rounds.
        EXPECT_LE(std::abs(centre.x - middle.x), 1);
        EXPECT_LE(std::abs(centre.y - middle.y), 1);
        ASSERT_NE(player->getPage(), nullptr);
        ASSERT_NE(player->getPage()->getWebView(), nullptr);
    }
    // The log has to show one address for each call, in the order of the calls.
    const std::vector<wxString> loading = m_user.logged("wfVideoPlayer");
    EXPECT_EQ(loading, (std::vector<wxString>{"Loading URL: " + m_server.url("/video_player.php?pid=10&vid=202"),
                                              "Loading URL: " + m_server.url("/video_player.php?pid=10&vid=2885")}));
    ASSERT_TRUE(pumpUntil(
        [&] {
            const std::vector<std::string> requests = m_server.requests();
            return std::count(requests.begin(), requests.end(), "/video_player.php?pid=10&vid=2885") == 1;
        },
        15000));

    // Closing the first stops its video at once: its page is blank before it goes.
    wxWeakRef<wfVideoPlayer> first(open[0]);
    // The view is fetched before the close. Closing does not delete the window until events run,
    // so the pointer can still be used for the check right after it.
    wxWebView* view = open[0]->getPage()->getWebView();
    const wxString other = open[1]->getPage()->getWebView()->GetCurrentURL();
    first->Close();
    // No events are pumped between the close and this check, so the page has to be blanked within
    // the close itself.
    EXPECT_EQ(view->GetCurrentURL(), "about:blank");
    // The weak reference turns null once the window is really deleted.
    ASSERT_TRUE(pumpUntil([&] { return !first; }, 5000));
    ASSERT_EQ(players().size(), 1u);
    // The second player keeps its address, so closing one window does not stop the other's video.
    EXPECT_EQ(players()[0]->getPage()->getWebView()->GetCurrentURL(), other);
}

TEST_F(GuiVideoPlayer, WithTheWebViewOffTheBrowserGetsTheSameAddressAndNoWindowOpens)
{
    RecordingBrowser browser;
    vnHtmlWindowFull::sm_disabledReason = 1;
    // The count is taken before the call, so a window of another kind would be noticed too, not
    // just a player.
    const size_t windows = wxTopLevelWindows.GetCount();
    wfVideoPlayer::showVideo(nullptr, "202");
    ASSERT_TRUE(pumpUntil([&] { return !browser.opened().empty(); }, 10000));
    EXPECT_EQ(browser.opened(),
              std::vector<std::string>{std::string(m_server.url("/video_player.php?pid=10&vid=202").utf8_str())});
    EXPECT_EQ(wxTopLevelWindows.GetCount(), windows);
    EXPECT_TRUE(players().empty());
    // The recorder only notes the address, so a request at the server could only come from a web
    // view that should not have been used.
    EXPECT_TRUE(m_server.requests().empty());
}
