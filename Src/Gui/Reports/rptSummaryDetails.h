#pragma once

#include "Gui/Controls/Charts/vnGraphCtrl.h"
#include "Gui/Reports/rptReportBase.h"
#include "Gui/Reports/rptSummaryFilters.h"

class vnButtonBar;
class vnQueryCtrlBase;
class vnQueryGraph;
class vnQueryReport;
class vnQueryReportHands;
class vnQueryReportStack;
class vnResizer;
class Filter;

// A report of summary rows above and, below, detail pages that follow the summary's
// highlighted rows: every change of them reloads the details with a filter made of those
// rows. The summary grids sit in a drill-down stack; the details in a button bar whose
// page is kept under "BBAR-" + report name + "-Details". Named "SummaryDetails-" + name.
// GUI thread only.
class rptSummaryDetails : public rptReportBase
{
public:
    rptSummaryDetails(wxWindow* parent, int id, const wxString& name);

    void postProcess() override;
    void createReports() override;
    void processRefresh() override;

    virtual void createSummaryReports(vnQueryReportStack* stack) = 0;
    virtual void createDetailReports(vnButtonBar* bar) = 0;
    virtual void summaryChanged(vnQueryReport* summary) = 0;

    // The grid's highlighted rows drive the details.
    void addSummaryReport(vnQueryReport* report);
    // Reloaded only through summaryChanged, not by the page's refresh.
    void addDetailReport(vnQueryCtrlBase* control);
    void reportRowChanged(int row);
    void backToRoot();

    vnResizer* resizer = nullptr;
    vnButtonBar* detailsBar = nullptr;
    vnQueryReportStack* stack = nullptr;
    Array<vnQueryReport*> summaryReports;
    Array<vnQueryCtrlBase*> detailReports;
};

// The common summary: one summary grid, and a hand list and a hand graph as the detail
// pages (money won for "Cash", chips otherwise); a subclass supplies getFilterForRow.
class rptSimpleSummaryDetails : public rptSummaryDetails
{
public:
    rptSimpleSummaryDetails(wxWindow* parent, const wxString& gameType, int id, const wxString& name);

    void reportsCreated() override;
    void createSummaryReports(vnQueryReportStack* stack) override;
    void createDetailReports(vnButtonBar* bar) override;
    void summaryChanged(vnQueryReport* summary) override;
    // The filter that keeps the hands of the grid's highlighted rows; empty for none.
    virtual wxString getFilterForRow(vnQueryReport* summary) = 0;

    void setSummaryReport(const wxString& title, const wxString& report);
    void setDetailHands(const wxString& title, const wxString& report);
    void graphZoom(vnGraphCtrl::zoom_info& info);
    void graphClick(vnGraphCtrl::click_info& info);

    // The hand list as a grid report.
    vnQueryReport* handList() const;
    // How many times summaryChanged loaded the details (for tests and benchmarks).
    int getDetailLoads() const { return m_detailLoads; }

    wxString gameType;
    wxString summaryTitle;
    wxString summaryReport;
    wxString handsTitle;
    wxString handsReport;
    vnQueryReportHands* hands = nullptr;
    vnQueryGraph* graph = nullptr;

private:
    int m_detailLoads = 0;
};

// A summary fixed by one table entry: its names, definitions, its filter and, for the
// session and date summaries, its second level reached by double-click.
class rptTableSummary : public rptSimpleSummaryDetails
{
public:
    rptTableSummary(wxWindow* parent, const SummaryFilters::Spec& spec);

    void createSummaryReports(vnQueryReportStack* stack) override;
    wxString getFilterForRow(vnQueryReport* summary) override;
    // The change callback of both levels: a first-level row leads into the second.
    static void getQueryStackInfo(void* context, vnQueryReportStack* stack, vnQueryReport* previous,
                                  vnQueryReport* next, Filter* filter, wxString* label);

    const SummaryFilters::Spec& getSpec() const { return m_spec; }
    vnQueryReport* firstLevel = nullptr;
    vnQueryReport* secondLevel = nullptr;

private:
    const SummaryFilters::Spec& m_spec;
};

// The expected-value summaries: the hand graph adds the all-in equity to the money won.
class rptCashResultsEVBase : public rptTableSummary
{
public:
    using rptTableSummary::rptTableSummary;
    void createDetailReports(vnButtonBar* bar) override;
};

#define VN_TABLE_SUMMARY(name, base)                                                                                   \
    class name : public base                                                                                           \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit name(wxWindow* parent);                                                                               \
        static const SummaryFilters::Spec spec;                                                                        \
    };

// Cash results.
VN_TABLE_SUMMARY(rptCashSummaryLimit, rptTableSummary)
VN_TABLE_SUMMARY(rptCashSummaryPosition, rptTableSummary)
VN_TABLE_SUMMARY(rptCashSummaryPositionFull, rptTableSummary)
VN_TABLE_SUMMARY(rptCashSummarySession, rptTableSummary)
VN_TABLE_SUMMARY(rptCashSummarySessionTables, rptTableSummary)
VN_TABLE_SUMMARY(rptCashSummaryDate, rptTableSummary)
VN_TABLE_SUMMARY(rptCashSummaryStartingHands, rptTableSummary)
VN_TABLE_SUMMARY(rptCashSummaryStartingHandsOmaha, rptTableSummary)
// Cash statistics.
VN_TABLE_SUMMARY(rptCashStatSummaryLimit, rptTableSummary)
VN_TABLE_SUMMARY(rptCashStatSummaryPosition, rptTableSummary)
VN_TABLE_SUMMARY(rptCashStatSummaryPositionFull, rptTableSummary)
VN_TABLE_SUMMARY(rptCashStatSummarySession, rptTableSummary)
VN_TABLE_SUMMARY(rptCashStatSummarySessionTables, rptTableSummary)
VN_TABLE_SUMMARY(rptCashStatSummaryDate, rptTableSummary)
VN_TABLE_SUMMARY(rptCashStatSummaryStartingHands, rptTableSummary)
VN_TABLE_SUMMARY(rptCashStatSummaryStartingHandsOmaha, rptTableSummary)
// All-in equity adjusted cash results.
VN_TABLE_SUMMARY(rptCashResultsEVLimit, rptCashResultsEVBase)
VN_TABLE_SUMMARY(rptCashResultsEVPosition, rptCashResultsEVBase)
VN_TABLE_SUMMARY(rptCashResultsEVSession, rptCashResultsEVBase)
VN_TABLE_SUMMARY(rptCashResultsEVSessionTables, rptCashResultsEVBase)
VN_TABLE_SUMMARY(rptCashResultsEVDate, rptCashResultsEVBase)
VN_TABLE_SUMMARY(rptCashResultsEVStartingHands, rptCashResultsEVBase)
VN_TABLE_SUMMARY(rptCashResultsEVStartingHandsOmaha, rptCashResultsEVBase)
// Tournament statistics.
VN_TABLE_SUMMARY(rptTourneyStatSummaryDesc, rptTableSummary)
VN_TABLE_SUMMARY(rptTourneyStatSummaryBuyin, rptTableSummary)
VN_TABLE_SUMMARY(rptTourneyStatSummaryTournament, rptTableSummary)
VN_TABLE_SUMMARY(rptTourneyStatSummaryPosition, rptTableSummary)
VN_TABLE_SUMMARY(rptTourneyStatSummaryPositionFull, rptTableSummary)
VN_TABLE_SUMMARY(rptTourneyStatSummaryStartingHands, rptTableSummary)
VN_TABLE_SUMMARY(rptTourneyStatSummaryStartingHandsOmaha, rptTableSummary)
// Currency exchange rates by cash session and by tournament.
VN_TABLE_SUMMARY(rptCashCurrencyExchangeRate, rptTableSummary)
VN_TABLE_SUMMARY(rptTourneyCurrencyExchangeRate, rptTableSummary)
#undef VN_TABLE_SUMMARY

// The preflop actions faced, and the final hands reached at showdown, for "Cash" or
// "Tournament".
class rptStatsFacingPreflop : public rptTableSummary
{
public:
    rptStatsFacingPreflop(wxWindow* parent, const wxString& section);
    static const SummaryFilters::Spec& specFor(const wxString& section);
};

class rptResultsFinalHands : public rptTableSummary
{
public:
    rptResultsFinalHands(wxWindow* parent, const wxString& section);
    static const SummaryFilters::Spec& specFor(const wxString& section);
};

namespace SummaryReports
{
// Every summary's entry, for the tests of the definitions.
Array<const SummaryFilters::Spec*> allSpecs();
} // namespace SummaryReports
