// The starting-hands heat map over real imported hands: its labels, its temporary report
// definition, value and range mode, the drill-down condition, the texts of a cell, a
// statistic the catalogue lacks, and a picture of the loaded map.

#include <cmath>

#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "../Reports/ReportsFixture.h"
#include "Database/LogCapture.h"
#include "Gui/Controls/Charts/vnHeatMap.h"
#include "Gui/Reports/vnQueryHeatMapHoldemHands.h"

using namespace ReportsTest;

namespace
{
// Tests the starting-hands heat map on two levels: its static text helpers on plain values, and
// whole maps placed in a test frame, loaded from the database and compared with counts taken by
// separate SQL. The fixture's loaded() sets the statistic, builds the query, loads it and pumps
// events until the population is in, while this recorder gathers the cells the map signals. The
// tests then walk the 13 by 13 grid and look up each cell's label in the SQL counts. The recorder
// is shared through the fixture, so its slots are cut before the base tears down.
struct CellRecorder
{
    std::vector<std::pair<int, int>> cells;
    void cell(int r, int c) { cells.emplace_back(r, c); }
};

Array<wxString> texts(std::initializer_list<const char*> list)
{
    Array<wxString> out;
    for (const char* t : list)
        out.add(t);
    return out;
}
}

TEST(HeatMapQueryTexts, CellLabelsAndValueTexts)
{
    struct Label
    {
        int row, col;
        const char* text;
    };
    // Index 0 is the ace, 2 the queen, 4 the ten and 12 the deuce. Above the diagonal (row < col)
    // the hand is suited, below it offsuit, and the higher card comes first either way: (4, 2) is
    // "QTo", not "TQo". An index of 13 lies outside the grid and gives an empty label.
    for (const Label& l : {Label{2, 4, "QTs"}, Label{4, 2, "QTo"}, Label{2, 5, "Q9s"}, Label{7, 7, "77"},
                           Label{0, 0, "AA"}, Label{12, 12, "22"}, Label{0, 1, "AKs"}, Label{1, 0, "AKo"},
                           Label{12, 0, "A2o"}, Label{13, 0, ""}})
        EXPECT_EQ(l.text, vnQueryHeatMapHoldemHands::cellLabel(l.row, l.col)) << l.row << "," << l.col;

    // Rows' value texts read back as numbers the way a cell reads them.
    for (const auto& [text, shown] : std::vector<std::pair<const char*, const char*>>{
             {"12.5", "12.5"}, {"7.25", "7.25"}, {"100.00", "100.0"}, {"9.999", "10.00"}, {"", "0.00"}})
        EXPECT_EQ(shown, vnQueryHeatMapHoldemHands::cellText(wxGetAsDouble(text, 0))) << text;
}

TEST(HeatMapQueryTexts, RangeModeSharesOfTheTotal)
{
    Array<wxString> values = texts({"3", "1", "0", ""});
    // The array is changed in place: each count becomes its percentage of the total passed last,
    // so 3 of 4 turns into "75.00".
    vnQueryHeatMapHoldemHands::rangeShares(values, 4, 4);
    EXPECT_EQ("75.00", values[0]);
    EXPECT_EQ("25.00", values[1]);
    EXPECT_EQ("0.00", values[2]);
    // The share text has two decimals, but a cell shows 75 with one; values below 10 keep two.
    EXPECT_EQ("75.0", vnQueryHeatMapHoldemHands::cellText(wxGetAsDouble(values[0], 0)));
    EXPECT_EQ("25.0", vnQueryHeatMapHoldemHands::cellText(wxGetAsDouble(values[1], 0)));
    // Thousands separators are read; a total of 0 gives "nan", which no cell shows.
    Array<wxString> big = texts({"1,500", "500"});
    // 1,500 of 2000 is 75 percent. Reading only up to the comma would give 1 of 2000, which is
    // 0.05.
    vnQueryHeatMapHoldemHands::rangeShares(big, 2, 2000);
    EXPECT_EQ("75.00", big[0]);
    Array<wxString> never = texts({"0", "0"});
    vnQueryHeatMapHoldemHands::rangeShares(never, 2, 0);
    EXPECT_EQ("nan", never[0]);
    EXPECT_EQ("nan", never[1]);
    // Whether the text "nan" reads back as a NaN or as the default 0 is up to the number parser,
    // so both are accepted.
    EXPECT_TRUE(std::isnan(wxGetAsDouble(never[0], 0)) || wxGetAsDouble(never[0], 0) == 0);
}

namespace
{
class PgGuiHeatMapQuery : public ReportsFixture
{
protected:
    // Nothing is asserted here, and the wait for the population is bounded, so a test of a failing
    // query also gets its map back and can look at what it shows.
    vnQueryHeatMapHoldemHands* loaded(const wxString& stat, bool range, const wxString& section = "Cash")
    {
        auto* map = place(new vnQueryHeatMapHoldemHands(frame, wxID_ANY, "HeatMapTest", section));
        map->SetSize(wxSize(600, 450));
        // Connected before the load, because a finished population signals the selected cell and
        // that signal would otherwise be missed.
        m_slots.addSlot(map->getHeatMap()->sigCellClicked.connect(new Slot_2_MemFunc<CellRecorder, int, int>(
            &map->getHeatMap()->sigCellClicked, &m_cells, &CellRecorder::cell)));
        // The statistic and mode come before createQuery, which builds the definition from them.
        map->setStat(stat, range);
        map->createQuery();
        wxString error;
        map->load(Array<wxString>(), error, true, false);
        m_error = error;
        GuiFixture::pumpUntil([map] { return map->isLoaded(); }, 10000);
        GuiFixture::pumpEvents(50);
        return map;
    }
    void TearDown() override
    {
        m_slots.disconnectAll();
        ReportsFixture::TearDown();
    }
    // The hands the player was dealt, by plain SQL, per starting-hand label.
    std::map<std::string, int> dealt(const char* condition)
    {
        std::map<std::string, int> out;
        // The counts are joined into one text such as "AKs=4,77=2", as scalar() hands back a
        // single value. The condition is pasted in as SQL: "true" counts all dealt hands,
        // "s.flg_vpip" only those entered. Quotes in the player's name are doubled to keep the
        // literal whole.
        const std::string rows =
            scalar("SELECT string_agg(c.hand || '=' || n, ',') FROM (SELECT hc.hole_cards AS hand, count(*) AS n "
                   "FROM cash_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
                   "JOIN lookup_hole_cards hc ON hc.id_holecard = s.id_holecard "
                   "WHERE p.player_name = '" +
                   utf8(wxReplace(hero, "'", "''")) + "' AND " + condition + " GROUP BY hc.hole_cards) c");
        size_t start = 0;
        while (start < rows.size())
        {
            size_t comma = rows.find(',', start);
            // The last item has no comma after it. Taking the end of the text instead puts start
            // past the end, which stops the loop.
            if (comma == std::string::npos)
                comma = rows.size();
            const std::string item = rows.substr(start, comma - start);
            // In "77=2" the sign is at index 2 and in "AKs=4" at 3, so both pass the limit below;
            // the count starts one character later.
            const size_t eq = item.find('=');
            // Hold'em hands only (the file's other games have four hole cards).
            if (eq != std::string::npos && eq <= 3)
                out[item.substr(0, eq)] = std::atoi(item.c_str() + eq + 1);
            start = comma + 1;
        }
        return out;
    }

    CellRecorder m_cells;
    SlotContainer m_slots;
    wxString m_error;
};
} // namespace

TEST_F(PgGuiHeatMapQuery, DefinitionOfEachSectionAndDistinctNames)
{
    auto* cash = place(new vnQueryHeatMapHoldemHands(frame, wxID_ANY, "HeatMapCash", "Cash"));
    auto* tourney = place(new vnQueryHeatMapHoldemHands(frame, wxID_ANY, "HeatMapTourney", "Tournament"));
    cash->setStat("VPIP", false);
    tourney->setStat("VPIP", true);
    cash->createQuery();
    tourney->createQuery();
    StatManager& stats = *StatManager::inst();
    const wxString cashName = cash->getDefinitionName();
    EXPECT_TRUE(cashName.StartsWith("_qd_vnQueryHeatMapHoldemHands_")) << utf8(cashName);
    // The prefix is 30 characters long, which leaves eight that tell one map's definition from
    // another's.
    EXPECT_EQ(38u, cashName.length());
    EXPECT_NE(cashName, tourney->getDefinitionName());
    Array<wxString> filters = stats.getReportFilters("Cash Player", cashName);
    ASSERT_EQ(1, filters.getCount());
    EXPECT_EQ("id_gametype=1", filters[0]);
    filters = stats.getReportFilters("Tournament Player", tourney->getDefinitionName());
    ASSERT_EQ(1, filters.getCount());
    EXPECT_EQ("tourney_hand_player_statistics.id_gametype=1", filters[0]);
    EXPECT_TRUE(stats.getReportActivePlayer("Cash Player", cashName));
    EXPECT_EQ("Cash Player/" + cashName, cash->getDefinitionNames()[0]);
    bool followsCash = false;
    for (const wxString& f : cash->getGlobalFilters())
        followsCash = followsCash || f == "Cash";
    EXPECT_TRUE(followsCash);
    // Rebuilding keeps the name and replaces the definition.
    cash->setStat("PFR", false);
    cash->createQuery();
    // The name taken before the rebuild still finds the definition, and a count of 2 would mean
    // that the new filter had been added to the old one.
    EXPECT_EQ(1, stats.getReportFilters("Cash Player", cashName).getCount());
    // Labels are written once, at construction.
    EXPECT_EQ("QTs", cash->getHeatMap()->getLabel(2, 4));
    EXPECT_EQ("QTo", cash->getHeatMap()->getLabel(4, 2));
}

TEST_F(PgGuiHeatMapQuery, ValueModeShowsTheStatisticPerDealtHand)
{
    vnQueryHeatMapHoldemHands* map = loaded("VPIP", false);
    // A failed query shows its message as the empty text, so the test stops here instead of
    // failing on cell after cell.
    ASSERT_TRUE(map->getHeatMap()->getEmptyText().empty() || !map->getHeatMap()->getEmptyText().Contains("Query"))
        << utf8(map->getHeatMap()->getEmptyText());
    const std::map<std::string, int> hands = dealt("true");
    ASSERT_FALSE(hands.empty());
    const std::map<std::string, int> entered = dealt("s.flg_vpip");
    // Every hand the player was dealt and entered with shows its VPIP; the others no value.
    int checked = 0;
    vnHeatMap* heat = map->getHeatMap();
    for (int row = 0; row < 13; ++row)
        for (int col = 0; col < 13; ++col)
        {
            const std::string label = utf8(heat->getLabel(row, col));
            const auto dealtIt = hands.find(label);
            const auto inIt = entered.find(label);
            const vnHeatMap::heat_cell* cell = heat->getCell(row, col);
            // A hand dealt but never entered has no row in the second count, because GROUP BY
            // yields no zero counts. The negated comparison lets a NaN pass as well as 0.
            if (dealtIt == hands.end() || inIt == entered.end())
            {
                EXPECT_FALSE(cell->value > 0.001) << label;
                continue;
            }
            // The 100.0 comes first to force floating-point division: 3 entered of 8 dealt gives
            // 37.5, where 3 / 8 in integers would give 0.
            const double expected = 100.0 * inIt->second / dealtIt->second;
            EXPECT_NEAR(expected, cell->value, 0.01) << label;
            EXPECT_EQ(utf8(vnQueryHeatMapHoldemHands::cellText(cell->value)), utf8(cell->valueText)) << label;
            ++checked;
        }
    // Without this the loops would pass even if no label had matched.
    EXPECT_GT(checked, 0);
    // After the population the owner hears the selected cell again.
    ASSERT_FALSE(m_cells.cells.empty());
    // Nothing has been clicked, so the selected cell is still the top left one.
    EXPECT_EQ(std::make_pair(0, 0), m_cells.cells.back());

    // The drill-down condition: the numerator as a per-hand expression.
    const wxString filter = map->getStatHandFilter();
    EXPECT_FALSE(map->getNumeratorExpr().empty());
    EXPECT_TRUE(filter.StartsWith("((")) << utf8(filter);
    EXPECT_TRUE(filter.EndsWith(") >= 1")) << utf8(filter);
    // A condition tested hand by hand cannot hold an aggregate, so the numerator's sum( has to be
    // gone and only the expression inside it left.
    EXPECT_FALSE(filter.Contains("sum(")) << utf8(filter);
    EXPECT_TRUE(filter.Contains("flg_vpip")) << utf8(filter);

    // A picture of the loaded map.
    wxInitAllImageHandlers();
    wxBitmap bitmap(heat->GetSize().GetWidth(), heat->GetSize().GetHeight(), 24);
    {
        // The inner block ends the memory DC's life before the bitmap is saved, since a bitmap
        // should not be used elsewhere while it is selected into a DC.
        wxMemoryDC dc(bitmap);
        heat->paint(dc, heat->GetSize());
    }
    // The map is painted in every run, but the picture is kept only when this variable names a
    // folder.
    const std::string keep = TestSupport::env("VN_TEST_SHOTS");
    if (!keep.empty())
    {
        wxFileName::Mkdir(wxString::FromUTF8(keep), 0700, wxPATH_MKDIR_FULL);
        EXPECT_TRUE(bitmap.SaveFile(wxString::FromUTF8(keep) + "/heatmap-vpip.png", wxBITMAP_TYPE_PNG));
    }
}

TEST_F(PgGuiHeatMapQuery, RangeModeAddsUpToOneHundred)
{
    vnQueryHeatMapHoldemHands* map = loaded("VPIP", true);
    const std::map<std::string, int> entered = dealt("s.flg_vpip");
    // Range mode divides by all the hands entered, not by the times each hand was dealt: 5 of 200
    // entered hands is 2.5.
    int total = 0;
    for (const auto& [label, n] : entered)
        total += n;
    ASSERT_GT(total, 0);
    double sum = 0;
    vnHeatMap* heat = map->getHeatMap();
    for (int row = 0; row < 13; ++row)
        for (int col = 0; col < 13; ++col)
        {
            const vnHeatMap::heat_cell* cell = heat->getCell(row, col);
            const auto it = entered.find(utf8(heat->getLabel(row, col)));
            const double expected = it == entered.end() ? 0.0 : 100.0 * it->second / total;
            // Shares are rounded to two decimals and can be off by 0.005, which the tolerance just
            // covers.
            EXPECT_NEAR(expected, cell->value, 0.006) << utf8(heat->getLabel(row, col));
            sum += cell->value;
        }
    // The rounding errors of 169 cells largely cancel out, so the sum comes close to 100 without
    // hitting it exactly.
    EXPECT_NEAR(100.0, sum, 0.2);
}

TEST_F(PgGuiHeatMapQuery, UnknownStatisticShowsTheQueryError)
{
    // Has to exist before the load to catch what is logged on the way.
    LogCapture log;
    vnQueryHeatMapHoldemHands* map = loaded("No Such Statistic", false);
    bool said = false;
    for (const std::string& line : log.lines())
        said = said || line.find("Stat missing: [Cash Player] No Such Statistic") != std::string::npos;
    EXPECT_TRUE(said);
    // The error reaches the map through the GUI thread's executor queue.
    GuiFixture::pumpUntil([map] { return !map->getHeatMap()->getEmptyText().empty(); }, 3000);
    const wxString shown = map->getHeatMap()->getEmptyText();
    EXPECT_EQ("{CLR:FF0000}Query does not have a result set.", utf8(shown));
    for (int row = 0; row < 13; ++row)
        for (int col = 0; col < 13; ++col)
            EXPECT_TRUE(map->getHeatMap()->getCell(row, col)->valueText.empty());
    EXPECT_TRUE(map->getHandValues().isEmpty());
    // A completed population would have signalled the selected cell, as it does in value mode.
    EXPECT_TRUE(m_cells.cells.empty()) << "no population completed";
}
