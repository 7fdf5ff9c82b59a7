#pragma once

#include <mutex>

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnReportCtrlData.h"

class vnReportCtrlHeaderWindow;
class vnReportCtrlScrollWindow;
class vnReportCtrlSummaryWindow;
class vnReportCtrlRecalculator;
class ReportRefresher;
class wxScrollWinEvent;

// The grid of every tabular report, list and editor table: a column header, a body with
// the rows and a one-row summary strip stacked in a panel that drives its own scroll
// bars. It owns the column list and one model (vnReportCtrlData) and handles selection,
// bookmarks, the keyboard and sorting with the selection kept.
//
// Ids and indices: row ids are the callers' values and survive sorting; row indices are
// display positions. Cell operations take ids unless their names end in Index; selection
// operations take indices unless their names end in ID.
//
// Threads: the report framework fills the grid from workers. Every operation takes the
// grid's recursive lock (m_lock), the model's lock after it, never before. Work that
// needs the GUI thread is postponed to it: a layout asked for off the GUI thread is
// posted as one executor (however many calls arrive), a scroll's bars and repaint wait
// for the header's next paint, and setActiveRow is stored until the next layout, so
// signals and list events are emitted on the GUI thread only. vnReportCtrlLocker holds
// the lock over a series of changes so that no paint shows a half-filled grid.
//
// Cell texts, titles, summary texts and the empty text may carry inline markup
// ("{CLR:990000}", "{IMG:Icons/tick.png}", "{SYM:infinite}", "{IGNORE}", ...);
// removeFmt strips it.
class vnReportCtrl : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnReportCtrl);
    wxDECLARE_EVENT_TABLE();

public:
    enum sort_type_e
    {
        SORT_TEXT = 1,
        SORT_NUMBER = 2,
        SORT_NONE = 4,
    };
    enum align_type_e
    {
        ALIGN_LEFT = 0,
        ALIGN_RIGHT = 0x200,
        ALIGN_CENTER = 0x900,
    };

    struct column_info
    {
        wxString name;
        int width = 0;
        bool autoWidth = false;
        int minWidth = 0;
        bool stretch = false;
        int stretchWidth = 0; // non-zero: the displayed width while there is spare width
        wxString tooltip;
        sort_type_e sortType = SORT_TEXT;
        align_type_e align = ALIGN_LEFT;
        align_type_e headerAlign = ALIGN_LEFT;
        int displayWidth() const { return stretchWidth != 0 ? stretchWidth : width; }
    };

    vnReportCtrl();
    vnReportCtrl(wxWindow* parent, const wxString& name, int id = wxID_ANY,
                 long style = wxVSCROLL | wxHSCROLL | wxSTATIC_BORDER | wxTAB_TRAVERSAL | wxWANTS_CHARS);
    ~vnReportCtrl() override;

    void SetFocus() override;
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

    // Columns, set up before rows are added.
    void addColumn(const wxString& name, const wxString& tooltip, int width, sort_type_e sortType,
                   align_type_e align, align_type_e headerAlign, bool stretch);
    int getColumnCount();
    void setColumnWidth(int column, int width);
    void setColumnStretch(int column, bool stretch);
    wxString getColumnName(int column);
    void setColumnName(int column, const wxString& name);
    int findHeader(const wxString& title);
    int findCol(const wxString& text, int row);
    // A copy of the column's record (an empty record for an invalid column).
    column_info getColumnInfo(int column);

    // Rows and cells.
    void setRowCount(int count);
    int addRow(int id, int position = -1);
    void removeRow(int id);
    void removeRowIndex(int row);
    void setData(int id, int column, const wxString& text, const wxString& sort = wxString(),
                 const wxString& tooltip = wxString());
    void setDataIndex(int row, int column, const wxString& text, const wxString& sort = wxString(),
                      const wxString& tooltip = wxString());
    wxString getData(int id, int column);
    wxString getSortData(int id, int column);
    wxString getDataIndex(int row, int column);
    wxString getSortDataIndex(int row, int column);
    wxString getTooltipIndex(int row, int column);
    int getRowID(int row);
    int getRowCount();
    void setRowColor(int row, const wxColour& colour);
    void setColRowBackground(int column, int rowId, const wxColour& colour);
    void setSummary(bool on);
    void setDataSummary(int column, const wxString& text);
    void showRowID(int id, bool show, bool recalc);
    bool isShownRowID(int id);
    bool isBookmarked(int row);
    void setReportData(vnReportCtrlData& data);
    void clear();
    void reset();

    // Appearance and state.
    void setEmptyText(const wxString& text);
    wxString getEmptyText();
    void setPopulating(bool populating);
    bool isPopulating();
    void allowRowHighlight(bool allow);
    bool allowRowHighlight();
    void allowMultiHighlight(bool allow);
    void allowRowBookmark(bool allow);
    bool allowCellSelect();
    void drawGridLines(bool draw);
    void toggleActiveRow(bool toggle);
    void showHeader(bool show);
    void drawAlternatingColors(bool draw);
    static void setRowHighlightColor(const wxColour& colour);
    static wxColour getRowHighlightColor();

    // Markup.
    void getTextExtent(const wxString& text, int& width, int& height);
    static wxString removeFmt(const wxString& text);

    // Layout and scrolling.
    void recalcSize();
    void scroll(int dx, int dy, int x, int y);
    void saveScroll();
    void restoreScroll();
    void makeRowVisible(int row);

    // Selection.
    void setActiveRow(int row, bool makeVisible = true, bool add = false, bool force = false);
    void setActiveRowID(int id, bool makeVisible = true, bool add = false, bool force = false);
    int getActiveRow();
    int getActiveRowID();
    Array<int> getActiveRows();
    bool isRowActive(int row);
    void bookmarkRow(int row);
    Array<int> getBookmarkedRows();
    void simMouseDoubleClick(int row);

    // Sorting.
    void sort(int column, bool ascending, bool addToSort);
    void sort(int column, bool addToSort);
    void sort();
    bool getSort(int& column, bool& ascending);
    void resetSort();

    // Layout figures for owners and tests.
    int getRowHeight();
    int getHeaderHeight();
    int getTotalWidth();
    int getScrollX();
    int getScrollY();
    int getMaxScrollY();
    int getPageY();
    bool isRecalcPending();
    vnReportCtrlScrollWindow* getBodyWindow() { return m_bodyWindow; }
    vnReportCtrlHeaderWindow* getHeaderWindow() { return m_headerWindow; }
    vnReportCtrlSummaryWindow* getSummaryWindow() { return m_summaryWindow; }

    // Key handling, also reached from the child windows.
    void onChar(wxKeyEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void OnScroll(wxScrollWinEvent& event);

    Signal_1<int> sigRowChanging;
    Signal_1<int> sigRowChanged;
    Signal_1<bool&> sigAllowRowChange;
    Signal_1<int> sigBookmarkToggled;
    Signal_3<int, const wxString&, int> sigColumnResized;
    Signal_1<wxPoint> sigMouseDown;
    Signal_1<int> sigRowActivated;
    Signal_1<int> sigActiveRowClicked;

    std::recursive_mutex m_lock;

private:
    friend class vnReportCtrlHeaderWindow;
    friend class vnReportCtrlScrollWindow;
    friend class vnReportCtrlSummaryWindow;
    friend class vnReportCtrlRecalculator;
    friend class ReportRefresher;

    void onSize(wxSizeEvent& event);
    void onMouseWheel(wxMouseEvent& event);
    void onFocus(wxFocusEvent& event);

    void measure(const wxString& text, int& width, int& height);
    void sendListEvent(wxEventType type, int row, const char* component);
    void clearSelectionState();
    bool rowVisible(int row);
    int nearestShown(int row, int step);
    int firstShown();
    void rangeAdd(int row, bool makeVisible);
    void postRefresher();
    // Shown rows above the row (its vertical position in rows).
    int shownBefore(int row);

    vnReportCtrlHeaderWindow* m_headerWindow = nullptr;
    vnReportCtrlScrollWindow* m_bodyWindow = nullptr;
    vnReportCtrlSummaryWindow* m_summaryWindow = nullptr;
    wxBoxSizer* m_sizer = nullptr;

    Array<column_info> m_columns;
    vnReportCtrlData m_data;
    int m_headerHeight = 0;
    int m_rowHeight = 0;
    int m_rowTextHeight = 0;
    int m_totalWidth = 0;
    int m_totalHeight = 0;
    int m_scrollX = 0;
    int m_scrollY = 0;
    int m_stepX = 0;
    int m_stepY = 0;
    int m_pageX = 0;
    int m_pageY = 0;
    int m_maxScrollX = 0;
    int m_maxScrollY = 0;
    int m_savedScrollX = 0;
    int m_savedScrollY = 0;

    bool m_rowHighlight = false;
    bool m_multiHighlight = false;
    bool m_cellSelect = false;
    bool m_rowBookmark = false;
    bool m_rightClickSelects = true;
    bool m_showHeader = true;
    bool m_alternatingColours = true;
    bool m_drawGridLines = true;
    bool m_toggleActiveRow = false;

    int m_activeRow = -1;
    Array<int> m_highlightedRows;
    int m_activeColumn = -1;
    int m_pendingActiveRow = -1000;
    bool m_pendingAdd = false;
    bool m_pendingForce = false;
    bool m_rangeSelecting = false;

    int m_sortColumn = -1;
    bool m_sortAscending = false;
    Array<int> m_sortColumns;
    Array<bool_ref> m_sortDirections;

    int m_hiddenRows = 0;
    wxString m_emptyText;
    bool m_populating = false;
    bool m_summaryLayoutPending = false;
    bool m_recalcPending = false;
    vnReportCtrlRecalculator* m_recalculator = nullptr;
    // The layout a paint asked for after an image raised the row height; withdrawn with
    // the grid like the recalculator, so no executor runs for a destroyed grid.
    ReportRefresher* m_refresher = nullptr;
    bool m_scrollPending = false;
    wxString m_name;
    // The grid's font as a description, so that a worker measures in a font of its own
    // (fonts share their data without atomic counts).
    wxString m_fontDescription;
};

// Holds the grid's lock for its lifetime: a worker's series of changes is never painted
// half-done.
class vnReportCtrlLocker
{
public:
    explicit vnReportCtrlLocker(vnReportCtrl* grid);
    ~vnReportCtrlLocker();
    vnReportCtrlLocker(const vnReportCtrlLocker&) = delete;
    vnReportCtrlLocker& operator=(const vnReportCtrlLocker&) = delete;

private:
    vnReportCtrl* m_grid;
};
