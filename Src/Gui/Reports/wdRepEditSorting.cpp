/*
 * Lets the user pick the statistics a report is sorted by, their order and their directions. The
 * sort list lives in m_names and m_ascending, two parallel arrays in which index i describes one
 * entry and equals its row in the right grid. The left grid shows m_stats without the names
 * already in use. Add, remove, move and flip change the arrays and then call refresh, which
 * rebuilds both grids from them, so the grids supply only the selected row or name. After OK the
 * caller fetches the result with getSorting.
 */
#include "Gui/Reports/wdRepEditSorting.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "Core/BitmapManager.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnVideoPanel.h"
#include "Gui/Reports/ReportEditorDialogs.h"

wxBEGIN_EVENT_TABLE(wdRepEditSorting, WindowDialog)
    EVT_BUTTON(wxID_OK, wdRepEditSorting::btnOK)
    EVT_LIST_ITEM_ACTIVATED(wxID_ANY, wdRepEditSorting::lstActivate)
wxEND_EVENT_TABLE()

wdRepEditSorting::wdRepEditSorting(wxWindow* parent, const Array<wxString>& stats,
                                   const Array<StatManager::st_orderby>& orderBy)
    : WindowDialog(parent, "Edit Report Sorting", true, false, false, true, false, false)
    , m_stats(ReportEditorDialogs::copyOf(stats))
{
    auto* panel = new vnVideoPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    panel->makePrimaryPanelOf(this, false);

    m_available = new vnReportCtrl(panel, "RPT-SortAvailable");
    m_available->addColumn("Available Stats", wxString(), 150, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                           vnReportCtrl::ALIGN_LEFT, false);
    m_sort = new vnReportCtrl(panel, "RPT-SortUsing");
    m_sort->addColumn("Statistic", wxString(), 150, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, false);
    m_sort->addColumn("Sort Method", wxString(), 100, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, false);
    for (vnReportCtrl* grid : {m_available, m_sort})
    {
        grid->allowRowHighlight(true);
        grid->drawGridLines(false);
    }

    // Creates an image button and connects its click to the handler chosen by id. An id other than
    // add, remove or up falls through to btnMvDn, so a further button needs its own case here.
    auto button = [&](int id, const char* image, const char* tip) {
        auto* made = new vnImageButton(panel, id, BitmapManager::inst().getBitmap(image), false);
        made->SetToolTip(tip);
        m_slots.addSlot(made->signalClicked.connect(new Slot_1_MemFunc<wdRepEditSorting, int>(
            &made->signalClicked, this,
            id == ID_ADD      ? &wdRepEditSorting::btnAdd
            : id == ID_REMOVE ? &wdRepEditSorting::btnRem
            : id == ID_UP     ? &wdRepEditSorting::btnMvUp
                              : &wdRepEditSorting::btnMvDn)));
        return made;
    };

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_available, 2, wxEXPAND | wxALL, 3);
    auto* middle = new wxBoxSizer(wxVERTICAL);
    middle->AddStretchSpacer(1);
    middle->Add(button(ID_ADD, "Icons/add.png", "Add stat to sort list"), 0, wxALL, 3);
    middle->Add(button(ID_REMOVE, "Icons/cross.png", "Remove stat from sort list"), 0, wxALL, 3);
    middle->AddStretchSpacer(1);
    row->Add(middle, 0, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(m_sort, 1, wxEXPAND | wxALL, 3);
    auto* moves = new wxBoxSizer(wxHORIZONTAL);
    moves->Add(button(ID_UP, "Icons/arrow_up.png", "Move stat up sort list"), 0, wxALL, 3);
    moves->Add(button(ID_DOWN, "Icons/arrow_down.png", "Move stat down sort list"), 0, wxALL, 3);
    moves->AddStretchSpacer(1);
    moves->Add(new wxStaticText(panel, wxID_ANY, "Double-click to change sort method"), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, 3);
    right->Add(moves, 0, wxEXPAND);
    row->Add(right, 3, wxEXPAND);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 1, wxEXPAND | wxALL, 3);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(panel, wxID_OK, "&OK"), 0, wxALL, 3);
    buttons->Add(new wxButton(panel, wxID_CANCEL, "&Cancel"), 0, wxALL, 3);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 3);
    panel->SetSizer(sizer);
    SetSize(550, 350);
    Centre(wxBOTH);

    for (const StatManager::st_orderby& entry : orderBy)
    {
        m_names.add(entry.m_stat);
        // Only the exact text "asc" counts as ascending; any other direction, including "ASC" or
        // an empty one, is loaded as descending.
        m_ascending.add(bool_ref(entry.m_direction == "asc"));
    }
    refresh();
}

// Replaces the contents of both arrays; names[i] and ascending[i] belong together.
void wdRepEditSorting::getSorting(Array<wxString>& names, Array<bool_ref>& ascending) const
{
    names = ReportEditorDialogs::copyOf(m_names);
    ascending = ReportEditorDialogs::copyOf(m_ascending);
}

// Rebuilds both grids while they are frozen, so that the half-filled states are not painted. Each
// selection is remembered by name instead of row number, because adding, removing and moving shift
// the rows.
void wdRepEditSorting::refresh()
{
    m_available->Freeze();
    m_sort->Freeze();
    const int availableRow = m_available->getActiveRow();
    const wxString availableName = availableRow >= 0 ? m_available->getDataIndex(availableRow, 0) : wxString();
    Array<wxString> shown = ReportEditorDialogs::copyOf(m_stats);
    // Each sort entry takes out one matching statistic only: with A, B, A available and A in the
    // sort list, B and A remain. A name that m_stats lacks removes nothing here but still appears
    // in the sort grid; once removed from there it is in neither grid.
    for (const wxString& name : m_names)
        for (int i = 0; i < shown.getCount(); ++i)
            if (shown[i] == name)
            {
                shown.removeAt(i);
                break;
            }
    m_available->clear();
    int select = -1;
    for (int i = 0; i < shown.getCount(); ++i)
    {
        const int row = m_available->addRow(i);
        m_available->setDataIndex(row, 0, shown[i], shown[i]);
        // The first row with the remembered name is selected. If that statistic has just gone to
        // the sort list, no row matches and none is selected here.
        if (select < 0 && !availableName.empty() && shown[i] == availableName)
            select = row;
    }
    if (select >= 0)
        m_available->setActiveRow(select, true, false, true);

    const int sortRow = m_sort->getActiveRow();
    // Read before clear, while the grid still shows the old order. When C moves up in A, B, C, the
    // arrays already hold A, C, B but row 2 still reads C, so C is selected again at row 1 and a
    // further click moves the same statistic.
    const wxString sortName = sortRow >= 0 ? m_sort->getDataIndex(sortRow, 0) : wxString();
    m_sort->clear();
    select = -1;
    for (int i = 0; i < m_names.getCount(); ++i)
    {
        const int row = m_sort->addRow(i);
        m_sort->setDataIndex(row, 0, m_names[i], m_names[i]);
        m_sort->setDataIndex(row, 1, m_ascending[i] ? "Ascending" : "Descending");
        if (select < 0 && !sortName.empty() && m_names[i] == sortName)
            select = row;
    }
    if (select >= 0)
        m_sort->setActiveRow(select, true, false, true);
    m_available->Thaw();
    m_sort->Thaw();
    m_available->Refresh();
    m_sort->Refresh();
}

void wdRepEditSorting::btnOK(wxCommandEvent&)
{
    EndModal(wxID_OK);
}

// Appends the selected statistic to the end of the sort list as ascending. The name is read back
// from column 0, where refresh put it; with no row selected the name stays empty and the bell
// sounds.
void wdRepEditSorting::btnAdd(int)
{
    const int row = m_available->getActiveRow();
    const wxString name = row >= 0 ? m_available->getDataIndex(row, 0) : wxString();
    if (name.empty())
    {
        wxBell();
        return;
    }
    m_names.add(name);
    m_ascending.add(bool_ref(true));
    refresh();
}

void wdRepEditSorting::btnRem(int)
{
    const int row = m_sort->getActiveRow();
    if (row < 0 || row >= m_names.getCount())
    {
        wxBell();
        return;
    }
    // Both arrays must lose the same index, or every later name would take over its neighbour's
    // direction.
    m_names.removeAt(row);
    m_ascending.removeAt(row);
    refresh();
}

// Swaps the selected entry with the one `by` rows away, which the callers give as -1 or 1.
void wdRepEditSorting::move(int by)
{
    const int row = m_sort->getActiveRow();
    const int other = row + by;
    // The row needs its own test: with nothing selected it is -1, and moving down would give 0 for
    // the other index, which looks valid. Moving the first entry up gives -1 and moving the last
    // of three down gives 3; both just ring the bell.
    if (row < 0 || other < 0 || other >= m_names.getCount())
    {
        wxBell();
        return;
    }
    std::swap(m_names[row], m_names[other]);
    std::swap(m_ascending[row], m_ascending[other]);
    refresh();
}

void wdRepEditSorting::btnMvUp(int)
{
    move(-1);
}

void wdRepEditSorting::btnMvDn(int)
{
    move(1);
}

// Turns ascending into descending and back for the selected entry; reached by activating a row of
// the sort grid.
void wdRepEditSorting::flipSelected()
{
    const int row = m_sort->getActiveRow();
    if (row < 0 || row >= m_names.getCount())
    {
        wxBell();
        return;
    }
    m_ascending[row] = bool_ref(!m_ascending[row]);
    refresh();
}

void wdRepEditSorting::lstActivate(wxListEvent& event)
{
    // The event may come from a child window inside a grid, so the loop climbs the parents until
    // it meets one of the two grids. If it meets neither, the pointer ends as null and the event
    // has no effect.
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    while (window && window != m_available && window != m_sort)
        window = window->GetParent();
    // Both branches work on the grid's active row, not on the row index carried by the event.
    if (window == m_available)
        btnAdd(ID_ADD);
    else if (window == m_sort)
        flipSelected();
}
