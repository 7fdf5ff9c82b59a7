#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Hud/LayoutManager.h"

// What the layout manager's units share and nothing else reads.
namespace LayoutInternal
{
// A name that begins with "Cash - " is a cash profile; every other is a tournament one.
bool isCashProfile(const wxString& name);
// "Cash Player" or "Tournament Player", the statistics section of a profile.
wxString sectionOf(const wxString& profileName);
// "Velvane - " names are the manager's own and never listed.
bool isInternalProfile(const wxString& name);
// kind + " - " + name.
wxString offeredName(const LayoutManager::default_profile_file& entry);
// A list of its own with the same points.
Array<wxRealPoint> copyPoints(const Array<wxRealPoint>& points);
// The toolkit font taken apart into an item's font record.
LayoutManager::font_info fontInfoOf(const wxFont& font);
}
