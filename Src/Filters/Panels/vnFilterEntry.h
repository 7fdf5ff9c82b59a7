#pragma once

#include <wx/string.h>

#include "Core/Signals.h"
#include "Filters/Filter.h"
#include "Gui/Controls/vnClickableBase.h"

class wxStaticText;
class vnImageButton;

// One entry of the active-filter list: a box that shows one top-level part of the filter
// being edited as its readable filter list, wrapped to the box's width, with a small
// remove button at the right. A click toggles the entry's selection and reports it; the
// list (vnFilterEntryPanel) applies the selection rules and owns the entries.
//
// The entry holds its own copy of the filter, made through the text form both ways, so it
// holds exactly what a saved filter would hold. The hidden label only measures: its
// wrapped text gives the entry its height and line breaks, and the entry paints the lines
// itself. GUI thread only.
class vnFilterEntry : public vnClickableBase
{
    wxDECLARE_EVENT_TABLE();

public:
    vnFilterEntry(wxWindow* parent, const Filter& filter);
    ~vnFilterEntry() override;

    // Replaces the filter and its text, sizes the entry again to its own width, repaints.
    void setFilter(const Filter& filter);
    // Sets the flag and the button's background and repaints; emits nothing.
    void select(bool selected);
    void clicked() override;
    void btnRemove(int id);

    // Groups of the filter tree (root and nested, at every depth) that hold entries.
    int getFilterGroupCount() const;

    // Wraps the text to the width (less the button and margins) and takes the wrapped
    // height plus 16 pixels.
    void sizeTo(int width);

    // A copy of the entry's filter, through the text form.
    Filter getFilter() const;
    const wxString& getText() const { return m_text; }
    bool isSelected() const { return m_selected; }
    // The modifier keys of the last click (Ctrl is the toolkit's command key here).
    bool clickedWithCommand() const { return m_commandDown; }
    bool clickedWithShift() const { return m_shiftDown; }
    // The wrapped lines as painted.
    wxString getWrappedText() const;
    vnImageButton* getRemoveButton() const { return m_remove; }

    // Emitted with the entry when its remove button is clicked.
    Signal_1<vnFilterEntry*> removeRequested;
    // Emitted with the entry and its new state after every click on it.
    Signal_2<vnFilterEntry*, bool> selectionToggled;

private:
    void winPaint(wxPaintEvent& event);
    void mouseUp(wxMouseEvent& event);
    void setFilterText(const Filter& filter);
    void colourButton();

    Filter m_filter;
    wxString m_text;
    bool m_selected = false;
    bool m_commandDown = false;
    bool m_shiftDown = false;
    wxStaticText* m_label = nullptr;
    vnImageButton* m_remove = nullptr;
    SlotContainer m_slots;
};
