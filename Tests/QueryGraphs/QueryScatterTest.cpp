// The query scatter graph over real imported hands: its temporary definition, the bands of
// the colour statistic, the points of the players with the active player highlighted, the
// global filters it leaves out, and a picture of the drawn graph.

#include <cmath>
#include <limits>

#include <wx/filename.h>

#include "../Reports/ReportsFixture.h"
#include "Gui/Controls/Charts/vnScatterGraph.h"
#include "Gui/Reports/vnQueryScatterGraph.h"

using namespace ReportsTest;

namespace
{
// Keeps the order of the list, which matters because a band is found by its position and the first
// match wins.
Array<vnPairDouble> bands(std::initializer_list<std::pair<double, double>> list)
{
    Array<vnPairDouble> out;
    for (const auto& [low, high] : list)
        out.add(vnPairDouble{low, high});
    return out;
}
}

TEST(QueryScatterBands, AValueGoesToTheFirstBandHoldingIt)
{
    const Array<vnPairDouble> three = bands({{-100, 0}, {0, 5}, {5, 100}});
    struct Case
    {
        double value;
        int band;
    };
    for (const Case& c : {Case{-3, 0}, Case{0, 0}, Case{0.5, 1}, Case{5, 1}, Case{5.01, 2}, Case{100, 2},
                          Case{-200, 0}, Case{101, 0}, Case{std::numeric_limits<double>::quiet_NaN(), 0}})
        EXPECT_EQ(c.band, vnQueryScatterGraph::bandOf(c.value, three)) << c.value;
    // With no bands at all the answer is still 0, so a caller can't tell "no band" from "first
    // band" by the result.
    EXPECT_EQ(0, vnQueryScatterGraph::bandOf(3, Array<vnPairDouble>()));
}

// Known tags are stripped from the front, while an unknown one such as {x} stays part of the name.
// A text with two leading numbers and bars carries the site in the second: "3|100|joe|x" gives
// site 100 and the label "joe|x", later bars included. If the first field is no number, the whole
// text is the name and the site is -1.
TEST(QueryScatterBands, PlayerLabels)
{
    EXPECT_EQ("Hero", vnQueryScatterGraph::playerLabel("{IMG:site_2}{IGNORE}Hero"));
    EXPECT_EQ("{x}Hero", vnQueryScatterGraph::playerLabel("{IGNORE}{x}Hero"));
    EXPECT_EQ("Hero", vnQueryScatterGraph::playerLabel("Hero"));
    EXPECT_EQ("Hero", vnQueryScatterGraph::playerLabel("{CLR:FF0000}Hero"));
    EXPECT_EQ("", vnQueryScatterGraph::playerLabel(""));
    EXPECT_EQ("joe|x", vnQueryScatterGraph::playerLabel("3|100|joe|x"));
    EXPECT_EQ(100, vnQueryScatterGraph::playerSite("3|100|joe|x"));
    EXPECT_EQ(-1, vnQueryScatterGraph::playerSite("Hero"));
    EXPECT_EQ(-1, vnQueryScatterGraph::playerSite("a|100|Hero"));
    EXPECT_EQ("a|100|Hero", vnQueryScatterGraph::playerLabel("a|100|Hero"));
}

namespace
{
class PgGuiQueryScatter : public ReportsFixture
{
protected:
    vnQueryScatterGraph* make()
    {
        auto* graph = place(new vnQueryScatterGraph(frame, wxID_ANY, "ScatterGraph", "Cash"));
        graph->SetSize(wxSize(800, 550));
        return graph;
    }
    // The definition has to be created before load, since it carries the statistics and the hand
    // minimum set on the graph. Events are pumped until isLoaded reports the result.
    void loadGraph(vnQueryScatterGraph* graph)
    {
        graph->createQuery();
        wxString error;
        EXPECT_TRUE(graph->load(Array<wxString>(), error, true, false)) << utf8(error);
        GuiFixture::pumpUntil([graph] { return graph->isLoaded(); }, 10000);
        GuiFixture::pumpEvents(50);
    }
};
} // namespace

TEST_F(PgGuiQueryScatter, DefinitionOfTheChosenStatistics)
{
    vnQueryScatterGraph* graph = make();
    vnQueryScatterGraph* other = make();
    // Two graphs with the same name and game still get different definitions, so one can't
    // overwrite the report of the other.
    EXPECT_NE(graph->getDefinitionName(), other->getDefinitionName());
    graph->setXAxisStat("VPIP");
    graph->setYAxisStat("PFR");
    graph->createQuery();
    StatManager& stats = *StatManager::inst();
    const wxString name = graph->getDefinitionName();
    Array<wxString> filters = stats.getReportFilters("Cash Player", name);
    // Without a call to setMinHands the minimum is 100 hands.
    ASSERT_EQ(1, filters.getCount());
    EXPECT_EQ("(cnt_hands >= 100)", utf8(filters[0]));
    Array<wxString> listed = stats.getReportStats("Cash Player", name, false, false);
    ASSERT_EQ(4, listed.getCount());
    EXPECT_EQ("Player", listed[0]);
    EXPECT_EQ("Site", listed[1]);
    EXPECT_EQ("VPIP", listed[2]);
    EXPECT_EQ("PFR", listed[3]);
    EXPECT_FALSE(stats.getReportActivePlayer("Cash Player", name));

    // A minimum of 0 still writes a condition. Creating the query again replaces the definition:
    // there is one filter as before, and the colour statistic comes as a fifth column after
    // Player, Site and the two axes.
    graph->setMinHands(0);
    graph->setColorStat("BB/100", bands({{-1000, 0}, {0, 1000}}), Array<wxColour>(), Array<wxString>());
    graph->createQuery();
    filters = stats.getReportFilters("Cash Player", name);
    ASSERT_EQ(1, filters.getCount());
    EXPECT_EQ("(cnt_hands >= 0)", utf8(filters[0]));
    EXPECT_EQ(5, stats.getReportStats("Cash Player", name, false, false).getCount());
}

TEST_F(PgGuiQueryScatter, PlayersArePointsAndTheActivePlayerIsHighlighted)
{
    vnQueryScatterGraph* graph = make();
    graph->setTitle("Global Player Statistics Scatter Graph");
    graph->setXAxisStat("VPIP");
    graph->setYAxisStat("PFR");
    // With the default minimum, players of fewer than 100 hands would be missing and the count of
    // points could not match the distinct players in the table.
    graph->setMinHands(0);
    loadGraph(graph);
    std::shared_ptr<vnScatterGraphData> data = graph->getGraphData();
    ASSERT_TRUE(data) << utf8(graph->getEmptyText());
    const int players = std::atoi(scalar("SELECT count(DISTINCT id_player) FROM cash_hand_player_statistics").c_str());
    EXPECT_EQ(players, data->getCount());
    int highlighted = 0;
    for (int i = 0; i < data->getCount(); ++i)
    {
        const vnScatterGraphData::scatter_point& point = data->getPoint(i);
        EXPECT_EQ(0, point.band) << "no colour statistic";
        EXPECT_FALSE(point.label.empty()) << i;
        // A leading tab in the label marks the highlighted point.
        if (point.label.StartsWith("\t"))
        {
            ++highlighted;
            EXPECT_EQ("\t" + utf8(hero) + " (Active Player)", utf8(point.label));
            const auto [hands, vpip] = handsAndVpip(hero);
            // The statistic leaves out the hands without a choice (walks): close, not equal.
            EXPECT_NEAR(100.0 * vpip / hands, point.x, 1.0);
        }
        else
            EXPECT_FALSE(point.label.Contains("(Active Player)")) << utf8(point.label);
    }
    EXPECT_EQ(1, highlighted);

    // With a colour statistic the points fall into its bands.
    graph->setXAxisStat("Hands");
    Array<wxColour> colours;
    colours.add(wxColour(0, 90, 200));
    colours.add(wxColour(200, 40, 0));
    Array<wxString> names;
    names.add("Tight");
    names.add("Loose");
    // The bands meet at 20, and a value of exactly 20 belongs to the first one; the check on the
    // active player's band below uses <= 20 for that reason.
    graph->setColorStat("VPIP", bands({{0, 20}, {20, 100}}), colours, names);
    loadGraph(graph);
    data = graph->getGraphData();
    ASSERT_TRUE(data);
    int banded = 0;
    for (int i = 0; i < data->getCount(); ++i)
    {
        const vnScatterGraphData::scatter_point& point = data->getPoint(i);
        if (point.label.StartsWith("\t"))
        {
            const auto [hands, vpip] = handsAndVpip(hero);
            // Hands is a plain count, so it must agree almost exactly, unlike the percentage
            // checked above with a tolerance of 1.
            EXPECT_NEAR(hands, point.x, 1e-6);
            EXPECT_EQ(100.0 * vpip / hands <= 20 ? 0 : 1, point.band);
        }
        // Bands are 0 or 1 here, so the sum is the number of points in the second band. It has to
        // be above zero because band 0 is also the fallback and would prove nothing.
        banded += point.band;
    }
    EXPECT_GT(banded, 0);

    // The picture is written only if the environment variable names a folder; otherwise the test
    // ends without drawing a file.
    const std::string keep = TestSupport::env("VN_TEST_SHOTS");
    if (!keep.empty())
    {
        wxFileName::Mkdir(wxString::FromUTF8(keep), 0700, wxPATH_MKDIR_FULL);
        wxString error;
        EXPECT_TRUE(graph->getChart()->exportGraph(wxString::FromUTF8(keep) + "/scatter-graph.png", error))
            << utf8(error);
    }
}

TEST_F(PgGuiQueryScatter, TheGameTypesGlobalFilterIsLeftOut)
{
    vnQueryScatterGraph* graph = make();
    Filter global;
    global.appendFilter("Hold'em", Array<wxString>(), "Hold'em");
    // The global filter is static state kept per game type and outlives this test, so it is reset
    // at the end. The checks in between are EXPECT, which lets a failure still reach that reset.
    Filter::setGlobalFilter("Cash", global);
    Filter combined;
    combined.appendFilter("Hold'em", Array<wxString>(), "Hold'em");
    combined.appendFilter("Six Handed", Array<wxString>(), "Six Handed");
    const Filter adjusted = graph->adjustFilters(combined, false);
    EXPECT_FALSE(adjusted.hasFilter("Hold'em"));
    EXPECT_TRUE(adjusted.hasFilter("Six Handed"));
    Filter::setGlobalFilter("Cash", Filter());
}
