// The HTML tooltip on screen: which texts it wraps into its page, the clicks that close
// a one-shot tooltip, the delayed showing of a persistent one, and its place on a display.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "Gui/Controls/vnHtmlToolTip.h"
#include "Gui/Controls/vnHtmlWindow.h"
#include "ScreenPixel.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"

// The tests put real tooltips on the screen and check their size, colour, place and closing. tip()
// creates one as a child of the fixture's frame and lets it appear, and content() finds the HTML
// window inside it. Clicks are sent as events to the tooltip itself, while trigger() is tested
// with the real pointer and with the delay timer fired by hand. Closing and showing take effect
// through the event loop, so the checks follow a pump.
class GuiHtmlToolTip : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        m_frame = new wxFrame(nullptr, wxID_ANY, "tooltip owner", wxPoint(40, 40), wxSize(400, 300));
        m_frame->Show();
        pumpEvents(100);
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp was skipped, and m_frame is null then.
        if (IsSkipped())
            return;
        m_frame->Destroy();
        pumpEvents(50);
    }

    // The width is always 200, so height is what varies with the text. A one-shot tooltip may
    // delete itself on a click, so tests that click hold the result in a wxWeakRef.
    vnHtmlToolTip* tip(const wxString& text, bool oneShot, const wxPoint& at = wxPoint(100, 100))
    {
        auto* made = new vnHtmlToolTip(m_frame, text, at, 200, oneShot);
        pumpEvents(100);
        return made;
    }
    static vnHtmlWindow* content(vnHtmlToolTip* tooltip)
    {
        return dynamic_cast<vnHtmlWindow*>(tooltip->FindWindow(vnHtmlToolTip::HTML_ID));
    }
    // Moves the pointer to a point of the owner's client area.
    void pointAt(const wxPoint& client)
    {
        // This moves the real pointer, in screen coordinates; the pump lets the move arrive before
        // anyone asks for the position.
        wxUIActionSimulator().MouseMove(m_frame->ClientToScreen(client));
        pumpEvents(100);
    }

    TestSupport::LoggedUserFolder m_user;
    wxFrame* m_frame = nullptr;
};

TEST_F(GuiHtmlToolTip, TextsNotStartingWithLowerCaseHtmlAreWrappedWithTheirLineBreaks)
{
    // The page's "<br>" makes three lines of three; a page of its own keeps its one line.
    struct Case
    {
        const char* text;
        int lines;
    };
    // A one-line text must come first, because its height becomes the reference for the other
    // rows. With a three-line row first, oneLine would still be 0 and nearly any height would
    // pass.
    const Case cases[] = {
        {"one", 1},
        {"one\ntwo\nthree", 3},
        {"<HTML>one\ntwo\nthree</HTML>", 3},
        {"<html>one\ntwo\nthree</html>", 1},
    };
    int oneLine = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        vnHtmlToolTip* tooltip = tip(c.text, true);
        vnHtmlWindow* child = content(tooltip);
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->ToText().StartsWith("one"));
        const int height = tooltip->GetSize().GetHeight();
        EXPECT_EQ(tooltip->GetSize().GetWidth(), 200);
        if (c.lines == 1 && oneLine == 0)
            oneLine = height;
        // One-line rows may differ by 4 pixels, while three lines must add more than 10, so the
        // two results cannot be confused.
        if (c.lines == 1)
            EXPECT_NEAR(height, oneLine, 4);
        else
            EXPECT_GT(height, oneLine + 10) << "three lines";
        tooltip->Destroy();
        pumpEvents(50);
    }
}

TEST_F(GuiHtmlToolTip, TheWrappedPageShowsTheTooltipColour)
{
    const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
    vnHtmlToolTip* tooltip = tip("<HTML>shouted</HTML>", true);
    // The point lies near the corner, where the page's background shows and not a letter.
    EXPECT_EQ(ScreenPixel::shownAt(content(tooltip), wxPoint(3, 3)), ScreenPixel::rgb(background));
    tooltip->Destroy();
}

TEST_F(GuiHtmlToolTip, AOneShotTooltipClosesOnTheFirstClickUnlessItHoldsALink)
{
    struct Case
    {
        const char* text;
        bool right;
        bool closes;
    };
    const Case cases[] = {
        {"Plain help text", false, true},
        {"Plain help text", true, true},
        {"See <a href='https://www.example.com/'>the guide</a>", false, false},
        {"See <a href='https://www.example.com/'>the guide</a>", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.text << (c.right ? " right" : " left"));
        // The weak reference turns null when the window is deleted, which is how the test sees
        // that a tooltip has closed; a plain pointer would dangle.
        wxWeakRef<vnHtmlToolTip> tooltip(tip(c.text, true));
        ASSERT_TRUE(tooltip->IsShown());
        EXPECT_EQ(content(tooltip)->IsEnabled(), !c.closes) << "only a text with a link takes clicks";

        wxMouseEvent click(c.right ? wxEVT_RIGHT_DOWN : wxEVT_LEFT_DOWN);
        click.SetPosition(wxPoint(5, 5));
        click.SetEventObject(tooltip.get());
        // The click goes to the tooltip and not to its content, so a text with a link stays open
        // by the tooltip's own decision.
        tooltip->GetEventHandler()->ProcessEvent(click);
        pumpEvents(100);
        EXPECT_EQ(tooltip.get() == nullptr, c.closes);
        // Only tooltips with a link get here; the others have already gone.
        if (tooltip)
        {
            EXPECT_TRUE(tooltip->IsShown());
            tooltip->Destroy();
            pumpEvents(50);
        }
    }
}

TEST_F(GuiHtmlToolTip, ThePopupsLeftClickHookClosesItAsTheClickDoes)
{
    wxWeakRef<vnHtmlToolTip> plain(tip("Plain help text", true));
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(wxPoint(5, 5));
    EXPECT_TRUE(plain->ProcessLeftDown(click));
    pumpEvents(100);
    EXPECT_EQ(plain.get(), nullptr);

    wxWeakRef<vnHtmlToolTip> linked(tip("See <a href='https://www.example.com/'>the guide</a>", true));
    EXPECT_FALSE(linked->ProcessLeftDown(click)) << "the link handling goes on";
    pumpEvents(100);
    ASSERT_NE(linked.get(), nullptr);
    linked->Destroy();
}

TEST_F(GuiHtmlToolTip, TriggerShowsAPersistentTooltipOnlyWhileThePointerStaysInTheRectangle)
{
    vnHtmlToolTip* tooltip = tip("Hot spot", false);
    // tip() returns a tooltip that is already shown, and trigger does nothing in that state, so it
    // is hidden first.
    tooltip->Hide();
    wxTimer* delay = tooltip->getDelayTimer();
    // In the owner's client area this covers x from 20 to 119 and y from 20 to 99: (60, 60) is
    // inside, (300, 200) outside.
    const wxRect spot(20, 20, 100, 80);

    // The pointer still rests on the spot when the delay is over.
    pointAt(wxPoint(60, 60));
    tooltip->trigger(spot);
    ASSERT_TRUE(delay->IsRunning());
    EXPECT_EQ(delay->GetInterval(), 500);
    EXPECT_TRUE(delay->IsOneShot());
    // Calling Notify ends the delay at once, without waiting 500 ms. The handler must also stop
    // the timer, as the call by itself leaves it running.
    delay->Notify();
    EXPECT_TRUE(tooltip->IsShown());
    EXPECT_FALSE(delay->IsRunning());

    // While shown, trigger does nothing.
    tooltip->trigger(spot);
    EXPECT_FALSE(delay->IsRunning());

    // The pointer has left the spot within the delay.
    tooltip->Hide();
    tooltip->trigger(spot);
    pointAt(wxPoint(300, 200));
    delay->Notify();
    EXPECT_FALSE(tooltip->IsShown());
    EXPECT_FALSE(delay->IsRunning());

    // While a delay runs, a second trigger keeps the first rectangle.
    tooltip->trigger(wxRect(200, 150, 10, 10));
    // The pointer is still at (300, 200). The first rectangle ends at (209, 159) and misses it;
    // this one reaches (349, 249) and holds it, so the tooltip would appear if the second call had
    // replaced the first.
    tooltip->trigger(wxRect(250, 150, 100, 100));
    delay->Notify();
    EXPECT_FALSE(tooltip->IsShown()) << "the pointer is in the second rectangle only";
    tooltip->Destroy();
}

TEST_F(GuiHtmlToolTip, APositionOffEveryDisplayIsMovedOntoOne)
{
    const wxRect screen = wxDisplay(0u).GetGeometry();
    // The first place is on the display but too close to the corner: if it is 1920 wide from 0, x
    // is 1899, which leaves 21 columns for a tooltip of 200. The other two lie outside, to the
    // upper left and to the right.
    const wxPoint wanted[] = {wxPoint(screen.GetRight() - 20, screen.GetBottom() - 5), wxPoint(-300, -300),
                              wxPoint(screen.GetRight() + 500, 100)};
    for (const wxPoint& at : wanted)
    {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        vnHtmlToolTip* tooltip = tip("Somewhere near the edge", true, at);
        // The whole rectangle must fit, not just its corner.
        EXPECT_TRUE(screen.Contains(tooltip->GetScreenRect())) << tooltip->GetScreenRect().x << ","
                                                               << tooltip->GetScreenRect().y;
        tooltip->Destroy();
        pumpEvents(50);
    }
    // A place well inside the display is kept.
    vnHtmlToolTip* kept = tip("In the middle", true, wxPoint(300, 250));
    // The position is given in screen coordinates, not relative to the owner at (40, 40), so it
    // must come back unchanged.
    EXPECT_EQ(kept->GetScreenPosition(), wxPoint(300, 250));
    kept->Destroy();
}
