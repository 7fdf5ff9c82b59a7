/*
 * Runs a modal dialog that converts a database to another global currency and sets the exchange
 * rate of selected sessions or tournaments. loadRateInfo collects the currencies in use with
 * today's rates, and initRates turns them into edit fields, so the two run in that order at
 * construction and again after a currency change. m_currencies, m_rates and m_rateFields share one
 * index. Both write paths first update the database, then the statistics cache, and then reload
 * the lists. Progress signals reach the open progress dialog through m_progress, which is null at
 * other times.
 */
#include "Gui/Database/wdDatabaseCurrency.h"

#include <set>

#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/progdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wrapsizer.h>

#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/GeneralOptions.h"
#include "Core/StringFunctions.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/DataMaintenance.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnVideoPanel.h"
#include "Gui/Database/vnUpdateDatabaseCurrency.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnQueryReportHands.h"

namespace
{
const char* const kComponent = "wdDatabaseCurrency";

int box(const wxString& text, const wxString& caption, int style, wxWindow* parent)
{
    return wxMessageBoxVN3(text, caption, style, parent, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}

// Both action buttons carry the same label because both end in setRates, which tells sessions from
// tournaments by its argument.
SelectionPagesConfig currencyConfig()
{
    SelectionPagesConfig config;
    config.sessionsList = "wdDatabaseCurrency::Sessions";
    config.sessionsAction = "Set Rates";
    config.tourneysList = "wdDatabaseCurrency::Tournies";
    config.tourneysAction = "Set Rates";
    config.tourneyHandsList = "wdDatabaseCurrency::TnyHands";
    config.tourneysConfigurable = true;
    return config;
}

// Without an abort flag, the currency rewrite and the cache steps cannot be cancelled halfway.
// setRates adds wxPD_CAN_ABORT for its row-by-row loop alone.
constexpr long kProgressStyle = wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME;
} // namespace

// Button events travel up the window tree, so the action buttons inside the tab pages arrive at
// these handlers although they are not direct children of the dialog.
wxBEGIN_EVENT_TABLE(wdDatabaseCurrency, WindowDialog)
    EVT_BUTTON(wdDatabaseCurrency::ID_SAVE, wdDatabaseCurrency::btnCurrency)
    EVT_BUTTON(ID_SESSIONS_ACTION, wdDatabaseCurrency::btnRates)
    EVT_BUTTON(ID_TOURNEYS_ACTION, wdDatabaseCurrency::btnRatesTny)
    EVT_RADIOBUTTON(wdDatabaseCurrency::ID_AUTO, wdDatabaseCurrency::radAuto)
    EVT_RADIOBUTTON(wdDatabaseCurrency::ID_FIXED, wdDatabaseCurrency::radFixed)
    EVT_BUTTON(ID_HIDE_INFORMATION, wdDatabaseCurrency::btnHideTny)
    EVT_BUTTON(ID_CHANGE_PLAYER, wdDatabaseCurrency::btnChangePlayer)
wxEND_EVENT_TABLE()

void wdDatabaseCurrency::open(wxWindow* parent, const wxString& database)
{
    // ShowModal blocks until the dialog ends, so nothing uses the pointer after Destroy, the way
    // wxWidgets disposes of a heap-allocated dialog.
    wdDatabaseCurrency* dialog = new wdDatabaseCurrency(parent, database);
    dialog->ShowModal();
    dialog->Destroy();
}

// The order in the body matters: the panel must exist before it is used as a parent, and
// loadRateInfo must run before initRates and the currency choice, which read m_currencies, m_rates
// and m_global.
wdDatabaseCurrency::wdDatabaseCurrency(wxWindow* parent, const wxString& database)
    : WindowDialog(parent, wxGetTranslation("Currency - Database: ") + database, true, false, false, true, false,
                   false)
    , m_database(database)
    , m_pages(std::make_unique<DatabaseSelectionPages>(this, database, currencyConfig()))
{
    m_panel = new vnVideoPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "videoPanel");
    m_panel->setVideoID("221");
    loadRateInfo();

    m_bar = new vnButtonBar(m_panel, wxID_ANY, "BBAR-Database-Currency");
    wxPanel* sessions = new wxPanel(m_bar, wxID_ANY);
    m_bar->addPage("Sessions", sessions);
    m_pages->initSessions(sessions);
    wxPanel* tourneys = new wxPanel(m_bar, wxID_ANY);
    m_bar->addPage("Tournaments", tourneys);
    m_pages->initTournaments(tourneys);
    m_bar->show();
    m_bar->loadSettings();

    m_ratesBox = initRates(m_panel);

    wxStaticBoxSizer* options = new wxStaticBoxSizer(wxHORIZONTAL, m_panel, "Currency Options");
    options->Add(new wxStaticText(options->GetStaticBox(), wxID_ANY, wxGetTranslation("My Currency: ")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 3);
    m_choice = new wxComboBox(options->GetStaticBox(), wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                              nullptr, wxCB_READONLY);
    for (const wxString& code : CurrencyManager::m_inst.getCurrencyList())
        m_choice->Append(code);
    // If the global currency is not in the list, nothing gets selected and GetStringSelection
    // stays empty; btnCurrency handles that case.
    m_choice->SetStringSelection(m_global);
    options->Add(m_choice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    options->Add(new wxButton(options->GetStaticBox(), ID_SAVE, "Save"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);

    wxBoxSizer* line = new wxBoxSizer(wxHORIZONTAL);
    line->AddSpacer(10);
    line->Add(m_pages->buildPlayerLine(m_panel, ID_CHANGE_PLAYER), 1, wxEXPAND);
    line->Add(new wxButton(m_panel, wxID_CLOSE, "&Close"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    // Esc now acts like the Close button, and wxDialog ends the modal loop for its escape id, so
    // the event table needs no entry for wxID_CLOSE.
    SetEscapeId(wxID_CLOSE);

    m_top = new wxBoxSizer(wxVERTICAL);
    m_top->Add(options, 0, wxEXPAND | wxALL, 5);
    m_top->Add(m_ratesBox, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    m_top->Add(m_bar, 1, wxEXPAND | wxALL, 5);
    m_top->Add(line, 0, wxEXPAND | wxBOTTOM, 5);
    m_panel->SetSizer(m_top);
    m_panel->makePrimaryPanelOf(this, false);
    SetSize(wxSize(850, 600));
    SetMinSize(wxSize(850, 600));
    Centre();
}

wdDatabaseCurrency::~wdDatabaseCurrency() = default;

// Several limits can share a currency, so the result may hold duplicates; loadRateInfo removes
// them. Limits without a currency code are skipped.
Array<wxString> wdDatabaseCurrency::getCashCurrencies()
{
    Array<wxString> out;
    LookupManager& lookups = LookupManager::sm_inst;
    for (int limit : lookups.getLimits(false))
    {
        const wxString code = lookups.getLimitCurrency(limit);
        if (!code.empty())
            out.add(code);
    }
    return out;
}

// A failed connection is logged and yields an empty list rather than an error for the caller, so
// the dialog still opens. GROUP BY makes the codes distinct within this query, but they can still
// repeat those of getCashCurrencies.
Array<wxString> wdDatabaseCurrency::getTourneyCurrencies()
{
    Array<wxString> out;
    wxString error;
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnection(m_database, error, true);
    if (!connection)
    {
        logMessage(kComponent, "Error: " + error);
        return out;
    }
    SmartPointer<ResultSet> rows =
        connection->execute("SELECT currency FROM tourney_summary GROUP BY currency;", error, nullptr);
    // A failed query gives a null result set, which ends the loop at once and leaves the list
    // empty.
    while (rows && rows->next())
        out.add(rows->getString(0));
    return out;
}

// Rebuilds the currency list and its rates from scratch and refreshes m_global. Entry i of m_rates
// belongs to entry i of m_currencies, so the two are always extended together. The fields on
// screen stay as they were until initRates builds new ones.
void wdDatabaseCurrency::loadRateInfo()
{
    m_currencies = Array<wxString>();
    m_rates = Array<double>();
    m_global = CurrencyManager::m_inst.getGlobalCurrency();
    Array<wxString> codes = Array<wxString>::concat(getCashCurrencies(), getTourneyCurrencies());
    // With neither cash nor tournament currencies found, three common ones keep the rates box from
    // being empty.
    if (codes.isEmpty())
    {
        codes.add("USD");
        codes.add("EUR");
        codes.add("GBP");
    }
    std::set<wxString> seen;
    const wxDateTime today = wxDateTime::Now().ToUTC();
    for (const wxString& code : codes)
    {
        // Trailing blanks are cut before the duplicate test, otherwise "EUR" and "EUR " would get
        // separate fields. For example, cash codes USD, EUR and a tournament code "EUR " give USD,
        // EUR: insert reports the third as already present, and the first occurrence sets the
        // order.
        wxString trimmed = code;
        trimmed.Trim(true);
        if (!seen.insert(trimmed).second)
            continue;
        m_currencies.add(trimmed);
        m_rates.add(CurrencyManager::m_inst.getRate(today, trimmed));
    }
}

// Builds a new rates box and points m_auto, m_fixed and m_rateFields at its controls. The caller
// has to place the returned sizer, and after a currency change must also dispose of the previous
// one. A new box starts in automatic mode, whatever was chosen before.
wxStaticBoxSizer* wdDatabaseCurrency::initRates(wxWindow* parent)
{
    m_rateFields = Array<wxTextCtrl*>();
    wxStaticBoxSizer* group = new wxStaticBoxSizer(wxVERTICAL, parent, wxGetTranslation("Rates"));
    wxWindow* area = group->GetStaticBox();
    // wxRB_GROUP starts the radio group, and the next button joins it because it lacks the flag.
    m_auto = new wxRadioButton(area, ID_AUTO, wxGetTranslation("Automatically use the historical daily rates"),
                               wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_fixed = new wxRadioButton(area, ID_FIXED, wxGetTranslation("Use the fixed rates specified below"));
    m_auto->SetValue(true);
    group->Add(m_auto, 0, wxALL, 3);
    group->Add(m_fixed, 0, wxALL, 3);
    wxWrapSizer* entries = new wxWrapSizer(wxHORIZONTAL);
    std::vector<wxStaticText*> labels;
    wxSize widest;
    for (int i = 0; i < m_currencies.getCount(); ++i)
    {
        wxStaticText* label = new wxStaticText(area, wxID_ANY, m_currencies[i] + " to " + m_global);
        labels.push_back(label);
        widest.IncTo(label->GetBestSize());
        wxTextCtrl* field = new wxTextCtrl(area, wxID_ANY, wxFormatNumber(m_rates[i], 4, false));
        // SetValue on a radio button sends no event, so radAuto does not run at creation and the
        // field must be disabled here to match automatic mode.
        field->Enable(false);
        m_rateFields.add(field);
        entries->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        entries->AddSpacer(5);
        entries->Add(field, 0, wxALIGN_CENTER_VERTICAL);
        entries->AddSpacer(5);
    }
    // The common width is known only after the last label has been measured, hence the second
    // pass. Labels 70 and 90 pixels wide both become 90, which keeps the fields in columns when
    // the wrap sizer breaks the row.
    for (wxStaticText* label : labels)
    {
        label->SetMinSize(widest);
        label->SetMaxSize(widest);
    }
    group->Add(entries, 0, wxEXPAND | wxALL, 3);
    return group;
}

// Disabling a field keeps its text, so typed rates reappear when the user returns to fixed mode.
// In automatic mode setRates does not read them.
void wdDatabaseCurrency::radAuto(wxCommandEvent&)
{
    for (wxTextCtrl* field : m_rateFields)
        field->Enable(false);
}

void wdDatabaseCurrency::radFixed(wxCommandEvent&)
{
    for (wxTextCtrl* field : m_rateFields)
        field->Enable(true);
}

void wdDatabaseCurrency::btnHideTny(wxCommandEvent&)
{
    m_pages->btnHideTny();
}

void wdDatabaseCurrency::btnChangePlayer(wxCommandEvent&)
{
    m_pages->btnChangePlayer();
}

// The value is held within 0 to 99 because a wxPD_AUTO_HIDE dialog closes itself on reaching its
// maximum of 100, and more messages may follow. A report of 100 is shown as 99, and -5 as 0. The
// dialog goes away when its owning block ends.
void wdDatabaseCurrency::progressUpdate(int percent, const wxString& message)
{
    if (m_progress)
        m_progress->Update(std::min(std::max(percent, 0), 99), message);
}

void wdDatabaseCurrency::progressCache(double percent)
{
    if (m_progress)
        m_progress->Update(std::min(std::max(static_cast<int>(percent), 0), 99), wxString());
}

// Converts the whole database in two stages, the rewrite by the worker and then the cache rebuild.
// The second stage and the refresh of the dialog run only after a successful rewrite. The rates
// box has to be rebuilt because its labels name the global currency.
void wdDatabaseCurrency::btnCurrency(wxCommandEvent&)
{
    const wxString code = m_choice->GetStringSelection();
    if (code.empty() || code == m_global)
        return;
    GeneralOptions::defaultGlobalCurrency(code);
    wxString error;
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(m_database, error, "", true);
    if (!connection)
    {
        box("Unable to connect the database: " + m_database, "Error", wxOK | wxICON_ERROR, this);
        return;
    }
    // The worker receives the connection but not the currency code, so the new global currency is
    // set before process() runs. The old one is kept for the failure path to put back.
    const wxString previous = CurrencyManager::m_inst.getGlobalCurrency();
    CurrencyManager::m_inst.setGlobalCurrency(code);
    bool rewritten = false;
    Array<wxString> failures;
    {
        wxProgressDialog progress("Changing Database Currency", "Updating Database ...", 100, this, kProgressStyle);
        // The progress dialog lives on the stack of this block, so m_progress must be null again
        // before the block ends; a later signal would otherwise reach a destroyed window.
        m_progress = &progress;
        vnUpdateDatabaseCurrency worker(connection);
        Slot slot = worker.sigProgress.connect(new Slot_2_MemFunc<wdDatabaseCurrency, int, const wxString&>(
            &worker.sigProgress, this, &wdDatabaseCurrency::progressUpdate));
        rewritten = worker.process();
        // The failure list is copied out here because the worker is destroyed with the block,
        // while the message is built after it.
        failures = worker.failures();
        slot = Slot();
        m_progress = nullptr;
    }
    if (!rewritten)
    {
        // Nothing was written: the database keeps its currency and its factors.
        CurrencyManager::m_inst.setGlobalCurrency(previous);
        // m_global still holds the old code at this point, so with the choice set back another
        // press of Save counts as no change until a different currency is picked.
        m_choice->SetStringSelection(previous);
        wxString text = "The database currency was not changed: these rates could not be found.\n\n";
        for (const wxString& line : failures)
            text += line + "\n";
        box(text, "Errors During Update", wxOK | wxICON_ERROR, this);
        return;
    }
    {
        wxProgressDialog progress("Changing Database Currency", "Rebuilding Cache ...", 100, this, kProgressStyle);
        m_progress = &progress;
        StatManager* stats = StatManager::inst();
        Slot slot = stats->onCacheProgress().connect(new Slot_1_MemFunc<wdDatabaseCurrency, double>(
            &stats->onCacheProgress(), this, &wdDatabaseCurrency::progressCache));
        stats->cacheCreate(connection, error, true, false);
        slot = Slot();
        m_progress = nullptr;
    }
    wxBusyInfo busy(wxGetTranslation("Please wait while we download the latest currency information ..."), this);
    loadRateInfo();
    // The swap of the rates box and the reload are painted in one go. No return may come between
    // Freeze and Thaw, or the dialog would stay frozen.
    Freeze();
    // initRates replaces the contents of m_rateFields first, so the array no longer points at the
    // old fields when Replace destroys them.
    wxStaticBoxSizer* fresh = initRates(m_panel);
    // Replace deletes the old sizer, and the sizer its box with the fields in it.
    m_top->Replace(m_ratesBox, fresh);
    m_ratesBox = fresh;
    m_panel->Layout();
    wxString ignored;
    m_pages->sessions->reload(ignored, false, false);
    Thaw();
}

void wdDatabaseCurrency::btnRates(wxCommandEvent&)
{
    setRates(false);
}

void wdDatabaseCurrency::btnRatesTny(wxCommandEvent&)
{
    setRates(true);
}

// Works in stages: read the details of the selected rows, obtain or check the rates, write them
// row by row, then update the cache for the affected players. Errors are gathered along the way
// and shown together at the end, so one failing row does not stop the others.
void wdDatabaseCurrency::setRates(bool tournament)
{
    vnReportCtrl* grid = tournament ? m_pages->tourneys->grid : m_pages->sessions->grid;
    const Array<int> selected = DatabaseSelection::selectedIds(grid, tournament);
    if (selected.isEmpty())
    {
        box(tournament ? "Please select the tournaments whose rate you wish to change."
                       : "Please select the session whose rate you wish to change.",
            "No Sessions Selected", wxOK | wxICON_ERROR, this);
        return;
    }
    const wxString global = m_global;
    const bool automatic = m_auto->GetValue();
    const wxString title = tournament ? "Adjusting Tournament Currency" : "Adjusting Session Currency";
    const wxString updating = tournament ? "Updating tournaments..." : "Updating sessions...";
    Array<wxString> errors;
    Array<int> players;
    wxString error;
    // Declared outside the block because the cache update below uses the same connection after the
    // first progress dialog has closed.
    SmartPointer<Connection> connection;
    {
        wxProgressDialog progress(title, updating, selected.getCount(), this, kProgressStyle | wxPD_CAN_ABORT);
        progress.Update(0, tournament ? "Retreiving Tournament Information" : "Retreiving Session Information");
        connection = ConnectionManager::inst()->getConnectionWait(m_database, error, "", true);
        if (!connection)
        {
            box("Unable to connect the database: " + m_database, "Error", wxOK | wxICON_ERROR, this);
            return;
        }
        const Array<int>& ids = selected;
        Array<SessionCurrencyInfo> infos;
        ConnectionManager* manager = ConnectionManager::inst();
        const bool found = tournament ? manager->getTourneyInfo(connection, ids, infos, error)
                                      : manager->getSessionInfo(connection, ids, infos, error);
        if (!found)
            errors.add(error);
        else
        {
            if (automatic)
            {
                progress.Update(0, "Downloading Rate Information");
                // The rates for all selected rows are fetched in one call before the loop, which
                // then looks up each row by its own date.
                CurrencyManager::m_inst.downloadHistoricalRates(infos);
            }
            else
            {
                // Every rate the selection needs must be a positive number before anything
                // is written.
                std::set<wxString> needed;
                for (const SessionCurrencyInfo& info : infos)
                    needed.insert(info.currency);
                for (int i = 0; i < m_currencies.getCount() && i < m_rateFields.getCount(); ++i)
                {
                    // Only currencies present in the selection can cause an error. With EUR
                    // sessions selected, an unusable GBP field is ignored and m_rates keeps its
                    // earlier GBP value. Writing the test as !(rate > 0) also rejects a NaN, which
                    // rate <= 0 would let through.
                    const double rate = DatabaseCurrency::readFixedRate(m_rateFields[i]->GetValue());
                    if (needed.count(m_currencies[i]) && !(rate > 0))
                        errors.add("The rate of " + m_currencies[i] + " to " + global +
                                   " is not a positive number: \"" + m_rateFields[i]->GetValue() + "\"");
                    else if (rate > 0)
                        m_rates[i] = rate;
                }
            }
            // A bad fixed rate stops the run here with no row changed. Errors added inside the
            // loop below do not have that effect, since earlier rows are already written by then.
            if (errors.isEmpty())
            {
                progress.Update(0, updating);
                int done = 0;
                for (const SessionCurrencyInfo& info : infos)
                {
                    // The value -1 means no rate found. In fixed mode it remains when the row's
                    // currency matches no entry of m_currencies, and the row is then reported
                    // instead of written.
                    double rate = -1;
                    if (automatic)
                        rate = CurrencyManager::m_inst.getRate(info.date, info.currency, global);
                    else
                    {
                        for (int i = 0; i < m_currencies.getCount(); ++i)
                        {
                            if (m_currencies[i] == info.currency)
                                rate = m_rates[i];
                        }
                    }
                    if (rate < 0)
                        errors.add(wxString::Format(tournament ? "No rate for tournament %d: " : "No rate for session %d: ",
                                                    info.id) +
                                   info.currency + " to " + global + " on " + info.date.FormatISODate());
                    else if (!(tournament ? manager->setTourneyRate(connection, info.id, rate, players, error)
                                          : manager->setSessionRate(connection, info.id, rate, players, error)))
                        errors.add(error);
                    // Update returns false once the user cancels. The current row has already been
                    // handled, and rows written so far keep their new rate; the cache update below
                    // still runs for their players.
                    if (!progress.Update(++done, wxString()))
                        break;
                }
            }
        }
    }
    // This runs even when some rows failed, so the cache follows the rows that were written. The
    // list is filled through the rate setters, and if it is empty there is nothing to recalculate.
    if (!players.isEmpty())
    {
        wxProgressDialog progress(title, "Updating Cache ...", 100, this, kProgressStyle);
        m_progress = &progress;
        StatManager* stats = StatManager::inst();
        Slot slot = stats->onCacheProgress().connect(new Slot_1_MemFunc<wdDatabaseCurrency, double>(
            &stats->onCacheProgress(), this, &wdDatabaseCurrency::progressCache));
        progress.Update(0, "Updating cache...");
        if (!stats->cacheUpdate(connection, tournament, error, players, Array<int>()))
            errors.add(error);
        // The handler is released and m_progress cleared while the dialog still exists.
        // StatManager outlives this block, so a connection left behind could call progressCache
        // later.
        slot = Slot();
        m_progress = nullptr;
    }
    if (!errors.isEmpty())
    {
        wxString text = "There were errors during the update:\n\n";
        for (const wxString& line : errors)
            text += line + "\n";
        box(text, tournament ? "Errors During Rate Update" : "Errors During Update", wxOK | wxICON_ERROR, this);
        return;
    }
    if (tournament)
    {
        // The hands list is emptied before the tournaments reload, so it does not go on showing
        // hands from before the rate change.
        m_pages->tourneyHands->clear();
        m_pages->tourneys->reload();
    }
    else
        m_pages->sessions->reload();
    box("Exchange rates for the selected sessions have been updated.", "Update Complete", wxOK | wxICON_INFORMATION,
        this);
}
