/*
 * Draws each row of a query as a point labelled with a player, with one stat on each axis and
 * optionally a third that picks the point's colour band. createQuery defines the report and sets
 * the query; prePopulate, populate and postPopulate then clear the chart, collect the points and
 * hand them over. m_graphData carries the points between the last two, and a null pointer there
 * means that there is nothing to hand over.
 */
#include "Gui/Reports/vnQueryScatterGraph.h"

#include <cmath>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryManager.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/Charts/vnScatterGraph.h"
#include "Players/Player.h"
#include "Gui/Reports/vnQueryHeatMapHoldemHands.h"

vnQueryScatterGraph::vnQueryScatterGraph(wxWindow* parent, int id, const wxString& name, const wxString& gameType)
    : vnQueryGraphBase(parent, id, name)
    , m_gameType(gameType)
{
    m_chart = new vnScatterGraph(this, -1);
    setGraph(m_chart);
    setMainControl(m_chart);
    m_chart->setTitle("Scatter Graph");
}

vnQueryScatterGraph::~vnQueryScatterGraph()
{
    // Called here and not left to the base destructor, because virtual calls reach this class's
    // overrides only while this destructor runs.
    beingDestroyed();
}

wxString vnQueryScatterGraph::getDefinitionName() const
{
    return temporaryName("vnQueryScatterGraph", this);
}

void vnQueryScatterGraph::setTitle(const wxString& title)
{
    m_chart->setTitle(title);
}

// Has to come before createQuery: populate reads a fifth column as soon as the stat is set, and
// only createQuery puts that column into the query. An empty stat turns the bands off, and an
// empty colour list leaves the chart's colours as they are.
void vnQueryScatterGraph::setColorStat(const wxString& stat, const Array<vnPairDouble>& bands,
                                       const Array<wxColour>& colours, const Array<wxString>& names)
{
    m_colorStat = stat;
    Array<vnPairDouble> copy;
    for (const vnPairDouble& band : bands)
        copy.add(band);
    m_colorBands = copy;
    if (colours.getCount() > 0)
        m_chart->setColors(colours, names);
}

wxString vnQueryScatterGraph::playerLabel(const wxString& formatted)
{
    const int ignore = formatted.Find("{IGNORE}");
    // The marker is 8 characters long; it is dropped along with anything before it.
    if (ignore != wxNOT_FOUND)
        return formatted.Mid(ignore + 8);
    // A player value of the grids' form "id|site|name": the name.
    if (playerSite(formatted) >= 0)
        return formatted.AfterFirst('|').AfterFirst('|');
    // Otherwise the value without any leading tags.
    wxString rest = formatted;
    // Strips one tag per turn, so "{a}{b}Ann" becomes "Ann". A brace that is never closed ends the
    // loop and stays in the label.
    while (rest.StartsWith("{") && rest.Find('}') != wxNOT_FOUND)
        rest = rest.Mid(rest.Find('}') + 1);
    return rest;
}

// Gives 2 for "15|2|Ann", and -1 when the value has the ignore marker, fewer than two bars or a
// part before them that is not a number. playerLabel uses the -1 to tell the two forms apart.
int vnQueryScatterGraph::playerSite(const wxString& formatted)
{
    if (formatted.Find("{IGNORE}") != wxNOT_FOUND)
        return -1;
    const wxString id = formatted.BeforeFirst('|');
    const wxString rest = formatted.AfterFirst('|');
    long idValue = 0, site = 0;
    if (rest.empty() || !rest.Contains("|") || !id.ToLong(&idValue) || !rest.BeforeFirst('|').ToLong(&site))
        return -1;
    return static_cast<int>(site);
}

// Both ends of a band belong to it and the first match wins, so with bands 0 to 10 and 10 to 20
// the value 10 gives 0. Values outside all bands share index 0 with the first band.
int vnQueryScatterGraph::bandOf(double value, const Array<vnPairDouble>& bands)
{
    if (std::isnan(value))
        return 0;
    for (int i = 0; i < bands.getCount(); ++i)
        if (bands[i].first <= value && value <= bands[i].second)
            return i;
    return 0;
}

void vnQueryScatterGraph::createQuery()
{
    const wxString section = getStatsSection();
    const wxString name = getDefinitionName();
    // The order is fixed, since populate reads the columns by position: 0 player, 1 site, 2 x, 3 y
    // and 4 the colour stat, if there is one.
    Array<wxString> stats;
    stats.add("Player");
    stats.add("Site");
    stats.add(m_xStat);
    stats.add(m_yStat);
    if (!m_colorStat.empty())
        stats.add(m_colorStat);
    StatManager* manager = StatManager::inst();
    // A missing stat is only logged; the report is still defined with it.
    for (const wxString& stat : stats)
        if (!manager->getStat(section, stat))
            logMessage("vnQueryScatterGraph::createQuery", "Stat missing: [" + section + "] " + stat);
    Array<wxString> filters;
    filters.add(wxString::Format("(cnt_hands >= %d)", m_minHands));
    // The old definition and the query held under the same name are both removed, so that setQuery
    // works from the new stats and hand minimum.
    manager->remReport(section, name);
    manager->addReport(section, name, wxString(), stats, filters, false, Array<StatManager::st_orderby>(),
                       Array<StatManager::st_override>(), false, wxString(), false, true, 0, 0);
    const wxString queryName = section + "/" + name;
    QueryManager::inst()->clearQuery(queryName);
    wxString error;
    setQuery(queryName, error, false);
}

void vnQueryScatterGraph::resetControl(bool)
{
    m_chart->clear();
}

void vnQueryScatterGraph::setEmptyText(wxString text)
{
    m_chart->setEmptyText(text);
}

wxString vnQueryScatterGraph::getEmptyText()
{
    return m_chart->getEmptyText();
}

void vnQueryScatterGraph::prePopulate()
{
    m_chart->clear();
    // Dropping the old points here keeps postPopulate from drawing them again when populate stops
    // early.
    m_graphData.reset();
    m_chart->setPopulating(true);
}

void vnQueryScatterGraph::populate(Array<SmartPointer<Query>> queries)
{
    if (queries.isEmpty() || !queries[0] || !queries[0]->getResultSet())
    {
        (new vnQueryEmptyTextError(this, "Query does not have a result set."))->ready();
        return;
    }
    Query& query = *queries[0];
    wxString activeName;
    int activeSite = 0;
    Player::inst()->getActivePlayer(&activeName, &activeSite, false, false);
    auto data = std::make_shared<vnScatterGraphData>(query.getRowCount());
    m_graphData = data;
    const bool banded = !m_colorStat.empty();
    for (int i = 0; query.next(); ++i)
    {
        if (shouldCancelPopulate())
        {
            query.reset();
            // A cancelled run leaves no half-filled data behind; postPopulate then skips the axes
            // and points but still ends the populating state.
            m_graphData.reset();
            return;
        }
        const wxString player = query.getFormatted(0, -1);
        wxString label = playerLabel(player);
        int site = playerSite(player);
        // A player value without a site in it falls back to the site column.
        if (site < 0)
            site = query.getInt(1);
        // Name and site must both match, because the same name can belong to different players on
        // two sites.
        if (label == activeName && site == activeSite)
            label = "\t" + label + " (Active Player)";
        const double x = query.getDouble(2);
        const double y = query.getDouble(3);
        const int band = banded ? bandOf(query.getDouble(4), m_colorBands) : 0;
        data->setDataPoint(i, x, y, band, label);
    }
}

void vnQueryScatterGraph::postPopulate()
{
    Freeze();
    // The points go in before the chart leaves its populating state, which draws it anew.
    if (m_graphData)
    {
        StatManager* manager = StatManager::inst();
        const wxString section = getStatsSection();
        m_chart->setXAxis(manager->getStatDesc(section, m_xStat), "number", -1, -1);
        m_chart->setYAxis(manager->getStatDesc(section, m_yStat), "number", -1, -1, 0, true);
        m_chart->setGraphData(*m_graphData);
    }
    m_chart->setPopulating(false);
    m_chart->Refresh();
    Thaw();
}

// Takes every filter named in the game type's global filter, one name per line, out of the filter
// passed in. The caller's object is changed as well as returned as a copy.
Filter vnQueryScatterGraph::adjustFilters(Filter& filter, bool)
{
    Filter global;
    Filter::getGlobalFilter(m_gameType, global);
    const wxString names = global.getFilterNames();
    wxArrayString lines = wxSplit(names, '\n');
    for (const wxString& line : lines)
        if (!line.empty())
            filter.removeFilter(line);
    return Filter(filter);
}
