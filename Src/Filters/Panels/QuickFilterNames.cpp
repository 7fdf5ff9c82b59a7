/*
 * Builds and fills a one-column list of quick-filter names and puts questions about a name to the
 * user. The names come from FilterManager and are then kept in the list's rows, so selected and
 * select work on the control alone. No state is held here, and storing a filter is left to the
 * caller.
 */
#include "Filters/Panels/QuickFilterNames.h"

#include <algorithm>
#include <vector>

#include "Core/MessageBox.h"
#include "Filters/FilterManager.h"
#include "Gui/Controls/vnReportCtrl.h"

namespace QuickFilterNames
{
vnReportCtrl* createList(wxWindow* parent)
{
    auto* list = new vnReportCtrl(parent, wxString(), wxID_ANY);
    list->addColumn("Quick Filters", "Quick Filters", 150, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                    vnReportCtrl::ALIGN_LEFT, true);
    list->allowRowHighlight(true);
    list->drawGridLines(false);
    return list;
}

Array<wxString> fill(vnReportCtrl* list, const wxString& section)
{
    // Capitals come before small letters in this order, so "Zeta" stands above "alpha".
    std::vector<wxString> names;
    for (const wxString& name : FilterManager::inst()->getQuickFilters(section))
        names.push_back(name);
    // wxString compares by code unit, which on this platform is the code point.
    std::sort(names.begin(), names.end());
    list->clear();
    Array<wxString> sorted;
    for (size_t i = 0; i < names.size(); ++i)
    {
        // The row id is the position in sorted order, the same index the name has in the returned
        // array.
        const int id = static_cast<int>(i);
        list->addRow(id);
        list->setData(id, 0, names[i]);
        sorted.add(names[i]);
    }
    return sorted;
}

wxString selected(vnReportCtrl* list)
{
    const int row = list->getActiveRow();
    return row >= 0 ? list->getDataIndex(row, 0) : wxString();
}

void select(vnReportCtrl* list, const wxString& name)
{
    // Without a match nothing is called, so the active row is left as it is.
    for (int row = 0; row < list->getRowCount(); ++row)
        if (list->getDataIndex(row, 0) == name)
        {
            list->setActiveRow(row, true, false, false);
            return;
        }
}

bool acceptable(const wxString& name, wxWindow* parent)
{
    wxString message;
    if (name.empty())
        message = "Please enter a name for the quick filter.";
    else if (name.find_first_of("\t\r\n") != wxString::npos)
        message = "A quick filter's name cannot contain tabs or line breaks.";
    else
        return true;
    wxMessageBoxVN3(message, "Invalid Quick Filter Name", wxOK | wxICON_ERROR, parent, false, wxOK, 0, "&OK",
                    "&Cancel", "&Yes", "&No");
    return false;
}

bool confirmOverwrite(const wxString& name, wxWindow* parent)
{
    // Only Yes gives true; another result of the box counts as a refusal.
    return wxMessageBoxVN3("'" + name + "' is the name of an existing Quick Filter.\n\nDo you want to overwrite this "
                                        "existing filter?",
                           "Overwrite Existing?", wxYES_NO | wxICON_QUESTION, parent, false, wxNO, 0, "&OK",
                           "&Cancel", "&Yes", "&No") == wxYES;
}
} // namespace QuickFilterNames
