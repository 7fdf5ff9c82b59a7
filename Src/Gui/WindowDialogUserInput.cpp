#include "Gui/WindowDialogUserInput.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxString vnGetTextFromUser(const wxString& prompt, const wxString& caption, const wxString& defaultText,
                           wxWindow* parent)
{
    auto* dialog = new WindowDialogUserInput(parent, prompt, caption, defaultText);
    const wxString value = dialog->ShowModal() == wxID_OK ? dialog->getValue() : wxString();
    dialog->Destroy();
    return value;
}

WindowDialogUserInput::WindowDialogUserInput(wxWindow* parent, const wxString& prompt, const wxString& caption,
                                             const wxString& defaultText)
    : WindowDialog(parent, caption, true, false, false, true, false, false)
    , m_value(defaultText)
{
    auto* label = new wxStaticText(this, wxID_ANY, prompt, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    m_text = new wxTextCtrl(this, wxID_ANY, defaultText, wxDefaultPosition, wxDefaultSize, 0,
                            wxGenericValidator(&m_value), "text");
    auto* ok = new wxButton(this, wxID_OK, "&OK", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
    auto* cancel =
        new wxButton(this, wxID_CANCEL, "&Cancel", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");

    SetEscapeId(wxID_CANCEL);
    ok->SetDefault();
    m_text->SetFocus();

    auto* fields = new wxBoxSizer(wxVERTICAL);
    fields->Add(label, 0, wxEXPAND | wxALL, 5);
    fields->Add(m_text, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(ok, 0, wxALL, 3);
    buttons->Add(cancel, 0, wxALL, 3);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(fields, 1, wxEXPAND | wxALL, 15);
    outer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 10);
    SetSizerAndFit(outer);
    Centre(wxBOTH);
    // The modal run shows the dialog; showing it here already would make the toolkit
    // open it modeless first.
    Raise();
}

WindowDialogUserInput::~WindowDialogUserInput() = default;
