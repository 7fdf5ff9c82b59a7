#pragma once

// The query control of one leak group: per statistic a link with its description and a
// range bar that draws the statistic's full range, its ideal and questionable ranges and
// the active player's value. A temporary definition of its own ("_qd_vnQueryLeaks_" +
// identity) holds the statistics and "Hands". -1 stands for "no value" in the bars, the
// click signal and the hand count. GUI thread except populate.

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Reports/vnQueryCtrlBase.h"

class vnHyperlinkCtrl;
class vnStatRangeBar;
class wxHyperlinkEvent;

class vnQueryLeaks : public vnQueryCtrlBase
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_LINK = 8855;

    struct ranges_info
    {
        double m_rangeLow = 0;
        double m_rangeHigh = 0;
        double m_idealLow = 0;
        double m_idealHigh = 0;
        double m_questionableLow = 0;
        double m_questionableHigh = 0;
    };

    vnQueryLeaks(wxWindow* parent, int id);
    ~vnQueryLeaks() override;

    void setStats(const Array<wxString>& stats, const Array<wxString>& descriptions, const Array<ranges_info>& ranges);
    void createQuery();

    void resetControl(bool keep) override;
    void populate(Array<SmartPointer<Query>> queries) override;
    void setEmptyText(wxString) override {}
    wxString getEmptyText() override { return wxString(); }
    void prePopulate() override {}
    void postPopulate() override;

    void srbClicked(vnStatRangeBar* bar);
    void hlStatClicked(wxHyperlinkEvent& event);

    // For the report and tests.
    wxString getReportName() const { return m_reportName; }
    const Array<wxString>& getStats() const { return m_stats; }
    const Array<vnHyperlinkCtrl*>& getLinks() const { return m_links; }
    const Array<vnStatRangeBar*>& getBars() const { return m_bars; }
    const Array<double>& getResults() const { return m_results; }

    Signal_3<vnQueryLeaks*, const wxString&, double> m_signalStatClicked;
    // Written by populate (pool thread), read on the GUI thread after it ended.
    int m_handCount = -1;

private:
    double valueOf(int index) const;

    Array<wxString> m_stats;
    Array<wxString> m_descriptions;
    Array<ranges_info> m_ranges;
    Array<double> m_results;
    Array<vnHyperlinkCtrl*> m_links;
    Array<vnStatRangeBar*> m_bars;
    wxString m_reportName;
};
