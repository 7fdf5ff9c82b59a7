#pragma once

#include <functional>

#include <wx/gdicmn.h>
#include <wx/string.h>

class HudCommand;

// The requests of the HUD program that reach the table controller: the window-updater
// requests (type 11) and the item requests (type 12), each naming its proxy by id. Runs
// on the HUD manager's thread; the proxy is looked up and used under the controller's
// tables lock, so it cannot go meanwhile. Returns false for a command of another type.
//
// An id beyond the end of its table logs "... Out of Bounds", a freed id "Invalid ...";
// neither does anything else. The buddy mark (27) is logged once as not available.
bool dispatchHudRequest(const HudCommand& command);

// The copy of a hand the HUD program asks for (request 14: the kind, 0 forum markup, 1
// plain text, 2 the site's text, and the hand record text), with the active database's
// name. The hand views install it at start; returns the hook it replaces. It is called on
// the HUD manager's thread.
using HudHandCopyHook = std::function<void(int kind, const wxString& hand, const wxString& database)>;
HudHandCopyHook setHudHandCopyHook(HudHandCopyHook hook);

// A click on an app's callback in the HUD (window id, callback id, screen position): the
// add-on app host installs it at start; without it the click is dropped.
using HudAppCallbackHook = std::function<void(int windowId, const wxString& callbackId, const wxPoint& position)>;
HudAppCallbackHook setHudAppCallbackHook(HudAppCallbackHook hook);

// The tagging of a hand from the HUD program's tag menu (request 41): the table's site,
// the hand number, whether the table is a tournament's, the tag's name and whether the
// tag goes on (else off). The tag manager installs it at start; until then the request
// is logged as not available. Returns the hook it replaces. Called on the HUD manager's
// thread, outside the tables lock.
using HudHandTagHook = std::function<bool(int siteId, const wxString& hand, bool tournament, const wxString& tag,
                                          bool on, wxString& error)>;
HudHandTagHook setHudHandTagHook(HudHandTagHook hook);
