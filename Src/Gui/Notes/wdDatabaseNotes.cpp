/*
 * Lets the user write the notes of one database to a file or read such a file into it. open() runs
 * the dialog modally, and the two buttons reach their handlers through the event table. Both
 * handlers go the same way: ask for a path, hand database and path to NotesManager under the busy
 * cursor, then report the result, though a successful export ends without a message.
 */
#include "Gui/Notes/wdDatabaseNotes.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/utils.h>

#include "Core/BusyCursor.h"
#include "Core/FileDialogs.h"
#include "Core/MessageBox.h"
#include "Notes/NotesManager.h"

namespace
{
// Both file dialogs get this same key, so export and import share what is kept under it.
const char* const kDirectoryKey = "NotesImportExportDirectory";

int box(const wxString& message, const wxString& caption, int style, wxWindow* parent)
{
    return wxMessageBoxVN3(message, caption, style, parent, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}
} // namespace

wxBEGIN_EVENT_TABLE(wdDatabaseNotes, WindowDialog)
    EVT_BUTTON(wdDatabaseNotes::ID_EXPORT, wdDatabaseNotes::btnExportNotes)
    EVT_BUTTON(wdDatabaseNotes::ID_IMPORT, wdDatabaseNotes::btnImportNotes)
wxEND_EVENT_TABLE()

void wdDatabaseNotes::open(wxWindow* parent, const wxString& database)
{
    wdDatabaseNotes* dialog = new wdDatabaseNotes(parent, database);
    dialog->ShowModal();
    // wxWidgets windows are ended with Destroy, not delete, so that events still pending for the
    // dialog are dealt with first.
    dialog->Destroy();
}

wdDatabaseNotes::wdDatabaseNotes(wxWindow* parent, const wxString& database)
    : WindowDialog(parent, wxGetTranslation("Notes - Database: ") + database, true, false, false, true, false, false)
    , m_database(database)
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);

    wxStaticBoxSizer* exportBox = new wxStaticBoxSizer(wxVERTICAL, this, "Export");
    wxBoxSizer* exportRow = new wxBoxSizer(wxHORIZONTAL);
    wxBoxSizer* checks = new wxBoxSizer(wxVERTICAL);
    // Controls inside a static box sizer take the static box as their parent, as wxWidgets
    // advises, and not the dialog.
    m_players = new wxCheckBox(exportBox->GetStaticBox(), wxID_ANY, "Players");
    m_hands = new wxCheckBox(exportBox->GetStaticBox(), wxID_ANY, "Hands");
    m_players->SetValue(true);
    m_hands->SetValue(true);
    checks->Add(m_players, 0, wxALL, 3);
    checks->Add(m_hands, 0, wxALL, 3);
    exportRow->Add(checks, 1, wxEXPAND);
    exportRow->Add(new wxButton(exportBox->GetStaticBox(), ID_EXPORT, wxGetTranslation("&Export Notes")), 0,
                   wxALIGN_BOTTOM | wxALL, 3);
    exportBox->Add(exportRow, 1, wxEXPAND);
    top->Add(exportBox, 0, wxEXPAND | wxALL, 8);

    wxStaticBoxSizer* importBox = new wxStaticBoxSizer(wxVERTICAL, this, "Import");
    importBox->Add(new wxButton(importBox->GetStaticBox(), ID_IMPORT, wxGetTranslation("&Import Notes")), 0,
                   wxALIGN_RIGHT | wxALL, 3);
    top->Add(importBox, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    top->Add(new wxButton(this, wxID_CANCEL, "&Close"), 0, wxALIGN_CENTER | wxALL, 8);
    // At least 250 wide; -1 leaves the height to the contents. It has to be set before the fit,
    // which takes this minimum into account.
    top->SetMinSize(wxSize(250, -1));
    SetSizerAndFit(top);
    Centre();
}

wxString wdDatabaseNotes::suggestedName(const wxString& database)
{
    wxString name = database;
    // The forbidden characters depend on the platform. A database named "Cash?" gives "Cash_
    // Notes.vn4notes".
    for (const wxUniChar c : wxFileName::GetForbiddenChars())
        name.Replace(wxString(c), "_");
    return name + " Notes.vn4notes";
}

void wdDatabaseNotes::btnExportNotes(wxCommandEvent&)
{
    const bool players = m_players->GetValue();
    const bool hands = m_hands->GetValue();
    // With both boxes clear there is nothing to export, so a bell answers the click and no file
    // dialog opens.
    if (!players && !hands)
    {
        wxBell();
        return;
    }
    wxString path;
    if (!vnxGetFileNameExport(suggestedName(m_database), "VN4 Notes File (*.vn4notes)|*.vn4notes", kDirectoryKey,
                              path, this))
        return;
    bool exported = false;
    {
        // The inner block ends the busy cursor before the message box below can open.
        BusyCursor busy;
        exported = NotesManager::m_inst.exportNotes(m_database, path, players, hands);
    }
    // The user must hear of an export that wrote nothing usable.
    if (!exported)
        box("Unable to export the notes of database " + m_database + " to " + path +
                ".\n\nCheck that the database is reachable and that the file can be written.",
            "Notes Export Error", wxOK | wxICON_ERROR, this);
}

void wdDatabaseNotes::btnImportNotes(wxCommandEvent&)
{
    wxString path;
    if (!vnxGetFileNameImport("VN4 Notes File (*.vn4notes)|*.vn4notes|All Files (*.*)|*.*", kDirectoryKey, path,
                              this))
        return;
    Array<wxString> errors;
    bool imported = false;
    {
        BusyCursor busy;
        imported = NotesManager::m_inst.importNotes(m_database, path, errors);
    }
    if (imported)
    {
        box("Notes successfully imported.", "Notes Imported", wxOK | wxICON_INFORMATION, this);
        return;
    }
    // Joins the messages NotesManager left in errors, one a line, into a single box.
    wxString text;
    for (const wxString& line : errors)
        text += line + "\n";
    box(text, "Notes Import Error", wxOK | wxICON_ERROR, this);
}
