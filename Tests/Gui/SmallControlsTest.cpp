// The text control's select-all key, the signal button, the truncating label, the group
// box with its help icon and the scroll container.
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include "ControlFrameFixture.h"
#include "Core/CoreHooks.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnHtmlToolTip.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnScrollContainer.h"
#include "Gui/Controls/vnSignalButton.h"
#include "Gui/Controls/vnStaticBoxHelp.h"
#include "Gui/Controls/vnStaticText.h"
#include "Gui/Controls/vnTextCtrl.h"

class GuiSmallControls : public ControlFrameFixture
{
protected:
    GuiSmallControls() : ControlFrameFixture({.title = "small controls", .at = {40, 40}, .size = {500, 400}}) {}
};

TEST_F(GuiSmallControls, CtrlASelectsTheWholeLongTextAndShowsItsStart)
{
    // Sixty lines are far more than an 80 pixel high field can show, so the view can be scrolled
    // away from the start.
    wxString text;
    for (int line = 1; line <= 60; ++line)
        text += wxString::Format("line %d of a long text\n", line);
    auto* field = new vnTextCtrl(m_panel, wxID_ANY, text, wxTE_MULTILINE);
    field->SetSize(10, 10, 300, 80);
    // Caret and view both go to the end, so the later check of the first visible row fails if the
    // key only selects the text.
    field->SetInsertionPointEnd();
    field->ShowPosition(field->GetLastPosition());
    wxUIActionSimulator sim;
    long from = 0, to = 0;
    // A simulated key goes to whichever window has the focus, and raising the frame may take time
    // to act. The key is therefore tried up to three times, until the selection spans the whole
    // text.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        m_frame->Raise();
        field->SetFocus();
        pumpEvents(150);
        sim.Char('a', wxMOD_CONTROL);
        pumpEvents(150);
        field->GetSelection(&from, &to);
        if (to - from == field->GetLastPosition())
            break;
    }
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, field->GetLastPosition());
    // The first line is in view again.
    // The first line is in view again, as in a field never scrolled.
    auto* fresh = new vnTextCtrl(m_panel, wxID_ANY, text, wxTE_MULTILINE);
    // Same text and same size as the first field, so the same point falls on the same row in both
    // when neither is scrolled. This avoids assuming which row a given pixel hits.
    fresh->SetSize(10, 100, 300, 80);
    pumpEvents(100);
    long col = -1, shownRow = -1, freshRow = -1;
    field->HitTest(wxPoint(5, 5), &col, &shownRow);
    fresh->HitTest(wxPoint(5, 5), &col, &freshRow);
    EXPECT_EQ(shownRow, freshRow);
    // Ctrl+Shift+A too; A alone types.
    field->SetSelection(3, 3);
    // The selection was collapsed just before, so the earlier Ctrl+A cannot make this check pass.
    sim.Char('a', wxMOD_CONTROL | wxMOD_SHIFT);
    pumpEvents(150);
    field->GetSelection(&from, &to);
    EXPECT_EQ(to - from, field->GetLastPosition());
    field->SetInsertionPoint(0);
    field->SetSelection(0, 0);
    sim.Char('a');
    pumpEvents(150);
    EXPECT_TRUE(field->GetValue().StartsWith("aline 1"));
}

TEST_F(GuiSmallControls, SignalButtonReportsItsIdAndKeepsTheEventFromTheParent)
{
    auto* button = new vnSignalButton(m_panel, 4242, "Push");
    struct Log
    {
        std::vector<int> ids;
        void pushed(int id) { ids.push_back(id); }
    } log;
    // Declared after the log, so it is destroyed before the object its slot points to.
    SlotContainer slots;
    slots.addSlot(button->signalPushed.connect(new Slot_1_MemFunc<Log, int>(&button->signalPushed, &log, &Log::pushed)));
    int parentSaw = 0;
    // Button events travel up to the parent unless a handler consumes them; the counter staying at
    // 0 shows that the button keeps the event.
    m_panel->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++parentSaw; });
    wxCommandEvent click(wxEVT_BUTTON, 4242);
    click.SetEventObject(button);
    button->Command(click);
    EXPECT_EQ(log.ids, std::vector<int>{4242});
    EXPECT_EQ(parentSaw, 0);
    EXPECT_EQ(button->getButton(), button);
    EXPECT_EQ(button->GetName(), "button");
}

TEST_F(GuiSmallControls, LabelsShortenWithTheEllipsisToFitTheWidth)
{
    auto* label = new vnStaticText(m_panel, wxID_ANY, "");
    wxBitmap scratch(16, 16);
    // Text can only be measured on a memory DC that has a bitmap selected; the bitmap's size does
    // not affect the result.
    wxMemoryDC dc(scratch);
    // The widths below are derived from this font, so they fit the label only while it uses the
    // default GUI font.
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const wxString text = "Heat Map Statistic";
    const int full = dc.GetTextExtent(text).x;
    struct Row
    {
        const char* story;
        int width;
        wxString shown;
        bool changed;
    };
    // The widths are set around the measured text: 5 pixels to spare, 1 pixel short, and a single
    // pixel in which not even the ellipsis fits.
    const std::vector<Row> rows = {
        {"wide enough", full + 5, text, false},
        {"a little too narrow", full - 1, text.Left(text.length() - 2) + "...", true},
        {"too narrow even for the ellipsis", 1, "...", true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.story);
        label->SetSize(row.width, 20);
        // Size, minimum and maximum all get the same width, so the label has no other width to go
        // by.
        label->SetMinSize(wxSize(row.width, 20));
        label->SetMaxSize(wxSize(row.width, 20));
        EXPECT_EQ(label->setLabelTruncated(text, "..."), row.changed);
        // How many characters go when one pixel is missing depends on the font, so that row is
        // checked by its properties and not by an exact text.
        if (row.width != full - 1)
            EXPECT_EQ(label->GetLabel(), row.shown);
        else
        {
            // Cut from the end, two characters at least, one more per step.
            EXPECT_TRUE(label->GetLabel().EndsWith("..."));
            // Dropping at least two characters and adding three dots gives at most one more than
            // the original: the 18 characters here become 16 + 3 = 19.
            EXPECT_LE(label->GetLabel().length(), text.length() + 1);
            EXPECT_TRUE(text.StartsWith(label->GetLabel().Left(label->GetLabel().length() - 3)));
        }
    }
}

TEST_F(GuiSmallControls, HelpIconFollowsTheBoxAndLongHelpGoesToTheMessageBox)
{
    std::vector<wxString> boxes;
    // The recorder answers wxOK at once, so a message box neither opens nor blocks the test.
    CoreHooks::MessageDialogFn previous = CoreHooks::setMessageDialog([&](const CoreHooks::MessageDialogRequest& r) {
        boxes.push_back(r.caption);
        return wxOK;
    });
    // 999 characters is the longest help that still opens as a tooltip; the box with 1000 further
    // down takes the message box instead.
    auto* shortBox = new vnStaticBoxHelp(m_panel, "Short", wxString('x', 999));
    shortBox->SetSize(20, 30, 200, 100);
    vnImageButton* icon = shortBox->getHelpButton();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->GetParent(), m_panel);
    // The icon is a child of the panel, so its position is in panel coordinates: 5 pixels inside
    // the box's right edge at 20 + 200 = 220, and 16 below its top at 30, so y is 46.
    EXPECT_EQ(icon->GetPosition(), wxPoint(20 + 200 - icon->GetSize().x - 5, 30 + 16));
    shortBox->SetSize(40, 50, 300, 100);
    EXPECT_EQ(icon->GetPosition(), wxPoint(40 + 300 - icon->GetSize().x - 5, 50 + 16));
    shortBox->Show(false);
    EXPECT_FALSE(icon->IsShown());
    shortBox->Show(true);

    // Tooltips are counted among the panel's children, so a newly opened one shows as a difference
    // of one.
    auto countTips = [&] {
        int tips = 0;
        for (wxWindow* child : m_panel->GetChildren())
            tips += wxDynamicCast(child, vnHtmlToolTip) != nullptr;
        return tips;
    };
    auto clickHelp = [](vnImageButton* button) {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    };
    const int before = countTips();
    clickHelp(icon);
    EXPECT_EQ(countTips(), before + 1);
    EXPECT_TRUE(boxes.empty());

    auto* longBox = new vnStaticBoxHelp(m_panel, "Long", wxString('y', 1000));
    clickHelp(longBox->getHelpButton());
    EXPECT_EQ(boxes, std::vector<wxString>{"Help"});
    // Puts the previous hook back while the vector the recorder writes to still exists.
    CoreHooks::setMessageDialog(previous);
}

TEST_F(GuiSmallControls, ScrollContainersKeepTheirControlFixedOrFilling)
{
    auto* fixed = new vnScrollContainer(m_panel, wxHORIZONTAL, false);
    fixed->SetSize(0, 0, 150, 100);
    // Created on the panel on purpose: setControl has to move it into the container, which the
    // parent check below confirms.
    auto* wide = new wxPanel(m_panel, wxID_ANY, wxDefaultPosition, wxSize(400, 300));
    fixed->setControl(wide);
    pumpEvents(50);
    EXPECT_EQ(wide->GetParent(), fixed);
    // In this mode the width follows the container, 400 shrinking to the client width, while the
    // height stays at 300.
    EXPECT_EQ(wide->GetSize().x, fixed->GetClientSize().x);
    EXPECT_EQ(wide->GetSize().y, 300);
    fixed->SetSize(0, 0, 120, 100);
    pumpEvents(50);
    EXPECT_EQ(wide->GetSize().x, fixed->GetClientSize().x);
    // The best size stays tiny despite the 300 pixel high control inside, so the content does not
    // dictate the size of a layout around it.
    EXPECT_EQ(fixed->GetBestSize(), wxSize(5, 5));

    auto* filling = new vnScrollContainer(m_panel, 0, true);
    filling->SetSize(200, 0, 250, 200);
    auto* small = new wxPanel(m_panel, wxID_ANY, wxDefaultPosition, wxSize(100, 50));
    filling->setControl(small);
    pumpEvents(50);
    // The container is larger than the control's 100 by 50, so the control is stretched to the
    // whole client area.
    EXPECT_EQ(small->GetSize(), filling->GetClientSize());
    // Smaller than the natural size: the control keeps it and scrolls.
    filling->SetSize(200, 0, 60, 40);
    pumpEvents(50);
    EXPECT_GE(small->GetSize().x, 100);
    EXPECT_GE(small->GetSize().y, 50);
    // The natural size is still the one the control came with, although it was stretched in
    // between.
    EXPECT_EQ(filling->getNaturalSize(), wxSize(100, 50));
}
