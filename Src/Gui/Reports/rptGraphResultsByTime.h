#pragma once

// "Personal Results by Time Period": the player's winnings as bars per hour of the day
// (12AM to 11PM) or per day of the week (Sun to Sat), in money (chips for tournaments) or
// in big blinds, with both amounts in each bar's tooltip. GUI thread, except the
// population.

#include <wx/panel.h>

#include "Gui/Reports/rptReportBase.h"
#include "Gui/Reports/vnQueryGraph.h"

class cbiReportOptions;
class vnComboBox;

class vnQueryGraphResultsByTime : public vnQueryGraph
{
public:
    enum time_interval_e : int
    {
        interval_hour_of_day = 0,
        interval_day_of_week = 1,
    };

    vnQueryGraphResultsByTime(wxWindow* parent, bool cash);

    void init(bool cash, time_interval_e interval, int yaxis);
    void addTempColumns();
    void initGraph();
    void customXAxis(wxString prefix, wxString& xTitle, wxString& section, wxString& orderBy, wxString& grouping,
                     Array<wxString>& xColumns) override;
    void postPopulate() override;
    // The tooltip of a bar.
    static wxString tooltip(const wxString& label, double bigBlinds, const wxString& symbol, double amount);

    // Test access: the data of a population.
    void setDataForTest(SmartPointer<vnGraphCtrlData> made) { data = made; }

    bool cash = true;
    time_interval_e interval = interval_hour_of_day;
    int yaxis = 0;
};

class rptGraphResultsByTimeOptions : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    rptGraphResultsByTimeOptions(wxWindow* parent, bool cash);
    void cmbAny(wxCommandEvent& event);
    void loadGraph(vnQueryGraphResultsByTime* graph, bool reinit);
    wxString getGraphTitle();

    vnComboBox* graphForList = nullptr;
    vnComboBox* winningsInList = nullptr;
    vnQueryGraphResultsByTime* graph = nullptr;
    bool cash = true;
};

class rptGraphResultsByTime : public rptReportBase
{
public:
    rptGraphResultsByTime(wxWindow* parent, bool cash);
    void createReports() override;
    rptGraphResultsByTimeOptions* createOptionsControl(cbiReportOptions* parent);
    vnQueryGraphResultsByTime* getGraph() const { return graph; }

private:
    bool cash = true;
    rptGraphResultsByTimeOptions* options = nullptr;
    vnQueryGraphResultsByTime* graph = nullptr;
};
