#include "Gui/Controls/vnButtonBar.h"

#include <algorithm>
#include <functional>

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "Core/BitmapManager.h"
#include "Core/Log.h"
#include "Gui/Controls/vnButtonBarButton.h"
#include "Gui/Controls/vnImageButton.h"

wxDEFINE_EVENT(vnEVT_BUTTONBAR_SHOW, wxCommandEvent);
wxDEFINE_EVENT(vnEVT_BUTTONBAR_REFRESH, wxCommandEvent);

namespace
{
const int kArrowLeftId = 11669;
const int kArrowRightId = 11670;

// The painted controls that redraw once a page switch has settled. Matched by their
// registered class names, so that controls which are not linked into a program are
// simply never found.
const char* const kRefreshedClasses[] = {
    "vnButtonBarButton", "vnControlBar", "vnControlBarItem", "vnControlBarItemHandle", "vnControlBarOptions",
    "vnHyperlinkCtrl",   "vnImageButton", "vnPlayerSelect",  "vnStatRangeBar",
};

bool isRefreshed(wxWindow* window)
{
    const wxClassInfo* info = window->GetClassInfo();
    for (const char* name : kRefreshedClasses)
    {
        const wxClassInfo* wanted = wxClassInfo::FindClass(name);
        if (wanted && info->IsKindOf(wanted))
            return true;
    }
    return false;
}

void refreshTree(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (isRefreshed(child))
            child->Refresh();
        refreshTree(child);
    }
}

// Whether `window` is `ancestor` or lies inside it.
bool isWithin(wxWindow* window, wxWindow* ancestor)
{
    for (wxWindow* w = window; w; w = w->GetParent())
    {
        if (w == ancestor)
            return true;
    }
    return false;
}
}

// ---- vnButtonBarHandler -------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(vnButtonBarHandler, wxEvtHandler);

wxBEGIN_EVENT_TABLE(vnButtonBarHandler, wxEvtHandler)
wxEND_EVENT_TABLE()

vnButtonBarHandler::vnButtonBarHandler() = default;
vnButtonBarHandler::~vnButtonBarHandler() = default;

// ---- vnButtonBar::Buttons -----------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(vnButtonBar::Buttons, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(vnButtonBar::Buttons, wxPanel)
    EVT_BUTTON(wxID_ANY, vnButtonBar::Buttons::btnToggle)
wxEND_EVENT_TABLE()
// clang-format on

vnButtonBar::Buttons::Buttons() = default;

vnButtonBar::Buttons::Buttons(wxWindow* parent, vnButtonBar* owner)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , m_owner(owner)
{
    m_sizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(m_sizer);
}

vnButtonBar::Buttons::~Buttons() = default;

void vnButtonBar::Buttons::addOption(const wxString& title, wxWindow* page, const wxBitmap& icon, bool select)
{
    bool anySelected = false;
    for (const Option& o : m_options)
        anySelected = anySelected || o.selected;
    const bool selected = select && !anySelected;

    auto* button = new vnButtonBarButton(this, wxID_ANY, title, icon);
    button->m_first = m_options.isEmpty();
    if (!m_options.isEmpty())
    {
        vnButtonBarButton* previous = m_options[m_options.getCount() - 1].button;
        previous->m_last = false;
        previous->Refresh();
    }
    button->Refresh();
    if (selected)
    {
        // Drawn in the enabled look all the same; the first toggle enables it again.
        button->m_selected = true;
        button->Refresh();
        button->Disable();
    }

    Option option;
    option.button = button;
    option.title = title;
    option.page = page;
    option.icon = icon;
    option.selected = selected;
    m_options.add(option);

    if (m_options.getCount() >= 9)
    {
        // Always from the panel's own font, so the reduction never accumulates.
        wxFont font = GetFont();
        font.SetPointSize(font.GetPointSize() - 2);
        for (Option& o : m_options)
        {
            o.button->SetFont(font);
            o.button->recalcSize();
        }
    }

    m_sizer->Add(button, 1, wxALL, 0);
    m_sizer->SetSizeHints(this);
    Layout();
}

bool vnButtonBar::Buttons::showOption(wxWindow* page, bool show)
{
    bool found = false;
    const int count = m_options.getCount();
    for (int i = 0; i < count; ++i)
    {
        Option& o = m_options[i];
        if (o.page != page)
            continue;
        found = true;
        o.shown = show;
        m_sizer->Show(o.button, show);
        // Only the direct neighbour takes over the rounded end.
        if (i == 0 && count >= 2)
        {
            m_options[1].button->m_first = !show;
            m_options[1].button->Refresh();
        }
        else if (i > 0 && i == count - 1)
        {
            m_options[i - 1].button->m_last = !show;
            m_options[i - 1].button->Refresh();
        }
        m_sizer->SetSizeHints(this);
        Layout();
        Refresh();
    }
    return found;
}

void vnButtonBar::Buttons::toggle(int index, bool notify)
{
    if (index < 0 || index >= m_options.getCount())
        return;
    for (int i = 0; i < m_options.getCount(); ++i)
    {
        Option& o = m_options[i];
        if (i == index || !o.selected)
            continue;
        o.selected = false;
        o.button->m_selected = false;
        o.button->Refresh();
        o.button->Enable();
    }
    Option& chosen = m_options[index];
    chosen.selected = true;
    chosen.button->m_selected = true;
    chosen.button->Refresh();
    wxWindow* page = chosen.page;
    if (m_owner)
        m_owner->pageSelected(page, notify);
}

void vnButtonBar::Buttons::removeOption(wxWindow* page)
{
    const int index = findOption(page);
    if (index < 0)
        return;
    vnButtonBarButton* button = m_options[index].button;
    m_sizer->Detach(button);
    button->Destroy();
    m_options.removeAt(index);
    const int count = m_options.getCount();
    if (count > 0 && index == 0)
        m_options[0].button->m_first = true;
    if (count > 0 && index == count)
        m_options[count - 1].button->m_last = true;
    m_sizer->SetSizeHints(this);
    Layout();
    Refresh();
}

wxString vnButtonBar::Buttons::getActiveButtonName() const
{
    for (const Option& o : m_options)
    {
        if (o.button->m_selected)
            return o.title;
    }
    return wxString();
}

int vnButtonBar::Buttons::findOption(wxWindow* page) const
{
    for (int i = 0; i < m_options.getCount(); ++i)
    {
        if (m_options[i].page == page)
            return i;
    }
    return -1;
}

int vnButtonBar::Buttons::getShownCount() const
{
    int shown = 0;
    for (const Option& o : m_options)
        shown += o.shown ? 1 : 0;
    return shown;
}

void vnButtonBar::Buttons::btnToggle(wxCommandEvent& event)
{
    for (int i = 0; i < m_options.getCount(); ++i)
    {
        if (m_options[i].button != event.GetEventObject())
            continue;
        logMessage("vnButtonBar", "Selected: " + m_options[i].title);
        toggle(i, true);
        return;
    }
    event.Skip();
}

// ---- vnButtonBar --------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(vnButtonBar, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(vnButtonBar, wxPanel)
    EVT_SIZE(vnButtonBar::winSize)
    EVT_BUTTON(kArrowLeftId, vnButtonBar::btnMoveLeft)
    EVT_BUTTON(kArrowRightId, vnButtonBar::btnMoveRight)
    EVT_COMMAND(wxID_ANY, vnEVT_BUTTONBAR_SHOW, vnButtonBar::showEvent)
    EVT_COMMAND(wxID_ANY, vnEVT_BUTTONBAR_REFRESH, vnButtonBar::fixRefreshEvent)
wxEND_EVENT_TABLE()
// clang-format on

vnButtonBar::vnButtonBar()
    : vnSaveControl(wxString())
{
}

vnButtonBar::vnButtonBar(wxWindow* parent, wxWindowID id, const wxString& name, bool standalone, int rowFlags,
                         int panelFlags, bool stretchAfterButtons, bool alwaysRememberFocus)
    : vnSaveControl(name)
    , m_panelFlags(panelFlags)
    , m_alwaysRememberFocus(alwaysRememberFocus)
{
    // Without a parent the object only waits for dynamic creation.
    if (!parent)
        return;
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, name);

    if (!standalone)
    {
        wxWindow* below = this;
        for (wxWindow* w = parent; w; w = w->GetParent())
        {
            if (auto* bar = dynamic_cast<vnButtonBar*>(w))
            {
                // The page that holds this bar may belong to one of that bar's own
                // sub-bars (pages normally live in the top-level bar): the bar with the
                // page's record is the parent.
                vnButtonBar* holder = bar;
                Page* record = nullptr;
                std::function<bool(vnButtonBar*)> find = [&](vnButtonBar* b) {
                    for (Page& p : b->m_pages)
                    {
                        if (p.page == below)
                        {
                            holder = b;
                            record = &p;
                            return true;
                        }
                        if (p.nestedBar && find(p.nestedBar))
                            return true;
                    }
                    return false;
                };
                find(bar);
                m_parentBar = holder;
                if (record)
                    record->nestedBar = this;
                m_panelFlags = holder->m_panelFlags;
                break;
            }
            if (w->IsTopLevel())
                break;
            below = w;
        }
    }

    vnButtonBar* top = getTopLevelButtonBar();
    m_buttons = new Buttons(top, top);

    if (m_parentBar)
    {
        m_rowSizer = top->m_rowSizer;
        m_buttons->Hide();
        return;
    }

    m_rowSizer = new wxBoxSizer(wxHORIZONTAL);
    m_rowSizer->Add(m_buttons, 0, panelFlags, 0);
    if (stretchAfterButtons)
        m_rowSizer->AddStretchSpacer(1);
    m_arrowSizer = new wxBoxSizer(wxHORIZONTAL);
    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(m_rowSizer, 0, rowFlags | wxBOTTOM, 3);
    main->Add(m_arrowSizer, 0, wxBOTTOM | wxALIGN_RIGHT, 3);
    main->AddStretchSpacer(1);
    SetSizerAndFit(main);
}

vnButtonBar::~vnButtonBar()
{
    for (Page& p : m_pages)
    {
        // The pages outlive this part of the object (the toolkit destroys them with the
        // window tree): their destruction must not reach it any more.
        p.page->Unbind(wxEVT_DESTROY, &vnButtonBar::pageDestroyed, this);
        delete p.handler;
        p.handler = nullptr;
        // Sub-bars die after this object (with their host pages): they must not reach
        // back into it.
        if (p.nestedBar)
            p.nestedBar->m_parentBar = nullptr;
    }
    if (m_mirror && m_mirror->m_mirror == this)
        m_mirror->m_mirror = nullptr;

    if (m_parentBar)
    {
        for (Page& p : m_parentBar->m_pages)
        {
            if (p.nestedBar == this)
                p.nestedBar = nullptr;
        }
        // The button panel lives in the top-level bar's row; it goes with this bar,
        // unless the whole tree is going (then the toolkit destroys it anyway).
        vnButtonBar* top = m_parentBar->getTopLevelButtonBar();
        if (m_buttons && !top->IsBeingDeleted())
        {
            if (m_rowSizer)
                m_rowSizer->Detach(m_buttons);
            m_buttons->Destroy();
        }
    }
}

// ---- Page management ----------------------------------------------------------------

wxWindow* vnButtonBar::addPage(const wxString& title, wxWindow* page, bool toTopLevel)
{
    return addPageWithIcon(title, page, wxNullBitmap, toTopLevel);
}

wxWindow* vnButtonBar::addPageWithIcon(const wxString& title, wxWindow* page, const wxBitmap& icon, bool toTopLevel)
{
    if (!page || !m_buttons)
        return page;
    wxWindow* home = toTopLevel ? static_cast<wxWindow*>(getTopLevelButtonBar()) : this;
    if (page->GetParent() != home)
        page->Reparent(home);

    const bool first = m_pages.isEmpty();
    Page record;
    record.title = title;
    record.page = page;
    record.active = first;
    record.enabled = true;
    record.icon = icon;
    m_buttons->addOption(title, page, icon, first);
    page->Hide();
    m_pages.add(record);
    page->Bind(wxEVT_DESTROY, &vnButtonBar::pageDestroyed, this);
    if (first)
    {
        // Active from now on, but shown only when the bar is shown or a page selected.
        m_activeIndex = 0;
        layoutTopLevel();
    }
    return page;
}

void vnButtonBar::pageDestroyed(wxWindowDestroyEvent& event)
{
    event.Skip();
    // A tree that goes as a whole needs no bookkeeping (and its panels may be gone).
    if (IsBeingDeleted() || getTopLevelButtonBar()->IsBeingDeleted())
        return;
    for (int i = 0; i < m_pages.getCount(); ++i)
    {
        if (m_pages[i].page != event.GetEventObject())
            continue;
        // A page destroyed by its owner leaves the bar: nothing may point to it after.
        delete m_pages[i].handler;
        m_buttons->removeOption(m_pages[i].page);
        m_pages.removeAt(i);
        m_activeIndex = -1;
        for (int k = 0; k < m_pages.getCount(); ++k)
        {
            if (m_pages[k].active)
            {
                m_activeIndex = k;
                break;
            }
        }
        layoutTopLevel();
        return;
    }
}

void vnButtonBar::setPageHandler(wxWindow* page, vnButtonBarHandler* handler)
{
    for (Page& p : m_pages)
    {
        if (p.page != page)
            continue;
        if (p.handler != handler)
            delete p.handler;
        p.handler = handler;
        return;
    }
}

void vnButtonBar::addControlToEnd(wxWindow* control)
{
    if (!control)
        return;
    m_controls.add(control);
    control->Hide();
}

void vnButtonBar::rightAlignControls(bool on)
{
    if (on)
    {
        if (!m_spacerText)
        {
            m_spacerText = new wxStaticText(getTopLevelButtonBar(), wxID_ANY, wxString(), wxDefaultPosition,
                                            wxDefaultSize, 0);
            m_spacerText->Hide();
        }
        return;
    }
    if (m_spacerText)
    {
        if (m_rowSizer)
            m_rowSizer->Detach(m_spacerText);
        m_spacerText->Destroy();
        m_spacerText = nullptr;
    }
}

void vnButtonBar::addControlsToFront(bool on)
{
    m_front = on;
}

void vnButtonBar::hideButtonsFromView()
{
    m_hiddenRow = true;
}

void vnButtonBar::setMinButtonWidth(int width)
{
    if (!m_buttons)
        return;
    for (int i = 0; i < m_buttons->getCount(); ++i)
    {
        vnButtonBarButton* button = m_buttons->getOption(i).button;
        button->SetMinSize(wxSize(width, button->GetMinSize().GetHeight()));
        button->SetMaxSize(wxDefaultSize);
    }
    m_buttons->getSizer()->SetSizeHints(m_buttons);
    m_buttons->Layout();
}

void vnButtonBar::mirror(vnButtonBar* other)
{
    if (m_mirror && m_mirror != other && m_mirror->m_mirror == this)
        m_mirror->m_mirror = nullptr;
    m_mirror = other;
    if (other)
        other->m_mirror = this;
}

void vnButtonBar::show()
{
    wxCommandEvent event(vnEVT_BUTTONBAR_SHOW, -1);
    GetEventHandler()->AddPendingEvent(event);
}

void vnButtonBar::layoutTopLevel()
{
    vnButtonBar* top = getTopLevelButtonBar();
    if (top->GetSizer())
        top->Layout();
}

// ---- Selection and queries ----------------------------------------------------------

bool vnButtonBar::selectPage(wxWindow* page)
{
    if (!m_buttons)
        return false;
    for (Page& p : m_pages)
    {
        wxWindow* toggled = nullptr;
        if (p.page == page)
            toggled = page;
        else if (p.nestedBar && p.nestedBar->selectPage(page))
            toggled = p.page;
        if (!toggled)
            continue;
        const int index = m_buttons->findOption(toggled);
        if (index >= 0)
        {
            vnButtonBarButton* button = m_buttons->getOption(index).button;
            button->m_selected = true;
            button->Refresh();
            m_buttons->toggle(index, false);
        }
        return true;
    }
    return false;
}

bool vnButtonBar::selectOptionOf(wxWindow* page, bool notify)
{
    m_suppress = !notify;
    const int index = m_buttons ? m_buttons->findOption(page) : -1;
    if (index >= 0)
    {
        vnButtonBarButton* button = m_buttons->getOption(index).button;
        button->m_selected = true;
        button->Refresh();
        m_buttons->toggle(index, false);
    }
    m_suppress = false;
    return true;
}

bool vnButtonBar::selectPageByTitle(const wxString& title, bool notify)
{
    for (Page& p : m_pages)
    {
        if (p.title != title)
            continue;
        if (p.active)
            return true;
        return selectOptionOf(p.page, notify);
    }
    // The active sub-bar first, then every sub-bar in page order.
    for (Page& p : m_pages)
    {
        if (p.active && p.nestedBar && p.nestedBar->selectPageByTitle(title, notify))
            return true;
    }
    for (int i = 0; i < m_pages.getCount(); ++i)
    {
        vnButtonBar* nested = m_pages[i].nestedBar;
        if (nested && nested->selectPageByTitle(title, notify))
            return selectOptionOf(m_pages[i].page, notify);
    }
    return false;
}

bool vnButtonBar::showPage(wxWindow* page, bool show)
{
    for (Page& p : m_pages)
    {
        if (p.page == page)
        {
            m_buttons->showOption(page, show);
            if (show && m_buttonsShown)
                showButtons(true);
            // The row's other items move up to the panel's new width.
            layoutTopLevel();
            return true;
        }
        if (p.nestedBar && p.nestedBar->showPage(page, show))
            return true;
    }
    return false;
}

bool vnButtonBar::enablePage(wxWindow* page, bool enable)
{
    for (int i = 0; i < m_pages.getCount(); ++i)
    {
        if (m_pages[i].page == page)
        {
            m_pages[i].enabled = enable;
            if (!enable)
            {
                for (const Page& other : m_pages)
                {
                    if (other.enabled)
                    {
                        selectPage(other.page);
                        break;
                    }
                }
            }
            const int index = m_buttons->findOption(page);
            if (index >= 0)
                m_buttons->getOption(index).button->Enable(enable);
            Refresh();
            return true;
        }
        vnButtonBar* nested = m_pages[i].nestedBar;
        if (nested && nested->enablePage(page, enable))
            return true;
    }
    return false;
}

bool vnButtonBar::enablePageByTitle(const wxString& title, bool enable)
{
    std::function<wxWindow*(vnButtonBar*)> find = [&](vnButtonBar* bar) -> wxWindow* {
        for (const Page& p : bar->m_pages)
        {
            if (p.title == title)
                return p.page;
            if (p.nestedBar)
            {
                if (wxWindow* found = find(p.nestedBar))
                    return found;
            }
        }
        return nullptr;
    };
    wxWindow* page = find(this);
    return page && enablePage(page, enable);
}

wxString vnButtonBar::getActivePageTitle()
{
    for (const Page& p : m_pages)
    {
        if (!p.active)
            continue;
        if (!p.nestedBar)
            return p.title;
        const wxString inner = p.nestedBar->getActivePageTitle();
        return inner.empty() ? p.title : inner;
    }
    return wxString();
}

wxString vnButtonBar::getActiveButtonName()
{
    return m_buttons ? m_buttons->getActiveButtonName() : wxString();
}

vnButtonBar* vnButtonBar::getTopLevelButtonBar()
{
    vnButtonBar* bar = this;
    while (bar->m_parentBar)
        bar = bar->m_parentBar;
    return bar;
}

vnButtonBar* vnButtonBar::getWindowButtonBar(wxWindow* window)
{
    if (!window)
        return nullptr;
    // The deepest bar of the tree with a page that is the window or holds it.
    std::function<vnButtonBar*(vnButtonBar*)> holder = [&](vnButtonBar* bar) -> vnButtonBar* {
        for (const Page& p : bar->m_pages)
        {
            if (p.nestedBar)
            {
                if (vnButtonBar* inner = holder(p.nestedBar))
                    return inner;
            }
            if (p.page && isWithin(window, p.page))
                return bar;
        }
        return nullptr;
    };
    for (wxWindow* w = window->GetParent(); w; w = w->GetParent())
    {
        if (w->IsTopLevel())
            return nullptr;
        if (auto* bar = dynamic_cast<vnButtonBar*>(w))
        {
            vnButtonBar* found = holder(bar);
            return found ? found : bar;
        }
    }
    return nullptr;
}

bool vnButtonBar::needsSetFocus(wxWindow* window)
{
    if (!window)
        return false;
    if (window->GetWindowStyleFlag() & wxVSCROLL)
        return true;
    for (wxWindow* child : window->GetChildren())
    {
        if (needsSetFocus(child))
            return true;
    }
    return false;
}

// ---- The heart of selection ---------------------------------------------------------

bool vnButtonBar::pageSelected(wxWindow* page, bool notify)
{
    int target = -1;
    for (int i = 0; i < m_pages.getCount() && target < 0; ++i)
    {
        if (m_pages[i].page == page)
            target = i;
        else if (m_pages[i].nestedBar && m_pages[i].nestedBar->pageSelected(page, notify))
        {
            reposition(false);
            return true;
        }
    }
    if (target < 0)
        return false;

    vnButtonBar* top = getTopLevelButtonBar();
    top->Freeze();

    for (Page& p : m_pages)
    {
        if (p.active)
        {
            p.savedFocus = nullptr;
            wxWindow* focus = wxWindow::FindFocus();
            if (focus && (m_alwaysRememberFocus || (focus->GetWindowStyleFlag() & wxVSCROLL)))
                p.savedFocus = focus;
            p.active = false;
            m_activeIndex = -1;
            if (!m_suppress)
            {
                p.page->Hide();
                if (p.nestedBar)
                    p.nestedBar->hideButtons();
            }
        }
        else if (p.nestedBar)
            p.nestedBar->hideButtons();
    }

    m_pages[target].active = true;
    m_activeIndex = target;
    // Copies: slots and the mirror may change the pages array.
    const wxString title = m_pages[target].title;
    vnButtonBar* nested = m_pages[target].nestedBar;

    if (!m_suppress && notify)
        sigPageSelected.emit(GetId(), title);

    if (!nested)
    {
        if (page->GetParent() != top)
            page->Reparent(top);
        if (!m_suppress)
        {
            page->Show();
            page->Raise();
        }
    }

    if (!m_suppress)
    {
        if (nested)
            nested->showButtons(true);
        wxWindow* saved = m_pages[target].savedFocus.get();
        if (notify && saved && needsSetFocus(page))
            saved->SetFocus();
    }

    setPageArea(m_pageArea);
    layoutTopLevel();
    top->reposition(false);

    if (m_mirror)
        m_mirror->selectPageByTitle(title, false);

    wxCommandEvent refresh(vnEVT_BUTTONBAR_REFRESH, -1);
    refresh.SetClientData(top);
    top->GetEventHandler()->AddPendingEvent(refresh);

    top->Thaw();
    return true;
}

void vnButtonBar::setPageArea(const wxRect& rect)
{
    m_pageArea = rect;
    for (Page& p : m_pages)
    {
        if (p.active)
        {
            p.page->Move(rect.x, rect.y);
            p.page->SetSize(wxSize(std::max(rect.width, 0), std::max(rect.height, 0)));
            if (p.page->GetSizer() && p.page->IsShown())
            {
                p.page->Layout();
                p.page->Refresh();
            }
        }
    }
    for (Page& p : m_pages)
    {
        if (p.nestedBar)
            p.nestedBar->setPageArea(rect);
    }
}

// ---- Display ------------------------------------------------------------------------

void vnButtonBar::showButtons(bool showPages)
{
    if (!m_buttons)
        return;
    vnButtonBar* top = getTopLevelButtonBar();

    bool rowWork = !m_buttons->IsShown() || m_hiddenRow;
    if (rowWork && m_parentBar && m_buttons->getShownCount() == 1)
    {
        // A single sub-button is not shown, unless a further level hangs below it.
        bool deeper = false;
        for (const Page& p : m_pages)
            deeper = deeper || p.nestedBar != nullptr;
        rowWork = deeper;
    }
    if (rowWork)
    {
        m_buttons->Show(!m_hiddenRow);
        m_rowSizer->Detach(m_buttons);
        m_rowSizer->Add(m_buttons, 0, m_panelFlags | wxLEFT, m_parentBar ? 20 : 0);
        m_rowSizer->Layout();
    }

    if (m_spacerText)
    {
        m_spacerText->Show();
        m_rowSizer->Detach(m_spacerText);
        if (m_front)
            m_rowSizer->Insert(0, m_spacerText, 1, wxEXPAND | wxALL, 5);
        else
            m_rowSizer->Add(m_spacerText, 1, wxEXPAND | wxALL, 5);
    }

    wxWindow* row = m_buttons->GetParent();
    for (wxWindow* control : m_controls)
    {
        if (control->GetParent() != row)
            control->Reparent(row);
        control->Show();
        m_rowSizer->Detach(control);
        const int proportion = m_spacerText ? 0 : 1;
        if (m_front)
            m_rowSizer->Insert(0, control, proportion, m_controlFlags, 5);
        else
            m_rowSizer->Add(control, proportion, m_controlFlags, 5);
        m_rowSizer->Layout();
    }

    if (showPages)
    {
        for (Page& p : m_pages)
        {
            if (!p.active)
                continue;
            if (p.nestedBar)
                p.nestedBar->showButtons(true);
            else
            {
                if (p.page->GetParent() != top)
                    p.page->Reparent(top);
                p.page->Show();
                p.page->Raise();
            }
        }
    }

    m_buttonsShown = true;
    layoutTopLevel();
}

void vnButtonBar::hideButtons()
{
    if (!m_buttons)
        return;
    for (Page& p : m_pages)
    {
        if (!p.active)
            continue;
        if (p.nestedBar)
            p.nestedBar->hideButtons();
        else
            p.page->Hide();
    }
    if (m_spacerText)
    {
        m_rowSizer->Detach(m_spacerText);
        m_spacerText->Hide();
    }
    for (wxWindow* control : m_controls)
    {
        m_rowSizer->Detach(control);
        control->Hide();
    }
    m_rowSizer->Detach(m_buttons);
    m_buttons->Hide();
    m_rowSizer->Layout();
    m_buttonsShown = false;
    layoutTopLevel();
}

void vnButtonBar::showEvent(wxCommandEvent&)
{
    showButtons(true);
    for (const Page& p : m_pages)
    {
        if (p.active)
        {
            wxWindow* page = p.page;
            pageSelected(page, false);
            break;
        }
    }
    doWinSize();
    Refresh();
}

void vnButtonBar::fixRefreshEvent(wxCommandEvent& event)
{
    if (vnIsHudControls())
        return;
    auto* root = static_cast<wxWindow*>(event.GetClientData());
    refreshTree(root ? root : this);
}

// ---- Size and scrolling -------------------------------------------------------------

bool vnButtonBar::Layout()
{
    const bool done = wxPanel::Layout();
    if (!m_parentBar && m_rowSizer)
    {
        // The toolkit shrinks the items of a box sizer below their minimum size when
        // there is not room for all of them; the row's scrolling needs them whole.
        const wxSize wanted = m_rowSizer->GetMinSize();
        const wxSize given = m_rowSizer->GetSize();
        if (given.GetWidth() < wanted.GetWidth())
            m_rowSizer->SetDimension(m_rowSizer->GetPosition(), wxSize(wanted.GetWidth(), given.GetHeight()));
    }
    return done;
}

void vnButtonBar::winSize(wxSizeEvent&)
{
    doWinSize();
}

void vnButtonBar::doWinSize()
{
    if (m_parentBar || !m_rowSizer)
        return;
    const wxSize size = GetClientSize();
    const int w = size.GetWidth();
    const int h = size.GetHeight();
    if (w < 20 || h < 20)
        return;

    m_offset = 0;
    if (w < m_rowSizer->GetMinSize().GetWidth())
    {
        if (!m_arrowLeft)
        {
            BitmapManager& bitmaps = BitmapManager::inst();
            m_arrowLeft = new vnImageButton(this, kArrowLeftId, bitmaps.getBitmap("Icons/button_go_back.png|0,3,16,10"));
            m_arrowRight = new vnImageButton(this, kArrowRightId, bitmaps.getBitmap("Icons/button_go_fwd.png|0,3,16,10"));
            m_arrowSizer->Add(m_arrowLeft, 0, wxEXPAND | wxALL, 0);
            m_arrowSizer->Add(m_arrowRight, 0, wxEXPAND | wxALL, 0);
        }
        m_arrowLeft->Show();
        m_arrowRight->Show();
    }
    else if (m_arrowLeft)
    {
        m_arrowLeft->Hide();
        m_arrowRight->Hide();
    }

    const int r = m_hiddenRow ? 0 : m_rowSizer->GetSize().GetHeight();
    setPageArea(wxRect(0, r + 5, w, h - r - 10));
    Layout();
    Refresh();
}

void vnButtonBar::btnMoveLeft(wxCommandEvent&)
{
    --m_offset;
    reposition(true);
}

void vnButtonBar::btnMoveRight(wxCommandEvent&)
{
    ++m_offset;
    reposition(false);
}

void vnButtonBar::reposition(bool left)
{
    if (m_parentBar || !m_rowSizer)
        return;
    if (m_offset == 0 && !left)
        return;

    Freeze();
    Layout();
    const int overflow = m_rowSizer->GetMinSize().GetWidth() - GetClientSize().GetWidth();
    int count = 0;
    int summed = 0;
    if (m_offset > 0)
    {
        for (wxSizerItem* item : m_rowSizer->GetChildren())
        {
            if (count >= m_offset || summed >= overflow)
                break;
            if (!item->IsWindow())
                continue;
            wxWindow* window = item->GetWindow();
            auto* panel = dynamic_cast<Buttons*>(window);
            if (panel && panel->getCount() > 0)
            {
                const int step = panel->getOption(0).button->GetSize().GetWidth();
                const int steps = panel->getShownCount();
                for (int k = 0; k < steps && summed < overflow && count < m_offset; ++k)
                {
                    summed += step;
                    ++count;
                }
            }
            else
            {
                summed += window->GetSize().GetWidth();
                ++count;
            }
        }
    }
    m_offset = std::max(0, std::min(count, m_offset));

    const int shift = std::min(summed, overflow);
    if (summed != 0 && shift > 0)
    {
        for (wxSizerItem* item : m_rowSizer->GetChildren())
        {
            if (!item->IsWindow())
                continue;
            wxWindow* window = item->GetWindow();
            const wxPoint at = window->GetPosition();
            window->Move(at.x - shift, at.y);
        }
    }
    Refresh();
    Thaw();
}

// ---- Settings and events ------------------------------------------------------------

void vnButtonBar::saveSettings()
{
    for (const Page& p : m_pages)
    {
        if (p.active)
            setStringSetting("ActivePage", p.title);
        if (p.nestedBar)
            p.nestedBar->saveSettings();
    }
}

void vnButtonBar::loadSettings()
{
    for (const Page& p : m_pages)
    {
        if (p.nestedBar)
            p.nestedBar->loadSettings();
    }
    const wxString stored = getStringSetting("ActivePage", wxString());
    if (stored.empty())
    {
        if (!m_pages.isEmpty())
            selectPage(m_pages[0].page);
        return;
    }
    for (const Page& p : m_pages)
    {
        if (p.title == stored)
        {
            wxWindow* page = p.page;
            selectPage(page);
            return;
        }
    }
}

bool vnButtonBar::processEvent(wxEvent& event)
{
    for (const Page& p : m_pages)
    {
        if (!p.active)
            continue;
        if (p.nestedBar && p.nestedBar->processEvent(event))
            return true;
        if (p.handler && p.handler->ProcessEventLocally(event))
            return true;
        return false;
    }
    return false;
}

bool vnButtonBar::TryBefore(wxEvent& event)
{
    if (!m_parentBar && processEvent(event))
        return true;
    return wxPanel::TryBefore(event);
}
