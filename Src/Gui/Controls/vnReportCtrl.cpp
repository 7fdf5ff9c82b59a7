/*
 * Implements a report grid: a panel whose header, body and summary windows share one set of
 * columns, one row model and one scroll position. Public calls take the grid's recursive lock and,
 * where they read rows directly, the model's lock after it; keep that order. Changes that affect
 * layout end in recalcSize, which lays out at once on the GUI thread and queues a single task when
 * called from a worker. A worker's selection is parked and applied by that pass. Rows are
 * addressed by id or by current index, and sorting or removal changes the indexes.
 */
#include "Gui/Controls/vnReportCtrl.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <memory>
#include <thread>

#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/listbase.h>
#include <wx/thread.h>

#include "Core/Log.h"
#include "Core/Settings/GeneralOptions.h"
#include "Core/ThreadPool.h"
#include "Core/StringFunctions.h"
#include "Gui/Controls/vnReportCtrlHeaderWindow.h"
#include "Gui/Controls/vnReportCtrlScrollWindow.h"

wxIMPLEMENT_DYNAMIC_CLASS(vnReportCtrl, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(vnReportCtrl, wxPanel)
    EVT_SIZE(vnReportCtrl::onSize)
    EVT_MOUSEWHEEL(vnReportCtrl::onMouseWheel)
    EVT_SET_FOCUS(vnReportCtrl::onFocus)
    EVT_CHAR(vnReportCtrl::onChar)
    EVT_KEY_DOWN(vnReportCtrl::onKeyDown)
    EVT_SCROLLWIN_TOP(vnReportCtrl::OnScroll)
    EVT_SCROLLWIN_BOTTOM(vnReportCtrl::OnScroll)
    EVT_SCROLLWIN_LINEUP(vnReportCtrl::OnScroll)
    EVT_SCROLLWIN_LINEDOWN(vnReportCtrl::OnScroll)
    EVT_SCROLLWIN_PAGEUP(vnReportCtrl::OnScroll)
    EVT_SCROLLWIN_PAGEDOWN(vnReportCtrl::OnScroll)
    EVT_SCROLLWIN_THUMBTRACK(vnReportCtrl::OnScroll)
    EVT_SCROLLWIN_THUMBRELEASE(vnReportCtrl::OnScroll)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
using Lock = std::lock_guard<std::recursive_mutex>;

// Guards the highlight colour, which all grids share and which therefore cannot sit under one
// grid's lock. The two variables after the colour are used in the constructor alone, which creates
// windows and so belongs to the GUI thread.
std::mutex g_highlightLock;
wxColour g_highlightColour(177, 195, 204);
bool g_firstGridMade = false;
wxSize g_rowTextExtent(0, 0);

bool onGuiThread()
{
    return wxThread::IsMain();
}

// Rows a grid no longer shows, freed on a pool thread: a large report's texts take longer
// to free than the GUI thread may be held.
class RowRelease : public ThreadInterface
{
    static constexpr int kSliceRows = 2000;

public:
    explicit RowRelease(Array<vnReportCtrlData::row_info>&& rows)
        : m_rows(std::move(rows))
    {
    }
    void entry() override
    {
        // In slices with pauses between them: a large release that runs in one go holds up
        // the allocations of a population that starts meanwhile.
        while (m_rows.getCount() > 0)
        {
            // With 5000 rows the passes leave 3000, 1000 and 0, with a pause after the first two.
            // Rows go from the end, so the indexes of the others do not change.
            const int keep = std::max(m_rows.getCount() - kSliceRows, 0);
            while (m_rows.getCount() > keep)
                m_rows.removeAt(m_rows.getCount() - 1);
            if (keep > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        m_rows = Array<vnReportCtrlData::row_info>();
    }

private:
    Array<vnReportCtrlData::row_info> m_rows;
};

// Below this many rows the release costs less than handing it over.
constexpr int kReleaseAsideRows = 500;

// The model takes the source's content; its old rows are freed elsewhere when there are
// many of them.
void replaceModel(vnReportCtrlData& target, const vnReportCtrlData& source)
{
    // Holds on to the old rows across the assignment, so that dropping them is not part of it. The
    // target's lock is taken just for this step.
    Array<vnReportCtrlData::row_info> old;
    {
        Lock lock(target.m_lock);
        old = target.m_rows;
    }
    target = source;
    // With fewer rows, or on a worker, the old rows are freed when this function returns, on the
    // calling thread.
    if (old.getCount() >= kReleaseAsideRows && onGuiThread())
        ThreadPool::sm_inst.start(SmartPointer<ThreadInterface>(new RowRelease(std::move(old))));
}
}

vnReportCtrl::vnReportCtrl() = default;

vnReportCtrl::vnReportCtrl(wxWindow* parent, const wxString& name, int id, long style)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, style, name)
    , m_name(name)
{
    SetWindowVariant(wxWINDOW_VARIANT_SMALL);
    // Stored as text so that measure() can rebuild the font on a worker without touching this
    // window. It has to follow SetWindowVariant, which changes the font.
    m_fontDescription = GetFont().GetNativeFontInfoDesc();
    // The first grid loads the configured highlight colour and measures the row text for all later
    // grids, because measuring needs a window to make a DC from.
    if (!g_firstGridMade)
    {
        g_firstGridMade = true;
        setRowHighlightColor(GeneralOptions::stringToColor(GeneralOptions::colorRowHighlight()));
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        g_rowTextExtent = dc.GetTextExtent("ROW");
    }
    m_headerWindow = new vnReportCtrlHeaderWindow(this);
    m_bodyWindow = new vnReportCtrlScrollWindow(this);
    m_summaryWindow = new vnReportCtrlSummaryWindow(this);
    m_rowTextHeight = g_rowTextExtent.y;
    // The 16 matches the height getTextExtent gives to an image cell. Text 13 pixels high gives a
    // row of 20, text 18 high a row of 22.
    m_rowHeight = std::max(m_rowTextHeight, 16) + 4;
    m_sizer = new wxBoxSizer(wxVERTICAL);
    m_sizer->Add(m_headerWindow, 0, wxEXPAND);
    m_sizer->Add(m_bodyWindow, 1, wxEXPAND);
    m_sizer->Add(m_summaryWindow, 0, wxEXPAND);
    // Stays hidden until recalcSize finds both a summary and at least one row.
    m_summaryWindow->Hide();
    SetSizer(m_sizer);
    Fit();
    SetMinSize(wxSize(20, 20));
}

vnReportCtrl::~vnReportCtrl()
{
    // Queued tasks hold a plain pointer to this grid, so they are taken from the executor before
    // being deleted; otherwise one could run on a destroyed grid. Each task clears its member when
    // it runs, so a member that is still set means the task has not run.
    Lock lock(m_lock);
    if (m_recalculator)
    {
        GuiThreadExecutor::remove(m_recalculator);
        delete m_recalculator;
        m_recalculator = nullptr;
    }
    if (m_refresher)
    {
        GuiThreadExecutor::remove(m_refresher);
        delete m_refresher;
        m_refresher = nullptr;
    }
}

void vnReportCtrl::SetFocus()
{
    wxPanel::SetFocus();
}

void vnReportCtrl::ScrollWindow(int dx, int dy, const wxRect*)
{
    // The distances are passed on as scroll steps, not as pixels, and the rectangle is ignored.
    // The two -1 values tell scroll that no absolute position is given.
    scroll(dx, dy, -1, -1);
}

// ---- Columns ------------------------------------------------------------------------

void vnReportCtrl::addColumn(const wxString& name, const wxString& tooltip, int width, sort_type_e sortType,
                             align_type_e align, align_type_e headerAlign, bool stretch)
{
    Lock lock(m_lock);
    // Rows are created for a given number of columns, so columns can be added only while the grid
    // has no rows; later calls are dropped silently.
    if (m_data.getRowCount() > 0)
        return;
    column_info column;
    // A backslash followed by n, typed as two characters, becomes a real line break, which allows
    // headers of several lines.
    column.name = wxReplace(name, "\\n", "\n");
    int w = 0;
    int h = 0;
    getTextExtent(column.name, w, h);
    m_headerHeight = std::max(m_headerHeight, h + 4);
    // A width of -1 asks for the header text plus 10: a title 50 pixels wide gives a column of 60.
    // The minimum width is derived this way for fixed columns too.
    if (width == -1)
    {
        column.width = w + 10;
        column.autoWidth = true;
    }
    else
        column.width = width;
    m_totalWidth += column.width;
    column.minWidth = w + 10;
    column.stretch = stretch;
    column.tooltip = tooltip;
    column.sortType = sortType;
    column.align = align;
    column.headerAlign = headerAlign;
    m_columns.add(column);
    {
        // The model keeps its own column count, which has to follow m_columns before rows arrive.
        Lock dataLock(m_data.m_lock);
        m_data.m_columnCount = m_columns.getCount();
    }
    // Just a stretching column forces a layout here; the others are picked up by the next
    // recalcSize.
    if (stretch)
        recalcSize();
}

int vnReportCtrl::getColumnCount()
{
    Lock lock(m_lock);
    return m_columns.getCount();
}

void vnReportCtrl::setColumnWidth(int column, int width)
{
    Lock lock(m_lock);
    if (column < 0 || column >= m_columns.getCount())
        return;
    // The total is corrected by the difference, so this has to come before the old width is
    // overwritten: with a total of 300, going from 60 to 80 gives 320.
    m_totalWidth += width - m_columns[column].width;
    m_columns[column].width = width;
    recalcSize();
}

void vnReportCtrl::setColumnStretch(int column, bool stretch)
{
    Lock lock(m_lock);
    if (column < 0 || column >= m_columns.getCount())
        return;
    m_columns[column].stretch = stretch;
    recalcSize();
}

wxString vnReportCtrl::getColumnName(int column)
{
    Lock lock(m_lock);
    return column >= 0 && column < m_columns.getCount() ? m_columns[column].name : wxString();
}

void vnReportCtrl::setColumnName(int column, const wxString& name)
{
    Lock lock(m_lock);
    if (column < 0 || column >= m_columns.getCount())
        return;
    // Taken as it is: unlike addColumn, this converts no line breaks and leaves column width and
    // header height alone.
    m_columns[column].name = name;
    recalcSize();
}

int vnReportCtrl::findHeader(const wxString& title)
{
    Lock lock(m_lock);
    // Searching backwards returns the rightmost column when titles repeat. The title must match
    // the stored name, in which addColumn has already put real line breaks.
    for (int i = m_columns.getCount() - 1; i >= 0; --i)
        if (m_columns[i].name == title)
            return i;
    return -1;
}

int vnReportCtrl::findCol(const wxString& text, int row)
{
    Lock lock(m_lock);
    for (int i = m_columns.getCount() - 1; i >= 0; --i)
        if (m_data.getData(row, i) == text)
            return i;
    return -1;
}

vnReportCtrl::column_info vnReportCtrl::getColumnInfo(int column)
{
    Lock lock(m_lock);
    return column >= 0 && column < m_columns.getCount() ? m_columns[column] : column_info();
}

// ---- Rows and cells -----------------------------------------------------------------

void vnReportCtrl::setRowCount(int count)
{
    Lock lock(m_lock);
    m_data.setRowCount(count, false);
    recalcSize();
}

int vnReportCtrl::addRow(int id, int position)
{
    Lock lock(m_lock);
    m_data.addRow(id, m_columns.getCount(), position);
    m_rowHeight = std::max(m_rowHeight, m_rowTextHeight + 4);
    // On the GUI thread every added row lays out the whole grid, while a worker's series of rows
    // shares one queued pass.
    recalcSize();
    return id;
}

void vnReportCtrl::removeRow(int id)
{
    Lock lock(m_lock);
    // Both locks are held from the search to the removal, so the index found still belongs to that
    // id. The nested locking in removeRowIndex works because the mutexes are recursive. With
    // duplicate ids, the first row goes.
    Lock dataLock(m_data.m_lock);
    for (int i = 0; i < m_data.m_rows.getCount(); ++i)
    {
        if (m_data.m_rows[i].id == id)
        {
            removeRowIndex(i);
            return;
        }
    }
}

void vnReportCtrl::removeRowIndex(int row)
{
    Lock lock(m_lock);
    {
        Lock dataLock(m_data.m_lock);
        if (row < 0 || row >= m_data.m_rows.getCount())
            return;
        // Has to be read before the row is deleted; the total height is computed from this count.
        if (!m_data.m_rows[row].shown)
            --m_hiddenRows;
        m_data.delRow(row);
    }
    recalcSize();
}

void vnReportCtrl::setData(int id, int column, const wxString& text, const wxString& sort, const wxString& tooltip)
{
    Lock lock(m_lock);
    // Nothing is laid out or repainted from here, so the caller can fill many cells and refresh
    // once.
    m_data.setData(id, column, text, sort, tooltip);
}

void vnReportCtrl::setDataIndex(int row, int column, const wxString& text, const wxString& sort,
                                const wxString& tooltip)
{
    Lock lock(m_lock);
    m_data.setDataIndex(row, column, text, sort, tooltip);
}

wxString vnReportCtrl::getData(int id, int column)
{
    Lock lock(m_lock);
    Lock dataLock(m_data.m_lock);
    // Search and read happen under one hold of the model's lock. An unknown id and a column out of
    // range both give an empty string.
    for (int i = 0; i < m_data.m_rows.getCount(); ++i)
        if (m_data.m_rows[i].id == id)
            return column >= 0 && column < m_columns.getCount() ? m_data.getData(i, column) : wxString();
    return wxString();
}

wxString vnReportCtrl::getSortData(int id, int column)
{
    Lock lock(m_lock);
    Lock dataLock(m_data.m_lock);
    for (int i = 0; i < m_data.m_rows.getCount(); ++i)
        if (m_data.m_rows[i].id == id)
            return column >= 0 && column < m_columns.getCount() ? m_data.getSortData(i, column) : wxString();
    return wxString();
}

wxString vnReportCtrl::getDataIndex(int row, int column)
{
    Lock lock(m_lock);
    return column >= 0 && column < m_columns.getCount() ? m_data.getData(row, column) : wxString();
}

wxString vnReportCtrl::getSortDataIndex(int row, int column)
{
    Lock lock(m_lock);
    return column >= 0 && column < m_columns.getCount() ? m_data.getSortData(row, column) : wxString();
}

wxString vnReportCtrl::getTooltipIndex(int row, int column)
{
    Lock lock(m_lock);
    return m_data.getTooltip(row, column);
}

int vnReportCtrl::getRowID(int row)
{
    Lock lock(m_lock);
    Lock dataLock(m_data.m_lock);
    return row >= 0 && row < m_data.m_rows.getCount() ? m_data.m_rows[row].id : -1;
}

int vnReportCtrl::getRowCount()
{
    Lock lock(m_lock);
    return m_data.getRowCount();
}

void vnReportCtrl::setRowColor(int row, const wxColour& colour)
{
    Lock lock(m_lock);
    m_data.setRowColor(row, colour);
}

void vnReportCtrl::setColRowBackground(int column, int rowId, const wxColour& colour)
{
    Lock lock(m_lock);
    m_data.setColRowBackground(column, rowId, colour);
}

void vnReportCtrl::setSummary(bool on)
{
    Lock lock(m_lock);
    m_data.setSummary(on);
    // The summary window is shown or hidden by recalcSize, since this may run on a worker.
    m_summaryLayoutPending = true;
    recalcSize();
}

void vnReportCtrl::setDataSummary(int column, const wxString& text)
{
    Lock lock(m_lock);
    m_data.setDataSummary(column, text);
}

void vnReportCtrl::showRowID(int id, bool show, bool recalc)
{
    Lock lock(m_lock);
    {
        Lock dataLock(m_data.m_lock);
        for (int i = m_data.m_rows.getCount() - 1; i >= 0; --i)
        {
            vnReportCtrlData::row_info& row = m_data.m_rows[i];
            if (row.id != id)
                continue;
            // The counter moves only on a real change, so hiding the same row twice does not count
            // it twice.
            if (row.shown != show)
            {
                row.shown = show;
                m_hiddenRows += show ? -1 : 1;
            }
            break;
        }
    }
    // A caller that hides many rows can pass false and ask for the layout with the last one.
    if (recalc)
    {
        recalcSize();
        if (onGuiThread())
            Refresh();
    }
}

bool vnReportCtrl::isShownRowID(int id)
{
    Lock lock(m_lock);
    // With nothing hidden the search is skipped, so even an unknown id is reported as shown; once
    // a row is hidden, an unknown id gives false.
    if (m_hiddenRows == 0)
        return true;
    Lock dataLock(m_data.m_lock);
    for (const vnReportCtrlData::row_info& row : m_data.m_rows)
        if (row.id == id)
            return row.shown;
    return false;
}

bool vnReportCtrl::isBookmarked(int row)
{
    Lock lock(m_lock);
    Lock dataLock(m_data.m_lock);
    return row >= 0 && row < m_data.m_rows.getCount() && m_data.m_rows[row].bookmarked;
}

void vnReportCtrl::setReportData(vnReportCtrlData& data)
{
    Lock lock(m_lock);
    replaceModel(m_data, data);
    int count = 0;
    {
        Lock dataLock(m_data.m_lock);
        count = m_data.m_rows.getCount();
        // The hidden-row count belongs to the rows: a model that arrives with hidden rows
        // must not be laid out with the height of the rows it replaced.
        m_hiddenRows = 0;
        for (const vnReportCtrlData::row_info& row : m_data.m_rows)
            if (!row.shown)
                ++m_hiddenRows;
    }
    m_summaryLayoutPending = true;
    recalcSize();
    // The selection is kept by index, not by id. With 10 new rows an active row 5 stays active,
    // whatever it now holds, while an active or highlighted row 12 clears the selection.
    bool gone = m_activeRow >= count;
    for (int row : m_highlightedRows)
        gone = gone || row >= count;
    if (!gone)
        return;
    if (m_rowHighlight && count > 0)
        setActiveRow(-1, true, false, false);
    else
        // setActiveRow does nothing without rows, and an index past the end must not
        // outlive the rows it pointed at.
        clearSelectionState();
}

void vnReportCtrl::clearSelectionState()
{
    m_activeRow = -1;
    m_activeColumn = -1;
    m_highlightedRows.release();
    // A parked request for a row that is gone becomes a parked request for no row. The value -1000
    // means nothing is parked, because -1 is itself a valid request.
    if (m_pendingActiveRow != -1000)
        m_pendingActiveRow = -1;
}

void vnReportCtrl::clear()
{
    Lock lock(m_lock);
    // The empty model keeps the present column count, so rows can be added again without defining
    // the columns anew.
    replaceModel(m_data, vnReportCtrlData(m_columns.getCount()));
    m_totalHeight = 0;
    m_scrollX = 0;
    m_scrollY = 0;
    m_rowHeight = std::max(m_rowTextHeight, 16) + 4;
    m_activeRow = -1;
    m_activeColumn = -1;
    m_highlightedRows.release();
    m_hiddenRows = 0;
    m_summaryLayoutPending = true;
    m_bodyWindow->m_offsetX = 0;
    m_bodyWindow->m_offsetY = 0;
    m_headerWindow->m_offsetX = 0;
    m_summaryWindow->m_offsetX = 0;
    m_headerWindow->m_tooltip.clear();
    // A worker changes only the stored numbers; the windows are repainted later by the pass that
    // recalcSize queues.
    if (onGuiThread())
    {
        m_headerWindow->UnsetToolTip();
        m_headerWindow->Refresh();
        m_bodyWindow->Refresh();
        m_summaryWindow->Refresh();
    }
    recalcSize();
    if (onGuiThread())
        Refresh();
}

void vnReportCtrl::reset()
{
    Lock lock(m_lock);
    clear();
    // Has to come after clear(), which still uses the column count. The model is then replaced
    // once more by one with no columns.
    m_columns.release();
    m_headerHeight = 0;
    m_totalWidth = 0;
    m_totalHeight = 0;
    m_scrollX = m_scrollY = 0;
    m_stepX = m_stepY = 0;
    m_pageX = m_pageY = 0;
    m_maxScrollX = m_maxScrollY = 0;
    replaceModel(m_data, vnReportCtrlData(0));
    // Unlike clear(), this leaves row 0 active and highlighted, and it sends no signal about it.
    // The sort settings are not touched; resetSort is for those.
    m_activeRow = 0;
    m_highlightedRows.release();
    m_highlightedRows.add(0);
    recalcSize();
}

// ---- Appearance ---------------------------------------------------------------------

void vnReportCtrl::setEmptyText(const wxString& text)
{
    Lock lock(m_lock);
    m_emptyText = text;
    if (onGuiThread())
        m_bodyWindow->Refresh();
}

wxString vnReportCtrl::getEmptyText()
{
    Lock lock(m_lock);
    return m_emptyText;
}

void vnReportCtrl::setPopulating(bool populating)
{
    Lock lock(m_lock);
    m_populating = populating;
}

bool vnReportCtrl::isPopulating()
{
    Lock lock(m_lock);
    return m_populating;
}

void vnReportCtrl::allowRowHighlight(bool allow)
{
    Lock lock(m_lock);
    m_rowHighlight = allow;
}

bool vnReportCtrl::allowRowHighlight()
{
    Lock lock(m_lock);
    return m_rowHighlight;
}

void vnReportCtrl::allowMultiHighlight(bool allow)
{
    Lock lock(m_lock);
    m_multiHighlight = allow;
}

void vnReportCtrl::allowRowBookmark(bool allow)
{
    Lock lock(m_lock);
    m_rowBookmark = allow;
}

bool vnReportCtrl::allowCellSelect()
{
    Lock lock(m_lock);
    return m_cellSelect;
}

void vnReportCtrl::drawGridLines(bool draw)
{
    Lock lock(m_lock);
    m_drawGridLines = draw;
}

void vnReportCtrl::toggleActiveRow(bool toggle)
{
    Lock lock(m_lock);
    m_toggleActiveRow = toggle;
}

void vnReportCtrl::showHeader(bool show)
{
    Lock lock(m_lock);
    m_showHeader = show;
    // Acts on the window directly, with no detour for workers, so call this on the GUI thread.
    m_headerWindow->Show(show);
    Layout();
}

void vnReportCtrl::drawAlternatingColors(bool draw)
{
    Lock lock(m_lock);
    m_alternatingColours = draw;
    if (onGuiThread())
        Refresh();
}

void vnReportCtrl::setRowHighlightColor(const wxColour& colour)
{
    std::lock_guard<std::mutex> lock(g_highlightLock);
    g_highlightColour = colour;
}

wxColour vnReportCtrl::getRowHighlightColor()
{
    std::lock_guard<std::mutex> lock(g_highlightLock);
    return g_highlightColour;
}

// ---- Markup -------------------------------------------------------------------------

wxString vnReportCtrl::removeFmt(const wxString& input)
{
    wxString text = input;
    // Field tags such as "{LJUST:80}" are not in this list and stay in the text.
    static const char* const names[] = {"CLR", "IMG", "SYM", "CALLBACK", "COLUMN"};
    for (const char* name : names)
    {
        const wxString opening = wxString("{") + name + ":";
        for (;;)
        {
            const size_t start = text.find(opening);
            if (start == wxString::npos)
                break;
            const size_t end = text.find('}', start);
            // An unclosed tag ends the whole removal: what follows is not markup.
            if (end == wxString::npos)
                return text;
            // In "{CLR:FF0000}Win" the tag runs from 0 to 11, so 12 characters go and "Win"
            // remains. The loop then searches from the start again until this tag name no longer
            // occurs.
            text.erase(start, end - start + 1);
        }
    }
    text.Replace("{IGNORE}", wxString());
    return text;
}

void vnReportCtrl::getTextExtent(const wxString& input, int& width, int& height)
{
    width = 0;
    height = 0;
    wxString text = input;
    // Tags are stripped only when the text begins with a brace; one further inside is measured as
    // ordinary letters.
    if (text.StartsWith("{"))
    {
        // An image cell counts as 16 by 16 whatever the file's real size, and text behind the tag
        // is not measured.
        if (text.StartsWith("{IMG:"))
        {
            width = 16;
            height = 16;
            return;
        }
        if (text.StartsWith("{IGNORE}"))
            text = text.Mid(8);
        else
            text = removeFmt(text);
    }
    if (text.Find('\n') == wxNOT_FOUND)
    {
        measure(text, width, height);
        return;
    }
    for (const wxString& line : wxTokenize(text, "\n", false))
    {
        int w = 0;
        int h = 0;
        getTextExtent(line, w, h);
        width = std::max(width, w);
        height += h;
    }
}

void vnReportCtrl::measure(const wxString& text, int& width, int& height)
{
    if (onGuiThread())
    {
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        wxCoord w = 0;
        wxCoord h = 0;
        dc.GetTextExtent(text, &w, &h);
        width = w;
        height = h;
        return;
    }
    // A worker measures in a context and a font of its own: it neither touches the
    // grid's window nor waits for the GUI thread, which may be waiting for our lock.
    std::unique_ptr<wxGraphicsContext> context(wxGraphicsRenderer::GetDefaultRenderer()->CreateMeasuringContext());
    // The results stay at the zeros getTextExtent put there.
    if (!context)
        return;
    wxFont font;
    font.SetNativeFontInfo(m_fontDescription);
    context->SetFont(font, *wxBLACK);
    wxDouble w = 0;
    wxDouble h = 0;
    context->GetTextExtent(text, &w, &h);
    // Rounded up, so that a text of 41.2 pixels gets 42 and is not clipped.
    width = static_cast<int>(std::ceil(w));
    height = static_cast<int>(std::ceil(h));
}

// ---- Layout and scrolling -----------------------------------------------------------

void vnReportCtrlRecalculator::execute()
{
    Lock lock(m_owner->m_lock);
    // Cleared first, so that the destructor does not try to remove and delete a task that has
    // already been started.
    m_owner->m_recalculator = nullptr;
    m_owner->recalcSize();
}

// Does the same work as the recalculator but has its own member, so the two can be queued
// independently of each other.
void ReportRefresher::execute()
{
    Lock lock(m_owner->m_lock);
    m_owner->m_refresher = nullptr;
    m_owner->recalcSize();
}

void vnReportCtrl::postRefresher()
{
    // At most one refresher waits at a time. The member is otherwise used under m_lock, so call
    // this with the lock held. Unlike recalcSize, it puts the work off even when called on the GUI
    // thread.
    if (m_refresher)
        return;
    m_refresher = new ReportRefresher(this);
    m_refresher->ready();
}

void vnReportCtrl::recalcSize()
{
    Lock lock(m_lock);
    if (!onGuiThread())
    {
        // However many changes a worker makes, one task waits. It reads the state when it runs, so
        // changes made after it was queued are included.
        if (!m_recalcPending && !m_recalculator)
        {
            m_recalcPending = true;
            m_recalculator = new vnReportCtrlRecalculator(this);
            m_recalculator->ready();
        }
        return;
    }
    const int rowCount = m_data.getRowCount();
    if (m_summaryLayoutPending)
    {
        m_summaryWindow->Show(m_data.hasSummary() && rowCount > 0);
        Layout();
        m_summaryLayoutPending = false;
    }
    wxSize minSize = GetMinSize();
    if (minSize.x < -1)
        minSize.x = -1;
    if (minSize.y < m_headerHeight)
        minSize.y = m_headerHeight;
    SetMinSize(minSize);

    const int width = GetSize().x;
    // Hidden rows take no space: 100 rows with 10 hidden, at 20 pixels each, give 1800.
    m_totalHeight = (rowCount - m_hiddenRows) * m_rowHeight;
    // Only the heights go to the sizer: a minimum width of all columns would make every
    // page as wide as its widest report.
    m_headerWindow->SetMinSize(wxSize(-1, m_headerHeight));
    m_bodyWindow->SetVirtualSize(m_totalWidth, m_totalHeight);
    m_summaryWindow->SetMinSize(wxSize(-1, m_rowHeight));
    m_summaryWindow->SetSize(std::max(m_totalWidth, width), m_rowHeight);
    Layout();

    // Read after Layout, which has just given the body its new size; the scroll ranges below
    // depend on it.
    const wxSize body = m_bodyWindow->GetSize();
    if (m_totalWidth < body.x)
    {
        m_stepX = m_pageX = m_maxScrollX = 0;
        SetScrollbar(wxHORIZONTAL, 0, 0, 0);
    }
    else
    {
        // Horizontal steps are 20 pixels, and a page is counted in such steps: a body 400 wide has
        // pages of 20 steps. With 1000 pixels of columns the furthest position is 600.
        m_stepX = 20;
        m_pageX = body.x / 20;
        m_maxScrollX = m_totalWidth - body.x;
        SetScrollbar(wxHORIZONTAL, 0, body.x, m_totalWidth);
    }
    if (m_totalHeight < body.y)
    {
        m_stepY = m_pageY = m_maxScrollY = 0;
        SetScrollbar(wxVERTICAL, 0, 0, 0);
    }
    else
    {
        m_stepY = m_rowHeight;
        m_pageY = body.y / (m_rowHeight != 0 ? m_rowHeight : 1);
        // Uses whole rows, not the body's height, so the last position falls on a row edge. With
        // rows of 20, a body of 310 and a total of 2000, a page is 15 rows and the maximum is
        // 1700, where 1690 would cut a row.
        m_maxScrollY = m_totalHeight - m_pageY * m_rowHeight;
        SetScrollbar(wxVERTICAL, 0, body.y, m_totalHeight);
    }

    const int clientWidth = m_bodyWindow->GetClientSize().x;
    int sum = 0;
    int stretchers = 0;
    for (const column_info& column : m_columns)
    {
        sum += column.width;
        if (column.stretch)
            ++stretchers;
    }
    const int spare = clientWidth - sum;
    for (column_info& column : m_columns)
    {
        if (!column.stretch)
            continue;
        // The space left over is split evenly: 500 pixels for columns summing to 400, two of them
        // stretching, add 50 to each. The divisor cannot be 0, since this line is reached only for
        // a stretching column. With nothing to spare the stretched width is 0.
        column.stretchWidth = spare > 0 ? column.width + spare / stretchers : 0;
    }

    m_bodyWindow->m_offsetX = m_bodyWindow->m_offsetY = 0;
    m_headerWindow->m_offsetX = 0;
    m_summaryWindow->m_offsetX = 0;
    // Puts the old position back, cut to the new maxima, so a grid that became shorter does not
    // stay scrolled past its end.
    scroll(0, 0, m_scrollX, m_scrollY);
    SetScrollPos(wxHORIZONTAL, m_scrollX);
    SetScrollPos(wxVERTICAL, m_scrollY);

    // Applied after the scroll ranges are known, because bringing the row into view needs them. A
    // parked selection always scrolls to its row, whatever the worker passed for makeVisible.
    if (m_pendingActiveRow != -1000)
    {
        const int row = m_pendingActiveRow;
        m_pendingActiveRow = -1000;
        setActiveRow(row, true, m_pendingAdd, m_pendingForce);
    }
    m_recalcPending = false;
    Layout();
    m_headerWindow->Refresh();
    m_bodyWindow->Refresh();
    m_summaryWindow->Refresh();
    Refresh();
}

void vnReportCtrl::scroll(int dx, int dy, int x, int y)
{
    Lock lock(m_lock);
    const bool gui = onGuiThread();
    if (gui)
        Freeze();
    // Relative moves are counted in steps and limited at both ends: from position 50 with steps of
    // 20, moving by -3 would reach -10 and stops at 0.
    m_scrollY = std::min(std::max(m_scrollY + dy * m_stepY, 0), m_maxScrollY);
    // An absolute position wins over the relative move on its axis; -1 means none is given.
    m_scrollX = std::min(x != -1 ? std::max(x, 0) : std::max(m_scrollX + dx * m_stepX, 0), m_maxScrollX);
    if (y != -1)
        m_scrollY = std::max(std::min(y, m_maxScrollY), 0);
    // The windows hold the position negated, as the shift to add to their content. Header and
    // summary follow sideways only.
    m_bodyWindow->m_offsetX = -m_scrollX;
    m_bodyWindow->m_offsetY = -m_scrollY;
    m_headerWindow->m_offsetX = -m_scrollX;
    m_summaryWindow->m_offsetX = -m_scrollX;
    // A worker leaves the new position in the members; the next recalcSize on the GUI thread
    // passes it to the scroll bars.
    if (!gui)
    {
        m_scrollPending = true;
        return;
    }
    SetScrollPos(wxHORIZONTAL, m_scrollX);
    SetScrollPos(wxVERTICAL, m_scrollY);
    Thaw();
    m_headerWindow->Refresh();
    m_bodyWindow->Refresh();
    m_summaryWindow->Refresh();
}

void vnReportCtrl::saveScroll()
{
    Lock lock(m_lock);
    m_savedScrollX = m_scrollX;
    m_savedScrollY = m_scrollY;
}

void vnReportCtrl::restoreScroll()
{
    Lock lock(m_lock);
    // The saved position is limited to the current maxima, so it can be restored after the content
    // has shrunk.
    scroll(0, 0, m_savedScrollX, m_savedScrollY);
}

void vnReportCtrl::onSize(wxSizeEvent&)
{
    Lock lock(m_lock);
    Layout();
    recalcSize();
}

void vnReportCtrl::onMouseWheel(wxMouseEvent& event)
{
    Lock lock(m_lock);
    const int delta = event.GetWheelDelta() != 0 ? event.GetWheelDelta() : 120;
    // One notch moves three rows, upwards for a positive rotation. The integer division drops
    // rotations smaller than a notch.
    scroll(0, -3 * (event.GetWheelRotation() / delta), -1, -1);
}

void vnReportCtrl::onFocus(wxFocusEvent&)
{
}

void vnReportCtrl::OnScroll(wxScrollWinEvent& event)
{
    Lock lock(m_lock);
    const bool vertical = event.GetOrientation() == wxVERTICAL;
    const int position = event.GetPosition();
    const int current = vertical ? m_scrollY : m_scrollX;
    const int step = vertical ? m_stepY : m_stepX;
    const int page = vertical ? m_pageY : m_pageX;
    const int maximum = vertical ? m_maxScrollY : m_maxScrollX;
    const wxEventType type = event.GetEventType();
    // A thumb release leaves this at 0: tracking has already moved the grid, and scroll then sets
    // the bar back to the position in whole steps.
    int d = 0;
    if (type == wxEVT_SCROLLWIN_THUMBTRACK)
    {
        // Bar positions are pixels. From 100 to 250 with steps of 20 gives 7 steps. Near the
        // start, from 40 to 15, the quotient is -1 and the correction below makes it -2, which
        // reaches 0; overshoot is cut off by scroll.
        d = step != 0 ? (position - current) / step : 1;
        // The ends are reached exactly, not one part-row short.
        if (position < step)
            d -= 1;
        else if (maximum - position < step)
            d += 1;
    }
    else if (type == wxEVT_SCROLLWIN_LINEUP)
        d = -1;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        d = 1;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        d = -page;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        d = page;
    if (vertical)
        scroll(0, d, -1, -1);
    else
        scroll(d, 0, -1, -1);
}

// Turns a row index into its place among the shown rows, from which its pixel position follows:
// with row 1 hidden, row 3 is drawn third and gets 2.
int vnReportCtrl::shownBefore(int row)
{
    Lock dataLock(m_data.m_lock);
    if (m_hiddenRows == 0)
        return row;
    int shown = 0;
    for (int i = 0; i < row && i < m_data.m_rows.getCount(); ++i)
        if (m_data.m_rows[i].shown)
            ++shown;
    return shown;
}

bool vnReportCtrl::rowVisible(int row)
{
    const int bodyHeight = m_bodyWindow->GetClientSize().y;
    // A body without height, or one lower than a row, could never hold the row entirely, so it
    // counts as visible and no scrolling is attempted.
    if (bodyHeight <= 0 || m_rowHeight == 0 || m_rowHeight > bodyHeight)
        return true;
    const int top = m_bodyWindow->m_offsetY + m_rowHeight * shownBefore(row);
    return top >= 0 && top + m_rowHeight <= bodyHeight;
}

void vnReportCtrl::makeRowVisible(int row)
{
    Lock lock(m_lock);
    if (row < 0 || row >= m_data.getRowCount() || rowVisible(row))
        return;
    const int bodyHeight = m_bodyWindow->GetClientSize().y;
    const int top = m_bodyWindow->m_offsetY + m_rowHeight * shownBefore(row);
    // As many single-row steps as bring the row inside, taken at once; scroll stops at
    // the ends as the steps would.
    int steps = 0;
    // Both divisions round up to whole rows. With rows of 20 and a body of 310, a row at 300
    // overhangs by 10 and needs 29 / 20 = 1 step; a row at -30 needs 49 / 20 = 2 steps back. This
    // relies on a vertical step being one row.
    if (top >= 0)
        steps = (top + m_rowHeight - bodyHeight + m_rowHeight - 1) / m_rowHeight;
    else
        steps = -((-top + m_rowHeight - 1) / m_rowHeight);
    const bool gui = onGuiThread();
    if (gui)
        Freeze();
    scroll(0, steps, -1, -1);
    if (gui)
        Thaw();
}

// ---- Selection ----------------------------------------------------------------------

int vnReportCtrl::nearestShown(int row, int step)
{
    Lock dataLock(m_data.m_lock);
    // The starting row itself is a candidate, so getting the same index back tells that the row is
    // shown; onChar uses it that way. A start outside the rows gives -1.
    for (int i = row; i >= 0 && i < m_data.m_rows.getCount(); i += step)
        if (m_data.m_rows[i].shown)
            return i;
    return -1;
}

int vnReportCtrl::firstShown()
{
    return nearestShown(0, 1);
}

void vnReportCtrl::sendListEvent(wxEventType type, int row, const char* component)
{
    wxListEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetIndex(row);
    // An exception from a listener is logged under the caller's name and goes no further, so the
    // selection code after this call still runs.
    try
    {
        GetEventHandler()->ProcessEvent(event);
    }
    catch (...)
    {
        logMessage(component, "Error: Exception");
    }
}

// The central path for selection changes. It replaces a hidden row, parks requests from workers,
// and then clears, extends or replaces the selection depending on the mode. Signals and events go
// out while the grid's lock is held; a listener on this thread may call back in because the lock
// is recursive, but other threads wait.
void vnReportCtrl::setActiveRow(int row, bool makeVisible, bool add, bool force)
{
    Lock lock(m_lock);
    const int count = m_data.getRowCount();
    if (!m_rowHighlight || count == 0)
        return;
    if (row >= 0 && row < count)
    {
        Lock dataLock(m_data.m_lock);
        if (!m_data.m_rows[row].shown)
        {
            // The next shown row below is preferred, then the nearest above. If every row is
            // hidden the result is -1, which is handled as a request to clear.
            int replacement = nearestShown(row + 1, 1);
            if (replacement < 0)
                replacement = nearestShown(row - 1, -1);
            row = replacement;
        }
    }
    if (!onGuiThread())
    {
        // A later request from a worker replaces an earlier one that has not been applied yet.
        m_pendingActiveRow = row;
        m_pendingAdd = add;
        m_pendingForce = force;
        recalcSize();
        return;
    }
    // A selection made directly on the GUI thread overrides one still parked.
    m_pendingActiveRow = -1000;

    // In toggle mode without multiple highlighting, -1 does not end here but goes on to the
    // single-row branch, where it is announced like any other change.
    if (row < 0 && (!m_toggleActiveRow || m_multiHighlight))
    {
        m_activeColumn = -1;
        // Clearing is silent unless forced; a forced clear reports the negative index to the
        // listeners.
        if (force)
        {
            sigRowChanging.emit(row);
            m_activeRow = -1;
            sigRowChanged.emit(row);
            sendListEvent(wxEVT_LIST_ITEM_SELECTED, row, "vnReportCtrl::setActiveRow");
        }
        m_activeRow = -1;
        m_highlightedRows.release();
        Refresh();
        return;
    }
    if (row >= count)
        row = count - 1;

    if (m_multiHighlight && add)
    {
        int found = -1;
        for (int i = 0; i < m_highlightedRows.getCount(); ++i)
            if (m_highlightedRows[i] == row)
            {
                found = i;
                break;
            }
        // Outside a range selection, adding a highlighted row again takes it off. With rows 2 and
        // 5 highlighted and 5 active, adding 5 leaves row 2, and lastHighlighted makes it the
        // active one.
        if (found >= 0 && !m_rangeSelecting)
            m_highlightedRows.removeAt(found);
        auto lastHighlighted = [this]() {
            return m_highlightedRows.isEmpty() ? -1 : m_highlightedRows[m_highlightedRows.getCount() - 1];
        };
        if (row == m_activeRow)
        {
            if (!m_rangeSelecting)
                m_activeRow = lastHighlighted();
        }
        else if (found >= 0)
            m_activeRow = m_rangeSelecting ? row : lastHighlighted();
        else
        {
            m_highlightedRows.add(row);
            m_activeRow = row;
        }
        sigRowChanging.emit(row);
        sigRowChanged.emit(row);
    }
    else if (m_multiHighlight)
    {
        // Choosing the one row already selected sends no signals unless forced, though the list
        // event further down is still sent.
        const bool same = row == m_activeRow && m_highlightedRows.getCount() == 1;
        Array<int> only;
        only.add(row);
        m_highlightedRows = only;
        if (!same || force)
        {
            m_activeRow = row;
            sigRowChanging.emit(row);
            sigRowChanged.emit(row);
        }
    }
    else
    {
        if (row == m_activeRow && !force)
            return;
        bool allow = true;
        // Listeners can veto the change, in which case nothing is altered or announced. This
        // question is asked in single-row mode only.
        sigAllowRowChange.emit(allow);
        if (!allow)
            return;
        // Listeners of this signal still see the old active row, those of the next one see the new
        // row.
        sigRowChanging.emit(row);
        m_activeRow = row;
        sigRowChanged.emit(row);
    }
    sendListEvent(wxEVT_LIST_ITEM_SELECTED, row, "vnReportCtrl::setActiveRow");
    if (makeVisible)
        makeRowVisible(row);
    Refresh();
}

void vnReportCtrl::setActiveRowID(int id, bool makeVisible, bool add, bool force)
{
    Lock lock(m_lock);
    int row = -1;
    {
        // The model's lock ends with this block, so it is not held by this method while
        // setActiveRow runs the listeners.
        Lock dataLock(m_data.m_lock);
        for (int i = 0; i < m_data.m_rows.getCount() && row < 0; ++i)
            if (m_data.m_rows[i].id == id)
                row = i;
    }
    if (row >= 0)
        setActiveRow(row, makeVisible, add, force);
}

int vnReportCtrl::getActiveRow()
{
    Lock lock(m_lock);
    return m_activeRow;
}

int vnReportCtrl::getActiveRowID()
{
    Lock lock(m_lock);
    return m_activeRow >= 0 ? getRowID(m_activeRow) : -1;
}

Array<int> vnReportCtrl::getActiveRows()
{
    Lock lock(m_lock);
    Array<int> rows;
    // The list is maintained by setActiveRow in multi-highlight mode and seeded by reset(); for a
    // single selection use getActiveRow.
    for (int row : m_highlightedRows)
        rows.add(row);
    return rows;
}

bool vnReportCtrl::isRowActive(int row)
{
    Lock lock(m_lock);
    if (row == m_activeRow)
        return true;
    for (int highlighted : m_highlightedRows)
        if (highlighted == row)
            return true;
    return false;
}

void vnReportCtrl::bookmarkRow(int row)
{
    Lock lock(m_lock);
    {
        // Released before the signal, so listeners run without this method holding the model's
        // lock.
        Lock dataLock(m_data.m_lock);
        if (row < 0 || row >= m_data.m_rows.getCount())
            return;
        m_data.m_rows[row].bookmarked = !m_data.m_rows[row].bookmarked;
    }
    sigBookmarkToggled.emit(row);
    makeRowVisible(row);
}

Array<int> vnReportCtrl::getBookmarkedRows()
{
    Lock lock(m_lock);
    Lock dataLock(m_data.m_lock);
    Array<int> rows;
    for (int i = 0; i < m_data.m_rows.getCount(); ++i)
        if (m_data.m_rows[i].bookmarked)
            rows.add(i);
    return rows;
}

void vnReportCtrl::simMouseDoubleClick(int row)
{
    Lock lock(m_lock);
    if (!m_rowHighlight || m_populating)
        return;
    {
        Lock dataLock(m_data.m_lock);
        if (row < 0 || row >= m_data.m_rows.getCount() || !m_data.m_rows[row].shown)
            return;
    }
    // In bookmark mode the click toggles the bookmark and leaves the selection alone.
    if (m_rowBookmark)
        bookmarkRow(row);
    else if (row != m_activeRow)
    {
        if (!(isRowActive(row) && !m_multiHighlight))
            setActiveRow(row, true, false, false);
    }
    else if (m_multiHighlight)
        setActiveRow(row, true, false, false);
    wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, GetId());
    event.SetEventObject(this);
    // Read after the selection step, because a veto can leave a different row active than the one
    // clicked.
    event.SetIndex(m_activeRow);
    try
    {
        m_bodyWindow->GetEventHandler()->ProcessEvent(event);
        sigRowActivated.emit(m_activeRow);
    }
    catch (...)
    {
        logMessage("vnReportCtrlScrollWindow::OnMouseDoubleClick", "Error: Exception");
    }
}

// ---- Keyboard -----------------------------------------------------------------------

void vnReportCtrl::rangeAdd(int row, bool makeVisible)
{
    // Counts on m_rangeSelecting being set by the caller; otherwise a row that is already
    // highlighted would be taken off.
    setActiveRow(row, makeVisible, true, false);
}

void vnReportCtrl::onChar(wxKeyEvent& event)
{
    Lock lock(m_lock);
    const int key = event.GetKeyCode();
    const bool shift = event.ShiftDown();
    const bool extend = m_multiHighlight && shift;
    const int count = m_data.getRowCount();
    const int active = m_activeRow;
    // Holds for the whole key press, so rows crossed again stay highlighted. It has to be cleared
    // before leaving, or later clicks could no longer take a row off.
    m_rangeSelecting = true;
    switch (key)
    {
    case WXK_END:
    case WXK_NUMPAD_END:
        scroll(0, 0, 0, m_maxScrollY);
        if (count == 0)
            break;
        // The plain case may name a hidden last row, since setActiveRow finds a shown one. The
        // range case starts after the active row, or at 0 when none is active, and scrolls only
        // for its last row.
        if (!extend)
            setActiveRow(count - 1, true, false, false);
        else if (active != count - 1)
            for (int r = active + 1; r < count; ++r)
                rangeAdd(r, r == count - 1);
        break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        scroll(0, 0, 0, 0);
        if (count == 0)
            break;
        if (!extend)
            setActiveRow(firstShown(), true, false, false);
        else if (active < 0)
            rangeAdd(0, true);
        else
            for (int r = active - 1; r >= 0; --r)
                rangeAdd(r, r == 0);
        break;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        scroll(-1, 0, -1, -1);
        break;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        scroll(1, 0, -1, -1);
        break;
    case WXK_UP:
    case WXK_NUMPAD_UP:
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
    {
        const bool up = key == WXK_UP || key == WXK_NUMPAD_UP;
        // Stays -1 when there is nowhere to go. With no active row, Down starts at the first shown
        // row and Up does nothing.
        int target = -1;
        if (active >= 0)
            target = up ? nearestShown(active - 1, -1) : nearestShown(active + 1, 1);
        else if (!up)
            target = firstShown();
        if (target < 0)
            break;
        if (extend && active >= 0 && isRowActive(target))
        {
            // Moving back onto the range shrinks it: the end row is taken off.
            m_rangeSelecting = false;
            // With rows 3, 4 and 5 highlighted and 5 active, Shift+Up targets 4. This call takes 5
            // off and makes 4 active; the call below then finds 4 already active and keeps it.
            setActiveRow(active, false, true, false);
            m_rangeSelecting = true;
        }
        setActiveRow(target, true, shift, false);
        break;
    }
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
    {
        const bool up = key == WXK_PAGEUP || key == WXK_NUMPAD_PAGEUP;
        const int step = up ? -1 : 1;
        scroll(0, step * m_pageY, -1, -1);
        if (active < 0 || count == 0)
            break;
        if (!extend)
        {
            int walked = 0;
            int r = active;
            // Counts shown rows, the active one included. With a page of 3, row 2 active and row 3
            // hidden, it passes 2, 4 and 5 and stops at 6, three shown rows further on.
            while (r >= 0 && r < count && walked < m_pageY)
            {
                if (nearestShown(r, step) == r)
                    ++walked;
                r += step;
            }
            int target = (r >= 0 && r < count) ? nearestShown(r, step) : -1;
            if (target < 0)
                target = up ? firstShown() : count - 1;
            setActiveRow(target, true, false, false);
            break;
        }
        // Hidden rows within the page lengthen the range: a page of 3 with one hidden row among
        // the next three covers four indexes.
        int hidden = 0;
        for (int i = 1; i <= m_pageY; ++i)
        {
            const int r = active + step * i;
            if (r >= 0 && r < count && nearestShown(r, step) != r)
                ++hidden;
        }
        const int total = m_pageY + hidden;
        for (int i = 1; i <= total; ++i)
        {
            const int r = active + step * i;
            if (r < 0 || r >= count)
                break;
            const bool last = i == total || r == 0 || r == count - 1;
            if (nearestShown(r, step) == r)
                rangeAdd(r, last);
        }
        break;
    }
    default:
        break;
    }
    m_rangeSelecting = false;
}

void vnReportCtrl::onKeyDown(wxKeyEvent& event)
{
    Lock lock(m_lock);
    const int key = event.GetKeyCode();
    if (key != 'A' && key != 'a')
    {
        // Skipped keys go on to become character events, which is how they reach onChar.
        event.Skip();
        return;
    }
    if (!(event.ControlDown() && m_multiHighlight))
        return;
    // Makes the loop add rows without toggling. The selection is cleared first, so three shown
    // rows end up highlighted in order with the last one active, and each addition sends its own
    // signals.
    m_rangeSelecting = true;
    setActiveRow(-1, true, false, false);
    const int count = m_data.getRowCount();
    for (int i = 0; i < count; ++i)
        setActiveRow(i, false, true, false);
    m_rangeSelecting = false;
}

// ---- Sorting ------------------------------------------------------------------------

void vnReportCtrl::sort(int column, bool ascending, bool addToSort)
{
    Lock lock(m_lock);
    if (column < 0 || column >= m_columns.getCount() || m_data.getRowCount() == 0 ||
        m_columns[column].sortType == SORT_NONE)
        return;
    // Sorting moves the rows, so the selection is remembered by id and looked up again afterwards.
    Array<int> ids;
    if (m_multiHighlight)
    {
        for (int row : m_highlightedRows)
            ids.add(getRowID(row));
    }
    else if (m_activeRow >= 0)
        ids.add(getRowID(m_activeRow));

    if (addToSort)
    {
        int found = -1;
        for (int i = 0; i < m_sortColumns.getCount(); ++i)
            if (m_sortColumns[i] == column)
                found = i;
        // A column already in the list keeps its place and just changes direction; a new one goes
        // to the end.
        if (found >= 0)
            m_sortDirections[found] = bool_ref(ascending);
        else
        {
            m_sortColumns.add(column);
            m_sortDirections.add(bool_ref(ascending));
        }
    }
    else
    {
        Array<int> columns;
        columns.add(column);
        Array<bool_ref> directions;
        directions.add(bool_ref(ascending));
        m_sortColumns = columns;
        m_sortDirections = directions;
    }
    m_data.sort(m_sortColumns, m_sortDirections);

    for (int i = 0; i < ids.getCount(); ++i)
    {
        int row = -1;
        {
            Lock dataLock(m_data.m_lock);
            for (int r = 0; r < m_data.m_rows.getCount() && row < 0; ++r)
                if (m_data.m_rows[r].id == ids[i])
                    row = r;
        }
        if (row >= 0)
            setActiveRow(row, false, i > 0, false);
    }
    m_sortColumn = column;
    m_sortAscending = ascending;
    if (onGuiThread())
        Refresh();
}

void vnReportCtrl::sort(int column, bool addToSort)
{
    Lock lock(m_lock);
    if (column < 0 || column >= m_columns.getCount() || m_data.getRowCount() == 0)
        return;
    // A column not sorted yet starts descending; repeated calls turn its direction around each
    // time.
    bool ascending = false;
    for (int i = 0; i < m_sortColumns.getCount(); ++i)
        if (m_sortColumns[i] == column)
            ascending = !m_sortDirections[i];
    sort(column, ascending, addToSort);
}

void vnReportCtrl::sort()
{
    Lock lock(m_lock);
    const bool never = m_sortColumn < 0;
    // Repeats the last sort, for example after new data. Without one, column 0 is sorted
    // ascending. With two or more sort columns the call goes through the adding path, since the
    // other path would reduce them to one.
    sort(never ? 0 : m_sortColumn, never ? true : m_sortAscending, m_sortColumns.getCount() >= 2);
}

bool vnReportCtrl::getSort(int& column, bool& ascending)
{
    Lock lock(m_lock);
    column = m_sortColumn;
    ascending = m_sortAscending;
    return ascending;
}

void vnReportCtrl::resetSort()
{
    Lock lock(m_lock);
    // Forgets the sort settings; the rows stay in their present order.
    m_sortColumn = -1;
    m_sortAscending = true;
    m_sortColumns.release();
    m_sortDirections.release();
}

// ---- Figures ------------------------------------------------------------------------

int vnReportCtrl::getRowHeight()
{
    Lock lock(m_lock);
    return m_rowHeight;
}

int vnReportCtrl::getHeaderHeight()
{
    Lock lock(m_lock);
    return m_headerHeight;
}

int vnReportCtrl::getTotalWidth()
{
    Lock lock(m_lock);
    return m_totalWidth;
}

int vnReportCtrl::getScrollX()
{
    Lock lock(m_lock);
    return m_scrollX;
}

int vnReportCtrl::getScrollY()
{
    Lock lock(m_lock);
    return m_scrollY;
}

int vnReportCtrl::getMaxScrollY()
{
    Lock lock(m_lock);
    return m_maxScrollY;
}

int vnReportCtrl::getPageY()
{
    Lock lock(m_lock);
    return m_pageY;
}

bool vnReportCtrl::isRecalcPending()
{
    Lock lock(m_lock);
    // The flag covers the time from a worker's request to the end of the layout, the pointer the
    // time until the queued task starts.
    return m_recalcPending || m_recalculator != nullptr;
}

vnReportCtrlLocker::vnReportCtrlLocker(vnReportCtrl* grid)
    : m_grid(grid)
{
    // Holds the grid's lock for the lifetime of this object, so several calls see one state. The
    // same thread can go on calling grid methods, while others, the GUI thread included, wait. The
    // grid has to outlive the locker.
    m_grid->m_lock.lock();
}

vnReportCtrlLocker::~vnReportCtrlLocker()
{
    m_grid->m_lock.unlock();
}
