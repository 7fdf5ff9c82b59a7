/*
 * Shows a heat map of hold'em starting hands for one statistic and, after a click on a cell, that
 * hand's key statistics, hand list and graph. createReports builds the windows and must run first;
 * createOptionsControl adds the chooser, the range switch and the filter panel, whose changes lead
 * to loadSelectedStat. The map and the details of a cell take their option filters from
 * applyOptionFilters, so they cover the same hands. A click also runs loadOverall, a separate
 * query for the active player that leaves those option filters out. The options are stored in
 * GuiOptions under the report's settings group.
 */
#include "Gui/Reports/rptHeatMapHoldemHands.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include "Core/Log.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryManager.h"
#include "Database/Stats/StatManager.h"
#include "Filters/Filter.h"
#include "Gui/Controls/Charts/vnHeatMap.h"
#include "Players/Player.h"
#include "Gui/Controls/vnBoolSwitch.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnKeyStats.h"
#include "Gui/Controls/vnQuickStatChooser.h"
#include "Gui/Controls/vnResizer.h"
#include "Gui/Controls/vnScrollContainer.h"
#include "Gui/Reports/cbiReportOptions.h"
#include "Gui/Reports/vnQueryGraph.h"
#include "Gui/Reports/vnQueryHeatMapHoldemHands.h"
#include "Gui/Reports/vnQueryKeyStats.h"
#include "Gui/Reports/vnQueryReportHands.h"

namespace
{
// Searches the window tree depth first and returns the first static box with exactly this label,
// or null. It reaches a box that another control has created inside itself.
wxStaticBox* findStaticBox(wxWindow* window, const wxString& label)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* box = dynamic_cast<wxStaticBox*>(child))
            if (box->GetLabel() == label)
                return box;
        if (wxStaticBox* found = findStaticBox(child, label))
            return found;
    }
    return nullptr;
}

// The match is case-sensitive. A text that is not in the list leaves the selection alone, so a
// caller that needs a fallback selects one beforehand.
void selectText(wxComboBox* combo, const wxString& text)
{
    const int at = combo->FindString(text, true);
    if (at != wxNOT_FOUND)
        combo->SetSelection(at);
}
} // namespace

// ---- rptHeatMapOptions --------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(rptHeatMapOptions, wxPanel)
    EVT_CHECKBOX(wxID_ANY, rptHeatMapOptions::chkChanged)
    EVT_COMBOBOX(wxID_ANY, rptHeatMapOptions::cmbChanged)
wxEND_EVENT_TABLE()

rptHeatMapOptions::rptHeatMapOptions(wxWindow* parent, rptHeatMapHoldemHands* report, const wxString& settingsGroup)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel")
    , report(report)
    , settingsGroup(settingsGroup)
{
    // Creates a box with its stored state, or with the given default if nothing is stored.
    // SetValue sends no event in wxWidgets, so filling the panel starts no load and no save.
    auto check = [&](const wxString& label, const wxString& key, bool value) {
        auto* box = new wxCheckBox(this, wxID_ANY, label);
        box->SetValue(GuiOptions::getBoolean(settingsGroup, key, value));
        return box;
    };
    chkPosBB = check("Big Blind", "PosBB", true);
    chkPosSB = check("Small Blind", "PosSB", true);
    chkPosEP = check("Early", "PosEP", true);
    chkPosMP = check("Middle", "PosMP", true);
    chkPosCO = check("Cut Off", "PosCO", true);
    chkPosBT = check("Button", "PosBT", true);
    chkEffBB = check("Effective BBs", "EffBB", false);

    wxArrayString stacks;
    for (const char* entry : {"10", "25", "50", "75", "90", "100", "110", "125", "150", "200", "250"})
        stacks.Add(entry);
    // The stack lists can be typed into, and the validator limits the typing to digits. Each combo
    // box keeps its own copy of it.
    wxTextValidator digits(wxFILTER_DIGITS);
    cmbEffBBBeg = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, stacks, wxCB_DROPDOWN,
                                 digits);
    // Added after the first list was built from the array, so "300" is offered as the upper bound
    // only.
    stacks.Add("300");
    cmbEffBBEnd = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, stacks, wxCB_DROPDOWN,
                                 digits);
    // The fallback for a stored value that is not in the list: a stored "95" finds no entry and
    // leaves "10" selected.
    cmbEffBBBeg->SetSelection(0);
    selectText(cmbEffBBBeg, GuiOptions::getString(settingsGroup, "EffBBBeg", "90"));
    cmbEffBBEnd->SetSelection(0);
    selectText(cmbEffBBEnd, GuiOptions::getString(settingsGroup, "EffBBEnd", "110"));

    chkNumPlayers = check("Number of Players", "NumPlayers", false);
    wxArrayString players;
    for (int i = 2; i <= 10; ++i)
        players.Add(wxString::Format("%d", i));
    // Read-only, unlike the stack lists, so a bound can only be one of the entries 2 to 10.
    cmbNumPlayersBeg = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, players,
                                      wxCB_DROPDOWN | wxCB_READONLY);
    cmbNumPlayersEnd = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, players,
                                      wxCB_DROPDOWN | wxCB_READONLY);
    selectText(cmbNumPlayersBeg, GuiOptions::getString(settingsGroup, "NumPlayersBeg", "2"));
    selectText(cmbNumPlayersEnd, GuiOptions::getString(settingsGroup, "NumPlayersEnd", "10"));

    // Has to wait until both check boxes and all four lists exist, because it uses each of them.
    enableDisable();

    // Lets a list shrink to a third of its first width, so that two of them and the "to" fit side
    // by side in a narrow panel.
    const wxSize initial = cmbEffBBBeg->GetSize();
    const wxSize least(initial.GetWidth() / 3, initial.GetHeight());
    for (wxComboBox* combo : {cmbEffBBBeg, cmbEffBBEnd, cmbNumPlayersBeg, cmbNumPlayersEnd})
        combo->SetMinSize(least);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Two columns, filled row by row: Big Blind sits beside Small Blind, Early beside Middle, Cut
    // Off beside Button.
    auto* grid = new wxGridSizer(2);
    for (wxCheckBox* box : {chkPosBB, chkPosSB, chkPosEP, chkPosMP, chkPosCO, chkPosBT})
        grid->Add(box, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    sizer->Add(grid, 0, wxEXPAND, 0);
    // Lays out one range block: a line, the check box, and below it the two bounds sharing the
    // width equally around "to".
    auto range = [&](wxCheckBox* box, wxComboBox* low, wxComboBox* high) {
        sizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 3);
        sizer->Add(box, 0, wxALL, 3);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(low, 1, wxEXPAND | wxALL, 3);
        row->Add(new wxStaticText(this, wxID_ANY, "to"), 0, wxALIGN_CENTER_VERTICAL, 0);
        row->Add(high, 1, wxEXPAND | wxALL, 3);
        sizer->Add(row, 0, wxEXPAND, 0);
    };
    range(chkEffBB, cmbEffBBBeg, cmbEffBBEnd);
    range(chkNumPlayers, cmbNumPlayersBeg, cmbNumPlayersEnd);
    sizer->AddSpacer(5);
    SetSizer(sizer);
    sizer->Fit(this);
}

// Greys out the bounds of a range that is switched off. applyOptionFilters tests the same check
// boxes, so greyed bounds do not filter.
void rptHeatMapOptions::enableDisable()
{
    cmbEffBBBeg->Enable(chkEffBB->GetValue());
    cmbEffBBEnd->Enable(chkEffBB->GetValue());
    cmbNumPlayersBeg->Enable(chkNumPlayers->GetValue());
    cmbNumPlayersEnd->Enable(chkNumPlayers->GetValue());
}

// The keys must be those the constructor reads, or a setting falls back to its default the next
// time. The "Range" setting is not among them; boolSwitch stores it.
void rptHeatMapOptions::saveSettings()
{
    GuiOptions::setBoolean(settingsGroup, "PosBB", chkPosBB->GetValue());
    GuiOptions::setBoolean(settingsGroup, "PosSB", chkPosSB->GetValue());
    GuiOptions::setBoolean(settingsGroup, "PosEP", chkPosEP->GetValue());
    GuiOptions::setBoolean(settingsGroup, "PosMP", chkPosMP->GetValue());
    GuiOptions::setBoolean(settingsGroup, "PosCO", chkPosCO->GetValue());
    GuiOptions::setBoolean(settingsGroup, "PosBT", chkPosBT->GetValue());
    GuiOptions::setBoolean(settingsGroup, "EffBB", chkEffBB->GetValue());
    GuiOptions::setString(settingsGroup, "EffBBBeg", cmbEffBBBeg->GetStringSelection());
    GuiOptions::setString(settingsGroup, "EffBBEnd", cmbEffBBEnd->GetStringSelection());
    GuiOptions::setBoolean(settingsGroup, "NumPlayers", chkNumPlayers->GetValue());
    GuiOptions::setString(settingsGroup, "NumPlayersBeg", cmbNumPlayersBeg->GetStringSelection());
    GuiOptions::setString(settingsGroup, "NumPlayersEnd", cmbNumPlayersEnd->GetStringSelection());
}

// Handles every check box of the panel, positions included. The settings are saved even when there
// is no report to reload.
void rptHeatMapOptions::chkChanged(wxCommandEvent&)
{
    enableDisable();
    if (report)
        report->loadSelectedStat();
    saveSettings();
}

// EVT_COMBOBOX is sent when an entry is picked from a list. Typed text has no handler here and is
// read at the next reload.
void rptHeatMapOptions::cmbChanged(wxCommandEvent&)
{
    if (report)
        report->loadSelectedStat();
    saveSettings();
}

// ---- rptHeatMapHoldemHands ----------------------------------------------------------------

rptHeatMapHoldemHands::rptHeatMapHoldemHands(wxWindow* parent, const wxString& section, int id,
                                             const wxString& suffix)
    : rptReportBase(parent, id, "HeatMapViewHoldemHands-" + suffix)
    , section(section)
{
}

// Builds the upper half from the key statistics, with the heat map as their side panel, and the
// lower half from the hand list and the graph. The map stays unloaded here, since its statistic
// comes from the chooser that createOptionsControl makes.
void rptHeatMapHoldemHands::createReports()
{
    auto* resizer = new vnResizer(this, wxID_ANY, wxVERTICAL, 0, wxString());
    const wxString statSection = section + " Player";
    // Prefers the key statistics made for the heat map and falls back to the general ones if the
    // section has no such report.
    const wxString keyReport = StatManager::inst()->containsReport(statSection, "Statistics-KeyStats-Holdem-Heat-Map")
                                   ? "Statistics-KeyStats-Holdem-Heat-Map"
                                   : "Statistics-KeyStats";
    keyStats = new vnQueryKeyStats(resizer, wxID_ANY, "QKS-HeatMapHoldemHands", "Results For Hand");
    wxString error;
    keyStats->setQuery(statSection + "/" + keyReport, error, false);
    // The views of this report ignore the "Game Type" filter; cellClicked puts its own id_gametype
    // condition into the filter instead.
    keyStats->ignoreFilter("Game Type");
    addQuery(keyStats);
    // The label must be the title given to the constructor above. The search has to happen before
    // the first click, because cellClicked gives the group another name.
    if (wxStaticBox* box = findStaticBox(keyStats, "Results For Hand"))
    {
        wxFont font = box->GetFont();
        font.SetWeight(static_cast<wxFontWeight>(700));
        box->SetFont(font);
    }

    vnKeyStats* panel = keyStats->getKeyStats();
    auto* info = new wxPanel(keyStats, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    overallCaption = new wxStaticText(info, wxID_ANY, wxString());
    // The 36 spaces reserve the width: with wxST_NO_AUTORESIZE the label does not grow when
    // loadOverall sets its text, and a longer text is cut with an ellipsis.
    overallValue = new wxStaticText(info, wxID_ANY, wxString(' ', 36), wxDefaultPosition, wxDefaultSize,
                                    wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(overallCaption, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    row->AddStretchSpacer(1);
    row->Add(overallValue, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    info->SetSizer(column);
    if (panel)
        panel->addInfoSection(info, wxTOP, 0, 0);

    auto* scroll = new vnScrollContainer(keyStats, 0, false, wxString());
    heatMap = new vnQueryHeatMapHoldemHands(scroll, wxID_ANY, "HeatMap", section);
    heatMap->ignoreFilter("Game Type");
    // Connects a click on the map to cellClicked, which gets the row and column of the cell.
    m_slots.addSlot(heatMap->getHeatMap()->sigCellClicked.connect(
        new Slot_2_MemFunc<rptHeatMapHoldemHands, int, int>(&heatMap->getHeatMap()->sigCellClicked, this,
                                                             &rptHeatMapHoldemHands::cellClicked)));
    Array<wxColour> colours;
    colours.add(wxColour(150, 200, 150, 255));
    colours.add(wxColour(0, 65, 0, 255));
    heatMap->getHeatMap()->setColors(colours);
    heatMap->Move(2, 2);
    // The height set here is used again further down to place the sash.
    heatMap->SetSize(heatMap->getHeatMap()->getRecommendedSize());
    scroll->setControl(heatMap);
    if (panel)
    {
        panel->setSidePanel(scroll);
        if (panel->getResizer())
            panel->getResizer()->setSashPos(195);
    }
    // Loads without a drill-down filter, so the panel has results to show before a cell is
    // clicked.
    keyStats->load(Array<wxString>(), error, false, false);
    addQuery(heatMap);

    detailBar = new vnButtonBar(resizer, wxID_ANY, "BBAR-rptHeatMapHoldemHands", true, 512, 2048, false, false);
    handsReport = new vnQueryReportHands(detailBar, wxID_ANY, "Hands", true, wxString());
    handsReport->ignoreFilter("Game Type");
    detailBar->addPage("Hands", handsReport);
    handsReport->setQuery(section + " Hand/Hands", error, false);
    // The hand list and the graph are not registered with addQuery as the two views above are.
    // They name their global filters themselves and are loaded by cellClicked.
    handsReport->addGlobalFilter(section);
    handsReport->addGlobalFilter(section + " Quick");

    handGraph = new vnQueryGraph(detailBar, wxID_ANY, "GRP-rptHeatMapHoldemHands", section, true);
    handGraph->ignoreFilter("Game Type");
    detailBar->addPage("Graph", handGraph);
    handGraph->setTitle(wxString());
    handGraph->setXAxis(vnQueryGraph::xaxis_hands);
    handGraph->getGraph()->showLegend(false);
    handGraph->getGraph()->setMargins(2);
    handGraph->addGlobalFilter(section);
    handGraph->addGlobalFilter(section + " Quick");
    detailBar->show();
    // Comes after both pages were added. The counterpart is the saveSettings call in postProcess.
    detailBar->loadSettings();

    const wxColour blue(91, 195, 255, 255);
    int axis = 0;
    // Cash hands are plotted in the player's currency, tournament hands as plain chip counts, each
    // with the stat of its section.
    if (section == "Cash")
    {
        axis = handGraph->addYAxis("Currency Won", vnQueryGraph::yaxis_currency, true, -1, -1, true);
        handGraph->addYAxisStat(axis, "My Currency Won", blue, 0, false, false, false);
    }
    else
    {
        axis = handGraph->addYAxis("Chips Won", vnQueryGraph::yaxis_number, true, -1, -1, true);
        handGraph->addYAxisStat(axis, "Chips Won", blue, 0, false, false, false);
    }
    axis = handGraph->addYAxis("Date", vnQueryGraph::yaxis_text, false, -1, -1, false);
    handGraph->addYAxisStat(axis, "Date", blue, 0, false, false, false);
    // Follows the axes and stats, which the query needs. cellClicked later loads this query with a
    // new filter and does not build it again.
    handGraph->createQuery(wxString());

    resizer->setWindow1(keyStats, false);
    resizer->setWindow2(detailBar);
    // The upper half is as high as the map but takes no more than half of the top-level window,
    // plus 10. A map of 420 in a window of 700 gives min(420, 350) + 10 = 360; in a window of 1000
    // it gives 430.
    int sash = heatMap->GetSize().GetHeight();
    if (wxWindow* top = wxGetTopLevelParent(this))
    {
        const int half = static_cast<int>(top->GetSize().GetHeight() / 2.0);
        sash = std::min(sash, half);
    }
    resizer->setSashPos(sash + 10);
    resizer->allowAdjust(false);
    resizer->layout();

    setPanelSizerAndControl(this, resizer, 5);
    reportsCreated();
}

// detailBar is null if createReports has not run, and then there is no layout to save.
void rptHeatMapHoldemHands::postProcess()
{
    if (detailBar)
        detailBar->saveSettings();
    rptReportBase::postProcess();
}

// Builds the panel in the order its parts depend on each other and loads the map at the end. If
// createReports has not run, that load returns at once because there is no map.
wxPanel* rptHeatMapHoldemHands::createOptionsControl(cbiReportOptions* options)
{
    auto* panel = new wxPanel(options, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    Array<wxString> stats;
    for (const char* name : {"VPIP", "PFR", "Raise First In", "Raise With Previous Limpers", "Cold Call 2Bet PF",
                             "Limp With Previous Limpers", "3Bet Preflop", "Call PF 3Bet", "4Bet+ Preflop",
                             "Call PF 4Bet", "Preflop Squeeze", "WWSF", "WTSD", "WSD"})
        stats.add(name);
    chooser = new vnQuickStatChooser(panel, wxID_ANY, "HeatMapHoldemHands-" + section, section + " Player", stats,
                                     "Heat Map Statistic:", "210");
    m_slots.addSlot(chooser->signalStatChanged.connect(new Slot_1_MemFunc<rptHeatMapHoldemHands, const wxString&>(
        &chooser->signalStatChanged, this, &rptHeatMapHoldemHands::statChanged)));
    rangeSwitch = new vnBoolSwitch(panel, wxID_ANY, "   Range   ", "   Value   ");
    m_slots.addSlot(rangeSwitch->signalChanged.connect(new Slot_1_MemFunc<rptHeatMapHoldemHands, bool>(
        &rangeSwitch->signalChanged, this, &rptHeatMapHoldemHands::boolSwitch)));
    rangeSwitch->setValue(GuiOptions::getBoolean(settingsGroup(), "Range", true));
    // Until this panel exists, applyOptionFilters adds nothing, so a load started earlier would
    // ignore the stored options.
    optionsPanel = new rptHeatMapOptions(panel, this, settingsGroup());

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticLine(panel, wxID_ANY), 0, wxEXPAND | wxALL, 3);
    sizer->Add(chooser, 1, wxEXPAND | wxALL, 3);
    sizer->Add(rangeSwitch, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    sizer->Add(new wxStaticLine(panel, wxID_ANY), 0, wxEXPAND | wxALL, 3);
    sizer->Add(optionsPanel, 0, wxEXPAND, 0);
    sizer->AddSpacer(5);
    panel->SetSizer(sizer);
    sizer->Fit(panel);
    // The first load of the map, made once the chooser, the switch and the filters hold their
    // stored values.
    loadSelectedStat();
    return panel;
}

// Brings the map in line with the current options. It returns without a map or chooser, as it can
// be called before both exist; a missing switch counts as range display.
void rptHeatMapHoldemHands::loadSelectedStat()
{
    if (!heatMap || !chooser)
        return;
    const wxString stat = chooser->getSelectedStat();
    const bool range = rangeSwitch ? rangeSwitch->getValue() : true;
    // The statistic must be set before createQuery, which takes no arguments and works from what
    // the map holds.
    heatMap->setStat(stat, range);
    heatMap->createQuery();
    Filter filter;
    applyOptionFilters(filter);
    wxString error;
    heatMap->load(Array<wxString>(), filter, error, false, false);
}

// The name passed in is not needed, since loadSelectedStat asks the chooser for it.
void rptHeatMapHoldemHands::statChanged(const wxString&)
{
    loadSelectedStat();
}

// Stores the switch itself, because it lies outside rptHeatMapOptions and its saveSettings.
void rptHeatMapHoldemHands::boolSwitch(bool range)
{
    GuiOptions::setBoolean(settingsGroup(), "Range", range);
    loadSelectedStat();
}

// Adds up to three conditions to the filter and leaves those already in it alone. Texts that begin
// with "@" carry an SQL expression, while the number of players uses a named filter with
// parameters. Without an options panel the filter stays as it is.
void rptHeatMapHoldemHands::applyOptionFilters(Filter& filter)
{
    if (!optionsPanel)
        return;
    const rptHeatMapOptions& o = *optionsPanel;
    // Every piece ends in " OR ", so the checked ones can be joined without looking ahead; the
    // surplus is cut off afterwards.
    const struct
    {
        wxCheckBox* box;
        const char* piece;
    } positions[] = {
        {o.chkPosBB, "{1}.flg_bb=true OR "}, {o.chkPosSB, "{1}.flg_sb=true OR "}, {o.chkPosEP, "{1}.flg_ep=true OR "},
        {o.chkPosMP, "{1}.flg_mp=true OR "}, {o.chkPosCO, "{1}.flg_co=true OR "}, {o.chkPosBT, "{1}.flg_btn=true OR "},
    };
    wxString text;
    int checked = 0;
    for (const auto& position : positions)
        if (position.box->GetValue())
        {
            text += position.piece;
            ++checked;
        }
    // No box checked means the same as all six: no condition on the position.
    if (checked > 0 && checked < 6)
    {
        // Removes the last " OR ", four characters. With Big Blind and Button checked,
        // "{1}.flg_bb=true OR {1}.flg_btn=true OR " ends after the second "true"; wxArg then puts
        // in the table name.
        text = text.Left(text.length() - 4);
        filter.appendFilter("@" + wxArg(text, "lookup_positions"), Array<wxString>(), wxString());
    }

    const bool cash = section == "Cash";
    // Compares the effective stack in big blinds: a stack of 200 at a blind of 2 is 100 and lies
    // between 90 and 110. The bounds are sorted, because BETWEEN matches nothing if the larger one
    // comes first.
    if (o.chkEffBB->GetValue())
    {
        const int a = wxGetAsInt(o.cmbEffBBBeg->GetValue(), 10, 0);
        const int b = wxGetAsInt(o.cmbEffBBEnd->GetValue(), 10, 0);
        filter.appendFilter(wxString::Format("@(%s_hand_player_statistics.amt_p_effective_stack / %s.amt_bb) between "
                                             "%d AND %d",
                                             cash ? "cash" : "tourney", cash ? "cash_limit" : "tourney_blinds",
                                             std::min(a, b), std::max(a, b)),
                            Array<wxString>(), wxString());
    }
    if (o.chkNumPlayers->GetValue())
    {
        const int a = wxGetAsInt(o.cmbNumPlayersBeg->GetValue(), 10, 0);
        const int b = wxGetAsInt(o.cmbNumPlayersEnd->GetValue(), 10, 0);
        Array<wxString> params;
        // The named filter takes its bounds as text, the lower one first, so they are sorted here
        // too.
        params.add(wxString::Format("%d", std::min(a, b)));
        params.add(wxString::Format("%d", std::max(a, b)));
        filter.appendFilter("Hand Details - Number of Players - Dealt In", params, wxString());
    }
}

// Shows the details of one hand. The filter is built once and given to all three views, so key
// statistics, hand list and graph describe the same hands.
void rptHeatMapHoldemHands::cellClicked(int row, int column)
{
    if (!heatMap)
        return;
    const wxString hand = heatMap->getHeatMap()->getLabel(row, column);
    // The label of the cell is turned into the index that id_holecard is compared with.
    const int index = LookupManager::getCardPairIndex(hand);
    Filter drill;
    applyOptionFilters(drill);
    drill.appendFilter("@id_gametype=1", Array<wxString>(), wxString());
    drill.appendFilter(wxString::Format("@id_holecard=%d", index), Array<wxString>(), wxString());
    // This condition belongs to the statistic held by the map, so it follows the last setStat in
    // loadSelectedStat.
    drill.appendFilter("@" + heatMap->getStatHandFilter(), Array<wxString>(), wxString());
    wxString error;
    keyStats->load(Array<wxString>(), drill, error, false, false);
    handsReport->load(Array<wxString>(), drill, error, false, false);
    handGraph->setTitle("Hole Cards: " + hand);
    handGraph->load(Array<wxString>(), drill, error, false, false);
    if (vnKeyStats* panel = keyStats->getKeyStats())
        panel->setGroupName("Results for " + hand + ":");
    const wxString stat = chooser ? chooser->getSelectedStat() : wxString();
    // The caption names the statistic, not the hand, as the value beside it is not limited to the
    // clicked cell.
    overallCaption->SetLabel("Overall " + StatManager::inst()->getStatTitle(section + " Player", stat) + ":");
    {
        // The block ends the busy cursor as soon as the query is done, before the layout.
        wxBusyCursor busy;
        loadOverall(stat);
    }
    // The new caption may be longer or shorter than the last one, so the row has to be arranged
    // again.
    Layout();
}

// Registers a report with just this statistic, runs it for the active player and writes the result
// into overallValue. The query runs synchronously, so the window waits for it. A failure is shown
// as "Error" and does not reach the caller.
void rptHeatMapHoldemHands::loadOverall(const wxString& stat)
{
    const wxString statSection = section + " Player";
    const wxString definition = "__rptHeatMapHoldemHands-" + section;
    StatManager* stats = StatManager::inst();
    // The definition keeps its name from click to click while the statistic may change, so the old
    // one is removed before the new one is added. The section in the name keeps cash and
    // tournament apart.
    stats->remReport(statSection, definition);
    Array<wxString> list;
    list.add(stat);
    stats->addReport(statSection, definition, wxString(), list, Array<wxString>(), true,
                     Array<StatManager::st_orderby>(), Array<StatManager::st_override>(), false, wxString(), false,
                     true, 0, 0);
    wxString error;
    SmartPointer<Query> query = QueryManager::inst()->getQuery(statSection + "/" + definition, error, false, false, 0);
    if (!query)
    {
        logMessage("rptHeatMapHoldemHands (Error)", "Unable to load query.  Reason: " + error);
        overallValue->SetLabel("Error");
        return;
    }
    wxString name;
    int site = 0;
    Player::inst()->getActivePlayer(&name, &site, false, false);
    // The synchronous run puts its parameters in as they are, inside E'...': the name is
    // escaped for that literal, so a quote or a backslash in it stays part of the name.
    Array<wxString> parms;
    // The order matters, as parameters are passed by position: the player's name first, the site
    // second.
    parms.add(vnxSqlSafe(name.Lower()));
    parms.add(wxString::Format("%d", site));
    // Starts from the section's global filter. The options panel and the clicked hand are left out
    // on purpose of the caption: this is the value to compare the cell with.
    Filter filter;
    Filter::getGlobalFilter(section, filter);
    filter.appendFilter("@id_gametype=1", Array<wxString>(), wxString());
    if (!query->execute(ConnectionManager::inst()->getActiveDatabase(), parms, filter, error))
    {
        logMessage("rptHeatMapHoldemHands (Error)", "Unable to run the overall query.  Reason: " + error);
        overallValue->SetLabel("Error");
        return;
    }
    try
    {
        while (query->next())
        {
            wxString text = query->getFormatted(0, -1);
            // Drops a prefix in braces by keeping what follows the last "}": "{x}25.0" becomes
            // "25.0". If no brace closes, the negative position plus 1 keeps the whole text.
            if (text.StartsWith("{"))
            {
                const int close = wxFindReverse(text, "}", -1);
                text = text.Mid(close + 1);
            }
            // Takes the part before the slash as the count: details of "12/48" and a text of
            // "25.0" give "25.0 (12)". Without a slash the count stays empty.
            const wxString details = query->getPercentDetails(0);
            const int slash = wxFind(details, "/", 0);
            const wxString count = slash < 0 ? wxString() : details.Left(slash);
            overallValue->SetLabel(text + " (" + count + ")");
        }
    }
    catch (const std::exception& failure)
    {
        logMessage("rptHeatMapHoldemHands (Error)", wxString::FromUTF8(failure.what()));
        overallValue->SetLabel("Error");
    }
    catch (...)
    {
        // Catches what is not a std::exception as well; there is no message to log then, so only
        // the label tells of it.
        overallValue->SetLabel("Error");
    }
}
