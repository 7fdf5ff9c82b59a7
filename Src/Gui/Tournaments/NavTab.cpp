/*
 * Moves the keyboard focus through a fixed list of windows when Tab is pressed. append fills the
 * list and routes each parent's navigation events to navEvent. That handler asks targetFrom for
 * the next enabled window, shows its page if needed and then sets the focus.
 */
#include "Gui/Tournaments/NavTab.h"

#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "Core/Log.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnComboBox.h"

NavTab::NavTab()
    : tabDown([] { return wxGetKeyState(WXK_TAB); })
    , focused([] { return wxWindow::FindFocus(); })
{
}

void NavTab::append(wxWindow* window)
{
    if (!window)
        return;
    // Siblings bind the same parent more than once, but navEvent does not skip the event, so one
    // binding handles it.
    if (wxWindow* parent = window->GetParent())
        parent->Bind(wxEVT_NAVIGATION_KEY, &NavTab::navEvent, this);
    tabOrder.add(window);
}

namespace
{
// The choice box that holds the window (its text part or its inner box), else the window.
wxWindow* asListed(wxWindow* focus)
{
    for (wxWindow* w = focus; w; w = w->GetParent())
    {
        if (dynamic_cast<vnComboBox*>(w))
            return w;
        if (w->IsTopLevel())
            break;
    }
    return focus;
}
} // namespace

wxWindow* NavTab::targetFrom(wxWindow* focus, bool forward) const
{
    const int count = tabOrder.getCount();
    if (count == 0 || !focus)
        return nullptr;
    focus = asListed(focus);
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (tabOrder[i] == focus)
        {
            at = i;
            break;
        }
    if (at < 0)
        return tabOrder[0];
    for (int step = 1; step < count; ++step)
    {
        // Adding count keeps the index from going negative: with 4 entries, stepping back from 0
        // gives (0 - 1 + 4) % 4 = 3.
        const int i = forward ? (at + step) % count : (at - step + count) % count;
        if (tabOrder[i]->IsEnabled())
            return tabOrder[i];
    }
    return nullptr;
}

void NavTab::navEvent(wxNavigationKeyEvent& event)
{
    if (!tabDown || !tabDown() || tabOrder.isEmpty())
        return;
    wxWindow* target = targetFrom(focused ? focused() : nullptr, event.GetDirection());
    if (!target)
        return;
    // The page comes up first because a window on a hidden page cannot take the focus.
    wxWindow* page = target->GetParent();
    if (page && !page->IsShown())
        if (auto* bar = dynamic_cast<vnButtonBar*>(page->GetParent()))
            bar->selectPage(page);
    logMessage("nav", "setfocus");
    target->SetFocus();
    if (auto* text = dynamic_cast<wxTextCtrl*>(target))
        text->SelectAll();
}
