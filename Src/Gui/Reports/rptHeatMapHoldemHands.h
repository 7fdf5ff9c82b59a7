#pragma once

#include <wx/panel.h>

#include "Gui/Reports/rptReportBase.h"

class cbiReportOptions;
class Filter;
class rptHeatMapHoldemHands;
class vnBoolSwitch;
class vnButtonBar;
class vnQueryGraph;
class vnQueryHeatMapHoldemHands;
class vnQueryKeyStats;
class vnQueryReportHands;
class vnQuickStatChooser;
class wxCheckBox;
class wxComboBox;
class wxStaticText;

// The position, effective-stack and player-count options of the range visualizer, saved
// in the report's settings group at every change.
class rptHeatMapOptions : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    rptHeatMapOptions(wxWindow* parent, rptHeatMapHoldemHands* report, const wxString& settingsGroup);

    void enableDisable();
    void saveSettings();
    void chkChanged(wxCommandEvent& event);
    void cmbChanged(wxCommandEvent& event);

    rptHeatMapHoldemHands* report = nullptr;
    wxString settingsGroup;
    wxCheckBox* chkPosBB = nullptr;
    wxCheckBox* chkPosSB = nullptr;
    wxCheckBox* chkPosEP = nullptr;
    wxCheckBox* chkPosMP = nullptr;
    wxCheckBox* chkPosCO = nullptr;
    wxCheckBox* chkPosBT = nullptr;
    wxCheckBox* chkEffBB = nullptr;
    wxCheckBox* chkNumPlayers = nullptr;
    wxComboBox* cmbEffBBBeg = nullptr;
    wxComboBox* cmbEffBBEnd = nullptr;
    wxComboBox* cmbNumPlayersBeg = nullptr;
    wxComboBox* cmbNumPlayersEnd = nullptr;
};

// "Holdem Hand Range Visualizer": the 13 x 13 starting-hands heat map of one statistic of
// the active player beside the key statistics of the clicked hand, with that hand's hands
// and results graph below. Hold'em only: every query keeps game type 1 and the page's game
// filter does not apply. GUI thread only.
class rptHeatMapHoldemHands : public rptReportBase
{
public:
    rptHeatMapHoldemHands(wxWindow* parent, const wxString& section, int id, const wxString& suffix);

    void createReports() override;
    void postProcess() override;
    bool allowGameFilter() const override { return false; }

    wxPanel* createOptionsControl(cbiReportOptions* options);
    void loadSelectedStat();
    void statChanged(const wxString& stat);
    void boolSwitch(bool range);
    void cellClicked(int row, int column);
    void applyOptionFilters(Filter& filter);
    // The active player's overall value of the statistic, as the overall line shows it.
    void loadOverall(const wxString& stat);

    wxString settingsGroup() const { return "rptHeatMapHoldemHands-" + section; }

    wxString section;
    vnQuickStatChooser* chooser = nullptr;
    vnQueryKeyStats* keyStats = nullptr;
    wxStaticText* overallCaption = nullptr;
    wxStaticText* overallValue = nullptr;
    vnQueryHeatMapHoldemHands* heatMap = nullptr;
    vnQueryReportHands* handsReport = nullptr;
    vnQueryGraph* handGraph = nullptr;
    vnBoolSwitch* rangeSwitch = nullptr;
    vnButtonBar* detailBar = nullptr;
    rptHeatMapOptions* optionsPanel = nullptr;
};
