/*
 * Shows two stacked bar graphs, one for raises and one for bets, that count hands by the size of
 * the action as a percentage of the pot, on one street at a time. For each action the report
 * registers a bucket column and a statistic per street, then creates a graph that holds all three
 * names and filters and picks one by its street index (0 flop, 1 turn, 2 river). The options panel
 * saves the minimum hands and the street and emits them; the report puts them into both graphs and
 * calls init() and load() on each. Registration has to come before init(), because the graph
 * refers to the statistics by name only.
 */
#include "Gui/Reports/rptGraphPostFlopRanges.h"

#include <algorithm>

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/valtext.h>

#include "Core/Settings/GuiOptions.h"
#include "Core/StringFunctions.h"
#include "Database/Stats/StatManager.h"
#include "Filters/Filter.h"
#include "Gui/Controls/vnScrollContainer.h"
#include "Gui/Reports/cbiReportOptions.h"
#include "Gui/Reports/vnQueryGraphPotPct.h"

namespace
{
const int kTemporary = StatManager::FLAG_TEMPORARY;

// Keeps a street usable as an index into the three-element arrays: -1, which a combo box reports
// for no selection, gives 0, and 5 gives 2.
int clampStreet(int street)
{
    return std::max(0, std::min(2, street));
}

// A settings name that already carries the prefix gets it twice: "GraphPostFlopRanges-Cash" is
// stored under "GraphPostFlopRanges-GraphPostFlopRanges-Cash". The panel and the report must pass
// the same name to share their values.
wxString group(const wxString& settingsName)
{
    return "GraphPostFlopRanges-" + settingsName;
}
} // namespace

// ---- vnQueryGraphPotPct -------------------------------------------------------------------

vnQueryGraphPotPct::vnQueryGraphPotPct(wxWindow* parent, const wxString& gameWord, const wxString* names,
                                       const wxString* filters, int bucketWidth, type_e kind)
    : vnQueryGraphPotPctBase(parent, wxID_ANY, "GRP-PostFlopRanges-" + gameWord + "-" + names[0], gameWord)
    , gameWord(gameWord)
    , bucketWidth(bucketWidth)
    , kind(kind)
{
    // Both pointers must lead to three entries. They are copied because registerAndCreate passes
    // local arrays that end with its call. The graph's own name above uses names[0] whatever the
    // street, so it differs between raises and bets but stays the same when the street changes.
    for (int i = 0; i < 3; ++i)
    {
        statNames[i] = names[i];
        filterTexts[i] = filters[i];
    }
}

Array<wxString> vnQueryGraphPotPct::handStats(int street)
{
    return vnQueryGraphHandTypeBars::graphGetHandStats(true, clampStreet(street));
}

// Redefines the graph for the current street and can be repeated, since everything is cleared
// first. `street` is a public member, so it is clamped at each use instead of being relied on.
void vnQueryGraphPotPct::init()
{
    clearCompletely();
    setTitle(StatManager::inst()->getStatDesc(gameWord + " Player", statNames[clampStreet(street)]));
    setXAxis(xaxis_custom);
    if (kind == type_hand_types)
    {
        const int axis = addYAxis("Hand Count", yaxis_number, false, -1, -1, true);
        static const wxColour colours[] = {
            wxColour(220, 115, 115), wxColour(115, 220, 115), wxColour(145, 145, 220), wxColour(220, 220, 115),
            wxColour(220, 115, 220), wxColour(115, 220, 220), wxColour(65, 65, 220),   wxColour(220, 150, 65),
            wxColour(160, 15, 220),  wxColour(220, 220, 220), wxColour(220, 255, 220),
        };
        const Array<wxString> stats = handStats(street);
        // The colour table has exactly 11 entries and is indexed along with the statistics. Any
        // other count adds no series at all, so a new hand type needs a new colour and a new
        // number here.
        if (stats.getCount() == 11)
            for (int i = 0; i < 11; ++i)
                addYAxisStat(axis, stats[i], colours[i], 0, false, false, false);
    }
    getGraph()->showLegend(true);
    getGraph()->setAsBarGraph(true, true);
    getGraph()->setExtraAttr("TallLegend title='{layerId}\t{x}\t{value}\t{dataSetName}\t{sector}'");
    createQuery(wxString());
}

// Unlike the player statistic graph, this one creates no column here; it names the statistic that
// registerAndCreate has registered for the street.
void vnQueryGraphPotPct::customXAxis(wxString, wxString& xTitle, wxString& section, wxString& orderBy, wxString&,
                                     Array<wxString>& xColumns)
{
    // The action is recognised from the statistic's name: "__gph_pofrg_raises_f" contains "raise"
    // and gives "Raise", the bet names give "Bet". The test is case-sensitive, so renaming the
    // statistics can change the axis title.
    xTitle = wxString(statNames[0].Contains("raise") ? "Raise" : "Bet") + " Size as Percentage of Pot\n";
    section += "Player";
    orderBy = statNames[clampStreet(street)];
    xColumns.add(orderBy);
}

// Restricts the query to hands with the action on this street. The bucket expression yields 0 for
// the others, so without the filter they would all be counted in the 0-10% bar.
Array<wxString> vnQueryGraphPotPct::createFilters()
{
    Array<wxString> filters;
    filters.add(filterTexts[clampStreet(street)]);
    return filters;
}

// The minimum number of hands travels as text in an override and is read from the member at each
// call, so init() has no part in it.
void vnQueryGraphPotPct::manageOverrides(Array<StatManager::st_override>& overrides)
{
    StatManager::st_override over;
    over.m_type = "minhands";
    over.m_value = wxString::Format("%d", minHands);
    overrides.add(over);
}

void vnQueryGraphPotPct::settingQueries()
{
    getGraph()->staggerXAxisLabels(true);
}

// Removes the filters named in the global filter from the caller's own object, which therefore
// changes too, and returns a copy of the result.
Filter vnQueryGraphPotPct::adjustFilters(Filter& filter, bool)
{
    Filter global;
    Filter::getGlobalFilter(gameWord, global);
    // With '\0' as escape character a backslash in a filter name stays an ordinary character.
    const wxArrayString names = wxSplit(global.getFilterNames(), '\n', '\0');
    for (const wxString& name : names)
        if (!name.empty())
            filter.removeFilter(name);
    return Filter(filter);
}

// ---- rptGraphPostFlopRangesOptions --------------------------------------------------------

wxBEGIN_EVENT_TABLE(rptGraphPostFlopRangesOptions, wxPanel)
    EVT_COMBOBOX(rptGraphPostFlopRangesOptions::ID_COMBO, rptGraphPostFlopRangesOptions::cmbChanged)
    EVT_TEXT_ENTER(rptGraphPostFlopRangesOptions::ID_COMBO, rptGraphPostFlopRangesOptions::cmbChanged)
wxEND_EVENT_TABLE()

int rptGraphPostFlopRangesOptions::minHands(const wxString& settingsName)
{
    return GuiOptions::getInteger(group(settingsName), "MinHands", 100);
}
void rptGraphPostFlopRangesOptions::minHands(const wxString& settingsName, int value)
{
    GuiOptions::setInteger(group(settingsName), "MinHands", value);
}
int rptGraphPostFlopRangesOptions::street(const wxString& settingsName)
{
    return GuiOptions::getInteger(group(settingsName), "Street", 0);
}
void rptGraphPostFlopRangesOptions::street(const wxString& settingsName, int value)
{
    GuiOptions::setInteger(group(settingsName), "Street", value);
}

// Both boxes share ID_COMBO and so one handler. The order of the street entries matters: their
// positions are the street numbers that are saved and used as index by the graphs.
rptGraphPostFlopRangesOptions::rptGraphPostFlopRangesOptions(wxWindow* parent, const wxString& settingsName,
                                                             const wxString& gameWord)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , settingsName(settingsName)
    , gameWord(gameWord)
{
    wxArrayString hands;
    for (const char* entry : {"1", "10", "100", "1000"})
        hands.Add(entry);
    minHandsCombo = new wxComboBox(this, ID_COMBO, wxString(), wxDefaultPosition, wxDefaultSize, hands,
                                   wxCB_DROPDOWN | wxTE_PROCESS_ENTER, wxTextValidator(wxFILTER_NUMERIC));
    const int saved = minHandsCombo->FindString(wxString::Format("%d", minHands(settingsName)), true);
    if (saved != wxNOT_FOUND)
        minHandsCombo->SetSelection(saved);
    wxArrayString streets;
    streets.Add("Flop");
    streets.Add("Turn");
    streets.Add("River");
    streetCombo = new wxComboBox(this, ID_COMBO, wxString(), wxDefaultPosition, wxDefaultSize, streets,
                                 wxCB_DROPDOWN | wxCB_READONLY);
    // A saved street outside the list is used as the flop by the graphs, and shown so.
    const int chosen = street(settingsName);
    streetCombo->SetSelection(chosen >= 0 && chosen <= 2 ? chosen : 0);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, 5);
    auto* grid = new wxFlexGridSizer(2);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "Min Hands:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    grid->Add(minHandsCombo, 1, wxEXPAND | wxALL, 2);
    grid->Add(new wxStaticText(this, wxID_ANY, "Street:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    grid->Add(streetCombo, 1, wxEXPAND | wxALL, 2);
    sizer->Add(grid, 1, wxEXPAND | wxALL, 2);
    SetSizer(sizer);
    sizer->Fit(this);
}

// Saves both values and then emits them. The selection goes out as the box reports it; the
// receiver clamps it.
void rptGraphPostFlopRangesOptions::cmbChanged(wxCommandEvent&)
{
    const int hands = wxGetAsInt(minHandsCombo->GetValue(), 10, 0);
    const int chosen = streetCombo->GetSelection();
    minHands(settingsName, hands);
    street(settingsName, chosen);
    changed.emit(hands, chosen);
}

// ---- rptGraphPostFlopRanges ---------------------------------------------------------------

rptGraphPostFlopRanges::rptGraphPostFlopRanges(wxWindow* parent, int id, const wxString& gameWord)
    : rptReportBase(parent, id, "GraphPostFlopRanges-" + gameWord)
    , gameWord(gameWord)
{
}

// The graphs are children of an inner panel, which is placed in a scroll container. They are kept
// in `graphs` so that settingsChanged can reach both.
void rptGraphPostFlopRanges::createReports()
{
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    graphs.add(createRaises(panel));
    graphs.add(createBets(panel));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    for (int i = 0; i < graphs.getCount(); ++i)
        sizer->Add(graphs[i], 1, wxEXPAND | wxALL, 5);
    panel->SetSizer(sizer);
    // With the minimum height of 400 set in create() and a border of 5 on each side, two graphs
    // ask for 2 * (400 + 10) = 820 pixels, often more than the page offers, hence the scrolling.
    sizer->Fit(panel);
    auto* scroll = new vnScrollContainer(this, wxHORIZONTAL, true, wxString());
    scroll->setControl(panel);
    setPanelSizerAndControl(this, scroll, 0);
}

namespace
{
// Texts of one action, with the street as index in all three arrays, so the entries at one
// position belong together. {1}, {2} and {3} are filled in by registerAndCreate; the word COMMA is
// passed on untouched.
struct action_texts
{
    const char* names[3];
    const char* filters[3];
    const char* buckets[3];
};

// A hand with two raises on a street counts once, by the larger: 25% and 60% fall into bucket 60.
// The value is rounded down to the width and capped at 200: with a width of 10, 37.4 gives 30 and
// 250 gives 200.
const action_texts kRaises = {
    {"__gph_pofrg_raises_f", "__gph_pofrg_raises_t", "__gph_pofrg_raises_r"},
    {"{1}.cnt_f_raise > 0", "{1}.cnt_t_raise > 0", "{1}.cnt_r_raise > 0"},
    {"least(200, (floor(if[{2}.cnt_f_raise > 0, greatest({1}.val_f_raise_made_pct COMMA "
     "{1}.val_f_raise_made_2_pct), 0] / {3})::int * {3})::int)::int",
     "least(200, (floor(if[{2}.cnt_t_raise > 0, greatest({1}.val_t_raise_made_pct COMMA "
     "{1}.val_t_raise_made_2_pct), 0] / {3})::int * {3})::int)::int",
     "least(200, (floor(if[{2}.cnt_r_raise > 0, greatest({1}.val_r_raise_made_pct COMMA "
     "{1}.val_r_raise_made_2_pct), 0] / {3})::int * {3})::int)::int"},
};
// Rounded and capped like the raises, but from a single percentage, and the condition is a flag
// used directly instead of a count compared with 0.
const action_texts kBets = {
    {"__gph_pofrg_bets_f", "__gph_pofrg_bets_t", "__gph_pofrg_bets_r"},
    {"{1}.flg_f_bet", "{1}.flg_t_bet", "{1}.flg_r_bet"},
    {"least(200, (floor(if[{2}.flg_f_bet, {1}.val_f_bet_made_pct, 0] / {3})::int * {3})::int)::int",
     "least(200, (floor(if[{2}.flg_t_bet, {1}.val_t_bet_made_pct, 0] / {3})::int * {3})::int)::int",
     "least(200, (floor(if[{2}.flg_r_bet, {1}.val_r_bet_made_pct, 0] / {3})::int * {3})::int)::int"},
};

// Registers the column and statistic of all three streets at once, so a later change of street
// needs no further registration. The one `width` goes into the bucket expression, the label and
// the graph; if they differed, the labels would no longer describe the bars.
vnQueryGraphPotPct* registerAndCreate(rptGraphPostFlopRanges* report, wxWindow* panel, const action_texts& texts,
                                      const wxString& title)
{
    const int width = 10;
    const wxString section = report->gameWord + " Player";
    const wxString table = report->gameWord.Lower() + "_hand_player_statistics";
    const wxString widthText = wxString::Format("%d", width);
    // Each placeholder at every occurrence; a text lacking one stays as it is.
    auto fill = [&](const wxString& text) {
        return wxReplace(wxReplace(wxReplace(text, "{1}", table), "{2}", table), "{3}", widthText);
    };
    wxString names[3];
    wxString filters[3];
    StatManager* stats = StatManager::inst();
    for (int i = 0; i < 3; ++i)
    {
        names[i] = texts.names[i];
        filters[i] = fill(texts.filters[i]);
        stats->addColumn(section, names[i], fill(texts.buckets[i]), true, "sum", wxString(), 3, kTemporary);
        // Bucket 30 is shown as "30-40%". Bucket 200 collects everything from there upwards
        // because of the cap, and is shown as "200%+".
        wxString format =
            wxString::Format("if( {stat} = 200, '200%%+', format('{1}-{2}%%', {stat}, {stat} + %d))", width);
        format = wxReplace(format, "{stat}", names[i]);
        // The statistic takes the column of the same name as its value, so the column is added
        // first.
        stats->addStat(section, names[i], title, wxString(), title, names[i], format, wxString(), 0, 0, kTemporary);
    }
    return report->create(panel, names, filters, width);
}
} // namespace

vnQueryGraphPotPct* rptGraphPostFlopRanges::createRaises(wxWindow* panel)
{
    return registerAndCreate(this, panel, kRaises, "Raises");
}

vnQueryGraphPotPct* rptGraphPostFlopRanges::createBets(wxWindow* panel)
{
    return registerAndCreate(this, panel, kBets, "Bets");
}

// Expects names and filters that are registered already. The saved settings are applied before
// init(), which chooses title and series by street, and the graph joins the report's queries
// before it is loaded.
vnQueryGraphPotPct* rptGraphPostFlopRanges::create(wxWindow* panel, const wxString* names, const wxString* filters,
                                                   int bucketWidth)
{
    auto* graph =
        new vnQueryGraphPotPct(panel, gameWord, names, filters, bucketWidth, vnQueryGraphPotPct::type_hand_types);
    graph->minHands = rptGraphPostFlopRangesOptions::minHands(getReportName());
    graph->street = clampStreet(rptGraphPostFlopRangesOptions::street(getReportName()));
    graph->init();
    graph->SetSizeHints(10, 400);
    addQuery(graph);
    wxString error;
    graph->load(Array<wxString>(), error, false, false);
    return graph;
}

rptGraphPostFlopRangesOptions* rptGraphPostFlopRanges::createOptionsControl(cbiReportOptions* parent)
{
    options = new rptGraphPostFlopRangesOptions(parent, getReportName(), gameWord);
    m_slots.addSlot(options->changed.connect(
        new Slot_2_MemFunc<rptGraphPostFlopRanges, int, int>(&options->changed, this,
                                                             &rptGraphPostFlopRanges::settingsChanged)));
    return options;
}

// Applies to both graphs, so raises and bets always show the same street. init() is needed because
// title, series and axis depend on the street. Nothing is saved here, as the panel has done that
// before emitting, and with no graphs created yet the loop does nothing.
void rptGraphPostFlopRanges::settingsChanged(int minHands, int street)
{
    for (int i = 0; i < graphs.getCount(); ++i)
    {
        graphs[i]->minHands = minHands;
        graphs[i]->street = clampStreet(street);
        graphs[i]->init();
        wxString error;
        graphs[i]->load(Array<wxString>(), error, false, false);
    }
}
