/*
 * Shows the configured databases in a grid with buttons to manage them, or, in select-default
 * mode, makes the user pick or create a valid default. The database's index in DatabaseOptions
 * ties everything together: it is the grid row's id, the hidden Index cell and the position in
 * m_rowInfo, which keeps validity and size text. The constructor fills the grid from the settings
 * and then starts a populator thread; results arrive as databaseInfoEvent, and winInfo stores them
 * and redraws one row. Handlers that change the list must bring m_rowInfo into step before they
 * call repopulate.
 */
#include "Gui/Database/wdDatabaseMgmt.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/System.h"
#include "Database/ConnectionManager.h"
#include "Database/PostgresConnection.h"
#include "Gui/Controls/vnHtmlWindow.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Database/DatabaseDialogSupport.h"
#include "Gui/Database/wdDatabaseEdit.h"
#include "Gui/Database/wdDatabasePostgres.h"
#include "Gui/WindowMain.h"
#include "Notes/NotesManager.h"

// Carries one database's check result: the int is its index, the string its size text or the
// marker "{INVALID}". winInfo handles it.
wxDEFINE_EVENT(databaseInfoEvent, wxCommandEvent);

namespace
{
// These ids link the buttons and the housekeeping and rebuild menu items to their handlers in the
// event table, and button() finds a button by the same id. ID_MESSAGE names the HTML panel and has
// no handler in the table.
constexpr int ID_NEW = 6000;
constexpr int ID_REMOVE = 6001;
constexpr int ID_DELETE = 6002;
constexpr int ID_EDIT = 6003;
constexpr int ID_DEFAULT = 6004;
constexpr int ID_ACTIVE = 6005;
constexpr int ID_HOUSEKEEP = 6006;
constexpr int ID_BACKUP = 6007;
constexpr int ID_RESTORE = 6008;
constexpr int ID_REBUILD = 6009;
constexpr int ID_START = 6010;
constexpr int ID_RESTART = 6011;
constexpr int ID_MESSAGE = 6012;
constexpr int ID_VACUUM_ANALYZE = 6014;
constexpr int ID_VACUUM_FULL = 6015;
constexpr int ID_REINDEX = 6016;
constexpr int ID_CLUSTER = 6017;
constexpr int ID_REBUILD_FULL = 6020;
constexpr int ID_REBUILD_CUSTOM = 6021;

const char* const kComponent = "wdDatabaseMgmt";
// Put in front of a cell's text to grey it. The prefix becomes part of the stored cell, so cells
// that the code reads back, Index and Valid, are written without it.
const char* const kGrey = "{CLR:707070}";

// Process-wide: a close of select-default mode that the user confirmed.
bool g_closeConfirmed = false;

// The order must match the addColumn calls in the constructor, because these values are used as
// column positions. Index, Valid and Connections are added with width 0; the first two serve as
// storage that selectedIndex and rptRowChange read back.
enum Column
{
    colIndex = 0,
    colFlags,
    colName,
    colValid,
    colSize,
    colServer,
    colPort,
    colUser,
    colDatabase,
    colConnections,
};

// The system's button face colour in the form HTML attributes accept, so that the message panel
// blends into the dialog around it.
wxString faceColour()
{
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return wxString::Format("rgb(%d,%d,%d)", face.Red(), face.Green(), face.Blue());
}

// Uses the logo file scaled to 207 by 43 pixels and falls back to the dialog's own logo when the
// file is missing or does not load as a PNG. Testing for the file first spares the user the
// toolkit's error message about a missing image.
wxBitmap logoBitmap()
{
    wxImage image;
    const wxString path = Options::getDataDirectory() + "/Images/logo_vn.png";
    if (wxFileExists(path) && image.LoadFile(path, wxBITMAP_TYPE_PNG) && image.IsOk())
        return wxBitmap(image.Scale(207, 43, wxIMAGE_QUALITY_HIGH));
    return WindowDialog::getLogoBitmap();
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(wdDatabaseMgmt, WindowDialog)
    EVT_BUTTON(ID_NEW, wdDatabaseMgmt::btnAdd)
    EVT_BUTTON(ID_EDIT, wdDatabaseMgmt::btnEdit)
    EVT_BUTTON(ID_REMOVE, wdDatabaseMgmt::btnRemove)
    EVT_BUTTON(ID_DELETE, wdDatabaseMgmt::btnDelete)
    EVT_BUTTON(ID_DEFAULT, wdDatabaseMgmt::btnDefault)
    EVT_BUTTON(ID_ACTIVE, wdDatabaseMgmt::btnActive)
    EVT_BUTTON(ID_HOUSEKEEP, wdDatabaseMgmt::btnHousekeep)
    EVT_BUTTON(ID_BACKUP, wdDatabaseMgmt::btnBackup)
    EVT_BUTTON(ID_RESTORE, wdDatabaseMgmt::btnRestore)
    EVT_BUTTON(ID_REBUILD, wdDatabaseMgmt::btnRebuildCache)
    EVT_BUTTON(ID_START, wdDatabaseMgmt::btnStart)
    EVT_BUTTON(ID_RESTART, wdDatabaseMgmt::btnRestart)
    EVT_MENU(ID_VACUUM_ANALYZE, wdDatabaseMgmt::menuHouseVacuumAnalyze)
    EVT_MENU(ID_VACUUM_FULL, wdDatabaseMgmt::menuHouseVacuumFull)
    EVT_MENU(ID_REINDEX, wdDatabaseMgmt::menuHouseReindex)
    EVT_MENU(ID_CLUSTER, wdDatabaseMgmt::menuHouseCluster)
    EVT_MENU(ID_REBUILD_FULL, wdDatabaseMgmt::menuRebuildFull)
    EVT_MENU(ID_REBUILD_CUSTOM, wdDatabaseMgmt::menuRebuildCustom)
    EVT_CLOSE(wdDatabaseMgmt::OnCloseWindow)
    EVT_COMMAND(wxID_ANY, databaseInfoEvent, wdDatabaseMgmt::winInfo)
wxEND_EVENT_TABLE()
// clang-format on

wdDatabaseMgmt::Hooks& wdDatabaseMgmt::hooks()
{
    // Being local to the function, the object is built on the first call, so hooks can be
    // installed at any point of program start without depending on the initialisation order of
    // other files.
    static Hooks s_hooks;
    return s_hooks;
}

int wdDatabaseMgmt::open(wxWindow* parent, bool selectDefault)
{
    // The automatic notes stay off the databases while they are managed; a thread the user
    // started runs again afterwards, one that import started waits for the next import.
    NotesManager::m_inst.stopThread(false);
    int result = 0;
    {
        // The inner block destroys the dialog, and with it waits for the populator thread, before
        // the notes thread may start again below.
        wdDatabaseMgmt dialog(parent, selectDefault);
        result = dialog.ShowModal();
    }
    NotesManager::m_inst.possiblyStartThread();
    return result;
}

wdDatabaseMgmt::wdDatabaseMgmt(wxWindow* parent, bool selectDefault)
    : WindowDialog(parent, selectDefault ? "Select Default Database" : "Database Management", true, false, false,
                   true, false, false)
    , m_selectDefaultMode(selectDefault)
{
    // The server's version, from the default account.
    wxString version;
    // The lambda writes to the local version through a reference and the result is used further
    // down, so this relies on runResponsive returning only once the work is finished. A failed
    // connection or an exception leaves the text empty and the label blank; the dialog opens all
    // the same.
    DatabaseDialogs::runResponsive([&]() {
        try
        {
            auto* connection = new PostgresConnection;
            SmartPointer<Connection> shared(connection);
            wxString error;
            if (connection->connect("postgres", DatabaseOptions::defaultPostgresServer(),
                                    DatabaseOptions::defaultPostgresPort(), DatabaseOptions::defaultPostgresUser(),
                                    DatabaseOptions::defaultPostgresPassword(), error))
            {
                version = "PostgreSQL v" + PostgresConnection::getVersion(shared);
                connection->disconnect();
            }
        }
        catch (const std::exception&)
        {
            version.clear();
        }
    });

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Velvane Databases");
    // The grid's parent is the static box and not the dialog, as the toolkit wants for controls
    // laid out inside a static box sizer.
    m_grid = new vnReportCtrl(box->GetStaticBox(), "Databases");
    m_grid->SetMinSize(wxSize(590, 175));
    m_grid->allowRowHighlight(true);
    m_grid->drawGridLines(false);
    using RC = vnReportCtrl;
    m_grid->addColumn("Index", wxString(), 0, RC::SORT_TEXT, RC::ALIGN_LEFT, RC::ALIGN_CENTER, false);
    m_grid->addColumn("Flags", wxString(), 90, RC::SORT_TEXT, RC::ALIGN_CENTER, RC::ALIGN_CENTER, false);
    m_grid->addColumn("Database Name", "Database Name", 100, RC::SORT_TEXT, RC::ALIGN_LEFT, RC::ALIGN_LEFT, true);
    m_grid->addColumn("Valid", wxString(), 0, RC::SORT_TEXT, RC::ALIGN_LEFT, RC::ALIGN_CENTER, false);
    m_grid->addColumn("Size", "Database Size", 70, RC::SORT_TEXT, RC::ALIGN_RIGHT, RC::ALIGN_CENTER, false);
    m_grid->addColumn("Server", "Database Server Address", 100, RC::SORT_TEXT, RC::ALIGN_LEFT, RC::ALIGN_LEFT, false);
    m_grid->addColumn("Port", "Database Server Port", 50, RC::SORT_NUMBER, RC::ALIGN_CENTER, RC::ALIGN_CENTER, false);
    m_grid->addColumn("User", "Database User Name", 70, RC::SORT_TEXT, RC::ALIGN_LEFT, RC::ALIGN_LEFT, false);
    m_grid->addColumn("Database", "Database Name on Server", 100, RC::SORT_TEXT, RC::ALIGN_LEFT, RC::ALIGN_LEFT,
                      true);
    m_grid->addColumn("Connections", "Number of active connections to the database", 0, RC::SORT_NUMBER,
                      RC::ALIGN_CENTER, RC::ALIGN_CENTER, false);
    box->Add(m_grid, 1, wxEXPAND | wxALL, 4);

    m_newButton = new wxButton(this, ID_NEW, "&New");
    m_defaultButton = new wxButton(this, ID_DEFAULT, "Set &Default");
    // These pointers stay null in select-default mode, where the buttons do not exist. Code below
    // that uses them must either accept null, as the put helper does, or run in management mode
    // alone.
    wxButton* edit = nullptr;
    wxButton* remove = nullptr;
    wxButton* remove2 = nullptr;
    wxButton* active = nullptr;
    wxButton* backup = nullptr;
    wxButton* restore = nullptr;
    wxButton* rebuild = nullptr;
    wxButton* housekeep = nullptr;
    if (!selectDefault)
    {
        edit = new wxButton(this, ID_EDIT, "&Edit");
        remove = new wxButton(this, ID_REMOVE, "Re&move");
        remove2 = new wxButton(this, ID_DELETE, "De&lete");
        active = new wxButton(this, ID_ACTIVE, "Set &Active");
        backup = new wxButton(this, ID_BACKUP, "&Backup...");
        restore = new wxButton(this, ID_RESTORE, "&Restore...");
        rebuild = new wxButton(this, ID_REBUILD, "Rebuild &Cache");
        housekeep = new wxButton(this, ID_HOUSEKEEP, "&Housekeeping");
    }
    m_startButton = new wxButton(this, ID_START, "&Start Service");
    m_restartButton = new wxButton(this, ID_RESTART, "Res&tart Service");
    m_closeButton = new wxButton(this, wxID_OK, "Cl&ose");
    m_version = new wxStaticText(this, wxID_ANY, version);

    auto* top = new wxBoxSizer(wxVERTICAL);
    if (selectDefault)
    {
        // This mode offers no Close button; the user leaves by choosing or creating a default, or
        // through the window's own close, which OnCloseWindow questions. Set Default stays
        // disabled until rptRowChange sees a row that is not marked invalid.
        m_closeButton->Disable();
        m_defaultButton->Disable();
        m_closeButton->Hide();

        auto* band = new wxPanel(this, wxID_ANY);
        band->SetBackgroundColour(*wxWHITE);
        auto* bandSizer = new wxBoxSizer(wxHORIZONTAL);
        bandSizer->AddStretchSpacer();
        bandSizer->Add(new wxStaticBitmap(band, wxID_ANY, logoBitmap()), 0, wxALIGN_CENTER_VERTICAL);
        bandSizer->AddStretchSpacer();
        band->SetSizer(bandSizer);
        top->Add(band, 0, wxEXPAND);
        top->Add(new wxStaticLine(this), 0, wxEXPAND);

        m_messagePanel = new vnHtmlWindow(this, ID_MESSAGE, wxDefaultPosition, wxSize(570, 120),
                                          wxHW_SCROLLBAR_AUTO);
        m_messagePanel->SetMinSize(wxSize(570, 120));
        m_messagePanel->SetMaxSize(wxSize(-1, 120));
        m_messagePanel->SetPage(
            "<html><body link='rgb(0,88,0)' bgcolor='" + faceColour() +
            "'><center><table border='0'><tr><td cellvalign='center'><img src='" + Options::getDataDirectory() +
            "/Images/Icons/msg_error.png'/></td><td><font color='#660000'>Error connecting to the default "
            "database.<br><br>Please select one of the valid databases below or create a new one.<br><br><i>Note: "
            "It may take time for the database list to fully populate.</i></font></td></tr></table></center>"
            "</body></html>");
        top->Add(m_messagePanel, 0, wxEXPAND);
        top->Add(new wxStaticLine(this), 0, wxEXPAND);
        using RowSlot = Slot_1_MemFunc<wdDatabaseMgmt, int>;
        // Connected in this mode only, since rptRowChange has nothing to do in the other one. The
        // connection is kept in m_slots so that the destructor can cut it.
        m_slots.addSlot(
            m_grid->sigRowChanged.connect(new RowSlot(&m_grid->sigRowChanged, this, &wdDatabaseMgmt::rptRowChange)));
    }
    top->Add(box, 1, wxEXPAND | wxALL, 6);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    // The cells fill row by row, eight to a row, so the order of the calls below is the layout.
    auto* buttons = new wxFlexGridSizer(2, 8, 1, 1);
    // A null button still takes up a cell, as an empty spacer, so the buttons after it keep their
    // columns.
    const auto put = [buttons](wxButton* button) {
        if (button)
            buttons->Add(button, 0, wxALL | wxEXPAND, 2);
        else
            buttons->AddSpacer(0);
    };
    if (selectDefault)
    {
        put(m_newButton);
        put(m_defaultButton);
        put(m_startButton);
        put(m_restartButton);
    }
    else
    {
        // The first row is New, Edit, Set Default, gap, Backup, Rebuild Cache, gap, Start: eight
        // cells. Remove therefore begins the second row, beneath New, and Restart ends it beneath
        // Start. Adding or dropping one item shifts everything after it, so change both rows
        // together.
        for (wxButton* button : {m_newButton, edit, m_defaultButton})
            put(button);
        buttons->AddSpacer(10);
        put(backup);
        put(rebuild);
        buttons->AddSpacer(10);
        put(m_startButton);
        for (wxButton* button : {remove, remove2, active})
            put(button);
        buttons->AddSpacer(10);
        put(restore);
        put(housekeep);
        buttons->AddSpacer(10);
        put(m_restartButton);
    }
    bottom->Add(buttons, 0, wxALL, 4);
    bottom->AddStretchSpacer();
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(m_version, 0, wxALIGN_RIGHT | wxBOTTOM, 4);
    right->Add(m_closeButton, 0, wxALIGN_RIGHT);
    bottom->Add(right, 0, wxALIGN_BOTTOM | wxALL, 6);
    top->Add(bottom, 0, wxEXPAND);

    // The mode test comes first because four of these pointers are null in select-default mode.
    // The buttons are set once, when the dialog opens; btnActive asks again at the click for an
    // import that began later.
    if (!selectDefault && DatabaseDialogs::isImporting())
    {
        for (wxButton* button : {backup, housekeep, active, restore, m_startButton, m_restartButton})
            button->Disable();
    }

    SetSizerAndFit(top);
    int width = 800;
    int height = GetSize().GetHeight();
    int storedWidth = 0;
    int storedHeight = 0;
    // Both values stay 0 when no size is stored, and the dialog then opens 800 wide at its fitted
    // height. OnCloseWindow stores the size under the same key.
    GuiOptions::getWindowSize("DatabaseManagement", storedWidth, storedHeight);
    if (storedWidth >= 1 && storedHeight >= 1)
    {
        width = storedWidth;
        height = storedHeight;
    }
    SetSize(width, height);
    if (parent && parent->IsShown())
        CentreOnParent();
    else
        CentreOnScreen();

    // One entry per database, in index order, must exist before repopulate reads them and before
    // the thread starts, because winInfo drops results for an index outside the vector. In
    // select-default mode rows begin as invalid, so none can be chosen before its check has come
    // back; in management mode they begin as valid with no size.
    const int count = DatabaseOptions::indexMax();
    m_rowInfo.reserve(static_cast<size_t>(std::max(count, 10)));
    for (int i = 0; i < count; ++i)
        m_rowInfo.emplace_back(!selectDefault, wxString());
    repopulate();
    updateServiceButtons();
    // Started after the grid and m_rowInfo are ready, as the thread is given a pointer to this
    // dialog. The member keeps hold of it so that the destructor can stop it and wait.
    m_populator = SmartPointer<ThreadInterface>(new vnDatabasePopulator(this));
    ThreadPool::sm_inst.start(m_populator);
    Refresh();
}

wdDatabaseMgmt::~wdDatabaseMgmt()
{
    if (m_populator)
    {
        // The stop request comes first so that the wait does not last for the whole list. Without
        // the wait the thread could go on using a dialog that is already destroyed.
        m_populator->stop();
        m_populator->wait();
    }
    m_populator = SmartPointer<ThreadInterface>();
    m_slots.disconnectAll();
}

// Null when no window has the id or the window is not a button; ID_EDIT, for example, gives null
// in select-default mode.
wxButton* wdDatabaseMgmt::button(int id) const
{
    return dynamic_cast<wxButton*>(FindWindow(id));
}

wxString wdDatabaseMgmt::versionLabel() const
{
    return m_version->GetLabel();
}

// In management mode the close goes straight through: the thread is told to stop, with the waiting
// left to the destructor, and the size is saved. In select-default mode the first attempt asks the
// user, unless the close cannot be vetoed or a default has been chosen. Once confirmed, a further
// close takes the direct path.
void wdDatabaseMgmt::OnCloseWindow(wxCloseEvent& event)
{
    if (!m_selectDefaultMode || g_closeConfirmed)
    {
        if (m_populator)
            m_populator->stop();
        const wxSize size = GetSize();
        GuiOptions::setWindowSize("DatabaseManagement", size.GetWidth(), size.GetHeight());
        g_closeConfirmed = false;
        WindowDialog::winClose(event);
        return;
    }
    // Set before the question and taken back only if the user stays. On the way out it remains
    // true, so a following close event is not questioned again, and the direct branch then clears
    // it.
    g_closeConfirmed = true;
    if (event.CanVeto() && !m_defaultChosen)
    {
        const wxString site = Options::getString("General", "WebSiteUrl", "https://www.velvane.com");
        const int answer = wxMessageBoxVN3(
            "Please select a valid database.<br><br>Note: Certain firewall issues may inhibit all PostgreSQL "
            "functionality. Please see <a href='" + site + "'>" + site + "</a>.",
            "Action Required", wxOK | wxCANCEL | wxICON_EXCLAMATION, this, false, 4, 0, "&OK", "&Exit Velvane",
            "&Yes", "&No");
        // Cancel is the button labelled Exit; every other answer keeps the dialog open by vetoing
        // the close.
        if (answer != wxCANCEL)
        {
            g_closeConfirmed = false;
            event.Veto();
            return;
        }
    }
    WindowDialog::winClose(event);
}

// Takes the index from the hidden cell and not from the row number, because sorting the grid can
// make the two differ.
int wdDatabaseMgmt::selectedIndex()
{
    const int row = m_grid->getActiveRow();
    const wxString cell = row >= 0 ? m_grid->getDataIndex(row, colIndex) : wxString();
    return wxGetAsInt(cell, 10, 0);
}

// Rebuilds all rows from the settings and m_rowInfo. Change both before calling: a stale m_rowInfo
// would show one database's size and validity beside another's name.
void wdDatabaseMgmt::repopulate()
{
    m_grid->clear();
    const int count = DatabaseOptions::indexMax();
    for (int i = 0; i < count; ++i)
        populateRow(i);
    m_grid->recalcSize();
    m_grid->Refresh();
}

void wdDatabaseMgmt::populateRow(int index)
{
    const wxString name = DatabaseOptions::name(index);
    const bool isDefault = DatabaseOptions::isDefault(index);
    const bool isActive = name == ConnectionManager::inst()->getActiveDatabase();
    wxString flags;
    if (isDefault && isActive)
        flags = "Default/Active";
    else if (isDefault)
        flags = "Default";
    else if (isActive)
        flags = "Active";

    wxString server;
    wxString user;
    wxString database;
    int port = 0;
    // For other types the server, user and database cells stay blank and the port shows as 0.
    if (DatabaseOptions::type(index) == "postgres")
    {
        server = DatabaseOptions::postgresServer(index);
        port = DatabaseOptions::postgresPort(index);
        user = DatabaseOptions::postgresUser(index);
        database = DatabaseOptions::postgresDatabase(index);
    }
    // An index with no m_rowInfo entry is shown as valid with an unknown size.
    bool valid = true;
    wxString sizeText;
    if (index >= 0 && static_cast<size_t>(index) < m_rowInfo.size())
    {
        valid = m_rowInfo[static_cast<size_t>(index)].first;
        sizeText = m_rowInfo[static_cast<size_t>(index)].second;
    }
    // For an invalid default database that is not active, the flags cell becomes
    // "{CLR:707070}Default" and the size cell "{CLR:707070}N/A". A valid one still waiting for its
    // size has plain text apart from the grey N/A.
    const wxString prefix = valid ? wxString() : wxString(kGrey);
    const wxString sizeCell = sizeText.empty() ? wxString(kGrey) + "N/A" : sizeText;

    // An empty name cell means the row does not exist yet. That lets the same method add rows for
    // repopulate after a clear and update them in place for winInfo.
    if (m_grid->getData(index, colName).empty())
        m_grid->addRow(index);
    m_grid->setData(index, colIndex, wxString::Format("%d", index));
    m_grid->setData(index, colFlags, prefix + flags);
    m_grid->setData(index, colName, prefix + name);
    // Written without the colour prefix, since rptRowChange compares the cell with "false"
    // exactly.
    m_grid->setData(index, colValid, valid ? "true" : "false");
    m_grid->setData(index, colSize, sizeCell);
    m_grid->setData(index, colServer, prefix + server);
    m_grid->setData(index, colPort, prefix + wxString::Format("%d", port));
    m_grid->setData(index, colUser, prefix + user);
    m_grid->setData(index, colDatabase, prefix + database);
    m_grid->setData(index, colConnections, prefix + ConnectionManager::inst()->numConnectionsDisplay(name));
    if (isActive)
        m_grid->setActiveRowID(index);
    m_grid->Refresh();
}

// Checks the database before touching the settings, so a false result, already explained to the
// user, leaves the old default in force.
bool wdDatabaseMgmt::setDefaultDB(int index)
{
    const wxString name = DatabaseOptions::name(index);
    bool valid = false;
    DatabaseDialogs::runResponsive([&]() { valid = PostgresConnection::isDatabaseValid(name); });
    if (!valid)
    {
        DatabaseDialogs::box("Please select from the valid databases", "Unable to Change Databases",
                             wxOK | wxICON_EXCLAMATION, this);
        return false;
    }
    const int count = DatabaseOptions::indexMax();
    // With two arguments isDefault sets the flag, with one it reads it. Clearing all entries first
    // keeps a single default.
    for (int i = 0; i < count; ++i)
        DatabaseOptions::isDefault(i, false);
    DatabaseOptions::isDefault(index, true);
    return true;
}

void wdDatabaseMgmt::rptRowChange(int row)
{
    if (!m_selectDefaultMode)
        return;
    // Set Default is available only with a row selected that is not marked invalid, which is why
    // winInfo calls this method again when results come in.
    m_defaultButton->Enable(row >= 0 && m_grid->getDataIndex(row, colValid) != "false");
    updateServiceButtons();
    Refresh();
}

void wdDatabaseMgmt::winInfo(wxCommandEvent& event)
{
    const int index = event.GetInt();
    // The bounds test is needed because the index comes from the event and m_rowInfo can shrink
    // through removeEntry while the dialog is open.
    if (index < 0 || static_cast<size_t>(index) >= m_rowInfo.size())
        return;
    const wxString result = event.GetString();
    // Anything other than the marker is taken as the size text. For index 2, "15 MB" stores {true,
    // "15 MB"}, and "{INVALID}" stores {false, empty}, which populateRow turns into a grey row.
    if (result != "{INVALID}")
        m_rowInfo[static_cast<size_t>(index)] = {true, result};
    else
        m_rowInfo[static_cast<size_t>(index)] = {false, wxString()};
    populateRow(index);
    // The result may concern the selected row. Without this call Set Default would keep its old
    // state until the user moved to another row.
    if (m_selectDefaultMode && m_grid->getActiveRow() >= 0)
        rptRowChange(m_grid->getActiveRow());
}

// ---- Buttons ----

void wdDatabaseMgmt::btnAdd(wxCommandEvent&)
{
    if (m_busy)
        return;
    wdDatabasePostgres dialog(this, -1, wxString(), wxString(), false);
    if (dialog.ShowModal() != wxID_OK)
        return;
    if (m_selectDefaultMode)
    {
        // The new database is taken to be the last entry in the settings: with three configured
        // after the dialog, that is index 2.
        setDefaultDB(DatabaseOptions::indexMax() - 1);
        m_defaultChosen = true;
        EndModal(wxID_OK);
        return;
    }
    // Must come before repopulate so the added row finds its entry. The word "New" stands in the
    // size column, as the size has not been measured.
    m_rowInfo.emplace_back(true, "New");
    repopulate();
}

void wdDatabaseMgmt::btnEdit(wxCommandEvent&)
{
    if (m_busy)
        return;
    const int index = selectedIndex();
    // Read before the dialog opens, because an edit can change the name and the comparison would
    // then fail. Afterwards the same index yields the current name for the connection manager.
    const bool wasActive = DatabaseOptions::name(index) == ConnectionManager::inst()->getActiveDatabase();
    {
        wdDatabaseEdit dialog(this, index, wxString(), wxString(), wxString());
        if (dialog.ShowModal() == wxID_OK)
            repopulate();
    }
    if (wasActive)
        ConnectionManager::inst()->renameActiveDatabase(DatabaseOptions::name(index));
}

void wdDatabaseMgmt::removeEntry(int index)
{
    // Read before the removal, which shifts the later indexes down: after removing index 1 of
    // three, the former index 2 is index 1. Erasing the same position from m_rowInfo keeps sizes
    // and validity beside the right names.
    const bool wasDefault = DatabaseOptions::isDefault(index);
    DatabaseOptions::removeDatabase(index);
    // The first remaining database takes over as default; with none left there is nothing to mark.
    if (wasDefault && DatabaseOptions::indexMax() > 0)
        DatabaseOptions::isDefault(0, true);
    if (index >= 0 && static_cast<size_t>(index) < m_rowInfo.size())
        m_rowInfo.erase(m_rowInfo.begin() + index);
    repopulate();
}

// True means the action is refused and the user has been told, so the caller only has to return.
// The active database is tested first to give the more exact message; the verb is inserted as it
// is, for example "You cannot remove the active database."
bool wdDatabaseMgmt::refusedInUse(const wxString& name, const wxString& verb, const wxString& caption)
{
    ConnectionManager* manager = ConnectionManager::inst();
    wxString message;
    if (name == manager->getActiveDatabase())
        message = "You cannot " + verb + " the active database.";
    else if (manager->hasConnectionTo(name))
        message = "You cannot " + verb + " a database that is in use!";
    else
        return false;
    DatabaseDialogs::box(message, caption, wxOK | wxICON_ERROR, this);
    return true;
}

void wdDatabaseMgmt::btnRemove(wxCommandEvent&)
{
    if (m_busy)
        return;
    const int index = selectedIndex();
    const wxString name = DatabaseOptions::name(index);
    if (refusedInUse(name, "remove", "Unable to Remove"))
        return;
    if (DatabaseDialogs::box("Removing a database does not delete it.  It only removes it from Velvane's "
                             "settings.\n\nAre you sure you want to remove database " +
                                 name + "?",
                             "Confirm Removal", wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    removeEntry(index);
}

void wdDatabaseMgmt::btnDelete(wxCommandEvent&)
{
    if (m_busy)
        return;
    const int index = selectedIndex();
    const wxString name = DatabaseOptions::name(index);
    if (refusedInUse(name, "delete", "Unable to Delete"))
        return;
    if (DatabaseDialogs::box("This will permanently delete this database.  There is no way to undo this "
                             "action.\n\nAre you sure you want to delete database " +
                                 name + "?",
                             "Confirm Deletion", wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    wxString error;
    bool ok = false;
    {
        // The block ends the busy cursor before a message box appears. The lambda fills ok and
        // error by reference, and both are read after runResponsive returns.
        wxBusyCursor busy;
        DatabaseDialogs::runResponsive([&]() { ok = ConnectionManager::inst()->destroyDatabase(name, error); });
    }
    if (!ok)
    {
        DatabaseDialogs::box(error, "Unable to Delete Database", wxOK | wxICON_ERROR, this);
        return;
    }
    // Reached only after the database was destroyed; when that fails, the entry stays in the
    // settings and the grid.
    removeEntry(index);
    DatabaseDialogs::box("Database successfully deleted.", "Database Deleted", wxOK | wxICON_INFORMATION, this);
}

void wdDatabaseMgmt::btnDefault(wxCommandEvent&)
{
    if (m_busy)
        return;
    // On refusal setDefaultDB has already shown the reason, and in select-default mode the dialog
    // stays open for another choice.
    if (!setDefaultDB(selectedIndex()))
        return;
    if (m_selectDefaultMode)
    {
        m_defaultChosen = true;
        EndModal(wxID_OK);
        return;
    }
    // The whole grid is redrawn because two rows change, the one that loses the Default flag and
    // the one that gains it.
    repopulate();
}

void wdDatabaseMgmt::btnActive(wxCommandEvent&)
{
    if (m_busy)
        return;
    const wxString name = DatabaseOptions::name(selectedIndex());
    bool valid = false;
    DatabaseDialogs::runResponsive([&]() { valid = PostgresConnection::isDatabaseValid(name); });
    if (!valid)
    {
        DatabaseDialogs::box("You cannot activate an invalid database", "Unable to Change Databases",
                             wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    // Tested at the click, after the validity check and just before the switch, because an import
    // may have begun since the constructor set the button's state.
    if (DatabaseDialogs::isImporting())
    {
        DatabaseDialogs::box("You cannot change the active database when an import is running",
                             "Unable to Change Databases", wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    {
        wxBusyCursor busy;
        ConnectionManager::inst()->setActiveDatabase(name);
    }
    repopulate();
}

void wdDatabaseMgmt::btnBackup(wxCommandEvent&)
{
    if (m_busy)
        return;
    // The backup dialog installs both hooks at start.
    if (hooks().backup)
        hooks().backup(this, true);
}

void wdDatabaseMgmt::btnRestore(wxCommandEvent&)
{
    if (m_busy)
        return;
    if (!hooks().restore)
        return;
    // A true result leads to a restart of the program; otherwise the dialog simply stays as it
    // was. The restart hook, when set, takes the place of vnRestart.
    if (hooks().restore(this))
    {
        if (hooks().restart)
            hooks().restart();
        else
            vnRestart();
    }
}
