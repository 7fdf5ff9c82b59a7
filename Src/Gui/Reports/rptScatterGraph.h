#pragma once

#include <wx/colour.h>
#include <wx/hyperlink.h>
#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Reports/rptReportBase.h"
#include "Gui/Reports/vnQueryScatterGraph.h"

class cbiReportOptions;
class vnHyperlinkCtrl;
class wxComboBox;

// The scatter graph's choices below the report options: the minimum hands of a plotted
// player, the half-width of the break-even band in BB/100 and the statistic of each axis
// (a click on its link opens the statistic chooser). Every change emits all four.
class rptScatterGraphOptions : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_COMBO = 11049;
    static constexpr int ID_X_AXIS = 11050;
    static constexpr int ID_Y_AXIS = 11051;

    rptScatterGraphOptions(wxWindow* parent, const wxString& gameType, const wxString& xStat, const wxString& yStat,
                           int minHands, int breakeven);

    // Reads the panel and emits m_signalStats.
    void update();
    void hlXAxis(wxHyperlinkEvent& event);
    void hlYAxis(wxHyperlinkEvent& event);
    void cmbHands(wxCommandEvent& event);

    wxString m_gameType;
    vnHyperlinkCtrl* m_linkXAxis = nullptr;
    vnHyperlinkCtrl* m_linkYAxis = nullptr;
    wxComboBox* m_cmbMinHands = nullptr;
    wxComboBox* m_cmbBreakeven = nullptr;
    // (x statistic, y statistic, minimum hands, break-even)
    Signal_4<const wxString&, const wxString&, int, int> m_signalStats;

private:
    void chooseFor(vnHyperlinkCtrl* link);
};

// "Custom Global Player Scatter Graph": every player of the database with at least the
// chosen hands as a point by two chosen statistics, coloured by win rate in BB/100
// (break-even white, winners green, losers red). The choices live in the GUI settings
// section "ScatterGraph-" + game type. GUI thread only.
class rptScatterGraph : public rptReportBase
{
public:
    rptScatterGraph(wxWindow* parent, const wxString& gameType, int id, const wxString& name);

    void createReports() override;
    bool allowPlayerSelection() const override { return false; }
    // The colour bands of the stored break-even width, in the order the graph tries them.
    void createColorStats(Array<vnPairDouble>& ranges, Array<wxColour>& colours, Array<wxString>& labels) const;
    // The options panel; its first signal loads the graph. The caller places it.
    rptScatterGraphOptions* createOptionsControl(cbiReportOptions* options);
    void statsChanged(const wxString& xStat, const wxString& yStat, int minHands, int breakeven);

    wxString settingsSection() const { return "ScatterGraph-" + m_gameType; }
    vnQueryScatterGraph* getGraph() const { return m_graph; }

private:
    wxString m_gameType;
    vnQueryScatterGraph* m_graph = nullptr;
};
