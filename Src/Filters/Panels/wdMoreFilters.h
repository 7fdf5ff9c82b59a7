#pragma once

#include "Core/Signals.h"
#include "Gui/WindowDialog.h"

class Filter;
class vnFilterPanelAddFilter;
class vnFilterPanelMain;

// "<section> Filters": the filter a report or editor applies, edited on the active-filter
// panel, with the Add Filter panel shown in its place while the user composes new
// filters. The given filter is read once: a root of AND without entries of its own gives
// one entry per subgroup (the shape the panel writes), any other root one entry of the
// whole. After a modal run that ended with OK the caller reads the result with
// getFilter. The size is kept under "FiltersDialog", never below 780 by 550.
// GUI thread only.
class wdMoreFilters : public WindowDialog
{
public:
    wdMoreFilters(wxWindow* parent, const Filter& filter, const wxString& section);
    ~wdMoreFilters() override;

    void getFilter(Filter& filter) const;

    void btnAddFilters();
    void btnAddFiltersBack();
    void btnAddFiltersSave();
    void postProcess() override;

    vnFilterPanelMain* getMainPanel() const { return m_main; }
    vnFilterPanelAddFilter* getAddPanel() const { return m_add; }

private:
    void showPanel(bool addPanel);

    vnFilterPanelMain* m_main = nullptr;
    vnFilterPanelAddFilter* m_add = nullptr;
    SlotContainer m_slots;
};
