#pragma once

#include "Core/Array.h"

// The Standardized site's one setting: the hand-history folders it watches, kept as
// "Site.Standardized" / "HandHistoryDirectory" of the main settings file, each folder
// followed by ";". "-" stands for a list that was emptied on purpose; an empty value
// means that no folder was ever configured.
class StandardizedOptions
{
public:
    static Array<wxString> handHistoryDirectories();
    static void handHistoryDirectories(const Array<wxString>& directories);
    // There is no client to find folders for: always empty.
    static Array<wxString> detectHandHistoryDirectories(bool interactive);
    static Array<wxString> detectHandHistoryDirectories();
};
