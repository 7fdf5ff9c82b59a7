#pragma once

#include <vector>

#include <wx/dialog.h>

class wxTextCtrl;

// The form that asks for the account of a PostgreSQL server: server, port, user and
// password, and in install mode the folder a new local server is set up in.
//
// Install mode only collects the values the local server will be set up with; connect
// mode accepts the values once they connect. With the store-defaults flag an accepted
// result becomes the default server account (settings "Default.Postgres.*" of group
// "Database") that every new database entry starts from, a cancel is confirmed first,
// and connect mode also tries the built-in passwords, on a server on this computer only.
//
// Results: 4 accepted, 16 cancelled. The fields are named "server", "port", "user",
// "password" and "installDir". GUI thread only.
class wdDatabasePostgresSetup : public wxDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int resultAccepted = 4;
    static constexpr int resultCancelled = 16;

    wdDatabasePostgresSetup(wxWindow* parent, bool install, bool storeDefaults, const wxString& version,
                            const wxString& server, int port, const wxString& user, const wxString& password);

    wxString getServer() const;
    int getPort() const;
    wxString getUser() const;
    wxString getPassword() const;
    // Empty in connect mode.
    wxString getInstallDir() const;

    // True when the default server account connects, possibly after the user corrected
    // it in this form; false once the user gave up, with the defaults as they were found.
    static bool validateDefaultParams(wxWindow* parent);

    // The passwords connect mode tries in turn: the typed one, and with the store-defaults
    // flag the factory and the alternate password, for a server on this computer only.
    static std::vector<wxString> candidatePasswords(const wxString& server, const wxString& typed,
                                                    bool storeDefaults);

    void btnInstall(wxCommandEvent& event);
    void btnCancel(wxCommandEvent& event);

private:
    void winClose(wxCloseEvent& event);
    void storeDefaults(const wxString& password);

    bool m_install;
    bool m_storeDefaults;
    wxTextCtrl* m_server = nullptr;
    wxTextCtrl* m_port = nullptr;
    wxTextCtrl* m_user = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxTextCtrl* m_installDir = nullptr;
};
