/*
 * Wraps a check box in a panel and reports its clicks through sigChecked with the panel's id, not
 * the box's. The box's event reaches the panel because command events travel up to the parent.
 */
#include "Gui/Controls/vnSignalCheckBox.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>

namespace
{
// Ids of the boxes, counted down for the whole process.
int g_nextCheckBoxId = 32767;
}

wxIMPLEMENT_DYNAMIC_CLASS(vnSignalCheckBox, wxPanel);

vnSignalCheckBox::vnSignalCheckBox()
{
    // Made by class name: a panel without parent, any id, no caption, style 0.
}

vnSignalCheckBox::vnSignalCheckBox(wxWindow* parent, wxWindowID id, const wxString& caption, int style)
{
    create(parent, id, caption, style);
}

void vnSignalCheckBox::create(wxWindow* parent, wxWindowID id, const wxString& caption, int style)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    // Decremented before use: the first box gets 32766, the next 32765.
    const int boxId = --g_nextCheckBoxId;
    m_checkBox = new wxCheckBox(this, boxId, caption, wxDefaultPosition, wxDefaultSize, style);
    Bind(wxEVT_CHECKBOX, &vnSignalCheckBox::chkChecked, this, boxId);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_checkBox, 1, wxEXPAND | wxALL, 1);
    SetSizer(sizer);
}

bool vnSignalCheckBox::isChecked() const
{
    // Without create() there is no box, and the state reads as unchecked.
    return m_checkBox && m_checkBox->GetValue();
}

void vnSignalCheckBox::setChecked(bool checked)
{
    if (m_checkBox)
        m_checkBox->SetValue(checked);
}

void vnSignalCheckBox::chkChecked(wxCommandEvent& event)
{
    if (!m_checkBox || event.GetId() != m_checkBox->GetId())
        return;
    sigChecked.emit(GetId());
}
