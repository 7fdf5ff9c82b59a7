#pragma once

// The Gapscope leak analysis of cash games: the user picks a game, stakes level, table
// size and bet type and runs the analysis, which computes the active player's statistics
// for that combination overall and per position, one leak control per statistic group
// and page, each started when the one before it has loaded. A clicked statistic is
// explained beside its page: the player's value, the determination against the leak
// rules, the advice, a help video and the statistic's group. GUI thread only.

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Filters/Filter.h"
#include "Gui/Reports/GapscopeRules.h"
#include "Gui/Reports/rptReportBase.h"

class vnButtonBar;
class vnHtmlWindow;
class vnQueryCtrlBase;
class vnQueryLeaks;
class wxButton;
class wxComboBox;
class wxGauge;
class wxStaticText;

class rptCashLeaksAnalysis : public rptReportBase, public rptCashLeaksAnalysisRules
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_RUN = 8854;
    static constexpr int ID_CHOICE = 8856;
    static constexpr const char* kSettings = "RPT-CashLeaksAnalysis";

    rptCashLeaksAnalysis(wxWindow* parent, int id);
    ~rptCashLeaksAnalysis() override;

    void createReports() override;
    void processRefresh() override;
    void processFilterChange() override;

    void readLeakInfo();
    void loadLeakProfile();

    void btnAnalyze(wxCommandEvent& event);
    void cmbChanged(wxCommandEvent& event);
    void queryLoaded(vnQueryCtrlBase* control);
    void statClicked(vnQueryLeaks* control, const wxString& stat, double value);
    void linkClicked(const wxString& target);
    void playerChanged();
    int getLeakSectionIndex();

    // The filter of an analysis for the choice keys, and its text form.
    static Filter buildAnalysisFilter(const wxString& game, const wxString& stakes, const wxString& tableSize,
                                      const wxString& betType);
    // A page's status for the hand count of its first control.
    static wxString handsLabel(int hands);
    // The explanation of a statistic for the value (-1: none).
    wxString buildDetails(const wxString& stat, double value);

    // For tests.
    wxComboBox* getGameChoice() const { return m_cmbGame; }
    wxComboBox* getStakesChoice() const { return m_cmbStakes; }
    wxComboBox* getTableSizeChoice() const { return m_cmbTableSize; }
    wxComboBox* getBetTypeChoice() const { return m_cmbBetType; }
    wxButton* getRunButton() const { return m_btnRun; }
    wxGauge* getGauge() const { return m_gauge; }
    vnButtonBar* getButtonBar() const { return m_buttonBar; }
    const Array<Array<vnQueryLeaks*>>& getLeakControls() const { return m_leakControls; }
    const Array<wxWindow*>& getStatusLabels() const { return m_statusLabels; }
    const Array<wxString>& getPositionFilters() const { return m_positionFilters; }
    const Array<vnHtmlWindow*>& getDetailWindows() const { return m_detailWindows; }
    const Filter& getAnalysisFilter() const { return m_filter; }
    bool isRunning() const { return m_running; }
    // The gauge values of the analysis so far, in order.
    const Array<int>& getGaugeSteps() const { return m_gaugeSteps; }

private:
    void endAnalysis();
    void setGauge(int value);
    wxString choiceKey(wxComboBox* choice) const;

    wxComboBox* m_cmbGame = nullptr;
    wxComboBox* m_cmbStakes = nullptr;
    wxComboBox* m_cmbTableSize = nullptr;
    wxComboBox* m_cmbBetType = nullptr;
    vnButtonBar* m_buttonBar = nullptr;
    wxPanel* m_pnlResults = nullptr;
    wxPanel* m_pnlControls = nullptr;
    Array<Array<vnQueryLeaks*>> m_leakControls;
    Array<wxWindow*> m_statusLabels;
    Array<wxString> m_positionFilters;
    Filter m_filter;
    wxButton* m_btnRun = nullptr;
    wxGauge* m_gauge = nullptr;
    Array<vnHtmlWindow*> m_detailWindows;
    bool m_running = false;
    Array<int> m_gaugeSteps;
};
