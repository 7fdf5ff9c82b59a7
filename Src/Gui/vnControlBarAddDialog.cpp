/*
 * Offers the registered item kinds in a modal dialog and returns the chosen name. Each list row
 * carries its description as client data, which lstChange copies into the text field when the
 * selection moves. install hooks getChoice into the control bar manager, so the bars reach the
 * dialog through that callback.
 */
#include "Gui/vnControlBarAddDialog.h"

#include <wx/button.h>
#include <wx/clntdata.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "Gui/Controls/vnControlBar.h"

wxBEGIN_EVENT_TABLE(vnControlBarAddDialog, WindowDialog)
    EVT_LISTBOX(wxID_ANY, vnControlBarAddDialog::lstChange)
wxEND_EVENT_TABLE()

vnControlBarAddDialog::vnControlBarAddDialog(wxWindow* parent)
    : WindowDialog(parent, "Choose a New Item", true, false, false, true, false, false)
{
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE | wxLB_SORT);
    m_text = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_READONLY);

    vnControlBarManager* registry = vnControlBarManager::inst();
    const Array<wxString> names = registry->getCreatorList();
    const Array<wxString> descriptions = registry->getCreatorListDesc();
    // Names and descriptions are paired by index; if their counts differ, the list stays empty.
    if (names.getCount() == descriptions.getCount())
    {
        // The list sorts its rows, so a row's position no longer matches the registry index.
        // Attached as client data, the description moves with its row, and the list deletes it.
        for (int i = 0; i < names.getCount(); ++i)
            m_list->Append(names[i], new wxStringClientData(descriptions[i]));
    }
    if (m_list->GetCount() > 0)
    {
        // SetSelection sends no event, so the first description is set by hand.
        m_list->SetSelection(0);
        if (auto* data = dynamic_cast<wxStringClientData*>(m_list->GetClientObject(0)))
            m_text->SetValue(data->GetData());
    }

    wxBoxSizer* main = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_list, 0, wxEXPAND | wxALL, 5);
    row->Add(m_text, 1, wxEXPAND | wxALL, 5);
    main->Add(row, 1, wxEXPAND, 0);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "&OK"), 0, wxALL | wxALIGN_CENTER, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0, wxALL | wxALIGN_CENTER, 5);
    main->Add(buttons, 0, wxALL | wxALIGN_CENTER, 5);
    SetSizer(main);
    main->SetSizeHints(this);
    Fit();
    SetSize(400, 200);
    CentreOnParent(wxBOTH);
}

void vnControlBarAddDialog::lstChange(wxCommandEvent&)
{
    const int selection = m_list->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    if (auto* data = dynamic_cast<wxStringClientData*>(m_list->GetClientObject(selection)))
        m_text->SetValue(data->GetData());
}

wxString vnControlBarAddDialog::getChoice(wxWindow* parent)
{
    vnControlBarAddDialog* dialog = new vnControlBarAddDialog(parent);
    wxString choice;
    // The name is read before Destroy, while the list still exists.
    if (dialog->ShowModal() == wxID_OK)
        choice = dialog->m_list->GetStringSelection();
    dialog->Destroy();
    return choice;
}

void vnControlBarAddDialog::install()
{
    vnControlBarManager::setChooser(&vnControlBarAddDialog::getChoice);
}
