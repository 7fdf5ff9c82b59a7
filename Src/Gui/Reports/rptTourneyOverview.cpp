/*
 * Builds the tournament overview: graphs for tournaments, finishing places and hands, placed
 * beside the key statistics, and stacks of drill-down reports in a Basic and an Advanced bar.
 * Reports and stacks sit in tables indexed by bar (0 Basic, 1 Advanced) and by role or group, so
 * the same step can be repeated in the twin stack. A drill step stores its condition in m_texts;
 * applyLocalFilters joins those texts with the zoom of the tournament graph, and the result goes
 * to the other reports. The places graph is loaded after the tournament graph, with the same
 * conditions, while the hands graph is rebuilt for one chosen tournament.
 */
#include "Gui/Reports/rptTourneyOverview.h"

#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Stats/StatManager.h"
#include "Filters/Filter.h"
#include "Players/Player.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnHtmlWindow.h"
#include "Gui/Controls/vnKeyStats.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnResizer.h"
#include "Gui/Reports/rptSummaryFilters.h"
#include "Gui/Reports/vnQueryKeyStats.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnQueryReportStack.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
// Section of the stored checkbox states: chkBox writes them, createGraphArea and
// createTourneyGraph read them.
const char* const kSettings = "TournamentOverview";
// Captions, keys and defaults share one index: 0 is ROI, 1 ITM, 2 ADJ, 3 BUY. createTourneyGraph
// unpacks the states by these positions, so a change of order here has to be made there too.
const char* const kChecks[4] = {"ROI", "ITM", "ADJ", "BUY"};
const char* const kCheckKeys[4] = {"ShowROI", "ShowITM", "ShowADJ", "ShowBUY"};
const bool kCheckDefaults[4] = {true, true, false, false};
// These two names must match the ones the graph registers itself while it builds its query;
// createTourneyGraph looks up the title of the first one afterwards.
const char* const kTourneyStat = "__obunexp_gph__tourney";
const char* const kTourneyDateStat = "__obunexp_gph__tourney_date";

// Loads a control with the given filter, or without one when the filter is null. A null control is
// skipped, so callers can pass graphs that have not been created yet. An error text from the load
// is dropped.
void loadWith(vnQueryCtrlBase* control, Filter* filter)
{
    if (!control)
        return;
    wxString error;
    if (filter)
        control->load(Array<wxString>(), *filter, error, false, false);
    else
        control->load(Array<wxString>(), error, false, false);
}

// Marks whether a graph is narrowed by a drill step. Switching the mark off also clears the title,
// so no title of a narrowed view stays behind.
void setStackFiltered(vnQueryGraph* graph, bool on)
{
    if (!graph)
        return;
    graph->stackFiltered = on;
    if (!on)
        graph->setTitle(wxString());
}

// Relies on the order of the role enum: the roles of a group are contiguous, end with its hand
// list, and the groups follow as description, buy-in, tournament, date, position. A role added
// after its group's hand list would be counted to the next group.
int groupOfRole(int role)
{
    using T = rptTourneyOverview;
    if (role <= T::DESC_HANDS)
        return T::DESC;
    if (role <= T::BUYIN_HANDS)
        return T::BUYIN;
    if (role <= T::TOURNEY_HANDS)
        return T::TOURNEY;
    if (role <= T::DATE_HANDS)
        return T::DATE;
    return T::POSITION;
}

// The group text of a group; -1 for the tournament group.
int textOfGroup(int group)
{
    using T = rptTourneyOverview;
    switch (group)
    {
    case T::DESC:
        return T::TEXT_DESC;
    case T::BUYIN:
        return T::TEXT_BUYIN;
    case T::DATE:
        return T::TEXT_DATE;
    case T::POSITION:
        return T::TEXT_POSITION;
    default:
        return -1;
    }
}

// Roles whose rows stand for single tournaments. createBottomReports connects row changes of these
// lists to tnySelected, which draws the hands graph for the row.
bool isTourneyList(int role)
{
    using T = rptTourneyOverview;
    return role == T::DESC_SEL_GRID || role == T::BUYIN_SEL_GRID || role == T::TOURNEY_GRID ||
           role == T::DATE_TOURNEY_GRID;
}

// Hand lists end a drill path, so processQueryStackInfo takes no filter text from their rows, and
// findVisibleReport answers with the list above them.
bool isHandList(int role)
{
    using T = rptTourneyOverview;
    return role == T::DESC_HANDS || role == T::BUYIN_HANDS || role == T::TOURNEY_HANDS || role == T::DATE_HANDS ||
           role == T::POSITION_HANDS;
}
} // namespace

// ---- vnGraphCtrlBarsPanel ----

vnGraphCtrlBarsPanel::vnGraphCtrlBarsPanel(wxWindow* parent, int id)
    : vnQueryGraph(parent, id, "Bars", "Tournament", true)
{
    getGraph()->SetSize(400, 400);
    init();
}

void vnGraphCtrlBarsPanel::init()
{
    // The column has to be registered before the statistic built on it, and both before
    // createFinishesGraph adds the statistic to an axis by name.
    StatManager* stats = StatManager::inst();
    stats->addColumnCaculateValueType("Tournament Player", "__gph__finish_freq_col", "count(tourney_results.val_finish)",
                                      false, "", "", 2);
    stats->addStat("Tournament Player", "__gph__finish_freq_stat", "", "", "Finishes", "__gph__finish_freq_col", "", "",
                   0, 0, 2);
    getGraph()->setAsBarGraph(true, false);
    getGraph()->showLegend(false);
}

// Groups and sorts the query by finishing place, which gives one bar per place in ascending order
// of place.
void vnGraphCtrlBarsPanel::customXAxis(wxString, wxString&, wxString& section, wxString& orderBy, wxString& grouping,
                                       Array<wxString>&)
{
    section += "Player";
    orderBy = "Finish";
    grouping = "Finish";
}

// Writes a label and a percentage into each bar. Series 0 holds the number of finishes and series
// 1 the place itself, following the order in which createFinishesGraph adds its axes.
void vnGraphCtrlBarsPanel::labelBars(vnGraphCtrl* chart)
{
    chart->setXAxis("Finish Place", wxString(), -1, -1);
    chart->setYAxis("Frequency", "percent", -1, -1, 0, true);
    chart->initLabels(0);
    const int n = chart->getDataPointSize(0);
    if (n <= 0)
        return;
    // The sum must be complete before the first label, as finishLabel gets it with each bar:
    // counts of 3, 1 and 4 give 8 for all three calls. A sum of 0 leaves no share to compute, so
    // the bars stay unlabelled.
    int total = 0;
    for (int i = 0; i < n; ++i)
        total += chart->getDataPointInt(0, i);
    if (total == 0)
        return;
    for (int i = 0; i < n; ++i)
    {
        wxString text;
        int percent = 0;
        if (OverviewFilters::finishLabel(chart->getDataPointInt(1, i), chart->getDataPointInt(0, i), total, &text,
                                         &percent))
            chart->setDataPoint(0, i, text, percent, 0);
    }
}

void vnGraphCtrlBarsPanel::postPopulate()
{
    // The base class runs first; the labels are then written onto the data points of the finished
    // chart.
    vnQueryGraph::postPopulate();
    labelBars(getGraph());
}

// ---- rptTourneyOverview ----

wxBEGIN_EVENT_TABLE(rptTourneyOverview, rptBaseOverview)
    EVT_CHECKBOX(wxID_ANY, rptTourneyOverview::chkBox)
wxEND_EVENT_TABLE()

rptTourneyOverview::rptTourneyOverview(wxWindow* parent, int id, const wxString& name, const wxString& reportPart,
                                       bool statistics)
    : rptBaseOverview(parent, id, name, "Tournament", reportPart)
    , m_statistics(statistics)
{
}

void rptTourneyOverview::createGraph(wxWindow* parent, vnQueryGraph** out)
{
    // Makes either the tournament or the hands graph, depending on m_creatingHands, and connects
    // the matching click and zoom handlers. The tournament graph also reports when it is loaded,
    // since the places graph and the checkboxes wait for that. The connections are kept in
    // m_slots.
    auto* made = new vnQueryGraph(parent, wxID_ANY, "GRP-" + getReportName(), "Tournament", true);
    *out = made;
    if (!m_creatingHands)
    {
        Signal_1<vnGraphCtrl::click_info&>& click = made->setGraphClickSignal("id_tourney");
        m_slots.addSlot(click.connect(new Slot_1_MemFunc<rptTourneyOverview, vnGraphCtrl::click_info&>(
            &click, this, &rptTourneyOverview::graphClickTourney)));
        m_slots.addSlot(made->sigLoaded.connect(new Slot_1_MemFunc<rptTourneyOverview, vnQueryCtrlBase*>(
            &made->sigLoaded, this, &rptTourneyOverview::rptTourneyGraphLoaded)));
        Signal_1<vnGraphCtrl::zoom_info&>& zoom = made->setGraphZoomSignal();
        m_slots.addSlot(zoom.connect(new Slot_1_MemFunc<rptTourneyOverview, vnGraphCtrl::zoom_info&>(
            &zoom, this, &rptTourneyOverview::graphZoomTourney)));
    }
    else
    {
        Signal_1<vnGraphCtrl::click_info&>& click = made->setGraphClickSignal("_IdHand");
        m_slots.addSlot(click.connect(new Slot_1_MemFunc<rptTourneyOverview, vnGraphCtrl::click_info&>(
            &click, this, &rptTourneyOverview::graphClickHands)));
        Signal_1<vnGraphCtrl::zoom_info&>& zoom = made->setGraphZoomSignal();
        m_slots.addSlot(zoom.connect(new Slot_1_MemFunc<rptTourneyOverview, vnGraphCtrl::zoom_info&>(
            &zoom, this, &rptTourneyOverview::graphZoomHands)));
    }
}

void rptTourneyOverview::createGraphArea(wxPanel* panel)
{
    // The graph comes first because the places graph takes over its size. The page names
    // Tournament, Places and Hands are compared as text in graphPageShown and graphUnzoom, so a
    // new name has to be changed there as well.
    auto* side = new wxPanel(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    m_graphBar = new vnButtonBar(side, wxID_ANY, "BBAR-Tourney-Overview-Graph", true, 8192, 2048, true, false);
    createGraph(m_graphBar, &graph);
    graph->loadWhenHidden(true);
    createTourneyGraph();
    // The places graph and the checkboxes are made further down. rptTourneyGraphLoaded and
    // loadWith therefore test for null, in case the loaded signal comes before they exist.
    loadWith(graph, nullptr);
    m_graphBar->addPage("Tournament", graph, false);

    m_finishes = new vnGraphCtrlBarsPanel(m_graphBar, wxID_ANY);
    createFinishesGraph();
    m_finishes->SetSize(graph->GetSize());
    m_graphBar->addPage("Places", m_finishes, false);

    // The flag is raised for this one call, so that createGraph connects the hands handlers rather
    // than the tournament ones.
    m_creatingHands = true;
    createGraph(m_graphBar, &m_hands);
    m_creatingHands = false;
    m_graphBar->addPage("Hands", m_hands, false);

    for (int i = 0; i < 4; ++i)
    {
        m_checks[i] = new wxCheckBox(side, wxID_ANY, kChecks[i]);
        m_checks[i]->SetValue(GuiOptions::getBoolean(kSettings, kCheckKeys[i], kCheckDefaults[i]));
        m_graphBar->addControlToEnd(m_checks[i]);
        // The bar shows its controls whenever it lays its row out: keep them hidden while a
        // page without series choices is shown.
        wxCheckBox* box = m_checks[i];
        // Hiding is put off with CallAfter until the bar has finished its layout. The flag is
        // tested a second time then, because the user may have gone back to the tournament page in
        // between.
        box->Bind(wxEVT_SHOW, [this, box](wxShowEvent& event) {
            event.Skip();
            if (event.IsShown() && m_hideChecks)
                box->CallAfter([this, box] {
                    if (m_hideChecks)
                        box->Hide();
                });
        });
    }
    m_graphBar->rightAlignControls(true);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_graphBar, 1, wxEXPAND | wxLEFT | wxRIGHT, 13);
    sizer->AddSpacer(5);
    side->SetSizerAndFit(sizer);
    side->Layout();
    m_graphBar->show();
    // Connected after the bar has been shown, so page selections made during the set-up do not
    // reach the handler.
    m_slots.addSlot(m_graphBar->sigPageSelected.connect(new Slot_2_MemFunc<rptTourneyOverview, int, const wxString&>(
        &m_graphBar->sigPageSelected, this, &rptTourneyOverview::bbarGraphPageSwitch)));
    keyStats->getKeyStats()->setSidePanel(side);
}

// Sets up title, axes and query of the tournament graph from the stored options, not from the
// checkboxes. It runs once at creation and again after each checkbox change; on a repeat the
// caller must clear the graph first, or the axes would be added a second time.
bool rptTourneyOverview::createTourneyGraph()
{
    graph->setTitle(wxString());
    graph->setXAxis(vnQueryGraph::xaxis_sessions);
    graph->getGraph()->showLegend(false);
    graph->getGraph()->setMargins(2);
    graph->tourneySource = 2;
    bool show[4];
    for (int i = 0; i < 4; ++i)
        show[i] = GuiOptions::getBoolean(kSettings, kCheckKeys[i], kCheckDefaults[i]);
    const bool roi = show[0], itm = show[1], adj = show[2], buy = show[3];
    const wxColour blue(91, 195, 255, 255);
    int axis = graph->addYAxis(CurrencyManager::m_inst.getGlobalCurrencySymbol(), vnQueryGraph::yaxis_currency, true,
                               -1, -1, true);
    // Net won is drawn whatever the checkboxes say. The adjusted line shares its currency axis, so
    // the two can be compared directly.
    graph->addYAxisStat(axis, "My Currency Net Won", blue, 0, false, false, false);
    if (adj)
        graph->addYAxisStat(axis, "My Currency Net Adjusted", wxColour(255, 140, 0, 255), 0, false, false, false);
    // ROI and ITM share one percent axis, which is left out when neither is wanted. With the
    // defaults (ROI and ITM on, ADJ and BUY off) the graph gets a currency axis, a percent axis
    // and the id and date axes below.
    if (roi || itm)
    {
        axis = graph->addYAxis("%", vnQueryGraph::yaxis_number, false, -1, -1, true);
        if (roi)
            graph->addYAxisStat(axis, "ROI", wxColour(195, 91, 255, 255), 0, true, false, false);
        if (itm)
            graph->addYAxisStat(axis, "ITM", wxColour(195, 200, 91, 255), 0, true, false, false);
    }
    if (buy)
    {
        axis = graph->addYAxis("#", vnQueryGraph::yaxis_number, false, -1, -1, true);
        graph->addYAxisStat(axis, "Buy-Ins Won", wxColour(91, 90, 195, 255), 0, false, true, false);
    }
    // The tournaments and their dates, under the names the graph gives them when it reads
    // the tournament results. The chart finds the id series by the first title holding its
    // key ("Session", also part of "Session Date"): the ids come first.
    axis = graph->addYAxis("id_tourney", vnQueryGraph::yaxis_int, false, -1, -1, false);
    graph->addYAxisStat(axis, kTourneyStat, blue, 0, false, false, false);
    axis = graph->addYAxis("Date", vnQueryGraph::yaxis_text, false, -1, -1, false);
    graph->addYAxisStat(axis, kTourneyDateStat, blue, 0, false, false, false);
    // A legend is needed once a second visible line joins net won; with all four boxes off it
    // stays hidden.
    m_legend = buy || roi || itm || adj;
    graph->getGraph()->showLegend(m_legend);
    // The graph registers its tournament statistic while it builds its query.
    graph->createQuery(wxString());
    // The title can be looked up only after createQuery has registered the statistic. Zooming
    // later reads the tournament ids from the column of this title, so it is kept in a member.
    tourneyIdColumn = StatManager::inst()->getStatTitle("Tournament Player", kTourneyStat);
    graph->setGraphClickSignal(tourneyIdColumn);
    graph->addGlobalFilter("Tournament");
    graph->addGlobalFilter("Tournament Quick");
    // A repeated call from chkBox finds the graph already in the list of query controls; adding it
    // again would register it twice.
    const Array<vnQueryCtrlBase*> registered = getQueryControls();
    bool known = false;
    for (int i = 0; i < registered.getCount(); ++i)
        known = known || registered[i] == graph;
    if (!known)
        addQuery(graph);
    return true;
}

bool rptTourneyOverview::createFinishesGraph()
{
    // Starts from an empty graph and adds the frequency before the place. labelBars depends on
    // this order, reading counts from series 0 and places from series 1.
    vnGraphCtrlBarsPanel* bars = m_finishes;
    bars->clearCompletely();
    const wxColour red(255, 0, 0, 255);
    int axis = bars->addYAxis("Finish", vnQueryGraph::yaxis_int, false, -1, -1, true);
    bars->addYAxisStat(axis, "__gph__finish_freq_stat", red, 0, false, false, false);
    axis = bars->addYAxis("Finish", vnQueryGraph::yaxis_int, false, -1, -1, false);
    bars->addYAxisStat(axis, "Finish", red, 0, false, false, false);
    // The custom axis goes with customXAxis, which supplies the grouping by place.
    bars->setXAxis(vnQueryGraph::xaxis_custom);
    bars->createQuery(wxString());
    bars->addGlobalFilter("Tournament");
    bars->addGlobalFilter("Tournament Quick");
    addQuery(bars);
    return true;
}

bool rptTourneyOverview::createHandsGraph(vnQueryReport* control, int row, Filter* filter)
{
    // Prepares the hands graph for the tournament in a row and returns true when a new query was
    // built; loading is left to the caller. A row of -1 means the active row. The grid must have
    // the id as sort value in column 0, the site icon markup in column 1 and the label in column
    // 2.
    if (!control || !control->grid)
        return false;
    vnReportCtrl* grid = control->grid;
    if (row == -1)
        row = grid->getActiveRow();
    if (row < 0)
        return false;
    const wxString label = grid->getDataIndex(row, 2);
    const wxString id = grid->getSortDataIndex(row, 0);
    const wxString markup = grid->getDataIndex(row, 1);
    // The condition is added before the checks below, so the filter names the tournament even when
    // the graph is already built for it and false is returned. processQueryStackInfo depends on
    // this, as it ignores the result and searches the filter.
    if (filter)
        filter->appendFilter("@id_tourney=" + id, Array<wxString>(), wxString());
    // Selecting the same tournament again would only repeat the query, so the last id is
    // remembered and compared.
    if (id.empty() || id == lastHandsTourney)
        return false;
    lastHandsTourney = id;
    // The site is read from the icon name. Markup such as {IMG:site_12.png: gives the icon
    // site_12.png, and the part between underscore and dot gives site id 12. Without an icon or a
    // known site no graph is built.
    const wxString icon = wxGetBetween(markup, "{IMG:", ":", 0, 0);
    if (icon.empty())
        return false;
    const int siteId = wxGetAsInt(wxGetBetween(icon, "_", ".", 0, 0), 10, 0);
    SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId);
    if (!site)
        return false;
    ++m_handsBuilds;
    m_hands->clearCompletely();
    m_hands->setTitle("Tournament " + site->getSiteName() + " " + label);
    m_hands->setXAxis(vnQueryGraph::xaxis_hands);
    m_hands->getGraph()->showLegend(false);
    m_hands->getGraph()->setMargins(2);
    const wxColour blue(91, 195, 255, 255);
    const wxString won = m_statistics ? "BB Won" : "Chips Won";
    int axis = m_hands->addYAxis(won, vnQueryGraph::yaxis_number, true, -1, -1, true);
    m_hands->addYAxisStat(axis, won, blue, 0, false, false, false);
    // The hand ids are the column that the click signal below reports, so that graphClickHands can
    // open the clicked hand.
    axis = m_hands->addYAxis("_IdHand", vnQueryGraph::yaxis_int, false, -1, -1, false);
    m_hands->addYAxisStat(axis, "_IdHand", blue, 0, false, false, false);
    // The dates of the hands give the chart its zoom range.
    axis = m_hands->addYAxis("Date", vnQueryGraph::yaxis_text, false, -1, -1, false);
    m_hands->addYAxisStat(axis, "Date", blue, 0, false, false, false);
    m_hands->setGraphClickSignal("_IdHand");
    m_hands->createQuery(wxString());
    return true;
}

void rptTourneyOverview::createHandListReport(wxWindow* parent, vnQueryReportHandsGraphLink** out,
                                              const wxString& title)
{
    // The control is handed out before its query is set, so the caller's pointer is valid while
    // the report loads.
    auto* hands = new vnQueryReportHandsGraphLink(parent, wxID_ANY, "Hand List", true, title, nullptr);
    *out = hands;
    wxString error;
    hands->setQuery(gameType + " Hand/Hands", error, false);
    hands->load(Array<wxString>(), error, false, false);
}

void rptTourneyOverview::createBottomReports(vnButtonBar* grouping, vnButtonBar* basic, vnButtonBar* advanced)
{
    // The index passed here is the bar index used throughout m_stacks and m_reports: 0 for Basic,
    // 1 for Advanced.
    createBottomReports(grouping, basic, "Basic", 0);
    createBottomReports(grouping, advanced, "Advanced", 1);
}

// Fills one bar from the table: one stack per group, one report per level, each stored under its
// role. Since both bars are built from the same table, equal roles in the two bars are twins,
// which is what findRole and getParallelReport work with.
void rptTourneyOverview::createBottomReports(vnButtonBar* grouping, vnButtonBar* bar, const wxString& kind, int index)
{
    const wxString n = getReportName();
    const wxString p = reportPart;
    struct Level
    {
        // One step of a drill path. An empty gridId switches the meaning of definition from a
        // report definition to the title of a hand list.
        const char* label;
        const char* gridId;     // empty: the hand list (the title follows)
        const char* definition; // or the hand-list title
        int role;
    };
    struct GroupSpec
    {
        const char* caption;
        const char* stackName;
        Level levels[4];
        int count;
    };
    // The entries must stand in the order of the group enum, because the loop index is used as the
    // group in m_stacks. The levels of an entry stand in drill order; By Date, for example, goes
    // from month to date to tournament to hands.
    static const GroupSpec kGroups[GROUPS] = {
        {"By Description", "-ByDesc-",
         {{"By Description", "-By-Tournament-Desc-", "-By-Tournament-Desc-", DESC_GRID},
          {"By Selected Description", "-By-Tournament-Sel-Desc-", "-By-Tournament-", DESC_SEL_GRID},
          {"By Description - Hands", "", "Hands for Selected Description", DESC_HANDS}},
         3},
        {"By Buy-in", "-ByBuyin-",
         {{"By Buy-in", "-By-Buyin-", "-By-Buyin-", BUYIN_GRID},
          {"By Selected Buy-in", "-By-Buyin-", "-By-Tournament-", BUYIN_SEL_GRID},
          {"By Buy-in - Hands", "", "Hands for Selected Buyin", BUYIN_HANDS}},
         3},
        {"By Tournament", "-ByTourney-",
         {{"By Tournament", "-By-Tournament-", "-By-Tournament-", TOURNEY_GRID},
          {"By Tournament - Hands", "", "Hands for Selected Tournament", TOURNEY_HANDS}},
         2},
        {"By Date", "-ByMonth-",
         {{"By Month", "-By-Month-", "-By-Month-", MONTH_GRID},
          {"By Date", "-By-Date-", "-By-Date-", DATE_GRID},
          {"By Selected Description", "-By-Date-Tourney-", "-By-Tournament-", DATE_TOURNEY_GRID},
          {"By Date - Hands", "", "Hands for Selected Date", DATE_HANDS}},
         4},
        {"By Position", "-ByPosition-",
         {{"By Position", "-By-Position-", "-By-Position-", POSITION_GRID},
          {"By Position - Hands", "", "Hands for Selected Position", POSITION_HANDS}},
         2},
    };
    for (int g = 0; g < GROUPS; ++g)
    {
        // Without statistics there is no position group. Its stack and reports are then not
        // created, so code that walks the tables has to test for null. Leaving the loop works
        // because position is the last group.
        if (g == POSITION && !m_statistics)
            break;
        const GroupSpec& spec = kGroups[g];
        auto* made = new vnQueryReportStack(grouping, wxID_ANY, "QRS-" + n + spec.stackName + kind);
        bar->addPage(spec.caption, made, true);
        m_stacks[index][g] = made;
        connectToQueryStack(made);
        for (int l = 0; l < spec.count; ++l)
        {
            const Level& level = spec.levels[l];
            vnQueryReport* control = nullptr;
            // The kind completes the names: the first description level in the Basic bar ends in
            // -By-Tournament-Desc-Basic for both the grid id and the definition, which keeps the
            // settings of the two bars apart.
            if (*level.gridId)
                control = createReport(made, "RPT-Tournament-Player/" + p + level.gridId + kind,
                                       "Tournament Player/" + p + level.definition + kind);
            else
            {
                vnQueryReportHandsGraphLink* hands = nullptr;
                createHandListReport(made, &hands, level.definition);
                control = hands;
            }
            addQuery(control);
            made->addReport(level.label, control, this, &rptBaseOverview::getQueryStackInfo);
            m_reports[index][level.role] = control;
            if (isTourneyList(level.role))
            {
                // Moving to another row is enough to redraw the hands graph through tnySelected,
                // without drilling into the tournament.
                control->grid->allowMultiHighlight(true);
                Signal_1<int>& changed = control->grid->sigRowChanged;
                m_slots.addSlot(changed.connect(
                    new Slot_1_MemFunc<rptTourneyOverview, int>(&changed, this, &rptTourneyOverview::tnySelected)));
            }
        }
    }
}

bool rptTourneyOverview::findRole(vnQueryReport* control, int* bar, int* role) const
{
    return findTwinRole(m_reports, control, bar, role);
}

vnQueryReport* rptTourneyOverview::getParallelReport(vnQueryReport* control)
{
    return twinOf(m_reports, control);
}

// Gives the condition that the row's game type puts on a query. Without a control or a grid the
// answer is an empty string.
wxString rptTourneyOverview::getRowFilter(vnQueryReport* control, int row)
{
    if (!control || !control->grid)
        return wxString();
    GridSummaryRows rows(control->grid);
    return OverviewFilters::gameTypeCondition(rows, row);
}

// Adds the conditions that apply beyond a single stack: the stored drill texts, the
// last-tournaments limit taken from the global filter, and the zoom of the tournament graph. The
// readable description is collected in message along the way.
void rptTourneyOverview::applyLocalFilters(Filter* filter, wxString* message)
{
    for (int t = 0; t < TEXTS; ++t)
        appendLocalFilter(m_texts[t], filter, message);
    Filter global;
    Filter::getGlobalFilter("Tournament", global);
    wxString name;
    int siteId = 0;
    // The last-tournaments limit is worked out for the active player, so name and site have to be
    // known before lastTournamentsFilter is called.
    Player::inst()->getActivePlayer(&name, &siteId, false, false);
    wxString last = OverviewFilters::lastTournamentsFilter(global.getFilterList(false),
                                                           OverviewFilters::activePlayerCondition(name, siteId));
    if (!last.empty())
        appendLocalFilter(last, filter, message);
    // While the graph is zoomed, the tournaments in the visible range are added by id. Callers
    // that want the zoom gone must therefore unzoom before they call this method.
    if (graph && graph->getGraph()->isZoomed())
    {
        Array<int> ids;
        graph->getGraph()->getZoomedIDs(tourneyIdColumn, ids);
        graph->appendZoomFilterAllIDs(filter, ids, "id_tourney_summary");
    }
}

// Gives the reports of both bars one common stack filter. The report in leaveOut keeps its
// filters, and a null filter counts as an empty one. Earlier filters are cleared first, so
// conditions from a former drill do not add up.
void rptTourneyOverview::setOtherReportFilters(vnQueryReport* leaveOut, Filter* filter)
{
    for (int b = 0; b < 2; ++b)
        for (int r = 0; r < ROLES; ++r)
        {
            vnQueryReport* control = m_reports[b][r];
            if (!control || control == leaveOut)
                continue;
            control->hardClearFilters();
            control->setLocalFilter(filter ? *filter : Filter(), "STACK FILTER");
        }
}

vnQueryGraph* rptTourneyOverview::processQueryStackInfo(vnQueryReportStack*, vnQueryReport* previous,
                                                        vnQueryReport* current, Filter* stackFilter,
                                                        Filter* localFilter, wxString*, wxString* message)
{
    // Called for a step from one report of a stack to the next. It turns the active row of the
    // previous report into a filter, spreads that filter, and returns the graph that goes with it,
    // or null when no graph follows. Equal reports mean there is no step, so only the shared
    // conditions are added.
    if (previous == current)
    {
        applyLocalFilters(stackFilter, message);
        return nullptr;
    }
    m_selectedTourney.clear();
    vnQueryGraph* result = graph;
    bool applyLocal = true;
    int bar = 0;
    int role = -1;
    // The role found here is used again at the end to move the twin stack. A step that starts from
    // a hand list skips the row handling but still reaches that part; an unknown report leaves the
    // role at -1 and moves nothing.
    if (findRole(previous, &bar, &role) && previous->grid && !isHandList(role))
    {
        vnReportCtrl* grid = previous->grid;
        const int row = grid->getActiveRow();
        GridSummaryRows rows(grid);
        using OverviewFilters::Level;
        // Translates a table description into its database id for drillText. Without a connection
        // the id stays -1.
        auto tableType = [](const wxString& description) {
            int id = -1;
            wxString error;
            SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(
                ConnectionManager::inst()->getActiveDatabase(), error, "rptTourneyOverview", true);
            if (connection)
                id = LookupManager::sm_inst.getTableType(connection, description);
            return id;
        };
        // Stores the condition for a level and tells whether there was one. An empty text leaves
        // the former value untouched, so the calls below change the graphs only after a real
        // drill.
        auto apply = [&](Level level, int text) {
            const OverviewFilters::DrillText drill = OverviewFilters::drillText(level, rows, row, tableType);
            if (drill.text.empty())
                return false;
            m_texts[text] = drill.text;
            return true;
        };
        if (row >= 0)
            switch (role)
            {
            case DESC_GRID:
                // A text that is already set is kept. The twin stack runs through the same step,
                // and its own active row must not replace what the user chose.
                if (m_texts[TEXT_DESC].empty())
                    apply(Level::TourneyDesc, TEXT_DESC);
                break;
            case BUYIN_GRID:
                if (m_texts[TEXT_BUYIN].empty())
                {
                    const OverviewFilters::DrillText drill = OverviewFilters::drillText(Level::TourneyBuyin, rows, row);
                    // The buy-in condition needs a column that the user can remove from the
                    // report. If it is missing, the step is given up after the message: nothing is
                    // stored, and the other reports keep their filters.
                    if (drill.missingBuyin)
                    {
                        wxMessageBoxVN3("This functionality requires the stat 'Game Currency Buy-In' to be present in "
                                        "the report. Use 'Configure Report' via report right-click menu.",
                                        "Overview Error", wxOK | wxICON_ERROR, this, false, 0, 0, "&OK", "&Cancel",
                                        "&Yes", "&No");
                        processRefresh();
                        return nullptr;
                    }
                    m_texts[TEXT_BUYIN] = drill.text;
                }
                break;
            case DESC_SEL_GRID:
            case BUYIN_SEL_GRID:
            case TOURNEY_GRID:
            case DATE_TOURNEY_GRID:
            {
                const wxString label = grid->getDataIndex(row, 2);
                const wxString icon = wxGetBetween(grid->getDataIndex(row, 1), "{IMG:", ":", 0, 0);
                if (current)
                    current->removeLocalFilter("CHART ZOOM");
                // The result does not matter here; what counts is that the call adds the
                // tournament id to stackFilter, even when the hands graph is already built for it.
                createHandsGraph(previous, -1, stackFilter);
                Filter::group root;
                stackFilter->getFilters(root);
                // A tournament id already pins down the hands, so the shared conditions are left
                // out. The search text includes the equals sign and so does not match
                // id_tourney_summary conditions, such as those of a zoom.
                for (int i = 0; i < root.filters.getCount(); ++i)
                    if (root.filters[i].name.Find("id_tourney=") != wxNOT_FOUND)
                        applyLocal = false;
                // The label is escaped because hideDisplayFilterMsg puts it into an HTML link; the
                // icon is added as an image after it.
                m_selectedTourney = OverviewFilters::escapeHtml(label) + "<img src=\"" + Options::getDataDirectory() +
                                    "/Images/" + icon + "\" >";
                hideDisplayFilterMsg();
                // The tournament graph keeps its content, as the step leads to the hands of one
                // tournament.
                result = nullptr;
                break;
            }
            case MONTH_GRID:
                // A month still covers many days, so the graphs are marked as not narrowed; the
                // date step below sets the mark.
                if (m_texts[TEXT_DATE].empty() && apply(Level::TourneyMonth, TEXT_DATE))
                {
                    setStackFiltered(graph, false);
                    setStackFiltered(m_finishes, false);
                }
                break;
            case DATE_GRID:
                // A date may replace an empty text, a month or an adjusted date range, since it is
                // the narrower choice on the same path. If the text is already some other date
                // condition, it is kept and apply is not called.
                if ((m_texts[TEXT_DATE].empty() || m_texts[TEXT_DATE].StartsWith("@date_played_year_month_summary=") ||
                     m_texts[TEXT_DATE].StartsWith("@(date_played_summary_adjusted")) &&
                    apply(Level::TourneyDate, TEXT_DATE))
                {
                    setStackFiltered(graph, true);
                    setStackFiltered(m_finishes, true);
                }
                break;
            case POSITION_GRID:
                if (m_texts[TEXT_POSITION].empty() && apply(Level::TourneyPosition, TEXT_POSITION))
                {
                    setStackFiltered(graph, true);
                    setStackFiltered(m_finishes, true);
                }
                break;
            default:
                break;
            }
    }
    if (applyLocal)
        applyLocalFilters(stackFilter, message);
    // The report the step came from is left out, so its own list does not shrink to the row that
    // was just opened.
    setOtherReportFilters(previous, stackFilter);
    *localFilter = *stackFilter;

    // The twin stack follows; the guard keeps its run from driving this stack again.
    if (role >= 0 && !m_inTwinDrill)
    {
        // With two bars, 1 - bar is the other one: 0 gives 1 and 1 gives 0. The twins of both
        // reports are passed so that the other stack makes the same step.
        followInTwin(m_stacks[1 - bar][groupOfRole(role)], previous, getParallelReport(previous),
                     getParallelReport(current));
    }
    return result;
}

void rptTourneyOverview::resetAllFilters()
{
    // Resets the tournament stacks after the others. Null entries are skipped, as the position
    // stacks exist only with statistics.
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < GROUPS; ++g)
            if (m_stacks[b][g] && g != TOURNEY)
                m_stacks[b][g]->filterReset();
    for (int b = 0; b < 2; ++b)
        if (m_stacks[b][TOURNEY])
            m_stacks[b][TOURNEY]->filterReset();
}

// Handles the links of the message line. A filter link removes the condition of its group and
// moves that group's stacks up in both bars; the Hands link leaves the hand list.
void rptTourneyOverview::linkLabel(const wxString& link)
{
    // With a tournament selected, the stack stands one level deeper, so two steps are needed to
    // get above the filtered level. The number is fixed before the stacks move, because stack
    // handling can clear m_selectedTourney.
    const int steps = m_selectedTourney.empty() ? 1 : 2;
    int group = -1;
    if (link == "Filter Desc")
        group = DESC;
    else if (link == "Filter Buyin")
        group = BUYIN;
    else if (link == "Filter Date")
        group = DATE;
    else if (link == "Filter Position")
        group = POSITION;
    if (group >= 0)
    {
        m_texts[textOfGroup(group)].clear();
        for (int b = 0; b < 2; ++b)
            for (int i = 0; i < steps; ++i)
                if (m_stacks[b][group])
                    m_stacks[b][group]->backOneLevel();
        resetAllFilters();
    }
    else if (link == "Hands")
    {
        // In each bar at most one stack moves: the search stops at the first hand list that is
        // shown and takes its stack up one level.
        static const int kOrder[] = {DATE_HANDS, POSITION_HANDS, BUYIN_HANDS, DESC_HANDS, TOURNEY_HANDS};
        for (int b = 0; b < 2; ++b)
            for (int role : kOrder)
                if (m_reports[b][role] && m_reports[b][role]->IsShown())
                {
                    m_stacks[b][groupOfRole(role)]->backOneLevel();
                    break;
                }
        m_selectedTourney.clear();
        hideDisplayFilterMsg();
    }
    // The link also goes to the base class, including those already handled here.
    rptBaseOverview::linkLabel(link);
}

// After a jump back in a stack, drops the condition of that stack's group and rebuilds everything
// from what remains. Conditions of the other groups stay in force.
void rptTourneyOverview::queryStackBreadcrumb(vnQueryReport* control)
{
    m_selectedTourney.clear();
    int bar = 0;
    int role = 0;
    if (findRole(control, &bar, &role))
    {
        // The tournament group has no text of its own and gives -1, which must not be used as an
        // index.
        const int text = textOfGroup(groupOfRole(role));
        if (text >= 0)
            m_texts[text].clear();
    }
    // The zoom has to go before applyLocalFilters runs, since that method would otherwise add the
    // zoomed tournaments to the fresh filter.
    if (graph)
        graph->unzoom(true);
    Filter fresh;
    wxString message;
    applyLocalFilters(&fresh, &message);
    setOtherReportFilters(nullptr, &fresh);
    loadWith(keyStats, &fresh);
    loadWith(graph, &fresh);
    loadWith(m_finishes, &fresh);
}

void rptTourneyOverview::queryStackBackToRoot()
{
    static const int kRoles[] = {DESC_GRID, DESC_SEL_GRID, BUYIN_GRID,        BUYIN_SEL_GRID, TOURNEY_HANDS, MONTH_GRID,
                                 DATE_GRID, DATE_TOURNEY_GRID, DATE_HANDS, POSITION_GRID,  POSITION_HANDS};
    // Removes the zoom by its filter name, which leaves a filter set under another name, such as
    // STACK FILTER, in place.
    for (int role : kRoles)
        for (int b = 0; b < 2; ++b)
            if (m_reports[b][role])
                m_reports[b][role]->removeLocalFilter("CHART ZOOM");
    rptBaseOverview::queryStackBackToRoot();
}

void rptTourneyOverview::removeAllFilters()
{
    m_selectedTourney.clear();
    // The texts are emptied before the stacks return to their roots, because a stack step that
    // calls applyLocalFilters would bring the old conditions back.
    for (int t = 0; t < TEXTS; ++t)
        m_texts[t].clear();
    Filter empty;
    setOtherReportFilters(nullptr, &empty);
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < GROUPS; ++g)
            if (m_stacks[b][g])
                m_stacks[b][g]->backToRoot();
    queryStackBackToRoot();
    if (m_hands)
        m_hands->unzoom(true);
    if (graph)
        graph->unzoom(true);
    if (m_finishes)
        m_finishes->unzoom(true);
    // The tournament and places graphs are loaded again without filters. The hands graph is
    // unzoomed above but not reloaded, as it belongs to one tournament.
    for (vnQueryGraph* g : {graph, static_cast<vnQueryGraph*>(m_finishes)})
        if (g)
        {
            g->hardClearFilters();
            wxString error;
            g->reload(error, false, false);
        }
}

// Puts the message line together from the filter message, the zoom message and the link for the
// selected tournament, then hands it to the base class. With a filter message A and nothing else,
// the text becomes " | A | ".
void rptTourneyOverview::hideDisplayFilterMsg()
{
    const wxString hands =
        m_selectedTourney.empty() ? wxString() : " <a href=\"Hands\">Hands: " + m_selectedTourney + "</a>";
    wxString text;
    if (!lastMessage.empty())
        text = " | " + lastMessage;
    if (!zoomMessage.empty())
    {
        if (text.empty())
            text = " | ";
        text += zoomMessage;
    }
    text += hands;
    if (!text.empty() && !text.EndsWith(" | "))
        text += " | ";
    // The bare message is saved and put back after the base call. Otherwise the separators, zoom
    // text and link could end up in lastMessage and pile up with each further call.
    const wxString kept = lastMessage;
    rptBaseOverview::hideDisplayFilterMsg(text);
    if (!text.empty())
        lastMessage = kept;
}

void rptTourneyOverview::chkBox(wxCommandEvent&)
{
    // The boxes are locked and repainted at once, before the graph is rebuilt, so no second click
    // gets in between. rptTourneyGraphLoaded unlocks them when the new data has arrived.
    for (int i = 0; i < 4; ++i)
        if (m_checks[i])
        {
            m_checks[i]->Enable(false);
            m_checks[i]->Refresh();
            m_checks[i]->Update();
        }
    // The states must be stored before the rebuild, because createTourneyGraph reads the options
    // and not the boxes.
    for (int i = 0; i < 4; ++i)
        if (m_checks[i])
            GuiOptions::setBoolean(kSettings, kCheckKeys[i], m_checks[i]->GetValue());
    graph->clearCompletely();
    createTourneyGraph();
    wxString error;
    graph->reload(error, false, false);
}

// Brings the places graph in line with the tournament graph and unlocks the checkboxes. Besides
// the loaded signal, graphZoomTourney calls it directly; the zoom reaches the places graph through
// applyLocalFilters.
void rptTourneyOverview::rptTourneyGraphLoaded(vnQueryCtrlBase*)
{
    if (!graph || graph->getXAxis() == vnQueryGraph::xaxis_hands)
        return;
    logMessage("rptTourneyOverview", wxString::Format("[%s] Tournament graph: %d tournaments", getReportName(),
                                                      graph->getGraph()->getDataPointSize(0)));
    Filter filter;
    wxString message;
    applyLocalFilters(&filter, &message);
    loadWith(m_finishes, &filter);
    for (int i = 0; i < 4; ++i)
        if (m_checks[i])
            m_checks[i]->Enable(true);
}

void rptTourneyOverview::bbarGraphPageSwitch(int, const wxString&)
{
    // The bar lays its controls out after it has told the page: show or hide them after that.
    CallAfter([this] { graphPageShown(); });
}

// Adapts the checkboxes and the zoom message to the page now shown. The boxes choose series of the
// tournament graph, so the other two pages hide them.
void rptTourneyOverview::graphPageShown()
{
    const wxString name = m_graphBar->getActiveButtonName();
    vnQueryGraph* shown = graph;
    if (name == "Places")
    {
        m_finishes->getGraph()->SetSize(graph->getGraph()->GetSize());
        m_finishes->getGraph()->Refresh();
        m_finishes->getGraph()->Update();
        m_hideChecks = true;
        for (wxCheckBox* box : m_checks)
            box->Hide();
        shown = m_finishes;
    }
    else if (name == "Tournament")
    {
        // The flag is lowered before the boxes are shown; with the flag still set, the show
        // handler from createGraphArea would hide them again.
        m_hideChecks = false;
        for (wxCheckBox* box : m_checks)
            box->Show();
    }
    else if (name == "Hands")
    {
        m_hideChecks = true;
        for (wxCheckBox* box : m_checks)
            box->Hide();
        shown = m_hands;
    }
    // Each graph has a zoom of its own, so the message is rebuilt from the one on the current
    // page.
    graphZoomMsg(shown->getGraph()->getZoomInfo());
}

void rptTourneyOverview::graphZoomMsg(const vnGraphCtrl::zoom_info& zoom)
{
    // An index of -1 at either end means no zoom and clears the message. Valid dates are read as
    // UTC and shown in local time: at two hours ahead of UTC, 22:30 appears as 00:30 of the next
    // day.
    if (zoom.indexBegin == -1 || zoom.indexEnd == -1)
        zoomMessage.clear();
    else if (zoom.dateBegin.IsValid() && zoom.dateEnd.IsValid())
        zoomMessage = wxString::Format(" Graph Zoom Filter %s - %s <a href=\"Unzoom\">Unzoom</a><br>",
                                       zoom.dateBegin.FromTimezone(wxDateTime::UTC).Format("%c"),
                                       zoom.dateEnd.FromTimezone(wxDateTime::UTC).Format("%c"));
    hideDisplayFilterMsg();
}

// Opens the clicked tournament as if its row had been activated in the Basic tournament list. A
// negative id, or an id that has no row in the list, ends without a drill.
void rptTourneyOverview::graphClickTourney(vnGraphCtrl::click_info& click)
{
    wxBusyCursor busy;
    vnQueryReport* list = m_reports[0][TOURNEY_GRID];
    if (!list || !list->grid || click.id < 0)
        return;
    // The drill goes through the tournament list of the Basic page: bring it up, and read
    // it first when it has not been shown yet.
    if (groupingBar && groupingBar->getActivePageTitle() != "Basic")
        groupingBar->selectPageByTitle("Basic", true);
    if (basicBar && basicBar->getActivePageTitle() != "By Tournament")
        basicBar->selectPageByTitle("By Tournament", true);
    // If the stack is already at the hand list, it has to go back to the tournament list first, as
    // the activation below starts from there.
    if (m_stacks[0][TOURNEY] && m_stacks[0][TOURNEY]->getActiveReport() != list)
        m_stacks[0][TOURNEY]->backToRoot();
    // The search below needs the rows, so a list that is empty or still waiting for its data is
    // loaded first.
    if (list->grid->getRowCount() == 0 || list->isLoadPending() || list->isRetrievePending())
    {
        wxString error;
        list->load(Array<wxString>(), error, true, true);
    }
    const wxString value = wxString::Format("%d", click.id);
    for (int id = 0; id < list->grid->getRowCount(); ++id)
        if (list->grid->getData(id, 0) == value)
        {
            list->grid->setActiveRowID(id, true, false, false);
            // The row is made active before the event is sent, because processQueryStackInfo reads
            // the active row of the list. ProcessEvent runs the handlers before it returns, while
            // the busy cursor is still shown.
            wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
            event.SetEventObject(list);
            event.m_itemIndex = id;
            list->GetEventHandler()->ProcessEvent(event);
            return;
        }
}

void rptTourneyOverview::graphClickHands(vnGraphCtrl::click_info& click)
{
    wxBusyCursor busy;
    // Opens the hand through the Basic tournament hand list. The cast fits because
    // createBottomReports stores a hand list report under each hands role.
    if (auto* hands = static_cast<vnQueryReportHands*>(m_reports[0][TOURNEY_HANDS]))
        hands->dblClickEmulate(click.id);
}

// Passes a zoom of the tournament graph on to the summary reports of both bars by tournament id.
// When the zoom is lifted, the id list stays empty and the reports get the same call, with the -1
// indexes telling them so. Hand lists are not in the role list; they are zoomed by graphZoomHands.
void rptTourneyOverview::graphZoomTourney(vnGraphCtrl::zoom_info& zoom)
{
    wxBusyCursor busy;
    Array<int> ids;
    if (zoom.graph && zoom.indexBegin != -1 && zoom.indexEnd != -1)
        zoom.graph->getZoomedIDs(tourneyIdColumn, ids);
    static const int kRoles[] = {DESC_GRID, DESC_SEL_GRID, BUYIN_GRID,        BUYIN_SEL_GRID, TOURNEY_GRID,
                                 MONTH_GRID, DATE_GRID,    DATE_TOURNEY_GRID, POSITION_GRID};
    for (int b = 0; b < 2; ++b)
        for (int role : kRoles)
            if (m_reports[b][role])
                zoomReportByIDs(m_reports[b][role], nullptr, ids, "id_tourney_summary", zoom);
    zoomKeyStats(graph, zoom, "tourney_summary.date_start");
    graphZoomMsg(zoom);
    // Called directly so that the places graph takes over the new zoom range.
    rptTourneyGraphLoaded(graph);
}

// Narrows the key statistics to the zoomed tournaments by id rather than by a date range, so they
// cover the same tournaments as the reports.
void rptTourneyOverview::zoomKeyStats(vnQueryGraph* source, const vnGraphCtrl::zoom_info& zoom, const wxString&)
{
    Array<int> ids;
    if (zoom.graph && zoom.indexBegin != -1 && zoom.indexEnd != -1)
        zoom.graph->getZoomedIDs(tourneyIdColumn, ids);
    Filter filter;
    if (source)
        source->appendZoomFilterAllIDs(&filter, ids, "id_tourney_summary");
    // Once the zoom is lifted, the key statistics are loaded without a filter. The message line
    // then goes back to the plain filter message, or is hidden when there is none.
    if (zoom.indexBegin == -1 || zoom.indexEnd == -1)
    {
        loadWith(keyStats, nullptr);
        if (lastMessage.empty())
            rptBaseOverview::hideDisplayFilterMsg(wxString());
        else
            messageWindow->setPage(frameFilterMsg(lastMessage),
                                   vnHtmlWindow::PAGE_CENTER | vnHtmlWindow::PAGE_ITALIC);
        return;
    }
    loadWith(keyStats, &filter);
}

void rptTourneyOverview::graphZoomHands(vnGraphCtrl::zoom_info& zoom)
{
    wxBusyCursor busy;
    // Hands are zoomed by the time they were played, using the date series that createHandsGraph
    // adds. The hand lists of both bars follow, whether they are on screen or not.
    static const int kRoles[] = {DATE_HANDS, POSITION_HANDS, BUYIN_HANDS, DESC_HANDS, TOURNEY_HANDS};
    for (int b = 0; b < 2; ++b)
        for (int role : kRoles)
            if (m_reports[b][role])
                zoomReportByDates(m_hands, nullptr, static_cast<vnQueryReportHands*>(m_reports[b][role]),
                                  "date_played", "date_played", zoom, true);
    m_hands->Refresh();
    graphZoomMsg(zoom);
    if (getLowerPanel())
        getLowerPanel()->Layout();
}

// Draws the hands graph for a newly selected tournament row. A row of -1 means no selection.
void rptTourneyOverview::tnySelected(int row)
{
    if (row == -1)
        return;
    bool handList = false;
    vnQueryReport* shown = findVisibleReport(&handList);
    if (!shown || !shown->grid)
        return;
    Filter filter;
    // True means a query for another tournament was built; selecting the same one again loads
    // nothing. The old zoom belongs to the previous tournament and is removed before the new data
    // is loaded.
    if (createHandsGraph(shown, row, &filter))
    {
        m_hands->unzoom(true);
        wxString message = lastMessage;
        loadGraph(m_hands, &filter, &filter, nullptr, message);
    }
}

// Returns the report on screen, looking through the Basic bar first, or null if none is visible.
// For a hand list it returns the report above it and sets handListShown, since the row that chose
// the hands is found there.
vnQueryReport* rptTourneyOverview::findVisibleReport(bool* handListShown)
{
    if (handListShown)
        *handListShown = false;
    static const int kOrder[] = {DESC_GRID,  DESC_SEL_GRID, DESC_HANDS,        BUYIN_GRID, BUYIN_SEL_GRID,
                                 BUYIN_HANDS, TOURNEY_GRID, TOURNEY_HANDS,     MONTH_GRID, DATE_GRID,
                                 DATE_TOURNEY_GRID, DATE_HANDS, POSITION_GRID, POSITION_HANDS};
    for (int b = 0; b < 2; ++b)
        for (int role : kOrder)
        {
            vnQueryReport* control = m_reports[b][role];
            if (!control || !control->grid || !control->grid->IsShownOnScreen())
                continue;
            if (!isHandList(role))
                return control;
            if (handListShown)
                *handListShown = true;
            static const int kAbove[] = {DESC_SEL_GRID, BUYIN_SEL_GRID, TOURNEY_GRID, DATE_TOURNEY_GRID,
                                         POSITION_GRID};
            // The position group has no tournament list, so its hand list leads back to the
            // position report itself.
            const int above = role == DESC_HANDS      ? kAbove[0]
                              : role == BUYIN_HANDS   ? kAbove[1]
                              : role == TOURNEY_HANDS ? kAbove[2]
                              : role == DATE_HANDS    ? kAbove[3]
                                                      : kAbove[4];
            return m_reports[b][above];
        }
    return nullptr;
}

void rptTourneyOverview::graphUnzoom()
{
    // The hands graph has its own zoom. The other two are unzoomed together, because the places
    // graph shows the range chosen in the tournament graph.
    if (m_graphBar && m_graphBar->getActivePageTitle() == "Hands")
        m_hands->unzoom(true);
    else
    {
        graph->unzoom(true);
        m_finishes->unzoom(true);
    }
}
