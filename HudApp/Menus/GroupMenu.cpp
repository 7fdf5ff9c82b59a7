/*
 * Builds the popup menus for one player and turns a click into a HudCommand emitted on
 * TableItemHud::sm_signal_request. makeGroupMenu reads the group's state once, so the ticks show
 * how things stood when the menu was built. The handlers change neither the group nor the overlay;
 * they only announce the choice, and the outcome is up to whoever receives the signal.
 */
#include "HudApp/Menus/GroupMenu.h"

#include "HudApp/Items/TableItemHudGroup.h"
#include "HudApp/Log.h"
#include "HudApp/Menus/HudFilterManager.h"
#include "HudApp/Overlay/WindowUpdaterHud.h"

namespace
{
// These values travel as the first parameter of a request and tell the receiver how to read the
// rest, so they must match what it expects.
enum : uint8_t
{
    SUB_BUDDY = 27,
    SUB_SESSION = 28,
    SUB_FILTER = 43,
};
constexpr int32_t sessionFlag = 0x1;
// Bit 30 leaves the sign bit free: flags of 0x40000001 mean both session and buddy and are still
// positive, so they pass the negative test in the GroupMenu constructor.
constexpr int32_t buddyFlag = 0x40000000;

// Starts a request with the two parameters common to all of this file's commands: the sub-command
// byte, then the overlay id, or 0 without an overlay. Callers push their own parameters after
// these, and the order is part of the format.
HudCommand request(uint8_t sub, WindowUpdaterHud* overlay)
{
    HudCommand command(HUD_CMD_WINDOW_UPDATER_REQUEST);
    command.push(static_cast<unsigned char>(sub));
    command.push(static_cast<unsigned int>(overlay ? overlay->getId() : 0));
    return command;
}
}

wxBEGIN_EVENT_TABLE(GroupMenu, wxMenu)
    EVT_MENU(GroupMenu::ID_SESSION, GroupMenu::menuSession)
    EVT_MENU(GroupMenu::ID_BUDDY, GroupMenu::menuBuddy)
wxEND_EVENT_TABLE()

GroupMenu::GroupMenu(WindowUpdaterHud* overlay, TableItemHudGroup* group, const wxString& player,
                     int32_t playerFlags)
    : m_overlay(overlay),
      m_group(group),
      m_player(player),
      m_playerFlags(playerFlags)
{
    // Only the title falls back to "Player"; m_player keeps the empty name.
    Append(ID_NAME, player.empty() ? wxString("Player") : player);
    Enable(ID_NAME, false);
    AppendSeparator();
    // Negative flags leave a menu of just the title and the separator.
    if (playerFlags < 0)
        return;
    // The overlay can only take this entry away; with no overlay it is offered.
    if (!overlay || !(overlay->getMenuFlags() & noSessionOption))
    {
        AppendCheckItem(ID_SESSION, "Session Stats");
        Check(ID_SESSION, (playerFlags & sessionFlag) != 0);
    }
    AppendCheckItem(ID_BUDDY, "Buddy");
    Check(ID_BUDDY, (playerFlags & buddyFlag) != 0);
}

GroupMenu::~GroupMenu() = default;

void GroupMenu::menuSession(wxCommandEvent&)
{
    logMessage("GroupMenu", "Session Stats: " + m_player);
    // The request names the player but not the new tick state, so ticking and unticking send the
    // same command.
    HudCommand command = request(SUB_SESSION, m_overlay);
    command.push(m_player);
    TableItemHud::sm_signal_request.emit(command);
}

void GroupMenu::menuBuddy(wxCommandEvent&)
{
    logMessage("GroupMenu", "Marking Buddy: " + m_player);
    HudCommand command = request(SUB_BUDDY, m_overlay);
    command.push(m_player);
    TableItemHud::sm_signal_request.emit(command);
}

wxBEGIN_EVENT_TABLE(FilterMenu, wxMenu)
    EVT_MENU_RANGE(FilterMenu::ID_OPTION_FIRST, FilterMenu::ID_OPTION_BOUND_LAST, FilterMenu::menuFilter)
wxEND_EVENT_TABLE()

FilterMenu::FilterMenu(WindowUpdaterHud* overlay, TableItemHudGroup* group, const wxString& player,
                       int32_t playerFlags, const wxString& label, const Array<int>& activeFilters,
                       const Array<int>& activeOptions)
    : m_overlay(overlay),
      m_group(group),
      m_player(player),
      m_playerFlags(playerFlags)
{
    Append(ID_LABEL, label);
    Enable(ID_LABEL, false);
    AppendSeparator();
    // Working on a copy keeps the filter reference below valid even if the reader thread replaces
    // the list during the loop.
    const Array<HudFilterManager::Filter> filters = HudFilterManager::inst().getFilters();
    // With no filter, or with several, the menu ends after its label: the entry ids encode an
    // option number only and could not tell filters apart.
    if (filters.getCount() != 1)
        return;
    const HudFilterManager::Filter& filter = filters[0];
    // With a single filter, index 0 is the only one that can be active. Active filter 0 with
    // option 2 ticks the third entry; the -1 used for a missing option matches none.
    const bool filterActive = activeFilters.getCount() > 0 && activeFilters[0] == 0;
    const int activeOption = activeOptions.getCount() > 0 ? activeOptions[0] : -1;
    for (int k = 0; k < filter.options.getCount(); ++k)
    {
        // Entries past the sixteenth get ids outside the bound range: they do nothing.
        const int id = k < 16 ? ID_OPTION_FIRST + k : wxID_ANY;
        wxMenuItem* entry = AppendCheckItem(id, filter.name + " " + filter.options[k]);
        entry->Check(filterActive && activeOption == k);
    }
}

FilterMenu::~FilterMenu() = default;

void FilterMenu::menuFilter(wxCommandEvent& event)
{
    // Undoes the id numbering of the constructor: id 10723 minus 10721 is option 2. The filter
    // index pushed below is a constant 0, as options exist only when there is exactly one filter.
    const int option = event.GetId() - ID_OPTION_FIRST;
    logMessage("FilterMenu", wxString::Format("Filter triggered: %d (%d)", 0, option));
    HudCommand command = request(SUB_FILTER, m_overlay);
    command.push(m_player);
    command.push(0);
    command.push(option);
    TableItemHud::sm_signal_request.emit(command);
}

wxMenu* makeGroupMenu(WindowUpdaterHud* overlay, TableItemHudGroup* group, bool filterMenu)
{
    if (!group)
        return nullptr;
    // As a signed value, flags with the top bit set become negative, which the GroupMenu
    // constructor takes as offering no choices.
    const int32_t flags = static_cast<int32_t>(group->getPlayerFlags());
    if (!filterMenu)
        return new GroupMenu(overlay, group, group->getPlayer(), flags);
    // The constructor takes lists but looks at their first elements only, so one filter and one
    // option are enough.
    Array<int> filters;
    filters.add(group->getFilterIndex());
    Array<int> options;
    options.add(group->getFilterOption());
    return new FilterMenu(overlay, group, group->getPlayer(), flags, group->getFilterLabel(), filters, options);
}
