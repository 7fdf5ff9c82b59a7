#pragma once

#include "Gui/WindowDialog.h"

class wxButton;
class wxHyperlinkEvent;
class wxStaticBox;
class wxTextCtrl;
class vnHtmlWindow;
class vnHyperlinkCtrl;

// Edits the name and connection parameters of one configured database entry. Names and
// databases that clash with other entries are refused, changed parameters are tested
// before they are stored, and the parameters of a database in use are locked (its name
// stays editable). Opened without an entry (index -1) it is a plain form whose owner
// reads and writes the six fields and that accepts at once.
//
// Results: 5100 accepted, 5101 cancelled. The fields are named "name", "database",
// "server", "port", "user" and "password". GUI thread only.
class wdDatabaseEdit : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    wdDatabaseEdit(wxWindow* parent, int index, const wxString& name, const wxString& database,
                   const wxString& message);

    wxTextCtrl* nameField() const { return m_name; }
    wxTextCtrl* databaseField() const { return m_database; }
    wxTextCtrl* serverField() const { return m_server; }
    wxTextCtrl* portField() const { return m_port; }
    wxTextCtrl* userField() const { return m_user; }
    wxTextCtrl* passwordField() const { return m_password; }
    // The title of the server box (it tells when the active database cannot be edited).
    wxString serverBoxTitle() const;

    void hlBrowse(wxHyperlinkEvent& event);
    void btnSave(wxCommandEvent& event);

private:
    void refuse(const wxString& message);
    void endWith(int code);

    int m_index;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_database = nullptr;
    vnHyperlinkCtrl* m_browse = nullptr;
    wxTextCtrl* m_server = nullptr;
    wxTextCtrl* m_port = nullptr;
    wxTextCtrl* m_user = nullptr;
    wxTextCtrl* m_password = nullptr;
    vnHtmlWindow* m_message = nullptr;
    wxStaticBox* m_box = nullptr;
    wxButton* m_save = nullptr;

    wxString m_openName;
    wxString m_openDatabase;
    wxString m_openServer;
    int m_openPort = 0;
    wxString m_openUser;
    wxString m_openPassword;
};
