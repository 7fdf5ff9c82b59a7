#pragma once

#include <cstdint>

#include <wx/string.h>

#include "Core/Array.h"

class QueryFilter;
class wxJSONValue;

// What hands, players or tournaments a query may see: a tree of groups, each joining named
// filter entries and subgroups with AND, OR or NOT. An entry names a filter definition of
// its group's section ("Cash" or "Tournament", see FilterManager) and carries the values
// that fill the placeholders of the definition's SQL template; a name that begins with "@"
// is a literal SQL condition instead.
//
// Value rules: `info` and `group` are plain records whose Array members share their
// storage when the record is copied as a value; `group::copy` and every operation of
// Filter make independent trees. A Filter itself is a value: its copy constructor and
// assignment give the tree that reading its text form back would give (`load` of `save`),
// so a copy shares nothing with its source, has lost every entry whose `enabled` flag is
// clear and every subgroup without entries or subgroups, and may be handed to another
// thread.
//
// Text form: the tokens "BEG", "SEC:<section>", "TYP:AND|OR|NOT", per enabled entry
// "FLT:<name>", "DSC:<description>" and one "PRM:<value>" per parameter, then the
// subgroups, then "END", each token followed by one tab; a group without entries and
// subgroups writes nothing. Values must not hold tabs.
//
// Threading: a Filter has no lock; callers on different threads work on their own copies.
// The global filters (setGlobalFilter / getGlobalFilter) are one process-wide store under
// one recursive mutex and may be used from any thread.
class Filter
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
        // A definition name of the group's section, or a literal condition starting "@".
        wxString name;
        // The readable text of the entry as the user chose it (what getFilterList shows).
        wxString description;
        // The values of the template's placeholders, in order; may be absent.
        Array<wxString> params;
        // An entry whose flag is clear is left out of both serial forms, so every copy
        // drops it.
        bool enabled = false;

        info() = default;
        // Copies get a parameter array of their own.
        info(const info& other);
        info& operator=(const info& other);
        info(info&& other) noexcept = default;
        info& operator=(info&& other) noexcept = default;
    };

    // One group of the tree.
    struct group
    {
        wxString section;
        group_type_e type = GROUP_AND;
        Array<info> filters;
        Array<group> groups;

        // An independent deep copy: new entry and subgroup arrays at every level.
        group copy() const;
        // No entries and no subgroups (an absent array counts as empty).
        bool isEmpty() const { return filters.isEmpty() && groups.isEmpty(); }
    };

    explicit Filter(const wxString& section = wxString());
    Filter(const Filter& other);
    Filter& operator=(const Filter& other);
    Filter(Filter&& other) noexcept = default;
    Filter& operator=(Filter&& other) noexcept = default;

    // The root becomes an empty AND group that keeps the root's section.
    void clear();
    // The root becomes a deep copy of the group.
    void setFilters(const group& root);
    // The caller's group becomes a deep copy of the root, with the filter's default section
    // when the root has none.
    void getFilters(group& root) const;
    // Kept for callers that tidy a tree before showing it: the tree stays as it is.
    void simplify(group& root) const;

    // Appends an enabled entry to the root's entries.
    void appendFilter(const wxString& name, const Array<wxString>& params, const wxString& description);
    // Combines with AND: the root becomes an AND group over a copy of the old root and the
    // other's root; an empty other filter changes nothing.
    void appendFilter(const Filter& other);
    // Removes every entry of exactly that name at any depth; emptied groups stay.
    void removeFilter(const wxString& name);
    bool hasFilter(const wxString& name) const;
    // Copies the entry of that name into `out` (entries of a group from the last, then the
    // subgroups in order, depth first); false and `out` untouched when there is none.
    bool getFilterInfo(const wxString& name, info& out) const;
    // The root has neither entries nor subgroups.
    bool isEmpty() const;

    // Every entry names an existing definition of its group's section; each one that does
    // not is logged ("FilterManager", "Invalid Filter: <section> - <name>").
    bool isValid() const;
    static bool isValidGroup(const group& root);

    // The tree as one readable line ("Hero AND (X OR Y)"); with `shorten`, descriptions
    // longer than 25 characters are cut to 25 followed by "...".
    wxString getFilterList(bool shorten) const;
    // The entry names depth first, run together without separators (a filter of one entry
    // gives exactly its name).
    wxString getFilterNames() const;
    // Whether a query of the section with this filter may read the statistics cache: no
    // entry's template reads "tourney_summary.id_tourney".
    bool cacheAllowed(const wxString& section) const;

    // The text form of the root (empty for an empty filter) and its reader, which never
    // fails: a text that does not start "BEG\t" gives an empty root of the default section.
    // The reader drops every group that reads nothing (the writer would write nothing for
    // it), so saving what was loaded gives a text that loads to the same filter.
    wxString save() const;
    void load(const wxString& text);
    // The JSON form exchanged with add-on apps (no sections: read groups take the default
    // section); empty for an empty filter.
    wxString saveAsJSON() const;
    void loadFromJSON(const wxJSONValue& value);

    // The process-wide filters shared by key (the report filter bar and the reports that
    // read it). Storing keeps a copy; reading a key never stored leaves `filter` unchanged.
    static void setGlobalFilter(const wxString& key, const Filter& filter);
    static void getGlobalFilter(const wxString& key, Filter& filter);

    // The tree as query execution takes it (FilterQueryServices::toQueryFilter), so a
    // Filter can be handed to any query.
    operator QueryFilter() const;

private:
    // The root becomes what load(save()) of the tree gives, built without the text where
    // the tree allows it.
    void loadTree(const group& root);

    group m_root;
    wxString m_section;
};
