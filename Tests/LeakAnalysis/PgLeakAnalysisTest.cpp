// The leak analysis and the luck bell curve over the hands of one real PokerStars cash
// file (NLHE 6-max) stored by the real import on the test server.
#include <cmath>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include "Database/Query/Query.h"
#include "Gui/Controls/Charts/vnBellCurveGraph.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnHtmlWindow.h"
#include "Gui/Controls/vnStatRangeBar.h"
#include "Gui/Reports/rptCashLeaksAnalysis.h"
#include "Gui/Reports/vnQueryBellCurveGraph.h"
#include "Gui/Reports/vnQueryLeaks.h"
#include "Gui/Reports/wpCashLeaksLuck.h"
#include "Gui/WindowMain.h"
#include "LeakAnalysis/LeakFixture.h"
#include "Reports/ReportsFixture.h"

using LeakTest::rulesXml;
using LeakTest::u8;

namespace
{
// Four groups of one statistic each, for the pages of 4, 2 and 2 controls.
const char* const kChainInfo = "<Group name=\"G1\" desc=\"one\"/><Group name=\"G2\" desc=\"two\"/>"
                               "<Group name=\"G3\" desc=\"three\"/><Group name=\"G4\" desc=\"four\"/>"
                               "<Stat name=\"VPIP\" group=\"G1\"/><Stat name=\"PFR\" group=\"G2\"/>"
                               "<Stat name=\"WTSD\" group=\"G3\"/><Stat name=\"Saw Flop\" group=\"G4\"/>";

// The rules in the user's compiled file (newer than the shipped source, so they are what
// the report reads); the table size of the rules is turned into "Short".
void compileRules(const std::string& xml)
{
    // Works on a copy and changes only the first "Full" tag, which suffices because rulesXml()
    // writes one TableSize element. The tag has to be there: find() would otherwise give npos and
    // replace() would throw.
    std::string shortHanded = xml;
    const std::string full = "<TableSize type=\"Full\">";
    shortHanded.replace(shortHanded.find(full), full.size(), "<TableSize type=\"Short\">");
    rptCashLeaksAnalysisRules rules;
    wxString error;
    // The source is parsed first and the parsed rules are then written as the compiled file, so
    // both tests call this before makeReport() builds the report that reads them. Parser errors
    // are shown with a failed assertion.
    ASSERT_TRUE(rules.readSource(wxString::FromUTF8(shortHanded), error)) << u8(error);
    ASSERT_TRUE(rules.writeCache(rptCashLeaksAnalysisRules::cachePath()));
}

// Wraps literal SQL in a query definition with one select and one display column per name. Display
// columns keep the order of `names`, so column 0 is names[0]. Names go into single-quoted
// attributes and must not contain an apostrophe.
wxString rawDefinition(const wxString& sql, const std::vector<std::string>& names)
{
    wxString selects, display;
    for (size_t i = 0; i < names.size(); ++i)
    {
        // Only the first column is text: for {"Player", "Hands", ...} the player is a string, and
        // "Hands" and all that follow are integers.
        selects += "<select name='" + wxString(names[i]) + "' type='" + (i == 0 ? "string" : "int") + "'/>";
        display += "<column title='" + wxString(names[i]) + "' value='" + wxString(names[i]) + "'/>";
    }
    // CDATA lets the SQL hold characters such as < and & unescaped; the text itself must not
    // contain the closing "]]>".
    return "<query id='test' section='Cash Player'><sql><raw><![CDATA[" + sql + "]]></raw>" + selects +
           "</sql><display>" + display + "</display></query>";
}
} // namespace

// Drives the report through its own events and reads the expected hand counts straight from the
// database, so the labels and controls are checked against a second source.
class PgLeakAnalysis : public ReportsTest::ReportsFixture
{
protected:
    // Builds the report, places it in the frame and switches it to the short-handed rules that
    // compileRules() wrote. The frame's sizer holds the report, so callers do not delete it.
    rptCashLeaksAnalysis* makeReport()
    {
        auto* report = new rptCashLeaksAnalysis(frame, -1);
        report->createReports();
        place(report);
        // SetSelection() sends no event in wxWidgets, so the choice event is made by hand below;
        // without it the report would not be told of the new table size.
        report->getTableSizeChoice()->SetSelection(1); // "Short Handed"
        wxCommandEvent changed(wxEVT_COMBOBOX, rptCashLeaksAnalysis::ID_CHOICE);
        report->GetEventHandler()->ProcessEvent(changed);
        GuiFixture::pumpEvents(50);
        return report;
    }
    // Clicks the run button through its event and pumps events until the analysis is over, for at
    // most two minutes. A timeout is not reported here, so callers check isRunning() themselves.
    static void run(rptCashLeaksAnalysis* report)
    {
        wxCommandEvent click(wxEVT_BUTTON, rptCashLeaksAnalysis::ID_RUN);
        report->GetEventHandler()->ProcessEvent(click);
        GuiFixture::pumpUntil([&] { return !report->isRunning(); }, 120000);
    }
    // Counts the player's stored hands and returns the number as text. `condition` is appended to
    // the WHERE clause as it stands, so it is either empty or starts with " AND", and it may use
    // the aliases s, p and lp. Positions are joined on the player count too, because the same
    // position number can mean another seat at a table of another size.
    std::string hands(const std::string& condition)
    {
        return scalar("SELECT count(*) FROM cash_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
                      "JOIN lookup_positions lp ON lp.position = s.position AND lp.cnt_players = s.cnt_players "
                      "WHERE p.player_name = '" + utf8(wxReplace(hero, "'", "''")) + "'" + condition);
    }
};

// Runs eight controls on three pages and then checks the progress, the final state of the buttons,
// the page labels, one control's query and result, and the clearing by a refresh.
TEST_F(PgLeakAnalysis, RunAnalysisLoadsEveryControlOneAfterAnotherAndLabelsEachPage)
{
    compileRules(rulesXml({{"ALL", {"VPIP", "PFR", "WTSD", "Saw Flop"}},
                           {"SB", {"VPIP", "PFR"}},
                           {"BB", {"WTSD", "Saw Flop"}}},
                          kChainInfo));
    rptCashLeaksAnalysis* report = makeReport();
    // Pages follow the order of the rules, ALL, SB, BB, and the status labels and detail windows
    // use the same index. The counts are asserted first because the code below indexes into them.
    ASSERT_EQ(report->getLeakControls().getCount(), 3);
    ASSERT_EQ(report->getLeakControls()[0].getCount(), 4);
    run(report);
    ASSERT_FALSE(report->isRunning());
    // The message after << is evaluated only when the check fails, so boxes[0] is never read from
    // an empty list.
    EXPECT_TRUE(boxes.empty()) << boxes[0];
    std::vector<int> steps(report->getGaugeSteps().begin(), report->getGaugeSteps().end());
    // Each step is a whole-number share of the 8 controls: 2 * 100 / 8 = 25, 3 * 100 / 8 = 37.5
    // cut to 37, and so on to 100. The list has seven entries, beginning at the second share; 12
    // is not among them.
    EXPECT_EQ(steps, (std::vector<int>{25, 37, 50, 62, 75, 87, 100}));
    for (const Array<vnQueryLeaks*>& page : report->getLeakControls())
        for (vnQueryLeaks* control : page)
            EXPECT_TRUE(control->hasData());
    EXPECT_TRUE(report->getRunButton()->IsShown());
    EXPECT_FALSE(report->getGauge()->IsShown());
    EXPECT_TRUE(report->getGameChoice()->IsEnabled());

    // The counts come from the tables, not from the report. The overall page has to show all
    // hands, and the SB page only those where the player's position is flagged as small blind.
    const int all = std::atoi(hands("").c_str());
    const int sb = std::atoi(hands(" AND lp.flg_sb").c_str());
    ASSERT_GT(all, 20);
    ASSERT_GT(sb, 0);
    EXPECT_EQ(u8(report->getStatusLabels()[0]->GetLabel()), u8(rptCashLeaksAnalysis::handsLabel(all)));
    EXPECT_EQ(u8(report->getStatusLabels()[1]->GetLabel()), u8(rptCashLeaksAnalysis::handsLabel(sb)));
    EXPECT_NE(u8(report->getStatusLabels()[2]->GetLabel()), "");
    EXPECT_EQ(report->getLeakControls()[0][0]->m_handCount, all);
    EXPECT_EQ(report->getLeakControls()[1][0]->m_handCount, sb);

    // The overall VPIP is the player's.
    const auto [total, vpip] = handsAndVpip(hero);
    ASSERT_EQ(total, all);
    // The first column of the control's query is its statistic, the last "Hands".
    SmartPointer<Query> query = report->getLeakControls()[0][0]->getQuery();
    ASSERT_TRUE(query);
    EXPECT_EQ(u8(query->getDisplayColStatName(0)), "VPIP");
    EXPECT_EQ(u8(query->getDisplayColStatName(query->getDisplayColCount() - 1)), "Hands");
    // The control shows group G1, which holds VPIP alone, so there is exactly one result.
    ASSERT_EQ(report->getLeakControls()[0][0]->getResults().getCount(), 1);
    const double value = report->getLeakControls()[0][0]->getResults()[0];
    EXPECT_GT(value, 0);
    EXPECT_LT(value, 100);
    EXPECT_GT(vpip, 0);

    // A click after the analysis passes the value; a refresh clears the bars and labels.
    report->getButtonBar()->selectPageByTitle("Overall", false);
    GuiFixture::pumpEvents(50);
    // The handler is called directly with the control's first bar, in place of a mouse click. Its
    // text appears in the detail window of the same page, index 0, and has the value line because
    // the control has data.
    vnQueryLeaks* first = report->getLeakControls()[0][0];
    first->srbClicked(first->getBars()[0]);
    EXPECT_NE(u8(report->getDetailWindows()[0]->ToText()).find("Your Value: "), std::string::npos);
    report->processRefresh();
    EXPECT_FALSE(first->hasData());
    EXPECT_TRUE(first->getResults().isEmpty());
    EXPECT_EQ(u8(report->getStatusLabels()[0]->GetLabel()), "");
}

// The first page decides whether the chain goes on: when it finds no hands, its label says so in
// red, the SB page is not loaded and its label stays empty, yet the gauge still ends at 100.
TEST_F(PgLeakAnalysis, WhenTheFirstPageFindsNoHandsTheAnalysisEndsThere)
{
    compileRules(rulesXml({{"ALL", {"VPIP", "PFR"}}, {"SB", {"VPIP"}}}, kChainInfo));
    rptCashLeaksAnalysis* report = makeReport();
    // High stakes: the file's 0.10 big blind is below 4.
    report->getStakesChoice()->SetSelection(1);
    // The rules are for low stakes: use them by hand for high stakes too.
    report->m_profiles[0].m_stakes = "High";
    report->m_profiles[1].m_stakes = "High";
    // Reloads by hand because SetSelection() above sent no event. Both profiles must already say
    // "High" here, or no rule set would fit the chosen stakes and there would be no pages to run.
    report->loadLeakProfile();
    ASSERT_EQ(report->getLeakControls().getCount(), 2);
    run(report);
    auto* label = static_cast<wxStaticText*>(report->getStatusLabels()[0]);
    EXPECT_EQ(u8(label->GetLabel()), "No Hands Found That Meet the Selected Criteria");
    EXPECT_EQ(label->GetForegroundColour(), wxColour(0xFF, 0, 0));
    EXPECT_EQ(u8(report->getStatusLabels()[1]->GetLabel()), "");
    EXPECT_FALSE(report->getLeakControls()[1][0]->hasData());
    EXPECT_EQ(report->getGauge()->GetValue(), 100);
    EXPECT_FALSE(report->isRunning());
    // No hands: clicks pass no value.
    EXPECT_LT(report->getLeakControls()[0][0]->m_handCount, 1);
}

TEST_F(PgLeakAnalysis, TheLuckCurveShowsTheActivePlayersDrawsAsThreeMarkers)
{
    auto* report = new rptBellCurveGraph(frame, "Cash", -1, wxString());
    report->createReports();
    place(report);
    vnQueryBellCurveGraph* control = report->getControl();
    ASSERT_TRUE(control);
    control->driveTicks(false);
    // Loading goes on while events are pumped, so both conditions are awaited before the points
    // are read.
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return control->isLoaded() && control->hasData(); }, 60000));
    EXPECT_EQ(u8(report->getReportName()), "BellCurveGraph-");
    EXPECT_EQ(u8(control->getChart()->getTitle()), "Bell Curve");
    ASSERT_TRUE(control->getData());
    // The points come in a fixed order, flushes, straights, sets, and the file has to give counts
    // for all three, since a kind without counts yields no point.
    ASSERT_EQ(control->getData()->getCount(), 3);
    EXPECT_EQ(u8(control->getData()->getPoint(0).label), "Flushes (Holdem)");
    EXPECT_EQ(u8(control->getData()->getPoint(1).label), "Straights (Holdem)");
    EXPECT_EQ(u8(control->getData()->getPoint(2).label), "Sets (Holdem)");
    EXPECT_EQ(control->getData()->getPoint(0).colour, wxColour(0, 0, 255, 255));

    // The flush score is the one the stored flags give.
    const std::string name = utf8(wxReplace(hero, "'", "''"));
    // Counts combination rows of the player in game type 1, joined to the statistics by hand and
    // player. Unlike in hands(), the condition comes without a leading AND, as one is already
    // written before it.
    auto count = [&](const std::string& condition) {
        return std::atoll(scalar("SELECT count(*) FROM cash_hand_player_combinations c JOIN "
                                 "cash_hand_player_statistics s ON s.id_hand = c.id_hand AND s.id_player = c.id_player "
                                 "JOIN player p ON p.id_player = s.id_player WHERE c.id_gametype = 1 AND p.player_name = '" +
                                 name + "' AND " + condition)
                              .c_str());
    };
    // nF are flop flush draws that saw the turn and hF those that were flushes there; nT and hT
    // are the same for turn and river. A draw that misses the turn and is still a draw counts once
    // on each street.
    const long long nF = count("c.flg_f_flush_draw AND s.flg_t_saw"), hF = count("c.flg_f_flush_draw AND c.flg_t_flush");
    const long long nT = count("c.flg_t_flush_draw AND s.flg_r_saw"), hT = count("c.flg_t_flush_draw AND c.flg_r_flush");
    ASSERT_GT(nF + nT, 0);
    EXPECT_NEAR(control->getData()->getPoint(0).value,
                vnQueryBellCurveGraph::clampScore(vnQueryBellCurveGraph::flushScore(nF, hF, nT, hT)), 1e-9);

    // The chart gets its markers later than the control gets its data, so they are awaited
    // separately. The next check reports a timeout.
    GuiFixture::pumpUntil([&] { return control->getChart()->getMarkers().getCount() == 3; }, 10000);
    EXPECT_EQ(control->getChart()->getMarkers().getCount(), 3);
    EXPECT_TRUE(loggedHas("vnQueryBellCurveGraph", "Flushes weighted ev: "));
    EXPECT_TRUE(loggedHas("vnQueryBellCurveGraph", "Sets: Pocket Pairs: "));
}

// Feeds made-up rows to the control through a real query, so each score can be worked out by hand
// without depending on the imported hands.
TEST_F(PgLeakAnalysis, LuckScoresComeFromTheFirstRowAndKindsWithoutCountsGiveNoPoint)
{
    auto* control = new vnQueryBellCurveGraph(frame, -1, "BellCurveGraph", "Cash");
    control->showFlushes(true);
    control->showStraights(true);
    control->showSets(true);
    place(control);
    std::vector<std::string> names{"Player", "Hands"};
    for (const wxString& stat : control->getStatList())
        if (stat != "Player" && stat != "Hands")
            names.push_back(u8(stat));
    // The rows below give their values by position: player, hands, then 14 counts in the order of
    // getStatList(). A change in that list's length has to stop the test here, before values land
    // in wrong columns.
    ASSERT_EQ(names.size(), 16u);
    // Runs one or more value rows as a query and passes the result through the control's three
    // populate steps in their order. Returns the label and value of each point, or an empty list
    // when the control has no data.
    auto populate = [&](const std::string& rows) {
        wxString columns;
        for (const std::string& n : names)
            columns += (columns.empty() ? "" : ", ") + wxString(n);
        SmartPointer<Query> query(
            new Query(rawDefinition("SELECT " + columns + " FROM (VALUES " + rows + ") v(" + columns + ") WHERE 1=1", names)));
        wxString error;
        EXPECT_TRUE(query->execute("Main", Array<wxString>(), QueryFilter(), error)) << u8(error);
        Array<SmartPointer<Query>> queries;
        queries.add(query);
        control->prePopulate();
        control->populate(queries);
        control->postPopulate();
        std::vector<std::pair<std::string, double>> points;
        if (control->getData())
            for (int i = 0; i < control->getData()->getCount(); ++i)
                points.emplace_back(u8(control->getData()->getPoint(i).label), control->getData()->getPoint(i).value);
        return points;
    };
    // Exactly the expected hits: 9 of 47 and 9 of 46; no straight draws, no pocket pairs.
    auto exact = populate("('p', 100, 47, 46, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
    ASSERT_EQ(exact.size(), 1u);
    EXPECT_EQ(exact[0].first, "Flushes (Holdem)");
    // A flop draw has 9 outs in 47 unseen cards and a turn draw 9 in 46, so 47 and 46 draws expect
    // 9 + 9 = 18 hits. The row has 18, a difference of zero.
    EXPECT_NEAR(exact[0].second, 0, 1e-9);
    // None of 1000 flop flush draws: far below -3, drawn at -3; the set point comes second.
    auto unlucky = populate("('p', 100, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50, 6)");
    ASSERT_EQ(unlucky.size(), 2u);
    // The capped value is exactly -3.0, so it can be compared without a tolerance. About 191 hits
    // were to be expected from 1000 draws at 9 in 47.
    EXPECT_EQ(unlucky[0], std::make_pair(std::string("Flushes (Holdem)"), -3.0));
    EXPECT_EQ(unlucky[1].first, "Sets (Holdem)");
    // The score is hits minus expected hits, divided by the standard deviation. A pair flops a set
    // or better with p = 1 - (48 * 47 * 46) / (50 * 49 * 48) = 0.11755, and p * (1 - p) = 0.10373.
    // For 50 pairs and 6 hits that is 0.122 / 2.277, or about 0.054.
    EXPECT_NEAR(unlucky[1].second, (6 - 0.11755102040816334 * 50) / std::sqrt(0.1037327780091629 * 50), 1e-9);
    // Straights: open-ended and gutshot draws together; a lucky run is capped at +3.
    auto lucky = populate("('p', 100, 0, 0, 0, 0, 10, 10, 10, 10, 10, 10, 10, 10, 0, 0)");
    // All eight straight counts are 10, so every draw was hit, far above the expected share. The
    // flush and pair counts are zero and give no point.
    ASSERT_EQ(lucky.size(), 1u);
    EXPECT_EQ(lucky[0], std::make_pair(std::string("Straights (Holdem)"), 3.0));
    // Further rows add nothing beyond the first row's points.
    auto twoRows = populate("('p', 100, 47, 46, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), "
                            "('q', 100, 47, 46, 0, 0, 10, 10, 10, 10, 10, 10, 10, 10, 50, 6)");
    // The second row has straight and pair counts, so reading it as well would give three points
    // in place of one.
    ASSERT_EQ(twoRows.size(), 1u);
    EXPECT_EQ(twoRows[0].first, "Flushes (Holdem)");
    // Nothing at all: no points, the curve alone.
    EXPECT_TRUE(populate("('p', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)").empty());
}

// Offers a button bar for the page and swaps the program's page maker for the time of one test.
class PgLeaksLuckPage : public ReportsTest::ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Must be saved before install() replaces it: the maker belongs to the shared window
        // services and would otherwise stay changed for later tests.
        m_previousMaker = WindowMain::services().createPage;
        LeaksLuckPage::install();
        bar = new vnButtonBar(frame, wxID_ANY, "BBAR-Test", true, wxEXPAND, 0, false, false);
        place(bar);
    }
    void TearDown() override
    {
        // Without a frame SetUp() did not get as far as saving a maker, and restoring would put an
        // empty function in the services. The check comes before the base class takes the fixture
        // down.
        if (frame)
            WindowMain::services().createPage = m_previousMaker;
        ReportsFixture::TearDown();
    }
    // A child of the frame, which destroys it; the fixture must not delete it.
    vnButtonBar* bar = nullptr;

private:
    std::function<WindowPage*(const wxString&, wxWindow*)> m_previousMaker;
};

TEST_F(PgLeaksLuckPage, ThePageOffersBothReportsAndRegistersOnlyTheLuckControl)
{
    // The page is asked for by name through the installed maker, as a window would ask for it; the
    // cast then proves that the right class came back.
    WindowPage* made = WindowMain::services().createPage("wpCashLeaksLuck", bar);
    auto* page = dynamic_cast<wpCashLeaksLuck*>(made);
    ASSERT_TRUE(page);
    bar->addPage("Gapscope", made, false);
    made->create();
    bar->selectPage(made);
    bar->show();
    frame->Layout();
    GuiFixture::pumpEvents(100);
    ASSERT_EQ(page->getReports().getCount(), 2);
    EXPECT_EQ(u8(page->getReports()[0].name), "Leaks Analysis");
    EXPECT_EQ(u8(page->getReports()[0].videoId), "212");
    EXPECT_EQ(u8(page->getReports()[1].name), "Overall Luck Bell Curve");
    EXPECT_EQ(u8(page->getReports()[1].videoId), "213");
    EXPECT_EQ(page->onDemandReport(frame, "Something Else"), nullptr);

    page->changeReport("Leaks Analysis");
    GuiFixture::pumpEvents(100);
    // The cast also gives null when no report was made, so this checks that changeReport() created
    // it on demand.
    auto* leaks = dynamic_cast<rptCashLeaksAnalysis*>(page->getReports()[0].report);
    ASSERT_TRUE(leaks);
    // An empty list would let the loops below pass without comparing anything.
    ASSERT_FALSE(leaks->getLeakControls().isEmpty());
    EXPECT_EQ(leaks->getButtonBar()->getPageCount(), leaks->getLeakControls().getCount());
    // The leak report loads its controls itself, one after another, so none of them may be among
    // the controls registered with the page.
    for (vnQueryCtrlBase* registered : page->getQueryControls())
        for (const Array<vnQueryLeaks*>& controls : leaks->getLeakControls())
            for (vnQueryLeaks* control : controls)
                EXPECT_NE(registered, control);

    page->changeReport("Overall Luck Bell Curve");
    GuiFixture::pumpEvents(100);
    auto* luck = dynamic_cast<rptBellCurveGraph*>(page->getReports()[1].report);
    ASSERT_TRUE(luck);
    EXPECT_EQ(u8(luck->getReportName()), "BellCurveGraph-");
    // Both reports have been opened by now, and still the luck control is the only one registered.
    ASSERT_EQ(page->getQueryControls().getCount(), 1);
    EXPECT_EQ(page->getQueryControls()[0], luck->getControl());
    std::vector<std::string> globals;
    for (const wxString& name : luck->getControl()->getGlobalFilters())
        globals.push_back(u8(name));
    EXPECT_EQ(globals, (std::vector<std::string>{"Cash", "Cash Quick"}));
}
