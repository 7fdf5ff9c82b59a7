#pragma once

#include <algorithm>

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Hud/LayoutManager.h"

class wxSerialize;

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
// A record count of a layout or export file; a negative or absurd count, or one the rest
// of the file cannot hold at `recordBytes` bytes a record, throws.
int readCount(wxSerialize& stream, size_t recordBytes = 1);
// A list of `count` default records to read into, with room for at least 10.
template <typename T>
void resizeForReading(Array<T>& list, int count)
{
    list.allocate(count, std::max(count, 10));
}
}
