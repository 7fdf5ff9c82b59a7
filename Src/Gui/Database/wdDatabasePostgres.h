#pragma once

#include <wx/timer.h>

#include "Gui/WindowDialog.h"

class wxButton;
class wxCheckBox;
class wxHyperlinkEvent;
class wxTextCtrl;
class vnHyperlinkCtrl;

// Adds an entry to the list of configured databases: creates a new PostgreSQL database
// with the program's schema ("C&reate"), connects one that already has it ("Co&nnect"),
// or rewrites an existing entry without a test ("&Save", for an entry opened by index).
// The accept button's label is the mode. Ends with 5100 exactly when an entry was
// written, 5101 otherwise.
//
// Unattended mode disables every control and runs the accept step once, 500 ms after
// construction. The fields are named "name", "database", "server", "port", "user",
// "password", the box "exists". GUI thread only.
class wdDatabasePostgres : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    wdDatabasePostgres(wxWindow* parent, int index, const wxString& name, const wxString& database,
                       bool unattended);

    // The accept button's label: "C&reate", "Co&nnect" or "&Save".
    wxString getMode() const;

    void btnCreate(wxCommandEvent& event);
    void chkExists(wxCommandEvent& event);
    void hlBrowse(wxHyperlinkEvent& event);
    void tmrAddAuto(wxTimerEvent& event);

    // The name a new entry gets when none is given: "VN4_YYYY_MM_DD_hhmmss" of the time.
    static wxString generatedName(const wxDateTime& now);

private:
    void endWith(int code);

    int m_index;
    bool m_unattended;
    wxTimer m_timer;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_database = nullptr;
    wxCheckBox* m_exists = nullptr;
    vnHyperlinkCtrl* m_browse = nullptr;
    wxTextCtrl* m_server = nullptr;
    wxTextCtrl* m_port = nullptr;
    wxTextCtrl* m_user = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxButton* m_accept = nullptr;
    wxButton* m_cancel = nullptr;
};
