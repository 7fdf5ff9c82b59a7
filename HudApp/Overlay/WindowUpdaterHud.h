#pragma once

#include <cstdint>

#include "Core/Signals.h"
#include "Hud/Channel/HudCommand.h"

// One table overlay of the HUD program, known to the main program by its overlay id.
//
// What exists so far is the overlays' side of the program's wiring: the request signal on
// which overlays and the items they show send requests to the main program, the overlay
// id that callback requests carry, and the registry's start, end, frame and command entry
// points that the program calls. The registry keeps no overlays yet: table-overlay
// commands are read and dropped, and a frame has nothing to follow or draw.
class WindowUpdaterHud
{
public:
    explicit WindowUpdaterHud(uint32_t id) : m_id(id) {}

    uint32_t getId() const { return m_id; }

    static void startup();
    static void shutdown();
    // One frame of the 33 ms monitor timer. GUI thread.
    static void gui_monitor();
    // A table-overlay command (type 4). Reader thread.
    static void command(const HudCommand& command);

    // Requests to the main program; the main frame writes each to the channel.
    static Signal_1<const HudCommand&> sm_signal_request;

private:
    uint32_t m_id;
};
