#pragma once

#include <functional>
#include <vector>

#include <wx/menu.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "HudApp/Items/TableItemHudMenu.h"

class WindowUpdaterHud;

// The two popup menus of a table's menu icon, built anew for each click. The table menu
// acts on the whole table (layout lock and save, statistics of all panels, reset,
// reselect, mucked cards, profile, treat-as size, showing the HUD); the flag menu on
// hands (the hand-history viewer, the last hand, hand tags). Each choice changes the
// overlay or sends a window-updater request (type 11) for the overlay.
class TableMenu : public wxMenu
{
public:
    enum
    {
        ID_LOCK = 10500,
        ID_LOCK_SAVE,
        ID_SAVE,
        ID_RESET,
        ID_RESELECT,
        ID_SHOW_CARDS,
        ID_ENABLE,
        ID_SESSION_STATS,
        ID_LIFETIME_STATS,
        ID_RESET_STATS,
        ID_PROF_DEFAULT,
        ID_PROF_OTHERS,
        ID_TREAT_AS_NORMAL,
        ID_PROFILE_NAME,
        // Treat as 10 max to 2 max.
        ID_TREAT_AS_FIRST = 10520,
        ID_TREAT_AS_LAST = ID_TREAT_AS_FIRST + 8,
        // One per profile entry of "Change Profile".
        ID_PROFILE_FIRST = 10540,
        ID_PROFILE_LAST = ID_PROFILE_FIRST + 29,
    };
    static constexpr int maxProfiles = 30;

    TableMenu(WindowUpdaterHud* overlay, TableItemHudMenu* item, const wxString& profile,
              const Array<wxString>& profiles, uint32_t treatAs, uint32_t menuFlags);
    ~TableMenu() override;

    void menuLock(wxCommandEvent& event);
    void menuLockSave(wxCommandEvent& event);
    void menuSave(wxCommandEvent& event);
    void menuReset(wxCommandEvent& event);
    void menuReselect(wxCommandEvent& event);
    void menuShowCards(wxCommandEvent& event);
    void menuEnable(wxCommandEvent& event);
    void menuSessionStats(wxCommandEvent& event);
    void menuLifetimeStats(wxCommandEvent& event);
    void menuResetStats(wxCommandEvent& event);
    void menuChangeProfile(wxCommandEvent& event);
    void menuProfActDflt(wxCommandEvent& event);
    void menuProfActOthers(wxCommandEvent& event);
    void menuTreatAs(wxCommandEvent& event);
    void menuTreatAsNormal(wxCommandEvent& event);

private:
    void send(uint8_t sub, const std::function<void(HudCommand&)>& extra = {});
    void chain(wxMenu* submenu);

    WindowUpdaterHud* m_overlay;
    TableItemHudMenu* m_item;
    uint32_t m_treatAs;
    uint32_t m_menuFlags;
    wxString m_profile;
    Array<wxString> m_profiles;
    std::vector<wxMenu*> m_submenus;

    wxDECLARE_EVENT_TABLE();
};

class TableMenuFlag : public wxMenu
{
public:
    enum
    {
        ID_HISTORY = 10600,
        ID_REVIEW,
    };

    // Opens the table's hand-history viewer over the histories; the program installs the
    // viewer at start. With none installed no viewer opens.
    using ViewerOpener = std::function<TableItemHudMenu::HandViewer*(
        const std::vector<wxString>& histories, TableItemHudMenu* item, const wxRect& table)>;
    static ViewerOpener setViewerOpener(ViewerOpener opener);

    TableMenuFlag(WindowUpdaterHud* overlay, TableItemHudMenu* item, uint32_t menuFlags,
                  const std::vector<TableItemHudMenu::HandRecord>& recentHands, const std::vector<wxString>& histories);
    ~TableMenuFlag() override;

    void menuHistory(wxCommandEvent& event);
    void menuReview(wxCommandEvent& event);
    void showHistory(const wxString& handNumber);
    void tagNextHand(const wxString& tag);

private:
    WindowUpdaterHud* m_overlay;
    TableItemHudMenu* m_item;
    std::vector<TableItemHudMenu::HandRecord> m_recentHands;
    std::vector<wxString> m_histories;
    SlotContainer m_slots;

    wxDECLARE_EVENT_TABLE();
};

// The menu icon's factory the program installs at start: the flag menu or the table menu
// from the item's state.
wxMenu* makeTableMenu(WindowUpdaterHud* overlay, TableItemHudMenu* item, bool flagMenu);
