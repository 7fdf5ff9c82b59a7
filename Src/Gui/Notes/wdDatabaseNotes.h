#pragma once

// The dialog that exports the notes of one database to a notes file (".vn4notes") and
// imports such a file into it. GUI thread; export and import block it under the busy
// cursor. The file format belongs to NotesManager.
#include <wx/checkbox.h>

#include "Core/Signals.h"
#include "Gui/WindowDialog.h"

class wdDatabaseNotes : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_EXPORT = 7207,
        ID_IMPORT = 7208,
    };

    static void open(wxWindow* parent, const wxString& database);

    wdDatabaseNotes(wxWindow* parent, const wxString& database);

    void btnExportNotes(wxCommandEvent& event);
    void btnImportNotes(wxCommandEvent& event);

    // The file name proposed for an export: the database name with the characters file
    // names forbid replaced by "_", then " Notes.vn4notes".
    static wxString suggestedName(const wxString& database);

    wxCheckBox* players() const { return m_players; }
    wxCheckBox* hands() const { return m_hands; }

private:
    wxString m_database;
    SlotContainer m_slots;
    wxCheckBox* m_players = nullptr;
    wxCheckBox* m_hands = nullptr;
};
