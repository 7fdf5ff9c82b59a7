// The build of a chart image from the panel's state (layout, chart layer, render and the
// hand-off of the chart to its hover-map task), and the export of what is on screen.

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/hyperlink.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/quantize.h>

#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/ThreadPool.h"
#include "Gui/Controls/Charts/Draw/ChartDraw.h"
#include "Gui/Controls/Charts/vnGraphBase.h"
#include "Gui/Controls/Charts/vnGraphBaseThreadImageMap.h"

namespace
{
const char* const kComponent = "vnGraphBase";

// Returns an owning copy, because the buffer behind utf8_str() may die with the expression.
// Callers pass c_str() of the result straight into a chart call, where the temporary lives until
// that call returns.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// Measures with the font currently selected in dc, so the caller must select the drawing font
// before drawChart or the whole layout comes out in the wrong scale.
wxSize extent(wxDC* dc, const wxString& text)
{
    wxCoord w = 0, h = 0;
    if (!text.empty())
        dc->GetMultiLineTextExtent(text, &w, &h);
    else
        dc->GetTextExtent(text, &w, &h);
    return wxSize(w, h);
}

// A hexadecimal RGB text as a colour; 0 when it cannot be read.
int hexColour(const wxString& text)
{
    // The whole stripped text must parse as base 16, and the mask keeps the low 24 bits: " FF8000
    // " gives 0xFF8000, while "red" gives 0, which is black.
    unsigned long value = 0;
    if (!text.Strip(wxString::both).ToULong(&value, 16))
        return 0;
    return static_cast<int>(value & 0xFFFFFF);
}

// The normal colour of the toolkit's generic hyperlink control, as RRGGBB.
wxString linkColour(wxWindow* parent)
{
    // Filled by the first call and kept for the process, so later calls ignore parent. The first
    // call creates a window and therefore belongs on the GUI thread.
    static wxString colour;
    if (colour.empty())
    {
        // The "-" label matters: the toolkit asserts when a hyperlink control has both an empty
        // label and an empty URL.
        wxGenericHyperlinkCtrl* probe = new wxGenericHyperlinkCtrl(parent, wxID_ANY, "-", wxString());
        probe->Hide();
        const wxColour c = probe->GetNormalColour();
        probe->Destroy();
        colour = wxString::Format("%02X%02X%02X", c.Red(), c.Green(), c.Blue());
    }
    return colour;
}
}

// Measures everything first, then creates the chart, so the early return in step 11 has no chart
// to free. After that, the chart is owned here until it is deleted (empty) or handed to the
// hover-map task. The order of the steps matters: the widths feed the legend rows, these feed the
// plot height, and the axes must exist before populateChart runs.
void vnGraphBase::drawChart(wxDC* dc, const wxRect& rect, const wxString& font, int fontSize, bool empty)
{
    wxMutexLocker lock(m_mutex);
    const std::string fontFile = utf8(font);

    // 1. Settings; a side other than the three known ones lays out as "Right".
    wxString side = Options::getString("Graphs", "YAxis", "Right");
    if (side != "Left" && side != "Both")
        side = "Right";
    const wxString effects = Options::getString("Graphs", "Effects", wxString());
    const int insetX = m_insetX;
    const int insetY = m_insetY;
    const int margin = m_margin;

    // 2. Title band.
    const wxSize title = extent(dc, m_showTitle ? m_title : m_emptyText);
    int titleWidth = title.x;
    // One vertical inset above and one below the text: a title 16 high with insetY 5 gives a band
    // of 26. The lower margin text reuses this height.
    m_titleBand = 2 * insetY + title.y;
    // A title opening with "<*" is chart markup, whose measured width would count the tags. Zero
    // tells step 14 to keep the chart's own horizontal position.
    if (m_title.StartsWith("<*"))
        titleWidth = 0;

    // 3. Height of the y-axis titles.
    const int yTitleHeight =
        extent(dc, m_showYAxis && !m_yAxes.empty() ? m_yAxes[0].title : m_emptyText).y;

    // 4. Widths of the y axes.
    std::vector<int> axisWidth(m_yAxes.size(), 0);
    int axesWidth = 0;
    if (empty)
        axesWidth = 3 * insetX + yTitleHeight;
    else
    {
        for (size_t i = 0; i < m_yAxes.size(); ++i)
        {
            const GraphYAxis& a = m_yAxes[i];
            const int index = static_cast<int>(i);
            // A bound of -1 is a marker here, not a value: the label is then measured from the
            // data range.
            const wxString maxLabel = formatYAxis(a.max == -1 ? a.dataMax : a.max, index);
            const wxString minLabel = formatYAxis(a.min == -1 ? a.dataMin : a.min, index);
            // With insetY 5, a title height of 14 and a widest label of 40, the axis takes 30 + 14
            // + 40 = 84. Hidden axes get a width too, but only shown ones add to the total.
            axisWidth[i] = 6 * insetY + yTitleHeight + std::max(extent(dc, maxLabel).x, extent(dc, minLabel).x);
            if (a.shown)
                axesWidth += axisWidth[i];
        }
    }

    // 5. X labels.
    int xLabelBand = 1;
    m_xLabelBand = 1;
    int rowHeight = 1;
    m_xLabelWidth = 1;
    if (!empty)
    {
        // Anything from the first tab onwards is left out of the measurement.
        wxString minText = getXAxisLabelMin();
        wxString maxText = getXAxisLabelMax();
        if (minText.Find('\t') != wxNOT_FOUND)
            minText = minText.BeforeFirst('\t');
        if (maxText.Find('\t') != wxNOT_FOUND)
            maxText = maxText.BeforeFirst('\t');
        wxSize minSize = extent(dc, minText);
        wxSize maxSize = extent(dc, maxText);
        // Either label can raise the factor for both. A trailing newline gives 1.5 and is tested
        // first; a newline elsewhere gives 1.75. A height of 20 becomes 30 or 35, and fractions
        // are cut off.
        double factor = 1.0;
        if (minText.EndsWith("\n") || maxText.EndsWith("\n"))
            factor = 1.5;
        else if (minText.Find('\n') != wxNOT_FOUND || maxText.Find('\n') != wxNOT_FOUND)
            factor = 1.75;
        minSize.y = static_cast<int>(minSize.y * factor);
        maxSize.y = static_cast<int>(maxSize.y * factor);
        minSize.x += 2 * insetY;
        maxSize.x += 2 * insetY;
        const int tallest = std::max(minSize.y, maxSize.y);
        // If the taller label is 20 high and insetY is 5, the band is 35 and a legend row 25. An
        // empty chart skips this block and keeps 1 for each.
        xLabelBand = tallest + 3 * insetY;
        m_xLabelBand = xLabelBand;
        rowHeight = insetY + tallest;
        m_xLabelWidth = std::max(minSize.x, maxSize.x);
    }

    // 6. Height of the x-axis title.
    const int xTitleHeight = extent(dc, m_showXAxisTitle ? m_xAxisTitle : m_emptyText).y;

    // 7.
    destroyImageMap();

    // 8. Horizontal layout.
    const int half = m_xLabelWidth / 2;
    int leftMargin = std::max(half, margin);
    const int rightMargin = std::max(half, margin + m_rightMargin);
    // For a width of 600, margin 15, axes 84 and right margin 40, this leaves 460. "Both"
    // subtracts the axes a second time for the mirrored set.
    int plotWidth = rect.width - margin - axesWidth - rightMargin - 1;
    if (side == "Both")
        plotWidth -= axesWidth;

    // 9. Room for the legend.
    int rows = 0;
    int bottom = margin;
    if (m_showLegend)
    {
        // Must run before step 10, which changes plotWidth. Two rows of 25 with margin 15 and
        // insetY 5 reserve 15 + 50 + 15 = 80 at the bottom.
        rows = getLegendRows(rightMargin + plotWidth + margin, dc);
        bottom = margin + rows * rowHeight + (rows + 1) * insetY;
    }

    // 10. The side of the axes.
    if (empty)
    {
        // No labels were measured for an empty chart, so fixed pixel amounts shape its frame. With
        // "Left", the 30 added to the margin are taken from the width, which keeps the right edge
        // in place.
        bottom += 20;
        if (side == "Left")
        {
            leftMargin += 30;
            plotWidth -= 30;
        }
        else if (side == "Right")
        {
            plotWidth -= 30;
            leftMargin += axesWidth;
        }
        else
        {
            leftMargin += 30;
            plotWidth -= 10;
        }
    }
    else if (side == "Left")
        leftMargin = axesWidth;
    else if (side == "Right")
        plotWidth -= margin;
    else
        leftMargin = leftMargin + axesWidth - margin;

    // 11. Vertical layout; a plot too small to draw keeps the old image.
    const int plotTop = margin + m_titleBand;
    // For a height of 400, plotTop 41, x title 14, label band 35 and bottom 80, the plot gets 400
    // - 41 - 14 - 35 - 80 - 1 = 229.
    const int plotHeight = rect.height - plotTop - xTitleHeight - xLabelBand - bottom - 1;
    // m_dirty stays set on this path, so a later draw tries again. The hover map is already gone
    // and the title band and x label sizes already hold the new values.
    if (plotHeight < 50 || plotWidth < 50)
        return;

    // 12. Chart and effects.
    const bool framed = effects.Contains("Frame") || effects.Contains("Shadow");
    XYChart* chart = new XYChart(framed ? rect.width - 20 : rect.width, framed ? rect.height - 20 : rect.height,
                                 0xFFFFFF, 0x000000, 0);
    if (effects.Contains("Frame"))
        chart->setRoundedFrame(0xFFFFFF, 10, -1, -1, -1);
    if (effects.Contains("Shadow"))
        chart->setDropShadow(0xAAAAAA, 5, 0x7FFFFFFF, 5);
    if (effects.Contains("Gradient"))
    {
        int c1 = 0, c2 = 0;
        const int open = effects.Find("Gradient[");
        if (open != wxNOT_FOUND)
        {
            // The 9 skips "Gradient[". "Gradient[FFFFFF,D0D8E8]" runs from 0xFFFFFF at the top to
            // 0xD0D8E8 at the bottom. Without a closing bracket the rest of the text is used;
            // without a comma the second colour is 0.
            wxString pair = effects.Mid(static_cast<size_t>(open) + 9);
            const int close = pair.Find(']');
            if (close != wxNOT_FOUND)
                pair = pair.Left(static_cast<size_t>(close));
            c1 = hexColour(pair.BeforeFirst(','));
            c2 = pair.Find(',') != wxNOT_FOUND ? hexColour(pair.AfterFirst(',')) : 0;
        }
        chart->setBackground(chart->linearGradientColor(0, 0, 0, chart->getHeight(), c1, c2), 0x888888, 0);
    }

    // 13. Plot area.
    m_plotArea = wxRect(margin + leftMargin, plotTop, plotWidth, plotHeight);
    wxRect area = m_plotArea;
    if (framed)
    {
        area.x += 10;
        area.y += 10;
        area.width -= 20;
        area.height -= 20;
    }
    if (!m_lowerMarginText.empty())
        area.height -= m_titleBand;
    if (m_extraAttr.Contains("TallLegend"))
        area.height -= 20;
    m_layerPlotArea = area;
    chart->setPlotArea(area.x, area.y, area.width, area.height, 0xFFFFFF, -1, -1, 0xF0F0F0, 0xF0F0F0);

    // 14. Title.
    if (m_showTitle)
    {
        TextBox* box = chart->addTitle(utf8(m_title).c_str(), fontFile.c_str(), fontSize, Chart::TextColor,
                                       Chart::Transparent, Chart::Transparent);
        if (titleWidth != 0)
        {
            box->setPos(rect.width / 2 - titleWidth / 2, margin);
            box->setAlignment(Chart::TopLeft);
        }
        else
            box->setPos(box->getLeftX(), margin);
    }

    // 15. X axis.
    if (m_showXAxisTitle)
    {
        TextBox* box = chart->xAxis()->setTitle(utf8(m_xAxisTitle).c_str(), nullptr, 8, Chart::TextColor);
        box->setFontStyle(fontFile.c_str());
        box->setFontSize(fontSize);
        chart->xAxis()->setLabelStyle(fontFile.c_str(), fontSize, Chart::TextColor);
    }

    // 16. Y axes.
    const bool both = side == "Both";
    // axes and axisRecord run in parallel, mirrors included, so push to both together. Two shown
    // records with "Both" give the record indexes 0, 0, 1, 1.
    std::vector<Axis*> axes;
    std::vector<int> axisRecord;
    m_recordAxes.assign(m_yAxes.size(), nullptr);
    int offset = 0;
    for (size_t i = 0; i < m_yAxes.size(); ++i)
    {
        const GraphYAxis& a = m_yAxes[i];
        if (!a.shown)
            continue;
        Axis* axis = nullptr;
        if (side == "Right")
        {
            // Record 0 takes the chart's built-in axis; later records are added at the summed
            // width of the shown axes before them. Widths of 84 and 70 put the next two at 84 and
            // 154.
            if (i == 0)
            {
                chart->setYAxisOnRight(true);
                axis = chart->yAxis();
            }
            else
                axis = chart->addAxis(Chart::Right, offset);
        }
        else
            axis = i == 0 ? chart->yAxis() : chart->addAxis(Chart::Left, offset);
        axes.push_back(axis);
        axisRecord.push_back(static_cast<int>(i));
        // Holds the original axis, not its mirror, so a series looked up by record is bound to one
        // axis only.
        m_recordAxes[i] = axis;
        Axis* mirror = nullptr;
        if (both)
        {
            mirror = i == 0 ? chart->yAxis2() : chart->addAxis(Chart::Right, offset);
            mirror->copyAxis(axis);
            axes.push_back(mirror);
            axisRecord.push_back(static_cast<int>(i));
        }
        offset += axisWidth[i];
        if (m_showYAxis)
        {
            // A data range under 10 asks for two decimals: 2.5 to 9 does, 0 to 50 does not.
            const std::string format =
                utf8(getYAxisFormat(std::abs(a.dataMax - a.dataMin) < 10, static_cast<int>(i)));
            for (Axis* target : {axis, mirror})
            {
                if (!target)
                    continue;
                TextBox* box = target->setTitle(utf8(a.title).c_str(), nullptr, 8, Chart::TextColor);
                box->setFontStyle(fontFile.c_str());
                box->setFontSize(fontSize);
                target->setLabelFormat(format.c_str());
                target->setLabelStyle(fontFile.c_str(), fontSize, Chart::TextColor);
            }
        }
    }

    // 17. One scale per axis when there are several.
    if (!empty && axes.size() > (both ? 2u : 1u))
    {
        for (size_t k = 0; k < axes.size(); ++k)
        {
            const GraphYAxis& a = m_yAxes[static_cast<size_t>(axisRecord[k])];
            axes[k]->setLinearScale(a.dataMin, a.dataMax, 0);
        }
    }

    // 18.
    m_chartAxes = axes;

    // 19. Watermark.
    const bool zoomed = isZoomed();
    const wxString image = Options::getDataDirectory() +
                           (zoomed ? "/Images/logo_vn_watermark_zoomed.png" : "/Images/logo_vn_watermark.png");
    const wxBitmap& mark = zoomed ? m_watermarkZoomed : m_watermark;
    // The bitmap serves only to centre the mark; the chart loads the picture itself from the path
    // in the markup. A plot at x 55, 445 wide, puts a mark of 200 at 177.
    const int markWidth = mark.IsOk() ? mark.GetWidth() : 0;
    TextBox* watermark =
        chart->addText(m_plotArea.x + (m_plotArea.width - markWidth) / 2, m_plotArea.y + margin,
                       utf8("<*img=" + image + "*>").c_str(), nullptr, 8, Chart::TextColor, Chart::TopLeft);
    watermark->setZOrder(0x1000);

    // 20. Lower margin with its link.
    if (!m_lowerMarginText.empty())
    {
        const int y = GetSize().y - m_titleBand;
        chart->addText(m_plotArea.x, y, utf8(m_lowerMarginText).c_str(), fontFile.c_str(), fontSize, Chart::TextColor,
                       Chart::TopLeft);
        const int w1 = extent(dc, m_lowerMarginText).x;
        // The plain link text is measured, not the marked-up string, so the tags do not widen
        // m_linkRect. Text and rectangle must keep the same 20 pixel gap, or clicks miss the link.
        const int w2 = extent(dc, m_linkText).x;
        const wxString link =
            "<* underline=1 *><* color=" + linkColour(this) + " *>" + m_linkText + "<* underline=0 *>";
        chart->addText(m_plotArea.x + w1 + 20, y, utf8(link).c_str(), fontFile.c_str(), fontSize, Chart::TextColor,
                       Chart::TopLeft);
        m_linkRect = wxRect(m_plotArea.x + w1 + 20, y, w2 + 1, m_titleBand + 3);
    }

    // 21. Legend.
    if (m_showLegend && !empty)
    {
        int y = rect.height - margin + insetY - (rows + 1) * (xTitleHeight + insetY);
        if (!m_lowerMarginText.empty())
            y -= m_titleBand;
        chart->addLegend(m_plotArea.x, y, false, fontFile.c_str(), fontSize);
    }

    // 22. Data.
    m_chartAxisRanges.clear();
    if (!empty)
    {
        populateChart(chart);
        // Automatic scales are settled by the layout, so the ranges can be read only after it.
        // They are copied as numbers because the axis objects do not outlive the chart.
        chart->layout();
        for (Axis* axis : m_chartAxes)
            m_chartAxisRanges.emplace_back(axis->getMinValue(), axis->getMaxValue());
        postGenerate(chart);
    }

    // 23. Render.
    m_chartBitmap = wxBitmap(chart->makeChart(Chart::BMP));
    // Cleared only once a new image exists.
    m_dirty = false;
    // The axis objects go with the chart.
    m_chartAxes.clear();
    m_recordAxes.clear();

    // 24. Hand the chart to its hover-map task.
    if (empty)
    {
        delete chart;
        return;
    }
    destroyImageMap();
    // An older task could otherwise install the map of the previous chart over this one. This may
    // wait for a running entry while m_mutex is held, so entry must not take m_mutex.
    withdrawImageMapTask();
    m_imageMapTask = new vnGraphBaseThreadImageMap(this, chart);
    // From here the chart belongs to the task, whose thread deletes it; it must not be touched
    // after the start.
    ThreadPool::sm_inst.start(m_imageMapTask.cast<ThreadInterface>());
}

// ---- Export ------------------------------------------------------------------------------

bool vnGraphBase::exportGraph(wxBitmap& bitmap, wxString& error)
{
    wxMutexLocker lock(m_mutex);
    // Sizes the info box first, in a block of its own so that the client DC is gone before drawing
    // begins.
    logMessage(kComponent, "Exporting graph");
    {
        wxClientDC client(this);
        calculateInfoSize(client);
    }
    const wxSize size = GetSize();
    logMessage(kComponent, wxString::Format("Image size: %d x %d", size.x, size.y));
    // The size test comes first, so Create is not tried on a panel without area.
    if (size.x <= 0 || size.y <= 0 || !bitmap.Create(size.x, size.y, 24))
    {
        error = "Unable to create bmp for graph export";
        logMessage(kComponent, error);
        return false;
    }
    wxMemoryDC dc(bitmap);
    // A new bitmap has undefined content, so it is whitened wherever drawTo may leave pixels
    // unpainted.
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    drawTo(&dc, wxRect(0, 0, size.x, size.y));
    // Releases the bitmap from the DC before the caller reads or converts it.
    dc.SelectObject(wxNullBitmap);
    return true;
}

bool vnGraphBase::exportGraph(wxString fileName, wxString& error)
{
    // Locks again inside the bitmap overload, which works because m_mutex is recursive.
    wxMutexLocker lock(m_mutex);
    wxBitmap bitmap;
    if (!exportGraph(bitmap, error))
        return false;
    // Only the comparison is in lower case; the name keeps its spelling. "Chart.PNG" is written as
    // PNG, and "chart.tif" becomes "chart.tif.bmp". The name is passed by value, so the caller
    // does not see the added ending.
    const wxString lower = fileName.Lower();
    wxBitmapType type = wxBITMAP_TYPE_BMP;
    if (lower.EndsWith(".jpg") || lower.EndsWith(".jpeg"))
        type = wxBITMAP_TYPE_JPEG;
    else if (lower.EndsWith(".png"))
        type = wxBITMAP_TYPE_PNG;
    else if (lower.EndsWith(".gif"))
        type = wxBITMAP_TYPE_GIF;
    else if (!lower.EndsWith(".bmp"))
        fileName += ".bmp";

    // The toolkit starts with just its BMP handler, so the others are registered when a format
    // first needs one.
    if (wxImage::FindHandler(type) == nullptr)
        wxInitAllImageHandlers();
    wxImage image = bitmap.ConvertToImage();
    bool saved = false;
    {
        // The toolkit reports its own failures in a box; the caller shows ours instead.
        wxLogNull quiet;
        if (type == wxBITMAP_TYPE_GIF)
        {
            // GIF is written from a palette of at most 256 colours, which the quantiser
            // makes (it adds 20 system colours of its own to the number asked for).
            wxImage reduced;
            // If the reduction fails, the full-colour image is tried instead and SaveFile's result
            // decides.
            if (!wxQuantize::Quantize(image, reduced, 236))
                reduced = image;
            saved = reduced.SaveFile(fileName, type);
        }
        else
            saved = image.SaveFile(fileName, type);
    }
    if (!saved)
    {
        error = "Unable to export bmp to file";
        return false;
    }
    return true;
}
