#pragma once

#include <functional>

#include <wx/clntdata.h>
#include <wx/event.h>
#include <wx/panel.h>

#include "Core/Signals.h"
#include "Core/SmartPointer.h"

class Connection;
class vnBitmapComboBox;
class vnImageButton;

// An integer carried by a list item.
class vnIntClientData : public wxClientData
{
public:
    explicit vnIntClientData(int value)
        : m_value(value)
    {
    }
    int m_value;
};

// The player chooser of the report pages: a list of the active player and the previous
// players (each with its site's icon), then "<Choose New Player...>" and "<Edit Player
// List...>", and beside it the alias button, whose picture and tooltip tell whether the
// active player has aliases or is one, and which opens the aliases dialog.
//
// The control follows the active player, the previous players, the active database and
// the end of every import. Those signals may come on any thread: their slots only queue
// an event of the control's own, so every call into Player, ConnectionManager and
// LookupManager runs on the GUI thread. GUI thread only otherwise.
class vnPlayerAliasComboButton : public wxPanel
{
public:
    static constexpr int CHOOSE_NEW = -1;
    static constexpr int EDIT_LIST = -3;

    vnPlayerAliasComboButton(wxWindow* parent, int id, const wxPoint& position, const wxSize& size, long style,
                             const wxString& name);
    ~vnPlayerAliasComboButton() override;

    void cmbPlayers(wxCommandEvent& event);
    void btnAlias(wxCommandEvent& event);

    // Slots: any thread; they queue one event each.
    void rcvPlayerChanged();
    void rcvPreviousPlayersChanged();
    void rcvDatabaseChanged(const wxString& from, const wxString& to);

    void onPlayerChanged(wxCommandEvent& event);
    void onPreviousPlayersChanged(wxCommandEvent& event);
    void onDatabaseChanged(wxCommandEvent& event);

    // Rebuilds the list when its texts changed, then setButton.
    void populatePlayers();
    // populatePlayers, then selects the active player's item.
    void playerChanged();
    // Finds the active player in the active database, then setButtonIcon.
    void setButton();
    void setButtonIcon(SmartPointer<Connection> connection);

    vnBitmapComboBox* getCombo() const { return m_combo; }
    vnImageButton* getButton() const { return m_button; }
    int getPlayerId() const { return m_playerId; }
    // The times the list was rebuilt, for its owner and tests.
    int rebuilds() const { return m_rebuilds; }

    // Opens the aliases dialog for a main player (wdAliases::open unless replaced; tests).
    using AliasesOpener = std::function<void(int playerId)>;
    static AliasesOpener setAliasesOpener(AliasesOpener opener);

private:
    enum class ButtonState
    {
        NotFound,
        NoAlias,
        HasOneAlias,
        HasAliases,
        IsAlias
    };
    void setState(ButtonState state, const wxString& other, int count);
    void queue(wxEventType type);

    vnBitmapComboBox* m_combo = nullptr;
    vnImageButton* m_button = nullptr;
    int m_playerId = 0;
    int m_rebuilds = 0;
    SlotContainer m_slots;
};

wxDECLARE_EVENT(vnEVT_ALIAS_PLAYER_CHANGED, wxCommandEvent);
wxDECLARE_EVENT(vnEVT_ALIAS_PREVIOUS_CHANGED, wxCommandEvent);
wxDECLARE_EVENT(vnEVT_ALIAS_DATABASE_CHANGED, wxCommandEvent);
