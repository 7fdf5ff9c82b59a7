// The HTML panel (page template, link handling, content size) and the hyperlink (visited
// colour, grey while disabled, underline, click event).
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/html/htmlcell.h>
#include <wx/settings.h>

#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnHtmlWindow.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

namespace
{
// The tests check the page text that vnHtmlWindow builds, where a clicked link goes, and how
// vnHyperlinkCtrl changes colour and font. The helpers supply the system's face colour in the form
// the page template uses and send mouse events to a link cell. The fixture gives each test a
// frame, a log in a temporary user folder and a browser launcher that only records addresses.
// Clicked links therefore end up in m_opened, in a LinkRecorder or in neither, and the log is read
// back as a second witness.
wxString buttonFace()
{
    const wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return wxString::Format("rgb(%d,%d,%d)", c.Red(), c.Green(), c.Blue());
}

// Clicks at the middle of the first link cell of the panel's page, as the mouse would.
bool clickFirstLink(wxHtmlWindow* panel)
{
    // There is no cell tree until a page has been set, hence the null check.
    const wxHtmlContainerCell* root = panel->GetInternalRepresentation();
    if (!root)
        return false;
    // GetNext moves to the sibling cell and does not climb out of the container, so only cells
    // beside the first terminal are searched. That is enough for the short pages used here.
    for (const wxHtmlCell* cell = root->GetFirstTerminal(); cell; cell = cell->GetNext())
    {
        if (!cell->GetLink())
            continue;
        // GetAbsPos counts from the page's origin while the event takes window coordinates; the
        // two agree only while the panel is not scrolled.
        const wxPoint at = cell->GetAbsPos() + wxPoint(cell->GetWidth() / 2, cell->GetHeight() / 2);
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
        {
            wxMouseEvent event(type);
            event.SetPosition(at);
            event.m_leftDown = type == wxEVT_LEFT_DOWN;
            event.SetEventObject(panel);
            panel->HandleWindowEvent(event);
        }
        // True means a link was found and clicked, not that anything reacted; an ignored link
        // gives true as well.
        return true;
    }
    return false;
}

// Keeps the targets in the order of the clicks. The connection is held in slots, so a test can cut
// it with disconnectAll and go on using the panel. The slot refers to the recorder by address, so
// the recorder must not move while connected.
class LinkRecorder
{
public:
    void clicked(const wxString& target) { targets.push_back(target); }
    std::vector<wxString> targets;
    SlotContainer slots;
};
}

class GuiHtmlPanel : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be asked for here.
        // TearDown runs after a skip too and needs the same check, as m_frame is still null then.
        if (IsSkipped())
            return;
        Options::setUserDirectory(m_user.path());
        // The user folder is set first and any log still open is closed, so that logInit starts a
        // new one in the temporary folder, where log() reads it.
        logShutdownForTests();
        logInit(true);
        m_frame = new wxFrame(nullptr, wxID_ANY, "panel", wxDefaultPosition, wxSize(500, 400));
        m_frame->Show();
        m_previous = vnHtmlWindow::setBrowserLauncher([this](const wxString& url) {
            m_opened.push_back(url);
            return true;
        });
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        vnHtmlWindow::setBrowserLauncher(m_previous);
        // A top-level window is deleted only when events are processed, so they are pumped before
        // the log is shut down and the user folder reset.
        m_frame->Destroy();
        pumpEvents(10);
        logShutdownForTests();
        Options::setUserDirectory(wxString());
    }
    std::string log() const { return TestSupport::readFile(m_user.path() + "/Logs/Velvane4.log"); }

    TestSupport::TempDir m_user;
    wxFrame* m_frame = nullptr;
    vnHtmlWindow::BrowserLauncher m_previous;
    std::vector<wxString> m_opened;
};

TEST_F(GuiHtmlPanel, BareTextGoesIntoTheProgramsPage)
{
    const wxString head = "<html><body link='rgb(0,88,0)' bgcolor='" + buttonFace() + "'>";
    struct Case
    {
        const char* text;
        int flags;
        wxString page;
    };
    // Flag 1 adds the centre tags and flag 2 the italics; with 3 the italics are outermost. The
    // last two rows hold an html tag, one in upper case and one in mid-text, and come back
    // unchanged whatever the flags.
    const Case cases[] = {
        {"Hello", 0, head + "Hello</body></html>"},
        {"Hello", 1, head + "<center>Hello</center></body></html>"},
        {"Hello", 2, head + "<i>Hello</i></body></html>"},
        {"Hello", 3, head + "<i><center>Hello</center></i></body></html>"},
        {"<HTML><body>Upper</body></HTML>", 3, "<HTML><body>Upper</body></HTML>"},
        {"before <html> after", 1, "before <html> after"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vnHtmlWindow::makePage(c.text, c.flags), c.page) << c.text << " / " << c.flags;

    // The panel shows it: the body colour becomes the panel's background.
    auto* panel = new vnHtmlWindow(m_frame);
    panel->setPage("Some <b>text</b>");
    EXPECT_EQ(panel->ToText(), "Some text");
    EXPECT_EQ(panel->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    panel->setPage("<html><body bgcolor='#ff0000'>Own page</body></html>");
    EXPECT_EQ(panel->ToText(), "Own page");
    EXPECT_EQ(panel->GetBackgroundColour(), *wxRED);
}

TEST_F(GuiHtmlPanel, WebLinksOpenTheBrowserOtherLinksReachTheOwner)
{
    auto* panel = new vnHtmlWindow(m_frame, wxID_ANY, wxDefaultPosition, wxSize(400, 200));
    LinkRecorder recorder;
    recorder.slots.addSlot(panel->signalLinkClicked.connect(new Slot_1_MemFunc<LinkRecorder, const wxString&>(
        &panel->signalLinkClicked, &recorder, &LinkRecorder::clicked)));

    // The first two go to the browser and the other three to the slot. The prefix is matched with
    // its case, which is why the HTTPS target counts among the three.
    const char* targets[] = {"https://example.org/a", "http://example.org/b", "HTTPS://example.org/c",
                             "action:enable_community", "mailto:someone@example.org"};
    for (const char* target : targets)
    {
        panel->setPage(wxString::Format("<a href='%s'>the link</a>", target));
        pumpEvents(20);
        ASSERT_TRUE(clickFirstLink(panel)) << target;
    }

    ASSERT_EQ(m_opened.size(), 2u);
    EXPECT_EQ(m_opened[0], "https://example.org/a");
    EXPECT_EQ(m_opened[1], "http://example.org/b");
    ASSERT_EQ(recorder.targets.size(), 3u);
    EXPECT_EQ(recorder.targets[0], "HTTPS://example.org/c");
    EXPECT_EQ(recorder.targets[1], "action:enable_community");
    EXPECT_EQ(recorder.targets[2], "mailto:someone@example.org");
    const std::string text = log();
    EXPECT_NE(text.find("[vnHtmlWindow] Launch Browser: https://example.org/a"), std::string::npos) << text;
    EXPECT_NE(text.find("[vnHtmlWindow] Launch Browser: http://example.org/b"), std::string::npos) << text;
    EXPECT_EQ(text.find("Launch Browser: HTTPS"), std::string::npos) << text;

    // Without a connected slot a link is ignored.
    recorder.slots.disconnectAll();
    panel->setPage("<a href='action:x'>x</a>");
    pumpEvents(20);
    EXPECT_TRUE(clickFirstLink(panel));
    EXPECT_EQ(recorder.targets.size(), 3u);
    EXPECT_EQ(m_opened.size(), 2u);
}

TEST_F(GuiHtmlPanel, ContentSizeIsThatOfTheLaidOutPage)
{
    auto* panel = new vnHtmlWindow(m_frame, wxID_ANY, wxDefaultPosition, wxSize(300, 100), wxHW_SCROLLBAR_NEVER);
    panel->setPage("one line");
    const wxSize one = panel->getInternalSize();
    panel->setPage("one<br>two<br>three<br>four");
    const wxSize four = panel->getInternalSize();
    EXPECT_GT(one.GetHeight(), 0);
    // Both pages are laid out in the same panel, so the width stays and only the height follows
    // the text. Twice the height, not four times, is asked for because a page's borders do not
    // grow with its lines.
    EXPECT_GT(four.GetHeight(), one.GetHeight() * 2);
    EXPECT_EQ(four.GetWidth(), one.GetWidth());

    panel->setFilteredByStyle();
    EXPECT_GT(panel->getInternalSize().GetHeight(), 0);
}

TEST_F(GuiHtmlPanel, HyperlinkKeepsItsColourAndGreysWhileDisabled)
{
    auto* link = new vnHyperlinkCtrl(m_frame, wxID_ANY, "Open the page", "");
    EXPECT_EQ(link->GetName(), "hyperlink");
    const wxColour initial = link->GetNormalColour();
    EXPECT_EQ(link->GetVisitedColour(), initial);

    int clicks = 0;
    // The handler does not skip the event, so wxWidgets takes the click as handled and does not go
    // on to open the URL itself.
    link->Bind(wxEVT_HYPERLINK, [&](wxHyperlinkEvent&) { ++clicks; });
    const wxSize size = link->GetSize();
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(size.GetWidth() / 2, size.GetHeight() / 2));
        event.SetEventObject(link);
        link->HandleWindowEvent(event);
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(link->GetVisited());
    EXPECT_EQ(link->GetForegroundColour(), initial); // a visited link looks unvisited

    // Disabled: grey at the next idle check; enabled: the colour last given back.
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    link->Disable();
    // The colour changes in idle processing, not in Disable or Enable, so a check without pumping
    // would still see the old one.
    pumpEvents(30);
    EXPECT_EQ(link->GetNormalColour(), grey);
    link->Enable();
    pumpEvents(30);
    EXPECT_EQ(link->GetNormalColour(), initial);

    // The colour to give back is not fixed at creation: one set while the link is enabled must
    // survive the next grey spell.
    link->SetNormalColour(wxColour(10, 20, 30));
    link->Disable();
    pumpEvents(30);
    EXPECT_EQ(link->GetNormalColour(), grey);
    link->Enable();
    pumpEvents(30);
    EXPECT_EQ(link->GetNormalColour(), wxColour(10, 20, 30));

    // Created disabled: the flag starts as enabled, so the first idle check greys it.
    auto* off = new vnHyperlinkCtrl(m_frame, wxID_ANY, "Later", "");
    off->Disable();
    pumpEvents(30);
    EXPECT_EQ(off->GetNormalColour(), grey);
}

TEST_F(GuiHtmlPanel, HyperlinkUnderlineAndClassInformation)
{
    auto* link = new vnHyperlinkCtrl(m_frame, wxID_ANY, "Underlined", "https://example.org");
    EXPECT_TRUE(link->GetFont().GetUnderlined());
    link->setUnderline(false);
    EXPECT_FALSE(link->GetFont().GetUnderlined());
    link->setUnderline(true);
    EXPECT_TRUE(link->GetFont().GetUnderlined());
    EXPECT_EQ(link->GetURL(), "https://example.org");

    // The object is made by its registered class name with the default constructor and has no
    // native window, so it is deleted directly instead of through Destroy.
    wxObject* made = wxCreateDynamicObject("vnHyperlinkCtrl");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(wxCLASSINFO(wxControl)));
    // GetClassName returns wide characters, hence the wide literal; EXPECT_STREQ compares the text
    // and not the pointers.
    EXPECT_STREQ(made->GetClassInfo()->GetClassName(), L"vnHyperlinkCtrl");
    delete made;
}
