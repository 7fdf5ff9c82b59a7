#pragma once

// The cash "Graphs" page: the graph reports of cash games, each built the first time it
// is chosen. "Global Game Statistics" is a report container of six small reports, one per
// game-statistics bar graph, chosen through its "Graph:" choice. The six reports are
// shared with the tournament graphs page, which makes them with the kind "Tournament".
// GUI thread only.

#include "Gui/Reports/rptReportBase.h"
#include "Gui/Reports/wpReportPage.h"

class vnQueryGraph;

// What the six game-statistics reports share: the kind, no player choice, and a graph that
// fills the report, made, described and loaded in createReports.
class rptGraphGameStatsBase : public rptReportBase
{
public:
    rptGraphGameStatsBase(wxWindow* parent, const wxString& gameKind);
    bool allowPlayerSelection() const override { return false; }
    void createReports() override;
    vnQueryGraph* getGraph() const { return m_graph; }
    const wxString& getGameKind() const { return m_gameKind; }

protected:
    // The report's graph, made with the report as parent and described (its init).
    virtual vnQueryGraph* makeGraph() = 0;
    wxString m_gameKind;

private:
    vnQueryGraph* m_graph = nullptr;
};

class rptGraphGameStatsPotSize : public rptGraphGameStatsBase
{
public:
    using rptGraphGameStatsBase::rptGraphGameStatsBase;
    bool allowMoreFilters() const override { return false; }

protected:
    vnQueryGraph* makeGraph() override;
};

class rptGraphGameStatsPlayersSawFlop : public rptGraphGameStatsBase
{
public:
    using rptGraphGameStatsBase::rptGraphGameStatsBase;
    bool allowMoreFilters() const override { return false; }

protected:
    vnQueryGraph* makeGraph() override;
};

class rptGraphGameStatsWinningHandsSD : public rptGraphGameStatsBase
{
public:
    using rptGraphGameStatsBase::rptGraphGameStatsBase;

protected:
    vnQueryGraph* makeGraph() override;
};

class rptGraphGameStatsLosingHandsSD : public rptGraphGameStatsBase
{
public:
    using rptGraphGameStatsBase::rptGraphGameStatsBase;

protected:
    vnQueryGraph* makeGraph() override;
};

class rptGraphGameStatsMaxStreet : public rptGraphGameStatsBase
{
public:
    using rptGraphGameStatsBase::rptGraphGameStatsBase;
    bool allowMoreFilters() const override { return false; }

protected:
    vnQueryGraph* makeGraph() override;
};

class rptGraphGameStatsWinningsByPos : public rptGraphGameStatsBase
{
public:
    using rptGraphGameStatsBase::rptGraphGameStatsBase;

protected:
    vnQueryGraph* makeGraph() override;
};

class wpCashGraphs : public wpReportPage
{
public:
    wpCashGraphs(wxWindow* parent, int id);
    ~wpCashGraphs() override;

    void createReports(wxWindow* parent) override;
    rptReportBase* onDemandReport(wxWindow* parent, const wxString& name) override;
    rptReportBase* createPersonalResults(wxWindow* parent);
    rptReportBase* createOverallResults(wxWindow* parent);
    rptReportBase* createGlobalGameStats(wxWindow* parent);
    rptReportBase* createPlayerStats(wxWindow* parent);
    rptReportBase* createPostFlopRanges(wxWindow* parent);
    rptReportBase* createScatterGraph(wxWindow* parent);
};

namespace CashGraphsPage
{
// Makes the main window build the cash graphs page in place of its empty stand-in,
// chaining to the page maker installed before. At start, before the main window exists.
void install();
} // namespace CashGraphsPage
