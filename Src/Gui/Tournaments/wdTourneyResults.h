#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Tournaments/NavTab.h"
#include "Gui/Tournaments/TourneyResultsEdit.h"
#include "Gui/WindowDialog.h"

class vnButtonBar;
class vnComboBox;
class vnImageButton;
class vnQueryCtrlBase;
class vnQueryReport;
class vnQueryReportHands;
class wxCheckBox;
class wxHyperlinkCtrl;
class wxHyperlinkEvent;
class wxListEvent;
class wxTextCtrl;

// The tournament results editor: the tournaments of the active database (or the listed
// ones) above, a tournament's fields on two pages beside them, and the selected
// tournament's player results and hands below. Saving writes straight into the
// tournament summaries and results.
class wdTourneyResults : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_TOURNEYS = 7486,
        ID_RESULTS = 7487,
        ID_HANDS = 7488,
        ID_SAVE = 7490,
        ID_AUTO = 7491,
        ID_FILTER = 7492,
        ID_WRENCH = 7493,
        ID_CLEAR_PLACES = 7494,
        ID_CLEAR_PRIZES = 7495,
        ID_SELECT_ALL = 7496,
        ID_MENU_ADD = 7497,
        ID_MENU_CLEAN = 7498,
        ID_ONLY_NEEDING = 7499,
        ID_ACTIVE_PLAYER = 7500,
        ID_PLAYER_SAVE = 7502,
    };

    // "You cannot change tournament results while an import is running." when an import
    // runs; otherwise the editor for one tournament, or all of them for the id -1.
    static void display(int tourneyId, bool filters);
    static void display(const Array<int>& tourneyIds, bool filters);
    // The report grids' edit-tournament command opens the editor for the selected
    // tournaments, without filters.
    static void install();
    // Whether an import refuses the editor now.
    static bool importRunning();

    wdTourneyResults(const Array<int>& tourneyIds, bool filters);
    ~wdTourneyResults() override;

    void postProcess() {}
    void retrieve();
    void rptTnyLoaded(vnQueryCtrlBase* control);
    void updateTableTypesCombo(wxString select);

    void lstItemChanged(wxListEvent& event);
    void lstResultItemChanged(wxListEvent& event);
    void btnTnySave(wxCommandEvent& event);
    void btnPlySave(wxCommandEvent& event);
    void btnClearPlaces(wxCommandEvent& event);
    void btnClearPrizes(wxCommandEvent& event);
    void btnTnyAuto(wxCommandEvent& event);
    void btnTnyFilter(wxCommandEvent& event);
    void btnTTWrench(wxCommandEvent& event);
    void hlTnySelAll(wxHyperlinkEvent& event);
    void chkTnyOnly(wxCommandEvent& event);
    void chkActivePlayer(wxCommandEvent& event);
    void menuAddTableType(wxCommandEvent& event);
    void menuCleanTableType(wxCommandEvent& event);

    void plyLoad();
    void plySave(bool force);
    void clearPlaces(int tourneyId);
    void clearPrizes(int tourneyId);
    double getRate(const wxString& currency);

    vnButtonBar* lowerBar = nullptr;
    vnButtonBar* upperBar = nullptr;
    vnQueryReport* tourneyGrid = nullptr;
    vnQueryReport* resultsGrid = nullptr;
    vnQueryReportHands* handsGrid = nullptr;
    wxCheckBox* onlyNeedingBox = nullptr;
    wxCheckBox* activePlayerBox = nullptr;
    wxHyperlinkCtrl* selectAllLink = nullptr;
    wxTextCtrl* tourneyNumberText = nullptr;
    wxTextCtrl* buyinText = nullptr;
    wxTextCtrl* feeText = nullptr;
    vnComboBox* currencyCombo = nullptr;
    vnComboBox* typeCombo = nullptr;
    vnComboBox* descCombo = nullptr;
    wxTextCtrl* entrantsText = nullptr;
    wxTextCtrl* prizePoolText = nullptr;
    wxTextCtrl* playerText = nullptr;
    wxTextCtrl* finishText = nullptr;
    wxTextCtrl* prizeWonText = nullptr;
    wxTextCtrl* rebuysText = nullptr;
    wxTextCtrl* rebuyMinutesText = nullptr;
    wxTextCtrl* rebuyCostText = nullptr;
    wxTextCtrl* addonsText = nullptr;
    wxTextCtrl* addonCostText = nullptr;
    wxTextCtrl* bountiesWonText = nullptr;
    wxTextCtrl* bountyFeeText = nullptr;
    wxTextCtrl* bountyPrizeText = nullptr;
    wxCheckBox* satelliteSeatBox = nullptr;
    vnImageButton* wrenchButton = nullptr;
    wxButton* saveButton = nullptr;
    wxButton* autoButton = nullptr;
    wxButton* playerSaveButton = nullptr;
    wxButton* clearPlacesButton = nullptr;
    wxButton* clearPrizesButton = nullptr;
    SlotContainer slots;
    bool selectionSettled = true;
    wxString pendingTourneyId;
    bool playerSelectionSettled = true;
    wxString activePlayerId;
    bool selectingAll = false;
    wxString filterText;
    NavTab navTab;
    Array<int> tourneyIds;

private:
    TourneyRow activeRow() const;
    TourneyFieldTexts fieldTexts() const;
    void reloadKeepingRow();
    void setChoice(vnComboBox* combo, const wxString& text);
};
