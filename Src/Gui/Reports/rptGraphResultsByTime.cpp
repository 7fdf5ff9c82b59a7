/*
 * Draws winnings as bars per hour of the day or per weekday, with a panel that picks the grouping
 * and the unit. A choice in the panel runs loadGraph, which clears the graph, sets it up again
 * through init and loads it. The base class takes the grouping and order from customXAxis, and
 * postPopulate then gives the bars tooltips with both amounts. The graph's own fields hold the
 * current choice, and the column, axis, tooltip and title code read it there. The chosen amount is
 * series 0 and the other series 1, which initGraph and postPopulate must agree on.
 */
#include "Gui/Reports/rptGraphResultsByTime.h"

#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "Core/Settings/GeneralOptions.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Query/Query.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Reports/cbiReportOptions.h"

namespace
{
// Shared by both amounts, so the bars look the same whichever unit is chosen.
const wxColour kBarColour(93, 187, 78);
} // namespace

// ---- The graph ------------------------------------------------------------------------------

vnQueryGraphResultsByTime::vnQueryGraphResultsByTime(wxWindow* parent, bool cash)
    : vnQueryGraph(parent, -1, cash ? "GRP-GameStats-Cash-ResultsByTime" : "GRP-GameStats-Tournament-ResultsByTime",
                   cash ? "Cash" : "Tournament", true)
    , cash(cash)
{
}

// Sets the graph up for one choice; axis 1 draws big blinds, other values draw money or chips. The
// fields come first because the calls below read them, and the stats must be registered before the
// axes and the query name them. Nothing here removes earlier axes, so a graph that was set up
// before has to be cleared first, as loadGraph does.
void vnQueryGraphResultsByTime::init(bool isCash, time_interval_e kind, int axis)
{
    cash = isCash;
    interval = kind;
    yaxis = axis;
    addTempColumns();
    initGraph();
    createQuery("");
}

// Registers the columns and stats that initGraph and customXAxis refer to by name. A renamed stat
// has to be renamed in all three places.
void vnQueryGraphResultsByTime::addTempColumns()
{
    StatManager* stats = StatManager::inst();
    const wxString section = (cash ? "Cash" : "Tournament") + wxString(" Player");
    const wxString hands = cash ? "cash_hand_player_statistics" : "tourney_hand_player_statistics";
    const wxString stakes = cash ? "cash_limit" : "tourney_blinds";
    // Puts the table names of the game into an expression: for cash, "{1}.amt_won / {2}.amt_bb"
    // becomes "cash_hand_player_statistics.amt_won / cash_limit.amt_bb". Text without placeholders
    // passes through unchanged.
    const auto fill = [&](wxString expression) {
        expression.Replace("{1}", hands);
        expression.Replace("{2}", stakes);
        return expression;
    };
    // The time columns are passed as grouping columns without a summary, the amounts as summed
    // values without grouping.
    const auto column = [&](const wxString& name, const wxString& expression, bool groupBy, const wxString& summary,
                            int type) { stats->addColumn(section, name, fill(expression), groupBy, summary, "", type, 2); };
    const auto stat = [&](const wxString& name, const wxString& value, const wxString& title, const wxString& format) {
        stats->addStat(section, name, "", "", title, value, format, "", 0, 0, 2);
    };
    // Each interval needs two columns, a number to sort by and a text to show. Sorted as text,
    // "Fri" would come before "Sun" and "10AM" before "1AM".
    if (interval == interval_day_of_week)
    {
        column("__gph__day_of_week_index_col", "EXTRACT(DOW from timezone('UTC', {1}.date_played))", true, "",
               Query::VALTYPE_INT);
        stat("__gph__day_of_week_index_stat", "__gph__day_of_week_index_col", "Day of Week", "");
        // DOW counts from 0 for Sunday while PostgreSQL arrays start at 1, hence the + 1: Saturday
        // is 6 and reads element 7, 'Sat'.
        column("__gph__day_of_week_col",
               "(ARRAY['Sun','Mon','Tue','Wed','Thu','Fri','Sat'])[ EXTRACT(DOW FROM timezone('UTC', "
               "{1}.date_played)) + 1 ]",
               true, "", Query::VALTYPE_STRING);
        stat("__gph__day_of_week_stat", "__gph__day_of_week_col", "Day of Week", "");
    }
    else
    {
        column("__gph__hour_of_day_index_col", "EXTRACT(HOUR from timezone('UTC', {1}.date_played))", true, "",
               Query::VALTYPE_INT);
        stat("__gph__hour_of_day_index_stat", "__gph__hour_of_day_index_col", "Hour of Day", "");
        // FM drops the leading zero: hour 0 gives "12AM", hour 9 "9AM" and hour 15 "3PM".
        column("__gph__hour_of_day_col", "to_char(timezone('UTC',{1}.date_played), 'FMHH12AM')", true, "",
               Query::VALTYPE_STRING);
        stat("__gph__hour_of_day_stat", "__gph__hour_of_day_col", "Hour of Day", "");
    }
    // Divides before summing, so each hand counts in its own big blinds: +10 at a blind of 2 and
    // -10 at a blind of 10 give 5 - 1 = 4, though the money adds up to 0.
    column("__gph__amt_won_bb_col", "sum( {1}.amt_won / {2}.amt_bb )", false, "sum", Query::VALTYPE_FLOAT);
    stat("__gph__amt_won_bb_stat", "__gph__amt_won_bb_col", "Amount Won (BBs)",
         "format_number(__gph__amt_won_bb_col, 0, true, false)");
    // For cash, a conversion rate stored with the hand wins: 20 won at a rate of 1.5 counts as 30.
    // A rate of 0 means none is stored, and the amount is converted from the currency of the
    // limit. Tournament chips are summed as they are.
    column("__gph__amt_won_curr_col",
           cash ? "sum(if[cash_hand_player_statistics.val_curr_conv != 0, cash_hand_player_statistics.val_curr_conv * "
                  "cash_hand_player_statistics.amt_won, currency_toglobal[cash_hand_player_statistics.amt_won, "
                  "cash_limit.limit_currency]])"
                : "sum( tourney_hand_player_statistics.amt_won )",
           false, "sum", Query::VALTYPE_FLOAT);
    // The amounts are in the global currency, so they are shown in it.
    stat("__gph__amt_won_curr_stat", "__gph__amt_won_curr_col", "Amount Won (Currency)",
         "format_currency(__gph__amt_won_curr_col, true, '" + CurrencyManager::m_inst.getGlobalCurrency() + "')");
}

// Adds both amounts whatever the choice, so that the tooltip can show the one that is not drawn.
// The chosen amount must be added first, since postPopulate tells the two apart by their order.
void vnQueryGraphResultsByTime::initGraph()
{
    setXAxis(xaxis_custom);
    if (yaxis == 1)
    {
        int a = addYAxis("Amount Won (BBs)", yaxis_number, false, -1, -1, true);
        addYAxisStat(a, "__gph__amt_won_bb_stat", kBarColour, 0, false, false, false);
        a = addYAxis("Amount Won (Currency)", yaxis_currency, false, -1, -1, false);
        addYAxisStat(a, "__gph__amt_won_curr_stat", kBarColour, 0, false, false, false);
    }
    else
    {
        int a = addYAxis(wxArg("Amount Won ({1})", cash ? "Currency" : "Chips"), cash ? yaxis_currency : yaxis_number,
                         false, -1, -1, true);
        addYAxisStat(a, "__gph__amt_won_curr_stat", kBarColour, 0, false, false, false);
        a = addYAxis("Amount Won (BBs)", yaxis_number, false, -1, -1, false);
        addYAxisStat(a, "__gph__amt_won_bb_stat", kBarColour, 0, false, false, false);
    }
    const bool week = interval == interval_day_of_week;
    const int a = addYAxis(week ? "Day of Week" : "Time of Day", yaxis_text, false, -1, -1, false);
    // The label and the index are both added as stats because customXAxis names them, one as the
    // axis column and the other as the sort order.
    addYAxisStat(a, week ? "__gph__day_of_week_stat" : "__gph__hour_of_day_stat", kBarColour, 0, false, false, false);
    addYAxisStat(a, week ? "__gph__day_of_week_index_stat" : "__gph__hour_of_day_index_stat", kBarColour, 0, false,
                 false, false);
    if (graph)
    {
        graph->showLegend(false);
        graph->setAsBarGraph(true, false);
    }
}

// Tells the base class what to group and sort by. The section is appended to, not replaced, so the
// prefix put there by the caller stays. The stat names must be those registered for the same
// interval.
void vnQueryGraphResultsByTime::customXAxis(wxString, wxString& xTitle, wxString& section, wxString& orderBy,
                                            wxString&, Array<wxString>& xColumns)
{
    section += "Player";
    if (interval == interval_hour_of_day)
    {
        xTitle = "Hour of Day";
        orderBy = "__gph__hour_of_day_index_stat";
        xColumns.add("__gph__hour_of_day_stat");
    }
    else if (interval == interval_day_of_week)
    {
        xTitle = "Day of Week";
        orderBy = "__gph__day_of_week_index_stat";
        xColumns.add("__gph__day_of_week_stat");
    }
}

// Big blinds come before money in the text whatever the axis order, so the caller passes the
// amounts by meaning and not by series.
wxString vnQueryGraphResultsByTime::tooltip(const wxString& label, double bigBlinds, const wxString& symbol,
                                            double amount)
{
    return wxString::Format("%s\tBBs Won: %s BBs\nCurrency Won: %s%s", label, wxFormatNumber(bigBlinds, 2, true),
                            symbol, wxFormatNumber(amount, 2, true));
}

// Rewrites the points of series 0 before the base class does its own step. Without data, just the
// base step runs.
void vnQueryGraphResultsByTime::postPopulate()
{
    if (data && data->getDataPointSize(0) > 0)
    {
        const wxString symbol = CurrencyManager::m_inst.getGlobalCurrencySymbol();
        const bool bb = yaxis == 1;
        for (int i = 0; i < data->getDataPointSize(0); ++i)
        {
            const double first = data->getDataPointDouble(0, i);
            // The second series may be shorter than the first; a missing point counts as 0 in the
            // tooltip.
            const double second = data->getDataPointSize(1) > i ? data->getDataPointDouble(1, i) : 0.0;
            const double bigBlinds = bb ? first : second;
            const double amount = bb ? second : first;
            const wxString label = data->getDataPointXaxisLabel(0, i);
            // Writes back the value that was read from series 0, so the bar keeps its height and
            // gains the text. With yaxis 1, a first value of 12.5 and a second of 25 mean 12.5 big
            // blinds and 25 in money, and 12.5 is stored again.
            data->setDataPoint(0, i, tooltip(label, bigBlinds, symbol, amount), bb ? bigBlinds : amount, 0, true);
        }
    }
    vnQueryGraph::postPopulate();
}

// ---- The options panel ----------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(rptGraphResultsByTimeOptions, wxPanel)
    EVT_COMBOBOX(wxID_ANY, rptGraphResultsByTimeOptions::cmbAny)
wxEND_EVENT_TABLE()

rptGraphResultsByTimeOptions::rptGraphResultsByTimeOptions(wxWindow* parent, bool isCash)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE)
    , cash(isCash)
{
    graphForList = new vnComboBox(this, -1);
    // The position of an entry is cast to time_interval_e in loadGraph, so the order must follow
    // the enum: 0 for hours, 1 for weekdays.
    graphForList->Append("Hour of Day");
    graphForList->Append("Day of Week");
    graphForList->SetSelection(0);
    winningsInList = new vnComboBox(this, -1);
    winningsInList->Append(cash ? "Currency" : "Chips");
    // Must stay at position 1, the yaxis value that stands for big blinds.
    winningsInList->Append("BB");
    winningsInList->SetSelection(0);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticLine(this), 0, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, 5);
    auto* grid = new wxFlexGridSizer(2);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "Graph For:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    grid->Add(graphForList, 1, wxEXPAND | wxALL, 3);
    grid->Add(new wxStaticText(this, wxID_ANY, "Winnings in:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    grid->Add(winningsInList, 1, wxEXPAND | wxALL, 3);
    column->Add(grid, 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(column);
}

// Serves both lists, as loadGraph reads both selections anew. Does nothing until a graph has been
// passed to loadGraph.
void rptGraphResultsByTimeOptions::cmbAny(wxCommandEvent&) { loadGraph(graph, true); }

// Remembers the graph, so that later changes in the lists reload the same one. A null graph is
// remembered too and turns those reloads off.
void rptGraphResultsByTimeOptions::loadGraph(vnQueryGraphResultsByTime* target, bool)
{
    graph = target;
    if (!graph)
        return;
    // init adds axes to those already there, so the old ones have to go first.
    graph->clear();
    graph->clearCompletely();
    graph->init(cash, static_cast<vnQueryGraphResultsByTime::time_interval_e>(graphForList->GetSelection()),
                winningsInList->GetSelection());
    graph->Layout();
    graph->Refresh();
    wxString error;
    graph->load(Array<wxString>(), error, false, false);
    graph->setTitle(getGraphTitle());
}

// Prefers the fields of the graph to the lists, so the title tells what the graph was set up with.
// For cash, yaxis 0, interval 1 and USD it gives "My Currency Won in USD by Day of Week".
wxString rptGraphResultsByTimeOptions::getGraphTitle()
{
    const int y = graph ? graph->yaxis : winningsInList->GetSelection();
    const int interval = graph ? graph->interval : graphForList->GetSelection();
    wxString title;
    if (y == 1)
        title = "BB Won";
    else if (cash)
        title = wxArg("My Currency Won in {1}", GeneralOptions::defaultGlobalCurrency());
    else
        title = "Chips Won";
    return title + (interval == 1 ? " by Day of Week" : " by Hour of Day");
}

// ---- The report -----------------------------------------------------------------------------

rptGraphResultsByTime::rptGraphResultsByTime(wxWindow* parent, bool isCash)
    : rptReportBase(parent, -1, wxString())
    , cash(isCash)
{
}

void rptGraphResultsByTime::createReports()
{
    graph = new vnQueryGraphResultsByTime(this, cash);
    // The same choice as the first entries of the two lists, so graph and panel agree at the
    // start.
    graph->init(cash, vnQueryGraphResultsByTime::interval_hour_of_day, 0);
    addQuery(graph);
    wxString error;
    graph->load(Array<wxString>(), error, false, false);
    setPanelSizerAndControl(this, graph, 0);
}

// Expects createReports to have run; otherwise the panel gets a null graph and its lists have no
// effect. The load here also sets the title, which createReports leaves out.
rptGraphResultsByTimeOptions* rptGraphResultsByTime::createOptionsControl(cbiReportOptions* parent)
{
    options = new rptGraphResultsByTimeOptions(parent, cash);
    wxBusyCursor busy;
    options->loadGraph(graph, true);
    return options;
}
