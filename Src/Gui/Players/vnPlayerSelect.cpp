/*
 * Fills a combo box with players and two command entries, and acts on what the user picks. Two
 * parallel arrays, m_names and m_siteIds, hold the list, which the constructor takes from Player.
 * refreshPlayers rebuilds the combo from them and tags each entry with its site id, or a negative
 * command value, as text. cmbPlayers reads that tag back, changes the arrays or the chosen player,
 * then rebuilds.
 */
#include "Gui/Players/vnPlayerSelect.h"

#include <wx/app.h>
#include <wx/clntdata.h>
#include <wx/sizer.h>

#include "Core/BitmapManager.h"
#include "Players/Player.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Players/wdPlayerFinder.h"

wxIMPLEMENT_DYNAMIC_CLASS(vnPlayerSelect, wxPanel);

wxBEGIN_EVENT_TABLE(vnPlayerSelect, wxPanel)
    EVT_COMBOBOX(vnPlayerSelect::ID_PLAYERS, vnPlayerSelect::cmbPlayers)
wxEND_EVENT_TABLE()

vnPlayerSelect::vnPlayerSelect() = default;

vnPlayerSelect::vnPlayerSelect(wxWindow* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL)
{
    m_combo = new vnBitmapComboBox(this, ID_PLAYERS, wxCB_DROPDOWN | wxCB_READONLY);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_combo, 1, wxEXPAND | wxALL, 0);
    SetSizerAndFit(sizer);

    Player::inst()->getPreviousPlayers(m_names, m_siteIds);
    // The active player leads even when it is also among the previous players; without
    // one there is no blank entry to pick.
    if (Player::inst()->getActivePlayer(&m_playerName, &m_siteId, false, false))
    {
        // Both arrays are inserted at the same index, since an entry takes its name from one and
        // its site from the other.
        m_names.insert(m_playerName, 0);
        m_siteIds.insert(m_siteId, 0);
    }
    refreshPlayers();
}

vnPlayerSelect::~vnPlayerSelect() = default;

void vnPlayerSelect::refreshPlayers()
{
    Freeze();
    // The command entries go into copies, so the members hold players only and the next rebuild
    // does not add the commands twice. Two players with sites 3 and 5 give four entries tagged 3,
    // 5, -1 and -2.
    Array<wxString> names = Array<wxString>::concat(m_names, Array<wxString>());
    Array<int> siteIds = Array<int>::concat(m_siteIds, Array<int>());
    names.add("<Choose New Player...>");
    siteIds.add(CHOOSE_NEW);
    names.add("<Clear Player List...>");
    siteIds.add(CLEAR_LIST);

    m_combo->Clear();
    for (int i = 0; i < names.getCount() && i < siteIds.getCount(); ++i)
    {
        wxBitmap icon;
        // Command values are negative, so those entries get an empty bitmap.
        if (siteIds[i] >= 0)
            icon = BitmapManager::makeBitmapTranslucent(
                BitmapManager::inst().getBitmap(wxString::Format("Icons/site_%d.png", siteIds[i])), 50);
        m_combo->Append(names[i], icon, new wxStringClientData(wxString::Format("%d", siteIds[i])));
    }
    // Clear drops the selection, so the first entry is picked: the front player, or the choose
    // command when there are no players.
    if (m_combo->GetSelection() == wxNOT_FOUND)
        m_combo->SetSelection(0);
    Thaw();
}

void vnPlayerSelect::cmbPlayers(wxCommandEvent&)
{
    const int index = m_combo->GetSelection();
    const wxString text = m_combo->GetString(static_cast<unsigned int>(index < 0 ? 0 : index));
    // With no selection this stays null, and only the rebuild below runs.
    auto* data = index >= 0 && m_combo->HasClientObjectData()
                     ? dynamic_cast<wxStringClientData*>(m_combo->GetClientObject(static_cast<unsigned int>(index)))
                     : nullptr;
    if (data)
    {
        long value = 0;
        if (!data->GetData().ToLong(&value))
            value = 0;
        if (value == CLEAR_LIST)
        {
            m_names = Array<wxString>();
            m_siteIds = Array<int>();
        }
        else if (value == CHOOSE_NEW)
        {
            wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
            wdPlayerFinder finder(main ? main : wxGetTopLevelParent(this), false);
            if (finder.ShowModal() == wxID_OK)
            {
                m_names.insert(finder.getPlayerName(), 0);
                m_siteIds.insert(finder.getSiteId(), 0);
            }
        }
        else
        {
            m_siteId = static_cast<int>(value);
            m_playerName = text;
        }
    }
    refreshPlayers();
    m_combo->SetValue(text);
}
