#pragma once

#include <functional>

#include <wx/string.h>

#include "Core/Array.h"

// Installs the makers of every site's configuration page (Src/Gui/Sites/<Site>) into the
// site modules' panel hook; the program does it at start, before any page is asked for.
namespace SiteConfigPanels
{
void install();

// The Auto-Detect rule of the sites' folder lists, on the stored (`old`) and the detected
// (`found`) folders, compared without regard to case: nothing found keeps the old list
// (`notFound` told when interactive); all found already listed keeps the old list; an
// empty old list, or not interactive, takes the found list; otherwise `ask` puts the
// Replace question: Yes takes the found list, No appends the new folders to the old.
Array<wxString> mergeDetected(const Array<wxString>& old, const Array<wxString>& found, bool interactive,
                              const std::function<bool()>& ask, const std::function<void()>& notFound);
}
