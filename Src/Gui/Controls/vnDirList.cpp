#include "Gui/Controls/vnDirList.h"

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

vnDirList::vnDirList(wxWindow* parent, int style)
    : wxPanel(parent, wxID_ANY)
{
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 80));
    wxBoxSizer* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(this, ID_ADD, "Add..."), 0, wxEXPAND | wxBOTTOM, 2);
    buttons->Add(new wxButton(this, ID_REMOVE, "Remove"), 0, wxEXPAND | wxBOTTOM, 2);
    if (style & STYLE_AUTODETECT)
        buttons->Add(new wxButton(this, ID_AUTODETECT, "Auto-Detect"), 0, wxEXPAND);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_list, 1, wxEXPAND | wxRIGHT, 3);
    row->Add(buttons, 0);
    SetSizer(row);
    Bind(wxEVT_BUTTON, &vnDirList::onAdd, this, ID_ADD);
    Bind(wxEVT_BUTTON, &vnDirList::onRemove, this, ID_REMOVE);
    Bind(wxEVT_BUTTON, &vnDirList::onAutoDetect, this, ID_AUTODETECT);
}

Array<wxString> vnDirList::getDirectories() const
{
    Array<wxString> folders;
    for (unsigned i = 0; i < m_list->GetCount(); ++i)
        folders.add(m_list->GetString(i));
    return folders;
}

void vnDirList::setDirectories(const Array<wxString>& folders, bool notify)
{
    m_list->Clear();
    for (const wxString& folder : folders)
        m_list->Append(folder);
    if (notify)
        changed();
}

Array<wxString> vnDirList::autoDetect(bool)
{
    return getDirectories();
}

void vnDirList::runAutoDetect()
{
    setDirectories(autoDetect(true), true);
}

void vnDirList::changed()
{
    if (m_changed)
        m_changed(*this);
}

void vnDirList::onAdd(wxCommandEvent&)
{
    wxDirDialog dialog(this);
    if (dialog.ShowModal() != wxID_OK)
        return;
    m_list->Append(dialog.GetPath());
    changed();
}

void vnDirList::onRemove(wxCommandEvent&)
{
    const int selected = m_list->GetSelection();
    if (selected == wxNOT_FOUND)
        return;
    m_list->Delete(static_cast<unsigned>(selected));
    changed();
}

void vnDirList::onAutoDetect(wxCommandEvent&)
{
    runAutoDetect();
}
