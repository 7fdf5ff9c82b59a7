#include "Gui/Database/DatabaseDialogSupport.h"

#include <exception>

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Core/MessageBox.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/PostgresConnection.h"
#include "Gui/LocalServerSetup.h"
#include "Gui/WindowMain.h"

namespace DatabaseDialogs
{
int box(const wxString& text, const wxString& caption, int style, wxWindow* parent)
{
    return wxMessageBoxVN3(text, caption, style, parent, false, 4, 0, "&OK", "&Cancel", "&Yes", "&No");
}

wxString factoryPassword()
{
    return Options::getString("Database", "Default.Postgres.FactoryPassword", "wilmox");
}

wxString alternatePassword()
{
    return Options::getString("Database", "Default.Postgres.AlternatePassword", "quinterfolds");
}

bool isThisComputer(const wxString& server)
{
    const wxString host = server.Lower();
    return host == "localhost" || host == "127.0.0.1" || host == "::1";
}

wxString passwordFor(const wxString& server, const wxString& typed)
{
    if (typed.empty() && isThisComputer(server))
        return factoryPassword();
    return typed;
}

bool tryMaintenance(const wxString& server, int port, const wxString& user, const wxString& password,
                    wxString& error)
{
    for (const char* database : {"postgres", "template1"})
    {
        try
        {
            PostgresConnection connection;
            const bool ok = connection.connect(database, server, port, user, password, error);
            connection.disconnect();
            if (ok)
            {
                error.clear();
                return true;
            }
        }
        catch (const std::exception& failure)
        {
            error = wxString::FromUTF8(failure.what());
        }
    }
    return false;
}

void runResponsive(const std::function<void()>& work)
{
    LocalServerSetup::runWhileResponsive(work);
}

bool isInUse(const wxString& name)
{
    ConnectionManager* manager = ConnectionManager::inst();
    return manager->hasConnectionTo(name) || manager->getActiveDatabase() == name;
}

wxString identifierContent(const wxString& name)
{
    wxString content = name;
    content.Replace("\"", "\"\"");
    return content;
}

bool isImporting()
{
    const WindowMain::Services& services = WindowMain::services();
    if (services.manualImportRunning && services.manualImportRunning())
        return true;
    return services.autoImportState && services.autoImportState() != 0;
}
wxFlexGridSizer* serverFields(wxWindow* area, wxTextCtrl*& server, wxTextCtrl*& port, wxTextCtrl*& user,
                              wxTextCtrl*& password)
{
    auto* grid = new wxFlexGridSizer(2, 4, 2, 2);
    const auto field = [area](const wxString& value, const char* fieldName, long style = 0) {
        return new wxTextCtrl(area, wxID_ANY, value, wxDefaultPosition, wxSize(140, -1), style, wxDefaultValidator,
                              fieldName);
    };
    server = field(DatabaseOptions::defaultPostgresServer(), "server");
    port = field(wxString::Format("%d", DatabaseOptions::defaultPostgresPort()), "port");
    user = field(DatabaseOptions::defaultPostgresUser(), "user");
    password = field(DatabaseOptions::defaultPostgresPassword(), "password", wxTE_PASSWORD);
    for (const auto& [label, control] : {std::pair<const char*, wxTextCtrl*>{"Server:", server}, {"User:", user},
                                         {"Port:", port}, {"Password:", password}})
    {
        grid->Add(new wxStaticText(area, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 1, wxEXPAND);
    }
    return grid;
}
} // namespace DatabaseDialogs
