// The control bar: hiding and showing (saved width, the hook, the resizer's sash), the
// item handles (collapse, items without a title line, removal after a question answered
// through the scripted message box), the context menu, and the item factories with the
// add dialog.
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "Core/CoreHooks.h"
#include "Core/Exception.h"
#include "Gui/Controls/vnControlBar.h"
#include "Gui/Controls/vnResizer.h"
#include "Gui/vnControlBarAddDialog.h"
#include "Support/GuiFixture.h"

namespace
{
// An item whose three answers are fixed at construction, so a test can choose how the bar treats
// it: with or without a remove button, a title line, or a share of the spare height.
class TestItem : public vnControlBarItem
{
public:
    TestItem(wxWindow* parent, const wxString& name, bool removable, bool handle, bool stretchable, int height = 60)
        : vnControlBarItem(parent, wxID_ANY, name)
        , m_removable(removable)
        , m_handle(handle)
        , m_stretchable(stretchable)
    {
        // The minimum height is what an item's height is judged against: a stretchable item must
        // end up well above its 60.
        SetMinSize(wxSize(100, height));
    }
    bool isRemovable() override { return m_removable; }
    bool hasHandle() override { return m_handle; }
    bool isStretchable() override { return m_stretchable; }

private:
    bool m_removable;
    bool m_handle;
    bool m_stretchable;
};

// Counts the calls of the hook, so the tests can tell a real change from a request that changed
// nothing.
class CountingBar : public vnControlBar
{
public:
    using vnControlBar::vnControlBar;
    void showBarChanged() override { ++changes; }
    int changes = 0;
};

// A factory that can count its calls through `made`. The counter belongs to the test and must live
// as long as create() may be called; null means no counting.
class TestCreator : public vnControlBarItemCreator
{
public:
    TestCreator(const wxString& name, const wxString& description, int* made = nullptr)
        : vnControlBarItemCreator(name, description, Array<wxString>())
        , m_made(made)
    {
    }
    vnControlBarItem* create(wxWindow* parent) override
    {
        if (m_made)
            ++*m_made;
        // The item takes the factory's name, by which the tests recognise it in the bar. It is
        // removable, has a title line and does not stretch.
        return new TestItem(parent, getName(), true, true, false);
    }

private:
    int* m_made;
};

// Turned into a vector so that gtest can compare the whole list, order included, in one check.
std::vector<wxString> toVector(const Array<wxString>& names)
{
    return std::vector<wxString>(names.begin(), names.end());
}

// The handlers run before this returns. For a command that opens a modal dialog, that means only
// after the dialog has closed.
void sendMenu(wxWindow* window, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    window->HandleWindowEvent(event);
}

// Takes ownership of the menu and deletes it, so callers can pass the result of createPopupMenu()
// directly and must not use it afterwards. Each label is preceded by its id, which lets one
// comparison cover both.
std::vector<wxString> menuLabels(wxMenu* menu)
{
    std::vector<wxString> labels;
    for (wxMenuItem* item : menu->GetMenuItems())
        labels.push_back(wxString::Format("%d %s", item->GetId(), item->GetItemLabelText()));
    delete menu;
    return labels;
}

// Runs `act` once the add dialog runs modally.
struct OnAddDialog : wxTimer
{
    std::function<void(vnControlBarAddDialog*)> act;
    bool done = false;
    explicit OnAddDialog(std::function<void(vnControlBarAddDialog*)> a)
        : act(std::move(a))
    {
        // Repeats every 20 ms, because the dialog does not exist yet when the timer is made. It
        // must be started before the call that opens the dialog, since that call blocks; the
        // dialog's modal loop keeps timers running.
        Start(20);
    }
    void Notify() override
    {
        if (done)
            return;
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto* dialog = dynamic_cast<vnControlBarAddDialog*>(window);
            // A dialog that is built but not yet modal is passed over and looked at again on the
            // next tick, as only a running modal loop can be ended by a button.
            if (dialog && dialog->IsModal())
            {
                // Marked done and stopped before `act` runs, so a tick that arrives while `act`
                // handles events cannot run it a second time.
                done = true;
                Stop();
                act(dialog);
                return;
            }
        }
    }
};

// ASSERT_NE needs a function that returns void. On failure it leaves only this helper, not the
// test that called it.
void click(wxWindow* dialog, int id)
{
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    // Sent to the button and not to the dialog, so the event takes the way of a real click up to
    // the dialog's handlers.
    button->GetEventHandler()->ProcessEvent(event);
}
}

// Builds the bar as a page would have it: the bar and a content panel on the two sides of a
// resizer, inside a shown frame. Message boxes are answered by a hook, so no test waits for a
// user.
class GuiControlBar : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A skip in the base's SetUp returns only from that function, so it has to be checked
        // again here before any window is made.
        if (IsSkipped())
            return;
        // Keeps each request for the test to inspect and returns the answer set beforehand. The
        // lambda holds `this`, so TearDown must put the previous hook back before the fixture
        // goes.
        m_previousDialog = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            m_questions.push_back(request);
            return m_answer;
        });
        m_frame = new wxFrame(nullptr, wxID_ANY, "Control bar", wxPoint(30, 30), wxSize(900, 600));
        m_resizer = new vnResizer(m_frame, wxID_ANY, wxHORIZONTAL);
        m_bar = new CountingBar(m_resizer, wxID_ANY, "TestControlBar");
        m_content = new wxPanel(m_resizer);
        // The bar is the first window, so the sash position equals its width: 220 after the call
        // below.
        m_resizer->setWindow1(m_bar);
        m_resizer->setWindow2(m_content);
        m_frame->Show();
        pumpEvents(50);
        m_resizer->setSashPos(220);
        // Set last, so that TearDown and derived fixtures know the windows and hooks exist.
        m_active = true;
    }
    void TearDown() override
    {
        if (!m_active)
            return;
        m_frame->Destroy();
        // A top-level window is deleted only once events are processed. Pumping here lets the
        // frame go while the message hook is still in place.
        pumpEvents(20);
        CoreHooks::setMessageDialog(m_previousDialog);
        // The registry's chooser outlives the test, so the one installed by the dialog tests is
        // taken out again.
        vnControlBarManager::setChooser({});
    }

    TestItem* add(const wxString& name, bool removable = true, bool handle = true, bool stretchable = false)
    {
        // Items are children of the bar's itemArea, not of the bar itself; hiding that one window
        // hides them together.
        auto* item = new TestItem(m_bar->itemArea, name, removable, handle, stretchable);
        m_bar->addControl(item);
        return item;
    }
    // A press at the right end of the handle's title line: its remove button.
    static void pressRemove(vnControlBarItemHandle* handle) { handle->leftDown(wxPoint(handle->GetSize().x - 9, 5)); }

    wxFrame* m_frame = nullptr;
    vnResizer* m_resizer = nullptr;
    CountingBar* m_bar = nullptr;
    wxPanel* m_content = nullptr;
    std::vector<CoreHooks::MessageDialogRequest> m_questions;
    // No is the default, so a removal needs a test that explicitly says yes.
    int m_answer = wxNO;
    CoreHooks::MessageDialogFn m_previousDialog;
    bool m_active = false;
};

TEST_F(GuiControlBar, HidingAndShowingKeepsTheSavedWidthAndCallsTheHookOnce)
{
    add("Filters");
    EXPECT_TRUE(m_bar->isShowing());
    EXPECT_EQ(m_bar->GetSize().x, 220);
    // Read back and not fixed, since the window system decides how much of the frame's 600 is left
    // for the bar.
    const int height = m_bar->GetSize().y;

    m_bar->showBar(true); // already shown: nothing
    EXPECT_EQ(m_bar->changes, 0);

    m_bar->showBar(false);
    EXPECT_EQ(m_bar->changes, 1);
    EXPECT_FALSE(m_bar->isShowing());
    // The bar itself shrinks to a strip, while the saved and the real size still report the full
    // 220 for the way back.
    EXPECT_EQ(m_bar->getSavedSize(), wxSize(220, height));
    EXPECT_EQ(m_bar->getRealSize(), wxSize(220, height));
    const int strip = m_bar->GetSize().x;
    EXPECT_LT(strip, 60);
    // The sash moves in with the bar and is locked, so the strip cannot be dragged wider while the
    // bar is hidden.
    EXPECT_EQ(m_resizer->getSashPos(), strip);
    EXPECT_FALSE(m_resizer->isAdjustable());
    EXPECT_FALSE(m_bar->itemArea->IsShown());
    EXPECT_FALSE(m_bar->getOptions()->isShownFlag());
    EXPECT_EQ(m_bar->getOptions()->GetToolTipText(), "Click to Show");

    m_bar->showBar(false); // already hidden: nothing
    EXPECT_EQ(m_bar->changes, 1);

    // The page grows taller while the bar is hidden: it comes back at its saved width and
    // the current height.
    m_frame->SetSize(900, 700);
    pumpEvents(50);
    const int taller = m_bar->GetSize().y;
    EXPECT_GT(taller, height);
    // Only the width is remembered from before hiding; the height follows the frame even while
    // hidden.
    EXPECT_EQ(m_bar->getSavedSize(), wxSize(220, taller));

    m_bar->showBar(true);
    EXPECT_EQ(m_bar->changes, 2);
    EXPECT_TRUE(m_bar->isShowing());
    EXPECT_EQ(m_bar->GetSize(), wxSize(220, taller));
    EXPECT_EQ(m_resizer->getSashPos(), 220);
    EXPECT_TRUE(m_resizer->isAdjustable());
    EXPECT_TRUE(m_bar->itemArea->IsShown());
    EXPECT_EQ(m_bar->getOptions()->GetToolTipText(), "Click to Hide");
}

TEST_F(GuiControlBar, TheHeaderStripAndTheMenuHideAndShowTheBar)
{
    vnControlBarOptions* strip = m_bar->getOptions();
    // A hidden bar offers only Show: there is no adding of items until it is visible again.
    EXPECT_EQ(menuLabels(m_bar->createPopupMenu()),
              (std::vector<wxString>{"10379 Add New Item", "10380 Hide"}));
    // A click away from the menu corner toggles.
    strip->click(wxPoint(5, 5));
    EXPECT_FALSE(m_bar->isShowing());
    EXPECT_EQ(m_bar->changes, 1);
    EXPECT_EQ(menuLabels(m_bar->createPopupMenu()), (std::vector<wxString>{"10380 Show"}));
    // One command serves both directions, under the same id 10380 whether it reads Hide or Show,
    // so sending it twice shows the bar and hides it again.
    sendMenu(m_bar, vnControlBar::ID_SHOW);
    EXPECT_TRUE(m_bar->isShowing());
    EXPECT_TRUE(strip->isShownFlag());
    sendMenu(m_bar, vnControlBar::ID_SHOW);
    EXPECT_FALSE(m_bar->isShowing());
    EXPECT_EQ(m_bar->changes, 3);
    wxMouseEvent dclick(wxEVT_LEFT_DCLICK);
    strip->HandleWindowEvent(dclick);
    EXPECT_TRUE(m_bar->isShowing());
    // Four switches, by click, menu, menu and double click, and the hook called once for each.
    EXPECT_EQ(m_bar->changes, 4);
}

TEST_F(GuiControlBar, CollapsedItemsAndItemsWithoutTitleSurviveAHideShowCycle)
{
    TestItem* first = add("First");
    // The flags are removable, handle and stretchable, in that order, so this item has no title
    // line and a fixed height.
    TestItem* bare = add("Bare", false, false, false);
    TestItem* last = add("Last", false, true, true);
    ASSERT_EQ(m_bar->getEntryCount(), 3);
    // An item without a title line still has a handle in its entry; it is just hidden. Code that
    // walks the entries can rely on the pointer.
    EXPECT_FALSE(m_bar->getEntry(1).handle->IsShown());
    EXPECT_TRUE(bare->IsShown());
    // The stretchable item takes the height left over.
    EXPECT_GT(last->GetSize().y, 100);

    vnControlBarItemHandle* handle = m_bar->getEntry(0).handle;
    handle->leftDown(wxPoint(5, 5)); // the toggle square
    EXPECT_FALSE(handle->isExpanded());
    EXPECT_FALSE(first->IsShown());
    EXPECT_TRUE(bare->IsShown());
    EXPECT_TRUE(last->IsShown());

    // Showing the bar must not simply show every child: "First" has to stay collapsed and the
    // handle of "Bare" hidden, each as it was before.
    m_bar->showBar(false);
    m_bar->showBar(true);
    EXPECT_FALSE(first->IsShown());
    EXPECT_TRUE(handle->IsShown());
    EXPECT_FALSE(m_bar->getEntry(1).handle->IsShown());
    EXPECT_TRUE(bare->IsShown());
    EXPECT_TRUE(last->IsShown());

    wxMouseEvent dclick(wxEVT_LEFT_DCLICK);
    // A double click on the handle switches the collapsed item back, as the toggle square did.
    handle->HandleWindowEvent(dclick);
    EXPECT_TRUE(handle->isExpanded());
    EXPECT_TRUE(first->IsShown());
    // A press on the title only marks the handle pressed; motion clears it.
    handle->leftDown(wxPoint(40, 5));
    EXPECT_TRUE(handle->isPressed());
    wxMouseEvent motion(wxEVT_MOTION);
    handle->HandleWindowEvent(motion);
    EXPECT_FALSE(handle->isPressed());
}

TEST_F(GuiControlBar, RemovalAsksFirstAndRemovesOnlyOnYes)
{
    // Not removable but with a handle, so the same press lands on a title line without a remove
    // button.
    add("Keep", false);
    add("Import Status");
    vnControlBarItemHandle* fixed = m_bar->getEntry(0).handle;
    vnControlBarItemHandle* removable = m_bar->getEntry(1).handle;

    // The right end of a non-removable item's handle is plain title: no question.
    pressRemove(fixed);
    EXPECT_TRUE(m_questions.empty());
    EXPECT_TRUE(fixed->isPressed());

    m_answer = wxNO;
    pressRemove(removable);
    ASSERT_EQ(m_questions.size(), 1u);
    EXPECT_EQ(m_questions[0].message, "Are you sure you want to remove Import Status?");
    EXPECT_EQ(m_questions[0].caption, "Confirm Item Removal");
    // Masked, so the check demands these flags and lets others be present.
    EXPECT_EQ(m_questions[0].style & (wxYES_NO | wxICON_QUESTION), wxYES_NO | wxICON_QUESTION);
    EXPECT_FALSE(m_questions[0].allowOptOut);
    EXPECT_EQ(m_questions[0].yesCaption, "&Yes");
    EXPECT_EQ(m_questions[0].noCaption, "&No");
    // The question belongs to the handle that was pressed, not to the bar or the frame.
    EXPECT_EQ(m_questions[0].parent, removable);
    // Removal is delayed, so the events are given time to run: a removal wrongly queued after No
    // would show in the count.
    pumpEvents(30);
    EXPECT_EQ(m_bar->getEntryCount(), 2);

    m_answer = wxYES;
    pressRemove(removable);
    // The press is still inside the handle's own leftDown when Yes comes back. Destroying the
    // handle at that point would take the object away from under the running call.
    EXPECT_EQ(m_bar->getEntryCount(), 2); // removed after the current event
    ASSERT_TRUE(pumpUntil([&] { return m_bar->getEntryCount() == 1; }, 1000));
    // The fixed item has moved up to index 0. From here on `removable` points to a handle that has
    // been removed and must not be used.
    EXPECT_EQ(m_bar->getEntry(0).handle, fixed);

    // A removal event from anything but one of its handles is ignored.
    wxCommandEvent stray(vnEVT_CONTROLBAR_REMOVE);
    // The sender is the content panel, which is no handle of this bar, so the event matches no
    // entry and the count stays at 1.
    stray.SetEventObject(m_content);
    m_bar->HandleWindowEvent(stray);
    EXPECT_EQ(m_bar->getEntryCount(), 1);
}

// Adds two panels that serve as registration keys, standing for two pages that each bring their
// own factories.
class GuiControlBarFactories : public GuiControlBar
{
protected:
    void SetUp() override
    {
        GuiControlBar::SetUp();
        // Without an active base there is no m_content to put the panels on.
        if (!m_active)
            return;
        m_keyA = new wxPanel(m_content);
        m_keyB = new wxPanel(m_content);
    }
    void TearDown() override
    {
        if (m_active)
        {
            // The registry is shared by the tests, so factories left in it would turn up in the
            // next one. They are removed before the base destroys the frame and, with it, the
            // panels used as keys.
            vnControlBarManager::inst()->removeCreators(m_keyA);
            vnControlBarManager::inst()->removeCreators(m_keyB);
        }
        GuiControlBar::TearDown();
    }
    // The pages that register.
    wxWindow* keyA() { return m_keyA; }
    wxWindow* keyB() { return m_keyB; }
    wxWindow* m_keyA = nullptr;
    wxWindow* m_keyB = nullptr;
};

TEST_F(GuiControlBarFactories, TheRegistryKeepsTheFirstOfANameInRegistrationOrder)
{
    vnControlBarManager* registry = vnControlBarManager::inst();
    // Two counters tell which of the two factories named "B" was really called.
    int madeB = 0;
    int madeDuplicate = 0;
    registry->addCreator(keyA(), new TestCreator("B", "Bee", &madeB));
    registry->addCreator(keyB(), new TestCreator("A", "Ay"));
    registry->addCreator(keyB(), new TestCreator("B", "Second bee", &madeDuplicate));
    registry->addCreator(keyB(), new TestCreator("b", "Lower case is another name"));
    // The second "B" is left out although it came from another key, while "b" is kept because
    // names are compared with their case.
    EXPECT_EQ(toVector(registry->getCreatorList()), (std::vector<wxString>{"B", "A", "b"}));
    EXPECT_EQ(toVector(registry->getCreatorListDesc()),
              (std::vector<wxString>{"Bee", "Ay", "Lower case is another name"}));

    vnControlBarItem* item = registry->createItem("B", m_bar->itemArea);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(madeB, 1);
    EXPECT_EQ(madeDuplicate, 0);
    EXPECT_EQ(item->GetParent(), m_bar->itemArea);
    // Creating an item does not add it to a bar, even with the bar's itemArea as parent; so the
    // test has to destroy it itself.
    EXPECT_EQ(item->getBar(), nullptr);
    item->Destroy();
    EXPECT_EQ(registry->createItem("C", m_bar->itemArea), nullptr);

    // The result says whether the key had anything registered, so the second call gives false.
    EXPECT_TRUE(registry->removeCreators(keyB()));
    EXPECT_FALSE(registry->removeCreators(keyB()));
    EXPECT_EQ(toVector(registry->getCreatorList()), std::vector<wxString>{"B"});
    EXPECT_TRUE(registry->removeCreators(keyA()));
    EXPECT_EQ(registry->createItem("B", m_bar->itemArea), nullptr);
}

TEST_F(GuiControlBarFactories, TheBaseFactoryReportsAPureVirtualCall)
{
    // Used directly, without the override that TestCreator supplies.
    vnControlBarItemCreator base("Base", "", Array<wxString>());
    EXPECT_THROW(base.create(m_bar->itemArea), Exception);
}

TEST_F(GuiControlBarFactories, TheAddDialogListsAToZAndTheChosenItemJoinsThatBar)
{
    // Makes this dialog the one the bar's add command asks; the fixture's TearDown takes it back.
    vnControlBarAddDialog::install();
    // Registered against the alphabet, so that a list in registration order would differ from the
    // sorted one expected below.
    vnControlBarManager::inst()->addCreator(keyA(), new TestCreator("Import Status", "Reports information on the current import status"));
    vnControlBarManager::inst()->addCreator(keyB(), new TestCreator("Another Item", "Second description"));
    EXPECT_EQ(toVector(vnControlBarManager::inst()->getCreatorList()),
              (std::vector<wxString>{"Import Status", "Another Item"}));

    std::vector<wxString> listed;
    wxString firstDescription;
    wxString secondDescription;
    wxString title;
    OnAddDialog driver([&](vnControlBarAddDialog* dialog) {
        title = dialog->GetTitle();
        for (unsigned i = 0; i < dialog->getList()->GetCount(); ++i)
            listed.push_back(dialog->getList()->GetString(i));
        // Read before anything is selected by hand: the first row is already chosen when the
        // dialog opens, and its description shown.
        firstDescription = dialog->getText()->GetValue();
        dialog->getList()->SetSelection(1);
        // SetSelection sends no event, so the one a user's click would cause is sent by hand; the
        // description changes in response to it.
        wxCommandEvent change(wxEVT_LISTBOX, dialog->getList()->GetId());
        change.SetEventObject(dialog->getList());
        change.SetInt(1);
        dialog->getList()->HandleWindowEvent(change);
        secondDescription = dialog->getText()->GetValue();
        click(dialog, wxID_OK);
    });
    // Blocks until the driver has closed the dialog, so the checks below see what the driver
    // collected.
    sendMenu(m_bar, vnControlBar::ID_ADD_ITEM);
    EXPECT_TRUE(driver.done);
    EXPECT_EQ(title, "Choose a New Item");
    EXPECT_EQ(listed, (std::vector<wxString>{"Another Item", "Import Status"}));
    // The descriptions must follow the sorted rows. Taken in registration order, the two would be
    // swapped.
    EXPECT_EQ(firstDescription, "Second description");
    EXPECT_EQ(secondDescription, "Reports information on the current import status");
    ASSERT_EQ(m_bar->getEntryCount(), 1);
    EXPECT_EQ(m_bar->getEntry(0).item->getName(), "Import Status");
    // Unlike an item fresh from createItem, one that has joined knows its bar.
    EXPECT_EQ(m_bar->getEntry(0).item->getBar(), m_bar);

    // Cancel adds nothing.
    OnAddDialog cancel([&](vnControlBarAddDialog* dialog) { click(dialog, wxID_CANCEL); });
    sendMenu(m_bar, vnControlBar::ID_ADD_ITEM);
    EXPECT_TRUE(cancel.done);
    EXPECT_EQ(m_bar->getEntryCount(), 1);
}

TEST_F(GuiControlBarFactories, WithNoFactoryTheDialogIsEmptyAndOkAddsNothing)
{
    vnControlBarAddDialog::install();
    // Starting values that differ from the expected 0 and empty text, so the checks pass only if
    // the driver really read the dialog.
    unsigned rows = 99;
    wxString text = "unset";
    OnAddDialog driver([&](vnControlBarAddDialog* dialog) {
        rows = dialog->getList()->GetCount();
        text = dialog->getText()->GetValue();
        click(dialog, wxID_OK);
    });
    sendMenu(m_bar, vnControlBar::ID_ADD_ITEM);
    EXPECT_TRUE(driver.done);
    EXPECT_EQ(rows, 0u);
    EXPECT_EQ(text, "");
    EXPECT_EQ(m_bar->getEntryCount(), 0);
}
