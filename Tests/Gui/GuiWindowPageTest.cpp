// Pages of the main window for real: the content built on first paint behind
// the "Loading, please wait..." window, once; a page gone before its turn; the
// stored bar width and shown state; pages that share one bar state.
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "Core/Settings/GuiOptions.h"
#include "Gui/Controls/vnResizer.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/WindowPage.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"

namespace
{
std::string utf8(const wxString& text)
{
    // The string copies the bytes before the temporary buffer from utf8_str() is released at the
    // end of the statement.
    return std::string(text.utf8_str().data());
}

// Searches the list of top-level windows that wxWidgets keeps and returns null when no busy window
// is left. The tests poll it to see the window appear and go.
vnBusyInfoFrame* busyWindow()
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        if (auto* busy = dynamic_cast<vnBusyInfoFrame*>(window))
        {
            // A destroyed top-level window stays in the list until the event loop deletes it, so
            // one that is on its way out counts as gone.
            if (!busy->IsBeingDeleted())
                return busy;
        }
    }
    return nullptr;
}

// Returns the label of the first static text found depth first, because the text may sit inside a
// nested panel.
wxString textOf(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            return text->GetLabel();
        const wxString inner = textOf(child);
        // An empty result means that this branch had no text, so the search goes on with the next
        // sibling.
        if (!inner.empty())
            return inner;
    }
    return wxString();
}

// A page that counts its hooks and notes what it saw while its content was
// made.
class CountingPage : public WindowPage
{
public:
    CountingPage(wxWindow* parent, const wxString& name, bool shared, bool withBar)
        : WindowPage(name, parent, wxID_ANY, Array<wxString>(), shared, withBar)
    {
    }

    // Notes the state of the screen at the moment the content is made. By the time the test has
    // control again, the busy window and the freeze are already being undone.
    wxWindow* createRightSide(wxWindow* parent) override
    {
        ++created;
        if (vnBusyInfoFrame* busy = busyWindow())
        {
            busyShown = busy->IsShown();
            busyText = utf8(textOf(busy));
        }
        wxWindow* top = getTopLevelWindow();
        frozenWhileBuilding = top && top->IsFrozen();
        // Thrown after the notes are taken and before the panel exists, so a failed build leaves
        // no content behind.
        if (throwIt)
            throw std::runtime_error("no content today");
        return new wxPanel(parent);
    }
    void loadControlBarItems(vnControlBar* bar) override
    {
        ++loaded;
        loadedBar = bar;
    }
    void creationComplete() override
    {
        ++completed;
        // Records whether both flags are already set when this hook runs; reading them after the
        // build could not show that order.
        flagsAtCompletion = queryOnClose && postProcessOnClose;
    }

    int created = 0;
    int loaded = 0;
    int completed = 0;
    vnControlBar* loadedBar = nullptr;
    bool busyShown = false;
    std::string busyText;
    bool frozenWhileBuilding = false;
    bool flagsAtCompletion = false;
    bool throwIt = false;
};
} // namespace

// Provides a hidden frame with a queue that is ready from the start, so a page is built as soon as
// it is painted. A test decides when that happens by showing the frame.
class GuiWindowPage : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        m_frame = new wxFrame(nullptr, wxID_ANY, "Pages", wxDefaultPosition, wxSize(800, 600));
        m_receiver = std::make_unique<GuiExecutorReceiver>(m_frame);
        // Without this the queue would hold back every page creation, which one of the tests below
        // uses on purpose.
        m_receiver->setReady();
    }
    void TearDown() override
    {
        // Null when SetUp returned early because of a skip.
        if (m_frame)
        {
            // The receiver was made for the frame and is released before it.
            m_receiver.reset();
            m_frame->Destroy();
            // Lets the frame and its remaining pages really be deleted while the user folder still
            // exists, since pages store their bar state when they go.
            pumpEvents(50);
        }
        m_user.reset();
    }

    CountingPage* page(const wxString& name, bool shared = false, bool withBar = true)
    {
        auto* made = new CountingPage(m_frame, name, shared, withBar);
        // Sized by hand because a frame fits its child to the client area only when it has a
        // single one, and several tests put more pages into it.
        made->SetSize(m_frame->GetClientSize());
        return made;
    }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    wxFrame* m_frame = nullptr;
    std::unique_ptr<GuiExecutorReceiver> m_receiver;
};

TEST_F(GuiWindowPage, ContentIsBuiltOnFirstPaintBehindTheBusyWindowAndOnlyOnce)
{
    CountingPage* built = page("WP-Lazy");
    EXPECT_FALSE(built->queryOnClose);
    EXPECT_FALSE(built->postProcessOnClose);
    // The frame is still hidden, so no paint event arrives however long the events are pumped.
    pumpEvents(150);
    EXPECT_EQ(built->created, 0) << "a page that is never shown is never built";
    EXPECT_TRUE(built->isCreationPending());

    m_frame->Show();
    ASSERT_TRUE(pumpUntil([&] { return built->created == 1; }));
    EXPECT_TRUE(built->busyShown);
    EXPECT_EQ(built->busyText, "Loading, please wait...");
    EXPECT_TRUE(built->frozenWhileBuilding);
    EXPECT_EQ(built->loaded, 1);
    EXPECT_EQ(built->loadedBar, built->getControlBar());
    EXPECT_EQ(built->completed, 1);
    EXPECT_TRUE(built->flagsAtCompletion);
    EXPECT_EQ(built->getSplitter()->getWindow2(), built->getContentWindow());
    // The busy window is destroyed through the event loop, so it may still be listed right after
    // the build.
    EXPECT_TRUE(pumpUntil([] { return busyWindow() == nullptr; })) << "the busy window goes away";
    EXPECT_FALSE(m_frame->IsFrozen());

    // Forces another paint of a page that is already built; the count must stay at one.
    built->Refresh();
    built->Update();
    pumpEvents(150);
    EXPECT_EQ(built->created, 1);
}

TEST_F(GuiWindowPage, PageBuiltDirectlyIsNotBuiltAgainOnPaint)
{
    CountingPage* direct = page("WP-Direct", false, false);
    // Built without a control bar, so there is no splitter and the content is a direct child of
    // the page.
    direct->create();
    EXPECT_EQ(direct->created, 1);
    EXPECT_TRUE(direct->queryOnClose);
    EXPECT_EQ(direct->loaded, 0) << "no control bar, no items";
    EXPECT_EQ(direct->getContentWindow()->GetParent(), direct);
    m_frame->Show();
    pumpEvents(200);
    EXPECT_EQ(direct->created, 1);
}

TEST_F(GuiWindowPage, PageDestroyedBeforeItsTurnIsNotBuilt)
{
    // The queue holds the creation back, as during the start.
    m_receiver = std::make_unique<GuiExecutorReceiver>(m_frame);
    CountingPage* doomed = page("WP-Doomed");
    m_frame->Show();
    // The paint has queued exactly one creation, which the unready queue keeps waiting.
    ASSERT_TRUE(pumpUntil([&] { return m_receiver->getPendingCount() == 1; }));
    // A child window is deleted at once, so the pointer must not be used from here on. The test
    // can only watch the queue empty itself without touching the page.
    doomed->Destroy();
    pumpEvents(20);
    m_receiver->setReady();
    m_receiver->kick();
    pumpEvents(100);
    EXPECT_EQ(m_receiver->getPendingCount(), 0);
}

TEST_F(GuiWindowPage, FailedBuildStillThawsAndRemovesTheBusyWindow)
{
    CountingPage* failing = page("WP-Failing");
    failing->throwIt = true;
    // Called directly and not through a paint event, so that the exception reaches the test and
    // not the event loop.
    EXPECT_THROW(failing->processCreation(), std::runtime_error);
    EXPECT_FALSE(m_frame->IsFrozen());
    EXPECT_TRUE(pumpUntil([] { return busyWindow() == nullptr; }));
}

TEST_F(GuiWindowPage, BarWidthAndStateAreStoredUnderThePageName)
{
    CountingPage* first = page("WP-Stored");
    EXPECT_EQ(first->getSplitter()->getSashPos(), 265) << "the default width";
    // The width is changed first and the bar hidden afterwards, so the collapsed width would be
    // stored if the page simply saved the current sash position.
    first->getSplitter()->setSashPos(300);
    first->getControlBar()->showBar(false);
    EXPECT_FALSE(first->getControlBar()->isShowing());
    // Deleting the page is what writes its state, so the options are read right after it.
    delete first;
    // The expanded width, although the bar was collapsed.
    EXPECT_EQ(GuiOptions::getSplitterSize("WP-Stored", "ControlBar", -1), 300);
    EXPECT_FALSE(GuiOptions::sideBarShown("WP-Stored", "ControlBar"));

    CountingPage* second = page("WP-Stored");
    EXPECT_FALSE(second->getControlBar()->isShowing());
    // A hidden bar still knows its expanded width, and showing it moves the sash back to 300.
    EXPECT_EQ(second->getControlBar()->getRealSize().x, 300);
    second->getControlBar()->showBar(true);
    EXPECT_EQ(second->getSplitter()->getSashPos(), 300);
    // The fallback of -1 comes back, so a page with its own state leaves the common entry alone.
    EXPECT_EQ(GuiOptions::getSplitterSize(WindowPage::sharedKey, "ControlBar", -1), -1);
}

TEST_F(GuiWindowPage, SharedPagesFollowEachOther)
{
    CountingPage* a = page("WP-A", true);
    CountingPage* b = page("WP-B", true);
    EXPECT_EQ(a->getSettingsKey(), WindowPage::sharedKey);

    a->getControlBar()->showBar(false);
    EXPECT_FALSE(b->getControlBar()->isShowing()) << "hiding follows at once";

    a->getControlBar()->showBar(true);
    EXPECT_TRUE(b->getControlBar()->isShowing());
    EXPECT_EQ(b->getSplitter()->getSashPos(), a->getSplitter()->getSashPos());

    // A drag: the other page follows once the sash has rested for 250 ms.
    a->getSplitter()->setSashPos(330);
    a->getSplitter()->sashMoved.emit(330);
    // Unlike hiding, a new width is not passed on at once; the running timer shows that it is
    // still waiting.
    EXPECT_NE(b->getSplitter()->getSashPos(), 330);
    EXPECT_TRUE(a->getSashTimer().IsRunning());
    EXPECT_TRUE(pumpUntil([&] { return b->getSplitter()->getSashPos() == 330; }, 3000));

    // A page opened later takes over the common state.
    a->getControlBar()->showBar(false);
    // Created while the common bar is hidden. It starts hidden too, and when the bar is shown
    // again it has the width of 330 from a drag made before it existed.
    CountingPage* c = page("WP-C", true);
    EXPECT_FALSE(c->getControlBar()->isShowing());
    a->getControlBar()->showBar(true);
    EXPECT_TRUE(c->getControlBar()->isShowing());
    EXPECT_EQ(c->getSplitter()->getSashPos(), 330);
}

TEST_F(GuiWindowPage, OnlyTheLastSharedPageStoresTheState)
{
    CountingPage* pages[3] = {page("WP-1", true), page("WP-2", true), page("WP-3", true)};
    pages[0]->getControlBar()->showBar(false);
    // The pages are deleted one by one. After the first and second the fallback -1 is read, and
    // after the third 265, the default width, although the bar is hidden.
    for (int i = 0; i < 3; ++i)
    {
        delete pages[i];
        const int stored = GuiOptions::getSplitterSize(WindowPage::sharedKey, "ControlBar", -1);
        if (i < 2)
            EXPECT_EQ(stored, -1) << "page " << i + 1 << " is not the last";
        else
            EXPECT_EQ(stored, 265);
    }
    EXPECT_FALSE(GuiOptions::sideBarShown(WindowPage::sharedKey, "ControlBar"));
    // Even the page that did the storing writes only under the common key and not under its own
    // name.
    EXPECT_EQ(GuiOptions::getSplitterSize("WP-3", "ControlBar", -1), -1);
}
