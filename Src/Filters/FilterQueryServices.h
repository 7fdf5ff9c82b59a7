#pragma once

#include "Database/Query/QueryFilter.h"

class Filter;

// How filters reach query execution, which lives below this library: queries hold their
// filter as a QueryFilter, and this library installs at start what only it knows, the
// filter text form and the definitions' SQL templates. Filter converts to QueryFilter
// wherever a query takes one.
class FilterQueryServices
{
public:
    FilterQueryServices() = delete;

    // Installs the text form and the definitions (FilterManager::inst) as the query
    // layer's filter services; the application does it at start, before any query runs.
    static void install();

    // The filter's tree as the query layer holds it (a deep copy; the root carries the
    // filter's default section when it has none of its own).
    static QueryFilter toQueryFilter(const Filter& filter);
    // The query layer's tree as a Filter of the default section.
    static Filter fromQueryFilter(const QueryFilter& filter, const wxString& section);
};
