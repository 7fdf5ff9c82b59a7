// The windowless control base, the clickable panel, the Yes/No switch and the colour
// swatch: capture and focus through a shared host, clicks as the user makes them, what
// owners are told and what is painted.
#include <vector>

#include <gtest/gtest.h>
#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "ControlFrameFixture.h"
#include "Gui/Controls/vnBoolSwitch.h"
#include "Gui/Controls/vnClickableBase.h"
#include "Gui/Controls/vnColorBox.h"
#include "Gui/Controls/vnWindowlessCtrl.h"
#include "ScreenPixel.h"

using ControlFrame::mouse;
using ScreenPixel::rgb;
using ScreenPixel::shownAt;

namespace
{
// The smallest control that can be built: the constructors are inherited and draw does nothing, so
// geometry, focus flag and capture are tested without any painting.
struct Item : vnWindowlessCtrl
{
    using vnWindowlessCtrl::vnWindowlessCtrl;
    void draw(wxDC&) override {}
};

// Records what the base does to a derived panel. The tests set the counters back to zero between
// phases, so that an expectation sees just its own phase.
struct CountingPanel : vnClickableBase
{
    CountingPanel(wxWindow* parent, bool repaint)
        : vnClickableBase(parent, wxID_ANY, true, 0, repaint)
    {
        // A bound handler runs before those of an event table, and this one does not skip the
        // event, so the count is taken here. The wxPaintDC must be created even though nothing is
        // drawn: without it some platforms keep the area marked as unpainted and send paint events
        // without end.
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            ++paints;
        });
    }
    void clicked() override
    {
        ++clicks;
        // The order of release and click can be told only from inside the callback; afterwards the
        // capture is gone in either case.
        capturedDuringClick = HasCapture();
    }
    int clicks = 0;
    int paints = 0;
    // Starts true and is assigned only in clicked(), so false proves that a click ran and found
    // the capture already released.
    bool capturedDuringClick = true;
};

// Receiver for the controls' signals. A slot holds the address of the recorder, so it must stay
// where it is once connected. The slots member is declared last and is therefore destroyed first,
// while both vectors still exist.
struct Recorder
{
    std::vector<bool> values;
    std::vector<wxColour> colours;
    SlotContainer slots;
    void changed(bool value) { values.push_back(value); }
    void colour(const wxColour& c) { colours.push_back(c); }
};
}

class GuiPaintedControls : public ControlFrameFixture
{
protected:
    GuiPaintedControls()
        : ControlFrameFixture(
              {.title = "painted controls", .at = {40, 40}, .size = {400, 300}, .appFromSource = false})
    {
    }
    // The hook is set for the whole class, and the lambdas given to it refer to local variables of
    // a test. It is cleared before the frame closes so that no later call can reach variables that
    // are gone.
    void beforeClose() override { vnColorBox::setColourDialogHook({}); }
};

// Capture is held by the host window, while a windowless control keeps just a flag. HasCapture
// answers true when both agree, and the steps below separate the two by letting one control
// release what another still has flagged.
TEST_F(GuiPaintedControls, WindowlessControlsShareTheirHostsCapture)
{
    // Without a host only the flags change.
    Item lonely(nullptr);
    EXPECT_FALSE(lonely.GetFont().IsOk());
    lonely.CaptureMouse();
    // The flag was set by the line before, but there is no host to hold the capture, so the answer
    // stays false.
    EXPECT_FALSE(lonely.HasCapture());
    lonely.SetFocus();
    EXPECT_TRUE(lonely.HasFocusFlag());
    // Nothing is expected afterwards: the call merely has to return although there is no host to
    // pass it to.
    lonely.ReleaseMouse();

    auto* host = new wxPanel(m_panel, wxID_ANY, wxPoint(0, 0), wxSize(200, 100));
    host->SetBackgroundColour(wxColour(10, 20, 30));
    // Both live on the stack and go at the end of the test, before the host, which m_panel owns
    // and deletes.
    Item first(host), second(host);
    EXPECT_EQ(first.GetBackgroundColour(), wxColour(10, 20, 30));
    EXPECT_EQ(first.GetFont(), host->GetFont());

    first.CaptureMouse();
    EXPECT_TRUE(host->HasCapture());
    EXPECT_TRUE(first.HasCapture());
    EXPECT_FALSE(second.HasCapture());
    // The second sets its flag; the host already holds the capture, once.
    second.CaptureMouse();
    EXPECT_TRUE(second.HasCapture());
    // Captures are not counted. Both flags are set and the host was captured once, so this single
    // release frees the host although the first control never released.
    second.ReleaseMouse();
    EXPECT_FALSE(host->HasCapture());
    EXPECT_FALSE(second.HasCapture());
    // The host lost the capture: the first's flag alone does not answer true, and its
    // release only clears the flag.
    EXPECT_FALSE(first.HasCapture());
    // wxWidgets asserts when a window without the capture is told to release it, so this call must
    // not reach the host.
    first.ReleaseMouse();
    EXPECT_FALSE(host->HasCapture());
}

// A control's rectangle comes from its own position and size until a sizer item is attached, and
// from that item afterwards.
TEST_F(GuiPaintedControls, WindowlessControlFollowsItsSizerItemOnceLaidOut)
{
    auto* host = new wxPanel(m_panel, wxID_ANY, wxPoint(0, 0), wxSize(200, 100));
    Item item(host);
    item.SetPosition(wxPoint(5, 6));
    item.SetSize(wxSize(7, 8));
    EXPECT_EQ(item.GetRect(), wxRect(5, 6, 7, 8));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddSpacer(30);
    // This overload adds an empty space 40 wide and 12 high. The sizer owns the item, and the
    // pointer stays valid when other items are inserted.
    wxSizerItem* place = sizer->Add(40, 12);
    host->SetSizer(sizer);
    // From the next layout on, the rectangle 5, 6, 7, 8 set by hand no longer shows.
    item.setLayout(sizer, place);
    host->Layout();
    EXPECT_EQ(item.GetRect(), place->GetRect());
    EXPECT_EQ(item.GetPosition().y, 30);
    // Index 0, width 0, height 10: ten more pixels above the item move it from y 30 to 30 + 10 =
    // 40. The control is not told; it reads the new place from the item after Layout.
    sizer->Insert(0, 0, 10);
    host->Layout();
    EXPECT_EQ(item.GetPosition().y, 40);
    EXPECT_EQ(item.GetSize(), wxSize(40, 12));

    // Dropping the item does not bring back the rectangle set by hand; the control is left with an
    // empty one.
    item.reset();
    EXPECT_EQ(item.GetRect(), wxRect(0, 0, 0, 0));
    EXPECT_EQ(item.getSizerItem(), nullptr);
}

TEST_F(GuiPaintedControls, ClickablePanelCountsOnlyPressesReleasedInside)
{
    auto* panel = new CountingPanel(m_panel, true);
    // With a width of 100, x = 5 and x = 6 lie inside and x = 150 lies outside in the rows below.
    panel->SetSize(100, 50);
    struct Row
    {
        const char* story;
        std::vector<std::pair<wxEventType, wxPoint>> input;
        int clicks;
        // The hover state left after the last event of the row.
        bool hover;
    };
    // The rows run in this order on one panel. The second leaves hover false and the third sends
    // nothing but a release at 5, 5, so its true shows that a release also updates hover from its
    // position.
    const std::vector<Row> rows = {
        {"press and release inside", {{wxEVT_LEFT_DOWN, {5, 5}}, {wxEVT_MOTION, {6, 6}}, {wxEVT_LEFT_UP, {6, 6}}}, 1, true},
        {"drag out before the release",
         {{wxEVT_LEFT_DOWN, {5, 5}}, {wxEVT_MOTION, {150, 6}}, {wxEVT_LEFT_UP, {150, 6}}},
         0,
         false},
        {"release without a press", {{wxEVT_LEFT_UP, {5, 5}}}, 0, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.story);
        panel->clicks = 0;
        for (const auto& [type, at] : row.input)
            mouse(panel, type, at);
        EXPECT_EQ(panel->clicks, row.clicks);
        // A press or a capture left over from one row would spoil the next, so both must be gone
        // whatever the outcome.
        EXPECT_FALSE(panel->isPressed());
        EXPECT_EQ(panel->isHover(), row.hover);
        EXPECT_FALSE(panel->HasCapture());
    }
    // The capture released before clicked() runs.
    panel->clicks = 0;
    mouse(panel, wxEVT_LEFT_DOWN, {5, 5});
    mouse(panel, wxEVT_LEFT_UP, {5, 5});
    EXPECT_FALSE(panel->capturedDuringClick);

    // A capture lost while pressed cancels the click.
    panel->clicks = 0;
    mouse(panel, wxEVT_LEFT_DOWN, {5, 5});
    // An ordinary release sends no capture-lost event. The capture is given up first and the event
    // is then sent by hand, which leaves the panel as if the system had taken the mouse away.
    panel->ReleaseMouse();
    wxMouseCaptureLostEvent lost(panel->GetId());
    panel->HandleWindowEvent(lost);
    // This release lies inside and would count as a click had the lost capture not ended the
    // press.
    mouse(panel, wxEVT_LEFT_UP, {5, 5});
    EXPECT_EQ(panel->clicks, 0);
    // CountingPanel declares no class information of its own, so the name is that of the base.
    EXPECT_STREQ(panel->GetClassInfo()->GetClassName(), L"vnClickableBase");
}

TEST_F(GuiPaintedControls, ClickablePanelWithoutRepaintIsNeverRepaintedByTheBase)
{
    auto* quiet = new CountingPanel(m_panel, false);
    quiet->SetSize(100, 50);
    // Lets the paint events of the newly shown panel pass before the counter is set to zero.
    pumpEvents(100);
    quiet->paints = 0;
    // Enter, press, move, release and leave take the panel through its hover and pressed states.
    // The click must still arrive while no paint follows.
    mouse(quiet, wxEVT_MOTION, {5, 5});
    mouse(quiet, wxEVT_LEFT_DOWN, {5, 5});
    mouse(quiet, wxEVT_MOTION, {6, 5});
    mouse(quiet, wxEVT_LEFT_UP, {6, 5});
    mouse(quiet, wxEVT_LEAVE_WINDOW, {200, 5});
    pumpEvents(100);
    EXPECT_EQ(quiet->paints, 0);
    EXPECT_EQ(quiet->clicks, 1);
}

TEST_F(GuiPaintedControls, SwitchReadsFalseWhenNewAndSetValueIsSilent)
{
    auto* sw = new vnBoolSwitch(m_panel, 77, "   Range   ", "   Value   ");
    Recorder rec;
    // The signal is connected to a member function of the recorder, and the connection is kept in
    // its slots.
    rec.slots.addSlot(
        sw->signalChanged.connect(new Slot_1_MemFunc<Recorder, bool>(&sw->signalChanged, &rec, &Recorder::changed)));
    const auto& options = sw->getButtons()->getOptions();
    ASSERT_EQ(options.size(), 2u);
    EXPECT_FALSE(sw->getValue());
    // Option 0 stands for true and option 1 for false. The selected segment is the disabled one,
    // so a click can only choose the other. IsThisEnabled reads the segment's own state and leaves
    // its parents out.
    EXPECT_TRUE(options[1].button->m_selected);
    EXPECT_FALSE(options[1].button->IsThisEnabled());
    EXPECT_TRUE(options[0].button->IsThisEnabled());
    EXPECT_TRUE(options[0].button->m_first);
    EXPECT_FALSE(options[0].button->m_last);
    EXPECT_TRUE(options[1].button->m_last);

    sw->setValue(true);
    EXPECT_TRUE(sw->getValue());
    EXPECT_TRUE(options[0].button->m_selected);
    EXPECT_FALSE(options[1].button->m_selected);
    EXPECT_TRUE(options[1].button->IsThisEnabled());
    EXPECT_TRUE(rec.values.empty());
    // A label that matches no option leaves the value as it is.
    sw->getButtons()->selectOption("nothing of it");
    EXPECT_TRUE(sw->getValue());
    EXPECT_STREQ(sw->GetClassInfo()->GetClassName(), L"vnBoolSwitch");
    EXPECT_STREQ(sw->getButtons()->GetClassInfo()->GetClassName(), L"vnBoolSwitch::Buttons");
}

TEST_F(GuiPaintedControls, SwitchReportsOneUserClickAndIgnoresADragOut)
{
    auto* sw = new vnBoolSwitch(m_panel, 78, "Yes", "No");
    sw->Move(20, 20);
    Recorder rec;
    rec.slots.addSlot(
        sw->signalChanged.connect(new Slot_1_MemFunc<Recorder, bool>(&sw->signalChanged, &rec, &Recorder::changed)));
    vnBoolSwitchButton* yes = sw->getButtons()->getOptions()[0].button;
    // Narrow labels still give 40-pixel segments.
    EXPECT_EQ(yes->GetSize().x, 40);
    pumpEvents(100);

    // Pressed, dragged out and released: nothing changes.
    mouse(yes, wxEVT_LEFT_DOWN, {5, 5});
    // The segment is 40 wide: x = 5 is inside and x = 200 is outside, and m_pressedInside follows
    // the pointer while the button is down.
    mouse(yes, wxEVT_MOTION, {5, 5});
    EXPECT_TRUE(yes->m_pressedInside);
    mouse(yes, wxEVT_MOTION, {200, 5});
    EXPECT_FALSE(yes->m_pressedInside);
    mouse(yes, wxEVT_LEFT_UP, {200, 5});
    EXPECT_FALSE(sw->getValue());
    EXPECT_TRUE(rec.values.empty());

    // A real click of the window system on the Yes segment.
    wxUIActionSimulator sim;
    // Real input can be lost while the window is not yet in front, hence up to three tries. The
    // loop ends with the first report, so a click that worked is not repeated.
    for (int attempt = 0; attempt < 3 && rec.values.empty(); ++attempt)
    {
        m_frame->Raise();
        pumpEvents(100);
        // The simulator takes screen coordinates; the offset 10, 5 lands inside the segment.
        sim.MouseMove(yes->GetScreenRect().GetPosition() + wxPoint(10, 5));
        pumpEvents(50);
        sim.MouseClick();
        pumpUntil([&] { return !rec.values.empty(); }, 1000);
    }
    // Gives a second report time to arrive, so that the comparison with exactly one value means
    // something.
    pumpEvents(50);
    EXPECT_EQ(rec.values, std::vector<bool>{true});
    EXPECT_TRUE(sw->getValue());
    EXPECT_FALSE(yes->IsThisEnabled());
    // The selected segment is disabled: clicking it again changes nothing.
    sim.MouseClick();
    pumpEvents(200);
    EXPECT_EQ(rec.values, std::vector<bool>{true});
}

TEST_F(GuiPaintedControls, SwitchPaintsGreyLabelsWhenDisabledAndTopColourOnShortSegments)
{
    auto* sw = new vnBoolSwitch(m_panel, 79, "Yes", "No");
    sw->Move(20, 60);
    // A new switch reads false, so Yes is the segment that is unselected and enabled.
    vnBoolSwitchButton* yes = sw->getButtons()->getOptions()[0].button;
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    pumpEvents(100);
    // Row 3 of the unselected segment is still the top colour (the window colour).
    EXPECT_EQ(shownAt(yes, {20, 3}), rgb(window));
    // The outline row is in the text colour.
    EXPECT_EQ(shownAt(yes, {20, 0}), rgb(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT)));
    // The switch is disabled, not the segment, and the segment's outline must still turn grey.
    sw->Disable();
    pumpEvents(100);
    EXPECT_EQ(shownAt(yes, {20, 0}), rgb(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)));
}

TEST_F(GuiPaintedControls, ColourSwatchShowsTheCrossWithoutColourAndWhenDisabled)
{
    auto* none = new vnColorBox(m_panel, 501, wxNullColour);
    none->SetSize(60, 20);
    none->Move(10, 10);
    auto* red = new vnColorBox(m_panel, 502, wxColour(255, 0, 0));
    red->SetSize(60, 20);
    red->Move(10, 50);
    EXPECT_EQ(red->GetMinSize(), wxSize(60, 20));
    int dialogs = 0;
    // Cancels and counts, so a count of zero proves that neither a release nor a double click on
    // the empty swatch asked for a colour.
    vnColorBox::setColourDialogHook([&](wxWindow*, wxColourData&) {
        ++dialogs;
        return wxID_CANCEL;
    });
    pumpEvents(100);
    // The two diagonals of the client area cross in its middle.
    const wxSize client = none->GetClientSize();
    // Near the top edge at half the width, a point is far from both diagonals: at 60 by 20 they
    // pass row 2 near x = 6 and x = 54. The background shows there.
    EXPECT_EQ(shownAt(none, {client.x / 2, 2}), rgb(255, 255, 255));
    const std::string middle = shownAt(none, {client.x / 2, client.y / 2});
    EXPECT_TRUE(middle == rgb(0, 0, 0) || middle == rgb(1, 1, 1)) << middle;
    EXPECT_EQ(shownAt(red, {30, 2}), rgb(255, 0, 0));
    mouse(none, wxEVT_LEFT_UP, {5, 5});
    mouse(none, wxEVT_LEFT_DCLICK, {5, 5});
    EXPECT_EQ(dialogs, 0);

    red->Disable();
    pumpEvents(100);
    // The cross on white replaces the colour only while disabled; the red is kept and returns with
    // Enable.
    EXPECT_EQ(shownAt(red, {30, 2}), rgb(255, 255, 255));
    red->Enable();
    pumpEvents(100);
    EXPECT_EQ(shownAt(red, {30, 2}), rgb(255, 0, 0));
}

TEST_F(GuiPaintedControls, ColourSwatchTellsOwnersOfEveryConfirmedDialog)
{
    auto* box = new vnColorBox(m_panel, 503, wxColour(0, 0, 255));
    Recorder rec;
    rec.slots.addSlot(box->signalColor.connect(
        new Slot_1_MemFunc<Recorder, const wxColour&>(&box->signalColor, &rec, &Recorder::colour)));
    std::vector<wxString> order;
    m_panel->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        order.push_back(wxString::Format("button %d", event.GetId()));
        // Checks that the button event comes before the colour signal. At the second confirmation
        // order has 2 entries and one colour is recorded, 1 < 2; with the signal first it would be
        // 2 < 2 and fail.
        EXPECT_TRUE(rec.colours.empty() || rec.colours.size() < order.size());
    });
    wxColour answer;
    int result = wxID_CANCEL;
    bool fullView = false;
    // Captures by reference, so the test changes result and answer between clicks without setting
    // the hook again.
    vnColorBox::setColourDialogHook([&](wxWindow* parent, wxColourData& data) {
        EXPECT_EQ(parent, box);
        fullView = data.GetChooseFull();
        if (result == wxID_OK)
            data.SetColour(answer);
        return result;
    });

    mouse(box, wxEVT_LEFT_UP, {5, 5});
    // fullView began as false, so true also proves that the hook ran and that the silence below is
    // due to the cancel.
    EXPECT_TRUE(fullView);
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(rec.colours.empty());

    // The same colour, confirmed, by a double click.
    result = wxID_OK;
    // Equal to the colour the box already has: owners are told of the confirmation, not of a
    // change.
    answer = wxColour(0, 0, 255);
    mouse(box, wxEVT_LEFT_DCLICK, {5, 5});
    EXPECT_EQ(order, std::vector<wxString>{"button 503"});
    ASSERT_EQ(rec.colours.size(), 1u);
    answer = wxColour(1, 2, 3);
    mouse(box, wxEVT_LEFT_UP, {5, 5});
    EXPECT_EQ(box->getColor(), wxColour(1, 2, 3));
    EXPECT_EQ(rec.colours.back(), wxColour(1, 2, 3));

    order.clear();
    rec.colours.clear();
    // A colour set by code reaches no owner, neither as an event nor as a signal.
    box->setColor(wxColour(9, 9, 9));
    EXPECT_EQ(box->getColor(), wxColour(9, 9, 9));
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(rec.colours.empty());
}
