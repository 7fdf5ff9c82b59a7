/*
 * Holds the axes, texts and info box of a chart panel and paints them in layers: a chart image
 * kept between paints, whatever a derived class adds in drawOnGraph, the info box and, while the
 * chart is empty or being filled, a centred message. Setters change the stored state, m_dirty
 * marks the image as outdated, and winPaint measures the info box and then calls drawTo, which has
 * the chart drawn again if needed. Presses and releases go to the info box first and then to hooks
 * a derived class may override. m_mutex guards the state and has to be recursive, because methods
 * holding it call others that lock it again.
 */
#include "Gui/Controls/Charts/vnGraphBase.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/file.h>
#include <wx/image.h>
#include <wx/tooltip.h>

#include "Core/BitmapManager.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Gui/Controls/Charts/Draw/ChartDraw.h"
#include "Gui/Controls/Charts/vnGraphBaseThreadImageMap.h"

namespace
{
const char* const kComponent = "vnGraphBase";

// The hot-spot attributes of every area of the hover map: the chart layer fills the fields.
const wxString kDefaultExtraAttr = "title='{layerId}\t{x}\t{value}\t{dataSetName}\t{sector}'";
}

wxBEGIN_EVENT_TABLE(vnGraphBase, wxPanel)
    EVT_PAINT(vnGraphBase::winPaint)
    EVT_SIZE(vnGraphBase::winSize)
    EVT_LEFT_DOWN(vnGraphBase::winMouseDown)
    // GTK turns the second press of a quick pair into a double click only: it is a press.
    EVT_LEFT_DCLICK(vnGraphBase::winMouseDown)
    EVT_LEFT_UP(vnGraphBase::winMouseUp)
    EVT_MOTION(vnGraphBase::onMotion)
    EVT_RIGHT_UP(vnGraphBase::winMouseRightUp)
    EVT_MOUSE_CAPTURE_LOST(vnGraphBase::winMouseCaptureLost)
wxEND_EVENT_TABLE()

vnGraphBase::vnGraphBase(wxWindow* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, 0x1010000, "panel")
    , m_extraAttr(kDefaultExtraAttr)
{
    // Needed by the wxAutoBufferedPaintDC in winPaint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_watermark = BitmapManager::inst().getBitmap("logo_vn_watermark.png");
    m_watermarkZoomed = BitmapManager::inst().getBitmap("logo_vn_watermark_zoomed.png");
    // Creates axis 0, so a new panel has one Y axis before any caller configures it.
    setYAxis(wxString(), wxString(), -1, -1, 0, true);
    setXAxis(wxString(), wxString(), -1, -1);
}

vnGraphBase::~vnGraphBase()
{
    // Held across both steps, so code that takes m_mutex cannot see the map gone while the task is
    // still in place.
    wxMutexLocker lock(m_mutex);
    destroyImageMap();
    withdrawImageMapTask();
}

// ---- Hooks -------------------------------------------------------------------------------

void vnGraphBase::clear()
{
    wxMutexLocker lock(m_mutex);
    m_infoLines.clear();
    m_infoMoved = false;
    destroyImageMap();
    m_dirty = true;
    // No axis is left after this, not even axis 0. Until setYAxis is called again, formatYAxis and
    // getYAxisFormat fall back to a plain number.
    m_yAxes.clear();
}

bool vnGraphBase::isZoomed()
{
    return false;
}

wxString vnGraphBase::getXAxisLabelMin()
{
    // The label shows the limit given to setXAxis. The data range only decides the number of
    // decimals, inside formatXAxis.
    return formatXAxis(m_xAxisMin);
}

wxString vnGraphBase::getXAxisLabelMax()
{
    return formatXAxis(m_xAxisMax);
}

int vnGraphBase::getLegendRows(int, wxDC*)
{
    return 1;
}

void vnGraphBase::postGenerate(XYChart*) {}
void vnGraphBase::drawOnGraph(wxDC*) {}
void vnGraphBase::handleWinMouseDown(wxMouseEvent&) {}
void vnGraphBase::handleWinMouseUp(wxMouseEvent&) {}
bool vnGraphBase::handleWinMouseMove(wxMouseEvent&)
{
    // False means the hook shows nothing for this position, which lets winMouseMove remove a
    // tooltip left from an earlier one.
    return false;
}
void vnGraphBase::handleWinMouseCaptureLost() {}
void vnGraphBase::handleHyperlink(const wxString&) {}

// ---- Setters -----------------------------------------------------------------------------

void vnGraphBase::setTitle(const wxString& title)
{
    wxMutexLocker lock(m_mutex);
    m_title = title;
}

wxString vnGraphBase::getTitle()
{
    wxMutexLocker lock(m_mutex);
    return m_title;
}

void vnGraphBase::setXAxis(const wxString& title, const wxString& format, double min, double max)
{
    wxMutexLocker lock(m_mutex);
    m_xAxisTitle = title;
    m_xAxisFormat = format;
    m_xAxisMin = min;
    m_xAxisMax = max;
    // The old data range no longer applies. While it is 0, formatXAxis writes currency with two
    // decimals.
    m_xDataMin = 0;
    m_xDataMax = 0;
}

void vnGraphBase::setYAxis(const wxString& title, const wxString& format, double min, double max, int index,
                           bool shown)
{
    if (index < 0)
        return;
    wxMutexLocker lock(m_mutex);
    // Axes may be set in any order: setting index 3 when only axis 0 exists grows the list to
    // four, with 1 and 2 holding default records until they are set themselves.
    if (static_cast<int>(m_yAxes.size()) < index + 1)
    {
        if (m_yAxes.capacity() == 0)
            m_yAxes.reserve(static_cast<size_t>(std::max(10, index + 1)));
        m_yAxes.resize(static_cast<size_t>(index + 1));
    }
    GraphYAxis& axis = m_yAxes[static_cast<size_t>(index)];
    axis.title = title;
    // An axis with this title shows plain whole numbers, whatever format the caller passes.
    axis.format = title == "Chips" ? wxString("number") : format;
    axis.min = min;
    axis.max = max;
    axis.dataMin = 0;
    axis.dataMax = 0;
    axis.shown = shown;
}

void vnGraphBase::showYAxis(bool show)
{
    {
        // The inner block ends this method's lock before Refresh is called; showLegend, showInfo
        // and setEmptyText do the same.
        wxMutexLocker lock(m_mutex);
        m_showYAxis = show;
    }
    Refresh(true);
}

void vnGraphBase::showLegend(bool show)
{
    {
        wxMutexLocker lock(m_mutex);
        m_showLegend = show;
    }
    Refresh(true);
}

void vnGraphBase::showInfo(bool show)
{
    {
        wxMutexLocker lock(m_mutex);
        m_showInfo = show;
    }
    Refresh(true);
}

void vnGraphBase::addInfo(const wxString& caption, const wxString& value)
{
    wxMutexLocker lock(m_mutex);
    if (m_infoLines.capacity() == 0)
        m_infoLines.reserve(10);
    m_infoLines.push_back({caption, value});
}

void vnGraphBase::setMargins(int margin)
{
    wxMutexLocker lock(m_mutex);
    m_margin = margin;
    // Only marks the image as outdated. The new margin shows at the next paint, which the caller
    // has to bring about.
    m_dirty = true;
}

void vnGraphBase::setEmptyText(const wxString& text)
{
    {
        wxMutexLocker lock(m_mutex);
        m_emptyText = text;
        m_dirty = true;
    }
    Refresh();
}

wxString vnGraphBase::getEmptyText()
{
    wxMutexLocker lock(m_mutex);
    return m_emptyText;
}

void vnGraphBase::setPopulating(bool populating)
{
    wxMutexLocker lock(m_mutex);
    m_populating = populating;
    // The flag makes drawTo treat the chart as empty even when it has data, so the image has to be
    // redrawn both when filling starts and when it ends. No repaint is requested here.
    m_dirty = true;
}

bool vnGraphBase::isPopulating()
{
    wxMutexLocker lock(m_mutex);
    return m_populating;
}

void vnGraphBase::setExtraAttr(const wxString& attributes)
{
    m_extraAttr = attributes;
}

void vnGraphBase::setLowerMarginText(const wxString& text)
{
    const int link = text.Find("<a href");
    if (link == wxNOT_FOUND)
    {
        m_lowerMarginText = text;
        return;
    }
    // "Total <a href='x'>Details</a>" gives the text "Total " and the link "Details". The address
    // and anything after the closing tag are dropped, and handleHyperlink later receives the
    // label.
    m_lowerMarginText = text.Left(static_cast<size_t>(link));
    m_linkText.clear();
    const wxString rest = text.Mid(static_cast<size_t>(link));
    // The search expects a single-quoted attribute right before the bracket. If this or the
    // closing tag is not found, the text before the link is kept and the link text stays empty.
    const int open = rest.Find("'>");
    if (open == wxNOT_FOUND)
        return;
    const wxString label = rest.Mid(static_cast<size_t>(open) + 2);
    const int close = label.Find("</a>");
    if (close == wxNOT_FOUND)
        return;
    m_linkText = label.Left(static_cast<size_t>(close));
}

// ---- Info box ----------------------------------------------------------------------------

void vnGraphBase::calculateInfoSize(wxDC& dc)
{
    wxMutexLocker lock(m_mutex);
    dc.SetFont(GetFont());
    int widestCaption = 0;
    int widestValue = 0;
    int height = 2 * m_insetY;
    for (const GraphInfoLine& line : m_infoLines)
    {
        // Lines without a caption take no space here and are skipped in drawTo too. Both loops
        // have to agree, or the box would not fit its text.
        if (line.caption.empty())
            continue;
        wxCoord cw = 0, ch = 0, vw = 0, vh = 0;
        dc.GetTextExtent(line.caption, &cw, &ch);
        dc.GetTextExtent(line.value, &vw, &vh);
        widestCaption = std::max(widestCaption, static_cast<int>(cw));
        widestValue = std::max(widestValue, static_cast<int>(vw));
        height += m_insetY + std::max(ch, vh);
    }
    // The widest caption and widest value are added even if they belong to different lines, so any
    // pairing fits: 60 and 40 pixels give 100 plus three insets, the spare one leaving room for
    // the ": " between them.
    m_infoRect.width = widestCaption + widestValue + 3 * m_insetX;
    m_infoRect.height = height;
}

void vnGraphBase::updateInfoPosition(const wxSize& newSize)
{
    wxMutexLocker lock(m_mutex);
    // -1 marks a box that has not been placed yet. Scaling it would destroy the mark, and drawTo
    // would no longer choose the starting corner.
    if (!m_showInfo || m_infoRect.x == -1 || m_infoRect.y == -1)
        return;
    // Without a chart image there is nothing to scale from: the box keeps its place.
    if (m_chartBitmap.IsOk() && m_chartBitmap.GetWidth() > 0 && m_chartBitmap.GetHeight() > 0)
    {
        // The chart image still has the size of the last drawing, so it serves as the old panel
        // size. With an image 600 wide and a new width of 900, x 300 becomes 450. The cast to
        // double avoids integer division.
        m_infoRect.x = static_cast<int>(static_cast<double>(m_infoRect.x) * newSize.x / m_chartBitmap.GetWidth());
        m_infoRect.y = static_cast<int>(static_cast<double>(m_infoRect.y) * newSize.y / m_chartBitmap.GetHeight());
    }
    if (!m_infoLines.empty())
    {
        // The margin is applied last and wins: a box too wide for the panel starts at the left
        // margin and runs over on the right.
        m_infoRect.x = std::max(std::min(m_infoRect.x, newSize.x - (m_infoRect.width + m_margin)), m_margin);
        m_infoRect.y = std::max(std::min(m_infoRect.y, newSize.y - (m_infoRect.height + m_margin)), m_margin);
    }
}

// ---- Label formats -----------------------------------------------------------------------

namespace
{
wxString currencySymbol()
{
    return CurrencyManager::getSymbol(CurrencyManager::m_inst.getGlobalCurrency());
}

wxString formatByFormat(const wxString& format, double value, double range)
{
    // A narrow range needs decimals to tell neighbouring labels apart: data from 5 to 30 spans 25
    // and shows whole amounts, data from 5 to 15 spans 10 and shows two decimals.
    if (format == "currency")
        return wxFormatMoney(value, range >= 20 ? 0 : 2, true, currencySymbol());
    if (format == "number")
        return wxFormatNumber(value, 0, true);
    // The value is already a percentage and is not multiplied: 45 becomes "45%".
    if (format == "percent")
        return wxFormatNumber(value, 0, true) + "%";
    return wxString::Format("%.0f", value);
}
}

wxString vnGraphBase::formatXAxis(double value)
{
    wxMutexLocker lock(m_mutex);
    return formatByFormat(m_xAxisFormat, value, m_xDataMax - m_xDataMin);
}

wxString vnGraphBase::formatYAxis(double value, int axis)
{
    wxMutexLocker lock(m_mutex);
    // A value of an axis the chart does not have is shown without a format.
    if (axis < 0 || axis >= static_cast<int>(m_yAxes.size()))
        return wxString::Format("%.0f", value);
    const GraphYAxis& a = m_yAxes[static_cast<size_t>(axis)];
    return formatByFormat(a.format, value, a.dataMax - a.dataMin);
}

wxString vnGraphBase::getYAxisFormat(bool twoDecimals, int axis)
{
    wxMutexLocker lock(m_mutex);
    // Unlike formatYAxis this returns a template, in which the chart puts each value in place of
    // the field, with two decimals or none.
    const wxString number = twoDecimals ? "{value|2,.}" : "{value|0,.}";
    if (axis < 0 || axis >= static_cast<int>(m_yAxes.size()))
        return number;
    const wxString& format = m_yAxes[static_cast<size_t>(axis)].format;
    if (format == "currency")
        return currencySymbol() + number;
    if (format == "percent")
        return number + "%";
    return number;
}

// ---- Drawing -----------------------------------------------------------------------------

wxString vnGraphBase::getChartFontFile()
{
    // The static is initialised by the first call only, so the disk is searched and the choice
    // logged once. The first path that exists wins and only its file name is kept; with none of
    // them the name is arial.ttf.
    static const wxString chosen = [] {
        wxString name = "arial.ttf";
        for (const char* path : {"/System/Library/Fonts/Geneva.dfont", "/System/Library/Fonts/LucidaGrande.ttc",
                                 "/System/Library/Fonts/LucidaGrande.dfont"})
        {
            if (wxFile::Exists(path))
            {
                name = wxString(path).AfterLast('/');
                break;
            }
        }
        logMessage(kComponent, "Using Font: " + name);
        return name;
    }();
    return chosen;
}

bool vnGraphBase::isSmallPanel()
{
    const wxSize size = GetSize();
    // One short side is enough: 599 by 800 is small, 600 by 400 is not.
    return size.x < 600 || size.y < 400;
}

wxFont vnGraphBase::drawFont()
{
    wxFont font = GetFont();
    if (isSmallPanel() && font.IsOk())
        font.SetPointSize(font.GetPointSize() - 1);
    return font;
}

void vnGraphBase::drawTo(wxDC* dc, const wxRect& rect)
{
    // Expects calculateInfoSize to have run, because the box bitmap below is created with the size
    // stored in m_infoRect.
    wxMutexLocker lock(m_mutex);
    const wxFont font = drawFont();
    dc->SetFont(font);
    m_drawFontPointSize = font.IsOk() ? font.GetPointSize() : 0;
    m_chartFontSize = isSmallPanel() ? 7 : 8;
    const bool empty = m_populating || isEmpty();

    // Chart and box images are rebuilt only when outdated. Other paints, such as those while the
    // box is dragged, copy the stored bitmaps.
    if (m_dirty)
    {
        drawChart(dc, rect, getChartFontFile(), m_chartFontSize, empty);
        if (m_showInfo && !m_infoLines.empty() && m_infoRect.width > 0 && m_infoRect.height > 0)
        {
            wxBitmap box(m_infoRect.width, m_infoRect.height);
            {
                // The inner scope matters: the memory DC has to be destroyed, and so let go of the
                // bitmap, before the bitmap is converted to an image.
                wxMemoryDC mdc(box);
                mdc.SetFont(font);
                mdc.SetBrush(*wxWHITE_BRUSH);
                mdc.SetPen(*wxBLACK_PEN);
                mdc.DrawRectangle(0, 0, m_infoRect.width, m_infoRect.height);
                int y = m_insetY;
                for (const GraphInfoLine& line : m_infoLines)
                {
                    if (line.caption.empty())
                        continue;
                    const wxString text = line.caption + ": " + line.value;
                    wxCoord w = 0, h = 0;
                    mdc.GetTextExtent(text, &w, &h);
                    mdc.DrawText(text, m_insetX, y);
                    y += h + m_insetY;
                }
            }
            wxImage image = box.ConvertToImage();
            if (!image.HasAlpha())
                image.InitAlpha();
            unsigned char* alpha = image.GetAlpha();
            // One alpha value for every pixel makes the whole box, text included, about half
            // transparent: 125 of 255 is 49 percent.
            std::fill(alpha, alpha + static_cast<size_t>(image.GetWidth()) * image.GetHeight(), 125);
            m_infoBitmap = wxBitmap(image);
        }
    }

    if (m_chartBitmap.IsOk())
        dc->DrawBitmap(m_chartBitmap, 0, 0);
    // Runs on every paint, on top of the chart image, so what a derived class draws here can
    // change without a new chart.
    drawOnGraph(dc);

    if (m_showInfo && !m_infoLines.empty())
    {
        // First placement: the lower right corner of the plot area, 10 pixels in from both edges.
        // The coordinates are kept from then on.
        if (m_infoRect.x == -1 || m_infoRect.y == -1)
        {
            m_infoRect.x = m_plotArea.x + m_plotArea.width - m_infoRect.width - 10;
            m_infoRect.y = m_plotArea.y + m_plotArea.height - m_infoRect.height - 10;
        }
        // Only a box the user has dragged is pulled back inside. In a panel 400 wide with margin
        // 10, a box 100 wide at x 350 would end at 450, so it moves to 290.
        if (m_infoMoved)
        {
            const int right = rect.x + rect.width;
            const int bottom = rect.y + rect.height;
            if (m_infoRect.x + m_infoRect.width > right || m_infoRect.y + m_infoRect.height > bottom)
            {
                m_infoRect.x = std::min(m_infoRect.x, right - (m_infoRect.width + m_margin));
                m_infoRect.y = std::min(m_infoRect.y, bottom - (m_infoRect.height + m_margin));
            }
            m_infoRect.x = std::max(m_infoRect.x, m_margin);
            m_infoRect.y = std::max(m_infoRect.y, m_margin);
        }
        if (m_infoBitmap.IsOk())
            dc->DrawBitmap(m_infoBitmap, m_infoRect.x,
                           m_infoRect.y - (m_lowerMarginText.empty() ? 0 : m_titleBand), true);
    }

    if (empty)
    {
        wxString text = m_emptyText;
        if (text.StartsWith("{"))
        {
            const int close = text.Find('}');
            // With no closing brace a colour is still read from the text, but the text itself is
            // drawn whole, brace included.
            const wxString prefix = close == wxNOT_FOUND ? text.Mid(1) : text.Mid(1, static_cast<size_t>(close) - 1);
            if (prefix.StartsWith("CLR:"))
            {
                const wxString hex = prefix.Mid(4, 6);
                auto pair = [&hex](size_t at) {
                    unsigned long v = 0;
                    return hex.Mid(at, 2).ToULong(&v, 16) ? static_cast<unsigned char>(v) : 0;
                };
                dc->SetTextForeground(wxColour(pair(0), pair(2), pair(4), wxALPHA_OPAQUE));
            }
            if (close != wxNOT_FOUND)
                text = text.Mid(static_cast<size_t>(close) + 1);
        }
        // Dots are left out of the measured width, so "Loading." and "Loading..." start at the
        // same x and the text does not jump as dots are added.
        wxString measured = text;
        measured.Replace(".", wxString());
        wxCoord w = 0, h = 0;
        dc->GetTextExtent(measured, &w, &h);
        dc->DrawText(text, rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2);
    }
}

// ---- Event handlers ----------------------------------------------------------------------

void vnGraphBase::winPaint(wxPaintEvent& event)
{
    wxMutexLocker lock(m_mutex);
    if (event.GetEventObject() != this)
        return;
    wxAutoBufferedPaintDC dc(this);
    if (!dc.IsOk())
        return;
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // Has to come before drawTo, which uses the measured size for the box bitmap and its position.
    calculateInfoSize(dc);
    drawTo(&dc, wxRect(wxPoint(0, 0), GetClientSize()));
}

void vnGraphBase::winSize(wxSizeEvent& event)
{
    wxMutexLocker lock(m_mutex);
    m_dirty = true;
    // Done before the repaint, while m_chartBitmap still has the old size that the position is
    // scaled from.
    updateInfoPosition(event.GetSize());
    Refresh();
    // Lets the default size handling run as well.
    event.Skip();
}

void vnGraphBase::winMouseDown(wxMouseEvent& event)
{
    wxMutexLocker lock(m_mutex);
    const wxPoint at = event.GetPosition();
    // The box lies on top of the plot, so it is tested first, and a press on it does not reach the
    // derived class.
    if (m_showInfo && m_infoRect.Contains(at))
    {
        m_infoDragging = true;
        // Keeps the grabbed point under the pointer: a press at 120, 80 on a box at 100, 70 gives
        // 20, 10, and a move to 150, 95 then puts the box at 130, 85.
        m_dragOffset = at - m_infoRect.GetPosition();
        // With the capture the drag goes on, and its release is received, even when the pointer
        // leaves the panel.
        if (!HasCapture())
            CaptureMouse();
        return;
    }
    if (m_plotArea.Contains(at))
    {
        handleWinMouseDown(event);
        return;
    }
    if (!m_lowerMarginText.empty() && m_linkRect.Contains(at))
        handleHyperlink(m_linkText);
}

void vnGraphBase::winMouseUp(wxMouseEvent& event)
{
    wxMutexLocker lock(m_mutex);
    if (m_infoDragging)
    {
        m_infoDragging = false;
        if (HasCapture())
            ReleaseMouse();
        // The release belongs to the drag, so the hook is not called for it.
        return;
    }
    handleWinMouseUp(event);
}

void vnGraphBase::winMouseMove(wxMouseEvent& event)
{
    wxMutexLocker lock(m_mutex);
    const wxPoint at = event.GetPosition();
    if (m_infoDragging)
    {
        m_infoRect.SetPosition(at - m_dragOffset);
        // From here on drawTo keeps the box within the panel.
        m_infoMoved = true;
        Refresh(false);
        return;
    }
    // The hook is called whether or not there is a hover map; the map only matters for removing
    // the tooltip.
    if (!handleWinMouseMove(event) && m_imageMap)
        UnsetToolTip();
    if (!m_lowerMarginText.empty())
        SetCursor(m_linkRect.Contains(at) ? wxCursor(wxCURSOR_HAND) : *wxSTANDARD_CURSOR);
}

void vnGraphBase::winMouseRightUp(wxMouseEvent& event)
{
    wxPoint at = event.GetPosition();
    // Emitted without taking m_mutex, unlike the hooks above, which run with it held. The position
    // is relative to the panel.
    m_signalRightUp.emit(at);
}

void vnGraphBase::winMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    wxMutexLocker lock(m_mutex);
    // The capture is already gone, so ReleaseMouse must not be called. wxWidgets expects each
    // window that captures the mouse to handle this event.
    m_infoDragging = false;
    handleWinMouseCaptureLost();
}

// ---- Hover map ---------------------------------------------------------------------------

void vnGraphBase::destroyImageMap()
{
    wxMutexLocker lock(m_mutex);
    delete m_imageMap;
    // Cleared after the delete, so calling this again, as the destructor may after clear, does no
    // harm.
    m_imageMap = nullptr;
}

void vnGraphBase::withdrawImageMapTask()
{
    wxMutexLocker lock(m_mutex);
    if (m_imageMapTask)
        m_imageMapTask->withdraw();
    m_imageMapTask.release();
}

// ---- Diagnostics -------------------------------------------------------------------------

wxRect vnGraphBase::getPlotArea()
{
    wxMutexLocker lock(m_mutex);
    return m_plotArea;
}

wxRect vnGraphBase::getLayerPlotArea()
{
    wxMutexLocker lock(m_mutex);
    return m_layerPlotArea;
}

wxRect vnGraphBase::getInfoRect()
{
    wxMutexLocker lock(m_mutex);
    return m_infoRect;
}

wxRect vnGraphBase::getLinkRect()
{
    wxMutexLocker lock(m_mutex);
    return m_linkRect;
}

int vnGraphBase::getTitleBand()
{
    wxMutexLocker lock(m_mutex);
    return m_titleBand;
}

int vnGraphBase::getXLabelWidth()
{
    wxMutexLocker lock(m_mutex);
    return m_xLabelWidth;
}

int vnGraphBase::getXLabelBand()
{
    wxMutexLocker lock(m_mutex);
    return m_xLabelBand;
}

int vnGraphBase::getChartAxisCount()
{
    wxMutexLocker lock(m_mutex);
    return static_cast<int>(m_chartAxisRanges.size());
}

std::pair<double, double> vnGraphBase::getChartAxisRange(int index)
{
    wxMutexLocker lock(m_mutex);
    // An index without an axis gives the range 0 to 0, which cannot be told apart from a real axis
    // with that range; getChartAxisCount gives the valid bounds.
    if (index < 0 || index >= static_cast<int>(m_chartAxisRanges.size()))
        return {0, 0};
    return m_chartAxisRanges[static_cast<size_t>(index)];
}

bool vnGraphBase::isDirty()
{
    wxMutexLocker lock(m_mutex);
    return m_dirty;
}

bool vnGraphBase::hasImageMap()
{
    wxMutexLocker lock(m_mutex);
    return m_imageMap != nullptr;
}

ImageMapHandler* vnGraphBase::getImageMap()
{
    wxMutexLocker lock(m_mutex);
    // The panel keeps ownership. The lock ends on return, and destroyImageMap deletes the object,
    // so the pointer must not be kept across a call to clear.
    return m_imageMap;
}

bool vnGraphBase::hasImageMapTask()
{
    wxMutexLocker lock(m_mutex);
    return !m_imageMapTask.isNull();
}

wxBitmap vnGraphBase::getChartBitmap()
{
    wxMutexLocker lock(m_mutex);
    return m_chartBitmap;
}

int vnGraphBase::getDrawFontPointSize()
{
    wxMutexLocker lock(m_mutex);
    return m_drawFontPointSize;
}

int vnGraphBase::getChartFontSize()
{
    wxMutexLocker lock(m_mutex);
    return m_chartFontSize;
}

int vnGraphBase::getYAxisCount()
{
    wxMutexLocker lock(m_mutex);
    return static_cast<int>(m_yAxes.size());
}

GraphYAxis vnGraphBase::getYAxisRecord(int index)
{
    wxMutexLocker lock(m_mutex);
    // A missing axis gives a default record. The result is a copy, so changing it does not affect
    // the chart.
    if (index < 0 || index >= static_cast<int>(m_yAxes.size()))
        return GraphYAxis();
    return m_yAxes[static_cast<size_t>(index)];
}
