// Filters handed to query execution through the services the program installs at start:
// the tree carried over whole, the text form and the definitions' templates.
#include <gtest/gtest.h>

#include "Database/LogCapture.h"
#include "FilterTestSupport.h"
#include "Filters/FilterManager.h"
#include "Filters/FilterQueryServices.h"

using namespace FilterTest;

namespace
{
// Conversions and lookups on QueryFilter depend on the installed services, so install comes first
// in SetUp. The definitions are registered afterwards in the store that the template lookups are
// expected to read.
class FilterQuery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FilterQueryServices::install();
        FilterManager::inst()->addFilter("Tournament", "Tourney Id", "Tournament",
                                         "tourney_summary.id_tourney = {int:1}", 4, "", false);
        FilterManager::inst()->addFilter("Tournament", "Buy-in", "Buy-in", "tourney_summary.amt_buyin > {dbl:1}", 6,
                                         "", false);
    }

    DataFolder m_data;
};

// Combines what a conversion could lose: a root without a section of its own, a NOT subgroup, a
// parameter and a disabled entry.
Filter sample()
{
    Filter filter("Tournament");
    filter.appendFilter("Buy-in", list({"5.00"}), "Buy-in over 5");
    Filter::group root;
    filter.getFilters(root);
    Filter::group notGroup = group(Filter::GROUP_NOT, "", "");
    notGroup.filters.add(entry("Tourney Id", "Not tournament 7"));
    notGroup.filters[0].params = list({"7"});
    notGroup.filters.add(entry("Off", "switched off", false));
    root.groups.add(notGroup);
    root.section = "";
    filter.setFilters(root);
    return filter;
}
} // namespace

// Unlike a copy of a Filter, the conversion keeps the disabled entry, so the NOT group arrives
// with two entries.
TEST_F(FilterQuery, AFilterReachesAQueryWhole)
{
    const Filter filter = sample();
    const QueryFilter query = filter;
    EXPECT_EQ("Tournament", utf8(query.root().section)) << "the root carries the default section";
    ASSERT_EQ(1, query.root().groups.getCount());
    const QueryFilter::group& inner = query.root().groups[0];
    EXPECT_EQ(QueryFilter::GROUP_NOT, inner.type);
    ASSERT_EQ(2, inner.filters.getCount());
    EXPECT_FALSE(inner.filters[1].enabled);
    QueryFilter::info found;
    ASSERT_TRUE(query.getFilterInfo("Tourney Id", found));
    EXPECT_EQ("7", utf8(found.params[0]));

    // The query layer's text form is the filter's own, both ways.
    Filter withSection(filter);
    // The query's root already has its section filled in, while the filter's stored one is empty.
    // Reading the tree and setting it back writes the section into withSection, so the two texts
    // can match. Disabled entries appear in neither.
    Filter::group root;
    withSection.getFilters(root);
    withSection.setFilters(root);
    EXPECT_EQ(utf8(withSection.save()), utf8(query.save()));
    const QueryFilter read(filter.save());
    EXPECT_EQ(utf8(filter.save()), utf8(read.save()));
    EXPECT_TRUE(read.hasFilter("Buy-in"));
    EXPECT_FALSE(read.hasFilter("Off"));
}

// A template is found by section and name together, so Buy-in under Cash gives an empty text. A
// literal "@(...)" name needs no definition and comes back unchanged.
TEST_F(FilterQuery, QueriesUseTheDefinitionsTemplates)
{
    EXPECT_EQ("tourney_summary.amt_buyin > {dbl:1}", utf8(QueryFilter::getFilterExpr("Tournament", "Buy-in")));
    EXPECT_EQ("", utf8(QueryFilter::getFilterExpr("Cash", "Buy-in")));
    EXPECT_EQ("@(x > 1)", utf8(QueryFilter::getFilterExpr("Cash", "@(x > 1)")));

    // Tourney Id sits in the NOT subgroup of the sample, so the query's check must look below the
    // root too.
    EXPECT_FALSE(QueryFilter(sample()).cacheAllowed("Tournament"));
    Filter buyIn("Tournament");
    buyIn.appendFilter("Buy-in", list({"1"}), "Buy-in");
    EXPECT_TRUE(QueryFilter(buyIn).cacheAllowed("Tournament"));
}

// Both texts give an empty filter, but only the non-empty one is logged, because an empty text
// simply stands for no filter.
TEST_F(FilterQuery, ATextOfAnotherFormIsLoggedAndReadsEmpty)
{
    LogCapture log;
    // Braces are needed: with parentheses, wxString() would be parsed as a parameter and the line
    // would declare a function.
    const QueryFilter empty{wxString()};
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(log.has("Query (ERROR)", "Unable to read filter"));
    const QueryFilter other{wxString("AND(Stakes[1,2])")};
    EXPECT_TRUE(other.isEmpty());
    EXPECT_TRUE(log.has("Query (ERROR)", "Unable to read filter: AND(Stakes[1,2])"));
}
