#pragma once

// What the notes and tags serve to the HUD side of the program, installed by the start-up
// loads: the store of the notes typed in the HUD program, the hand tag list sent at HUD
// launch and the hand tagging of the HUD's tag menu (request 41).
namespace NotesServices
{
void installNoteStore();
void installHudTags();
} // namespace NotesServices
