#include "Gui/Controls/vnStatList.h"

#include <map>

#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/treectrl.h>

#include "Database/Stats/StatManager.h"

namespace
{
// What a tree item stands for: a statistic carries its name, a group item none.
class StatItemData : public wxTreeItemData
{
public:
    explicit StatItemData(const wxString& name)
        : m_name(name)
    {
    }
    const wxString& name() const { return m_name; }

private:
    wxString m_name;
};
}

wxIMPLEMENT_CLASS(vnStatList, wxPanel);

wxBEGIN_EVENT_TABLE(vnStatList, wxPanel)
    EVT_TREE_ITEM_ACTIVATED(wxID_ANY, vnStatList::treeActivated)
    EVT_TEXT(wxID_ANY, vnStatList::searchChanged)
wxEND_EVENT_TABLE()

vnStatList::vnStatList(wxWindow* parent, int id, const wxString& section, bool, int, Array<wxString>,
                       Array<wxString>, bool)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL)
    , m_section(section)
{
    m_search = new wxSearchCtrl(this, wxID_ANY);
    m_search->ShowCancelButton(true);
    m_tree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(200, 200),
                            wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_SINGLE | wxTR_NO_LINES | wxBORDER_THEME);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_search, 0, wxEXPAND | wxBOTTOM, 3);
    sizer->Add(m_tree, 1, wxEXPAND);
    SetSizer(sizer);
    populate();
}

vnStatList::~vnStatList() = default;

void vnStatList::populate()
{
    const wxString filter = m_search->GetValue().Lower();
    StatManager* stats = StatManager::inst();
    std::map<wxString, Array<wxString>> groups;
    for (const wxString& name : stats->getStats(m_section, false))
    {
        const wxString description = stats->getStatDesc(m_section, name);
        if (!filter.IsEmpty() && !name.Lower().Contains(filter) && !description.Lower().Contains(filter))
            continue;
        Array<wxString> categories = stats->getStatCategoryList(m_section, name);
        groups[categories.isEmpty() ? wxString("Other") : categories[0]].add(name);
    }

    m_tree->Freeze();
    m_tree->DeleteAllItems();
    const wxTreeItemId root = m_tree->AddRoot(wxString());
    for (const auto& [group, names] : groups)
    {
        const wxTreeItemId groupItem = m_tree->AppendItem(root, group);
        for (const wxString& name : names)
            m_tree->AppendItem(groupItem, name, -1, -1, new StatItemData(name));
        // A search shows every statistic it found at once.
        if (!filter.IsEmpty() || groups.size() == 1)
            m_tree->Expand(groupItem);
    }
    m_tree->Thaw();
}

wxTreeItemId vnStatList::findStat(const wxString& name) const
{
    wxTreeItemIdValue groupCookie;
    for (wxTreeItemId group = m_tree->GetFirstChild(m_tree->GetRootItem(), groupCookie); group.IsOk();
         group = m_tree->GetNextChild(m_tree->GetRootItem(), groupCookie))
    {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = m_tree->GetFirstChild(group, cookie); item.IsOk();
             item = m_tree->GetNextChild(group, cookie))
        {
            auto* data = dynamic_cast<StatItemData*>(m_tree->GetItemData(item));
            if (data && data->name() == name)
                return item;
        }
    }
    return wxTreeItemId();
}

void vnStatList::treeActivated(wxTreeEvent& event)
{
    auto* data = event.GetItem().IsOk() ? dynamic_cast<StatItemData*>(m_tree->GetItemData(event.GetItem())) : nullptr;
    if (!data)
    {
        event.Skip();
        return;
    }
    const wxString name = data->name();
    signalStatSelected.emit(this, m_section, name);
}

void vnStatList::searchChanged(wxCommandEvent& event)
{
    if (event.GetEventObject() != m_search)
    {
        event.Skip();
        return;
    }
    populate();
}
