/*
 * Shows the loaded opponent models beside a set that the user fills from them, by double-click or
 * with the arrow buttons. The set lives only in its list box: the constructor copies the given
 * names into it, the handlers add and delete rows, and getSelections reads the rows back. The
 * caller's own set stays unchanged until it fetches the result, which it must do while the dialog
 * object still exists. Additions pass through addToSet, which enforces the size limit.
 */
#include "Gui/Icm/ICMTestParamsOppModelAdv.h"

#include "Core/BitmapManager.h"
#include "Icm/OppModel.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

// clang-format off
wxBEGIN_EVENT_TABLE(wdICMTestParamsOppModelAdv, WindowDialog)
    EVT_LISTBOX_DCLICK(wdICMTestParamsOppModelAdv::ID_MODELS, wdICMTestParamsOppModelAdv::listInputDClick)
    EVT_LISTBOX_DCLICK(wdICMTestParamsOppModelAdv::ID_SET, wdICMTestParamsOppModelAdv::listOutputDClick)
    EVT_BUTTON(wdICMTestParamsOppModelAdv::ID_RIGHT_ARROW, wdICMTestParamsOppModelAdv::btnRightArrow)
    EVT_BUTTON(wdICMTestParamsOppModelAdv::ID_LEFT_ARROW, wdICMTestParamsOppModelAdv::btnLeftArrow)
wxEND_EVENT_TABLE()
// clang-format on

wdICMTestParamsOppModelAdv::wdICMTestParamsOppModelAdv(wxWindow* parent, Array<wxString> set)
    : WindowDialog(parent, "ICM Quiz Advanced Opponent Parameters", false, false, false, true, false, false)
{
    auto* modelsBox = new wxStaticBoxSizer(wxVERTICAL, this, "Opponent Model");
    m_lstModels = new wxListBox(modelsBox->GetStaticBox(), ID_MODELS, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxLB_SINGLE);
    for (const wxString& name : wdICMOppModel::inst().getModelNames())
        m_lstModels->Append(name);
    // Preselecting the first model lets the right arrow work at once; the check avoids selecting a
    // row in an empty list.
    if (m_lstModels->GetCount() > 0)
        m_lstModels->SetSelection(0);
    modelsBox->Add(m_lstModels, 1, wxEXPAND | wxALL, 2);

    auto* setBox = new wxStaticBoxSizer(wxVERTICAL, this, "Random Set");
    m_lstSet = new wxListBox(setBox->GetStaticBox(), ID_SET, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                             wxLB_SINGLE);
    // The given names are taken over as they are, without the size check of addToSet and without
    // comparing them with the list of models.
    for (const wxString& name : set)
        m_lstSet->Append(name);
    setBox->Add(m_lstSet, 1, wxEXPAND | wxALL, 2);

    auto* arrows = new wxBoxSizer(wxVERTICAL);
    arrows->Add(new wxBitmapButton(this, ID_RIGHT_ARROW, BitmapManager::inst().getBitmap("Icons/arrow_right.png")), 0,
                wxALL, 2);
    arrows->Add(new wxBitmapButton(this, ID_LEFT_ARROW, BitmapManager::inst().getBitmap("Icons/arrow_left.png")), 0,
                wxALL, 2);

    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    lists->AddSpacer(3);
    lists->Add(modelsBox, 1, wxEXPAND);
    lists->Add(arrows, 0, wxALIGN_CENTER_VERTICAL);
    lists->Add(setBox, 1, wxEXPAND);
    lists->AddSpacer(3);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "&OK"), 0, wxALL, 3);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0, wxALL, 3);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(lists, 1, wxEXPAND | wxTOP, 3);
    top->Add(new wxStaticText(this, wxID_ANY,
                              "Double-click or use arrow buttons to add and remove models.\n"
                              "The quiz will randomly assign opponent models from the set\n"
                              " when ADVANCED is selected from the model combobox"),
             0, wxLEFT | wxRIGHT, 6);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    SetSizer(top);
    SetSize(400, 400);
    Fit();
}

wdICMTestParamsOppModelAdv::~wdICMTestParamsOppModelAdv() = default;

// Returns the names in the order of the rows. An empty set is a valid result, which the parameter
// dialog handles.
Array<wxString> wdICMTestParamsOppModelAdv::getSelections() const
{
    Array<wxString> set;
    for (unsigned i = 0; i < m_lstSet->GetCount(); ++i)
        set.add(m_lstSet->GetString(i));
    return set;
}

// Shared by the double-click and the right arrow. A name already in the set is added again, so the
// set can hold the same model more than once.
void wdICMTestParamsOppModelAdv::addToSet(const wxString& name)
{
    // A full set answers with a beep and stays as it is.
    if (static_cast<int>(m_lstSet->GetCount()) >= kMaxSetSize)
    {
        wxBell();
        return;
    }
    m_lstSet->Append(name);
}

void wdICMTestParamsOppModelAdv::listInputDClick(wxCommandEvent& event)
{
    addToSet(event.GetString());
}

void wdICMTestParamsOppModelAdv::listOutputDClick(wxCommandEvent& event)
{
    // Deletes by row rather than by name, so when a model is listed twice only the clicked entry
    // goes. The bounds are tested because the row comes from the event, not from the list.
    const int index = event.GetInt();
    if (index >= 0 && index < static_cast<int>(m_lstSet->GetCount()))
        m_lstSet->Delete(static_cast<unsigned>(index));
}

// Copies the selected model into the set; the model stays in the left list and can be chosen
// again.
void wdICMTestParamsOppModelAdv::btnRightArrow(wxCommandEvent&)
{
    const int selected = m_lstModels->GetSelection();
    if (selected == wxNOT_FOUND)
    {
        wxBell();
        return;
    }
    addToSet(m_lstModels->GetString(static_cast<unsigned>(selected)));
}

// Removes the selected row from the set, or beeps when none is selected. The row is tested first
// because wxNOT_FOUND is negative and would become a huge index in the unsigned cast.
void wdICMTestParamsOppModelAdv::btnLeftArrow(wxCommandEvent&)
{
    const int selected = m_lstSet->GetSelection();
    if (selected == wxNOT_FOUND)
    {
        wxBell();
        return;
    }
    m_lstSet->Delete(static_cast<unsigned>(selected));
}
