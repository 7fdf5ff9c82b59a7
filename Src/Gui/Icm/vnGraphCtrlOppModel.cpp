/*
 * Lets the user reshape ranges by dragging graph points with the mouse. A move with no drag
 * running looks for a point near the pointer and remembers its action and stack; a press then
 * starts a drag on that remembered point, and further moves send new heights to the editor until
 * the release. The editor holds the data and redraws the graph.
 */
#include "Gui/Icm/vnGraphCtrlOppModel.h"

#include <cmath>

#include <wx/utils.h>

#include "Gui/Controls/Charts/Draw/ChartDraw.h"
#include "Gui/Icm/OppModelEditor.h"

vnGraphCtrlOppModel::vnGraphCtrlOppModel(wxWindow* parent, wdICMOppModelEditor* editor)
    : vnGraphCtrl(parent, wxID_ANY)
    , m_pOppModel(editor)
{
}

vnGraphCtrlOppModel::~vnGraphCtrlOppModel() = default;

void vnGraphCtrlOppModel::populateChart(XYChart* chart)
{
    // The axis is fixed at 0 to 100 before the base class fills the chart, so a height of 0.75 in
    // a drag matches 75 on the scale whatever the data are.
    chart->yAxis()->setLinearScale(0, 100, 10);
    PlotArea* area = chart->getPlotArea();
    chart->setPlotArea(area->getLeftX(), area->getTopY(), area->getWidth(), area->getHeight(), 0xFFFFFFFF,
                       0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000);
    vnGraphCtrl::populateChart(chart);
}

void vnGraphCtrlOppModel::handleWinMouseDown(wxMouseEvent&)
{
    if (!m_bDragging && m_nHoverAction >= 0 && m_nHoverStack >= 0)
        m_bDragging = true;
}

void vnGraphCtrlOppModel::handleWinMouseUp(wxMouseEvent&)
{
    m_bDragging = false;
}

bool vnGraphCtrlOppModel::handleWinMouseMove(wxMouseEvent& event)
{
    const wxRect plot = getPlotArea();
    if (plot.width <= 0 || plot.height <= 0)
        return true;
    if (m_bDragging)
    {
        // Screen y grows downwards, so the share is inverted: 50 pixels below the top of a 200
        // pixel plot gives 0.75. Outside the plot it is held at 0 or 1.
        double fraction = 1.0 - double(event.GetY() - plot.y) / plot.height;
        if (std::isnan(fraction) || fraction < 0)
            fraction = 0;
        else if (fraction > 1)
            fraction = 1;
        if (m_pOppModel->setRangePoint(m_nHoverAction, m_nHoverStack, fraction))
            m_pOppModel->updateGraph(false, false);
        return true;
    }

    // Points sit at sixths of the width. With 600 pixels, dx 97 gives b 0 and c 1, so column 0 is
    // within reach; dx 150 gives 1 and 1, which is between two points.
    const int dx = event.GetX() - plot.x;
    const int b = int((dx - 5) * 6 / double(plot.width));
    int column = -1;
    if (b >= 0)
    {
        const int c = int((dx + 5) * 6 / double(plot.width));
        if (c > 5)
            column = 5;
        else if (c == b)
        {
            m_nHoverAction = -1;
            SetCursor(wxCursor(wxCURSOR_ARROW));
            m_pOppModel->setStatusMessage(wdICMOppModelEditor::kDefaultStatus);
            return true;
        }
        else
            column = c - 1;
    }
    const int dy = event.GetY() - plot.y;
    const double lower = 1.0 - double(dy + 10) / plot.height;
    const double upper = 1.0 - double(dy - 10) / plot.height;
    m_nHoverAction = column < 0 ? -1 : m_pOppModel->mousePtToGraphPt(column, lower, upper);
    if (m_nHoverAction < 0)
    {
        SetCursor(wxCursor(wxCURSOR_ARROW));
        m_pOppModel->setStatusMessage(wdICMOppModelEditor::kDefaultStatus);
    }
    else
    {
        SetCursor(wxCursor(wxCURSOR_HAND));
        m_nHoverStack = column;
        m_pOppModel->setStatusRangeByPoint(m_nHoverAction, m_nHoverStack);
    }
    return true;
}

void vnGraphCtrlOppModel::handleWinMouseCaptureLost()
{
}
