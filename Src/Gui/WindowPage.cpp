/*
 * Builds a page in two stages and keeps the control bars of shared pages alike. The constructor
 * makes the splitter and bar from stored settings; the first paint queues a WindowPageGuiExecutor,
 * which calls processCreation and through it create, where the derived page supplies its content.
 * Changes to a shared bar go through WindowPageManager, at once when it is shown or hidden and
 * after a short rest when its sash moves. The manager's m_updating flag keeps the pages' reactions
 * from starting further rounds.
 */
#include "Gui/WindowPage.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "Core/Settings/GuiOptions.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnResizer.h"

namespace
{
const char* const kBarItem = "ControlBar";
const int kDefaultSplitterSize = 265;
const int kSashRestMs = 250;
} // namespace

const wxString WindowPage::sharedKey = "WP-00-Shared";

wxBEGIN_EVENT_TABLE(WindowPage, WindowBase)
    EVT_PAINT(WindowPage::winPaint)
    EVT_TIMER(wxID_ANY, WindowPage::tmrPosChanging)
wxEND_EVENT_TABLE()

// ---- WindowPage ----

WindowPage::WindowPage(const wxString& name, wxWindow* parent, int id, const Array<wxString>&, bool shared,
                       bool withControlBar)
    : WindowBase(name, parent, id, 0)
    , m_settingsKey(name)
{
    // Timer events go to this page, where the event table takes them under any id.
    m_sashTimer.SetOwner(this);
    // Nothing to ask or finish until the content exists.
    queryOnClose = false;
    postProcessOnClose = false;

    const bool sharing = shared && withControlBar;
    bool firstShared = false;
    if (sharing)
    {
        m_settingsKey = sharedKey;
        WindowPageManager::inst()->add(this);
        // The page has just added itself, so a count of 1 means that no other shared page is open.
        firstShared = WindowPageManager::inst()->getPages().getCount() == 1;
    }

    if (withControlBar)
    {
        m_splitter = new vnResizer(this, wxID_ANY, wxHORIZONTAL, 0, wxString());
        if (sharing)
            m_controlBar = new vnPageControlBar(this, m_splitter, wxID_ANY, name);
        else
            m_controlBar = new vnControlBar(m_splitter, wxID_ANY, name);
        const int size = GuiOptions::getSplitterSize(m_settingsKey, kBarItem, kDefaultSplitterSize);
        m_splitter->setWindow1(m_controlBar, false);
        m_splitter->setSashPos(size);
        // Connected after setSashPos, so applying the stored position does not count as a move by
        // the user.
        m_slots.addSlot(m_splitter->sashMoved.connect(
            new Slot_1_MemFunc<WindowPage, int>(&m_splitter->sashMoved, this, &WindowPage::sashChanged)));
        m_controlBar->showBar(GuiOptions::sideBarShown(m_settingsKey, kBarItem));

        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_splitter, 1, wxEXPAND | wxALL, 0);
        SetSizerAndFit(sizer);
        if (parent)
            SetSize(parent->GetSize());
    }

    Layout();
    Show();
    m_built = true;

    // Settings are written when the last shared page closes, so while others are open their live
    // state is newer than what was just loaded.
    if (sharing && !firstShared)
        WindowPageManager::inst()->updateThisToMatchAll(this);
}

WindowPage::~WindowPage()
{
    m_sashTimer.Stop();
    // This page is still listed here, so the count must be read before remove. When three shared
    // pages close in turn the counts are 3, 2 and 1, and the third one stores. A page with its own
    // key stores regardless of the count.
    WindowPageManager* manager = WindowPageManager::inst();
    // Shared pages hold one common state: only the last of them writes it.
    const bool store = m_settingsKey != sharedKey || manager->getPages().getCount() == 1;
    if (store && m_controlBar)
    {
        // The full width also while collapsed, so the splitter opens at it next
        // time.
        GuiOptions::setSplitterSize(m_settingsKey, kBarItem, m_controlBar->getRealSize().x);
        GuiOptions::sideBarShown(m_settingsKey, kBarItem, m_controlBar->isShowing());
    }
    // Does nothing for a page that was never added, so unshared pages may call it too.
    manager->remove(this);
    m_slots.disconnectAll();
}

void WindowPage::loadControlBarItems(vnControlBar*)
{
}

void WindowPage::creationComplete()
{
}

void WindowPage::create()
{
    if (m_content)
        return;
    // A direct call before the first paint also cancels the queued build that the paint would have
    // started.
    m_creationPending = false;
    if (m_splitter)
    {
        // m_content is set before the two hooks run, so loadControlBarItems and creationComplete
        // can reach the content through getContentWindow.
        m_content = createRightSide(m_splitter);
        m_splitter->setWindow2(m_content);
        loadControlBarItems(m_controlBar);
    }
    else
    {
        m_content = createRightSide(this);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        if (m_content)
            sizer->Add(m_content, 1, wxEXPAND | wxALL, 0);
        SetSizer(sizer);
        Layout();
    }
    queryOnClose = true;
    postProcessOnClose = true;
    creationComplete();
}

void WindowPage::processCreation()
{
    auto* busy = new vnBusyInfoFrame(this, "Loading, please wait...");
    busy->Show();
    // Update paints the message immediately. The build below keeps the GUI thread busy, so an
    // ordinary paint event would come too late.
    busy->Update();

    wxWindow* top = getTopLevelWindow();
    if (top)
        top->Freeze();
    // Runs on both the normal and the exception path. Each Freeze needs its Thaw, or the main
    // window would stop repainting, and the busy window must not outlive a failed build.
    auto finish = [&]
    {
        if (top)
            top->Thaw();
        busy->Hide();
        busy->Destroy();
    };
    try
    {
        create();
        SetSize(GetSize());
        // The content came after the page got its size, so the page and then its parent are laid
        // out again to give it its place.
        Layout();
        if (wxWindow* parent = GetParent())
        {
            parent->SetSize(parent->GetSize());
            parent->Layout();
        }
        Layout();
        // The build was queued, so the page may no longer be on screen by now; its button bar is
        // then not brought up.
        if (IsShownOnScreen())
        {
            if (vnButtonBar* bar = vnButtonBar::getWindowButtonBar(this))
                bar->show();
        }
        if (top)
            top->Refresh();
    }
    catch (...)
    {
        finish();
        throw;
    }
    finish();
}

void WindowPage::winPaint(wxPaintEvent& event)
{
    // Clearing the flag before queueing means that further paints cannot queue a second build.
    if (m_creationPending)
    {
        // Built after this paint, through the GUI thread's queue, not inside the
        // handler.
        m_creationPending = false;
        (new WindowPageGuiExecutor(this))->ready();
    }
    // No wxPaintDC is made here, so the default handling must validate the region; on Windows
    // paint events would otherwise keep coming.
    event.Skip();
}

void WindowPage::sashChanged(int)
{
    if (m_settingsKey != sharedKey)
        return;
    // The other pages follow once the sash has rested.
    m_sashTimer.Stop();
    // Every move restarts the wait: moves at 0, 100 and 200 ms give one update at about 450 ms.
    m_sashTimer.StartOnce(kSashRestMs);
}

void WindowPage::tmrPosChanging(wxTimerEvent&)
{
    WindowPageManager::inst()->updateAllToMatchThis(this);
}

// ---- vnPageControlBar ----

vnPageControlBar::vnPageControlBar(WindowPage* page, wxWindow* parent, wxWindowID id, const wxString& name)
    : vnControlBar(parent, id, name)
    , m_page(page)
{
}

void vnPageControlBar::showBarChanged()
{
    // The base handles the change first; the other pages are then matched to the resulting state.
    vnControlBar::showBarChanged();
    if (m_page && m_page->isBuilt())
        WindowPageManager::inst()->updateAllToMatchThis(m_page);
}

// ---- WindowPageGuiExecutor ----

WindowPageGuiExecutor::WindowPageGuiExecutor(WindowPage* page)
    : m_page(page)
{
}

void WindowPageGuiExecutor::execute()
{
    if (WindowPage* page = m_page.get())
    {
        // The weak reference turns null once the page is destroyed. This check covers a page whose
        // deletion has begun but not finished.
        if (!page->IsBeingDeleted())
            page->processCreation();
    }
}

// ---- WindowPageManager ----

WindowPageManager* WindowPageManager::inst()
{
    static WindowPageManager manager;
    return &manager;
}

void WindowPageManager::add(WindowPage* page)
{
    m_pages.add(page);
}

void WindowPageManager::remove(WindowPage* page)
{
    for (int i = 0; i < m_pages.getCount(); ++i)
    {
        if (m_pages[i] == page)
        {
            m_pages.removeAt(i);
            return;
        }
    }
}

void WindowPageManager::updateAllToMatchThis(WindowPage* page)
{
    // Switching another page's bar calls back into this method through showBarChanged; the flag
    // ends that nested call here.
    if (m_updating || !page->getControlBar())
        return;
    m_updating = true;
    const bool shown = page->getControlBar()->isShowing();
    const int position = page->getSplitter()->getSashPos();
    // A copy: a page's reaction must not change the list under the walk.
    const Array<WindowPage*> pages = m_pages;
    for (WindowPage* other : pages)
    {
        if (other == page || !other->getControlBar())
            continue;
        // The position is passed on only while the bar is shown, and after the other bar has been
        // opened. With this page at 300 and another collapsed, the other opens and then moves to
        // 300. When hiding, the others' positions are left alone.
        if (shown)
        {
            if (!other->getControlBar()->isShowing())
                other->getControlBar()->showBar(true);
            other->getSplitter()->setSashPos(position);
        }
        else if (other->getControlBar()->isShowing())
        {
            other->getControlBar()->showBar(false);
        }
    }
    m_updating = false;
}

void WindowPageManager::updateThisToMatchAll(WindowPage* page)
{
    if (m_updating || !page->getControlBar())
        return;
    // Without the flag, showBar below would reach updateAllToMatchThis and push the new page's
    // half-matched state onto the others.
    m_updating = true;
    const Array<WindowPage*> pages = m_pages;
    for (WindowPage* other : pages)
    {
        if (other == page || !other->getControlBar())
            continue;
        const bool shown = other->getControlBar()->isShowing();
        if (shown != page->getControlBar()->isShowing())
            page->getControlBar()->showBar(shown);
        if (other->getSplitter()->getSashPos() != page->getSplitter()->getSashPos())
            page->getSplitter()->setSashPos(other->getSplitter()->getSashPos());
    }
    m_updating = false;
}

// ---- vnBusyInfoFrame ----

vnBusyInfoFrame::vnBusyInfoFrame(WindowPage* page, const wxString& message)
    : wxFrame(page, wxID_ANY, "Busy", wxDefaultPosition, wxDefaultSize, wxFRAME_TOOL_WINDOW | wxBORDER_SIMPLE, "frame")
{
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    auto* text = new wxStaticText(panel, wxID_ANY, message);
    panel->SetCursor(*wxHOURGLASS_CURSOR);
    text->SetCursor(*wxHOURGLASS_CURSOR);

    // Covers the page, the message in its middle.
    wxSize size = page->GetSize();
    // A page without a size yet cannot be covered, so the window fits the message with 10 pixels
    // on each side.
    if (size.x <= 0 || size.y <= 0)
        size = text->GetBestSize() + wxSize(20, 20);
    SetClientSize(size);
    panel->SetSize(GetClientSize());
    const wxSize textSize = text->GetBestSize();
    // Centres the text: a 120 by 16 message on an 800 by 600 panel goes to 340, 292.
    text->SetSize((panel->GetSize().x - textSize.x) / 2, (panel->GetSize().y - textSize.y) / 2, textSize.x, textSize.y);
    const wxPoint origin = page->GetScreenPosition();
    const wxSize outer = GetSize();
    // The outer size includes the border, so the offset is slightly negative and the border
    // overhangs the page evenly: 800 inside and 802 outside gives -1.
    Move(origin.x + (size.x - outer.x) / 2, origin.y + (size.y - outer.y) / 2);
}
