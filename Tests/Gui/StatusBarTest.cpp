// The main window's status bar with its panels at the right end, and the task-bar icon
// that hides the main window and brings it back (driven directly: the test display has
// no notification area).
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/taskbar.h>

#include "Gui/Controls/vnStatusBar.h"
#include "Gui/WindowMainTaskbar.h"
#include "Support/GuiFixture.h"

class GuiStatusBar : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        m_frame = new wxFrame(nullptr, wxID_ANY, "status", wxPoint(60, 500), wxSize(600, 300));
        m_bar = new vnStatusBar(m_frame);
        m_grip = m_bar->GetSize().GetHeight();
        m_frame->SetStatusBar(m_bar);
        m_frame->Show();
        pumpEvents(50);
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        m_frame->Destroy();
        pumpEvents(20);
    }

    wxPanel* panel(int width)
    {
        auto* p = new wxPanel(m_bar, wxID_ANY, wxDefaultPosition, wxSize(width, 10));
        p->SetMinSize(wxSize(width, 10));
        return p;
    }

    wxFrame* m_frame = nullptr;
    vnStatusBar* m_bar = nullptr;
    int m_grip = 0;
};

TEST_F(GuiStatusBar, PanelsSitAtTheRightEndInTheOrderAdded)
{
    EXPECT_GT(m_grip, 0);
    EXPECT_STREQ(m_bar->GetClassInfo()->GetClassName(), L"vnStatusBar");
    EXPECT_TRUE(m_bar->HasFlag(wxSTB_SIZEGRIP));
    wxPanel* first = panel(80);
    m_bar->addControl(first);
    wxPanel* second = panel(50);
    m_bar->addControl(second);
    pumpEvents(30);

    auto check = [&] {
        const wxSize bar = m_bar->GetClientSize();
        // The last one just left of the size grip's room (2 pixels of border between).
        EXPECT_EQ(second->GetRect().GetRight() + 1 + 2 + m_grip, bar.GetWidth());
        // Between two panels: the border of each wrapper, and the panel's own 3 pixels.
        EXPECT_EQ(second->GetPosition().x - (first->GetRect().GetRight() + 1), 2 + 2 + 3);
        EXPECT_EQ(first->GetSize().GetWidth(), 80);
        EXPECT_EQ(second->GetSize().GetWidth(), 50);
        EXPECT_EQ(first->GetSize().GetHeight(), bar.GetHeight() - 4);
    };
    check();
    // A wider window keeps them at the right end.
    m_frame->SetSize(wxSize(900, 300));
    pumpUntil([&] { return m_bar->GetClientSize().GetWidth() > 800; });
    pumpEvents(30);
    check();
}

namespace
{
// The icon with a notification area to show in, or without one.
class TestTaskbar : public WindowMainTaskbar
{
public:
    TestTaskbar(wxTopLevelWindow* main, bool tray)
        : WindowMainTaskbar(main)
        , m_tray(tray)
    {
    }

protected:
    bool trayAvailable() const override { return m_tray; }

private:
    bool m_tray;
};

void send(wxEvtHandler* handler, wxEvent& event)
{
    handler->ProcessEvent(event);
}
}

TEST_F(GuiStatusBar, EveryWayBackRestoresTheMainWindow)
{
    auto menuRestore = [](TestTaskbar& icon) {
        wxCommandEvent event(wxEVT_MENU, 9599);
        send(&icon, event);
    };
    auto doubleClick = [](TestTaskbar& icon) {
        wxTaskBarIconEvent event(wxEVT_TASKBAR_LEFT_DCLICK, &icon);
        send(&icon, event);
    };
    auto deactivate = [](TestTaskbar& icon) { icon.setActive(false); };
    for (auto way : {+menuRestore, +doubleClick, +deactivate})
    {
        TestTaskbar icon(m_frame, true);
        m_frame->Iconize(true);
        pumpEvents(30);
        icon.setActive(true);
        pumpEvents(30);
        EXPECT_FALSE(m_frame->IsShown());
        EXPECT_TRUE(icon.IsIconInstalled());

        way(icon);
        pumpEvents(50);
        EXPECT_TRUE(m_frame->IsShown());
        EXPECT_FALSE(m_frame->IsIconized());
        EXPECT_FALSE(icon.IsIconInstalled());
    }
}

TEST_F(GuiStatusBar, ExitHidesTheMainWindowAndAsksItToClose)
{
    bool refuse = true;
    int asked = 0;
    m_frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        ++asked;
        EXPECT_TRUE(event.CanVeto()); // never forced
        if (refuse)
            event.Veto();
        else
            event.Skip();
    });
    TestTaskbar icon(m_frame, true);
    icon.setActive(true);
    wxCommandEvent exit(wxEVT_MENU, 9600);
    send(&icon, exit);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(m_frame->IsShown());
    EXPECT_FALSE(m_frame->IsBeingDeleted());

    // The menu the icon shows.
    wxMenu* menu = icon.CreatePopupMenu();
    ASSERT_EQ(menu->GetMenuItemCount(), 2u);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetId(), 9599);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabel(), "&Restore Velvane");
    EXPECT_EQ(menu->FindItemByPosition(1)->GetId(), 9600);
    EXPECT_EQ(menu->FindItemByPosition(1)->GetItemLabel(), "E&xit");
    delete menu;
    icon.setActive(false);
    EXPECT_TRUE(m_frame->IsShown());
}

TEST_F(GuiStatusBar, WithoutANotificationAreaTheWindowIsNotHidden)
{
    // Hidden behind an icon that cannot be shown, it could never be brought back.
    TestTaskbar icon(m_frame, false);
    icon.setActive(true);
    pumpEvents(30);
    EXPECT_TRUE(m_frame->IsShown());
    EXPECT_FALSE(icon.IsIconInstalled());
}
