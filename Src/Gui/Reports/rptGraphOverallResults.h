#pragma once

// The overall results graph: the active player's cumulative winnings over cash games and
// tournaments together, one point per day in the global currency, with an information box
// of overall totals and of statistics the user chooses. The graph runs its own statement
// (the report filters do not reach it). GUI thread, except the population.

#include <wx/panel.h>

#include "Core/Signals.h"
#include "Database/Connection.h"
#include "Gui/Controls/Charts/vnGraphCtrl.h"
#include "Gui/Reports/rptReportBase.h"
#include "Gui/Reports/vnQueryGraph.h"

class cbiReportOptions;
class vnHyperlinkCtrl;
class wxCheckBox;
class wxHyperlinkEvent;

class vnQueryGraphOverall : public vnQueryGraph
{
public:
    vnQueryGraphOverall(wxWindow* parent, int id, const wxString& name, const wxString& section, bool showData);
    ~vnQueryGraphOverall() override;

    void postPopulate() override;
    bool executeCustomQueries(const wxString& database, Array<wxString> parameters, Filter& filter,
                              wxString& error) override;
    void executeCustomQueriesBackground(const wxString& database, Array<wxString> parameters,
                                        Filter& filter) override;
    bool executeCustomQueriesComplete() override;
    bool usesCustomQueries() override { return true; }
    void populateSlow(Array<SmartPointer<Query>> queries) override;
    bool allowConfigure() override { return false; }

    // The statement for a player (name and site id).
    static wxString buildStatement(const wxString& player, int siteId);
    // The text of the last failure; empty after a successful load.
    const wxString& getLastError() const { return m_error; }

    bool showPlayerName = true;
    bool showInfoBox = true;
    int daysPlayed = 0;
    double totalWon = 0.0;
    int cashHands = 0;
    int tournaments = 0;

private:
    void fail(const wxString& reason);
    SmartPointer<Query> infoQuery();

    SmartPointer<Connection> connection;
    SmartPointer<ResultSet> resultSet;
    wxString m_error;
};

wxString getOverallGraphTitle(vnQueryGraphOverall& graph);

class rptGraphOverallResultsOptions : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_SHOW_PLAYER = 8865;
    static constexpr int ID_INFO_BOX = 8866;
    static constexpr int ID_CONFIGURE = 8867;

    rptGraphOverallResultsOptions(wxWindow* parent, const wxString& group, const wxString& section);

    void loadGraph(vnQueryGraph* graph, bool reload);
    void readAllStats();
    void chkNoReload(wxCommandEvent& event);
    void chkInfoBox(wxCommandEvent& event);
    void hlCfgInfo(wxHyperlinkEvent& event);
    // Takes the dialog's list as after OK.
    void takeStats(const Array<wxString>& stats);

    wxCheckBox* chkShowPlayer = nullptr;
    wxCheckBox* chkInfoBoxCtrl = nullptr;
    vnHyperlinkCtrl* hlConfigure = nullptr;
    Array<wxString> infoStats;
    Array<wxString> defaultStats;
    Signal_2<bool, bool> optionsChanged;
    wxString group;
    wxString section;
    bool isTournament = false;
};

class rptGraphOverallResults : public rptReportBase
{
public:
    rptGraphOverallResults(wxWindow* parent, const wxString& section, int id);
    ~rptGraphOverallResults() override;

    void createReports() override;
    void processRefresh() override;
    rptGraphOverallResultsOptions* createOptionsControl(cbiReportOptions* bar);
    void graphOptionsChanged(bool unzoom, bool reload);
    void graphZoomHands(vnGraphCtrl::zoom_info& zoom);

    vnQueryGraphOverall* getGraph() const { return graph; }
    rptGraphOverallResultsOptions* getOptions() const { return options; }

private:
    wxString section;
    rptGraphOverallResultsOptions* options = nullptr;
    vnQueryGraphOverall* graph = nullptr;
};
