#pragma once

// The calendar reports of the results pages: a month calendar of the active player's
// results on top; below it a drill-down stack (the day's sessions or tournaments down to
// their hands) and a "Graph" page, and a one-line strip that tells which drill-down or
// zoom restricts what is shown, with links back. Clicking a day restricts the stack's
// first level and the graph to that day. GUI thread only.

#include <initializer_list>

#include "Core/Signals.h"
#include "Gui/Controls/Charts/vnGraphCtrl.h"
#include "Gui/Reports/rptReportBase.h"

class Filter;
class vnButtonBar;
class vnHtmlWindow;
class vnQueryCalendar;
class vnQueryGraph;
class vnQueryReport;
class vnQueryReportHands;
class vnQueryReportStack;
class vnResizer;
class wxBoxSizer;

class rptBaseCalendarView : public rptReportBase
{
public:
    rptBaseCalendarView(wxWindow* parent, int id, const wxString& name, const wxString& section);
    ~rptBaseCalendarView() override;

    void createReports() override;
    virtual void postProcess();

    virtual void daySelected(int day) = 0;
    virtual void createReportStack(vnButtonBar* bar);
    virtual void processQueryStackInfo(vnQueryReportStack* stack, vnQueryReport* report, vnQueryReport* next,
                                       Filter* filter, wxString* title, wxString* description) = 0;
    virtual void graphUnzoom();
    virtual void removeAllFilters();
    virtual void initGraph() = 0;
    virtual void initCalendar(vnResizer* parent) = 0;
    virtual void initReports(wxPanel* panel) = 0;
    virtual void graphClick(vnGraphCtrl::click_info& info);
    virtual void graphZoom(vnGraphCtrl::zoom_info& info);

    void monthChanged(wxDateTime::Month month, int year);
    void linkLabel(const wxString& href);
    static void getQueryStackInfo(void* view, vnQueryReportStack* stack, vnQueryReport* report, vnQueryReport* next,
                                  Filter* filter, wxString* title);
    void connectToQueryStack(vnQueryReportStack* stack);
    void queryStackBackToRoot();
    vnQueryReport* createReport(wxWindow* parent, const wxString& id, const wxString& definition);
    void showFilterStatus(bool show);
    // The day filter of a day of the shown month (below 2: the first).
    wxString dayFilterText(int day, wxDateTime* start = nullptr) const;

    vnQueryCalendar* getCalendarCtrl() const { return calendar; }
    vnQueryReportStack* getReportStack() const { return reportStack; }
    vnQueryGraph* getGraphCtrl() const { return graph; }
    vnQueryReportHands* getHandsReport() const { return handsReport; }
    vnHtmlWindow* getFilterStatus() const { return filterStatus; }
    vnButtonBar* getButtonBar() const { return buttonBar; }
    vnResizer* getResizer() const { return resizer; }
    const wxString& getStackFilterMessage() const { return stackFilterMessage; }
    const wxString& getZoomFilterMessage() const { return zoomFilterMessage; }
    const wxString& getSection() const { return section; }
    // The last filter a day click or drill-down loaded (for tests).
    wxString lastFilterText;

protected:
    // Connects the graph's zoom and click signals to this view.
    void connectGraphSignals();
    void hideStatus();
    // What the cash and tournament views share: the calendar with its default statistics,
    // the drill-down bar with its hands report, one report of the stack, the graph emptied
    // (made on first use) and a day loaded into the given reports and the graph.
    void makeCalendar(vnResizer* parent, const wxString& primary, const wxString& secondary);
    void makeReports(wxPanel* panel, const wxString& handsDefinition);
    vnQueryReport* addStackReport(const wxString& id, const wxString& definition, const wxString& label,
                                  bool multiHighlight = false);
    void clearGraph();
    void loadDay(int day, const wxString& titlePrefix, std::initializer_list<vnQueryReport*> reports);

    vnQueryCalendar* calendar = nullptr;
    vnQueryReportStack* reportStack = nullptr;
    wxString section;
    wxString stackFilterMessage;
    wxString zoomFilterMessage;
    vnHtmlWindow* filterStatus = nullptr;
    vnQueryReportHands* handsReport = nullptr;
    vnQueryGraph* graph = nullptr;
    vnButtonBar* buttonBar = nullptr;
    wxBoxSizer* panelSizer = nullptr;
    vnResizer* resizer = nullptr;
    SlotContainer slots;
};

class rptCashCalendarView : public rptBaseCalendarView
{
public:
    rptCashCalendarView(wxWindow* parent, int id);

    void daySelected(int day) override;
    void createReportStack(vnButtonBar* bar) override;
    void processQueryStackInfo(vnQueryReportStack* stack, vnQueryReport* report, vnQueryReport* next, Filter* filter,
                               wxString* title, wxString* description) override;
    void initGraph() override;
    void initCalendar(vnResizer* parent) override;
    void initReports(wxPanel* panel) override;
    void createHandsGraph();

    vnQueryReport* sessionTimeReport = nullptr;
    vnQueryReport* sessionReport = nullptr;
};

class rptTourneyCalendarView : public rptBaseCalendarView
{
public:
    rptTourneyCalendarView(wxWindow* parent, int id);

    void daySelected(int day) override;
    void createReportStack(vnButtonBar* bar) override;
    void processQueryStackInfo(vnQueryReportStack* stack, vnQueryReport* report, vnQueryReport* next, Filter* filter,
                               wxString* title, wxString* description) override;
    void initGraph() override;
    void initCalendar(vnResizer* parent) override;
    void initReports(wxPanel* panel) override;
    void createTourneyGraph();
    void createHandsGraph();

    vnQueryReport* tourneyReport = nullptr;
};
