#pragma once

// The personal results graph report: one line graph of the active player's results over
// hands, dates, months, sessions or tournaments, with its options panel in the report
// options bar. Option changes, a new active player and refreshes reload the graph; a click
// on a point opens that hand in the replayer; a zoom shows its date range under the plot
// with an Unzoom link. GUI thread only.

#include "Gui/Controls/Charts/vnGraphCtrl.h"
#include "Gui/Reports/rptReportBase.h"

class cbiReportOptions;
class rptGraphPersonalResultsOptions;
class vnQueryGraph;
class wxPanel;

class rptGraphPersonalResults : public rptReportBase
{
public:
    rptGraphPersonalResults(wxWindow* parent, int id, const wxString& section);
    ~rptGraphPersonalResults() override;

    void createReports() override;
    void processRefresh() override;
    wxPanel* createOptionsControl(cbiReportOptions* item);

    void graphOptionsChanged(bool unzoom, bool reload);
    void graphPlayerChanged();
    void graphClick(vnGraphCtrl::click_info& info);
    void graphZoomHands(vnGraphCtrl::zoom_info& info);

    vnQueryGraph* getGraph() const { return m_graph; }
    rptGraphPersonalResultsOptions* getOptions() const { return m_options; }
    const wxString& getSection() const { return m_section; }

private:
    wxString m_section;
    vnQueryGraph* m_graph = nullptr;
    rptGraphPersonalResultsOptions* m_options = nullptr;
};
