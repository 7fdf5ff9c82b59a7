#include "Gui/Database/wdDatabasePurge.h"

#include <set>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/progdlg.h>
#include <wx/sizer.h>

#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnQueryReportHands.h"
#include "Players/Player.h"

namespace
{
const char* const kComponent = "wdDatabasePurge";

int box(const wxString& text, const wxString& caption, int style, wxWindow* parent, bool optOut = false)
{
    return wxMessageBoxVN3(text, caption, style, parent, optOut, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}

SelectionPagesConfig purgeConfig()
{
    SelectionPagesConfig config;
    config.sessionsList = "wdDatabasePurge::Sessions";
    config.sessionsAction = "Purge &Session(s)";
    config.sessionsNote = "Purging a session will not only purge the hands from the selected player's statistics,\n"
                          "but also from every other player involved in the session.";
    config.tourneysList = "wdDatabasePurge::Tournies";
    config.tourneysAction = "Purge &Selected";
    config.tourneysNote =
        "Purging a tournament purges the results of the tournament and also all of the hands from the tournament.";
    config.tourneyHandsList = "wdDatabasePurge::TnyHands";
    config.cashTitle = "Cash Games";
    config.tourneyTitle = "Tournaments";
    config.gameTypeLabel = true;
    config.observedOnly = true;
    config.cashAction = "Purge &Sessions";
    config.tourneyAction = "Purge &Tournaments";
    config.buyinCurrencies = true;
    return config;
}

// The list with repeats removed, first occurrences kept in order.
Array<int> unique(const Array<int>& ids)
{
    Array<int> out;
    std::set<int> seen;
    for (int id : ids)
    {
        if (seen.insert(id).second)
            out.add(id);
    }
    return out;
}
} // namespace

wxBEGIN_EVENT_TABLE(wdDatabasePurge, WindowDialog)
    EVT_BUTTON(ID_SESSIONS_ACTION, wdDatabasePurge::btnPurge)
    EVT_BUTTON(ID_TOURNEYS_ACTION, wdDatabasePurge::btnPurgeTny)
    EVT_BUTTON(ID_HIDE_INFORMATION, wdDatabasePurge::btnHideTny)
    EVT_BUTTON(ID_ADVANCED_CASH_ACTION, wdDatabasePurge::btnAdvPurge)
    EVT_BUTTON(ID_ADVANCED_TOURNEY_ACTION, wdDatabasePurge::btnAdvTnyPurge)
    EVT_BUTTON(ID_CHANGE_PLAYER, wdDatabasePurge::btnChangePlayer)
wxEND_EVENT_TABLE()

void wdDatabasePurge::open(wxWindow* parent, const wxString& database)
{
    wdDatabasePurge* dialog = new wdDatabasePurge(parent, database);
    dialog->ShowModal();
    dialog->Destroy();
}

wdDatabasePurge::wdDatabasePurge(wxWindow* parent, const wxString& database)
    : WindowDialog(parent, "Purge - Database: " + database, true, false, false, true, false, false)
    , m_database(database)
    , m_pages(std::make_unique<DatabaseSelectionPages>(this, database, purgeConfig()))
{
    m_bar = new vnButtonBar(this, wxID_ANY, "BBAR-Database-Purge");
    wxPanel* sessions = new wxPanel(m_bar, wxID_ANY);
    m_bar->addPage("Sessions", sessions);
    m_pages->initSessions(sessions);
    wxPanel* tourneys = new wxPanel(m_bar, wxID_ANY);
    m_bar->addPage("Tournaments", tourneys);
    m_pages->initTournaments(tourneys);
    wxPanel* advanced = new wxPanel(m_bar, wxID_ANY);
    m_bar->addPage("Advanced", advanced);
    m_pages->initAdvanced(advanced);

    wxBoxSizer* line = m_pages->buildPlayerLine(this, ID_CHANGE_PLAYER);
    line->Add(new wxButton(this, wxID_CANCEL, "&Close"), 0, wxALL, 5);

    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_bar, 1, wxEXPAND | wxALL, 3);
    top->Add(line, 0, wxEXPAND);
    SetSizer(top);
    SetMinSize(wxSize(800, 550));
    SetSize(wxSize(800, 550));
    m_bar->show();
    m_bar->loadSettings();
    Centre();
}

wdDatabasePurge::~wdDatabasePurge() = default;

void wdDatabasePurge::btnHideTny(wxCommandEvent&)
{
    m_pages->btnHideTny();
}

void wdDatabasePurge::btnChangePlayer(wxCommandEvent&)
{
    m_pages->btnChangePlayer();
}

void wdDatabasePurge::btnPurge(wxCommandEvent&)
{
    pagePurge(false);
}

void wdDatabasePurge::btnPurgeTny(wxCommandEvent&)
{
    pagePurge(true);
}

void wdDatabasePurge::btnAdvPurge(wxCommandEvent&)
{
    advancedPurge(false);
}

void wdDatabasePurge::btnAdvTnyPurge(wxCommandEvent&)
{
    advancedPurge(true);
}

bool wdDatabasePurge::confirmPurge(const wxString& what)
{
    return box("Once purged, the " + what +
                   " cannot be restored without re-importing the original hand histories.\n\nAre you sure you want "
                   "to do this?",
               "Confirm Purge", wxYES_NO | wxICON_WARNING, this) == wxYES;
}

void wdDatabasePurge::pagePurge(bool tournament)
{
    if (!confirmPurge(tournament ? "tournaments" : "sessions"))
        return;
    if (tournament)
        TourneyDetect::clearTourneyImportCaches();
    const Array<int> ids =
        DatabaseSelection::selectedIds(tournament ? m_pages->tourneys->grid : m_pages->sessions->grid, false);
    wxString error;
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(m_database, error, "", true);
    if (!connection)
    {
        box(error, "Unable to Purge", wxOK | wxICON_ERROR, this);
        return;
    }
    const Array<wxString> errors =
        purgeRun(connection, ids, tournament, tournament ? "Purging tournaments..." : "Purging sessions...");
    if (!errors.isEmpty())
    {
        wxString text = "There were errors during the purge:\n\n";
        for (const wxString& line : errors)
            text += line + "\n";
        box(text, "Errors During Purge", wxOK | wxICON_ERROR, this);
        return;
    }
    refresh(tournament);
    box("Purge complete.", "Purge Complete", wxOK | wxICON_INFORMATION, this, true);
}

bool wdDatabasePurge::observedOnlyAllowed(bool checked, wxString& player, int& siteId)
{
    player.clear();
    siteId = -1;
    if (!checked)
        return true;
    Player::inst()->getActivePlayer(&player, &siteId, false, false);
    if (!player.empty() && siteId != -1)
        return true;
    // Without a player the exclusion would be dropped and the user's own games purged.
    box("\"Observed Only\" keeps the games of the active player, and no player is active.\n\n"
        "Choose the active player with \"Change\" first.",
        "Active Player Needed", wxOK | wxICON_ERROR, this);
    return false;
}

void wdDatabasePurge::advancedPurge(bool tournament)
{
    wxString player;
    int siteId = -1;
    wxCheckBox* observed = tournament ? m_pages->tourneyObserved : m_pages->cashObserved;
    if (!observedOnlyAllowed(observed && observed->GetValue(), player, siteId))
        return;
    if (!confirmPurge(tournament ? "tournaments" : "sessions"))
        return;
    if (tournament)
        QE_FunctionEquityICM::clearICMCache();
    wxString sql = tournament ? DatabaseSelection::tourneySelectionSQL(m_pages->tourneyCriteria())
                              : DatabaseSelection::cashSelectionSQL(m_pages->cashCriteria());

    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(m_database, error, "DatabasePurge", false);
    if (!connection)
    {
        box(error, "Unable to Purge", wxOK | wxICON_ERROR, this);
        return;
    }
    if (!player.empty())
        sql += tournament ? DatabaseSelection::tourneyObservedOnlySQL(player, siteId)
                          : DatabaseSelection::cashObservedOnlySQL(player, siteId);
    sql = connection->fix(sql);
    logMessage(kComponent, "Executing: " + sql);
    SmartPointer<ResultSet> rows = connection->execute(sql, error, nullptr);
    if (!rows)
    {
        box(error, "Unable to Purge", wxOK | wxICON_ERROR, this);
        return;
    }
    Array<int> ids;
    while (rows->next())
        ids.add(rows->getInt(0));
    rows = SmartPointer<ResultSet>();

    const Array<wxString> errors =
        purgeRun(connection, ids, tournament, tournament ? "Purging tournaments..." : "Purging cash sessions...");
    if (!errors.isEmpty())
    {
        wxString text = "There were errors during the purge:\n\n";
        for (const wxString& line : errors)
            text += line + "\n";
        box(text, "Errors During Purge", wxOK | wxICON_ERROR, this);
    }
    refresh(tournament);
    box("Purge complete.", "Purge Complete", wxOK | wxICON_INFORMATION, this, true);
}

Array<wxString> wdDatabasePurge::purgeRun(SmartPointer<Connection>& connection, const Array<int>& ids,
                                          bool tournament, const wxString& progressText)
{
    Array<wxString> errors;
    Array<int> players;
    ConnectionManager* manager = ConnectionManager::inst();
    {
        wxProgressDialog progress(progressText, progressText, ids.getCount() > 0 ? ids.getCount() : 1, this,
                                  wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME |
                                      wxPD_CAN_ABORT);
        int handled = 0;
        for (int id : ids)
        {
            wxString error;
            const bool purged = tournament ? manager->purgeTournament(connection, id, players, error)
                                           : manager->purgeSession(connection, id, players, error);
            if (!purged)
                errors.add(error);
            if (!progress.Update(++handled))
                break;
        }
    }
    if (players.getCount() >= 2)
        players = unique(players);

    {
        wxProgressDialog progress("Updating Cache ...", "Updating Cache ...", 100, this,
                                  wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME);
        m_cacheProgress = &progress;
        StatManager* stats = StatManager::inst();
        Slot slot = stats->onCacheProgress().connect(new Slot_1_MemFunc<wdDatabasePurge, double>(
            &stats->onCacheProgress(), this, &wdDatabasePurge::purgeUpdate));
        wxString error;
        if (!stats->cacheUpdate(connection, tournament, error, players, Array<int>()))
            errors.add(error);
        slot = Slot();
        m_cacheProgress = nullptr;
    }
    purgeFinalize(connection, errors);
    return errors;
}

void wdDatabasePurge::purgeUpdate(double percentage)
{
    if (!m_cacheProgress)
        return;
    int value = static_cast<int>(percentage);
    if (value < 0)
        value = 0;
    if (value > 99)
        value = 99; // 100 would end the display before the update returns
    m_cacheProgress->Update(value, wxString());
}

void wdDatabasePurge::purgeFinalize(SmartPointer<Connection>& connection, Array<wxString>& errors)
{
    const bool vacuum =
        box("<b>Would you like Velvane to vacuum your database?</b>\n\nThis process will reclaim the space taken by "
            "the purged data and will make your database run more efficiently.\n\nThis process can be done later "
            "through the Database Management window if you wish.\n\nIt is highly recommended that you vacuum your "
            "database after a purge.",
            "Vacuum Database?", wxYES_NO, this) == wxYES;
    const wxString text = vacuum ? "Vacuuming ..." : "Finalizing ...";
    wxProgressDialog progress(text, text, 100, this, wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
    progress.Pulse();
    wxString error;
    if (!ConnectionManager::inst()->purgeUnusedData(connection, error, false))
    {
        errors.add(error);
        return;
    }
    if (vacuum)
    {
        progress.Pulse();
        wxString vacuumError;
        if (!connection->vacuum(vacuumError))
            errors.add(vacuumError);
    }
}

void wdDatabasePurge::refresh(bool tournament)
{
    if (tournament)
    {
        if (m_pages->tourneyHands)
            m_pages->tourneyHands->clear();
        if (m_pages->tourneys)
            m_pages->tourneys->reload();
    }
    else if (m_pages->sessions)
        m_pages->sessions->reload();
}
