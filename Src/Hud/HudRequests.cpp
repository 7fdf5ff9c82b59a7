#include "Hud/HudRequests.h"

#include <mutex>
#include <set>

#include <wx/gdicmn.h>

#include "Core/Log.h"
#include "Hud/Channel/HudCommand.h"
#include "Hud/HudManager.h"
#include "Hud/HudTableManager.h"
#include "Hud/TableItem.h"
#include "Hud/WindowUpdater.h"

namespace
{
enum request_e : uint8_t
{
    REQ_SITE_SETTINGS = 20,
    REQ_RESET = 22,
    REQ_RESELECT = 23,
    REQ_MENU_ITEM_POS = 26,
    REQ_UNUSED = 29,
    REQ_TABLE_SELECT = 42,
};

void notAvailable(int sub)
{
    static std::mutex lock;
    static std::set<int> logged;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!logged.insert(sub).second)
            return;
    }
    logMessage("HudManager", wxString::Format("HUD request %d not available", sub));
}

void windowUpdaterRequest(const HudCommand& command)
{
    const uint8_t sub = command.param_uint8(0);
    if (sub < REQ_SITE_SETTINGS || sub > 43 || sub == REQ_SITE_SETTINGS || sub == REQ_UNUSED)
        return;
    HudTableManager* controller = HudTableManager::inst();
    if (!controller)
        return;
    controller->withOverlay(command.param_uint32(1), [&](WindowUpdater* overlay) {
        if (!overlay)
        {
            logMessage("HudManager", wxString::Format("Unknown window updater id: %u", command.param_uint32(1)));
            return;
        }
        switch (sub)
        {
        case REQ_RESET:
            controller->reset(overlay, false);
            break;
        case REQ_RESELECT:
            controller->reset(overlay, true);
            break;
        case REQ_MENU_ITEM_POS:
            overlay->ipcMenuItemPos(wxRealPoint(command.param_double(2), command.param_double(3)));
            break;
        case REQ_TABLE_SELECT:
            controller->tableSelect(overlay, command.param_uint32(2));
            break;
        default:
            notAvailable(sub);
            break;
        }
    });
}

void itemRequest(const HudCommand& command)
{
    if (command.param_uint8(0) != TableItem::REQ_SET_POSITION)
        return;
    const unsigned id = command.param_uint32(1);
    const wxRealPoint position(command.param_double(2), command.param_double(3));
    auto apply = [&] {
        HudManager* manager = HudManager::inst();
        auto* item = manager ? static_cast<TableItem*>(manager->lookup(HudManager::HUD_ITEM, id)) : nullptr;
        if (item)
            item->ipcSetPosition(position);
        else
            logMessage("HudManager", wxString::Format("Unknown item id: %u", id));
    };
    // Items go only under the controller's tables lock; without a controller none go.
    if (HudTableManager* controller = HudTableManager::inst())
        controller->withTables([&](auto&, auto&) { apply(); });
    else
        apply();
}
}

bool dispatchHudRequest(const HudCommand& command)
{
    switch (command.type())
    {
    case HUD_CMD_WINDOW_UPDATER_REQUEST:
        windowUpdaterRequest(command);
        return true;
    case HUD_CMD_ITEM_REQUEST:
        itemRequest(command);
        return true;
    default:
        return false;
    }
}
