/*
 * Searches the player table while the user types and reports the chosen player. Each text change
 * restarts a timer, and tick does the rest: it first collects the result of a running statement,
 * then starts a new one if the text has changed, or stops the timer. Timer, connection,
 * m_textChanged and m_lastSearch are the state these steps share. When the dialog ends with OK,
 * postProcess reads the active row back from the grid.
 */
#include "Gui/Players/wdPlayerFinder.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Players/Player.h"

namespace
{
// Texts for the grid without rows: kSearching from the start of a statement until its end is seen,
// kIdle otherwise.
const char* const kIdle = "{CLR:999999}Begin typing to search for a player...";
const char* const kSearching = "{CLR:999999}Searching...";

wdPlayerFinder::ModalHook& modalHook()
{
    static wdPlayerFinder::ModalHook hook;
    return hook;
}
} // namespace

wdPlayerFinder::wdPlayerFinder(wxWindow* parent, bool setActive)
    : WindowDialog(parent, "Search for Player", true, false, false, true, false, false)
    , m_tmrSearch(this)
    , m_setActive(setActive)
{
    m_txtSearch = new vnTextCtrl(this, wxID_ANY);
    m_rptPlayers = new vnReportCtrl(this, "{RPT-SearchForPlayer}");
    m_rptPlayers->addColumn("Site", "Poker Network or Site", 40, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_CENTER,
                            vnReportCtrl::ALIGN_CENTER, false);
    m_rptPlayers->addColumn("Player Name", "Player Name", 150, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                            vnReportCtrl::ALIGN_CENTER, true);
    m_rptPlayers->allowRowHighlight(true);
    m_rptPlayers->drawGridLines(false);
    m_rptPlayers->setEmptyText(kIdle);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Search for Player:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    row->Add(m_txtSearch, 1, wxALL, 3);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 0, wxEXPAND);
    column->Add(m_rptPlayers, 1, wxEXPAND | wxALL, 3);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 3);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, 10);
    SetSizerAndFit(outer);
    SetSize(300, 300);
    Centre(wxBOTH);
    m_txtSearch->SetFocus();

    // The timer was created with this dialog as its owner, so its events arrive here.
    Bind(wxEVT_TIMER, &wdPlayerFinder::tmrSearch, this);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &wdPlayerFinder::rptActivate, this);
    m_txtSearch->Bind(wxEVT_TEXT, &wdPlayerFinder::txtChange, this);

    wxString error;
    m_connection = ConnectionManager::inst()->getConnectionWait(ConnectionManager::inst()->getActiveDatabase(), error,
                                                                "wdPlayerFinder", true);
    // After an error the pointer is emptied, which makes usable() false: the dialog still opens,
    // but it starts no search.
    if (!error.IsEmpty())
        m_connection = SmartPointer<Connection>();
}

wdPlayerFinder::~wdPlayerFinder()
{
    m_tmrSearch.Stop();
    // A statement still running is cancelled and its result collected and dropped before the
    // connection is given up.
    if (usable() && m_connection->isAsync())
    {
        m_connection->cancel();
        bool done = false;
        wxString error;
        SmartPointer<ResultSet> ignored;
        m_connection->checkResults(done, error, ignored, true);
    }
}

wdPlayerFinder::ModalHook wdPlayerFinder::setModalHook(ModalHook hook)
{
    // After the swap the parameter holds the former hook, which is what the caller gets back.
    std::swap(modalHook(), hook);
    return hook;
}

void wdPlayerFinder::setExcludePlayer(const wxString& name, int siteId)
{
    // Kept in lower case because searchStatement compares it with player_name_search, the column
    // it also searches with lower-case text.
    m_excludeName = name.Lower();
    m_excludeSiteId = siteId;
}

void wdPlayerFinder::choose(int siteId, const wxString& name)
{
    m_selectedSiteId = siteId;
    m_selectedName = name;
}

int wdPlayerFinder::ShowModal()
{
    if (modalHook())
    {
        const int code = modalHook()(*this);
        // The base class's modal run is skipped here, so the active player is set on this path
        // too, as postProcess does it. An OK without a chosen name changes nothing.
        if (code == wxID_OK && m_setActive && !m_selectedName.IsEmpty())
            Player::inst()->setActivePlayer(m_selectedName, m_selectedSiteId);
        return code;
    }
    return WindowDialog::ShowModal();
}

bool wdPlayerFinder::usable() const
{
    return static_cast<bool>(m_connection);
}

wxString wdPlayerFinder::searchStatement(const wxString& text, const wxString& excludeName, int excludeSiteId)
{
    // Name and site must both match, so a player with the same name on another site stays in the
    // results.
    const wxString exclusion =
        excludeName.IsEmpty()
            ? wxString()
            : wxString::Format(" AND NOT (player_name_search=E'%s' AND id_site=%d)", vnxSqlSafe(excludeName),
                               excludeSiteId);
    // In the format string "%%" yields one percent sign, so the text "Ab" becomes LIKE E'%ab%' and
    // matches anywhere in the name. The text passes through vnxSqlLikeSafe first, since it is
    // placed inside the quoted pattern.
    return wxString::Format("SELECT id_site, player_name FROM player WHERE id_player > 0 AND id_player_alias = 0 AND "
                            "player_name_search LIKE E'%%%s%%' %s ORDER BY player_name_search ASC;",
                            vnxSqlLikeSafe(text.Lower()), exclusion);
}

// A running search is cancelled because its result would belong to the old text. Stop and Start
// reset the 500 ms, so fast typing starts no search until a pause. The timer is continuous because
// later ticks must poll for the result.
void wdPlayerFinder::txtChange(wxCommandEvent&)
{
    m_textChanged = true;
    m_tmrSearch.Stop();
    if (usable())
        m_connection->cancel();
    m_tmrSearch.Start(500, wxTIMER_CONTINUOUS);
}

void wdPlayerFinder::tick()
{
    if (usable() && m_connection->isAsync())
    {
        bool done = false;
        wxString error;
        SmartPointer<ResultSet> result;
        const bool checked = m_connection->checkResults(done, error, result, false);
        // Still running: leave everything as it is and look again at the next tick.
        if (checked && !done)
            return;
        if (result)
        {
            Freeze();
            m_rptPlayers->clear();
            int id = 0;
            while (result->next())
            {
                const int row = m_rptPlayers->addRow(id++);
                const int site = result->getInt(0);
                // The cell shows the site icon, and the plain number goes in as sort data, from
                // which postProcess reads the site back.
                m_rptPlayers->setDataIndex(row, 0, wxString::Format("{IMG:Icons/site_%d.png:55}", site),
                                           wxString::Format("%d", site));
                m_rptPlayers->setDataIndex(row, 1, result->getString(1));
            }
            // The first hit becomes the active row, so OK can take it without a click.
            m_rptPlayers->setActiveRow(0, true, false, false);
            m_rptPlayers->Refresh();
            Thaw();
        }
        m_rptPlayers->setEmptyText(kIdle);
    }
    // Nothing was typed since the last statement started. A typical search therefore takes one
    // tick to start and later ticks to poll; the tick that sees the end of the statement comes
    // through here and stops the timer.
    if (!m_textChanged)
    {
        m_tmrSearch.Stop();
        return;
    }
    const wxString text = m_txtSearch->GetValue();
    if (text == m_lastSearch)
    {
        m_tmrSearch.Stop();
        return;
    }
    if (usable())
    {
        m_lastStatement = searchStatement(text, m_excludeName, m_excludeSiteId);
        m_rptPlayers->clear();
        m_rptPlayers->setEmptyText(kSearching);
        logMessage("wdPlayerFinder", "Executing Search: " + m_lastStatement);
        m_connection->executeAsync(m_lastStatement);
        ++m_searches;
    }
    // Recorded even without a connection, so the next tick finds nothing new and stops the timer.
    m_lastSearch = text;
    m_textChanged = false;
}

void wdPlayerFinder::tmrSearch(wxTimerEvent&)
{
    tick();
}

// Activating a row ends the dialog like OK; the row itself is read in postProcess.
void wdPlayerFinder::rptActivate(wxListEvent&)
{
    m_tmrSearch.Stop();
    EndModal(wxID_OK);
}

void wdPlayerFinder::postProcess()
{
    m_tmrSearch.Stop();
    // Collects and drops the result of a statement still running, so the rows of the grid stay as
    // the user saw them.
    if (usable() && m_connection->isAsync())
    {
        bool done = false;
        wxString error;
        SmartPointer<ResultSet> ignored;
        m_connection->checkResults(done, error, ignored, true);
    }
    // Without OK or without an active row the selection keeps its initial values, or what choose
    // has set.
    if (GetReturnCode() == wxID_OK && m_rptPlayers->getRowCount() > 0 && m_rptPlayers->getActiveRow() >= 0)
    {
        const int row = m_rptPlayers->getActiveRow();
        m_selectedSiteId = wxGetAsInt(m_rptPlayers->getSortDataIndex(row, 0), 10, 0);
        m_selectedName = m_rptPlayers->getDataIndex(row, 1);
        if (m_setActive)
            Player::inst()->setActivePlayer(m_selectedName, m_selectedSiteId);
    }
}
