#pragma once

#include <wx/dc.h>
#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"

class vnGroupEditor;
class vnGroupEditorEntry;

// How an item looks in the HUD: its size on a device context (a horizontal line answers
// width -1, as wide as the group) and its painting into its cell.
wxSize vnGroupEditorActualSize(vnGroupEditorEntry& item, wxDC& dc);
void vnGroupEditorPaintActual(vnGroupEditorEntry& item, wxDC& dc, const wxRect& rect);

// The live preview of the group being edited, drawn as the HUD draws it (lines or grid,
// separators, padding, background colour and translucency) centred on a dark green
// table background. It follows the editor's group-changed signal. GUI thread only.
class vnGroupEditorDisplay : public wxPanel
{
public:
    vnGroupEditorDisplay(wxWindow* parent, wxWindowID id, vnGroupEditor* editor, const wxString& name = "GroupDisplay");
    ~vnGroupEditorDisplay() override;

    // The layout on the device context: the group rectangle, the item sizes and spans in
    // reading order and, for a grid, the column widths.
    void calculateSizes(wxDC& dc, wxRect& groupRect, Array<wxSize>& sizes, Array<int>& columnWidths,
                        Array<int>& spans);
    void groupChanged();
    // Draws the preview into the device context (the paint handler and tests use it).
    void paintAll(wxDC& dc, const wxSize& size);

    wxSize lastSize;

private:
    void winPaint(wxPaintEvent& event);

    vnGroupEditor* m_editor;
    SlotContainer m_slots;
    wxBitmap m_tile;
};
