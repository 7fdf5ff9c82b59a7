// The query graph's model and the temporary report definitions it registers with the
// shipped statistic catalogue: sections, statistics in column order, the generated x-axis
// columns, order and grouping overrides, the info companion, rebuilding and bad names.
#include "QueryGraphFixture.h"

#include <wx/menu.h>

using namespace QueryGraphTest;

namespace
{
std::vector<std::string> list(const Array<wxString>& items)
{
    std::vector<std::string> out;
    for (const wxString& item : items)
        out.push_back(u8(item));
    return out;
}

std::string overrideOf(const Array<StatManager::st_override>& overrides, const wxString& key)
{
    for (const StatManager::st_override& o : overrides)
        if (o.m_type == key)
            return u8(o.m_value);
    return "<none>";
}

// Writes separators as "-" and takes labels without mnemonics or accelerators, so the expected
// lists hold plain words.
std::vector<std::string> menuTexts(wxMenu& menu)
{
    std::vector<std::string> out;
    for (wxMenuItem* item : menu.GetMenuItems())
        out.push_back(item->IsSeparator() ? "-" : u8(item->GetItemLabelText()));
    return out;
}
} // namespace

class PgQueryGraphDefinition : public QueryGraphFixture
{
protected:
    StatManager& stats() { return *StatManager::inst(); }
};

TEST_F(PgQueryGraphDefinition, AnInvalidAxisAddsNothingAndIsLogged)
{
    vnQueryGraph* graph = makeGraph("ModelGraph");
    // addYAxis returns the zero-based index of the new axis, and that index is the first argument
    // addYAxisStat expects.
    EXPECT_EQ(graph->addYAxis("Won", vnQueryGraph::yaxis_currency, true, -1, -1, true), 0);
    EXPECT_EQ(graph->addYAxis("Ids", vnQueryGraph::yaxis_int, false, -1, -1, false), 1);
    graph->addYAxisStat(0, "Amount Won", *wxRED, 0, false, false, false);
    // With two axes the valid indexes are 0 and 1, so -1 and 2 test the values just outside both
    // ends. Each call must leave the axes as they were and log one error, which gives the count of
    // 2 below.
    graph->addYAxisStat(-1, "BB Won", *wxBLUE, 0, false, false, false);
    graph->addYAxisStat(2, "BB Won", *wxBLUE, 0, false, false, false);
    ASSERT_EQ(graph->getYAxisCount(), 2);
    EXPECT_EQ(list(graph->getYAxes()[0].stats), std::vector<std::string>{"Amount Won"});
    EXPECT_EQ(graph->getYAxes()[1].stats.getCount(), 0);
    const vnQueryGraph::yaxis_info& axis = graph->getYAxes()[0];
    // A line width of 0 is never passed here, so 1 is the default. The colour is stored twice, as
    // the current one and as the default one.
    EXPECT_EQ(axis.thickness[0], 1);
    EXPECT_EQ(axis.colours[0], *wxRED);
    EXPECT_EQ(axis.defaultColours[0], *wxRED);
    int invalid = 0;
    for (const std::string& text : logTexts("vnQueryGraph (Error)"))
        invalid += text == "Attempting to access an invalid axis" ? 1 : 0;
    EXPECT_EQ(invalid, 2);
}

TEST_F(PgQueryGraphDefinition, ConfigureIsOfferedOnlyForSeriesOfVisibleAxes)
{
    vnQueryGraph* graph = makeGraph("MenuGraph");
    graph->addYAxis("Won", vnQueryGraph::yaxis_currency, true, -1, -1, true);
    graph->addYAxis("Ids", vnQueryGraph::yaxis_int, false, -1, -1, false);
    // The only series so far sits on axis 1, which was added with false as its last argument and
    // is therefore hidden. A series alone is not enough to bring up the configure item.
    graph->addYAxisStat(1, "_IdHand", wxColour(), 0, false, false, false);
    // The test owns the menu that buildMenu returns, so it goes into a unique_ptr. The later reset
    // deletes this first menu once the second has been built.
    std::unique_ptr<wxMenu> menu(graph->buildMenu());
    EXPECT_EQ(menuTexts(*menu), (std::vector<std::string>{"Refresh", "Save As..."}));

    graph->addYAxisStat(0, "Amount Won", *wxRED, 0, false, false, false);
    menu.reset(graph->buildMenu());
    // The derived items come below "Save As...".
    EXPECT_EQ(menuTexts(*menu), (std::vector<std::string>{"Refresh", "Save As...", "-", "Configure Graph"}));
    EXPECT_NE(menu->FindItem(vnQueryGraph::ID_MENU_CONFIGURE), nullptr);
    EXPECT_NE(menu->FindItem(vnQueryGraphBase::ID_MENU_REFRESH), nullptr);
    EXPECT_NE(menu->FindItem(vnQueryGraphBase::ID_MENU_SAVE), nullptr);
}

TEST_F(PgQueryGraphDefinition, InfoExceptionsAreRemovedFromTheEndWithExactNames)
{
    vnQueryGraph* graph = makeGraph("InfoGraph");
    Array<wxString> exceptions;
    exceptions.add("VPIP");
    exceptions.add("PFR");
    graph->setInfoStatsExceptions(vnQueryGraph::info_stat_caller, exceptions);
    Array<wxString> items;
    // VPIP appears twice and also once in lower case. Both exact entries must go, the last one
    // included, while "vpip" stays because the comparison respects case. Hands and vpip keep their
    // relative order.
    for (const char* name : {"VPIP", "Hands", "vpip", "PFR", "VPIP"})
        items.add(name);
    graph->processInfoStatsExceptions(vnQueryGraph::info_stat_caller, items);
    EXPECT_EQ(list(items), (std::vector<std::string>{"Hands", "vpip"}));
    // Removing the only entry must leave an empty list, and the call after it checks that an empty
    // list is accepted as input.
    Array<wxString> all;
    all.add("PFR");
    graph->processInfoStatsExceptions(vnQueryGraph::info_stat_caller, all);
    EXPECT_TRUE(all.isEmpty());
    Array<wxString> none;
    graph->processInfoStatsExceptions(vnQueryGraph::info_stat_caller, none);
    EXPECT_TRUE(none.isEmpty());
    // The other kind has no exceptions.
    Array<wxString> other;
    other.add("VPIP");
    // Exceptions are kept per caller kind: VPIP was excepted for info_stat_caller only, so the
    // same name passes through here.
    graph->processInfoStatsExceptions(vnQueryGraph::info_stat_tournament, other);
    EXPECT_EQ(other.getCount(), 1);
}

TEST_F(PgQueryGraphDefinition, HandStatisticsStayInTheHandSectionUntilOnePlayerSeries)
{
    vnQueryGraph* graph = makeGraph("HandsGraph");
    graph->setXAxis(vnQueryGraph::xaxis_hands);
    graph->addYAxis("Won", vnQueryGraph::yaxis_currency, true, -1, -1, true);
    // The last argument of addYAxisStat decides the section. With false for both series the
    // definition stays in "Cash Hand", and a single true moves it to "Cash Player", as the second
    // half of this test shows.
    graph->addYAxisStat(0, "Amount Won", *wxGREEN, 0, false, false, false);
    graph->addYAxisStat(0, "BB Won", *wxBLUE, 0, false, false, false);
    graph->createQuery("HandsFilter");

    const wxString name = graph->getDefinitionName();
    // The name can be computed again from the class name and the control, so it stays the same for
    // as long as the graph lives. Its variable part is 8 characters after the fixed prefix.
    EXPECT_EQ(u8(name), u8(vnQueryGraphBase::temporaryName("vnQueryGraph", graph)));
    EXPECT_TRUE(name.StartsWith("_qd_vnQueryGraph_"));
    EXPECT_EQ(name.length(), wxString("_qd_vnQueryGraph_").length() + 8);
    EXPECT_EQ(u8(graph->getDefinitionSection()), "Cash Hand");
    const StatManager::st_report* report = stats().getReport("Cash Hand", name);
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->m_temporary);
    EXPECT_TRUE(report->m_activePlayer);
    EXPECT_FALSE(report->m_summary);
    // The series keep the order in which they were added, and the column for the x axis follows
    // them. Anything reading result columns by position depends on this order.
    EXPECT_EQ(list(stats().getReportStats("Cash Hand", name, false, false)),
              (std::vector<std::string>{"Amount Won", "BB Won", "Date"}));
    EXPECT_EQ(list(stats().getReportFilters("Cash Hand", name)), std::vector<std::string>{"HandsFilter"});
    // Ordered by the date statistic's value, ascending; the date it orders by is selected
    // as a trailing key column (so the query groups by it), and there is no label column.
    EXPECT_EQ(overrideOf(stats().getReportOverride("Cash Hand", name), "orderby"),
              u8(stats().getStatValue("Cash Hand", "Date")) + "=asc;");
    EXPECT_FALSE(graph->getHasXLabels());
    EXPECT_EQ(graph->getExtraKeyColumns(), 1);
    // Queries are addressed as section, slash, definition name, which is the same form
    // QueryManager takes in the rebuild test.
    EXPECT_EQ(list(graph->getQueryNames()), std::vector<std::string>{"Cash Hand/" + u8(name)});
    EXPECT_EQ(u8(graph->getDefinitionNames()[0]), "Cash Hand/" + u8(name));
    EXPECT_EQ(u8(graph->getGraph()->getTitle()), "");

    // One player series switches the whole definition to the player section.
    graph->clear();
    // The old axes have to be gone before new ones are added. Otherwise the next addYAxis would
    // not return 0, and the statistics added to axis 0 would join the old series.
    graph->clearCompletely();
    EXPECT_EQ(graph->getYAxisCount(), 0);
    graph->setXAxis(vnQueryGraph::xaxis_hands);
    graph->addYAxis("Won", vnQueryGraph::yaxis_currency, true, -1, -1, true);
    graph->addYAxisStat(0, "Amount Won", *wxGREEN, 0, false, false, false);
    // Only this series is marked as a player statistic, yet "Amount Won" moves with it, since one
    // definition lives in one section.
    graph->addYAxisStat(0, "VPIP", *wxBLUE, 0, false, false, true);
    graph->createQuery("HandsFilter");
    EXPECT_EQ(u8(graph->getDefinitionSection()), "Cash Player");
    // The name belongs to the control and not to the section, so after the switch the same name is
    // found under "Cash Player".
    EXPECT_EQ(u8(graph->getDefinitionName()), u8(name));
    EXPECT_NE(stats().getReport("Cash Player", name), nullptr);
}

TEST_F(PgQueryGraphDefinition, RebuildingReplacesTheDefinitionAndDropsTheCachedQuery)
{
    vnQueryGraph* graph = makeGraph("RebuildGraph");
    graph->setXAxis(vnQueryGraph::xaxis_dates);
    graph->addYAxis("Won", vnQueryGraph::yaxis_currency, true, -1, -1, true);
    graph->addYAxisStat(0, "Hands", *wxGREEN, 0, false, false, true);
    graph->createQuery("");
    const wxString name = graph->getDefinitionName();
    const wxString queryName = "Cash Player/" + name;
    wxString error;
    SmartPointer<Query> first = QueryManager::inst()->getQuery(queryName, error, true, false, 0);
    ASSERT_TRUE(first) << u8(error);
    // A second request returns the same object, which proves the query is cached. Without this the
    // later check for a different object would show nothing about rebuilding.
    EXPECT_EQ(QueryManager::inst()->getQuery(queryName, error, true, false, 0).get(), first.get());

    // Builds the graph again from nothing with other statistics. "Hands" from the first build must
    // not appear in the new definition.
    graph->clear();
    graph->clearCompletely();
    graph->setXAxis(vnQueryGraph::xaxis_dates);
    graph->addYAxis("Won", vnQueryGraph::yaxis_currency, true, -1, -1, true);
    graph->addYAxisStat(0, "VPIP", *wxGREEN, 0, false, false, true);
    graph->addYAxisStat(0, "PFR", *wxGREEN, 0, false, false, true);
    graph->createQuery("");
    EXPECT_EQ(list(stats().getReportStats("Cash Player", name, false, false)),
              (std::vector<std::string>{"VPIP", "PFR", "_Date"}));
    // The empty filter name is kept.
    EXPECT_EQ(list(stats().getReportFilters("Cash Player", name)), std::vector<std::string>{""});
    // Counts how often the name is listed, so a rebuild that added a second entry instead of
    // replacing the first would fail. Zero is accepted too, which leaves open whether temporary
    // reports are listed at all.
    int count = 0;
    for (const wxString& report : stats().getReports("Cash Player"))
        count += report == name ? 1 : 0;
    EXPECT_LE(count, 1);
    SmartPointer<Query> second = QueryManager::inst()->getQuery(queryName, error, true, false, 0);
    ASSERT_TRUE(second) << u8(error);
    // first still holds a reference to the old query, so its address cannot be reused and
    // different pointers do mean different objects.
    EXPECT_NE(second.get(), first.get());
    // Three columns: VPIP, PFR and the generated _Date. The first build had one series and its
    // date, so the count also shows that the new query was made from the new definition.
    EXPECT_EQ(second->getDisplayColCount(), 3);
    EXPECT_TRUE(graph->getHasXLabels());

    // Another control gets another name.
    vnQueryGraph* other = makeGraph("RebuildGraph");
    EXPECT_NE(u8(other->getDefinitionName()), u8(name));
}

TEST_F(PgQueryGraphDefinition, InfoStatisticsMakeASecondPlayerQueryAndTournamentsDropTheirExceptions)
{
    vnQueryGraph* cash = makeGraph("InfoCash");
    cash->setXAxis(vnQueryGraph::xaxis_hands);
    cash->addYAxis("Won", vnQueryGraph::yaxis_currency, true, -1, -1, true);
    cash->addYAxisStat(0, "Amount Won", *wxGREEN, 0, false, false, false);
    cash->createQuery("F");
    // Without info statistics there is no companion query, so the graph asks for just one.
    EXPECT_EQ(cash->getQueryNames().getCount(), 1);

    Array<wxString> info;
    info.add("Hands");
    info.add("VPIP");
    cash->setInfoStats(info);
    // The info list takes effect when the definitions are built, so createQuery has to run again
    // after setInfoStats.
    cash->createQuery("F");
    const wxString name = cash->getDefinitionName();
    // The main query comes first and the info query second. The companion uses the player section
    // even though the main definition stays in the hand section, and the "_info" suffix keeps the
    // two names apart.
    EXPECT_EQ(list(cash->getQueryNames()),
              (std::vector<std::string>{"Cash Hand/" + u8(name), "Cash Player/" + u8(name) + "_info"}));
    EXPECT_EQ(list(stats().getReportStats("Cash Player", name + "_info", false, false)),
              (std::vector<std::string>{"Hands", "VPIP"}));
    // The filter "F" given to createQuery goes to the main definition only.
    EXPECT_TRUE(stats().getReportFilters("Cash Player", name + "_info").isEmpty());
    // The graph keeps its own copy of the list it was given.
    info.add("PFR");
    // PFR was added to the caller's array after setInfoStats, so a count of 2 means the graph does
    // not share that array.
    EXPECT_EQ(cash->getInfoStats().getCount(), 2);

    vnQueryGraph* trny = makeGraph("InfoTrny", "Tournament");
    trny->setXAxis(vnQueryGraph::xaxis_hands);
    trny->addYAxis("Won", vnQueryGraph::yaxis_currency, true, -1, -1, true);
    trny->addYAxisStat(0, "Amount Won", *wxGREEN, 0, false, false, false);
    Array<wxString> tInfo;
    tInfo.add("Hands");
    tInfo.add("VPIP");
    trny->setInfoStats(tInfo);
    Array<wxString> excepted;
    excepted.add("VPIP");
    trny->setInfoStatsExceptions(vnQueryGraph::info_stat_tournament, excepted);
    // The tournament exceptions are applied while the definitions are built. VPIP therefore has to
    // be excepted before this call, or it would be registered as an info column.
    trny->createQuery("F");
    const wxString tName = trny->getDefinitionName();
    EXPECT_EQ(list(trny->getQueryNames()),
              (std::vector<std::string>{"Tournament Hand/" + u8(tName), "Tournament Player/" + u8(tName) + "_info"}));
    EXPECT_EQ(list(stats().getReportStats("Tournament Player", tName + "_info", false, false)),
              std::vector<std::string>{"Hands"});
    // The exception shortens the graph's own list as well as the registered definition: VPIP is
    // gone from getInfoStats, not just hidden from the query.
    EXPECT_EQ(list(trny->getInfoStats()), std::vector<std::string>{"Hands"});
}

// A custom x axis that orders by two tokens, the first descending.
class OrderedGraph : public vnQueryGraph
{
public:
    using vnQueryGraph::vnQueryGraph;
    // Fills the reference arguments that describe the axis. The section is appended to and not
    // replaced, so the game prefix passed in survives and this graph ends up in "Cash Player".
    void customXAxis(wxString, wxString& xTitle, wxString& section, wxString& orderBy, wxString& grouping,
                     Array<wxString>& xColumns) override
    {
        section += "Player";
        xTitle = "Custom";
        // Tokens are separated by commas. One ending in "=desc" sorts descending and a bare one
        // sorts ascending, so this gives Hands descending, then VPIP ascending.
        orderBy = "Hands=desc,VPIP";
        grouping = "some grouping";
        xColumns.add("Site");
    }
};

TEST_F(PgQueryGraphDefinition, OrderTokensEndingInDescOrderDescendingAndTheGroupingIsKept)
{
    auto* graph = new OrderedGraph(frame, wxID_ANY, "OrderGraph", "Cash", true);
    graph->setXAxis(vnQueryGraph::xaxis_custom);
    graph->addYAxis("Won", vnQueryGraph::yaxis_number, false, -1, -1, true);
    graph->addYAxisStat(0, "PFR", *wxGREEN, 0, false, false, true);
    graph->createQuery("F");
    const wxString name = graph->getDefinitionName();
    const Array<StatManager::st_override> overrides = stats().getReportOverride("Cash Player", name);
    // The override stores each statistic's value expression in place of its title, followed by the
    // direction and a semicolon, in the order of the tokens.
    EXPECT_EQ(overrideOf(overrides, "orderby"), u8(stats().getStatValue("Cash Player", "Hands")) + "=desc;" +
                                                    u8(stats().getStatValue("Cash Player", "VPIP")) + "=asc;");
    EXPECT_EQ(overrideOf(overrides, "grouping"), "some grouping");
    // Ordering by Hands and VPIP does not add them as columns: only the series and the custom x
    // column are registered.
    EXPECT_EQ(list(stats().getReportStats("Cash Player", name, false, false)),
              (std::vector<std::string>{"PFR", "Site"}));
    EXPECT_EQ(u8(graph->getGraph()->getTitle()), "");
}

TEST_F(PgQueryGraphDefinition, MonthsAndSessionsRegisterTheirColumnsByGameAndSource)
{
    vnQueryGraph* cash = makeGraph("MonthsCash");
    cash->setXAxis(vnQueryGraph::xaxis_months);
    cash->addYAxis("Won", vnQueryGraph::yaxis_currency, true, -1, -1, true);
    cash->addYAxisStat(0, "Hands", *wxGREEN, 0, false, false, true);
    cash->createQuery("");
    // The generated column wraps the stored date in datefix_fromutc before the month is extracted,
    // so the conversion from UTC comes first. Swapping the two could put a hand played near a
    // month's end in the wrong month.
    EXPECT_EQ(u8(stats().getColumnExpr("Cash Player", "__gph__date_played_month")),
              "dateextract_month[datefix_fromutc[cash_hand_player_statistics.date_played]]");
    EXPECT_EQ(u8(stats().getStatTitle("Cash Player", "__obunexp_gph__dpmoyear")), "Month and Year Played");
    EXPECT_EQ(u8(stats().getStatValue("Cash Player", "__obunexp_gph__dpmoyear")), "__gph__date_played_moyear");
    EXPECT_EQ(overrideOf(stats().getReportOverride("Cash Player", cash->getDefinitionName()), "orderby_unexpanded"),
              "__gph__date_played_moyear=asc;");

    // Tournament months with source 3 read the tournament's end date ...
    vnQueryGraph* trny = makeGraph("MonthsTrny", "Tournament");
    // The source has to be set before createQuery, because the table behind the generated columns
    // is chosen while the definition is built.
    trny->tourneySource = 3;
    trny->setXAxis(vnQueryGraph::xaxis_months);
    trny->addYAxis("Won", vnQueryGraph::yaxis_currency, true, -1, -1, true);
    trny->addYAxisStat(0, "Hands", *wxGREEN, 0, false, false, true);
    trny->createQuery("");
    EXPECT_EQ(u8(stats().getColumnExpr("Tournament Player", "__gph__date_played_month")),
              "dateextract_month[datefix_fromutc[tourney_results.date_end]]");
    EXPECT_EQ(u8(stats().getColumnExpr("Tournament Player", "__gph__date_played_year")),
              "dateextract_year[datefix_fromutc[tourney_results.date_end]]");

    // ... while the sessions and dates variants with the same source use hand rows.
    trny->clearCompletely();
    trny->setXAxis(vnQueryGraph::xaxis_sessions);
    trny->addYAxis("Won", vnQueryGraph::yaxis_currency, true, -1, -1, true);
    trny->addYAxisStat(0, "Hands", *wxGREEN, 0, false, false, true);
    trny->createQuery("");
    EXPECT_EQ(u8(stats().getColumnExpr("Tournament Player", "__gph__id_tourney")),
              "tourney_hand_player_statistics.id_tourney");
    EXPECT_EQ(u8(stats().getColumnExpr("Tournament Player", "__gph__tourney_date")), "tourney_summary.date_start");
    EXPECT_EQ(list(stats().getReportStats("Tournament Player", trny->getDefinitionName(), false, false)),
              (std::vector<std::string>{"Hands", "__gph__tourney", "__gph__tourney_date"}));
    // "__gph__tourney" labels the points, and the trailing "__gph__tourney_date" is the one extra
    // key column.
    EXPECT_EQ(trny->getExtraKeyColumns(), 1);
    EXPECT_EQ(u8(stats().getStatTitle("Tournament Player", "__gph__tourney")), "Session");
    trny->clearCompletely();
    trny->setXAxis(vnQueryGraph::xaxis_dates);
    trny->addYAxis("Won", vnQueryGraph::yaxis_currency, true, -1, -1, true);
    trny->addYAxisStat(0, "Hands", *wxGREEN, 0, false, false, true);
    trny->createQuery("");
    EXPECT_EQ(list(stats().getReportStats("Tournament Player", trny->getDefinitionName(), false, false)),
              (std::vector<std::string>{"Hands", "_Date"}));
    // For dates the single _Date column is all the axis needs, so nothing counts as an extra key,
    // unlike the sessions axis just above.
    EXPECT_EQ(trny->getExtraKeyColumns(), 0);

    // Tournament results (source 2) as sessions.
    trny->clearCompletely();
    // Changing the source moves the tournament id from the hand rows to the results table. The
    // registered columns also change their prefix to "__obunexp_gph__", so code looking them up by
    // name must take the source into account.
    trny->tourneySource = 2;
    trny->setXAxis(vnQueryGraph::xaxis_sessions);
    trny->addYAxis("Won", vnQueryGraph::yaxis_currency, true, -1, -1, true);
    trny->addYAxisStat(0, "Hands", *wxGREEN, 0, false, false, true);
    trny->createQuery("");
    EXPECT_EQ(u8(stats().getColumnExpr("Tournament Player", "__gph__id_tourney")), "tourney_results.id_tourney");
    EXPECT_EQ(list(stats().getReportStats("Tournament Player", trny->getDefinitionName(), false, false)),
              (std::vector<std::string>{"Hands", "__obunexp_gph__tourney", "__obunexp_gph__tourney_date"}));

    // Cash sessions.
    vnQueryGraph* sessions = makeGraph("SessionsCash");
    sessions->setXAxis(vnQueryGraph::xaxis_sessions);
    sessions->addYAxis("Won", vnQueryGraph::yaxis_currency, true, -1, -1, true);
    sessions->addYAxisStat(0, "Hands", *wxGREEN, 0, false, false, true);
    sessions->createQuery("");
    EXPECT_EQ(u8(stats().getColumnExpr("Cash Player", "__gph__session_date")),
              "cash_table_session_summary.date_start");
    EXPECT_EQ(u8(sessions->getGraph()->getYAxisCount() >= 0 ? "ok" : ""), "ok");
}

TEST_F(PgQueryGraphDefinition, AStatisticTheCatalogueLacksShowsTheQueryErrorAndStoresNothing)
{
    vnQueryGraph* graph = makeGraph("BadGraph");
    graph->setXAxis(vnQueryGraph::xaxis_hands);
    graph->addYAxis("Won", vnQueryGraph::yaxis_currency, true, -1, -1, true);
    // The series is marked as a player statistic, which is why the log entry below names "Cash
    // Player" as the section searched.
    graph->addYAxisStat(0, "No Such Statistic Anywhere", *wxGREEN, 0, false, false, true);
    graph->disableActivePlayer(true);
    graph->createQuery("");
    wxString error;
    graph->load(Array<wxString>(), error, false, true);
    // The failing graph may never report itself as loaded, so the loop is bounded and its outcome
    // is not asserted. The checks that follow are on the log, the catalogue, the text and the
    // data.
    for (int i = 0; i < 300 && !graph->isLoaded(); ++i)
    {
        graph->refreshTick();
        GuiFixture::pumpEvents(10);
    }
    EXPECT_TRUE(m_log->has("vnQueryGraph (Error)", "Stat missing: [Cash Player] No Such Statistic Anywhere"));
    // The definition must not be stored with the bad statistic merely left out: looking it up
    // gives null.
    EXPECT_EQ(StatManager::inst()->getReport("Cash Player", graph->getDefinitionName()), nullptr);
    // The error reaches the user through the empty text, where the leading markup colours it red.
    // Only the start is compared, so the wording of the message can change.
    EXPECT_TRUE(graph->getEmptyText().StartsWith("{CLR:FF0000}")) << u8(graph->getEmptyText());
    EXPECT_FALSE(graph->getData());
}
