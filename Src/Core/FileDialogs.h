#pragma once

#include <functional>

#include <wx/string.h>

#include "Core/Array.h"

class wxWindow;

// The standard file dialogs of the import and export commands. Each use has a fixed
// title, starts in the folder last used for its purpose (a directory key such as
// "StatImportExportDirectory", remembered in the GUI settings) and remembers the folder
// the user chose. On cancel nothing changes and the functions return false.
// GUI thread only: the dialogs are modal.

// What a file dialog is asked to show.
struct FileDialogRequest
{
    wxWindow* parent = nullptr;
    wxString title;
    wxString directory;   // starting folder
    wxString defaultFile; // suggested file name (empty: none)
    wxString wildcard;    // "XML files (*.xml)|*.xml"
    long style = 0;       // wxFD_OPEN / wxFD_SAVE and their companions
    int filterIndex = -1; // filter selected at the start (-1: the toolkit's choice)
};

// Shows a dialog for the request. Returns wxID_OK when the user confirmed (then `paths`
// holds the chosen paths in the dialog's order; one for a single choice) or wxID_CANCEL.
using FileDialogFactory = std::function<int(const FileDialogRequest& request, wxArrayString& paths)>;

// Installs the factory that puts up the dialogs and returns the one it replaces (empty
// for the toolkit's own dialog). Tests answer for the user through it; an empty function
// restores the toolkit's dialog.
FileDialogFactory vnxSetFileDialogFactory(FileDialogFactory factory);

// "Choose File to Import": one existing file.
bool vnxGetFileNameImport(const wxString& wildcard, const wxString& directoryKey, wxString& path, wxWindow* parent);

// "Choose Files to Import": several existing files, appended to `paths` (its earlier
// items stay). True whenever the user confirmed, even without a selection.
bool vnxGetFileNameImportMultiple(const wxString& wildcard, const wxString& directoryKey, Array<wxString>& paths,
                                  wxWindow* parent);

// "Choose File to Save": the suggested name with "*" and "?" made "_", a prompt before
// an existing file is replaced, and the extension of the wildcard's first filter added
// when the chosen name has none.
bool vnxGetFileNameExport(const wxString& suggestedName, const wxString& wildcard, const wxString& directoryKey,
                          wxString& path, wxWindow* parent);
