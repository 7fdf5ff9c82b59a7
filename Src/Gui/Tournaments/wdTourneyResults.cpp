/*
 * Shows a list of tournaments with the results and hands of the selected one, and writes edited
 * tournament and player values back to the database. Control runs through the grids: retrieve
 * loads the list, selecting a row runs lstItemChanged, which fills the fields and loads the lower
 * grids, and selecting a result runs plyLoad. The save methods compare or convert the field texts,
 * execute the statements and reload. Since a reload raises selection events again,
 * selectionSettled, playerSelectionSettled and selectingAll tell the handlers which events to pass
 * over, while pendingTourneyId and activePlayerId name the rows to select afterwards.
 */
#include "Gui/Tournaments/wdTourneyResults.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/hyperlink.h>
#include <wx/listctrl.h>
#include <wx/wupdlock.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "Core/BitmapManager.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Filters/Filter.h"
#include "Filters/Panels/wdMoreFilters.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnQueryReportHands.h"
#include "Gui/Tournaments/TourneyDescriptionCleanup.h"
#include "Gui/Tournaments/TourneyResultsText.h"
#include "Gui/Tournaments/vnTableTypeEdit.h"
#include "Gui/Tournaments/wdTourneyDetectProgress.h"
#include "Import/ImportAuto.h"
#include "Import/ImportManual.h"
#include "Players/Player.h"

namespace
{
const char* const kComponent = "TourneyResults";
const char* const kMultiple = "{CLR:999999}Multiple tournaments selected.  Unable to display information";
const char* const kCommaTip = "Amounts are read with a decimal point: a comma is taken as a thousands separator, "
                              "so 12,50 reads as 1250.";

wxTextCtrl* textBox(wxWindow* parent, int width = -1, long style = 0)
{
    auto* text = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(width, -1), style);
    return text;
}

wxTextCtrl* readOnlyBox(wxWindow* parent)
{
    wxTextCtrl* text = textBox(parent, -1, wxTE_READONLY);
    text->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    return text;
}

void addRow(wxFlexGridSizer* grid, wxWindow* parent, const wxString& label, wxWindow* field)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 2);
    grid->Add(field, 1, wxEXPAND | wxALL, 2);
}

void addRow(wxFlexGridSizer* grid, wxWindow* parent, const wxString& label, wxSizer* field)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 2);
    grid->Add(field, 1, wxEXPAND);
}

void errorBox(const wxString& text, const wxString& title, const wxWindow* parent)
{
    wxMessageBoxVN3(text, title, wxOK | wxICON_ERROR, parent, false, 0, 0, wxString(), wxString(), wxString(),
                    wxString());
}
} // namespace

wxBEGIN_EVENT_TABLE(wdTourneyResults, WindowDialog)
    EVT_LIST_ITEM_SELECTED(wdTourneyResults::ID_TOURNEYS, wdTourneyResults::lstItemChanged)
    EVT_LIST_ITEM_SELECTED(wdTourneyResults::ID_RESULTS, wdTourneyResults::lstResultItemChanged)
    EVT_BUTTON(wdTourneyResults::ID_SAVE, wdTourneyResults::btnTnySave)
    EVT_BUTTON(wdTourneyResults::ID_AUTO, wdTourneyResults::btnTnyAuto)
    EVT_BUTTON(wdTourneyResults::ID_FILTER, wdTourneyResults::btnTnyFilter)
    EVT_BUTTON(wdTourneyResults::ID_WRENCH, wdTourneyResults::btnTTWrench)
    EVT_BUTTON(wdTourneyResults::ID_CLEAR_PLACES, wdTourneyResults::btnClearPlaces)
    EVT_BUTTON(wdTourneyResults::ID_CLEAR_PRIZES, wdTourneyResults::btnClearPrizes)
    EVT_HYPERLINK(wdTourneyResults::ID_SELECT_ALL, wdTourneyResults::hlTnySelAll)
    EVT_MENU(wdTourneyResults::ID_MENU_ADD, wdTourneyResults::menuAddTableType)
    EVT_MENU(wdTourneyResults::ID_MENU_CLEAN, wdTourneyResults::menuCleanTableType)
    EVT_CHECKBOX(wdTourneyResults::ID_ONLY_NEEDING, wdTourneyResults::chkTnyOnly)
    EVT_CHECKBOX(wdTourneyResults::ID_ACTIVE_PLAYER, wdTourneyResults::chkActivePlayer)
    EVT_BUTTON(wdTourneyResults::ID_PLAYER_SAVE, wdTourneyResults::btnPlySave)
wxEND_EVENT_TABLE()

void wdTourneyResults::install()
{
    // setHooks hands back the hooks it replaces, so an empty set goes in first just to get hold of
    // the current ones. The second call puts them back with editTourneys added, which keeps hooks
    // installed by others.
    vnQueryReport::Hooks hooks = vnQueryReport::setHooks(vnQueryReport::Hooks());
    hooks.editTourneys = [](const Array<int>& ids) { display(ids, false); };
    vnQueryReport::setHooks(hooks);
}

// An automatic import counts as running in any state other than STOPPED; without an automatic
// import object there is none to wait for.
bool wdTourneyResults::importRunning()
{
    if (ImportManual::m_inst.isRunning())
        return true;
    ImportAuto* automatic = ImportAuto::inst();
    return automatic && automatic->getState() != ImportAuto::STOPPED;
}

void wdTourneyResults::display(int tourneyId, bool filters)
{
    // An id of -1 leaves the list empty, and the dialog then offers its own controls for choosing
    // tournaments.
    Array<int> ids;
    if (tourneyId != -1)
        ids.add(tourneyId);
    display(ids, filters);
}

void wdTourneyResults::display(const Array<int>& tourneyIds, bool filters)
{
    // The import check is made at opening, before the dialog exists, so a refused call has nothing
    // to clean up.
    if (importRunning())
    {
        wxMessageBoxVN3("You cannot change tournament results while an import is running.", "Unable to Open",
                        wxOK | wxICON_EXCLAMATION, nullptr, false, 0, 0, wxString(), wxString(), wxString(),
                        wxString());
        return;
    }
    auto* dialog = new wdTourneyResults(tourneyIds, filters);
    dialog->ShowModal();
    // ShowModal only hides the dialog when it ends; Destroy is what frees a window created with
    // new.
    dialog->Destroy();
}

wdTourneyResults::wdTourneyResults(const Array<int>& ids, bool filters)
    : WindowDialog(nullptr, "Tournament Results", true, false, false, true, true, false)
    , tourneyIds(ids)
{
    tourneyGrid = new vnQueryReport(this, ID_TOURNEYS, "Tournaments");
    wxString error;
    tourneyGrid->setQuery("Tournament Player/EditResults-Tournaments", error, false);
    tourneyGrid->grid->allowRowHighlight(true);
    tourneyGrid->grid->allowMultiHighlight(true);
    tourneyGrid->ignoreRightClicks(true);
    tourneyGrid->allowConfigure(false);
    tourneyGrid->keepRowActive(true, 0, 0);
    // Column 9 is the date column, the one getRate parses.
    tourneyGrid->grid->sort(9, false);
    // Both grids report to rptTnyLoaded, which tells them apart by the pointer it receives. The
    // connections are kept in slots so that the destructor can cut them.
    slots.addSlot(tourneyGrid->sigLoaded.connect(new Slot_1_MemFunc<wdTourneyResults, vnQueryCtrlBase*>(
        &tourneyGrid->sigLoaded, this, &wdTourneyResults::rptTnyLoaded)));

    lowerBar = new vnButtonBar(this, wxID_ANY, "BBAR-TourneyResults", true, wxEXPAND, wxALIGN_CENTER_VERTICAL, false,
                               false);
    auto* resultsPage = new wxPanel(lowerBar, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    lowerBar->addPage("Results", resultsPage);
    resultsGrid = new vnQueryReport(resultsPage, ID_RESULTS, "Results");
    resultsGrid->setQuery("Tournament Player/EditResults-Tournament", error, false);
    resultsGrid->grid->allowRowHighlight(true);
    resultsGrid->ignoreRightClicks(true);
    resultsGrid->allowConfigure(false);
    slots.addSlot(resultsGrid->sigLoaded.connect(new Slot_1_MemFunc<wdTourneyResults, vnQueryCtrlBase*>(
        &resultsGrid->sigLoaded, this, &wdTourneyResults::rptTnyLoaded)));
    auto* handsPage = new wxPanel(lowerBar, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    lowerBar->addPage("Hands", handsPage);
    auto* clearPanel = new wxPanel(lowerBar, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER);
    clearPlacesButton = new wxButton(clearPanel, ID_CLEAR_PLACES, "Clear all Places");
    clearPrizesButton = new wxButton(clearPanel, ID_CLEAR_PRIZES, "Clear all Prizes");
    auto* clearRow = new wxBoxSizer(wxHORIZONTAL);
    clearRow->Add(clearPlacesButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    clearRow->Add(clearPrizesButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    clearPanel->SetSizerAndFit(clearRow);
    lowerBar->addControlToEnd(clearPanel);
    handsGrid = new vnQueryReportHands(handsPage, ID_HANDS, "Hands", true, wxString());
    handsGrid->setQuery("Tournament Hand/Hands-By-Hero", error, false);
    handsGrid->grid->allowRowHighlight(true);
    auto* handsSizer = new wxBoxSizer(wxVERTICAL);
    handsSizer->Add(handsGrid, 1, wxEXPAND | wxALL, 4);
    handsPage->SetSizer(handsSizer);
    lowerBar->show();

    tourneyNumberText = readOnlyBox(this);
    saveButton = new wxButton(this, ID_SAVE, "&Save");
    // These three controls exist just when no tournaments were named. Otherwise their pointers
    // stay null, so code that uses them outside their own handlers has to test them first.
    if (tourneyIds.isEmpty())
    {
        activePlayerBox = new wxCheckBox(this, ID_ACTIVE_PLAYER, "&Active Player");
        onlyNeedingBox = new wxCheckBox(this, ID_ONLY_NEEDING, "&Only Tournaments Needing Results");
        selectAllLink = new wxHyperlinkCtrl(this, ID_SELECT_ALL, "Select All", wxString(), wxDefaultPosition,
                                            wxDefaultSize, wxNO_BORDER | wxHL_CONTEXTMENU | wxHL_ALIGN_LEFT);
    }
    // The button is kept in a local variable; retrieve finds it again through ID_FILTER.
    wxButton* filterButton = filters ? new wxButton(this, ID_FILTER, "&Filters") : nullptr;
    autoButton = new wxButton(this, ID_AUTO, "Auto &Detect...");
    // The stored ticks must be in place before retrieve runs at the end of the constructor,
    // because the first load reads the boxes and not the settings.
    if (onlyNeedingBox)
        onlyNeedingBox->SetValue(
            ConnectionManager::inst()->getSetting(wxString(), "tourney_result_only", wxString()) == "true");
    if (activePlayerBox)
        activePlayerBox->SetValue(GuiOptions::getBoolean("TourneyResults", "ActivePlayer", true));
    // A clicked link would otherwise take on the visited colour, though it works as a button here.
    if (selectAllLink)
        selectAllLink->SetVisitedColour(selectAllLink->GetNormalColour());

    playerText = readOnlyBox(resultsPage);
    finishText = textBox(resultsPage);
    prizeWonText = textBox(resultsPage);
    prizeWonText->SetToolTip(kCommaTip);
    bountiesWonText = textBox(resultsPage);
    rebuysText = textBox(resultsPage);
    addonsText = textBox(resultsPage);
    satelliteSeatBox = new wxCheckBox(resultsPage, wxID_ANY, "Satellite Seat Won", wxDefaultPosition, wxDefaultSize,
                                      wxALIGN_RIGHT);
    playerSaveButton = new wxButton(resultsPage, ID_PLAYER_SAVE, "Sa&ve");
    {
        auto* grid = new wxFlexGridSizer(6, 2, 2, 2);
        grid->AddGrowableCol(1);
        addRow(grid, resultsPage, "Player:", playerText);
        addRow(grid, resultsPage, "Finish:", finishText);
        addRow(grid, resultsPage, "Prize Won:", prizeWonText);
        addRow(grid, resultsPage, "Bounties Won:", bountiesWonText);
        addRow(grid, resultsPage, "Rebuys:", rebuysText);
        addRow(grid, resultsPage, "Addons:", addonsText);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(grid, 0, wxEXPAND);
        column->Add(satelliteSeatBox, 0, wxEXPAND | wxALL, 2);
        auto* saveRow = new wxBoxSizer(wxHORIZONTAL);
        saveRow->AddStretchSpacer();
        saveRow->Add(playerSaveButton, 0, wxALL, 3);
        column->Add(saveRow, 0, wxEXPAND);
        auto* page = new wxBoxSizer(wxHORIZONTAL);
        page->Add(resultsGrid, 3, wxEXPAND | wxALL, 4);
        page->Add(column, 1, wxEXPAND | wxALL, 4);
        resultsPage->SetSizer(page);
    }

    upperBar = new vnButtonBar(this, wxID_ANY, "BBAR-TourneyResults-Top", true, wxEXPAND, wxALIGN_CENTER_VERTICAL,
                               false, false);
    auto* general = new wxPanel(upperBar, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    upperBar->addPage("General", general);
    buyinText = textBox(general, 55);
    feeText = textBox(general, 40);
    entrantsText = textBox(general);
    prizePoolText = textBox(general, 55);
    for (wxTextCtrl* amount : {buyinText, feeText, prizePoolText})
        amount->SetToolTip(kCommaTip);
    typeCombo = new vnComboBox(general, wxID_ANY);
    descCombo = new vnComboBox(general, wxID_ANY);
    wrenchButton = new vnImageButton(general, ID_WRENCH, BitmapManager::inst().getBitmap("Icons/sml_wrench.png"));
    for (int typeId : LookupManager::sm_inst.getTourneyTypes())
        typeCombo->Append(LookupManager::sm_inst.getTourneyTypeDesc(typeId));
    updateTableTypesCombo(wxString());
    currencyCombo = new vnComboBox(general, wxID_ANY);
    for (const wxString& code : CurrencyManager::m_inst.getCurrencyList())
        currencyCombo->Append(code);
    currencyCombo->SetMinSize(wxSize(56, -1));
    currencyCombo->SetMaxSize(wxSize(56, -1));
    {
        auto* grid = new wxFlexGridSizer(5, 2, 2, 2);
        grid->AddGrowableCol(1);
        auto* buyinRow = new wxBoxSizer(wxHORIZONTAL);
        buyinRow->Add(buyinText, 1, wxEXPAND | wxALL, 2);
        buyinRow->Add(new wxStaticText(general, wxID_ANY, "+"), 0, wxALIGN_CENTER_VERTICAL);
        buyinRow->Add(feeText, 1, wxEXPAND | wxALL, 2);
        addRow(grid, general, "Buy-In+Fee:", buyinRow);
        addRow(grid, general, "Entrants:", entrantsText);
        auto* poolRow = new wxBoxSizer(wxHORIZONTAL);
        poolRow->Add(prizePoolText, 1, wxEXPAND | wxALL, 2);
        poolRow->Add(currencyCombo, 0, wxEXPAND | wxALL, 2);
        addRow(grid, general, "Prize Pool:", poolRow);
        addRow(grid, general, "Type:", typeCombo);
        auto* descRow = new wxBoxSizer(wxHORIZONTAL);
        descRow->Add(descCombo, 1, wxEXPAND | wxALL, 1);
        descRow->Add(wrenchButton, 0, wxFIXED_MINSIZE | wxALIGN_CENTER_VERTICAL);
        addRow(grid, general, "Desc:", descRow);
        auto* page = new wxBoxSizer(wxHORIZONTAL);
        page->Add(grid, 1, wxEXPAND);
        general->SetSizer(page);
    }
    auto* bountyPage = new wxPanel(upperBar, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    upperBar->addPage("R&A / Bounty", bountyPage);
    rebuyMinutesText = textBox(bountyPage);
    rebuyCostText = new wxTextCtrl(bountyPage, wxID_ANY, wxString(), wxDefaultPosition, wxSize(-1, 20));
    addonCostText = new wxTextCtrl(bountyPage, wxID_ANY, wxString(), wxDefaultPosition, wxSize(-1, 20));
    bountyFeeText = textBox(bountyPage);
    bountyPrizeText = textBox(bountyPage);
    for (wxTextCtrl* amount : {rebuyCostText, addonCostText, bountyFeeText, bountyPrizeText})
        amount->SetToolTip(kCommaTip);
    {
        auto* grid = new wxFlexGridSizer(5, 2, 2, 2);
        addRow(grid, bountyPage, "Rebuy Minutes:", rebuyMinutesText);
        addRow(grid, bountyPage, "Rebuy Cost:", rebuyCostText);
        addRow(grid, bountyPage, "Addon Cost:", addonCostText);
        addRow(grid, bountyPage, "Bounty Fee:", bountyFeeText);
        addRow(grid, bountyPage, "Bounty Prize:", bountyPrizeText);
        bountyPage->SetSizer(grid);
    }
    upperBar->show();

    // The top-level layout.
    auto* listColumn = new wxBoxSizer(wxVERTICAL);
    listColumn->Add(tourneyGrid, 1, wxEXPAND | wxALL, 5);
    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    // The boxes and the link are null when the dialog was opened for given tournaments, so they
    // are skipped here.
    for (wxWindow* w : std::initializer_list<wxWindow*>{activePlayerBox, onlyNeedingBox, selectAllLink})
        if (w)
            listRow->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    listRow->AddStretchSpacer();
    if (filterButton)
        listRow->Add(filterButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    listRow->Add(autoButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    listColumn->Add(listRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    auto* tourneyColumn = new wxBoxSizer(wxVERTICAL);
    auto* numberRow = new wxBoxSizer(wxHORIZONTAL);
    numberRow->AddSpacer(10);
    numberRow->Add(new wxStaticText(this, wxID_ANY, "Tourney #:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    numberRow->Add(tourneyNumberText, 0, wxALL, 2);
    tourneyColumn->Add(numberRow, 0);
    tourneyColumn->Add(upperBar, 1, wxEXPAND | wxALL, 2);
    auto* saveRow = new wxBoxSizer(wxHORIZONTAL);
    saveRow->AddStretchSpacer();
    saveRow->Add(saveButton, 0, wxALL, 3);
    tourneyColumn->Add(saveRow, 0, wxEXPAND);
    auto* upper = new wxBoxSizer(wxHORIZONTAL);
    upper->Add(listColumn, 3, wxEXPAND);
    upper->Add(tourneyColumn, 1, wxEXPAND | wxALL, 5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(upper, 50, wxEXPAND | wxALL, 5);
    top->Add(lowerBar, 50, wxEXPAND | wxALL, 5);
    SetSizer(top);
    SetSize(1020, 600);
    Centre(wxBOTH);

    // The stored filter is applied only when the dialog offers the Filters button; otherwise it
    // could hide tournaments without a way to switch it off.
    if (filters)
        filterText = ConnectionManager::inst()->getSetting(wxString(), "tourney_result_filter", wxString());
    // rptTnyLoaded activates the row with this id once the list has arrived. Of several given
    // tournaments, the first one is chosen.
    if (!tourneyIds.isEmpty())
        pendingTourneyId = wxString::Format("%d", tourneyIds[0]);
    wxString name;
    int siteId = 0;
    // The active player's id lets rptTnyLoaded pick that player's row among the results. It stays
    // empty when there is no active player, and no row is then picked.
    if (Player::inst()->getActivePlayer(&name, &siteId, false, false) && !name.empty())
        activePlayerId = wxString::Format(
            "%d", LookupManager::sm_inst.getPlayerId(ConnectionManager::inst()->getActiveDatabase(), name, siteId));

    // Loading has to wait until all the controls exist, because the loaded and selection handlers
    // write into nearly all of them.
    retrieve();

    for (wxWindow* w : std::initializer_list<wxWindow*>{
             buyinText, feeText, entrantsText, prizePoolText, typeCombo, descCombo, wrenchButton, rebuyMinutesText,
             rebuyCostText, addonCostText, bountyFeeText, bountyPrizeText, activePlayerBox, onlyNeedingBox,
             selectAllLink, filterButton, autoButton, saveButton, clearPlacesButton, clearPrizesButton, finishText,
             prizeWonText, bountiesWonText, rebuysText, addonsText, satelliteSeatBox, playerSaveButton})
        navTab.append(w);
}

wdTourneyResults::~wdTourneyResults()
{
    // The grids are child windows and are destroyed after this body has run; cutting the
    // connections first keeps a late signal from reaching a half-destroyed dialog.
    slots.disconnectAll();
}

void wdTourneyResults::retrieve()
{
    // Without an active player the player's condition has no one to name: the list then
    // shows every tournament rather than a failing query.
    bool activeOnly = activePlayerBox && activePlayerBox->GetValue();
    if (activeOnly)
    {
        wxString name;
        int siteId = 0;
        activeOnly = Player::inst()->getActivePlayer(&name, &siteId, false, true) && !name.empty();
    }
    Filter filter("Tournament");
    // The conditions are gathered in one filter: the stored filter text, the given ids, the box
    // for missing results and the active player. A box that does not exist counts as not ticked.
    tourneyListFilter(filter, filterText, tourneyIds, onlyNeedingBox && onlyNeedingBox->GetValue(), activeOnly);
    wxString error;
    tourneyGrid->load(Array<wxString>(), filter, error, false, false);
    // FindWindow gives null when the dialog was built without the Filters button, and the cast
    // passes that null on. The blue "Filters ON" label tells the user that the list is narrowed.
    if (auto* button = dynamic_cast<wxButton*>(FindWindow(ID_FILTER)))
    {
        if (!filterText.empty())
        {
            button->SetForegroundColour(wxColour(0, 0, 255));
            button->SetLabel("&Filters ON");
        }
        else
        {
            button->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
            button->SetLabel("&Filters");
        }
    }
}

void wdTourneyResults::rptTnyLoaded(vnQueryCtrlBase* control)
{
    logMessage(kComponent, "Tourney loaded...");
    if (control == tourneyGrid)
    {
        vnReportCtrl* grid = tourneyGrid->grid;
        // An empty list has no row whose selection could refresh the dialog, so the fields and the
        // lower grids are cleared here, or they would go on showing the last tournament.
        if (grid->getRowCount() == 0)
        {
            for (wxTextCtrl* t : {tourneyNumberText, buyinText, feeText, rebuyCostText, addonCostText, bountyFeeText,
                                  entrantsText, prizePoolText, playerText, finishText, prizeWonText, rebuysText,
                                  addonsText, bountiesWonText})
                t->ChangeValue(wxString());
            if (typeCombo->GetCount() > 0)
                typeCombo->SetSelection(0);
            if (descCombo->GetCount() > 0)
                descCombo->SetSelection(0);
            resultsGrid->clear();
            handsGrid->clear();
            satelliteSeatBox->SetValue(false);
        }
        // The id is taken and cleared before setActiveRow is called. lstItemChanged skips filling
        // the fields for a row that matches pendingTourneyId, and with the id still set the newly
        // activated row would be skipped as well.
        const wxString wanted = pendingTourneyId;
        pendingTourneyId.clear();
        logMessage(kComponent, "Setting active row...");
        for (int row = 0; row < grid->getRowCount(); ++row)
        {
            if (wanted.empty() || grid->getSortDataIndex(row, 0) != wanted)
                continue;
            // The wanted row is already active, so its selection needs no second event.
            if (grid->getActiveRow() == row)
                return;
            // Marks the coming selection event as caused by the program. With pendingTourneyId now
            // empty, lstItemChanged settles the flag and still fills the fields from the new row.
            selectionSettled = false;
            grid->setActiveRow(row);
        }
        logMessage(kComponent, "Tourney loaded complete");
    }
    else if (control == resultsGrid)
    {
        logMessage(kComponent, "Results loaded...");
        if (activePlayerId.empty())
            return;
        vnReportCtrl* grid = resultsGrid->grid;
        for (int row = 0; row < grid->getRowCount(); ++row)
        {
            // Column 1 of the results holds the player id. plySave also writes activePlayerId, so
            // after a save this loop returns to the player just edited rather than to the active
            // player.
            if (grid->getSortDataIndex(row, 1) != activePlayerId)
                continue;
            if (grid->getActiveRow() == row)
                return;
            grid->setActiveRow(row);
            grid->makeRowVisible(row);
            break;
        }
        logMessage(kComponent, "Tourney loaded complete");
    }
}

void wdTourneyResults::updateTableTypesCombo(wxString select)
{
    // An empty argument means keeping the present choice. It has to be read before Clear, which
    // empties the combo.
    if (select.empty())
        select = descCombo->GetValue();
    descCombo->Clear();
    for (int id : LookupManager::sm_inst.getTableTypes())
        descCombo->Append(LookupManager::sm_inst.getTableTypeDesc(id));
    if (!select.empty())
    {
        // A description that is no longer in the list leaves the combo without a selection, which
        // fieldTexts reports as an empty text.
        const int at = descCombo->FindString(select, true);
        if (at != wxNOT_FOUND)
            descCombo->SetSelection(at);
    }
}

// Wraps the active row in two readers, one for the displayed text and one for the sort value of a
// column; without an active row both give empty strings. They hold the row number and read the
// grid when called, so a TourneyRow must be used before the grid is reloaded: afterwards the same
// number can belong to another tournament.
TourneyRow wdTourneyResults::activeRow() const
{
    vnReportCtrl* grid = tourneyGrid->grid;
    const int row = grid->getActiveRow();
    TourneyRow r;
    r.text = [grid, row](int column) { return row < 0 ? wxString() : grid->getDataIndex(row, column); };
    r.sort = [grid, row](int column) { return row < 0 ? wxString() : grid->getSortDataIndex(row, column); };
    return r;
}

void wdTourneyResults::setChoice(vnComboBox* combo, const wxString& text)
{
    // A stored value missing from the choice leaves it empty, so that Save does not take
    // the previous entry for a change.
    combo->SetSelection(combo->FindString(text, false));
}

// Collects the raw field texts in the same structure that tourneyRowValues fills from the grid, so
// that tourneyCompose can compare the two field by field. A choice with nothing selected becomes
// an empty text.
TourneyFieldTexts wdTourneyResults::fieldTexts() const
{
    TourneyFieldTexts t;
    t.buyin = buyinText->GetValue();
    t.fee = feeText->GetValue();
    t.rebuyCost = rebuyCostText->GetValue();
    t.addonCost = addonCostText->GetValue();
    t.bountyFee = bountyFeeText->GetValue();
    t.bountyPrize = bountyPrizeText->GetValue();
    t.type = typeCombo->GetSelection() < 0 ? wxString() : typeCombo->GetString(typeCombo->GetSelection());
    t.desc = descCombo->GetSelection() < 0 ? wxString() : descCombo->GetString(descCombo->GetSelection());
    t.entrants = entrantsText->GetValue();
    t.currency =
        currencyCombo->GetSelection() < 0 ? wxString() : currencyCombo->GetString(currencyCombo->GetSelection());
    t.rebuyMinutes = rebuyMinutesText->GetValue();
    t.prizePool = prizePoolText->GetValue();
    return t;
}

void wdTourneyResults::lstItemChanged(wxListEvent&)
{
    // While hlTnySelAll marks the rows, the events of all but the last row are ignored, which
    // saves loading the lower grids once per row.
    if (selectingAll)
        return;
    vnReportCtrl* grid = tourneyGrid->grid;
    wxWindowUpdateLocker freeze(grid);
    const TourneyRow row = activeRow();
    const wxString id = row.sort(0);
    // The first event after a save or a programmed selection arrives with the flag down. If it
    // concerns the tournament in pendingTourneyId, the fields already show the values just saved
    // and are left alone; for another row they are filled as usual.
    if (!selectionSettled)
    {
        selectionSettled = true;
        if (id == pendingTourneyId)
            return;
    }
    // btnTnySave takes its old values from the same function, so a field the user did not touch
    // compares equal to its row.
    const TourneyFieldTexts v = tourneyRowValues(row);
    tourneyNumberText->ChangeValue(row.sort(5));
    // ChangeValue is used throughout, since it fills a field without raising the event that typing
    // would raise.
    buyinText->ChangeValue(v.buyin);
    feeText->ChangeValue(v.fee);
    rebuyMinutesText->ChangeValue(v.rebuyMinutes);
    rebuyCostText->ChangeValue(v.rebuyCost);
    addonCostText->ChangeValue(v.addonCost);
    bountyFeeText->ChangeValue(v.bountyFee);
    bountyPrizeText->ChangeValue(v.bountyPrize);
    setChoice(typeCombo, v.type);
    setChoice(descCombo, v.desc);
    entrantsText->ChangeValue(v.entrants);
    prizePoolText->ChangeValue(v.prizePool);
    setChoice(currencyCombo, v.currency);

    // With several rows selected the fields keep the active row's values as a starting point for a
    // common edit, but the lower grids belong to one tournament and are emptied. plyLoad then
    // finds no result row and shows "N/A", and saving a player is switched off.
    if (grid->getActiveRows().getCount() >= 2)
    {
        resultsGrid->clear();
        handsGrid->clear();
        resultsGrid->setEmptyText(kMultiple);
        handsGrid->setEmptyText(kMultiple);
        tourneyNumberText->ChangeValue("[Multiple]");
        plyLoad();
        playerSaveButton->Disable();
        return;
    }
    Filter results("Tournament"), hands("Tournament");
    tourneyResultsFilter(results, id);
    tourneyHandsFilter(hands, id);
    wxString error;
    resultsGrid->load(Array<wxString>(), results, error, false, false);
    handsGrid->load(Array<wxString>(), hands, error, false, false);
    // Undoes the Disable of an earlier multiple selection.
    playerSaveButton->Enable();
}

double wdTourneyResults::getRate(const wxString& currency)
{
    // The rate is looked up for the date of the active row, also when several tournaments are
    // saved together.
    const wxDateTime date = Time::LegacyParseDate(activeRow().sort(9), true);
    return TourneyResultsDb::rate(date, currency);
}

void wdTourneyResults::btnTnySave(wxCommandEvent&)
{
    // While a reload has yet to settle its selection, the fields and the active row may belong to
    // different tournaments, so the click is ignored.
    if (!selectionSettled)
        return;
    vnReportCtrl* grid = tourneyGrid->grid;
    if (grid->getRowCount() == 0)
    {
        wxBell();
        return;
    }
    const TourneyRow row = activeRow();
    TourneyFieldTexts old = tourneyRowValues(row);
    // Kept separately because old is handed to tourneyAllSettings below, while tourneyCompose
    // still needs the currency the row really has.
    const wxString rowCurrency = old.currency;
    const TourneyFieldTexts now = fieldTexts();
    const Array<int> rows = grid->getActiveRows();
    TourneySaveLookups lookups;
    lookups.tourneyType = [](const wxString& d) { return LookupManager::sm_inst.getTourneyType(d); };
    lookups.tableType = [](const wxString& d) { return LookupManager::sm_inst.getTableType(d); };
    lookups.rate = [this](const wxString& c) { return getRate(c); };
    if (rows.getCount() >= 2)
    {
        // The yes button is labelled "All Settings" and the no button "Changed Settings"; any
        // other answer leaves without saving.
        const int answer = wxMessageBoxVN3(
            "Would you like to apply all the settings to the selected tournaments, or only those settings you have "
            "changed?",
            "Apply to All?", wxYES_NO | wxCANCEL | wxICON_QUESTION, this, false, 0, 0, wxString(), "&Cancel",
            "All Settings", "Changed Settings");
        if (answer != wxYES && answer != wxNO)
            return;
        // For "All Settings" the baseline is changed instead of the new values, so that
        // tourneyCompose also treats fields equal to the active row as something to write.
        if (answer == wxYES)
            tourneyAllSettings(old);
        // This first composition serves to tell the user that there is nothing to apply. For a
        // single tournament the same case ends silently at the test further down.
        if (!tourneyCompose(old, now, rowCurrency, lookups).any())
        {
            wxMessageBoxVN3("There are no changes to apply.", "No Changes", wxOK | wxICON_WARNING, this, false, 0, 0,
                            wxString(), wxString(), wxString(), wxString());
            return;
        }
    }
    wxBusyCursor busy;
    const TourneyChange change = tourneyCompose(old, now, rowCurrency, lookups);
    if (!change.any())
        return;
    // Without a rate the amounts cannot be converted, so the save stops before the first statement
    // is executed.
    if (change.rateUnknown)
    {
        errorBox(unknownRateText(change.currency, Time::LegacyParseDate(row.sort(9), true)), "Error", this);
        return;
    }
    // Row numbers are turned into tournament ids before anything is written, since the reload may
    // change the order of the rows.
    Array<int> ids;
    for (int r : rows)
        ids.add(wxAtoi(grid->getSortData(grid->getRowID(r), 0)));
    int last = 0;
    // The one composed change is applied to each of the ids. The callbacks keep the saving code
    // free of the GUI: the first executes a statement, and the other two report a bad rebuy time
    // and a database error.
    const bool done = tourneySaveAll(
        ids, change,
        [this](const wxString& sql, wxString& error) {
            bool noConnection = false;
            return TourneyResultsDb::execute(sql, "wdTourneyResults", error, noConnection);
        },
        [this] { errorBox("Invalid value for Rebuy Minutes", "Error", this); },
        [this](const wxString& error) { errorBox(error, "Database Error", this); }, last);
    // The id in last is the tournament to return to after the reload; 0 means there is none.
    if (last != 0)
        pendingTourneyId = wxString::Format("%d", last);
    if (!done)
        return;
    // Lowered before the reload, so that lstItemChanged recognises the reselection of the saved
    // tournament by its id and does not refill the fields.
    selectionSettled = false;
    wxString error;
    tourneyGrid->reload(error, true, true);
    // Cached ICM values could still rest on the data from before the save, so they are dropped.
    QE_FunctionEquityICM::clearICMCache();
}

void wdTourneyResults::lstResultItemChanged(wxListEvent&)
{
    if (!selectingAll)
        plyLoad();
}

void wdTourneyResults::plyLoad()
{
    // After plySave the reload selects the same player again. That one event is passed over, and
    // the fields keep what the user has just saved.
    if (!playerSelectionSettled)
    {
        playerSelectionSettled = true;
        return;
    }
    vnReportCtrl* grid = resultsGrid->grid;
    const int row = grid->getActiveRow();
    wxTextCtrl* fields[] = {playerText, finishText, prizeWonText, rebuysText, addonsText, bountiesWonText};
    // This covers both a list without an active row and a row number left over from a longer list.
    // The fields are disabled so that "N/A" cannot be edited.
    if (row < 0 || row >= grid->getRowCount())
    {
        for (wxTextCtrl* t : fields)
        {
            t->ChangeValue("N/A");
            t->Disable();
        }
        satelliteSeatBox->SetValue(false);
        satelliteSeatBox->Disable();
        return;
    }
    // The results list gives: 3 the finish, 4 the name, 5 the prize, 6 rebuys, 8 add-ons,
    // 10 bounties, 12 the satellite seat (2 is the player key the report adds before its
    // first shown column; 7, 9 and 11 are what the rebuys, add-ons and bounties come to).
    wxString name = grid->getDataIndex(row, 4);
    // The marker "{IGNORE}" is 8 characters long, so Mid(8) starts at the first letter of the
    // name.
    if (name.StartsWith("{IGNORE}"))
        name = name.Mid(8);
    playerText->ChangeValue(name);
    finishText->ChangeValue(grid->getSortDataIndex(row, 3));
    // The prize is taken from the displayed text, unlike its neighbours, so that its currency
    // symbol stays in the field; only the colour tag in front is removed.
    prizeWonText->ChangeValue(stripCLR(grid->getDataIndex(row, 5)));
    rebuysText->ChangeValue(grid->getSortDataIndex(row, 6));
    addonsText->ChangeValue(grid->getSortDataIndex(row, 8));
    bountiesWonText->ChangeValue(grid->getSortDataIndex(row, 10));
    // The seat can arrive as a number or as a word, so "1", "true" and "t" in either case all
    // count as won, and anything else as not won.
    const wxString seat = grid->getSortDataIndex(row, 12).Lower();
    satelliteSeatBox->SetValue(seat == "1" || seat == "true" || seat == "t");
    // Needed after a selection without a result row, which leaves these controls disabled.
    for (wxWindow* w : std::initializer_list<wxWindow*>{finishText, prizeWonText, rebuysText, addonsText,
                                                        bountiesWonText, satelliteSeatBox})
        w->Enable();
}

void wdTourneyResults::btnPlySave(wxCommandEvent&)
{
    plySave(false);
}

// Saves the fields of the selected player. The force argument plays no part in the saving itself;
// it is passed on to the reload of the results.
void wdTourneyResults::plySave(bool force)
{
    vnReportCtrl* results = resultsGrid->grid;
    if (results->getRowCount() == 0 || results->getActiveRow() < 0)
    {
        wxBell();
        return;
    }
    PlayerResultFields f;
    f.finish = finishText->GetValue();
    f.prize = prizeWonText->GetValue();
    f.rebuys = rebuysText->GetValue();
    f.addons = addonsText->GetValue();
    f.bounties = bountiesWonText->GetValue();
    f.satelliteSeat = satelliteSeatBox->GetValue();
    wxString buyin, bounty, fee;
    // Column 6 is the displayed buy-in text. For "$10+$1" the buy-in part is "$10", and its symbol
    // tells which currency the tournament uses.
    vnxParseBuyinBountyFee(activeRow().text(6), buyin, bounty, fee);
    const wxString tourneyCurrency = CurrencyManager::getCurrencyFromLimit(buyin);
    const int row = results->getActiveRow();
    // Both ids come from the result row itself, so the statement names the tournament that row was
    // loaded for.
    const int tourneyId = wxAtoi(results->getSortDataIndex(row, 0));
    const wxString playerId = results->getSortDataIndex(row, 1);
    bool currencyChanged = false, rateUnknown = false;
    wxString currency;
    wxBusyCursor busy;
    // Builds the statement from the field texts and calls getRate when it needs a conversion. The
    // last three arguments come back filled: whether the currency changed, whether its rate is
    // missing, and which currency was meant.
    const wxString sql = playerResultStatement(f, tourneyCurrency, tourneyId, wxAtoi(playerId),
                                               [this](const wxString& c) { return getRate(c); }, currencyChanged,
                                               rateUnknown, currency);
    if (rateUnknown)
    {
        errorBox(unknownRateText(currency, Time::LegacyParseDate(activeRow().sort(9), true)), "Error", this);
        return;
    }
    wxString error;
    bool noConnection = false;
    if (!TourneyResultsDb::execute(sql, "wdTourneyResults", error, noConnection))
    {
        errorBox(error, "Database Error", this);
        return;
    }
    // Both values must be set before the reload: the flag makes plyLoad pass over one selection
    // event, and the id makes rptTnyLoaded return to the edited player.
    playerSelectionSettled = false;
    activePlayerId = playerId;
    // When the currency stays the same, the results grid alone needs fresh data. After a change of
    // currency the tournament list has to be read again too, and selecting its row brings the
    // results along.
    if (!currencyChanged)
        resultsGrid->reload(error, false, force);
    else
        reloadKeepingRow();
    QE_FunctionEquityICM::clearICMCache();
}

void wdTourneyResults::reloadKeepingRow()
{
    vnReportCtrl* grid = tourneyGrid->grid;
    // The row is remembered by its position and not by its tournament id, and it has to be read
    // before the reload. If the list has become shorter and the position no longer exists, no row
    // is activated.
    const int row = grid->getActiveRow();
    wxString error;
    tourneyGrid->reload(error, true, true);
    if (row >= 0 && row < grid->getRowCount())
        grid->setActiveRow(row);
}

void wdTourneyResults::btnClearPlaces(wxCommandEvent&)
{
    if (wxMessageBoxVN3("Are you sure you want to set all places to zero?\n\nThese values may be overwritten during "
                        "tournament detection.",
                        "Confirm Clear Places", wxYES_NO | wxICON_QUESTION, this, false, 0, 0, wxString(), wxString(),
                        wxString(), wxString()) != wxYES)
        return;
    vnReportCtrl* grid = tourneyGrid->grid;
    // One confirmation covers all highlighted tournaments. Each is cleared by its own statement
    // and followed by a reload of the results, so a failure shows its message and the loop goes on
    // with the next tournament.
    for (int row : grid->getActiveRows())
        clearPlaces(wxAtoi(grid->getSortData(grid->getRowID(row), 0)));
}

void wdTourneyResults::btnClearPrizes(wxCommandEvent&)
{
    if (wxMessageBoxVN3("Are you sure you want to set all prizes to zero?\n\nThese values may be overwritten during "
                        "tournament detection.",
                        "Confirm Clear Prizes", wxYES_NO | wxICON_QUESTION, this, false, 0, 0, wxString(), wxString(),
                        wxString(), wxString()) != wxYES)
        return;
    // Works like btnClearPlaces: column 0 gives the tournament id, and each tournament is written
    // separately.
    vnReportCtrl* grid = tourneyGrid->grid;
    for (int row : grid->getActiveRows())
        clearPrizes(wxAtoi(grid->getSortData(grid->getRowID(row), 0)));
}

namespace
{
// Shared by clearPlaces and clearPrizes. A failed statement is reported and skips the reload,
// since the results on screen still match the database.
void runClear(wdTourneyResults* dialog, const wxString& sql)
{
    wxBusyCursor busy;
    wxString error;
    bool noConnection = false;
    if (!TourneyResultsDb::execute(sql, "wdTourneyResults", error, noConnection))
    {
        // noConnection separates a missing connection from a statement that was refused, and the
        // title of the box says which it was.
        errorBox(error, noConnection ? "Database Conn Error" : "Database Exec Error", dialog);
        return;
    }
    dialog->resultsGrid->reload(error, false, false);
}
} // namespace

void wdTourneyResults::clearPlaces(int tourneyId)
{
    runClear(this, clearPlacesStatement(tourneyId));
}

void wdTourneyResults::clearPrizes(int tourneyId)
{
    runClear(this, clearPrizesStatement(tourneyId));
}

void wdTourneyResults::hlTnySelAll(wxHyperlinkEvent&)
{
    wxBusyCursor busy;
    vnReportCtrl* grid = tourneyGrid->grid;
    // Freezing the grid holds back its repainting until all rows are marked.
    grid->Freeze();
    const int count = grid->getRowCount();
    for (int i = 0; i < count; ++i)
    {
        // The flag is up for every row but the last. With 3 rows, the events for rows 0 and 1 are
        // ignored, and the one for row 2 runs lstItemChanged once, when all three are selected.
        // With a single row the flag is never raised, and the row loads as after a click.
        selectingAll = i != count - 1;
        // The last argument is false for the first row, which starts a new selection, and true for
        // the later rows, which are added to it.
        grid->setActiveRow(i, true, i > 0);
    }
    selectingAll = false;
    grid->Thaw();
}

void wdTourneyResults::chkTnyOnly(wxCommandEvent&)
{
    // The setting is written for the next time the dialog opens; retrieve itself looks at the box.
    ConnectionManager::inst()->setSetting(wxString(), "tourney_result_only",
                                          onlyNeedingBox->GetValue() ? "true" : "false");
    retrieve();
}

void wdTourneyResults::chkActivePlayer(wxCommandEvent&)
{
    GuiOptions::setBoolean("TourneyResults", "ActivePlayer", activePlayerBox->GetValue());
    retrieve();
}

void wdTourneyResults::btnTnyFilter(wxCommandEvent&)
{
    Filter f("Tournament");
    // The dialog starts from the filter in force, so the user edits the existing conditions
    // instead of beginning anew.
    f.load(filterText);
    wdMoreFilters dialog(this, f, "Tournament");
    dialog.ShowModal();
    Filter g("Tournament");
    dialog.getFilter(g);
    if (!g.getFilterList(false).empty())
    {
        const wxString text = g.save();
        // Filters are compared in their saved text form, so leaving the conditions as they were
        // causes neither a write nor a reload.
        if (text != filterText)
        {
            filterText = text;
            ConnectionManager::inst()->setSetting(wxString(), "tourney_result_filter", filterText);
            retrieve();
        }
    }
    else if (!filterText.empty())
    {
        // Reached when the last condition was removed: the stored text is emptied as well, or the
        // old filter would return at the next opening.
        filterText.clear();
        ConnectionManager::inst()->setSetting(wxString(), "tourney_result_filter", wxString());
        retrieve();
    }
}

void wdTourneyResults::btnTnyAuto(wxCommandEvent&)
{
    // Detection works on the highlighted rows, so without one there is nothing to open the dialog
    // for.
    if (tourneyGrid->grid->getActiveRows().isEmpty())
        return;
    try
    {
        // The constructor throws when it gets no database connection, which ends in the error box
        // below without the dialog being shown.
        wdTourneyDetectProgress progress(this, tourneyGrid->grid);
        progress.ShowModal();
    }
    catch (const std::exception& e)
    {
        errorBox(wxString::FromUTF8(e.what()), "Database Error", this);
        return;
    }
    wxWindowUpdateLocker freeze(this);
    // Detection may have stored new descriptions, so the combo is refilled before the reload. In
    // the other order setChoice would not find a new description and would leave the field empty.
    updateTableTypesCombo(wxString());
    reloadKeepingRow();
    wxString error;
    resultsGrid->reload(error, true, false);
}

void wdTourneyResults::btnTTWrench(wxCommandEvent&)
{
    wxMenu menu;
    menu.Append(ID_MENU_ADD, "Add Description...");
    menu.AppendSeparator();
    menu.Append(ID_MENU_CLEAN, "Remove Unused Descriptions");
    if (!wrenchButton)
    {
        PopupMenu(&menu);
        return;
    }
    wxWindow* page = wrenchButton->GetParent();
    // GetPosition is relative to the parent window, so the offsets of the button, its page and the
    // page's parent are added up. With a button at (200, 120), a page at (0, 30) and a parent at
    // (700, 60), the menu goes to (900, 210), and the button's height then moves it below the
    // button.
    wxPoint at = wrenchButton->GetPosition() + page->GetPosition() + page->GetParent()->GetPosition();
    at.y += wrenchButton->GetSize().GetHeight();
    PopupMenu(&menu, at);
}

void wdTourneyResults::menuAddTableType(wxCommandEvent&)
{
    // The description now selected serves as the starting point; with none selected the new one is
    // composed from the default choices.
    WindowDialogAddTableType add(this, descCombo->GetValue());
    if (add.ShowModal() != wxID_OK)
        return;
    wxWindowUpdateLocker freeze(this);
    reloadKeepingRow();
    wxString error;
    resultsGrid->reload(error, true, false);
    // Comes after the reload, because selecting the tournament row sets the combo back to the
    // stored description. The added one is merely chosen here and reaches the tournament with
    // Save.
    updateTableTypesCombo(add.getLastAdded());
}

void wdTourneyResults::menuCleanTableType(wxCommandEvent&)
{
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(wxString(), error, "TourneyResults", false);
    // A failed connection can also come back as an EmptyConnection object, so a test for null is
    // not enough. The failure goes to the log without a message to the user.
    if (!connection || dynamic_cast<EmptyConnection*>(connection.get()))
    {
        logMessage("wdTourneyResults", "Error: menuCleanTableType: Unable to get database connection");
        return;
    }
    const int removed = TourneyDescriptionCleanup::removeUnused(connection);
    // The connection is given up before the message box, which may stay open for as long as the
    // user likes.
    connection.release();
    // A negative count shows no result message, whereas 0 does, as a cleanup that found nothing to
    // remove.
    if (removed >= 0)
        wxMessageBoxVN3(TourneyDescriptionCleanup::resultText(removed), "Description list cleaned",
                        wxOK | wxICON_INFORMATION, this, false, 0, 0, wxString(), wxString(), wxString(), wxString());
    // Refills the combo from the remaining descriptions and keeps the current choice if it is
    // still among them.
    updateTableTypesCombo(wxString());
}
