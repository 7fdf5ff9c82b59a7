#pragma once

// What the hand-list tests share: the entry names a filter holds, the shared options
// reset between cases, and the hooks put back after each case.
#include <string>
#include <vector>

#include <wx/menu.h>

#include "Core/Settings/GuiOptions.h"
#include "Filters/Filter.h"
#include "Gui/Reports/vnQueryReportHands.h"

namespace HandListTest
{
inline std::string u8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// Every entry name, depth first, groups after the entries of their level.
inline void collect(const Filter::group& group, std::vector<std::string>& out)
{
    for (int i = 0; i < group.filters.getCount(); ++i)
        out.push_back(u8(group.filters[i].name));
    for (int i = 0; i < group.groups.getCount(); ++i)
        collect(group.groups[i], out);
}
inline std::vector<std::string> entryNames(const Filter& filter)
{
    Filter::group root;
    filter.getFilters(root);
    std::vector<std::string> out;
    collect(root, out);
    return out;
}

inline void resetOptions()
{
    for (const char* key : {"ShowHandsCount", "UserShowHands", "DoubleClick"})
        GuiOptions::setString("QueryReportHands", key, wxString());
    GuiOptions::setString("QueryReportHands", "ShowTags", wxString());
    GuiOptions::setBoolean("QueryReportHands", "ShowMarkedHandsOnly", false);
}

// The labels of a menu's items, submenus' items after their own label, separators as "-".
inline void labels(wxMenu* menu, std::vector<std::string>& out, const std::string& prefix = "")
{
    for (size_t i = 0; i < menu->GetMenuItemCount(); ++i)
    {
        wxMenuItem* item = menu->FindItemByPosition(i);
        if (item->IsSeparator())
        {
            out.push_back(prefix + "-");
            continue;
        }
        std::string label = prefix + u8(item->GetItemLabelText());
        if (item->IsCheckable() && item->IsChecked())
            label += " [x]";
        out.push_back(label);
        if (item->GetSubMenu())
            labels(item->GetSubMenu(), out, prefix + "  ");
    }
}
inline std::vector<std::string> labels(wxMenu* menu)
{
    std::vector<std::string> out;
    labels(menu, out);
    return out;
}

// Restores the hooks and the dialog answer of the hand lists when it goes.
class HooksGuard
{
public:
    HooksGuard()
        : m_previous(vnQueryReportHands::hooks())
    {
    }
    ~HooksGuard()
    {
        vnQueryReportHands::setHooks(m_previous);
        vnQueryReportHands::sm_handsDialogAnswer = nullptr;
    }

private:
    vnQueryReportHands::Hooks m_previous;
};
} // namespace HandListTest
