#pragma once

#include <wx/panel.h>

#include "Core/Signals.h"
#include "Gui/Reports/rptReportBase.h"
#include "Gui/Reports/vnQueryGraph.h"

class cbiReportOptions;
class vnComboBox;
class wxComboBox;

// The names of the three player-count statistics of the player statistic graph: -1 the
// losing players, 1 the winning players, anything else the break-even players. The first
// call registers them in "Cash Player" and "Tournament Player".
wxString graphGetPlayerStat(int kind);

// How many players fall into each two-point band of a percentage statistic, stacked by
// losing, break-even and winning players (win rate in bb/100 against a band of plus or
// minus the break-even value). Every player of the database with more than the minimum of
// qualifying hands counts; the graph has no player choice and no drill-down filters.
class vnQueryGraphStat : public vnQueryGraph
{
public:
    vnQueryGraphStat(wxWindow* parent, const wxString& gameType);

    // (Re)defines the graph from statName, minHands and breakeven.
    void init();
    // "__gph__stat_" + the statistic's name encoded for a column alias.
    wxString getStatName() const;

    void settingQueries() override;
    void prePopulate() override;
    void postPopulate() override;
    Filter adjustFilters(Filter& filter, bool tournament) override;
    bool useActivePlayer() override { return false; }
    void customXAxis(wxString prefix, wxString& xTitle, wxString& section, wxString& orderBy, wxString& grouping,
                     Array<wxString>& xColumns) override;

    wxString statName;
    int bucketWidth = 2;
    int minHands = 0;
    int breakeven = 0;
};

// The options of the player statistic graph: the statistic, "Min Hands:" and
// "Breakeven at bb/100:", saved per report name at every change.
class rptGraphPlayerStatsOptions : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_COMBO = 10536;

    rptGraphPlayerStatsOptions(wxWindow* parent, const wxString& reportName, const wxString& gameType);

    static wxString stat(const wxString& report);
    static void stat(const wxString& report, const wxString& value);
    static int minHands(const wxString& report);
    static void minHands(const wxString& report, int value);
    static int breakeven(const wxString& report);
    static void breakeven(const wxString& report, int value);

    void cmbChanged(wxCommandEvent& event);

    wxString reportName;
    wxString gameType;
    Signal_3<const wxString&, int, int> changed;
    vnComboBox* statCombo = nullptr;
    wxComboBox* minHandsCombo = nullptr;
    wxComboBox* breakevenCombo = nullptr;
};

// "Global Player Statistics": the player statistic graph and its options panel. Named
// "GraphPlayerStats-" + game type. GUI thread only.
class rptGraphPlayerStats : public rptReportBase
{
public:
    rptGraphPlayerStats(wxWindow* parent, int id, const wxString& gameType);

    void createReports() override;
    bool allowPlayerSelection() const override { return false; }
    // The panel for the page's options area; the caller places it.
    rptGraphPlayerStatsOptions* createOptionsControl(cbiReportOptions* options);
    void settingsChanged(const wxString& stat, int minHands, int breakeven);

    wxString gameType;
    vnQueryGraphStat* graph = nullptr;
    rptGraphPlayerStatsOptions* options = nullptr;
};
