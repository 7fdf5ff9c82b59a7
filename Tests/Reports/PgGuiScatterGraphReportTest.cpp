// "Custom Global Player Scatter Graph" over real imported hands: the cash graphs page makes
// it with its options below the report options; the stored choices (section
// "ScatterGraph-" + game type) with their defaults; the combo boxes and the statistic
// chooser storing and reloading; the break-even band in front of the winners and losers.

#include <functional>

#include <wx/combobox.h>

#include "Core/Settings/GuiOptions.h"
#include "Gui/Controls/Charts/vnScatterGraph.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/Controls/vnStatList.h"
#include "Gui/Hud/wdHudStatSelector.h"
#include "Gui/Reports/cbiReportOptions.h"
#include "Gui/Reports/rptScatterGraph.h"
#include "Gui/Reports/wpCashGraphs.h"
#include "Gui/WindowMain.h"
#include "ReportsFixture.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;

namespace
{
// Drives the real cash graphs page and checks the scatter graph from its options panel, through
// the stored settings, to the plotted points. A test opens the page, finds the report and its
// options, changes a control by sending the event itself, reads the setting at once and waits for
// the reload before it looks at the data. The settings are shared state: the panel writes them
// under the section that the report names. The statistic chooser is answered by a runner instead
// of a user, and the former runner comes back at tear-down.
class PgGuiScatterGraphReport : public ReportsFixture
{
protected:
    // The runner of the axis test captures that test's locals by reference, so it must be gone
    // before another test can open the chooser. It is put back before the base fixture takes its
    // own state down.
    void TearDown() override
    {
        wdHudStatSelector::setRunner(m_previousRunner);
        ReportsFixture::TearDown();
    }

    // The cash graphs page as the program makes it, opened on the scatter graph.
    wpCashGraphs* openPage()
    {
        // Installing the page changes the shared factory, so the former one is kept here and put
        // back as soon as the page exists.
        auto previous = WindowMain::services().createPage;
        CashGraphsPage::install();
        auto* bar = place(new vnButtonBar(frame, wxID_ANY, "BBAR-Test", true, wxEXPAND, 0, false, false));
        // Stored before the page is made, because this setting decides which report the page opens
        // on.
        GuiOptions::setString("WP-Cash-Graphs", "ActiveReport", "Custom Global Player Scatter Graph");
        WindowPage* made = WindowMain::services().createPage("wpCashGraphs", bar);
        WindowMain::services().createPage = previous;
        auto* page = dynamic_cast<wpCashGraphs*>(made);
        if (!page)
            return nullptr;
        // The page joins the bar before its contents are created, and is selected and shown after
        // that. Showing matters: a load waits for a paint, so a hidden graph would stay unloaded.
        bar->addPage("Graphs", made, false);
        made->create();
        bar->selectPage(made);
        bar->show();
        GuiFixture::pumpEvents(100);
        return page;
    }
    // Finds the report by its listed name. The result is null both when the name is absent and
    // when the entry has another type, so callers assert on it.
    static rptScatterGraph* reportOf(wpCashGraphs* page)
    {
        for (const wpReportPage::report_entry_t& e : page->getReports())
            if (e.name == "Custom Global Player Scatter Graph")
                return dynamic_cast<rptScatterGraph*>(e.report);
        return nullptr;
    }
    static void awaitLoad(rptScatterGraph* report)
    {
        // A load waits for the graph's next paint, then runs on the pool.
        vnQueryScatterGraph* graph = report->getGraph();
        // Both conditions are needed: after a changed option the graph may still count as loaded
        // from the previous run while the new load is pending. A timeout is not reported here;
        // tests that need the data assert on it afterwards.
        GuiFixture::pumpUntil([graph] { return !graph->isLoadPending() && graph->isLoaded(); }, 15000);
        GuiFixture::pumpEvents(50);
    }
    // Plays a user's entry: sets the text, then sends the enter or selection event by hand.
    // ProcessEvent runs the handlers before it returns, so the stored setting can be checked on
    // the next line without pumping.
    static void enter(wxComboBox* box, const wxString& text, bool pressEnter)
    {
        box->SetValue(text);
        wxCommandEvent event(pressEnter ? wxEVT_TEXT_ENTER : wxEVT_COMBOBOX, box->GetId());
        event.SetEventObject(box);
        event.SetString(text);
        box->GetEventHandler()->ProcessEvent(event);
    }
    // The fallback "(none)" differs from the expected values, so a key that was not written fails
    // the comparison instead of passing as a default.
    static wxString setting(const char* key) { return GuiOptions::getString("ScatterGraph-Cash", key, "(none)"); }

    wdHudStatSelector::RunFn m_previousRunner;
};
} // namespace

TEST_F(PgGuiScatterGraphReport, AFreshInstallationPlotsVpipAgainstPfrAndTheBoxesStoreAndReload)
{
    wpCashGraphs* page = openPage();
    ASSERT_NE(page, nullptr);
    rptScatterGraph* report = reportOf(page);
    ASSERT_NE(report, nullptr);
    EXPECT_FALSE(report->allowPlayerSelection());
    EXPECT_FALSE(report->allowMoreFilters());
    EXPECT_EQ(report->settingsSection(), "ScatterGraph-Cash");
    // The section follows the game type given to the constructor, so cash and tournament choices
    // are kept apart.
    EXPECT_EQ(rptScatterGraph(frame, "Tournament", -1, wxString()).settingsSection(), "ScatterGraph-Tournament");
    auto* options = findChild<rptScatterGraphOptions>(page->getReportOptions());
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->m_linkXAxis->GetLabel(), "VPIP");
    EXPECT_EQ(options->m_linkYAxis->GetLabel(), "PFR");
    EXPECT_EQ(options->m_cmbMinHands->GetValue(), "100");
    EXPECT_EQ(options->m_cmbBreakeven->GetValue(), "2");
    // The first load stored the four choices.
    EXPECT_EQ(setting("XAxisStat"), "VPIP");
    EXPECT_EQ(setting("YAxisStat"), "PFR");
    EXPECT_EQ(setting("MinHands"), "100");
    EXPECT_EQ(setting("Breakeven"), "2");
    awaitLoad(report);
    EXPECT_EQ(utf8(report->getGraph()->getChart()->getTitle()), "Global Player Statistics Scatter Graph");

    // An emptied minimum and the enter key: 1 hand, so every player of the database.
    enter(options->m_cmbMinHands, wxString(), true);
    EXPECT_EQ(setting("MinHands"), "1");
    EXPECT_EQ(report->getGraph()->getMinHands(), 1);
    awaitLoad(report);
    std::shared_ptr<vnScatterGraphData> data = report->getGraph()->getGraphData();
    ASSERT_TRUE(data) << utf8(report->getGraph()->getEmptyText());
    // One point for each distinct player: with a minimum of 1 hand nobody in the statistics table
    // is left out.
    EXPECT_EQ(data->getCount(),
              std::atoi(scalar("SELECT count(DISTINCT id_player) FROM cash_hand_player_statistics").c_str()));

    // A break-even of 5: a player at 3 BB/100 is break-even (white), at 6 a winner.
    enter(options->m_cmbBreakeven, "5", false);
    EXPECT_EQ(setting("Breakeven"), "5");
    Array<vnPairDouble> ranges;
    Array<wxColour> colours;
    Array<wxString> labels;
    // Fills three parallel arrays: index i gives the range, the colour and the label of the same
    // band.
    report->createColorStats(ranges, colours, labels);
    ASSERT_EQ(ranges.getCount(), 3);
    EXPECT_EQ(ranges[0].first, -5);
    EXPECT_EQ(ranges[0].second, 5);
    EXPECT_EQ(labels[0], "Break-Even");
    EXPECT_EQ(labels[1], "Winners");
    EXPECT_EQ(labels[2], "Losers");
    EXPECT_EQ(colours[0], wxColour(255, 255, 255, 255));
    EXPECT_EQ(colours[1], wxColour(0, 200, 0, 255));
    EXPECT_EQ(colours[2], wxColour(200, 0, 0, 255));
    // Traced with the range -5 to 5 at index 0: 3 lies inside it and gives 0, 6 lies above and
    // gives 1, -6 lies below and gives 2.
    EXPECT_EQ(vnQueryScatterGraph::bandOf(3, ranges), 0);
    EXPECT_EQ(vnQueryScatterGraph::bandOf(6, ranges), 1);
    EXPECT_EQ(vnQueryScatterGraph::bandOf(-6, ranges), 2);
    awaitLoad(report);
    // Each point took the band of its win rate.
    data = report->getGraph()->getGraphData();
    ASSERT_TRUE(data);
    for (int i = 0; i < data->getCount(); ++i)
        EXPECT_TRUE(data->getPoint(i).band >= 0 && data->getPoint(i).band <= 2) << i;

    // A typed 0: the band is the single value 0; 0.5 falls in none and is drawn white.
    enter(options->m_cmbBreakeven, "0", true);
    Array<vnPairDouble> single;
    Array<wxColour> singleColours;
    Array<wxString> singleLabels;
    report->createColorStats(single, singleColours, singleLabels);
    EXPECT_EQ(single[0].first, 0);
    EXPECT_EQ(single[0].second, 0);
    // Index 0 is also the answer for a value outside the ranges, so a result of 0 alone does not
    // prove that the value lies in the break-even range.
    EXPECT_EQ(vnQueryScatterGraph::bandOf(0.5, single), 0);
    awaitLoad(report);
}

TEST_F(PgGuiScatterGraphReport, TheAxisLinksChooseAPercentageStatisticOfCashPlayers)
{
    wpCashGraphs* page = openPage();
    ASSERT_NE(page, nullptr);
    rptScatterGraph* report = reportOf(page);
    ASSERT_NE(report, nullptr);
    auto* options = findChild<rptScatterGraphOptions>(page->getReportOptions());
    ASSERT_NE(options, nullptr);
    awaitLoad(report);

    std::vector<wxString> sections;
    // Both flags start at the opposite of what is expected, so the test fails if the runner is not
    // called.
    bool listsHands = true;
    bool listsVpip = false;
    // The runner reads these two by reference, so the cases below change the dialog's answer
    // without installing it again.
    wxString answer = "WTSD";
    int code = wxID_OK;
    m_previousRunner = wdHudStatSelector::setRunner([&](wdHudStatSelector& dialog) {
        sections.push_back(dialog.m_statList->getSection());
        wxTreeCtrl* tree = dialog.m_statList->getTree();
        listsHands = false;
        listsVpip = false;
        wxTreeItemIdValue cookie;
        // Walks the direct children of the "all statistics" node; the cookie carries the position
        // from GetFirstChild to GetNextChild.
        for (wxTreeItemId item = tree->GetFirstChild(dialog.m_statList->getAllStatsItem(), cookie); item.IsOk();
             item = tree->GetNextChild(dialog.m_statList->getAllStatsItem(), cookie))
        {
            listsHands = listsHands || tree->GetItemText(item) == "Hands";
            listsVpip = listsVpip || tree->GetItemText(item) == "VPIP";
        }
        // The choice is written whatever code is returned, so the cancelled case shows that the
        // caller heeds the code and not just the field.
        dialog.m_stat = answer;
        return code;
    });
    wxHyperlinkEvent click(options->m_linkXAxis, options->m_linkXAxis->GetId(), wxString());
    options->m_linkXAxis->GetEventHandler()->ProcessEvent(click);
    ASSERT_EQ(sections, std::vector<wxString>{"Cash Player"});
    EXPECT_TRUE(listsVpip);
    EXPECT_FALSE(listsHands) << "only percentage statistics";
    EXPECT_EQ(options->m_linkXAxis->GetLabel(), "WTSD");
    EXPECT_EQ(setting("XAxisStat"), "WTSD");
    EXPECT_EQ(setting("YAxisStat"), "PFR");
    awaitLoad(report);
    ASSERT_TRUE(report->getGraph()->getGraphData()) << utf8(report->getGraph()->getEmptyText());

    // Cancelled, or closed without a choice: nothing changes.
    for (const auto& [end, chosen] : std::vector<std::pair<int, wxString>>{{wxID_CANCEL, "VPIP"}, {wxID_OK, ""}})
    {
        code = end;
        answer = chosen;
        wxHyperlinkEvent other(options->m_linkYAxis, options->m_linkYAxis->GetId(), wxString());
        options->m_linkYAxis->GetEventHandler()->ProcessEvent(other);
        EXPECT_EQ(options->m_linkYAxis->GetLabel(), "PFR");
        EXPECT_EQ(setting("YAxisStat"), "PFR");
    }
    // One opening for the X link and two for the Y link, so the unchanged values above come from
    // dialogs that really ran.
    EXPECT_EQ(sections.size(), 3u);
}
