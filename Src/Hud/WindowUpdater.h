#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/SmartPointer.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "Hud/Channel/HudCommand.h"

class HudCommand;
class TableItem;

// The main program's proxy of one HUD overlay: the overlay that VelvaneHud4 draws over
// one poker-table window, or over one candidate window of a Table Select. The table
// controller makes it when it has found the window and keeps it in the table's record;
// every change of the overlay is a call here that becomes one window-updater command
// (type 4: sub-command u8, proxy id u32, then its parameters). Construction registers
// the proxy with the HUD manager for its id and sends sub-command 0 (create the overlay);
// destruction sends 1 (destroy it) and frees the id, which the next proxy reuses.
//
// The requests that the user makes on the overlay come back as type 11 with the same id
// (sub-commands 20 to 43); dispatch performs them through the table controller.
//
// Senders wake the HUD program themselves (HudManager::signal), except hand, which wakes
// it after its command.
//
// Threads: made, used and destroyed on the table controller's thread; the requests run on
// the HUD manager's thread, which reads the game type and writes the menu item position,
// each under the proxy's own small lock.
class WindowUpdater
{
public:
    using sub_e = HudWindowSub::sub_e;
    using enum HudWindowSub::sub_e;

    // The id that removeAllTableItems sends: every item of the overlay.
    static constexpr uint32_t allItems = 0xFFFFFFFFu;

    WindowUpdater(uint32_t windowId, int siteId, const wxString& layoutKey, const wxString& profileName, int seats,
                  const wxSize& size, double scale, uint32_t firstOptions, uint32_t secondOptions);
    ~WindowUpdater();
    WindowUpdater(const WindowUpdater&) = delete;
    WindowUpdater& operator=(const WindowUpdater&) = delete;

    uint32_t getId() const { return m_id; }
    uint32_t getWindowId() const { return m_windowId; }
    int getSiteId() const { return m_siteId; }
    int getSeats() const { return m_seats; }
    wxString getGameType() const;
    wxString getHandNumber() const;
    wxString getProfile() const;
    wxRealPoint getMenuItemPos() const;

    void setEnable(bool enable);
    void setProfile(const wxString& profile, uint32_t mode);
    void addTableSelectHand(uint32_t id);
    void deleteTableSelectHand(uint32_t id);
    void updateTableSelectHand();
    void refresh();
    void checkRefresh();
    void setMenuItemPos(const wxRealPoint& position);
    void addTableItem(TableItem& item);
    void removeAllTableItems();
    void showTableItem(TableItem& item);
    void hideTableItem(TableItem& item);
    void setConfigureMuckedCards(bool configure);
    // The latest finished hand, for the overlay's hand menu.
    void hand(const HandHistoryDatabase::hand_info& hand);
    void setGlobalMessage(const wxString& message);
    void setGlobalMessagePosition(const wxRealPoint& position);
    void setGlobalMessageColor(const wxColour& first, const wxColour& second);
    void setGlobalMessageFont(int size);

    // Request 26: the user dropped the menu item there (nothing is sent back).
    void ipcMenuItemPos(const wxRealPoint& position);

    // The profile family of a name ("Cash - Tight" gives "Cash"), else from the layout key.
    static wxString profileFamily(const wxString& profileName, const wxString& layoutKey);
    // The results entries of a hand as sub-command 11 carries them; the hero's cards go
    // to `heroCards`.
    static wxString handResults(const HandHistoryDatabase::hand_info& hand, wxString& heroCards);

private:
    HudCommand command(uint8_t sub) const;
    static void send(const HudCommand& command);

    uint32_t m_id = 0;
    bool m_registered = false;
    int m_siteId = 0;
    uint32_t m_windowId = 0;
    mutable std::mutex m_lock;
    wxRealPoint m_menuItemPos{0, 0};
    wxString m_gameType;
    wxString m_profile;
    wxString m_handNumber;
    std::atomic<int> m_seats{0};
    bool m_redrawPending = false;
};
