#pragma once

#include <wx/timer.h>

#include "Core/Array.h"
#include "Gui/WindowDialog.h"

class MailBox;
class vnReportCtrl;
class wxButton;
class wxCheckBox;
class wxGauge;
class wxStaticText;

// Lets the user choose which messages of a connected POP3 mailbox are imported. The
// messages' headers are fetched one per timer event, so the window stays responsive while
// a large mailbox is listed; a double click marks a message (the grid's bookmark).
//
// The mailbox is used, not owned: the caller keeps it connected and alive while the dialog
// exists and imports the chosen messages through it afterwards. GUI thread only.
class wdImportEmail : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_MARK_ALL = 11507,
        ID_UNMARK_ALL = 11508,
    };

    wdImportEmail(wxWindow* parent, MailBox* mailbox);
    ~wdImportEmail() override;

    // Lists the messages again and fetches their headers from the first.
    void refresh();
    // The numbers (0-based, as the mailbox lists them) of the marked messages in the order
    // their rows are shown.
    Array<int> getMessages();
    bool removeMessages() const;

    void postProcess() override;

    void tmrUpdate(wxTimerEvent& event);
    void btnMarkAll(wxCommandEvent& event);
    void btnUnmarkAll(wxCommandEvent& event);

    vnReportCtrl* messageList() const { return m_list; }

private:
    void enableButtons(bool enable);

    MailBox* m_mailbox;
    vnReportCtrl* m_list = nullptr;
    wxTimer m_timer;
    wxGauge* m_gauge = nullptr;
    wxStaticText* m_status = nullptr;
    wxCheckBox* m_delete = nullptr;
    wxButton* m_import = nullptr;
    wxButton* m_markAll = nullptr;
    wxButton* m_unmarkAll = nullptr;
    int m_next = 0;
};
