#include "Gui/Controls/vnListItems.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "Gui/Controls/vnReportCtrl.h"

wxIMPLEMENT_DYNAMIC_CLASS(vnListItems, wxPanel);

wxBEGIN_EVENT_TABLE(vnListItems, wxPanel)
    EVT_BUTTON(vnListItems::ID_ADD, vnListItems::btnAdd)
    EVT_BUTTON(vnListItems::ID_EDIT, vnListItems::btnEdit)
    EVT_BUTTON(vnListItems::ID_DELETE, vnListItems::btnDelete)
wxEND_EVENT_TABLE()

namespace
{
using RowSlot = Slot_1_MemFunc<vnListItems, int>;

Array<wxString> copyCells(const Array<wxString>& cells)
{
    Array<wxString> copy;
    for (const wxString& cell : cells)
        copy.add(cell);
    return copy;
}
}

vnListItems::vnListItems() = default;

vnListItems::vnListItems(wxWindow* parent, wxWindowID id, int flags, const wxString& title)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "vnListItems")
    , m_flags(flags)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (!title.empty())
    {
        m_title = new wxStaticText(this, wxID_ANY, title);
        sizer->Add(m_title, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 3);
    }
    m_report = new vnReportCtrl(this, "{RPT-ListItems}", wxID_ANY);
    m_report->allowRowHighlight(true);
    m_report->drawGridLines(false);
    m_slots.addSlot(
        m_report->sigRowActivated.connect(new RowSlot(&m_report->sigRowActivated, this, &vnListItems::rowActivated)));
    sizer->Add(m_report, 1, wxEXPAND | wxALL, 3);

    m_add = new wxButton(this, ID_ADD, "&Add");
    m_edit = new wxButton(this, ID_EDIT, "&Edit");
    m_delete = new wxButton(this, ID_DELETE, "&Delete");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_add, 0, wxALL, 3);
    buttons->Add(m_edit, 0, wxALL, 3);
    buttons->Add(m_delete, 0, wxALL, 3);
    sizer->Add(buttons, 0, wxALIGN_RIGHT);
    SetSizer(sizer);
}

vnListItems::~vnListItems()
{
    // The grid goes with the children, after this body: its signal must not call back.
    m_slots.disconnectAll();
    m_items.release();
}

void vnListItems::setColumns(const Array<wxString>& titles, const Array<int>& widths)
{
    m_items.release();
    m_report->clear();
    m_report->reset();
    m_columnCount = titles.getCount();
    for (int i = 0; i < titles.getCount(); ++i)
    {
        const int width = i < widths.getCount() ? widths[i] : 75;
        // No sorting: the rows stay in the list's order, which its owner relies on.
        m_report->addColumn(titles[i], wxString(), width, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                            vnReportCtrl::ALIGN_LEFT, false);
    }
    updateReport(kNoActiveRow, true);
}

void vnListItems::setItem(int row, const Array<wxString>& cells, bool refresh)
{
    if (row < 0 || row >= m_items.getCount())
        m_items.add(copyCells(cells));
    else
        m_items[row] = copyCells(cells);
    updateReport(kKeepActiveRow, refresh);
}

Array<wxString> vnListItems::getItem(int row) const
{
    if (row < 0 || row >= m_items.getCount())
        return Array<wxString>();
    return copyCells(m_items[row]);
}

int vnListItems::getItemCount() const
{
    return m_items.getCount();
}

void vnListItems::removeItem(int row)
{
    if (row < 0 || row >= m_items.getCount())
        return;
    m_items.removeAt(row);
    updateReport(kNoActiveRow, true);
}

void vnListItems::btnAdd(wxCommandEvent&)
{
    editRow(m_items.getCount(), true);
}

void vnListItems::btnEdit(wxCommandEvent&)
{
    const int row = m_report->getActiveRowID();
    if (row < 0 || row >= m_items.getCount())
    {
        wxBell();
        return;
    }
    editRow(row, false);
}

void vnListItems::btnDelete(wxCommandEvent&)
{
    const int row = m_report->getActiveRowID();
    if (row < 0 || row >= m_items.getCount())
        return;
    m_items.removeAt(row);
    updateReport(kNoActiveRow, true);
}

void vnListItems::rowActivated(int row)
{
    const int id = m_report->getRowID(row);
    if (id >= 0 && id < m_items.getCount())
        editRow(id, false);
}

void vnListItems::editRow(int row, bool adding)
{
    Array<wxString> cells;
    if (adding)
    {
        for (int i = 0; i < m_columnCount; ++i)
            cells.add(wxString());
    }
    else
        cells = copyCells(m_items[row]);
    bool changed = false;
    sigEditItem.emit(this, row, cells, changed);
    if (!changed)
        return;
    if (adding || row >= m_items.getCount())
    {
        m_items.add(copyCells(cells));
        updateReport(m_items.getCount() - 1, true);
    }
    else
    {
        m_items[row] = copyCells(cells);
        updateReport(row, true);
    }
}

void vnListItems::updateReport(int active, bool refresh)
{
    if (active == kKeepActiveRow)
        active = m_report->getActiveRowID();
    m_report->Freeze();
    m_report->clear();
    for (int i = 0; i < m_items.getCount(); ++i)
    {
        m_report->addRow(i);
        const Array<wxString>& cells = m_items[i];
        for (int column = 0; column < m_columnCount && column < cells.getCount(); ++column)
            m_report->setData(i, column, cells[column]);
    }
    if (active >= 0 && active < m_items.getCount())
        m_report->setActiveRowID(active, true, false, false);
    if (refresh)
    {
        m_report->recalcSize();
        m_report->Refresh();
    }
    m_report->Thaw();
}
