#pragma once

#include <functional>

#include "Core/Array.h"
#include "Gui/WindowDialog.h"

class vnReportCtrl;
class wxCommandEvent;

// "Edit Player List": the user edits, in one go, the active player and the players used
// before. The dialog works on a private copy of both; nothing reaches Player before OK,
// and Cancel or the close box discard every change. Invariant once the list is filled:
// at most one entry is active, and the active entry cannot be deleted. GUI thread only.
class wdEditPlayerList : public WindowDialog
{
public:
    struct player_entry
    {
        int id_site = 0;
        wxString name;
        bool active = false;
    };

    static constexpr int ID_DELETE = 6401;
    static constexpr int ID_DELETE_ALL = 6402;
    static constexpr int ID_ADD_NEW = 6403;
    static constexpr int ID_MAKE_ACTIVE = 6404;

    explicit wdEditPlayerList(wxWindow* parent);
    ~wdEditPlayerList() override;

    // Loads the working list from Player when it is empty, then rebuilds the grid.
    void populatePlayers();
    void btnDelete(wxCommandEvent& event);
    void btnDeleteAll(wxCommandEvent& event);
    void btnAddNew(wxCommandEvent& event);
    void btnMakeActive(wxCommandEvent& event);
    // Writes the list to Player: the active entry as the active player, every other
    // entry, in display order, as the previous players.
    bool permitOkay() override;

    // With a modal hook installed the hook answers instead of the user and returns the
    // code the dialog ends with. Returns the hook it replaces.
    int ShowModal() override;
    using ModalHook = std::function<int(wdEditPlayerList& dialog)>;
    static ModalHook setModalHook(ModalHook hook);

    vnReportCtrl* grid() const { return m_report; }
    const Array<player_entry>& entries() const { return m_players; }

private:
    vnReportCtrl* m_report = nullptr;
    Array<player_entry> m_players;
};
