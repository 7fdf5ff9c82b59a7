// Zoom, click and hover of the line chart by synthesised mouse input, and the "Unzoom"
// link with the hand dates read from the test server.

#include <wx/datetime.h>

#include "ChartPanelFixture.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Database/ConnectionManager.h"
#include "Gui/Controls/Charts/vnGraphCtrl.h"

namespace
{
// A line chart whose zoom range a test can set directly, and which counts link clicks.
class TestChart : public vnGraphCtrl
{
public:
    using vnGraphCtrl::vnGraphCtrl;
    // Sets the range as a zoom would but sends no signal, so the recorder stays empty. The range
    // and the dirty flag change under one lock, so that no reader holding the mutex sees only half
    // of it; the next paint then rebuilds the chart.
    void zoomTo(int begin, int end)
    {
        wxMutexLocker lock(m_mutex);
        m_zoomInfo.indexBegin = begin;
        m_zoomInfo.indexEnd = end;
        m_dirty = true;
    }
    // Records the click and then passes it on, because the unzoom tests need the chart's real
    // reaction to the link.
    void handleHyperlink(const wxString& text) override
    {
        links.push_back(text);
        vnGraphCtrl::handleHyperlink(text);
    }
    std::vector<wxString> links;
};

// What the chart's two signals announced.
class Recorder
{
public:
    // Hooks the recorder to both signals of a chart. setClickSignal also tells the chart which
    // series holds the ids. The slots point back to this object, so it must stay where it is while
    // connected; several charts may report to the same recorder.
    void connect(vnGraphCtrl* chart, const wxString& idColumn)
    {
        Signal_1<vnGraphCtrl::zoom_info&>& zoom = chart->setZoomSignal();
        m_slots.addSlot(zoom.connect(
            new Slot_1_MemFunc<Recorder, vnGraphCtrl::zoom_info&>(&zoom, this, &Recorder::onZoom)));
        Signal_1<vnGraphCtrl::click_info&>& click = chart->setClickSignal(idColumn);
        m_slots.addSlot(click.connect(
            new Slot_1_MemFunc<Recorder, vnGraphCtrl::click_info&>(&click, this, &Recorder::onClick)));
    }
    // Stores a copy, since the argument is a reference that need not outlive the signal.
    void onZoom(vnGraphCtrl::zoom_info& info) { zooms.push_back(info); }
    void onClick(vnGraphCtrl::click_info& info) { clicks.push_back(info); }

    std::vector<vnGraphCtrl::zoom_info> zooms;
    std::vector<vnGraphCtrl::click_info> clicks;

private:
    SlotContainer m_slots;
};

// Series 0 "Winnings" (points drawn), series 1 "Date" (date texts, hidden), series 2
// `idName` (ids 1000 + j, hidden).
SmartPointer<vnGraphCtrlData> makeData(int points, const wxString& idName = "IdTourney", bool flat = false)
{
    // All three series have the same length, so one index gives the value, date and id of the same
    // point.
    SmartPointer<vnGraphCtrlData> data(new vnGraphCtrlData(3, points));
    data->setDataPointFormat(0, vnGraphCtrlData::FMT_DOUBLE, false);
    data->setDataPointDesc(0, "Winnings");
    data->setDataPointFormat(1, vnGraphCtrlData::FMT_STRING, false);
    data->setDataPointDesc(1, "Date");
    data->setDataPointFormat(2, vnGraphCtrlData::FMT_INT, false);
    data->setDataPointDesc(2, idName);
    const wxDateTime start(1, wxDateTime::Jan, 2021, 12, 0, 0);
    for (int j = 0; j < points; ++j)
    {
        // Normal values repeat 0, 10 up to 60. Flat data has 30 at the first point and 10
        // elsewhere: the one high point gives the axis a range, and the remaining spots share one
        // row.
        data->setDataPoint(0, j, wxString(), flat ? (j == 0 ? 30.0 : 10.0) : 10.0 * (j % 7), 0, true);
        // One hour per point from noon on 1 January 2021: point 30 is 2 January, 18:00.
        data->setDataPoint(1, j, wxString(), (start + wxTimeSpan::Hours(j)).Format("%Y-%m-%d %H:%M:%S"), 0, false);
        data->setDataPoint(2, j, wxString(), 1000 + j, 0, false);
    }
    return data;
}
}

// The base class decides whether a test runs with the display alone or with the test server as
// well. Members of the base are reached through this-> because it depends on the template
// argument.
template <typename Base>
class ZoomFixture : public ChartPanelFixtureT<Base>
{
protected:
    // Legend and axis title are off. The recorder is connected last, so it holds only what the
    // test itself causes.
    TestChart* makeChart(int points, wxSize size = wxSize(800, 500), bool flat = false)
    {
        TestChart* chart = new TestChart(this->m_frame, wxID_ANY);
        chart->showLegend(false);
        chart->setYAxis(wxString(), wxString(), -1, -1, 0, true);
        this->show(chart, size);
        chart->setPopulating(true);
        SmartPointer<vnGraphCtrlData> data = makeData(points, "IdTourney", flat);
        chart->setGraphData(data);
        chart->setPopulating(false);
        m_recorder.connect(chart, "IdTourney");
        return chart;
    }
    int midY(vnGraphBase* chart) { return chart->getPlotArea().y + chart->getPlotArea().height / 2; }
    // The index map has one entry per plot column, so x is taken relative to the plot's left edge.
    // The chart must have been painted as a line chart and x must lie inside the plot, as nothing
    // checks the index.
    int entry(TestChart* chart, int x) { return chart->getIndexMap()[static_cast<size_t>(x - chart->getPlotArea().x)]; }

    Recorder m_recorder;
};

using GuiChartZoom = ZoomFixture<GuiFixture>;

TEST_F(GuiChartZoom, ADragOfFivePixelsIsAClickAndOfSixPixelsAZoom)
{
    // Flat values over more points than columns: hot spots all along one row.
    TestChart* chart = makeChart(2000, wxSize(800, 500), true);
    this->paint(chart);
    const wxPoint spot = spotCentre(chart, "0\t300\t");
    ASSERT_NE(spot.x, -1);

    // The press decides the point (each column its own entry: the point before it); the
    // release lands on another plotted value's hot spot.
    const int pressed = entry(chart, spot.x);
    // Five pixels are still a click. The press column decides the result, not the column of the
    // release.
    drag(chart, spot, wxPoint(spot.x + 5, spot.y));
    EXPECT_TRUE(m_recorder.zooms.empty());
    ASSERT_EQ(m_recorder.clicks.size(), 1u) << spotTitle(chart, spot.x + 5, spot.y) << " at " << spot.x << "," << spot.y << " zoomed " << chart->isZoomed();
    EXPECT_EQ(m_recorder.clicks[0].id, 1000 + pressed - 1);
    EXPECT_EQ(m_recorder.clicks[0].index, pressed - 1);
    EXPECT_FALSE(chart->isZoomed());

    const int y = midY(chart);
    const int from = chart->getPlotArea().x + 100;
    // Taken from the map before the drag, since the zoom changes what each column stands for.
    const int a = entry(chart, from), b = entry(chart, from + 6);
    drag(chart, wxPoint(from, y), wxPoint(from + 6, y));
    ASSERT_EQ(m_recorder.zooms.size(), 1u);
    EXPECT_EQ(m_recorder.zooms[0].indexBegin, a);
    EXPECT_EQ(m_recorder.zooms[0].indexEnd, b);
    // A date-text series gives the dates of the range's ends.
    EXPECT_EQ(m_recorder.zooms[0].dateBegin.IsValid(), true);
    EXPECT_TRUE(chart->isZoomed());
    // Still one click: a drag that zooms does not report a click as well.
    EXPECT_EQ(m_recorder.clicks.size(), 1u);
}

TEST_F(GuiChartZoom, RightToLeftZoomsAsLeftToRightAndTheWholeViewEmitsNothing)
{
    TestChart* chart = makeChart(200);
    this->paint(chart);
    const wxRect plot = chart->getPlotArea();
    const int y = midY(chart);

    drag(chart, wxPoint(plot.x + 150, y), wxPoint(plot.x + 300, y));
    ASSERT_EQ(m_recorder.zooms.size(), 1u);
    const int a = m_recorder.zooms[0].indexBegin, b = m_recorder.zooms[0].indexEnd;
    // With false the chart returns to the full view without a signal; otherwise the count checked
    // below would be 3. The repaint restores the index map of the full range, so the second drag
    // meets the same entries.
    chart->unzoom(false);
    this->paint(chart);
    drag(chart, wxPoint(plot.x + 300, y), wxPoint(plot.x + 150, y));
    ASSERT_EQ(m_recorder.zooms.size(), 2u);
    EXPECT_EQ(m_recorder.zooms[1].indexBegin, a);
    EXPECT_EQ(m_recorder.zooms[1].indexEnd, b);

    // Over the whole current view (the drag is kept inside the plot).
    chart->unzoom(false);
    this->paint(chart);
    // The release is 30 pixels beyond the plot. Kept inside, the drag covers all that is shown,
    // which is no zoom.
    drag(chart, wxPoint(plot.x, y), wxPoint(plot.x + plot.width + 30, y));
    EXPECT_EQ(m_recorder.zooms.size(), 2u);
    EXPECT_FALSE(chart->isZoomed());
}

TEST_F(GuiChartZoom, TwoColumnsOverTheStartingValueZoomToTheFirstPoint)
{
    TestChart* chart = makeChart(3);
    this->paint(chart);
    const wxRect plot = chart->getPlotArea();
    // The test rests on both columns belonging to position 0, so this is checked first.
    ASSERT_EQ(entry(chart, plot.x + 10), 0);
    ASSERT_EQ(entry(chart, plot.x + 60), 0);
    drag(chart, wxPoint(plot.x + 10, midY(chart)), wxPoint(plot.x + 60, midY(chart)));
    ASSERT_EQ(m_recorder.zooms.size(), 1u);
    EXPECT_EQ(m_recorder.zooms[0].indexBegin, 0);
    // A range from 0 to 0 would hold the starting value alone, so its end is raised to 1, the
    // first point.
    EXPECT_EQ(m_recorder.zooms[0].indexEnd, 1);
}

TEST_F(GuiChartZoom, AClickOnEitherSideOfAPointReportsThatPoint)
{
    TestChart* chart = makeChart(5);
    this->paint(chart);
    for (int position = 1; position <= 3; ++position)
    {
        SCOPED_TRACE(position);
        const wxPoint centre = spotCentre(chart, wxString::Format("0\t%d\t", position).ToStdString());
        ASSERT_NE(centre.x, -1);
        // The index map may change its entry right at a point, so the columns on both sides of the
        // centre must lead to the same id: for position 2 both give 1001.
        for (const int dx : {-1, 1})
        {
            // The recorder collects across clicks; without this the count would include the
            // earlier ones.
            m_recorder.clicks.clear();
            click(chart, wxPoint(centre.x + dx, centre.y));
            ASSERT_EQ(m_recorder.clicks.size(), 1u) << "dx " << dx << " centre " << centre.x << "," << centre.y << " title '" << spotTitle(chart, centre.x + dx, centre.y) << "' map " << entry(chart, centre.x + dx) << " plot " << chart->getPlotArea().x << " mouse " << chart->ScreenToClient(wxGetMousePosition()).x;
            EXPECT_EQ(m_recorder.clicks[0].id, 1000 + position - 1) << "dx " << dx;
        }
    }
}

TEST_F(GuiChartZoom, AClickOnTheCentreOfEachPointBeforeTheLastReportsThatPoint)
{
    for (int points : {3, 4, 5})
    {
        SCOPED_TRACE(points);
        TestChart* chart = makeChart(points);
        this->paint(chart);
        // The last position, equal to `points`, is left out. With 3 points, positions 1 and 2 are
        // clicked and give ids 1000 and 1001.
        for (int position = 1; position < points; ++position)
        {
            SCOPED_TRACE(position);
            const wxPoint centre = spotCentre(chart, wxString::Format("0\t%d\t", position).ToStdString());
            ASSERT_NE(centre.x, -1);
            m_recorder.clicks.clear();
            click(chart, centre);
            ASSERT_EQ(m_recorder.clicks.size(), 1u);
            EXPECT_EQ(m_recorder.clicks[0].index, position - 1);
            EXPECT_EQ(m_recorder.clicks[0].id, 1000 + position - 1);
        }
        // The next chart takes the same place in the frame, so this one must not stay there to
        // catch its mouse input.
        chart->Hide();
    }
}

TEST_F(GuiChartZoom, AClickFindsAnUntitledIdSeriesByItsStatistic)
{
    TestChart* chart = makeChart(20);
    // The id series loses its title and can only be found by its key.
    chart->getGraphData()->setDataPointDesc(2, wxString());
    chart->getGraphData()->setDataPointKey(2, "_IdHand");
    // Only the searched name changes; the slot connected in makeChart stays in use.
    chart->setClickSignal("_IdHand");
    this->paint(chart);
    const wxPoint spot = spotCentre(chart, "0\t5\t");
    ASSERT_NE(spot.x, -1);
    click(chart, spot);
    ASSERT_EQ(m_recorder.clicks.size(), 1u);
    // Position 5 is point 4, hence 1004.
    EXPECT_EQ(m_recorder.clicks[0].id, 1004);
    // A title holding the name still comes first.
    chart->getGraphData()->setDataPointDesc(1, "_IdHand (ids)");
    chart->getGraphData()->setDataPointFormat(1, vnGraphCtrlData::FMT_INT, false);
    for (int j = 0; j < 20; ++j)
        chart->getGraphData()->setDataPoint(1, j, wxString(), 2000 + j, 0, false);
    m_recorder.clicks.clear();
    // The drawn series has not changed, so the spot found earlier is still valid.
    click(chart, spot);
    ASSERT_EQ(m_recorder.clicks.size(), 1u);
    // 2004 comes from the titled series; 1004 would mean that the key had won.
    EXPECT_EQ(m_recorder.clicks[0].id, 2004);
}

TEST_F(GuiChartZoom, AZoomedChartReportsTheIndexInItsRangeAndTheIdOfThePoint)
{
    TestChart* chart = makeChart(300);
    // Sets the range directly, so the test does not depend on which columns a drag would hit.
    chart->zoomTo(100, 200);
    this->paint(chart);
    // Position 51 of the zoomed view plots point 150.
    const wxPoint spot = spotCentre(chart, "0\t51\t");
    ASSERT_NE(spot.x, -1);
    click(chart, spot);
    ASSERT_EQ(m_recorder.clicks.size(), 1u);
    // The index counts from the start of the zoomed range while the id is looked up in the whole
    // data: index 50 plus 100 is point 150, id 1150.
    EXPECT_EQ(m_recorder.clicks[0].index, 50);
    EXPECT_EQ(m_recorder.clicks[0].id, 1150);
    screenshot(chart, "line-chart-zoomed");
}

TEST_F(GuiChartZoom, ClicksReportMinusOneWithoutTheIdSeriesAndNothingInBarsOrWhilePopulating)
{
    TestChart* chart = makeChart(20);
    // An unknown id column does not suppress the click: it is still announced, with -1 as the id.
    chart->setClickSignal("NoSuchColumn");
    this->paint(chart);
    const wxPoint spot = spotCentre(chart, "0\t5\t");
    ASSERT_NE(spot.x, -1);
    click(chart, spot);
    ASSERT_EQ(m_recorder.clicks.size(), 1u);
    EXPECT_EQ(m_recorder.clicks[0].id, -1);

    chart->setPopulating(true);
    press(chart, spot);
    // Checked between press and release, as the release ends a drag in any case.
    EXPECT_FALSE(chart->isDragging());
    release(chart, spot);
    chart->setPopulating(false);

    chart->setAsBarGraph(true, false);
    // A valid id column again, so a missing click can only come from the bar display.
    chart->setClickSignal("IdTourney");
    m_recorder.clicks.clear();
    this->paint(chart);
    // Bars have no index map, so a column cannot be turned into a point.
    EXPECT_TRUE(chart->getIndexMap().empty());
    click(chart, wxPoint(chart->getPlotArea().x + 100, midY(chart)));
    EXPECT_TRUE(m_recorder.clicks.empty());
}

TEST_F(GuiChartZoom, DatedLabelsCountOnlyFrom1991To2099)
{
    TestChart* chart = makeChart(2);
    struct Case
    {
        const char* label;
        bool dated;
    };
    // The years 1990 and 2100 lie just outside the accepted range, and the last label is no date
    // at all.
    for (const Case& c : {Case{"1990-06-01", false}, Case{"2100-06-01", false}, Case{"2020-06-01", true},
                          Case{"Hand 1", false}})
    {
        SCOPED_TRACE(c.label);
        SmartPointer<vnGraphCtrlData> data(new vnGraphCtrlData(1, 2));
        data->setDataPointFormat(0, vnGraphCtrlData::FMT_DOUBLE, true);
        data->setDataPoint(0, 0, c.label, 1.0, 0, true);
        // The second label is always a good date, so the result depends on the first one alone.
        data->setDataPoint(0, 1, "2020-07-01", 2.0, 0, true);
        chart->setGraphData(data);
        EXPECT_EQ(chart->axisLabelContainsDate(), c.dated);
    }
}

// ---- "Unzoom" with hand dates from the test server ------------------------------------

class PgGuiChartUnzoom : public ZoomFixture<PgFixture>
{
protected:
    // A skip or failure in the base SetUp only leaves that function, so it is checked again before
    // the database is used.
    void SetUp() override
    {
        ZoomFixture<PgFixture>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The tables are made afresh, so a rerun does not find old rows. Ids 1000 to 1009 match
        // those of makeData with 10 points. The two tables lie in different years and steps, so
        // the dates show which one was read.
        exec("DROP TABLE IF EXISTS cash_hand_summary; DROP TABLE IF EXISTS tourney_hand_summary;"
             "CREATE TABLE cash_hand_summary (id_hand integer, date_played timestamp);"
             "CREATE TABLE tourney_hand_summary (id_hand integer, date_played timestamp);"
             "INSERT INTO cash_hand_summary SELECT 1000 + g, timestamp '2021-03-01 08:00:00' + g * interval "
             "'1 minute' FROM generate_series(0, 9) g;"
             "INSERT INTO tourney_hand_summary SELECT 1000 + g, timestamp '2022-05-01 20:00:00' + g * interval "
             "'1 hour' FROM generate_series(0, 9) g;");
        DatabaseOptions::name(0, "Charts");
        DatabaseOptions::type(0, "postgres");
        DatabaseOptions::postgresDatabase(0, wxString::FromUTF8(databaseName()));
        DatabaseOptions::postgresServer(0, wxString::FromUTF8(host()));
        DatabaseOptions::postgresPort(0, port());
        DatabaseOptions::postgresUser(0, wxString::FromUTF8(user()));
        DatabaseOptions::postgresPassword(0, wxString::FromUTF8(password()));
        // Must be the name given to entry 0 above, as the active database is chosen by name.
        ConnectionManager::inst()->setActiveDatabaseName("Charts");
    }
    void TearDown() override
    {
        // Connections are closed while the base fixture is still set up, and only then does its
        // TearDown run.
        ConnectionManager::inst()->clearConnections(true);
        ConnectionManager::inst()->setActiveDatabaseName(wxString());
        ZoomFixture<PgFixture>::TearDown();
    }
    // Zooms a chart, clicks its link and compares the announced dates. `game` becomes the chart's
    // configuration name, which decides the hand table that is read.
    void unzoomByLink(const char* game, const char* first, const char* last)
    {
        TestChart* chart = new TestChart(m_frame, wxID_ANY);
        chart->setConfigName(game);
        chart->showLegend(false);
        chart->setYAxis(wxString(), wxString(), -1, -1, 0, true);
        show(chart, wxSize(800, 500));
        // The title contains IdHand, so the ids are hand ids that can be looked up in the tables.
        SmartPointer<vnGraphCtrlData> data = makeData(10, "Hands_IdHand");
        chart->setGraphData(data);
        m_recorder.connect(chart, wxString());
        // Points 2 to 5 are shown, yet the announced dates must be those of the first and last
        // hand of all the data. As zoomTo sends no signal, the one recorded later comes from the
        // link.
        chart->zoomTo(2, 5);
        // The dates in this text differ from the expected ones, as do those of the date series, so
        // neither can be mistaken for the hands' dates.
        chart->setLowerMarginText("Graph Zoom Filter 1/1/2021 - 2/1/2021  <a href='Unzoom'>Unzoom</a><br>");
        paint(chart);
        const wxRect link = chart->getLinkRect();
        // Makes sure that the link was laid out before its middle is clicked.
        ASSERT_GT(link.width, 1);
        click(chart, wxPoint(link.x + link.width / 2, link.y + 4));

        EXPECT_EQ(chart->links, std::vector<wxString>{"Unzoom"});
        ASSERT_EQ(m_recorder.zooms.size(), 1u);
        const vnGraphCtrl::zoom_info& zoom = m_recorder.zooms[0];
        // -1 at both ends stands for the whole range.
        EXPECT_EQ(zoom.indexBegin, -1);
        EXPECT_EQ(zoom.indexEnd, -1);
        EXPECT_EQ(zoom.graph, chart);
        EXPECT_EQ(zoom.dateBegin.Format("%Y-%m-%d %H:%M:%S"), first);
        EXPECT_EQ(zoom.dateEnd.Format("%Y-%m-%d %H:%M:%S"), last);
        EXPECT_FALSE(chart->isZoomed());
    }
};

TEST_F(PgGuiChartUnzoom, TheUnzoomLinkAnnouncesTheWholeRangeWithTheFirstAndLastCashHandsDates)
{
    // Hands 1000 and 1009 are nine minutes apart.
    unzoomByLink("Cash", "2021-03-01 08:00:00", "2021-03-01 08:09:00");
}

TEST_F(PgGuiChartUnzoom, ATournamentGraphReadsTheTournamentHandTable)
{
    // Nine hours after 20:00 is 05:00 on the next day, so the range crosses midnight.
    unzoomByLink("Tournament", "2022-05-01 20:00:00", "2022-05-02 05:00:00");
}
