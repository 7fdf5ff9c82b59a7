/*
 * Adds outside applications' notes to a note editor that the caller passes in. The state lives in
 * that editor and its panels: m_apiPages tells which pages exist, and each panel's m_notes holds
 * the notes behind its rows. setApiNotes finds or creates the page for a note, then addApiNote
 * appends the row, whose replay button emits the editor's m_sigReplay directly.
 */
#include "HudApp/Dialogs/vnNoteEditorHud.h"

#include <wx/bmpbuttn.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "Core/BitmapManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnScrollContainer.h"
#include "Gui/Notes/vnNoteEditor.h"
#include "HudApp/Log.h"

void vnNoteEditorHud::addApiNote(vnNoteEditor* editor, vnNoteEditorApi* panel, const ApiNote& note)
{
    panel->m_notes.add(note);
    // Taken after the add, so it is the new note's own place in the list; the button's id and the
    // handler below both rely on it.
    const int index = panel->m_notes.getCount() - 1;
    auto* row = new wxPanel(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL);
    row->SetToolTip(note.tooltip);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* text = new wxStaticText(row, wxID_ANY, note.note);
    text->SetToolTip(note.tooltip);
    sizer->Add(text, 1, wxEXPAND | wxALL, 3);
    if (!note.imagePath.empty())
    {
        const wxBitmap image =
            BitmapManager::inst().getBitmap(BitmapManager::getBitmapInfo("{IMG:" + note.imagePath + "}").name);
        // If the image cannot be loaded, an empty picture control is added with no minimum size,
        // and the rest of the row is built as usual.
        auto* picture = new wxStaticBitmap(row, wxID_ANY, image.IsOk() ? image : wxBitmap());
        if (image.IsOk())
            picture->SetMinSize(wxSize(image.GetWidth(), image.GetHeight()));
        picture->SetToolTip(note.tooltip);
        sizer->Add(picture, 0, wxEXPAND, 3);
    }
    if (note.hasHands)
    {
        const wxBitmap arrow =
            BitmapManager::inst().getBitmap(BitmapManager::getBitmapInfo("{IMG:Icons/arrow_right.png}").name);
        auto* replay = new wxBitmapButton(row, firstReplayId + index, arrow.IsOk() ? arrow : wxBitmap(16, 16));
        replay->SetToolTip(note.replayerTooltip.empty() ? wxString("Replay Note Hands") : note.replayerTooltip);
        sizer->Add(replay, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        // The click rises from the button through the row to the panel, where the id selects this
        // handler. The captures are copies because the handler runs long after this method has
        // returned; the editor and panel pointers must still be valid then.
        panel->Bind(
            wxEVT_BUTTON,
            [editor, panel, index](wxCommandEvent&) {
                logMessage("vnNoteEditorApi (DEBUG)", wxString::Format("Replaying note index: %d", index));
                // The note is looked up at the time of the click, so the index is checked against
                // the list as it is then.
                if (index >= panel->m_notes.getCount())
                    return;
                const ApiNote& replayed = panel->m_notes[index];
                editor->m_sigReplay.emit(replayed.app, replayed.noteId);
            },
            firstReplayId + index);
    }
    else
        sizer->AddSpacer(30);
    row->SetSizer(sizer);
    // The panel must already have a sizer when it gets here, since the row is added to it without
    // a test.
    panel->GetSizer()->Add(row, 0, wxEXPAND | wxALL, 3);
    panel->Layout();
    // Sized to fit all its rows before the container is given the panel again; the other order
    // would hand over the height from before this row.
    panel->SetSize(panel->GetSizer()->GetMinSize());
    if (auto* container = dynamic_cast<vnScrollContainer*>(panel->GetParent()))
        container->setControl(panel);
}

void vnNoteEditorHud::setApiNotes(vnNoteEditor* editor, const Array<ApiNote>& notes)
{
    const char* const component = "vnNoteEditor::setApiNotes";
    logMessage(component, wxString::Format("There are %d apiNotes", notes.getCount()));
    for (const ApiNote& note : notes)
    {
        vnNoteEditorApi* panel = nullptr;
        for (const vnNoteEditor::ApiPage& page : editor->m_apiPages)
        {
            // A page matches only if both application and tab name agree, so two applications
            // using the same tab name get separate pages.
            if (page.app == note.app && page.tabName == note.tabName)
                panel = page.panel;
        }
        if (!panel)
        {
            auto* holder = new wxPanel(editor->pages(), wxID_ANY);
            // The rows keep the page's width and scroll vertically only.
            auto* container = new vnScrollContainer(holder, wxHORIZONTAL, false);
            panel = new vnNoteEditorApi(container, wxID_ANY);
            // The panel is still empty here; addApiNote repeats this call after every row, once
            // the panel has grown.
            container->setControl(panel);
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            sizer->Add(container, 1, wxEXPAND | wxALL, 3);
            holder->SetSizer(sizer);
            editor->pages()->addPage(note.tabName, holder);
            // Recorded at once, so a later note in the same array with the same application and
            // tab finds this page instead of making a second one.
            editor->m_apiPages.add({note.app, note.tabName, panel});
        }
        logMessage(component, "NOTE: " + note.note + " /// " + note.tooltip + " /// " + note.imagePath);
        addApiNote(editor, panel, note);
    }
}
