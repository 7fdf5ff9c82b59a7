/*
 * Shows the parameters of one database entry as a form and writes them back to DatabaseOptions
 * once they pass a series of checks. For an entry with an index the constructor fills the fields
 * from the options and keeps a second copy in the m_open members; btnSave compares the fields with
 * that copy to decide which checks run and whether there is anything to store. Candidate
 * parameters are tried over a short-lived connection of their own, and a refusal leaves the dialog
 * open with the typed values in place.
 */
#include "Gui/Database/wdDatabaseEdit.h"

#include <memory>

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/StringFunctions.h"
#include "Database/PostgresConnection.h"
#include "Gui/Controls/vnHtmlWindow.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/Database/DatabaseDialogSupport.h"
#include "Gui/Database/wdDatabasePostgresPicker.h"

namespace
{
constexpr int ID_SAVE = 10010;
constexpr int ID_BROWSE = 10011;

// The message page paints its own background, so the system button colour is handed to it as text:
// a face colour of 240, 240, 240 becomes "rgb(240,240,240)".
wxString faceColour()
{
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return wxString::Format("rgb(%d,%d,%d)", face.Red(), face.Green(), face.Blue());
}

// Connects with the parameters and checks the current schema; the reason of a failure in
// error (also for a database that answers but has another schema).
bool testDatabase(const wxString& database, const wxString& server, int port, const wxString& user,
                  const wxString& password, wxString& error)
{
    bool ok = false;
    // The lambda writes ok and error through references to this frame, so runResponsive must not
    // return before the lambda has finished.
    DatabaseDialogs::runResponsive([&]() {
        PostgresConnection connection;
        if (!connection.connect(database, server, port, user, password, error))
            return;
        ok = connection.isVN4Database();
        connection.disconnect();
        if (!ok)
            error = "Database '" + database + "' is not a valid Velvane database.";
    });
    return ok;
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(wdDatabaseEdit, WindowDialog)
    EVT_BUTTON(ID_SAVE, wdDatabaseEdit::btnSave)
    EVT_HYPERLINK(ID_BROWSE, wdDatabaseEdit::hlBrowse)
wxEND_EVENT_TABLE()
// clang-format on

wdDatabaseEdit::wdDatabaseEdit(wxWindow* parent, int index, const wxString& name, const wxString& database,
                               const wxString& message)
    : WindowDialog(parent, "Edit Database Parameters", false, false, false, true, false, false)
    , m_index(index)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Without a message m_message stays null and the form starts with the name row.
    if (!message.empty())
    {
        m_message = new vnHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxSize(300, 100), wxHW_SCROLLBAR_AUTO);
        m_message->SetMinSize(wxSize(300, 100));
        wxString text = message;
        // HTML treats a newline as a plain space, so line breaks have to become tags.
        text.Replace("\n", "<br>");
        m_message->SetPage("<html><body link='rgb(0,88,0)' bgcolor='" + faceColour() + "'>" + text +
                           "</body></html>");
        top->Add(m_message, 1, wxEXPAND | wxALL, 6);
    }
    auto* nameRow = new wxFlexGridSizer(1, 2, 2, 2);
    nameRow->AddGrowableCol(1);
    m_name = new wxTextCtrl(this, wxID_ANY, name, wxDefaultPosition, wxSize(250, -1), 0, wxDefaultValidator, "name");
    nameRow->Add(new wxStaticText(this, wxID_ANY, "Name:"), 0, wxALIGN_CENTER_VERTICAL);
    nameRow->Add(m_name, 1, wxEXPAND);
    top->Add(nameRow, 0, wxEXPAND | wxALL, 6);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "PostgreSQL Server Information");
    m_box = box->GetStaticBox();
    // The controls inside the group are children of the static box itself, not of the dialog, as
    // wxStaticBoxSizer expects.
    wxWindow* area = m_box;
    auto* dbGrid = new wxFlexGridSizer(2, 2, 2, 2);
    dbGrid->AddGrowableCol(1);
    m_database = new wxTextCtrl(area, wxID_ANY, database, wxDefaultPosition, wxSize(250, -1), 0, wxDefaultValidator,
                                "database");
    dbGrid->Add(new wxStaticText(area, wxID_ANY, "Database:"), 0, wxALIGN_CENTER_VERTICAL);
    dbGrid->Add(m_database, 1, wxEXPAND);
    box->Add(dbGrid, 0, wxEXPAND | wxALL, 4);
    m_browse = new vnHyperlinkCtrl(area, ID_BROWSE, "Select From Existing Databases", wxString());
    // Gives a used link the same colour as a fresh one, since it is a command that can be clicked
    // again and again.
    m_browse->SetVisitedColour(m_browse->GetNormalColour());
    box->Add(m_browse, 0, wxALL, 4);

    // Creates the four server controls and sets the member pointers, so it has to run before the
    // stored values are loaded below.
    wxFlexGridSizer* serverGrid = DatabaseDialogs::serverFields(area, m_server, m_port, m_user, m_password);
    box->Add(serverGrid, 0, wxEXPAND | wxALL, 4);
    top->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_save = new wxButton(this, ID_SAVE, index == -1 ? "&OK" : "&Save");
    m_save->SetDefault();
    buttons->Add(m_save, 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0, wxALL, 4);
    top->Add(buttons, 0, wxALIGN_CENTER | wxALL, 4);

    // For an existing entry the stored values replace the name and database passed to the
    // constructor.
    if (index != -1)
    {
        m_openName = DatabaseOptions::name(index);
        m_openDatabase = DatabaseOptions::postgresDatabase(index);
        m_openServer = DatabaseOptions::postgresServer(index);
        m_openPort = DatabaseOptions::postgresPort(index);
        m_openUser = DatabaseOptions::postgresUser(index);
        m_openPassword = DatabaseOptions::postgresPassword(index);
        m_name->SetValue(m_openName);
        m_database->SetValue(m_openDatabase);
        m_server->SetValue(m_openServer);
        m_port->SetValue(wxString::Format("%d", m_openPort));
        m_user->SetValue(m_openUser);
        m_password->SetValue(m_openPassword);
        // The lookup uses the stored name. The name field is left out of the disabled controls, so
        // a rename still goes through btnSave while the connection values stay as loaded.
        if (DatabaseDialogs::isInUse(m_openName))
        {
            m_box->SetLabel("PostgreSQL Server Information - (Cannot Edit Active Database)");
            for (wxWindow* control :
                 std::initializer_list<wxWindow*>{m_database, m_server, m_port, m_user, m_password, m_browse})
                control->Disable();
        }
    }
    // The fitted size becomes both minimum and maximum, which fixes the size of the dialog; the
    // limits must be taken after the sizer has done its fit.
    SetSizerAndFit(top);
    SetMinSize(GetSize());
    SetMaxSize(GetSize());
    Centre();
}

wxString wdDatabaseEdit::serverBoxTitle() const
{
    return m_box->GetLabel();
}

void wdDatabaseEdit::hlBrowse(wxHyperlinkEvent&)
{
    // The picker gets what is typed in the fields now, not the stored parameters, so databases can
    // be browsed on a server that has not been saved yet.
    wdDatabasePostgresPicker picker(this, m_server->GetValue(), wxGetAsInt(m_port->GetValue(), 10, 0),
                                    m_user->GetValue(), m_password->GetValue(), wdDatabasePostgresPicker::FLAG_VN4);
    if (picker.ShowModal() == wdDatabasePostgresPicker::resultChosen)
        m_database->SetValue(picker.getDatabase());
}

// EndModal is valid only while a modal loop runs. Shown any other way, the dialog just records the
// code and stays on screen.
void wdDatabaseEdit::endWith(int code)
{
    if (IsModal())
        EndModal(code);
    else
        SetReturnCode(code);
}

void wdDatabaseEdit::refuse(const wxString& message)
{
    DatabaseDialogs::box(message, "Database Edit Error", wxOK | wxICON_ERROR, this);
}

// Runs the cheap checks first (empty fields, name clash, database clash) and connects only after
// them. The options are written after the last check, so a refused save leaves the stored entry as
// it was.
void wdDatabaseEdit::btnSave(wxCommandEvent&)
{
    // The owner reads the fields itself in this mode, so even empty ones are accepted here.
    if (m_index == -1)
    {
        endWith(wxID_OK);
        return;
    }
    const wxString name = m_name->GetValue();
    const wxString database = m_database->GetValue();
    const wxString server = m_server->GetValue();
    const int port = wxGetAsInt(m_port->GetValue(), 10, 0);
    const wxString user = m_user->GetValue();
    const wxString typed = m_password->GetValue();
    // The typed password is compared with the stored one, but the tests and the final store use
    // the result of passwordFor.
    const bool changed = name != m_openName || database != m_openDatabase || server != m_openServer ||
                         port != m_openPort || user != m_openUser || typed != m_openPassword;
    const wxString password = DatabaseDialogs::passwordFor(server, typed);

    if (name.empty() || database.empty())
    {
        // An entry without a name ends the entry list and would hide every later one.
        refuse("Please fill in the entire form.");
        return;
    }
    const int count = DatabaseOptions::indexMax();
    if (name != m_openName)
    {
        for (int i = 0; i < count; ++i)
        {
            // Skipping the own index lets an entry change just the case of its name, "main" to
            // "Main", while the same name in another entry is a clash whatever its case.
            if (i != m_index && DatabaseOptions::name(i).CmpNoCase(name) == 0)
            {
                refuse("A database with this name already exists in this configuration.");
                return;
            }
        }
    }
    // Held by pointer so that it can be reset before each message box; otherwise the hourglass
    // would stay while the user has to answer.
    auto busy = std::make_unique<wxBusyCursor>();
    if (database != m_openDatabase && server == m_openServer)
    {
        for (int i = 0; i < count; ++i)
        {
            // Database names are compared without regard to case, the server text exactly.
            if (i != m_index && DatabaseOptions::postgresDatabase(i).CmpNoCase(database) == 0 &&
                DatabaseOptions::postgresServer(i) == server)
            {
                busy.reset();
                refuse("A database with this PostgreSQL Database name on this server already exists in this "
                       "configuration.");
                return;
            }
        }
        wxString error;
        if (!testDatabase(database, server, port, user, password, error))
        {
            busy.reset();
            refuse("A valid database with this name does not exist on this server.");
            return;
        }
    }
    // A new name alone also counts as a change, so even a rename needs a server that answers.
    if (changed)
    {
        wxString error;
        if (!testDatabase(database, server, port, user, password, error))
        {
            busy.reset();
            refuse("Database Test Failed:" + error);
            return;
        }
        busy.reset();
        DatabaseDialogs::box("Your changes have been saved.", "Database Edit Success", wxOK | wxICON_INFORMATION,
                             this);
        DatabaseOptions::name(m_index, name);
        DatabaseOptions::type(m_index, "postgres");
        DatabaseOptions::postgresDatabase(m_index, database);
        DatabaseOptions::postgresServer(m_index, server);
        DatabaseOptions::postgresPort(m_index, port);
        DatabaseOptions::postgresUser(m_index, user);
        DatabaseOptions::postgresPassword(m_index, password);
    }
    else
    {
        busy.reset();
        DatabaseDialogs::box("No changes made.", "Database Edit Success", wxOK | wxICON_INFORMATION, this);
    }
    // If the dialog is not modal it stays visible after endWith, and the disabled button prevents
    // a second save.
    m_save->Disable();
    m_database->Disable();
    endWith(wxID_OK);
}
