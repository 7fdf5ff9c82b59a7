/*
 * Keeps a tree of named filter entries and answers questions about it: which names it holds,
 * whether they are defined, how it reads as text and whether the cache may serve it. Nearly every
 * operation is a recursive walk that handles a group's entries before its subgroups. Trees cross
 * the class boundary as deep copies, because plain Array copies share storage. Copying a whole
 * Filter goes through loadTree, which also drops disabled entries, whereas group::copy keeps them.
 * Definitions and templates come from FilterManager, looked up by section and name.
 */
#include "Filters/Filter.h"

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Filters/FilterManager.h"
#include "Filters/FilterQueryServices.h"

namespace
{
const wxString& joinText(Filter::group_type_e type)
{
    // Indexed by the enum value, so the order must follow group_type_e. filterList relies on the
    // blanks around each word when it cuts the last join.
    static const wxString texts[] = {" AND ", " OR ", " NOT "};
    static const wxString none;
    return type >= Filter::GROUP_AND && type <= Filter::GROUP_NOT ? texts[type] : none;
}

// Entries of a group from the last to the first, then the subgroups in order, depth first:
// the order in which a repeated name finds its later entry.
const Filter::info* findEntry(const Filter::group& group, const wxString& name)
{
    for (int i = group.filters.getCount() - 1; i >= 0; --i)
        if (group.filters[i].name == name)
            return &group.filters[i];
    for (const Filter::group& child : group.groups)
        if (const Filter::info* found = findEntry(child, name))
            return found;
    return nullptr;
}

void removeEntries(Filter::group& group, const wxString& name)
{
    // Walks backwards because removeAt shifts the later items down: going forwards over A, A, B
    // would skip the second A.
    for (int i = group.filters.getCount() - 1; i >= 0; --i)
        if (group.filters[i].name == name)
            group.filters.removeAt(i);
    for (Filter::group& child : group.groups)
        removeEntries(child, name);
}

wxString filterList(const Filter::group& group, bool shorten)
{
    const wxString& join = joinText(group.type);
    wxString text;
    for (const Filter::info& entry : group.filters)
    {
        // Exactly 25 characters stay whole; 26 become 25 plus the dots, 28 in all.
        if (shorten && entry.description.length() > 25)
            text << entry.description.Left(25) << "...";
        else
            text << entry.description;
        text << join;
    }
    // Counts every subgroup, including those that yield no text below. With entry Hero and
    // subgroups "X OR Y" and "Z" under AND, the result is "Hero AND (X OR Y) AND (Z)"; a single
    // subgroup gets no parentheses.
    const bool wrap = group.groups.getCount() >= 2;
    for (const Filter::group& child : group.groups)
    {
        const wxString part = filterList(child, shorten);
        if (part.empty())
            continue;
        if (wrap)
            text << "(" << part << ")";
        else
            text << part;
        text << join;
    }
    if (text.empty())
        return text;
    // Cuts the last join with its leading blank: " AND ", " OR " and " NOT " all have a
    // blank at or before three characters from the end.
    const size_t blank = text.length() >= 3 ? text.find_last_of(' ', text.length() - 3) : wxString::npos;
    // For "A AND B AND " (12 characters) the search starts at index 9 and finds the blank at 7,
    // which leaves "A AND B".
    if (blank != wxString::npos)
        text.Truncate(blank);
    // The second test matters for a lone entry without a description: its text is just " NOT ",
    // which the cut reduces to nothing, and "NOT ()" must not appear.
    if (group.type == Filter::GROUP_NOT && !text.empty())
        return "NOT (" + text + ")";
    return text;
}

void filterNames(const Filter::group& group, wxString& text)
{
    auto append = [&text](const wxString& part) {
        if (part.empty())
            return;
        text << part;
        // A trailing line break is doubled, once per level: "x\n" in a subgroup becomes "x\n\n"
        // there and "x\n\n\n" in the parent.
        if (text.EndsWith("\n"))
            text << "\n";
    };
    for (const Filter::info& entry : group.filters)
        append(entry.name);
    for (const Filter::group& child : group.groups)
    {
        wxString part;
        filterNames(child, part);
        append(part);
    }
}

bool templatesAllowCache(const Filter::group& group, const wxString& section)
{
    FilterManager* manager = FilterManager::inst();
    for (int i = group.filters.getCount() - 1; i >= 0; --i)
    {
        // One entry name may hold several definition names separated by line breaks; each is
        // looked up by itself, and one template that reads the tournament id settles the answer
        // for the whole tree.
        const wxStringArray pieces = wxTokenize(group.filters[i].name, "\n", false);
        for (int p = pieces.getCount() - 1; p >= 0; --p)
            if (manager->getFilterExpr(section, pieces[p]).Contains("tourney_summary.id_tourney"))
                return false;
    }
    for (const Filter::group& child : group.groups)
        if (!templatesAllowCache(child, section))
            return false;
    return true;
}
} // namespace

Filter::info::info(const info& other)
    : name(other.name),
      description(other.description),
      enabled(other.enabled)
{
    // An absent array stays absent in the copy. Otherwise the values are added one by one, since
    // copying the Array itself would share its storage with the source.
    if (other.params.hasStorage())
    {
        params.allocate(0, other.params.getCount() > 10 ? other.params.getCount() : 10);
        for (const wxString& value : other.params)
            params.add(value);
    }
}

Filter::info& Filter::info::operator=(const info& other)
{
    if (this != &other)
    {
        // The copy constructor does the deep copy and the move then takes it over, so if copying
        // throws, this entry is still intact.
        info copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Filter::group Filter::group::copy() const
{
    group out;
    out.section = section;
    out.type = type;
    out.filters.allocate(0, filters.getCount() > 10 ? filters.getCount() : 10);
    // Disabled entries are copied too, unlike in a copy of a whole Filter.
    for (const info& entry : filters)
        out.filters.add(entry);
    if (!groups.isEmpty())
    {
        out.groups.allocate(0, groups.getCount() > 10 ? groups.getCount() : 10);
        for (const group& child : groups)
            out.groups.add(child.copy());
    }
    return out;
}

Filter::Filter(const wxString& section)
    : m_section(section)
{
    m_root.section = section;
}

Filter::Filter(const Filter& other)
    : m_section(other.m_section)
{
    // m_section must be set by now: loadTree gives it to an empty root, and the text reader uses
    // it for groups that name no section.
    loadTree(other.m_root);
}

Filter& Filter::operator=(const Filter& other)
{
    // loadTree builds the new tree before it replaces the old one, so assigning a filter
    // to itself only normalises it.
    m_section = other.m_section;
    loadTree(other.m_root);
    return *this;
}

void Filter::clear()
{
    group root;
    root.section = m_root.section;
    m_root = std::move(root);
}

void Filter::setFilters(const group& root)
{
    m_root = root.copy();
}

void Filter::getFilters(group& root) const
{
    root = m_root.copy();
    // Only the root is filled in; subgroups without a section keep an empty one.
    if (root.section.empty())
        root.section = m_section;
}

void Filter::simplify(group&) const
{
}

void Filter::appendFilter(const wxString& name, const Array<wxString>& params, const wxString& description)
{
    info entry;
    entry.name = name;
    entry.description = description;
    entry.enabled = true;
    // Copied value by value so that the entry does not share the caller's array.
    for (const wxString& value : params)
        entry.params.add(value);
    m_root.filters.add(entry);
}

void Filter::appendFilter(const Filter& other)
{
    // Without this return, an empty filter would still wrap the root in one more level.
    if (other.m_root.isEmpty())
        return;
    group root;
    root.section = m_root.section;
    root.type = GROUP_AND;
    // The old root becomes a subgroup so that its own join survives: "A OR B" combined with "C"
    // gives AND over (A OR B) and (C). Both sides are copied before m_root is replaced, so a
    // filter can also be appended to itself.
    root.groups.add(m_root.copy());
    group theirs;
    other.getFilters(theirs);
    root.groups.add(theirs);
    m_root = std::move(root);
}

void Filter::removeFilter(const wxString& name)
{
    removeEntries(m_root, name);
}

bool Filter::hasFilter(const wxString& name) const
{
    return findEntry(m_root, name) != nullptr;
}

bool Filter::getFilterInfo(const wxString& name, info& out) const
{
    const info* found = findEntry(m_root, name);
    if (!found)
        return false;
    // A deep copy, so changing `out` does not touch the tree.
    out = *found;
    return true;
}

bool Filter::isEmpty() const
{
    return m_root.isEmpty();
}

bool Filter::isValid() const
{
    return isValidGroup(m_root);
}

bool Filter::isValidGroup(const group& root)
{
    bool valid = true;
    FilterManager* manager = FilterManager::inst();
    for (const info& entry : root.filters)
    {
        if (!manager->hasFilter(root.section, entry.name))
        {
            logMessage("FilterManager", "Invalid Filter: " + root.section + " - " + entry.name);
            valid = false;
        }
    }
    // The recursive call stands first on purpose: with `valid` in front, the first bad entry would
    // stop the walk and later invalid names would go unlogged.
    for (const group& child : root.groups)
        valid = isValidGroup(child) && valid;
    return valid;
}

wxString Filter::getFilterList(bool shorten) const
{
    return filterList(m_root, shorten);
}

wxString Filter::getFilterNames() const
{
    wxString text;
    filterNames(m_root, text);
    return text;
}

// Templates are looked up in the section passed in, not in each group's own. An empty filter
// allows the cache.
bool Filter::cacheAllowed(const wxString& section) const
{
    // Each entry is looked up by its own name: the names run together by getFilterNames
    // name no definition once a filter holds two entries, which would let a tournament
    // filter read the cache.
    return templatesAllowCache(m_root, section);
}

Filter::operator QueryFilter() const
{
    return FilterQueryServices::toQueryFilter(*this);
}
