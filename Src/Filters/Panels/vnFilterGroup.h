#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Filters/Filter.h"

class wxBoxSizer;
class vnFilterGroup;
class vnFilterItem;
class vnFilterPage;

// Writes a group's entries in place of the group itself, for groups whose values come
// from the running system (sites, stakes, tournament descriptions, tags). True when it
// has written them.
class vnFilterGroupPopulator
{
public:
    virtual ~vnFilterGroupPopulator() = default;
    virtual bool populateFilter(vnFilterGroup* group, Filter::group& target) = 0;
};

// One group of filter items on a filter page: an optional header (index 0) and the items
// below it, separated by lines. The group keeps exclusive items (such as "All Sites")
// against ordinary ones, reports every change of its items through signal_activated, and
// turns its active items into an OR group of the ordinary entries, an AND group of the
// override entries, or an AND group over both; the header's caption goes in front of the
// first entry's description.
//
// Item notifications that the group's own changes cause are ignored (busy flag). GUI
// thread only.
class vnFilterGroup : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnFilterGroup);

public:
    vnFilterGroup();
    vnFilterGroup(wxWindow* page, int id, const wxString& name);
    ~vnFilterGroup() override;

    void addFilterItem(vnFilterItem* item);
    void itemActivated(vnFilterItem* item);
    Array<vnFilterItem*> getFilterItems() const;
    void populateFilter(Filter::group& target);
    wxString getSelectedString();
    bool isActive();
    void setActive(bool active);

    void setID(const wxString& id) { m_id = id; }
    wxString getID() const { return m_id; }
    void setLinkedTo(const wxString& id) { m_linkedTo = id; }
    wxString getLinkedTo() const { return m_linkedTo; }
    void setFilterLink(bool filterLink) { m_filterLink = filterLink; }
    bool getFilterLink() const { return m_filterLink; }
    void getLinkedValues(wxString* first, wxString* second, wxString* description);
    void reset();
    void setPopulator(SmartPointer<vnFilterGroupPopulator> populator) { m_populator = populator; }

    // The section the group's records are named after.
    wxString getSectionName() const { return m_name; }
    bool hasHeader() const { return m_hasHeader; }

    Signal_1<vnFilterGroup*> signal_activated;

private:
    int firstItem() const { return m_hasHeader ? 1 : 0; }

    wxString m_name;
    Array<vnFilterItem*> m_items;
    wxBoxSizer* m_sizer = nullptr;
    wxString m_id;
    wxString m_linkedTo;
    bool m_busy = false;
    bool m_hasHeader = false;
    bool m_filterLink = false;
    SlotContainer m_slots;
    SmartPointer<vnFilterGroupPopulator> m_populator;
};
