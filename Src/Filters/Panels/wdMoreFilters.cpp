/*
 * Hosts two panels in one dialog and shows one of them at a time: the list of active filters, or
 * the panel for composing a new one. The constructor connects the panels' signals, splits the
 * given filter into entries and restores the window size. A request to add a filter swaps in the
 * second panel; saving there passes the composed filter to the list, and both saving and
 * cancelling swap back.
 */
#include "Filters/Panels/wdMoreFilters.h"

#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include "Core/Settings/GuiOptions.h"
#include "Filters/Filter.h"
#include "Filters/Panels/vnFilterPanelAddFilter.h"
#include "Filters/Panels/vnFilterPanelMain.h"

namespace
{
const char* const kWindowName = "FiltersDialog";
constexpr int kMinWidth = 780;
constexpr int kMinHeight = 550;
} // namespace

wdMoreFilters::wdMoreFilters(wxWindow* parent, const Filter& filter, const wxString& section)
    : WindowDialog(parent, section + " Filters", true, false, false, true, false, false)
{
    m_main = new vnFilterPanelMain(this, wxID_ANY, section);
    m_add = new vnFilterPanelAddFilter(this, wxID_ANY, section);
    m_slots.addSlot(m_main->addFilterRequested.connect(
        new Slot_0_MemFunc<wdMoreFilters>(&m_main->addFilterRequested, this, &wdMoreFilters::btnAddFilters)));
    m_slots.addSlot(m_add->signal_cancel.connect(
        new Slot_0_MemFunc<wdMoreFilters>(&m_add->signal_cancel, this, &wdMoreFilters::btnAddFiltersBack)));
    m_slots.addSlot(m_add->signal_save.connect(
        new Slot_0_MemFunc<wdMoreFilters>(&m_add->signal_save, this, &wdMoreFilters::btnAddFiltersSave)));

    // Not collapsed first: the filter the panel wrote comes back in the same parts.
    Filter::group root;
    filter.getFilters(root);
    m_main->addFilterParts(root);

    // Both panels sit in the same sizer, which gives no room to hidden windows, so whichever is
    // shown fills the dialog.
    m_add->Hide();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_main, 1, wxEXPAND | wxALL, 10);
    sizer->Add(m_add, 1, wxEXPAND | wxALL, 10);
    SetSizer(sizer);

    SetMinSize(wxSize(kMinWidth, kMinHeight));
    // The minimum is the starting value for the stored size and is enforced again below. A stored
    // 900 by 500 opens as 900 by 550.
    int width = kMinWidth;
    int height = kMinHeight;
    GuiOptions::getWindowSize(kWindowName, width, height);
    SetSize(std::max(width, kMinWidth), std::max(height, kMinHeight));
    Layout();
    Refresh();
    CentreOnParent(wxBOTH);
}

wdMoreFilters::~wdMoreFilters() = default;

void wdMoreFilters::getFilter(Filter& filter) const
{
    m_main->getFilter(filter);
}

void wdMoreFilters::showPanel(bool addPanel)
{
    wxWindowUpdateLocker frozen(this);
    m_add->Show(addPanel);
    m_main->Show(!addPanel);
    Layout();
    Refresh();
}

void wdMoreFilters::btnAddFilters()
{
    // This lock spans the reset as well as the swap. Freezing nests in wxWidgets, so the inner
    // lock in showPanel does not trigger an early repaint.
    wxWindowUpdateLocker frozen(this);
    m_add->reset();
    showPanel(true);
}

void wdMoreFilters::btnAddFiltersBack()
{
    showPanel(false);
}

void wdMoreFilters::btnAddFiltersSave()
{
    // Composing nothing is allowed: addFilter ignores a filter without conditions, and the dialog
    // still returns to the list.
    Filter chosen;
    m_add->getFilters(chosen);
    m_main->addFilter(chosen);
    btnAddFiltersBack();
}

void wdMoreFilters::postProcess()
{
    // Saved under the same key that the constructor reads, so the next dialog opens at this size.
    const wxSize size = GetSize();
    GuiOptions::setWindowSize(kWindowName, size.x, size.y);
}
