#pragma once

#include "Gui/WindowDialog.h"

class wxTextCtrl;

// Asks the user for one line of text in a small modal dialog: the text on OK (Return),
// an empty text on Cancel (Escape) or the close box, even when the field was edited.
// The dialog is gone before it returns. GUI thread only.
wxString vnGetTextFromUser(const wxString& prompt, const wxString& caption, const wxString& defaultText,
                           wxWindow* parent);

// The dialog behind vnGetTextFromUser: the value starts as the default text and takes
// the field's content only when the user confirms.
class WindowDialogUserInput : public WindowDialog
{
public:
    WindowDialogUserInput(wxWindow* parent, const wxString& prompt, const wxString& caption,
                          const wxString& defaultText);
    ~WindowDialogUserInput() override;

    const wxString& getValue() const { return m_value; }
    wxTextCtrl* getTextField() const { return m_text; }

private:
    wxString m_value;
    wxTextCtrl* m_text = nullptr;
};
