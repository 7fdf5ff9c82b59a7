#pragma once

#include "Core/Array.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Gui/WindowDialog.h"
#include "Icm/ICMQuiz.h"

class vnComboBox;
class vnHyperlinkCtrl;
class vnRangeButton;
class wxHyperlinkEvent;
class wxTextCtrl;

// "ICM Quiz Parameters": what an ICM quiz deals and how: the tournament structure, the
// number of hands, the hero's position, seat and range, the players at the table, the
// blinds and the opponent models. The quiz window reads the choices through the getters
// after the dialog was left with OK; some of them are remembered in "Replayer.ICM-Test".
class wdICMTestParams : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_STRUCTURE = 8829,
        ID_PREFERRED_SEAT = 8831,
        ID_POSITION = 8832,
        ID_MIN_PLAYERS = 8833,
        ID_MAX_PLAYERS = 8834,
        ID_BLINDS = 8837,
        ID_OPP_MODEL = 8838,
        ID_NUM_HANDS = 8839,
        ID_RANGE = 8840,
        ID_WRENCH = 8841,
        ID_ADVANCED = 8844,
    };

    static const char* const STR_OPTIONS_KEY; // "Replayer.ICM-Test"
    static const char* const STR_ANY_SEAT;    // "Random"
    static const char* const STR_ANY_POSITION; // "Random"
    static const char* const STR_RANDOM;      // "Random"
    static const char* const STR_ADVANCED;    // "ADVANCED"
    // The position captions, parallel to their quiz position codes; "Random" is -1.
    static const wxString m_arrstrPositions[6];
    static const ICMQuiz::position_e sm_arrPosMap[6];
    // The blind levels offered after "Random".
    static const wxString sm_arrstrBlinds[6];

    explicit wdICMTestParams(wxWindow* parent);
    ~wdICMTestParams() override;

    // --- what the quiz reads after OK ---
    // The selected structure's prize percentages; false without a selected structure or
    // without a prize list.
    bool getPrizes(Array<double>& prizes) const;
    int getNumHands() const;
    // The seat count of a structure entry (0 when it has none) and of the selected one
    // (-1 when none is selected).
    static int getSeats(const wxString& entry);
    int getSeats() const;
    int getEntrants() const;
    int getStartingChips() const;
    wxString getstrStructure() const;
    // -1 for "Random", else the seat number.
    int getPreferredSeat() const;
    // The quiz position code of the chosen position; POS_RANDOM for "Random".
    ICMQuiz::position_e getHeroPosition() const;
    int getMinSelectedPlayers() const { return m_nMinSelected; }
    int getMaxSelectedPlayers() const { return m_nMaxSelected; }
    double getHeroStackBlinds() const { return 0.0; }
    double getVillainStackBlinds() const { return 0.0; }
    // One blind level; "Random" draws a level afresh on every call. Outputs that the
    // level does not give keep their values.
    void getBlindStructure(int& smallBlind, int& bigBlind, int& ante) const;
    // Every two-card combination of the hero's range, as "AhKh".
    void getCardsArray(Array<wxString>& cards) const;
    // The model names the quiz draws its opponents from; never empty while a model is
    // loaded.
    Array<wxString> getOpponentModelGroup() const;

    // The entry of the selected structure; empty (and logged) when none is selected.
    wxString getTourneySelectionString() const;

    // The number of leading equal prizes that makes a satellite (1 for an ordinary list).
    static int equalPrizeCount(const Array<double>& prizes);

    // --- handlers ---
    void evtTourneyStructure(wxCommandEvent& event);
    void cmbMinPlayers(wxCommandEvent& event);
    void cmbMaxPlayers(wxCommandEvent& event);
    void cmbOppModel(wxCommandEvent& event);
    void btnStructureWrench(wxCommandEvent& event);
    void hlOppModAdv(wxHyperlinkEvent& event);
    void onOK(wxCommandEvent& event);

    // Fills the structure list from the rule files and selects its first entry.
    void initCombo();
    // Rebuilds the seat, position and player-count lists for the selected structure.
    void rebuildDependentLists();
    // Runs the random set dialog and takes its set on OK.
    void runAdvancedDialog();

    const Array<wxString>& advancedModels() const { return m_arrstrAdvModels; }
    const Array<wxString>& structures() const { return m_arrstrStructures; }
    const wxString& acceptedModel() const { return m_strOppModel; }

    // The controls, null when the range models could not be set up.
    vnRangeButton* rangeButton() const { return m_btnRange; }
    wxTextCtrl* numHandsText() const { return m_txtNumHands; }
    vnComboBox* structureCombo() const { return m_cmbStructure; }
    vnComboBox* preferredSeatCombo() const { return m_cmbPreferredSeat; }
    vnComboBox* positionCombo() const { return m_cmbPosition; }
    vnComboBox* minPlayersCombo() const { return m_cmbMinPlayers; }
    vnComboBox* maxPlayersCombo() const { return m_cmbMaxPlayers; }
    vnHyperlinkCtrl* advancedLink() const { return m_hlAdvanced; }
    vnComboBox* blindsCombo() const { return m_cmbBlinds; }
    vnComboBox* oppModelCombo() const { return m_cmbOppModel; }

private:
    // Selects the entry of exactly that caption; none changes nothing.
    static void selectCaption(vnComboBox* combo, const wxString& caption);
    // The selected entry's caption, empty when none is selected.
    static wxString selectedCaption(const vnComboBox* combo);
    // The model choice OK keeps: the selected one, unless it leaves the quiz without a
    // model to draw from.
    wxString acceptableModel() const;

    int m_nPlayersBase = 2;
    int m_nMinSelected = 2;
    int m_nMaxSelected = 2;
    vnRangeButton* m_btnRange = nullptr;
    wxTextCtrl* m_txtNumHands = nullptr;
    vnComboBox* m_cmbStructure = nullptr;
    vnComboBox* m_cmbPreferredSeat = nullptr;
    vnComboBox* m_cmbPosition = nullptr;
    vnComboBox* m_cmbMinPlayers = nullptr;
    vnComboBox* m_cmbMaxPlayers = nullptr;
    vnHyperlinkCtrl* m_hlAdvanced = nullptr;
    vnComboBox* m_cmbBlinds = nullptr;
    vnComboBox* m_cmbOppModel = nullptr;
    TourneyDetect m_tourneyDetector;
    Array<wxString> m_arrstrStructures;
    Array<wxString> m_arrstrAdvModels;
    wxString m_strOppModel;
};
