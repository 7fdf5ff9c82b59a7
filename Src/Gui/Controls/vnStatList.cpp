/*
 * Builds the statistic tree from StatManager's definitions and narrows it by search text and
 * section-box entry. populate() does the whole job each time: it deletes the items, collects and
 * filters the names, creates the category groups, and then adds the statistics to them and to "All
 * Stats". Typing or choosing an entry only restarts a one-shot timer, whose handler rebuilds and
 * opens "All Stats" while a filter is set. Items that carry data are statistics and items without
 * it are groups; tooltips, selection and activation rely on that difference.
 */
#include "Gui/Controls/vnStatList.h"

#include <map>
#include <vector>

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/thread.h>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnTextCtrl.h"

namespace
{
const wxString kAllStats = "All Stats";
const wxString kUncategorized = "Uncategorized";

// Entries of the section box, in their order.
enum
{
    // These values are the box's selection indexes, so they must keep the order of kEntries.
    ENTRY_ALL = 0,
    ENTRY_CUSTOM,
    ENTRY_THIRD_PARTY,
    ENTRY_BUILT_IN,
    ENTRY_ESSENTIAL,
};
// The essential entry stands last because init() leaves it out by appending only the first four.
const char* const kEntries[] = {"Show All Stats", "Show Custom Stats", "Show 3rd Party Stats", "Show Built-In Stats",
                                "Show Essential Built-In Stats"};

bool contains(const Array<wxString>& list, const wxString& name)
{
    for (const wxString& entry : list)
    {
        if (entry == name)
            return true;
    }
    return false;
}

// Gives populate() a list it can remove names from without touching the one StatManager handed
// out.
Array<wxString> ownCopy(const Array<wxString>& list)
{
    Array<wxString> copy;
    for (const wxString& entry : list)
        copy.add(entry);
    return copy;
}

// Ties Thaw to the end of the scope, so the early return in populate() cannot leave the tree
// frozen.
class FreezeGuard
{
public:
    explicit FreezeGuard(wxWindow* window)
        : m_window(window)
    {
        m_window->Freeze();
    }
    ~FreezeGuard() { m_window->Thaw(); }

private:
    wxWindow* m_window;
};
}

// ---------------------------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(wxTreeCtrlOverride, wxTreeCtrl);

// wxWidgets' dynamic class macros create objects through a default constructor; the tooltip
// handler is not bound on this path.
wxTreeCtrlOverride::wxTreeCtrlOverride() = default;

wxTreeCtrlOverride::wxTreeCtrlOverride(wxWindow* parent, wxWindowID id)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT,
                 wxDefaultValidator, "treeCtrl")
{
    // The generic tree answers item tooltips itself (with texts cut at the edge) and does
    // not pass the request on: the owner answers first.
    Bind(wxEVT_TREE_ITEM_GETTOOLTIP, [this](wxTreeEvent& event) {
        // A handler that does not skip the event counts as having answered, even if it vetoed the
        // tooltip. Only when the parent leaves the request alone does Skip pass it on to the
        // tree's own handling.
        wxWindow* parent = GetParent();
        if (!parent || !parent->GetEventHandler()->ProcessEvent(event))
            event.Skip();
    });
}

void wxTreeCtrlOverride::setSortPrefix(const wxString& prefix)
{
    // Stored in lower case because OnCompareItems compares it with lower-case texts. Setting it
    // sorts nothing by itself.
    m_sortPrefix = prefix.Lower();
}

void wxTreeCtrlOverride::sortRecursive(const wxTreeItemId& item)
{
    if (!item.IsOk())
        return;
    // SortChildren orders one level only, hence the recursion. Fewer than two direct children need
    // no sorting, but their subtrees are still visited.
    if (GetChildrenCount(item, false) > 1)
        SortChildren(item);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie))
        sortRecursive(child);
}

int wxTreeCtrlOverride::OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second)
{
    const wxString a = GetItemText(first).Lower();
    const wxString b = GetItemText(second).Lower();
    if (!m_sortPrefix.empty())
    {
        // With the prefix "vp", "VPIP" comes before "3Bet VPIP", although "3" sorts before "v".
        // When both texts or neither begin with the prefix, the plain comparison below decides.
        const bool aFirst = a.StartsWith(m_sortPrefix);
        const bool bFirst = b.StartsWith(m_sortPrefix);
        if (aFirst != bFirst)
            return aFirst ? -1 : 1;
    }
    return a.compare(b);
}

// ---------------------------------------------------------------------------------------

wxIMPLEMENT_CLASS(vnStatList, wxPanel);

wxBEGIN_EVENT_TABLE(vnStatList, wxPanel)
    EVT_TREE_ITEM_GETTOOLTIP(vnStatList::ID_TREE, vnStatList::treeTooltip)
    EVT_TREE_ITEM_ACTIVATED(vnStatList::ID_TREE, vnStatList::treeItemActivated)
    EVT_TEXT(vnStatList::ID_SEARCH, vnStatList::txtChanged)
    EVT_COMBOBOX(vnStatList::ID_SECTION_BOX, vnStatList::cmbChanged)
    EVT_TIMER(vnStatList::ID_FILTER_TIMER, vnStatList::tmrFilterWait)
wxEND_EVENT_TABLE()

vnStatList::vnStatList(wxWindow* parent, wxWindowID id, const wxString& section, bool allowGrouped, int style,
                       const Array<wxString>& excluded, const Array<wxString>& extra, bool percentageOnly)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , m_section(section)
    , m_allowGrouped(allowGrouped)
    , m_percentageOnly(percentageOnly)
    , m_filterTimer(std::make_unique<wxTimer>())
    , m_excluded(ownCopy(excluded))
    , m_extra(ownCopy(extra))
{
    init(style);
}

vnStatList::~vnStatList()
{
    // The timer sends its events to this panel, so it is stopped first. The definitions' signal
    // belongs to StatManager, not to the panel, and must not keep a slot that points here.
    m_filterTimer->Stop();
    m_statsChangedSlot.disconnect();
}

void vnStatList::setFilterTimer(wxTimer* timer)
{
    if (!timer)
        return;
    // A pending filter run is dropped along with the old timer. The new one must be a heap object
    // other than the one already held, because reset() deletes the old timer and the panel deletes
    // the new one later.
    m_filterTimer->Stop();
    m_filterTimer.reset(timer);
    m_filterTimer->SetOwner(this, ID_FILTER_TIMER);
}

// The search and section boxes are created before populate() because it reads the filter from
// them; either may be absent, in which case its pointer stays null. The slot for changed
// definitions is connected last, when the tree and controls are complete.
void vnStatList::init(int style)
{
    m_filterTimer->SetOwner(this, ID_FILTER_TIMER);
    m_tree = new wxTreeCtrlOverride(this, ID_TREE);

    wxStaticText* searchLabel = nullptr;
    if (style & STYLE_SEARCH)
    {
        searchLabel = new wxStaticText(this, wxID_ANY, "Search:");
        m_search = new vnTextCtrl(this, ID_SEARCH, wxString(), 0);
        m_search->SetFocus();
    }
    if (style & STYLE_SECTION_BOX)
    {
        m_sectionBox = new wxComboBox(this, ID_SECTION_BOX, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                      wxCB_DROPDOWN | wxCB_READONLY);
        // The essential bit matters only together with the section-box bit: style 4 gives four
        // entries, style 12 gives five.
        const int count = (style & STYLE_ESSENTIAL) ? 5 : 4;
        for (int i = 0; i < count; ++i)
            m_sectionBox->Append(kEntries[i]);
        m_sectionBox->SetSelection(0);
    }

    populate();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tree, 1, wxEXPAND | wxALL, style != 0 ? 3 : 0);
    if (m_search)
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(searchLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        row->Add(m_search, 1, wxEXPAND | wxALL, 3);
        sizer->Add(row, 0, wxEXPAND, 0);
    }
    if (m_sectionBox)
        sizer->Add(m_sectionBox, 0, wxEXPAND | wxALL, 3);
    if (style & STYLE_HINT)
        sizer->Add(new wxStaticText(this, wxID_ANY, "Double-click to add multiple stats"), 0,
                   wxALIGN_CENTER | wxALL, 3);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    sizer->Fit(this);

    StatManager* stats = StatManager::inst();
    m_statsChangedSlot = stats->m_sigStatsChanged.connect(
        new Slot_0_MemFunc<vnStatList>(&stats->m_sigStatsChanged, this, &vnStatList::statsChanged));
}

// A name has to pass both tests: the search text may occur anywhere in it, in either case, and the
// chosen entry must match. An empty search lets each name on to the second test.
bool vnStatList::statPassesFilter(const wxString& name, const wxString& search, int entry) const
{
    if (!search.empty() && wxFindIgnoreCase(name, search, 0) < 0)
        return false;
    const StatManager* stats = StatManager::inst();
    switch (entry)
    {
    case ENTRY_CUSTOM:
        return !stats->getStatProtected(m_section, name);
    case ENTRY_ESSENTIAL:
        return stats->getStatEssential(m_section, name);
    // Third-party statistics are recognised by their stored value, not by their name.
    case ENTRY_THIRD_PARTY:
        return stats->getStatValue(m_section, name).StartsWith("_remote");
    case ENTRY_BUILT_IN:
        return stats->getStatProtected(m_section, name);
    default:
        return true;
    }
}

void vnStatList::appendStat(const wxTreeItemId& parent, const wxString& name, bool custom)
{
    // The attached data marks the item as a statistic. Item text and data hold the same name, so
    // readers may use either.
    const wxTreeItemId item = m_tree->AppendItem(parent, name, -1, -1, new wxTreeItemDataString(name));
    if (custom)
        m_tree->SetItemTextColour(item, wxColour(0, 0, 255));
}

// The order of the steps matters: names are settled first, then all groups are created and sorted,
// and only then are statistics added. Each call starts from an empty tree, so selection, expansion
// and items from insertTreeItem() are lost.
void vnStatList::populate()
{
    ++m_populateCount;
    FreezeGuard frozen(m_tree);
    m_tree->DeleteAllItems();
    // The old id died with its item. It stays invalid if the function returns early, which
    // tmrFilterWait() checks for.
    m_allStats = wxTreeItemId();
    const wxTreeItemId root = m_tree->AddRoot("ROOT");

    const StatManager* stats = StatManager::inst();
    Array<wxString> names =
        ownCopy(m_percentageOnly ? stats->getPlayerPercentageStats(m_section) : stats->getStats(m_section, true));
    const wxString search = m_search ? m_search->GetValue() : wxString();
    // A box without a selection reports -1, which is raised to 0 and so means all statistics.
    const int entry = m_sectionBox ? std::max(0, m_sectionBox->GetSelection()) : ENTRY_ALL;

    // Runs backwards because removing entry i shifts only the entries after it, and those have
    // been checked already.
    for (int i = names.getCount() - 1; i >= 0; --i)
    {
        const wxString name = names[i];
        bool drop = name.StartsWith("_") || contains(m_excluded, name);
        // Applies where grouped statistics are not allowed. Protected ones are dropped silently;
        // for custom ones a warning is logged, on every rebuild.
        if (!drop && !m_allowGrouped &&
            (stats->hasGroupByColumnAndNotHudSafe(m_section, name) || stats->hasGroupByVariable(m_section, name)))
        {
            drop = true;
            if (!stats->getStatProtected(m_section, name))
                logMessage("vnStatList",
                           "(Warning) Stat: '" + name + "' cannot be used in the hud due to a Grouped column.");
        }
        if (drop)
            names.removeAt(i);
    }
    // Extras join after the pass above, so exclusion, the leading underscore and grouping do not
    // remove them. The search and section filters below still apply.
    for (const wxString& extra : m_extra)
    {
        if (!contains(names, extra))
            names.add(extra);
    }
    // Leaves just the hidden root. When names exist but none passes the filters, "All Stats" is
    // still added further down, without children.
    if (names.isEmpty())
        return;

    // What each listed statistic needs, read once: every lookup walks the section.
    struct Shown
    {
        wxString name;
        bool custom;
        std::vector<wxTreeItemId> groups;
    };
    std::vector<Shown> shown;
    shown.reserve(static_cast<size_t>(names.getCount()));
    for (const wxString& name : names)
    {
        if (statPassesFilter(name, search, entry))
            shown.push_back({name, !stats->getStatProtected(m_section, name), {}});
    }

    // Categories to their group nodes, for this rebuild only.
    std::map<wxString, wxTreeItemId> groups;
    // Walks a category down from the root and creates the groups that are missing. "Preflop -
    // Raise/Steal" becomes "Preflop/Raise/Steal" and so three nested groups; a later
    // "Preflop/Call" reuses the first of them.
    auto groupOf = [&](const wxString& category) -> wxTreeItemId {
        const auto cached = groups.find(category);
        if (cached != groups.end() && cached->second != root)
            return cached->second;
        Array<wxString> pieces = wxTokenize(wxReplace(category, " - ", "/"), "/", false);
        wxTreeItemId node = root;
        for (const wxString& piece : pieces)
        {
            wxTreeItemId found;
            wxTreeItemIdValue cookie;
            // Only direct children of the current node are compared, so equal names under
            // different parents remain separate groups.
            for (wxTreeItemId child = m_tree->GetFirstChild(node, cookie); child.IsOk();
                 child = m_tree->GetNextChild(node, cookie))
            {
                if (m_tree->GetItemText(child) == piece)
                {
                    found = child;
                    break;
                }
            }
            node = found.IsOk() ? found : m_tree->AppendItem(node, piece);
        }
        groups[category] = node;
        return node;
    };

    for (Shown& stat : shown)
    {
        // A statistic with several categories is listed under each of them, and one with none goes
        // under "Uncategorized".
        Array<wxString> categories = stats->getStatCategoryList(m_section, stat.name);
        if (categories.isEmpty())
            stat.groups.push_back(groupOf(kUncategorized));
        else
        {
            for (const wxString& category : categories)
                stat.groups.push_back(groupOf(category));
        }
    }
    // The tree holds only groups at this point, so only they are sorted. Statistics appended
    // afterwards therefore follow the subgroups of their group and keep the order of the name
    // list.
    m_tree->sortRecursive(root);
    for (const Shown& stat : shown)
    {
        for (const wxTreeItemId& node : stat.groups)
        {
            if (node.IsOk())
                appendStat(node, stat.name, stat.custom);
        }
    }

    // Inserted after the sort, or it would be placed alphabetically among the categories instead
    // of on top.
    m_allStats = m_tree->InsertItem(root, 0, kAllStats);
    for (const Shown& stat : shown)
        appendStat(m_allStats, stat.name, stat.custom);
    // The prefix serves this one sort, bringing names that begin with the search text to the top
    // of "All Stats". It is cleared again so that a later insertTreeItem() sorts by plain text.
    m_tree->setSortPrefix(search);
    m_tree->sortRecursive(m_allStats);
    m_tree->setSortPrefix(wxString());
}

void vnStatList::changeSection(const wxString& section)
{
    if (section == m_section)
        return;
    // The search text, the chosen entry and the excluded and extra lists stay in force for the new
    // section.
    m_section = section;
    populate();
}

void vnStatList::statsChanged()
{
    // A change reported from another thread is ignored, not queued; the tree shows it at its next
    // rebuild.
    if (!wxThread::IsMain())
        return;
    populate();
}

wxString vnStatList::getSelectedStat() const
{
    const wxTreeItemId item = m_tree->GetSelection();
    // Groups have no item data, so a selected group gives an empty string like no selection at
    // all.
    if (!item.IsOk() || !m_tree->GetItemData(item))
        return wxString();
    return m_tree->GetItemText(item);
}

void vnStatList::insertTreeItem(const wxString& group, const wxString& stat)
{
    const wxTreeItemId root = m_tree->GetRootItem();
    if (!root.IsOk())
        return;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_tree->GetFirstChild(root, cookie); child.IsOk();
         child = m_tree->GetNextChild(root, cookie))
    {
        if (m_tree->GetItemText(child) != group)
            continue;
        m_tree->AppendItem(child, stat, -1, -1, new wxTreeItemDataString(stat));
        // Sorts the whole group, so its subgroups and statistics end up in one alphabetical order,
        // unlike after populate(). The item is not coloured, and it lasts until the next rebuild.
        m_tree->sortRecursive(child);
        return;
    }
}

void vnStatList::treeTooltip(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    auto* data = item.IsOk() ? dynamic_cast<wxTreeItemDataString*>(m_tree->GetItemData(item)) : nullptr;
    if (!data)
    {
        // Groups get no tooltip. The event is not skipped, so the tree takes it as answered and
        // does not show a text of its own.
        event.Veto();
        return;
    }
    UnsetToolTip();
    event.SetToolTip(data->getString());
}

void vnStatList::treeItemActivated(wxTreeEvent& event)
{
    // Taken whole: a double-click on a group does not fold it either.
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk() || !m_tree->GetItemData(item))
        return;
    // Copied before the signal goes out, because a slot may rebuild the tree and delete the item.
    const wxString name = m_tree->GetItemText(item);
    sigStatSelected.emit(this, m_section, name);
}

// Each call starts the wait afresh: keystrokes at 0, 200 and 400 ms lead to a single rebuild at
// about 900 ms. Search and section box share the timer, so changes to both within the delay are
// also applied together.
void vnStatList::restartFilterTimer()
{
    m_filterTimer->Stop();
    m_filterTimer->Start(FILTER_DELAY_MS, wxTIMER_ONE_SHOT);
}

void vnStatList::txtChanged(wxCommandEvent&)
{
    restartFilterTimer();
}

void vnStatList::cmbChanged(wxCommandEvent&)
{
    restartFilterTimer();
}

void vnStatList::tmrFilterWait(wxTimerEvent&)
{
    // Must come first, since it replaces m_allStats, the item expanded below.
    populate();
    bool open = false;
    if (m_search && !m_search->GetValue().empty())
        open = true;
    else if (m_sectionBox && m_sectionBox->GetSelection() > 0)
        open = true;
    // With a filter set, the results are shown in the one list that holds them all. Without one,
    // the rebuilt tree is left as populate() made it.
    if (open && m_allStats.IsOk())
    {
        m_tree->CollapseAll();
        m_tree->Expand(m_allStats);
    }
    // Focus returns to the search box so that typing can go on, also when the section box caused
    // the rebuild.
    if (m_search)
        m_search->SetFocus();
}
