#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Filters/Filter.h"

class wxButton;
class vnFilterEntry;
class vnFilterEntryPanel;
class vnScrollContainer;

// The editor of one filter of one section: the filter as the entry list under "Current /
// Active Filters", with the buttons that add filters (the host shows the Add Filter panel
// on addFilterRequested), clear the list, group and ungroup the selected entries, save
// the filter as a quick filter and load one. Its "Cancel" and "Save && Apply Filters"
// carry the toolkit's Cancel and OK identifiers, so the hosting dialog ends on them.
//
// A loaded quick filter whose root is an AND group without entries of its own is split
// into one entry per subgroup; any other root stays one entry. GUI thread only.
class vnFilterPanelMain : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    vnFilterPanelMain(wxWindow* parent, int id, const wxString& section);
    ~vnFilterPanelMain() override;

    // Adds one entry showing the filter; a filter without entries adds nothing.
    void addFilter(const Filter& filter);
    void getFilter(Filter& filter) const;

    void selected(Array<vnFilterEntry*> entries);
    void countChanged();

    void btnAddFilter(wxCommandEvent& event);
    void btnClearAll(wxCommandEvent& event);
    void btnSelectedAnd(wxCommandEvent& event);
    void btnSelectedOr(wxCommandEvent& event);
    void btnSelectedNot(wxCommandEvent& event);
    void btnSelectedUngroup(wxCommandEvent& event);
    void btnQuickFilterSave(wxCommandEvent& event);
    void btnQuickFilterEdit(wxCommandEvent& event);

    // Loads the section's quick filter into the list (step shared with the editor's
    // "Load Filters"): asks whether to append or replace when entries exist.
    void loadQuickFilter(const wxString& name);
    // Adds the tree as entries: one per subgroup of an AND root without entries of its
    // own, else one for the whole root.
    void addFilterParts(const Filter::group& root);

    const wxString& getSection() const { return m_section; }
    vnFilterEntryPanel* getEntryPanel() const { return m_entries; }
    vnScrollContainer* getScrollArea() const { return m_scroll; }

    // Emitted by "Add Filter >".
    Signal_0 addFilterRequested;

private:
    wxString m_section;
    vnFilterEntryPanel* m_entries = nullptr;
    vnScrollContainer* m_scroll = nullptr;
    SlotContainer m_slots;
};
