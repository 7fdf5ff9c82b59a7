#include "Gui/Database/wdDatabasePostgresSetup.h"

#include <vector>

#include <wx/button.h>
#include <wx/settings.h>
#include "Core/MessageBox.h"
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/StringFunctions.h"
#include "Database/PostgresConnection.h"
#include "Gui/Database/DatabaseDialogSupport.h"
#include "Gui/LocalServerSetup.h"

namespace
{
constexpr int ID_ACCEPT = 6000;
constexpr int ID_CANCEL = 6001;

struct Defaults
{
    wxString server;
    int port = 0;
    wxString user;
    wxString password;

    static Defaults read()
    {
        return {DatabaseOptions::defaultPostgresServer(), DatabaseOptions::defaultPostgresPort(),
                DatabaseOptions::defaultPostgresUser(), DatabaseOptions::defaultPostgresPassword()};
    }
    void write() const
    {
        DatabaseOptions::defaultPostgresServer(server);
        DatabaseOptions::defaultPostgresPort(port);
        DatabaseOptions::defaultPostgresUser(user);
        DatabaseOptions::defaultPostgresPassword(password);
    }
};
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(wdDatabasePostgresSetup, wxDialog)
    EVT_BUTTON(ID_ACCEPT, wdDatabasePostgresSetup::btnInstall)
    EVT_BUTTON(ID_CANCEL, wdDatabasePostgresSetup::btnCancel)
    EVT_CLOSE(wdDatabasePostgresSetup::winClose)
wxEND_EVENT_TABLE()
// clang-format on

wdDatabasePostgresSetup::wdDatabasePostgresSetup(wxWindow* parent, bool install, bool storeDefaults,
                                                 const wxString& version, const wxString& server, int port,
                                                 const wxString& user, const wxString& password)
    : wxDialog(parent, wxID_ANY,
               install ? "Configure PostgreSQL Installation" : "Configure PostgreSQL Server", wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
    , m_install(install)
    , m_storeDefaults(storeDefaults)
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this,
                                     install ? "PostgreSQL Install Information" : "PostgreSQL Server Information");
    wxWindow* area = box->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, 4, 2, 2);
    m_server = new wxTextCtrl(area, wxID_ANY, server, wxDefaultPosition, wxSize(150, -1), 0, wxDefaultValidator,
                              "server");
    m_port = new wxTextCtrl(area, wxID_ANY, wxString::Format("%d", port), wxDefaultPosition, wxSize(150, -1), 0,
                            wxDefaultValidator, "port");
    m_user = new wxTextCtrl(area, wxID_ANY, user, wxDefaultPosition, wxSize(150, -1), 0, wxDefaultValidator, "user");
    m_password = new wxTextCtrl(area, wxID_ANY, password, wxDefaultPosition, wxSize(150, -1), wxTE_PASSWORD,
                                wxDefaultValidator, "password");
    grid->Add(new wxStaticText(area, wxID_ANY, "Server:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_server, 1, wxEXPAND);
    grid->Add(new wxStaticText(area, wxID_ANY, "Database User:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_user, 1, wxEXPAND);
    grid->Add(new wxStaticText(area, wxID_ANY, "Port:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_port, 1, wxEXPAND);
    grid->Add(new wxStaticText(area, wxID_ANY, "Password:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_password, 1, wxEXPAND);
    box->Add(grid, 0, wxEXPAND | wxALL, 5);

    auto* top = new wxBoxSizer(wxVERTICAL);
    if (install)
    {
        const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        for (wxTextCtrl* field : {m_server, m_user})
        {
            field->SetEditable(false);
            field->SetBackgroundColour(face);
        }
        box->AddSpacer(10);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        // This platform installs no bundled server: the folder is the one the local
        // server layer proposes for a new cluster (the version only names old ones).
        (void)version;
        m_installDir = new wxTextCtrl(area, wxID_ANY, LocalServerSetup::proposedInstallFolder(), wxDefaultPosition,
                                      wxSize(400, -1), 0, wxDefaultValidator, "installDir");
        row->Add(new wxStaticText(area, wxID_ANY, "Install To:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        row->Add(m_installDir, 1, wxEXPAND);
        box->Add(row, 0, wxEXPAND | wxALL, 5);
    }
    top->Add(box, 0, wxEXPAND | wxALL, 8);
    if (install)
    {
        auto* note = new wxStaticText(
            this, wxID_ANY,
            "The Database User/Password is used to log into the database.  It is important that you remember the "
            "values you enter here.\n\nIt's not recommended that you change any of the settings unless you have "
            "reason to.  If you require more customized options, set up the PostgreSQL server yourself: the "
            "server's data folder is created in the folder named above.");
        note->Wrap(500);
        top->Add(note, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* accept = new wxButton(this, ID_ACCEPT, install ? "&Install" : "C&onnect");
    buttons->Add(accept, 0, wxALL, 4);
    buttons->Add(new wxButton(this, ID_CANCEL, "&Cancel"), 0, wxALL, 4);
    if (install)
        accept->SetDefault();
    top->Add(buttons, 0, wxALIGN_CENTER | wxBOTTOM, 6);
    SetSizerAndFit(top);
    Centre();
}

wxString wdDatabasePostgresSetup::getServer() const
{
    return m_server->GetValue();
}

int wdDatabasePostgresSetup::getPort() const
{
    return wxGetAsInt(m_port->GetValue(), 10, 0);
}

wxString wdDatabasePostgresSetup::getUser() const
{
    return m_user->GetValue();
}

wxString wdDatabasePostgresSetup::getPassword() const
{
    return m_password->GetValue();
}

wxString wdDatabasePostgresSetup::getInstallDir() const
{
    return m_installDir ? m_installDir->GetValue() : wxString();
}

void wdDatabasePostgresSetup::storeDefaults(const wxString& password)
{
    Defaults{getServer(), getPort(), getUser(), password}.write();
}

void wdDatabasePostgresSetup::btnInstall(wxCommandEvent&)
{
    const wxString server = getServer();
    const int port = getPort();
    const wxString user = getUser();
    const wxString typed = getPassword();
    if (server.empty() || port == 0 || user.empty())
    {
        DatabaseDialogs::box("Please fill in the entire form.", "Form Incomplete", wxOK | wxICON_EXCLAMATION, this);
        return;
    }

    if (m_install)
    {
        if (m_storeDefaults)
            storeDefaults(typed.empty() ? DatabaseDialogs::factoryPassword() : typed);
        EndModal(resultAccepted);
        return;
    }

    // The built-in passwords are the same in every copy of the program: they are tried
    // on this computer's server only, never sent to another machine.
    const std::vector<wxString> candidates = candidatePasswords(server, typed, m_storeDefaults);
    wxString connected;
    bool ok = false;
    {
        wxBusyCursor busy;
        DatabaseDialogs::runResponsive([&]() {
            for (const wxString& candidate : candidates)
            {
                wxString error;
                if (DatabaseDialogs::tryMaintenance(server, port, user, candidate, error))
                {
                    connected = candidate;
                    ok = true;
                    return;
                }
            }
        });
    }
    if (!ok)
    {
        DatabaseDialogs::box("Unable to connect to this database.  Please check the configuration.",
                             "Unable to Connect", wxOK | wxICON_ERROR, this);
        return;
    }
    if (m_storeDefaults)
        storeDefaults(connected);
    EndModal(resultAccepted);
}

void wdDatabasePostgresSetup::btnCancel(wxCommandEvent&)
{
    if (m_storeDefaults &&
        DatabaseDialogs::box("Are you sure you want to cancel?  Velvane won't be able to operate without "
                             "PostgreSQL installed and configured.",
                             "Confirm Cancel", wxYES_NO | wxICON_EXCLAMATION, this) != wxYES)
        return;
    EndModal(resultCancelled);
}

void wdDatabasePostgresSetup::winClose(wxCloseEvent& event)
{
    // The close box is a cancel, with its question.
    if (event.CanVeto() && IsModal())
    {
        event.Veto();
        wxCommandEvent cancel(wxEVT_BUTTON, ID_CANCEL);
        btnCancel(cancel);
        return;
    }
    event.Skip();
}

std::vector<wxString> wdDatabasePostgresSetup::candidatePasswords(const wxString& server, const wxString& typed,
                                                                  bool storeDefaults)
{
    std::vector<wxString> candidates{typed};
    if (storeDefaults && DatabaseDialogs::isThisComputer(server))
    {
        candidates.push_back(DatabaseDialogs::factoryPassword());
        candidates.push_back(DatabaseDialogs::alternatePassword());
    }
    return candidates;
}

bool wdDatabasePostgresSetup::validateDefaultParams(wxWindow* parent)
{
    const Defaults found = Defaults::read();
    for (;;)
    {
        const Defaults current = Defaults::read();
        wxString error;
        if (PostgresConnection::testParams(current.server, current.port, current.user, current.password, error))
            return true;
        if (error.empty())
            error = "Postgres connection error. This is normally due to incorrect default password.";
        const int answer = wxMessageBoxVN3(error, "Default Parameters Error", wxOK | wxCANCEL, parent, false, 4, 0,
                                           "Configure Defaults", "&Cancel", "&Yes", "&No");
        if (answer == wxCANCEL)
        {
            found.write();
            return false;
        }
        wdDatabasePostgresSetup form(parent, false, true, "9.0", "localhost", 5432, "postgres",
                                     DatabaseDialogs::factoryPassword());
        if (form.ShowModal() != resultAccepted)
        {
            found.write();
            return false;
        }
    }
}
