#pragma once

#include <mutex>

#include <wx/colour.h>
#include <wx/string.h>

#include "Core/Array.h"

// A sort direction as the sort lists carry it: non-zero means ascending.
struct bool_ref
{
    bool value = false;
    bool_ref() = default;
    bool_ref(bool v)
        : value(v)
    {
    }
    operator bool() const { return value; }
};

// The content of one report grid: rows in display order, each with a display text, a
// sort text and a tooltip per column, per-row flags and colours, per-cell backgrounds
// and an optional summary row. A worker thread builds a complete model (the report
// framework fills one while a query's rows arrive) and the grid takes it over in one
// assignment on the GUI thread.
//
// Ids and indices: a row index is a display position (0 is the top row); a row id is the
// caller's value, kept through sorting. Operations by id act on the first row with that
// id. Cell backgrounds are keyed by row id, so they follow their row through sorting.
//
// Sharing: a copy (or an assignment) makes a new row list whose rows share their text
// lists with the source (Array copies share their storage), so a cell change made
// through either model is seen by both. The grid never writes into a model it was given.
//
// Sorting chooses per sort column between numeric and case-insensitive text comparison
// from the sort texts themselves: one text that is no plain number makes the whole
// column compare as text. Numbers are parsed once per sort into the rows' sort keys.
//
// Threads: every public operation holds m_lock (recursive) for its whole duration, so a
// model may be filled on one thread and read on another. The grid takes its own lock
// before a model's lock, never the other way round.
class vnReportCtrlData
{
public:
    struct sort_key
    {
        int column = 0;
        double value = 0;
        bool numeric = false;
        bool ascending = true;
    };

    struct row_info
    {
        int id = 0;
        wxStringArray texts;     // display texts; may carry cell markup
        wxStringArray sortTexts; // plain
        wxStringArray tooltips;  // plain
        Array<sort_key> sortKeys; // rebuilt by every sort, meaningless between sorts
        bool bookmarked = false;
        bool shown = true;
        wxColour rowColour; // invalid: the row has no colour of its own
    };

    struct cell_background
    {
        int column = 0;
        int rowId = 0;
        wxColour colour;
    };

    explicit vnReportCtrlData(int columnCount = 0);
    vnReportCtrlData(const vnReportCtrlData& other);
    // Locks the other model first, then this one.
    vnReportCtrlData& operator=(const vnReportCtrlData& other);

    // keep false: count fresh rows with ids 0 .. count - 1. keep true: the first rows keep
    // their content, surplus rows go from the end, missing ones are appended with an id
    // equal to their index. New rows read as empty cells; their cells are made by the
    // first write to them.
    void setRowCount(int count, bool keep);
    // A row with the id and `columns` empty cells, appended (position -1) or inserted
    // before the row at the position. Returns the new row's index.
    int addRow(int id, int columns, int position);
    void delRow(int index);

    // An empty sort text stores the display text (markup included) as sort text.
    void setData(int id, int column, const wxString& text, const wxString& sort, const wxString& tooltip);
    // As setData by index; a tooltip of exactly "." leaves the cell's tooltip as it is.
    void setDataIndex(int row, int column, const wxString& text, const wxString& sort, const wxString& tooltip);
    // The same, taking the texts over (swapped in; the toolkit's strings cannot move): a
    // worker that fills many cells hands each text once instead of copying it.
    void setDataIndex(int row, int column, wxString&& text, wxString&& sort, wxString&& tooltip);
    wxString getData(int row, int column);
    wxString getSortData(int row, int column);
    wxString getTooltip(int row, int column);

    void setRowColor(int row, const wxColour& colour);
    void setColRowBackground(int column, int rowId, const wxColour& colour);

    // Switching the summary on makes its texts the first time; switching it off keeps them.
    void setSummary(bool on);
    void setDataSummary(int column, const wxString& text);
    wxString getDataSummary(int column);
    bool hasSummary();

    // Sorts by the columns, most significant first, each in its own direction. Not stable.
    void sort(const Array<int>& columns, const Array<bool_ref>& directions);
    // The row comparator of the sort (from sort position 0), for untyped row pointers.
    static int compare(const void* first, const void* second);
    // Compares from sort position firstKey on: negative, 0 or positive.
    static int compare(const row_info* first, const row_info* second, int firstKey);

    // Whether a sort text keeps its column numeric (the classification of the sort).
    static bool isNumericSortText(const wxString& text);
    static bool isNumericSortChars(const wxStringCharType* chars, size_t length);

    int getRowCount();
    int getColumnCount();

    std::recursive_mutex m_lock;
    int m_columnCount = 0;
    Array<row_info> m_rows;
    Array<cell_background> m_cellBackgrounds;
    bool m_hasSummary = false;
    wxStringArray m_summary;

private:
    row_info makeRow(int id, int columns) const;
    // Makes the row's cells when it has none yet; whether the column is one of them.
    bool cellsOf(row_info& row, int column) const;
};
