/*
 * Keeps a filter tree as an independent value and hands whatever needs filter definitions to a
 * replaceable set of three functions. Construction from a tree, copying and assignment all go
 * through group::copy(), so filters share no arrays with each other. Searching, removing and name
 * listing are recursive walks that take a group's own entries before its sub-groups. save(),
 * load() and getFilterExpr() fetch the shared services on each call, so these must be installed
 * before any text is loaded; until then only the empty text loads.
 */
#include "Database/Query/QueryFilter.h"

#include <mutex>

#include "Core/Log.h"

namespace
{
// Indexed by group_type_e, so the order must follow that enum's values 0 to 2.
const char* const kJoinWords[] = {"AND", "OR", "NOT"};

// Without the filter library the text form is a listing for the log and the add-on apps:
// "AND(name[param,param] OR(...))". Nothing reads it back but the empty text.
wxString listGroup(const QueryFilter::group& g)
{
    // An AND group with entry A (parameters 1 and 2) and an OR sub-group holding a bare entry B
    // gives "AND(A[1,2] OR(B[]))".
    wxString out = (g.type >= 0 && g.type <= 2) ? kJoinWords[g.type] : "";
    out += "(";
    bool first = true;
    for (const QueryFilter::info& entry : g.filters)
    {
        // Skipped before `first` changes, so a disabled entry leaves no stray blank.
        if (!entry.enabled)
            continue;
        out += first ? "" : " ";
        first = false;
        out += entry.name + "[";
        for (int i = 0; i < entry.params.getCount(); ++i)
            out += (i > 0 ? "," : "") + entry.params[i];
        out += "]";
    }
    for (const QueryFilter::group& sub : g.groups)
    {
        out += first ? "" : " ";
        first = false;
        out += listGroup(sub);
    }
    return out + ")";
}

wxString defaultSave(const QueryFilter& filter)
{
    // An empty filter must save as the empty text, the one text defaultLoad accepts; "AND()" would
    // not load.
    return filter.isEmpty() ? wxString() : listGroup(filter.root());
}

bool defaultLoad(const wxString& text, QueryFilter&)
{
    return text.empty();
}

wxString defaultFilterExpr(const wxString&, const wxString& name)
{
    return name.StartsWith("@") ? name : wxString();
}

std::mutex s_servicesMutex;
QueryFilter::Services s_services{defaultSave, defaultLoad, defaultFilterExpr};

// Returns a copy so that a service runs after the lock is released. Called under the lock, a
// service that itself used getFilterExpr would deadlock.
QueryFilter::Services currentServices()
{
    std::lock_guard<std::mutex> lock(s_servicesMutex);
    return s_services;
}

bool findInfo(const QueryFilter::group& g, const wxString& name, QueryFilter::info* out)
{
    for (int i = g.filters.getCount() - 1; i >= 0; --i)
    {
        if (g.filters[i].name == name)
        {
            if (out)
                *out = g.filters[i].copy();
            return true;
        }
    }
    for (const QueryFilter::group& sub : g.groups)
    {
        if (findInfo(sub, name, out))
            return true;
    }
    return false;
}

void removeInfo(QueryFilter::group& g, const wxString& name)
{
    // Runs from the end, because a removal shifts the later entries down and a forward loop would
    // skip the next one.
    for (int i = g.filters.getCount() - 1; i >= 0; --i)
    {
        if (g.filters[i].name == name)
            g.filters.removeAt(i);
    }
    // Sub-groups emptied this way stay in the tree, so isEmpty() can still be false afterwards.
    for (QueryFilter::group& sub : g.groups)
        removeInfo(sub, name);
}

bool groupReads(const QueryFilter::group& g, const wxString& section, const wxString& text)
{
    for (const QueryFilter::info& entry : g.filters)
    {
        // The section asked for is used throughout, even where a group carries its own.
        if (QueryFilter::getFilterExpr(section, entry.name).Contains(text))
            return true;
    }
    for (const QueryFilter::group& sub : g.groups)
    {
        if (groupReads(sub, section, text))
            return true;
    }
    return false;
}

void appendNames(const QueryFilter::group& g, wxString& out)
{
    for (const QueryFilter::info& entry : g.filters)
        out += entry.name;
    for (const QueryFilter::group& sub : g.groups)
        appendNames(sub, out);
}
} // namespace

QueryFilter::info QueryFilter::info::copy() const
{
    info out;
    out.name = name;
    out.description = description;
    out.enabled = enabled;
    for (const wxString& param : params)
        out.params.add(param);
    return out;
}

QueryFilter::group QueryFilter::group::copy() const
{
    group out;
    out.section = section;
    out.type = type;
    for (const info& entry : filters)
        out.filters.add(entry.copy());
    for (const group& sub : groups)
        out.groups.add(sub.copy());
    return out;
}

QueryFilter::Services QueryFilter::setServices(const Services& services)
{
    std::lock_guard<std::mutex> lock(s_servicesMutex);
    // Taken before any change. It holds all three functions, so passing it back restores them all.
    const Services previous = s_services;
    if (services.save)
        s_services.save = services.save;
    if (services.load)
        s_services.load = services.load;
    if (services.getFilterExpr)
        s_services.getFilterExpr = services.getFilterExpr;
    return previous;
}

wxString QueryFilter::getFilterExpr(const wxString& section, const wxString& name)
{
    return currentServices().getFilterExpr(section, name);
}

QueryFilter::QueryFilter(const wxString& text)
{
    load(text);
}

QueryFilter::QueryFilter(const group& root)
    : m_root(root.copy())
{
}

QueryFilter::QueryFilter(const QueryFilter& other)
    : m_root(other.m_root.copy())
{
}

QueryFilter& QueryFilter::operator=(const QueryFilter& other)
{
    if (this != &other)
        m_root = other.m_root.copy();
    return *this;
}

void QueryFilter::getFilters(group& out) const
{
    out = m_root.copy();
}

void QueryFilter::setFilters(const group& root)
{
    // The copy is complete before the assignment, so this filter's own root may be passed.
    m_root = root.copy();
}

bool QueryFilter::isEmpty() const
{
    return m_root.filters.getCount() == 0 && m_root.groups.getCount() == 0;
}

bool QueryFilter::hasFilter(const wxString& name) const
{
    return findInfo(m_root, name, nullptr);
}

bool QueryFilter::getFilterInfo(const wxString& name, info& out) const
{
    return findInfo(m_root, name, &out);
}

void QueryFilter::removeFilter(const wxString& name)
{
    removeInfo(m_root, name);
}

void QueryFilter::simplify(group&) const
{
}

wxString QueryFilter::getFilterNames() const
{
    wxString out;
    appendNames(m_root, out);
    return out;
}

bool QueryFilter::cacheAllowed(const wxString& section) const
{
    return !groupReads(m_root, section, "tourney_summary.id_tourney");
}

wxString QueryFilter::save() const
{
    return currentServices().save(*this);
}

void QueryFilter::load(const wxString& text)
{
    // Cleared first, so a service that adds nothing, as the default does, leaves an empty filter.
    m_root = group();
    if (!currentServices().load(text, *this))
    {
        logMessage("Query (ERROR)", "Unable to read filter: " + text);
        // Drops whatever part of the tree the service built before it failed.
        m_root = group();
    }
}
