// Layout and rendering of XY charts.

#include <algorithm>
#include <cmath>

#include "Gui/Controls/Charts/Draw/ChartDrawImpl.h"

using namespace ChartDrawDetail;

void XYChart::layoutAxes()
{
    m_axesLaidOut = true;
}

void XYChart::layout()
{
    layoutAxes();
    m_laidOut = true;
}

void XYChart::renderContent(void*)
{
}

wxImage BaseChart::makeChart(int)
{
    if (!m_laidOut)
        layout();
    wxImage image(m_width, m_height);
    return image;
}

const char* BaseChart::getHTMLImageMap(const char*, const char*, const char*, int, int)
{
    m_imageMap.clear();
    return m_imageMap.c_str();
}
