#include "Gui/Reports/vnQueryGraph.h"

#include "Core/Settings/GuiOptions.h"
#include "Gui/Reports/wdQueryGraphConfig.h"

namespace
{
int colourToInt(const wxColour& colour)
{
    if (!colour.IsOk())
        return 0;
    const uint32_t value = (static_cast<uint32_t>(colour.Alpha()) << 24) |
                           (static_cast<uint32_t>(colour.Red()) << 16) |
                           (static_cast<uint32_t>(colour.Green()) << 8) | static_cast<uint32_t>(colour.Blue());
    return static_cast<int>(value);
}

wxColour colourFromInt(int stored)
{
    const auto value = static_cast<uint32_t>(stored);
    return wxColour(static_cast<unsigned char>((value >> 16) & 0xFF), static_cast<unsigned char>((value >> 8) & 0xFF),
                    static_cast<unsigned char>(value & 0xFF), static_cast<unsigned char>((value >> 24) & 0xFF));
}
} // namespace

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
    const wxString group = configGroup();
    for (yaxis_info& axis : yAxes)
    {
        if (!axis.visible)
            continue;
        for (int s = 0; s < axis.stats.getCount(); ++s)
        {
            const wxString stem = configStem(axis.stats[s]);
            axis.colours[s] = colourFromInt(GuiOptions::getInteger(group, stem + ".Color", colourToInt(axis.colours[s])));
            axis.thickness[s] = GuiOptions::getInteger(group, stem + ".Thickness", 1);
        }
    }
}

void vnQueryGraph::saveConfig()
{
    const wxString group = configGroup();
    for (const yaxis_info& axis : yAxes)
    {
        if (!axis.visible)
            continue;
        for (int s = 0; s < axis.stats.getCount(); ++s)
        {
            const wxString stem = configStem(axis.stats[s]);
            GuiOptions::setInteger(group, stem + ".Color", colourToInt(axis.colours[s]));
            GuiOptions::setInteger(group, stem + ".Thickness", axis.thickness[s]);
        }
    }
}

void vnQueryGraph::menuConfig()
{
    loadConfig();
    auto* dialog = new wdQueryGraphConfig(this, getControlName());
    const bool bars = graph->isBarGraph();
    Array<wxString> titles;
    Array<wxColour> colours;
    Array<int> widths;
    for (const yaxis_info& axis : yAxes)
    {
        if (!axis.visible)
            continue;
        for (int s = 0; s < axis.stats.getCount(); ++s)
        {
            titles.add(configStem(axis.stats[s]));
            colours.add(axis.colours[s]);
            widths.add(bars ? -1 : axis.thickness[s]);
        }
    }
    dialog->setDatapoints(titles, colours, widths);
    if (dialog->ShowModal() == wxID_OK)
    {
        if (dialog->wasReset())
        {
            for (yaxis_info& axis : yAxes)
            {
                if (!axis.visible)
                    continue;
                for (int s = 0; s < axis.stats.getCount(); ++s)
                {
                    axis.colours[s] = axis.defaultColours[s];
                    axis.thickness[s] = 1;
                }
            }
        }
        else
        {
            Array<wxColour> chosen;
            Array<int> chosenWidths;
            dialog->getDatapoints(&chosen, &chosenWidths);
            int row = 0;
            for (yaxis_info& axis : yAxes)
            {
                if (!axis.visible)
                    continue;
                for (int s = 0; s < axis.stats.getCount() && row < chosen.getCount(); ++s, ++row)
                {
                    axis.colours[s] = chosen[row];
                    if (!bars)
                        axis.thickness[s] = chosenWidths[row];
                }
            }
        }
        saveConfig();
        wxString error;
        reload(error, false, false);
    }
    dialog->Destroy();
}
