/*
 * Lets the user pick the databases to convert, the configured database that receives their hands,
 * and whether tournament detection runs. A hidden vnDatabaseList reads the server; its loaded
 * signal makes dbListLoaded() copy the rows into the visible check list. Each visible line carries
 * the database name in a fixed form, which getDatabases() takes apart again, so those two methods
 * must change together. Switching the server stores the new values, empties the check list and
 * reconnects the hidden list, which fills it again through the same signal.
 */
#include "Gui/Setup/vnConvertDatabasePage.h"

#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "Core/BitmapManager.h"
#include "Core/MessageBox.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Database/ConnectionManager.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Database/wdDatabasePostgresSetup.h"
#include "Gui/Setup/ConvertDatabaseList.h"

const wxString vnDatabaseConvert::m_strHelpTD =
    "Tournament Detection will analyze tournament hands and assign rebuys, addons & bounties. If you'd prefer "
    "for results to match the original database and for faster conversion, uncheck this item.";

// The defaults are filled in field by field, so a caller may give a server and leave the port at
// 0. The password uses a tab as its marker because an empty password is a value of its own and is
// kept as passed.
vnDatabaseConvert::vnDatabaseConvert(wxWindow* parent, vnSetupItemBase* item, int databaseTypes, wxString server_,
                                     int port_, wxString user_, wxString password_, bool runTourneyDetect_,
                                     wxString extraText)
    : vnSetupConfigBase(parent, item)
    , server(server_.empty() ? DatabaseOptions::defaultPostgresServer() : server_)
    , user(user_.empty() ? DatabaseOptions::defaultPostgresUser() : user_)
    , password(password_ == "\t" ? DatabaseOptions::defaultPostgresPassword() : password_)
    , port(port_ == 0 ? DatabaseOptions::defaultPostgresPort() : port_)
    , runTourneyDetect(runTourneyDetect_)
{
    wxString kind;
    // The kinds are bit flags and the first match decides the wording, so KIND_VN3 wins when
    // several are set. Each word ends in a space; with no match the text simply reads "your
    // existing databases".
    if (databaseTypes & vnDatabaseList::KIND_VN3)
        kind = "Velvane 3 ";
    else if (databaseTypes & (vnDatabaseList::KIND_HM1 | vnDatabaseList::KIND_HM2))
        kind = "Holdem Manager ";
    m_intro = new wxStaticText(this, wxID_ANY,
                               "Velvane can take hands from your existing " + kind +
                                   "databases and import them.\n\nPlease choose the databases you would like to "
                                   "convert from the list below.\n" +
                                   extraText);

    auto* serverBox = new wxStaticBoxSizer(wxVERTICAL, this, "PostgreSQL Server Information");
    auto* serverRow = new wxBoxSizer(wxHORIZONTAL);
    // Controls inside a static box sizer are created as children of the box itself. The text stays
    // empty until updateServerInfo() fills it.
    m_serverLine = new wxStaticText(serverBox->GetStaticBox(), wxID_ANY, wxString());
    auto* change = new wxHyperlinkCtrl(serverBox->GetStaticBox(), wxID_ANY, "Change", wxString());
    change->Bind(wxEVT_HYPERLINK, &vnDatabaseConvert::hlChangeServer, this);
    serverRow->Add(m_serverLine, 0, wxALIGN_CENTER_VERTICAL);
    serverRow->AddSpacer(15);
    serverRow->Add(change, 0, wxALIGN_CENTER_VERTICAL);
    serverBox->Add(serverRow, 0, wxALIGN_CENTER | wxALL, 5);

    auto* listBox = new wxStaticBoxSizer(wxVERTICAL, this, "Available Databases");
    m_checkList = new wxCheckListBox(listBox->GetStaticBox(), wxID_ANY);
    m_checkList->SetMinSize(wxSize(-1, 150));
    listBox->Add(m_checkList, 1, wxEXPAND | wxALL, 5);

    m_list = new vnDatabaseList(this, server, port, user, password, databaseTypes);
    // The check list has to exist before this connection is made, since dbListLoaded() writes into
    // it.
    m_slots.addSlot(m_list->loaded.connect(
        new Slot_0_MemFunc<vnDatabaseConvert>(&m_list->loaded, this, &vnDatabaseConvert::dbListLoaded)));
    // The list serves only as the source of the rows; hidden, it takes no room although it is
    // added to the sizer below.
    m_list->Hide();

    m_import = new vnComboBox(this, wxID_ANY, wxCB_DROPDOWN | wxCB_READONLY);
    const wxString active = ConnectionManager::inst()->getActiveDatabase();
    const int count = DatabaseOptions::indexMax();
    for (int i = 0; i < count; ++i)
    {
        const wxString name = DatabaseOptions::name(i);
        const int at = m_import->Append(name);
        // The hands go by default into the database in use at the moment; the user may pick
        // another configured one.
        if (name == active)
            m_import->SetSelection(at);
    }
    m_detect = new wxCheckBox(this, wxID_ANY, "Run Tournament Detection");
    m_detect->SetValue(runTourneyDetect);
    m_detect->Bind(wxEVT_CHECKBOX, &vnDatabaseConvert::chkRunTD, this);
    m_help = new vnImageButton(this, wxID_ANY, BitmapManager::inst().getBitmap("Icons/help.png"));
    m_help->Bind(wxEVT_BUTTON, &vnDatabaseConvert::btnHelpTD, this);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_intro, 0, wxEXPAND | wxALL, 10);
    sizer->Add(serverBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    sizer->Add(listBox, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    sizer->Add(m_list, 0);
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "Import Into:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* importRow = new wxBoxSizer(wxHORIZONTAL);
    importRow->Add(m_import, 1, wxALIGN_CENTER_VERTICAL);
    importRow->Add(m_detect, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    importRow->Add(m_help, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    grid->Add(importRow, 1, wxEXPAND);
    grid->AddSpacer(1);
    sizer->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizer(sizer);
    // The server line needs its text before Fit() measures the page, or its width would not be
    // counted.
    updateServerInfo();
    Fit();
    const wxSize size = GetSize();
    // The margin is added to the fitted size and the sum becomes the minimum: a fitted 400 by 300
    // gives 430 by 340.
    SetSize(size.GetWidth() + 30, size.GetHeight() + 40);
    SetMinSize(GetSize());
}

vnDatabaseConvert::~vnDatabaseConvert()
{
    // The slot holds a plain pointer to this page, so the signal is cut before the members it
    // would use go.
    m_slots.disconnectAll();
}

void vnDatabaseConvert::updateServerInfo()
{
    // Reads the fields and not the controls, so they must be set before the call. The layout runs
    // again because the centred row changes its width with the text.
    m_serverLine->SetLabel("Server:  " + server + "         Port:  " + wxString::Format("%d", port) +
                           "         User:  " + user);
    Layout();
}

void vnDatabaseConvert::dbListLoaded()
{
    // The signal comes again after each change of server, so the old lines are replaced and not
    // added to.
    m_checkList->Clear();
    vnReportCtrl* report = m_list->getReport();
    const int rows = report->getRowCount();
    for (int row = 0; row < rows; ++row)
    {
        const wxString name = report->getDataIndex(row, 1);
        const wxString description = report->getDataIndex(row, 2);
        // The database name has to be recoverable from the line. A database "hands1" described as
        // "Cash" becomes "Cash", a tab and "(hands1)"; with an empty or equal description the line
        // is just "hands1".
        const wxString line = description.empty() || description == name ? name : description + "\t(" + name + ")";
        const int at = m_checkList->Append(line);
        // Append() returns the position of the new line, which is what gets ticked.
        m_checkList->Check(static_cast<unsigned int>(at), true);
    }
}

Array<wxString> vnDatabaseConvert::getDatabases()
{
    Array<wxString> names;
    for (unsigned int i = 0; i < m_checkList->GetCount(); ++i)
    {
        if (!m_checkList->IsChecked(i))
            continue;
        const wxString line = m_checkList->GetString(i);
        // Undoes the form built in dbListLoaded(). For "Cash", a tab and "(hands1)" the marker is
        // found at 4, the text from 6 on is "hands1)", and cutting at the parenthesis leaves
        // "hands1". A parenthesis in the description does no harm, because the closing one is
        // searched only behind the marker.
        const int open = line.Find("\t(");
        if (open == wxNOT_FOUND)
        {
            // Without the marker the whole line is the database name.
            names.add(line);
            continue;
        }
        const wxString rest = line.Mid(static_cast<size_t>(open) + 2);
        const int close = rest.Find(')');
        names.add(close == wxNOT_FOUND ? rest : rest.Left(static_cast<size_t>(close)));
    }
    return names;
}

wxString vnDatabaseConvert::getImportDatabase()
{
    return m_import->GetValue();
}

void vnDatabaseConvert::changeServer(const wxString& server_, int port_, const wxString& user_,
                                     const wxString& password_)
{
    server = server_;
    port = port_;
    user = user_;
    password = password_;
    updateServerInfo();
    // The names of the old server must not stay ticked while the new one is being read, as
    // getDatabases() would return them together with the new server's address.
    m_checkList->Clear();
    m_list->connect(server, port, user, password);
}

void vnDatabaseConvert::hlChangeServer(wxHyperlinkEvent&)
{
    wdDatabasePostgresSetup dialog(this, false, false, "9.0", server, port, user, password);
    // Unless the dialog was accepted, neither the fields nor the list are touched.
    if (dialog.ShowModal() != wdDatabasePostgresSetup::resultAccepted)
        return;
    changeServer(dialog.getServer(), dialog.getPort(), dialog.getUser(), dialog.getPassword());
}

void vnDatabaseConvert::btnHelpTD(wxCommandEvent&)
{
    wxMessageBoxVN3(m_strHelpTD, "Help", wxOK, this, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}

void vnDatabaseConvert::chkRunTD(wxCommandEvent&)
{
    // The item takes the setting from this field when it applies the page, not from the check box,
    // so each click has to be copied.
    runTourneyDetect = m_detect->GetValue();
}
