#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"

class vnImageButton;
class vnReportCtrl;
class wxButton;
class wxListEvent;

// A short table of items in a report grid, one item a row and one text a column, with
// "&Add", "&Edit" and "&Delete", optional arrows that move the active row and an optional
// extra button. The list never edits an item itself: Add, Edit (or activating a row) and
// the extra button ask the owner through sigEdit / sigExtra, and the item is written only
// when a slot sets the flag. Changes are reported through sigChanged (each written row)
// and sigDelete. GUI thread only.
class vnListItems : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnListItems);
    wxDECLARE_EVENT_TABLE();

public:
    // Construction flags.
    enum : unsigned
    {
        FLAG_ARROWS = 0x1,
        FLAG_BUTTONS_BELOW = 0x10,
        FLAG_EXTRA = 0x100,
    };
    static constexpr int ID_ADD = 10930;
    static constexpr int ID_EDIT = 10931;
    static constexpr int ID_DELETE = 10932;
    static constexpr int ID_UP = 10933;
    static constexpr int ID_DOWN = 10934;
    static constexpr int ID_EXTRA = 10935;

    vnListItems();
    vnListItems(wxWindow* parent, wxWindowID id, unsigned flags, const wxString& extraCaption);
    ~vnListItems() override;

    // One column per name, of the width at the same position; a width whose last digit is
    // 1 (41, 201) stretches over the free width.
    void setColumns(Array<wxString> names, Array<int> widths);
    // Writes the item into the row (-1: a new last row); a row outside the grid changes
    // nothing. With notify, sigChanged is emitted with the row.
    void setItem(int row, Array<wxString> item, bool notify);
    // The row's texts; empty texts for a row outside the grid.
    Array<wxString> getItem(int row);
    int getItemCount();
    // Removes every row; emits nothing.
    void clear();
    // Add as asked; Edit and Delete only when asked and rows exist.
    void enable(bool enable);
    vnReportCtrl* getReport() const { return m_report; }

    // (list, row written)
    Signal_2<vnListItems*, int> sigChanged;
    // (list, row, item to fill in, accepted)
    Signal_4<vnListItems*, int, Array<wxString>&, bool&> sigEdit;
    // (list, index of the removed row)
    Signal_2<vnListItems*, int> sigDelete;
    // (list, active row or -1, item, accepted)
    Signal_4<vnListItems*, int, Array<wxString>&, bool&> sigExtra;

    void btnAdd(wxCommandEvent& event);
    void btnEdit(wxCommandEvent& event);
    void btnDelete(wxCommandEvent& event);
    void btnUp(wxCommandEvent& event);
    void btnDown(wxCommandEvent& event);
    void btnExtra(wxCommandEvent& event);
    void listActivated(wxListEvent& event);

private:
    void init(unsigned flags, const wxString& extraCaption);
    void swapWith(int neighbour);
    void enableRowButtons(bool enable);

    vnReportCtrl* m_report = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_edit = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_extra = nullptr;
    vnImageButton* m_up = nullptr;
    vnImageButton* m_down = nullptr;
};
