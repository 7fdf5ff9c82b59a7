#pragma once

#include <wx/string.h>

#include "Core/SmartPointer.h"

class Connection;

// Removes the table-type descriptions that no tournament summary uses. A description
// leaves the lookup tables' cache and is counted only once its row has been deleted.
namespace TourneyDescriptionCleanup
{
// The number of descriptions removed; -1 when the used ones could not be read.
int removeUnused(SmartPointer<Connection>& connection);
// "No descriptions removed.", "1 unused description removed.", "%d unused descriptions removed."
wxString resultText(int removed);
} // namespace TourneyDescriptionCleanup
