/*
 * Checks how a report description becomes a query, how a change of the statistics rebuilds it, and
 * how the query manager caches, shares and stops queries. The plain tests replace the global
 * report builder with a stub that returns smallReport, so they need no database; the Pg classes
 * run real statements on the server. A query is built from the description its builder fills in,
 * and the StatManager's change signal makes it build again. The builder, the query manager and the
 * global StatManager outlive a single test, so a test that changes them has to put them back.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Exception.h"
#include "Database/Query/QueryManager.h"
#include "Database/Query/QueryReportBuilder.h"
#include "Database/Stats/StatSqlFixture.h"
#include "PgQueryFixture.h"

namespace
{
// The name serves as the title too. Format and summary format default to empty, which lets a test
// see what the query falls back to.
StatManager::display_info displayEntry(const char* name, int32_t align, int32_t width, const char* value,
                                       const char* format = "", const char* summaryFormat = "")
{
    StatManager::display_info entry;
    entry.name = name;
    entry.title = name;
    entry.align = align;
    entry.width = width;
    entry.value = value;
    entry.format = format;
    entry.summary_format = summaryFormat;
    return entry;
}

// A description of a small report: two columns, one variable, four statistics.
StatManager::query_info smallReport(const wxString& grouping = wxString())
{
    StatManager::query_info info;
    info.name = "Cash Player/Small";
    // The line break and the tab are there to be folded: the query is expected to hold this
    // statement on one line with single blanks.
    info.sql = "SELECT a,\r\n\tb FROM t WHERE 1=1";
    info.cache_sql = "SELECT a, b FROM cache WHERE 1=1";
    StatManager::select_info a;
    a.name = "a";
    a.type = Query::VALTYPE_INT;
    StatManager::select_info b;
    b.name = "b";
    b.type = Query::VALTYPE_STRING;
    // Written in capitals, while the group copy is expected to report max in lower case. Column a
    // names no group summary, so its default shows.
    b.group_summary = "MAX";
    info.selects.add(a);
    info.selects.add(b);
    StatManager::variable_info v;
    v.name = "twice";
    v.expression = "a * 2";
    info.variables.add(v);
    // The alignments are chosen for their outcome: 0x900 gives center, 0x200 right, and both 0 and
    // the odd value 7 end up left. The width of 0 makes the second column invisible.
    info.display.add(displayEntry("Centred", 0x900, 120, "a"));
    info.display.add(displayEntry("Right", 0x200, 0, "a", "/%.1f"));
    info.display.add(displayEntry("Left", 0, 40, "twice", "format_number(twice, 1, false, false)",
                                  "local_average(twice)"));
    info.display.add(displayEntry("Other", 7, 40, "b", "", "/%.0f"));
    // Pairs of display column and direction, in order of priority. The blank at the end must not
    // yield a third entry.
    info.sort_stats = "2:desc 0:asc ";
    info.grouping = grouping;
    info.has_summary = true;
    return info;
}

// Installs a builder for the life of the object and counts its calls and flags.
class ScopedBuilder
{
public:
    // Takes a function from the call number to a description, so a test can return something else
    // on a reload than on the first build.
    explicit ScopedBuilder(std::function<StatManager::query_info(int call)> make)
        : m_make(std::move(make))
    {
        // The lambda holds this object's address, so the object must stay where it is while the
        // builder is installed. The builder replaced here is kept for the destructor.
        m_previous = setReportQueryBuilder([this](const StatManager&, const wxString&, const wxString& report, bool,
                                                  StatManager::query_info& info, int flags) {
            flagsSeen.push_back(flags);
            reports.push_back(utf8(report));
            // The flags were pushed before this, so the size is already the number of the current
            // call and the first call gets 1.
            info = m_make(static_cast<int>(flagsSeen.size()));
        });
    }
    // Puts the former builder back, which also ends the use of the captured address. Builders that
    // are nested have to go in reverse order, as scopes do.
    ~ScopedBuilder() { setReportQueryBuilder(m_previous); }
    std::vector<int> flagsSeen;
    std::vector<std::string> reports;

private:
    std::function<StatManager::query_info(int)> m_make;
    ReportQueryBuilder m_previous;
};
} // namespace

TEST(QueryReport, TheDescriptionBecomesColumnsVariablesAndDisplayColumns)
{
    ScopedBuilder builder([](int) { return smallReport(); });
    StatManager stats("ReportTest");
    Query query("Cash Player", "Small", false, 1, &stats);
    QueryRunTestAccess access(query);
    EXPECT_EQ(utf8(query.getName()), "Cash Player/Small");
    EXPECT_EQ(utf8(query.getReport()), "Small");
    EXPECT_EQ(utf8(access.sql()), "SELECT a, b FROM t WHERE 1=1");
    EXPECT_EQ(utf8(access.columns()[0].summary), "sum") << "numbers add up by default";
    EXPECT_EQ(utf8(access.columns()[1].summary), "count");
    EXPECT_EQ(utf8(access.variables()[0].summary), "count") << "a variable without a summary is counted";
    EXPECT_EQ(access.groupColumns().getCount(), 0) << "no grouping, no group copies";

    // Shows the fallbacks. An empty format becomes the column's value, and an empty summary format
    // becomes the resulting format, so the first column has a for both and the second has /%.1f
    // for both. The last number counts summary tokens: a format with a leading slash has none, and
    // an expression is kept as one token.
    struct Case
    {
        int column;
        const char* align;
        bool visible;
        int width;
        const char* format;
        const char* summaryFormat;
        int summaryTokens;
    } cases[] = {
        {0, "center", true, 120, "a", "a", 1},
        {1, "right", false, 0, "/%.1f", "/%.1f", 0},
        {2, "left", true, 40, "format_number(twice, 1, false, false)", "local_average(twice)", 1},
        {3, "left", true, 40, "b", "/%.0f", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(utf8(query.getDisplayColAlign(c.column)), c.align);
        EXPECT_EQ(query.getDisplayColVisible(c.column), c.visible);
        EXPECT_EQ(query.getDisplayColWidth(c.column), c.width);
        EXPECT_EQ(utf8(query.getDisplayColFormat(c.column)), c.format);
        EXPECT_EQ(utf8(query.getSummaryFormat(c.column)), c.summaryFormat);
        EXPECT_EQ(access.display()[c.column].summaryFormatTokens.getCount(), c.summaryTokens);
    }
    EXPECT_TRUE(access.display()[1].formatTokens.isEmpty()) << "a number format is not parsed";
    EXPECT_EQ(utf8(access.display()[2].summaryFormatTokens[0].text), "local_average(twice)")
        << "kept whole for the averaged summary";
    EXPECT_EQ(access.display()[2].summaryFormatTokens[0].type, QE_Token::TYPE_STRING);

    // From "2:desc 0:asc " come the columns 2 and 0 with the directions false and true; the two
    // arrays run in parallel.
    const Array<int> sort = query.getDisplayColSort();
    const Array<bool> ascending = query.getDisplayColSortAsc();
    ASSERT_EQ(sort.getCount(), 2);
    EXPECT_EQ(sort[0], 2);
    EXPECT_FALSE(ascending[0]);
    EXPECT_EQ(sort[1], 0);
    EXPECT_TRUE(ascending[1]);
    ASSERT_EQ(builder.flagsSeen.size(), 1u);
    // The 1 is the fourth argument of the constructor, passed through to the builder unchanged.
    EXPECT_EQ(builder.flagsSeen[0], 1);
}

TEST(QueryReport, AGroupedReportCopiesItsColumnsButNotItsVariables)
{
    ScopedBuilder builder([](int) { return smallReport("a,b"); });
    StatManager stats("ReportTest");
    Query query("Cash Player", "Small", false, 0, &stats);
    QueryRunTestAccess access(query);
    ASSERT_EQ(access.groupColumns().getCount(), 2);
    EXPECT_EQ(access.groupVariables().getCount(), 0);
    // With a grouping the plain column no longer adds up but is copied, and the aggregate moves to
    // the group copy: min for a, which names none, and max for b.
    EXPECT_EQ(utf8(access.columns()[0].summary), "copy");
    EXPECT_EQ(utf8(access.groupColumns()[0].summary), "min");
    EXPECT_EQ(utf8(access.groupColumns()[1].summary), "max");
    EXPECT_EQ(utf8(access.groups()[0].value), "grprng");
}

TEST(QueryReport, ADefinitionsChangeReloadsWithFlagsZeroAndFollowsTheNewReport)
{
    // The first build is grouped and later ones are not, so the reload has to clear the grouping
    // and the groups left by the first.
    ScopedBuilder builder([](int call) { return call == 1 ? smallReport("a,b") : smallReport(); });
    StatManager stats("ReportTest");
    Query query("Cash Player", "Small", false, 1, &stats);
    // The reload runs inside emit, so its results can be checked straight away.
    stats.m_sigStatsChanged.emit();
    ASSERT_EQ(builder.flagsSeen.size(), 2u);
    EXPECT_EQ(builder.flagsSeen[1], 0) << "a reloaded query always carries the colour rules";
    QueryRunTestAccess access(query);
    EXPECT_TRUE(access.grouping().empty());
    EXPECT_EQ(access.groups().getCount(), 0);
    EXPECT_EQ(query.getDisplayColCount(), 4);
}

TEST(QueryReport, OneReportThatNoLongerBuildsDoesNotStopTheReloadOfTheOthers)
{
    StatManager stats("ReportTest");
    std::vector<std::string> built;
    // The stub captures locals by reference, so it must be taken out again before this test
    // returns. The checks in the block below are all EXPECT, which lets the test reach that last
    // line even when one fails.
    const ReportQueryBuilder previous = setReportQueryBuilder(
        [&](const StatManager&, const wxString&, const wxString& report, bool, StatManager::query_info& info, int) {
            built.push_back(utf8(report));
            info = smallReport();
            // Each call is recorded first. Good and Broken are built as calls 1 and 2, so Broken
            // still succeeds there; its reload is call 3 and throws.
            if (report == "Broken" && built.size() > 2)
                throw Exception("Stat missing: VPIP");
        });
    {
        Query good("Cash Player", "Good", false, 0, &stats);
        // Connected last, so the signal calls it first.
        Query broken("Cash Player", "Broken", false, 0, &stats);
        LogCapture log;
        EXPECT_NO_THROW(stats.m_sigStatsChanged.emit());
        // The last two entries are the reload: Broken fails first, and Good is still rebuilt after
        // it.
        EXPECT_EQ(built, (std::vector<std::string>{"Good", "Broken", "Broken", "Good"}));
        EXPECT_TRUE(log.has("Query - Error", "Stat missing: VPIP"));

        // The next run of the broken report says why it cannot run.
        wxString error;
        broken.executeBackground(SmartPointer<Connection>(new EmptyConnection("unused")), Array<wxString>(),
                                 QueryFilter(), false);
        EXPECT_FALSE(broken.executeComplete(error));
        EXPECT_EQ(utf8(error), "Unable to load Query. Reason: Stat missing: VPIP");
        EXPECT_TRUE(broken.executeComplete(error)) << "reported once; nothing runs";
    }
    setReportQueryBuilder(previous);
}

class PgQueryReport : public PgQueryFixture
{
protected:
    void SetUp() override
    {
        PgQueryFixture::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so it has to be
        // tested again here before the schema is loaded into a database that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadShippedSchema();
        StatSqlSupport::fillCatalogue(m_stats);
        const int builtIn = StatManager::FLAG_BUILTIN;
        m_stats.addStat("Cash Player", "Player", "Player name", "", "Player", "str_player_name", "str_player_name", "",
                        120, 0, builtIn);
        m_stats.addStat("Cash Player", "Hands", "Hands played", "", "Hands", "cnt_hands", "/%.0f", "", 60, 512,
                        builtIn);
        // The alignment 2304 is 0x900, the value that gives center in smallReport, and the 512 of
        // Hands is 0x200.
        m_stats.addStat("Cash Player", "VPIP", "Voluntarily put $ in pot", "", "VPIP", "(cnt_vpip / cnt_hands) * 100",
                        "/%.1f", "/%.2f", 50, 2304, builtIn);
        m_stats.addReport("Cash Player", "Players", "", StatSqlSupport::list({"Player", "Hands", "VPIP"}),
                          Array<wxString>(), false, Array<StatManager::st_orderby>(),
                          Array<StatManager::st_override>(), true, "", true, false, 0, 0);
    }
    // A catalogue of the fixture's own, apart from the global one. As a member it outlives the
    // queries in a test body that listen to its signal.
    StatManager m_stats{"PgReport"};
};

TEST_F(PgQueryReport, AReportOfTheCatalogueRunsOnTheServerAndKeepsItsRunAcrossAReload)
{
    Query query("Cash Player", "Players", false, 0, &m_stats);
    int vpip = -1;
    // Looks the column up by title, because its position is up to the report builder; -1 remains
    // when no title matches.
    for (int i = 0; i < query.getDisplayColCount(); ++i)
        vpip = query.getDisplayColTitle(i) == "VPIP" ? i : vpip;
    ASSERT_NE(vpip, -1);
    EXPECT_EQ(utf8(query.getDisplayColAlign(vpip)), "center");
    // A parameter the statement has no place for is not appended to it.
    Array<wxString> parms;
    parms.add("7");
    // A filter name that the catalogue does not know must not make the run fail.
    QueryFilter::group root;
    QueryFilter::info entry;
    entry.name = "Unknown filter";
    root.filters.add(entry);
    wxString error;
    ASSERT_TRUE(query.execute("Main", parms, QueryFilter(root), error)) << utf8(error);
    EXPECT_FALSE(query.next()) << "an empty database has no players";

    m_stats.m_sigStatsChanged.emit();
    EXPECT_EQ(utf8(query.getParms()[0]), "7") << "a reload keeps the last run's parameters";
    EXPECT_TRUE(query.getFilters().hasFilter("Unknown filter")) << "and its filters";
    // Runs once more to show that the reloaded query can still be executed.
    ASSERT_TRUE(query.execute("Main", parms, QueryFilter(), error)) << utf8(error);
}

// ---- the query manager ----------------------------------------------------------------------

class QueryManagerTest : public ::testing::Test
{
protected:
    // The manager is shared by the whole process, so the cache is emptied after each test;
    // otherwise a query named "same" would be found by a later one.
    void TearDown() override { QueryManager::inst()->stopAllQueries(); }
    // The id becomes the name that the query reports, which is the key it is cached under.
    static wxString definition(const char* id)
    {
        return wxString("<query id='") + id + "'><sql><raw>SELECT 1 AS n WHERE 1=1</raw>"
                                                "<select name='n' type='int'/></sql><display/></query>";
    }
    LogCapture m_log;
};

TEST_F(QueryManagerTest, CachedQueriesAreSharedByTheNameTheyReport)
{
    QueryManager& manager = *QueryManager::inst();
    wxString error;
    const wxString text = definition("same");
    // Both requests with the text miss the cache, since the entry is filed under "same". That
    // leaves two entries of one name, and a request by name finds the first.
    SmartPointer<Query> first = manager.getQuery(text, error, true, false, 0);
    ASSERT_TRUE(first) << utf8(error);
    // Cached under the name the query reports ("same"), not under the text asked for.
    SmartPointer<Query> second = manager.getQuery(text, error, true, false, 0);
    EXPECT_NE(first.get(), second.get());
    SmartPointer<Query> byName = manager.getQuery("same", error, true, false, 0);
    EXPECT_EQ(byName.get(), first.get());
    EXPECT_FALSE(manager.getQuery("same", error, false, false, 0)) << "without the cache a name is a definition's";
    // Held in a variable so that it is still alive when the next one is built; two live objects
    // cannot have the same address.
    SmartPointer<Query> own = manager.getQuery(text, error, false, false, 0);
    EXPECT_NE(own.get(), manager.getQuery(text, error, false, false, 0).get()) << "each uncached request builds";

    // Removes one entry of the name, not both.
    manager.clearQuery("same");
    SmartPointer<Query> next = manager.getQuery("same", error, true, false, 0);
    EXPECT_EQ(next.get(), second.get()) << "the second entry of the name is first now";
    // Clearing a name that has no entry has to pass quietly.
    manager.clearQuery("not cached");
}

TEST_F(QueryManagerTest, AFailedBuildIsReportedLoggedAndNotCached)
{
    QueryManager& manager = *QueryManager::inst();
    wxString error;
    EXPECT_FALSE(manager.getQuery("<query><sql><raw>SELECT 1</raw></sql><display><column title='x' value='nope'/></display></query>", error, true,
                                  false, 0));
    // The prefix stands twice when the definition itself fails to load, and once for the name
    // below that leads to no report.
    EXPECT_EQ(utf8(error),
              "Unable to load Query. Reason: Unable to load Query. Reason: Unknown token encountered: nope");
    EXPECT_TRUE(m_log.has("QueryManager", "Error: Unable to load Query. Reason: "));
    EXPECT_FALSE(manager.getQuery("Cash Player/No Such Report", error, true, false, 0));
    EXPECT_EQ(utf8(error), "Unable to load Query. Reason: Don't know how to load query file.");
}

TEST_F(QueryManagerTest, AReportNameBuildsAReportQueryOfTheGlobalCatalogue)
{
    ScopedBuilder builder([](int) { return smallReport(); });
    StatManager& stats = *StatManager::inst();
    // The three sets are taken as copies, because the global catalogue is replaced below and has
    // to be put back at the end.
    const Array<StatManager::st_section> before = stats.getBaseSet();
    const Array<StatManager::st_section> custom = stats.getCustomSet();
    const Array<StatManager::st_section> external = stats.getExternalSet();
    // Installs known sections, so that the report is added to "Cash Player" whatever the catalogue
    // held before.
    stats.installSets(StatSqlSupport::sections(), StatSqlSupport::sections(), StatSqlSupport::sections());
    stats.addReport("Cash Player", "Small", "", Array<wxString>(), Array<wxString>(), false,
                    Array<StatManager::st_orderby>(), Array<StatManager::st_override>(), true, "", true, true, 0, 0);
    wxString error;
    SmartPointer<Query> query = QueryManager::inst()->getQuery("Cash Player/Small", error, true, true, 1);
    ASSERT_TRUE(query) << utf8(error);
    EXPECT_EQ(utf8(query->getReport()), "Small");
    EXPECT_EQ(builder.flagsSeen, std::vector<int>{1});
    // The second request differs in its last two arguments and still gets the same object: a
    // cached query is found by its name alone.
    EXPECT_EQ(QueryManager::inst()->getQuery("Cash Player/Small", error, true, false, 0).get(), query.get());
    // Drops the query built by the stub from the cache before the former catalogue returns.
    QueryManager::inst()->stopAllQueries();
    stats.installSets(before, custom, external);
}

class PgQueryManager : public PgQueryFixture
{
};

TEST_F(PgQueryManager, StoppingAllQueriesCancelsTheRunningOnesAndEmptiesTheCache)
{
    QueryManager& manager = *QueryManager::inst();
    wxString error;
    // This query is cached but was not started, so stopping logs the general message and none for
    // a single query.
    SmartPointer<Query> idle = manager.getQuery(
        "<query id='idle'><sql><raw>SELECT 1 AS n WHERE 1=1</raw><select name='n' type='int'/></sql></query>", error,
        true, false, 0);
    manager.stopAllQueries();
    EXPECT_TRUE(logged("QueryManager", "Stopping All Queries"));
    EXPECT_FALSE(logged("QueryManager", "Stopping Query: ["));

    // pg_sleep keeps the statement busy on the server for ten seconds, long enough to be stopped
    // halfway. It returns void, hence the cast to text for the string column.
    SmartPointer<Query> sleeper = manager.getQuery(
        "<query id='sleeper'><sql><raw>SELECT pg_sleep(10)::text AS v WHERE 1=1</raw><select name='v' "
        "type='string'/></sql></query>",
        error, true, false, 0);
    ASSERT_TRUE(sleeper) << utf8(error);
    sleeper->executeBackground("Main", Array<wxString>(), false);
    // The thread is held here as well, so its state can still be read after the query has been
    // stopped.
    SmartPointer<Query::QueryThread> thread = QueryRunTestAccess(*sleeper).thread();
    // Waits for the run to get this far, because a stop straight after executeBackground could
    // come before the thread has begun.
    ASSERT_TRUE(TestSupport::eventually([&]() { return thread->getRunState() == 40; }));
    manager.stopAllQueries();
    EXPECT_TRUE(logged("QueryManager", "Stopping Query: ["));
    // Two seconds is well below the ten of the sleep, so an end within that time comes from the
    // cancel and not from the statement finishing.
    ASSERT_TRUE(TestSupport::eventually([&]() { return thread->isDone(); }, std::chrono::milliseconds(2000)));
    EXPECT_TRUE(thread->isCanceled());
    EXPECT_FALSE(sleeper->isExecuting());

    // The cache is empty, and a caller's query still runs.
    EXPECT_NE(manager.getQuery("sleeper", error, true, false, 0).get(), sleeper.get());
    ASSERT_TRUE(idle->execute("Main", Array<wxString>(), QueryFilter(), error)) << utf8(error);
    EXPECT_TRUE(idle->next());
}
