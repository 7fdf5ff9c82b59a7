#pragma once

// What the notes and tags serve to the HUD side of the program, installed by the start-up
// loads: the store of the notes typed in the HUD program, the hand tag list sent at HUD
// launch and the hand tagging of the HUD's tag menu (request 41).
#include <functional>

#include <wx/string.h>

#include "Core/Array.h"

class wxMenu;

namespace NotesServices
{
void installNoteStore();
void installHudTags();
// The "Tag Selected Hands" submenu of a hand list over its entries (site id, tab, hand
// number, tab, "Cash" or "Tournament"), chained into `popup`'s events; `tagged` runs with
// the tag's name and whether it is now set after a choice ("" after "Remove All Tags").
wxMenu* handTagMenu(const Array<wxString>& entries, wxMenu* popup,
                    std::function<void(const wxString& tag, bool on)> tagged);
} // namespace NotesServices
