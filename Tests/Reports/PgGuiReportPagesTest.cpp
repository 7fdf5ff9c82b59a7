// The report pages over real imported hands, made through the page maker the program
// installs: reports created on their first choice, the remembered or first report, the
// shared Refresh button, the page's global filters on every control, Refresh and the
// filter notice; the report options item; the single-definition reports behind "Player
// Summary" and "Site Summary", whose rows are the figures of the database.
#include <thread>

#include <wx/stattext.h>

#include "Core/Settings/GuiOptions.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Players/vnPlayerAliasComboButton.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnSignalButton.h"
#include "Gui/Reports/cbiReportOptions.h"
#include "Gui/Reports/rptSingleReport.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/wpResultsPages.h"
#include "Gui/WindowMain.h"
#include "ReportsFixture.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;

namespace
{
// A report that needs the player and keeps the filter notice away.
class QuietReport : public rptReportBase
{
public:
    using rptReportBase::rptReportBase;
    // Creates no controls, so while this report is shown no grid of its own can load or wait.
    void createReports() override {}
    bool showFilterNotice() override { return false; }
};

// A page with one plain report, one that cannot be made and one that never refreshes.
class TestPage : public wpReportPage
{
public:
    // The filter set "Cash" makes this one of the cash pages: it shares their Refresh button and
    // answers to the global filter stored under that key.
    TestPage(wxWindow* parent)
        : wpReportPage("WP-Test-Page", parent, "Cash", wxID_ANY, Array<wxString>(), true)
    {
    }
    void createReports(wxWindow*) override
    {
        // Carries a video id, while the next entry has the same name and none. Choosing "Quiet"
        // must still offer the video, and the report must be created once for both.
        addReport("Quiet", nullptr, "203");
        addReport("Quiet", nullptr, wxString());
        // onDemandReport() has no branch for this name and returns null, which gives the failing
        // case.
        addReport("Unknown", nullptr, wxString());
        addReport("Still", nullptr, wxString());
    }
    // Builds a report from its entry name when the page first needs it. The new report becomes a
    // child window of the given parent; null says that the name cannot be built.
    rptReportBase* onDemandReport(wxWindow* parent, const wxString& name) override
    {
        if (name == "Quiet")
            return new QuietReport(parent, wxID_ANY, "Quiet");
        if (name == "Still")
        {
            // Uses a real definition, so this report has a grid that can load rows.
            rptSingleReport* report = rptSingleReport::createReport(parent, "Cash Player/Results-Site-Summary");
            // Takes the grid out of what the Refresh button reloads; the test loads it first and
            // then checks that it stays loaded.
            report->getGrid()->shouldRefresh(false);
            // While this report is shown the page's player chooser is disabled; choosing "Quiet"
            // enables it again.
            report->setAllowPlayerSelection(false);
            standardReportInit(report);
            return report;
        }
        return nullptr;
    }
};

// Gives each test a button bar in the frame and the page maker that ResultsPages::install() sets.
// The maker and the global filter outlive a test, so TearDown() puts both back.
class PgGuiReportPages : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        // A skip or fatal failure in the base SetUp() ends that function alone, so it has to be
        // checked here before the frame is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Saved before install() replaces it; the other way round, TearDown() would put back the
        // installed maker.
        m_previousMaker = WindowMain::services().createPage;
        ResultsPages::install();
        bar = new vnButtonBar(frame, wxID_ANY, "BBAR-Test", true, wxEXPAND, 0, false, false);
        place(bar);
    }
    void TearDown() override
    {
        // Without a frame, SetUp() left before saving the maker, and assigning the empty
        // m_previousMaker would wipe the maker in place.
        if (frame)
            WindowMain::services().createPage = m_previousMaker;
        // The global filter is static, so one left set under "Cash" would filter the pages of
        // later tests.
        Filter::setGlobalFilter("Cash", Filter());
        ReportsFixture::TearDown();
    }
    // Opens a page as the program does: made, added to the bar, created, selected and shown, with
    // events pumped so that layout and first painting can happen. An empty kind gives a TestPage.
    // The cast yields null when the page is not a P, so callers assert the result.
    template <typename P = wpReportPage>
    P* makePage(const wxString& kind, const wxString& title)
    {
        WindowPage* made = kind.IsEmpty() ? new TestPage(bar) : WindowMain::services().createPage(kind, bar);
        EXPECT_NE(made, nullptr) << utf8(kind);
        bar->addPage(title, made, false);
        made->create();
        bar->selectPage(made);
        bar->show();
        frame->Layout();
        GuiFixture::pumpEvents(100);
        return dynamic_cast<P*>(made);
    }
    // Null means either that no entry has this name or that its report has not been created yet.
    // With two entries of one name the first decides.
    static rptReportBase* entry(wpReportPage* page, const wxString& name)
    {
        for (const wpReportPage::report_entry_t& e : page->getReports())
            if (e.name == name)
                return e.report;
        return nullptr;
    }
    // Counts by the end of the log line and not by page, so a report of the same name on another
    // page would count too.
    int created(const wxString& name)
    {
        int count = 0;
        for (const wxString& line : logged("wpReportPage"))
            count += line.EndsWith("Creating report on demand: " + name) ? 1 : 0;
        return count;
    }
    // Paints the grid and ticks its cycle to the end.
    static void fill(vnQueryReport* grid)
    {
        // A grid that has not started yet has nothing pending and passes this wait at once, so the
        // second wait also asks for isLoaded(). Nothing is asserted here; callers check the rows
        // or the empty text afterwards.
        GuiFixture::pumpUntil([&] { return !grid->isLoadPending() && !grid->isRetrievePending(); });
        GuiFixture::pumpUntil([&] { return grid->isLoaded() && !grid->isLoadPending(); }, 20000);
    }

    vnButtonBar* bar = nullptr;

private:
    std::function<WindowPage*(const wxString&, wxWindow*)> m_previousMaker;
};
} // namespace

TEST_F(PgGuiReportPages, SiteSummaryIsAOneGridReportThatRunsWhenPaintedAndShowsTheSite)
{
    // Must be stored before the page is made, because the page picks its opening report while it
    // is created.
    GuiOptions::setString("WP-Cash-Results", "ActiveReport", "Site Summary");
    auto* page = makePage("wpCashResults", "Results");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getFilterSet(), "Cash");
    // The cast gives null for a report not yet created as well as for one of another type, so the
    // assert below covers both.
    auto* report = dynamic_cast<rptSingleReport*>(entry(page, "Site Summary"));
    ASSERT_NE(report, nullptr) << "the remembered report is made at creation";
    EXPECT_EQ(entry(page, "Player Summary"), nullptr) << "the others wait for their first choice";
    EXPECT_EQ(report->getReportName(), "SummaryDetails-Cash Player/Results-Site-Summary");
    EXPECT_EQ(report->GetName(), "{RPT-SummaryDetails-Cash Player/Results-Site-Summary}");
    ASSERT_EQ(report->getQueryControls().getCount(), 1);
    vnQueryReport* grid = report->getGrid();
    EXPECT_EQ(grid->getControlName(), "Cash Player/Results-Site-Summary");
    EXPECT_EQ(grid->getGlobalFilters().getCount(), 2);
    EXPECT_EQ(grid->getGlobalFilters()[0], "Cash");
    EXPECT_EQ(grid->getGlobalFilters()[1], "Cash Quick");
    EXPECT_FALSE(page->getReportOptions()->getPlayerChooser()->IsEnabled()) << "all sites: no player choice";

    fill(grid);
    ASSERT_EQ(grid->grid->getRowCount(), 1) << utf8(grid->getEmptyText());
    EXPECT_EQ(grid->grid->getDataIndex(0, grid->grid->findHeader("Site")), "PokerStars");
    EXPECT_EQ(created("Site Summary"), 1);
}

TEST_F(PgGuiReportPages, PlayerSummaryHoldsTheActivePlayersFiguresAndTheTournamentPageItsOwnFilters)
{
    // The page opens on the remembered report.
    GuiOptions::setString("WP-Cash-Results", "ActiveReport", "Player Summary");
    auto* page = makePage("wpCashResults", "Results");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getReportOptions()->getReportChoice()->GetStringSelection(), "Player Summary")
        << "the remembered report";
    auto* report = dynamic_cast<rptSingleReport*>(entry(page, "Player Summary"));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(GuiOptions::getString("WP-Cash-Results", "ActiveReport", ""), "Player Summary");
    vnQueryReport* grid = report->getGrid();
    fill(grid);
    ASSERT_EQ(grid->grid->getRowCount(), 1) << utf8(grid->getEmptyText());
    // The expected figures come straight from the database, apart from the report's own query.
    const auto [hands, vpip] = handsAndVpip(hero);
    vnReportCtrl& cells = *grid->grid;
    EXPECT_EQ(cells.getDataIndex(0, cells.findHeader("Player")), hero);
    EXPECT_EQ(cells.getDataIndex(0, cells.findHeader("Hands")), wxString::Format("%d", hands));
    // A walk in the big blind is no chance to put money in.
    const int chances = std::atoi(scalar("SELECT count(*) FROM cash_hand_player_statistics s JOIN player p ON "
                                         "p.id_player = s.id_player WHERE p.player_name = '" + utf8(hero) +
                                         "' AND NOT (s.flg_blind_b AND s.id_action_p = 0)").c_str());
    EXPECT_EQ(cells.getDataIndex(0, cells.findHeader("VPIP")), wxString::Format("%.1f", 100.0 * vpip / chances));

    auto* tourney = makePage("wpTourneyResults", "T Results");
    ASSERT_NE(tourney, nullptr);
    // An empty list would let the loop below pass without checking a single control.
    ASSERT_FALSE(tourney->getQueryControls().isEmpty());
    for (vnQueryCtrlBase* control : tourney->getQueryControls())
    {
        ASSERT_EQ(control->getGlobalFilters().getCount(), 2);
        EXPECT_EQ(control->getGlobalFilters()[0], "Tournament");
        EXPECT_EQ(control->getGlobalFilters()[1], "Tournament Quick");
    }
    EXPECT_NE(tourney->getRefreshButton(), nullptr);
    EXPECT_EQ(tourney->getRefreshButton()->GetId(), wpReportPage::ID_REFRESH_TOURNEY);
    // This page is made but neither added to the bar nor created; just the type that the maker
    // returns is checked.
    EXPECT_NE(dynamic_cast<wpCashStatistics*>(WindowMain::services().createPage("wpCashStatistics", bar)), nullptr);
}

TEST_F(PgGuiReportPages, ReportsAreMadeOnceOnDemandAndThePageFollowsTheShownOnesFlags)
{
    // Two pages with the filter set "Cash" are needed to see that they share one Refresh button.
    auto* cash = makePage("wpCashResults", "Results");
    ASSERT_NE(cash, nullptr);
    auto* page = makePage<TestPage>(wxString(), "Test");
    ASSERT_NE(page, nullptr);
    ASSERT_NE(cash->getRefreshButton(), nullptr);
    EXPECT_EQ(cash->getRefreshButton()->GetId(), wpReportPage::ID_REFRESH_CASH);
    EXPECT_EQ(page->getRefreshButton(), cash->getRefreshButton()) << "one Refresh button for the cash pages";

    cbiReportOptions* options = page->getReportOptions();
    // No choice was remembered for this page here, so it opens on its first entry.
    EXPECT_EQ(options->getReportChoice()->GetStringSelection(), "Quiet");
    EXPECT_TRUE(options->getVideoButton()->IsShown()) << "both entries named Quiet get the video";
    EXPECT_TRUE(options->getPlayerChooser()->IsEnabled());

    // A label the page cannot build: logged, tried again on the next choice.
    options->selectReport("Unknown", false);
    options->selectReport("Unknown", false);
    EXPECT_EQ(entry(page, "Unknown"), nullptr);
    int unable = 0;
    for (const wxString& line : logged("wpReportPage (Error)"))
        unable += line.EndsWith("Unable to create report!") ? 1 : 0;
    // One error for each of the two choices: a failed attempt is not kept as the entry's report.
    EXPECT_EQ(unable, 2);
    EXPECT_FALSE(options->getVideoButton()->IsShown());

    options->selectReport("Quiet", false);
    options->selectReport("Still", false);
    options->selectReport("Quiet", false);
    // The single creation is the one from the opening of the page; the two later choices reuse it.
    EXPECT_EQ(created("Quiet"), 1);
    EXPECT_EQ(created("Still"), 1);

    // The page's filter is set: the notice shows except for the report that refuses it.
    Filter global;
    // The condition 1=1 holds for each row, so the page counts as filtered while no hand is
    // filtered out.
    global.appendFilter("@(1=1)", Array<wxString>(), "Anything");
    Filter::setGlobalFilter("Cash", global);
    page->changeFilters();
    EXPECT_FALSE(page->getFilterNotice()->IsShown()) << "Quiet keeps the notice away";
    options->selectReport("Still", false);
    EXPECT_TRUE(page->getFilterNotice()->IsShown());
    EXPECT_EQ(page->getFilterNotice()->GetLabel(), "Data on this Page is Filtered");
    EXPECT_FALSE(options->getPlayerChooser()->IsEnabled());
    options->selectReport("Quiet", false);
    EXPECT_TRUE(options->getPlayerChooser()->IsEnabled()) << "another report enables the choice again";

    // Refresh reloads the controls that want it, not the others.
    auto* still = dynamic_cast<rptSingleReport*>(entry(page, "Still"));
    ASSERT_NE(still, nullptr);
    options->selectReport("Still", false);
    // The grid has to be loaded before Refresh is pushed, or the checks after it could not tell a
    // grid left alone from one that never ran.
    fill(still->getGrid());
    auto* refresh = dynamic_cast<vnSignalButton*>(page->getRefreshButton());
    ASSERT_NE(refresh, nullptr);
    // Emits the button's signal directly, without a mouse event. No events are pumped before the
    // checks, so a reload started by mistake would still be seen as pending.
    refresh->signalPushed.emit(refresh->GetId());
    EXPECT_FALSE(still->getGrid()->isLoadPending());
    EXPECT_TRUE(still->getGrid()->isLoaded());
    ASSERT_FALSE(cash->getQueryControls().isEmpty());
    // The cash page lies hidden behind the test page, yet the shared button must reach it and mark
    // its grids for reloading.
    for (vnQueryCtrlBase* control : cash->getQueryControls())
        if (control->shouldRefresh())
        {
            EXPECT_TRUE(control->isLoadPending()) << "the hidden cash page's grid reloads when it is shown";
        }
}

TEST_F(PgGuiReportPages, AnUnknownDefinitionStillGivesTheReportAndItsGridWithTheError)
{
    // The name has no definition behind it. Creation must still return a report with its one
    // control, and the failure appears as the grid's empty text.
    rptSingleReport* report = place(rptSingleReport::createReport(frame, "Cash Player/No Such Report"));
    ASSERT_NE(report->getGrid(), nullptr);
    EXPECT_EQ(report->getQueryControls().getCount(), 1);
    fill(report->getGrid());
    EXPECT_TRUE(report->getGrid()->getEmptyText().StartsWith("{CLR:FF0000}Unable to load Query."))
        << utf8(report->getGrid()->getEmptyText());
    EXPECT_TRUE(boxes.empty()) << "no message from the report";
}

TEST_F(PgGuiReportPages, TheOptionsItemShowsBottomPanelsPerReport)
{
    auto* page = makePage<TestPage>(wxString(), "Test");
    ASSERT_NE(page, nullptr);
    cbiReportOptions* options = page->getReportOptions();
    auto* forStill = new wxPanel(options);
    auto* forAll = new wxPanel(options);
    options->addControlToBottom(forStill, "Still");
    // An empty list of names ties the panel to no particular report, so it stays visible whichever
    // one is chosen.
    options->addControlToBottom(forAll, Array<wxString>());
    // "Quiet" is already shown, but the panels were added afterwards; choosing it again applies
    // their visibility.
    options->selectReport("Quiet", false);
    EXPECT_FALSE(forStill->IsShown());
    EXPECT_TRUE(forAll->IsShown());
    options->selectReport("Still", false);
    EXPECT_TRUE(forStill->IsShown());
    EXPECT_TRUE(forAll->IsShown());
    options->setReportVideoID("Still", "204");
    options->selectReport("Still", false);
    EXPECT_TRUE(options->getVideoButton()->IsShown());
    EXPECT_EQ(options->getSelectedVideoID(), "204");
}

TEST_F(PgGuiReportPages, ABottomPanelShownFirstGrowsTheItemAndLiesBelowTheReportChoice)
{
    auto* page = makePage<TestPage>(wxString(), "Test");
    ASSERT_NE(page, nullptr);
    cbiReportOptions* options = page->getReportOptions();
    auto* groupBy = new wxPanel(options);
    // The height of 60 is what the size checks below add to the starting height.
    groupBy->SetMinSize(wxSize(120, 60));
    options->addControlToBottom(groupBy, "Still");
    // Measured before the panel's report is chosen. If this is 100, the item must be at least 160
    // tall with "Still" and its minimum height below 160 again with "Quiet".
    const int before = options->GetSize().y;
    // The first report shown with its panel, as a page opens on it.
    options->selectReport("Still", false);
    // Lets waiting layout events run, so that the sizes read next are the new ones.
    wxYield();
    ASSERT_TRUE(groupBy->IsShown());
    EXPECT_GE(options->GetSize().y, before + 60) << "the item grows by the panel it shows";
    EXPECT_GE(options->GetMinSize().y, before + 60) << "and its bar keeps it that tall";
    const wxRect choice = options->getReportChoice()->GetRect();
    // GetBottom() is the last row inside the rectangle: a choice at y 10 and 20 tall ends at 29,
    // so the panel must start at 29 or lower.
    EXPECT_GE(groupBy->GetRect().y, choice.GetBottom()) << "the panel does not cover the report choice";
    // Back to a report without it: the item shrinks again.
    options->selectReport("Quiet", false);
    wxYield();
    EXPECT_FALSE(groupBy->IsShown());
    EXPECT_LT(options->GetMinSize().y, before + 60);
}
