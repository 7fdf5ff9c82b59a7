// The results editor's tab order: forward and back with wrapping, the choice box's inner
// parts counting as the choice, a window outside the order, disabled windows passed over,
// a window on a hidden page of a button bar bringing that page up, and the Tab key's state.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "Core/Settings/Options.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnComboBoxPaint.h"
#include "Gui/Tournaments/NavTab.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

namespace
{
class GuiTourneyResultsNavTab : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        Options::setAppDirectory(VN_SOURCE_DIR);
        Options::setUserDirectory(m_user.path());
        frame = new wxFrame(nullptr, wxID_ANY, "tab order", wxPoint(40, 40), wxSize(600, 400));
        bar = new vnButtonBar(frame, wxID_ANY, "BBAR-NavTabTest");
        general = new wxPanel(bar, wxID_ANY);
        bounty = new wxPanel(bar, wxID_ANY);
        bar->addPage("General", general);
        bar->addPage("R&A / Bounty", bounty);
        buyin = new wxTextCtrl(general, wxID_ANY, "10");
        type = new vnComboBox(general, wxID_ANY);
        type->Append("Standard");
        prize = new wxTextCtrl(bounty, wxID_ANY, "5");
        onlyNeeding = new wxCheckBox(frame, wxID_ANY, "&Only Tournaments Needing Results");
        save = new wxButton(frame, wxID_ANY, "Sa&ve");
        outside = new wxButton(frame, wxID_ANY, "outside");
        bar->show();
        bar->selectPage(general);
        for (wxWindow* w : std::initializer_list<wxWindow*>{buyin, type, prize, onlyNeeding, save})
            nav.append(w);
        nav.tabDown = [this] { return tabIsDown; };
        nav.focused = [this] { return focus; };
        frame->Show();
        pumpEvents(50);
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        frame->Destroy();
        pumpEvents(20);
        Options::setUserDirectory(wxString());
    }

    void tab(wxWindow* from, bool forward)
    {
        focus = from;
        wxNavigationKeyEvent event;
        event.SetDirection(forward);
        event.SetEventObject(from->GetParent());
        from->GetParent()->GetEventHandler()->ProcessEvent(event);
    }

    TestSupport::TempDir m_user;
    wxFrame* frame = nullptr;
    vnButtonBar* bar = nullptr;
    wxPanel* general = nullptr;
    wxPanel* bounty = nullptr;
    wxTextCtrl* buyin = nullptr;
    vnComboBox* type = nullptr;
    wxTextCtrl* prize = nullptr;
    wxCheckBox* onlyNeeding = nullptr;
    wxButton* save = nullptr;
    wxButton* outside = nullptr;
    NavTab nav;
    bool tabIsDown = true;
    wxWindow* focus = nullptr;
};
} // namespace

TEST_F(GuiTourneyResultsNavTab, MovesAlongTheOrderWrappingAtBothEnds)
{
    EXPECT_EQ(nav.targetFrom(buyin, true), type);
    EXPECT_EQ(nav.targetFrom(save, true), buyin);
    EXPECT_EQ(nav.targetFrom(buyin, false), save);
    EXPECT_EQ(nav.targetFrom(prize, false), type);
    // The choice's inner box stands for the choice.
    EXPECT_EQ(nav.targetFrom(type->getCombo(), true), prize);
    // A window outside the order goes to the first.
    EXPECT_EQ(nav.targetFrom(outside, true), buyin);
    EXPECT_EQ(nav.targetFrom(nullptr, true), nullptr);
    // Disabled windows are passed over, in both directions.
    onlyNeeding->Disable();
    EXPECT_EQ(nav.targetFrom(prize, true), save);
    EXPECT_EQ(nav.targetFrom(save, false), prize);
}

TEST_F(GuiTourneyResultsNavTab, AWindowOnAHiddenPageBringsItsPageUp)
{
    ASSERT_TRUE(general->IsShown());
    ASSERT_FALSE(bounty->IsShown());
    tab(type, true);
    pumpEvents(20);
    EXPECT_TRUE(bounty->IsShown());
    EXPECT_FALSE(general->IsShown());

    // Back from the first on the other page: the order wraps to the last window, and the
    // shown page stays.
    tab(buyin, false);
    EXPECT_TRUE(bounty->IsShown());

    // Without the Tab key down nothing moves.
    tabIsDown = false;
    tab(onlyNeeding, false);
    EXPECT_TRUE(bounty->IsShown());
    tabIsDown = true;
    tab(onlyNeeding, false);
    EXPECT_TRUE(bounty->IsShown());
    tab(save, true);
    pumpEvents(20);
    EXPECT_TRUE(general->IsShown()) << "the first window's page comes back";
}
