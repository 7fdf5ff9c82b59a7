#pragma once

// The built-in HUD design that LayoutManager::createDefault builds: a player panel, a
// table panel and five statistics popups laid out as grids of the table positions.
#include <wx/string.h>

#include "Core/Array.h"

namespace BuiltinProfile
{
// Every statistic the design names for a cash or a tournament profile, each once, in the
// order of first use. The names must be statistics of the kind's section of the shipped
// catalogue ("Cash Player" or "Tournament Player").
Array<wxString> statisticNames(bool cash);
}
