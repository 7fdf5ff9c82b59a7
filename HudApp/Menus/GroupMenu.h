#pragma once

#include <wx/menu.h>

#include "Core/Array.h"

class TableItemHudGroup;
class WindowUpdaterHud;

// The popup menus of one seated player's panel: the group menu (session or lifetime
// statistics, the buddy mark) and the filter menu (one option of the HUD's single filter
// applied to the player). Each choice sends one window-updater request for the overlay.
class GroupMenu : public wxMenu
{
public:
    enum
    {
        ID_NAME = 10700,
        ID_SESSION,
        ID_BUDDY,
    };
    static constexpr uint32_t noSessionOption = 0x1000;

    GroupMenu(WindowUpdaterHud* overlay, TableItemHudGroup* group, const wxString& player, int32_t playerFlags);
    ~GroupMenu() override;

    void menuSession(wxCommandEvent& event);
    void menuBuddy(wxCommandEvent& event);

private:
    WindowUpdaterHud* m_overlay;
    TableItemHudGroup* m_group;
    wxString m_player;
    int32_t m_playerFlags;

    wxDECLARE_EVENT_TABLE();
};

class FilterMenu : public wxMenu
{
public:
    enum
    {
        ID_LABEL = 10720,
        // The option entries; only the first 16 are bound.
        ID_OPTION_FIRST = 10721,
        ID_OPTION_BOUND_LAST = ID_OPTION_FIRST + 15,
    };

    FilterMenu(WindowUpdaterHud* overlay, TableItemHudGroup* group, const wxString& player, int32_t playerFlags,
               const wxString& label, const Array<int>& activeFilters, const Array<int>& activeOptions);
    ~FilterMenu() override;

    void menuFilter(wxCommandEvent& event);

private:
    WindowUpdaterHud* m_overlay;
    TableItemHudGroup* m_group;
    wxString m_player;
    int32_t m_playerFlags;

    wxDECLARE_EVENT_TABLE();
};

// The group's factory the program installs at start.
wxMenu* makeGroupMenu(WindowUpdaterHud* overlay, TableItemHudGroup* group, bool filterMenu);
