/*
 * Carries filters between this library and the query layer. install hands over functions that save
 * and load the filter text and look up SQL templates. Saving and loading pass through the two
 * conversions, which share one recursive copy of the group tree, while the lookup goes straight to
 * FilterManager.
 */
#include "Filters/FilterQueryServices.h"

#include <type_traits>
#include <utility>

#include "Filters/Filter.h"
#include "Filters/FilterManager.h"

namespace
{
// The two trees have the same shape: one walk serves both directions.
template <typename Out, typename In>
Out convertGroup(const In& group)
{
    using OutInfo = std::remove_reference_t<decltype(std::declval<Out&>().filters[0])>;
    Out out;
    out.section = group.section;
    // Copied by number, so both type enums must give the same values to the same kinds.
    out.type = static_cast<decltype(out.type)>(group.type);
    for (const auto& entry : group.filters)
    {
        out.filters.add(OutInfo());
        // Stays valid because nothing more is added to out.filters until the entry is filled.
        OutInfo& copy = out.filters[out.filters.getCount() - 1];
        copy.name = entry.name;
        copy.description = entry.description;
        copy.enabled = entry.enabled;
        for (const wxString& value : entry.params)
            copy.params.add(value);
    }
    for (const auto& child : group.groups)
        out.groups.add(convertGroup<Out>(child));
    return out;
}
} // namespace

QueryFilter FilterQueryServices::toQueryFilter(const Filter& filter)
{
    Filter::group root;
    filter.getFilters(root);
    return QueryFilter(convertGroup<QueryFilter::group>(root));
}

Filter FilterQueryServices::fromQueryFilter(const QueryFilter& filter, const wxString& section)
{
    Filter out(section);
    out.setFilters(convertGroup<Filter::group>(filter.root()));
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
    // The manager is fetched on each call, not when the services are installed.
    services.getFilterExpr = [](const wxString& section, const wxString& name) {
        return FilterManager::inst()->getFilterExpr(section, name);
    };
    QueryFilter::setServices(services);
}
