#include "HudApp/Overlay/WindowUpdaterHud.h"

Signal_1<const HudCommand&> WindowUpdaterHud::sm_signal_request;

void WindowUpdaterHud::startup()
{
}

void WindowUpdaterHud::shutdown()
{
}

void WindowUpdaterHud::gui_monitor()
{
}

void WindowUpdaterHud::command(const HudCommand&)
{
}
