#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"

class vnReportCtrl;
class wxButton;
class wxStaticText;

// An editable list of rows of text cells: a report grid with the buttons "&Add", "&Edit"
// and "&Delete" below it. The list keeps the rows itself, in the order they were added;
// the grid shows them in that order and is not sorted by its header.
//
// The list does not edit rows itself. "&Add", "&Edit" (for the active row) and a
// double-click on a row emit sigEditItem with the row index (the row count for Add) and
// the row's cells (one empty text per column for Add); a slot that edits the row puts
// the new cells into the array and sets the flag, and the list then stores them as that
// row, appended for Add. Without a slot that sets the flag nothing changes. "&Edit"
// without an active row only beeps; "&Delete" removes the active row without asking.
//
// The flags choose extra buttons; 0 (the only value defined so far) gives none. GUI
// thread only.
class vnListItems : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnListItems);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_ADD = 10930;
    static constexpr int ID_EDIT = 10931;
    static constexpr int ID_DELETE = 10932;

    vnListItems();
    // A non-empty title is shown above the grid.
    vnListItems(wxWindow* parent, wxWindowID id, int flags, const wxString& title);
    ~vnListItems() override;

    // Replaces the columns (and drops the rows): one title and width in pixels each.
    void setColumns(const Array<wxString>& titles, const Array<int>& widths);
    // Replaces the row at the index with a copy of the cells, or appends them for -1 (or
    // any index past the end). With `refresh` the grid is repainted at once; without it
    // the grid shows the change at its next layout (for filling many rows).
    void setItem(int row, const Array<wxString>& cells, bool refresh = true);
    // A copy of the row's cells; empty for an index outside the rows.
    Array<wxString> getItem(int row) const;
    int getItemCount() const;
    void removeItem(int row);
    vnReportCtrl* getReport() const { return m_report; }

    // (list, row, cells, changed): see the class comment.
    Signal_4<vnListItems*, int, Array<wxString>&, bool&> sigEditItem;

    void btnAdd(wxCommandEvent& event);
    void btnEdit(wxCommandEvent& event);
    void btnDelete(wxCommandEvent& event);

private:
    void rowActivated(int row);
    // Asks the slots to edit the row; stores the answer when one set the flag.
    void editRow(int row, bool adding);
    static constexpr int kKeepActiveRow = -1;
    static constexpr int kNoActiveRow = -2;
    // Rebuilds the grid from the rows; `active` is the row to make active, or one of the
    // two values above (the active row stays where it still exists, or none is active).
    void updateReport(int active, bool refresh);

    vnReportCtrl* m_report = nullptr;
    wxStaticText* m_title = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_edit = nullptr;
    wxButton* m_delete = nullptr;
    int m_flags = 0;
    int m_columnCount = 0;
    Array<Array<wxString>> m_items;
    SlotContainer m_slots;
};
