/*
 * Edits a working list of player entries that a three-column grid displays. populatePlayers fills
 * the list from Player and rebuilds the grid with one row per entry in list order, so the handlers
 * can use the grid's active rows as indexes into the list. Each handler that changes the list
 * calls populatePlayers afterwards, which keeps the two in step. permitOkay is the step that
 * splits the list again and hands both parts to Player.
 */
#include "Gui/Players/wdEditPlayerList.h"

#include <algorithm>
#include <vector>

#include <wx/button.h>
#include <wx/sizer.h>

#include "Core/MessageBox.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Players/wdPlayerFinder.h"
#include "Players/Player.h"

namespace
{
// The hook lives in a function-local static, so it is built on first use and is shared by every
// instance of the dialog. An empty hook means the real modal run.
wdEditPlayerList::ModalHook& modalHook()
{
    static wdEditPlayerList::ModalHook hook;
    return hook;
}

void showError(wxWindow* parent, const wxString& text, const wxString& caption, int icon)
{
    wxMessageBoxVN3(text, caption, wxOK | icon, parent, false, 4, 0, "&OK", "&Cancel", "&Yes", "&No");
}
}

wdEditPlayerList::wdEditPlayerList(wxWindow* parent)
    : WindowDialog(parent, "Edit Player List", true, false, false, true, false, false)
{
    m_report = new vnReportCtrl(this, wxString());
    m_report->addColumn("Active", "Active Player", 50, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_CENTER,
                        vnReportCtrl::ALIGN_CENTER, false);
    m_report->addColumn("Site", "Site", 40, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_CENTER,
                        vnReportCtrl::ALIGN_CENTER, false);
    m_report->addColumn("Player", "Player Name", 120, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                        vnReportCtrl::ALIGN_CENTER, false);
    m_report->setColumnStretch(2, true);
    m_report->allowRowHighlight(true);
    // Several rows can be highlighted so that Delete can take them together; btnMakeActive has to
    // check for a single row itself for that reason.
    m_report->allowMultiHighlight(true);
    m_report->drawGridLines(false);

    auto* deleteButton = new wxButton(this, ID_DELETE, "Delete");
    auto* deleteAll = new wxButton(this, ID_DELETE_ALL, "Delete All");
    auto* addNew = new wxButton(this, ID_ADD_NEW, "Add New");
    auto* makeActive = new wxButton(this, ID_MAKE_ACTIVE, "Make Active");
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    // Only the four editing buttons get a handler here; OK and Cancel rely on their stock ids.
    deleteButton->Bind(wxEVT_BUTTON, &wdEditPlayerList::btnDelete, this);
    deleteAll->Bind(wxEVT_BUTTON, &wdEditPlayerList::btnDeleteAll, this);
    addNew->Bind(wxEVT_BUTTON, &wdEditPlayerList::btnAddNew, this);
    makeActive->Bind(wxEVT_BUTTON, &wdEditPlayerList::btnMakeActive, this);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (wxButton* button : {deleteButton, deleteAll, addNew, makeActive})
        buttons->Add(button, 0, wxEXPAND | wxALL, 3);
    buttons->AddStretchSpacer(1);
    buttons->Add(ok, 0, wxEXPAND | wxALL, 3);
    buttons->Add(cancel, 0, wxEXPAND | wxALL, 3);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_report, 1, wxEXPAND | wxALL, 10);
    row->Add(buttons, 0, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, 7);
    SetSizer(row);

    SetSize(450, 300);
    CentreOnParent();
    // Comes last because it writes rows into the grid and needs its three columns in place.
    populatePlayers();
}

wdEditPlayerList::~wdEditPlayerList() = default;

wdEditPlayerList::ModalHook wdEditPlayerList::setModalHook(ModalHook hook)
{
    // The old hook is copied out before it is overwritten, so a caller can put it back when done.
    ModalHook previous = modalHook();
    modalHook() = std::move(hook);
    return previous;
}

int wdEditPlayerList::ShowModal()
{
    if (modalHook())
    {
        const int code = modalHook()(*this);
        // The base class's modal run is skipped on this path, so the list has to be stored here
        // when the hook answers OK. Any other code leaves Player untouched.
        if (code == wxID_OK)
            permitOkay();
        return code;
    }
    return WindowDialog::ShowModal();
}

void wdEditPlayerList::populatePlayers()
{
    // An empty list stands for "not loaded yet". On later calls the entries are kept, so a rebuild
    // of the grid does not throw away the user's edits.
    if (m_players.isEmpty())
    {
        Array<wxString> names;
        Array<int> siteIds;
        Player::inst()->getPreviousPlayers(names, siteIds);
        wxString activeName;
        int activeSite = -1;
        Player::inst()->getActivePlayer(&activeName, &activeSite, false, true);
        // The active player goes to the front of both arrays, which must stay parallel: index i of
        // names and of siteIds describes the same player.
        if (!activeName.IsEmpty())
        {
            names.insert(activeName, 0);
            siteIds.insert(activeSite, 0);
        }
        Array<player_entry> entries;
        // The loop ends with the shorter array, so no index runs past either one. Slot 0 gets the
        // active mark: active player A with previous players B and C gives A (active), B, C.
        for (int i = 0; i < names.getCount() && i < siteIds.getCount(); ++i)
            entries.add(player_entry{siteIds[i], names[i], i == 0});
        m_players = entries;
    }

    // Frozen while the rows are replaced, so the grid does not repaint for every row; each Freeze
    // needs its Thaw below.
    Freeze();
    m_report->clear();
    for (int i = 0; i < m_players.getCount(); ++i)
    {
        const player_entry& entry = m_players[i];
        const int id = m_report->addRow(i, i);
        // Only the active entry gets the check icon; the empty string leaves the cell blank for
        // the others.
        m_report->setData(id, 0, entry.active ? wxString("{IMG:Icons/check_nb_on.png}") : wxString());
        m_report->setData(id, 1, wxString::Format("{IMG:Icons/site_%d.png}", entry.id_site));
        m_report->setData(id, 2, entry.name);
    }
    m_report->Refresh();
    Thaw();
}

void wdEditPlayerList::btnDelete(wxCommandEvent&)
{
    // Copied into a vector so that the rows can be sorted, as the removal below depends on
    // ascending order.
    std::vector<int> rows;
    for (int row : m_report->getActiveRows())
        rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    bool activeKept = false;
    // Removes from the highest row down, because removeAt shifts the entries behind it. With rows
    // 1 and 3 highlighted, taking 3 first leaves index 1 valid; taking 1 first would move the
    // other entry to index 2.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    {
        if (*it < 0 || *it >= m_players.getCount())
            continue;
        // The active entry is skipped while the other highlighted rows are still deleted. The flag
        // delays the message until after the loop, so it appears once.
        if (m_players[*it].active)
        {
            activeKept = true;
            continue;
        }
        m_players.removeAt(*it);
    }
    if (activeKept)
        showError(this,
                  "You cannot delete the active player from the list.\n\nMake another player the active player, "
                  "then try again.",
                  "Unable to Delete Player", wxICON_ERROR);
    populatePlayers();
}

void wdEditPlayerList::btnDeleteAll(wxCommandEvent&)
{
    // Builds a new list from the entries with the active mark instead of removing rows one by one,
    // so no index can shift.
    Array<player_entry> kept;
    for (const player_entry& entry : m_players)
        if (entry.active)
            kept.add(entry);
    m_players = kept;
    populatePlayers();
}

void wdEditPlayerList::btnAddNew(wxCommandEvent&)
{
    // Passing false makes the finder only report the choice; it does not change the active player
    // in Player, which must wait for OK here.
    wdPlayerFinder finder(this, false);
    if (finder.ShowModal() != wxID_OK)
        return;
    // A finder closed with OK before a player was chosen reports no name; such an entry
    // would end the stored list of previous players at its slot.
    if (finder.m_selectedName.IsEmpty())
        return;
    // Read before the entry is added, since the list is not empty afterwards. The first player of
    // an empty list becomes active; later ones are appended as previous players.
    const bool first = m_players.isEmpty();
    m_players.add(player_entry{finder.m_selectedSiteId, finder.m_selectedName, first});
    populatePlayers();
}

void wdEditPlayerList::btnMakeActive(wxCommandEvent&)
{
    Array<int> rows = m_report->getActiveRows();
    if (rows.getCount() >= 2)
    {
        showError(this,
                  "You can only make one player active at a time.\n\nPlease select a single player and try again.",
                  "Unable to Make Active", wxICON_ERROR);
        return;
    }
    // No highlighted row is simply ignored, while two or more rows get a message above, because
    // the choice would be ambiguous.
    if (rows.isEmpty())
        return;
    const int row = rows[0];
    if (row < 0 || row >= m_players.getCount())
        return;
    // Looks the player up by name and site in the active database. An alias is refused before any
    // mark changes, so the old active player stays.
    if (LookupManager::sm_inst.isPlayerAliased(ConnectionManager::inst()->getActiveDatabase(), m_players[row].name,
                                               m_players[row].id_site))
    {
        showError(this, "This player has been set as an alias.\n\nThis player cannot be made the active player.",
                  "Aliased Player", wxICON_QUESTION);
        return;
    }
    // One pass clears the old mark and sets the new one, so exactly one entry is active
    // afterwards. The order of the list does not change.
    for (int i = 0; i < m_players.getCount(); ++i)
        m_players[i].active = i == row;
    populatePlayers();
}

bool wdEditPlayerList::permitOkay()
{
    // These values are passed on as they are, an empty name and site -1, when no entry is active.
    wxString activeName;
    int activeSite = -1;
    Array<wxString> names;
    Array<int> siteIds;
    // With entries A, B (active) and C, B becomes the active player and A, C the previous ones.
    // Both arrays grow together, so their indexes match, as populatePlayers expects when it reads
    // them back.
    for (const player_entry& entry : m_players)
    {
        if (entry.active)
        {
            activeName = entry.name;
            activeSite = entry.id_site;
        }
        else
        {
            names.add(entry.name);
            siteIds.add(entry.id_site);
        }
    }
    Player::inst()->setActivePlayer(activeName, activeSite);
    Player::inst()->setPreviousPlayers(names, siteIds, false);
    return true;
}
