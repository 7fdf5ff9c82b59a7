/*
 * Asks for the name under which a filter is to be stored, either picked from the existing quick
 * filters or typed in. The two radio buttons decide which input counts, and enableChoice,
 * permitOkay and getChosenName all follow them. Nothing is stored here: the caller reads
 * getChosenName after OK and saves the filter itself.
 */
#include "Filters/Panels/wdQuickFiltersSave.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>

#include "Filters/Panels/QuickFilterNames.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnTextCtrl.h"

wxBEGIN_EVENT_TABLE(wdQuickFiltersSave, WindowDialog)
    EVT_RADIOBUTTON(wxID_ANY, wdQuickFiltersSave::radButton)
wxEND_EVENT_TABLE()

wdQuickFiltersSave::wdQuickFiltersSave(wxWindow* parent, const wxString& section)
    : WindowDialog(parent, "Save Quick Filter", true, false, false, true, false, false)
    , m_section(section)
{
    // wxRB_GROUP starts a group that the second radio button joins, so choosing one clears the
    // other.
    m_overwrite = new wxRadioButton(this, wxID_ANY, "Overwrite Existing", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_list = QuickFilterNames::createList(this);
    m_new = new wxRadioButton(this, wxID_ANY, "New Quick Filter");
    m_new->SetValue(true);
    m_name = new vnTextCtrl(this, wxID_ANY, wxString(), 0);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_overwrite, 0, wxALL, 5);
    column->Add(m_list, 1, wxEXPAND | wxALL, 5);
    column->AddSpacer(5);
    column->Add(m_new, 0, wxALL, 5);
    column->Add(m_name, 0, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(ok, 1, wxEXPAND | wxALL, 3);
    buttons->Add(cancel, 1, wxEXPAND | wxALL, 3);
    column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, 10);
    SetSizer(outer);

    const Array<wxString> names = QuickFilterNames::fill(m_list, m_section);
    // Without existing names there is nothing to overwrite, so that choice is blocked and the
    // dialog stays on a new name.
    if (names.isEmpty())
        m_overwrite->Disable();
    else
        m_list->setActiveRow(0, true, false, false);
    // Suggests the count plus one: with 3 stored filters, "Quick Filter #4". The suggestion can
    // already be taken, for example when only #2 and #3 are left, and permitOkay then asks before
    // overwriting.
    m_name->SetValue(wxString::Format("Quick Filter #%d", names.getCount() + 1));
    m_name->SelectAll();
    m_name->SetFocus();
    // Setting a radio button from code sends no event, so the matching controls are enabled by
    // hand.
    enableChoice();

    SetSize(400, 300);
    Layout();
    Centre(wxBOTH);
}

wdQuickFiltersSave::~wdQuickFiltersSave() = default;

void wdQuickFiltersSave::enableChoice()
{
    if (m_overwrite->GetValue())
    {
        m_list->Enable();
        m_name->Disable();
    }
    else
    {
        m_list->Disable();
        m_name->Enable();
        m_name->SetFocus();
    }
}

void wdQuickFiltersSave::radButton(wxCommandEvent&)
{
    enableChoice();
    Refresh();
}

bool wdQuickFiltersSave::permitOkay()
{
    // Picking a row under "Overwrite Existing" already states the intent, so no further question
    // is asked.
    if (!m_new->GetValue())
        return true;
    const wxString name = m_name->GetValue();
    if (!QuickFilterNames::acceptable(name, this))
        return false;
    // The typed name is compared exactly, including case, with the names in the first column. A
    // match makes the answer depend on the user's confirmation.
    for (int row = 0; row < m_list->getRowCount(); ++row)
        if (m_list->getDataIndex(row, 0) == name)
            return QuickFilterNames::confirmOverwrite(name, this);
    return true;
}

wxString wdQuickFiltersSave::getChosenName()
{
    if (m_new->GetValue())
        return m_name->GetValue();
    return QuickFilterNames::selected(m_list);
}
