#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// The Barriere settings (group "Site.Barriere" of the main settings file) and what is
// found of the client: its hand-history folders, named in its "option.txt" files below
// "<home>/<brand>" (or "<home>/<brand> - History" when a file names none), its application
// and the seat centre points per table size. No state of its own; any thread.
class BarriereOptions
{
public:
    static const char* const GROUP;

    // The stored folders; detected while never stored; none for "-".
    static Array<wxString> handHistoryDirectories();
    static void handHistoryDirectories(Array<wxString> folders);
    static Array<wxString> detectHandHistoryDirectories();
    // "<applications>/<brand>.app" when it exists; empty otherwise.
    static wxString getExecutable();
    // The built-in points of 2, 6, 8, 9 and 10 seats replace a value that is empty or of
    // another count.
    static Array<wxPoint> centerPoints(int seats);
    static wxString builtInCenterPoints(int seats);
};
