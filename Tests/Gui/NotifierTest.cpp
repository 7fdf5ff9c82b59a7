// The notifier: placement and stacking along an edge of its parent, fading in and out,
// the close icon, the display time and the keyboard focus.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "Gui/Controls/vnHtmlWindow.h"
#include "Gui/Controls/vnNotifier.h"
#include "Support/GuiFixture.h"

namespace
{
bool isOpen(vnNotifier* n)
{
    for (vnNotifier* open : vnNotifier::getNotifiers())
        if (open == n)
            return true;
    return false;
}

// Where the notifier sits, in its parent's client coordinates.
wxPoint placeOf(vnNotifier* n)
{
    return n->GetParent()->ScreenToClient(n->GetScreenPosition());
}

void clickClose(vnNotifier* n)
{
    for (wxWindow* child : n->GetChildren())
    {
        if (auto* button = wxDynamicCast(child, wxBitmapButton))
        {
            wxCommandEvent event(wxEVT_BUTTON, button->GetId());
            event.SetEventObject(button);
            button->HandleWindowEvent(event);
            return;
        }
    }
    ADD_FAILURE() << "no close icon";
}

vnHtmlWindow* panelOf(vnNotifier* n)
{
    return wxDynamicCast(n->FindWindow(10680), vnHtmlWindow);
}
}

class GuiNotifier : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        m_frame = makeFrame("main", wxPoint(50, 50));
        m_text = new wxTextCtrl(m_frame, wxID_ANY, "", wxPoint(10, 10), wxSize(200, 30));
        m_text->SetFocus();
        pumpEvents(50);
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        for (wxFrame* f : m_frames)
            f->Destroy();
        pumpUntil([] { return vnNotifier::getNotifiers().getCount() == 0; }, 2000);
        EXPECT_EQ(vnNotifier::getNotifiers().getCount(), 0);
    }

    wxFrame* makeFrame(const wxString& title, const wxPoint& at)
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, title, at, wxSize(640, 480));
        frame->Show();
        m_frames.push_back(frame);
        return frame;
    }

    wxFrame* m_frame = nullptr;
    wxTextCtrl* m_text = nullptr;
    std::vector<wxFrame*> m_frames;
};

TEST_F(GuiNotifier, StacksAlongTheBottomRightAndClosesTheGap)
{
    const wxSize client = m_frame->GetClientSize();
    auto* first = new vnNotifier(m_frame, -1, "First message", 0, 160, 0);
    const wxSize size = first->GetSize();
    EXPECT_GE(size.GetWidth(), 300);
    EXPECT_GT(size.GetHeight(), 5);
    EXPECT_EQ(placeOf(first), wxPoint(client.GetWidth() - size.GetWidth(), client.GetHeight() - size.GetHeight()));

    auto* second = new vnNotifier(m_frame, -1, "Second message<br>on two lines", 0, 160, 0);
    pumpEvents(120); // a tick re-places the older one
    const int h2 = second->GetSize().GetHeight();
    EXPECT_GT(h2, size.GetHeight());
    EXPECT_EQ(placeOf(second).y, client.GetHeight() - h2); // the newest sits on the edge
    EXPECT_EQ(placeOf(first).y, client.GetHeight() - size.GetHeight() - h2);
    EXPECT_EQ(placeOf(first).x, client.GetWidth() - size.GetWidth());

    clickClose(second);
    ASSERT_TRUE(pumpUntil([&] { return !isOpen(second); }, 3000));
    pumpEvents(120);
    EXPECT_EQ(placeOf(first).y, client.GetHeight() - size.GetHeight());
    clickClose(first);
}

TEST_F(GuiNotifier, OnlyTheSameParentAndPlacementStack)
{
    const wxSize client = m_frame->GetClientSize();
    auto* right = new vnNotifier(m_frame, -1, "bottom right", 0, 160, 0);
    auto* left = new vnNotifier(m_frame, -1, "bottom left", 0, 144, 0);
    wxFrame* other = makeFrame("other", wxPoint(700, 50));
    auto* elsewhere = new vnNotifier(other, -1, "other window", 0, 160, 0);
    auto* top1 = new vnNotifier(m_frame, -1, "top one", 0, 64 + 32, 0);
    auto* top2 = new vnNotifier(m_frame, -1, "top two", 0, 64 + 32, 0);
    auto* plain = new vnNotifier(m_frame, -1, "no flags", 0, 0, 0);
    pumpEvents(120);

    EXPECT_EQ(placeOf(right).y, client.GetHeight() - right->GetSize().GetHeight());
    EXPECT_EQ(placeOf(left), wxPoint(0, client.GetHeight() - left->GetSize().GetHeight()));
    EXPECT_EQ(placeOf(elsewhere).y, other->GetClientSize().GetHeight() - elsewhere->GetSize().GetHeight());
    // At the top the oldest sits on the edge and newer ones follow below it.
    EXPECT_EQ(placeOf(top1), wxPoint(client.GetWidth() - top1->GetSize().GetWidth(), 0));
    EXPECT_EQ(placeOf(top2).y, top1->GetSize().GetHeight());
    EXPECT_EQ(placeOf(plain), wxPoint(0, 0));
    // Left and right together count as left.
    auto* both = new vnNotifier(m_frame, -1, "both", 0, 16 + 32 + 128, 0);
    pumpEvents(60);
    EXPECT_EQ(placeOf(both).x, 0);

    for (vnNotifier* n : {right, left, elsewhere, top1, top2, plain, both})
        clickClose(n);
}

TEST_F(GuiNotifier, FadesInStaysForTheDisplayTimeAndFadesOut)
{
    auto* n = new vnNotifier(m_frame, -1, "brief", 300, 160, 0);
    EXPECT_EQ(n->getOpacity(), 0);
    std::vector<int> seen;
    const bool gone = pumpUntil(
        [&] {
            if (!isOpen(n))
                return true;
            if (seen.empty() || seen.back() != n->getOpacity())
                seen.push_back(n->getOpacity());
            return false;
        },
        5000);
    ASSERT_TRUE(gone);
    // Up in steps of 36 to 252, then down again to 0 (the fade-out applies 252 .. 36).
    const std::vector<int> fadeIn = {36, 72, 108, 144, 180, 216, 252};
    ASSERT_GE(seen.size(), fadeIn.size());
    const auto top = std::find(seen.begin(), seen.end(), 252);
    ASSERT_NE(top, seen.end());
    for (auto it = seen.begin() + 1; it <= top; ++it)
        EXPECT_GT(*it, *(it - 1));
    for (auto it = top + 1; it != seen.end(); ++it)
        EXPECT_LT(*it, *(it - 1));
    EXPECT_EQ(seen.back(), 0);
}

TEST_F(GuiNotifier, DisplayTimeZeroStaysUntilTheCloseIcon)
{
    auto* n = new vnNotifier(m_frame, -1, "stays", 0, 160, 0);
    pumpEvents(1000);
    ASSERT_TRUE(isOpen(n));
    EXPECT_EQ(n->getOpacity(), 252);
    EXPECT_EQ(n->getStepCount(), 7);
    clickClose(n);
    EXPECT_TRUE(pumpUntil([&] { return !isOpen(n); }, 3000));
}

TEST_F(GuiNotifier, CloseDuringTheFadeInFadesOutFromThere)
{
    auto* n = new vnNotifier(m_frame, -1, "closed early", 0, 160, 0);
    ASSERT_TRUE(pumpUntil([&] { return n->getStepCount() >= 2; }, 3000));
    clickClose(n);
    const int reached = n->getOpacity();
    EXPECT_LT(reached, 252);
    int highest = 0;
    EXPECT_TRUE(pumpUntil(
        [&] {
            if (!isOpen(n))
                return true;
            highest = std::max(highest, n->getOpacity());
            return false;
        },
        3000));
    EXPECT_LE(highest, reached);
}

TEST_F(GuiNotifier, NeverKeepsTheKeyboardFocus)
{
    // Test programs running side by side on one display take the window system's focus
    // from each other now and then: the focus inside the frame is compared only while the
    // frame still has the window system's focus. A notifier that kept the focus, or gave
    // it to the frame rather than to its text field, fails either way.
    m_frame->Raise();
    m_text->SetFocus();
    pumpUntil([&] { return wxWindow::FindFocus() == m_text; }, 2000);
    const wxWindow* before = wxWindow::FindFocus();

    auto* n = new vnNotifier(m_frame, -1, "no focus", 0, 160, 0);
    pumpEvents(200);
    auto insideNotifier = [n] {
        for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
            if (w == n)
                return true;
        return false;
    };
    EXPECT_FALSE(insideNotifier());
    if (m_frame->IsActive())
    {
        EXPECT_EQ(wxWindow::FindFocus(), before);
    }
    // Focus given to the notifier or to its text goes back to the window that had it.
    n->SetFocus();
    pumpEvents(100);
    EXPECT_FALSE(insideNotifier());
    if (m_frame->IsActive())
    {
        EXPECT_EQ(wxWindow::FindFocus(), before);
    }
    panelOf(n)->SetFocus();
    pumpEvents(100);
    EXPECT_FALSE(insideNotifier());
    if (m_frame->IsActive())
    {
        EXPECT_EQ(wxWindow::FindFocus(), before);
    }
    clickClose(n);
}

TEST_F(GuiNotifier, OwnPagesAreShownWithoutTheTemplate)
{
    auto* wrapped = new vnNotifier(m_frame, -1, "plain <b>text</b>", 0, 160, 0);
    auto* own = new vnNotifier(m_frame, -1, "<html><body bgcolor='#ff0000'>own page</body></html>", 0, 160, 0);
    ASSERT_NE(panelOf(wrapped), nullptr);
    ASSERT_NE(panelOf(own), nullptr);
    EXPECT_EQ(panelOf(wrapped)->ToText(), "plain text");
    EXPECT_EQ(panelOf(wrapped)->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    EXPECT_EQ(panelOf(own)->ToText(), "own page");
    EXPECT_EQ(panelOf(own)->GetBackgroundColour(), *wxRED);
    clickClose(wrapped);
    clickClose(own);
}
