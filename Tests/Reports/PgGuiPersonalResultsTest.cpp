// The personal results graph over real imported hands: what the options panel turns into
// the graph's axes, series and temporary definitions; the panel's choices and its records
// of overlay and information-box statistics in the settings; the statistic dialog's grid;
// the report's zoom caption and hand click; the tournament graphs page.

#include <thread>

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "Core/Digests.h"
#include "Core/Buffer.h"
#include "Core/Settings/GuiOptions.h"
#include "Database/Connection.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Reports/cbiReportOptions.h"
#include "Gui/Reports/rptGraphPersonalResults.h"
#include "Gui/Reports/rptGraphPersonalResultsOptions.h"
#include "Gui/Reports/rptReportContainer.h"
#include "Gui/Reports/vnQueryGraph.h"
#include "Gui/Reports/vnQueryReportHands.h"
#include "Gui/Reports/wdStatConfig.h"
#include "Gui/Reports/wpCashGraphs.h"
#include "Gui/Reports/wpTourneyGraphs.h"
#include "Gui/WindowMain.h"
#include "ReportsFixture.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;
using PROptions = rptGraphPersonalResultsOptions;

namespace
{
// Number of the last test's settings group. The first SetUp raises it to 1 and reads
// GraphGameStats-Test1, the next GraphGameStats-Test2, so a SelXAxis written by one test does not
// reach the panel of another in the same run.
int s_group = 0;

// A copy of a graph axis in plain strings, so it can be compared with literals and stays valid
// after a later loadGraph has rebuilt the axes. The entries of stats and colours run in parallel:
// colours[i] is the line colour of stats[i].
struct AxisView
{
    std::string title;
    int format;
    double min;
    bool visible;
    std::vector<std::string> stats;
    std::vector<std::string> colours;
};

// Takes a snapshot in the graph's own order, so the index in the result is the graph's axis index.
// A test has to call it again after a further loadGraph to see the new axes.
std::vector<AxisView> axesOf(vnQueryGraph* graph)
{
    std::vector<AxisView> out;
    for (int a = 0; a < graph->getYAxisCount(); ++a)
    {
        const vnQueryGraph::yaxis_info& info = graph->getYAxisInfo(a);
        AxisView v{utf8(info.title), info.format, info.min, info.visible, {}, {}};
        // One loop reads both lists by the count of stats, which relies on the graph keeping a
        // colour beside each statistic.
        for (int s = 0; s < info.stats.getCount(); ++s)
        {
            v.stats.push_back(utf8(info.stats[s]));
            v.colours.push_back(utf8(info.colours[s].GetAsString(wxC2S_HTML_SYNTAX)));
        }
        out.push_back(v);
    }
    return out;
}

// Keeps order and duplicates, because the tests compare whole lists; an empty list gives an empty
// vector.
std::vector<std::string> names(const Array<wxString>& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.getCount(); ++i)
        out.push_back(utf8(list[i]));
    return out;
}

Array<wxString> arr(std::initializer_list<const char*> items)
{
    Array<wxString> out;
    for (const char* i : items)
        out.add(i);
    return out;
}

class PgGuiPersonalResults : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it is
        // checked here before this one goes on.
        if (IsSkipped() || HasFatalFailure())
            return;
        group = wxString::Format("GraphGameStats-Test%d", ++s_group);
    }
    void TearDown() override
    {
        // The dialog replacement is static and would outlive the test that set it, so it is reset
        // here before the base class tears down.
        PROptions::setDialog(nullptr);
        ReportsFixture::TearDown();
    }
    // A graph and an options panel of the section in the frame, the panel reading `group`.
    void make(const wxString& section)
    {
        graph = new vnQueryGraph(frame, -1, "GRP-PersonalResults-" + section, section, true);
        place(graph);
        // The panel reads its choices from the group while it is built. A test therefore writes
        // SelXAxis, SelBaseData and the Chk values before make(), and afterwards changes the
        // controls or the panel's lists directly.
        options = new PROptions(frame, group, section);
        place(options);
    }
    // Selects an entry as a user would. In wxWidgets SetSelection sends no event, so the handler
    // is called by hand; without that call the panel would not react to the new entry.
    void choose(vnComboBox* box, const wxString& entry)
    {
        box->SetSelection(box->FindString(entry));
        wxCommandEvent event(wxEVT_COMBOBOX, box->GetId());
        // A box other than the x axis box is taken for the winnings box, so the function serves
        // just these two.
        if (box == options->getXAxisChoice())
            options->cmbXAxis(event);
        else
            options->cmbWinningsIn(event);
    }
    // Drives the graph until its load ended with data (about ten seconds at most).
    static bool loadedWithData(vnQueryGraph* graph)
    {
        // isLoaded() alone is not enough, since it is also true for a control that has not started
        // a load. The two pending flags rule out a load still to come, and hasData() rules out one
        // that ended without rows.
        const auto done = [graph] {
            return !graph->isLoadPending() && !graph->isRetrievePending() && graph->isLoaded() && graph->hasData();
        };
        for (int i = 0; i < 2000 && !done(); ++i)
        {
            // Events come first because a deferred load starts from the control's paint. The pause
            // gives the server and the pool time, and the tick then moves the cycle on. With 5 ms
            // a round, 2000 rounds make the ten seconds.
            GuiFixture::pumpEvents(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            graph->refreshTick();
        }
        // Evaluated once more, so that running out of rounds returns false while success in the
        // last round still counts.
        return done();
    }

    wxString group;
    // The graph and the panel are child windows of the frame, which wxWidgets destroys together
    // with their parent, so this class keeps plain pointers and deletes neither.
    vnQueryGraph* graph = nullptr;
    PROptions* options = nullptr;
};
} // namespace

TEST_F(PgGuiPersonalResults, CashHandsInMyCurrencyGivesOneMoneyAxisAndTheHiddenIdAndDateAxes)
{
    // The statistic manager is shared by the tests of the process, and a graph with showdown lines
    // leaves this definition in it. Removing it first makes the later hasStat check speak for this
    // load alone.
    StatManager::inst()->remStat("Cash Player", "__gph__wsd");
    make("Cash");
    // With the overlays off no statistic axis comes between the money axis and the hidden ones, so
    // the count of three is exact.
    options->getOverlayStats()->SetValue(false);
    options->loadGraph(graph, true);
    const std::vector<AxisView> axes = axesOf(graph);
    ASSERT_EQ(axes.size(), 3u);
    // The expected title is asked from the currency manager, because it depends on the global
    // currency of the settings and not on the test.
    EXPECT_EQ(axes[0].title, utf8(CurrencyManager::getSymbol(CurrencyManager::m_inst.getGlobalCurrency())));
    EXPECT_EQ(axes[0].format, vnQueryGraph::yaxis_currency);
    EXPECT_EQ(axes[0].stats, (std::vector<std::string>{"My Currency Won"}));
    EXPECT_EQ(axes[0].colours, (std::vector<std::string>{"#00A000"}));
    EXPECT_EQ(axes[1].title, "_IdHand");
    EXPECT_EQ(axes[1].format, vnQueryGraph::yaxis_int);
    EXPECT_FALSE(axes[1].visible);
    EXPECT_EQ(axes[1].colours, (std::vector<std::string>{"#5BC3FF"}));
    EXPECT_EQ(axes[2].title, "Date");
    EXPECT_EQ(axes[2].format, vnQueryGraph::yaxis_text);
    EXPECT_EQ(axes[2].stats, (std::vector<std::string>{"Date"}));
    EXPECT_EQ(graph->getXAxis(), vnQueryGraph::xaxis_hands);
    EXPECT_FALSE(StatManager::inst()->hasStat("Cash Player", "__gph__wsd")) << "no temporary definitions";
    // The group had no stored choice, so the fallback of -1 would show if loadGraph had not
    // written the states back. Both are 0, the first entry of each box.
    EXPECT_EQ(GuiOptions::getInteger(group, "SelXAxis", -1), 0);
    EXPECT_EQ(GuiOptions::getInteger(group, "SelBaseData", -1), 0);
}

TEST_F(PgGuiPersonalResults, OverlaysOverHandsPlayedLoadOnePointPerHand)
{
    GuiOptions::setBoolean(group, "ChkShowStats", true);
    GuiOptions::setInteger(group, "SelXAxis", 0);
    make("Cash");
    // The overlay lists are set on the panel itself, past the stored record. The empty flag lists
    // are shorter than the statistics; a missing unique flag counts as false, which is why VPIP
    // and PFR share axis 1.
    options->overlayStats = arr({"VPIP", "PFR"});
    options->overlayUnits = arr({"0", "0"});
    options->overlayTrails = Array<bool>();
    options->overlaySums = Array<bool>();
    options->overlayUniqueAxes = Array<bool>();
    options->loadGraph(graph, true);
    ASSERT_TRUE(loadedWithData(graph)) << utf8(graph->getEmptyText());
    const std::vector<AxisView> axes = axesOf(graph);
    // A lower bound is enough here, because over hands played the hidden axes follow the overlay
    // axis.
    ASSERT_GE(axes.size(), 2u);
    EXPECT_EQ(axes[1].stats, (std::vector<std::string>{"VPIP", "PFR"}));
    SmartPointer<vnGraphCtrlData> data = graph->getData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->getDataPointSize(0), handsAndVpip(hero).first) << "one point per hand";
}

TEST_F(PgGuiPersonalResults, BuyInsDisableTheExtraLinesAndChipsEnableThemAgain)
{
    GuiOptions::setInteger(group, "SelXAxis", 3);
    // Entry 3 of the x axis is Tournaments and entry 3 of the winnings is Buy-Ins. The second
    // depends on the first: the winnings box has four entries over Tournaments but three over
    // Dates, so index 3 needs both settings.
    GuiOptions::setInteger(group, "SelBaseData", 3);
    GuiOptions::setBoolean(group, "ChkShowAllinEV", true);
    GuiOptions::setBoolean(group, "ChkShowSDNSD", true);
    make("Tournament");
    ASSERT_EQ(utf8(options->getWinningsChoice()->GetStringSelection()), "Buy-Ins");
    options->loadGraph(graph, true);
    std::vector<AxisView> axes = axesOf(graph);
    // Although both extra lines are checked in the settings, the number axis holds just the
    // winnings line, and the hidden date axis is the second one.
    ASSERT_EQ(axes.size(), 2u);
    EXPECT_EQ(axes[0].title, "#");
    EXPECT_EQ(axes[0].stats, (std::vector<std::string>{"Buy-Ins Won"}));
    EXPECT_EQ(axes[1].title, "Date");
    EXPECT_EQ(axes[1].stats, (std::vector<std::string>{"__gph__tourney_date"}));
    // The boxes are disabled and not unchecked. The difference matters because loadGraph writes
    // the checked states back, and the lines return as soon as the unit allows them.
    EXPECT_FALSE(options->getAllInEquity()->IsEnabled());
    EXPECT_FALSE(options->getShowdown()->IsEnabled());
    EXPECT_TRUE(GuiOptions::getBoolean(group, "ChkShowAllinEV", false)) << "the checked state is kept";
    EXPECT_TRUE(GuiOptions::getBoolean(group, "ChkShowSDNSD", false));

    // No combo box handler runs after this selection, so the enabled boxes below are the work of
    // loadGraph, which reads the controls afresh.
    options->getWinningsChoice()->SetSelection(0);
    options->loadGraph(graph, true);
    EXPECT_TRUE(options->getAllInEquity()->IsEnabled());
    EXPECT_TRUE(options->getShowdown()->IsEnabled());
    axes = axesOf(graph);
    ASSERT_GE(axes.size(), 1u);
    // The order is fixed: the winnings line, the equity line, then the lines with and without
    // showdown. Colours are handed out by position, so a changed order would also change how the
    // lines look.
    EXPECT_EQ(axes[0].stats,
              (std::vector<std::string>{"Chips Won", "_EquityAllIn", "__gph__wsd", "__gph__wosd"}));
}

TEST_F(PgGuiPersonalResults, ShowdownChipLinesOverDatesSumTheTournamentFields)
{
    GuiOptions::setInteger(group, "SelXAxis", 1);
    GuiOptions::setBoolean(group, "ChkShowSDNSD", true);
    make("Tournament");
    options->loadGraph(graph, true);
    // The expressions are asked after loadGraph because the panel registers these temporary
    // definitions while it builds the axes.
    StatManager* stats = StatManager::inst();
    EXPECT_EQ(utf8(stats->getColumnExpr("Tournament Player", "__gph__amt_won_wsd")),
              "sum(if[tourney_hand_player_statistics.flg_showdown, tourney_hand_player_statistics.amt_won, 0])");
    // The two expressions split the same field by the showdown flag, with 0 for the other case. A
    // hand won for 100 at showdown and one lost for 30 without give 100 and -30, so together the
    // lines make up the whole sum of 70.
    EXPECT_EQ(utf8(stats->getColumnExpr("Tournament Player", "__gph__amt_won_wosd")),
              "sum(if[tourney_hand_player_statistics.flg_showdown, 0, tourney_hand_player_statistics.amt_won])");
    EXPECT_TRUE(stats->hasStat("Tournament Player", "__gph__wsd"));
    const std::vector<AxisView> axes = axesOf(graph);
    ASSERT_EQ(axes.size(), 1u) << "dates have no hidden axes";
    EXPECT_EQ(axes[0].title, "#");
    EXPECT_EQ(axes[0].stats, (std::vector<std::string>{"Chips Won", "__gph__wsd", "__gph__wosd"}));
    // Green for the winnings, blue for the hands with showdown and red for those without. The
    // equity line is off here and leaves no gap in the list.
    EXPECT_EQ(axes[0].colours, (std::vector<std::string>{"#00A000", "#0000A0", "#A00000"}));
    EXPECT_EQ(graph->getXAxis(), vnQueryGraph::xaxis_dates);
}

TEST_F(PgGuiPersonalResults, OverlaysTakeTheirColoursInTurnAndTheirAxesByKind)
{
    GuiOptions::setBoolean(group, "ChkShowStats", true);
    GuiOptions::setInteger(group, "SelXAxis", 1);
    make("Cash");
    StatManager* stats = StatManager::inst();
    // Seven number statistics, one percentage, one currency, one on its own axis.
    Array<wxString> list = arr({"Hands", "Hands", "Hands", "Hands", "Hands", "Hands", "Hands"});
    // The seven entries above just give the list its length; here they get distinct names, so that
    // seven separate definitions exist and the colour sequence can run past its end.
    for (int i = 0; i < 7; ++i)
    {
        list[i] = wxString::Format("__test_overlay_%d", i);
        stats->addStat("Cash Player", list[i], "a count", "", list[i], "count(*)", "", "", 0, 0, 2);
    }
    // Same expression and empty format as the counts; what differs is the names and a description
    // starting with Percent. The currency statistic on the next line carries format_currency in
    // its format. These differences lead to the separate axes checked further down.
    stats->addStat("Cash Player", "__test_pct", "Percent of hands", "", "p", "count(*)", "", "", 0, 0, 2);
    stats->addStat("Cash Player", "__test_money", "money", "", "m", "count(*)", "format_currency[{1}]", "", 0, 0, 2);
    stats->addStat("Cash Player", "__test_own", "own", "", "o", "count(*)", "", "", 0, 0, 2);
    options->overlayStats = list;
    // Two units for seven statistics: one number, one text that is no number, and five missing
    // entries, which covers the three cases of the average window.
    options->overlayUnits = arr({"3", "x"});
    options->overlayTrails.release();
    options->overlaySums.release();
    options->overlayUniqueAxes.release();
    options->loadGraph(graph, true);
    std::vector<AxisView> axes = axesOf(graph);
    // The x axis is Dates, which adds no hidden axes, so the count is exact.
    ASSERT_EQ(axes.size(), 2u) << "the money axis and the number axis";
    EXPECT_EQ(axes[1].title, "#");
    // The overlay colours repeat after six: the statistic with index 6 takes colour 6 mod 6 = 0
    // and is drawn in #A000A0 like the first.
    EXPECT_EQ(axes[1].colours,
              (std::vector<std::string>{"#A000A0", "#646464", "#005050", "#500050", "#141414", "#00A0A0",
                                        "#A000A0"}));
    const vnQueryGraph::yaxis_info& numbers = graph->getYAxisInfo(1);
    // The windows run parallel to the statistics of the axis. The count is asserted first because
    // the next lines index into the list: "3" gives 3, "x" gives 0, and the missing third entry
    // gives 0.
    ASSERT_EQ(numbers.averageWindow.getCount(), 7);
    EXPECT_EQ(numbers.averageWindow[0], 3);
    EXPECT_EQ(numbers.averageWindow[1], 0) << "letters count as no average";
    EXPECT_EQ(numbers.averageWindow[2], 0) << "a short units list gives no average";

    options->overlayStats = arr({"__test_pct", "__test_money", "__test_own"});
    options->overlayUnits = arr({"0", "0", "0"});
    options->overlayTrails = Array<bool>();
    options->overlaySums = Array<bool>();
    // The flags follow the order of overlayStats, so just the third, __test_own, asks for an axis
    // of its own.
    Array<bool> unique;
    unique.add(false);
    unique.add(false);
    unique.add(true);
    options->overlayUniqueAxes = unique;
    // The second load replaces the axes of the first instead of adding to them; otherwise the
    // number axis would still be there and the count would be more than three.
    options->loadGraph(graph, true);
    axes = axesOf(graph);
    ASSERT_EQ(axes.size(), 3u);
    // The currency statistic joins the winnings on the money axis, since both are amounts. The
    // percentage opens an axis that starts at 0, and the statistic with its own axis gives that
    // axis its name as the title.
    EXPECT_EQ(axes[0].stats, (std::vector<std::string>{"My Currency Won", "__test_money"}));
    EXPECT_EQ(axes[1].title, "%");
    EXPECT_EQ(axes[1].min, 0);
    EXPECT_EQ(axes[1].stats, (std::vector<std::string>{"__test_pct"}));
    EXPECT_EQ(axes[2].title, "__test_own");
    EXPECT_EQ(axes[2].stats, (std::vector<std::string>{"__test_own"}));
}

TEST_F(PgGuiPersonalResults, TheInformationBoxGetsThePlayerEntryItNeeds)
{
    make("Cash");
    options->infoStats = arr({"Hands", "BB/100"});
    options->loadGraph(graph, true);
    // The list names no player, so the panel appends _Player at the end, giving three entries for
    // the two that were set.
    EXPECT_EQ(names(graph->getInfoStats()), (std::vector<std::string>{"Hands", "BB/100", "_Player"}));

    // Player stands both first and last. In the two loads that follow, the first entry stays as it
    // is, while the last one comes out as _Player or Player according to the Show Player box.
    options->infoStats = arr({"Player", "Hands", "Player"});
    options->getShowPlayer()->SetValue(false);
    options->loadGraph(graph, true);
    EXPECT_EQ(names(graph->getInfoStats()), (std::vector<std::string>{"Player", "Hands", "_Player"}));

    options->getShowPlayer()->SetValue(true);
    options->loadGraph(graph, true);
    EXPECT_EQ(names(graph->getInfoStats()), (std::vector<std::string>{"Player", "Hands", "Player"}));

    options->getInfoBox()->SetValue(false);
    options->loadGraph(graph, true);
    EXPECT_TRUE(graph->getInfoStats().getCount() == 0) << "no information box, no statistics";

    // Without reload only the title changes, and the states are still written.
    GuiOptions::setInteger(group, "SelXAxis", 9);
    // Counted before the call because loadGraph without reload must leave the axes alone.
    const int axesBefore = graph->getYAxisCount();
    options->loadGraph(graph, false);
    EXPECT_EQ(graph->getYAxisCount(), axesBefore);
    // The 9 put into the settings is overwritten with 0, the real selection of the box. This shows
    // that the write takes its value from the control and happens without a reload too.
    EXPECT_EQ(GuiOptions::getInteger(group, "SelXAxis", -1), 0);
    // The fallback is true, so a false result can come just from the stored state of the box that
    // was switched off above.
    EXPECT_FALSE(GuiOptions::getBoolean(group, "ChkInfoBox", true));
}

TEST_F(PgGuiPersonalResults, TheCashPanelOffersFourAxesAndTwoUnitsWithoutNetAdjusted)
{
    make("Cash");
    std::vector<std::string> x, w;
    // GetCount() of a wxWidgets item container is unsigned, hence the unsigned index.
    for (unsigned i = 0; i < options->getXAxisChoice()->GetCount(); ++i)
        x.push_back(utf8(options->getXAxisChoice()->GetString(i)));
    for (unsigned i = 0; i < options->getWinningsChoice()->GetCount(); ++i)
        w.push_back(utf8(options->getWinningsChoice()->GetString(i)));
    EXPECT_EQ(x, (std::vector<std::string>{"Hands Played", "Dates", "Months", "Sessions"}));
    EXPECT_EQ(w, (std::vector<std::string>{"My Currency", "BB"}));
    // The cash panel has no such check box, so code that works on the panel must test the pointer
    // before using it.
    EXPECT_EQ(options->getNetAdjusted(), nullptr);
    // This call writes the states of the controls. The key of the absent box must not appear,
    // which the fallback text on the next line would reveal.
    options->loadGraph(graph, false);
    EXPECT_EQ(GuiOptions::getString(group, "ChkNetAdjusted", "untouched"), "untouched");
}

TEST_F(PgGuiPersonalResults, BuyInsOverDatesWarnOnceAndBecomePrizes)
{
    GuiOptions::setInteger(group, "SelXAxis", 3);
    GuiOptions::setInteger(group, "SelBaseData", 3);
    make("Tournament");
    int signals = 0;
    bool lastUnzoom = false;
    // The signal carries two flags, unzoom and reload. The counter holds pointers to the locals
    // above and is declared before the slot, so it is still there for as long as the slot exists.
    struct Counter
    {
        int* count;
        bool* unzoom;
        void on(bool u, bool) { ++*count, *unzoom = u; }
    } counter{&signals, &lastUnzoom};
    Slot slot = options->sigChanged.connect(
        new SlotT_MemFunc<Counter, bool, bool>(&options->sigChanged, &counter, &Counter::on));
    // Drops the message boxes recorded so far, so that the counts below belong to the two choices
    // alone.
    boxes.clear();
    choose(options->getXAxisChoice(), "Dates");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].substr(0, std::string("Configuration Warning").size()), "Configuration Warning");
    // Buy-Ins is not offered over Dates, so the panel moves the winnings to Prizes and shortens
    // the list to three entries.
    EXPECT_EQ(utf8(options->getWinningsChoice()->GetStringSelection()), "Prizes");
    EXPECT_EQ(options->getWinningsChoice()->GetCount(), 3u);
    // The one choice changes two boxes, yet listeners hear of it once, so the graph is not loaded
    // twice.
    EXPECT_EQ(signals, 1);
    EXPECT_TRUE(lastUnzoom);
    choose(options->getXAxisChoice(), "Tournaments");
    EXPECT_EQ(boxes.size(), 1u) << "no second warning";
    EXPECT_EQ(options->getWinningsChoice()->GetCount(), 4u);
}

// An overlay record is stored under the x axis and the unit, an information-box record under the x
// axis alone. The test writes the records first, then sets the two boxes, then calls
// readAllStats(), which looks the records up by what the boxes show.
TEST_F(PgGuiPersonalResults, StatisticRecordsAreKeptPerAxisAndUnit)
{
    make("Tournament");
    // An empty information-box record gives the defaults; an empty overlay record of
    // five lines gives empty lists.
    GuiOptions::setString(group, "ShownInfoBoxStats_Tournaments", PROptions::encodeInfoRecord(Array<wxString>()));
    GuiOptions::setString(group, "ShownSessionStats_Tournaments_Chips",
                          PROptions::encodeOverlayRecord(Array<wxString>(), Array<bool>(), Array<bool>(),
                                                       Array<wxString>(), Array<bool>()));
    // Five lines without an entry leave just their five line ends. Such a record is not the same
    // as a missing one.
    EXPECT_EQ(utf8(vnxBase64Decode(GuiOptions::getString(group, "ShownSessionStats_Tournaments_Chips", ""))
                       .toString()),
              "\n\n\n\n\n");
    options->getXAxisChoice()->SetSelection(3);
    options->getWinningsChoice()->SetSelection(0);
    options->readAllStats();
    // The two empty records are read differently: an empty information box falls back to the
    // defaults, while empty overlays stay empty because a graph without overlays is a valid
    // choice.
    EXPECT_EQ(names(options->infoStats), names(options->defaultInfoStats));
    EXPECT_EQ(options->overlayStats.getCount(), 0);

    // A four-line record (names, sums, units, trails) has no unique axes.
    GuiOptions::setString(group, "ShownSessionStats_Hands Played_Chips",
                          vnxBase64Encode(Buffer(wxString("VPIP\tPFR\t\nT\tF\t\n5\t0\t\nF\tT\t\n"))));
    // A five-line record holds the unique axes in its second line, between the names and the sums.
    // Here that line is F while both other flag lines are T, so reading the lines in the wrong
    // order would make the unique flag below true.
    GuiOptions::setString(group, "ShownSessionStats_Hands Played_BB",
                          vnxBase64Encode(Buffer(wxString("WTSD\t\nF\t\nT\t\n7\t\nT\t\n"))));
    // The key has no unit in it, which is why the same two statistics are expected again after the
    // change to BB.
    GuiOptions::setString(group, "ShownInfoBoxStats_Hands Played", vnxBase64Encode(Buffer(wxString("Hands\tROI\t"))));
    options->getXAxisChoice()->SetSelection(0);
    options->getWinningsChoice()->SetSelection(0);
    options->readAllStats();
    EXPECT_EQ(names(options->overlayStats), (std::vector<std::string>{"VPIP", "PFR"}));
    EXPECT_EQ(names(options->overlayUnits), (std::vector<std::string>{"5", "0"}));
    ASSERT_EQ(options->overlaySums.getCount(), 2);
    // The second line, T and F, gives the sums of VPIP and PFR. The fourth, F and T, gives the
    // trails, so the trail flag of PFR is the one that is set.
    EXPECT_TRUE(options->overlaySums[0]);
    EXPECT_FALSE(options->overlaySums[1]);
    EXPECT_TRUE(options->overlayTrails[1]);
    // The list for the missing line is filled with false up to the number of names, so it can be
    // indexed by statistic like the others.
    ASSERT_EQ(options->overlayUniqueAxes.getCount(), 2);
    EXPECT_FALSE(options->overlayUniqueAxes[0] || options->overlayUniqueAxes[1]);
    EXPECT_EQ(names(options->infoStats), (std::vector<std::string>{"Hands", "ROI"}));

    options->getWinningsChoice()->SetSelection(1);
    options->readAllStats();
    EXPECT_EQ(names(options->overlayStats), (std::vector<std::string>{"WTSD"})) << "BB has its own record";
    ASSERT_EQ(options->overlayUniqueAxes.getCount(), 1);
    EXPECT_FALSE(options->overlayUniqueAxes[0]);
    EXPECT_EQ(names(options->infoStats), (std::vector<std::string>{"Hands", "ROI"})) << "shared by the units";

    // The dialog's columns become the stored record; a cancel changes nothing.
    PROptions::setDialog([](const PROptions::DialogRequest& request, Array<Array<wxString>>& columns) {
        // The panel's section is Tournament, but the dialog is asked for the statistics section,
        // which has Player added.
        EXPECT_EQ(utf8(request.section), "Tournament Player");
        // The columns come in the order of the record's lines: name, unique axis, sum, units,
        // trail. The last cell is empty, and the record stores it as F.
        columns.add(arr({"VPIP"}));
        columns.add(arr({wdStatConfig::kOn}));
        columns.add(arr({wdStatConfig::kOff}));
        columns.add(arr({"4"}));
        columns.add(arr({""}));
        return static_cast<int>(wxID_OK);
    });
    options->configureStats();
    EXPECT_EQ(utf8(vnxBase64Decode(GuiOptions::getString(group, "ShownSessionStats_Hands Played_BB", "")).toString()),
              "VPIP\t\nT\t\nF\t\n4\t\nF\t\n");
    // The replacement answers with cancel and adds no columns, so the panel has to look at the
    // result before it uses them.
    PROptions::setDialog([](const PROptions::DialogRequest&, Array<Array<wxString>>&) { return static_cast<int>(wxID_CANCEL); });
    options->configureInfo();
    EXPECT_EQ(names(options->infoStats), (std::vector<std::string>{"Hands", "ROI"}));
}

TEST_F(PgGuiPersonalResults, ShowPlayerNameChangesOnlyTheTitle)
{
    // The title is built from the current state of the controls when it is asked for, so the test
    // needs no load between its changes.
    make("Tournament");
    options->getXAxisChoice()->SetSelection(3);
    options->getWinningsChoice()->SetSelection(0);
    options->getShowPlayer()->SetValue(false);
    EXPECT_EQ(utf8(options->getTitle()), "Chips Won over Tournaments Played");
    options->getShowPlayer()->SetValue(true);
    const std::string title = utf8(options->getTitle());
    EXPECT_NE(title.find("Chips Won over Tournaments Played for"), std::string::npos);
    EXPECT_NE(title.find(utf8(hero) + "<*/*>"), std::string::npos);
    int reloads = 0, signals = 0;
    struct Counter
    {
        int* signals;
        int* reloads;
        // Adding the flag counts the signals that ask for a reload, apart from the signals as a
        // whole.
        void on(bool, bool reload) { ++*signals, *reloads += reload; }
    } counter{&signals, &reloads};
    Slot slot = options->sigChanged.connect(
        new SlotT_MemFunc<Counter, bool, bool>(&options->sigChanged, &counter, &Counter::on));
    wxCommandEvent event(wxEVT_CHECKBOX, options->getShowPlayer()->GetId());
    // The handler is called directly because SetValue sends no event. It must signal, so that the
    // title is renewed, but with the reload flag false, as the data stays the same.
    options->chkNoReload(event);
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(reloads, 0);
}

TEST_F(PgGuiPersonalResults, TheDialogKeepsEightDistinctStatisticsAndTheirCells)
{
    // The lists are empty, so the grid starts without rows and the eight places are filled by the
    // test.
    wdStatConfig dialog(frame, "Cash Player", wdStatConfig::info_stat_graph, Array<wxString>(), Array<wxString>(),
                        "Dates", "My Currency", Array<wxString>(), Array<bool>(), Array<bool>(), Array<bool>());
    EXPECT_FALSE(dialog.hasDefaultsButton());
    for (int i = 0; i < 8; ++i)
        dialog.statSelected(nullptr, "Cash Player", wxString::Format("S%d", i));
    dialog.statSelected(nullptr, "Cash Player", "S3");
    vnReportCtrl* grid = dialog.getGrid();
    ASSERT_EQ(grid->getRowCount(), 8) << "a duplicate is refused";
    std::vector<int> ids;
    for (int r = 0; r < 3; ++r)
        ids.push_back(grid->getRowID(r));
    // Row ids start at 1 and are not row indexes: row 0 has id 1.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    boxes.clear();
    dialog.statSelected(nullptr, "Cash Player", "S8");
    EXPECT_EQ(grid->getRowCount(), 8);
    ASSERT_EQ(boxes.size(), 1u);
    // The record begins with the caption; 13 is the length of "Maximum Stats".
    EXPECT_EQ(boxes[0].substr(0, 13), "Maximum Stats");
    dialog.removeRowAt(0);
    dialog.statSelected(nullptr, "Cash Player", "S8");
    EXPECT_EQ(grid->getRowCount(), 8) << "removing the first row frees a place";
    // With S0 removed, S1 to S7 move up to rows 0 to 6, and S8 takes row 7.
    EXPECT_EQ(utf8(grid->getDataIndex(7, 0)), "S8");

    // Units: 5 stored as typed, letters as 0, minus three stored but no average.
    grid->setActiveRow(7);
    dialog.getEnableBox()->SetValue(true);
    // Enters a text and lets the events run before it reads the units cell, column 3 of the active
    // row 7, so the cell is read after the dialog has handled the input.
    const auto typed = [&](const char* text) {
        dialog.setUnitsText(text);
        GuiFixture::pumpEvents(5);
        return utf8(grid->getDataIndex(7, 3));
    };
    EXPECT_EQ(typed("5"), "5");
    EXPECT_EQ(typed("ab"), "0");
    EXPECT_EQ(typed("-3"), "-3");
    // The cell keeps "-3", but the dialog's getter turns a negative number into 0, meaning no
    // average.
    EXPECT_EQ(dialog.getMA(), 0);
    grid->setActiveRow(0);
    dialog.lstChange(7);
    // The box follows the row that is now active. Row 0 holds S1, which was given no average, so
    // the tick set for row 7 must not stay.
    EXPECT_FALSE(dialog.getEnableBox()->GetValue());

    // A move keeps every cell in its column, empty ones included.
    grid->setDataIndex(6, 1, "");
    // Column 1 is empty and column 2 is on. If a move dropped empty cells, the on value would
    // slide into column 1, which the checks below would catch.
    grid->setDataIndex(6, 2, wdStatConfig::kOn);
    const std::string moved = utf8(grid->getDataIndex(6, 0));
    grid->setActiveRow(6);
    dialog.moveActive(true);
    EXPECT_EQ(utf8(grid->getDataIndex(5, 0)), moved);
    EXPECT_EQ(utf8(grid->getDataIndex(5, 1)), "");
    EXPECT_EQ(utf8(grid->getDataIndex(5, 2)), wdStatConfig::kOn);
    // The active row goes up from 6 to 5 with its statistic, so a second move would carry the same
    // one on.
    EXPECT_EQ(grid->getActiveRow(), 5);
}

TEST_F(PgGuiPersonalResults, TheInformationBoxDialogHasNoLimitAndOffersDefaults)
{
    // The first list, the current statistics, is empty, and the second holds the defaults, so the
    // dialog fills its grid from the second.
    wdStatConfig dialog(frame, "Tournament Player", wdStatConfig::info_stat_info_box, Array<wxString>(),
                        arr({"Player", "ROI"}), "Dates", "Chips", Array<wxString>(), Array<bool>(), Array<bool>(),
                        Array<bool>());
    EXPECT_TRUE(dialog.hasDefaultsButton());
    EXPECT_EQ(dialog.getEnableBox(), nullptr);
    EXPECT_EQ(names(dialog.getStats(0)), (std::vector<std::string>{"Player", "ROI"})) << "starts with the defaults";
    for (int i = 0; i < 10; ++i)
        dialog.statSelected(nullptr, "Tournament Player", wxString::Format("S%d", i));
    // Two defaults and ten additions make 12 rows, past the limit of eight that holds for the
    // graph's overlays.
    EXPECT_EQ(dialog.getGrid()->getRowCount(), 12);
    dialog.useDefaults();
    // useDefaults() replaces the rows; the ten added statistics are gone.
    EXPECT_EQ(names(dialog.getStats(0)), (std::vector<std::string>{"Player", "ROI"}));
}

TEST_F(PgGuiPersonalResults, TheReportKeepsTheZoomCaptionAndOpensOneReplayerPerClick)
{
    auto* report = new rptGraphPersonalResults(frame, -1, "Cash");
    // The graph exists after this call, so it has to come before getGraph() is used below.
    report->createReports();
    place(report);
    auto* item = new cbiReportOptions(frame);
    report->createOptionsControl(item);
    vnGraphCtrl* chart = report->getGraph()->getGraph();
    ASSERT_NE(chart, nullptr);

    vnGraphCtrl::zoom_info zoom;
    zoom.indexBegin = 3;
    zoom.indexEnd = 9;
    zoom.dateBegin = wxDateTime(7, wxDateTime::Mar, 2024, 12, 0, 0);
    zoom.dateEnd = wxDateTime(8, wxDateTime::Mar, 2024, 18, 30, 0);
    report->graphZoomHands(zoom);
    const std::string caption = utf8(chart->getLowerMarginText());
    // The zoom times are read as UTC and shown in local time: with a local zone one hour ahead of
    // UTC, 12:00 appears as 13:00. The expectation does the same conversion, so it holds in other
    // time zones too.
    const wxString start = zoom.dateBegin.FromTimezone(wxDateTime::UTC).Format("%c", wxDateTime::Local);
    // Searching backwards from position 0 can match at the start alone, which makes this a test of
    // the beginning.
    EXPECT_EQ(caption.rfind("Graph Zoom Filter " + utf8(start) + " - ", 0), 0u) << caption;
    EXPECT_EQ(caption.substr(caption.size() - 2), "  ") << "two blanks before the link";
    EXPECT_EQ(utf8(chart->getLinkText()), "Unzoom");
    // A default wxDateTime is invalid. The range still has valid indexes, so this does not count
    // as an unzoom.
    zoom.dateEnd = wxDateTime();
    report->graphZoomHands(zoom);
    EXPECT_EQ(utf8(chart->getLowerMarginText()), caption) << "an invalid time keeps the caption";
    // Indexes of -1 mean that no range is zoomed, and the caption is emptied.
    zoom.indexBegin = zoom.indexEnd = -1;
    report->graphZoomHands(zoom);
    EXPECT_EQ(utf8(chart->getLowerMarginText()), "");
    report->graphZoomHands(zoom);
    // Puts a text on the chart behind the report's back. The refresh has to clear it, since the
    // last zoom the report received was an unzoom.
    chart->setLowerMarginText("stale");
    report->processRefresh();
    EXPECT_EQ(utf8(chart->getLowerMarginText()), "") << "a refresh after an unzoom clears the caption";

    // A click looks the hand up in the cash hand summary and opens one replayer.
    std::vector<std::string> opened;
    // The hooks are static. A copy is changed in the replayer alone and installed, and the saved
    // ones are put back before the test ends, because the replacement refers to the local list of
    // opened hands.
    vnQueryReportHands::Hooks hooks = vnQueryReportHands::hooks();
    vnQueryReportHands::Hooks counting = hooks;
    counting.replayer = [&opened](const vnHandSelection& hands, bool tourney, const Array<wxString>&) {
        opened.push_back((tourney ? "T " : "C ") + (hands.size() ? utf8(hands.handNumbers[0]) : std::string()));
    };
    vnQueryReportHands::setHooks(counting);
    // The smallest id is taken from the database, so the click names a hand that exists whatever
    // was imported.
    const int id = std::atoi(scalar("SELECT min(id_hand) FROM cash_hand_summary").c_str());
    const std::string number = scalar("SELECT hand_no FROM cash_hand_summary WHERE id_hand = " + std::to_string(id));
    vnGraphCtrl::click_info click;
    click.id = id;
    report->graphClick(click);
    // An id of -1 stands for a click on no hand. It must not open a replayer, so the list below
    // still has one entry.
    click.id = -1;
    report->graphClick(click);
    vnQueryReportHands::setHooks(hooks);
    EXPECT_EQ(opened, (std::vector<std::string>{"C " + number}));
}

TEST_F(PgGuiPersonalResults, TheGraphsPagesListPersonalResultsFirstAndTheTournamentPageItsReports)
{
    // Both installs replace this shared factory. It is saved first and put back once the pages are
    // made, ahead of the first assertion that could leave the test.
    auto previous = WindowMain::services().createPage;
    CashGraphsPage::install();
    TourneyGraphsPage::install();
    auto* bar = place(new vnButtonBar(frame, wxID_ANY, "BBAR-Test", true, wxEXPAND, 0, false, false));
    // Written before the page is created, so that the page opens with this report and its
    // container can be found in the list below.
    GuiOptions::setString("WP-Tourney-Graphs", "ActiveReport", "Global Game Statistics");
    WindowPage* made = WindowMain::services().createPage("wpTourneyGraphs", bar);
    WindowPage* cash = WindowMain::services().createPage("wpCashGraphs", bar);
    WindowMain::services().createPage = previous;
    auto* page = dynamic_cast<wpTourneyGraphs*>(made);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(dynamic_cast<wpCashGraphs*>(cash), nullptr);
    // The page has to be added to the bar, created and selected, in this order, before the bar is
    // shown and the events are pumped. The cash page takes no part in this and is destroyed by
    // hand at the end.
    bar->addPage("Graphs", made, false);
    made->create();
    bar->selectPage(made);
    bar->show();
    GuiFixture::pumpEvents(100);

    std::vector<std::string> entries;
    rptReportContainer* container = nullptr;
    for (const wpReportPage::report_entry_t& e : page->getReports())
    {
        entries.push_back(utf8(e.name));
        if (e.name == "Global Game Statistics")
            container = dynamic_cast<rptReportContainer*>(e.report);
    }
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(), "Personal Results");
    // The name is one letter short: the page must not make a report for a name that does not match
    // exactly.
    EXPECT_EQ(page->onDemandReport(page, "Personal Result"), nullptr);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getReportName(), "ReportContainer-RPT-TourneyGlobalGameStatsGraph");
    ASSERT_EQ(container->containedReports.getCount(), 6);
    for (int i = 0; i < 6; ++i)
    {
        auto* report = dynamic_cast<rptGraphGameStatsBase*>(container->containedReports[i]);
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(utf8(report->getGameKind()), "Tournament");
    }
    cash->Destroy();
}

TEST_F(PgGuiPersonalResults, ThePageOpensPersonalResultsWithTheHerosRunningTotal)
{
    auto previous = WindowMain::services().createPage;
    CashGraphsPage::install();
    auto* bar = place(new vnButtonBar(frame, wxID_ANY, "BBAR-Test", true, wxEXPAND, 0, false, false));
    GuiOptions::setString("WP-Cash-Graphs", "ActiveReport", "Personal Results");
    // The page builds its own panel, which reads the fixed group GraphGameStats-Cash and not the
    // group of the fixture. Both choices are therefore set to 0, so that no value from elsewhere
    // changes the axis or the unit.
    GuiOptions::setInteger("GraphGameStats-Cash", "SelXAxis", 0);
    GuiOptions::setInteger("GraphGameStats-Cash", "SelBaseData", 0);
    WindowPage* made = WindowMain::services().createPage("wpCashGraphs", bar);
    WindowMain::services().createPage = previous;
    auto* page = dynamic_cast<wpCashGraphs*>(made);
    ASSERT_NE(page, nullptr);
    bar->addPage("Graphs", made, false);
    made->create();
    bar->selectPage(made);
    bar->show();
    GuiFixture::pumpEvents(100);
    rptGraphPersonalResults* report = nullptr;
    for (const wpReportPage::report_entry_t& e : page->getReports())
        if (e.name == "Personal Results")
            report = dynamic_cast<rptGraphPersonalResults*>(e.report);
    ASSERT_NE(report, nullptr);
    vnQueryGraph* graph = report->getGraph();
    // Selecting and showing the page was enough to request the load; the test just drives it to
    // its end.
    ASSERT_TRUE(loadedWithData(graph)) << utf8(graph->getEmptyText());
    SmartPointer<vnGraphCtrlData> data = graph->getData();
    ASSERT_TRUE(data);
    const int points = data->getDataPointSize(0);
    // Just the number of hands is compared; the cast to void keeps the compiler quiet about the
    // second name.
    const auto [hands, vpip] = handsAndVpip(hero);
    (void)vpip;
    EXPECT_EQ(points, hands) << "one point per hand";
}
