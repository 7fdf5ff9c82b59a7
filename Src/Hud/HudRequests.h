#pragma once

class HudCommand;

// The requests of the HUD program that reach the table controller: the window-updater
// requests (type 11) and the item requests (type 12), each naming its proxy by id. Runs
// on the HUD manager's thread; the proxy is looked up and used under the controller's
// tables lock, so it cannot go meanwhile. Returns false for a command of another type.
//
// Of the window-updater requests this build performs reset (22), reselect (23), the
// menu item's drop (26) and the Table Select pick (42); 20 and 29 do nothing by design,
// and the others, which belong to the HUD statistics, are logged once as not available.
bool dispatchHudRequest(const HudCommand& command);
