// The page button bar and its toggle buttons: pages and nesting, what is shown when,
// clicks (events and the window system's own), the signal, the row's font and scroll
// arrows, the saved active page, mirroring, page handlers and the painted buttons.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "ControlFrameFixture.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnButtonBarButton.h"
#include "Gui/Controls/vnImageButton.h"
#include "ScreenPixel.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

using ScreenPixel::rgb;
using ScreenPixel::shownAt;

namespace
{
// Builds the event by hand and runs the window's handlers before returning, so a test can check
// the outcome on the next line without pumping the event loop. The position is in the window's own
// coordinates and may lie outside it, which the drag tests use with x = -30.
void mouse(wxWindow* window, wxEventType type, const wxPoint& at)
{
    wxMouseEvent event(type);
    event.SetPosition(at);
    // Only a press reports the left button as held; a release or a motion sent through here
    // reports it as up.
    event.m_leftDown = type == wxEVT_LEFT_DOWN;
    event.SetEventObject(window);
    window->HandleWindowEvent(event);
}

// A press and release in the middle of the window, as the mouse delivers them. Like the
// window system, it leaves disabled windows alone.
void click(wxWindow* window)
{
    // A hand-made event would reach the handlers of a disabled window too, so the check has to be
    // made here. IsEnabled also counts disabled parents, unlike IsThisEnabled.
    if (!window->IsEnabled())
        return;
    const wxPoint middle(window->GetSize().GetWidth() / 2, window->GetSize().GetHeight() / 2);
    mouse(window, wxEVT_LEFT_DOWN, middle);
    mouse(window, wxEVT_LEFT_UP, middle);
}

// The index is the page's place in the bar. A hidden button keeps its place, while a destroyed
// page gives its place to the one after it.
vnButtonBarButton* buttonOf(vnButtonBar* bar, int index)
{
    return bar->getButtons()->getOption(index).button;
}

// Joins bar id and title, so 500 and "Second" give "500:Second". The log and the expected values
// both come from here, which lets the tests compare plain string vectors.
std::string signalText(int id, const wxString& title)
{
    return wxString::Format("%d:%s", id, title).ToStdString();
}

// What owners see of the bars' signals, in order.
struct SignalLog
{
    std::vector<std::string> seen;
    // Holds the connections made by listen. Being declared after seen, it is destroyed before the
    // vector that the slots write to.
    SlotContainer slots;
    void selected(int id, const wxString& title) { seen.push_back(signalText(id, title)); }
    // May be called for several bars: their signals then land in one list in the order they were
    // sent, told apart by the id. The slot is given this object's address, so a log must not be
    // moved once it listens.
    void listen(vnButtonBar* bar)
    {
        slots.addSlot(bar->sigPageSelected.connect(new Slot_2_MemFunc<SignalLog, int, const wxString&>(
            &bar->sigPageSelected, this, &SignalLog::selected)));
    }
};
}

// Gives each test a visible frame with one empty bar, id 500, whose signals are already logged.
// Pages are added by the tests themselves, since several of them check what happens before the
// first show.
class GuiButtonBar : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // The base may have skipped the test, in which case no frame is made and m_frame stays
        // null; TearDown checks the same condition before it uses it.
        if (IsSkipped())
            return;
        Options::setAppDirectory(VN_SOURCE_DIR);
        // Saved pages go to a temporary directory, so a test starts without stored settings and
        // leaves none in the real user directory. Both directories are set before the bar is
        // built.
        Options::setUserDirectory(m_user.path());
        m_frame = new wxFrame(nullptr, wxID_ANY, "button bar", wxPoint(40, 40), wxSize(800, 500));
        m_bar = new vnButtonBar(m_frame, 500, "BBAR-Test");
        m_log.listen(m_bar);
        m_frame->Show();
        pumpEvents(50);
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        for (wxFrame* frame : m_frames)
            frame->Destroy();
        m_frame->Destroy();
        // Destroying a frame is deferred by wxWidgets until the event loop is idle, so the queue
        // has to run before the next test builds its own windows.
        pumpEvents(20);
        // The HUD switch is global, and some tests turn it on; left on, it would change what the
        // next test's bars load and repaint.
        vnSetHudControls(false);
        Options::setUserDirectory(wxString());
    }

    // The page is created as a child of the bar it is added to, but the bar may give it another
    // parent: pages added to a sub-bar end up in the top-level bar. The title also becomes the
    // window's name.
    wxPanel* addPage(vnButtonBar* bar, const wxString& title)
    {
        auto* page = new wxPanel(bar, wxID_ANY);
        page->SetName(title);
        bar->addPage(title, page);
        return page;
    }

    // The bar shown, as the owner does it, with the queue drained.
    void showBar(vnButtonBar* bar)
    {
        // The call only queues the work; without the pump after it the active page would still be
        // hidden.
        bar->show();
        pumpEvents(50);
    }

    // Outer pages "A" (with the sub-bar "X", "Y") and "B" (with the single-page sub-bar
    // "Z"), then "C".
    void buildNested()
    {
        // The host page is added to the outer bar before the sub-bar is built inside it, as the
        // sub-bar finds its parent bar through that page. One log hears all three bars, whose ids
        // 500, 501 and 502 tell which one signalled.
        m_a = addPage(m_bar, "A");
        m_inner = new vnButtonBar(m_a, 501, "BBAR-Test-A");
        m_x = addPage(m_inner, "X");
        m_y = addPage(m_inner, "Y");
        m_b = addPage(m_bar, "B");
        m_single = new vnButtonBar(m_b, 502, "BBAR-Test-B");
        m_z = addPage(m_single, "Z");
        m_c = addPage(m_bar, "C");
        m_log.listen(m_inner);
        m_log.listen(m_single);
    }

    TestSupport::TempDir m_user;
    wxFrame* m_frame = nullptr;
    // Further frames a test makes and wants destroyed with the fixture.
    std::vector<wxFrame*> m_frames;
    // Belongs to m_frame and goes with it. A test that destroys the bar early must not use this
    // pointer afterwards.
    vnButtonBar* m_bar = nullptr;
    // Outlives the bars it listens to, since TearDown destroys the frame and pumps the queue
    // before the fixture's members go.
    SignalLog m_log;
    vnButtonBar* m_inner = nullptr;
    vnButtonBar* m_single = nullptr;
    wxPanel *m_a = nullptr, *m_b = nullptr, *m_c = nullptr, *m_x = nullptr, *m_y = nullptr, *m_z = nullptr;
};

TEST_F(GuiButtonBar, FirstPageIsActiveButHiddenUntilShow)
{
    wxPanel* first = addPage(m_bar, "First");
    wxPanel* second = addPage(m_bar, "Second");
    EXPECT_EQ(first->GetParent(), m_bar);
    // The first page becomes active as it is added, without a selection call and without being
    // shown.
    EXPECT_EQ(m_bar->getActiveIndex(), 0);
    EXPECT_TRUE(m_bar->getPage(0).active);
    EXPECT_EQ(m_bar->getActivePageTitle(), "First");
    EXPECT_EQ(m_bar->getActiveButtonName(), "First");
    EXPECT_FALSE(first->IsShown());
    EXPECT_FALSE(second->IsShown());

    m_bar->show();
    EXPECT_FALSE(first->IsShown()); // queued, not yet processed
    pumpEvents(50);
    EXPECT_TRUE(first->IsShown());
    EXPECT_FALSE(second->IsShown());
    // Showing the bar selects a page but sends no signal; that is kept for clicks.
    EXPECT_TRUE(m_log.seen.empty());

    // The page fills the area under the row: 5 pixels below it, 10 pixels less high.
    const int row = m_bar->getRowSizer()->GetSize().GetHeight();
    const wxSize client = m_bar->GetClientSize();
    // With a row 30 pixels high in a client area of 800 x 500, the page starts at y = 35 and is
    // 460 high. It ends at 495, leaving 5 pixels free at the bottom as well.
    EXPECT_EQ(first->GetRect(), wxRect(0, row + 5, client.GetWidth(), client.GetHeight() - row - 10));
}

// Follows one button pair through its states: the initially active button is disabled, the first
// click on another enables it again, and from then on both stay enabled.
TEST_F(GuiButtonBar, TheSelectedButtonIsDisabledUntilAnotherIsClicked)
{
    wxPanel* first = addPage(m_bar, "First");
    wxPanel* second = addPage(m_bar, "Second");
    showBar(m_bar);
    int secondShows = 0;
    // Counts show events and ignores hide events. Skip passes the event on, so the window's normal
    // handling is not cut off by the test.
    second->Bind(wxEVT_SHOW, [&](wxShowEvent& event) {
        secondShows += event.IsShown() ? 1 : 0;
        event.Skip();
    });

    // Disabled, yet drawn as enabled.
    EXPECT_FALSE(buttonOf(m_bar, 0)->IsThisEnabled());
    // A disabled button that is selected keeps the enabled look, so the active page's button does
    // not appear greyed out.
    EXPECT_TRUE(buttonOf(m_bar, 0)->enabledLook());
    click(buttonOf(m_bar, 0));
    EXPECT_TRUE(m_log.seen.empty());

    click(buttonOf(m_bar, 1));
    EXPECT_EQ(m_log.seen, (std::vector<std::string>{signalText(500, "Second")}));
    EXPECT_TRUE(second->IsShown());
    EXPECT_FALSE(first->IsShown());
    EXPECT_TRUE(buttonOf(m_bar, 0)->IsThisEnabled());
    EXPECT_FALSE(buttonOf(m_bar, 0)->m_selected);
    EXPECT_TRUE(buttonOf(m_bar, 1)->m_selected);
    EXPECT_EQ(m_bar->getActiveButtonName(), "Second");
    // The handler was bound after the bar was shown, while this page was hidden, so the single
    // event comes from the click.
    EXPECT_EQ(secondShows, 1);

    // The selected button stays enabled: clicking it selects its page again.
    click(buttonOf(m_bar, 1));
    EXPECT_EQ(m_log.seen, (std::vector<std::string>{signalText(500, "Second"), signalText(500, "Second")}));
    EXPECT_TRUE(buttonOf(m_bar, 1)->m_selected);
    EXPECT_TRUE(second->IsShown());
    // The page was already visible, yet it gets a second show event, so selecting it again is more
    // than a repeated signal.
    EXPECT_EQ(secondShows, 2);
}

TEST_F(GuiButtonBar, TheWindowSystemsOwnClicksSelectPages)
{
    // Real input through the X server; repeated while it missed (the display may be
    // shared with other test programs).
    addPage(m_bar, "First");
    wxPanel* second = addPage(m_bar, "Second");
    showBar(m_bar);
    wxUIActionSimulator sim;
    // Wanted is the total number of signals the log should hold, not the number of clicks to make.
    // The loop stops as soon as that total is reached and gives up after three attempts.
    auto realClick = [&](vnButtonBarButton* button, size_t wanted) {
        for (int attempt = 0; attempt < 3 && m_log.seen.size() < wanted; ++attempt)
        {
            // Another window lying over the frame would take the click, so the frame is raised on
            // each attempt.
            m_frame->Raise();
            pumpEvents(100);
            // The simulator works in screen coordinates. The rectangle is read again each time, in
            // case the frame has moved since the last attempt.
            const wxRect rect = button->GetScreenRect();
            sim.MouseMove(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
            pumpEvents(50);
            sim.MouseClick();
            pumpUntil([&] { return m_log.seen.size() >= wanted; }, 700);
        }
    };
    // The disabled first button takes no click.
    realClick(buttonOf(m_bar, 0), 1);
    EXPECT_TRUE(m_log.seen.empty());
    // Works with a total of 1 because the log is still empty; had the first button signalled, no
    // click would be made here.
    realClick(buttonOf(m_bar, 1), 1);
    EXPECT_EQ(m_log.seen, (std::vector<std::string>{signalText(500, "Second")}));
    EXPECT_TRUE(second->IsShown());
}

// Walks through the two ways a sub-bar can appear: with two buttons its row is shown next to the
// outer one, with a single button the row stays hidden and only the page is seen.
TEST_F(GuiButtonBar, NestedBarsJoinTheRowIndentedAndASingleSubButtonStaysHidden)
{
    buildNested();
    EXPECT_EQ(m_inner->getParentBar(), m_bar);
    EXPECT_EQ(m_single->getTopLevelButtonBar(), m_bar);
    EXPECT_EQ(m_bar->getPage(0).nestedBar, m_inner);
    // The sub-bar's buttons are children of the outer bar, which is what allows both groups to
    // stand in one row.
    EXPECT_EQ(m_inner->getButtons()->GetParent(), m_bar);
    // Pages of sub-bars live in the top-level bar.
    EXPECT_EQ(m_x->GetParent(), m_bar);
    EXPECT_FALSE(m_inner->getButtons()->IsShown());

    showBar(m_bar);
    EXPECT_TRUE(m_log.seen.empty());
    EXPECT_FALSE(m_a->IsShown()); // a host page is never shown itself
    EXPECT_TRUE(m_x->IsShown());
    EXPECT_FALSE(m_y->IsShown());
    // The title is taken from the deepest active page, so the outer bar answers "X" although its
    // own active button is "A".
    EXPECT_EQ(m_bar->getActivePageTitle(), "X");
    ASSERT_TRUE(m_inner->getButtons()->IsShown());
    const wxRect outer = m_bar->getButtons()->GetRect();
    const wxRect inner = m_inner->getButtons()->GetRect();
    // GetRight is the last pixel inside the rectangle, so one more is the first free pixel and 20
    // more is the indent. An outer group of width 200 at x = 0 ends at 199, and the inner one
    // starts at 220.
    EXPECT_EQ(inner.x, outer.GetRight() + 1 + 20);
    // Sub-bar pages take the same area.
    EXPECT_EQ(m_x->GetRect(), m_bar->getPageArea());

    // The outer "B": its sub-bar has a single button, which is not shown.
    click(buttonOf(m_bar, 1));
    // The click is signalled once, by the bar that owns the button and with that button's title,
    // even though the page that becomes visible is "Z".
    EXPECT_EQ(m_log.seen, (std::vector<std::string>{signalText(500, "B")}));
    EXPECT_FALSE(m_inner->getButtons()->IsShown());
    EXPECT_FALSE(m_x->IsShown());
    EXPECT_FALSE(m_single->getButtons()->IsShown());
    EXPECT_TRUE(m_z->IsShown());
    EXPECT_EQ(m_bar->getActivePageTitle(), "Z");

    // A sub-button click is signalled by the sub-bar.
    click(buttonOf(m_bar, 0));
    click(buttonOf(m_inner, 1));
    // Going back to "A" was a click as well and is in the log, so only the last entry is compared.
    EXPECT_EQ(m_log.seen.back(), signalText(501, "Y"));
    EXPECT_TRUE(m_y->IsShown());
    EXPECT_FALSE(m_x->IsShown());
    EXPECT_EQ(m_bar->getActivePageTitle(), "Y");
    EXPECT_EQ(m_bar->getActiveButtonName(), "A");
}

TEST_F(GuiButtonBar, AThirdLevelHangsBelowTheSubBarThatHoldsItsPage)
{
    buildNested();
    // "X" lives in the top-level bar as a window but belongs to the sub-bar.
    auto* deep = new vnButtonBar(m_x, 503, "BBAR-Test-X");
    wxPanel* x1 = addPage(deep, "X1");
    addPage(deep, "X2");
    // The parent of the window of "X" is the top-level bar. Following window parents alone would
    // give m_bar here, so the bar has to be looked up by the page it holds.
    EXPECT_EQ(deep->getParentBar(), m_inner);
    EXPECT_EQ(m_inner->getPage(0).nestedBar, deep);
    EXPECT_EQ(deep->getTopLevelButtonBar(), m_bar);

    showBar(m_bar);
    EXPECT_TRUE(x1->IsShown());
    EXPECT_FALSE(m_x->IsShown());
    EXPECT_EQ(m_bar->getActivePageTitle(), "X1");
    ASSERT_TRUE(deep->getButtons()->IsShown());
    EXPECT_EQ(deep->getButtons()->GetPosition().x, m_inner->getButtons()->GetRect().GetRight() + 1 + 20);

    click(buttonOf(m_inner, 1)); // "Y": the third level goes
    EXPECT_FALSE(deep->getButtons()->IsShown());
    EXPECT_FALSE(x1->IsShown());
    // "Y" is active at this point, so the search has to go down two levels and change the
    // selection in the sub-bar as well as in the third one.
    EXPECT_TRUE(m_bar->selectPageByTitle("X2", true));
    EXPECT_EQ(m_bar->getActivePageTitle(), "X2");
    EXPECT_TRUE(deep->getButtons()->IsShown());
}

// Calls selection from code at the outer bar for pages that belong to the sub-bars. The bars on
// the way to the page change along with it, and none of them signals.
TEST_F(GuiButtonBar, SelectionByPageAndByTitleReachesIntoSubBarsWithoutSignal)
{
    buildNested();
    showBar(m_bar);

    EXPECT_TRUE(m_bar->selectPage(m_y));
    EXPECT_TRUE(m_y->IsShown());
    EXPECT_EQ(m_bar->getActiveButtonName(), "A");
    EXPECT_EQ(m_inner->getActiveButtonName(), "Y");

    EXPECT_TRUE(m_bar->selectPageByTitle("Z", true));
    EXPECT_TRUE(m_z->IsShown());
    EXPECT_FALSE(m_y->IsShown());
    EXPECT_EQ(m_bar->getActiveButtonName(), "B");

    // Without notify the state and the buttons change, the pages stay as they are.
    EXPECT_TRUE(m_bar->selectPageByTitle("C", false));
    EXPECT_EQ(m_bar->getActivePageTitle(), "C");
    EXPECT_TRUE(buttonOf(m_bar, 2)->m_selected);
    EXPECT_FALSE(m_c->IsShown());
    EXPECT_TRUE(m_z->IsShown());

    // The result tells whether the title was found, not whether anything changed.
    EXPECT_TRUE(m_bar->selectPageByTitle("C", true)); // already active: nothing
    EXPECT_FALSE(m_bar->selectPageByTitle("c", true)); // exact titles only
    // A page that belongs to no bar is refused, and the selection stays.
    EXPECT_FALSE(m_bar->selectPage(new wxPanel(m_frame)));
    EXPECT_TRUE(m_log.seen.empty());
}

TEST_F(GuiButtonBar, NineButtonsOrMoreUseASmallerFont)
{
    // Taken from the row before it has buttons, as the reference for both sides of the limit.
    const int size = m_bar->getButtons()->GetFont().GetPointSize();
    for (int i = 1; i <= 8; ++i)
        addPage(m_bar, wxString::Format("Page %d", i));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(buttonOf(m_bar, i)->GetFont().GetPointSize(), size);
    const int heightAtEight = buttonOf(m_bar, 0)->GetMinSize().GetHeight();

    addPage(m_bar, "Page 9");
    // The ninth page changes all nine buttons, including the eight that already had the full size.
    // A row at 10 points goes to 8.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(buttonOf(m_bar, i)->GetFont().GetPointSize(), size - 2) << i;
    // The minimum size is worked out again with the smaller font; otherwise the buttons would keep
    // the height of the larger one.
    EXPECT_LT(buttonOf(m_bar, 0)->GetMinSize().GetHeight(), heightAtEight);
    addPage(m_bar, "Page 10");
    // The reduction is not applied twice: from a size of 10, the tenth page leaves 8, not 6.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(buttonOf(m_bar, i)->GetFont().GetPointSize(), size - 2) << i;
}

// Takes a row of six wide buttons through a wide, a narrow and again a wide frame. The offset
// counts buttons, while the position is measured in pixels, and both ends are tested with more
// clicks than needed.
TEST_F(GuiButtonBar, ArrowsAppearWhenNarrowAndTheOffsetIsClamped)
{
    for (int i = 1; i <= 6; ++i)
        addPage(m_bar, wxString::Format("A rather long page title %d", i));
    m_frame->SetClientSize(wxSize(1200, 400));
    showBar(m_bar);
    // The arrows are not created until the row first fails to fit.
    EXPECT_EQ(m_bar->getArrow(false), nullptr);

    m_frame->SetClientSize(wxSize(500, 400));
    // The window system may deliver the new size later, so the test waits until the bar really has
    // it before it reads any positions.
    pumpUntil([&] { return m_bar->GetClientSize().GetWidth() == 500; });
    pumpEvents(50);
    vnImageButton* left = m_bar->getArrow(false);
    vnImageButton* right = m_bar->getArrow(true);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(left->IsShown());
    EXPECT_EQ(left->GetId(), 11669);
    EXPECT_EQ(right->GetId(), 11670);

    // The two arrows: 16 x 10 pictures, mirror images of each other, pointing apart.
    const wxImage back = left->getImage().ConvertToImage();
    const wxImage forward = right->getImage().ConvertToImage();
    ASSERT_EQ(back.GetSize(), wxSize(16, 10));
    ASSERT_EQ(forward.GetSize(), wxSize(16, 10));
    int leftWeight = 0;
    for (int y = 0; y < 10; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            // Column x of one picture is compared with column 15 - x of the other, so 0 is matched
            // with 15 and 7 with 8.
            EXPECT_EQ(back.GetAlpha(x, y), forward.GetAlpha(15 - x, y));
            // Sums the opacity of the right half only; columns 0 to 7 add nothing.
            leftWeight += x < 8 ? 0 : back.GetAlpha(x, y);
        }
    }
    EXPECT_GT(leftWeight, 0); // the back arrow's broad end is on the right

    const int overflow = m_bar->getRowSizer()->GetMinSize().GetWidth() - m_bar->GetClientSize().GetWidth();
    ASSERT_GT(overflow, 0);
    // The row keeps its full width and runs past the bar's edge.
    EXPECT_EQ(m_bar->getButtons()->GetSize().GetWidth(), m_bar->getButtons()->GetMinSize().GetWidth());
    const int home = m_bar->getButtons()->GetPosition().x;
    const int step = buttonOf(m_bar, 0)->GetSize().GetWidth();
    // Rounded up, so a partly hidden button counts as a full step. An overflow of 600 with buttons
    // 180 wide gives (600 + 179) / 180 = 4 steps.
    const int steps = (overflow + step - 1) / step; // steps until the row's end shows

    click(right);
    EXPECT_EQ(m_bar->getScrollOffset(), 1);
    // One step moves the row by a button's width, but not further than the overflow.
    EXPECT_EQ(m_bar->getButtons()->GetPosition().x, home - std::min(step, overflow));
    // Clicks three times more than a full scroll needs, on top of the click already made, so the
    // offset has to stop at its upper limit.
    for (int i = 0; i < steps + 3; ++i)
        click(right);
    EXPECT_EQ(m_bar->getScrollOffset(), steps);
    // Scrolled to the end: the row's right edge meets the bar's.
    EXPECT_EQ(m_bar->getButtons()->GetPosition().x, home - overflow);
    EXPECT_EQ(m_bar->getButtons()->GetRect().GetRight(), m_bar->GetClientSize().GetWidth() - 1);

    // A selection keeps the row where it is.
    click(buttonOf(m_bar, 5));
    EXPECT_EQ(m_bar->getScrollOffset(), steps);
    EXPECT_EQ(m_bar->getButtons()->GetPosition().x, home - overflow);

    // Sizes under 20 pixels are ignored: offset and arrows stay.
    m_bar->SetSize(wxSize(15, 300));
    pumpEvents(30);
    EXPECT_EQ(m_bar->getScrollOffset(), steps);
    EXPECT_TRUE(left->IsShown());
    m_bar->SetSize(wxSize(500, 400));
    pumpEvents(30);
    // The bar was 500 wide before it shrank as well, so the reset comes from getting a usable
    // size, not from ending up with a different one.
    EXPECT_EQ(m_bar->getScrollOffset(), 0); // a real size starts unscrolled
    for (int i = 0; i < steps; ++i)
        click(right);

    // Two clicks more than needed, to show that the offset does not go below 0.
    for (int i = 0; i < steps + 2; ++i)
        click(left);
    EXPECT_EQ(m_bar->getScrollOffset(), 0);
    EXPECT_EQ(m_bar->getButtons()->GetPosition().x, home);

    m_frame->SetClientSize(wxSize(1200, 400));
    pumpUntil([&] { return m_bar->GetClientSize().GetWidth() == 1200; });
    pumpEvents(50);
    // The arrows are hidden, not destroyed, so the pointers taken earlier can still be used.
    EXPECT_FALSE(left->IsShown());
    EXPECT_FALSE(right->IsShown());
}

TEST_F(GuiButtonBar, ActivePageIsSavedAndLoadedPerBarName)
{
    buildNested();
    showBar(m_bar);
    click(buttonOf(m_inner, 1)); // "Y"
    m_log.seen.clear();
    m_bar->saveSettings();
    // Only the outer bar was told to save; it passes the call on to its sub-bars, and each stores
    // its page under its own name.
    EXPECT_EQ(GuiOptions::getString("BBAR-Test", "ActivePage", ""), "A");
    EXPECT_EQ(GuiOptions::getString("BBAR-Test-A", "ActivePage", ""), "Y");
    EXPECT_EQ(GuiOptions::getString("BBAR-Test-B", "ActivePage", ""), "Z");

    // The same bars built again, as in the next run.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "again", wxPoint(60, 60), wxSize(800, 500));
    // Handing the frame to the fixture gets it destroyed in TearDown, even if a check fails
    // further down.
    m_frames.push_back(frame);
    auto* bar = new vnButtonBar(frame, 600, "BBAR-Test");
    SignalLog log;
    log.listen(bar);
    wxPanel* a = addPage(bar, "A");
    auto* inner = new vnButtonBar(a, 601, "BBAR-Test-A");
    log.listen(inner);
    addPage(inner, "X");
    wxPanel* y = addPage(inner, "Y");
    wxPanel* b = addPage(bar, "B");
    frame->Show();
    showBar(bar);
    bar->loadSettings();
    pumpEvents(30);
    // The stored titles work in two steps: the outer bar selects "A", and the sub-bar inside it
    // then selects "Y".
    EXPECT_EQ(bar->getActivePageTitle(), "Y");
    EXPECT_TRUE(y->IsShown());
    EXPECT_TRUE(log.seen.empty());

    // A stored title that no longer exists keeps the selection.
    bar->selectPage(b);
    GuiOptions::setString("BBAR-Test", "ActivePage", "Gone");
    bar->loadSettings();
    // "B" was selected just before the load, so this tells "keep the selection" apart from "go to
    // the first page".
    EXPECT_EQ(bar->getActivePageTitle(), "B");
    // Nothing stored: the first page.
    GuiOptions::setString("BBAR-Test", "ActivePage", "");
    bar->loadSettings();
    // Asks for the button, not the page title, because "A" hosts a sub-bar whose active page would
    // be named instead.
    EXPECT_EQ(bar->getActiveButtonName(), "A");
    EXPECT_TRUE(log.seen.empty());

    // The HUD program keeps nothing: always the first page.
    bar->selectPage(b);
    GuiOptions::setString("BBAR-Test", "ActivePage", "B");
    // Both the current selection and the stored value say "B", so arriving at "A" shows that
    // neither of them is used.
    vnSetHudControls(true);
    bar->loadSettings();
    EXPECT_EQ(bar->getActiveButtonName(), "A");
}

TEST_F(GuiButtonBar, MirroredBarsSelectTheSameTitleWithoutASecondSignal)
{
    // Two bars side by side in one frame.
    m_bar->Destroy();
    auto* holder = new wxPanel(m_frame);
    auto* leftSide = new wxPanel(holder, wxID_ANY, wxPoint(0, 0), wxSize(390, 400));
    auto* rightSide = new wxPanel(holder, wxID_ANY, wxPoint(400, 0), wxSize(390, 400));
    auto* one = new vnButtonBar(leftSide, 700, "BBAR-One");
    auto* two = new vnButtonBar(rightSide, 701, "BBAR-Two");
    one->SetSize(wxSize(390, 400));
    two->SetSize(wxSize(390, 400));
    SignalLog log;
    log.listen(one);
    log.listen(two);
    addPage(one, "Hands");
    wxPanel* oneStats = addPage(one, "Stats");
    wxPanel* twoHands = addPage(two, "Hands");
    wxPanel* twoStats = addPage(two, "Stats");
    // One call links both directions, as the second half of the test shows by clicking in the
    // other bar.
    one->mirror(two);
    // The holder is now the frame's only child, and a wxFrame fits its only child to the client
    // area when it gets a size event.
    m_frame->SendSizeEvent();
    showBar(one);
    showBar(two);
    ASSERT_TRUE(twoHands->IsShown());

    click(buttonOf(one, 1));
    EXPECT_EQ(log.seen, (std::vector<std::string>{signalText(700, "Stats")}));
    EXPECT_TRUE(oneStats->IsShown());
    // The state and the buttons of the other bar follow, but neither its pages nor its signal do.
    EXPECT_EQ(two->getActivePageTitle(), "Stats");
    EXPECT_TRUE(buttonOf(two, 1)->m_selected);
    EXPECT_FALSE(buttonOf(two, 0)->m_selected);
    // The mirror's pages are left as they were.
    EXPECT_TRUE(twoHands->IsShown());
    EXPECT_FALSE(twoStats->IsShown());

    // And the other way round.
    click(buttonOf(two, 0));
    EXPECT_EQ(log.seen, (std::vector<std::string>{signalText(700, "Stats"), signalText(701, "Hands")}));
    EXPECT_EQ(one->getActivePageTitle(), "Hands");
    EXPECT_TRUE(buttonOf(one, 0)->m_selected);
    // The first bar now has "Hands" selected while its "Stats" page is still visible; a mirrored
    // selection leaves the page change to the owner.
    EXPECT_TRUE(oneStats->IsShown());
    m_bar = nullptr;
}

TEST_F(GuiButtonBar, DisablingAnyPageSelectsTheFirstEnabledOneWithoutSignal)
{
    wxPanel* a = addPage(m_bar, "A");
    addPage(m_bar, "B");
    wxPanel* c = addPage(m_bar, "C");
    showBar(m_bar);
    click(buttonOf(m_bar, 2));
    // Drops the entry of the click on "C", so that the check at the end covers only what enabling
    // and disabling cause.
    m_log.seen.clear();
    int aShows = 0;
    a->Bind(wxEVT_SHOW, [&](wxShowEvent& event) {
        aShows += event.IsShown() ? 1 : 0;
        event.Skip();
    });

    EXPECT_TRUE(m_bar->enablePageByTitle("B", false));
    // "C" was active and stayed enabled, yet the selection moves: disabling looks for the first
    // enabled page whichever page was disabled.
    EXPECT_EQ(m_bar->getActivePageTitle(), "A");
    EXPECT_TRUE(a->IsShown());
    EXPECT_FALSE(c->IsShown());
    EXPECT_FALSE(buttonOf(m_bar, 1)->IsThisEnabled());
    EXPECT_FALSE(m_bar->getPage(1).enabled);

    // The active page itself: the first enabled one is now "C".
    EXPECT_TRUE(m_bar->enablePage(a, false));
    // "A" has just been disabled and "B" was disabled before, which leaves "C".
    EXPECT_EQ(m_bar->getActivePageTitle(), "C");
    EXPECT_TRUE(c->IsShown());
    EXPECT_FALSE(buttonOf(m_bar, 0)->IsThisEnabled());

    EXPECT_TRUE(m_bar->enablePage(a, true));
    EXPECT_TRUE(buttonOf(m_bar, 0)->IsThisEnabled());
    // Disabling "B" again: "A" is the first enabled one and is selected again.
    EXPECT_TRUE(m_bar->enablePageByTitle("B", false));
    EXPECT_EQ(m_bar->getActivePageTitle(), "A");
    // One show for each time "B" was disabled; the counter was bound after the bar's first show.
    EXPECT_EQ(aShows, 2);
    EXPECT_TRUE(m_log.seen.empty());
    EXPECT_FALSE(m_bar->enablePageByTitle("Nowhere", false));
}

TEST_F(GuiButtonBar, HidingAButtonHandsTheRoundedEndToItsNeighbour)
{
    wxPanel* a = addPage(m_bar, "A");
    addPage(m_bar, "B");
    wxPanel* c = addPage(m_bar, "C");
    showBar(m_bar);
    EXPECT_TRUE(buttonOf(m_bar, 0)->m_first);
    EXPECT_FALSE(buttonOf(m_bar, 1)->m_first);
    EXPECT_FALSE(buttonOf(m_bar, 1)->m_last);
    EXPECT_TRUE(buttonOf(m_bar, 2)->m_last);
    const int width = m_bar->getButtons()->GetSize().GetWidth();

    EXPECT_TRUE(m_bar->showPage(a, false));
    EXPECT_FALSE(buttonOf(m_bar, 0)->IsShown());
    // The rounding follows the visible buttons, so the first one still shown takes over the flag
    // and the row becomes narrower.
    EXPECT_TRUE(buttonOf(m_bar, 1)->m_first);
    EXPECT_LT(m_bar->getButtons()->GetSize().GetWidth(), width);
    EXPECT_TRUE(m_bar->showPage(c, false));
    // With both neighbours hidden, "B" is the first and the last button at once and is rounded at
    // both ends.
    EXPECT_TRUE(buttonOf(m_bar, 1)->m_last);

    EXPECT_TRUE(m_bar->showPage(a, true));
    EXPECT_TRUE(m_bar->showPage(c, true));
    EXPECT_FALSE(buttonOf(m_bar, 1)->m_first);
    EXPECT_FALSE(buttonOf(m_bar, 1)->m_last);
    // Showing the buttons again restores the old width exactly, so nothing is left over from the
    // hidden state.
    EXPECT_EQ(m_bar->getButtons()->GetSize().GetWidth(), width);
    EXPECT_FALSE(m_bar->showPage(new wxPanel(m_frame), false));
}

namespace
{
const int kProbeCommand = 24680;

// Takes the probe menu command while its page is active.
class ProbeHandler : public vnButtonBarHandler
{
public:
    explicit ProbeHandler(int* hits)
        : m_hits(hits)
    {
        // The event is not skipped, so it ends here and does not reach the bar's own binding for
        // the same command. The counter belongs to the test.
        Bind(wxEVT_MENU, [this](wxCommandEvent&) { ++*m_hits; }, kProbeCommand);
    }

private:
    int* m_hits;
};
}

TEST_F(GuiButtonBar, TheActivePagesHandlerIsOfferedEventsFirst)
{
    buildNested();
    showBar(m_bar);
    int onB = 0, onY = 0, onX = 0, onBar = 0;
    m_bar->setPageHandler(m_b, new ProbeHandler(&onB));
    m_inner->setPageHandler(m_x, new ProbeHandler(&onX));
    m_inner->setPageHandler(m_y, new ProbeHandler(&onY));
    m_bar->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++onBar; }, kProbeCommand);
    auto send = [&] {
        wxCommandEvent probe(wxEVT_MENU, kProbeCommand);
        // Starts with the handlers in front of the window, not with the window itself, so a page
        // handler has the chance to take the event before the bar does.
        m_bar->ProcessWindowEvent(probe);
    };

    send(); // "A" with its sub-page "X"
    // The event is sent to the outer bar, and "A" has no handler of its own; the handler set
    // through the sub-bar for "X" still gets it.
    EXPECT_EQ(onX, 1);
    EXPECT_EQ(onBar, 0);
    click(buttonOf(m_inner, 1));
    send();
    EXPECT_EQ(onY, 1);
    click(buttonOf(m_bar, 1));
    send();
    // This handler belongs to the host page "B" itself, while the visible sub-page "Z" has none.
    EXPECT_EQ(onB, 1);
    click(buttonOf(m_bar, 2)); // "C" has no handler: the bar's own binding
    send();
    EXPECT_EQ(onBar, 1);
    // One hit for each handler in total, so none of them took an event while its page was not the
    // active one.
    EXPECT_EQ(onX + onY + onB, 3);
}

TEST_F(GuiButtonBar, WindowsFindTheirBarAndFocusNeeds)
{
    buildNested();
    auto* insideX = new wxPanel(m_x);
    auto* deeper = new wxPanel(insideX);
    // The search climbs from the window to the nearest page and returns the bar that owns it, even
    // though that page's window parent is the top-level bar.
    EXPECT_EQ(vnButtonBar::getWindowButtonBar(deeper), m_inner);
    EXPECT_EQ(vnButtonBar::getWindowButtonBar(m_x), m_inner);
    EXPECT_EQ(vnButtonBar::getWindowButtonBar(new wxPanel(m_c)), m_bar);
    // The bar itself lies in no page, so it gets the same answer as a null window.
    EXPECT_EQ(vnButtonBar::getWindowButtonBar(m_bar), nullptr);
    EXPECT_EQ(vnButtonBar::getWindowButtonBar(nullptr), nullptr);

    EXPECT_FALSE(vnButtonBar::needsSetFocus(insideX));
    new wxTextCtrl(deeper, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE | wxVSCROLL);
    // The text control sits two levels below the window asked about, so the whole tree under it is
    // searched. With nothing but plain panels the answer was no.
    EXPECT_TRUE(vnButtonBar::needsSetFocus(insideX));
}

TEST_F(GuiButtonBar, AScrollingWindowGetsItsFocusBackWithItsPage)
{
    wxPanel* notes = addPage(m_bar, "Notes");
    wxPanel* other = addPage(m_bar, "Other");
    auto* text = new wxTextCtrl(notes, wxID_ANY, "", wxPoint(5, 5), wxSize(200, 100), wxTE_MULTILINE | wxVSCROLL);
    auto* field = new wxTextCtrl(other, wxID_ANY, "", wxPoint(5, 5), wxSize(200, 30));
    m_frame->Raise();
    showBar(m_bar);
    text->SetFocus();
    pumpUntil([&] { return wxWindow::FindFocus() == text; }, 1000);
    // A window manager may refuse the focus. That says nothing about the bar, so the test is
    // skipped instead of failing.
    if (wxWindow::FindFocus() != text)
        GTEST_SKIP() << "the window did not get the keyboard focus";

    click(buttonOf(m_bar, 1));
    // Moves the focus to the other page first, so that finding it in the text control again can
    // only come from the switch back.
    field->SetFocus();
    pumpUntil([&] { return wxWindow::FindFocus() == field; }, 1000);
    click(buttonOf(m_bar, 0));
    pumpUntil([&] { return wxWindow::FindFocus() == text; }, 1000);
    EXPECT_EQ(wxWindow::FindFocus(), text);

    // A focused window that is destroyed while its page is away is simply forgotten.
    click(buttonOf(m_bar, 1));
    // The bar remembered this window when its page went away; returning to the page must not use
    // it any more.
    text->Destroy();
    pumpEvents(20);
    click(buttonOf(m_bar, 0));
    EXPECT_TRUE(notes->IsShown());
}

TEST_F(GuiButtonBar, ExtraControlsJoinTheRowWhenShown)
{
    addPage(m_bar, "A");
    addPage(m_bar, "B");
    // Made elsewhere and moved into the row by the bar.
    auto* tool = new vnImageButton(m_frame, 900, wxBitmap(wxImage(12, 12)));
    // The control is a child of the frame at this point, and the bar becomes its parent.
    m_bar->addControlToEnd(tool);
    m_bar->rightAlignControls(true);
    EXPECT_FALSE(tool->IsShown());
    showBar(m_bar);
    EXPECT_EQ(tool->GetParent(), m_bar);
    EXPECT_TRUE(tool->IsShown());
    // The spacer pushes the control to the right end of the row.
    EXPECT_EQ(tool->GetRect().GetRight(), m_bar->GetClientSize().GetWidth() - 1);
    EXPECT_GT(tool->GetPosition().x, m_bar->getButtons()->GetRect().GetRight());
    // Moved into another window, it still paints (black picture, one-pixel margin).
    EXPECT_EQ(shownAt(tool, wxPoint(7, 7)), rgb(0, 0, 0));

    // In front of the buttons instead: controls first, then the spacer, then the row.
    m_bar->addControlsToFront(true);
    // Hiding and showing the buttons lays the row out again in the new order.
    m_bar->hideButtons();
    m_bar->showButtons(true);
    EXPECT_EQ(tool->GetPosition().x, 5); // its left border
    EXPECT_EQ(m_bar->getButtons()->GetRect().GetRight(), m_bar->GetClientSize().GetWidth() - 1);
    m_bar->rightAlignControls(false);
}

TEST_F(GuiButtonBar, APageSwitchQueuesOneRepaintOfThePaintedControls)
{
    wxPanel* a = addPage(m_bar, "A");
    addPage(m_bar, "B");
    auto* painted = new vnImageButton(a, 901, wxBitmap(wxImage(12, 12)));
    auto* plain = new wxPanel(a, wxID_ANY, wxPoint(40, 0), wxSize(20, 20));
    showBar(m_bar);
    std::vector<wxWindow*> queuedFor;
    // The client data names the window whose controls are to be repainted. Skip is needed here, as
    // the bar's own handler would otherwise not run.
    m_bar->Bind(vnEVT_BUTTONBAR_REFRESH, [&](wxCommandEvent& event) {
        queuedFor.push_back(static_cast<wxWindow*>(event.GetClientData()));
        event.Skip();
    });
    int paintedPaints = 0, plainPaints = 0;
    painted->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++paintedPaints;
        event.Skip();
    });
    plain->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++plainPaints;
        event.Skip();
    });

    click(buttonOf(m_bar, 1));
    click(buttonOf(m_bar, 0));
    EXPECT_TRUE(queuedFor.empty()); // queued, run from the event loop
    pumpEvents(100);
    // Two page changes give two events, one for each click, and both name the bar as the tree to
    // repaint.
    EXPECT_EQ(queuedFor, (std::vector<wxWindow*>{m_bar, m_bar}));

    // The pass itself: the painted controls of the tree, nothing else.
    auto pass = [&] {
        // The page change has caused paints of its own, so both counters start again before the
        // pass is measured.
        paintedPaints = plainPaints = 0;
        wxCommandEvent refresh(vnEVT_BUTTONBAR_REFRESH, -1);
        refresh.SetClientData(m_bar);
        // The event is copied into the queue, so the local one may go out of scope before the loop
        // handles it.
        m_bar->GetEventHandler()->AddPendingEvent(refresh);
        pumpEvents(100);
    };
    pass();
    // A lower limit, because the window system may add a paint of its own. The plain panel's count
    // must be exactly zero.
    EXPECT_GE(paintedPaints, 1);
    EXPECT_EQ(plainPaints, 0);
    // The HUD program's pass does nothing.
    vnSetHudControls(true);
    pass();
    EXPECT_EQ(paintedPaints, 0);
}

TEST_F(GuiButtonBar, PagesAndBarsThatGoAwayLeaveNothingBehind)
{
    buildNested();
    showBar(m_bar);

    // A mirror that is destroyed first.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "mirror", wxPoint(900, 40), wxSize(300, 200));
    auto* mirror = new vnButtonBar(frame, 800, "BBAR-Mirror");
    addPage(mirror, "A");
    addPage(mirror, "B");
    m_bar->mirror(mirror);
    frame->Destroy();
    pumpEvents(20);
    // The selection would be passed on to the mirror, so the link has to be gone by now.
    click(buttonOf(m_bar, 1));
    EXPECT_EQ(m_log.seen, (std::vector<std::string>{signalText(500, "B")}));

    // The active host page goes, with its sub-bar and that bar's buttons.
    vnButtonBar::Buttons* singleButtons = m_single->getButtons();
    m_b->Destroy();
    pumpEvents(20);
    ASSERT_EQ(m_bar->getPageCount(), 2);
    EXPECT_EQ(m_bar->getPage(1).title, "C");
    // No other page is selected in place of the one that went. "C" has moved up from index 2 to 1
    // without becoming active.
    EXPECT_EQ(m_bar->getActiveIndex(), -1);
    EXPECT_EQ(m_bar->getButtons()->getCount(), 2);
    EXPECT_TRUE(buttonOf(m_bar, 1)->m_last);
    const wxWindowList& children = m_bar->GetChildren();
    // The sub-bar's buttons were children of the outer bar, not of the page, so destroying the
    // page does not remove them by itself; the sub-bar has to do it.
    EXPECT_EQ(std::find(children.begin(), children.end(), singleButtons), children.end());
    click(buttonOf(m_bar, 1));
    EXPECT_TRUE(m_c->IsShown());
    EXPECT_EQ(m_bar->getActivePageTitle(), "C");

    // A sub-page that goes while it is shown.
    EXPECT_TRUE(m_bar->selectPage(m_x));
    // As a window this page is a child of the top-level bar, while the list it must vanish from
    // belongs to the sub-bar.
    m_x->Destroy();
    pumpEvents(20);
    ASSERT_EQ(m_inner->getPageCount(), 1);
    EXPECT_TRUE(buttonOf(m_inner, 0)->m_first);
    EXPECT_TRUE(m_bar->selectPage(m_y));
    EXPECT_TRUE(m_y->IsShown());
    m_bar->saveSettings();
    EXPECT_EQ(GuiOptions::getString("BBAR-Test-A", "ActivePage", ""), "Y");

    // The whole window with bars inside bars.
    m_frame->Destroy();
    pumpEvents(20);
    // TearDown destroys m_frame, so it needs a live frame in place of the one destroyed here.
    m_frame = new wxFrame(nullptr, wxID_ANY, "after");
}

TEST_F(GuiButtonBar, AnEmptyBarIsLegalEverywhere)
{
    showBar(m_bar);
    m_bar->loadSettings();
    m_bar->saveSettings();
    m_frame->SetSize(wxSize(300, 200));
    pumpEvents(30);
    EXPECT_EQ(m_bar->getActiveIndex(), -1);
    EXPECT_EQ(m_bar->getActivePageTitle(), "");
    EXPECT_EQ(m_bar->getActiveButtonName(), "");
    EXPECT_FALSE(m_bar->selectPageByTitle("Any", true));
    EXPECT_FALSE(m_bar->enablePageByTitle("Any", false));
    // The default comes back, so saving an empty bar stores no title at all, not even an empty
    // one.
    EXPECT_EQ(GuiOptions::getString("BBAR-Test", "ActivePage", "<none>"), "<none>");
}

// ---- The toggle button --------------------------------------------------------------

class GuiButtonBarButton : public ControlFrameFixture
{
protected:
    GuiButtonBarButton()
        : ControlFrameFixture(
              {.title = "buttons", .at = {1100, 400}, .size = {400, 200}, .appFromSource = false, .settleMs = 30})
    {
    }

    // The button is shown at once and counts its clicks in m_clicks. Each click also checks that
    // the event names this button as its sender.
    vnButtonBarButton* make(const wxString& label, const wxBitmap& icon = wxNullBitmap)
    {
        auto* button = new vnButtonBarButton(m_panel, wxID_ANY, label, icon);
        button->Bind(wxEVT_BUTTON, [this, button](wxCommandEvent& event) {
            EXPECT_EQ(event.GetEventObject(), button);
            ++m_clicks;
        });
        return button;
    }

    int m_clicks = 0;
};

TEST_F(GuiButtonBarButton, SizeComesFromTheLabelAndIcon)
{
    int tw = 0, th = 0;
    // An empty text has no width but still gives the line height, from which the button's height
    // is worked out.
    m_panel->GetTextExtent("", &tw, &th);
    vnButtonBarButton* empty = make("");
    // The content counts as at least 26 pixels wide, and 14 are added for the sides: 26 + 14 = 40.
    EXPECT_EQ(empty->GetSize(), wxSize(40, th + 8));
    EXPECT_EQ(empty->GetMinSize(), wxSize(40, th + 8));
    EXPECT_TRUE(empty->IsShown());
    EXPECT_STREQ(empty->GetClassInfo()->GetClassName(), L"vnButtonBarButton");

    const wxString label = "Tournament Results";
    m_panel->GetTextExtent(label, &tw, &th);
    EXPECT_EQ(make(label)->GetSize(), wxSize(tw + 14, th + 8));
    const wxBitmap icon(wxImage(16, 16));
    // The icon adds its 16 pixels and a gap of 7. A label 120 wide gives 120 + 16 + 7 + 14 = 157.
    EXPECT_EQ(make(label, icon)->GetSize(), wxSize(tw + 16 + 7 + 14, th + 8));
    EXPECT_EQ(make("", icon)->GetSize().GetWidth(), 16 + 7 + 14 + 14 - 11); // max(23, 26) + 14
}

TEST_F(GuiButtonBarButton, ClicksFlipTheSelectionAndReleasesOutsideDoNothing)
{
    vnButtonBarButton* button = make("Hands");
    const wxPoint inside(10, 5);
    mouse(button, wxEVT_LEFT_DOWN, inside);
    EXPECT_TRUE(button->isPressed());
    mouse(button, wxEVT_LEFT_UP, inside);
    // The click comes with the release, not the press, and by then the selection has flipped and
    // the mouse capture is gone.
    EXPECT_EQ(m_clicks, 1);
    EXPECT_TRUE(button->m_selected);
    EXPECT_FALSE(button->HasCapture());

    // Dragged out and released outside: nothing.
    mouse(button, wxEVT_LEFT_DOWN, inside);
    mouse(button, wxEVT_MOTION, wxPoint(-30, 5));
    mouse(button, wxEVT_LEFT_UP, wxPoint(-30, 5));
    // Moving outside is enough to cancel: the release sends no event and leaves the selection as
    // it was.
    EXPECT_EQ(m_clicks, 1);
    EXPECT_TRUE(button->m_selected);
    EXPECT_FALSE(button->isPressed());
    // Dragged out and back in before the release: a click.
    mouse(button, wxEVT_LEFT_DOWN, inside);
    mouse(button, wxEVT_MOTION, wxPoint(-30, 5));
    mouse(button, wxEVT_MOTION, inside);
    mouse(button, wxEVT_LEFT_UP, inside);
    EXPECT_EQ(m_clicks, 2);
    EXPECT_FALSE(button->m_selected);
    // Capture lost: the release is no click.
    mouse(button, wxEVT_LEFT_DOWN, inside);
    // The event made by hand does not end the capture, so it is released first to match what a
    // real loss leaves behind.
    button->ReleaseMouse();
    wxMouseCaptureLostEvent lost(button->GetId());
    button->HandleWindowEvent(lost);
    mouse(button, wxEVT_LEFT_UP, inside);
    EXPECT_EQ(m_clicks, 2);
}

TEST_F(GuiButtonBarButton, TheEnabledLookAndItsRepaintAtIdleTime)
{
    vnButtonBarButton* button = make("Stats");
    pumpEvents(50);
    EXPECT_TRUE(button->enabledLook());
    EXPECT_TRUE(button->paintedEnabled());

    struct Case
    {
        // The rows follow one rule: the look is enabled when the parent is enabled and the button
        // is either enabled or selected. The second row is the active page's disabled button.
        bool enabled, selected, parentEnabled, look;
    };
    const Case cases[] = {
        {true, false, true, true},   {false, true, true, true},    {false, false, true, false},
        {true, true, false, false},  {false, true, false, false},
    };
    for (const Case& c : cases)
    {
        button->Enable(c.enabled);
        button->m_selected = c.selected;
        m_panel->Enable(c.parentEnabled);
        EXPECT_EQ(button->enabledLook(), c.look) << c.enabled << c.selected << c.parentEnabled;
        // enabledLook answers at once, while paintedEnabled reports the last painting, which
        // catches up after the loop has been idle.
        pumpEvents(60);
        EXPECT_EQ(button->paintedEnabled(), c.look) << c.enabled << c.selected << c.parentEnabled;
    }
    m_panel->Enable();
    // The panel and the button are both enabled here, so the disabled frame alone decides: windows
    // further up count too.
    m_frame->Disable();
    button->Enable();
    EXPECT_FALSE(button->enabledLook());
    m_frame->Enable();
}

TEST_F(GuiButtonBarButton, PaintsRoundedOuterEndsAndSeparators)
{
    // A lone button, and a row of two.
    vnButtonBarButton* lone = make("Lone");
    lone->Move(10, 10);
    vnButtonBarButton* left = make("Left");
    vnButtonBarButton* right = make("Right");
    // A new button is first and last at once. Clearing the flag on the inner side of each makes
    // the two look like one row.
    left->m_last = false;
    right->m_first = false;
    left->Move(10, 60);
    // Placed directly against the left button without a gap, as in a real row.
    right->Move(10 + left->GetSize().GetWidth(), 60);
    // The flags are plain fields that were set by hand, so a repaint is asked for before the
    // pixels are read.
    m_panel->Refresh();
    pumpEvents(100);

    const std::string face = rgb(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    const std::string text = rgb(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const std::string light = rgb(window);
    // 80 percent of each channel, cut to a whole number: 255 becomes 204.
    const std::string dark = rgb(static_cast<int>(window.Red() * 0.8), static_cast<int>(window.Green() * 0.8),
                                 static_cast<int>(window.Blue() * 0.8));
    const int w = lone->GetSize().GetWidth();
    const int h = lone->GetSize().GetHeight();
    // Rounded corners: the face shows outside the outline.
    EXPECT_EQ(shownAt(lone, wxPoint(0, 0)), face);
    EXPECT_EQ(shownAt(lone, wxPoint(1, 0)), face);
    // The outline of the top row begins in the third column. The bottom right corner mirrors it,
    // with the outline ending at w - 3.
    EXPECT_EQ(shownAt(lone, wxPoint(2, 0)), text);
    EXPECT_EQ(shownAt(lone, wxPoint(w - 1, h - 1)), face);
    EXPECT_EQ(shownAt(lone, wxPoint(w - 3, h - 1)), text);
    EXPECT_EQ(shownAt(lone, wxPoint(0, h / 2)), text);
    EXPECT_EQ(shownAt(lone, wxPoint(w - 1, h / 2)), text);
    EXPECT_EQ(shownAt(lone, wxPoint(3, 3)), light); // the gradient starts on row 8
    // Inner edges: square, with a dark line then a light line between the two.
    EXPECT_EQ(shownAt(left, wxPoint(left->GetSize().GetWidth() - 1, 0)), text);
    // The separator is two pixels wide and split between the buttons: the left one paints the dark
    // column, the right one the light column.
    EXPECT_EQ(shownAt(left, wxPoint(left->GetSize().GetWidth() - 1, 4)), dark);
    EXPECT_EQ(shownAt(right, wxPoint(0, 4)), light);

    // Selected: flat in the dark shade.
    lone->m_selected = true;
    lone->Refresh();
    EXPECT_EQ(shownAt(lone, wxPoint(3, 3)), dark);
    // The same shade near the top and near the bottom shows that no gradient is painted while the
    // button is selected.
    EXPECT_EQ(shownAt(lone, wxPoint(3, h - 3)), dark);
}
