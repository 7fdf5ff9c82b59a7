#include "Sites/MicroGaming/MicroGamingOptions.h"

#include "Core/Settings/Options.h"

const char* const MicroGamingOptions::GROUP = "Site.MicroGaming";

int MicroGamingOptions::raiseMethod()
{
    return Options::getInteger(GROUP, "RaiseMethod", 0);
}
