#pragma once

#include <memory>

#include <wx/colour.h>

#include "Gui/Reports/vnQueryGraphBase.h"

class vnScatterGraph;
class vnScatterGraphData;

// The lower and upper bound of a colour band (both included).
struct vnPairDouble
{
    double first = 0;
    double second = 0;
};

// Players as points of a scatter chart: every player of the database with at least a
// minimum of hands, placed by two statistics and coloured by the band a third one falls
// into; the active player's point is highlighted. The control registers a temporary
// report definition of its own. GUI thread, except populate (the population thread).
class vnQueryScatterGraph : public vnQueryGraphBase
{
public:
    vnQueryScatterGraph(wxWindow* parent, int id, const wxString& name, const wxString& gameType);
    ~vnQueryScatterGraph() override;

    void setTitle(const wxString& title);
    void setXAxisStat(const wxString& stat) { m_xStat = stat; }
    void setYAxisStat(const wxString& stat) { m_yStat = stat; }
    void setMinHands(int hands) { m_minHands = hands; }
    // The band statistic with its bounds; colours and names (when any colour is given) go to
    // the chart, which keeps copies.
    void setColorStat(const wxString& stat, const Array<vnPairDouble>& bands, const Array<wxColour>& colours,
                      const Array<wxString>& names);
    void createQuery();

    void resetControl(bool keep) override;
    void populate(Array<SmartPointer<Query>> queries) override;
    void setEmptyText(wxString text) override;
    wxString getEmptyText() override;
    void prePopulate() override;
    void postPopulate() override;
    // The control draws its data: its queries are built without the grids' launch and
    // player-info columns.
    bool isGraphControl() { return true; }
    bool queryBuildFlag() override { return isGraphControl(); }
    Filter adjustFilters(Filter& filter, bool tournament) override;

    // A point's label from the formatted player value: what follows the first "{IGNORE}",
    // the name of an "id|site|name" value, else the value without its leading markup.
    static wxString playerLabel(const wxString& formatted);
    // The site of a player value of the form "id|site|name"; -1 for any other value.
    static int playerSite(const wxString& formatted);
    // The band of a value: the first band holding it, else 0.
    static int bandOf(double value, const Array<vnPairDouble>& bands);

    vnScatterGraph* getChart() const { return m_chart; }
    std::shared_ptr<vnScatterGraphData> getGraphData() const { return m_graphData; }
    wxString getStatsSection() const { return m_gameType + " Player"; }
    wxString getDefinitionName() const;
    int getMinHands() const { return m_minHands; }

private:
    wxString m_xStat;
    wxString m_yStat;
    wxString m_colorStat;
    int m_minHands = 100;
    Array<vnPairDouble> m_colorBands;
    bool m_hasBands = false;
    std::shared_ptr<vnScatterGraphData> m_graphData;
    wxString m_gameType;
    vnScatterGraph* m_chart = nullptr;
};
