#pragma once

class HudCommand;

// The requests of the HUD program that reach the table controller: the window-updater
// requests (type 11) and the item requests (type 12), each naming its proxy by id. Runs
// on the HUD manager's thread; the proxy is looked up and used under the controller's
// tables lock, so it cannot go meanwhile. Returns false for a command of another type.
//
// An id beyond the end of its table logs "... Out of Bounds", a freed id "Invalid ...";
// neither does anything else. The buddy mark (27) is logged once as not available.
bool dispatchHudRequest(const HudCommand& command);
