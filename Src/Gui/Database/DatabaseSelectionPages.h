#pragma once

// The pages on which the purge, export and currency dialogs let the user pick cash
// sessions and tournaments: "Sessions" and "Tournaments" (report lists of the active
// player, with the hands of the last clicked tournament below), the "Advanced" page of
// criteria (game type, dates, sites, stakes, buy-ins, tournament descriptions and
// details), and the active-player line at the foot of those dialogs and of the stake
// dialog. One implementation; each dialog gives its texts and names in a
// SelectionPagesConfig. The pages never query while the dialog is built, except for the
// buy-ins of the Advanced page. GUI thread only.
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Filters/Panels/TourneyFilterGroup.h"

class vnButtonBar;
class vnDatePicker;
class vnQueryReport;
class vnQueryReportHands;
class vnReportCtrl;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxCheckListBox;
class wxComboBox;
class wxPanel;
class wxSizer;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

// Identifiers the dialogs bind their handlers to.
enum SelectionPageIds
{
    ID_SESSIONS_ACTION = 6322,
    ID_TOURNEYS_ACTION = 6323,
    ID_HIDE_INFORMATION = 6324,
    ID_ADVANCED_CASH_ACTION = 6325,
    ID_ADVANCED_TOURNEY_ACTION = 6326,
    ID_CHANGE_PLAYER = 6327,
};

struct SelectionPagesConfig
{
    wxString sessionsList;       // "wdDatabasePurge::Sessions"
    wxString sessionsAction;     // "Purge &Session(s)"
    wxString sessionsNote;       // text beside the action button, may be empty
    wxString tourneysList;       // "wdDatabasePurge::Tournies"
    wxString tourneysAction;     // "Purge &Selected"
    wxString tourneysNote;       // text under the list, may be empty
    wxString tourneyHandsList;   // "wdDatabasePurge::TnyHands"
    bool tourneysConfigurable = false;
    bool siteDisplayName = false; // the player label shows the site's display name

    // Advanced page.
    wxString cashTitle;          // "Cash Games" / "Cash"
    wxString tourneyTitle;       // "Tournaments" / "Tournament"
    bool gameTypeLabel = false;  // "Game Type:" inside the game-type boxes
    bool observedOnly = false;   // "&Observed Only" on both pages
    bool fileBox = false;        // "File" box with "Hands per File:"
    wxString cashAction;         // id 6325
    wxString tourneyAction;      // id 6326
    bool buyinCurrencies = false; // the buy-ins keep amount and currency, shown with their symbol
};

// One checked buy-in of the Advanced page: "N/A" (no buy-in) or a stored amount in its
// currency.
struct SelectedBuyin
{
    bool none = false;
    double amount = 0.0;
    wxString currency;
};

// What the Advanced page's cash or tournament criteria say, read from the controls.
struct AdvancedCriteria
{
    wxString gameTypes = "-1"; // "-1" for all, otherwise ids for an IN list
    int dateMode = 0;          // 0 all, 1 specific, 2 since, 3 between
    wxDateTime date;
    wxDateTime dateEnd;
    Array<int> sites;
    Array<int> limits;      // cash only
    std::vector<SelectedBuyin> buyins; // tournaments only, in list order
    Array<int> tableTypes;  // tournaments only
    wxString detailsSQL;    // TourneyFilterGroup::getSQL, tournaments only
};

namespace DatabaseSelection
{
// "SELECT id_session FROM cash_table_session_summary WHERE 1=1" with the criteria's
// clauses, before the dialect rewrite.
wxString cashSelectionSQL(const AdvancedCriteria& criteria);
// "SELECT id_tourney FROM tourney_summary WHERE 1=1" with the criteria's clauses.
wxString tourneySelectionSQL(const AdvancedCriteria& criteria);
// The clauses that keep the sessions sharing hands with the player's sessions, and the
// tournaments the player has a result in.
wxString cashObservedOnlySQL(const wxString& player, int siteId);
wxString tourneyObservedOnlySQL(const wxString& player, int siteId);
// The hand statement of the export's Advanced page, before the dialect rewrite: every
// matching hand's id and site, cash hands table by table, tournament hands tournament by
// tournament, each by time played then id. Tournament buy-ins are given as dollar amounts
// (`buyinAmounts`, "0.0" for "N/A") through criteria.buyins' amounts.
wxString exportHandsSQL(bool tournament, const AdvancedCriteria& criteria);
// The conditions text of that statement without the game type ("{1}", "{2}" unfilled).
wxString exportConditions(bool tournament, const AdvancedCriteria& criteria);
// The statement of the tournaments whose summaries the tournament export writes.
wxString exportSummariesSQL(const AdvancedCriteria& criteria);
// The ids of the highlighted rows, in the grid's order: column 0's sort value (or its
// text) read as a decimal number, 0 when it is none.
Array<int> selectedIds(vnReportCtrl* grid, bool displayText);
} // namespace DatabaseSelection

class DatabaseSelectionPages
{
public:
    DatabaseSelectionPages(wxWindow* dialog, const wxString& database, SelectionPagesConfig config);
    DatabaseSelectionPages(const DatabaseSelectionPages&) = delete;
    DatabaseSelectionPages& operator=(const DatabaseSelectionPages&) = delete;

    void initSessions(wxPanel* page);
    void initTournaments(wxPanel* page);
    void initAdvanced(wxPanel* page);
    // The active-player line: "Active Player: ", the label, "C&hange" (the id given),
    // a stretching space; the caller adds its close button. Connects playerChanged.
    wxBoxSizer* buildPlayerLine(wxWindow* parent, int changeId);

    // Handlers the dialogs route their events to.
    void btnHideTny();
    void lstTnyChange(int row);
    void btnChangePlayer();
    void playerChanged();

    // The player label's text for the active player ("name (site)", " ()" without one).
    wxString playerText();

    AdvancedCriteria cashCriteria() const;
    AdvancedCriteria tourneyCriteria();

    const SelectionPagesConfig& config() const { return m_config; }
    const wxString& database() const { return m_database; }

    vnQueryReport* sessions = nullptr;
    vnQueryReport* tourneys = nullptr;
    vnQueryReportHands* tourneyHands = nullptr;
    wxStaticText* playerLabel = nullptr;

    vnButtonBar* advancedBar = nullptr;
    wxComboBox* cashGameType = nullptr;
    vnDatePicker* cashDate = nullptr;
    wxCheckListBox* cashSites = nullptr;
    wxCheckListBox* cashStakes = nullptr;
    wxCheckBox* cashObserved = nullptr;
    wxTextCtrl* cashHandsPerFile = nullptr;
    wxComboBox* tourneyGameType = nullptr;
    vnDatePicker* tourneyDate = nullptr;
    wxCheckListBox* tourneySites = nullptr;
    wxCheckListBox* tourneyBuyins = nullptr;
    wxCheckListBox* tourneyDescriptions = nullptr;
    wxCheckBox* tourneyObserved = nullptr;
    wxTextCtrl* tourneyHandsPerFile = nullptr;
    TourneyFilterGroup details;
    // Amount and currency behind each buy-in item after "N/A", in item order.
    std::vector<SelectedBuyin> buyinRows;

private:
    void fillBuyins();

    wxWindow* m_dialog;
    wxString m_database;
    SelectionPagesConfig m_config;
    wxSizer* m_tourneyMain = nullptr;
    wxSizer* m_tourneyHandsSizer = nullptr;
    SlotContainer m_slots;
};
