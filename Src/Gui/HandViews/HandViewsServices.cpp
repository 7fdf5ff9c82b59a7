/*
 * Registers a hook that passes HUD copy requests to vnHandFormatter::copy; the int kind must match
 * copy_type_e by value.
 */
#include "Gui/HandViews/HandViewsServices.h"

#include "Gui/HandViews/vnHandFormatter.h"
#include "Hud/HudRequests.h"

void HandViewsServices::install()
{
    setHudHandCopyHook([](int kind, const wxString& hand, const wxString& database) {
        vnHandFormatter::copy(static_cast<vnHandFormatter::copy_type_e>(kind), hand, database);
    });
}
