#pragma once

#include <wx/panel.h>

#include "Core/Array.h"

class vnBitmapComboBox;
class wxCommandEvent;

// Picks one player (site id and name) from the active player and the players chosen
// before, each shown with its site's icon, followed by the commands that open the player
// finder and empty the list. The chooser reads the registry once, when it is built, and
// keeps a list of its own: neither picking nor emptying touches the registry or the
// active player. GUI thread only.
class vnPlayerSelect : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnPlayerSelect);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_PLAYERS = 9800;
    // The client values of the two command entries.
    static constexpr int CHOOSE_NEW = -1;
    static constexpr int CLEAR_LIST = -2;

    vnPlayerSelect();
    vnPlayerSelect(wxWindow* parent, int id);
    ~vnPlayerSelect() override;

    void refreshPlayers();
    void cmbPlayers(wxCommandEvent& event);

    vnBitmapComboBox* getCombo() const { return m_combo; }

    // The chosen player, for the owner.
    int m_siteId = 0;
    wxString m_playerName;

private:
    vnBitmapComboBox* m_combo = nullptr;
    Array<wxString> m_names;
    Array<int> m_siteIds;
};
