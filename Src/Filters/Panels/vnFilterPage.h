#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Filters/Filter.h"

class wxBoxSizer;
class vnFilterGroup;

// One page of the Add Filter panel: its groups stacked one under the other, each with an
// optional explanation. On an exclusive page the groups exclude each other; a group
// linked to another (its linked-to text names that group's id) is switched on with it and
// off with it. The page's active groups become one AND, OR or NOT group (by its type), in
// which "{link-1}" and "{link-2}" of linked entries are filled from the group they link
// to. GUI thread only.
class vnFilterPage : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnFilterPage);

public:
    vnFilterPage();
    vnFilterPage(wxWindow* parent, int id, const wxString& name);
    ~vnFilterPage() override;

    void setExclusive(bool exclusive) { m_exclusive = exclusive; }
    bool isExclusive() const { return m_exclusive; }
    void setType(const wxString& type) { m_type = type; }
    wxString getType() const { return m_type; }
    void addFilterGroup(vnFilterGroup* group, const wxString& explanation);
    void groupActivated(vnFilterGroup* group);
    void populateFilter(Filter::group& parent);
    wxString getSelectedString();
    void reset();
    const Array<vnFilterGroup*>& getGroups() const { return m_groups; }

private:
    Array<vnFilterGroup*> m_groups;
    bool m_exclusive = false;
    wxString m_name;
    wxString m_type;
    wxBoxSizer* m_sizer = nullptr;
    SlotContainer m_slots;
};

// Fills "{link-1}" and "{link-2}" of the group's entries (and its sub-groups') with the
// values, putting the label in front of the first linked entry's description.
void prvProcessLinkedFilters(Filter::group& group, const wxString& value1, const wxString& value2,
                             const wxString& label);
