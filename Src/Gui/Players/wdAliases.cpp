/*
 * Lets the user add and remove the aliases of one player, m_playerId. open refuses during an
 * import, otherwise it runs the dialog; reload fills the grid directly from the active database.
 * btnAdd and btnRem share one path: check the pick, ask, hand a vnAliasThread to runTask, adjust
 * the previous players in Player, then reload. runTask starts the task on the pool and blocks in
 * wdAliasProgress, whose timer polls until the task has finished; only then are its error and
 * warning read.
 */
#include "Gui/Players/wdAliases.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Players/wdPlayerFinder.h"
#include "Gui/WindowMain.h"
#include "Import/ImportAuto.h"
#include "Import/ImportManual.h"
#include "Players/Player.h"

namespace
{
// The hook is a function-local static, built on first use and empty until setModalHook fills it.
// All wdAliases dialogs share it.
wdAliases::ModalHook& modalHook()
{
    static wdAliases::ModalHook hook;
    return hook;
}

wdAliases::ImportTest& importTest()
{
    static wdAliases::ImportTest test;
    return test;
}

// A replaced test decides alone. Otherwise a manual import counts first, then the automatic one in
// any state but STOPPED; a null automatic importer counts as not running.
bool importRunning()
{
    if (importTest())
        return importTest()();
    if (ImportManual::m_inst.isRunning())
        return true;
    ImportAuto* automatic = ImportAuto::inst();
    return automatic && automatic->getState() != ImportAuto::STOPPED;
}

int box(const wxString& text, const wxString& caption, int style, const wxWindow* parent)
{
    return wxMessageBoxVN3(text, caption, style, parent, false, 4, 0, "&OK", "&Cancel", "&Yes", "&No");
}
}

// ---- vnAliasThread ----

vnAliasThread::vnAliasThread(int mode, int playerId, int aliasId)
    : m_mode(mode)
    , m_playerId(playerId)
    , m_aliasId(aliasId)
{
}

vnAliasThread::~vnAliasThread() = default;

// Runs on the pool thread. The database name is read when the task runs, so the change goes to the
// database active at that moment.
void vnAliasThread::entry()
{
    _vnThreadInitialize("vnAliasThread");
    const wxString database = ConnectionManager::inst()->getActiveDatabase();
    bool done = true;
    if (m_mode == 1)
        done = ConnectionManager::inst()->setAlias(database, m_aliasId, m_playerId, m_error);
    else if (m_mode == 2)
        done = ConnectionManager::inst()->removeAlias(database, m_aliasId, m_playerId, m_error, &m_warning);
    // Both operations can fail without a text (every connection busy for a minute); a
    // failure must never read as success.
    if (!done && m_error.IsEmpty())
        m_error = "Unable to get a connection to the database \"" + database + "\". Please try again later.";
    // Success is judged by an empty m_error alone, in winTimer, so text left behind by a call that
    // succeeded would be shown as a failure.
    if (done)
        m_error.clear();
    // Must come after the last write to m_error and m_warning, because the GUI thread may read
    // both as soon as it sees true. The thread is still shutting down at that point, so finished()
    // does not mean that entry has returned.
    m_finished.store(true, std::memory_order_release);
    _vnThreadShutdown("vnAliasThread");
}

// ---- wdAliasProgress ----

wdAliasProgress::wdAliasProgress(wxWindow* parent, SmartPointer<vnAliasThread> thread, const wxString& title,
                                 const wxString& message)
    : WindowDialog(parent, title, false, false, false, false, false, false)
    , m_timer(this, ID_TIMER)
    , m_thread(thread)
{
    auto* text = new wxStaticText(this, wxID_ANY, message);
    m_gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text, 0, wxEXPAND | wxALL, 10);
    sizer->Add(m_gauge, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizer(sizer);
    SetSize(300, 100);
    CentreOnParent();
    Bind(wxEVT_TIMER, &wdAliasProgress::winTimer, this, ID_TIMER);
    // The task is looked at only on a tick, so even one that ends at once keeps the window up for
    // about 500 ms.
    m_timer.Start(500, wxTIMER_CONTINUOUS);
}

wdAliasProgress::~wdAliasProgress()
{
    m_timer.Stop();
}

void wdAliasProgress::winTimer(wxTimerEvent&)
{
    m_gauge->Pulse();
    if (!m_thread || !m_thread->finished())
        return;
    // Stopped before EndModal so that no later tick ends the modal run a second time, and so that
    // canClose, which goes by the running timer, stops refusing.
    m_timer.Stop();
    // A warning does not alter the code: the change is done, and runTask shows the warning
    // afterwards.
    EndModal(m_thread->m_error.IsEmpty() ? wxID_OK : wxID_CANCEL);
}

bool wdAliasProgress::canClose(wxString& message, wxString& caption)
{
    message.clear();
    caption.clear();
    return !m_timer.IsRunning();
}

// ---- wdAliases ----

wdAliases::ModalHook wdAliases::setModalHook(ModalHook hook)
{
    // The old hook is copied out before it is overwritten, so a test can put it back when it is
    // done.
    ModalHook previous = modalHook();
    modalHook() = std::move(hook);
    return previous;
}

wdAliases::ImportTest wdAliases::setImportTest(ImportTest test)
{
    ImportTest previous = importTest();
    importTest() = std::move(test);
    return previous;
}

int wdAliases::ShowModal()
{
    if (modalHook())
        return modalHook()(*this);
    return WindowDialog::ShowModal();
}

// The import check comes before the dialog is built, so a refusal touches no database and its
// message box has no parent. The dialog lives on the heap and is released with Destroy, the
// wxWidgets way for top-level windows.
void wdAliases::open(int playerId)
{
    if (importRunning())
    {
        box("You cannot set aliases when an import is running", "Unable to Change Aliases", wxOK | wxICON_WARNING,
            nullptr);
        return;
    }
    auto* dialog = new wdAliases(playerId);
    dialog->ShowModal();
    dialog->Destroy();
}

// An alias is a player row whose id_player_alias holds the main player's id. reload reads the
// columns by position: 0 id, 1 name, 2 site.
wxString wdAliases::listStatement(int playerId)
{
    return wxString::Format("SELECT id_player, player_name, id_site FROM player WHERE id_player_alias = %d "
                            "ORDER BY player_name_search ASC;",
                            playerId);
}

wdAliases::wdAliases(int playerId)
    : WindowDialog(nullptr, "Player Aliases", true, false, false, true, false, false)
    , m_playerId(playerId)
{
    wxString name;
    int siteId = 0;
    getPlayerInfo(playerId, name, siteId);
    const wxString title = "Aliases for " + name + " (" + LookupManager::sm_inst.getSiteDisplayName(siteId) + ")";

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, title);
    m_report = new vnReportCtrl(box->GetStaticBox(), "Player Aliases");
    // This column has width 0: it carries the player id for btnRem, which reads it back from
    // column 0 of the active row.
    m_report->addColumn(wxString(), "Player ID", 0, vnReportCtrl::SORT_NUMBER, vnReportCtrl::ALIGN_LEFT,
                        vnReportCtrl::ALIGN_LEFT, false);
    m_report->addColumn("Screen Name", wxString(), 130, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                        vnReportCtrl::ALIGN_LEFT, false);
    m_report->addColumn("Site Name", "Poker Site Screen Name Belongs To", 100, vnReportCtrl::SORT_TEXT,
                        vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_LEFT, false);
    m_report->allowRowHighlight(true);
    m_report->SetMinSize(wxSize(280, -1));
    box->Add(m_report, 1, wxEXPAND | wxALL, 5);

    auto* add = new wxButton(this, ID_ADD, "&Add");
    auto* remove = new wxButton(this, ID_REMOVE, "&Remove");
    auto* close = new wxButton(this, wxID_OK, "&Close");
    add->Bind(wxEVT_BUTTON, &wdAliases::btnAdd, this);
    remove->Bind(wxEVT_BUTTON, &wdAliases::btnRem, this);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(add, 0, wxALL, 3);
    buttons->Add(remove, 0, wxALL, 3);
    buttons->Add(close, 0, wxALL, 3);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(box, 1, wxEXPAND | wxALL, 10);
    sizer->Add(buttons, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
    SetTitle(title);
    SetSize(300, 250);
    CentreOnParent();

    reload();
    // With a row active from the start, Remove has a target without a click first.
    if (m_report->getRowCount() > 0)
        m_report->setActiveRow(0);
}

wdAliases::~wdAliases() = default;

// Runs on the calling thread and waits for a connection. The outputs are written only when a row
// is found, so on false the caller's starting values remain.
bool wdAliases::getPlayerInfo(int playerId, wxString& name, int& siteId)
{
    wxBusyCursor busy;
    wxString error;
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(
        ConnectionManager::inst()->getActiveDatabase(), error, wxString(), true);
    if (!connection)
        return false;
    SmartPointer<ResultSet> rows = connection->execute(
        wxString::Format("SELECT id_site, player_name FROM player WHERE id_player = %d", playerId), error, nullptr);
    if (!rows || !rows->next())
        return false;
    siteId = rows->getInt(0);
    name = rows->getString(1);
    return true;
}

// The list is a handful of rows read by an indexed column, so it is read at once; the
// slow work (setting and removing) runs on the pool.
void wdAliases::reload()
{
    wxBusyCursor busy;
    // Cleared before the read and set only at its end, so after a failed load btnRem does nothing.
    m_loaded = false;
    m_report->clear();
    wxString error;
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(
        ConnectionManager::inst()->getActiveDatabase(), error, "Player Aliases", true);
    SmartPointer<ResultSet> rows;
    if (connection)
        rows = connection->execute(listStatement(m_playerId), error, nullptr);
    // Null rows cover both a missing connection and a failed statement; error holds the text from
    // whichever step was reached last.
    if (!rows)
    {
        logMessage("wdAliases (error)", "Unable to load the aliases: " + error);
        m_report->setEmptyText("{CLR:999999}Unable to load the aliases: " + error);
        m_report->Refresh();
        return;
    }
    int row = 0;
    while (rows->next())
    {
        const int id = m_report->addRow(row++);
        m_report->setData(id, 0, wxString::Format("%d", rows->getInt(0)));
        m_report->setData(id, 1, rows->getString(1));
        // The grid keeps the site's display name, not its id; btnRem turns it back into an id with
        // getSiteId.
        m_report->setData(id, 2, LookupManager::sm_inst.getSiteDisplayName(rows->getInt(2)));
    }
    m_report->Refresh();
    m_loaded = true;
}

bool wdAliases::runTask(SmartPointer<vnAliasThread> task, const wxString& title, const wxString& message,
                        const wxString& failureCaption)
{
    // The task may finish before the progress window exists. Nothing is lost, since the window
    // polls a flag that stays set.
    ThreadPool::sm_inst.start(SmartPointer<ThreadInterface>(task));
    int code = wxID_CANCEL;
    {
        // The block destroys the progress window before a warning or error box opens over the
        // dialog.
        wdAliasProgress progress(this, task, title, message);
        code = progress.ShowModal();
    }
    if (code == wxID_OK)
    {
        if (!task->m_warning.IsEmpty())
            box(task->m_warning, title, wxOK | wxICON_WARNING, this);
        return true;
    }
    // The text is not empty here, because entry supplies one when an operation fails without it.
    box(task->m_error, failureCaption, wxOK | wxICON_ERROR, this);
    return false;
}

void wdAliases::btnAdd(wxCommandEvent&)
{
    wxString activeName;
    int activeSite = -1;
    if (!Player::inst()->getActivePlayer(&activeName, &activeSite, false, true))
        return;
    wdPlayerFinder finder(WindowMain::get(), false);
    finder.setExcludePlayer(activeName, activeSite);
    finder.ShowModal();
    const wxString name = finder.m_selectedName;
    const int siteId = finder.m_selectedSiteId;
    const wxString siteName = LookupManager::sm_inst.getSiteDisplayName(siteId);
    const int aliasId =
        LookupManager::sm_inst.getPlayerId(ConnectionManager::inst()->getActiveDatabase(), name, siteId);
    // An unknown player, an empty name or a site without a display name ends the click silently,
    // before anything is asked or changed.
    if (aliasId <= 0 || name.IsEmpty() || siteName.IsEmpty())
        return;
    if (box("Are you sure you want to have '" + name + "' (" + siteName +
                ") aliased to this screen name?\n\nAdding an alias may be a long process, especially if you have a "
                "large database.",
            "Confirm Alias", wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    SmartPointer<vnAliasThread> task(new vnAliasThread(1, m_playerId, aliasId));
    if (!runTask(task, "Adding Alias", "Adding alias, please wait...", "Unable to Create Alias"))
        return;
    // Counted before reload, so zero means the alias just set is the first. Going from 0 to 1
    // aliases sends sigNotifyChange; going from 1 to 2 does not.
    const bool first = m_report->getRowCount() == 0;
    Player::inst()->removePreviousPlayer(name, siteId, true);
    if (first)
        Player::inst()->sigNotifyChange();
    reload();
}

void wdAliases::btnRem(wxCommandEvent&)
{
    if (!m_loaded || m_report->getRowCount() == 0)
        return;
    const int row = m_report->getActiveRow();
    if (row < 0)
        return;
    long id = 0;
    // Text that is not a number becomes 0, which the id check below turns away.
    if (!m_report->getDataIndex(row, 0).ToLong(&id))
        id = 0;
    const wxString name = m_report->getDataIndex(row, 1);
    const wxString siteName = m_report->getDataIndex(row, 2);
    if (id <= 0 || name.IsEmpty() || siteName.IsEmpty())
        return;
    if (box("Are you sure you want to remove '" + name + "' (" + siteName + ") as an alias to this screen name?",
            "Confirm Alias Removal", wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    SmartPointer<vnAliasThread> task(new vnAliasThread(2, m_playerId, static_cast<int>(id)));
    // The grid changes only in reload, so this is the count including the removed alias: 1 means
    // the last one is gone and sigNotifyChange is sent, 3 means two remain and it is not.
    const int rowsBefore = m_report->getRowCount();
    if (!runTask(task, "Removing Alias", "Removing alias, please wait...", "Unable to Remove Alias"))
        return;
    // Mirrors btnAdd, which takes a new alias out of the previous players: once released, the name
    // goes back in.
    Player::inst()->addPreviousPlayer(name, LookupManager::sm_inst.getSiteId(siteName), true, true, 0);
    if (rowsBefore == 1)
        Player::inst()->sigNotifyChange();
    reload();
}
