#include "Gui/Controls/vnListItems.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "Core/BitmapManager.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnReportCtrl.h"

wxIMPLEMENT_DYNAMIC_CLASS(vnListItems, wxPanel);

wxBEGIN_EVENT_TABLE(vnListItems, wxPanel)
    EVT_BUTTON(vnListItems::ID_ADD, vnListItems::btnAdd)
    EVT_BUTTON(vnListItems::ID_EDIT, vnListItems::btnEdit)
    EVT_BUTTON(vnListItems::ID_DELETE, vnListItems::btnDelete)
    EVT_BUTTON(vnListItems::ID_UP, vnListItems::btnUp)
    EVT_BUTTON(vnListItems::ID_DOWN, vnListItems::btnDown)
    EVT_BUTTON(vnListItems::ID_EXTRA, vnListItems::btnExtra)
    EVT_LIST_ITEM_ACTIVATED(wxID_ANY, vnListItems::listActivated)
wxEND_EVENT_TABLE()

namespace
{
class FreezeGuard
{
public:
    explicit FreezeGuard(wxWindow* window)
        : m_window(window)
    {
        m_window->Freeze();
    }
    ~FreezeGuard() { m_window->Thaw(); }

private:
    wxWindow* m_window;
};
}

vnListItems::vnListItems() = default;

vnListItems::vnListItems(wxWindow* parent, wxWindowID id, unsigned flags, const wxString& extraCaption)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    init(flags, extraCaption);
}

vnListItems::~vnListItems() = default;

void vnListItems::init(unsigned flags, const wxString& extraCaption)
{
    m_report = new vnReportCtrl(this, wxString(), wxID_ANY,
                                wxVSCROLL | wxHSCROLL | wxSTATIC_BORDER | wxTAB_TRAVERSAL | wxWANTS_CHARS);
    m_report->allowRowHighlight(true);
    m_report->drawGridLines(false);

    m_add = new wxButton(this, ID_ADD, "&Add", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_edit = new wxButton(this, ID_EDIT, "&Edit", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_delete = new wxButton(this, ID_DELETE, "&Delete", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    if (flags & FLAG_EXTRA)
        m_extra = new wxButton(this, ID_EXTRA, extraCaption, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    wxBoxSizer* arrows = nullptr;
    if (flags & FLAG_ARROWS)
    {
        BitmapManager& bitmaps = BitmapManager::inst();
        m_up = new vnImageButton(this, ID_UP, bitmaps.getBitmap("Icons/arrow_up.png"), false);
        m_up->setImageDisabled(bitmaps.getBitmap("Icons/arrow_up_dis.png"));
        m_down = new vnImageButton(this, ID_DOWN, bitmaps.getBitmap("Icons/arrow_down.png"), false);
        m_down->setImageDisabled(bitmaps.getBitmap("Icons/arrow_down_dis.png"));
        arrows = new wxBoxSizer(wxHORIZONTAL);
        arrows->Add(m_up, 0, wxEXPAND | wxALL, 1);
        arrows->AddStretchSpacer(1);
        arrows->Add(m_down, 0, wxEXPAND | wxALL, 1);
    }

    wxBoxSizer* outer = nullptr;
    if (!(flags & FLAG_BUTTONS_BELOW))
    {
        outer = new wxBoxSizer(wxHORIZONTAL);
        outer->Add(m_report, 1, wxEXPAND | wxALL, 3);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(m_add, 0, wxEXPAND | wxALL, 3);
        column->Add(m_edit, 0, wxEXPAND | wxALL, 3);
        column->Add(m_delete, 0, wxEXPAND | wxALL, 3);
        if (m_extra)
            column->Add(m_extra, 0, wxEXPAND | wxALL, 3);
        if (arrows)
        {
            column->AddStretchSpacer(1);
            column->Add(arrows, 0, wxEXPAND | wxALL, 2);
        }
        outer->Add(column, 0, wxEXPAND, 0);
    }
    else
    {
        outer = new wxBoxSizer(wxVERTICAL);
        outer->Add(m_report, 1, wxEXPAND | wxALL, 3);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(m_add, 1, wxEXPAND | wxALL, 2);
        row->Add(m_edit, 1, wxEXPAND | wxALL, 2);
        row->Add(m_delete, 1, wxEXPAND | wxALL, 2);
        if (m_extra)
            row->Add(m_extra, 0, wxEXPAND | wxALL, 3);
        if (arrows)
        {
            row->AddStretchSpacer(1);
            row->Add(arrows, 0, wxEXPAND | wxALL, 1);
        }
        outer->Add(row, 0, wxEXPAND, 0);
    }
    SetSizer(outer);
    outer->Fit(this);
}

void vnListItems::setColumns(Array<wxString> names, Array<int> widths)
{
    for (int i = 0; i < names.getCount(); ++i)
    {
        const int width = i < widths.getCount() ? widths[i] : -1;
        m_report->addColumn(names[i], wxString(), width, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                            vnReportCtrl::ALIGN_CENTER, false);
        if (width % 10 == 1)
            m_report->setColumnStretch(m_report->getColumnCount() - 1, true);
    }
}

void vnListItems::enableRowButtons(bool enable)
{
    m_edit->Enable(enable);
    m_delete->Enable(enable);
}

void vnListItems::setItem(int row, Array<wxString> item, bool notify)
{
    if (row == -1)
    {
        row = m_report->getRowCount();
        m_report->addRow(row);
        enableRowButtons(true);
    }
    if (row < 0 || row >= m_report->getRowCount())
        return;
    const int columns = std::min(item.getCount(), m_report->getColumnCount());
    for (int column = 0; column < columns; ++column)
        m_report->setDataIndex(row, column, item[column], item[column], wxString());
    m_report->setActiveRow(row, true, false, false);
    if (notify)
        sigChanged.emit(this, row);
    m_report->recalcSize();
    m_report->Refresh();
}

Array<wxString> vnListItems::getItem(int row)
{
    Array<wxString> item;
    const bool inside = row >= 0 && row < m_report->getRowCount();
    for (int column = 0; column < m_report->getColumnCount(); ++column)
        item.add(inside ? m_report->getSortDataIndex(row, column) : wxString());
    return item;
}

int vnListItems::getItemCount()
{
    return m_report->getRowCount();
}

void vnListItems::clear()
{
    m_report->clear();
    m_report->setActiveRow(-1, false, false, false);
    enableRowButtons(false);
}

void vnListItems::enable(bool enable)
{
    m_add->Enable(enable);
    enableRowButtons(enable && m_report->getRowCount() > 0);
}

void vnListItems::btnAdd(wxCommandEvent&)
{
    Array<wxString> item;
    for (int column = 0; column < m_report->getColumnCount(); ++column)
        item.add(wxString());
    bool accepted = false;
    sigEdit.emit(this, m_report->getRowCount(), item, accepted);
    if (!accepted)
        return;
    FreezeGuard frozen(m_report);
    const int row = m_report->getRowCount();
    m_report->addRow(row);
    enableRowButtons(true);
    setItem(row, item, true);
}

void vnListItems::btnEdit(wxCommandEvent&)
{
    const int row = m_report->getActiveRow();
    if (row < 0)
    {
        wxBell();
        return;
    }
    Array<wxString> item = getItem(row);
    bool accepted = false;
    sigEdit.emit(this, row, item, accepted);
    if (accepted)
        setItem(row, item, true);
}

void vnListItems::listActivated(wxListEvent& event)
{
    if (event.GetEventObject() != m_report && event.GetId() != m_report->GetId())
    {
        event.Skip();
        return;
    }
    wxCommandEvent edit(wxEVT_BUTTON, ID_EDIT);
    btnEdit(edit);
}

void vnListItems::btnDelete(wxCommandEvent&)
{
    const int row = m_report->getActiveRow();
    if (row < 0)
        return;
    FreezeGuard frozen(m_report);
    Array<Array<wxString>> rest;
    for (int i = 0; i < m_report->getRowCount(); ++i)
    {
        if (i != row)
            rest.add(getItem(i));
    }
    m_report->clear();
    for (const Array<wxString>& item : rest)
        setItem(-1, item, false);
    m_report->setActiveRow(row, true, false, false);
    if (rest.isEmpty())
        m_report->setActiveRow(-1, false, false, false);
    enableRowButtons(!rest.isEmpty());
    sigDelete.emit(this, row);
}

void vnListItems::swapWith(int neighbour)
{
    const int row = m_report->getActiveRow();
    FreezeGuard frozen(m_report);
    const Array<wxString> mine = getItem(row);
    const Array<wxString> theirs = getItem(neighbour);
    setItem(row, theirs, true);
    setItem(neighbour, mine, true);
    m_report->setActiveRow(neighbour, true, false, false);
}

void vnListItems::btnUp(wxCommandEvent&)
{
    const int row = m_report->getActiveRow();
    if (row > 0)
        swapWith(row - 1);
}

void vnListItems::btnDown(wxCommandEvent&)
{
    const int row = m_report->getActiveRow();
    if (row >= 0 && row < m_report->getRowCount() - 1)
        swapWith(row + 1);
}

void vnListItems::btnExtra(wxCommandEvent&)
{
    const int row = m_report->getActiveRow();
    Array<wxString> item = getItem(row);
    bool accepted = false;
    sigExtra.emit(this, row, item, accepted);
    if (accepted)
        setItem(row, item, true);
}
