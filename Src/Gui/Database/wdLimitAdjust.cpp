#include "Gui/Database/wdLimitAdjust.h"

#include <set>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/progdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Core/MessageBox.h"
#include "Core/StringFunctions.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Stats/StatManager.h"
#include "Filters/Filter.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Database/DatabaseSelectionPages.h"
#include "Gui/Reports/vnQueryReport.h"

namespace
{
const char* const kCurrencies[] = {"USD", "EUR", "GBP", "CAD", "SEK", "YTL", "PLY"};
const char* const kBetTypes[] = {"Limit", "No Limit", "Pot Limit"};
const char* const kLimitStakes[] = {
    "$0.02/$0.04", "$0.05/$0.10", "$0.10/$0.20", "$0.12/$0.25", "$0.15/$0.30", "$0.25/$0.50", "$0.50/$1",
    "$1/$2",       "$2/$4",       "$3/$6",       "$4/$8",       "$5/$10",      "$6/$12",      "$8/$16",
    "$10/$20",     "$15/$30",     "$20/$40",     "$25/$50",     "$30/$60",     "$50/$100",    "$100/$200",
    "$150/$300",   "$200/$400",   "$250/$500",   "$300/$600",   "$500/$1000",  "$1000/$2000", "$2000/$4000",
};
const char* const kBigBlinds[] = {
    "$0.02", "$0.03", "$0.04", "$0.05", "$0.06", "$0.10", "$0.15", "$0.20", "$0.25", "$0.30", "$0.50",
    "$1",    "$1.50", "$2",    "$3",    "$4",    "$5",    "$6",    "$8",    "$10",   "$16",   "$20",
    "$30",   "$40",   "$50",   "$80",   "$100",  "$150",  "$200",  "$400",  "$600",  "$1000",
};
const char* const kSeats[] = {"", "(2 max)", "(4 max)", "(5 max)", "(6 max)", "(8 max)", "(9 max)"};
const char* const kModifiers[] = {"", "CAP", "FAST", "AOF"};

int box(const wxString& text, const wxString& caption, int style, wxWindow* parent)
{
    return wxMessageBoxVN3(text, caption, style, parent, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}

template <size_t N>
wxComboBox* choice(wxWindow* parent, int id, const char* const (&items)[N])
{
    wxComboBox* box = new wxComboBox(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                     wxCB_READONLY);
    for (const char* item : items)
        box->Append(wxString::FromUTF8(item));
    box->SetSelection(0);
    return box;
}

wxString quoted(const wxString& text)
{
    wxString out = text;
    out.Replace("'", "''");
    return "'" + out + "'";
}
} // namespace

NewStake NewStake::parse(const wxString& name)
{
    NewStake s;
    s.nl = name.Contains("NL");
    s.pl = name.Contains("PL");
    s.blinds = s.nl || s.pl;
    s.game = name.Contains(" Hi/Lo") ? 3 : name.Contains(" Hi") ? 2 : 1;
    const wxString first = name.BeforeFirst(' ');
    if (s.blinds && !first.Contains("/"))
    {
        s.big = convertCurrencyToDollars(first);
        s.small = 0;
    }
    else
    {
        s.small = convertCurrencyToDollars(first.BeforeFirst('/'));
        s.big = convertCurrencyToDollars(first.AfterFirst('/'));
    }
    const int open = name.Find('(');
    if (open != wxNOT_FOUND)
    {
        const wxString rest = name.Mid(static_cast<size_t>(open) + 1);
        const int close = rest.Find(" max)");
        if (close != wxNOT_FOUND)
            s.seats = wxGetAsInt(rest.Left(static_cast<size_t>(close)), 10, 0);
    }
    s.shortHanded = s.seats >= 3 && s.seats <= 6;
    s.headsUp = s.seats == 1 || s.seats == 2;
    s.fullRing = !s.shortHanded && !s.headsUp;
    s.currency = CurrencyManager::getCurrencyFromLimit(name);
    return s;
}

wxString NewStake::insertSQL(int id, const wxString& name, const NewStake& s, int filterId)
{
    auto flag = [](bool on) { return on ? wxString("'t'") : wxString("'f'"); };
    return wxString::Format("INSERT INTO cash_limit VALUES (%d, ", id) + quoted(name) +
           wxString::Format(", %d, ", s.game) + quoted(s.currency) + wxString::Format(", %.2f, %.2f, ", s.small, s.big) +
           flag(s.blinds) + ", " + flag(s.nl) + ", " + flag(s.pl) + ", " + flag(s.game == 3) + ", " + flag(s.fullRing) +
           ", " + flag(s.shortHanded) + ", " + flag(s.headsUp) + wxString::Format(", %d);", filterId);
}

wxBEGIN_EVENT_TABLE(wdLimitAdjust, WindowDialog)
    EVT_COMBOBOX(wdLimitAdjust::ID_EXISTING, wdLimitAdjust::changeExisting)
    EVT_COMBOBOX(wdLimitAdjust::ID_CURRENCY, wdLimitAdjust::changeCurrency)
    EVT_COMBOBOX(wdLimitAdjust::ID_STRUCTURE, wdLimitAdjust::changeStructure)
    EVT_COMBOBOX(wdLimitAdjust::ID_BLINDS, wdLimitAdjust::changeBlinds)
    EVT_COMBOBOX(wdLimitAdjust::ID_SEATS, wdLimitAdjust::changeSeats)
    EVT_COMBOBOX(wdLimitAdjust::ID_MODS, wdLimitAdjust::changeMods)
    EVT_CHECKBOX(wdLimitAdjust::ID_ANTE, wdLimitAdjust::changeCheckbox)
    EVT_CHECKBOX(wdLimitAdjust::ID_HILO, wdLimitAdjust::changeCheckbox)
    EVT_BUTTON(wdLimitAdjust::ID_CHANGE_STAKE, wdLimitAdjust::btnChange)
    EVT_COMBOBOX(wdLimitAdjust::ID_GAME_TYPE, wdLimitAdjust::cmbGameType)
    EVT_BUTTON(wdLimitAdjust::ID_CHANGE_PLAYER, wdLimitAdjust::btnChangePlayer)
    EVT_BUTTON(wxID_CLOSE, wdLimitAdjust::btnClose)
wxEND_EVENT_TABLE()

void wdLimitAdjust::open(wxWindow* parent, const wxString& database)
{
    wdLimitAdjust* dialog = new wdLimitAdjust(parent, database);
    dialog->ShowModal();
    dialog->Destroy();
}

wdLimitAdjust::wdLimitAdjust(wxWindow* parent, const wxString& database)
    : WindowDialog(parent, "Adjust Stakes - Database: " + database, true, false, false, true, false, false)
    , m_database(database)
{
    // The active-player line is the one of the selection pages, with the site's name.
    SelectionPagesConfig config;
    m_line = new DatabaseSelectionPages(this, database, config);

    wxBoxSizer* main = new wxBoxSizer(wxHORIZONTAL);
    wxStaticBoxSizer* sessionsBox = new wxStaticBoxSizer(wxVERTICAL, this, "Sessions");
    m_sessions = new vnQueryReport(sessionsBox->GetStaticBox(), wxID_ANY, "wdLimitAdjust::Sessions");
    wxString ignored;
    m_sessions->setQuery("Cash Player/Sessions-ByTable", ignored, false);
    m_sessions->grid->allowMultiHighlight(true);
    m_sessions->allowConfigure(false);
    sessionsBox->Add(m_sessions, 1, wxEXPAND | wxALL, 1);
    main->Add(sessionsBox, 2, wxEXPAND | wxALL, 3);

    wxStaticBoxSizer* stake = new wxStaticBoxSizer(wxVERTICAL, this, "Stake");
    wxWindow* area = stake->GetStaticBox();
    wxStaticBoxSizer* existingBox = new wxStaticBoxSizer(wxVERTICAL, area, "Existing");
    m_existing = new wxComboBox(existingBox->GetStaticBox(), ID_EXISTING, wxString(), wxDefaultPosition,
                                wxDefaultSize, 0, nullptr, wxCB_READONLY);
    existingBox->Add(m_existing, 0, wxEXPAND | wxALL, 3);
    stake->Add(existingBox, 0, wxEXPAND | wxALL, 3);

    wxStaticBoxSizer* custom = new wxStaticBoxSizer(wxVERTICAL, area, "Custom");
    wxWindow* customArea = custom->GetStaticBox();
    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 3, 3);
    grid->AddGrowableCol(1);
    auto row = [&](const char* label, wxComboBox* box) {
        grid->Add(new wxStaticText(customArea, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(box, 1, wxEXPAND);
    };
    m_currency = choice(customArea, ID_CURRENCY, kCurrencies);
    m_structure = choice(customArea, ID_STRUCTURE, kBetTypes);
    m_blinds = new wxComboBox(customArea, ID_BLINDS, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                              wxCB_READONLY);
    m_mods = choice(customArea, ID_MODS, kModifiers);
    m_seats = choice(customArea, ID_SEATS, kSeats);
    row("Currency:", m_currency);
    row("Bet Type:", m_structure);
    row("Blinds:", m_blinds);
    row("Modifiers:", m_mods);
    row("Seats:", m_seats);
    custom->Add(grid, 0, wxEXPAND | wxALL, 3);
    m_ante = new wxCheckBox(customArea, ID_ANTE, "Ante");
    m_hilo = new wxCheckBox(customArea, ID_HILO, "Hi/Lo");
    custom->Add(m_ante, 0, wxALL, 3);
    custom->Add(m_hilo, 0, wxALL, 3);
    stake->Add(custom, 0, wxEXPAND | wxALL, 3);

    wxStaticBoxSizer* previewBox = new wxStaticBoxSizer(wxVERTICAL, area, "Preview");
    m_preview = new wxTextCtrl(previewBox->GetStaticBox(), wxID_ANY, "$0.00 Ante $0.00 NL CAP RUSH");
    previewBox->Add(m_preview, 0, wxEXPAND | wxALL, 3);
    stake->Add(previewBox, 0, wxEXPAND | wxALL, 3);
    stake->Add(new wxButton(area, ID_CHANGE_STAKE, "Change Stake"), 0, wxALIGN_RIGHT | wxALL, 3);
    main->Add(stake, 1, wxEXPAND | wxALL, 3);

    wxBoxSizer* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(new wxStaticText(this, wxID_ANY, "Game Type: "), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    m_gameType = new wxComboBox(this, ID_GAME_TYPE, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxCB_READONLY);
    m_gameType->Append("Holdem", new wxStringClientData("1"));
    m_gameType->Append("All Omaha", new wxStringClientData("2,3"));
    m_gameType->Append("Omaha Hi", new wxStringClientData("2"));
    m_gameType->Append("Omaha Hi/Lo", new wxStringClientData("3"));
    m_gameType->SetSelection(0);
    bottom->Add(m_gameType, 0, wxALIGN_CENTER_VERTICAL);
    bottom->AddSpacer(15);
    bottom->Add(m_line->buildPlayerLine(this, ID_CHANGE_PLAYER), 1, wxEXPAND);
    bottom->Add(new wxButton(this, wxID_CLOSE, "&Close"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    SetEscapeId(wxID_CLOSE);

    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    top->Add(main, 1, wxEXPAND);
    top->Add(bottom, 0, wxEXPAND | wxBOTTOM, 5);
    SetSizerAndFit(top);
    SetSize(GetSize() + wxSize(200, 0));
    Centre();

    for (int limit : LookupManager::sm_inst.getLimits(false))
        m_existing->Append(LookupManager::sm_inst.getLimitDesc(limit));
    updateBlinds();
    updateLimit();
    wxCommandEvent none;
    cmbGameType(none);
}

wdLimitAdjust::~wdLimitAdjust()
{
    delete m_line;
}

wxStaticText* wdLimitAdjust::playerLabel() const
{
    return m_line->playerLabel;
}

void wdLimitAdjust::clearExisting()
{
    m_existing->SetSelection(wxNOT_FOUND);
}

void wdLimitAdjust::changeExisting(wxCommandEvent&)
{
    m_preview->SetValue(m_existing->GetStringSelection());
}

void wdLimitAdjust::changeCurrency(wxCommandEvent&)
{
    clearExisting();
    updateBlinds();
    updateLimit();
}

void wdLimitAdjust::changeStructure(wxCommandEvent&)
{
    clearExisting();
    m_blindsMode = m_structure->GetSelection() > 0;
    updateBlinds();
    updateLimit();
}

void wdLimitAdjust::changeBlinds(wxCommandEvent&)
{
    clearExisting();
    updateLimit();
}

void wdLimitAdjust::changeSeats(wxCommandEvent&)
{
    clearExisting();
    updateLimit();
}

void wdLimitAdjust::changeMods(wxCommandEvent&)
{
    clearExisting();
    updateLimit();
}

void wdLimitAdjust::changeCheckbox(wxCommandEvent&)
{
    clearExisting();
    updateLimit();
}

void wdLimitAdjust::updateBlinds()
{
    Freeze();
    const wxString symbol = CurrencyManager::getSymbol(m_currency->GetStringSelection());
    m_blinds->Clear();
    auto fill = [&](const auto& items) {
        for (const char* item : items)
        {
            wxString text = wxString::FromUTF8(item);
            text.Replace("$", symbol);
            m_blinds->Append(text);
        }
    };
    if (m_blindsMode)
        fill(kBigBlinds);
    else
        fill(kLimitStakes);
    m_blinds->SetSelection(0);
    Thaw();
}

void wdLimitAdjust::updateLimit()
{
    Freeze();
    const wxString blinds = m_blinds->GetStringSelection();
    wxString name = blinds;
    if (m_ante->GetValue())
        name += " Ante " + wxFormatMoney(convertCurrencyToDollars(blinds) * 0.2, 2, true, "$");
    if (m_structure->GetSelection() == 1)
        name += " NL";
    else if (m_structure->GetSelection() == 2)
        name += " PL";
    if (m_hilo->IsEnabled())
        name += m_hilo->GetValue() ? " Hi/Lo" : " Hi";
    if (!m_mods->GetStringSelection().empty())
        name += " " + m_mods->GetStringSelection();
    if (!m_seats->GetStringSelection().empty())
        name += " " + m_seats->GetStringSelection();
    m_preview->SetValue(name);
    Thaw();
}

void wdLimitAdjust::cmbGameType(wxCommandEvent&)
{
    const int index = m_gameType->GetSelection();
    auto* data = index == wxNOT_FOUND
                     ? nullptr
                     : dynamic_cast<wxStringClientData*>(m_gameType->GetClientObject(static_cast<unsigned>(index)));
    const wxString types = data ? data->GetData() : wxString("1");
    Filter filter{wxString()};
    filter.appendFilter("@id_gametype in (" + types + ")", Array<wxString>(), wxString());
    wxString ignored;
    m_sessions->load(Array<wxString>(), filter, ignored, false, false);
    m_hilo->Enable(types != "1");
    updateLimit();
}

void wdLimitAdjust::btnChangePlayer(wxCommandEvent&)
{
    m_line->btnChangePlayer();
}

void wdLimitAdjust::btnClose(wxCommandEvent&)
{
    if (IsModal())
        EndModal(wxID_CLOSE);
    Close();
}

void wdLimitAdjust::updateProgress(double percent)
{
    if (m_progress)
        m_progress->Update(std::min(std::max(static_cast<int>(percent), 0), 99), wxString());
}

int wdLimitAdjust::stakeId(const wxString& name)
{
    LookupManager& lookups = LookupManager::sm_inst;
    const int found = lookups.getLimitId(name);
    if (found > 0)
        return found;
    const NewStake stake = NewStake::parse(name);
    const int filterId = LookupManager::getFilterId(stake.game, stake.nl, stake.pl, stake.fullRing,
                                                    stake.shortHanded, stake.headsUp);
    wxString error;
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(m_database, error, "", true);
    const int id = lookups.getNextLimitId();
    if (!connection || !connection->execute(NewStake::insertSQL(id, name, stake, filterId), error, nullptr))
    {
        box("Error adding new stake to database." + (error.empty() ? wxString() : "\n\n" + error), "Error",
            wxOK | wxICON_ERROR, this);
        return -1;
    }
    lookups.setLimit(id, name, stake.game, stake.currency, stake.small, stake.big, stake.blinds, stake.game == 3,
                     stake.fullRing, stake.shortHanded, stake.headsUp, filterId, true);
    return id;
}

void wdLimitAdjust::btnChange(wxCommandEvent&)
{
    const Array<int> ids = DatabaseSelection::selectedIds(m_sessions->grid, false);
    if (ids.isEmpty())
    {
        box("Please select the session whose stake you wish to change.", "No Sessions Selected",
            wxOK | wxICON_ERROR, this);
        return;
    }
    wxString error;
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(m_database, error, "", true);
    if (!connection)
    {
        box("Unable to connect the database: " + m_database, "Error", wxOK | wxICON_ERROR, this);
        return;
    }
    const int limit = stakeId(m_preview->GetValue());
    if (limit < 0)
        return;
    Array<wxString> errors;
    Array<int> players;
    Array<int> weeks;
    {
        wxProgressDialog progress("Updating sessions...", "Updating sessions...", ids.getCount(), this,
                                  wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME |
                                      wxPD_CAN_ABORT);
        int done = 0;
        for (int id : ids)
        {
            if (!ConnectionManager::inst()->changeLimit(connection, id, limit, players, weeks, error))
                errors.add(error);
            if (!progress.Update(++done, wxString()))
                break;
        }
    }
    Array<int> unique;
    std::set<int> seen;
    for (int id : players)
    {
        if (seen.insert(id).second)
            unique.add(id);
    }
    {
        wxProgressDialog progress("Updating Cache ...", "Updating Cache ...", 100, this,
                                  wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME);
        m_progress = &progress;
        StatManager* stats = StatManager::inst();
        Slot slot = stats->onCacheProgress().connect(new Slot_1_MemFunc<wdLimitAdjust, double>(
            &stats->onCacheProgress(), this, &wdLimitAdjust::updateProgress));
        if (!stats->cacheUpdate(connection, false, error, unique, weeks))
            errors.add(error);
        slot = Slot();
        m_progress = nullptr;
    }
    if (!errors.isEmpty())
    {
        wxString text = "There were errors during the update:\n\n";
        for (const wxString& line : errors)
            text += line + "\n";
        box(text, "Errors During Update", wxOK | wxICON_ERROR, this);
        return;
    }
    wxString ignored;
    m_sessions->reload(ignored, false, false);
    box("Session stake adjustment complete.", "Stake Adjust Complete", wxOK | wxICON_INFORMATION, this);
}
