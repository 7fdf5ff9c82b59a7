#pragma once

// What the notes and tags serve to the rest of the program. Installed by the start-up
// loads: the store of the notes typed in the HUD program, the hand tag list sent at HUD
// launch and the hand tagging of the HUD's tag menu (request 41). Installed at program
// start: the hand lists' note dialog, tag menu and tags chooser.
#include <functional>

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Reports/vnQueryReportHands.h"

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
// The hand tags of a database for the hand lists' tags chooser, by name, with the icons
// the tag manager holds for them (null bitmaps for a tag whose icon is not there).
Array<vnHandTag> handListTags(const wxString& database);
// The tag manager's signal after a database's tags were (re)loaded: a tag added, renamed
// or deleted, and a tag made by tagging a hand. Emitted on the GUI thread.
Signal_1<wxString const&>* handListTagsChanged();
// Sets the hand lists' hooks that the notes and tags serve: the hand note dialog, the tag
// menu, the tags chooser's list and its refresh. The caller installs them.
void fillHandListHooks(vnQueryReportHands::Hooks& hooks);
} // namespace NotesServices
