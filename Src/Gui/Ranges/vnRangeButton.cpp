/*
 * Shows a hand range on a button and lets the user edit it in a modal dialog. The constructor
 * derives tooltip, label and colour from the given record, and a click passes that record and the
 * current options to the dialog. After OK the button takes its look from the dialog's answer, then
 * stores the new record, then emits changeSignal.
 */
#include "Gui/Ranges/vnRangeButton.h"

#include <wx/display.h>

#include "Gui/Ranges/wdHandRangeSelect.h"
#include "HandHistory/Evaluation/Hand.h"

wxBEGIN_EVENT_TABLE(vnRangeButton, wxButton)
    EVT_BUTTON(wxID_ANY, vnRangeButton::btnPress)
wxEND_EVENT_TABLE()

vnRangeButton::vnRangeButton(wxWindow* parent, int id, const HandRangeSelection& selection_, int minSelected_,
                             bool readOnly_)
    : wxButton(parent, id, wxString())
    , selection(selection_)
    , minSelected(minSelected_)
    , readOnly(readOnly_)
{
    setCosmetics(selection);
}

void vnRangeButton::setOptions(bool lockMethod_, bool showExclude_, bool showGroupSelect_)
{
    lockMethod = lockMethod_;
    showExclude = showExclude_;
    showGroupSelect = showGroupSelect_;
}

void vnRangeButton::setCosmetics(const HandRangeSelection& from)
{
    // A record without a model falls back to the empty model, so the tooltip call below has an
    // object to work on.
    const RangeModelPtr model = from.model ? from.model : RangeModelManager::emptyModel();
    SetToolTip(Hand::abbreviate(model->getStrDescs(from.pct, from.pctExclude)));
    SetLabel(wxString::Format("%.2f%%", from.pct));
    const RangeModelPtr own = selection.model ? selection.model : RangeModelManager::emptyModel();
    if (own->getColour().IsOk())
        SetForegroundColour(own->getColour());
}

wxPoint vnRangeButton::placeDialog(const wxRect& area, const wxPoint& button, const wxSize& buttonSize,
                                   const wxSize& dialogSize)
{
    int y = button.y + buttonSize.GetHeight();
    // With an area 1040 high from top 0, a button at y 700 of height 25 and a dialog 400 high,
    // 1125 is not below 1039, so the dialog goes above the button at 300.
    if (!(y + dialogSize.GetHeight() < area.GetTop() + area.GetHeight() - 1))
    {
        y = button.y - dialogSize.GetHeight();
        if (y <= 0)
            y = 0;
    }
    int x = button.x;
    // A dialog that would cross the right edge is shifted left until its right edge lines up with
    // the button's.
    if (!(button.x + dialogSize.GetWidth() <= area.GetLeft() + area.GetWidth() - 1))
        x = button.x - dialogSize.GetWidth() + buttonSize.GetWidth();
    return wxPoint(x, y);
}

void vnRangeButton::btnPress(wxCommandEvent&)
{
    wdHandRangeSelect dialog(GetParent(), selection, lockMethod, showExclude, showGroupSelect, minSelected,
                             readOnly);
    dialog.SetWindowStyle(dialog.GetWindowStyle() & ~wxCAPTION);
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    // GetPosition is relative to the parent, so the parent does the conversion to screen
    // coordinates.
    const wxPoint at = placeDialog(area, GetParent()->ClientToScreen(GetPosition()), GetSize(), dialog.GetSize());
    dialog.Move(at);
    if (!dialog.isValid())
        return;
    if (dialog.ShowModal() != wxID_OK)
        return;
    SetToolTip(Hand::abbreviate(dialog.getStringSelectedDescs()));
    // Percentages describe the choice only while the picked hands are exactly those of the slider
    // band; one hand toggled by itself makes the label "Custom".
    if (dialog.getStringSelectedDescs() == dialog.getStringSliderDescs())
    {
        if (showExclude && dialog.getRangePctExclude() > 0.001)
            SetLabel(wxString::Format("%.2f%%-%.2f%%", dialog.getRangePctExclude(), dialog.getRangePct()));
        else
            SetLabel(wxString::Format("%.2f%%", dialog.getRangePct()));
    }
    else
        SetLabel("Custom");
    const wxColour colour = dialog.getRangeColor();
    if (colour.IsOk())
        SetForegroundColour(colour);
    // Stored before the signal, so a listener that reads the button's selection finds the new
    // range.
    selection = dialog.getRangeSelection();
    changeSignal.emit(this);
}
