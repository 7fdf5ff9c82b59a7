// Image buttons: sizing from the picture, clicks from the mouse (events and the window
// system's own input), double clicks, the toggle button's state and the order in which
// owners see it, and which picture is painted in which state.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include "ControlFrameFixture.h"
#include "Core/BitmapManager.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnImageButton.h"
#include "ScreenPixel.h"

using ControlFrame::mouse;
using ControlFrame::solid;

namespace
{
using ScreenPixel::rgb;
using ScreenPixel::shownAt;

// Counts what owners see of clicks, in order.
struct ClickLog
{
    std::vector<wxString> seen;
    SlotContainer slots;
    void clicked(int id) { seen.push_back(wxString::Format("signal %d", id)); }
    void toggled(bool on) { seen.push_back(on ? "toggled on" : "toggled off"); }
};
}

class GuiImageButton : public ControlFrameFixture
{
protected:
    GuiImageButton() : ControlFrameFixture({.title = "image buttons", .at = {1300, 40}, .size = {300, 200}}) {}

    // Records button events of the window with their id, and what the toggle state was.
    void recordButtonEvents(wxWindow* window, std::function<wxString()> state = {})
    {
        window->Bind(wxEVT_BUTTON, [this, window, state](wxCommandEvent& event) {
            EXPECT_EQ(event.GetEventObject(), window);
            m_log.seen.push_back(wxString::Format("event %d", event.GetId()) + (state ? " " + state() : ""));
        });
    }

    vnImageButton* makeButton(int id, const wxBitmap& image, bool stretch = false)
    {
        auto* button = new vnImageButton(m_panel, id, image, stretch);
        button->Move(20, 20);
        m_log.slots.addSlot(button->signalClicked.connect(
            new Slot_1_MemFunc<ClickLog, int>(&button->signalClicked, &m_log, &ClickLog::clicked)));
        recordButtonEvents(button);
        return button;
    }

    ClickLog m_log;
};

TEST_F(GuiImageButton, SizeFollowsTheImageWithAOnePixelMargin)
{
    vnImageButton* button = makeButton(1, solid(16, 10, *wxRED));
    EXPECT_EQ(button->GetSize(), wxSize(18, 12));
    EXPECT_EQ(button->GetMinSize(), wxSize(18, 12));
    EXPECT_EQ(button->GetMaxSize(), wxSize(18, 12));
    EXPECT_EQ(button->GetBestSize(), wxSize(18, 12));

    button->setImage(wxNullBitmap);
    EXPECT_EQ(button->GetSize(), wxSize(18, 12));
    button->setImage(solid(30, 20, *wxRED), false);
    EXPECT_EQ(button->GetSize(), wxSize(30, 20));
    EXPECT_EQ(button->GetMaxSize(), wxSize(30, 20));
    EXPECT_EQ(button->GetBestSize(), wxSize(30, 20));

    vnImageButton* empty = makeButton(2, wxNullBitmap);
    EXPECT_EQ(empty->GetMinSize(), wxDefaultSize);
    EXPECT_EQ(empty->GetMaxSize(), wxDefaultSize);
    empty->setImage(solid(8, 8, *wxRED));
    EXPECT_EQ(empty->GetBestSize(), wxSize(10, 10));

    EXPECT_TRUE(button->AcceptsFocus());
    button->setAcceptFocus(false);
    EXPECT_FALSE(button->AcceptsFocus());
    EXPECT_STREQ(button->GetClassInfo()->GetClassName(), L"vnImageButton");
    EXPECT_EQ(button->GetName(), "panel");
}

TEST_F(GuiImageButton, PressAndReleaseInsideIsOneClickEventFirst)
{
    vnImageButton* button = makeButton(4711, solid(20, 20, *wxRED));
    mouse(button, wxEVT_LEFT_DOWN, wxPoint(5, 5));
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(button->HasCapture());
    mouse(button, wxEVT_MOTION, wxPoint(6, 6));
    EXPECT_TRUE(button->isHovered());
    mouse(button, wxEVT_LEFT_UP, wxPoint(6, 6));
    EXPECT_EQ(m_log.seen, (std::vector<wxString>{"event 4711", "signal 4711"}));
    EXPECT_FALSE(button->isPressed());
    EXPECT_FALSE(button->isHovered());
    EXPECT_FALSE(button->HasCapture());
}

TEST_F(GuiImageButton, ReleasesThatDoNotEndAPressInsideSendNothing)
{
    vnImageButton* button = makeButton(7, solid(20, 20, *wxRED));
    // Dragged out before the release.
    mouse(button, wxEVT_LEFT_DOWN, wxPoint(5, 5));
    mouse(button, wxEVT_MOTION, wxPoint(40, 5));
    mouse(button, wxEVT_LEFT_UP, wxPoint(40, 5));
    EXPECT_FALSE(button->isPressed());
    EXPECT_FALSE(button->isHovered());
    EXPECT_FALSE(button->HasCapture());
    // The capture was lost in between.
    mouse(button, wxEVT_LEFT_DOWN, wxPoint(5, 5));
    wxMouseCaptureLostEvent lost(button->GetId());
    button->ReleaseMouse();
    button->HandleWindowEvent(lost);
    EXPECT_FALSE(button->isPressed());
    mouse(button, wxEVT_LEFT_UP, wxPoint(5, 5));
    // A release without any press.
    mouse(button, wxEVT_LEFT_UP, wxPoint(5, 5));
    EXPECT_TRUE(m_log.seen.empty());
}

TEST_F(GuiImageButton, EveryDoubleClickEventIsOneMoreClick)
{
    vnImageButton* button = makeButton(9, solid(20, 20, *wxRED));
    // As the toolkit delivers a double click: down, up, double click, up.
    mouse(button, wxEVT_LEFT_DOWN, wxPoint(5, 5));
    mouse(button, wxEVT_LEFT_UP, wxPoint(5, 5));
    mouse(button, wxEVT_LEFT_DCLICK, wxPoint(5, 5));
    mouse(button, wxEVT_LEFT_UP, wxPoint(5, 5));
    EXPECT_EQ(m_log.seen, (std::vector<wxString>{"event 9", "signal 9", "event 9", "signal 9"}));
}

TEST_F(GuiImageButton, TheWindowSystemsOwnClicksAndDoubleClicksReachIt)
{
    // Real input through the X server; other test programs may share the display, so
    // the input is repeated while it missed.
    vnImageButton* button = makeButton(21, solid(24, 24, *wxRED));
    auto drive = [&](size_t wanted, const std::function<void(wxUIActionSimulator&)>& input) {
        wxUIActionSimulator sim;
        for (int attempt = 0; attempt < 3 && m_log.seen.size() < wanted; ++attempt)
        {
            m_log.seen.clear();
            m_frame->Raise();
            pumpEvents(100);
            sim.MouseMove(button->GetScreenRect().GetPosition() + wxPoint(12, 12));
            pumpEvents(50);
            input(sim);
            pumpUntil([&] { return m_log.seen.size() >= wanted; }, 1000);
            pumpEvents(50);
        }
    };
    drive(2, [](wxUIActionSimulator& sim) { sim.MouseClick(); });
    EXPECT_EQ(m_log.seen, (std::vector<wxString>{"event 21", "signal 21"}));
    // Let the double-click time of the first click pass.
    pumpEvents(700);
    drive(4, [](wxUIActionSimulator& sim) { sim.MouseDblClick(); });
    EXPECT_EQ(m_log.seen, (std::vector<wxString>{"event 21", "signal 21", "event 21", "signal 21"}));
}

TEST_F(GuiImageButton, ToggleButtonFlipsOnEveryClickAndOwnersSeeTheNewState)
{
    auto* toggle = new vnImageToggleButton(m_panel, 33, "Icons/button_go_fwd.png");
    EXPECT_EQ(toggle->GetSize(), wxSize(18, 18));
    EXPECT_FALSE(toggle->getValue());
    ClickLog& log = m_log;
    log.slots.addSlot(toggle->signalToggled.connect(
        new Slot_1_MemFunc<ClickLog, bool>(&toggle->signalToggled, &log, &ClickLog::toggled)));
    // A slot on the click signal connected by the owner reads the state.
    struct Reader
    {
        vnImageToggleButton* toggle;
        ClickLog* log;
        void read(int) { log->seen.push_back(toggle->getValue() ? "slot sees on" : "slot sees off"); }
    } reader{toggle, &log};
    log.slots.addSlot(toggle->signalClicked.connect(
        new Slot_1_MemFunc<Reader, int>(&toggle->signalClicked, &reader, &Reader::read)));
    recordButtonEvents(toggle, [toggle] { return wxString(toggle->getValue() ? "on" : "off"); });

    mouse(toggle, wxEVT_LEFT_DOWN, wxPoint(3, 3));
    mouse(toggle, wxEVT_LEFT_UP, wxPoint(3, 3));
    EXPECT_TRUE(toggle->getValue());
    EXPECT_EQ(log.seen, (std::vector<wxString>{"event 33 off", "toggled on", "slot sees on"}));

    // A double click: one button-up and one double-click event, two flips.
    log.seen.clear();
    mouse(toggle, wxEVT_LEFT_DOWN, wxPoint(3, 3));
    mouse(toggle, wxEVT_LEFT_UP, wxPoint(3, 3));
    mouse(toggle, wxEVT_LEFT_DCLICK, wxPoint(3, 3));
    mouse(toggle, wxEVT_LEFT_UP, wxPoint(3, 3));
    EXPECT_TRUE(toggle->getValue());
    EXPECT_EQ(log.seen, (std::vector<wxString>{"event 33 on", "toggled off", "slot sees off", "event 33 off",
                                               "toggled on", "slot sees on"}));

    // setValue stores quietly.
    log.seen.clear();
    toggle->setValue(false);
    EXPECT_FALSE(toggle->getValue());
    EXPECT_TRUE(log.seen.empty());
}

TEST_F(GuiImageButton, ToggleButtonShowsTheQuarterOpaqueImageWhileOn)
{
    auto* toggle = new vnImageToggleButton(m_panel, 34, "Icons/button_go_fwd.png");
    const wxImage normal = toggle->getImage().ConvertToImage();
    toggle->setValue(true);
    const wxImage on = toggle->getImage().ConvertToImage();
    ASSERT_TRUE(normal.HasAlpha());
    ASSERT_TRUE(on.HasAlpha());
    // A pixel inside the arrow.
    EXPECT_EQ(normal.GetAlpha(6, 7), 255);
    EXPECT_EQ(on.GetAlpha(6, 7), 63);
    EXPECT_EQ(on.GetAlpha(0, 0), 0);

    const wxBitmap replaced = solid(16, 16, *wxBLUE);
    toggle->setImg2(replaced);
    EXPECT_TRUE(toggle->getImage().IsSameAs(replaced));
    toggle->setValue(false);
    EXPECT_FALSE(toggle->getImage().IsSameAs(replaced));
}

TEST_F(GuiImageButton, PaintsThePictureOfItsState)
{
    const std::string red = rgb(255, 0, 0), blue = rgb(0, 0, 255), green = rgb(0, 255, 0);
    vnImageButton* button = makeButton(40, solid(20, 20, *wxRED));
    button->setImageDisabled(solid(20, 20, *wxBLUE));
    button->setImagePressed(solid(20, 20, *wxGREEN));
    m_panel->SetBackgroundColour(wxColour(255, 255, 255));
    button->SetBackgroundColour(wxColour(255, 255, 255));
    pumpEvents(50);
    EXPECT_EQ(shownAt(button, wxPoint(11, 11)), red);
    // Background around the picture (the margin), no frame while not hovered.
    EXPECT_EQ(shownAt(button, wxPoint(0, 0)), rgb(255, 255, 255));

    // Disabled, the disabled picture shows (no repaint asked for).
    button->Disable();
    pumpEvents(50);
    EXPECT_EQ(shownAt(button, wxPoint(11, 11)), blue);

    // While hovered the disabled picture is not used, and the grey frame shows.
    mouse(button, wxEVT_MOTION, wxPoint(5, 5));
    EXPECT_EQ(shownAt(button, wxPoint(11, 11)), red);
    EXPECT_EQ(shownAt(button, wxPoint(0, 5)), rgb(128, 128, 128));
    mouse(button, wxEVT_LEAVE_WINDOW, wxPoint(50, 50));
    button->Enable();
    pumpEvents(50);
    EXPECT_EQ(shownAt(button, wxPoint(11, 11)), red);

    // A disabled button without a disabled picture shows the normal one.
    vnImageButton* plain = makeButton(41, solid(20, 20, *wxRED));
    plain->Move(80, 20);
    plain->Disable();
    pumpEvents(50);
    EXPECT_EQ(shownAt(plain, wxPoint(11, 11)), red);
}

TEST_F(GuiImageButton, PressedPictureFollowsThePointerOverThePicture)
{
    const std::string red = rgb(255, 0, 0), green = rgb(0, 255, 0);
    // Not stretched: the 10 x 10 picture sits in the middle of a 40 x 40 button.
    vnImageButton* centred = makeButton(50, solid(10, 10, *wxRED));
    centred->setImagePressed(solid(10, 10, *wxGREEN));
    centred->SetMinSize(wxSize(40, 40));
    centred->SetMaxSize(wxSize(40, 40));
    centred->SetSize(wxSize(40, 40));
    vnImageButton* stretched = makeButton(51, solid(10, 10, *wxRED), true);
    stretched->setImagePressed(solid(10, 10, *wxGREEN));
    stretched->SetMinSize(wxSize(40, 40));
    stretched->SetMaxSize(wxSize(40, 40));
    stretched->SetSize(wxSize(40, 40));
    stretched->Move(100, 20);
    centred->drawFocusBox(false);
    stretched->drawFocusBox(false);

    wxUIActionSimulator sim;
    auto pressedLook = [&](vnImageButton* button, const wxPoint& pointer, const wxPoint& probe) {
        sim.MouseMove(button->ClientToScreen(pointer));
        pumpUntil([&] { return button->ScreenToClient(wxGetMousePosition()) == pointer; }, 1000);
        mouse(button, wxEVT_LEFT_DOWN, pointer);
        button->Refresh();
        const std::string shown = shownAt(button, probe);
        mouse(button, wxEVT_LEFT_UP, pointer);
        return shown;
    };
    m_frame->Raise();
    pumpEvents(100);
    EXPECT_EQ(pressedLook(centred, wxPoint(20, 20), wxPoint(20, 20)), green);
    EXPECT_EQ(pressedLook(centred, wxPoint(3, 3), wxPoint(20, 20)), red);
    EXPECT_EQ(pressedLook(stretched, wxPoint(3, 3), wxPoint(20, 20)), green);
    // Both presses outside the picture were still clicks.
    EXPECT_EQ(std::count(m_log.seen.begin(), m_log.seen.end(), "signal 50"), 2);
    EXPECT_EQ(std::count(m_log.seen.begin(), m_log.seen.end(), "signal 51"), 1);
}
