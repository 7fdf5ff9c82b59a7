#pragma once

// The stake adjustment dialog: moves highlighted cash sessions of one database (with the
// sessions sharing their hands) to an existing stake or to one composed in its stake
// editor, stores a new stake first when needed, and updates the cache of the affected
// players and weeks. The stake the sessions had stays. GUI thread only.
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/WindowDialog.h"

class vnQueryReport;
class wxCheckBox;
class wxComboBox;
class wxProgressDialog;
class wxStaticText;
class wxTextCtrl;
class DatabaseSelectionPages;

// What a new stake's name says: bet structure, game, amounts, seats and currency.
struct NewStake
{
    bool nl = false;
    bool pl = false;
    bool blinds = false;
    int game = 1;
    double small = 0;
    double big = 0;
    int seats = 0;
    bool fullRing = true;
    bool shortHanded = false;
    bool headsUp = false;
    wxString currency;

    static NewStake parse(const wxString& name);
    // The INSERT of the row into cash_limit, the texts as quoted literals.
    static wxString insertSQL(int id, const wxString& name, const NewStake& stake, int filterId);
};

class wdLimitAdjust : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_EXISTING = 6001,
        ID_CURRENCY,
        ID_STRUCTURE,
        ID_BLINDS,
        ID_SEATS,
        ID_MODS,
        ID_ANTE,
        ID_HILO,
        ID_CHANGE_PLAYER = 6009,
        ID_CHANGE_STAKE,
        ID_GAME_TYPE,
    };

    static void open(wxWindow* parent, const wxString& database);

    wdLimitAdjust(wxWindow* parent, const wxString& database);
    ~wdLimitAdjust() override;

    void changeExisting(wxCommandEvent& event);
    void changeCurrency(wxCommandEvent& event);
    void changeStructure(wxCommandEvent& event);
    void changeBlinds(wxCommandEvent& event);
    void changeSeats(wxCommandEvent& event);
    void changeMods(wxCommandEvent& event);
    void changeCheckbox(wxCommandEvent& event);
    void btnChange(wxCommandEvent& event);
    void cmbGameType(wxCommandEvent& event);
    void btnChangePlayer(wxCommandEvent& event);
    void btnClose(wxCommandEvent& event);
    void updateProgress(double percent);

    void updateBlinds();
    void updateLimit();

    vnQueryReport* sessions() const { return m_sessions; }
    wxComboBox* existing() const { return m_existing; }
    wxComboBox* currency() const { return m_currency; }
    wxComboBox* structure() const { return m_structure; }
    wxComboBox* blinds() const { return m_blinds; }
    wxComboBox* mods() const { return m_mods; }
    wxComboBox* seats() const { return m_seats; }
    wxComboBox* gameType() const { return m_gameType; }
    wxCheckBox* ante() const { return m_ante; }
    wxCheckBox* hilo() const { return m_hilo; }
    wxTextCtrl* preview() const { return m_preview; }
    wxStaticText* playerLabel() const;

private:
    void clearExisting();
    // The stake's id, stored first when new; -1 after the error box.
    int stakeId(const wxString& name);

    wxString m_database;
    vnQueryReport* m_sessions = nullptr;
    wxComboBox* m_existing = nullptr;
    wxComboBox* m_currency = nullptr;
    wxComboBox* m_structure = nullptr;
    wxComboBox* m_blinds = nullptr;
    wxComboBox* m_mods = nullptr;
    wxComboBox* m_seats = nullptr;
    wxComboBox* m_gameType = nullptr;
    wxCheckBox* m_ante = nullptr;
    wxCheckBox* m_hilo = nullptr;
    wxTextCtrl* m_preview = nullptr;
    bool m_blindsMode = false;
    wxProgressDialog* m_progress = nullptr;
    DatabaseSelectionPages* m_line = nullptr;
};
