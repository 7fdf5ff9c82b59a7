#include "Gui/Controls/Charts/vnGraphBaseThreadImageMap.h"

#include "Gui/Controls/Charts/Draw/ChartDraw.h"
#include "Gui/Controls/Charts/vnGraphBase.h"

vnGraphBaseThreadImageMap::vnGraphBaseThreadImageMap(vnGraphBase* graph, XYChart* chart)
    : m_graph(graph)
    , m_chart(chart)
{
}

vnGraphBaseThreadImageMap::~vnGraphBaseThreadImageMap()
{
    // A task that never ran still owns its chart.
    delete m_chart;
}

void vnGraphBaseThreadImageMap::entry()
{
    wxMutexLocker lock(m_mutex);
    if (m_graph && m_chart)
    {
        // The template is only set while a chart is set up, before its first build.
        const wxString attributes = m_graph->m_extraAttr;
        ImageMapHandler* handler = new ImageMapHandler(m_chart, attributes.utf8_str().data());
        m_handOff = new vnGraphBaseThreadImageMapGE(m_graph, handler);
        m_handOff->ready();
    }
    delete m_chart;
    m_chart = nullptr;
}

void vnGraphBaseThreadImageMap::withdraw()
{
    wxMutexLocker lock(m_mutex);
    if (m_handOff)
    {
        // A hand-off the panel still waits for has not run yet: once removed it is ours.
        GuiThreadExecutor::remove(m_handOff);
        delete m_handOff;
        m_handOff = nullptr;
    }
    m_graph = nullptr;
}

vnGraphBaseThreadImageMapGE::vnGraphBaseThreadImageMapGE(vnGraphBase* graph, ImageMapHandler* imageMap)
    : m_graph(graph)
    , m_imageMap(imageMap)
{
}

vnGraphBaseThreadImageMapGE::~vnGraphBaseThreadImageMapGE()
{
    delete m_imageMap;
}

void vnGraphBaseThreadImageMapGE::execute()
{
    if (!m_graph)
        return;
    wxMutexLocker lock(m_graph->m_mutex);
    delete m_graph->m_imageMap;
    m_graph->m_imageMap = m_imageMap;
    m_imageMap = nullptr;
    // The panel lets go of the task; the hand-off must not be withdrawn after it ran.
    m_graph->m_imageMapTask.release();
}
