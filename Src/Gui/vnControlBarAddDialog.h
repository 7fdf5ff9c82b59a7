#pragma once

#include "Gui/WindowDialog.h"

class wxListBox;
class wxTextCtrl;

// "Choose a New Item": the item kinds of the control bar's factory registry, sorted by
// name, with the selected kind's description beside them.
class vnControlBarAddDialog : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    explicit vnControlBarAddDialog(wxWindow* parent);

    // Runs the dialog modally: the chosen kind's name after OK, else an empty text.
    static wxString getChoice(wxWindow* parent);
    // Makes getChoice the control bars' chooser (vnControlBarManager::setChooser). The
    // shell calls it once at start.
    static void install();

    wxListBox* getList() const { return m_list; }
    wxTextCtrl* getText() const { return m_text; }

    void lstChange(wxCommandEvent& event);

private:
    wxListBox* m_list = nullptr;
    wxTextCtrl* m_text = nullptr;
};
