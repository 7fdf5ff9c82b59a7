/*
 * Carries out the requests of the HUD program on the thread that calls dispatchHudRequest. Note
 * and buddy commands go to the note editor, hand copies, tags and app callbacks to installed
 * hooks, and the other overlay and item requests to objects found by id through HudManager. The
 * reference tables hold bare pointers, so where there is a table controller, look-up and use
 * happen inside one withTables call. Each hook has its own lock, held just to copy or swap it, so
 * the hook itself runs with that lock free.
 */
#include "Hud/HudRequests.h"

#include <mutex>
#include <set>

#include <wx/gdicmn.h>

#include "Core/Log.h"
#include "Database/ConnectionManager.h"
#include "Hud/Channel/HudCommand.h"
#include "Hud/HudManager.h"
#include "Hud/HudTableManager.h"
#include "Hud/TableItem.h"
#include "Hud/WindowUpdater.h"
#include "Players/Player.h"

namespace
{
// These numbers arrive as parameter 0 of a window-updater request, so they are part of the
// protocol: changing one here without the HUD program misdirects requests.
enum request_e : uint8_t
{
    REQ_SITE_SETTINGS = 20,
    REQ_SAVE = 21,
    REQ_RESET = 22,
    REQ_RESELECT = 23,
    REQ_ENABLE = 24,
    REQ_ENABLE_ALL = 25,
    REQ_MENU_ITEM_POS = 26,
    REQ_MARK_PLAYER = 27,
    REQ_TOGGLE_SESSION = 28,
    REQ_UNUSED = 29,
    REQ_RESET_PLAYER_SESSION = 30,
    REQ_POPUP = 31,
    REQ_CHANGE_PROFILE = 32,
    REQ_PROFILE_DEFAULT = 33,
    REQ_PROFILE_ON_OTHERS = 34,
    REQ_REVIEW = 35,
    REQ_TREAT_AS = 36,
    REQ_SESSION_STATS = 37,
    REQ_LIFETIME_STATS = 38,
    REQ_RESET_SESSION = 39,
    REQ_SHOW_CARDS = 40,
    REQ_TAG_HAND = 41,
    REQ_TABLE_SELECT = 42,
    REQ_SET_FILTER = 43,
};

std::mutex g_handCopyLock;
HudHandCopyHook g_handCopy;

std::mutex g_handTagLock;
HudHandTagHook g_handTag;

// Returns a copy, so the caller can run the hook after the lock is released and a hook may itself
// install another without deadlock.
HudHandTagHook handTagHook()
{
    std::lock_guard<std::mutex> guard(g_handTagLock);
    return g_handTag;
}

HudHandCopyHook handCopyHook()
{
    std::lock_guard<std::mutex> guard(g_handCopyLock);
    return g_handCopy;
}

std::mutex g_appCallbackLock;
HudAppCallbackHook g_appCallback;

// Logs each request number once per run of the process, so a menu entry clicked repeatedly does
// not fill the log.
void notAvailable(int sub)
{
    static std::mutex lock;
    static std::set<int> logged;
    {
        std::lock_guard<std::mutex> guard(lock);
        // insert reports false in second when the number is already in the set, which makes test
        // and entry one step under the lock.
        if (!logged.insert(sub).second)
            return;
    }
    logMessage("HudManager", wxString::Format("HUD request %d not available", sub));
}

// The object of a request's id, or null with the line that says why.
void* lookupTarget(HudManager* manager, HudManager::type_e type, const HudCommand& command)
{
    // Both request types share this layout: parameter 0 is the sub-request, parameter 1 the id,
    // and the request's own arguments start at 2.
    const unsigned id = command.param_uint32(1);
    const char* what = type == HudManager::WINDOW_UPDATER ? "WUP" : "Item";
    const int sub = command.param_uint8(0);
    // The bounds test serves to tell the two log lines apart, since lookup gives null for an id
    // outside the table as well.
    if (!manager || !manager->inBounds(type, id))
    {
        logMessage("HudManager", wxString::Format("%s Out of Bounds [%d]: %d, %d", what, static_cast<int>(id),
                                                  static_cast<int>(command.type()), sub));
        return nullptr;
    }
    void* object = manager->lookup(type, id);
    if (!object)
        logMessage("HudManager", wxString::Format("Invalid %s [%d]: %d, %d", what, static_cast<int>(id),
                                                  static_cast<int>(command.type()), sub));
    return object;
}

// A hand tagged or untagged from the HUD's tag menu, as the overlay's table names it.
struct TagRequest
{
    bool found = false;
    int siteId = 0;
    bool tournament = false;
    wxString hand;
    wxString tag;
    bool on = false;
};

// Runs the installed hook and logs its error text when it returns false; nothing is sent back to
// the HUD program from here.
void tagHand(const TagRequest& request)
{
    const HudHandTagHook hook = handTagHook();
    if (!hook)
    {
        notAvailable(REQ_TAG_HAND);
        return;
    }
    wxString error;
    if (!hook(request.siteId, request.hand, request.tournament, request.tag, request.on, error))
        logMessage("HudManager (ERROR)", "Unable to " + wxString(request.on ? "tag" : "untag") + " hand #" +
                                             request.hand + " with " + request.tag + ": " + error);
}

void windowUpdaterRequest(const HudCommand& command)
{
    const uint8_t sub = command.param_uint8(0);
    HudTableManager* controller = HudTableManager::inst();
    // Without a table controller there is no lock to hold the overlay under, so the request is
    // dropped.
    if (!controller)
        return;
    if (sub == REQ_TAG_HAND)
    {
        // The table is looked up under the lock; the database work runs after it.
        TagRequest request;
        controller->withTables([&](auto& tables, auto&) {
            auto* overlay = static_cast<WindowUpdater*>(
                lookupTarget(HudManager::inst(), HudManager::WINDOW_UPDATER, command));
            if (!overlay)
                return;
            // The request names just the overlay, so the site and the kind of table come from the
            // table that owns it. They are copied out because the table may be gone once the lock
            // is released.
            for (const auto& table : tables)
            {
                if (table.m_windowUpdater.get() != overlay)
                    continue;
                request.found = true;
                request.siteId = table.m_siteId;
                // The first hand decides; a table that has no hands yet counts as not being a
                // tournament's. The emptiness test has to come first, as it guards the access to
                // element 0.
                request.tournament = !table.m_hands.isEmpty() && table.m_hands[0].table_type == "Tournament";
                break;
            }
        });
        // Still false when the id was bad or when no table owns the overlay.
        if (!request.found)
            return;
        // These come from the command and not from the table, so they can be read after the lock
        // is released.
        request.hand = command.param_string(2);
        request.tag = command.param_string(3);
        request.on = command.param_bool(4);
        tagHand(request);
        return;
    }
    // Overlays go only under the tables lock: taken first, it keeps the one looked up
    // alive for the request, and the reference lock is held for the look-up alone.
    controller->withTables([&](auto&, auto&) {
        // The cast from void* is right only if the object was registered as a WindowUpdater
        // pointer; one registered through another base class could give a wrong address.
        auto* overlay = static_cast<WindowUpdater*>(
            lookupTarget(HudManager::inst(), HudManager::WINDOW_UPDATER, command));
        if (!overlay)
            return;
        switch (sub)
        {
        // Accepted without effect; listing them keeps them out of the default branch and its log
        // line.
        case REQ_SITE_SETTINGS:
        case REQ_UNUSED:
            break;
        case REQ_SAVE:
            controller->save(overlay);
            break;
        case REQ_RESET:
            controller->reset(overlay, false);
            break;
        // Shares the controller's reset with the case above; the flag alone tells them apart.
        case REQ_RESELECT:
            controller->reset(overlay, true);
            break;
        case REQ_ENABLE:
            controller->enableTableHud(overlay, command.param_bool(2));
            break;
        // Acts on all tables, yet the id must still name a live overlay, because the look-up above
        // ends the request otherwise.
        case REQ_ENABLE_ALL:
            controller->enableTableHudAll(command.param_bool(2));
            break;
        case REQ_MENU_ITEM_POS:
            overlay->ipcMenuItemPos(wxRealPoint(command.param_double(2), command.param_double(3)));
            break;
        case REQ_MARK_PLAYER:
        {
            // The stat group's "Buddy" entry: the player's mark on the overlay's site turns over.
            const wxString player = command.param_string(2);
            const int siteId = overlay->getSiteId();
            // Read once, so that the log line, the stored mark and the overlays agree. The call
            // with two arguments asks and the one with three sets: for a marked player the log
            // says OFF and false is stored.
            const bool wasBuddy = Player::inst()->isBuddy(player, siteId);
            logMessage("WindowUpdater", wxString::Format("Buddy: %s, Site: %d, Toggle: %s", player, siteId,
                                                         wasBuddy ? "OFF" : "ON"));
            Player::inst()->isBuddy(player, siteId, !wasBuddy);
            controller->setBuddy(player, siteId, !wasBuddy);
            break;
        }
        case REQ_TOGGLE_SESSION:
            controller->toggleSessionStats(overlay, command.param_string(2));
            break;
        // With a name this resets one player's session; REQ_RESET_SESSION below calls the overload
        // without a name.
        case REQ_RESET_PLAYER_SESSION:
            controller->resetSessionStats(overlay, command.param_string(2));
            break;
        case REQ_POPUP:
            controller->getPopupStats(overlay, command.param_string(2));
            break;
        case REQ_CHANGE_PROFILE:
            controller->changeProfile(overlay, command.param_string(2));
            break;
        case REQ_PROFILE_DEFAULT:
            controller->setProfileActiveDefault(overlay);
            break;
        case REQ_PROFILE_ON_OTHERS:
            controller->setProfileActiveOnOthers(overlay);
            break;
        case REQ_REVIEW:
            controller->review(overlay);
            break;
        case REQ_TREAT_AS:
            controller->treatAs(overlay, command.param_uint32(2));
            break;
        case REQ_SESSION_STATS:
            controller->setSessionStats(overlay);
            break;
        case REQ_LIFETIME_STATS:
            controller->setLifetimeStats(overlay);
            break;
        case REQ_RESET_SESSION:
            controller->resetSessionStats(overlay);
            break;
        case REQ_SHOW_CARDS:
            controller->toggleShowCards(overlay);
            break;
        case REQ_TABLE_SELECT:
            controller->tableSelect(overlay, command.param_uint32(2));
            break;
        case REQ_SET_FILTER:
            controller->playerSetFilter(overlay, command.param_string(2), command.param_int32(3),
                                        command.param_int32(4));
            break;
        // Reached by numbers without a case above. REQ_TAG_HAND has none because it returned
        // before this switch.
        default:
            notAvailable(sub);
            break;
        }
    });
}

void itemRequest(const HudCommand& command)
{
    // Look-up and use sit in one lambda so that both run inside the lock when there is a
    // controller.
    auto apply = [&] {
        auto* item = static_cast<TableItem*>(lookupTarget(HudManager::inst(), HudManager::HUD_ITEM, command));
        // Setting the position is the one item request handled; other numbers are ignored without
        // a log line.
        if (item && command.param_uint8(0) == TableItem::REQ_SET_POSITION)
            item->ipcSetPosition(wxRealPoint(command.param_double(2), command.param_double(3)));
    };
    // Items go only under the controller's tables lock; without a controller none go.
    if (HudTableManager* controller = HudTableManager::inst())
        controller->withTables([&](auto&, auto&) { apply(); });
    else
        apply();
}
}

// The swap leaves the former hook in the parameter, which is returned. A call already under way
// works on its own copy, so whatever the former hook refers to must outlive that call.
HudHandTagHook setHudHandTagHook(HudHandTagHook hook)
{
    std::lock_guard<std::mutex> guard(g_handTagLock);
    std::swap(g_handTag, hook);
    return hook;
}

HudHandCopyHook setHudHandCopyHook(HudHandCopyHook hook)
{
    std::lock_guard<std::mutex> guard(g_handCopyLock);
    std::swap(g_handCopy, hook);
    return hook;
}

HudAppCallbackHook setHudAppCallbackHook(HudAppCallbackHook hook)
{
    std::lock_guard<std::mutex> guard(g_appCallbackLock);
    std::swap(g_appCallback, hook);
    return hook;
}

// True means that the type is known, not that the request had an effect: a bad id, a missing hook
// or a missing controller still gives true.
bool dispatchHudRequest(const HudCommand& command)
{
    switch (command.type())
    {
    case HUD_CMD_COPY_HAND:
        logMessage("HudManager", wxString::Format("Received HHV Copy (%d) %s", static_cast<int>(command.param_uint8(0)),
                                                  command.param_string(1)));
        if (const HudHandCopyHook copy = handCopyHook())
            copy(command.param_uint8(0), command.param_string(1), ConnectionManager::inst()->getActiveDatabase());
        return true;
    case HUD_CMD_NOTE_SAVE:
        TableItemNoteEditor::ipcSaveNotes(command.param_int32(0), command.param_string(1), command.param_int32(2),
                                          command.param_string(3));
        return true;
    case HUD_CMD_TOGGLE_BUDDY:
        TableItemNoteEditor::ipcToggleBuddy(command.param_int32(0), command.param_string(1), command.param_bool(2));
        return true;
    case HUD_CMD_APP_CALLBACK:
        // An empty callback id names no app.
        if (!command.param_string(1).empty())
        {
            // Copied in an inner block so that the lock is free again before the hook runs.
            HudAppCallbackHook hook;
            {
                std::lock_guard<std::mutex> guard(g_appCallbackLock);
                hook = g_appCallback;
            }
            if (hook)
                hook(static_cast<int>(command.param_uint32(0)), command.param_string(1),
                     wxPoint(command.param_int32(2), command.param_int32(3)));
        }
        return true;
    case HUD_CMD_REPLAY_API_NOTE:
        TableItemNoteEditor::ipcReplayApiNote(command.param_string(0), command.param_string(1));
        return true;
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
