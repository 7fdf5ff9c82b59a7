// The calendar reports of the results pages over real imported hands: the day filters and
// graph titles of a day click, the drill-down filters and texts, the status strip and its
// links, the calendar pane's height and the "Calendar" entries of both results pages.

#include "Core/Settings/GuiOptions.h"
#include "Filters/Filter.h"
#include "Gui/Controls/Charts/vnCalendar.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnHtmlWindow.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnResizer.h"
#include "Gui/Reports/rptCalendarView.h"
#include "Gui/Reports/vnQueryCalendar.h"
#include "Gui/Reports/vnQueryGraph.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnQueryReportHands.h"
#include "Gui/Reports/vnQueryReportStack.h"
#include "Gui/Reports/wpResultsPages.h"
#include "ReportsFixture.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;

namespace
{
// Runs the cash and the tournament calendar views in the fixture's frame and checks the filters,
// titles and messages they produce. Each view is built by make and set to March 2024, so a plain
// day number stands for a known date. The tests then call the view's own handlers for a day, a
// drill-down, a graph zoom or a link, and read back the last filter text, the graph and the status
// strip. The last test only looks at the order of the entries on both results pages.
class PgGuiCalendarView : public ReportsFixture
{
protected:
    template <typename V>
    V* make()
    {
        auto* view = new V(frame, -1);
        view->createReports();
        place(view);
        // The month is set before a day is selected, because the handlers get only a day number: 7
        // becomes 2024/03/07.
        view->getCalendarCtrl()->getCalendar()->setMonth(wxDateTime::Mar, 2024);
        return view;
    }
};

// Here the limits of the day are converted to UTC and the column is left as it is. The tournament
// filter does the reverse and converts the column.
const char* const kCashDay7 =
    "@(cash_hand_player_statistics.date_played >= datefix_toutc['2024/03/07 00:00:00'] and "
    "cash_hand_player_statistics.date_played <= datefix_toutc['2024/03/07 23:59:59'])";
} // namespace

TEST_F(PgGuiCalendarView, ADayClickFiltersTheCashReportsAndTitlesTheGraph)
{
    auto* view = make<rptCashCalendarView>();
    view->daySelected(7);
    EXPECT_EQ(utf8(view->lastFilterText), kCashDay7);
    EXPECT_EQ(utf8(view->getGraphCtrl()->getGraph()->getTitle()), "Hands for Thursday, March 07, 2024");
    // Selecting a day is not a drill-down, so the strip with the filter message stays hidden.
    EXPECT_FALSE(view->getFilterStatus()->IsShown());

    struct Case
    {
        int day;
        const char* start;
    };
    // Day numbers below 1 fall back to the first of the month, so -1, 0 and 1 all start on March
    // 1. March has 31 days, so 31 is its last valid day.
    for (const Case& c : {Case{-1, "2024/03/01 00:00:00"}, Case{0, "2024/03/01 00:00:00"},
                          Case{1, "2024/03/01 00:00:00"}, Case{31, "2024/03/31 00:00:00"}})
    {
        SCOPED_TRACE(c.day);
        view->daySelected(c.day);
        const std::string text = utf8(view->lastFilterText);
        EXPECT_NE(text.find(std::string("datefix_toutc['") + c.start + "']"), std::string::npos) << text;
    }
    // This reads the text left by the last case, day 31, and checks that the range ends on the
    // same day.
    EXPECT_NE(utf8(view->lastFilterText).find("2024/03/31 23:59:59"), std::string::npos);
    EXPECT_EQ(view->getResizer()->getSashPos(), 260);
    frame->SetSize(wxSize(1000, 800));
    frame->Layout();
    GuiFixture::pumpEvents(20);
    EXPECT_EQ(view->getResizer()->getSashPos(), 260) << "the calendar pane keeps its height";
}

TEST_F(PgGuiCalendarView, TheTournamentDayFilterAndTitle)
{
    auto* view = make<rptTourneyCalendarView>();
    view->daySelected(7);
    EXPECT_EQ(utf8(view->lastFilterText),
              "@(datefix_fromutc[tourney_summary.date_start] >='2024/03/07 00:00:00' and "
              "datefix_fromutc[tourney_summary.date_start] <= '2024/03/07 23:59:59')");
    EXPECT_EQ(utf8(view->getGraphCtrl()->getGraph()->getTitle()), "Tournaments ending on Thursday, March 07, 2024");
    EXPECT_EQ(view->getGraphCtrl()->getXAxis(), vnQueryGraph::xaxis_sessions);
    EXPECT_EQ(view->getCalendarCtrl()->getPrimaryStat(), "My Currency Net Won");
    EXPECT_EQ(view->getCalendarCtrl()->getSecondaryStat(), "Tournaments");

    // A tournament row switches the graph to chips per hand; the way back restores it.
    vnReportCtrl* grid = view->tourneyReport->grid;
    // The row is made by hand: the tournament ids in column 0, the site's picture in column 1 and
    // the name in column 2. The row has to be active, since the callback is given the report but
    // no row number.
    grid->clear();
    grid->addRow(0);
    grid->setData(0, 0, "11,12");
    grid->setData(0, 1, "{IMG:Icons/site_2.png:}");
    grid->setData(0, 2, "Sunday Special");
    grid->setActiveRow(0);
    Filter filter("");
    wxString title;
    // Called directly with the view as context, the way the stack calls it on a step from the
    // tournaments to the hands.
    rptBaseCalendarView::getQueryStackInfo(view, view->getReportStack(), view->tourneyReport, view->getHandsReport(),
                                           &filter, &title);
    EXPECT_TRUE(filter.hasFilter("@id_tourney in(11,12)"));
    EXPECT_EQ(view->getGraphCtrl()->getXAxis(), vnQueryGraph::xaxis_hands);
    EXPECT_EQ(utf8(view->getGraphCtrl()->getYAxisInfo(0).stats[0]), "Chips Won");
    const std::string message = utf8(view->getStackFilterMessage());
    // The picture marker of the cell becomes an HTML image. The check below compares only the end
    // of its path, not the folder in front.
    EXPECT_NE(message.find("Tournament: <img src=\""), std::string::npos) << message;
    EXPECT_NE(message.find("/Images/Icons/site_2.png\" >&nbsp;Sunday Special"), std::string::npos) << message;
    // The stack never left its root, because the callback was called directly, and at the root it
    // sends no signal. The view's handler is therefore called by hand on the next line.
    view->getReportStack()->backToRoot();
    view->queryStackBackToRoot();
    EXPECT_EQ(view->getGraphCtrl()->getXAxis(), vnQueryGraph::xaxis_sessions);
}

TEST_F(PgGuiCalendarView, DrillDownsDescribeTheirRowsAndTheLinksClearTheStrip)
{
    auto* view = make<rptCashCalendarView>();
    vnReportCtrl* grid = view->sessionReport->grid;
    grid->clear();
    // The level is not shown, so its grid may not have its columns yet.
    if (grid->getColumnCount() == 0)
        grid->addColumn("Session", "", 50, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                        vnReportCtrl::ALIGN_CENTER, false);
    grid->addRow(0);
    // The shown text "Morning" goes into the titles and the message, and the sort value "42" into
    // the filter.
    grid->setData(0, 0, "Morning", "42");
    grid->setActiveRow(0);
    Filter filter("");
    wxString title;
    rptBaseCalendarView::getQueryStackInfo(view, view->getReportStack(), view->sessionReport, view->getHandsReport(),
                                           &filter, &title);
    // An active row that did not take hold would make the checks below fail for the wrong reason,
    // so the test stops here and prints the grid's size.
    ASSERT_EQ(grid->getActiveRow(), 0) << grid->getRowCount() << " rows, " << grid->getColumnCount() << " columns";
    EXPECT_TRUE(filter.hasFilter("@id_session=42"));
    EXPECT_EQ(utf8(title), "Session (Morning) Hands:");
    EXPECT_EQ(utf8(view->getHandsReport()->getTitle()), "Session (Morning) Hands:");
    EXPECT_EQ(utf8(view->getStackFilterMessage()),
              "Some of the data on this page is filtered by Session: Morning <a href=\"Remove All\">Remove all "
              "filters and return to root</a>");
    EXPECT_TRUE(view->getFilterStatus()->IsShown());

    vnGraphCtrl::zoom_info zoom;
    zoom.indexBegin = 1;
    zoom.indexEnd = 4;
    zoom.dateBegin = wxDateTime(7, wxDateTime::Mar, 2024, 10, 0, 0);
    zoom.dateEnd = wxDateTime(7, wxDateTime::Mar, 2024, 11, 0, 0);
    view->graphZoom(zoom);
    // Finding the text at position 0 means the message starts with it. The dates that follow are
    // not compared.
    EXPECT_EQ(utf8(view->getZoomFilterMessage()).rfind(" Graph Zoom Filter ", 0), 0u);
    // A begin index of -1 reports that the zoom was taken back. It clears the zoom message and
    // leaves the drill-down message alone.
    zoom.indexBegin = -1;
    view->graphZoom(zoom);
    EXPECT_TRUE(view->getZoomFilterMessage().empty());
    EXPECT_TRUE(view->getFilterStatus()->IsShown()) << "the drill-down line stays";

    // "Remove All" before any day click loads the first day of the month.
    view->linkLabel("Something Else");
    EXPECT_TRUE(view->getFilterStatus()->IsShown());
    view->linkLabel("Remove All");
    EXPECT_TRUE(view->getStackFilterMessage().empty());
    EXPECT_TRUE(view->getZoomFilterMessage().empty());
    EXPECT_FALSE(view->getFilterStatus()->IsShown());
    EXPECT_NE(utf8(view->lastFilterText).find("2024/03/01 00:00:00"), std::string::npos);
}

TEST_F(PgGuiCalendarView, BothResultsPagesOfferCalendar)
{
    wpCashResults cash(frame, -1);
    cash.createReports(frame);
    wpTourneyResults tourney(frame, -1);
    tourney.createReports(frame);
    std::vector<std::string> cashEntries, tourneyEntries;
    for (const wpReportPage::report_entry_t& e : cash.getReports())
        cashEntries.push_back(utf8(e.name));
    for (const wpReportPage::report_entry_t& e : tourney.getReports())
        tourneyEntries.push_back(utf8(e.name));
    // On the cash page only the order counts: "Calendar" has to follow "Summary" directly,
    // wherever that stands.
    const auto summary = std::find(cashEntries.begin(), cashEntries.end(), "Summary");
    ASSERT_NE(summary, cashEntries.end());
    // Both end checks come before the entry is read, since "Summary" could be the last one and
    // leave nothing after it.
    ASSERT_NE(summary + 1, cashEntries.end());
    EXPECT_EQ(*(summary + 1), "Calendar");
    // The tournament page: right after "Overview", its first report.
    ASSERT_GE(tourneyEntries.size(), 2u);
    EXPECT_EQ(tourneyEntries[0], "Overview");
    EXPECT_EQ(tourneyEntries[1], "Calendar");
}
