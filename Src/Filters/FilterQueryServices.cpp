#include "Filters/FilterQueryServices.h"

#include "Filters/Filter.h"
#include "Filters/FilterManager.h"

namespace
{
QueryFilter::group toQueryGroup(const Filter::group& group)
{
    QueryFilter::group out;
    out.section = group.section;
    out.type = group.type;
    for (const Filter::info& entry : group.filters)
    {
        QueryFilter::info copy;
        copy.name = entry.name;
        copy.description = entry.description;
        copy.enabled = entry.enabled;
        for (const wxString& value : entry.params)
            copy.params.add(value);
        out.filters.add(copy);
    }
    for (const Filter::group& child : group.groups)
        out.groups.add(toQueryGroup(child));
    return out;
}

Filter::group fromQueryGroup(const QueryFilter::group& group)
{
    Filter::group out;
    out.section = group.section;
    out.type = static_cast<Filter::group_type_e>(group.type);
    for (const QueryFilter::info& entry : group.filters)
    {
        Filter::info copy;
        copy.name = entry.name;
        copy.description = entry.description;
        copy.enabled = entry.enabled;
        for (const wxString& value : entry.params)
            copy.params.add(value);
        out.filters.add(copy);
    }
    for (const QueryFilter::group& child : group.groups)
        out.groups.add(fromQueryGroup(child));
    return out;
}
} // namespace

QueryFilter FilterQueryServices::toQueryFilter(const Filter& filter)
{
    Filter::group root;
    filter.getFilters(root);
    return QueryFilter(toQueryGroup(root));
}

Filter FilterQueryServices::fromQueryFilter(const QueryFilter& filter, const wxString& section)
{
    Filter out(section);
    out.setFilters(fromQueryGroup(filter.root()));
    return out;
}

void FilterQueryServices::install()
{
    QueryFilter::Services services;
    services.save = [](const QueryFilter& filter) { return fromQueryFilter(filter, wxString()).save(); };
    services.load = [](const wxString& text, QueryFilter& filter) {
        Filter read{wxString()};
        read.load(text);
        filter.setFilters(toQueryFilter(read).root());
        // The reader takes anything; only a text of another form is worth a log line.
        return text.empty() || text.StartsWith("BEG\t");
    };
    services.getFilterExpr = [](const wxString& section, const wxString& name) {
        return FilterManager::inst()->getFilterExpr(section, name);
    };
    QueryFilter::setServices(services);
}
