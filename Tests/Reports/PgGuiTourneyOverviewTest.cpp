// The tournament overview over imported PokerStars tournament hands, made by the
// tournament pages: the series the ROI, ITM, ADJ and BUY boxes choose and their settings,
// the groups of both flavours, the hands graph of a selected tournament built once per
// tournament, the places page, a drill-down by buy-in and its twin, the buy-in error of a
// list without its "Buy-In" column, the last-tournaments filter of the page, a click on the
// tournament graph drilling into the tournament's hands, and the hands graph's clicks and
// zooms.
#include <wx/checkbox.h>
#include <wx/uiaction.h>

#include "Gui/Controls/Charts/vnGraphCtrl.h"
#include "Gui/Reports/rptTourneyOverview.h"
#include "Gui/Reports/vnQueryKeyStats.h"
#include "Gui/Reports/vnQueryReportStack.h"
#include "OverviewFixture.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;
using T = rptTourneyOverview;

namespace
{
// Imports these hand histories before each test and drives the tournament overview on the real
// pages. SetUp picks the player with the most tournaments as the active one, since that player's
// results fill the graphs and lists. A test stores its settings, opens the page, selects a group
// or sends a click, a drag or a link, and then pumps events and waits until the graph or grid is
// filled. What is shown is compared with counts taken straight from the database. The overview
// keeps two bars of groups, basic (0) and advanced (1), and several tests check that a filter
// reaches both.
const char* const kTourneyFiles[] = {
    "/fpdb/tour/Stars/Flop/NLHE-USD-HUSNG-20-201003.Hero.Wins.txt",
    "/fpdb/tour/Stars/Flop/NLHE-2max-USD-STT-20-201209.txt",
    "/fpdb/tour/Stars/Flop/NLHE-9max-MTT-USD-2.50-201305.KO.txt",
};

class PgGuiTourneyOverview : public OverviewFixture
{
protected:
    void SetUp() override
    {
        OverviewFixture::SetUp();
        // An ASSERT or a skip in the base SetUp leaves only that function, so its outcome has to
        // be asked for before going on to the imports.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* file : kTourneyFiles)
        {
            const ImportStarsRun::Tally tally = ImportStarsRun::importFile(TestSupport::corpusDir() + file);
            // A file that stores nothing ends the set-up here, instead of showing up later as an
            // empty graph.
            ASSERT_GT(tally.stored, 0) << file;
        }
        // Most tournaments first, then most hands, then the name, so that a tie still gives the
        // same player on each run.
        hero = wxString::FromUTF8(scalar(
            "SELECT p.player_name FROM tourney_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
            "GROUP BY p.player_name ORDER BY count(distinct s.id_tourney) DESC, count(*) DESC, p.player_name LIMIT 1"));
        // Done before a page is opened, so that its queries start out with this player.
        Player::inst()->setActivePlayer(hero, PokerStarsHandHistory::SITE_ID);
        // Counted from the database independently of the overview, to compare with the number of
        // points and the sums in the grids.
        heroTourneys = std::atoi(scalar("SELECT count(distinct s.id_tourney) FROM tourney_hand_player_statistics s "
                                        "JOIN player p ON p.id_player = s.id_player WHERE p.player_name = '" +
                                        utf8(hero) + "'")
                                     .c_str());
    }
    // Makes a page of the given kind that opens on its overview. The result is null if the page is
    // not made or the entry has another type, so the tests assert on it first.
    T* open(const wxString& kind, const wxString& pageName)
    {
        // Stored before the page is made, because the page takes its active report from there.
        GuiOptions::setString(pageName, "ActiveReport", "Overview");
        wpReportPage* page = makePage(kind, "Page");
        // EXPECT and an explicit return, because the ASSERT macros of GoogleTest can be used only
        // in functions that return void.
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        EXPECT_EQ(page->getReports()[0].name, "Overview");
        return dynamic_cast<T*>(entry(page, "Overview"));
    }
    // Flattens the axes into "axis title:statistic" strings in drawing order. A test can then
    // check in one comparison which series there are and which axis they belong to.
    static std::vector<std::string> series(vnQueryGraph* graph)
    {
        std::vector<std::string> out;
        for (int a = 0; a < graph->getYAxisCount(); ++a)
            for (const wxString& stat : graph->getYAxes()[a].stats)
                out.push_back(utf8(graph->getYAxes()[a].title) + ":" + utf8(stat));
        return out;
    }
    // Writes the stored state of the four boxes. It has to run before the page is opened, since an
    // overview that already exists has its boxes set.
    void setChecks(bool roi, bool itm, bool adj, bool buy)
    {
        GuiOptions::setBoolean("TournamentOverview", "ShowROI", roi);
        GuiOptions::setBoolean("TournamentOverview", "ShowITM", itm);
        GuiOptions::setBoolean("TournamentOverview", "ShowADJ", adj);
        GuiOptions::setBoolean("TournamentOverview", "ShowBUY", buy);
    }

    // Number of distinct tournaments of the player chosen in SetUp.
    int heroTourneys = 0;
};
} // namespace

TEST_F(PgGuiTourneyOverview, DefaultsDrawNetWonRoiAndItmWithALegendAndOnePointPerTournament)
{
    T* overview = open("wpTourneyResults", "WP-Tourney-Results");
    ASSERT_NE(overview, nullptr);
    vnQueryGraph* graph = overview->tourneyGraph();
    // No box settings are written in this test, so the series seen here follow from the defaults.
    const std::vector<std::string> drawn = series(graph);
    ASSERT_GE(drawn.size(), 3u);
    // The money axis is titled with the user's currency symbol, so the expected text is built from
    // it instead of a fixed sign.
    EXPECT_EQ(drawn[0], utf8(CurrencyManager::m_inst.getGlobalCurrencySymbol()) + ":My Currency Net Won");
    EXPECT_EQ(drawn[1], "%:ROI");
    EXPECT_EQ(drawn[2], "%:ITM");
    EXPECT_TRUE(overview->tourneyLegendShown());
    // The boxes are numbered in the order ROI, ITM, ADJ and BUY; the first two are on by default.
    EXPECT_TRUE(overview->checkBox(0)->GetValue());
    EXPECT_TRUE(overview->checkBox(1)->GetValue());
    EXPECT_FALSE(overview->checkBox(2)->GetValue());
    EXPECT_FALSE(overview->checkBox(3)->GetValue());
    ASSERT_TRUE(filled(graph)) << utf8(graph->getEmptyText());
    EXPECT_EQ(graph->getGraph()->getDataPointSize(0), heroTourneys) << "one point per tournament";
    ASSERT_TRUE(filled(overview->keyStats));
    // Four groups in the results flavour; the hands graph counts chips.
    EXPECT_EQ(overview->stack(0, T::POSITION), nullptr);
    EXPECT_NE(overview->stack(0, T::DATE), nullptr);
    // The advanced bar is not counted here; this is the basic one, without a position group.
    EXPECT_EQ(overview->basicBar->getPageCount(), 4);
}

TEST_F(PgGuiTourneyOverview, TheBoxesChooseTheSeriesAndAreKeptAcrossARestart)
{
    // Stored first, so that the overview starts with all boxes off.
    setChecks(false, false, false, false);
    T* overview = open("wpTourneyResults", "WP-Tourney-Results");
    ASSERT_NE(overview, nullptr);
    std::vector<std::string> drawn = series(overview->tourneyGraph());
    ASSERT_GE(drawn.size(), 1u);
    // The comparison starts at the colon, which leaves out the axis title and its currency symbol.
    EXPECT_EQ(drawn[0].substr(drawn[0].find(':')), ":My Currency Net Won");
    // The next series already belongs to the id axis, which serves to find a tournament and is not
    // a drawn curve.
    EXPECT_EQ(drawn[1].substr(0, 11), "id_tourney:") << "nothing else is drawn";
    EXPECT_FALSE(overview->tourneyLegendShown());
    ASSERT_TRUE(filled(overview->tourneyGraph()));

    // ADJ alone: the adjusted winnings on the currency axis and a legend; the boxes wait
    // for the reload.
    overview->checkBox(2)->SetValue(true);
    // SetValue sends no event in wxWidgets, so the click on the box is completed by hand.
    wxCommandEvent event(wxEVT_CHECKBOX, overview->checkBox(2)->GetId());
    event.SetEventObject(overview->checkBox(2));
    overview->checkBox(2)->GetEventHandler()->ProcessEvent(event);
    // Checked straight after the event and before any pumping, while the reload is still under
    // way.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(overview->checkBox(i)->IsEnabled()) << i;
    drawn = series(overview->tourneyGraph());
    EXPECT_EQ(drawn[1].substr(drawn[1].find(':')), ":My Currency Net Adjusted");
    // Both winnings must share an axis, so the titles in front of the colon are compared with each
    // other.
    EXPECT_EQ(drawn[0].substr(0, drawn[0].find(':')), drawn[1].substr(0, drawn[1].find(':')));
    EXPECT_TRUE(overview->tourneyLegendShown());
    // The fallbacks are the opposite of what is expected: false for ADJ and true for ROI. A
    // setting that was not written would fail.
    EXPECT_TRUE(GuiOptions::getBoolean("TournamentOverview", "ShowADJ", false));
    EXPECT_FALSE(GuiOptions::getBoolean("TournamentOverview", "ShowROI", true));
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return overview->checkBox(0)->IsEnabled(); }, 30000))
        << "enabled again once the graph has loaded";
}

TEST_F(PgGuiTourneyOverview, TheStatisticsFlavourHasFiveGroupsAndCountsBigBlinds)
{
    T* overview = open("wpTourneyStatistics", "WP-Tourney-Statistics");
    ASSERT_NE(overview, nullptr);
    // The page kind decides the flavour: the same report has a position group here, and its hands
    // graph uses another unit.
    EXPECT_TRUE(overview->statistics());
    EXPECT_EQ(overview->basicBar->getPageCount(), 5);
    ASSERT_NE(overview->stack(1, T::POSITION), nullptr);
    // Select a tournament of the tournament list: its hands graph counts big blinds.
    overview->basicBar->selectPageByTitle("By Tournament", true);
    GuiFixture::pumpEvents(100);
    vnQueryReport* list = overview->report(0, T::TOURNEY_GRID);
    // The list has to be filled before a row is made active, as the hands graph is built from the
    // tournament of that row.
    ASSERT_TRUE(filled(list));
    ASSERT_GT(list->grid->getRowCount(), 0);
    list->grid->setActiveRow(0, true, false, true);
    GuiFixture::pumpEvents(50);
    // Selecting the row built the graph once; the page had not built one before.
    ASSERT_EQ(overview->getHandsGraphBuilds(), 1);
    // The results flavour shows "Chips Won" in the same place.
    EXPECT_EQ(series(overview->handsGraph())[0], "BB Won:BB Won");
    EXPECT_TRUE(overview->handsGraph()->getGraph()->getTitle().StartsWith("Tournament PokerStars "))
        << utf8(overview->handsGraph()->getGraph()->getTitle());
}

TEST_F(PgGuiTourneyOverview, ATournamentRowBuildsItsHandsGraphOnceAndDrillsIntoItsHands)
{
    T* overview = open("wpTourneyResults", "WP-Tourney-Results");
    ASSERT_NE(overview, nullptr);
    overview->basicBar->selectPageByTitle("By Tournament", true);
    GuiFixture::pumpEvents(100);
    vnQueryReport* list = overview->report(0, T::TOURNEY_GRID);
    ASSERT_TRUE(filled(list));
    ASSERT_GT(list->grid->getRowCount(), 0);
    // The second column holds an image tag naming the site's icon, not text.
    EXPECT_TRUE(list->grid->getDataIndex(0, 1).StartsWith("{IMG:Icons/site_"));
    list->grid->setActiveRow(0, true, false, true);
    GuiFixture::pumpEvents(50);
    EXPECT_EQ(overview->getHandsGraphBuilds(), 1);
    EXPECT_EQ(series(overview->handsGraph())[0], "Chips Won:Chips Won");
    // The selection is taken away and set again. Coming back to the same tournament is a fresh
    // selection for the grid but must not rebuild the graph.
    list->grid->setActiveRow(-1, false, false, true);
    list->grid->setActiveRow(0, true, false, true);
    GuiFixture::pumpEvents(50);
    EXPECT_EQ(overview->getHandsGraphBuilds(), 1) << "the same tournament again";

    // Making a row active only builds the graph; the double click is what opens the tournament's
    // hands.
    doubleClick(list, 0);
    EXPECT_EQ(overview->stack(0, T::TOURNEY)->getActiveReport(), overview->report(0, T::TOURNEY_HANDS));
    EXPECT_FALSE(overview->selectedTourney().empty());
    // The message above the report has a link named "Hands", whose text starts with the word and a
    // colon.
    EXPECT_NE(overview->shownMessage.Find("<a href=\"Hands\">Hands: "), wxNOT_FOUND);
    vnQueryReport* hands = overview->report(0, T::TOURNEY_HANDS);
    const std::string filter = utf8(hands->getFilter().getFilterNames());
    // The first column's sort value is the tournament id, whatever the cell displays, so the
    // expected condition is taken from there.
    EXPECT_NE(filter.find("@id_tourney=" + utf8(list->grid->getSortDataIndex(0, 0))), std::string::npos) << filter;
    ASSERT_TRUE(filled(hands));
    // The hand list has one row for each hand of the player in that tournament, so the row count
    // is compared with the statistics table.
    EXPECT_EQ(std::to_string(hands->grid->getRowCount()),
              scalar("SELECT count(*) FROM tourney_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
                     "WHERE p.player_name = '" + utf8(hero) +
                     "' AND s.id_tourney = " + utf8(list->grid->getSortDataIndex(0, 0))));

    // "Places" takes the tournament graph's size and hides the boxes.
    // A chosen page reaches the report through the bar's signal, as a click on its button does.
    overview->graphBar()->selectPageByTitle("Places", true);
    overview->graphBar()->sigPageSelected.emit(overview->graphBar()->GetId(), "Places");
    GuiFixture::pumpEvents(200);
    // The two graphs take turns in the same space, so switching between them must not change the
    // size.
    EXPECT_EQ(overview->finishesGraph()->getGraph()->GetSize(), overview->tourneyGraph()->getGraph()->GetSize());
    EXPECT_FALSE(overview->checkBox(0)->IsShown());
    overview->graphBar()->selectPageByTitle("Tournament", true);
    overview->graphBar()->sigPageSelected.emit(overview->graphBar()->GetId(), "Tournament");
    GuiFixture::pumpEvents(200);
    // The boxes belong to the tournament graph and come back with it.
    EXPECT_TRUE(overview->checkBox(0)->IsShown());
}

TEST_F(PgGuiTourneyOverview, ABuyinDrillDownFiltersByItsAmountsAndTheTwinFollows)
{
    T* overview = open("wpTourneyResults", "WP-Tourney-Results");
    ASSERT_NE(overview, nullptr);
    // The advanced list is opened and filled first. The drill-down then starts in the basic bar,
    // and the other bar has a loaded list that has to follow.
    overview->groupingBar->selectPageByTitle("Advanced", true);
    overview->advancedBar->selectPageByTitle("By Buy-in", true);
    GuiFixture::pumpEvents(100);
    ASSERT_TRUE(filled(overview->report(1, T::BUYIN_GRID)));
    overview->groupingBar->selectPageByTitle("Basic", true);
    overview->basicBar->selectPageByTitle("By Buy-in", true);
    GuiFixture::pumpEvents(100);
    vnQueryReport* buyins = overview->report(0, T::BUYIN_GRID);
    ASSERT_TRUE(filled(buyins));
    ASSERT_GT(buyins->grid->getRowCount(), 0);
    // The drill-down reads the amounts from this column, so its presence is checked before the
    // double click.
    const int column = buyins->grid->findHeader("Buy-In");
    ASSERT_GE(column, 0);
    doubleClick(buyins, 0);
    EXPECT_EQ(overview->stack(0, T::BUYIN)->getActiveReport(), overview->report(0, T::BUYIN_SEL_GRID));
    // The advanced bar was not clicked, yet its buy-in group has to show the same level as the
    // basic one.
    EXPECT_EQ(overview->stack(1, T::BUYIN)->getActiveReport(), overview->report(1, T::BUYIN_SEL_GRID));
    // The group text is a condition on the summary's buy-in amount, with the value in quotes.
    EXPECT_TRUE(overview->groupText(T::TEXT_BUYIN).StartsWith("@tourney_summary.amt_buyin='"))
        << utf8(overview->groupText(T::TEXT_BUYIN));
    vnQueryReport* selected = overview->report(0, T::BUYIN_SEL_GRID);
    // Waits for the load to end and not for rows, so an empty list reaches the next check and
    // fails with the text it shows.
    ASSERT_TRUE(settled(selected));
    EXPECT_GT(selected->grid->getRowCount(), 0) << "the buy-in condition keeps that buy-in's tournaments: "
                                                << utf8(selected->getEmptyText());
    // The boxes collect the messages shown to the user; a drill-down that finds its column shows
    // none.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PgGuiTourneyOverview, ABuyinListWithoutItsBuyinColumnShowsTheErrorAndFiltersNothing)
{
    T* overview = open("wpTourneyResults", "WP-Tourney-Results");
    ASSERT_NE(overview, nullptr);
    vnQueryReport* buyins = overview->report(0, T::BUYIN_GRID);
    wxString error;
    // Puts a query grouped by description into the buy-in list. It yields rows to click on but no
    // "Buy-In" column.
    buyins->setQuery("Tournament Player/Results-By-Tournament-Desc-Basic", error, false);
    buyins->load(Array<wxString>(), error, false, false);
    overview->basicBar->selectPageByTitle("By Buy-in", true);
    GuiFixture::pumpEvents(100);
    ASSERT_TRUE(filled(buyins));
    ASSERT_GT(buyins->grid->getRowCount(), 0);
    doubleClick(buyins, 0);
    // Checked first, since the text is read from element 0.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Overview Error: This functionality requires the stat 'Game Currency Buy-In' to be present "
                        "in the report. Use 'Configure Report' via report right-click menu.");
    // The drill-down stops before it changes anything: no group text is set and the lists get no
    // stack filter.
    EXPECT_TRUE(overview->groupText(T::TEXT_BUYIN).empty());
    EXPECT_FALSE(hasLocalFilter(overview->report(0, T::DESC_GRID), "STACK FILTER"));
}

TEST_F(PgGuiTourneyOverview, TheLastTournamentsFilterOfThePageJoinsOnlyWithAPositiveNumber)
{
    T* overview = open("wpTourneyResults", "WP-Tourney-Results");
    ASSERT_NE(overview, nullptr);
    // The first text has a plain number and gives a filter. The second starts with 20 but goes on
    // with other text, so it does not count as a number. The third does not have the form at all.
    for (const auto& c : std::vector<std::pair<const char*, bool>>{
             {"Last Date / Hands Filter Last 20 Tournaments", true},
             {"Last Date / Hands Filter Last 20) OR (1=1 Tournaments", false},
             {"Hero's favourite tournaments", false}})
    {
        SCOPED_TRACE(c.first);
        Filter global;
        global.appendFilter("Last Date / Hands Filter", Array<wxString>(), c.first);
        // The page's filter is read from the shared tournament filter, so the text is placed there
        // and not passed to the call.
        Filter::setGlobalFilter("Tournament", global);
        // Makes sure the filter list gives back exactly the text under test, so a missing
        // condition below cannot come from a changed name.
        ASSERT_EQ(utf8(global.getFilterList(false)), c.first);
        Filter filter;
        wxString message;
        overview->applyLocalFilters(&filter, &message);
        const std::string names = utf8(filter.getFilterNames());
        if (c.second)
            EXPECT_NE(names.find("DESC LIMIT 20)"), std::string::npos) << names;
        else
            EXPECT_EQ(names, "");
        // The message stays empty in all three cases, including the one that adds a filter.
        EXPECT_TRUE(message.empty());
    }
}

TEST_F(PgGuiTourneyOverview, AZoomOnTheTournamentGraphFiltersTheGridsButNoHandList)
{
    T* overview = open("wpTourneyResults", "WP-Tourney-Results");
    ASSERT_NE(overview, nullptr);
    ASSERT_TRUE(filled(overview->tourneyGraph()));
    // With three points or more, a drag over the middle can leave some out, which the count at the
    // end relies on.
    ASSERT_GE(overview->tourneyGraph()->getGraph()->getDataPointSize(0), 3);
    EXPECT_EQ(utf8(overview->tourneyIdColumn), "Session");
    // A real drag over the chart, so the zoom comes through the chart's own mouse handling.
    dragAcross(overview->tourneyGraph()->getGraph());
    ASSERT_TRUE(overview->tourneyGraph()->getGraph()->isZoomed());
    // Both bars are checked, although only one of them is in view.
    for (int bar = 0; bar < 2; ++bar)
    {
        // These lists are made up of tournaments, so the zoom is passed to them as a condition on
        // the summary ids.
        for (int role : {T::DESC_GRID, T::DESC_SEL_GRID, T::BUYIN_GRID, T::BUYIN_SEL_GRID, T::TOURNEY_GRID, T::MONTH_GRID,
                         T::DATE_GRID, T::DATE_TOURNEY_GRID})
        {
            const std::string zoom = localFilter(overview->report(bar, role), "CHART ZOOM");
            EXPECT_NE(zoom.find("id_tourney_summary"), std::string::npos) << bar << "/" << role << ": " << zoom;
        }
        // The hand lists belong to a selected tournament and must stay free of the tournament
        // zoom.
        for (int role : {T::DESC_HANDS, T::BUYIN_HANDS, T::TOURNEY_HANDS, T::DATE_HANDS})
            EXPECT_FALSE(hasLocalFilter(overview->report(bar, role), "CHART ZOOM")) << bar << "/" << role;
    }
    EXPECT_FALSE(overview->zoomMessage.empty());
    // The grids keep only the zoomed tournaments.
    vnQueryReport* desc = overview->report(0, T::DESC_GRID);
    ASSERT_TRUE(filled(desc));
    // The grid is grouped, so the tournaments are added up over its rows. The cell text carries
    // formatting, which is removed before the conversion to a number.
    int tournaments = 0;
    const int column = desc->grid->findHeader("Tournaments");
    ASSERT_GE(column, 0);
    for (int row = 0; row < desc->grid->getRowCount(); ++row)
        tournaments += wxAtoi(vnReportCtrl::removeFmt(desc->grid->getDataIndex(row, column)));
    EXPECT_GT(tournaments, 0) << localFilter(desc, "CHART ZOOM");
    // Strictly less: the zoom has to leave out at least one of the player's tournaments, and the
    // check above makes sure that some remain.
    EXPECT_LT(tournaments, heroTourneys);

    // Unzoomed, the filter goes again.
    overview->linkLabel("Unzoom");
    GuiFixture::pumpEvents(100);
    EXPECT_FALSE(overview->tourneyGraph()->getGraph()->isZoomed());
    EXPECT_FALSE(hasLocalFilter(overview->report(0, T::DESC_GRID), "CHART ZOOM"));
}

TEST_F(PgGuiTourneyOverview, AClickOnATournamentOfTheGraphDrillsIntoItsHands)
{
    T* overview = open("wpTourneyResults", "WP-Tourney-Results");
    ASSERT_NE(overview, nullptr);
    ASSERT_TRUE(filled(overview->tourneyGraph()));
    vnGraphCtrl* chart = overview->tourneyGraph()->getGraph();
    ASSERT_GE(chart->getDataPointSize(0), 3);
    // Listens from before the click. The second argument names the id column, so a recorded click
    // carries the tournament id.
    ChartRecorder recorder(chart, overview->tourneyIdColumn);
    int point = -1;
    // Asks for a plotted point near the middle of the chart. A negative x means that there was
    // none to aim at.
    const wxPoint spot = pointSpot(chart, 0.5, &point);
    ASSERT_GE(spot.x, 0) << "a plotted tournament";
    clickAt(chart, spot);
    ASSERT_EQ(recorder.clicks.size(), 1u);
    // The recorded index is one less than the point number from pointSpot: the second point would
    // be recorded as 1.
    EXPECT_EQ(recorder.clicks[0].index, point - 1);
    const int id = recorder.clicks[0].id;
    ASSERT_GT(id, 0) << "the click finds the tournament id";
    // The id must name exactly one tournament in the database, so an index or a chart value
    // mistaken for it would hardly pass.
    EXPECT_EQ(scalar("SELECT count(*) FROM tourney_summary WHERE id_tourney = " + std::to_string(id)), "1");
    GuiFixture::pumpEvents(100);

    // The tournament's hand list shows, filtered to that tournament.
    EXPECT_EQ(overview->stack(0, T::TOURNEY)->getActiveReport(), overview->report(0, T::TOURNEY_HANDS));
    EXPECT_EQ(utf8(overview->selectedTourney()).empty(), false);
    vnQueryReport* hands = overview->report(0, T::TOURNEY_HANDS);
    const std::string filter = utf8(hands->getFilter().getFilterNames());
    // The filter has to hold the id from the click, which ties the list to the point and not to
    // some selected row.
    EXPECT_NE(filter.find("@id_tourney=" + std::to_string(id)), std::string::npos) << filter;
    ASSERT_TRUE(filled(hands));
    EXPECT_EQ(std::to_string(hands->grid->getRowCount()),
              scalar("SELECT count(*) FROM tourney_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
                     "WHERE p.player_name = '" + utf8(hero) + "' AND s.id_tourney = " + std::to_string(id)));
    EXPECT_FALSE(chart->isZoomed()) << "a click does not zoom";
}

TEST_F(PgGuiTourneyOverview, TheHandsGraphOpensAClickedHandAndItsZoomFiltersOnlyTheHandLists)
{
    // A tournament of 341 hands of "Hero".
    const ImportStarsRun::Tally tally =
        ImportStarsRun::importFile(TestSupport::corpusDir() + "/fpdb/tour/Stars/Flop/NLHE-USD-MTT-5r-200710.txt");
    // The later checks need many points, so a short import stops the test here.
    ASSERT_GT(tally.stored, 300);
    hero = "Hero";
    // The player from SetUp is replaced before the page is opened. The count of tournaments is
    // still that of the former player and is not used here.
    Player::inst()->setActivePlayer(hero, PokerStarsHandHistory::SITE_ID);
    T* overview = open("wpTourneyResults", "WP-Tourney-Results");
    ASSERT_NE(overview, nullptr);
    overview->basicBar->selectPageByTitle("By Tournament", true);
    GuiFixture::pumpEvents(100);
    vnQueryReport* list = overview->report(0, T::TOURNEY_GRID);
    ASSERT_TRUE(filled(list));
    // The tournament of the hero with the most hands.
    const std::string tourney = scalar(
        "SELECT s.id_tourney FROM tourney_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
        "WHERE p.player_name = '" + utf8(hero) + "' GROUP BY s.id_tourney ORDER BY count(*) DESC LIMIT 1");
    // The query gives the tournament but not its place in the grid, so the rows are searched by
    // the id in the first column. The loop ends at the first match, and -1 means that it is not
    // listed.
    int row = -1;
    for (int r = 0; r < list->grid->getRowCount() && row < 0; ++r)
        if (utf8(list->grid->getSortDataIndex(r, 0)) == tourney)
            row = r;
    ASSERT_GE(row, 0) << "tournament " << tourney << " is listed";
    list->grid->setActiveRow(row, true, false, true);
    GuiFixture::pumpEvents(50);
    // The build happens on selecting the row, while the "Hands" page is still hidden. The load is
    // awaited after the page has been shown.
    ASSERT_EQ(overview->getHandsGraphBuilds(), 1);
    overview->graphBar()->selectPageByTitle("Hands", true);
    overview->graphBar()->sigPageSelected.emit(overview->graphBar()->GetId(), "Hands");
    GuiFixture::pumpEvents(200);
    ASSERT_TRUE(filled(overview->handsGraph()));
    vnGraphCtrl* chart = overview->handsGraph()->getGraph();
    ASSERT_GE(chart->getDataPointSize(0), 100);

    // A click opens the clicked hand of that tournament.
    {
        // The braces end the life of both recorders before the drag, so the zoom is counted by a
        // new one.
        OpenedHands opened;
        ChartRecorder recorder(chart, "_IdHand");
        int point = -1;
        const wxPoint spot = pointSpot(chart, 0.5, &point);
        ASSERT_GE(spot.x, 0) << "a plotted hand";
        clickAt(chart, spot);
        ASSERT_EQ(recorder.clicks.size(), 1u);
        EXPECT_EQ(recorder.clicks[0].index, point - 1);
        const int id = recorder.clicks[0].id;
        ASSERT_GT(id, 0) << "the click finds the hand id";
        // The hand must belong to the selected tournament, which shows that the graph holds that
        // tournament's hands.
        EXPECT_EQ(scalar("SELECT id_tourney FROM tourney_hand_summary WHERE id_hand = " + std::to_string(id)), tourney);
        const std::string number = scalar("SELECT hand_no FROM tourney_hand_summary WHERE id_hand = " + std::to_string(id));
        // An opened hand is recorded as number, site and kind. The number is the one the site gave
        // and not the database id, so it is looked up first.
        EXPECT_EQ(opened.opened, (std::vector<std::string>{number + "/" + std::to_string(PokerStarsHandHistory::SITE_ID) +
                                                           "/tourney"}));
        EXPECT_FALSE(chart->isZoomed());
    }

    // A drag zooms to the hands' dates: the hand lists take them, the grids and the
    // tournament graph stay as they are.
    ChartRecorder recorder(chart, "_IdHand");
    dragAcross(chart);
    ASSERT_TRUE(chart->isZoomed());
    // One drag is one zoom; the range is then read from the chart itself.
    ASSERT_EQ(recorder.zooms.size(), 1u);
    const vnGraphCtrl::zoom_info zoom = chart->getZoomInfo();
    ASSERT_TRUE(zoom.dateBegin.IsValid());
    ASSERT_TRUE(zoom.dateEnd.IsValid());
    // Equal dates are allowed, as the range may begin and end at the same moment.
    EXPECT_LE(zoom.dateBegin, zoom.dateEnd);
    // The range starts at a hand of that tournament.
    const int firstId = chart->getDataPointInt(1, zoom.indexBegin);
    EXPECT_EQ(scalar("SELECT id_tourney FROM tourney_hand_summary WHERE id_hand = " + std::to_string(firstId)), tourney)
        << "series 1 holds the hand ids";
    for (int b = 0; b < 2; ++b)
    {
        // The position group belongs to the statistics flavour only.
        EXPECT_EQ(overview->report(b, T::POSITION_HANDS), nullptr);
        for (int role : {T::DESC_HANDS, T::BUYIN_HANDS, T::TOURNEY_HANDS, T::DATE_HANDS})
        {
            // The hand lists take the zoom as a range of dates and not as a list of ids.
            const std::string filter = localFilter(overview->report(b, role), "CHART ZOOM");
            EXPECT_NE(filter.find("date_played"), std::string::npos) << b << "/" << role << ": " << filter;
        }
        // The reverse of the zoom on the tournament graph, where these lists were filtered and the
        // hand lists were not.
        for (int role : {T::DESC_GRID, T::DESC_SEL_GRID, T::BUYIN_GRID, T::BUYIN_SEL_GRID, T::TOURNEY_GRID,
                         T::MONTH_GRID, T::DATE_GRID, T::DATE_TOURNEY_GRID})
            EXPECT_FALSE(hasLocalFilter(overview->report(b, role), "CHART ZOOM")) << b << "/" << role;
    }
    // The two charts keep separate zooms; the hidden one must not follow.
    EXPECT_FALSE(overview->tourneyGraph()->getGraph()->isZoomed());
    EXPECT_FALSE(overview->zoomMessage.empty());

    // "Unzoom" on the Hands page takes the hand lists' filter away again.
    overview->linkLabel("Unzoom");
    GuiFixture::pumpEvents(100);
    // The link acts on the graph in view, so the chart and the filter are both checked.
    EXPECT_FALSE(chart->isZoomed());
    EXPECT_FALSE(hasLocalFilter(overview->report(0, T::TOURNEY_HANDS), "CHART ZOOM"));
}
