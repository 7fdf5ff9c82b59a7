// The resizer: percentages that wait for a real size, how the sash follows size changes,
// the drag limits (events and the window system's own input) and the non-adjustable sash.
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include "Core/Signals.h"
#include "Gui/Controls/vnResizer.h"
#include "Support/GuiFixture.h"

namespace
{
// Receives sashMoved in the drag test and keeps each reported position in order, so a missing,
// repeated or unclamped report shows up in the comparison.
struct MoveLog
{
    std::vector<int> positions;
    void moved(int position) { positions.push_back(position); }
};

// Runs a hand-made event through the window's handlers before returning, so no real pointer or
// event loop is involved. The position is in the window's own client coordinates. Only a press
// carries m_leftDown, so motion sent from here reports the left button as up.
void mouse(wxWindow* window, wxEventType type, const wxPoint& at)
{
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.m_leftDown = type == wxEVT_LEFT_DOWN;
    event.SetEventObject(window);
    window->HandleWindowEvent(event);
}
}

class GuiResizer : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here.
        // m_frame then stays null, which is why TearDown tests it.
        if (IsSkipped())
            return;
        m_frame = new wxFrame(nullptr, wxID_ANY, "Resizer", wxPoint(20, 20), wxSize(1300, 800));
        m_frame->Show();
        pumpEvents(50);
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        // Destroying a top-level window only queues its deletion; pumping lets it happen before
        // the next test starts.
        pumpEvents(20);
    }

    // The frame owns the resizer, and the resizer its panels. Each call overwrites m_one and
    // m_two, so they refer to the latest resizer only, and checks on an earlier one's panels must
    // come before the next call.
    vnResizer* make(int orientation, unsigned flags = 0)
    {
        auto* resizer = new vnResizer(m_frame, wxID_ANY, orientation, flags);
        m_one = new wxPanel(resizer);
        m_two = new wxPanel(resizer);
        resizer->setWindow1(m_one);
        resizer->setWindow2(m_two);
        return resizer;
    }
    // A size change as the toolkit reports it.
    static void resize(vnResizer* resizer, int width, int height)
    {
        resizer->SetSize(width, height);
        // Sent by hand so that the resizer's size handler has run by the time this returns,
        // whenever the platform delivers its own event.
        wxSizeEvent event(wxSize(width, height), resizer->GetId());
        event.SetEventObject(resizer);
        resizer->HandleWindowEvent(event);
    }

    wxFrame* m_frame = nullptr;
    wxPanel* m_one = nullptr;
    wxPanel* m_two = nullptr;
};

TEST_F(GuiResizer, APercentageWaitsUntilTheSizeReaches50PixelsBothWays)
{
    vnResizer* resizer = make(wxHORIZONTAL);
    resizer->setSashPosPercent(40);
    EXPECT_EQ(resizer->getPendingPercent(), 40);
    // Below 50 in either direction the event is ignored entirely.
    resize(resizer, 30, 300);
    // One side is long enough here, but a height of 49 still holds the percentage back.
    resize(resizer, 600, 49);
    EXPECT_EQ(resizer->getPendingPercent(), 40);
    EXPECT_EQ(resizer->getSashPos(), 0);
    EXPECT_EQ(resizer->lastSize, wxSize(0, 0));
    // setSashPos meanwhile does not cancel it: the percentage wins at the next layout.
    resizer->setSashPos(77);
    resize(resizer, 603, 300);
    EXPECT_EQ(resizer->getPendingPercent(), 0);
    EXPECT_EQ(resizer->getSashPos(), 241); // 0.4 x 603, truncated
    EXPECT_EQ(m_one->GetRect(), wxRect(0, 0, 241, 300));
    EXPECT_EQ(resizer->getSash()->GetRect(), wxRect(241, 0, 5, 300));
    // The sash takes 5 pixels, so the second window starts at 241 + 5 = 246 and gets the remaining
    // 357.
    EXPECT_EQ(m_two->GetRect(), wxRect(246, 0, 603 - 246, 300));

    vnResizer* stacked = make(wxVERTICAL);
    stacked->lastSize = wxSize(400, 500); // preset: applied at once
    stacked->SetSize(400, 500);
    stacked->setSashPosPercent(25);
    EXPECT_EQ(stacked->getPendingPercent(), 0);
    // 25% of the height 500 is 125; with the 5 pixel sash the second window starts at 130 and
    // keeps 370.
    EXPECT_EQ(stacked->getSashPos(), 125);
    EXPECT_EQ(m_two->GetRect(), wxRect(0, 130, 400, 370));
}

TEST_F(GuiResizer, TheSashFollowsSizeChangesOrScalesWithThem)
{
    vnResizer* flexible = make(wxHORIZONTAL);
    // The first size gives later changes something to be measured against: going from 1000 to 1100
    // adds 100, moving the sash from 300 to 400.
    resize(flexible, 1000, 400);
    flexible->setSashPos(300);
    resize(flexible, 1100, 400);
    EXPECT_EQ(flexible->getSashPos(), 400);
    // 600 pixels less would put the sash at -200, so the lower bound of 10 applies.
    resize(flexible, 500, 400);
    EXPECT_EQ(flexible->getSashPos(), 10); // never below 10
    // Untracked sizes leave the sash alone.
    flexible->trackSize = false;
    resize(flexible, 900, 400);
    EXPECT_EQ(flexible->getSashPos(), 10);

    vnResizer* scaling = make(wxHORIZONTAL);
    // With false the sash keeps its share of the size instead of moving by the difference: 300 of
    // 1000 becomes 150 of 500.
    scaling->setWindow1(m_one, false);
    resize(scaling, 1000, 400);
    scaling->setSashPos(300);
    resize(scaling, 500, 400);
    EXPECT_EQ(scaling->getSashPos(), 150);

    vnResizer* stacked = make(wxVERTICAL);
    resize(stacked, 400, 600);
    stacked->setSashPos(100);
    resize(stacked, 900, 650); // only the height counts
    EXPECT_EQ(stacked->getSashPos(), 150);
}

TEST_F(GuiResizer, DraggingClampsTheSashAndReportsEveryStep)
{
    struct Case
    {
        int width;
        int pointer;
        int sash;
    };
    // Dragging keeps 200 pixels free at either end, so at width 1000 the range is 200 to 800. At
    // width 300 the limits cross (200 and 100) and only one is applied: 150 is below 200 and
    // becomes 200, while 250 is not, but exceeds 100 and becomes 100.
    const Case cases[] = {{1000, 100, 200}, {1000, 950, 800}, {1000, 480, 480}, {300, 250, 100}, {300, 150, 200}};
    for (const Case& c : cases)
    {
        vnResizer* resizer = make(wxHORIZONTAL);
        resize(resizer, c.width, 300);
        // 50 differs from each expected result, so a drag that did nothing would fail the check.
        resizer->setSashPos(50);
        // Declared before slots and so destroyed after it: the log outlives the container holding
        // the slot that points to it.
        MoveLog log;
        SlotContainer slots;
        slots.addSlot(resizer->sashMoved.connect(
            new Slot_1_MemFunc<MoveLog, int>(&resizer->sashMoved, &log, &MoveLog::moved)));
        vnResizerSash* sash = resizer->getSash();
        mouse(sash, wxEVT_LEFT_DOWN, wxPoint(2, 10));
        EXPECT_TRUE(sash->isDragging());
        // The pointer in the sash's coordinates, c.pointer across the resizer.
        const wxPoint at = sash->ScreenToClient(resizer->ClientToScreen(wxPoint(c.pointer, 10)));
        mouse(sash, wxEVT_MOTION, at);
        EXPECT_EQ(resizer->getSashPos(), c.sash) << c.width << " / " << c.pointer;
        // Exactly one entry: the press reports nothing, and the single motion reports the clamped
        // position, not the pointer's.
        EXPECT_EQ(log.positions, std::vector<int>{c.sash});
        mouse(sash, wxEVT_LEFT_UP, at);
        EXPECT_FALSE(sash->isDragging());
        // Motion after the release must change nothing. At width 1000 the middle is 500, which
        // matches none of the expected positions, so a drag still running would show.
        mouse(sash, wxEVT_MOTION, sash->ScreenToClient(resizer->ClientToScreen(wxPoint(c.width / 2, 10))));
        EXPECT_EQ(resizer->getSashPos(), c.sash);
        resizer->Destroy();
    }
}

TEST_F(GuiResizer, ARealDragOfTheSashStopsAtTheMargin)
{
    vnResizer* resizer = make(wxHORIZONTAL);
    resizer->SetPosition(wxPoint(0, 0));
    resize(resizer, 1000, 300);
    resizer->setSashPos(400);
    m_frame->Raise();
    pumpEvents(100);
    wxUIActionSimulator sim;
    // The sash covers x 400 to 404, so 402 lands inside it.
    const wxPoint start = resizer->ClientToScreen(wxPoint(402, 150));
    sim.MouseMove(start);
    pumpEvents(50);
    sim.MouseDown();
    pumpEvents(50);
    // Moves from 380 down to 60 in steps of 40, well past the margin at 200. Pumping after each
    // step lets the window handle that move before the next is made.
    for (int x = 380; x >= 60; x -= 40)
    {
        sim.MouseMove(resizer->ClientToScreen(wxPoint(x, 150)));
        pumpEvents(20);
    }
    sim.MouseUp();
    // The simulated release arrives through the event queue, so wait for its effect, for at most a
    // second.
    pumpUntil([&] { return !resizer->getSash()->isDragging(); }, 1000);
    EXPECT_EQ(resizer->getSashPos(), 200);
    EXPECT_EQ(m_two->GetPosition().x, 205);
}

TEST_F(GuiResizer, ANonAdjustableSashIgnoresPresses)
{
    vnResizer* resizer = make(wxHORIZONTAL);
    resize(resizer, 1000, 300);
    resizer->setSashPos(400);
    resizer->allowAdjust(false);
    vnResizerSash* sash = resizer->getSash();
    mouse(sash, wxEVT_LEFT_DOWN, wxPoint(2, 10));
    EXPECT_FALSE(sash->isDragging());
    // Without an accepted press, motion must leave the sash at 400.
    mouse(sash, wxEVT_MOTION, wxPoint(300, 10));
    EXPECT_EQ(resizer->getSashPos(), 400);
    // The same press works once adjusting is allowed again, which shows that the setting, not the
    // event, blocked it.
    resizer->allowAdjust(true);
    mouse(sash, wxEVT_LEFT_DOWN, wxPoint(2, 10));
    EXPECT_TRUE(sash->isDragging());
    // Losing the capture ends the drag as the release does (the toolkit has let go of
    // the capture by the time it says so).
    ASSERT_TRUE(sash->HasCapture());
    // wxWidgets asserts when a window releases a capture it does not hold, hence the fatal check
    // above. Releasing does not itself send a capture-lost event, so one is sent by hand.
    sash->ReleaseMouse();
    wxMouseCaptureLostEvent lost(sash->GetId());
    sash->HandleWindowEvent(lost);
    EXPECT_FALSE(sash->isDragging());
}

TEST_F(GuiResizer, DeferredLayoutWaitsForTheQueuedEvent)
{
    vnResizer* resizer = make(wxHORIZONTAL, vnResizer::DEFERRED_LAYOUT | vnResizer::FIX_MIN_SIZE);
    resizer->setSashPosPercent(50);
    resize(resizer, 800, 300);
    // 800 x 300 is large enough to apply the percentage, yet it is still pending: with
    // DEFERRED_LAYOUT the size event only queues the layout, which runs while events are pumped
    // and puts the sash at half of 800.
    EXPECT_EQ(resizer->getPendingPercent(), 50);
    pumpEvents(50);
    EXPECT_EQ(resizer->getSashPos(), 400);
    EXPECT_EQ(m_one->GetSize(), wxSize(400, 300));
    // FIX_MIN_SIZE also makes the size given by the layout the window's minimum size.
    EXPECT_EQ(m_one->GetMinSize(), wxSize(400, 300));
}
