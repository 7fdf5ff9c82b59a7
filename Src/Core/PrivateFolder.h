#pragma once

#include <wx/string.h>

// A fresh folder of the caller's own under `base`: "<prefix>-" and six random characters,
// made with mode 0700 by the system in one step, so that no other user (nor another run of
// the program) can have made it or put anything in it first. `base` is made when missing.
// Empty when it cannot be made.
wxString vnMakePrivateFolder(const wxString& base, const wxString& prefix);
