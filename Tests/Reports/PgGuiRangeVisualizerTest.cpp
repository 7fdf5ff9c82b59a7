// "Holdem Hand Range Visualizer" made through the Statistics page the program installs: its
// options panel (defaults for a new user, saved choices, the option filters it gives), the
// hand index of a clicked cell, and the overall line of the active player's statistic, also
// for a name with a quote and a backslash.
#include <set>
#include <sstream>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/stattext.h>

#include "Core/Settings/GuiOptions.h"
#include "Core/TextEscapes.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Controls/Charts/vnHeatMap.h"
#include "Gui/Controls/vnBoolSwitch.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Reports/cbiReportOptions.h"
#include "Gui/Reports/rptHeatMapHoldemHands.h"
#include "Gui/Reports/vnQueryHeatMapHoldemHands.h"
#include "Gui/Reports/wpResultsPages.h"
#include "Gui/WindowMain.h"
#include "ReportsFixture.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;

namespace
{
// Drives the report from the page factory to its labels. The fixture installs the result pages,
// open() builds the statistics page on the button bar and hands back its report, and the tests
// then set controls on the options panel, ask the report for the resulting Filter, or read the
// heat map and the overall line. entries() flattens a Filter into strings that can be compared.
// The cash panel keeps its choices in GuiOptions under this group, which the tests read and write
// directly.
const char* const kGroup = "rptHeatMapHoldemHands-Cash";

// The root entries of a filter: name and parameters joined by "|".
std::vector<std::string> entries(const Filter& filter)
{
    Filter::group root;
    filter.getFilters(root);
    std::vector<std::string> out;
    for (int i = 0; i < root.filters.getCount(); ++i)
    {
        std::string line = utf8(root.filters[i].name);
        // A filter with the parameters 2 and 6 becomes "Hand Details - Number of Players - Dealt
        // In|2|6"; one without parameters is just its name.
        for (int p = 0; p < root.filters[i].params.getCount(); ++p)
            line += "|" + utf8(root.filters[i].params[p]);
        out.push_back(line);
    }
    return out;
}

// Swaps the page factory for one test. WindowMain::services() is shared by the whole process, so
// SetUp keeps the earlier maker and TearDown puts it back. open() relies on the bar that SetUp
// made.
class PgGuiRangeVisualizer : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so this one
        // must stop by itself before it uses the frame.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Has to be read before install(), or the maker to put back would already be lost.
        m_previousMaker = WindowMain::services().createPage;
        ResultsPages::install();
        bar = new vnButtonBar(frame, wxID_ANY, "BBAR-Test", true, wxEXPAND, 0, false, false);
        place(bar);
    }
    void TearDown() override
    {
        // A test that stopped before the frame existed has saved no maker, and writing back the
        // empty function would clear the factory.
        if (frame)
            WindowMain::services().createPage = m_previousMaker;
        ReportsFixture::TearDown();
    }
    rptHeatMapHoldemHands* open()
    {
        // The report to show is a saved option, so it is written before the page is made.
        GuiOptions::setString("WP-Cash-Statistics", "ActiveReport", "Holdem Hand Range Visualizer");
        WindowPage* made = WindowMain::services().createPage("wpCashStatistics", bar);
        EXPECT_NE(made, nullptr);
        // An ASSERT macro cannot be used in a function that returns a value, and EXPECT carries on
        // after a failure, so null is handled by hand.
        if (!made)
            return nullptr;
        bar->addPage("Statistics", made, false);
        made->create();
        bar->selectPage(made);
        bar->show();
        frame->Layout();
        // Lets the events queued by showing the page run before the report is looked up.
        GuiFixture::pumpEvents(100);
        page = dynamic_cast<wpReportPage*>(made);
        // The result is null both when no entry has this name and when the entry's report is of
        // another type, so each caller asserts on it.
        for (const wpReportPage::report_entry_t& e : page->getReports())
            if (e.name == "Holdem Hand Range Visualizer")
                return dynamic_cast<rptHeatMapHoldemHands*>(e.report);
        return nullptr;
    }
    static void click(wxCheckBox* box, bool on, rptHeatMapOptions* panel)
    {
        // wxCheckBox::SetValue sends no event, so the handler is called with the event a real
        // click would have sent.
        box->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        panel->chkChanged(event);
    }

    vnButtonBar* bar = nullptr;
    wpReportPage* page = nullptr;

private:
    std::function<WindowPage*(const wxString&, wxWindow*)> m_previousMaker;
};
} // namespace

TEST_F(PgGuiRangeVisualizer, ANewUserStartsWithEveryPositionAndNoOptionFilter)
{
    rptHeatMapHoldemHands* report = open();
    ASSERT_NE(report, nullptr);
    ASSERT_NE(report->optionsPanel, nullptr) << "the page asked for the options panel";
    EXPECT_FALSE(report->allowGameFilter());
    const rptHeatMapOptions& o = *report->optionsPanel;
    for (wxCheckBox* box : {o.chkPosBB, o.chkPosSB, o.chkPosEP, o.chkPosMP, o.chkPosCO, o.chkPosBT})
        EXPECT_TRUE(box->GetValue()) << utf8(box->GetLabel());
    EXPECT_FALSE(o.chkEffBB->GetValue());
    // The lists are disabled while their check box is off, but they already hold the default
    // bounds.
    EXPECT_FALSE(o.cmbEffBBBeg->IsEnabled());
    EXPECT_EQ(o.cmbEffBBBeg->GetValue(), "90");
    EXPECT_EQ(o.cmbEffBBEnd->GetValue(), "110");
    EXPECT_FALSE(o.chkNumPlayers->GetValue());
    EXPECT_FALSE(o.cmbNumPlayersEnd->IsEnabled());
    EXPECT_EQ(o.cmbNumPlayersBeg->GetValue(), "2");
    EXPECT_EQ(o.cmbNumPlayersEnd->GetValue(), "10");
    EXPECT_TRUE(report->rangeSwitch->getValue());
    Filter filter;
    report->applyOptionFilters(filter);
    // Six checked positions restrict nothing and both range boxes are off, so no option adds an
    // entry.
    EXPECT_TRUE(entries(filter).empty());
}

TEST_F(PgGuiRangeVisualizer, OptionsGiveTheirFiltersAndAreSavedAtOnce)
{
    rptHeatMapHoldemHands* report = open();
    ASSERT_NE(report, nullptr);
    rptHeatMapOptions& o = *report->optionsPanel;

    // No handler runs for these changes, so the filters expected below must come from the state of
    // the controls, not from a saved choice.
    for (wxCheckBox* box : {o.chkPosBB, o.chkPosEP, o.chkPosMP, o.chkPosCO, o.chkPosBT})
        box->SetValue(false);
    Filter onlySmall;
    report->applyOptionFilters(onlySmall);
    EXPECT_EQ(entries(onlySmall), std::vector<std::string>{"@lookup_positions.flg_sb=true"});
    o.chkPosSB->SetValue(false);
    Filter none;
    report->applyOptionFilters(none);
    EXPECT_TRUE(entries(none).empty()) << "no position checked is as all six";
    o.chkPosBB->SetValue(true);
    o.chkPosBT->SetValue(true);
    Filter two;
    report->applyOptionFilters(two);
    // Several positions share one entry joined by OR; separate entries would not express "either
    // of them".
    EXPECT_EQ(entries(two),
              std::vector<std::string>{"@lookup_positions.flg_bb=true OR lookup_positions.flg_btn=true"});
    // BB and BT are still on, so this completes all six and the position entry drops out of the
    // list expected below.
    for (wxCheckBox* box : {o.chkPosSB, o.chkPosEP, o.chkPosMP, o.chkPosCO})
        box->SetValue(true);

    // Goes through the handler this time, because enabling the lists and saving the choice happen
    // there.
    click(o.chkEffBB, true, &o);
    EXPECT_TRUE(o.cmbEffBBBeg->IsEnabled());
    EXPECT_EQ(GuiOptions::getString(kGroup, "EffBB", ""), "Y");
    // The bounds are entered in reverse on purpose: 110 to 90 must come out as "between 90 AND
    // 110", and 6 to 2 players as "|2|6".
    o.cmbEffBBBeg->SetValue("110");
    o.cmbEffBBEnd->SetValue("90");
    o.chkNumPlayers->SetValue(true);
    o.cmbNumPlayersBeg->SetStringSelection("6");
    o.cmbNumPlayersEnd->SetStringSelection("2");
    Filter both;
    report->applyOptionFilters(both);
    EXPECT_EQ(entries(both),
              (std::vector<std::string>{
                  "@(cash_hand_player_statistics.amt_p_effective_stack / cash_limit.amt_bb) between 90 AND 110",
                  "Hand Details - Number of Players - Dealt In|2|6"}));

    report->boolSwitch(false);
    EXPECT_EQ(GuiOptions::getString(kGroup, "Range", ""), "N");

    // A saved text that is no entry leaves the list on its first entry.
    GuiOptions::setString(kGroup, "EffBBBeg", "95");
    // A second panel on the same group reads what was just saved, as a later start of the program
    // would.
    auto* fresh = new rptHeatMapOptions(frame, nullptr, kGroup);
    // "95" is not in the list, so the first entry "10" is shown and not the "90" a new user gets.
    EXPECT_EQ(fresh->cmbEffBBBeg->GetValue(), "10");
    fresh->Destroy();
}

TEST_F(PgGuiRangeVisualizer, TheTournamentFormBoundsTheStackInTournamentBlinds)
{
    auto* report = new rptHeatMapHoldemHands(frame, "Tournament", wxID_ANY, "T");
    // No page is involved here, so the panel is attached by hand. Its own group name keeps choices
    // saved by other tests out, which leaves the default bounds 90 and 110.
    report->optionsPanel = new rptHeatMapOptions(frame, nullptr, "rptHeatMapHoldemHands-TournamentTest");
    report->optionsPanel->chkEffBB->SetValue(true);
    Filter filter;
    report->applyOptionFilters(filter);
    EXPECT_EQ(entries(filter),
              std::vector<std::string>{
                  "@(tourney_hand_player_statistics.amt_p_effective_stack / tourney_blinds.amt_bb) between 90 AND 110"});
}

TEST_F(PgGuiRangeVisualizer, CellsNameTheirHandByTheLookupOrder)
{
    rptHeatMapHoldemHands* report = open();
    ASSERT_NE(report, nullptr);
    vnHeatMap* map = report->heatMap->getHeatMap();
    const struct
    {
        // The index does not count cells row by row, which would make AKo at row 1, column 0
        // number 14 instead of 3. KK is 26 because 25 hands with an ace come first: AA, and twelve
        // kickers both suited and offsuit.
        int row, column;
        const char* label;
        int index;
    } cases[] = {{0, 0, "AA", 1}, {1, 0, "AKo", 3}, {1, 1, "KK", 26}, {12, 12, "22", 169}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(map->getLabel(c.row, c.column), c.label);
        EXPECT_EQ(LookupManager::getCardPairIndex(map->getLabel(c.row, c.column)), c.index) << c.label;
    }
}

TEST_F(PgGuiRangeVisualizer, TheOverallLineGivesTheActivePlayersValueAlsoForANameWithAQuoteAndABackslash)
{
    // A hand history can carry any name: the hero renamed so, as the import would store it.
    const wxString awkward = "O'Br\\ien";
    // Two layers of escaping apply: C++ turns the text into E'O\'Br\\ien', which the server reads
    // as O'Br\ien. The search column gets the same name in lower case.
    exec("UPDATE player SET player_name = E'O\\'Br\\\\ien', player_name_search = E'o\\'br\\\\ien' WHERE player_name "
         "= '" +
         utf8(wxReplace(hero, "'", "''")) + "'");
    // Helpers and later queries find the player through this field, so it has to follow the
    // rename.
    hero = awkward;
    Player::inst()->setActivePlayer(awkward, PokerStarsHandHistory::SITE_ID);
    const std::pair<int, int> counted = handsAndVpip(awkward);
    // Also keeps the division by the number of hands below from dividing by zero.
    ASSERT_GT(counted.first, 0);

    rptHeatMapHoldemHands* report = open();
    ASSERT_NE(report, nullptr);
    report->loadOverall("VPIP");
    const wxString line = report->overallValue->GetLabel();
    EXPECT_NE(line, "Error") << "the name stays inside its literal";
    // The label is the value, a space and the count in brackets, so the text before the first
    // space is the number.
    EXPECT_TRUE(line.EndsWith(wxString::Format(" (%d)", counted.second))) << utf8(line);
    const double shown = wxGetAsDouble(line.BeforeFirst(' '), -1);
    // The statistic's base leaves out hands without a voluntary choice (walks).
    EXPECT_GE(shown, 100.0 * counted.second / counted.first - 0.06) << utf8(line);
    EXPECT_LE(shown, 100.0) << utf8(line);
}

TEST_F(PgGuiRangeVisualizer, TheHeatMapColoursTheHandsTheHeroPlayedVoluntarilyAndTheDrillDownFollows)
{
    rptHeatMapHoldemHands* report = open();
    ASSERT_NE(report, nullptr);
    vnQueryHeatMapHoldemHands* control = report->heatMap;
    GuiFixture::pumpUntil([&] { return !control->isLoadPending() && !control->isRetrievePending(); });
    // The first wait also ends when nothing has been loaded yet, so this one insists on a finished
    // load.
    GuiFixture::pumpUntil([&] { return control->isLoaded() && !control->isLoadPending(); }, 20000);
    GuiFixture::pumpEvents(50);

    // The hole cards of the hero's voluntary hands, by their index in the 169-hand order.
    std::set<int> played;
    const std::string list = rows(
        "SELECT DISTINCT s.id_holecard FROM cash_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
        "WHERE p.player_name = '" +
        utf8(wxReplace(hero, "'", "''")) + "' AND s.flg_vpip AND s.id_gametype = 1 ORDER BY 1");
    std::stringstream split(list);
    for (std::string item; std::getline(split, item, '|');)
        played.insert(std::atoi(item.c_str()));
    // Two empty sets would compare equal below and prove nothing.
    ASSERT_FALSE(played.empty());

    vnHeatMap* map = control->getHeatMap();
    std::set<int> coloured;
    for (int row = 0; row < 13; ++row)
        for (int column = 0; column < 13; ++column)
            if (const vnHeatMap::heat_cell* cell = map->getCell(row, column))
                if (cell->value > 0)
                    coloured.insert(LookupManager::getCardPairIndex(map->getLabel(row, column)));
    EXPECT_EQ(coloured, played);

    // The selected cell (AA until another is clicked) is drilled into after the load.
    EXPECT_EQ(utf8(report->overallCaption->GetLabel()), "Overall VPIP:");
    EXPECT_NE(report->overallValue->GetLabel().Trim(), wxString());
    EXPECT_NE(report->overallValue->GetLabel(), "Error");
}

TEST_F(PgGuiRangeVisualizer, TheOverallLineShowsTheNumberWithoutTheColourMarkup)
{
    // A colour rule that always holds: the formatted value starts with its colour markup.
    StatManager* stats = StatManager::inst();
    // StatManager is a single shared instance, so the present rules are kept to be put back after
    // the test.
    const Array<StatManager::st_color> before = stats->getStatColors("Cash Player", "VPIP");
    Array<StatManager::st_color> rules;
    StatManager::st_color red;
    red.m_condition = "#VPIP# >= 0";
    red.m_tracker = true;
    red.m_hud = true;
    red.m_color = wxColour(255, 0, 0);
    rules.add(red);
    stats->setStatColors("Cash Player", "VPIP", rules);
    rptHeatMapHoldemHands* report = open();
    ASSERT_NE(report, nullptr);
    report->loadOverall("VPIP");
    // The statistic's own formatted value does carry the markup.
    wxString error;
    // Runs the report's own query to show that the markup really is in the formatted value;
    // without that, a label free of markup would prove nothing.
    SmartPointer<Query> query =
        QueryManager::inst()->getQuery("Cash Player/__rptHeatMapHoldemHands-Cash", error, false, false, 0);
    ASSERT_TRUE(query) << utf8(error);
    Array<wxString> parms;
    // The parameters go by position: the escaped lower-case name first, then the site.
    parms.add(vnxSqlSafe(hero.Lower()));
    parms.add(wxString::Format("%d", PokerStarsHandHistory::SITE_ID));
    ASSERT_TRUE(query->execute(ConnectionManager::inst()->getActiveDatabase(), parms, Filter(), error)) << utf8(error);
    ASSERT_TRUE(query->next());
    EXPECT_TRUE(query->getFormatted(0, -1).StartsWith("{CLR:")) << utf8(query->getFormatted(0, -1));
    query->reset();
    stats->setStatColors("Cash Player", "VPIP", before);
    const wxString line = report->overallValue->GetLabel();
    // The range expression is evaluated before the loop variable exists, so this calls the
    // fixture's function despite the equal name.
    for (const wxString& logged : logged("rptHeatMapHoldemHands (Error)"))
        ADD_FAILURE() << utf8(logged);
    EXPECT_FALSE(line.Contains("{")) << utf8(line);
    EXPECT_FALSE(line.Contains("CLR")) << utf8(line);
    // Text that does not parse gives -1, so leftovers in front of the number fail here too.
    EXPECT_GT(wxGetAsDouble(line.BeforeFirst(' '), -1), 0) << utf8(line);
}
