#pragma once

#include <cstdint>
#include <functional>

#include <wx/string.h>

#include "Core/Array.h"

// A filter tree as query execution reads it: a root group of named filter entries (each
// naming a filter definition and carrying the parameters that fill its SQL template) and
// sub-groups joined by AND, OR or NOT.
//
// The filter model lives in the filter library, above this one. It hands its filters to
// queries in this form and installs, at start, what only it knows: the filter text form
// and the filter definitions (their SQL templates). Until it does, the text form is a
// plain listing of the entries and only "@" names have a template (the name itself).
//
// A QueryFilter is a value: copies are independent trees (deep copies), so a query can
// keep its own and hand it to another thread. It has no lock; each thread works on its
// own copy. The services may be called from any thread.
class QueryFilter
{
public:
    enum group_type_e : int32_t
    {
        GROUP_AND = 0,
        GROUP_OR = 1,
        GROUP_NOT = 2,
    };

    // One filter entry.
    struct info
    {
        wxString name;
        wxString description;
        Array<wxString> params;
        // Set for every entry that is made (appended, read, or added by filter application).
        bool enabled = true;

        // A copy that shares no parameter storage with this entry.
        info copy() const;
    };

    // One group of the tree. Copied as a plain record it shares its arrays; copy() does not.
    struct group
    {
        // "Cash" or "Tournament" on the root; may be empty.
        wxString section;
        int32_t type = GROUP_AND;
        Array<info> filters;
        Array<group> groups;

        group copy() const;
    };

    // What the filter library provides.
    struct Services
    {
        // The filter's stored text form.
        std::function<wxString(const QueryFilter&)> save;
        // Rebuilds the tree from the text form; false when the text cannot be read.
        std::function<bool(const wxString& text, QueryFilter&)> load;
        // The SQL template of the definition named `name` in the section; the empty text
        // when there is none.
        std::function<wxString(const wxString& section, const wxString& name)> getFilterExpr;
    };
    // Installs the filter library's services (any member left empty keeps its default)
    // and returns those in force before.
    static Services setServices(const Services& services);

    // The definition's template: the installed definitions, or without them the name
    // itself when it begins with "@", else the empty text.
    static wxString getFilterExpr(const wxString& section, const wxString& name);

    // From the stored text form; the empty text gives an empty filter.
    explicit QueryFilter(const wxString& text = wxString());
    // A filter over a copy of the tree.
    explicit QueryFilter(const group& root);
    QueryFilter(const QueryFilter& other);
    QueryFilter& operator=(const QueryFilter& other);

    // A deep copy of the root.
    void getFilters(group& out) const;
    // The root becomes a deep copy of the group.
    void setFilters(const group& root);
    const group& root() const { return m_root; }
    bool isEmpty() const;
    // Whether an entry of that name occurs anywhere in the tree.
    bool hasFilter(const wxString& name) const;
    // The first entry of that name: a group's entries last first, then its sub-groups in
    // order, depth first. False (and `out` untouched) when there is none.
    bool getFilterInfo(const wxString& name, info& out) const;
    // Removes every entry of that name, at any depth.
    void removeFilter(const wxString& name);
    // Leaves the group as it is: the tree is applied in the shape the user built.
    void simplify(group& g) const;
    // Every entry's name, depth first, without separators.
    wxString getFilterNames() const;
    // False when a template of one of the filter's entries in that section reads
    // "tourney_summary.id_tourney" (the cache has no tournament rows to match it).
    bool cacheAllowed(const wxString& section) const;

    wxString save() const;
    void load(const wxString& text);

private:
    group m_root;
};
