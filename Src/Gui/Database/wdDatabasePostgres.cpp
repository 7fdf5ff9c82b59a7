#include "Gui/Database/wdDatabasePostgres.h"

#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/datetime.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "Core/DateFunctions.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/StringFunctions.h"
#include "Database/PostgresConnection.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/Database/DatabaseDialogSupport.h"
#include "Gui/Database/wdDatabasePostgresPicker.h"

namespace
{
constexpr int ID_ACCEPT = 6000;
constexpr int ID_EXISTS = 6001;
constexpr int ID_BROWSE = 6002;
constexpr int ID_TIMER = 6003;

const char* const kCreate = "C&reate";
const char* const kConnect = "Co&nnect";
const char* const kSave = "&Save";
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(wdDatabasePostgres, WindowDialog)
    EVT_BUTTON(ID_ACCEPT, wdDatabasePostgres::btnCreate)
    EVT_CHECKBOX(ID_EXISTS, wdDatabasePostgres::chkExists)
    EVT_HYPERLINK(ID_BROWSE, wdDatabasePostgres::hlBrowse)
    EVT_TIMER(ID_TIMER, wdDatabasePostgres::tmrAddAuto)
wxEND_EVENT_TABLE()
// clang-format on

wxString wdDatabasePostgres::generatedName(const wxDateTime& now)
{
    wxString stamp = wxFormatDateTime(now, "datetimes");
    stamp.Replace("/", "_");
    stamp.Replace(":", "");
    stamp.Replace(" ", "_");
    return "VN4_" + stamp;
}

wdDatabasePostgres::wdDatabasePostgres(wxWindow* parent, int index, const wxString& name, const wxString& database,
                                       bool unattended)
    : WindowDialog(parent, "Configure PostgreSQL Database", false, false, false, true, false, false)
    , m_index(index)
    , m_unattended(unattended)
{
    const wxString shownName = name.empty() ? generatedName(wxDateTime::Now()) : name;
    const wxString shownDatabase = database.empty() ? shownName : database;

    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* nameRow = new wxFlexGridSizer(1, 2, 2, 2);
    nameRow->AddGrowableCol(1);
    m_name = new wxTextCtrl(this, wxID_ANY, shownName, wxDefaultPosition, wxSize(250, -1), 0, wxDefaultValidator,
                            "name");
    nameRow->Add(new wxStaticText(this, wxID_ANY, "Name:"), 0, wxALIGN_CENTER_VERTICAL);
    nameRow->Add(m_name, 1, wxEXPAND);
    top->Add(nameRow, 0, wxEXPAND | wxALL, 6);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "PostgreSQL Server Information");
    wxWindow* area = box->GetStaticBox();
    auto* dbGrid = new wxFlexGridSizer(2, 2, 2, 2);
    dbGrid->AddGrowableCol(1);
    m_database = new wxTextCtrl(area, wxID_ANY, shownDatabase, wxDefaultPosition, wxSize(250, -1), 0,
                                wxDefaultValidator, "database");
    dbGrid->Add(new wxStaticText(area, wxID_ANY, "Database:"), 0, wxALIGN_CENTER_VERTICAL);
    dbGrid->Add(m_database, 1, wxEXPAND);
    dbGrid->AddSpacer(0);
    auto* existsRow = new wxBoxSizer(wxHORIZONTAL);
    m_exists = new wxCheckBox(area, ID_EXISTS, "This database already exists", wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "exists");
    m_browse = new vnHyperlinkCtrl(area, ID_BROWSE, "Browse Databases", wxString());
    m_browse->SetVisitedColour(m_browse->GetNormalColour());
    existsRow->Add(m_exists, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    existsRow->Add(m_browse, 0, wxALIGN_CENTER_VERTICAL);
    dbGrid->Add(existsRow);
    box->Add(dbGrid, 0, wxEXPAND | wxALL, 4);

    wxFlexGridSizer* serverGrid = DatabaseDialogs::serverFields(area, m_server, m_port, m_user, m_password);
    box->Add(serverGrid, 0, wxEXPAND | wxALL, 4);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_accept = new wxButton(area, ID_ACCEPT, kCreate);
    m_accept->SetDefault();
    m_cancel = new wxButton(area, wxID_CANCEL, "&Cancel");
    buttons->Add(m_accept, 0, wxALL, 4);
    buttons->Add(m_cancel, 0, wxALL, 4);
    box->Add(buttons, 0, wxALIGN_CENTER);
    top->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);

    if (index == -1 && !name.empty())
    {
        wxString error;
        bool exists = false;
        const wxString server = m_server->GetValue();
        const int port = DatabaseOptions::defaultPostgresPort();
        const wxString user = m_user->GetValue();
        const wxString password = m_password->GetValue();
        DatabaseDialogs::runResponsive([&]() {
            exists = PostgresConnection::isVN4Database(shownDatabase, server, port, user, password, error);
        });
        if (exists)
        {
            m_exists->SetValue(true);
            m_accept->SetLabel(kConnect);
        }
    }
    else if (index != -1)
    {
        m_name->SetValue(DatabaseOptions::name(index));
        m_database->SetValue(DatabaseOptions::postgresDatabase(index));
        m_server->SetValue(DatabaseOptions::postgresServer(index));
        m_port->SetValue(wxString::Format("%d", DatabaseOptions::postgresPort(index)));
        m_user->SetValue(DatabaseOptions::postgresUser(index));
        m_password->SetValue(DatabaseOptions::postgresPassword(index));
        m_exists->SetValue(true);
        m_accept->SetLabel(kSave);
        if (DatabaseDialogs::isInUse(DatabaseOptions::name(index)))
        {
            for (wxWindow* control : std::initializer_list<wxWindow*>{m_database, m_exists, m_browse, m_server,
                                                                      m_port, m_user, m_password})
                control->Disable();
        }
    }

    SetSizerAndFit(top);
    SetMinSize(GetSize());
    SetMaxSize(GetSize());
    Centre();

    if (unattended)
    {
        for (wxWindow* control : std::initializer_list<wxWindow*>{m_name, m_database, m_server, m_port, m_user,
                                                                  m_password, m_accept, m_cancel})
            control->Disable();
        m_timer.SetOwner(this, ID_TIMER);
        m_timer.StartOnce(500);
    }
}

wxString wdDatabasePostgres::getMode() const
{
    return m_accept->GetLabel();
}

void wdDatabasePostgres::chkExists(wxCommandEvent&)
{
    m_accept->SetLabel(m_exists->GetValue() ? kConnect : kCreate);
}

void wdDatabasePostgres::hlBrowse(wxHyperlinkEvent&)
{
    wdDatabasePostgresPicker picker(this, m_server->GetValue(), wxGetAsInt(m_port->GetValue(), 10, 0),
                                    m_user->GetValue(), m_password->GetValue(), wdDatabasePostgresPicker::FLAG_VN4);
    if (picker.ShowModal() != wdDatabasePostgresPicker::resultChosen)
        return;
    m_database->SetValue(picker.getDatabase());
    m_exists->SetValue(true);
    wxCommandEvent changed(wxEVT_CHECKBOX, ID_EXISTS);
    chkExists(changed);
}

void wdDatabasePostgres::tmrAddAuto(wxTimerEvent&)
{
    wxCommandEvent accept(wxEVT_BUTTON, ID_ACCEPT);
    btnCreate(accept);
}

void wdDatabasePostgres::endWith(int code)
{
    if (IsModal())
        EndModal(code);
    else
        SetReturnCode(code);
}

void wdDatabasePostgres::btnCreate(wxCommandEvent&)
{
    std::unique_ptr<wxBusyInfo> notice;
    if (m_unattended)
        notice = std::make_unique<wxBusyInfo>("Setting up initial database...", this);

    const wxString name = m_name->GetValue();
    const wxString database = m_database->GetValue();
    const wxString server = m_server->GetValue();
    const int port = wxGetAsInt(m_port->GetValue(), 10, 0);
    const wxString user = m_user->GetValue();
    const wxString password = DatabaseDialogs::passwordFor(server, m_password->GetValue());

    if (m_unattended)
    {
        bool reachable = false;
        DatabaseDialogs::runResponsive([&]() {
            PostgresConnection probe;
            wxString ignored;
            reachable = probe.connect(database, server, port, user, password, ignored);
            probe.disconnect();
        });
        if (reachable)
            m_accept->SetLabel(kConnect);
    }

    wxString message;
    bool ok = true;
    int target = -1;
    const wxString mode = m_accept->GetLabel();
    {
        wxBusyCursor busy;
        if (mode == kCreate)
        {
            // An empty name matches the end of the entry list: it is taken, too.
            if (name.empty() || DatabaseOptions::indexFromName(name) != -1)
            {
                message = "A database with this name already exists.";
                ok = false;
            }
            else
            {
                wxString error;
                DatabaseDialogs::runResponsive([&]() {
                    ok = PostgresConnection::createDatabase(database, server, port, user, password, error);
                });
                if (ok)
                {
                    target = DatabaseOptions::indexMax();
                    message = "PostgreSQL database '" + database + "' successfully created.";
                }
                else
                {
                    message = "Unable to create PostgreSQL database: " + database + "\nReason: " + error;
                }
            }
        }
        else if (name.empty() || database.empty())
        {
            // An entry without a name would end the entry list and hide every later one.
            message = "Please fill in the entire form.";
            ok = false;
        }
        else
        {
            const int count = DatabaseOptions::indexMax();
            for (int i = 0; i < count && target == -1; ++i)
            {
                if (DatabaseOptions::postgresDatabase(i).CmpNoCase(database) == 0)
                    target = i;
            }
            if (target == -1)
                target = count;
            message = "PostgreSQL database '" + database + "' successfully saved.";
            if (mode == kConnect)
            {
                wxString error;
                bool connected = false;
                bool valid = false;
                DatabaseDialogs::runResponsive([&]() {
                    PostgresConnection connection;
                    connected = connection.connect(database, server, port, user, password, error);
                    if (connected)
                        valid = connection.isVN4Database();
                    connection.disconnect();
                });
                if (!connected)
                {
                    message = "Unable to connect to PostgreSQL database: " + database + "\nReason: " + error;
                    ok = false;
                }
                else if (!valid)
                {
                    message = "Database '" + database + "' is not a valid Velvane" + " database.";
                    ok = false;
                }
            }
        }
    }
    notice.reset();

    if (!ok)
    {
        DatabaseDialogs::box(message, "PostgreSQL Database Error", wxOK | wxICON_ERROR, this);
        if (m_unattended)
            endWith(wxID_CANCEL);
        return;
    }
    DatabaseOptions::name(target, name);
    DatabaseOptions::type(target, "postgres");
    DatabaseOptions::postgresDatabase(target, database);
    DatabaseOptions::postgresServer(target, server);
    DatabaseOptions::postgresPort(target, port);
    DatabaseOptions::postgresUser(target, user);
    DatabaseOptions::postgresPassword(target, password);
    DatabaseDialogs::box(message, "PostgreSQL Database Success", wxOK | wxICON_INFORMATION, this);
    m_accept->Disable();
    m_database->Disable();
    m_exists->SetValue(false);
    endWith(wxID_OK);
}
