#pragma once

#include <wx/dialog.h>

class wxBitmap;
class wxPanel;

// The base of every dialog. It logs when the dialog opens and closes, asks the dialog
// whether it may close and tells the user why not, runs OK and Cancel through a fixed
// chain of hooks (permitOkay, processOkay / permitCancel, processCancel) and ends every
// modal run in EndModal, after which postProcess runs once. Dialogs sign in with the
// main window's registry while they exist. GUI thread only.
class WindowDialog : public wxDialog
{
    wxDECLARE_CLASS(WindowDialog);
    wxDECLARE_EVENT_TABLE();

public:
    // The parent: none with `noParent`; else the nearest top-level window at or above
    // `parent` (the main window when the chain has none); without a parent the main
    // window when it exists and is shown, else none.
    WindowDialog(wxWindow* parent, const wxString& title, bool resizable, bool minimizeBox, bool maximizeBox,
                 bool closeBox, bool noParent, bool stayOnTop);
    ~WindowDialog() override;

    // Whether the dialog may close; a refusal may give a message and caption for the
    // user (an empty message refuses with the bell alone).
    virtual bool canClose(wxString& message, wxString& caption);
    // Ends a modal run with the code (the main window's close uses it).
    virtual void closeModal(int code);
    virtual bool permitOkay();
    virtual bool permitCancel();
    virtual void processOkay();
    virtual void processCancel();
    // Runs once after the dialog ended.
    virtual void postProcess();
    virtual void winInitDialog(wxInitDialogEvent& event);
    virtual void winShow(wxShowEvent& event);
    virtual void winClose(wxCloseEvent& event);
    virtual void btnOkay(wxCommandEvent& event);
    virtual void btnCancel(wxCommandEvent& event);

    // Every end of the dialog goes through here: a modal dialog ends its loop with the
    // code and then runs postProcess; a modeless one keeps the code and closes.
    void EndModal(int code) override;

    // Resizes the dialog and keeps its position.
    using wxDialog::SetSize;
    void SetSize(int width, int height);

    // The logo band that dialogs put at their top: the logo centred on a white band that
    // stretches with the dialog, a line below. The parent defaults to the dialog; the
    // caller places the panel in its sizer.
    wxPanel* createLogoHeaderPanel(wxWindow* parent = nullptr);

    // The program's logo (207 by 43) and the 2 by 2 white filler beside it.
    static const wxBitmap& getLogoBitmap();
    static const wxBitmap& getFillerBitmap();

    // The low 32 bits of the address, as the log lines print it.
    unsigned getLogId() const;

protected:
    bool m_closing = false;
    bool m_endingModal = false;
    bool m_openingLogged = false;
    wxString m_title;
};
