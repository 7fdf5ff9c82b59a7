#pragma once

#include <wx/panel.h>

#include "Core/Signals.h"

class vnGroupEditor;
class vnReportCtrl;
class vnGroupEditorEntry;

// The items of the group being edited, one row an item in the group's order, beside the
// editor. Selecting rows selects the items in the editor; every change in the editor,
// its own selection included, is shown here. GUI thread only.
class vnGroupEditorList : public wxPanel
{
public:
    vnGroupEditorList(wxWindow* parent, wxWindowID id);
    ~vnGroupEditorList() override;

    // Binds the list to the editor and fills it.
    void load(vnGroupEditor* editor);
    // Rewrites the rows; the row count changes (and the rows are sorted again) only when
    // the number of items did.
    void groupChanged();
    // Slot of the grid's active-row signal.
    void rowChanged(int row);

    vnReportCtrl* grid = nullptr;

private:
    vnGroupEditorEntry* itemAtPosition(int position) const;
    int positionOfRow(int row) const;

    vnGroupEditor* m_editor = nullptr;
    SlotContainer m_slots;
    bool m_busy = false;
};
