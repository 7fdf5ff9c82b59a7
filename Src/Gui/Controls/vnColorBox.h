#pragma once

#include <functional>

#include <wx/colour.h>
#include <wx/control.h>

#include "Core/Signals.h"

class wxColourData;

// A box filled with one colour; a click or double click opens the colour dialog. The
// null colour stands for "no colour": the box then shows a black cross on white and
// opens nothing, as it does while disabled. A confirmed dialog sends a button event with
// the control's id and then emits signalColor, even for the colour it already had.
// GUI thread only.
class vnColorBox : public wxControl
{
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(vnColorBox);
    wxDECLARE_EVENT_TABLE();

public:
    vnColorBox(wxWindow* parent, int id, const wxColour& colour);
    ~vnColorBox() override;

    // Stores and repaints; sends and emits nothing.
    void setColor(const wxColour& colour);
    wxColour getColor() const { return m_colour; }

    Signal_1<const wxColour&> signalColor;

    // Puts up the colour dialog for the data (the current colour in it) and returns the
    // toolkit id it ended with, the chosen colour left in the data. The default shows the
    // system colour dialog; tests install their own. Returns the hook it replaces.
    using ColourDialogFn = std::function<int(wxWindow* parent, wxColourData& data)>;
    static ColourDialogFn setColourDialogHook(ColourDialogFn fn);

    void launchColorPicker();

private:
    vnColorBox() = default;

    void onPaint(wxPaintEvent& event);
    void onMouseLeftUp(wxMouseEvent& event);
    void onMouseDblClick(wxMouseEvent& event);

    wxColour m_colour;
};
