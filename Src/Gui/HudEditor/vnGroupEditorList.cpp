/*
 * Mirrors the editor's items in a two-column grid and turns row selection back into item
 * selection. No row remembers its item: column 0 carries the position in the model's allItems(),
 * and each lookup goes from row to position to item. Data flows from the editor through
 * groupChanged into the grid, and from the grid through rowChanged into itemSelected, while m_busy
 * keeps the two directions from feeding each other. load has to bind an editor before any position
 * is looked up.
 */
#include "Gui/HudEditor/vnGroupEditorList.h"

#include <wx/sizer.h>

#include "Core/StringFunctions.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/HudEditor/vnGroupEditor.h"

vnGroupEditorList::vnGroupEditorList(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id)
{
    grid = new vnReportCtrl(this, "RPT-HUDED-StatItems");
    // The positions sort as numbers, so that the first column gives the group's order
    // back also beyond ten items.
    grid->addColumn(" ", "Click to Sort by Order in Group", 15, vnReportCtrl::SORT_NUMBER, vnReportCtrl::ALIGN_LEFT,
                    vnReportCtrl::ALIGN_CENTER, false);
    grid->addColumn("Group Items", "Group Items", 180, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                    vnReportCtrl::ALIGN_LEFT, false);
    grid->setColumnStretch(1, true);
    grid->allowRowHighlight(true);
    grid->allowMultiHighlight(true);
    grid->drawGridLines(false);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND | wxALL, 3);
    SetSizer(sizer);
}

vnGroupEditorList::~vnGroupEditorList()
{
    m_slots.disconnectAll();
    // The editor no longer reaches a list that has gone.
    if (m_editor && m_editor->list == this)
        m_editor->list = nullptr;
}

void vnGroupEditorList::load(vnGroupEditor* editor)
{
    // A second load must first drop the old connections; otherwise each signal would reach its
    // slot twice, and a previous editor could still call in.
    m_slots.disconnectAll();
    m_editor = editor;
    if (editor)
        m_slots.addSlot(editor->sigChanged.connect(
            new Slot_0_MemFunc<vnGroupEditorList>(&editor->sigChanged, this, &vnGroupEditorList::groupChanged)));
    m_slots.addSlot(grid->sigRowChanged.connect(
        new Slot_1_MemFunc<vnGroupEditorList, int>(&grid->sigRowChanged, this, &vnGroupEditorList::rowChanged)));
    groupChanged();
}

void vnGroupEditorList::groupChanged()
{
    if (!m_editor)
        return;
    // A call that arrives while rowChanged holds m_busy must leave it set on return, so the old
    // value is restored instead of false.
    const bool wasBusy = m_busy;
    m_busy = true;
    std::vector<vnGroupEditorEntryRef> items = m_editor->model.allItems();
    const int count = static_cast<int>(items.size());
    const bool resized = grid->getRowCount() != count;
    if (resized)
    {
        grid->clear();
        grid->setRowCount(count);
    }
    grid->setActiveRow(-1, false);
    for (int p = 0; p < count; ++p)
    {
        // The cell shows a blank and carries the position as its separate sort value, which
        // positionOfRow reads back whatever order the rows are sorted in.
        grid->setData(p, 0, " ", wxString::Format("%d", p));
        grid->setData(p, 1, items[static_cast<size_t>(p)]->getLabel(), wxString());
    }
    for (int p = 0; p < count; ++p)
        if (items[static_cast<size_t>(p)]->selected)
            grid->setActiveRowID(p, false, true);
    if (resized)
        grid->sort();
    grid->Refresh();
    m_busy = wasBusy;
}

int vnGroupEditorList::positionOfRow(int row) const
{
    return wxGetAsInt(grid->getSortDataIndex(row, 0), 10, 0);
}

vnGroupEditorEntry* vnGroupEditorList::itemAtPosition(int position) const
{
    // The list is fetched anew on each call, and the range check covers a row whose position the
    // model no longer has. The returned pointer does not own the item.
    std::vector<vnGroupEditorEntryRef> items = m_editor->model.allItems();
    if (position < 0 || position >= static_cast<int>(items.size()))
        return nullptr;
    return items[static_cast<size_t>(position)].get();
}

void vnGroupEditorList::rowChanged(int row)
{
    if (m_busy || !m_editor)
        return;
    Array<int> active = grid->getActiveRows();
    if (row >= 0 && grid->isRowActive(row))
    {
        // A newly activated row passes on just its own item. With one row already active,
        // activating another makes the count 2, so the item joins the selection instead of
        // replacing it.
        vnGroupEditorEntry* item = itemAtPosition(positionOfRow(row));
        if (item)
            m_editor->itemSelected(item, true, active.getCount() >= 2);
        return;
    }
    m_busy = true;
    // All items are resolved before the first itemSelected call, so nothing that call changes can
    // shift the positions still to be read.
    std::vector<vnGroupEditorEntry*> chosen;
    for (int each : active)
        if (vnGroupEditorEntry* item = itemAtPosition(positionOfRow(each)))
            chosen.push_back(item);
    // The first item is passed as a single selection and the others as additions: three chosen
    // rows give multi as false, true, true.
    for (size_t i = 0; i < chosen.size(); ++i)
        m_editor->itemSelected(chosen[i], true, i > 0);
    m_busy = false;
    if (!chosen.empty())
        groupChanged();
}
