// Zooming, clicking and hover texts of the line and bar chart.

#include <cmath>
#include <cstdlib>

#include <wx/dc.h>
#include <wx/tokenzr.h>
#include <wx/tooltip.h>

#include "Core/BitmapManager.h"
#include "Core/Log.h"
#include "Core/Time.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Gui/Controls/Charts/Draw/ChartDraw.h"
#include "Gui/Controls/Charts/vnGraphCtrl.h"

namespace
{
const char* const kComponent = "vnGraphCtrl";

// The first series whose description contains `key`; -1 when none does.
int findSeries(const vnGraphCtrlData* data, const wxString& key)
{
    if (!data)
        return -1;
    for (int i = 0; i < data->getNumDataPointArrays(); ++i)
        if (data->getDataPointDesc(i).Contains(key))
            return i;
    return -1;
}

// The series a click reads its id from: the first whose description contains `key`, else
// the first whose statistic is `key`; -1 when none.
int findIdSeries(const vnGraphCtrlData* data, const wxString& key)
{
    const int byDescription = findSeries(data, key);
    // A description match wins even over a statistic key in an earlier series. The test for null
    // data also keeps the loop below from dereferencing it.
    if (byDescription >= 0 || !data || key.empty())
        return byDescription;
    for (int i = 0; i < data->getNumDataPointArrays(); ++i)
        if (data->getDataPointKey(i) == key)
            return i;
    return -1;
}
}

// Stores this graph in the zoom info, so that a listener connected to several graphs can tell
// which one emitted.
Signal_1<vnGraphCtrl::zoom_info&>& vnGraphCtrl::setZoomSignal()
{
    m_zoomInfo.graph = this;
    return m_zoomSignal;
}

// A non-empty idColumn is what turns clicking on: only then does handleWinMouseUp() call
// clickEmit() and setHoverTip() show the hand cursor.
Signal_1<vnGraphCtrl::click_info&>& vnGraphCtrl::setClickSignal(const wxString& idColumn)
{
    m_clickInfo.idColumn = idColumn;
    return m_clickSignal;
}

vnGraphCtrl::zoom_info vnGraphCtrl::getZoomInfo()
{
    wxMutexLocker lock(m_mutex);
    return m_zoomInfo;
}

// An indexBegin of -1 alone marks the unzoomed state. Otherwise the range is half open: indexEnd
// is one past the last point, which is why the zoom helpers read indexEnd - 1.
bool vnGraphCtrl::isZoomed()
{
    return m_zoomInfo.indexBegin != -1;
}

// With announce set, zoom() runs after the range is dropped and so reports the span of the whole
// series to the listeners. zoom() and its helpers lock m_mutex again while it is held here, so the
// mutex has to be recursive.
void vnGraphCtrl::unzoom(bool announce)
{
    wxMutexLocker lock(m_mutex);
    m_zoomInfo.indexBegin = -1;
    m_zoomInfo.indexEnd = -1;
    m_dirty = true;
    if (announce)
    {
        zoom();
        Refresh();
    }
}

void vnGraphCtrl::handleHyperlink(const wxString& linkText)
{
    if (linkText == "Unzoom")
        unzoom(true);
}

// Derives the dates of the current range and emits them; indexBegin and indexEnd must be set
// beforehand. Hand ids are tried first, then a date series, then the x-axis labels. The first
// source found decides, and a failure in it does not fall through to the next.
bool vnGraphCtrl::zoom()
{
    wxMutexLocker lock(m_mutex);
    const int hands = findSeries(m_data.get(), "_IdHand");
    if (hands >= 0)
        return zoomByHand(hands);
    const int dates = findSeries(m_data.get(), "Date");
    if (dates >= 0)
    {
        zoomByDate(dates);
        return true;
    }
    if (axisLabelContainsDate())
        return zoomByAxisLabelDate();
    logMessage(kComponent, "Zoom: Unknown data type.");
    return false;
}

// Looks up the dates of the first and last hand in the range; for indexes 10 to 20 these are
// points 10 and 19. Each failure returns false before the signal goes out. Listeners run with
// m_mutex still held.
bool vnGraphCtrl::zoomByHand(int series)
{
    wxMutexLocker lock(m_mutex);
    const bool zoomed = isZoomed();
    const int last = getDataPointSize(series) - 1;
    const int first = getDataPointInt(series, zoomed ? m_zoomInfo.indexBegin : 0);
    const int final = getDataPointInt(series, zoomed ? m_zoomInfo.indexEnd - 1 : last);
    if (first < 0 || final < 0)
    {
        logMessage(kComponent, "Zoom: Invalid begin/end indexes");
        return false;
    }
    ConnectionManager* manager = ConnectionManager::inst();
    wxString error;
    SmartPointer<Connection> connection =
        manager ? manager->getConnectionWait(manager->getActiveDatabase(), error, wxString(), true)
                : SmartPointer<Connection>();
    if (!connection)
        return false;
    // Only the config name "Tournament" selects tourney_hand_summary; other names read
    // cash_hand_summary.
    const wxString table = getConfigName() == "Tournament" ? "tourney" : "cash";
    const wxString sql = wxString::Format("SELECT date_played FROM %s_hand_summary WHERE id_hand='%d' OR id_hand='%d';",
                                          table, first, final);
    SmartPointer<ResultSet> rows = connection->execute(sql, error, nullptr);
    if (!rows || !rows->next())
        return false;
    // The query has no ORDER BY, so the later hand may come first, and the swap below restores the
    // order. A single row, as when both ids are the same hand, gives begin and end the same date.
    m_zoomInfo.dateBegin = rows->getDateTime(0);
    m_zoomInfo.dateEnd = rows->next() ? rows->getDateTime(0) : m_zoomInfo.dateBegin;
    if (m_zoomInfo.dateBegin.IsValid() && m_zoomInfo.dateEnd.IsValid() && m_zoomInfo.dateEnd < m_zoomInfo.dateBegin)
        std::swap(m_zoomInfo.dateBegin, m_zoomInfo.dateEnd);
    // The result set goes before the connection it came from, and both go before the signal, so
    // this method no longer holds them while listeners run.
    rows.release();
    connection.release();
    m_zoomSignal.emit(m_zoomInfo);
    return true;
}

bool vnGraphCtrl::zoomByDate(int series)
{
    wxMutexLocker lock(m_mutex);
    const bool zoomed = isZoomed();
    const wxString first = m_data ? m_data->getDataPointString(series, zoomed ? m_zoomInfo.indexBegin : 0) : wxString();
    const wxString last = m_data ? m_data->getDataPointString(series, zoomed ? m_zoomInfo.indexEnd - 1
                                                                              : getDataPointSize(series) - 1)
                                 : wxString();
    if (first.empty() || last.empty())
        logMessage(kComponent, "Zoom: Invalid begin/end values");
    m_zoomInfo.dateBegin = Time::LegacyParseDate(first, true);
    m_zoomInfo.dateEnd = Time::LegacyParseDate(last, true);
    m_zoomSignal.emit(m_zoomInfo);
    return true;
}

// Judges the axis by the first label of series 0 alone; bar graphs never count as dated.
bool vnGraphCtrl::axisLabelContainsDate()
{
    wxMutexLocker lock(m_mutex);
    if (!m_data || m_barGraph || getDataPointSize(0) <= 0)
        return false;
    wxDateTime date;
    const wxString label = m_data->getDataPointXaxisLabel(0, 0);
    if (!date.ParseDate(label) || !date.IsValid())
        return false;
    // ParseDate() is lenient about what it accepts, so the year must be plausible too: a label
    // parsed to the year 12 is refused, one from 2015 passes.
    const int year = date.GetYear(wxDateTime::Local);
    return year >= 1991 && year <= 2099;
}

bool vnGraphCtrl::zoomByAxisLabelDate()
{
    wxMutexLocker lock(m_mutex);
    if (!m_data)
        return false;
    const bool zoomed = isZoomed();
    const wxString first = m_data->getDataPointXaxisLabel(0, zoomed ? m_zoomInfo.indexBegin : 0);
    const wxString last =
        m_data->getDataPointXaxisLabel(0, zoomed ? m_zoomInfo.indexEnd - 1 : getDataPointSize(0) - 1);
    if (first.empty() || last.empty())
        return false;
    wxDateTime begin, end;
    begin.ParseDate(first);
    end.ParseDate(last);
    // The parsed label is local time and MakeTimezone() shifts it to GMT: midnight on a clock two
    // hours ahead becomes 22:00 of the day before. Validity is tested first because wxDateTime
    // asserts on converting an invalid date.
    if (begin.IsValid())
        begin.MakeTimezone(wxDateTime::GMT0);
    if (end.IsValid())
        end.MakeTimezone(wxDateTime::GMT0);
    m_zoomInfo.dateBegin = begin;
    m_zoomInfo.dateEnd = end;
    m_zoomSignal.emit(m_zoomInfo);
    return true;
}

// Appends to ids without emptying it first. An unzoomed chart adds nothing, so no ids does not
// mean no data. A range of 10 to 13 adds points 10, 11 and 12.
void vnGraphCtrl::getZoomedIDs(const wxString& key, Array<int>& ids)
{
    wxMutexLocker lock(m_mutex);
    const int series = findSeries(m_data.get(), key);
    if (series < 0 || !isZoomed() || m_zoomInfo.indexBegin >= m_zoomInfo.indexEnd)
        return;
    for (int j = m_zoomInfo.indexBegin; j < m_zoomInfo.indexEnd; ++j)
        ids.add(m_data->getDataPointInt(series, j));
}

// ---- Mouse -------------------------------------------------------------------------------

void vnGraphCtrl::handleWinMouseDown(wxMouseEvent& event)
{
    wxMutexLocker lock(m_mutex);
    // Without map entries handleWinMouseUp() would have no column to clamp to, so no drag starts
    // then.
    if (m_populating || m_indexMap.empty())
        return;
    m_dragging = true;
    m_dragStart = event.GetPosition();
    m_dragSize = wxSize(0, 0);
    // The capture keeps move and release events coming when the pointer leaves the window. The
    // test avoids capturing twice in a row.
    if (!HasCapture())
        CaptureMouse();
}

// During a drag this stretches the selection; otherwise it turns the image map's spot under the
// pointer into a tooltip.
bool vnGraphCtrl::handleWinMouseMove(wxMouseEvent& event)
{
    wxMutexLocker lock(m_mutex);
    const wxPoint at = event.GetPosition();
    if (m_dragging)
    {
        const int left = m_plotArea.x, top = m_plotArea.y;
        const int right = left + m_plotArea.width, bottom = top + m_plotArea.height;
        // The moving corner is held inside the plot area. With an area from 50 to 449 and a drag
        // begun at 100, a pointer at 500 gives a width of 349, which ends on 449.
        if (at.x >= right)
            m_dragSize.x = right - 1 - m_dragStart.x;
        else if (at.x < left)
            m_dragSize.x = left - m_dragStart.x;
        else
            m_dragSize.x = at.x - m_dragStart.x;
        if (at.y >= bottom)
            m_dragSize.y = bottom - 1 - m_dragStart.y;
        else if (at.y < top)
            m_dragSize.y = top - m_dragStart.y;
        else
            m_dragSize.y = at.y - m_dragStart.y;
        Refresh(false);
        return true;
    }

    if (!m_data || !m_imageMap)
        return true;
    const int spot = m_imageMap->getHotSpot(at.x, at.y);
    // A bar graph goes on without a hot spot and depends on the title test below instead.
    if (!m_barGraph && spot == 0)
    {
        clearHoverTip();
        return true;
    }
    const wxString title = wxString::FromUTF8(m_imageMap->getValue("title"));
    if (title.empty())
    {
        clearHoverTip();
        return true;
    }
    // The title holds series, point, value and optionally a name, separated by tabs. Empty fields
    // are kept so that the later ones stay in position, and ToCDouble() expects a decimal point
    // whatever the locale.
    const wxArrayString fields = wxStringTokenize(title, "\t", wxTOKEN_RET_EMPTY_ALL);
    wxString text;
    if (fields.size() > 2)
    {
        long series = 0, point = 0;
        fields[0].ToLong(&series);
        fields[1].ToLong(&point);
        double value = 0;
        fields[2].ToCDouble(&value);
        const wxString label = m_data->getDataPointXaxisLabel(static_cast<int>(series), static_cast<int>(point));
        // A label with a tab brings its own hover text after that tab, which takes the place of
        // the name and value.
        if (label.Find('\t') != wxNOT_FOUND)
            text = label.AfterFirst('\t');
        else
        {
            const vnGraphCtrlData::point_array* s = m_data->getSeries(static_cast<int>(series));
            const wxString name = m_barGraph && fields.size() > 3 ? fields[3] : (s ? s->desc : wxString());
            // A layer that names no series: the value without an axis format.
            const wxString shown = s ? formatYAxis(value, s->yAxis) : formatYAxis(value, -1);
            text = name.empty() && !s ? shown : name + "\n" + shown;
        }
    }
    setHoverTip(text);
    return true;
}

// The tooltip delay is a global wxWidgets setting, so the 1 ms that setHoverTip() chooses is
// raised to 1000 ms again here.
void vnGraphCtrl::clearHoverTip()
{
    SetCursor(*wxSTANDARD_CURSOR);
    wxToolTip::SetDelay(1000);
    UnsetToolTip();
}

void vnGraphCtrl::setHoverTip(const wxString& text)
{
    // Move events come in quick succession; an unchanged text returns here so that the tip is not
    // set anew each time.
    if (GetToolTip() && GetToolTipText() == text)
        return;
    if (!m_clickInfo.idColumn.empty())
        SetCursor(wxCursor(wxCURSOR_HAND));
    wxToolTip::SetDelay(1);
    SetToolTip(text);
}

// Six or more pixels sideways make a zoom, fewer make a click at the place where the button went
// down. The vertical distance plays no part.
void vnGraphCtrl::handleWinMouseUp(wxMouseEvent&)
{
    wxMutexLocker lock(m_mutex);
    if (!m_dragging)
        return;
    if (HasCapture())
        ReleaseMouse();
    m_dragging = false;
    const int width = m_dragSize.x;
    if (std::abs(width) >= 6)
    {
        // A leftward drag has a negative width, so the ends are put in order here. With the plot
        // area at x 50, a drag from 450 by -100 gives columns 300 and 400; a map of 400 columns
        // clamps the second to 399.
        const int leftColumn = (width < 0 ? m_dragStart.x + width : m_dragStart.x) - m_plotArea.x;
        const int rightColumn = (width > 0 ? m_dragStart.x + width : m_dragStart.x) - m_plotArea.x;
        const int last = static_cast<int>(m_indexMap.size()) - 1;
        auto entry = [&](int column) {
            return m_indexMap[static_cast<size_t>(std::max(0, std::min(column, last)))];
        };
        int a = entry(leftColumn);
        int b = entry(rightColumn);
        // Both ends on entry 0 would make an empty range, so it is widened to hold the first
        // point.
        if (a == 0 && b == 0)
            b = 1;
        // Selecting the current range again, or the whole index map, leaves the zoom as it is and
        // saves the lookup and the signal.
        const bool same = a == m_zoomInfo.indexBegin && b == m_zoomInfo.indexEnd;
        const bool whole = a == m_indexMap.front() && b == m_indexMap.back();
        if (a != b && !same && !whole)
        {
            m_zoomInfo.indexBegin = a;
            m_zoomInfo.indexEnd = b;
            m_dirty = true;
            zoom();
        }
    }
    else if (!m_clickInfo.idColumn.empty())
        clickEmit(m_dragStart.x - m_plotArea.x);
    Refresh();
}

// The capture is already gone at this point, so it is not released; the drag ends with neither
// zoom nor click.
void vnGraphCtrl::handleWinMouseCaptureLost()
{
    wxMutexLocker lock(m_mutex);
    m_dragging = false;
    Refresh();
}

// Maps plot column x to a data point and emits its index, with the id read from the idColumn
// series. x counts from the left edge of the plot area; column 0 and columns beyond the map are
// ignored.
void vnGraphCtrl::clickEmit(int x)
{
    wxMutexLocker lock(m_mutex);
    if (!m_imageMap)
        return;
    const wxPoint at = ScreenToClient(wxGetMousePosition());
    const int spot = m_imageMap->getHotSpot(at.x, at.y);
    const int size = static_cast<int>(m_indexMap.size());
    if (x < 1 || x >= size)
        return;
    if (!m_barGraph && spot == 0)
        return;

    int c = m_indexMap[static_cast<size_t>(x)];
    int i = 0;
    // i counts the run's columns from its left end to x, n those from x to its right end, both
    // including x. In a run over columns 10 to 19, x 16 gives 7 and 4, so the entry at column 20
    // is taken; x 13 gives 4 and 7 and stays.
    for (int col = x; col >= 0 && m_indexMap[static_cast<size_t>(col)] == c; --col)
        ++i;
    int n = 0;
    for (int col = x; col < size && m_indexMap[static_cast<size_t>(col)] == c; ++col)
        ++n;
    // A column in the right part of its run goes to the next plotted point.
    if (n < i && x + n < size)
        c = m_indexMap[static_cast<size_t>(x + n)];
    if (c < 0)
        return;

    // Entry c lies over point c - 1; the starting value's entry goes to the first point.
    const int d = m_data && m_data->getNumDataPointArrays() > 0 ? m_data->getDataPointSize(0) - 1 : -1;
    if (d < 0)
        return;
    // Entry 4 gives point 3, entries 0 and 1 both give point 0, and an entry past the series gives
    // its last point.
    const int e = std::min(std::max(c - 1, 0), d);

    const int series = findIdSeries(m_data.get(), m_clickInfo.idColumn);
    if (series < 0)
        m_clickInfo.id = -1;
    else
    {
        const vnGraphCtrlData::point_array* s = m_data->getSeries(series);
        if (s->format == vnGraphCtrlData::FMT_INT)
            m_clickInfo.id = m_data->getDataPointInt(series, e);
        else if (s->format == vnGraphCtrlData::FMT_DOUBLE)
            m_clickInfo.id = static_cast<int32_t>(m_data->getDataPointDouble(series, e));
    }
    // The reported index counts from the start of the zoom range: point 12 with indexBegin 10
    // becomes 2.
    m_clickInfo.index = e - (isZoomed() ? m_zoomInfo.indexBegin : 0);
    m_clickSignal.emit(m_clickInfo);
}

// Draws on top of the chart: the dotted selection during a drag and an icon at the lower left
// while zoomed.
void vnGraphCtrl::drawOnGraph(wxDC* dc)
{
    if (!dc)
        return;
    if (m_dragging)
    {
        int x = m_dragStart.x;
        int w = m_dragSize.x;
        if (w < 0)
        {
            x += w;
            w = -w;
        }
        // The rectangle takes the plot's height and ignores m_dragSize.y, since only columns are
        // selected.
        const int h = m_plotArea.height - 2 - (m_lowerMarginText.empty() ? 0 : m_titleBand);
        dc->SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
        dc->SetBrush(*wxTRANSPARENT_BRUSH);
        dc->DrawRectangle(x, m_plotArea.y + 1, w, h);
        dc->SetPen(wxNullPen);
        dc->SetBrush(wxNullBrush);
    }
    if (isZoomed())
    {
        const wxBitmap icon = BitmapManager::inst().getBitmap("Icons/zoom.png");
        if (icon.IsOk())
        {
            // The plain icon stands in when the translucent copy fails. In a window 300 pixels
            // high, an icon of 32 is drawn at y 258.
            const wxBitmap faded = BitmapManager::makeBitmapTranslucent(icon, 50);
            dc->DrawBitmap(faded.IsOk() ? faded : icon, 10, GetSize().y - 10 - icon.GetHeight(), true);
        }
    }
}
