#pragma once

#include "Core/Array.h"
#include "Notes/Notes.h"

class vnNoteEditor;
class vnNoteEditorApi;

// What the HUD program adds to the shared note editor: the notes of outside applications,
// a page of the editor's page switcher for each application and tab, a row a note with a
// replay button (id firstReplayId + row) where the application can replay the note's
// hands. A replay goes out through the editor's m_sigReplay (application id, note id).
// GUI thread only.
namespace vnNoteEditorHud
{
constexpr int firstReplayId = 9228;

// Adds the notes to the pages of their application and tab, making the pages as needed.
void setApiNotes(vnNoteEditor* editor, const Array<ApiNote>& notes);
// One row on a page; a note with hands replays through the editor's signal.
void addApiNote(vnNoteEditor* editor, vnNoteEditorApi* panel, const ApiNote& note);
} // namespace vnNoteEditorHud
