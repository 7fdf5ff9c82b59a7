// The drill-down filters a query graph builds from a zoom: the overlap and containment
// date ranges (seconds only, the containment end one second later, UTC conversions), the id
// lists, a zoom without valid dates, and the stack filters of adjustFilters.
#include "QueryGraphFixture.h"

using namespace QueryGraphTest;

// The cases compare whole filter names, because the range and id-list methods put the SQL
// condition itself, dates and ids included, into the name of the entry they append.
class PgQueryGraphZoomFilter : public QueryGraphFixture
{
protected:
    // The index range is the same 3 to 9 in each case and shows up in no expected text; the
    // filters tested here depend on the dates alone.
    static vnGraphCtrl::zoom_info zoom(const wxDateTime& begin, const wxDateTime& end)
    {
        vnGraphCtrl::zoom_info info;
        info.indexBegin = 3;
        info.indexEnd = 9;
        info.dateBegin = begin;
        info.dateEnd = end;
        return info;
    }
    static const char* column() { return "cash_hand_player_statistics.date_played"; }
};

TEST_F(PgQueryGraphZoomFilter, DateRangesOfOneSecondDropMillisecondsAndTheContainmentEndIsOneSecondLater)
{
    vnQueryGraph* graph = makeGraph("ZoomGraph");
    // Both ends lie within second 30 and lose their fraction, so the begin and end texts are
    // equal. Rounding instead of cutting would turn 30.900 into second 31.
    const auto info = zoom(wxDateTime(3, wxDateTime::Feb, 2024, 10, 20, 30, 456),
                           wxDateTime(3, wxDateTime::Feb, 2024, 10, 20, 30, 900));
    Filter overlap;
    graph->appendZoomFilterDateRange(&overlap, column(), column(), info, false);
    EXPECT_EQ(u8(overlap.getFilterNames()),
              "@( NOT ( (TIMESTAMP '2024/02/03 10:20:30' > cash_hand_player_statistics.date_played ) OR "
              "(TIMESTAMP '2024/02/03 10:20:30' < cash_hand_player_statistics.date_played)))");
    Filter::info entry;
    // The filter holds one entry, so the text of getFilterNames is also the key that finds it. The
    // dates are already inside that text, which is why no parameters are expected.
    ASSERT_TRUE(overlap.getFilterInfo(overlap.getFilterNames(), entry));
    EXPECT_EQ(entry.description, "");
    EXPECT_EQ(entry.params.getCount(), 0);

    Filter within;
    // Two different columns show which bound belongs to which: the begin is compared with the
    // start column, the end with the end column. The end moves from second 30 to 31.
    graph->appendZoomFilterWithinDateRange(&within, "tourney_summary.date_start", "tourney_summary.date_end", info,
                                           false);
    EXPECT_EQ(u8(within.getFilterNames()),
              "@( ( (TIMESTAMP '2024/02/03 10:20:30' <= tourney_summary.date_start ) AND "
              "(TIMESTAMP '2024/02/03 10:20:31' >= tourney_summary.date_end)))");
}

TEST_F(PgQueryGraphZoomFilter, TheUtcOptionsConvertBetweenLocalTimeAndUtc)
{
    // The tests run in America/New_York: five hours behind UTC in February.
    vnQueryGraph* graph = makeGraph("ZoomUtcGraph");
    const auto info = zoom(wxDateTime(3, wxDateTime::Feb, 2024, 10, 0, 0), wxDateTime(4, wxDateTime::Feb, 2024, 23, 59, 59));
    Filter toUtc;
    // Local time becomes UTC by adding five hours: 10:00:00 gives 15:00:00, and 23:59:59 on the
    // 4th passes midnight to 04:59:59 on the 5th.
    graph->appendZoomFilterDateRange(&toUtc, column(), column(), info, true);
    EXPECT_EQ(u8(toUtc.getFilterNames()),
              "@( NOT ( (TIMESTAMP '2024/02/03 15:00:00' > cash_hand_player_statistics.date_played ) OR "
              "(TIMESTAMP '2024/02/05 04:59:59' < cash_hand_player_statistics.date_played)))");
    Filter fromUtc;
    // The same flag converts the other way here, taking five hours off: 10:00:00 gives 05:00:00,
    // and 23:59:59 gives 18:59:59, which the extra second makes 19:00:00.
    graph->appendZoomFilterWithinDateRange(&fromUtc, column(), column(), info, true);
    EXPECT_EQ(u8(fromUtc.getFilterNames()),
              "@( ( (TIMESTAMP '2024/02/03 05:00:00' <= cash_hand_player_statistics.date_played ) AND "
              "(TIMESTAMP '2024/02/04 19:00:00' >= cash_hand_player_statistics.date_played)))");
}

TEST_F(PgQueryGraphZoomFilter, AZoomWithoutValidDatesAppendsNothingAndIsLogged)
{
    vnQueryGraph* graph = makeGraph("ZoomBadGraph");
    Filter filter;
    // An entry is present beforehand, so the comparison would also notice a filter that was
    // emptied or replaced.
    filter.appendFilter("Hero", Array<wxString>(), "Hero");
    const wxString before = filter.getFilterNames();
    // The first call lacks a valid begin and the second a valid end, so one bad date is enough for
    // either method to refuse. Each call logs once, hence two messages.
    graph->appendZoomFilterDateRange(&filter, column(), column(), zoom(wxDateTime(), wxDateTime::Now()), false);
    graph->appendZoomFilterWithinDateRange(&filter, column(), column(), zoom(wxDateTime::Now(), wxDateTime()), true);
    EXPECT_EQ(u8(filter.getFilterNames()), u8(before));
    int said = 0;
    for (const std::string& text : logTexts("vnQueryGraph (Error)"))
        said += text == "Zoom: Invalid begin/end values" ? 1 : 0;
    EXPECT_EQ(said, 2);
}

TEST_F(PgQueryGraphZoomFilter, IdListsJoinWithOrAndAnEmptyListChangesNothing)
{
    vnQueryGraph* graph = makeGraph("ZoomIdGraph");
    Array<int> ids;
    ids.add(7);
    ids.add(9);
    Filter two;
    graph->appendZoomFilterAllIDs(&two, ids, "id_hand");
    EXPECT_EQ(u8(two.getFilterNames()), "@( id_hand='7' OR id_hand='9' )");
    Array<int> one;
    one.add(5);
    Filter single;
    graph->appendZoomFilterAllIDs(&single, one, "id_hand");
    EXPECT_EQ(u8(single.getFilterNames()), "@( id_hand='5' )");
    Filter unchanged;
    graph->appendZoomFilterAllIDs(&unchanged, Array<int>(), "id_hand");
    EXPECT_TRUE(unchanged.isEmpty());
}

TEST_F(PgQueryGraphZoomFilter, StackFiltersAreAppendedOnlyWhileStackFilteredIsSet)
{
    vnQueryGraph* graph = makeGraph("ZoomStackGraph");
    Filter page;
    page.appendFilter("Hero", Array<wxString>(), "Hero");
    Filter stacked;
    stacked.appendFilter("@( id_hand='5' )", Array<wxString>(), "");
    // The flag stackFiltered is left as the new graph has it; the first half of the test relies on
    // it being on.
    graph->stackFilters.add(stacked);

    const Filter adjusted = graph->adjustFilters(page, false);
    EXPECT_TRUE(adjusted.hasFilter("Hero"));
    EXPECT_TRUE(adjusted.hasFilter("@( id_hand='5' )"));
    // The stack entry goes into the returned filter only; the page's own filter must stay as it
    // was.
    EXPECT_FALSE(page.hasFilter("@( id_hand='5' )"));

    // The stacked filter stays in the list, so its absence from the result comes from the flag.
    graph->stackFiltered = false;
    const Filter copy = graph->adjustFilters(page, true);
    EXPECT_EQ(u8(copy.getFilterNames()), u8(page.getFilterNames()));
    EXPECT_FALSE(copy.hasFilter("@( id_hand='5' )"));

    graph->clearCompletely();
    EXPECT_EQ(graph->stackFilters.getCount(), 0);
}
