/*
 * Shows a combo of players beside an alias button and keeps both in step with the active player,
 * the previous players and the active database. Signals from those sources, and from the end of an
 * import, only queue an event, whose handler then reads the current state afresh. populatePlayers
 * fills the combo and goes on to setButton, which looks up m_playerId, and setButtonIcon, which
 * turns the alias rows into a button state. A choice in the combo leads an aliased player to its
 * main player; the button opens the aliases of m_playerId.
 */
#include "Gui/Players/vnPlayerAliasComboButton.h"

#include <wx/sizer.h>

#include "Core/BitmapManager.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Players/wdAliases.h"
#include "Gui/Players/wdEditPlayerList.h"
#include "Import/ImportStatus.h"
#include "Players/Player.h"

// None of the three events carries data. The handlers ask Player and ConnectionManager for the
// state at the time they run, so an event that arrives late still leads to a current display.
wxDEFINE_EVENT(vnEVT_ALIAS_PLAYER_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(vnEVT_ALIAS_PREVIOUS_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(vnEVT_ALIAS_DATABASE_CHANGED, wxCommandEvent);

namespace
{
// One opener shared by all controls of this kind, created on first use. While it is empty,
// btnAlias falls back to wdAliases.
vnPlayerAliasComboButton::AliasesOpener& aliasesOpener()
{
    static vnPlayerAliasComboButton::AliasesOpener opener;
    return opener;
}

wxBitmap icon(const char* name)
{
    return BitmapManager::inst().getBitmap(name);
}

// Used to build the tooltip in setState and to recognise that state again in btnAlias, so both
// must go on using this one constant.
constexpr const char* kIsAliasPrefix = "This player is aliased to ";
}

vnPlayerAliasComboButton::vnPlayerAliasComboButton(wxWindow* parent, int id, const wxPoint& position,
                                                   const wxSize& size, long style, const wxString& name)
    : wxPanel(parent, id, position, size, style, name)
{
    m_combo = new vnBitmapComboBox(this, wxID_ANY, wxCB_DROPDOWN | wxCB_READONLY);
    m_button = new vnImageButton(this, wxID_ANY, icon("Icons/player_noalias.png"), false);
    m_button->SetToolTip("Alias");
    m_button->setImageDisabled(icon("Icons/player_notfound.png"));

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_combo, 1, wxEXPAND | wxALL, 2);
    sizer->Add(m_button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    SetSizerAndFit(sizer);

    // The combo and button events are command events and travel up from the child controls, so
    // they can be bound on the panel.
    Bind(wxEVT_COMBOBOX, &vnPlayerAliasComboButton::cmbPlayers, this);
    Bind(wxEVT_BUTTON, &vnPlayerAliasComboButton::btnAlias, this);
    Bind(vnEVT_ALIAS_PLAYER_CHANGED, &vnPlayerAliasComboButton::onPlayerChanged, this);
    Bind(vnEVT_ALIAS_PREVIOUS_CHANGED, &vnPlayerAliasComboButton::onPreviousPlayersChanged, this);
    Bind(vnEVT_ALIAS_DATABASE_CHANGED, &vnPlayerAliasComboButton::onDatabaseChanged, this);

    Player* player = Player::inst();
    m_slots.addSlot(player->m_sigChange.connect(new Slot_0_MemFunc<vnPlayerAliasComboButton>(
        &player->m_sigChange, this, &vnPlayerAliasComboButton::rcvPlayerChanged)));
    m_slots.addSlot(player->m_sigPreviousChange.connect(new Slot_0_MemFunc<vnPlayerAliasComboButton>(
        &player->m_sigPreviousChange, this, &vnPlayerAliasComboButton::rcvPreviousPlayersChanged)));
    auto& databaseChanged = ConnectionManager::inst()->databaseChanged();
    m_slots.addSlot(databaseChanged.connect(
        new Slot_2_MemFunc<vnPlayerAliasComboButton, const wxString&, const wxString&>(
            &databaseChanged, this, &vnPlayerAliasComboButton::rcvDatabaseChanged)));
    // The import status can be absent, hence the test. The end of an import is handled like a
    // player change because the import may have added the active player to the database, and the
    // id has to be looked up again.
    if (vnImportStatus* status = vnImportStatus::inst())
        m_slots.addSlot(status->signal_end.connect(new Slot_0_MemFunc<vnPlayerAliasComboButton>(
            &status->signal_end, this, &vnPlayerAliasComboButton::rcvPlayerChanged)));

    populatePlayers();
}

vnPlayerAliasComboButton::~vnPlayerAliasComboButton()
{
    // No slot may queue to a control that is going.
    m_slots.disconnectAll();
}

// Installs another way to open the aliases and returns the one before it, so that a caller can put
// it back afterwards.
vnPlayerAliasComboButton::AliasesOpener vnPlayerAliasComboButton::setAliasesOpener(AliasesOpener opener)
{
    AliasesOpener previous = aliasesOpener();
    aliasesOpener() = std::move(opener);
    return previous;
}

// wxQueueEvent may be called from any thread and takes ownership of the event, which is why it is
// created with new and not deleted. The handler runs later from the event loop, not inside the
// signal.
void vnPlayerAliasComboButton::queue(wxEventType type)
{
    wxQueueEvent(GetEventHandler(), new wxCommandEvent(type, wxID_ANY));
}

void vnPlayerAliasComboButton::rcvPlayerChanged()
{
    queue(vnEVT_ALIAS_PLAYER_CHANGED);
}

void vnPlayerAliasComboButton::rcvPreviousPlayersChanged()
{
    queue(vnEVT_ALIAS_PREVIOUS_CHANGED);
}

// The names passed by the signal are dropped, since setButton asks for the active database itself.
void vnPlayerAliasComboButton::rcvDatabaseChanged(const wxString&, const wxString&)
{
    queue(vnEVT_ALIAS_DATABASE_CHANGED);
}

void vnPlayerAliasComboButton::onPlayerChanged(wxCommandEvent&)
{
    playerChanged();
}

void vnPlayerAliasComboButton::onPreviousPlayersChanged(wxCommandEvent&)
{
    populatePlayers();
}

// The combo entries come from Player and not from the database, so only the button has to follow;
// the same player can have another id or other aliases there.
void vnPlayerAliasComboButton::onDatabaseChanged(wxCommandEvent&)
{
    setButton();
}

// Lists the active player first, if there is one, then the previous players and finally the two
// command entries.
void vnPlayerAliasComboButton::populatePlayers()
{
    Array<Player::player_site> players = Player::inst()->getPreviousPlayers();
    Array<Player::player_site> entries;
    wxString name;
    int siteId = -1;
    if (Player::inst()->getActivePlayer(&name, &siteId, false, true))
        entries.add(Player::player_site{siteId, name});
    for (const Player::player_site& player : players)
        entries.add(player);
    // The command entries carry their code where players carry a site id. cmbPlayers tells them
    // apart by that number, so the codes must never equal a real site id.
    entries.add(Player::player_site{CHOOSE_NEW, "<Choose New Player...>"});
    entries.add(Player::player_site{EDIT_LIST, "<Edit Player List...>"});

    bool same = static_cast<int>(m_combo->GetCount()) == entries.getCount();
    for (int i = 0; same && i < entries.getCount(); ++i)
        same = m_combo->GetString(static_cast<unsigned int>(i)) == entries[i].name;
    if (!same)
    {
        // Counts real rebuilds. When the entries match what is shown, the combo and its selection
        // are left alone.
        ++m_rebuilds;
        m_combo->Clear();
        for (const Player::player_site& entry : entries)
        {
            wxBitmap bitmap;
            if (entry.id_site >= 0)
                bitmap = BitmapManager::makeBitmapTranslucent(
                    BitmapManager::inst().getBitmap(wxString::Format("Icons/site_%d.png", entry.id_site)), 50);
            // The site id travels with the entry as client data, which the combo owns and frees on
            // Clear. Together with the text it identifies the player.
            m_combo->Append(entry.name, bitmap, new vnIntClientData(entry.id_site));
        }
        m_combo->SetSelection(0);
    }
    // Refreshed even when the list did not change, because the player's id or aliases may have.
    setButton();
}

// Refills the combo and then selects the active player, which matters when populatePlayers kept
// the old entries and selection. Name and site must both match, since one name can exist on
// several sites.
void vnPlayerAliasComboButton::playerChanged()
{
    populatePlayers();
    wxString name;
    int siteId = -1;
    if (!Player::inst()->getActivePlayer(&name, &siteId, false, true))
        return;
    for (unsigned int i = 0; i < m_combo->GetCount(); ++i)
    {
        auto* data = dynamic_cast<vnIntClientData*>(m_combo->GetClientObject(i));
        if (data && data->m_value == siteId && m_combo->GetString(i) == name)
        {
            m_combo->SetSelection(static_cast<int>(i));
            setButton();
            return;
        }
    }
}

void vnPlayerAliasComboButton::setButton()
{
    wxString name;
    int siteId = -1;
    const bool active = Player::inst()->getActivePlayer(&name, &siteId, false, false);
    wxString error;
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(
        ConnectionManager::inst()->getActiveDatabase(), error, wxString(), true);
    if (!connection)
    {
        logMessage("vnPlayerAliasComboButton", "Error: setButton: Unable to get database connection");
        return;
    }
    // Without an active player the id is -1, which setButtonIcon shows as not found.
    m_playerId = active ? LookupManager::sm_inst.getPlayerId(connection, name, siteId) : -1;
    setButtonIcon(connection);
}

// Finds the alias state in two steps: first the players that point at this one, then, if there are
// none, whether this one points at another. If players 12 and 15 have id_player_alias 7, player 7
// gets a count of 2 and the state HasAliases, while player 12 gets 0 and then finds 7, so it is an
// alias.
void vnPlayerAliasComboButton::setButtonIcon(SmartPointer<Connection> connection)
{
    if (m_playerId < 0)
    {
        setState(ButtonState::NotFound, wxString(), 0);
        return;
    }
    wxString error;
    SmartPointer<ResultSet> rows =
        connection->execute(wxString::Format("SELECT id_player FROM player WHERE id_player_alias = %d", m_playerId),
                            error, nullptr);
    // A failed query is logged and leaves the button in its last state, rather than showing a
    // state that was not confirmed.
    if (!rows)
    {
        logMessage("setButtonIcon (error)", error);
        return;
    }
    int count = 0;
    int otherId = 0;
    while (rows->next())
    {
        ++count;
        // Keeps the id from the last row. The resulting name is shown only when there is exactly
        // one row, so the order of the rows does not matter.
        otherId = rows->getInt(0);
    }
    if (count == 0)
    {
        SmartPointer<ResultSet> main = connection->execute(
            wxString::Format("SELECT id_player_alias FROM player WHERE id_player = %d", m_playerId), error, nullptr);
        if (!main)
        {
            logMessage("setButtonIcon (error)", error);
            return;
        }
        otherId = 0;
        while (main->next())
            otherId = main->getInt(0);
        // An id of 0 stands for no main player, and it also remains when the query returns no row.
        if (otherId == 0)
        {
            setState(ButtonState::NoAlias, wxString(), 0);
            return;
        }
    }
    wxString otherName;
    int otherSite = 0;
    LookupManager::sm_inst.getPlayer(connection, otherId, otherName, otherSite);
    const wxString other = otherName + " (" + LookupManager::sm_inst.getSiteAbbr(otherSite) + ")";
    // A count of 0 gets this far only when a main player was found above, so the last branch can
    // only mean an alias.
    if (count == 1)
        setState(ButtonState::HasOneAlias, other, count);
    else if (count >= 2)
        setState(ButtonState::HasAliases, other, count);
    else
        setState(ButtonState::IsAlias, other, count);
}

// Turns a state into pictures, tooltip and enabling. The initial values suit a player that has
// aliases, so those two cases set just the tooltip.
void vnPlayerAliasComboButton::setState(ButtonState state, const wxString& other, int count)
{
    const char* image = "Icons/player_aliased.png";
    const char* disabled = "Icons/player_aliased_disabled.png";
    wxString tooltip;
    bool enabled = true;
    switch (state)
    {
    case ButtonState::NotFound:
        image = disabled = "Icons/player_notfound.png";
        tooltip = "Player not found in this database.";
        enabled = false;
        break;
    case ButtonState::NoAlias:
        image = "Icons/player_noalias.png";
        disabled = "Icons/player_noalias_disabled.png";
        tooltip = "Alias";
        break;
    case ButtonState::HasOneAlias: tooltip = other + " is aliased to this player."; break;
    case ButtonState::HasAliases: tooltip = wxString::Format("This player has %d aliases attached.", count); break;
    case ButtonState::IsAlias:
        // The greyed picture marks an alias, but the button stays enabled so that a click can
        // explain why nothing opens.
        image = "Icons/player_aliased_disabled.png";
        tooltip = kIsAliasPrefix + other;
        break;
    }
    m_button->setImage(icon(image));
    m_button->setImageDisabled(icon(disabled));
    m_button->SetToolTip(tooltip);
    m_button->Enable(enabled);
    m_button->Refresh();
}

// Carries out the choice and ends with populatePlayers in every branch, since the dialog or the
// new player may have changed the list.
void vnPlayerAliasComboButton::cmbPlayers(wxCommandEvent&)
{
    const int index = m_combo->GetSelection();
    if (index < 0)
        return;
    // Text and value are copied out now, because a later rebuild of the combo destroys the entry
    // and its client data.
    const wxString text = m_combo->GetString(static_cast<unsigned int>(index));
    auto* data = dynamic_cast<vnIntClientData*>(m_combo->GetClientObject(static_cast<unsigned int>(index)));
    if (!data)
        return;
    const int value = data->m_value;
    if (value == EDIT_LIST)
    {
        wdEditPlayerList dialog(this);
        dialog.ShowModal();
        m_combo->SetSelection(0);
    }
    else if (value == CHOOSE_NEW)
    {
        Player::inst()->changeActivePlayer();
        m_combo->SetSelection(0);
    }
    else
    {
        // Returns the display to the first entry before the switch is tried; if the switch does
        // not happen, the combo does not keep showing a player that was never made active.
        m_combo->SetSelection(0);
        const wxString database = ConnectionManager::inst()->getActiveDatabase();
        if (!LookupManager::sm_inst.isPlayerAliased(database, text, value))
            Player::inst()->setActivePlayer(text, value);
        else
        {
            // An alias is not made active: it is taken off the previous players, and its main
            // player is looked up and selected after a message. If that lookup fails, the active
            // player stays as it was.
            Player::inst()->removePreviousPlayer(text, value, true);
            wxString mainName;
            int mainSite = 0;
            if (LookupManager::sm_inst.getPlayerAlias(database, text, value, mainName, mainSite))
            {
                wxMessageBoxVN3("This player is aliased under the name '" + mainName +
                                    "'.\n\nSelecting that player instead.",
                                "Aliased Player", wxOK | wxICON_INFORMATION, this, false, 4, 0, "&OK", "&Cancel",
                                "&Yes", "&No");
                Player::inst()->setActivePlayer(mainName, mainSite);
            }
        }
    }
    populatePlayers();
}

// Opens the aliases of the player found by the last setButton. A player that is itself an alias
// gets a message instead, recognised by the start of the tooltip, which also supplies the first
// sentence of that message.
void vnPlayerAliasComboButton::btnAlias(wxCommandEvent&)
{
    const wxString tooltip = m_button->GetToolTipText();
    if (tooltip.StartsWith(kIsAliasPrefix))
    {
        wxMessageBoxVN3(tooltip + "\n\nNested aliases are not supported.", "Alias", wxOK | wxICON_INFORMATION, this,
                        false, 4, 0, "&OK", "&Cancel", "&Yes", "&No");
        return;
    }
    if (aliasesOpener())
        aliasesOpener()(m_playerId);
    else
        wdAliases::open(m_playerId);
}
