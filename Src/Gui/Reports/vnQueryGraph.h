#pragma once

// The query-driven line and bar graph of the result and statistic reports: winnings or
// statistics over hands, dates, months, sessions or tournaments, and bar graphs of
// categories. A report describes the graph (x-axis kind, y axes with one series per
// statistic, info-box statistics), calls createQuery, which registers a temporary report
// definition named after the control, and loads it through the report framework. The
// population turns the rows into a vnGraphCtrlData (running totals, moving averages,
// running percentages), which postPopulate hands to the chart. Zooms and clicks give
// filters for drill-down views; "Configure Graph" recolours series and changes their
// widths, saved per control and game.
//
// Threads: the model operations, createQuery, prePopulate, postPopulate, the menu and the
// configuration run on the GUI thread under the recursive mutex; populate/populateSlow run
// on a pool thread and read the model without the mutex (the model only changes after the
// base's clear has stopped a population).

#include <functional>
#include <mutex>

#include <wx/colour.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"
#include "Database/Stats/StatManager.h"
#include "Filters/Filter.h"
#include "Gui/Controls/Charts/vnGraphCtrl.h"
#include "Gui/Controls/Charts/vnGraphCtrlData.h"
#include "Gui/Reports/vnQueryGraphBase.h"

// The chart of a query graph: a line and bar chart that tells whether it draws bars.
class vnQueryGraphCtrl : public vnGraphCtrl
{
public:
    using vnGraphCtrl::vnGraphCtrl;
    bool isBarGraph() const { return m_barGraph; }
};

class vnQueryGraph : public vnQueryGraphBase
{
    wxDECLARE_ABSTRACT_CLASS(vnQueryGraph);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_MENU_UNZOOM = 11615;
    static constexpr int ID_MENU_CONFIGURE = 11616;
    // A point without value, as the chart library marks it.
    static constexpr double kNoValue = 1.7e308;
    // Series from this index on get no history (no averages, no running ratios).
    static constexpr int kHistorySeries = 12;

    enum xaxis_e : int
    {
        xaxis_hands = 0,
        xaxis_dates = 1,
        xaxis_months = 2,
        xaxis_sessions = 3,
        xaxis_none = 4,
        xaxis_custom = 5,
    };

    enum yaxis_fmt_e : int
    {
        yaxis_number = 0,
        yaxis_currency = 1,
        // Used by no report; its series hold date-times read as numbers.
        yaxis_spare = 2,
        yaxis_datetime = 3,
        yaxis_int = 4,
        yaxis_text = 5,
    };

    enum info_stat_e : int
    {
        info_stat_caller = 0,
        info_stat_tournament = 1,
    };

    struct yaxis_info
    {
        wxString title;
        int format = yaxis_number;
        bool runningTotal = false;
        double min = -1;
        double max = -1;
        bool visible = true;
        Array<wxString> stats;
        Array<wxColour> colours;
        Array<wxColour> defaultColours;
        Array<int> thickness;
        Array<int> averageWindow;
        Array<bool> fromStart;
        Array<bool> statRunningTotal;
        Array<bool> playerStat;
    };

    // Whether the Alt key is held (the program asks the toolkit; tests answer it).
    using KeyProbeFn = std::function<bool()>;
    static KeyProbeFn setAltKeyProbe(KeyProbeFn probe);
    static bool altKeyHeld();

    vnQueryGraph(wxWindow* parent, int id, const wxString& name, const wxString& section, bool showData);
    ~vnQueryGraph() override;

    // ---- Hooks of the framework ------------------------------------------------------------
    void resetControl(bool keep) override;
    void populate(Array<SmartPointer<Query>> queries) override;
    void setEmptyText(wxString text) override;
    wxString getEmptyText() override;
    void prePopulate() override;
    void postPopulate() override;
    Filter adjustFilters(Filter& filter, bool tournament) override;
    void adjustMenu(wxMenu& menu) override;

    // ---- Hooks of derived graphs -----------------------------------------------------------
    virtual void populateSlow(Array<SmartPointer<Query>> queries);
    virtual bool useActivePlayer() { return true; }
    virtual void customXAxis(wxString prefix, wxString& xTitle, wxString& section, wxString& orderBy,
                             wxString& grouping, Array<wxString>& xColumns);
    virtual void manageOverrides(Array<StatManager::st_override>& overrides);
    virtual Array<wxString> createFilters();
    virtual void loadConfig();
    virtual void saveConfig();
    virtual bool allowConfigure() { return true; }

    // ---- Model -----------------------------------------------------------------------------
    void setTitle(const wxString& title);
    void setXAxis(xaxis_e kind);
    xaxis_e getXAxis() const { return static_cast<xaxis_e>(xAxis); }
    int addYAxis(const wxString& title, yaxis_fmt_e format, bool runningTotal, double min, double max,
                 bool visible);
    void addYAxisStat(int axis, wxString stat, wxColour colour, int averageWindow, bool fromStart,
                      bool runningTotal, bool playerStat);
    void setInfoStats(Array<wxString> stats);
    void setInfoStatsExceptions(info_stat_e kind, Array<wxString> stats);
    void processInfoStatsExceptions(info_stat_e kind, Array<wxString>& list);
    void createQuery(const wxString& filterName);
    void cq_prepXAxis(wxString prefix, wxString& xTitle, wxString& section, wxString& orderBy, wxString& grouping,
                      Array<wxString>& xColumns, bool playerSection);
    void clearCompletely();
    void unzoom(bool reload);
    Signal_1<vnGraphCtrl::zoom_info&>& setGraphZoomSignal();
    Signal_1<vnGraphCtrl::click_info&>& setGraphClickSignal(const wxString& column);

    // ---- Zoom filters ----------------------------------------------------------------------
    void appendZoomFilterDateRange(Filter* filter, wxString startColumn, wxString endColumn,
                                   const vnGraphCtrl::zoom_info& info, bool toUtc);
    void appendZoomFilterWithinDateRange(Filter* filter, wxString startColumn, wxString endColumn,
                                         const vnGraphCtrl::zoom_info& info, bool fromUtc);
    void appendZoomFilterAllIDs(Filter* filter, const Array<int>& ids, const wxString& column);

    // ---- Configuration ---------------------------------------------------------------------
    void menuConfig();
    // The settings group of this control in the game of its chart.
    wxString configGroup();

    // ---- State, for owners and tests -------------------------------------------------------
    vnQueryGraphCtrl* getGraph() const { return graph; }
    SmartPointer<vnGraphCtrlData> getData() { return data; }
    const Array<yaxis_info>& getYAxes() const { return yAxes; }
    yaxis_info& getYAxisInfo(int axis) { return yAxes[axis]; }
    int getYAxisCount() const { return yAxes.getCount(); }
    const Array<wxString>& getInfoStats() const { return infoStats; }
    bool getHasXLabels() const { return hasXLabels; }
    int getExtraKeyColumns() const { return extraKeyColumns; }
    // The name of this control's temporary definition, its section and its query names.
    wxString getDefinitionName() const;
    wxString getDefinitionSection() const { return m_definitionSection; }
    const Array<wxString>& getQueryNames() const { return m_queryNames; }
    // Which path the last population took (true: the full one).
    bool lastPopulationFull() const { return m_lastFull; }

    int tourneySource = 0;
    // The winnings unit of the personal results graph that describes this graph (its
    // options panel writes it; 0 for every other graph).
    int winningsIn = 0;
    bool stackFiltered = true;
    Array<Filter> stackFilters;

protected:
    // The value type of the data store for an axis format.
    static vnGraphCtrlData::fmt_e seriesFormat(int axisFormat);
    // The chart's format name for an axis format.
    static wxString axisFormatName(int axisFormat);
    // The key stem of a series' saved settings.
    wxString configStem(const wxString& stat);
    void populateFull(Array<SmartPointer<Query>>& queries);
    // The info-box lines from the second query.
    void fillInfo(Array<SmartPointer<Query>>& queries);
    void menuUnzoomEvt(wxCommandEvent& event);
    void menuConfigEvt(wxCommandEvent& event);

    vnQueryGraphCtrl* graph = nullptr;
    SmartPointer<vnGraphCtrlData> data;
    int xAxis = xaxis_hands;
    Array<yaxis_info> yAxes;
    bool hasXLabels = false;
    int extraKeyColumns = 0;
    bool showData = true;
    Array<wxString> infoStats;
    Array<wxString> infoStatsExceptions[2];
    bool fastPopulate = true;
    std::recursive_mutex mutex;

    wxString m_definitionSection;
    Array<wxString> m_queryNames;
    bool m_lastFull = false;
};
