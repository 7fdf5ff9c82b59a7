/*
 * Builds the session, tournament and advanced-criteria pages shared by several dialogs, and turns
 * the choices made there into SQL. Each init method creates one page and sets the control pointers
 * that the handlers and criteria readers use later. On the advanced page, cashCriteria and
 * tourneyCriteria collect the controls into an AdvancedCriteria, from which the DatabaseSelection
 * functions compose their statements. The check lists hold only text, so a checked position is
 * turned back into an id by its place in the lookup order, and filling and reading must use the
 * same order.
 */
#include "Gui/Database/DatabaseSelectionPages.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Core/DateFunctions.h"
#include "Core/MessageBox.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Filters/Filter.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnDatePicker.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnQueryReportHands.h"
#include "Players/Player.h"

namespace
{
// The value is pasted as it stands into "id_gametype in (...)", which is how "2,3" covers both
// Omaha games in one entry. "-1" is no real id here: commonClauses and exportHandsSQL compare
// against it and leave the clause out.
const struct
{
    const char* text;
    const char* value;
} kGameTypes[] = {
    {"All Games", "-1"}, {"Holdem", "1"}, {"All Omaha", "2,3"}, {"Omaha Hi", "2"}, {"Omaha Hi/Lo", "3"},
};

wxComboBox* gameTypeChoice(wxWindow* parent)
{
    wxComboBox* choice = new wxComboBox(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                        wxCB_READONLY);
    // The control takes ownership of each client data object, so nothing here deletes them.
    for (const auto& type : kGameTypes)
        choice->Append(type.text, new wxStringClientData(type.value));
    choice->SetSelection(0);
    return choice;
}

// A null control, no selection or an item without string data all fall back to "-1", which means
// no game type filter.
wxString gameTypeValue(wxComboBox* choice)
{
    const int index = choice ? choice->GetSelection() : wxNOT_FOUND;
    if (index == wxNOT_FOUND)
        return "-1";
    auto* data = dynamic_cast<wxStringClientData*>(choice->GetClientObject(static_cast<unsigned>(index)));
    return data ? data->GetData() : wxString("-1");
}

// The ids at the checked positions of a list filled in the order of `ids`.
Array<int> checkedIds(wxCheckListBox* list, const Array<int>& ids)
{
    Array<int> out;
    if (!list)
        return out;
    // Stops at the shorter of the list and the ids, so a lookup that has shrunk since the list was
    // filled is not read past its end.
    for (unsigned i = 0; i < list->GetCount() && static_cast<int>(i) < ids.getCount(); ++i)
    {
        if (list->IsChecked(i))
            out.add(ids[static_cast<int>(i)]);
    }
    return out;
}

// The ids {3, 7} first give "3,7," and then lose the last comma. Callers check for an empty array
// beforehand, since there would be no comma to remove and "IN ()" is not valid SQL.
wxString idList(const Array<int>& ids)
{
    wxString list;
    for (int id : ids)
        list += wxString::Format("%d,", id);
    list.RemoveLast();
    return list;
}

// Mode 1 is a single day, 2 is everything from a day onwards, 3 is a range that includes both end
// days, and other values give no limit. Here the conversion marker is put on the column and the
// bounds stay as picked; exportConditions does the reverse and marks the bounds.
wxString dateClause(const AdvancedCriteria& criteria)
{
    const wxString d = wxFormatDate(criteria.date);
    switch (criteria.dateMode)
    {
    case 1:
        return " AND (datefix_fromutc[date_start] >= '" + d + " 00:00:00' AND datefix_fromutc[date_start] <= '" + d +
               " 23:59:59')";
    case 2:
        return " AND (datefix_fromutc[date_start] >= '" + d + " 00:00:00')";
    case 3:
        return " AND (datefix_fromutc[date_start] >= '" + d + " 00:00:00' AND datefix_fromutc[date_start] <= '" +
               wxFormatDate(criteria.dateEnd) + " 23:59:59')";
    default:
        return wxString();
    }
}

// Each piece starts with " AND", so the text can only follow a WHERE that already has a condition;
// that is why the callers begin with "WHERE 1=1". The column names carry no table prefix and must
// therefore exist in both the cash and the tournament summary table.
wxString commonClauses(const AdvancedCriteria& criteria)
{
    wxString sql;
    if (criteria.gameTypes != "-1")
        sql += " AND id_gametype in (" + criteria.gameTypes + ")";
    sql += dateClause(criteria);
    if (!criteria.sites.isEmpty())
        sql += " AND (id_site IN (" + idList(criteria.sites) + "))";
    return sql;
}

wxStaticBoxSizer* box(wxWindow* parent, const wxString& title)
{
    return new wxStaticBoxSizer(wxVERTICAL, parent, title);
}
} // namespace

// With no criteria this selects all sessions. Limits 4 and 9 add " AND (id_limit IN (4,9))" after
// the common clauses. The statement has no closing semicolon or ORDER BY, so a further " AND"
// clause such as cashObservedOnlySQL can still be appended.
wxString DatabaseSelection::cashSelectionSQL(const AdvancedCriteria& criteria)
{
    wxString sql = "SELECT id_session FROM cash_table_session_summary WHERE 1=1" + commonClauses(criteria);
    if (!criteria.limits.isEmpty())
        sql += " AND (id_limit IN (" + idList(criteria.limits) + "))";
    return sql;
}

// The chosen buy-ins are joined with OR inside one pair of brackets, so that they combine
// correctly with the other conditions. "N/A" plus 5.00 in USD gives " AND ((amt_buyin=0.0) OR
// (amt_buyin=5.00 AND currency='USD'))".
wxString DatabaseSelection::tourneySelectionSQL(const AdvancedCriteria& criteria)
{
    wxString sql = "SELECT id_tourney FROM tourney_summary WHERE 1=1" + commonClauses(criteria);
    bool first = true;
    for (const SelectedBuyin& buyin : criteria.buyins)
    {
        if (first)
            sql += " AND (";
        // No OR is put before this piece, so the "none" entry has to be the first in the list;
        // tourneyCriteria adds it in that place.
        if (buyin.none)
            sql += "(amt_buyin=0.0)";
        else
        {
            if (!first)
                sql += " OR ";
            wxString code = buyin.currency;
            // A single quote is doubled so that it stays part of the SQL literal instead of ending
            // it.
            code.Replace("'", "''");
            sql += wxString::Format("(amt_buyin=%.2f AND currency='%s')", buyin.amount, code);
        }
        first = false;
    }
    // A cleared flag means the loop opened the bracket, which happens only when there was at least
    // one buy-in.
    if (!first)
        sql += ")";
    // The column is qualified because tourney_table_type, which the step below may add to the
    // statement, has an id_table_type too.
    if (!criteria.tableTypes.isEmpty())
        sql += " AND (tourney_summary.id_table_type IN (" + idList(criteria.tableTypes) + "))";
    if (!criteria.detailsSQL.empty())
    {
        // The detail conditions may refer to tourney_table_type, so that table is slipped into the
        // FROM list just before WHERE. This must happen before detailsSQL is appended, or a "
        // WHERE" inside it would be changed as well.
        sql.Replace(" WHERE", ", tourney_table_type WHERE");
        sql += criteria.detailsSQL;
    }
    return sql;
}

// Read from the inside out: find the player's id, the hands he has statistics for, the sessions of
// those hands, all hands of those sessions, and finally every session that holds one of those
// hands. What remains outside that set are sessions sharing no hand with his. The result starts
// with " AND" and is meant to follow an existing WHERE condition. The name stands in an E''
// literal, where backslashes are escapes too, so it has to pass through vnxSqlSafe.
wxString DatabaseSelection::cashObservedOnlySQL(const wxString& player, int siteId)
{
    return wxString::Format(
        " AND (id_session NOT IN (SELECT DISTINCT id_session FROM cash_hand_player_statistics WHERE id_hand in "
        "(SELECT DISTINCT id_hand FROM cash_hand_player_statistics where id_session in (SELECT DISTINCT id_session "
        "FROM cash_hand_player_statistics WHERE id_hand IN (SELECT id_hand FROM cash_hand_player_statistics WHERE "
        "id_player=(SELECT id_player FROM player WHERE player_name=E'%s' and id_site=%d))))))",
        vnxSqlSafe(player), siteId);
}

// A tournament is left out as soon as tourney_results has a row for the player, so no walk through
// the hands is needed as in the cash variant.
wxString DatabaseSelection::tourneyObservedOnlySQL(const wxString& player, int siteId)
{
    return wxString::Format(" AND (id_tourney NOT IN (SELECT DISTINCT id_tourney FROM tourney_results WHERE "
                            "id_player=(select id_player from player where player_name=E'%s' and id_site='%d')))",
                            vnxSqlSafe(player), siteId);
}

// The text returned cannot be run as it is: {1} stands for the prefix of the table with the hand
// date and site, and {2} for that of the table with buy-in and table type. The caller fills both,
// which lets the hand query and the summary query share these conditions. Cash selections use only
// {1} and return before the tournament parts.
wxString DatabaseSelection::exportConditions(bool tournament, const AdvancedCriteria& criteria)
{
    wxString sql;
    const wxString d = wxFormatDate(criteria.date);
    switch (criteria.dateMode)
    {
    case 1:
        sql += " AND ({1}date_played >= datefix_toutc['" + d + " 00:00:00'] AND {1}date_played <= datefix_toutc['" +
               d + " 23:59:59'])";
        break;
    case 2:
        sql += " AND ({1}date_played >= datefix_toutc['" + d + " 00:00:00'])";
        break;
    case 3:
        sql += " AND ({1}date_played >= datefix_toutc['" + d + " 00:00:00'] AND {1}date_played <= datefix_toutc['" +
               wxFormatDate(criteria.dateEnd) + " 23:59:59'])";
        break;
    default:
        break;
    }
    if (!criteria.sites.isEmpty())
        sql += " AND ({1}id_site IN (" + idList(criteria.sites) + "))";
    if (!tournament)
    {
        if (!criteria.limits.isEmpty())
            sql += " AND (id_limit IN (" + idList(criteria.limits) + "))";
        return sql;
    }
    if (!criteria.buyins.empty())
    {
        wxString list;
        // "N/A" counts as an amount of zero, so "N/A", 5 and 10.5 become "0.0,5.00,10.50". Only
        // amounts are compared here; the currency plays no part.
        for (const SelectedBuyin& buyin : criteria.buyins)
            list += buyin.none ? wxString("0.0,") : wxString::Format("%.2f,", buyin.amount);
        list.RemoveLast();
        sql += " AND ({2}amt_buyin IN (" + list + "))";
    }
    if (!criteria.tableTypes.isEmpty())
        sql += " AND ({2}id_table_type IN (" + idList(criteria.tableTypes) + "))";
    sql += criteria.detailsSQL;
    return sql;
}

wxString DatabaseSelection::exportHandsSQL(bool tournament, const AdvancedCriteria& criteria)
{
    const wxString kind = tournament ? "tourney" : "cash";
    wxString sql = "SELECT {1}id_hand, {1}id_site FROM " + kind + "_hand_summary WHERE 1=1";
    if (criteria.gameTypes != "-1")
        sql += " AND {1}id_gametype in (" + criteria.gameTypes + ")";
    const wxString conditions = exportConditions(tournament, criteria);
    if (!tournament)
    {
        sql += conditions + " ORDER BY {1}id_table ASC, {1}date_played ASC, {1}id_hand ASC;";
        // The cash query reads a single table, so the prefix is simply empty.
        return wxArg(sql, wxString());
    }
    // Sorting by tournament first keeps the hands of one tournament next to each other, in playing
    // order, with the hand id settling equal times.
    sql += conditions + " ORDER BY tourney_summary.id_tourney ASC, {1}date_played ASC, {1}id_hand ASC;";
    sql.Replace("FROM ", criteria.detailsSQL.empty() ? "FROM tourney_summary, " : "FROM tourney_summary, tourney_table_type,");
    // The placeholder condition becomes the join between the two tables. Without it each hand
    // would be paired with every tournament.
    sql.Replace("1=1", "(tourney_summary.id_tourney = tourney_hand_summary.id_tourney)");
    sql = wxArg(sql, "tourney_hand_summary.");
    // {2} is there only when a buy-in, a table type or a detail condition brought it in, so it is
    // looked for before being filled.
    if (sql.Contains("{2}"))
        sql = wxArg(sql, "tourney_summary.");
    return sql;
}

// Reuses the tournament conditions for a query that reads no hand table. Both prefixes therefore
// become tourney_summary, and the playing date of a hand is replaced by the start date of the
// tournament. DISTINCT is needed because the join with tourney_results yields a row for each
// result. Tournaments without a result row do not appear at all.
wxString DatabaseSelection::exportSummariesSQL(const AdvancedCriteria& criteria)
{
    wxString conditions = exportConditions(true, criteria);
    if (conditions.Contains("{1}"))
        conditions = wxArg(conditions, "tourney_summary.");
    conditions.Replace("{3}", "");
    if (conditions.Contains("{2}"))
        conditions = wxArg(conditions, "tourney_summary.");
    // Runs on the conditions alone, before they are joined to the fixed part of the statement.
    conditions.Replace("date_played", "date_start");
    return "SELECT DISTINCT tourney_summary.id_tourney, tourney_summary.id_site FROM tourney_summary, tourney_results, "
           "tourney_table_type, lookup_tourney_type, player WHERE tourney_summary.id_tourney = "
           "tourney_results.id_tourney AND tourney_summary.id_table_type = tourney_table_type.id_table_type AND "
           "tourney_summary.id_tourney_type = lookup_tourney_type.id_type AND player.id_player = "
           "tourney_results.id_player_real " +
           conditions + " ORDER BY tourney_summary.id_tourney;";
}

// The id is taken from column 0, either from the text shown or from the sort value behind it, so
// the caller must know which of the two holds the id in its report. A null grid gives an empty
// array.
Array<int> DatabaseSelection::selectedIds(vnReportCtrl* grid, bool displayText)
{
    Array<int> ids;
    if (!grid)
        return ids;
    const int count = grid->getRowCount();
    for (int row : grid->getActiveRows())
    {
        // Active rows are checked against the current row count, so a row number outside the grid
        // is skipped rather than read.
        if (row < 0 || row >= count)
            continue;
        ids.add(wxGetAsInt(displayText ? grid->getDataIndex(row, 0) : grid->getSortDataIndex(row, 0), 10, 0));
    }
    return ids;
}

// Only stores the settings. No control exists until the init method of its page has run, and the
// criteria readers need initAdvanced first.
DatabaseSelectionPages::DatabaseSelectionPages(wxWindow* dialog, const wxString& database,
                                               SelectionPagesConfig config)
    : m_dialog(dialog)
    , m_database(database)
    , m_config(std::move(config))
{
}

void DatabaseSelectionPages::initSessions(wxPanel* page)
{
    wxStaticBoxSizer* frame = box(page, "Sessions");
    // The controls are made children of the static box itself, as wxWidgets advises for a static
    // box sizer, not of the page behind it.
    wxWindow* area = frame->GetStaticBox();
    sessions = new vnQueryReport(area, wxID_ANY, m_config.sessionsList);
    wxString ignored;
    sessions->setQuery("Cash Player/Sessions-ByTable", ignored, false);
    // Lets several sessions be marked at once, which suits selectedIds, as it walks all active
    // rows.
    sessions->grid->allowMultiHighlight(true);
    sessions->allowConfigure(false);
    sessions->load(Array<wxString>(), ignored, false, false);

    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxButton(area, ID_SESSIONS_ACTION, m_config.sessionsAction), 0, wxALL, 3);
    if (!m_config.sessionsNote.empty())
    {
        row->AddSpacer(10);
        row->Add(new wxStaticText(area, wxID_ANY, m_config.sessionsNote), 1, wxALIGN_CENTER_VERTICAL);
    }
    frame->Add(sessions, 1, wxEXPAND | wxALL, 1);
    frame->Add(row, 0, wxEXPAND);
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    top->Add(frame, 1, wxEXPAND | wxALL, 3);
    page->SetSizer(top);
}

void DatabaseSelectionPages::initTournaments(wxPanel* page)
{
    wxStaticBoxSizer* frame = box(page, "Tournaments");
    wxWindow* area = frame->GetStaticBox();
    tourneys = new vnQueryReport(area, wxID_ANY, m_config.tourneysList);
    wxString ignored;
    tourneys->setQuery("Tournament Player/Tournaments", ignored, false);
    tourneys->grid->allowMultiHighlight(true);
    tourneys->allowConfigure(m_config.tourneysConfigurable);
    using RowSlot = Slot_1_MemFunc<DatabaseSelectionPages, int>;
    // Connected before the hands report below is created; lstTnyChange returns early while
    // tourneyHands is null.
    m_slots.addSlot(tourneys->grid->sigRowChanged.connect(
        new RowSlot(&tourneys->grid->sigRowChanged, this, &DatabaseSelectionPages::lstTnyChange)));
    tourneys->load(m_database, Array<wxString>(), ignored, false, false);

    wxBoxSizer* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(area, ID_TOURNEYS_ACTION, m_config.tourneysAction), 0, wxEXPAND | wxALL, 3);
    buttons->Add(new wxButton(area, ID_HIDE_INFORMATION, "&Hide Information"), 0, wxEXPAND | wxALL, 3);

    tourneyHands = new vnQueryReportHands(page, wxID_ANY, m_config.tourneyHandsList, true, wxString());
    // Only the query is chosen here. The hands are loaded by lstTnyChange once a tournament row is
    // current.
    tourneyHands->setQuery("Tournament Hand/Hands", ignored, false);

    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(tourneys, 1, wxEXPAND | wxALL, 1);
    row->Add(buttons, 0);
    frame->Add(row, 1, wxEXPAND);
    if (!m_config.tourneysNote.empty())
        frame->Add(new wxStaticText(area, wxID_ANY, m_config.tourneysNote), 0, wxALIGN_CENTER | wxALL, 3);

    wxBoxSizer* main = new wxBoxSizer(wxVERTICAL);
    // The hands report gets a sizer of its own so that btnHideTny can hide it as one unit. Both
    // parts have proportion 3 and share the height equally; once one is hidden, the other takes
    // all of it.
    wxBoxSizer* handsSizer = new wxBoxSizer(wxVERTICAL);
    handsSizer->Add(tourneyHands, 1, wxEXPAND);
    main->Add(frame, 3, wxEXPAND | wxALL, 3);
    main->Add(handsSizer, 3, wxEXPAND | wxALL, 3);
    page->SetSizer(main);
    m_tourneyMain = main;
    m_tourneyHandsSizer = handsSizer;
}

// Shows the hands of the tournament in the given row. The id is read from the text of column 0, so
// 812 there gives the filter "@(id_tourney=812)". A negative row leaves the hands list as it was.
void DatabaseSelectionPages::lstTnyChange(int row)
{
    if (row < 0 || !tourneys || !tourneyHands)
        return;
    // The braces matter: with round brackets this line would declare a function instead of a
    // Filter.
    Filter filter{wxString()};
    filter.appendFilter("@(id_tourney=" + tourneys->grid->getDataIndex(row, 0) + ")", Array<wxString>(), wxString());
    wxString ignored;
    tourneyHands->load(m_database, Array<wxString>(), filter, ignored, false, false);
}

// The button's label is the only record of the state. A label containing "Show" means the hands
// are hidden now, and the first label, "&Hide Information", means they are visible. Rewording it
// without keeping "Show" in the hidden state would break the toggle.
void DatabaseSelectionPages::btnHideTny()
{
    wxWindow* button = m_dialog->FindWindow(ID_HIDE_INFORMATION);
    if (!button || !m_tourneyMain || !m_tourneyHandsSizer)
        return;
    const bool show = button->GetLabel().Contains("Show");
    m_tourneyMain->Show(m_tourneyHandsSizer, show, true);
    // Showing or hiding a sizer does not move anything by itself; the space is shared out again
    // only by this call.
    m_tourneyMain->Layout();
    m_dialog->Refresh();
    button->SetLabel(show ? "Hide Information" : "Show Information");
}

// Gives the name followed by the site in brackets. The settings decide whether the site appears
// under its display name or its plain name.
wxString DatabaseSelectionPages::playerText()
{
    wxString name;
    int siteId = 0;
    Player::inst()->getActivePlayer(&name, &siteId, false, false);
    const wxString site = m_config.siteDisplayName ? LookupManager::sm_inst.getSiteDisplayName(siteId)
                                                   : LookupManager::sm_inst.getSiteName(siteId);
    return name + " (" + site + ")";
}

// Meant to be called once per object: playerLabel remembers only the latest label, so a second
// call would leave the earlier line without updates and connect the signal again.
wxBoxSizer* DatabaseSelectionPages::buildPlayerLine(wxWindow* parent, int changeId)
{
    wxBoxSizer* line = new wxBoxSizer(wxHORIZONTAL);
    line->Add(new wxStaticText(parent, wxID_ANY, "Active Player: "), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    playerLabel = new wxStaticText(parent, wxID_ANY, playerText());
    line->Add(playerLabel, 0, wxALIGN_CENTER_VERTICAL);
    line->Add(new wxButton(parent, changeId, "C&hange"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    line->AddStretchSpacer();
    Player* player = Player::inst();
    m_slots.addSlot(player->sigChanged.connect(new Slot_0_MemFunc<DatabaseSelectionPages>(
        &player->sigChanged, this, &DatabaseSelectionPages::playerChanged)));
    return line;
}

// The label is not touched here; playerChanged refreshes it when the player object signals a
// change.
void DatabaseSelectionPages::btnChangePlayer()
{
    Player::inst()->changeActivePlayer();
}

// An empty name keeps the old label in place. The dialog is laid out again because the new text
// may be wider or narrower than the old one.
void DatabaseSelectionPages::playerChanged()
{
    wxString name;
    int siteId = 0;
    Player::inst()->getActivePlayer(&name, &siteId, false, false);
    if (name.empty() || !playerLabel)
        return;
    playerLabel->SetLabel(playerText());
    m_dialog->Layout();
    m_dialog->Refresh();
}

void DatabaseSelectionPages::initAdvanced(wxPanel* page)
{
    LookupManager& lookups = LookupManager::sm_inst;
    advancedBar = new vnButtonBar(page, wxID_ANY, "BBAR-Database-Purge-Adv");

    // This helper and the ones below build the parts that the cash and tournament pages have in
    // common. Each hands its new control back through a reference to the member pointer, so the
    // same code can fill different members.
    auto gameTypeBox = [this](wxWindow* parent, wxComboBox*& choice) {
        wxStaticBoxSizer* frame = box(parent, "Game Type");
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        if (m_config.gameTypeLabel)
            row->Add(new wxStaticText(frame->GetStaticBox(), wxID_ANY, "Game Type:"), 0,
                     wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
        choice = gameTypeChoice(frame->GetStaticBox());
        row->Add(choice, 1, wxALIGN_CENTER_VERTICAL);
        frame->Add(row, 1, wxEXPAND | wxALL, 3);
        return frame;
    };
    auto fileBox = [](wxWindow* parent, wxTextCtrl*& field, const wxString& value) {
        wxStaticBoxSizer* frame = box(parent, "File");
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(frame->GetStaticBox(), wxID_ANY, "Hands per File:"), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
        field = new wxTextCtrl(frame->GetStaticBox(), wxID_ANY, value);
        row->Add(field, 1, wxALIGN_CENTER_VERTICAL);
        frame->Add(row, 1, wxEXPAND | wxALL, 3);
        return frame;
    };
    auto listBox = [](wxWindow* parent, const wxString& title, wxCheckListBox*& list, bool half) {
        wxStaticBoxSizer* frame = box(parent, title);
        list = new wxCheckListBox(frame->GetStaticBox(), wxID_ANY);
        // Halving the minimum height lets the list shrink below its best size when the page is
        // short of room.
        if (half)
            list->SetMinSize(wxSize(-1, list->GetBestSize().GetHeight() / 2));
        frame->Add(list, 1, wxEXPAND | wxALL, 3);
        return frame;
    };
    auto centred = [this](wxSizer* column) {
        wxBoxSizer* outer = new wxBoxSizer(wxHORIZONTAL);
        // With the observed-only option the column takes 5 of 7 parts of the width, with one part
        // empty on either side; otherwise it fills the page.
        if (m_config.observedOnly)
        {
            outer->AddStretchSpacer(1);
            outer->Add(column, 5, wxEXPAND);
            outer->AddStretchSpacer(1);
        }
        else
            outer->Add(column, 1, wxEXPAND);
        return outer;
    };
    auto footer = [this](wxWindow* parent, wxCheckBox*& observed, int id, const wxString& caption) {
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        // The check box exists only when the settings ask for it, so code using cashObserved or
        // tourneyObserved must allow for its absence.
        if (m_config.observedOnly)
        {
            observed = new wxCheckBox(parent, wxID_ANY, "&Observed Only");
            row->Add(observed, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        }
        row->AddStretchSpacer();
        row->Add(new wxButton(parent, id, caption), 0, wxALL, 3);
        return row;
    };

    // Cash page.
    wxPanel* cash = new wxPanel(advancedBar, wxID_ANY);
    advancedBar->addPage(m_config.cashTitle, cash);
    wxBoxSizer* first = new wxBoxSizer(wxHORIZONTAL);
    first->Add(gameTypeBox(cash, cashGameType), m_config.fileBox ? 1 : 0, wxEXPAND | wxALL, 3);
    wxStaticBoxSizer* dateFrame = box(cash, "Session Date");
    cashDate = new vnDatePicker(dateFrame->GetStaticBox(), wxID_ANY, true);
    dateFrame->Add(cashDate, 1, wxEXPAND | wxALL, 3);
    first->Add(dateFrame, 1, wxEXPAND | wxALL, 3);
    // Without the file box cashHandsPerFile is never assigned, and the same goes for
    // tourneyHandsPerFile on the other page.
    if (m_config.fileBox)
        first->Add(fileBox(cash, cashHandsPerFile, "500"), 1, wxEXPAND | wxALL, 3);
    wxBoxSizer* second = new wxBoxSizer(wxHORIZONTAL);
    second->Add(listBox(cash, "Sites", cashSites, false), 1, wxEXPAND | wxALL, 3);
    second->Add(listBox(cash, "Stakes", cashStakes, false), 1, wxEXPAND | wxALL, 3);
    // The items go in exactly as getSites returns them, because cashCriteria finds the ids again
    // by position. Sorting or skipping items here would select the wrong sites.
    for (int site : lookups.getSites())
        cashSites->Append(lookups.getSiteDisplayName(site));
    // cashCriteria must call getLimits with the same argument, or the positions would no longer
    // match.
    for (int limit : lookups.getLimits(false))
        cashStakes->Append(lookups.getLimitDesc(limit));
    wxBoxSizer* cashColumn = new wxBoxSizer(wxVERTICAL);
    cashColumn->Add(first, 0, wxEXPAND);
    cashColumn->Add(second, 1, wxEXPAND);
    cashColumn->Add(footer(cash, cashObserved, ID_ADVANCED_CASH_ACTION, m_config.cashAction), 0, wxEXPAND);
    cash->SetSizer(centred(cashColumn));

    // Tournament page.
    wxPanel* tny = new wxPanel(advancedBar, wxID_ANY);
    advancedBar->addPage(m_config.tourneyTitle, tny);
    wxBoxSizer* tFirst = new wxBoxSizer(wxHORIZONTAL);
    tFirst->Add(gameTypeBox(tny, tourneyGameType), m_config.fileBox ? 1 : 0, wxEXPAND | wxALL, 3);
    wxStaticBoxSizer* tDateFrame = box(tny, "Tournament Date");
    tourneyDate = new vnDatePicker(tDateFrame->GetStaticBox(), wxID_ANY, true);
    tDateFrame->Add(tourneyDate, 1, wxEXPAND | wxALL, 3);
    tFirst->Add(tDateFrame, 1, wxEXPAND | wxALL, 3);
    if (m_config.fileBox)
        tFirst->Add(fileBox(tny, tourneyHandsPerFile, "1000"), 1, wxEXPAND | wxALL, 3);
    wxBoxSizer* tSecond = new wxBoxSizer(wxHORIZONTAL);
    tSecond->Add(listBox(tny, "Sites", tourneySites, true), 1, wxEXPAND | wxALL, 3);
    tSecond->Add(listBox(tny, "Buyins", tourneyBuyins, true), 1, wxEXPAND | wxALL, 3);
    tSecond->Add(listBox(tny, "Tourney Descriptions", tourneyDescriptions, true), 1, wxEXPAND | wxALL, 3);
    for (int site : lookups.getSites())
        tourneySites->Append(lookups.getSiteDisplayName(site));
    // Needs the buy-in list created just above. It queries the database and may show a message box
    // while the page is still being built.
    fillBuyins();
    for (int type : lookups.getTableTypes())
        tourneyDescriptions->Append(lookups.getTableTypeDesc(type));
    // Runs before the loop below, which asks for the sizers of the detail groups and skips those
    // that are null.
    details.init(tny);
    wxGridSizer* detailRow = new wxGridSizer(1, 5, 3, 3);
    for (TourneyFilterGroup::list_e list : {TourneyFilterGroup::LIST_FLAGS, TourneyFilterGroup::LIST_TABLES,
                                            TourneyFilterGroup::LIST_SEATS, TourneyFilterGroup::LIST_SPEED,
                                            TourneyFilterGroup::LIST_TYPES})
    {
        if (details.getSizer(list))
            detailRow->Add(details.getSizer(list), 1, wxEXPAND);
    }
    wxBoxSizer* tColumn = new wxBoxSizer(wxVERTICAL);
    tColumn->Add(tFirst, 0, wxEXPAND);
    tColumn->Add(tSecond, 1, wxEXPAND);
    tColumn->Add(detailRow, 1, wxEXPAND | wxALL, 3);
    tColumn->Add(footer(tny, tourneyObserved, ID_ADVANCED_TOURNEY_ACTION, m_config.tourneyAction), 0, wxEXPAND);
    tny->SetSizer(centred(tColumn));

    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    top->Add(advancedBar, 1, wxEXPAND | wxALL, 3);
    page->SetSizer(top);
}

// Fills the buy-in list and buyinRows side by side: item 0 is "N/A" and item i belongs to
// buyinRows[i - 1]. Calling it twice would add a second "N/A" and break that offset.
void DatabaseSelectionPages::fillBuyins()
{
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(m_database, error, "TournamentBuyinsPurge", false);
    SmartPointer<ResultSet> rows;
    if (connection)
    {
        rows = connection->execute(m_config.buyinCurrencies
                                       ? "SELECT DISTINCT amt_buyin, currency FROM tourney_summary ORDER BY currency, "
                                         "amt_buyin ASC;"
                                       : "SELECT DISTINCT amt_buyin FROM tourney_summary;",
                                   error, nullptr);
    }
    // Covers both a missing connection and a failed query, with the reason in the same error text.
    // The list then stays empty, even without "N/A", so tourneyCriteria finds no buy-ins to add.
    if (!rows)
    {
        wxMessageBoxVN3("Unable to retrieve tournament buy-ins.\nReason: " + error, "Error Retrieving Buy-Ins",
                        wxOK | wxICON_ERROR, m_dialog, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
        return;
    }
    tourneyBuyins->Append("N/A");
    while (rows->next())
    {
        SelectedBuyin row;
        row.amount = rows->getDouble(0);
        wxString symbol = "$";
        if (m_config.buyinCurrencies)
        {
            row.currency = rows->getString(1);
            symbol = CurrencyManager::getSymbol(row.currency);
            if (symbol.empty())
                symbol = "USD";
        }
        // Each stored row must be matched by exactly one appended item, so the two calls belong
        // together.
        buyinRows.push_back(row);
        tourneyBuyins->Append(wxFormatMoney(row.amount, 2, true, symbol));
    }
}

// Reads the cash page as it stands now; initAdvanced must have run, as the date picker is used
// without a check. Buy-ins, table types and detail conditions are not set here.
AdvancedCriteria DatabaseSelectionPages::cashCriteria() const
{
    LookupManager& lookups = LookupManager::sm_inst;
    AdvancedCriteria criteria;
    criteria.gameTypes = gameTypeValue(cashGameType);
    criteria.dateMode = cashDate->getWhich();
    criteria.date = cashDate->getDate();
    criteria.dateEnd = cashDate->getDateEnd();
    criteria.sites = checkedIds(cashSites, lookups.getSites());
    criteria.limits = checkedIds(cashStakes, lookups.getLimits(false));
    return criteria;
}

// The tournament counterpart of cashCriteria, with buy-ins, table types and detail conditions in
// place of limits.
AdvancedCriteria DatabaseSelectionPages::tourneyCriteria()
{
    LookupManager& lookups = LookupManager::sm_inst;
    AdvancedCriteria criteria;
    criteria.gameTypes = gameTypeValue(tourneyGameType);
    criteria.dateMode = tourneyDate->getWhich();
    criteria.date = tourneyDate->getDate();
    criteria.dateEnd = tourneyDate->getDateEnd();
    criteria.sites = checkedIds(tourneySites, lookups.getSites());
    for (unsigned i = 0; i < tourneyBuyins->GetCount(); ++i)
    {
        if (!tourneyBuyins->IsChecked(i))
            continue;
        // Item 0 is "N/A" and has no stored row. As the loop runs upwards, its entry comes first
        // in the list, as tourneySelectionSQL requires.
        if (i == 0)
        {
            SelectedBuyin none;
            none.none = true;
            criteria.buyins.push_back(none);
        }
        else if (i - 1 < buyinRows.size())
        {
            // The row index is one lower than the item index because of "N/A": item 3 reads
            // buyinRows[2].
            SelectedBuyin row = buyinRows[i - 1];
            // The export reads its "$" items back as dollar amounts.
            if (!m_config.buyinCurrencies)
                row.amount = convertCurrencyToDollars(tourneyBuyins->GetString(i));
            criteria.buyins.push_back(row);
        }
    }
    criteria.tableTypes = checkedIds(tourneyDescriptions, lookups.getTableTypes());
    criteria.detailsSQL = details.getSQL();
    return criteria;
}
