/*
 * Draws a bar graph that counts players by the value of one percentage statistic, with each bar
 * split into losing, break-even and winning players. The options panel saves the chosen statistic,
 * minimum hands and break-even value under the report's name and then emits them. The report
 * copies them into the public members of the graph, calls init() to define title, axes and series
 * afresh, and calls load() to run it. The x-axis is a temporary column built from the statistic's
 * own expression, and the SQL editor is given that column's name through the same getStatName(),
 * so the two have to stay in step.
 */
#include "Gui/Reports/rptGraphPlayerStats.h"

#include <atomic>

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/valtext.h>

#include "Core/Log.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/StringFunctions.h"
#include "Database/Query/Query.h"
#include "Database/Stats/StatManager.h"
#include "Filters/Filter.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Reports/cbiReportOptions.h"
#include "Gui/Reports/vnSqlEditGraphStat.h"

namespace
{
const int kTemporary = StatManager::FLAG_TEMPORARY;
std::atomic<bool> s_registered{false};

// The statement computes the bucket itself, so a variable of the value (the hands with a
// choice, say) is written as its own expression of columns, nested ones too.
wxString inlineVariables(const wxString& section, const wxString& expression)
{
    StatManager* stats = StatManager::inst();
    wxString text = expression;
    // Each pass replaces the variables it finds, and the next pass looks inside the inserted text,
    // which is how nested ones are reached. With rate = hits / tries and tries = hands - folds,
    // "rate" becomes "(hits / tries)" and then "(hits / (hands - folds))". The loop ends at the
    // first pass that replaces nothing. The bound of 16 ends it for variables that refer to each
    // other in a circle; the text returned then still holds variable names.
    for (int pass = 0; pass < 16; ++pass)
    {
        wxString out;
        bool changed = false;
        size_t i = 0;
        while (i < text.length())
        {
            const wxUniChar c = text[i];
            if (wxIsalpha(c) || c == '_')
            {
                // Takes the whole identifier, so a variable's name is not replaced inside a longer
                // word. A dot ends a word: in table.column both parts are looked up separately.
                size_t end = i;
                while (end < text.length() && (wxIsalnum(text[end]) || text[end] == '_'))
                    ++end;
                const wxString word = text.Mid(i, end - i);
                const wxString variable = stats->getVariableExpr(section, word);
                if (!variable.empty())
                {
                    // The parentheses keep the variable one operand. Without them, hits / tries
                    // with tries = hands - folds would divide by hands alone.
                    out += "(" + variable + ")";
                    changed = true;
                }
                else
                    out += word;
                i = end;
            }
            else
            {
                out += c;
                ++i;
            }
        }
        text = out;
        if (!changed)
            break;
    }
    return text;
}

// The report name passed in may already carry the same prefix: "GraphPlayerStats-Cash" gives the
// group "GraphPlayerStats-GraphPlayerStats-Cash". Changing either part makes choices that were
// saved earlier unreachable.
wxString optionsGroup(const wxString& report)
{
    return "GraphPlayerStats-" + report;
}
} // namespace

// Registration covers both game types at once, whichever graph asks first, and the flag is set
// only after all of it is done. The three columns share one expression, the player id, so nothing
// registered here tells the groups apart; only their names do.
wxString graphGetPlayerStat(int kind)
{
    if (!s_registered.load())
    {
        StatManager* stats = StatManager::inst();
        const struct
        {
            const char* section;
            const char* expression;
        } sections[] = {{"Cash Player", "cash_hand_player_statistics.id_player"},
                        {"Tournament Player", "tourney_hand_player_statistics.id_player"}};
        const struct
        {
            const char* name;
            const char* title;
        } counts[] = {{"__gph__player_l", "Losing Players"},
                      {"__gph__player_b", "Breakeven Players"},
                      {"__gph__player_w", "Winning Players"}};
        for (const auto& section : sections)
        {
            // All columns of a section are added before its statistics, because each statistic
            // names its column both as value and in its format.
            for (const auto& count : counts)
                stats->addColumn(section.section, count.name, section.expression, false, "sum", wxString(),
                                 Query::VALTYPE_INT, kTemporary);
            for (const auto& count : counts)
                stats->addStat(section.section, count.name, wxString(), wxString(), count.title, count.name,
                               wxString::Format("format('{1}', format_number(%s, 0, true, false) )", count.name),
                               wxString(), 0, 0, kTemporary);
        }
        s_registered.store(true);
    }
    if (kind == -1)
        return "__gph__player_l";
    if (kind == 1)
        return "__gph__player_w";
    return "__gph__player_b";
}

// ---- vnQueryGraphStat ---------------------------------------------------------------------

vnQueryGraphStat::vnQueryGraphStat(wxWindow* parent, const wxString& gameType)
    : vnQueryGraph(parent, wxID_ANY, "GRP-PlayerStats-" + gameType, gameType, true)
{
}

// Lower-cases first and then spells out characters that a plain column name cannot hold. "Fold
// (BB)" becomes "__gph__stat_fold_lparbbrpar" and "C-Bet" becomes "__gph__stat_cminbet".
// customXAxis and settingQueries both call this, so the column and the SQL editor get the same
// name as long as statName does not change between them.
wxString vnQueryGraphStat::getStatName() const
{
    wxString name = statName.Lower();
    name = wxReplace(name, " ", "_");
    name = wxReplace(name, "-", "min");
    name = wxReplace(name, "+", "plu");
    name = wxReplace(name, "/", "div");
    name = wxReplace(name, "(", "lpar");
    name = wxReplace(name, ")", "rpar");
    return "__gph__stat_" + name;
}

// Can be called again on a graph that is already shown: clearCompletely() comes first, so the axis
// and the three series are not added a second time. statName has to be set beforehand because the
// title is looked up from it.
void vnQueryGraphStat::init()
{
    clearCompletely();
    const wxString game = getGraph()->getConfigName();
    setTitle(StatManager::inst()->getStatDesc(game + " Player", statName));
    setXAxis(xaxis_custom);
    const int axis = addYAxis("Player Count", yaxis_number, false, -1, -1, true);
    const wxColour colours[] = {wxColour(187, 93, 78, 255), wxColour(220, 220, 220, 255), wxColour(93, 187, 78, 255)};
    // This order decides the data sets that postPopulate reads by number: 0 losing, 1 break-even,
    // 2 winning. The colours above follow the same order, so all three must be changed together.
    const int kinds[] = {-1, 0, 1};
    for (int i = 0; i < 3; ++i)
        addYAxisStat(axis, graphGetPlayerStat(kinds[i]), colours[i], 0, false, false, false);
    getGraph()->showLegend(true);
    getGraph()->setAsBarGraph(true, true);
    getGraph()->setExtraAttr("TallLegend title='{layerId}\t{x}\t{value}\t{dataSetName}\t{sector}'");
    createQuery(wxString());
}

// Defines the bucket column for the current statistic and reports it back through the reference
// parameters. `section` comes in as a prefix that is completed with "Player", so it has to end in
// a space to match a section such as "Cash Player".
void vnQueryGraphStat::customXAxis(wxString, wxString& xTitle, wxString& section, wxString& orderBy, wxString&,
                                   Array<wxString>& xColumns)
{
    xTitle = statName;
    section += "Player";
    StatManager* stats = StatManager::inst();
    const wxString value = stats->getStatValue(section, statName);
    // Variables are resolved before the columns are expanded, since the result is used as one
    // expression inside floor().
    const wxString expanded = stats->expandColumnExpr(section, inlineVariables(section, value), false, true);
    const wxString name = getStatName();
    const wxString width = wxString::Format("%d", bucketWidth);
    // Rounds the value down to a multiple of bucketWidth. With a width of 2, 23.7 gives
    // floor(11.85) * 2 = 22, and 24 starts the next bucket.
    const wxString expression = "(floor(" + expanded + " / " + width + ") * " + width + ")::int";
    wxString error;
    // If the column is refused, the error is logged and orderBy and xColumns stay as they came in,
    // while the title and section have already been changed.
    if (!stats->addColumnCaculateValueType(section, name, expression, true, "count", wxString(), kTemporary, &error))
    {
        logMessage("vnQueryGraphStat (Error)", "Unable to add the column " + name + ": " + error);
        return;
    }
    // Turns the bucket's lower bound into a range: 22 shows as "22-24%". A value of exactly 100
    // yields bucket 100, which is shown as "98-100%" rather than as a range beyond 100. The
    // doubled percent signs are for wxString::Format and come out as single ones.
    wxString format = wxString::Format("if( {stat} = 100, '%d-100%%', format('{1}-{2}%%', {stat}, {stat} + %d))",
                                       100 - bucketWidth, bucketWidth);
    format = wxReplace(format, "{stat}", name);
    stats->addStat(section, name, wxString(), wxString(), statName, name, format, wxString(), 0, 0, kTemporary);
    orderBy = name;
    xColumns.add(name);
}

void vnQueryGraphStat::settingQueries()
{
    // The editor receives the minimum hands and the break-even value here; neither is part of the
    // column or the series. Without a query there is nothing to install it on, and only the label
    // setting below is applied.
    if (SmartPointer<Query> query = getQuery())
        query->setSqlEditor(SmartPointer<Query::SqlEdit>(new vnSqlEditGraphStat(getStatName(), minHands, breakeven)));
    getGraph()->staggerXAxisLabels(true);
}

// Takes the filters named in the global filter out of a copy, so the object passed in is not the
// one edited here, and returns that copy.
Filter vnQueryGraphStat::adjustFilters(Filter& filter, bool)
{
    Filter copy(filter);
    Filter global;
    Filter::getGlobalFilter(getGraph()->getConfigName(), global);
    // The '\0' turns off wxSplit's escape character; with the default, a backslash in a filter
    // name would be taken as an escape and the name would no longer match.
    const wxArrayString names = wxSplit(global.getFilterNames(), '\n', '\0');
    for (const wxString& name : names)
        if (!name.empty())
            copy.removeFilter(name);
    return copy;
}

void vnQueryGraphStat::prePopulate()
{
    loadConfig();
}

// Replaces the label of every point with a summary of its whole bar, then hands over to the base
// class, which therefore sees the finished labels. The values are written back unchanged.
void vnQueryGraphStat::postPopulate()
{
    SmartPointer<vnGraphCtrlData> store = getData();
    if (store)
    {
        // The number of points is taken from data set 0 alone and the other two are read at the
        // same index, so index i must mean the same bucket in all three.
        const int n = store->getDataPointSize(0);
        for (int i = 0; i < n; ++i)
        {
            const double l = store->getDataPointDouble(0, i);
            const double b = store->getDataPointDouble(1, i);
            const double w = store->getDataPointDouble(2, i);
            const double total = l + b + w;
            for (int s = 0; s < 3; ++s)
            {
                wxString text;
                // With 6 losing, 1 break-even and 3 winning players the total is 10 and the text
                // reads 30.00%, 10.00% and 60.00% for winning, break-even and losing. An empty bar
                // takes the other branch, which avoids dividing by zero.
                if (total > 0)
                    text = wxString::Format("%s\tTotal Players: %s\nWinning: %.2f%%\nBreakeven: %.2f%%\nLosing: %.2f%%",
                                            store->getDataPointXaxisLabel(s, i), wxFormatNumber(total, 0, true),
                                            w * 100 / total, b * 100 / total, l * 100 / total);
                else
                    text = wxString::Format("%s\tTotal Players: 0", store->getDataPointXaxisLabel(s, i));
                store->setDataPoint(s, i, text, store->getDataPointDouble(s, i), 0, true);
            }
        }
    }
    vnQueryGraph::postPopulate();
}

// ---- rptGraphPlayerStatsOptions -----------------------------------------------------------

wxBEGIN_EVENT_TABLE(rptGraphPlayerStatsOptions, wxPanel)
    EVT_COMBOBOX(rptGraphPlayerStatsOptions::ID_COMBO, rptGraphPlayerStatsOptions::cmbChanged)
    EVT_TEXT_ENTER(rptGraphPlayerStatsOptions::ID_COMBO, rptGraphPlayerStatsOptions::cmbChanged)
wxEND_EVENT_TABLE()

wxString rptGraphPlayerStatsOptions::stat(const wxString& report)
{
    // The accessors come in pairs, one argument to read and two to write. They are static so that
    // the report can read the saved choices without a panel; "VPIP" holds until something has been
    // saved.
    return GuiOptions::getString(optionsGroup(report), "Stat", "VPIP");
}
void rptGraphPlayerStatsOptions::stat(const wxString& report, const wxString& value)
{
    GuiOptions::setString(optionsGroup(report), "Stat", value);
}
int rptGraphPlayerStatsOptions::minHands(const wxString& report)
{
    return GuiOptions::getInteger(optionsGroup(report), "MinHands", 100);
}
void rptGraphPlayerStatsOptions::minHands(const wxString& report, int value)
{
    GuiOptions::setInteger(optionsGroup(report), "MinHands", value);
}
int rptGraphPlayerStatsOptions::breakeven(const wxString& report)
{
    return GuiOptions::getInteger(optionsGroup(report), "Breakeven", 5);
}
void rptGraphPlayerStatsOptions::breakeven(const wxString& report, int value)
{
    GuiOptions::setInteger(optionsGroup(report), "Breakeven", value);
}

// Builds the three rows from the saved settings. All three controls share ID_COMBO, so one pair of
// event table entries serves them and cmbChanged cannot tell which one was used.
rptGraphPlayerStatsOptions::rptGraphPlayerStatsOptions(wxWindow* parent, const wxString& reportName,
                                                       const wxString& gameType)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , reportName(reportName)
    , gameType(gameType)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    auto* grid = new wxFlexGridSizer(2);
    grid->AddGrowableCol(1);
    auto addRow = [&](const wxString& label, wxWindow* control) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        grid->Add(control, 1, wxEXPAND | wxALL, 2);
    };

    statCombo = new vnComboBox(this, ID_COMBO, wxCB_DROPDOWN | wxCB_READONLY | wxTE_PROCESS_ENTER);
    const Array<wxString> stats = StatManager::inst()->getPlayerPercentageStats(gameType + " Player");
    for (int i = 0; i < stats.getCount(); ++i)
        statCombo->Append(stats[i]);
    // A saved statistic that is not in the list, compared with case, leaves the box without a
    // selection.
    const int chosen = statCombo->FindString(stat(reportName), true);
    if (chosen != wxNOT_FOUND)
        statCombo->SetSelection(chosen);
    addRow("Statistic:", statCombo);

    wxTextValidator numeric(wxFILTER_NUMERIC);
    wxArrayString hands;
    for (const char* entry : {"1", "10", "100", "1000"})
        hands.Add(entry);
    // The saved number is passed as the initial text, so a value outside the suggested ones is
    // shown too. Typed numbers take effect on Enter, an event that wxTE_PROCESS_ENTER is needed
    // for.
    minHandsCombo = new wxComboBox(this, ID_COMBO, wxString::Format("%d", minHands(reportName)), wxDefaultPosition,
                                   wxDefaultSize, hands, wxCB_DROPDOWN | wxTE_PROCESS_ENTER, numeric);
    addRow("Min Hands:", minHandsCombo);
    wxArrayString bands;
    for (int i = 1; i <= 10; ++i)
        bands.Add(wxString::Format("%d", i));
    breakevenCombo = new wxComboBox(this, ID_COMBO, wxString::Format("%d", breakeven(reportName)), wxDefaultPosition,
                                    wxDefaultSize, bands, wxCB_DROPDOWN | wxTE_PROCESS_ENTER, numeric);
    addRow("Breakeven at bb/100:", breakevenCombo);
    sizer->Add(grid, 1, wxEXPAND | wxALL, 2);
    SetSizer(sizer);
    sizer->Fit(this);
}

// Reads all three controls whichever one changed, and saves before emitting, so a slot that looks
// at the settings already finds the new values.
void rptGraphPlayerStatsOptions::cmbChanged(wxCommandEvent&)
{
    const wxString chosen = statCombo->GetValue();
    const int hands = wxGetAsInt(minHandsCombo->GetValue(), 10, 0);
    const int band = wxGetAsInt(breakevenCombo->GetValue(), 10, 0);
    stat(reportName, chosen);
    minHands(reportName, hands);
    breakeven(reportName, band);
    changed.emit(chosen, hands, band);
}

// ---- rptGraphPlayerStats ------------------------------------------------------------------

rptGraphPlayerStats::rptGraphPlayerStats(wxWindow* parent, int id, const wxString& gameType)
    : rptReportBase(parent, id, "GraphPlayerStats-" + gameType)
    , gameType(gameType)
{
}

// The saved choices are copied into the graph before init(), and the graph is added to the
// report's queries before it is loaded.
void rptGraphPlayerStats::createReports()
{
    graph = new vnQueryGraphStat(this, gameType);
    const wxString report = getReportName();
    graph->statName = rptGraphPlayerStatsOptions::stat(report);
    graph->minHands = rptGraphPlayerStatsOptions::minHands(report);
    graph->breakeven = rptGraphPlayerStatsOptions::breakeven(report);
    graph->init();
    addQuery(graph);
    wxString error;
    graph->load(Array<wxString>(), error, false, false);
    setPanelSizerAndControl(this, graph, 0);
}

rptGraphPlayerStatsOptions* rptGraphPlayerStats::createOptionsControl(cbiReportOptions* parent)
{
    options = new rptGraphPlayerStatsOptions(parent, getReportName(), gameType);
    m_slots.addSlot(options->changed.connect(new Slot_3_MemFunc<rptGraphPlayerStats, const wxString&, int, int>(
        &options->changed, this, &rptGraphPlayerStats::settingsChanged)));
    return options;
}

// New values reach the picture only through init() and load(); setting the members alone changes
// nothing on screen. The panel may exist before createReports() has made the graph, in which case
// the change is dropped here and picked up from the saved settings later.
void rptGraphPlayerStats::settingsChanged(const wxString& stat, int minHands, int breakeven)
{
    if (!graph)
        return;
    graph->statName = stat;
    graph->minHands = minHands;
    graph->breakeven = breakeven;
    graph->init();
    wxString error;
    graph->load(Array<wxString>(), error, false, false);
}
