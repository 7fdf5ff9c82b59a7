/*
 * Builds a settings group name from the control's name and the chart's configuration name, and a
 * key stem from a statistic's title.
 */
#include "Gui/Reports/vnQueryGraph.h"

#include "Core/Settings/GuiOptions.h"

wxString vnQueryGraph::configGroup()
{
    return "GraphConfig-" + getControlName() + "-" + graph->getConfigName();
}

wxString vnQueryGraph::configStem(const wxString& stat)
{
    return StatManager::inst()->getStatTitle(graph->getConfigName() + " Player", stat);
}

void vnQueryGraph::loadConfig()
{
}

void vnQueryGraph::saveConfig()
{
}

void vnQueryGraph::menuConfig()
{
}
