#pragma once

#include "Gui/Reports/rptSummaryDetails.h"

class vnQueryReportHands;

// "Hero vs Villain": per opponent of the active player, the money and hands won from and
// lost to that opponent (with the big-blind classes 20-50, 50-100 and 100+) above, and the
// hands against the highlighted opponents below. The summary's definition "_vspl_summary"
// is registered at each build; its query carries SqlEditVsPlayerSummary. GUI thread only.
class rptVsPlayerReport : public rptSummaryDetails
{
public:
    rptVsPlayerReport(wxWindow* parent, const wxString& gameWord, int id, const wxString& name);

    void reportsCreated() override;
    void createSummaryReports(vnQueryReportStack* stack) override;
    void createDetailReports(vnButtonBar* bar) override;
    void summaryChanged(vnQueryReport* grid) override;

    // Registers the definitions and gives the grid the query that carries the editor.
    void createQuerySummary(vnQueryReport* grid);
    wxString fix(const wxString& text) const;
    wxString fixAmt(const wxString& text) const;
    // The hand filter for a list of opponents' ids (",12,34"); empty for an empty list.
    wxString handFilterFor(const wxString& ids) const;

    wxString section() const { return gameWord + " Player"; }

    wxString gameWord;
    vnQueryReport* summaryGrid = nullptr;
    vnQueryReportHands* handList = nullptr;
};
