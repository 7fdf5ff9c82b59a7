// The cash overview over imported PokerStars hands, made by the cash results page: the
// key statistics, the winnings graph and the stake grid fill when shown, hidden lists stay
// unloaded; a drill-down filters the overview and brings the twin stack along once; the
// session link goes back in both session stacks; month and date drill-downs switch the
// graph's stack filter; a stack callback over one report reloads nothing; a drill-down
// while zoomed folds the zoom into the next level; unknown links change nothing; a click on
// a point of the graph opens that hand.
#include <wx/statbox.h>
#include <wx/uiaction.h>

#include "Gui/Controls/Charts/vnGraphCtrl.h"
#include "Gui/Controls/vnHtmlWindow.h"
#include "Gui/Controls/vnKeyStats.h"
#include "Gui/Reports/rptCashOverview.h"
#include "Gui/Reports/vnQueryGraph.h"
#include "Gui/Reports/vnQueryKeyStats.h"
#include "Gui/Reports/vnQueryReportStack.h"
#include "OverviewFixture.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;
using R = rptCashOverview;

namespace
{
// Each test starts with the page open on the overview and the three shown parts filled, so a body
// can read values at once and need only wait for what it triggers itself.
class PgGuiCashOverview : public OverviewFixture
{
protected:
    void SetUp() override
    {
        OverviewFixture::SetUp();
        // A skip or a fatal assertion in the base SetUp only ends that function, not this one.
        // Without this check the page would be built on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The entry is chosen before the page is made, so that the page starts on it and its
        // reports are shown and load.
        GuiOptions::setString("WP-Cash-Results", "ActiveReport", "Overview");
        page = makePage("wpCashResults", "Results");
        ASSERT_NE(page, nullptr);
        overview = dynamic_cast<rptCashOverview*>(entry(page, "Overview"));
        ASSERT_NE(overview, nullptr);
        // Loading goes on in the background, so each shown part is waited for here. The hidden
        // lists are left out because they do not load until they are shown.
        ASSERT_TRUE(filled(overview->keyStats));
        ASSERT_TRUE(filled(overview->graph));
        ASSERT_TRUE(filled(overview->report(0, R::STAKE_GRID)));
    }
    // Looks the row up by its exact title. A missing title is recorded as a non-fatal failure,
    // since a function that returns a value cannot use the fatal assertions; the caller then goes
    // on with -1, which no hand count equals.
    double keyStat(const wxString& title)
    {
        for (vnKeyStatDisplay* row : overview->keyStats->getKeyStats()->getRows())
            if (row->getTitle() == title)
                return row->getValue();
        ADD_FAILURE() << "no key statistic " << utf8(title);
        return -1;
    }
    // Shows the Advanced page and waits for a report of it, then goes back to Basic.
    void loadAdvanced(int role)
    {
        // The outer page has to be selected before the group inside it, because a report loads
        // only once it is really shown. The event pumps between the steps let the show events
        // arrive.
        overview->groupingBar->selectPageByTitle("Advanced", true);
        GuiFixture::pumpEvents(100);
        overview->advancedBar->selectPageByTitle(captionOf(role), true);
        GuiFixture::pumpEvents(100);
        // A failure here leaves only this helper: the calling test goes on, and the Advanced page
        // stays selected.
        ASSERT_TRUE(filled(overview->report(1, role)));
        overview->groupingBar->selectPageByTitle("Basic", true);
        GuiFixture::pumpEvents(100);
    }
    // Finds the group by thresholds, from the highest role down, so it relies on the role numbers
    // rising from stake over position and session to date. The order of the tests matters: with
    // the position test first, a month role would be taken for a position.
    static const char* captionOf(int role)
    {
        if (role >= R::MONTH_GRID)
            return "By Date";
        if (role >= R::SESSION_TIME_GRID)
            return "By Session";
        if (role >= R::POSITION_GRID)
            return "By Position";
        return "By Stake";
    }
    // Switches the Basic page only; the Advanced page has its own bar, which loadAdvanced drives.
    void showGroup(const wxString& caption)
    {
        overview->basicBar->selectPageByTitle(caption, true);
        GuiFixture::pumpEvents(100);
    }

    // Both pointers are asserted in SetUp, and the framework does not run a test body after a
    // fatal failure there, so the tests use them without a null check.
    wpReportPage* page = nullptr;
    rptCashOverview* overview = nullptr;
};
} // namespace

TEST_F(PgGuiCashOverview, OpensOnKeyStatisticsGraphAndStakeGridAndLeavesHiddenListsUnloaded)
{
    EXPECT_EQ(page->getReports()[0].name, "Overview");
    EXPECT_EQ(overview->GetName(), "{RPT-BaseOverview-Cash-Results-Overview}");
    // The hand count comes from the database on one side and from the displayed row on the other,
    // so the statistic is checked against the data and not just for being there.
    EXPECT_EQ(handsAndVpip(hero).first, static_cast<int>(keyStat("Hands")));
    EXPECT_GT(overview->graph->getGraph()->getDataPointSize(0), 0);
    EXPECT_GT(overview->report(0, R::STAKE_GRID)->grid->getRowCount(), 0);
    // STAKE_HANDS belongs to the visible stake stack but lies one level below the grid, so it too
    // must stay empty until a drill-down.
    for (int role : {R::POSITION_GRID, R::SESSION_TIME_GRID, R::MONTH_GRID, R::STAKE_HANDS})
        EXPECT_FALSE(overview->report(0, role)->hasData()) << "role " << role << " is not shown";
    // The whole Advanced side is hidden at the start, so here every role is checked, its stake
    // grid included.
    for (int role = 0; role < R::ROLES; ++role)
        EXPECT_FALSE(overview->report(1, role)->hasData()) << "Advanced role " << role << " is not shown";
    EXPECT_FALSE(overview->messageWindow->IsShown());
    EXPECT_EQ(overview->keyStats->getKeyStats()->getSidePanel()->GetChildren().GetCount() > 0, true);
}

TEST_F(PgGuiCashOverview, AStakeDrillDownFiltersTheOverviewAndTheTwinFollowsOnce)
{
    // The twin can follow only if its own grid has a row to match, so the Advanced stake grid is
    // filled before the double click.
    loadAdvanced(R::STAKE_GRID);
    vnQueryReport* stake = overview->report(0, R::STAKE_GRID);
    doubleClick(stake, 0);
    // This is the value behind the cell, not its text. It is the id that the filter compares with,
    // so it can be put into the expected filter and into the SQL below.
    const wxString limit = stake->grid->getSortDataIndex(0, 0);
    EXPECT_EQ(overview->stack(0, R::STAKE)->getActiveReport(), overview->report(0, R::STAKE_HANDS));
    EXPECT_EQ(overview->stack(1, R::STAKE)->getActiveReport(), overview->report(1, R::STAKE_HANDS));
    EXPECT_EQ(overview->getTwinDrills(), 1) << "the twin's run does not drive the first stack again";
    // The group text carries the filter in front of the first '|'; only that part is compared
    // here.
    EXPECT_EQ(utf8(overview->groupText(R::STAKE).BeforeFirst('|')), "@id_limit=" + utf8(limit));
    EXPECT_TRUE(overview->graph->stackFiltered);
    // Every other list carries the stake as its stack filter.
    EXPECT_EQ(localFilter(overview->report(0, R::POSITION_GRID), "STACK FILTER"), "@id_limit=" + utf8(limit));
    // The month grid of the Advanced side has not been shown, yet it already has the filter. It
    // will therefore load the right rows when it is shown later.
    EXPECT_EQ(localFilter(overview->report(1, R::MONTH_GRID), "STACK FILTER"), "@id_limit=" + utf8(limit));
    // The message names the stake with its link.
    ASSERT_TRUE(overview->messageWindow->IsShown());
    EXPECT_NE(overview->shownMessage.Find("<a href=\"Filter Limit\">Stake: "), wxNOT_FOUND);
    EXPECT_TRUE(overview->shownMessage.StartsWith(FILTER_STR));

    // The hand list shows that stake's hands.
    vnQueryReport* hands = overview->report(0, R::STAKE_HANDS);
    ASSERT_TRUE(filled(hands));
    // Counts the hero's rows at this stake directly in the database. The list has one grid row for
    // each of them, so the two numbers must be equal; they are compared as text because scalar
    // returns a string.
    const std::string count = scalar("SELECT count(*) FROM cash_hand_player_statistics s JOIN player p ON "
                                     "p.id_player = s.id_player WHERE p.player_name = '" +
                                     utf8(hero) + "' AND s.id_limit = " + utf8(limit));
    EXPECT_EQ(std::to_string(hands->grid->getRowCount()), count);

    // Its link undoes it in both stacks.
    overview->linkLabel("Filter Limit");
    GuiFixture::pumpEvents(50);
    EXPECT_TRUE(overview->groupText(R::STAKE).empty());
    // A null active report means that the stack is back at its root grid.
    EXPECT_EQ(overview->stack(0, R::STAKE)->getActiveReport(), nullptr);
    EXPECT_EQ(overview->stack(1, R::STAKE)->getActiveReport(), nullptr);
}

TEST_F(PgGuiCashOverview, ATwinWithoutTheRowStaysWhereItIs)
{
    // The Advanced grid has never been shown: it has no rows to match.
    vnQueryReport* stake = overview->report(0, R::STAKE_GRID);
    // Clearing makes the precondition explicit: whatever was loaded before, the twin has no row
    // that could match the stake.
    overview->report(1, R::STAKE_GRID)->clear();
    doubleClick(stake, 0);
    EXPECT_EQ(overview->stack(0, R::STAKE)->getActiveReport(), overview->report(0, R::STAKE_HANDS));
    EXPECT_EQ(overview->stack(1, R::STAKE)->getActiveReport(), nullptr);
    // The counter counts drills that the twin really made, so an attempt without a matching row
    // leaves it at zero.
    EXPECT_EQ(overview->getTwinDrills(), 0);
}

TEST_F(PgGuiCashOverview, TheSessionLinkGoesBackInBothSessionStacks)
{
    // Must come before showGroup, because loadAdvanced ends by going back to the Basic page.
    loadAdvanced(R::SESSION_TIME_GRID);
    showGroup("By Session");
    vnQueryReport* times = overview->report(0, R::SESSION_TIME_GRID);
    ASSERT_TRUE(filled(times));
    doubleClick(times, 0);
    EXPECT_EQ(overview->stack(0, R::SESSION)->getActiveReport(), overview->report(0, R::SESSION_GRID));
    EXPECT_EQ(overview->stack(1, R::SESSION)->getActiveReport(), overview->report(1, R::SESSION_GRID));
    // The filter is a list of ids, unlike the single id of a stake.
    EXPECT_TRUE(overview->groupText(R::SESSION).StartsWith("@cash_hand_player_statistics.id_session in("));
    // The link is named by its href, and one call has to bring back both stacks, not only the one
    // that was double-clicked.
    overview->linkLabel("Filter Session");
    GuiFixture::pumpEvents(50);
    EXPECT_EQ(overview->stack(0, R::SESSION)->getActiveReport(), nullptr);
    EXPECT_EQ(overview->stack(1, R::SESSION)->getActiveReport(), nullptr);
    EXPECT_TRUE(overview->groupText(R::SESSION).empty());
}

TEST_F(PgGuiCashOverview, MonthAndDateDrillDownsSwitchTheGraphsStackFilter)
{
    showGroup("By Date");
    vnQueryReport* months = overview->report(0, R::MONTH_GRID);
    ASSERT_TRUE(filled(months));
    overview->graph->setTitle("Before");
    doubleClick(months, 0);
    // After the month drill-down the graph does not take the stack filter; the date drill-down one
    // level further turns it on again. Both states are checked because the second alone could be
    // left over from the start.
    EXPECT_FALSE(overview->graph->stackFiltered);
    // The two levels write different texts: a month opens with a parenthesis before the column, a
    // date compares the column with a quoted value straight away.
    EXPECT_TRUE(overview->groupText(R::DATE).StartsWith("@(date_played_adjusted>="));
    vnQueryReport* dates = overview->report(0, R::DATE_GRID);
    ASSERT_TRUE(filled(dates));
    doubleClick(dates, 0);
    EXPECT_TRUE(overview->graph->stackFiltered);
    EXPECT_TRUE(overview->groupText(R::DATE).StartsWith("@date_played_adjusted>='"))
        << utf8(overview->groupText(R::DATE));
    EXPECT_NE(overview->shownMessage.Find("Filter Date\">Date: "), wxNOT_FOUND);
}

TEST_F(PgGuiCashOverview, ACallbackOverOneReportReloadsNothingAndUnknownLinksChangeNothing)
{
    vnQueryReport* stake = overview->report(0, R::STAKE_GRID);
    doubleClick(stake, 0);
    // The drill-down starts loads of its own. They must be over before the callback is tried, or
    // the pending checks below would see them and fail for the wrong reason.
    ASSERT_TRUE(settled(overview->graph));
    ASSERT_TRUE(settled(overview->keyStats));
    const wxString text = overview->groupText(R::STAKE);
    Filter filter;
    wxString label;
    // The position grid is passed as both reports, so the callback sees no change of level. It
    // must still fill in the filter, here with the stake chosen in the other stack.
    rptBaseOverview::getQueryStackInfo(overview, overview->stack(0, R::POSITION), overview->report(0, R::POSITION_GRID),
                                       overview->report(0, R::POSITION_GRID), &filter, &label);
    EXPECT_TRUE(filter.hasFilter(text.BeforeFirst('|'))) << "the group filters go into the stack filter";
    EXPECT_FALSE(overview->graph->isLoadPending());
    EXPECT_FALSE(overview->keyStats->isLoadPending());

    // The text and the active report are compared with their state before the call, which shows
    // that an unknown link neither clears a filter nor moves a stack.
    overview->linkLabel("Something Else");
    EXPECT_EQ(overview->groupText(R::STAKE), text);
    EXPECT_EQ(overview->stack(0, R::STAKE)->getActiveReport(), overview->report(0, R::STAKE_HANDS));
    overview->linkLabel("Remove All");
    GuiFixture::pumpEvents(50);
    EXPECT_TRUE(overview->groupText(R::STAKE).empty());
    EXPECT_EQ(overview->stack(0, R::STAKE)->getActiveReport(), nullptr);
    EXPECT_FALSE(overview->messageWindow->IsShown());
}

TEST_F(PgGuiCashOverview, ADrillDownWhileZoomedFiltersTheNextLevelToTheZoomedDates)
{
    vnGraphCtrl* chart = overview->graph->getGraph();
    // Refresh only marks the window as dirty; Update paints it at once, so that the image map the
    // next line waits for gets built.
    chart->Refresh();
    chart->Update();
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return chart->hasImageMap(); }, 10000));
    const wxRect plot = chart->getPlotArea();
    wxUIActionSimulator mouse;
    const int y = plot.y + plot.height / 2;
    // The plot area is in the chart's client coordinates, while the mouse simulator wants screen
    // coordinates.
    auto at = [&](int x) { return chart->ClientToScreen(wxPoint(x, y)); };
    // Drags from a quarter to half of the plot's width: on a plot 600 pixels wide from 150 over
    // 200 to 300. The stop in between gives the chart a movement with the button down, and each
    // pump lets it handle one step before the next.
    mouse.MouseMove(at(plot.x + plot.width / 4));
    GuiFixture::pumpEvents(30);
    mouse.MouseDown();
    GuiFixture::pumpEvents(30);
    mouse.MouseMove(at(plot.x + plot.width / 3));
    GuiFixture::pumpEvents(30);
    mouse.MouseMove(at(plot.x + plot.width / 2));
    GuiFixture::pumpEvents(30);
    mouse.MouseUp();
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return chart->isZoomed(); }, 5000)) << "the drag zooms";
    EXPECT_TRUE(chart->getZoomInfo().dateBegin.IsValid());
    vnQueryReport* stake = overview->report(0, R::STAKE_GRID);
    EXPECT_TRUE(hasLocalFilter(stake, "CHART ZOOM"));
    EXPECT_FALSE(overview->zoomMessage.empty());
    EXPECT_NE(overview->shownMessage.Find("<a href=\"Unzoom\">Unzoom</a>"), wxNOT_FOUND);

    GuiFixture::pumpEvents(100);
    ASSERT_TRUE(filled(stake));
    // The drag keeps only part of the dates. If no hand fell into them there would be no row 0 to
    // double-click, so this stops the test with a clear message.
    ASSERT_GT(stake->grid->getRowCount(), 0) << "the zoomed dates keep hands";
    doubleClick(stake, 0);
    ASSERT_EQ(overview->stack(0, R::STAKE)->getActiveReport(), overview->report(0, R::STAKE_HANDS));
    // The zoom is not lost when the chart goes back to its full range: the filter checks below
    // find its dates again, now beside the stake.
    EXPECT_FALSE(chart->isZoomed()) << "the graph is unzoomed";
    // The graph reloads with the stake and the zoomed dates.
    const std::string filter = utf8(overview->graph->getFilter().getFilterNames());
    EXPECT_NE(filter.find("@id_limit="), std::string::npos) << filter;
    EXPECT_NE(filter.find("cash_hand_player_statistics.date_played"), std::string::npos) << filter;
    const std::string next = utf8(overview->report(0, R::STAKE_HANDS)->getFilter().getFilterNames());
    EXPECT_NE(next.find("cash_hand_player_statistics.date_played"), std::string::npos) << next;
}

TEST_F(PgGuiCashOverview, AClickOnAPointOfTheResultsGraphOpensThatHand)
{
    OpenedHands hands;
    vnGraphCtrl* chart = overview->graph->getGraph();
    ChartRecorder recorder(chart, "_IdHand");
    // Two places, one near the start and one past the middle, so that an index right only at one
    // end of the graph is noticed.
    for (double fraction : {0.1, 0.6})
    {
        SCOPED_TRACE(fraction);
        // Both recorders outlive the loop pass, so they are emptied; otherwise the second pass
        // would count the first click again.
        recorder.clicks.clear();
        hands.opened.clear();
        int point = -1;
        const wxPoint spot = pointSpot(chart, fraction, &point);
        ASSERT_GE(spot.x, 0) << "a plotted point";
        clickAt(chart, spot);
        // For example, a click on plot position 5 must report index 4. The position comes from
        // pointSpot, the index from the chart's own click event.
        ASSERT_EQ(recorder.clicks.size(), 1u);
        // The point at position p of the plot is hand p - 1 of the graph.
        EXPECT_EQ(recorder.clicks[0].index, point - 1);
        const int id = recorder.clicks[0].id;
        ASSERT_GT(id, 0) << "the click finds the hand id";
        EXPECT_EQ(scalar("SELECT count(*) FROM cash_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
                         "WHERE s.id_hand = " + std::to_string(id) + " AND p.player_name = '" + utf8(hero) + "'"),
                  "1")
            << "a hand of the hero";
        const std::string number = scalar("SELECT hand_no FROM cash_hand_summary WHERE id_hand = " + std::to_string(id));
        // Comparing the whole vector also checks that the click opened the hand once. The entry is
        // made of hand number, site id and game kind, joined by slashes.
        EXPECT_EQ(hands.opened, (std::vector<std::string>{number + "/" + std::to_string(PokerStarsHandHistory::SITE_ID) +
                                                          "/cash"}));
    }
    EXPECT_FALSE(chart->isZoomed()) << "a click does not zoom";
}

namespace
{
// An overview whose key statistics ask for no title.
class UntitledOverview : public rptCashOverview
{
public:
    explicit UntitledOverview(wxWindow* parent)
        : rptCashOverview(parent, wxID_ANY, "Untitled-Overview", "Results", true)
    {
    }
    // The base fills in all three texts first and only the title is emptied after that, so the
    // statistics stay the same and the missing title is the one difference.
    void getKeyStatsInfo(wxString* name, wxString* definition, wxString* title) override
    {
        rptCashOverview::getKeyStatsInfo(name, definition, title);
        title->clear();
    }
};
} // namespace

TEST_F(PgGuiCashOverview, TheFrameTitlesItsKeyStatisticsAndKeepsTheGroupingPageAcrossARestart)
{
    EXPECT_EQ(utf8(overview->keyStats->getKeyStats()->getStatsBox()->GetLabel()), "Overview");
    auto* untitled = new UntitledOverview(frame);
    untitled->createReports();
    EXPECT_EQ(utf8(untitled->keyStats->getKeyStats()->getStatsBox()->GetLabel()), "Key Stats");
    // The bar's name is built from the overview's name. The second instance below has the same
    // name, which is how it finds the page chosen in the first.
    EXPECT_EQ(utf8(untitled->groupingBar->GetName()), "BBAR-BaseOverview-Untitled-Overview-Reports-Grouping-Parent");
    // Checked before the choice is made: it shows that "Advanced" further down comes from the
    // first instance and is not the default.
    EXPECT_EQ(utf8(untitled->groupingBar->getActiveButtonName()), "Basic");
    untitled->groupingBar->selectPageByTitle("Advanced", true);
    untitled->postProcess();
    untitled->Destroy();
    GuiFixture::pumpEvents(50);

    // The next one, as after a restart, opens on the page chosen last.
    auto* again = new UntitledOverview(frame);
    again->createReports();
    EXPECT_EQ(utf8(again->groupingBar->getActiveButtonName()), "Advanced");
    again->Destroy();
    GuiFixture::pumpEvents(50);
}

TEST_F(PgGuiCashOverview, TheFilterMessageIsFramedOnceAndItsLinksReachTheOverview)
{
    // A bare list of links goes in; the overview adds the sentence in front and the "Remove All"
    // link behind.
    overview->hideDisplayFilterMsg("<a href=\"Filter Limit\">Stake: NL10</a> | ");
    ASSERT_TRUE(overview->messageWindow->IsShown());
    EXPECT_EQ(utf8(overview->shownMessage),
              "Some of the data on this page is filtered by <a href=\"Filter Limit\">Stake: NL10</a> |  "
              "<a href=\"Remove All\">Remove all filters and return to root</a>");
    EXPECT_NE(utf8(overview->messageWindow->ToText()).find("Some of the data on this page is filtered by Stake: NL10"),
              std::string::npos)
        << utf8(overview->messageWindow->ToText());
    // A text that already starts with FILTER_STR is taken as it is, so a message handed in a
    // second time does not get a second frame.
    overview->hideDisplayFilterMsg(wxString(FILTER_STR) + " already framed");
    EXPECT_EQ(utf8(overview->shownMessage), std::string(FILTER_STR) + " already framed");
    // An empty message hides the box and also clears the remembered text.
    overview->hideDisplayFilterMsg(wxString());
    EXPECT_FALSE(overview->messageWindow->IsShown());
    EXPECT_TRUE(overview->lastMessage.empty());

    // The links of the box: "Remove All" undoes the drill-down, "Unzoom" the graph's zoom.
    doubleClick(overview->report(0, R::STAKE_GRID), 0);
    ASSERT_FALSE(overview->groupText(R::STAKE).empty());
    // Emitting the box's signal takes the route from the box to the overview without having to aim
    // a mouse at the rendered link.
    overview->messageWindow->signalLinkClicked.emit("Remove All");
    GuiFixture::pumpEvents(50);
    EXPECT_TRUE(overview->groupText(R::STAKE).empty());
    EXPECT_EQ(overview->stack(0, R::STAKE)->getActiveReport(), nullptr);
}
