#pragma once

#include <wx/timer.h>

#include "Gui/WindowDialog.h"

class wxCheckBox;
class wxColour;
class wxHtmlLinkEvent;
class wxHtmlWindow;

// The program's own message box: a plain or HTML text with an icon, up to four buttons
// with free captions, an optional check box that turns the message off for good and an
// optional countdown that presses OK by itself. The modal run returns the pressed button
// as the toolkit's style bit (OK 4, Yes 2 (4 when an OK button is there too), No 8,
// Cancel 16; 4 when the countdown ran out). The buttons' identifiers are those bits.
//
// The constructor builds, sizes, centres and shows the dialog; the caller runs it modally
// and destroys it, which stores the opt-out when the box is ticked.
class WindowDialogMessage : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    WindowDialogMessage(const wxWindow* parent, wxString message, wxString title, int style, bool allowOptOut,
                        int timeout, wxString okCaption, wxString cancelCaption, wxString yesCaption,
                        wxString noCaption);
    ~WindowDialogMessage() override;

    // Relabel a button when the dialog has it, and lay out again.
    void setCaptionYes(const wxString& caption);
    void setCaptionNo(const wxString& caption);
    void setCaptionCancel(const wxString& caption);
    // Writes "OK in %d Seconds" with the seconds left on the OK button, when there is one.
    void SetCountdownMsg();

    bool canClose(wxString& message, wxString& caption) override;
    void postProcess() override;
    void btnCancel(wxCommandEvent& event) override;

    void btnOK(wxCommandEvent& event);
    void btnNo(wxCommandEvent& event);
    void winTimer(wxTimerEvent& event);
    void hlLinkClicked(wxHtmlLinkEvent& event);

    // The page the HTML view shows for the message: plain text gets the icon and its
    // frame (and the dark red of errors); a bare "<body>" gets the colours and the font;
    // "<br/>" and "<br />" become "<br>".
    static wxString assemblePage(const wxString& message, int style, const wxColour& background,
                                 const wxString& faceName);

private:
    void relabel(int id, const wxString& caption);

    wxTimer m_timer;
    wxHtmlWindow* m_html = nullptr;
    wxCheckBox* m_optOut = nullptr;
    wxString m_messageId;
    int m_secondsLeft = 0;
    int m_busyLevelsEnded = 0;
};
